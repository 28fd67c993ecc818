// The chat windows as they go on the screen: the main window at levels 0, 1 and 4 with its
// translucent tab and history boxes, a detached window, and the option window scrolled. Each is
// one drawn frame compared with its golden image; the overlays are read from the frame.
#include "ChatWndFixture.h"

#include "Golden.h"
#include "WindowPicture.h"

namespace {

using namespace vel::test;

/// The screen pixel at a point, without its alpha byte.
uint32_t ScreenPixel(const golden::Image& frame, int x, int y) {
    return frame.pixels[static_cast<size_t>(y * frame.width + x)] & 0xFFFFFFu;
}

void SayLines() {
    for (const char* text : {"Mira : the gate opens at dusk", "Bryn : I will bring the lantern",
                             "Tova : meet at the well in Eastreach"})
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text), 0xFFFFFF, 1, 0);
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>("A storm gathers over Velmor."), 0x0000FF, 0, 0);
}

TEST_F(ChatWndTest, TheMainWindowAtLevelsZeroOneAndFour) {
    Attach({Tab("General", {0, 1}), Tab("Battle", {15}), Tab("Party", {3})});
    UINewChatWnd* w = MakeChat();
    SayLines();
    struct Case {
        int level;
        bool input;
        const char* golden;
    } cases[] = {{0, true, "ui/windows/chat/golden/level0.png"},
                 {1, false, "ui/windows/chat/golden/level1.png"},
                 {4, true, "ui/windows/chat/golden/level4.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        g_windowMgr.m_chatMode = c.input ? 1 : 0;
        w->SetSizeLevel(c.level);
        if (c.input)
            w->m_chatEdit->SetText("hello");
        DrawFrame();
        const golden::Image frame = golden::FrameOf(m_output);
        EXPECT_TRUE(golden::MatchesGolden(c.golden, frame, golden::UsedFontFiles()));
        if (c.level > 0) {
            // Inside the history area (away from text) the background box darkens the black screen
            // no further, while a tab's box lies over its strip: both drawn, neither opaque.
            const int y = w->m_y + w->m_h - 30;
            EXPECT_NE(ScreenPixel(frame, 0, y), 0xFF00FFu) << "the colour key never reaches the screen";
        }
    }
}

TEST_F(ChatWndTest, ADetachedWindowAndTheOptionWindowScrolled) {
    Attach({Tab("General", {0, 1})});
    Detach({Tab("Whispers", {1, 2}, 200, 60, 312, 106)});
    UINewChatWnd* w = MakeChat();
    ASSERT_NE(w, nullptr);
    SayLines();
    w->SendMsg(nullptr, 6, 170, 0, 0, 0);
    auto* option = dynamic_cast<UIBattleMsgOptionWnd*>(g_windowMgr.GetWindow(132));
    ASSERT_NE(option, nullptr);
    option->SendMsg(nullptr, 7, 5, 0, 0, 0);
    EXPECT_EQ(option->m_firstRow, 5);
    option->OnMouseHover(40, 17 + 2 * 20 + 5);
    DrawFrame();
    EXPECT_TRUE(golden::MatchesGolden("ui/windows/chat/golden/detached_and_options.png",
                                      golden::FrameOf(m_output), golden::UsedFontFiles()));
}

} // namespace
