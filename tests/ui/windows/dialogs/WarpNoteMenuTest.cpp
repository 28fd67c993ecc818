// The warp destination list, the note and the text menu: what they show, how they scroll and
// which entry the mouse is on.
#include "TalkFixture.h"

#include "ui/controls/UIListBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/windows/dialogs/UINoteWnd.h"
#include "ui/windows/dialogs/UIShowWarpWnd.h"
#include "ui/windows/dialogs/UITransMenuWnd.h"

#include <algorithm>
#include <string>

namespace talktest {
namespace {

// Puts the text menu, 291, and the warp list, 308, into the fixture's real set. The note test
// builds its window by hand and needs no id.
class WarpNoteMenu : public TalkWndTest {
  protected:
    void SetUp() override {
        TalkWndTest::SetUp();
        real.insert({291, 308});
    }
};

TEST_F(WarpNoteMenu, TheWarpListShowsNamesForReadingAndCloses) {
    auto* w = Make<UIShowWarpWnd>(308);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->m_list, nullptr);
    EXPECT_EQ((std::vector<int>{w->m_list->m_x, w->m_list->m_y, w->m_list->m_w, w->m_list->m_h}),
              (std::vector<int>{12, 20, 256, 70}));
    // Message 34 adds one line per call and keeps the order: "Random" becomes text 212 and
    // "cancel" text 218. The last two both end as text 187, so equal lines are not merged.
    for (const char* entry : {"Random", "cancel", "nowhere_map", "random"})
        w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(entry), 0, 0, 0);
    // Only the exact words are special; a map without a display name shows the table's fallback.
    const std::string unnamed = GetMsgString(187);
    EXPECT_EQ(w->m_list->m_items, (std::vector<std::string>{K(212), K(218), unnamed, unnamed}));
    // A click picks no line.
    EXPECT_EQ(w->m_list->LineAt(10, 5), -1);
    w->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_FALSE(IsOpen(308));
}

TEST_F(WarpNoteMenu, TheTextMenuFitsItsEntriesAndFindsTheRowUnderTheMouse) {
    auto* menu = Make<UITransMenuWnd>(291);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->ItemAt(10), -1) << "an empty menu hovers nothing";
    // A refused text must leave the menu as it was, hence the height still 40. The longest text
    // accepted has 23 bytes.
    menu->AddItem(std::string(24, 'x').c_str(), 1, true);
    EXPECT_TRUE(menu->m_items.empty()) << "24 bytes do not fit the entry";
    EXPECT_EQ(menu->m_h, 40);
    menu->AddItem(std::string(23, 'x').c_str(), 1, true);
    menu->AddItem("Velmor", 2, false);
    menu->AddItem("Eastreach", 3, true);
    ASSERT_EQ(menu->m_items.size(), 3u);
    // Rows of margin / 2 + font height, a margin above and below.
    EXPECT_EQ(menu->m_h, 14 * 3 + 10);
    // The widest entry sets the width, here the 23 letters, plus a margin of 5.
    EXPECT_EQ(menu->m_w, 5 + menu->GetTextWidth(std::string(23, 'x').c_str(), 23, 0, 12, 0));
    UIBackgroundBox box;
    ASSERT_TRUE(menu->GetBackgroundBox(&box));
    EXPECT_EQ((std::vector<int>{box.w, box.h}), (std::vector<int>{menu->m_w, menu->m_h}));
    EXPECT_EQ(box.colour, 0x66000000u);
    // Rows are 14 high (5 / 2 + 12) and start at y = 5: 18 gives (18 - 5) / 14 = 0 and 19 gives 1.
    // The bottom edge, 5 + 3 * 14 = 47, still counts as the last row; 48 hits none.
    struct Hit {
        int y, item;
    } hits[] = {{4, -1}, {5, 0}, {18, 0}, {19, 1}, {33, 2}, {47, 2}, {48, -1}};
    for (const Hit& h : hits)
        EXPECT_EQ(menu->ItemAt(h.y), h.item) << h.y;
    // (20 - 5) / 14 = 1 is "Velmor", the disabled entry: it can be hovered although a press on it
    // does nothing.
    menu->OnMouseMove(3, 20);
    EXPECT_EQ(menu->m_hovered, 1);
    menu->OnLBtnDown(3, 20); // a disabled entry: nothing to report
    // The box is filled in at the time of the call, so it has to be asked for again after the
    // move.
    menu->Move(100, 60);
    ASSERT_TRUE(menu->GetBackgroundBox(&box));
    EXPECT_EQ((std::vector<int>{box.x, box.y}), (std::vector<int>{100, 60}));
}

TEST_F(WarpNoteMenu, ANoteScrollsItsTextOnlyWhenTheTextIsTallerThanItsView) {
    struct Case {
        std::string text;
        bool scrolls;
    } cases[] = {
        {"A short note.", false},
        {[] {
             // 150 times 22 characters, 3300 in all, overflow the view of 216 pixels.
             std::string long_;
             for (int i = 0; i < 150; ++i)
                 long_ += "Along the Velmor road ";
             return long_;
         }(),
         true},
    };
    for (const Case& c : cases) {
        // The note is made without an id and handed to the window manager, which also disposes of
        // it; the test never deletes it.
        auto* note = new UINoteWnd();
        note->Create(358, 275);
        g_windowMgr.AddWindow(note);
        note->SetText(c.text);
        ASSERT_NE(note->m_scroll, nullptr);
        UINoteWnd_Scroll* scroll = note->m_scroll;
        EXPECT_EQ((std::vector<int>{scroll->m_x, scroll->m_y, scroll->m_w, scroll->m_h}),
                  (std::vector<int>{16, 16, 323, 216}));
        ASSERT_NE(scroll->m_content, nullptr);
        EXPECT_EQ(scroll->m_content->m_w, 323 - 13);
        EXPECT_EQ(scroll->m_vScrollBar->m_show, 0) << "the bars stay hidden";
        EXPECT_EQ(scroll->m_hScrollBar->m_show, 0);
        // One notch down moves the text 12 pixels when there is more of it than the view holds.
        // One notch up comes back to 0 and never goes above it.
        scroll->m_content->OnWheel(-1);
        EXPECT_EQ(scroll->m_scrollY, c.scrolls ? 12 : 0) << c.text.size();
        scroll->m_content->OnWheel(1);
        EXPECT_EQ(scroll->m_scrollY, 0);
        note->SendMsg(nullptr, 6, 178, 0, 0, 0);
        g_windowMgr.ProcessDeadWindows();
        // Only the address is compared: after ProcessDeadWindows the note may be gone and must not
        // be read.
        EXPECT_EQ(std::find(g_windowMgr.m_topLevel.begin(), g_windowMgr.m_topLevel.end(), note),
                  g_windowMgr.m_topLevel.end());
    }
}

} // namespace
} // namespace talktest
