// The standard controls and furniture of the frame windows: title-bar, named and numbered
// buttons, check boxes, the title bar, the window body, the bottom button bar, the item-obtained
// line and a text-prefix width.
#include "base/MsgFormat.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "res/BitmapRes.h"
#include "ui/Colours.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/windows/core/ItemNamePieces.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstring>
#include <string>

namespace {
constexpr int kMsgObtainedCount = 696;

// The name is relative to basic_interface under the current UI prefix, and ResolveUiPath has the
// last word on the path. The painters below fetch their pieces through here on each call and keep
// no pointers between paints.
CBitmapRes* BasicPiece(const std::string& name) {
    return GetBitmapRes(ResolveUiPath((UiFolderPrefix() + "basic_interface\\" + name).c_str()).c_str());
}

// A missing piece measures 0, so the layout sums below still work and its end simply takes no
// room.
int Width(CBitmapRes* b) { return b ? b->GetWidth() : 0; }
int Height(CBitmapRes* b) { return b ? b->GetHeight() : 0; }

/// Copies of a middle piece that fill the room between two ends, the last one reaching into the
/// right end: none without a middle piece or without room.
int MiddleCopies(int room, int pieceWidth) {
    // A missing middle piece has width 0 and would divide by zero below; negative room arises when
    // the two ends are wider than the bar.
    if (pieceWidth <= 0 || room <= 0)
        return 0;
    // Rounds up so that no gap stays before the right end: room 250 with a piece 100 wide gives 2
    // + 1 = 3 copies, while room 200 gives exactly 2.
    return room / pieceWidth + (room % pieceWidth != 0 ? 1 : 0);
}

uint32_t Chip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(column, row, &r, &g, &b);
    // Packs an opaque colour with red in the lowest byte: r 0x12, g 0x34, b 0x56 become
    // 0xFF563412.
    return 0xFF000000u | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16;
}

// Shared by both button builders; names[i] becomes the bitmap of state i, so the order of the
// three names matters.
UIBitmapButton* AddStateButton(UIWindow* parent, int id, int x, int y, const std::string (&names)[3],
                               const char* toolTip) {
    auto* button = new UIBitmapButton();
    for (int state = 0; state < 3; ++state)
        button->SetBitmapName(names[state].c_str(), state);
    // Must follow the SetBitmapName calls, because the button takes its size from the bitmap
    // measures they leave behind.
    button->Create(button->m_bitmapWidth, button->m_bitmapHeight);
    button->Move(x, y);
    button->m_id = id;
    if (toolTip)
        button->SetToolTip(toolTip);
    parent->AddChild(button);
    return button;
}
} // namespace

// ---- control builders -------------------------------------------------------------------------

UIBitmapButton* UIWindow::AddTriStateButton(int id, int x, int y, const char* name, const char* toolTip) {
    if (!name)
        return nullptr;
    // The suffix picks the state: 0 is "_out", 1 is "_over" and 2 is "_press". A null name builds
    // no button, so callers may get null back.
    const std::string base = UiFolderPrefix() + name;
    const std::string names[3] = {base + "_out.bmp", base + "_over.bmp", base + "_press.bmp"};
    return AddStateButton(this, id, x, y, names, toolTip);
}

UIBitmapButton* UIFrameWnd::AddNumberedButton(int id, int x, int y, const char* name, const char* toolTip,
                                              int inFolder) {
    if (!name)
        return nullptr;
    // With inFolder 0 the name is used without the prefix, so it must already hold whatever path
    // it needs. States 0, 1 and 2 take the suffixes _1, _2 and _3.
    const std::string base = (inFolder ? UiFolderPrefix() : std::string()) + name;
    const std::string names[3] = {base + "_1.bmp", base + "_2.bmp", base + "_3.bmp"};
    return AddStateButton(this, id, x, y, names, toolTip);
}

UICheckBox* UIWindow::AddCheckBox(int id, int width, int height, const char* text, int x, int y,
                                  uint8_t checked, const char* toolTip, int textHeight, uint32_t textColour,
                                  const char* checkedBitmap, const char* uncheckedBitmap) {
    // A bitmap name given by the caller is used as it stands; the UI prefix goes only onto the two
    // default names.
    const std::string on = checkedBitmap ? checkedBitmap : UiFolderPrefix() + "checkbox_1.bmp";
    const std::string off = uncheckedBitmap ? uncheckedBitmap : UiFolderPrefix() + "checkbox_0.bmp";
    auto* box = new UICheckBox();
    box->Create(width, height);
    box->SetBitmapsAndText(on.c_str(), off.c_str(), text);
    box->Move(x, y);
    box->m_id = id;
    // No parent yet: setting the state tells nobody.
    box->SetCheck(checked != 0 ? 1 : 0);
    box->SetToolTip(toolTip);
    box->m_textHeight = textHeight;
    box->m_textColor = textColour;
    AddChild(box);
    return box;
}

// Differs from AddCheckBox in that the text height and colour stay as the control sets them, the
// bitmaps are fixed, and `checked` is passed on without being reduced to 0 or 1.
UICheckBox* UIWindow::AddPlainCheckBox(int id, int width, int height, const char* text, int x, int y,
                                       int checked, const char* toolTip) {
    const std::string on = UiFolderPrefix() + "checkbox_1.bmp";
    const std::string off = UiFolderPrefix() + "checkbox_0.bmp";
    auto* box = new UICheckBox();
    box->Create(width, height);
    box->SetBitmapsAndText(on.c_str(), off.c_str(), text);
    box->Move(x, y);
    box->m_id = id;
    box->SetCheck(checked);
    box->SetToolTip(toolTip);
    AddChild(box);
    return box;
}

