// Item display names as coloured pieces: the word order and maker piece of every kind of item,
// the bound of the name's length, the colours the one-line painter gives each piece, and the
// fitted painter's "..." on its second line.
#include "ui/windows/core/ItemNamePieces.h"

#include "ItemRecords.h"
#include "PakFixture.h"
#include "data/DataHooks.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "data/tables/TableHooks.h"
#include "platform/text/Codepage.h"
#include "res/ResMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// The maker's id as the forged items below carry it: the third card word holds its low 16 bits (1)
// and the fourth its high 16 bits (2), so 2 << 16 | 1 = 0x00020001.
constexpr uint32_t kMakerId = 0x00020001;

// Small tables written for each test stand in for the client's data, so the names in the expected
// pieces can be traced to a text in SetUp.
class ItemNames : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::codepage::SetCurrent(949);
        std::string msg;
        // Apart from 696, each message reads "m" and its own number, so a piece such as "m451"
        // says which message it came from. Message 696 is a format and keeps its %d.
        for (int id = 0; id < kMsgStringCount; ++id)
            msg += (id == 696 ? std::string(" x %d") : "m" + std::to_string(id)) + "#\r\n";
        m_folder.Write("data/msgStringTable.txt", msg);
        LoadMsgStringTable();
        // The second field is the identified name and the fourth the unidentified one: 1201 shows
        // as "Knife" or "Dagger". The underscore in "Healing_Draught" shows as a blank.
        m_folder.Write("data/item.txt", "1201#\r\nKnife#\r\n#\r\nDagger#\r\n#\r\n"
                                        "2634#\r\nRing#\r\n#\r\nidenitfied equal unidentified#\r\n"
                                        "1290#\r\n" +
                                            m_longName +
                                            "#\r\n#\r\nidenitfied equal unidentified#\r\n"
                                            "501#\r\nHealing_Draught#\r\n#\r\nHealing Draught?#\r\n#\r\n");
        m_folder.Write("data/CardItemNameTable.txt", "4001#4002#");
        m_folder.Write("data/CardPrefixNameTable.txt", "4001#Lucky#4002#Quick#");
        m_folder.Write("data/CardPostfixNameTable.txt", "4002#");
        m_folder.Write("data/ItemMoveInfoV5.txt", "");
        LoadItemTables();
        // Set after the load, which fills the table from files that name no slots. The " [2]"
        // piece and the colour test's card beyond two slots both rest on it.
        ItemDescTable()[1201].slotCount = 2;
        // One maker alone is known. For another id the hook returns false and leaves the name
        // untouched, which leads to the unknown maker's text and colour.
        GetTableHooks().charName = [](uint32_t id, std::string& name) {
            if (id != kMakerId)
                return false;
            name = "Tova";
            return true;
        };
        g_windowMgr = UIWindowMgr();
    }
    void TearDown() override {
        // The manager, hooks and tables are shared by the whole process. Left as they are, they
        // would hand this test's names and lookups to the next one.
        g_windowMgr = UIWindowMgr();
        GetTableHooks() = TableHooks{};
        GetDataHooks() = DataHooks{};
        ClearItemTables();
        ResetMsgStringTable();
        InstanceCResMgr().UnloadAll();
    }
    static CItemRecord Make(int id, int type, int refine, std::initializer_list<int> cards,
                            bool identified = true) {
        return vel::test::MakeItem(id, type, refine, cards, identified);
    }
    // ends holds the offset just past each piece, and the pieces follow one another in one text:
    // "+2 " and "Tova" end at 3 and 7, so the second is the 4 bytes from 3. Empty pieces come out
    // as "" and must be listed in a case.
    static std::vector<std::string> Texts(const ItemNamePieces& p) {
        std::vector<std::string> out;
        for (size_t i = 0; i < p.ends.size(); ++i)
            out.push_back(p.text.substr(p.Start(i), p.ends[i] - p.Start(i)));
        return out;
    }
    // An empty piece marked as the maker's does not count, so -1 means that no maker's name is
    // visible.
    static int CreatorIndex(const ItemNamePieces& p) {
        for (size_t i = 0; i < p.ends.size(); ++i)
            if (p.IsCreator(i) && p.ends[i] > p.Start(i))
                return static_cast<int>(i);
        return -1;
    }

    /// 150 two-byte characters: 300 bytes, so a cut at 255 would split one.
    const std::string m_longName = [] {
        std::string s;
        for (int i = 0; i < 150; ++i)
            s += plat::codepage::K("가");
        return s;
    }();
    vel::test::ScopedClientFolder m_folder;
};

} // namespace

