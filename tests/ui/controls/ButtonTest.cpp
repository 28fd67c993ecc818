// Push buttons driven through the window manager's input pass: states, click delivery, hover
// reports, frame-button tooltips from the scripts, and the drawn pieces of the variants.
#include "ui/controls/UIButton.h"

#include "ControlsFixture.h"
#include "data/tables/MsgString.h"
#include "mode/LoginMode.h"
#include "state/GameStateData.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {
// Adds buttons to the fixture's parent, moves and presses the mouse through the window manager,
// and checks the state, the messages that arrive and the drawn pixels. Mouse positions are
// relative to that parent, which stands at (100, 100). A button reports to its parent, whose
// message list grows until it is cleared, or to the current mode if it has no parent. Tests that
// loop over cases remove their button and move the mouse away, so that no hover or press carries
// over. The letters keep the step tables short.
constexpr int P = CMouse::BUTTON_PRESSED, R = CMouse::BUTTON_RELEASED, D = CMouse::BUTTON_DOUBLECLICK,
              H = CMouse::BUTTON_HELD, U = CMouse::BUTTON_UP;

// Adds two helpers to the controls fixture: one places a button under a parent, the other installs
// a Lua script for the tooltips.
class Buttons : public ControlsTest {
  protected:
    /// A 40 × 20 button at (10, 10) of the parent, control id 77, user data 9.
    template <class B = UIButton> B* AddButton(UIWindow* parent = nullptr) {
        // The button is handed to its parent, so a test gets rid of it with RemoveChild and does
        // not delete it.
        auto* b = new B();
        b->Create(40, 20);
        b->Move(10, 10);
        b->m_id = 77;
        b->m_userData = 9;
        (parent ? parent : m_parent)->AddChild(b);
        return b;
    }
    // Every call starts a fresh Lua state, so functions of an earlier script are gone. The stack
    // is emptied because running the body can leave results or an error message on it.
    void Script(const char* body) {
        auto lua = std::make_unique<CLuaScript>();
        lua->Open();
        luaL_dostring(lua->GetState(), body);
        lua_settop(lua->GetState(), 0);
        g_dataState.m_luaScript = std::move(lua);
    }
};
} // namespace

TEST_F(Buttons, MouseSequencesGiveStatesAndOneClickPerCompletedRelease) {
    struct Step {
        int x, y, left;
        int state; // after the step
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        size_t clicks;
    } cases[] = {
        {"press, out, in, release inside",
         {{20, 20, P, 2}, {100, 100, H, 0}, {21, 20, H, 2}, {21, 20, R, 1}},
         1},
        {"press, release outside", {{20, 20, P, 2}, {120, 20, R, 0}}, 0},
        {"double click: a second press, a click per release",
         {{20, 20, P, 2}, {20, 20, R, 1}, {20, 20, D, 2}, {20, 20, R, 1}},
         2},
        {"release without a press", {{20, 20, R, 1}}, 0},
    };
    for (const Case& c : cases) {
        // The parent serves all cases, so clicks of the case before would be counted again.
        m_parent->m_msgs.clear();
        UIButton* b = AddButton();
        for (const Step& s : c.steps) {
            // The states are 0 for normal, 1 for hovered and 2 for pressed. Dragging out of a
            // pressed button shows 0 and dragging back shows 2 again, because the button holds the
            // capture until the release.
            Mouse(s.x, s.y, s.left);
            EXPECT_EQ(b->m_state, s.state) << c.what << " at " << s.x << "," << s.y;
        }
        // Only a release inside after a press counts. The double click value acts as a second
        // press, so press, release, double click, release gives two clicks.
        const auto clicks = Received(6);
        ASSERT_EQ(clicks.size(), c.clicks) << c.what;
        for (const auto& m : clicks) {
            EXPECT_EQ(m.a, 77) << c.what;
            EXPECT_EQ(m.b, 9) << c.what;
            EXPECT_EQ(m.sender, b) << c.what;
        }
        // A capture left behind would send all later mouse input to a button that is deleted next.
        EXPECT_EQ(g_windowMgr.GetCapture(), nullptr) << c.what;
        m_parent->RemoveChild(b, true);
        Mouse(250, 150, U);
    }
}

