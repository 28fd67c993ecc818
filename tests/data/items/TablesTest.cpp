// Town marks, champion monsters and the tip box, loaded from scripts written in the test.
#include "../DataTestSupport.h"
#include "ImageFiles.h"

#include "data/tables/ChampionMonsterMgr.h"
#include "data/tables/TableHooks.h"
#include "data/tables/TipBoxMgr.h"
#include "data/tables/TownInfoMgr.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The managers are process-wide singletons, so each test ends by destroying them; otherwise marks
// or tips of one script would show up in the next test.
class Tables : public ClientFolderTest {
  protected:
    void TearDown() override {
        GetTableHooks() = TableHooks{};
        CTownInfoMgr::DestroyInstance();
        CChampionMonsterMgr::DestroyInstance();
        CTipBoxMgr::DestroyInstance();
        ClientFolderTest::TearDown();
    }
};

TEST_F(Tables, TownMarks) {
    // The marks cover the storing rules: order and duplicates are kept, the map name is stored as
    // written, a fractional kind is truncated (6.9 becomes 6), and kind 10 has no icon and is
    // dropped.
    Write("System/Towninfo.lub", "function main()\n"
                                 " AddTownInfo('velmor', 'Tool shop', 10, 20, 0)\n"
                                 " AddTownInfo('velmor', 'Inn', 11, 21, 5)\n"
                                 " AddTownInfo('velmor', 'Inn', 11, 21, 5)\n"
                                 " AddTownInfo('divodudo.gat', 'Hidden', 1, 1, 1)\n"
                                 " AddTownInfo('a', 'Dotted', 2, 2, 6.9)\n"
                                 " AddTownInfo('a', 'Bad kind', 2, 2, 10)\n"
                                 " return true, 'good'\nend\n");
    ASSERT_TRUE(CTownInfoMgr::CreateInstance());
    ASSERT_TRUE(CTownInfoMgr::Load());
    EXPECT_TRUE(boxes.empty());
    const CTownInfoMgr& t = *g_townInfoMgr;
    // A lookup removes the extension first, so "velmor.gat", "velmor.rsw" and "velmor" all reach
    // the same marks; the second argument counts from 0 in the order of the script.
    STownInfo first = t.GetTownInfoList("velmor.gat", 0);
    EXPECT_EQ(first.name, "Tool shop");
    EXPECT_EQ(first.x, 10);
    EXPECT_EQ(first.iconName, plat::codepage::K("유저인터페이스\\Information\\Store.bmp"));
    EXPECT_EQ(t.GetTownInfoList("velmor.rsw", 1).name, "Inn");
    EXPECT_EQ(t.GetTownInfoList("velmor", 2).name, "Inn") << "identical marks are both kept";
    // An index past the end returns a blank mark with type -1, not an error. The largest unsigned
    // value checks that the bound holds without a sign change.
    EXPECT_EQ(t.GetTownInfoList("velmor", 3).type, -1);
    EXPECT_TRUE(t.GetTownInfoList("velmor", 0xFFFFFFFFu).iconName.empty());
    // The lookup is cut to "divodudo", which never equals the stored key "divodudo.gat".
    EXPECT_EQ(t.GetTownInfoList("divodudo.gat", 0).type, -1) << "added under a name with an extension";
    // The name is cut at its first dot, not its last: "a.b.gat" becomes "a" and not "a.b".
    STownInfo dotted = t.GetTownInfoList("a.b.gat", 0);
    EXPECT_EQ(dotted.type, 6);
    EXPECT_EQ(dotted.iconName, plat::codepage::K("유저인터페이스\\Information\\dedir.bmp"));
    EXPECT_TRUE(t.GetTownInfoList("a", 1).iconName.empty()) << "a kind without icon is not stored";
    STownInfo none = t.GetTownInfoList("nowhere", 0);
    EXPECT_EQ(none.x, -1);
    EXPECT_EQ(none.y, -1);
}

