// The recording panel made by id: the option rules as click sequences, its four layouts, the
// typed file name and the recording time.
#include "../login/LoginFixture.h"

#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/windows/replay/UIReplayControlWnd.h"
#include "ui/windows/replay/UIReplayRECControlWnd.h"

#include <cstring>

namespace {

// Drives the recording panel by control ids and box clicks, then compares its fields with the
// replay manager and the replay file list. Both of those are shared objects that outlive a test,
// so Reset runs before and after each one. The manager's state decides which layout the panel
// opens in, so tests that need a running recording set it to 2 before Open.
class RecPanel : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        Reset();
    }
    void TearDown() override {
        Reset();
        LoginFixture::TearDown();
    }
    // Puts the shared objects at a known start: every option byte 1, manager state 1, no
    // user-defined file name, the repeated file check on and an empty name. The expected option
    // strings below count on starting from ten ones.
    static void Reset() {
        CReplayMgr* mgr = CReplayMgr::GetInstance();
        std::memset(mgr->header.options, 1, sizeof mgr->header.options);
        mgr->state = 1;
        CReplayFileList* files = CReplayFileList::GetInstance();
        files->userDefinedName = 0;
        files->repeatedFileCheck = 1;
        std::memset(files->fileName, 0, sizeof files->fileName);
    }
    // Gives null when no window was made or id 198 made another class; the EXPECT does not stop
    // the test, so callers assert again.
    UIReplayRECControlWnd* Open() {
        auto* w = dynamic_cast<UIReplayRECControlWnd*>(g_windowMgr.MakeWindow(198));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Writes the ten option bytes as digits, with option i at position i, so a whole set compares
    // as one string. It reads exactly ten bytes.
    static std::string Bytes(const uint8_t* b) {
        std::string s;
        for (int i = 0; i < 10; ++i)
            s += char('0' + b[i]);
        return s;
    }
    static std::vector<int> Rect(const UIWindow* w) { return {w->m_x, w->m_y, w->m_w, w->m_h}; }
};

} // namespace

TEST_F(RecPanel, OptionRulesAsClickSequences) {
    using W = UIReplayRECControlWnd;
    // Position 0 is Basicinfo and position 9 is ALL. In the last case the first click clears all
    // ten, Party then sets itself and Basicinfo, and Shortcut adds one more, giving 1000010100. In
    // the case before it the second Basicinfo click switches off, because Party had already
    // switched Basicinfo back on.
    struct Case {
        const char* what;
        std::vector<int> clicks; // each click toggles that option's box
        const char* bytes;
    } cases[] = {
        {"unchecking Basicinfo clears every option", {W::kBasicInfo}, "0000000000"},
        {"then Equip brings Basicinfo back", {W::kBasicInfo, W::kEquip}, "1100000000"},
        {"unchecking one option unchecks ALL", {W::kSkill}, "1110111110"},
        {"unchecking ALL alone keeps the others", {W::kAll}, "1111111110"},
        {"checking ALL sets options 0 to 8", {W::kBasicInfo, W::kAll}, "1111111111"},
        {"two options, then Basicinfo off", {W::kBasicInfo, W::kParty, W::kChatting, W::kBasicInfo}, "0000000000"},
        {"two options on an empty set", {W::kBasicInfo, W::kParty, W::kShortcut}, "1000010100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier clicks were written into the manager's header, so each case needs the ten ones
        // back before the panel opens.
        Reset();
        UIReplayRECControlWnd* w = Open();
        ASSERT_NE(w, nullptr);
        // Opens the options layout, where the boxes are in place to be clicked.
        w->SendMsg(nullptr, 6, 400, 0, 0, 0);
        for (int option : c.clicks)
            w->m_optionBoxes[option]->OnLBtnDown(1, 1);
        EXPECT_EQ(Bytes(w->m_options), c.bytes);
        // No confirming button was pressed, so this shows that a click reaches the manager's
        // header at once and that it stays equal to the panel's own copy.
        EXPECT_EQ(Bytes(CReplayMgr::GetInstance()->header.options), c.bytes);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(w->m_optionBoxes[i]->m_state, c.bytes[i] - '0') << "box " << i;
        g_windowMgr.RemoveAllWindows();
    }
}

TEST_F(RecPanel, LayoutsFollowTheButtons) {
    UIReplayRECControlWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Rect(w), std::vector<int>({259, 230, 194, 34})) << "the layout record's default";
    EXPECT_EQ(w->m_recordButton->m_x, 110);
    EXPECT_EQ(w->m_stopButton->m_x, -100);

    // Without a user-defined name the record button sends its command and switches to layout 1
    // straight away; the manager's state was not changed here. Stop takes over the place of the
    // record button at x 110.
    w->SendMsg(nullptr, 6, 397, 0, 0, 0);
    EXPECT_EQ(m_mode->m_log, std::vector<std::string>({"273:0"}));
    EXPECT_EQ(w->m_layout, 1);
    EXPECT_EQ(w->m_stopButton->m_x, 110);
    // During a recording the options and end buttons are locked. End keeps its place at 162 and is
    // only disabled.
    EXPECT_EQ(w->m_openOptionsButton->m_disabled, 1);
    EXPECT_EQ(w->m_endButton->m_disabled, 1);
    EXPECT_EQ(w->m_endButton->m_x, 162);

    w->SendMsg(nullptr, 6, 398, 0, 0, 0);
    EXPECT_EQ(m_mode->m_log.back(), "274:0");
    EXPECT_EQ(w->m_layout, 0);
    EXPECT_EQ(w->m_endButton->m_disabled, 0);

    // The options layout grows the panel from 34 to 200 and parks the record button at -100. The
    // Guild and Status boxes stay parked even here, although their options still exist in the set.
    w->SendMsg(nullptr, 6, 400, 0, 0, 0);
    EXPECT_EQ(w->m_h, 200);
    EXPECT_EQ(w->m_optionBoxes[UIReplayRECControlWnd::kAll]->m_x, 104);
    EXPECT_EQ(w->m_optionBoxes[UIReplayRECControlWnd::kGuild]->m_x, -100);
    EXPECT_EQ(w->m_optionBoxes[UIReplayRECControlWnd::kStatus]->m_x, -100);
    EXPECT_EQ(w->m_recordButton->m_x, -100);
    w->SendMsg(nullptr, 6, 401, 0, 0, 0);
    EXPECT_EQ(w->m_h, 34);
    EXPECT_EQ(w->m_recordButton->m_x, 110);

    w->Move(400, 300);
    w->SendMsg(nullptr, 6, 402, 0, 0, 0);
    EXPECT_TRUE(Posted(w));
    // Control 402 only posts the panel for removal. The position is written to the saved
    // rectangles when ProcessInput carries the removal out, so the check has to come after it.
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.m_rects[UIRectInfo::REPLAYRECCONTROL].x, 400) << "stored on removal";

    // While the manager records, the panel opens in its recording layout.
    CReplayMgr::GetInstance()->state = 2;
    w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_layout, 1);
    EXPECT_EQ(w->m_stopButton->m_x, 110);
}

