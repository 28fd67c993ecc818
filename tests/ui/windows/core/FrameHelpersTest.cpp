// The frame windows' standard furniture on solid-colour pieces: title-bar copies and ends, the
// stacked button bars, the window body's chip colours, the builders' places and their silence at
// creation.
#include "ui/windows/frame/UIFrameWnd.h"

#include "ImageFiles.h"
#include "PakFixture.h"
#include "app/ModeMgr.h"
#include "mkclient/UiData.h"
#include "res/ResMgr.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kKey = 0xFF00FF; // the colour key, as read back without its alpha
// One plain colour per piece, so a pixel read back tells which piece was drawn there last. Written
// as 0xRRGGBB: the left end is blue, the middle green, the right end red.
constexpr uint32_t kLeft = 0x0000C0, kMid = 0x00C000, kRight = 0xC00000;

// The whole BMP file is returned as a string, since that is what the folder fixture writes.
std::string Solid(int w, int h, uint32_t colour) {
    imagefiles::Bytes b = imagefiles::Bmp24(w, h, std::vector<uint32_t>(size_t(w * h), colour));
    return std::string(b.begin(), b.end());
}

/// A window that keeps the control messages it hears.
class Listener : public UIFrameWnd {
  public:
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // Message 6 carries the sender's control id in its first argument: unchecking box 190
        // below records 190. The message still goes on to the base class, so the window behaves as
        // usual.
        if (msg == 6)
            heard.push_back(static_cast<int>(a));
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<int> heard;
};

class FrameHelpers : public ::testing::Test {
  protected:
    void SetUp() override {
        g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
        // The skin manager is global, so a wanted name left from elsewhere is cleared before the
        // scan.
        g_skinMgr.m_wantedSkinName.clear();
        g_skinMgr.ScanSkins();
    }
    // The tests write different images under the same names, so cached ones must not outlive the
    // test that loaded them.
    void TearDown() override { InstanceCResMgr().UnloadAll(); }
    void Basic(const std::string& name, int w, int h, uint32_t colour) {
        m_folder.Write(std::string(mkclient::UiFolder()) + "basic_interface/" + name, Solid(w, h, colour));
    }
    // The mask drops the alpha byte, so pixels compare directly with the 0x00RRGGBB constants.
    static uint32_t Rgb(UIWindow& w, int x, int y) { return w.m_dc->GetPixel(x, y) & 0xFFFFFF; }
    /// The first and last column of a row that has a colour; -1 when none does.
    static std::pair<int, int> Span(UIWindow& w, int y, uint32_t colour) {
        // Only the outermost columns are kept; a gap between them goes unnoticed.
        int first = -1, last = -1;
        for (int x = 0; x < w.m_w; ++x)
            if (Rgb(w, x, y) == colour) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return {first, last};
    }
    vel::test::ScopedClientFolder m_folder;
};

} // namespace

// Each case gives the middle piece's width, the bar's width, the expected return value and the
// columns where the middle and right colours show. The return value is the middle piece's height,
// 17, or 0 without that piece, though both ends are still drawn. At width 30 the right end starts
// at 30 − 20 = 10, over the left end, so no middle copy fits.
TEST_F(FrameHelpers, TitleBarCopiesTheMiddleBetweenTheEnds) {
    Basic("titlebar_left.bmp", 20, 17, kLeft);
    Basic("titlebar_right.bmp", 20, 17, kRight);
    struct Case {
        const char* what;
        int midWidth; // 0: no middle piece
        int width;
        int returned;
        std::pair<int, int> mid, right;
    } cases[] = {
        // ceil(160 / 7) = 23 copies from x 20, the last over the right end's first pixel.
        {"23 copies", 7, 200, 17, {20, 180}, {181, 199}},
        {"exact fit", 8, 200, 17, {20, 179}, {180, 199}},
        {"no middle piece", 0, 200, 0, {-1, -1}, {180, 199}},
        {"no room between the ends", 7, 30, 17, {-1, -1}, {10, 29}},
    };
    for (const Case& c : cases) {
        // Each case replaces titlebar_mid.bmp, so the cached image goes first. An empty file
        // stands for the missing piece, as the earlier cases' image would otherwise still be in
        // the folder.
        InstanceCResMgr().UnloadAll();
        if (c.midWidth)
            Basic("titlebar_mid.bmp", c.midWidth, 17, kMid);
        else
            m_folder.Write(std::string(mkclient::UiFolder()) + "basic_interface/titlebar_mid.bmp", "");
        UIFrameWnd w;
        // Wider than any case's bar, so the right end's place shows that the width argument counts
        // and not the window's 220.
        w.Create(220, 40);
        w.ClearBitmap(kDCColorKey);
        EXPECT_EQ(w.DrawTitleBar(0, nullptr, c.width), c.returned) << c.what;
        EXPECT_EQ(Span(w, 5, kMid), c.mid) << c.what;
        EXPECT_EQ(Span(w, 5, kRight), c.right) << c.what;
        EXPECT_EQ(Rgb(w, 0, 16), kLeft) << c.what;
    }
}

