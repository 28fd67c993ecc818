// Chat lines, emotions, chat commands and the actor menu.
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"

void RegisterChatMessages(ModeMsgTable& /*table*/) {}
