/*
 * Runs the recording panel as a small state machine over m_layout: idle, recording, options page
 * and file name. OnCreate makes the widgets of all four layouts once and parks them off the
 * window; ApplyLayout then brings in those of the current one. Clicks and check box changes come
 * in through SendMsg, which changes the layout and sends start or stop commands to the mode.
 * Option changes go to the replay manager, and the two naming settings to the replay file list.
 * While a recording runs, tick messages drive the mark and the time.
 */
#include "ui/windows/replay/UIReplayRECControlWnd.h"

#include "data/tables/MsgString.h"
#include "platform/time/Time.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"
#include "ui/windows/replay/UIReplayControlWnd.h"

#include <cstdio>
#include <cstring>

using namespace login_wnd;

namespace {
enum {
    kCtlRecord = 397,
    kCtlRecStop = 398,
    kCtlNamedStart = 399,
    kCtlOpenOptions = 400,
    kCtlCloseOptions = 401,
    kCtlRecEnd = 402,
};
// StartNamed compares the manager's state with this after the start command: still idle means that
// no recording began.
constexpr int kRecStateIdle = 1;
constexpr int kWidth = 194, kBarHeight = 34, kOptionsHeight = 200;
constexpr uint32_t kOpaque = 0xFF000000u;
const char* const kRecFolder = "replay_interface\\";
// Indexed by the Option enum, as are kOptionPlaces, m_options and the option bytes taken from the
// replay header. Reordering one of them alone would tie a box to the wrong option.
const char* const kOptionLabels[UIReplayRECControlWnd::kOptionCount] = {
    "Basicinfo", "Equip", "Item", "Skill", "Guild", "Party", "Chatting", "Shortcut", "Status", "ALL"};
/// Where the options page shows each box; Guild and Status are never shown.
constexpr struct {
    // A box placed at -100, -100 still exists and follows the rules in OnCheckBox: ticking ALL
    // sets Guild and Status too.
    int x, y;
} kOptionPlaces[UIReplayRECControlWnd::kOptionCount] = {
    {17, 63}, {17, 81}, {17, 99}, {17, 117}, {-100, -100}, {104, 81}, {104, 99}, {104, 117}, {-100, -100}, {104, 63}};

// Buttons start off the window, and ApplyLayout gives them their place. The bitmaps must be set
// before Create, which takes its size from them and uses 24 for a side that is 0.
template <class Button> Button* AddRecButton(UIWindow* parent, const char* name, int id, int tooltip) {
    auto* button = new Button();
    const std::string prefix = UiFolderPrefix() + kRecFolder + name;
    button->SetBitmapName((prefix + "a.bmp").c_str(), 0);
    button->SetBitmapName((prefix + "a.bmp").c_str(), 1);
    button->SetBitmapName((prefix + "b.bmp").c_str(), 2);
    button->Create(button->m_bitmapWidth ? button->m_bitmapWidth : 24,
                   button->m_bitmapHeight ? button->m_bitmapHeight : 24);
    button->m_id = id;
    button->Move(-100, -100);
    button->SetToolTip(GetMsgString(tooltip));
    parent->AddChild(button);
    return button;
}

UICheckBox* AddCheckBox(UIWindow* parent, int width, const char* label, int state) {
    auto* box = new UICheckBox();
    box->SetBitmaps((UiFolderPrefix() + "checkbox_1.bmp").c_str(), (UiFolderPrefix() + "checkbox_0.bmp").c_str());
    box->m_text = label;
    box->Create(width, 12);
    box->Move(-100, -100);
    // Silent, so that the starting state does not run the rules of OnCheckBox while the window is
    // still being built and some box pointers are null.
    box->SetCheckSilent(state);
    parent->AddChild(box);
    return box;
}
} // namespace

