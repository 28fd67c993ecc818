// Renewed quests: the script functions and the order of loading, ongoing records completed from the
// script, type labels, repeats and removals, recommended quests and the lookups that insert nothing.
#include "QuestFixture.h"

#include <cstdio>
#include <cstring>

namespace {

/// A quest script that answers for quests 1001 and 1002 and hides the ids of the saved list.
const char* const kScript = R"(
order = { 'QuestInfo_f' }
Quests = {
  [1001] = { 'Boars of Velmor Fields', 'ico_dq_hunt', 'Drive off the boars.', 'velmor_guard', 'velmor',
             '1200', '800', 150, 120, { 'The fields are \"overrun\".', 'Hunt\rtwenty\nboars.' }, { { 501, 5 }, { 502, 1 } } },
  [1002] = { 'Letters', 'ico_ep_post', 'Carry them.', 'velmor_clerk', 'velmor', '500', '300', 98, 140, {}, {} },
}
local function hidden(id)
  for _, v in ipairs(OngoingSimpleViewList or {}) do if v == id then return true end end
  return false
end
function GetOngoingQuestInfoByID(id)
  local q = Quests[id]
  if q == nil then error('unknown quest ' .. id) end
  return not hidden(id), q[1], q[2], q[3], q[4], q[5], q[6], q[7], q[8], q[9]
end
function GetOngoingDescription(id)
  for _, line in ipairs(Quests[id] and Quests[id][10] or {}) do AddOngoingDescription(id, line) end
end
function GetOngoingRewardInfo(id)
  for _, r in ipairs(Quests[id] and Quests[id][11] or {}) do AddOngoingRewardInfo(id, r[1], r[2]) end
end
function RecommendedQuestInfoLoad()
  order[#order + 1] = 'RecommendedQuestInfoLoad'
  InsertRecommededQuestInfo(3001, 'Herbs', 'ico_gq', 'Gather herbs.', 'herbs.bmp', 'velmor_healer', 'velmor', 120.7, -80.9)
  AddRecommendedQuestInfo(3001, 0, 'Gather five herbs.')
  AddRecommendedQuestInfo(3001, 2, 'Healing\nDraught')
  InsertRecommededQuestInfo(3002, 'Lanterns', 'ICO_EV', 'Light them.', '', 'velmor_smith', 'velmor', 1, 2)
  InsertRecommededQuestInfo(3003, 'Old Road', 'x', 'Walk it.', '', 'npc', 'ashgrove', 3, 4)
end
function RecommendedQuestActiveLoad()
  order[#order + 1] = 'RecommendedQuestActiveLoad'
  for _, id in ipairs(RecommendedActiveList or {}) do SetRecommendedQuestActive(id) end
  return true
end
)";

// A record as it stands before the script adds its texts: state, deadline and one entry. Inactive
// is the opposite of the default, so a script answer that overwrote the state would be noticed.
CQuestInfo ServerPart() {
    CQuestInfo q;
    q.active = false;
    q.endYear = 2026;
    q.endMonth = 12;
    q.endDay = 24;
    q.huntCount = 1;
    q.huntMobId[0] = 1002;
    q.huntRequired[0] = 20;
    std::snprintf(q.huntMobName[0], sizeof q.huntMobName[0], "%s", "Boar");
    return q;
}

} // namespace

TEST_F(QuestTest, LoadLuaRunsTheFilesInOrderAndTheSavedListsComeFirst) {
    // Each file appends its name to the global table that the quest script creates. The script
    // therefore has to run first, or the append would index a nil value.
    folder.Write("SaveData/OngoingSimpleViewList.lua",
                 "order[#order + 1] = 'Ongoing'\nOngoingSimpleViewList = { 1001 }");
    // 3002 is a quest the script inserts later, 3999 one it does not know.
    folder.Write("SaveData/RecommendedActiveList.lua",
                 "order[#order + 1] = 'Recommended'\nRecommendedActiveList = { 3002, 3999 }");
    folder.Write("System/OngoingQuestInfoList_True.lua", "order[#order + 1] = 'OngoingList'");
    // One list ends in .lua and the other in .lub, so both extensions have to be found.
    folder.Write("System/RecommendedQuestInfoList_True.lub", "order[#order + 1] = 'RecommendedList'");
    EXPECT_TRUE(LoadQuestScript(kScript));
    // The saved lists come before the two load functions, because RecommendedQuestActiveLoad walks
    // RecommendedActiveList and would find it nil otherwise. The inserts come before it too: it
    // can only switch off quests that exist.
    EXPECT_EQ(Global("table.concat(order, ',')"),
              "QuestInfo_f,Ongoing,Recommended,OngoingList,RecommendedList,RecommendedQuestInfoLoad,"
              "RecommendedQuestActiveLoad");
    EXPECT_TRUE(boxes.empty());

    ASSERT_EQ(mgr->recommended.size(), 3u);
    bool found = false;
    const CRecommendedQuestInfo& herbs = mgr->GetRecommendedQuestInfo(3001, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(herbs.title, "Herbs");
    EXPECT_EQ(herbs.iconName, "ico_gq");
    EXPECT_EQ(herbs.typeLabel, "GUIDE QUEST");
    EXPECT_EQ(herbs.summary, "Gather herbs.");
    EXPECT_EQ(herbs.imageName, "herbs.bmp");
    EXPECT_EQ(herbs.npcSprite, "velmor_healer");
    EXPECT_EQ(herbs.npcMap, "velmor");
    EXPECT_EQ(herbs.npcX, 120);
    // -80.9 becomes -80; rounding down would give -81.
    EXPECT_EQ(herbs.npcY, -80) << "coordinates are truncated toward zero";
    EXPECT_TRUE(herbs.active);
    // The second argument of AddRecommendedQuestInfo is the zero-based index of the list. The
    // script fills 0 and 2, so 1 stays empty.
    EXPECT_EQ(herbs.textLists[0], std::vector<std::string>{"Gather five herbs."});
    EXPECT_TRUE(herbs.textLists[1].empty());
    EXPECT_EQ(herbs.textLists[2], std::vector<std::string>{"Healing\nDraught"});
    // Despite its name, SetRecommendedQuestActive switches a quest off. The script calls it for
    // each id in the saved list.
    EXPECT_FALSE(mgr->GetRecommendedQuestInfo(3002, nullptr).active) << "unchecked in the saved list";
    // The icon is 'ICO_EV' in capitals, which matches no rule, so the fallback label is used.
    EXPECT_EQ(mgr->GetRecommendedQuestInfo(3002, nullptr).typeLabel, "NORMAL QUEST");
    EXPECT_TRUE(mgr->GetRecommendedQuestInfo(3003, nullptr).active);
    EXPECT_EQ(mgr->recommended.count(3999), 0u) << "an unknown id in the saved list adds nothing";

    // The script answers an ongoing quest; the saved list hid 1001 from the quest text display.
    mgr->LoadOngoingQuestInfo(1001, ServerPart());
    // LoadOngoingQuestInfo stored the server's record and then asked the script's functions for
    // the rest, so both sources meet in one record.
    const CQuestInfo& q = mgr->GetQuestInfo(1001, &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(q.title, "Boars of Velmor Fields");
    EXPECT_EQ(q.iconName, "ico_dq_hunt");
    EXPECT_EQ(q.typeLabel, "DAILY QUEST");
    EXPECT_EQ(q.summary, "Drive off the boars.");
    EXPECT_EQ(q.npcSprite, "velmor_guard");
    EXPECT_EQ(q.npcMap, "velmor");
    EXPECT_EQ(q.rewardExp, "1200");
    EXPECT_EQ(q.rewardJobExp, "800");
    EXPECT_EQ(q.npcX, 150);
    EXPECT_EQ(q.npcY, 120);
    // The first value the script returns is "not hidden(id)", and 1001 is in the saved ongoing
    // list, so the simple view is off.
    EXPECT_FALSE(q.simpleView);
    EXPECT_FALSE(q.active) << "the server's part stays";
    EXPECT_EQ(q.endDay, 24);
    EXPECT_STREQ(q.huntMobName[0], "Boar");
    // The C++ raw string passes the backslashes on and Lua turns them into a quote, a carriage
    // return and line feeds, so the manager receives real control characters.
    EXPECT_EQ(q.descriptions,
              (std::vector<std::string>{"The fields are \"overrun\".", "Hunt\rtwenty\nboars."}));
    // One record for each AddOngoingRewardInfo call, in the order of the calls.
    ASSERT_EQ(q.rewardItems.size(), 2u);
    EXPECT_EQ(q.rewardItems[1].itemId, 502);
    EXPECT_EQ(q.rewardItems[1].count, 1);
}

TEST_F(QuestTest, TheScriptsEscapesAreUndone) {
    // The script consists of bare calls and defines no functions. The load returns false, yet what
    // the calls stored stays readable. Lua halves the backslashes, so the manager gets a literal
    // backslash followed by r, n or a quote.
    ASSERT_FALSE(LoadQuestScript(R"(
        AddOngoingDescription(5, 'a\\rb\\nc\\"d\\\\n')
        AddRecommendedQuestInfo(6, 1, 'x\\ny')
    )"));
    // The end of the text arrives as two backslashes and an n. The first backslash stays and the
    // remaining pair becomes a line feed: a double backslash is not an escape of its own here.
    EXPECT_EQ(mgr->GetQuestInfo(5, nullptr).descriptions, std::vector<std::string>{"a\rb\nc\"d\\\n"});
    EXPECT_EQ(mgr->GetRecommendedQuestInfo(6, nullptr).textLists[1], std::vector<std::string>{"x\ny"});
}

TEST_F(QuestTest, ReloadingAQuestReplacesItsRecordAndTheScriptFillsItAnew) {
    ASSERT_TRUE(LoadQuestScript(kScript));
    mgr->LoadOngoingQuestInfo(1001, ServerPart());
    // An extra line that only a replaced record can lose.
    mgr->OngoingAt(1001).descriptions.push_back("stale");
    CQuestInfo again = ServerPart();
    again.active = true;
    mgr->LoadOngoingQuestInfo(1001, again);
    const CQuestInfo& q = mgr->GetQuestInfo(1001, nullptr);
    EXPECT_TRUE(q.active);
    // Two lines, not five: the old two and "stale" are gone before the script adds its own again.
    EXPECT_EQ(q.descriptions.size(), 2u);
    EXPECT_EQ(q.rewardItems.size(), 2u);

    // A server repeat only changes the state: texts and entries stay.
    EXPECT_TRUE(mgr->SetOngoingState(1001, false));
    // The reference taken before the call shows the new state, so the record was changed in place
    // and not replaced.
    EXPECT_FALSE(q.active);
    EXPECT_EQ(q.title, "Boars of Velmor Fields");
    EXPECT_EQ(q.descriptions.size(), 2u);
    // For an unknown id both setters return false and create no record, which the size check below
    // confirms.
    EXPECT_FALSE(mgr->SetOngoingState(7, true));
    EXPECT_FALSE(mgr->SetOngoingSimpleView(7, true));
    EXPECT_EQ(mgr->ongoing.size(), 1u);
}

TEST_F(QuestTest, AQuestTheScriptDoesNotKnowIsStoredWithEmptyTexts) {
    ASSERT_TRUE(LoadQuestScript(kScript));
    // Clears what loading the script may have reported, so that the count below belongs to this
    // quest alone.
    boxes.clear();
    mgr->LoadOngoingQuestInfo(4242, ServerPart());
    bool found = false;
    const CQuestInfo& q = mgr->GetQuestInfo(4242, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(q.title, "");
    // Empty, not "NORMAL QUEST": the label is derived from the script's answer, and here there was
    // none.
    EXPECT_EQ(q.typeLabel, "");
    EXPECT_TRUE(q.simpleView);
    EXPECT_EQ(q.endYear, 2026);
    // Only GetOngoingQuestInfoByID raises an error. The description and reward functions fall back
    // to an empty table for an unknown id, so one box is expected.
    EXPECT_EQ(boxes.size(), 1u) << "the script's error is reported";
}

TEST_F(QuestTest, TypeLabelsTakeTheFirstRuleWhoseKeyOccurs) {
    // The key may stand anywhere in the icon name, and case matters. The order of the rules
    // decides, not the position in the name: "ico_dq_ico_ep" has the daily key first but takes the
    // episode label.
    const struct {
        const char* icon;
        const char* label;
    } cases[] = {
        {"ico_ep", "EPISODE QUEST"},
        {"x_ico_dq_y", "DAILY QUEST"},
        {"ico_lq", "LOCAL QUEST"},
        {"ico_jq", "JOB QUEST"},
        {"ico_gq", "GUIDE QUEST"},
        {"ico_ev", "EVENT QUEST"},
        {"ico_dq_ico_ep", "EPISODE QUEST"},
        {"ICO_EP", "NORMAL QUEST"},
        {"", "NORMAL QUEST"},
        {"ico_", "NORMAL QUEST"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CRenewQuestMgr::TypeLabelOf(c.icon), c.label) << c.icon;
}

TEST_F(QuestTest, LookupsOfUnknownIdsInsertNothing) {
    // An unknown id gives a default record that is kept outside the map. It is active and has the
    // simple view on, like a new quest.
    CQuestInfo& empty = mgr->GetQuestInfo(77, nullptr);
    EXPECT_TRUE(empty.active);
    EXPECT_TRUE(empty.simpleView);
    EXPECT_EQ(empty.title, "");
    EXPECT_EQ(empty.huntCount, 0);
    // Starts as true, so the lookup has to write false itself.
    bool found = true;
    // Another unknown id through the base lookup gives the same object. The cast makes both sides
    // pointers to the base type, so the addresses can be compared.
    EXPECT_EQ(&mgr->GetQuestBaseInfo(78, &found), static_cast<CQuestBaseInfo*>(&empty));
    EXPECT_FALSE(found);
    EXPECT_TRUE(mgr->ongoing.empty());
    EXPECT_FALSE(mgr->GetRecommendedBaseInfo(79, &found).title.size());
    EXPECT_FALSE(found);
    EXPECT_TRUE(mgr->recommended.empty());
    // This setter needs an existing record, unlike the title and summary setters below, which
    // create one.
    EXPECT_FALSE(mgr->SetRecommendedActive(79, false));
    EXPECT_TRUE(mgr->recommended.empty());
    // The inserting lookups and setters make default records.
    mgr->SetRecommendedTitle(80, "Ferry");
    mgr->SetRecommendedSummary(81, "Cross the river.");
    EXPECT_EQ(mgr->GetRecommendedQuestInfo(80, nullptr).title, "Ferry");
    EXPECT_EQ(mgr->GetRecommendedQuestInfo(81, nullptr).summary, "Cross the river.");
    EXPECT_TRUE(mgr->OngoingAt(82).active);
    // Only OngoingAt(82) added a record here; the earlier lookups of 77 and 78 left no trace.
    EXPECT_EQ(mgr->ongoing.size(), 1u);
}

TEST_F(QuestTest, RecommendedRowsReplaceAndListIndexesOutsideThreeAreIgnored) {
    // Covers three rules in one run: a second insert of id 5 replaces the whole record, list
    // indexes other than 0 to 2 are dropped, and switching off an unknown id does nothing. Adding
    // a text to list 0 of the unknown id 7 does create a record.
    ASSERT_FALSE(LoadQuestScript(R"(
        InsertRecommededQuestInfo(5, 'First', 'ico_ev', 's', 'i', 'n', 'm', 1, 2)
        AddRecommendedQuestInfo(5, 1, 'kept?')
        InsertRecommededQuestInfo(5, 'Second', 'ico_jq', 's', 'i', 'n', 'm', 1, 2)
        AddRecommendedQuestInfo(6, 3, 'no list three')
        AddRecommendedQuestInfo(6, -1, 'no list minus one')
        AddRecommendedQuestInfo(7, 0, 'alone')
        SetRecommendedQuestActive(8)
        SetRecommendedQuestActive(7)
        SetRecommendedQuestActive('7')
    )"));
    const CRecommendedQuestInfo& five = mgr->GetRecommendedQuestInfo(5, nullptr);
    EXPECT_EQ(five.title, "Second");
    EXPECT_EQ(five.typeLabel, "JOB QUEST");
    // The text added between the two inserts went away with the first record.
    for (const auto& list : five.textLists)
        EXPECT_TRUE(list.empty());
    // The index is checked before a record is made, so the two dropped texts do not leave an empty
    // quest behind.
    EXPECT_EQ(mgr->recommended.count(6), 0u);
    const CRecommendedQuestInfo& seven = mgr->GetRecommendedQuestInfo(7, nullptr);
    EXPECT_EQ(seven.textLists[0], std::vector<std::string>{"alone"});
    // Still inactive after the repeated call, so the function is not a toggle.
    EXPECT_FALSE(seven.active);
    EXPECT_EQ(mgr->recommended.count(8), 0u);
}

// Quest ids and reward values keep the low 32 bits of the script's number.
TEST_F(QuestTest, IdsKeepTheirLowBits) {
    // 4294967297 is 2^32 + 1 and leaves 1 as quest id. The count 2.9 loses its fraction and
    // becomes 2.
    ASSERT_FALSE(LoadQuestScript(R"(
        AddOngoingRewardInfo(4294967297, -1, 2.9)
        AddOngoingDescription(-1, 'minus one')
    )"));
    ASSERT_EQ(mgr->ongoing.count(1), 1u);
    ASSERT_EQ(mgr->GetQuestInfo(1, nullptr).rewardItems.size(), 1u);
    EXPECT_EQ(mgr->GetQuestInfo(1, nullptr).rewardItems[0].itemId, -1);
    EXPECT_EQ(mgr->GetQuestInfo(1, nullptr).rewardItems[0].count, 2);
    // The id -1 has all 32 bits set, which is 0xFFFFFFFF as an unsigned key.
    EXPECT_EQ(mgr->GetQuestInfo(0xFFFFFFFFu, nullptr).descriptions, std::vector<std::string>{"minus one"});
}

// A wrong argument raises the script's own error: the file stops there and reports it, and what
// was stored before stays.
TEST_F(QuestTest, AWrongArgumentStopsTheScriptAndKeepsWhatCameBefore) {
    // Wrong types and missing arguments. In both InsertRecommededQuestInfo lines the faulty
    // argument comes after good ones, so a record made too early would be found under id 2.
    const char* calls[] = {
        "AddOngoingDescription(1, {})",
        "AddOngoingDescription('one', 'x')",
        "AddOngoingRewardInfo(1, 501)",
        "InsertRecommededQuestInfo(2, 'a', 'b', 'c', 'd', 'e', 'f', 1)",
        "InsertRecommededQuestInfo(2, 'a', 'b', 'c', {}, 'e', 'f', 1, 2)",
        "AddRecommendedQuestInfo(2, 'x', 'text')",
        "SetRecommendedQuestActive()",
    };
    for (const char* call : calls) {
        // A new manager for each call, so "before" is stored once. CreateInstance moves the global
        // pointer, and the fixture's copy has to follow it or it would name the destroyed object.
        CRenewQuestMgr::DestroyInstance();
        ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
        mgr = g_renewQuestMgr;
        boxes.clear();
        // The call stands between two additions: the first shows that the script ran up to it, the
        // second must not be reached.
        LoadQuestScript(std::string("AddOngoingDescription(9, 'before')\n") + call +
                        "\nAddOngoingDescription(9, 'after')");
        EXPECT_EQ(mgr->GetQuestInfo(9, nullptr).descriptions, std::vector<std::string>{"before"}) << call;
        ASSERT_FALSE(boxes.empty()) << call;
        // The wording is that of Lua's argument checks and has to reach the box.
        EXPECT_NE(boxes[0].find("bad argument"), std::string::npos) << call << ": " << boxes[0];
        EXPECT_EQ(mgr->recommended.count(2), 0u) << call;
    }
}

TEST_F(QuestTest, RemovingAndRefreshingReachTheTwoWindows) {
    // The quest text display is a member of the manager; it is put in its place.
    auto* text = new SpyWindow;
    g_windowMgr.AddWindow(text);
    // The manager finds the display through this slot, not through the list of added windows, so
    // both steps are needed.
    g_windowMgr.m_members[kWndQuestDisplay] = text;
    SpyWindow* quests = static_cast<SpyWindow*>(g_windowMgr.MakeWindow(kWndRenewQuest));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(quests, nullptr);
    mgr->OngoingAt(5);
    // OngoingAt and the window setup may have left marks; both are cleared so that only
    // RemoveOngoing is measured.
    text->m_isDirty = 0;
    quests->m_msgs.clear();
    mgr->RemoveOngoing(5);
    EXPECT_TRUE(mgr->ongoing.empty());
    // The two windows are reached in different ways: the display is only marked for redrawing,
    // while the quest window gets message 23 with 1 as its first value.
    EXPECT_EQ(text->m_isDirty, 1);
    ASSERT_EQ(quests->m_msgs.size(), 1u);
    EXPECT_EQ(quests->m_msgs[0].msg, 23);
    EXPECT_EQ(quests->m_msgs[0].a, 1);
    EXPECT_EQ(quests->m_msgs[0].sender, nullptr);
    mgr->RemoveOngoing(5); // an unknown id only refreshes
    EXPECT_EQ(quests->m_msgs.size(), 2u);
    // A new window manager has neither window, so the refresh below must check for them before it
    // uses them.
    g_windowMgr = UIWindowMgr();
    CRenewQuestMgr::RefreshWindows(); // without the windows: nothing to reach
}
