/*
 * Takes a new name for a character, checks it and sends the rename request. The layout message
 * hands over the character's record, which is copied and supplies the text of the edit field;
 * before that RequestRename does nothing. OK and Enter both lead to RequestRename, which runs its
 * checks in order, asks for confirmation, notes the id and name in g_loginState and sends the
 * packet. The window then closes without waiting for the answer.
 */
#include "ui/windows/select/UIChangeNameWnd.h"

#include "app/ClientInfo.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "mode/LoginPackets.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "state/GameStateChat.h"
#include "state/GameStateLogin.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/login/LoginShared.h"

#include <algorithm>
#include <cctype>
#include <vector>

using namespace login_wnd;

namespace {
constexpr uint16_t kPacketRename = 0x08FC;
constexpr int kMinNameBytes = 4;

/// The silent refusals: the maker's name, and a "[gm" at one of the first three bytes.
bool IsReservedName(const std::string& name) {
    std::string lowered = name;
    // tolower is defined for unsigned char values, so bytes above 0x7F are cast first; as negative
    // chars they would be outside its range.
    for (char& ch : lowered)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The position decides: "x[GM" has it at 1 and is refused, "abc[gm" has it at 3 and passes.
    const size_t gm = lowered.find("[gm");
    return name.find(plat::codepage::K("쿼빅스")) != std::string::npos ||
           lowered.find("quorvix") != std::string::npos || (gm != std::string::npos && gm <= 2);
}
} // namespace

void UIChangeNameWnd::OnCreate(int cx, int cy) {
    m_okButton = AddButton(this, "btn_ok", kCtlOk, cx - 93, cy - 24);
    m_cancelButton = AddButton(this, "btn_cancel", kCtlCancel, cx - 46, cy - 24);
    m_nameEdit = new UIBitmapEditCtrl();
    m_nameEdit->SetBitmap(UiFolderPrefix() + "login_interface\\name-edit.bmp");
    // SetBitmap comes first because the field takes its size from the picture; 70 by 18 stands in
    // when the picture gave none.
    m_nameEdit->Create(m_nameEdit->m_w > 0 ? m_nameEdit->m_w : 70,
                       m_nameEdit->m_h > 0 ? m_nameEdit->m_h : 18);
    m_nameEdit->Move(60, 44);
    m_nameEdit->SetMaxLength(kNameSize);
    // The field shares the id of the OK button, so a control message from it also asks for the
    // rename.
    m_nameEdit->m_id = kCtlOk;
    AddChild(m_nameEdit);
    g_windowMgr.SetFocus(m_nameEdit);
    m_enterControlId = kCtlOk;
}

void UIChangeNameWnd::OnDraw() {
    DrawBitmap(0, 0, GetUiBitmap(UiFolderPrefix() + "login_interface\\change_name.bmp"), false);
}

void UIChangeNameWnd::RequestRename() {
    if (!m_nameEdit || !m_hasSource)
        return;
    const char* typed = m_nameEdit->GetText();
    const std::string name = typed ? typed : "";
    // Shows the message and either empties the field or leaves the text there to be corrected.
    auto refuse = [&](int msgId, bool clear) {
        AskBox(GetMsgString(msgId), 0);
        if (clear)
            m_nameEdit->SetText("");
    };
    if (CTagCodec::HasLinkTag(name))
        return refuse(2812, true);
    if (name.find('\n') != std::string::npos)
        return refuse(3334, true);
    if (g_serviceType == 1 && !CGameStateChat::IsAsciiText(name.c_str()))
        return refuse(2018, true);
    // Counted in bytes, not characters: two double-byte characters already make the four.
    if (name.size() < kMinNameBytes)
        return refuse(21, false);
    const bool edgeBlank = CGameStateChat::HasEdgeBlank(name);
    // A name that fails the word filter and also has a blank at an edge gets both messages, one
    // after the other.
    if (!g_wordFilter.IsClean(name.c_str())) {
        refuse(20, false);
        if (edgeBlank)
            refuse(199, false);
        return;
    }
    if (edgeBlank)
        return refuse(199, false);
    // A double-byte character weighs its two bytes, so the weight never passes the byte length.
    if (name.size() >= kNameSize)
        return refuse(531, true);
    // The new name goes into a second record; m_source keeps the old one, so a declined question
    // can be followed by another attempt.
    m_copy = m_source;
    m_copy.SetText(CHARACTER_INFO::NAME, name);
    if (IsReservedName(name))
        return;
    const std::string question = FormatMsgText(GetMsgString(1213), {name});
    if (AskBox(question.c_str(), 2) != MB_RESULT_YES)
        return;
    g_loginState.m_account.renameCharId = m_copy.GetGID();
    g_loginState.m_account.renameNewName = name;
    // Two bytes of packet id, four of character id and 24 of name make the 30 bytes that are the
    // least size; the zero fill pads the name.
    std::vector<uint8_t> packet(std::max<size_t>(CConnection::GetPacketSize(kPacketRename), 30), 0);
    packet[0] = kPacketRename & 0xFF;
    packet[1] = kPacketRename >> 8;
    const auto id = static_cast<uint32_t>(m_copy.GetGID());
    // The id goes out lowest byte first: 0x00012345 becomes 45 23 01 00.
    for (int i = 0; i < 4; ++i)
        packet[2 + static_cast<size_t>(i)] = static_cast<uint8_t>(id >> (8 * i));
    std::copy_n(name.begin(), name.size(), packet.begin() + 6);
    SendLoginPacket(packet);
    g_windowMgr.PostDestroyWindow(this);
}

intptr_t UIChangeNameWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    switch (msg) {
    case kMsgEnter:
        // Enter is turned into a control message with the id that OnCreate set, so it takes the
        // same path as the OK button.
        return SendMsg(this, kMsgControl, m_enterControlId, 0, 0, 0);
    case kMsgLayout:
        // A null record is ignored, and the window keeps the one it has.
        if (const auto* record = reinterpret_cast<const CHARACTER_INFO*>(a)) {
            m_source = *record;
            m_hasSource = true;
            if (m_nameEdit)
                m_nameEdit->SetText(m_source.GetName().c_str());
        }
        return 0;
    case kMsgControl:
        if (a == kCtlOk)
            RequestRename();
        else if (a == kCtlCancel)
            g_windowMgr.PostDestroyWindow(this);
        return 0;
    default:
        return 0;
    }
}