TEST_F(Buttons, DisabledButtonIgnoresTheMouseAndWithoutParentTheModeGetsTheClick) {
    UIButton* b = AddButton();
    // Activate changes both flags, showing and disabling. The show flag is then set back by hand,
    // so the test proves that the disabled flag alone stops the mouse.
    b->Activate(false);
    EXPECT_EQ(b->m_show, 0);
    b->m_show = 1; // shown but disabled
    Mouse(20, 20, P);
    Mouse(20, 20, R);
    EXPECT_EQ(b->m_state, 0);
    EXPECT_TRUE(Received(6).empty());
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    b->Activate(true);
    EXPECT_EQ(b->m_show, 1);
    EXPECT_EQ(b->m_disabled, 0);

    // A top-level button reports to the mode.
    struct Mode : CMode {
        // Keeps the message and three values in one array, so that a whole call can be compared at
        // once.
        intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c, intptr_t /*d*/ = 0) override {
            got.push_back({message, a, b, c});
            return 0;
        }
        std::vector<std::array<intptr_t, 4>> got;
    } mode;
    g_modeMgr.m_mode = &mode;
    auto* top = new UIButton();
    top->Create(30, 30);
    top->Move(600, 600);
    top->m_id = 44;
    top->m_userData = 3;
    g_windowMgr.AddWindow(top);
    // 510 relative to the parent is 610 on the screen, which is (10, 10) inside the button at
    // (600, 600).
    Mouse(510, 510, P);
    Mouse(510, 510, R);
    ASSERT_EQ(mode.got.size(), 1u);
    // The mode gets message 0 with the control id and the user data, whereas a parent gets message
    // 6 with the same two values.
    EXPECT_EQ(mode.got[0], (std::array<intptr_t, 4>{0, 44, 3, 0}));
    g_windowMgr.RemoveAllWindows();
    // The mode above lives on this stack, so the global pointer must go back to the fixture's mode
    // before the test returns.
    g_modeMgr.m_mode = &m_mode;
}

TEST_F(Buttons, ParentsZeroAndTheHoverWindowGetAReportOnEveryMove) {
    struct Case {
        int parentId;
        bool reports;
    } cases[] = {{0, true}, {182, true}, {5, false}};
    for (const Case& c : cases) {
        m_parent->m_id = c.parentId;
        // The id on the parent is not enough for the manager to find it; the id map needs an entry
        // as well.
        if (c.parentId == 182)
            g_windowMgr.m_idMap[182] = m_parent;
        // Checks the setup before the behaviour: the parent is the registered window 182 in that
        // case only.
        ASSERT_EQ(g_windowMgr.GetWindow(182) == m_parent, c.parentId == 182);
        m_parent->m_msgs.clear();
        UIButton* b = AddButton();
        Mouse(20, 20);  // in: hover
        // The state stays hovered here, so the second report proves that reports follow moves and
        // not state changes.
        Mouse(21, 20);  // in, state unchanged
        Mouse(120, 90); // out
        const auto reports = Received(6);
        if (!c.reports) {
            EXPECT_TRUE(reports.empty()) << c.parentId;
        } else {
            // The move out reaches the button as the last move of the window left behind.
            ASSERT_EQ(reports.size(), 3u) << c.parentId;
            const intptr_t hovering[] = {1, 1, 0};
            // Each report carries 248 in place of the control id, and its second value says
            // whether the mouse is over the button.
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(reports[i].a, 248) << c.parentId;
                EXPECT_EQ(reports[i].b, hovering[i]) << c.parentId << " report " << i;
            }
        }
        // Without this, window 182 would still be found in the next case. Erasing a key that is
        // not there does nothing.
        g_windowMgr.m_idMap.erase(182);
        m_parent->RemoveChild(b, true);
    }
}

