// The graphics settings: the modes it lists, when Apply shows, what Apply and Reset change, and
// the option boxes written through at once.
#include "MouseGestures.h"
#include "ShopFixture.h"

#include "3dlib/3dDevice.h"
#include "3dlib/DC.h"
#include "3dlib/DeviceEnum.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "ModalAnswer.h"
#include "Packets.h"
#include "actor/Pc.h"
#include "app/ClientInfo.h"
#include "app/DeviceSettings.h"
#include "app/SoundMgr.h"
#include "app/WinMain.h"
#include "net/Connection.h"
#include "platform/registry/Registry.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateOptions.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITabControl.h"
#include "ui/windows/menu/UIEscOptionWnd.h"
#include "ui/windows/quest/UIRoulletteWnd.h"
#include "ui/windows/shop/UIGraphicSettingWnd.h"
#include "world/Weather.h"

#include <array>
#include <cstring>

namespace {

using Mode = plat::gfx::DisplayMode;

// Fixture for the settings window, class 305. The tests drive it by message: 22 turns to a page,
// 23 refreshes the page from the globals, 39 picks a row of the open mode list, and 6 presses a
// button, where 248 is Apply, 340 Reset and 492 the button that opens the mode list. Apply and
// Reset ask first, so a ModalAnswerMode has to be alive around those presses: it answers 164 to go
// ahead or 165 to cancel.
class GraphicSettingTest : public ShopTest {
  protected:
    // Enumeration has to come before SetModes, which writes into entry 0 of the device table. The
    // display globals are then set by hand to 1280 x 1024 windowed with both qualities at 2, the
    // values a test's changes are measured against.
    void SetUp() override {
        ShopTest::SetUp();
        m_classes[305] = [] { return std::make_unique<UIGraphicSettingWnd>(); };
        m_classes[155] = [] { return std::make_unique<UIEscOptionWnd>(); };
        ASSERT_EQ(EnumerateDevices(nullptr), 0u);
        SetModes({{1024, 768, 16}, {1280, 720, 32}, {1366, 768, 32}, {1280, 1024, 32}, {2560, 1440, 32}});
        g_displayState.m_screenWidth = 1280;
        g_displayState.m_screenHeight = 1024;
        g_displayState.m_deviceCount = 0;
        g_displayState.m_modeCount = 0;
        g_displayState.m_spriteMode = 2;
        g_displayState.m_textureMode = 2;
        g_displayState.m_isFullScreen = 0;
        g_optionState.m_bMouseExclusive = 1;
        g_trilinearFilter = 0;
        g_textureDetail = 1;
        g_restartAtExit = false;
    }
    // The tests write to globals that outlive the window, so they are put back here. The filter is
    // cleared before UpdateMipmapFlags runs, so that the device's flags follow the reset value,
    // and the base fixture goes last.
    void TearDown() override {
        FreeDeviceModes();
        g_restartAtExit = false;
        g_trilinearFilter = 0;
        g_3dDevice.UpdateMipmapFlags();
        g_textureDetail = 1;
        g_lightmapOption = 1;
        ShopTest::TearDown();
    }
    // Replaces the modes of the first device; each entry is width, height, bits. The window builds
    // its list when it is made, so call this before Make.
    static void SetModes(const std::vector<std::array<int, 3>>& modes) {
        std::vector<Mode>& list = GetDeviceTable()[0].pddsdModes;
        list.clear();
        for (const auto& m : modes) {
            Mode mode;
            mode.width = m[0];
            mode.height = m[1];
            mode.bits = m[2];
            list.push_back(mode);
        }
    }
    // A failed cast is only recorded as a failure here and null is still returned, which is why
    // callers assert on the result before using it.
    UIGraphicSettingWnd* Make() {
        auto* w = dynamic_cast<UIGraphicSettingWnd*>(g_windowMgr.MakeWindow(305));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Visibility is read from the button's position: a negative x means it has been moved out of
    // the window.
    static bool ApplyShown(UIGraphicSettingWnd* w) { return w->m_applyButton->m_x >= 0; }
};

// In the first case 1024 x 768 falls out for its 16 bits and 1280 x 720 for its height. 2560 x
// 1440 is left out as well, so depth and height are not the only filter. The index counts within
// the filtered list: 1280 x 1024 is fourth among the device's modes but 1 here.
TEST_F(GraphicSettingTest, ListsOnlyTallEnoughThirtyTwoBitModesAndFindsTheCurrentOne) {
    struct Case {
        std::vector<std::array<int, 3>> modes;
        int width, height, modeCount;
        std::vector<std::string> texts;
        int index;
    } cases[] = {
        {{{1024, 768, 16}, {1280, 720, 32}, {1366, 768, 32}, {1280, 1024, 32}, {2560, 1440, 32}},
         1280,
         1024,
         0,
         {"1366 x 768 x 32", "1280 x 1024 x 32"},
         1},
        // The current size only in 16 bits: the last mode listed before it.
        {{{1366, 768, 32}, {1600, 900, 16}, {1920, 1080, 32}},
         1600,
         900,
         5,
         {"1366 x 768 x 32", "1920 x 1080 x 32"},
         0},
        // Not enumerated at all: the stored index stays.
        {{{1366, 768, 32}, {1920, 1080, 32}}, 1024, 600, 1, {"1366 x 768 x 32", "1920 x 1080 x 32"}, 1},
    };
    // m_modeCount is used as the stored index of the chosen mode, not as a count. The second case
    // starts with 5, beyond its two listed rows, and must end at 0; the third starts with 1 and
    // keeps it.
    for (const Case& c : cases) {
        SetModes(c.modes);
        g_displayState.m_screenWidth = c.width;
        g_displayState.m_screenHeight = c.height;
        g_displayState.m_modeCount = c.modeCount;
        UIGraphicSettingWnd* w = Make();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_modeTexts, c.texts) << c.width << " x " << c.height;
        EXPECT_EQ(w->m_modeIndex, c.index) << c.width << " x " << c.height;
        EXPECT_EQ(w->m_deviceNames.size(), 1u);
        // The window goes before the next case so that Make builds a new one from the new modes.
        // ProcessInput runs after the delete, as in the Esc menu test, where the window is looked
        // up as gone only after that call.
        g_windowMgr.DeleteWindow(305);
        g_windowMgr.ProcessInput();
    }
}

// The page keeps pending values of its own, and Apply shows while they differ from the globals. On
// the quality sliders message 11 steps down and 12 steps up: texture quality goes 2, 1, back to 2,
// then stays at 2 on one step too many. CheckChange also tells the kinds apart, since a render
// change is applied in place while a display change restarts the client.
TEST_F(GraphicSettingTest, ApplyShowsOnlyWhileThePageDiffersFromTheCurrentValues) {
    UIGraphicSettingWnd* w = Make();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 22, 1, 0, 0, 0);
    EXPECT_EQ(w->m_page, 1);
    EXPECT_FALSE(ApplyShown(w));
    EXPECT_EQ(w->SendMsg(w->m_textureSlider, 11, 0, 0, 0, 0), -1);
    EXPECT_TRUE(ApplyShown(w)) << "texture quality changed";
    EXPECT_EQ(w->CheckChange(), UIGraphicSettingWnd::kRenderChange);
    w->SendMsg(w->m_textureSlider, 12, 0, 0, 0, 0);
    EXPECT_FALSE(ApplyShown(w)) << "moved back";
    w->SendMsg(w->m_textureSlider, 12, 0, 0, 0, 0);
    EXPECT_EQ(w->m_textureMode, 2) << "held at the end of its range";
    w->m_fullScreenBox->SetCheck(1);
    EXPECT_TRUE(ApplyShown(w));
    EXPECT_EQ(w->CheckChange(), UIGraphicSettingWnd::kDisplayChange);
    w->m_fullScreenBox->SetCheck(0);
    w->SendMsg(nullptr, 39, 0, 0, 0, 0); // no list open: nothing
    EXPECT_FALSE(ApplyShown(w));
    // A volume slider changes nothing Apply would.
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    // Back to the first page, where the volume sliders are. The sound manager has to exist by now
    // because the volume goes to it at once instead of waiting for Apply.
    w->SendMsg(nullptr, 22, 0, 0, 0, 0);
    w->SendMsg(w->m_musicVolume, 8, -30, 0, 0, 0);
    EXPECT_FALSE(ApplyShown(w));
    CSoundMgr::DestroyInstance();
}

