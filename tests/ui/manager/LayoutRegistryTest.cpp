/*
 * Checks that window layouts, interface settings, shortcut slots and skill use levels pass through
 * the registry and back, and that absent or unfit values are corrected on load. The tests fill the
 * global state, call a save method of the window manager and load again, or they plant raw
 * registry values first and only load. PutDword and GetDword reach the registry beside the
 * manager, below the same g_setupKey that the fixture sets. Fields are often filled with marker
 * values before a load, so that a value left untouched shows up as a failure.
 */
#include "FactoryFixture.h"

#include "app/ClientInfo.h"
#include "platform/text/Codepage.h"
#include "state/GameStateLogin.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "state/GameStateWindows.h"

#include <cstring>

namespace {

// Reads g_setupKey at the time of the call, so a path built before SetUp has run would lie below
// another key.
std::string Key(const char* sub) { return g_setupKey + "\\" + sub; }

// Creates the key if it is missing, so a test can plant a value without any save before it. A
// failed assertion leaves only this helper, not the test.
void PutDword(const char* sub, const std::string& name, uint32_t value) {
    plat::Registry key;
    ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, Key(sub)));
    key.SetDword(name, value);
}

// Returns false for a missing key as well as for a missing value; the output is meaningful only
// after true.
bool GetDword(const char* sub, const std::string& name, uint32_t& value) {
    plat::Registry key;
    return key.Open(plat::Registry::LocalMachine, Key(sub)) && key.QueryDword(name, value);
}

class LayoutRegistryTest : public FactoryTest {
  protected:
    void SetUp() override {
        FactoryTest::SetUp();
        g_setupKey = "Software\\Velmeria Test";
    }
};

} // namespace

TEST_F(LayoutRegistryTest, LayoutsSurviveASaveAndALoad) {
    UIWindowMgr& m = g_windowMgr;
    m.m_settings.chatWndHeight = 150;
    m.m_settings.minimapZoom = 2.5f;
    m.m_settings.minimapArgb = 0xFFFFFFFF;
    // An absent value loads as 1, as the correction test shows, so reading 0 back proves that it
    // was stored.
    m.m_settings.isDragAll = 0;
    m.m_settings.onBtSubChat = 1;
    m.m_rects[UIRectInfo::ITEM] = UIRectInfo{11, 22, 280, 300, {90, 2, 1, 0, 1, 1}};
    m.m_rects[UIRectInfo::MESSENGERGROUP] = UIRectInfo{5, 6, 273, 326, {1, 2, 1}};
    m.m_rects[UIRectInfo::ITEMSTORESUB0 + 3] = UIRectInfo{33, 44, 140, 145};
    m.m_rects[UIRectInfo::REPLAYRECCONTROL] = UIRectInfo{70, 80, 194, 34};
    m.m_rects[UIRectInfo::MINIMAP].w = 123; // the stored position of the mini map
    // The load accepts the storage records only with a stored count of 8; with another count, the
    // position 33, 44 above would be lost.
    m.m_settings.itemStoreWndNum = 8;
    g_windowState.m_memorialPosX = 321;
    m.SaveUIRectInfo();

    Screen(1024, 768);
    UIWindowMgr& n = g_windowMgr;
    n.LoadUIRectInfo();
    EXPECT_EQ(n.m_settings.chatWndHeight, 150);
    EXPECT_EQ(n.m_settings.minimapZoom, 2.5f);
    EXPECT_EQ(n.m_settings.minimapArgb, 0xFFFFFFFFu);
    EXPECT_EQ(n.m_settings.isDragAll, 0);
    EXPECT_EQ(n.m_settings.onBtSubChat, 1);
    const UIRectInfo& item = n.m_rects[UIRectInfo::ITEM];
    EXPECT_EQ(std::vector<int>({item.x, item.y, item.w, item.h, item.extra[0], item.extra[1], item.extra[5]}),
              std::vector<int>({11, 22, 280, 300, 90, 2, 1}));
    EXPECT_EQ(n.m_rects[UIRectInfo::MESSENGERGROUP].extra[1], 2);
    EXPECT_EQ(n.m_rects[UIRectInfo::ITEMSTORESUB0 + 3].x, 33);
    EXPECT_EQ(n.m_rects[UIRectInfo::REPLAYRECCONTROL].y, 80);
    EXPECT_EQ(n.m_rects[UIRectInfo::MINIMAP].w, 123);
    EXPECT_EQ(n.m_rects[UIRectInfo::MINIMAP].extra[0], 516) << "the mini map's size is never stored";
    EXPECT_EQ(g_windowState.m_memorialPosX, 321);
    // The save must not write the misspelt name, although a load still accepts it.
    uint32_t misspelt = 0;
    EXPECT_FALSE(GetDword("UIRectInfo", "REPLAYRECCONTROLNWNDINFO.X", misspelt));
}

