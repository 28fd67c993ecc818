/*
 * Small helpers for building and paging the chat windows. Bitmap names are put together from the
 * interface folder, resolved to a path and then loaded or given to a new button.
 */
#include "ui/windows/chat/ChatWndShared.h"

#include "res/BitmapRes.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/manager/UIWindowMgr.h"

namespace chatwnd {

bool ChatModeOption() { return g_windowMgr.m_bCanSetChatMode != 0; }
bool InputActive() { return g_windowMgr.m_chatMode != 0; }

std::string BasicInterface(const char* name) { return UiFolderPrefix() + "basic_interface\\" + name; }

CBitmapRes* Bitmap(const std::string& name) { return GetBitmapRes(ResolveUiPath(name.c_str()).c_str()); }

UIBitmapButton* MakeButton(const std::string& normal, const std::string& hover, const std::string& pressed,
                           int id) {
    return NewBitmapButton(normal, hover, pressed, id, 12, 12);
}

UIBitmapButton* MakeTopButton(const std::string& base, int id) {
    return MakeButton(base + "_a.bmp", base + "_b.bmp", base + "_b.bmp", id);
}

// Any message other than kMsgPageUpKey pages down, so callers must pass only the two paging
// messages. A null box or one without a scroll bar is left alone.
void PageBox(UIChatHisBox* box, int msg) {
    constexpr int kScrollPageUp = 9, kScrollPageDown = 10;
    if (box && box->m_vertBar)
        box->SendMsg(nullptr, msg == kMsgPageUpKey ? kScrollPageUp : kScrollPageDown, 0, 0, 0, 0);
}

} // namespace chatwnd
