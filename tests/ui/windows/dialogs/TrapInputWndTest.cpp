// The talkie-box trap's message dialog: what it hands the game mode, and what cancel and Escape do.
#include "TalkFixture.h"

#include "mode/game/ModeMessages.h"
#include "mode/game/requests/RequestPackets.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/windows/dialogs/UITalkboxTrapInputWnd.h"

#include <optional>
#include <string>

namespace talktest {
namespace {

/// Keeps a copy of the trap record of message 131, which lives only while the message runs.
class TrapMode : public RecordingGameMode {
  public:
    // Copies the record before passing the message on, so the base class still gets it and Of()
    // can list it later.
    intptr_t SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d = 0) override {
        if (msg == modemsg::kTrapText && a)
            record = *reinterpret_cast<const gamereq::SSkillTextRecord*>(a);
        return RecordingGameMode::SendMsg(msg, a, b, c, d);
    }
    // Unset means that no record arrived, which an empty text alone could not tell.
    std::optional<gamereq::SSkillTextRecord> record;
};

class TrapInputWnd : public TalkWndTest {
  protected:
    void SetUp() override {
        TalkWndTest::SetUp();
        real.insert(84);
        // Set after the base SetUp, so that the dialog's messages reach trapMode.
        g_modeMgr.m_mode = &trapMode;
    }
    // Message 68 hands over skill 116, the place 150, 151 and level 3. The array ends with this
    // call, so the dialog must keep its own copy of the values for the later OK.
    UITalkboxTrapInputWnd* Open() {
        auto* w = Make<UITalkboxTrapInputWnd>(84);
        if (w) {
            const int32_t values[4] = {116, 150, 151, 3};
            w->SendMsg(nullptr, 68, reinterpret_cast<intptr_t>(values), 0, 0, 0);
        }
        return w;
    }
    TrapMode trapMode;
};

TEST_F(TrapInputWnd, OkHandsTheTrapValuesAndTheTextToTheModeEvenWhenEmpty) {
    for (const std::string text : {"Velmor watch", ""}) {
        // Without the reset the first round's record would satisfy the second round's check.
        trapMode.record.reset();
        auto* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(g_windowMgr.GetFocus(), w->m_messageEdit);
        w->m_messageEdit->SetText(text.c_str());
        w->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter is OK
        ASSERT_TRUE(trapMode.record.has_value()) << text;
        const gamereq::SSkillTextRecord& r = *trapMode.record;
        EXPECT_EQ((std::vector<int32_t>{r.skillId, r.x, r.y, r.level}),
                  (std::vector<int32_t>{116, 150, 151, 3}));
        EXPECT_EQ(std::string(r.text), text);
        EXPECT_FALSE(IsOpen(84));
    }
}

TEST_F(TrapInputWnd, CancelClosesWithoutSendingAndEscapeDoesNothing) {
    auto* w = Open();
    ASSERT_NE(w, nullptr);
    w->m_messageEdit->SetText("unsent");
    // Message 1 is Escape and leaves the dialog open; button 162 below is cancel.
    w->SendMsg(nullptr, 1, 0, 0, 0, 0);
    EXPECT_TRUE(IsOpen(84));
    w->SendMsg(nullptr, 6, 162, 0, 0, 0);
    EXPECT_FALSE(IsOpen(84));
    // The record stays unset also when the message comes with a null pointer, so the list of
    // messages is checked as well.
    EXPECT_FALSE(trapMode.record.has_value());
    EXPECT_TRUE(trapMode.Of(modemsg::kTrapText).empty());
}

} // namespace
} // namespace talktest
