// Actors in sight acting, leaving and changing, from the loopback map server, and the effects an
// actor's effect-state bits hang on it.
#include "ActorEntryWire.h"
#include "ActorWire.h"
#include "EffectSpies.h"
#include "ItemWire.h"
#include "SkillWire.h"
#include "SoundFiles.h"
#include "Sprites.h"
#include "TestActor.h"
#include "ZonePacketFixture.h"
#include "actor/Corpse.h"
#include "actor/Item.h"
#include "actor/Launch.h"
#include "actor/MsgEffect.h"
#include "actor/Pc.h"
#include "actor/Player.h"
#include "actor/Projectiles.h"
#include "app/DeviceSettings.h"
#include "app/SoundMgr.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/EffectMgr.h"
#include "effect/Particle.h"
#include "effect/classes/PlaneEffects.h"
#include "effect/classes/QuadEffects.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/audio/Audio.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "state/GameStateChat.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateData.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateJobs.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStatePosition.h"
#include "state/GameStateShops.h"
#include "state/GameStateSprites.h"
#include "state/GameStateWindows.h"
#include "ui/windows/vending/UIMerchantItemShopWnd.h"
#include "world/World.h"

#include <lauxlib.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using nettest::Wire;
using Bytes = std::vector<uint8_t>;
using namespace actorwire;

/// Keeps a copy of the action records it is sent (message 11).
class ActingActor : public vel::test::TestActor {
  public:
    // Records first and then forwards, so a test sees a message even if the base class does
    // something with it afterwards. The action record and the text are copied by value: a test
    // reads them after the handler has returned, when the sender's own storage need no longer hold
    // them.
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override {
        // Message 11 carries its record as a pointer in p1. The null check comes before the
        // dereference, so a message without a record is left out of the list instead of crashing
        // the test.
        if (message == 11 && p1)
            actions.push_back(*reinterpret_cast<const ACTOR_ACTION_RECORD*>(p1));
        // Only the latest text is kept. A test that sends two balloon texts has to check the first
        // before sending the second.
        if (message == 7 && p1)
            balloon = reinterpret_cast<const char*>(p1);
        // The base class has to be called as well: the tests read its `received` list and
        // `Messages()`, which would stay empty for this actor otherwise.
        TestActor::SendMsg(sender, message, p1, p2, p3, p4);
    }
    // This list grows over the whole life of the actor and nothing here clears it, so a test
    // either compares running totals or looks at the last element.
    std::vector<ACTOR_ACTION_RECORD> actions;
    std::string balloon;
};

/// Keeps the due time of every hit it is sent.
class HitActor : public vel::test::TestActor {
  public:
    // Spies on message 27 for the tests that care when a blow lands. Hits are stored in the order
    // they are sent, so the first element is the first strike even when one attack sends several.
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override {
        // Only the due time is copied out of the hit record, since the timing test needs nothing
        // else from it.
        if (message == 27 && p1)
            due.push_back(reinterpret_cast<const ACTOR_HIT_INFO*>(p1)->dueTime);
        // Forwarded so that the hit also takes its ordinary path through the test actor.
        TestActor::SendMsg(sender, message, p1, p2, p3, p4);
    }
    std::vector<uint32_t> due;
};

// Base of the suites below. It adds only a shorthand for placing actors; the mode, the world and
// the packet loopback that `Receive` drives come from the zone packet fixture.
class ActorPacketsTest : public ZonePacketTest {
  protected:
    // The default type records actions and balloon texts. A test that needs another spy, or a real
    // class such as `CPc`, names it in the template argument and gets the pointer back already
    // typed.
    template <class A = ActingActor> A* Place(uint32_t id, int job) { return PutActor<A>(id, job); }
};

// One actor is the source of all the packets here, so its record list keeps growing from case to
// case. The expected delays show the filling rule: an attack delay of 0 becomes 1440 while a sent
// 500 is kept, and a damage delay of 0 becomes 1440 for acts 8 and 10 but stays 0 for acts 0 and
// 4.
TEST_F(ActorPacketsTest, ActionsHandTheSourceTheirRecordWithTheDelaysFilledIn) {
    ActingActor* slime = Place(110001, 1002);
    struct Case {
        Bytes packet;
        // A running total and not a count per packet: the first row leaves it at 0 and each later
        // row adds one. Inserting a row means renumbering the rows after it and the check for six
        // records below.
        size_t records; ///< after it, in all
        int damage, attackDelay, damageDelay, count, second;
        uint8_t critical;
    } cases[] = {
        {Action008A(110001, 2000001, 0, 0, -30000, 0), 0, 0, 0, 0, 0, 0, 0}, // no action at all
        {Action008A(110001, 2000001, 0, 0, 12, 0), 1, 12, 1440, 0, 1, 7, 0}, // an attack keeps target delay 0
        {Action008A(110001, 2000001, 0, 0, 12, 4), 2, 12, 1440, 0, 1, 7, 0},
        {Action008A(110001, 2000001, 500, 0, 12, 8), 3, 12, 500, 1440, 1, 7, 0}, // other actions wait 1440
        {Action08C8(110001, 2000001, 70000, 1, 10), 4, 70000, 1440, 1440, 3, 9, 1},
        {Action02E1(110001, 2000001, 0, 0, 70000, 2, 0, 9), 5, 70000, 1440, 0, 2, 9, 0},
    };
    for (const Case& c : cases) {
        Receive({c.packet});
        // An assertion, not an expectation, because `back()` below would be undefined on an empty
        // list.
        ASSERT_EQ(slime->actions.size(), c.records);
        // The row with damage -30000 creates no record, so there is nothing to compare and the
        // other columns of that row are unused.
        if (!c.records)
            continue;
        const ACTOR_ACTION_RECORD& r = slime->actions.back();
        EXPECT_EQ(r.damage, c.damage);
        EXPECT_EQ(r.attackDelay, c.attackDelay);
        EXPECT_EQ(r.damageDelay, c.damageDelay);
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(r.secondDamage, c.second);
        EXPECT_EQ(r.critical, c.critical);
        EXPECT_EQ(r.targetId, 2000001);
        // The packets in the table leave the source cell at (-1, -1), which tells the receiver
        // that no cell came with the action.
        EXPECT_EQ(std::make_pair(r.sourceCellX, r.sourceCellY), std::make_pair(-1, -1));
    }
    // 0x008b carries the cell and its own delays.
    Receive({Wire().U16(0x008b).U32(110001).U32(2000001).U32(1).U16(7).U16(8).U16(15).U16(2).U8(0).bytes});
    // Five records came from the table, so this packet's is the sixth.
    ASSERT_EQ(slime->actions.size(), 6u);
    EXPECT_EQ(std::make_pair(slime->actions.back().sourceCellX, slime->actions.back().sourceCellY),
              std::make_pair(7, 8));
    // Neither value is the 1440 used as the fallback above, which shows that the delays of this
    // packet are worked out from its own fields.
    EXPECT_EQ(std::make_pair(slime->actions.back().attackDelay, slime->actions.back().damageDelay),
              std::make_pair(432, 288));
}

// Another player's attack strikes at the motion its job, sex and weapon give (the second attack
// motion where they use it), whatever its act marks.
TEST_F(ActorPacketsTest, APlayersAttackStrikesAtItsJobsAndWeaponsMotion) {
    // The layout is looked up by packet id and then filled from plain values, so the test does not
    // depend on the byte positions inside the entry packet.
    const auto& layouts = entrywire::EntryLayouts();
    const auto entry =
        std::find_if(layouts.begin(), layouts.end(), [](const auto& l) { return l.id == 0x09FF; });
    // The iterator is dereferenced for each case below, so the test has to stop here if the layout
    // list does not hold the id.
    ASSERT_NE(entry, layouts.end());
    struct Case {
        int16_t job;
        uint8_t sex;
        uint32_t weapon;
        // Where in the attack animation the blow lands, counted in motions. Fractions are allowed:
        // 5.85 lies between the sixth and the seventh motion when counting from 0.
        float motion;
    } cases[] = {
        {5, 1, 0, 5.85f},  // a merchant's first attack
        {6, 1, 0, 5.75f},  // a thief's
        {1, 1, 0, 6.0f},   // anyone else's
        {12, 1, 16, 3.0f}, // a katar's second attack
        {12, 1, 1, 6.0f},  // the same job's first attack with a dagger
        {0, 1, 2, 5.85f},  // a novice's second attack
        {0, 0, 1, 6.0f},   // the other sex's second attack
    };
    // Incremented before use, so the first case gets 2000061. A new id each time means a newly
    // made character, and no job, weapon or motion is carried over from the case before.
    uint32_t id = 2000060;
    for (const Case& c : cases) {
        entrywire::Values v;
        v.gameId = ++id;
        v.kind = 0;
        v.job = c.job;
        v.sex = c.sex;
        v.weapon = c.weapon;
        // State, effect and option are set to 0 explicitly so that the job, sex and weapon of the
        // case are what decides the motion.
        v.state = 0;
        v.effect = 0;
        v.option = 0;
        Receive({entrywire::Image(*entry, v)});
        // The cast proves that the entry packet made a player character. The motion fields read
        // below belong to that class.
        auto* pc = dynamic_cast<CPc*>(Find(id));
        ASSERT_NE(pc, nullptr) << c.job;
        // Checks the precondition first: if the weapon had not arrived, a wrong motion below would
        // point to the attack code instead of the entry packet.
        ASSERT_EQ(pc->m_weapon, static_cast<int32_t>(c.weapon));
        // The target has to stand in the world before the attack arrives, or no hit would be
        // recorded. Its id is derived from the attacker's, 2110062 for the first case, so each
        // case has a fresh list of due times.
        auto* target = PutActor<HitActor>(110001 + id, 1002);
        Receive({Action008A(id, 110001 + id, 0, 0, 12, 0)});
        EXPECT_FLOAT_EQ(pc->m_attackMotion, c.motion) << c.job << "," << int(c.sex) << "," << c.weapon;
        ASSERT_FALSE(target->due.empty()) << c.job; // the first strike (an assassin's second hand follows)
        // With a delay of 0 the strike offset would be 0 for every motion and the time check below
        // could not tell a right motion from a wrong one.
        ASSERT_GT(pc->m_motionDelay, 0.0f);
        // Motions times the delay factor times 24 gives milliseconds, computed in double and cut
        // off, not rounded. With a factor of 1, motion 5.85 gives 140.4 and so 140 ms, and motion
        // 6 gives 144 ms. Rounding here instead would put some cases one millisecond off.
        const auto strike = static_cast<uint32_t>(std::trunc(double(c.motion) * pc->m_motionDelay * 24.0));
        // An exact comparison, so it relies on the clock reading the same here as when the packet
        // was handled. Running a frame between the two would break it.
        EXPECT_EQ(target->due[0], plat::TimeMs() + strike) << c.job << "," << int(c.sex) << "," << c.weapon;
    }
}

