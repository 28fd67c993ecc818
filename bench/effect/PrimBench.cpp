// The effect primitives against bare triangles: the drawing pass of 200 kind-60 walls (four closed
// slots) and 100 kind-74 repeated rings (255 quads each), of 200 kind-101 bolts (216 quads each)
// and 100 kind-121 spike rings, and of 200 kind-136 spiral columns and 500 kind-140 flip-books,
// timed beside the same triangles handed straight to the renderer; and a warm tick of all of
// them. Ticks and drawn frames are counted for heap allocations (none expected).
#include "../common/SceneDevice.h"
#include "../common/SceneMode.h"
#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "HeapCount.h"
#include "PakFixture.h"
#include "PrimSprites.h"
#include "actor/RenderObject.h"
#include "app/ModeMgr.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateDisplay.h"
#include "world/View.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <vector>

namespace {

/// The primitives of a scene.
enum class Prims { Walls, Bolts, Facing };

/// Runs `body` once an iteration and counts its heap allocations under `counter`; with
/// `resetLists` the renderer's lists are emptied after each, untimed.
template <class Body>
void Counted(benchmark::State& state, Body body, const char* counter, bool resetLists = true) {
    // Counts what `body` allocates by reading the program-wide counter just before and after it;
    // what ResetLists allocates falls outside the two readings.
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        body();
        allocations += g_allocations.load() - before;
        // Drawing only adds to the renderer's lists, since no frame is presented here. Left alone
        // they would grow with the iteration count and later rounds would not measure the same
        // work.
        if (resetLists) {
            state.PauseTiming();
            g_renderer->ResetLists();
            state.ResumeTiming();
        }
    }
    // An average over the iterations: one stray allocation in 1,000 rounds shows as 0.001, not as
    // zero.
    state.counters[counter] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

/// A game mode with a camera over the origin, one master effect without an owner holding the
/// primitives, and a copy of the triangles one drawing pass hands the renderer.
struct Scene {
    vel::test::ScopedClientFolder folder;
    benchscene::SceneDevice device;
    std::unique_ptr<CGameMode> mode;
    // Declared after the mode and before the primitives that point to it. The primitives belong to
    // `prims`, not to the master.
    CVelEffect master;
    std::vector<std::unique_ptr<CEffectPrim>> prims;
    std::vector<TriangleRecord> straight;

