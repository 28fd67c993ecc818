// The list box: scrolling and selection by message, wheel, clicks and double clicks, colour codes
// carried from line to line, the transparent box's parent repaints, resizing, and the variants
// (own colours, keys, marks, member list).
#include "EditFixture.h"

#include "StandInSpies.h"

#include "3dlib/DC.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateChat.h"
#include "state/GameStateEquip.h"
#include "state/GameStateOptions.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIListBox.h"
#include "ui/controls/UIListBoxVariants.h"
#include "ui/controls/UIScrollBar.h"

#include <set>

namespace {

using ListBox = EditFixture;

/// 16-pixel lines in a 160-pixel box: ten lines fit.
UIListBox* TenLineBox(EditFixture& f, MessageSpy& parent, int lines, int extra = 0) {
    (void)f;
    auto* box = new UIListBox();
    box->Create(0, 0, 100, 160, 0);
    box->m_id = 77;
    parent.AddChild(box);
    for (int i = 0; i < lines; ++i)
        box->AddItem(("line " + std::to_string(i)).c_str());
    // The items and extra lines must be in place before UpdateScrollBars, which works out the
    // bar's range from them: 20 lines and 2 extra with 10 visible give 12.
    box->m_extraLines = extra;
    box->UpdateScrollBars();
    return box;
}

TEST_F(ListBox, ScrollMessagesMoveTheViewWithinItsLimits) {
    // Message 7 scrolls by a lines, 9 goes a page up and 10 a page down. A page is one line less
    // than fits, so from 15 a page up lands on 15 - 9 = 6.
    const struct {
        int lines, extra, first, msg, a;
        int moved, firstAfter;
    } cases[] = {
        {5, 0, 0, 7, 3, 0, 0},     // fewer lines than fit: nothing to scroll
        {10, 0, 0, 7, 1, 0, 0},    // exactly as many as fit
        {30, 0, 0, 10, 0, 9, 9},   // page down: visible - 1
        {30, 0, 15, 9, 0, -9, 6},  // page up
        {30, 0, 5, 9, 0, -5, 0},   // stops at the top
        {30, 0, 15, 10, 0, 5, 20}, // stops at the bottom (30 - 10)
        {20, 2, 0, 7, 50, 12, 12}, // two extra lines below the last
        {30, 0, 10, 7, -3, -3, 7}, // lines, signed
    };
    for (const auto& c : cases) {
        UIListBox* box = TenLineBox(*this, parent, c.lines, c.extra);
        box->m_firstVisible = c.first;
        EXPECT_EQ(box->SendMsg(nullptr, c.msg, c.a, 0, 0, 0), c.moved) << c.lines << " msg " << c.msg;
        EXPECT_EQ(box->m_firstVisible, c.firstAfter) << c.lines << " msg " << c.msg;
        EXPECT_EQ(box->m_vertBar->m_position, c.firstAfter);
    }
}

TEST_F(ListBox, TheBarIsNeededOnlyWithMoreLinesThanFit) {
    // 10 and 11 stand on either side of the limit: ten lines fill the box exactly, the eleventh
    // makes the bar needed with a range of 1.
    for (int lines : {0, 5, 10, 11, 30}) {
        UIListBox* box = TenLineBox(*this, parent, lines);
        const int over = std::max(lines - 10, 0);
        EXPECT_EQ(box->m_vertBarNeeded, over > 0 ? 1 : 0) << lines;
        EXPECT_EQ(box->m_vertBar->m_range, over) << lines;
        // One wheel notch of -120 moves three lines down, cut to the range: 30 lines go to 3, but
        // 11 lines only to 1.
        box->OnWheel(-120);
        EXPECT_EQ(box->m_firstVisible, over > 0 ? std::min(3, over) : 0) << lines;
        box->OnWheel(120);
        EXPECT_EQ(box->m_firstVisible, 0) << lines;
    }
}

TEST_F(ListBox, SelectionMessagesClampAndFollowOneLine) {
    // Message 40 selects the line whose index is a, held between the first and the last: -4 gives
    // 0 and 99 gives 29 in a list of 30. Messages 18 and 19 move the selection one line up or
    // down, and stay put at the ends.
    const struct {
        int lines, selected, first, msg, a;
        int selectedAfter, firstAfter;
    } cases[] = {
        {30, 5, 0, 40, -4, 0, 0},
        {30, 5, 0, 40, 99, 29, 1}, // far below: the view comes one line nearer, not to it
        {30, 5, 5, 18, 0, 4, 4},   // above the view: one line up
        {30, 9, 0, 19, 0, 10, 1},  // below the view: one line down
        {30, 29, 20, 19, 0, 29, 20},
        {30, 0, 0, 18, 0, 0, 0},
        // An empty list names no line, whatever the message.
        {0, 0, 0, 18, 0, -1, 0},
        {0, 0, 0, 19, 0, -1, 0},
        {0, 3, 0, 40, 7, -1, 0},
    };
    for (const auto& c : cases) {
        UIListBox* box = TenLineBox(*this, parent, c.lines);
        box->m_selected = c.selected;
        box->m_firstVisible = c.first;
        box->SendMsg(nullptr, c.msg, c.a, 0, 0, 0);
        EXPECT_EQ(box->m_selected, c.selectedAfter) << "msg " << c.msg << " from " << c.selected;
        EXPECT_EQ(box->m_firstVisible, c.firstAfter) << "msg " << c.msg << " from " << c.selected;
        box->OnDraw(); // draws without reading a line that is not there
    }
}

TEST_F(ListBox, ClicksSelectAndADoubleClickReportsTheLine) {
    UIListBox* box = TenLineBox(*this, parent, 4);
    box->m_firstVisible = 1;
    box->OnLBtnDown(10, 2 * 16 + 3); // row 2: line 3
    EXPECT_EQ(box->m_selected, 3);
    box->OnLBtnDblClk(10, 2 * 16 + 3);
    // The report to the parent is message 6, with the box's id in a and the line index in b.
    ASSERT_EQ(parent.Count(6), 1);
    EXPECT_EQ(parent.sent.back().a, 77);
    EXPECT_EQ(parent.sent.back().b, 3);
    // Here y = 51 gives row 3 and index 4, one past the last line, so the click clears the
    // selection. The double click that follows then has nothing to report and the count stays at
    // 1.
    box->OnLBtnDown(10, 3 * 16 + 3); // below the last line
    EXPECT_EQ(box->m_selected, -1);
    box->OnLBtnDblClk(10, 3 * 16 + 3);
    EXPECT_EQ(parent.Count(6), 1);
    box->m_selectable = 0;
    EXPECT_EQ(box->LineAt(10, 5), -1);
}

// Gathers the different colours drawn in the rows from y0 up to but not including y1, leaving out
// the colour key and the top byte. A set with a single colour thus proves that nothing else was
// drawn there. The window must have been drawn first.
std::set<uint32_t> Ink(UIWindow& w, int y0, int y1) {
    std::set<uint32_t> out;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < w.m_w; ++x)
            if (w.m_dc->GetPixel(x, y) != kDCColorKey)
                out.insert(w.m_dc->GetPixel(x, y) & 0xFFFFFF);
    return out;
}

