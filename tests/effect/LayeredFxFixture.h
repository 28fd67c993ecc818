#pragma once
// The sprite, marker, sky, wall, symbol, arc and cloud families on the fixture map: effects
// launched with the random source seeded just before their first frame, the waves they play with
// their place relative to the player, and names in the client's code page.
#include "SkillFxFixture.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"

#include <cstring>
#include <string>
#include <vector>

namespace effect_test {

class LayeredFxTest : public SkillFxTest {
  protected:
    struct Sound {
        std::string wave;
        float x, y, z;
    };
    std::vector<Sound> sounds;

    void SetUp() override {
        SkillFxTest::SetUp();
        CVelEffect::WaveHook() = [this](const CVelEffect&, const char* w, float x, float y, float z) {
            sounds.push_back({w, x, y, z});
            waves.push_back({tick, w, y});
        };
    }
    void TearDown() override {
        mode->m_view->m_curLongitude = 0;
        std::memset(mode->m_mapName, 0, sizeof(mode->m_mapName));
        SkillFxTest::TearDown();
    }
    /// The effect launched on an owner of the kind, the random source seeded just before its
    /// first frame.
    CVelEffect* Start(int id, OwnerKind owner = OwnerKind::Player) {
        CVelEffect* e = LaunchOn(owner, id);
        plat::SeedRandom(1);
        return e;
    }
    /// The same after message 14 gave it the point (the launch values of a packet).
    CVelEffect* StartAt(int id, const vector3d& point, OwnerKind owner = OwnerKind::Player) {
        CVelEffect* e = LaunchOn(owner, id);
        vector3d v = point;
        e->HandleMsg(nullptr, 14, reinterpret_cast<intptr_t>(&v), 0);
        plat::SeedRandom(1);
        return e;
    }
    /// The same after message 46 gave it its first value (a size).
    CVelEffect* StartWith(int id, int32_t x, OwnerKind owner = OwnerKind::Player) {
        CVelEffect* e = LaunchOn(owner, id);
        int32_t values[4] = {x, 0, 0, 0};
        e->HandleMsg(nullptr, 46, reinterpret_cast<intptr_t>(values), 0);
        plat::SeedRandom(1);
        return e;
    }
    /// The next number of the seeded source, as the effect drew it.
    static int R() { return plat::Random(); }
    static std::string Cp(const char* utf8) { return plat::codepage::K(utf8); }
    std::vector<std::string> SoundNames() const {
        std::vector<std::string> out;
        for (const Sound& s : sounds)
            out.push_back(plat::codepage::ToUtf8(s.wave, 949));
        return out;
    }
    static std::vector<int> ActiveLayers(const CEffectPrim& p) {
        std::vector<int> out;
        for (int k = 0; k < 4; ++k)
            if (p.m_ring[k].active == 1)
                out.push_back(k);
        return out;
    }
};

} // namespace effect_test
