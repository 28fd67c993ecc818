/*
 * Checks how the camera moves towards its wanted values one FollowPlayer call at a time. Tests set
 * current and wanted fields on a view over a flat world, step it and read the result. Longitude,
 * distance and look-at point close a tenth of the gap per step, so a distance of 300 wanting 400
 * becomes 310. Shaking also depends on the clock and on a frame having been drawn since the last
 * step.
 */
#include "WorldFixture.h"

#include "actor/Player.h"
#include "res/Attr.h"
#include "state/GameStateDisplay.h"
#include "world/Ground.h"
#include "world/View.h"

#include <cmath>

namespace {

class CameraTest : public WorldTest {
  protected:
    CView view;
    CWorld* world = nullptr;
    CPlayer* player = nullptr;
    C3dAttr attr;
    void SetUp() override {
        WorldTest::SetUp();
        world = MakeMode("none.rsw").m_world;
        // A flat attribute map at height 0 and a stand-in ground, so the camera follows.
        attr.SetSize(8, 8);
        world->m_attr = &attr;
        world->m_ground = new C3dGround;
        player = new CPlayer;
        world->m_player = player;
        world->m_objectList.push_back(player);
        view.m_world = world;
        view.Init();
    }
    void TearDown() override {
        // The attribute map is a member of this fixture, so the world drops its pointer before the
        // base class tears down.
        world->m_attr = nullptr;
        world->ClearObjects();
        WorldTest::TearDown();
    }
};

} // namespace

TEST_F(CameraTest, LongitudeEasesTheShortWayAcrossZero) {
    struct Case {
        float current, wanted, after;
    };
    // From 350 to 10 the short way is +20 across zero, and a tenth of it gives 352. 720 is two
    // whole turns from 0, so nothing moves.
    const Case cases[] = {{350, 10, 352}, {10, 350, 8}, {0, 720, 0}, {100, 90, 99}};
    for (const Case& c : cases) {
        view.m_curLongitude = c.current;
        view.m_wantLongitude = c.wanted;
        view.FollowPlayer();
        EXPECT_NEAR(view.m_curLongitude, c.after, 1e-3) << c.current << " to " << c.wanted;
    }
}

TEST_F(CameraTest, InstantCameraSnapsTheLookAtOnly) {
    player->m_pos = {20, -4, 30};
    for (int instant : {0, 1}) {
        g_displayState.m_isInstantCamera = instant;
        view.Init();
        view.m_wantDistance = 400;
        view.FollowPlayer();
        EXPECT_FLOAT_EQ(view.m_curAt.x, instant ? 20.0f : 2.0f);
        EXPECT_FLOAT_EQ(view.m_curDistance, 310.0f);
    }
    g_displayState.m_isInstantCamera = 0;
}

TEST_F(CameraTest, TheEyeStaysAboveTheGround) {
    // Looking up from below (latitude +30): the eye would go under the flat ground at 0.
    view.m_curLatitude = view.m_wantLatitude = 30;
    view.FollowPlayer();
    EXPECT_FLOAT_EQ(view.m_eye.y, 0.0f);
    view.m_curLatitude = view.m_wantLatitude = -45;
    view.FollowPlayer();
    // Height is negative upwards, so an eye above the ground has y below 0.
    EXPECT_LT(view.m_eye.y, -100.0f);
}

TEST_F(CameraTest, ShakeLastsItsDurationThenSnapsBack) {
    struct Case {
        uint32_t asked, lasts;
    };
    // Zero asks for the default of 650 ms, and shorter requests are raised to 200.
    const Case cases[] = {{0, 650}, {1, 200}, {300, 300}};
    for (const Case& c : cases) {
        view.StartShake(1, c.asked, 1.0f, 0.24f, 0.2f);
        EXPECT_EQ(view.m_shakeDuration, c.lasts);
    }
    view.Init();
    view.StartShake(1, 0, 1.0f, 0.24f, 0.2f);
    view.m_wantDistance = view.m_curDistance = 300;
    view.RenderScene(); // a drawn frame lets the next step shake
    plat::AdvanceTime(16);
    view.FollowPlayer();
    EXPECT_NE(view.m_curDistance, 300.0f);
    plat::AdvanceTime(650);
    view.FollowPlayer();
    EXPECT_EQ(view.m_shakeActive, 0);
    EXPECT_FLOAT_EQ(view.m_curDistance, 300.0f);
    EXPECT_FLOAT_EQ(view.m_curLatitude, -45.0f);
}
