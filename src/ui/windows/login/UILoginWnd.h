#pragma once
/// The account login dialog: account and password edits, the save-account box and the connect,
/// exit, cancel, request and intro buttons. Connect hands the password and the account name to
/// the login mode; only the account name is ever remembered.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIEditCtrl;
class UIBitmapButton;
class UICheckBox;

class UILoginWnd : public UIFrameWnd {
  public:
    static constexpr int kMaxAccountLength = 50;
    static constexpr int kMaxPasswordLength = 24;
    /// The "ID" value is always this long: the name, then zero bytes.
    static constexpr int kStoredIdSize = 51;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void StoreInfo() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIEditCtrl* m_accountEdit = nullptr;
    UIEditCtrl* m_passwordEdit = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    UICheckBox* m_saveCheck = nullptr;
    int32_t m_saveAccount = 0;

  private:
    void LoadSavedAccount();
    void SaveAccount();
    void OnConnect();
    void OnRequest();
};

/// The services whose login window has the request (registration) button.
bool HasRequestButton(int serviceType);
