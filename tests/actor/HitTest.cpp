// Hits on actors: which numbers float up (digits, colours, kinds), the follow-up messages, the
// flinch, misses and death after queued hits; message effects' heights, alpha and zoom over time.
#include "ActorFixture.h"
#include "GameActorFixture.h"

#include "actor/MsgEffect.h"
#include "mode/game/GameMode.h"

namespace actor_test {
namespace {

/// A number as the digits attached to an actor show it.
struct Shown {
    // Rebuilt from the attached digits, so it is what a player would read: 999999 for a hit of
    // 1234567.
    int value;
    // Taken from the number's first attached digit; later digits are not compared with it.
    uint32_t colour;
    // The effect kind, which tells a single hit (14, 16, 21) from a total (22) or a heal (114).
    int kind;
    bool operator==(const Shown&) const = default;
};

// Rebuilds the numbers an actor shows by adding up its attached digit effects in list order. A hit
// of 250 hangs the digits 0, 5 and 2, which give 0 × 1 + 5 × 10 + 2 × 100. Effects of other kinds,
// such as the miss marker of kind 13, are passed over.
std::vector<Shown> Numbers(const CGameActor& a) {
    // Digits of one number are attached in a row, least significant first.
    std::vector<Shown> out;
    // The weight of the next digit and the offset of the one before it, both carried from one
    // digit to the next.
    int place = 1, last = -1;
    for (CGameObject* o : a.m_attached) {
        auto* e = dynamic_cast<CMsgEffect*>(o);
        if (!e ||
            !(e->m_kind == 114 || e->m_kind == 14 || e->m_kind == 16 || e->m_kind == 21 || e->m_kind == 22))
            continue;
        // An equal offset also starts a new number, so two one-digit numbers side by side are not
        // read as one of two digits.
        const bool next = e->m_digitOffset >= last; // offsets fall by 8 within one number
        if (out.empty() || next) {
            out.push_back({0, e->m_argb, e->m_kind});
            place = 1;
        }
        // The motion index of a digit effect is the digit itself, 0 to 9.
        out.back().value += e->m_curMotion * place;
        place *= 10;
        last = e->m_digitOffset;
    }
    return out;
}

class HitTest : public GameActorTest {
  protected:
    // Fills a hit record with neutral values. The message id, critical flag and due time are not
    // set here, so a test that depends on them sets them on the result.
    ACTOR_HIT_INFO Hit(int value, int sourceId) {
        ACTOR_HIT_INFO h;
        h.actorA = 0;
        h.value = value;
        h.sourceId = sourceId;
        h.hitEffect = -1;
        h.attackEffect = -1;
        h.secondValue = 0;
        h.motionValue = 1.0f;
        return h;
    }
};

// Each row sends one message to a new actor and compares three results: the digits hung on it, the
// messages it sent itself, and whether it went into the hit state.
TEST_F(HitTest, NumbersColoursKindsAndFlinchAsATable) {
    constexpr int kMonster = 1002, kSwordman = 1;
    const uint32_t white = 0xFFFFFFFFu, red = 0xFFFF0000u, yellow = 0xFFFFFF00u, crit = 0xFF1E90FFu;
    struct Case {
        const char* name;
        // The message is what the actor is sent and recordMsg is the msgId inside the record; the
        // rows for 93 and 39 show that the two may differ.
        int message, recordMsg, value, second, job;
        uint8_t critical;
        std::vector<Shown> shown;
        std::vector<int> followUps; ///< self-messages after the number (88 excluded)
        bool flinch;
    };
    // The rows with a second value tell the two apart: 111 shows 120 and then 300, while 129 and
    // 132 show just the total 45 and never the value 5.
    const Case cases[] = {
        {"a monster hit by message 26 shows the value",
         26,
         26,
         250,
         0,
         kMonster,
         0,
         {{250, white, 14}},
         {},
         true},
        {"a player is hit in red", 26, 26, 48, 0, kSwordman, 0, {{48, red, 14}}, {}, true},
        {"a heal shows its absolute value in green, without a flinch",
         26,
         26,
         -40,
         0,
         kMonster,
         0,
         {{40, 0xFF00FF00u, 114}},
         {},
         false},
        {"message 93 is yellow, kind 16, and ends with 92",
         93,
         26,
         77,
         0,
         kMonster,
         0,
         {{77, yellow, 16}},
         {92},
         true},
        {"a queued monster hit (111) shows the hit, then the total",
         111,
         111,
         120,
         300,
         kMonster,
         0,
         {{120, white, 21}, {300, yellow, 22}},
         {},
         true},
        {"a critical hit is blue",
         111,
         111,
         120,
         300,
         kMonster,
         1,
         {{120, crit, 21}, {300, crit, 22}},
         {},
         true},
        {"129 shows the total and asks for 131",
         129,
         129,
         5,
         45,
         kMonster,
         0,
         {{45, white, 22}},
         {131},
         true},
        {"132 shows the total only", 132, 132, 5, 45, kMonster, 0, {{45, white, 22}}, {}, true},
        {"message 39 hits without a flinch", 39, 26, 9, 0, kMonster, 0, {{9, white, 14}}, {}, false},
        {"a value of a million shows 999999",
         26,
         26,
         1234567,
         0,
         kMonster,
         0,
         {{999999, white, 14}},
         {},
         true},
        {"the special value shows nothing", 26, 26, -29999, 0, kMonster, 0, {}, {}, true},
    };
    int gid = 9000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new id and actor for each row, so digits and messages of the row before cannot be
        // counted again.
        TestActor* a = Spawn(++gid, c.job, 4, 4);
        ACTOR_HIT_INFO h = Hit(c.value, 0);
        h.msgId = c.recordMsg;
        h.secondValue = c.second;
        h.critical = c.critical;
        // The record travels as a pointer inside an integer parameter, so it has to live until the
        // call returns.
        a->SendMsg(nullptr, c.message, reinterpret_cast<intptr_t>(&h), 0, 0, 0);
        EXPECT_EQ(Numbers(*a), c.shown);
        std::vector<int> followUps;
        // Entry 0 is the hit message itself, so the follow-ups start at 1. Messages 88 (show a
        // number) and 4 are left out because the table does not describe them.
        for (size_t i = 1; i < a->received.size(); ++i)
            if (a->received[i].message != 88 && a->received[i].message != 4)
                followUps.push_back(a->received[i].message);
        EXPECT_EQ(followUps, c.followUps);
        // Compared as a bool in both directions, so a heal that flinches fails just like a hit
        // that does not.
        EXPECT_EQ(a->m_stateId == ACTOR_HIT, c.flinch);
    }
}

// A value of 0 under message 26 is a miss, and it is reported to the actor named by sourceId
// rather than shown on the target. Message 94 misses whatever the value is.
TEST_F(HitTest, MissesGoToTheSourceAndMessage94AlwaysMisses) {
    // The sprite and its motions have to be in the folder before the miss creates the marker that
    // draws them.
    folder.Write("data/sprite/이팩트/msg.spr", TestSpr().Bytes());
    folder.Write("data/sprite/이팩트/msg.act", TestAct().Bytes());
    TestActor* monster = Spawn(9101, 1002, 4, 4);
    TestActor* swordsman = Spawn(9102, 1, 5, 5);
    ACTOR_HIT_INFO h = Hit(0, 9102);
    h.msgId = 26;
    monster->SendMsg(nullptr, 26, reinterpret_cast<intptr_t>(&h), 0, 0, 0);
    // Stops the test here when the source got nothing, because back() on an empty vector is
    // undefined.
    ASSERT_FALSE(swordsman->received.empty());
    EXPECT_EQ(swordsman->received.back().message, 89);
    // The colour comes in a signed pointer-sized parameter, so it is cut to 32 bits before the
    // comparison.
    EXPECT_EQ(static_cast<uint32_t>(swordsman->received.back().p1), 0xFFFF0000u) << "a player's miss is red";
    EXPECT_EQ(swordsman->m_missCount, 1);
    // The miss marker the source carries is drawn from the message sprite.
    const CMsgEffect* marker = nullptr;
    for (CGameObject* o : swordsman->m_attached)
        if (auto* e = dynamic_cast<CMsgEffect*>(o); e && e->m_kind == 13)
            marker = e;
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(marker->GetSpr(), nullptr) << "the message sprite";

    h = Hit(500, 9102);
    // Cleared so that Messages() lists just what the second hit causes.
    monster->received.clear();
    monster->SendMsg(nullptr, 94, reinterpret_cast<intptr_t>(&h), 0, 0, 0);
    EXPECT_EQ(monster->Messages(), (std::vector<int>{94, 95})) << "a value with 94 is still a miss";
    EXPECT_TRUE(Numbers(*monster).empty());
}

// Message 27 queues a hit for its due time and 28 announces the death. With hits still waiting,
// the death is held back until the last of them lands.
TEST_F(HitTest, AMonsterKilledWithQueuedHitsDiesWithTheLastOne) {
    TestActor* a = Spawn(9201, 1002, 4, 4);
    for (int due : {20, 40}) {
        ACTOR_HIT_INFO h = Hit(10, 0);
        h.msgId = 26;
        // Due times are absolute clock readings, here 20 and 40 ms from now; the two ticks of 20
        // ms below reach them one after the other.
        h.dueTime = plat::TimeMs() + static_cast<uint32_t>(due);
        a->SendMsg(nullptr, 27, reinterpret_cast<intptr_t>(&h), 0, 0, 0);
    }
    a->SendMsg(nullptr, 28, 0, 0, 0, 0);
    EXPECT_NE(a->m_stateId, ACTOR_DEAD);
    // The id changes as soon as the death is announced, while the monster still stands: 100000 −
    // 9201 = 90799.
    EXPECT_EQ(a->m_gid, 100000 - 9201) << "a dead monster no longer answers to its id";
    Tick(20);
    EXPECT_NE(a->m_stateId, ACTOR_DEAD) << "the second-to-last hit leaves it standing";
    Tick(20);
    EXPECT_EQ(a->m_stateId, ACTOR_DEAD);
}

// Message 88 takes the value, the colour and the kind. The two digits of 12 must go when 345
// arrives, leaving 3 entries in the mode's list instead of 5.
TEST_F(HitTest, KindTwentyTwoNumbersReplaceEachOther) {
    TestActor* a = Spawn(9301, 1002, 4, 4);
    a->SendMsg(nullptr, 88, 12, 0xFFFFFFFF, 22, 0);
    a->SendMsg(nullptr, 88, 345, 0xFFFFFFFF, 22, 0);
    EXPECT_EQ(Numbers(*a), (std::vector<Shown>{{345, 0xFFFFFFFFu, 22}}));
    EXPECT_EQ(mode->m_numberList.size(), 3u) << "the old digits left the number list";
}

TEST_F(HitTest, DigitsThatEndLeaveTheNumberList) {
    // Numbers shown again and again (a monster hit for minutes) must not pile up in the list.
    TestActor* a = Spawn(9302, 1002, 4, 4);
    // A round adds three digits for 345 and one for 7. It then runs 63 ticks of 48 ms, 3024 ms in
    // all, which is past the 121 × 24 = 2904 ms after which the kinds have ended. The count is
    // therefore 4 again in the next round, not 8.
    for (int round = 0; round < 3; ++round) {
        a->SendMsg(nullptr, 88, 345, 0xFFFFFFFF, 114, 0);
        a->SendMsg(nullptr, 88, 7, 0xFFFFFFFF, 13, 0);
        EXPECT_EQ(mode->m_numberList.size(), 4u);
        // Every kind has ended 121 units of 24 ms after it started.
        for (int t = 0; t < 125 * 24; t += 48)
            Tick(48);
        EXPECT_TRUE(Numbers(*a).empty());
        // The list is checked as well as the actor because Numbers() skips kind 13, so the digit 7
        // would go unnoticed there.
        EXPECT_TRUE(mode->m_numberList.empty()) << "round " << round;
    }
}

// ---------------------------------------------------------------- message effects

struct Sample {
    int ticks; ///< 24 ms clock units since the start
    float dy;  ///< height above the start (smaller y is higher)
    int alpha;
    float zoom; ///< −1: not checked
    // What the effect's step returns at that time. The other values are still checked on the
    // ending step, as for kind 22 at t 121: 250 − 8 × 31 = 2.
    bool alive;
};

TEST_F(HitTest, MessageEffectHeightsAlphaZoomAndEnd) {
    // Worked by hand from each kind's rule; t counts 24 ms units.
    struct KindCase {
        int kind;
        std::vector<Sample> samples;
    };
    const KindCase cases[] = {
        // 13: y − 0.54 t, alpha 250 − 3t, zoom 1, gone after t 80.
        {13, {{10, -5.4f, 220, 1.0f, true}, {80, -43.2f, 10, 1.0f, true}, {81, -43.74f, 7, 1.0f, false}}},
        // 22: y − 0.1 t, alpha 250 then 250 − 8 (t − 90), gone after 120.
        {22,
         {{50, -5.0f, 250, -1.0f, true}, {100, -10.0f, 170, -1.0f, true}, {121, -12.1f, 2, -1.0f, false}}},
        // 114: y − 0.18 t, alpha 250 − 2t, zoom 5 − 0.24 t, gone after 120.
        {114, {{10, -1.8f, 230, 2.6f, true}, {121, -21.78f, 8, -1.0f, false}}},
    };
    for (const KindCase& c : cases) {
        for (const Sample& s : c.samples) {
            SCOPED_TRACE("kind " + std::to_string(c.kind) + " t " + std::to_string(s.ticks));
            // Every sample gets a new effect that jumps from its start to t in one step, so the
            // results must follow from the elapsed time and not from the number of steps.
            CMsgEffect e;
            // The kind is given before the position, since the rules for the motion depend on it.
            e.SendMsg(nullptr, 22, 0, c.kind, 0, 0);
            vector3d p{0, -10, 0};
            // Kind 13 is placed by message 14; the digit kinds use 64, which also carries the
            // digit, here 3.
            if (c.kind == 13)
                e.SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&p), 0, 0, 0);
            else
                e.SendMsg(nullptr, 64, reinterpret_cast<intptr_t>(&p), 3, 0, 0);
            // Read after placing, because the effect's base height need not be the height that was
            // passed in.
            const float startY = e.m_baseY;
            Advance(static_cast<uint32_t>(s.ticks * 24));
            const bool alive = StepOnTick(e);
            EXPECT_EQ(alive, s.alive);
            EXPECT_NEAR(e.m_pos.y - startY, s.dy, 1e-3f);
            // Alpha is the top byte of the ARGB colour.
            EXPECT_EQ(static_cast<int>(e.m_argb >> 24), s.alpha);
            if (s.zoom >= 0.0f) {
                EXPECT_FLOAT_EQ(e.m_zoom, s.zoom);
            }
            // Takes the clock back by what was added, so each sample starts at the same reading.
            plat::SetManualClock(true, plat::TimeMs() - static_cast<uint32_t>(s.ticks * 24));
        }
    }
}

