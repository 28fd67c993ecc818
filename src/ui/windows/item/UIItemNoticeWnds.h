#pragma once
/// Two small item windows of the head-up display: the notice of an obtained item or amount of
/// money (58), which closes itself five seconds after its last update, and the comparison of the
/// worn equipment's attack and defence before and after wearing another item (50).
#include "data/tables/ItemRecord.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>

struct UIRectInfo;

class UINotifyItemObtainWnd : public UIFrameWnd {
  public:
    static constexpr uint32_t kShowMs = 5000;

    bool IsHitTestable() override { return false; }
    void OnCreate(int, int) override {}
    void OnDraw() override;
    void OnProcess() override;
    /// 76 the identified flag of the next notice; 36 (money flag, count or amount, item id
    /// text) the notice's text; 34 the item whose icon and name it shows.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    std::string m_name; ///< the icon's item id as decimal text; empty for money
    std::string m_text;
    uint32_t m_shownAt = 0;
    int m_money = 0;
    CItemRecord m_item;
    uint8_t m_identified = 0;
};

class UIItemParamChangeDisplayWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void StoreInfo() override;
    /// 64 (item id text, flag) compares with an item; 60 again with the stored one; 34 the layout.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The worn regular equipment's attack and defence, an item in two places counted once.
    void SumWornValues();
    /// The first worn item of slots 0-7 whose places share a bit with `mask`; empty when none.
    CItemRecord FindWornItem(int mask) const;
    /// An item's attack and defence: the two numbers of its description's list, else 0 and 0.
    static void ItemValues(int itemId, int* attack, int* defence);

    int m_attackNow = 0, m_attackAfter = 0;
    int m_defenceNow = 0, m_defenceAfter = 0;
    int m_newAttack = 0, m_newDefence = 0;
    int m_oldAttack = 0, m_oldDefence = 0;
    std::string m_itemId = "512";
    int m_itemFlag = 0;
    UIRectInfo* m_layout = nullptr;

  private:
    void Compute();
    void DrawArrow(int left, int now, int after);
};
