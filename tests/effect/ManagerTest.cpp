/*
 * Exercises the effect manager through the global g_effectMgr, from launch and lookup through
 * ticking and drawing to deletion. Recording effects write entries such as "a:process" to a shared
 * log, and many tests clear that log after the launches so that the comparison covers just the
 * step under test. Deletion has two stages: a queued effect is no longer found by lookups, but its
 * object lives until FlushDeleted, the end of Frame or ClearAll. Process ticks without drawing or
 * deleting, while Frame does all three.
 */
#include "EffectFixture.h"

#include "app/DeviceSettings.h"
#include "actor/Pc.h"
#include "app/SoundMgr.h"
#include "effect/EmitterEffect.h"
#include "effect/StrEffect.h"
#include "platform/audio/Audio.h"
#include "res/ResMgr.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"

#include <algorithm>

using namespace effect_test;

namespace {
// Compares whole entries, so "b:init" does not count "b2:init". The size_t result is why callers
// compare with unsigned literals.
size_t Count(const std::string& entry) {
    return static_cast<size_t>(std::count(Log().begin(), Log().end(), entry));
}
} // namespace

using ManagerTest = EffectTest;

TEST_F(ManagerTest, LaunchChecksTheIdRangeBeforeTheRegistry) {
    struct Case {
        int id;
        bool launched;
    } cases[] = {{-1, false}, {60001, false}, {60000, true}};
    for (const Case& c : cases) {
        // Registering a class even for -1 and 60001 means a null result there can come from the
        // range check alone. 60000 is the last id accepted.
        g_effectMgr->RegisterAllocator(c.id, new CEffectAllocator<CRecordingEffect>);
        EXPECT_EQ(g_effectMgr->LaunchEffect(7, c.id, 0, 0, 0, 0, -1, false) != nullptr, c.launched) << c.id;
    }
    // 59999 lies inside the range, so this null comes from the missing class instead.
    EXPECT_EQ(g_effectMgr->LaunchEffect(7, 59999, 0, 0, 0, 0, -1, false), nullptr) << "no class";
}

TEST_F(ManagerTest, LevelOneFiftyAurasAreRefusedWhileTheOwnerShowsTheLevelNinetyNineAura) {
    // All three ids need a class first; otherwise the refusals below could just mean that nothing
    // is registered.
    for (int id : {200, 978, 979})
        EnsureClass(id);
    ASSERT_NE(g_effectMgr->LaunchEffect(7, 200, 0, 0, 0, 0, -1, false), nullptr);
    EXPECT_EQ(g_effectMgr->LaunchEffect(7, 978, 0, 0, 0, 0, -1, false), nullptr);
    EXPECT_EQ(g_effectMgr->LaunchEffect(7, 979, 0, 0, 0, 0, -1, false), nullptr);
    // Owner 8 has no effect 200, which shows the refusal is per owner. 979 launching right after
    // 978 also shows that those two do not exclude each other.
    EXPECT_NE(g_effectMgr->LaunchEffect(8, 978, 0, 0, 0, 0, -1, false), nullptr);
    EXPECT_NE(g_effectMgr->LaunchEffect(8, 979, 0, 0, 0, 0, -1, false), nullptr);
}

// A second launch returns the existing effect if reuse is asked for or the existing one loops.
// Owner 0 is the exception: with both flags set it still gets a new effect.
TEST_F(ManagerTest, ARepeatedLaunchMakesASecondEffectUnlessReusedOrLooping) {
    struct Case {
        int owner;
        bool reuse, loop;
        bool same;
    } cases[] = {
        {7, false, false, false}, {7, true, false, true}, {7, false, true, true}, {0, true, true, false}};
    for (const Case& c : cases) {
        // Each case needs a fresh manager, since an effect left by the previous case would be
        // found as the match.
        MakeManager();
        Log().clear();
        CRecordingEffect* first = Launch(c.owner, kFreeId, "a");
        ASSERT_NE(first, nullptr);
        // Must be set before the second launch, because it is the already running effect whose
        // loop flag decides.
        first->m_bLoop = c.loop;
        CRecordingEffect* second = Launch(c.owner, kFreeId, "b", c.reuse);
        EXPECT_EQ(first == second, c.same) << c.owner << c.reuse << c.loop;
        // Holds for the cases with two effects as well: lookup gives the earliest match.
        EXPECT_EQ(g_effectMgr->FindEffect(c.owner, kFreeId), first);
        EXPECT_EQ(Count("b:init") + Count("b:sound"), c.same ? 0u : 2u)
            << "a returned effect is not started again";
    }
}

