// Effect, number, notice, sphere and target-picking packets through the loopback peer and the real
// pump on the small skill world.
#include "SkillPacketFixture.h"
#include "SkillWire.h"
#include "effect/EmitterEffect.h"
#include "effect/classes/OrbitEffects.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateMap.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateScene.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>
#include <utility>

namespace {

using EffectPacketsTest = SkillPacketTest;
using skillwire::ShowEffect;
using skillwire::ShowEffectNumber;
using skillwire::Spheres;

// Counts the launches of one effect id that the effect manager holds for an owner. These are
// separate from the actor's own list, which Effects() reads, so the tests can tell which of the
// two engines took a packet. An owner without an entry counts as 0, the same as one whose entry
// lacks the id.
size_t OwnerCount(int32_t owner, int32_t effectId) {
    const auto& owners = g_effectMgr->OwnerEffects();
    const auto it = owners.find(owner);
    if (it == owners.end())
        return 0;
    size_t n = 0;
    for (const CEffect* e : it->second)
        n += e->m_effectId == effectId ? 1 : 0;
    return n;
}

TEST_F(EffectPacketsTest, TheVariantSwitchTakesTheNewerEffectWhenItHasAClass) {
    // The switch is global state, so the test sets it back to 0 at its end.
    g_sceneState.m_scene.newerEffects = 1;
    Receive({ShowEffect(kMonster, 92)});
    // Packet id 92 turns into manager effect 1163, filed under the monster's id read as a signed
    // number.
    EXPECT_EQ(OwnerCount(static_cast<int32_t>(kMonster), 1163), 1u);
    EXPECT_TRUE(Effects(monster).empty()) << "no older launch besides";
    // With no effect manager to take it, the older engine launches the packet's own id.
    CEffectMgr::DestroyInstance();
    Receive({ShowEffect(kMonster, 92)});
    EXPECT_EQ(Effects(monster), std::vector<int>{92});
    // A manager takes the place of the destroyed one before the test ends.
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    g_sceneState.m_scene.newerEffects = 0;
}

TEST_F(EffectPacketsTest, NumbersByEffectAndThePlayersHpHeldWithinInt) {
    const struct {
        int effect;
        uint32_t colour;
    } numbers[] = {
        {331, 0xFF00FF00}, {332, 0xFF0000FF}, {657, 0xFF00FF00}, {660, 0xFFFF00FF}, {664, 0xFFFF55B1}};
    for (const auto& n : numbers) {
        // Clearing what the actor received lets the size check below speak for this round's packet
        // alone.
        monster->received.clear();
        Receive({ShowEffectNumber(kMonster, n.effect, -50)});
        const auto shown = Of(monster, 88);
        ASSERT_EQ(shown.size(), 1u) << n.effect;
        EXPECT_EQ(shown[0].p1, -50);
        // The number travels in p1 and the colour in p2. Every colour here has its top bit set, so
        // p2 is compared as 32 unsigned bits, where a negative value still matches.
        EXPECT_EQ(static_cast<uint32_t>(shown[0].p2), n.colour) << n.effect;
    }
    monster->received.clear();
    Receive({ShowEffectNumber(kMonster, 700, 5)});
    EXPECT_TRUE(Of(monster, 88).empty()) << "other ids show no number";
    // On the player the number also changes the stored points, at once: 120 - 50 = 70.
    g_playerState.m_hp = 120;
    Receive({ShowEffectNumber(g_identityState.m_accountId, 331, -50)});
    EXPECT_EQ(g_playerState.m_hp, 70);
    // INT_MAX - 10 plus INT_MAX does not fit an int. The sum has to stop at INT_MAX instead of
    // wrapping to a negative value.
    g_playerState.m_sp = INT_MAX - 10;
    Receive({ShowEffectNumber(g_identityState.m_accountId, 332, INT_MAX)});
    EXPECT_EQ(g_playerState.m_sp, INT_MAX);
}

TEST_F(EffectPacketsTest, EffectId1021RisesAsSmokeAtTheActor) {
    // The fixture's manager makes a plain effect of 974; a manager of its own makes the emitter.
    CEffectMgr::DestroyInstance();
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    // The allocator decides the class made for 974. Without the emitter's, the dynamic_cast below
    // would have no CEmitterEffect to find.
    g_effectMgr->RegisterAllocator(974, new CEffectAllocator<CEmitterEffect>);
    Receive({ShowEffect(kMonster, 1021)});
    // The smoke is filed under owner 0, not under the monster. Its link to the actor is the
    // position it takes over, which is checked next.
    ASSERT_EQ(OwnerCount(0, 974), 1u);
    const auto* smoke = dynamic_cast<const CEmitterEffect*>(g_effectMgr->FindEffect(0, 974));
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(std::make_pair(smoke->m_pos.x, smoke->m_pos.z),
              std::make_pair(monster->m_pos.x, monster->m_pos.z));
    EXPECT_EQ(
        std::make_tuple(smoke->m_velocityMax.y, smoke->m_acceleration.y, smoke->m_sizeMin, smoke->m_sizeMax),
        std::make_tuple(-1.0f, -7.5f, 30.0f, 30.0f));
    EXPECT_EQ(
        std::make_tuple(smoke->m_color[0], smoke->m_color[2], smoke->m_particleCount, smoke->m_particleSpeed),
        std::make_tuple(255, 100, 30, 3.0f));
    EXPECT_EQ(std::make_pair(smoke->m_textureName, smoke->m_lifeTicks),
              std::make_pair(std::string("smoke2.bmp"), 1250));
    // An actor that is not in sight raises none.
    Receive({ShowEffect(4242, 1021)});
    // The one smoke still counted is the monster's from above, so an unchanged 1 means that the
    // unknown actor added nothing.
    EXPECT_EQ(OwnerCount(0, 974), 1u);
}

TEST_F(EffectPacketsTest, SpheresStartOnceAndCarryTheirCount) {
    g_displayState.m_isEffectOn = 1;
    Receive({Spheres(0x01e1, kMonster, 5)});
    // The count is not part of the launch id: 5 spheres start effect 228, and the 5 goes into the
    // x of its parameter. The assertion also guards the index 0 used on the next line.
    ASSERT_EQ(Effects(monster), std::vector<int>{228});
    EXPECT_FLOAT_EQ(monster->m_effectList[0]->m_param.x, 5.0f);
    Receive({Spheres(0x01e1, kMonster, 3)});
    EXPECT_EQ(Effects(monster), std::vector<int>{228}) << "already running: nothing changes";
    g_displayState.m_isEffectOn = 0;
    // Another actor is used because the monster already wears spheres, and a running effect would
    // hide whether the switch had stopped the launch.
    Receive({Spheres(0x01e1, kBryn, 3)});
    EXPECT_TRUE(Effects(bryn).empty()) << "effects off";
    g_displayState.m_isEffectOn = 1;
}

TEST_F(EffectPacketsTest, EachCoinJobKeepsOneCoinEffectWithTheNewestCountAndHidingEndsIt) {
    // Each job gets an actor id of its own, so the second round does not meet the coins of the
    // first.
    for (const auto& [gid, job] : {std::pair{150800u, 4229}, {150801u, 4215}}) {
        SCOPED_TRACE(job);
        TestActor* a = Spawn(gid, job, 9, 9);
        Receive({Spheres(0x01d0, gid, 3), Spheres(0x01d0, gid, 4)});
        // The flush comes before the count so that a replaced coin effect still waiting for its
        // deletion is not counted with its successor.
        g_effectMgr->FlushDeleted();
        std::vector<int32_t> counts;
        // at() throws when the owner has no entry, which fails the test here, where coins must
        // exist. After the hiding below, OwnerCount is used because it accepts a missing entry.
        for (const CEffect* e : g_effectMgr->OwnerEffects().at(static_cast<int32_t>(gid)))
            if (const auto* coins = dynamic_cast<const CRichsCoinEffect*>(e))
                counts.push_back(coins->coinCount);
        EXPECT_EQ(counts, std::vector<int32_t>{4}) << "the old coins go before the new ones come";
        a->m_option = 0x2; // hidden: the count packet takes the coins away
        Receive({Spheres(0x01d0, gid, 5)});
        g_effectMgr->FlushDeleted();
        EXPECT_EQ(OwnerCount(static_cast<int32_t>(gid), 1135), 0u);
    }
}

// Both gunslinger jobs wear the newer spheres: each count ends the spheres before it starts them
// again, and a hidden character keeps none.
TEST_F(EffectPacketsTest, EachGunslingerJobKeepsOneSphereEffectAndHidingEndsIt) {
    for (const auto& [gid, job] : {std::pair{150810u, 24}, {150811u, 4228}}) {
        SCOPED_TRACE(job);
        TestActor* a = Spawn(gid, job, 9, 9);
        Receive({Spheres(0x01d0, gid, 3), Spheres(0x01d0, gid, 4)});
        // Unlike the coins, these spheres sit in the actor's own effect list, so the manager needs
        // no flush before the check.
        EXPECT_EQ(Effects(a), std::vector<int>{629}) << "the old spheres go before the new ones come";
        a->m_option = 0x2; // hidden: the count packet takes the spheres away
        Receive({Spheres(0x01d0, gid, 5)});
        EXPECT_TRUE(Effects(a).empty());
    }
}

TEST_F(EffectPacketsTest, NoticeKindsLaunchTheirEffectsOnOthersOnly) {
    Receive({nettest::Wire().U16(0x019b).U32(kMonster).U32(4).bytes});
    EXPECT_TRUE(Effects(monster).empty()) << "kind 4 launches nothing";
    Receive({nettest::Wire().U16(0x019b).U32(kMonster).U32(1).bytes});
    EXPECT_EQ(Effects(monster), std::vector<int>{158});
    // The player may already carry effects, so the size before and after is compared instead of
    // expecting an empty list.
    const size_t before = mode->m_world->m_player->m_effectList.size();
    Receive({nettest::Wire().U16(0x019b).U32(g_identityState.m_accountId).U32(2).bytes});
    EXPECT_EQ(mode->m_world->m_player->m_effectList.size(), before) << "the player is not looked for";
}

TEST_F(EffectPacketsTest, TheStatePacketHandsItsFourValuesToTheStateEffects) {
    // Option bit 0x40 leaves the job-state refresh out; the level and the state bits still come.
    Receive({skillwire::ActorState(kMonster, 0x40, 0x00010005, 0x2)});
    // The level field is 0x00010005. Its low 16 bits are 5, and the 1 above them must not reach
    // m_level.
    EXPECT_EQ(monster->m_level, 5) << "the level's low 16 bits";
    EXPECT_EQ(Effects(monster), std::vector<int>{420});
    Receive({skillwire::ActorState(kMonster, 0x40, 5, 0)});
    EXPECT_EQ(Effects(monster), std::vector<int>{540}) << "a cleared bit takes 420 and leaves 540";
}

TEST_F(EffectPacketsTest, TargetPickingModes) {
    const struct {
        uint16_t id;
        int skill, level;
    } modes[] = {{0x019e, 10000, 5}, {0x01e4, 20000, 5}, {0x01f8, 20001, 5}, {0x08b4, 40000, 1}};
    for (const auto& m : modes) {
        // The reset makes each round prove that its own packet set the mode. Without it, the 2
        // left by the round before would pass.
        mode->m_targetMode = 0;
        // The packet is nothing but its id, so skill and level follow from the id alone: 0x08b4
        // picks skill 40000 at level 1.
        Receive({nettest::Wire().U16(m.id).bytes});
        EXPECT_EQ(mode->m_targetMode, 2);
        EXPECT_EQ(mode->m_targetSkillId, m.skill);
        EXPECT_EQ(mode->m_targetSkillLevel, m.level);
    }
}

} // namespace

