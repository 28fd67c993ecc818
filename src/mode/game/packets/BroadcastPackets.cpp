// Server announcements, coloured broadcasts, group chat and short result codes become chat lines
// and the centred announcement balloons.
#include "mode/game/packets/BroadcastPackets.h"
#include "actor/GameActor.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/ChatLog.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/packets/NoticeBalloons.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateWindows.h"
#include "ui/TextLayout.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace {

// Bounds both the bytes OnBroadcast reads from the packet and the chat line it sends.
constexpr size_t kBroadcastBytes = 1023;
constexpr size_t kColorBroadcastBytes = 255;

/// "RRGGBB" read as hexadecimal (up to its first other character), as the chat's 0xBBGGRR.
uint32_t ReversedHexColour(std::string_view six) {
    // The copy gives strtoul the ending zero that a string_view lacks. "FF8000" is read as
    // 0xFF8000 and returned as 0x0080FF, with the outer bytes swapped and the middle one kept.
    const std::string digits(six.substr(0, 6));
    const auto rgb = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

/// The name part before a '#' inside the text, with the part from a ':' inside it after: a
/// sender's name with its suffix dropped. False when no '#' lies strictly inside.
bool DropNameSuffix(std::string& text) {
    const size_t hash = text.find('#');
    // A leading '#' is left alone, since cutting there would leave an empty name.
    if (hash == std::string::npos || hash == 0)
        return false;
    // "Bob#12 : hi" has '#' at 3 and ':' at 7, so it becomes "Bob: hi". Without a ':' everything
    // from the '#' on is dropped: "Sale#3" becomes "Sale".
    const size_t colon = text.find(':');
    const bool colonInside = colon != std::string::npos && colon > 0;
    text = text.substr(0, hash) + (colonInside ? text.substr(colon) : std::string());
    return true;
}

// ReadBroadcast decides how the text is presented; this handler carries that out, first in the
// chat and then in one of two balloons.
void OnBroadcast(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The length test comes before the subtraction because length - 4u would wrap for a shorter
    // packet. A length of 1200 gives 1196, held to 1023; a length of 4 gives an empty text.
    const size_t n = std::min<size_t>(length > 4 ? length - 4u : 0, kBroadcastBytes);
    const BroadcastLine b = ReadBroadcast(std::string(reinterpret_cast<const char*>(p.Data() + 4), n));
    SendPacketChatLine(b.text, b.colour,
                       {.channel = b.channel,
                        .openChat = true,
                        .extra = b.sender.empty() ? nullptr : b.sender.c_str(),
                        .detached = b.detached,
                        .maxBytes = kBroadcastBytes});
    UITransBalloonText* balloon = b.noticeBalloon ? TakeNoticeBalloon(mode) : TakeNoticeBalloon2(mode);
    std::vector<std::string> lines;
    WrapTextToLines(BalloonText(b.text).c_str(), lines, 72);
    // The text is wrapped by hand, so each line is given its colour separately.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0)
            balloon->SetColoredText(lines[i].c_str(), b.colour);
        else
            balloon->AddColoredLine(lines[i].c_str(), b.colour);
    }
    // Placed last, here and in the other handlers that take a balloon, when its text and font are
    // already set.
    PlaceNoticeBalloons(mode);
}

// The colour lies in bytes 4 to 6, the font height at 10 and the text from 16. Balloon and chat
// get the same filtered and shortened text.
void OnColorBroadcast(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Cut before the name rule, on a whole character: the suffix rule then never reads past it.
    std::string text = BoundPacketText(p.Text(16, length), kColorBroadcastBytes);
    text = FilterBannedWords(text);
    DropNameSuffix(text);
    // Byte 4 becomes the highest colour byte, which is blue in the chat's order: bytes 0x10, 0x20,
    // 0x30 give 0x102030.
    const uint32_t colour = (p.U8(4) << 16) | (p.U8(5) << 8) | p.U8(6);
    UITransBalloonText* balloon = TakeNoticeBalloon(mode);
    balloon->m_textColor = colour;
    balloon->m_shadowColor = 0;
    balloon->SetWrappedText(BalloonText(text), 72);
    // A server's height is held to what a screen can show: a glyph tens of thousands of pixels tall
    // would take seconds to rasterise and shows nothing anyway.
    constexpr int kMaxHeight = 96;
    // The height is read as signed and keeps its sign within the limit: -200 becomes -96, while 24
    // stays 24.
    balloon->SetFontHeight(std::clamp<int>(p.I16(10), -kMaxHeight, kMaxHeight));
    PlaceNoticeBalloons(mode);
    SendPacketChatLine(text, colour, {.channel = 22, .openChat = true, .detached = true});
}