TEST_F(Tables, ChampionMonsters) {
    // The order of the calls matters: an effect is kept only for a class that AddItem has already
    // listed. 1003 gets its effect too early and loses it, while 1002 keeps 10, 11 and 10 in that
    // order.
    Write("System/monster_size_effect_new.lub", "function main()\n"
                                                " AddEffect(1003, 9)\n"
                                                " AddItem(1002, 1.5)\n"
                                                " AddItem(1002, 2.0)\n"
                                                " AddEffect(1002, 10)\n"
                                                " AddEffect(1002, 11)\n"
                                                " AddEffect(1002, 10)\n"
                                                " AddItem(1003, 0.5)\n"
                                                " return true, 'good'\nend\n");
    ASSERT_TRUE(CChampionMonsterMgr::CreateInstance());
    EXPECT_FALSE(g_championMonsterMgr->HasMonster(1002)) << "empty before loading";
    ASSERT_TRUE(CChampionMonsterMgr::Load());
    const CChampionMonsterMgr& c = *g_championMonsterMgr;
    // The second AddItem for 1002 does not replace the first scale of 1.5.
    EXPECT_FLOAT_EQ(c.GetScale(1002), 1.5f);
    // A scale of 0 is the answer for an unlisted class, so callers must not multiply by it
    // blindly.
    EXPECT_EQ(c.GetScale(7), 0.0f);
    EXPECT_FALSE(c.HasMonster(7));
    EXPECT_TRUE(c.HasMonster(1003));

    std::vector<std::string> launches;
    auto& h = GetTableHooks();
    // The position comes from this hook and is passed on to the launch; the 3 at the end of the
    // "mgr" lines below is its third coordinate.
    h.actorPosition = [](CAbleToMakeEffect*, float pos[3]) {
        pos[0] = 1;
        pos[1] = 2;
        pos[2] = 3;
    };
    // The result decides the path: true ends the launch, false makes the code try the actor's own
    // launch with the same effect.
    h.effectMgrLaunch = [&](int owner, int effect, const float pos[3]) {
        launches.push_back("mgr " + std::to_string(owner) + " " + std::to_string(effect) + " " +
                           std::to_string(int(pos[2])));
        return effect != 11; // the manager has no effect 11
    };
    h.actorLaunch = [&](CAbleToMakeEffect*, int effect, const float*) {
        launches.push_back("actor " + std::to_string(effect));
    };
    // Effect 10 is taken by the manager, 11 is refused and goes to the actor, then the second 10
    // is launched again. The null actor is harmless because the hooks here never read it.
    c.LaunchEffects(1002, nullptr, 77);
    EXPECT_EQ(launches, (std::vector<std::string>{"mgr 77 10 3", "mgr 77 11 3", "actor 11", "mgr 77 10 3"}));
    launches.clear();
    c.LaunchEffects(1003, nullptr, 1);
    c.LaunchEffects(5, nullptr, 1);
    EXPECT_TRUE(launches.empty()) << "an effect for a class not yet listed is not kept";
}

// The town marks of a table split over two files: the loader's script pulls in the second one by
// its client path.
TEST_F(Tables, TownMarksFromAFileTheScriptLoads) {
    // The call stands outside any function, so it runs while the file is being loaded. AddTownInfo
    // must therefore be registered before the main script is run, not just before main is called.
    Write("System/TownMarks.lua", "AddTownInfo('velmor', 'Tool shop', 10, 20, 0)\n");
    // After C++ and Lua unescaping the path has one backslash. It also differs in case from the
    // file written above, so it must be resolved the way client paths are.
    Write("System/Towninfo.lub", "dofile('System\\\\townmarks.lua')\n"
                                 "function main() return true, 'good' end\n");
    ASSERT_TRUE(CTownInfoMgr::CreateInstance());
    ASSERT_TRUE(CTownInfoMgr::Load());
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
    const STownInfo mark = g_townInfoMgr->GetTownInfoList("velmor.gat", 0);
    EXPECT_EQ(mark.name, "Tool shop");
    EXPECT_EQ(mark.x, 10);
}

class TipBox : public Tables {
  protected:
    // Wraps the given calls in main and returns the success pair the loader expects, so a test
    // only lists its tips. Both the creation and the load must succeed for the test to go on.
    void Load(const std::string& script) {
        Write("System/tipbox.lua", "function main()\n" + script + "\n return true, 'good'\nend\n");
        ASSERT_TRUE(CTipBoxMgr::CreateInstance());
        ASSERT_TRUE(g_tipBoxMgr->Load());
    }
};

