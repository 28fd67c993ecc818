// Single items of the player changing (a card in an equipped item, an upgraded item, an item put
// aside for a mail), the trade partner's newer offer, the special shop's goods and purchases, an
// announced item and the package test log.
#include "data/tables/ItemRecord.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "mode/game/packets/NoticeBalloons.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/PacketWindows.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "state/ItemListOps.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/dialogs/ValidFileName.h"
#include "ui/windows/shop/UIParaResultWnd.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Used for both the balloon and the chat line, so that the announcement looks the same in both.
constexpr uint32_t kAnnounceColour = 0x62B0FF;

using F = ItemField;
// Four two-byte cards in a row. CARDS(13) covers bytes 13 to 20, which is why the next row of that
// table starts at 21.
#define CARDS(AT)                                                                                            \
    {F::Card0, (AT), 2}, {F::Card1, (AT) + 2, 2}, {F::Card2, (AT) + 4, 2}, { F::Card3, (AT) + 6, 2 }
// 0x0a05 (from the packet's start): the item put aside for a mail.
constexpr ItemFieldRow kMailItem53[] = {
    {F::Index, 3, 2},       {F::Count, 5, 2},      {F::ItemId, 7, 2},   {F::Type, 9, 1},
    {F::Identified, 10, 1}, {F::Damaged, 11, 1},   {F::Refine, 12, 1},  CARDS(13),
    {F::Options, 21, 25},   {F::ExtraFlag, 48, 1}, {F::Location, 49, 4}};
// 0x0a96 (from the packet's start): the trade partner's item with its location.
constexpr ItemFieldRow kTrade51[] = {{F::ItemId, 2, 2},
                                     {F::Type, 4, 1},
                                     {F::Count, 5, 4, true},
                                     {F::Identified, 9, 1},
                                     {F::Damaged, 10, 1},
                                     {F::Refine, 11, 1},
                                     CARDS(12),
                                     {F::Options, 20, 25},
                                     {F::Location, 45, 4},
                                     {F::SpriteNumber, 49, 2}};
// 0x0aa9: a special shop's goods (24 bytes); 0x0aab: a purchase result (19 bytes).
constexpr ItemFieldRow kShop24[] = {{F::ItemId, 0, 2},      {F::Type, 2, 1},    {F::Price, 3, 4},
                                    {F::Count, 7, 4, true}, {F::Refine, 13, 1}, CARDS(14),
                                    {F::Index, 22, 2}};
// The last row ends at 17 + 2 = 19, the entry size. A changed layout needs the same change in its
// form below and in the step of the handler's loop.
constexpr ItemFieldRow kResult19[] = {{F::ItemId, 0, 2}, {F::Count, 2, 2, true},
                                      {F::Price, 4, 4},  {F::Refine, 8, 1},
                                      CARDS(9),          {F::Index, 17, 2}};
#undef CARDS
// The number in each form is the size that its table covers. The first two tables count from the
// packet's start and are read at offset 0; the other two count from the start of an entry.
const ItemEntryForm kMailItemForm{"0x0A05", 53, kMailItem53, false};
const ItemEntryForm kTradeForm{"0x0A96", 51, kTrade51, false};
const ItemEntryForm kShopForm{"0x0AA9", 24, kShop24, false};
const ItemEntryForm kResultForm{"0x0AAB", 19, kResult19, false};

// Location at byte 2, card slot at 4, card at 6, action at 8. The handler edits its own record of
// the equipped item and stores it back at the end.
void OnEquipCardChanged(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Filled with -1 beforehand, so a first slot still negative means that the location gave none.
    // Only the first slot is used, even if the location covers several.
    int slots[3] = {-1, -1, -1};
    CGameStateEquip::GetEquipSlotIndices(p.I16(2), slots);
    if (slots[0] < 0)
        return;
    CItemRecord item;
    g_equipState.GetEquipSlotItem(item, slots[0]);
    if (item.GetItemId() == 0)
        return;
    const int cardSlot = p.I16(4);
    // Only the item's four card slots; another number changes nothing.
    if (cardSlot < 0 || cardSlot > 3)
        return;
    const uint32_t action = p.U8(8);
    // 1 puts the card in, while 2 and 3 both empty the slot. Any other action stores the item back
    // unchanged.
    if (action == 1)
        item.m_slot[cardSlot] = p.I16(6);
    else if (action == 2 || action == 3)
        item.m_slot[cardSlot] = 0;
    g_equipState.SetEquipSlotItem(slots[0], item);
}

