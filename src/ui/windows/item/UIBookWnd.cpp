/*
 * Shows a text file as pages of wrapped lines, or feeds the same lines one by one to the chat and
 * a balloon. An open message sets the title, loads the lines and then sends this window the
 * message for showing or reading; both paths rely on that order, since the page check uses the
 * title to find the bookmark and the page count as its limit. Showing a page ends automatic
 * reading, while reading hides the window and lets OnProcess drive it by a timer. The balloon is
 * added to the window manager and not to the child list, so it has to be dropped separately.
 */
#include "ui/windows/item/UIBookWnd.h"

#include "app/ClientInfo.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "file/File.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/text/Hex.h"
#include "platform/time/Time.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateLogin.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/input/Language.h"
#include "ui/manager/CompanionWindow.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
enum { kCtlPrev = 331, kCtlNext = 332, kCtlMark = 333, kModeRead = 264 };
constexpr uint32_t kReadColour = 0xE1E4FF;

/// A key part from server or character data: its separators must not open another key.
std::string KeyPart(std::string s) {
    for (char& c : s)
        if (c == '\\' || c == '/')
            c = '_';
    return s;
}

std::string BookmarkKey() {
    return g_setupKey + "\\BookMark\\" + KeyPart(g_loginState.m_strWorldName) + "\\" +
           KeyPart(g_characterState.GetCharName());
}

bool Blank(const std::string& line) { return line.empty() || line == " "; }

// A character that is no hex digit counts as 0, so a malformed colour header still gives a colour.
int HexValue(char c) {
    const int v = plat::HexDigit(c);
    return v < 0 ? 0 : v;
}
} // namespace

// With the tag |00 and the runs "|00Hi" and " there" around a colour code, the result is "|00Hi|00
// there". A line without a bar keeps its runs untagged.
std::string BookLineForChat(const std::string& line) {
    const char* begin = line.c_str();
    const char* end = begin + line.size();
    std::string tag;
    // The tag is the first bar and the two bytes after it, wherever it stands in the line; with
    // fewer than three bytes left there is no tag.
    if (const char* bar = static_cast<const char*>(std::memchr(begin, '|', line.size()));
        bar && end - bar >= 3)
        tag.assign(bar, 3);
    std::string out;
    const char* p = begin;
    while (p < end) {
        const char* code = FindColorCode(p, end);
        if (code > p) {
            std::string run(p, code);
            if (!tag.empty() && run.compare(0, tag.size(), tag) != 0)
                run = tag + run;
            out += run;
        }
        if (code >= end)
            break;
        uint32_t colour = 0;
        p = ParseColorCode(code, end, &colour);
        // A code that does not parse leaves p in place. Stepping over one byte keeps the loop from
        // running forever, and that byte is left out of the result.
        if (p == code)
            ++p;
    }
    return out;
}

UIBookWnd::~UIBookWnd() { DropBalloon(); }

void UIBookWnd::OnCreate(int cx, int cy) {
    m_textViewer = new UITextViewer();
    m_textViewer->Create(30, 45, cx - 60, cy - 60, 0);
    AddChild(m_textViewer);
    const struct {
        const char* name;
        int x, y, id, tip;
    } buttons[] = {{"책갈피", 10, 25, kCtlMark, 1296},
                   {"책왼쪽", cx - 57, 25, kCtlPrev, 1297},
                   {"책오른쪽", cx - 35, 25, kCtlNext, 1298},
                   {"책닫기", cx - 25, cy - 25, kCtlClose, 1299}};
    for (size_t i = 0; i < 4; ++i) {
        auto* b = new UISpriteButton();
        b->SetSprite(plat::codepage::K(std::string("book\\") + buttons[i].name + ".spr").c_str());
        // A sprite that reports no size still gives a button of at least one pixel each way.
        b->Create(std::max(b->GetFrameWidth(0, 0), 1), std::max(b->GetFrameHeight(0, 0), 1));
        b->Move(buttons[i].x, buttons[i].y);
        b->m_id = buttons[i].id;
        b->SetToolTip(GetMsgString(buttons[i].tip));
        AddChild(b);
        m_buttons[i] = b;
    }
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(2, 2, &r, &g, &b);
    m_textColour[0] = r, m_textColour[1] = g, m_textColour[2] = b;
}

void UIBookWnd::OnDraw() {
    const int top = DrawTitleBar(0, "", 0);
    DrawBackground(top, 0, "");
    const std::string head = FormatMsgText("%s ( %d / %d )", {m_title, m_page, m_pageCount});
    TextOut(m_w / 2 - 72, 2, head.c_str(), 0, 0, 12, 0, 0);
    // Red goes into the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0xFF563412.
    const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(m_textColour[0] & 0xFF) |
                            static_cast<uint32_t>(m_textColour[1] & 0xFF) << 8 |
                            static_cast<uint32_t>(m_textColour[2] & 0xFF) << 16;
    FillBox(1, top, m_w - 2, m_h - 18, colour);
    // The viewer keeps its own background colour, so it is invalidated only when that colour
    // changes, not each time the window is drawn.
    if (m_textViewer->m_backColor != colour) {
        m_textViewer->m_backColor = colour;
        m_textViewer->Invalidate();
    }
}

