#include "mode/game/messages/RequestHelpers.h"

#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/game/requests/RequestPackets.h"
#include "platform/text/Codepage.h"
#include "ui/manager/UIWindowMgr.h"

namespace modereq {

namespace {
/// A name field holds 23 bytes and its zero.
constexpr size_t kNameField = 24;
constexpr int kMsgNameTooLong = 531;
} // namespace

const char* Text(intptr_t a) {
    const auto* text = reinterpret_cast<const char*>(a);
    return text ? text : "";
}

void ChatLine(const std::string& text, uint32_t colour, int channel) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text.c_str()), static_cast<intptr_t>(colour), channel,
                        0);
}

int Box(int msg, int buttonSet) {
    // The box runs frames that reuse the caller's buffers: the text is copied first.
    const std::string text = GetMsgString(msg);
    return g_windowMgr.ShowMessageBox(text.c_str(), buttonSet, 1, 0, 0, BoxTitle(),
                                      280, 120, 0);
}

bool RefuseLongName(const std::string& name) {
    if (name.size() < kNameField)
        return false;
    Box(kMsgNameTooLong);
    return true;
}

void SendBare(uint16_t id) {
    const uint8_t packet[2] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    gamereq::SendRequest({packet, packet + sizeof packet});
}

} // namespace modereq
