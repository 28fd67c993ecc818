// A talk with an NPC as the map server drives it step by step: the text, the wait for the player
// to go on, the choice menu, number and text requests, the choice between buying and selling,
// the end of the talk, illustrations beside it, books and the monster information window; and the
// NPC shop's goods and sell lists with their results, and the cash shop's goods.
#include "app/ClientInfo.h"
#include "app/StringHelpers.h"
#include "data/tables/ItemRecord.h"
#include "file/File.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/PacketFileName.h"
#include "mode/game/packets/PacketWindows.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/GameStateWallet.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/input/Language.h"
#include "world/World.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

/// The dialogue text's buffer: the charset tag and the text, without the terminator.
constexpr size_t kDialogTextBytes = 2050;
/// The choice menu's text: a longer one is refused.
constexpr size_t kMenuTextBytes = 2047;
constexpr int kServiceWithCharsetTag = 10;

/// The packet's text from `at` to its end.
std::string_view TailText(const uint8_t* packet, uint16_t length, size_t at) {
    return length > at ? std::string_view(reinterpret_cast<const char*>(packet + at), length - at)
                       : std::string_view();
}

void OnNpcDialogText(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t npc = p.U32(4);
    mode.m_isNpcTalking = 1;
    mode.m_lastOpenedItemIndex = static_cast<int32_t>(npc);
    std::string text;
    if (g_serviceType == kServiceWithCharsetTag) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "|%02x", LangIdToCharset(0x1F) & 0xFF);
        text = tag;
    }
    // The text is cut on a whole character to what the buffer holds after the tag.
    text += BoundPacketText(TailText(packet, length, 8), kDialogTextBytes - text.size());
    MakeWindowAndSend(kWndSayDialog, 26, reinterpret_cast<intptr_t>(text.c_str()),
                      static_cast<intptr_t>(npc));
}

void OnNpcNextButton(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.m_isNpcTalking = 1;
    mode.m_lastOpenedItemIndex = static_cast<int32_t>(PacketView(packet, length).U32(2));
    MakeWindowAndSend(kWndSayDialog, 25);
}

bool NpcInSight(const CGameMode& mode, uint32_t npc) {
    return mode.m_world && mode.m_world->FindActor(static_cast<int>(npc));
}

void OnNpcNumberInput(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const uint32_t npc = PacketView(packet, length).U32(2);
    if (NpcInSight(mode, npc))
        MakeWindowAndSend(kWndNpcEditDialog, 28, static_cast<intptr_t>(npc));
}

void OnNpcTextInput(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const uint32_t npc = PacketView(packet, length).U32(2);
    if (npc == 0 || NpcInSight(mode, npc))
        MakeWindowAndSend(kWndNpcTextEditDialog, 28, static_cast<intptr_t>(npc));
}

void OnNpcShopChoice(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.m_isNpcTalking = 1;
    MakeWindowAndSend(kWndChooseSellBuy, 28, static_cast<intptr_t>(PacketView(packet, length).U32(2)));
    for (int id : {kWndItemShop, kWndItemPurchase, kWndItemSell})
        g_windowMgr.DeleteWindow(id);
}

void OnNpcMenu(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    mode.m_isNpcTalking = 1;
    const std::string_view raw = TailText(packet, length, 8);
    const std::string text(raw.substr(0, raw.find('\0')));
    if (text.size() > kMenuTextBytes)
        return;
    g_windowMgr.DeleteWindow(kWndChoose);
    UIWindow* choose = g_windowMgr.MakeWindow(kWndChoose);
    if (!choose)
        return;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t colon = std::min(text.find(':', start), text.size());
        const std::string item = text.substr(start, colon - start);
        if (!item.empty())
            choose->SendMsg(nullptr, 27, reinterpret_cast<intptr_t>(item.c_str()), 0, 0, 0);
        start = colon + 1;
    }
    choose->SendMsg(nullptr, 28, static_cast<intptr_t>(PacketView(packet, length).U32(4)), 0, 0, 0);
    SendToOpenWindow(kWndSayDialog, 32);
}

