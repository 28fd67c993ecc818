// Balloon texts: plain, translucent, achievement, colour-coded and name balloons.
#include "ui/controls/UIBalloonText.h"

#include "app/ClientInfo.h"
#include "data/tables/WordFilter.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "res/EmblemRes.h"
#include "res/ResMgr.h"
#include "ui/TextLayout.h"
#include "ui/controls/SkinMgr.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

// The name balloons' font and layout come from the client configuration: g_balloonFontHeight,
// g_balloonOutline (bold) and g_balloonExtraLines (the layout with the second pair first).

namespace {

constexpr uint32_t Opaque(uint32_t colour) { return 0xFF000000u | colour; }

int Len(const std::string& s) { return static_cast<int>(s.size()); }

CBitmapRes* UiBitmap(const char* rest) {
    // Both strings are temporaries that live until the end of this expression; keeping one of the
    // c_str() pointers for later would leave it dangling.
    return GetBitmapRes(ResolveUiPath((UiFolderPrefix() + rest).c_str()).c_str());
}

/// The picture of a stored icon name: an emblem resource, or an interface bitmap for ".bmp".
CBitmapRes* IconBitmap(const std::string& name) {
    if (name.empty() || !InstanceCResMgr().IsExist(name.c_str()))
        return nullptr;
    const bool bmp = name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".bmp") == 0;
    if (bmp)
        return GetBitmapRes(ResolveUiPath(name.c_str()).c_str());
    // The resource may be of another type, in which case the cast yields null. The result points
    // inside the emblem resource, so callers use it at once and do not own it.
    auto* emblem = dynamic_cast<CEmblemRes*>(InstanceCResMgr().Get(name.c_str()));
    return emblem ? &emblem->m_bitmap : nullptr;
}

int NameWeight() { return g_balloonOutline ? 1 : 0; }

// Works on a copy, so the actor's record keeps its unfiltered text and a later call starts from
// the original.
std::string Filtered(std::string text) {
    if (g_wordFilter.HasBannedWord(text.c_str()))
        g_wordFilter.Filter(text);
    return text;
}

} // namespace

// ---------------------------------------------------------------- UIBalloonText

int UIBalloonText::StyleFont(int style) {
    switch (style) {
    case 1:
        return 21;
    case 2:
        return 20;
    case 3:
        return 22;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        return style + 19;
    default:
        return 0;
    }
}

int UIBalloonText::SetText(const char* text, int lineBytes) {
    // An empty text leaves the old lines standing and reports 0, so it cannot be used to blank the
    // balloon.
    if (!text || !*text)
        return 0;
    m_lines.clear();
    WrapTextToLines(text, m_lines, lineBytes);
    Invalidate();
    return 1;
}

void UIBalloonText::OnDraw() {
    ClearBitmap(Opaque(0xFFFFFF));
    int y = 4;
    for (const std::string& line : m_lines) {
        TextOut(6, y, line.c_str(), Len(line), 0, m_fontHeight, m_textColor);
        y += GetTextHeight(line.c_str(), Len(line), 0, m_fontHeight) + 4;
    }
}

// ---------------------------------------------------------------- UITransBalloonText

void UITransBalloonText::AddLine(const char* text) {
    m_lines.emplace_back(text ? text : "");
    Layout();
}

void UITransBalloonText::AddColoredLine(const char* text, uint32_t colour) {
    AddLine(text);
    m_lineColors.push_back(colour);
}

void UITransBalloonText::SetColoredText(const char* text, uint32_t colour) {
    m_lines.clear();
    m_lineColors.clear();
    AddColoredLine(text, colour);
}

void UITransBalloonText::SetWrappedText(const char* text, int lineBytes) {
    if (!text || !*text)
        return;
    m_lines.clear();
    if (m_colorCodes)
        WrapTextToLinesEx(text, m_lines, lineBytes, false);
    else
        WrapTextToLines(text, m_lines, lineBytes);
    if (!m_lines.empty())
        Layout();
}

void UITransBalloonText::ReplaceLine(const char* text, int index) {
    if (m_lines.empty())
        return;
    const size_t i = index == -1 ? m_lines.size() - 1 : static_cast<size_t>(index);
    // Past the lines (or any other negative index) there is nothing to replace.
    if (index < -1 || i >= m_lines.size() || m_lines[i].empty())
        return;
    m_lines[i] = text ? text : "";
    // Only a redraw follows; the balloon keeps the size it had for the old line until Layout runs
    // again.
    Invalidate();
}

