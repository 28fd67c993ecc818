/*
 * Shows two pictures side by side, each chosen by its global flag, and flips a flag when its
 * picture is pressed. The flags live outside the window, so they keep their values when it is
 * destroyed and made again. Control messages move the window to the main chat window's corner or
 * stand in for a mouse press.
 */
#include "ui/windows/chat/UISubChatMiniWnd.h"

#include "3dlib/DC.h"
#include "res/BitmapRes.h"
#include "ui/WindowMessages.h"
#include "ui/windows/chat/ChatWndShared.h"

int g_subChatMiniFlags[2] = {0, 0};

namespace {
enum : int { kCtlFollow = 174, kCtlPress = 179, kCtlPressed = 248 };

CBitmapRes* Picture(const char* name) { return chatwnd::Bitmap(chatwnd::BasicInterface(name)); }
} // namespace

void UISubChatMiniWnd::OnCreate(int, int) { Resize(kButtonCount * kButtonWidth, kButtonHeight); }

void UISubChatMiniWnd::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (CBitmapRes* b = Picture(g_subChatMiniFlags[0] ? "st_a.tga" : "st_b.tga"))
        DrawBitmap(0, 0, b, true);
    if (CBitmapRes* b = Picture(g_subChatMiniFlags[1] ? "bt_a.tga" : "bt_b.tga"))
        DrawBitmap(kButtonWidth, 0, b, true);
}

void UISubChatMiniWnd::OnLBtnDown(int x, int) {
    int& flag = g_subChatMiniFlags[x >= 1 && x <= kButtonWidth ? 0 : 1];
    flag = flag ? 0 : 1;
    SendMsg(this, kMsgControl, kCtlPressed, 0, 0, 0);
    Invalidate();
}

intptr_t UISubChatMiniWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    if (msg == kMsgControl) {
        if (a == kCtlFollow)
            Move(static_cast<int>(b), static_cast<int>(c) - kButtonHeight);
        else if (a == kCtlPress)
            OnLBtnDown(kButtonWidth * static_cast<int>(b) + 1, 0);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