// The colour at offset 5 is already a whole 32-bit value and is used as it comes. An empty text
// adds no line.
void OnColorChatLine(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const std::string text = p.Text(9, length);
    if (!text.empty())
        ShowPacketChatLine(text, p.U32(5), static_cast<int>(p.U8(4)));
}

void OnGroupChat(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t sender = p.U32(4);
    // The text starts at 32 and may hold 1 to 256 bytes. Leaving here also keeps the subtraction
    // below from wrapping, and an ignored sender gets neither chat line, actor message nor log
    // entry.
    if (length <= 32 || length > 288 || g_chatState.IsIgnoredActorId(sender))
        return;
    std::string text = p.Text(32, length - 32u);
    text = FilterBannedWords(text);
    // The two switches hide the chat line only; the actor still gets the text and the log still
    // records it.
    if (!g_cmdSwitches.hideTalkMsg && !g_cmdSwitches.hideTalkMsg2)
        SendPacketChatLine(text, 0x9B00FF, {.channel = 1, .maxBytes = 256});
    // Without a world, or with the sender not in it, this step is skipped. The pointer refers to
    // the local string, which lives only until this handler returns.
    if (CGameActor* actor = mode.m_world ? mode.m_world->FindActor(static_cast<int>(sender)) : nullptr)
        actor->SendMsg(nullptr, 7, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0);
    AppendChatLog(text.c_str());
}

// Builds a temporary record from the id alone. It is marked identified before the name is asked
// for, so the name is that of an identified item.
std::string IdentifiedItemName(uint32_t itemId) {
    CItemRecord item;
    item.SetItemId(static_cast<int>(itemId));
    item.m_isIdentified = 1;
    return item.GetDisplayName();
}

// The kind is at 4, the item id at 5, the player's name length at 7 and the name at 8. What
// follows the name depends on the kind, so those offsets move with the name length.
void OnItemAnnounce(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The length byte is read as signed, so 128 and above turn negative and the packet is dropped:
    // 200 reads as -56.
    const int nameLength = static_cast<int8_t>(p.U8(7));
    if (nameLength < 0 || 8u + static_cast<size_t>(nameLength) > length)
        return;
    const auto L = static_cast<size_t>(nameLength);
    const std::string player = p.Text(8, L);
    const uint32_t kind = p.U8(4);
    std::string source;
    // With a name of 10 bytes, kind 0 reads a source item id at 19, while kind 1 reads a length
    // byte at 18 and that many characters from 19.
    if (kind == 0) {
        source = IdentifiedItemName(p.U16(9 + L));
    } else if (kind == 1) {
        const int sourceLength = static_cast<int8_t>(p.U8(8 + L));
        // The same bounds test as for the player's name. It runs before any output, so a cut
        // packet shows neither line nor balloon.
        if (sourceLength < 0 || 9u + L + static_cast<size_t>(sourceLength) > length)
            return;
        source = p.Text(9 + L, static_cast<size_t>(sourceLength));
    }
    const std::string item = IdentifiedItemName(p.U16(5));
    // Kind 2 names no source and has its own message with two arguments; the other kinds use the
    // one with three.
    const std::string text =
        kind == 2 ? FormatPacketMsg(1868, {player, item}) : FormatPacketMsg(1628, {player, source, item});
    ShowPacketChatLine(text, 0x00FFFF);
    UITransBalloonText* balloon = TakeNoticeBalloon(mode);
    balloon->SetWrappedText(text, 72);
    balloon->m_textColor = 0x62B0FF;
    balloon->m_shadowColor = 0;
    PlaceNoticeBalloons(mode);
}

