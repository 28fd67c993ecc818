// What hangs over an actor: one cart however often it is asked for, carts only for the table's
// types, the speech balloon, the HP gauge rebuilt or removed, one emotion 34, slotted sprites.
#include "GameActorFixture.h"

#include "actor/MsgEffect.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "res/ActRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateIdentity.h"
#include "ui/controls/UIBalloonText.h"

#include <cmath>

namespace actor_test {
namespace {

using OverheadTest = GameActorTest;

int CountKind(const CGameActor& a, int kind) {
    int n = 0;
    for (CGameObject* o : a.m_attached)
        if (auto* e = dynamic_cast<CMsgEffect*>(o); e && e->m_kind == kind && !e->m_isEnding)
            ++n;
    return n;
}

TEST_F(OverheadTest, OneCartOfTheTablesTypeAndNoneOutsideIt) {
    TestActor* a = Spawn(9501, 10, 4, 4); // a merchant
    a->SendMsg(nullptr, 52, 0, 0, 0, 0);  // nothing to remove
    a->m_cartType = 2;
    a->SendMsg(nullptr, 51, 0, 0, 0, 0);
    a->SendMsg(nullptr, 51, 0, 0, 0, 0);
    ASSERT_NE(a->m_cartSprite, nullptr);
    EXPECT_EQ(CountKind(*a, 3), 1) << "cart type 2 is kind 16, drawn as a cart";
    a->SendMsg(nullptr, 52, 0, 0, 0, 0);
    EXPECT_EQ(a->m_cartSprite, nullptr);
    EXPECT_EQ(CountKind(*a, 3), 0);
    // The server chooses the type: one past the table shows no cart instead of reading past it.
    a->m_cartType = 13;
    a->SendMsg(nullptr, 51, 0, 0, 0, 0);
    EXPECT_EQ(a->m_cartSprite, nullptr);
}

TEST_F(OverheadTest, SpeechBalloonGaugeAndEmotions) {
    TestActor* a = Spawn(9502, 1002, 4, 4);
    a->SendMsg(nullptr, 7, reinterpret_cast<intptr_t>(""), 0, 0, 0);
    EXPECT_EQ(a->m_overheadWnds[0], nullptr) << "an empty text shows no balloon";
    a->SendMsg(nullptr, 7, reinterpret_cast<intptr_t>("Welcome to Velmor"), 0xFF00FF, 0, 0);
    auto* balloon = dynamic_cast<UITransBalloonText*>(a->m_overheadWnds[0]);
    ASSERT_NE(balloon, nullptr);
    ASSERT_FALSE(balloon->m_lines.empty());
    EXPECT_EQ(balloon->m_lines[0], "Welcome to Velmor");
    EXPECT_EQ(balloon->m_textColor, 0xFF00FFu);
    EXPECT_EQ(a->m_balloonW, balloon->m_w);
    // A place link in a speech shows as its place text.
    a->SendMsg(nullptr, 7, reinterpret_cast<intptr_t>("Meet at <NAVIL>Velmor0a0b</NAVIL>"), 0, 0, 0);
    EXPECT_EQ(a->m_overheadWnds[0], balloon) << "one balloon reused";
    ASSERT_FALSE(balloon->m_lines.empty());
    EXPECT_EQ(balloon->m_lines[0], "Meet at <Velmor 10,11>");

    a->SendMsg(nullptr, 145, 50, 100, 0, 0);
    UIWindow* gauge = a->m_hpGauge;
    ASSERT_NE(gauge, nullptr);
    a->SendMsg(nullptr, 145, 60, 100, 0, 0);
    EXPECT_EQ(a->m_hpGauge, gauge) << "reused";
    a->SendMsg(nullptr, 145, 50, 100, 1, 0);
    EXPECT_NE(a->m_hpGauge, nullptr) << "rebuilt";
    a->SendMsg(nullptr, 145, -1, 100, 0, 0);
    EXPECT_EQ(a->m_hpGauge, nullptr);

    a->SendMsg(nullptr, 21, 34, 0, 0, 0);
    a->SendMsg(nullptr, 21, 34, 0, 0, 0);
    EXPECT_EQ(CountKind(*a, 1), 1) << "one emotion 34";
    a->SendMsg(nullptr, 21, 93, 0, 0, 0);
    EXPECT_EQ(CountKind(*a, 1), 1) << "emotion 93 goes to the game mode";
}

TEST_F(OverheadTest, SlottedSpritesComeAndGoAndForgetTheirSlotWhenTheyEnd) {
    TestActor* a = Spawn(9503, 1002, 4, 4);
    // The mark requests 2, 3, 6, 8 and 11 make effects of the kinds the mark table gives them.
    struct Row {
        int attach, remove, kind;
    };
    for (const Row& r : {Row{56, 57, 4}, Row{58, 107, 5}, Row{67, 68, 7}, Row{71, 72, 9}, Row{78, 79, 12}}) {
        a->SendMsg(nullptr, r.attach, 0, 0, 0, 0);
        a->SendMsg(nullptr, r.attach, 0, 0, 0, 0);
        EXPECT_EQ(CountKind(*a, r.kind), 1) << "kind " << r.kind;
        a->SendMsg(nullptr, r.remove, 0, 0, 0, 0);
        EXPECT_EQ(CountKind(*a, r.kind), 0) << "kind " << r.kind;
    }
    a->SendMsg(nullptr, 73, 0, 0, 0, 0);
    CGameObject* sprite = a->m_kindSprites[5];
    ASSERT_NE(sprite, nullptr);
    world->DeleteObject(sprite); // it ends by itself: the actor hears message 48 and forgets it
    EXPECT_EQ(a->m_kindSprites[5], nullptr);
    EXPECT_EQ(std::count(a->m_attached.begin(), a->m_attached.end(), sprite), 0);
}

// The status mark (58) and the one-shot mark (62) of a character hidden by its option word stay
// undrawn, unless the character is the local player; other marks show whatever the option word.
TEST_F(OverheadTest, AHiddenCharactersStatusMarksStayUndrawn) {
    auto drawn = [](CGameObject* o) {
        auto* e = dynamic_cast<CMsgEffect*>(o);
        return e ? static_cast<int>(e->m_isDrawn) : -1;
    };
    struct Case {
        uint32_t option;
        bool local;
        int expected;
    };
    const uint32_t savedAccount = g_identityState.m_accountId;
    int gid = 9510;
    for (const Case& c : {Case{0, false, 1}, Case{1u << 1, false, 0}, Case{1u << 2, false, 0},
                          Case{1u << 6, false, 0}, Case{1u << 3, false, 1}, Case{1u << 1, true, 1}}) {
        TestActor* a = Spawn(gid++, 1002, 4, 4);
        a->m_option = c.option;
        g_identityState.m_accountId = c.local ? static_cast<uint32_t>(a->m_gid) : savedAccount;
        a->SendMsg(nullptr, 58, 0, 0, 0, 0);
        EXPECT_EQ(drawn(a->m_kindSprites[1]), c.expected) << "option " << c.option << " local " << c.local;
        a->SendMsg(nullptr, 62, 0, 0, 0, 0);
        ASSERT_FALSE(a->m_attached.empty());
        EXPECT_EQ(drawn(a->m_attached.back()), c.expected) << "one-shot, option " << c.option;
        a->SendMsg(nullptr, 56, 0, 0, 0, 0);
        EXPECT_EQ(drawn(a->m_kindSprites[0]), 1) << "kind 2 shows for every actor";
    }
    g_identityState.m_accountId = savedAccount;
}

TEST_F(OverheadTest, AMarkedKindOneMarkDoesNotChangeTheSharedAct) {
    // Motion 15 of action 10 mirrored: the mark shows it unmirrored, every other user still mirrored.
    vel::test::ActFile act;
    for (int a = 0; a < 11; ++a) {
        std::vector<vel::test::ActMotionDef> motions(16);
        for (auto& m : motions) {
            vel::test::ActClip c;
            c.width = 8;
            c.height = 12;
            c.flags = 1;
            m.clips.push_back(c);
        }
        act.actions.push_back(motions);
    }
    folder.Write("data/sprite/mark.act", act.Bytes());
    folder.Write("data/sprite/mark.spr", []() {
        vel::test::SprFile spr;
        spr.indexed.push_back(vel::test::PatternImage(8, 12));
        return spr.Bytes();
    }());
    TestActor* a = Spawn(9504, 1002, 4, 4);
    auto* e = new CMsgEffect;
    world->m_objectList.push_back(e);
    e->SendMsg(nullptr, 22, a->m_gid, 1, 0, 0);
    const CMsgEffect::Names names{"mark.spr", "mark.act"};
    e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&a->m_pos), reinterpret_cast<intptr_t>(&names), 1000,
               0);
    a->m_attached.push_back(e);
    e->SendMsg(a, 50, 0, 0, 0, 0);
    Tick();
    EXPECT_EQ(e->m_curMotion, 15);
    EXPECT_EQ(e->m_mirrorOverride, 0);
    EXPECT_EQ(e->GetAct()->GetMotion(10, 15).m_sprClips[0].flags & 1u, 1u)
        << "the shared act keeps its mirror";
}

