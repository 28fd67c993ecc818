/*
 * Draws the tracked quests as a stack of text blocks and offers a menu on a right click on a
 * title. Layout decides which quests are shown and at what height, and both OnDraw and
 * HitTestQuest use it, so a click finds what was drawn. The hit is kept in m_clickedIndex,
 * OfferMenu fills m_menu from it, and the choice comes back as kMsgMenuChoice to RunCommand. That
 * index is a position in the manager's `ongoing` map, not a block number.
 */
#include "ui/windows/quest/UIQuestDisplay.h"

#include "3dlib/Renderer.h"
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "app/Mouse.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "ui/TextLayout.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/menu/UIMenuWnd.h"
#include "ui/windows/quest/UIRenewDetailQuestInfoWnd.h"
#include "ui/windows/quest/UIRenewQuestWnd.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kMsgDetail = 1622, kMsgToggle = 351, kMsgDone = 2030;
constexpr int kTitleLine = 10, kSummaryBytes = 30;

int Len(const std::string& s) { return static_cast<int>(s.size()); }

/// A drawn block's height by its objective count: 50 with one objective, 80 with two or three,
/// 40 without (counts above three list none).
int BlockHeight(int8_t objectives) {
    // A negative count takes 50 as well, though OnDraw lists no objectives for it.
    if (objectives == 1 || objectives < 0)
        return 50;
    if (objectives >= 2 && objectives <= 3)
        return 80;
    return 40;
}

} // namespace

std::vector<UIQuestDisplay::Block> UIQuestDisplay::Layout() {
    std::vector<Block> blocks;
    CRenewQuestMgr* mgr = CRenewQuestMgr::GetInstance();
    if (!mgr)
        return blocks;
    int index = 0, top = 0;
    // `index` advances over quests that are skipped too, because RunCommand walks the whole map
    // with it. If the first quest is inactive and the next two have one objective each, their
    // blocks get indices 1 and 2 and tops 0 and 50. kMaxShown limits the blocks, not the quests
    // looked at.
    for (auto it = mgr->ongoing.begin(); it != mgr->ongoing.end() && int(blocks.size()) < kMaxShown;
         ++it, ++index) {
        const CQuestInfo& q = it->second;
        if (!q.active || !q.simpleView)
            continue;
        const int height = BlockHeight(q.huntCount);
        blocks.push_back({it->first, index, top, height});
        top += height;
    }
    return blocks;
}

// Colour codes go first, then the nested calls run from the inside out: links, navigation, tip
// boxes, items and info blocks. Text tags are expanded only when a codec exists, and quest tags
// are taken out last.
std::string UIQuestDisplay::CleanText(const std::string& text) {
    std::string s = StripColorCodesN(text.c_str(), Len(text));
    s = RemoveInfoBlocks(StripItemTags(StripTipboxTags(StripNaviTags(StripUrlTags(s)))));
    if (g_tagCodec)
        s = ExpandTextTags(s);
    return StripQuestTags(CTagCodec::FormatFirstNaviLink(s));
}

// Measured after the tags are gone, so markup does not use up the 30 bytes. The dots are added on
// top, which makes a cut line up to 33 bytes long.
std::string UIQuestDisplay::SummaryLine(const std::string& summary) {
    std::string s = CleanText(summary);
    if (Len(s) > kSummaryBytes)
        s = CutTextToBytes(s.c_str(), kSummaryBytes) + "...";
    return s;
}

// Only the title strip counts, both ends included: a block at top 50 is hit from y 50 to 60, while
// its summary at 65 is not. Returns -1 when no title is there.
int UIQuestDisplay::HitTestQuest(int y) const {
    // The blocks as drawn: a right click picks the quest whose title is drawn there.
    for (const Block& b : Layout())
        if (b.top <= y && y <= b.top + kTitleLine)
            return b.mapIndex;
    return -1;
}

void UIQuestDisplay::OnDraw() {
    ClearBitmap(kDCColorKey);
    CRenewQuestMgr* mgr = CRenewQuestMgr::GetInstance();
    if (!mgr)
        return;
    for (const Block& b : Layout()) {
        const CQuestInfo& q = mgr->GetQuestInfo(b.questId, nullptr);
        const int y = b.top;
        const std::string title =
            q.title.empty() ? FormatMsgText("Unknown Quest, ID = %d", {b.questId}) : q.title;
        TextOutShadow(0, y, title.c_str(), Len(title), 0x00D6E1, 0, 0, 12, 0);
        if (!q.descriptions.empty()) {
            const std::string summary = SummaryLine(q.summary);
            if (!summary.empty())
                TextOutShadow(0, y + 15, summary.c_str(), Len(summary), 0xFFFFFF, 0, 0, 12, 0);
        }
        if (q.huntCount < 1 || q.huntCount > CQuestInfo::kMaxHunts)
            continue;
        // An objective that requires nothing is skipped but keeps its slot, since the height below
        // comes from `i`.
        for (int i = 0; i < q.huntCount; ++i) {
            if (q.huntRequired[i] <= 0)
                continue;
            const std::string text = CleanText(QuestObjectiveText(q, i));
            // Three of five gives "( 3 / 5 )"; only when both counts are equal does the done text
            // take the place of the numbers.
            const std::string line =
                q.huntCurrent[i] == q.huntRequired[i]
                    ? FormatMsgText("%s ( %s )", {text, GetMsgString(kMsgDone)})
                    : FormatMsgText("%s ( %d / %d )", {text, int(q.huntCurrent[i]), int(q.huntRequired[i])});
            // Objectives are 13 pixels apart, the third at y + 54, inside the 80 that BlockHeight
            // reserves. The black copy one pixel lower and to the right is drawn first and acts as
            // a shadow.
            const int yi = y + 28 + 13 * i;
            TextOut(11, yi + 1, line.c_str(), Len(line), 0, 12, 0, 0);
            TextOut(10, yi, line.c_str(), Len(line), 0, 12, 0xFFFFFF, 0);
        }
    }
}