TEST_F(ItemNames, PiecesFollowTheServicesWordOrder) {
    // A made item uses its four card words for other things: a marker (255 or 254), a packed word,
    // and the two halves of the maker's id. The packed word has 10 in the high byte and 3 in the
    // low byte: 10 * 256 + 3 = 2563.
    const int forged = 255, fire3Strength10 = (10 << 8) | 3, makerLow = 1, makerHigh = 2;
    struct Case {
        const char* what;
        CItemRecord item;
        int service;
        // emptyAfterCreator adds an empty piece right behind the maker's, wherever the word order
        // puts it. slotCount asks for the " [2]" at the end, which the unidentified item and item
        // 501 still go without.
        bool emptyAfterCreator, slotCount;
        std::vector<std::string> pieces;
        int creator; // index of the maker's piece, -1 none
    };
    // The unidentified case carries refine 7 and two cards to prove that none of it shows. The
    // three forged cases use one and the same item, so the difference in their word order comes
    // from the service.
    const Case cases[] = {
        {"unidentified", Make(1201, 4, 7, {4001, 4001}, false), 0, false, true, {"Dagger"}, -1},
        {"two equal cards with the count",
         Make(1201, 4, 7, {4001, 4001}),
         0,
         false,
         true,
         {"+7 ", "m446 Lucky ", "Knife", "", " [2]"},
         -1},
        {"two equal cards without",
         Make(1201, 4, 7, {4001, 4001}),
         0,
         false,
         false,
         {"+7 ", "m446 Lucky ", "Knife", ""},
         -1},
        {"forged, service 12",
         Make(1201, 4, 0, {forged, fire3Strength10, makerLow, makerHigh}),
         12,
         true,
         false,
         {"Knife", "m451", "m460", "Tova", ""},
         3},
        {"forged, service 14",
         Make(1201, 4, 0, {forged, fire3Strength10, makerLow, makerHigh}),
         14,
         false,
         false,
         {"m460", "Knife", "m451", "Tova"},
         3},
        {"forged, home service",
         Make(1201, 4, 0, {forged, fire3Strength10, makerLow, makerHigh}),
         0,
         true,
         false,
         {"m460", "Tova", "", "m451", "Knife"},
         1},
        {"named, refine shown",
         Make(1201, 4, 2, {254, 0, makerLow, makerHigh}),
         0,
         false,
         false,
         {"+2 ", "Tova", "m450", "Knife"},
         1},
        {"not equipment hides the refine", Make(501, 0, 5, {}), 0, false, true, {"Healing Draught", ""}, -1},
    };
    for (const Case& c : cases) {
        // The value is copied into the hook, which stays installed after the loop variable is
        // gone.
        GetDataHooks().serviceType = [s = c.service] { return s; };
        const ItemNamePieces p = SplitItemDisplayName(nullptr, c.item, c.emptyAfterCreator, c.slotCount);
        EXPECT_EQ(Texts(p), c.pieces) << c.what;
        EXPECT_EQ(CreatorIndex(p), c.creator) << c.what;
        if (c.creator >= 0) {
            EXPECT_EQ(p.creatorColour, ItemNamePieces::kKnownCreatorColour) << c.what;
        }
    }
}

// Both halves of the maker's id are 9, so it is 9 * 65536 + 9 = 589833, which the hook does not
// know. Message 581 takes the name's place, and the window goes into the manager's list exactly
// once.
TEST_F(ItemNames, UnknownMakerAsksForARedrawAndTakesTheOtherColour) {
    UIFrameWnd w;
    const ItemNamePieces p = SplitItemDisplayName(&w, Make(1201, 4, 0, {254, 0, 9, 9}), false, false);
    EXPECT_EQ(Texts(p), (std::vector<std::string>{"m581", "m450", "Knife"}));
    EXPECT_EQ(CreatorIndex(p), 0);
    EXPECT_EQ(p.creatorColour, ItemNamePieces::kUnknownCreatorColour);
    EXPECT_EQ(std::count(g_windowMgr.m_windowRefs.begin(), g_windowMgr.m_windowRefs.end(), &w), 1);
}

TEST_F(ItemNames, LongNameIsCutAtACharacterBoundary) {
    const ItemNamePieces p = SplitItemDisplayName(nullptr, Make(1290, 4, 9, {}), false, true);
    EXPECT_LE(p.text.size(), ItemNamePieces::kMaxBytes);
    // "+9 " and 126 whole characters: the 127th would end at byte 257.
    EXPECT_EQ(p.text.size(), 3u + 2u * 126u);
    // The refine piece takes 3 bytes and 126 characters take 252, which makes 255 bytes.
    EXPECT_EQ(p.text.substr(3), m_longName.substr(0, 252));
    ASSERT_EQ(p.ends.size(), 3u) << "pieces after the cut stay, empty";
    EXPECT_EQ(p.ends[2], p.ends[1]);
}

// The cards stand third and fourth, beyond the two slots SetUp gives the Knife. Their number picks
// the colour: one gives a green, two give 0xFFBF00, none gives black.
TEST_F(ItemNames, NameColourTurnsTheUnreadableGreen) {
    // One card beyond a two-slot item is 0xADFF2F; it draws as 0x669900, red and blue swapped.
    EXPECT_EQ(ItemNameDrawColour(Make(1201, 4, 0, {0, 0, 4001})), 0x009966u);
    EXPECT_EQ(ItemNameDrawColour(Make(1201, 4, 0, {0, 0, 4001, 4002})), 0xFFBF00u);
    EXPECT_EQ(ItemNameDrawColour(Make(1201, 4, 0, {})), 0u);
}

