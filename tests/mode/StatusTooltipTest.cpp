// The status icons' description balloon: which icon the mouse is over in the columns at the
// screen's right edge, the description lines with the time in its line, time texts, expired
// icons, descriptions that fail or never end, and screens too low for a row of icons.
#include "ChatFixture.h"
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "mode/game/balloons/StatusTooltip.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "ui/controls/UIBalloonText.h"

namespace {

using modereplay::SStatusIconEntry;

// The fixture is its own tooltip host: the tooltip asks it for the screen size, the time line's
// number and the description lines, and it answers from the maps a test fills. Hover hands over
// the mouse position, the icon entries and their drawn order; the tests then read the tooltip's
// icon id and balloon.
class Tooltips : public ChatTest, public StatusTooltipHost {
  protected:
    bool GetTimeLimitInfo(int icon, int* hasLimit, int* limitLine) override {
        auto it = limits.find(icon);
        if (it == limits.end())
            return false;
        *hasLimit = 1;
        *limitLine = it->second;
        return true;
    }
    bool GetStateIconDescript(int icon, int line, std::string* text, uint32_t* colour) override {
        ++descriptCalls;
        if (icon == kEndless) {
            *text = "again";
            return true;
        }
        auto it = lines.find(icon);
        if (it == lines.end())
            return false;
        *text = line <= static_cast<int>(it->second.size()) ? it->second[static_cast<size_t>(line - 1)] : "";
        *colour = 0x0000FF;
        return true;
    }
    int ScreenWidth() const override { return 800; }
    int ScreenHeight() const override { return screenH; }

    /// Twenty icons 1000..1019 in drawn order.
    void TwentyIcons() {
        for (int i = 0; i < 20; ++i) {
            icons.push_back({1000 + i, 0, {}});
            order.push_back(1000 + i);
        }
    }
    void Hover(int x, int y) { tooltip.UpdateStatusIconTooltip(x, y, icons, order); }
    bool Shown() const { return tooltip.m_stateInfoBalloon && tooltip.m_stateInfoBalloon->m_show; }

