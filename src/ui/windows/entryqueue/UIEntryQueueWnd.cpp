/*
 * Lets the player browse the battlefields and apply for one. The list box and the detail rows are
 * tied together by the manager's selectedQueue: a picked line is resolved to a queue, ShowDetails
 * stores it there, and drawing and applying read it back. An application passes the local checks,
 * then a yes/no question, and then goes to the manager. The window's place is held in a layout
 * record that arrives by message and is written back by StoreInfo.
 */
#include "ui/windows/entryqueue/UIEntryQueueWnd.h"

#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "state/GuildInfo.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/entryqueue/EntryQueueShared.h"
#include "ui/windows/entryqueue/UIEntryQueueListBox.h"
#include "ui/windows/login/LoginShared.h"

#include <algorithm>
#include <string>

using namespace entry_queue_wnd;

namespace {
constexpr int kSize = 350;
constexpr int kRowX = 157, kFirstRowY = 165, kRowStep = 20, kRowHeight = 25;
constexpr int kFirstLabelMsg = 2139;
/// Waiting after a battlefield before the next application.
constexpr int kStatusApplyCooldown = 668;

// The default choice when the window opens; null for an empty list, which the callers accept as no
// selection.
EntryQueueInfo* FirstQueue() {
    return g_entryQueueList.empty() ? nullptr : g_entryQueueList.begin()->second.get();
}

// Read afresh at each use instead of being cached in the window, because the selection can change
// between calls.
EntryQueueInfo* SelectedQueue() { return g_entryQueueMgr ? g_entryQueueMgr->selectedQueue : nullptr; }

int TextWidthOf(UIWindow* w, const std::string& text) {
    return w->GetTextWidth(text.c_str(), static_cast<int>(text.size()), 0, 12, 0);
}

// Rules 1 and 2 use one level value and rule 3 uses both; another rule number gets the fixed text
// 2154, which takes no value.
std::string ConditionText(const EntryQueueInfo& q) {
    switch (q.levelRule) {
    case 1:
        return FormatMsgText(GetMsgString(2151), {q.levelValue1});
    case 2:
        return FormatMsgText(GetMsgString(2152), {q.levelValue1});
    case 3:
        return FormatMsgText(GetMsgString(2153), {q.levelValue1, q.levelValue2});
    default:
        return GetMsgString(2154);
    }
}
} // namespace

void UIEntryQueueWnd::OnCreate(int, int) {
    Resize(kSize, kSize);
    AddBaseButton();
    AddCloseButton("", 0);

    m_listBox = new UIEntryQueueListBox();
    m_listBox->Create(10, 40, 130, 270, 0);
    m_listBox->m_backRed = m_listBox->m_backGreen = m_listBox->m_backBlue = 240;
    AddChild(m_listBox);
    // Queues sharing a display name get one line, which stands for the first of them in the list's
    // order.
    for (const auto& [id, queue] : g_entryQueueList)
        if (queue)
            m_listBox->AddQueue(queue->displayName, id);
    if (g_entryQueueMgr)
        g_entryQueueMgr->selectedQueue = FirstQueue();

    // Row i takes message 2139 + i and sits 20 pixels below the one before: row 0 at y = 165, row
    // 6 with message 2145 at y = 285.
    for (int i = 0; i < kRowCount; ++i) {
        const std::string text = GetMsgString(kFirstLabelMsg + i);
        auto* label = new UIStaticText();
        label->Create(TextWidthOf(this, text), kRowHeight);
        label->Move(kRowX, kFirstRowY + kRowStep * i);
        label->SetText(text.c_str());
        AddChild(label);
        m_labels[i] = label;
    }
    for (int i = 0; i < kRowCount; ++i) {
        // The value texts are created without a position; ShowDetails places them beside their
        // labels once their contents are known.
        auto* value = new UIStaticText();
        value->Create(157, kRowHeight);
        AddChild(value);
        m_values[i] = value;
    }
    // Must follow both loops, since it fills the value texts and needs the labels' positions and
    // widths.
    ShowDetails(FirstQueue());

    const int y = m_h - 24;
    const std::string folder = BattlefieldFolder();
    AddButton(this, folder + "apply_individual", kApplyAlone, 8, y);
    AddButton(this, folder + "apply_party", kApplyParty, 101, y);
    AddButton(this, folder + "apply_guild", kApplyGuild, 194, y);
    m_helpButton = AddButton(this, folder + "btn_help", kHelp, m_w - 62, y);
}

