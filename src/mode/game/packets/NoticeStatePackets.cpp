// The newer servers' small notices and state values: 64-bit experience and money, gains, the rate
// balloon, the server-kept options, formatted messages, window openers, the route guide's start,
// a state icon, timed marks and the collection window's state.
#include "mode/game/packets/NoticeStatePackets.h"
#include "actor/PlayerStatus.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/packets/NoticeBalloons.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/PacketWindows.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "navi/NavigationMgr.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateShops.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateWallet.h"
#include "state/GameStateWindows.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/hud/UIBasicInfoWnd.h"
#include "ui/windows/shop/UIStylingShopWnd.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kNoticeColour = 0x64FFFF;
constexpr uint32_t kAnnounceColour = 0x62B0FF;
constexpr int kStateIcon184 = 184;

// Sends a packet that is nothing but its id, low byte first. The length comes from GetPacketSize,
// so this suits only ids whose packet is two bytes long.
void SendIdOnly(uint16_t id) {
    uint8_t bytes[2] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    CConnection& conn = CVelConnection::GetInstance();
    conn.SendPacket(conn.GetPacketSize(id), bytes);
}

void ShowMessageBoxMsg(int msgId) {
    g_windowMgr.ShowMessageBox(GetMsgString(msgId), 0, 1, 1, 0, BoxTitle(), 280, 120,
                               0);
}

// Joins two 32-bit reads, low half first. Both halves are widened as unsigned before the shift, so
// the low half cannot spread a sign into the high one; two halves of 0xFFFFFFFF give -1.
int64_t I64At(const PacketView& p, size_t at) {
    return static_cast<int64_t>(static_cast<uint64_t>(p.U32(at)) | static_cast<uint64_t>(p.U32(at + 4))
                                                                       << 32);
}

// The bar takes each 64-bit number as a low and a high 32-bit half, current value first; a missing
// bar is passed over.
void SetBars(UIINT64BarGraph* bar, int64_t current, int64_t next) {
    if (!bar)
        return;
    const auto c = static_cast<uint64_t>(current), n = static_cast<uint64_t>(next);
    bar->SetValues(static_cast<uint32_t>(c), static_cast<uint32_t>(c >> 32), static_cast<uint32_t>(n),
                   static_cast<uint32_t>(n >> 32));
}

// The code stands at 2 and its 64-bit value at 4. The bars are refreshed whatever the code was,
// since the result of ApplyLongValue is not looked at.
void OnLongStatus(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ApplyLongValue(mode, p.U16(2), I64At(p, 4));
    RefreshBasicInfoExpBars();
}

void OnGainNotice(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int64_t amount = I64At(p, 6);
    // Only a gain of the player's own account is shown, and an amount of zero says nothing.
    if (p.U32(2) != g_identityState.m_accountId || amount == 0)
        return;
    std::string text;
    const uint32_t kind = p.U16(14);
    // The number is formatted with its sign. A kind other than 1 and 2 adds no number, so only the
    // closing text below is shown.
    if (kind == 1)
        text = FormatServerMsg(3220, {static_cast<long long>(amount)});
    else if (kind == 2)
        text = FormatServerMsg(3227, {static_cast<long long>(amount)});
    // The closing text depends on the sign: 1616 for a loss, 1615 for a gain.
    const char* tail = GetMsgString(amount < 0 ? 1616 : 1615);
    text += tail ? tail : "";
    ShowPacketChatLine(text, p.U16(16) == 1 ? 0xBE58BE : 0xFFFF, 17);
}

