// Drag state and item requests.
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"

void RegisterRequestItemMessages(ModeMsgTable& /*table*/) {}
