#include "ui/windows/select/UISelCharForUServerWnd.h"

#include "data/tables/MsgString.h"
#include "mode/CharacterInfo.h"
#include "mode/LoginMode.h"
#include "mode/LoginPackets.h"
#include "net/Connection.h"
#include "state/GameState.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

#include <algorithm>

using namespace login_wnd;

namespace {
constexpr uint16_t kPacketKeepChars = 0x028C;

const CHARACTER_INFO* RecordOfSlot(int slot) {
    return reinterpret_cast<const CHARACTER_INFO*>(ModeMsg(CLoginMode::MSG_FIND_CHAR, slot));
}
} // namespace

UISelCharForUServerWnd::UISelCharForUServerWnd() {
    m_slotCount = std::clamp(g_charCount, 0, kMaxSlots);
    m_slotsPerRow = m_slotCount > 12 ? 9 : 6;
}

void UISelCharForUServerWnd::OnCreate(int cx, int cy) {
    m_okButton = AddButton(this, "btn_ok", kCtlOk, cx - 46, cy - 24);
    m_enterControlId = kCtlOk;
    const std::string folder = UiFolderPrefix();
    for (int j = 0; j < m_slotCount; ++j) {
        auto* box = new UICheckBox();
        box->SetBitmaps((folder + "checkbox_1.bmp").c_str(), (folder + "checkbox_0.bmp").c_str());
        box->Create(10, 10);
        box->Move(-100, -100);
        AddChild(box);
        m_checkBoxes.push_back(box);
        if (RecordOfSlot(j))
            box->Move(63 + 81 * (j % m_slotsPerRow), 77 + 149 * (j / m_slotsPerRow));
    }
}

void UISelCharForUServerWnd::OnDraw() {
    const char* background = m_slotCount < 13 ? "login_interface\\selCharForIntergration.bmp"
                                              : "login_interface\\selCharForIntergration2.bmp";
    DrawBitmap(0, 0, GetUiBitmap(UiFolderPrefix() + background), false);
    for (int j = 0; j < m_slotCount; ++j)
        if (const CHARACTER_INFO* r = RecordOfSlot(j)) {
            const std::string name = r->GetName();
            const int width = GetTextWidth(name.c_str(), 0, 0, 12, 0);
            TextOut(FigureX(j) - width / 2, FigureY(j) + 4, name.c_str(), 0, 0, 12, 0, 0);
        }
}

void UISelCharForUServerWnd::Confirm() {
    if (AskBox(GetMsgString(1211), 2) != kCtlAnswerOk)
        return;
    std::vector<uint32_t> ids;
    for (int j = 0; j < m_slotCount && ids.size() < kMaxKept; ++j)
        if (m_checkBoxes[static_cast<size_t>(j)]->m_state)
            if (const CHARACTER_INFO* r = RecordOfSlot(j))
                ids.push_back(static_cast<uint32_t>(r->GetGID()));
    if (ids.empty()) {
        AskBox(GetMsgString(1217), 0);
        return;
    }
    std::vector<uint8_t> packet(std::max<size_t>(CConnection::GetPacketSize(kPacketKeepChars), 46), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            packet[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    packet[0] = kPacketKeepChars & 0xFF;
    packet[1] = kPacketKeepChars >> 8;
    put32(2, g_gameState.GetAccountId());
    put32(6, static_cast<uint32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        put32(10 + 4 * i, ids[i]);
    SendLoginPacket(packet);
    g_windowMgr.PostDestroyWindow(this);
}

intptr_t UISelCharForUServerWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                         intptr_t d) {
    if (msg == kMsgControl && a == kCtlCheckBox) {
        auto* box = dynamic_cast<UICheckBox*>(sender);
        if (!box)
            return 0;
        m_checkedCount += b ? 1 : -1;
        if (m_checkedCount > kMaxKept) {
            AskBox(GetMsgString(1212), 0);
            box->SetCheck(0);
        }
        return 0;
    }
    if (msg == kMsgControl && a == kCtlOk) {
        Confirm();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
