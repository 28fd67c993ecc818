#pragma once
// The item handlers' tests: the zone packet fixture with readers of what they change (the
// inventory entry of an index, the chat lines' texts, the messages a spy window got).
#include "ZonePacketFixture.h"
#include "state/GameStateItems.h"

#include <string>
#include <vector>

class ItemPacketTest : public ZonePacketTest {
  protected:
    static CItemRecord Inv(int index) {
        CItemRecord r;
        g_itemState.FindInventoryItemByIndex(r, index);
        return r;
    }
    /// An identified item in the inventory.
    static void Own(int index, int itemId, int type, int count, int location) {
        CItemRecord r;
        r.m_index = index;
        r.SetItemId(itemId);
        r.m_type = type;
        r.m_count = count;
        r.m_location = location;
        r.m_isIdentified = 1;
        g_itemState.m_inventoryList.push_back(r);
    }
    /// The texts of the chat lines since the last call.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& [text, colour] : TakeChat())
            out.push_back(text);
        return out;
    }
    /// The message numbers a window got (none when it is not open).
    static std::vector<int> Msgs(int window) {
        std::vector<int> out;
        if (SpyWindow* w = WindowMgrSpy::Window(window))
            for (const SpyWindow::Msg& m : w->m_msgs)
                out.push_back(m.msg);
        return out;
    }
};