// Followers that walk after their master: the master steps 40 units away, and one tick later the
// cart stands 5 from it on the line toward its old place, the falcon (already near) has come one
// unit closer, the walking pet 0.7; each turned toward the master and standing on the ground
// (the falcon 25 above it).
TEST_F(OverheadTest, FollowersCloseOnAMasterThatWalkedAway) {
    vel::test::ActFile act;
    for (int a = 0; a < 48; ++a) {
        vel::test::ActMotionDef motion;
        motion.clips.push_back({});
        act.actions.push_back({motion, motion, motion, motion, motion, motion, motion, motion, motion});
    }
    folder.Write("data/sprite/walker.act", act.Bytes());
    folder.Write("data/sprite/walker.spr", []() {
        vel::test::SprFile spr;
        spr.indexed.push_back(vel::test::PatternImage(8, 12));
        return spr.Bytes();
    }());
    struct Case {
        int kind;
        const char* name;
        float closer; ///< how much nearer a tick brings it; 0: it ends 5 away
        float above;
    } cases[] = {{3, "cart", 0.0f, 0.0f}, {18, "falcon", 1.0f, 25.0f}, {27, "pet", 0.7f, 0.0f}};
    int gid = 9600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestActor* a = Spawn(++gid, 1002, 4, 4);
        auto* e = new CMsgEffect;
        world->m_objectList.push_back(e);
        e->SendMsg(nullptr, 22, a->m_gid, c.kind, 0, 0);
        const CMsgEffect::Names names{"walker.spr", "walker.act"};
        e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&a->m_pos), reinterpret_cast<intptr_t>(&names), 0,
                   0);
        a->m_attached.push_back(e);
        e->SendMsg(a, 50, 0, 0, 0, 0);
        a->m_pos.x += 40.0f;
        const vector3d before = e->m_pos;
        const float d0 = std::hypot(before.x - a->m_pos.x, before.z - a->m_pos.z);
        ASSERT_GT(d0, 30.0f);
        Tick();
        const float d1 = std::hypot(e->m_pos.x - a->m_pos.x, e->m_pos.z - a->m_pos.z);
        EXPECT_NEAR(d1, c.closer == 0.0f ? 5.0f : d0 - c.closer, 1e-3f);
        // On the line between the master and where the follower stood.
        const float cross = (before.x - a->m_pos.x) * (e->m_pos.z - a->m_pos.z) -
                            (before.z - a->m_pos.z) * (e->m_pos.x - a->m_pos.x);
        EXPECT_NEAR(cross, 0.0f, 1e-2f);
        EXPECT_NEAR(e->m_pos.y, world->m_attr->GetHeight(e->m_pos.x, e->m_pos.z) - c.above, 1e-3f);
        if (c.kind == 3) {
            EXPECT_NEAR(e->m_walked, d0 - 5.0f, 1e-3f) << "the cart counts what it rolled";
        }
    }
}

