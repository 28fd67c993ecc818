// veldraw: opens the main window, draws a test frame through the device and the renderer
// (textured, Gouraud, colour-keyed, translucent, additive and fogged primitives, screen quads)
// and keeps presenting it for a few seconds. "veldraw out.bmp" also writes the frame to a file.
#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/ScreenQuad.h"
#include "3dlib/Texture.h"
#include "common/ToolArgs.h"
#include "platform/time/Time.h"
#include "platform/window/Window.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Fills a square texture with 8-pixel checks in two opaque colours; with keyed set, the area
// outside a centred disc becomes magenta. The caller owns the result: main deletes both textures
// before it destroys the renderer.
CTexture* Checker(int size, bool keyed) {
    // Magenta becomes transparent in the 1-5-5-5 format; the alpha test drops it.
    auto* t = g_texMgr.CreateTexture(size, size, TF_A1R5G5B5);
    std::vector<uint32_t> px(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Integer division numbers the checks: pixel (8, 0) lies in check 1 + 0, which is odd,
            // and (8, 8) in 1 + 1, which is even.
            const bool odd = ((x / 8) + (y / 8)) % 2;
            uint32_t c = odd ? 0xFFFFD040u : 0xFF3050C0u;
            // Squared distances are compared. For size 64 the limit is 4096 / 5 = 819, a radius of
            // about 28 pixels; corner (0, 0) gives 1024 + 1024 = 2048 and turns magenta.
            if (keyed && (x - size / 2) * (x - size / 2) + (y - size / 2) * (y - size / 2) > size * size / 5)
                c = 0xFFFF00FFu;
            px[static_cast<size_t>(y) * size + x] = c;
        }
    t->Update(0, 0, size, size, px.data(), false, 0);
    return t;
}

// Fills a borrowed packet with an upright rectangle, c0 along the top edge and c1 along the
// bottom. All corners share one rhw, so the texture is not foreshortened. The packet is not queued
// here; the caller passes it to AddRP.
RPQuad* Quad(float x, float y, float w, float h, uint32_t c0, uint32_t c1, float rhw, CTexture* tex) {
    RPQuad* rp = g_renderer->BorrowRP();
    // Corners run top-left, top-right, bottom-left, bottom-right. The texture coordinates below
    // rely on this order: bit 0 of i is u and bit 1 is v, so i = 2 is the bottom-left corner with
    // (0, 1).
    const float xs[4] = {x, x + w, x, x + w}, ys[4] = {y, y, y + h, y + h};
    const uint32_t cs[4] = {c0, c0, c1, c1};
    for (int i = 0; i < 4; ++i)
        rp->ownVerts[i] = TLVertex{xs[i], ys[i],       ComputeDepth(rhw),         rhw,
                                   cs[i], 0xFF000000u, static_cast<float>(i & 1), static_cast<float>(i >> 1)};
    rp->verts = rp->ownVerts;
    rp->numVerts = 4;
    rp->numIndices = 0;
    rp->primType = 5;
    rp->tex = tex;
    return rp;
}

