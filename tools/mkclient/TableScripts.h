#pragma once
// The data scripts that name a few jobs, headgears, status icons and skill effects; every other id
// is left to the client's built-in tables.
#include <string>
#include <vector>

namespace mkclient {

struct TableScript {
    std::string path;
    std::string content;
};

inline std::vector<TableScript> GameTableScripts() {
    const std::string lua = "data/LuaFiles514/Lua Files/";
    return {
        {lua + "DataInfo/jobName.lua",
         "-- monster and character sprite names by job id\n"
         "JobNameTable = { [1002] = \"VELMOR_SLIME\", [1031] = \"MARSH_TOAD\" }\n"},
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
    };
}

} // namespace mkclient