// The game mode's marks take their sprite, act, action and effect kind from the mark table: the
// status marks, the carts (a baby's with its own act), the falcon, the blue message, and the
// message sprite for kind 15 and any kind past the table.
TEST_F(OverheadTest, TheMarksTakeTheirSpritesActionsAndKindsFromTheTable) {
    vel::test::ActFile act;
    for (int a = 0; a < 4; ++a) {
        vel::test::ActMotionDef motion;
        motion.clips.push_back({});
        act.actions.push_back({motion});
    }
    vel::test::SprFile spr;
    spr.indexed.push_back(vel::test::PatternImage(8, 12));
    for (const char* name : {"Status-curse", "손수레1", "손수레", "베이비손수레", "bluemsg", "msg", "매"}) {
        folder.Write(std::string("data/sprite/이팩트/") + name + ".spr", spr.Bytes());
        folder.Write(std::string("data/sprite/이팩트/") + name + ".act", act.Bytes());
    }
    const struct {
        int request;
        const char *spr, *act;
        int action, kind;
    } cases[] = {
        {6, "Status-curse", "Status-curse", 0, 7},
        {16, "손수레1", "손수레1", 0, 3},
        {25, "손수레", "베이비손수레", 0, 3},
        {22, "bluemsg", "msg", 2, 25},
        {14, "매", "매", 0, 18},
        {15, "msg", "msg", 0, 0},
        {65, "msg", "msg", 0, 0},
    };
    const auto res = [](const char* name, const char* ext) {
        return InstanceCResMgr().Get(plat::codepage::K(std::string("이팩트\\") + name + ext).c_str());
    };
    TestActor* a = Spawn(9505, 1002, 4, 4);
    for (const auto& c : cases) {
        auto* e = dynamic_cast<CMsgEffect*>(mode->MakeMsgEffect(c.request, a->m_pos, a->m_gid, 1));
        ASSERT_NE(e, nullptr) << c.request;
        EXPECT_EQ(e->m_kind, c.kind) << c.request;
        ASSERT_NE(e->GetSpr(), nullptr) << c.request;
        EXPECT_EQ(static_cast<CRes*>(e->GetSpr()), res(c.spr, ".spr")) << c.request;
        EXPECT_EQ(static_cast<CRes*>(e->GetAct()), res(c.act, ".act")) << c.request;
        EXPECT_EQ(e->m_baseAction, c.action) << c.request;
    }
}

} // namespace
} // namespace actor_test