TEST(ListBoxColours, ACodeColoursTheFollowingLinesAndTheTextColourTheFirst) {
    plat::codepage::SetCurrent(949);
    MessageSpy parent;
    parent.Create(200, 100);
    auto* box = new UIListBox();
    // The height of 48 pixels holds three 16-pixel lines, one for each row range read below. The
    // last argument makes the box transparent, so its ground stays the colour key and Ink sees
    // just the text.
    box->Create(0, 0, 100, 48, 1);
    parent.AddChild(box);
    box->m_selected = -1;
    box->m_textColor = 0xFF0000; // blue, as a GDI colour
    box->AddItem("Velmor");
    box->AddItem("^FF0000Eastreach");
    box->AddItem("Draught");
    parent.m_isDirty = 0;
    box->OnDraw();
    // The pixels hold red in the high byte, the reverse of a GDI colour, so the text colour
    // 0xFF0000 reads back as 0x0000FF. The code ^FF0000 is already in pixel order and gives red,
    // which the third line takes over because it has no code of its own.
    EXPECT_EQ(Ink(*box, 0, 16), (std::set<uint32_t>{0x0000FF}));
    EXPECT_EQ(Ink(*box, 16, 32), (std::set<uint32_t>{0xFF0000}));
    EXPECT_EQ(Ink(*box, 32, 48), (std::set<uint32_t>{0xFF0000}));
    // A transparent box repaints its parent on every draw and every scroll.
    EXPECT_NE(parent.m_isDirty, 0);
    parent.m_isDirty = 0;
    // Three lines fill the box, so the view has nowhere to go, yet the scroll message still marks
    // the parent for repainting.
    box->SendMsg(nullptr, 7, 1, 0, 0, 0);
    EXPECT_NE(parent.m_isDirty, 0);
}

