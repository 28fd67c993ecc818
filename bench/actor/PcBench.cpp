// Dressed player characters against single sprites: 200 characters of eight layers (body and head
// anchored, two headgears by script priority, weapon, trail and shield, a robe asked of the
// scripts) drawn at 1024 × 768, beside 200 one-clip sprite objects; and the script calls one
// frame of the characters makes, alone, for their share.
#include "../common/LayerScene.h"
#include "../common/SceneDevice.h"
#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "PakFixture.h"
#include "Sprites.h"
#include "actor/Pc.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace benchscene;
using namespace vel::test;

// Measures what dressing a character costs by drawing layered characters and plain one-clip
// sprites from the same positions, each in its own benchmark. One scene type serves every case and
// always builds both populations, so the cases differ only in what their loops touch. A third case
// leaves drawing out and repeats just the script questions, whose time can then be set against the
// full character frame. Files and scripts must be in place before the objects are created, and the
// objects go before the scripts are removed.
constexpr int kCharacters = 200;

// The per-tick hook is a stub, since the bench goes straight to RenderLayers.
class Figure : public CPc {
  public:
    bool OnProcess() override { return true; }
};

// A bare render object with the same stub, drawn through RenderBody as the baseline.
class Plain : public CRenderObject {
  public:
    bool OnProcess() override { return true; }
};

struct Scene {
    ScopedClientFolder folder;
    benchscene::SceneDevice device;
    std::vector<std::unique_ptr<Figure>> characters;
    std::vector<std::unique_ptr<Plain>> sprites;
    CMatrix view;

    Scene() {
        const char* layers[8] = {"body", "head", "acc1", "acc2", "acc3", "weapon", "trail", "shield"};
        // Each layer gets files of its own, so the characters draw from eight different sprites.
        // Only the body is anchored at -30. Colours step by 0x10 per channel, ending at 0xFF80A0C0
        // for the shield.
        for (int i = 0; i < 8; ++i) {
            folder.Write(std::string("data/sprite/pc/") + layers[i] + ".act",
                         LayerAct(i == 0 ? -30 : -36, 48).Bytes());
            folder.Write(std::string("data/sprite/pc/") + layers[i] + ".spr",
                         LayerSpr(0xFF103050u + static_cast<uint32_t>(i) * 0x101010u).Bytes());
        }
        folder.Write("data/sprite/plain.act", LayerAct(0, 48).Bytes());
        folder.Write("data/sprite/plain.spr", LayerSpr(0xFF204080u).Bytes());

        InstallLayerScripts();

        // Places the eye about 300 units from the origin, equally far up and back, for a view 45
        // degrees downwards with negative y as up.
        view.MakeView(vector3d{0, -212, -212}, vector3d{0, 0, 0}, vector3d{0, -1, 0});
        // The fixed seed gives every benchmark the same crowd, so their times can be compared
        // within a run and between runs.
        std::minstd_rand rng(3);
        for (int i = 0; i < kCharacters; ++i) {
            auto c = std::make_unique<Figure>();
            for (int l = 0; l < 8; ++l) {
                // Names use the client's backslash form and are relative to data/sprite, so
                // "pc\body.act" has to find the file written above as data/sprite/pc/body.act.
                c->LoadLayerAct(l, std::string("pc\\") + layers[l] + ".act");
                c->LoadLayerSpr(l, std::string("pc\\") + layers[l] + ".spr");
            }
            c->m_accessory[0] = 5;
            c->m_accessory[1] = 6;
            c->m_accessory[2] = 0; // two headgears drawn
            c->m_robe = 1;         // asked of the scripts twice a frame; the scene has no robe files
            c->m_isPickable = 1;
            c->m_baseAction = 32;
            // Picks one of the actions 32 to 39, eight from the base action on, which stay below
            // the 48 passed to LayerAct.
            c->m_curAction = 32 + static_cast<int>(rng() % 8);
            c->m_pos = {static_cast<float>(static_cast<int>(rng() % 90) - 45), 0,
                        static_cast<float>(static_cast<int>(rng() % 60) - 30)};
            characters.push_back(std::move(c));
            auto s = std::make_unique<Plain>();
            s->SetAct("plain.act");
            s->SetSpr("plain.spr");
            s->m_isPickable = 1;
            // The plain sprite stands exactly where its character does, so both cases cover the
            // same spots on the screen.
            s->m_pos = characters.back()->m_pos;
            sprites.push_back(std::move(s));
        }
    }
    ~Scene() {
        characters.clear();
        sprites.clear();
        RemoveLayerScripts();
    }
};

void BM_DressedCharacters(benchmark::State& state) {
    Scene scene;
    size_t quads = 0;
    for (auto _ : state) {
        g_renderer->Clear(true);
        for (auto& c : scene.characters)
            c->RenderLayers(scene.view, 0, 0);
        // Counted after the characters have filled the lists and before DrawScene works through
        // them. The layers may land in either list, hence the sum; the counter reports the last
        // frame.
        quads = g_renderer->m_rpAlphaZwriteList.size() + g_renderer->m_rpAlphaList.size();
        g_renderer->DrawScene();
        g_renderer->Flip(false);
    }
    state.counters["characters"] = kCharacters;
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_DressedCharacters)->Unit(benchmark::kMillisecond);

void BM_SingleSprites(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        g_renderer->Clear(true);
        for (auto& s : scene.sprites)
            s->RenderBody(scene.view, false);
        g_renderer->DrawScene();
        g_renderer->Flip(false);
    }
    // One plain sprite is made per character, so the character count is also the object count.
    state.counters["objects"] = kCharacters;
}
BENCHMARK(BM_SingleSprites)->Unit(benchmark::kMillisecond);

/// The script calls of one frame of the characters: two robe questions and two headgear
/// priorities each.
void BM_CharacterScriptCalls(benchmark::State& state) {
    // Nothing is drawn here, but the scene is still needed: it installs the scripts and holds the
    // characters that are asked.
    Scene scene;
    CLuaScript* lua = DataMainScript();
    for (auto _ : state) {
        for (auto& c : scene.characters) {
            // The answers are unused, so each goes through DoNotOptimize to keep the compiler from
            // dropping the work.
            benchmark::DoNotOptimize(c->IsRobeOnTop());
            benchmark::DoNotOptimize(c->IsRobeOnTop());
            for (int layer : {2, 3}) {
                // Stays -1 when the script lacks the function, in which case only the lookup is
                // timed.
                int priority = -1;
                if (lua->IsFunction("GetLayerPriority"))
                    LuaCallFunction(lua, "GetLayerPriority", "ddd>d", 0, layer, 5, &priority);
                benchmark::DoNotOptimize(priority);
            }
        }
    }
    // Two robe questions and two priorities for each of 200 characters make 800 calls per
    // iteration; divide the time by this for the cost of one.
    state.counters["calls"] = kCharacters * 4;
}
BENCHMARK(BM_CharacterScriptCalls)->Unit(benchmark::kMillisecond);

} // namespace
