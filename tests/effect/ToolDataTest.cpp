/*
 * Drives per-map effect data from its Lua file to the fields of placed effects. One group of tests
 * writes a tool file, places an effect, calls LoadEffectDefinitions and looks at which readers
 * ran, as logged in the Lua global calls. The other group calls the Set...Info functions directly,
 * with an index counted from 0 among the placed effects, a kind number and the values. An effect
 * has to be placed before loading, because without one the file is not even run. For several
 * effects the values wait in fields until kind 0 applies them to the particles.
 */
#include "EffectFixture.h"
#include "ToolReaders.h"

#include "effect/EmitterEffect.h"
#include "effect/Particle.h"
#include "effect/classes/FloorEffects.h"
#include "effect/classes/QuadEffects.h"
#include "state/ScriptFunctions.h"

using namespace effect_test;

namespace {

// Returns the logged reader names joined by spaces and empties the log, so each call reports only
// what ran since the one before.
std::string Calls(CLuaScript& lua) {
    lua_State* L = lua.GetState();
    luaL_dostring(L, "return table.concat(calls, ' ')");
    // Copied into a std::string before the pop, because Lua owns the characters and may collect
    // them once the value leaves the stack.
    std::string s = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    luaL_dostring(L, "calls = {}");
    return s;
}
} // namespace

class ToolDataTest : public EffectTest {
  protected:
    // The map name is both the file's stem and part of the globals inside it, so the two have to
    // agree.
    void WriteToolFile(const std::string& map, const std::string& body) {
        folder.Write("data/LuaFiles514/Lua Files/EffectTool/" + map + ".lua", body);
    }
    // Gives null when the id launches something other than a CEmitterEffect. Repeated calls place
    // further emitters, which the Lua functions reach as index 0, 1 and so on.
    CEmitterEffect* PlaceEmitter(int id = 974) {
        return dynamic_cast<CEmitterEffect*>(g_effectMgr->LaunchEffect(0, id, 0, 0, 0, 0, -1, false));
    }
};

TEST_F(ToolDataTest, MapNamesAndKeys) {
    struct Case {
        const char* file;
        const char* map;
        const char* key; ///< of "emitterInfo"
    } cases[] = {
        {"divodudo.rsw", "divodudo", "_divodudo_emitterInfo"},
        {"a@map.rsw", "a@map", "_amap_emitterInfo"}, // an at sign before position 4 stays in the map
        {"abcde@x.rsw", "ae@x", "_aex_emitterInfo"}, // at position 5: positions 1 to 3 go
        {"noext", "noext", "_noext_emitterInfo"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EffectMapNameOf(c.file), c.map) << c.file;
        EXPECT_EQ(MakeEffectToolKey(c.map, "emitterInfo"), c.key) << c.file;
    }
    // The fixture's current map, which is why the tool files below are written as "velmor".
    EXPECT_EQ(GetEffectMapName(), "velmor");
}

// No version line counts as version 1. Version 2 has four readers of its own, and other numbers
// run no reader at all, though the file itself still runs.
TEST_F(ToolDataTest, VersionsPickTheirReadersAndTheFileRunsOncePerProgram) {
    struct Case {
        const char* version; ///< Lua text of the version line, empty for none
        const char* calls;
    } cases[] = {
        {"", "v1:_velmor_emitterInfo fx:_velmor_Effect"},
        {"_velmor_effect_version = 1", "v1:_velmor_emitterInfo fx:_velmor_Effect"},
        {"_velmor_effect_version = 2",
         "em:_velmor_emitterInfo mf:_velmor_magicfloorInfo ep:_velmor_evilsPawInfo "
         "ae:_velmor_animatedEmitterInfo"},
        {"_velmor_effect_version = 3", ""},
        {"_velmor_effect_version = -1", ""},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh Lua state: with the old one, loads would go on counting and the
        // second case would end at 2. The readers are defined again for the same reason.
        lua.Open();
        RunLua(kToolReaders);
        WriteToolFile("velmor",
                      std::string(c.version) + "\n_velmor_emitterInfo = {}\nloads = (loads or 0) + 1\n");
        g_effectMgr->ClearAll();
        PlaceEmitter();
        g_effectMgr->LoadEffectDefinitions();
        EXPECT_EQ(Calls(lua), c.calls) << c.version;
        // A second round in the same Lua state: new effects need their values again, so the
        // readers run again, but the tables are still in memory and the file is not run twice.
        g_effectMgr->ClearAll();
        PlaceEmitter();
        g_effectMgr->LoadEffectDefinitions();
        EXPECT_EQ(Calls(lua), c.calls) << "the readers run again";
        EXPECT_EQ(lua.GetGlobalNumber("loads"), 1) << "the file runs once";
    }
}

