/*
 * Shows one illustrated tip at a time and lets the player page through it or search for another.
 * The selected tip, its page and its picture live in the CTipBoxMgr singleton, and this window
 * keeps only controls and animation state. Clicks reach SendMsg, which changes the manager first
 * and then calls RefreshTip to rebuild the counter, title and marks. RefreshTip only flags the
 * page text as pending, and OnProcess fills the viewer on its next run, then advances the dots,
 * blinking and movement. OnDraw reads the manager afresh and paints the picture, the marks and the
 * panels in that order.
 */
#include "ui/windows/system/UITipboxWnd.h"

#include "app/DeviceSettings.h"
#include "app/StringHelpers.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "data/tables/TipBoxMgr.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "ui/TextLayout.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIListBoxVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/SystemWndShared.h"

#include <algorithm>
#include <cmath>

using namespace syswnd;

namespace {

constexpr int kTipboxWindowId = 315;
constexpr int kMsgTipboxTitle = 3238, kMsgSearchHint = 3253;
// The first two are limits handed to WrapTextToLines, for the title and for a page. The page limit
// is wide because AddViewerText wraps the page again, with kViewerWrap.
constexpr int kTitleBytes = 30, kPageLineBytes = 1000, kViewerWrap = 32;
// An effect of this kind becomes a row of dots. Any other kind becomes an icon, and the kind is
// then the number in its bitmap's file name.
constexpr int kDotMark = 6;
constexpr uint32_t kBlinkShowMs = 500, kBlinkHideMs = 1000;
constexpr int kTextRed = 44, kTextGreen = 77, kTextBlue = 160;
/// The picture area: the left half of the body, between the title strip and the button bar.
constexpr int kPictureLeft = 1, kPictureTop = 17, kPictureRight = 241, kPictureBottom = 337;

// Takes a file name relative to the tipbox folder and lets Ui turn it into the full resource name.
std::string Tip(const char* utf8Rest) { return Ui((std::string("tipbox\\") + utf8Rest).c_str()); }

CBitmapRes* Bitmap(const std::string& name) { return GetUiBitmap(name); }

CTipBoxMgr* Mgr() { return CTipBoxMgr::GetInstance(); }

// Creates a text in the box's common colour and adds it to the parent. The size comes before the
// position in the arguments, and the returned pointer serves for later SetText and Move calls.
UIStaticText* AddText(UIWindow* parent, int w, int h, int x, int y, int fontHeight, int weight) {
    auto* text = new UIStaticText();
    text->Create(w, h);
    text->Move(x, y);
    text->SetFont(0, fontHeight, weight);
    text->SetColor(kTextRed, kTextGreen, kTextBlue);
    parent->AddChild(text);
    return text;
}

/// A bitmap picture at its layout's scale: the layout keeps the picture inside the area's left and
/// top edges by moving it there and naming the cut-off part as source offsets, so the picture is
/// drawn from those offsets on, and nothing of it leaves the picture area.
void DrawScaledPicture(UIWindow& w, const TipBoxImage& im, CBitmapRes* bitmap) {
    if (!w.m_dc || !bitmap || !bitmap->GetData())
        return;
    // The picture is sampled by nearest pixel: each target pixel is mapped back to one source
    // pixel by the ratio of source size to layout size.
    const int sw = bitmap->GetWidth(), sh = bitmap->GetHeight();
    // The layout's floats come from a script's scale: convert them with clamping.
    const int x = LuaNumberToInt(im.x), y = LuaNumberToInt(im.y);
    // The sizes are 64 bits wide because a clamped position plus a clamped size, or an offset
    // times the bitmap's size, may not fit in an int.
    const int64_t dw = LuaNumberToInt(im.width), dh = LuaNumberToInt(im.height);
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || im.clipX < 0 || im.clipY < 0)
        return;
    const int bw = w.m_dc->GetWidth(), bh = w.m_dc->GetHeight();
    // The target rectangle is cut to the picture area and to the window's bitmap. With x = 1,
    // width 400 and clipX 50 the picture would end at 351, so the right edge becomes 241 and
    // columns 1 to 240 are written.
    const int left = std::max(x, kPictureLeft), top = std::max(y, kPictureTop);
    const int right = static_cast<int>(std::min<int64_t>({int64_t{x} + dw - im.clipX, kPictureRight, bw}));
    const int bottom = static_cast<int>(std::min<int64_t>({int64_t{y} + dh - im.clipY, kPictureBottom, bh}));
    if (left >= right || top >= bottom)
        return;
    const uint32_t* src = bitmap->GetData();
    uint32_t* dst = w.m_dc->GetPixels();
    for (int py = top; py < bottom; ++py) {
        // The source row counts from the cut-off part. For columns the same rule, with clipX 50, a
        // source 200 wide and a layout width of 400, makes the first column read source column 50
        // * 200 / 400 = 25. The upper limit keeps the index inside the bitmap.
        const int64_t sy = std::min<int64_t>((py - y + int64_t{im.clipY}) * sh / dh, sh - 1);
        for (int px = left; px < right; ++px) {
            const int64_t sx = std::min<int64_t>((px - x + int64_t{im.clipX}) * sw / dw, sw - 1);
            dst[static_cast<size_t>(py) * bw + px] = src[sy * sw + sx];
        }
    }
    w.m_dc->GetDC(nullptr); // marks the bitmap changed for its screen tiles
}

} // namespace