TEST_F(HitTest, DriftingDigitsMoveAwayFromTheMastersFacing) {
    TestActor* a = Spawn(9401, 1002, 4, 4);
    struct Case {
        float rotation, dirX, dirZ;
    };
    // One rotation from each quarter turn; the signs of the two directions change with the
    // quarter, while their size stays 0.8.
    for (const Case& c :
         {Case{45, -0.8f, 0.8f}, Case{135, -0.8f, -0.8f}, Case{200, 0.8f, -0.8f}, Case{300, 0.8f, 0.8f}}) {
        a->m_rotation = c.rotation;
        CMsgEffect e;
        e.SendMsg(nullptr, 22, a->m_gid, 14, 0, 0);
        e.SendMsg(nullptr, 64, reinterpret_cast<intptr_t>(&a->m_pos), 7, 0, 0);
        // Makes the actor the digit's master by sending itself along; its rotation, set above,
        // then decides the drift.
        e.SendMsg(a, 50, 0, 0, 0, 0);
        Advance(30 * 24);
        EXPECT_TRUE(StepOnTick(e));
        EXPECT_FLOAT_EQ(e.m_dirX, c.dirX);
        EXPECT_FLOAT_EQ(e.m_dirZ, c.dirZ);
        // The digit starts 10 units out along its direction and has drifted 3 more after 30 clock
        // units. At 45 degrees that is 13 × −0.8 = −10.4 in x.
        EXPECT_NEAR(e.m_pos.x, a->m_pos.x + 10.0f * c.dirX + 3.0f * c.dirX, 1e-3f);
        EXPECT_EQ(e.m_curMotion, 7);
        e.SendMsg(nullptr, 49, 0, 0, 0, 0); // the digit outlives the test actor's master role
        plat::SetManualClock(true, plat::TimeMs() - 30 * 24);
    }
}

} // namespace
} // namespace actor_test
