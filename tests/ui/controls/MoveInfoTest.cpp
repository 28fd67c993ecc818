// The move-information link and the rounded tooltip: hovering the link shows window 276 beside
// the pointer with one line per restriction of the item, sized from the text; leaving hides it,
// and an item without restrictions shows nothing.
#include "LinksFixture.h"

#include "data/tables/MsgString.h"
#include "ui/controls/UIColoringTextViewer.h"
#include "ui/controls/UIItemMoveInfo.h"

#include <map>
#include <set>

namespace {

class MoveInfo : public LinksTest {
  protected:
    void SetUp() override {
        LinksTest::SetUp();
        const std::map<int, std::string> texts = {
            {2788, "No drop"},        {2789, "No storage"}, {2790, "No cart"},
            {2791, "No mail"},        {2792, "No trade"},   {2793, "No auction"},
            {2794, "No guild store"}, {2795, "No sale"},    {2796, "Move info"},
        };
        std::string table;
        for (int id = 0; id <= 2796; ++id) {
            auto it = texts.find(id);
            table += (it == texts.end() ? std::string() : it->second) + "#";
        }
        m_folder.Write("data/msgStringTable.txt", table);
        LoadMsgStringTable();
        // Item id, then the flag columns 1 (drop) 2 (trade) 3 (storage) 4 (cart) 5 (NPC sale)
        // 6 (mail) 7 (auction) 8 (guild storage).
        m_folder.Write("data/ItemMoveInfoV5.txt", "501 0 0 0 0 1 0 0 0 \r\n"
                                                  "502 1 0 1 1 0 0 0 0 \r\n"
                                                  "503 0 0 0 0 0 0 1 0 \r\n"
                                                  "504 1 1 1 1 1 1 1 1 \r\n");
        LoadItemTables();
    }
    void TearDown() override {
        ResetMsgStringTable();
        LinksTest::TearDown();
    }
    static UIRoundBoxTooltipWnd* Tooltip() {
        return dynamic_cast<UIRoundBoxTooltipWnd*>(g_windowMgr.GetWindow(276));
    }
};

TEST_F(MoveInfo, TheTooltipListsTheRestrictionsInItsOrderAndSizesItself) {
    g_mouse.m_x = 300;
    g_mouse.m_y = 200;
    const struct {
        int item;
        std::vector<std::string> lines;
        const char* longest;
    } cases[] = {
        {501, {"No sale"}, "No sale"},
        {502, {"No drop", "No storage", "No cart"}, "No storage"},
        {504,
         {"No drop", "No storage", "No cart", "No mail", "No trade", "No guild store", "No sale"},
         "No guild store"},
    };
    for (const auto& c : cases) {
        UIWindow* w = g_windowMgr.MakeWindow(276);
        ASSERT_NE(Tooltip(), nullptr);
        w->SendMsg(nullptr, 147, c.item, 0, 0, 0);
        UIColoringTextViewer* viewer = Tooltip()->m_viewer;
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->m_items, c.lines) << c.item;
        const int n = static_cast<int>(c.lines.size());
        EXPECT_EQ(viewer->m_lineLimit, n);
        EXPECT_EQ(viewer->m_w, kCharWidth * static_cast<int>(std::strlen(c.longest)) + 15) << c.item;
        EXPECT_EQ(w->m_w, viewer->m_w + 2);
        EXPECT_EQ(w->m_h, viewer->m_h + 2);
        EXPECT_EQ(w->m_x, 300 + 26);
        EXPECT_EQ(w->m_y, 200);
        EXPECT_EQ(viewer->m_x, 4);
        EXPECT_EQ(viewer->m_y, 4);
        EXPECT_EQ(viewer->m_textColor, 0x803B1Au);
    }
    // Lines of 12 pixels: one line h + 11, three lines 3h + 10 + 9.6 + 1 truncated, seven lines
    // 7h + 10 + 28.8 + 1 truncated.
    const struct { int item, height; } heights[] = {{501, 12 + 11}, {502, 36 + 20}, {504, 84 + 39}};
    for (const auto& h : heights) {
        g_windowMgr.MakeWindow(276)->SendMsg(nullptr, 147, h.item, 0, 0, 0);
        EXPECT_EQ(Tooltip()->m_viewer->m_h, h.height) << h.item;
    }

