// The replay records windows write while a replay is recorded, and the one read back.
#include "replay/ReplayMgr.h"
#include "ui/UIReplayRecord.h"
#include "ui/UIWindow.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes window events, item data and edit texts as replay records, and puts recorded edit texts
// back into controls. A record starts with an id, a sub code and its total length, 16 bits each
// with the low byte first; except in chunks, the window id follows at 6 and the data at 10. The
// recording methods check Recording, build the bytes with the replay_record helpers and hand them
// to Write. ApplyReplayEditTexts reads the layout RecordReplayEditTexts produces from its count
// onward, so the two must change together.
constexpr uint16_t kReplayPacketId = 2222;
constexpr char kStamped = '*';
constexpr char kUnstamped = 0;
/// The block an edit-text record is built in, and the buffer each applied text goes through.
constexpr size_t kEditRecordMax = 4096;
constexpr size_t kEditTextMax = 259;

bool Recording() {
    CReplayMgr* r = CReplayMgr::GetInstance();
    return r && r->state == 2;
}

// Uses the manager without a null check, so callers must have seen Recording() return true first.
void Write(const std::vector<uint8_t>& record, char mode) {
    CReplayMgr::GetInstance()->WriteRecord(static_cast<int>(record.size()), record.data(), mode, 0);
}

} // namespace

namespace replay_record {

// Low byte first: 2222 is 0x08AE and is stored as AE 08. Higher bits are dropped, and the buffer
// must already reach past at + 1.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
// Longer text is cut at field bytes. Shorter text is followed by the zeros Header put there, but
// text that fills the field has no ending zero.
void PutText(std::vector<uint8_t>& b, size_t at, std::string_view text, size_t field) {
    std::memcpy(b.data() + at, text.data(), std::min(text.size(), field));
}

// length must be at least 10 to hold the fields written here. It is both the buffer size and the
// stored length, so a record that grows later needs the field at 4 written again.
std::vector<uint8_t> Header(uint16_t subCode, size_t length, int32_t windowId) {
    std::vector<uint8_t> b(length, 0);
    Put16(b, 0, kReplayPacketId);
    Put16(b, 2, subCode);
    Put16(b, 4, static_cast<uint32_t>(length));
    Put32(b, 6, static_cast<uint32_t>(windowId));
    return b;
}

// The offsets leave no gaps: eight values fill 18 to 49, three names of 100 bytes run from 51 to
// 350, and five options of 5 bytes end at 376 + 25 = 401. A new field means moving what follows
// and changing the length.
std::vector<uint8_t> ItemEvent(int32_t windowId, int32_t a, int32_t b, const CDragInfo& d) {
    std::vector<uint8_t> r = Header(901, 401, windowId);
    Put32(r, 10, static_cast<uint32_t>(a));
    Put32(r, 14, static_cast<uint32_t>(b));
    const int32_t leading[8] = {d.m_kind,   d.m_index,  d.m_location, d.m_location2,
                                d.m_amount, d.m_extra,  d.m_itemType, d.m_refine};
    for (int i = 0; i < 8; ++i)
        Put32(r, 18 + 4 * static_cast<size_t>(i), static_cast<uint32_t>(leading[i]));
    r[50] = static_cast<uint8_t>(d.m_identified);
    PutText(r, 51, d.m_iconName, 100);
    PutText(r, 151, d.m_name, 100);
    PutText(r, 251, d.m_skillName, 100);
    Put32(r, 351, static_cast<uint32_t>(d.m_skillLevel));
    for (int i = 0; i < 4; ++i)
        Put32(r, 355 + 4 * static_cast<size_t>(i), static_cast<uint32_t>(d.m_cards[i]));
    r[371] = static_cast<uint8_t>(d.m_isSkill);
    Put32(r, 372, static_cast<uint32_t>(d.m_optionCount));
    for (int i = 0; i < 5; ++i)
        std::memcpy(r.data() + 376 + 5 * static_cast<size_t>(i), d.m_options[i], 5);
    return r;
}

} // namespace replay_record

using namespace replay_record;

void UIWindow::RecordReplayEvent(int32_t a, int32_t b, int32_t c, int32_t d) {
    if (!Recording())
        return;
    std::vector<uint8_t> r = Header(900, 26, m_id);
    Put32(r, 10, static_cast<uint32_t>(a));
    Put32(r, 14, static_cast<uint32_t>(b));
    Put32(r, 18, static_cast<uint32_t>(c));
    Put32(r, 22, static_cast<uint32_t>(d));
    Write(r, kStamped);
}

// The option is looked up for this window even when the record carries another window's id; -1
// stands for this window's own.
void UIWindow::RecordReplayItemEvent(int32_t a, int32_t b, const CDragInfo& drag, int windowId) {
    if (!Recording() || !g_windowMgr.GetReplayOption(5, m_id))
        return;
    Write(ItemEvent(windowId == -1 ? m_id : windowId, a, b, drag), kStamped);
}