// The marker itself is dropped too: "Fishing#2" gives "Fishing", and a text that begins with the
// marker gives an empty string.
std::string UITipboxWnd::CutAtMarker(const std::string& text, char marker) {
    const size_t at = text.find(marker);
    return at == std::string::npos ? text : text.substr(0, at);
}

// A line from (0,0) to (30,40) is 50 pixels long, so a value of 0 gives 5 dots, 80 gives 50 and -3
// gives 1. The length is raised to at least 1 because std::clamp needs an upper bound that is not
// below the lower one.
int UITipboxWnd::DotCount(const TipBoxEffect& mark) {
    const double dx = mark.x2 - mark.x1, dy = mark.y2 - mark.y1;
    const int length = std::max(1, static_cast<int>(std::sqrt(dx * dx + dy * dy)));
    const int n = mark.value == 0.0f ? 5 : LuaNumberToInt(mark.value);
    return std::clamp(n, 1, length);
}

// Without a manager there are 0 pages, so callers can compare against the count without testing
// for the manager themselves.
int UITipboxWnd::PageCount() const {
    CTipBoxMgr* mgr = Mgr();
    return mgr ? static_cast<int>(mgr->m_current.pages.size()) : 0;
}

// Sets the disabled state that follows from the current page. Search uses Activate on the same
// arrows instead, which is a separate switch that picking a result turns back on.
void UITipboxWnd::Enable(UIBitmapButton* arrow, bool on) {
    if (!arrow)
        return;
    arrow->m_disabled = on ? 0 : 1;
    arrow->Invalidate();
}