TEST_F(EffectPacketsTest, TheScreamAndJokeEffectsOnThePlayerSayALineOfTheirFileOnce) {
    // Digits only, so that the home service's mirrored letters leave the lines as written.
    for (const auto& [file, tag] : {std::pair{"DC_scream.txt", '7'}, {"BA_frostjoke.txt", '8'}}) {
        std::string text = "header\r\n";
        for (int i = 1; i <= 120; ++i)
            text += "\t" + std::string(1, tag) + std::to_string(1000 + i) + "\r\n";
        folder.Write(std::string("data/") + file, text);
    }
    const std::string name = g_characterState.GetCharName();
    // Both files hold 120 lines, more than either bound. A pick past 117 or 114 would therefore
    // still give a readable line and fail the range check with its number.
    const struct {
        int effect;
        char tag;
        int lines;
    } cases[] = {{295, '8', 117}, {296, '7', 114}};
    for (const auto& c : cases) {
        Receive({ShowEffect(g_identityState.m_accountId, c.effect)});
        for (int i = 0; i < 4; ++i)
            Frame();
        const std::vector<uint8_t> sent = Sent();
        ASSERT_GE(sent.size(), 4u) << c.effect << ": nothing sent";
        EXPECT_EQ(sent[0] | sent[1] << 8, 0x00f3) << c.effect;
        // The length in bytes 2 and 3 counts the whole packet, with the 4 header bytes and the
        // closing zero. Equality with the bytes sent rules out a second packet behind it.
        const size_t len = static_cast<size_t>(sent[2] | sent[3] << 8);
        ASSERT_EQ(len, sent.size()) << c.effect << ": one chat packet, nothing after";
        ASSERT_EQ(sent.back(), 0) << c.effect;
        const std::string said(sent.begin() + 4, sent.end() - 1);
        const std::string head = name + " : " + c.tag;
        ASSERT_EQ(said.substr(0, head.size()), head) << c.effect << ": " << said;
        // For "Name : 71057" the head takes everything up to the 7, which leaves "1057", so the
        // line is 57.
        const int line = std::stoi(said.substr(head.size())) - 1000;
        EXPECT_GE(line, 1) << c.effect;
        EXPECT_LE(line, c.lines) << c.effect;
        // More frames pass without a new packet, so a line repeated from the frame loop would show
        // up here.
        for (int i = 0; i < 20; ++i)
            Frame();
        EXPECT_TRUE(Sent().empty()) << c.effect << ": said once";
    }
}
