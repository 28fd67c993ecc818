#pragma once
/// The pages of emotion icons the scripts list: a double click plays one, a click copies its chat
/// command into the focused emotion shortcut or the chat input line.
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>
#include <vector>

class UISpriteButton;
class UITextButton;
struct UIRectInfo;

class UIEmotionListWnd : public UIFrameWnd {
  public:
    static constexpr int kPerPage = 30;
    static constexpr int kStep = 47, kLeft = 11, kTop = 28, kIconSize = 40;
    enum : int { kIconId = 260, kPrevId = 293, kNextId = 294 };

    UIEmotionListWnd();

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnProcess() override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void StoreInfo() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Places the current page's icons and the page buttons; clears the hover.
    void LayoutPage();
    /// "page / count", as drawn under the icons.
    std::string PageText() const;

    int m_lastHover = -1;
    /// Page-relative; -1 for none.
    int m_hover = -1;
    UIRectInfo* m_layout = nullptr;
    int m_count = 0;
    int m_perPage = kPerPage;
    std::vector<UISpriteButton*> m_icons;
    UITextButton* m_prevButton = nullptr;
    UITextButton* m_nextButton = nullptr;
    int m_page = 1;
    int m_pageCount = 0;

  private:
    /// The list index under the hover, or -1.
    int HoveredIndex() const;
};
