/*
 * Lists players in rows of a delete button and a name button, and reports them to the server in
 * one packet each. m_targets holds the data and m_rows the child controls; SetTarget and Restore
 * fill both, RemoveRow and ReportTargets take entries out. OnCreate builds the controls and has to
 * run before the layout message, since it empties m_targets and Restore then refills it from the
 * window manager, where StoreInfo keeps the list. Commands from the controls arrive in SendMsg.
 * Buttons of a removed row are only disabled there and leave the window in OnProcess.
 */
#include "ui/windows/quest/UIMacroReporterWnd.h"

#include "actor/GameActor.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "state/GameStateJobs.h"
#include "ui/Colours.h"
#include "ui/NumberFormat.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SnapMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIRectInfo.h"
#include "world/World.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kDefaultW = 209, kDefaultH = 308;
constexpr int kNameWidth = 142, kNameFont = 13;
constexpr int kPickAlpha = 128;
constexpr uint32_t kRowBack = 0xFFE6E6E6;

// The bitmaps are set before Create because the size is read from m_bitmapWidth and
// m_bitmapHeight; a picture that leaves them at 0 still gives a button of 1 by 1. `disabled` may
// be null, and state 3 is then left unset.
UIBitmapButton* NewBitmapButton(const char* normal, const char* hover, const char* pressed,
                                const char* disabled) {
    auto* b = new UIBitmapButton();
    b->SetBitmapName(UiName(normal).c_str(), 0);
    b->SetBitmapName(UiName(hover).c_str(), 1);
    b->SetBitmapName(UiName(pressed).c_str(), 2);
    if (disabled)
        b->SetBitmapName(UiName(disabled).c_str(), 3);
    b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
    return b;
}

// Null when the current mode is not a CGameMode, so the result has to be tested before use.
CGameMode* Mode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

} // namespace

// ---------------------------------------------------------------- UIMacroReporterWnd

void UIMacroReporterWnd::OnCreate(int, int) {
    AddBaseButton();
    AddCloseButton("", 0);
    m_scroll = new UIScrollBar();
    m_scroll->Create(186, 56, 1, 216);
    AddChild(m_scroll);

    m_pickBox = new UICheckBox();
    m_pickBox->Create(42, 20);
    m_pickBox->SetBitmaps(UiName("btn_q_active_a.bmp").c_str(), UiName("btn_q_active.bmp").c_str());
    m_pickBox->Move(157, 27);
    AddChild(m_pickBox);
    m_pickBox->SetCheckSilent(0);

    m_ok = NewBitmapButton("btn_ok.bmp", "btn_ok_a.bmp", "btn_ok_b.bmp", "btn_ok_c.bmp");
    m_ok->Move(157, 285);
    m_ok->m_id = kOk;
    AddChild(m_ok);

    // The radios stand at x 14 and 69. The index is both m_value and the number compared with
    // m_reportType, so the type set before creation decides which one starts selected.
    for (int i = 0; i < 2; ++i) {
        auto* radio = new UIRadioBtn();
        radio->Create(50, 12);
        radio->Move(14 + 55 * i, 31);
        radio->SetText(GetMsgString(i == 0 ? 2887 : 2888));
        radio->m_value = i;
        radio->m_toolTip = GetMsgString(i == 0 ? 2889 : 2890);
        AddChild(radio);
        radio->SendMsg(nullptr, kMsgSelectRadio, i == m_reportType ? 1 : 0, 0, 0, 0);
        m_radios[i] = radio;
    }

    // The range field is placed by the width of the second radio's caption, so a longer
    // translation pushes it to the right. That radio starts at x 69, which leaves 14 pixels beyond
    // the caption's width.
    const int labelWidth = GetTextWidth(GetMsgString(2888), 0, 0, 12, 0);
    m_rangeEdit = new UIEditCtrl();
    m_rangeEdit->Create(15, 14);
    m_rangeEdit->Move(labelWidth + 83, 30);
    m_rangeEdit->SetMaskChar(0);
    m_rangeEdit->SetFrameColor(125, 125, 125);
    m_rangeEdit->SetFillFlag(0);
    // One character is enough, as ApplyRange accepts a single digit only.
    m_rangeEdit->SetMaxLength(1);
    AddChild(m_rangeEdit);
    m_rangeEdit->SetText(FormatNumber(m_range, 0).c_str());
    m_rangeEdit->SetHelpText(GetMsgString(2891));
    // The range can be edited only for report type 1; ChooseType keeps the same rule when the type
    // changes.
    m_rangeEdit->SetDisabled(m_reportType != 1);

    m_targets.clear();
}

