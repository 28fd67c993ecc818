#pragma once
/// Skill texts and amounts asked of the skill scripts of the main script state, and the fixed
/// skill id sets that steer target selection.

/// The skill's name; "Unknown-Skill" when the scripts give none. Points into the Lua state: copy it.
const char* GetSkillName(int skillId);
/// The skill's identifier name; "Zero Skill" when the scripts give none.
const char* GetSkillIdName(int skillId);
bool IsLevelUseSkill(int skillId);
/// SP cost of a skill level; 0 when the scripts give no answer.
int GetLevelUseSpAmount(int skillId, int level);

/// The name a skill record has before the scripts are asked.
extern const char* const kUnknownSkillName;

bool IsSkillInTargetSet(int skillId);
bool IsSkillInShiftTargetSet(int skillId);
/// False for the skills whose use on a target shows no begin (cast) effect.
bool IsSkillOutsideExclusionSet(int skillId);