// Saves the show state where kMsgLayout reads it back; without a layout record there is nowhere to
// keep it.
void UIQuestDisplay::StoreInfo() {
    if (m_layout)
        m_layout->extra[0] = m_show;
}

void UIQuestDisplay::OnRBtnUp(int, int y) {
    const int hit = HitTestQuest(y);
    if (hit != m_clickedIndex)
        Invalidate();
    // Set before the message is sent, because OfferMenu reads it to decide whether there is
    // anything to offer. A click beside the titles resets it to -1.
    m_clickedIndex = hit;
    if (hit != -1)
        SendMsg(this, kMsgOfferMenu, 0, 0, 0, 0);
}

void UIQuestDisplay::OfferMenu() {
    // A menu still open is deleted first, so the entries are not added to its old ones.
    if (g_windowMgr.GetWindow(kWndMenu))
        g_windowMgr.DeleteWindow(kWndMenu);
    // The order of the entries matters: the choice comes back as an index into m_menu.
    m_menu.clear();
    if (m_clickedIndex != -1) {
        m_menu.push_back({GetMsgString(kMsgDetail), kCmdDetail});
        m_menu.push_back({GetMsgString(kMsgToggle), kCmdToggle});
    }
    if (m_menu.empty())
        return;
    UIWindow* menu = g_windowMgr.MakeWindow(kWndMenu);
    if (!menu)
        return;
    // The text pointers belong to the member m_menu, so they stay valid after this method returns,
    // until the next offer rebuilds it.
    for (const MenuEntry& e : m_menu)
        menu->SendMsg(this, kMsgMenuAdd, reinterpret_cast<intptr_t>(e.text.c_str()), 0, 0, 0);
    menu->SendMsg(this, kMsgMenuOwner, kWndQuestDisplay, 0, 0, 0);
    if (auto* list = dynamic_cast<UIMenuWnd*>(menu))
        list->m_targetId = kWndQuestDisplay;
    menu->SendMsg(this, kMsgMenuFit, 0, 0, 0, 0);
    const int W = g_renderer ? g_renderer->GetWidth() : g_windowMgr.m_screenWidth;
    const int H = g_renderer ? g_renderer->GetHeight() : g_windowMgr.m_screenHeight;
    // Keeps the menu on the screen: with the mouse at 750, a menu 100 wide on a screen of 800
    // opens at 700. The lower bound of 1 wins when the menu is larger than the screen.
    const int x = std::max(1, std::min(g_mouse.m_x + 1, W - menu->m_w));
    const int y = std::max(1, std::min(g_mouse.m_y + 1, H - menu->m_h));
    menu->Move(x, y);
}

// Both indices are checked again, as the quest map may have shrunk while the menu was open.
void UIQuestDisplay::RunCommand(int entry) {
    CRenewQuestMgr* mgr = CRenewQuestMgr::GetInstance();
    if (!mgr || entry < 0 || entry >= static_cast<int>(m_menu.size()) || m_clickedIndex < 0 ||
        m_clickedIndex >= static_cast<int>(mgr->ongoing.size()))
        return;
    const auto it = std::next(mgr->ongoing.begin(), m_clickedIndex);
    const uint32_t id = it->first;
    if (m_menu[static_cast<size_t>(entry)].command == kCmdDetail) {
        if (auto* detail =
                dynamic_cast<UIRenewDetailQuestInfoWnd*>(g_windowMgr.MakeWindow(kWndRenewDetailQuestInfo)))
            detail->ShowQuest(id, false);
    } else {
        // Passes on the opposite of the current flag; this method does not change the quest's own
        // copy.
        SendQuestActiveFlag(id, !it->second.active);
        Invalidate();
    }
}

intptr_t UIQuestDisplay::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgLayout:
        m_layout = reinterpret_cast<UIRectInfo*>(a);
        // The record may be null, and the show state then stays as it is.
        if (m_layout)
            SetShow(m_layout->extra[0]);
        return 0;
    case kMsgOfferMenu:
        OfferMenu();
        return 0;
    case kMsgMenuChoice:
        RunCommand(static_cast<int>(a));
        return 0;
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}