TEST_F(ListBox, ResizingShowsTheTopAgainAndTinyBoxesGetEmptyBars) {
    UIListBox* box = TenLineBox(*this, parent, 30);
    box->SendMsg(nullptr, 7, 12, 0, 0, 0);
    // At 200 pixels twelve lines fit and the last possible first line is 30 - 12 = 18. The old
    // position 12 would still be valid, so the 0 shows a reset, not a clamp.
    box->Resize(120, 200);
    EXPECT_EQ(box->m_firstVisible, 0);
    EXPECT_EQ(box->m_vertBar->m_x, 120 - 13);
    EXPECT_EQ(box->m_horzBar->m_y, 200 - 13);
    // The box is now smaller than the 13 pixels a bar takes. A plain subtraction would give 5 - 13
    // = -8, so the bar sizes have to stop at zero, and drawing must still work.
    box->Resize(5, 8);
    EXPECT_GE(box->m_vertBar->m_w, 0);
    EXPECT_EQ(box->m_horzBar->m_w, 0);
    EXPECT_GE(box->m_horzBar->m_h, 0);
    box->OnDraw();
}

TEST_F(ListBox, VariantsColourKeyAndMarkTheirLines) {
    // This list reports the number stored with a line instead of its index: the second line sends
    // 205, not 1.
    auto* ids = new UIListBoxID();
    ids->Create(0, 0, 100, 160, 0);
    ids->m_id = 90;
    parent.AddChild(ids);
    ids->AddItem("a", 100);
    ids->AddItem("b", 205);
    ids->AddItem("c", 3);
    ids->OnLBtnDown(5, 16 + 2);
    ids->OnLBtnDblClk(5, 16 + 2);
    ASSERT_EQ(parent.Count(6), 1);
    EXPECT_EQ(parent.sent.back().b, 205);

    auto* navi = new UIListBoxNavi();
    navi->Create(0, 0, 100, 160, 0);
    parent.AddChild(navi);
    for (const char* s : {"one", "two", "three"})
        navi->AddItem(s);
    // SetLineMark counts lines from 1, while m_marks is indexed from 0: step 3 marks the last of
    // three. Steps 0 and 4 name no line and must change nothing.
    const struct {
        int step;
        std::vector<int> marks;
    } marks[] = {{1, {1, 0, 0}}, {0, {0, 0, 0}}, {3, {0, 0, 1}}, {4, {0, 0, 0}}};
    for (const auto& m : marks) {
        // Without clearing, the mark set by step 1 would still be there when step 0 expects none.
        navi->ClearLineMarks();
        navi->SetLineMark(m.step, 1);
        EXPECT_EQ(navi->m_marks, m.marks) << m.step;
    }
    // During replay playback a click neither selects nor tells the parent.
    navi->m_selected = 2;
    g_replayPlaying = 1;
    navi->OnLBtnDown(5, 2);
    g_replayPlaying = 0;
    EXPECT_EQ(navi->m_selected, 2);
    EXPECT_EQ(parent.Count(6), 1);
    navi->OnLBtnDown(5, 2);
    EXPECT_EQ(navi->m_selected, 0);
    EXPECT_EQ(parent.Count(6), 2);
}

TEST_F(ListBox, MarkedTitlesAreFilledUnlessSelected) {
    auto* titles = new UIListBoxTitle();
    titles->Create(0, 0, 100, 60, 0);
    parent.AddChild(titles);
    titles->AddItem("Wanderer", 5);
    titles->AddItem("Warden", 6);
    titles->AddItem("Guest", 7);
    // The marks are looked up by the number given to AddItem, so 5 and 6 mark the first two titles
    // and 7 stays plain. The list is global and is emptied again after drawing, before other tests
    // can see it.
    g_chatState.m_markedIds = {5, 6};
    titles->m_selected = 1;
    titles->OnDraw();
    g_chatState.m_markedIds.clear();
    // At the right edge, where no text reaches (lines of 15 pixels, fills of 14).
    EXPECT_EQ(titles->m_dc->GetPixel(99, 2) & 0xFFFFFF, 0xFAC092u);      // marked
    EXPECT_EQ(titles->m_dc->GetPixel(99, 15 + 2) & 0xFFFFFF, 0xCADFFBu); // marked and selected
    EXPECT_EQ(titles->m_dc->GetPixel(99, 30 + 2) & 0xFFFFFF, 0xFFFFFFu); // neither
}

