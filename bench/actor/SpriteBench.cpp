// Sprite objects against bare quads: 500 objects of three clips with shadows drawn at 1024 × 768
// through the sprite-layer drawing, beside 500 sprite quads handed straight to the renderer; and
// the pick tree's query over 500 areas beside a linear scan of the same areas.
#include "../common/SceneDevice.h"
#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "PakFixture.h"
#include "Sprites.h"
#include "actor/RenderObject.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"
#include "world/ActorPickNode.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace vel::test;

// Compares two higher-level paths with their simplest equivalents: sprite objects with hand-made
// quads, and the pick tree with a plain loop over the areas. The drawing cases share a scene that
// writes its own sprite files, loads them into objects and sets up the camera. The picking cases
// need no device, only a repeatable set of areas and the same sequence of points. Setup runs
// before each timed loop, so file loading and tree building are not measured.
constexpr int kObjects = 500;

// Supplies the per-tick hook as a stub; the benches call Render directly.
class Figure : public CRenderObject {
  public:
    bool OnProcess() override { return true; }
};

/// Three 64 × 96 true-colour clips per motion (body, head, cloak) and a shadow.
struct Scene {
    ScopedClientFolder folder;
    benchscene::SceneDevice device;
    std::vector<std::unique_ptr<Figure>> objects;
    CMatrix view;
    std::unique_ptr<CTexture> quadTexture;

    Scene() {
        SprFile spr;
        for (int k = 0; k < 3; ++k) {
            SprTrueImage img;
            img.width = 64;
            img.height = 96;
            // Walks the image row by row, with i % 64 as x and i / 64 as y. Texels inside a circle
            // around (32, 48) are opaque and the rest transparent; the squared radius shrinks from
            // 900 to 700 to 500, so the upper clips leave parts of the lower ones showing.
            for (int i = 0; i < 64 * 96; ++i)
                img.argb.push_back((i % 64 - 32) * (i % 64 - 32) + (i / 64 - 48) * (i / 64 - 48) <
                                           900 - k * 200
                                       ? 0xFF204080u + static_cast<uint32_t>(k * 0x303000)
                                       : 0u);
            spr.trueColour.push_back(img);
        }
        ActFile act;
        ActMotionDef m;
        for (int k = 0; k < 3; ++k) {
            ActClip c;
            c.x = -32;
            // The clips are staggered downwards by 8, at -96, -88 and -80, so they overlap without
            // coinciding.
            c.y = -96 + k * 8;
            c.sprIndex = k;
            c.type = 1;
            c.width = 64;
            c.height = 96;
            m.clips.push_back(c);
        }
        act.actions.push_back({m});
        ActFile shadow;
        ActMotionDef sm;
        ActClip sc;
        sc.x = -32;
        sc.y = -8;
        sc.type = 1;
        // Half alpha makes the shadow translucent. Its clip leaves the image index at its default.
        sc.rgba[3] = 128;
        sm.clips.push_back(sc);
        shadow.actions.push_back({sm});
        folder.Write("data/sprite/figure.spr", spr.Bytes());
        folder.Write("data/sprite/figure.act", act.Bytes());
        // The shadow reuses the figure's images under its own name; only the action file differs.
        // All four files must exist before the objects below load theirs.
        folder.Write("data/sprite/shadow.spr", spr.Bytes());
        folder.Write("data/sprite/shadow.act", shadow.Bytes());
        // A camera 300 units back, looking down 45 degrees at a field of figures.
        view.MakeView(vector3d{0, -212, -212}, vector3d{0, 0, 0}, vector3d{0, -1, 0});
        std::minstd_rand rng(3);
        for (int i = 0; i < kObjects; ++i) {
            auto o = std::make_unique<Figure>();
            o->SetSpr("figure.spr");
            o->SetAct("figure.act");
            o->m_isShadowOn = 1;
            o->m_isPickable = 1;
            // Drawn about 64 × 96 pixels, like the bare quads, over the whole screen.
            o->m_zoom = 0.72f;
            // Spreads the objects from -45 to 44 across and -30 to 29 in depth. The cast to int
            // comes before the subtraction so that the unsigned remainder cannot wrap.
            o->m_pos = {static_cast<float>(static_cast<int>(rng() % 90) - 45), 0,
                        static_cast<float>(static_cast<int>(rng() % 60) - 30)};
            objects.push_back(std::move(o));
        }
        // The height is 128 while the quads are 96 tall, so they use only the top three quarters
        // of the texture.
        quadTexture = std::make_unique<CTexture>(64, 128, TF_A8R8G8B8);
    }
    ~Scene() {
        // Objects and texture are released while the device is still up; as a member it is
        // destroyed only after this body ends.
        objects.clear();
        quadTexture.reset();
    }
};