void UITipboxWnd::OnCreate(int cx, int) {
    m_showAtStartup = static_cast<int>(g_showTipsAtStartup);
    // Ties the Enter key to the search button's id, so that both end in the same case of SendMsg.
    m_enterControlId = kCtlSearch;
    // The marks measure their steps from the previous frame: before the first, from now.
    m_frameTime = plat::TimeMs();
    // The tip has to be chosen before the controls are built, since the page count text and
    // RefreshTip below already read it from the manager.
    if (CTipBoxMgr* mgr = Mgr())
        mgr->PickRandomTip();

    m_viewer = AddViewer(this, 250, 70, 226, 245);
    m_viewer->m_selectionColor = 0x38302E;
    // A link to another tip may run over several lines: each line gets its own piece.
    m_viewer->m_bSplitTipLinks = 1;
    // The second line sits at y = 70, where the viewer also starts. RefreshTip moves the viewer
    // down when a title needs both lines.
    for (int i = 0; i < 2; ++i)
        m_titleLines[i] = AddText(this, 220, 18, 254, 50 + 20 * i, 13, 1);
    // Both halves of the counter are made at 0,0, because their place depends on the width of
    // their text. UpdatePageCounter puts them where they belong.
    m_pageNumber = AddText(this, 150, 20, 0, 0, 12, 1);
    m_pageNumber->SetText("1");
    m_pageCount = AddText(this, 90, 15, 0, 0, 12, 0);
    m_pageCount->SetText(("/" + std::to_string(PageCount())).c_str());
    AddButton(this, kCtlSearch, 448, 21, Tip("btn_searchbar_normal.bmp"), Tip("btn_searchbar_over.bmp"),
              Tip("btn_searchbar_press.bmp"));

    const std::string caption = SystemLanguageText("시작할 때 열기", "Open at start");
    // The control is as wide as its caption at font height 12 plus 12 pixels for the box itself,
    // so a translated caption still fits.
    m_checkBox = AddCheckBox(kCtlCheckBox, GetTextWidth(caption.c_str(), 0, 0, 12, 0) + 12, 12,
                             caption.c_str(), 9, 347, static_cast<uint8_t>(m_showAtStartup), nullptr, 12, 0,
                             Tip("checkBox_check.bmp").c_str(), Tip("checkBox.bmp").c_str());

    auto* close = new UIBmpTextButton();
    close->SetBitmapName(Tip("btn_close_normal.bmp").c_str(), 0);
    close->SetBitmapName(Tip("btn_close_over.bmp").c_str(), 1);
    close->SetBitmapName(Tip("btn_close_press.bmp").c_str(), 2);
    // The size is taken from the bitmaps named above, so they must be set first. A size of 0 is
    // raised to 1.
    close->Create(std::max(close->m_bitmapWidth, 1), std::max(close->m_bitmapHeight, 1));
    close->Move(415, 341);
    close->m_id = kCtlClose;
    close->SetCaption(SystemLanguageText("닫기", "Close").c_str());
    AddChild(close);

    m_searchEdit = new UIEditCtrl4();
    m_searchEdit->Create(193, 15);
    m_searchEdit->Move(253, 22);
    m_searchEdit->SetMaxLength(150);
    m_searchEdit->SetTextColor(0, 0, 0, 0xFFFFFFFFu);
    m_searchEdit->SetHintText(GetMsgString(kMsgSearchHint));
    m_searchEdit->SetHintColor(0xB1B1B1);
    m_searchEdit->SetHintMode(1);
    m_searchEdit->SetBackColor(255, 255, 255);
    AddChild(m_searchEdit);

    m_leftArrow = AddButton(this, kCtlBack, 415, 319, Tip("bt_arrowL_on.bmp"), Tip("bt_arrowL_on.bmp"),
                            Tip("bt_arrowL_on.bmp"), Tip("bt_arrowL_off.bmp"));
    m_rightArrow = AddButton(this, kCtlNext, 462, 319, Tip("bt_arrowR_on.bmp"), Tip("bt_arrowR_on.bmp"),
                             Tip("bt_arrowR_on.bmp"), Tip("bt_arrowR_off.bmp"));

    // The list lies over the title and text area and stays hidden until a search. Its id is
    // kCtlOk, the case in which SendMsg opens the selected result.
    m_resultList = new UIListBoxID();
    m_resultList->Create(250, 50, 216, 266, 0);
    m_resultList->m_backRed = m_resultList->m_backGreen = m_resultList->m_backBlue = 240;
    m_resultList->m_id = kCtlOk;
    m_resultList->SetShow(0);
    AddChild(m_resultList);

    // A second close button in the title bar, placed from the window's width. It shares its id
    // with the one at the bottom, so one case serves both.
    AddButton(this, kCtlClose, cx - 15, 3, Ui("basic_interface\\sys_close_off.bmp"),
              Ui("basic_interface\\sys_close_on.bmp"), Ui("basic_interface\\sys_close_on.bmp"));

    // This must come after all the controls exist, because RefreshTip uses the texts, the list and
    // the viewer without testing them for null.
    RefreshTip();
    // A tip of one page (or none) has nowhere to go.
    Enable(m_rightArrow, PageCount() > 1);
    Enable(m_leftArrow, false);
}

