/*
 * Runs two small notice windows that are driven by messages and draw from values worked out
 * beforehand. The obtained-item notice builds its text, width and start time when the text message
 * arrives, and its process step closes the window once the time is up. The comparison window
 * recomputes its sums on each compare or refresh message and draws the stored results. The
 * identified flag has to reach the obtain notice before its text, because the text is built with
 * it.
 */
#include "ui/windows/item/UIItemNoticeWnds.h"

#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "platform/time/Time.h"
#include "state/GameStateEquip.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr uint32_t kUp = 0x0000FF, kEqual = 0x505050, kDown = 0xFF0000;
} // namespace

// ---- obtained item --------------------------------------------------------------------------

void UINotifyItemObtainWnd::OnDraw() {
    DrawSysBox(0, 0, 0, 0);
    if (!m_name.empty())
        DrawItemIconByName(13, 5, m_name.c_str(), m_identified);
    // Money has no item to name: its text is the message itself.
    if (m_money)
        TextOut(13, 10, m_text.c_str(), 0, 0, 12, 0, 0);
    else
        DrawObtainedItemText(41, 10, m_w - 49, m_item, 0, 12);
}

void UINotifyItemObtainWnd::OnProcess() {
    if (plat::TimeMs() - m_shownAt > kShowMs)
        g_windowMgr.DeleteWindow(kWndNotifyItemObtain);
}