// A stored 0x80FFFFFF comes back as 0xAAFFFFFF, while 0xFFFFFFFF is kept. For the drag flag 5
// becomes 1, and an absent value also gives 1.
TEST_F(LayoutRegistryTest, StoredValuesAreCorrectedOnLoad) {
    struct Case {
        const char* name;
        bool present;
        uint32_t stored;
        uint32_t loaded;
    } cases[] = {
        {"M_MINIMAPARGB", true, 0x80FFFFFF, 0xAAFFFFFF},
        {"M_MINIMAPARGB", true, 0xFFFFFFFF, 0xFFFFFFFF},
        {"M_MINIMAPARGB", false, 0, 0xAAFFFFFF},
        {"M_ISDRAGALL", true, 5, 1},
        {"M_ISDRAGALL", false, 0, 1},
        {"M_ISDRAWCOMPASS", false, 0, 0},
    };
    for (const Case& c : cases) {
        plat::Registry::DeleteKey(plat::Registry::LocalMachine, Key("UIRectInfo"));
        // This unrelated value makes the key exist. Without it, the cases with an absent value
        // would test a missing key, which the load treats differently.
        PutDword("UIRectInfo", "M_CHATWNDX", 1);
        if (c.present)
            PutDword("UIRectInfo", c.name, c.stored);
        Screen(1024, 768);
        // The 7 is a marker: an absent compass value must load as 0 and not leave the field as it
        // was.
        g_windowMgr.m_settings.isDrawCompass = 7;
        g_windowMgr.LoadUIRectInfo();
        const UIInterfaceSettings& s = g_windowMgr.m_settings;
        // The last branch takes any other name as the compass flag, so a case for a new setting
        // needs a branch of its own.
        const uint32_t got = std::strcmp(c.name, "M_MINIMAPARGB") == 0 ? s.minimapArgb
                             : std::strcmp(c.name, "M_ISDRAGALL") == 0
                                 ? static_cast<uint32_t>(s.isDragAll)
                                 : static_cast<uint32_t>(s.isDrawCompass);
        EXPECT_EQ(got, c.loaded) << c.name << " " << c.present << " " << c.stored;
    }
}

TEST_F(LayoutRegistryTest, StorageRecordsNeedTheirCount) {
    // A count of 0 stands for no stored count at all, and 7 for a wrong one. Both must give the
    // same result.
    for (uint32_t count : {0u, 7u}) {
        plat::Registry::DeleteKey(plat::Registry::LocalMachine, Key("UIRectInfo"));
        if (count)
            PutDword("UIRectInfo", "ITEMSTOREWNDNUM", count);
        // The 999 and the 5 are there to be ignored: sub-window 1 must load with x 60 and the
        // storage window with x 360.
        PutDword("UIRectInfo", "ITEMSTOREWNDINFO_1.X", 999);
        PutDword("UIRectInfo", "ITEMSTOREWNDINFO.X", 5);
        Screen(1024, 768);
        g_windowMgr.LoadUIRectInfo();
        const UIRectInfo& sub1 = g_windowMgr.m_rects[UIRectInfo::ITEMSTORESUB0 + 1];
        const UIRectInfo& sub4 = g_windowMgr.m_rects[UIRectInfo::ITEMSTORESUB0 + 4];
        EXPECT_EQ(std::vector<int>({sub1.x, sub1.y, sub1.w, sub1.h}), std::vector<int>({60, 50, 140, 145}))
            << count;
        EXPECT_EQ(std::vector<int>({sub4.x, sub4.y}), std::vector<int>({210, 360}));
        EXPECT_EQ(g_windowMgr.m_settings.itemStoreWndNum, 8);
        EXPECT_EQ(g_windowMgr.m_rects[UIRectInfo::ITEMSTORE].x, 360);
        EXPECT_EQ(g_windowMgr.m_rects[UIRectInfo::ITEMSTORE].h, 458);
    }
}

