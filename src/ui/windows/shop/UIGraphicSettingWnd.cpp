// The graphics and game options window, and the least of the Esc menu that leads to it.
#include "ui/windows/shop/UIGraphicSettingWnd.h"

#include "3dlib/3dDevice.h"
#include "3dlib/DeviceEnum.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "app/DeviceSettings.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/SoundMgr.h"
#include "app/StringHelpers.h"
#include "app/WinMain.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateMap.h"
#include "state/GameStateOptions.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITabControl.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/Weather.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Control ids as they arrive in parameter a of kMsgControl. The check boxes share kBox, so OnBox
// has to tell them apart by the sender pointer. The three list ids do double duty: OpenList stores
// the one it was called with in m_openList, and OnListChoice reads it back.
enum : int {
    kCancel = 162,
    kClose = 178,
    kBox = 190,
    kSkinList = 245,
    kApply = 248,
    kReset = 340,
    kCommandList = 487,
    kDeviceList = 491,
    kModeList = 492,
};
constexpr int kThisWindow = 305, kListWindow = 26, kCommandListWindow = 112;
// Controls of the page that is not shown are moved here instead of being destroyed, so their state
// survives a tab change. The offset has to exceed the widest control: one of 181 pixels parked at
// -200 ends at -19, still left of the window's edge.
constexpr int kParked = -200;
constexpr int kModeMsgQuit = 2, kModeMsgMusic = 90;

CSoundMgr* Sound() { return CSoundMgr::GetInstance(); }

// The box starts parked, because only LayoutPage knows which page is showing and where its rows
// lie.
UICheckBox* AddBox(UIWindow* parent, int caption) {
    auto* box = new UICheckBox();
    box->Create(100, 12);
    box->SetBitmapsAndText((UiFolderPrefix() + "checkbox_1.bmp").c_str(),
                           (UiFolderPrefix() + "checkbox_0.bmp").c_str(), GetMsgString(caption));
    box->Move(kParked, kParked);
    parent->AddChild(box);
    return box;
}

// range is the highest position and total the number of positions, so a slider from 0 to 127
// passes 127 and 128, and one with three settings passes 2 and 3. OnSlider clamps to the same
// limits, so a new range has to be entered there as well.
UIScrollBar* AddSlider(UIWindow* parent, int range, int visible, int total) {
    auto* bar = new UIScrollBar();
    bar->Create(kParked, kParked, 0, 181);
    bar->SetRange(range, visible, total);
    parent->AddChild(bar);
    return bar;
}

// The button takes its size from its bitmap, so the bitmaps are set before Create. The lower bound
// of 1 keeps the button from having a zero width or height when the bitmap reports no size.
UIBitmapButton* AddButton(UIWindow* parent, const char* base, int id) {
    auto* b = new UIBitmapButton();
    const std::string name = UiFolderPrefix() + base;
    b->SetBitmapName((name + ".bmp").c_str(), 0);
    b->SetBitmapName((name + "_a.bmp").c_str(), 1);
    b->SetBitmapName((name + "_b.bmp").c_str(), 2);
    b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
    b->m_id = id;
    parent->AddChild(b);
    return b;
}

// An area only catches clicks and shows a tool tip; the frame, text and arrow that the user sees
// at its place are painted by OnDraw. Its width of 181 has to agree with the box drawn there and
// with the width OpenList gives the drop-down.
UINoneVisibleButton* AddArea(UIWindow* parent, int id, int tip) {
    auto* b = new UINoneVisibleButton();
    b->Create(181, 16);
    b->m_id = id;
    b->SetToolTip(GetMsgString(tip));
    b->Move(kParked, kParked);
    parent->AddChild(b);
    return b;
}

// The comparison is exact, so a name with an extension or in other letter case does not count as a
// snow map.
bool IsSnowMap() {
    const std::string& map = g_mapState.m_curMapName;
    return map == "xmas_fild01" || map == "xmas";
}

/// The Lua default of a chat-command option, or the fallback when the script answers -1.
int DefaultOf(const char* command, int fallback) {
    // -1 is the mark for "no answer" and therefore cannot be used as a real default. An answer of
    // 0 is a valid one and is returned as it stands.
    const int value = g_optionState.GetDefaultOptionValue(command, -1);
    return value == -1 ? fallback : value;
}

} // namespace

UIGraphicSettingWnd::~UIGraphicSettingWnd() = default;