void DrawFrame(CTexture* checker, CTexture* keyed, float t) {
    g_renderer->m_bgColor = 0xFF202830;
    g_renderer->ClearToBackground();
    const int w = g_renderer->GetWidth(), h = g_renderer->GetHeight();
    // A floor in perspective: far rows narrow, texture coordinates corrected per pixel.
    RPQuad* floor = g_renderer->BorrowRP();
    // rhw is the reciprocal of the distance, so the near edge has the larger value. Halfway down
    // the screen v is (0.5 / 40) / (0.5 / 400 + 0.5 / 40) = 0.91, not 0.5, which squeezes the
    // checks towards the far edge.
    const float farRhw = 1.0f / 400.0f, nearRhw = 1.0f / 40.0f;
    const TLVertex fv[4] = {
        {w * 0.4f, h * 0.45f, ComputeDepth(farRhw), farRhw, 0xFF808080, 0xFF000000, 0, 0},
        {w * 0.6f, h * 0.45f, ComputeDepth(farRhw), farRhw, 0xFF808080, 0xFF000000, 1, 0},
        {0.0f, static_cast<float>(h), ComputeDepth(nearRhw), nearRhw, 0xFFFFFFFF, 0xFF000000, 0, 1},
        {static_cast<float>(w), static_cast<float>(h), ComputeDepth(nearRhw), nearRhw, 0xFFFFFFFF, 0xFF000000,
         1, 1}};
    for (int i = 0; i < 4; ++i)
        floor->ownVerts[i] = fv[i];
    floor->verts = floor->ownVerts;
    floor->numVerts = 4;
    floor->numIndices = 0;
    floor->primType = 5;
    floor->tex = checker;
    g_renderer->AddRP(floor, 0);
    // Gouraud, colour-keyed sprite, translucent and additive quads.
    g_renderer->AddRP(Quad(40, 40, 160, 120, 0xFFFF4040, 0xFF40FF40, 0.5f, nullptr), 0);
    g_renderer->AddRP(Quad(240, 40, 128, 128, 0xFFFFFFFF, 0xFFFFFFFF, 0.4f, keyed), 0);
    // The two translucent quads swing 60 pixels in opposite directions, so their overlap grows and
    // shrinks and blending shows both over the background and over each other.
    const float dx = 60.0f * std::sin(t);
    g_renderer->AddRP(Quad(400 + dx, 60, 160, 100, 0x80FF8000, 0x8000FFFF, 0.3f, nullptr), RP_ALPHA);
    g_renderer->AddRP(Quad(480 - dx, 100, 160, 100, 0xFF2040A0, 0xFFA02040, 0.35f, nullptr),
                      RP_ALPHA | RP_ADDITIVE);
    // Interface: a filled rectangle, a textured one and a thick line drawn over everything.
    DrawColorRect(20, h - 60, 200, 40, 0xC0000000);
    DrawTextureRectF(30, h - 55, 30, 30, 0xFFFFFFFF, checker);
    DrawThickLine(240, static_cast<float>(h - 40), 420, static_cast<float>(h - 40 - 30 * std::cos(t)), 3,
                  nullptr, 0xFFFFFFFF);
    // Runs after the whole frame has been handed over; main then presents the result with Flip.
    g_renderer->DrawScene();
}

const char kUsage[] = "usage: veldraw [OUT.bmp]\n"
                      "Draws a test frame for a few seconds; OUT.bmp also receives the frame.\n";

} // namespace

int main(int argc, char** argv) {
    // A returned value means the arguments were already dealt with, and it becomes the exit
    // status.
    if (auto rc = tool::CheckArgs("veldraw", kUsage, argc, argv))
        return *rc;
    // At most one argument, the output name, is accepted. Status 2 marks wrong usage, 1 a window
    // or device that did not open.
    if (argc > 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    plat::WindowDesc desc;
    desc.title = "veldraw";
    desc.width = 640;
    desc.height = 480;
    std::string error;
    auto window = plat::Window::Create(desc, &error);
    if (!window) {
        std::fprintf(stderr, "veldraw: %s\n", error.c_str());
        return 1;
    }
    window->Show();
    const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
    if (g_3dDevice.Init(window.get(), nullptr, &dev, nullptr, 6) != 0) {
        std::fprintf(stderr, "veldraw: the device did not open\n");
        return 1;
    }
    // Quad and DrawFrame reach the renderer through this global, so it must be set before the
    // first frame.
    g_renderer = g_3dDevice.CreateRenderer();
    CTexture* checker = Checker(64, false);
    CTexture* keyed = Checker(64, true);
    const uint32_t start = plat::TimeMs();
    int frames = 0;
    while (plat::TimeMs() - start < 3000) {
        plat::Message m;
        // Empties the message queue before each frame, so the window keeps responding while the
        // loop runs.
        while (window->PeekMessage(m))
            window->Dispatch(m);
        // 400 ms make one radian: the 3 seconds reach t = 7.5, a little more than one full swing
        // of 6.28.
        DrawFrame(checker, keyed, static_cast<float>(plat::TimeMs() - start) / 400.0f);
        g_renderer->Flip(false);
        ++frames;
    }
    std::printf("veldraw: %d frames in 3 s, texel offsets %.3f %.3f\n", frames, g_texelOffsetU,
                g_texelOffsetV);
    // Comes after the loop, so the picture belongs to the last frame, and before the renderer is
    // destroyed.
    if (argc > 1)
        g_renderer->SaveScreenShotBmp(argv[1], nullptr);
    // Teardown reverses the order of creation: textures, renderer, then device.
    delete checker;
    delete keyed;
    g_3dDevice.DestroyRenderer(g_renderer);
    g_3dDevice.Release();
    return 0;
}
