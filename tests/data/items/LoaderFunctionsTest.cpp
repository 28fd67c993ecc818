// The C functions the data loaders register, called from real scripts: the argument checks from
// the last argument to the first, nothing stored on a wrong type, and the two results.
#include "../DataTestSupport.h"

#include "data/tables/ChampionMonsterMgr.h"
#include "data/tables/ItemInfoMgr.h"
#include "data/tables/TipBoxMgr.h"
#include "data/tables/TownInfoMgr.h"

#include <functional>

namespace {

// Describes one data manager by its script path, its create, load and destroy calls and its box
// title, so that the same test code can drive four of them. Run writes a script whose main makes a
// single call and then reports failure on purpose; the load turns that report into a message box,
// and this is how the call's two results get back to C++. The instance stays alive after Run, so a
// test can look at what was stored, and it must be destroyed before the next Run for the same
// manager.
struct Loader {
    const char* script;
    std::function<bool()> create;
    std::function<bool()> load;
    std::function<void()> destroy;
    const char* caption;
};

Loader ItemInfo() {
    // This Load needs an instance, and none exists yet when the Loader is built. The lambda
    // therefore reads g_itemInfoMgr at the time of the call.
    return {"System/iteminfo_true.lub", CItemInfoMgr::CreateInstance, [] { return g_itemInfoMgr->Load(); },
            CItemInfoMgr::DestroyInstance, "CItemInfoMgr"};
}
Loader Champion() {
    // Load is static here, so its address can be stored directly.
    return {"System/monster_size_effect_new.lub", CChampionMonsterMgr::CreateInstance,
            CChampionMonsterMgr::Load, CChampionMonsterMgr::DestroyInstance, "ChampionMonsterMgr"};
}
Loader Town() {
    return {"System/Towninfo.lub", CTownInfoMgr::CreateInstance, CTownInfoMgr::Load,
            CTownInfoMgr::DestroyInstance, "CTownInfoMgr"};
}
Loader Tip() {
    return {"System/tipbox.lua", CTipBoxMgr::CreateInstance, [] { return g_tipBoxMgr->Load(); },
            CTipBoxMgr::DestroyInstance, "TipBox"};
}

// Holds a pointer to the factory and not a Loader, so the table stays plain data and each case
// builds its own Loader.
struct Case {
    Loader (*loader)();
    const char* call;   // Lua call expression
    const char* answer; // "true|good" or "false|message"
};

class LoaderFunctions : public ClientFolderTest {
  protected:
    /// Runs `call` in the loader's script and answers what it returned, as "flag|text".
    std::string Run(const Loader& l, const std::string& call) {
        // Main returns false whatever the call answered, because a failed load shows its second
        // value in a box. AddItem() without arguments thus gives "error found :false|7th argment
        // is must number". tostring lets nil and booleans be joined as well.
        Write(l.script, "function main()\n local ok, text = " + call +
                            "\n return false, tostring(ok) .. '|' .. tostring(text)\nend\n");
        boxes.clear();
        // Creation fails while an instance exists, so this also catches a missing destroy after
        // the previous case.
        EXPECT_TRUE(l.create());
        EXPECT_FALSE(l.load());
        // Returned as an ordinary answer, so the caller's comparison fails and prints the call
        // concerned.
        if (boxes.size() != 1)
            return "no box";
        EXPECT_EQ(boxes[0].title, l.caption);
        const std::string prefix = "error found :";
        // Text without the expected prefix is returned whole, which keeps an unexpected Lua error
        // readable in the test output.
        return boxes[0].text.rfind(prefix, 0) == 0 ? boxes[0].text.substr(prefix.size()) : boxes[0].text;
    }
};

TEST_F(LoaderFunctions, ArgumentChecksRunFromTheLastArgumentToTheFirst) {
    // Numbers and strings follow Lua's conversion: 12 passes as a string and '501' as a number,
    // but 'abc' does not, and 1 is no boolean. Since checks start at the last argument, a call
    // with one argument too few matches up to the second and then reports the first. The messages
    // are compared letter by letter, ordinals included.
    const Case cases[] = {
        // item information
        {ItemInfo, "AddItem(501, 'u', 'ur', 'i', 'ir', 2, 3)", "true|good"},
        {ItemInfo, "AddItem(501, 12, 'ur', 'i', 'ir', 2, 3)", "true|good"},
        {ItemInfo, "AddItem(501, 'u', 'ur', 'i', 'ir', 2, nil)", "false|7th argment is must number"},
        {ItemInfo, "AddItem(501, 'u', 'ur', 'i', 'ir', 'x', 3)",
         "false|6th argment is must number [itemID:501]"},
        {ItemInfo, "AddItem(501, 'u', 'ur', 'i', {}, 2, 3)", "false|5th argment is must string [itemID:501]"},
        {ItemInfo, "AddItem(501, 'u', 'ur', nil, 'ir', 2, 3)",
         "false|4th argment is must string [itemID:501]"},
        {ItemInfo, "AddItem(501, 'u', true, 'i', 'ir', 2, 3)",
         "false|3th argment is must string [itemID:501]"},
        {ItemInfo, "AddItem('501', nil, 'ur', 'i', 'ir', 2, 3)",
         "false|2nd argment is must string [itemID:501]"},
        {ItemInfo, "AddItem('abc', 'u', 'ur', 'i', 'ir', 2, 3)",
         "false|1st argment is must number [itemID:0]"},
        {ItemInfo, "AddItem('u', 'ur', 'i', 'ir', 2, 3)", "false|1st argment is must number [itemID:0]"},
        {ItemInfo, "AddItem()", "false|7th argment is must number"},
        {ItemInfo, "AddItemUnidentifiedDesc(501, 'line')", "true|good"},
        {ItemInfo, "AddItemUnidentifiedDesc(501, nil)", "false|2nd argment is must string"},
        {ItemInfo, "AddItemIdentifiedDesc('x', 'line')", "false|1st argment is must number"},
        {ItemInfo, "AddItemIdentifiedDesc('line')", "false|1st argment is must number"},
        {ItemInfo, "AddItemEffectInfo(501, 'five')", "false|2nd argment is must number"},
        {ItemInfo, "AddItemEffectInfo(nil, 5)", "false|1st argment is must number"},
        {ItemInfo, "AddItemIsCostume(501, true)", "true|good"},
        {ItemInfo, "AddItemIsCostume(501, nil)", "false|2nd argment is must boolean"},
        {ItemInfo, "AddItemIsCostume(501, 1)", "false|2nd argment is must boolean"},
        {ItemInfo, "AddItemIsCostume({}, false)", "false|1st argment is must number"},
        // champion monsters
        {Champion, "AddItem(1002, 1.5)", "true|good"},
        {Champion, "AddItem(1002, '1.5')", "true|good"},
        {Champion, "AddItem(1002, 'big')", "false|2nd argment is must number"},
        {Champion, "AddItem(nil, 2)", "false|1st argment is must number"},
        {Champion, "AddItem(2)", "false|1st argment is must number"},
        {Champion, "AddEffect(1002, 10)", "true|good"},
        {Champion, "AddEffect(1002, nil)", "false|2nd argment is must number"},
        {Champion, "AddEffect('a', 10)", "false|1st argment is must number"},
        // town marks
        {Town, "AddTownInfo('velmor', 'Shop', 10, 20, 0)", "true|good"},
        {Town, "AddTownInfo('velmor', 42, 10, 20, 0)", "true|good"},
        {Town, "AddTownInfo('velmor', 'Shop', 10, 20, 'zero')", "false|5th argment is must number"},
        {Town, "AddTownInfo('velmor', 'Shop', 10, nil, 0)", "false|4th argment is must number"},
        {Town, "AddTownInfo('velmor', 'Shop', {}, 20, 0)", "false|3th argment is must number"},
        {Town, "AddTownInfo('velmor', nil, 10, 20, 0)", "false|2nd argment is must string"},
        {Town, "AddTownInfo(false, 'Shop', 10, 20, 0)", "false|1st argment is must string"},
        {Town, "AddTownInfo('Shop', 10, 20, 0)", "false|1st argment is must string"},
        {Town, "AddTownInfo('velmor', 'Shop', 10, 20, 10)", "false|5th argment is must 0 to 9"},
        {Town, "AddTownInfo('velmor', 'Shop', 10, 20, -1)", "false|5th argment is must 0 to 9"},
        // tip box
        {Tip, "AddTip(1, 'Title', 1, 'img')", "true|good"},
        {Tip, "AddTip(-3, 'Title', 1, 'img')", "true|good"},
        {Tip, "AddTip(1, 'Title', 1, nil)", "false|4th argment is must string"},
        {Tip, "AddTip(1, 'Title', 'yes', 'img')", "false|3nd argment is must number"},
        {Tip, "AddTip(1, nil, 1, 'img')", "false|2st argment is must string"},
        {Tip, "AddTip(0, 'Title', 1, 'img')", "false|1st argment is must number"},
        {Tip, "AddTip('one', 'Title', 1, 'img')", "false|1st argment is must number"},
        {Tip, "AddImgcoord(1, 2, 100)", "true|good"},
        {Tip, "AddImgcoord(1, 2, nil)", "false|3nd argment is must number"},
        {Tip, "AddImgcoord(1, 'b', 100)", "false|2nd argment is must number"},
        {Tip, "AddImgcoord(nil, 2, 100)", "false|1st argment is must number"},
        {Tip, "AddPageEx(1, 6, 0, 1, 2, 3, 4, 0.5)", "true|good"},
        {Tip, "AddPageEx(1, -1, 0, 1, 2, 3, 4, 0.5)", "true|good"},
        {Tip, "AddPageEx(1, 6, 0, 1, 2, 3, 4, nil)", "false|8nd argment is must number"},
        {Tip, "AddPageEx(1, 6, 0, 1, 2, 3, 'y', 0)", "false|7nd argment is must number"},
        {Tip, "AddPageEx(1, 6, 0, 1, 2, nil, 4, 0)", "false|6st argment is must number"},
        {Tip, "AddPageEx(1, 6, 0, 1, {}, 3, 4, 0)", "false|5st argment is must number"},
        {Tip, "AddPageEx(1, 6, 0, 'x', 2, 3, 4, 0)", "false|4st argment is must number"},
        {Tip, "AddPageEx(1, 6, nil, 1, 2, 3, 4, 0)", "false|3st argment is must number"},
        {Tip, "AddPageEx(1, 'k', 0, 1, 2, 3, 4, 0)", "false|2st argment is must number"},
        {Tip, "AddPageEx(nil, 6, 0, 1, 2, 3, 4, 0)", "false|1st argment is must number"},
        {Tip, "AddPageEx(6, 0, 1, 2, 3, 4, 0)", "false|1st argment is must number"},
        {Tip, "AddPage(5, 'text')", "true|good"},
        {Tip, "AddPage('five', 'text')", "false|2st argment is must number"},
        {Tip, "AddPage(5, nil)", "false|1th argment is must string"},
    };
    for (const Case& c : cases) {
        // A new Loader for each row lets rows for different managers be mixed freely.
        Loader l = c.loader();
        EXPECT_EQ(Run(l, c.call), c.answer) << c.call;
        // Without this the next row for the same manager could not create its instance.
        l.destroy();
    }
}

TEST_F(LoaderFunctions, RefusedCallsStoreNothing) {
    Loader item = ItemInfo();
    Run(item, "AddItem(501, 'u', 'ur', 'i', 'ir', 2, nil)");
    // The answer -1 means no record at all; a stored item without an effect would give 0.
    EXPECT_EQ(g_itemInfoMgr->GetEffectId(501), -1);
    item.destroy();
    Loader champion = Champion();
    Run(champion, "AddItem(1002, 'big')");
    EXPECT_FALSE(g_championMonsterMgr->HasMonster(1002));
    champion.destroy();
    Loader town = Town();
    // The arguments have the right types, but 12 lies outside 0 to 9, so this covers refusal by
    // range.
    Run(town, "AddTownInfo('velmor', 'Shop', 10, 20, 12)");
    // Type -1 marks the entry returned when the map has no mark at that position.
    EXPECT_EQ(g_townInfoMgr->GetTownInfoList("velmor", 0).type, -1);
    town.destroy();
    Loader tip = Tip();
    Run(tip, "AddPage(5, nil)");
    EXPECT_TRUE(g_tipBoxMgr->m_tips.empty());
    tip.destroy();
}

TEST_F(LoaderFunctions, MainConventionBoxes) {
    struct MainCase {
        const char* script;
        const char* box;
    };
    // After true, the second value must be a real string: 5 is refused here, although a number
    // passes as a string argument in the calls above. A first value of nil counts as false, so its
    // text is shown as an error.
    const MainCase cases[] = {
        {"function main() return true end", "second return value is not string..."},
        {"function main() return false, 'bad row' end", "error found :bad row"},
        {"function main() return nil, 'nil first' end", "error found :nil first"},
        {"function main() return true, 5 end", "second return value is not string..."},
    };
    for (const auto& c : cases) {
        Write("System/Towninfo.lub", c.script);
        boxes.clear();
        // A failed load leaves the instance in place, so each round creates and destroys its own.
        ASSERT_TRUE(CTownInfoMgr::CreateInstance());
        EXPECT_FALSE(CTownInfoMgr::Load()) << c.script;
        ASSERT_EQ(boxes.size(), 1u) << c.script;
        EXPECT_EQ(boxes[0].title, "CTownInfoMgr");
        EXPECT_EQ(boxes[0].text, c.box);
        CTownInfoMgr::DestroyInstance();
    }
    // Missing file, syntax error, error at run time, missing main: Lua's own text, one box each.
    for (const char* script : {"", "function main( return", "error('boom')", "x = 1"}) {
        // Removes the script of the previous round; otherwise the empty entry, which stands for a
        // missing file, would load an old one.
        plat::fs::Remove("System/monster_size_effect_new.lub");
        if (*script)
            Write("System/monster_size_effect_new.lub", script);
        boxes.clear();
        ASSERT_TRUE(CChampionMonsterMgr::CreateInstance());
        EXPECT_FALSE(CChampionMonsterMgr::Load()) << script;
        ASSERT_EQ(boxes.size(), 1u) << script;
        EXPECT_EQ(boxes[0].title, "ChampionMonsterMgr");
        // Lua words these messages itself, so the test asks for some text without fixing it.
        EXPECT_FALSE(boxes[0].text.empty());
        CChampionMonsterMgr::DestroyInstance();
    }
}

TEST_F(LoaderFunctions, CreateInstanceOnlyOnce) {
    EXPECT_TRUE(CItemInfoMgr::CreateInstance());
    // A second call is refused and the first instance stays in use, so the return value tells who
    // created it.
    EXPECT_FALSE(CItemInfoMgr::CreateInstance());
    CItemInfoMgr::DestroyInstance();
    // Destroying resets the global pointer to null, which makes a later CreateInstance possible.
    EXPECT_EQ(g_itemInfoMgr, nullptr);
    EXPECT_TRUE(CTipBoxMgr::CreateInstance());
    EXPECT_FALSE(CTipBoxMgr::CreateInstance());
    CTipBoxMgr::DestroyInstance();
    EXPECT_EQ(CTipBoxMgr::GetInstance(), nullptr);
}

} // namespace
