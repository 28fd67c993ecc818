// velspr: opens the main window and, for a few seconds, draws a window surface holding a
// generated sprite (a small figure, indexed and run-length coded, drawn through the
// sprite-texture cache at two zooms and through the software run-length path) and a line of
// Korean and Latin text (CP949, charset tags on). "velspr out.bmp" also writes the frame.
#include "3dlib/3dDevice.h"
#include "3dlib/DC.h"
#include "3dlib/Renderer.h"
#include "3dlib/TextDC.h"
#include "3dlib/Texture.h"
#include "Sprites.h"
#include "common/ToolArgs.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/Window.h"
#include "res/ActRes.h"
#include "res/SprRes.h"

#include <cstdio>
#include <cstdlib>

namespace {

/// A 40 × 64 figure: head, body, legs, with a black outline; index 0 around it.
vel::test::SprFile Figure() {
    vel::test::SprFile f;
    vel::test::SprIndexedImage img;
    img.width = 40;
    img.height = 64;
    img.indices.assign(40 * 64, 0);
    // Drops points outside the image, so a shape changed to cross the border cannot write past the
    // vector.
    auto set = [&](int x, int y, uint8_t i) {
        if (x >= 0 && y >= 0 && x < 40 && y < 64)
            img.indices[static_cast<size_t>(y) * 40 + x] = i;
    };
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 40; ++x) {
            // The head is a disc of radius 10 around (20, 12), with hair where y is below 8. It is
            // tested first and so wins where shapes meet: at (20, 22) hy is 10 and 100 <= 100
            // holds, which makes that pixel face, not tunic.
            const int hx = x - 20, hy = y - 12;
            if (hx * hx + hy * hy <= 100)
                set(x, y, hy < -4 ? 4 : 2); // hair and face
            else if (y >= 22 && y < 46 && x >= 10 && x < 30)
                set(x, y, (x + y) % 6 == 0 ? 5 : 3); // tunic
            else if (y >= 46 && y < 62 && ((x >= 12 && x < 18) || (x >= 22 && x < 28)))
                set(x, y, 6); // legs
        }
    // Outline: a black pixel next to every figure pixel.
    auto outline = img.indices;
    // The neighbour tests read img.indices while the result goes to the copy, so they see only the
    // filled shapes and the line stays one pixel thick.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 40; ++x)
            if (img.indices[static_cast<size_t>(y) * 40 + x] == 0)
                for (int d = 0; d < 4; ++d) {
                    // The comparisons count as 0 or 1, so d = 0 to 3 steps right, left, down and
                    // up. Diagonals are not looked at: (9, 21) touches the tunic only at its
                    // corner (10, 22) and stays 0.
                    const int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
                    if (nx >= 0 && ny >= 0 && nx < 40 && ny < 64 &&
                        img.indices[static_cast<size_t>(ny) * 40 + nx] > 1)
                        outline[static_cast<size_t>(y) * 40 + x] = 1;
                }
    img.indices = outline;
    // The only image in the file, hence sprIndex 0 in main. The palette entries below cover the
    // indices 1 to 6 drawn above.
    f.indexed = {img};
    f.palette[1] = {16, 16, 24, 0};
    f.palette[2] = {250, 204, 170, 0};
    f.palette[3] = {40, 110, 220, 0};
    f.palette[4] = {120, 60, 20, 0};
    f.palette[5] = {250, 220, 60, 0};
    f.palette[6] = {70, 50, 40, 0};
    return f;
}

