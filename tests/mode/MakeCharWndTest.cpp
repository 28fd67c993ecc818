// The character creation window: the name rules, the race, hair and turn buttons, and what it
// hands the login mode.
#include "LoginFixture.h"
#include "MouseInput.h"
#include "WindowPicture.h"

#include "data/tables/WordFilter.h"
#include "platform/text/Codepage.h"
#include "state/GameStateLevels.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/select/UINewMakeCharWnd.h"

#include <fstream>

class MakeWnd : public LoginTest {
  protected:
    void SetUp() override {
        LoginTest::SetUp();
        // What the login mode starts with: base stats 5, hair colour 0, style 1.
        const int params[8] = {5, 5, 5, 5, 5, 5, 0, 1};
        M().SendMsg(CLoginMode::MSG_SET_MAKE_PARAM, reinterpret_cast<intptr_t>(params), 0, 0);
    }
    UINewMakeCharWnd* Make() {
        auto* w = dynamic_cast<UINewMakeCharWnd*>(g_windowMgr.MakeWindow(278));
        EXPECT_NE(w, nullptr);
        return w;
    }
    /// Types a name and presses the create button; the boxes it showed.
    std::vector<std::string> Create(UINewMakeCharWnd* w, const std::string& name) {
        boxes.clear();
        w->m_nameEdit->SetText(name.c_str());
        w->SendMsg(nullptr, 6, UINewMakeCharWnd::ID_CREATE, 0, 0, 0);
        return boxes;
    }
};

TEST_F(MakeWnd, NamesAreCheckedInTheirOrder) {
    {
        std::ofstream words("data/banned.txt");
        words << "ogre#\n";
    }
    ASSERT_TRUE(g_wordFilter.Load("banned.txt"));
    g_serviceType = 1;
    g_curCharInfo.Set(CHARACTER_INFO::CHARNUM, 4);
    struct Case {
        std::string name;
        std::vector<std::string> boxes;
        bool asked; // the mode was asked for the creation request
    };
    const std::string kKorean = plat::codepage::K("벨메");
    const std::vector<Case> cases = {
        {"Bob", {"m21"}, false},
        {kKorean, {"m190"}, false}, // four bytes, but not English
        {" ogre" + kKorean, {"m20", "m190", "m199"}, false},
        {"a[gmhero", {}, false},  // the maker's mark from byte 1: dropped silently
        {"abc[gmhero", {}, true}, // from byte 3 it is a name like any other
    };
    for (const Case& c : cases) {
        M().m_nextSubState = -1;
        UINewMakeCharWnd* w = Make();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Create(w, c.name), c.boxes) << c.name;
        EXPECT_EQ(M().m_nextSubState == 10, c.asked) << c.name;
        g_windowMgr.RemoveAllWindows();
    }
    EXPECT_EQ(g_curCharInfo.GetName(), "abc[gmhero");
    EXPECT_EQ(g_curCharInfo.GetSlot(), 4);
    EXPECT_STREQ(M().m_makeCharName, "abc[gmhero") << "every checked name is remembered";
}

TEST_F(MakeWnd, TwentyThreeBytesMakeANameAndEnterCreatesToo) {
    UINewMakeCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    w->m_nameEdit->SetText(std::string(23, 'q').c_str());
    w->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(M().m_nextSubState, 10);
    EXPECT_EQ(g_curCharInfo.GetName(), std::string(23, 'q'));
    EXPECT_EQ(g_curCharInfo.Get(CHARACTER_INFO::LEVEL), 1);
    EXPECT_EQ(g_curCharInfo.Get(CHARACTER_INFO::HEAD), 1) << "the remembered style comes back";
}