void UIBookWnd::OnLBtnDown(int x, int y) {
    if (y < 17)
        UIFrameWnd::OnLBtnDown(x, y);
}

int UIBookWnd::ReadBookmark(const std::string& title) const {
    plat::Registry key;
    uint32_t page = 0;
    if (!key.Open(plat::Registry::LocalMachine, BookmarkKey()) || !key.QueryDword(title, page))
        return 1;
    return static_cast<int>(page);
}

void UIBookWnd::SaveBookmark() const {
    plat::Registry key;
    if (key.Create(plat::Registry::LocalMachine, BookmarkKey()))
        key.SetDword(m_title, static_cast<uint32_t>(m_page));
}

// Page 0 asks for the bookmark. The result is at least 1, even for an empty book, whose page count
// is 0.
int UIBookWnd::ValidPage(int page) const {
    if (page == 0)
        page = ReadBookmark(m_title);
    // A stored or sent page beyond a shortened book opens its first page.
    return page < 1 || page > m_pageCount ? 1 : page;
}

void UIBookWnd::DropBalloon() {
    if (!m_balloon)
        return;
    PostDestroyCompanion(m_balloon, m_balloonSerial);
    // Clearing the pointer makes a second call do nothing and lets the next reading step create a
    // new balloon.
    m_balloon = nullptr;
}

// A file that does not open returns before m_lines is touched, so the book already loaded stays
// whole. OnCreate must have run: the text viewer's width decides where lines break and so how many
// pages there are.
bool UIBookWnd::LoadBook(const std::string& itemId) {
    std::string name = "book\\" + itemId + ".txt";
    if (g_serviceType == 10 && g_language)
        name = g_language->GetLanguageFolder() + name;
    // A language that carries its own copy of the book is read from its folder.
    if (g_language)
        name = g_language->GetLocalizedPath(name.c_str());
    CFile file;
    if (!file.Open(name.c_str(), CFile::MODE_READ))
        return false;
    const std::string text(reinterpret_cast<const char*>(file.GetBuf()), file.GetLength());
    file.Close();
    m_lines.clear();
    WrapTextToWidth(text.c_str(), m_lines, m_textViewer->m_w - 10);
    for (std::string& line : m_lines)
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
    // A leading percent sign starts a colour header: "%1A2B3C" gives 26, 43 and 60. The first
    // wrapped line is then dropped, so the header is not shown as text.
    if (!text.empty() && text[0] == '%') {
        // Only the characters there are count: a short header reads nothing past the text.
        char digits[6] = {'0', '0', '0', '0', '0', '0'};
        for (size_t i = 0; i < 6 && i + 1 < text.size(); ++i)
            digits[i] = text[i + 1];
        // Digits that were not there stay '0': a text of just "%FF" gives 255, 0, 0.
        for (int c = 0; c < 3; ++c)
            m_textColour[c] = HexValue(digits[2 * c]) * 16 + HexValue(digits[2 * c + 1]);
        if (!m_lines.empty())
            m_lines.erase(m_lines.begin());
    } else {
        GetColorChipRGB(2, 2, &m_textColour[0], &m_textColour[1], &m_textColour[2]);
    }
    m_lineCount = static_cast<int>(m_lines.size());
    // Rounds up: 40 lines fill two pages and leave 2 lines for a third.
    m_pageCount = m_lineCount / kLinesPerPage + (m_lineCount % kLinesPerPage > 0 ? 1 : 0);
    return true;
}

void UIBookWnd::ShowPage(int page) {
    m_autoRead = 0;
    SetShow(1);
    DropBalloon();
    m_page = ValidPage(page);
    m_textViewer->ClearItems();
    const std::string tag = g_language ? g_language->GetCharsetTag(true) : "";
    const int first = (m_page - 1) * kLinesPerPage;
    for (int i = first; i < first + kLinesPerPage && i < m_lineCount; ++i)
        m_textViewer->AddText(tag + m_lines[static_cast<size_t>(i)], 100, 0, 0);
    Invalidate();
    g_windowMgr.BringToFront(this);
}