TEST_F(ListBox, AServerLineShowsItsToolTipInABalloon) {
    auto* servers = new UIServerListBox();
    servers->Create(0, 0, 100, 160, 0);
    parent.AddChild(servers);
    servers->AddItem("Velmor");
    servers->AddItem("Eastreach");
    servers->OnMouseHover(5, 2);
    EXPECT_EQ(servers->m_balloon, nullptr); // no tool tips at all
    servers->m_toolTips = {"Busy", ""};
    servers->OnMouseHover(5, 2);
    // The cast gives null both when there is no balloon and when it is of another type, so the
    // next check covers both.
    auto* balloon = dynamic_cast<UIColorTransBalloonText*>(servers->m_balloon);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->m_lines, std::vector<std::string>{"Busy"});
    EXPECT_EQ(balloon->m_x, 80);
    servers->OnMouseHover(5, 16 + 2); // an empty tool tip takes the balloon away
    EXPECT_EQ(servers->m_balloon, nullptr);
    g_windowMgr.RemoveAllWindows();
}

TEST_F(ListBox, AnItemLinkClickedInsideAListOrAnEditOpensTheDescriptionAndTheComparison) {
    WindowMgrSpy spy;
    // The linked item and the worn one share the place 0x10, one as the location it can go to and
    // the other as the location it is worn at. This match, with the option switched on, is what
    // makes a comparison possible.
    CItemRecord linked = Item(1201);
    linked.m_location = 0x10;
    CItemRecord worn = Item(1201);
    worn.m_wearLocation = 0x10;
    worn.m_count = 1;
    g_optionState.m_itemCompareOn = 1;
    g_equipState.SetEquipItem(worn);
    auto* list = new UIListBox();
    list->Create(0, 0, 100, 160, 0);
    parent.AddChild(list);
    auto* history = new UIChatHisBox();
    history->Create(0, 0, 100, 160, 0);
    parent.AddChild(history);
    const struct {
        const char* what;
        UIWindow* receiver;
    } receivers[] = {
        {"list box", list},
        {"chat history", history},
        {"edit", Add<UIEditCtrl>(100, 16)},
        {"multi-line edit", Add<UIEditCtrl3>(100, 48)},
    };
    for (const auto& r : receivers) {
        // Windows left from the receiver before would satisfy the checks below, so each round
        // starts with none.
        g_windowMgr.RemoveAllWindows();
        EXPECT_EQ(r.receiver->SendMsg(nullptr, 98, 0, 0, reinterpret_cast<intptr_t>(&linked), 0), 0)
            << r.what;
        SpyWindow* description = WindowMgrSpy::Window(12);
        ASSERT_NE(description, nullptr) << r.what;
        ASSERT_EQ(description->m_msgs.size(), 1u) << r.what;
        EXPECT_EQ(description->m_msgs[0].msg, 24);
        EXPECT_EQ(description->m_msgs[0].a, reinterpret_cast<intptr_t>(&linked));
        SpyWindow* comparison = WindowMgrSpy::Window(234);
        ASSERT_NE(comparison, nullptr) << r.what;
        ASSERT_EQ(comparison->m_msgs.size(), 1u) << r.what;
        EXPECT_EQ(comparison->m_msgs[0].msg, 24);
        EXPECT_EQ(comparison->m_msgs[0].b, 1);
        // This checks just that some item is passed, not which one.
        EXPECT_NE(comparison->m_msgs[0].a, 0);
        // The no-comparison flag keeps the comparison closed; without an item nothing opens.
        g_windowMgr.RemoveAllWindows();
        r.receiver->SendMsg(nullptr, 98, 0, 0, reinterpret_cast<intptr_t>(&linked), 1);
        EXPECT_NE(WindowMgrSpy::Window(12), nullptr) << r.what;
        EXPECT_EQ(WindowMgrSpy::Window(234), nullptr) << r.what;
        g_windowMgr.RemoveAllWindows();
        r.receiver->SendMsg(nullptr, 98, 0, 0, 0, 0);
        EXPECT_EQ(WindowMgrSpy::Window(12), nullptr) << r.what;
        EXPECT_EQ(parent.Count(98), 0) << r.what; // handled, not passed up
    }
    g_windowMgr.RemoveAllWindows();
    g_optionState.m_itemCompareOn = 0;
    g_equipState.ClearEquipment();
}

} // namespace

