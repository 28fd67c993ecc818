// Guild and mail requests.
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"

void RegisterRequestGuildMessages(ModeMsgTable& /*table*/) {}