// Brings back place, pick mode and targets on the layout message. A null record leaves size and
// place as they are, but the other two are restored all the same.
void UIMacroReporterWnd::Restore(UIRectInfo* record) {
    m_record = record;
    if (record) {
        // The record holds W, H, x, y in its x, y, w, h: a place that does not fit the screen
        // gives the default one at the right edge.
        const int sw = g_windowMgr.m_screenWidth, sh = g_windowMgr.m_screenHeight;
        const int w = record->x, h = record->y, x = record->w, y = record->h;
        // On a 1024 by 768 screen a 209 by 308 window may have x from 1 to 815 and y from 1 to
        // 460. Anything else, including a zeroed record, is replaced in the record itself by x
        // 765, y 230 and the default size.
        if (x <= 0 || y <= 0 || x > sw - w || y > sh - h) {
            record->x = kDefaultW;
            record->y = kDefaultH;
            record->w = sw - 259;
            record->h = (sh - kDefaultH) / 2;
        }
        Resize(record->x, record->y);
        Move(record->w, record->h);
    }
    m_pickMode = g_windowMgr.m_macroReportPick;
    if (m_pickBox)
        m_pickBox->SetCheck(m_pickMode);
    // Emptied first so that a second layout message does not double the targets. Rows need no
    // clearing, because AddTargetRow skips an actor id that already has one.
    m_targets.clear();
    for (const Target& t : g_windowMgr.m_macroReportTargets) {
        m_targets.push_back(t);
        AddTargetRow(t.actorId, t.name);
    }
    UpdateScroll();
}

// Writes size and place in the crossed order Restore reads them: width and height in x and y, the
// position in w and h. Pick mode and targets are copied to the window manager even without a
// record, so they outlast this window.
void UIMacroReporterWnd::StoreInfo() {
    if (m_record) {
        m_record->x = m_w;
        m_record->y = m_h;
        m_record->w = m_x;
        m_record->h = m_y;
    }
    g_windowMgr.m_macroReportPick = m_pickMode;
    g_windowMgr.m_macroReportTargets = m_targets;
}

// The actor must be in the world now and its display job must be a player's, otherwise nothing is
// listed. Name and job are copied into the target, so ToggleUserInfo can still show them after the
// actor has gone.
void UIMacroReporterWnd::SetTarget(uint32_t actorId) {
    CGameMode* mode = Mode();
    CGameActor* actor = mode && mode->m_world ? mode->m_world->FindActor(static_cast<int>(actorId)) : nullptr;
    if (!actor)
        return;
    const int job = actor->GetDisplayJob();
    if (!CGameStateJobs::IsPcJob(job))
        return;
    const std::string name = mode->GetActorName(static_cast<int>(actorId));
    // Keeps an id from entering m_targets twice. AddTargetRow makes its own test on m_rows, so
    // picking a listed player again changes neither list.
    if (std::none_of(m_targets.begin(), m_targets.end(),
                     [&](const Target& t) { return t.actorId == actorId; }))
        m_targets.push_back({name, actorId, static_cast<uint16_t>(job)});
    AddTargetRow(actorId, name);
    UpdateScroll();
}

void UIMacroReporterWnd::SetTargetFromActor(CGameActor* actor) {
    if (actor)
        SetTarget(static_cast<uint32_t>(actor->m_gid));
}

// Packet 0x0a6c, low byte first: the id, x and y in two bytes each, the range in one. An x of 300
// goes out as 2c 01. Writing single bytes keeps the layout free of padding and of the machine's
// byte order.
void UIMacroReporterWnd::SendReport(int x, int y, int range) {
    uint8_t packet[7] = {0x6c,
                         0x0a,
                         static_cast<uint8_t>(x),
                         static_cast<uint8_t>(x >> 8),
                         static_cast<uint8_t>(y),
                         static_cast<uint8_t>(y >> 8),
                         static_cast<uint8_t>(range)};
    CVelConnection::GetInstance().SendPacket(sizeof packet, packet);
}

