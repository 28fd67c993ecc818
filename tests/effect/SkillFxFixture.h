#pragma once
// The skill-effect families on the fixture map: an effect's frames run one at a time by the
// effect's own step (no world pass, so what a frame launched has not stepped yet and shows the
// values it was given), the seeded random source, and names of what was launched.
#include "GameStateFixture.h"
#include "Golden.h"
#include "SkillEffectFixture.h"

#include "3dlib/Texture.h"
#include "mode/game/GameMode.h"
#include "platform/time/Random.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace effect_test {

/// A point as text, for comparing points exactly with a readable failure.
inline std::string PointText(const vector3d& v) {
    return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
}

class SkillFxTest : public SkillEffectTest {
  protected:
    /// The last frame's result: false when the effect asked to end.
    bool alive = true;

    void SetUp() override {
        SkillEffectTest::SetUp();
        plat::SeedRandom(1);
    }
    void TearDown() override {
        vel::test::SetMinEffects(false);
        CGameMode::s_statusRecords.clear();
        SkillEffectTest::TearDown();
    }
    /// The effect the player's skill launches on a monster standing at `at` (its point, and the
    /// skill's value unless -1, handed on by the game mode's launch), the random source seeded
    /// just before its first frame.
    CVelEffect* StartSkillAt(int id, const vector3d& at, int value = -1) {
        CVelEffect* e = LaunchSkillAt(id, at, value);
        plat::SeedRandom(1);
        return e;
    }
    /// One processed frame of the effect alone: the primitives it launched, in launch order.
    std::vector<CEffectPrim*> Frame(CVelEffect* e) {
        const std::set<CEffectPrim*> before(e->m_primList.begin(), e->m_primList.end());
        g_frameTicks = 1;
        alive = e->OnProcess();
        std::vector<CEffectPrim*> out;
        for (CEffectPrim* p : e->m_primList)
            if (!before.count(p))
                out.push_back(p);
        return out;
    }
    /// Frames 0 to n - 1 alone (fewer when the effect asks to end): what each launched.
    std::map<int, std::vector<CEffectPrim*>> Frames(CVelEffect* e, int n) {
        std::map<int, std::vector<CEffectPrim*>> out;
        alive = true;
        for (int i = 0; i < n && alive; ++i) {
            const int f = e->m_frame;
            auto launched = Frame(e);
            if (!launched.empty())
                out[f] = launched;
        }
        return out;
    }
    /// The effect launched on the player and run `ticks` ticks from the seeded source, its frame
    /// compared with the committed picture.
    void Shoot(int id, int ticks, const std::string& picture) {
        ASSERT_NE(LaunchOn(OwnerKind::Player, id), nullptr);
        plat::SeedRandom(1);
        Run(ticks);
        EXPECT_TRUE(
            vel::test::golden::MatchesGolden("effect/golden/" + picture, vel::test::golden::FrameOf(output)));
    }
    /// Every primitive launched over the frames, in launch order.
    static std::vector<CEffectPrim*> All(const std::map<int, std::vector<CEffectPrim*>>& by) {
        std::vector<CEffectPrim*> out;
        for (const auto& [f, prims] : by)
            out.insert(out.end(), prims.begin(), prims.end());
        return out;
    }
    static std::vector<int> FramesOf(const std::map<int, std::vector<CEffectPrim*>>& by) {
        std::vector<int> out;
        for (const auto& [f, prims] : by)
            out.push_back(f);
        return out;
    }
    /// The name of a primitive's texture (empty when it has none there).
    static std::string TextureOf(const CEffectPrim& p, size_t i = 0) {
        return i < p.m_textures.size() && p.m_textures[i] ? p.m_textures[i]->m_texName : std::string();
    }
    static std::vector<int> KindsOf(const std::vector<CEffectPrim*>& prims) {
        std::vector<int> out;
        for (const CEffectPrim* p : prims)
            out.push_back(p->m_kind);
        return out;
    }
};

} // namespace effect_test