// Repaints the whole surface on each call, back to front: background, title band, figures, text.
// Positions are relative to dc, not to the window.
void DrawWindow(CDCBitmap& dc, CSprRes& spr, const CMotion& motion, const std::string& line, float t) {
    dc.ClearSurface(nullptr, 0x00503010); // GDI order: a dark blue
    plat::gfx::Rect band{0, 0, dc.GetWidth(), 28};
    dc.ClearSurface(&band, 0x00805020);
    // The fraction of t gives 0 to 3 pixels: t = 2.6 gives 2, so the first figure is drawn at y
    // 112. Main advances t by one each 500 ms, after which the offset falls back to 0. The other
    // two figures stay still.
    const int bob = static_cast<int>(4 * (t - static_cast<int>(t)));
    dc.DrawMotionTextured(0, 0, dc.GetWidth(), dc.GetHeight(), &spr, &motion, 60, 110 + bob, 1.0f, nullptr);
    dc.DrawMotionTextured(0, 0, dc.GetWidth(), dc.GetHeight(), &spr, &motion, 150, 150, 2.0f, nullptr);
    dc.DrawMotion(260, 140, &spr, &motion, spr.m_pal);
    CTextDC text(&dc);
    text.SetFont(0, 16, 1);
    text.SetTextColor(plat::gdi::Rgb(255, 255, 255));
    const std::string title = plat::codepage::K("벨메리아 스프라이트");
    // The length is in bytes, not characters. A Hangul syllable takes two bytes in CP949, so these
    // nine syllables and a space make 19.
    text.TextOutWide(8, 6, title.c_str(), static_cast<int>(title.size()), 129);
    text.SetFont(0, 14, 0);
    text.SetTextColor(plat::gdi::Rgb(255, 236, 120));
    text.TextOutTagged(8, 200, line.c_str(), static_cast<int>(line.size()));
}

const char kUsage[] = "usage: velspr [OUT.bmp]\n"
                      "Draws a test frame for a few seconds; OUT.bmp also receives the frame.\n";

} // namespace

int main(int argc, char** argv) {
    if (auto rc = tool::CheckArgs("velspr", kUsage, argc, argv))
        return *rc;
    if (argc > 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    plat::WindowDesc desc;
    desc.title = "velspr";
    desc.width = 640;
    desc.height = 480;
    std::string error;
    auto window = plat::Window::Create(desc, &error);
    if (!window) {
        std::fprintf(stderr, "velspr: %s\n", error.c_str());
        return 1;
    }
    window->Show();
    const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
    // Init reports success with 0. It gets a bare pointer, so window keeps ownership and has to
    // outlive the device, which is released before main returns normally.
    if (g_3dDevice.Init(window.get(), nullptr, &dev, nullptr, 6) != 0) {
        std::fprintf(stderr, "velspr: the device did not open\n");
        return 1;
    }
    g_renderer = g_3dDevice.CreateRenderer();
    // Set before the loop, because the line drawn by TextOutTagged carries a |81 tag.
    TextSettings().charsetTagsOn = [] { return true; };

    // The figure is encoded to file bytes and loaded back, so the sprite loader is exercised
    // without a file on disk.
    const auto bytes = Figure().Bytes();
    CSprRes spr;
    std::string why;
    if (!spr.LoadFromMemory(bytes.data(), bytes.size(), &why)) {
        std::fprintf(stderr, "velspr: sprite refused: %s\n", why.c_str());
        return 1;
    }
    CMotion motion;
    CSprClip clip;
    // The offsets are minus half the width and minus the full height of the 40 × 64 figure; change
    // them along with its size.
    clip.sprIndex = 0;
    clip.x = -20;
    clip.y = -64;
    motion.m_sprClips = {clip};
    motion.m_numClips = 1;
    const std::string line = plat::codepage::K("안녕하세요, 모험가님! Hello |81한글 텍스트 12345");

    CDCBitmap dc(400, 240);
    const uint32_t start = plat::TimeMs();
    int frames = 0;
    // VELSPR_MS replaces the three seconds. A value without digits becomes 0, and then no frame is
    // drawn.
    const uint32_t runMs =
        std::getenv("VELSPR_MS") ? static_cast<uint32_t>(std::atoi(std::getenv("VELSPR_MS"))) : 3000;
    while (plat::TimeMs() - start < runMs) {
        plat::Message m;
        // Empties the message queue before each frame. The loop's own condition is time alone.
        while (window->PeekMessage(m))
            window->Dispatch(m);
        g_renderer->m_bgColor = 0xFF203040;
        g_renderer->ClearToBackground();
        DrawWindow(dc, spr, motion, line, static_cast<float>(plat::TimeMs() - start) / 500.0f);
        dc.DrawToScreen(120, 120, dc.GetWidth(), dc.GetHeight(), 0xFFFFFFFF);
        g_renderer->DrawScene();
        g_renderer->Flip(false);
        ++frames;
    }
    std::printf("velspr: %d frames\n", frames);
    // Has to come before the teardown below, since it works through g_renderer. The renderer then
    // goes back to the device that created it, before that device is released.
    if (argc > 1)
        g_renderer->SaveScreenShotBmp(argv[1], nullptr);
    g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    g_3dDevice.Release();
    return 0;
}
