/*
 * Opening compares the notes text with the copy kept from the last opening, splits it into pages
 * of line ranges and fills a fixed set of text rows. Current page and top line are the shared
 * state: scrolling and page turns change them, then Refresh redraws rows and scroll bar from them.
 * OnCreate must finish comparing before it overwrites the kept copy, and an unchanged text marked
 * as read to its end makes the window close itself. OK turns the current position into a one-byte
 * mark for the next opening.
 */
#include "ui/windows/login/UINoticeWnd.h"

#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

#include <algorithm>
#include <climits>

using namespace login_wnd;

namespace {
enum { kCtlNext = 195, kCtlBack = 223 };
constexpr int kWheelLines = 6;
/// Only the start of the text decides whether it changed since the last opening.
constexpr size_t kComparedBytes = 1000;
constexpr uint8_t kReadToEnd = 255;

// Returns false and leaves `out` untouched when the file can't be read. Bytes are taken as they
// are, so "\r" and zero bytes survive.
bool ReadWhole(const char* name, std::string& out) {
    std::vector<uint8_t> bytes;
    if (!plat::fs::ReadFile(name, bytes))
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool WriteWhole(const char* name, const std::string& bytes) {
    return plat::fs::WriteFileAtomic(name, bytes.data(), bytes.size());
}

// Packs the skin's colour with red in the lowest byte and full alpha: r=1, g=2, b=3 gives
// 0xFF030201. The parts aren't masked, so each must lie in 0..255.
uint32_t ChipColour(int x, int y) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(x, y, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}
} // namespace

SNoticePages SNoticePages::Parse(const std::string& text) {
    SNoticePages p;
    std::string line;
    bool separator = false;
    auto endLine = [&] {
        const int index = static_cast<int>(p.lines.size());
        // PageCount() is the index of the page being filled, so this admits nine separators and
        // ten pages. A later '^' line keeps its text but loses its separator flag.
        if (separator && p.PageCount() < kMaxSeparators) {
            // Closes the current page just before the separator and opens the next just after it.
            // The new last line is a placeholder until another separator or the end of the text
            // sets it.
            p.lastLine.back() = index - 1;
            p.firstLine.push_back(index + 1);
            p.lastLine.push_back(index + 1);
        } else {
            separator = false;
        }
        p.lines.push_back(line);
        p.isSeparator.push_back(separator ? 1 : 0);
        line.clear();
        separator = false;
    };
    for (char c : text) {
        if (c == '\n') {
            ++p.lineBreaks;
            endLine();
        } else if (c != '\r') {
            if (c == '^')
                separator = true;
            line += c;
        }
    }
    // The text after the final "\n" is a line too, even when empty, so `lines` has lineBreaks + 1
    // entries and is never empty.
    endLine();
    p.lastLine.back() = p.lineBreaks;
    return p;
}

int SNoticePages::ClampPosition(int page, int position, int rows) const {
    const size_t p = static_cast<size_t>(page);
    return std::max(std::min(position, lastLine[p] - rows), firstLine[p]);
}

int SNoticePages::RowLine(int page, int position, int row) const {
    const size_t p = static_cast<size_t>(page);
    const int end = page < PageCount() ? lastLine[p] : lastLine[p] + 1;
    // Added in 64 bits so that a large position plus the row can't overflow before the range test.
    const int64_t line = static_cast<int64_t>(position) + row;
    return line >= 0 && line < end && line < static_cast<int64_t>(lines.size()) ? static_cast<int>(line) : -1;
}

UINoticeWnd::UINoticeWnd() = default;

void UINoticeWnd::OnCreate(int cx, int cy) {
    AddButton(this, "btn_ok", kCtlOk, 534, 376);
    AddButton(this, "btn_back", kCtlBack, 244, 376);
    AddButton(this, "btn_next", kCtlNext, 294, 376);
    m_enterControlId = kCtlOk;
    g_windowMgr.SetFocus(this);

    std::string patch, check, read;
    // A missing notes file is replaced by a placeholder text and the window is posted for closing.
    // The rest of OnCreate still runs on this object, so the destruction has to be deferred.
    if (!ReadWhole(kPatchFile, patch)) {
        patch = plat::codepage::K("공지사항파일없음");
        WriteWhole(kPatchFile, patch);
        g_windowMgr.PostDestroyWindow(this);
    }
    if (!ReadWhole(kCheckFile, check)) {
        check = plat::codepage::K("없으니만들자");
        WriteWhole(kCheckFile, check);
    }
    if (!ReadWhole(kReadFile, read)) {
        read.assign(1, '\0');
        WriteWhole(kReadFile, read);
    }

    // An empty kept copy leaves nothing to compare, so it counts as changed from the start.
    int changes = check.empty() ? static_cast<int>(kComparedBytes) : 0;
    const size_t compared = std::min({patch.size(), check.size(), kComparedBytes});
    for (size_t i = 0; i < compared; ++i) {
        const char c = patch[i];
        // Bytes are compared position by position. Where the new text has a line break or '^', the
        // kept byte is not looked at.
        if (c != '\n' && c != '\r' && c != '^' && c != check[i])
            ++changes;
    }
    m_pages = SNoticePages::Parse(patch);
    m_lineCount = m_pages.lineBreaks;

    const uint8_t mark = read.empty() ? 0 : static_cast<uint8_t>(read[0]);
    // A changed text resets the mark to zero, so progress in the old text isn't applied to the new
    // one.
    if (changes != 0)
        WriteWhole(kReadFile, std::string(1, '\0'));
    else if (mark == kReadToEnd)
        g_windowMgr.PostDestroyWindow(this);

    // The first view lists the text's first rows across pages, without the separator lines.
    std::vector<const std::string*> firstView;
    // These pointers refer into m_pages.lines, which must not change until the rows are filled.
    // For a changed text this view stays until the first scroll or page turn; otherwise Refresh
    // below replaces it.
    for (size_t i = 0; i < m_pages.lines.size() && firstView.size() < kRows; ++i)
        if (!m_pages.isSeparator[i])
            firstView.push_back(&m_pages.lines[i]);
    for (int r = 0; r < kRows; ++r) {
        auto* row = new UIStaticText();
        row->Create(540, 16);
        row->SetFont(0, 16, 0);
        row->Move(30, 22 + 18 * r);
        AddChild(row);
        m_lines[r] = row;
        ShowRow(r, r < static_cast<int>(firstView.size()) ? *firstView[static_cast<size_t>(r)] : std::string());
    }
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Create(583, 18, 1, cy - 48);
    AddChild(m_scrollBar);
    // The range covers the first page only. A page of 40 lines gives 21 as the first value, the
    // furthest offset ClampPosition allows; a page under 19 lines gets a range of 0.
    const int lines = m_pages.lastLine[0] - m_pages.firstLine[0];
    if (lines < kRows)
        m_scrollBar->SetRange(0, kRows, kRows);
    else
        m_scrollBar->SetRange(lines - kRows, kRows, lines);
    m_scrollBar->SetPos(m_position);

    // Written only after the comparison above, which needs the previous text.
    WriteWhole(kCheckFile, patch);
    if (changes == 0) {
        const int start = mark != kReadToEnd ? mark : 0;
        m_position = std::max(std::min(start, m_pages.lastLine[0] - kRows), 0);
        Refresh();
    }
    (void)cx;
}

void UINoticeWnd::ShowRow(int row, const std::string& text) {
    if (m_lines[row])
        m_lines[row]->SetText(text.c_str());
}

// Call after any change of page or position. The scroll bar's range is set anew because pages
// differ in length, and its position counts from the page's first line, while m_position counts
// from the start of the text.
void UINoticeWnd::Refresh() {
    const int first = m_pages.firstLine[static_cast<size_t>(m_curPage)];
    const int last = m_pages.lastLine[static_cast<size_t>(m_curPage)];
    const int lines = last - first;
    if (m_scrollBar) {
        if (lines < kRows)
            m_scrollBar->SetRange(0, kRows, kRows);
        else
            m_scrollBar->SetRange(lines - kRows, kRows, lines);
        m_scrollBar->SetPos(m_position - first);
        m_scrollBar->Invalidate();
    }
    for (int r = 0; r < kRows; ++r) {
        const int line = m_pages.RowLine(m_curPage, m_position, r);
        ShowRow(r, line >= 0 ? m_pages.lines[static_cast<size_t>(line)] : std::string());
    }
    Invalidate();
}

// Returns the lines really moved, which may be fewer than asked: from 30 towards 36 with a limit
// of 33 it returns 3.
int UINoticeWnd::Scroll(int64_t newPosition) {
    const int old = m_position;
    const int64_t bounded = std::clamp<int64_t>(newPosition, INT32_MIN / 2, INT32_MAX / 2);
    m_position = m_pages.ClampPosition(m_curPage, static_cast<int>(bounded), kRows);
    Refresh();
    return m_position - old;
}

// PageCount() is itself the last valid index, hence the `>`. Requests outside the range leave page
// and position alone, so the buttons do nothing at either end.
void UINoticeWnd::TurnPage(int page) {
    if (page < 0 || page > m_pages.PageCount())
        return;
    m_curPage = page;
    m_position = m_pages.firstLine[static_cast<size_t>(page)];
    Refresh();
}

int UINoticeWnd::ReadMark() const {
    const int last = m_pages.lastLine[0];
    // Being past the first page counts as having read everything, and so does a position too large
    // for one byte.
    if (m_curPage != 0 || m_position >= 256 || m_position + kRows == last)
        return kReadToEnd;
    return std::max(std::min(m_position + kRows, last - kRows), 0) & 0xFF;
}

void UINoticeWnd::OnDraw() {
    DrawTitleBar(0, "", 0);
    if (m_h <= 17)
        return;
    const std::string folder = UiFolderPrefix() + "basic_interface\\";
    CBitmapRes* left = GetUiBitmap(folder + "itemwin_left.bmp");
    CBitmapRes* right = GetUiBitmap(folder + "itemwin_right.bmp");
    // Rounds up so that the 8-pixel border tiles leave no gap: a height of 400 has 362 pixels to
    // cover and takes 46 tiles.
    const int count = (m_h - 38 + 7) / 8;
    for (int i = 0; i < count; ++i) {
        DrawBitmap(0, 17 + 8 * i, left, false);
        if (right)
            DrawBitmap(m_w - right->GetWidth(), 17 + 8 * i, right, false);
    }
    const uint32_t body = ChipColour(2, 2);
    const int inner = m_h - 38;
    FillBox(20, 17, m_w - 40, inner, body);
    FillBox(20, 17 + 32 * (inner / 32), m_w - 24, inner % 32, body);
    DrawButtonBar(2, 0, 1);
}

// Goes through the scroll message, so the wheel gets the same bounds as the other scroll requests.
// A negative delta moves down the text.
void UINoticeWnd::OnWheel(int delta) {
    SendMsg(this, kMsgScroll, delta < 0 ? kWheelLines : -kWheelLines, 0, 0, 0);
}

intptr_t UINoticeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgEnter:
        // Enter is routed through OK so that the mark is saved on this path too.
        SendMsg(this, kMsgControl, kCtlOk, 0, 0, 0);
        return 0;
    case kMsgScroll:
        return Scroll(static_cast<int64_t>(m_position) + a);
    case kMsgOneUp:
        return Scroll(m_position - 1);
    case kMsgOneDown:
        return Scroll(m_position + 1);
    case kMsgControl:
        switch (a) {
        case kCtlOk: {
            PlayButtonSound();
            WriteWhole(kReadFile, std::string(1, static_cast<char>(ReadMark())));
            g_windowMgr.DeleteWindow(kWndNotice);
            return 0;
        }
        case kCtlNext:
            TurnPage(m_curPage + 1);
            return 0;
        case kCtlBack:
            TurnPage(m_curPage - 1);
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
