/*
 * Draws and runs a grid of 36 shortcut positions, nine to a row, that point into the game state's
 * slots. Refresh builds the table from display position to game-state slot, and drawing, using,
 * dragging and tooltips read slots through that table. Anything that changes the slots or their
 * rotation therefore sends kMsgRebuild afterwards. HitSlot turns a window point into a column and,
 * as a side effect, stores the point's row in the game state's m_nShortcutPage, so handlers call
 * it first and read the row from there. OnProcess compares what would be shown with what was last
 * drawn, and OnDraw hands the cooling skills' places to the wipes.
 */
#include "ui/windows/shortcut/UIShortCutWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "data/tables/SkillQuery.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "state/GameStateSprites.h"
#include "ui/Colours.h"
#include "ui/DragInfo.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/shortcut/ShortcutRules.h"
#include "ui/windows/shortcut/ShortcutWipes.h"

#include <algorithm>
#include <string>

using shortcut::ModeMsg;
using shortcut::ShowSlotDescription;
using shortcut::SkillOf;
using shortcut::SlotItem;

namespace {

// Values of a drag's m_kind: drags begun on the bar carry 7, and OnDrop takes no item from a drag
// that carries 6.
constexpr int kBarSource = 7, kBarShopListSource = 6;
// Equals kColumns * kMaxRows and the size of m_slotOfPosition, so a position below it is a valid
// index there.
constexpr int kSlots = 36;
constexpr uint32_t kBarHoverBox = 0xFFB4FFB4;
constexpr uint32_t kRowNumberColour = 0x2F4A4A;

// Indexed by button (0 minus, 1 plus), then by picture state. The minus button has no fourth
// picture, and the null entry makes MakeButton leave that state unset.
const char* const kButtonPictures[2][4] = {
    {"Shortcut\\btn_minus_normal.bmp", "Shortcut\\btn_minus_over.bmp", "Shortcut\\btn_minus_press.bmp",
     nullptr},
    {"Shortcut\\btn_plus_normal.bmp", "Shortcut\\btn_plus_over.bmp", "Shortcut\\btn_plus_press.bmp",
     "Shortcut\\btn_plus_disable.bmp"},
};

// The bitmaps must be set before Create, because the button takes its size from them. The caller
// still has to place the button and add it as a child.
UIBitmapButton* MakeButton(int which, int id) {
    auto* b = new UIBitmapButton();
    for (int s = 0; s < 4; ++s)
        if (const char* name = kButtonPictures[which][s])
            b->SetBitmapName(UiName(name).c_str(), s);
    b->Create(b->m_bitmapWidth, b->m_bitmapHeight);
    b->m_id = id;
    return b;
}

/// The plus button at four rows shows its disabled picture while it still works.
void ShowPlusAsLast(UIBitmapButton* plus, bool last) {
    // Only the first three states are swapped, as the fourth holds the disabled picture from
    // MakeButton on. With last false the loop puts the usual pictures back, so the call can be
    // repeated after each change of rows.
    for (int s = 0; s < 3; ++s)
        plus->SetBitmapName(UiName(last ? kButtonPictures[1][3] : kButtonPictures[1][s]).c_str(), s);
    plus->Invalidate();
}

// Takes a game-state index, not a display position: go through m_slotOfPosition first. The result
// is a copy, so changing it does not change the game state.
SHORTCUT_SLOT Slot(int index) { return g_shortcutState.GetShortcutSlot(index); }

/// A skill slot the character can use: the skill known at a level, reaching the slot's.
bool SkillUsable(const CSkillInfo& s, const SHORTCUT_SLOT& slot) {
    // For a skill slot, count is the level to use: a slot at level 5 works with the skill at 5 or
    // 7, but not at 3. A slot with level 0 is unusable.
    return s.m_nId != 0 && s.m_nLevel != 0 && slot.count != 0 && s.m_nLevel >= slot.count;
}

std::string Number(int n) { return std::to_string(n); }

/// The bar position of a column of the shown page; -1 for no column or a position past the bar.
int PagePosition(int column) {
    if (column == -1)
        return -1;
    // Column 4 on page 2 gives 4 + 9 * 2 = 22. The page must already be that of the point in
    // question, which holds right after HitSlot found a column.
    const int p = column + UIShortCutWnd::kColumns * g_shortcutState.m_nShortcutPage;
    return p < 0 || p >= kSlots ? -1 : p;
}
} // namespace