void UIReplayRECControlWnd::OnCreate(int, int) {
    m_recordButton = AddRecButton<UIReplayButton>(this, "btn_start_", kCtlRecord, 1977);
    m_stopButton = AddRecButton<UIReplayButton>(this, "btn_stop_", kCtlRecStop, 1978);
    m_namedStartButton = AddRecButton<UIBitmapButton>(this, "btn_start_", kCtlNamedStart, 1979);
    m_openOptionsButton = AddRecButton<UIBitmapButton>(this, "btn_save_", kCtlOpenOptions, 1980);
    m_closeOptionsButton = AddRecButton<UIBitmapButton>(this, "btn_setup_", kCtlCloseOptions, 1981);
    m_endButton = AddRecButton<UIBitmapButton>(this, "btn_close_", kCtlRecEnd, 1982);
    // Marks 0 to 3 are the frames of the blinking recording sign, and mark 0 also stands in the
    // idle layout. Mark 4 belongs to the options page.
    for (int i = 0; i < 5; ++i) {
        auto* mark = new UIStaticBitmap();
        mark->SetBitmap(
            (UiFolderPrefix() + kRecFolder + "replay_recrun_" + std::to_string(i + 1) + ".bmp").c_str());
        mark->Create(mark->m_w > 0 ? mark->m_w : 20, mark->m_h > 0 ? mark->m_h : 20);
        mark->Move(-100, -100);
        AddChild(mark);
        m_marks[i] = mark;
    }
    m_timeText = new UIStaticText();
    m_timeText->Create(50, 12);
    m_timeText->Move(-100, -100);
    m_timeText->SetColor(255, 255, 255);
    m_timeText->SetText("000:00:00");
    AddChild(m_timeText);
    m_titleText = new UIStaticText();
    m_titleText->Create(80, 12);
    m_titleText->Move(-100, -100);
    m_titleText->SetColor(255, 255, 255);
    m_titleText->SetText(GetMsgString(1971));
    AddChild(m_titleText);

    const CReplayMgr* mgr = CReplayMgr::GetInstance();
    const CReplayFileList* files = CReplayFileList::GetInstance();
    // The panel works on its own copy of the manager's options; OnCheckBox hands the whole copy
    // back after a change.
    std::memcpy(m_options, mgr->header.options, kOptionCount);
    for (int i = 0; i < kOptionCount; ++i)
        m_optionBoxes[i] = ::AddCheckBox(this, 70, kOptionLabels[i], m_options[i] ? 1 : 0);
    m_userFileName = files->userDefinedName;
    m_repeatedFile = files->repeatedFileCheck;
    m_userFileNameBox = ::AddCheckBox(this, 150, "User Defined File Name", m_userFileName ? 1 : 0);
    m_repeatedFileBox = ::AddCheckBox(this, 150, "Repeated File Check", m_repeatedFile ? 1 : 0);

    m_fileNameEdit = new UIEditCtrl();
    m_fileNameEdit->Create(151, 18);
    m_fileNameEdit->Move(-100, -100);
    m_fileNameEdit->SetMaxLength(80);
    m_fileNameEdit->SetBackColor(232, 232, 232);
    m_fileNameEdit->SetHelpText(GetMsgString(1972));
    AddChild(m_fileNameEdit);
    m_fileNameEdit->SetText("");
    m_fileNameEdit->SelectAll();
    // Needs all the widgets above, since it places them without null checks. The constructor may
    // have chosen a layout other than idle, and this call is what shows it.
    ApplyLayout();
}

// Must follow each change of m_layout that is to be seen. The window first shrinks to the bar and
// all children are parked, so a case below only has to place what its layout shows, and nothing of
// the previous layout remains.
void UIReplayRECControlWnd::ApplyLayout() {
    Resize(kWidth, kBarHeight);
    for (UIWindow* child : m_children)
        child->Move(-100, -100);
    auto place = [](UIWindow* w, int x, int y) { w->Move(x, y); };
    switch (m_layout) {
    case kIdle:
    case kRecording: {
        const bool recording = m_layout == kRecording;
        if (recording)
            m_lastTimeUpdate = plat::TimeMs();
        place(m_marks[0], 6, 5);
        place(m_timeText, 32, 12);
        // Record and stop share one place: only the one that makes sense in this layout is brought
        // in.
        place(recording ? static_cast<UIWindow*>(m_stopButton) : m_recordButton, 110, 5);
        place(m_openOptionsButton, 136, 5);
        place(m_endButton, 162, 5);
        // Both buttons stay visible during a recording but are disabled, so the options cannot be
        // opened nor the panel closed from here until it is stopped.
        m_openOptionsButton->m_disabled = recording ? 1 : 0;
        m_endButton->m_disabled = recording ? 1 : 0;
        break;
    }
    case kOptions:
        // The only layout taller than the bar; OnDraw fills the extra part from kBarHeight
        // downwards.
        Resize(kWidth, kOptionsHeight);
        place(m_marks[4], 6, 5);
        place(m_titleText, 42, 12);
        place(m_closeOptionsButton, 162, 5);
        for (int i = 0; i < kOptionCount; ++i)
            place(m_optionBoxes[i], kOptionPlaces[i].x, kOptionPlaces[i].y);
        place(m_userFileNameBox, 17, 160);
        place(m_repeatedFileBox, 17, 178);
        break;
    case kFileName:
        place(m_fileNameEdit, 7, 8);
        g_windowMgr.SetFocus(m_fileNameEdit);
        place(m_namedStartButton, 162, 5);
        break;
    default:
        break;
    }
    SendMsg(this, kMsgRefresh, 0, 0, 0, 0);
}

