#pragma once
// The effect options of velmap: effects launched by id over the player or at a cell (and launched
// again whenever they end), the list of effect ids with their classes, and a screenshot after a
// number of ticks on the manual clock with the random source seeded.
#include "3dlib/Renderer.h"
#include "GameStateFixture.h"
#include "actor/Player.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "effect/EffectDispatch.h"
#include "effect/EffectDuration.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/EffectMgr.h"
#include "effect/EffectRegistry.h"
#include "effect/EffectStrFiles.h"
#include "effect/EffectTool.h"
#include "effect/classes/OrbitEffects.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/GameMode.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "world/World.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace velmap {

struct EffectLaunch {
    int id = 0;
    bool refused = false; ///< reported once
    bool atCell = false;  ///< at a cell with no owner, else over the player
    int cellX = 0, cellY = 0;
    int level = -1;     ///< -1 none
    bool skill = false; ///< the skill effect even where the effect manager has a class
    int frames = 0;     ///< launchers spawned at the cell
};

struct EffectOptions {
    std::vector<EffectLaunch> launches;
    /// Classes no effect id reaches, by name: each gets an id of its own on the first frame.
    std::vector<std::string> classes;
    bool list = false;
    std::string shot;
    int ticks = 0;
    int frames = 0;
    bool bad = false;
};

inline constexpr const char* kEffectUsage =
    "  --effect ID[s][@X,Y][:L]  launch effect ID as the effect packet does: the effect manager's\n"
    "                     class, else the skill effect; over the player, or with no owner at cell\n"
    "                     X,Y (a skill effect there through a launcher), at level L as a scene\n"
    "                     line's level=L (coins and souls: their count; skill effects: message 44);\n"
    "                     \"s\" takes the skill effect; launched again whenever it ends (repeatable)\n"
    "  --effects          list the effect manager's ids with their classes, then every skill effect\n"
    "                     id with its handler, family, STR file, duration and pending mark, and end\n"
    "  --shot FILE --ticks N  run N ticks on the manual clock (random source seeded with 1), save\n"
    "                     the frame as a BMP file and end\n";

/// "@X,Y" at `*end`: the cell, with `*end` moved past it; false when it is malformed.
inline bool ParseCellSuffix(char** end, int& x, int& y) {
    const char* xs = *end + 1;
    x = static_cast<int>(std::strtol(xs, end, 10));
    if (*end == xs || **end != ',')
        return false;
    const char* ys = *end + 1;
    y = static_cast<int>(std::strtol(ys, end, 10));
    return *end != ys;
}

/// The ground point at a cell's centre.
inline vector3d CellGround(CGameMode& mode, const CWorld& world, int x, int y) {
    vector3d at;
    mode.CellToWorld(x, y, &at.x, &at.z);
    at.y = world.m_attr ? world.m_attr->GetHeight(at.x, at.z) : 0.0f;
    return at;
}

/// ID[@X,Y][:L]; false for anything else, a negative level included.
inline bool ParseEffectLaunch(const char* v, EffectLaunch& l) {
    char* end = nullptr;
    l.id = static_cast<int>(std::strtol(v, &end, 10));
    if (end == v)
        return false;
    if (*end == 's') {
        l.skill = true;
        ++end;
    }
    if (*end == '@') {
        l.atCell = true;
        if (!ParseCellSuffix(&end, l.cellX, l.cellY))
            return false;
    }
    if (*end == ':') {
        const char* level = end + 1;
        l.level = static_cast<int>(std::strtol(level, &end, 10));
        if (end == level || l.level < 0)
            return false;
    }
    return *end == '\0';
}