TEST_F(RecPanel, AZeroWidthSavedRectangleFallsBack) {
    UIReplayRECControlWnd* w = Open();
    ASSERT_NE(w, nullptr);
    UIRectInfo rect;
    // The width of 0 marks the rectangle as unusable, and then x, y and height are replaced too,
    // even though they hold usable numbers.
    rect.x = 500, rect.y = 300, rect.w = 0, rect.h = 34;
    // Message 34 hands over the address and not a copy: the fallback values appear in this local
    // rectangle, and StoreInfo later writes the moved position into it as well.
    w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&rect), 0, 0, 0);
    EXPECT_EQ(std::vector<int>({rect.x, rect.y, rect.w, rect.h}), std::vector<int>({259, 230, 194, 34}));
    EXPECT_EQ(w->m_x, 259);
    EXPECT_EQ(w->m_y, 230);
    w->Move(300, 310);
    w->StoreInfo();
    EXPECT_EQ(std::vector<int>({rect.x, rect.y, rect.w, rect.h}), std::vector<int>({300, 310, 194, 34}));
    // Message 87 passes the panel's position on to the manager, which keeps it in recWndX and
    // recWndY.
    w->SendMsg(nullptr, 87, 0, 0, 0, 0);
    EXPECT_EQ(CReplayMgr::GetInstance()->recWndX, 300);
    EXPECT_EQ(CReplayMgr::GetInstance()->recWndY, 310);
    // The rectangle ends with this test body, while the panel lives until the fixture is torn
    // down. The pointer is dropped so that nothing is stored into a dead local.
    w->m_savedRect = nullptr;
}

