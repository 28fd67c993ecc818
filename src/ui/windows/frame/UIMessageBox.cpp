/*
 * Runs the small question boxes: text with buttons, an optional countdown, or a number field.
 * Setup or OnCreate builds the child controls and chooses the ids that Enter and Escape stand for;
 * the answer then reaches SendMsg as kMsgControl with the id in a. Depending on the class it goes
 * on to the window manager's modal result, a bound callback, the owner window or the current mode.
 * The two countdown boxes share StepCountdown, which their OnProcess calls drive and which answers
 * yes when the time is over.
 */
#include "ui/windows/frame/UIMessageBox.h"

#include "3dlib/Renderer.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/BitmapRes.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstdlib>

namespace {
constexpr int kTickLineLength = 38;
/// What a box tells its owner in message 6 before the pressed id.
constexpr intptr_t kMsgBoxAnswer = 465;

// Packs full alpha in the top byte, then blue, green and red in the lowest: r 1, g 2, b 3 give
// 0xFF030201.
uint32_t ChipColour(int x, int y) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(x, y, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16;
}

UIBitmapButton* AddButton(UIWindow* parent, const char* base, int id, int x, int y) {
    const std::string prefix = UiFolderPrefix() + base;
    return AddBitmapButton(parent, prefix + ".bmp", prefix + "_a.bmp", prefix + "_b.bmp", id, x, y, 42, 20);
}

UITextViewer* AddTextViewer(UIWindow* parent, int x, int y, int w, int h, const std::string& text,
                            int lineLength) {
    auto* viewer = new UITextViewer();
    viewer->Create(x, y, w, h, false);
    viewer->m_backColor = ChipColour(2, 2);
    viewer->Invalidate();
    parent->AddChild(viewer);
    viewer->SendMsg(parent, kMsgSetText, reinterpret_cast<intptr_t>(text.c_str()), lineLength, 0, 0);
    return viewer;
}

/// A box's body: its picture (if any) at the top left, the text beside it and the buttons of its set
/// along the bottom, with the controls Enter and Escape press for the set. Returns the text viewer.
UITextViewer* LayOutBoxBody(UIFrameWnd& box, const std::string& text, const char* picture, int buttonSet,
                            bool enterIsYes, int width, int height) {
    int left = 0;
    if (picture && *picture) {
        auto* bitmap = new UIStaticBitmap();
        // The picture is set before Create, which is given the control's own m_w and m_h; the same
        // width then decides where the text starts.
        bitmap->SetBitmap(picture);
        bitmap->Create(bitmap->m_w, bitmap->m_h);
        bitmap->Move(10, 22);
        box.AddChild(bitmap);
        left = bitmap->m_w + 10;
    }
    // In a box 280 wide, a picture 60 wide makes left 70, so the text starts at x 80 and is 190
    // wide. The line length comes from the full box width all the same: 280 / 7.5 gives 37.
    UITextViewer* viewer =
        AddTextViewer(&box, left + 10, 22, width - left - 20, height - 55, text, static_cast<int>(width / 7.5));
    const int y = height - 24;
    switch (buttonSet) {
    case 0:
        AddButton(&box, "btn_ok", MB_RESULT_OK, width - 46, y);
        box.m_enterControlId = MB_RESULT_OK;
        break;
    case 2:
        AddButton(&box, "btn_ok", MB_RESULT_YES, width - 91, y);
        AddButton(&box, "btn_cancel", MB_RESULT_NO, width - 46, y);
        box.m_enterControlId = enterIsYes ? MB_RESULT_YES : MB_RESULT_NO;
        box.m_escapeControlId = MB_RESULT_NO;
        break;
    case 4:
        AddButton(&box, "btn_cancel", MB_RESULT_CANCEL, width - 46, y);
        box.m_enterControlId = MB_RESULT_CANCEL;
        break;
    // Any other set adds no buttons and leaves the Enter and Escape ids as the caller had them.
    default:
        break;
    }
    return viewer;
}

// Passes a line length of 38 whatever the box's width, whereas LayOutBoxBody derives the first one
// from the width.
void ShowText(UITextViewer* viewer, UIWindow* box, const char* text) {
    if (!viewer)
        return;
    viewer->ClearItems();
    viewer->SendMsg(box, kMsgSetText, reinterpret_cast<intptr_t>(text), kTickLineLength, 0, 0);
}

/// Steps a box's countdown: the box answers "yes" once its time is over, and its text shows the
/// seconds left whenever they change. False when no countdown runs (any longer).
template <class Box> bool StepCountdown(Box& box, uint32_t now) {
    if (!box.m_countdownOn)
        return false;
    // Clearing the flag makes the answer a single write, since later calls return at the first
    // test. The box is not closed here.
    if (CountdownElapsed(box.m_endTime, now)) {
        g_windowMgr.m_modalResult = MB_RESULT_YES;
        box.m_countdownOn = 0;
        return false;
    }
    const int left = CountdownSecondsLeft(box.m_endTime, now);
    if (left != box.m_secondsLeft) {
        box.m_secondsLeft = left;
        // Built from the stored format each time, because m_displayText has already lost its "%d"
        // to the previous number.
        box.m_displayText = FormatCountdownText(box.m_textFormat, left);
        ShowText(box.m_textViewer, &box, box.m_displayText.c_str());
    }
    return true;
}
} // namespace

