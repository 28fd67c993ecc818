// What a press does besides walking and attacking: commanding the companions, following a
// character, attacking from a window; the weight that forbids attacks; where the cursor snaps.
#include "../../actor/GameActorFixture.h"

#include "actor/MercenaryAI.h"
#include "app/Mouse.h"
#include "data/tables/MsgString.h"
#include "platform/window/WindowImpl.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateOptions.h"
#include "state/GameStateWallet.h"
#include "world/ActorPickNode.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {

using actor_test::GameActorTest;
using vel::test::TestActor;
using Block = std::array<int32_t, 6>;

// Checks how held keys, mouse buttons, carried weight and the picked area turn a pass of the game
// mode into a companion command, an attack, a follow or a cursor snap. The fixture fills the
// globals involved (key states, g_mouse, companion and wallet state) and puts a homunculus, a
// mercenary and a monster into the world. Tests then call ProcessHover, ProcessPick or a narrower
// method and read the outcome from the mode's fields or the companions' info blocks. Buttons and
// keys stay as set until something changes them, so the order of presses and releases matters.
constexpr int kMonster = 4401, kMonsterJob = 1002;
constexpr int kHomunculus = 5501, kMercenary = 5502;

class PressRulesTest : public GameActorTest {
  protected:
    void SetUp() override {
        GameActorTest::SetUp();
        plat::ResetKeyStates();
        Release();
        homunculus = Spawn(kHomunculus, 6001, 3, 3);
        mercenary = Spawn(kMercenary, 6017, 4, 3);
        // The actors only borrow the AI objects; the fixture's unique_ptrs own them, so TearDown
        // has to detach them again.
        homunculus->m_homunAI = homunculusAI.get();
        mercenary->m_mercAI = mercenaryAI.get();
        g_companionState.m_homunId = kHomunculus;
        g_companionState.m_mercId = kMercenary;
        g_companionState.m_isHomunPresent = 1;
        // An empty load under a limit of 1000 keeps the overweight rule out of tests that don't
        // set a weight themselves.
        g_walletState.m_weight = 0;
        g_walletState.m_maxWeight = 1000;
        Spawn(kMonster, kMonsterJob, 10, 10);
    }
    // Detaches the borrowed AI pointers first, while both actor pointers still serve, and clears
    // the globals, which would otherwise carry companions, weight or a follow target into the next
    // test.
    void TearDown() override {
        homunculus->m_homunAI = nullptr;
        mercenary->m_mercAI = nullptr;
        g_companionState.m_homunId = g_companionState.m_mercId = -1;
        g_companionState.m_isHomunPresent = 0;
        g_walletState.m_weight = g_walletState.m_maxWeight = 0;
        g_followTargetId = 0;
        plat::ResetKeyStates();
        Release();
        GameActorTest::TearDown();
    }
    static void Release() { g_mouse.m_button[0] = g_mouse.m_button[1] = CMouse::BUTTON_UP; }
    // Index 0 is the left button and 1 the right. The other button keeps its state, so a switch of
    // buttons needs a Release between.
    static void Press(int button) { g_mouse.m_button[button] = CMouse::BUTTON_PRESSED; }
    // Sets all three modifiers on each call: a key left out or passed as false is released, so
    // nothing lingers from an earlier call.
    static void Keys(bool alt, bool shift, bool ctrl = false) {
        plat::SetKeyDown(plat::VK_MENU, alt);
        plat::SetKeyDown(plat::VK_SHIFT, shift);
        plat::SetKeyDown(plat::VK_CONTROL, ctrl);
    }
    // Copies the block a command lands in when it takes effect, so that whole blocks compare by
    // value. Slot 0 belongs to the homunculus and slot 1 to the mercenary. The first number tells
    // the command: 1 moves to the cell that follows, 3 attacks the actor in the last place, 7 uses
    // a skill.
    static Block A(CGameActor* a, int slot) {
        Block b;
        std::copy_n(a->GetInfoBlockA(slot), 6, b.begin());
        return b;
    }
    // Same layout as A, but for the command that still waits for its confirming press.
    static Block B(CGameActor* a, int slot) {
        Block b;
        std::copy_n(a->GetInfoBlockB(slot), 6, b.begin());
        return b;
    }
    // One complete click: the button is down only during the hover pass, so two calls count as two
    // separate presses. Modifiers stay as Keys left them.
    int PressOnMonster(int button) {
        Press(button);
        const CPickArea pick{0, 0, 0.5f, 10, 10, 0.5f, kMonster, kMonsterJob, 0, 0};
        const int r = mode->ProcessHover(&pick, 0);
        Release();
        return r;
    }
    // Matches a whole chat line, not a part of one. Lines pile up, so clear m_chatLines before
    // asking about a single step.
    bool ChatSaid(int msgId) const {
        const std::string text = GetMsgString(msgId);
        return std::find(windowMgr.m_chatLines.begin(), windowMgr.m_chatLines.end(), text) !=
               windowMgr.m_chatLines.end();
    }

