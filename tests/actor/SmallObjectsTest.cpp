// The timelines of the small scene objects: projectiles, attack sprites, ground markers, map
// effect emitters, effect holders, corpses, map sound sources and ground items.
#include "3dlib/Texture.h"
#include "ActorFixture.h"
#include "EffectSpies.h"
#include "TestActor.h"

#include "actor/Corpse.h"
#include "actor/Item.h"
#include "actor/Projectiles.h"
#include "actor/Skill.h"
#include "mode/game/FrameTicks.h"
#include "res/Attr.h"
#include "res/World.h"

#include <bit>
#include <cstring>

namespace actor_test {
namespace {

// Shared helper for tests that mostly pin a timeline to the millisecond. The tables count in logic
// ticks of 24 ms (a delay of 10 gives 240 ms), and the tests set the manual clock just before, on
// or just after a boundary and then call OnProcess by hand. A true return means the object lives
// on, false that it is finished. Nothing advances by itself, so the order of clock changes and
// OnProcess calls is part of what is tested.
class SmallObjectsTest : public ActorTest {
  protected:
    /// An actor of the world at an offset from the player.
    CGameActor* ActorAt(int gid, float dx, float dz) {
        auto* a = Add(new vel::test::TestActor);
        a->m_gid = gid;
        a->m_pos = world->m_player->m_pos + vector3d{dx, 0, dz};
        // A target is passed to an object as a bare gid, so the actor has to be in the world's
        // actor list to be found.
        world->m_actorList.push_back(a);
        return a;
    }
};

TEST_F(SmallObjectsTest, ArrowsWaitThenFlyEightUnitsOrFasterWhenClose) {
    // In ticks of 24 ms: a delay of 10 hides the arrow for 240 ms. The flight takes 8 ticks (192
    // ms) over 100 or 40 units but only 4 (96 ms) over 20, so a close target is hit sooner.
    struct Case {
        float distance;
        float delay;
        uint32_t hiddenUntil; ///< ms the arrow stays invisible
        uint32_t flight;      ///< ms from the end of the wait to the last tick that keeps it
    } cases[] = {{100, 10, 240, 192}, {40, 0, 0, 192}, {20, 0, 0, 96}};
    for (const Case& c : cases) {
        const vector3d from = world->m_player->m_pos + vector3d{0, 0, 0};
        CGameActor* target = ActorAt(500, c.distance, 0);
        auto* arrow = new CArrowEffect;
        // For this class message 14 takes the address of the start point, the target's gid, the
        // address of a float delay in ticks, and the job that picks the sprite. The delay goes by
        // address so that it stays a float.
        arrow->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&from), 500,
                       reinterpret_cast<intptr_t>(&c.delay), 1234);
        const uint32_t start = plat::TimeMs();
        // Without a delay there is no hidden phase, and start - 1 would set the clock to before
        // the launch, so the waiting check is skipped.
        if (c.hiddenUntil) {
            plat::SetManualClock(true, start + c.hiddenUntil - 1);
            EXPECT_TRUE(arrow->OnProcess());
            EXPECT_FALSE(arrow->m_isVisible) << "waiting";
        }
        plat::SetManualClock(true, start + c.hiddenUntil);
        EXPECT_TRUE(arrow->OnProcess());
        EXPECT_TRUE(arrow->m_isVisible);
        plat::SetManualClock(true, start + c.hiddenUntil + c.flight);
        EXPECT_TRUE(arrow->OnProcess()) << c.distance;
        EXPECT_NEAR(arrow->m_pos.x, target->m_pos.x, 0.01f) << "at the target at the end of the flight";
        // The last tick of the flight is inclusive: for the first case the arrow is kept at 240 +
        // 192 = 432 ms and finished at 433.
        plat::SetManualClock(true, start + c.hiddenUntil + c.flight + 1);
        EXPECT_FALSE(arrow->OnProcess()) << c.distance;
        delete arrow;
        // Gid 500 is used again by the next case, so the old target must leave the world first or
        // the next arrow could aim at it.
        world->RemoveActor(500);
    }
}