// Builds the controls of both pages once, fills them from the global state and only then lays them
// out. RefreshOptions and LayoutPage dereference the controls without checking for null, so both
// calls have to stay behind the last creation.
void UIGraphicSettingWnd::OnCreate(int, int) {
    AddBaseButton();
    AddCloseButton("Alt+D", 0);
    // The start-up opens the chosen device without listing the others: list them once here.
    if (GetDeviceCount() == 0)
        EnumerateDevices(nullptr);
    // The names are kept in table order, so a row of the device list is also the index into
    // GetDeviceTable.
    for (int i = 0; i < GetDeviceCount(); ++i)
        m_deviceNames.emplace_back(GetDeviceTable()[i].strDesc);
    // Despite their names, m_deviceCount and m_modeCount hold the index of the device and of the
    // mode in use. They have to be copied before BuildModeList, which reads m_deviceIndex and may
    // replace m_modeIndex.
    m_deviceIndex = g_displayState.m_deviceCount;
    m_modeIndex = g_displayState.m_modeCount;
    BuildModeList();

    m_tab = new UITabControl();
    m_tab->Setup(1, 17, 20, true, false, false, 0xFFFFFF, 0xFFFFFF, 0xC3C3C3, 0xC3C3C3, 0, 0);
    m_tab->Create(m_w, 17);
    m_tab->Move(0, 17);
    m_tab->AddTab(GetMsgString(3163));
    m_tab->AddTab(GetMsgString(3164));
    m_tab->SelectTab(0);
    AddChild(m_tab);

    m_resetButton = AddButton(this, "btn_reset", kReset);
    m_resetButton->SetToolTip(GetMsgString(3165));
    m_applyButton = AddButton(this, "btn_apply", kApply);
    m_closeButton = AddButton(this, "btn_close", kClose);
    m_closeButton->Move(m_w - m_closeButton->m_w - 10, m_h - m_closeButton->m_h - 3);

    m_commandListButton = new UIBasicButton();
    m_commandListButton->SetCaption(GetTextWidth(GetMsgString(3195), 0) + 10, GetMsgString(3195));
    m_commandListButton->Create(GetTextWidth(GetMsgString(3195), 0) + 10, 20);
    m_commandListButton->SetCaption(GetTextWidth(GetMsgString(3195), 0) + 10, GetMsgString(3195));
    m_commandListButton->m_id = kCommandList;
    AddChild(m_commandListButton);

    m_skinList = AddArea(this, kSkinList, 3091);
    // The order of the captions is the order of the box indices, and it is repeated in values in
    // RefreshOptions and in stores in OnBox. Adding or moving an option means changing all three
    // arrays together, or a box would show one option and set another.
    const int captions[kBoxCount] = {1999, 2000, 2001, 3169, 3170, 3171, 3172, 3173, 2002, 3174};
    for (int i = 0; i < kBoxCount; ++i)
        m_boxes[i] = AddBox(this, captions[i]);
    m_musicVolume = AddSlider(this, 127, 1, 128);
    m_effectVolume = AddSlider(this, 127, 1, 128);
    m_musicBox = AddBox(this, 3089);
    m_soundBox = AddBox(this, 3089);
    m_farCameraBox = AddBox(this, 3089);
    m_option3526Box = AddBox(this, 3089);
    m_deviceList = AddArea(this, kDeviceList, 3175);
    m_modeList = AddArea(this, kModeList, 3176);
    // The clamp keeps the index within the three positions of the slider, whatever value was
    // stored.
    m_spriteMode = std::clamp(g_displayState.m_spriteMode, 0, 2);
    m_textureMode = std::clamp(g_displayState.m_textureMode, 0, 2);
    m_spriteSlider = AddSlider(this, 2, 1, 3);
    m_spriteSlider->SetPos(m_spriteMode);
    m_textureSlider = AddSlider(this, 2, 1, 3);
    m_textureSlider->SetPos(m_textureMode);
    m_fullScreenBox = AddBox(this, 3177);
    m_fullScreenBox->SetCheckSilent(g_displayState.m_isFullScreen ? 1 : 0);
    m_mouseExclusiveBox = AddBox(this, 3178);
    m_mouseExclusiveBox->SetCheckSilent(g_optionState.m_bMouseExclusive ? 1 : 0);
    m_trilinearBox = AddBox(this, 1998);
    m_trilinearBox->SetCheckSilent(g_trilinearFilter ? 1 : 0);
    RefreshOptions();
    LayoutPage();
}