TEST_F(ActorPacketsTest, AnArcherMonstersAttackShootsOneArrowAtItsTarget) {
    // Scans the world's object list anew on each call, because arrows appear while frames run. The
    // cast picks them out, as the list also holds other kinds of object.
    const auto arrows = [this] {
        std::vector<const CArrowEffect*> out;
        for (CGameObject* o : mode->m_world->m_objectList)
            if (const auto* a = dynamic_cast<const CArrowEffect*>(o))
                out.push_back(a);
        return out;
    };
    struct Case {
        uint32_t id;
        int job;
        size_t arrows;
    } cases[] = {{110031, 1002, 0}, {110030, 1285, 1}}; // a plain monster hits; the archer shoots
    // The order of the cases matters: arrows are counted over the whole world, so the monster that
    // shoots none has to come before the archer.
    for (const Case& c : cases) {
        Place<vel::test::TestActor>(c.id, c.job);
        Receive({Action008A(c.id, 2000001, 0, 0, 12, 0)});
        // Waits for at most 30 frames of 50 ms, 1.5 seconds in all, and stops as soon as the
        // expected number is there. Where 0 is expected the condition fails at once and no frame
        // runs.
        for (int i = 0; i < 30 && arrows().size() < c.arrows; ++i)
            Frame(50);
        const auto shot = arrows();
        // Checks for exactly the expected number, so a second arrow would fail too, and it guards
        // the `front()` below.
        ASSERT_EQ(shot.size(), c.arrows) << c.job;
        if (c.arrows) {
            EXPECT_EQ(shot.front()->m_targetId, 2000001) << c.job;
        }
    }
}

TEST_F(ActorPacketsTest, ThePlayersPetTalksAtAQuarterOfItsAttacks) {
    // The pet is recognised by this id in the game state, so the id has to match the actor placed
    // on the next line.
    g_companionState.m_petActorId = 110009;
    Place(110009, 1002);
    // A fixed seed makes the number of talks the same on each run, so the test cannot fail by
    // chance now and then.
    plat::SeedRandom(7);
    int talks = 0;
    // The hook counts messages of number 148 and holds a reference to the local counter.
    CGameMode::s_onMsg = [&talks](int message, intptr_t, intptr_t, intptr_t) { talks += message == 148; };
    // A new target each time: the pet talks only when the player turns on another.
    for (int i = 0; i < 200; ++i)
        Receive({Action008A(2000001, 110100 + static_cast<uint32_t>(i), 0, 0, 5, 0)});
    // The hook is static and refers to a local of this test. Left in place, it would write to a
    // dead variable when a later test sends a message.
    CGameMode::s_onMsg = nullptr;
    // Two messages (talk and emotion) each time it talks: about 50 of 200.
    EXPECT_GT(talks / 2, 30);
    EXPECT_LT(talks / 2, 70);
}

TEST_F(ActorPacketsTest, VanishReasonsDecideWhatTheActorDoesAndWhetherItLeaves) {
    struct Case {
        uint8_t reason;
        std::vector<int> messages; ///< what the actor got
        bool stays;
    } cases[] = {
        {0, {99}, true}, // it fades out by itself, under no id
        {1, {28}, true}, // a dead monster stays to play its death
        {2, {}, false},  {3, {}, false}, {9, {}, false},
    };
    uint32_t id = 110400;
    // Each case uses a new actor and id, so an actor that stays from one case does not disturb the
    // next.
    for (const Case& c : cases) {
        ActingActor* a = Place(++id, 1002);
        // The name record is put there by hand so that its disappearance can be observed; the
        // count would be 0 anyway without it.
        mode->m_nameRecords[id] = CharInfoRecord{};
        Receive({Vanish(id, c.reason)});
        EXPECT_EQ(mode->m_nameRecords.count(id), 0u) << int(c.reason);
        const auto& list = mode->m_world->m_actorList;
        // Only the pointer value is compared here. For the reasons that remove the actor it may
        // already point to a destroyed object, which is also why the loop goes on to the next case
        // before reading its messages.
        EXPECT_EQ(std::find(list.begin(), list.end(), a) != list.end(), c.stays) << int(c.reason);
        if (!c.stays)
            continue;
        std::vector<int> told;
        // Filters for the two messages that tell dying from fading, so unrelated messages do not
        // matter. The order and number are still checked: `{99}` also proves that a fading actor
        // was not told to die with 28.
        for (int m : a->Messages())
            if (m == 28 || m == 99)
                told.push_back(m);
        EXPECT_EQ(told, c.messages) << int(c.reason);
    }
    // An id not in the world still forgets its name.
    mode->m_nameRecords[4242] = CharInfoRecord{};
    // Actor 4242 was never placed, so this shows that the name is forgotten before or apart from
    // the search for the actor.
    Receive({Vanish(4242, 0)});
    EXPECT_EQ(mode->m_nameRecords.count(4242), 0u);
}

TEST_F(ActorPacketsTest, AKilledMonsterPlaysItsDeathAndLeavesItsCorpseWhereItStood) {
    // A monster of five groups of eight directions, three motions an action, 48 ms a motion.
    WriteMonster(1002, "TEST_SLIME", 2.0f);
    // The clock is moved by hand, so the death and the corpse's lifetime are measured in exact
    // steps and not in real time.
    plat::SetManualClock(true, 50000);
    // This is a real monster and not a spy: the corpse has to come from the production code
    // playing the death action.
    CGameActor* slime = mode->CreateNpcActor(1002);
    ASSERT_NE(slime, nullptr);
    slime->m_gid = 110001;
    // Copied now, because the monster is gone by the time the corpse's place is checked.
    const vector3d where = slime->m_pos;
    const auto corpses = [this] {
        std::vector<CCorpse*> out;
        for (CGameObject* o : mode->m_world->m_objectList)
            if (auto* c = dynamic_cast<CCorpse*>(o))
                out.push_back(c);
        return out;
    };
    // Moves the clock and the world in steps of 16 ms, rounding up: 200 gives 13 steps or 208 ms,
    // and 600 gives 38 steps or 608 ms. It processes only the world, so nothing else in the mode
    // runs.
    const auto tick = [this](int ms) {
        for (int t = 0; t < ms; t += 16) {
            plat::AdvanceTime(16);
            mode->m_world->Process();
        }
    };
    Receive({Vanish(110001, 1)});
    // The death takes three motions of 48 ms, 144 ms together, so 64 ms is still in the middle of
    // it.
    tick(64);
    EXPECT_TRUE(corpses().empty()) << "the death plays first";
    // A reference to the live list, so the second search below sees the list as it is after the
    // corpse has appeared.
    const auto& actors = mode->m_world->m_actorList;
    EXPECT_NE(std::find(actors.begin(), actors.end(), slime), actors.end());
    // 272 ms have now passed since the kill, well beyond the 144 ms of the death.
    tick(200);
    ASSERT_EQ(corpses().size(), 1u);
    // The monster's pointer is only searched for and not followed, since the object may no longer
    // exist.
    EXPECT_EQ(std::find(actors.begin(), actors.end(), slime), actors.end()) << "the corpse takes its place";
    const CCorpse* corpse = corpses()[0];
    // Actions are numbered in groups of eight directions, so 32 is 4 * 8: the first direction of
    // the fifth group.
    EXPECT_EQ(corpse->m_baseAction, 32) << "the death action";
    EXPECT_EQ(corpse->m_curMotion, 2) << "its last motion";
    // Height is left out; only the place on the ground has to match.
    EXPECT_EQ(std::make_tuple(corpse->m_pos.x, corpse->m_pos.z), std::make_tuple(where.x, where.z));
    // Brings the time since the kill to 5872 ms. The corpse appeared after 64 ms at the earliest,
    // so its six seconds cannot be over yet.
    tick(5600);
    EXPECT_EQ(corpses().size(), 1u) << "it lies there for six seconds";
    // Now 6480 ms since the kill. The corpse appeared after 272 ms at the latest, so it has to be
    // gone by 6272 ms.
    tick(600);
    EXPECT_TRUE(corpses().empty());
    // Gives the clock back to real time, since the setting is shared by the whole process and
    // would reach the next test.
    plat::SetManualClock(false);
}

