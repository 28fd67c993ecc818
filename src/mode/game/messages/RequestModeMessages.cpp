// Connection loss, mode switches and replay control.
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"

void RegisterRequestModeMessages(ModeMsgTable& /*table*/) {}
