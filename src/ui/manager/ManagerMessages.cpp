// The manager's message interface: chat lines, whisper windows, message boxes, and the
// interface state written into replays and read back from them.
#include "platform/window/MessageBox.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateTypes.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/UIWindowMgrObserver.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/chat/ChatTabs.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/dialogs/UIChatRoomWnd.h"
#include "ui/windows/frame/StateRecord.h"
#include "ui/windows/frame/UIMessageBox.h"
#include "ui/windows/talk/UIWhisperWnd.h"

#include <algorithm>

#include <cstring>
#include <string>

namespace {

// These are the record types of three separate replay blocks, each framed by its own begin and end
// mark. A window's type in a snapshot is kSnapshotWindow plus its id, so window 28 is stored as
// 20128.
enum : uint16_t {
    kSnapshotBegin = 20000,
    kSnapshotEnd = 20001,
    kSnapshotWindow = 20100,
    kManagerBegin = 25000,
    kManagerEnd = 25001,
    kManagerShopDrop = 25010,
    kEmptyBegin = 26000,
    kEmptyEnd = 26001,
};

constexpr size_t kMaxMessageBoxes = 6;
/// Character names in packets are fixed fields of 24 bytes, not always terminated.
constexpr size_t kNameField = 24;

// Chat is hidden only while a replay plays whose header has the chat switch off. In normal play
// this is false whatever the header holds.
bool PlaybackHidesChat() { return g_replayPlaying && !ReplayShowsChat(); }

// Stops at the terminator or after 24 bytes, so a name that fills its field is not read past the
// end. Opening and notifying both use it, which keeps their map keys equal; null gives the empty
// name.
std::string BoundedName(const char* name) { return name ? std::string(name, strnlen(name, kNameField)) : ""; }

void AppendEmpty(std::vector<uint8_t>& out, uint16_t type) {
    AppendStateRecord(out, MakeStateRecord(type, nullptr, 0));
}

/// True when the stream starts with a record header of that type.
bool StartsWith(const std::vector<uint8_t>& data, uint16_t type) {
    // The type is stored low byte first: 20000 is 0x4E20, so a snapshot starts with the bytes
    // 0x20, 0x4E. The size test comes first because the stream may be empty.
    return data.size() >= 2 && (data[0] | data[1] << 8) == type;
}

} // namespace

