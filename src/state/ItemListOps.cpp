/*
 * Gives the item lists one shared way to find, merge, subtract and copy entries. A caller passes a
 * probe record and a Key; Matches compares only the fields that key names, and Find, Merge and
 * Subtract build on it, each acting on the first match. Merge sends its refresh itself, while
 * Subtract sends none and leaves that to the caller. Lookups that miss are turned into a cleared
 * record or a count of 0.
 */
#include "state/ItemListOps.h"

#include "base/Numbers.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace state {

int32_t AddCounts(int32_t a, int32_t b) {
    return SaturateInt(int64_t(a) + b);
}

bool Matches(const CItemRecord& entry, const CItemRecord& probe, Key key) {
    switch (key) {
    case Key::Index:
        return entry.m_index == probe.m_index;
    case Key::IdText:
        return entry.m_itemName == probe.m_itemName;
    case Key::IndexOrText:
        // The probe alone chooses the comparison; the entry's own m_listed is not looked at.
        return probe.m_listed ? entry.m_index == probe.m_index : entry.m_itemName == probe.m_itemName;
    }
    return false;
}

ItemList::iterator Find(ItemList& list, const CItemRecord& probe, Key key) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (Matches(*it, probe, key))
            return it;
    return list.end();
}

ItemList::const_iterator Find(const ItemList& list, const CItemRecord& probe, Key key) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (Matches(*it, probe, key))
            return it;
    return list.end();
}

ItemList::const_iterator FindIndex(const ItemList& list, int index) {
    // Key::Index reads only m_index, so the rest of the probe can stay at its defaults.
    CItemRecord probe;
    probe.m_index = index;
    return Find(list, probe, Key::Index);
}

ItemList::iterator FindIndex(ItemList& list, int index) {
    CItemRecord probe;
    probe.m_index = index;
    return Find(list, probe, Key::Index);
}

// On a match only the count, and on request the merge flags, are taken from the item; the stored
// entry's other fields stay as they were.
bool Merge(ItemList& list, const CItemRecord& item, Key key, Refresh refresh, bool copyMergeFlags) {
    bool appended = false;
    if (auto it = Find(list, item, key); it != list.end()) {
        it->m_count = AddCounts(it->m_count, item.m_count);
        if (copyMergeFlags) {
            it->m_mergeFlags[0] = item.m_mergeFlags[0];
            it->m_mergeFlags[1] = item.m_mergeFlags[1];
        }
    } else {
        list.push_back(item);
        appended = true;
    }
    Send(refresh);
    return appended;
}

Taken Subtract(ItemList& list, const CItemRecord& probe, int count, Key key) {
    Taken t;
    int position = 1;
    for (auto it = list.begin(); it != list.end(); ++it, ++position) {
        if (!Matches(*it, probe, key))
            continue;
        t.found = true;
        t.position = position;
        // Wider arithmetic: a count near the limits must not wrap into a large positive rest.
        const int64_t rest = int64_t(it->m_count) - count;
        // Taking 3 from 5 leaves 2 in place; taking 5 or more removes the entry.
        if (rest < 1) {
            list.erase(it);
            t.removed = true;
        } else {
            it->m_count = static_cast<int32_t>(rest);
        }
        // The loop must end here, because erase has made the iterator invalid.
        break;
    }
    return t;
}

// The two negative constants of Refresh are markers, not window ids, so they are sorted out before
// the window lookup. The argument is not passed on to the item windows' notice.
void Send(Refresh refresh, intptr_t argument) {
    if (refresh.window == Refresh::kItemWindows)
        g_windowMgr.NotifyItemListChanged();
    else if (refresh.window != Refresh::kNone)
        SendToWindow(refresh.window, 23, argument);
}

void SendToWindow(int windowId, int message, intptr_t a) {
    if (UIWindow* w = g_windowMgr.GetWindow(windowId))
        w->SendMsg(nullptr, message, a, 0, 0, 0);
}

void CopyAt(const ItemList& list, int n, CItemRecord& out) {
    // The range is checked first, since advancing past the end is undefined.
    if (n < 0 || n >= Size(list)) {
        out.Clear();
        return;
    }
    auto it = list.begin();
    std::advance(it, n);
    out = *it;
}

// The iterator must come from this same list, otherwise the comparison with end() has no meaning.
void CopyOf(ItemList::const_iterator it, const ItemList& list, CItemRecord& out) {
    if (it == list.end())
        out.Clear();
    else
        out = *it;
}

int CountOf(ItemList::const_iterator it, const ItemList& list) { return it == list.end() ? 0 : it->m_count; }

int Size(const ItemList& list) { return static_cast<int>(list.size()); }

} // namespace state
