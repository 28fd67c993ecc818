/*
 * Sends status changes to actors and checks what they leave behind: effects in the actor's own
 * list, effects the effect manager keeps under the actor's gid, and changes to colour, state,
 * gauge, screen or weather. Most tests spawn an actor, send message 110 through the Status helper
 * and compare the ids in the effect list, where order and duplicates count. Some statuses act only
 * for the player or only on player jobs, so those tests also send them to another actor and expect
 * nothing. Manager, screen values and weather are global, so they outlive a single actor.
 */
#include "EffectSpies.h"
#include "GameActorFixture.h"

#include "3dlib/Renderer.h"
#include "effect/Effect.h"
#include "effect/EffectMgr.h"
#include "ui/controls/UIGage.h"
#include "world/Weather.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace actor_test;

// The effect manager has to exist before a test sends a status or aura that launches through it,
// so it is created after the base fixture is up and destroyed before the base is torn down.
class StatusChangeTest : public GameActorTest {
  protected:
    void SetUp() override {
        GameActorTest::SetUp();
        CEffectMgr::CreateInstance();
        // These are the ids that the manager and aura tests below look up. Registering a
        // QuietEffect for each lets the manager build them by id.
        for (int id : {200, 976, 978, 979, 998, 1022, 1023, 1096, 1139, 1215})
            g_effectMgr->RegisterAllocator(id, new CEffectAllocator<QuietEffect>);
    }
    void TearDown() override {
        CEffectMgr::DestroyInstance();
        // The screen values are globals that a test may leave set, so they are cleared here to
        // keep one test from changing the start of the next.
        g_screenEffectValue = 0;
        g_screenEffectMode = 0;
        GameActorTest::TearDown();
    }
    // The on argument is a number and not a bool: some rules accept any non-zero value and others
    // only exactly 1, which is why callers can pass 2 or 5.
    static void Status(CGameActor* a, int status, intptr_t on, intptr_t value = 0) {
        a->SendMsg(nullptr, 110, status, on, value, 0);
    }
};

// Every row starts from a list of running effects, sends one status and compares the whole list
// afterwards. Copies matter: status 113 on turns two copies of 382 into one, while 105 takes away
// one 369 and launches one, so two remain.
TEST_F(StatusChangeTest, EffectRowsLaunchAndRemoveTheirEffects) {
    struct Case {
        const char* name;
        int status;
        int on, value;
        std::vector<int> before, after;
    } cases[] = {
        {"S on leaves one", 113, 1, 0, {382, 382}, {382}},
        {"S off removes every copy", 113, 0, 0, {382, 382}, {}},
        {"S with two effects, first first", 103, 1, 0, {474}, {367, 474}},
        {"S with paired removal", 87, 1, 0, {254, 1132, 254}, {254, 1132}},
        {"S once removes only one", 105, 1, 0, {369, 369}, {369, 369}},
        {"S thrice", 730, 1, 0, {1040}, {1040, 1040, 1040}},
        {"remove on", 95, 1, 0, {453, 453}, {}},
        {"remove off", 110, 0, 0, {375}, {}},
        {"on only, off", 159, 0, 0, {546}, {546}},
        {"on only, on", 159, 1, 0, {}, {546}},
        {"on when absent", 405, 1, 0, {909}, {909}},
        {"on adds another", 1014, 1, 0, {1148}, {1148, 1148}},
        {"off removes all", 1014, 0, 0, {1148, 1148}, {}},
        {"exact 1 wanted", 439, 2, 0, {865}, {865}},
        {"exact 1", 439, 1, 0, {865, 865}, {865, 865}},
        {"one removal, then exact 1", 434, 2, 0, {879, 879}, {879}},
        {"rule 3 on without one", 97, 1, 0, {}, {655}},
        {"rule 3 on with one", 97, 1, 0, {655}, {655}},
        {"rule 3 off turns each into 656", 97, 0, 0, {655, 655}, {656, 656}},
        {"rule 4 follows 442", 133, 1, 0, {442}, {443}},
        {"rule 4 without 442", 133, 0, 0, {}, {}},
        {"status 134", 134, 1, 0, {442, 442}, {442, 426}},
        {"rule 8 picks one of ten", 339, 1, 3, {758, 760}, {760}},
        {"rule 8 out of range does nothing", 339, 1, 0, {758}, {758}},
        {"rule 8 off clears each once", 339, 0, 0, {758, 767, 767}, {767}},
        {"status 121", 121, 1, 0, {395, 395, 396}, {395, 396}},
        {"status 394 takes 819 along", 394, 0, 0, {809, 819, 819}, {819}},
        {"rule 5 off removes 424 of any actor", 149, 0, 0, {424}, {}},
        {"pop-up off still shows", 277, 0, 0, {}, {456}},
        {"no row: 0", 0, 1, 0, {382}, {382}},
        {"no row: 1", 1, 1, 0, {}, {}},
        {"no row: 500", 500, 1, 0, {}, {}},
        {"a hat index out of range", 895, 1, -5, {}, {}},
        {"a hat index past every effect id", 895, 1, 2147483647, {}, {}},
    };
    int gid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh actor with its own gid for each row, so that effects left by one row cannot show
        // up in the next.
        TestActor* a = Spawn(gid++, 1002, 4, 4);
        for (int e : c.before)
            a->LaunchEffect(e, 0, 0, 0, 0);
        // For status 339 the value picks the effect as 757 + value: 3 gives 760 and replaces 758,
        // while 0 is out of range and leaves the list alone. Off removes one copy of each, so 758,
        // 767, 767 leaves one 767. The extreme hat indexes of status 895 must be turned down
        // before they select anything.
        Status(a, c.status, c.on, c.value);
        EXPECT_EQ(Effects(*a), c.after);
    }
}

