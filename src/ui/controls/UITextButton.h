#pragma once
/// A button that is only a line of text (a link, messages 98 and 99), a radio button drawn from
/// four bitmaps, and the character slot of the character selection window.
#include "ui/controls/UIButton.h"

#include <cstdint>
#include <string>
#include <vector>

class UIStaticBitmap;

class UITextButton : public UIButton {
  public:
    /// Sizes the button from the byte length of the text: font height × length / 2 + 16 wide
    /// (4 less without outline), font height + 2 high.
    void SetText(const char* text, uint32_t colour, int fontIndex, int fontHeight, int outlined,
                 int underlined);
    /// The caption whole again, the button sized to its measured width.
    void ResetSize();
    /// Cuts the caption with "..." to `width` when it is wider.
    void FitWidth(int width, int height);
    /// Moves the button to the centre of a box of that size starting at its position.
    void CenterIn(int width, int height);
    std::string GetLinkParam(int i) const;
    int GetLinkParamCount() const { return static_cast<int>(m_linkParams.size()); }

    void OnDraw() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;

    uint32_t m_currentColor = 0, m_normalColor = 0, m_hoverColor = 0;
    uint32_t m_outlineColor = 0xFFFFFF;
    uint8_t m_outlined = 0;
    uint8_t m_underlined = 0;
    int m_fontHeight = 12;
    int m_fontIndex = 0;
    int32_t m_data = 0;
    std::string m_shownText;
    std::vector<std::string> m_linkParams;

  private:
    void Notify(int msg);
};

class UIBmpRadioBtn : public UIWindow {
  public:
    UIBmpRadioBtn() { m_id = 192; }
    /// which: 0 normal, 1 hover, 2 checked, 3 disabled. False when the bitmap cannot be loaded.
    bool SetBitmap(const char* name, int which);

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    std::string m_bitmapNames[4];
    uint8_t m_hover = 0;
    std::string m_helpText;
    uint8_t m_disabled = 0;
    int32_t m_value = 0;
};

class CHARACTER_INFO;

class UISlotBmpButton : public UIBitmapButton {
  public:
    explicit UISlotBmpButton(int slot) : m_slot(slot) {}
    /// A negative index, or one the mode has no record for, hides the job icon.
    void SetCharacter(int index);

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int m_slot;
    int m_selected = 0;
    int m_slotKind = 0;
    int m_charIndex = -1;
    UIStaticBitmap* m_jobIcon = nullptr;

  private:
    /// The login mode's record of the slot (message 8), or null.
    const CHARACTER_INFO* Record() const;
};
