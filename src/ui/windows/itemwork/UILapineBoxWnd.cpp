/*
 * Lets the player move portions of inventory stacks into a box and asks the server to make
 * something of them. SetBoxItem prepares it: the script call supplies the ingredients, the lowest
 * refine level is stamped on them, and kMsgFill turns matching stacks into rows. Both sides know a
 * stack by its inventory index, as a row in the list and as a material in the box. kMsgGiveBack
 * tells its receiver to let go of a stack: the list takes a portion off the row, the box drops the
 * material. RequestMake then sends the index and count of each material.
 */
#include "ui/windows/itemwork/UILapineBoxWnd.h"

#include "base/MsgFormat.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "res/BitmapRes.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "ui/DragInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/itemwork/ItemWorkShared.h"

#include <algorithm>
#include <cstdio>

using namespace lapine;

namespace {

constexpr int kMsgNeedsPieces = 2898, kMsgRefineTooLow = 2899;
constexpr int kSlotSize = 24;
constexpr uint32_t kCountColour = 0xFFFFFF;

void Notice(UIWindow* box, const std::string& text) {
    if (box)
        box->SendMsg(nullptr, kMsgLapineNotice, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0);
}

// Both limits are inclusive: for a portion of 3 at refine level 7, a stack of 3 at level 7 will
// do, but 10 pieces at level 6 will not.
bool Usable(const CItemRecord& stack, const CItemRecord& ingredient) {
    return stack.m_count >= ingredient.m_count && stack.m_refiningLevel >= ingredient.m_refiningLevel;
}

} // namespace

// ---------------------------------------------------------------- a row

void UIIngredientInfoWnd::OnLBtnDown(int, int) {
    // The drag carries the portion, not the count of the stack; the box's OnDrop passes that
    // amount on as the material's count.
    if (!m_unusable && HasItem())
        if (CGameMode* mode = CurrentGameMode())
            mode->BeginDragItem(kDragRow, m_item, m_portion, -1);
}

void UIIngredientInfoWnd::OnLBtnDblClk(int, int) {
    auto* list = dynamic_cast<UILapineBox_IngredientListWnd*>(m_parent);
    if (!list)
        return;
    if (m_unusable)
        list->ShowRowProblem(m_item.m_index);
    else if (HasItem())
        list->MoveRowToBox(m_item.m_index, m_portion);
}

void UIIngredientInfoWnd::OnLBtnUp(int, int) {
    if (!m_unusable)
        Select();
}

// ---------------------------------------------------------------- the list

const CItemRecord* UILapineBox_IngredientListWnd::FindIngredient(int itemId) const {
    // The result points into m_ingredients, so it holds only until AddIngredient grows the vector.
    // Look it up again after any step that may add an ingredient.
    for (const CItemRecord& r : m_ingredients)
        if (r.GetItemId() == itemId)
            return &r;
    return nullptr;
}

bool UILapineBox_IngredientListWnd::AddStackRow(int index) {
    CItemRecord entry;
    g_itemState.FindInventoryItemByIndex(entry, index);
    if (entry.m_index == 0)
        return false;
    if (CGameStateCompanions::IsPetEggItem(entry.GetItemId()) && entry.m_isDamaged)
        return false;
    if (g_equipState.IsInSwapSet(index))
        return false;
    const CItemRecord* ingredient = FindIngredient(entry.GetItemId());
    if (!ingredient)
        return false;
    // A stack that has a row gets one portion added to it: with a portion of 3, a row left at 7
    // goes back to 10, and a row hidden at 0 shows again with 3.
    if (Row* row = FindRow(index)) {
        row->m_item.m_count += ingredient->m_count;
        row->m_unusable = 0;
        row->SetShow(1);
        row->Invalidate();
        Invalidate();
        return true;
    }
    auto* row = new UIIngredientInfoWnd();
    row->Create(kRowWidth, kRowHeight);
    row->SetItem(index);
    row->m_portion = ingredient->m_count;
    // The row keeps the portion size for drags and moves. A stack that is too small or refined too
    // little still gets a row, a grey one, so that a double click can tell the reason.
    row->m_unusable = Usable(entry, *ingredient) ? 0 : 1;
    AppendRow(row);
    SendMsg(this, kMsgLapineLayout, 0, 0, 0, 0);
    return true;
}