// The texture is loaded at full detail before the window changes anything, and the same CTexture
// pointer is used throughout: a rebuild has to renew the texture inside the object and not replace
// the object, or holders of the pointer would be left with a stale one.
TEST_F(GraphicSettingTest, ApplyingRenderingChangesRebuildsTexturesWithoutQuitting) {
    m_folder.Write(mkclient::UiFolder() + std::string("menu_icon/bt_item.bmp"),
                   mkclient::Bmp24(64, 32, std::vector<uint32_t>(64 * 32, 0x336699)));
    CTexture* tex = g_texMgr.GetTexture((UiFolderPrefix() + "menu_icon\\bt_item.bmp").c_str(), false);
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(tex->m_updateWidth, 64);
    UIGraphicSettingWnd* w = Make();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 22, 1, 0, 0, 0);
    w->SendMsg(w->m_textureSlider, 11, 0, 0, 0, 0);
    w->SendMsg(w->m_textureSlider, 11, 0, 0, 0, 0);
    w->SendMsg(w->m_spriteSlider, 11, 0, 0, 0, 0);
    {
        // Answering 165 must leave the globals and the texture alone while the page keeps its
        // pending values, because the next press applies them without the sliders being moved
        // again.
        ModalAnswerMode modal;
        modal.m_answer = 165;
        w->SendMsg(nullptr, 6, 248, 0, 0, 0);
        EXPECT_EQ(modal.m_boxes.size(), 1u);
    }
    EXPECT_EQ(g_displayState.m_textureMode, 2) << "cancelled";
    EXPECT_EQ(tex->m_updateWidth, 64);
    {
        ModalAnswerMode modal;
        modal.m_answer = 164;
        w->SendMsg(nullptr, 6, 248, 0, 0, 0);
        EXPECT_TRUE(modal.m_messages.empty()) << "no mode message: the client goes on";
    }
    // Two steps down took the texture mode from 2 to 0, which means a detail divisor of 4, so the
    // 64-pixel width becomes 64 / 4 = 16. One step took the sprite mode from 2 to 1, the middle
    // setting, which halves the height and leaves the width whole.
    EXPECT_EQ(g_displayState.m_textureMode, 0);
    EXPECT_EQ(g_textureDetail, 4);
    EXPECT_EQ(g_displayState.m_spriteMode, 1);
    EXPECT_EQ(g_displayState.m_spriteHalfWidth, 0);
    EXPECT_EQ(g_displayState.m_spriteHalfHeight, 1);
    EXPECT_EQ(tex->m_updateWidth, 16) << "rebuilt at a quarter";
    EXPECT_FALSE(g_restartAtExit);
    EXPECT_FALSE(ApplyShown(w));
    // Trilinear alone also rebuilds.
    w->m_trilinearBox->SetCheck(1);
    {
        ModalAnswerMode modal;
        modal.m_answer = 164;
        w->SendMsg(nullptr, 6, 248, 0, 0, 0);
    }
    EXPECT_EQ(g_trilinearFilter, 1u);
    EXPECT_FALSE(g_restartAtExit);
    // The surface is fetched again after each Apply, since a rebuild may have replaced it.
    ASSERT_NE(tex->GetDDSurface(), nullptr);
    EXPECT_FALSE(tex->GetDDSurface()->MipLevels().empty()) << "rebuilt with levels to filter between";
    w->m_trilinearBox->SetCheck(0);
    {
        ModalAnswerMode modal;
        modal.m_answer = 164;
        w->SendMsg(nullptr, 6, 248, 0, 0, 0);
    }
    EXPECT_EQ(g_trilinearFilter, 0u);
    ASSERT_NE(tex->GetDDSurface(), nullptr);
    EXPECT_TRUE(tex->GetDDSurface()->MipLevels().empty()) << "and without them again";
}