intptr_t UINotifyItemObtainWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                        intptr_t d) {
    switch (msg) {
    case kMsgIdentified:
        m_identified = a != 0 ? 1 : 0;
        return 0;
    case kMsgItem:
        if (const auto* item = reinterpret_cast<const CItemRecord*>(a))
            m_item = *item;
        return 0;
    case kMsgShowText: {
        m_money = a != 0 ? 1 : 0;
        // Only one of the two branches fills m_name: money clears it, so an icon from an earlier
        // item is not drawn beside the amount. For an item, `c` points to the id as text, and a
        // null pointer is turned into an empty string before std::string sees it.
        if (m_money) {
            char digits[32];
            m_text = FormatMsgText(GetMsgString(327),
                                   {std::string(FormatIntWithCommas(static_cast<int>(b), digits))});
            m_name.clear();
        } else {
            const char* id = reinterpret_cast<const char*>(c);
            m_name = id ? id : "";
            CItemRecord named;
            named.Clear();
            named.SetItemId(std::atoi(m_name.c_str()));
            // The display name is taken from this temporary record, so the flag stored by the
            // earlier message must be copied in before GetDisplayName is called.
            named.m_isIdentified = m_identified;
            m_text = FormatMsgText(GetMsgString(153), {named.GetDisplayName(), static_cast<int>(b)});
        }
        int width = GetTextWidth(m_text.c_str(), 0, 0, 12, 0) + 54;
        // Rounds the width up to a multiple of 28: a text 100 wide needs 154 with its margins, and
        // (154 + 27) / 28 * 28 gives 168.
        width = std::max((width + 27) / 28 * 28, 34);
        if (width != m_w)
            Resize(width, m_h);
        Invalidate();
        // Restarts the display time, so a further notice in the same window gets its full five
        // seconds.
        m_shownAt = plat::TimeMs();
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---- attack and defence comparison --------------------------------------------------------------

void UIItemParamChangeDisplayWnd::OnCreate(int, int) { SendMsg(this, kMsgRefresh, 0, 0, 0, 0); }

void UIItemParamChangeDisplayWnd::ItemValues(int itemId, int* attack, int* defence) {
    const ITEM_DESC& desc = FindItemDesc(itemId);
    // Only a list of exactly two numbers is read as attack and defence; a list of any other length
    // gives 0 for both, which also keeps the indexing in range.
    const bool two = desc.params.size() == 2;
    *attack = two ? desc.params[0] : 0;
    *defence = two ? desc.params[1] : 0;
}

void UIItemParamChangeDisplayWnd::SumWornValues() {
    m_attackNow = m_defenceNow = 0;
    int mask = 0;
    for (int slot = 0; slot < 8; ++slot) {
        CItemRecord r;
        g_equipState.GetEquipSlotItem(r, slot);
        if (r.m_index == 0 || r.m_count != 1)
            continue;
        const int places = FindItemDesc(r.GetItemId()).equipLocation;
        // `mask` gathers the places already counted. An item with places 34 that sits in two slots
        // adds its values at the first one, where 34 & 0 is 0, and is passed over at the second,
        // where 34 & 34 is not.
        if ((places & mask) == 0) {
            int a = 0, d = 0;
            ItemValues(r.GetItemId(), &a, &d);
            m_attackNow += a;
            m_defenceNow += d;
        }
        mask |= places;
    }
}

CItemRecord UIItemParamChangeDisplayWnd::FindWornItem(int mask) const {
    CItemRecord none;
    none.Clear();
    // A mask of -1 has every bit set and would match the first worn item that has a place, so it
    // is answered with an empty record.
    if (mask == -1)
        return none;
    for (int slot = 0; slot < 8; ++slot) {
        CItemRecord r;
        g_equipState.GetEquipSlotItem(r, slot);
        if (r.m_index != 0 && r.m_count == 1 && (FindItemDesc(r.GetItemId()).equipLocation & mask) != 0)
            return r;
    }
    return none;
}

void UIItemParamChangeDisplayWnd::Compute() {
    SumWornValues();
    const int candidate = std::atoi(m_itemId.c_str());
    ItemValues(candidate, &m_newAttack, &m_newDefence);
    const CItemRecord replaced = FindWornItem(FindItemDesc(candidate).equipLocation);
    if (replaced.m_index != 0)
        ItemValues(replaced.GetItemId(), &m_oldAttack, &m_oldDefence);
    else
        m_oldAttack = m_oldDefence = 0;
    // Swaps one item's share of the worn total for the candidate's: with 100 worn, 30 from the
    // replaced item and 45 from the new one, the result is 45 + 100 - 30 = 115. When nothing is
    // replaced the old share is 0.
    m_attackAfter = m_newAttack + m_attackNow - m_oldAttack;
    m_defenceAfter = m_newDefence + m_defenceNow - m_oldDefence;
    Invalidate();
}

void UIItemParamChangeDisplayWnd::DrawArrow(int left, int now, int after) {
    const int l = left, r = left + 8, m = left + 4;
    if (now < after)
        FillTriangle(m, 11, l, 19, r, 19, kUp);
    else if (now > after)
        FillTriangle(l, 11, r, 11, m, 19, kDown);
    else {
        // Equal values get a flat bar, 8 wide and 4 high, put together from two triangles that
        // share a diagonal.
        FillTriangle(l, 13, r, 13, l, 17, kEqual);
        FillTriangle(r, 13, l, 17, r, 17, kEqual);
    }
}

void UIItemParamChangeDisplayWnd::OnDraw() {
    DrawSysBox(0, 0, 0, 0);
    const auto number = [this](int x, int v) {
        const std::string text = std::to_string(v);
        TextOut(x, 10, text.c_str(), 0, 0, 12, 0, 0);
    };
    TextOut(20, 10, GetMsgString(269), 0, 0, 12, 0, 0);
    number(70, m_attackNow);
    DrawArrow(90, m_attackNow, m_attackAfter);
    number(110, m_attackAfter);
    TextOut(152, 10, GetMsgString(270), 0, 0, 12, 0, 0);
    number(202, m_defenceNow);
    DrawArrow(222, m_defenceNow, m_defenceAfter);
    number(242, m_defenceAfter);
}

void UIItemParamChangeDisplayWnd::StoreInfo() { WriteLayout(m_layout, *this); }

intptr_t UIItemParamChangeDisplayWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                              intptr_t d) {
    switch (msg) {
    case kMsgCompare:
        m_itemId = a ? reinterpret_cast<const char*>(a) : "";
        m_itemFlag = static_cast<int>(b);
        Compute();
        return 0;
    case kMsgRefresh:
        // The item id from the last compare is used again, so a change of worn equipment shows up
        // without the item being sent a second time.
        Compute();
        return 0;
    case kMsgLayout:
        m_layout = TakeLayout(this, a, UIRectInfo::ITEMPARAMCHANGEDISPLAY);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
