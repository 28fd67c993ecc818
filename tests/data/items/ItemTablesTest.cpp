// The item text tables read from loose files, the fallback to the item data script, the lookups
// that never fail, and broken tables.
#include "../DataTestSupport.h"

#include "data/tables/ItemInfoMgr.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "platform/text/Codepage.h"

#include <cstring>

namespace {

// Writes small table files into the test's client folder, loads them with LoadItemTables and reads
// the result back through the lookup functions. Tests that need script data first create and load
// g_itemInfoMgr, because LoadItemTables takes what it needs from the manager while it runs. An
// item.txt, even an empty one, shuts out both the display tables and the script; without it those
// sources are merged in a fixed order. Problems show up as entries in boxes, so tests that expect
// silence also write a move table.
class ItemTables : public ClientFolderTest {
  protected:
    void TearDown() override {
        // The descriptions hold pointers into the manager's strings, so the tables are cleared
        // before the manager goes.
        ClearItemTables();
        CItemInfoMgr::DestroyInstance();
        ClientFolderTest::TearDown();
    }
    void Table(const std::string& name, const std::string& content) { Write("data\\" + name, content); }
    // Keeps a missing string apart from an empty one in the comparisons, and avoids building a
    // std::string from null, which is undefined.
    static std::string S(const char* p) { return p ? p : "<null>"; }
    static std::vector<std::string> Lines(const std::vector<const char*>& v) {
        std::vector<std::string> out;
        for (const char* p : v)
            out.push_back(S(p));
        return out;
    }
    // One complete row: the item id and eight flags, of which the first and the last are set.
    void WriteMoveTable() { Table("ItemMoveInfoV5.txt", "501 1 0 0 0 0 0 0 1 \r\n"); }
};

TEST_F(ItemTables, ItemFileRecords) {
    // Item 501 ends with the marker line and shares one name and description between both states;
    // 502 gives separate ones. Underscores in names become spaces.
    Table("item.txt", "501#\r\nHealing_Draught#\r\nHeals a little.\r\nWeight: 7\r\n#\r\n"
                      "idenitfied equal unidentified#\r\n"
                      "502#\r\nApple#\r\nRound.\r\n#\r\nUnknown_Fruit#\r\nSomething.\r\n#\r\n");
    WriteMoveTable();
    LoadItemTables();
    EXPECT_TRUE(boxes.empty());
    const ITEM_DESC& potion = FindItemDesc(501);
    EXPECT_EQ(S(potion.identifiedName), "Healing Draught");
    EXPECT_EQ(S(potion.unidentifiedName), "Healing Draught");
    // The text before the closing # ends with a line break, so splitting it leaves one empty line
    // at the end.
    EXPECT_EQ(Lines(potion.identifiedDesc), (std::vector<std::string>{"Heals a little.", "Weight: 7", ""}));
    EXPECT_EQ(Lines(potion.unidentifiedDesc), Lines(potion.identifiedDesc));
    const ITEM_DESC& apple = FindItemDesc(502);
    EXPECT_EQ(S(apple.identifiedName), "Apple");
    EXPECT_EQ(S(apple.unidentifiedName), "Unknown Fruit");
    EXPECT_EQ(Lines(apple.identifiedDesc), (std::vector<std::string>{"Round.", ""}));
    EXPECT_EQ(Lines(apple.unidentifiedDesc), (std::vector<std::string>{"Something.", ""}));
    // An item shows the lines of its identified state.
    CItemRecord item;
    item.SetItemId(502);
    item.m_isIdentified = 0;
    EXPECT_EQ(Lines(item.GetDescription()), (std::vector<std::string>{"Something.", ""}));
    item.m_isIdentified = 1;
    EXPECT_EQ(Lines(item.GetDescription()), (std::vector<std::string>{"Round.", ""}));
    item.SetItemId(999);
    EXPECT_TRUE(item.GetDescription().empty()) << "an unknown item has no lines";
}

TEST_F(ItemTables, ItemFileWinsOverDisplayTablesAndScript) {
    Table("item.txt", "501#\r\nFrom_item#\r\n#\r\nidenitfied equal unidentified#\r\n");
    Table("EventIdNum2ItemDisplayNameTable.txt", "501#From_table#\r\n");
    Table("EventIdNum2itemDescTable.txt", "501#\r\nfrom table\r\n");
    Write("System/iteminfo_true.lub", "function main() AddItem(503, 'u', 'ur', 'Scripted', 'ir', 1, 2) "
                                      "return true, 'good' end");
    ASSERT_TRUE(CItemInfoMgr::CreateInstance());
    // The script is loaded before the tables, so the missing 503 below is due to item.txt and not
    // to an unloaded manager.
    ASSERT_TRUE(g_itemInfoMgr->Load());
    WriteMoveTable();
    LoadItemTables();
    EXPECT_EQ(S(FindItemDesc(501).identifiedName), "From item");
    // The empty description in item.txt counts as one empty line. A second line would mean that
    // the display table had been added.
    EXPECT_EQ(FindItemDesc(501).identifiedDesc.size(), 1u);
    EXPECT_EQ(FindItemDesc(503).identifiedName, nullptr) << "the script's items are not copied";
}

TEST_F(ItemTables, AnEmptyItemFileStillKeepsTheDisplayTablesUnread) {
    Table("item.txt", "");
    Table("EventIdNum2ItemDisplayNameTable.txt", "501#From_table#\r\n");
    WriteMoveTable();
    LoadItemTables();
    // The presence of item.txt decides, not its content: the name in the display table stays
    // unread.
    EXPECT_EQ(FindItemDesc(501).identifiedName, nullptr);
    EXPECT_EQ(S(FindItemDesc(0).identifiedName), "Unknown Item");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ItemTables, WithoutItemFilesTheDisplayTablesAndTheScriptFillTheMap) {
    GetDataHooks().serviceType = [] { return 1; }; // no letter mirroring
    // The EventNum2 tables fill the unidentified side and the EventIdNum2 tables the identified
    // side.
    Table("EventNum2ItemDisplayNameTable.txt", "501#Unknown_Draught#502#");
    // Text before the first id line belongs to no item and is dropped, as is the blank line after
    // "line a".
    Table("EventNum2itemDescTable.txt", "line zero\r\n501#\r\nline a\r\n\r\n502#\r\nline b\r\n");
    Table("EventIdNum2ItemDisplayNameTable.txt", "501#Healing_Draught#\r\n");
    Table("EventIdNum2itemDescTable.txt", "501#\r\nknown line\r\n");
    Table("EventIdNum2ItemResNameTable.txt", "501#draught_healing#\r\n");
    // The description line comes before AddItem on purpose: AddItem sets names and numbers but
    // keeps lines already collected for the id.
    Write("System/iteminfo_true.lub", "function main()\n"
                                      " AddItemIdentifiedDesc(501, 'script line')\n"
                                      " AddItem(501, 'su', 'sur', 'Script Potion', 'sir', 3, 7)\n"
                                      " AddItemEffectInfo(600, 5)\n"
                                      " return true, 'good'\nend\n");
    ASSERT_TRUE(CItemInfoMgr::CreateInstance());
    ASSERT_TRUE(g_itemInfoMgr->Load());
    WriteMoveTable();
    LoadItemTables();
    const ITEM_DESC& d = FindItemDesc(501);
    EXPECT_EQ(S(d.identifiedName), "Script Potion") << "the script's names replace the table's";
    // Descriptions add up where names are replaced: the table's line comes first, then the
    // script's.
    EXPECT_EQ(Lines(d.identifiedDesc), (std::vector<std::string>{"known line", "script line"}));
    EXPECT_EQ(Lines(d.unidentifiedDesc), (std::vector<std::string>{"line a"}));
    EXPECT_EQ(Lines(FindItemDesc(502).unidentifiedDesc), (std::vector<std::string>{"line b"}));
    EXPECT_EQ(S(d.identifiedResName), "draught_healing") << "resource names are read after the script";
    EXPECT_EQ(d.slotCount, 3);
    EXPECT_EQ(d.classNum, 7);
    const ITEM_DESC& effectOnly = FindItemDesc(600);
    // The effect call alone creates a record for 600, whose name is an empty string and not null.
    EXPECT_EQ(S(effectOnly.identifiedName), "");
    EXPECT_EQ(effectOnly.slotCount, 0);

    // The descriptions point into the item information: they go when it goes.
    CItemInfoMgr::DestroyInstance();
    EXPECT_EQ(FindItemDesc(501).identifiedName, nullptr);
}

TEST_F(ItemTables, DefaultsAndSmallTables) {
    Table("itemSlotTable.txt", "2301#16#2302#");
    // This table is read in threes: 2301, 10, 20 is complete, while 2302, 5 lacks its third value
    // and sets nothing.
    Table("itemParamTable.txt", "2301#10#20#2302#5#");
    Table("CardItemNameTable.txt", "4001#4002#4003#");
    Table("Num2CardIllustNameTable.txt", "4001#mossling#");
    Table("CardPrefixNameTable.txt", "4001#Lucky#4002#Quick#");
    // A card listed here has its text moved: 4002 ends up with suffix "Quick" and an empty prefix,
    // while 4001 keeps "Lucky" as prefix.
    Table("CardPostfixNameTable.txt", "4002#");
    Table("BookItemNameTable.txt", "7001#");
    Table("MetalProcessItemList.txt", "985#\r\nfirst\r\n\r\nsecond\r\n");
    WriteMoveTable();
    LoadItemTables();
    EXPECT_EQ(S(FindItemDesc(0).identifiedName), "Unknown Item");
    // Ids 0 and -1 both give the default entry, but an unknown positive id such as 12345 gives an
    // entry whose names are null. Callers have to handle both answers.
    EXPECT_EQ(S(FindItemDesc(-1).unidentifiedName), "Unknown Item");
    EXPECT_EQ(S(FindItemDesc(-1).identifiedResName), plat::codepage::K("사과"));
    EXPECT_EQ(Lines(FindItemDesc(0).identifiedDesc), (std::vector<std::string>{"Unknown Item"}));
    EXPECT_EQ(FindItemDesc(12345).identifiedName, nullptr);
    EXPECT_EQ(FindItemDesc(2301).equipLocation, 16);
    EXPECT_EQ(FindItemDesc(2301).params, (std::vector<int32_t>{10, 20}));
    EXPECT_TRUE(FindItemDesc(2302).params.empty()) << "an incomplete triple is ignored";
    EXPECT_EQ(S(FindCardNameEntry(0).illustName), "sorry");
    // Card lookups differ in the same way: id 0 has the illustration "sorry", an unknown card has
    // null texts.
    EXPECT_EQ(FindCardNameEntry(999).prefix, nullptr);
    EXPECT_EQ(S(FindCardNameEntry(4001).illustName), "mossling");
    EXPECT_EQ(S(FindCardNameEntry(4001).prefix), "Lucky");
    EXPECT_EQ(S(FindCardNameEntry(4002).prefix), "");
    EXPECT_EQ(S(FindCardNameEntry(4002).suffix), "Quick");
    EXPECT_TRUE(IsCard(4003));
    EXPECT_FALSE(IsCard(501));
    EXPECT_TRUE(IsBookItem(7001));
    EXPECT_EQ(Lines(FindMetalProcessLines(985)), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(FindMetalProcessLines(1).empty());
    const ItemMoveEntry& move = FindItemAuxEntry(501);
    EXPECT_EQ(move.itemId, 501);
    // Flags are counted after the id, so flags[0] is the second number of the row and flags[7] the
    // ninth.
    EXPECT_EQ(move.flags[0], 1);
    EXPECT_EQ(move.flags[1], 0);
    EXPECT_EQ(move.flags[7], 1);
    // A miss is recognised by itemId 0, since the lookup returns a reference and cannot return
    // null.
    EXPECT_EQ(FindItemAuxEntry(77).itemId, 0);
}

TEST_F(ItemTables, MissingMoveTableAndCutItemRecordsAreReported) {
    // Record 502 stops inside its description, with no closing #. The move table is left out on
    // purpose to cause the second box.
    Table("item.txt", "501#\r\nGood#\r\n#\r\nidenitfied equal unidentified#\r\n502#\r\nCut#\r\nno end");
    LoadItemTables();
    // The order of the boxes follows the order of loading: item.txt first, the move table after
    // it.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(boxes[0].text, plat::codepage::K("item.txt 스크립트를 확인해주세요."));
    EXPECT_EQ(boxes[1].text, "Can't open file");
    EXPECT_EQ(S(FindItemDesc(501).identifiedName), "Good") << "records before the cut one stay";
}

TEST_F(ItemTables, BrokenTablesNeverCrash) {
    // Missing separators, a cut double-byte character, over-long fields and stray ends.
    const std::string longName(5000, 'x');
    Table("item.txt", "#\r\n#\r\n" + longName + "#\r\n\xb0#\r\n");
    Table("eventItem.txt", "7#\r\n\xb0\xa1_\xb0#\r\n#\r\n");
    Table("itemParamTable.txt", "1#2");
    Table("CardPrefixNameTable.txt", "4001");
    // Three numbers where a row needs nine, so no entry for item 1 may appear.
    Table("ItemMoveInfoV5.txt", "1 2 3");
    LoadItemTables();
    EXPECT_EQ(FindItemAuxEntry(1).itemId, 0) << "an incomplete row is ignored";
    // Some report is required, but which of the tables raises it is left open.
    EXPECT_FALSE(boxes.empty());
}

TEST_F(ItemTables, SearchByName) {
    // Each record: id, name, an empty description, an empty unidentified name and description.
    Table("item.txt", "501#\r\nRed_apple#\r\n#\r\n#\r\n#\r\n502#\r\napple#\r\n#\r\n#\r\n#\r\n"
                      "4001#\r\nMossling_Card#\r\n#\r\n#\r\n#\r\n503#\r\nPear#\r\n#\r\n#\r\n#\r\n");
    Table("CardItemNameTable.txt", "4001#");
    Table("CardPrefixNameTable.txt", "4001#apple#");
    WriteMoveTable();
    LoadItemTables();
    // The last argument allows partial matches, which lets "Red apple" in. Card 4001 is found
    // through its prefix "apple", as its own name does not contain the word.
    EXPECT_EQ(FindItemIdsByName("apple", false, true), (std::vector<int>{501, 502, 4001}));
    EXPECT_EQ(FindItemIdsByName("apple", false, false), (std::vector<int>{502, 4001}));
    // With the second argument true the search covers cards alone, so 501 and 502 drop out.
    EXPECT_EQ(FindItemIdsByName("apple", true, true), (std::vector<int>{4001}));
    EXPECT_TRUE(FindItemIdsByName("kiwi", false, true).empty());
}

TEST_F(ItemTables, ItemInfoQueries) {
    Write("System/iteminfo_true.lub", "function main()\n"
                                      " AddItem(501, 'u', 'ur', 'First', 'ir', 3.7, -2.9)\n"
                                      " AddItemIdentifiedDesc(501, 'one')\n"
                                      " AddItem(501, 'u2', 'ur2', 'Second', 'ir2', 1, 4)\n"
                                      " AddItemIdentifiedDesc(501, 'two')\n"
                                      " AddItemEffectInfo(600, 5)\n"
                                      " AddItemIsCostume(700, true)\n"
                                      " AddItem(-5, 'n', 'n', 'n', 'n', 0, 0)\n"
                                      " return true, 'good'\nend\n");
    ASSERT_TRUE(CItemInfoMgr::CreateInstance());
    ASSERT_TRUE(g_itemInfoMgr->Load());
    const auto& r = g_itemInfoMgr->Records().at(501);
    EXPECT_EQ(r.identifiedName, "Second");
    EXPECT_EQ(r.slotCount, 1);
    // The second AddItem replaced the name and numbers of 501, but the lines added before and
    // after it are both kept.
    EXPECT_EQ(r.identifiedDesc.size(), 2u);
    EXPECT_EQ(g_itemInfoMgr->GetEffectId(600), 5);
    EXPECT_EQ(g_itemInfoMgr->GetEffectId(501), 0);
    // Three answers to tell apart: 5 is a stored effect, 0 a known item without one, and -1 an
    // item with no record.
    EXPECT_EQ(g_itemInfoMgr->GetEffectId(9999), -1);
    EXPECT_FALSE(g_itemInfoMgr->IsCostume(600));
    EXPECT_TRUE(g_itemInfoMgr->IsCostume(700));
    EXPECT_FALSE(g_itemInfoMgr->IsCostume(9999));
    EXPECT_EQ(g_itemInfoMgr->Records().count(9999), 0u) << "asking adds no record";
    EXPECT_EQ(g_itemInfoMgr->Records().count(-5), 1u);

    ItemDescMap table;
    const char* before[] = {"a", "b"};
    table[501].identifiedDesc.assign(before, before + 2);
    // SetItemInfo appends the script's lines behind those already in the map, while the name is
    // overwritten.
    g_itemInfoMgr->SetItemInfo(table);
    EXPECT_EQ(Lines(table[501].identifiedDesc), (std::vector<std::string>{"a", "b", "one", "two"}));
    EXPECT_EQ(S(table[501].identifiedName), "Second");
}

TEST_F(ItemTables, TruncationOfScriptNumbers) {
    Write("System/iteminfo_true.lub",
          "function main() AddItem(501, 'u', 'ur', 'i', 'ir', 3.7, -3.9) return true, 'good' end");
    ASSERT_TRUE(CItemInfoMgr::CreateInstance());
    ASSERT_TRUE(g_itemInfoMgr->Load());
    EXPECT_EQ(g_itemInfoMgr->Records().at(501).slotCount, 3);
    // Fractions are cut toward zero: -3.9 becomes -3, where rounding down would give -4.
    EXPECT_EQ(g_itemInfoMgr->Records().at(501).classNum, -3);
}

} // namespace
