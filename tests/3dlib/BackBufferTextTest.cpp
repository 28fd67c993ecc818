// Text on the back buffer and the renderer's debug statistics, drawn into the device's memory
// frame and held against a golden image.
#include "DeviceFixture.h"

#include "3dlib/Font.h"
#include "3dlib/TextDC.h"
#include "Golden.h"

#include <string>

namespace {

using vel::test::golden::Image;

Image CaptureBack() {
    const plat::gfx::Surface* back = g_3dDevice.GetBackSurface();
    Image img;
    img.width = back->Width();
    img.height = back->Height();
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.pixels.push_back(back->GetARGB(x, y) | 0xFF000000u);
    return img;
}

class BackBufferText : public DeviceTest {
  protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Open(200, 60);
        plat::gfx::Surface* back = g_3dDevice.GetBackSurface();
        back->Fill(nullptr, plat::gfx::PackARGB(back->Format(), 0xFF406080u));
        ASSERT_TRUE(renderer->DrawScene()); // takes the screen size
    }
    /// The file of the font the back-buffer text is drawn in (slot 0, size 12).
    static std::string DefaultFontFile() {
        return plat::gdi::FontFile(g_fontMgr.GetFont(0, 12, SlotCharset(0), 0));
    }
};

TEST_F(BackBufferText, TextAndStatisticsMatchTheGoldenImage) {
    // 30 frames in the half second since the sample: 60 frames a second.
    renderer->m_fpsFrameCount = 30;
    renderer->m_fpsStartTick = plat::TimeMs() - 500;
    TextOutOnBackBuffer(60, 34, "Velmor", 0x0000FF);
    renderer->DrawStats();
    EXPECT_TRUE(vel::test::golden::MatchesGolden("3dlib/golden/backbuffer_text.png", CaptureBack(),
                                                 {DefaultFontFile()}));
}

TEST_F(BackBufferText, StatisticsHalveTheCountOfALongWindow) {
    struct Case {
        uint32_t elapsed;
        int frames;
        int framesAfter;
        uint32_t elapsedAfter;
    } cases[] = {
        {500, 30, 30, 500},   // within the second: kept
        {2000, 40, 20, 1000}, // over a second, even: halved, the sample moves half way
        {2000, 41, 41, 2000}, // odd counts are kept
        {1000, 40, 40, 1000}, // exactly one second is not more than one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        SCOPED_TRACE(c.frames);
        renderer->m_fpsFrameCount = c.frames;
        renderer->m_fpsStartTick = plat::TimeMs() - c.elapsed;
        renderer->DrawStats();
        EXPECT_EQ(renderer->m_fpsFrameCount, c.framesAfter);
        EXPECT_EQ(plat::TimeMs() - renderer->m_fpsStartTick, c.elapsedAfter);
    }
}

TEST_F(BackBufferText, ExtentsMeasureTheTextOrItsFirstCharacters) {
    const plat::Size word = GetTextExtentOnBackBuffer("Velmor", 0, 0, 12, 0);
    EXPECT_GT(word.cx, 20);
    EXPECT_GE(word.cy, 12);
    const plat::Size head = GetTextExtentOnBackBuffer("Velmor Eastreach", 6, 0, 12, 0);
    EXPECT_EQ(head.cx, word.cx);
    EXPECT_EQ(head.cy, word.cy);
    const plat::Size empty = GetTextExtentOnBackBuffer("", 0, 0, 12, 0);
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, 0);
    EXPECT_EQ(GetTextExtentOnBackBuffer(nullptr, 3, 0, 12, 0).cx, 0);
    EXPECT_GT(GetTextExtentOnBackBuffer("Velmor", 0, 0, 24, 0).cx, word.cx) << "taller font, wider text";
    // Measuring leaves the back buffer as it was.
    EXPECT_EQ(Back(10, 10) & 0xFFFFFFu, 0x406080u);
}

TEST_F(BackBufferText, DrawingSurfacesComeClearedToTheColourKey) {
    auto bitmap = g_3dDevice.CreateDCBitmap(5, 3);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetWidth(), 5);
    ASSERT_EQ(bitmap->GetHeight(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(bitmap->GetPixel(x, y), 0xFFFF00FFu);
}

} // namespace
