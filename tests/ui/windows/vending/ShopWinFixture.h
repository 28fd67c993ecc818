#pragma once
// The shop windows made for real by id through the window manager, over the item windows'
// fixture: the shop pictures, a few texts with their arguments shown, and a game mode connected
// to a loopback map server that answers each modal box with the button a test chooses.
#include "CountPrompt.h"
#include "ItemListFixture.h"
#include "ModalAnswer.h"

#include "mkclient/ShopData.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateWallet.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/windows/frame/StateRecord.h"
#include "ui/windows/item/UIItemDropCntWnd.h"

#include <set>

namespace shopwin {

using namespace itemwin;

/// A game mode that keeps each modal box's summary and answers it with `m_answer`.
class ShopGameMode : public BoxAnsweringMode<CGameMode> {};

class ShopWinTest : public ItemListWinTest {
  protected:
    void SetUp() override {
        ItemListWinTest::SetUp();
        for (const mkclient::UiFile& f : mkclient::ShopPictureFiles())
            folder.Write(mkclient::UiFolder() + f.path, f.content);
        // Texts whose arguments a test reads; every other id reads "m<id>".
        const std::map<int, std::string> texts = {
            {588, "ea"},
            {1704, "m1704 %d"},
            {1705, "m1705 %d"},
            {1706, "m1706 %d"},
            {2473, "m2473 %s"},
            {2475, " %d x100M"},
            {2477, " %d x10M"},
            {2478, " right?"},
            {1732, "%s : %s => %s"},
            {2927, "%02d %02d:%02d:%02d"},
            {231, "m231 %s %d"},
            // The balloons' texts.
            {183, "%s : %d ea"},
            {1736, "%s %s Diru %d ea"},
            {2551, "%s [%d opt] : %d ea"},
            {2600, "%s [%d opt]"},
            {2757, "%s [%d opt] %s Diru"},
        };
        ResetMsgStringTable();
        folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(3533, texts));
        LoadMsgStringTable();
        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            static const std::set<int> mine = {15, 22, 23, 24, 41, 42, 45, 160, 161, 174, 175, 176, 257, 258};
            if (!mine.count(id))
                return nullptr;
            const SWindowIdRow* row = FindWindowIdRow(id);
            return std::unique_ptr<UIWindow>(FindWindowClass(row->className)(row->arg));
        };
        g_walletState.m_money = 0;
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        if (g_modeMgr.m_mode == shopMode.get())
            g_modeMgr.m_mode = nullptr;
        shopMode.reset();
        ItemListWinTest::TearDown();
    }
    /// The shop game mode as the current one, its connection to the loopback server.
    void ConnectShop() {
        shopMode = std::make_unique<ShopGameMode>();
        g_modeMgr.m_mode = shopMode.get();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        ASSERT_TRUE(nettest::ConnectClient(peer));
    }
    CDragInfo& Drag() { return shopMode->m_dragInfo; }
    /// A placed shop's goods (0x0A8D) or a placed buying store's wants (0x0A91), with no entries,
    /// through the game mode's handler: the owner's flag and the time left as given.
    void HandlePlacedShop(uint16_t id, uint8_t ownShop, uint32_t timeLeftMs) {
        nettest::Wire w;
        w.U16(id).U16(0).U32(2000002).U32(9).U8(ownShop).U32(timeLeftMs);
        if (id == 0x0a91)
            w.U32(50000).U32(0);
        const std::vector<uint8_t> packet = w.WithLength();
        ZonePacketTable::Get().HandlerOf(id)(*shopMode, packet.data(), static_cast<uint16_t>(packet.size()));
    }
    /// Drops the drag on a window at a point of its own.
    static bool DropOn(UIWindow& w, int x, int y, CDragInfo& drag) {
        return g_windowMgr.DropAt(w.m_x + x, w.m_y + y, &drag);
    }
    static void Answer(const char* typed) { vel::test::AnswerCountPrompt(typed); }
    /// Goods as an NPC shop lists them: no inventory index, a list price and a price.
    static CItemRecord Goods(int id, int type, int listPrice, int price) {
        CItemRecord r = Item(id, type, true, -1);
        r.m_price = listPrice;
        r.m_realPrice = price;
        return r;
    }
    static ::testing::AssertionResult MatchesShop(const std::string& name, UIWindow& w) {
        return vel::test::golden::MatchesGolden("ui/windows/vending/golden/" + name + ".png",
                                                vel::test::golden::ComposedPicture(w),
                                                vel::test::golden::UsedFontFiles());
    }
    /// The item description window as itself, so that a test reads the item it shows.
    void RealDescriptionWindow() {
        auto make = windows.m_makeWindow;
        windows.m_makeWindow = [make](int id) -> std::unique_ptr<UIWindow> {
            if (id == 12)
                return std::unique_ptr<UIWindow>(FindWindowClass(FindWindowIdRow(12)->className)(0));
            return make(id);
        };
    }
    /// A state record as the snapshot keeps it: type, payload length, payload.
    static Bytes Record(uint16_t type, const Bytes& payload = {}) {
        return Wire().U16(type).U32(static_cast<uint32_t>(payload.size())).Raw(payload).bytes;
    }
    /// Chat lines since the last call.
    std::vector<std::string> NewLines() {
        std::vector<std::string> out(windows.m_chatLines.begin() + static_cast<std::ptrdiff_t>(m_linesSeen),
                                     windows.m_chatLines.end());
        m_linesSeen = windows.m_chatLines.size();
        return out;
    }

    std::unique_ptr<ShopGameMode> shopMode;
    size_t m_linesSeen = 0;
};

} // namespace shopwin