// The meaning of a to d depends on the message, and text travels as an address cast to an integer.
// Unknown messages return 0, the same value most handled ones return.
intptr_t UIWindowMgr::SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // A test's observer that answers a message takes it.
    if (m_observer) {
        // OnSendMsg receives only a and b, so the other two arguments are handed over first. A
        // zero answer lets the message go on to the normal handling below.
        m_observer->OnSendMsgRest(c, d);
        if (const intptr_t answer = m_observer->OnSendMsg(msg, a, b))
            return answer;
    }
    switch (msg) {
    case 1:
    case 19: {
        if (PlaybackHidesChat())
            return 0;
        // The length of 7 takes in the terminator of the six-character placeholder, so only the
        // whole text matches: "No Msg" is dropped, "No Msgs" is shown.
        const char* text = reinterpret_cast<const char*>(a);
        // The placeholders of missing message strings are never shown. The comparison reads no
        // further than the placeholder's own length: the text is the chat window's to measure.
        if (!text || std::strncmp(text, "No Msg", 7) == 0 || std::strncmp(text, "NO MSG", 7) == 0)
            return 0;
        // A b of 0 is replaced by 0xFFFFFF, both here and in the queue. Without a chat window
        // message 1 is queued, while message 19 is dropped.
        if (UIWindow* chat = GetWindow(1)) {
            chat->SendMsg(nullptr, msg == 1 ? kMsgAddChatLine : kMsgChatLineAlt, a, b == 0 ? 0xFFFFFF : b, c,
                          d);
        } else if (msg == 1) {
            // Kept for the chat window, which shows them when it is made; the oldest go first
            // beyond what one history box holds.
            for (std::string& piece : chat::SplitChatPieces(text))
                m_pendingChatLines.push_back(
                    {std::move(piece), static_cast<uint32_t>(b == 0 ? 0xFFFFFF : b), static_cast<int>(c)});
            // Trimming is a loop because one text can be split into several pieces, each taking a
            // place of its own in the queue.
            while (m_pendingChatLines.size() > static_cast<size_t>(UIChatHisBox::kMaxLines))
                m_pendingChatLines.pop_front();
        }
        return 0;
    }
    case 2:
        // Unlike the chat lines above, this message is not held back during a replay that hides
        // chat.
        if (UIWindow* chat = GetWindow(1))
            chat->SendMsg(nullptr, kMsgChatNotice, a, 0, 0, 0);
        return 0;
    case 3:
        if (!PlaybackHidesChat()) {
            // The setting is written before the window is looked for, so it stays 1 even if no
            // window can be made.
            m_settings.chatWndShow = 1;
            UIWindow* chat = GetWindow(1);
            if (!chat)
                chat = MakeWindow(1);
            if (chat) {
                chat->SetShow(1);
                BringToFront(chat);
            }
        }
        // Looked up again outside the branch: while playback hides chat, a window that already
        // exists is not shown or raised, yet still gets this message.
        if (UIWindow* chat = GetWindow(1))
            chat->SendMsg(nullptr, kMsgChatOpened, 0, 0, 0, 0);
        return 0;
    case 4:
        if (UIWindow* loading = GetWindow(7))
            loading->SendMsg(nullptr, kMsgLoadingProgress, a, 0, 0, 0);
        return 0;
    case 5:
        if (UIWindow* room = GetWindow(28))
            room->SendMsg(nullptr, kMsgAddChatLine, a, b, 0, 0);
        return 0;
    case 6:
        // The cast gives null both for no window and for a window of another class under this id,
        // and nothing is saved in either case.
        if (auto* chat = dynamic_cast<UINewChatWnd*>(GetWindow(1)))
            chat->SaveChatLogs();
        return 0;
    case 7:
        if (auto* room = dynamic_cast<UIChatRoomWnd*>(GetWindow(28)))
            room->SaveChatLog();
        return 0;
    case 8:
    case 9: {
        // The window is made on first need and stays until message 10 deletes it.
        UIWindow* candidates = GetWindow(51);
        if (!candidates)
            candidates = MakeWindow(51);
        if (candidates)
            candidates->SendMsg(nullptr, kMsgCandidates, a, b, 0, 0);
        return 0;
    }
    case 10:
        DeleteWindow(51);
        return 0;
    case 14:
        return OpenWhisperWindow(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b),
                                 reinterpret_cast<const char*>(c))
                   ? 1
                   : 0;
    case 154:
        for (auto& [name, w] : m_whisperWnds)
            if (w)
                w->SendMsg(nullptr, 154, a, 0, 0, 0);
        return 0;
    default:
        return 0;
    }
}

// Keeps one window for each partner name, compared by its first 24 bytes at most. Returns false
// without touching the existing window when the partner already has one.
bool UIWindowMgr::OpenWhisperWindow(const char* partner, const char* title, const char* first) {
    const std::string name = BoundedName(partner);
    if (m_whisperWnds.count(name))
        return false;
    // Counted before the new window is registered, so the first whisper window gets 0 and stays
    // where the layout put it.
    const size_t open = m_whisperWnds.size();
    UIWindow* w = nullptr;
    // A class that is not registered, or a creator that returns null, leads to the placeholder, so
    // w is not null from here on.
    if (WindowCreator make = FindWindowClass("UIWhisperWnd"))
        w = make(0);
    if (!w)
        w = new UIPlaceholderFrameWnd(kNoWindowId, "UIWhisperWnd");
    w->Create(280, 120);
    AddWindow(w);
    // This is a reference to the manager's own record, not a copy. The cascade below therefore
    // reads the values as they stand after the window has handled the layout message.
    UIRectInfo& layout = m_rects[UIRectInfo::WHISPER];
    w->SendMsg(nullptr, kMsgLayout, reinterpret_cast<intptr_t>(&layout), 0, 0, 0);
    w->SetShow(1);
    // The partner's name, the title's relation label ("name  (label)  *^_^*") and the code.
    if (auto* whisper = dynamic_cast<UIWhisperWnd*>(w)) {
        whisper->SetPartner(name, title);
        if (first && *first)
            whisper->SetCode(first);
    }
    // Each window already open shifts the new one by 17 pixels. With one open and a layout of 280
    // by 120 at (0, 347), 800 by 600 gives (17, 364). On 640 by 480 the bottom edge 484 passes the
    // limit of 463, so the window goes to (17, 17). If neither place fits, it is not moved.
    if (open > 0) {
        const int k = 17 * static_cast<int>(open);
        const int W = m_screenWidth, H = m_screenHeight;
        const int x = layout.x + k, y = layout.y + k;
        if (x > 0 && x + layout.w < W - 17 && y > 0 && y + layout.h < H - 17)
            w->Move(x, y);
        else if (k + layout.w < W - 17 && k + layout.h < H - 17)
            w->Move(k, k);
    }
    RegisterWhisperWindow(name, w);
    AddWhisperName(name.c_str());
    return true;
}