TEST_F(FrameHelpers, TitleSitsOnTheMiddlePieceHeight) {
    Basic("titlebar_left.bmp", 10, 17, kLeft);
    Basic("titlebar_right.bmp", 10, 17, kRight);
    Basic("titlebar_mid.bmp", 10, 17, kMid);
    UIFrameWnd w;
    w.Create(120, 40);
    w.ClearBitmap(kDCColorKey);
    w.DrawTitleBar(0, "Wg", 0);
    // Black text one pixel up and left of its white shadow; nothing of it outside the title place.
    int black = -1, white = -1;
    // Rows are scanned downwards and the first hit is kept, so each variable holds the topmost row
    // of its colour.
    for (int y = 0; y < 17 && (black < 0 || white < 0); ++y)
        for (int x = 0; x < w.m_w; ++x) {
            if (Rgb(w, x, y) == 0x000000 && black < 0)
                black = y;
            if (Rgb(w, x, y) == 0xFFFFFF && white < 0)
                white = y;
        }
    ASSERT_GE(black, 0);
    EXPECT_EQ(white, black + 1);
    // The title starts 14 pixels above the middle piece's bottom edge: 17 − 14 = row 3 at the
    // earliest.
    EXPECT_GE(black, 17 - 14);
}

// The three pieces differ in height, 21, 25 and 19, to show which one counts where: rows are
// stacked by the left piece's 21, while the return value is the middle's 19.
TEST_F(FrameHelpers, ButtonBarsStackFromTheBottomByTheLeftHeight) {
    Basic("btnbar_left.bmp", 10, 21, kLeft);
    Basic("btnbar_right.bmp", 12, 25, kRight);
    Basic("btnbar_mid.bmp", 8, 19, kMid);
    UIFrameWnd w;
    w.Create(100, 80);
    w.ClearBitmap(kDCColorKey);
    EXPECT_EQ(w.DrawButtonBar(0, 0, 2), 19);
    EXPECT_EQ(Rgb(w, 0, 79), kLeft);
    EXPECT_EQ(Rgb(w, 0, 59), kLeft); // lower row from 80 − 21
    EXPECT_EQ(Rgb(w, 0, 38), kLeft); // upper row from 80 − 42
    EXPECT_EQ(Rgb(w, 0, 37), kKey);
    EXPECT_EQ(Rgb(w, 95, 38), kRight);
    // ceil((100 − 12 − 10) / 8) = 10 copies, the last reaching over the right end.
    EXPECT_EQ(Span(w, 40, kMid), std::make_pair(10, 89));
    EXPECT_EQ(Rgb(w, 90, 40), kRight);

    // The first argument 2 selects the pieces whose names end in 2. Without a middle piece the bar
    // returns 0 and still draws both ends, leaving the key colour between them.
    InstanceCResMgr().UnloadAll();
    m_folder.Write(std::string(mkclient::UiFolder()) + "basic_interface/btnbar_mid2.bmp", "");
    Basic("btnbar_left2.bmp", 10, 21, kLeft);
    Basic("btnbar_right2.bmp", 10, 21, kRight);
    UIFrameWnd bare;
    bare.Create(100, 40);
    bare.ClearBitmap(kDCColorKey);
    EXPECT_EQ(bare.DrawButtonBar(2, 0, 1), 0);
    EXPECT_EQ(Rgb(bare, 0, 39), kLeft);
    EXPECT_EQ(Rgb(bare, 95, 39), kRight);
    EXPECT_EQ(Rgb(bare, 50, 39), kKey);
}

