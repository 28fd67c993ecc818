// The race buttons: selecting the human button swaps its picture, the doram button keeps what
// its window gave it and draws nothing more, and both report a press to the creation window.
#include "ui/controls/UIDescriptRace.h"

#include "ControlsFixture.h"
#include "Sprites.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSprites.h"
#include "ui/controls/SkinMgr.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using RaceButtons = ControlsTest;

// Argument 0 makes the human button, which starts selected, and 1 the doram button, which does
// not. Message 13 carries the new selection in its first number: 0 turns the human button from
// img_human_on.bmp to img_human_off.bmp, while the doram button ignores even a 1.
TEST_F(RaceButtons, OnlyTheHumanButtonFollowsSelection) {
    UiBitmap("make_character_ver2/img_human_on.bmp", 300, 200, 0x2040A0);
    UiBitmap("make_character_ver2/img_human_off.bmp", 300, 200, 0x404040);
    UiBitmap("make_character_ver2/img_doram.bmp", 300, 200, 0x30A030);
    UIDescriptRace human(0), doram(1);
    EXPECT_EQ(human.m_bSelected, 1);
    EXPECT_EQ(doram.m_bSelected, 0);
    human.Create(300, 200);
    EXPECT_NE(human.m_bitmapNames[0].find("img_human_on.bmp"), std::string::npos);
    human.SendMsg(nullptr, 13, 0, 0, 0, 0);
    EXPECT_EQ(human.m_bSelected, 0);
    EXPECT_NE(human.m_bitmapNames[0].find("img_human_off.bmp"), std::string::npos);
    EXPECT_EQ(human.SendMsg(nullptr, 6, 1, 0, 0, 0), 0) << "other messages do nothing";

    const std::string doramPicture = UiFolderPrefix() + "make_character_ver2\\img_doram.bmp";
    // The human button finds its own picture names; this one has to be given its picture, and the
    // full name is kept to compare against after message 13.
    doram.SetBitmapName(doramPicture.c_str(), 0);
    doram.Create(300, 200);
    doram.SendMsg(nullptr, 13, 1, 0, 0, 0);
    EXPECT_EQ(doram.m_bSelected, 0);
    EXPECT_EQ(doram.m_bitmapNames[0], doramPicture);
    doram.OnDraw();
    // Every seventh column and fifth row is sampled, 43 × 40 = 1720 points, close enough together
    // for a line of text or a preview figure to be hit.
    for (int x = 0; x < 300; x += 7)
        for (int y = 0; y < 200; y += 5)
            ASSERT_EQ(Rgb(doram, x, y), 0x30A030u) << "no texts, no preview at " << x << "," << y;
}

TEST_F(RaceButtons, APressTellsTheCreationWindow) {
    for (int race : {0, 1}) {
        UIDescriptRace button(race);
        button.Create(100, 100);
        button.OnLBtnDown(5, 5); // no creation window: nothing
        SpyWindow* creation = Open(278);
        ASSERT_NE(creation, nullptr);
        button.OnLBtnDown(5, 5);
        // A size of 1 also shows that the press made before the window existed was dropped, not
        // kept and delivered later. The message is the same for both races, so it does not tell
        // which button was pressed.
        ASSERT_EQ(creation->m_msgs.size(), 1u) << race;
        EXPECT_EQ(creation->m_msgs[0].msg, 6);
        EXPECT_EQ(creation->m_msgs[0].a, 181);
        // This takes away the fixture's parent along with the creation window, so m_parent must
        // not be used afterwards. The second race then starts without a creation window again.
        g_windowMgr.RemoveAllWindows();
        m_parent = nullptr;
    }
}

} // namespace

namespace {

/// A resource name of the code page as a path of the client folder.
std::string DiskPath(const std::string& name) {
    // The conversion comes first because in UTF-8 a backslash byte is always a character of its
    // own, so the replacement cannot damage a Korean name.
    std::string path = plat::codepage::ToUtf8(name, 949);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

TEST_F(RaceButtons, TheSelectedHumanStepsItsMotionsEverySixtyMilliseconds) {
    g_playerState.m_sex = 0;
    const std::string act = g_spriteState.GetBodyActName(0, 0, 0), spr = g_spriteState.GetBodySprName(0, 0, 0);
    ASSERT_FALSE(act.empty());
    vel::test::ActFile file;
    // Ten actions make index 9 exist. The others keep a single motion, so a button that played one
    // of them would never leave frame 0 and the steps below would fail.
    file.actions.assign(10, std::vector<vel::test::ActMotionDef>(1));
    file.actions[9].assign(3, vel::test::ActMotionDef{}); // three motions in action 9
    for (auto& action : file.actions)
        for (auto& motion : action)
            motion.clips.push_back(vel::test::ActClip{});
    vel::test::SprFile sprite;
    sprite.indexed.push_back(vel::test::PatternImage(8, 8));
    m_folder.Write("data/sprite/" + DiskPath(act), file.Bytes());
    m_folder.Write("data/sprite/" + DiskPath(spr), sprite.Bytes());
    UIDescriptRace human(0);
    human.Create(300, 200);
    // The advances add up between rows: 0 + 59 ms is still frame 0, 1 ms more makes 60 and frame
    // 1, and after frame 2 the three motions start over. Deselected, the frame stands still. On
    // reselection 150 ms have passed since the last change, yet the frame moves by one and not by
    // two.
    struct Step {
        int advance;
        bool selected;
        int frame;
    } steps[] = {{0, true, 0},  {59, true, 0},  {1, true, 1},  {60, true, 2},
                 {60, true, 0}, {90, false, 0}, {60, true, 1}, {200, false, 1}};
    for (const Step& s : steps) {
        plat::AdvanceTime(s.advance);
        // Message 13 is sent only when the state changes; the first row sends nothing because the
        // human button is already selected when built.
        if ((human.m_bSelected != 0) != s.selected)
            human.SendMsg(nullptr, 13, s.selected, 0, 0, 0);
        human.OnDraw();
        EXPECT_EQ(human.m_frame, s.frame) << "after " << s.advance << " ms";
    }
}

} // namespace