// ---- painters ---------------------------------------------------------------------------------

int UIFrameWnd::DrawTitleBar(int withSystemIcon, const char* title, int width) {
    // Width 0 stands for the whole window; DrawBackground and DrawButtonBar follow the same rule.
    if (width == 0)
        width = m_w;
    CBitmapRes* left = BasicPiece("titlebar_left.bmp");
    CBitmapRes* right = BasicPiece("titlebar_right.bmp");
    CBitmapRes* mid = BasicPiece("titlebar_mid.bmp");
    // The bar's height is that of the middle piece. It places the title and is returned to the
    // caller, so without a middle piece the result is 0.
    const int l = Width(left), r = Width(right), m = Width(mid), h = Height(mid);
    DrawBitmap(0, 0, left, false);
    DrawBitmap(width - r, 0, right, false);
    // The middle copies go over the right end's start when the room is no multiple of their width.
    const int copies = MiddleCopies(width - r - l, m);
    for (int j = 0; j < copies; ++j)
        DrawBitmap(l + j * m, 0, mid, false);
    if (title) {
        // The white copy goes first, one pixel right of and below the black one, so the black text
        // stays on top with a light edge. For a bar 17 high the rows are 4 and 3.
        TextOut(19, h - 13, title, 0, 0, 12, kWhite, 0);
        TextOut(18, h - 14, title, 0, 0, 12, kBlack, 0);
    }
    if (withSystemIcon)
        DrawBitmap(3, 3, BasicPiece("sys_base_off.bmp"), true);
    return h;
}

void UIFrameWnd::DrawBackground(int top, int width, const char* bitmapName) {
    if (width == 0)
        width = m_w;
    // A named bitmap replaces the painted body altogether, and `width` then has no effect. Null
    // and an empty name both lead to the painted body.
    if (bitmapName && *bitmapName) {
        DrawBitmap(0, top, GetBitmapRes(ResolveUiPath((UiFolderPrefix() + bitmapName).c_str()).c_str()),
                   false);
        return;
    }
    const uint32_t outline = Chip(14, 6), body = Chip(2, 2);
    // The order matters, as each box covers part of the one before. The outline comes first, and a
    // full-width band of 5 rows then fills the top, corners included.
    DrawRoundBox(0, top, width, m_h - top, outline);
    FillBox(0, top, width, 5, outline);
    // The body leaves one outline column at each side and starts right at `top`, so no line is
    // left there. With top 17 and m_h 187 it covers rows 17 to 184.
    FillBox(1, top, width - 2, m_h - top - 2, body);
    // Row m_h - 2 is filled one pixel narrower at each side, which keeps the bottom corners
    // rounded; row m_h - 1 stays outline.
    FillBox(2, m_h - 2, width - 4, 1, body);
}

int UIFrameWnd::DrawButtonBar(int style, int width, int rows) {
    if (width == 0)
        width = m_w;
    // Style 0 uses the plain names, while style 2 looks for "btnbar_left2.bmp" and its two
    // companions.
    const std::string number = style != 0 ? std::to_string(style) : std::string();
    CBitmapRes* left = BasicPiece("btnbar_left" + number + ".bmp");
    CBitmapRes* right = BasicPiece("btnbar_right" + number + ".bmp");
    CBitmapRes* mid = BasicPiece("btnbar_mid" + number + ".bmp");
    // Rows step by the left end's height.
    const int l = Width(left), step = Height(left), r = Width(right);
    // Rows are counted upwards from the window's bottom edge: with m_h 300 and a step of 20, row 1
    // is at 280 and row 2 at 260.
    for (int k = 1; k <= rows; ++k)
        DrawBitmap(0, m_h - k * step, left, false);
    for (int k = 1; k <= rows; ++k)
        DrawBitmap(width - r, m_h - k * step, right, false);
    // Both ends are already painted here, so a missing middle piece leaves them standing and
    // reports height 0.
    if (!mid)
        return 0;
    const int m = Width(mid);
    const int copies = MiddleCopies(width - r - l, m);
    for (int k = 1; k <= rows; ++k)
        for (int j = 0; j < copies; ++j)
            DrawBitmap(l + j * m, m_h - k * step, mid, false);
    // This is the height of a single middle piece, whatever the number of rows.
    return Height(mid);
}

int UIWindow::DrawObtainedItemText(int x, int y, int width, const CItemRecord& item, uint32_t colour,
                                   int lineStep) {
    ItemNamePieces pieces = SplitItemDisplayName(this, item, true, false);
    // The count joins as a last piece of its own. Its end must be recorded too, because
    // DrawNameSegments draws text only up to the ends it is given.
    pieces.text += FormatMsgText(GetMsgString(kMsgObtainedCount), {item.m_count});
    pieces.ends.push_back(pieces.text.size());
    return DrawNameSegments(x, y, width, pieces.ends, pieces.text.c_str(), pieces.creatorStart,
                            pieces.creatorColour, colour, lineStep);
}

int UIWindow::GetStringPrefixWidth(const char* text, int length) {
    if (!text || length <= 0)
        return 0;
    // Stops at the terminator or after `length` bytes, whichever comes first, so a length beyond
    // the text is harmless. A count of 0 is answered here, because a length of 0 is also passed to
    // GetTextWidth to measure a whole caption.
    const size_t n = ::strnlen(text, static_cast<size_t>(length));
    return n == 0 ? 0 : GetTextWidth(text, static_cast<int>(n), 0, 12, 0);
}