void UIWindowMgr::AddMessageBox(const std::string& text, int kind, int flag, int /*ignored*/, int countdown,
                                const std::string& caption, int w, int h, int option) {
    // Boxes closed since are no longer top-level windows.
    std::erase_if(m_messageBoxes, [this](UIWindow* box) {
        // Only addresses are compared, so an entry whose box is already gone is never
        // dereferenced.
        return std::find(m_topLevel.begin(), m_topLevel.end(), box) == m_topLevel.end();
    });
    // The observer is told before the limit is tested, so it also hears of a box that is then
    // refused.
    if (m_observer)
        m_observer->OnMessageBox(text + "|" + caption + "|" + std::to_string(kind) + "," +
                                 std::to_string(flag) + "|" + std::to_string(w) + "x" + std::to_string(h));
    // With six boxes still open, the seventh text is not shown; a platform message box reports the
    // limit instead.
    if (m_messageBoxes.size() >= kMaxMessageBoxes) {
        plat::MessageBox("Max MessageBox Count", "ERROR");
        return;
    }
    auto* box = new UIMessageBox();
    (void)option;
    box->Setup(text.c_str(), kind, flag, static_cast<uint32_t>(countdown), caption.c_str(), w, h, 0, nullptr);
    AddWindow(box);
    m_messageBoxes.push_back(box);
    // The new box must not share input with an earlier control. The focused window is told of the
    // loss while m_focus still points to it.
    m_capture = nullptr;
    if (m_focus)
        m_focus->OnKillFocus();
    m_focus = nullptr;
}

// Returns what RunModal gives, or the cancel result for a null window, in which case capture and
// focus are left as they were.
int UIWindowMgr::RunModalWindow(UIWindow* window) {
    if (!window)
        return MB_RESULT_CANCEL;
    m_capture = nullptr;
    if (m_focus)
        m_focus->OnKillFocus();
    m_focus = nullptr;
    // m_modal names the window for the length of the run only. It is cleared before the edit focus
    // is restored.
    m_modal = window;
    const int result = RunModal(window);
    m_modal = nullptr;
    RestoreEditFocus();
    return result;
}

void UIWindowMgr::ResetReopenFlags(const uint8_t* /*characterRecord*/) {
    for (UIRectInfo::Kind kind : {UIRectInfo::ITEM, UIRectInfo::EQUIP, UIRectInfo::STATUS, UIRectInfo::OPTION,
                                  UIRectInfo::SKILLLIST, UIRectInfo::QUEST, UIRectInfo::MESSENGERGROUP})
        if (int32_t* flag = ReopenFlag(kind))
            *flag = 0;
    // The chat window and the shortcut bar keep what the saved layout says: the record's bytes
    // 6 and 7 are the middle of the character's base experience, not two show flags.
}

// Only looks up an open whisper window and never makes one; a name without a window is ignored.
void UIWindowMgr::NotifyWhisperWindow(const char* name) {
    auto it = m_whisperWnds.find(BoundedName(name));
    if (it != m_whisperWnds.end() && it->second)
        it->second->SendMsg(nullptr, kMsgWhisperNotify, 0, 0, 0, 0);
}

// ---- replay blocks ----

void UIWindowMgr::BuildSnapshot(std::vector<uint8_t>& out) {
    // The block is a begin mark, one record for each chosen window and an end mark. Windows are
    // written in m_topLevel order, back to front, so restoring makes them in that same order.
    AppendEmpty(out, kSnapshotBegin);
    for (UIWindow* w : m_topLevel) {
        if (w->m_id < 0 || w->m_id > 330 || !GetReplayOption(7, w->m_id))
            continue;
        // The window's own records are nested whole as the payload of its one record. A window
        // with none still gets a record, which is enough to have it made again.
        const std::vector<uint8_t> records = w->GetStateRecords();
        const auto payload = static_cast<uint32_t>(records.size());
        AppendStateRecord(
            out, MakeStateRecord(static_cast<uint16_t>(kSnapshotWindow + w->m_id), records.data(), payload));
    }
    AppendEmpty(out, kSnapshotEnd);
}