// Rebuilds the mode list, the device name and the GUIDs for m_deviceIndex. It runs at creation and
// again after a different device is picked. With an index outside the table both mode lists stay
// empty, while the name and the GUIDs keep their former values.
void UIGraphicSettingWnd::BuildModeList() {
    m_modeTexts.clear();
    m_modes.clear();
    if (m_deviceIndex < 0 || m_deviceIndex >= GetDeviceCount())
        return;
    const D3DDeviceInfo& device = GetDeviceTable()[m_deviceIndex];
    m_deviceName = device.strDesc;
    // Both GUIDs share one buffer of 32 bytes, the device in the first half and the driver in the
    // second. Apply splits it at the same offset.
    std::memcpy(m_deviceGuids, device.guidDevice.bytes, 16);
    std::memcpy(m_deviceGuids + 16, device.guidDriver.bytes, 16);
    for (const plat::gfx::DisplayMode& mode : device.pddsdModes) {
        // Only 32-bit modes from 768 lines up to 2048 x 1440 are offered. For example 1366 x 768
        // is listed, 1280 x 720 fails on its height and 2560 x 1440 on its width.
        if (mode.height >= 768 && mode.bits == 32 && mode.width <= 2048 && mode.height <= 1440) {
            char text[48];
            std::snprintf(text, sizeof text, "%d x %d x %d", mode.width, mode.height, mode.bits);
            m_modeTexts.emplace_back(text);
            // Texts and modes are appended in pairs, so m_modeIndex is valid for both vectors.
            // Filtering one of them alone would make Apply set another resolution than the one
            // shown.
            m_modes.push_back({mode.width, mode.height, 32});
        }
        // The current resolution chooses the last listed mode at the moment it is met.
        if (mode.width == g_displayState.m_screenWidth && mode.height == g_displayState.m_screenHeight) {
            // With three modes listed so far the index becomes 2. When nothing has been listed yet
            // it becomes -1, which is why OnDraw and Apply check the range before they use it.
            m_modeIndex = static_cast<int>(m_modes.size()) - 1;
            // The stored index follows along, so finding the current resolution in the list does
            // not by itself count as a change in CheckChange.
            g_displayState.m_modeCount = m_modeIndex;
        }
    }
}

// Compares the pending choices with the stored settings, and shows or parks the apply button to
// match. A display change takes precedence: a render change is reported only while device, mode
// and full screen are all unchanged. Whatever alters a pending choice has to call this afterwards,
// or the button goes stale.
int UIGraphicSettingWnd::CheckChange() {
    int change = kNoChange;
    if (m_deviceIndex != g_displayState.m_deviceCount || m_modeIndex != g_displayState.m_modeCount ||
        m_fullScreenBox->m_state != (g_displayState.m_isFullScreen ? 1 : 0))
        change = kDisplayChange;
    else if (m_spriteMode != g_displayState.m_spriteMode || m_textureMode != g_displayState.m_textureMode ||
             m_mouseExclusiveBox->m_state != (g_optionState.m_bMouseExclusive ? 1 : 0) ||
             m_trilinearBox->m_state != static_cast<int>(g_trilinearFilter))
        change = kRenderChange;
    if (change == kNoChange)
        m_applyButton->Move(kParked, kParked);
    else
        m_applyButton->Move(m_closeButton->m_x - m_applyButton->m_w - 10, m_h - m_applyButton->m_h - 3);
    // Apply branches on this result, so the button and the action it starts rest on the same
    // comparison.
    return change;
}

