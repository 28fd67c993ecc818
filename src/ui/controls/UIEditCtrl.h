#pragma once
/// The single-line text field of every window. While it has the keyboard focus its text lives in
/// the text input object (`g_language`), which takes typed characters, keys and the input method;
/// the control copies the text back whenever it draws, is asked for it or loses the focus. It also
/// carries navigation links: shown as a bracketed caption with a link button over it, sent as tag.
#include "ui/UIWindow.h"

#include <cstdint>
#include <list>
#include <string>

class UINaviLinkButton;

class UIEditCtrl : public UIWindow {
  public:
    UIEditCtrl();
    ~UIEditCtrl() override;

    // ---- the three slots after the window's ----
    /// Replaces the whole text (cut to the maximum) and selects all of it.
    virtual void SetText(const char* text);
    virtual void DrawText();
    /// Cuts a text longer than the maximum at whole characters, then pads it with spaces to the
    /// maximum.
    virtual void ClampToMaxLength();

    bool CanTakeFocus() override { return !m_disabled; }
    void OnDraw() override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    int GetWindowType() override { return 2; }

    /// The text (from the text input object first while focused).
    const char* GetText();
    int GetTextLength();
    /// The text with each navigation-link caption replaced by its tag; kept only while the
    /// control holds links (callers take GetText when the link list is empty).
    std::string GetSendText() const { return m_sendText; }
    void SelectAll();
    void SetCaretPos(int position);
    void MoveCaretToEnd();
    void SetBackColor(int red, int green, int blue);
    /// `second` is a GDI colour value drawn one pixel left of the text, or -1 for none.
    void SetTextColor(int red, int green, int blue, uint32_t second);
    void SetFrameColor(int red, int green, int blue);
    void SetMaskChar(int c) { m_maskChar = c; }
    void SetMaxLength(int n) { m_maxLength = n; }
    void SetFillFlag(int flag) { m_fillFlag = flag; }
    void SetNoScroll(int flag) { m_noScroll = flag; }
    void SetDisabled(bool disabled) { m_disabled = disabled ? 1 : 0; }
    void SetHelpText(const std::string& text) { m_helpText = text; }
    void SetTextYOffset(int offset) { m_textYOffset = offset; }
    void SetKeepTextOnEnter(bool keep) { m_keepTextOnEnter = keep ? 1 : 0; }

    /// Copies text, anchor and caret back from the text input object, clamps them and moves the
    /// scroll offset so the caret stays in view.
    void SyncFromLanguage();
    /// Highlights (x, width) over the control's height in the interface's selection colour.
    void DrawSelection(int x, int width);
    void PlaceCandidateWnd(int x);
    void PlaceKeyStrokeWnd(int x);
    /// Places the link buttons over their captions and rebuilds the send text.
    void UpdateLinks();
    /// True when the link changed the text (it was deleted, or a bracket of it was removed next
    /// to the caret) or was not found intact.
    bool CheckLink(UINaviLinkButton* link);
    /// The control has the focus and the text lives in the text input object.
    bool HasInputFocus() const;

    // ---- members, in the order of the original record ----
    int m_anchor = 0;
    int m_caret = 0;
    int m_maskChar = 0;
    int m_maxLength = 255;
    int m_fillFlag = 1;
    int m_backRed = 255, m_backGreen = 255, m_backBlue = 255;
    int m_frameRed = 0, m_frameGreen = 0, m_frameBlue = 0;
    uint32_t m_textColor = 0;
    uint32_t m_secondTextColor = 0xFFFFFFFFu;
    int m_scrollOffset = 0;
    int m_textY = 0;
    int m_noScroll = 0;
    std::string m_helpText;
    uint8_t m_disabled = 0;
    std::string m_text;
    int m_textYOffset = 0;
    uint8_t m_keepTextOnEnter = 0;
    std::list<UINaviLinkButton*> m_links;
    std::string m_sendText;

    /// The caret's blink phase, turning every half second: 0 shows the caret, 1 hides it. Every
    /// edit control and the frame pass that redraws the focused one read the same phase.
    static int CaretBlinkPhase();

  protected:
    /// Cuts a text longer than the maximum after its last whole character that fits.
    void CutToWholeCharacters();
    /// ClampToMaxLength() for a field that keeps the text input in step: the input takes the cut
    /// text, but only while this field has the focus (another field's text must not be replaced).
    void ClampWithInput();
    /// The text as drawn with the focus (masked, or after the charset tag with the composition in
    /// it) and where the selection starts and ends in it.
    std::string FocusedText(int* start, int* end) const;
    /// Width in pixels of the first n bytes of a text, font 0 at 12 pixels.
    int Measure(const std::string& text, int n);
    /// The caption "<" + display name cut to half the width + ">" of a link tag text.
    std::string LinkCaption(const std::string& tagText);
    /// The navigation-link insertion of message 153.
    void InsertNaviLink(const std::string& tagText);
    /// Draws a line at (x, text y) in the text colour, twice when the second colour is set.
    void DrawShown(int x, const std::string& shown);
    /// The caret may be shown (the chat input line's caret only while the line is open).
    static bool IsEditCaretVisible();
    /// The caret rule and the bracket test apply (not while the mail compose window exists with
    /// its message edit unfocused).
    static bool CaretRulesApply();
    void DeleteLink(UINaviLinkButton* link);
};

/// Message 98 of a link button with an item record: the item description window shows the
/// record and, with the comparison option on and `noCompare` 0, the comparison window the item
/// the player wears in its place. Edit controls, list boxes and frame windows answer it alike.
void ShowLinkedItem(UIWindow* sender, intptr_t item, intptr_t noCompare);
