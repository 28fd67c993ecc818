/*
 * Pins the exact resource paths that CUIResourceMgr builds for bodies, heads, palettes, headgear,
 * robes, shields and weapons. The fixture fills the shared Names() table with small stub callbacks
 * whose answers are easy to recognise in a path, then creates the single instance that the tests
 * query through m(). Two fixture members steer and observe the lookups: existing decides which
 * files isExist reports, and robeCalls records the ids passed to robeSprName. The table and the
 * instance are both global, so teardown clears them before the next test.
 */
#include "res/UIResourceMgr.h"
#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

#include <set>

using plat::codepage::K;

namespace {

class UIResourceTest : public ::testing::Test {
  protected:
    std::vector<int> robeCalls;
    // Starts empty, so a test must insert a path before a lookup that depends on the file's
    // presence can return it.
    std::set<std::string> existing;
    void SetUp() override {
        CUIResourceNames& n = CUIResourceMgr::Names();
        // Drops callbacks left by an earlier test. Two of those set below capture this, so the
        // table must not be used after the fixture is gone.
        n = {};
        n.sexName = [](int sex) { return K(sex == 0 ? "여" : "남"); };
        n.isDoramJob = [](int job) { return job >= 4217 && job <= 4221; };
        n.jobSprName = [](int j) { return "body" + std::to_string(j); };
        n.paletteJob = [](int job) { return job == 4100 ? 4003 : job; };
        n.paletteJobName = [](int j) { return "pal" + std::to_string(j); };
        n.imfJobName = [](int j) { return "imf" + std::to_string(j); };
        n.weaponJobName = [](int j) { return "wj" + std::to_string(j); };
        n.hairName = [](int style, int sex) { return "h" + std::to_string(style) + (sex ? "m" : "f"); };
        n.doramHairName = [](int style, int sex) { return "d" + std::to_string(style) + (sex ? "m" : "f"); };
        n.accessoryName = [](int view) { return view == 7 ? std::string("_hat") : std::string(); };
        n.shieldName = [](int c) { return "_s" + std::to_string(c); };
        n.weaponTypeName = [](int t) { return "_t" + std::to_string(t); };
        n.weaponName = [](int item) { return "_i" + std::to_string(item); };
        n.itemClass = [](int item) { return item % 10; };
        n.canShowShield = [](int, int v) { return v != 3; };
        n.ridingJob = [](int job) { return job + 1000; };
        n.robeSprName = [this](int id, std::string& out) {
            robeCalls.push_back(id);
            out = id == 2 ? "wings" : "";
            return id != 9;
        };
        n.isExist = [this](const std::string& name) { return existing.count(name) > 0; };
        ASSERT_TRUE(CUIResourceMgr::CreateInstance());
        EXPECT_FALSE(CUIResourceMgr::CreateInstance());
    }
    void TearDown() override {
        CUIResourceMgr::DestroyInstance();
        EXPECT_EQ(CUIResourceMgr::GetInstance(), nullptr);
        CUIResourceMgr::Names() = {};
    }
    const CUIResourceMgr& m() { return *CUIResourceMgr::GetInstance(); }
};

// The first argument selects the extension, 1 for .spr and 0 for .act. High job numbers are
// lowered by 3950 in the name, so 4218 gives body268 and 4001 gives pal51, while job 7 stays 7.
TEST_F(UIResourceTest, BodyAndPalettes) {
    EXPECT_EQ(m().GetBodyName(1, 4218, 1, 0), K("도람족\\몸통\\남\\body268_남.spr"));
    EXPECT_EQ(m().GetBodyName(0, 7, 0, 3), K("인간족\\몸통\\여\\costume_3\\body7_여_3.act"));
    EXPECT_EQ(m().GetBodyNameForJobs(1, 4217, 4100, 0, 0), K("도람족\\몸통\\여\\body4100_여.spr"));
    // Without a costume, palette 0 is written as 1 here and 1 as 0 for job 4010 below, while 3
    // stays 3. With costume 2 the 0 stays 0 and the costume number follows it.
    EXPECT_EQ(m().GetBodyPaletteName(4001, 0, 0, 0), K("몸\\pal51_여_1.pal"));
    EXPECT_EQ(m().GetBodyPaletteName(4001, 0, 3, 0), K("몸\\pal51_여_3.pal"));
    EXPECT_EQ(m().GetBodyPaletteName(4001, 0, 0, 2), K("몸\\costume_2\\pal51_여_0_2.pal"));
    EXPECT_EQ(m().GetBodyPaletteName(4010, 1, 1, 0), K("몸\\pal60_남_0.pal"));
    EXPECT_EQ(m().GetBodyPaletteName(4100, 1, 0, 0), K("몸\\pal53_남_1.pal")); // palette job 4003
    EXPECT_EQ(m().GetImfName(4218, 1), K("imf268_남.imf"));
}

TEST_F(UIResourceTest, HeadsAndHair) {
    // The style goes in by reference and the value really used is written back: 40 becomes 13, and
    // 9 becomes 6 for a job that isDoramJob accepts.
    int style = 40;
    EXPECT_EQ(m().GetHeadName(1, 500, 1, style), K("인간족\\머리통\\남\\h13m_남.spr"));
    EXPECT_EQ(style, 13);
    style = 9;
    EXPECT_EQ(m().GetHeadName(0, 4218, 0, style), K("도람족\\머리통\\여\\d6f_여.act"));
    EXPECT_EQ(style, 6);
    EXPECT_EQ(m().GetHeadPaletteName(0, 3, 1, 2), K("머리\\머리h4m_남_2.pal"));
    EXPECT_EQ(m().GetHeadPaletteName(0, 9, 0, 2), K("머리\\머리h1f_여_2.pal"));
    EXPECT_EQ(m().GetHeadPaletteName(8, 4219, 1, 0), K("도람족\\머리\\머리d6m_남_0.pal"));
    EXPECT_EQ(m().GetHeadPaletteName(2, 1, 5, 0), K("머리\\머리_남_0.pal")); // unknown sex: no hair text
}

TEST_F(UIResourceTest, AccessoriesRobesShieldsWeapons) {
    EXPECT_EQ(m().GetAccessoryName(1, 1, 0, 3, 0), "");
    EXPECT_EQ(m().GetAccessoryName(1, 1, 0, 3, 8), "");
    EXPECT_EQ(m().GetAccessoryName(1, 1, 0, 3, 7), K("악세사리\\여\\여_hat.spr"));
    existing.insert(K("악세사리\\남_doram\\남_hat.act"));
    EXPECT_EQ(m().GetAccessoryName(0, 4218, 1, 3, 7), K("악세사리\\남_doram\\남_hat.act"));
    CUIResourceMgr::Names().accessoryName = [](int) { return std::string("x"); };
    // View 185 takes its text from the hair name, here h4m for style 4 and sex 1; the "x" answered
    // by accessoryName does not appear in the path.
    EXPECT_EQ(m().GetAccessoryName(1, 1, 1, 4, 185), K("악세사리\\남\\남_노을빛마루h4m.spr"));
    EXPECT_EQ(m().GetAccessoryNameFromText(1, 0, "_cap"), K("sprite\\악세사리\\여\\여_cap.spr"));

    // Robe 0 returns before robeSprName is asked. Otherwise the name is empty when the callback
    // returns false (9) or leaves its text empty (4). The last argument switches the job through
    // ridingJob, so 7 becomes 1007.
    EXPECT_EQ(m().GetRobeName(1, 7, 0, 0, false), "");
    EXPECT_TRUE(robeCalls.empty());
    EXPECT_EQ(m().GetRobeName(1, 7, 0, 2, true), K("sprite\\로브\\wings\\여\\body1007_여.spr"));
    EXPECT_EQ(m().GetRobeName(1, 7, 0, 9, false), "");
    EXPECT_EQ(m().GetRobeName(1, 7, 0, 4, false), "");

    // The path with the item's own number wins if that file exists. Item 21 has no such file, so
    // it falls back to its class, 21 % 10 = 1, and gives _s1.
    existing.insert(K("방패\\wj7_남_12_방패.spr"));
    EXPECT_EQ(m().GetShieldName(1, 7, 1, 12), K("방패\\wj7_남_12_방패.spr"));
    existing.insert(K("방패\\wj7_남_s1.spr"));
    EXPECT_EQ(m().GetShieldName(1, 7, 1, 21), K("방패\\wj7_남_s1.spr"));
    EXPECT_EQ(m().GetShieldName(1, 7, 1, 13), ""); // class 3 is not shown

    EXPECT_EQ(m().GetWeaponName(1, 7, 1, 2, -1), K("인간족\\wj7_남_t2.spr"));
    EXPECT_EQ(m().GetWeaponName(1, 7, 1, 2, 1201), K("인간족\\wj7_남_i1201.spr"));
    EXPECT_EQ(m().GetWeaponGlowName(1, 7, 0, 2, -1, 1), K("인간족\\wj7_여_t2_발광.spr"));
    EXPECT_EQ(m().GetWeaponGlowName(0, 7, 0, 2, -1, 0), K("인간족\\wj7_여_t2_검광.act"));
}

} // namespace
