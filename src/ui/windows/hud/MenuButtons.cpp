/*
 * Maps button ids to windows and runs the buttons that need more than a toggle. PlainWindowOf only
 * looks up a window id and leaves the toggling to its caller, while RunShared acts itself and
 * tells whether it knew the button. The functions keep no state of their own; what they do depends
 * on the open windows, the guild, the entry queue and the recorder.
 */
#include "ui/windows/hud/MenuButtons.h"

#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateIdentity.h"
#include "state/GuildInfo.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace menubuttons {

namespace {

constexpr int kReplayIdle = 1;
constexpr uint16_t kPacketBank = 0x09AB;

/// The bank request, padded with zeros to the length the packet table gives.
void SendBankRequest() {
    const uint32_t aid = g_identityState.GetAccountId();
    // Both numbers go out low byte first: 0x09AB becomes AB 09, followed by the four bytes of the
    // account id.
    std::vector<uint8_t> packet = {static_cast<uint8_t>(kPacketBank), static_cast<uint8_t>(kPacketBank >> 8),
                                   static_cast<uint8_t>(aid),         static_cast<uint8_t>(aid >> 8),
                                   static_cast<uint8_t>(aid >> 16),   static_cast<uint8_t>(aid >> 24)};
    // The six bytes above are the minimum, so a smaller length from the table cannot cut off the
    // account id.
    const int length =
        std::max<int>(CConnection::GetPacketSize(kPacketBank), static_cast<int>(packet.size()));
    packet.resize(static_cast<size_t>(length), 0);
    CVelConnection::GetInstance().SendPacket(length, packet.data());
}

} // namespace

bool ToggleWindow(int id) {
    // A successful delete means the window was open, so nothing is made and the answer is false.
    // False also covers a window that could not be made.
    if (g_windowMgr.DeleteWindow(id))
        return false;
    return g_windowMgr.MakeWindow(id) != nullptr;
}

int PlainWindowOf(int controlId) {
    switch (controlId) {
    case 169:
        return 11;
    case 170:
        return 155;
    case 171:
        return 8;
    case 172:
        return 10;
    case 173:
        return 37;
    case 176:
        return 69;
    case 196:
        return 140;
    case 338:
        return 321;
    case 350:
        // A guild id of 1 or more counts as membership and gives window 59; otherwise it is 212.
        return g_guildInfo.m_nGuildId >= 1 ? 59 : 212;
    case 450:
        return 270;
    default:
        return 0;
    }
}

// True means that the button was handled, even if only a message was shown or a request sent.
bool RunShared(UIWindow* sender, int controlId) {
    switch (controlId) {
    case 353:
        // After an application to a queue, the button asks for that queue's details instead of
        // toggling the window.
        if (g_entryQueueMgr && g_entryQueueMgr->isApplied)
            g_entryQueueMgr->RequestAppliedQueueInfo();
        else
            ToggleWindow(kWndEntryQueue);
        return true;
    case 376:
        // The recorder's window toggles only while the recorder is idle; in any other state a
        // message box appears instead.
        if (CReplayMgr::GetInstance()->state == kReplayIdle)
            ToggleWindow(kWndReplayRECControl);
        else
            g_windowMgr.ShowMessageBox("REC End please", 0, 1, 0, 0, BoxTitle(), 280, 120, 0);
        return true;
    case 407:
        // An open navigation window is sent its own close command rather than being deleted from
        // here.
        if (UIWindow* navigation = g_windowMgr.GetWindow(WID_NAVIGATION))
            navigation->SendMsg(sender, kMsgControl, kCtlClose, 0, 0, 0);
        else
            g_windowMgr.MakeWindow(WID_NAVIGATION);
        return true;
    case 438:
        SendBankRequest();
        return true;
    case 453:
        // While window 295 is open, a chat line replaces the toggle of window 263.
        if (g_windowMgr.GetWindow(295))
            g_windowMgr.SendMsg(kMsgChatLine, reinterpret_cast<intptr_t>(GetMsgString(2992)), 0xFF, 0, 0);
        else
            ToggleWindow(263);
        return true;
    default:
        return false;
    }
}

} // namespace menubuttons
