#pragma once
/// The emotion shortcut window: ten texts sent by Alt+1 ... Alt+0, edited here and kept under
/// "ShortCutList" in the machine's settings.
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>

class UIBitmapButton;
class UIEditCtrl;
class UIStaticText;
struct UIRectInfo;

class UIEmotionWnd : public UIFrameWnd {
  public:
    static constexpr int kRows = 10;
    /// Registry values are read up to this many bytes.
    static constexpr size_t kValueBytes = 53;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void StoreInfo() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The texts from the registry into the edit controls (non-empty values only).
    void Load();
    /// The edit controls into the registry; non-empty texts also become the shared texts.
    void Save();
    /// Replaces the text of a row; slot -1 is the row whose field has the keyboard focus (none:
    /// nothing changes).
    void SetSlotText(const char* text, int slot);

    std::array<UIEditCtrl*, kRows> m_edits{};
    std::array<UIStaticText*, kRows> m_labels{};
    UIBitmapButton* m_viewButton = nullptr;
    UIRectInfo* m_layout = nullptr;
};
