#pragma once
// The fixture map with its camera and player, the game mode current, a manual clock and a seeded
// random source, both effect managers made, and a main script the test writes; plus a recording
// effect class that logs every slot the manager calls.
#include "../world/WorldFixture.h"
#include "ImageFiles.h"
#include "actor/Player.h"
#include "app/ErrorMsgsShown.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/EffectMgr.h"
#include "effect/EffectTool.h"
#include "world/View.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace effect_test {

/// What the recording effects did, in order, as "<tag>:<slot>".
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

/// The tag the next recording effect takes.
inline std::string& NextTag() {
    static std::string tag = "e";
    return tag;
}

/// An effect that logs its slots under its tag; it ends when `alive` is cleared.
class CRecordingEffect : public CEffect {
  public:
    CRecordingEffect() : CEffect(-1), tag(NextTag()) {}
    ~CRecordingEffect() override { Note("deleted"); }
    void Init() override { Note("init"); }
    void Process() override { Note("process"); }
    void Render() override { Note("render"); }
    void ReleaseParts() override { Note("release"); }
    bool IsAlive() override { return alive && CEffect::IsAlive(); }
    void PlaySound() override { Note("sound"); }
    void Note(const char* slot) const { Log().push_back(tag + ":" + slot); }

    std::string tag;
    bool alive = true;
};

/// A soft round spot of a colour, fading to black at the rim; with `alphaFollowsLight` its alpha
/// fades with it, else it stays opaque.
inline std::vector<uint32_t> Spot(int side, uint32_t rgb, bool alphaFollowsLight) {
    std::vector<uint32_t> px;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(side) * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(side) * 2 - 1;
            const float f = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            auto c = [&](int shift) {
                return static_cast<uint32_t>(static_cast<float>((rgb >> shift) & 0xFF) * f) << shift;
            };
            const uint32_t a = alphaFollowsLight ? static_cast<uint32_t>(255 * f) : 255u;
            px.push_back((a << 24) | c(16) | c(8) | c(0));
        }
    return px;
}

/// An id no effect class of the engine uses.
inline constexpr int kFreeId = 50000;

class EffectTest : public WorldTest {
  protected:
    CWorld* world = nullptr;
    CLuaScript lua;
    std::set<std::string> shownBefore;

    void SetUp() override {
        WorldTest::SetUp();
        // Each test sees the boxes of its own errors: the run's shown texts are put aside and back.
        shownBefore.swap(ErrorMsgsShown());
        Log().clear();
        maps::SceneSpec spec;
        spec.modelDistances = {};
        spec.effect = spec.sound = false;
        WriteScene(spec);
        world = &LoadedInView("velmor.rsw");
        // The client's own wiring: the effect functions join the main state's registration list,
        // which opening the state registers.
        GetDataHooks().registerMainFunctions = nullptr;
        InstallEffectToolFunctions();
        lua.Open();
        GetDataHooks().mainScript = [this] { return &lua; };
        ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
        MakeManager();
    }
    void TearDown() override {
        CEffectMgr::DestroyInstance();
        CEffectMemoryMgr::DestroyInstance();
        GetDataHooks().mainScript = nullptr;
        GetDataHooks().registerMainFunctions = nullptr;
        ErrorMsgsShown().swap(shownBefore);
        WorldTest::TearDown();
    }
    /// `ticks` logic ticks as the game mode runs them, then one drawn frame.
    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            plat::AdvanceTime(16);
            mode->ProcessTick();
        }
        g_renderer->ClearToBackground();
        mode->m_view->RenderScene();
        g_renderer->DrawScene();
        g_renderer->Flip(false);
    }
    /// Textures under the effect folder, each a spot of its own colour.
    void Textures(std::initializer_list<std::pair<const char*, uint32_t>> names) {
        for (const auto& [name, rgb] : names) {
            const std::string path = std::string("data/texture/effect/") + name;
            const bool tga = path.ends_with(".tga");
            folder.Write(path, tga ? imagefiles::Tga(16, 16, Spot(16, rgb, true), true, false)
                                   : imagefiles::Bmp24(16, 16, Spot(16, rgb, true)));
        }
    }
    /// A fresh manager reading the current script, with the recording class under `kFreeId`.
    void MakeManager() {
        CEffectMgr::DestroyInstance();
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        g_effectMgr->RegisterAllocator(kFreeId, new CEffectAllocator<CRecordingEffect>);
    }
    /// Runs Lua source in the main script.
    void RunLua(const std::string& source) {
        ASSERT_EQ(luaL_dostring(lua.GetState(), source.c_str()), 0) << lua_tostring(lua.GetState(), -1);
    }
    /// Gives an id the recording class when no engine class has it.
    void EnsureClass(int id) {
        if (!g_effectMgr->HasEffectClass(id))
            g_effectMgr->RegisterAllocator(id, new CEffectAllocator<CRecordingEffect>);
    }
    CRecordingEffect* Launch(int owner, int id, const std::string& tag, bool reuse = false,
                             vector3d at = {}) {
        NextTag() = tag;
        return dynamic_cast<CRecordingEffect*>(
            g_effectMgr->LaunchEffect(owner, id, at.x, at.y, at.z, 0, -1, reuse));
    }
    vector3d PlayerPos() const { return world->m_player->m_pos; }
    /// One logic tick of the effects and the end of one drawn frame.
    void Frame() {
        g_effectMgr->Process();
        g_effectMgr->Render();
        g_renderer->ResetLists();
    }
};

} // namespace effect_test
