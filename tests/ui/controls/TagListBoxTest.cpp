// The tag list box: link spans shown as their display texts, lines laid out to a byte budget that
// colour codes and pipe tags do not use and that never breaks inside a span or a character, one
// tag button per span placed on its line and following the scrolled lines, and the clicks of
// navigation, item and item-link tags.
#include "KeyHeld.h"
#include "LinksFixture.h"

#include "platform/window/Input.h"
#include "platform/window/Window.h"
#include "ui/controls/UITagListBox.h"

#include <set>

namespace {

constexpr const char* kDraught = "<ITEML>00000085&00(00(00(00(00</ITEML>"; // item 501

class TagList : public LinksTest {
  protected:
    /// A 240 × 90 list (five 18-pixel rows) at (10, 10) of the parent.
    UITagListBox* MakeList() {
        auto* list = new UITagListBox();
        list->Create(10, 10, 240, 90, 0);
        m_parent->AddChild(list);
        return list;
    }
    static void Add(UITagListBox* list, const std::string& text, int mode = 0) {
        list->SendMsg(nullptr, 29, reinterpret_cast<intptr_t>(text.c_str()), mode, 0, 0);
    }
    static std::string Join(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& l : lines)
            out += l;
        return out;
    }
};

TEST(TagPrototypes, NaviItemAndItemLinkInThatOrder) {
    ASSERT_EQ(g_tagPrototypes.size(), 3u);
    EXPECT_EQ(g_tagPrototypes[0].m_kindId, 415);
    EXPECT_EQ(g_tagPrototypes[0].m_opening, "<NAVI>");
    EXPECT_EQ(g_tagPrototypes[1].m_kindId, 441);
    EXPECT_EQ(g_tagPrototypes[1].m_closing, "</ITEM>");
    EXPECT_EQ(g_tagPrototypes[2].m_kindId, 478);
    EXPECT_EQ(g_tagPrototypes[2].m_opening, "<ITEML>");
}

TEST_F(TagList, GoToGateNowRoutesFromItsButton) {
    UITagListBox* list = MakeList();
    const std::string text = "Go to <NAVI>Gate<INFO>map01,10,20</INFO></NAVI> now";
    std::vector<UITagListBox::STagInfoV2> tags;
    EXPECT_EQ(UITagListBox::ParseTaggedText(text, tags), "Go to Gate now");
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].m_kindId, 415);
    EXPECT_EQ(tags[0].m_start, 6);
    EXPECT_EQ(tags[0].m_end, 10);
    EXPECT_EQ(tags[0].m_display, "Gate");
    EXPECT_EQ(tags[0].m_payload, "map01,10,20");

    Add(list, text);
    EXPECT_EQ(list->m_items, std::vector<std::string>{"Go to Gate now"});
    ASSERT_EQ(list->m_tagButtons.size(), 1u);
    UITagButton* b = list->m_tagButtons[0];
    EXPECT_EQ(b->m_args, (std::vector<std::string>{"map01", "10", "20"}));
    EXPECT_EQ(b->GetArg(3), "");
    EXPECT_EQ(b->m_x, 6 * kCharWidth + 2);
    EXPECT_EQ(b->m_y, 3);
    EXPECT_EQ(b->m_w, 4 * kCharWidth + 1);
    EXPECT_EQ(b->m_normalColor, 0xF4934Au);
    EXPECT_EQ(b->m_hoverColor, 0xFF7864u);
    Click(b);
    EXPECT_EQ(NaviCalls(), std::vector<std::string>{"start map01 2 5 0 Gate"});
}