// ---------------------------------------------------------------- countdown helpers

std::string FormatCountdownText(const std::string& format, int seconds) {
    // In "Wait %d s" the mark is found at 5, so 5 characters, the number and everything from
    // position 7 are joined; 8 seconds give "Wait 8 s". A format without the mark is returned
    // whole.
    const size_t at = format.find("%d");
    if (at == std::string::npos)
        return format;
    return format.substr(0, at) + std::to_string(seconds) + format.substr(at + 2);
}

// Reading the unsigned difference as signed keeps the test right across the clock's wrap: with end
// 0xFFFFFFF0 and now 0x10 the difference is 32, so the time is over. This holds for spans below
// 2^31 ms, about 24.8 days.
bool CountdownElapsed(uint32_t end, uint32_t now) { return static_cast<int32_t>(now - end) >= 0; }

int CountdownSecondsLeft(uint32_t end, uint32_t now) {
    if (CountdownElapsed(end, now))
        return 0;
    const uint32_t left = end - now;
    // Past the test above, left lies between 1 and 2^31, so adding 999 cannot wrap. 1000 ms give 1
    // second and 1001 give 2, and 0 is never shown while time remains.
    return static_cast<int>((left + 999) / 1000);
}

// ---------------------------------------------------------------- UIMessageBox

void UIMessageBox::Setup(const char* text, int buttonSet, int defaultIsOk, uint32_t countdownMs,
                         const char* title, int width, int height, int modal, const char* picture) {
    m_textFormat = text ? text : "";
    m_displayText = m_textFormat;
    m_title = title ? title : "";
    m_startTime = plat::TimeMs();
    m_endTime = m_startTime + countdownMs;
    // Widened to 64 bits so that adding 999 cannot wrap for a countdown near the 32-bit limit.
    m_secondsLeft = static_cast<int>((static_cast<uint64_t>(countdownMs) + 999) / 1000);
    if (countdownMs != 0) {
        m_countdownOn = 1;
        // The number must be in the first text already, because StepCountdown refills the viewer
        // only when the count differs from m_secondsLeft.
        m_displayText = FormatCountdownText(m_textFormat, m_secondsLeft);
    } else {
        m_countdownOn = 0;
    }
    m_modal = modal;
    Create(width, height);
    Move(ScreenCenteredX(185), ScreenCenteredY(180));
    // Sets without an Enter button of their own answer with their closing button.
    m_enterControlId = buttonSet == 2 ? MB_RESULT_NO : MB_RESULT_CANCEL;
    // Must follow the assignment of m_enterControlId, which it replaces for sets 0, 2 and 4; the
    // value set above lasts only for other sets.
    m_textViewer = LayOutBoxBody(*this, m_displayText, picture, buttonSet, defaultIsOk != 0, width, height);
}

void UIMessageBox::OnProcess() { StepCountdown(*this, plat::TimeMs()); }