// The base move comes first, so the snap offset is worked out for the new place and added to it.
// The top edge is then held at 0 or below it on the screen, and the snap rectangle is updated last
// to match the final position.
void UIShortCutWnd::Move(int x, int y) {
    UIWindow::Move(x, y);
    int dx = 0, dy = 0;
    g_windowMgr.GetScreenSnapOffset(this, &dx, &dy, 0);
    m_x += dx;
    m_y = std::max(0, m_y + dy);
    g_windowMgr.UpdateSnapRect(this);
}

void UIShortCutWnd::StoreInfo() {
    // m_layout is the pointer FirstLayout was given, not a copy, so the record has to outlive this
    // window's use of it.
    WriteLayout(m_layout, *this);
}

void UIShortCutWnd::SetShow(int flag) {
    UIFrameWnd::SetShow(flag);
    if (flag) {
        // Rebuilding here brings in slot changes made while the bar was hidden. Only a shown bar
        // keeps a snap rectangle; hiding removes it.
        SendMsg(nullptr, kMsgRebuild, 0, 0, 0, 0);
        Invalidate();
        g_windowMgr.UpdateSnapRect(this);
    } else {
        g_windowMgr.RemoveSnapRect(this);
    }
}

void UIShortCutWnd::OnCreate(int, int) {
    if (UIBitmapButton* close = AddCloseButton("F12", 0))
        close->Move(m_w - 10, 0);
    m_slotOfPosition.fill(0);
    m_minus = MakeButton(0, kMinusButton);
    // These button places are provisional: PlaceButtons works them out again from the window's
    // size once the layout arrives.
    m_minus->Move(276, 0);
    AddChild(m_minus);
    // Matches the starting single row, which cannot shrink further; PlaceButtons switches the
    // button on when more rows are shown.
    m_minus->Activate(false);
    m_plus = MakeButton(1, kPlusButton);
    m_plus->Move(276, 19);
    AddChild(m_plus);
    SendMsg(nullptr, kMsgRebuild, 0, 0, 0, 0);
}

void UIShortCutWnd::OnProcess() {
    // Besides the column, this updates m_hoverRow and the game state's page every frame, so the
    // page follows the mouse while it is over a row and keeps its last value afterwards.
    m_hoverColumn = HitSlot(g_mouse.m_x - m_x, g_mouse.m_y - m_y);
    // The bar shows the hovered slot, the slots' icons and numbers and, while drawing, builds the
    // wipes: it is drawn again when one of them changed, not on every frame.
    m_look.clear();
    // The raw bytes of each int have a fixed width, so two different sets of values cannot produce
    // the same prefix.
    for (int v : {m_hoverColumn, m_hoverRow, static_cast<int>(g_shortcutState.m_nShortcutPage), m_shownRows})
        m_look.append(reinterpret_cast<const char*>(&v), sizeof v);
    for (int p = 0; p < kColumns * m_shownRows && p < kSlots; ++p)
        shortcut::AppendSlotLook(m_look, Slot(m_slotOfPosition[static_cast<size_t>(p)]));
    // Wipes still pending force a redraw even with an unchanged look, since only drawing builds
    // them.
    if (m_look != m_drawnLook || shortcut::SlotWipesPending()) {
        // Swapping keeps both strings' buffers for reuse; the old look left in m_look is cleared
        // at the start of the next frame.
        m_drawnLook.swap(m_look);
        Invalidate();
    }
}

int UIShortCutWnd::HitSlot(int x, int y) {
    m_hoverRow = -1;
    // The upper limit on y also keeps the row below m_shownRows: with four rows y is at most 131,
    // and (131 - 4) / 33 is 3.
    if (y <= 3 || y >= kRowHeight * m_shownRows || x < 15 || x > 275)
        return -1;
    // Rows start at y 4: 4 to 36 is row 0 and 37 begins row 1.
    const int r = (y - 4) / kRowHeight;
    m_hoverRow = r;
    g_shortcutState.m_nShortcutPage = static_cast<uint8_t>(r);
    // The 6-pixel band under a row still names its row, but is no slot to hover over.
    if (y > kRowHeight * r + 30)
        m_hoverRow = -1;
    // Columns are 29 pixels apart and 27 of them count as a hit. x 41 is column 0, 42 and 43 fall
    // in the gap and give -1, and 44 is column 1. The page has been stored by then even for a
    // point in the gap.
    const int c = (x - 15) / 29;
    return x <= 29 * c + 41 ? c : -1;
}