TEST_F(SmallObjectsTest, ArrowsPickTheirSpriteAndStepTheirMotionFromTheNinthTick) {
    WriteSprite("data/sprite/몬스터/skel_archer_arrow", TestAct(), TestSpr());
    WriteSprite("data/sprite/몬스터/CANON_BULLET_2", TestAct(), TestSpr());
    const vector3d from = world->m_player->m_pos, to = from + vector3d{200, 0, 0};
    CArrowEffect byJob, fixed;
    // Message 14 takes the sprite from the job, while message 64 brings both end points and no
    // job. Having one arrow of each kind shows that the two paths choose independently.
    byJob.SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&from), 0, 0, 1666);
    fixed.SendMsg(nullptr, 64, reinterpret_cast<intptr_t>(&from), reinterpret_cast<intptr_t>(&to), 0, 0);
    EXPECT_NE(byJob.GetSprName().find("canon_bullet_2"), std::string::npos) << "names are kept in lower case";
    EXPECT_NE(fixed.GetSprName().find("skel_archer_arrow"), std::string::npos)
        << "message 64: always the arrow";
    EXPECT_STREQ(CArrowEffect::SpriteOf(4219), "su_soulattack");
    EXPECT_STREQ(CArrowEffect::SpriteOf(1), "skel_archer_arrow");
    std::vector<int> motions;
    // The loop does not move the clock between calls, so what is counted here is calls of
    // OnProcess and not milliseconds.
    for (int tick = 1; tick <= 12; ++tick) {
        fixed.OnProcess();
        motions.push_back(fixed.m_curMotion);
    }
    // Action 0 has three motions: the ninth tick moves to 1, the tenth to 2, where it stays.
    EXPECT_EQ(motions, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2}));

    // An aim point on the start point ends the flight at once.
    CArrowEffect still;
    const vector3d same = from + vector3d{0, -10, 0};
    still.SendMsg(nullptr, 64, reinterpret_cast<intptr_t>(&from), reinterpret_cast<intptr_t>(&same), 0, 0);
    // Set after the message so that it replaces the aim point the message left. Start and target
    // are now exactly 10 units apart in y and nothing in x and z.
    still.m_targetPos = still.m_pos + vector3d{0, 10, 0};
    EXPECT_FALSE(still.OnProcess());
}

TEST_F(SmallObjectsTest, AttackSpritesPlayOnceAtTheirOwnPace) {
    WriteSprite("data/sprite/몬스터/hydra_atk", TestAct(), TestSpr());
    WriteSprite("data/sprite/몬스터/mandragora_atk", TestAct(), TestSpr());
    // One job runs at 2 ticks a motion (48 ms), the other at 4 (96 ms). The sprite has three
    // motions, so job 1068 shows motion 1 at 48 ms and has finished at 144 ms.
    struct Case {
        int job;
        uint32_t msPerMotion;
    } cases[] = {{1068, 48}, {1000, 96}};
    for (const Case& c : cases) {
        CMandraAttackEffect e;
        const float delay = 0;
        e.SendMsg(nullptr, 14, world->m_player->m_gid, reinterpret_cast<intptr_t>(&delay), c.job, 0);
        const uint32_t start = plat::TimeMs();
        plat::SetManualClock(true, start + c.msPerMotion);
        EXPECT_TRUE(e.OnProcess());
        EXPECT_EQ(e.m_curMotion, 1) << c.job;
        // Three whole motions have passed, yet the index stops at 2, the last one, instead of
        // running to 3. The finished flag is raised in this call, which still returns true.
        plat::SetManualClock(true, start + 3 * c.msPerMotion);
        EXPECT_TRUE(e.OnProcess());
        EXPECT_EQ(e.m_curMotion, 2);
        EXPECT_TRUE(e.m_isMotionFinished);
        // The clock has not moved since the previous call, so it is the finished flag and not the
        // elapsed time that ends the sprite.
        EXPECT_FALSE(e.OnProcess()) << "gone one tick after its last motion";
    }
}