void UITransBalloonText::SetFontHeight(int height) {
    m_fontHeight = height;
    Layout();
}

void UITransBalloonText::Layout() {
    const int font = StyleFont(m_fontStyle);
    const int heightFont = m_fontStyle == 3 ? 22 : 0;
    int width = 0;
    int height = 4;
    for (const std::string& line : m_lines) {
        width = std::max(width, GetTextWidth(line.c_str(), Len(line), font, m_fontHeight));
        height += GetTextHeight(line.c_str(), Len(line), heightFont, m_fontHeight) + 4;
    }
    Resize(width + 12, height);
    Invalidate();
}

void UITransBalloonText::Resize(int cx, int cy) {
    UIWindow::Resize(cx, cy);
    // Read back from the window after the base call, so the box has the size the window really
    // took even if that differs from the arguments.
    m_boxW = m_w;
    m_boxH = m_h;
}

void UITransBalloonText::Move(int x, int y) {
    UIWindow::Move(x, y);
    m_boxX = m_x;
    m_boxY = m_y;
}

void UITransBalloonText::OnCreate(int, int) {
    m_boxX = m_x;
    m_boxY = m_y;
    m_boxW = m_w;
    m_boxH = m_h;
    // An ARGB value: alpha 0x66 is 102 of 255, a black at 40 percent. Creation sets it and the
    // font style anew, so SetBackColor and a style last only when given after it.
    m_boxColor = 0x66000000u;
    m_fontStyle = 0;
}

bool UITransBalloonText::GetBackgroundBox(UIBackgroundBox* out) {
    if (out)
        *out = UIBackgroundBox{m_boxX, m_boxY, m_boxW, m_boxH, m_boxColor};
    return true;
}

uint32_t UITransBalloonText::LineColor(size_t i) const {
    // Zero means no colour of its own, so a line cannot be made black this way. The list may be
    // shorter than the lines.
    const uint32_t c = i < m_lineColors.size() ? m_lineColors[i] : 0;
    return c != 0 ? c : m_textColor;
}

void UITransBalloonText::OnDraw() {
    if (m_lines.empty())
        return;
    ClearBitmap(kDCColorKey);
    DrawRoundBox(0, 0, m_w, m_h, Opaque(m_frameColor));
    const int font = StyleFont(m_fontStyle);
    int y = 4;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& line = m_lines[i];
        // A fresh copy per line: TextOutColored gets its address, and a colour left there must not
        // carry over to the next line.
        uint32_t colour = LineColor(i);
        if (m_colorCodes)
            TextOutColored(6, y, line.c_str(), Len(line), &colour, font, DrawHeight(), true);
        else
            TextOutShadow(6, y, line.c_str(), Len(line), colour, m_shadowColor, font, DrawHeight(), 0);
        y += GetTextHeight(line.c_str(), Len(line), 0, m_fontHeight) + 4;
    }
}

// ---------------------------------------------------------------- UIAchBalloonText

void UIAchBalloonText::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (m_lines.empty())
        return;
    const std::string& first = m_lines.front();
    const int h = GetTextHeight(first.c_str(), Len(first), m_fontId, m_fontHeight, 1);
    const int w = GetTextWidth(first.c_str(), Len(first), m_fontId, m_fontHeight, 1);
    const int x = (m_w - w) / 2;
    const int y = (m_h - static_cast<int>(m_lines.size()) * (h + 4) + 4) / 2;
    // The block is centred by its first line; further lines follow below it.
    for (size_t i = 0; i < m_lines.size(); ++i)
        TextOutShadow(x, y + static_cast<int>(i) * (h + 4), m_lines[i].c_str(), Len(m_lines[i]), m_textColor,
                      m_shadowColor, m_fontId, m_fontHeight, 1);
}

// ---------------------------------------------------------------- UIColorTransBalloonText

void UIColorTransBalloonText::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (m_lines.empty())
        return;
    uint32_t colour = 0xFFFFFF;
    TextOutColored(6, 4, m_lines.front().c_str(), Len(m_lines.front()), &colour, 0, 12, false);
}

