// Balloons over actors: the four placements on two screens and two scales, the placement kept
// under the server's key, monster level tints, the portal that shows nothing, ground items, and
// the guards of the emblem and word windows.
#include "ChatFixture.h"
#include "TestActor.h"
#include "app/ClientInfo.h"
#include "mode/game/balloons/ActorBalloons.h"
#include "mode/game/names/NameCaches.h"
#include "platform/registry/Registry.h"
#include "state/GameStateLogin.h"
#include "state/GameStatePlayer.h"
#include "ui/controls/UIBalloonText.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The fixture is itself the host that CActorBalloons asks for actors, ground items, names and the
// screen size, so a test sets up a scene by filling these members. Balloons and windows are then
// examined on the objects the calls leave behind.
class Balloons : public ChatTest, public ActorBalloonHost {
  protected:
    void SetUp() override {
        ChatTest::SetUp();
        // Registry data goes to a folder under the current directory. The key root and the world
        // name together form the path under which the placement is saved, and level 50 is the base
        // of the monster tints.
        plat::Registry::SetFolder((std::filesystem::current_path() / "registry").string());
        g_setupKey = "Software\\Velmeria";
        g_loginState.m_strWorldName = "Eastreach";
        g_playerState.m_baseLevel = 50;
    }
    void TearDown() override {
        // The administrator list is global and would otherwise carry over into the next test.
        g_adminAids.clear();
        ChatTest::TearDown();
    }

    // ActorBalloonHost
    bool FindActor(int id, BalloonActor* out) override {
        auto it = actors.find(id);
        if (it == actors.end())
            return false;
        *out = it->second;
        return true;
    }
    bool FindGroundItem(int id, std::string* name, int* x, int* y) override {
        // 9001 is the single ground item of the scene; any other id is reported as not found.
        if (id != 9001)
            return false;
        *name = "Healing Draught";
        *x = 200;
        *y = 150;
        return true;
    }
    CNameCaches& Names() override { return names; }
    int ScreenWidth() const override { return 800; }
    int ScreenHeight() const override { return 600; }

    /// An actor with a known name at (400, 300).
    BalloonActor& Add(int id, int job, const std::string& name) {
        // Adding an id again reuses its record, as the tint test does on each round. References
        // stay valid when other actors are added, because a std::map does not move its elements.
        BalloonActor& a = actors[id];
        a.id = id;
        a.job = job;
        a.screenX = 400;
        a.screenY = 300;
        // The name goes into both caches. An actor put straight into the map without this step
        // counts as one whose name is still unknown.
        names.m_actorNames[id] = name;
        names.m_nameRecords[static_cast<uint32_t>(id)].name = name;
        return a;
    }

    CNameCaches names;
    std::map<int, BalloonActor> actors;
    int placement = 0;
    // Declared last because it is built from the fixture and a reference to placement. Tests can
    // therefore change placement directly, without a setter.
    CActorBalloons balloons{*this, placement};
};