    /// The ring walls by default; 200 kind-101 bolts of four 20-point slots and 100 kind-121 spike
    /// rings of four slots; or the camera-facing kinds.
    explicit Scene(Prims kind = Prims::Walls) {
        const bool bolts = kind == Prims::Bolts;
        // Seeded before the first primitive is made, so that the random numbers drawn while
        // building and warming up repeat from run to run.
        plat::SeedRandom(1);
        mode = benchscene::GameModeOverOrigin();
        g_displayState.m_isEffectOn = 1;
        g_frameTicks = 1;
        // One texture shared by all the primitives as a plain pointer. The texture manager drops
        // it in the device's destructor, which runs after the primitives are gone.
        CTexture* wall = g_texMgr.GetTexture("effect\\prim_wall.bmp", false);
        // The kind is tested in the loop condition, so for other scenes the loop ends before its
        // first round. Indices 0 to 199 give bolts, 200 to 299 spike rings.
        for (int i = 0; i < 300 && bolts; ++i)
            prims.push_back(BoltOrSpikes(i, wall));
        if (kind == Prims::Facing)
            AddFacingKinds();
        for (int i = 0; i < 300 && kind == Prims::Walls; ++i) {
            auto p = std::make_unique<CEffectPrim>();
            const bool ring = i < 200;
            p->Init(&master, ring ? 60 : 74, 0, 0, 0);
            // A grid of 20 columns and 15 rows, 10 units apart and centred on the origin: x runs
            // from -95 to 95 and z from -70 to 70. Number 217 stands at column 17, row 10, so at x
            // = 75, z = 30.
            p->m_pos = {static_cast<float>(i % 20 * 10 - 95), 0, static_cast<float>(i / 20 * 10 - 70)};
            // About a thousand million ticks, far more than the warm-up and the timed ticks use,
            // so that the primitive does not run out during a measurement.
            p->m_duration = 1 << 30;
            // The same 5 that TimeStraight passes to AddVerticesRP, so that both sides of the
            // comparison submit with equal flags.
            p->m_renderFlags = 5;
            p->m_size = 5;
            p->m_textures = {wall};
            // The slots differ so that they do not draw the same ring: slots 0 to 3 have heights 8
            // to 11, radii 3 to 6 and start angles 0, 40, 80 and 120. Kind 74 gets the first three
            // only.
            for (int k = 0; k < (ring ? 4 : 3); ++k) {
                RingSlot& s = p->m_ring[k];
                s.active = 1;
                s.alpha = 120;
                s.param = -1;
                s.arc = 360;
                s.height = 8 + static_cast<float>(k);
                s.radius = 3 + static_cast<float>(k);
                s.tilt = 90;
                s.startAngle = static_cast<int16_t>(k * 40);
                s.pointFlag[0] = static_cast<uint8_t>(k % 3);
                // All points take the slot's own height, so the rim starts level.
                for (float& h : s.pointHeight)
                    h = s.height;
            }
            prims.push_back(std::move(p));
        }
        // The camera-facing kinds after thirty ticks: the columns have brightened, the flip-books
        // hold their last frame.
        for (int t = 0; t < (kind == Prims::Facing ? 30 : 120); ++t)
            Tick();
        // The bolts fade as they grow: they are drawn at full strength.
        for (int i = 0; i < 200 && bolts; ++i)
            for (RingSlot& s : prims[static_cast<size_t>(i)]->m_ring)
                s.alpha = 250;
        // One drawing pass fills each primitive's m_tris, which is then copied. The lists are
        // emptied before it, and again after it so that the first timed frame starts with none of
        // its entries.
        g_renderer->ResetLists();
        Draw();
        // Records without a texture are skipped. The rest are copied by value, so later ticks and
        // draws of the primitives do not change the straight run's input.
        for (const auto& p : prims)
            for (const TriangleRecord& t : p->m_tris)
                if (t.tex)
                    straight.push_back(t);
        g_renderer->ResetLists();
    }
    // Cuts the link between master and primitives in both directions before either goes, so that
    // neither's destruction can reach the other. This body runs before the members are destroyed,
    // so the device and its textures are still there while the primitives are freed.
    ~Scene() {
        master.m_primList.clear();
        for (auto& p : prims)
            p->m_master = nullptr;
        prims.clear();
        // The global mode pointer is cleared before the mode itself is freed, so that it never
        // points to a dead object.
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_modeType = 0;
        mode.reset();
    }
    // `i` chooses the kind (a bolt below 200, a spike ring from there on) and also the place on
    // the same 20-column grid as the walls. The caller owns the result; the master is only pointed
    // to.
    std::unique_ptr<CEffectPrim> BoltOrSpikes(int i, CTexture* wall) {
        auto p = std::make_unique<CEffectPrim>();
        const bool bolt = i < 200;
        // Init comes first, so that the values set below stand whatever it sets up for the kind.
        p->Init(&master, bolt ? 101 : 121, 0, 0, 0);
        p->m_pos = {static_cast<float>(i % 20 * 10 - 95), 0, static_cast<float>(i / 20 * 10 - 70)};
        p->m_duration = 1 << 30;
        p->m_renderFlags = 5;
        p->m_textures = {wall};
        p->m_offset = p->m_pos;
        // A bolt's four slots share radius 2 and are told apart by their tilts 0, 90, 180 and 270.
        // A spike ring's slots share tilt 70 and are told apart by their radii 3 to 6. No alpha is
        // set here: the constructor raises the bolts' to 250 after the warm-up.
        for (int k = 0; k < 4; ++k) {
            RingSlot& s = p->m_ring[k];
            s.active = 1;
            s.arc = 360;
            s.height = bolt ? 0.2f : 6;
            s.tilt = static_cast<int16_t>(bolt ? k * 90 : 70);
            s.radius = bolt ? 2 : 3 + static_cast<float>(k);
            s.extra[0] = p->m_pos.x;
            s.extra[2] = p->m_pos.z;
            s.extra[3] = 0.5f;
            s.extra[4] = 20;
        }
        return p;
    }
    /// 200 spiral columns (four slots, past the record limit) and 500 tiles of four flip-books each.
    void AddFacingKinds() {
        // 28 columns by 25 rows hold exactly 700 primitives, x from -95 to 94 and z from -70 to
        // 74. The first 200 are the columns, which fill seven rows and the first four places of
        // the eighth.
        CTexture* spot = g_texMgr.GetTexture("effect\\prim_spot.bmp", false);
        for (int i = 0; i < 700; ++i) {
            auto p = std::make_unique<CEffectPrim>();
            const bool spiral = i < 200;
            p->Init(&master, spiral ? 136 : 140, 0, 0, 0);
            p->m_pos = {static_cast<float>(i % 28 * 7 - 95), 0, static_cast<float>(i / 28 * 6 - 70)};
            p->m_duration = 1 << 30;
            p->m_renderFlags = 5;
            p->m_textures = {spot, spot, spot, spot};
            for (int k = 0; k < 4; ++k) {
                RingSlot& s = p->m_ring[k];
                s.active = 1;
                s.alpha = spiral ? 100 : 200;
                s.radius = 1 + static_cast<float>(k);
                s.arc = static_cast<int16_t>(k * 30);
                // Slots 0 to 3 get 0, 2, 4 and 18, so the four do not start alike.
                s.pointFlag[2] = static_cast<uint8_t>(k == 3 ? 18 : k * 2);
                // Each slot stands one unit further along x and one further along negative y than
                // the one before: for a primitive at x = -95, slot 2 is at x = -93, y = -12.
                s.extra[0] = p->m_pos.x + static_cast<float>(k);
                s.extra[1] = -10 - static_cast<float>(k);
                s.extra[2] = p->m_pos.z;
            }
            prims.push_back(std::move(p));
        }
    }
    // Calls the primitives directly, without the effect manager or the master. Nothing is removed
    // from the list, so the number of primitives stays constant however long the run.
    void Tick() {
        for (auto& p : prims)
            p->OnProcess();
    }
    // Adds to the renderer's lists without emptying them or drawing a frame; the caller resets
    // them. Each primitive also rebuilds the m_tris that the constructor copies.
    void Draw() {
        const CMatrix& view = mode->m_view->GetViewMatrix();
        for (auto& p : prims)
            p->Render(view);
    }
};

/// The drawing pass of a scene, counted for heap allocations.
void TimeRender(benchmark::State& state, Prims kind) {
    // The scene is built and warmed up before the timed loop starts, so its cost is not measured.
    // No tick happens between frames, so the same state is drawn each time and the triangle count
    // taken at construction holds for the whole run.
    Scene scene(kind);
    Counted(
        state, [&] { scene.Draw(); }, "allocs/frame");
    state.counters["triangles"] = static_cast<double>(scene.straight.size());
}

/// The same triangles handed straight to the renderer.
void TimeStraight(benchmark::State& state, Prims kind) {
    Scene scene(kind);
    Counted(
        state,
        [&] {
            // The renderer receives the address of the record, not a temporary, and the records
            // stay in place in the scene until the lists are emptied.
            for (TriangleRecord& t : scene.straight)
                g_renderer->AddVerticesRP(&t, 5);
        },
        "allocs/frame");
    state.counters["triangles"] = static_cast<double>(scene.straight.size());
}

/// A warm tick of a scene, counted for heap allocations.
void TimeTick(benchmark::State& state, Prims kind) {
    // Ticks do not draw, so the lists are left alone and the timer is never paused. The scene ages
    // as the run goes on: the first timed tick follows the warm-up, and later ones continue from
    // there.
    Scene scene(kind);
    Counted(
        state, [&] { scene.Tick(); }, "allocs/tick", false);
}

// Read together with the straight run below: the gap between the two is what the primitives spend
// on working out their triangles.
void BM_PrimitivesRender(benchmark::State& state) { TimeRender(state, Prims::Walls); }
BENCHMARK(BM_PrimitivesRender)->Unit(benchmark::kMicrosecond);

void BM_TrianglesStraight(benchmark::State& state) { TimeStraight(state, Prims::Walls); }
BENCHMARK(BM_TrianglesStraight)->Unit(benchmark::kMicrosecond);

void BM_BoltsRender(benchmark::State& state) { TimeRender(state, Prims::Bolts); }
BENCHMARK(BM_BoltsRender)->Unit(benchmark::kMicrosecond);

void BM_BoltTrianglesStraight(benchmark::State& state) { TimeStraight(state, Prims::Bolts); }
BENCHMARK(BM_BoltTrianglesStraight)->Unit(benchmark::kMicrosecond);

void BM_BoltsTick(benchmark::State& state) { TimeTick(state, Prims::Bolts); }
BENCHMARK(BM_BoltsTick)->Unit(benchmark::kMicrosecond);

void BM_PrimitivesTick(benchmark::State& state) { TimeTick(state, Prims::Walls); }
BENCHMARK(BM_PrimitivesTick)->Unit(benchmark::kMicrosecond);

void BM_FacingRender(benchmark::State& state) { TimeRender(state, Prims::Facing); }
BENCHMARK(BM_FacingRender)->Unit(benchmark::kMicrosecond);

void BM_FacingStraight(benchmark::State& state) { TimeStraight(state, Prims::Facing); }
BENCHMARK(BM_FacingStraight)->Unit(benchmark::kMicrosecond);

void BM_FacingTick(benchmark::State& state) { TimeTick(state, Prims::Facing); }
BENCHMARK(BM_FacingTick)->Unit(benchmark::kMicrosecond);

/// The sprite and sphere kinds beside the same work handed straight to the renderer: 200 kind-5
/// sparks with ten-record trails of the two-clip spark, and 50 kind-14 spheres at step 18 (400
/// triangles each).
struct SpriteScene {
    // Supplies the folder, device, mode and master effect. It is a wall scene, so its 300 walls
    // exist as well, but they are neither ticked nor drawn after its constructor. Declared first,
    // it is destroyed last, after the sparks and spheres that use its device.
    Scene base;
    std::vector<std::unique_ptr<CEffectPrim>> sparks, spheres;
    std::vector<CSprQuad> quads;
    std::vector<TriangleRecord> triangles;

