#pragma once
// The primitive options of velmap: effect primitives of one kind (with a preset of the test
// presets) held by a skill effect of the player that has no handler of its own, at the player or
// at a cell, launched again whenever its primitives have ended; every built kind in turn with a
// screenshot each; and the list of kinds with their presets.
#include "3dlib/Renderer.h"
#include "EffectScene.h"
#include "PrimPresets.h"
#include "actor/AbleToMakeEffect.h"
#include "actor/Player.h"
#include "effect/EffectPrim.h"
#include "effect/EffectPrimKinds.h"
#include "effect/VelEffect.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "world/View.h"
#include "world/World.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace velmap {

struct PrimLaunch {
    int kind = 0;
    std::string preset;
    bool atCell = false;
    int cellX = 0, cellY = 0;
    CVelEffect* effect = nullptr;
};

struct PrimOptions {
    std::vector<PrimLaunch> launches;
    bool all = false;
    bool list = false;
    bool bad = false;
    /// `--primitive all`: the folder the pictures go to, the ticks before each, the kinds.
    std::string shotDir;
    int ticks = 0;
    std::vector<int> allKinds;
    size_t allIndex = 0;
    int frame = 0;
    int gap = 0;
};

inline constexpr const char* kPrimUsage =
    "  --primitive KIND[/PRESET][@X,Y]  primitives of KIND (0-171) with a preset, over the player\n"
    "                     or at cell X,Y, launched again whenever they end (repeatable); \"all\"\n"
    "                     shows each built kind in turn, with --shot DIR --ticks N a BMP file each\n"
    "  --primitives       list the primitive kinds and their presets, and end\n";

/// KIND[/PRESET][@X,Y]; false for anything else.
inline bool ParsePrimLaunch(const char* v, PrimLaunch& l) {
    char* end = nullptr;
    l.kind = static_cast<int>(std::strtol(v, &end, 10));
    if (end == v || l.kind < 0 || l.kind >= CEffectPrim::kKindCount)
        return false;
    if (*end == '/') {
        const char* name = end + 1;
        const char* stop = std::strchr(name, '@');
        l.preset.assign(name, stop ? static_cast<size_t>(stop - name) : std::strlen(name));
        end = const_cast<char*>(name + l.preset.size());
        if (l.preset.empty() || !prim_presets::Find(l.kind, l.preset))
            return false;
    }
    if (*end == '@') {
        l.atCell = true;
        if (!ParseCellSuffix(&end, l.cellX, l.cellY))
            return false;
    }
    return *end == '\0';
}

