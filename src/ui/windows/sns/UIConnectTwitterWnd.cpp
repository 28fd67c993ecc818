/*
 * Captures a rectangle of the screen into a JPG, shows it above an editable message and passes
 * both to the Twitter data manager. CaptureScreen saves the file, reads it back and calls Resize,
 * which lays out the whole window around the picture; OnDraw relies on the same fitted size. The
 * capture buttons hide the window and start the area selector, whose result comes back through
 * CaptureScreen and shows it again. Sending depends on two pieces of state: g_snsLinked, which a
 * click on the check box resets, and m_imagePath, which is empty while there is no picture.
 */
#include "ui/windows/sns/UIConnectTwitterWnd.h"

#include "3dlib/Renderer.h"
#include "Contents/Twitter/TwitterDataMgr.h"
#include "app/ClientInfo.h"
#include "app/MainWnd.h"
#include "app/WebBrowser.h"
#include "data/tables/MsgString.h"
#include "platform/fs/Fs.h"
#include "res/BitmapRes.h"
#include "state/GameStateIdentity.h"
#include "ui/Colours.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/party/PartyShared.h"
#include "ui/windows/sns/UIControlRectWnd.h"

#include <algorithm>
#include <cstdio>

namespace {

enum : int {
    kMsgTwitter = 2845,
    kMsgNoScreenshot = 2844,
    kMsgLeaveComment = 2901,
    kMsgCaptureWhole = 2954,
    kMsgCapturePart = 2955,
    kMsgSend = 2956,
    kMsgNoImage = 2961,
    kMsgHashTag = 3038,
    kMsgNotice = 3039,
    kMsgSignInFirst = 3234,
    kMsgNoAddress = 3235,
};
constexpr uint32_t kCountColour = 0xD6673A, kNoticeColour = 0x713C28, kNoImageText = 0xB3ADAC;
// Fills take 0xAABBGGRR: the pale grey-pink of the empty picture box.
constexpr uint32_t kNoImageFill = 0xFFDFE0E7;
constexpr int kNoticeLine = 13;

/// Every picture name tried since the start counts, so earlier pictures are never overwritten.
int g_snsShotCounter = 0;

std::string SnsPath(const char* name) { return UiFolderPrefix() + "sns\\" + name; }

CBitmapRes* SnsBitmap(const char* name) { return GetUiBitmap(SnsPath(name)); }

// The text travels as a bare pointer inside the message, and callers pass temporaries, so it is
// valid only until this call returns.
void ChatLine(const std::string& text, uint32_t colour) {
    g_windowMgr.SendMsg(kMsgChatLine, reinterpret_cast<intptr_t>(text.c_str()), colour, 0, 0);
}

UIBitmapButton* AddSnsButton(UIWindow* parent, int id, const char* stem, int toolTip) {
    auto* button = new UIBitmapButton();
    const char* states[3] = {"_normal.bmp", "_over.bmp", "_press.bmp"};
    // The index is the button state: for "btn_send", state 1 loads sns\btn_send_over.bmp below the
    // interface folder.
    for (int s = 0; s < 3; ++s)
        button->SetBitmapName(SnsPath((std::string(stem) + states[s]).c_str()).c_str(), s);
    // The size comes from the bitmaps set above, so they must be set first; the minimum of 1 keeps
    // the button from having no area when a bitmap has no size.
    button->Create(std::max(button->m_bitmapWidth, 1), std::max(button->m_bitmapHeight, 1));
    button->m_id = id;
    button->SetToolTip(GetMsgString(toolTip));
    parent->AddChild(button);
    return button;
}

// Packs opaque 0xAABBGGRR with red in the lowest byte, each channel held to 0..255: (300, 16, 0)
// gives 0xFF0010FF.
uint32_t Pixel(int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return 0xFF000000u | c(r) | c(g) << 8 | c(b) << 16;
}

} // namespace

// ---------------------------------------------------------------- capture

