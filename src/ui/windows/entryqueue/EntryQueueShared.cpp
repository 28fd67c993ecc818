/*
 * Builds the parts the queue windows share: buttons and message boxes go through the login
 * windows' helpers, while text viewers are created here and filled one text at a time.
 */
#include "ui/windows/entryqueue/EntryQueueShared.h"

#include "data/tables/MsgString.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

namespace entry_queue_wnd {

namespace {
constexpr int kWrapBytes = 38;
} // namespace

std::string BattlefieldFolder() { return "battle_field\\"; }

UIBitmapButton* AddButton(UIWindow* parent, const std::string& name, int id, int x, int y) {
    return login_wnd::AddButton(parent, name, id, x, y);
}

UITextViewer* AddTextViewer(UIWindow* parent, int x, int y, int w, int h) {
    auto* viewer = new UITextViewer();
    viewer->Create(x, y, w, h, 0);
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(2, 2, &r, &g, &b);
    // Packs the chip colour as 0xFFbbggrr, red in the low byte: r = 1, g = 2, b = 3 gives
    // 0xFF030201.
    viewer->m_backColor = 0xFF000000u + static_cast<uint32_t>(b) * 65536u + static_cast<uint32_t>(g) * 256u +
                          static_cast<uint32_t>(r);
    parent->AddChild(viewer);
    return viewer;
}

void AddLine(UITextViewer* viewer, UIWindow* parent, const std::string& text) {
    if (!viewer)
        return;
    // Wrapping an empty text gives no line at all; the blank line between paragraphs is wanted.
    if (text.empty())
        viewer->AddItem("");
    else
        viewer->SendMsg(parent, kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), kWrapBytes, 0, 0);
}

void ToggleWindow(int id) {
    // The deletion is tried first because its result tells whether the window was open; a false
    // result leads to opening it.
    if (!g_windowMgr.DeleteWindow(id))
        g_windowMgr.MakeWindow(id);
}

void ShowBox(int msgId) { login_wnd::AskBox(GetMsgString(msgId), 0); }

} // namespace entry_queue_wnd