TEST_F(SmallObjectsTest, GroundMarkersHaveTheirSkillsSizeAndPulse) {
    struct Case {
        int skill, size;
    } cases[] = {{83, 11}, {11, 5}, {708, 20}, {5, 2}};
    for (const Case& c : cases) {
        CGroundScope s;
        s.SendMsg(nullptr, 117, c.skill, 0, 0, 0);
        EXPECT_EQ(s.m_size, c.size) << c.skill;
        // The step shrinks as the marker grows, so large ones turn more slowly: 0.5 / 2 = 0.25 for
        // skill 5, but 0.5 / 20 = 0.025 for skill 708.
        EXPECT_FLOAT_EQ(s.m_angleStep, 0.5f / static_cast<float>(c.size));
    }
    CGroundScope s;
    // The argument is a point on the clock at which the marker ends, not a duration, hence the
    // current time plus 100. The marker is alive before that time and gone at 101 ms.
    s.SendMsg(nullptr, 115, plat::TimeMs() + 100, 0, 0, 0);
    EXPECT_TRUE(s.OnProcess());
    Advance(101);
    EXPECT_FALSE(s.OnProcess());
}

// The marker covers its size in cells around its cell with one turned texture, white at alpha
// 128 + 40 sin(angle); the angle steps only on frames with a logic tick.
TEST_F(SmallObjectsTest, AGroundMarkerPaintsItsAreaAndTurnsOnTicks) {
    CGroundScope s;
    s.SendMsg(nullptr, 14, 8, 8, 0, 0);
    s.SendMsg(nullptr, 117, 11, 0, 0, 0); // 3 + 2 = 5 cells a side, a step of 0.1
    // Draws one frame as if it had held the given number of logic ticks. The lists are emptied
    // first so that only this frame's quads are returned, and the global tick count goes back to 0
    // so that it does not leak into later code.
    const auto draw = [&](int ticks) {
        g_frameTicks = ticks;
        g_renderer->ResetLists();
        s.Render(mode->m_view->GetViewMatrix());
        g_frameTicks = 0;
        std::vector<const RPVertices*> quads;
        for (const auto& [key, rp] : g_renderer->m_rpAlphaList)
            quads.push_back(rp);
        return quads;
    };
    // The rows run in order on one marker, and the colour belongs to the angle before the step.
    // Row two still draws at angle 0 (alpha 128 = 0x80) and only then turns to 0.1. Row three
    // draws at 0.1, where 128 + 40 sin(0.1) = 131.99 is cut to 131 = 0x83.
    struct Case {
        int ticks;
        float angleAfter;
        uint32_t colour;
    } cases[] = {
        {0, 0.0f, 0x80FFFFFFu}, {1, 0.1f, 0x80FFFFFFu}, {0, 0.1f, 0x83FFFFFFu}, {1, 0.2f, 0x83FFFFFFu}};
    for (const Case& c : cases) {
        const std::vector<const RPVertices*> quads = draw(c.ticks);
        ASSERT_EQ(quads.size(), 25u);
        for (const RPVertices* rp : quads)
            EXPECT_EQ(rp->verts[0].diffuse, c.colour);
        EXPECT_NEAR(s.m_angle, c.angleAfter, 1e-6f);
    }
    // Unturned, the first cell's first corner is the texture's top left, the last cell's last
    // corner its bottom right.
    s.m_angle = 0;
    // Zero ticks keep the angle at the 0 just written, so the corners can be compared without any
    // turn.
    const std::vector<const RPVertices*> quads = draw(0);
    ASSERT_EQ(quads.size(), 25u);
    const CTexture* tex = quads[0]->tex;
    ASSERT_NE(tex, nullptr);
    // The picture may fill only part of its texture, so the far edge lies at used width / full
    // width and not at 1. A texture width of 0 falls back to 1 rather than dividing by zero.
    const float su =
        tex->m_w > 0 ? static_cast<float>(tex->m_updateWidth) / static_cast<float>(tex->m_w) : 1.0f;
    const float sv =
        tex->m_h > 0 ? static_cast<float>(tex->m_updateHeight) / static_cast<float>(tex->m_h) : 1.0f;
    // Indexes 0 and 24 stand for the first and last of the 5 x 5 cells, which relies on the alpha
    // list keeping the order in which the cells were drawn.
    EXPECT_NEAR(quads[0]->verts[0].u, 0.0f, 1e-5f);
    EXPECT_NEAR(quads[0]->verts[0].v, 0.0f, 1e-5f);
    EXPECT_NEAR(quads[24]->verts[3].u, su, 1e-5f);
    EXPECT_NEAR(quads[24]->verts[3].v, sv, 1e-5f);
    g_renderer->ResetLists();
}

