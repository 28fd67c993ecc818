// The camera's start values by map kind and per-map limits, and the Shift drag's pitch bounds.
#include "../../actor/GameActorFixture.h"

#include "app/Mouse.h"
#include "mode/game/GameCamera.h"
#include "platform/window/Input.h"
#include "platform/window/WindowImpl.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateMap.h"
#include "world/View.h"

#include <cstdio>

namespace {

using actor_test::GameActorTest;

// Gives each test a fresh view bound to the fixture's world. The remembered pitch and distance,
// the map tables and the key state are globals, so SetUp saves the four view values and TearDown
// puts them back, clears both tables and releases the keys; otherwise one test's map entries or
// held Shift would reach the next.
class CameraTest : public GameActorTest {
  protected:
    void SetUp() override {
        GameActorTest::SetUp();
        mode->m_view = new CView;
        mode->m_view->m_world = world;
        mode->m_view->Init();
        m_saved = {g_indoorViewLatitude, g_indoorViewDistance, g_outdoorViewLatitude, g_outdoorViewDistance};
    }
    void TearDown() override {
        g_indoorViewLatitude = m_saved[0];
        g_indoorViewDistance = m_saved[1];
        g_outdoorViewLatitude = m_saved[2];
        g_outdoorViewDistance = m_saved[3];
        g_mapState.m_indoorRswTable.clear();
        g_mapState.m_viewPointTable.clear();
        plat::ReleaseAllKeys();
        GameActorTest::TearDown();
    }
    void OnMap(const char* name) { std::snprintf(mode->m_mapName, sizeof mode->m_mapName, "%s", name); }
    // Indoor pitch, indoor distance, outdoor pitch, outdoor distance; SetUp and TearDown must
    // agree on this order.
    std::array<float, 4> m_saved{};
};

// The remembered values are written to the globals before SetupCamera; pitch and distance are what
// the view must then want.
struct StartCase {
    const char* what;
    bool indoor;
    float rememberedPitch, rememberedDistance;
    float pitch, distance;
};

TEST_F(CameraTest, StartValuesAreClampedPerMapKind) {
    const StartCase cases[] = {
        {"indoor, too steep and too far", true, -70.0f, 500.0f, -55.0f, 300.0f},
        {"indoor, too flat and too near", true, -20.0f, 100.0f, -35.0f, 230.0f},
        {"outdoor, too steep and too far", false, -70.0f, 500.0f, -65.0f, 400.0f},
        {"outdoor, within", false, -30.0f, 350.0f, -30.0f, 350.0f},
    };
    for (const StartCase& c : cases) {
        // Every row uses the same map name, so an entry left by an indoor row would turn the
        // outdoor rows indoor.
        g_mapState.m_indoorRswTable.clear();
        if (c.indoor)
            g_mapState.m_indoorRswTable.push_back("aldric_inn.rsw");
        OnMap("aldric_inn.rsw");
        (c.indoor ? g_indoorViewLatitude : g_outdoorViewLatitude) = c.rememberedPitch;
        (c.indoor ? g_indoorViewDistance : g_outdoorViewDistance) = c.rememberedDistance;
        mode->SetupCamera();
        EXPECT_EQ(mode->m_isOutdoor, c.indoor ? 0 : 1) << c.what;
        EXPECT_FLOAT_EQ(mode->m_view->m_wantLatitude, c.pitch) << c.what;
        EXPECT_FLOAT_EQ(mode->m_view->m_wantDistance, c.distance) << c.what;
        if (c.indoor) {
            EXPECT_FLOAT_EQ(mode->m_view->m_wantLongitude, 45.0f) << c.what;
        }
    }
}

// The strings work as triples whose third value is the start: 600, 10 and -85. Both 600 and -85
// lie outside the two values before them, so a clamp would show.
TEST_F(CameraTest, PerMapLimitsGiveTheStartValuesUnclamped) {
    g_mapState.m_viewPointTable.push_back(
        {"velmor_keep.rsw", {"200", "100", "600", "-30", "30", "10", "-20", "-80", "-85"}});
    OnMap("velmor_keep.rsw");
    mode->SetupCamera();
    EXPECT_EQ(mode->m_hasCameraLimits, 1);
    EXPECT_FLOAT_EQ(mode->m_view->m_wantDistance, 600.0f);
    EXPECT_FLOAT_EQ(mode->m_view->m_wantLongitude, 10.0f);
    EXPECT_FLOAT_EQ(mode->m_view->m_wantLatitude, -85.0f);
}

// SetupCamera leaves an indoor pitch between -55 and -35, as the cases above show, so -60 can only
// come from the drag.
TEST_F(CameraTest, AnIndoorShiftDragEndsAtTheUpperBound) {
    g_mapState.m_indoorRswTable.push_back("aldric_inn.rsw");
    OnMap("aldric_inn.rsw");
    mode->SetupCamera();
    plat::SetKeyDown(plat::VK_SHIFT, true);
    g_mouse.m_button[1] = CMouse::BUTTON_HELD;
    mode->m_lastMouseY = 100;
    g_mouse.m_y = 103; // an odd movement loses its half pixel: 1
    mode->ProcessCameraDrag();
    EXPECT_FLOAT_EQ(mode->m_view->m_wantLatitude, -60.0f) << "-55 first, then -60";
}

} // namespace
