// The item windows that work on a chosen item: the Lapine synthesis and upgrade boxes, the item
// merge window and the refining window's materials.
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/PacketWindows.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/Connection.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/itemwork/UILapineBoxWnd.h"
#include "ui/windows/itemwork/UILapineUpgradeBoxWnd.h"
#include "ui/windows/refining/UIRefiningWnd.h"

#include <vector>

namespace {

// Two bytes of item id, one of chance and four of cost, as OnRefineInfo reads them.
constexpr size_t kMaterialSize = 7;

// Null when the window is not open and also when it is of another class, so one test covers both.
template <class W> W* Open(int id) { return dynamic_cast<W*>(g_windowMgr.GetWindow(id)); }

// Ignored while the box is open, so the item already set in it is not replaced.
void OnLapineBoxOpen(CGameMode&, const uint8_t* packet, uint16_t length) {
    if (g_windowMgr.GetWindow(kWndLapineBox))
        return;
    if (auto* box = dynamic_cast<UILapineBoxWnd*>(g_windowMgr.MakeWindow(kWndLapineBox)))
        box->SetBoxItem(static_cast<int>(PacketView(packet, length).U16(2)));
}

// 0 closes the box. Any other result keeps it open and enables its OK button again, and 5 and 7
// also show a text in it.
void OnLapineBoxResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const uint32_t result = PacketView(packet, length).U16(2);
    auto* box = Open<UILapineBoxWnd>(kWndLapineBox);
    if (result != 0 && box)
        box->SetOkDisabled(0);
    if (result == 0) {
        g_windowMgr.DeleteWindow(kWndLapineBox);
    } else if ((result == 5 || result == 7) && box) {
        const char* text = GetMsgString(2897);
        // The pointer travels as an integer, so a missing text is replaced by an empty one before
        // the cast.
        box->SendMsg(nullptr, 111, reinterpret_cast<intptr_t>(text ? text : ""), 0, 0, 0);
    }
}

void OnLapineUpgradeOpen(CGameMode&, const uint8_t* packet, uint16_t length) {
    if (g_windowMgr.GetWindow(kWndLapineUpgradeBox))
        return;
    MakeWindowAndSend(kWndLapineUpgradeBox, 23, static_cast<intptr_t>(PacketView(packet, length).U16(2)));
}

// As with the other box, 0 closes the window and anything else lets the player press OK again.
void OnLapineUpgradeResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    if (PacketView(packet, length).U16(2) == 0)
        g_windowMgr.DeleteWindow(kWndLapineUpgradeBox);
    else if (auto* box = Open<UILapineUpgradeBoxWnd>(kWndLapineUpgradeBox))
        box->SetOkDisabled(0);
}

void OnMergeList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    std::vector<uint16_t> indexes;
    // The bound drops an odd last byte: a 9-byte packet gives the indexes at 4 and 6 and stops.
    for (size_t at = 4; at + 2 <= p.Size(); at += 2)
        indexes.push_back(static_cast<uint16_t>(p.U16(at)));
    if (indexes.empty()) {
        // With nothing to merge, the server is answered at once and no window opens. The bytes are
        // packet number 0x0974, low byte first.
        uint8_t answer[2] = {0x74, 0x09};
        CConnection& conn = CVelConnection::GetInstance();
        conn.SendPacket(conn.GetPacketSize(0x0974), answer);
        return;
    }
    // The list lives only until this handler returns, so the window must not keep the pointer.
    MakeWindowAndSend(kWndMergeItem, 34, reinterpret_cast<intptr_t>(indexes.data()),
                      static_cast<intptr_t>(indexes.size()));
}

void OnMergeResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    switch (p.U8(6)) {
    case 0:
        ShowPacketChatMsg(2171, {}, 0x64FFFF);
        // Must come before the deletion below, which closes the window on every result, even
        // unknown ones.
        SendToOpenWindow(kWndMergeItem, 60, static_cast<intptr_t>(p.U16(2)), static_cast<intptr_t>(p.U16(4)));
        break;
    case 1:
        ShowPacketChatMsg(2172, {}, 0xFF);
        break;
    case 2:
        ShowPacketChatMsg(2173, {}, 0xFF);
        break;
    default:
        break;
    }
    g_windowMgr.DeleteWindow(kWndMergeItem);
}

// Does not open the window: without an open refining window the packet is dropped.
void OnRefineInfo(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    auto* refining = Open<UIRefiningWnd>(kWndRefining);
    if (!refining)
        return;
    std::vector<SRefineMaterial> materials;
    // Whole entries only, from byte 7: a 21-byte packet holds two, at 7 and 14.
    for (size_t at = 7; at + kMaterialSize <= p.Size(); at += kMaterialSize) {
        SRefineMaterial m;
        m.m_itemId = static_cast<uint16_t>(p.U16(at));
        m.m_chance = static_cast<uint8_t>(p.U8(at + 2));
        m.m_cost = p.U32(at + 3);
        materials.push_back(m);
    }
    // The array belongs to this handler, so its pointer is valid only during the call.
    refining->OnRefineInfo(p.I16(4), static_cast<int>(materials.size()), materials.data(),
                           static_cast<int>(p.U8(6)));
}

} // namespace

void RegisterItemBoxPacketHandlers(ZonePacketTable& table) {
    table.Set(0x0a4e, OnLapineBoxOpen);
    table.Set(0x0a50, OnLapineBoxResult);
    table.Set(0x0ab4, OnLapineUpgradeOpen);
    table.Set(0x0ab7, OnLapineUpgradeResult);
    table.Set(0x096d, OnMergeList);
    table.Set(0x096f, OnMergeResult);
    table.Set(0x0aa2, OnRefineInfo);
}
