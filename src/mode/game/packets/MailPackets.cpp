// The player's mail: the map server's lists fill the mail manager's three tabs, the contents of one
// mail fill its summary and the attachment slots, and the answers to taking items and money,
// sending, composing and attaching become chat lines and the mail windows' updates.
#include "data/tables/ItemRecord.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/PacketWindows.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/time/Time.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/mail/UIZizozComposeWnd.h"
#include "ui/windows/mail/UIZizozContentsWnd.h"
#include "ui/windows/mail/UIZizozInboxWnd.h"
#include "ui/windows/mail/ZizozSystemMgr.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// List packets are decoded into the manager's tabs under a 64-bit mail id, and later packets find
// the mail again by tab and id to change it in place. Opening a mail fills in its text and money
// and stores its attachments twice: as raw bytes in the mail and as items in the shop state's
// slots, which composing a mail uses too. Contents therefore take effect only for a mail that is
// already listed. Handlers change this state first and then message the windows, passing over
// those that are closed.
constexpr uint8_t kMoneyAttached = 2, kItemsAttached = 4;
// Equals the end of the last row below: Options starts at 24 and takes 25 bytes, 24 + 25 = 49.
// Bytes 20 to 23 belong to no row and are not read into the item.
constexpr size_t kAttachmentSize = 49;
constexpr size_t kMaxAttachments = 5;

/// An attached item as the contents packet carries it (49 bytes).
using F = ItemField;
constexpr ItemFieldRow kAttachmentRows[] = {{F::Count, 0, 2},     {F::ItemId, 2, 2}, {F::Identified, 4, 1},
                                            {F::Damaged, 5, 1},   {F::Refine, 6, 1}, {F::Card0, 7, 2},
                                            {F::Card1, 9, 2},     {F::Card2, 11, 2}, {F::Card3, 13, 2},
                                            {F::Location, 15, 4}, {F::Type, 19, 1},  {F::Options, 24, 25}};
const ItemEntryForm kAttachmentForm{"mail attachment", kAttachmentSize, kAttachmentRows, false};

CZizozSystemMgr* Mail() { return CZizozSystemMgr::GetInstance(); }

// Null means that the window is closed or is of another class, so callers test the result before
// use.
template <class W> W* Open(int id) { return dynamic_cast<W*>(g_windowMgr.GetWindow(id)); }

void MailLine(int msgId, uint32_t colour = kPaleYellow) { ShowPacketChatMsg(msgId, {}, colour); }

/// One list entry's fields, wherever its layout puts them.
struct ListEntryLayout {
    // Offsets from the start of the entry, not of the packet; ReadListEntry adds the entry's place
    // to them.
    size_t id, read, flags, sender, seconds, titleLength, title;
};
constexpr ListEntryLayout kEntryA{0, 8, 9, 10, 38, 42, 44};
// One byte longer in front than kEntryA: byte 0 is the tab, which OnMailList reads itself. The
// seconds follow the 24-byte sender directly, 11 + 24 = 35, where kEntryA leaves four bytes
// between them.
constexpr ListEntryLayout kEntryB{1, 9, 10, 11, 35, 39, 41};

/// Reads the entry at `at` into a summary and gives the next entry's place; false when the entry
/// does not fit in the packet (a negative or too long title included): the walk stops there.
bool ReadListEntry(const PacketView& p, size_t at, const ListEntryLayout& l, int64_t& id,
                   CZizozMailInfo& mail, size_t& next) {
    // The part before the title has to fit first, because the title's length is read from inside
    // it.
    if (at + l.title > p.Size())
        return false;
    const int titleLength = p.I16(at + l.titleLength);
    // The sign is tested before the cast, which would turn a negative length into a huge size.
    if (titleLength < 0 || at + l.title + static_cast<size_t>(titleLength) > p.Size())
        return false;
    id = static_cast<int64_t>(static_cast<uint64_t>(p.U32(at + l.id)) |
                              static_cast<uint64_t>(p.U32(at + l.id + 4)) << 32);
    mail.m_isRead = static_cast<uint8_t>(p.U8(at + l.read));
    mail.m_flags = static_cast<uint8_t>(p.U8(at + l.flags));
    mail.m_senderName = p.Text(at + l.sender, 24);
    // A mail already past its time comes with a negative count of seconds left.
    mail.m_expireTime = static_cast<int64_t>(plat::WallClock()) + static_cast<int64_t>(p.I32(at + l.seconds));
    mail.m_title = p.Text(at + l.title, static_cast<size_t>(titleLength));
    // The title's length sets the step, so entries differ in size: in kEntryB an entry at 5 with a
    // title of 12 bytes puts the next at 5 + 41 + 12 = 58.
    next = at + l.title + static_cast<size_t>(titleLength);
    return true;
}