TEST_F(ActorPacketsTest, ThePlayersDeathClosesSevenWindowsAndTogglesTheRestartChoice) {
    // The windows have to be open first: looking up one that was never made would give null too,
    // and the check after the death would prove nothing.
    for (int w : {48, 16, 17, 25, 22, 23, 24})
        g_windowMgr.MakeWindow(w);
    Receive({Vanish(2000001, 1)});
    for (int w : {48, 16, 17, 25, 22, 23, 24})
        EXPECT_EQ(g_windowMgr.GetWindow(w), nullptr) << w;
    // Window 155 is the restart choice. It was not open before, so the first death packet opens
    // it.
    EXPECT_NE(g_windowMgr.GetWindow(155), nullptr);
    EXPECT_EQ(mode->m_isPlayerDead, 1);
    EXPECT_EQ(mode->m_isNpcTalking, 1);
    // The same packet once more. The handler does not ask whether the player is already dead, so
    // the choice closes again.
    Receive({Vanish(2000001, 1)});
    EXPECT_EQ(g_windowMgr.GetWindow(155), nullptr) << "a second death packet toggles it off";
}

TEST_F(ActorPacketsTest, EmotionsDirectionAndCellsReachTheActor) {
    ActingActor* bryn = Place(2000002, 1);
    Receive({Emotion(2000002, 2)});
    // The emotion reaches the actor as message 21 with its number in p1. `back()` works because it
    // is the last thing the actor is told for this packet.
    EXPECT_EQ(bryn->Messages().back(), 21);
    EXPECT_EQ(bryn->received.back().p1, 2);
    Receive({Wire().U16(0x009c).U32(2000002).U16(3).U8(7).bytes});
    // Direction 7 becomes 7 * 45 + 180 = 495 degrees and is not folded to 135. Code that compares
    // rotations has to allow for values of 360 and more.
    EXPECT_EQ(bryn->m_rotation, 495.0f) << "not reduced";
    Receive({Wire().U16(0x0088).U32(2000002).U16(12).U16(13).bytes});
    // Packets 0x0088 and 0x08cd both become message 19 with the cell in p1 and p2. They differ in
    // p4 alone, 0 for the first and 1 for the second, so the actor can tell them apart.
    EXPECT_EQ(bryn->received.back().message, 19);
    EXPECT_EQ(std::make_tuple(bryn->received.back().p1, bryn->received.back().p2, bryn->received.back().p4),
              std::make_tuple(12, 13, 0));
    Receive({Wire().U16(0x08cd).U32(2000002).U16(12).U16(13).bytes});
    EXPECT_EQ(bryn->received.back().p4, 1);
}

TEST_F(ActorPacketsTest, TheOldestNpcEntryMakesTheActorOnItsCellWithItsLevel) {
    Receive({NpcEntryOld(6, 110800, 46, 12, 13, 33)});
    CGameActor* guide = Find(110800);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->m_actorKind, 6);
    EXPECT_EQ(guide->m_level, 33);
    EXPECT_EQ(std::make_pair(guide->m_cell[0], guide->m_cell[1]), std::make_pair(12, 13));
    // The values at 25 and 27 are its guild (high and low half), the one at 23 the emblem's version.
    EXPECT_EQ(guide->GetGuildId(), 201 << 16 | 202);
    // The same id again with cell x 14 and level 34. The comparison of pointers below shows that
    // the existing actor is updated, so pointers held elsewhere stay valid.
    Receive({NpcEntryOld(6, 110800, 46, 14, 13, 34)});
    EXPECT_EQ(Find(110800), guide) << "placed, not made again";
    EXPECT_EQ(guide->m_level, 34);
    EXPECT_EQ(guide->m_cell[0], 14);
}

TEST_F(ActorPacketsTest, AnIgnoredAccountShowsNoEmotionEvenAsThePlayer) {
    ActingActor* bryn = Place(2000002, 1);
    // Sends one emotion for the other character and one for the player's own id. Using the same
    // pair before and after the block makes the two results comparable.
    const auto emotions = [this] { Receive({Emotion(2000002, 2), Emotion(2000001, 2)}); };
    // Each emotion shown is an object of the world.
    const size_t objects = mode->m_world->m_objectList.size();
    emotions();
    ASSERT_EQ(mode->m_world->m_objectList.size(), objects + 2);
    // Refused from the character menu, as the menu's own test shows it done.
    g_partyState.AddWhisperBlockId(2000002);
    // The player's own id goes on the list as well: the handler checks the list before it asks
    // whose emotion it is.
    g_partyState.AddWhisperBlockId(2000001);
    const size_t told = bryn->received.size();
    emotions();
    EXPECT_EQ(bryn->received.size(), told);
    // Still only the two objects from before the block. The spy's unchanged message count shows
    // the same from the actor's side.
    EXPECT_EQ(mode->m_world->m_objectList.size(), objects + 2);
}

TEST_F(ActorPacketsTest, AnActorOfAnotherGroupShowsItsWordDisplay) {
    ActingActor* bryn = Place(2000002, 1);
    // The player's group has to be known first, because the display depends on comparing an
    // actor's group with it.
    Receive({Group(2000001, 3)});
    EXPECT_EQ(g_positionState.m_playerGroup, 3);
    EXPECT_EQ(bryn->m_wordDisplayWnd, nullptr) << "the player's own group touches no actor";
    Receive({Group(2000002, 4)});
    EXPECT_EQ(bryn->m_groupValue, 4);
    EXPECT_NE(bryn->m_wordDisplayWnd, nullptr);
    // The display is not permanent: a later packet that makes the groups equal takes the window
    // away again.
    Receive({Group(2000002, 3)});
    EXPECT_EQ(bryn->m_groupValue, 3);
    EXPECT_EQ(bryn->m_wordDisplayWnd, nullptr) << "the player's group again";
}

TEST_F(ActorPacketsTest, TimedValuesGoToTheActor) {
    ActingActor* slime = Place(110801, 1002);
    // A fixed clock at 7000 lets the stored start time be compared exactly.
    plat::SetManualClock(true, 7000);
    // Id 4242 has no actor. Its value still has to be kept in the game state, which is checked
    // below.
    Receive({TimedValue(110801, 900), TimedValue(4242, 5)});
    EXPECT_EQ(slime->m_timedValue, 900u);
    EXPECT_EQ(slime->m_timedValueStart, 7000u);
    // The game state keeps each id's last value, whether or not its actor is in sight.
    Receive({TimedValue(110801, 901)});
    EXPECT_EQ(g_helperState.GetActorValue(110801), 901);
    EXPECT_EQ(g_helperState.GetActorValue(4242), 5);
    // An id that never got a value gives -1, which keeps it apart from one whose value is 0.
    EXPECT_EQ(g_helperState.GetActorValue(4243), -1);
    plat::SetManualClock(false);
}

TEST_F(ActorPacketsTest, TheSiegeMarkTakesItsValuesOnlyOnceItHasAnActor) {
    ActingActor* bryn = Place(2000002, 1);
    // Drops what the actor may have been told while being placed, so the list can be compared as a
    // whole below.
    bryn->received.clear();
    // The value comes before any mark exists. Kind 6 would go to the second slot, and that slot
    // has to stay 0.
    Receive({SiegeMarkValue(6, 99)});
    EXPECT_EQ(g_mapState.m_siegeMark.values[1], 0u) << "no mark yet";
    EXPECT_EQ(bryn->received.size(), 0u);
    Receive({SiegeMark(2000002, 11, 12, 13, 14)});
    EXPECT_EQ(g_mapState.m_siegeMark.actorId, 2000002);
    EXPECT_EQ(bryn->Messages(), std::vector<int>{34});
    struct Case {
        uint16_t kind;
        std::array<uint32_t, 4> values;
    } cases[] = {{5, {21, 12, 13, 14}}, {8, {21, 12, 13, 24}}, {9, {21, 12, 13, 24}}, {4, {21, 12, 13, 24}}};
    // The value sent is the kind plus 16, so a changed slot tells which kind wrote it: kind 5 puts
    // 21 in the first slot and kind 8 puts 24 in the fourth. Kinds 9 and 4 would send 25 and 20,
    // which appear nowhere. Changes add up from case to case, so the order of the rows matters.
    for (const Case& c : cases) {
        Receive({SiegeMarkValue(c.kind, static_cast<uint32_t>(c.kind) + 16)});
        const auto& v = g_mapState.m_siegeMark.values;
        // The extra parentheses keep the commas of the array type and its braces from being read
        // as macro arguments.
        EXPECT_EQ((std::array<uint32_t, 4>{v[0], v[1], v[2], v[3]}), c.values) << c.kind;
        EXPECT_EQ(bryn->Messages().back(), 34) << "the mark's actor is told every time";
    }
}

TEST_F(ActorPacketsTest, TheHomunculusStateSetsItsIdAndFullness) {
    ActingActor* homun = Place(110900, 6001);
    Receive({HomunState(0, 110900, 0)});
    EXPECT_EQ(g_companionState.m_homunId, 110900);
    EXPECT_EQ(g_companionState.m_homunJob, homun->GetDisplayJob());
    // Four types are sent with different values and only the 75 of type 2 may end up as the
    // fullness; 40, 8 and 1 belong to other types.
    Receive({HomunState(1, 110900, 40), HomunState(2, 110900, 75), HomunState(3, 110900, 8),
             HomunState(7, 110900, 1)});
    EXPECT_EQ(g_companionState.m_homunFullness, 75);
    // No actor has this id, yet it becomes the homunculus's id: the state may arrive before the
    // actor comes into sight.
    Receive({HomunState(0, 4243, 0)});
    EXPECT_EQ(g_companionState.m_homunId, 4243);
}

