/*
 * Moves captcha pictures between the server and three windows: a preview, a timed challenge and a
 * form that registers a new picture with its answer. Incoming pictures are zlib data in chunks:
 * BeginImage sets the expected size, AddImageChunk collects the bytes, and the last chunk unpacks,
 * tests and loads the bitmap before calling OnPictureComplete, which the preview and the challenge
 * each handle in their own way. Chunks that arrive without a matching start are dropped. The
 * challenge window counts down from its last Restart and sends the typed answer. The form works
 * the other way round, packing a bitmap from disk and announcing its size together with the
 * answer.
 */
#include "ui/windows/quest/UICaptchaWnds.h"

#include "app/ClientInfo.h"
#include "app/FileHelpers.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "file/File.h"
#include "net/Connection.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "ui/Colours.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIImageControls.h"
#include "ui/controls/UIStaticText.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>

namespace {

// The one picture size in use: ChooseFile refuses any other. The frames drawn around pictures are
// 222 by 92, one pixel more on each side, so they must change along with this.
constexpr int kPictureW = 220, kPictureH = 90;
constexpr int kOneButton = 0, kTwoButtons = 2;
constexpr uint32_t kChatRed = 0x0000FF;
// Width of the answer field in the packets, and also the length limit of both edit boxes, so typed
// text fits the field.
constexpr int kAnswerBytes = 16;
constexpr uint32_t kGrey = 0xFFC6C6C6;
constexpr uint32_t kBarRed = 0xFF0000FF;

UICaptchaImage* AddPicture(UIWindow& parent, int x, int y) {
    auto* picture = new UICaptchaImage();
    picture->Create(kPictureW, kPictureH);
    picture->Move(x, y);
    parent.AddChild(picture);
    return picture;
}

/// The first 16 bytes of an answer as the packets carry it: zeros after the text, never what an
/// earlier, longer answer left in the field.
void PutAnswer(uint8_t* field, const std::string& answer) {
    // Clearing comes first because the copy may be shorter than the field: "abcd" gives four
    // letters and twelve zeros. A full 16-byte answer has no terminating zero.
    std::memset(field, 0, kAnswerBytes);
    std::memcpy(field, answer.data(), std::min<size_t>(answer.size(), kAnswerBytes));
}

// Returns the box's result, which Submit compares with MB_RESULT_NO; for a one-button box it can
// be ignored.
int AskBox(const std::string& text, int buttons) {
    return g_windowMgr.ShowMessageBox(text.c_str(), buttons, 1, 1, 0, BoxTitle(),
                                      280, 120, 0);
}

// The text travels as a pointer inside an integer argument, so it must stay valid for the whole
// call. The callers here pass string literals.
void ChatRed(const char* text) { g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text), kChatRed, 0, 0); }

} // namespace

// ---------------------------------------------------------------- CCaptchaPicture

void CCaptchaPicture::Begin(size_t size) {
    // Starting again drops whatever an unfinished transfer had collected. The buffer gets its full
    // size here, so Add only copies into it and never grows it.
    m_size = size;
    m_buffer.assign(size, 0);
    m_filled = 0;
}

CCaptchaPicture::Added CCaptchaPicture::Add(const uint8_t* data, size_t n) {
    // Comparing with the room left, instead of adding n to m_filled, cannot overflow, and the
    // subtraction cannot wrap because m_filled never passes m_size. With 1000 bytes expected and
    // 900 held, a chunk of 100 fits, while one of 101 drops the whole picture, not just the
    // excess.
    if (n > kMaxChunk || n > m_size - m_filled || (n && !data)) {
        Discard();
        return Added::Dropped;
    }
    // An empty chunk may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (n)
        std::memcpy(m_buffer.data() + m_filled, data, n);
    m_filled += n;
    return Complete() ? Added::Complete : Added::Partial;
}

// With both counters at zero there is no room left, so every later non-empty chunk is dropped
// until Begin runs again.
void CCaptchaPicture::Discard() {
    m_buffer.clear();
    m_size = m_filled = 0;
}