// Writes the counter as two texts, so that the page number can be bold and the total plain, and
// centres the pair by measuring both.
void UITipboxWnd::UpdatePageCounter() {
    CTipBoxMgr* mgr = Mgr();
    const int page = mgr ? mgr->m_page : 0;
    // Page indexes start at 0 and the display at 1. A negative page counts as the first one and
    // shows as 1.
    const std::string number = std::to_string(page < 0 ? 1 : page + 1);
    const std::string count = "/" + std::to_string(PageCount());
    m_pageNumber->SetFont(0, 12, 1);
    m_pageNumber->SetText(number.c_str());
    m_pageCount->SetFont(0, 12, 0);
    m_pageCount->SetText(count.c_str());
    const int t = GetTextWidth(number.c_str(), 0, 0, 12, 1);
    const int u = GetTextWidth(count.c_str(), 0, 0, 12, 0);
    // The pair is centred in 36 pixels starting at x = 426. With widths 14 and 14, k is 4, so the
    // number goes to 430 and the total to 444. A pair wider than 36 gives a negative k and spreads
    // to both sides.
    const int k = (36 - u - t) / 2;
    m_pageNumber->Move(426 + k, 320);
    m_pageCount->Move(426 + k + t, 320);
}

// Brings the whole right side and the marks in line with the manager's current tip and page. It
// runs after page turns as well as tip changes, so the marks start over on each page. It also
// hides the result list, which ends a search.
void UITipboxWnd::RefreshTip() {
    UpdatePageCounter();
    BuildMarks();
    m_resultList->SetShow(0);
    CTipBoxMgr* mgr = Mgr();
    std::vector<std::string> lines;
    if (mgr) {
        const std::string title = CutAtMarker(mgr->m_current.title, '#');
        WrapTextToLines(title.c_str(), lines, kTitleBytes);
    }
    // Both lines are emptied and hidden first, so that a one-line title does not leave the second
    // line of the previous tip on show.
    for (UIStaticText* line : m_titleLines) {
        line->SetText("");
        line->SetShow(0);
    }
    if (lines.empty())
        return;
    // There are two title controls, so any further wrapped lines are dropped.
    for (size_t i = 0; i < lines.size() && i < 2; ++i) {
        m_titleLines[i]->SetText(lines[i].c_str());
        m_titleLines[i]->SetShow(1);
    }
    m_viewer->SetShow(1);
    // The viewer gives up 20 pixels at the top to a second title line and keeps its lower edge: 70
    // + 245 and 90 + 225 are both 315.
    if (lines.size() == 1) {
        m_viewer->Move(250, 70);
        m_viewer->Resize(226, 245);
    } else {
        m_viewer->Move(250, 90);
        m_viewer->Resize(226, 225);
    }
    // The text itself is filled in by OnProcess, so several refreshes before its next run fill the
    // viewer only once.
    m_textPending = 1;
    Invalidate();
}

bool UITipboxWnd::BuildMarks() {
    // The old marks go before the early return, so a tip without effects does not inherit those of
    // the tip before it.
    m_icons.clear();
    m_dots.clear();
    CTipBoxMgr* mgr = Mgr();
    if (!mgr || mgr->m_current.effects.empty())
        return false;
    const uint32_t now = plat::TimeMs();
    for (const TipBoxEffect& mark : mgr->m_current.effects) {
        if (mark.kind == kDotMark) {
            const int n = DotCount(mark);
            for (int k = 0; k < n; ++k) {
                Dot dot;
                // Dot k lies k/n of the way along the line, so the first dot is on the start point
                // and none is on the end point. From x = 0 to 30 with 5 dots the columns are 0, 6,
                // 12, 18 and 24.
                dot.x = static_cast<float>(mark.x1) +
                        static_cast<float>(k) * static_cast<float>(mark.x2 - mark.x1) / static_cast<float>(n);
                dot.y = static_cast<float>(mark.y1) +
                        static_cast<float>(k) * static_cast<float>(mark.y2 - mark.y1) / static_cast<float>(n);
                m_dots.push_back(dot);
            }
            continue;
        }
        Icon icon;
        // Movement and blinking have separate clocks that start together, as each of them restarts
        // on its own period.
        icon.cycleStart = icon.blinkTime = now;
        icon.iconNumber = mark.kind;
        icon.blink = mark.param;
        icon.x = static_cast<float>(mark.x1);
        icon.y = static_cast<float>(mark.y1);
        icon.startX = mark.x1;
        icon.startY = mark.y1;
        icon.endX = mark.x2;
        icon.endY = mark.y2;
        icon.cycleSeconds = mark.value;
        m_icons.push_back(icon);
    }
    m_lastDotStep = now;
    return true;
}

