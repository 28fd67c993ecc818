// The illustration window as the game mode drives it, over pictures in the two folders.
#include "QuestWndFixture.h"

#include "ui/windows/quest/UIIllustWnds.h"

namespace {

// Checks which picture file the illustration window loads, how large it becomes, and which
// placement types give it a frame. SetUp writes small bitmaps of different sizes, so a window's
// width and height tell which folder its picture came from. Show() then replays the message
// sequence for a type, and the tests read the size, the children and the hit-testing. The close
// button is followed through to the message that reaches the mode.
class IllustWnd : public QuestWndFixture {
  protected:
    void SetUp() override {
        QuestWndFixture::SetUp();
        const std::string ui = mkclient::UiFolder();
        // The same name exists in both folders, 60x80 here and 30x30 in cardbmp, so a size of
        // 60x80 proves this folder is looked in first.
        folder.Write(ui + "Illust/aldric.bmp",
                     mkclient::Bmp24(60, 80, std::vector<uint32_t>(60 * 80, 0x3050A0)));
        folder.Write(ui + "cardbmp/aldric.bmp",
                     mkclient::Bmp24(30, 30, std::vector<uint32_t>(30 * 30, 0xA05030)));
        folder.Write(ui + "cardbmp/mossling.bmp",
                     mkclient::Bmp24(40, 50, std::vector<uint32_t>(40 * 50, 0x30A050)));
    }
    /// The messages the game mode sends for a placement type.
    static UIIllustWnd* Show(const char* name, int type) {
        // A later Show() reuses the window already open: the tests go on reading the pointer from
        // the first call and expect it to show the new picture.
        auto* w = dynamic_cast<UIIllustWnd*>(g_windowMgr.MakeWindow(UIIllustWnd::kWindowId));
        if (!w)
            return nullptr;
        w->SendMsg(nullptr, 34, -1, 0, 0, 0);
        if (type == 3)
            w->SendMsg(nullptr, 34, -2, 0, 0, 0);
        // The name travels as a pointer inside an integer, so the string must stay alive for the
        // whole call; the tests pass literals.
        w->SendMsg(nullptr, 78, reinterpret_cast<intptr_t>(name), 0, 0, 0);
        if (type == 3 || type == 4)
            w->SendMsg(nullptr, 34, type, 0, 0, 0);
        return w;
    }
};

TEST_F(IllustWnd, TheIllustrationFolderComesBeforeTheCards) {
    UIIllustWnd* w = Show("aldric.bmp", 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(60, 80));
    Show("mossling.bmp", 0);
    EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(40, 50)) << "a card when no illustration";
    Show("nobody.bmp", 0);
    EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(40, 50)) << "nothing found: the size stays";
}

// The illustration comes on top of the windows already open, so a framed one can be clicked.
TEST_F(IllustWnd, TheIllustrationIsAddedOnTopOfTheOpenWindows) {
    auto* other = new UIWindow;
    other->Create(100, 100);
    g_windowMgr.AddWindow(other);
    UIIllustWnd* w = Show("aldric.bmp", 3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g_windowMgr.m_topLevel.back(), w);
}

TEST_F(IllustWnd, FramedTypesGetATitleBarACloseButtonAndTheMouse) {
    UIIllustWnd* w = Show("aldric.bmp", 0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsHitTestable()) << "a bare picture lets the mouse through";
    EXPECT_TRUE(w->Children().empty());
    Show("aldric.bmp", 3);
    EXPECT_TRUE(w->IsHitTestable());
    EXPECT_GT(w->m_h, 80) << "the title bar above the picture";
    ASSERT_EQ(w->Children().size(), 1u);
    // Positions are relative to the window, so the button follows the right edge, 16 pixels in,
    // whatever the picture's width.
    EXPECT_EQ(w->Children().front()->m_x, w->m_w - 16);
    EXPECT_EQ(w->Children().front()->m_y, 3);
    Show("aldric.bmp", 4);
    EXPECT_EQ(w->m_h, 80) << "no title bar for type 4";
    EXPECT_TRUE(w->IsHitTestable());
    // Type 1 sends just -1 and the name, so those two messages must be enough to undo the frame
    // left by type 4.
    Show("aldric.bmp", 1);
    EXPECT_FALSE(w->IsHitTestable());
    EXPECT_TRUE(w->Children().empty()) << "the close button goes with the frame";
}

TEST_F(IllustWnd, TheCloseButtonClearsTheIllustrationThroughTheMode) {
    UIIllustWnd* w = Show("aldric.bmp", 4);
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, UIIllustWnd::kClose, 0, 0, 0);
    ASSERT_FALSE(mode.m_messages.empty());
    EXPECT_EQ(mode.m_messages.back().first, 100);
    // The string is read after SendMsg has returned, so the pointer handed to the mode must
    // outlive the click.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mode.m_messages.back().second)), "");
}

} // namespace
