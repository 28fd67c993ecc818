// The hot-key guide: the bindings it shows and the keys it lights while an action button is held.
#include "ShopFixture.h"

#include "ui/controls/UIButton.h"
#include "ui/windows/shop/UIHotkeyGuideWnd.h"

namespace {

class HotkeyGuideTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        m_classes[303] = [] { return std::make_unique<UIHotkeyGuideWnd>(); };
        // Status on Shift + A, equipment on Ctrl + Enter, skills unbound, the options on F1 (the
        // guide shows Esc), inventory on a key the picture does not have, guild on plain Q.
        Script("Keys = { [47] = { 65, 16 }, [1] = { 13, 17 }, [9] = { 255, 0 }, [46] = { 112, 0 },\n"
               "         [10] = { 81, 0 } }\n"
               "function GetHotKey(list, i)\n"
               "  if list ~= 2 or Keys[i] == nil then return 0, 0, '', '' end\n"
               "  return Keys[i][1], Keys[i][2], '', ''\n"
               "end\n"
               "function GetWindowInfo(id) return 300, 200, 0, 0 end\n");
    }
    UIHotkeyGuideWnd* Guide() {
        auto* w = dynamic_cast<UIHotkeyGuideWnd*>(g_windowMgr.MakeWindow(303));
        EXPECT_NE(w, nullptr);
        return w;
    }
    static UIBasicButton* Button(UIHotkeyGuideWnd* w, int msgId) {
        for (UIBasicButton* b : w->m_actionButtons)
            if (b->m_id == msgId)
                return b;
        return nullptr;
    }
    /// Holds an action button down for one frame, as the mouse does.
    static std::vector<int> Hold(UIHotkeyGuideWnd* w, int msgId) {
        Button(w, msgId)->m_state = 2;
        w->OnProcess();
        std::vector<int> lit = w->m_litKeys;
        Button(w, msgId)->m_state = 0;
        return lit;
    }
};

TEST_F(HotkeyGuideTest, ActionsShowTheirBindings) {
    UIHotkeyGuideWnd* w = Guide();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_keys.size(), 99u);
    ASSERT_EQ(w->m_actions.size(), 18u);
    EXPECT_EQ(w->m_actionButtons[6]->m_x, 26 + 246);
    EXPECT_EQ(w->m_actionButtons[6]->m_y, 310);
    struct Case {
        size_t index;
        const char* text;
    } cases[] = {
        {0, "Shift + A"}, // status
        {1, "Ctrl + Enter"},
        {2, "Non"}, // skills: no key
        {3, ""},    // inventory: a key not on the picture has no caption
        {5, "Q"},   // guild
        {9, "Esc"}, // the options always say Esc
    };
    for (const Case& c : cases)
        EXPECT_EQ(w->ActionText(w->m_actions[c.index]), c.text) << c.index;
    EXPECT_EQ(w->Find(25).caption, "Fn") << "message 3147";
    EXPECT_EQ(w->Find(38).caption, "\xA1\xE8");
}

TEST_F(HotkeyGuideTest, HeldButtonsLightBothRectanglesOfTheirKeys) {
    UIHotkeyGuideWnd* w = Guide();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Hold(w, 105), (std::vector<int>{65, 16})) << "status: A and Shift";
    EXPECT_EQ(w->m_shownAction, 105);
    w->OnProcess();
    EXPECT_TRUE(w->m_litKeys.empty()) << "released: nothing lit";
    EXPECT_EQ(w->m_shownAction, UIHotkeyGuideWnd::kNoAction);
    EXPECT_EQ(Hold(w, 104), (std::vector<int>{13, 17}));
    EXPECT_EQ(Hold(w, 283), std::vector<int>{}) << "no key, nothing lit";
    EXPECT_EQ(Hold(w, 265), std::vector<int>{27});

    // Drawn: Shift lights both its rectangles, Enter its wide one and the tall keypad one.
    auto lit = [&](int x, int y) { return (w->m_dc->GetPixels()[y * w->m_w + x] & 0xFFFFFF) == 0xF0C040; };
    auto litEdge = [&](int x, int y) {
        return (w->m_dc->GetPixels()[y * w->m_w + x] & 0xFFFFFF) == 0xE0B030;
    };
    Button(w, 105)->m_state = 2;
    w->OnProcess();
    w->OnDraw();
    EXPECT_TRUE(litEdge(21 + 2, 210 + 5)) << "left Shift";
    EXPECT_TRUE(lit(21 + 50, 210 + 5));
    EXPECT_TRUE(lit(508 + 50, 210 + 5)) << "right Shift";
    EXPECT_TRUE(lit(65 + 34 + 2, 171 + 3)) << "A";
    EXPECT_FALSE(lit(138 + 5, 171 + 3)) << "S stays dark";
    Button(w, 105)->m_state = 0;
    Button(w, 104)->m_state = 2;
    w->OnProcess();
    w->OnDraw();
    EXPECT_TRUE(lit(528 + 40, 171 + 5)) << "Enter";
    EXPECT_TRUE(lit(876 + 5, 210 + 70)) << "keypad Enter, 75 high";
    EXPECT_TRUE(lit(21 + 30, 249 + 5)) << "Ctrl";
    EXPECT_FALSE(lit(21 + 30, 210 + 5)) << "Shift is not held";
}

TEST_F(HotkeyGuideTest, KeySettingsOpensTheBindingsOnPageOneAndCloses) {
    UIHotkeyGuideWnd* w = Guide();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, UIHotkeyGuideWnd::kKeySettings, 0, 0, 0);
    SpyWindow* keys = WindowMgrSpy::Window(156);
    ASSERT_NE(keys, nullptr);
    ASSERT_FALSE(keys->m_msgs.empty());
    EXPECT_EQ(keys->m_msgs.back().msg, 22);
    EXPECT_EQ(keys->m_msgs.back().a, 1);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(303), nullptr);
}

} // namespace