// The painting lies over the 18 x 18 cells around its cell, one quad of the canvas each, turned
// with the painter: unturned, the first cell's first corner takes the canvas's right top corner, a
// quarter turn its right bottom and a half turn its left bottom.
TEST_F(SmallObjectsTest, APaintingCoversEighteenCellsEachWayOfTheMapTurnedWithThePainter) {
    const C3dAttr& attr = *world->m_attr;
    // The painting's first cell is the map's first.
    const int cx = 9, cy = 9;
    // Counts the cells of the square that exist on this map. The range runs from -9 to +8 around
    // the centre, 18 cells a side, so the count can reach 324 but is lower on a smaller map.
    int onMap = 0;
    for (int y = cy - 9; y < cy + 9; ++y)
        for (int x = cx - 9; x < cx + 9; ++x)
            onMap += x >= 0 && y >= 0 && x < attr.m_width && y < attr.m_height;
    struct Case {
        float angle;
        float firstU, firstV;
    } cases[] = {{0.0f, 1.0f, 0.0f}, {90.0f, 1.0f, 1.0f}, {180.0f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        auto* g = new CGraffiSkill;
        world->m_objectList.push_back(g);
        g->SendGraffitiMsg(0, 22, 6000, 0, 0);
        g->SendGraffitiMsg(0, 117, reinterpret_cast<intptr_t>("Velmor"), cx, cy);
        ASSERT_NE(g->m_canvas, nullptr);
        // The angle is written after both messages and before Render, so the case's value is the
        // one that is drawn.
        g->m_angle = c.angle;
        g_renderer->ResetLists();
        g->Render(mode->m_view->GetViewMatrix());
        std::vector<const RPVertices*> quads;
        // Other things may draw into the alpha list in the same frame, so only quads that use this
        // painting's canvas are kept.
        for (const auto& [key, rp] : g_renderer->m_rpAlphaList)
            if (rp->tex == g->m_canvas)
                quads.push_back(rp);
        SCOPED_TRACE(c.angle);
        // Every cell of the map under it (off the map there is no cell) in front of the camera.
        EXPECT_GT(quads.size(), 0u);
        // An upper bound and not an exact count, because cells behind the camera give no quad.
        EXPECT_LE(quads.size(), static_cast<size_t>(onMap));
        // Only the part of the canvas the text was written into is mapped.
        const CTexture& canvas = *g->m_canvas;
        const float su = static_cast<float>(canvas.m_updateWidth) / static_cast<float>(canvas.m_w);
        const float sv = static_cast<float>(canvas.m_updateHeight) / static_cast<float>(canvas.m_h);
        ASSERT_FALSE(quads.empty());
        EXPECT_NEAR(quads[0]->verts[0].u, c.firstU * su, 1e-4f);
        EXPECT_NEAR(quads[0]->verts[0].v, c.firstV * sv, 1e-4f);
        g_renderer->ResetLists();
    }
}

TEST_F(SmallObjectsTest, EmittersRelaunchWhileThePlayerIsNear) {
    VelEffectMsgSpy spy;
    C3dWorldEffectInfo info;
    info.type = 45;
    info.emitSpeed = 200;
    info.pos = world->m_player->m_pos;
    // The period is the record's emit speed with a random part: 200 must land between 190 and 209.
    // Twenty fixed seeds give different draws while keeping the test repeatable.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        plat::SeedRandom(seed);
        CEffectMaker m;
        m.SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
        EXPECT_GE(m.m_period, 190) << seed;
        EXPECT_LE(m.m_period, 209) << seed;
        EXPECT_LE(m.m_tickCount, 200);
    }
    auto* m = Add(new CEffectMaker);
    info.type = 12;
    info.emitSpeed = 5;
    m->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
    // Putting the counter at the period makes the very next call launch, without first ticking
    // through a whole wait.
    m->m_tickCount = m->m_period;
    m->OnProcess();
    ASSERT_EQ(m->m_effectList.size(), 1u);
    EXPECT_EQ(spy.Last(m->m_effectList[0]).msg, 46) << "the effect gets the record's parameters";
    for (int i = 0; i < m->m_period; ++i)
        m->OnProcess();
    EXPECT_EQ(m->m_effectList.size(), 2u) << "again after period + 1 ticks";
    // The emitter was placed exactly on the player, so this puts 200 units between them.
    m->m_pos.x += 200;
    for (int i = 0; i < 50; ++i)
        m->OnProcess();
    EXPECT_EQ(m->m_effectList.size(), 2u) << "not while the player is far";
}