TEST_F(FrameHelpers, BodyTakesTheChipColoursInsideItsOutline) {
    constexpr uint32_t kOutline = 0x3050A0, kInside = 0xE8ECF0;
    std::vector<uint32_t> chips(16 * 8, 0x111111);
    // The outline colour is read from column 14 of row 6, the inside from column 2 of row 2. The
    // 0x111111 filler would show up if another chip were read.
    chips[6 * 16 + 14] = kOutline;
    chips[2 * 16 + 2] = kInside;
    imagefiles::Bytes b = imagefiles::Bmp24(16, 8, chips);
    m_folder.Write(std::string(mkclient::UiFolder()) + "colorchip.bmp", std::string(b.begin(), b.end()));
    // The scan in SetUp ran before colorchip.bmp was written, so the skins are scanned again to
    // pick up its colours.
    g_skinMgr.ScanSkins();
    UIFrameWnd w;
    w.Create(60, 100);
    w.ClearBitmap(kDCColorKey);
    w.DrawBackground(17, 0, "");
    // Colours read back as 0x00RRGGBB; the chips were written as such.
    EXPECT_EQ(Rgb(w, 30, 16), kKey);
    EXPECT_EQ(Rgb(w, 0, 50), kOutline);
    EXPECT_EQ(Rgb(w, 59, 50), kOutline);
    EXPECT_EQ(Rgb(w, 30, 99), kOutline);
    EXPECT_EQ(Rgb(w, 0, 18), kOutline); // the 5-pixel strip's first column
    // Probes just inside the outline; the corner pixels (1, 98) and (58, 98) are not checked.
    for (auto [x, y] : {std::pair{1, 17}, {58, 97}, {30, 19}, {2, 98}, {57, 98}})
        EXPECT_EQ(Rgb(w, x, y), kInside) << x << "," << y;
}

TEST_F(FrameHelpers, BuildersPlaceTheirControlsAndStaySilent) {
    Listener w;
    w.Create(280, 120);
    // A width of 0 means the window's own: the close button stands at 280 − 14 = 266 and the mini
    // button at 280 − 28 = 252. A given width of 300 puts the close button at 286.
    UIBitmapButton* close = w.AddCloseButton("ESC", 0);
    UIBitmapButton* wide = w.AddCloseButton("", 300);
    UIBitmapButton* mini = w.AddMiniButton("", 0);
    EXPECT_EQ(std::make_pair(close->m_x, close->m_y), std::make_pair(266, 3));
    EXPECT_EQ(wide->m_x, 286);
    EXPECT_EQ(mini->m_x, 252);
    EXPECT_EQ(close->m_id, 178);
    EXPECT_EQ(mini->m_id, 179);
    // Without a bitmap name these builders make no button and return null.
    EXPECT_EQ(w.AddTriStateButton(300, 0, 0, nullptr, ""), nullptr);
    EXPECT_EQ(w.AddNumberedButton(301, 0, 0, nullptr, "", 1), nullptr);
    for (const char* state : {"1", "2", "3"})
        m_folder.Write(std::string("data/texture/x/go_") + state + ".bmp", Solid(9, 5, kMid));
    // The base name gets _1, _2 and _3 for the three states, and the button takes its 9 × 5 size
    // from the images.
    UIBitmapButton* numbered = w.AddNumberedButton(302, 7, 9, "x\\go", "tip", 0);
    EXPECT_EQ(numbered->m_bitmapNames[0], "x\\go_1.bmp");
    EXPECT_EQ(numbered->m_bitmapNames[2], "x\\go_3.bmp");
    EXPECT_EQ(std::make_pair(numbered->m_w, numbered->m_h), std::make_pair(9, 5));
    EXPECT_EQ(w.Children().back(), numbered);

    UICheckBox* any = w.AddCheckBox(190, 80, 12, "Show", 10, 105, 7, "tip", 11, 0x0000FF, nullptr, nullptr);
    UICheckBox* plain = w.AddPlainCheckBox(191, 80, 12, "", 10, 90, 0, nullptr);
    EXPECT_EQ(any->m_state, 1) << "any non-zero byte checks the box";
    EXPECT_EQ(any->m_textHeight, 11);
    EXPECT_EQ(any->m_textColor, 0x0000FFu);
    EXPECT_EQ(plain->m_state, 0);
    EXPECT_EQ(plain->m_textHeight, 12);
    EXPECT_EQ(std::make_pair(any->m_x, any->m_y), std::make_pair(10, 105));
    EXPECT_TRUE(w.heard.empty()) << "made without a parent, the boxes tell the window nothing";
    // By now the box belongs to the window, so a change of state is heard, exactly once. The
    // silence check has to come before this.
    any->SetCheck(0);
    EXPECT_EQ(w.heard, std::vector<int>{190});
}

TEST_F(FrameHelpers, PrefixWidthMeasuresOnlyThePrefix) {
    UIFrameWnd w;
    w.Create(100, 20);
    EXPECT_EQ(w.GetStringPrefixWidth("Bryn", 0), 0);
    EXPECT_EQ(w.GetStringPrefixWidth("Bryn", 2), w.GetTextWidth("Br", 2, 0, 12, 0));
    // A count beyond the string's end, 40 for two characters, measures the whole string.
    EXPECT_EQ(w.GetStringPrefixWidth("Br", 40), w.GetTextWidth("Br", 2, 0, 12, 0));
}
