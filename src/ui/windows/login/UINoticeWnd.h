#pragma once
/// The patch notes the updater leaves beside the program ("notice_patch.txt"), shown page by page
/// 19 lines at a time. Two small files remember the text shown last and how far it was read, so an
/// unchanged text read to its end is not shown again and a partly read one opens where it stopped.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIStaticText;
class UIScrollBar;

/// The lines and pages of a notes text.
struct SNoticePages {
    /// Pages are separated by a line holding '^'; past this many separators a '^' line is an
    /// ordinary line (the page arrays of the file format hold ten pages).
    static constexpr int kMaxSeparators = 9;

    /// Each line without its "\r" bytes; line i ends at the (i + 1)-th "\n".
    std::vector<std::string> lines;
    /// Per line: it separates two pages.
    std::vector<uint8_t> isSeparator;
    std::vector<int> firstLine{0};
    std::vector<int> lastLine{0};
    /// Number of "\n" in the text.
    int lineBreaks = 0;

    static SNoticePages Parse(const std::string& text);
    int PageCount() const { return static_cast<int>(firstLine.size()) - 1; }
    /// A top line of a page kept between its first line and its last line less `rows`.
    int ClampPosition(int page, int position, int rows) const;
    /// The line shown in a row of the view of a page from a top line; -1 for an empty row. A page
    /// that a separator ends never shows its last line; the last page shows every line.
    int RowLine(int page, int position, int row) const;
};

class UINoticeWnd : public UIFrameWnd {
  public:
    static constexpr int kRows = 19;
    static constexpr const char* kPatchFile = "notice_patch.txt";
    static constexpr const char* kCheckFile = "notice_check.txt";
    static constexpr const char* kReadFile = "notice_read.txt";

    UINoticeWnd();
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The byte OK writes to the read-mark file.
    int ReadMark() const;

    UIStaticText* m_lines[kRows] = {};
    int32_t m_lineCount = 20;
    int32_t m_curPage = 0;
    int32_t m_position = 0;
    UIScrollBar* m_scrollBar = nullptr;
    SNoticePages m_pages;

  private:
    void Refresh();
    void ShowRow(int row, const std::string& text);
    int Scroll(int64_t newPosition);
    void TurnPage(int page);
};
