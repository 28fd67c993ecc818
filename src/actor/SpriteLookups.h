#pragma once
/// What the layered character drawings (the player characters and the shops' characters) look up in
/// sprite resources and scripts: a loaded resource by name (none for a missing file), a motion by
/// action and frame (none out of range), the offset between the first attach points of two motions,
/// a named palette, and the order of the headgears that the scripts give a priority.
#include "actor/RenderObject.h"
#include "data/lua/LuaScript.h"
#include "res/ActRes.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace spritelook {

template <class T> T* Res(const std::string& name) {
    if (name.empty() || !InstanceCResMgr().IsExist(name.c_str()))
        return nullptr;
    return dynamic_cast<T*>(InstanceCResMgr().GetByString(name));
}

inline const CMotion* MotionAt(const CActRes* act, int action, int motion) {
    if (!act || action < 0 || action >= act->GetActionCount() || motion < 0 ||
        motion >= act->GetMotionCount(action))
        return nullptr;
    return &act->GetMotion(action, motion);
}

/// a − b of the first attach points when both motions have one of the same type.
inline bool AttachDelta(const CMotion* a, const CMotion* b, int* dx, int* dy) {
    if (!a || !b || a->m_attachInfo.empty() || b->m_attachInfo.empty())
        return false;
    const CAttachPoint &pa = a->m_attachInfo[0], &pb = b->m_attachInfo[0];
    if (pa.attr != pb.attr)
        return false;
    *dx = pa.x - pb.x;
    *dy = pa.y - pb.y;
    return true;
}

/// The palette of that name, or the sprite's own where there is none.
inline const uint32_t* NamedPalette(const std::string& name, const CSprRes* spr) {
    if (const auto* pal = Res<CPaletteRes>(name))
        return pal->m_pal1555;
    return spr->m_pal;
}

/// The scripts' drawing priority of a headgear layer with view `view` (none: -1; a layer without a
/// view has none).
inline int HeadgearPriority(CLuaScript* lua, int dir, int layer, int view) {
    int priority = -1;
    if (view > 0 && lua && lua->IsFunction("GetLayerPriority"))
        LuaCallFunction(lua, "GetLayerPriority", "ddd>d", dir, layer, view, &priority);
    return view > 0 ? priority : -1;
}

/// Whether the robe is drawn over the body in this motion (the scripts say; on top where they do not):
/// the newer layer table is asked with `newTableJob`, the older one with `oldTableJob`.
inline bool RobeOnTop(CLuaScript* lua, bool newTable, int robe, int sex, int newTableJob, int oldTableJob,
                      int action, int motion) {
    bool onTop = true;
    if (!lua)
        return onTop;
    if (newTable) {
        int unused = 0;
        if (lua->IsFunction("_New_DrawOnTop"))
            LuaCallFunction(lua, "_New_DrawOnTop", "ddddd>bd", robe, sex, newTableJob, action, motion, &onTop,
                            &unused);
    } else if (lua->IsFunction("DrawOnTop")) {
        LuaCallFunction(lua, "DrawOnTop", "ddddd>b", robe, sex, oldTableJob, action, motion, &onTop);
    }
    return onTop;
}

/// Headgears are drawn last, by ascending priority, just in front of the deepest of them: each
/// quad of `byPriority` (reached through `quadOf`) takes the deepest depths, a step nearer than the
/// one before it.
template <class Map, class QuadOf> void StackByPriority(Map& byPriority, QuadOf quadOf) {
    float d1 = -1e30f, d2 = -1e30f;
    for (auto& [priority, v] : byPriority) {
        d1 = std::max(d1, quadOf(v).bottomDepth);
        d2 = std::max(d2, quadOf(v).topDepth);
    }
    int k = 0;
    for (auto& [priority, v] : byPriority) {
        quadOf(v).bottomDepth = d1 + static_cast<float>(k) * 0.000001f;
        quadOf(v).topDepth = d2 + static_cast<float>(k) * 0.000001f;
        ++k;
    }
}

} // namespace spritelook