// Parks the controls of the other page and places those of the current one, then has CheckChange
// place the apply button. A control missing from its page's array would stay visible after a tab
// change.
void UIGraphicSettingWnd::LayoutPage() {
    UIWindow* page0[] = {m_skinList, m_boxes[0],     m_boxes[1], m_boxes[2],    m_boxes[3], m_boxes[4],
                         m_boxes[5], m_boxes[6],     m_boxes[7], m_boxes[8],    m_boxes[9], m_musicVolume,
                         m_musicBox, m_effectVolume, m_soundBox, m_farCameraBox};
    UIWindow* page1[] = {m_deviceList,    m_modeList,          m_spriteSlider, m_textureSlider,
                         m_fullScreenBox, m_mouseExclusiveBox, m_trilinearBox, m_option3526Box};
    if (m_page == 0) {
        for (UIWindow* w : page1)
            w->Move(kParked, kParked);
        m_applyButton->Move(kParked, kParked);
        m_resetButton->Move(5, m_h - m_resetButton->m_h - 3);
        m_commandListButton->Move(m_resetButton->m_x + m_resetButton->m_w + 5, m_resetButton->m_y);
        const int X = 95, Y = 43;
        m_skinList->Move(X, Y);
        // Rows 32 pixels apart from the snap row; up to three boxes a row, 100 apart.
        const struct {
            UIWindow* w;
            int dx, row;
        } layout[] = {
            {m_boxes[kSnap], 0, 0},      {m_boxes[kSkillSnap], 100, 0}, {m_boxes[kItemSnap], 200, 0},
            {m_boxes[kFog], 0, 1},       {m_boxes[kAura], 100, 1},      {m_boxes[kAura2], 200, 1},
            {m_boxes[kEffect], 0, 2},    {m_boxes[kLightMap], 100, 2},  {m_boxes[kNoCtrl], 0, 3},
            {m_boxes[kNoShift], 100, 3}, {m_musicVolume, 50, 4},        {m_effectVolume, 50, 5},
            {m_farCameraBox, 0, 6}};
        // The first row starts 36 pixels below the skin list, so the fog row lies at 43 + 36 + 32
        // = 111 and the music slider, in row 4, at 207.
        for (const auto& l : layout)
            l.w->Move(X + l.dx, Y + 36 + 32 * l.row);
        // The two sound boxes are placed from their slider's position and width, so the sliders
        // have to be moved first.
        m_musicBox->Move(m_musicVolume->m_x + m_musicVolume->m_w + 5, m_musicVolume->m_y);
        m_soundBox->Move(m_effectVolume->m_x + m_effectVolume->m_w + 5, m_effectVolume->m_y);
    } else {
        for (UIWindow* w : page0)
            w->Move(kParked, kParked);
        m_resetButton->Move(kParked, kParked);
        m_commandListButton->Move(kParked, kParked);
        const int X = 150, Y = 43;
        // The order of page1 is the order of the rows from top to bottom: the device list lies at
        // 43, the mode list at 75 and the eighth control at 267. The loop count has to grow with
        // the array.
        for (int i = 0; i < 8; ++i)
            page1[i]->Move(X, Y + 32 * i);
    }
    CheckChange();
    Invalidate();
}

// Copies the stored options into the controls, for creation, for Reset and for kMsgRebuild. Both
// aura values are inverted, since they are stored as "off" flags: m_isAuraSimple at 1 leaves its
// box unchecked. Without a sound manager the volume sliders and sound boxes keep what they show.
void UIGraphicSettingWnd::RefreshOptions() {
    const int values[kBoxCount] = {g_optionState.m_monsterSnapOn_NoSkill,
                                   g_optionState.m_monsterSnapOn_Skill,
                                   g_optionState.m_isItemSnap,
                                   g_displayState.m_isFogOn,
                                   !g_displayState.m_isAuraSimple,
                                   !g_displayState.m_isAuraOff,
                                   g_displayState.m_isEffectOn,
                                   g_lightmapOption,
                                   g_optionState.m_isNoCtrl,
                                   g_optionState.m_isNoShift};
    for (int i = 0; i < kBoxCount; ++i)
        m_boxes[i]->SetCheckSilent(values[i] ? 1 : 0);
    if (CSoundMgr* sound = Sound()) {
        m_musicVolume->SetPos(sound->GetStreamVolume());
        m_effectVolume->SetPos(sound->GetWaveVolume());
        m_musicBox->SetCheckSilent(sound->IsBGMOn() ? 1 : 0);
        m_soundBox->SetCheckSilent(sound->IsWaveOn() ? 1 : 0);
    }
    m_farCameraBox->SetCheckSilent(g_displayState.m_isZoomOn ? 1 : 0);
    m_option3526Box->m_state = g_displayState.m_isEmblemFrameOn ? 1 : 0;
    Invalidate();
}

// Any answer other than an explicit no counts as consent. Reset asks the other way round and goes
// on only after an explicit yes.
bool UIGraphicSettingWnd::Confirm(int msgId) {
    return g_windowMgr.ShowMessageBox(GetMsgString(msgId), 2, 1, 0, 0, BoxTitle(), 280, 120, 0) !=
           MB_RESULT_NO;
}