// At 800 x 600 and scale 1, placement 0 gives x = 400 - 100 / 2 = 350 and y = 300 + 25 = 325. The
// distance of 25 grows to 37 at scale 1.5 and shrinks to 20 on a screen 480 high. Placements 2 and
// 3 shift the centred balloon sideways by the same amount, 37 at scale 1, to the left and to the
// right.
TEST_F(Balloons, PlacementOnTwoScreensAndTwoScales) {
    const struct {
        int placement, sw, sh;
        float scale;
        int x, y;
    } cases[] = {
        // A 100 x 20 balloon for an actor at (400, 300).
        {0, 800, 600, 1.0f, 350, 325},   {1, 800, 600, 1.0f, 350, 175},  {2, 800, 600, 1.0f, 313, 259},
        {3, 800, 600, 1.0f, 387, 259},   {0, 800, 600, 1.5f, 350, 337},  {1, 800, 600, 1.5f, 350, 113},
        {2, 800, 600, 1.5f, 295, 244},   {3, 800, 600, 1.5f, 405, 244},  {0, 640, 480, 1.0f, 350, 320},
        {1, 640, 480, 1.0f, 350, 200},   {2, 640, 480, 1.0f, 320, 265},  {3, 640, 480, 1.0f, 380, 265},
        {0, 640, 480, 1.5f, 350, 330},   {1, 640, 480, 1.5f, 350, 150},  {2, 640, 480, 1.5f, 305, 253},
        {3, 640, 480, 1.5f, 395, 253},
    };
    for (const auto& c : cases) {
        const BalloonPos at = PlaceBalloon(c.placement, 100, 20, c.sw, c.sh, c.scale, 400, 300);
        EXPECT_EQ(at.x, c.x) << c.placement << " " << c.sw << " " << c.scale;
        EXPECT_EQ(at.y, c.y) << c.placement << " " << c.sw << " " << c.scale;
    }
    // The screen's edges hold the balloon, three pixels past them at most.
    EXPECT_EQ(PlaceBalloon(0, 100, 20, 800, 600, 1.0f, 10, 590).x, -3);
    // Unbounded, y would be 590 + 25 = 615; the limit is 600 - 20 + 3 = 583.
    EXPECT_EQ(PlaceBalloon(0, 100, 20, 800, 600, 1.0f, 10, 590).y, 583);
    // Here x would be 790 - 50 + 37 = 777, held at 800 - 100 + 3 = 703.
    EXPECT_EQ(PlaceBalloon(3, 100, 20, 800, 600, 1.0f, 790, 5).x, 703);
    EXPECT_EQ(PlaceBalloon(3, 100, 20, 800, 600, 1.0f, 790, 5).y, -3);
}

TEST_F(Balloons, OnlyAboveAndBelowSurviveTheRegistry) {
    for (const auto& [stored, read] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 0}, {3, 0}}) {
        placement = stored;
        balloons.SaveNameBalloonPos();
        // A value outside the four placements shows that Load really sets the result, also where
        // it falls back to 0.
        placement = 7;
        balloons.LoadNameBalloonPos();
        EXPECT_EQ(placement, read) << stored;
    }
    // One key, under the server's name, whatever character plays.
    plat::Registry key;
    // 9 is never saved here, so a query that left the value alone would be noticed.
    uint32_t value = 9;
    ASSERT_TRUE(key.Open(plat::Registry::LocalMachine, "Software\\Velmeria\\NameBaloon\\Eastreach"));
    EXPECT_TRUE(key.QueryDword("POS", value));
    // The loop saved 3 last, and 3 is what the registry holds. The side placements are thus
    // written unchanged and turned into 0 only when loaded.
    EXPECT_EQ(value, 3u);
}

// The rows stand on both sides of each limit. Against player level 50, level 61 gets the first
// colour, 60 down to 35 the middle one, and 34 the last.
TEST_F(Balloons, MonsterTintsByLevel) {
    const struct {
        int levelAbovePlayer;
        uint32_t colour;
    } cases[] = {{11, 0xFF}, {10, 0xC3C3FF}, {-15, 0xC3C3FF}, {-16, 0x9B9B9B}};
    for (const auto& c : cases) {
        BalloonActor& m = Add(7001, 1002, "Mossling");
        m.level = 50 + c.levelAbovePlayer;
        balloons.ShowNameBalloon(7001);
        ASSERT_NE(balloons.m_hoverBalloon.Get(), nullptr);
        EXPECT_EQ(balloons.m_hoverBalloon->m_textColor, c.colour) << c.levelAbovePlayer;
    }
}

