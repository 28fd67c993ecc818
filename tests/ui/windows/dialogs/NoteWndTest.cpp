// The note the vending set-up's information button opens: where it appears, what it draws, the
// text that drags the note and scrolls under the wheel, and its close button, all through the
// window manager's input passes.
#include "Golden.h"
#include "TalkFixture.h"
#include "WindowPicture.h"

#include "mkclient/ShopData.h"
#include "ui/windows/dialogs/UINoteWnd.h"

#include <algorithm>
#include <string>

namespace talktest {
namespace {

class NoteWnd : public TalkWndTest {
  protected:
    void SetUp() override {
        TalkWndTest::SetUp();
        real.insert({41, 42});
        // The vending set-up's information button is one of the shop pictures.
        std::vector<mkclient::UiFile> files = vel::test::BaseUiPictures();
        vel::test::AddUnderUiFolder(files, mkclient::TalkPictureFiles());
        vel::test::AddUnderUiFolder(files, mkclient::ShopPictureFiles());
        WriteUiFolder(files, 3600, Texts());
    }
    /// The vending set-up window (with the list it opens beside it) and its information button
    /// pressed: the note it opened.
    UINoteWnd* OpenFromVendingSetUp(UIWindow** setUp) {
        *setUp = g_windowMgr.MakeWindow(41);
        if (!*setUp)
            return nullptr;
        for (UIWindow* child : (*setUp)->m_children)
            if (child->m_id == 320)
                Click(child);
        return Note();
    }
    static UINoteWnd* Note() {
        for (UIWindow* w : g_windowMgr.m_topLevel)
            if (auto* note = dynamic_cast<UINoteWnd*>(w))
                return note;
        return nullptr;
    }
    static void Pass(int x, int y, int left) {
        g_mouse.m_x = x;
        g_mouse.m_y = y;
        g_mouse.m_button[0] = left;
        g_windowMgr.ProcessInput();
    }
};

TEST_F(NoteWnd, TheInformationButtonOpensTheCommissionNoteBesideTheSetUp) {
    UIWindow* setUp = nullptr;
    UINoteWnd* note = OpenFromVendingSetUp(&setUp);
    ASSERT_NE(setUp, nullptr);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ((std::vector<int>{note->m_x, note->m_y, note->m_w, note->m_h}),
              (std::vector<int>{setUp->m_x + setUp->m_w + 5, setUp->m_y, 358, 275}));
    ASSERT_NE(note->m_scroll, nullptr);
    ASSERT_NE(note->m_scroll->m_content, nullptr);
    EXPECT_EQ(note->m_scroll->m_content->m_text, GetMsgString(3221));

    // A white round box with a grey line two pixels in, a light page from (8, 8) to 30 pixels above
    // the bottom, and the text in black on the scrolled page.
    const vel::test::golden::Image picture = vel::test::golden::ComposedPicture(*note);
    auto at = [&picture](int x, int y) {
        return picture.pixels[static_cast<size_t>(y * picture.width + x)] & 0xFFFFFF;
    };
    const struct {
        int x, y;
        uint32_t colour;
    } points[] = {{5, 137, 0xFFFFFF},  {2, 137, 0xC8C8C8},   {355, 137, 0xC8C8C8}, {10, 137, 0xF7F7F7},
                  {200, 10, 0xF7F7F7}, {200, 244, 0xF7F7F7}, {100, 250, 0xFFFFFF}, {100, 272, 0xC8C8C8}};
    for (const auto& p : points)
        EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << "," << p.y;
    int dark = 0;
    for (int y = 16; y < 16 + note->m_scroll->m_h; ++y)
        for (int x = 16; x < 16 + note->m_scroll->m_w; ++x)
            dark += at(x, y) < 0x404040 ? 1 : 0;
    EXPECT_GT(dark, 50) << "the note's text";

    Click(note->m_children.front());
    EXPECT_EQ(Note(), nullptr) << "the close button";
}

TEST_F(NoteWnd, TheTextDragsTheNoteAndTheWheelScrollsIt) {
    UIWindow* setUp = nullptr;
    UINoteWnd* note = OpenFromVendingSetUp(&setUp);
    ASSERT_NE(note, nullptr);
    // Too long for the page: the wheel has somewhere to go.
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "Along the Velmor road ";
    note->SetText(text);
    UIWindow* content = note->m_scroll->m_content;
    ASSERT_NE(content, nullptr);

    int x = 40, y = 20;
    content->LocalToScreen(&x, &y);
    const int left = note->m_x, top = note->m_y;
    Pass(x, y, CMouse::BUTTON_PRESSED);
    Pass(x + 40, y + 30, CMouse::BUTTON_HELD);
    Pass(x + 40, y + 30, CMouse::BUTTON_RELEASED);
    Pass(x + 40, y + 30, CMouse::BUTTON_UP);
    // The press reaches the note 23, 27 into the text page, which sits at (16, 16): the note puts
    // that point under the pointer.
    EXPECT_EQ(std::make_pair(note->m_x, note->m_y), std::make_pair(left + 40 + 16 - 23, top + 30 + 16 - 27));
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr) << "the release ends the drag";

    // A press that began elsewhere and ends over the text moves nothing.
    Pass(5, 5, CMouse::BUTTON_PRESSED);
    Pass(x + 40, y + 30, CMouse::BUTTON_RELEASED);
    Pass(x + 40, y + 30, CMouse::BUTTON_UP);
    EXPECT_EQ(std::make_pair(note->m_x, note->m_y), std::make_pair(left + 33, top + 19));
    g_mouse.m_wheel = -1;
    Pass(x + 40, y + 30, CMouse::BUTTON_UP);
    g_mouse.m_wheel = 0;
    EXPECT_EQ(note->m_scroll->m_scrollY, 12);
    g_mouse.m_wheel = 1;
    Pass(x + 40, y + 30, CMouse::BUTTON_UP);
    g_mouse.m_wheel = 0;
    EXPECT_EQ(note->m_scroll->m_scrollY, 0);
}

} // namespace
} // namespace talktest
