#pragma once
/// The Lapine upgrade box (id 302): one piece of equipment upgraded with a box item. The box
/// table of the scripts names the equipment that qualifies and its lowest refine level and option
/// count; the right half lists the qualifying inventory items, the left half has one slot; make
/// asks the server, and closing tells it the box is closed.
#include "ui/windows/itemwork/LapineParts.h"

#include <vector>

/// A row of the candidate list: an item that qualifies; it has no grey state.
class UILapineUpgradeBox_IngredientInfoWnd : public lapine::Row {
  public:
    UILapineUpgradeBox_IngredientInfoWnd() { m_portion = 1; }
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
};

class UILapineUpgradeBox_IngredientListWnd : public lapine::List {
  public:
    void OnDrop(int x, int y, const CDragInfo* info) override;
    /// Messages 23 (fill), 31 (take the equipment out of the slot) and 104 (put it in) besides the
    /// rows' selection and the layout.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// A row for a qualifying item; true also when it is listed already.
    bool AddStackRow(int index);
    /// The row leaves the list for the slot; false when it is not listed or no longer qualifies.
    bool TakeRow(int index);
    bool IsCandidate(int itemId) const;
    bool Qualifies(const CItemRecord& item) const;

    std::vector<CItemRecord> m_candidates;
    int32_t m_minRefine = 0;
    int32_t m_minOptions = 0;
};

class UILapineUpgradeBoxWnd : public lapine::Box {
  public:
    enum : int { kWindowId = 302, kMake = 486 };
    static constexpr const char* kTable = "tblLapineUpgradeBox";

    ~UILapineUpgradeBoxWnd() override;

    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void SetBoxItem(int boxItemId);
    /// A qualifying item id of the box table ("add_ingredient_lapine_upgrade_box").
    void AddCandidate(int itemId);
    bool SetEquipment(int index);
    bool ClearEquipment(int index);
    bool HoldsEquipment() const { return m_equipment.m_index != 0; }
    static bool InSlot(int x, int y) { return x >= 101 && x <= 125 && y >= 165 && y <= 189; }

    UILapineUpgradeBox_IngredientListWnd* m_list = nullptr;
    CItemRecord m_equipment;
    int32_t m_minRefine = 0;
    int32_t m_minOptions = 0;
};
