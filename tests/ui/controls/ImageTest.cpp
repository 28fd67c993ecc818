// Picture windows: the captcha picture decoded from received bytes, and the layered background
// picture as quads.
#include "ui/controls/UIImageControls.h"

#include "../UiFixture.h"
#include "ImageFiles.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "ui/manager/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <memory>

using ImageControls = DeviceUiTest;

TEST_F(ImageControls, LayerCountGivesTheColourQuadAndOneQuadPerLayer) {
    std::unique_ptr<CBitmapRes> pic(new CBitmapRes);
    pic->Create(32, 16);
    // The source hands out a bare pointer for one name and null for others. Its release function
    // does nothing because the unique_ptr keeps ownership.
    g_texMgr.SetImageSource(
        {[&](const char* name) { return std::string(name) == "bg_back1.tga" ? pic.get() : nullptr; },
         [](CBitmapRes*) {}});
    // The expected count is one colour quad plus the layers, 1 + 5 = 6. Zero, a negative count or
    // a picture that cannot be found leaves the colour quad alone.
    struct Case {
        const char* picture;
        int layers;
        size_t quads;
    } cases[] = {
        {"bg_back1.tga", 5, 6}, {"bg_back1.tga", 0, 1}, {"bg_back1.tga", -2, 1}, {"missing.tga", 5, 1}};
    for (const Case& c : cases) {
        UIRPImageWnd w(c.picture, c.layers);
        w.m_w = 1028;
        w.m_h = 768;
        w.OnDraw();
        w.OnDraw(); // drawn again: the list starts over
        // Without the fresh start, two draws of the first case would leave 12 quads instead of 6.
        EXPECT_EQ(w.m_quads.size(), c.quads) << c.picture << " " << c.layers;
        EXPECT_EQ(w.m_quads.front()->tex, nullptr);
        EXPECT_TRUE(w.m_isTextureWindow);
    }
}

TEST(CaptchaImage, ReceivedPictureIsDecodedCheckedOrLeftEmpty) {
    const imagefiles::Bytes good = imagefiles::Bmp24(2, 1, {0xFF00FF, 0x336699});
    // A BMP's two headers normally take 14 + 40 = 54 bytes, so 40 bytes end inside the second one.
    imagefiles::Bytes cut(good.begin(), good.begin() + 40);
    imagefiles::Bytes lying = good;
    // Byte 18 is the low byte of the width, which goes from 2 to 127. One row would then need 384
    // bytes with padding, where the picture holds 8.
    lying[18] = 0x7F; // width far beyond the bytes given
    struct Case {
        const char* what;
        imagefiles::Bytes bytes;
        bool loaded;
    } cases[] = {{"good", good, true},
                 {"cut short", cut, false},
                 {"lying header", lying, false},
                 {"empty", {}, false}};
    for (const Case& c : cases) {
        UICaptchaImage captcha;
        captcha.Create(4, 2);
        // The background is the key colour, so a pixel nothing was drawn on can be told from the
        // picture's 0x336699.
        captcha.ClearBitmap(kDCColorKey);
        // A picture loaded before is dropped by a bad one.
        captcha.LoadPicture("captcha.bmp", good.data(), good.size());
        EXPECT_EQ(captcha.LoadPicture("captcha.bmp", c.bytes.data(), c.bytes.size()), c.loaded) << c.what;
        captcha.OnDraw();
        EXPECT_EQ(captcha.m_dc->GetPixel(0, 0), kDCColorKey) << c.what; // magenta stays transparent
        // After a bad load the background shows here, which proves the good picture loaded just
        // before is gone. The mask drops the top byte.
        EXPECT_EQ(captcha.m_dc->GetPixel(1, 0) & 0xFFFFFF, c.loaded ? 0x336699u : 0xFF00FFu) << c.what;
    }

    // The help balloon shows only with a help text.
    CMode mode;
    g_modeMgr.m_mode = &mode;
    UICaptchaImage captcha;
    captcha.OnMouseHover(1, 1);
    EXPECT_EQ(mode.m_helpBalloon, nullptr);
    captcha.m_helpText = "Type the letters";
    captcha.OnMouseHover(1, 1);
    EXPECT_NE(mode.m_helpBalloon, nullptr);
    // Windows are removed first, then the balloon pointer is cleared. The manager must also let go
    // of the mode, a local that ends with this test.
    g_windowMgr.RemoveAllWindows();
    mode.m_helpBalloon = nullptr;
    g_modeMgr.m_mode = nullptr;
}
