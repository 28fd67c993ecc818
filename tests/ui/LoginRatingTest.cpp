// The login rating panel drawn by the software renderer on a 640 x 480 screen and read back:
// each picture lands on its tile, the mouse moves the groups, the tape stops at offset 0, and
// the corner code shows only while the tape reaches near the bottom.
#include "ui/LoginRating.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "PakFixture.h"
#include "SoftwareScreen.h"
#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "ui/manager/UIWindowMgr.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/BitmapRes.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using plat::codepage::K;

namespace {

// Colours whose top five bits differ: the back buffer keeps 16 bits a pixel.
uint32_t Tile(int r, int k) {
    return 0xFF800000u | static_cast<uint32_t>(r * 0x20) << 8 | static_cast<uint32_t>(k * 0x20);
}
uint32_t FirstSetTile(int r, int k) { return Tile(r, k) ^ 0x00400000u; }
uint32_t Tape(int n) { return 0xFF400000u | static_cast<uint32_t>(n * 0x20); }
uint32_t Left(int n) { return 0xFFC00000u | static_cast<uint32_t>(n * 0x20) << 8; }

class LoginRatingPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        plat::SetManualClock(true, 100000);
        ASSERT_TRUE(screen.Open());
        renderer = screen.m_renderer;
        // Every picture is a solid 8 x 8 image of its own colour.
        const std::string ui = K("유저인터페이스\\");
        for (int r = 1; r <= 3; ++r)
            for (int k = 1; k <= 4; ++k) {
                const std::string tile = K("배경") + std::to_string(r) + "-" + std::to_string(k) + ".bmp";
                Picture(ui + "T2_" + tile, Tile(r, k));
                Picture(ui + "T_" + tile, FirstSetTile(r, k));
            }
        for (int n = 1; n <= 4; ++n) {
            Picture(ui + "T_" + K("테입") + std::to_string(n) + ".tga", Tape(n));
            Picture(ui + "T_R" + std::to_string(n) + ".tga", Left(n));
        }
        Picture(ui + "T_GameGrade.tga", kMark);
        Picture(ui + K("T_중력성인.tga"), kLabel);
        g_texMgr.SetImageSource({[this](const char* name) {
                                     auto it = m_pictures.find(name);
                                     return it == m_pictures.end() ? nullptr : it->second.get();
                                 },
                                 [](CBitmapRes*) {}});
        g_serviceType = 1;
        g_mouse = CMouse();
    }
    void TearDown() override {
        g_texMgr.DestroyAll();
        g_texMgr.SetImageSource({});
        screen.Close();
        plat::SetManualClock(false);
        plat::SetMessageBoxHandler(nullptr);
        g_serviceType = 0;
        g_loginBackgroundVariant = 0;
        g_windowMgr.m_capture = nullptr;
    }
    void Picture(const std::string& name, uint32_t argb) {
        auto b = std::make_unique<CBitmapRes>();
        b->Create(8, 8);
        std::fill(b->GetData(), b->GetData() + 64, argb);
        m_pictures[name] = std::move(b);
    }
    /// One frame of the login screen: the panel, the scene, the corner code, presented.
    void Frame() {
        renderer->ClearToBackground();
        panel.DrawLoginRating();
        renderer->DrawScene();
        panel.DrawCornerCode();
        renderer->Flip(false);
    }
    /// The pixel to the precision of the 16-bit back buffer.
    uint32_t At(int x, int y) const { return screen.m_output.At(x, y) & 0xF0F0F0; }
    static uint32_t Rgb(uint32_t argb) { return argb & 0xF0F0F0; }
    void Mouse(int x, int y, int button, int dx = 0, int dy = 0) {
        g_mouse.m_x = x;
        g_mouse.m_y = y;
        g_mouse.m_dx = dx;
        g_mouse.m_dy = dy;
        g_mouse.m_button[0] = button;
    }

    static constexpr uint32_t kMark = 0xFF204080u, kLabel = 0xFF60A0E0u;
    vel::test::SoftwareScreen screen{640, 480};
    CRenderer* renderer = nullptr;
    std::map<std::string, std::unique_ptr<CBitmapRes>> m_pictures;
    UILoginRating panel;
    UIWindow m_window;
};