UIConnectSnsWnd::UIConnectSnsWnd() : UIFrameWnd(false) {}

// Defined here because destroying the unique_ptr needs the full CBitmapRes, which the header only
// declares.
UIConnectSnsWnd::~UIConnectSnsWnd() = default;

namespace {
/// The picture file read back; the resource cache would look in the data folder instead.
std::unique_ptr<CBitmapRes> ReadPicture(const std::string& path) {
    std::vector<uint8_t> file;
    if (!plat::fs::ReadFile(path, file))
        return nullptr;
    auto picture = std::make_unique<CBitmapRes>();
    if (!picture->LoadJPG(file.data(), file.size()))
        return nullptr;
    return picture;
}
} // namespace

void UIConnectSnsWnd::CaptureScreen() {
    // A drag narrower than one step of the selector ends here: pressed at x 100 and released at
    // 108, its width is cut to 0. The window was hidden for the selection, so it must be shown
    // again, with the earlier picture kept.
    if (m_captureRect.right - m_captureRect.left < 1 || m_captureRect.bottom - m_captureRect.top < 1) {
        SetShow(1);
        Invalidate();
        return;
    }
    const std::string folder = g_programFolder + "\\ScreenShot";
    // Without the folder there is no picture; the window stays hidden until it is closed.
    if (!plat::fs::IsDirectory(folder) && !plat::fs::CreateDirectory(folder))
        return;
    std::string name;
    // The counter moves on with every try, used or not: with 000 and 001 on disk a first capture
    // takes 002 and the next one starts at 003. Three digits are the least, so 1000 simply gets
    // longer.
    do {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", g_snsShotCounter++);
        name = folder + "\\ForSnsscreen" + number + ".jpg";
    } while (plat::fs::Exists(name));
    if (g_renderer && g_renderer->SaveScreenAreaJpg(name.c_str(), m_captureRect)) {
        m_imagePath = name;
        ChatLine(name + " is Saved.", kGreen);
        // The path is kept even if the file can't be read back. Send looks only at the path and
        // can still post the picture, while OnDraw then leaves its place blank.
        m_picture = ReadPicture(name);
        if (m_picture)
            Resize(m_picture->GetWidth(), m_picture->GetHeight());
    } else {
        ChatLine(name + " failed to save", kGreen);
        // Path and picture are cleared together: the empty path makes OnDraw show the box without
        // a picture and makes Send refuse, and the window shrinks to its smallest layout.
        m_imagePath.clear();
        m_picture.reset();
        Resize(UIConnectTwitterWnd::kMinW, UIConnectTwitterWnd::kMinH);
    }
    SetShow(1);
    Invalidate();
}

// ---------------------------------------------------------------- message edit

void UITwitterScrollBar::OnDraw() {
    ClearBitmap(m_trackColour);
    // With a range of 0 there is nothing to scroll and only the track is painted. The thumb is
    // never drawn above y 5, which equals the arrow size set in the constructor.
    if (m_range != 0 && m_show)
        if (CBitmapRes* thumb = SnsBitmap("scrollBar.bmp"))
            DrawBitmap(1, std::max(GetThumbPos(), 5), thumb, true);
}

void UITwitterEditCtrl3::OnCreate(int cx, int cy) {
    // The bar is stored in the m_scrollBar that UpdateScrollBar and TrackBar read, so the edit
    // works with this thin bar.
    auto* bar = new UITwitterScrollBar();
    m_scrollBar = bar;
    bar->Create(cx - 5, 0, 1, cy);
    AddChild(bar);
}

UITwitterScrollBar* UITwitterEditCtrl3::TrackBar() const {
    // Gives null when there is no bar or it is of another type, so callers have to test the
    // result.
    return dynamic_cast<UITwitterScrollBar*>(m_scrollBar);
}

