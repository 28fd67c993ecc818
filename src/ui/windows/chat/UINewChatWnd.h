#pragma once
/// The main chat window (id 1): a strip of tabs, one history box per attached tab filtering the
/// chat lines by channel, and the input bar (whisper name, chat line, three buttons). Its size
/// steps through levels 0 … 15 with its bottom edge kept; tabs are added, closed, renamed, torn
/// off into detached windows and put back, all through the game state's two tab lists.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIChatHisBox;
class UIChatEditCtrl;
class UIWhisperEditCtrl;
class UIResizer;
class UIBitmapButton;
class UITabControl;

/// `UINewChatWnd::ExpandTextTags` of the main chat window (window 1); the text as it is while that
/// window does not exist (a replay played without its chat window).
std::string ExpandTextTags(const std::string& text);

class UINewChatWnd : public UIFrameWnd {
  public:
    UINewChatWnd();
    ~UINewChatWnd() override;

    void Resize(int cx, int cy) override;
    void Move(int x, int y) override;
    void StoreInfo() override;
    void SetShow(int flag) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    bool HasOverlay(int* out) override;
    void DrawOverlay() override;

    /// Shows the current tab's box; with relayout it is placed and the others parked.
    void SelectTab(bool relayout);
    /// Opens the input bar, or closes it when it is open and empty (the Enter key's behaviour).
    virtual void ToggleInput();
    /// Places the input-bar controls while the chat input is active, parks them otherwise.
    virtual void LayoutInputBar();
    void LayoutTopButtons();
    void SetSizeLevel(int level);
    int GetSizeLevel() const { return m_state; }
    /// Writes the tabs into "SaveData\ChatWndInfo_U.lua" whole; false when it could not.
    bool SaveLayoutFile();
    /// Writes the lines of every tab into "Chat" (one file per tab) and reports each file.
    void SaveChatLogs();
    /// The link tags of a text in display form, for the windows and scene objects that show
    /// received texts outside the chat: its message spans expanded, then its item links turned
    /// into captions by the first attached tab's history box (left as tags while no tab is
    /// attached).
    std::string ExpandTextTags(const std::string& text) const;
    int GetCurTab() const { return m_curTab; }

    /// Set while the window is dragged: the chat toggle key then leaves it shown.
    int m_busy = 0;

    // ---- members, in the order of the record ----
    UIWindow* m_focusEdit = nullptr;
    UIResizer* m_sizeGrip = nullptr;
    UIChatEditCtrl* m_chatEdit = nullptr;
    UIWhisperEditCtrl* m_whisperEdit = nullptr;
    struct OverlayBox {
        int x = 0, y = 0, w = 0, h = 0, zero1 = 0;
        uint32_t colour = 0x66000000;
        int zero2 = 0;
    } m_overlayBox;
    UIBitmapButton* m_inputButtons[3] = {};
    int m_listMode = 0;
    std::vector<UIChatHisBox*> m_tabBoxes;
    UIBitmapButton* m_newTabButton = nullptr;
    UIBitmapButton* m_closeTabButton = nullptr;
    int m_rightEdge = 0;
    int m_chatModeIconX = 0;
    int m_maxTabs = 10;
    int m_curTab = 0;
    int m_tabBarHeight = 16;
    int m_tabWidth = 71;
    int m_inputBarHeight = 24;
    UIBitmapButton* m_detachButton = nullptr;
    UIBitmapButton* m_optionButton = nullptr;
    UITabControl* m_tabCtrl = nullptr;
    UIResizer* m_topGrip = nullptr;

  private:
    void OnChatLine(const char* text, uint32_t colour, int channel, const char* speaker);
    void SendLine();
    void Refuse(int msgId);
    UIChatHisBox* MakeTabBox(int height);
    void ParkBox(UIChatHisBox* box);
    void RecomputeTabWidth();
    void ClearStrip(int right);
    void ClearKeyed(int x0, int y0, int x1, int y1);
    void NewTab();
    void CloseTab();
    void RenameTab(UIWindow* sender, const char* name, int index, int clearWidth);
    void TearOff(UIWindow* sender, int index);
    void PutBack(UIWindow* sender);
    void OpenOptionWindow();
    void TellOptionWindow(int reason);
    void ShowWhisperList();
    void ShowTargetList();
    void ChooseRow(int row);
    void ForgetPartner(const char* name);
    void StepSizeLevel(int down);
    void Restore();
    int ScreenW() const;
    int ScreenH() const;
};