void UIShortCutWnd::FirstLayout(UIRectInfo* record) {
    m_layout = record;
    if (record) {
        UIRectInfo::Context ctx;
        ctx.screenWidth = g_windowMgr.m_screenWidth;
        ctx.screenHeight = g_windowMgr.m_screenHeight;
        // A record under one row high would show no row and leave no button to bring one back.
        if (!UIRectInfo::IsUsable(UIRectInfo::SHORTCUT, *record, ctx) || record->h < kRowHeight)
            UIRectInfo::SetDefault(UIRectInfo::SHORTCUT, *record, ctx);
    }
    // Without a record the bar opens at 67 pixels, which the division below turns into two rows.
    const int h = record ? record->h : 2 * kRowHeight + 1;
    Resize(m_w, h);
    m_shownRows = std::clamp(h / kRowHeight, 1, kMaxRows);
    PlaceButtons();
    SendMsg(nullptr, kMsgRebuild, 0, 0, 0, 0);
    // Moving comes after resizing so that snapping works with the final size.
    if (record)
        Move(record->x, record->y);
}

void UIShortCutWnd::Relayout() {
    // The row count decides the height, so a resize message ends up restoring the height that fits
    // the rows. This also trims a loaded height that is no whole number of rows, such as 67 to 66,
    // at the next change.
    if (kRowHeight * m_shownRows == m_h)
        return;
    Resize(m_w, kRowHeight * m_shownRows);
    PlaceButtons();
}

void UIShortCutWnd::PlaceButtons() {
    // Both buttons come from OnCreate; a layout that arrives before then has nothing to place.
    if (!m_minus || !m_plus)
        return;
    // Measured from the bottom right corner: plus sits 2 pixels off the bottom, and minus ends 4
    // pixels above it. Both need the window's new height, so Resize has to run first.
    m_minus->Move(m_w - m_minus->m_w - 2, m_h - m_minus->m_h - m_plus->m_h - 6);
    m_plus->Move(m_w - m_plus->m_w - 2, m_h - m_plus->m_h - 2);
    m_minus->Activate(m_shownRows > 1);
    m_plus->Activate(true);
    ShowPlusAsLast(m_plus, m_shownRows >= kMaxRows);
}

void UIShortCutWnd::OnPlus() {
    if (!m_show) {
        g_windowMgr.ShowWindow(36, true);
        return;
    }
    // Pressing repeatedly goes through 2, 3 and 4 rows, then hides the bar and sets it back to one
    // row. The next press only shows it again, with that one row.
    if (++m_shownRows > kMaxRows) {
        m_shownRows = 1;
        g_windowMgr.ShowWindow(36, false);
    }
    Relayout();
}

void UIShortCutWnd::Refresh() {
    for (int p = 0; p < kSlots; ++p) {
        // Recorded for empty and item slots too, before the checks below skip them, so that the
        // whole table is valid afterwards.
        const int index = g_shortcutState.ShortcutSlotIndex(p);
        m_slotOfPosition[static_cast<size_t>(p)] = index;
        const SHORTCUT_SLOT slot = Slot(index);
        if (slot.kind != 1 || slot.id == 0)
            continue;
        CSkillInfo own;
        g_skillState.GetPlayerSkillInfo(own, slot.id);
        // The player's own skills are asked separately from FindSlotSkill below: a skill missing
        // there loses its wipe at this position, while the slot itself stays filled.
        if (own.m_nId == 0)
            shortcut::RemoveWipeOfSkillAt(shortcut::SlotWindow::Bar, slot.id, p);
        const CSkillInfo s = shortcut::FindSlotSkill(slot.id);
        if (s.m_nId != 0 && s.m_nLevel != 0 && g_skillState.GetSkillUseLevel(slot.id) == 0) {
            // The slot follows the skill's level when no use level was chosen.
            const auto level = static_cast<uint16_t>(s.m_nLevel);
            // The level is written straight into the packed slot bytes, low byte at offset 5 and
            // high byte at 6: level 300 becomes 44 and 1. The local slot is a copy and would not
            // carry the change.
            g_shortcutState.m_shortcutSlots[static_cast<size_t>(index) * SHORTCUT_SLOT::kSize + 5] =
                static_cast<uint8_t>(level);
            g_shortcutState.m_shortcutSlots[static_cast<size_t>(index) * SHORTCUT_SLOT::kSize + 6] =
                static_cast<uint8_t>(level >> 8);
        }
    }
    Invalidate();
}