    // The constructor arguments 0 and 1 match the info block slots of the homunculus and the
    // mercenary.
    std::unique_ptr<CMercenaryAI> homunculusAI = std::make_unique<CMercenaryAI>(0);
    std::unique_ptr<CMercenaryAI> mercenaryAI = std::make_unique<CMercenaryAI>(1);
    TestActor* homunculus = nullptr;
    TestActor* mercenary = nullptr;
};

TEST_F(PressRulesTest, AltPressesCommandTheCompanionOfTheirButton) {
    const Block none{}, attack{3, 0, 0, 0, 0, kMonster};
    Keys(true, true);
    PressOnMonster(1);
    EXPECT_EQ(A(homunculus, 0), attack) << "Alt + Shift + right: the homunculus attacks at once";
    // Read before the left press, so it shows that the right button leaves the mercenary alone.
    EXPECT_EQ(A(mercenary, 1), none);
    PressOnMonster(0);
    EXPECT_EQ(A(mercenary, 1), attack) << "Alt + Shift + left: the mercenary";
    EXPECT_EQ(mode->m_isTargetLocked, 0) << "a command is no attack of the player";
}

TEST_F(PressRulesTest, WithoutShiftTheFirstPressMarksTheMonsterAndTheSecondCommands) {
    const Block none{}, attack{3, 0, 0, 0, 0, kMonster};
    Keys(true, false);
    PressOnMonster(1);
    EXPECT_TRUE(world->IsInIdList(kMonster));
    EXPECT_EQ(mode->m_cursorAction, 11);
    EXPECT_EQ(B(homunculus, 0), attack) << "pending";
    EXPECT_EQ(A(homunculus, 0), none);
    // The second press on the same monster carries the waiting block over from B to A.
    PressOnMonster(1);
    EXPECT_EQ(A(homunculus, 0), attack);
}

TEST_F(PressRulesTest, AltPressesOnTheGroundMoveTheCompanion) {
    const Block move{1, 6, 7, 0, 0, 0};
    Keys(true, true);
    Press(1);
    // Target 0 means the ground, so the cell 6, 7 goes into the block as {1, 6, 7, 0, 0, 0}.
    EXPECT_TRUE(mode->CommandCompanionAt(0, 6, 7));
    EXPECT_EQ(A(homunculus, 0), move);
    Keys(true, false);
    Press(0);
    // Also lifts the right button, still down from the first command; only the left one, the
    // mercenary's, is down when the mode is asked.
    Release();
    Press(0);
    EXPECT_TRUE(mode->CommandCompanionAt(0, 6, 7));
    EXPECT_EQ(B(mercenary, 1), move) << "without Shift it waits";
}

TEST_F(PressRulesTest, ACompanionWithoutItsScriptIsNotCommanded) {
    // Id and presence flag stay set, so the refusal can come only from the missing AI.
    homunculus->m_homunAI = nullptr;
    Keys(true, true);
    Press(1);
    EXPECT_FALSE(mode->CommandCompanionAt(kMonster, 0, 0));
    EXPECT_EQ(A(homunculus, 0), Block{});
}

TEST_F(PressRulesTest, AnAimedCompanionSkillIsUsedInsteadOfAnAttack) {
    mode->m_targetMode = 2;
    mode->m_targetSkillId = 8009;
    mode->m_targetSkillLevel = 3;
    // The left button would address the mercenary, yet the block lands with the homunculus: an
    // aimed skill picks the companion, and no Alt is needed.
    PressOnMonster(0);
    EXPECT_EQ(A(homunculus, 0), (Block{7, 0, 0, 3, 8009, kMonster}));
    EXPECT_EQ(mode->m_isTargetLocked, 0);
}