    // The auction flag alone, and an item without an entry, show nothing: the window hides.
    for (int item : {503, 999}) {
        UIWindow* w = g_windowMgr.MakeWindow(276);
        w->SendMsg(nullptr, 147, 501, 0, 0, 0);
        ASSERT_TRUE(w->m_show);
        w->SendMsg(nullptr, 147, item, 0, 0, 0);
        EXPECT_FALSE(w->m_show) << item;
    }
    // 0 changes nothing.
    UIWindow* w = g_windowMgr.MakeWindow(276);
    w->SendMsg(nullptr, 147, 502, 0, 0, 0);
    // Drawn: a pink rim around a pale body, the lines in their brown on it.
    w->OnDraw();
    UIColoringTextViewer* viewer = Tooltip()->m_viewer;
    viewer->OnDraw();
    EXPECT_EQ(w->m_dc->GetPixel(w->m_w / 2, 0) & 0xFFFFFF, 0xB8B8EFu) << "the rim";
    EXPECT_EQ(w->m_dc->GetPixel(w->m_w / 2, w->m_h / 2) & 0xFFFFFF, 0xE7E7EFu) << "the body";
    std::set<uint32_t> ink;
    for (int y = 0; y < viewer->m_h; ++y)
        for (int x = 0; x < viewer->m_w; ++x)
            if (viewer->m_dc->GetPixel(x, y) != kDCColorKey)
                ink.insert(viewer->m_dc->GetPixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(ink, (std::set<uint32_t>{0x1A3B80})) << "only the text, on a see-through ground";
    const std::vector<std::string> before = Tooltip()->m_viewer->m_items;
    const int height = w->m_h;
    w->SendMsg(nullptr, 147, 0, 0, 0, 0);
    EXPECT_EQ(Tooltip()->m_viewer->m_items, before);
    EXPECT_EQ(w->m_h, height);
    // Its close control deletes it.
    w->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_TRUE(Posted(w));
}

TEST_F(MoveInfo, HoveringTheLinkShowsTheTooltipAndLeavingHidesIt) {
    auto* link = new UIItemMoveInfo();
    link->SetupCaption();
    link->m_infoValue = 502;
    link->Move(20, 30);
    m_parent->AddChild(link);
    EXPECT_EQ(link->m_id, 464);
    EXPECT_EQ(link->m_caption, "Move info");
    EXPECT_EQ(link->m_w, 9 * kCharWidth + 1);
    EXPECT_EQ(link->m_underlined, 1);

    Mouse(22, 33); // onto the link, then resting on it
    Mouse(22, 33);
    UIRoundBoxTooltipWnd* tip = Tooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->m_show);
    EXPECT_EQ(tip->m_viewer->Count(), 3);
    EXPECT_EQ(tip->m_x, 100 + 22 + 26);
    EXPECT_EQ(tip->m_y, 100 + 33);
    EXPECT_TRUE(Balloon().empty());

    Mouse(150, 150); // onto the parent
    EXPECT_FALSE(tip->m_show);

    link->m_infoValue = 501;
    Mouse(23, 34);
    Mouse(23, 34);
    EXPECT_EQ(Tooltip(), tip) << "the window is made once and reused";
    EXPECT_TRUE(tip->m_show);
    EXPECT_EQ(tip->m_viewer->m_items, std::vector<std::string>{"No sale"});
    // A click is the text button's: message 98 with the link's id.
    Click(link);
    ASSERT_FALSE(Received(98).empty());
    EXPECT_EQ(Received(98).back().a, 464);
}

} // namespace
