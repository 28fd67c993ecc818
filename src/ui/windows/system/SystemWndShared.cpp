/*
 * Holds the helpers that the system windows share: colours, picture paths, buttons, text viewers,
 * message boxes and the route to the current mode. Windows call the builders while creating
 * themselves and keep the returned pointers to adjust the controls. ModeMsg is the common way out,
 * passing a request to whichever mode is current.
 */
#include "ui/windows/system/SystemWndShared.h"

#include "app/ClientInfo.h"
#include "app/DeviceSettings.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIWindowMgr.h"

namespace syswnd {

// Packs an opaque colour with red lowest: red 0x12, green 0x34 and blue 0x56 give 0xFF563412.
uint32_t Chip(int x, int y) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(x, y, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 |
           static_cast<uint32_t>(b & 0xFF) << 16;
}

std::string Ui(const char* utf8Rest) { return plat::codepage::K(std::string("유저인터페이스\\") + utf8Rest); }

UIBitmapButton* AddButton(UIWindow* parent, int id, int x, int y, const std::string& normal,
                          const std::string& hover, const std::string& pressed, const std::string& disabled) {
    auto* button = new UIBitmapButton();
    // The place in this array is the state number given to the button, so the order matters; an
    // empty name leaves its state without a picture.
    const std::string* names[4] = {&normal, &hover, &pressed, &disabled};
    for (int state = 0; state < 4; ++state)
        if (!names[state]->empty())
            button->SetBitmapName(names[state]->c_str(), state);
    // A button whose pictures are missing keeps a size that can still be clicked.
    button->Create(button->m_bitmapWidth > 0 ? button->m_bitmapWidth : 42,
                   button->m_bitmapHeight > 0 ? button->m_bitmapHeight : 20);
    button->Move(x, y);
    button->m_id = id;
    // Without a parent the button is returned unattached, and the caller must look after it.
    if (parent)
        parent->AddChild(button);
    return button;
}

UITextViewer* AddViewer(UIWindow* parent, int x, int y, int w, int h) {
    auto* viewer = new UITextViewer();
    viewer->Create(x, y, w, h, 0);
    viewer->m_backColor = Chip(2, 2);
    viewer->Invalidate();
    parent->AddChild(viewer);
    return viewer;
}

void AddViewerText(UITextViewer* viewer, UIWindow* sender, const std::string& text, int perLine) {
    if (viewer)
        viewer->SendMsg(sender, kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), perLine, 0, 0);
}

void ShowOkBox(int msgId) {
    g_windowMgr.ShowMessageBox(GetMsgString(msgId), 0, 1, 0, 0, nullptr, 280, 120, 0);
}

intptr_t ModeMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    CMode* mode = g_modeMgr.m_mode;
    // Without a current mode the message is dropped and the result is 0, which a caller cannot
    // tell from a mode that answered 0.
    return mode ? mode->SendMsg(msg, a, b, c, d) : 0;
}

void StoreShowTipsAtStartup(int state) {
    // Any nonzero state is stored as 1. The global changes before the registry is tried, so if the
    // key cannot be opened the choice still holds in memory.
    g_showTipsAtStartup = state != 0 ? 1u : 0u;
    plat::Registry key;
    if (!key.Create(plat::Registry::LocalMachine, g_setupKey))
        return;
    key.SetDword("SHOWTIPSATSTARTUP", g_showTipsAtStartup);
    key.Flush();
}

} // namespace syswnd