    static constexpr int kEndless = 77;
    static constexpr int kRight = 800 - 18;
    // Rows start at y 168 and are 35 apart, so ten of them reach 168 + 350 = 518 and an eleventh
    // would not fit.
    int screenH = 520; // ten icons a column
    std::map<int, int> limits;
    std::map<int, std::vector<std::string>> lines;
    int descriptCalls = 0;
    std::vector<SStatusIconEntry> icons;
    std::vector<int> order;
    // Declared last, so it is built after the members its host answers from and destroyed before
    // them.
    CStatusTooltip tooltip{*this};
};

TEST_F(Tooltips, TheIconUnderTheMouse) {
    TwentyIcons();
    for (int i = 0; i < 20; ++i)
        lines[1000 + i] = {"icon " + std::to_string(i)};
    // kRight is 782, and columns are 45 apart. Icons fill a column downwards before the next one
    // to the left, so icon 19 is in column 1, row 9, whose top is 168 + 315 = 483.
    const struct {
        const char* where;
        int x, y;
        int shown; // -1: no icon
    } cases[] = {
        {"first column, first row", kRight - 10, 180, 0},
        {"first column, third row", kRight - 10, 168 + 2 * 35 + 10, 2},
        {"second column", kRight - 50, 180, 10},
        {"second column, last row", kRight - 50, 168 + 9 * 35 + 10, 19},
        {"gap between the columns", kRight - 35, 180, -1},
        {"gap between the rows", kRight - 10, 168 + 32, -1},
        {"left of the columns", kRight - 76, 180, -1},
        {"right of the screen's edge", kRight + 1, 180, -1},
        {"above the first row", kRight - 10, 167, -1},
    };
    for (const auto& c : cases) {
        tooltip.m_stateInfoIconId = -1;
        Hover(c.x, c.y);
        if (c.shown < 0) {
            EXPECT_FALSE(Shown()) << c.where;
            continue;
        }
        ASSERT_TRUE(Shown()) << c.where;
        EXPECT_EQ(tooltip.m_stateInfoIconId, 1000 + c.shown) << c.where;
        EXPECT_EQ(tooltip.m_stateInfoBalloon->m_lines, std::vector<std::string>{"icon " + std::to_string(c.shown)})
            << c.where;
        const UITransBalloonText& b = *tooltip.m_stateInfoBalloon.Get();
        // Integer division gives the column, the remainder the row. For icon 19, x is 782 - 45 -
        // 30 = 707 less the balloon's width; y is 315 + 171 = 486, or less when the balloon is
        // higher than 34 and has to move up to stay on the screen.
        EXPECT_EQ(b.m_x, kRight - c.shown / 10 * 45 - b.m_w - 30) << c.where;
        EXPECT_EQ(b.m_y, std::min(c.shown % 10 * 35 + 171, screenH - b.m_h)) << c.where;
    }
}

TEST_F(Tooltips, DescriptionWithItsTimeLine) {
    const uint32_t now = plat::TimeMs();
    // 3723 s are 1 hour, 2 minutes and 3 seconds, the three parts of the expected text.
    icons = {{500, static_cast<int32_t>(now + 3723 * 1000), {}}};
    order = {500};
    lines[500] = {"Blessing", "Ends in %s", "Strength +100%", ""};
    limits[500] = 2;
    Hover(kRight - 10, 180);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(tooltip.m_stateInfoBalloon->m_lines,
              (std::vector<std::string>{"Blessing", "Ends in 1 m1697 2 m1807 3 m1808", "Strength +100%"}));
    EXPECT_EQ(tooltip.m_stateInfoBalloon->m_lineColors, (std::vector<uint32_t>{0x0000FF, 0x0000FF, 0x0000FF}));

    // The same icon again only refreshes its time line.
    Advance(2000);
    Hover(kRight - 10, 181);
    // After two seconds 3721 s are left, so only the seconds part changes, from 3 to 1.
    EXPECT_EQ(tooltip.m_stateInfoBalloon->m_lines[1], "Ends in 1 m1697 2 m1807 1 m1808");
}

TEST_F(Tooltips, TimeTexts) {
    const uint32_t now = plat::TimeMs();
    // Parts that are zero are left out: 60 s give minutes alone, 7200 s hours alone. A time
    // already past gives 0 seconds, not a negative number. The minute and second parts bring their
    // own leading space, the hour part none.
    const struct {
        int32_t end;
        std::string text;
    } cases[] = {
        {0, ""},
        {999999, ""},
        {static_cast<int32_t>(now + 59 * 1000), " 59 m1808"},
        {static_cast<int32_t>(now + 60 * 1000), " 1 m1807"},
        {static_cast<int32_t>(now + 7200 * 1000), "2 m1697"},
        {static_cast<int32_t>(now - 5000), " 0 m1808"},
    };
    for (const auto& c : cases) {
        const std::vector<SStatusIconEntry> list = {{600, c.end, {}}};
        EXPECT_EQ(tooltip.GetStatusTimeText(600, list), c.text) << c.end;
    }
    // Icon 12 has no entry in the list; its time comes from the entry of 42, and realId reports
    // that id.
    const std::vector<SStatusIconEntry> list = {{42, static_cast<int32_t>(now + 59 * 1000), {}}};
    int realId = 0;
    EXPECT_EQ(tooltip.GetStatusTimeText(12, list, &realId), " 59 m1808");
    EXPECT_EQ(realId, 42);
}

// While a replay plays, the icons' end times are on its play clock.
TEST_F(Tooltips, TimeTextsOfAReplayRunOnItsPlayClock) {
    CReplayMgr& replay = *CReplayMgr::GetInstance();
    // The clock and the flag are shared with other tests, so both are put back at the end. The
    // loop uses EXPECT, which goes on after a failure, so the restoring lines are still reached.
    const uint32_t savedClock = replay.clock;
    const int savedPlaying = g_replayPlaying;
    g_replayPlaying = 1;
    replay.clock = 30000;
    // From 30000, the end at 120000 is 90 s away; 30999 is 999 ms away, which rounds down to 0.
    // All three ends lie below the 999999 that gives no text outside a replay, yet they count
    // here.
    const struct {
        int32_t end;
        std::string text;
    } cases[] = {
        {120000, " 1 m1807 30 m1808"},
        {30999, " 0 m1808"}, // less than a second left
        {31000, " 1 m1808"},
    };
    for (const auto& c : cases) {
        const std::vector<SStatusIconEntry> list = {{600, c.end, {}}};
        EXPECT_EQ(tooltip.GetStatusTimeText(600, list), c.text) << c.end;
    }
    g_replayPlaying = savedPlaying;
    replay.clock = savedClock;
}

TEST_F(Tooltips, DescriptionsThatFailOrNeverEnd) {
    icons = {{kEndless, 0, {}}, {501, 0, {}}};
    order = {kEndless, 501};
    Hover(kRight - 10, 180);
    ASSERT_TRUE(Shown());
    EXPECT_LT(descriptCalls, 1000) << "an endless description stops";
    tooltip.m_stateInfoIconId = -1;
    // The first icon's balloon was up until now, so this also checks that a failed description
    // hides it.
    Hover(kRight - 10, 168 + 35 + 10); // icon 501 has no description at all
    EXPECT_FALSE(Shown());
}

TEST_F(Tooltips, ScreensTooLowForARowOfIcons) {
    TwentyIcons();
    // At a height of 520 the same point lies on the first icon. Even 203, which is 168 + 35,
    // leaves no row. These icons have no descriptions, so the id is checked as well as the hidden
    // balloon.
    for (int h : {100, 169, 203}) {
        screenH = h;
        Hover(kRight - 10, 180);
        EXPECT_FALSE(Shown()) << h;
        EXPECT_EQ(tooltip.m_stateInfoIconId, -1) << h;
    }
}

TEST_F(Tooltips, AmmunitionAndOverheatTellTheirOwnValues) {
    CItemRecord arrows;
    arrows.m_index = 9;
    arrows.m_itemName = "1750";
    arrows.m_count = 120;
    g_itemState.m_inventoryList = {arrows};
    g_equipState.m_ammoIndex = 9;
    icons = {{695, 0, {}}, {373, 0, {}}};
    order = {695, 373};
    lines[695] = {"Arrows"};
    lines[373] = {"Overheat"};
    g_overheat = {3, plat::TimeMs()};

    Hover(kRight - 10, 180);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(tooltip.m_stateInfoBalloon->m_lines, std::vector<std::string>{arrows.GetDisplayName() + " : 120"})
        << "the ammunition's count instead of its description";
    // The host answers with 0x0000FF, so this colour shows that the line did not come from it.
    EXPECT_EQ(tooltip.m_stateInfoBalloon->m_lineColors, std::vector<uint32_t>{0xFABEBE});

    Hover(kRight - 10, 168 + 35 + 10);
    EXPECT_EQ(tooltip.m_stateInfoBalloon->m_lines, (std::vector<std::string>{"Overheat", "m3026"}));
    Advance(10000);
    // The icon is unchanged, yet its lines still follow the counter. The limit is inclusive: at
    // exactly 10000 ms the counter holds, 1 ms later it is gone.
    Hover(kRight - 10, 168 + 35 + 10);
    EXPECT_EQ(tooltip.m_stateInfoBalloon->m_lines.size(), 2u) << "the counter holds for 10 s";
    Advance(1);
    Hover(kRight - 10, 168 + 35 + 10);
    EXPECT_EQ(tooltip.m_stateInfoBalloon->m_lines, std::vector<std::string>{"Overheat"}) << "then falls to 0";
    EXPECT_EQ(g_overheat.counter, 0);

    g_itemState.m_inventoryList.clear();
    std::string text;
    uint32_t colour = 0;
    EXPECT_FALSE(::GetAmmoTooltip(695, &text, &colour)) << "no ammunition";
    EXPECT_FALSE(::GetAmmoTooltip(373, &text, &colour));
    // The counter is set again so that the refusal comes from the icon id and not from a counter
    // of 0.
    g_overheat = {3, plat::TimeMs()};
    EXPECT_FALSE(::GetOverheatTooltip(695, plat::TimeMs(), &text, &colour));
    g_overheat = {};
}

TEST_F(Tooltips, HuntObjectivesCountOrComplete) {
    CQuestInfo quest;
    std::snprintf(quest.huntMobName[0], CQuestInfo::kMobNameSize, "%s", "Mossling");
    quest.huntCurrent[0] = 3;
    quest.huntRequired[0] = 10;
    std::snprintf(quest.huntMobName[1], CQuestInfo::kMobNameSize, "%s", "Velmor Wolf");
    quest.huntCurrent[1] = quest.huntRequired[1] = 5;
    // A name as long as its field, without a zero.
    std::memset(quest.huntMobName[2], 'x', CQuestInfo::kMobNameSize);
    quest.huntRequired[2] = 1;
    // Reaching the required count replaces the numbers with a message. The third name has no
    // terminator, so reading it must stop at kMobNameSize.
    const struct {
        int index;
        std::string text;
    } cases[] = {
        {0, "Mossling [ 3 / 10 ]"},
        {1, "Velmor Wolf [ m2030 ]"},
        {2, std::string(CQuestInfo::kMobNameSize, 'x') + " [ 0 / 1 ]"},
        {3, ""},
        {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatHuntObjective(quest, c.index), c.text) << c.index;
    quest.huntMobName[0][0] = 0;
    quest.huntFlags[0] = 1;
    EXPECT_EQ(FormatHuntObjective(quest, 0), CRenewQuestMgr::BuildQuestText(1, 0, 0) + " [ 3 / 10 ]")
        << "a hunt without a stored name is named by its flags";
}

TEST(TooltipFormat, OnlyTheOneValueIsSubstituted) {
    // Only the first %s is replaced; other percent signs stay as plain text, even %% and %n. The
    // value is not scanned again, so a value of %s comes out unchanged.
    const struct {
        const char* line;
        const char* value;
        const char* out;
    } cases[] = {
        {"Ends in %s", "5 sec", "Ends in 5 sec"},
        {"%d%% %s %s %n", "x", "%d%% x %s %n"},
        {"no value", "x", "no value"},
        {"%s", "%s", "%s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubstituteOnce(c.line, c.value), c.out) << c.line;
}

} // namespace
