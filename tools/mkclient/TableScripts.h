/*
 * Builds a set of Lua scripts in memory as path and source text; writing or running them is left
 * to the caller. Most scripts fill global tables keyed by id and define small functions that look
 * ids up in them. Some pairs split this over two files, such as jobName.lua and jobName_F.lua, so
 * the table's file must have run before the function of its partner is called. Two scripts end
 * with text made by HotKeyListScript and SkillTreeScript, which runs after the tables above it
 * exist.
 */
#pragma once
// The data scripts that name a few jobs, headgears, status icons and skill effects; every other id
// is left to the client's built-in tables.
#include "SkillTreeData.h"
#include "StartupData.h"

#include <string>
#include <vector>

namespace mkclient {

// Both strings are owned, so an entry stays valid after the function that built it has returned.
struct TableScript {
    // Relative, with '/' between folders and a space in one folder name. SystemWndScriptFor picks
    // its extra lines by a case-sensitive match on the end of a path, so renaming HotKey.lua would
    // lose the Alt+Y key.
    std::string path;
    // Lua source after C++ unescaping. A path separator inside a Lua string is typed as four
    // backslashes here: C++ turns them into two, and Lua reads those as one.
    std::string content;
};

// Every call builds a new vector that the caller may change freely. The answer for an unknown id
// differs by function and must be kept: hot keys give -1 because 0 is a real behaviour, names give
// nil, status icons give an empty string and SP gives 0.
inline std::vector<TableScript> GameTableScripts() {
    // The prefix ends in '/', so a script's name is simply appended. Being a std::string, it also
    // lets + join it to a literal.
    const std::string lua = "data/LuaFiles514/Lua Files/";
    // Some worked calls: GetBehaviorOfHotKey(81, 18) gives 101, and GetLevelUseSpAmount(28, 5)
    // gives 10 + 3 * 5 = 25. GetInheritJob(0) returns the chain's length, 1, and leaves the chain
    // itself in the global JobInheritTable, which the next successful call replaces. The skill
    // effect getters index their entry directly, so they need an id for which HaveSkillEffectInfo
    // is true; their targets count from 1, so GetTargetEffectID(5200, 1) is 16. GetTableSizeForC
    // finds a global table by its name, giving 3 for 'HelpMsgStr'.
    return {
        {lua + "HotKey.lua",
         "-- behaviour ids of the hot keys by modifier (0 none, 9 Tab, 16 Shift, 17 Ctrl, 18 Alt) and key\n"
         "HotKeyBehaviours = {\n"
         "  [0] = { [112] = 0, [113] = 1, [114] = 2, [115] = 3, [116] = 4, [117] = 5, [118] = 6, [119] = 7,\n"
         "          [120] = 8, [121] = 119, [122] = 116, [13] = 131 },\n"
         "  [18] = { [86] = 100, [81] = 101, [65] = 102, [83] = 106, [71] = 110, [76] = 111, [77] = 113,\n"
         "           [72] = 107, [80] = 109, [74] = 123, [82] = 124, [87] = 108, [49] = 200, [50] = 201,\n"
         "           [51] = 202, [52] = 203, [53] = 204, [54] = 205, [55] = 206, [56] = 207, [57] = 208,\n"
         "           [48] = 209 },\n"
         "  [17] = { [49] = 210, [50] = 211, [51] = 212, [52] = 213, [53] = 214, [54] = 215, [55] = 216,\n"
         "           [56] = 217, [57] = 218, [82] = 114 },\n"
         "}\n"
         "function GetBehaviorOfHotKey(key, modifier)\n"
         "  local keys = HotKeyBehaviours[modifier]\n"
         "  if keys == nil or keys[key] == nil then return -1 end\n"
         "  return keys[key]\n"
         "end\n" +
             HotKeyListScript()},
        {lua + "DataInfo/jobName.lua",
         "-- monster and character sprite names by job id\n"
         "JobNameTable = { [46] = \"VELMOR_GUIDE\", [1002] = \"VELMOR_SLIME\", [1031] = \"MARSH_TOAD\" }\n"},
        {lua + "DataInfo/jobName_F.lua", "function ReqJobName(id) return JobNameTable[id] end\n"},
        {lua + "DataInfo/accName.lua", "-- headgear sprite names by view id\n"
                                       "AccNameTable = { [1] = \"_PlainCap\", [2] = \"_HerbCrown\" }\n"},
        {lua + "DataInfo/accName_F.lua", "function ReqAccName(id) return AccNameTable[id] end\n"},
        {lua + "StateIcon/StateIconImgInfo.lua",
         "-- status icons the built-in table does not know\n"
         "StateIconImgList = { [900] = \"effect\\\\VELMOR_GUARD.tga\" }\n"
         "function GetEFSTImgFileName(id, group) if group == 2 then return StateIconImgList[id] or \"\" end "
         "return \"\" end\n"},
        {lua + "SkillEffectInfo/SkillEffectInfo_F.lua",
         "-- skills whose effects the scripts describe; the rest use the built-in table\n"
         "SkillEffectInfoList = { [5200] = { wave = \"_hit_mace.wav\", target = { 16 } } }\n"
         "function HaveSkillEffectInfo(id) return SkillEffectInfoList[id] ~= nil end\n"
         "function GetTargetEffectWaveFileName(id) return SkillEffectInfoList[id].wave end\n"
         "function GetTargetEffectNum(id) return #SkillEffectInfoList[id].target end\n"
         "function GetTargetEffectID(id, i) return SkillEffectInfoList[id].target[i] end\n"},
        {lua + "skillinfoz/skillinfo_f.lua",
         "-- skills chosen per level, the inheritance chain of a job and the skill tree of the first\n"
         "-- job\n"
         "LevelUseSkills = { [28] = true, [29] = true }\n"
         "function IsLevelUseSkill(id) return LevelUseSkills[id] == true end\n"
         "-- the skills' identifiers (their icons are item\\<identifier>.bmp), shown names and SP by level\n"
         "SkillNames = { [1] = { 'BasicTraining', 'Basic Training' }, [28] = { 'Heal', 'Heal' },\n"
         "  -- the demo guild's skills\n"
         "  [10000] = { 'guild_oath', 'Lantern Oath' }, [10001] = { 'guild_banner', 'Eastreach Banner' },\n"
         "  [10002] = { 'guild_muster', 'Muster at Dusk' }, [10003] = { 'guild_ward', 'Warded Keep' } }\n"
         "function GetSkillIdName(id) local s = SkillNames[id] if s == nil then return nil end return s[1] "
         "end\n"
         "function GetSkillName(id) local s = SkillNames[id] if s == nil then return nil end return s[2] "
         "end\n"
         "-- the rings that follow a heal and Bryn's falling stars (the test server's ~heal and ~cast)\n"
         "SkillNames[747] = { 'mending_rings', 'Mending Rings' }\n"
         "SkillNames[5036] = { 'starfall', 'Starfall' }\n"
         "SkillSp = { [28] = function(level) return 10 + 3 * level end }\n"
         "function GetLevelUseSpAmount(id, level) local f = SkillSp[id] if f == nil then return 0 end "
         "return f(level) end\n"
         "InheritChains = { [0] = { 0 } }\n"
         "function GetInheritJob(job)\n"
         "  local chain = InheritChains[job]\n"
         "  if chain == nil then return -1 end\n"
         "  JobInheritTable = chain\n"
         "  return #chain\n"
         "end\n" +
             SkillTreeScript()},
        {lua + "PetInfo/petinfo_f.lua",
         "-- the pets of this world: the Velmor slime hatches from egg 9001 and eats item 537\n"
         "PetList = { [1002] = { egg = 9001, food = 537, illust = "
         "'UserInterface\\\\illust\\\\velmor_slime.bmp' } }\n"
         "PetStrings = { [1] = 'A Velmor slime wobbles happily.' }\n"
         "PetAccessories = { [10001] = true }\n"
         "function GetPetFood(job) local p = PetList[job] if p == nil then return -1 end return p.food end\n"
         "function GetPetJTID_by_PetEggITID(egg)\n"
         "  for job, p in pairs(PetList) do if p.egg == egg then return job end end\n"
         "  return -1\n"
         "end\n"
         "function GetPetString(id) return PetStrings[id] end\n"
         "function GetPetIllustName_V3(job, flag) local p = PetList[job] if p == nil then return nil end "
         "return p.illust end\n"
         "function IsPetAccessory(id) return PetAccessories[id] == true end\n"},
        {lua + "Title/titletable_f.lua",
         "-- texts of the titles that achievements grant\n"
         "TitleStrings = { [1000] = 'Velmor Guard', [1001] = 'Eastreach Wanderer' }\n"
         "function GetTitleString(id) return TitleStrings[id] end\n"},
        {lua + "DataInfo/HelpMsgStr.lua",
         "-- the lines of /help, also shown at the first map entry\n"
         "HelpMsgStr = {\n"
         "  'Click the ground to walk there; hold the button to keep walking.',\n"
         "  'Drag with the right button to turn the camera; the wheel brings it nearer or farther.',\n"
         "  'Press Enter to chat; /where tells the map and the cell you stand on.',\n"
         "}\n"
         "function GetTableSizeForC(name) return #_G[name] end\n"
         "function getHelpMsg(i) return HelpMsgStr[i] end\n"},
    };
}

} // namespace mkclient
