/*
 * Translates between replay interface-event records and their C++ form. A record starts with a
 * six-byte head of event id, kind and total length, and its kind decides the layout of the rest.
 * Parsing checks the head and the kind's least length before it reads any field, then checks the
 * lengths stored inside the record. The builders produce the same offsets for four of the kinds,
 * so a change to one of those layouts has to be made on both sides. A parsed drag record becomes
 * the interface's drag object in a separate step.
 */
#include "mode/game/replay/ReplayUiEvents.h"

#include "mode/LoginPackets.h"
#include "mode/PacketView.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <cstring>

namespace replayui {
namespace {

/// The least length of each kind's record.
size_t MinimumLength(int kind) {
    switch (kind) {
    case kWindowControl:
        return 26;
    case kDrop:
        return kDropRecordSize;
    case kEditTexts:
        return 14;
    case kExchangeAmount:
    case kMakeWindow:
    case kDeleteWindow:
        return 10;
    case kChatRoomSetup:
        // Six bytes of head, two text lengths (8) and four values (16). The parser subtracts this
        // 30 from the record length, so a smaller minimum would let that subtraction wrap.
        return 30;
    case kModeMessage:
        return 22;
    case kWhisperTarget:
        return 31;
    case kShopTitle:
        return 14;
    case kNavigationWindow:
        return 18;
    case kStartNavigation:
        return 54;
    case kRouteResult:
        return 6;
    case kNavigateToMapPos:
        return 44;
    case kWindowMessage:
        return 30;
    default:
        // No length reaches this value, so a number inside the accepted range that has no layout
        // here is refused.
        return SIZE_MAX;
    }
}

PacketWriter Head(int kind, size_t length) {
    PacketWriter w(length);
    w.U16(0, kEventId).U16(2, static_cast<uint32_t>(kind)).U16(4, static_cast<uint32_t>(length));
    return w;
}

// Needs the 14 bytes its minimum length guarantees, or the first subtraction would wrap. A count
// larger than the texts present fails when the bytes run out; texts read up to then stay in the
// output.
bool ParseEditTexts(const PacketView& v, SReplayUiEvent& out) {
    const uint32_t count = v.U32(10);
    size_t at = 14;
    for (uint32_t i = 0; i < count; ++i) {
        if (v.Size() - at < 4)
            return false;
        const uint32_t n = v.U32(at);
        at += 4;
        if (n > v.Size() - at)
            return false;
        const char* p = reinterpret_cast<const char*>(v.Data() + at);
        out.editTexts.emplace_back(p, strnlen(p, std::min<size_t>(n, kEditTextMax)));
        // Advances by the stored length even when the text was cut at a zero or at the limit, so
        // the next length word is still found.
        at += n;
    }
    return true;
}

} // namespace

void AssignDragInfo(CDragInfo& out, const SDragRecord& r) {
    // Filled apart from the target, so fields the record does not carry keep a new object's values
    // rather than those of an earlier drag.
    CDragInfo d;
    int32_t* leading[8] = {&d.m_kind,   &d.m_index, &d.m_location, &d.m_location2,
                           &d.m_amount, &d.m_extra, &d.m_itemType, &d.m_refine};
    for (int i = 0; i < 8; ++i)
        *leading[i] = r.values[i];
    d.m_identified = r.flag;
    d.m_iconName = r.texts[0];
    d.m_name = r.texts[1];
    d.m_skillName = r.texts[2];
    d.m_skillLevel = r.more[0];
    // The first of the five extra values is the skill level above; the other four are the cards.
    std::copy(r.more + 1, r.more + 5, d.m_cards);
    d.m_isSkill = r.flag2;
    d.m_optionCount = r.optionCount;
    for (int i = 0; i < r.optionCount && i < 5; ++i)
        std::memcpy(d.m_options[i], r.options[i], 5);
    out.Assign(d);
}

bool ParseReplayUiEvent(const uint8_t* record, size_t length, SReplayUiEvent& out) {
    out = SReplayUiEvent();
    if (!record || length < 6)
        return false;
    const PacketView v(record, length);
    const int kind = static_cast<int>(v.U16(2));
    // The stored length must equal the real one, so both a truncated record and one with trailing
    // bytes are refused.
    if (v.U16(0) != kEventId || kind < kWindowControl || kind > kDeleteWindow || v.U16(4) != length ||
        length < MinimumLength(kind))
        return false;
    out.kind = kind;
    // Read for all kinds, though some keep something else at offset 6: an exchange amount appears
    // both here and in its own value field.
    out.windowId = v.U32(6);
    switch (kind) {
    case kWindowControl:
    case kWindowMessage:
        out.controlId = v.U32(10);
        for (size_t i = 0; i < 3; ++i)
            out.values[i] = v.U32(14 + 4 * i);
        if (kind == kWindowMessage)
            out.message = v.U32(26);
        break;
    case kDrop: {
        out.x = v.I32(10);
        out.y = v.I32(14);
        SDragRecord& d = out.drag;
        for (size_t i = 0; i < 8; ++i)
            d.values[i] = v.I32(18 + 4 * i);
        d.flag = static_cast<uint8_t>(v.U8(50));
        for (size_t i = 0; i < 3; ++i)
            d.texts[i] = v.Text(51 + 100 * i, 100);
        for (size_t i = 0; i < 5; ++i)
            d.more[i] = v.I32(351 + 4 * i);
        d.flag2 = static_cast<uint8_t>(v.U8(371));
        const int32_t count = v.I32(372);
        // A count outside 0 to 5 drops all options but keeps the drop: 6 gives none, not five.
        d.optionCount = count >= 0 && count <= 5 ? count : 0;
        for (int i = 0; i < d.optionCount; ++i)
            v.Copy(376 + 5 * static_cast<size_t>(i), d.options[i], 5);
        break;
    }
    case kEditTexts:
        if (!ParseEditTexts(v, out))
            return false;
        break;
    case kExchangeAmount:
        out.value = v.U32(6);
        break;
    case kChatRoomSetup: {
        const uint32_t n1 = v.U32(6), n2 = v.U32(10);
        // The first length is tested before it is subtracted, which keeps the second test from
        // wrapping. In a 50-byte record 20 bytes are left for text: 12 and 8 pass, 12 and 9 fail.
        if (n1 > length - 30 || n2 > length - 30 - n1)
            return false;
        for (size_t i = 0; i < 4; ++i)
            out.chatValues[i] = v.I32(14 + 4 * i);
        const char* p = reinterpret_cast<const char*>(record + 30);
        out.text1.assign(p, strnlen(p, std::min<size_t>(n1, kChatTextMax)));
        out.text2.assign(p + n1, strnlen(p + n1, std::min<size_t>(n2, kChatTextMax)));
        break;
    }
    case kModeMessage:
        out.message = v.U32(6);
        for (size_t i = 0; i < 3; ++i)
            out.values[i] = v.U32(10 + 4 * i);
        break;
    case kWhisperTarget:
        out.text1 = v.Text(6, 24);
        // The name field ends at offset 29 and the text starts at 31; a record of the minimum 31
        // bytes has an empty text.
        out.text2 = v.Text(31, length - 31);
        break;
    case kShopTitle:
        out.text1 = v.Text(14, length - 14);
        break;
    case kNavigationWindow:
        out.message = v.U32(10);
        out.value = v.U32(14);
        out.data.assign(record + 18, record + length);
        break;
    case kStartNavigation:
        out.text1 = v.Text(6, 30);
        out.navKind = v.U32(36);
        out.navFlags = static_cast<uint8_t>(v.U8(40));
        out.navOption = static_cast<uint8_t>(v.U8(41));
        out.x = v.I32(42);
        out.y = v.I32(46);
        out.navExtra = v.U32(50);
        break;
    case kRouteResult:
        out.data.assign(record + 6, record + length);
        break;
    case kNavigateToMapPos:
        out.text1 = v.Text(6, 30);
        out.x = v.I32(36);
        out.y = v.I32(40);
        break;
    default: // 909, 914: the window id only
        break;
    }
    return true;
}

std::vector<uint8_t> ExchangeAmountEvent(uint32_t amount) {
    return Head(kExchangeAmount, 10).U32(6, amount).Get();
}

std::vector<uint8_t> ChatRoomSetupEvent(const std::string& title, const std::string& password,
                                        const int32_t values[4]) {
    // Each text is measured up to its first zero and then capped, and that one number sets the
    // stored length, the record size and the password's offset. Texts of 5 and 3 bytes give 38
    // bytes, with the password at 35.
    const size_t t = std::min(strnlen(title.c_str(), title.size()), kChatTextMax);
    const size_t p = std::min(strnlen(password.c_str(), password.size()), kChatTextMax);
    PacketWriter w = Head(kChatRoomSetup, 30 + t + p);
    w.U32(6, static_cast<uint32_t>(t)).U32(10, static_cast<uint32_t>(p));
    for (size_t i = 0; i < 4; ++i)
        w.U32(14 + 4 * i, static_cast<uint32_t>(values[i]));
    w.Bytes(30, title.data(), t).Bytes(30 + t, password.data(), p);
    return w.Get();
}

std::vector<uint8_t> ModeMessageEvent(uint32_t message, uint32_t a, uint32_t b, uint32_t c) {
    return Head(kModeMessage, 22).U32(6, message).U32(10, a).U32(14, b).U32(18, c).Get();
}

std::vector<uint8_t> WhisperTargetEvent(const std::string& name, const std::string& text) {
    // The size is fixed whatever the text: at most 222 bytes from offset 31 end at 253, leaving
    // the last byte unwritten by the text.
    PacketWriter w = Head(kWhisperTarget, 254);
    w.Bytes(6, name.data(), std::min(strnlen(name.c_str(), name.size()), size_t{24}));
    w.Bytes(31, text.data(), std::min(strnlen(text.c_str(), text.size()), size_t{222}));
    return w.Get();
}

} // namespace replayui