// Works as a switch: a call while reading is on drops the balloon and deletes the window, and the
// page then plays no part.
void UIBookWnd::ToggleReading(int page) {
    m_autoRead = m_autoRead ? 0 : 1;
    if (!m_autoRead) {
        DropBalloon();
        g_windowMgr.DeleteWindow(kWndBook);
        return;
    }
    SetShow(0);
    // Setting the timer back by one whole step lets the next OnProcess read the first line without
    // a wait.
    m_autoTime = plat::TimeMs() - kReadStepMs;
    m_page = ValidPage(page);
    m_autoLine = (m_page - 1) * kLinesPerPage;
    if (m_autoLine > m_lineCount)
        m_autoLine = 0;
}

void UIBookWnd::OnProcess() {
    // A time of 0 marks a reading that has reached its end. The unsigned difference stays right
    // when the millisecond counter wraps round.
    if (!m_autoRead || m_autoTime == 0 || plat::TimeMs() - m_autoTime < kReadStepMs)
        return;
    ReadStep();
}

void UIBookWnd::ReadStep() {
    // Blank lines are passed over in the same step.
    while (m_autoLine >= 0 && m_autoLine < m_lineCount && Blank(m_lines[static_cast<size_t>(m_autoLine)]))
        ++m_autoLine;
    if (m_autoLine < 0 || m_autoLine >= m_lineCount) {
        m_autoTime = 0;
        DropBalloon();
        g_windowMgr.DeleteWindow(kWndBook);
        return;
    }
    const std::string& line = m_lines[static_cast<size_t>(m_autoLine)];
    // The message below carries a bare pointer to this text, so it needs a named string that lives
    // through the call.
    const std::string chat = BookLineForChat(line);
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(chat.c_str()), kReadColour, 0, 0);
    // One balloon serves the whole reading; later lines only replace its text and place it again.
    if (!m_balloon) {
        m_balloon = new UITransBalloonText();
        m_balloonSerial = m_balloon->m_serial;
        m_balloon->Create(8, 8);
        g_windowMgr.AddWindow(m_balloon);
    }
    m_balloon->SetWrappedText(chat, 100);
    const int screenW = g_windowMgr.m_screenWidth > 0 ? g_windowMgr.m_screenWidth : 640;
    // Centres the balloon: on a screen 1024 wide, a balloon of 200 goes to 192 - 100 + 320 = 412,
    // so its middle lies at 512.
    m_balloon->Move((screenW - 640) / 2 - m_balloon->m_w / 2 + 320, 81);
    m_balloon->m_textColor = kReadColour;
    ++m_autoLine;
    m_autoTime = plat::TimeMs();
}

intptr_t UIBookWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgOpenBook: {
        const char* id = reinterpret_cast<const char*>(a);
        if (!id)
            return 0;
        const char* name = FindItemDesc(std::atoi(id)).identifiedName;
        std::string title = name ? name : "";
        if (title.size() > 99)
            title.resize(99);
        int page = static_cast<int>(c);
        // The same title keeps the current page and ignores the one sent. Asking to show a book
        // that is already shown does nothing, but if it is being read aloud it goes back to the
        // page view.
        if (title == m_title) {
            if (b == kModeRead && !m_autoRead)
                return 0;
            page = m_page;
        }
        // The new title is in place before loading and is put back if the file fails, so m_title
        // keeps matching the lines in memory.
        const std::string previous = m_title;
        m_title = title;
        if (!LoadBook(id)) {
            m_title = previous;
            return 0;
        }
        SendMsg(this, b == kModeRead ? kMsgShowPage : kMsgRead, page, 0, 0, 0);
        return 0;
    }
    case kMsgShowPage:
        ShowPage(static_cast<int>(a));
        return 0;
    case kMsgRead:
        ToggleReading(static_cast<int>(a));
        return 0;
    case kMsgBookClose:
        DropBalloon();
        g_windowMgr.DeleteWindow(kWndBook);
        return 0;
    case kMsgPrev:
    case kMsgArrowRight:
        return SendMsg(this, kMsgControl, msg == kMsgPrev ? kCtlPrev : kCtlNext, 0, 0, 0);
    case kMsgControl:
        switch (a) {
        case kCtlPrev:
            // The lower limit matters beyond the range itself: page 0 would make ValidPage jump to
            // the bookmark. Page turns are ignored during automatic reading.
            if (!m_autoRead)
                ShowPage(std::max(m_page - 1, 1));
            return 0;
        case kCtlNext:
            // Without the upper limit, going past the last page would land on page 1. The inner
            // max keeps an empty book at page 1.
            if (!m_autoRead)
                ShowPage(std::min(m_page + 1, std::max(m_pageCount, 1)));
            return 0;
        case kCtlMark:
            SaveBookmark();
            return 0;
        case kCtlClose:
            // Closing by the button stores the current page first; the close message above deletes
            // the window without doing so.
            SendMsg(this, kMsgControl, kCtlMark, 0, 0, 0);
            g_windowMgr.DeleteWindow(kWndBook);
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
