/*
 * Collects a second password digit by digit and sends it to the server. BuildKeypad must run
 * first, since it creates the keys and fixes the digit order; SetMode comes after it. Control
 * messages reach SendMsg, which hands digits to PressKey and the OK and next buttons to PressOk.
 * PressOk checks the buffer of the current stage, then either moves m_stage on or calls
 * SendRequest and locks the keys. OnDraw reads the same stage and buffers to show which field is
 * open and how many stars it holds.
 */
#include "ui/windows/system/UISecondPasswordWnd.h"

#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "state/GameStateLogin.h"
#include "ui/Colours.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/SystemWndShared.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace syswnd;

namespace {

// These are indexes into both kBig and m_bigButtons, so their order must follow the table below.
enum { kBigOk, kBigChange, kBigUnused, kBigNext, kBigCancel };
constexpr int kMsgWrongLength = 1887, kMsgMismatch = 1016, kMsgAskQuit = 17, kMsgTitle = 1899;
constexpr int kMsgHeading = 1905, kMsgClickKeys = 1906, kMsgLogin = 2566;
constexpr int kMsgPassword = 1012, kMsgNew = 1013, kMsgConfirm = 1014;
constexpr int kPasswordModeQuit = 2;
// The enter and set requests carry one password field and the change request two, which makes them
// 10 and 14 bytes long in SendRequest.
constexpr uint16_t kEnterRequest = 0x08B8, kSetRequest = 0x08BA, kChangeRequest = 0x08BE;
constexpr uint32_t kGrey = 0xE6E6E6, kLight = 0xF0F0F0;

struct BigButton {
    const char* name;
    const char* disabled; // the suffix of the disabled look
    int id, x, y;
};
// OK and next share the place (414, 192); ShowOk activates one and deactivates the other.
constexpr BigButton kBig[5] = {
    {"btn_big_ok", "_b", kCtlOk, 414, 192},
    {"btn_big_change", "_c", UISecondPasswordInputWnd::kCtlChange, 414, 220},
    {"btn_big_unused", "_c", UISecondPasswordInputWnd::kCtlUnused, 414, 248},
    {"btn_big_next", "_b", kCtlNext, 414, 192},
    {"btn_big_cancel", "_b", kCtlCancel, 414, 276},
};

// A nonzero flag means that a password is being created, so the stage for the current password is
// left out.
bool Creating() { return g_loginState.m_account.secondPasswordFlag != 0; }

/// Appends a character to a 9-byte buffer; a full buffer takes nothing more.
void Append(char* buffer, char c) {
    // At most 8 characters are counted, which keeps the ninth byte free for the terminator.
    const size_t n = ::strnlen(buffer, 8);
    if (n < 8) {
        buffer[n] = c;
        buffer[n + 1] = '\0';
    }
}

// Returns the new text so that its wording can be changed later, as SetMode does with the heading.
UIStaticText* PasswordAddText(UIWindow* parent, int w, int x, int y, const char* text) {
    auto* t = new UIStaticText();
    t->Create(w, 15);
    t->Move(x, y);
    t->SetText(text);
    parent->AddChild(t);
    return t;
}

} // namespace

// ---------------------------------------------------------------- generator

uint32_t CSecondPwdRandom::Next() {
    // The unsigned product wraps at 32 bits, and that wrapping is part of the sequence; a wider
    // type would give other digits. A seed of 0 gives 8917556 and a seed of 1 gives 8931020.
    m_seed = m_seed * m_multiplier + m_increment;
    return m_seed;
}

// The generator moves on even when n is 0, so the number of calls alone decides where the sequence
// stands.
uint32_t CSecondPwdRandom::Draw(uint32_t n) {
    const uint32_t v = Next();
    return n == 0 ? 0 : v % n;
}