void UIMessageBox::OnDraw() {
    DrawTitleBar(1, m_title.c_str(), 0);
    DrawBackground(17, 0, "");
}

intptr_t UIMessageBox::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                          static_cast<int32_t>(d));
        // A modal box only stores the pressed id and stays open, leaving its removal to others. A
        // non-modal box closes itself and leaves the modal result alone.
        if (m_modal)
            g_windowMgr.m_modalResult = static_cast<int>(a);
        else if (a == MB_RESULT_OK || a == MB_RESULT_YES || a == MB_RESULT_NO)
            g_windowMgr.PostDestroyWindow(this);
        return 0;
    // Changes neither the format nor m_displayText, so a running countdown writes over this text
    // at its next change of second.
    case kMsgReplaceShownText:
        ShowText(m_textViewer, this, reinterpret_cast<const char*>(a));
        return 0;
    // The viewer is not touched here: the new format appears when StepCountdown next formats a
    // number, and not at all without a running countdown.
    case kMsgReplaceFormat:
        m_textFormat = a ? reinterpret_cast<const char*>(a) : "";
        return 0;
    case kMsgSetModal:
        m_modal = static_cast<int>(a);
        return 0;
    case kMsgSetKeep:
        m_keepText = a > 0 ? 1 : 0;
        return 0;
    case kMsgAskKeep:
        return m_keepText ? 1 : 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---------------------------------------------------------------- UINormalMB

void UINormalMB::Setup(UIWindow* owner, const char* text, int buttonSet, int enterIsOk, const char* title,
                       int width, int height, const char* picture) {
    m_owner = owner;
    // The serial is stored beside the pointer because a pointer alone cannot tell whether its
    // window still exists. SendMsg looks the serial up and compares the result before using
    // m_owner.
    m_ownerSerial = owner ? owner->m_serial : 0;
    m_text = text ? text : "";
    m_title = title ? title : "";
    Create(width, height);
    const double screenW = g_renderer ? g_renderer->GetWidth() : 640;
    const double screenH = g_renderer ? g_renderer->GetHeight() : 480;
    // Centres by the box's real size, unlike the fixed layout point of UIMessageBox: a box 280
    // wide on a 1024 screen lands at x 372.
    Move(static_cast<int>((screenW - width) * 0.5), static_cast<int>((screenH - height) * 0.5));
    m_textViewer = LayOutBoxBody(*this, m_text, picture, buttonSet, enterIsOk != 0, width, height);
}

void UINormalMB::SetButtonCallback(int controlId, std::function<void()> callback) {
    m_callbacks[controlId] = std::move(callback);
}

void UINormalMB::OnDraw() {
    DrawTitleBar(1, m_title.c_str(), 0);
    DrawBackground(17, 0, "");
}

intptr_t UINormalMB::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl: {
        // Posted first, so the box goes whichever branch follows. The code below still reads its
        // members, so the destruction has to happen after this call has returned.
        g_windowMgr.PostDestroyWindow(this);
        auto it = m_callbacks.find(static_cast<int>(a));
        if (it != m_callbacks.end()) {
            // A copy: the callback may make or close windows, this box among them.
            const std::function<void()> callback = it->second;
            // An id bound to an empty function still counts as bound: nothing runs, and the owner
            // is not told either.
            if (callback)
                callback();
        } else if (m_owner && g_windowMgr.FindWindowBySerial(m_ownerSerial) == m_owner) {
            m_owner->SendMsg(this, kMsgControl, kMsgBoxAnswer, a, 0, 0);
        }
        return 0;
    }
    case kMsgReplaceShownText:
        ShowText(m_textViewer, this, reinterpret_cast<const char*>(a));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---------------------------------------------------------------- UIMessageBoxAutoreturn

