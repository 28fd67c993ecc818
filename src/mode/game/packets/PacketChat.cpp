/*
 * Turns packet text and message strings into chat lines for the window manager. The chat functions
 * all end in SendPacketChatLine, which bounds the text through BoundPacketText before it sends
 * anything. The formatters only build strings, and ShowResultNotice picks a table row and sends
 * its message the same way.
 */
#include "mode/game/packets/PacketChat.h"

#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "platform/text/Codepage.h"
#include "ui/manager/UIWindowMgr.h"

std::string BoundPacketText(std::string_view text, size_t maxBytes) {
    const size_t zero = text.find('\0');
    if (zero != std::string_view::npos)
        text = text.substr(0, zero);
    return std::string(
        text.substr(0, plat::codepage::WholeCharsWithin(plat::codepage::Current(), text, maxBytes)));
}

void ShowPacketChatLine(std::string_view text, uint32_t colour, int channel, bool openChat) {
    SendPacketChatLine(text, colour, {.channel = channel, .openChat = openChat});
}

void SendPacketChatLine(std::string_view text, uint32_t colour, const ChatLineWay& way) {
    // This local string owns the bytes whose pointer is sent below, so the pointer holds only
    // until the function returns.
    const std::string line = BoundPacketText(text, way.maxBytes);
    if (way.openChat)
        g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    for (const int msg : {1, 19})
        if (msg == 1 || way.detached)
            g_windowMgr.SendMsg(msg, reinterpret_cast<intptr_t>(line.c_str()), static_cast<intptr_t>(colour),
                                way.channel, reinterpret_cast<intptr_t>(way.extra));
}

std::string FilterBannedWords(std::string text) {
    if (g_wordFilter.HasBannedWord(text.c_str()))
        g_wordFilter.Filter(text);
    return text;
}

std::string FormatPacketMsg(int msgId, std::initializer_list<MsgArg> args) {
    const char* pattern = GetMsgString(msgId);
    return FormatMsgText(pattern ? pattern : "", args);
}

std::string FormatServerMsg(int msgId, std::span<const MsgArg> args) {
    const char* pattern = GetMsgString(msgId);
    const std::string_view written = pattern ? pattern : "";
    MsgFormatCount count;
    std::string text = FormatMsgText(written, args, &count);
    // Both tests are needed: one catches a conversion left without a value, the other a value no
    // conversion took. A pattern with one conversion given two values comes back unfilled.
    if (count.unfilled != 0 || count.filled != args.size())
        return std::string(written);
    return text;
}

void ShowPacketChatMsg(int msgId, std::initializer_list<MsgArg> args, uint32_t colour, int channel,
                       bool openChat) {
    ShowPacketChatLine(FormatPacketMsg(msgId, args), colour, channel, openChat);
}

bool ShowResultNotice(std::span<const ResultNotice> rows, uint16_t id, uint32_t value) {
    // The first match wins, so a kAnyOtherResult row must stand after the specific rows of its
    // packet id or it hides them.
    for (const ResultNotice& r : rows)
        if (r.id == id && (r.value == value || r.value == kAnyOtherResult)) {
            SendPacketChatLine(FormatPacketMsg(r.msgId, {}), r.colour, r.way);
            return true;
        }
    return false;
}