// The packet holds a message id at 4 and zero-ended strings from 6, but no count of them. The
// client's own message text decides how many are read.
void OnFormatMsg(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const auto msgId = static_cast<int>(p.U16(4));
    const char* pattern = GetMsgString(msgId);
    // A missing message counts as an empty pattern, so no arguments are read for it.
    const int holders = CountTextHolders(pattern ? pattern : "");
    // A pattern with more than three holders is not shown at all.
    if (holders > 3)
        return;
    std::vector<MsgArg> args;
    size_t at = 6;
    for (int i = 0; i < holders; ++i) {
        const std::string arg = p.Text(at, length);
        // Steps over the string and its ending zero: with "Ann" at 6, the next argument starts at
        // 10.
        at += arg.size() + 1;
        args.emplace_back(arg);
    }
    ShowPacketChatLine(FormatServerMsg(msgId, args), 0xFFFFFF);
}

void OnPartnerNotice(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowPacketChatMsg(836, {g_characterState.GetCharName(), p.Text(2, 24)}, 0xFFFF00, 0, true);
}

// Rows are found by packet id and result. Only 0x00cd has a row for any other result.
const ResultNotice kResultNotices[] = {
    {0x0216, 0, 899, 0x9B9BFF, {}},
    {0x0216, 1, 900, 0x9B9BFF, {}},
    {0x0216, 2, 916, 0x9B9BFF, {}},
    {0x011e, 0, 217, 0xFFFF00, {.detached = true}},
    {0x011e, 1, 214, 0x0000FF, {.detached = true}},
    {0x011e, 2, 216, 0x0000FF, {.detached = true}},
    {0x011e, 3, 2535, 0x0000FF, {.detached = true}},
    {0x00cd, 0, 152, 0x0032FF, {.openChat = true}},
    {0x00cd, kAnyOtherResult, 151, 0x0032FF, {.openChat = true}},
};

// Binds this table to the shared function. The leading :: is needed because this function's name
// hides the global one here.
void ShowResultNotice(uint16_t id, uint32_t value) { ::ShowResultNotice(kResultNotices, id, value); }

// The result is 32 bits wide in this packet, but a single byte in 0x011e and 0x00cd.
void OnResultNotice216(CGameMode&, const uint8_t* packet, uint16_t length) {
    ShowResultNotice(0x0216, PacketView(packet, length).U32(2));
}
void OnResultNotice11E(CGameMode&, const uint8_t* packet, uint16_t length) {
    ShowResultNotice(0x011e, PacketView(packet, length).U8(2));
}
void OnResultNoticeCD(CGameMode&, const uint8_t* packet, uint16_t length) {
    ShowResultNotice(0x00cd, PacketView(packet, length).U8(2));
}

// Reached from its own packet and from setting 0 of OnConfigState, so both update the flag, the
// chat and the equipment window alike. The flag is stored first, so the window finds the new value
// when it gets the message.
void SetEquipOpen(uint32_t value) {
    g_cmdSwitches.equipOpen = static_cast<int>(value);
    ShowPacketChatMsg(value == 0 ? 1358 : 1359, {}, 0x64FFFF);
    if (UIWindow* equip = g_windowMgr.GetWindow(kWndEquip))
        equip->SendMsg(nullptr, 60, 0, 0, 0, 0);
}

void OnEquipOpenState(CGameMode&, const uint8_t* packet, uint16_t length) {
    SetEquipOpen(PacketView(packet, length).U8(2));
}

