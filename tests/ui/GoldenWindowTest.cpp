// A composed window compared with its committed golden image: children, coloured and outlined
// text, round boxes, a keyed bitmap and a sprite. Rewritten only with --update.
#include "Golden.h"
#include "WindowPicture.h"
#include "Sprites.h"
#include "UiFixture.h"

#include "3dlib/Font.h"
#include "platform/text/Codepage.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/SprRes.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace vel::test;

struct Panel : UIWindow {
    void OnDraw() override {
        // Clearing to the colour key keeps the area outside the round corners transparent when the
        // panel is copied into its parent.
        ClearBitmap(kDCColorKey);
        FillRoundBox(0, 0, m_w, m_h, 0xFF604020);
        DrawRoundBox(2, 2, m_w - 4, m_h - 4, 0xFFFFFFFF);
        uint32_t colour = 0xFFFFFF;
        TextOutColored(6, 4, "^FFCC00Plain ^80FF80Tunic", 0, &colour, 0, 12, true);
    }
};

// The three resources are borrowed, not owned. They have to be set before DrawTree runs OnDraw and
// must stay alive until it returns.
struct Composed : UIWindow {
    CBitmapRes* bitmap = nullptr;
    CSprRes* spr = nullptr;
    CActRes* act = nullptr;
    void OnDraw() override {
        ClearBitmap(0xFF281810);
        DrawBox(0, 0, m_w, m_h, 0xFF90A0B0);
        uint32_t colour = 0xFFFFFF;
        TextOutColored(6, 4, "Velmor ^FF4040Eastreach^FFFFFF!", 0, &colour, 0, 12, false);
        TextOutOutlined(6, 22, "Healing Draught", 0, 0x40E0FF, 0x000000, 0, 12, 0);
        FillTriangle(150, 8, 170, 8, 160, 24, 0x3070F0);
        DrawBitmap(150, 30, bitmap, true);
        DrawSpriteToBitmap(spr, act, 120, 40, 40, 40, 1000, true, nullptr);
        DrawPriceText(1500, "1,500 z", 6, 80);
    }
};

using GoldenWindow = DeviceUiTest;

TEST_F(GoldenWindow, ComposedWindowMatchesItsGoldenImage) {
    // Code page and font manager are shared by the whole process, so both are put into a known
    // state before any text is drawn.
    plat::codepage::SetCurrent(949);
    g_fontMgr.Clear();

    std::unique_ptr<CBitmapRes> bitmap(new CBitmapRes);
    bitmap->Create(12, 12);
    // Diagonals where x + y is a multiple of 5 are keyed, the rest is a checker of 3 x 3 blocks.
    // Pixel (0, 0) is keyed, (1, 0) gets 0xFF2040C0 and (3, 0) gets 0xFFE0E020.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            bitmap->GetData()[y * 12 + x] =
                (x + y) % 5 == 0 ? kDCColorKey : ((x / 3 + y / 3) % 2 ? 0xFFE0E020 : 0xFF2040C0);
    SprFile f;
    f.indexed.push_back(PatternImage(16, 24, 2));
    CSprRes spr;
    ASSERT_TRUE(spr.LoadFromMemory(f.Bytes().data(), f.Bytes().size()));
    ActFile a;
    ActMotionDef m;
    ActClip c;
    c.width = 16;
    c.height = 24;
    m.clips.push_back(c);
    a.actions.push_back({m});
    CActRes act;
    const std::vector<uint8_t> ab = a.Bytes();
    ASSERT_TRUE(act.LoadFromMemory(ab.data(), ab.size(), ""));

    Composed win;
    win.bitmap = bitmap.get();
    win.spr = &spr;
    win.act = &act;
    win.Create(180, 100);
    auto* panel = new Panel;
    panel->Create(100, 24);
    panel->Move(6, 44);
    win.AddChild(panel);
    // Placed at the top left corner and added last, this panel would cover the border and text
    // there if hidden children were copied.
    auto* hidden = new Panel;
    hidden->Create(40, 40);
    hidden->Move(0, 0);
    hidden->SetShow(0);
    win.AddChild(hidden);
    win.DrawTree(false);

    const golden::Image img = golden::WindowPixels(win);
    // The list is taken after drawing, when the text has been rendered. Passing it on lets a
    // changed font be reported as such instead of as differing pixels.
    const std::vector<std::string> fonts = golden::UsedFontFiles();
    ASSERT_FALSE(fonts.empty());
    EXPECT_TRUE(golden::MatchesGolden("ui/golden/composed_window.png", img, fonts));
}

} // namespace
