// NPC conversation, status and item-service requests.
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"

void RegisterRequestNpcMessages(ModeMsgTable& /*table*/) {}