/// 0x097b and 0x08cb: each line's base value, then by group (0, 2, 3) the values of the lines.
void OnRateInfo(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The header takes 16 bytes and one group entry 13, so a packet under 29 bytes has no entry
    // and shows nothing.
    if (p.Size() < 16 + 13)
        return;
    // The header and each entry give line 1, line 3, line 2 in that order.
    constexpr size_t kLineOrder[3] = {0, 2, 1};
    // Both tables start at zero, so a group the packet leaves out is shown as 0.
    std::array<int32_t, 3> base{};
    std::array<std::array<int32_t, 3>, 4> groups{}; // by group byte 0-3; 1 is never filled
    for (size_t i = 0; i < 3; ++i)
        base[kLineOrder[i]] = p.I32(4 + 4 * i);
    for (size_t at = 16; at + 13 <= p.Size(); at += 13) {
        const uint32_t group = p.U8(at);
        // The group byte can be up to 255 while the table has four rows, so this test must come
        // before the byte is used as an index.
        if (group != 0 && group != 2 && group != 3)
            continue;
        for (size_t i = 0; i < 3; ++i)
            groups[group][kLineOrder[i]] = p.I32(at + 1 + 4 * i);
    }
    // The unit text after a rate: no packet or setting gives one, so it stays empty.
    const std::string unit;
    std::string lines[3];
    for (size_t i = 0; i < 3; ++i) {
        const char* title = GetMsgString(1933 + static_cast<int>(i));
        // Rates arrive in thousandths, so 1500 is shown as 1.5. The arguments follow the order
        // message 3032 is given them: base, group 0, group 3, the unit, group 2.
        lines[i] = std::string(title ? title : "") +
                   FormatServerMsg(3032, {base[i] / 1000.0, groups[0][i] / 1000.0, groups[3][i] / 1000.0,
                                          unit, groups[2][i] / 1000.0});
    }
    UITransBalloonText* balloon = TakeNoticeBalloon(mode);
    balloon->SetColoredText(lines[0].c_str(), 0xFFFF);
    balloon->AddColoredLine(lines[1].c_str(), 0xFFFF);
    balloon->AddColoredLine(lines[2].c_str(), 0xFFFF);
    // Placing reads the balloon's width and height, so it comes after all three lines are in.
    PlaceNoticeBalloons(mode);
    const std::string frame(66, '=');
    ShowPacketChatLine(frame, kAnnounceColour);
    for (const std::string& line : lines)
        ShowPacketChatLine(line, kAnnounceColour);
    ShowPacketChatLine(frame, kAnnounceColour);
}

/// 0x0a95, 0x0aa8 and 0x0adc: two, three or four of the server-kept options.
void OnConfigOptionsN(const PacketView& p, int count) {
    // The first option is stored as the raw byte and counts as on for any value but 0, while the
    // later ones are on only for exactly 1.
    const uint32_t first = p.U8(2);
    g_cmdSwitches.equipOpen = static_cast<int>(first);
    ShowPacketChatMsg(first != 0 ? 1359 : 1358, {}, kNoticeColour);
    SendToOpenWindow(kWndEquip, 60);
    // The second option is announced in the chat but not stored here.
    const bool second = p.U8(3) == 1;
    ShowPacketChatMsg(second ? 2979 : 2978, {}, kNoticeColour);
    // The count comes from the handler, not from the packet's length, so the two shorter forms
    // never touch the options they do not carry.
    if (count >= 3) {
        const bool third = p.U8(4) == 1;
        g_companionState.m_petAutoFeed = third;
        ShowPacketChatMsg(third ? 2579 : 2580, {}, kNoticeColour);
    }
    if (count >= 4) {
        const bool fourth = p.U8(5) == 1;
        g_windowState.m_configFlag3 = fourth;
        ShowPacketChatMsg(fourth ? 3282 : 3283, {}, kNoticeColour);
    }
}
void OnConfigOptions(CGameMode&, const uint8_t* packet, uint16_t length) {
    OnConfigOptionsN(PacketView(packet, length), 2);
}
void OnConfigOptions3(CGameMode&, const uint8_t* packet, uint16_t length) {
    OnConfigOptionsN(PacketView(packet, length), 3);
}
void OnConfigOptions4(CGameMode&, const uint8_t* packet, uint16_t length) {
    OnConfigOptionsN(PacketView(packet, length), 4);
}

void OnNotice1950(CGameMode&, const uint8_t*, uint16_t) { ShowPacketChatMsg(1950, {}, 0xFF); }

// The message id is at 4, the line's colour at 6 and the one text argument starts at 10.
void OnFormattedMessage(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int msgId = static_cast<int>(p.U16(4));
    const std::string text = FormatServerMsg(msgId, {p.Text(10, length)});
    // A message that formats to nothing adds no empty chat line; message 2962 goes out with type
    // 21 instead of 0.
    if (!text.empty())
        ShowPacketChatLine(text, p.U32(6), msgId == 2962 ? 21 : 0);
}

// Result 0 completes the purchase, 1 and 2 both show message 1575, and other results are ignored.
void OnStylingShopResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const uint32_t result = PacketView(packet, length).U8(2);
    if (result == 0) {
        // The purchase is taken over while the shop window can still exist; the window is deleted
        // as the last step.
        StylingShopPurchaseAccepted();
        SendIdOnly(0x0a48);
        ShowMessageBoxMsg(2836);
        g_windowMgr.DeleteWindow(kWndStylingShop);
    } else if (result == 1 || result == 2) {
        ShowMessageBoxMsg(1575);
    }
}

void OnMileage(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Byte 3 is passed on as a signed number, so 0xFF reaches the window as -1.
    if (UIWindow* w = g_windowMgr.MakeWindow(kWndMileage))
        w->SendMsg(nullptr, 34, p.U8(2) != 0, p.U32(4), p.U32(8), static_cast<int8_t>(p.U8(3)));
}