void UIReplayRECControlWnd::OnDraw() {
    ClearBitmap(0xFFFF00FF);
    // The bar's frame is nested: each outline starts one pixel further in and is two pixels
    // smaller, so at a width of 194 they measure 194, 192, 190 and 188.
    FillRoundBox(0, 0, m_w, kBarHeight, kOpaque | 0xF5B899);
    DrawRoundBox(0, 0, m_w, kBarHeight, kOpaque | 0x945A63);
    DrawRoundBox(1, 1, m_w - 2, kBarHeight - 2, kOpaque | 0xF7C6AD);
    DrawRoundBox(2, 2, m_w - 4, kBarHeight - 4, kOpaque | 0xFFFFFF);
    DrawRoundBox(3, 3, m_w - 6, kBarHeight - 6, kOpaque | 0xAD7B84);
    if (m_layout != kOptions)
        return;
    FillBox(0, kBarHeight, m_w, m_h - kBarHeight, kOpaque | 0xDEDEDE);
    // Two white panels: the upper one runs from 38 to 133 behind the option boxes, the lower one
    // from 138 to 195 behind the two file naming boxes. Their heights have to follow kOptionPlaces
    // and the positions in ApplyLayout.
    FillBox(4, 38, m_w - 8, 95, kOpaque | 0xFFFFFF);
    FillBox(4, 138, m_w - 8, 57, kOpaque | 0xFFFFFF);
    TextOutOutlined(10, 42, GetMsgString(1973), 0, 0x7F3C00, 0xFFFFFF, 0, 12, 0);
    TextOutOutlined(10, 142, GetMsgString(1974), 0, 0x7F3C00, 0xFFFFFF, 0, 12, 0);
}

void UIReplayRECControlWnd::StoreInfo() {
    WriteLayout(m_savedRect, *this);
}

// A box that has not been created counts as unticked.
bool UIReplayRECControlWnd::IsChecked(int option) const {
    return m_optionBoxes[option] && m_optionBoxes[option]->m_state == 1;
}

void UIReplayRECControlWnd::SetOptionBox(int option, int state) {
    // Stored before the box is touched, because the notification may pass the whole array on to
    // the manager.
    m_options[option] = static_cast<uint8_t>(state);
    // Through the box, whose notification comes back through the rules.
    if (m_optionBoxes[option])
        m_optionBoxes[option]->SetCheck(state);
}

// Keeps the options consistent: any option needs Basicinfo, and ALL cannot stay ticked once
// another is cleared. SetOptionBox leads back into this method for the box it changes, so one
// click can run it several times. The nesting ends because clearing ALL changes no other box, and
// neither does ticking Basicinfo.
void UIReplayRECControlWnd::OnCheckBox(UIWindow* box, int state) {
    const uint8_t c = state != 0 ? 1 : 0;
    if (box == m_userFileNameBox) {
        // The naming settings live in the file list, not among the record options, so these two
        // branches return before SetRecordOptions.
        CReplayFileList::GetInstance()->userDefinedName = c;
        m_userFileName = c;
        return;
    }
    if (box == m_repeatedFileBox) {
        CReplayFileList::GetInstance()->repeatedFileCheck = c;
        m_repeatedFile = c;
        return;
    }
    int option = -1;
    for (int i = 0; i < kOptionCount; ++i)
        if (box == m_optionBoxes[i])
            option = i;
    if (option < 0)
        return;
    if (option == kAll) {
        // Ticking ALL sets the nine others, Basicinfo first, so that the rest already find it
        // ticked. Clearing ALL leaves the others as they are.
        if (c)
            for (int i = kBasicInfo; i < kAll; ++i)
                SetOptionBox(i, 1);
        m_options[kAll] = c;
    } else if (option == kBasicInfo) {
        // Without Basicinfo nothing else may stay on, so everything from Equip to ALL is cleared.
        if (!c)
            for (int i = kEquip; i <= kAll; ++i)
                SetOptionBox(i, 0);
        m_options[kBasicInfo] = c;
    } else {
        // With all boxes off, ticking Equip also ticks Basicinfo. With ALL on, clearing Equip
        // clears ALL as well but leaves the other options ticked. Ticking the options one by one
        // does not tick ALL.
        if (c && !IsChecked(kBasicInfo)) {
            SetOptionBox(kBasicInfo, 1);
            m_options[kBasicInfo] = 1;
        } else if (!c && IsChecked(kAll)) {
            SetOptionBox(kAll, 0);
            m_options[kAll] = 0;
        }
        m_options[option] = c;
    }
    // Nested calls have each sent the array already; the outermost call sends last, with the final
    // values.
    CReplayMgr::GetInstance()->SetRecordOptions(m_options, kOptionCount);
}

