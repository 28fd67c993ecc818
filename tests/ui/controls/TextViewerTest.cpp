// The text viewer: texts wrapped into lines, link buttons laid over the display text of each web,
// navigation, item, tip and quest link and clicked through the window manager, buttons following
// the scrolled lines, tip links cut into pieces, and the caller's text left as it was given.
#include "LinksFixture.h"

#include "LoggingBrowserHost.h"
#include "app/WebBrowser.h"
#include "platform/process/Browser.h"
#include "ui/controls/UITextViewer.h"
#include "ui/markup/TagCodec.h"

#include <cstring>
#include <sstream>

namespace {

namespace browser = plat::browser;

/// A browser host whose one control keeps the addresses it is sent.
struct PageHost : vel::test::LoggingBrowserHost {
    PageHost() : LoggingBrowserHost(1024, 768) {}
};

class TextViewer : public LinksTest {
  protected:
    void SetUp() override {
        LinksTest::SetUp();
        browser::SetHost(&m_host);
        CTagCodec::CreateInstance();
    }
    void TearDown() override {
        CTagCodec::DestroyInstance();
        g_windowMgr.DestroyAllWebBrowsers();
        browser::SetHost(nullptr);
        LinksTest::TearDown();
    }
    /// A 240 × 90 viewer (five 18-pixel rows) at (10, 10) of the parent.
    UITextViewer* MakeViewer(int height = 90) {
        auto* v = new UITextViewer();
        v->Create(10, 10, 240, height, 0);
        m_parent->AddChild(v);
        return v;
    }
    static void Add(UITextViewer* v, const char* text, int bytes = 0) {
        v->SendMsg(nullptr, 29, reinterpret_cast<intptr_t>(text), bytes, 0, 0);
    }
    /// Everything the links asked of the navigation manager, the item, tip and quest windows
    /// and the browser since the last call, one entry per line.
    std::string Effects() {
        std::ostringstream out;
        for (const std::string& c : NaviCalls())
            out << c << "\n";
        if (g_windowMgr.GetWindow(203)) {
            out << "navigation window\n";
            g_windowMgr.DeleteWindow(203);
            g_windowMgr.ProcessInput();
        }
        if (ItemWindowSpy* items = ItemWindow()) {
            for (const CItemRecord& r : items->m_items)
                out << "item " << r.m_itemName << " type " << r.m_type << " identified "
                    << int(r.m_isIdentified) << " refine " << r.m_refiningLevel << "\n";
            items->m_items.clear();
        }
        if (TipboxSpy* tips = Tipbox()) {
            for (int t : tips->m_tips)
                out << "tip " << t << "\n";
            tips->m_tips.clear();
        }
        if (auto* quest = WindowMgrSpy::Window(321)) {
            for (const auto& m : quest->m_msgs)
                out << "quest msg " << m.msg << " a " << m.a << " b " << m.b << "\n";
            quest->m_msgs.clear();
        }
        for (const std::string& l : m_host.log)
            out << l << "\n";
        m_host.log.clear();
        return out.str();
    }
    PageHost m_host;
};

TEST_F(TextViewer, EachLinkKindDoesWhatItsPayloadSays) {
    const struct {
        const char* text;
        const char* effects;
    } cases[] = {
        // The NPC standing on the link's cell.
        {"Go to <NAVI>Gate<INFO>map01,10,20</INFO></NAVI> now", "start map01 2 5 0 Gate\n"},
        // Flag code 111: flags 1, 2 and 4; toggle argument 0 gives 1; the monster of id 77.
        {"<NAVI>Toad<INFO>Velmor,30,40,3,111,0,77</INFO></NAVI>", "start Velmor 3 7 1 Marsh Toad\n"},
        {"<NAVI>Fields<INFO>Velmor,30,40,1,12,5,9</INFO></NAVI>", "start Velmor 1 6 0\n"},
        // Kind 4 sets no destination.
        {"<NAVI>Inn<INFO>Velmor,30,40,4,12,5,9</INFO></NAVI>", ""},
        {"<NAVI>Smith<INFO>Smith,0,0,3,-222</INFO></NAVI>", "search $$DB Smith 3\n"},
        {"<ITEM>Draught<INFO>501</INFO></ITEM>", "item 501 type 0 identified 1 refine 0\n"},
        {"<ITEM>Bow<INFO>1202,5</INFO></ITEM>", "item 1202 type 5 identified 1 refine 0\n"},
        {"<TIPBOX>a tip<INFO>7</INFO></TIPBOX>", "tip 7\n"},
        {"<QUEST>Find it<INFO>1005</INFO></QUEST>", "quest msg 23 a 0 b 1005\n"},
        {"<URL>Eastreach news<INFO>http://eastreach.example/news,400,300,1</INFO></URL>",
         "frame 400x300\nnavigate http://eastreach.example/news\nshow\nshow\n"},
        // Links whose required arguments are missing do nothing.
        {"<ITEM>Nothing<INFO></INFO></ITEM>", ""},
        {"<NAVI>Nowhere<INFO></INFO></NAVI>", ""},
        {"<TIPBOX>No tip<INFO></INFO></TIPBOX>", ""},
        {"<URL>No page<INFO>,400,300,1</INFO></URL>", ""},
    };
    for (const auto& c : cases) {
        UITextViewer* v = MakeViewer();
        Add(v, c.text);
        ASSERT_EQ(v->m_linkButtons.size(), 1u) << c.text;
        Click(v->m_linkButtons[0]);
        EXPECT_EQ(Effects(), c.effects) << c.text;
        // The viewer runs the link itself: its parent hears nothing of it.
        EXPECT_TRUE(Received(98).empty()) << c.text;
        m_parent->RemoveChild(v, true);
    }
}

TEST_F(TextViewer, ButtonsStandOverTheirTextAndFollowTheScrolledLines) {
    UITextViewer* v = MakeViewer();
    for (int i = 0; i < 10; ++i) {
        const std::string line = i == 3   ? "L3 <QUEST>q<INFO>1</INFO></QUEST>"
                                 : i == 7 ? "<NAVI>n<INFO>m,1,2</INFO></NAVI> L7"
                                          : "L" + std::to_string(i);
        Add(v, line.c_str());
    }
    ASSERT_EQ(v->Count(), 10);
    EXPECT_EQ(v->m_items[3], "L3 q");
    EXPECT_EQ(v->m_items[7], "n L7");
    ASSERT_EQ(v->m_linkButtons.size(), 2u);
    UITextButton* quest = v->m_linkButtons[0];
    UITextButton* navi = v->m_linkButtons[1];
    EXPECT_EQ(quest->m_data, 3);
    EXPECT_EQ(navi->m_data, 7);
    // x: the width of the bytes before the link plus 2; one pixel wider than the caption.
    EXPECT_EQ(quest->m_x, 3 * kCharWidth + 2);
    EXPECT_EQ(navi->m_x, 2);
    EXPECT_EQ(quest->m_w, kCharWidth + 1);
    // Line feeds before a link leave no byte in the lines: the link keeps its line and place.
    UITextViewer* fed = MakeViewer();
    Add(fed, "ab\\n\\ncd <QUEST>q<INFO>1</INFO></QUEST>");
    EXPECT_EQ(fed->m_items, (std::vector<std::string>{"ab", "", "cd q"}));
    ASSERT_EQ(fed->m_linkButtons.size(), 1u);
    EXPECT_EQ(fed->m_linkButtons[0]->m_data, 2);
    EXPECT_EQ(fed->m_linkButtons[0]->m_x, 3 * kCharWidth + 2);
    // The same with another link and its information block before the line feed.
    UITextViewer* linked = MakeViewer();
    Add(linked, "<NAVI>n<INFO>m,1,2</INFO></NAVI>\\ncd <QUEST>q<INFO>1</INFO></QUEST>");
    EXPECT_EQ(linked->m_items, (std::vector<std::string>{"n", "cd q"}));
    ASSERT_EQ(linked->m_linkButtons.size(), 2u);
    EXPECT_EQ(linked->m_linkButtons[1]->m_data, 1);
    EXPECT_EQ(linked->m_linkButtons[1]->m_x, 3 * kCharWidth + 2);

    const struct {
        int scroll;
        int first;
        bool questShown, naviShown;
        int questY, naviY;
    } steps[] = {
        {0, 0, true, false, 3 * 18 + 3, 0},
        {3, 3, true, true, 3, 4 * 18 + 3},
        {7, 5, false, true, 0, 2 * 18 + 3},
        {-5, 0, true, false, 3 * 18 + 3, 0},
    };
    for (const auto& s : steps) {
        v->SendMsg(nullptr, 7, s.scroll, 0, 0, 0);
        EXPECT_EQ(v->m_firstVisible, s.first);
        EXPECT_EQ(quest->m_show != 0, s.questShown) << s.first;
        EXPECT_EQ(quest->m_disabled == 0, s.questShown) << s.first;
        EXPECT_EQ(navi->m_show != 0, s.naviShown) << s.first;
        if (s.questShown) {
            EXPECT_EQ(quest->m_y, s.questY) << s.first;
        }
        if (s.naviShown) {
            EXPECT_EQ(navi->m_y, s.naviY) << s.first;
        }
    }
    // A hidden link cannot be clicked where it would stand.
    Mouse(10 + navi->m_x + 2, 10 + 3, CMouse::BUTTON_PRESSED);
    Mouse(10 + navi->m_x + 2, 10 + 3, CMouse::BUTTON_RELEASED);
    EXPECT_EQ(Effects(), "");
    // Lines 18 and 19 move one line while there are more lines than rows.
    v->SendMsg(nullptr, 19, 0, 0, 0, 0);
    EXPECT_EQ(v->m_firstVisible, 1);
    v->SendMsg(nullptr, 18, 0, 0, 0, 0);
    EXPECT_EQ(v->m_firstVisible, 0);

    UITextViewer* small = MakeViewer();
    Add(small, "one");
    Add(small, "two");
    small->SendMsg(nullptr, 19, 0, 0, 0, 0);
    EXPECT_EQ(small->m_firstVisible, 0);

    // Clearing deletes the buttons; the same text twice makes two sets.
    v->ClearItems();
    EXPECT_TRUE(v->m_linkButtons.empty());
    EXPECT_TRUE(Buttons(v).empty());
    Add(v, "L3 <QUEST>q<INFO>1</INFO></QUEST>");
    Add(v, "L3 <QUEST>q<INFO>1</INFO></QUEST>");
    ASSERT_EQ(v->m_linkButtons.size(), 2u);
    EXPECT_EQ(v->m_linkButtons[0]->m_data, 0);
    EXPECT_EQ(v->m_linkButtons[1]->m_data, 1);
}

TEST_F(TextViewer, LinkTextsAreConvertedWithoutWritingOverTheCallersText) {
    UITextViewer* v = MakeViewer();
    char buffer[] = "Go\\nto <URL>x<INFO></INFO></URL>^0000FFend";
    const std::string given = buffer;
    Add(v, buffer);
    EXPECT_EQ(buffer, given);
    // A line feed ends its line and begins none.
    EXPECT_EQ(v->m_items, (std::vector<std::string>{"Go", "to x^0000FFend"}));
    std::string converted;
    v->AddText("a\\rb <ITEM>i<INFO>501</INFO></ITEM>", 0, 0, 0, &converted);
    EXPECT_EQ(converted, "a\rb <ITEM>i<INFO>501</INFO></ITEM>");

    // Without a link tag nothing is converted or removed.
    UITextViewer* plain = MakeViewer();
    Add(plain, "a\\nb <INFO>kept</INFO>");
    EXPECT_EQ(plain->m_items, (std::vector<std::string>{"a\\nb <INFO>kept</INFO>"}));
    EXPECT_TRUE(plain->m_linkButtons.empty());

    // 138: lines of 38 bytes drawn plain until another text is added.
    const std::string long50(50, 'x');
    Add(plain, long50.c_str(), 138);
    EXPECT_EQ(plain->m_bPlainMode, 1);
    EXPECT_EQ(plain->m_items[1], std::string(38, 'x'));
    EXPECT_EQ(plain->m_items[2], std::string(12, 'x'));
    Add(plain, "more");
    EXPECT_EQ(plain->m_bPlainMode, 0);

    // A payload keeps its empty pieces; an empty payload gives no parameters.
    UITextViewer* params = MakeViewer();
    Add(params, "<NAVI>a<INFO>m,1,,4</INFO></NAVI> <NAVI>b<INFO></INFO></NAVI>");
    ASSERT_EQ(params->m_linkButtons.size(), 2u);
    EXPECT_EQ(params->m_linkButtons[0]->m_linkParams, (std::vector<std::string>{"m", "1", "", "4"}));
    EXPECT_EQ(params->m_linkButtons[0]->GetLinkParam(2), "");
    EXPECT_EQ(params->m_linkButtons[0]->GetLinkParam(9), "");
    EXPECT_EQ(params->m_linkButtons[1]->GetLinkParamCount(), 0);
}

/// A tip box whose tip selection refills the viewer the tip link was in.
struct RefillingTipbox : TipboxSpy {
    void ShowTip(int tip) override {
        TipboxSpy::ShowTip(tip);
        viewer->ClearItems();
        viewer->SendMsg(nullptr, 29, reinterpret_cast<intptr_t>("next <TIPBOX>tip<INFO>9</INFO></TIPBOX>"), 0,
                        0, 0);
    }
    UITextViewer* viewer = nullptr;
};

TEST_F(TextViewer, ALinkWhoseTargetRefillsTheViewerFinishesItsClick) {
    UITextViewer* v = MakeViewer();
    m_spy.m_makeWindow = [v](int id) -> std::unique_ptr<UIWindow> {
        if (id != 315)
            return nullptr;
        auto tipbox = std::make_unique<RefillingTipbox>();
        tipbox->viewer = v;
        return tipbox;
    };
    Add(v, "see <TIPBOX>tip<INFO>7</INFO></TIPBOX>");
    Click(v->m_linkButtons[0]);
    EXPECT_EQ(Tipbox()->m_tips, std::vector<int>{7});
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    ASSERT_EQ(v->m_linkButtons.size(), 1u);
    EXPECT_EQ(v->m_items, std::vector<std::string>{"next tip"});
    // The new link works, and clearing again frees the button that was retired.
    Click(v->m_linkButtons[0]);
    EXPECT_EQ(Tipbox()->m_tips, (std::vector<int>{7, 9}));
    v->ClearItems();
    Mouse(150, 150);
}

TEST_F(TextViewer, CopyAllTextNeverWritesMoreThanTheLinesHold) {
    UITextViewer* v = MakeViewer();
    Add(v, "abc");
    Add(v, "de");
    EXPECT_EQ(v->GetAllTextLength(), 5);
    const struct {
        int len;
        const char* copied;
    } cases[] = {{0, "abcde"}, {4, "abcd"}, {5, "abcde"}, {500, "abcde"}, {-3, "abcde"}};
    for (const auto& c : cases) {
        char out[16];
        std::memset(out, '#', sizeof out);
        EXPECT_TRUE(v->CopyAllText(out, c.len));
        const size_t n = std::strlen(c.copied);
        EXPECT_EQ(std::string(out, n), c.copied) << c.len;
        EXPECT_EQ(out[n], '#') << c.len;
    }
    EXPECT_FALSE(v->CopyAllText(nullptr, 3));
}

TEST_F(TextViewer, TipLinksAreCutIntoPiecesWhenAsked) {
    UITextViewer* v = MakeViewer();
    v->m_bSplitTipLinks = 1;
    // The link starts at byte 11: its first piece may take 21 bytes, and ends after a blank.
    Add(v, "abcdefghij <TIPBOX>one two three four five six seven<INFO>3</INFO></TIPBOX>");
    ASSERT_EQ(v->m_linkButtons.size(), 2u);
    EXPECT_EQ(v->m_linkButtons[0]->m_caption, "one two three four ");
    EXPECT_EQ(v->m_linkButtons[0]->m_data, 0);
    EXPECT_EQ(v->m_linkButtons[0]->m_x, 11 * kCharWidth + 2);
    EXPECT_EQ(v->m_linkButtons[1]->m_caption, "five six seven");
    EXPECT_EQ(v->m_linkButtons[1]->m_data, 1);
    EXPECT_EQ(v->m_linkButtons[1]->m_x, 2);
    for (UITextButton* b : v->m_linkButtons)
        EXPECT_EQ(b->m_linkParams, std::vector<std::string>{"3"});

    // A link further along than 32 bytes still moves on, piece by piece, and loses no byte.
    UITextViewer* far = MakeViewer();
    far->m_bSplitTipLinks = 1;
    const std::string text = std::string(40, 'z') + " <TIPBOX>ab cd\nef<INFO>4</INFO></TIPBOX>";
    Add(far, text.c_str(), 100);
    std::string joined;
    for (UITextButton* b : far->m_linkButtons)
        joined += b->m_caption;
    EXPECT_EQ(joined, "ab cd\nef");
    EXPECT_GE(far->m_linkButtons.size(), 2u);
    for (UITextButton* b : far->m_linkButtons) {
        EXPECT_GE(b->m_data, 0);
        EXPECT_LT(b->m_data, far->Count());
    }
}

} // namespace
