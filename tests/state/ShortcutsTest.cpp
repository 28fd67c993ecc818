// Shortcut slots: the 7-byte layout, one copy of an item or skill per visible row (per-level skills
// may stand twice at different levels), the page and row offset, the reports to the mode, and slot
// numbers from outside the bar.
#include "SocialFixture.h"
#include "state/GameStateShortcuts.h"

namespace {

// Sets shortcut slots, their texts and cool-down displays through the global shortcut state, then
// reads back the slots and the slot numbers reported to the mode in message 253. The bar has 36
// slots in four rows of nine, and the two extra slots follow as 36 and 37. Page and row offset
// together choose the visible row, where duplicates are looked for; the offset also shifts the
// slot being written. The script function installed in SetUp decides which skills may stand twice
// at different levels.
class Shortcuts : public SocialTest {
  protected:
    void SetUp() override {
        SocialTest::SetUp();
        // Skill 28 is used per level; nothing else is.
        Scripts("function IsLevelUseSkill(id) return id == 28 end");
    }
    // Kind, id and count in one text, so that a failed comparison shows the whole slot.
    static std::string Slot(int i) {
        const SHORTCUT_SLOT s = g_shortcutState.GetShortcutSlot(i);
        return std::to_string(s.kind) + ":" + std::to_string(s.id) + ":" + std::to_string(s.count);
    }
};

// A slot is one byte of kind, four of id and two of signed count, low byte first: -2 is stored as
// FE FF, and 501 as F5 01 00 00. Slot 1 therefore takes bytes 7 to 13.
TEST_F(Shortcuts, SlotsAreSevenPackedLittleEndianBytes) {
    g_shortcutState.SetShortcut(1, 0x01020304, -2, 1);
    g_shortcutState.SetExtraShortcut(0, 501, 3, 1);
    const std::vector<uint8_t> regular = g_shortcutState.GetShortcutBytes(false);
    ASSERT_EQ(regular.size(), 252u);
    EXPECT_EQ(std::vector<uint8_t>(regular.begin() + 7, regular.begin() + 14),
              (std::vector<uint8_t>{1, 4, 3, 2, 1, 0xFE, 0xFF}));
    const std::vector<uint8_t> extra = g_shortcutState.GetShortcutBytes(true);
    ASSERT_EQ(extra.size(), 14u);
    EXPECT_EQ(std::vector<uint8_t>(extra.begin() + 7, extra.end()),
              (std::vector<uint8_t>{0, 0xF5, 1, 0, 0, 3, 0}));

    // Bytes in: a short block fills what it holds; the rest of the group is cleared.
    const uint8_t bytes[] = {1, 28, 0, 0, 0, 5, 0, 0, 1, 2};
    // Ten bytes fill slot 0 and the first three bytes of slot 1, whose id becomes 1 + 2 x 256 =
    // 513. Loading the regular block leaves the extra group alone, so slot 37 keeps its item until
    // the tail is cleared.
    g_shortcutState.SetShortcutBytes(bytes, sizeof bytes, false);
    EXPECT_EQ(Slot(0), "1:28:5");
    EXPECT_EQ(Slot(1), "0:513:0");
    EXPECT_EQ(Slot(2), "0:0:0");
    EXPECT_EQ(Slot(37), "0:501:3");
    g_shortcutState.ClearShortcutTail();
    EXPECT_EQ(Slot(37), "0:0:0");
    EXPECT_EQ(Slot(38), "0:0:0");
}

TEST_F(Shortcuts, DuplicatesOnTheVisibleRowAreClearedAndReportedFirst) {
    struct Case {
        const char* what;
        int oldKind, kind, id, oldCount, newCount;
        bool oldStays;
    } cases[] = {
        {"per-level skill at another level stays", 1, 1, 28, 3, 5, true},
        {"per-level skill at the same level goes", 1, 1, 28, 5, 5, false},
        {"other skill at another level goes", 1, 1, 29, 3, 5, false},
        {"item with another count goes", 0, 0, 501, 4, 9, false},
        {"same id of the other kind stays", 1, 0, 29, 3, 5, true},
    };
    for (const Case& c : cases) {
        g_shortcutState.m_nShortcutPage = 1;
        // The old copy on the visible row (slot 12), another on page 0 (slot 2).
        std::vector<uint8_t> bytes(252, 0);
        // Both copies are loaded as bytes, which puts them in place directly and replaces whatever
        // the previous case left in the bar.
        for (int at : {2, 12}) {
            bytes[size_t(at * 7)] = static_cast<uint8_t>(c.oldKind);
            bytes[size_t(at * 7 + 1)] = static_cast<uint8_t>(c.id);
            bytes[size_t(at * 7 + 2)] = static_cast<uint8_t>(c.id >> 8);
            bytes[size_t(at * 7 + 5)] = static_cast<uint8_t>(c.oldCount);
        }
        g_shortcutState.SetShortcutBytes(bytes.data(), bytes.size(), false);
        // Messages of the previous case must not be counted with this one.
        mode.m_msgs.clear();
        g_shortcutState.SetShortcut(c.kind, c.id, c.newCount, 15);
        EXPECT_EQ(g_shortcutState.GetShortcutSlot(12).id != 0, c.oldStays) << c.what;
        EXPECT_EQ(g_shortcutState.GetShortcutSlot(2).id, c.id) << c.what; // another page is not touched
        EXPECT_EQ(Slot(15),
                  std::to_string(c.kind) + ":" + std::to_string(c.id) + ":" + std::to_string(c.newCount))
            << c.what;
        // The cleared duplicate is reported before the new slot; a copy that stays is not reported
        // at all.
        EXPECT_EQ(mode.Args(253), c.oldStays ? std::vector<intptr_t>{15} : std::vector<intptr_t>({12, 15}))
            << c.what;
    }
}

TEST_F(Shortcuts, RowOffsetWrapsRoundTheBar) {
    g_shortcutState.m_nShortcutPage = 3;
    g_shortcutState.m_nShortcutRowOffset = 1;
    g_shortcutState.SetShortcut(0, 501, 1, 4); // 27 + 9 wraps to row 0; slot 4 + 9 is 13
    EXPECT_EQ(mode.Args(253), std::vector<intptr_t>{13});
    EXPECT_EQ(Slot(13), "0:501:1");
    g_shortcutState.m_nShortcutRowOffset = 0;
    g_shortcutState.m_nShortcutPage = 1;
    // The target, slot 2, lies outside the visible row. The search still covers 9 to 17, because
    // it follows the page and not the slot being set.
    g_shortcutState.SetShortcut(0, 501, 1, 2); // the visible row is 9-17: the copy in 13 goes
    EXPECT_EQ(g_shortcutState.GetShortcutSlot(13).id, 0);
    EXPECT_EQ(Slot(2), "0:501:1");

    g_shortcutState.m_nShortcutPage = 0;
    g_shortcutState.m_nShortcutRowOffset = 3;
    mode.m_msgs.clear();
    g_shortcutState.SetShortcut(0, 502, 1, 8); // row 27-35, target 35
    EXPECT_EQ(mode.Args(253), std::vector<intptr_t>{35});
    g_shortcutState.SetShortcut(0, 503, 1, 35); // 35 + 27 wraps to 26
    EXPECT_EQ(mode.Args(253), std::vector<intptr_t>({35, 26}));
    g_shortcutState.m_nShortcutRowOffset = 5;
    // The wrap takes off 36 once and is not a remainder: 35 + 45 - 36 = 44 is still too high and
    // the call is dropped, whereas a remainder would have hit slot 8.
    g_shortcutState.SetShortcut(0, 504, 1, 35); // 35 + 45 is past the bar even after the wrap
    EXPECT_EQ(mode.Args(253), std::vector<intptr_t>({35, 26}));
}

// The other slots of the row are empty too, with the same id 0, yet only slot 7 is reported: empty
// slots do not count as duplicates of each other.
TEST_F(Shortcuts, ClearingAnEmptySlotIsStillReported) {
    g_shortcutState.SetShortcut(1, 0, 0, 7);
    EXPECT_EQ(mode.Args(253), std::vector<intptr_t>{7});
    EXPECT_EQ(Slot(7), "0:0:0");
}

TEST_F(Shortcuts, SlotNumbersOutsideTheBarChangeNothing) {
    g_shortcutState.SetShortcut(0, 501, 1, 0);
    g_shortcutState.SetExtraShortcut(0, 601, 1, 0);
    g_shortcutState.SetShortcutText("Healing Draught", 501, 0);
    const std::vector<uint8_t> before = g_shortcutState.GetShortcutBytes(false);
    mode.m_msgs.clear();
    // 36 and 37 are real slots, but they belong to the extra group; the regular setters must
    // refuse them, or they would overwrite it.
    for (int bad : {-1, 36, 37, 1000}) {
        g_shortcutState.SetShortcut(0, 777, 1, bad);
        g_shortcutState.SetShortcutText("x", 9, bad);
        g_shortcutState.SetShortcutTextOnly("x", bad);
        g_shortcutState.SetShortcutTextId(9, bad);
    }
    // Extra slots are given to their setter as 0 and 1, not as 36 and 37.
    for (int bad : {-1, 2, 36})
        g_shortcutState.SetExtraShortcut(0, 777, 1, bad);
    EXPECT_TRUE(mode.m_msgs.empty());
    EXPECT_EQ(g_shortcutState.GetShortcutBytes(false), before);
    EXPECT_EQ(Slot(36), "0:601:1");
    EXPECT_EQ(Slot(37), "0:0:0");
    EXPECT_STREQ(g_shortcutState.GetShortcutText(0), "Healing Draught");
}

TEST_F(Shortcuts, ExtraSlotsKeepOneCopyWhateverTheKind) {
    g_shortcutState.SetExtraShortcut(0, 29, 1, 0);
    mode.m_msgs.clear();
    // Stricter than the bar, where the same id of the other kind may stay.
    g_shortcutState.SetExtraShortcut(1, 29, 4, 1); // same id, other kind and count, not per level
    EXPECT_EQ(mode.Args(253), std::vector<intptr_t>({36, 37}));
    EXPECT_EQ(Slot(36), "0:0:0");
    EXPECT_EQ(Slot(37), "1:29:4");
    g_shortcutState.SetExtraShortcut(1, 28, 2, 0);
    g_shortcutState.SetExtraShortcut(1, 28, 3, 1); // per level: both stay
    EXPECT_EQ(Slot(36), "1:28:2");
    EXPECT_EQ(Slot(37), "1:28:3");
}

TEST_F(Shortcuts, TextsKeepOneCopyOnTheVisiblePage) {
    g_shortcutState.ResetShortcutTexts();
    g_shortcutState.SetShortcutText("Plain Tunic", 5, 1);
    // Text and id must both match for the older copy to go; it then reads "nothing" with id 0.
    g_shortcutState.SetShortcutText("Plain Tunic", 5, 3);
    EXPECT_STREQ(g_shortcutState.GetShortcutText(1), "nothing");
    EXPECT_EQ(g_shortcutState.GetShortcutTextId(1), 0);
    EXPECT_EQ(g_shortcutState.GetShortcutTextId(3), 5);
    g_shortcutState.SetShortcutText("Plain Tunic", 6, 4); // another id: both stay
    EXPECT_STREQ(g_shortcutState.GetShortcutText(3), "Plain Tunic");

    // Compares the text alone and clears only the text, so slot 3 ends up reading "nothing" while
    // still holding id 5.
    g_shortcutState.SetShortcutTextOnly("Plain Tunic", 7); // ids are kept
    EXPECT_STREQ(g_shortcutState.GetShortcutText(3), "nothing");
    EXPECT_EQ(g_shortcutState.GetShortcutTextId(3), 5);

    // An empty text clears the slot, and the id 9 given with it is not stored.
    g_shortcutState.SetShortcutText("", 9, 7);
    EXPECT_STREQ(g_shortcutState.GetShortcutText(7), "nothing");
    EXPECT_EQ(g_shortcutState.GetShortcutTextId(7), 0);
    g_shortcutState.ClearShortcutTextIds();
    EXPECT_EQ(g_shortcutState.GetShortcutTextId(4), 0);
}

/// A cool-down of a skill with a wipe on each of the shortcut slots.
RunningCooldown Cooldown(int skillId, uint32_t endTime, std::initializer_list<int> slots) {
    RunningCooldown c;
    c.skillId = skillId;
    c.endTime = endTime;
    for (int slot : slots)
        c.shortcutTimers.emplace_back(slot, 0, 0, 500, 0, 0, 0);
    return c;
}
// The slots that still have a wipe, in the order of the timers.
std::vector<int> Slots(const RunningCooldown& c) {
    std::vector<int> out;
    for (const CCooltimer& t : c.shortcutTimers)
        out.push_back(t.m_slotIndex);
    return out;
}

TEST_F(Shortcuts, ARunningCooldownLosesTheSlotOfAClearedDuplicate) {
    g_shortcutState.SetShortcut(1, 29, 1, 2);
    g_shortcutState.m_cooldowns.push_back(Cooldown(29, plat::TimeMs() + 500, {2, 20}));
    g_shortcutState.m_cooldowns.push_back(Cooldown(29, plat::TimeMs() - 1, {2})); // already over
    // Skill 29 is not used per level, so the copy in slot 2 goes. The running cool-down loses its
    // wipe there and keeps the one on slot 20; the finished one is left as it was.
    g_shortcutState.SetShortcut(1, 29, 1, 5);
    EXPECT_EQ(Slots(g_shortcutState.m_cooldowns.front()), std::vector<int>{20});
    EXPECT_EQ(Slots(g_shortcutState.m_cooldowns.back()), std::vector<int>{2});
    // No skill was ever put in slot 20, so the wipe is found by its slot number and not through
    // the content of the slot.
    g_shortcutState.SetShortcut(1, 0, 0, 20); // clearing a skill slot drops its display
    EXPECT_TRUE(g_shortcutState.m_cooldowns.front().shortcutTimers.empty());
}

} // namespace
