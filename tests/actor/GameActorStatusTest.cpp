/*
 * Checks how an actor reacts when its body, option and health words change, by calling
 * SetStatusState and reading back messages, waves, colour and flags. A table of transitions drives
 * one parameterised test, which puts the actor in the starting words, empties the recorders,
 * applies the target words and compares. The tests after it walk an actor through several changes
 * in a row, so a step relies on the state the previous one left. Some of the state involved is
 * global or static and is set up inside the test that needs it.
 */
#include "GameActorFixture.h"
#include "state/GameStateIdentity.h"

#include <vector>

namespace {

using namespace actor_test;

// The unsigned 1 keeps the shift defined up to n = 31; Bit(13) is 0x2000.
constexpr uint32_t Bit(int n) { return 1u << n; }

struct Words {
    int body;
    uint32_t option, health;
};

struct StatusCase {
    const char* name;
    Words from, to;
    // Passed as the last argument of SetStatusState. 0 does not rule out waves:
    // SilentThawStillCracks expects one.
    int withSounds;
    std::vector<int> messages; // to itself, without the effect removals (109)
    std::vector<std::string> waves;
    // Compared with the low 24 bits of m_argb only; the alpha has its own check.
    uint32_t rgb;
    uint8_t colorLocked;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

// FreezeWithSounds, for example, goes from body 0 to body 2 and expects messages 58, 68, 74, 76,
// one wave, colour 0x0080FF and the lock set. Rows with non-zero starting words cover leaving a
// state or keeping part of it: OverlayBitsCleared drops bits 4 and 5 and expects 102, then 106.
const StatusCase kCases[] = {
    {"SilentFreeze", {0, 0, 0}, {2, 0, 0}, 0, {58, 68, 74, 76}, {}, 0x0080FF, 1},
    {"SilentThawStillCracks",
     {2, 0, 0},
     {0, 0, 0},
     0,
     {59, 62, 68, 74, 76},
     {"_frozen_explosion.wav"},
     0xFFFFFF,
     0},
    {"FreezeWithSounds", {0, 0, 0}, {2, 0, 0}, 1, {58, 68, 74, 76}, {"_stonecurse.wav"}, 0x0080FF, 1},
    {"StoneLeavesWithItsSoundSilently",
     {1, 0, 0},
     {0, 0, 0},
     0,
     {68, 74, 76},
     {"_stone_explosion.wav"},
     0xFFFFFF,
     0},
    {"StoneAndCurseShowTheCurse", {0, 0, 0}, {1, 0, 0x02}, 1, {67, 74, 76}, {"_curse.wav"}, 0xC83232, 1},
    {"CurseEndsButStoneKeepsTheColour", {1, 0, 0x02}, {1, 0, 0}, 1, {68, 74, 76}, {}, 0xC83232, 1},
    {"PoisonAgainPlaysAgain", {0, 0, 0x01}, {0, 0, 0x01}, 1, {68, 74, 76}, {"_poison.wav"}, 0xFF80FF, 1},
    {"HeavyPoison", {0, 0, 0}, {0, 0, 0x80}, 1, {68, 74, 76}, {"_poison.wav"}, 0xFF32FF, 1},
    {"SilenceBlindConfusionAndTheFifthBit",
     {0, 0, 0},
     {0, 0, 0x04 | 0x08 | 0x10 | 0x20},
     1,
     {68, 73, 75},
     {"_silence.wav", "_confusion.wav", "_blind.wav"},
     0xFFFFFF,
     0},
    {"Stun", {0, 0, 0}, {3, 0, 0}, 1, {71, 68, 74, 76}, {"_stun.wav"}, 0xFFFFFF, 0},
    {"StunEnds", {3, 0, 0}, {0, 0, 0}, 1, {72, 68, 74, 76}, {}, 0xFFFFFF, 0},
    {"FourthBodyState", {0, 0, 0}, {4, 0, 0}, 1, {69, 68, 74, 76}, {}, 0xFFFFFF, 0},
    {"SixthBodyStateGrey", {0, 0, 0}, {6, 0, 0}, 1, {68, 74, 76}, {}, 0x808080, 1},
    {"SeventhBodyState", {0, 0, 0}, {7, 0, 0}, 1, {139, 68, 74, 76}, {}, 0xFFFFFF, 0},
    {"SightSoundsEvenWhenSilent",
     {0, 0, 0},
     {0, Bit(0) | Bit(13), 0},
     0,
     {68, 74, 76},
     {"effect\\EF_Sight.wav", "effect\\EF_Sight.wav"},
     0xFFFFFF,
     0},
    {"OverlayBitsInTheirOrder",
     {0, 0, 0},
     {0, Bit(4) | Bit(20) | Bit(15) | Bit(19), 0},
     0,
     {101, 137, 105, 105, 68, 74, 76},
     {},
     0xFFFFFF,
     0},
    {"OverlayBitsCleared", {0, Bit(4) | Bit(5), 0}, {0, 0, 0}, 0, {102, 106, 68, 74, 76}, {}, 0xFFFFFF, 0},
    {"HidingBitOneWithSounds", {0, 0, 0}, {0, Bit(1), 0}, 1, {63, 35, 68, 74, 76}, {}, 0xFFFFFF, 0},
    {"HidingBitOneSilently", {0, 0, 0}, {0, Bit(1), 0}, 0, {35, 68, 74, 76}, {}, 0xFFFFFF, 0},
    {"ShownAgainWithSounds", {0, Bit(1), 0}, {0, 0, 0}, 1, {63, 68, 74, 76}, {}, 0xFFFFFF, 0},
    {"HidingBitTwoWithACart",
     {0, Bit(4), 0},
     {0, Bit(4) | Bit(2), 0},
     1,
     {35, 102, 68, 74, 76},
     {},
     0xFFFFFF,
     0},
    {"HidingBitSix", {0, 0, 0}, {0, Bit(6), 0}, 1, {68, 74, 76}, {}, 0xFFFFFF, 0},
};

class StatusStateTest : public GameActorTest, public ::testing::WithParamInterface<StatusCase> {
  protected:
    // Keeps the remaining messages in the order received, because the comparison with the table is
    // order-sensitive.
    static std::vector<int> WithoutRemovals(const TestActor& a) {
        std::vector<int> out;
        for (int m : a.Messages())
            if (m != EOM_REMOVE_ONE)
                out.push_back(m);
        return out;
    }
};

TEST_P(StatusStateTest, MessagesColoursAndSounds) {
    const StatusCase& c = GetParam();
    TestActor* a = Spawn(7001, 1002, 4, 4);
    a->SetStatusState(c.from.body, c.from.option, c.from.health, 0);
    // The move into the starting words has sent messages and may have played waves; both records
    // are emptied so that only the tested transition is compared.
    a->received.clear();
    waves.clear();
    mode->m_isItemUseReplyPending = 1;
    a->SetStatusState(c.to.body, c.to.option, c.to.health, c.withSounds);
    EXPECT_EQ(WithoutRemovals(*a), c.messages);
    EXPECT_EQ(waves, c.waves);
    EXPECT_EQ(a->m_argb & 0xFFFFFFu, c.rgb) << std::hex << a->m_argb;
    EXPECT_EQ(a->m_isColorLocked, c.colorLocked);
    EXPECT_EQ(a->m_argb >> 24, 0xFFu) << "the alpha is not touched";
}

// The row's name becomes part of the test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Words, StatusStateTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameActorTest, HidingAndShowingSwitchTheVisibilityFlagsAndTheShadow) {
    TestActor* a = Spawn(7001, 1002, 4, 4);
    a->m_isShadowOn = 1;
    // Put on beforehand so that its removal by hiding can be seen.
    a->LaunchEffect(159, 0, 0, 0, 0);
    a->SetStatusState(0, Bit(1), 0, 1);
    EXPECT_EQ(a->m_isShown, 0);
    EXPECT_EQ(a->m_isVisible, 1);
    EXPECT_EQ(a->m_isShadowOn, 0);
    EXPECT_FALSE(a->HasEffect(159));
    EXPECT_TRUE(a->HasEffect(16)) << "the hiding effect";
    // Bit 1 alone cleared m_isShown but left m_isVisible at 1; adding bit 2 clears that too.
    a->SetStatusState(0, Bit(1) | Bit(2), 0, 1);
    EXPECT_EQ(a->m_isVisible, 0);
    mode->m_isItemUseReplyPending = 1;
    a->SetStatusState(0, 0, 0, 1);
    EXPECT_EQ(mode->m_isItemUseReplyPending, 0) << "shown again with sounds";
    EXPECT_EQ(a->m_isShown, 1);
    EXPECT_EQ(a->m_isVisible, 1);
    EXPECT_EQ(a->m_isShadowOn, 1);
    // Bit 6 alone while bit 1 still hides: the shadow stays off for anyone but the player.
    a->SetStatusState(0, Bit(1), 0, 0);
    a->SetStatusState(0, Bit(1) | Bit(6), 0, 0);
    EXPECT_EQ(a->m_isVisible, 0);
    // Dropping bit 6 brings m_isVisible back, but bit 1 is still set, so the shadow does not
    // return.
    a->SetStatusState(0, Bit(1), 0, 0);
    EXPECT_EQ(a->m_isVisible, 1);
    EXPECT_EQ(a->m_isShadowOn, 0);
}

TEST_F(GameActorTest, FrozenBodiesHoldTheirMotionUntilTheyThaw) {
    TestActor* a = Spawn(7001, 1002, 4, 4);
    a->SetStatusState(2, 0, 0, 0);
    EXPECT_EQ(a->m_isMotionHeld, 1);
    EXPECT_EQ(a->m_isMotionFinished, 1);
    a->SetStatusState(0, 0, 0, 0);
    EXPECT_EQ(a->m_isMotionHeld, 0);
    // Body state 8 carries effect 802 for as long as it lasts.
    a->SetStatusState(8, 0, 0, 0);
    EXPECT_TRUE(a->HasEffect(802));
    a->SetStatusState(0, 0, 0, 0);
    EXPECT_FALSE(a->HasEffect(802));
}

TEST_F(GameActorTest, ThePlayersPoisonScreenEffectIsRemovedOnceAndItsThirdChangeRestoresStatuses) {
    // The world's player shows status 86 again each time it restores its statuses.
    PlayerStatusRecord record;
    record.type = 86;
    CGameMode::s_statusRecords = {record};
    // Counts effect 203 on the world's own player, not on the actor spawned below; each restore
    // adds one more.
    const auto restores = [this] {
        int n = 0;
        for (const CVelEffect* e : world->m_player->m_effectList)
            n += e && e->m_effectId == 203;
        return n;
    };
    // Spawning with the account's id makes this actor count as the player.
    TestActor* p = Spawn(static_cast<int>(g_identityState.m_accountId), 4, 4, 4);
    g_statusChangeCount = 0; // the world's own player counted its first change when it was made
    p->SetStatusState(0, 0, 0x80, 0);
    EXPECT_EQ(g_playerPoisonShown, 1);
    // Leaves only the messages sent when the poison ends, so the 335 removal must come from that
    // change.
    p->received.clear();
    p->SetStatusState(0, 0, 0, 0);
    EXPECT_EQ(g_playerPoisonShown, 0);
    bool removed335 = false;
    for (const auto& r : p->received)
        removed335 |= r.message == EOM_REMOVE_ONE && r.p1 == 335;
    EXPECT_TRUE(removed335);
    EXPECT_EQ(restores(), 0);
    // The third call since the counter was reset, after poison on and poison off. It counts
    // although no word differs.
    p->SetStatusState(0, 0, 0, 0);
    EXPECT_EQ(restores(), 1) << "on the third change";
    p->SetStatusState(0, 0, 0, 0);
    p->SetStatusState(0, 0, 0, 0);
    EXPECT_EQ(restores(), 1) << "and never again";
    // The records are static and would otherwise reach later tests.
    CGameMode::s_statusRecords.clear();
}

TEST_F(GameActorTest, Spheres) {
    TestActor* a = Spawn(7001, 4, 4, 4);
    a->LaunchEffect(737, 0, 0, 0, 0);
    a->ShowSpheres(2, 0);
    EXPECT_FALSE(a->HasEffect(737)) << "a count of 0 only removes";
    EXPECT_FALSE(a->HasEffect(738));
    a->ShowSpheres(7, 3);
    EXPECT_TRUE(a->HasEffect(228)) << "any other kind is effect 228 without a manager class";
    EXPECT_EQ(a->m_sphereKind, 7);
    EXPECT_EQ(a->m_sphereCount, 3);
    a->ShowSpheres(3, 2);
    EXPECT_TRUE(a->HasEffect(735));
    // Written directly, so only the hidden check in ShowSpheres is exercised, without the effects
    // of a status change.
    a->m_option = Bit(2);
    a->ShowSpheres(1, 2);
    EXPECT_FALSE(a->HasEffect(737)) << "not while hidden";

    TestActor* b = Spawn(7002, 4, 5, 4);
    b->SetSphereSlot(0, 1, 4);
    EXPECT_TRUE(b->HasEffect(735)) << "the low two bits of 4 are 0";
    b->SetSphereSlot(0, 1, 4);
    EXPECT_EQ(b->m_effectList.size(), 1u) << "the same value again launches nothing";
    // The low two bits choose the effect from 735 upward: 7 & 3 = 3 gives 738, as 4 & 3 = 0 gave
    // 735.
    b->SetSphereSlot(1, 1, 7);
    EXPECT_TRUE(b->HasEffect(738));
    // Slot 1 launched 738, yet 735 goes: the effect removed is not tied to the slot being cleared.
    b->SetSphereSlot(1, 0, 0);
    EXPECT_FALSE(b->HasEffect(735)) << "removal takes the first in the order 735..738";
    EXPECT_EQ(b->m_sphereSlots[1], 0);
    b->SetSphereSlot(9, 1, 5);
    // 738 is still on the actor and slot 0 was last set with 4, so both checks below show a real
    // change.
    b->RemoveSpheres(973);
    EXPECT_FALSE(b->HasEffect(738));
    EXPECT_EQ(b->m_sphereSlots[0], 0);
}

} // namespace