void UIEntryQueueWnd::ShowDetails(EntryQueueInfo* queue) {
    if (g_entryQueueMgr)
        g_entryQueueMgr->selectedQueue = queue;
    // Starts as empty strings, so a null queue clears the rows instead of leaving the details of
    // the previous one.
    std::string texts[kRowCount];
    if (queue) {
        texts[0] = queue->displayName;
        texts[1] = queue->goal;
        texts[2] = FormatMsgText(GetMsgString(2150), {queue->teamSize, queue->opponentSize});
        texts[3] = ConditionText(*queue);
        texts[4] = queue->rewardWin;
        texts[5] = queue->rewardDraw;
        texts[6] = queue->rewardLose;
    }
    for (int i = 0; i < kRowCount; ++i) {
        UIStaticText* value = m_values[i];
        if (!value)
            continue;
        // The width follows the new text, so a longer value than the last one is not held to the
        // old width.
        value->Resize(TextWidthOf(this, texts[i]), kRowHeight);
        value->SetText(texts[i].c_str());
        const UIStaticText* label = m_labels[i];
        // Values start five pixels after their own label, so their left edges differ with the
        // label widths: a label 40 wide at x = 157 puts its value at x = 202.
        if (label)
            value->Move(label->m_x + label->m_w + 5, label->m_y);
    }
    InvalidateAll();
}

int UIEntryQueueWnd::GetSelectedLine() const { return m_listBox ? m_listBox->m_selected : -1; }

void UIEntryQueueWnd::OnDraw() {
    DrawTitleBar(0, GetMsgString(1539), 0);
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
    // The picture is looked up from the current selection at each draw; with no selection or no
    // bitmap the area is left as background.
    if (const EntryQueueInfo* queue = SelectedQueue()) {
        const std::string path = UiFolderPrefix() + BattlefieldFolder() + queue->pictureFile;
        if (CBitmapRes* picture = GetBitmapRes(ResolveUiPath(path.c_str()).c_str()))
            DrawBitmap(157, 25, picture, false);
    }
    const char* caption = GetMsgString(2149);
    TextOutShadow(10, 23, caption, static_cast<int>(std::char_traits<char>::length(caption)), 0x000000,
                  0xC0C0C0, 0, 12, 0);
}

// Writes to the record remembered by the kMsgLayout case of SendMsg.
void UIEntryQueueWnd::StoreInfo() {
    WriteLayout(m_savedRect, *this);
}

bool UIEntryQueueWnd::MayApply(int type) const {
    // Shows the reason and yields false, so a check can refuse in one return. The checks run in
    // order and the first failure ends them, so the player sees one box at most.
    auto refuse = [](int msgId) {
        ShowBox(msgId);
        return false;
    };
    // This check and the next apply to all three kinds of application; applying alone has no
    // others.
    if (g_mapState.IsMapTypeProperty19())
        return refuse(2155);
    if (CGameMode::HasStatusIcon(kStatusApplyCooldown))
        return refuse(2156);
    const EntryQueueInfo* queue = SelectedQueue();
    // Without a queue there is nothing to compare the team with; the question then asks nothing.
    const uint32_t teamSize = queue ? static_cast<uint32_t>(queue->teamSize) : UINT32_MAX;
    // Membership comes first, then leadership, then size. Only members online count: with a team
    // size of 5, six online are refused, while five online out of eight pass.
    if (type == CEntryQueueMgr::APPLY_PARTY) {
        if (g_partyState.GetPartyMemberCount() == 0)
            return refuse(2157);
        if (!g_partyState.m_isPartyLeader)
            return refuse(2158);
        if (teamSize < static_cast<uint32_t>(g_partyState.CountOnlinePartyMembers()))
            return refuse(2159);
    } else if (type == CEntryQueueMgr::APPLY_GUILD) {
        // A guild id below 1 means the player has no guild; the remaining checks mirror those for
        // a party.
        if (g_guildInfo.m_nGuildId < 1)
            return refuse(2160);
        if (!g_guildInfo.m_bIsMaster)
            return refuse(2161);
        if (teamSize < static_cast<uint32_t>(g_guildInfo.m_nOnlineCount))
            return refuse(2162);
    }
    return true;
}

