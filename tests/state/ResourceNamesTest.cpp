// File names of item bitmaps and sprites, monsters, character layers through the game state's
// tables, and the garment question, with their fallbacks.
#include "PakFixture.h"
#include "TablesFixture.h"
#include "data/tables/ItemTables.h"
#include "file/FileMgr.h"
#include "res/UIResourceMgr.h"
#include "state/GameState.h"

namespace {

// Checks resource names looked up through the game state against tables and files each test
// prepares. SetUp fills the names of item 501 and installs the name tables; the tests then write
// files into the scoped client folder or change game state fields, and ask again. TearDown empties
// the item tables before the base class finishes.
class ResourceNamesTest : public TablesTest {
  protected:
    vel::test::ScopedClientFolder folder;
    // Members rather than locals, so that the c_str() pointers handed to item 501 stay valid for
    // the whole test; do not modify them after SetUp.
    std::string potion = "red_potion", unknownPotion = "unknown_potion";
    void SetUp() override {
        TablesTest::SetUp();
        g_fileMgr.RemoveAllPaks();
        ITEM_DESC& d = ItemDescTable()[501];
        d.identifiedResName = potion.c_str();
        d.unidentifiedResName = unknownPotion.c_str();
        g_spriteState.InstallResourceNames();
    }
    void TearDown() override {
        // Runs while the two name strings still live, since members are destroyed only after
        // TearDown.
        ClearItemTables();
        TablesTest::TearDown();
    }
};

} // namespace

TEST_F(ResourceNamesTest, ItemAndMonsterNamesFallBack) {
    auto& gs = g_gameState;
    EXPECT_EQ(gs.GetItemBitmapName("501", true), K("유저인터페이스\\item\\red_potion.bmp"));
    EXPECT_EQ(gs.GetItemBitmapName("501", false), K("유저인터페이스\\item\\unknown_potion.bmp"));
    EXPECT_EQ(gs.GetItemSpriteName("501", true), K("아이템\\red_potion"));
    EXPECT_EQ(gs.GetItemSpriteName("77777", true), K("아이템\\사과"));

    EXPECT_EQ(CGameStateSprites::GetItemActName("red_potion"), K("아이템\\am_berserkpitcher"));
    // The same call is made before and after this write, so the order matters: without the .act
    // file the answer is the stand-by action, with it the item's own name.
    folder.Write("data/sprite/아이템/red_potion.act", "x");
    EXPECT_EQ(CGameStateSprites::GetItemActName("red_potion"), K("아이템\\red_potion"));

    // Job 1002 has no name of its own: the poring sprite, when it exists.
    EXPECT_EQ(gs.GetMonsterSprName(1002), "");
    folder.Write("data/sprite/몬스터/Poring.spr", "x");
    EXPECT_EQ(gs.GetMonsterSprName(1002), K("몬스터\\Poring.spr"));
    EXPECT_EQ(gs.GetMonsterActName(1002), "");

    EXPECT_EQ(gs.GetPetAccActName(3), K("몬스터\\chocho_방독면.act"));
    CRes* sprite = nullptr;
    CRes* action = nullptr;
    EXPECT_FALSE(gs.GetMohicanAccessory(330, &sprite, &action));
    EXPECT_EQ(sprite, nullptr);
    // True does not promise a sprite: with this value 331 is accepted and the pointer is still
    // null.
    gs.m_sex = 2;
    EXPECT_TRUE(gs.GetMohicanAccessory(331, &sprite, &action));
    EXPECT_EQ(sprite, nullptr);
}

TEST_F(ResourceNamesTest, CharacterLayersReadTheTables) {
    auto& gs = g_gameState;
    EXPECT_EQ(gs.GetBodySprName(4010, 1, 0), K("인간족\\몸통\\남\\하이위저드_남.spr"));
    EXPECT_EQ(gs.GetBodyActName(4220, 0, 0), K("도람족\\몸통\\여\\summoner_여.act"));
    EXPECT_EQ(gs.GetImfName(4008, 0, 0), K("기사_여.imf"));
    EXPECT_EQ(gs.GetBodyPaletteName(4014, 1, 3, 0), K("몸\\페코로나_남_3.pal"));
    int style = 2;
    EXPECT_EQ(gs.GetHeadSprName(0, 1, style), K("인간족\\머리통\\남\\1_남.spr"));

    EXPECT_TRUE(gs.IsDrawOnTop(0, 0, false)); // no script function: on top
    Scripts("function DrawOnTop(robe, sex, job, action, motion) return job ~= 7 end");
    gs.m_job = 7;
    // The job the script compares comes from m_job at the time of the call, so changing the field
    // is enough to change the answer.
    EXPECT_FALSE(gs.IsDrawOnTop(0, 0, false));
    gs.m_job = 8;
    EXPECT_TRUE(gs.IsDrawOnTop(0, 0, false));
}