TEST_F(RecPanel, TheTypedFileName) {
    // With this flag set, the record button opens the name layout, 3, instead of sending 273.
    CReplayFileList::GetInstance()->userDefinedName = 1;
    UIReplayRECControlWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, 397, 0, 0, 0);
    EXPECT_EQ(w->m_layout, 3);
    EXPECT_TRUE(m_mode->m_log.empty()) << "nothing starts before a name";
    EXPECT_EQ(g_windowMgr.GetFocus(), w->m_fileNameEdit);
    EXPECT_EQ(w->m_fileNameEdit->m_x, 7);

    // An empty name and names with path separators get the same box, while text with an item tag
    // gets its own. The order of the cases matters: a/b follows the accepted velmor_run, so a
    // stored name left over from it would be noticed.
    struct Case {
        const char* typed;
        const char* box; // "" for none
        bool started;
        const char* stored;
    } cases[] = {
        {"", "파일 이름을 입력하세요.", false, ""},
        {"run<ITEML>", " 해당 태그는 이름으로 사용하실 수 없습니다.", false, ""},
        {"..\\..\\outside", "파일 이름을 입력하세요.", false, ""},
        {"velmor_run", "", true, "velmor_run"},
        // The name of the recording before is not taken for a refused one.
        {"a/b", "파일 이름을 입력하세요.", false, ""},
    };
    m_mode->m_answer = 161;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_mode->m_log.clear();
        m_mode->m_boxes.clear();
        // Type names no target, so the edit field needs the focus first, and the text of the case
        // before is emptied.
        g_windowMgr.SetFocus(w->m_fileNameEdit);
        w->m_fileNameEdit->SetText("");
        Type(c.typed);
        w->SendMsg(nullptr, 6, 399, 0, 0, 0);
        EXPECT_EQ(m_mode->m_boxes.size(), *c.box ? 1u : 0u);
        if (*c.box && !m_mode->m_boxes.empty()) {
            // The logged box is cut at its first bar character, which leaves the message alone.
            // The expected text goes through K to be in the same codepage.
            EXPECT_EQ(m_mode->m_boxes[0].substr(0, m_mode->m_boxes[0].find('|')), plat::codepage::K(c.box));
        }
        EXPECT_EQ(m_mode->m_log, c.started ? std::vector<std::string>({"273:0"}) : std::vector<std::string>());
        EXPECT_EQ(std::string(CReplayFileList::GetInstance()->fileName), c.stored);
        EXPECT_EQ(w->m_layout, 3) << "the manager did not start recording";
    }
    // When the manager starts, the panel shows the recording layout.
    m_mode->m_onMessage = [](int message) {
        // Plays the part of the mode that starts the recording. The panel looks at the manager's
        // state after sending 273: in state 2 it goes to layout 1, empties the field and gives up
        // the focus; otherwise it stays in layout 3, as in the cases above.
        if (message == 273)
            CReplayMgr::GetInstance()->state = 2;
    };
    g_windowMgr.SetFocus(w->m_fileNameEdit);
    Type("second");
    w->SendMsg(nullptr, 6, 399, 0, 0, 0);
    EXPECT_EQ(w->m_layout, 1);
    EXPECT_EQ(std::string(w->m_fileNameEdit->GetText()), "");
    EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
}

TEST_F(RecPanel, TheRecordingMarkAndTime) {
    CReplayMgr* mgr = CReplayMgr::GetInstance();
    mgr->state = 2;
    UIReplayRECControlWnd* w = Open();
    ASSERT_NE(w, nullptr);
    mgr->startTime = plat::TimeMs();
    // The advances add up, so the second step stands at 3723100 ms, which is 1:02:03 and a tenth.
    // The mark changes every 250 ms and starts over each second: 3723100 leaves 100 and gives mark
    // 0, 3723250 leaves 250 and gives mark 1.
    struct Step {
        uint32_t advance;
        const char* time;
        int mark; // the mark shown at (6, 5)
    } steps[] = {
        {100, "000:00:00", 0},                 // too soon for the time
        {3723000, "001:02:03", (10000 + 3723100) % 1000 / 250},
        {150, "001:02:03", (10000 + 3723250) % 1000 / 250},
        {51, "001:02:03", (10000 + 3723301) % 1000 / 250},
        {1000, "001:02:04", (10000 + 3724301) % 1000 / 250},
    };
    for (const Step& s : steps) {
        plat::AdvanceTime(s.advance);
        w->SendMsg(nullptr, 116, 0, 0, 0, 0);
        EXPECT_EQ(w->m_timeText->m_fullText, s.time);
        // Exactly one of the four marks stands at x 6; the others are parked at -100.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w->m_marks[i]->m_x, i == s.mark ? 6 : -100) << "mark " << i;
    }
    // At 100 hours the time text moves.
    mgr->startTime = plat::TimeMs() - 100u * 3600000u;
    // The time text is not renewed on every message, so the clock moves on by 201 ms first. Those
    // 201 ms are below a second and do not show in 100:00:00.
    plat::AdvanceTime(201);
    w->SendMsg(nullptr, 116, 0, 0, 0, 0);
    EXPECT_EQ(w->m_timeText->m_x, 124);
    EXPECT_EQ(w->m_timeText->m_y, 47);
    EXPECT_EQ(w->m_timeText->m_fullText, "100:00:00");
}