std::vector<uint8_t> CCaptchaPicture::Unpack() const {
    if (!Complete())
        return {};
    // The fixed output size caps how far the data may expand: uncompress fails when the result
    // does not fit, and the caller then gets an empty vector, just as for damaged or incomplete
    // data.
    std::vector<uint8_t> out(kMaxBitmap);
    uLongf length = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &length, m_buffer.data(), static_cast<uLong>(m_filled)) != Z_OK)
        return {};
    // uncompress has replaced length with the number of bytes really written, so the unused tail
    // is cut off here.
    out.resize(length);
    return out;
}

// ---------------------------------------------------------------- UICaptchaImageWnd

void UICaptchaImageWnd::BeginImage(int size) { m_image.Begin(size > 0 ? static_cast<size_t>(size) : 0); }

void UICaptchaImageWnd::AddImageChunk(const uint8_t* data, size_t n) {
    // Both a partial and a dropped picture stop here, so OnPictureComplete is not called for them.
    if (m_image.Add(data, n) != CCaptchaPicture::Added::Complete)
        return;
    const std::vector<uint8_t> bitmap = m_image.Unpack();
    // Tried on its own first: the control empties itself when a picture fails, and a broken one
    // should leave the one shown before.
    CBitmapRes probe;
    const bool valid =
        !bitmap.empty() && probe.LoadImageFromBuffer("captcha.bmp", bitmap.data(), bitmap.size(), false);
    const bool shown =
        valid && m_picture && m_picture->LoadPicture("captcha.bmp", bitmap.data(), bitmap.size());
    // Called for a broken picture too, with false, so that each window can still react to the end
    // of the transfer.
    OnPictureComplete(shown);
}

// Clears the key together with the bytes, so the next transfer does not start with an old one. The
// picture already on display is not touched.
void UICaptchaImageWnd::DiscardImage() {
    m_image.Discard();
    m_key = {};
}

// ---------------------------------------------------------------- UICaptchaPreviewWnd

void UICaptchaPreviewWnd::OnCreate(int, int) {
    m_picture = AddPicture(*this, 0, 0);
    AddCloseButton("", 0);
}

void UICaptchaPreviewWnd::OnDraw() { ClearBitmap(kArgbWhite); }