// The roulette made with plain sprites has no animated buttons; raising the sprite quality while
// it is open leaves it drawing its bitmap buttons frame after frame.
TEST_F(GraphicSettingTest, RaisingTheSpriteQualityWhileTheRouletteIsOpenKeepsItsBitmapButtons) {
    m_classes[UIRoulletteWnd::kWindowId] = [] { return std::make_unique<UIRoulletteWnd>(); };
    // Sprite mode 0 must be set before the roulette is made, because it decides at creation
    // whether to have animated buttons. Raising the mode later does not give it any, so
    // m_startSprite stays null and its frame code has to cope with that.
    g_displayState.m_spriteMode = 0;
    auto* roulette = dynamic_cast<UIRoulletteWnd*>(g_windowMgr.MakeWindow(UIRoulletteWnd::kWindowId));
    ASSERT_NE(roulette, nullptr);
    EXPECT_EQ(roulette->m_startSprite, nullptr);
    UIGraphicSettingWnd* w = Make();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 22, 1, 0, 0, 0);
    w->SendMsg(w->m_spriteSlider, kMsgStepRight, 0, 0, 0, 0);
    w->SendMsg(w->m_spriteSlider, kMsgStepRight, 0, 0, 0, 0);
    {
        ModalAnswerMode modal;
        modal.m_answer = 164;
        w->SendMsg(nullptr, 6, 248, 0, 0, 0);
    }
    ASSERT_EQ(g_displayState.m_spriteMode, 2);
    for (int frame = 0; frame < 3; ++frame)
        g_windowMgr.ProcessWindows();
    // State 1 is the hover state. OnProcess putting it back to 0 shows that the bitmap path ran
    // although the sprite mode is now 2.
    roulette->m_start->SetState(1);
    roulette->OnProcess();
    EXPECT_EQ(roulette->m_start->m_state, 0) << "the hover handled by the bitmap arrow";
    g_windowMgr.DeleteWindow(UIRoulletteWnd::kWindowId);
}

