#pragma once
// The smith's windows (crafting 79-81, repair 107, weapon refine 111, the equipment preview 294,
// the equipment window 10 with its swap panel) made for real by id over the item list windows'
// fixture, with their pictures and texts, and the map server's packets handed to the real pump's
// handlers.
#include "ItemListFixture.h"

#include "mkclient/CharWindowData.h"
#include "mkclient/SmithData.h"
#include "mkclient/SmithTexts.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateItems.h"

#include <set>

namespace itemwork {

using namespace itemwin;

constexpr int kEmberShard = 994, kFrostShard = 995, kStarGrit = 1000;

class ItemWorkTest : public ItemListWinTest {
  protected:
    void SetUp() override {
        ItemListWinTest::SetUp();
        for (const mkclient::UiFile& f : mkclient::SmithPictureFiles())
            folder.Write(mkclient::UiFolder() + f.path, f.content);
        for (const mkclient::UiFile& f : mkclient::CharWindowPictureFiles())
            folder.Write(mkclient::UiFolder() + f.path, f.content);
        folder.Write("data/MetalProcessItemList.txt", mkclient::MetalProcessItemList());
        std::map<int, std::string> texts;
        for (const auto& [id, text] : mkclient::ItemWinMessages())
            texts[id] = text;
        for (const auto& [id, text] : mkclient::ItemListMessages())
            texts[id] = text;
        for (const auto& [id, text] : mkclient::SmithMessages())
            texts[id] = text;
        ResetMsgStringTable();
        folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(3533, texts));
        LoadMsgStringTable();
        WriteSmithItems();
        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            static const std::set<int> mine = {8, 10, 12, 15, 79, 80, 81, 107, 111, 294};
            if (!mine.count(id))
                return nullptr;
            const SWindowIdRow* row = FindWindowIdRow(id);
            return std::unique_ptr<UIWindow>(FindWindowClass(row->className)(row->arg));
        };
    }
    void TearDown() override {
        g_replayPlaying = 0;
        ItemListWinTest::TearDown();
    }
    /// The additives and a headgear beside the item windows' own items.
    void WriteSmithItems() {
        const std::string res =
            "501#healing_draught#1201#knife#2301#plain_tunic#994#ember_shard#995#ember_shard#"
            "1000#star_grit#2201#plain_tunic#";
        folder.Write("data/EventIdNum2ItemResNameTable.txt", res);
        folder.Write("data/EventNum2ItemResNameTable.txt", res);
        const std::string names = "501#Healing Draught#1201#Knife#2301#Plain Tunic#994#Ember Shard#"
                                  "995#Frost Shard#1000#Star Grit#2201#Tova's Cap#";
        folder.Write("data/EventIdNum2ItemDisplayNameTable.txt", names);
        folder.Write("data/EventNum2ItemDisplayNameTable.txt", names);
        LoadItemTables();
    }
    /// The map server's packet through the real pump's handler.
    void Pump(const std::vector<uint8_t>& packet) {
        ASSERT_NE(mode, nullptr);
        const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
        ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(id);
        ASSERT_NE(handler, nullptr) << std::hex << id;
        std::vector<uint8_t> copy = packet;
        handler(*mode, copy.data(), static_cast<uint16_t>(copy.size()));
    }
    static CItemRecord Additive(int id, int index, int count) {
        CItemRecord r = Item(id, 3, true, index);
        r.m_count = count;
        return r;
    }
    static int CountAt(int index) {
        CItemRecord r;
        g_itemState.FindInventoryItemByIndex(r, index);
        return r.m_itemName.empty() ? 0 : r.m_count;
    }
    /// Starts an inventory drag of the item at `index` as the inventory window would.
    void DragFromInventory(int index) {
        CItemRecord r;
        g_itemState.FindInventoryItemByIndex(r, index);
        mode->BeginDragItem(1, r, r.m_count, -1);
    }
    static ::testing::AssertionResult MatchesItemWork(const std::string& name, UIWindow& w) {
        return vel::test::golden::MatchesGolden("ui/windows/smith/golden/" + name + ".png",
                                                vel::test::golden::ComposedPicture(w),
                                                vel::test::golden::UsedFontFiles());
    }
    /// Drops the mode's drag on a window at a point of its own, through the window manager.
    bool DropOn(UIWindow& w, int x, int y) {
        int sx = x, sy = y;
        w.LocalToScreen(&sx, &sy);
        return g_windowMgr.DropAt(sx, sy, &mode->m_dragInfo);
    }
};

} // namespace itemwork