TEST_F(PressRulesTest, NinetyPercentOfTheLimitIsOverweight) {
    struct Case {
        int weight, limit;
        bool over;
    };
    // The bound is inclusive: 899 of 1000 is 89.9 percent and passes, 900 is exactly 90 and
    // doesn't. With a limit of 0, an empty load is still fine but a weight of 1 is over.
    const Case cases[] = {
        {899, 1000, false},
        {900, 1000, true},
        {0, 0, false},
        {1, 0, true},
        // weight × 100 passes 2^31: still overweight
        {30000000, 32000000, true},
    };
    for (const Case& c : cases) {
        windowMgr.m_chatLines.clear();
        g_walletState.m_weight = c.weight;
        g_walletState.m_maxWeight = c.limit;
        EXPECT_EQ(mode->IsOverweight(), c.over) << c.weight << " of " << c.limit;
        // IsOverweight also speaks: message 307 appears in the chat exactly when the answer is
        // yes.
        EXPECT_EQ(ChatSaid(307), c.over);
    }
}

TEST_F(PressRulesTest, ShiftAndTheRightButtonFollowACharacterUnlessOverweight) {
    constexpr int kCharacter = 150002;
    Spawn(kCharacter, 7, 12, 12);
    const CPickArea pick{0, 0, 0.5f, 10, 10, 0.5f, kCharacter, 7, 0, 0};
    Keys(false, true);
    g_walletState.m_weight = 950;
    // The button stays down through both passes, so the weight alone decides: 950 of 1000 blocks
    // the follow, 0 lets it start.
    Press(1);
    mode->ProcessHover(&pick, 0);
    EXPECT_EQ(g_followTargetId, 0) << "overweight";
    g_walletState.m_weight = 0;
    mode->ProcessHover(&pick, 0);
    EXPECT_EQ(g_followTargetId, kCharacter);
    EXPECT_EQ(mode->m_canRepeatWalk, 0);
    EXPECT_EQ(mode->m_isTargetLocked, 1);
}

TEST_F(PressRulesTest, AnAttackFromAWindowNeedsAPressWithoutAlt) {
    struct Case {
        const char* what;
        int target;
        bool dead, pressed, alt, ctrl;
        bool locked;
        int repeat;
    };
    // The `dead` column is the player's own death, not the target's. Ctrl doesn't change whether
    // the target is locked, only whether the attack repeats.
    const Case cases[] = {
        {"press", 150003, false, true, false, false, true, 0},
        {"Ctrl keeps attacking", 150003, false, true, false, true, true, 1},
        {"Alt", 150003, false, true, true, false, false, 0},
        {"no press", 150003, false, false, false, false, false, 0},
        {"dead", 150003, true, true, false, false, false, 0},
        {"nobody", 0, false, true, false, false, false, 0},
    };
    for (const Case& c : cases) {
        mode->m_isTargetLocked = mode->m_isRepeatAttack = 0;
        mode->m_isPlayerDead = c.dead ? 1 : 0;
        Keys(c.alt, false, c.ctrl);
        Release();
        if (c.pressed)
            Press(0);
        mode->AttackFromWindow(c.target);
        EXPECT_EQ(mode->m_isTargetLocked, c.locked ? 1 : 0) << c.what;
        EXPECT_EQ(mode->m_isRepeatAttack, c.repeat) << c.what;
    }
    mode->m_isPlayerDead = 0;
}