// A live connection is set up first so that its closing can be seen. The window starts on row 1,
// 1280 x 1024, and picking row 0 makes 1366 x 768 pending. Applying it stores size and depth,
// drops the connection, raises g_restartAtExit and sends the mode one message, 2, to quit.
TEST_F(GraphicSettingTest, ApplyingADisplayChangeRestartsTheClient) {
    nettest::Peer peer;
    CVelConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(conn.Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    UIGraphicSettingWnd* w = Make();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 22, 1, 0, 0, 0);
    w->SendMsg(nullptr, 6, 492, 0, 0, 0);
    EXPECT_NE(g_windowMgr.GetWindow(26), nullptr) << "the mode list opened";
    w->SendMsg(nullptr, 39, 0, 0, 0, 0);
    EXPECT_EQ(w->m_modeIndex, 0);
    EXPECT_TRUE(ApplyShown(w));
    ModalAnswerMode modal;
    modal.m_answer = 164;
    w->SendMsg(nullptr, 6, 248, 0, 0, 0);
    EXPECT_TRUE(g_restartAtExit);
    EXPECT_FALSE(conn.IsConnected());
    ASSERT_EQ(modal.m_messages.size(), 1u);
    EXPECT_EQ(modal.m_messages[0].first, 2);
    EXPECT_EQ(g_displayState.m_modeCount, 0);
    EXPECT_EQ(g_displayState.m_screenWidth, 1366);
    EXPECT_EQ(g_displayState.m_screenHeight, 768);
    EXPECT_EQ(g_displayState.m_screenBitsPerPixel, 32);
}