TEST_F(StatusChangeTest, PresetRowsSendTheirPresetToTheNewEffect) {
    VelEffectMsgSpy spy;
    struct Case {
        int status;
        std::vector<int> after;
        int tag, preset;
    } cases[] = {{2, {166}, 0xFFFF, 130}, {188, {166}, 0xFFFF, 128}, {86, {203, 166}, 0xFFFE, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TestActor* a = Spawn(100 + c.status, 0, 4, 4);
        a->m_isPc = 1;
        Status(a, c.status, 1);
        // Sent twice on purpose: a repeated on must not stack a second copy of the effects.
        Status(a, c.status, 1);
        ASSERT_EQ(Effects(*a), c.after);
        // The preset goes to the effect launched last. For status 86 that is 166, behind 203, and
        // its tag differs from that of the other two rows.
        const CVelEffect* e = a->m_effectList.back();
        EXPECT_EQ(spy.Last(e).msg, 44);
        EXPECT_EQ(spy.Last(e).p1, c.tag);
        EXPECT_EQ(spy.Last(e).p2, c.preset);
        Status(a, c.status, 0);
        EXPECT_TRUE(Effects(*a).empty());
    }
    TestActor* monster = Spawn(300, 1002, 4, 4);
    // The flag is set even here, so only the job 1002 can be what keeps the effect away.
    monster->m_isPc = 1;
    Status(monster, 445, 1);
    EXPECT_TRUE(Effects(*monster).empty()) << "445 shows only on player jobs";
}

TEST_F(StatusChangeTest, ManagerRowsKeyTheirEffectsByTheActor) {
    struct Case {
        int status, effect;
    } cases[] = {{645, 998}, {756, 1139}, {937, 1096}, {1038, 1215}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TestActor* a = Spawn(400 + c.status, 1002, 4, 4);
        Status(a, c.status, 1);
        // These effects belong to the manager and are found by gid and effect id, not through the
        // actor's own list.
        EXPECT_TRUE(g_effectMgr->HasOwnerEffect(a->m_gid, c.effect));
        Status(a, c.status, 0);
        // A removed effect may stay with the manager until it is flushed, so the flush has to come
        // before the check.
        g_effectMgr->FlushDeleted();
        EXPECT_FALSE(g_effectMgr->HasOwnerEffect(a->m_gid, c.effect));
    }
}

TEST_F(StatusChangeTest, TheBlindnessOfThePlayerShowsOneOfTenEffects) {
    TestActor* other = Spawn(100, 1002, 4, 4);
    Status(other, 152, 1, 2);
    EXPECT_TRUE(Effects(*other).empty());

    CGameActor* player = world->m_player;
    player->SendMsg(nullptr, 109, 164, 0, 0, 0); // its status marker is not part of the blindness
    // 12 is outside the ten levels and must change nothing. In range the effect is 473 + value: 2
    // gives 475 and 5 gives 478.
    Status(player, 152, 1, 12);
    EXPECT_TRUE(Effects(*player).empty());
    Status(player, 152, 1, 2);
    EXPECT_EQ(Effects(*player), (std::vector<int>{487, 475}));
    EXPECT_EQ(waves, std::vector<std::string>{"effect\\_blind.wav"});
    Status(player, 152, 1, 5);
    // A change of level swaps 475 for 478 but adds another 487 without removing the first, so 487
    // piles up. Sending the same level again changes nothing.
    EXPECT_EQ(Effects(*player), (std::vector<int>{487, 487, 478}));
    Status(player, 152, 1, 5);
    EXPECT_EQ(Effects(*player), (std::vector<int>{487, 487, 478})) << "the same one again";
}

TEST_F(StatusChangeTest, RulesChangeTheActorsStateAndLook) {
    // One actor runs through all the rules below, so most blocks switch their status off again
    // before the next begins.
    TestActor* a = Spawn(100, 1002, 4, 4);

    Status(a, 416, 1);
    // The mask drops alpha, so only the colour part of the tint is compared.
    EXPECT_EQ(a->m_argb & 0xFFFFFFu, 0x404040u);
    EXPECT_EQ(a->m_isMotionHeld, 1);
    EXPECT_EQ(a->m_isColorLocked, 1);
    Status(a, 416, 0);
    EXPECT_EQ(a->m_argb & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(a->m_isColorLocked, 0);

    // Clears the log of messages so that the cart messages collected below come from status 673
    // alone.
    a->received.clear();
    Status(a, 673, 1, 2);
    Status(a, 673, 1, 2);
    EXPECT_EQ(a->m_cartType, 2);
    Status(a, 673, 0);
    EXPECT_EQ(a->m_cartType, 0);
    std::vector<int> cartMsgs;
    for (int m : a->Messages())
        if (m == 51 || m == 52)
            cartMsgs.push_back(m);
    // There is a single 51 although the status was switched on twice, so a repeat with the same
    // cart type does not build the cart again. The last 52 belongs to switching off.
    EXPECT_EQ(cartMsgs, (std::vector<int>{52, 51, 52}));

    Status(a, 933, 1);
    EXPECT_EQ(a->m_stateId, 48);
    EXPECT_EQ(a->m_isPoseHeld, 1);
    Status(a, 933, 0);
    EXPECT_EQ(a->m_stateId, 0);
    EXPECT_EQ(a->m_isPoseHeld, 0);
    EXPECT_EQ(a->m_isPickable, 1);

    Status(a, 29, 1);
    EXPECT_EQ(a->m_isStateLocked, 1);
    a->SetState(ACTOR_MOVE, 1);
    EXPECT_EQ(a->m_stateId, 0) << "a held pose keeps its state";
    Status(a, 29, 0);
    EXPECT_EQ(a->m_isStateLocked, 0);

    Status(a, 364, 1, 2);
    EXPECT_EQ(a->m_sphereSlots[1], 2);
    // Any non-zero on is stored as 1, not as the number sent.
    Status(a, 672, 5);
    EXPECT_EQ(a->m_status672Flag, 1);
    Status(a, 696, 1, 77);
    EXPECT_EQ(a->m_status696Pair.flag, 1);
    EXPECT_EQ(a->m_status696Pair.value, 77);
    // The on argument is still 1, but a value of 0 clears the flag, so for this status the value
    // decides as well.
    Status(a, 696, 1, 0);
    EXPECT_EQ(a->m_status696Pair.flag, 0);
    Status(a, 621, 1, 1005);
    EXPECT_EQ(a->m_actionSetKinds[0], 1005);
    // -1 marks the slot as empty, since 0 could be read as a kind.
    Status(a, 621, 0);
    EXPECT_EQ(a->m_actionSetKinds[0], -1);
}

TEST_F(StatusChangeTest, TheSpecialBodyEndsOnItsBaseJob) {
    struct Case {
        int shown, job;
    } cases[] = {{4116, 1}, {4167, 4039}, {4199, 7}, {4248, 4242}, {4190, 4190}};
    // Switching off turns the shown job into the job below it, for example 4116 into 1 and 4167
    // into 4039. 4190 has no such partner and stays as it is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        TestActor* a = Spawn(c.shown, c.shown, 4, 4);
        Status(a, 613, 1);
        EXPECT_EQ(a->m_specialBodyState, 1);
        Status(a, 613, 0);
        EXPECT_EQ(a->m_specialBodyState, 0);
        EXPECT_EQ(a->m_job, c.job);
    }
}

TEST_F(StatusChangeTest, ThePlayersWorldTurnsOverAndDarkens) {
    CGameActor* player = world->m_player;
    TestActor* other = Spawn(100, 1002, 4, 4);
    Status(other, 34, 1);
    EXPECT_EQ(g_screenEffectValue, 0);
    Status(player, 34, 1);
    EXPECT_EQ(g_screenEffectValue, 10000);
    EXPECT_EQ(g_screenEffectMode, 2);
    Status(player, 34, 0);
    EXPECT_EQ(g_screenEffectValue, 0);

    Status(other, 160, 1);
    EXPECT_EQ(g_weather.m_dark, 0);
    // Statuses 1057 and 160 share one darkness flag: what 1057 switched on is cleared by 160 going
    // off. Another actor's status never reaches it.
    Status(player, 1057, 1);
    EXPECT_EQ(g_weather.m_dark, 1);
    Status(player, 160, 0);
    EXPECT_EQ(g_weather.m_dark, 0);
}

TEST_F(StatusChangeTest, TintMessagesSaveAndRestoreTheColour) {
    TestActor* a = Spawn(100, 1002, 4, 4);
    a->m_argb = 0x80112233u;
    Status(a, 710, 1);
    EXPECT_EQ(a->m_argb, 0xFF3296FFu);
    EXPECT_EQ(a->m_isColorLocked, 1);
    // The colour is saved as four bytes in the order alpha, red, green, blue, which is the order
    // of 0x80112233 read from the left.
    const uint8_t saved[4] = {0x80, 0x11, 0x22, 0x33};
    EXPECT_TRUE(std::equal(saved, saved + 4, a->m_savedArgb));
    // A second tint while the first is active must not save again, or the tint itself would be
    // kept as the original colour.
    a->SendMsg(nullptr, 127, 1, 2, 3, 0);
    EXPECT_TRUE(std::equal(saved, saved + 4, a->m_savedArgb)) << "the first colour stays saved";
    a->SendMsg(nullptr, 128, 0, 0, 0, 0);
    EXPECT_EQ(a->m_isColorLocked, 0);
    EXPECT_EQ(a->m_savedArgb[0], 0);

    a->SendMsg(nullptr, 139, 0, 0, 0, 0);
    EXPECT_EQ(Effects(*a), std::vector<int>{790});
    a->SendMsg(nullptr, 140, 0, 0, 0, 0);
    EXPECT_TRUE(Effects(*a).empty());
}

TEST_F(StatusChangeTest, AurasLaunchTheirPairOncePerLevel) {
    // The pair depends on message and job together: message 146 gives job 7 the effects 1022 and
    // 1023, but gives job 6001 the pair that message 147 gives job 7.
    struct Case {
        int message, job;
        int effects[2];
    } cases[] = {{125, 7, {200, 976}}, {146, 7, {1022, 1023}}, {147, 7, {978, 979}}, {146, 6001, {978, 979}}};
    int gid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TestActor* a = Spawn(gid++, c.job, 4, 4);
        a->SendMsg(nullptr, c.message, 0, 0, 0, 0);
        EXPECT_EQ(a->m_auraShown, 1);
        EXPECT_EQ(a->m_auraLevel, 1);
        for (int e : c.effects)
            EXPECT_TRUE(g_effectMgr->HasOwnerEffect(a->m_gid, e)) << e;
    }
    TestActor* monster = Spawn(gid++, 1002, 4, 4);
    monster->SendMsg(nullptr, 125, 0, 0, 0, 0);
    // A job outside the player range gets neither the level nor the effects.
    EXPECT_EQ(monster->m_auraLevel, 0);
    EXPECT_FALSE(g_effectMgr->HasOwnerEffect(monster->m_gid, 976));
}