void UITwitterEditCtrl3::OnDraw() {
    UIEditCtrl3::OnDraw();
    char left[16];
    // With 128 characters typed this shows 12. The width is measured at size 10, the size it is
    // drawn in, and has to change with it.
    std::snprintf(left, sizeof left, "%d", kMaxLength - GetTextLength());
    const int w = GetTextWidth(left, 0, 0, 10, 0);
    // Right-aligned a count's width left of the corner, clear of the bar.
    TextOutRight(m_w - w - 3, m_h - 12, left, 0, 0, 10, kCountColour, 0);
}

void UITwitterEditCtrl3::UpdateScrollBar() {
    const int visible = Visible(), total = m_lineCount;
    if (!m_scrollBar)
        return;
    m_scrollBarActive = 0;
    // Only while the edit follows its caret does the bar show where it stands.
    if (!m_userScrolled && total - visible >= 0) {
        m_scrollBarActive = visible != total ? 1 : 0;
        m_scrollBar->SetRange(total - visible, visible, total);
        m_scrollBar->SetPos(m_firstVisibleLine);
    } else {
        // Also taken when there are fewer lines than fit, where the difference would be a negative
        // range.
        m_scrollBar->SetRange(0, visible, total);
        m_scrollBar->SetPos(0);
    }
    m_scrollBar->Invalidate();
}

// ---------------------------------------------------------------- posting window

void UIConnectTwitterWnd::OnCreate(int, int) {
    m_closeButton = AddCloseButton("", 0);
    m_edit = new UITwitterEditCtrl3();
    // A first size of 296 x 84; Resize sets the width again to suit the picture and the height to
    // 82.
    m_edit->Create((150 - m_editBorder) * 2, (44 - m_editBorder) * 2);
    m_edit->SetMaxLength(UITwitterEditCtrl3::kMaxLength);
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(6, 1, &r, &g, &b);
    // A light chip would run past white: each channel stops there.
    r = std::min(r + 77, 255), g = std::min(g + 48, 255), b = std::min(b + 10, 255);
    m_edit->SetBackColor(r, g, b);
    m_edit->SetTextColor(49, 49, 49, 0xFFFFFFFFu);
    // The track gets the edit's own background colour, so the bar blends in and only its thumb
    // stands out.
    if (UITwitterScrollBar* bar = m_edit->TrackBar())
        bar->m_trackColour = Pixel(r, g, b);
    AddChild(m_edit);
    g_windowMgr.SetFocus(m_edit);
    m_captureButton = AddSnsButton(this, kCtlCaptureWhole, "btn_capture", kMsgCaptureWhole);
    m_capturePartButton = AddSnsButton(this, kCtlCapturePart, "btn_capturePart", kMsgCapturePart);
    m_sendButton = AddSnsButton(this, kCtlSend, "btn_send", kMsgSend);
    m_linkCheck = new UICheckBox();
    m_linkCheck->Create(90, 12);
    m_linkCheck->SetBitmapsAndText((UiFolderPrefix() + "checkbox_1.bmp").c_str(),
                                   (UiFolderPrefix() + "checkbox_0.bmp").c_str(), " ConnectSns");
    // Set before the box has a parent, so the window is not told.
    m_linkCheck->SetCheckSilent(g_snsLinked != 0 ? 1 : 0);
    AddChild(m_linkCheck);
}

// Scales down in proportion and never up. 1000 x 1000 becomes 582 x 582 by its width, then 436 x
// 436 by its height; 1920 x 1080 becomes 582 x 327, the fraction dropped. The divisors are above
// the limits whenever they are used, so a zero size passes through unharmed.
void UIConnectTwitterWnd::FitImageSize(int* w, int* h) {
    double fw = *w, fh = *h;
    if (fw > kMaxImageW) {
        fh = fh / fw * kMaxImageW;
        fw = kMaxImageW;
    }
    if (fh > kMaxImageH) {
        fw = fw / fh * kMaxImageH;
        fh = kMaxImageH;
    }
    *w = static_cast<int>(fw);
    *h = static_cast<int>(fh);
}

