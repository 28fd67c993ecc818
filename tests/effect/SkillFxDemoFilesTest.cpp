// The demo client folder holds every picture, sprite and sound the skill-effect families load:
// one missing would draw nothing or stay silent in the demo without a word.
#include "DemoFilesFixture.h"

#include "mkclient/EffectData.h"
#include "mkclient/OwnerEffectData.h"
#include "mkclient/LayeredFxData.h"
#include "mkclient/PrimSpriteData.h"
#include "mkclient/SkillFxIData.h"
#include "mkclient/GlyphWallData.h"

#include "effect/skill/SkillFx.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "res/ResMgr.h"

#include <set>
#include <string>
#include <vector>

using namespace effect_test;

namespace {

class SkillFxDemoFilesTest : public DemoFilesTest {
  protected:
    void SetUp() override {
        DemoFilesTest::SetUp();
        WriteDemoFiles({mkclient::EffectFiles, mkclient::EffectClassFiles, mkclient::PrimSpriteFiles,
                        mkclient::EffectClassIIFiles, mkclient::OwnerEffectFiles, mkclient::SkillFxIFiles,
                        mkclient::GlyphWallFiles, mkclient::SceneSprites, mkclient::LayeredFxFiles});
    }
};

} // namespace

TEST_F(SkillFxDemoFilesTest, TheFamiliesFindEverySpriteTextureAndWaveTheyLoad) {
    std::set<std::string> names;
    for (const EffectHandlerEntry& h : SkillFxHandlers())
        names.insert(h.name);
    std::vector<int> ids;
    // The chat-line requests load no file of their own (the game mode's lines are another matter).
    for (int id = 0; id < effect_ids::kCount; ++id)
        for (const EffectCall& c : EffectRowOf(id).calls)
            if (id != 295 && id != 296)
                if (names.count(c.name)) {
                    ids.push_back(id);
                    break;
                }
    ASSERT_GT(ids.size(), 100u);
    // The bolts and balls need a level and a point away from the player: the skill launch gives
    // both. Without the effect manager it takes the older engine's rows even where a newer class
    // exists.
    CEffectMgr::DestroyInstance();
    const vector3d away = PlayerPos() + vector3d{20, 0, 20};
    for (int seed = 1; seed <= 3; ++seed) {
        plat::SeedRandom(static_cast<uint32_t>(seed));
        for (int id : ids) {
            ASSERT_NE(LaunchSkillAt(id, away, 3), nullptr) << id;
        }
        Ticks(160);
    }
    std::string list;
    for (const std::string& m : std::set<std::string>(missing.begin(), missing.end()))
        list += plat::codepage::ToUtf8(m, 949) + "\n";
    EXPECT_TRUE(missing.empty()) << list;
    std::set<std::string> heard;
    for (const Heard& h : waves)
        heard.insert(h.wave);
    EXPECT_GT(heard.size(), 40u);
    for (const std::string& w : heard)
        EXPECT_TRUE(InstanceCResMgr().IsExist(w.c_str())) << plat::codepage::ToUtf8(w, 949);
}
