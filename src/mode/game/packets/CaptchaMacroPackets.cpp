// Captcha registration and preview for game masters, and the macro check a player must answer:
// pictures come in chunks under a 4-byte key; the verdict may end the connection.
#include "Contents/TimeScheduler/Schedules.h"
#include "Contents/TimeScheduler/TimeScheduler.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/quest/UICaptchaWnds.h"
#include "ui/windows/quest/UIMacroReporterWnd.h"

#include <array>
#include <cstring>

namespace {

using Key = std::array<uint8_t, 4>;

// The key starts as zeros, so bytes that Copy does not write still have a defined value when keys
// are compared.
Key KeyAt(const PacketView& p, size_t at) {
    Key k{};
    p.Copy(at, k.data(), k.size());
    return k;
}

// Gives null both when the window is not open and when the window under that id has another type,
// so callers test the result before using it.
template <class W> W* Open(int id) { return dynamic_cast<W*>(g_windowMgr.GetWindow(id)); }

/// A notice that comes while another box is open leaves that box's text alone: the user is
/// answering that question, not this one.
void ShowBox(int msgId) {
    g_windowMgr.ShowMessageBox(GetMsgString(msgId), 0, 1, 0, 0, BoxTitle(), 280, 120, 0);
}

/// A picture starts: the window forgets a picture of another key, hides while the picture comes
/// and makes room for its size.
void BeginPicture(UICaptchaImageWnd& w, const Key& key, int size) {
    // Must compare before the new key is stored below, or a picture of another key would never be
    // discarded.
    if (w.m_key != key)
        w.DiscardImage();
    w.SetShow(0);
    w.m_key = key;
    w.BeginImage(size);
}

/// A chunk for the window of that key; chunks of another key are dropped.
void AddChunk(UICaptchaImageWnd* w, const PacketView& p) {
    // A chunk carries its key at 4 and its data from 8. The key test keeps late chunks of an
    // earlier picture out of the current one.
    if (!w || w->m_key != KeyAt(p, 4))
        return;
    // For a packet under 8 bytes this subtraction wraps, so the next line tests the size again and
    // passes null and 0. A packet of 1032 bytes gives a chunk of 1024.
    const size_t n = static_cast<uint16_t>(p.Size() - 8);
    w->AddImageChunk(p.Size() > 8 ? p.Data() + 8 : nullptr, p.Size() > 8 ? n : 0);
}

// The result is at 6, behind the key at 2. Result 1 is reported in the chat, 0 starts the upload
// and other values are ignored.
void OnCaptchaUploadReply(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U32(6);
    if (result == 1) {
        ShowPacketChatMsg(2882, {}, kRed);
        return;
    }
    if (result != 0)
        return;
    // The picture to upload is held by the registration window, so if that was closed in the
    // meantime there is nothing to send and a message says so.
    auto* w = Open<UICaptchaRegisterWnd>(kWndCaptchaRegister);
    if (!w) {
        ShowPacketChatMsg(2881, {}, kRed);
        return;
    }
    if (CTimeScheduler* scheduler = CTimeScheduler::GetInstance()) {
        const Key key = KeyAt(p, 2);
        const std::vector<uint8_t>& image = w->GetCompressedImage();
        // The upload is handed to the scheduler, timed for now, with the server's key and the
        // window's compressed picture.
        scheduler->AddSchedule(new CCaptchaUploadSchedule(CTimeScheduler::Now(), key.data(),
                                                          static_cast<int32_t>(image.size()), image.data()));
    }
}

// Does nothing when the registration window is gone; otherwise its OK button is enabled again
// before the notice appears.
void OnCaptchaRegistered(CGameMode&, const uint8_t*, uint16_t) {
    auto* w = Open<UICaptchaRegisterWnd>(kWndCaptchaRegister);
    if (!w)
        return;
    w->SetOkDisabled(0);
    ShowBox(2880);
}

void OnMacroCheckStartResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const uint32_t result = PacketView(packet, length).U32(2);
    // Results 0, 1 and 2 give messages 2877, 2878 and 2879. The value is unsigned, so this one
    // test covers the whole range.
    if (result <= 2)
        ShowPacketChatMsg(2877 + static_cast<int>(result), {}, kRed);
}

