// The shortcut bar's slots as the server stores them (7 packed bytes each, read and written by
// offset), the placement rules that keep one copy of an item or skill on the visible row, and the
// slot texts the window manager saves per server. Every slot change is reported to the mode.
#include "state/GameState.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "mode/game/ModeMessages.h"
#include "platform/time/Time.h"
#include "state/tables/ScriptAsk.h"

#include <algorithm>

namespace {

// Four rows of nine slots. The two extra slots, 36 and 37, follow in the same byte array, which is
// why range checks differ between the bar and the whole array.
constexpr int kRegularSlots = 36;
constexpr int kAllSlots = 38;

// The message carries the index and not the contents, so callers write the slot's bytes first.
// Without a mode nothing is reported.
void ReportSlot(int index) {
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SendMsg(modemsg::kShortcutSlot, index, 0, 0);
}

} // namespace

// Reads the kind byte, the first of the slot's 7: slot 2 starts at byte 14. Kind 0 counts as
// empty.
bool CGameStateShortcuts::IsHotKeyEnabled(int index) const {
    if (index < 0 || index >= kAllSlots)
        return false;
    return m_shortcutSlots[static_cast<size_t>(index) * SHORTCUT_SLOT::kSize] != 0;
}

SHORTCUT_SLOT CGameStateShortcuts::GetShortcutSlot(int i) const {
    SHORTCUT_SLOT slot;
    if (i < 0 || i >= kAllSlots)
        return slot;
    const uint8_t* p = m_shortcutSlots.data() + static_cast<size_t>(i) * SHORTCUT_SLOT::kSize;
    slot.kind = p[0];
    // Lowest byte first: 0x39, 0x30, 0, 0 is 12345. The bytes are widened to unsigned before the
    // shift, so a high top byte does not run into the sign bit.
    slot.id = static_cast<int32_t>(uint32_t(p[1]) | uint32_t(p[2]) << 8 | uint32_t(p[3]) << 16 |
                                   uint32_t(p[4]) << 24);
    // The two bytes form a signed number: 0xFF, 0xFF reads as -1.
    slot.count = static_cast<int16_t>(uint16_t(p[5] | p[6] << 8));
    return slot;
}

namespace {

// The inverse of GetShortcutSlot. The index is not checked here, so callers must pass 0 to 37. The
// count keeps its low 16 bits: 70000 is stored as 4464.
void PutSlot(std::array<uint8_t, 38 * 7>& bytes, int i, int kind, int id, int count) {
    uint8_t* p = bytes.data() + static_cast<size_t>(i) * SHORTCUT_SLOT::kSize;
    const auto uid = static_cast<uint32_t>(id);
    const auto ucount = static_cast<uint16_t>(count);
    p[0] = static_cast<uint8_t>(kind);
    p[1] = static_cast<uint8_t>(uid);
    p[2] = static_cast<uint8_t>(uid >> 8);
    p[3] = static_cast<uint8_t>(uid >> 16);
    p[4] = static_cast<uint8_t>(uid >> 24);
    p[5] = static_cast<uint8_t>(ucount);
    p[6] = static_cast<uint8_t>(ucount >> 8);
}

} // namespace

// The regular part is bytes 0 to 251, the extra part bytes 252 to 265.
std::vector<uint8_t> CGameStateShortcuts::GetShortcutBytes(bool extra) const {
    const size_t from = extra ? kRegularSlots * SHORTCUT_SLOT::kSize : 0;
    const size_t to = extra ? m_shortcutSlots.size() : kRegularSlots * SHORTCUT_SLOT::kSize;
    return {m_shortcutSlots.begin() + static_cast<long>(from),
            m_shortcutSlots.begin() + static_cast<long>(to)};
}

// The chosen part is cleared first, so short input leaves the remaining slots empty, and longer
// input is cut at the room available. The slots are not reported to the mode from here.
void CGameStateShortcuts::SetShortcutBytes(const uint8_t* bytes, size_t size, bool extra) {
    const size_t from = extra ? kRegularSlots * SHORTCUT_SLOT::kSize : 0;
    const size_t room = extra ? 2 * SHORTCUT_SLOT::kSize : kRegularSlots * SHORTCUT_SLOT::kSize;
    if (extra)
        ClearShortcutTail();
    else
        ClearShortcuts();
    std::copy_n(bytes, std::min(size, room), m_shortcutSlots.begin() + static_cast<long>(from));
}

void CGameStateShortcuts::ClearShortcuts() {
    std::fill_n(m_shortcutSlots.begin(), kRegularSlots * SHORTCUT_SLOT::kSize, uint8_t(0));
}

void CGameStateShortcuts::ClearShortcutTail() {
    std::fill(m_shortcutSlots.begin() + kRegularSlots * SHORTCUT_SLOT::kSize, m_shortcutSlots.end(),
              uint8_t(0));
}

void CGameStateShortcuts::ClearShortcutTextIds() { m_shortcutTextIds.fill(0); }

