// Chat-room, party and friend requests.
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"

void RegisterRequestSocialMessages(ModeMsgTable& /*table*/) {}