// Ten digits take nine draws, and a digit may be swapped with itself. With seed 0 the first draw
// is 8917556 % 2 = 0, so digits[1] changes places with digits[0]. A count of 0 or 1 draws nothing.
// The direction of the loop and the number of draws belong to the order that a seed stands for.
void ShuffleKeypadDigits(uint8_t* digits, size_t count, CSecondPwdRandom& generator) {
    for (size_t i = 1; i < count; ++i)
        std::swap(digits[i], digits[generator.Draw(static_cast<uint32_t>(i + 1))]);
}

// ---------------------------------------------------------------- entry state

UIStorePasswordInputWnd::UIStorePasswordInputWnd() {
    // There is no current password to ask for when one is being created, so entry starts at the
    // new password and its line.
    if (Creating()) {
        m_stage = 2;
        m_lineY = m_secondLineY;
    }
}

// ---------------------------------------------------------------- the keypad

void UISecondPasswordInputWnd::BuildKeypad(uint32_t seed) {
    // A keypad asked for again is laid out afresh, not on top of its old keys.
    DeleteAllChildren();
    // These lines replace the defaults of the base class to suit this window's fields, so m_lineY
    // has to be worked out again from the stage.
    m_lineY = m_firstLineY = 91;
    m_secondLineY = 130;
    m_thirdLineY = 168;
    if (m_stage >= 2)
        m_lineY = m_stage == 3 ? m_thirdLineY : m_secondLineY;
    // Starts from the plain order each time; shuffling an order left by an earlier build would
    // give a different result for the same seed.
    for (uint8_t i = 0; i < 10; ++i)
        m_keyOrder[i] = i;
    CSecondPwdRandom generator(seed);
    ShuffleKeypadDigits(m_keyOrder, 10, generator);

    for (int i = 0; i < 5; ++i) {
        const BigButton& b = kBig[i];
        const std::string base = Ui(b.name);
        m_bigButtons[i] = AddButton(this, b.id, b.x, b.y, base + ".bmp", base + "_a.bmp", base + "_b.bmp",
                                    base + b.disabled + ".bmp");
    }
    for (int i = 0; i < 10; ++i) {
        const std::string base = Ui(("basic_interface\\" + std::to_string(m_keyOrder[i])).c_str());
        // The control id carries the digit painted on the key, while i is its grid position. If
        // m_keyOrder[3] is 7, the key at position 3 shows 7 and sends 277, and GetKeyPosition(7)
        // later turns that back into 3.
        m_digitKeys[i] = AddButton(this, kFirstDigitKey + m_keyOrder[i], kGridX[i], kGridY[i],
                                   base + "-a.bmp", base + "-b.bmp", base + "-c.bmp");
    }
    const std::string reset = Ui("basic_interface\\reset");
    m_resetKey = AddButton(this, kCtlReset, 279, 258, reset + "-a.bmp", reset + "-b.bmp", reset + "-c.bmp");

    // Next is the usual button at the start; only state 2 swaps it for OK. In states 4 and 5 the
    // change and unused buttons stay visible but take no clicks.
    m_bigButtons[kBigOk]->Activate(false);
    const int state = g_loginState.m_account.secondPasswordState;
    if (state == 2) {
        m_bigButtons[kBigOk]->Activate(true);
        m_bigButtons[kBigNext]->Activate(false);
    } else if (state == 4 || state == 5) {
        for (int i : {kBigChange, kBigUnused}) {
            m_bigButtons[i]->m_disabled = 1;
            m_bigButtons[i]->Invalidate();
        }
    }
    // This button is hidden whatever the state, yet it is still created so that the indexes of
    // m_bigButtons hold.
    m_bigButtons[kBigUnused]->SetShow(0);
    m_firstText = PasswordAddText(this, 300, 200, 30, GetMsgString(kMsgHeading));
    PasswordAddText(this, 320, 200, 50, GetMsgString(kMsgClickKeys));
    Invalidate();
}

// The heading exists only after BuildKeypad, and a later build puts the standard heading back, so
// call this after each build. Mode 1 leaves the heading as built.
void UISecondPasswordInputWnd::SetMode(int mode) {
    m_mode = mode;
    if (mode == 0 && m_firstText)
        m_firstText->SetText(GetMsgString(kMsgLogin));
}

