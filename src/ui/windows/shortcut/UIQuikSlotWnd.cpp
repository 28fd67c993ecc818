/*
 * Shows two quick slots and lets the player use, drag, replace and inspect the skill or item in
 * them. The shared shortcut state is the source: Refresh turns its slots 36 and 37 into local
 * copies, left blank when the skill or item isn't available, and drawing and mouse handling read
 * those copies. A drop therefore changes the shared state first and calls Refresh afterwards.
 * Mouse handlers turn a point into column 0 or 1 through HitColumn, where -1 means no slot.
 * OnProcess requests a redraw when the visible content changed, and OnDraw lists the shown skills
 * and ends by drawing their cool-down wipes.
 */
#include "ui/windows/shortcut/UIQuikSlotWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "data/tables/SkillQuery.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateItems.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "state/GameStateSprites.h"
#include "ui/DragInfo.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/shortcut/ShortcutRules.h"
#include "ui/windows/shortcut/ShortcutWipes.h"

#include <string>

using shortcut::ModeMsg;
using shortcut::ShowSlotDescription;
using shortcut::SkillOf;
using shortcut::SlotItem;

namespace {

constexpr int kQuickSource = 16, kShopListSource = 6;
// The quick slots follow the bar's 36 slots in the shared numbering, so column 1 is slot 37.
constexpr int kFirstQuickSlot = 36;
constexpr uint32_t kHoverBox = 0xFFB4FFB4;

} // namespace

int UIQuikSlotWnd::HitColumn(int x, int y) const {
    // From x 59 to the right edge lies the part of the window without slots, whose clicks
    // OnLBtnDown passes to the frame.
    if (y > 23 || y < 0 || (x > 58 && x < m_w))
        return -1;
    // Columns repeat every 29 pixels from x 4. At x 40 this gives 36 / 29 = 1.
    const int c = (x - 4) / 29;
    // A point left of the window or right of its edge would name a third column (or a negative
    // one) that the callers index the two copies with.
    if (c < 0 || c > 1)
        return -1;
    // Leaves a gap between the slots: x 31 still divides to column 0 but lies past its limit of
    // 30, so it hits nothing.
    return x <= 29 * c + 30 ? c : -1;
}

int UIQuikSlotWnd::GetColumnX(int column) {
    switch (column) {
    case 0:
        return 5;
    case 1:
        return 34;
    default:
        return -1;
    }
}

// Writes into the record that FirstLayout was given, so that call has to come first.
void UIQuikSlotWnd::StoreInfo() {
    WriteLayout(m_layout, *this);
}

void UIQuikSlotWnd::FirstLayout(UIRectInfo* record) {
    // The pointer is kept for StoreInfo, so the record must outlive its use by this window. With a
    // null record nothing is refreshed or moved.
    m_layout = record;
    if (!record)
        return;
    const int sw = g_windowMgr.m_screenWidth, sh = g_windowMgr.m_screenHeight;
    // The saved place counts only if the whole window fits on the current screen. At a width of
    // 1024, x 1000 with w 77 fails because 1000 is more than 947, and the window goes to x 900, y
    // 0.
    const bool valid = record->w > 0 && record->h > 0 && record->x >= 0 && record->x <= sw - record->w &&
                       record->y >= 0 && record->y <= sh - record->h;
    if (!valid) {
        record->x = sw - 124;
        record->y = 0;
        record->w = 77;
        record->h = 34;
    }
    Refresh();
    Move(record->x, record->y);
}

void UIQuikSlotWnd::Refresh() {
    for (int i = 0; i < 2; ++i) {
        SHORTCUT_SLOT& copy = m_copies[static_cast<size_t>(i)];
        // Cleared first, so every path below that finds nothing usable leaves the column empty
        // instead of showing its former content.
        copy = SHORTCUT_SLOT();
        const SHORTCUT_SLOT source = g_shortcutState.GetShortcutSlot(kFirstQuickSlot + i);
        if (source.id == 0)
            continue;
        if (source.kind == 1) {
            CSkillInfo own;
            g_skillState.GetPlayerSkillInfo(own, source.id);
            // A skill missing from the player's own list loses its wipe in this column; the lookup
            // below may still find it among the companions' skills.
            if (own.m_nId == 0)
                shortcut::RemoveWipeOfSkillAt(shortcut::SlotWindow::Quick, source.id, i);
            const CSkillInfo s = shortcut::FindSlotSkill(source.id);
            if (s.m_nId != 0 && s.m_nLevel != 0) {
                copy.kind = 1;
                copy.id = source.id;
                // The saved level is used only if GetSkillUseLevel gives a value other than 0.
                // With 5 saved and a record level of 10, the slot shows 5 in that case and 10
                // otherwise.
                copy.count =
                    static_cast<int16_t>(g_skillState.GetSkillUseLevel(source.id) != 0 ? source.count : s.m_nLevel);
            }
            continue;
        }
        const CItemRecord item = SlotItem(source.id);
        // The count stays 0 for items, because their quantity is read from the inventory when it
        // is drawn or shown in the balloon.
        if (item.m_index != 0 && item.m_isIdentified) {
            copy.kind = 0;
            copy.id = source.id;
        }
    }
    Invalidate();
}

