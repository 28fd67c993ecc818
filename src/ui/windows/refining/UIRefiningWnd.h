#pragma once
/// The equipment refining window (id 295): one piece of equipment dropped in from the inventory,
/// the materials the server offers for it with their chances and costs, the blessing that guards
/// it, the refine request with its process animation, and the result with a way to refine again
/// or go back to the choice.
#include "data/tables/ItemRecord.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

/// One material offered for the chosen item, as the server lists it (7 bytes packed).
struct SRefineMaterial {
    uint16_t m_itemId = 0;
    uint8_t m_chance = 0; ///< percent
    uint32_t m_cost = 0;  ///< diru
};

/// The refine button, with the cost it prints.
class UIRefining_BtnRefining : public UIBitmapButton {
  public:
    void Activate(bool on) override;
    void OnDraw() override;
    uint32_t m_cost = 0;
};

/// The refine-again button: the cost and chance of the same material once more.
class UIRefining_BtnAgain : public UIBitmapButton {
  public:
    void Activate(bool on) override;
    void OnDraw() override;
    /// Reloads the three bitmaps in the success or the failure look.
    void SetSuccessStyle(bool success);
    uint32_t m_cost = 0;
    uint8_t m_success = 0;
    uint8_t m_chance = 0;
};

/// The button back to the material choice.
class UIRefining_BtnReturn : public UIBitmapButton {
  public:
    void OnDraw() override;
    void SetSuccessStyle(bool success);
    uint8_t m_success = 1;
};

/// The notice line at the bottom: a lasting text, or a timed one that gives way to it again.
class UIRefining_Notice : public UIStaticText {
  public:
    /// durationMs 0: the lasting text; otherwise shown for that long.
    void SetNotice(const std::string& text, uint32_t durationMs, bool red);
    void Clear();
    void OnProcess() override;
    void OnDraw() override;

    std::string m_shown;
    std::string m_savedText;
    uint8_t m_savedRed = 0;
    uint32_t m_expireTime = 0;
    uint8_t m_hideOnExpire = 0;
    uint8_t m_red = 0;
};

class UIRefiningWnd : public UIFrameWnd {
  public:
    enum : int {
        kWindowId = 295,
        kWidth = 264,
        kHeight = 346,
        kRefine = 161,
        kCancel = 162,
        kClose = 178,
        kReturn = 496,
        kAgain = 497,
        kNoResult = 7,
        kBlessingItemId = 6635,
    };

    UIRefiningWnd() = default;

    /// Takes the item out: the window waits for a new one.
    void Reset();
    /// The server's materials for an item; while a refine runs they are kept for its result.
    void OnRefineInfo(int index, int count, const SRefineMaterial* materials, int blessingNeeded);
    /// States 0-6 (wait, ready, process, success, destroyed, lowered, failed); others are ignored.
    void SetState(int state, int result);

    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The material slot under a window point, -1 for none; slot 4 is also the blessing's.
    static int SlotAt(int x, int y);
    uint32_t GetSelectedCost() const;
    int GetSelectedChance() const;

    UIRefining_BtnRefining* m_btnRefining = nullptr;
    UIRefining_BtnReturn* m_btnReturn = nullptr;
    UIRefining_BtnAgain* m_btnAgain = nullptr;
    UIRefining_Notice* m_notice = nullptr;
    int m_state = 0;
    int m_pendingResult = kNoResult;
    int m_framePeriod = 100;
    uint32_t m_frameTime = 0;
    int m_frame = 0;
    int m_selected = -1;
    std::vector<SRefineMaterial> m_materials;
    uint8_t m_blessingSelected = 0;
    int m_blessingItemId = kBlessingItemId;
    int m_blessingNeeded = 0;
    CItemRecord m_item;
    uint8_t m_requestPending = 0;
    std::vector<SRefineMaterial> m_nextMaterials;
    int m_nextBlessingNeeded = 0;
    CItemRecord m_nextItem;

  private:
    void ApplyResult();
    void RequestRefine();
    void AddItem(int index);
    /// The item id of a material or blessing box or slot of the choice under a point, with the
    /// window point its name balloon goes to; 0 for none.
    int ChoiceAt(int x, int y, int* balloonX, int* balloonY) const;
    /// The record of an inventory item with the name the window shows; false when there is none.
    bool TakeItem(int index, CItemRecord& out);
    bool HasItem() const { return m_item.m_index != 0; }
};