int64_t I64At(const PacketView& p, size_t at) {
    // The low half comes first. Both halves are widened before the shift, since shifting a 32-bit
    // value by 32 is undefined.
    return static_cast<int64_t>(static_cast<uint64_t>(p.U32(at)) | static_cast<uint64_t>(p.U32(at + 4))
                                                                       << 32);
}

void OnMailList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CZizozSystemMgr* mgr = Mail();
    if (!mgr)
        return;
    size_t at = 5, next = 0;
    int64_t id = 0;
    CZizozMailInfo mail;
    // There is no count in this packet. The walk ends when the next entry does not fit, which is
    // also what happens exactly at the packet's end.
    while (ReadListEntry(p, at, kEntryB, id, mail, next)) {
        if (CZizozSystemMgr::MailList* list = mgr->ListOf(static_cast<int>(p.U8(at))))
            list->emplace(id, mail);
        // Advances even when the tab has no list, so one entry with an unknown tab is passed over
        // and the ones after it are still read.
        at = next;
        mail = CZizozMailInfo();
    }
    // The list may be spread over several packets; the inbox is told once the one marked 1 has
    // been added.
    if (p.U8(4) == 1) {
        mgr->m_isListComplete = 1;
        SendToOpenWindow(kWndZizozInbox, 23);
    }
}

/// 0x09f0 and 0x0a7d: a tab's page of mails; the count says how many, the packet how many fit.
void ReadTabList(const PacketView& p, bool replace) {
    CZizozSystemMgr* mgr = Mail();
    if (!mgr)
        return;
    const int tab = static_cast<int>(p.U8(4));
    mgr->m_openTab = static_cast<uint8_t>(tab);
    mgr->m_isListComplete = static_cast<uint8_t>(p.U8(6));
    // Null for a tab the manager does not have; the entries are then walked without being stored.
    CZizozSystemMgr::MailList* list = mgr->ListOf(tab);
    if (list && replace)
        list->clear();
    size_t at = 7, next = 0;
    int64_t id = 0;
    // Bounded twice: by the count byte and by what fits. If the count says 7 but 4 entries are
    // whole, those 4 are kept and the loop breaks.
    for (uint32_t i = 0, n = p.U8(5); i < n; ++i) {
        CZizozMailInfo mail;
        if (!ReadListEntry(p, at, kEntryA, id, mail, next))
            break;
        if (list)
            list->emplace(id, mail);
        at = next;
    }
}

void OnMailListMore(CGameMode&, const uint8_t* packet, uint16_t length) {
    // Keeps the entries already held and adds to them, so the inbox can move on to the next page,
    // which has to happen after the new mails are in.
    ReadTabList(PacketView(packet, length), false);
    if (auto* inbox = Open<UIZizozInboxWnd>(kWndZizozInbox)) {
        inbox->SetButtonsDisabled(0);
        inbox->NextPage();
    }
}

void OnMailListNew(CGameMode&, const uint8_t* packet, uint16_t length) {
    // Empties the tab first, which is why the inbox goes back to its first page instead of turning
    // one.
    ReadTabList(PacketView(packet, length), true);
    if (auto* inbox = Open<UIZizozInboxWnd>(kWndZizozInbox)) {
        inbox->ResetPage();
        inbox->SetButtonsDisabled(0);
    }
}

void OnMailDeleted(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int tab = static_cast<int>(p.U8(2));
    const int64_t id = I64At(p, 3);
    if (CZizozSystemMgr* mgr = Mail()) {
        // Tab 0 loses the entry at once, while in the other tabs the mail stays in its list and is
        // just marked as deleted.
        if (tab == 0)
            mgr->m_mailLists[0].erase(id);
        else if (CZizozMailInfo* mail = mgr->Find(tab, id))
            mail->m_isDeleted = 1;
    }
    if (UIWindow* inbox = g_windowMgr.GetWindow(kWndZizozInbox))
        inbox->Invalidate();
}

