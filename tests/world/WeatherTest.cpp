/*
 * Checks the global weather object: the light factors it fades, the effects it launches on the
 * world's player and the position of the sun. Tests start effects through g_weather and read them
 * back from the player's effect list. The weather keeps its current effect and the owner's object
 * id between calls, so a test has to forget an effect or let it run out before it can expect a
 * fresh start.
 */
#include "WorldFixture.h"

#include "actor/Player.h"
#include "mode/game/FrameTicks.h"
#include "state/GameStateDisplay.h"

namespace {

class WeatherTest : public WorldTest {
  protected:
    CWorld* world = nullptr;
    CPlayer* player = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        world = MakeMode("xmas.rsw").m_world;
        player = new CPlayer;
        world->m_player = player;
        // From here ClearObjects deletes the player along with the other objects, so the fixture
        // does not, and the pointer is dead after that call.
        world->m_objectList.push_back(player);
        g_displayState.m_isEffectOn = 1;
    }
    void TearDown() override {
        world->ClearObjects();
        // The switch is global and some tests turn it off, so it is turned on again for whatever
        // runs next.
        g_displayState.m_isEffectOn = 1;
        WorldTest::TearDown();
    }
    std::vector<int> Launched() const {
        std::vector<int> ids;
        // The player's own status marker (164) is not a weather effect.
        for (const auto& e : player->m_effectList)
            if (e->m_effectId != 164)
                ids.push_back(e->m_effectId);
        return ids;
    }
};

} // namespace

TEST_F(WeatherTest, LightFactorsFadeAndCombine) {
    g_weather.FadeAmbient();
    EXPECT_FLOAT_EQ(g_weather.m_result[0], 1.0f) << "nothing tinted before a map";
    const float diffuse[3] = {0.8f, 0.8f, 0.4f}, ambient[3] = {0.5f, 0.25f, 0.0f};
    g_weather.SetMapLight(diffuse, ambient);
    g_weather.FadeAmbient();
    EXPECT_FLOAT_EQ(g_weather.m_result[0], 0.9f); // 1 - 0.5 * 0.2
    // Each factor is 1 - (1 - diffuse) * (1 - ambient). Green is 1 - 0.2 * 0.75 = 0.85. Blue has
    // no ambient light, so its diffuse 0.4 remains.
    EXPECT_FLOAT_EQ(g_weather.m_result[1], 0.85f);
    EXPECT_FLOAT_EQ(g_weather.m_result[2], 0.4f);
    g_weather.SetDark();
    for (int i = 0; i < 200; ++i)
        g_weather.FadeAmbient();
    // The fade may end slightly past its target, so the checks allow a narrow range on the far
    // side of 0.5 and later of 0.8.
    EXPECT_LE(g_weather.m_current[0], 0.5f);
    EXPECT_GT(g_weather.m_current[0], 0.49f);
    EXPECT_FLOAT_EQ(g_weather.m_current[2], 0.4f) << "blue is left alone";
    g_weather.ClearDark();
    for (int i = 0; i < 200; ++i)
        g_weather.FadeAmbient();
    EXPECT_GE(g_weather.m_current[0], 0.8f);
    EXPECT_LT(g_weather.m_current[0], 0.805f);
}

TEST_F(WeatherTest, MapWeathersLaunchOnThePlayer) {
    g_weather.LoadList("xmas.rsw", "snow");
    g_weather.LoadList("xmas.rsw", "snow");
    g_weather.LoadList("xmas.rsw", "rain");
    g_weather.LoadList("blossom.rsw", "sakura");
    g_weather.LoadList("festival.rsw", "pokjuk");
    // Fireworks: one opening burst, then 160 sparks at once, whatever else is running.
    std::vector<int> fireworks(161, 297);
    fireworks[0] = 301;
    struct Case {
        const char* map;
        int effectsOn;
        std::vector<int> ids;
    };
    // Map names are compared with their case, so XMAS.rsw launches nothing. With effects switched
    // off, neither snow nor fireworks start.
    const Case cases[] = {
        {"xmas.rsw", 1, {162, 162}}, {"XMAS.rsw", 1, {}},           {"xmas.rsw", 0, {}},
        {"blossom.rsw", 1, {163}},   {"festival.rsw", 1, fireworks}, {"festival.rsw", 0, {}}};
    for (const Case& c : cases) {
        // Clears the player's effects from the case before. The weather's own record of its effect
        // has to go with them, hence the call that follows.
        player->SendMsg(nullptr, 24, 0, 0, 0, 0);
        g_weather.ForgetEffect();
        g_displayState.m_isEffectOn = c.effectsOn;
        g_weather.StartForMap(c.map);
        EXPECT_EQ(Launched(), c.ids) << c.map << " " << c.effectsOn;
    }
    player->SendMsg(nullptr, 24, 0, 0, 0, 0);
    g_weather.ForgetEffect();
    g_weather.m_effectOwner = 0;
    g_weather.LaunchByKind(6);
    EXPECT_TRUE(Launched().empty());
    EXPECT_EQ(g_weather.m_effectOwner, player->m_id) << "the owner is kept even for nothing";
    g_weather.LaunchByKind(15);
    EXPECT_EQ(Launched(), std::vector<int>{1145});
}

TEST_F(WeatherTest, AStoppedEffectBlocksUntilItIsGone) {
    g_weather.StartSnow();
    g_weather.StopEffect();
    g_weather.StartSnow();
    EXPECT_EQ(Launched(), std::vector<int>{162}) << "winding down";
    // The effect runs out at the next tick and tells its owner.
    g_weather.m_currentEffect->m_duration = g_weather.m_currentEffect->m_frame + 1;
    // One frame tick is enough to carry the effect to the duration set above.
    g_frameTicks = 1;
    world->Process();
    g_frameTicks = 0;
    g_weather.FadeAmbient();
    EXPECT_EQ(g_weather.m_currentEffect, nullptr);
    g_weather.StartSnow();
    EXPECT_EQ(Launched(), std::vector<int>{162});
    // The world deletes the player: the fade finds no owner by its id and forgets the effect.
    world->ClearObjects();
    // The world has just deleted it, so Launched must not be called from here on.
    player = nullptr;
    g_weather.FadeAmbient();
    EXPECT_EQ(g_weather.m_currentEffect, nullptr);
}

TEST_F(WeatherTest, TheSunStandsAThousandUnitsStraightAboveTheOrigin) {
    // Starting from 7 shows that every component is written, including the two that end at zero.
    float sun[3] = {7, 7, 7};
    g_weather.GetSunPosition(sun);
    // y grows downward in the world: above is negative.
    EXPECT_NEAR(sun[0], 0, 1e-3f);
    EXPECT_FLOAT_EQ(sun[1], -1000);
    EXPECT_EQ(sun[2], 0);
}