TEST_F(ActorPacketsTest, ThePetsValuesGoToTheGameStateAndItsActor) {
    ActingActor* pet = Place(110950, 1002);
    Receive({PetValue(0, 110950, 0)});
    EXPECT_EQ(g_companionState.m_petActorId, 110950);
    EXPECT_EQ(g_companionState.m_petJob, pet->GetDisplayJob());
    EXPECT_EQ(pet->m_actorKind, 7);
    // Set by hand so that the old value can be followed: the next hunger packet has to move 20 to
    // the previous value before it stores 55.
    g_companionState.m_petHunger = 20;
    Receive({PetValue(2, 110950, 55), PetValue(1, 110950, 300)});
    EXPECT_EQ(std::make_tuple(g_companionState.m_petPrevHunger, g_companionState.m_petHunger,
                              g_companionState.m_petIntimacy),
              std::make_tuple(20, 55, 300));
    g_companionState.m_petAccessory = 5;
    // The accessory is taken only when the id finds an actor. The 5 set just above would turn into
    // 7 otherwise.
    Receive({PetValue(3, 4242, 7)});
    EXPECT_EQ(g_companionState.m_petAccessory, 5) << "without its actor";
    Receive({PetValue(3, 110950, 0)});
    EXPECT_EQ(g_companionState.m_petAccessory, 0);
    // A hungry pet of low intimacy complains to a player of the pet-raising jobs.
    TakeChat();
    mode->m_world->m_player->SetJob(4051);
    g_companionState.m_petHunger = 10;
    // The two packets stand on either side of the limit: intimacy 99 complains and 100 does not,
    // so exactly one line is expected.
    Receive({PetValue(1, 110950, 99), PetValue(1, 110950, 100)});
    EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{Msg(1188), 0x3232FF}}));
}

/// Keeps the values the server sets on it.
class ValuedActor : public ActingActor {
  public:
    // Stores the value and does not call the base class, so the list holds exactly what the
    // handler passed, repeated values included.
    void SetStatusValue(int value) override { values.push_back(value); }
    std::vector<int> values;
};

TEST_F(ActorPacketsTest, ASpriteChangeGivesItsJobLookAndAStateValueOfKind4ItsValue) {
    auto* actor = Place<ValuedActor>(110970, 1002);
    // The second packet names an actor that is not in the world and has to be passed over without
    // an effect.
    Receive({SpriteChange(110970, 1031), SpriteChange(4242, 1050)});
    EXPECT_EQ(actor->GetDisplayJob(), 1031);
    // Of the four packets only the one with kind 4 for the known actor counts. Kind -4 makes sure
    // that the sign is not dropped when the kind is compared.
    Receive({StateValue(110970, 3, 5), StateValue(110970, 4, 77), StateValue(4242, 4, 9),
             StateValue(110970, -4, 6)});
    EXPECT_EQ(actor->values, std::vector<int>{77});
    // Checks that both packet ids lead to a handler in the table, so they are not merely skipped
    // by length.
    for (int id : {0x01b0, 0x01ab})
        EXPECT_EQ(ZonePacketTable::Get().KindOf(id), ZonePacketTable::Kind::Handler) << id;
}

TEST_F(ActorPacketsTest, DevotionLinksTheSourceToEachTargetAnew) {
    ActingActor* source = Place(2000002, 1);
    source->received.clear();
    std::vector<std::pair<float, float>> ends;
    // The hook sees messages to all effects, so it filters for the link effect 232 and for message
    // 14, which carries a vector. The vector's x and y are read as the ids of the two ends. Ids of
    // this size are below 2^24, so a float holds them exactly and they can be compared directly.
    CVelEffect::MessageHook() = [&ends](CVelEffect& e, int message, intptr_t p1, intptr_t) {
        if (message == 14 && p1 && e.m_effectId == 232)
            ends.emplace_back(reinterpret_cast<const vector3d*>(p1)->x,
                              reinterpret_cast<const vector3d*>(p1)->y);
    };
    // The packet has five places and a 0 marks an unused one. The used ones are not next to each
    // other, so the handler has to skip the gap and not stop at it.
    Receive({Devotion(2000002, {2000001, 0, 110001, 0, 0})});
    std::vector<int> removed;
    for (const auto& r : source->received)
        if (r.message == 109)
            removed.push_back(static_cast<int>(r.p1));
    // Message 109 with 232 takes an old link away. It comes once for each of the five places,
    // unused ones too, so links from an earlier packet cannot remain.
    EXPECT_EQ(removed, std::vector<int>(5, 232));
    const std::vector<std::pair<float, float>> expected = {{2000002.0f, 2000001.0f}, {2000002.0f, 110001.0f}};
    EXPECT_EQ(ends, expected);
    // Clears the shared hook, which still refers to the local vector.
    CVelEffect::MessageHook() = nullptr;
}

// ---- spheres and orbs

/// The orb effects registered under their class, as the effect tables register them.
class OrbPacketsTest : public ActorPacketsTest {
  protected:
    // The fixture comes first and the effect memory before the effect manager; `TearDown` undoes
    // them in the reverse order. Each effect id used by these tests needs an allocator, or the
    // manager has no class to make it from.
    void SetUp() override {
        ActorPacketsTest::SetUp();
        ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        for (int id : {228, 735, 736, 737, 738, 1005})
            g_effectMgr->RegisterAllocator(id, new CEffectAllocator<CEnergyOrbEffect>);
    }
    void TearDown() override {
        CEffectMgr::DestroyInstance();
        CEffectMemoryMgr::DestroyInstance();
        ActorPacketsTest::TearDown();
    }
    // Gives the orb count of one effect of one owner, or -1 if the manager has no such effect or
    // it is of another class. That keeps a missing effect apart from one with 0 orbs.
    static int Orbs(uint32_t owner, int effect) {
        const auto* e =
            dynamic_cast<const CEnergyOrbEffect*>(g_effectMgr->FindEffect(static_cast<int>(owner), effect));
        return e ? e->orbCount : -1;
    }
};

TEST_F(OrbPacketsTest, AKindEffectShowsItsSpheresWithTheCountSent) {
    ActingActor* monk = Place(110900, 15);
    struct Case {
        int16_t kind, count;
        int effect;
    } cases[] = {{1, 3, 737}, {2, 4, 738}, {4, 1, 736}, {5, 5, 228}};
    for (const Case& c : cases) {
        // The same actor goes through all the kinds. Each kind has an effect id of its own, so a
        // result cannot be left over from the previous row.
        Receive({KindEffect(110900, c.kind, c.count)});
        EXPECT_EQ(Orbs(110900, c.effect), c.count) << c.kind;
        // The braces widen the 16-bit values to int so that both pairs have the same type.
        EXPECT_EQ(std::make_pair(monk->m_sphereKind, monk->m_sphereCount),
                  std::make_pair(int{c.kind}, int{c.count}));
    }
    // The player's own spheres, by the account id.
    Receive({KindEffect(2000001, 3, 2)});
    // The player's spheres are filed under the account id, just as another actor's are filed under
    // its own.
    EXPECT_EQ(Orbs(2000001, 735), 2);
}

// A new count replaces the spheres shown before and a count of 0 takes them away: the orbs are
// the manager's, kept under the actor's id, and must leave from there.
TEST_F(OrbPacketsTest, ANewSphereCountReplacesTheOrbsAndZeroRemovesThem) {
    Place(110900, 15);
    // Counts the effects of number 737 in the manager's list for the owner. Looking one up by id
    // would not reveal a second copy, while this does.
    const auto shown = [] {
        int n = 0;
        const auto it = g_effectMgr->OwnerEffects().find(110900);
        if (it != g_effectMgr->OwnerEffects().end())
            for (const CEffect* e : it->second)
                n += e->m_effectId == 737;
        return n;
    };
    Receive({KindEffect(110900, 1, 5), KindEffect(110900, 1, 3)});
    // Two packets and still one effect: the second replaced the first, whose five orbs would
    // otherwise circle along with the new three.
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(Orbs(110900, 737), 3);
    Receive({KindEffect(110900, 1, 0)});
    EXPECT_EQ(shown(), 0);
    Receive({KindEffect(110900, 5, 4), KindEffect(110900, 5, 0)});
    EXPECT_EQ(Orbs(110900, 228), -1) << "the fifth kind's orbs go too";
}

TEST_F(OrbPacketsTest, ThePlayersStatus659CirclesItWithTenOrbsAndTheMapsStateBringsThemBack) {
    g_statusChangeCount = 0;
    Receive({skillwire::StatusChange1(659, 2000001, 1, 60000, 0)});
    EXPECT_EQ(Orbs(2000001, 1005), 10);
    g_effectMgr->DeleteEffect(2000001, 1005);
    // The deletion is completed by the flush. The assertion on the next line makes sure that the
    // orbs are really gone, so finding them again later proves they were restored.
    g_effectMgr->FlushDeleted();
    ASSERT_EQ(Orbs(2000001, 1005), -1);
    // The map's type restores the player's status effects.
    Receive({Wire().U16(0x01d6).U16(0).bytes});
    EXPECT_EQ(Orbs(2000001, 1005), 10);
}

// ---- effect states

class EffectStateTest : public ActorPacketsTest {
  protected:
    // Records the messages that effects get, so a test can check how an effect was set up and not
    // only that it exists.
    VelEffectMsgSpy spy;
    // Counts the effects of one number in the actor's own list. Entries may be null and are
    // skipped. A count, where a plain search would do for presence, also shows an effect that was
    // added twice.
    static int Count(const CGameActor& a, int effect) {
        return static_cast<int>(
            std::count_if(a.m_effectList.begin(), a.m_effectList.end(),
                          [effect](const CVelEffect* e) { return e && e->m_effectId == effect; }));
    }
};