// Render changes take effect at once, while display changes are stored and followed by a restart
// of the client. Nothing is written before the question is answered, so declining leaves the
// choices pending and the apply button in place.
void UIGraphicSettingWnd::Apply() {
    const int change = CheckChange();
    if (change == kRenderChange) {
        if (!Confirm(3167))
            return;
        g_displayState.m_spriteMode = m_spriteMode;
        // The three sprite modes become two flags, width and height: mode 0 gives 1 and 1, mode 1
        // gives 0 and 1, mode 2 gives 0 and 0.
        g_displayState.m_spriteHalfWidth = m_spriteMode == 0 ? 1 : 0;
        g_displayState.m_spriteHalfHeight = m_spriteMode == 2 ? 0 : 1;
        g_displayState.m_textureMode = m_textureMode;
        const int oldDetail = g_textureDetail;
        // Texture modes 0, 1 and 2 become the detail values 4, 2 and 1. The value is set before
        // any reload below, so one reload serves both a new detail and a new filter, and a change
        // of sprite mode alone causes none.
        g_textureDetail = m_textureMode == 0 ? 4 : m_textureMode == 1 ? 2 : 1;
        const uint32_t trilinear = m_trilinearBox->m_state ? 1u : 0u;
        if (trilinear != g_trilinearFilter) {
            g_trilinearFilter = trilinear;
            // The rebuilt textures take their mip-map levels from these flags.
            g_3dDevice.UpdateMipmapFlags();
            g_texMgr.ReloadAll();
        } else if (oldDetail != g_textureDetail) {
            g_texMgr.ReloadAll();
        }
        g_optionState.m_bMouseExclusive = m_mouseExclusiveBox->m_state ? 1 : 0;
        // The stored values now equal the pending ones, so this call parks the apply button again.
        CheckChange();
        Invalidate();
    } else if (change == kDisplayChange) {
        if (!Confirm(3168))
            return;
        // When only the full-screen box differs, the device, the mode and the screen size are left
        // alone and the restart happens just the same.
        if (m_deviceIndex != g_displayState.m_deviceCount || m_modeIndex != g_displayState.m_modeCount) {
            g_displayState.m_deviceCount = m_deviceIndex;
            g_displayState.m_modeCount = m_modeIndex;
            // The name is cut to at most 39 characters. WriteDeviceChoice takes no arguments, so
            // the name and both GUIDs have to be in the globals before it is called.
            g_deviceName = m_deviceName.substr(0, 39);
            std::memcpy(g_guidDevice, m_deviceGuids, 16);
            std::memcpy(g_guidDriver, m_deviceGuids + 16, 16);
            // The restarted client opens the device its setup key names.
            WriteDeviceChoice();
            if (m_modeIndex >= 0 && m_modeIndex < static_cast<int>(m_modes.size())) {
                g_displayState.m_screenWidth = m_modes[static_cast<size_t>(m_modeIndex)].width;
                g_displayState.m_screenHeight = m_modes[static_cast<size_t>(m_modeIndex)].height;
                g_displayState.m_screenBitsPerPixel = m_modes[static_cast<size_t>(m_modeIndex)].bits;
            }
        }
        g_displayState.m_isFullScreen = m_fullScreenBox->m_state ? 1 : 0;
        // The restart flag is set before the connection is closed and the mode is told to quit, so
        // it already stands when the client winds down.
        g_restartAtExit = true;
        CVelConnection::GetInstance().Disconnect();
        if (g_modeMgr.m_mode)
            g_modeMgr.m_mode->SendMsg(kModeMsgQuit, 0, 0, 0);
    }
}

// Writes the defaults straight into the global options and lets RefreshOptions bring the controls
// into line at the end. The settings of the second page that wait for Apply, such as device, mode
// and sprite detail, are not touched.
void UIGraphicSettingWnd::Reset() {
    if (g_windowMgr.ShowMessageBox(GetMsgString(3166), 2, 1, 0, 0, BoxTitle(), 280, 120, 0) != MB_RESULT_YES)
        return;
    g_windowMgr.InvalidateAllWindows();
    // The list's first entry, the default look, stands for -1 (skin 0 is the first skin found).
    g_skinMgr.SetCurrentSkin(-1);
    g_optionState.m_monsterSnapOn_NoSkill = DefaultOf("/snap", 0);
    g_optionState.m_monsterSnapOn_Skill = DefaultOf("/skillsnap", 0);
    g_optionState.m_isItemSnap = DefaultOf("/itemsnap", 0);
    g_displayState.m_isFogOn = DefaultOf("/fog", 1);
    g_displayState.m_isAuraSimple = DefaultOf("/aura", 1);
    g_displayState.m_isAuraOff = DefaultOf("/aura2", 0);
    g_displayState.m_isEffectOn = DefaultOf("/effect", 1);
    g_lightmapOption = DefaultOf("/lightmap", 1);
    g_optionState.m_isNoCtrl = DefaultOf("/noctrl", 1);
    g_optionState.m_isNoShift = DefaultOf("/noshift", 0);
    if (CSoundMgr* sound = Sound()) {
        // The flag is written before the mode gets the music message, so the mode finds the new
        // value when it handles it. OnBox keeps the same order.
        sound->m_isBGMOn = DefaultOf("/bgm", 1);
        if (g_modeMgr.m_mode)
            g_modeMgr.m_mode->SendMsg(kModeMsgMusic, 0, 0, 0);
        sound->m_isWaveOn = DefaultOf("/sound", 1);
        const int music = g_optionState.GetDefaultOptionValue("Bgm_Volume", -1);
        const int effects = g_optionState.GetDefaultOptionValue("Effect_Volume", -1);
        sound->SetStreamVolume(music == -1 ? 100 : music);
        sound->SetWaveVolume(effects == -1 ? 100 : effects);
        sound->Set3DWaveVolume(effects == -1 ? 100 : effects);
    }
    RefreshOptions();
}