TEST_F(Buttons, CloseAndMinimiseTooltipsComeFromTheScript) {
    // The function gets the id of the parent window and not of the button, which is why the
    // expected texts end in 5 and 0.
    Script("function GetBeHaviorOfWindow(id) return 'Close window ' .. id end");
    struct Case {
        int parentId, buttonId;
        const char* balloon;
    } cases[] = {
        {5, 178, "Close window 5"},
        {5, 179, ""},               // minimise outside window 0: none
        {0, 179, "Close window 0"}, // the basic-information window asks too
        {203, 178, "kept"},         // window 203 keeps the owner's tooltip
        {5, 77, "kept"},            // any other button too
    };
    for (const Case& c : cases) {
        UIButton* b = AddButton();
        b->m_id = c.buttonId;
        m_parent->m_id = c.parentId;
        b->SetToolTip("kept");
        // A null text leaves the tooltip as it was; the cases that expect "kept" rely on this.
        b->SetToolTip(nullptr);
        // The balloon appears with the first hover, so it may still be null. Its lines are emptied
        // so that a text from the previous case cannot pass for a new one.
        if (m_mode.m_helpBalloon)
            m_mode.m_helpBalloon->m_lines.clear();
        // The first call brings the mouse onto the button; only the second, without movement, is a
        // hover that asks for the tooltip.
        Mouse(20, 20);
        Mouse(20, 20); // resting: hover
        EXPECT_EQ(Balloon(), c.balloon) << c.parentId << "/" << c.buttonId;
        EXPECT_EQ(b->m_toolTip, c.balloon) << c.parentId << "/" << c.buttonId;
        m_parent->RemoveChild(b, true);
        // Leaves the place where the next button will appear, so that its first call is a move
        // onto it again.
        Mouse(250, 150);
    }

    // A script that fails leaves the tooltip as it was; a disabled button shows none.
    Script("function GetBeHaviorOfWindow(id) error('no') end");
    UIButton* b = AddButton();
    b->m_id = 178;
    b->SetToolTip("old");
    // The balloon exists by now, because the first case above showed one.
    m_mode.m_helpBalloon->m_lines.clear();
    b->m_disabled = 1;
    Mouse(20, 20);
    Mouse(20, 20);
    EXPECT_EQ(b->m_toolTip, "old");
    EXPECT_EQ(Balloon(), "");
}

TEST_F(Buttons, BasicButtonTilesItsMiddlePieceUpToTwelveFromTheRight) {
    // The middle piece carries its column in its colour: 0x10 × (column + 1).
    std::vector<uint32_t> mid(6 * 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 6; ++x)
            mid[static_cast<size_t>(y * 6 + x)] = 0x000010u * static_cast<uint32_t>(x + 1);
    UiBitmap("basic_interface/btn_out_left.bmp", 6, 20, 0xAA0000);
    UiBitmapPixels("basic_interface/btn_out_mid.bmp", 6, 20, mid);
    UiBitmap("basic_interface/btn_out_right.bmp", 6, 20, 0x00BB00);
    // Turns a colour back into the piece it came from: L, R or the column within the middle piece.
    // Any other colour gives a question mark, so gaps show in the compared string.
    auto piece = [](uint32_t rgb) -> std::string {
        if (rgb == 0xAA0000)
            return "L";
        if (rgb == 0x00BB00)
            return "R";
        if (rgb >= 0x10 && rgb <= 0x60 && rgb % 0x10 == 0)
            return std::to_string(rgb / 0x10 - 1);
        return "?";
    };
    struct Case {
        int width;
        const char* columns;
    } cases[] = {
        {12, "012345RRRRRR"},                    // one middle piece at 0 over the left piece
        {30, "LLLLLL012345012345012345RRRRRR"},  // pieces at 6, 12, 18 and again 18
        {31, "LLLLLL0123450123450012345RRRRRR"}, // the last at 19 (width - 12)
    };
    // Middle pieces are laid every 6 columns and a last one at width - 12, just before the right
    // piece. At width 31 the piece at 18 is covered from column 19 on, so only its column 0 stays
    // visible.
    for (const Case& c : cases) {
        UIBasicButton b;
        b.Create(c.width, 20);
        EXPECT_EQ(b.m_h, 20);
        b.OnDraw();
        std::string got;
        // One row is enough, as the pieces do not vary from top to bottom.
        for (int x = 0; x < c.width; ++x)
            got += piece(Rgb(b, x, 10));
        EXPECT_EQ(got, c.columns) << c.width;
    }

    // SetCaption: too narrow for the caption is refused after resizing.
    UIBasicButton b;
    b.Create(30, 20);
    // A null caption is refused even though 60 columns would hold a short text.
    EXPECT_FALSE(b.SetCaption(60, nullptr));
    EXPECT_FALSE(b.SetCaption(4, "Healing Draught"));
    EXPECT_EQ(b.m_w, 4);
    EXPECT_TRUE(b.SetCaption(200, "Healing Draught"));
    EXPECT_EQ(b.m_w, 200);
}