TEST_F(EffectStateTest, APlayersFirstChainBitShowsOneLook) {
    // Another player comes into sight (effect 166 is a player character's).
    entrywire::Values v;
    v.gameId = 2000003;
    v.kind = 0;
    v.job = 1;
    v.effect = 0;
    v.option = 0;
    const auto& layouts = entrywire::EntryLayouts();
    const auto layout =
        std::find_if(layouts.begin(), layouts.end(), [](const auto& l) { return l.id == 0x09FF; });
    ASSERT_NE(layout, layouts.end());
    Receive({entrywire::Image(*layout, v)});
    CGameActor* p = Find(2000003);
    ASSERT_NE(dynamic_cast<CPc*>(p), nullptr);
    // The third argument is the level the actor takes on and the last one the state bits. Two
    // chain bits are set together, yet one effect 166 has to come out.
    mode->ApplyEffectState(2000003, 0x40, 12, 0x1 | 0x2);
    EXPECT_EQ(Count(*p, 166), 1);
    EXPECT_EQ(spy.Last(p->FindEffect(166)).p2, 130);
    EXPECT_EQ(p->m_level, 12);
    // Bit 0x4000 asks for effect 617 of the same chain. Effect 166 is still on the actor, and its
    // presence keeps the other one away.
    mode->ApplyEffectState(2000003, 0x40, 12, 0x4000);
    EXPECT_EQ(Count(*p, 617), 0) << "effect 166 already holds the chain";
    mode->ApplyEffectState(2000003, 0x40, 12, 0x10 | 0x1000);
    EXPECT_EQ(std::make_tuple(Count(*p, 254), Count(*p, 1132), Count(*p, 418), Count(*p, 544)),
              std::make_tuple(1, 1, 1, 1));
    // Bit 0x10 was already set in the call before, so its effect must be kept and not added again.
    mode->ApplyEffectState(2000003, 0x40, 12, 0x10);
    EXPECT_EQ(Count(*p, 254), 1) << "never twice";
}

TEST_F(EffectStateTest, DarkeningHoldsAPoseForSomeJobsAndStopsTheMotionOfOthers) {
    struct Case {
        int job;
        int motionHeld;
    } cases[] = {{15, 0}, {4016, 0}, {4077, 0}, {4, 1}, {1, 1}};
    uint32_t id = 2000100;
    for (const Case& c : cases) {
        ActingActor* a = Place(++id, c.job);
        // Bit 0x20 locks the colour for all five jobs in the table. Only jobs 4 and 1 have their
        // motion held as well.
        mode->ApplyEffectState(static_cast<int>(id), 0x40, 12, 0x20);
        EXPECT_EQ(a->m_isColorLocked, 1) << c.job;
        EXPECT_EQ(a->m_isMotionHeld, c.motionHeld) << c.job;
    }
}

TEST_F(EffectStateTest, ANonPlayerLosesAClearedBitsEffectAndGetsItsPartingOne) {
    CGameActor* m = Place(110500, 1002);
    mode->ApplyEffectState(110500, 0, 1, 0x2 | 0x10);
    EXPECT_EQ(std::make_tuple(Count(*m, 420), Count(*m, 254), Count(*m, 1132)), std::make_tuple(1, 1, 1));
    // Clearing both bits takes their effects away. Bit 0x2 leaves effect 540 behind as its parting
    // effect, while 254 and 1132 go without one being checked.
    mode->ApplyEffectState(110500, 0, 1, 0);
    EXPECT_EQ(std::make_tuple(Count(*m, 420), Count(*m, 540), Count(*m, 254), Count(*m, 1132)),
              std::make_tuple(0, 1, 0, 0));
    // The same zero state once more. The parting effect depends on 420 being there, so repeating
    // the packet must not pile up 540.
    mode->ApplyEffectState(110500, 0, 1, 0);
    EXPECT_EQ(Count(*m, 540), 1) << "without 420 nothing happens";
    mode->ApplyEffectState(110500, 0, 1, 0x20);
    EXPECT_EQ(m->m_isMotionHeld, 1);
    EXPECT_EQ(m->m_isColorLocked, 1);
}

TEST_F(EffectStateTest, AHiddenActorKeepsNoneOfItsStateEffects) {
    CGameActor* p = Place(2000004, 1);
    // The effects are added while the actor is visible, so the second call has something to
    // remove.
    mode->ApplyEffectState(2000004, 0x40, 1, 0x8 | 0x10 | 0x1000);
    p->m_option = 0x2;
    // The bits are unchanged; what differs is the option bit 0x2 that hides the actor. Hiding
    // therefore has to win over bits that are still set.
    mode->ApplyEffectState(2000004, 0x40, 1, 0x8 | 0x10 | 0x1000);
    for (int e : {203, 254, 1132, 418})
        EXPECT_EQ(Count(*p, e), 0) << e;
    // An id not in the world changes nothing.
    mode->ApplyEffectState(4242, 0, 1, 0x8);
}

TEST_F(EffectStateTest, ThePlayersOwnIdIsNoActorOfTheWorld) {
    CPlayer* player = mode->m_world->m_player;
    player->m_level = 5;
    // The player is kept apart from the actor list, so the search by the account id finds nothing
    // and neither level 77 nor the effects are applied.
    mode->ApplyEffectState(static_cast<int>(g_identityState.m_accountId), 0x40, 77, 0x8 | 0x10);
    EXPECT_EQ(player->m_level, 5);
    for (int e : {203, 254, 1132})
        EXPECT_EQ(Count(*player, e), 0) << e;
}

} // namespace

// ---- looks, states, sounds and what shows over actors