void UIShortCutWnd::UseSlot(int column, int row) {
    // The numbered keys and other windows name the slot: one outside the bar is ignored.
    if (column < 0 || column >= kColumns || row < 0 || row >= kMaxRows)
        return;
    const SHORTCUT_SLOT slot = Slot(m_slotOfPosition[static_cast<size_t>(kColumns * row + column)]);
    if (slot.id == 0)
        return;
    if (slot.kind == 1) {
        const CSkillInfo s = SkillOf(slot.id);
        // The message carries a pointer to the local s, which is valid only until this function
        // returns.
        if (SkillUsable(s, slot))
            ModeMsg(modemsg::kSkillFromSlot, reinterpret_cast<intptr_t>(&s), slot.count);
        return;
    }
    const CItemRecord item = SlotItem(slot.id);
    // A zero m_index means no item was found for the slot's id, and nothing is used.
    if (item.m_index != 0)
        shortcut::UseSlotItem(shortcut::SlotWindow::Bar, item);
}

void UIShortCutWnd::Rotate(int rows) {
    // Whole turns drop out: 5 rows turn the bar by one, and 4 leave it as it is. Negative counts
    // are ignored.
    if (rows >= kMaxRows)
        rows %= kMaxRows;
    if (rows <= 0)
        return;
    // From offset 3, two more rows give 5 % 4 = 1. The wipes turn by the same number of rows so
    // that they stay with their skills, and the rebuild then renews the position table.
    g_shortcutState.m_nShortcutRowOffset = (g_shortcutState.m_nShortcutRowOffset + rows) % kMaxRows;
    shortcut::RotateBarWipes(rows);
    SendMsg(nullptr, kMsgRebuild, 0, 0, 0, 0);
}

void UIShortCutWnd::OnDraw() {
    CBitmapRes* frame = GetUiBitmap(UiName("Shortcut\\shortcut_frame.bmp"));
    for (int i = 0; i < m_shownRows; ++i)
        DrawBitmap(0, kRowHeight * i, frame, false);
    // Drawn before the icons so that they lie on top. The page stands for the hovered row here, as
    // HitSlot sets both together.
    if (m_hoverRow != -1 && m_hoverColumn != -1)
        FillBox(SlotX(m_hoverColumn), 5 + kRowHeight * g_shortcutState.m_nShortcutPage, 24, 24, kBarHoverBox);
    // Rebuilt on each draw from the skills that really get an icon, so a wipe is never handed over
    // for an empty, unusable or hidden position.
    g_shortcutState.m_shortcutCooldownSlots.clear();
    for (int r = 0; r < m_shownRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int p = kColumns * r + c, x = SlotX(c), y = SlotY(r);
            const SHORTCUT_SLOT slot = Slot(m_slotOfPosition[static_cast<size_t>(p)]);
            if (slot.id == 0)
                continue;
            if (slot.kind == 1) {
                const CSkillInfo s = SkillOf(slot.id);
                // A skill below the slot's level leaves the place looking empty although the slot
                // keeps its content.
                if (!SkillUsable(s, slot))
                    continue;
                CBitmapRes* icon = GetUiBitmap(CGameStateSprites::GetUiItemBitmapPath(s.m_pszIdName));
                if (!icon)
                    icon = GetUiBitmap(UiName("item\\am_berserkpitcher.bmp"));
                g_shortcutState.m_shortcutCooldownSlots.push_back({slot.id, p, x, y});
                DrawBitmap(x, y, icon, true);
                const std::string level = Number(slot.count);
                TextOutOutlinedRight(x + 27, y + 17, level.c_str(), 0, kBlack, kWhite, 0, 11, 0);
                continue;
            }
            const CItemRecord item = SlotItem(slot.id);
            if (item.m_index == 0)
                continue;
            DrawItemIcon(x, y, item, 0);
            if (item.m_count != 0) {
                const std::string amount = Number(item.m_count);
                TextOutOutlinedRight(x + 27, y + 17, amount.c_str(), 0, kBlack, kWhite, 0, 11, 0);
            }
        }
    for (int i = 0; i < m_shownRows; ++i) {
        const std::string n = Number(i + 1);
        TextOut(6, kRowHeight * i + 13, n.c_str(), 0, 0, 11, kRowNumberColour);
    }
    // The entries above hold window coordinates; the window's origin on the screen goes along for
    // the wipes to be placed by.
    int sx = 0, sy = 0;
    LocalToScreen(&sx, &sy);
    shortcut::DrawWipes(shortcut::SlotWindow::Bar, g_shortcutState.m_shortcutCooldownSlots, kRowHeight * m_shownRows + 4,
                        sx, sy);
}

