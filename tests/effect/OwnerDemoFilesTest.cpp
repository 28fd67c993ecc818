// The demo client folder holds every picture, sprite and sound the skill effects acting on their
// owner ask for: one missing would draw nothing or stay silent in the demo without a word.
#include "DemoFilesFixture.h"

#include "mkclient/EffectData.h"
#include "mkclient/OwnerEffectData.h"
#include "mkclient/PrimSpriteData.h"

#include "effect/OwnerEffects.h"
#include "platform/text/Codepage.h"
#include "res/ResMgr.h"

#include <set>
#include <string>
#include <vector>

using namespace effect_test;

namespace {

class OwnerDemoFilesTest : public DemoFilesTest {
  protected:
    void SetUp() override {
        DemoFilesTest::SetUp();
        WriteDemoFiles({mkclient::EffectFiles, mkclient::EffectClassFiles, mkclient::PrimSpriteFiles,
                        mkclient::EffectClassIIFiles, mkclient::OwnerEffectFiles});
    }
    static bool Exists(const std::string& name) { return InstanceCResMgr().IsExist(name.c_str()); }
    static bool IsPicture(const std::string& name) {
        const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
        return ext == ".bmp" || ext == ".tga";
    }
};

/// The rows the owner effects add to the table, each with its id.
std::vector<std::pair<int, EffectRow>> OwnerRows() {
    std::vector<EffectRow> rows(static_cast<size_t>(effect_ids::kCount));
    AddOwnerEffectRows(rows);
    std::vector<std::pair<int, EffectRow>> out;
    for (int id = 0; id < effect_ids::kCount; ++id)
        if (rows[static_cast<size_t>(id)].assigned > 0)
            out.emplace_back(id, rows[static_cast<size_t>(id)]);
    return out;
}

/// The ids whose rows call one of the owner effects' handlers.
std::vector<int> HandlerIds() {
    std::set<std::string> names;
    for (const EffectHandlerEntry& h : OwnerEffectHandlers())
        names.insert(h.name);
    std::vector<int> ids;
    for (int id = 0; id < effect_ids::kCount; ++id)
        for (const EffectCall& c : EffectRowOf(id).calls)
            if (names.count(c.name)) {
                ids.push_back(id);
                break;
            }
    return ids;
}

} // namespace

TEST_F(OwnerDemoFilesTest, EveryWaveAndPictureTheOwnerRowsNameIsInTheDemo) {
    const auto rows = OwnerRows();
    ASSERT_GT(rows.size(), 300u);
    for (const auto& [id, row] : rows) {
        for (const EffectWave& w : row.waves)
            EXPECT_TRUE(Exists(w.wave)) << id << ": " << plat::codepage::ToUtf8(w.wave, 949);
        for (const EffectCall& c : row.calls)
            for (const std::string& text : c.texts)
                if (IsPicture(text)) {
                    EXPECT_TRUE(Exists(text))
                        << id << " " << c.name << ": " << plat::codepage::ToUtf8(text, 949);
                }
    }
}

TEST_F(OwnerDemoFilesTest, TheOwnerHandlersFindEverySpriteTextureAndWaveTheyLoad) {
    const std::vector<int> ids = HandlerIds();
    // The sprays, status images, spikes, rings, copies and the aura.
    ASSERT_GT(ids.size(), 30u);
    for (int id : ids)
        ASSERT_NE(LaunchOn(OwnerKind::Player, id), nullptr) << id;
    // Every handler loads and sounds within its first 60 frames; the ice spikes sound one of three
    // arrows at random, so a few more seeds hear each.
    Ticks(60);
    for (uint32_t seed = 2; seed <= 6; ++seed) {
        plat::SeedRandom(seed);
        LaunchOn(OwnerKind::Player, 619);
        Ticks(1);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first " << missing.front();
    std::set<std::string> heard;
    for (const Heard& h : waves)
        heard.insert(h.wave);
    EXPECT_GT(heard.size(), 10u);
    for (const std::string& w : heard)
        EXPECT_TRUE(Exists(w)) << plat::codepage::ToUtf8(w, 949);
}
