// Received item links shown as captions: decodable spans become "<" name cut to half the width
// ">", while short payloads, unknown items, stray tags and the text around them stay as they are.
#include "ui/markup/ItemLinkText.h"
#include "data/tables/ItemTables.h"
#include "ui/TextMeasure.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

namespace {

class ItemLinkText : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearItemTables();
        ItemDescTable()[501].identifiedName = "Healing Draught";
        ItemDescTable()[7001].identifiedName = "unknown ITEM";
        // 6 pixels a byte: a 200-pixel window cuts names to 100 pixels.
        SetTextMeasureForTests([](const char*, int len, int, int, int) { return UITextExtent{len * 6, 12}; });
        window.Create(200, 20);
    }
    void TearDown() override {
        SetTextMeasureForTests(nullptr);
        ClearItemTables();
    }
    UIWindow window;
};

// Item 501 ("85"), not equipment, four empty cards; item 7001 is "1OV".
constexpr const char* kDraught = "<ITEML>00000085&00(00(00(00(00</ITEML>";
constexpr const char* kUnknown = "<ITEML>0000001OV&00</ITEML>";

TEST_F(ItemLinkText, DecodableSpansBecomeCaptionsAndTheRestStays) {
    const std::string d = kDraught;
    const struct {
        std::string text, shown;
    } cases[] = {
        {"buy " + d + " now", "buy <Healing Draught> now"},
        {d + " or " + d, "<Healing Draught> or <Healing Draught>"},
        {"<ITEML>a" + d, "<ITEML>a<Healing Draught>"},
        {"x</ITEML>y " + d, "x</ITEML>y <Healing Draught>"},
        {"<ITEML>0000</ITEML>", "<ITEML>0000</ITEML>"},
        {std::string("see ") + kUnknown, std::string("see ") + kUnknown},
        {"<ITEML>00000085 unclosed", "<ITEML>00000085 unclosed"},
        {"no links", "no links"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandItemLinks(&window, c.text), c.shown) << c.text;
}

TEST_F(ItemLinkText, CaptionsAreCutToHalfTheWindow) {
    EXPECT_EQ(MakeItemLinkCaption(&window, "Healing Draught"), "<Healing Draught>");
    const std::string cut = MakeItemLinkCaption(&window, "Healing Draught of the Eastreach");
    EXPECT_EQ(cut.front(), '<');
    EXPECT_EQ(cut.back(), '>');
    EXPECT_LE(static_cast<int>(cut.size() - 2) * 6, 100);
    EXPECT_NE(cut.find("..."), std::string::npos);
}

TEST(LinkTagTests, ItemAndNavigationTagsApart) {
    const struct {
        const char* text;
        bool item, navi;
    } cases[] = {{"<ITEML>", true, false},       {"a</ITEML>", true, false}, {"<NAVIL>x", false, true},
                 {"x</NAVIL>", false, true},     {"<ITEM>", false, false},   {"<navil><iteml>", false, false},
                 {"<ITEML></NAVIL>", true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(HasItemLinkTag(c.text), c.item) << c.text;
        EXPECT_EQ(HasNaviLinkTag(c.text), c.navi) << c.text;
    }
}

} // namespace
