// Skill, pet and companion requests.
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"

void RegisterRequestSkillMessages(ModeMsgTable& /*table*/) {}