// ---------------------------------------------------------------- UINameBalloonText

int UINameBalloonText::NameWidth(const std::string& text) {
    // Must use the same font, height and weight as OnDraw, or the measured width would not fit the
    // drawn name.
    return GetTextWidth(text.c_str(), Len(text), 0, g_balloonFontHeight, NameWeight());
}

std::string UINameBalloonText::MonsterIconName(int kind) {
    if (kind == 1)
        return UiFolderPrefix() + "montype_boss.bmp";
    if (kind == 2)
        return UiFolderPrefix() + "montype_mvp.bmp";
    return {};
}

void UINameBalloonText::SetIcon(const char* name, int iconKind) {
    m_iconName.clear();
    m_iconKind = static_cast<uint8_t>(iconKind);
    const bool stored = name && *name && InstanceCResMgr().IsExist(name);
    if (stored)
        m_iconName = name;
    // Kind 0 makes room only for an icon that exists. Kind 1 does so without one too, because its
    // frame does not depend on the icon. Other kinds just redraw.
    int extra = 0;
    if (iconKind == 0 && stored)
        extra = 25;
    else if (iconKind == 1)
        extra = 29;
    else if (iconKind != 0)
        return Invalidate();
    if (extra == 0)
        return;
    // Built on m_textWidth rather than m_w, so repeated calls do not widen the balloon further.
    // Text width 80, height 20 and an icon of kind 0 give 105 by 24. SetActorName and SetText
    // resize without this room, so the icon has to be set after them.
    UIWindow::Resize(m_textWidth + extra, m_h < extra ? extra - 1 : m_h);
    Invalidate();
}

void UINameBalloonText::SetActorName(const UINameRecord& record, bool cut, int monsterKind) {
    m_lines.clear();
    std::string name = record.name;
    if (cut) {
        // Only the part before the first '#' is shown: Guide#west gives Guide.
        const size_t hash = name.find('#');
        if (hash != std::string::npos)
            name.erase(hash);
    }
    if (!record.topLine.empty())
        m_lines.push_back(record.topLine);
    // The right part is kept with a length of its own and may hold bytes past its terminator.
    const std::string right(record.secondRight.c_str());
    if (g_balloonExtraLines) {
        if (!right.empty())
            m_lines.push_back(Filtered(right));
        m_lines.push_back(name);
    } else {
        const std::string open = plat::codepage::K("『"), close = plat::codepage::K("』");
        // With a g_serviceType other than 0, name Ana, party Red and guild Sun come out as [Red]
        // Ana (Sun).
        if (!record.partyName.empty())
            name = "[" + record.partyName + "] " + name;
        if (!record.guildName.empty()) {
            const std::string guild = Filtered(record.guildName);
            m_lines.push_back(g_serviceType == 0 ? name + open + guild + close : name + " (" + guild + ")");
        } else {
            m_lines.push_back(name);
        }
        if (!record.secondLeft.empty()) {
            const std::string left = Filtered(record.secondLeft), r = Filtered(right);
            m_lines.push_back(g_serviceType == 0 ? left + open + r + close : left + " [" + r + "]");
        }
    }
    int widest = 0;
    for (const std::string& line : m_lines)
        widest = std::max(widest, NameWidth(line));
    m_textWidth = std::max(widest + 8, 32);
    m_monsterKind = static_cast<uint8_t>(monsterKind);
    // A line takes its font height plus 2, the same step as in OnDraw: two lines at height 12 give
    // 2 * 14 + 6 = 34.
    const int linesHeight = static_cast<int>(m_lines.size()) * (g_balloonFontHeight + 2) + 6;
    if (monsterKind != 0) {
        if (!record.noMonsterIcon && (monsterKind == 1 || monsterKind == 2)) {
            CBitmapRes* icon = GetBitmapRes(ResolveUiPath(MonsterIconName(monsterKind).c_str()).c_str());
            const int iw = icon ? icon->GetWidth() : 0, ih = icon ? icon->GetHeight() : 0;
            UIWindow::Resize(iw + m_textWidth, std::max(ih, linesHeight));
        }
    } else {
        UIWindow::Resize(m_textWidth, linesHeight);
    }
    Invalidate();
}

