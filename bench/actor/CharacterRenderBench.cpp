// Character NPCs, built into quads every frame: 100 dressed characters (body and hair anchored, two
// headgears by script priority, a garment asked of the scripts) through `BuildWorldQuads` at
// 1024 x 768, as a ratio ("per_pc_layers") to the same looks drawn as player-character layers in
// the same run.
#include "../common/LayerScene.h"
#include "../common/SceneDevice.h"
#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "PakFixture.h"
#include "Sprites.h"
#include "actor/Pc.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"
#include "res/UIResourceMgr.h"
#include "state/GameStateData.h"
#include "state/GameStateSprites.h"
#include "ui/windows/shop/CharacterRender.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace benchscene;
using namespace vel::test;

// Builds one hundred identically dressed characters twice over, once as player objects and once as
// shop-style character renderers, and times the second kind. Both sets share looks, directions and
// positions, so the ratio of their frame times reflects the drawing path and not the content. The
// scene writes its sprite, action and layer-order files first, installs the scripts, and only then
// creates the characters that load from them. The benchmark loop times NPC frames alone; the ratio
// comes from two short timings made after it.
constexpr int kCharacters = 100, kJob = 0, kSex = 1, kHair = 2;

// Fills in the per-tick hook with a stub; the bench calls the drawing methods directly and never
// steps the character.
class Figure : public CPc {
  public:
    bool OnProcess() override { return true; }
};

