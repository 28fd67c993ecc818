#pragma once
/// What the dressed-character benchmarks draw: layer files of one shape in every colour, and the
/// two script functions a dressed character asks while drawn.
#include "Sprites.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "state/GameStateData.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cstdint>
#include <memory>

namespace benchscene {

/// `actions` actions of one motion: two 32 × 48 clips (the head uses the second) and one anchor.
inline vel::test::ActFile LayerAct(int anchorY, int actions) {
    vel::test::ActFile act;
    for (int a = 0; a < actions; ++a) {
        vel::test::ActMotionDef m;
        for (int c = 0; c < 2; ++c) {
            vel::test::ActClip clip;
            clip.x = -16;
            clip.y = -48;
            clip.type = 1;
            clip.width = 32;
            clip.height = 48;
            m.clips.push_back(clip);
        }
        m.attach.push_back(vel::test::ActAttach{0, anchorY, 0});
        act.actions.push_back({m});
    }
    return act;
}

/// One 32 × 48 picture: a disc of `colour` on a transparent ground.
inline vel::test::SprFile LayerSpr(uint32_t colour) {
    vel::test::SprFile spr;
    vel::test::SprTrueImage img;
    img.width = 32;
    img.height = 48;
    for (int i = 0; i < 32 * 48; ++i)
        img.argb.push_back((i % 32 - 16) * (i % 32 - 16) + (i / 32 - 24) * (i / 32 - 24) < 250 ? colour : 0u);
    spr.trueColour.push_back(img);
    return spr;
}

/// The main script of a scene: headgears by layer priority, the robe always on top.
inline void InstallLayerScripts() {
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    luaL_dostring(lua->GetState(), "function GetLayerPriority(dir, layer, view) return 10 - layer end\n"
                                   "function DrawOnTop(robe, sex, job, action, motion) return true end\n");
    lua_settop(lua->GetState(), 0);
    g_dataState.m_luaScript = std::move(lua);
    GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
}

inline void RemoveLayerScripts() {
    GetDataHooks().mainScript = nullptr;
    g_dataState.m_luaScript.reset();
}

} // namespace benchscene