TEST_F(MakeWnd, DoramHasSixStylesAndTheTurnsWrap) {
    g_levelState.m_isDoramMakeable = true;
    UINewMakeCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    w->SendMsg(w->m_buttons[1], 6, UINewMakeCharWnd::ID_RACE, 0, 0, 0);
    EXPECT_EQ(w->m_race, 1);
    EXPECT_EQ(w->m_newChar.GetJob(), 4218);
    EXPECT_EQ(w->m_newChar.Get(CHARACTER_INFO::HEAD), 1);
    int shown = 0;
    for (int i = 0; i < UINewMakeCharWnd::kStyleButtons; ++i)
        shown += static_cast<UIHairStyleButton*>(w->m_buttons[static_cast<size_t>(2 + i)])->m_picture->m_show;
    EXPECT_EQ(shown, 6);
    w->SendMsg(w->m_buttons[2 + 6], 6, UINewMakeCharWnd::ID_STYLE, 0, 0, 0); // style 7
    EXPECT_EQ(w->m_newChar.Get(CHARACTER_INFO::HEAD), 1);
    w->SendMsg(w->m_buttons[2 + 5], 6, UINewMakeCharWnd::ID_STYLE, 0, 0, 0); // style 6
    EXPECT_EQ(w->m_newChar.Get(CHARACTER_INFO::HEAD), 6);
    w->SendMsg(w->m_buttons[26 + 3], 6, UINewMakeCharWnd::ID_COLOR, 472, 0, 0);
    EXPECT_EQ(w->m_newChar.Get(CHARACTER_INFO::HEADPALETTE), 3);

    w->m_preview.action = 7;
    w->SendMsg(nullptr, 6, UINewMakeCharWnd::ID_TURN_LEFT, 0, 0, 0);
    EXPECT_EQ(w->m_preview.action, 0);
    w->SendMsg(nullptr, 6, UINewMakeCharWnd::ID_TURN_RIGHT, 0, 0, 0);
    EXPECT_EQ(w->m_preview.action, 7);
}

TEST_F(MakeWnd, TheBackButtonReturnsToTheSelection) {
    UINewMakeCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, UINewMakeCharWnd::ID_CLOSE, 0, 0, 0);
    EXPECT_EQ(M().m_nextSubState, 7);
}

TEST_F(MakeWnd, AClickOnAHairPictureChoosesItsStyleAndTheSexButtonsRedrawThePictures) {
    UINewMakeCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    auto* style = static_cast<UIHairStyleButton*>(w->m_buttons[2 + 4]);
    ASSERT_NE(style->m_picture, nullptr);
    // The picture covers its button: the click lands on the picture, which passes it on.
    vel::test::ClickAt(style->m_picture, 18, 18);
    EXPECT_EQ(w->m_newChar.Get(CHARACTER_INFO::HEAD), 5);
    for (int k = 0; k < UINewMakeCharWnd::kStyleButtons; ++k)
        EXPECT_EQ(static_cast<UIHairStyleButton*>(w->m_buttons[static_cast<size_t>(2 + k)])->m_selected,
                  k == 4 ? 1 : 0)
            << k;

    const int sex = w->m_newChar.GetSex();
    UIWindow* other = w->m_buttons[sex == 1 ? 35 : 36];
    vel::test::ClickAt(other, other->m_w / 2, other->m_h / 2);
    EXPECT_EQ(w->m_newChar.GetSex(), 1 - sex);
    EXPECT_EQ(style->m_male, 1 - sex);
    const std::string picture = style->m_picture->m_bitmapNames[0];
    EXPECT_EQ(picture.find("girl") != std::string::npos, sex == 1) << picture;
}

TEST_F(MakeWnd, TheTitleIsDrawnInItsGrey) {
    UINewMakeCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    // Message 3355 at (44, 17), font height 12, in 0x5F5F5F.
    const vel::test::golden::Image picture = vel::test::golden::ComposedPicture(*w);
    int grey = 0;
    for (int y = 17; y < 17 + 14; ++y)
        for (int x = 44; x < 44 + 60; ++x)
            grey += (picture.pixels[static_cast<size_t>(y * picture.width + x)] & 0xFFFFFF) == 0x5F5F5F ? 1 : 0;
    EXPECT_GT(grey, 10);
    EXPECT_EQ(picture.pixels[static_cast<size_t>(5 * picture.width + 5)] & 0xFFFFFF, 0xFF00FFu)
        << "the colour key where the background picture is missing";
}