// The setting number is at 2 and its value at 6; any value but 0 means on. An unknown setting is
// ignored.
void OnConfigState(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t value = p.U32(6);
    const bool on = value > 0;
    switch (p.U32(2)) {
    case 0:
        SetEquipOpen(value);
        break;
    case 1:
        // Only announces the change; nothing is stored. The on text has the higher id here, but
        // the lower one in the two cases below.
        ShowPacketChatMsg(on ? 2979 : 2978, {}, 0x64FFFF);
        break;
    case 2:
        g_companionState.m_petAutoFeed = on;
        ShowPacketChatMsg(on ? 2579 : 2580, {}, 0x64FFFF);
        break;
    case 3:
        g_windowState.m_configFlag3 = on;
        ShowPacketChatMsg(on ? 3282 : 3283, {}, 0x64FFFF);
        break;
    default:
        break;
    }
}

} // namespace

// The first four characters pick the form, and fields a branch does not set keep their
// BroadcastLine defaults. A prefix whose length test fails falls through to the plain form, with
// the prefix still in the text.
BroadcastLine ReadBroadcast(std::string_view raw) {
    BroadcastLine b;
    // The fields of "micc" lie at fixed places of the raw bytes; everything else reads the text
    // up to its zero.
    std::string text = BoundPacketText(raw, raw.size());
    // Only this copy is lowered, so "TOOL" matches as well and the shown text keeps its case. The
    // cast matters because tolower is undefined for negative char values.
    std::string prefix = text.substr(0, 4);
    for (char& c : prefix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "toolFF0000Hi" gives colour 0x0000FF and the text "Hi". Exactly 10 bytes is allowed and
    // gives an empty text.
    if (prefix == "tool" && text.size() >= 10) {
        b.colour = ReversedHexColour(std::string_view(text).substr(4, 6));
        b.text = text.substr(10);
    } else if (prefix == "blue" || prefix == "\xBA\xED\xB7\xE7") {
        b.colour = 0xFFFF00;
        b.text = text.substr(4);
    } else if (prefix == "micc" && raw.size() >= 34) {
        // The sender fills bytes 4 to 27, the colour 28 to 33, and the text starts at 34. A short
        // name ends in a zero, where the bounded text would already have stopped.
        b.sender = BoundPacketText(raw.substr(4, 24), 24);
        b.colour = ReversedHexColour(BoundPacketText(raw.substr(28, 6), 6));
        b.text = BoundPacketText(raw.substr(34), 259);
        // This is the only form filtered here; the text is cut first and then filtered.
        b.text = FilterBannedWords(b.text);
        b.channel = 0;
        b.noticeBalloon = true;
    } else if (prefix == "ssss") {
        b.text = text.substr(4);
        b.channel = 13;
        b.detached = false;
        b.noticeBalloon = true;
    } else {
        // The call changes the text in place and its result picks the balloon, so it must run
        // before the text is copied on the next line.
        b.noticeBalloon = DropNameSuffix(text);
        b.text = text;
    }
    return b;
}

int CountTextHolders(std::string_view pattern) {
    const unsigned cp = plat::codepage::Current();
    const char* end = pattern.data() + pattern.size();
    int n = 0;
    for (const char* p = pattern.data(); p < end;) {
        // The bound is tested before the second byte is read, so a '%' at the very end is not a
        // holder. "%s gave %s" counts 2, and "%d" counts nothing.
        if (*p == '%' && p + 1 < end && p[1] == 's')
            ++n;
        p = plat::codepage::CharNext(cp, p, end);
    }
    return n;
}

// Ties each packet id to its handler; until this has run, the table has none of these entries.
void RegisterBroadcastPacketHandlers(ZonePacketTable& table) {
    table.Set(0x009a, OnBroadcast);
    table.Set(0x01c3, OnColorBroadcast);
    table.Set(0x081f, OnColorChatLine);
    table.Set(0x02dc, OnGroupChat);
    table.Set(0x07fd, OnItemAnnounce);
    table.Set(0x02c2, OnFormatMsg);
    table.Set(0x0205, OnPartnerNotice);
    table.Set(0x0216, OnResultNotice216);
    table.Set(0x011e, OnResultNotice11E);
    table.Set(0x00cd, OnResultNoticeCD);
    table.Set(0x02da, OnEquipOpenState);
    table.Set(0x02d9, OnConfigState);
}