TEST_F(StatusChangeTest, StatusesThatTouchTheEffectsColourOrTheGauge) {
    TestActor* a = Spawn(100, 1002, 4, 4);
    Status(a, 646, 1);
    ASSERT_EQ(Effects(*a), std::vector<int>{394});
    const int* rgb = a->m_effectList.back()->m_overrideColor;
    // -1 in a channel means that the effect's own value is used, so only red and green are
    // overridden.
    EXPECT_EQ(std::vector<int>(rgb, rgb + 3), (std::vector<int>{180, 180, -1})) << "blue kept";
    Status(a, 646, 0);
    EXPECT_TRUE(Effects(*a).empty());

    Status(a, 360, 1);
    EXPECT_EQ(Effects(*a), std::vector<int>{744}) << "without a gauge only the effect";
    // The actor has no gauge until this message arrives, which is why status 360 was tried once
    // before it. From here on the status also toggles the gauge's flag, 0 while on and 1 again
    // when off.
    a->SendMsg(nullptr, 145, 50, 100, 0, 0);
    auto* gauge = dynamic_cast<UIMonsterGage*>(a->m_hpGauge);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->m_flag, 1);
    Status(a, 360, 1);
    EXPECT_EQ(gauge->m_flag, 0);
    Status(a, 360, 0);
    EXPECT_EQ(gauge->m_flag, 1);
    EXPECT_TRUE(Effects(*a).empty());

    Status(a, 571, 1, 9);
    EXPECT_TRUE(Effects(*a).empty()) << "571 is the effect manager's own";
}

} // namespace