namespace {

/// Remembers what its look setters were given.
class LookingActor : public ActingActor {
  public:
    // Both setters only remember the value and do not call the base class. The -1 they start from
    // means that the setter was never called, which 0 could not express.
    void SetWeapon(int w) override { weapon = w; }
    void SetShield(int s) override { shield = s; }
    int weapon = -1, shield = -1;
};

using ActorLookPacketsTest = ActorPacketsTest;

// Builds the wide look change with a 32-bit value. The short packet 0x00c3 has only a byte for it,
// so item numbers such as 2102 need this one.
Bytes LookChange2(uint32_t id, uint8_t type, uint32_t value) {
    return Wire().U16(0x01d7).U32(id).U8(type).U32(value).bytes;
}

TEST_F(ActorLookPacketsTest, AWeaponLookIsWholeForTwoHandedJobsAndLeavesAShieldOtherwise) {
    struct Case {
        int job;
        // The value packs two looks: 2102 in the high 16 bits and 1 in the low 16. Job 12 receives
        // the whole 137756673 as its weapon, job 1 just the low half, and both get 2102 as a
        // shield.
        int weapon, shield;
    } cases[] = {{12, static_cast<int>((2102u << 16) | 1), 2102}, {1, 1, 2102}};
    uint32_t id = 110600;
    for (const Case& c : cases) {
        auto* a = Place<LookingActor>(++id, c.job);
        // Item 2102 is a shield, no weapon.
        Receive({LookChange2(id, 2, (2102u << 16) | 1)});
        EXPECT_EQ(a->weapon, c.weapon) << c.job;
        EXPECT_EQ(a->shield, c.shield) << c.job;
    }
}

TEST_F(ActorLookPacketsTest, TheWideLookChangeOfType9GivesAPlayerCharacterItsExtraLook) {
    auto* pc = Place<CPc>(110700, 1);
    Receive({LookChange2(110700, 9, 3)});
    EXPECT_EQ(pc->m_extraLook, 3);
    // The short packet knows no such look: it changes nothing.
    Receive({Wire().U16(0x00c3).U32(110700).U8(9).U8(5).bytes});
    EXPECT_EQ(pc->m_extraLook, 3);
    // A value of 0 is a real value here and takes the look off again.
    Receive({LookChange2(110700, 9, 0)});
    EXPECT_EQ(pc->m_extraLook, 0);
}

TEST_F(ActorLookPacketsTest, ThePlayersLookAndStatesGoToTheGameStateItsActorIsMadeFrom) {
    struct Case {
        int palette; ///< before
        uint32_t job;
        int after;
    } cases[] = {{0, 4005, 1}, {3, 4005, 3}, {0, 7, 0}};
    for (const Case& c : cases) {
        // The palette is set before each job change: 0 becomes 1 for job 4005, a chosen 3 is kept,
        // and for job 7 the 0 stays.
        g_playerState.m_lookValues[CGameStatePlayer::LOOK_BODY_PALETTE] = c.palette;
        Receive({LookChange2(2000001, 0, c.job)});
        EXPECT_EQ(g_playerState.m_lookValues[CGameStatePlayer::LOOK_BODY_PALETTE], c.after) << c.job;
        EXPECT_EQ(g_playerState.m_job, static_cast<int>(c.job));
    }
    Receive({LookChange2(2000001, 3, 2201), LookChange2(2000001, 12, 1),
             Wire().U16(0x00c3).U32(2000001).U8(1).U8(7).bytes});
    EXPECT_EQ(g_playerState.m_lookValues[CGameStatePlayer::LOOK_ACCESSORY1], 2201);
    EXPECT_EQ(g_playerState.m_lookValues[CGameStatePlayer::LOOK_ROBE], 1);
    EXPECT_EQ(g_playerState.m_nHairStyle, 7);
    // Type 11 clears the accessory and the robe set just before, so it has to come after those
    // checks.
    Receive({LookChange2(2000001, 11, 0)});
    EXPECT_EQ(g_playerState.m_lookValues[CGameStatePlayer::LOOK_ACCESSORY1], 0);
    EXPECT_EQ(g_playerState.m_lookValues[CGameStatePlayer::LOOK_ROBE], 0);

    // The window has to be open before the state packet, as the check below is that the packet
    // closes it.
    g_windowMgr.MakeWindow(40);
    Receive({Wire().U16(0x0229).U32(2000001).U16(1).U16(2).U32(0x40).U8(0).bytes});
    EXPECT_EQ(g_playerState.m_bodyStates, (std::array<int, 3>{1, 2, 0x40}));
    EXPECT_EQ(g_windowMgr.GetWindow(40), nullptr) << "without a cart the cart window closes";
    // The player's actor made now takes them.
    CPlayer fresh;
    EXPECT_EQ(fresh.m_bodyState, 1);
    EXPECT_EQ(fresh.m_option, 0x40u);
}

// The cart the player pulls is what its cart status (673) says: a state packet of the player keeps
// the cart's items while the status is on, a restore of the map's state draws that cart,
// and only with the status off does a state packet empty the cart.
TEST_F(ActorLookPacketsTest, TheCartStatusKeepsTheCartThroughStatePacketsAndRestores) {
    itemwire::Entry item;
    item.index = 2;
    item.itemId = 501;
    item.type = 0;
    item.identified = 1;
    item.count = 4;
    // The option word is 0, so nothing in this packet itself speaks of a cart. Whether the items
    // survive is decided by status 673 alone.
    const Bytes state = Wire().U16(0x0229).U32(2000001).U16(0).U16(1).U32(0).U8(0).bytes;
    // The status goes first and the item second. The last value, 3, is the cart type expected
    // again after the restore.
    Receive({skillwire::StatusChange1(673, 2000001, 1, 9999, 3), itemwire::CartAdd22(0x01c5, item)});
    ASSERT_EQ(g_itemState.GetCartItemCount(2), 4);
    Receive({state});
    EXPECT_EQ(g_itemState.GetCartItemCount(2), 4) << "a cart is on";

    // The map's state restores the player's statuses: the cart comes back as the status said.
    g_statusChangeCount = 0;
    Receive({Wire().U16(0x01d6).U16(0).bytes});
    EXPECT_EQ(mode->m_world->m_player->m_cartType, 3);

    // Both arrive in this order: the status ends, and then the same state packet that kept the
    // items before now empties the cart.
    Receive({skillwire::StatusShort(673, 2000001, 0), state});
    EXPECT_EQ(g_itemState.GetCartItemCount(2), 0) << "no cart any more";
}

TEST_F(ActorLookPacketsTest, ThePlayersGarmentLookIsTheOneTheScriptsAskAboutDrawingOnTop) {
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    // The script answers false for robe 3 and true for others, so the two checks below can tell
    // which robe number was handed to it.
    ASSERT_EQ(luaL_dostring(lua->GetState(),
                            "function DrawOnTop(robe, sex, job, action, motion) return robe ~= 3 end"),
              0);
    lua_settop(lua->GetState(), 0);
    // Ownership moves to the game state, so the local pointer is empty from here on. The reset at
    // the end destroys the script, or the next test would still ask it.
    g_dataState.m_luaScript = std::move(lua);
    Receive({LookChange2(2000001, 12, 3)});
    EXPECT_FALSE(g_spriteState.IsDrawOnTop(0, 0, false));
    Receive({LookChange2(2000001, 12, 4)});
    EXPECT_TRUE(g_spriteState.IsDrawOnTop(0, 0, false));
    g_dataState.m_luaScript.reset();
}

TEST_F(ActorLookPacketsTest, ThePlayersOptionWordChoosesTheJobItIsDrawnAs) {
    Receive({LookChange2(2000001, 0, 7)});
    struct Case {
        Bytes packet;
        int drawn;
    } cases[] = {
        {Wire().U16(0x0229).U32(2000001).U16(0).U16(0).U32(0x20).U8(0).bytes, 13},
        {Wire().U16(0x0229).U32(2000001).U16(0).U16(0).U32(0).U8(0).bytes, 7},
        {Wire().U16(0x0119).U32(2000001).U16(0).U16(0).U16(0x20).U8(0).bytes, 13},
        // Another actor's word is not the player's.
        {Wire().U16(0x0229).U32(2000002).U16(0).U16(0).U32(0).U8(0).bytes, 13},
    };
    // The cases build on each other. The last packet carries option 0 for another actor, and the
    // 13 left by the case before has to remain.
    for (const Case& c : cases) {
        Receive({c.packet});
        EXPECT_EQ(g_jobState.GetDisplayJob(), c.drawn);
    }
}

TEST_F(ActorLookPacketsTest, SoundLoopsStartAndStopByName) {
    const auto sound = [](const std::string& name, uint8_t action) {
        return Wire().U16(0x01d3).Text(name, 24).U8(action).U32(2000).U32(2000002).bytes;
    };
    Receive({sound("se_btg_ready.wav", 1)});
    ASSERT_EQ(mode->m_soundLoops.size(), 1u);
    EXPECT_EQ(mode->m_soundLoops[0].period, 2000);
    EXPECT_EQ(mode->m_soundLoops[0].gameId, 2000002);
    Receive({sound("other.wav", 2)});
    EXPECT_EQ(mode->m_soundLoops.size(), 1u) << "a name that is not looping removes nothing";
    Receive({sound("se_btg_ready.wav", 2)});
    EXPECT_TRUE(mode->m_soundLoops.empty());
    // A name filling its field keeps its 24 bytes.
    Receive({sound(std::string(30, 'w'), 1)});
    ASSERT_EQ(mode->m_soundLoops.size(), 1u);
    EXPECT_EQ(mode->m_soundLoops[0].wave, std::string(24, 'w'));
}

/// Sound loops tied to an actor on a sound manager over the null audio output.
class SoundLoopTest : public ActorPacketsTest {
  protected:
    // The null output has to be chosen before the sound manager is made, so that no real device is
    // opened. The wave is 220500 samples at 22050 a second, longer than the time the test
    // advances.
    void SetUp() override {
        ActorPacketsTest::SetUp();
        // Ten seconds of sound: every play of the test is still playing when it looks.
        folder.Write("data/wav/bell_loop.wav", vel::test::PcmWave(220500, 1, 22050));
        m_savedSoundMode = g_soundMode;
        g_soundMode = 1;
        plat::audio::UseNullOutput({});
        ASSERT_TRUE(CSoundMgr::CreateInstance());
    }
    void TearDown() override {
        CSoundMgr::DestroyInstance();
        // The sound mode is a global, so the value from before the test is put back.
        g_soundMode = m_savedSoundMode;
        // Drops cached resources, so the wave from this test's folder is not found by a later
        // test.
        InstanceCResMgr().UnloadAll();
        ActorPacketsTest::TearDown();
    }
    /// The volumes of the voices playing now, in voice order.
    static std::vector<int> Playing() {
        std::vector<int> out;
        for (const auto& v : plat::audio::Voices())
            if (v.playing)
                out.push_back(v.volume);
        return out;
    }
    uint32_t m_savedSoundMode = 0;
};

// A repeating sound at an actor plays at once, then every period from where the player hears the
// actor; an actor out of sight is silent but keeps the rhythm, and plays at the first due time
// after it returns.
TEST_F(SoundLoopTest, ALoopAtAnActorPlaysEachPeriodFromTheActorsPlaceAndKeepsItsRhythmUnseen) {
    ActingActor* bell = Place(110750, 1002);
    const vector3d player = mode->m_world->m_player->m_pos;
    bell->m_pos = player;
    const int full = g_soundMgr->GetWaveVolume();
    Receive({Wire().U16(0x01d3).Text("bell_loop.wav", 24).U8(1).U32(2000).U32(110750).bytes});
    EXPECT_EQ(Playing(), std::vector<int>{full}) << "the first play comes with the packet";
    // Half of the 2000 ms period has passed, so no second play may have begun.
    Frame(1000);
    EXPECT_EQ(Playing().size(), 1u);
    bell->m_pos.x = player.x + 80; // twice the full-volume distance: half as loud
    // The period is complete at 2000 ms. The new play uses the actor's place at this moment, while
    // the voice already playing keeps its full volume.
    Frame(1000);
    EXPECT_EQ(Playing(), (std::vector<int>{full, full / 2}));

    auto& actors = mode->m_world->m_actorList;
    // Only the list entry is removed, not the object. The bell can therefore be put back later,
    // which a vanish packet would not allow.
    actors.erase(std::find(actors.begin(), actors.end(), bell));
    Frame(2000);
    EXPECT_EQ(Playing().size(), 2u) << "an actor out of sight is not heard";
    actors.push_back(bell);
    bell->m_pos = player;
    // The clock stands at 5000 ms. A play was due at 4000 while the bell was away, and it is not
    // made up for on return.
    Frame(1000);
    EXPECT_EQ(Playing().size(), 2u) << "the rhythm held while it was away";
    // At 6000 ms the next play is due. Had the period started anew when the bell returned at 4000,
    // or stopped while it was gone, the check before or after this frame would fail.
    Frame(1000);
    EXPECT_EQ(Playing(), (std::vector<int>{full, full / 2, full}));
    bell->m_pos.x = player.x + 250; // as far as the sound reaches
    Frame(2000);
    EXPECT_EQ(Playing().size(), 3u);
}

TEST_F(ActorLookPacketsTest, GaugesTextsAndTheDarkeningLockReachTheirActors) {
    ActingActor* a = Place(110700, 1002);
    ActingActor* b = Place(110701, 1002);
    Receive({Wire().U16(0x0977).U32(110700).U32(30).U32(50).bytes});
    EXPECT_EQ(std::make_tuple(a->received.back().message, a->received.back().p1, a->received.back().p2),
              std::make_tuple(145, 30, 50));
    // Both values are unsigned, as the entry packets' HP.
    Receive({Wire().U16(0x0977).U32(110700).U32(0x80000000u).U32(0xFFFFFFF0u).bytes});
    // Values with the top bit set have to arrive as large positive numbers. Widening them through
    // a signed 32-bit type would make both negative.
    EXPECT_EQ(std::make_tuple(a->received.back().p1, a->received.back().p2),
              std::make_tuple(intptr_t{0x80000000}, intptr_t{0xFFFFFFF0}));
    // The packet names two actors and the second is not in the world, so the first must not be
    // locked on its own.
    Receive({Wire().U16(0x01d1).U32(110700).U32(4242).U32(1).bytes});
    EXPECT_EQ(a->m_isColorLocked, 0) << "one of the two missing changes neither";
    Receive({Wire().U16(0x01d1).U32(110700).U32(110701).U32(1).bytes});
    EXPECT_EQ(std::make_tuple(a->m_isColorLocked, b->m_isColorLocked, b->m_isMotionHeld),
              std::make_tuple(1, 1, 1));
    Receive({Wire().U16(0x01d1).U32(110700).U32(110701).U32(0).bytes});
    EXPECT_EQ(std::make_tuple(a->m_isColorLocked, b->m_isColorLocked, b->m_isMotionHeld),
              std::make_tuple(0, 0, 0));
    // A balloon text of 300 bytes shows its first 255.
    Receive({Wire().U16(0x08b3).U16(0).U32(110700).Text(std::string(300, 't'), 300).WithLength()});
    EXPECT_EQ(a->balloon, std::string(255, 't'));
}

/// The server hears once that the player's progress bar ended: when its time runs out or the
/// server stops it, never for a bar it did not start.
TEST_F(ActorLookPacketsTest, AProgressBarTheServerStartedIsReportedFinishedOnce) {
    const Bytes start = Wire().U16(0x02f0).U32(0).U32(1).bytes; // one second
    const Bytes stop = Wire().U16(0x02f2).bytes;
    const Bytes finished = Wire().U16(0x02f1).bytes;
    // Counts how often the two bytes of the report occur in what was sent. The search goes on one
    // byte after each match.
    const auto reports = [&](const Bytes& sent) {
        int n = 0;
        for (auto it = sent.begin();
             (it = std::search(it, sent.end(), finished.begin(), finished.end())) != sent.end(); ++it)
            ++n;
        return n;
    };
    struct Case {
        const char* name;
        std::vector<Bytes> packets;
        uint32_t waitMs;
        int expected;
    } cases[] = {
        {"the bar runs out", {start}, 1500, 1},
        {"the server stops it", {start, stop}, 0, 1},
        {"a stop without a bar", {stop}, 1500, 0},
    };
    for (const Case& c : cases) {
        Receive(c.packets);
        // Fifteen frames of 100 ms, half a second more than the bar's one second. A case with no
        // wait skips the loop, so its report can come only from the stop.
        for (uint32_t ms = 0; ms < c.waitMs; ms += 100)
            Frame(100);
        Frame();
        // A later stop or frame reports nothing more.
        Receive({stop});
        Frame();
        // The expected numbers are per case, 1, 1 and 0, and not running totals, so `Sent()` must
        // hand out only the bytes since the last call.
        EXPECT_EQ(reports(Sent()), c.expected) << c.name;
        EXPECT_EQ(g_windowState.m_progressBarOn, 0) << c.name;
    }
}

TEST_F(ActorLookPacketsTest, SmallActorPacketsHandTheirSignedValuesOn) {
    ActingActor* a = Place(110700, 1002);
    // 0x0a36: HP in twentieths, a signed byte; 0x08d2: two signed 16-bit values for message 144.
    Receive({Wire().U16(0x0a36).U32(110700).U8(0xFB).bytes});
    EXPECT_EQ(std::make_tuple(a->received.back().message, a->received.back().p1, a->received.back().p2),
              std::make_tuple(145, intptr_t{-5}, intptr_t{20}));
    Receive({Wire().U16(0x08d2).U32(110700).U16(0xFFFD).U16(7).bytes});
    // Searches the list because message 144 need not be the last one the packet causes. 0xFFFD has
    // to come out as -3.
    const auto m144 = std::find_if(a->received.begin(), a->received.end(),
                                   [](const vel::test::TestActor::Received& r) { return r.message == 144; });
    ASSERT_NE(m144, a->received.end());
    EXPECT_EQ(std::make_pair(m144->p1, m144->p2), std::make_pair(intptr_t{-3}, intptr_t{7}));
    // 0x0a17: the dynamic NPC's results, three with a line, the rest silent.
    TakeChat();
    const auto result = [](uint32_t r) { return Wire().U16(0x0a17).U32(r).bytes; };
    Receive({result(3), result(2), result(1), result(0), result(4)});
    const auto chat = TakeChat();
    EXPECT_EQ(chat, (std::vector<std::pair<std::string, uint32_t>>{
                        {Msg(2631), 0x64FFFFu},
                        {"dynamic npc not found ", 0x64FFFFu},
                        {"dynamic npc create error found(unknown) ", 0x64FFFFu}}));
}

TEST_F(ActorLookPacketsTest, OrbKindAndRemovalPacketsReachTheirActor) {
    ActingActor* a = Place(110701, 1002);
    // Looks in the actor's own effect list. This fixture makes no effect manager, unlike the
    // sphere tests above.
    const auto count = [a](int effect) {
        return std::count_if(a->m_effectList.begin(), a->m_effectList.end(),
                             [effect](const CVelEffect* e) { return e && e->m_effectId == effect; });
    };
    g_displayState.m_isEffectOn = 1;
    // 0x01ea: effect 347 on the actor; id 0 names none.
    Receive({Wire().U16(0x01ea).U32(110701).bytes, Wire().U16(0x01ea).U32(0).bytes});
    EXPECT_EQ(count(347), 1);
    // 0x0440: state 1 launches 228 once, state 0 starts it afresh, another state does nothing.
    const auto orb = [](uint16_t state) { return Wire().U16(0x0440).U32(110701).U16(4).U16(state).bytes; };
    // The second launch finds the effect already there and adds nothing.
    Receive({orb(1), orb(1)});
    EXPECT_EQ(count(228), 1);
    // A fresh start has to remove the old effect before adding one, so the count stays at 1.
    Receive({orb(0), orb(7)});
    EXPECT_EQ(count(228), 1);
    // 0x08cf: the kind and count are kept while the count is at least 1.
    Receive({Wire().U16(0x08cf).U32(110701).U16(2).U16(3).bytes});
    EXPECT_EQ(std::make_pair(a->m_sphereKind, a->m_sphereCount), std::make_pair(2, 3));
    // 0x0a8a: the actor leaves the world and the mode forgets its stopped cell.
    std::vector<std::pair<int, intptr_t>> sent;
    // The hook stores each message with its first value, to be searched after the packet. It is
    // cleared right afterwards because it refers to the local vector.
    CGameMode::s_onMsg = [&sent](int m, intptr_t p1, intptr_t, intptr_t) { sent.emplace_back(m, p1); };
    Receive({Wire().U16(0x0a8a).U32(110701).bytes});
    CGameMode::s_onMsg = nullptr;
    // The pointer `a` is not used from here on, as the actor has left the world.
    EXPECT_EQ(Find(110701), nullptr);
    EXPECT_NE(std::find(sent.begin(), sent.end(), std::make_pair(13, intptr_t{110701})), sent.end());
}

TEST_F(ActorLookPacketsTest, ACharacterKnownByItsLooksOnlyIsMadeUnpickableAndNamedOnce) {
    // 0x0a89: game id, job, cell, sex, head, weapon, accessories 1-3, palettes, robe, name.
    const auto looks = [](const std::string& name, uint32_t id = 150990) {
        return Wire()
            .U16(0x0a89)
            .U32(id)
            .U32(7)
            .U16(20)
            .U16(30)
            .U8(1)
            .U16(5)
            .U32(0x00020001)
            .U16(0)
            .U16(0)
            .U16(0)
            .U16(0)
            .U16(0)
            .U16(0)
            .Text(name, 24)
            .bytes;
    };
    Receive({looks("Tova")});
    CGameActor* tova = Find(150990);
    ASSERT_NE(dynamic_cast<CPc*>(tova), nullptr) << "a player character";
    EXPECT_EQ(tova->m_noPick, 1);
    EXPECT_EQ(tova->m_job, 7);
    EXPECT_EQ(mode->m_actorNames[150990], "Tova");
    // The same id under another name. The actor and the first name both stay.
    Receive({looks("Brann")});
    EXPECT_EQ(Find(150990), tova) << "the known actor takes the looks";
    EXPECT_EQ(mode->m_actorNames[150990], "Tova") << "a known name stays";
    // The player's own id names the player: its looks change, and no second character appears.
    const size_t actors = mode->m_world->m_actorList.size();
    CPlayer* player = mode->m_world->m_player;
    ASSERT_NE(player, nullptr);
    Receive({looks("Aldric", 2000001)});
    EXPECT_EQ(mode->m_world->m_actorList.size(), actors);
    EXPECT_EQ(Find(2000001), nullptr);
    EXPECT_EQ(player->m_cell[0], 20);
    EXPECT_EQ(player->m_cell[1], 30);
    EXPECT_EQ(player->m_noPick, 0) << "the player can still be clicked";
}

TEST_F(ActorLookPacketsTest, TheNameTextKeepsAtMostItsTwentyFourBytes) {
    struct Case {
        std::string sent, kept;
    } cases[] = {{"Velmor Guide", "Velmor Guide"}, {std::string(30, 'n'), std::string(24, 'n')}, {"", ""}};
    for (const Case& c : cases) {
        Receive({NameText(c.sent)});
        EXPECT_EQ(mode->m_nameBuffer, c.kept) << c.sent;
    }
}

TEST_F(ActorLookPacketsTest, AGroundItemComesOnceAndIsPlacedAgainWhenSentAgain) {
    Receive({GroundItem(300001, 18, 5)});
    CItem* ground = mode->m_world->FindGroundItem(300001);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->m_serverId, 300001);
    EXPECT_EQ(ground->m_isFalling, 1) << "it drops";
    const auto& objects = mode->m_world->m_objectList;
    EXPECT_NE(std::find(objects.begin(), objects.end(), ground), objects.end());
    // Read before the second packet, because the same object is moved and its old position would
    // be lost.
    const float x18 = ground->m_pos.x;
    Receive({GroundItem(300001, 19, 6)});
    EXPECT_EQ(mode->m_world->FindGroundItem(300001), ground);
    // The list has to hold one item still: finding the id alone would not show a duplicate.
    EXPECT_EQ(mode->m_world->m_itemList.size(), 1u);
    EXPECT_GT(ground->m_pos.x, x18) << "placed on its new cell";
}