TEST_F(GraphicSettingTest, TheRestartedClientOpensTheDeviceChosenBeforeIt) {
    // The registry is pointed at the test's own folder so that the writes below stay out of the
    // shared one, and the previous folder is set again at the end.
    const std::string registryFolder = plat::Registry::Folder();
    plat::Registry::SetFolder(m_folder.Path());
    {
        plat::Registry done, setup;
        ASSERT_TRUE(done.Create(plat::Registry::LocalMachine, kSetupDoneKey));
        ASSERT_TRUE(setup.Create(plat::Registry::LocalMachine, g_setupKey));
        // Recognisable old values are planted so that the comparisons at the end fail if Apply
        // leaves any of the three entries unwritten. The inner scope closes both keys before the
        // window writes its own.
        const uint8_t old[16] = {7, 7, 7};
        setup.SetString("DEVICENAME", "Old Device");
        setup.SetBinary("GUIDDEVICE", old, 16);
        setup.SetBinary("GUIDDRIVER", old, 16);
    }
    const D3DDeviceInfo& device = GetDeviceTable()[0];
    UIGraphicSettingWnd* w = Make();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 22, 1, 0, 0, 0);
    w->SendMsg(nullptr, 6, 492, 0, 0, 0);
    w->SendMsg(nullptr, 39, 0, 0, 0, 0);
    ModalAnswerMode modal;
    modal.m_answer = 164;
    w->SendMsg(nullptr, 6, 248, 0, 0, 0);
    ASSERT_TRUE(g_restartAtExit);
    // What the next start-up reads.
    g_deviceName.clear();
    ASSERT_TRUE(ReadDeviceSettings());
    // g_deviceName was emptied just before the read, so a match can only come from what Apply
    // stored. The GUIDs are compared over all 16 bytes.
    EXPECT_EQ(g_deviceName, std::string(device.strDesc));
    EXPECT_EQ(std::memcmp(g_guidDevice, device.guidDevice.bytes, 16), 0);
    EXPECT_EQ(std::memcmp(g_guidDriver, device.guidDriver.bytes, 16), 0);
    plat::Registry::SetFolder(registryFolder);
}

// These boxes take effect on the click, without Apply. whenChecked is the value a checked box
// writes: 1 for a plain option, 0 for the two aura options, which say that auras are reduced or
// off. A checked aura box therefore writes 0 and an unchecked one 1 - 0 = 1.
TEST_F(GraphicSettingTest, BoxesWriteTheirOptionsAurasNegated) {
    UIGraphicSettingWnd* w = Make();
    ASSERT_NE(w, nullptr);
    using W = UIGraphicSettingWnd;
    struct Case {
        W::Box box;
        int* option;
        int whenChecked;
    } cases[] = {
        {W::kSnap, &g_optionState.m_monsterSnapOn_NoSkill, 1},
        {W::kSkillSnap, &g_optionState.m_monsterSnapOn_Skill, 1},
        {W::kItemSnap, &g_optionState.m_isItemSnap, 1},
        {W::kFog, &g_displayState.m_isFogOn, 1},
        {W::kAura, &g_displayState.m_isAuraSimple, 0},
        {W::kAura2, &g_displayState.m_isAuraOff, 0},
        {W::kEffect, &g_displayState.m_isEffectOn, 1},
        {W::kLightMap, &g_lightmapOption, 1},
        {W::kNoCtrl, &g_optionState.m_isNoCtrl, 1},
        {W::kNoShift, &g_optionState.m_isNoShift, 1},
    };
    for (const Case& c : cases) {
        // The expected value is worked out from the box's state after the click, not from a fixed
        // start, so the two clicks cover both states whichever one the box began in.
        ClickChild(w->m_boxes[c.box]);
        const int state = w->m_boxes[c.box]->m_state;
        EXPECT_EQ(*c.option, state ? c.whenChecked : 1 - c.whenChecked) << "box " << c.box;
        ClickChild(w->m_boxes[c.box]);
        EXPECT_EQ(*c.option, w->m_boxes[c.box]->m_state ? c.whenChecked : 1 - c.whenChecked)
            << "box " << c.box;
    }
    // The light-map box writes the switch as it stands and the ground's light the other way.
    w->m_boxes[W::kLightMap]->SetCheck(1);
    EXPECT_EQ(g_lightmapOption, 1);
    EXPECT_EQ(g_weather.m_groundLight, 0);
    w->m_boxes[W::kLightMap]->SetCheck(0);
    EXPECT_EQ(g_lightmapOption, 0);
    EXPECT_EQ(g_weather.m_groundLight, 1);
    // The switch is changed behind the window's back, so the box is out of step until message 23
    // reads it again.
    g_lightmapOption = 1;
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    EXPECT_EQ(w->m_boxes[W::kLightMap]->m_state, 1) << "shown as the switch stands";
    w->m_farCameraBox->SetCheck(1);
    EXPECT_EQ(g_displayState.m_isZoomOn, 1);
    EXPECT_EQ(g_maxOutdoorViewDistance, 480.0f);
    w->m_farCameraBox->SetCheck(0);
    EXPECT_EQ(g_maxOutdoorViewDistance, 400.0f);
    // The refresh shows the aura boxes checked while the auras are shown.
    g_displayState.m_isAuraSimple = 0;
    g_displayState.m_isAuraOff = 1;
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    EXPECT_EQ(w->m_boxes[W::kAura]->m_state, 1);
    EXPECT_EQ(w->m_boxes[W::kAura2]->m_state, 0);
}

