// Companions and pets: whose ids are the player's, intimacy and hunger as levels and texts, the
// emotion table, pet data from the scripts, type names and the shown form of a talk line.
#include "SocialFixture.h"
#include "state/GameState.h"

namespace {

// Asks g_companionState about ids, levels, texts and talk lines and compares the answers with
// tables. Plain range lookups are static, while ids, names and pet data depend on the shared game,
// player and script state that each test sets up first.
class Companions : public SocialTest {};

TEST_F(Companions, CompanionIdsNeverMatchMinusOne) {
    g_gameState.PreInit();
    EXPECT_FALSE(g_companionState.IsMyCompanionId(-1));
    EXPECT_FALSE(g_companionState.IsMyPetId(-1));
    // Four different ids show that the general question covers all four companions while each
    // special one accepts only its own: 11 is a companion, but not the homunculus.
    g_companionState.m_homunId = 10;
    g_companionState.m_mercId = 11;
    g_companionState.m_petActorId = 12;
    g_companionState.m_spiritId = 13;
    for (int id : {10, 11, 12, 13})
        EXPECT_TRUE(g_companionState.IsMyCompanionId(id)) << id;
    EXPECT_FALSE(g_companionState.IsMyCompanionId(14));
    EXPECT_TRUE(g_companionState.IsMyHomunId(10));
    EXPECT_FALSE(g_companionState.IsMyHomunId(11));
    EXPECT_TRUE(g_companionState.IsMyMercId(11));
    EXPECT_TRUE(g_companionState.IsMyPetId(12));

    // The orders start with values other than zero, so the zeros below can only come from the
    // clearing.
    g_companionState.m_homunOrders = {1, 2, 3, 4, 5, 6};
    g_companionState.ClearHomunStatus();
    EXPECT_EQ(g_companionState.m_homunOrders.targetId, 0);
    EXPECT_EQ(g_companionState.m_homunOrders.attackOrder, 0);
    g_companionState.m_petJob = g_companionState.m_petEggIndex = 4;
    // These fields go back to -1, not to 0 as the orders do.
    g_companionState.ResetPetFields();
    EXPECT_EQ(g_companionState.m_petJob, -1);
    EXPECT_EQ(g_companionState.m_petEggIndex, -1);
}

TEST_F(Companions, PetLevelsAndTexts) {
    // One number is put to both scales. Hunger rises at 11, 26, 76 and 91, so 90 is level 3 and 91
    // is level 4, but anything above 100 falls back to level 0. Intimacy reaches level 4 at 910,
    // and a negative value gives level 0 on both scales.
    struct Level {
        int value, intimacyLevel, hungerLevel;
    } levels[] = {{909, 3, 0}, {1000, 4, 0}, {100, 0, 4}, {91, 0, 4}, {90, 0, 3}, {76, 0, 3},  {75, 0, 2},
                  {26, 0, 2},  {25, 0, 1},   {11, 0, 1},  {10, 0, 0}, {-5, 0, 0}, {910, 4, 0}, {250, 1, 0}};
    for (const Level& l : levels) {
        EXPECT_EQ(CGameStateCompanions::GetPetIntimacyLevel(l.value), l.intimacyLevel) << l.value;
        EXPECT_EQ(CGameStateCompanions::GetPetHungerLevel(l.value), l.hungerLevel) << l.value;
    }
    // Unlike the levels, the texts have an answer of their own for values out of range. Hunger 101
    // and -5 give the "몰라요." text, and so does intimacy outside 0 to 1000 with its longer one. The
    // hunger texts change at the same upper edges as the levels, such as 25, 75 and 90.
    struct Text {
        int value;
        const char* intimacy;
        const char* hunger;
    } texts[] = {{909, "절친함", "몰라요."},
                 {-5, "저는 모릅니다아아아.", "몰라요."},
                 {1001, "저는 모릅니다아아아.", "몰라요."},
                 {0, "서먹서먹함", "배고픔"},
                 {100, "서먹서먹함", "아주 배부름"},
                 {101, "어색함", "몰라요."},
                 {25, "서먹서먹함", "출출함"},
                 {75, "서먹서먹함", "보통"},
                 {751, "친함", "몰라요."},
                 {90, "서먹서먹함", "배부름"}};
    for (const Text& t : texts) {
        EXPECT_EQ(CGameStateCompanions::GetPetIntimacyText(t.value), K(t.intimacy)) << t.value;
        EXPECT_EQ(CGameStateCompanions::GetPetHungerText(t.value), K(t.hunger)) << t.value;
    }
    // Level 9 lies outside 0 to 4 and gets the name of level 0. The names are compared letter by
    // letter, "noting" included.
    const std::pair<int, const char*> states[] = {{0, "hungry"}, {1, "bit_hungry"}, {2, "noting"},
                                                  {3, "full"},   {4, "so_full"},    {9, "hungry"}};
    for (auto [level, name] : states)
        EXPECT_STREQ(CGameStateCompanions::GetHungerStateName(level), name);
}

TEST_F(Companions, EmotionsAndTheirIndices) {
    g_gameState.PreInit();
    // Hunger and intimacy run from 0 to 4 and the situation from 0 to 6. Each of them is tried one
    // step below and one above its range and must give -1. The first row is inside all ranges and
    // still gives -1, so callers must expect that from valid input too.
    struct Case {
        int hunger, intimacy, situation, emotion;
    } cases[] = {{0, 2, 2, -1}, {0, 0, 0, 322}, {4, 4, 6, 302}, {0, 0, 6, 2},   {3, 4, 2, 262},
                 {4, 1, 5, 2},  {-1, 0, 0, -1}, {5, 0, 0, -1},  {0, -1, 0, -1}, {0, 5, 0, -1},
                 {0, 0, 7, -1}, {0, 0, -1, -1}, {4, 0, 6, 2},   {2, 4, 1, 212}};
    for (const Case& c : cases)
        EXPECT_EQ(g_companionState.GetPetEmotion(c.hunger, c.intimacy, c.situation), c.emotion)
            << c.hunger << "," << c.intimacy << "," << c.situation;
}

TEST_F(Companions, TalkKeysCarryTheSex) {
    g_playerState.m_sex = 1;
    // The three arguments and the sex become the decimal digits of the key: 2, 3, 4 and sex 1 make
    // 2341. Making a key also copies the sex, which the next line checks.
    EXPECT_EQ(g_companionState.MakePetTalkKey(2, 3, 4), 2341);
    EXPECT_EQ(g_playerState.m_sexCopy, 1);
}

TEST_F(Companions, PetDataFromTheScripts) {
    // Before the scripts are loaded each question has its own fallback: -1, the picture for a
    // missing image, or null.
    EXPECT_EQ(g_companionState.GetPetFood(1002), -1);
    EXPECT_EQ(g_companionState.GetPetIllustName(1002), "UserInterface\\illust\\PET_NOIMAGE.bmp");
    EXPECT_EQ(g_companionState.GetPetString(1), nullptr);
    // The picture function returns a usable name only when its flag is true, so the expected
    // "pet_1002.bmp" also proves that the flag is passed.
    Scripts(R"(
        function GetPetFood(job) return job + 1 end
        function GetPetJTID_by_PetEggITID(egg) return egg - 8000 end
        function GetPetString(id) return "Velmor pup " .. id end
        function GetPetIllustName_V3(job, flag) if flag then return "pet_" .. job .. ".bmp" end return "no" end
        function IsPetAccessory(id) return id == 10001 end
    )");
    EXPECT_EQ(g_companionState.GetPetFood(1002), 1003);
    EXPECT_EQ(g_companionState.GetPetJobByEgg(9002), 1002);
    EXPECT_STREQ(g_companionState.GetPetString(4), "Velmor pup 4");
    EXPECT_EQ(g_companionState.GetPetIllustName(1002), "pet_1002.bmp");
    EXPECT_TRUE(g_companionState.IsPetAccessory(10001));
    EXPECT_FALSE(g_companionState.IsPetAccessory(10002));
    // Both ends of the egg range are exclusive: 9001 to 9998 are eggs. The first pair is written
    // with its type because bare braces alone would give the list none.
    for (auto [id, egg] : {std::pair{9000, false}, {9001, true}, {9998, true}, {9999, false}})
        EXPECT_EQ(CGameStateCompanions::IsPetEggItem(id), egg) << id;
}

TEST_F(Companions, TypeNames) {
    // Kind 0 gets "poring", the same name as 1002. Two kinds may share a name, as 1519 and 1631
    // do, so a name does not lead back to one kind.
    const std::pair<int, const char*> cases[] = {{1010, "wilow"},   {1519, "CHUNG_E"},  {1631, "CHUNG_E"},
                                                 {3971, "skelion"}, {1385, "deleter_"}, {1002, "poring"},
                                                 {0, "poring"},     {1040, "GOLEM"},    {3669, "diabolic2"}};
    for (auto [kind, name] : cases)
        EXPECT_STREQ(CGameStateCompanions::GetPetTypeName(kind), name) << kind;
}

TEST_F(Companions, TalkLines) {
    EnterGameMode();
    // The speaker's name has two sources: actor 70 is found in the game mode, and the pet, actor
    // 71, takes the companion state's own name. Actor 72 has neither, so its whole line is empty.
    m_gameMode->m_actorNames[70] = "Pip";
    g_companionState.m_petActorId = 71;
    g_companionState.m_szPetName = "Bun";
    // The feminine form replaces every occurrence of a word, so "아빠아빠" becomes "엄마엄마", and leaves
    // the particle behind it alone. Tabs are dropped, which turns "\t\t" into a line with only the
    // name. The percent sign must come through as typed and not be taken for a format.
    struct Case {
        const char* text;
        int actor;
        bool feminine;
        const char* line;
    } cases[] = {
        {"\t도련님은 어디 가요?\t", 70, true, "Pip : 아가씨은 어디 가요?"},
        {"아빠 형님 오빠 형씨", 70, true, "Pip : 엄마 누님 언니 아가씨"},
        {"아빠아빠", 70, true, "Pip : 엄마엄마"},
        {"도련님은 아빠", 70, false, "Pip : 도련님은 아빠"},
        {"100% sure", 71, false, "Bun : 100% sure"},
        {"hello", 72, false, ""},
        {"\t\t", 70, false, "Pip : "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g_companionState.FormatTalkLine(K(c.text), c.actor, c.feminine), K(c.line)) << c.line;
}

} // namespace
