// Effects a map places, as the client reads the map: the world launches the newer engine's placed
// effects in the map's order, then the map's effect-tool file and the game's readers give each its
// parameters by its place among the effects of its id.
#include "ToolReaders.h"

#include "../world/WorldFixture.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/EffectMgr.h"
#include "effect/EffectTool.h"
#include "effect/EmitterEffect.h"
#include "effect/Particle.h"
#include "effect/classes/FloorEffects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using effect_test::kToolReaders;

namespace {

class MapPlacedEffectsTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        GetDataHooks().registerMainFunctions = nullptr;
        InstallEffectToolFunctions();
        lua.Open();
        GetDataHooks().mainScript = [this] { return &lua; };
        ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        ASSERT_EQ(luaL_dostring(lua.GetState(), kToolReaders), 0);
    }
    void TearDown() override {
        WorldTest::TearDown();
        CEffectMgr::DestroyInstance();
        CEffectMemoryMgr::DestroyInstance();
        GetDataHooks().mainScript = nullptr;
        GetDataHooks().registerMainFunctions = nullptr;
    }
    /// The fixture map with two emitters and a magic floor placed between them (in that order:
    /// emitter, floor, emitter), and the map's tool file.
    CWorld& LoadMap(const std::string& toolFile) {
        maps::SceneSpec spec;
        spec.modelDistances = {};
        spec.effect = spec.sound = false;
        spec.placedEffects = {{974, 5, -3, 0}, {1025, 0, 0, 5}, {974, -5, -3, 0}};
        WriteScene(spec);
        folder.Write("data/LuaFiles514/Lua Files/EffectTool/velmor.lua", toolFile);
        return LoadedInView("velmor.rsw");
    }
    static CEmitterEffect* Emitter(uint32_t index) {
        return dynamic_cast<CEmitterEffect*>(g_effectMgr->GetToolEffect(974, index));
    }
    static int Loads(CLuaScript& lua) { return static_cast<int>(lua.GetGlobalNumber("loads")); }

    CLuaScript lua;
};

constexpr const char* kTool = "_velmor_effect_version = 2\n"
                              "loads = (loads or 0) + 1\n"
                              "_velmor_emitterInfo = {\n"
                              "  { {6, 10, 20, 30, 255}, {8, 4, 4}, {14, 12}, {0} },\n"
                              "  { {6, 200, 100, 50, 255}, {8, 9, 9}, {0} },\n"
                              "}\n"
                              "_velmor_magicfloorInfo = { { {42, 18}, {17, 30}, {19, 170}, {0} } }\n";

TEST_F(MapPlacedEffectsTest, EachPlacedEffectTakesTheParametersOfItsPlaceInTheMapsOrder) {
    LoadMap(kTool);
    CEmitterEffect* first = Emitter(0);
    CEmitterEffect* second = Emitter(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Emitter(2), nullptr);
    // The map's first emitter stands on the +x side of the start cell, its second on the -x side.
    EXPECT_GT(first->m_pos.x, second->m_pos.x);
    EXPECT_EQ(std::vector<int>(first->m_color, first->m_color + 4), (std::vector<int>{10, 20, 30, 255}));
    EXPECT_EQ(std::vector<int>(second->m_color, second->m_color + 4), (std::vector<int>{200, 100, 50, 255}));
    EXPECT_EQ(first->Particles().size(), 12u) << "the count the file gives rebuilt the particles";
    for (const CParticle* p : first->Particles())
        EXPECT_EQ(p->m_size, 4.0f);
    for (const CParticle* p : second->Particles())
        EXPECT_EQ(p->m_size, 9.0f);
    auto* floor = dynamic_cast<CMagicFloorEffect*>(g_effectMgr->GetToolEffect(1025, 0));
    ASSERT_NE(floor, nullptr);
    ASSERT_FALSE(floor->m_floorLayers.empty());
    for (const CParticle* l : floor->m_floorLayers) {
        EXPECT_EQ(l->m_size, 18.0f);
        EXPECT_EQ(l->m_angle, 30.0f);
        EXPECT_EQ(l->m_alpha, 170);
    }
    EXPECT_EQ(Loads(lua), 1);
}

TEST_F(MapPlacedEffectsTest, TheMapsEffectsMadeAgainTakeTheirParametersWithoutRunningTheFileAgain) {
    LoadMap(kTool);
    // The server sends the player to the same map: the world's objects are made again.
    mode->ResetWorldObjects();
    CEmitterEffect* first = Emitter(0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(Emitter(1), nullptr);
    EXPECT_EQ(Emitter(2), nullptr) << "the map's effects are placed once, not beside the old ones";
    EXPECT_EQ(first->m_color[0], 10);
    EXPECT_EQ(first->Particles().size(), 12u);
    EXPECT_EQ(Loads(lua), 1) << "the file runs once while the program runs";
}

TEST_F(MapPlacedEffectsTest, WithoutAToolFileThePlacedEffectsKeepTheirClassDefaults) {
    maps::SceneSpec spec;
    spec.modelDistances = {};
    spec.effect = spec.sound = false;
    spec.placedEffects = {{974, 5, -3, 0}};
    WriteScene(spec);
    LoadedInView("velmor.rsw");
    CEmitterEffect* only = Emitter(0);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(std::vector<int>(only->m_color, only->m_color + 4), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_TRUE(boxes.empty());
}

} // namespace