void UIQuikSlotWnd::UseColumn(int column) {
    // Only the two columns exist.
    if (column != 0 && column != 1)
        return;
    // The copy only names the skill or item. Its record is looked up again here, so something lost
    // since the last Refresh isn't used.
    const SHORTCUT_SLOT& copy = m_copies[static_cast<size_t>(column)];
    if (copy.id == 0)
        return;
    if (copy.kind == 1) {
        const CSkillInfo s = SkillOf(copy.id);
        if (s.m_nId != 0 && s.m_nLevel != 0)
            ModeMsg(modemsg::kSkillFromSlot, reinterpret_cast<intptr_t>(&s), copy.count);
        return;
    }
    const CItemRecord item = SlotItem(copy.id);
    if (item.m_index != 0)
        shortcut::UseSlotItem(shortcut::SlotWindow::Quick, item);
}

void UIQuikSlotWnd::OnProcess() {
    // Drawn again when the hovered column, a slot's icon or number changed, or while wipes run.
    m_look.assign(reinterpret_cast<const char*>(&m_hoverColumn), sizeof m_hoverColumn);
    for (const SHORTCUT_SLOT& copy : m_copies)
        shortcut::AppendSlotLook(m_look, copy);
    if (m_look != m_drawnLook || shortcut::SlotWipesPending()) {
        // Swapping stores the new look without copying and leaves the old buffer for the next
        // frame to overwrite.
        m_drawnLook.swap(m_look);
        Invalidate();
    }
}

void UIQuikSlotWnd::OnDraw() {
    DrawBackground(0, 0, "basic_interface\\quickslot.bmp");
    if (m_hoverColumn != -1)
        FillBox(GetColumnX(m_hoverColumn), 5, 24, 24, kHoverBox);
    // Rebuilt on each draw, so DrawWipes attaches new wipes only to skills visible now.
    g_shortcutState.m_quickCooldownSlots.clear();
    for (int i = 0; i < 2; ++i) {
        const SHORTCUT_SLOT& copy = m_copies[static_cast<size_t>(i)];
        const int x = GetColumnX(i);
        if (copy.id == 0)
            continue;
        if (copy.kind == 1) {
            const CSkillInfo s = SkillOf(copy.id);
            if (s.m_nId == 0)
                continue;
            if (CBitmapRes* icon = GetUiBitmap(CGameStateSprites::GetUiItemBitmapPath(s.m_pszIdName)))
                DrawBitmap(x, 5, icon, true);
            // The position is the column, 0 or 1, not the shared slot number; the wipe functions
            // called on a drop use the same numbering.
            g_shortcutState.m_quickCooldownSlots.push_back({copy.id, i, x, 5});
            if (copy.count != 0) {
                const std::string level = std::to_string(copy.count);
                // White copies one pixel right, left, below and above the final place form an
                // outline, so the black number drawn over them stays readable on a dark icon.
                for (const auto& [dx, dy] : {std::pair{15, 20}, {13, 20}, {14, 21}, {14, 19}})
                    TextOut(x + dx, dy, level.c_str(), 0, 0, 11, 0xFFFFFF);
                TextOut(x + 14, 20, level.c_str(), 0, 0, 11, 0x000000);
            }
            continue;
        }
        const CItemRecord item = SlotItem(copy.id);
        if (item.m_index != 0)
            DrawItemIconWithCount(x, 5, item, 0, 0);
    }
    // Wipes are built in screen coordinates, so the window's origin is converted first. They come
    // last because the list must already hold both columns.
    int sx = 0, sy = 0;
    LocalToScreen(&sx, &sy);
    shortcut::DrawWipes(shortcut::SlotWindow::Quick, g_shortcutState.m_quickCooldownSlots, 0, sx, sy);
}

void UIQuikSlotWnd::OnLBtnDown(int x, int y) {
    if (x > 59 && x < m_w) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // While a replay plays, a slot can't be dragged; the frame part above still responds.
    if (g_replayPlaying)
        return;
    const int c = HitColumn(x, y);
    if (c == -1)
        return;
    const SHORTCUT_SLOT& copy = m_copies[static_cast<size_t>(c)];
    CGameMode* mode = CurrentGameMode();
    if (copy.id == 0 || !mode)
        return;
    if (copy.kind == 1) {
        const CSkillInfo s = SkillOf(copy.id);
        // The column goes along with the drag so that OnDrop can tell which slot the skill left.
        if (s.m_nId != 0 && s.m_nLevel != 0)
            mode->BeginDragSkill(kQuickSource, copy.id, s.m_pszIdName, copy.count, c);
        return;
    }
    const CItemRecord item = SlotItem(copy.id);
    if (item.m_index != 0)
        mode->BeginDragItem(kQuickSource, item, item.m_count, -1);
}

void UIQuikSlotWnd::OnLBtnDblClk(int x, int y) {
    const int c = HitColumn(x, y);
    // Goes through the window's own message, so a double click and a kMsgUseSlot from elsewhere
    // run the same code.
    if (c != -1)
        SendMsg(nullptr, kMsgUseSlot, c, 0, 0, 0);
}