// Checks the typed name, hands it to the file list and only then starts recording. On a refused
// name the panel stays in the file name layout with the text kept, so the user can correct it.
void UIReplayRECControlWnd::StartNamed() {
    const std::string name = m_fileNameEdit ? m_fileNameEdit->GetText() : "";
    if (name.empty()) {
        AskBox(GetMsgString(1972), 0);
        return;
    }
    // Either tag is refused wherever it stands in the name; the comparison is case-sensitive.
    if (name.find("<ITEML>") != std::string::npos || name.find("</ITEML>") != std::string::npos) {
        AskBox(GetMsgString(2812), 0);
        return;
    }
    // The list refuses a name that would leave the replay folder or not fit it: there is then no
    // name to record under, as with none typed.
    if (!CReplayFileList::GetInstance()->SetUserFileName(name.c_str())) {
        AskBox(GetMsgString(1972), 0);
        return;
    }
    // The focus is released before ApplyLayout parks the field, so typing does not go on into an
    // edit box that is out of sight.
    g_windowMgr.SetFocus(nullptr);
    m_fileNameEdit->SetText("");
    ModeMsg(replay::kMsgStartRecording);
    // If the start did not take effect, the layout is left at the file name, now with an empty
    // field.
    if (CReplayMgr::GetInstance()->GetState() == kRecStateIdle)
        return;
    m_layout = kRecording;
    ApplyLayout();
}

// Runs on each recording tick. The mark is renewed every time, the time text only when more than
// 200 ms have passed since the last one.
void UIReplayRECControlWnd::UpdateMarkAndTime() {
    const uint32_t now = plat::TimeMs();
    for (int i = 0; i < 4; ++i)
        m_marks[i]->Move(-100, -100);
    // Each of the four frames shows for a quarter of a second: at 12620 ms the remainder is 620,
    // and 620 / 250 picks mark 2.
    m_marks[(now % 1000) / 250]->Move(6, 5);
    if (now - m_lastTimeUpdate <= 200)
        return;
    const uint32_t e = now - CReplayMgr::GetInstance()->startTime;
    // Whole seconds, minutes and hours, from which the larger units are taken off when printing:
    // 3725000 ms gives s = 3725, m = 62, h = 1 and the text 001:02:05.
    const uint32_t s = e / 1000, m = s / 60, h = m / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%03u:%02u:%02u", h, m - 60 * h, s - 60 * m);
    m_timeText->SetText(text);
    if (h == 100)
        m_timeText->Move(124, 47);
    else if (h == 1000)
        m_timeText->Move(116, 47);
    InvalidateAll();
    m_lastTimeUpdate = now;
}

intptr_t UIReplayRECControlWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                        intptr_t d) {
    switch (msg) {
    case kMsgLayout:
        // Kept for StoreInfo, which writes the window's layout back into this record.
        m_savedRect = TakeLayout(this, a, UIRectInfo::REPLAYRECCONTROL);
        return 0;
    case kMsgRefresh:
        InvalidateAll();
        return 0;
    case kMsgStorePosition: {
        CReplayMgr* mgr = CReplayMgr::GetInstance();
        // The position goes to the replay manager, which keeps it apart from this window.
        mgr->recWndX = m_x;
        mgr->recWndY = m_y;
        return 0;
    }
    case kMsgRecordingTick:
        UpdateMarkAndTime();
        return 0;
    case kMsgMapChanged:
    case kMsgIgnored:
        return 0;
    case kMsgControl:
        switch (a) {
        case kCtlRecord:
            // With user-defined names the click only opens the name field, and recording starts
            // later from StartNamed. Otherwise the start command goes out at once.
            if (m_userFileName) {
                m_layout = kFileName;
            } else {
                m_layout = kRecording;
                ModeMsg(replay::kMsgStartRecording);
            }
            ApplyLayout();
            return 0;
        case kCtlRecStop:
            m_layout = kIdle;
            ApplyLayout();
            ModeMsg(replay::kMsgStopRecording);
            return 0;
        case kCtlNamedStart:
            StartNamed();
            return 0;
        case kCtlOpenOptions:
            m_layout = kOptions;
            ApplyLayout();
            return 0;
        case kCtlCloseOptions:
            m_layout = kIdle;
            ApplyLayout();
            return 0;
        case kCtlRecEnd:
            m_layout = kIdle;
            // Nothing may use the window after this call, so the layout is set before it and only
            // the return follows.
            g_windowMgr.DeleteWindow(kWndReplayRECControl);
            return 0;
        case kCtlCheckBox:
            // The boxes share one control id, so the sender tells which one changed, and b carries
            // its new state.
            OnCheckBox(sender, static_cast<int>(b));
            return 0;
        default:
            return 0;
        }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