TEST_F(LoginRatingPanel, PicturesCoverTheirTiles) {
    Frame();
    // A quarter of the width by a third of the height per tile: 160 x 160.
    struct Probe {
        int x, y;
        uint32_t rgb;
        const char* what;
    } probes[] = {
        {560, 100, Tile(1, 4), "background row 1, column 4"},
        {400, 350, Tile(3, 3), "background row 3, column 3"},
        {100, 100, Left(1), "left block picture 1"},
        {200, 200, Left(4), "left block picture 4, half a tile high"},
        {200, 300, Tile(2, 2), "background below picture 4"},
        {50, 470, Tape(1), "tape piece 1"},
        {330, 410, Tape(3), "tape piece 3"},
        {625, 12, kMark, "grade mark, its texture's size, 10 pixels from the corner"},
        {550, 390, kLabel, "label"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(At(p.x, p.y), Rgb(p.rgb)) << p.what;
    EXPECT_EQ(panel.m_ratingMarkWidth, 8);
    EXPECT_EQ(panel.m_ratingMarkX, 640 - 8 - 10);
    EXPECT_EQ(panel.m_tapeTop, 400);
}

TEST_F(LoginRatingPanel, WithoutAGradeMarkPictureItKeepsItsSize) {
    m_pictures.erase(K("유저인터페이스\\") + "T_GameGrade.tga");
    Frame();
    EXPECT_EQ(panel.m_ratingMarkWidth, 203);
    EXPECT_EQ(panel.m_ratingMarkHeight, 115);
    EXPECT_EQ(panel.m_ratingMarkX, 640 - 203 - 10);
    EXPECT_EQ(panel.m_ratingMarkY, 10);
}

TEST_F(LoginRatingPanel, TheMouseSelectsAndDragsGroupsAndTheTapeStopsAtZero) {
    Frame();
    Mouse(50, 470, CMouse::BUTTON_PRESSED); // on the tape
    Frame();
    EXPECT_EQ(panel.m_ratingPart, 4);
    Mouse(50, 440, CMouse::BUTTON_HELD, 0, -30);
    Frame();
    EXPECT_EQ(panel.m_tapeY, 0) << "dragged up past its start";
    Mouse(50, 450, CMouse::BUTTON_HELD, 0, 10);
    Frame();
    EXPECT_EQ(panel.m_tapeY, 10);
    EXPECT_EQ(panel.m_tapeTop, 410);

    Mouse(100, 100, CMouse::BUTTON_PRESSED); // on the left block
    Frame();
    EXPECT_EQ(panel.m_ratingPart, 1);
    Mouse(105, 98, CMouse::BUTTON_HELD, 5, -2);
    Frame();
    EXPECT_EQ(panel.m_leftX, 5);
    EXPECT_EQ(panel.m_leftY, -2);
    Mouse(105, 98, CMouse::BUTTON_HELD, 40000, 0); // a 16-bit offset stops at its limit
    Frame();
    EXPECT_EQ(panel.m_leftX, 32767);

    g_windowMgr.m_capture = &m_window;
    Mouse(625, 12, CMouse::BUTTON_PRESSED); // on the mark, but a window holds the capture
    Frame();
    EXPECT_EQ(panel.m_ratingPart, 1) << "nothing is selected";
}

// The second of the local time at which the configuration is read chooses the panel: at a
// multiple of four the second tile set, and the service block cannot be picked; otherwise the
// first set, and a press over the service block selects it.
TEST_F(LoginRatingPanel, TheMomentTheConfigurationIsReadPicksTheTileSet) {
    const struct {
        int second;
        bool secondSet;
    } cases[] = {{20, true}, {21, false}, {23, false}, {24, true}};
    const unsigned codePage = plat::codepage::Current();
    for (const auto& c : cases) {
        {
            vel::test::ScopedClientFolder folder;
            folder.Write("data/clientinfo.xml", "<?xml version=\"1.0\"?><clientinfo><servicetype>america"
                                                "</servicetype><servertype>primary</servertype></clientinfo>");
            // 1700000000 is 20 seconds past a minute in every time zone.
            plat::SetManualWallClock(1700000000 + (c.second - 20));
            ReadClientInfo("clientinfo.xml");
            plat::SetManualWallClock(0);
            // The pictures are named in the code page they were made in.
            plat::codepage::SetCurrent(codePage);
        }
        ASSERT_NE(g_serviceType, 0);
        panel = UILoginRating();
        Mouse(0, 0, CMouse::BUTTON_UP);
        Frame();
        EXPECT_EQ(At(560, 100), Rgb(c.secondSet ? Tile(1, 4) : FirstSetTile(1, 4))) << c.second;
        EXPECT_EQ(At(400, 350), Rgb(c.secondSet ? Tile(3, 3) : FirstSetTile(3, 3))) << c.second;
        Mouse(400, 100, CMouse::BUTTON_PRESSED); // over the service block only
        Frame();
        EXPECT_EQ(panel.m_ratingPart, c.secondSet ? 0 : 5) << c.second;
        ResetClientInfo();
    }
}

TEST_F(LoginRatingPanel, CornerCodeOnlyWhileTheTapeReachesTheBottom) {
    auto whites = [this] {
        int n = 0;
        for (int y = 440; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                n += At(x, y) == Rgb(0xFFFFFF);
        return n;
    };
    Frame();
    ASSERT_EQ(panel.m_tapeTop, 400);
    EXPECT_GT(whites(), 0) << "400 + 80 reaches the bottom";
    panel.m_tapeTop = 399;
    renderer->ClearToBackground();
    renderer->DrawScene();
    panel.DrawCornerCode();
    renderer->Flip(false);
    EXPECT_EQ(whites(), 0);
}

} // namespace