intptr_t UILapineBox_IngredientListWnd::TakePortion(int index) {
    Row* row = FindRow(index);
    const CItemRecord* ingredient = row ? FindIngredient(row->m_item.GetItemId()) : nullptr;
    if (!row || !ingredient)
        return 0;
    // Both refusals come before the count is touched, so -1 leaves the row as it was, and
    // TakeFromList can stop there with the box unchanged too.
    if (ingredient->m_count > row->m_item.m_count) {
        Notice(m_parent, FormatMsgText(GetMsgString(kMsgNeedsPieces), {ingredient->m_count}));
        return -1;
    }
    if (ingredient->m_refiningLevel > row->m_item.m_refiningLevel) {
        Notice(m_parent, GetMsgString(kMsgRefineTooLow));
        return -1;
    }
    row->m_item.m_count -= ingredient->m_count;
    if (row->m_item.m_count <= 0) {
        // A used-up row is hidden, not removed, so that AddStackRow can find it and show it again
        // when the material comes back.
        row->SetShow(0);
    } else {
        // A stack gives one portion at a time, until the material comes back.
        row->m_unusable = 1;
        row->Invalidate();
    }
    SendMsg(this, kMsgLapineLayout, 0, 0, 0, 0);
    return 0;
}

bool UILapineBox_IngredientListWnd::MoveRowToBox(int index, int count) {
    auto* box = dynamic_cast<UILapineBoxWnd*>(m_parent);
    // m_neededCount counts materials, not pieces: with 2 needed, two portions of 3 pieces fill the
    // box.
    if (!box || static_cast<int>(box->m_materials.size()) >= box->m_neededCount)
        return false;
    return box->TakeFromList(index, count);
}

bool UILapineBox_IngredientListWnd::ShowRowProblem(int index) {
    Row* row = FindRow(index);
    const CItemRecord* ingredient = row ? FindIngredient(row->m_item.GetItemId()) : nullptr;
    if (!row || !ingredient)
        return false;
    // A row that is grey only because its portion lies in the box passes both tests: 7 left of 10
    // with a portion of 3 gives true and no notice.
    if (row->m_item.m_count < row->m_portion) {
        Notice(m_parent, FormatMsgText(GetMsgString(kMsgNeedsPieces), {row->m_portion}));
        return false;
    }
    if (row->m_item.m_refiningLevel < ingredient->m_refiningLevel) {
        Notice(m_parent, GetMsgString(kMsgRefineTooLow));
        return false;
    }
    return true;
}

void UILapineBox_IngredientListWnd::OnDrop(int, int, const CDragInfo* info) {
    // The row takes the portion back first, and only then is the box told to drop its material.
    // When AddStackRow refuses the stack, the material stays in the box.
    if (info && info->m_kind == kDragMaterial && AddStackRow(info->m_index) && m_parent)
        m_parent->SendMsg(this, kMsgGiveBack, info->m_index, 0, 0, 0);
    itemwork::EndItemDrag();
}

intptr_t UILapineBox_IngredientListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                                intptr_t d) {
    if (msg == kMsgFill) {
        // The loop walks a copy of the table, so a change to m_ingredients while rows are added
        // cannot invalidate it.
        for (const CItemRecord& ingredient : std::vector<CItemRecord>(m_ingredients))
            for (int index : g_itemState.GetInventoryIndicesOfItem(ingredient.GetItemId(), true))
                AddStackRow(index);
        DropVanishedRows();
    } else if (msg == kMsgGiveBack) {
        if (TakePortion(static_cast<int>(a)) < 0)
            return -1;
    }
    return List::SendMsg(sender, msg, a, b, c, d);
}

// ---------------------------------------------------------------- the box

UILapineBoxWnd::~UILapineBoxWnd() {
    // The server keeps the box open until it hears it closed, however the window went.
    itemwork::SendIdOnly(0x0A70);
}

void UILapineBoxWnd::OnCreate(int, int) {
    m_list = new UILapineBox_IngredientListWnd();
    CreateParts(m_list, kMake);
}