/// Takes the effect options out of the command line (argc and argv keep the other words).
inline EffectOptions TakeEffectOptions(int& argc, char** argv) {
    EffectOptions o;
    int out = 0;
    for (int i = 0; i < argc; ++i) {
        const char* w = argv[i];
        if (std::strcmp(w, "--effects") == 0) {
            o.list = true;
        } else if (std::strcmp(w, "--effect") == 0 && i + 1 < argc) {
            EffectLaunch l;
            if (!ParseEffectLaunch(argv[++i], l))
                o.bad = true;
            o.launches.push_back(l);
        } else if (std::strcmp(w, "--effect-class") == 0 && i + 1 < argc) {
            o.classes.emplace_back(argv[++i]);
        } else if (std::strcmp(w, "--shot") == 0 && i + 1 < argc) {
            o.shot = argv[++i];
        } else if (std::strcmp(w, "--ticks") == 0 && i + 1 < argc) {
            o.ticks = std::atoi(argv[++i]);
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    if (!o.shot.empty() && o.ticks <= 0)
        o.bad = true;
    return o;
}

/// The effect managers and their Lua functions; call before the main script state is opened.
inline void RegisterEffectFunctions() { InstallEffectToolFunctions(); }

/// After the scripts are loaded: the two managers of the effect engine.
inline bool CreateEffectManagers() {
    // Effects over the player are owned by the player's account id, which must not be "no owner".
    if (vel::test::PlayerAccountId() == 0)
        vel::test::SetPlayerAccountId(2000001);
    if (!CEffectMgr::CreateInstance() || !CEffectMemoryMgr::CreateInstance()) {
        std::fprintf(stderr, "velmap: the effect managers could not be made\n");
        return false;
    }
    return true;
}

inline void DestroyEffectManagers() {
    CEffectMemoryMgr::DestroyInstance();
    CEffectMgr::DestroyInstance();
}

/// The skill effects' ids: which engine a launch by the effect packet reaches, the handler and
/// its family, the STR file, the lifetime and whether the handler is still pending.
inline void ListSkillEffects() {
    int pending = 0;
    for (int id = 0; id < effect_ids::kCount; ++id) {
        const EffectRow& row = EffectRowOf(id);
        const effect_str::StrFileRow* str = effect_str::RowOf(id);
        std::string handler = row.name.empty() ? "-" : row.name;
        if (row.calls.size() > 1)
            handler += "+" + std::to_string(row.calls.size() - 1);
        pending += row.pending ? 1 : 0;
        std::printf("skill %4d %-7s %-28s %-36s %-26s %9d%s%s\n", id,
                    g_effectMgr && g_effectMgr->HasEffectClass(id) ? "manager" : "skill", handler.c_str(),
                    row.family, str ? str->file : "-", GetEffectDurationOf(id),
                    row.alwaysRun ? " always" : "", row.pending ? " pending" : "");
    }
    std::printf("skill effects: %d ids, %d pending\n", effect_ids::kCount, pending);
}

/// `--effects`: the ids and classes the client folder's scripts give the effect manager.
inline int ListEffects() {
    RegisterEffectFunctions();
    CLuaScript lua;
    lua.Open();
    lua.LoadFile("Lua Files\\SignBoardList_F", true, false);
    lua.LoadFile("Lua Files\\EffectTool\\ForceRenderEffect", true, false);
    GetDataHooks().mainScript = [&lua] { return &lua; };
    const bool made = CreateEffectManagers();
    if (made)
        for (const auto& [id, allocator] : g_effectMgr->Allocators())
            std::printf("%d %s\n", id, g_effectMgr->ClassNameOf(id).c_str());
    if (made)
        ListSkillEffects();
    DestroyEffectManagers();
    GetDataHooks().mainScript = nullptr;
    return made ? 0 : 1;
}

/// Launches an effect at a level (-1 none); coins and souls take the level as their count, as the
/// server's count packets give it.
inline CEffect* LaunchAtLevel(int owner, int effectId, const vector3d& at, int level) {
    CEffect* e = g_effectMgr->LaunchEffect(owner, effectId, at.x, at.y, at.z, 0, level, false);
    if (!e || level < 0)
        return e;
    if (auto* coins = dynamic_cast<CRichsCoinEffect*>(e)) {
        coins->coinCount = level;
        coins->Init();
    } else if (auto* souls = dynamic_cast<CSoulCollectEffect*>(e)) {
        souls->m_level = level;
        souls->Init();
    }
    return e;
}

/// A scene file's effect line: the effect on the actor of the id at its position, or with id 0
/// and no owner at a cell, at a level (-1 none); coins and souls take the level as their count,
/// as the server's count packets give it.
inline void LaunchSceneEffect(CWorld& world, int gid, int effectId, bool atCell, int cellX, int cellY,
                              int level = -1) {
    CGameMode* mode = CurrentGameMode();
    if (!g_effectMgr || !mode)
        return;
    vector3d at;
    int owner = 0;
    if (atCell || gid == 0) {
        at = CellGround(*mode, world, cellX, cellY);
    } else if (const auto* actor = world.FindActorOrPlayer(gid)) {
        owner = gid;
        at = actor->m_pos;
    } else {
        return;
    }
    if (!LaunchAtLevel(owner, effectId, at, level))
        std::fprintf(stderr, "velmap: scene effect %d has no class of the effect manager\n", effectId);
}

/// The id a class without one is shown under: one its effects are drawn for (the casting rings,
/// arches and ivy spheres draw only for certain ids), else its own, else a free one.
inline int ShownClassId(const std::string& name) {
    static const struct {
        const char* name;
        int id;
    } kIds[] = {{"CFortuneKiss", 293},    {"CHitLineEffect", 330},    {"CSaintCastingEffect", 12},
                {"CVolcanoEffect", 223},  {"CSphereWindEffect", 346}, {"CSphereWind2Effect", 408},
                {"CStormGustEffect", 89}, {"CPokJukEffect", 297},     {"CRainbowEffect", 410},
                {"CStarEffect", 945},     {"CRedLineEffect", 800},    {"CRichManKim", 279}};
    for (const auto& row : kIds)
        if (name == row.name)
            return row.id;
    return 59000;
}

/// Gives each named class an id and queues its launch over the player; false for a name that is
/// no class without an id.
inline bool RegisterShownClasses(EffectOptions& o) {
    bool good = true;
    for (const std::string& name : o.classes) {
        CAllocator* (*make)() = nullptr;
        for (const EffectClassFactory& f : UnboundEffectClasses())
            if (name == f.className)
                make = f.make;
        if (!make) {
            std::fprintf(stderr, "velmap: %s is no effect class without an id\n", name.c_str());
            good = false;
            continue;
        }
        int id = ShownClassId(name);
        while (id <= kMaxEffectId && !g_effectMgr->RegisterAllocator(id, make()))
            id = id < 59000 ? 59000 : id + 1;
        EffectLaunch l;
        l.id = id;
        o.launches.push_back(l);
        std::printf("velmap: %s shown as effect %d\n", name.c_str(), id);
    }
    o.classes.clear();
    return good;
}

/// A skill effect of the launch: on the player, or at a cell through a launcher (which lives the
/// effect's lifetime); the level goes as message 44. False when nothing could be launched; true
/// while one still runs.
inline bool LaunchSkillEffect(CGameMode& mode, CWorld& world, EffectLaunch& l, const vector3d& at) {
    if (l.atCell) {
        if (l.refused || l.frames > 0)
            return true;
        // A launcher ends with its effect; it is launched once per run.
        const size_t before = world.m_objectList.size();
        mode.SpawnEffectLauncher(at, l.id, GetEffectDurationOf(l.id) + 10, 0);
        l.frames = 1;
        // The cell is the effect's target point too, so that the effects aimed at a target (a
        // vortex, a spiral turned away from it) open there rather than at the world's origin. The
        // launcher and its effect join the world's objects after those there before.
        auto added = world.m_objectList.begin();
        std::advance(added, static_cast<std::ptrdiff_t>(std::min(before, world.m_objectList.size())));
        for (; added != world.m_objectList.end(); ++added)
            if (auto* e = dynamic_cast<CVelEffect*>(*added); e && e->m_effectId == l.id)
                e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&at), 0, 0, 0);
        return true;
    }
    CPlayer* player = world.m_player;
    if (!player)
        return true;
    if (player->FindEffect(l.id))
        return true;
    CVelEffect* e = player->LaunchEffect(l.id, 0, 0, 0, 0);
    if (e && l.level >= 0)
        e->SendMsg(44, l.level);
    return e != nullptr;
}

