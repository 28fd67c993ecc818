#pragma once
/// Small edit controls that change one or two decisions of the edit control: Enter moving on to
/// the next field, a grey hint, recall of sent chat lines and whisper names, item links in the
/// chat line, a bitmap background, wheel forwarding; aligned custom fields, money amounts with
/// digit grouping, and id fields that report Enter and leaving.
#include "ui/controls/UIEditCtrl.h"

#include <string>
#include <vector>

class CItemRecord;
class UIItemTagOnChat;

/// Enter moves the focus on to the next focusable field (the first after the last).
class UIEditCtrl2 : public UIEditCtrl {
  public:
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
};

/// A field with a hint shown while it is empty and unfocused; every focus starts it empty.
class UIEditCtrl4 : public UIEditCtrl {
  public:
    void OnSetFocus() override;
    void DrawText() override;
    void SetHintText(const std::string& text);
    void SetHintColor(uint32_t colour) { m_hintColor = colour; }
    void SetHintMode(int flag) { m_hintFlag = flag; }

    uint32_t m_hintColor = 0xFFFFFFFFu;
    std::string m_hintText;
    int m_hintFlag = 0;
};

/// The chat input lines: the last 30 sent lines recalled with Up and Down, and item links.
class UIChatEditCtrl : public UIEditCtrl {
  public:
    static constexpr size_t kHistoryMax = 30;
    static constexpr uint32_t kLinkColour = 0x12B8A4;

    UIChatEditCtrl();
    ~UIChatEditCtrl() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Stores the line being sent and shows the next one (empty after a new line); 0 for an
    /// empty line, which is not stored.
    int AddToHistory();
    /// Puts a link to the item at the caret's line end, unless the tag control refuses it.
    void InsertItemLink(const CItemRecord& item);

    std::vector<std::string> m_history;
    std::string m_savedLine;
    int m_recallIndex = 0;
    UIItemTagOnChat* m_tagCtrl = nullptr;
};

/// The whisper target name field: names recalled with Up and Down.
class UIWhisperEditCtrl : public UIEditCtrl {
  public:
    static constexpr size_t kHistoryMax = 30;
    void OnSetFocus() override;
    void OnKillFocus() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void SetText(const char* text) override;
    void RememberName();

    std::vector<std::string> m_names;
    int m_recallIndex = 0;
};

/// A field drawn over a bitmap of its own size.
class UIBitmapEditCtrl : public UIEditCtrl {
  public:
    void OnDraw() override;
    void SetBitmap(const std::string& name);
    std::string m_bitmapName;
};

/// Passes the wheel on to its parent.
class UIEditCtrlWheel : public UIEditCtrl {
  public:
    void OnWheel(int delta) override;
};

/// A line with its own alignment, margin and weight, never scrolled.
class UIEditCtrl_Custom : public UIEditCtrl2 {
  public:
    void DrawText() override;
    void ClampToMaxLength() override;
    void DrawTextAt(int x, int y, const std::string& text);

    uint8_t m_bold = 0;
    int32_t m_xMargin = 0;
    int32_t m_yOffset = 0;
    /// 0 left, 1 right, 2 centred.
    int32_t m_alignment = 0;

  protected:
    int Width(const std::string& text, int n, int weight);
};

/// A money amount kept as "1,234,567" while the user types.
class UIEditCtrl_Currency : public UIEditCtrl_Custom {
  public:
    UIEditCtrl_Currency() { m_alignment = 1; }
    void OnProcess() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int32_t m_formattedLength = 0;
};

/// Reports Enter and leaving the field to its parent as message 6 with its control id.
class UIEditCtrlVarId : public UIEditCtrl {
  public:
    void OnKillFocus() override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void SetText(const char* text) override;
};

/// The digits of a text as a decimal number with "," between groups of three; a run of digits
/// beyond the 64-bit range gives the largest value.
std::string FormatCurrencyDigits(const std::string& text);
