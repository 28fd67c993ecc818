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
    auto* b = new UIBitmapButton();
    b->SetBitmapName(normal.c_str(), 0);
    b->SetBitmapName(hover.c_str(), 1);
    b->SetBitmapName(pressed.c_str(), 2);
    b->Create(b->m_bitmapWidth ? b->m_bitmapWidth : 12, b->m_bitmapHeight ? b->m_bitmapHeight : 12);
    b->m_id = id;
    return b;
}

UIBitmapButton* MakeTopButton(const std::string& base, int id) {
    return MakeButton(base + "_a.bmp", base + "_b.bmp", base + "_b.bmp", id);
}

void PageBox(UIChatHisBox* box, int msg) {
    constexpr int kScrollPageUp = 9, kScrollPageDown = 10;
    if (box && box->m_vertBar)
        box->SendMsg(nullptr, msg == kMsgPageUpKey ? kScrollPageUp : kScrollPageDown, 0, 0, 0, 0);
}

} // namespace chatwnd
