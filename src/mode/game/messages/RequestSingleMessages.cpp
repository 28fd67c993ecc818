// Single requests of commands, windows and handlers.
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"

void RegisterRequestSingleMessages(ModeMsgTable& /*table*/) {}