// Returns the number of bytes used, so a caller can go on behind the block, or -1 if the data is
// not a snapshot.
int UIWindowMgr::RestoreSnapshot(const std::vector<uint8_t>& data) {
    // StartsWith needs only two bytes. Without the second test a stream shorter than a header
    // would make the unsigned subtraction below wrap round.
    if (!StartsWith(data, kSnapshotBegin) || data.size() < SStateRecordHeader::kSize)
        return -1;
    // Only the opening record's type counts: the walk starts after its header.
    const size_t base = SStateRecordHeader::kSize;
    CStateRecordReader reader(data.data() + base, data.size() - base);
    SStateRecordHeader h;
    const uint8_t* payload = nullptr;
    while (reader.Next(h, payload)) {
        if (h.type == kSnapshotEnd)
            return static_cast<int>(base + reader.Offset());
        if (h.type < kSnapshotWindow || h.type > kSnapshotWindow + 349)
            continue;
        // The window is made even when its payload is empty; it then simply gets no state message.
        UIWindow* w = MakeWindow(h.type - kSnapshotWindow);
        if (w && h.length >= 1) {
            std::vector<uint8_t> copy(payload, payload + h.length);
            w->SendMsg(nullptr, kMsgRestoreState, reinterpret_cast<intptr_t>(copy.data()), h.length, 0, 0);
        }
    }
    // Without an end mark the whole input counts as used.
    return static_cast<int>(data.size());
}

void UIWindowMgr::BuildManagerBlock(std::vector<uint8_t>& out) {
    AppendEmpty(out, kManagerBegin);
    // The option goes through an unsigned value, so a negative one splits into bytes cleanly. The
    // bytes are stored low first: 0x0102 becomes 02 01 00 00.
    const uint32_t v = static_cast<uint32_t>(m_shopDropOption);
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    AppendStateRecord(out, MakeStateRecord(kManagerShopDrop, bytes, 4));
    AppendEmpty(out, kManagerEnd);
}

int UIWindowMgr::ReadManagerBlock(const std::vector<uint8_t>& data) {
    if (!StartsWith(data, kManagerBegin))
        return -1;
    // This reader starts at the first byte, so the begin mark passes through the loop unmatched
    // and Offset already counts from the start of the data. If the option occurs twice, the last
    // one stands.
    CStateRecordReader reader(data);
    SStateRecordHeader h;
    const uint8_t* payload = nullptr;
    while (reader.Next(h, payload)) {
        // A shorter payload than the option's four bytes is not an option.
        if (h.type == kManagerShopDrop && h.length >= 4)
            m_shopDropOption = static_cast<int32_t>(payload[0] | payload[1] << 8 | payload[2] << 16 |
                                                    static_cast<uint32_t>(payload[3]) << 24);
        if (h.type == kManagerEnd)
            return static_cast<int>(reader.Offset());
    }
    return static_cast<int>(data.size());
}

void UIWindowMgr::BuildEmptyBlock(std::vector<uint8_t>& out) {
    AppendEmpty(out, kEmptyBegin);
    AppendEmpty(out, kEmptyEnd);
}

// Walks over the block without using its contents and returns its length, or -1 when the begin
// mark is absent.
int UIWindowMgr::SkipEmptyBlock(const std::vector<uint8_t>& data) {
    if (!StartsWith(data, kEmptyBegin))
        return -1;
    CStateRecordReader reader(data);
    SStateRecordHeader h;
    const uint8_t* payload = nullptr;
    while (reader.Next(h, payload))
        if (h.type == kEmptyEnd)
            return static_cast<int>(reader.Offset());
    return static_cast<int>(data.size());
}

void UIWindowMgr::RecordWindowOpen(int id) { RecordWindowEvent(909, id); }

void UIWindowMgr::RecordWindowClose(int id) {
    // Closing is recorded for the quest windows and the tip box only.
    if (id == 315 || id == 321 || id == 322)
        RecordWindowEvent(914, id);
}

void UIWindowMgr::RecordWindowEvent(int code, int id) {
    CReplayMgr* replay = CReplayMgr::GetInstance();
    // An event is written only in replay state 2 and with all the interface-recording options on.
    if (replay->state != 2 || !ReplayRecordsInterface())
        return;
    // Ten bytes, low byte first: 2222 (AE 08), the code (909 is 8D 03), the record's length 10,
    // and the id in four bytes. The length inside must match the one passed to WriteRecord.
    const uint8_t record[10] = {
        uint8_t(2222 & 0xFF), uint8_t(2222 >> 8), uint8_t(code & 0xFF), uint8_t(code >> 8),          10, 0,
        uint8_t(id),          uint8_t(id >> 8),   uint8_t(id >> 16),    uint8_t(uint32_t(id) >> 24),
    };
    replay->WriteRecord(10, record, '*', 0);
}