    SpriteScene() {
        const std::string sprite = std::string("data/sprite/") + vel::test::kPrimSparkPath;
        // The sprite files must be in the client folder before the first SetAct and SetSpr ask for
        // them.
        base.folder.Write(sprite + ".act", vel::test::PrimSparkAct().Bytes());
        base.folder.Write(sprite + ".spr", vel::test::PrimSparkSpr().Bytes());
        // The same path as the files above, in the form the resources are asked by: passed through
        // K and with backslashes for slashes.
        std::string name = plat::codepage::K(vel::test::kPrimSparkPath);
        for (char& c : name)
            if (c == '/')
                c = '\\';
        CTexture* wall = g_texMgr.GetTexture("effect\\prim_wall.bmp", false);
        for (int i = 0; i < 250; ++i) {
            auto p = std::make_unique<CEffectPrim>();
            const bool spark = i < 200;
            p->Init(&base.master, spark ? 5 : 14, 0, 0, 0);
            p->m_duration = 1 << 30;
            p->m_renderFlags = 5;
            if (spark) {
                p->SetAct((name + ".act").c_str());
                p->SetSpr((name + ".spr").c_str());
                p->m_flags = 0x1;
                p->m_speed = 0.2f;
                // Sparks stand 8 units apart in 20 columns and 10 rows, x from -76 to 76 and z
                // from -36 to 36.
                p->m_anchorOffset = {static_cast<float>(i % 20 * 8 - 76), -10,
                                     static_cast<float>(i / 20 * 8 - 36)};
                p->m_dirMatrix.m20 = 0.3f;
                p->m_dirMatrix.m21 = -0.2f;
                p->m_dirMatrix.m22 = 0;
                p->m_trailCount = 10;
                // Called once the sprite, speed, direction and trail length are in place, so that
                // the particles start from the final settings.
                p->InitParticles();
                sparks.push_back(std::move(p));
            } else {
                p->m_textures = {wall};
                // A step of 18 degrees gives 360 / 18 = 20 parts around and 180 / 18 = 10 bands;
                // at two triangles a piece that is 400 for each sphere.
                p->m_arcAngle = 18;
                p->m_radius = 6;
                p->m_spinSpeed = 2;
                p->m_anchorOffset = {static_cast<float>(i % 10 * 16 - 72), -20,
                                     static_cast<float>((i - 200) / 10 * 16 - 32)};
                spheres.push_back(std::move(p));
            }
        }
        // Twelve ticks, two more than a trail has records, before the first drawing pass is
        // recorded.
        for (int t = 0; t < 12; ++t)
            Tick();
        // The rectangles the sparks hand the renderer, each with the image its texture came from.
        g_renderer->ResetLists();
        // Must come before the texture lookup below, which searches for the textures the sprite's
        // images were drawn with.
        DrawSparks();
        // Leads back from a drawn quad's texture to its image. An image with a texture of its own
        // is entered under that, others under the one the renderer finds for image and palette.
        // The way back needs one image per texture, as a second would replace the first. GetImage
        // returns null past the last image of a type, which ends the inner loop.
        std::map<const CTexture*, const CSprImage*> images;
        const CSprRes* spr = sparks.front()->GetSpr();
        for (int type = 0; type < 2; ++type)
            for (int k = 0; const CSprImage* image = spr->GetImage(type, k); ++k) {
                float uv[4];
                images[image->m_tex ? image->m_tex : g_renderer->FindSprTexture(image, spr->m_pal, uv)] =
                    image;
            }
        // Sprite list 5 keeps each quad's own blend.
        for (const RPVertices* rp : g_renderer->m_rpOwnBlendList) {
            // Rebuilds the rectangle from three corners: vertex 0 is top left, 1 gives the right
            // edge and 2 the bottom. The half pixel in the vertex positions is taken off again, so
            // a vertex at x = 100.5 gives left = 100. Depths are taken over as the vertices' rhw.
            CSprQuad q;
            q.left = rp->verts[0].x - 0.5f;
            q.top = rp->verts[0].y - 0.5f;
            q.right = rp->verts[1].x - 0.5f;
            q.bottom = rp->verts[2].y - 0.5f;
            q.topDepth = rp->verts[0].rhw;
            q.bottomDepth = rp->verts[2].rhw;
            q.colour = rp->verts[0].diffuse;
            q.image = images[rp->tex];
            quads.push_back(q);
        }
        // Removes the sparks' entries before the spheres are drawn. Their triangles are then read
        // from m_tris, as in the base scene.
        g_renderer->ResetLists();
        DrawSpheres();
        for (const auto& p : spheres)
            for (const TriangleRecord& t : p->m_tris)
                if (t.tex)
                    triangles.push_back(t);
        g_renderer->ResetLists();
    }
    // Unlinks the primitives from the base's master first; the vectors free them after this body,
    // and the base follows. Clearing the list drops the walls' entries too, which the base's own
    // destructor would do anyway.
    ~SpriteScene() {
        for (auto* list : {&sparks, &spheres})
            for (auto& p : *list)
                p->m_master = nullptr;
        base.master.m_primList.clear();
    }
    // Moves the sparks and spheres only, so the base's walls add nothing to the measured tick.
    void Tick() {
        for (auto* list : {&sparks, &spheres})
            for (auto& p : *list)
                p->OnProcess();
    }
    void DrawSparks() {
        for (auto& p : sparks)
            p->Render(base.mode->m_view->GetViewMatrix());
    }
    void DrawSpheres() {
        for (auto& p : spheres)
            p->Render(base.mode->m_view->GetViewMatrix());
    }
};

// Times the sparks alone. The quad count comes from the pass recorded at construction, and it
// holds because the sparks are not ticked between frames.
void BM_SparkTrailsRender(benchmark::State& state) {
    SpriteScene scene;
    Counted(
        state, [&] { scene.DrawSparks(); }, "allocs/frame");
    state.counters["quads"] = static_cast<double>(scene.quads.size());
}
BENCHMARK(BM_SparkTrailsRender)->Unit(benchmark::kMicrosecond);

void BM_SparkQuadsStraight(benchmark::State& state) {
    SpriteScene scene;
    Counted(
        state,
        [&] {
            // The first spark's palette serves all quads, since all sparks load the same sprite.
            for (const CSprQuad& q : scene.quads)
                CRenderObject::AddSpriteQuad(q, scene.sparks.front()->GetSpr()->m_pal, 5, 0, 0);
        },
        "allocs/frame");
    state.counters["quads"] = static_cast<double>(scene.quads.size());
}
BENCHMARK(BM_SparkQuadsStraight)->Unit(benchmark::kMicrosecond);

void BM_SpheresRender(benchmark::State& state) {
    SpriteScene scene;
    Counted(
        state, [&] { scene.DrawSpheres(); }, "allocs/frame");
    state.counters["triangles"] = static_cast<double>(scene.triangles.size());
}
BENCHMARK(BM_SpheresRender)->Unit(benchmark::kMicrosecond);

void BM_SphereTrianglesStraight(benchmark::State& state) {
    SpriteScene scene;
    Counted(
        state,
        [&] {
            // The recorded triangles of all 50 spheres, in the order of the spheres, without the
            // work of computing them.
            for (TriangleRecord& t : scene.triangles)
                g_renderer->AddVerticesRP(&t, 1);
        },
        "allocs/frame");
    state.counters["triangles"] = static_cast<double>(scene.triangles.size());
}
BENCHMARK(BM_SphereTrianglesStraight)->Unit(benchmark::kMicrosecond);

void BM_SparksAndSpheresTick(benchmark::State& state) {
    SpriteScene scene;
    // One tick covers 200 sparks and 50 spheres together, so the time is their sum.
    Counted(
        state, [&] { scene.Tick(); }, "allocs/tick", false);
}
BENCHMARK(BM_SparksAndSpheresTick)->Unit(benchmark::kMicrosecond);

} // namespace
