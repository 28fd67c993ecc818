#pragma once
// Skill effects on the fixture map: effects launched on the player, a monster or an item on the
// ground; passes of the world with one due tick and any number of drawn frames without one; the
// waves, view shakes and pending handler calls they cause; and snapshots of their progress.
#include "PrimFixture.h"

#include "actor/Item.h"
#include "actor/Npc.h"
#include "actor/Player.h"
#include "actor/Projectiles.h"
#include "effect/EffectDispatch.h"
#include "effect/EffectDuration.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "res/World.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace effect_test {

enum class OwnerKind { Player, Monster, Item };

class SkillEffectTest : public PrimTest {
  protected:
    struct Heard {
        int tick;
        std::string wave;
        float y;
    };
    std::vector<Heard> waves;
    std::vector<int> shakes; ///< ticks on which the view started a shake
    std::vector<std::string> pendingCalls;
    int tick = 0;

    void SetUp() override {
        PrimTest::SetUp();
        CVelEffect::WaveHook() = [this](const CVelEffect&, const char* w, float, float y, float) {
            waves.push_back({tick, w, y});
        };
        PendingEffectHook() = [this](CVelEffect& e, const EffectCall& c) {
            pendingCalls.push_back(std::to_string(e.m_effectId) + ":" + c.name);
        };
        g_cmdSwitches.quake = 1;
        mode->m_view->m_shakeStart = 0;
    }
    void TearDown() override {
        CVelEffect::WaveHook() = nullptr;
        PendingEffectHook() = nullptr;
        g_cmdSwitches.quake = 0;
        PrimTest::TearDown();
    }
    /// An owner of the kind: the player, a monster beside it, or an item lying beside it.
    CAbleToMakeEffect* Owner(OwnerKind kind) {
        switch (kind) {
        case OwnerKind::Player:
            return world->m_player;
        case OwnerKind::Monster: {
            auto* npc = new CNpc;
            npc->m_gid = 7001;
            npc->m_pos = PlayerPos() + vector3d{10, 0, 0};
            world->m_actorList.push_back(npc);
            world->m_objectList.push_back(npc);
            return npc;
        }
        case OwnerKind::Item: {
            auto* item = new CItem;
            item->m_serverId = 77;
            item->m_pos = PlayerPos() + vector3d{0, 0, 10};
            world->m_objectList.push_back(item);
            world->m_itemList.push_back(item);
            return item;
        }
        }
        return nullptr;
    }
    CVelEffect* LaunchOn(OwnerKind kind, int id) { return Owner(kind)->LaunchEffect(id, 0, 0, 0, 0); }
    /// The effect the game mode launches for the player's skill on a monster standing at `at`: the
    /// launch hands it the monster's place (message 14) and, unless `value` is -1, the skill's value
    /// (message 44).
    CVelEffect* LaunchSkillAt(int id, const vector3d& at, int value = -1) {
        return LaunchSkillFrom(world->m_player, id, at, value);
    }
    /// The same launched by another actor's skill (a monster's, as the skill packets launch it).
    CVelEffect* LaunchSkillFrom(CGameActor* source, int id, const vector3d& at, int value = -1) {
        auto* target = static_cast<CGameActor*>(Owner(OwnerKind::Monster));
        target->m_pos = at;
        const size_t before = source->m_effectList.size();
        if (!mode->LaunchSkillEffect(id, source, target, value) || source->m_effectList.size() == before)
            return nullptr;
        return source->m_effectList.back();
    }
    /// The effect a map's effect record launches beside the player, the record's four values
    /// handed on by the emitter (message 46). The record asks for no wait before its first launch.
    CVelEffect* LaunchFromMapRecord(int id, const std::array<float, 4>& values) {
        C3dWorldEffectInfo info;
        info.type = id;
        info.pos = PlayerPos();
        std::copy(values.begin(), values.end(), info.param);
        auto* maker = new CEffectMaker;
        world->m_objectList.push_back(maker);
        maker->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
        maker->OnProcess();
        return maker->m_effectList.empty() ? nullptr : maker->m_effectList.front();
    }
    /// `n` logic ticks; each is followed by `framesPerTick - 1` drawn frames without a due tick
    /// (4 per tick is 240 drawn frames a second).
    void Ticks(int n, int framesPerTick = 1) {
        for (int i = 0; i < n; ++i) {
            ++tick;
            plat::AdvanceTime(16);
            const uint32_t before = mode->m_view->m_shakeStart;
            Pass(1);
            if (mode->m_view->m_shakeStart != before)
                shakes.push_back(tick);
            for (int f = 1; f < framesPerTick; ++f)
                Pass(0);
        }
    }
    /// Ticks until the effect is gone (at most `limit`); the number run.
    int TicksUntilGone(CVelEffect* e, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (!InWorld(e))
                return i;
            Ticks(1);
        }
        return limit;
    }
    /// The quads the effect's STR layers hand the renderer when it is drawn alone.
    std::vector<const RPVertices*> DrawAlone(CVelEffect& e) {
        g_renderer->ResetLists();
        e.Render(mode->m_view->GetViewMatrix());
        std::vector<const RPVertices*> out;
        ForEachHeld(false, [&](const RPVertices* rp) { out.push_back(rp); });
        return out;
    }
    std::vector<std::string> WaveNames() const {
        std::vector<std::string> out;
        for (const Heard& h : waves)
            out.push_back(h.wave);
        return out;
    }
};

} // namespace effect_test