/// Takes the primitive options out of the command line (argc and argv keep the other words). With
/// `--primitive all`, `--shot` names a folder and is taken here too.
inline PrimOptions TakePrimOptions(int& argc, char** argv) {
    PrimOptions o;
    int out = 0;
    for (int i = 0; i < argc; ++i) {
        const char* w = argv[i];
        if (std::strcmp(w, "--primitives") == 0) {
            o.list = true;
        } else if (std::strcmp(w, "--primitive") == 0 && i + 1 < argc) {
            const char* v = argv[++i];
            if (std::strcmp(v, "all") == 0) {
                o.all = true;
                continue;
            }
            PrimLaunch l;
            if (!ParsePrimLaunch(v, l))
                o.bad = true;
            o.launches.push_back(l);
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    if (o.all) {
        for (int k = 0; k < CEffectPrim::kKindCount; ++k)
            if (IsPrimKindBuilt(k))
                o.allKinds.push_back(k);
        int keep = 0;
        for (int i = 0; i < argc; ++i) {
            if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc)
                o.shotDir = argv[++i];
            else if (std::strcmp(argv[i], "--ticks") == 0 && i + 1 < argc)
                o.ticks = std::atoi(argv[++i]);
            else
                argv[keep++] = argv[i];
        }
        argc = keep;
        if (o.ticks <= 0)
            o.ticks = 60;
    }
    return o;
}

/// `--primitives`: each kind as built or illegal, with its presets.
inline int ListPrimitives() {
    for (int k = 0; k < CEffectPrim::kKindCount; ++k) {
        const PrimKindRow& row = PrimKind(k);
        std::printf("%d %s", k, row.state == PrimKindState::Built ? "built" : "illegal");
        for (const prim_presets::Preset& p : prim_presets::All())
            if (p.kind == k)
                std::printf(" %s", p.name.c_str());
        std::printf("\n");
    }
    return 0;
}

/// A skill effect of the player with no handler, holding one primitive of the kind set up by the
/// preset (the kind's defaults without one).
inline CVelEffect* LaunchPrimitive(CGameMode& mode, const PrimLaunch& l) {
    CWorld* world = mode.m_world;
    CPlayer* player = world ? world->m_player : nullptr;
    if (!player)
        return nullptr;
    // Primitives that shake the camera show it as with "/quake" on.
    g_cmdSwitches.quake = 1;
    auto* effect = new CVelEffect;
    effect->Init(player, -1, 0, 0, 0);
    // An id outside the table has no row and no lifetime of its own: it lives until ended.
    effect->m_duration = 1 << 30;
    world->m_objectList.push_back(effect);
    player->m_effectList.push_back(effect);
    if (l.atCell) {
        const vector3d at = CellGround(mode, *world, l.cellX, l.cellY);
        effect->m_param = at - player->m_pos;
        effect->m_pos = at;
    }
    if (CEffectPrim* prim = effect->LaunchEffectPrim(l.kind, 0, 0, 0)) {
        effect->m_prim = prim;
        if (const prim_presets::Preset* p = prim_presets::Find(l.kind, l.preset))
            prim_presets::Apply(*p, *prim);
    }
    return effect;
}

/// The effect's owner point on the screen, where its screen-space primitives stand.
inline void PlaceOnScreen(CGameMode& mode, CVelEffect& effect) {
    if (!g_renderer || !mode.m_view)
        return;
    float x = 0, y = 0, rhw = 0;
    g_renderer->ProjectPoint(effect.m_pos, mode.m_view->GetViewMatrix(), &x, &y, &rhw);
    effect.m_strPos = {x, y, rhw};
}

/// Ends an effect: its primitives lose their master and go at the next pass.
inline void EndPrimitive(CVelEffect*& effect) {
    if (effect)
        effect->m_duration = 0;
    effect = nullptr;
}

/// Each frame: launches what is not running, keeps cell launches at their cell and screen points
/// on the owner; in the `all` run, one kind after another with a picture each. True when over.
inline bool StepPrimitives(PrimOptions& o, CGameMode& mode) {
    CWorld* world = mode.m_world;
    CPlayer* player = world ? world->m_player : nullptr;
    if (!player || !world->m_ground)
        return false;
    for (PrimLaunch& l : o.launches) {
        if (l.effect && (!player->IsEffectListed(l.effect) || l.effect->m_primList.empty()))
            EndPrimitive(l.effect);
        if (!l.effect)
            l.effect = LaunchPrimitive(mode, l);
        // A cell launch stays on its cell while the player walks.
        if (l.effect && l.atCell)
            l.effect->m_param = CellGround(mode, *world, l.cellX, l.cellY) - player->m_pos;
        if (l.effect)
            PlaceOnScreen(mode, *l.effect);
    }
    if (!o.all)
        return false;
    if (o.allIndex >= o.allKinds.size())
        return true;
    if (o.gap > 0) {
        // The last kind's primitives leave the world before the next is launched.
        --o.gap;
    } else {
        if (o.launches.empty()) {
            PrimLaunch l;
            l.kind = o.allKinds[o.allIndex];
            o.launches.push_back(l);
            o.frame = 0;
            std::printf("velmap: primitive kind %d\n", l.kind);
            std::fflush(stdout);
        } else if (++o.frame >= o.ticks) {
            if (!o.shotDir.empty() && g_renderer) {
                const std::string path = o.shotDir + "/p" + std::to_string(o.allKinds[o.allIndex]) + ".bmp";
                if (!g_renderer->SaveScreenShotBmp(path.c_str(), nullptr))
                    std::fprintf(stderr, "velmap: cannot write %s\n", path.c_str());
                else
                    std::printf("velmap: wrote %s\n", path.c_str());
            }
            EndPrimitive(o.launches.front().effect);
            o.launches.clear();
            ++o.allIndex;
            o.gap = 2;
        }
    }
    if (!o.shotDir.empty())
        plat::AdvanceTime(g_tickPeriod ? g_tickPeriod : 16);
    return false;
}

} // namespace velmap
