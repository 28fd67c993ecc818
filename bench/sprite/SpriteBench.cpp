// Sprite drawing through the sprite-texture cache and text layout of mixed Korean and Latin.
#include "3dlib/3dDevice.h"
#include "3dlib/DC.h"
#include "3dlib/Renderer.h"
#include "3dlib/TextDC.h"
#include "3dlib/Texture.h"
#include "Sprites.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/ActRes.h"
#include "res/SprRes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace vel::test;

namespace {

struct Device {
    plat::gfx::MemoryOutput output{800, 600};
    CRenderer* renderer = nullptr;
    Device() {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        plat::SetManualClock(true, 100000);
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        g_3dDevice.Init(&output, nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER);
        g_3dDevice.SetTexelCalibration(false);
        renderer = g_3dDevice.CreateRenderer();
        g_renderer = renderer;
    }
    ~Device() {
        g_texMgr.DestroyAll();
        g_3dDevice.DestroyRenderer(renderer);
        g_renderer = nullptr;
        g_3dDevice.Release();
    }
};

/// 60 sprite images of character-like sizes, an action of one clip per image.
struct Scene {
    CSprRes spr;
    std::vector<CMotion> motions;
    Scene() {
        SprFile f;
        for (int i = 0; i < 60; ++i)
            f.indexed.push_back(PatternImage(24 + (i * 7) % 90, 40 + (i * 13) % 100, 3));
        const auto b = f.Bytes();
        spr.LoadFromMemory(b.data(), b.size());
        for (int i = 0; i < 60; ++i) {
            CMotion m;
            CSprClip c;
            c.sprIndex = i;
            c.x = -20;
            c.y = -60;
            m.m_sprClips = {c};
            m.m_numClips = 1;
            motions.push_back(m);
        }
    }
};

// 1,000 sprite frames a frame: cache look-ups (and the first uploads) and drawing into a window
// surface the size of the screen.
void BM_DrawThousandFrames(benchmark::State& state) {
    Device dev;
    Scene scene;
    CDCBitmap dc(800, 600);
    int frame = 0;
    for (auto _ : state) {
        dc.ClearSurface(nullptr, 0);
        for (int i = 0; i < 1000; ++i) {
            const CMotion& m = scene.motions[static_cast<size_t>(i % 60)];
            dc.DrawMotionTextured(0, 0, 800, 600, &scene.spr, &m, 40 + (i * 37) % 720, 80 + (i * 53) % 500,
                                  1.0f, nullptr);
        }
        plat::AdvanceTime(16);
        if (++frame % 60 == 0)
            g_renderer->ExpireSprTextures();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DrawThousandFrames)->Unit(benchmark::kMillisecond);

// Cache look-ups alone (hits), the part every sprite pays each frame.
void BM_CacheHits(benchmark::State& state) {
    Device dev;
    Scene scene;
    float uv[4];
    for (const auto& img : scene.spr.m_sprites[0])
        g_renderer->AddSprTexture(img.get(), scene.spr.m_pal, uv);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(g_renderer->FindSprTexture(
                scene.spr.m_sprites[0][static_cast<size_t>(i % 60)].get(), scene.spr.m_pal, uv));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CacheHits);

// The software path: run-length decoding straight into the surface.
void BM_DrawMotionRle(benchmark::State& state) {
    Scene scene;
    CDCBitmap dc(800, 600);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            dc.DrawMotion(40 + (i * 37) % 720, 80 + (i * 53) % 500, &scene.spr,
                          &scene.motions[static_cast<size_t>(i % 60)], scene.spr.m_pal);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DrawMotionRle)->Unit(benchmark::kMillisecond);

// 10,000 characters of mixed Korean and Latin text: measured and drawn line by line (glyphs cached
// after the first pass).
void BM_TextTenThousandChars(benchmark::State& state) {
    const std::string line = plat::codepage::K("안녕하세요 Velmeria 모험가님, 오늘의 퀘스트: 10 slimes!");
    const unsigned cp = 949;
    int chars = 0;
    for (const char* p = line.data(); p < line.data() + line.size();
         p = plat::codepage::CharNext(cp, p, line.data() + line.size()))
        ++chars;
    const int lines = (10000 + chars - 1) / chars;
    CDCBitmap dc(800, 600);
    for (auto _ : state) {
        CTextDC t(&dc);
        t.SetFont(0, 12, 0);
        for (int i = 0; i < lines; ++i) {
            plat::Size s;
            t.GetTextExtentTagged(line.c_str(), static_cast<int>(line.size()), &s);
            t.TextOutTagged(4, (i * 14) % 580, line.c_str(), static_cast<int>(line.size()));
        }
    }
    state.SetItemsProcessed(state.iterations() * lines * chars);
}
BENCHMARK(BM_TextTenThousandChars)->Unit(benchmark::kMillisecond);

} // namespace
