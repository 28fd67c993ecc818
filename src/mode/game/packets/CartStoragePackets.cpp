// Items put into and taken out of the cart and the storage, the cart taken off, the storage closed
// and the storage's access answers.
#include "data/tables/MsgString.h"
#include "app/StringHelpers.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"
#include "state/GameStateItems.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <limits>

namespace {

// Turns server packets about the cart and the storage into changes of g_itemState and of the
// windows that show them. RegisterCartStoragePacketHandlers ties packet ids to handlers. The add
// packets share one handler, which finds its row in kAdds again by the id in the packet's first
// two bytes. Handlers read through a PacketView and keep their results in g_itemState, the window
// manager and the mode, so nothing else links one packet to the next.
constexpr int kStoreCloseButton = 178;

enum class Into : uint8_t { Cart, Storage };

// One add packet: its id, the layout of its item entry and the list the item goes to. Registration
// and dispatch both walk kAdds, so a row there is enough for a further id.
struct AddRow {
    uint16_t id;
    const ItemEntryForm* form;
    Into into;
};

// clang-format off
constexpr AddRow kAdds[] = {
    {0x0124, &itemform::CartAdd21, Into::Cart},     // OnCartAdd21
    {0x01C5, &itemform::CartAdd22, Into::Cart},     // OnCartAdd22
    {0x0A0B, &itemform::CartAdd47, Into::Cart},     // OnCartAdd47
    {0x01C4, &itemform::CartAdd22, Into::Storage},  // OnStorageAdd22
    {0x0A0A, &itemform::CartAdd47, Into::Storage},  // OnStorageAdd47
};
// clang-format on

void OnCartOrStorageAdd(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint16_t id = static_cast<uint16_t>(p.U16(0));
    // The layout does not tell the target: 0x01C5 and 0x01C4 share CartAdd22, yet one fills the
    // cart and the other the storage.
    for (const AddRow& row : kAdds) {
        if (row.id != id)
            continue;
        CItemRecord r;
        ReadItemEntry(*row.form, p, 0, r);
        if (row.into == Into::Cart)
            g_itemState.AddCartItem(r);
        else
            g_itemState.AddStorageItem(r, true);
        return;
    }
}

/// A 32-bit count as the lists count: one above what an int holds takes the whole stack.
int CountOf(uint32_t count) {
    // The cap comes before the cast, or 0xFFFFFFFF would turn into -1; with it the count becomes
    // 2147483647.
    return static_cast<int>(
        std::min<uint32_t>(count, static_cast<uint32_t>(std::numeric_limits<int>::max())));
}

void OnCartRemove(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_itemState.RemoveCartItem(p.I16(2), CountOf(p.U32(4)));
    mode.m_isStoreQueryReady = 1;
}

void OnStorageRemove(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_itemState.RemoveStorageItem(p.I16(2), CountOf(p.U32(4)));
    mode.m_isStoreQueryReady = 1;
}

void OnCartOff(CGameMode&, const uint8_t*, uint16_t) {
    g_itemState.ClearCart();
    g_windowMgr.DeleteWindow(kWndMerchantItem);
}

void OnCartAddFail(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t reason = p.U8(2);
    // Reasons 0 and 1 have a line of their own; a higher one ends here, before the window message
    // as well.
    if (reason > 1)
        return;
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    ShowPacketChatMsg(reason == 0 ? 56 : 221, {}, kRed);
}

void OnStorageClosed(CGameMode&, const uint8_t*, uint16_t) {
    g_windowMgr.DeleteWindow(kWndItemStore);
    g_itemState.ClearStorage();
}

void OnStorageClose2(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Result 2 is explained in a box; the clean-up below runs for all results.
    if (p.U16(2) == 2)
        g_windowMgr.ShowMessageBox(GetMsgString(2549), 0, 1, 1, 0, BoxTitle(), 280,
                                   120, 0);
    // Nothing of the packet is read after the box: it ran frames that reused the buffer.
    if (UIWindow* w = g_windowMgr.GetWindow(kWndItemStore))
        w->SendMsg(nullptr, 6, kStoreCloseButton, 0, 0, 0);
    // Deleted by id and not through w, so it does not matter what the button message did to the
    // window.
    g_windowMgr.DeleteWindow(kWndItemStore);
    g_itemState.ClearStorage();
    g_itemState.m_storageRestricted = 0;
    g_itemState.m_storageRestrictValue = 0;
    g_itemState.m_storageLocked = 0;
}

void OnStorageAccess(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // 0 stands for no line, which is how an unlisted answer stays silent.
    int msg = 0;
    switch (p.I16(2)) {
    case 0:
        msg = 2496;
        break;
    case 2:
        msg = 2497;
        break;
    case 3:
        g_itemState.m_storageLocked = 1;
        msg = 2498;
        break;
    case 1:
        // This answer brings a second value at offset 4. A 0 there shows string 2501; a 3 is
        // stored without a line.
        g_itemState.m_storageRestricted = 1;
        g_itemState.m_storageRestrictValue = p.I16(4);
        if (g_itemState.m_storageRestrictValue == 0)
            msg = 2501;
        break;
    default:
        break;
    }
    if (msg)
        ShowPacketChatMsg(msg, {}, kRed);
}

} // namespace

void RegisterCartStoragePacketHandlers(ZonePacketTable& table) {
    for (const AddRow& r : kAdds)
        table.Set(r.id, OnCartOrStorageAdd);
    table.Set(0x0125, OnCartRemove);
    table.Set(0x00f6, OnStorageRemove);
    table.Set(0x012b, OnCartOff);
    table.Set(0x012c, OnCartAddFail);
    table.Set(0x00f8, OnStorageClosed);
    table.Set(0x09bf, OnStorageClose2);
    table.Set(0x09bb, OnStorageAccess);
}
