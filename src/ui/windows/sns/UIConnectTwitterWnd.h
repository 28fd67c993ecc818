#pragma once
/// The social-network posting window: a captured part of the game screen, a message of at most
/// 140 characters with the count of what remains, a notice about other players' names in
/// pictures, buttons to capture the whole screen or a part of it again, the send button and the
/// check box that links the game account to the social network through a sign-in page.
#include "platform/gfx/Gfx.h"
#include "ui/ControlIds.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <memory>
#include <string>
#include <vector>

class CBitmapRes;
class UIBitmapButton;
class UICheckBox;
class CWebBrowser;

/// The base of posting windows: the rectangle to capture and the saved picture.
class UIConnectSnsWnd : public UIFrameWnd {
  public:
    UIConnectSnsWnd();
    ~UIConnectSnsWnd() override;
    void Resize(int, int) override {}

    virtual void Send() {}
    virtual void FitImageSize(int*, int*) {}
    virtual void ClampMinimumSize(int*, int*) {}

    /// Saves the capture rectangle of the current frame as the next free picture and lays the
    /// window out around it; an empty rectangle only shows the window again.
    void CaptureScreen();

    plat::gfx::Rect m_captureRect;
    std::string m_imagePath;
    /// The saved picture as it was read back from its file (null when it could not be read).
    std::unique_ptr<CBitmapRes> m_picture;
};

class UITwitterScrollBar : public UIScrollBar {
  public:
    UITwitterScrollBar() { m_arrowSize = 5; }
    ~UITwitterScrollBar() override = default;
    void OnDraw() override;

    uint32_t m_trackColour = 0xFFBDCFF7; ///< 0xAABBGGRR, as the bitmap fills take it
};

/// The message edit: the remaining count in its lower right corner and a thin bar.
class UITwitterEditCtrl3 : public UIEditCtrl3 {
  public:
    static constexpr int kMaxLength = 140;
    ~UITwitterEditCtrl3() override = default;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void UpdateScrollBar() override;

    UITwitterScrollBar* TrackBar() const;
};

class UIConnectTwitterWnd : public UIConnectSnsWnd {
  public:
    static constexpr int kWindowId = 282;
    enum : int {
        kCtlCaptureWhole = 166,
        kCtlCapturePart = 167,
        kCtlLink = 190,
        kCtlSend = 322,
    };
    static constexpr int kMaxImageW = 582, kMaxImageH = 436, kMinW = 300, kMinH = 226;

    ~UIConnectTwitterWnd() override = default;
    void Resize(int w, int h) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void Send() override;
    void FitImageSize(int* w, int* h) override;
    void ClampMinimumSize(int* w, int* h) override;

    /// The check box's state without a message to the window (the browser's sign-in result).
    void SetLinkCheck(int linked);

    UITwitterEditCtrl3* m_edit = nullptr;
    UIBitmapButton* m_captureButton = nullptr;
    UIBitmapButton* m_capturePartButton = nullptr;
    UIBitmapButton* m_sendButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UICheckBox* m_linkCheck = nullptr;
    int m_margin = 9;
    int m_bottomBarHeight = 29;
    int m_editBorder = 2;
    int m_needDefaultText = 1;

  private:
    /// Hides the window and lets the player choose the picture again (mode 1 part, 2 whole).
    void StartCapture(int mode);
    void OnLinkClicked();
    /// The notice's lines at the window's width.
    std::vector<std::string> NoticeLines(int windowWidth);
    int GetNoticeHeight(int windowWidth);
    std::string SignInAddress() const;
    CWebBrowser* GetSignInBrowser();
};
