/*
 * Offers one button per paying item and turns a click into a flight request. OnCreate stores the
 * item id in each button, and SendMsg hands the item of a click to the navigation manager. The
 * answer comes back through OnFlightAnswer, which either ends the modal run or sends a refusal
 * text as kMsgAirplaneNotice for OnDraw to show. The window closes by setting the modal result and
 * does not delete itself.
 */
#include "ui/windows/navi/UIPrivateAirplaneWnd.h"

#include "Contents/PrivateAirplane/PrivateAirplaneMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "navi/NavigationMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <iterator>

UIPrivateAirplaneWnd* g_privateAirplaneWnd = nullptr;

namespace {

constexpr int kMsgTitle = 3330, kMsgItemCaption = 3329;
constexpr int kButtonWidth = 192, kButtonX = 8, kRowPitch = 26;
constexpr int kNoticeWidth = 164, kNoticeX = 26, kLinePitch = 12, kTextHeight = 12;
constexpr uint32_t kNoticeColour = 0x3512B5;

std::string Picture(const char* rest) { return UiName((std::string("private_airplane\\") + rest).c_str()); }

/// The reason shown for each refusal code of the server's answer (index = code).
constexpr int kRefusalMsg[] = {0, 2825, 3333, 3332, 3331, 3352};

} // namespace

UIPrivateAirplaneWnd::UIPrivateAirplaneWnd() : UIFrameWnd(false) {}

UIPrivateAirplaneWnd::~UIPrivateAirplaneWnd() {
    // The global is cleared only if it still points here, so destroying one window cannot drop the
    // pointer to another.
    if (g_privateAirplaneWnd == this)
        g_privateAirplaneWnd = nullptr;
}

void UIPrivateAirplaneWnd::OnCreate(int, int) {
    AddBaseButton();
    AddCloseButton("", 0);
    // Without its tables (the data file failed to load) the service offers nothing to pay with.
    const CPrivateAirplaneMgr* mgr = CPrivateAirplaneMgr::GetInstance();
    const int count = mgr ? mgr->GetNeedItemCount() : 0;
    for (int i = 0; i < count; ++i) {
        const int itemId = mgr->GetNeedItemAt(i);
        CItemRecord record;
        record.SetItemId(itemId);
        std::string name;
        record.GetBaseName(name);
        // An unnamed item keeps its row empty so the others stay where they belong.
        if (name.empty())
            continue;
        auto* button = new UIBasicButton();
        button->Create(kButtonWidth, 20);
        button->SetCaption(kButtonWidth, FormatMsgText(GetMsgString(kMsgItemCaption), {name}).c_str());
        // Rows start one pitch down: index 0 sits at y = 26 and index 1 at 52.
        button->Move(kButtonX, kRowPitch * (i + 1));
        button->m_id = kCtlItem;
        button->m_userData = itemId;
        AddChild(button);
        itemButtons.push_back(button);
    }
}

void UIPrivateAirplaneWnd::OnDraw() {
    if (CBitmapRes* bg = GetUiBitmap(Picture("bg_pay.bmp")))
        DrawBitmap(0, 0, bg, false);
    const char* title = GetMsgString(kMsgTitle);
    // The white copy goes first, one pixel right and down, and the black title over it, which
    // leaves a light edge.
    TextOut(19, 4, title, 0, 0, kTextHeight, 0xFFFFFF, 0);
    TextOut(18, 3, title, 0, 0, kTextHeight, 0x000000, 0);
    if (noticeText.empty())
        return;
    if (CBitmapRes* icon = GetUiBitmap(Picture("ico_notic.bmp")))
        DrawBitmap(7, 86, icon, true);
    std::vector<std::string> lines;
    WrapTextToList(noticeText.c_str(), lines, kNoticeWidth, 0, kTextHeight, 0);
    const int n = static_cast<int>(lines.size());
    // Centres the notice in the 32 pixels from y = 78: one line starts at 88, two at 82, and three
    // at 76, slightly above the band.
    const int top = 78 + (32 - kLinePitch * n) / 2;
    for (int k = 0; k < n; ++k)
        TextOut(kNoticeX, top + kLinePitch * k, lines[static_cast<size_t>(k)].c_str(), 0, 0, kTextHeight,
                kNoticeColour, 0);
}

intptr_t UIPrivateAirplaneWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCtlClose) {
            // Setting a result ends the modal run; outside one the close button does nothing here.
            if (g_windowMgr.IsModal())
                g_windowMgr.m_modalResult = MB_RESULT_NO;
        } else if (a == kCtlItem) {
            // The request only goes out here; the window stays open until an answer or the close
            // button ends the run.
            g_navigationMgr.SendAirshipRequest(g_navigationMgr.GetRouteTargetMapName() + ".gat",
                                               static_cast<int>(b));
        }
        break;
    // Nothing in this class enables the buttons again, so this lasts as long as the window.
    case kMsgDisable:
        for (UIBasicButton* button : itemButtons) {
            button->m_disabled = 1;
            button->Invalidate();
        }
        Invalidate();
        break;
    case kMsgAirplaneNotice:
        // The text is copied, so the sender's buffer need not outlive the call; null clears the
        // notice.
        noticeText = a ? reinterpret_cast<const char*>(a) : "";
        Invalidate();
        break;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UIPrivateAirplaneWnd::OnFlightAnswer(int result) {
    UIPrivateAirplaneWnd* wnd = g_privateAirplaneWnd;
    if (!wnd)
        return;
    if (result == 0) {
        if (g_windowMgr.IsModal())
            g_windowMgr.m_modalResult = MB_RESULT_NO;
        return;
    }
    // Code 0 is handled above, so entry 0 of the table only keeps the index equal to the code.
    // With six entries, codes 1 to 5 pass.
    if (result < 1 || result >= static_cast<int>(std::size(kRefusalMsg)))
        return;
    wnd->SendMsg(nullptr, kMsgAirplaneNotice, reinterpret_cast<intptr_t>(GetMsgString(kRefusalMsg[result])),
                 0, 0, 0);
}
