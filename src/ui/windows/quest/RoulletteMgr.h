#pragma once
/// The roulette's board and its running square. The map server fills the prize table and names
/// the row, the coins and the won column; the roulette window (269) paints the board from here,
/// and the window manager has the square drawn right after that window each frame. A spin runs
/// seven laps along the current row, each slower than the last, and a final slow lap that stops on
/// the won column; all of it is timed on the millisecond clock, not on frames.
#include "3dlib/Renderer.h"
#include "data/tables/ItemRecord.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

/// A slot of the board and what it holds; also the wire form of a prize-list entry.
struct SRoulletteSlotKey {
    int16_t row = 0;    ///< 0 (bottom, nine slots) to 6 (top, three slots)
    int16_t column = 0; ///< 0 to 8 - row
    uint32_t itemId = 0;
    uint16_t count = 0;
};

class CRoulletteMgr {
  public:
    static constexpr int kRows = 7;
    static constexpr int kFirstInterval = 35;
    /// Laps before the final one that stops on the won column.
    static constexpr int kLaps = 7;

    static bool CreateInstance();
    static void DestroyInstance();
    static CRoulletteMgr* GetInstance();

    CRoulletteMgr();

    /// Puts away the square and the spin; coins, flags, items and the table stay.
    void Reset();
    void AddPrize(const SRoulletteSlotKey& key);
    /// 0xFFFF empties the prize item but keeps the last real id for a later prize list.
    void SetPrize(uint16_t itemId);
    void SetResult(uint16_t column, bool shown, bool stay);
    /// The square centred 17 pixels below (x, y) of the frame whose origin is (ox, oy).
    void PlaceHighlight(int x, int y, int ox, int oy);
    void StartSpin(int x, int y, int ox, int oy);
    /// Queues the square and moves the spin on; once a frame while window 269 is drawn.
    void Draw();
    void Settle();

    /// The board's frame: 640 x 480 centred on the screen.
    static std::pair<int, int> FrameOrigin();
    /// The first entry of a slot in table order, null when none.
    const CItemRecord* FindSlot(int row, int column) const;

    uint8_t m_ready = 0;
    uint32_t m_openValue = 0;
    int32_t m_stepCount = 0;
    int32_t m_lapCount = 0;
    uint8_t m_spinning = 0;
    int32_t m_row = 0;
    std::array<TLVertex, 6> m_highlight{};
    std::array<TLVertex, 6> m_start{};
    std::array<TLVertex, 6> m_end{};
    uint32_t m_lastStepTime = 0;
    uint32_t m_stepInterval = 0;
    uint32_t m_resultColumn = 0;
    uint32_t m_prizeItemId = 0;
    std::array<int32_t, 3> m_coins{};
    uint8_t m_resultShown = 0;
    uint8_t m_stay = 0;
    /// Entries in the order they came: the server names each slot once, and a key order would
    /// have to decide between equal slots anyway.
    std::vector<std::pair<SRoulletteSlotKey, CItemRecord>> m_prizes;
    CItemRecord m_resultItem;
    CItemRecord m_prizeItem;

  private:
    void Step();
    void ClearVertices();
};

extern CRoulletteMgr* g_roulletteMgr;