intptr_t UICaptchaPreviewWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    if (msg == kMsgControl && a == kClose) {
        // Returns at once, so the base handler does not run for a window that has just been
        // deleted.
        g_windowMgr.DeleteWindow(kWindowId);
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

// The window is shown even when loading failed; in that case the control still holds what it had
// before.
void UICaptchaPreviewWnd::OnPictureComplete(bool shown) {
    if (shown)
        Invalidate();
    SetShow(1);
}

// ---------------------------------------------------------------- UIMacroDetectorWnd

void UIMacroDetectorWnd::OnCreate(int, int) {
    m_alpha = m_targetAlpha = 187;
    // The answer is the first child: the window manager keeps it to refuse pasted text.
    m_answer = new UIEditCtrl();
    m_answer->Create(200, 16);
    m_answer->Move(45, 262);
    m_answer->SetMaxLength(kAnswerBytes);
    m_answer->SetBackColor(255, 255, 255);
    m_answer->SetMaskChar(0);
    m_answer->SetFrameColor(125, 125, 125);
    m_answer->SetFillFlag(0);
    m_answer->SetTextColor(0, 0, 0, static_cast<uint32_t>(-1));
    AddChild(m_answer);
    m_picture = AddPicture(*this, 60, 159);
    m_submit = new UIBitmapButton();
    m_submit->SetBitmapName(UiName("btn_get.bmp").c_str(), 0);
    m_submit->SetBitmapName(UiName("btn_get_a.bmp").c_str(), 1);
    m_submit->SetBitmapName(UiName("btn_get_b.bmp").c_str(), 2);
    // The size is taken from the bitmap fields after the names are set, with a minimum of 1 so
    // that a zero size never reaches Create.
    m_submit->Create(std::max(m_submit->m_bitmapWidth, 1), std::max(m_submit->m_bitmapHeight, 1));
    m_submit->Move(253, 261);
    m_submit->m_id = kSubmit;
    AddChild(m_submit);
    g_windowMgr.SetFocus(m_answer);
}

uint32_t UIMacroDetectorWnd::Remaining() const {
    // Unsigned, the difference would wrap to a huge time once the challenge has run out.
    const uint32_t elapsed = plat::TimeMs() - m_start;
    // For a 60000 ms challenge, 45000 ms elapsed leaves 15000, and 61000 ms elapsed gives 0
    // instead of a wrapped value.
    return elapsed >= m_time ? 0 : m_time - elapsed;
}

std::string UIMacroDetectorWnd::CountdownText(uint32_t remainingMs) {
    // Part seconds are cut off and both numbers are padded with spaces, not zeros: 125999 ms
    // becomes 125 seconds and reads " 2 :  5". During the last second the text already shows zero
    // although Remaining is not yet 0.
    const uint32_t seconds = remainingMs / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%2u : %2u", seconds / 60, seconds % 60);
    return text;
}

// Redraws on every call, since the countdown and the bar change with time alone. The status line
// set by Restart disappears kStatusMs after that restart.
void UIMacroDetectorWnd::OnProcess() {
    if (!m_status.empty() && plat::TimeMs() - m_start >= static_cast<uint32_t>(kStatusMs))
        m_status.clear();
    Invalidate();
}

void UIMacroDetectorWnd::OnDraw() {
    DrawTitleBar(0, "", 0);
    DrawButtonBar(0, 0, 1);
    FillBox(0, 16, m_w, m_h - 36, kArgbWhite);
    DrawBox(0, 16, m_w, m_h - 36, kGrey);
    const int lines[] = {2883, 2884, 2885};
    for (int i = 0; i < 3; ++i)
        TextOut(25, 28 + 17 * i, GetMsgString(lines[i]), 0, 0, 12, 0x000000, 1);
    TextOut(25, 82, m_status.c_str(), 0, 0, 12, 0x2323FF, 1);
    // One pixel larger than the picture control at (60, 159) on every side, so its edge shows as a
    // frame.
    FillBox(59, 158, 222, 92, kGrey);
    FillBox(60, 97, 220, 30, kGrey);
    const uint32_t remaining = Remaining();
    // Once time is up only the empty grey track stays; the bar, the countdown and the attempts are
    // left out.
    if (remaining == 0)
        return;
    // The bar's full length is the first challenge's time; without one there is no scale.
    if (m_firstTime != 0) {
        // Capped at 1 because a later challenge may be longer than the first, and the bar would
        // then run past its 220 pixel track. With a first time of 60000 ms, 30000 ms left draws
        // 110 pixels.
        const double share = std::min(1.0, static_cast<double>(remaining) / static_cast<double>(m_firstTime));
        FillBox(60, 97, static_cast<int>(share * 220), 30, kBarRed);
    }
    TextOutRight(280, 138, CountdownText(remaining).c_str(), 0, 0, 13, 0xFF2323, 1);
    const std::string attempts = FormatMsgText(GetMsgString(2886), {MsgArg(static_cast<int>(m_attempts))});
    TextOut(60, 138, attempts.c_str(), 0, 0, 13, 0x2323FF, 1);
}

intptr_t UIMacroDetectorWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) {
    if (msg == kMsgEnter || (msg == kMsgControl && a == kSubmit)) {
        const std::string answer = m_answer && m_answer->GetText() ? m_answer->GetText() : "";
        // An empty answer, or the same one as last sent, is not sent, so pressing Enter repeatedly
        // costs one packet.
        if (!answer.empty() && answer != m_lastAnswer) {
            // The packet id goes low byte first, 0x0a5c as 5c 0a, followed by the 16-byte answer:
            // 18 bytes in all.
            uint8_t packet[2 + kAnswerBytes] = {0x5c, 0x0a};
            PutAnswer(packet + 2, answer);
            const int length = CConnection::GetPacketSize(0x0a5c);
            // The table's length is used only when it lies between 1 and the buffer size;
            // otherwise the whole buffer is sent. This keeps SendPacket from reading past the
            // array.
            CVelConnection::GetInstance().SendPacket(length > 0 && length <= static_cast<int>(sizeof packet)
                                                         ? length
                                                         : static_cast<int>(sizeof packet),
                                                     packet);
            m_lastAnswer = answer;
            if (g_language)
                g_language->ResetInput();
        }
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

void UIMacroDetectorWnd::Restart(int attempts, uint32_t timeMs) {
    const uint32_t now = plat::TimeMs();
    // Must be tested before m_lastStart is overwritten below: zero means no challenge has run yet,
    // so the first one shows no status message.
    if (m_lastStart != 0)
        m_status = FormatMsgText(GetMsgString(2875), {MsgArg(attempts)});
    m_attempts = static_cast<uint8_t>(attempts);
    m_lastStart = m_start = now;
    // Set by the first challenge only, as OnDraw uses it as the scale of the bar; a shorter later
    // challenge therefore starts with a partly filled bar.
    if (m_firstTime == 0)
        m_firstTime = timeMs;
    m_time = timeMs;
    Invalidate();
}

// Reports the picture's arrival to the server whether or not it could be displayed, which is why
// the argument is ignored.
void UIMacroDetectorWnd::OnPictureComplete(bool) {
    Invalidate();
    uint8_t arrived[2] = {0x5a, 0x0a};
    const int length = CConnection::GetPacketSize(0x0a5a);
    CVelConnection::GetInstance().SendPacket(length > 0 && length <= 2 ? length : 2, arrived);
}

// ---------------------------------------------------------------- UICaptchaRegisterWnd

std::string UICaptchaRegisterWnd::CaptchaFolder() { return "captcha\\"; }

void UICaptchaRegisterWnd::OnCreate(int, int) {
    AddBaseButton();
    AddCloseButton("", 0);
    // The client folder is the working folder; the full path only tells the user where to put files.
    const std::string shown = plat::codepage::FromUtf8(plat::fs::CurrentFolder(), plat::fs::NameCodePage()) +
                              "\\" + CaptchaFolder();
    m_folderText = new UIStaticText();
    m_folderText->Create(240, 16);
    m_folderText->Move(25, 27);
    AddChild(m_folderText);
    m_folderText->SetTextFit(shown.c_str());
    std::list<std::string> files;
    // The folder is read once, when the window is created, so bitmaps added later appear only
    // after it is opened again.
    ListFiles(files, CaptchaFolder(), "*.bmp");

    m_preview = AddPicture(*this, 35, 81);

    m_fileList = new UIComboBoxDefWnd();
    m_fileList->m_listHeight = 80;
    m_fileList->m_borderRed = m_fileList->m_borderGreen = m_fileList->m_borderBlue = 100;
    m_fileList->m_backRed = m_fileList->m_backGreen = m_fileList->m_backBlue = 232;
    m_fileList->Create(240, 18);
    m_fileList->Move(25, 53);
    AddChild(m_fileList);
    for (const std::string& name : files)
        m_fileList->AddItem(name.c_str(), 0);

    m_answer = new UIEditCtrl();
    m_answer->Create(200, 16);
    m_answer->Move(30, 183);
    m_answer->SetMaxLength(kAnswerBytes);
    m_answer->SetMaskChar(0);
    m_answer->SetBackColor(255, 255, 255);
    m_answer->SetFrameColor(0, 0, 0);
    m_answer->SetFillFlag(0);
    m_answer->SetTextColor(0, 0, 0, static_cast<uint32_t>(-1));
    AddChild(m_answer);

    m_ok = new UIBitmapButton();
    m_ok->SetBitmapName(UiName("btn_ok.bmp").c_str(), 0);
    m_ok->SetBitmapName(UiName("btn_ok_a.bmp").c_str(), 1);
    m_ok->SetBitmapName(UiName("btn_ok_b.bmp").c_str(), 2);
    m_ok->SetBitmapName(UiName("btn_ok_dis.bmp").c_str(), 3);
    m_ok->Create(std::max(m_ok->m_bitmapWidth, 1), std::max(m_ok->m_bitmapHeight, 1));
    m_ok->Move(238, 181);
    m_ok->m_id = kOk;
    AddChild(m_ok);
}

void UICaptchaRegisterWnd::OnDraw() {
    FillRoundBox(0, 0, m_w, m_h, kArgbWhite);
    DrawTitleBar(0, "", 0);
    DrawBox(34, 80, 222, 92, 0xFF000000);
}

// Any non-zero value disables the button. The null check allows a call before OnCreate has made
// it.
void UICaptchaRegisterWnd::SetOkDisabled(int disabled) {
    if (m_ok) {
        m_ok->m_disabled = disabled ? 1 : 0;
        m_ok->Invalidate();
    }
    Invalidate();
}

void UICaptchaRegisterWnd::ChooseFile() {
    const std::string name = m_fileList ? m_fileList->GetText() : std::string();
    m_fileName = name;
    if (name.empty())
        return;
    CFile file;
    // A folder on disk beside the client, not a data path: neither under "data" nor in an archive.
    if (!file.Open((CaptchaFolder() + name).c_str(), CFile::MODE_READ, false, true) || file.GetLength() == 0)
        return;
    std::vector<uint8_t> raw(file.GetLength());
    if (!file.Read(raw.data(), static_cast<uint32_t>(raw.size())))
        return;
    // Decoding the file here keeps anything that is not a readable image from being packed, and
    // provides the size for the check below.
    CBitmapRes picture;
    if (!picture.LoadImageFromBuffer(name.c_str(), raw.data(), raw.size(), false))
        return;
    if (picture.GetWidth() != kPictureW || picture.GetHeight() != kPictureH) {
        ChatRed("image size error");
        return;
    }
    // Packed into room for the worst case: a picture that does not shrink must not overrun.
    uLongf packed = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(packed);
    // A failed compression leaves m_compressed empty, which Submit then refuses with its size
    // error.
    if (compress(out.data(), &packed, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        out.clear(), packed = 0;
    out.resize(packed);
    m_compressed = std::move(out);
    // The preview takes the raw file bytes, while m_compressed holds the same whole file packed,
    // headers included; the receiving side unpacks to a complete bitmap file as well.
    if (m_preview)
        m_preview->LoadPicture(name.c_str(), raw.data(), raw.size());
    Invalidate();
}

// Checks the answer, then the file, then the packed data, and asks for confirmation last, so the
// user confirms only something that can be sent. Each early return leaves the form as it was,
// ready for correction.
void UICaptchaRegisterWnd::Submit() {
    const std::string answer = m_answer && m_answer->GetText() ? m_answer->GetText() : "";
    // Counts bytes, not characters, so a character stored in two bytes counts twice towards the
    // minimum of four.
    if (answer.size() < 4) {
        AskBox(GetMsgString(2872), kOneButton);
        return;
    }
    if (m_fileName.empty()) {
        AskBox(GetMsgString(2874), kOneButton);
        return;
    }
    // 0x0a52 announces the packed size in 16 bits: a larger picture could never be uploaded whole.
    if (m_compressed.empty() || m_compressed.size() > kMaxPacked) {
        ChatRed("compress data size error");
        return;
    }
    if (AskBox(FormatMsgText(GetMsgString(2873), {MsgArg(answer)}), kTwoButtons) == MB_RESULT_NO)
        return;
    SetOkDisabled(1);
    // Layout: two bytes of packet id, 16 of answer, two of packed size. The picture's own bytes
    // are not part of this packet.
    uint8_t packet[2 + kAnswerBytes + 2] = {0x52, 0x0a};
    PutAnswer(packet + 2, answer);
    // Low byte first: a size of 5000, which is 0x1388, is written as 88 13.
    packet[2 + kAnswerBytes] = static_cast<uint8_t>(m_compressed.size());
    packet[2 + kAnswerBytes + 1] = static_cast<uint8_t>(m_compressed.size() >> 8);
    const int length = CConnection::GetPacketSize(0x0a52);
    CVelConnection::GetInstance().SendPacket(
        length > 0 && length <= static_cast<int>(sizeof packet) ? length : static_cast<int>(sizeof packet),
        packet);
    if (g_language)
        g_language->ResetInput();
}

intptr_t UICaptchaRegisterWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                       intptr_t d) {
    // The sender is compared as well, so that a choice message from another control does not
    // reload the file.
    if (msg == kMsgChoice && sender && sender == m_fileList)
        ChooseFile();
    else if (msg == kMsgControl && a == kClose) {
        g_windowMgr.DeleteWindow(kWindowId);
        return 0;
    } else if (msg == kMsgControl && a == kOk)
        Submit();
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