TEST_F(Buttons, TextButtonSizeFollowsTheByteLengthAndOutline) {
    struct Case {
        const char* text;
        int height, outlined;
        int w, h;
    } cases[] = {
        {"abc", 12, 0, 30, 14}, {"abc", 12, 1, 34, 14}, {"", 12, 0, 12, 14}, {"abcdef", 10, 1, 46, 12}};
    for (const Case& c : cases) {
        // The width is the number of bytes times half the text height, plus 12, plus 4 with an
        // outline; the height is the text height plus 2. "abcdef" at height 10 with an outline
        // gives 6 × 5 + 12 + 4 = 46 by 12.
        UITextButton b;
        b.SetText(c.text, 0x0000FF, 0, c.height, c.outlined, 0);
        EXPECT_EQ(b.m_w, c.w) << c.text << " " << c.outlined;
        EXPECT_EQ(b.m_h, c.h) << c.text << " " << c.outlined;
        EXPECT_EQ(b.m_shownText, c.text);
    }
}

TEST_F(Buttons, TextButtonSendsNinetyEightOnReleaseInsideAndNinetyNineOnTheRightButton) {
    auto* b = new UITextButton();
    b->SetText("Velmor", 0x000000, 0, 12, 0, 1);
    // Differs from the normal colour 0, so that the current colour shows whether the button takes
    // itself for hovered.
    b->m_hoverColor = 0x0000FF;
    b->Move(10, 10);
    b->m_id = 31;
    b->m_data = 4;
    m_parent->AddChild(b);

    Mouse(12, 12);
    EXPECT_EQ(b->m_state, 1);
    EXPECT_EQ(b->m_currentColor, 0x0000FFu);
    Mouse(12, 12, P);
    // Held and moved away, the button falls back to its normal state and colour while the press is
    // still pending.
    Mouse(150, 150, H);
    EXPECT_EQ(b->m_state, 0);
    EXPECT_EQ(b->m_currentColor, 0u);
    Mouse(150, 150, R); // released outside: nothing
    EXPECT_EQ(b->m_state, 0);
    EXPECT_TRUE(Received(98).empty());
    Mouse(12, 12, P);
    Mouse(12, 12, R);
    ASSERT_EQ(Received(98).size(), 1u);
    EXPECT_EQ(Received(98)[0].a, 31);
    EXPECT_EQ(Received(98)[0].b, 4);
    // The third value is the left button, here up, and the fourth the right one. A press is enough
    // for message 99, with no release.
    Mouse(12, 12, U, P);
    ASSERT_EQ(Received(99).size(), 1u);

    // Fitting: a wide box leaves the caption whole; a narrow one cuts it.
    b->FitWidth(500, 14);
    EXPECT_EQ(b->m_shownText, "Velmor");
    // The width of the uncut caption; asking for 8 pixels less forces a cut whatever the font
    // measures.
    const int whole = b->m_w;
    b->FitWidth(whole - 8, 14);
    EXPECT_EQ(b->m_w, whole - 8);
    EXPECT_NE(b->m_shownText, "Velmor");
    // Relies on the cut caption having at least three bytes: with fewer, size() - 3 wraps around
    // and substr throws.
    EXPECT_EQ(b->m_shownText.substr(b->m_shownText.size() - 3), "...");
    EXPECT_EQ(b->GetLinkParam(0), "");
}