TEST_F(PressRulesTest, TheCursorSnapsToTheCentreOfWhatItMaySnapTo) {
    struct Case {
        const char* what;
        int kind, job, skill, r;
        int monsterSnap, itemSnap;
        bool snaps;
    };
    // Kind 0 is a monster, 1 an item and 4, with job 6001, the homunculus, which snaps only for
    // skill 231 whatever the switches say. A nonzero r stands for a pointer over a window.
    const Case cases[] = {
        {"monster", 0, kMonsterJob, 0, 0, 1, 0, true},
        {"monster, switch off", 0, kMonsterJob, 0, 0, 0, 0, false},
        {"over a window", 0, kMonsterJob, 0, 1, 1, 0, false},
        {"item", 1, 0, 0, 0, 0, 1, true},
        {"item, switch off", 1, 0, 0, 0, 0, 0, false},
        {"homunculus for skill 231", 4, 6001, 231, 0, 0, 0, true},
        {"homunculus otherwise", 4, 6001, 0, 0, 0, 0, false},
    };
    g_mouse.m_x = 2;
    g_mouse.m_y = 3;
    for (const Case& c : cases) {
        mode->m_targetSkillId = c.skill;
        g_optionState.m_monsterSnapOn_NoSkill = c.monsterSnap;
        g_optionState.m_isItemSnap = c.itemSnap;
        const CPickArea pick{0, 0, 0.5f, 10, 20, 0.5f, 77, c.job, c.kind, 0};
        mode->UpdateCursorSnap(&pick, c.r);
        // The area runs from 0, 0 to 10, 20, so its centre is 5, 10; from the pointer at 2, 3 that
        // is 3 right and 7 down. Without a snap the offset must return to 0, even right after a
        // case that snapped.
        EXPECT_FLOAT_EQ(mode->m_cursorOffsetX, c.snaps ? 3.0f : 0.0f) << c.what;
        EXPECT_FLOAT_EQ(mode->m_cursorOffsetY, c.snaps ? 7.0f : 0.0f) << c.what;
    }
    g_optionState.m_monsterSnapOn_NoSkill = g_optionState.m_isItemSnap = 0;
}

TEST_F(PressRulesTest, TheRememberedMonsterOrCharacterAnswersWhileThePointerStaysOnIt) {
    constexpr int kCharacter = 150004, kGone = 150099;
    TestActor* character = Spawn(kCharacter, 7, 12, 12);
    TestActor* monster = static_cast<TestActor*>(mode->m_world->FindActor(kMonster));
    struct Case {
        const char* what;
        int monsterId, charId; // remembered before the pass
        int pointed;           // what the pointer is on
        bool dead, aiming, kind7, press, moved;
        int cursor, r, target, monsterAfter, charAfter;
    };
    // A remembered actor that has left the world is forgotten and the pass returns 0, even with a
    // live one under the pointer. An attacked character is also stored as the remembered monster.
    // A moved pointer still gets its answer in this pass; the character is dropped only
    // afterwards.
    const Case cases[] = {
        {"monster, press attacks", kMonster, 0, kMonster, false, false, false, true, false, 5, 1, kMonster,
         kMonster, 0},
        {"monster, aiming", kMonster, 0, kMonster, false, true, false, false, false, 11, 1, 0, kMonster, 0},
        {"monster of type byte 7", kMonster, 0, kMonster, false, false, true, false, false, 0, 1, 0, kMonster,
         0},
        {"monster gone", kGone, 0, kMonster, false, false, false, false, false, 99, 0, 0, 0, 0},
        {"character alive, press attacks", 0, kCharacter, kCharacter, false, false, false, true, false, 5, 1,
         kCharacter, kCharacter, kCharacter},
        {"character dead, no attack", 0, kCharacter, kCharacter, true, false, false, true, false, 5, 1, 0, 0,
         kCharacter},
        {"character gone", 0, kGone, kCharacter, false, false, false, false, false, 99, 0, 0, 0, 0},
        {"pointer moved forgets the character", 0, kCharacter, kCharacter, false, false, false, false, true, 5,
         1, 0, 0, 0},
    };
    mode->m_world->m_isBattleMap = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mode->m_isTargetLocked = mode->m_isRepeatAttack = mode->m_lastTargetId = 0;
        mode->m_hoverMonsterId = c.monsterId;
        mode->m_hoverCharId = c.charId;
        mode->m_targetMode = c.aiming ? 2 : 0;
        mode->m_canRepeatWalk = 1;
        // 99 is a marker: finding it afterwards proves that the pass never touched the cursor.
        mode->SetCursorAction(99);
        character->m_stateId = c.dead ? 3 : 0;
        monster->m_actorKind = c.kind7 ? 7 : 4;
        g_mouse.m_x = g_mouse.m_y = 40;
        // A difference of one pixel, 41 against 40, already counts as a moved pointer.
        mode->m_lastMouseX = c.moved ? 41 : 40;
        mode->m_lastMouseY = 40;
        Keys(false, false);
        Release();
        if (c.press)
            Press(0);
        const CPickArea pick{0, 0, 0.5f, 10, 10, 0.5f, c.pointed, c.pointed == kMonster ? kMonsterJob : 7, 0, 0};
        EXPECT_EQ(mode->ProcessPick(0, &pick), c.r);
        EXPECT_EQ(mode->m_cursorAction, c.cursor);
        EXPECT_EQ(mode->m_lastTargetId, c.target);
        EXPECT_EQ(mode->m_isTargetLocked, c.target ? 1 : 0);
        EXPECT_EQ(mode->m_hoverMonsterId, c.monsterAfter);
        EXPECT_EQ(mode->m_hoverCharId, c.charAfter);
    }
    mode->m_world->m_isBattleMap = 0;
    mode->m_targetMode = 0;
    monster->m_actorKind = 4;
}