int UINameBalloonText::SetText(const char* text) {
    const std::string t = text ? text : "";
    // Only the first line is compared, so when it matches, any further lines from SetActorName
    // stay as they are.
    if (!m_lines.empty() && m_lines.front() == t)
        return 0;
    m_lines.assign(1, t);
    m_textWidth = std::max(NameWidth(t) + 8, 32);
    UIWindow::Resize(m_textWidth, g_balloonFontHeight + 8);
    Invalidate();
    return 1;
}

void UINameBalloonText::OnDraw() {
    ClearBitmap(kDCColorKey);
    int x = 4;
    if (m_iconKind == 1) {
        // The frame goes in first because the icon is painted over it. It also sets where the text
        // starts, which is why kind 1 does not add the 28 below.
        if (CBitmapRes* frame = UiBitmap("emblem_frame.bmp")) {
            DrawBitmap(2, (m_h - frame->GetHeight()) / 2, frame, true);
            x = frame->GetWidth() + 4;
        }
    }
    // An icon takes precedence: the monster rank is drawn only when no icon bitmap is found.
    if (CBitmapRes* icon = IconBitmap(m_iconName)) {
        DrawBitmap(4, (m_h - 24) / 2, icon, true);
        if (m_iconKind == 0)
            x += 28;
    } else if (m_monsterKind == 1 || m_monsterKind == 2) {
        if (CBitmapRes* rank = GetBitmapRes(ResolveUiPath(MonsterIconName(m_monsterKind).c_str()).c_str())) {
            DrawBitmap(0, 0, rank, true);
            x += rank->GetWidth();
        }
    }
    int y = 4;
    for (const std::string& line : m_lines) {
        TextOutOutlined(x, y, line.c_str(), Len(line), m_textColor, m_shadowColor, 0, g_balloonFontHeight,
                        NameWeight());
        y += g_balloonFontHeight + 2;
    }
}

// ---------------------------------------------------------------- UIVerticalNameBalloonText

int UIVerticalNameBalloonText::SetText(const char* text) {
    const std::string t = text ? text : "";
    if (!m_lines.empty() && m_lines.front() == t)
        return 0;
    m_lines.assign(1, t);
    SizeDown();
    return 1;
}

void UIVerticalNameBalloonText::SetActorName(const UINameRecord& record, bool cut, int monsterKind) {
    UINameBalloonText::SetActorName(record, cut, monsterKind);
    // The base call has sized the balloon for horizontal lines, so this must come after it to
    // replace that size.
    SizeDown();
}

void UIVerticalNameBalloonText::SetIcon(const char* name, int iconKind) {
    UINameBalloonText::SetIcon(name, iconKind);
    // Runs even where the base call returns without resizing, so the room above the columns is
    // added or dropped to match the new icon.
    SizeDown();
}

void UIVerticalNameBalloonText::SizeDown() {
    int longest = 0;
    for (const std::string& line : m_lines)
        longest = std::max(longest, GetVerticalTextHeight(line.c_str(), Len(line), 0, g_balloonFontHeight,
                                                          NameWeight()));
    m_textLength = std::max(longest + 8, 32);
    const int columns = std::max(static_cast<int>(m_lines.size()), 1);
    const bool icon = IconBitmap(m_iconName) != nullptr;
    const int w = columns * (g_balloonFontHeight + 2) + 6;
    // Font height 12, one line and a longest column of 70 give 20 by 78. An icon raises that to 24
    // by 102, since it is 24 pixels wide and stands above the text.
    UIWindow::Resize(icon ? std::max(w, 24) : w, m_textLength + (icon ? 24 : 0));
    Invalidate();
}

void UIVerticalNameBalloonText::OnDraw() {
    ClearBitmap(kDCColorKey);
    int y = 4;
    if (CBitmapRes* icon = IconBitmap(m_iconName)) {
        DrawBitmap((m_w - 24) / 2, 0, icon, true);
        // 24 for the icon and the usual margin of 4. SizeDown reserves that space by the same
        // IconBitmap test, so the two must change together.
        y = 28;
    }
    for (size_t i = 0; i < m_lines.size(); ++i)
        TextOutOutlinedShifted(4 + static_cast<int>(i) * (g_balloonFontHeight + 2), y, m_lines[i].c_str(),
                               Len(m_lines[i]), m_textColor, m_shadowColor, 0, g_balloonFontHeight,
                               NameWeight());
}
