// What the login dialogs share with other windows: the frame's bottom button bar, bitmap buttons
// of the "_out/_over/_press" triple, and texts cut at whole characters of the code page.
#include "LoginFixture.h"

#include "mkclient/UiData.h"
#include "res/ResMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/login/LoginShared.h"

namespace {

// These tests cover drawing and text helpers used by the login dialogs, with small one-colour
// pictures written to the client's UI folder just before they are needed. Picture creates the
// folders and a bitmap filled with one 0xRRGGBB colour, so that a pixel read back from the window
// tells which piece was drawn there. TearDown unloads the resource manager before the base fixture
// cleans up, so pictures loaded by one test do not stay for the next.
class Shared : public LoginFixture {
  protected:
    void TearDown() override {
        InstanceCResMgr().UnloadAll();
        LoginFixture::TearDown();
    }
    static void Picture(const std::string& rel, int w, int h, uint32_t rgb) {
        const std::filesystem::path p = std::filesystem::u8path(std::string(mkclient::UiFolder()) + rel);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << mkclient::Bmp24(w, h, std::vector<uint32_t>(size_t(w * h), rgb));
    }
};

} // namespace

TEST_F(Shared, TextsAreCutAtWholeCharacters) {
    // Each of these characters takes two bytes in the code page, so a byte limit can fall in the
    // middle of one.
    const std::string ga = plat::codepage::K("가"), na = plat::codepage::K("나");
    // With 49 letters before it, the character fills bytes 50 and 51, and a limit of 50 must drop
    // it whole; with 48 letters it ends exactly at 50 and stays. The text with a zero byte is
    // built with an explicit length, since the plain constructor would stop at the zero, and the
    // cut must end there although the limit is 10.
    struct Case {
        std::string text;
        size_t max;
        std::string cut;
    } cases[] = {
        {"velmor", 4, "velm"},
        {std::string(49, 'a') + ga + "b", 50, std::string(49, 'a')},
        {std::string(48, 'a') + ga + "b", 50, std::string(48, 'a') + ga},
        {ga + na, 3, ga},
        {std::string("ab\0cd", 5), 10, "ab"},
        {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(login_wnd::CutToWholeChars(c.text, c.max), c.cut) << c.text.size() << " bytes to " << c.max;
}

TEST_F(Shared, ButtonBarRowsStackFromTheBottom) {
    Picture("basic_interface/btnbar_left2.bmp", 4, 5, 0xFF0000);
    Picture("basic_interface/btnbar_mid2.bmp", 3, 5, 0x00FF00);
    Picture("basic_interface/btnbar_right2.bmp", 4, 5, 0x0000FF);
    UIFrameWnd w;
    w.Create(20, 30);
    // Filling with the colour key makes pixels the bar did not touch recognisable.
    w.ClearBitmap(kDCColorKey);
    // Two rows of 5 pixels end at the bottom of the 30-pixel window and cover y 20 to 24 and 25 to
    // 29. The result is the height of one row, not of both.
    EXPECT_EQ(w.DrawButtonBar(2, 0, 2), 5);
    auto rgb = [&](int x, int y) { return w.m_dc->GetPixel(x, y) & 0xFFFFFF; };
    // These are the first and last pixel lines of each row. Across the 20 pixels, the left piece
    // takes x 0 to 3, the right one 16 to 19, and the 3-pixel middle repeats over 4 to 15.
    for (int y : {20, 24, 25, 29}) {
        EXPECT_EQ(rgb(0, y), 0xFF0000u) << "left piece at y " << y;
        EXPECT_EQ(rgb(4, y), 0x00FF00u) << "middle at y " << y;
        EXPECT_EQ(rgb(15, y), 0x00FF00u) << "middle up to the right piece at y " << y;
        EXPECT_EQ(rgb(16, y), 0x0000FFu) << "right piece at y " << y;
    }
    EXPECT_EQ(w.m_dc->GetPixel(5, 19), kDCColorKey) << "nothing above the two rows";
    EXPECT_EQ(w.DrawButtonBar(0, 0, 1), 0) << "style 0 has pieces without a number: none here";
}

TEST_F(Shared, BitmapButtonsOfTheOutOverPressTriple) {
    Picture("basic_interface/map_out.bmp", 30, 12, 0x101010);
    Picture("basic_interface/map_over.bmp", 30, 12, 0x202020);
    Picture("basic_interface/map_press.bmp", 30, 12, 0x303030);
    UIFrameWnd w;
    w.Create(100, 50);
    // The name is only the common prefix, to which the three suffixes are added. The button takes
    // its size, 30 by 12, from the picture.
    UIBitmapButton* b = w.AddTriStateButton(300, 7, 9, "basic_interface\\map", "Map");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_parent, &w);
    EXPECT_EQ(std::vector<int>({b->m_id, b->m_x, b->m_y, b->m_w, b->m_h}), std::vector<int>({300, 7, 9, 30, 12}));
    EXPECT_NE(b->m_bitmapNames[1].find("map_over.bmp"), std::string::npos);
    EXPECT_NE(b->m_bitmapNames[2].find("map_press.bmp"), std::string::npos);
    EXPECT_EQ(b->m_toolTip, "Map");
    // A null prefix gives no button and must not leave a child behind, hence the single child
    // counted below.
    EXPECT_EQ(w.AddTriStateButton(301, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(w.Children().size(), 1u);
}