void OnNpcDialogClose(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    if (UIWindow* say = g_windowMgr.GetWindow(kWndSayDialog)) {
        // The dialogue window finishes the talk itself.
        say->SendMsg(nullptr, 32, 0, 0, 0, 0);
        say->SendMsg(nullptr, 63, 0, 0, 0, 0);
        return;
    }
    mode.m_isNpcTalking = 0;
    mode.m_lastOpenedItemIndex = static_cast<int32_t>(PacketView(packet, length).U32(2));
    for (int id : {kWndSayDialog, kWndChoose, kWndNpcChooseExtra})
        g_windowMgr.DeleteWindow(id);
}

/// An illustration beside the dialogue: its picture (empty: none) and its place (255: -1).
void ShowCutIn(CGameMode& mode, const PacketView& p, size_t field) {
    const std::string name = PacketFileName(p, 2, field);
    if (name.empty() && p.U8(2) != 0)
        return; // a name that could leave the illustration folder shows nothing
    const uint32_t place = p.U8(2 + field);
    mode.SendMsg(modemsg::kSetMapMark, reinterpret_cast<intptr_t>(name.c_str()),
                 place == 255 ? -1 : static_cast<intptr_t>(place), 0);
}
void OnNpcCutIn2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    ShowCutIn(mode, PacketView(packet, length), 64);
}
void OnNpcCutIn(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    ShowCutIn(mode, PacketView(packet, length), 16);
}

void OnOpenBook(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const std::string id = std::to_string(p.U32(2));
    std::string name = "book\\" + id + ".txt";
    if (g_serviceType == kServiceWithCharsetTag && g_language)
        name = g_language->GetLanguageFolder() + name;
    CFile file;
    if (!file.Open(name.c_str(), CFile::MODE_READ)) {
        ShowPacketChatLine(SystemLanguageText("책이 없습니다", "No book"), kRed, 0, true);
        return;
    }
    file.Close();
    // The book window reads the file itself.
    MakeWindowAndSend(kWndBook, 94, reinterpret_cast<intptr_t>(id.c_str()), 264,
                      static_cast<intptr_t>(p.U32(6)));
}

void OnMonsterInfo(CGameMode&, const uint8_t* packet, uint16_t length) {
    constexpr int kNoInfo[] = {1285, 1286, 1287, 1829, 1830};
    const int monster = PacketView(packet, length).I16(2);
    if (std::find(std::begin(kNoInfo), std::end(kNoInfo), monster) != std::end(kNoInfo))
        return;
    // The window copies the packet's 29 bytes; a shorter packet reaches it zero-filled.
    uint8_t copy[29];
    PacketView(packet, length).Copy(0, copy, sizeof copy);
    MakeWindowAndSend(kWndMonsterInfo, 79, reinterpret_cast<intptr_t>(copy));
}

void ShowShopWindows(std::initializer_list<int> ids, intptr_t list) {
    for (int id : ids) {
        MakeWindowAndSend(id, 36, list);
        MakeWindowAndSend(id, 23);
    }
}

/// An 11-byte goods entry of an NPC shop or of the cash shop's list: price, second price, type,
/// item id; goods stand at no inventory index and are sold identified, as the markets' are.
ItemListEntry GoodsEntry(const PacketView& p, size_t at) {
    ItemListEntry e;
    e.firstValue = -1;
    e.identified = 1;
    e.itemId = std::to_string(p.U16(at + 9));
    e.price = p.I32(at);
    e.secondPrice = p.I32(at + 4);
    e.type = static_cast<int32_t>(p.U8(at + 8));
    return e;
}

void OnShopBuyList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_itemState.ClearShopLists();
    const size_t n = ItemEntryCount(length, 4, 11);
    for (size_t i = 0; i < n; ++i)
        g_itemState.AddNpcTradeEntry(GoodsEntry(p, 4 + i * 11), false);
    ShowShopWindows({kWndItemShop, kWndItemPurchase}, 0);
}