// The readers and the file are both in place, so the missing effect is the only reason that
// nothing happens.
TEST_F(ToolDataTest, NothingIsReadWithoutAToolEffect) {
    RunLua(kToolReaders);
    WriteToolFile("velmor", "_velmor_emitterInfo = {}\nloads = 1\n");
    g_effectMgr->LoadEffectDefinitions();
    EXPECT_EQ(Calls(lua), "");
    EXPECT_NE(lua.GetGlobalNumber("loads"), 1) << "the file was not run";
}

TEST_F(ToolDataTest, EmitterKindsWriteTheirFields) {
    CEmitterEffect* a = PlaceEmitter();
    CEmitterEffect* b = PlaceEmitter();
    ASSERT_TRUE(a && b);
    // Colour parts are capped at 255 but have no lower limit: 300 becomes 255 while -5 stays.
    RunLua("SetEmitterInfo(1, 6, 300, 128, -5, 255)");
    EXPECT_EQ(std::vector<int>(b->m_color, b->m_color + 4), (std::vector<int>{255, 128, -5, 255}));
    EXPECT_EQ(a->m_color[0], 255);
    // Kind 12 cuts 6.9 down to blend 6. The other kinds here store velocity, rate, texture, depth
    // use and position as given.
    RunLua("SetEmitterInfo(0, 1, 1, 2, 3) SetEmitterInfo(0, 7, 5, 6) SetEmitterInfo(0, 10, 'spark.bmp') "
           "SetEmitterInfo(0, 12, 6.9) SetEmitterInfo(0, 43, 0) SetEmitterInfo(0, 4, 9, 8, 7)");
    EXPECT_EQ(a->m_velocityMin.z, 3.0f);
    EXPECT_EQ(a->m_rateMax, 6.0f);
    EXPECT_EQ(a->m_textureName, "spark.bmp");
    EXPECT_EQ(a->m_srcBlend, 6);
    EXPECT_FALSE(a->m_useDepth);
    EXPECT_EQ(a->m_pos.x, 9.0f);
    // The pointers are compared, not only the count, so a rebuild to the same 40 particles would
    // be noticed.
    const std::vector<CParticle*> before = a->Particles();
    RunLua("SetEmitterInfo(0, 14, 40)");
    EXPECT_EQ(a->Particles(), before) << "the present count";
    RunLua("SetEmitterInfo(0, 14, 12.7)");
    EXPECT_EQ(a->Particles().size(), 12u) << "rebuilt";
    // Kind 11 reaches the living particles at once, with no kind 0 after it.
    RunLua("SetEmitterInfo(0, 11, 2.5)");
    for (CParticle* p : a->Particles())
        EXPECT_EQ(p->m_speed, 2.5f);
}

// The arguments are effect id, index, kind and value. Kinds 17, 18 and 30 drop the fraction
// towards zero, so -7.8 gives -7 and not -8, even where the field is a float. Kinds 42 and 16 keep
// it.
TEST_F(ToolDataTest, BaseKindsTruncateWhereTheyHoldWholeNumbers) {
    CEmitterEffect* a = PlaceEmitter();
    RunLua("SetOtherEffectInfo(974, 0, 17, 3.9) SetOtherEffectInfo(974, 0, 18, 1.5) "
           "SetOtherEffectInfo(974, 0, 42, 1.5) SetOtherEffectInfo(974, 0, 16, 2.25) "
           "SetOtherEffectInfo(974, 0, 30, -7.8)");
    EXPECT_EQ(a->m_toolInt17, 3);
    EXPECT_EQ(a->m_toolFloat18, 1.0f);
    EXPECT_EQ(a->m_toolFloat42, 1.5f);
    EXPECT_EQ(a->m_toolFloat16, 2.25f);
    EXPECT_EQ(a->m_toolValues[9], -7.0f);
}

TEST_F(ToolDataTest, BadKindsIndexesAndIdsDoNothing) {
    CEmitterEffect* a = PlaceEmitter();
    // One emitter with id 974 is placed, so index 1 and -1 miss, as do a foreign id, kinds past
    // the range (43 for the base, 44 for emitters) and the functions for floor, paw and animated
    // emitter.
    RunLua("SetOtherEffectInfo(44, 0, 17, 3) SetOtherEffectInfo(974, 1, 17, 3) SetOtherEffectInfo(974, -1, "
           "17, 3) "
           "SetOtherEffectInfo(974, 0, 43, 3) SetEmitterInfo(0, 44, 1, 1, 1) SetEmitterInfo(0, -1, 1) "
           "SetEmitterInfo(5, 1, 1, 1, 1) SetEmitterInfo(-1, 1, 1, 1, 1) SetMagicFloorInfo(0, 17, 3) "
           "SetEvilsPawInfo(0, 8, 3) SetAnimatedEmitterInfo(0, 1, 9, 9, 9)");
    // These are the values the emitter starts with, so a stray write of 3, 1 or 9 would show.
    EXPECT_EQ(a->m_toolInt17, 0);
    EXPECT_EQ(a->m_velocityMin.x, -2.0f);
    EXPECT_EQ(a->m_particleCount, 40);
}