void UIMessageBoxAutoreturn::Setup(const char* text, uint32_t countdownMs) {
    m_textFormat = text ? text : "";
    m_displayText = m_textFormat;
    m_startTime = plat::TimeMs();
    m_endTime = m_startTime + countdownMs;
    m_totalSeconds = m_secondsLeft = static_cast<int>((static_cast<uint64_t>(countdownMs) + 999) / 1000);
    if (countdownMs != 0) {
        m_countdownOn = 1;
        m_displayText = FormatCountdownText(m_textFormat, m_secondsLeft);
    }
    Create(280, 120);
    Move(ScreenCenteredX(185), ScreenCenteredY(180));
    m_textViewer = AddTextViewer(this, 10, 22, 260, 48, m_displayText, kTickLineLength);
    m_progress = new UIBarGraph2();
    m_progress->Create(240, 15);
    m_progress->Move(20, m_h - 50);
    GetColorChipRGB(18, 2, &m_progress->m_backRed, &m_progress->m_backGreen, &m_progress->m_backBlue);
    GetColorChipRGB(22, 2, &m_progress->m_barRed, &m_progress->m_barGreen, &m_progress->m_barBlue);
    m_progress->SetRatio(0);
    AddChild(m_progress);
    AddButton(this, "btn_cancel", MB_RESULT_CANCEL, 234, 96);
    m_enterControlId = MB_RESULT_CANCEL;
}

void UIMessageBoxAutoreturn::OnProcess() {
    // One clock reading serves both the expiry test and the bar. A second, later one could already
    // be past m_endTime and make the subtraction below wrap.
    const uint32_t now = plat::TimeMs();
    if (!StepCountdown(*this, now))
        return;
    // In 64 bits: a countdown of half a day would overflow the elapsed time × 100 in 32.
    const uint64_t total = static_cast<uint64_t>(m_totalSeconds) * 1000;
    if (total != 0) {
        // With a total of 10000 and 2500 ms left, elapsed is 7500 and the ratio 75. The total is
        // rounded up to whole seconds, so a 1500 ms countdown counts as 2000 and its bar starts at
        // 25.
        const uint64_t elapsed = total - (m_endTime - now);
        m_progress->SetRatio(static_cast<float>(elapsed * 100 / total));
    }
}

void UIMessageBoxAutoreturn::OnDraw() {
    DrawBitmap(0, 0, GetBitmapRes(ResolveUiPath((UiFolderPrefix() + "win_msgbox.bmp").c_str()).c_str()),
               false);
}

intptr_t UIMessageBoxAutoreturn::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                         intptr_t d) {
    if (msg == kMsgControl) {
        // Only records the answer; the box neither closes itself nor stops its countdown here.
        g_windowMgr.m_modalResult = static_cast<int>(a);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---------------------------------------------------------------- UICntWnd

void UICntWnd::OnCreate(int cx, int cy) {
    m_numberField = new UIEditCtrl();
    m_numberField->Create(80, 16);
    m_numberField->Move(15, 22);
    // Six characters limit a typed number to 999999, well inside the int that atoi returns.
    m_numberField->SetMaxLength(6);
    m_numberField->SetBackColor(232, 232, 232);
    AddChild(m_numberField);
    g_windowMgr.SetFocus(m_numberField);
    m_numberField->SelectAll();
    m_caption = new UIStaticText();
    m_caption->Create(cx - 30, 15);
    m_caption->Move(15, 6);
    AddChild(m_caption);
    AddButton(this, "btn_ok", MB_RESULT_OK, cx - 55, cy - 32);
    m_enterControlId = MB_RESULT_OK;
}

void UICntWnd::OnDraw() { DrawSysBox(0, 0, 0, 0); }

intptr_t UICntWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        // Only OK sends the number, as the first argument of m_modeMessage, but any control id
        // closes the box. An empty field is sent as 0, because atoi yields 0 for text without
        // digits.
        if (a == MB_RESULT_OK && g_modeMgr.m_mode && m_numberField)
            g_modeMgr.m_mode->SendMsg(m_modeMessage, std::atoi(m_numberField->GetText()), 0, 0);
        g_windowMgr.PostDestroyWindow(this);
        return 0;
    case kMsgSetText:
        if (m_caption)
            m_caption->SetText(reinterpret_cast<const char*>(a));
        return 0;
    // Has to arrive before OK is pressed, since until then the number would go out under message
    // 0.
    case kMsgSetModeMessage:
        m_modeMessage = static_cast<int>(a);
        return 0;
    case kMsgSetNumber:
        if (m_numberField)
            m_numberField->SetText(std::to_string(a).c_str());
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