/// The screenshot run: a manual clock from now on, the random source at its start.
inline void StartShotClock() {
    plat::SetManualClock(true, plat::TimeMs());
    plat::SeedRandom(1);
    ResetFrameTicks();
}

/// Each frame: launches what is not running (the player's effects once there is a player); with a
/// shot, moves the clock one tick and saves the frame after the last. True when the run is over.
inline bool StepEffects(EffectOptions& o, CGameMode& mode) {
    CWorld* world = mode.m_world;
    if (g_effectMgr && !o.classes.empty())
        RegisterShownClasses(o);
    if (g_effectMgr && world && world->m_ground) {
        for (EffectLaunch& l : o.launches) {
            if (!l.atCell && !world->m_player)
                continue;
            const int owner = l.atCell ? 0 : static_cast<int>(vel::test::PlayerAccountId());
            vector3d at = world->m_player ? world->m_player->m_pos : vector3d{};
            if (l.atCell)
                at = CellGround(mode, *world, l.cellX, l.cellY);
            // An effect with no owner is found by its id among the owner-0 effects at that spot.
            bool running = false;
            if (owner != 0) {
                running = g_effectMgr->FindEffect(owner, l.id) != nullptr;
            } else if (auto it = g_effectMgr->OwnerEffects().find(0);
                       it != g_effectMgr->OwnerEffects().end()) {
                for (const CEffect* e : it->second)
                    running = running || (e->m_effectId == l.id && e->m_pos.x == at.x && e->m_pos.z == at.z);
            }
            if (!running && !l.refused && !l.skill && LaunchAtLevel(owner, l.id, at, l.level))
                continue;
            if (!running && !l.refused && !LaunchSkillEffect(mode, *world, l, at)) {
                std::fprintf(stderr, "velmap: effect %d could not be launched\n", l.id);
                l.refused = true;
            }
        }
    }
    if (o.shot.empty())
        return false;
    ++o.frames;
    if (o.frames >= o.ticks && g_renderer) {
        if (!g_renderer->SaveScreenShotBmp(o.shot.c_str(), nullptr))
            std::fprintf(stderr, "velmap: cannot write %s\n", o.shot.c_str());
        else
            std::printf("velmap: wrote %s after %d ticks\n", o.shot.c_str(), o.frames);
        return true;
    }
    plat::AdvanceTime(g_tickPeriod ? g_tickPeriod : 16);
    return false;
}

} // namespace velmap