TEST_F(GraphicSettingTest, TheAuraBoxesRefreshTheAurasOfTheActorsAround) {
    Stand("velmor", 10, 10, 5, 5);
    using W = UIGraphicSettingWnd;
    // Each pass uses a new actor and a new window. For the first box the actor loses both the aura
    // and its flag; for the second only m_auraLevel drops to 0 and m_auraShown stays 1.
    for (W::Box box : {W::kAura, W::kAura2}) {
        // An actor below any maximum level that still shows an aura: the refresh takes it away.
        // Unchecking the second box turns the auras off: they go, but the actor keeps its flag
        // so that they come back with the box.
        auto* actor = new CPc();
        actor->m_level = 1;
        actor->m_auraShown = 1;
        actor->m_auraLevel = 3;
        m_mode->m_world->m_actorList.push_back(actor);
        UIGraphicSettingWnd* w = Make();
        ASSERT_NE(w, nullptr);
        ClickChild(w->m_boxes[box]);
        EXPECT_EQ(actor->m_auraLevel, 0) << "box " << box;
        EXPECT_EQ(actor->m_auraShown, box == W::kAura2 ? 1 : 0) << "box " << box;
        EXPECT_EQ(g_displayState.m_isAuraOff, box == W::kAura2 ? 1 : 0);
        // The actor belongs to this test, so it leaves the world's list before it is deleted;
        // otherwise the list would keep a dangling pointer.
        m_mode->m_world->m_actorList.remove(actor);
        delete actor;
        g_windowMgr.DeleteWindow(305);
    }
}