TEST_F(PressRulesTest, ShiftAndTheRightButtonFollowTheRememberedCharacter) {
    constexpr int kCharacter = 150005;
    Spawn(kCharacter, 7, 12, 12);
    const CPickArea pick{0, 0, 0.5f, 10, 10, 0.5f, kCharacter, 7, 0, 0};
    mode->m_hoverCharId = kCharacter;
    // Equal positions mean the pointer has not moved, so the pass keeps the remembered character.
    mode->m_lastMouseX = g_mouse.m_x;
    mode->m_lastMouseY = g_mouse.m_y;
    Keys(false, true);
    Press(1);
    mode->ProcessPick(0, &pick);
    EXPECT_EQ(g_followTargetId, kCharacter);
    EXPECT_EQ(mode->m_canRepeatWalk, 0);
}

TEST_F(PressRulesTest, ARememberedMonsterYieldsToAnotherUnderThePointer) {
    constexpr int kOther = 4402;
    Spawn(kOther, kMonsterJob, 11, 11);
    const CPickArea pick{0, 0, 0.5f, 10, 10, 0.5f, kOther, kMonsterJob, 0, 0};
    mode->m_hoverMonsterId = kMonster;
    // No button is down yet, so the change of monster comes from pointing alone; the press below
    // then attacks the new one.
    EXPECT_EQ(mode->ProcessPick(0, &pick), 1);
    EXPECT_EQ(mode->m_hoverMonsterId, kOther);
    Press(0);
    mode->ProcessPick(0, &pick);
    EXPECT_EQ(mode->m_lastTargetId, kOther);
}

TEST_F(PressRulesTest, TheMapTakesNoPressWhileTheSlotMachineIsOpen) {
    const CPickArea pick{0, 0, 0.5f, 10, 10, 0.5f, kMonster, kMonsterJob, 0, 0};
    const struct {
        bool slotMachine;
        int r, cursor, target;
    } cases[] = {{true, 0, 99, 0}, {false, 1, 5, kMonster}};
    // The open case has to come first: the closed one deletes window 196 and so leaves none
    // behind. All else is set alike, so the window alone makes the difference.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slotMachine ? "slot machine open" : "slot machine closed");
        if (c.slotMachine)
            ASSERT_NE(g_windowMgr.MakeWindow(196), nullptr);
        else
            g_windowMgr.DeleteWindow(196);
        mode->m_isTargetLocked = mode->m_isRepeatAttack = mode->m_lastTargetId = 0;
        mode->m_hoverMonsterId = kMonster;
        mode->m_canRepeatWalk = 1;
        mode->SetCursorAction(99);
        g_mouse.m_x = g_mouse.m_y = 40;
        mode->m_lastMouseX = mode->m_lastMouseY = 40;
        Keys(false, false);
        Press(0);
        EXPECT_EQ(mode->ProcessPick(0, &pick), c.r);
        Release();
        EXPECT_EQ(mode->m_cursorAction, c.cursor);
        EXPECT_EQ(mode->m_lastTargetId, c.target);
        EXPECT_EQ(mode->m_isTargetLocked, c.target ? 1 : 0);
    }
}

} // namespace
