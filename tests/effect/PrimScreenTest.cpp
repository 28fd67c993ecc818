// The screen-space kinds 0 to 4 and the minor kinds 17 to 20.
#include "PrimFixture.h"

#include "../mode/game/SkillWire.h"

#include "mode/game/packets/ZonePacketTable.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateIdentity.h"
#include "ui/windows/shop/CooltimerMgr.h"

using namespace effect_test;

namespace {

/// Screen y of the quad's four corners' extremes.
std::pair<float, float> Extent(const CEffectPrim& p) {
    // The extremes start inverted, so the first vertex replaces both. Only triangles 0 and 1 are
    // read, so the primitive must have been drawn before the call, as DrawCount does in the quad
    // test.
    float top = 1e9f, bottom = -1e9f;
    for (int t = 0; t < 2; ++t)
        for (const TLVertex& v : p.m_tris[static_cast<size_t>(t)].verts) {
            top = std::min(top, v.y);
            bottom = std::max(bottom, v.y);
        }
    return {top, bottom};
}

} // namespace

class PrimScreenTest : public PrimTest {
  protected:
    // The screen point goes onto the master after the launch, so the primitive stands at (100, 80)
    // only once a pass has run.
    CEffectPrim* Screen(int kind) {
        CVelEffect* master = nullptr;
        CEffectPrim* p = Launch(kind, nullptr, &master);
        master->m_strPos = {100, 80, 0};
        return p;
    }
    /// The server's status change for the player (0x0983), through the pump's table: status 46
    /// on (of 30 seconds, `remaining` left; 9999 for no end) or off.
    void Status46(bool on, uint32_t remaining = 0) {
        const auto bytes =
            skillwire::StatusChange2(46, g_identityState.m_accountId, on ? 1 : 0, 30000, remaining);
        const ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(0x0983);
        // A fatal assertion leaves only this helper, not the test that called it, so StatusWipe
        // would still go on to launch its primitive.
        ASSERT_NE(handler, nullptr);
        handler(*mode, bytes.data(), static_cast<uint16_t>(bytes.size()));
    }
    /// The status seconds and wipe of status 46 the server gave `remaining` ms to run, drawn as a
    /// 16 x 16 square.
    CEffectPrim* StatusWipe(uint32_t remaining) {
        Status46(true, remaining);
        CEffectPrim* p = Screen(0);
        p->m_ring[0].active = 'b';
        // In state 'b' the slot's startAngle holds the status number instead of an angle, and the
        // pass writes the seconds to show into the slot's tick.
        p->m_ring[0].startAngle = 46;
        p->m_width = p->m_height = 16;
        return p;
    }
};

TEST_F(PrimScreenTest, AStandingQuadSpansTwiceItsHeightAboveItsPoint) {
    struct Case {
        uint32_t flags;
        // The point is at y 80 and the corners lie half a pixel higher. With flags 0 the quad is
        // centred: 80 - 10 - 0.5 = 69.5 to 80 + 10 - 0.5 = 89.5. Flag 1 stands it on the point: 80
        // - 20 - 0.5 = 59.5 to 79.5.
        float top, bottom;
    } cases[] = {{0, 69.5f, 89.5f}, {1, 59.5f, 79.5f}};
    for (const Case& c : cases) {
        CEffectPrim* p = Screen(0);
        p->m_flags = c.flags;
        p->m_width = 5;
        p->m_height = 10;
        Pass();
        EXPECT_EQ(DrawCount(*p), 2);
        const auto [top, bottom] = Extent(*p);
        EXPECT_FLOAT_EQ(top, c.top) << c.flags;
        EXPECT_FLOAT_EQ(bottom, c.bottom) << c.flags;
        EXPECT_FLOAT_EQ(p->m_tris[0].verts[0].z, 0.000001f);
        EXPECT_FLOAT_EQ(p->m_tris[0].verts[0].rhw, 0.999999f);
    }
}

TEST_F(PrimScreenTest, RedWrapsWhileGreenAndBlueClamp) {
    CEffectPrim* p = Screen(0);
    p->m_red = 250;
    p->m_green = 250;
    p->m_blue = 5;
    p->m_redSpeed = p->m_greenSpeed = 10;
    p->m_blueSpeed = -10;
    Pass();
    // Red restarts at zero instead of keeping the remainder: 250 + 10 = 260 gives 0, not 4. Green
    // stops at 255 for the same sum, and blue stops at 0 for 5 - 10 = -5.
    EXPECT_EQ(p->m_red, 0);
    EXPECT_EQ(p->m_green, 255);
    EXPECT_EQ(p->m_blue, 0);
}

TEST_F(PrimScreenTest, ARandomTurnWithPeriodZeroCountsItAsOne) {
    CEffectPrim* p = Screen(2);
    p->m_flags = 0x8;
    p->m_period = 0;
    Pass();
    // A single pass is enough to replace the zero period with a random one from 10 to 19.
    EXPECT_GE(p->m_period, 10);
    EXPECT_LE(p->m_period, 19);
}

