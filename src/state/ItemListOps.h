#pragma once
/// The one merge, subtract and lookup routine behind every item list of the game state, keyed by
/// inventory index, item-id text or either, and the refresh each list sends to its window.
#include "state/GameStateTypes.h"

#include <cstdint>

namespace state {

/// What identifies an entry of a list.
enum class Key {
    Index,       ///< the inventory index
    IdText,      ///< the item id text, compared byte for byte
    IndexOrText, ///< the index when the record carries a real one, else the id text
};

/// Where a change is shown: nothing, the item windows, or message 23 to one window id.
struct Refresh {
    static constexpr int kNone = -1;
    static constexpr int kItemWindows = -2;
    int window = kNone;
};

/// Counts add without wrapping: a merged count stays at the limit.
int32_t AddCounts(int32_t a, int32_t b);

/// Fields of the item record the lists give a meaning to.
inline int32_t& MarkFlag(CItemRecord& r) { return r.m_listValues[0]; }
inline int16_t MarkerValue(const CItemRecord& r) { return r.m_valueA; }
inline int32_t& SecondUnitValue(CItemRecord& r) { return r.m_viewValue; }
inline int32_t SecondUnitValue(const CItemRecord& r) { return r.m_viewValue; }

bool Matches(const CItemRecord& entry, const CItemRecord& probe, Key key);
ItemList::iterator Find(ItemList& list, const CItemRecord& probe, Key key);
ItemList::const_iterator Find(const ItemList& list, const CItemRecord& probe, Key key);
ItemList::const_iterator FindIndex(const ItemList& list, int index);
ItemList::iterator FindIndex(ItemList& list, int index);

/// Adds the item's count to the matching entry (copying the merge flags when asked), or appends a copy.
/// True when it appended. Sends the refresh in both cases.
bool Merge(ItemList& list, const CItemRecord& item, Key key, Refresh refresh = {},
           bool copyMergeFlags = false);

/// The outcome of taking a count off a list.
struct Taken {
    bool found = false;
    bool removed = false;
    int position = 0; ///< of the entry, counted from 1
};
/// Subtracts the count from the first matching entry and removes it when the rest is below 1.
Taken Subtract(ItemList& list, const CItemRecord& probe, int count, Key key);

/// Message 23 (with the first argument) to the window, or the item windows' notice.
void Send(Refresh refresh, intptr_t argument = 0);
/// Message to one window when it is open.
void SendToWindow(int windowId, int message, intptr_t a = 0);

/// The n-th entry (from 0) or a cleared record.
void CopyAt(const ItemList& list, int n, CItemRecord& out);
/// The entry or a cleared record.
void CopyOf(ItemList::const_iterator it, const ItemList& list, CItemRecord& out);
/// A copy of slot n of an array, a cleared record out of range.
template <size_t N> void CopySlot(const std::array<CItemRecord, N>& slots, int n, CItemRecord& out) {
    if (n >= 0 && static_cast<size_t>(n) < N)
        out = slots[static_cast<size_t>(n)];
    else
        out.Clear();
}
int CountOf(ItemList::const_iterator it, const ItemList& list);
int Size(const ItemList& list);

} // namespace state