int UISecondPasswordInputWnd::GetKeyPosition(int digit) const {
    for (int i = 0; i < 10; ++i)
        if (m_keyOrder[i] == digit)
            return i;
    return -1;
}

// Moves the buttons only. m_keyOrder must stay as the seed made it, because GetKeyPosition reads
// it to find what to send.
void UISecondPasswordInputWnd::ShuffleKeyPositions() {
    uint8_t places[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The clock can serve as seed here since this order is purely visual and no request depends on
    // it.
    CSecondPwdRandom generator(plat::TimeMs());
    ShuffleKeypadDigits(places, 10, generator);
    for (int i = 0; i < 10; ++i)
        if (m_digitKeys[i])
            m_digitKeys[i]->Move(kGridX[places[i]], kGridY[places[i]]);
    Invalidate();
}

// No method here unlocks the keys again; a new BuildKeypad replaces them with fresh ones.
void UISecondPasswordInputWnd::LockKeypad() {
    std::vector<UIBitmapButton*> all(std::begin(m_digitKeys), std::end(m_digitKeys));
    all.push_back(m_resetKey);
    all.insert(all.end(), std::begin(m_bigButtons), std::end(m_bigButtons));
    for (UIBitmapButton* b : all)
        if (b) {
            b->m_disabled = 1;
            b->Invalidate();
        }
}

// Entering and the first step of a change both type into the first buffer, so stages 0 and 1 share
// it.
char* UISecondPasswordInputWnd::StageBuffer() {
    return m_stage <= 1 ? m_firstDigits : m_stage == 2 ? m_secondDigits : m_thirdDigits;
}

// The buffers are left alone, so callers clear the ones to be typed again; otherwise Append would
// add new digits behind the old ones.
void UISecondPasswordInputWnd::ResetStage(int stage) {
    m_stage = stage;
    m_lineY = stage <= 1 ? m_firstLineY : stage == 2 ? m_secondLineY : m_thirdLineY;
    m_keyCount = 0;
    m_starAdvance = 0;
    Invalidate();
}

// Clears all nine bytes and not just the first, because PressOk compares whole buffers and
// leftovers behind a terminator would count as a difference.
void UISecondPasswordInputWnd::ClearBuffers(bool first, bool second, bool third) {
    if (first)
        std::memset(m_firstDigits, 0, sizeof m_firstDigits);
    if (second)
        std::memset(m_secondDigits, 0, sizeof m_secondDigits);
    if (third)
        std::memset(m_thirdDigits, 0, sizeof m_thirdDigits);
    Invalidate();
}

void UISecondPasswordInputWnd::ShowOk(bool okShown) {
    if (m_bigButtons[kBigOk])
        m_bigButtons[kBigOk]->Activate(okShown);
    if (m_bigButtons[kBigNext])
        m_bigButtons[kBigNext]->Activate(!okShown);
}

// Bytes 0 and 1 hold the id, 2 to 5 the account value, 6 to 9 the first field and 10 to 13 the
// second if there is one. Numbers go low byte first, so 0x08BA is sent as BA 08. Each field must
// have at least four readable bytes.
void UISecondPasswordInputWnd::SendRequest(uint16_t id, const char* field1, const char* field2) {
    std::vector<uint8_t> packet(field2 ? 14 : 10, 0);
    packet[0] = static_cast<uint8_t>(id & 0xFF);
    packet[1] = static_cast<uint8_t>(id >> 8);
    const uint32_t value = g_loginState.m_account.secondPasswordAccountValue;
    for (int i = 0; i < 4; ++i)
        packet[2 + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    // Four characters of each field, without a terminator.
    std::memcpy(packet.data() + 6, field1, 4);
    if (field2)
        std::memcpy(packet.data() + 10, field2, 4);
    CVelConnection::GetInstance().SendPacket(static_cast<int>(packet.size()), packet.data());
}

void UISecondPasswordInputWnd::PressKey(int digit) {
    // The count rises before the test, so with a length of 4 the fifth key shows the box and
    // stores nothing. The four digits already typed stay valid, and further keys are refused until
    // ResetStage sets the count back to 0.
    if (++m_keyCount > m_requiredLength) {
        ShowOkBox(kMsgWrongLength);
        return;
    }
    const int position = GetKeyPosition(digit);
    if (position < 0)
        return;
    // Stores the position as a character: digit 7 on the key at position 3 adds '3'.
    Append(StageBuffer(), static_cast<char>('0' + position));
    m_starAdvance += 5;
    Invalidate();
}

// Each press checks the current stage only. A wrong length clears that stage and repeats it; a
// right one moves on or sends. The length is taken from the buffer and not from m_keyCount, which
// also counts refused keys.
void UISecondPasswordInputWnd::PressOk() {
    const auto correct = [this](const char* buffer) {
        return static_cast<int>(::strnlen(buffer, 9)) == m_requiredLength;
    };
    const bool edit = m_mode == 1;
    switch (m_stage) {
    case 0:
        if (correct(m_firstDigits)) {
            SendRequest(kEnterRequest, m_firstDigits, nullptr);
            LockKeypad();
        } else {
            ShowOkBox(kMsgWrongLength);
            ResetStage(0);
            ClearBuffers(true, true, true);
            ShowOk(false);
        }
        break;
    case 1:
        // The edit window does not need the current password, since its set request carries only
        // the new one, so any length passes here.
        if (edit || correct(m_firstDigits)) {
            ResetStage(2);
            // The first buffer is kept because a change request sends it together with the new
            // password at the last stage.
            ClearBuffers(false, true, true);
        } else {
            ShowOkBox(kMsgWrongLength);
            ResetStage(1);
            ClearBuffers(true, true, true);
        }
        break;
    case 2:
        if (correct(m_secondDigits)) {
            ResetStage(3);
            ClearBuffers(false, false, true);
            // The confirmation is the last step, so OK takes the place of next.
            ShowOk(true);
        } else {
            ShowOkBox(kMsgWrongLength);
            ResetStage(2);
            ClearBuffers(false, true, true);
        }
        break;
    default:
        if (!correct(m_thirdDigits)) {
            ShowOkBox(kMsgWrongLength);
            ResetStage(3);
            ClearBuffers(false, false, true);
        } else if (std::memcmp(m_thirdDigits, m_secondDigits, sizeof m_thirdDigits) != 0) {
            ShowOkBox(kMsgMismatch);
            // After a mismatch either entry may be the wrong one, so both are typed again, while
            // the current password is kept.
            ResetStage(2);
            ClearBuffers(false, true, true);
            ShowOk(false);
        } else if (edit) {
            SendRequest(kSetRequest, m_thirdDigits, nullptr);
            LockKeypad();
        } else {
            SendRequest(kChangeRequest, m_firstDigits, m_thirdDigits);
            LockKeypad();
        }
        break;
    }
}

// Goes back to the first step of the whole entry and not just of the current field: a change
// broken off at stage 3 starts again at 1, and creating starts again at 2. The keys also change
// places.
void UISecondPasswordInputWnd::PressReset() {
    m_keyCount = m_starAdvance = 0;
    ClearBuffers(true, true, true);
    if (m_stage == 0) {
        ResetStage(0);
        ShowOk(true);
    } else if (Creating()) {
        ResetStage(2);
        ShowOk(true);
    } else {
        ResetStage(1);
        ShowOk(false);
    }
    ShuffleKeyPositions();
}

intptr_t UISecondPasswordInputWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                           intptr_t d) {
    if (msg == kMsgControl) {
        const int control = static_cast<int>(a);
        // Digit ids run from 270 to 279, directly below the reset key at 280, so the upper bound
        // must stay exclusive.
        if (control >= kFirstDigitKey && control < kFirstDigitKey + 10) {
            PressKey(control - kFirstDigitKey);
        } else {
            switch (control) {
            case kCtlOk:
            case kCtlNext:
                PressOk();
                break;
            case kCtlOkPad:
                SendMsg(this, kMsgControl, kCtlOk, 0, 0, 0);
                break;
            case kCtlCancel:
                if (g_windowMgr.ShowMessageBox(GetMsgString(kMsgAskQuit), 2, 1, 0, 0, nullptr, 280, 120, 0) ==
                    MB_RESULT_YES) {
                    ModeMsg(kPasswordModeQuit);
                    // The frame's handler at the end of this method still runs on this window, so
                    // the window has to outlive this case; hence a posted destroy.
                    g_windowMgr.PostDestroyWindow(this);
                }
                break;
            case kCtlChange:
                // Opens the two new-password fields in OnDraw, which are otherwise drawn greyed
                // unless a password is being created.
                m_changeRequested = 1;
                ResetStage(1);
                ClearBuffers(true, true, true);
                ShowOk(false);
                // Both buttons are switched off once a change has begun, so it cannot be started
                // again halfway through.
                for (int i : {kBigChange, kBigUnused})
                    if (m_bigButtons[i]) {
                        m_bigButtons[i]->m_disabled = 1;
                        m_bigButtons[i]->Invalidate();
                    }
                break;
            case kCtlReset:
                PressReset();
                break;
            default:
                break;
            }
        }
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UISecondPasswordInputWnd::OnDraw() {
    const bool creating = Creating();
    const int top = DrawTitleBar(1, GetMsgString(kMsgTitle), 0);
    DrawBackground(top > 0 ? top : 17, 540, "basic_interface\\2ndpassword_bg.bmp");
    DrawButtonBar(2, 0, 1);
    const auto label = [this](int x, int y, int msgId, uint32_t first, uint32_t second) {
        TextOutBold(x, y, GetMsgString(msgId), first, second, 0, 0, 12);
    };
    if (creating)
        label(414, 76, kMsgPassword, kLight, kGrey);
    else
        label(414, 76, kMsgPassword, kGrey, kBlack);
    FillBox(414, 89, 100, 16, creating ? kGrey : 0xFAC8AA);
    FillBox(415, 90, 98, 14, kWhite);
    // The new and confirm fields are greyed out until they can be used. Once in use they are
    // filled with a colour, and the white inner box drawn further down marks a field that has been
    // reached, leaving the colour as a border of one pixel.
    if (!creating && !m_changeRequested) {
        label(414, 112, kMsgNew, kLight, kGrey);
        label(414, 152, kMsgConfirm, kLight, kGrey);
        FillBox(414, 127, 100, 16, kGrey);
        FillBox(414, 166, 100, 16, kGrey);
    } else {
        label(414, 112, kMsgNew, kGrey, kBlack);
        label(414, 152, kMsgConfirm, kGrey, kBlack);
        FillBox(414, 127, 100, 16, 0xFAE6C8);
        FillBox(414, 166, 100, 16, 0xFAE6C8);
        if (creating)
            FillBox(415, 128, 98, 14, kWhite);
    }
    if (m_stage >= 2)
        FillBox(415, 128, 98, 14, kWhite);
    if (m_stage == 3)
        FillBox(415, 167, 98, 14, kWhite);
    const struct {
        const char* buffer;
        int y;
    } fields[3] = {
        {m_firstDigits, m_firstLineY}, {m_secondDigits, m_secondLineY}, {m_thirdDigits, m_thirdLineY}};
    // Goes through the three buffers and not just the current one, so finished fields keep their
    // stars. Stars stand 5 pixels apart: four characters appear at x 416, 421, 426 and 431.
    for (const auto& f : fields) {
        const size_t n = ::strnlen(f.buffer, 8);
        for (size_t i = 0; i < n; ++i)
            TextOut(416 + 5 * static_cast<int>(i), f.y, "*", 1, 0, 12, kBlack, 0);
    }
}