TEST_F(ToolDataTest, KindZeroRestartsTheParticlesFromTheFields) {
    CEmitterEffect* a = PlaceEmitter(1073);
    ASSERT_NE(a, nullptr);
    // Kind 8 takes two sizes. With both at 50 the expected size is exact, and kind 0 has to come
    // last to carry it to the particles.
    RunLua("SetAnimatedEmitterInfo(0, 8, 50, 50) SetAnimatedEmitterInfo(0, 0)");
    for (CParticle* p : a->Particles())
        EXPECT_EQ(p->m_size, 50.0f);
}

TEST_F(ToolDataTest, TheEffectFunctionsKeepTheirPlacesWhenTheGameStateFillsTheList) {
    // Start-up installs the effect functions first, then the game state's own list: a main state
    // opened afterwards reaches the effect manager's functions, not the game state's stand-ins.
    InstallScriptFunctions();
    lua.Close();
    lua.Open();
    auto* paw = dynamic_cast<CEvilsPawEffect*>(g_effectMgr->LaunchEffect(0, 1039, 0, 0, 0, 0, -1, false));
    ASSERT_NE(paw, nullptr);
    RunLua("SetEvilsPawInfo(0, 8, 20.9)");
    EXPECT_EQ(paw->quadSize, 20);
}

TEST_F(ToolDataTest, PawKindsSetTheQuadAndKindZeroAppliesThem) {
    auto* paw = dynamic_cast<CEvilsPawEffect*>(g_effectMgr->LaunchEffect(0, 1039, 0, 0, 0, 0, -1, false));
    ASSERT_NE(paw, nullptr);
    // A value other than 0, so that the reset by kind 0 can be seen.
    paw->frameIndex = 7;
    RunLua("SetEvilsPawInfo(0, 8, 20.9) SetEvilsPawInfo(0, 11, 2.5) SetEvilsPawInfo(0, 44, 1, -60, 2)");
    EXPECT_EQ(paw->quadSize, 20);
    EXPECT_EQ(paw->frameInterval, 2);
    EXPECT_EQ(paw->offset.y, -60.0f);
    EXPECT_EQ(paw->particles[0]->m_size, 50.0f) << "not before kind 0";
    RunLua("SetEvilsPawInfo(0, 0)");
    EXPECT_EQ(paw->particles[0]->m_size, 20.0f);
    EXPECT_EQ(paw->particles[0]->m_offset.x, 1.0f);
    EXPECT_EQ(paw->frameIndex, 0);
    // The countdown starts from the frame interval, which was cut from 2.5 to 2.
    EXPECT_EQ(paw->countdown, 2);
    RunLua("SetEvilsPawInfo(1, 8, 99) SetEvilsPawInfo(0, 45, 99)");
    EXPECT_EQ(paw->quadSize, 20) << "no second paw; kind out of range";
}

TEST_F(ToolDataTest, AToolFileSetsTheFloorAndThePawAndKindZeroAppliesEach) {
    RunLua(kToolReaders);
    // The outer entry is effect index 0, and each inner entry is a kind followed by its values.
    // {0} stands last because it applies what the entries before it stored.
    WriteToolFile("velmor", "_velmor_effect_version = 2\n"
                            "_velmor_magicfloorInfo = { { {42, 18}, {17, 30}, {19, 170}, {0} } }\n"
                            "_velmor_evilsPawInfo = { { {8, 24}, {11, 4}, {44, 0, -20, 0}, {0} } }\n");
    // Both effects are launched before loading, since the readers write into effects that already
    // exist.
    auto* floor = dynamic_cast<CMagicFloorEffect*>(g_effectMgr->LaunchEffect(0, 1025, 0, 0, 0, 0, -1, false));
    auto* paw = dynamic_cast<CEvilsPawEffect*>(g_effectMgr->LaunchEffect(0, 1039, 0, 0, 0, 0, -1, false));
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(paw, nullptr);
    g_effectMgr->LoadEffectDefinitions();
    for (const CParticle* l : floor->m_floorLayers) {
        EXPECT_EQ(l->m_size, 18.0f);
        EXPECT_EQ(l->m_angle, 30.0f);
        EXPECT_EQ(l->m_alpha, 170);
    }
    EXPECT_EQ(paw->particles[0]->m_size, 24.0f);
    EXPECT_EQ(paw->particles[0]->m_offset.y, -20.0f);
    EXPECT_EQ(paw->countdown, 4);
}