// Stores the new state of a box and carries out its side effects at once. The full-screen, mouse
// and trilinear boxes are the exception: they only update the apply button and wait for Apply.
void UIGraphicSettingWnd::OnBox(UIWindow* box, int state) {
    // The cast gives null when no game mode is running. The options are stored even then, and only
    // the calls into the mode are skipped.
    CGameMode* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode());
    int* const stores[kBoxCount] = {&g_optionState.m_monsterSnapOn_NoSkill,
                                    &g_optionState.m_monsterSnapOn_Skill,
                                    &g_optionState.m_isItemSnap,
                                    &g_displayState.m_isFogOn,
                                    &g_displayState.m_isAuraSimple,
                                    &g_displayState.m_isAuraOff,
                                    &g_displayState.m_isEffectOn,
                                    &g_lightmapOption,
                                    &g_optionState.m_isNoCtrl,
                                    &g_optionState.m_isNoShift};
    for (int i = 0; i < kBoxCount; ++i) {
        if (box != m_boxes[i])
            continue;
        // The aura boxes show the auras as shown: their options are "off" flags.
        const bool negated = i == kAura || i == kAura2;
        *stores[i] = negated ? !state : state;
        // The ground's light follows the light-map switch the other way round, as the chat
        // command sets it.
        if (i == kLightMap)
            g_weather.m_groundLight = state ? 0 : 1;
        // The option has been stored just above, so the fog is applied with the new value.
        if (i == kFog && mode)
            mode->ApplyMapFog(g_displayState.m_isFogOn);
        if ((i == kAura || i == kAura2) && mode)
            mode->ResetActorEffects(0);
        // Snow starts or stops at once only on the two snow maps; elsewhere the switch merely
        // stores the option.
        if (i == kEffect && IsSnowMap()) {
            if (state)
                g_weather.StartSnow();
            else
                g_weather.StopEffect();
        }
    }
    CSoundMgr* sound = Sound();
    if (box == m_musicBox && sound) {
        sound->m_isBGMOn = state;
        if (g_modeMgr.m_mode)
            g_modeMgr.m_mode->SendMsg(kModeMsgMusic, 0, 0, 0);
    } else if (box == m_soundBox && sound) {
        sound->m_isWaveOn = state;
    } else if (box == m_farCameraBox) {
        g_displayState.m_isZoomOn = state;
        g_maxOutdoorViewDistance = state ? 480.0f : 400.0f;
    } else if (box == m_option3526Box) {
        g_displayState.m_isEmblemFrameOn = state;
        g_windowMgr.SendMsg(3, 0, 0, 0, 0);
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(state ? 3527 : 3528)), 0x64FFFF, 0, 0);
    } else if (box == m_fullScreenBox || box == m_mouseExclusiveBox || box == m_trilinearBox) {
        CheckChange();
    }
    if (UIWindow* commands = g_windowMgr.GetWindow(kCommandListWindow))
        commands->Invalidate();
}

// Moves a slider by delta and returns the distance really travelled, which is smaller at either
// end: a volume at 120 stepped by 10 stops at 127 and returns 7. The sender is cast without a
// check, so step messages may come only from a UIScrollBar.
intptr_t UIGraphicSettingWnd::OnSlider(UIWindow* slider, int delta) {
    auto* bar = static_cast<UIScrollBar*>(slider);
    const int limit = slider == m_musicVolume || slider == m_effectVolume ? 127 : 2;
    const int old = bar->m_position;
    const int value = std::clamp(old + delta, 0, limit);
    CSoundMgr* sound = Sound();
    if (slider == m_musicVolume && sound) {
        sound->SetStreamVolume(value);
        // The maximum is taken from the volume read back after setting it, so both agree even if
        // the sound manager holds a different value from the one passed in.
        sound->SetStreamMaxVolume(sound->GetStreamVolume());
    } else if (slider == m_effectVolume && sound) {
        sound->SetWaveVolume(value);
        sound->Set3DWaveVolume(value);
    } else if (slider == m_spriteSlider) {
        m_spriteMode = value;
        CheckChange();
    } else if (slider == m_textureSlider) {
        m_textureMode = value;
        CheckChange();
    }
    bar->SetPos(value);
    bar->Invalidate();
    Invalidate();
    return value - old;
}