// Expects the layout shared by the two answers to taking: the id at 2 and the tab at 10. Only the
// given bit goes: flags of 6 without kItemsAttached leave 2, so the money still counts as
// attached.
void ClearMailFlag(const PacketView& p, uint8_t flag) {
    if (CZizozSystemMgr* mgr = Mail())
        if (CZizozMailInfo* mail = mgr->Find(static_cast<int>(p.U8(10)), I64At(p, 2)))
            mail->m_flags = static_cast<uint8_t>(mail->m_flags & ~flag);
}

void OnMailItemsTaken(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The button is given back before the result is looked at, so a refused request can be tried
    // again.
    auto* contents = Open<UIZizozContentsWnd>(kWndZizozContents);
    if (contents)
        contents->SetItemsButtonDisabled(0);
    switch (p.U8(11)) {
    case 0:
        MailLine(2588);
        // The slots and the mail's flag are brought up to date before the windows hear of it, so
        // they do not draw items already taken.
        g_shopState.ClearAttachments();
        ClearMailFlag(p, kItemsAttached);
        if (contents) {
            contents->SendMsg(nullptr, 23, 0, 0, 0, 0);
            contents->OnItemsReceived();
        }
        SendToOpenWindow(kWndZizozInbox, 60);
        break;
    case 1:
        MailLine(2589);
        break;
    case 2:
        MailLine(2590);
        break;
    default:
        break;
    }
}

void OnMailMoneyTaken(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    auto* contents = Open<UIZizozContentsWnd>(kWndZizozContents);
    if (contents)
        contents->SetDiruButtonDisabled(0);
    switch (p.U8(11)) {
    case 0:
        MailLine(2591);
        // Leaves the items bit and the attachment slots alone, as the two are taken separately.
        ClearMailFlag(p, kMoneyAttached);
        if (contents)
            contents->OnDiruReceived();
        break;
    case 1:
        MailLine(2592);
        break;
    case 2:
        MailLine(2593);
        break;
    default:
        break;
    }
}

void OnMailContents(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Done ahead of the early returns, so the attachments of the mail opened before do not linger
    // when this one is unknown.
    g_shopState.ClearAttachments();
    CZizozSystemMgr* mgr = Mail();
    if (!mgr)
        return;
    const int tab = static_cast<int>(p.U8(4));
    mgr->m_openMailId = I64At(p, 5);
    mgr->m_openTab = static_cast<uint8_t>(tab);
    CZizozMailInfo* mail = mgr->Find(tab, mgr->m_openMailId);
    if (!mail)
        return;
    // The body ends at the packet's end however long it says it is; the attachments follow it,
    // at most five and only the whole ones present.
    const size_t bodyEnd = std::min<size_t>(24 + p.U16(13), p.Size());
    // In a packet shorter than 24 bytes bodyEnd is below 24; the inner min then makes the length 0
    // instead of letting the unsigned subtraction wrap.
    mail->m_text = p.Text(24, bodyEnd - std::min<size_t>(24, bodyEnd));
    // Counts whole attachments: in a packet of 200 bytes with a body of 50, bodyEnd is 74 and (200
    // - 74) / 49 gives 2, so a count byte of 3 is cut to 2.
    const size_t present = p.Size() > bodyEnd ? (p.Size() - bodyEnd) / kAttachmentSize : 0;
    const size_t count = std::min({static_cast<size_t>(p.U8(23)), kMaxAttachments, present});
    mail->m_itemCount = static_cast<uint8_t>(count);
    mail->m_diru = I64At(p, 15);
    mail->m_isRead = 1;
    // Cleared so that entries past the new count do not keep bytes from an earlier reading of the
    // same mail.
    mail->m_itemData = {};
    for (size_t i = 0; i < count; ++i) {
        const size_t at = bodyEnd + i * kAttachmentSize;
        p.Copy(at, mail->m_itemData[i].data(), kAttachmentSize);
        CItemRecord item;
        ReadItemEntry(kAttachmentForm, p, at, item);
        // A received mail's entries carry no inventory index, so matching by index would fold
        // every attachment into the first: each keeps a slot of its own.
        g_shopState.PutAttachment(item);
    }
    // A successful delete means the window was open: it is closed and the handler stops. Otherwise
    // the window is made and sent message 23.
    if (g_windowMgr.DeleteWindow(kWndZizozContents))
        return;
    MakeWindowAndSend(kWndZizozContents, 23);
}

void OnMailSendResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const uint32_t result = PacketView(packet, length).U8(2);
    // Indexed by result - 1, so result 2 shows 2603. Results above 4 are kept away from the array
    // and show no line.
    constexpr int kFailMsgs[] = {2597, 2603, 2598, 2599};
    if (result == 0) {
        MailLine(2587);
    } else if (result <= 4) {
        mode.SendMsg(modemsg::kMailRequest0A03, 0, 0, 0);
        MailLine(kFailMsgs[result - 1]);
    }
    SendToOpenWindow(kWndZizozInbox, 60);
}

void OnMailComposeOpen(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The byte right after the recipient's name: 2 + 24 = 26.
    if (p.U8(26) != 1) {
        MailLine(2604);
        return;
    }
    // A compose window already open is left alone, along with what has been attached in it.
    if (g_windowMgr.GetWindow(kWndZizozCompose))
        return;
    // The order matters: attached amounts have already left the inventory, so clearing the slots
    // before handing them back would lose them.
    g_shopState.ReturnAttachments();
    g_shopState.ClearAttachments();
    if (auto* compose = dynamic_cast<UIZizozComposeWnd*>(g_windowMgr.MakeWindow(kWndZizozCompose)))
        compose->SetRecipientName(p.Text(2, 24));
}

void OnMailRecipient(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t charId = p.U32(2);
    if (charId == 0) {
        MailLine(2615);
        return;
    }
    if (auto* compose = Open<UIZizozComposeWnd>(kWndZizozCompose))
        compose->ShowRecipientInfo(static_cast<int>(charId), static_cast<int>(p.U16(6)),
                                   static_cast<int>(p.U16(8)), p.Text(10, 24));
}

/// The attachment slot of the inventory index takes the amount; the inventory entry keeps the rest of
/// what the two held together (the slot's earlier amount left the inventory when it was attached,
/// so only the difference moves).
void SetAttachmentAmount(int index, int amount) {
    // A count of 0 marks a free slot, so it is skipped even if its index happens to match.
    for (CItemRecord& slot : g_shopState.m_attachments)
        if (slot.m_count != 0 && slot.m_index == index) {
            const int held = slot.m_count;
            slot.m_count = amount;
            // With 3 held, an amount of 5 takes 2 more out of the inventory and an amount of 1
            // puts 2 back. An equal amount moves nothing, and 0 returns the lot and frees the
            // slot.
            if (amount > held) {
                g_itemState.RemoveInventoryItem(index, amount - held);
            } else if (amount < held) {
                // A copy is sent back, because the slot itself must keep the new amount.
                CItemRecord back = slot;
                back.m_count = held - amount;
                g_itemState.AddInventoryItem(back, true);
            }
            return;
        }
}

void OnMailAttachResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (p.U8(2) != 1) {
        MailLine(2602);
        return;
    }
    SetAttachmentAmount(static_cast<int>(p.U16(3)), static_cast<int>(p.U16(5)));
    g_shopState.SetAttachmentWeight(static_cast<uint16_t>(p.U16(7)));
}

void OnNewMailNotice(CGameMode&, const uint8_t* packet, uint16_t length) {
    if (PacketView(packet, length).U8(2) != 1) {
        g_windowMgr.DeleteWindow(kWndOpenMailBox);
        return;
    }
    // Made only when absent, so repeated notices share one window; the menu icon is messaged again
    // either way.
    if (!g_windowMgr.GetWindow(kWndOpenMailBox))
        g_windowMgr.MakeWindow(kWndOpenMailBox);
    SendToOpenWindow(kWndMenuIcon, 6, kWndZizozInbox, 453, 1);
}

} // namespace

// The ids 0x09f0 and 0x0a7d share a layout and a reader but need separate handlers, as only the
// second replaces the tab.
void RegisterMailPacketHandlers(ZonePacketTable& table) {
    table.Set(0x0ac2, OnMailList);
    table.Set(0x09f0, OnMailListMore);
    table.Set(0x0a7d, OnMailListNew);
    table.Set(0x09f6, OnMailDeleted);
    table.Set(0x09f4, OnMailItemsTaken);
    table.Set(0x09f2, OnMailMoneyTaken);
    table.Set(0x09eb, OnMailContents);
    table.Set(0x09ed, OnMailSendResult);
    table.Set(0x0a12, OnMailComposeOpen);
    table.Set(0x0a51, OnMailRecipient);
    table.Set(0x0a07, OnMailAttachResult);
    table.Set(0x09e7, OnNewMailNotice);
}