TEST_F(Balloons, WhatThePointedIdShows) {
    // Job 45 is what marks the portal. Its name is known, so the missing balloon is not due to an
    // unanswered name request.
    Add(5, 45, "Warp");
    balloons.ShowNameBalloon(5);
    EXPECT_EQ(balloons.m_hoverBalloon.Get(), nullptr) << "a portal shows nothing";

    // Another character stays below even when the player puts balloons to the side.
    placement = 3;
    BalloonActor& pc = Add(2000002, 0, "Mira");
    pc.isPlayerCharacter = false;
    balloons.ShowNameBalloon(2000002);
    UINameBalloonText* b = balloons.m_hoverBalloon.Get();
    ASSERT_NE(b, nullptr);
    // The balloon's class shows which layout was chosen, independent of its position.
    EXPECT_NE(dynamic_cast<UIVerticalNameBalloonText*>(b), nullptr);
    // 25 pixels below the actor as in placement 0, unless the balloon's height would carry it more
    // than three pixels past the bottom edge.
    EXPECT_EQ(b->m_y, std::min(300 + 25, 600 - b->m_h + 3));
    EXPECT_EQ(b->m_textColor, 0xFFFFFFu);
    EXPECT_EQ(balloons.m_balloonWidth, b->m_w);

    // b is still used after this call: the existing balloon takes the new text and colour instead
    // of being replaced.
    balloons.ShowNameBalloon(9001);
    ASSERT_FALSE(b->m_lines.empty());
    EXPECT_EQ(b->m_lines[0], "Healing Draught");
    EXPECT_EQ(b->m_textColor, 0x95EFFFu);
    EXPECT_EQ(balloons.m_hoverId, 9001);

    // An actor whose record has no name yet keeps the balloon as it was and asks for the record.
    BalloonActor& unknown = actors[2000003];
    // Only the actor exists, with no entry in either name cache.
    unknown.id = 2000003;
    balloons.ShowNameBalloon(2000003);
    EXPECT_EQ(b->m_lines[0], "Healing Draught");
    // Exactly one message goes out, made of the 16-bit code 0x0368 and the actor's id in 32 bits.
    EXPECT_EQ(TakeSent(), std::vector<Bytes>{nettest::Wire().U16(0x0368).U32(2000003).bytes});
}

// Both windows follow the same guards, so each row has a single expected answer. The last row
// shows that an actor on the administrator list gets no windows even if the player is an
// administrator too.
TEST_F(Balloons, EmblemAndWordWindowGuards) {
    const struct {
        const char* what;
        uint32_t option;
        int actorId;
        bool playerIsAdmin;
        bool attached;
    } cases[] = {
        {"plain", 0, 2000002, false, true},
        {"hidden", 0x02, 2000002, false, false},
        {"cloaked", 0x04, 2000002, false, false},
        {"hidden, seen by an administrator", 0x40, 2000002, true, true},
        {"an administrator's character", 0, 2000009, true, false},
    };
    for (const auto& c : cases) {
        // 2000009 is on the list in every row, while 2000001 joins it only where the player counts
        // as an administrator.
        g_adminAids = c.playerIsAdmin ? std::vector<uint32_t>{2000001, 2000009} : std::vector<uint32_t>{2000009};
        vel::test::TestActor actor;
        actor.m_gid = c.actorId;
        actor.m_option = c.option;
        balloons.AttachEmblemWnd(&actor, 77, 1);
        balloons.AttachWordDisplayWnd(&actor);
        EXPECT_EQ(actor.m_emblemWnd != nullptr, c.attached) << c.what;
        EXPECT_EQ(actor.m_wordDisplayWnd != nullptr, c.attached) << c.what;
        UIWindow* emblem = actor.m_emblemWnd;
        // A repeated call must keep the window that is already there.
        balloons.AttachEmblemWnd(&actor, 77, 1);
        EXPECT_EQ(actor.m_emblemWnd, emblem) << "one emblem window per actor";
        actor.m_emblemWnd = actor.m_wordDisplayWnd = nullptr;
    }
    vel::test::TestActor noGuild;
    noGuild.m_gid = 2000002;
    // The second argument is 0 instead of 77, and this alone prevents the window, since the actor
    // is otherwise the same as in the plain row.
    balloons.AttachEmblemWnd(&noGuild, 0, 1);
    EXPECT_EQ(noGuild.m_emblemWnd, nullptr);
}

} // namespace
