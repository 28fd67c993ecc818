// The captcha preview and the macro check: pictures assembled from chunks of any size, the
// countdown, the answer sent once, on a set clock.
#include "CaptchaFiles.h"
#include "QuestWndFixture.h"

#include "base/MsgFormat.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIImageControls.h"
#include "ui/windows/quest/UICaptchaWnds.h"

namespace {

using captcha_files::Bitmap;
using captcha_files::Packed;

class CaptchaWnd : public QuestWndFixture {
  protected:
    template <class W> static W* Make(int id) { return dynamic_cast<W*>(g_windowMgr.MakeWindow(id)); }
    /// Hands the picture over in chunks of `chunk` bytes.
    static void Feed(UICaptchaImageWnd& w, const std::vector<uint8_t>& packed, size_t chunk) {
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
        for (size_t at = 0; at + chunk < packed.size(); at += chunk)
            w->AddImageChunk(packed.data() + at, chunk);
        EXPECT_EQ(w->m_picture->m_picture.GetWidth(), 0) << chunk << ": nothing before the last byte";
        EXPECT_TRUE(Sent().empty()) << chunk;
        const size_t rest = packed.size() % chunk ? packed.size() % chunk : chunk;
        w->AddImageChunk(packed.data() + packed.size() - rest, rest);
        EXPECT_EQ(w->m_picture->m_picture.GetWidth(), 220) << chunk;
        EXPECT_EQ(Sent(), (Bytes{0x5a, 0x0a})) << chunk;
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
    w->BeginImage(2000);
    w->AddImageChunk(big.data(), big.size());
    EXPECT_EQ(w->m_image.m_size, 0u);
    // One byte past the size announced.
    w->BeginImage(4);
    w->AddImageChunk(big.data(), 3);
    w->AddImageChunk(big.data(), 2);
    EXPECT_TRUE(w->m_image.m_buffer.empty());
    // Whole but not packed, or packed but no bitmap: the earlier picture stays.
    for (const std::vector<uint8_t>& bad :
         {std::vector<uint8_t>(40, 9), Packed(std::vector<uint8_t>(300, 1))}) {
        Feed(*w, bad, 100);
        EXPECT_EQ(w->m_picture->m_picture.GetWidth(), 220);
    }
}

TEST_F(CaptchaWnd, TheCountdownShowsMinutesAndSecondsAndStopsAtZero) {
    EXPECT_EQ(UIMacroDetectorWnd::CountdownText(90000), " 1 : 30");
    EXPECT_EQ(UIMacroDetectorWnd::CountdownText(5999), " 0 :  5");
    UIMacroDetectorWnd* w = Make<UIMacroDetectorWnd>(285);
    ASSERT_NE(w, nullptr);
    w->Restart(3, 90000);
    EXPECT_EQ(w->Remaining(), 90000u);
    EXPECT_TRUE(w->m_status.empty()) << "the first challenge has no status line";
    plat::AdvanceTime(60000);
    w->Restart(2, 30000);
    EXPECT_EQ(w->m_status, FormatMsgText(Msg(2875), {MsgArg(2)}));
    EXPECT_EQ(w->m_firstTime, 90000u) << "the bar keeps the first challenge's scale";
    plat::AdvanceTime(3000);
    w->OnProcess();
    EXPECT_TRUE(w->m_status.empty());
    plat::AdvanceTime(40000);
    EXPECT_EQ(w->Remaining(), 0u) << "no wrap once the time has run out";
    w->OnDraw();
    // A first challenge of no time gives no bar and draws without dividing by it.
    g_windowMgr.DeleteWindow(285);
    g_windowMgr.ProcessInput();
    w = Make<UIMacroDetectorWnd>(285);
    w->Restart(1, 0);
    w->Restart(1, 5000);
    EXPECT_EQ(w->m_firstTime, 5000u);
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
    w->SendMsg(nullptr, 0, 0, 0, 0, 0);
    w->SendMsg(nullptr, 6, UIMacroDetectorWnd::kSubmit, 0, 0, 0);
    Bytes expected = {0x5c, 0x0a, 'B', 'R', 'A', 'N', 'N'};
    expected.resize(18, 0);
    EXPECT_EQ(Sent(), expected);
    w->m_answer->SetText("TOVA");
    w->SendMsg(nullptr, 6, UIMacroDetectorWnd::kSubmit, 0, 0, 0);
    expected = {0x5c, 0x0a, 'T', 'O', 'V', 'A'};
    expected.resize(18, 0);
    EXPECT_EQ(Sent(), expected);
}

} // namespace