TEST_F(ActorLookPacketsTest, AResurrectedPartyMemberIsNoLongerDead) {
    CPartyMemberInfo member;
    member.m_bValid = 1;
    member.m_accountId = 2000002;
    member.m_strName = "Bryn";
    member.m_bDead = 1;
    g_partyState.AddPartyMember(member);
    Receive({Wire().U16(0x0148).U32(2000002).U16(0).bytes});
    // The state is read back into a fresh record, since `member` is the test's own copy and would
    // still say dead.
    CPartyMemberInfo after;
    g_partyState.FindPartyMemberById(after, 2000002);
    EXPECT_EQ(after.m_bDead, 0);
}

TEST_F(ActorLookPacketsTest, ASellerLoggingOutClosesOnlyHisOwnShop) {
    // The factory makes the real shop window for id 43 and nothing for other ids, since the test
    // depends on how this window remembers its seller.
    windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        return id == 43 ? std::make_unique<UIMerchantItemShopWnd>(0) : nullptr;
    };
    auto* shop = g_windowMgr.MakeWindow(43);
    ASSERT_NE(shop, nullptr);
    // Message 28 tells the window whose shop it shows. The vanishing id is compared with this one.
    shop->SendMsg(nullptr, 28, 2000002, 0, 0, 0);
    CItemRecord goods;
    goods.m_index = 2;
    g_shopState.AddShopItem(goods);
    Place(2000003, 1);
    Place(2000002, 1);
    // Reason 2 removes the actor from the world. Seller 2000003 goes first, so that the shop is
    // still open when it has to be left alone.
    Receive({Vanish(2000003, 2)});
    EXPECT_NE(g_windowMgr.GetWindow(43), nullptr) << "another seller's shop stays";
    EXPECT_EQ(g_shopState.GetShopItemCount(), 1);
    Receive({Vanish(2000002, 2)});
    EXPECT_EQ(g_windowMgr.GetWindow(43), nullptr);
    EXPECT_EQ(g_shopState.GetShopItemCount(), 0);
    EXPECT_EQ(Find(2000002), nullptr);
}

