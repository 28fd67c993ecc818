/*
 * Builds the login dialog, checks what was typed and hands it to the current mode in a fixed order
 * of messages. OnCreate makes the edits, fills them from the registry and chooses the focus.
 * Button presses arrive in SendMsg as kMsgControl and go to OnConnect, OnRequest or a mode
 * message. m_saveAccount links the check box with the registry: LoadSavedAccount reads it,
 * SaveAccount writes it.
 */
#include "ui/windows/login/UILoginWnd.h"

#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "app/OpeningMovie.h"
#include "data/tables/MsgString.h"
#include "file/File.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

#include <cstring>

using namespace login_wnd;

namespace {
// The kCtl values are ids of this window's buttons; the kMode values are messages for the current
// mode.
enum {
    kCtlRequest = 244,
    kCtlIntro = 262,
    kModeConnect = 10000,
    kModePassword = 10007,
    kModeAccount = 10008,
    kModeBackToAccounts = 10018,
};
constexpr int kMinLength = 4;
constexpr int kButtonRowY = 96;
const char* const kFolder = "login_interface\\";

UIEditCtrl* AddEdit(UIWindow* parent, int x, int y, int maxLength) {
    auto* edit = new UIEditCtrl();
    edit->Create(100, 16);
    edit->Move(x, y);
    edit->SetMaxLength(maxLength);
    edit->SetBackColor(242, 242, 242);
    parent->AddChild(edit);
    return edit;
}
} // namespace

bool HasRequestButton(int serviceType) {
    switch (serviceType) {
    case 0:
    case 3:
    case 10:
    case 11:
    case 13:
    case 14:
        return true;
    default:
        return false;
    }
}

void UILoginWnd::OnCreate(int, int) {
    const std::string folder = kFolder;
    AddButton(this, folder + "btn_connect", kCtlConnect, 189, kButtonRowY);
    m_enterControlId = kCtlConnect;
    AddButton(this, folder + "btn_exit", kCtlExit, 234, kButtonRowY);
    // Starts at x 434; kMsgLoginLayout later moves it to 234, the place of the exit button.
    m_cancelButton = AddButton(this, "btn_cancel", kCtlCancel, 434, kButtonRowY);
    if (HasRequestButton(g_serviceType)) {
        UIBitmapButton* request = AddButton(this, folder + "btn_request", kCtlRequest, 4, kButtonRowY);
        request->SetToolTip(GetMsgString(314));
        // The intro button needs both a service with the request button and the movie file in the
        // folder above the working one.
        if (CFile::IsExist("..\\openning.bik"))
            AddButton(this, folder + "btn_intro", kCtlIntro, 137, kButtonRowY);
    }
    m_passwordEdit = AddEdit(this, 92, 62, kMaxPasswordLength);
    m_passwordEdit->SetMaskChar('*');
    m_accountEdit = AddEdit(this, 92, 30, kMaxAccountLength);
    // Needs both edits, as it writes to each, and has to run before the check box and the focus
    // are set, which depend on what it loads.
    LoadSavedAccount();
    m_passwordEdit->SetText("");
    m_saveCheck = new UICheckBox();
    const std::string prefix = UiFolderPrefix() + folder;
    m_saveCheck->SetBitmaps((prefix + "chk_saveon.bmp").c_str(), (prefix + "chk_saveoff.bmp").c_str());
    // SetBitmaps comes first because its size is used here; 13 pixels stand in when it gives none.
    m_saveCheck->Create(m_saveCheck->m_w > 0 ? m_saveCheck->m_w : 13, m_saveCheck->m_h > 0 ? m_saveCheck->m_h : 13);
    m_saveCheck->Move(232, 33);
    m_saveCheck->SetCheckSilent(m_saveAccount);
    AddChild(m_saveCheck);
    // With a remembered account only the password is left to type, so the focus goes there.
    g_windowMgr.SetFocus(m_accountEdit->GetTextLength() > 0 ? m_passwordEdit : m_accountEdit);
}

void UILoginWnd::OnDraw() {
    DrawBitmap(0, 0, GetUiBitmap(UiFolderPrefix() + kFolder + "win_login.bmp"), false);
}

void UILoginWnd::StoreInfo() { SaveAccount(); }

