#pragma once
/// The key settings (window 156): the three hot-key lists on tabs, two columns of 18 rows a page.
/// A click selects a row and the next key press becomes its key; changes wait in the window
/// until OK hands them to the hot-key script, which saves them. While the window exists it takes
/// every key press.
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class UIBitmapButton;
class UICheckBox;
class UITabControl;
class UITransBalloonText;

/// One binding: the key and modifier (virtual-key codes, 0 for none; the modifier is Tab, Shift,
/// Ctrl or Alt), how the combination is written, and the action's name (empty: no binding).
struct SHotKeyInfo {
    int key = 0;
    int modifier = 0;
    std::string keyText;
    std::string name;
};

class UIHotKeyWnd : public UIFrameWnd, public UIKeyCapture {
  public:
    enum : int {
        kOkButton = 161,
        kCancelButton = 162,
        kCloseButton = 178,
        kCheckBox = 190,
        kPrevPage = 293,
        kNextPage = 294,
        kResetButton = 340,
    };
    static constexpr int kLists = 3, kRowsPerColumn = 18, kRowsPerPage = 36;

    struct Binding {
        int index = -1;
        SHotKeyInfo info;
    };

    UIHotKeyWnd() = default;
    ~UIHotKeyWnd() override;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int /*x*/, int /*y*/) override {}
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void OnKeyCombination(int status) override { OnCaptureKey(status); }

    // ---- the bindings (HotKeyCapture.cpp) ----
    /// The hot-key index of a list's visible row and its binding, pending change first.
    Binding GetBinding(int list, int visibleRow) const;
    void SetPendingBinding(int list, int index, const SHotKeyInfo& info);
    /// A key press for the selected row; true when a binding changed.
    bool OnCaptureKey(int code);
    int CheckKeyRule(int code) const;
    /// 0 go on, 1 stop (the key is the row's own, or the player kept it where it was).
    int ResolveDuplicateKey();
    void ResetToOriginal();
    void SaveBindings();

    // ---- the window ----
    int HitTestRow(int x, int y) const;
    void UpdatePageArrows();

    int m_selectedRow = -1;
    int m_titleHeight = 17;
    int m_bottomHeight = 0;
    int m_headerHeight = 20;
    int m_sideMargin = 3;
    int m_innerMargin = 3;
    int m_rowHeight = 20;
    int m_keyColumnWidth = 80;
    int m_nameColumnWidth = 135;
    std::array<std::map<int, SHotKeyInfo>, kLists> m_pending;
    UITransBalloonText* m_balloon = nullptr;
    int m_balloonSerial = 0;
    UITabControl* m_tab = nullptr;
    int m_currentList = 0;
    UICheckBox* m_checkBox = nullptr;
    int m_page = 1;
    int m_pageCount = 0;
    bool m_paging = false;
    UIBitmapButton* m_prevArrow = nullptr;
    UIBitmapButton* m_nextArrow = nullptr;

  private:
    /// The visible row of the selection on the current page.
    int SelectedVisibleRow() const { return m_selectedRow + kRowsPerPage * (m_page - 1); }
    /// The help balloon one row above the selected row, with a text in a colour.
    void ShowBalloon(const char* text, uint32_t colour);
    void OnTab(int list);
    void DrawRow(int place, const SHotKeyInfo& info);
    void DrawPageNumber();
    void DrawListFrame();
};