TEST_F(Buttons, CharacterSlotMessagesAndDeletionDateColours) {
    // The login mode's answer to message 8: the record of slot index 3 only.
    struct LoginModeSpy : CMode {
        // Gives the address of the record as the answer, or 0 for no record, which the slot must
        // cope with for every index but 3.
        intptr_t SendMsg(int message, intptr_t a, intptr_t, intptr_t, intptr_t = 0) override {
            return message == 8 && a == 3 ? reinterpret_cast<intptr_t>(&record) : 0;
        }
        CHARACTER_INFO record;
    } login;
    g_modeMgr.m_mode = &login;
    // Entries end with # and are found by their position, so the unused ones are written empty to
    // bring the two date formats to indexes 3104 and 3349.
    std::string table;
    for (int i = 0; i < 3350; ++i)
        table += i == 3104 ? "%02d/%02d#" : i == 3349 ? "%02d:%02d:%02d#" : "#";
    m_folder.Write("data/msgStringTable.txt", table);
    LoadMsgStringTable();
    UiBitmap("select_character_ver3/img_slot2_normal.bmp", 160, 84, 0xDDDDDD);
    UiBitmap("renewalparty/icon_jobs_0.bmp", 20, 20, 0x00AA00);
    UiBitmap("renewalparty/icon_jobs_4.bmp", 20, 20, 0x0000AA);
    g_charCount = 1;
    const std::time_t now = 1700000000; // 2023-11-14 22:13:20 UTC
    // Holds the wall clock still, so that a deletion time counts as past or future however long
    // the test runs.
    plat::SetManualWallClock(now);

    auto* slot = new UISlotBmpButton(1);
    slot->m_id = 400;
    slot->SendMsg(nullptr, 408, 0, 0, 0, 0);
    slot->Create(160, 84);
    slot->Move(10, 10);
    m_parent->AddChild(slot);
    ASSERT_NE(slot->m_jobIcon, nullptr);
    EXPECT_EQ(slot->m_jobIcon->m_x, 118);
    EXPECT_EQ(slot->m_jobIcon->m_w, 20);
    // No character, and below an index without a record, both hide the icon; the control itself
    // stays and is shown again for index 3.
    slot->SetCharacter(-1);
    EXPECT_EQ(slot->m_jobIcon->m_show, 0);
    slot->SetCharacter(2); // no record
    EXPECT_EQ(slot->m_jobIcon->m_show, 0);
    // Set before SetCharacter, which chooses the icon's bitmap from the record's job: 4 gives
    // icon_jobs_4.bmp.
    login.record.Set(CHARACTER_INFO::JOB, 4);
    slot->SetCharacter(3);
    EXPECT_EQ(slot->m_jobIcon->m_show, 1);
    EXPECT_EQ(slot->m_jobIcon->m_bitmapName, UiName("renewalparty\\icon_jobs_4.bmp"));

    struct Case {
        std::time_t deleteTime;
        uint32_t ink, notInk; // 0x00RRGGBB read back
    } cases[] = {{now - 10, 0x0000FF, 0xFF0000}, {now + 3600, 0xFF0000, 0x0000FF}};
    // A deletion time already past is drawn in blue and one still an hour ahead in red.
    for (const Case& c : cases) {
        login.record.Set(CHARACTER_INFO::DELETEDATE, c.deleteTime);
        slot->OnDraw();
        int ink = 0, other = 0;
        // Only the band that holds the date is searched. Some ink in the expected colour is
        // required, and not one pixel of the other, so a leftover of the previous case would fail.
        for (int y = 38; y < 66; ++y)
            for (int x = 0; x < 160; ++x) {
                const uint32_t p = Rgb(*slot, x, y);
                ink += p == c.ink;
                other += p == c.notInk;
            }
        EXPECT_GT(ink, 10) << c.deleteTime;
        EXPECT_EQ(other, 0) << c.deleteTime;
    }

    // One full click, a double click and a right press without a clearing in between, so that the
    // list shows the order of all the messages.
    Mouse(20, 20, P);
    Mouse(20, 20, R);
    Mouse(20, 20, D);
    Mouse(20, 20, R);
    Mouse(20, 20, U, P);
    std::vector<std::pair<int, intptr_t>> got;
    // Only the message and its first value are compared here; the second value is checked for the
    // last message alone.
    for (const auto& m : m_parent->m_msgs)
        got.push_back({m.msg, m.a});
    // The press selects (13, 6); each release inside is the button's own click (6); the double
    // click asks for the OK button (161); the right button sends 203 as its second value.
    EXPECT_EQ(got, (std::vector<std::pair<int, intptr_t>>{
                       {13, 0}, {6, 400}, {6, 400}, {6, 161}, {6, 400}, {6, 400}}));
    EXPECT_EQ(m_parent->m_msgs.back().b, 203);
    slot->SendMsg(nullptr, 13, 5, 0, 0, 0);
    EXPECT_EQ(slot->m_selected, 1);

    plat::SetManualWallClock(0);
    ResetMsgStringTable();
    g_charCount = 0;
    // The windows go while the local mode still exists; only then does the global pointer return
    // to the fixture's mode.
    g_windowMgr.RemoveAllWindows();
    g_modeMgr.m_mode = &m_mode;
}