void UIShortCutWnd::OnLBtnDown(int x, int y) {
    // Points in the margins, including the button strip on the right and the top 4 pixels, belong
    // to the frame.
    if (x >= 276 || x < 15 || y < 4) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // Nothing can be dragged off the bar while a replay plays.
    if (g_replayPlaying)
        return;
    int p = -1;
    SHORTCUT_SLOT slot{};
    if (!FilledSlotAt(x, y, &p, &slot))
        return;
    CGameMode* mode = CurrentGameMode();
    if (slot.kind == 1) {
        const CSkillInfo s = SkillOf(slot.id);
        // The display position p goes with a skill drag, so that dropping it can find where it
        // started; an item drag passes -1 instead.
        if (SkillUsable(s, slot) && mode)
            mode->BeginDragSkill(kBarSource, slot.id, s.m_pszIdName, slot.count, p);
        return;
    }
    const CItemRecord item = SlotItem(slot.id);
    if (item.m_index != 0 && mode)
        mode->BeginDragItem(kBarSource, item, item.m_count, -1);
}

// HitSlot runs as the argument, before PagePosition reads the page it stores. On a miss position
// is -1 and slot is left untouched; for an empty slot both are filled in and the result is still
// false.
bool UIShortCutWnd::FilledSlotAt(int x, int y, int* position, SHORTCUT_SLOT* slot) {
    *position = PagePosition(HitSlot(x, y));
    if (*position == -1)
        return false;
    *slot = Slot(m_slotOfPosition[static_cast<size_t>(*position)]);
    return slot->id != 0;
}

void UIShortCutWnd::OnLBtnDblClk(int x, int y) {
    // Must run before the page is read below, as it sets the page to the clicked row.
    const int c = HitSlot(x, y);
    if (c != -1)
        SendMsg(nullptr, kMsgUseSlot, c, g_shortcutState.m_nShortcutPage, 0, 0);
}

void UIShortCutWnd::OnRBtnDown(int x, int y) {
    int p = -1;
    SHORTCUT_SLOT slot{};
    if (!FilledSlotAt(x, y, &p, &slot))
        return;
    if (slot.kind == 1) {
        const CSkillInfo s = SkillOf(slot.id);
        if (s.m_nId == 0 || s.m_nLevel < slot.count)
            return;
    }
    ShowSlotDescription(this, slot.kind, slot.id, m_x + x + 24, m_y + y);
}

void UIShortCutWnd::OnMouseHover(int x, int y) {
    const int c = HitSlot(x, y);
    if (c != m_hoverColumn) {
        m_hoverColumn = c;
        Invalidate();
    }
    // In the band under a row HitSlot can return a column while m_hoverRow is -1; no tooltip is
    // shown there.
    if (c == -1 || m_hoverRow == -1)
        return;
    const int p = kColumns * m_hoverRow + c;
    // Hot keys are looked up by display position, so a key stays with its place when the rows are
    // rotated.
    const HOTKEY_INFO binding = g_optionState.GetHotKey(0, p);
    const std::string key = binding.texts[1].empty() ? std::string() : binding.texts[0];
    const SHORTCUT_SLOT slot = Slot(m_slotOfPosition[static_cast<size_t>(p)]);
    // An empty slot, or a skill below the slot's level, shows the key text alone.
    std::string text = key;
    if (slot.id != 0 && slot.kind == 1) {
        const CSkillInfo s = SkillOf(slot.id);
        if (s.m_nId != 0 && s.m_nLevel >= slot.count) {
            const char* pattern = CGameStateSkills::IsPercentSpSkill(slot.id) ? "%s %s Use Lv %d (Sp : %d%%)"
                                                                        : "%s %s Use Lv %d (Sp : %d)";
            text = FormatMsgText(pattern, {key, GetSkillName(slot.id), int{slot.count},
                                           GetLevelUseSpAmount(slot.id, slot.count)});
        }
    } else if (slot.id != 0) {
        const CItemRecord item = SlotItem(slot.id);
        text = FormatMsgText(GetMsgString(184), {key, item.GetDisplayName(), item.m_count});
    }
    if (CMode* mode = g_modeMgr.m_mode) {
        // The balloon is placed above the bar's top edge over the hovered column, whichever row is
        // hovered.
        int sx = 15 + 29 * c, sy = -17;
        LocalToScreen(&sx, &sy);
        mode->ShowHelpBalloon(text.c_str(), sx, sy, 0xFFFFFFFFu, 0);
    }
}