TEST_F(LayoutRegistryTest, MisspeltRecordOfAnOlderSaveIsStillRead) {
    PutDword("UIRectInfo", "REPLAYRECCONTROLNWNDINFO.X", 77);
    g_windowMgr.LoadUIRectInfo();
    EXPECT_EQ(g_windowMgr.m_rects[UIRectInfo::REPLAYRECCONTROL].x, 77);
}

// The defaults are written once per run: a later load without the key (a manager made again)
// keeps the records as they stand.
TEST_F(LayoutRegistryTest, MissingKeyGivesTheDefaultsTheFirstTimeInARun) {
    // The flag is static, so it outlasts any single manager and may already have been used up by
    // an earlier test.
    UIWindowMgr::s_defaultRectsPending = true; // a new run
    UIRectInfo expected;
    UIRectInfo::SetDefault(UIRectInfo::ITEM, expected, g_windowMgr.RectContext());
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first load" : "second load");
        // No setting below gives these values. The first load must replace them with the computed
        // defaults; the second must leave -5 and 1 in place.
        g_windowMgr.m_rects[UIRectInfo::ITEM] = UIRectInfo{-5, -5, 1, 1};
        g_windowMgr.LoadUIRectInfo();
        EXPECT_EQ(g_windowMgr.m_rects[UIRectInfo::ITEM].x, first ? expected.x : -5);
        EXPECT_EQ(g_windowMgr.m_rects[UIRectInfo::ITEM].w, first ? expected.w : 1);
    }
}

namespace {
// Writes both arrays directly, so the slot rules that a load applies play no part in preparing a
// test.
void SetSlot(int slot, const char* text, int level) {
    g_shortcutState.m_shortcutTexts[size_t(slot)] = text;
    g_shortcutState.m_shortcutTextIds[size_t(slot)] = level;
}
} // namespace

// Saves under a longer world name and loads under the bare test-server word, which works because
// both lead to one key. In the value name S_SKILL_USE_LEVEL003 the last digit is the character
// slot 3 and the first is bar slot 0.
TEST_F(LayoutRegistryTest, ShortcutSlotsRoundTripPerServerAndSlot) {
    g_serviceType = 0;
    g_loginState.m_selectedCharSlot = 3;
    g_loginState.m_strWorldName = plat::codepage::K("Eastreach 톨마르 2");
    for (int i = 0; i < 36; ++i)
        SetSlot(i, "nothing", 0);
    SetSlot(0, "#skill:28", 5);
    SetSlot(12, "Healing Draught", 0);
    g_windowMgr.SaveShortcutItems();
    // Every test server shares the one key of the test-server word.
    plat::Registry key;
    ASSERT_TRUE(key.Open(plat::Registry::LocalMachine, Key("ShortcutItem\\") + plat::codepage::K("톨마르")));
    std::string text;
    uint32_t level = 0;
    EXPECT_TRUE(key.QueryDword("S_SKILL_USE_LEVEL003", level));
    EXPECT_EQ(level, 5u);
    key.Close();

    // Overwrites all 36 slots, so a slot the load skipped would still say "stale" with level 9.
    // Slot 35 has to return as "nothing" with 0.
    for (int i = 0; i < 36; ++i)
        SetSlot(i, "stale", 9);
    g_loginState.m_strWorldName = plat::codepage::K("톨마르");
    g_windowMgr.LoadShortcutItems();
    EXPECT_STREQ(g_shortcutState.GetShortcutText(0), "#skill:28");
    EXPECT_EQ(g_shortcutState.GetShortcutTextId(0), 5);
    EXPECT_STREQ(g_shortcutState.GetShortcutText(12), "Healing Draught");
    EXPECT_STREQ(g_shortcutState.GetShortcutText(35), "nothing");
    EXPECT_EQ(g_shortcutState.GetShortcutTextId(35), 0);
    EXPECT_EQ(g_shortcutState.m_nShortcutPage, 0);
}

