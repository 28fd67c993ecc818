// The roulette: opening it, its prize slots, a spin and its result, the prize received, its
// counters and closing. The roulette manager keeps the state; the window draws it.
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/PacketWindows.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/Connection.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/quest/RoulletteMgr.h"
#include "ui/windows/quest/UIRoulletteWnd.h"

namespace {

// Takes the server's roulette packets, reads their fields at fixed offsets and writes them into
// the one shared roulette manager, then makes, refreshes or deletes the window. An accepted
// opening shows the window at once if prizes are already held; otherwise it asks for them, and the
// handler of the slot list makes the window. Refusals touch no manager state and end as a chat
// line.
constexpr uint32_t kRouletteColour = 0x6464FF;
constexpr uint32_t kNoticeColour = 0x64FFFF;
// The stride of a slot, not the bytes used: two 16-bit values, a 32-bit one and a 16-bit id make
// 10, and the last 2 are skipped.
constexpr size_t kSlotSize = 12;
constexpr size_t kSlotCount = 42;
// A column byte of 255 means there is no result to show or highlight.
constexpr int kNoIndex = 255;

CRoulletteMgr* Roulette() { return CRoulletteMgr::GetInstance(); }

void MakeRouletteWindow() {
    if (!g_windowMgr.GetWindow(kWndRoullette))
        g_windowMgr.MakeWindow(kWndRoullette);
}

void TakeCoins(CRoulletteMgr& r, const PacketView& p, size_t at) {
    for (size_t i = 0; i < 3; ++i)
        r.m_coins[i] = p.I32(at + 4 * i);
}

void OnRouletteOpen(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U8(2);
    if (result == 1)
        ShowPacketChatMsg(2632, {}, kRouletteColour);
    CRoulletteMgr* r = Roulette();
    if (result != 0 || !r)
        return;
    r->m_openValue = p.U32(3);
    r->m_row = static_cast<int>(p.U8(7));
    r->SetPrize(p.U16(9));
    TakeCoins(*r, p, 11);
    const int column = static_cast<int>(p.U8(8));
    r->SetResult(static_cast<uint16_t>(column), column != kNoIndex, false);
    if (column != kNoIndex) {
        const auto [ox, oy] = CRoulletteMgr::FrameOrigin();
        // Needs m_row set above. Row 2 with column 3 gives x = 5 * 36 + 173 = 353 and y = 341 - 80
        // = 261.
        r->PlaceHighlight((r->m_row + column) * 36 + 173, 341 - r->m_row * 40, ox, oy);
    }
    if (!r->m_prizes.empty()) {
        MakeRouletteWindow();
        return;
    }
    // The id 0x0a1b with its low byte first; the request carries nothing else.
    uint8_t ask[2] = {0x1b, 0x0a};
    CConnection& conn = CVelConnection::GetInstance();
    conn.SendPacket(conn.GetPacketSize(0x0a1b), ask);
}

void OnRouletteItems(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CRoulletteMgr* r = Roulette();
    if (!r)
        return;
    // Only the whole slots the packet holds, at most the wheel's 42.
    for (size_t i = 0; i < kSlotCount; ++i) {
        const size_t at = 8 + i * kSlotSize;
        // In a 40-byte packet the slots at 8 and 20 fit, but the one at 32 would end at 44, so the
        // loop stops after two.
        if (at + kSlotSize > p.Size())
            break;
        r->AddPrize({p.I16(at), p.I16(at + 2), p.U32(at + 4), static_cast<uint16_t>(p.U16(at + 8))});
    }
    // The opening may have set prize and result while the prize list was still empty, so both are
    // applied again now that it is filled.
    r->SetPrize(static_cast<uint16_t>(r->m_prizeItemId));
    if (r->m_resultShown)
        r->SetResult(static_cast<uint16_t>(r->m_resultColumn), true, false);
    MakeRouletteWindow();
}

void OnRouletteClose(CGameMode&, const uint8_t* packet, uint16_t length) {
    const uint32_t result = PacketView(packet, length).U8(2);
    if (result == 0) {
        if (CRoulletteMgr* r = Roulette())
            r->Reset();
        g_windowMgr.DeleteWindow(kWndRoullette);
    } else if (result == 1) {
        ShowPacketChatMsg(2633, {}, kRouletteColour);
    }
}

void OnRouletteSpin(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U8(2);
    if (result == 0 || result == 3) {
        CRoulletteMgr* r = Roulette();
        if (!r)
            return;
        r->m_row = static_cast<int>(p.U16(3));
        r->SetPrize(p.U16(7));
        TakeCoins(*r, p, 9);
        r->SetResult(p.U16(5), false, result == 3);
        const auto [ox, oy] = CRoulletteMgr::FrameOrigin();
        // The spin starts at x 461, which is where the opening's formula puts row plus column 8 (8
        // * 36 + 173); the height follows the row just stored.
        r->StartSpin(461, 341 - r->m_row * 40, ox, oy);
        return;
    }
    constexpr struct {
        uint32_t result;
        int msgId;
    } kFailures[] = {{1, 2634}, {2, 2635}, {4, 2693}, {5, 2700}};
    // The results are distinct, so at most one entry matches; an unlisted result such as 6 does
    // nothing.
    for (const auto& f : kFailures)
        if (f.result == result) {
            ShowPacketChatMsg(f.msgId, {}, kNoticeColour);
            g_windowMgr.SetRoulletteFlag();
        }
}

void OnRoulettePrize(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U8(2);
    if (result == 0) {
        if (CRoulletteMgr* r = Roulette()) {
            r->SetPrize(p.U16(3));
            r->SetResult(0, false, false);
            r->Reset();
        }
        g_windowMgr.RefreshRoulletteWindow();
    } else if (result >= 1 && result <= 3) {
        // Results 1 to 3 map to messages 2636 to 2638.
        ShowPacketChatMsg(2635 + static_cast<int>(result), {}, kRouletteColour);
    }
}

void OnRouletteCounter(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t which = p.U8(2);
    // The bound keeps a bad counter number from writing past the three coins.
    if (CRoulletteMgr* r = Roulette(); r && which < 3)
        r->m_coins[which] = p.I32(3);
    g_windowMgr.RefreshRoulletteWindow();
}

} // namespace

void RegisterRoulettePacketHandlers(ZonePacketTable& table) {
    table.Set(0x0a1a, OnRouletteOpen);
    table.Set(0x0a1c, OnRouletteItems);
    table.Set(0x0a1e, OnRouletteClose);
    table.Set(0x0a20, OnRouletteSpin);
    table.Set(0x0a22, OnRoulettePrize);
    table.Set(0x0a33, OnRouletteCounter);
}