void UIShortCutWnd::OnDrop(int x, int y, const CDragInfo* info) {
    if (info) {
        if (info->m_isSkill)
            DropSkill(x, y, *info);
        else if (info->m_kind != kBarShopListSource)
            DropItem(x, y, *info);
    }
    // Sent for ignored, refused and null drops as well, so that the drag ends in each case.
    ModeMsg(modemsg::kEndDrag, 0);
}

void UIShortCutWnd::DropSkill(int x, int y, const CDragInfo& drag) {
    const int c = HitSlot(x, y);
    // Read as the display position the drag started from, but only when m_kind is kBarSource;
    // other sources may put something else here.
    const int source = drag.m_extra;
    if (c == -1) {
        // A bar skill let go where no column is hit, the gaps between icons included, is taken off
        // the bar. The range check guards the position before it is used.
        if (drag.m_kind == kBarSource && source >= 0 && source < kSlots) {
            // The wipe goes before the slot is emptied, and only if the skill is cooling down.
            if (RunningCooldown* entry = shortcut::FindCoolingEntry(drag.m_index))
                shortcut::RemoveWipeAt(shortcut::SlotWindow::Bar, source, entry);
            g_shortcutState.SetShortcut(1, 0, 0, source);
            SendMsg(nullptr, kMsgRebuild, 0, 0, 0, 0);
            Invalidate();
        }
        return;
    }
    const CSkillInfo s = SkillOf(drag.m_index);
    if (s.m_nId == 0 || s.m_nLevel == 0)
        return;
    const int row = g_shortcutState.m_nShortcutPage;
    // Column 2 of row 1 is position 11. SetShortcut gets this display position, unlike Slot, which
    // gets a game-state index.
    const int target = c + kColumns * row;
    g_shortcutState.SetShortcut(1, drag.m_index, drag.m_skillLevel, target);
    // A drag from elsewhere has no old place on the bar, which -1 tells; otherwise the running
    // wipe can go from the old position to the new one.
    shortcut::MoveBarWipeOnDrop(drag.m_index, drag.m_kind == kBarSource ? source : -1, target, SlotX(c),
                                SlotY(row));
    SendMsg(nullptr, kMsgRebuild, 0, 0, 0, 0);
    Invalidate();
}

void UIShortCutWnd::DropItem(int x, int y, const CDragInfo& drag) {
    CItemRecord item;
    // The drag names an inventory index, while the slot stores the item's id, so the item has to
    // be looked up first. Missing and unidentified items are refused.
    g_itemState.FindInventoryItemByIndex(item, drag.m_index);
    if (item.m_index == 0 || !item.m_isIdentified)
        return;
    if (!shortcut::MayDropItem(item.m_type, item.m_location))
        return;
    const int c = HitSlot(x, y);
    if (c == -1)
        return;
    const int target = c + kColumns * g_shortcutState.m_nShortcutPage;
    g_shortcutState.SetShortcut(0, item.GetItemId(), 0, target);
    // The wipe of the skill that was here must not stay over the item. Dropping on the position
    // the drag names leaves it alone.
    if (target != drag.m_extra)
        shortcut::RemoveWipeAt(shortcut::SlotWindow::Bar, target);
    SendMsg(nullptr, kMsgRebuild, 0, 0, 0, 0);
    Invalidate();
}

intptr_t UIShortCutWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCloseButton) {
            g_windowMgr.ShowWindow(36, false);
            return 0;
        }
        if (a == kPlusButton) {
            OnPlus();
            return 0;
        }
        if (a == kMinusButton) {
            // Stops at one row; unlike plus, minus does not hide the bar.
            m_shownRows = std::max(1, m_shownRows - 1);
            Relayout();
            return 0;
        }
        break;
    case kMsgResize:
        Relayout();
        return 0;
    case kMsgRebuild:
        Refresh();
        return 0;
    case kMsgLayout:
        // Here a carries a pointer to the layout record, which may be null.
        FirstLayout(reinterpret_cast<UIRectInfo*>(a));
        return 0;
    case kMsgUseSlot:
        UseSlot(static_cast<int>(a), static_cast<int>(b));
        return 0;
    case kMsgRotate:
        Rotate(static_cast<int>(a));
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