TEST_F(SmallObjectsTest, EffectHoldersLiveTheirLifetime) {
    VelEffectMsgSpy spy;
    // Lifetimes are ticks of 24 ms: 10 gives 240 ms and 333 gives 7992. A lifetime of 0 does not
    // mean gone at once but stands for 300 ticks, 7200 ms. The holder still lives at exactly that
    // time and is finished one tick later.
    struct Case {
        int lifetime;
        uint32_t lives; ///< ms
    } cases[] = {{0, 7200}, {10, 240}, {333, 7992}};
    for (const Case& c : cases) {
        auto* holder = Add(new CDummyEffectLauncher);
        const vector3d at = world->m_player->m_pos;
        // The last argument carries the raw bits of a float. An ordinary conversion to an integer
        // would cut 2.5 to 2, and the receiver would then read those bits as a different number.
        holder->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&at), 77, c.lifetime,
                        static_cast<intptr_t>(std::bit_cast<uint32_t>(2.5f)));
        ASSERT_EQ(holder->m_effectList.size(), 1u);
        if (c.lifetime == 333) {
            EXPECT_EQ(spy.Last(holder->m_effectList[0]).msg, 14);
            EXPECT_FLOAT_EQ(holder->m_effectList[0]->m_param.x, 2.5f);
        }
        const uint32_t start = plat::TimeMs();
        plat::SetManualClock(true, start + c.lives);
        EXPECT_TRUE(holder->OnProcess()) << c.lifetime;
        plat::SetManualClock(true, start + c.lives + 24);
        EXPECT_FALSE(holder->OnProcess()) << c.lifetime;
        world->DeleteObject(holder);
    }
}