// Fills the list with the titles of the tips found and stores each tip's id as the entry's key,
// which the kCtlOk case reads back to select the tip. A null result leaves the list empty.
void UITipboxWnd::Search(const std::string& text) {
    CTipBoxMgr* mgr = Mgr();
    m_resultList->ClearItems();
    if (mgr)
        if (const std::list<int32_t>* ids = mgr->Search(text))
            for (int32_t id : *ids) {
                const std::string title = CutAtMarker(mgr->GetTip(id)->title, '#');
                // A tip whose title is empty once cut would give a blank row, so it is left out.
                if (!title.empty())
                    m_resultList->AddItem(title.c_str(), static_cast<uint32_t>(id));
            }
    m_resultList->Invalidate();
}

void UITipboxWnd::ShowTip(int tip) {
    if (CTipBoxMgr* mgr = Mgr())
        mgr->SelectTip(tip);
    // Goes through the same message as a picked result, so that the arrows are set again along
    // with the title and text.
    SendMsg(this, kMsgControl, kCtlRefresh, 0, 0, 0);
}

void UITipboxWnd::ShowPageText() {
    m_textPending = 0;
    m_viewer->ClearItems();
    CTipBoxMgr* mgr = Mgr();
    // A tip without pages shows no text.
    if (mgr && !mgr->m_current.pages.empty()) {
        // The clamp lets a negative page show the first one. It relies on the test above: without
        // pages the upper bound would be -1, below the lower bound.
        const int page = std::clamp(mgr->m_page, 0, PageCount() - 1);
        std::vector<std::string> lines;
        WrapTextToLines(mgr->m_current.pages[static_cast<size_t>(page)].c_str(), lines, kPageLineBytes);
        for (const std::string& line : lines)
            AddViewerText(m_viewer, this, line, kViewerWrap);
    }
    Invalidate();
}

// Each step shows the first dot still hidden. Once all are shown, one step hides them together, so
// three dots run through 1, 2, 3 and 0 visible. The dots of all lines share one list, so the lines
// fill in one after another.
void UITipboxWnd::StepDots(uint32_t now) {
    if (m_frameTime - m_lastDotStep <= kDotStepMs)
        return;
    m_lastDotStep = now;
    for (Dot& dot : m_dots)
        if (!dot.shown) {
            dot.shown = 1;
            return;
        }
    for (Dot& dot : m_dots)
        dot.shown = 0;
}

// The order of the two tests matters: from 1000 ms on both are true, and the second has to win.
// Below 500 ms the icon keeps its state, so after a restart it stays hidden until 500 ms have
// passed.
void UITipboxWnd::UpdateBlink() {
    for (Icon& icon : m_icons) {
        if (!icon.blink)
            continue;
        const uint32_t since = m_frameTime - icon.blinkTime;
        if (since >= kBlinkShowMs)
            icon.shown = 1;
        if (since >= kBlinkHideMs) {
            icon.shown = 0;
            icon.blinkTime = m_frameTime;
        }
    }
}