void OnCashShopList(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (g_windowMgr.GetWindow(kWndnCash) || g_windowMgr.GetWindow(kWndCashShop))
        return;
    g_itemState.ClearShopLists();
    // An account that came through a partner portal may no longer buy paid goods.
    if (g_optionState.m_channelCopID == 1) {
        ShowPacketChatLine(
            plat::codepage::K("파트너 포털을 통해 접속한 계정은 유료 아이템을 구입할 수 없습니다."), kRed, 0,
            true);
        return;
    }
    const size_t n = ItemEntryCount(length, 12, 11);
    for (size_t i = 0; i < n; ++i)
        g_itemState.AddNpcShopEntry(GoodsEntry(p, 12 + i * 11), 1, 0);
    g_walletState.m_cashPoint = p.I32(4);
    g_walletState.m_freeCashPoint = p.I32(8);
    mode.m_isNpcTalking = 1;
    MakeWindowAndSend(kWndItemShop, 36, 0, 1);
    MakeWindowAndSend(kWndItemShop, 23);
    MakeWindowAndSend(kWndItemPurchase, 36, 1, 0);
    MakeWindowAndSend(kWndItemPurchase, 23);
}

struct ShopResultRow {
    int result, msgId;
    uint32_t colour;
};
constexpr ShopResultRow kBuyResults[] = {{0, 54, kCyan}, {1, 55, kRed},   {2, 56, kRed},
                                         {3, 221, kRed}, {9, 1940, kRed}, {10, 2917, kCyan}};
constexpr ShopResultRow kSellResults[] = {{0, 54, kCyan}, {1, 57, kRed}};

void ShowShopResult(std::span<const ShopResultRow> rows, int result) {
    for (const ShopResultRow& r : rows)
        if (r.result == result)
            ShowPacketChatMsg(r.msgId, {}, r.colour, 0, true);
}

void OnShopBuyResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    ShowShopResult(kBuyResults, static_cast<int>(PacketView(packet, length).U8(2)));
    g_windowMgr.DeleteWindow(kWndItemShop);
    g_windowMgr.DeleteWindow(kWndItemPurchase);
}

void OnShopSellList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_itemState.ClearShopLists();
    const size_t n = ItemEntryCount(length, 4, 10);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = 4 + i * 10;
        CItemRecord owned;
        g_itemState.FindInventoryItemByIndex(owned, p.I16(at));
        if (!g_itemState.HasInventoryIndex(p.I16(at)))
            continue;
        // The inventory's sale lock keeps its personal tab out of every NPC sale.
        if (g_optionState.m_bBlockPrivateTab == 1 && itemfield::ExtraFlag(owned) != 0)
            continue;
        ItemListEntry e;
        e.firstValue = p.I16(at);
        e.itemId = owned.m_itemName;
        e.price = p.I32(at + 2);
        e.secondPrice = p.I32(at + 6);
        e.type = owned.m_type;
        e.identified = owned.m_isIdentified;
        g_itemState.AddNpcTradeEntry(e, true);
    }
    ShowShopWindows({kWndItemShop}, 1);
    MakeWindowAndSend(kWndItemSell, 23);
}

void OnShopSellResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    ShowShopResult(kSellResults, static_cast<int>(PacketView(packet, length).U8(2)));
    g_itemState.ClearShopLists();
    g_windowMgr.DeleteWindow(kWndItemShop);
    g_windowMgr.DeleteWindow(kWndItemSell);
}

} // namespace

void RegisterNpcDialogPacketHandlers(ZonePacketTable& table) {
    table.Set(0x00b4, OnNpcDialogText);
    table.Set(0x00b5, OnNpcNextButton);
    table.Set(0x0142, OnNpcNumberInput);
    table.Set(0x01d4, OnNpcTextInput);
    table.Set(0x00c4, OnNpcShopChoice);
    table.Set(0x00b7, OnNpcMenu);
    table.Set(0x00b6, OnNpcDialogClose);
    table.Set(0x01b3, OnNpcCutIn2);
    table.Set(0x0145, OnNpcCutIn);
    table.Set(0x0294, OnOpenBook);
    table.Set(0x018c, OnMonsterInfo);
    table.Set(0x00c6, OnShopBuyList);
    table.Set(0x00ca, OnShopBuyResult);
    table.Set(0x00c7, OnShopSellList);
    table.Set(0x00cb, OnShopSellResult);
    table.Set(0x0287, OnCashShopList);
}