void UIConnectTwitterWnd::ClampMinimumSize(int* w, int* h) {
    *w = std::max(*w, kMinW);
    *h = std::max(*h, kMinH);
}

std::vector<std::string> UIConnectTwitterWnd::NoticeLines(int windowWidth) {
    std::vector<std::string> lines;
    // The wrap width leaves out both margins and 10 pixels more: a window 318 wide gives lines of
    // at most 290.
    WrapTextToWidth(GetMsgString(kMsgNotice), lines, windowWidth - 2 * m_margin - 10);
    return lines;
}

int UIConnectTwitterWnd::GetNoticeHeight(int windowWidth) {
    return kNoticeLine * static_cast<int>(NoticeLines(windowWidth).size());
}

// Lays the window out for a picture of w x h. Every position follows from the final width and
// height, so those are worked out first, and the child windows that don't exist are passed over.
void UIConnectTwitterWnd::Resize(int w, int h) {
    // Fitting comes before the minimum: a small or narrow picture keeps its own size in OnDraw,
    // while the window around it still gets room for 300 x 226.
    FitImageSize(&w, &h);
    ClampMinimumSize(&w, &h);
    if (m_edit)
        m_edit->Resize(w - 2 * m_editBorder, (43 - m_editBorder) * 2);
    const int editW = m_edit ? m_edit->m_w : 0, editH = m_edit ? m_edit->m_h : 0;
    const int W = w + 18;
    // The notice wraps to the window's width, so its height can only be known after W and must be
    // known before H. The smallest layout has W = 318 and H = 226 + 17 + 27 + 82 + 29 + n = 381 +
    // n.
    const int n = GetNoticeHeight(W);
    const int H = h + 17 + 3 * m_margin + editH + m_bottomBarHeight + n;
    // Named explicitly: an unqualified call would come back into this override, and the direct
    // base's Resize does nothing.
    UIWindow::Resize(W, H);
    if (m_closeButton)
        m_closeButton->Move(W - 14, 3);
    // Counted up from the bottom past the button bar, the margin and the notice. In the smallest
    // layout the edit stands at x 159 - 148 = 11 and y 258, however many lines the notice has.
    if (m_edit)
        m_edit->Move(W / 2 - editW / 2, H - editH - m_editBorder - m_bottomBarHeight - m_margin - n - 1);
    if (m_captureButton) {
        const int bw = m_captureButton->m_w;
        // The row is placed by the capture button's width: three buttons that wide with gaps of 4
        // end 5 pixels from the right edge. The other two are moved only when this one exists.
        const int x = W - 3 * bw - 13;
        m_captureButton->Move(x, H - m_captureButton->m_h - 4);
        if (m_capturePartButton)
            m_capturePartButton->Move(x + bw + 4, H - m_capturePartButton->m_h - 4);
        if (m_sendButton)
            m_sendButton->Move(x + 2 * bw + 8, H - m_sendButton->m_h - 4);
    }
    // OnDraw writes the same text at x 5 in size 12, so adding 11 to its width puts the box 6
    // pixels behind it. Text, size and offset must match there.
    if (m_linkCheck)
        m_linkCheck->Move(GetTextWidth(GetMsgString(kMsgTwitter), 0, 0, 12, 0) + 11, H - 20);
    // Each new size centres the window on the screen again, so a position the player gave it is
    // lost after a capture.
    UIWindow::Move(partyui::ScreenWidth() / 2 - W / 2, partyui::ScreenHeight() / 2 - H / 2);
}