TEST_F(Buttons, BitmapButtonsKeepTheLargestSizeAndTheFirstStyleOfAKey) {
    // Each of the two is larger in one direction, so the kept size of 30 × 18 matches neither
    // bitmap.
    UiBitmap("b_normal.bmp", 30, 12, 0x101010);
    UiBitmap("b_hover.bmp", 24, 18, 0x202020);
    UIBmpTextButton b;
    EXPECT_TRUE(b.SetBitmapName(UiName("b_normal.bmp").c_str(), 0));
    EXPECT_TRUE(b.SetBitmapName(UiName("b_hover.bmp").c_str(), 1));
    // A bitmap that cannot be found is refused, its name stays empty and the size so far is kept.
    EXPECT_FALSE(b.SetBitmapName(UiName("missing.bmp").c_str(), 2));
    EXPECT_EQ(b.m_bitmapNames[2], "");
    EXPECT_EQ(b.m_bitmapWidth, 30);
    EXPECT_EQ(b.m_bitmapHeight, 18);
    EXPECT_EQ(b.m_w, 0); // the owner resizes
    b.Create(b.m_bitmapWidth, b.m_bitmapHeight);
    b.SetCaption("Go");
    // The y of -1000 asks for vertical centring: a caption 11 rows high would start at (18 - 11) ×
    // 0.5 = 3.5, cut to 3.
    b.AddCaption(1, 12, 0x0000FF, 0, 0, 3, -1000);
    b.AddCaption(1, 12, 0x00FF00, 0, 0, 9, 9); // the key is taken: kept as it was
    ASSERT_EQ(b.m_styles.size(), 1u);
    EXPECT_EQ(b.m_styles[0].x, 3);
    EXPECT_EQ(b.m_styles[0].colour, 0x0000FFu);
    EXPECT_EQ(b.m_styles[0].y, static_cast<int>((18 - b.GetTextHeight("Go", 0)) * 0.5));
    // The state's bitmap, drawn without colour key.
    b.m_state = 1;
    // Column 20 lies inside the 24 columns of the hover bitmap, so the pixel must come from it.
    b.OnDraw();
    EXPECT_EQ(Rgb(b, 20, 1), 0x202020u);
    b.m_state = 2; // no pressed bitmap: the cleared picture
    b.OnDraw();
    EXPECT_EQ(b.m_dc->GetPixel(20, 1), kDCColorKey);
}

// A character picture is clicked and dragged as part of the window that shows it: the sprite
// button presses like a button and hands each event on to its top-level window, moved by its place.
TEST_F(Buttons, ASpriteButtonHandsItsEventsOnToItsWindow) {
    // Writes down each mouse event with its position as one string, so that both the order and the
    // shift to the owner's coordinates can be compared.
    struct Owner : SpyWindow {
        void OnLBtnDown(int x, int y) override { log.push_back("down " + At(x, y)); }
        void OnLBtnDblClk(int x, int y) override { log.push_back("dbl " + At(x, y)); }
        void OnMouseMove(int x, int y) override { log.push_back("move " + At(x, y)); }
        void OnMouseHover(int x, int y) override { log.push_back("hover " + At(x, y)); }
        static std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
        std::vector<std::string> log;
    };
    auto* owner = new Owner();
    owner->Create(200, 150);
    owner->Move(500, 300);
    g_windowMgr.AddWindow(owner);
    auto* b = new UISpriteButton();
    b->Create(40, 30);
    b->Move(20, 30);
    b->m_id = 91;
    owner->AddChild(b);
    // (425, 235) from the fixture's parent at (100, 100) is the button's (5, 5).
    Mouse(425, 235);
    Mouse(426, 235);
    EXPECT_EQ(b->m_state, 0) << "a move leaves the picture's state alone";
    Mouse(426, 235, P);
    EXPECT_EQ(b->m_state, 2);
    // The button keeps the capture itself, although it passes the events on to its owner.
    EXPECT_EQ(g_windowMgr.GetCapture(), b);
    Mouse(426, 235, R);
    // Drops the events of the first press, so that the log starts with the double click.
    owner->log.clear();
    Mouse(426, 235, D);
    Mouse(426, 235, R);
    // Stops the test if fewer than two events came, since the range below would otherwise run past
    // the end of the log.
    ASSERT_GE(owner->log.size(), 2u);
    // The button's own (6, 5) plus its place (20, 30) gives 26,35 in the owner.
    EXPECT_EQ(std::vector<std::string>(owner->log.begin(), owner->log.begin() + 2),
              (std::vector<std::string>{"down 26,35", "dbl 26,35"}))
        << "a double click is a second press, then the double click";
    EXPECT_EQ(b->m_state, 1);
    const auto clicks = SentOf(owner->m_msgs, 6);
    EXPECT_EQ(clicks.size(), 2u) << "each completed press is a click of the button";
    g_windowMgr.RemoveAllWindows();
}