void OnDressRoomOpen(CGameMode&, const uint8_t*, uint16_t) { g_windowMgr.MakeWindow(kWndSecondCostume); }

void OnCartSelect(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The cart data starts at 8; a packet without any opens no window.
    if (p.Size() <= 8)
        return;
    // The window gets a pointer into this local copy, which is gone when the handler returns, so
    // it must take what it needs during the call.
    const std::vector<uint8_t> data(p.Data() + 8, p.Data() + p.Size());
    if (UIWindow* w = g_windowMgr.MakeWindow(kWndSelectCart))
        w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(data.data()), static_cast<intptr_t>(data.size()),
                   static_cast<intptr_t>(p.U32(4)), 0);
}

void OnNpcDialogMessage(CGameMode&, const uint8_t*, uint16_t) { SendToOpenWindow(kWndSayDialog, 75); }

} // namespace

int NavigationFlags(int encoded) {
    int flags = 0, counter = encoded;
    // Each step takes its unit off once, so the digits are meant to be 0 or 1: 101 sets 1, leaves
    // 1, skips the tens and sets 4, giving 5, while 110 gives 3.
    if (counter >= 100) {
        flags |= 1;
        counter -= 100;
    }
    if (counter >= 10) {
        flags |= 2;
        counter -= 10;
    }
    if (counter >= 1)
        flags |= 4;
    return flags;
}

namespace {

// The map name fills the 16 bytes from 5 to 20, which is why the three 16-bit values after it
// stand at the odd offsets 21, 23 and 25.
void OnNavigationStart(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_navigationMgr.StartNavigation(p.Text(5, 16), static_cast<int>(p.U8(2)),
                                    NavigationFlags(static_cast<int>(p.U8(3))), static_cast<int>(p.U8(4)),
                                    static_cast<int>(p.U16(21)), static_cast<int>(p.U16(23)),
                                    static_cast<int>(p.U16(25)));
}

void OnLimitValue(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const int32_t value = PacketView(packet, length).I32(2);
    // Zero or a negative value leaves the earlier limit in place.
    if (value > 0)
        mode.m_limitValue = value;
}

// Brings the list of shown icon ids in line with the status records: the id is added when a record
// has it and the list does not, and removed when no record has it any more. Calling it again
// without a change to the records does nothing.
void SyncStateIcon184() {
    auto& ids = CGameMode::s_statusIds;
    const auto& records = CGameMode::s_statusRecords;
    const bool held = std::any_of(records.begin(), records.end(),
                                  [](const PlayerStatusRecord& r) { return r.type == kStateIcon184; });
    const auto it = std::find(ids.begin(), ids.end(), kStateIcon184);
    if (held && it == ids.end())
        ids.push_back(kStateIcon184);
    else if (!held && it != ids.end())
        ids.erase(it);
}

void OnStateIcon184(CGameMode&, const uint8_t* packet, uint16_t length) {
    auto& records = CGameMode::s_statusRecords;
    if (PacketView(packet, length).U8(2) == 1) {
        // The record is filled with fixed large numbers, as the packet carries only the on or off
        // byte.
        records.push_back({kStateIcon184, 999999, 0, 9999, 9999});
    } else {
        const auto it = std::find_if(records.begin(), records.end(),
                                     [](const PlayerStatusRecord& r) { return r.type == kStateIcon184; });
        if (it != records.end())
            records.erase(it);
    }
    // Must follow the change above, because it decides from the records as they stand now.
    SyncStateIcon184();
}

void OnFlagReset(CGameMode&, const uint8_t* packet, uint16_t length) {
    const uint32_t state = PacketView(packet, length).U8(2);
    // States 1 and 2 keep the selected navigation service; any other value resets it to 0.
    if (state != 1 && state != 2)
        g_navigationMgr.m_serviceSelector = 0;
}

void OnShowWarpList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Names are only ever added to the window below, so it is deleted and made afresh to keep an
    // earlier list from showing through.
    g_windowMgr.DeleteWindow(kWndShowWarp);
    UIWindow* w = g_windowMgr.MakeWindow(kWndShowWarp);
    if (!w)
        return;
    // Entries are 16 bytes each from offset 4, and an incomplete one at the end is dropped: 36
    // bytes give two names, and so do 40.
    for (size_t at = 4; at + 16 <= p.Size(); at += 16) {
        // The last byte of an entry is its terminator, whatever the server put there.
        const std::string name = p.Text(at, 15);
        // The pointer is good only during the call, as the string ends with this pass of the loop.
        if (!name.empty())
            w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
    }
}

