// veltables: loads the data scripts of a client folder that answer the game state's tables (job and
// headgear names, status icons, weapon tables, skill effects), fills the tables as start-up does and
// prints, for each job id given, its name, sprite folders, palette, hit sound and the weapon types
// and shields it shows.
//
// Usage: veltables <client folder> <job id>...
#include "common/ToolArgs.h"
#include "data/lua/LuaScript.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "state/GameState.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Loads a client folder's scripts into one CLuaScript, fills the global tables and prints a block
// for each job id. The order in main matters: enter the folder, load the scripts, hand the
// interpreter to g_dataState, run the Init calls, and only then call PrintJob. From there on the
// tables are only queried.
const char kUsage[] =
    "usage: veltables <client folder> <job id>...\n"
    "Fills the job, sound and icon tables from the folder's data scripts and prints\n"
    "a job's name, folders, palette, hit sound and the weapon types and shields it shows.\n";

// The script files these tables read, in the order start-up loads them.
constexpr const char* kScripts[] = {
    "Lua Files\\DataInfo\\jobName_F",
    "Lua Files\\DataInfo\\jobName",
    "Lua Files\\DataInfo\\AccessoryId",
    "Lua Files\\DataInfo\\accName_F",
    "Lua Files\\DataInfo\\accName",
    "Lua Files\\StateIcon\\EFSTIDs",
    "Lua Files\\StateIcon\\StateIconImgInfo",
    "Lua Files\\DataInfo\\SpriteRobeId",
    "Lua Files\\DataInfo\\SpriteRobeName_F",
    "Lua Files\\DataInfo\\SpriteRobeName",
    "Lua Files\\SkillEffectInfo\\EffectID",
    "Lua Files\\SkillEffectInfo\\SkillEffectInfoList",
    "Lua Files\\SkillEffectInfo\\SkillEffectInfo_F",
    "Lua Files\\DataInfo\\WeaponTable",
    "Lua Files\\DataInfo\\WeaponTable_F",
};

// The tables hold code page 949 text, which is turned into UTF-8 for printing.
std::string Show(const std::string& codePageText) { return plat::codepage::ToUtf8(codePageText, 949); }

// Some getters take the job id and others the sprite index i. Both are plain ints, so the compiler
// will not notice a swap.
void PrintJob(CGameState& gs, int job) {
    const int i = CGameStateJobs::GetSpriteIndex(job);
    std::printf("job %d (sprite index %d)\n", job, i);
    std::printf("  name            %s\n", Show(gs.GetJobName(job)).c_str());
    std::printf("  body folder     %s\n", Show(gs.GetJobSprName(i)).c_str());
    std::printf("  layer order     %s\n", Show(gs.GetJobImfName(i)).c_str());
    std::printf("  weapon folder   %s\n", Show(gs.GetJobWeaponFolder(i)).c_str());
    std::printf("  palette         %s\n", Show(gs.GetJobPalName(i)).c_str());
    std::printf("  body sprite     %s\n", Show(gs.GetBodySprName(job, 1, 0)).c_str());
    std::printf("  hit sound       %s\n", gs.GetBodyHitSound(job).c_str());
    std::printf("  riding job      %d, unmounted %d, scale %.2f\n", CGameStateJobs::GetRidingJob(job),
                CGameStateJobs::GetUnmountedJob(job), static_cast<double>(CGameStateJobs::GetJobSpriteScale(job)));
    std::printf("  weapon types   ");
    // Both ends count, so 31 weapon types are tried. The line is left open here, and the next
    // printf starts with the line break.
    for (int t = 0; t <= 30; ++t)
        if (CGameStateJobs::HasWeaponSprite(job, t))
            std::printf(" %d", t);
    std::printf("\n  shields        ");
    for (int s = 1; s <= 4; ++s)
        if (CGameStateJobs::HasShieldSprite(job, s))
            std::printf(" %d", s);
    // Shields 1 to 4 are tried one by one, while the single id 2001 is asked on behalf of the
    // whole range printed as 2001+. This call also ends the line.
    std::printf("%s\n", CGameStateJobs::HasShieldSprite(job, 2001) ? " 2001+" : "");
}

} // namespace

int main(int argc, char** argv) {
    if (auto code = tool::CheckArgs("veltables", kUsage, argc, argv))
        return *code;
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Must come before the loading, because the names in kScripts are relative paths.
    if (!plat::fs::SetCurrentFolder(argv[1])) {
        std::fprintf(stderr, "veltables: cannot enter %s\n", argv[1]);
        return 1;
    }
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    int loaded = 0;
    // A script that fails to load does not stop the run, it only lowers the count: with two
    // missing, the line reads 13 of 15.
    for (const char* name : kScripts)
        loaded += lua->LoadFile(name, true, false) ? 1 : 0;
    std::printf("%d of %zu script files loaded\n", loaded, std::size(kScripts));
    CGameState& gs = g_gameState;
    // The move leaves lua null, so further LoadFile calls belong above it. The Init calls below
    // take no interpreter as an argument, so it has to be in place first.
    g_dataState.m_luaScript = std::move(lua);
    g_spriteState.InitHitSoundTable();
    g_spriteState.InitWeaponHitSounds();
    g_jobState.InitJobSpriteNames();
    g_jobState.InitJobNames();
    g_spriteState.InstallResourceNames();
    for (int a = 2; a < argc; ++a) {
        char* end = nullptr;
        const long job = std::strtol(argv[a], &end, 10);
        // Anything left after the digits is refused, as in 12x. Ids are checked one at a time, so
        // the blocks of earlier ids are already printed when a bad one ends the run with 2.
        if (!end || *end) {
            std::fprintf(stderr, "veltables: not a job id: %s\n", argv[a]);
            return 2;
        }
        PrintJob(gs, static_cast<int>(job));
    }
    return 0;
}