TEST_F(ListBox, OwnColourLinesKeepTheirColourWhateverTheLineBeforeEndedIn) {
    // Swaps the red and blue bytes to turn a GDI colour into the pixel value Ink returns: 0x0000FF
    // becomes 0xFF0000, and green stays as it is.
    auto gdi = [](uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); };
    auto* ex = new UIListBoxEx();
    ex->Create(0, 0, 100, 64, 1);
    ex->m_id = 81;
    parent.AddChild(ex);
    ex->m_selected = -1;
    ex->AddItem("Eastreach^FFFFFF", 0x0000FF); // ends in a white code
    ex->AddItem("Velmor", 0x00FF00);
    ex->AddItem("Draught", 0xFF0000);
    ex->OnDraw();
    EXPECT_EQ(Ink(*ex, 0, 16), (std::set<uint32_t>{gdi(0x0000FF)}));
    EXPECT_EQ(Ink(*ex, 16, 32), (std::set<uint32_t>{gdi(0x00FF00)}))
        << "not the white the line before ended in";
    EXPECT_EQ(Ink(*ex, 32, 48), (std::set<uint32_t>{gdi(0xFF0000)}));

    // A double click on the selected line reports its index.
    ex->OnLBtnDown(5, 16 + 2);
    ex->OnLBtnDblClk(5, 16 + 2);
    ASSERT_EQ(parent.Count(6), 1);
    EXPECT_EQ(parent.sent.back().a, 81);
    EXPECT_EQ(parent.sent.back().b, 1);

    // Made smaller, the bar is needed and scrolling repaints the window it stands in.
    ex->Resize(100, 32);
    EXPECT_EQ(ex->m_vertBarNeeded, 1);
    EXPECT_EQ(ex->m_vertBar->m_range, 1);
    parent.m_isDirty = 0;
    EXPECT_EQ(ex->SendMsg(nullptr, kMsgScroll, 1, 0, 0, 0), 1);
    EXPECT_EQ(ex->m_firstVisible, 1);
    EXPECT_NE(parent.m_isDirty, 0);

    // The colours must go together with the lines. Otherwise the next line added, again at index
    // 0, could be drawn in the colour of the old first line.
    ex->ClearItems();
    EXPECT_EQ(ex->Count(), 0);
    EXPECT_TRUE(ex->m_colours.empty());
    EXPECT_EQ(ex->m_selected, -1);
    EXPECT_EQ(ex->m_firstVisible, 0);
    ex->AddItem("Velmor", 0x00FF00);
    ex->OnDraw();
    EXPECT_EQ(Ink(*ex, 0, 16), (std::set<uint32_t>{gdi(0x00FF00)})) << "colours start again with the lines";
}

TEST_F(ListBox, ALineWiderThanTheBoxScrollsSidewaysWithinItsWidth) {
    auto* box = new UIListBox();
    box->Create(0, 0, 100, 64, 0);
    parent.AddChild(box);
    const std::string wide(40, 'W');
    box->AddItem(wide.c_str());
    box->UpdateScrollBars();
    const int limit = box->m_widest - box->m_w;
    // The steps below need room: the offset 5 and the step of -7 back from the end must not be cut
    // by the limits, or they would prove nothing.
    ASSERT_GT(limit, 20);
    // The steps run in order on one box, each starting at the offset the one before left: 5, 0,
    // limit, limit, limit - 7.
    struct Step {
        int msg;
        intptr_t a;
        int offset;
    } steps[] = {
        {kMsgScrollPixels, 5, 5},
        {kMsgLeft, 0, 0},                 // no further than the start
        {kMsgScrollPixels, 10000, limit}, // no further than the widest line
        {kMsgRight, 0, limit},
        {kMsgScrollPixels, -7, limit - 7},
    };
    for (const Step& s : steps) {
        // The message returns the pixels really moved, so the expected value needs the old offset:
        // going left from 5 returns -5, and going right at the limit returns 0.
        const int before = box->m_horzOffset;
        EXPECT_EQ(box->SendMsg(nullptr, s.msg, s.a, 0, 0, 0), s.offset - before) << s.msg << " " << s.a;
        EXPECT_EQ(box->m_horzOffset, s.offset) << s.msg << " " << s.a;
        EXPECT_EQ(box->m_horzBar->m_position, s.offset);
    }
}