TEST_F(ManagerTest, DeleteEffectCancelsTheFirstMatchOnly) {
    Launch(0, kFreeId, "a", false, PlayerPos());
    CRecordingEffect* b = Launch(0, kFreeId, "b", false, PlayerPos());
    g_effectMgr->DeleteEffect(0, kFreeId);
    EXPECT_EQ(g_effectMgr->FindEffect(0, kFreeId), b);
    EXPECT_EQ(g_effectMgr->QueuedCount(), 1u);
    Log().clear();
    Frame();
    EXPECT_EQ(Log(), (std::vector<std::string>{"b:process", "b:render", "a:release", "a:deleted"}))
        << "the cancelled effect is neither ticked nor drawn, and goes after the frame";
}

TEST_F(ManagerTest, AnEndedEffectLeavesBeforeThatPassTicksAndIsDeletedAfterTheFrame) {
    // Placed at the player so that distance culling cannot suppress the process entries the test
    // compares.
    const vector3d at = PlayerPos();
    CRecordingEffect* a = Launch(0, kFreeId, "a", false, at);
    Launch(0, kFreeId, "b", false, at);
    Log().clear();
    g_effectMgr->Process();
    a->alive = false;
    // Here a is taken out before the tick loop, so this pass adds just "b:process", and a is not
    // released until the flush.
    g_effectMgr->Process();
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:process", "b:process", "b:process"}));
    EXPECT_EQ(g_effectMgr->QueuedCount(), 1u);
    Log().clear();
    g_effectMgr->FlushDeleted();
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:release", "a:deleted"}));
}

TEST_F(ManagerTest, ClearAllDeletesQueuedEffectsFirstThenOwnersInOrder) {
    Launch(9, kFreeId, "c");
    Launch(3, kFreeId, "b");
    Launch(3, kFreeId + 0, "b2");
    Launch(5, kFreeId, "q");
    // Queues q, which was launched last and whose owner 5 sorts between 3 and 9, so its place at
    // the front can come only from the queue.
    g_effectMgr->DeleteEffect(5, kFreeId);
    Log().clear();
    g_effectMgr->ClearAll();
    std::vector<std::string> deleted;
    // Reduces the log to names in deletion order, "b2:deleted" becoming "b2". Launch order was c,
    // b, b2, q; the result is q, then owner 3's b and b2, then owner 9's c.
    for (const std::string& e : Log())
        if (e.ends_with(":deleted"))
            deleted.push_back(e.substr(0, e.find(':')));
    EXPECT_EQ(deleted, (std::vector<std::string>{"q", "b", "b2", "c"}));
    EXPECT_TRUE(g_effectMgr->OwnerEffects().empty());
}