void UIMacroReporterWnd::AddTargetRow(uint32_t actorId, const std::string& name) {
    // The label's m_id is the actor id, so it serves as the key for finding duplicates.
    for (const auto& row : m_rows)
        if (row.second && static_cast<uint32_t>(row.second->m_id) == actorId)
            return;
    auto* remove = NewBitmapButton("basic_interface\\que_close_on.bmp", "basic_interface\\que_close_off.bmp",
                                   "basic_interface\\que_close_off.bmp", nullptr);
    remove->m_id = kDeleteRow;
    // The delete buttons share one command id, so the actor id has to be kept apart from it, in
    // m_userData.
    remove->m_userData = static_cast<int32_t>(actorId);
    // New rows start inactive at no particular place; OnDraw positions and activates those in
    // view.
    remove->Activate(false);
    AddChild(remove);
    auto* label = new UITextButton();
    label->SetText("", 0x2D2D2D, 0, kNameFont, 0, 0);
    label->SetText(name.c_str(), 0x2D2D2D, 0, kNameFont, 0, 0);
    label->FitWidth(kNameWidth, kNameFont + 2);
    label->SetToolTip(name.c_str());
    label->m_id = static_cast<int>(actorId);
    label->Activate(false);
    AddChild(label);
    m_rows.emplace_back(remove, label);
}

// Fits the scroll state to the number of rows. With 13 rows the highest first row is 3 and
// m_firstRow is clamped to 0..3; with ten or fewer the list goes back to row 0 and the wheel does
// nothing. An empty list returns at once.
void UIMacroReporterWnd::UpdateScroll() {
    if (m_rows.empty() || !m_scroll)
        return;
    const int rows = static_cast<int>(m_rows.size());
    const int max = rows - kVisibleRows;
    if (max > 0) {
        m_scrollable = 1;
        m_scroll->SetRange(max, kVisibleRows, rows);
        m_firstRow = std::clamp(m_firstRow, 0, max);
        m_scroll->SetPos(m_firstRow);
    } else {
        m_scrollable = 0;
        m_firstRow = 0;
        m_scroll->SetRange(0, kVisibleRows, rows);
    }
    m_scroll->Invalidate();
    Invalidate();
}

// Adds the delta unchecked and lets UpdateScroll clamp it, so the result is the change really
// made. With 13 rows and first row 2, a delta of 9 gives 11, is clamped to 3 and returns 1.
int UIMacroReporterWnd::ScrollBy(int delta) {
    const int before = m_firstRow;
    m_firstRow += delta;
    if (m_firstRow != before)
        UpdateScroll();
    // Clamped by the scroll state: without rows nothing moves.
    if (m_rows.empty() || !m_scroll)
        m_firstRow = before;
    return m_firstRow - before;
}

// Lays out the rows as well as drawing: scrolling only changes m_firstRow, and the buttons take
// their new places here. The OK button is disabled for as long as m_targets is empty.
void UIMacroReporterWnd::OnDraw() {
    if (m_ok) {
        m_ok->m_disabled = m_targets.empty() ? 1 : 0;
        m_ok->Invalidate();
    }
    FillRoundBox(0, 0, m_w, m_h, kArgbWhite);
    DrawTitleBar(1, "", 0);
    DrawButtonBar(1, 0, 1);
    for (int k = 0; k < kVisibleRows; ++k)
        FillBox(14, 56 + 22 * k, 169, 18, kRowBack);
    // Any row may have been in view at the last draw, so all are switched off before the visible
    // ones are switched on. Otherwise rows scrolled out would stay active at their old places.
    for (auto& [remove, label] : m_rows) {
        remove->Activate(false);
        label->Activate(false);
    }
    for (int row = m_firstRow; row < m_firstRow + kVisibleRows && row < static_cast<int>(m_rows.size());
         ++row) {
        // The slot within the view, 22 pixels apart. With m_firstRow 3, row 5 takes slot 2: its
        // grey bar is at y 100, the delete button at 103 and the name at 101.
        const int k = row - m_firstRow;
        auto& [remove, label] = m_rows[static_cast<size_t>(row)];
        remove->Move(15, 59 + 22 * k);
        remove->Activate(true);
        label->Move(36, 57 + 22 * k);
        label->Activate(true);
    }
}

void UIMacroReporterWnd::OnProcess() {
    // Buttons leave one frame after their row: the one removed may be the sender still on the stack.
    for (auto it = m_pendingDeletions.begin(); it != m_pendingDeletions.end();) {
        auto* button = dynamic_cast<UIButton*>(*it);
        // Retire sets m_disabled before it queues a button, which is the mark looked for here.
        if (button && button->m_disabled) {
            RemoveChild(button, true);
            it = m_pendingDeletions.erase(it);
        } else {
            ++it;
        }
    }
    // ReportTargets empties the list without invalidating the window; this redraw on each pass
    // picks up such changes, including the state of the OK button.
    Invalidate();
}