void UIEntryQueueWnd::ApplyAfterQuestion(int type, int questionMsg) {
    // The checks come before the question, so the player is not asked to confirm an application
    // that would be refused at once.
    if (!MayApply(type))
        return;
    const EntryQueueInfo* queue = SelectedQueue();
    if (!queue)
        return;
    // The question shows the display name, while the application itself is sent with the queue's
    // name field.
    const std::string question = FormatMsgText("%s %s", {queue->displayName, GetMsgString(questionMsg)});
    if (login_wnd::AskBox(question.c_str(), 2) != MB_RESULT_YES)
        return;
    // The server's packets run while the box is open and may have dropped the selection.
    if (const EntryQueueInfo* still = SelectedQueue())
        g_entryQueueMgr->Apply(static_cast<uint16_t>(type), still->name);
}

intptr_t UIEntryQueueWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        switch (a) {
        case kApplyAlone:
            ApplyAfterQuestion(CEntryQueueMgr::APPLY_ALONE, 2146);
            return 0;
        case kApplyParty:
            ApplyAfterQuestion(CEntryQueueMgr::APPLY_PARTY, 2147);
            return 0;
        case kApplyGuild:
            ApplyAfterQuestion(CEntryQueueMgr::APPLY_GUILD, 2148);
            return 0;
        case kHelp:
            ToggleWindow(kWndEntryQueueHelp);
            return 0;
        case kCloseButtonId:
            // Recorded before the window is deleted; the return then follows at once, as nothing
            // more may be done with the window.
            RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                              static_cast<int32_t>(d));
            g_windowMgr.DeleteWindow(kWndEntryQueue);
            return 0;
        default:
            return 0;
        }
    case kMsgLayout: {
        auto* rect = reinterpret_cast<UIRectInfo*>(a);
        // Keeps the pointer and not a copy, so the record must outlive the window's use of it. A
        // null record clears the pointer.
        m_savedRect = rect;
        if (!rect)
            return 0;
        const UIRectInfo::Context screen = g_windowMgr.RectContext();
        // Summed in 64 bits, so a huge stored x or width cannot overflow and slip past the screen
        // test.
        const int64_t right = int64_t(rect->x) + rect->w, bottom = int64_t(rect->y) + rect->h;
        if (rect->w <= 0 || rect->h <= 0 || rect->x < 0 || rect->y < 0 || right > screen.screenWidth ||
            bottom > screen.screenHeight) {
            // An empty or partly off-screen rectangle is replaced in the record itself. Width and
            // height serve the test alone: the window is moved but keeps the size set in OnCreate.
            rect->x = 350, rect->y = 150, rect->w = 280, rect->h = 360;
        }
        Move(rect->x, rect->y);
        return 0;
    }
    case kMsgLinePicked: {
        // The list names itself before the line; the replay hands the line alone.
        const int line = static_cast<int>(sender && sender == m_listBox ? b : a);
        if (!m_listBox)
            return 0;
        // GetQueueId gives -1 for a line that does not exist; it is looked up like any id, and a
        // miss leaves the details as they are.
        const auto it = g_entryQueueList.find(m_listBox->GetQueueId(line));
        if (it == g_entryQueueList.end())
            return 0;
        // A click in the list has already set m_selected to this line, so the branch matters for a
        // replayed pick, where the highlight must be moved here.
        if (m_listBox->m_selected != line) {
            m_listBox->m_selected = line;
            m_listBox->Invalidate();
        }
        ShowDetails(it->second.get());
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