TEST_F(TagList, LinesKeepTheBudgetAndNeverBreakInsideASpanOrACharacter) {
    const std::string navi = "<NAVI>Gate<INFO>m,1,2</INFO></NAVI>";
    const std::string x35(35, 'x');
    const struct {
        std::string text;
        int mode;
        std::vector<std::string> lines;
    } cases[] = {
        // The tag would cross the limit: the line ends at its start.
        {"abcdefg " + navi, 10, {"abcdefg ", "Gate"}},
        // A colour code and a pipe tag take no budget.
        {"^FF0000" + x35, 0, {"^FF0000" + x35}},
        {"|0A" + x35, 0, {"|0A" + x35}},
        // A line feed ends its line and stays at its end.
        {"ab\ncd", 0, {"ab\n", "cd"}},
        // A double-byte character does not fit the last byte of the budget.
        {"ab\xB0\xA1"
         "c",
         3,
         {"ab", "\xB0\xA1"
                "c"}},
        // A tag longer than the limit at the start of a line takes a line of its own.
        {"<NAVI>Gatehouse<INFO>m</INFO></NAVI>x", 3, {"Gatehouse", "x"}},
        // A limit below 1 still moves on, a character a line.
        {"abc", -5, {"a", "b", "c"}},
        // Closing tags before opening ones, and unclosed tags, stay as characters.
        {"</NAVI>x<NAVI>y", 0, {"</NAVI>x<NAVI>y"}},
        // A span without its INFO block disappears from the shown text.
        {"a<NAVI>b</NAVI>c", 0, {"ac"}},
    };
    for (const auto& c : cases) {
        UITagListBox* list = MakeList();
        Add(list, c.text, c.mode);
        EXPECT_EQ(list->m_items, c.lines) << c.text;
        std::vector<UITagListBox::STagInfoV2> tags;
        EXPECT_EQ(Join(list->m_items), UITagListBox::ParseTaggedText(c.text, tags)) << c.text;
        m_parent->RemoveChild(list, true);
    }

    // Spans of two kinds that overlap keep the first; the layout still drops and repeats no byte.
    UITagListBox* list = MakeList();
    const std::string overlap = "<ITEML>a<NAVI>b<INFO>m</INFO></ITEML></NAVI>" + navi;
    Add(list, overlap);
    std::vector<UITagListBox::STagInfoV2> tags;
    EXPECT_EQ(Join(list->m_items), UITagListBox::ParseTaggedText(overlap, tags));
    EXPECT_LE(list->m_tagButtons.size(), tags.size());
}

TEST_F(TagList, ItemAndItemLinkTagsShowTheirItem) {
    UITagListBox* list = MakeList();
    Add(list, "buy <ITEM>tonic<INFO>501</INFO></ITEM> or " + std::string(kDraught) + " <ITEML>0000</ITEML>");
    EXPECT_EQ(list->m_items[0], "buy tonic or <Healing Draught> <>");
    ASSERT_EQ(list->m_tagButtons.size(), 3u);
    // The buttons are made in tag order: ITEM, then the two item links.
    UITagButton* item = list->m_tagButtons[0];
    EXPECT_EQ(item->m_id, 441);
    EXPECT_EQ(item->m_item.m_itemName, "501");
    EXPECT_EQ(item->m_item.m_type, 0);
    EXPECT_EQ(item->m_item.m_isIdentified, 1);
    EXPECT_EQ(item->m_item.m_refiningLevel, 0);
    UITagButton* link = list->m_tagButtons[1];
    EXPECT_EQ(link->m_id, 478);
    EXPECT_EQ(link->m_item.GetItemId(), 501);
    EXPECT_EQ(link->m_x, 13 * kCharWidth + 2);

    Click(item);
    Click(link);
    ItemWindowSpy* shown = ItemWindow();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->m_items.size(), 2u);
    EXPECT_EQ(shown->m_items[0].m_itemName, "501");
    EXPECT_EQ(shown->m_items[1].GetItemId(), 501);
    EXPECT_EQ(ItemWindow(234), nullptr) << "the list box opens no comparison";

    // Shift and a release offer an identified item to the focused window; the capture goes back.
    auto* focus = new SpyWindow();
    focus->Create(10, 10);
    m_parent->AddChild(focus);
    g_windowMgr.m_focus = focus;
    const size_t before = shown->m_items.size();
    {
        vel::test::KeyHeld shift(plat::VK_SHIFT);
        Click(link);
    }
    g_windowMgr.m_focus = nullptr;
    ASSERT_EQ(focus->m_msgs.size(), 1u);
    EXPECT_EQ(focus->m_msgs[0].msg, 148);
    EXPECT_EQ(focus->m_msgs[0].a, reinterpret_cast<intptr_t>(&link->m_item));
    EXPECT_EQ(shown->m_items.size(), before);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
}