// While pick mode is on, a press in the top 17 pixels starts no drag.
void UIMacroReporterWnd::OnLBtnDown(int x, int y) {
    if (m_pickMode && y < 17)
        return;
    // A frame drag without the frame's fade: the window's opacity tells the pick mode.
    BeginDrag(x, y);
    g_snapMgr.OnAnchorPress(this);
}

// A release is ignored unless this window holds the capture, so a button pressed elsewhere and let
// go here does not relink the window.
void UIMacroReporterWnd::OnLBtnUp(int, int) {
    if (g_windowMgr.GetCapture() != this)
        return;
    g_windowMgr.m_lastPressedWindowId = -1;
    g_windowMgr.ReleaseCapture();
    g_snapMgr.Relink(this);
}

// Sent through the window's own kMsgScroll, so that the wheel is clamped by ScrollBy like the
// other ways of scrolling. A negative delta goes three rows down, any other three up.
void UIMacroReporterWnd::OnWheel(int delta) {
    if (m_scrollable)
        SendMsg(m_scroll, kMsgScroll, delta < 0 ? 3 : -3, 0, 0, 0);
}

// Takes a single digit from the field. "3" is accepted and the text left alone; "8" becomes
// kMaxRange, 5, and is written back. An empty or non-digit text keeps the old m_range and puts it
// back into the field.
void UIMacroReporterWnd::ApplyRange() {
    const char* text = m_rangeEdit ? m_rangeEdit->GetText() : nullptr;
    if (text && std::strlen(text) == 1 && text[0] >= '0' && text[0] <= '9') {
        m_range = text[0] - '0';
        if (m_range <= kMaxRange)
            return;
        m_range = kMaxRange;
    }
    if (m_rangeEdit)
        m_rangeEdit->SetText(FormatNumber(m_range, 0).c_str());
}

// Both radios are cleared before the sender is set, so no more than one is ever left selected.
// Without a sender both stay off and the range field is disabled.
void UIMacroReporterWnd::ChooseType(UIWindow* sender, int type) {
    m_reportType = type;
    for (UIRadioBtn* radio : m_radios)
        if (radio)
            radio->SendMsg(nullptr, kMsgSelectRadio, 0, 0, 0, 0);
    if (sender)
        sender->SendMsg(nullptr, kMsgSelectRadio, 1, 0, 0, 0);
    if (m_rangeEdit) {
        m_rangeEdit->SetDisabled(sender == nullptr || sender != m_radios[1]);
        m_rangeEdit->Invalidate();
    }
}

// Marks both buttons of a row and queues them for OnProcess. The caller has to drop the pair from
// m_rows too, or OnDraw would go on using buttons that have been removed.
void UIMacroReporterWnd::Retire(std::pair<UIBitmapButton*, UITextButton*> row) {
    for (UIButton* button : {static_cast<UIButton*>(row.first), static_cast<UIButton*>(row.second)}) {
        button->m_disabled = 1;
        button->Invalidate();
        m_pendingDeletions.push_back(button);
    }
}

// The target is found by actor id, the row by the button that sent the command. A button already
// retired matches no row, so a second press cannot queue it twice. UpdateScroll then pulls the
// view back if needed: 13 rows at first row 3 become 12 at first row 2.
void UIMacroReporterWnd::RemoveRow(UIWindow* deleteButton, uint32_t actorId) {
    std::erase_if(m_targets, [actorId](const Target& t) { return t.actorId == actorId; });
    auto row =
        std::find_if(m_rows.begin(), m_rows.end(), [&](const auto& r) { return r.first == deleteButton; });
    if (row != m_rows.end()) {
        Retire(*row);
        m_rows.erase(row);
    }
    UpdateScroll();
}