TEST_F(ActorLookPacketsTest, ASkillAreaMarksItsCellsOnlyWithinBounds) {
    // Created in the test itself because this fixture has no effect managers. They are destroyed
    // at the end in the reverse order.
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    // The script gives skill 5200 an area of 3 by 1 cells and skill 5201 one of 65 by 1, so one is
    // accepted and the other is too wide.
    ASSERT_EQ(luaL_dostring(lua->GetState(),
                            "scale = { [5200] = {3, 1}, [5201] = {65, 1} }\n"
                            "function GetSkillScale(id, lv) return scale[id][1], scale[id][2] end\n"),
              0);
    lua_settop(lua->GetState(), 0);
    CLuaScript* script = lua.get();
    // The hook hands out a bare pointer while the local `lua` keeps ownership. It therefore has to
    // be cleared before the function ends and the script is destroyed.
    GetDataHooks().mainScript = [script] { return script; };
    const auto area = [](uint16_t skill, uint32_t owner = 110800) {
        return Wire().U16(0x0a41).U32(owner).U16(skill).U16(1).U16(10).U16(10).U32(5000).bytes;
    };
    // Counts the effects filed under one owner. An owner without an entry counts as 0, and looking
    // it up with `find` does not create one.
    const auto count = [](uint32_t owner = 110800) {
        const auto& owners = g_effectMgr->OwnerEffects();
        const auto it = owners.find(static_cast<int>(owner));
        return it == owners.end() ? size_t{0} : it->second.size();
    };
    // Only the actors around the player mark their areas: the player's own id finds none.
    Receive({area(5200, 2000001)});
    EXPECT_EQ(count(2000001), 0u);
    Receive({area(5200)});
    EXPECT_EQ(count(), 0u) << "an actor out of sight marks nothing";
    Place(110800, 1002);
    Receive({area(5200)});
    ASSERT_EQ(count(), 1u);
    auto* warning = dynamic_cast<CWarningPlaneEffect*>(g_effectMgr->FindEffect(110800, 1114));
    ASSERT_NE(warning, nullptr);
    // One plane for each cell: 3 * 1. The assertion also guards the indexing in the loop below.
    ASSERT_EQ(warning->planes.size(), 3u);
    // The planes stand on the cells (9, 10), (10, 10) and (11, 10).
    for (int i = 0; i < 3; ++i) {
        // The area is centred on the cell sent: three cells around 10 start at 9. The expected
        // place is taken from the mode's own conversion, so the test does not fix the cell size.
        float x = 0, z = 0;
        mode->CellToWorld(9 + i, 10, &x, &z);
        EXPECT_FLOAT_EQ(warning->planes[static_cast<size_t>(i)]->m_pos.x, x);
        EXPECT_FLOAT_EQ(warning->planes[static_cast<size_t>(i)]->m_pos.z, z);
    }
    Receive({area(5201)});
    EXPECT_EQ(count(), 1u) << "65 cells wide is refused";
    GetDataHooks().mainScript = nullptr;
    CEffectMgr::DestroyInstance();
    CEffectMemoryMgr::DestroyInstance();
}

// A falcon closes on its master one step per logic tick: the same half second drawn at 60 and at
// 240 frames a second leaves it at the same place, count and motion, and well on its way.
TEST_F(ActorPacketsTest, AFalconFliesAsFarAtAnyFrameRate) {
    // The falcon's sprite: 16 actions of 9 motions.
    vel::test::ActFile act;
    vel::test::ActMotionDef motion;
    motion.clips.push_back({});
    // All 144 motions use the same single picture; only the number of actions and motions matters,
    // since the motion counter is compared at the end.
    act.actions.assign(16, std::vector<vel::test::ActMotionDef>(9, motion));
    vel::test::SprFile spr;
    spr.indexed.push_back(vel::test::PatternImage(8, 8));
    folder.Write("data/sprite/이팩트/매.spr", spr.Bytes());
    folder.Write("data/sprite/이팩트/매.act", act.Bytes());
    const uint32_t me = g_identityState.m_accountId;
    struct Flight {
        float dx, dz;
        int count, motion;
    };
    const auto fly = [&](uint32_t frameMs) -> Flight {
        // The falcon called back and out again beside the player on its start cell, then the player
        // set eight cells away.
        Receive({ActorStateOld(me, 0, 0, 0, 0), SetCell(me, 4, 12), ActorStateOld(me, 0, 0, 0x10, 0)});
        CPlayer* player = mode->m_world->m_player;
        auto* falcon = dynamic_cast<CMsgEffect*>(player->m_jobSprite);
        // A count of -1 marks a flight without a falcon. The helper returns a value, so it cannot
        // use a fatal assertion; the caller checks for the mark.
        if (!falcon)
            return {0, 0, -1, -1};
        Receive({SetCell(me, 12, 12)});
        // Measured after the player was moved, so it is the gap of about eight cells that the
        // falcon has to close.
        const float before = std::hypot(falcon->m_pos.x - player->m_pos.x, falcon->m_pos.z - player->m_pos.z);
        // Both frame lengths divide 480 evenly: 30 frames of 16 ms or 120 of 4 ms. A length that
        // did not would run past the end and compare different times.
        for (uint32_t t = 0; t < 480; t += frameMs)
            Frame(frameMs);
        const Flight f{falcon->m_pos.x - player->m_pos.x, falcon->m_pos.z - player->m_pos.z, falcon->m_count,
                       falcon->m_curMotion};
        // Without this check a falcon that never moved would pass, because the two flights would
        // be equal.
        EXPECT_GT(before - std::hypot(f.dx, f.dz), 20.0f) << frameMs << " ms frames: it flew";
        return f;
    };
    const Flight at60 = fly(16);
    const Flight at240 = fly(4);
    ASSERT_NE(at60.count, -1) << "the falcon came with its option bit";
    EXPECT_EQ(at240.count, at60.count);
    EXPECT_EQ(at240.motion, at60.motion);
    // The offsets are taken from the player and not from the world's origin, so they say directly
    // how far the falcon still has to go.
    EXPECT_FLOAT_EQ(at240.dx, at60.dx);
    EXPECT_FLOAT_EQ(at240.dz, at60.dz);
}

} // namespace