void UIConnectTwitterWnd::OnDraw() {
    ClearBitmap(0xFFFFFFFF);
    DrawTitleBar(0, GetMsgString(kMsgTwitter), 0);
    const int barHeight = DrawButtonBar(2, 0, 1);
    const int W = m_w, H = m_h;
    const int E = m_edit ? m_edit->m_y : H;
    const int editX = m_edit ? m_edit->m_x : m_margin, editH = m_edit ? m_edit->m_h : 0;
    // Fitted exactly as in Resize, so the picture drawn matches the space laid out for it. An
    // empty rectangle also drops the path, which brings up the empty box and stops Send.
    int fw = m_captureRect.right - m_captureRect.left, fh = m_captureRect.bottom - m_captureRect.top;
    FitImageSize(&fw, &fh);
    if (fw < 1 || fh < 1)
        m_imagePath.clear();
    if (!m_imagePath.empty()) {
        // Centred between the title's lower edge at 17 and the edit's top. With the edit at y 258,
        // a picture 226 high starts at 137 - 113 - 1 = 23.
        if (m_picture)
            DrawBitmapPart(W / 2 - fw / 2, (E + 17) / 2 - fh / 2 - 1, fw, fh, m_picture.get(), true);
    } else {
        const int boxH = E - 2 * m_margin - 17;
        FillBox(m_margin, m_margin + 17, kMinW, boxH, kNoImageFill);
        const char* none = GetMsgString(kMsgNoImage);
        TextOutCentered(m_margin, m_margin + 17 + boxH / 2 - 7, none, kMinW, 0, 14, kNoImageText, 1);
    }
    const std::vector<std::string> lines = NoticeLines(W);
    const int k = static_cast<int>(lines.size());
    const int o = E + editH + 2 * m_editBorder + 2;
    if (CBitmapRes* b = SnsBitmap("img_poring2.bmp"))
        DrawBitmap(editX, o - b->GetHeight() + 16, b, true);
    if (CBitmapRes* b = SnsBitmap("img_poring1.bmp"))
        DrawBitmap(W - b->GetWidth(), H - b->GetHeight() - barHeight, b, true);
    if (CBitmapRes* b = SnsBitmap("ico_caution.bmp"))
        DrawBitmap(editX, o + k, b, true);
    for (int i = 0; i < k; ++i)
        TextOut(editX + 10 + 13, o + k + kNoticeLine * i, lines[static_cast<size_t>(i)].c_str(), 0, 0, 11,
                kNoticeColour, 0);
    if (m_edit) {
        // The fill reaches beyond the edit's 82 pixels on all sides in the edit's own colour, so
        // the message area looks like one field.
        FillBox(m_margin, E - m_editBorder + 1, W - 2 * m_margin, 88,
                Pixel(m_edit->m_backRed, m_edit->m_backGreen, m_edit->m_backBlue));
        // Done once, at the first draw; clearing the flag keeps later draws from overwriting what
        // the player typed. The selection at 0 puts the caret in front of the hash tags, and only
        // while this edit has the focus.
        if (m_needDefaultText == 1) {
            m_needDefaultText = 0;
            const std::string text = std::string("   #") + GetMsgString(kMsgHashTag) + "#Velmeria";
            m_edit->SetText(text.c_str());
            if (g_language && g_windowMgr.GetFocus() == m_edit)
                g_language->SetSelection(0, 0);
        }
        // Tested at every draw, so an emptied edit gets the prompt back. It is set as real text
        // and counts toward the 140 characters.
        if (m_edit->GetTextLength() == 0)
            m_edit->SetText(GetMsgString(kMsgLeaveComment));
    }
    TextOut(5, H - 20, GetMsgString(kMsgTwitter), 0, 0, 12, 0, 0);
}

void UIConnectTwitterWnd::SetLinkCheck(int linked) {
    if (m_linkCheck)
        m_linkCheck->SetCheckSilent(linked != 0 ? 1 : 0);
}

// The window hides first so that it isn't in the picture; CaptureScreen shows it again.
void UIConnectTwitterWnd::StartCapture(int mode) {
    SetShow(0);
    auto* selector = dynamic_cast<UIControlRectWnd*>(g_windowMgr.MakeWindow(UIControlRectWnd::kWindowId));
    if (!selector)
        return;
    // Both values must be set before StartSelection, which reads the mode. A suppress value other
    // than 0 would make SetCaptureRect ignore the selection.
    selector->m_suppress = 0;
    selector->m_mode = mode;
    selector->StartSelection();
}