TEST_F(PrimScreenTest, TheWedgeBouncesBackUpFromHeightZero) {
    CEffectPrim* wedge = Screen(3);
    CEffectPrim* twin = Screen(19);
    for (CEffectPrim* p : {wedge, twin}) {
        p->m_height = -4;
        p->m_heightSpeed = -3;
        p->m_heightAccel = 0;
    }
    Pass();
    for (CEffectPrim* p : {wedge, twin}) {
        EXPECT_FLOAT_EQ(p->m_heightSpeed, 3);
        // The bounce starts from zero: the reversed speed gives 0 + 3 = 3, not -4 + 3 = -1.
        EXPECT_FLOAT_EQ(p->m_height, 3);
    }
    EXPECT_EQ(DrawCount(*wedge), 1);
    EXPECT_EQ(DrawCount(*twin), 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(wedge->m_tris[0].verts[k].x, twin->m_tris[0].verts[k].x) << "kind 19 is kind 3";
        EXPECT_FLOAT_EQ(wedge->m_tris[0].verts[k].y, twin->m_tris[0].verts[k].y);
    }
}

TEST_F(PrimScreenTest, TheRingDrawsTwoTrianglesASegmentAndNothingForAStepOfZero) {
    CEffectPrim* p = Screen(4);
    p->m_radius = 30;
    p->m_maxSize = 8;
    p->m_arcAngle = 36;
    Pass();
    // A step of 36 degrees gives 360 / 36 = 10 segments of two triangles.
    EXPECT_EQ(DrawCount(*p), 20);
    // The texture repeats every four segments: 2.5 times round.
    EXPECT_FLOAT_EQ(p->m_tris[16].verts[0].u, 0);
    // Triangle 18 opens segment 9, the second of its group of four, so u runs from 1/4 to 2/4.
    // Triangle 16 opens segment 8, where a new repeat starts at 0.
    EXPECT_FLOAT_EQ(p->m_tris[18].verts[0].u, 0.25f);
    EXPECT_FLOAT_EQ(p->m_tris[18].verts[1].u, 0.5f);
    p->m_arcAngle = 0;
    EXPECT_EQ(DrawCount(*p), 0);
    // Half a degree would need 720 segments, or 1440 triangles, more than the records hold.
    p->m_arcAngle = 0.5f;
    EXPECT_EQ(DrawCount(*p), CEffectPrim::kTriangleMax) << "a fine ring stops at the last record";
}

TEST_F(PrimScreenTest, TheKitesSidePointsSitASixthOfItsHalfHeightOffTheAxis) {
    CEffectPrim* p = Screen(2);
    p->m_width = 20;
    p->m_height = 36;
    Pass();
    ASSERT_EQ(DrawCount(*p), 2);
    // Half of height 36 is 18, and a sixth of that is 3. Screen y grows downwards, so -3 lies
    // above the axis.
    EXPECT_FLOAT_EQ(p->m_tris[0].verts[0].y - p->m_pos.y, -3) << "left point above";
    EXPECT_FLOAT_EQ(p->m_tris[1].verts[0].y - p->m_pos.y, 3) << "right point below";
    EXPECT_EQ(p->m_tris[0].verts[1].diffuse, 0xFFFFFFFFu) << "the bottom point is opaque white";
}