TEST_F(TipBox, PagesTitlesAndSearch) {
    // Lua hands over a backslash and an n as two characters, and the loader turns them into a line
    // break. AddPage for the unknown number 5 creates a tip that is not listed.
    Load("AddPage(5, 'first\\\\nsecond')\n"
         "AddTip(1, 'Moving around', 1, '')\n"
         "AddTip(2, 'Trading items', 1, '')\n"
         "AddTip(3, 'Moving secretly', 0, '')\n"
         "AddTip(1000, 'Moving far', 1, '')\n"
         "AddPage(1, 'only page')\n"
         "AddPageEx(1, 6, 0, 1, 2, 3, 4, 0.5)\n"
         "AddPageEx(0, 6, 0, 1, 2, 3, 4, 0.5)\n"
         "AddPageEx(2, -1, 0, 1, 2, 3, 4, 0.5)");
    CTipBoxMgr& t = *g_tipBoxMgr;
    const TipBoxTip* five = t.GetTip(5);
    ASSERT_EQ(five->pages.size(), 1u);
    EXPECT_EQ(five->pages[0], "first\nsecond");
    EXPECT_EQ(five->listed, 0);
    // An unknown number yields the shared empty tip, so the result can be used without a null
    // test.
    EXPECT_EQ(t.GetTip(42), &t.m_emptyTip);
    // Search skips tip 3, which is not listed, but does find 1000, which the random pick below
    // leaves out.
    EXPECT_EQ(*t.Search("Moving"), (std::list<int32_t>{1, 1000}));
    EXPECT_TRUE(t.HasSearchResults());
    EXPECT_TRUE(t.Search("Nothing")->empty());
    for (int i = 0; i < 20; ++i) {
        const TipBoxTip* pick = t.PickRandomTip();
        EXPECT_TRUE(pick->title == "Moving around" || pick->title == "Trading items") << pick->title;
    }
    t.SelectTip(1);
    EXPECT_TRUE(t.IsLastPage());
    EXPECT_TRUE(t.HasEffects());
    EXPECT_EQ(t.m_current.effects[0].value, 0.5f);
    // The effect with number -1 is refused, and the one for tip 0 does not create that tip.
    EXPECT_TRUE(t.GetTip(2)->effects.empty());
    EXPECT_EQ(t.m_tips.count(0), 0u);
    // Selecting an unknown number still returns to the first page, although the tip itself stays.
    t.m_page = 3;
    t.SelectTip(42);
    EXPECT_EQ(t.m_page, 0);
    EXPECT_EQ(t.m_current.title, "Moving around") << "an unknown number keeps the current tip";
}

TEST_F(TipBox, RandomPicksFollowTheGamesSeededSequence) {
    // Nine listed tips without gaps, so a number drawn as Random() % 9 + 1 is a valid tip at once.
    std::string script;
    for (int n = 1; n <= 9; ++n)
        script += "AddTip(" + std::to_string(n) + ", 'Tip " + std::to_string(n) + "', 1, '')\n";
    Load(script);
    for (uint32_t seed : {3u, 41u, 977u}) {
        plat::SeedRandom(seed);
        std::vector<int> expected;
        for (int i = 0; i < 6; ++i)
            expected.push_back(plat::Random() % 9 + 1);
        // The same seed again, so both loops read the same sequence. They agree only if each pick
        // uses exactly one draw; an extra draw would shift all later picks.
        plat::SeedRandom(seed);
        std::vector<int> picked;
        // The title is "Tip n", and the text from index 4 is the number.
        for (int i = 0; i < 6; ++i)
            picked.push_back(std::stoi(g_tipBoxMgr->PickRandomTip()->title.substr(4)));
        EXPECT_EQ(picked, expected) << "seed " << seed;
    }
}

TEST_F(TipBox, NoTipToPickKeepsTheCurrentOne) {
    // One tip has a number too high for the pick and the other is not listed, so no candidate is
    // left. The call must still return, with the current tip, which is blank as nothing was
    // selected.
    Load("AddTip(1000, 'Far', 1, '')\nAddTip(4, 'Hidden', 0, '')");
    const TipBoxTip* pick = g_tipBoxMgr->PickRandomTip();
    EXPECT_EQ(pick, &g_tipBoxMgr->m_current);
    EXPECT_TRUE(pick->title.empty());
}

TEST_F(TipBox, SpritePictureLayout) {
    // AddImgcoord takes the tip, a cell counted from 1 and a size in percent. The grid has three
    // columns, with centres at 40, 120 and 200.
    Load("AddTip(1, 'A', 1, 'npc')\nAddImgcoord(1, 1, 100)\n"
         "AddTip(2, 'B', 1, 'npc')\nAddImgcoord(2, 4, 50)\n"
         "AddTip(3, 'C', 1, 'npc')\nAddImgcoord(3, 3, 250)\n"
         "AddTip(4, 'D', 1, 'missing')\nAddImgcoord(4, 1, 100)");
    // The size is asked for with the .spr extension, while the stored path has none.
    GetTableHooks().spriteSize = [](const std::string& name, int& w, int& h) {
        if (name != "sprite\\npc.spr")
            return false;
        w = 40;
        h = 60;
        return true;
    };
    CTipBoxMgr& t = *g_tipBoxMgr;
    t.SelectTip(1);
    EXPECT_EQ(t.m_image.kind, 1);
    // Cell 1 has its centre at 40 and 70.33, and half of the 40 by 60 picture is taken off to get
    // the top left corner.
    EXPECT_FLOAT_EQ(t.m_image.x, 40.0f - 20.0f);
    EXPECT_FLOAT_EQ(t.m_image.y, 70.33333f - 30.0f);
    EXPECT_FLOAT_EQ(t.m_image.width, 40.0f);
    EXPECT_FLOAT_EQ(t.m_image.height, 60.0f);
    EXPECT_EQ(t.m_image.path, "sprite\\npc");
    t.SelectTip(2);
    // Cell 4 starts the second row, centred at 177. At 50 percent the picture is 30 high, so 15 is
    // taken off.
    EXPECT_FLOAT_EQ(t.m_image.y, 177.0f - 15.0f);
    EXPECT_FLOAT_EQ(t.m_image.scale, 0.5f);
    t.SelectTip(3); // centred at 200 and 100 wide it would end at 250: moved back to end at 240
    EXPECT_FLOAT_EQ(t.m_image.x, 140.0f);
    t.SelectTip(4);
    EXPECT_EQ(t.m_image.kind, 1) << "a missing picture keeps the earlier layout";
    // Cell 1 gives x = 40 anew; as no size was found, no half width is taken off as it was for tip
    // 1.
    EXPECT_FLOAT_EQ(t.m_image.x, 40.0f);
}

