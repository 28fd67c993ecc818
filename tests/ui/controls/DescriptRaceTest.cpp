// The race buttons: selecting the human button swaps its picture, the doram button keeps what
// its window gave it and draws nothing more, and both report a press to the creation window.
#include "ui/controls/UIDescriptRace.h"

#include "ControlsFixture.h"
#include "ui/controls/SkinMgr.h"

#include <gtest/gtest.h>

namespace {

using RaceButtons = ControlsTest;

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
    doram.SetBitmapName(doramPicture.c_str(), 0);
    doram.Create(300, 200);
    doram.SendMsg(nullptr, 13, 1, 0, 0, 0);
    EXPECT_EQ(doram.m_bSelected, 0);
    EXPECT_EQ(doram.m_bitmapNames[0], doramPicture);
    doram.OnDraw();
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
        ASSERT_EQ(creation->m_msgs.size(), 1u) << race;
        EXPECT_EQ(creation->m_msgs[0].msg, 6);
        EXPECT_EQ(creation->m_msgs[0].a, 181);
        g_windowMgr.RemoveAllWindows();
        m_parent = nullptr;
    }
}

} // namespace