// The script answers -1 for every name, which the window takes as no default given, so its
// built-in values apply. The options assigned below start at the opposite of what is expected, so
// a reset that skipped one of them would show.
TEST_F(GraphicSettingTest, ResetWithALuaAnsweringMinusOneTakesTheFallbacks) {
    Script("function l_GetDefaultOptionValue(name) return -1 end\n");
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    g_skinMgr.m_currentIndex = 0;
    g_optionState.m_monsterSnapOn_NoSkill = g_optionState.m_monsterSnapOn_Skill = g_optionState.m_isItemSnap = 1;
    g_displayState.m_isFogOn = g_displayState.m_isEffectOn = g_optionState.m_isNoCtrl = 0;
    g_optionState.m_isNoShift = g_displayState.m_isAuraOff = 1;
    UIGraphicSettingWnd* w = Make();
    ASSERT_NE(w, nullptr);
    {
        ModalAnswerMode modal;
        modal.m_answer = 164;
        w->SendMsg(nullptr, 6, 340, 0, 0, 0);
    }
    EXPECT_EQ(g_skinMgr.m_currentIndex, -1) << "the default look";
    const int got[] = {g_optionState.m_monsterSnapOn_NoSkill,
                       g_optionState.m_monsterSnapOn_Skill,
                       g_optionState.m_isItemSnap,
                       g_displayState.m_isFogOn,
                       g_displayState.m_isAuraSimple,
                       g_displayState.m_isAuraOff,
                       g_displayState.m_isEffectOn,
                       g_lightmapOption,
                       g_optionState.m_isNoCtrl,
                       g_optionState.m_isNoShift};
    // Matched to got by position, so a new option has to be added at the same place in both
    // arrays. The fallbacks turn snapping off, fog, effects and light maps on, and leave auras
    // simple but not off.
    const int want[] = {0, 0, 0, 1, 1, 0, 1, 1, 1, 0};
    EXPECT_EQ(std::vector<int>(std::begin(got), std::end(got)),
              std::vector<int>(std::begin(want), std::end(want)));
    EXPECT_EQ(CSoundMgr::GetInstance()->GetStreamVolume(), 100);
    EXPECT_EQ(CSoundMgr::GetInstance()->GetWaveVolume(), 100);
    EXPECT_EQ(CSoundMgr::GetInstance()->IsBGMOn(), 1);
    EXPECT_EQ(w->m_boxes[UIGraphicSettingWnd::kFog]->m_state, 1) << "the page shows the new values";
    CSoundMgr::DestroyInstance();
}

// The same button opens the window and then closes it. The closed window is looked up only after
// ProcessInput has run.
TEST_F(GraphicSettingTest, TheEscMenuOptionsButtonTogglesTheWindow) {
    UIWindow* esc = g_windowMgr.MakeWindow(155);
    ASSERT_NE(esc, nullptr);
    esc->SendMsg(nullptr, 6, UIEscOptionWnd::kOptionButton, 0, 0, 0);
    EXPECT_NE(g_windowMgr.GetWindow(305), nullptr);
    esc->SendMsg(nullptr, 6, UIEscOptionWnd::kOptionButton, 0, 0, 0);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(305), nullptr);
}

} // namespace

namespace {

/// Whether the framed list box of a page stands drawn at a list's place: its grey frame's corner.
bool FramedAt(UIWindow* w, const UIWindow* list) {
    // Pixels are stored row by row at the window's width, so the index is y * width + x, with the
    // list placed relative to the window. The top byte is masked off so that only the colour
    // counts. The window must have been drawn beforehand.
    return (w->m_dc->GetPixels()[list->m_y * w->m_w + list->m_x] & 0xFFFFFF) == 0xC0C0C0;
}

} // namespace

TEST_F(GraphicSettingTest, EachPageDrawsTheFramedListsOfItsOwnSettings) {
    SetModes({{1366, 768, 32}, {1920, 1080, 32}});
    UIGraphicSettingWnd* w = Make();
    ASSERT_NE(w, nullptr);
    w->InvalidateAll();
    w->DrawTree(false);
    EXPECT_TRUE(FramedAt(w, w->m_skinList)) << "the interface page lists the skins";
    // The second tab shows the display page.
    vel::test::ClickAt(w->m_tab, w->m_tab->m_lengths[0] + 3, 5);
    // The click lands 3 pixels past the first tab's length, just inside the second tab. The page
    // is asserted before drawing, since on the wrong page the frame checks below would say nothing
    // about the display lists.
    ASSERT_EQ(w->m_page, 1);
    w->InvalidateAll();
    w->DrawTree(false);
    EXPECT_TRUE(FramedAt(w, w->m_deviceList));
    EXPECT_TRUE(FramedAt(w, w->m_modeList));
}
