// The character creation window: the name rules, the race, hair and turn buttons, and what it
// hands the login mode.
#include "LoginFixture.h"
#include "MouseInput.h"
#include "SoftwareScreen.h"
#include "WindowPicture.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "ImageFiles.h"
#include "Sprites.h"
#include "data/tables/WordFilter.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"
#include "res/UIResourceMgr.h"
#include "state/GameStateLevels.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSprites.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIDescriptRace.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/select/UINewMakeCharWnd.h"

#include <algorithm>
#include <filesystem>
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
            grey +=
                (picture.pixels[static_cast<size_t>(y * picture.width + x)] & 0xFFFFFF) == 0x5F5F5F ? 1 : 0;
    EXPECT_GT(grey, 10);
    EXPECT_EQ(picture.pixels[static_cast<size_t>(5 * picture.width + 5)] & 0xFFFFFF, 0xFF00FFu)
        << "the colour key where the background picture is missing";
}

namespace {

void WriteFile(const std::string& rel, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(rel).parent_path());
    std::ofstream(rel, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

// The back button wears the create button's pictures under its own caption: the close button's
// cross is the window's corner button alone.
TEST_F(MakeWnd, TheBackButtonShowsTheCreateButtonsPicture) {
    const std::string folder = "data/texture/유저인터페이스/make_character_ver2/";
    for (const char* state : {"normal", "over", "press"}) {
        WriteFile(folder + "bt_make_" + state + ".bmp",
                  imagefiles::Bmp24(60, 24, std::vector<uint32_t>(60 * 24, 0x3060C0)));
        WriteFile(folder + "bt_close_" + state + ".bmp",
                  imagefiles::Bmp24(16, 16, std::vector<uint32_t>(16 * 16, 0xC03030)));
    }
    // Written past the file layer: the resources learn of them as of another program's files.
    plat::fs::NoteFolderChange();
    UINewMakeCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    w->InvalidateAll();
    w->DrawTree(false);
    auto at = [&](int x, int y) { return w->m_dc->GetPixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(616 + 1, 379 + 1), 0x3060C0u) << "the create button";
    EXPECT_EQ(at(25 + 1, 379 + 1), 0x3060C0u) << "the back button";
    EXPECT_EQ(at(25 + 58, 379 + 22), 0x3060C0u) << "the back button is as large as its picture";
    EXPECT_EQ(at(768 + 1, 9 + 1), 0xC03030u) << "the close button";
}

// The preview stands body and head where the character's layer file puts them for the facing
// shown, as the compact creation dialog does.
TEST_F(MakeWnd, ThePreviewTakesTheLayerFilesOffsets) {
    vel::test::SoftwareScreen screen(1024, 768);
    ASSERT_TRUE(screen.Open());
    // Body 8 x 8 and head 4 x 4 (its clip 1), each centred on the standing point.
    auto layer = [](const char* name, int size, int clips) {
        const vel::test::SquareLayer l = vel::test::MakeSquareLayer(size, 1, clips);
        WriteFile(std::string("data/sprite/") + name + ".spr", l.spr.Bytes());
        WriteFile(std::string("data/sprite/") + name + ".act", l.act.Bytes());
    };
    layer("preview_body", 8, 1);
    layer("preview_head", 4, 2);
    // Facing 0, motion 0: the body moved by (2, -1), the head by (-3, 4).
    vel::test::ImfFile imf;
    imf.layers.push_back({{{0, 2, -1}}});
    imf.layers.push_back({{{1, -3, 4}}});
    WriteFile("data/imf/preview.imf", imf.Bytes());

    UINewMakeCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->m_preview.imfName.empty()) << "the look names its layer file";
    w->m_preview.actName[CharLook::BODY] = "preview_body.act";
    w->m_preview.sprName[CharLook::BODY] = "preview_body.spr";
    w->m_preview.actName[CharLook::HEAD] = "preview_head.act";
    w->m_preview.sprName[CharLook::HEAD] = "preview_head.spr";
    w->m_preview.action = 0;
    // The corners of the body's and the head's quads, relative to the window: x, x, y, y.
    auto lefts = [&](const char* imfName) {
        w->m_preview.imfName = imfName;
        w->m_renderItems.clear();
        w->OnDraw();
        std::vector<float> out;
        for (const RPQuad* q : w->m_renderItems)
            out.push_back(q->verts[0].x - static_cast<float>(w->m_x));
        for (const RPQuad* q : w->m_renderItems)
            out.push_back(q->verts[0].y - static_cast<float>(w->m_y));
        return out;
    };
    const std::vector<float> plain = lefts("");
    const std::vector<float> moved = lefts("preview.imf");
    ASSERT_EQ(plain.size(), 4u) << "body and head, x then y";
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_EQ(moved[0] - plain[0], 2.0f) << "body x";
    EXPECT_EQ(moved[1] - plain[1], -3.0f) << "head x";
    EXPECT_EQ(moved[2] - plain[2], -1.0f) << "body y";
    EXPECT_EQ(moved[3] - plain[3], 4.0f) << "head y";
    w->m_renderItems.clear();
    g_windowMgr.RemoveAllWindows();
    InstanceCResMgr().UnloadAll();
    screen.Close();
}

TEST_F(MakeWnd, TheHumanButtonPreviewsTheSexPickedForTheNewCharacter) {
    // A male account; only the female body of the first job exists, three motions in the action
    // the selected button plays.
    g_loginState.m_account.accountSex = 1;
    g_playerState.m_sex = 1;
    const CUIResourceNames saved = CUIResourceMgr::Names();
    CUIResourceMgr::Names().sexName = [](int sex) { return std::string(sex == 1 ? "m" : "f"); };
    const std::string act = g_spriteState.GetBodyActName(0, 0, 0),
                      spr = g_spriteState.GetBodySprName(0, 0, 0);
    ASSERT_FALSE(act.empty());
    vel::test::ActFile file;
    file.actions.assign(10, std::vector<vel::test::ActMotionDef>(1));
    file.actions[9].assign(3, vel::test::ActMotionDef{});
    for (auto& action : file.actions)
        for (auto& motion : action)
            motion.clips.push_back(vel::test::ActClip{});
    vel::test::SprFile sprite;
    sprite.indexed.push_back(vel::test::PatternImage(8, 8));
    const auto disk = [](std::string name) {
        name = plat::codepage::ToUtf8(name, 949);
        std::replace(name.begin(), name.end(), '\\', '/');
        return "data/sprite/" + name;
    };
    WriteFile(disk(act), file.Bytes());
    WriteFile(disk(spr), sprite.Bytes());
    UINewMakeCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    UIDescriptRace* human = nullptr;
    for (UIWindow* c : w->Children())
        if (auto* race = dynamic_cast<UIDescriptRace*>(c); race && race->m_race == 0)
            human = race;
    ASSERT_NE(human, nullptr);
    ASSERT_EQ(human->m_bSelected, 1);
    // The motions step only while the body shown is found: the female one, once it is picked.
    const auto step = [human] {
        plat::AdvanceTime(60);
        human->OnDraw();
        return human->m_frame;
    };
    EXPECT_EQ(step(), 0) << "no male body to show";
    UIWindow* female = w->m_buttons[35];
    vel::test::ClickAt(female, female->m_w / 2, female->m_h / 2);
    ASSERT_EQ(w->m_newChar.GetSex(), 0);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(g_playerState.m_sex, 1) << "the account keeps its own";
    g_windowMgr.RemoveAllWindows();
    InstanceCResMgr().UnloadAll();
    g_loginState.m_account.accountSex = 0;
    g_playerState.m_sex = 0;
    CUIResourceMgr::Names() = saved;
}