void UILapineBoxWnd::SetBoxItem(int boxItemId) {
    m_boxItemId = static_cast<uint16_t>(boxItemId);
    const int id = m_boxItemId;
    CItemRecord box;
    g_itemState.FindInventoryItemById(box, id, false);
    m_title = TitleOf(this, box);
    // The order matters: AddIngredient sets no refine level, so the level is stamped after the
    // script call, and kMsgFill comes after both because Usable compares a stack with the count
    // and the level of its ingredient.
    LuaCallTableFunction(DataMainScript(), kTable, "set_resource_item_list", "d", id);
    m_minRefine = AskNumber(kTable, "get_min_need_refine", id, m_minRefine);
    if (m_list) {
        for (CItemRecord& ingredient : m_list->m_ingredients)
            ingredient.m_refiningLevel = m_minRefine;
        m_list->SendMsg(this, kMsgFill, 0, 0, 0, 0);
    }
    m_neededCount = AskNumber(kTable, "get_need_item_count", id, m_neededCount);
    if (std::string help = AskHelpText(kTable, id); !help.empty())
        m_helpText = std::move(help);
    Invalidate();
}

void UILapineBoxWnd::AddIngredient(int itemId, int count) {
    if (!m_list || m_list->FindIngredient(itemId))
        return;
    CItemRecord ingredient;
    ingredient.SetItemId(itemId);
    ingredient.m_count = count;
    m_list->m_ingredients.push_back(ingredient);
}

bool UILapineBoxWnd::CanTakeMaterial(int index) const {
    // Besides the limit of ten, a stack may lie in the box only once, since RemoveMaterial finds a
    // material by its inventory index alone.
    if (MaterialCount() >= kMaxMaterials)
        return false;
    return std::none_of(m_materials.begin(), m_materials.end(),
                        [index](const CItemRecord& m) { return m.m_index == index; });
}

bool UILapineBoxWnd::AddMaterial(int index, int count) {
    if (!CanTakeMaterial(index))
        return false;
    CItemRecord material;
    g_itemState.FindInventoryItemByIndex(material, index);
    if (material.m_index == 0)
        return false;
    // The record found holds the count of the whole stack. It is replaced by the portion, which is
    // the number RequestMake sends and a drag out of the box carries.
    material.m_count = count;
    material.SetExtraName(itemwork::NameWithOptions(this, material));
    m_materials.push_back(material);
    Invalidate();
    return true;
}

bool UILapineBoxWnd::TakeFromList(int index, int count) {
    // Checked before the row gives its portion: a refused material must not leave the row short.
    if (!m_list || !CanTakeMaterial(index))
        return false;
    if (m_list->SendMsg(this, kMsgGiveBack, index, 0, 0, 0) < 0)
        return false;
    return AddMaterial(index, count);
}

void UILapineBoxWnd::RemoveMaterial(int index) {
    const auto it = std::find_if(m_materials.begin(), m_materials.end(),
                                 [index](const CItemRecord& m) { return m.m_index == index; });
    if (it == m_materials.end())
        return;
    m_materials.erase(it);
    Invalidate();
}

std::pair<int, int> UILapineBoxWnd::GetSlotPos(int i) const {
    // i may equal the number of materials, which gives the place the next one would take; an index
    // beyond that, or from ten on, gives {0, 0}.
    if (i < 0 || i > MaterialCount() || i >= kMaxMaterials)
        return {0, 0};
    if (i >= 5)
        return {42 + 34 * (i - 5), 183};
    // From the sixth material on the first row moves up by 10 and left by 8, so slot 2 goes from
    // (101, 162) to (93, 152). With slots 24 high it then ends at 176, above the second row at
    // 183; unmoved it would reach 186.
    return MaterialCount() <= 5 ? std::pair{33 + 34 * i, 162} : std::pair{25 + 34 * i, 152};
}

CItemRecord UILapineBoxWnd::GetMaterialAt(int x, int y) const {
    for (int i = 0; i < MaterialCount(); ++i) {
        const auto [sx, sy] = GetSlotPos(i);
        if (x >= sx && x <= sx + kSlotSize && y >= sy && y <= sy + kSlotSize)
            return m_materials[static_cast<size_t>(i)];
    }
    return CItemRecord();
}

void UILapineBoxWnd::RequestMake() {
    // The packet holds the command 0x0A4F low byte first, two bytes for the length, the box id,
    // and four bytes per material. The length is filled in once all is appended: three materials
    // make 4 + 2 + 12 = 18, written as 0x12, 0x00.
    std::vector<uint8_t> packet = {0x4F, 0x0A, 0, 0};
    auto put16 = [&packet](int v) {
        packet.push_back(static_cast<uint8_t>(v));
        packet.push_back(static_cast<uint8_t>(v >> 8));
    };
    put16(m_boxItemId);
    for (const CItemRecord& m : m_materials) {
        put16(m.m_index);
        put16(m.m_count);
    }
    packet[2] = static_cast<uint8_t>(packet.size());
    packet[3] = static_cast<uint8_t>(packet.size() >> 8);
    itemwork::SendToMapServer(std::move(packet));
    SetOkDisabled(1);
}

