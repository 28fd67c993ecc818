// The one-button notices.
#include "ui/windows/small/UINotifyWnds.h"

#include "net/Connection.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstdint>

namespace {

// Gives several small notices one shared button mechanism. The base window builds a single button
// from the bitmap names its subclass supplies, then turns a press of that button into a call of
// the subclass's OnPressed. The subclasses open a window and bring it to the front, or send a
// request to the server.
constexpr int kNoticeButton = 169;
constexpr int kStatusWindow = 11, kStatusMinimise = 179, kSkillTree = 37, kQuestWindow = 321;
constexpr int kShopGoods = 22, kCashShop = 184;
constexpr int kMinimisedHeight = 17;
constexpr uint16_t kPacketOpenCashShop = 0x0844;

std::string Basic(const char* rest) { return UiFolderPrefix() + "basic_interface\\" + rest; }

void OpenToFront(int id) {
    if (UIWindow* w = g_windowMgr.MakeWindow(id))
        g_windowMgr.BringToFront(w);
}

} // namespace

void UINotifyButtonWnd::OnCreate(int, int) {
    std::string names[3];
    // A virtual call, possible here because creation runs on the finished object; in the base
    // constructor it would not reach the subclass.
    BitmapNames(names);
    m_button = new UIBitmapButton();
    for (int i = 0; i < 3; ++i)
        m_button->SetBitmapName(names[i].c_str(), i);
    // The button takes its size from the bitmaps, so they must be set first.
    m_button->Create(m_button->m_bitmapWidth, m_button->m_bitmapHeight);
    m_button->Move(0, 0);
    m_button->m_id = kNoticeButton;
    AddChild(m_button);
}

intptr_t UINotifyButtonWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    if (msg == kMsgControl && a == kNoticeButton) {
        OnPressed();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UINotifyLevelUpWnd::BitmapNames(std::string names[3]) const {
    names[0] = names[1] = Basic("lv_up_off.bmp");
    names[2] = Basic("lv_up_on.bmp");
}

void UINotifyLevelUpWnd::OnPressed() {
    UIWindow* status = g_windowMgr.MakeWindow(kStatusWindow);
    if (!status)
        return;
    // A height of 17 marks the minimised state. The control message is sent only then, so a status
    // window of another height keeps its form.
    if (status->m_h == kMinimisedHeight)
        status->SendMsg(nullptr, kMsgControl, kStatusMinimise, 0, 0, 0);
    g_windowMgr.BringToFront(status);
}

// The pictures are inherited from the level-up notice; only the window opened differs.
void UINotifyJobLevelUpWnd::OnPressed() { OpenToFront(kSkillTree); }

void UINotifyQuestWnd::BitmapNames(std::string names[3]) const {
    names[0] = names[1] = Basic("quest_off.bmp");
    names[2] = Basic("quest_on.bmp");
}

void UINotifyQuestWnd::OnPressed() { OpenToFront(kQuestWindow); }

void UInCash_CallWnd::BitmapNames(std::string names[3]) const {
    names[0] = names[1] = names[2] = Basic("OC_CashShop.bmp");
}

void UInCash_CallWnd::OnPressed() {
    // Either shop window being open suppresses the request.
    if (g_windowMgr.GetWindow(kShopGoods) || g_windowMgr.GetWindow(kCashShop))
        return;
    // The id goes out low byte first whatever the host's byte order: 0x0844 becomes 0x44, 0x08.
    // The packet has no further content.
    uint8_t packet[2] = {static_cast<uint8_t>(kPacketOpenCashShop & 0xFF),
                         static_cast<uint8_t>(kPacketOpenCashShop >> 8)};
    CVelConnection::GetInstance().SendPacket(2, packet);
}