// A picture cell at the ends of the int range (a script's number is clamped to it) places the
// picture far outside the box, on the cell grid's own side, and its clip stays an int.
TEST_F(TipBox, PictureCellsAtTheEndsOfTheIntRange) {
    const std::string interfaceTip = plat::codepage::K("유저인터페이스\\\\tipframe"); // a Lua string
    Write(plat::codepage::K("data/texture/유저인터페이스/tipframe.bmp"), [] {
        const auto b = imagefiles::Bmp24(20, 10, std::vector<uint32_t>(200, 0x336699));
        return std::string(b.begin(), b.end());
    }());
    // Cells count from 1, so the lowest int would overflow when 1 is subtracted; the highest one
    // checks the other end. Tip 3 uses a texture instead of a sprite, which takes the clipping
    // path.
    Load("AddTip(1, 'low', 1, 'npc')\nAddImgcoord(1, -2147483648, 100)\n"
         "AddTip(2, 'high', 1, 'npc')\nAddImgcoord(2, 2147483647, 100)\n"
         "AddTip(3, 'framed', 1, '" +
         interfaceTip + "')\nAddImgcoord(3, -2147483648, 100)\n");
    GetTableHooks().spriteSize = [](const std::string&, int& w, int& h) {
        w = 40;
        h = 60;
        return true;
    };
    CTipBoxMgr& t = *g_tipBoxMgr;
    const struct {
        int tip;
        int kind;
        float x;
    } cases[] = {
        // Cell -2147483649 is held at -2147483648: column -2 of the grid (-160 + 40), less half
        // the width.
        {1, 1, -140.0f},
        // Cell 2147483646: column 0, less half the width.
        {2, 1, 20.0f},
        // The interface picture: clipped at the box's left and top edges by the whole distance.
        {3, 0, 1.0f},
    };
    for (const auto& c : cases) {
        t.SelectTip(c.tip);
        EXPECT_EQ(t.m_image.kind, c.kind) << c.tip;
        EXPECT_FLOAT_EQ(t.m_image.x, c.x) << c.tip;
        EXPECT_TRUE(std::isfinite(t.m_image.y)) << c.tip;
    }
    // The loop ended on tip 3, so these clip values belong to the framed picture, whose half width
    // is 10.
    EXPECT_EQ(t.m_image.clipX, 131) << "column -2: 1 - (-160 + 40 - 10)";
    EXPECT_EQ(t.m_image.clipY, INT32_MAX) << "rows above the box beyond the int range";
    t.SelectTip(1);
    EXPECT_LT(t.m_image.y, 0.0f) << "the lowest cell's row lies above the box";
}

TEST_F(TipBox, CompiledScriptWhenTheSourceDoesNotLoad) {
    // The source is tried first. Its syntax error must stay silent, because the compiled script
    // can still supply the tips; the check for no boxes below rests on that.
    Write("System/tipbox.lua", "this is not lua");
    Write("System/tipbox.lub",
          CompileChunk("function main() AddTip(9, 'compiled', 1, '') return true, 'good' end"));
    ASSERT_TRUE(CTipBoxMgr::CreateInstance());
    EXPECT_TRUE(g_tipBoxMgr->Load());
    EXPECT_EQ(g_tipBoxMgr->GetTip(9)->title, "compiled");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TipBox, MissingScriptsFailWithABox) {
    // With neither script present, Load fails and shows exactly one box, not one for each file
    // tried.
    ASSERT_TRUE(CTipBoxMgr::CreateInstance());
    EXPECT_FALSE(g_tipBoxMgr->Load());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "TipBox");
}

} // namespace