TEST_F(ManagerTest, ToolEffectsAreListedByLaunchOrderAndLeaveWhenQueued) {
    CEffect* first = g_effectMgr->LaunchEffect(0, 974, 0, 0, 0, 0, -1, false);
    CEffect* second = g_effectMgr->LaunchEffect(0, 974, 0, 0, 0, 0, -1, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(g_effectMgr->GetToolEffect(974, 0), first);
    EXPECT_EQ(g_effectMgr->GetToolEffect(974, 1), second);
    EXPECT_EQ(g_effectMgr->GetToolEffect(974, 2), nullptr) << "index equal to the count";
    EXPECT_EQ(g_effectMgr->GetToolEffect(kFreeId, 0), nullptr) << "not a tool id";
    // Indexes close up as soon as an effect is queued: second moves from 1 to 0 before the flush,
    // and the flush does not shift it again.
    g_effectMgr->QueueDelete(first, true);
    EXPECT_EQ(g_effectMgr->GetToolEffect(974, 0), second) << "a queued effect is never handed out";
    g_effectMgr->FlushDeleted();
    EXPECT_EQ(g_effectMgr->GetToolEffect(974, 0), second);
    g_effectMgr->ClearAll();
    EXPECT_EQ(g_effectMgr->GetToolEffect(974, 0), nullptr);
}

TEST_F(ManagerTest, QueueDeleteIfEndedFromOutsideUnlinksAndSkipsNull) {
    CRecordingEffect* a = Launch(0, kFreeId, "a");
    EXPECT_FALSE(g_effectMgr->QueueDeleteIfEnded(nullptr));
    EXPECT_FALSE(g_effectMgr->QueueDeleteIfEnded(a)) << "still alive";
    a->alive = false;
    EXPECT_TRUE(g_effectMgr->QueueDeleteIfEnded(a));
    EXPECT_EQ(g_effectMgr->FindEffect(0, kFreeId), nullptr) << "out of its owner's list";
    EXPECT_FALSE(g_effectMgr->QueueDeleteIfEnded(a)) << "queued once";
    // The effect is still dead and still queued here, so a pass that queued it again would raise
    // the count to 2.
    g_effectMgr->Process();
    EXPECT_EQ(g_effectMgr->QueuedCount(), 1u);
    g_effectMgr->FlushDeleted();
    // The object is gone after the flush, so the log is asked rather than the pointer.
    EXPECT_EQ(Count("a:deleted"), 1u);
}

// The limit itself is culled: 130.0 is out and 129.9 is in. A culled effect is neither processed
// nor drawn and its frame counter stays at 0, but it remains alive.
TEST_F(ManagerTest, CullingStartsAtOneHundredThirtyFromThePlayer) {
    struct Case {
        float distance;
        bool culled;
    } cases[] = {{130.0f, true}, {129.9f, false}, {200.0f, true}, {0.0f, false}};
    for (const Case& c : cases) {
        Log().clear();
        vector3d at = PlayerPos();
        at.x += c.distance;
        CRecordingEffect* e = Launch(0, kFreeId, "e", false, at);
        Log().clear();
        Frame();
        EXPECT_EQ(e->m_bCulled, c.culled) << c.distance;
        EXPECT_EQ(e->m_frame, c.culled ? 0 : 1) << "a culled tick is not counted";
        EXPECT_EQ(Count("e:process"), c.culled ? 0u : 1u);
        EXPECT_EQ(Count("e:render"), c.culled ? 0u : 1u);
        g_effectMgr->ClearAll();
    }
}

TEST_F(ManagerTest, TheEffectsOptionHidesAllButForceRenderedEffects) {
    // The script decides which ids are exempt from the option; here that is 60000 alone.
    RunLua("function IsForceRenderEffect(id) return id == 60000 end");
    g_effectMgr->RegisterAllocator(60000, new CEffectAllocator<CRecordingEffect>);
    Launch(0, kFreeId, "plain", false, PlayerPos());
    Launch(0, 60000, "forced", false, PlayerPos());
    // Turning the option off stops drawing, not ticking, so both effects still log a process
    // entry.
    g_displayState.m_isEffectOn = 0;
    Log().clear();
    Frame();
    g_displayState.m_isEffectOn = 1;
    EXPECT_EQ(Log(), (std::vector<std::string>{"plain:process", "forced:process", "forced:render"}));
}

TEST_F(ManagerTest, AnotherHiddenPlayerCharactersEffectIsProcessedButNotDrawn) {
    // Another player's character, of the class the entry packets make for one.
    auto* other = new CPc;
    other->m_gid = 4242;
    other->m_pos = PlayerPos();
    world->m_actorList.push_back(other);
    world->m_objectList.push_back(other);
    // The player's own character is hidden too, so the last case shows that its effects are drawn
    // regardless.
    world->m_player->m_isVisible = 0;
    // Effects of the player's own character are launched under the account id as owner.
    const int self = static_cast<int>(g_identityState.m_accountId);
    struct Case {
        int owner;
        uint8_t visible;
        bool drawn;
    } cases[] = {{4242, 1, true}, {4242, 0, false}, {self, 0, true}};
    for (const Case& c : cases) {
        other->m_isVisible = c.visible;
        Launch(c.owner, kFreeId, "e");
        Log().clear();
        Frame();
        EXPECT_EQ(Count("e:process"), 1u) << c.owner;
        EXPECT_EQ(Count("e:render"), c.drawn ? 1u : 0u) << c.owner << " visible " << int(c.visible);
        g_effectMgr->ClearAll();
    }
}

// No actor has the id 31337, so one pass queues that effect and unlinks it. Owner 0 stands for no
// owner and is exempt from the check.
TEST_F(ManagerTest, AnEffectWhoseOwnerIsGoneEndsAtTheNextTickOwnerZeroNever) {
    Launch(31337, kFreeId, "gone");
    Launch(0, kFreeId, "free");
    g_effectMgr->Process();
    EXPECT_EQ(g_effectMgr->QueuedCount(), 1u);
    EXPECT_EQ(g_effectMgr->FindEffect(31337, kFreeId), nullptr);
    EXPECT_NE(g_effectMgr->FindEffect(0, kFreeId), nullptr);
}

TEST_F(ManagerTest, ASecondInstanceIsRefusedAndTheFirstKept) {
    CEffectMgr* first = g_effectMgr;
    EXPECT_FALSE(CEffectMgr::CreateInstance());
    EXPECT_EQ(g_effectMgr, first);
    CEffectMemoryMgr* pools = g_effectMemoryMgr;
    EXPECT_FALSE(CEffectMemoryMgr::CreateInstance());
    EXPECT_EQ(g_effectMemoryMgr, pools);
}

TEST_F(ManagerTest, WithoutAGameModeNothingIsDereferenced) {
    Launch(0, kFreeId, "e", false, PlayerPos());
    CEffect* str = g_effectMgr->LaunchEffect(0, 1090, 0, 0, 0, 0, -1, false);
    CEffect* emitter = g_effectMgr->LaunchEffect(0, 974, 0, 0, 0, 0, -1, false);
    ASSERT_NE(str, nullptr);
    ASSERT_NE(emitter, nullptr);
    // The mode is removed after the launches, so live effects of three kinds go through ticking,
    // drawing and deletion without it. Reaching the end is the whole check.
    g_modeMgr.m_mode = nullptr;
    g_modeMgr.m_modeType = 0;
    Frame();
    Frame();
    g_effectMgr->LoadEffectDefinitions();
    g_effectMgr->ClearAll();
    SUCCEED();
}

TEST_F(ManagerTest, SoundCuesPlayOnTheirFrameBeforeTheTicksProcessInOrder) {
    ResourceErrorOutput().Clear();
    // A wave that is not there is reported, among other lines, by its bare name: that report
    // stands for the play.
    ResourceErrorOutput().SetSink([](const char* line, uint32_t) {
        const std::string text = line;
        // Lines that hold a backslash are paths and are dropped, so a missing wave is logged by
        // its bare name, for example "wave:one.wav".
        if (text.ends_with(".wav") && text.find('\\') == std::string::npos)
            Log().push_back("wave:" + text);
    });
    g_soundMode = 1;
    // Chosen before the sound manager is created, so the test needs no audio device.
    plat::audio::UseNullOutput(plat::audio::NullConfig{});
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    CRecordingEffect* e = Launch(0, kFreeId, "e", false, PlayerPos());
    e->AddSoundCue(0, "one.wav", 0, 0);
    e->AddSoundCue(0, "two.wav", 0, 0);
    // Neither the null name nor the kind 2 cue below may leave a wave entry in the log.
    e->AddSoundCue(0, nullptr, 0, 0);
    e->AddSoundCue(2, "kind2.wav", 0, 0);
    // The third argument is the frame: 2 means the third pass. Pass one logs both first waves and
    // then the process, pass two the process alone, pass three "later.wav" and then the process.
    e->AddSoundCue(0, "later.wav", 2, 0);
    Log().clear();
    for (int t = 0; t < 3; ++t)
        g_effectMgr->Process();
    EXPECT_EQ(Log(), (std::vector<std::string>{"wave:one.wav", "wave:two.wav", "e:process", "e:process",
                                               "wave:later.wav", "e:process"}));
    CSoundMgr::DestroyInstance();
    // The sink writes to the shared log, so leaving it installed would let later missing waves add
    // entries to other tests.
    ResourceErrorOutput().SetSink(nullptr);
}