// One list window serves skins, devices and modes, so one that is still open is deleted and made
// anew. m_openList records which of them is showing, because the choice comes back as a bare row
// number.
void UIGraphicSettingWnd::OpenList(int id) {
    if (g_windowMgr.GetWindow(kListWindow))
        g_windowMgr.DeleteWindow(kListWindow);
    UIWindow* list = g_windowMgr.MakeWindow(kListWindow);
    if (!list)
        return;
    std::vector<std::string> entries;
    int chosen = 0;
    UIWindow* button = m_skinList;
    if (id == kSkinList) {
        entries.emplace_back(GetMsgString(3090));
        for (int i = 0; i < g_skinMgr.GetSkinCount(); ++i)
            entries.push_back(g_skinMgr.GetSkinName(i));
        // Row 0 is the default look, stored as -1, so skin indices are shifted by one: skin 2 is
        // row 3. OnListChoice takes the one off again.
        chosen = g_skinMgr.m_currentIndex + 1;
    } else if (id == kDeviceList) {
        entries = m_deviceNames;
        chosen = m_deviceIndex;
        button = m_deviceList;
    } else {
        entries = m_modeTexts;
        chosen = m_modeIndex;
        button = m_modeList;
    }
    m_openList = id;
    list->m_id = id;
    // The text pointers lead into entries, which lives only until this method returns.
    for (const std::string& e : entries)
        list->SendMsg(this, kMsgAddLine, reinterpret_cast<intptr_t>(e.c_str()), 0, 0, 0);
    list->SendMsg(this, kMsgSelect, chosen, 0, 0, 0);
    // Rows are 16 pixels high and the list stops growing at five: three entries give 48 pixels,
    // and five or more give 80.
    list->Resize(181, std::min(16 * static_cast<int>(entries.size()), 80));
    list->SendMsg(this, kMsgSetTarget, kThisWindow, 0, 0, 0);
    // The offset puts the list just below the 18-pixel frame that OnDraw paints around the area.
    int x = 1, y = 18;
    button->LocalToScreen(&x, &y);
    list->Move(x, y);
}

// A skin takes effect immediately, whereas a device or a mode stays pending until Apply. Choosing
// the entry that is already current does nothing, which spares a rebuild or a skin change.
void UIGraphicSettingWnd::OnListChoice(int entry) {
    if (m_openList == kSkinList) {
        if (entry != g_skinMgr.m_currentIndex + 1) {
            g_windowMgr.InvalidateAllWindows();
            g_skinMgr.SetCurrentSkin(entry - 1);
        }
    } else if (m_openList == kDeviceList) {
        if (entry != m_deviceIndex) {
            m_deviceIndex = entry;
            // The modes belong to the device, so they are rebuilt before CheckChange compares the
            // mode index.
            BuildModeList();
            CheckChange();
            Invalidate();
        }
    } else if (m_openList == kModeList) {
        if (entry != m_modeIndex) {
            m_modeIndex = entry;
            CheckChange();
            Invalidate();
        }
    }
}

