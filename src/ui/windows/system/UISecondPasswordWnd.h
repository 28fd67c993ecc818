#pragma once
/// The second-password keypad: ten digit keys in an order the character server chooses by a
/// seed, three password fields (current, new, new again) and the big buttons. What travels to
/// the server is the grid position of each key pressed, which the server maps back through the
/// same seed. Window 199 enters (or changes) the password, window 200 sets a new one.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstddef>
#include <cstdint>

class UIBitmapButton;
class UIStaticText;

/// The keypad's small linear congruential generator.
class CSecondPwdRandom {
  public:
    explicit CSecondPwdRandom(uint32_t seed) : m_seed(seed) {}
    virtual ~CSecondPwdRandom() = default;
    /// seed := seed × 13464 + 8917556 (32 bits, wrapping); the new seed.
    uint32_t Next();
    /// Next() modulo n (unsigned); 0 for n of 0.
    uint32_t Draw(uint32_t n);

    uint32_t m_seed;
    const uint32_t m_multiplier = 13464;
    const uint32_t m_increment = 8917556;
};

/// For i = 1 .. count − 1: swaps digits[i] with digits[Draw(i + 1)].
void ShuffleKeypadDigits(uint8_t* digits, size_t count, CSecondPwdRandom& generator);

/// The entry state the keypads share: three 9-byte buffers, the stage and its lines.
class UIStorePasswordInputWnd : public UIFrameWnd {
  public:
    UIStorePasswordInputWnd();
    /// The keypad is built afterwards by BuildKeypad.
    void OnCreate(int, int) override {}

    char m_firstDigits[9] = {};
    char m_secondDigits[9] = {};
    char m_thirdDigits[9] = {};
    int m_keyCount = 0;
    int m_starAdvance = 0;
    /// 0 enter, 1 current password (change), 2 new password, 3 confirm.
    int m_stage = 0;
    int m_lineY = 40;
    int m_firstLineY = 40;
    int m_secondLineY = 80;
    int m_thirdLineY = 119;
    uint8_t m_changeRequested = 0;
};

class UISecondPasswordInputWnd : public UIStorePasswordInputWnd {
  public:
    enum : int {
        kFirstDigitKey = 270,
        kCtlChange = 269,
        kCtlReset = 280,
        kCtlOkPad = 281,
        kCtlUnused = 396,
    };
    /// The grid positions of the keys; the reset key stands beside position 9.
    static constexpr int kGridX[10] = {219, 279, 339, 219, 279, 339, 219, 279, 339, 219};
    static constexpr int kGridY[10] = {78, 78, 78, 138, 138, 138, 198, 198, 198, 258};

    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Lays out the keys in the order the seed gives, the big buttons and the two texts.
    void BuildKeypad(uint32_t seed);
    /// 0 the entry window (199), 1 the edit window (200); mode 0 asks for the password to log in.
    void SetMode(int mode);
    /// Moves the ten keys to freshly shuffled places; what they send stays their seed's position.
    void ShuffleKeyPositions();
    /// The grid position whose key shows the digit; −1 for none.
    int GetKeyPosition(int digit) const;
    /// Greys every key and big button while a request waits for its answer.
    void LockKeypad();

    int m_requiredLength = 4;
    uint8_t m_keyOrder[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    int m_mode = 0;
    UIBitmapButton* m_digitKeys[10] = {};
    UIBitmapButton* m_resetKey = nullptr;
    /// OK, change, do-not-use, next, cancel.
    UIBitmapButton* m_bigButtons[5] = {};
    UIStaticText* m_firstText = nullptr;

  private:
    void PressKey(int digit);
    void PressOk();
    void PressReset();
    /// Sets the stage and its line, and starts its count of keys again.
    void ResetStage(int stage);
    void ClearBuffers(bool first, bool second, bool third);
    void ShowOk(bool okShown);
    /// Sends a request of the account value and one or two 4-byte fields.
    void SendRequest(uint16_t id, const char* field1, const char* field2);
    char* StageBuffer();
};

/// The keypad that sets a new second password.
class UISecondPasswordEditWnd : public UISecondPasswordInputWnd {};