// The conditions are tested in turn and only the first that fails is reported: the link, then the
// picture, then the upload address.
void UIConnectTwitterWnd::Send() {
    CTwitterDataMgr* twitter = CTwitterDataMgr::GetInstance();
    if (g_snsLinked == 0) {
        ChatLine(GetMsgString(kMsgSignInFirst), kRed);
    } else if (m_imagePath.empty()) {
        ChatLine(GetMsgString(kMsgNoScreenshot), kPaleYellow);
    } else if (!twitter || twitter->GetUploadUrl().empty()) {
        ChatLine(GetMsgString(kMsgNoAddress), kRed);
    } else {
        twitter->Send(m_edit ? m_edit->GetText() : "", m_imagePath);
        // Closing goes through the window's own close control and comes last, since the text and
        // the path are read from this window.
        SendMsg(this, kMsgControl, kCtlClose, 0, 0, 0);
    }
}

std::string UIConnectTwitterWnd::SignInAddress() const {
    CTwitterDataMgr* twitter = CTwitterDataMgr::GetInstance();
    const std::string base = twitter ? twitter->GetAuthUrl() : std::string();
    // Without the service's page there is nowhere to sign in: the address is empty.
    if (base.empty())
        return {};
    char address[1024];
    std::snprintf(address, sizeof address, "%s?AID=%d&AuthToken=%s", base.c_str(),
                  static_cast<int>(g_identityState.GetAccountId()), g_identityState.GetAuthToken().c_str());
    return address;
}

CWebBrowser* UIConnectTwitterWnd::GetSignInBrowser() {
    // At most 620 x 850, less on a smaller screen: 800 x 600 gives 620 x 600.
    const int w = std::min(partyui::ScreenWidth(), 620), h = std::min(partyui::ScreenHeight(), 850);
    return g_windowMgr.GetWebBrowser(w, h);
}

void UIConnectTwitterWnd::OnLinkClicked() {
    // The click has toggled the box already; it shows the link only once the page confirms it.
    const bool nowChecked = m_linkCheck->m_state == 1;
    // Ticking and unticking both drop the link at once, so Send refuses until something sets
    // g_snsLinked again.
    g_snsLinked = 0;
    const std::string address = SignInAddress();
    if (nowChecked) {
        // A silent change sends no message to the window; an ordinary one could lead back into
        // this handler.
        m_linkCheck->SetCheckSilent(0);
        if (address.empty()) {
            ChatLine(GetMsgString(kMsgNoAddress), kRed);
            return;
        }
        if (CWebBrowser* browser = GetSignInBrowser())
            browser->Navigate(address.c_str());
        return;
    }
    CWebBrowser* browser = GetSignInBrowser();
    if (!browser)
        return;
    if (address.empty()) {
        ChatLine(GetMsgString(kMsgNoAddress), kRed);
        return;
    }
    browser->Navigate(address.c_str());
    browser->Show(false);
    g_windowMgr.DestroyWebBrowser(browser->GetFrame());
    m_linkCheck->SetCheckSilent(0);
}

intptr_t UIConnectTwitterWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
    case kCtlCaptureWhole:
        StartCapture(2);
        break;
    case kCtlCapturePart:
        StartCapture(1);
        break;
    case kCtlClose:
        g_windowMgr.DeleteWindow(kWindowId);
        break;
    case kCtlLink:
        // OnLinkClicked uses m_linkCheck without a test; a sender that is not null and equals it
        // proves that the box exists.
        if (sender && sender == m_linkCheck)
            OnLinkClicked();
        break;
    case kCtlSend:
        Send();
        break;
    // Other control ids end here with 0 and don't reach the frame's handler, unlike messages of
    // another kind.
    default:
        break;
    }
    return 0;
}