// Turns a client file name in code page 949 into a UTF-8 path in the folder: "a\b.act" under
// "data/sprite/" becomes "data/sprite/a/b.act". Replacing byte by byte after the conversion hits
// only real separators, since no multi-byte UTF-8 character contains a backslash byte.
std::string Path(const std::string& prefix, const std::string& clientName) {
    std::string path = prefix + plat::codepage::ToUtf8(clientName, 949);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

struct Scene {
    // Declared ahead of the device and so destroyed after it, which keeps the files in place for
    // as long as the device exists.
    ScopedClientFolder folder;
    benchscene::SceneDevice device;
    std::vector<std::unique_ptr<Figure>> pcs;
    std::vector<std::unique_ptr<CCharacterRender>> npcs;
    CMatrix view;
    CUIResourceNames m_savedNames;

    void Write(const std::string& act, const std::string& spr, int anchorY, uint32_t colour) {
        folder.Write(Path("data/sprite/", act), LayerAct(anchorY, 104).Bytes());
        folder.Write(Path("data/sprite/", spr), LayerSpr(colour).Bytes());
    }

    Scene() {
        // Headgear file names by view id, as the data scripts would give them.
        m_savedNames = CUIResourceMgr::Names();
        CUIResourceMgr::Names().accessoryName = [](int view) { return "_acc" + std::to_string(view); };
        int style = kHair;
        // Each row is an action file and its sprite file. The row number doubles as the layer
        // number when the player characters load them below: body, head, then headgears 5 and 6.
        const std::string names[4][2] = {
            {g_spriteState.GetBodyActName(kJob, kSex, 0), g_spriteState.GetBodySprName(kJob, kSex, 0)},
            {g_spriteState.GetHeadActName(kJob, kSex, style), g_spriteState.GetHeadSprName(kJob, kSex, style)},
            {g_spriteState.GetAccessoryActName(kJob, kSex, style, 5),
             g_spriteState.GetAccessorySprName(kJob, kSex, style, 5)},
            {g_spriteState.GetAccessoryActName(kJob, kSex, style, 6),
             g_spriteState.GetAccessorySprName(kJob, kSex, style, 6)}};
        // The body is anchored at -30 and the other layers at -36. The colour rises by 0x10 per
        // channel and layer, so the last layer is 0xFF406080 and no channel carries into its
        // neighbour.
        for (int i = 0; i < 4; ++i)
            Write(names[i][0], names[i][1], i == 0 ? -30 : -36,
                  0xFF103050u + static_cast<uint32_t>(i) * 0x101010u);
        ImfFile imf;
        // Two layers are written, the first with priority 1 and the second with 0. Each has 104
        // entries, the same count passed to LayerAct, so both files cover the same range.
        for (int priority : {1, 0})
            imf.layers.push_back(std::vector<std::vector<std::array<int, 3>>>(104, {{priority, 0, 0}}));
        folder.Write(Path("data/imf/", g_spriteState.GetImfName(kJob, kSex, kHair)), imf.Bytes());

        InstallLayerScripts();

        // The eye is 212 up and 212 back from the origin, about 300 units away and looking down at
        // 45 degrees; up is negative y.
        view.MakeView(vector3d{0, -212, -212}, vector3d{0, 0, 0}, vector3d{0, -1, 0});
        std::minstd_rand rng(3);
        for (int i = 0; i < kCharacters; ++i) {
            const int dir = static_cast<int>(rng() % 8);
            // The remainder is made signed before the subtraction, because the generator's
            // unsigned type would wrap below zero. Positions run from -45 to 44 across and -30 to
            // 29 in depth.
            const vector3d pos{static_cast<float>(static_cast<int>(rng() % 90) - 45), 0,
                               static_cast<float>(static_cast<int>(rng() % 60) - 30)};
            auto pc = std::make_unique<Figure>();
            for (int l = 0; l < 4; ++l) {
                pc->LoadLayerAct(l, names[l][0]);
                pc->LoadLayerSpr(l, names[l][1]);
            }
            pc->m_imfName = g_spriteState.GetImfName(kJob, kSex, kHair);
            pc->m_accessory[0] = 5;
            pc->m_accessory[1] = 6;
            pc->m_robe = 1;
            pc->m_isPickable = 1;
            pc->m_baseAction = 0;
            pc->m_curAction = dir;
            pc->m_pos = pos;
            pcs.push_back(std::move(pc));
            auto npc = std::make_unique<CCharacterRender>(0, 0);
            npc->m_job = kJob;
            npc->m_sex = kSex;
            npc->m_head = kHair;
            npc->m_accessory1 = 5;
            npc->m_accessory2 = 6;
            npc->m_robe = 1;
            npc->m_action = dir;
            npc->m_pos = pos;
            // Switched off so that the NPC side is left with the dressed layers that the player
            // side is measured on.
            npc->m_drawShadow = 0;
            npcs.push_back(std::move(npc));
        }
    }
    ~Scene() {
        CUIResourceMgr::Names() = m_savedNames;
        // Both sets are destroyed while the scripts are still installed and the device, a member,
        // is still alive.
        pcs.clear();
        npcs.clear();
        RemoveLayerScripts();
    }

    void PcFrame() {
        g_renderer->Clear(true);
        for (auto& c : pcs)
            c->RenderLayers(view, 0, 0);
        g_renderer->DrawScene();
        g_renderer->Flip(false);
    }
    size_t NpcFrame() {
        g_renderer->Clear(true);
        // One list serves every character. All its entries are added after each build, so the loop
        // relies on BuildWorldQuads starting the list afresh; leftovers would be drawn and counted
        // again.
        CCharacterRender::QuadList list;
        size_t quads = 0;
        for (auto& n : npcs) {
            bool visible = false;
            n->BuildWorldQuads(list, view, true, visible);
            quads += list.size();
            for (RPQuad* rp : list)
                g_renderer->AddRP(rp, 0x101);
        }
        g_renderer->DrawScene();
        g_renderer->Flip(false);
        return quads;
    }
};

// Averages wall time over the rounds on a clock that cannot be set back; ten rounds taking 50 ms
// give 0.005. The rounds must be above zero, as they are the divisor.
double SecondsPer(const std::function<void()>& f, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_CharacterNpcQuads(benchmark::State& state) {
    Scene scene;
    scene.NpcFrame(); // the garment follows from the second build
    size_t quads = 0;
    for (auto _ : state)
        quads = scene.NpcFrame();
    // Measured outside the benchmark loop, so these twenty frames do not enter its milliseconds. A
    // ratio of 1.2 means the NPC path takes a fifth longer than the player layers.
    const double npc = SecondsPer([&] { scene.NpcFrame(); }, 10);
    const double pc = SecondsPer([&] { scene.PcFrame(); }, 10);
    state.counters["characters"] = kCharacters;
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["per_pc_layers"] = npc / pc;
}
BENCHMARK(BM_CharacterNpcQuads)->Unit(benchmark::kMillisecond);

} // namespace
