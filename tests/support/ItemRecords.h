#pragma once
// Item records for tests, made from the values a test names.
#include "data/tables/ItemRecord.h"

#include <initializer_list>

namespace vel::test {

/// An item record of the id and type at a refine level, with cards in slots 0, 1, ... and
/// identified unless told otherwise.
inline CItemRecord MakeItem(int id, int type, int refine, std::initializer_list<int> cards,
                            bool identified = true) {
    CItemRecord r;
    r.SetItemId(id);
    r.m_type = type;
    r.m_refiningLevel = refine;
    int slot = 0;
    for (int c : cards)
        r.SetCard(c, slot++);
    r.m_isIdentified = identified ? 1 : 0;
    return r;
}

} // namespace vel::test
