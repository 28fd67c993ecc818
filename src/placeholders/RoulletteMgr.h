#pragma once
/// Stand-in for the roulette manager until it is built: created and destroyed at its place in the
/// start-up order, it keeps what the roulette packets set (the row, the open packet's value, the
/// prize slots, the shown prize, the result and the three counters) for the roulette window.
#include "data/tables/ItemRecord.h"
#include "placeholders/StandIn.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>

namespace stand_in {
class CRoulletteMgr : public Singleton<CRoulletteMgr> {
  public:
    static constexpr const char* kName = "CRoulletteMgr";
    /// A prize slot: row (0 the bottom row) and index in the row.
    using SlotKey = std::pair<uint16_t, uint16_t>;

    void Reset() {
        m_prizes.clear();
        m_prizeId = 0;
        m_resultIndex = 0;
        m_resultShown = 0;
        m_resultFlag = 0;
        m_spinning = 0;
    }
    void SetPrize(int itemId) { m_prizeId = itemId; }
    void SetResult(int index, int shown, int flag) {
        m_resultIndex = index;
        m_resultShown = shown;
        m_resultFlag = flag;
    }
    /// The moving highlight starts at (x, y) of the 640 x 480 frame whose origin is given.
    void StartSpin(int x, int y, int originX, int originY) {
        m_spinning = 1;
        m_highlightX = x + originX;
        m_highlightY = y + originY;
    }
    /// The highlight on a slot: x = (row + index) x 36 + 173, y = 341 - row x 40 in the frame.
    void PlaceHighlight(int row, int index) {
        m_highlightX = (row + index) * 36 + 173;
        m_highlightY = 341 - row * 40;
    }
    void AddSlotItem(SlotKey key, int itemId, int amount) {
        CItemRecord& r = m_prizes[key];
        r.SetItemId(itemId);
        r.m_count = amount;
    }

    int m_row = 0;
    uint32_t m_value = 0;
    std::map<SlotKey, CItemRecord> m_prizes;
    int m_prizeId = 0;
    int m_resultIndex = 0;
    int m_resultShown = 0;
    int m_resultFlag = 0;
    std::array<uint32_t, 3> m_counters{};
    int m_spinning = 0;
    int m_highlightX = 0, m_highlightY = 0;
};
} // namespace stand_in
using stand_in::CRoulletteMgr;
