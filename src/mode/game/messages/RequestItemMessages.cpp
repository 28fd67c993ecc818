// Drag state and item requests.
#include "actor/Player.h"
#include "data/tables/ItemRecord.h"
#include "mode/game/GameMode.h"
#include "mode/game/drag/DragRequests.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

namespace {

/// The mode as the drag sees it.
class ModeDragHost : public DragModeHost {
  public:
    explicit ModeDragHost(CGameMode& mode) : m_mode(mode) {}
    // Lets a drag operation raise further mode messages while it runs inside WithDrag; one that
    // reaches a handler of this table gets its own host and CDragRequests over the same mode
    // fields.
    intptr_t SendModeMsg(int message, intptr_t a, intptr_t b, intptr_t c) override {
        return m_mode.SendMsg(message, a, b, c);
    }
    bool IsPlayerDead() const override { return m_mode.m_isPlayerDead != 0; }
    bool IsNpcTalking() const override { return m_mode.m_isNpcTalking != 0; }
    // Without a world or a player this answers 0, as do the two getters below, so the drag code
    // gets a neutral value instead of a null pointer to check.
    int GetPlayerOption() const override { return Player() ? static_cast<int>(Player()->m_option) : 0; }
    int GetPlayerBodyState() const override { return Player() ? Player()->m_bodyState : 0; }
    int GetPlayerActionState() const override { return Player() ? Player()->m_stateId : 0; }
    // Set by the cast packets of the casts that show no casting state of their own, and by the
    // casting statuses.
    bool IsPlayerCasting() const override { return Player() && Player()->m_isCasting != 0; }
    bool IsVendingOpen() const override {
        // One of the three windows is enough: the loop answers at the first id the window manager
        // finds.
        for (int id : {45, 44, 41})
            if (g_windowMgr.GetWindow(id))
                return true;
        return false;
    }

  private:
    // Looked up at each call instead of being kept, so the getters follow the mode when its world
    // or player changes; the world is tested before its player is read.
    const CPlayer* Player() const { return m_mode.m_world ? m_mode.m_world->m_player : nullptr; }
    CGameMode& m_mode;
};

/// Runs one drag operation on the mode's fields.
template <class Op> intptr_t WithDrag(CGameMode& mode, Op op) {
    // Host and drag live for one call, so state that must outlast a message belongs in the mode's
    // fields. The host is declared first because the drag uses it and must be destroyed before it.
    ModeDragHost host(mode);
    // These fields are matched by position, so a new or moved one has to keep the order that
    // CDragRequests expects.
    CDragRequests drag(host, {mode.m_dragInfo, mode.m_lastEquipReqTime, mode.m_lastUnequipReqTime,
                              mode.m_isItemUseReplyPending, mode.m_isItemDropPending, mode.m_keepDragInfo});
    return op(drag);
}

// For arguments that are numbers: on a 64-bit build the upper half is dropped, so a pointer must
// not pass through here.
int I(intptr_t v) { return static_cast<int>(v); }

// The comma operator runs the operation first, drops its result and yields 0, which gives WithDrag
// something to return even when the operation returns nothing. The handlers below use the same
// form.
intptr_t DropOnGround(CGameMode& m, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    return WithDrag(m, [&](CDragRequests& d) { return d.DropOnGround(I(a), I(b)), 0; });
}
intptr_t Release(CGameMode& m, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    return WithDrag(m, [&](CDragRequests& d) { return d.Release(I(a), I(b)), 0; });
}
intptr_t EndDrag(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    return WithDrag(m, [&](CDragRequests& d) { return d.EndDrag(), 0; });
}
intptr_t Equip(CGameMode& m, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    return WithDrag(m, [&](CDragRequests& d) { return d.Equip(I(a), I(b)), 0; });
}
intptr_t TakeOff(CGameMode& m, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    // The one handler here whose answer tells the outcome: 1 when the operation reports success, 0
    // when not. Any non-zero b counts as true.
    return WithDrag(m, [&](CDragRequests& d) { return d.TakeOff(I(a), b != 0) ? 1 : 0; });
}
intptr_t ConfirmAmount(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    return WithDrag(m, [&](CDragRequests& d) { return d.ConfirmAmount(I(a)), 0; });
}
intptr_t UseItem(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    return WithDrag(m, [&](CDragRequests& d) { return d.UseItem(I(a)), 0; });
}
intptr_t EquipDirect(CGameMode& m, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    return WithDrag(m, [&](CDragRequests& d) { return d.EquipDirect(I(a), I(b)), 0; });
}
intptr_t DragName(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const char* name = reinterpret_cast<const char*>(a);
    // A null argument becomes an empty string, so BeginDragName gets readable text in both cases.
    return WithDrag(m, [&](CDragRequests& d) { return d.BeginDragName(name ? name : ""), 0; });
}
intptr_t IntoSwapSet(CGameMode& m, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    return WithDrag(m, [&](CDragRequests& d) { return d.PutIntoSwapSet(I(a), I(b)), 0; });
}
intptr_t OutOfSwapSet(CGameMode& m, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    return WithDrag(m, [&](CDragRequests& d) { return d.TakeFromSwapSet(I(a), b != 0), 0; });
}
intptr_t SwapSets(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    return WithDrag(m, [&](CDragRequests& d) { return d.SwapSets(), 0; });
}
// a points at the sender's item record, which has to stay alive until this returns; null is turned
// away before it is dereferenced.
intptr_t SwapSetRequest(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const auto* item = reinterpret_cast<const CItemRecord*>(a);
    if (!item)
        return 0;
    return WithDrag(m, [&](CDragRequests& d) { return d.RequestSwapSet(*item), 0; });
}

} // namespace

// A direct way in for code that holds the record itself. Capturing by reference is enough, as
// WithDrag runs the lambda before it returns.
void CGameMode::BeginDragItem(int kind, const CItemRecord& item, int amount, int extra) {
    WithDrag(*this, [&](CDragRequests& d) { return d.BeginDragItem(kind, item, amount, extra), 0; });
}

bool CGameMode::CheckEquippedAmmoDrag() {
    // The bool travels through WithDrag as 1 or 0 and the comparison turns it back.
    return WithDrag(*this, [](CDragRequests& d) { return intptr_t(d.CheckAmmoEquipped()); }) != 0;
}

void CGameMode::BeginDragSkill(int kind, int skillId, const std::string& skillName, int level, int extra) {
    WithDrag(*this,
             [&](CDragRequests& d) { return d.BeginDragSkill(kind, skillId, skillName, level, extra), 0; });
}

// The handlers are local to this source, so a message reaches them through these rows; a new
// handler without its row is not called.
void RegisterRequestItemMessages(ModeMsgTable& table) {
    table.Set(modemsg::kDropItemOnGround, DropOnGround);
    table.Set(modemsg::kReleaseDraggedThing, Release);
    table.Set(modemsg::kEndDrag, EndDrag);
    table.Set(modemsg::kEquipItem, Equip);
    table.Set(modemsg::kTakeOffEquipment, TakeOff);
    table.Set(modemsg::kDropChosenCount, ConfirmAmount);
    table.Set(modemsg::kUseItem, UseItem);
    table.Set(modemsg::kEquipItemWithoutChecks, EquipDirect);
    table.Set(modemsg::kDragNameEntry, DragName);
    table.Set(modemsg::kIntoSwapSet, IntoSwapSet);
    table.Set(modemsg::kOutOfSwapSet, OutOfSwapSet);
    table.Set(modemsg::kSwapSets, SwapSets);
    table.Set(modemsg::kSwapSetRequest0ACE, SwapSetRequest);
}