void UILapineBoxWnd::OnDrop(int, int, const CDragInfo* info) {
    if (info && info->m_kind == kDragRow && MaterialCount() < m_neededCount)
        TakeFromList(info->m_index, info->m_amount);
    itemwork::EndItemDrag();
}

void UILapineBoxWnd::OnProcess() {
    const bool rowSelected = m_list && m_list->GetSelectedRow();
    if (!rowSelected)
        SetButtonDisabled(m_moveButton, true);
    else if (m_moveButton && m_moveButton->m_disabled && MaterialCount() < m_neededCount)
        SetButtonDisabled(m_moveButton, false);
    // Make needs exactly the needed number of materials, not just enough. While m_waiting is set,
    // this leaves the button as it stands.
    if (!m_waiting)
        SetButtonDisabled(m_makeButton, MaterialCount() != m_neededCount);
    ExpireNotice();
}

void UILapineBoxWnd::OnDraw() {
    ClearBitmap(0xFFFF00FF);
    if (CBitmapRes* bg = GetUiBitmap(Picture("bg_lapine.bmp")))
        DrawBitmap(0, 0, bg, true);
    if (!m_title.empty())
        DrawTitleBar(0, m_title.c_str(), m_w);
    DrawLabels(33, 160);
    char number[16];
    std::snprintf(number, sizeof number, "%d", MaterialCount());
    TextOutCentered(98, 76, number, 14, 0, 11, kCountColour, 0);
    std::snprintf(number, sizeof number, "%d", m_neededCount);
    TextOutCentered(115, 76, number, 14, 0, 11, kCountColour, 0);
    CBitmapRes* shadow = GetUiBitmap(Picture("shadow_item_off.bmp"));
    for (int i = 0; i < MaterialCount(); ++i) {
        const auto [x, y] = GetSlotPos(i);
        if (shadow)
            DrawBitmap(x - 4, y + 11, shadow, true);
        DrawItemIconWithCount(x, y, m_materials[static_cast<size_t>(i)], 0, 0);
    }
    DrawNotice();
}

void UILapineBoxWnd::OnLBtnDown(int x, int y) {
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const CItemRecord material = GetMaterialAt(x, y);
    if (material.m_index != 0)
        if (CGameMode* mode = CurrentGameMode())
            mode->BeginDragItem(kDragMaterial, material, material.m_count, -1);
}

void UILapineBoxWnd::OnLBtnDblClk(int x, int y) {
    const CItemRecord material = GetMaterialAt(x, y);
    if (material.m_index != 0 && m_list && m_list->AddStackRow(material.m_index))
        SendMsg(this, kMsgGiveBack, material.m_index, 0, 0, 0);
}

void UILapineBoxWnd::OnMouseHover(int x, int y) {
    UIFrameWnd::OnMouseMove(x, y);
    for (int i = 0; i < MaterialCount(); ++i) {
        const auto [sx, sy] = GetSlotPos(i);
        if (x >= sx && x <= sx + kSlotSize && y >= sy && y <= sy + kSlotSize) {
            itemwork::ShowBalloon(*this, m_materials[static_cast<size_t>(i)].m_extraName, sx, sy - 20,
                                  0xFFFFFFFFu);
            return;
        }
    }
}

void UILapineBoxWnd::OnRBtnDown(int x, int y) {
    const CItemRecord material = GetMaterialAt(x, y);
    if (material.m_index != 0)
        itemwork::DescribeItem(this, material);
}

intptr_t UILapineBoxWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCancel) {
            // Cancel sends nothing to the server itself; the destructor reports the closing.
            g_windowMgr.DeleteWindow(kWindowId);
        } else if (a == kMake) {
            RequestMake();
        } else if (a == kMove && m_list) {
            // A selected row can have turned grey since it was selected, because taking a portion
            // greys it, so it is tested again here.
            if (Row* row = m_list->GetSelectedRow(); row && !row->m_unusable)
                TakeFromList(row->m_item.m_index, row->m_portion);
        }
        return 0;
    case kMsgGiveBack:
        RemoveMaterial(static_cast<int>(a));
        return 0;
    default:
        return Box::SendMsg(sender, msg, a, b, c, d);
    }
}