TEST_F(LayoutRegistryTest, ShortcutValuesLoadThroughTheSlotRules) {
    g_serviceType = 0;
    g_loginState.m_selectedCharSlot = 0;
    g_loginState.m_strWorldName = "Eastreach";
    {
        plat::Registry key;
        ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, Key("ShortcutItem\\Eastreach")));
        // Two slots of one page with one text and level: the one read first is emptied.
        key.SetString("SITEM000", "#skill:5");
        key.SetDword("S_SKILL_USE_LEVEL000", 3);
        key.SetString("SITEM100", "#skill:5");
        key.SetDword("S_SKILL_USE_LEVEL100", 3);
        // The same text with another level stays.
        key.SetString("SITEM200", "#skill:5");
        key.SetDword("S_SKILL_USE_LEVEL200", 4);
        // 32 bytes and more do not fit: the slot is empty.
        key.SetString("SITEM300", std::string(32, 'x'));
        // 31 characters is the longest text that loads, one less than the string above.
        key.SetString("SITEM400", std::string(31, 'y'));
    }
    g_windowMgr.LoadShortcutItems();
    // Slots 0 and 1 both hold "#skill:5" at level 3, so slot 0 is emptied and slot 1 stays. Slot 2
    // has level 4 and is no duplicate.
    EXPECT_STREQ(g_shortcutState.GetShortcutText(0), "nothing");
    EXPECT_EQ(g_shortcutState.GetShortcutTextId(0), 0);
    EXPECT_STREQ(g_shortcutState.GetShortcutText(1), "#skill:5");
    EXPECT_STREQ(g_shortcutState.GetShortcutText(2), "#skill:5");
    EXPECT_STREQ(g_shortcutState.GetShortcutText(3), "nothing");
    EXPECT_EQ(g_shortcutState.GetShortcutText(4), std::string(31, 'y'));
}

// A value name is the script's skill name followed by the character slot: skill 28 in slot 2 gives
// SK_282, and 8442 gives SK_84422. The script grants a use level to even ids only, so the 3 set
// for skill 29 must load as 0.
TEST_F(LayoutRegistryTest, SkillUseLevelsByScriptNameAndCharacterSlot) {
    Scripts(R"(
        function GetSkillIdName(id) return "SK_" .. id end
        function IsLevelUseSkill(id) return id % 2 == 0 end
    )");
    // The vectors get their sizes before any level is set, since the setters that follow address
    // entries in them.
    g_shortcutState.m_vecSkillUseLevel.assign(5074, 0);
    g_shortcutState.m_vecHomunSkillUseLevel.assign(45, 0);
    g_shortcutState.m_vecMercSkillUseLevel.assign(243, 0);
    g_loginState.m_selectedCharSlot = 2;
    g_skillState.SetSkillUseLevel(28, 7);
    g_skillState.SetSkillUseLevel(29, 3);
    g_skillState.SetHomunSkillUseLevel(8044, 2);
    g_skillState.SetMercSkillUseLevel(8442, 6);
    PutDword("SkillUseLevelInfo", "SK_282", 99); // overwritten
    PutDword("SkillUseLevelInfo", "SK_281", 11); // another character slot: kept
    g_windowMgr.SaveSkillUseLevels();
    uint32_t v = 0;
    ASSERT_TRUE(GetDword("SkillUseLevelInfo", "SK_282", v));
    EXPECT_EQ(v, 7u);
    ASSERT_TRUE(GetDword("SkillUseLevelInfo", "SK_281", v));
    EXPECT_EQ(v, 11u);
    ASSERT_TRUE(GetDword("SkillUseLevelInfo", "SK_84422", v));
    EXPECT_EQ(v, 6u);

    // Filling with 1 separates loaded values from leftovers: skill 100 was 0 at the save and must
    // be 0 again, not 1.
    g_shortcutState.m_vecSkillUseLevel.assign(5074, 1);
    g_shortcutState.m_vecHomunSkillUseLevel.assign(45, 1);
    g_shortcutState.m_vecMercSkillUseLevel.assign(243, 1);
    g_windowMgr.LoadSkillUseLevels();
    EXPECT_EQ(g_skillState.GetSkillUseLevel(28), 7);
    EXPECT_EQ(g_skillState.GetSkillUseLevel(29), 0) << "the script says the skill has no use level";
    EXPECT_EQ(g_skillState.GetAnySkillUseLevel(8044), 2);
    EXPECT_EQ(g_skillState.GetAnySkillUseLevel(8442), 6);
    EXPECT_EQ(g_skillState.GetSkillUseLevel(100), 0);
}
