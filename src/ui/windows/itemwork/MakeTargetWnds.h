#pragma once
/// Crafting (metal processing): the list of items the player can make now (79), the chosen
/// target with its material text and three additive slots filled from the inventory (80), and the
/// result panel (81).
#include "data/tables/ItemRecord.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <vector>

class UIListBox;

class UIMakeTargetListWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 79;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    /// Jobs that make their items without choosing additives.
    static bool MakesWithoutMaterials(int job);

    UIListBox* m_listBox = nullptr;
    std::vector<int> m_itemIds;

  private:
    void Choose();
    void Restore(const uint8_t* data, size_t size);
};

class UIMakeTargetProcessWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 80;
    static constexpr int kSlots = 3;

    /// Targets that take no additives (the additives themselves).
    static bool IsAdditiveTarget(int itemId) { return itemId >= 994 && itemId <= 1000; }

    /// Closed any other way than OK or Cancel (a map change, the mode's clean-up), the slots' items
    /// go back to the inventory list they were taken from.
    ~UIMakeTargetProcessWnd() override;
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    /// The slot under a window point: 0-2, or -1.
    int GetMaterialSlotAt(int x, int y) const;
    /// A copy of the slot's item under a window point (an empty record elsewhere).
    CItemRecord GetMaterialAt(int x, int y) const;

    int m_targetItemId = 0;
    CItemRecord m_materials[kSlots];
    /// Set once OK or Cancel has settled the slots' items.
    bool m_settled = false;

  private:
    /// Puts every filled slot back into the inventory; true when any was.
    bool ReturnMaterials(bool notify);
    void Send(int target);
    void Restore(const uint8_t* data, size_t size);
};

class UIMakeTargetResultWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 81;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int m_itemId = 0;
    uint8_t m_success = 0;
};