namespace {
/// The colours a drawing left in the window, the colour key aside.
std::set<uint32_t> Colours(UIWindow& w) {
    std::set<uint32_t> out;
    for (int y = 0; y < w.m_h; ++y)
        for (int x = 0; x < w.m_w; ++x)
            if (w.m_dc->GetPixel(x, y) != kDCColorKey)
                out.insert(w.m_dc->GetPixel(x, y) & 0xFFFFFF);
    return out;
}
/// A GDI colour (0x00BBGGRR) as read back (0x00RRGGBB).
uint32_t Read(uint32_t gdi) { return (gdi & 0xFF) << 16 | (gdi & 0xFF00) | (gdi >> 16 & 0xFF); }
} // namespace

TEST_F(ItemNames, OneLinePainterColoursEachPiece) {
    GetDataHooks().serviceType = [] { return 0; };
    struct Case {
        const char* what;
        CItemRecord item;
        bool damaged;
        std::set<uint32_t> colours; // GDI colours: text and shadow
        int totalFromTexts;         // 1 when the width is the width of the whole text
    };
    // A colour found nowhere else in the table, so it shows up only if the painter takes the
    // caller's. The first two cases thus also prove that an undamaged item ignores it.
    const uint32_t caller = 0x203040;
    const Case cases[] = {
        {"unidentified: black on white", Make(1201, 4, 0, {}, false), false, {0x000000, 0xFFFFFF}, 1},
        {"maker in its colour over light grey",
         Make(1201, 4, 0, {255, 3, 1, 2}),
         false,
         {0x000000, 0xFFFFFF, 0xE04040, 0xE0E0E0},
         1},
        {"damaged: the caller's colour on red",
         Make(1201, 4, 0, {255, 3, 1, 2}),
         true,
         {caller, 0x5050FA, 0xE04040, 0xE0E0E0},
         1},
    };
    for (const Case& c : cases) {
        CItemRecord item = c.item;
        item.m_isDamaged = c.damaged ? 1 : 0;
        UIFrameWnd w;
        w.Create(260, 20);
        w.ClearBitmap(kDCColorKey);
        const int width = w.DrawItemName(2, 2, item, caller, 5, 40, 1);
        std::set<uint32_t> expected;
        for (uint32_t gdi : c.colours)
            expected.insert(Read(gdi));
        EXPECT_EQ(Colours(w), expected) << c.what;
        // The pieces differ in colour, yet together they must be as wide as the name measured in
        // one go.
        const std::string text = item.GetDisplayName();
        EXPECT_EQ(width, w.GetTextWidth(text.c_str(), 0, 0, 12, 0)) << c.what;
    }
}

TEST_F(ItemNames, FittedPainterEndsTheSecondLineWithDots) {
    GetDataHooks().serviceType = [] { return 0; };
    const CItemRecord item = Make(1201, 4, 3, {255, 3, 1, 2}); // "+3 m460Tova m451Knife"-like pieces
    const ItemNamePieces p = SplitItemDisplayName(nullptr, item, true, false);
    UIFrameWnd w;
    w.Create(200, 60);
    const int full = w.GetTextWidth(p.text.c_str(), 0, 0, 12, 0);

    // Wide enough: one line, at y, nothing above it.
    w.ClearBitmap(kDCColorKey);
    // One pixel more than needed, so the name must fit. The return value here is the x that was
    // passed in.
    EXPECT_EQ(w.DrawItemNameFitted(4, 30, full + 1, item, 0, 0, 12), 4);
    int top = w.m_h, bottom = -1;
    for (int y = 0; y < w.m_h; ++y)
        for (int x = 0; x < w.m_w; ++x)
            if (w.m_dc->GetPixel(x, y) != kDCColorKey)
                top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_GE(top, 30);

    // A third of the width: two lines from half a step up, the second cut with "..." so that no
    // ink passes the width by more than the dots.
    w.ClearBitmap(kDCColorKey);
    const int width = full / 3;
    w.DrawItemNameFitted(4, 30, width, item, 0, 0, 12);
    int inkTop = w.m_h, inkBottom = -1, inkRight = -1;
    // The comma operator joins the updates into one statement, so all three stay under the if
    // without braces.
    for (int y = 0; y < w.m_h; ++y)
        for (int x = 0; x < w.m_w; ++x)
            if (w.m_dc->GetPixel(x, y) != kDCColorKey)
                inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y),
                inkRight = std::max(inkRight, x);
    EXPECT_LT(inkTop, 30);
    EXPECT_GT(inkBottom, bottom);
    const int dots = w.GetTextWidth("...", 3, 0, 12, 0);
    EXPECT_LE(inkRight, 4 + width + dots + 12);
    EXPECT_LT(inkRight, 4 + full);
}