void OnTimedMark(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int markId = static_cast<int>(p.U16(2));
    // A mark that is still listed is not restarted or extended. The search covers all running
    // cooldowns, so a skill's cooldown with the same number also keeps the mark out.
    if (std::any_of(g_shortcutState.m_cooldowns.begin(), g_shortcutState.m_cooldowns.end(),
                    [markId](const RunningCooldown& c) { return c.skillId == markId; }))
        return;
    const uint32_t duration = p.U32(4), value = p.U32(8);
    // The clock is read once, so the mark and all its slot timers count from the same moment.
    const uint32_t start = PlayClockMs();
    RunningCooldown mark;
    mark.skillId = markId;
    mark.endTime = start + duration;
    mark.total = duration;
    // Each shortcut slot holding this id gets its own timer at the slot's place; the loop after it
    // does the same for the quick slots. A mark found in no slot is still listed, without timers.
    for (const CooldownSlot& slot : g_shortcutState.m_shortcutCooldownSlots)
        if (slot.skillId == markId)
            mark.shortcutTimers.emplace_back(slot.slotIndex, slot.x, slot.y, duration, start, value, 0);
    for (const CooldownSlot& slot : g_shortcutState.m_quickCooldownSlots)
        if (slot.skillId == markId)
            mark.quickTimers.emplace_back(slot.slotIndex, slot.x, slot.y, duration, start, value, 0);
    // The mark is moved into the list, so it has to be complete by now and must not be used
    // afterwards.
    g_shortcutState.m_cooldowns.push_back(std::move(mark));
}

void OnCollectionState(CGameMode&, const uint8_t* packet, uint16_t length) {
    // Any nonzero state is sent as 7 and zero as 3; nothing happens when the window is closed.
    SendToOpenWindow(kWndCollectionSystem, 80, 1, PacketView(packet, length).U8(2) != 0 ? 7 : 3);
}

} // namespace

// Ties packet ids to the handlers above, which are local to this source and reached from elsewhere
// only through the table. The two rate packets share one handler, while the three option packets
// need one each because the number of options is fixed by the id.
void RegisterNoticeStatePacketHandlers(ZonePacketTable& table) {
    table.Set(0x0acb, OnLongStatus);
    table.Set(0x0acc, OnGainNotice);
    table.Set(0x097b, OnRateInfo);
    table.Set(0x08cb, OnRateInfo);
    table.Set(0x0a95, OnConfigOptions);
    table.Set(0x0aa8, OnConfigOptions3);
    table.Set(0x0adc, OnConfigOptions4);
    table.Set(0x08ce, OnNotice1950);
    table.Set(0x0a6f, OnFormattedMessage);
    table.Set(0x0a47, OnStylingShopResult);
    table.Set(0x0a15, OnMileage);
    table.Set(0x0a02, OnDressRoomOpen);
    table.Set(0x097f, OnCartSelect);
    table.Set(0x08d6, OnNpcDialogMessage);
    table.Set(0x08e2, OnNavigationStart);
    table.Set(0x0ade, OnLimitValue);
    table.Set(0x0af5, OnStateIcon184);
    table.Set(0x096b, OnFlagReset);
    table.Set(0x0abf, OnShowWarpList);
    table.Set(0x0a3a, OnTimedMark);
    table.Set(0x08b6, OnCollectionState);
}

void RefreshBasicInfoExpBars() {
    // The bars keep the values they were given: the window reads no experience of its own.
    if (auto* info = dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.GetWindow(WID_BASICINFO))) {
        // The next level's value is passed beside the current one, so a change to either needs a
        // new call to show in the bars.
        SetBars(info->m_baseExpBar, g_playerState.m_baseExp, g_playerState.m_baseExpNext);
        SetBars(info->m_jobExpBar, g_playerState.m_jobExp, g_playerState.m_jobExpNext);
    }
}

bool ApplyLongValue(CGameMode& mode, int code, int64_t value) {
    switch (code) {
    case 1:
        g_playerState.m_baseExp = value;
        break;
    case 2:
        g_playerState.m_jobExp = value;
        break;
    case 22:
        g_playerState.m_baseExpNext = value;
        break;
    case 23:
        g_playerState.m_jobExpNext = value;
        break;
    case 20:
        // Money that changes during an exchange ends the exchange first: the flag is cleared, then
        // the shop state cancels its side, and only then is the new sum stored.
        if (mode.m_isExchanging) {
            mode.m_isExchanging = 0;
            g_shopState.CancelExchange();
        }
        // Only the low 32 bits are kept, so 0x100000005 would be stored as 5.
        g_walletState.m_money = static_cast<int>(static_cast<uint32_t>(value));
        break;
    default:
        // An unknown code returns before the refresh, with no state changed, so the caller can
        // tell it was not handled.
        return false;
    }
    g_equipState.RefreshWindows();
    return true;
}
