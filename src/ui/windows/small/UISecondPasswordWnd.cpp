// The second-password keypad and its change steps.
#include "ui/windows/small/UISecondPasswordWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "state/GameState.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <vector>

namespace {

enum { kMsgControl = 6, kModeMsgCancel = 2 };
enum : int {
    kOk = 161,
    kCancel = 162,
    kOkAlt = 195,
    kStartChange = 269,
    kClear = 280,
    kOkPad = 281,
    kCheckOnly = 396,
};
constexpr uint16_t kPacketCheck = 0x08BC, kPacketChange = 0x08BA, kPacketCheckOnly = 0x08C3;
constexpr int kMsgWrongLength = 1887, kMsgMismatch = 1016, kMsgAskCancel = 17;

} // namespace

// The id given here is what SendMsg compares with its argument `a`, so each key needs its own; the
// caption is for show and plays no part in the input.
UIBitmapButton* UISecondPasswordInputWnd::AddKey(int id, int x, int y, const std::string& caption) {
    auto* key = new UIBmpTextButton();
    key->Create(40, 30);
    key->Move(x, y);
    key->m_id = id;
    key->SetCaption(caption.c_str());
    AddChild(key);
    return key;
}

void UISecondPasswordInputWnd::OnCreate(int, int) {
    // Two rows of five: i = 7 lands at x 150 + 2 * 48 = 246 and y 180 + 38 = 218. The captions are
    // written once, here, so m_digits must hold its order before the window is created.
    for (int i = 0; i < 10; ++i)
        AddKey(kFirstDigitButton + i, 150 + (i % 5) * 48, 180 + (i / 5) * 38,
               std::to_string(m_digits[static_cast<size_t>(i)]));
    AddKey(kClear, 150, 260, "C");
    AddKey(kStartChange, 198, 260, "*");
    AddKey(kOk, 294, 300, "OK");
    AddKey(kCancel, 342, 300, "X");
}

void UISecondPasswordInputWnd::OnDraw() {
    DrawSysBox(0, 0, 0, 0);
    // One star stands for each typed digit, so the digits themselves are never drawn. The clamp
    // keeps the index within the four entries.
    const std::string& entry = m_entries[static_cast<size_t>(std::clamp(m_step, 0, 3))];
    const std::string stars(entry.size(), '*');
    TextOut(150, 140, stars.c_str(), static_cast<int>(stars.size()), 0, 16, 0, 1);
}

void UISecondPasswordEditWnd::Say(int msgId) {
    g_windowMgr.ShowMessageBox(GetMsgString(msgId), 0, 1, 0, 0, nullptr, 280, 120, 0);
}

void UISecondPasswordEditWnd::SendEntry(uint16_t packetId, const std::string& entry) {
    // Ten bytes is the least that holds the fields: 2 for the id, 4 for the account and 4 for the
    // digits. If the table gives a larger size, the rest stays zero.
    const size_t size = std::max<size_t>(CConnection::GetPacketSize(packetId), 10);
    std::vector<uint8_t> packet(size, 0);
    // The id and the account go out low byte first whatever the machine's own order: 0x08BC
    // becomes BC 08.
    packet[0] = static_cast<uint8_t>(packetId & 0xFF);
    packet[1] = static_cast<uint8_t>(packetId >> 8);
    const uint32_t account = g_gameState.GetAccountId();
    for (int i = 0; i < 4; ++i)
        packet[2 + static_cast<size_t>(i)] = static_cast<uint8_t>(account >> (8 * i));
    // The digits travel as characters in bytes 6 to 9 with no terminator; the limit of 4 keeps a
    // longer entry inside the smallest packet.
    std::copy_n(entry.begin(), std::min<size_t>(entry.size(), 4), packet.begin() + 6);
    CVelConnection::GetInstance().SendPacket(static_cast<int>(packet.size()), packet.data());
}

void UISecondPasswordEditWnd::OnOk() {
    // A reference bound before m_step moves, so clearing it empties the stored text of the step
    // that was confirmed.
    std::string& entry = m_entries[static_cast<size_t>(m_step)];
    const bool full = entry.size() == kRequiredLength;
    switch (m_step) {
    case 0:
        if (full)
            SendEntry(kPacketCheck, entry);
        else
            Say(kMsgWrongLength);
        // Sent or refused, the entry goes, and the next check starts from nothing. SendEntry has
        // copied the digits by then.
        entry.clear();
        break;
    case 1:
        m_step = 2;
        break;
    case 2:
        if (full)
            m_step = 3;
        else
            Say(kMsgWrongLength);
        break;
    default:
        // The length is tested before the comparison, so a repetition of the wrong length costs
        // only itself: step 3 and the new password in m_entries[2] stay.
        if (!full) {
            Say(kMsgWrongLength);
            entry.clear();
        } else if (entry != m_entries[2]) {
            // With 1234 and then 1243 nothing tells which one was meant, so both are dropped and
            // the new password is asked for again from step 2.
            Say(kMsgMismatch);
            m_entries[2].clear();
            m_entries[3].clear();
            m_step = 2;
        } else {
            SendEntry(kPacketChange, entry);
        }
        break;
    }
    Invalidate();
}

intptr_t UISecondPasswordEditWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                          intptr_t d) {
    if (msg != kMsgControl)
        return UISecondPasswordInputWnd::SendMsg(sender, msg, a, b, c, d);
    const int control = static_cast<int>(a);
    // The ten digit ids run from 270 to 279, directly between kStartChange (269) and kClear (280),
    // so the upper bound must stay exclusive.
    if (control >= kFirstDigitButton && control < kFirstDigitButton + 10) {
        std::string& entry = m_entries[static_cast<size_t>(m_step)];
        // The id gives the key's position and m_digits the digit shown there: id 273 adds
        // m_digits[3], which is '3' in the default order. The length is judged only on confirming.
        entry.push_back(static_cast<char>('0' + m_digits[static_cast<size_t>(control - kFirstDigitButton)]));
        Invalidate();
        return 0;
    }
    switch (control) {
    case kOk:
    case kOkAlt:
    case kOkPad:
        OnOk();
        return 0;
    // Works on the entry of whatever step is current and leaves m_step alone; like step 0 of OnOk
    // it empties the entry either way.
    case kCheckOnly: {
        std::string& entry = m_entries[static_cast<size_t>(m_step)];
        if (entry.size() == kRequiredLength)
            SendEntry(kPacketCheckOnly, entry);
        else
            Say(kMsgWrongLength);
        entry.clear();
        Invalidate();
        return 0;
    }
    case kStartChange:
        m_step = 1;
        for (std::string& e : m_entries)
            e.clear();
        Invalidate();
        return 0;
    case kClear:
        m_entries[static_cast<size_t>(m_step)].clear();
        // A plain check stays at step 0, while a change under way goes back to step 1 from any of
        // its steps.
        m_step = m_step == 0 ? 0 : 1;
        Invalidate();
        return 0;
    case kCancel:
        if (g_windowMgr.ShowMessageBox(GetMsgString(kMsgAskCancel), 2, 1, 0, 0, nullptr, 280, 120, 0) ==
            MB_RESULT_YES) {
            // The mode hears of the cancel before the window is posted for destruction; with no
            // mode running, only the window goes.
            if (CMode* mode = g_modeMgr.m_mode)
                mode->SendMsg(kModeMsgCancel, 0, 0, 0);
            g_windowMgr.PostDestroyWindow(this);
        }
        return 0;
    default:
        return UISecondPasswordInputWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
