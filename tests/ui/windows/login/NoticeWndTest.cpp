// The patch notice window on notes files written by the tests into a client folder: the first
// view, paging, scrolling, the read mark and what the next opening does with it.
#include "LoginFixture.h"

#include "ui/controls/UIStaticText.h"
#include "ui/windows/login/UINoticeWnd.h"

#include <fstream>
#include <sstream>

namespace {

class Notice : public LoginFixture {
  protected:
    static void Write(const char* name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
    static std::string Read(const char* name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    /// "L0\n" .. "L<n-1>\n", with a "^" line after each line number in `separatorsAfter`.
    static std::string Lines(int n, std::vector<int> separatorsAfter = {}, const char* prefix = "L") {
        std::string text;
        for (int i = 0; i < n; ++i) {
            text += prefix + std::to_string(i) + "\r\n";
            if (std::find(separatorsAfter.begin(), separatorsAfter.end(), i) != separatorsAfter.end())
                text += "^\n";
        }
        return text;
    }
    UINoticeWnd* Open() {
        auto* w = dynamic_cast<UINoticeWnd*>(g_windowMgr.MakeWindow(93));
        EXPECT_NE(w, nullptr);
        return w;
    }
    /// The non-empty rows, joined by blanks.
    static std::string Rows(const UINoticeWnd* w) {
        std::string out;
        for (const UIStaticText* row : w->m_lines)
            if (!row->m_fullText.empty())
                out += (out.empty() ? "" : " ") + row->m_fullText;
        return out;
    }
    /// Closes the window by OK; the byte written.
    int Ok(UINoticeWnd* w) {
        w->SendMsg(nullptr, 6, 161, 0, 0, 0);
        g_windowMgr.ProcessInput();
        const std::string mark = Read(UINoticeWnd::kReadFile);
        return mark.empty() ? -1 : static_cast<uint8_t>(mark[0]);
    }
};

} // namespace

TEST_F(Notice, FirstViewPagesAndTheirRows) {
    // Page 0: L0-L2 (L2 is the line before the separator, never shown on its page), page 1: L3-L5.
    Write(UINoticeWnd::kPatchFile, Lines(6, {2}));
    UINoticeWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Rows(w), "L0 L1 L2 L3 L4 L5") << "a changed text first shows its lines across pages";
    EXPECT_EQ(w->m_pages.PageCount(), 1);