// An open detector window is left as it is, so a second start packet cannot replace its picture or
// key. The preview handler, in contrast, reuses its window.
void OnMacroImageBegin(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (g_windowMgr.GetWindow(kWndMacroDetector))
        return;
    if (auto* w = dynamic_cast<UIMacroDetectorWnd*>(g_windowMgr.MakeWindow(kWndMacroDetector)))
        BeginPicture(*w, KeyAt(p, 4), static_cast<int>(p.U16(2)));
}

void OnMacroImageData(CGameMode&, const uint8_t* packet, uint16_t length) {
    AddChunk(Open<UIMacroDetectorWnd>(kWndMacroDetector), PacketView(packet, length));
}

// BeginPicture left the window hidden while the chunks came; this packet shows it and passes on a
// byte from 2 and a 32-bit value from 3.
void OnMacroCheckRestart(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (auto* w = Open<UIMacroDetectorWnd>(kWndMacroDetector)) {
        w->SetShow(1);
        w->Restart(static_cast<int>(p.U8(2)), p.U32(3));
    }
}

void OnMacroCheckVerdict(CGameMode&, const uint8_t* packet, uint16_t length) {
    const uint32_t verdict = PacketView(packet, length).U32(2);
    // Verdicts 0 and 1 differ only in their text: both disconnect and then tell the current mode,
    // if there is one, to quit. Verdict 2 closes the detector window and play goes on; other
    // values do nothing.
    if (verdict == 0 || verdict == 1) {
        ShowBox(verdict == 0 ? 2869 : 2870);
        CVelConnection::GetInstance().Disconnect();
        if (CMode* current = g_modeMgr.m_mode)
            current->SendMsg(modemsg::kQuit, 0, 0, 0);
    } else if (verdict == 2) {
        g_windowMgr.DeleteWindow(kWndMacroDetector);
        ShowBox(2871);
    }
}

// The result comes first here, which moves the size to 6 and the key to 8, against 2 and 4 in
// OnMacroImageBegin.
void OnCaptchaPreviewBegin(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U32(2);
    if (result == 1) {
        ShowPacketChatLine("wrong captcha ID.", kRed);
        return;
    }
    if (result != 0)
        return;
    UIWindow* w = g_windowMgr.GetWindow(kWndCaptchaPreview);
    // An open preview is used again; BeginPicture then drops its old picture if the key has
    // changed.
    if (!w)
        w = g_windowMgr.MakeWindow(kWndCaptchaPreview);
    if (auto* preview = dynamic_cast<UICaptchaPreviewWnd*>(w))
        BeginPicture(*preview, KeyAt(p, 8), static_cast<int>(p.U16(6)));
}

void OnCaptchaPreviewData(CGameMode&, const uint8_t* packet, uint16_t length) {
    AddChunk(Open<UICaptchaPreviewWnd>(kWndCaptchaPreview), PacketView(packet, length));
}

void OnMacroReportTargets(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    auto* w = Open<UIMacroReporterWnd>(kWndMacroReporter);
    if (!w)
        return;
    // The ids fill the packet from offset 4 and their number follows from its size. A packet of 14
    // bytes gives two ids, at 4 and 8; the last two bytes are no whole id and are skipped.
    for (size_t at = 4; at + 4 <= p.Size(); at += 4)
        w->SetTarget(p.U32(at));
}

} // namespace

// A picture needs its start packet before its data packets, since the start stores the key the
// chunks are matched with: 0x0a58 before 0x0a59, and 0x0a6a before 0x0a6b.
void RegisterCaptchaMacroPacketHandlers(ZonePacketTable& table) {
    table.Set(0x0a53, OnCaptchaUploadReply);
    table.Set(0x0a55, OnCaptchaRegistered);
    table.Set(0x0a57, OnMacroCheckStartResult);
    table.Set(0x0a58, OnMacroImageBegin);
    table.Set(0x0a59, OnMacroImageData);
    table.Set(0x0a5b, OnMacroCheckRestart);
    table.Set(0x0a5d, OnMacroCheckVerdict);
    table.Set(0x0a6a, OnCaptchaPreviewBegin);
    table.Set(0x0a6b, OnCaptchaPreviewData);
    table.Set(0x0a6d, OnMacroReportTargets);
}