void UITipboxWnd::MoveIcons(uint32_t now) {
    for (Icon& icon : m_icons) {
        // An icon with equal ends keeps the position BuildMarks gave it.
        if (icon.startX == icon.endX && icon.startY == icon.endY)
            continue;
        // A cycle of 0, below 0 or NaN has no speed: the icon stays where it starts.
        if (!(icon.cycleSeconds > 0.0f)) {
            icon.x = static_cast<float>(icon.startX);
            icon.y = static_cast<float>(icon.startY);
            continue;
        }
        // After a full cycle the icon jumps back to its start instead of turning round, and the
        // next cycle is timed from here.
        if (static_cast<float>(m_frameTime - icon.cycleStart) >= icon.cycleSeconds * 1000.0f) {
            icon.x = static_cast<float>(icon.startX);
            icon.y = static_cast<float>(icon.startY);
            icon.cycleStart = m_frameTime;
            continue;
        }
        // The step is the share of the path that belongs to the time since the last frame. For a
        // path of 100 pixels in 2 seconds, a frame of 16 ms moves the icon by 100 * 0.016 / 2 =
        // 0.8 pixels; the float position keeps such fractions.
        const float d = static_cast<float>(now - m_frameTime) / 1000.0f;
        icon.x += static_cast<float>(icon.endX - icon.startX) * d / icon.cycleSeconds;
        icon.y += static_cast<float>(icon.endY - icon.startY) * d / icon.cycleSeconds;
    }
}

void UITipboxWnd::OnProcess() {
    if (m_textPending)
        ShowPageText();
    CTipBoxMgr* mgr = Mgr();
    // A sprite picture is laid on the screen after the window each time the window draws: it
    // shows only while the window draws every frame, as it does for a tip's effects.
    if (mgr && (mgr->HasEffects() || mgr->m_image.kind == 1))
        Invalidate();
    const uint32_t now = plat::TimeMs();
    StepDots(now);
    UpdateBlink();
    MoveIcons(now);
    // This has to stay last: the three steps above read m_frameTime as the time of the previous
    // frame.
    m_frameTime = now;
}

void UITipboxWnd::DrawMarks() {
    for (const Icon& icon : m_icons)
        if (icon.shown)
            DrawBitmap(static_cast<int>(icon.x), static_cast<int>(icon.y),
                       Bitmap(Tip(("ico_effect" + std::to_string(icon.iconNumber) + ".bmp").c_str())), true);
    // All dots share one picture, so it is looked up once before the loop.
    CBitmapRes* dot = Bitmap(Tip("ico_effect6.bmp"));
    for (const Dot& d : m_dots)
        if (d.shown)
            DrawBitmap(static_cast<int>(d.x), static_cast<int>(d.y), dot, true);
}

void UITipboxWnd::OnDraw() {
    ClearBitmap(0xFFFF00FF);
    DrawTitleBar(1, GetMsgString(kMsgTipboxTitle), 0);
    DrawBitmap(0, 17, Bitmap(Tip("TipboxBG.bmp")), false);
    CTipBoxMgr* mgr = Mgr();
    // While results are listed, the picture area shows a picture for found or not found instead of
    // the tip's own.
    if (m_resultList->m_show) {
        const bool found = mgr && mgr->HasSearchResults();
        DrawBitmap(1, 17, Bitmap(Tip(found ? "img_loading.bmp" : "img_NoSearchResults.bmp")), false);
    } else if (mgr) {
        const TipBoxImage& im = mgr->m_image;
        // At cell 5 and scale 100 the bitmap is drawn pixel for pixel from the area's corner,
        // without the scaling code or the layout's position.
        if (im.kind == 0 && mgr->m_current.imageCell == 5 && mgr->m_current.imageScale == 100) {
            DrawBitmap(1, 17, GetBitmapRes(im.path.c_str()), false);
        } else if (im.kind == 0) {
            DrawScaledPicture(*this, im, GetBitmapRes(im.path.c_str()));
        } else if (im.kind == 1) {
            auto* act = dynamic_cast<CActRes*>(InstanceCResMgr().GetByString(im.path + ".act"));
            auto* spr = dynamic_cast<CSprRes*>(InstanceCResMgr().GetByString(im.path + ".spr"));
            // Both halves are needed: the act places the clips and the spr holds their pixels. If
            // either is absent or of another type, the cast gives null and no picture is queued.
            if (act && spr) {
                const CMotion& motion = act->GetMotion(0, 0);
                for (const CSprClip& clip : motion.m_sprClips)
                    if (clip.sprIndex >= 0)
                        if (const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex))
                            QueueSpriteRender(static_cast<int>(im.x), static_cast<int>(im.y), image, clip,
                                              im.scale, 0.0f, 0xFFFFFFFF, spr->m_pal, 1.0f);
            }
        } else {
            DrawBitmap(1, 17, Bitmap(Tip("img_noImage.bmp")), false);
        }
    }
    DrawMarks();
    // The text panel and the button bar are drawn after the marks, so they cover a mark that
    // reaches past the right or lower edge of the picture.
    DrawBitmap(241, 17, Bitmap(Tip("bg_tipbox.bmp")), false);
    DrawBitmap(0, 337, Bitmap(Tip("btnbar_bottom.bmp")), false);
}