// Returns the record's size, or 0 when recording or the option is off. Without an edit control
// nothing is written and the result is 14. Texts of 5 and 3 bytes give 14 + 9 + 7 = 30.
int UIWindow::RecordReplayEditTexts() {
    if (!Recording() || !g_windowMgr.GetReplayOption(6, m_id))
        return 0;
    std::vector<uint8_t> r = Header(902, 14, m_id);
    uint32_t count = 0;
    for (UIWindow* c : m_children) {
        if (c->GetWindowType() != 2)
            continue;
        auto* edit = dynamic_cast<UIEditCtrl*>(c);
        if (!edit)
            continue;
        // Texts longer than a replayed text can be are cut; a control that no longer fits in
        // the block is left out (the count says how many follow).
        const size_t n = std::min(static_cast<size_t>(std::max(edit->GetTextLength(), 0)), kEditTextMax);
        // Stops instead of skipping this control, because texts are matched to controls by order
        // when read back; a gap would shift the later ones.
        if (r.size() + 4 + n > kEditRecordMax)
            break;
        const size_t at = r.size();
        r.resize(at + 4 + n);
        Put32(r, at, static_cast<uint32_t>(n));
        std::memcpy(r.data() + at + 4, edit->GetText(), n);
        ++count;
    }
    if (count == 0)
        return 14;
    Put32(r, 10, count);
    Put16(r, 4, static_cast<uint32_t>(r.size()));
    Write(r, kUnstamped);
    return static_cast<int>(r.size());
}

void UIWindow::RecordReplayText(int32_t a, std::string_view text) {
    if (!Recording())
        return;
    std::vector<uint8_t> r = Header(907, 114, m_id);
    Put32(r, 10, static_cast<uint32_t>(a));
    PutText(r, 14, text, 100);
    Write(r, kStamped);
}

void UIWindow::RecordReplayTextEvent(int32_t a, int32_t b, std::string_view text) {
    if (!Recording())
        return;
    std::vector<uint8_t> r = Header(908, 118, m_id);
    Put32(r, 10, static_cast<uint32_t>(a));
    Put32(r, 14, static_cast<uint32_t>(b));
    PutText(r, 18, text, 100);
    Write(r, kStamped);
}

// Also silent while a replay is playing. The first argument is stored last, at 26.
void UIWindow::RecordReplayValues5(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
    if (!Recording() || g_replayPlaying)
        return;
    std::vector<uint8_t> r = Header(913, 30, m_id);
    Put32(r, 10, static_cast<uint32_t>(b));
    Put32(r, 14, static_cast<uint32_t>(c));
    Put32(r, 18, static_cast<uint32_t>(d));
    Put32(r, 22, static_cast<uint32_t>(e));
    Put32(r, 26, static_cast<uint32_t>(a));
    Write(r, kStamped);
}

// Chunks carry no window id, so data begins at 6. The largest chunk has 65529 bytes, and the
// result counts the data without the head.
int UIWindow::RecordReplayChunk(int subId, const std::vector<uint8_t>& data) {
    // The length field has 16 bits: a chunk that cannot be described is not written.
    if (!Recording() || data.empty() || data.size() + 6 > 0xFFFF)
        return 0;
    std::vector<uint8_t> r(data.size() + 6);
    Put16(r, 0, kReplayPacketId);
    Put16(r, 2, static_cast<uint32_t>(subId));
    Put16(r, 4, static_cast<uint32_t>(r.size()));
    std::memcpy(r.data() + 6, data.data(), data.size());
    Write(r, kUnstamped);
    return static_cast<int>(data.size());
}

// Gives the texts to the edit controls in child order and returns how many payload bytes were
// used. An empty text leaves its control as it is.
int UIWindow::ApplyReplayEditTexts(const uint8_t* payload, size_t size) {
    if (!payload || size < 4)
        return 0;
    auto read32 = [&](size_t at) {
        return static_cast<uint32_t>(payload[at]) | static_cast<uint32_t>(payload[at + 1]) << 8 |
               static_cast<uint32_t>(payload[at + 2]) << 16 | static_cast<uint32_t>(payload[at + 3]) << 24;
    };
    const uint32_t count = read32(0);
    if (count == 0)
        return 0;
    size_t pos = 4;
    uint32_t done = 0;
    for (UIWindow* c : m_children) {
        if (done == count)
            break;
        if (c->GetWindowType() != 2)
            continue;
        auto* edit = dynamic_cast<UIEditCtrl*>(c);
        if (!edit)
            continue;
        if (size - pos < 4)
            break;
        const uint32_t n = read32(pos);
        // pos never passes size, so the subtraction cannot wrap, and a huge n is caught without
        // adding it to pos.
        if (n > size - pos - 4)
            break; // a length past the payload's end: nothing more is read
        pos += 4;
        if (n > 0) {
            // The zeroed extra byte ends the text. With n 300, 259 bytes are applied, but pos
            // still moves on by 300 to reach the next text.
            char text[kEditTextMax + 1] = {};
            std::memcpy(text, payload + pos, std::min<size_t>(n, kEditTextMax));
            edit->SetText(text);
            edit->Invalidate();
        }
        pos += n;
        ++done;
    }
    return static_cast<int>(pos);
}
