#pragma once
/// Combo boxes: drop-down lists that highlight the line under the mouse and report the line
/// released on with message 39, and inline combos (a text field, a drop button and a list that
/// unfolds below or above the control) that tell their parent the choice.
#include "ui/controls/UIListBoxVariants.h"

#include <cstdint>
#include <map>
#include <string>

class UIBitmapButton;
class UIStaticText;

/// What the drop-down lists share over the list box they are.
template <class List> class UIComboList : public List {
  public:
    /// An id no window has: the parent receives the choice until message 83 names a window.
    static constexpr int kNoTarget = 331;

    void UpdateScrollBars() override;
    void OnLBtnDown(int, int) override {}
    void OnLBtnDblClk(int, int) override {}
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void OnDraw() override;

    int m_targetId = kNoTarget;

  protected:
    /// Message 39 for a line (-1: none) to the target window, or to the parent when toParent.
    virtual void Report(int line, bool toParent);
    /// The colour a line's text is drawn in.
    virtual uint32_t LineColor(int) const { return 0; }
    /// Appends a line from message 31.
    virtual void AddFromMessage(intptr_t a, intptr_t b, intptr_t c) = 0;
    /// The top-level window is invalidated with the bar (the Ex and ID lists).
    virtual bool RefreshTopLevel() const { return false; }
    /// Closes the drop-down window 26 after a release.
    virtual bool ClosesDropDown() const { return true; }
};

class UIComboBox : public UIComboList<UIListBox> {
  protected:
    void AddFromMessage(intptr_t a, intptr_t b, intptr_t c) override;
};

class UIComboBoxEx : public UIComboList<UIListBoxEx> {
  protected:
    void AddFromMessage(intptr_t a, intptr_t b, intptr_t c) override;
    uint32_t LineColor(int line) const override;
    bool RefreshTopLevel() const override { return true; }
};

class UIComboBoxID : public UIComboList<UIListBoxID> {
  public:
    void ClearItems() override;
    /// Line index to extra value, for the lines added with one.
    std::map<int32_t, int32_t> m_extras;

  protected:
    void AddFromMessage(intptr_t a, intptr_t b, intptr_t c) override;
    void Report(int line, bool toParent) override;
    bool RefreshTopLevel() const override { return true; }
};

/// The item store's list, drawn over prepared pictures with one line highlighted.
class UIItemStoreComboBox : public UIComboBoxEx {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    /// 0 blue, 1 pink.
    uint8_t m_colorStyle = 0;

  protected:
    void Report(int line, bool toParent) override;
    bool ClosesDropDown() const override { return false; }
};

/// The inline combo: the chosen entry, a drop button (control 250) and a list unfolded below.
class UIComboBoxDefWnd : public UIWindow {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void AddItem(const char* text, uint32_t value);
    void Select(int index);
    std::string GetText() const;

    UIBitmapButton* m_button = nullptr;
    UIComboBoxEx* m_list = nullptr;
    UIStaticText* m_text = nullptr;
    uint8_t m_borderless = 0;
    uint8_t m_unfolded = 0;
    int m_backRed = 255, m_backGreen = 255, m_backBlue = 255;
    int m_borderRed = 0, m_borderGreen = 0, m_borderBlue = 0;
    int m_listHeight = 40;

  protected:
    /// Builds the three children; the button from three bitmap names.
    void BuildChildren(int cx, const std::string& normal, const std::string& hover,
                       const std::string& pressed);
    /// The shadowed text field of the chosen line, "(NO SELECT)" until one is chosen.
    void AddCaption(int w, int h);
    /// Unfolds or folds.
    virtual void Toggle();
    /// Shows line i of the list in the text field (empty when there is none).
    void ShowLine(int i);
    /// A line chosen in the list: shown, the list folded, the parent told.
    void Choose(int line);
};

/// The inline combo drawn from a background bitmap with a named drop button.
class UIComboBox_BmpWnd : public UIComboBoxDefWnd {
  public:
    void OnCreate(int, int) override {}
    void Setup(int cx, int cy, const char* buttonBase, const char* background);
    void OnDraw() override;
    std::string m_background;
};

/// The item store's inline combo, unfolding upward.
class UIItemStoreComboBoxWnd : public UIComboBoxDefWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    uint8_t m_pink = 0;

  protected:
    void Toggle() override;
};