void UIMacroReporterWnd::ReportTargets() {
    // The ids are gathered before the question, so the number asked about and the packets sent
    // agree even if m_targets changes while the box is open.
    std::vector<uint32_t> ids;
    for (const Target& t : m_targets)
        if (std::find(ids.begin(), ids.end(), t.actorId) == ids.end())
            ids.push_back(t.actorId);
    const std::string question = FormatMsgText(GetMsgString(2876), {MsgArg(static_cast<int>(ids.size()))});
    if (g_windowMgr.ShowMessageBox(question.c_str(), 2, 1, 1, 0, BoxTitle(), 280,
                                   120, 0) == MB_RESULT_NO)
        return;
    for (uint32_t id : ids) {
        // Packet 0x0a56 with the actor id in four bytes, low byte first: 2000000 goes out as 80 84
        // 1e 00.
        uint8_t packet[6] = {0x56,
                             0x0a,
                             static_cast<uint8_t>(id),
                             static_cast<uint8_t>(id >> 8),
                             static_cast<uint8_t>(id >> 16),
                             static_cast<uint8_t>(id >> 24)};
        CVelConnection::GetInstance().SendPacket(sizeof packet, packet);
    }
    // Emptied after sending, so pressing OK again does not repeat the report. Answering No returns
    // earlier and keeps the list.
    m_targets.clear();
    for (const auto& row : m_rows)
        Retire(row);
    m_rows.clear();
}

// Opens the name and job label under the clicked row, or closes the one already open.
void UIMacroReporterWnd::ToggleUserInfo(UIWindow* nameButton, uint32_t actorId) {
    auto target = std::find_if(m_targets.begin(), m_targets.end(),
                               [actorId](const Target& t) { return t.actorId == actorId; });
    if (target == m_targets.end())
        return;
    auto row =
        std::find_if(m_rows.begin(), m_rows.end(), [&](const auto& r) { return r.second == nameButton; });
    // Position among the visible rows, used for the label's height: row 7 with first row 5 is slot
    // 2, which puts the label 122 pixels below the window's top.
    const int k = row == m_rows.end() ? 0 : static_cast<int>(row - m_rows.begin()) - m_firstRow;
    // A successful delete means a label was open, so this click only closes it, even when it fell
    // on another name.
    if (g_windowMgr.DeleteWindow(UIMacroUserInfoWnd::kWindowId))
        return;
    if (auto* info =
            dynamic_cast<UIMacroUserInfoWnd*>(g_windowMgr.MakeWindow(UIMacroUserInfoWnd::kWindowId))) {
        info->Move(m_x + 15, m_y + 78 + 22 * k);
        info->SetInfo(target->name, target->job);
    }
}

// The scroll messages return the number of rows moved. Most other messages are handled and then
// still passed to the base class.
intptr_t UIMacroReporterWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) {
    switch (msg) {
    case kMsgScroll:
        return ScrollBy(static_cast<int>(a));
    case kMsgPageUp:
        return ScrollBy(-(kVisibleRows - 1));
    case kMsgPageDown:
        return ScrollBy(kVisibleRows - 1);
    case kMsgEnter:
        if (sender && sender == m_rangeEdit)
            ApplyRange();
        break;
    case kMsgControl:
        switch (a) {
        case kClose:
            g_windowMgr.DeleteWindow(kWindowId);
            // Returns at once, because the base handler must not run on a window that has just
            // been deleted.
            return 0;
        case kDeleteRow:
            RemoveRow(sender, static_cast<uint32_t>(b));
            break;
        case kPick:
            if (sender && sender == m_pickBox) {
                m_pickMode = b != 0 ? 1 : 0;
                // The window turns half transparent, 128 of 255, while pick mode is on.
                StartFade(m_pickMode ? kPickAlpha : 255);
            }
            break;
        case kReportType:
            ChooseType(sender, static_cast<int>(b));
            break;
        case kOk:
            ReportTargets();
            break;
        default:
            break;
        }
        break;
    case kMsgLayout:
        Restore(reinterpret_cast<UIRectInfo*>(a));
        break;
    case kMsgLink:
        ToggleUserInfo(sender, static_cast<uint32_t>(a));
        break;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---------------------------------------------------------------- UIMacroUserInfoWnd

void UIMacroUserInfoWnd::OnCreate(int, int) { AddCloseButton("", 0); }

void UIMacroUserInfoWnd::OnDraw() {
    ClearBitmap(0xFFFAFAFA);
    TextOut(5, 5, m_name.c_str(), 0, 0, 12, 0x000000, 1);
    TextOut(5, 20, m_jobName.c_str(), 0, 0, 12, 0x000000, 0);
}

void UIMacroUserInfoWnd::SetInfo(const std::string& name, int job) {
    m_name = name;
    // GetJobName may give null, which a std::string cannot be assigned from; the label then shows
    // the name alone.
    const char* jobName = g_jobState.GetJobName(job);
    m_jobName = jobName ? jobName : "";
    Invalidate();
}

intptr_t UIMacroUserInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) {
    if (msg == 6 && a == kClose) {
        g_windowMgr.DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