void UIQuikSlotWnd::OnRBtnDown(int x, int y) {
    if (y > 23 || (x > 58 && x < m_w))
        return;
    const int c = HitColumn(x, y);
    if (c == -1)
        return;
    const SHORTCUT_SLOT& copy = m_copies[static_cast<size_t>(c)];
    if (copy.id == 0)
        return;
    // The description opens 24 pixels right of the pointer, which applies to skills only.
    ShowSlotDescription(this, copy.kind, copy.id, m_x + x + 24, m_y + y);
}

void UIQuikSlotWnd::OnMouseHover(int x, int y) {
    const int c = HitColumn(x, y);
    // Redraws only when the column changes, not on each mouse movement; the balloon below is
    // requested every time.
    if (c != m_hoverColumn) {
        m_hoverColumn = c;
        Invalidate();
    }
    if (c == -1)
        return;
    const SHORTCUT_SLOT& copy = m_copies[static_cast<size_t>(c)];
    std::string text;
    if (copy.id != 0 && copy.kind == 1) {
        // Skills whose cost is a percentage get a pattern with a doubled percent sign, which
        // stands for a single one in the text.
        const char* pattern =
            CGameStateSkills::IsPercentSpSkill(copy.id) ? "%s Use Lv %d (Sp : %d%%)" : "%s Use Lv %d (Sp : %d)";
        text = FormatMsgText(
            pattern, {GetSkillName(copy.id), int{copy.count}, GetLevelUseSpAmount(copy.id, copy.count)});
    } else if (copy.id != 0) {
        const CItemRecord item = SlotItem(copy.id);
        text = FormatMsgText(GetMsgString(183), {item.GetDisplayName(), item.m_count});
    }
    // An empty slot leaves the text empty, so no balloon appears.
    if (text.empty())
        return;
    if (CMode* mode = g_modeMgr.m_mode) {
        // Starts above the hovered slot in window coordinates, x 4 or 33, and is converted to
        // screen coordinates in place.
        int sx = 29 * c + 4, sy = -17;
        LocalToScreen(&sx, &sy);
        mode->ShowHelpBalloon(text.c_str(), sx, sy, 0xFFFFFFFFu, 0);
    }
}

void UIQuikSlotWnd::OnDrop(int x, int y, const CDragInfo* info) {
    if (info && info->m_isSkill) {
        const int d = HitColumn(x, y);
        // The extra value is read as a column only if the drag began in the quick slots. For other
        // sources -1 matches neither column, so a drop outside can't clear one.
        const int source = info->m_kind == kQuickSource ? info->m_extra : -1;
        if (d != -1) {
            const CSkillInfo s = SkillOf(info->m_index);
            if (s.m_nId != 0 && s.m_nLevel != 0) {
                g_shortcutState.SetExtraShortcut(1, info->m_index, info->m_skillLevel, d);
                // The wipe follows after the slot is stored, and Refresh comes last because it
                // rebuilds the copies from the stored slots.
                shortcut::MoveQuickWipeOnDrop(info->m_index, source, d, GetColumnX(d));
                Refresh();
            }
        } else if (source == 0 || source == 1) {
            // The null test matters: RemoveWipeAt takes a null entry to mean any entry and would
            // then remove another skill's wipe at this column.
            if (RunningCooldown* entry = shortcut::FindCoolingEntry(info->m_index))
                shortcut::RemoveWipeAt(shortcut::SlotWindow::Quick, source, entry);
            // A skill dragged out of its slot and dropped outside both columns empties that slot,
            // stored as id 0.
            g_shortcutState.SetExtraShortcut(1, 0, 0, source);
            Refresh();
        }
    } else if (info && info->m_kind != kShopListSource) {
        CItemRecord item;
        // The drag names the item by inventory index, while the slot stores its item id, so the
        // record is needed to get from one to the other.
        g_itemState.FindInventoryItemByIndex(item, info->m_index);
        const int d = HitColumn(x, y);
        if (item.m_index != 0 && item.m_isIdentified && shortcut::MayDropItem(item.m_type, item.m_location) &&
            d != -1) {
            g_shortcutState.SetExtraShortcut(0, item.GetItemId(), 0, d);
            // An item has no cool-down wipe here, so one left by a skill in this column has to go.
            if (d != info->m_extra)
                shortcut::RemoveWipeAt(shortcut::SlotWindow::Quick, d);
            Refresh();
        }
    }
    // Sent on every path, even for a refused drop or a null info, so the mode learns that the drag
    // has ended.
    ModeMsg(modemsg::kEndDrag, 0);
}

intptr_t UIQuikSlotWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgRebuild:
        // Needed after the shared slots or the records behind them change elsewhere, as the copies
        // don't follow by themselves.
        Refresh();
        return 0;
    case kMsgLayout:
        FirstLayout(reinterpret_cast<UIRectInfo*>(a));
        return 0;
    case kMsgUseSlot:
        UseColumn(static_cast<int>(a));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
