#pragma once
/// A chat tab torn off the main chat window: a small frame with the tab's name on a tab-shaped
/// title, one history box, a corner grip and buttons to put it back, edit its channels and close
/// it. Its index is its key in the manager's detached windows and in the detached-tab list.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIChatHisBox;
class UIResizer;
class UIBitmapButton;
class UIEditCtrl2;
struct UIRectInfo;

class UISubChatHisWnd : public UIFrameWnd {
  public:
    /// Windows made under ids 130 and 131 have no record of their own: index −1.
    explicit UISubChatHisWnd(int index = -1);

    void Resize(int cx, int cy) override;
    void Move(int x, int y) override;
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    bool HasOverlay(int* out) override;
    void DrawOverlay() override;

    void LayoutTopButtons();
    const std::string& GetTabName() const { return m_name; }

    UIChatHisBox* m_historyBox = nullptr;
    UIRectInfo* m_savedRect = nullptr;
    UIResizer* m_cornerGrip = nullptr;
    struct OverlayBox {
        int x = 0, y = 0, w = 0, h = 0, zero1 = 0;
        uint32_t colour = 0x66000000;
        int zero2 = 0;
    } m_overlayBox;
    UIBitmapButton* m_attachButton = nullptr;
    UIBitmapButton* m_optionButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    int m_tabBarHeight = 16;
    int m_tabWidth = 71;
    int m_bottomMargin = 15;
    int m_index = -1;
    std::string m_name;
    UIEditCtrl2* m_renameEdit = nullptr;

  private:
    void FinishRename();
    void CloseTab();
    void TellOptionWindow(int reason);
    void AddChatLine(const char* text, uint32_t colour, const char* speaker);
};