TEST_F(TagList, ButtonsFollowTheScrolledLines) {
    UITagListBox* list = MakeList();
    Add(list, "one <NAVI>a<INFO>m,1,2</INFO></NAVI>");
    for (int i = 1; i < 10; ++i)
        Add(list, "<NAVI>L" + std::to_string(i) + "<INFO>m,1,2</INFO></NAVI>");
    ASSERT_EQ(list->m_tagButtons.size(), 10u);
    // The second text's buttons take the lines after the first text's.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(list->m_tagButtons[static_cast<size_t>(i)]->m_data, i);
    list->SendMsg(nullptr, 7, 3, 0, 0, 0);
    EXPECT_EQ(list->m_firstVisible, 3);
    for (int i = 0; i < 10; ++i) {
        UITagButton* b = list->m_tagButtons[static_cast<size_t>(i)];
        const bool shown = i >= 3 && i <= 7;
        EXPECT_EQ(b->m_show != 0, shown) << i;
        EXPECT_EQ(b->m_disabled == 0, shown) << i;
        if (shown) {
            EXPECT_EQ(b->m_y, 3 + 18 * (i - 3)) << i;
        }
    }
    list->SendMsg(nullptr, 18, 0, 0, 0, 0);
    EXPECT_EQ(list->m_firstVisible, 2);

    // Messages 18 and 19 do nothing while every line fits.
    UITagListBox* small = MakeList();
    Add(small, "one");
    small->SendMsg(nullptr, 19, 0, 0, 0, 0);
    EXPECT_EQ(small->m_firstVisible, 0);

    // Mode 138 outlines the whole list until a text of another mode comes.
    Add(small, "plain", 138);
    EXPECT_EQ(small->m_subclassFlag, 1);
    Add(small, "tagged");
    EXPECT_EQ(small->m_subclassFlag, 0);

    list->ClearItems();
    EXPECT_TRUE(list->m_tagButtons.empty());
    EXPECT_TRUE(Buttons<UITagButton>(list).empty());
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(TagList, LinesDrawOnTheChosenBackgroundAndCarryTheirColourCodes) {
    UITagListBox* list = MakeList();
    list->SetBackColor(0x203040); // blue 0x20, green 0x30, red 0x40
    Add(list, "^FF0000Velmor");
    Add(list, "Eastreach");
    list->AddItem("Draught"); // a plain line, as the list box's own
    ASSERT_EQ(list->Count(), 3);
    auto ink = [list](int row) {
        std::set<uint32_t> out;
        for (int y = row * 18; y < (row + 1) * 18; ++y)
            for (int x = 0; x < 200; ++x)
                if ((list->m_dc->GetPixel(x, y) & 0xFFFFFF) != 0x403020)
                    out.insert(list->m_dc->GetPixel(x, y) & 0xFFFFFF);
        return out;
    };
    list->OnDraw();
    EXPECT_EQ(list->m_dc->GetPixel(239, 89) & 0xFFFFFF, 0x403020u) << "the chosen background";
    EXPECT_EQ(ink(0), (std::set<uint32_t>{0xFF0000}));
    EXPECT_EQ(ink(1), (std::set<uint32_t>{0xFF0000})) << "the code carries into the next text";
    // Scrolled past the code, the first shown line still starts in its colour.
    Add(list, "a");
    Add(list, "b");
    Add(list, "c");
    list->SendMsg(nullptr, 7, 1, 0, 0, 0);
    ASSERT_EQ(list->m_firstVisible, 1);
    list->OnDraw();
    EXPECT_EQ(ink(0), (std::set<uint32_t>{0xFF0000}));
}

TEST(TagLineBytes, MeasuresWithinTheText) {
    EXPECT_EQ(MeasureLineBytes(nullptr, 5, 5), -1);
    EXPECT_EQ(MeasureLineBytes("abc", 3, 0), 0);
    EXPECT_EQ(MeasureLineBytes("abc", 3, 100), 3);
    EXPECT_EQ(MeasureLineBytes("abc", 2, 100), 2);
    // A colour code cut by the text's end is plain text.
    EXPECT_EQ(MeasureLineBytes("^FF00", 5, 3), 3);
    EXPECT_EQ(UITagListBox::VisiblePrefix("^FF0000ab|0Acd", 14), "abcd");
    EXPECT_EQ(UITagListBox::VisiblePrefix("^FF0000ab", 4), "^FF0");
    EXPECT_EQ(UITagListBox::VisiblePrefix("ab", 9), "ab");
}

} // namespace
