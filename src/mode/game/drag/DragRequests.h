#pragma once
/// The drag between windows and the item requests the mode sends for the windows: dropping on the
/// ground, equipping, taking off, using an item and the swap-equipment set. The mode's message
/// handler calls one operation per message; the drag record lives here.
#include "mode/game/ModeMessages.h"
#include "ui/DragInfo.h"

#include <cstdint>
#include <string>

class CItemRecord;

/// What the drag and the item requests ask of the mode that owns them.
class DragModeHost {
  public:
    virtual ~DragModeHost() = default;
    /// The mode's own message handler (mode message, three arguments).
    virtual intptr_t SendModeMsg(int message, intptr_t a, intptr_t b, intptr_t c) = 0;
    virtual bool IsPlayerDead() const = 0;
    /// An NPC conversation or a crafting step is open.
    virtual bool IsNpcTalking() const = 0;
    /// The player's option word, body state and action state (0 without a player).
    virtual int GetPlayerOption() const { return 0; }
    virtual int GetPlayerBodyState() const { return 0; }
    virtual int GetPlayerActionState() const { return 0; }
    /// The player is casting.
    virtual bool IsPlayerCasting() const { return false; }
    /// One of the vending windows is open.
    virtual bool IsVendingOpen() const { return false; }
};

/// The mode's fields the drag works on.
struct SDragFields {
    CDragInfo& dragInfo;
    uint32_t& lastEquipReqTime;   ///< ms of the last equip or item request
    uint32_t& lastUnequipReqTime; ///< ms of the last take-off request
    int32_t& isItemUseReplyPending;
    int32_t& isItemDropPending;
    uint8_t& keepDragInfo; ///< keeps the drag while a played-back drop was accepted
};

class CDragRequests {
  public:
    CDragRequests(DragModeHost& host, const SDragFields& fields);

    void ResetDragInfo();
    /// Starts dragging an inventory or equipment item; an item without an inventory index only
    /// clears the record.
    void BeginDragItem(int kind, const CItemRecord& item, int amount, int extra);
    void BeginDragSkill(int kind, int skillId, const std::string& skillName, int level, int extra);
    /// Whether an item may leave the inventory now: no conversation and none of the windows that
    /// hold items on their own open.
    bool CanDropItemNow() const;
    /// True (and the drag ended with a box) when the dragged item is the equipped ammunition.
    bool CheckAmmoEquipped();

    /// 16: drop on the ground, then the drag ends.
    void DropOnGround(int index, int count);
    /// 17: the button was released at a screen position.
    void Release(int x, int y);
    /// 18: the drag ends, unless a played-back drop keeps it.
    void EndDrag();
    /// 19: equip, or the accept/decline window for an item that asks first.
    void Equip(int index, int location);
    /// 20: take off; true when the request was sent.
    bool TakeOff(int slot, bool extraSet);
    /// 21: the quantity prompt was confirmed: the drop (message 16) with the amount.
    void ConfirmAmount(int count) {
        m_host.SendModeMsg(modemsg::kDropItemOnGround, m_dragInfo.m_index, count, 0);
    }
    /// 27: use an item.
    void UseItem(int index);
    /// 87: equip without the trade and damage checks.
    void EquipDirect(int index, int location);
    /// 134: a name-only entry is dragged.
    void BeginDragName(const std::string& name);
    /// 301: put an owned item into the swap set at a location, unless it already stands there.
    void PutIntoSwapSet(int index, int location);
    /// 302: take an item out of the swap set.
    void TakeFromSwapSet(int slot, bool extraSet);
    /// 303, 304: swap the sets, or the swap-set request for an item; at most once per 10 s.
    void SwapSets();
    void RequestSwapSet(const CItemRecord& item);

    CDragInfo& m_dragInfo;
    uint32_t& m_lastEquipReqTime;
    uint32_t& m_lastUnequipReqTime;
    int32_t& m_isItemUseReplyPending;
    int32_t& m_isItemDropPending;
    uint8_t& m_keepDragInfo;

  private:
    /// A refusal during a trade, with the chat line; true when refused.
    bool RefusedInTrade() const;
    /// The swap set's refusals; true when refused.
    bool SwapSetRefused() const;
    bool SwapWaitOver(uint32_t now) const;

    DragModeHost& m_host;
};
