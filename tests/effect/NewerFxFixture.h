#pragma once
// The newer skill-effect families on the fixture map: an effect launched on the player with the
// random source seeded just before its frames, the source drawn again in the order an effect
// draws, and the layer words by their meaning.
#include "SkillFxFixture.h"

#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "platform/time/Random.h"

#include <set>
#include <utility>

namespace effect_test {

class NewerFxTest : public SkillFxTest {
  protected:
    /// The effect on the player, the random source seeded just before its first frame.
    CVelEffect* Start(int id) {
        CVelEffect* e = LaunchOn(OwnerKind::Player, id);
        plat::SeedRandom(1);
        return e;
    }
    /// The next number of the seeded source, as the effects draw it.
    static int R() { return plat::Random(); }
    static float F(int v) { return static_cast<float>(v); }
    /// The layer position (x, y, z) and the sprite position of the sprite kinds.
    static vector3d LayerPos(const RingSlot& s) { return {s.extra[0], s.extra[1], s.extra[2]}; }
    static vector3d SpritePos(const RingSlot& s) { return {s.extra[6], s.extra[7], s.extra[8]}; }
    /// Which layers are on, as a word of four 0/1 digits (layer 0 first).
    static std::string LayersOn(const CEffectPrim& p) {
        std::string out;
        for (const RingSlot& s : p.m_ring)
            out += s.active == 1 ? '1' : '0';
        return out;
    }
    static std::vector<std::string> TexturesOf(const CEffectPrim& p) {
        std::vector<std::string> out;
        for (size_t i = 0; i < p.m_textures.size(); ++i)
            out.push_back(TextureOf(p, i));
        return out;
    }
    /// What `build` (a builder called straight on the effect) launched, in launch order.
    template <class Build> static std::vector<const CEffectPrim*> LaunchedBy(CVelEffect& e, Build build) {
        const std::set<const CEffectPrim*> before(e.m_primList.begin(), e.m_primList.end());
        build();
        std::vector<const CEffectPrim*> out;
        for (const CEffectPrim* p : e.m_primList)
            if (!before.count(p))
                out.push_back(p);
        return out;
    }
    /// Each row (id, call name) makes the call once or more, and a built handler answers it.
    static void ExpectRowsCallBuilt(const std::vector<std::pair<int, std::string>>& rows) {
        for (const auto& [id, name] : rows) {
            int found = 0;
            for (const EffectCall& c : EffectRowOf(id).calls)
                if (c.name == name) {
                    ++found;
                    EXPECT_NE(c.handler, nullptr) << id << " " << name;
                    EXPECT_FALSE(c.pending) << id << " " << name;
                }
            EXPECT_GE(found, 1) << id << " " << name;
        }
    }
    /// The waves heard over frames 0 to n - 1 of the effect alone (fewer when it asks to end), each
    /// with the frame that played it.
    std::vector<std::pair<int, Heard>> HeardOverFrames(CVelEffect* e, int n) {
        waves.clear();
        alive = true;
        std::vector<std::pair<int, Heard>> out;
        for (int f = 0; f < n && alive; ++f) {
            const size_t before = waves.size();
            Frame(e);
            for (size_t i = before; i < waves.size(); ++i)
                out.emplace_back(f, waves[i]);
        }
        return out;
    }
};

} // namespace effect_test
