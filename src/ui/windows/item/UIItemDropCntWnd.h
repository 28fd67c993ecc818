#pragma once
/// The quantity prompt (window 15): how many of a dragged stack to move. It shows the dragged
/// item's name and a number field preset to the dragged count; OK clips the number to what the
/// source holds and hands the move to the target its purpose code names. The chat-room password
/// window is built on it.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIEditCtrl;
class UIStaticText;
struct CDragInfo;

/// What one purpose of the prompt does with a typed value.
struct SDropCntPurpose {
    /// Where the limit comes from.
    enum class Limit : uint8_t {
        DraggedCount,  ///< the ground: 1 to the dragged count, nothing else
        Fixed,         ///< `fixed`, whatever the source
        AsTyped,       ///< no limit at all
        Inventory,     ///< the inventory count of the dragged index
        Purchase,      ///< the purchase list's count of the item id text
        NpcShop,       ///< the shop list's count of the index (what may still be sold)
        SellList,      ///< the sell list's count of the index (a stack taken back to the shop list)
        IntoInventory, ///< storage, cart (not while the vending setup is open) or the mail's own count
        IntoStorage,   ///< the cart's or the inventory's count
        IntoCart,      ///< the inventory's or the storage's count
        Candidate,     ///< the sellable list's count (vending and buying-store sources)
        Setup,         ///< the vending setup list's count
        BuyById,       ///< the purchase choice list's count of the item id text
        BuyByIndex,    ///< the purchase choice list's count of the index
        CashDragged,   ///< the dragged count while it is positive
        None,          ///< the purpose only ends the drag
    };
    Limit limit;
    int fixed = 0;
    /// The only drag source accepted; 0 for any.
    int source = 0;
    /// A value below 1 is taken as 1 (else it ends the drag and tells no target).
    bool belowOneIsOne = false;
    /// A found source of count 0 leaves the dragged count as it is and the target is told.
    bool zeroKeepsCount = false;
    /// The window told with message 38 (-1: the game mode's ground drop); a second id is tried
    /// when the first is not open.
    int target = -1, altTarget = -1;
    int flag = 0;
    /// Over the limit: 1 a chat line with the limit, 2 a box and no move.
    int limitNote = 0;
};

/// The purposes 0 to 22 in order.
const SDropCntPurpose* FindDropCntPurpose(int purpose);

/// What a typed value comes to: the count to move, or no move.
struct SDropCntOutcome {
    bool move = false;
    int count = 0;
    /// The limit message's number (1704) and how it shows: 1 chat, 2 box; 0 none.
    int note = 0;
    int noteLimit = 0;
};
/// The rule of a purpose applied to a typed value, the drag and what its source holds.
SDropCntOutcome DecideDropCount(const SDropCntPurpose& p, int typed, const CDragInfo& drag, int held,
                                bool refused);
/// What the purpose's source holds of the dragged item; `refused` when the source is not one the
/// purpose takes.
int DropCntHeld(const SDropCntPurpose& p, const CDragInfo& drag, bool* refused);

class UIItemDropCntWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 15;

    void SetShow(int flag) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIEditCtrl* m_countEdit = nullptr;
    UIStaticText* m_nameText = nullptr;

  private:
    /// The OK steps; a played-back OK carries its marker, value and purpose in the last three.
    void Confirm(intptr_t marker, intptr_t recordedValue, intptr_t recordedPurpose);
    void Preset();
};
