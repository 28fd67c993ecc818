/*
 * Shows three check boxes that mirror the whisper settings in g_optionState. OnCreate reads the
 * settings into the boxes, and each click comes back through SendMsg, which writes the matching
 * setting. The layout message hands over the saved record; m_layout keeps pointing to it, and
 * StoreInfo writes the window's place back there.
 */
#include "ui/windows/party/UIFriendOptionWnd.h"

#include "data/tables/MsgString.h"
#include "state/GameStateOptions.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/party/PartyShared.h"

#include <algorithm>

namespace {
constexpr int kCheckId = 190;
constexpr int kMsgTitle = 355;
} // namespace

// On a 1024 x 768 screen x may run from 0 to 811 and y from 0 to 678. A screen smaller than the
// window makes every record unusable.
bool UIFriendOptionWnd::IsUsableRecord(const UIRectInfo& r, int screenWidth, int screenHeight) {
    // The window stores its own size, so that size is what a stored place is checked against.
    return r.w == kWidth && r.h == kHeight && r.x >= 0 && r.x <= screenWidth - kWidth && r.y >= 0 &&
           r.y <= screenHeight - kHeight;
}

void UIFriendOptionWnd::StoreInfo() {
    WriteLayout(m_layout, *this);
}

void UIFriendOptionWnd::OnCreate(int cx, int) {
    struct Row {
        UICheckBox** box;
        int message, y;
        int value;
    } rows[] = {{&m_strangerCheck, 361, 21, g_optionState.m_isShowWhisperWnd},
                {&m_friendCheck, 359, 37, g_optionState.m_isShowWhisperWnd_Friend},
                {&m_soundCheck, 362, 53, g_optionState.m_isPlayWhisperOpenSound}};
    for (const Row& r : rows) {
        auto* box = new UICheckBox();
        // The 12 extra pixels leave room for the box beside its text; the cap keeps a long text
        // inside the window.
        const int width = std::min(GetTextWidth(GetMsgString(r.message), 0, 0, 12, 0) + 12, cx - 15);
        box->Create(width, 12);
        box->SetBitmapsAndText((UiFolderPrefix() + "checkbox_1.bmp").c_str(),
                               (UiFolderPrefix() + "checkbox_0.bmp").c_str(), GetMsgString(r.message));
        // All three boxes share this id, so SendMsg tells them apart by the sender pointer.
        box->m_id = kCheckId;
        box->Move(6, r.y);
        AddChild(box);
        box->SetCheck(r.value != 0 ? 1 : 0);
        *r.box = box;
    }
    AddCloseButton("Alt+I", 0);
}

void UIFriendOptionWnd::OnDraw() {
    const int title = DrawTitleBar(1, GetMsgString(kMsgTitle), 0);
    DrawBackground(title, 0, "");
    const int bar = DrawButtonBar(0, 0, 1);
    FillBox(0, m_h - bar, m_w, 1, 0xFFC0C0C0);
}

intptr_t UIFriendOptionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    if (msg == kMsgLayout) {
        auto* record = reinterpret_cast<UIRectInfo*>(a);
        if (!record)
            return 0;
        m_layout = record;
        // A bad record is corrected in place, so the saved data holds the default place from now
        // on.
        if (!IsUsableRecord(*record, partyui::ScreenWidth(), partyui::ScreenHeight())) {
            record->x = 200, record->y = 120;
            record->w = kWidth, record->h = kHeight;
        }
        Move(record->x, record->y);
        return 0;
    }
    if (msg == kMsgControl && a == kCtlClose) {
        g_windowMgr.DeleteWindow(kWindowId);
        return 0;
    }
    if (msg == kMsgControl && a == kCheckId) {
        const int value = b != 0 ? 1 : 0;
        // The null test matters because the box pointers are null until OnCreate fills them, and a
        // null sender would otherwise match the first one.
        if (sender && sender == m_strangerCheck)
            g_optionState.m_isShowWhisperWnd = value;
        else if (sender && sender == m_friendCheck)
            g_optionState.m_isShowWhisperWnd_Friend = value;
        else if (sender && sender == m_soundCheck)
            g_optionState.m_isPlayWhisperOpenSound = value;
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