void OnItemUpgraded(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int index = static_cast<int>(p.U16(2));
    CItemRecord item;
    g_itemState.FindInventoryItemByIndex(item, index);
    // An index the inventory does not hold would write an empty item over it.
    if (item.GetItemId() == 0)
        return;
    item.m_refiningLevel = static_cast<int>(p.U16(4));
    // The four cards take bytes 6 to 13, so the options read after them begin at 6 + 4 * 2 = 14.
    for (size_t i = 0; i < 4; ++i)
        item.m_slot[i] = static_cast<int32_t>(p.U16(6 + 2 * i));
    SetItemOptions(item, p, 14);
    g_itemState.UpdateInventoryItem(item, true);
    // Sends the address of a local record, which the window may use only during the call. The
    // inventory is updated first, so it already holds the new state when the window is told.
    MakeWindowAndSend(kWndItemCollection, 24, reinterpret_cast<intptr_t>(&item), 1);
}

// Result 0 moves the item from the inventory to the mail, 1 to 4 are refusals with their own
// message, and higher values do nothing.
void OnMailItemAttached(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    constexpr int kFailMsgs[] = {2630, 2629, 2697, 2699};
    const uint32_t result = p.U8(2);
    if (result == 0) {
        CItemRecord item;
        ReadItemEntry(kMailItemForm, p, 0, item);
        g_shopState.AddAttachment(item);
        // The record read from the packet names both the index and the amount, so only the part
        // put aside leaves the inventory.
        g_itemState.RemoveInventoryItem(item.m_index, item.m_count);
        // The weight is the mail's: the player's own comes with the next status.
        g_shopState.SetAttachmentWeight(static_cast<uint16_t>(p.U16(46)));
        ShowPacketChatMsg(2594, {}, kPaleYellow);
    } else if (result <= 4) {
        // Shifted by one because 0 is success: result 1 takes the first message, 2630, and result
        // 4 the last, 2699.
        ShowPacketChatMsg(kFailMsgs[result - 1], {}, kPaleYellow);
    }
}

void OnTradeItemAdded(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CItemRecord item;
    ReadItemEntry(kTradeForm, p, 0, item);
    if (item.m_count < 0)
        mode.SendMsg(modemsg::kTradeStep00ED, 0, 0, 0, 0);
    // An entry without an item id is the partner's money, with the sum in the amount field. It
    // must not reach the item list.
    if (item.GetItemId() == 0) {
        g_shopState.SetExchangeOtherMoney(item.m_count);
        return;
    }
    // The packet carries no inventory index for the partner's item, so -1 is put in its place.
    item.m_index = -1;
    g_shopState.AddExchangeOtherItem(item);
}

/// A special shop's goods: an entry with an index already listed only adds its amount.
void AddSpecialShopItem(const CItemRecord& item) {
    // Goods are matched by index alone. If index 5 comes with 10 and then again with 20, one entry
    // of 30 remains, and it keeps the price and cards of the first.
    ItemList& goods = g_itemState.m_npcShopList;
    const auto it = std::find_if(goods.begin(), goods.end(),
                                 [&](const CItemRecord& r) { return r.m_index == item.m_index; });
    // Both amounts come from the server: their sum stops at the ends of the int range.
    if (it != goods.end())
        it->m_count = static_cast<int32_t>(std::clamp<int64_t>(int64_t{it->m_count} + item.m_count,
                                                               std::numeric_limits<int32_t>::min(),
                                                               std::numeric_limits<int32_t>::max()));
    else
        goods.push_back(item);
}

// Each packet replaces the whole list: the old goods are cleared first, and the windows are
// refreshed once after the last entry, even if nothing was listed.
void OnSpecialShopList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_itemState.ClearShopLists();
    const size_t n = ItemEntryCount(length, 4, 24);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = 4 + i * 24;
        CItemRecord item;
        ReadItemEntry(kShopForm, p, at, item);
        // Bytes 11 and 12 of an entry lie between the amount and the refining level and have no
        // row in the table. The integer division drops the last digit, so 255 becomes 25.
        state::SecondUnitValue(item) = p.I16(at + 11) / 10;
        // The layout has no identified field, so it is set here; OnSpecialShopResult does the same
        // for its entries.
        item.m_isIdentified = 1;
        item.m_listed = 1;
        // Entries without a positive amount are not listed at all.
        if (item.m_count > 0)
            AddSpecialShopItem(item);
    }
    RelistParaShopWindows();
}

void OnSpecialShopResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    auto* results = dynamic_cast<UIParaResultWnd*>(g_windowMgr.MakeWindow(kWndParaResult));
    if (!results)
        return;
    // Entries start at byte 5 because byte 4 holds the overall result, which is tested at the end.
    const size_t n = ItemEntryCount(length, 5, 19);
    for (size_t i = 0; i < n; ++i) {
        CItemRecord item;
        ReadItemEntry(kResultForm, p, 5 + i * 19, item);
        item.m_isIdentified = 1;
        results->AddResult(item);
    }
    // Up to two results send 120; from three on it is 120 plus 32 for each, so three send 216. It
    // needs the final number of entries, so it follows the loop.
    results->SendMsg(nullptr, 36, n >= 3 ? 120 + 32 * static_cast<intptr_t>(n) : 120, 0, 0, 0);
    results->SendMsg(nullptr, 23, 0, 0, 0, 0);
    // Zero adds a chat line, but the window is shown and filled either way.
    if (p.U8(4) == 0)
        ShowPacketChatMsg(3043, {}, 0xFF);
}