TEST_F(SmallObjectsTest, CorpsesFadeOnTheirLastFrame) {
    CRenderObject* corpse = mode->MakeCorpse(world->m_player->m_pos, "test.act", "test.spr", 1, 0, 0.0f);
    ASSERT_NE(corpse, nullptr);
    const uint32_t start = plat::TimeMs();
    // Alpha falls by one per 24 ms, counted in fractions of a tick. After 2400 ms it is 255 - 100
    // = 155. At 6119 ms it is 255 - 254.96 = 0.04, cut to 0 while the corpse still lives, and at
    // 6120 ms the 255 ticks are full and it ends.
    struct Case {
        uint32_t ms;
        uint32_t alpha;
        bool alive;
    } cases[] = {{0, 255, true}, {2400, 155, true}, {6119, 0, true}, {6120, 0, false}};
    for (const Case& c : cases) {
        plat::SetManualClock(true, start + c.ms);
        EXPECT_EQ(corpse->OnProcess(), c.alive) << c.ms;
        if (c.alive) {
            EXPECT_EQ(corpse->m_argb >> 24, c.alpha) << c.ms;
        }
        EXPECT_EQ(corpse->m_curMotion, 3) << "the last of action 1's four motions";
    }
    EXPECT_TRUE(corpse->m_isLying);
}

TEST_F(SmallObjectsTest, SoundSourcesPlayFromTheirBorderEveryCycle) {
    const vector3d p = world->m_player->m_pos;
    CSoundMaker s;
    C3dWorldSoundInfo info;
    info.waveName = "wind.wav";
    info.vol = 0.5f;
    info.width = info.height = 3;
    info.range = 50;
    info.cycle = 4.0f;
    info.pos = p + vector3d{20, 0, 0};
    s.SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
    float bx = 0, bz = 0;
    // The result is a world position. The player stands 20 units to the left on the same z, so the
    // nearest border lies half the width, 1.5, left of the centre.
    s.BorderPoint(p.x, p.z, &bx, &bz);
    EXPECT_FLOAT_EQ(bx, info.pos.x - 1.5f) << "1.5 units toward the player";
    EXPECT_FLOAT_EQ(bz, info.pos.z);

    const uint32_t start = plat::TimeMs();
    Advance(16);
    s.OnProcess();
    EXPECT_EQ(s.m_lastPlayTime, start + 16) << "the first chance comes at the next tick";
    // This lands exactly 4000 ms after the last play. The cycle of 4 seconds must be exceeded, not
    // just reached, so the sound comes one millisecond later, at 16 + 4001 = 4017.
    Advance(4000);
    s.OnProcess();
    EXPECT_EQ(s.m_lastPlayTime, start + 16) << "not before the cycle has passed";
    Advance(1);
    s.OnProcess();
    EXPECT_EQ(s.m_lastPlayTime, start + 4017);
    // Beyond 75 + range from the border point it stays silent.
    s.m_pos.x = world->m_player->m_pos.x + 128;
    // The distance is taken from the border and not from the centre: 128 - 1.5 = 126.5 is beyond
    // 75 + 50 = 125. More than a full cycle passes, so only the distance can keep it silent.
    Advance(5000);
    s.OnProcess();
    EXPECT_EQ(s.m_lastPlayTime, start + 4017);

    CSoundMaker silent;
    info.waveName.clear();
    silent.SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
    const uint32_t before = silent.m_lastPlayTime;
    silent.OnProcess();
    EXPECT_EQ(silent.m_lastPlayTime, before) << "an empty wave name never plays";

    // The side is chosen by the integer quotient height / width: 5 / 2 = 2, not 2.5.
    struct Case {
        int w, h;
        float dx, dz; ///< the player from the centre
        float ox, oz; ///< expected border point from the centre
    } cases[] = {{2, 5, 10, 21, 1.1904762f, 2.5f},
                 {2, 5, 10, 19, 1.0f, 1.9f},
                 {2, 5, -10, -40, -0.625f, -2.5f},
                 {0, 4, 10, 3, 0, 0},
                 {3, 3, 0, 0, 0, 0}};
    // For 2 x 5 the limit is 2. A player at (10, 21) has slope 2.1, above it, so the point lies on
    // the z side: z = 5 / 2 = 2.5, x = 2.5 * 10 / 21 = 1.19. At (10, 19) the slope is 1.9, so x =
    // 2 / 2 = 1 and z = 1.9. Signs follow the player. A width of 0 or a player on the centre gives
    // the centre itself, with no division by zero.
    for (const Case& c : cases) {
        CSoundMaker m;
        m.m_width = c.w;
        m.m_height = c.h;
        // With the source at the origin, the returned position equals the offset from the centre
        // that the table lists.
        m.m_pos = {0, 0, 0};
        m.BorderPoint(c.dx, c.dz, &bx, &bz);
        EXPECT_NEAR(bx, c.ox, 1e-4f) << c.w << "x" << c.h << " " << c.dx << "," << c.dz;
        EXPECT_NEAR(bz, c.oz, 1e-4f) << c.w << "x" << c.h << " " << c.dx << "," << c.dz;
    }
}

