// The captcha registration, preview and the macro check: a picture chosen from the captcha folder
// and packed, pictures assembled from chunks of any size, the countdown, the answer sent once, on
// a set clock.
#include "CaptchaFiles.h"
#include "QuestWndFixture.h"
#include "app/StringHelpers.h"

#include "base/MsgFormat.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIImageControls.h"
#include "ui/windows/quest/UICaptchaWnds.h"

namespace {

using captcha_files::Bitmap;
using captcha_files::Packed;

// These tests feed the captcha windows packed pictures and typed answers, and check what is shown
// and which bytes go out. A picture starts with BeginImage, which announces the packed size, and
// grows through AddImageChunk; once the last byte is in, it is unpacked and replaces the one on
// show. Time moves only through the test clock, so the countdown can be checked exactly. The
// registration tests go the other way: a file is chosen, packed and sent after the answer, the
// file and the user's consent have been checked in that order.
class CaptchaWnd : public QuestWndFixture {
  protected:
    template <class W> static W* Make(int id) { return dynamic_cast<W*>(g_windowMgr.MakeWindow(id)); }
    /// Hands the picture over in chunks of `chunk` bytes.
    static void Feed(UICaptchaImageWnd& w, const std::vector<uint8_t>& packed, size_t chunk) {
        // The size has to be announced first, because the chunks are counted against it. The last
        // chunk is cut to what remains; a full one would run past the announced size and lose the
        // picture.
        w.BeginImage(static_cast<int>(packed.size()));
        for (size_t at = 0; at < packed.size(); at += chunk)
            w.AddImageChunk(packed.data() + at, std::min(chunk, packed.size() - at));
    }
};

TEST_F(CaptchaWnd, APictureInChunksOfAnySizeShowsOnceWholeAndIsAcknowledged) {
    Connect();
    const std::vector<uint8_t> packed = Packed(Bitmap());
    for (size_t chunk : {size_t{1}, size_t{7}, size_t{512}, size_t{1024}}) {
        UIMacroDetectorWnd* w = Make<UIMacroDetectorWnd>(285);
        ASSERT_NE(w, nullptr);
        w->BeginImage(static_cast<int>(packed.size()));
        // The condition stops before the last chunk, even when the size is a multiple of the
        // chunk. With 1000 bytes in chunks of 512, one goes out here and 488 remain; with 1024
        // bytes, one goes out and a full 512 remains.
        for (size_t at = 0; at + chunk < packed.size(); at += chunk)
            w->AddImageChunk(packed.data() + at, chunk);
        EXPECT_EQ(w->m_picture->m_picture.GetWidth(), 0) << chunk << ": nothing before the last byte";
        EXPECT_TRUE(Sent().empty()) << chunk;
        const size_t rest = packed.size() % chunk ? packed.size() % chunk : chunk;
        w->AddImageChunk(packed.data() + packed.size() - rest, rest);
        EXPECT_EQ(w->m_picture->m_picture.GetWidth(), 220) << chunk;
        // The acknowledgement is a bare packet id, 0x0a5a with the low byte first, and goes out
        // once for the whole picture, not for each chunk.
        EXPECT_EQ(Sent(), (Bytes{0x5a, 0x0a})) << chunk;
        // The next round expects an empty picture at first, so the window has to be gone before
        // MakeWindow asks for 285 again; ProcessInput lets the manager finish the deletion.
        g_windowMgr.DeleteWindow(285);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(CaptchaWnd, AnOversizedChunkOrABrokenPictureLeavesTheEarlierOne) {
    UICaptchaPreviewWnd* w = Make<UICaptchaPreviewWnd>(288);
    ASSERT_NE(w, nullptr);
    const std::vector<uint8_t> packed = Packed(Bitmap());
    Feed(*w, packed, 1024);
    ASSERT_EQ(w->m_picture->m_picture.GetWidth(), 220);
    // One chunk above the protocol's largest, though within the size: the picture goes.
    const std::vector<uint8_t> big(1025, 7);
    // 2000 bytes are announced so that the chunk's 1025 fit the total and only the limit of 1024
    // per chunk can refuse it.
    w->BeginImage(2000);
    w->AddImageChunk(big.data(), big.size());
    EXPECT_EQ(w->m_image.m_size, 0u);
    // One byte past the size announced.
    w->BeginImage(4);
    // 3 bytes fit the 4 announced, 2 more make 5. The whole buffer is dropped, including the bytes
    // that had fitted.
    w->AddImageChunk(big.data(), 3);
    w->AddImageChunk(big.data(), 2);
    EXPECT_TRUE(w->m_image.m_buffer.empty());
    // Whole but not packed, or packed but no bitmap: the earlier picture stays.
    for (const std::vector<uint8_t>& bad :
         {std::vector<uint8_t>(40, 9), Packed(std::vector<uint8_t>(300, 1))}) {
        // The first input is no zlib stream and fails when unpacked. The second unpacks well into
        // 300 equal bytes that do not start as a bitmap does, and so fails one step later.
        Feed(*w, bad, 100);
        EXPECT_EQ(w->m_picture->m_picture.GetWidth(), 220);
    }
}

TEST_F(CaptchaWnd, TheCountdownShowsMinutesAndSecondsAndStopsAtZero) {
    EXPECT_EQ(UIMacroDetectorWnd::CountdownText(90000), " 1 : 30");
    // Milliseconds are cut to whole seconds, so 5999 shows as 5, and both numbers are padded to a
    // width of two.
    EXPECT_EQ(UIMacroDetectorWnd::CountdownText(5999), " 0 :  5");
    UIMacroDetectorWnd* w = Make<UIMacroDetectorWnd>(285);
    ASSERT_NE(w, nullptr);
    w->Restart(3, 90000);
    EXPECT_EQ(w->Remaining(), 90000u);
    EXPECT_TRUE(w->m_status.empty()) << "the first challenge has no status line";
    // 60 of the 90 seconds pass before the second challenge, which then brings its own 30 seconds
    // and the number of tries left, 2, for the status line.
    plat::AdvanceTime(60000);
    w->Restart(2, 30000);
    EXPECT_EQ(w->m_status, FormatMsgText(Msg(2875), {MsgArg(2)}));
    EXPECT_EQ(w->m_firstTime, 90000u) << "the bar keeps the first challenge's scale";
    plat::AdvanceTime(3000);
    w->OnProcess();
    // The status line is taken down by OnProcess once it has stood for a while; 3 seconds are
    // enough.
    EXPECT_TRUE(w->m_status.empty());
    plat::AdvanceTime(40000);
    // 43 seconds have passed since a challenge of 30. The remaining time is unsigned, so a plain
    // subtraction would give a huge number here.
    EXPECT_EQ(w->Remaining(), 0u) << "no wrap once the time has run out";
    w->OnDraw();
    // A first challenge of no time gives no bar and draws without dividing by it.
    g_windowMgr.DeleteWindow(285);
    g_windowMgr.ProcessInput();
    w = Make<UIMacroDetectorWnd>(285);
    w->Restart(1, 0);
    w->Restart(1, 5000);
    // A first time of 0 does not count as a scale, so the next challenge's 5000 becomes the bar's
    // full length.
    EXPECT_EQ(w->m_firstTime, 5000u);
    // Restart can no longer leave a zero at this point, so the field is set directly to reach the
    // drawing code with it.
    w->m_firstTime = 0;
    w->OnDraw();
}

TEST_F(CaptchaWnd, AnAnswerIsSentOnceWithZerosAfterIt) {
    Connect();
    UIMacroDetectorWnd* w = Make<UIMacroDetectorWnd>(285);
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "no answer typed";
    w->m_answer->SetText("BRANN");
    // Message 0 and the submit button lead to the same sending path. Using one after the other
    // shows that the second finds nothing left to send.
    w->SendMsg(nullptr, 0, 0, 0, 0, 0);
    w->SendMsg(nullptr, 6, UIMacroDetectorWnd::kSubmit, 0, 0, 0);
    Bytes expected = {0x5c, 0x0a, 'B', 'R', 'A', 'N', 'N'};
    // The packet has a fixed length of 18: two bytes of id and 16 for the answer, filled up with
    // zeros.
    expected.resize(18, 0);
    EXPECT_EQ(Sent(), expected);
    // A newly typed answer may go out again. It is shorter than the first, so a leftover final N
    // from the earlier text would show in the fifth byte.
    w->m_answer->SetText("TOVA");
    w->SendMsg(nullptr, 6, UIMacroDetectorWnd::kSubmit, 0, 0, 0);
    expected = {0x5c, 0x0a, 'T', 'O', 'V', 'A'};
    expected.resize(18, 0);
    EXPECT_EQ(Sent(), expected);
}

/// The registration window over a captcha folder of a good picture, one a pixel too wide and one
/// that is no picture at all.
class CaptchaRegister : public CaptchaWnd {
  protected:
    void SetUp() override {
        CaptchaWnd::SetUp();
        // The files have to exist before the window is made, as it lists the folder then. The
        // tests rely on the lines being Aldric 0, Brann 1 and Mira 2.
        folder.Write("captcha/Aldric.bmp", Bitmap());
        folder.Write("captcha/Brann.bmp", WiderBitmap());
        folder.Write("captcha/Mira.bmp", std::vector<uint8_t>(64, 3));
        folder.Write("captcha/notes.txt", std::string("not listed"));
        Connect();
        w = Make<UICaptchaRegisterWnd>(284);
        ASSERT_NE(w, nullptr);
    }
    /// An 8-bit bitmap of 221 x 90: rows padded to 224 bytes.
    static std::vector<uint8_t> WiderBitmap() {
        std::vector<uint8_t> b = Bitmap();
        // Rows of 221 pixels are padded to the next multiple of four, 224, so the file grows by 4
        // * 90 = 360 bytes. The size field at byte 2 has to follow, and the width's low byte at 18
        // is enough since 221 fits in it.
        const uint32_t offset = 54 + 256 * 4, size = offset + 224 * 90;
        b.resize(size, 0);
        for (int i = 0; i < 4; ++i)
            b[2 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
        b[18] = 221;
        return b;
    }
    void Choose(int line) { w->m_fileList->SendMsg(nullptr, 39, line, 0, 0, 0); }
    UICaptchaRegisterWnd* w = nullptr;
};

TEST_F(CaptchaRegister, AChosenPictureIsPackedAndAWrongSizeKeepsTheEarlierOne) {
    Choose(0);
    EXPECT_EQ(w->m_fileName, "Aldric.bmp");
    const std::vector<uint8_t>& packed = w->GetCompressedImage();
    CCaptchaPicture unpacked;
    unpacked.Begin(packed.size());
    for (size_t at = 0; at < packed.size(); at += CCaptchaPicture::kMaxChunk)
        unpacked.Add(packed.data() + at, std::min(CCaptchaPicture::kMaxChunk, packed.size() - at));
    ASSERT_TRUE(unpacked.Complete());
    EXPECT_EQ(unpacked.Unpack(), Bitmap());
    EXPECT_EQ(w->m_preview->m_picture.GetWidth(), 220);
    // A copy is kept because the choices below could change the window's own buffer, and the
    // comparison needs the bytes from before.
    const std::vector<uint8_t> first = packed;
    // A picture a pixel too wide, and a file that is no picture: the first one stays.
    Choose(1);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"image size error"});
    Choose(2);
    // The count stays at 1: a file that is no picture is passed over without a chat line, unlike
    // one of the wrong size.
    EXPECT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(w->GetCompressedImage(), first);
    EXPECT_EQ(w->m_preview->m_picture.GetWidth(), 220);
}

TEST_F(CaptchaRegister, OkChecksTheAnswerThenTheFileThenAsksAndSendsOnce) {
    mode.m_answer = MB_RESULT_OK;
    // Three characters are too few and stop at the answer check. TOVA passes it and stops at the
    // file check, since nothing is chosen yet.
    w->m_answer->SetText("ABC");
    w->SendMsg(nullptr, 6, UICaptchaRegisterWnd::kOk, 0, 0, 0);
    w->m_answer->SetText("TOVA");
    w->SendMsg(nullptr, 6, UICaptchaRegisterWnd::kOk, 0, 0, 0);
    ASSERT_EQ(mode.m_boxes.size(), 2u);
    // A recorded box is its text, title and size joined by "|", so the text ends at the first bar
    // and the size starts at the last.
    EXPECT_EQ(mode.m_boxes[0].substr(0, mode.m_boxes[0].find('|')), Msg(2872));
    EXPECT_NE(mode.m_boxes[0].find("|" + std::string(BoxTitle()) + "|"), std::string::npos);
    EXPECT_EQ(mode.m_boxes[0].substr(mode.m_boxes[0].rfind('|')), "|280x120");
    EXPECT_EQ(mode.m_boxes[1].substr(0, mode.m_boxes[1].find('|')), Msg(2874));

    Choose(0);
    mode.m_answer = MB_RESULT_NO;
    w->SendMsg(nullptr, 6, UICaptchaRegisterWnd::kOk, 0, 0, 0);
    ASSERT_EQ(mode.m_boxes.size(), 3u);
    EXPECT_EQ(mode.m_boxes[2].substr(0, mode.m_boxes[2].find('|')),
              FormatMsgText(Msg(2873), {MsgArg("TOVA")}));
    EXPECT_TRUE(Sent().empty()) << "cancelled";
    // After a refusal the button has to stay usable, or the user could not try again.
    EXPECT_EQ(w->m_ok->m_disabled, 0);

    mode.m_answer = MB_RESULT_YES;
    w->SendMsg(nullptr, 6, UICaptchaRegisterWnd::kOk, 0, 0, 0);
    const size_t size = w->GetCompressedImage().size();
    // The packet is 20 bytes: the id, the answer in 16 bytes filled with zeros, and the packed
    // size in two bytes, low byte first. The picture's bytes are not part of it.
    Bytes expected = {0x52, 0x0a, 'T', 'O', 'V', 'A'};
    expected.resize(18, 0);
    expected.push_back(static_cast<uint8_t>(size));
    expected.push_back(static_cast<uint8_t>(size >> 8));
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(w->m_ok->m_disabled, 1) << "until the server has the picture";
    w->SetOkDisabled(0);
    EXPECT_EQ(w->m_ok->m_disabled, 0);
}

TEST_F(CaptchaRegister, APackedPictureLargerThanItsSizeFieldIsRefused) {
    Choose(0);
    w->m_answer->SetText("BRYN");
    // The buffer is filled by hand, as a 220 x 90 picture would hardly pack to this size. The size
    // goes out in two bytes, so a larger one would be cut to a wrong number.
    w->m_compressed.assign(UICaptchaRegisterWnd::kMaxPacked + 1, 1);
    mode.m_answer = MB_RESULT_YES;
    w->SendMsg(nullptr, 6, UICaptchaRegisterWnd::kOk, 0, 0, 0);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"compress data size error"});
    // The size is checked before the question is asked; the prepared yes is never used.
    EXPECT_TRUE(mode.m_boxes.empty());
    EXPECT_TRUE(Sent().empty());
}

} // namespace