void UIGraphicSettingWnd::OnDraw() {
    DrawTitleBar(0, "", 0);
    DrawBackground(17, 0, "");
    FillBox(m_tab->m_w, 34, m_w - m_tab->m_w, 1, 0xFFC3C3C3);
    DrawButtonBar(2, 0, 1);
    // The white copy lies one pixel to the right and below, and the black text has to be drawn
    // second to end up on top.
    TextOut(17, 4, GetMsgString(2374), 0, 0, 12, 0xFFFFFF, 0);
    TextOut(16, 3, GetMsgString(2374), 0, 0, 12, 0x000000, 0);
    auto label = [this](int x, int y, int msg) { TextOut(x, y, GetMsgString(msg), 0, 0, 12, 0, 0); };
    auto framed = [this](UIWindow* area, const std::string& text) {
        DrawBox(area->m_x, area->m_y, 181, 18, 0xFFC0C0C0);
        if (CBitmapRes* arrow = GetUiBitmap(UiFolderPrefix() + "basic_interface\\txtbox_btn_a.bmp"))
            DrawBitmap(area->m_x + 181 - 16, area->m_y, arrow, true);
        TextOut(area->m_x + 3, area->m_y + 4, text.c_str(), 0, 0, 12, 0, 0);
    };
    // Labels and frames take their height from the controls they describe, so a row moved in
    // LayoutPage takes its label with it. Only the current page is drawn, since the controls of
    // the other one sit at the parked position.
    if (m_page == 0) {
        label(18, m_skinList->m_y + 3, 1497);
        label(18, m_boxes[kSnap]->m_y, 278);
        label(18, m_boxes[kFog]->m_y, 3179);
        label(18, m_boxes[kNoCtrl]->m_y, 3180);
        label(18, m_musicVolume->m_y + 2, 1485);
        label(m_boxes[kSnap]->m_x, m_musicVolume->m_y + 2, 1495);
        label(m_boxes[kSnap]->m_x, m_effectVolume->m_y + 2, 1496);
        label(18, m_farCameraBox->m_y + 2, 3509);
        framed(m_skinList, g_skinMgr.GetCurrentSkinName());
    } else {
        label(18, m_deviceList->m_y + 3, 3181);
        label(18, m_modeList->m_y + 3, 3182);
        framed(m_deviceList, m_deviceName);
        // An index of -1 or one beyond the list gives an empty field.
        framed(m_modeList, m_modeIndex >= 0 && m_modeIndex < static_cast<int>(m_modeTexts.size())
                               ? m_modeTexts[static_cast<size_t>(m_modeIndex)]
                               : std::string());
        label(18, m_spriteSlider->m_y + 2, 324);
        label(18, m_textureSlider->m_y + 2, 325);
        label(18, m_fullScreenBox->m_y, 3183);
        label(18, m_mouseExclusiveBox->m_y, 3184);
        label(18, m_trilinearBox->m_y, 1998);
        label(18, m_option3526Box->m_y, 3526);
    }
}

void UIGraphicSettingWnd::StoreInfo() {
    WriteLayout(m_layoutRecord, *this);
}

// Handles the messages of the controls, the tab, the drop-down list and the saved layout. Control
// ids not listed here end with 0 and do not reach UIFrameWnd; only unknown message kinds are
// passed on.
intptr_t UIGraphicSettingWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    switch (msg) {
    case kMsgControl:
        switch (a) {
        case kCancel:
        case kClose:
            // Nothing may use a member after this call, as it asks the manager to delete this very
            // window.
            g_windowMgr.DeleteWindow(kThisWindow);
            return 0;
        case kBox:
            OnBox(sender, static_cast<int>(b));
            return 0;
        case kSkinList:
        case kDeviceList:
        case kModeList:
            OpenList(static_cast<int>(a));
            return 0;
        case kApply:
            Apply();
            return 0;
        case kReset:
            Reset();
            return 0;
        case kCommandList:
            // The button toggles: a command list that was open is closed, and one is made only
            // when there was none to delete.
            if (!g_windowMgr.DeleteWindow(kCommandListWindow))
                g_windowMgr.MakeWindow(kCommandListWindow);
            return 0;
        default:
            return 0;
        }
    case kMsgHorizontalStep:
        return sender ? OnSlider(sender, static_cast<int>(a)) : 0;
    case kMsgStepLeft:
        return sender ? OnSlider(sender, -1) : 0;
    case kMsgStepRight:
        return sender ? OnSlider(sender, 1) : 0;
    case kMsgTab:
        // Only the two existing pages are accepted, and choosing the current tab again does not
        // lay the page out anew.
        if (a != m_page && (a == 0 || a == 1)) {
            m_page = static_cast<int>(a);
            LayoutPage();
        }
        return 0;
    case kMsgRebuild:
        RefreshOptions();
        return 0;
    case kMsgLayout:
        // The record is kept as a pointer and not as a copy, so it has to outlive its use in
        // StoreInfo. It is validated before the window moves, so the position is read from the
        // record as validation leaves it.
        m_layoutRecord = reinterpret_cast<UIRectInfo*>(a);
        if (m_layoutRecord) {
            UIRectInfo::Validate(UIRectInfo::DETAILLEVEL, *m_layoutRecord, g_windowMgr.RectContext());
            Move(m_layoutRecord->x, m_layoutRecord->y);
        }
        return 0;
    case kMsgChoice:
        OnListChoice(static_cast<int>(a));
        return 0;
    case kMsgRedraw:
        Invalidate();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