TEST_F(SmallObjectsTest, GroundItemsFallGlintAndMarkTheirDrops) {
    GROUNDITEM_INFO r;
    std::strcpy(r.itemId, "501");
    r.serverId = 9001;
    r.cellX = 8;
    r.cellY = 8;
    r.subX = r.subY = 8;
    r.amount = 3;
    r.dropFlag = 1;
    r.dropEffectKind = 3;
    auto* item = Add(new CItem);
    item->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
    // Taken at the position the item chose from cell and sub-cell, since the ground height depends
    // on where in the cell it lies. Smaller y is higher here.
    const float ground = world->m_attr->GetHeight(item->m_pos.x, item->m_pos.z);
    EXPECT_FLOAT_EQ(item->m_pos.y, ground - 15.0f) << "15 units above the ground";
    EXPECT_EQ(item->m_itemId, 501);
    ASSERT_EQ(item->m_effectList.size(), 1u);
    EXPECT_EQ(item->m_effectList[0]->m_effectId, 1189) << "drop-effect kind 3";
    const uint32_t start = plat::TimeMs();
    // The fall lasts 18 ticks: still falling at 408 ms, down at 432. The first glint starts after
    // 90 ticks (2160 ms) and holds for two, up to 2207 ms. The next starts at 4368 ms, 2160 after
    // the first one ended, so glints begin 2208 ms apart. The rows must stay in rising order
    // because one item runs through them.
    struct Case {
        uint32_t ms;
        bool falling, glint;
    } cases[] = {{86, true, false},   {408, true, false},  {432, false, false},  {2159, false, false},
                 {2160, false, true}, {2207, false, true}, {2208, false, false}, {4368, false, true}};
    for (const Case& c : cases) {
        plat::SetManualClock(true, start + c.ms);
        EXPECT_TRUE(item->OnProcess());
        EXPECT_EQ(item->m_isFalling != 0, c.falling) << c.ms;
        EXPECT_EQ(item->m_isOverrideColor != 0, c.glint) << c.ms;
        if (c.ms == 86) {
            EXPECT_LT(item->m_pos.y, ground - 15.0f) << "it first rises";
        }
    }
    EXPECT_FLOAT_EQ(item->m_pos.y, ground);

    // The same record without the drop flag stands for an item that was already lying there, so
    // there is no fall to play.
    r.dropFlag = 0;
    r.dropEffectKind = 6;
    auto* still = Add(new CItem);
    still->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
    EXPECT_TRUE(still->m_effectList.empty()) << "kind 6 launches nothing";
    const float y = still->m_pos.y;
    Advance(1000);
    still->OnProcess();
    EXPECT_FLOAT_EQ(still->m_pos.y, y) << "an item on the ground never moves";
    // Kind 1 gives 1187 and kind 3 gave 1189 above. Kind 0 gives -1, which means no effect.
    EXPECT_EQ(CItem::GetDropEffectId(1), 1187);
    EXPECT_EQ(CItem::GetDropEffectId(0), -1);
}

} // namespace
} // namespace actor_test
