// Display names of item records over tables written in the test, name colours, setters and the
// state records.
#include "../../support/ItemRecords.h"
#include "../DataTestSupport.h"

#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "data/tables/TableHooks.h"

namespace {

// Checks item records against a small world of tables that the fixture writes to files and loads
// before each test. The tests build records with Make and compare the composed name, the name
// colour, the setters and the fill functions, then send a record through its byte form and back.
// Names depend on the message texts, the item and card tables, the slot counts and two sets of
// hooks, so a changed row in SetUp can alter expected strings far below.
class ItemRecordTest : public ClientFolderTest {
  protected:
    void SetUp() override {
        ClientFolderTest::SetUp();
        // Message texts the names use, each distinct so the order can be read back.
        std::string msg;
        for (int id = 0; id < kMsgStringCount; ++id)
            msg += "m" + std::to_string(id) + "#\r\n";
        // The file has to exist before the load that follows it. Message 446 reads "m446", so a
        // number in an expected name tells which text was used.
        Write("data\\msgStringTable.txt", msg);
        LoadMsgStringTable();
        // A record is id, name, description up to a lone #, then the unidentified name and
        // description. The marker line replaces those last two and reuses the identified ones;
        // 1201 spells out its own, so it can show "Dagger".
        Write("data\\item.txt", "1201#\r\nKnife#\r\n#\r\nDagger#\r\n#\r\n"
                                "1202#\r\nCutter#\r\n#\r\nidenitfied equal unidentified#\r\n"
                                "9001#\r\nMossling_Egg#\r\n#\r\nidenitfied equal unidentified#\r\n"
                                "2634#\r\nRing#\r\n#\r\nidenitfied equal unidentified#\r\n"
                                "501#\r\nHealing_Draught#\r\n#\r\nHealing Draught?#\r\n#\r\n");
        Write("data\\CardItemNameTable.txt", "4001#4002#4003#");
        Write("data\\CardPrefixNameTable.txt", "4001#Lucky#4002#Quick#4003#Hard#");
        // Listing 4002 here turns its text "Quick" from a prefix into a suffix.
        Write("data\\CardPostfixNameTable.txt", "4002#");
        // An empty move table is enough here; without the file LoadItemTables reports an error
        // box.
        Write("data\\ItemMoveInfoV5.txt", "");
        ItemDescTable();
        LoadItemTables();
        // Slot counts come from the descriptions; set them as the item data script would.
        ItemDescTable()[1201].slotCount = 2;
        // Zero slots means no bracket after the name, and it makes every card on 1202 count as
        // beyond the slots in the colour test.
        ItemDescTable()[1202].slotCount = 0;
        GetTableHooks() = TableHooks{};
    }
    void TearDown() override {
        GetTableHooks() = TableHooks{};
        ClearItemTables();
        ResetMsgStringTable();
        ClientFolderTest::TearDown();
    }
    static CItemRecord Make(int id, int type, int refine, std::initializer_list<int> cards,
                            bool identified = true) {
        return vel::test::MakeItem(id, type, refine, cards, identified);
    }
};

TEST_F(ItemRecordTest, DisplayNames) {
    // Stands in for the lookup of a maker's name. Slots 2 and 3 hold the low and high 16 bits of
    // the id, so cards 1 and 2 give (2 << 16) | 1 = 0x00020001, "Smith". Other ids fail, and the
    // name then shows m581 in the maker's place.
    GetTableHooks().charName = [](uint32_t id, std::string& name) {
        if (id != 0x00020001)
            return false;
        name = "Smith";
        return true;
    };
    struct Case {
        const char* what;
        CItemRecord record;
        int service;
        const char* name;
    };
    // The second slot of a forged item packs strength in the high byte and element in the low
    // byte. In the cases below, strength 10 gives m460 and 5 gives m459; element 3 gives m451, 2
    // gives m454 and 0 gives m450.
    const int forged255 = 255, elementFire3Strength10 = (10 << 8) | 3;
    // For plain equipment the order is refine, prefixes, name, suffixes, slots. Two, three or four
    // equal cards add m446, m447 or m448, before a prefix but after a suffix: "+7 m446 Lucky Knife
    // [2]" against "Knife Quick m448 [2]".
    const Case cases[] = {
        {"unidentified, with refine and cards", Make(1201, 4, 7, {4001, 4001}, false), 0, "Dagger"},
        {"refine 0, no cards, no slots", Make(1202, 4, 0, {}), 0, "Cutter"},
        {"refine and slots", Make(1201, 4, 7, {}), 0, "+7 Knife [2]"},
        {"two equal cards", Make(1201, 4, 7, {4001, 4001}), 0, "+7 m446 Lucky Knife [2]"},
        {"three equal cards", Make(1201, 4, 0, {4001, 4001, 4001}), 0, "m447 Lucky Knife [2]"},
        {"two different prefixes", Make(1201, 5, 0, {4001, 4003}), 0, "Lucky Hard Knife [2]"},
        {"four equal suffix cards", Make(1201, 4, 0, {4002, 4002, 4002, 4002}), 0, "Knife Quick m448 [2]"},
        {"prefix and suffix", Make(1201, 4, 0, {4002, 4001}), 0, "Lucky Knife Quick [2]"},
        {"card in a later slot", Make(1201, 20, 0, {0, 0, 4003}), 0, "Hard Knife [2]"},
        {"forged, home service", Make(1201, 4, 0, {forged255, elementFire3Strength10, 1, 2}), 0,
         "m460Smithm451Knife"},
        {"forged, service 12", Make(1201, 4, 0, {forged255, elementFire3Strength10, 1, 2}), 12,
         "Knifem451m460Smith"},
        {"forged, service 14", Make(1201, 4, 0, {forged255, elementFire3Strength10, 1, 2}), 14,
         "m460Knifem451Smith"},
        {"forged 254 with element", Make(1201, 4, 3, {254, 2 | (5 << 8), 9, 9}), 0, "+3 m459m581m454Knife"},
        {"named item, maker unknown", Make(1201, 4, 0, {254, 0, 5, 0}), 0, "m581m450Knife"},
        {"named item, service 12", Make(1201, 4, 2, {254, 0, 1, 2}), 12, "+2 Knifem450Smith"},
        {"named ring uses another element word", Make(2634, 4, 0, {254, 0, 1, 2}), 0, "Smithm2976Ring"},
        {"pet egg loved", Make(9001, 7, 0, {0, 0, 0, 1}), 0, "m756Mossling Egg"},
        {"pet egg", Make(9001, 7, 0, {}), 0, "Mossling Egg"},
        {"not equipment", Make(501, 0, 5, {4001}), 0, "Healing Draught"},
        {"no description", Make(777, 4, 0, {}), 0, " "},
        {"unidentified without description", Make(777, 4, 0, {}, false), 0, ""},
    };
    for (const Case& c : cases) {
        // The service decides the word order of forged names and is asked for through this hook,
        // so it must be set before GetDisplayName runs.
        GetDataHooks().serviceType = [s = c.service] { return s; };
        EXPECT_EQ(c.record.GetDisplayName(), c.name) << c.what;
    }
}

TEST_F(ItemRecordTest, NameColourCountsCardsBeyondTheSlots) {
    EXPECT_EQ(Make(1201, 4, 0, {}).GetNameColour(), 0u);
    EXPECT_EQ(Make(1201, 4, 0, {4001, 4001}).GetNameColour(), 0u);
    // Item 1201 has two slots, so the cards at indices 2 and 3 are the two that count. One, two,
    // three and four such cards each have their own colour, and none gives 0.
    EXPECT_EQ(Make(1201, 4, 0, {0, 0, 4001, 4002}).GetNameColour(), 0x00BFFFu);
    EXPECT_EQ(Make(1201, 4, 0, {0, 0, 4001}).GetNameColour(), 0xADFF2Fu);
    EXPECT_EQ(Make(1202, 4, 0, {4001, 4001, 4001}).GetNameColour(), 0xFFA500u);
    EXPECT_EQ(Make(1202, 4, 0, {4001, 4001, 4001, 4001}).GetNameColour(), 0x9400D3u);
}

TEST_F(ItemRecordTest, SettersIgnoreSlotsOutOfRange) {
    CItemRecord r;
    r.SetCard(4001, 4);
    r.SetCard(4001, -1);
    r.SetOption(0x00050002, 7, 5);
    for (int s : r.m_slot)
        EXPECT_EQ(s, 0);
    // Index 4 is the last option slot, so it is the one to look at after the refused write to
    // index 5.
    EXPECT_EQ(r.m_options[4].id, 0);
    // The first argument packs two 16-bit halves: 0x00050002 gives id 2 from the low half and
    // value 5 from the high half.
    r.SetOption(0x00050002, 7, 4);
    EXPECT_EQ(r.m_options[4].id, 2);
    EXPECT_EQ(r.m_options[4].value, 5);
    EXPECT_EQ(r.m_options[4].param, 7);
    EXPECT_FALSE(r.SetExtraName(""));
    // A name that is too long is accepted and cut to kExtraNameMax, while an empty one is refused.
    EXPECT_TRUE(r.SetExtraName(std::string(400, 'n')));
    EXPECT_EQ(r.m_extraName.size(), CItemRecord::kExtraNameMax);
    r.SetItemId(-12);
    EXPECT_EQ(r.GetItemId(), -12);
    r.Clear();
    EXPECT_EQ(r.GetItemId(), 0);
    EXPECT_TRUE(r.m_extraName.empty());
}

TEST_F(ItemRecordTest, FillingFromLists) {
    CItemRecord r;
    // A negative index marks an entry that is not in the list, so m_listed stays 0; index 3 sets
    // it to 1.
    r.AssignFromListEntry({-1, 100, 90, 4, 1, "1201"});
    EXPECT_EQ(r.m_listed, 0);
    r.AssignFromListEntry({3, 100, 90, 4, 1, "1201"});
    EXPECT_EQ(r.m_listed, 1);
    EXPECT_EQ(r.m_index, 3);
    EXPECT_EQ(r.GetItemId(), 1201);
    ItemDataBlock b;
    b.optionCount = 6;
    b.itemId = "501";
    b.options[0].id = 9;
    CItemRecord s;
    s.AssignFromItemData(b);
    EXPECT_EQ(s.m_optionCount, 0) << "six or more options are taken as none";
    b.optionCount = 1;
    s.AssignFromItemData(b);
    EXPECT_EQ(s.m_optionCount, 1);
    EXPECT_EQ(s.m_options[0].id, 9);
    // Building a std::string from a null pointer is undefined, so a null resource name is compared
    // as an empty one.
    EXPECT_EQ(std::string(s.GetResName() ? s.GetResName() : ""), "");
}

TEST_F(ItemRecordTest, StateRecordsRoundTrip) {
    CItemRecord r = Make(1201, 4, 9, {4001, 4002, 3, 4});
    r.m_location = 2;
    r.m_index = -7;
    r.m_count = 5;
    r.SetExtraName("Named");
    r.m_isDamaged = 1;
    r.m_valueA = -2;
    r.m_valueB = 77;
    r.m_viewValue = 12;
    std::vector<uint8_t> bytes;
    r.WriteState(bytes);
    bytes.push_back(0xEE); // something after the end record
    CItemRecord back;
    // ReadState answers the offset just after the end record, which leaves the extra byte
    // uncounted.
    ASSERT_EQ(back.ReadState(bytes), static_cast<int>(bytes.size() - 1));
    EXPECT_EQ(back.GetItemId(), 1201);
    EXPECT_EQ(back.m_refiningLevel, 9);
    EXPECT_EQ(back.m_index, -7);
    EXPECT_EQ(back.m_slot[1], 4002);
    EXPECT_EQ(back.m_extraName, "Named");
    EXPECT_EQ(back.m_valueA, -2);
    EXPECT_EQ(back.m_viewValue, 12);

    CItemRecord untouched;
    // Dropping the first six bytes removes the opening record, and without it ReadState answers -1
    // and leaves the record unchanged.
    std::vector<uint8_t> wrongStart(bytes.begin() + 6, bytes.end());
    EXPECT_EQ(untouched.ReadState(wrongStart), -1);
    EXPECT_EQ(untouched.ReadState({}), -1);
    EXPECT_EQ(untouched.m_type, 0);

    // A range cut inside a record: the offset reached, nothing read past the end.
    for (size_t cut = 6; cut < bytes.size(); cut += 5) {
        CItemRecord part;
        std::vector<uint8_t> piece(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        int end = part.ReadState(piece);
        // A cut range still begins with the opening record, so it gives an offset and not -1. The
        // offset may equal the cut when that falls between two records.
        EXPECT_GE(end, 0);
        EXPECT_LE(end, static_cast<int>(cut));
    }
    // An over-long payload is cut to its field.
    std::vector<uint8_t> big = {25, 1, 0, 0, 0, 0, 39, 1,  8, 0, 0, 0, 1,
                                0,  0, 0, 2, 0, 0, 0,  26, 1, 0, 0, 0, 0};
    CItemRecord wide;
    // Reaching the full size shows that the surplus payload bytes are skipped and not taken for
    // the next record.
    EXPECT_EQ(wide.ReadState(big), static_cast<int>(big.size()));
    EXPECT_EQ(wide.m_refiningLevel, 1);
}

} // namespace
