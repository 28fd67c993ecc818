#pragma once
// Effect primitives on the fixture map: a skill effect of the player that has no handler holds
// them; ticks run as the game mode runs them (one pass with one due tick), frames are drawn.
#include "EffectFixture.h"
#include "EffectSpies.h"
#include "GameStateFixture.h"
#include "ImageFiles.h"
#include "PrimPresets.h"

#include "actor/Player.h"
#include "effect/EffectPrim.h"
#include "effect/EffectPrimKinds.h"
#include "effect/VelEffect.h"
#include "mode/game/FrameTicks.h"

#include <algorithm>
#include <functional>

namespace effect_test {

class PrimTest : public EffectTest {
  protected:
    void SetUp() override {
        EffectTest::SetUp();
        g_frameTicks = 1;
        vel::test::SetEffectsOn(true);
    }
    void TearDown() override {
        g_frameTicks = 0;
        EffectTest::TearDown();
    }
    /// The presets' two textures: a wall bright at its foot, and a soft spot.
    void WriteTextures() {
        std::vector<uint32_t> wall;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const auto f = static_cast<uint32_t>(y * 17);
                wall.push_back(0xFF000000u | (f * 3 / 4) << 16 | (f * 7 / 8) << 8 | f);
            }
        folder.Write("data/texture/effect/prim_wall.bmp", imagefiles::Bmp24(16, 16, wall));
        folder.Write("data/texture/effect/prim_spot.bmp",
                     imagefiles::Bmp24(16, 16, Spot(16, 0xFFE0A0, false)));
        folder.Write("data/texture/effect/prim_orb.bmp",
                     imagefiles::Bmp24(16, 16, Spot(16, 0xFFFFFF, false)));
        folder.Write("data/texture/effect/prim_halo.bmp",
                     imagefiles::Bmp24(16, 16, Spot(16, 0xC0C0FF, false)));
    }
    /// A skill effect of the player with no handler, in the world's list and the player's.
    CVelEffect* Master() {
        auto* e = new CVelEffect;
        e->Init(world->m_player, -1, 0, 0, 0);
        // An id outside the table has no row and no lifetime of its own: it lives as long as needed.
        e->m_duration = 1 << 30;
        world->m_objectList.push_back(e);
        world->m_player->m_effectList.push_back(e);
        return e;
    }
    /// A primitive of the kind on a new master, with a preset when one is named.
    CEffectPrim* Launch(int kind, const char* preset = nullptr, CVelEffect** master = nullptr) {
        CVelEffect* e = Master();
        if (master)
            *master = e;
        CEffectPrim* p = e->LaunchEffectPrim(kind, 0, 0, 0);
        if (p && preset)
            if (const prim_presets::Preset* pre = prim_presets::Find(kind, preset))
                prim_presets::Apply(*pre, *p);
        return p;
    }
    /// The master's owner (the player) leaves as an actor does: off its list, then message 24. The
    /// world ends the effect and its primitives at their next processing, so tests that look at a
    /// primitive's own step without an owner call its OnProcess alone first.
    void OwnerGone(CVelEffect* master) {
        auto& list = world->m_player->m_effectList;
        list.erase(std::remove(list.begin(), list.end(), master), list.end());
        master->HandleMsg(world->m_player, 24, 0, 0);
    }
    /// Whether the world still holds the object; compared by address only, since an object that
    /// ended is already gone.
    bool InWorld(const void* o) const {
        return std::any_of(world->m_objectList.begin(), world->m_objectList.end(),
                           [o](const CGameObject* w) { return static_cast<const void*>(w) == o; });
    }
    /// The effects of an id in the player's list.
    int PlayerEffects(int id) const {
        int n = 0;
        for (const auto* e : world->m_player->m_effectList)
            if (const auto* v = dynamic_cast<const CVelEffect*>(e); v && v->m_effectId == id)
                ++n;
        return n;
    }
    /// One pass of the world with `ticks` due (0: a drawn frame without a tick).
    void Pass(int ticks = 1) {
        g_frameTicks = ticks;
        world->Process();
        g_frameTicks = 1;
    }
    /// `n` passes of one tick each.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            Pass();
    }
    /// A primitive of the kind without a preset, its slots off, living `duration` ms.
    CEffectPrim* Bare(int kind, CVelEffect** master = nullptr, int duration = 5000) {
        CEffectPrim* p = Launch(kind, nullptr, master);
        for (RingSlot& s : p->m_ring)
            s = RingSlot{};
        p->m_duration = duration;
        return p;
    }
    /// Runs `each` on every primitive the renderer holds, in list order: the plain lists (the
    /// ground list only `withGround`), then the sorted ones.
    static void ForEachHeld(bool withGround, const std::function<void(const RPVertices*)>& each) {
        for (const auto* list : {&g_renderer->m_rpOpaqueList, &g_renderer->m_rpGroundList,
                                 &g_renderer->m_rpOwnBlendList, &g_renderer->m_rpOwnBlendEarlyList})
            if (withGround || list != &g_renderer->m_rpGroundList)
                for (const RPVertices* rp : *list)
                    each(rp);
        for (const auto* list :
             {&g_renderer->m_rpAlphaZwriteList, &g_renderer->m_rpAlphaList, &g_renderer->m_rpOverlayList,
              &g_renderer->m_rpAddZwriteList, &g_renderer->m_rpAddList, &g_renderer->m_rpAddOverlayList})
            for (const auto& [key, rp] : *list)
                each(rp);
    }
    /// The triangles the primitive handed to the renderer since the lists were last reset.
    int Drawn(const CEffectPrim& p) const {
        int n = 0;
        ForEachHeld(false, [&](const RPVertices* rp) { n += p.m_tris.Holds(rp->verts) ? 1 : 0; });
        return n;
    }
    /// Draws the primitive alone into fresh lists and counts its triangles.
    int DrawCount(CEffectPrim& p) {
        g_renderer->ResetLists();
        p.Render(mode->m_view->GetViewMatrix());
        const int n = Drawn(p);
        g_renderer->ResetLists();
        return n;
    }
};

} // namespace effect_test
