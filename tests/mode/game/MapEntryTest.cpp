// Entering a map: the standard windows, the chat of the first entry, the map's fog and weather,
// and what leaving the map keeps for the next one.
#include "GameModeFixture.h"

#include "3dlib/Renderer.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/LoginMode.h"
#include "mode/game/MapEntry.h"
#include "mode/game/chat/ModeChat.h"
#include "state/GameState.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class MapEntryTest : public GameModeTest {
  protected:
    void SetUp() override {
        GameModeTest::SetUp();
        clearWindows = false;
        g_windowMgr.RemoveAllWindows();
        g_windowMgr.m_settings.chatWndShow = 0;
    }
    void TearDown() override {
        g_gameModeFirstEntry = 0;
        g_gameState.m_fogParameterTable.clear();
        GameModeTest::TearDown();
    }
    /// Leaves the map as the mode manager does and enters it again with a new mode.
    void EnterAgain() {
        mode->OnExit();
        mode.reset();
        Enter();
    }
    static bool ChatShown() {
        UIWindow* chat = g_windowMgr.GetWindow(1);
        return chat && chat->m_show;
    }
};

TEST_F(MapEntryTest, TheFirstEntryAfterLogInOpensTheStandardWindowsAndShowsTheChat) {
    g_gameModeFirstEntry = 1;
    Enter();
    // (The quick slots, 159, take their size from the interface scripts this fixture has not.)
    for (int id : {0, 204, 190})
        EXPECT_NE(g_windowMgr.GetWindow(id), nullptr) << "window " << id;
    EXPECT_TRUE(ChatShown());
    EXPECT_EQ(g_gameModeFirstEntry, 0);
    const std::string greeting = GetMsgString(22);
    EXPECT_NE(std::find(windowMgr.m_chatLines.begin(), windowMgr.m_chatLines.end(), greeting),
              windowMgr.m_chatLines.end());

    // The next map keeps the chat as the player left it: shown, or hidden.
    EnterAgain();
    EXPECT_TRUE(ChatShown()) << "kept shown";
    g_windowMgr.ShowWindow(1, false);
    EnterAgain();
    EXPECT_FALSE(ChatShown()) << "kept hidden";
}

TEST_F(MapEntryTest, TheEventMapHasNoCashCallIcon) {
    struct Case {
        const char* map;
        bool icon;
    };
    for (const Case& c : {Case{"velmor", true}, Case{"new_event", false}}) {
        maps::SceneSpec spec = Spec();
        spec.name = c.map;
        Enter(spec);
        EXPECT_EQ(g_windowMgr.GetWindow(190) != nullptr, c.icon) << c.map;
        mode->OnExit();
        mode.reset();
        g_windowMgr.RemoveAllWindows();
    }
}

TEST(MapWeather, TheFirstRowNamingTheMapDecidesUnderTheEffectSwitch) {
    struct Case {
        const char* map;
        int effectSwitch;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"yuno.rsw", 1, {1}},       {"yuno.rsw", 0, {}},        {"air_evt.rsw", 1, {1}},
        {"einbroch.rsw", 1, {3}},   {"einbroch.rsw", 0, {}},    {"t_crack.rsw", 0, {11, 9}},
        {"first_sp.rsw", 1, {15}},  {"first_sp.rsw", 2, {}},    {"def02.rsw", 1, {}},
        {"0016@tower.rsw", 1, {7}}, {"0015@tower.rsw", 1, {8}}, {"0015@tower.rsw", 0, {}},
        {"0011@mist.rsw", 1, {9}},  {"velmor.rsw", 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapWeatherKinds(c.map, c.effectSwitch), c.kinds) << c.map << " switch " << c.effectSwitch;
}

TEST_F(MapEntryTest, FogFollowsTheMapsRecordAndTheSwitch) {
    struct Case {
        bool record;
        int on;
        bool foggy;
    };
    Enter();
    for (const Case& c : {Case{true, 1, true}, Case{true, 0, false}, Case{false, 1, false}}) {
        g_gameState.m_fogParameterTable.clear();
        if (c.record)
            g_gameState.m_fogParameterTable.push_back({"velmor.rsw", {"0.1", "0.9", "0xff9090a0", "0.3"}});
        g_renderer->SetFog(!c.foggy);
        mode->ApplyMapFog(c.on);
        EXPECT_EQ(g_renderer->m_isFoggy != 0, c.foggy) << "record " << c.record << " on " << c.on;
        if (c.foggy) {
            EXPECT_EQ(g_fogColor, 0xff9090a0u);
            EXPECT_FLOAT_EQ(g_fogStart, 0.1f);
            EXPECT_FLOAT_EQ(g_fogEnd, 0.9f);
            EXPECT_FLOAT_EQ(g_fogDensity, 0.3f);
        }
    }
}

TEST_F(MapEntryTest, TheNameBalloonPlacementOutlivesTheMap) {
    Enter();
    mode->Chat().commands.m_nameBalloonPos = 1;
    EnterAgain();
    EXPECT_EQ(mode->Chat().commands.m_nameBalloonPos, 1);
}

} // namespace

namespace {

TEST_F(MapEntryTest, AnUpsideDownWorldStaysSoOnTheNextMap) {
    struct Case {
        int value;
        uint8_t kind;
        float up;
    };
    for (const Case& c : {Case{10000, 2, -1.0f}, Case{0, 2, 1.0f}, Case{10000, 1, 1.0f}}) {
        g_screenEffectValue = c.value;
        g_screenEffectMode = c.kind;
        Enter();
        EXPECT_FLOAT_EQ(mode->m_view->m_up.y, c.up) << c.value << " kind " << int(c.kind);
        mode->OnExit();
        mode.reset();
    }
    g_screenEffectValue = 0;
    g_screenEffectMode = 0;
}

} // namespace

namespace {

TEST_F(MapEntryTest, TheNewMapServerHearsTheBlockedWhispersAgainAndForgetsNothingItWasNotTold) {
    ASSERT_TRUE(CWhisperBlockMgr::GetInstance() || CWhisperBlockMgr::CreateInstance());
    CWhisperBlockMgr::GetInstance()->Add("Aldric");
    CItemRecord potion;
    potion.m_index = 2;
    potion.m_count = 3;
    potion.SetItemId(501);
    g_gameState.AddInventoryItem(potion, false);
    ASSERT_EQ(g_gameState.GetInventoryCount(), 1);
    Enter();
    std::vector<uint8_t> block = nettest::Wire().U16(0xcf).bytes;
    const std::string name = "Aldric";
    block.insert(block.end(), name.begin(), name.end());
    block.resize(2 + 24 + 1, 0);
    const std::vector<uint8_t> sent = Sent();
    EXPECT_NE(std::search(sent.begin(), sent.end(), block.begin(), block.end()), sent.end());
    EXPECT_EQ(g_gameState.GetInventoryCount(), 0) << "the last map's inventory is forgotten";
    CWhisperBlockMgr::GetInstance()->ClearAll();
}

} // namespace