    struct Step {
        int control;
        int page;
        const char* rows;
    } steps[] = {
        {195, 1, "L3 L4 L5"}, {195, 1, "L3 L4 L5"}, {223, 0, "L0 L1"}, {223, 0, "L0 L1"}, {195, 1, "L3 L4 L5"},
    };
    for (const Step& s : steps) {
        w->SendMsg(nullptr, 6, s.control, 0, 0, 0);
        EXPECT_EQ(w->m_curPage, s.page);
        EXPECT_EQ(Rows(w), s.rows);
    }
}

TEST_F(Notice, ScrollingStaysInsideThePage) {
    Write(UINoticeWnd::kPatchFile, Lines(30));
    UINoticeWnd* w = Open();
    ASSERT_NE(w, nullptr);
    struct Step {
        const char* what;
        int wheel, msg, a;
        int position, result;
    } steps[] = {
        {"wheel down", -120, 0, 0, 6, 6},  {"wheel down, stops at 11", -120, 0, 0, 11, 5},
        {"one down at the end", 0, 10, 0, 11, 0}, {"one up", 0, 9, 0, 10, -1},
        {"a step of -20", 0, 7, -20, 0, -10}, {"wheel up at the top", 120, 0, 0, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const int before = w->m_position;
        if (s.wheel)
            w->OnWheel(s.wheel);
        else
            EXPECT_EQ(w->SendMsg(nullptr, s.msg, s.a, 0, 0, 0), s.result);
        EXPECT_EQ(w->m_position, s.position);
        EXPECT_EQ(w->m_position - before, s.result);
        EXPECT_EQ(w->m_lines[0]->m_fullText, "L" + std::to_string(s.position));
    }
    // Next and back change nothing on a single page.
    w->SendMsg(nullptr, 6, 195, 0, 0, 0);
    w->SendMsg(nullptr, 6, 223, 0, 0, 0);
    EXPECT_EQ(w->m_curPage, 0);
    EXPECT_EQ(w->m_position, 0);
}

TEST_F(Notice, TheReadMarkDecidesWhereTheNextOpeningStarts) {
    const std::string text = Lines(100, {99});
    Write(UINoticeWnd::kPatchFile, text + "More\n");
    UINoticeWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Ok(w), 19) << "OK at the top of a 100-line first page";
    EXPECT_EQ(Read(UINoticeWnd::kCheckFile), text + "More\n");

    w = Open();
    EXPECT_EQ(w->m_position, 19);
    EXPECT_EQ(w->m_lines[0]->m_fullText, "L19");
    w->SendMsg(nullptr, 7, 100, 0, 0, 0);
    EXPECT_EQ(w->m_position, 80) << "the page's last line less 19";
    w->SendMsg(nullptr, 9, 0, 0, 0, 0);
    EXPECT_EQ(Ok(w), 80) << "79 + 19, limited to the last line less 19";

    // A text that only grew at its end counts as unchanged and keeps the mark.
    Write(UINoticeWnd::kPatchFile, text + "More\nAnd more\n");
    w = Open();
    EXPECT_EQ(w->m_position, 80);
    w->SendMsg(nullptr, 6, 195, 0, 0, 0);
    EXPECT_EQ(Ok(w), 255) << "read on the second page";

    // Unchanged and read to its end: gone at the next input pass.
    w = Open();
    EXPECT_TRUE(Posted(w));
    g_windowMgr.ProcessInput();

    // A change within the first 1000 bytes resets the mark.
    Write(UINoticeWnd::kPatchFile, "Changed\n" + text);
    w = Open();
    EXPECT_FALSE(Posted(w));
    EXPECT_EQ(w->m_position, 0);
    EXPECT_EQ(Read(UINoticeWnd::kReadFile), std::string(1, '\0'));
    g_windowMgr.RemoveAllWindows();

    // An empty copy always counts as changed.
    Write(UINoticeWnd::kReadFile, std::string(1, '\xff'));
    Write(UINoticeWnd::kCheckFile, "");
    w = Open();
    EXPECT_FALSE(Posted(w));
    EXPECT_EQ(Read(UINoticeWnd::kReadFile), std::string(1, '\0'));
}

TEST_F(Notice, AMissingNotesFileIsCreatedAndTheWindowCloses) {
    UINoticeWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Posted(w));
    EXPECT_EQ(Read(UINoticeWnd::kPatchFile), plat::codepage::K("공지사항파일없음"));
    EXPECT_EQ(Read(UINoticeWnd::kPatchFile).size(), 16u);
    EXPECT_EQ(Read(UINoticeWnd::kReadFile), std::string(1, '\0'));
}

TEST_F(Notice, ManySeparatorsAndLongTextsStayInBounds) {
    // Twelve separators: the first nine make ten pages, the rest are ordinary lines.
    std::vector<int> after;
    for (int i = 0; i < 12; ++i)
        after.push_back(2 * i + 1);
    Write(UINoticeWnd::kPatchFile, Lines(26, after));
    UINoticeWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_pages.PageCount(), 9);
    for (int i = 0; i < 12; ++i)
        w->SendMsg(nullptr, 6, 195, 0, 0, 0);
    EXPECT_EQ(w->m_curPage, 9);
    EXPECT_EQ(Rows(w), "L18 L19 ^ L20 L21 ^ L22 L23 ^ L24 L25");
    g_windowMgr.RemoveAllWindows();

    // A page of 3000 lines scrolls to its end.
    Write(UINoticeWnd::kPatchFile, Lines(3000));
    w = Open();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 7, 5000, 0, 0, 0);
    EXPECT_EQ(w->m_position, 3000 - 19);
    EXPECT_EQ(w->m_lines[18]->m_fullText, "L2999");
    EXPECT_EQ(Ok(w), 255) << "past line 255 counts as read";
}