intptr_t UITipboxWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    CTipBoxMgr* mgr = Mgr();
    switch (static_cast<int>(a)) {
    case kCtlOk:
        // Undoes the Activate(false) of the search. The case then runs on into the refresh, which
        // decides which arrow is usable for the tip just selected.
        m_leftArrow->Activate(true);
        m_rightArrow->Activate(true);
        if (mgr)
            mgr->SelectTip(m_resultList->KeyOf(m_resultList->m_selected));
        [[fallthrough]];
    case kCtlRefresh:
        Enable(m_rightArrow, mgr && !mgr->m_current.pages.empty() && !mgr->IsLastPage());
        // A newly selected tip is taken to be on its first page, so there is nothing to go back
        // to.
        Enable(m_leftArrow, false);
        RefreshTip();
        BuildMarks();
        return 0;
    case kCtlNext:
        // The arrow never goes past the last page, whatever state it was left in.
        if (mgr && mgr->m_page < PageCount() - 1) {
            // A negative page is shown as the first, so it counts as 0 here. In a tip of three
            // pages, next leads from -1 as well as from 0 to index 1, shown as 2.
            mgr->m_page = std::max(mgr->m_page, 0) + 1;
            Enable(m_rightArrow, !mgr->IsLastPage());
            Enable(m_leftArrow, true);
            RefreshTip();
        }
        return 0;
    case kCtlBack:
        if (mgr && mgr->m_page > 0) {
            const int old = mgr->m_page;
            mgr->m_page = old - 1;
            Enable(m_rightArrow, true);
            // Leaving index 1 arrives at the first page, where the back arrow goes off. The next
            // arrow can go on without a test, since the page just left lies ahead.
            Enable(m_leftArrow, old != 1);
            RefreshTip();
        }
        return 0;
    case kCtlSearch: {
        const std::string text = m_searchEdit->GetText();
        // An empty search leaves the tip on show as it is.
        if (text.empty())
            return 0;
        m_resultList->SetShow(1);
        m_resultList->ClearItems();
        m_viewer->ClearItems();
        for (UIStaticText* t : {m_titleLines[0], m_titleLines[1], m_pageNumber, m_pageCount})
            t->SetText("");
        m_leftArrow->Activate(false);
        m_rightArrow->Activate(false);
        m_searchEdit->SetText("");
        // The marks belong to the tip that was on show and would otherwise be drawn over the
        // search picture.
        m_icons.clear();
        m_dots.clear();
        // The text was copied out above, so emptying the edit box beforehand does not affect what
        // is searched for.
        Search(text);
        Invalidate();
        return 0;
    }
    case kCtlCheckBox:
        // The new state of the box arrives in b and is stored at once, so it does not depend on
        // how the window is closed.
        m_showAtStartup = static_cast<int>(b);
        StoreShowTipsAtStartup(m_showAtStartup);
        return 0;
    case kCtlClose:
        // The window deletes itself here, so nothing of it may be used afterwards except to
        // return.
        g_windowMgr.DeleteWindow(kTipboxWindowId);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