TEST_F(PrimScreenTest, TheStatusStateShowsTheSecondsLeftAndTheWipe) {
    ASSERT_TRUE(CCooltimerMgr::CreateInstance());
    // The time is taken once, so the expected seconds and the manual clock share the same base.
    const uint32_t now = plat::TimeMs();
    // Each case starts `waited` ms before the pass; the seconds are counted from the pass.
    struct Case {
        uint32_t remaining, waited;
        // Whole seconds are subtracted, so 12500 ms shows 12 or 13 depending on the start: from
        // 1400 it is 13 - 1 = 12, from 1600 it is 14 - 1 = 13.
        int32_t seconds;
        bool wipe;
    } cases[] = {
        {12500, 0, static_cast<int32_t>((now + 12500) / 1000 - now / 1000), true},
        {9999, 0, 999, false}, // no end
        {10, 20, 999, false},  // over before the pass
    };
    for (const Case& c : cases) {
        // The status arrives with the clock set back, and the clock returns to now for the pass.
        // With 10 ms left and 20 waited, the status ended 10 ms before the pass.
        plat::SetManualClock(true, now - c.waited);
        CEffectPrim* p = StatusWipe(c.remaining);
        plat::SetManualClock(true, now);
        Pass();
        EXPECT_EQ(p->m_ring[0].tick, c.seconds);
        g_renderer->ResetLists();
        p->Render(mode->m_view->GetViewMatrix());
        // The quad itself accounts for two records, so more than two across both lists means the
        // wipe was drawn.
        EXPECT_EQ(g_renderer->m_rpAlphaList.size() + g_renderer->m_rpOverlayList.size() > 2, c.wipe)
            << c.remaining;
        EXPECT_TRUE(g_cooltimerMgr->m_statusWipes.empty()) << "the queue is handed over";
        g_renderer->ResetLists();
    }
    // During playback the replay clock counts, and an entry past the system time still shows.
    plat::SetManualClock(true, now - 20);
    Status46(true, 10);
    plat::SetManualClock(true, now);
    CReplayMgr* replay = CReplayMgr::GetInstance();
    const uint32_t oldClock = replay->clock;
    // The status ends at now - 10, which the system clock has already passed. The replay clock is
    // exactly 7000 ms before that end, so 7 seconds show whatever now is.
    replay->clock = now - 7010;
    g_replayPlaying = 1;
    CEffectPrim* played = Screen(0);
    played->m_ring[0].active = 'b';
    played->m_ring[0].startAngle = 46;
    Pass();
    g_replayPlaying = 0;
    replay->clock = oldClock;
    EXPECT_EQ(played->m_ring[0].tick, 7);

    // A status the server ended has no entry: it shows 999.
    Status46(false);
    CEffectPrim* p = Screen(0);
    p->m_ring[0].active = 'b';
    p->m_ring[0].startAngle = 46;
    Pass();
    EXPECT_EQ(p->m_ring[0].tick, 999);
    CCooltimerMgr::DestroyInstance();
}

TEST_F(PrimScreenTest, TheStatusWipeIsDroppedWhileThePlayerIsBlind) {
    ASSERT_TRUE(CCooltimerMgr::CreateInstance());
    CEffectPrim* p = StatusWipe(12500);
    Pass();
    const auto wipeDrawn = [&] {
        g_renderer->ResetLists();
        p->Render(mode->m_view->GetViewMatrix());
        const bool drawn = g_renderer->m_rpAlphaList.size() + g_renderer->m_rpOverlayList.size() > 2;
        EXPECT_TRUE(g_cooltimerMgr->m_statusWipes.empty()) << "the queue is emptied either way";
        g_renderer->ResetLists();
        return drawn;
    };
    // The player's health word: bit 0x10 is blindness.
    struct Case {
        uint32_t health;
        // The last case sets another bit beside 0x10, so the blindness bit must be tested on its
        // own and not by comparing the whole word.
        bool wipe;
    } cases[] = {{0x10, false}, {0, true}, {0x10 | 0x01, false}};
    for (const Case& c : cases) {
        // No pass runs between the cases, so blindness has to be checked at each render, and the
        // wipe returns once the bit is cleared.
        world->m_player->SetStatusState(0, 0, c.health, 0);
        EXPECT_EQ(wipeDrawn(), c.wipe) << c.health;
    }
    world->m_player->SetStatusState(0, 0, 0, 0);
    // This test never sends the status off, and the records are static, so they are cleared by
    // hand.
    CGameMode::s_statusRecords.clear();
    CCooltimerMgr::DestroyInstance();
}

TEST_F(PrimScreenTest, TheRainStreakFallsFiveUnitsATickAsAOnePixelSliver) {
    CEffectPrim* p = Launch(20);
    const float y = p->m_pos.y;
    Pass();
    Pass();
    EXPECT_FLOAT_EQ(p->m_pos.y, y + 10);
    ASSERT_EQ(DrawCount(*p), 1);
    const TriangleRecord& t = p->m_tris[0];
    EXPECT_FLOAT_EQ(t.verts[1].x - t.verts[0].x, 1);
    EXPECT_LT(t.verts[2].y, t.verts[0].y) << "the upper point lies above";
    // The top byte is alpha: 0x9C, or 156, at the base and 155 at the upper point.
    EXPECT_EQ(t.verts[0].diffuse, 0x9CFFFFFFu);
    EXPECT_EQ(t.verts[2].diffuse, 0x9BFFFFFFu);
}

TEST_F(PrimScreenTest, TheInvisibleMoverMovesAlongItsPitchedDirection) {
    CEffectPrim* p = Launch(18);
    p->m_speed = 2;
    p->m_anglePitch = 0;
    const vector3d start = p->m_pos;
    Pass();
    Pass();
    EXPECT_NEAR(p->m_pos.y, start.y - 4, 1e-4) << "straight up at pitch 0";
    EXPECT_EQ(DrawCount(*p), 0);
    p->m_flags = 0x1;
    p->m_topRadius = 10;
    p->m_duration = 10;
    p->m_fadeOutFrame = p->m_frame;
    Pass();
    // Closing starts at the frame reached so far, and the duration of 10 leaves nine equal steps
    // to take the radius from 10 to zero.
    EXPECT_FLOAT_EQ(p->m_topRadiusSpeed, -10.0f / 9);
}