void BM_SpriteObjects(benchmark::State& state) {
    Scene scene;
    size_t quads = 0;
    for (auto _ : state) {
        g_renderer->Clear(true);
        for (auto& o : scene.objects)
            o->Render(scene.view);
        // Read before DrawScene, while the list still holds what the objects just added. It covers
        // this one list and keeps the last frame's figure.
        quads = g_renderer->m_rpAlphaZwriteList.size();
        g_renderer->DrawScene();
        g_renderer->Flip(false);
    }
    state.counters["objects"] = kObjects;
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_SpriteObjects)->Unit(benchmark::kMillisecond);

void BM_SpriteQuads(benchmark::State& state) {
    Scene scene;
    // Seeded once outside the loop, so the quads move from frame to frame, but each run repeats
    // the same sequence of frames.
    std::minstd_rand rng(7);
    for (auto _ : state) {
        g_renderer->Clear(true);
        for (int i = 0; i < kObjects; ++i) {
            RPQuad* rp = g_renderer->BorrowRP();
            // The ranges stop at 959 and 671, so a 64 by 96 quad never crosses the screen edge and
            // no clipping enters the time.
            const float x = static_cast<float>(rng() % (1024 - 64)),
                        y = static_cast<float>(rng() % (768 - 96));
            const float rhw = 1.0f / (20.0f + static_cast<float>(rng() % 1000));
            const float xs[4] = {x, x + 64, x, x + 64}, ys[4] = {y, y, y + 96, y + 96};
            // The lower edge samples at 0.75, which is 96 of the texture's 128 rows, so one texel
            // falls on one pixel.
            const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 0.75f, 0.75f};
            for (int k = 0; k < 4; ++k)
                rp->ownVerts[k] =
                    TLVertex{xs[k], ys[k], ComputeDepth(rhw), rhw, 0xFFFFFFFFu, 0xFF000000u, us[k], vs[k]};
            rp->tex = scene.quadTexture.get();
            rp->srcAlphaMode = 5;
            rp->destAlphaMode = 6;
            g_renderer->AddRP(rp, 0x101);
        }
        g_renderer->DrawScene();
        g_renderer->Flip(false);
    }
    state.counters["quads"] = kObjects;
}
BENCHMARK(BM_SpriteQuads)->Unit(benchmark::kMillisecond);

// Makes the same 500 areas on every call, so the tree and the scan search identical data. The
// largest right edge is 1019 and the largest bottom 763, which keeps every area inside the 1024 by
// 768 screen.
std::vector<CPickArea> Areas() {
    std::minstd_rand rng(5);
    std::vector<CPickArea> areas(kObjects);
    for (CPickArea& a : areas) {
        a.left = static_cast<float>(rng() % 980);
        a.top = static_cast<float>(rng() % 700);
        a.right = a.left + 40;
        a.bottom = a.top + 64;
        // Near and far are equal, so each area lies at a single depth between 0.001 and 1.0; the
        // small offset keeps it from being zero.
        a.nearDepth = a.farDepth = static_cast<float>(rng() % 1000) / 1000.0f + 0.001f;
    }
    return areas;
}

void BM_PickTreeFind(benchmark::State& state) {
    const std::vector<CPickArea> areas = Areas();
    CActorPickNode tree;
    const int screen[4] = {0, 0, 1024, 768};
    // The tree needs its bounds before areas go in. The benchmark argument, 0 or 1, is passed as
    // the first parameter, so the two cases compare differently built trees.
    tree.Build(static_cast<int>(state.range(0)), screen);
    for (const CPickArea& a : areas)
        tree.AddArea(new CPickArea(a));
    // The linear scan uses the same seed and draws x and y in the same order, so both look up the
    // same points and bear the same cost for generating them.
    std::minstd_rand rng(9);
    for (auto _ : state) {
        const float x = static_cast<float>(rng() % 1024), y = static_cast<float>(rng() % 768);
        benchmark::DoNotOptimize(tree.Find(x, y));
    }
}
BENCHMARK(BM_PickTreeFind)->Arg(0)->Arg(1);

void BM_PickLinearScan(benchmark::State& state) {
    const std::vector<CPickArea> areas = Areas();
    std::minstd_rand rng(9);
    for (auto _ : state) {
        const float x = static_cast<float>(rng() % 1024), y = static_cast<float>(rng() % 768);
        const CPickArea* best = nullptr;
        // Visits all 500 areas for each point. Bounds are strict, so an area from 100 to 140 is
        // hit at 101 but not at 100 or 140. On equal priority the earlier area stays, and the
        // result is null when nothing is hit.
        for (const CPickArea& a : areas)
            if (a.left < x && x < a.right && a.top < y && y < a.bottom &&
                (!best || a.Priority() > best->Priority()))
                best = &a;
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_PickLinearScan);

} // namespace