void CGameStateShortcuts::SetShortcut(int kind, int id, int count, int slot) {
    // The slot comes from windows and saved layouts: one outside the bar changes nothing.
    if (slot < 0 || slot >= kRegularSlots)
        return;
    // First stored slot of the visible row. On page 3 with row offset 1 it is 27 + 9 = 36, which
    // wraps to 0.
    int base = 9 * m_nShortcutPage;
    int target = slot;
    if (const int r = m_nShortcutRowOffset; r != 0) {
        base += 9 * r;
        if (base >= kRegularSlots)
            base -= kRegularSlots;
        // The given slot is a display position and the target is where it is stored: with offset
        // 1, position 30 becomes 39 and wraps to 3. The wrap subtracts once, so an offset that
        // still lands outside returns before anything is changed.
        target = slot + 9 * r;
        if (target >= kRegularSlots)
            target -= kRegularSlots;
        if (target < 0 || target >= kRegularSlots)
            return;
    }
    // A page or offset beyond the bar leaves no visible row to keep free of duplicates.
    const bool rowInBar = base >= 0 && base + 9 <= kRegularSlots;
    // Duplicates are wiped before the new entry is written; the other way round the entry just
    // placed would be wiped too.
    if (id != 0 && rowInBar) {
        // If the script answers true, the same id may stand on the row with different counts: id
        // 50 with counts 3 and 5 both stay. Otherwise the older one goes.
        const bool perLevel = gametables::AskBool(Self().m_luaScript.get(), "IsLevelUseSkill", id);
        for (int i = base; i < base + 9; ++i) {
            const SHORTCUT_SLOT s = GetShortcutSlot(i);
            const bool same = s.id == id && s.count == static_cast<int16_t>(count) && s.kind == kind;
            if (!same && !(s.kind == kind && s.id == id && !perLevel))
                continue;
            // Wipes stand on the bar's display positions: on a rotated bar slot i shows 9 rows
            // of offset earlier.
            const int shown = (i - 9 * m_nShortcutRowOffset % kRegularSlots + kRegularSlots) % kRegularSlots;
            // The signed difference keeps working when the tick wraps: an end time of 5 seen at
            // 0xFFFFFFF0 is still 21 ms away. Only cooldowns still running lose their timer for
            // the wiped position.
            const uint32_t now = plat::TimeMs();
            for (RunningCooldown& c : m_cooldowns)
                if (c.skillId == id && static_cast<int32_t>(c.endTime - now) > 0)
                    c.shortcutTimers.remove_if([shown](const CCooltimer& t) { return t.m_slotIndex == shown; });
            PutSlot(m_shortcutSlots, i, 0, 0, 0);
            ReportSlot(i);
        }
    } else if (kind != 0) {
        // Reached with a kind when the id is 0 or no visible row lies in the bar. The timers are
        // matched by the display position as given, and the search ends at the first one removed.
        for (RunningCooldown& c : m_cooldowns) {
            auto it = std::find_if(c.shortcutTimers.begin(), c.shortcutTimers.end(),
                                   [slot](const CCooltimer& t) { return t.m_slotIndex == slot; });
            if (it != c.shortcutTimers.end()) {
                c.shortcutTimers.erase(it);
                break;
            }
        }
    }
    // An id of 0 empties the slot, whatever kind and count came with it.
    if (id == 0)
        PutSlot(m_shortcutSlots, target, 0, 0, 0);
    else
        PutSlot(m_shortcutSlots, target, kind, id, count);
    ReportSlot(target);
}

// The two extra slots are compared only with each other; a copy on the regular bar stays.
void CGameStateShortcuts::SetExtraShortcut(int kind, int id, int count, int which) {
    if (which < 0 || which > 1)
        return;
    const bool perLevel = gametables::AskBool(Self().m_luaScript.get(), "IsLevelUseSkill", id);
    // As on the bar, only a placed id has duplicates: emptying one slot must not report the other,
    // already empty, extra slot to the server as emptied too.
    for (int j = 0; j < 2 && id != 0; ++j) {
        // The loop also covers the slot being set, which may be wiped here and is then filled
        // again below.
        const SHORTCUT_SLOT s = GetShortcutSlot(kRegularSlots + j);
        const bool same = s.id == id && s.count == static_cast<int16_t>(count) && s.kind == kind;
        if (same || (!perLevel && s.id == id)) {
            PutSlot(m_shortcutSlots, kRegularSlots + j, 0, 0, 0);
            ReportSlot(kRegularSlots + j);
        }
    }
    if (id == 0)
        PutSlot(m_shortcutSlots, kRegularSlots + which, 0, 0, 0);
    else
        PutSlot(m_shortcutSlots, kRegularSlots + which, kind, id, count);
    ReportSlot(kRegularSlots + which);
}

// The word "nothing" marks an empty text. A slot on the current page counts as a duplicate only if
// both text and id match, and it is wiped before the new text is stored, so that setting a slot to
// its own text keeps it. An empty text also stores id 0.
void CGameStateShortcuts::SetShortcutText(const std::string& text, int id, int index) {
    if (index < 0 || index >= kRegularSlots)
        return;
    const int base = 9 * m_nShortcutPage;
    // The second bound covers a page beyond the bar: page 5 starts at 45 and the loop does not
    // run.
    for (int i = base; i < base + 9 && i < kRegularSlots; ++i)
        if (m_shortcutTexts[size_t(i)] == text && m_shortcutTextIds[size_t(i)] == id) {
            m_shortcutTexts[size_t(i)] = "nothing";
            m_shortcutTextIds[size_t(i)] = 0;
        }
    m_shortcutTexts[size_t(index)] = text.empty() ? "nothing" : text;
    m_shortcutTextIds[size_t(index)] = text.empty() ? 0 : id;
}

// Compares and changes texts only; the ids stay as they are until SetShortcutTextId sets them.
void CGameStateShortcuts::SetShortcutTextOnly(const std::string& text, int index) {
    if (index < 0 || index >= kRegularSlots)
        return;
    const int base = 9 * m_nShortcutPage;
    for (int i = base; i < base + 9 && i < kRegularSlots; ++i)
        if (m_shortcutTexts[size_t(i)] == text)
            m_shortcutTexts[size_t(i)] = "nothing";
    m_shortcutTexts[size_t(index)] = text.empty() ? "nothing" : text;
}

void CGameStateShortcuts::SetShortcutTextId(int id, int index) {
    if (index >= 0 && index < kRegularSlots)
        m_shortcutTextIds[size_t(index)] = id;
}