void UILoginWnd::LoadSavedAccount() {
    plat::Registry key;
    if (!key.Open(plat::Registry::LocalMachine, g_setupKey)) {
        m_accountEdit->SetText("");
        m_passwordEdit->SetText("");
        return;
    }
    uint32_t check = 0;
    // Only a stored 1 counts as ticked; a missing value or any other number leaves the box clear
    // and the name unread.
    m_saveAccount = key.QueryDword("CHECKSAVE", check) && check == 1 ? 1 : 0;
    if (!m_saveAccount)
        return;
    // The stored value is bounded like the field it came from: at most 51 bytes, the name cut
    // at a whole character within 50.
    plat::Registry::Type type = plat::Registry::None;
    std::vector<uint8_t> bytes;
    std::string name;
    if (key.Query("ID", type, bytes)) {
        // The length is passed along because registry data need not end in a zero byte;
        // CutToWholeChars stops at the first zero if there is one.
        const size_t n = std::min<size_t>(bytes.size(), kStoredIdSize);
        name = CutToWholeChars(std::string_view(reinterpret_cast<const char*>(bytes.data()), n), kMaxAccountLength);
    }
    m_accountEdit->SetText(name.c_str());
    m_passwordEdit->SetText("");
}

// Writes the full buffer each time. When saving is off the buffer is all zeros, which wipes a name
// stored earlier.
void UILoginWnd::SaveAccount() {
    plat::Registry key;
    if (!key.Create(plat::Registry::LocalMachine, g_setupKey))
        return;
    char id[kStoredIdSize] = {};
    if (m_saveAccount && m_accountEdit) {
        // At most 50 bytes go into the 51-byte buffer, so a zero byte always follows the name.
        const std::string name = CutToWholeChars(m_accountEdit->GetText(), kMaxAccountLength);
        std::memcpy(id, name.data(), name.size());
    }
    key.Set("ID", plat::Registry::String, id, sizeof id);
    key.SetDword("CHECKSAVE", m_saveAccount ? 1 : 0);
    key.SetDword("BITWISE", 1);
}

void UILoginWnd::OnConnect() {
    PlayButtonSound();
    const std::string password = m_passwordEdit ? m_passwordEdit->GetText() : "";
    const std::string account = m_accountEdit ? m_accountEdit->GetText() : "";
    // Lengths are in bytes, so two double-byte characters already satisfy the minimum of four.
    if (password.size() < kMinLength || account.size() < kMinLength) {
        AskBox(GetMsgString(18), 0);
        return;
    }
    // The password and the account go to the mode before the connect message that uses them. Both
    // pointers refer to local strings and end with this method.
    ModeMsg(kModePassword, reinterpret_cast<intptr_t>(password.c_str()));
    ModeMsg(kModeAccount, reinterpret_cast<intptr_t>(account.c_str()));
    ModeMsg(kModeConnect);
    g_windowMgr.PostDestroyWindow(this);
    // Still reads the account edit, so it relies on the destruction above being posted rather than
    // done at once.
    SaveAccount();
}

void UILoginWnd::OnRequest() {
    // Only service type 0 asks first; the others quit the client and open the registration page
    // straight away.
    if (g_serviceType == 0 && AskBox(GetMsgString(662), 2) != MB_RESULT_YES)
        return;
    g_modeMgr.Quit();
    plat::OpenUrl(g_registrationWeb);
}

intptr_t UILoginWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgLoginLayout) {
        if (m_cancelButton)
            m_cancelButton->Move(234, kButtonRowY);
        return 0;
    }
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
    case kCtlConnect:
        OnConnect();
        return 0;
    case kCtlCancel:
        ModeMsg(kModeBackToAccounts);
        return 0;
    case kCtlCheckBox:
        // The registry follows the box at once: ticking stores the current name, clearing erases
        // the stored one.
        m_saveAccount = b != 0 ? 1 : 0;
        SaveAccount();
        return 0;
    case kCtlExit:
        // Saved before the question is asked, so the name is stored even if the user decides to
        // stay.
        SaveAccount();
        AskExit(this);
        return 0;
    case kCtlRequest:
        OnRequest();
        return 0;
    case kCtlIntro:
        g_openingMovie.Play(0);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