// Name at byte 2, item id at 26, a number at 28 and the choice of message at 29. The item's name
// is built from the id alone, so cards or refining cannot show in it.
void OnItemAnnounce_0ada(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const std::string name = p.Text(2, 24);
    CItemRecord item;
    item.SetItemId(static_cast<int>(p.U16(26)));
    const std::string itemName = item.GetDisplayName();
    const std::string text =
        FormatServerMsg(p.U8(29) == 1 ? 3271 : 3272, {name, static_cast<int>(p.U8(28)), itemName});
    // The balloon is taken first, then given its text and colour, and only then are the balloons
    // placed, so that placing sees the finished text.
    UITransBalloonText* balloon = TakeNoticeBalloon(mode);
    balloon->SetWrappedText(BalloonText(text), 72);
    balloon->m_textColor = kAnnounceColour;
    PlaceNoticeBalloons(mode);
    ShowPacketChatLine(text, kAnnounceColour);
}

/// The package's name as a file name that stays inside its folder: separators, "..", control and
/// reserved characters become '_', and the name is bounded.
std::string PackageFileName(const std::string& name) {
    // The name is cut to 64 bytes before anything is replaced; the replacements below keep its
    // length.
    std::string safe = MakeValidFileName(name.substr(0, 64));
    for (char& c : safe)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '_';
    // The search goes on from the place just replaced, which catches longer runs: "...." becomes
    // "____", and "..." becomes "__." with no pair left.
    for (size_t at = safe.find(".."); at != std::string::npos; at = safe.find("..", at))
        safe.replace(at, 2, "__");
    return safe.empty() ? std::string("_") : safe;
}

// Looks the name up through a temporary record that holds nothing but the id.
std::string BaseNameOf(int itemId) {
    CItemRecord item;
    item.SetItemId(itemId);
    std::string name;
    item.GetBaseName(name);
    return name;
}

constexpr const char* kPackageFolder = "PackageItemTest";
/// How many numbered names the package log tries before it gives up.
constexpr int kLastPackageNumber = 1000;

// Writes one text file for each packet: a line for every item with its amount, then the sum.
// Without the folder, or a way to create it, nothing is written.
void OnPackageItemTest(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (!plat::fs::IsDirectory(kPackageFolder) && !plat::fs::CreateDirectory(kPackageFolder))
        return;
    const plat::DateTime now = plat::LocalTime();
    const std::string stem = std::string(kPackageFolder) + "\\" + PackageFileName(BaseNameOf(p.U16(4))) +
                             "(" + std::to_string(now.year) + "_" + std::to_string(now.month) + "_" +
                             std::to_string(now.day) + ")";
    std::string path = stem + ".txt";
    // Tries the plain name, then "_1" up to "_1000", and gives up without writing if all are
    // taken. An existing log is therefore not chosen as the target.
    for (int n = 1; plat::fs::Exists(path); ++n) {
        if (n > kLastPackageNumber)
            return;
        path = stem + "_" + std::to_string(n) + ".txt";
    }
    std::string text = "============================START============================\n";
    // 64 bits wide, because the amounts are 32-bit values from the packet and their sum could pass
    // that range.
    int64_t total = 0;
    const size_t n = ItemEntryCount(length, 6, 8);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = 6 + i * 8;
        const int32_t count = p.I32(at + 4);
        total += count;
        // The amount comes from byte 4 of the entry, and the number in brackets from byte 2.
        text += BaseNameOf(p.U16(at)) + "\t\t\t" + std::to_string(count) + "\t(" +
                std::to_string(p.U16(at + 2)) + ")\n";
    }
    text += "============================END============================\n";
    text += "Unpacked " + std::to_string(total) + " Packages\n";
    // The text is complete before the file is touched, so it goes out in a single call.
    plat::fs::WriteFileAtomic(path, text.data(), text.size());
}

} // namespace

void RegisterItemChangePacketHandlers(ZonePacketTable& table) {
    table.Set(0x0a3f, OnEquipCardChanged);
    table.Set(0x0ab9, OnItemUpgraded);
    table.Set(0x0a05, OnMailItemAttached);
    table.Set(0x0a96, OnTradeItemAdded);
    table.Set(0x0aa9, OnSpecialShopList);
    table.Set(0x0aab, OnSpecialShopResult);
    table.Set(0x0ada, OnItemAnnounce_0ada);
    table.Set(0x0a31, OnPackageItemTest);
}
