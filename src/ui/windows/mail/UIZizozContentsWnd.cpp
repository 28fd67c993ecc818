/*
 * Shows one received mail and lets the player take what is attached, answer it or delete it.
 * OnCreate fetches the mail that the manager marks as open, and SetContents builds the body and
 * only the buttons this mail calls for, so button pointers can stay null and later methods test
 * them. Taking items or diru sends a short packet and disables the button until one of the public
 * methods changes it again. The item list does not come from the mail itself but is copied from
 * the shared attachments on kMsgRebuild.
 */
#include "ui/windows/mail/UIZizozContentsWnd.h"

#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/game/ModeMessages.h"
#include "net/Connection.h"
#include "res/BitmapRes.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/item/UIItemBaseWnd.h"
#include "ui/windows/mail/MailShared.h"
#include "ui/windows/mail/UIZizozEditCtrl3.h"
#include "ui/windows/mail/ZizozSystemMgr.h"

#include <cstdio>

using namespace mailui;

namespace {
constexpr int kMsgTitle = 2727, kMsgAskDelete = 356, kMsgAttachmentsFirst = 2612;
constexpr uint32_t kSenderColour = 0x95330F, kTitleColour = 0x313131, kDiruColour = 0x737373;
constexpr uint32_t kLinkColour = 0xD630A9;

CZizozSystemMgr* Mgr() { return CZizozSystemMgr::GetInstance(); }

// Gives null when there is no manager or when the open tab holds no mail with the open id.
CZizozMailInfo* OpenMail() {
    CZizozSystemMgr* mgr = Mgr();
    return mgr ? mgr->Find(mgr->m_openTab, mgr->m_openMailId) : nullptr;
}

void ShowItem(const CItemRecord& item) {
    if (UIWindow* w = g_windowMgr.MakeWindow(kWndItemCollection))
        w->SendMsg(nullptr, kMsgShowItem, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}
} // namespace

UIZizozContentsWnd::~UIZizozContentsWnd() = default;

void UIZizozContentsWnd::OnCreate(int, int) {
    AddBaseButton();
    AddCloseButton("", 0);
    // Without an open mail the window comes up with just the close and delete buttons, and Delete
    // then returns without doing anything.
    if (const CZizozMailInfo* mail = OpenMail())
        SetContents(mail->m_senderName, mail->m_title, mail->m_text, mail->m_itemCount, mail->m_diru,
                    mail->m_flags);
    m_deleteButton = AddTriStateButton(kCtlDelete, 6, 376, Stem("btn_delete").c_str(), nullptr);
}

// Each call allocates another body control and adds it as a child, so a second call on the same
// window would lay a new one over the first.
void UIZizozContentsWnd::SetContents(const std::string& sender, const std::string& title,
                                     const std::string& body, int itemCount, int64_t diru, uint8_t flags) {
    // The sender field keeps its 24 bytes; the name ends at the first zero.
    m_senderName = sender.c_str();
    // The no-reply tag is split off the title before message tags are expanded, so it does not
    // show up in the drawn title.
    auto [noReply, text] = CTagCodec::TakeNrTag(title);
    m_noReply = noReply;
    m_senderName = CTagCodec::ExpandMsgTags(m_senderName);
    m_title = CTagCodec::ExpandMsgTags(text);
    const std::string shownBody = CTagCodec::ExpandMsgTags(body);
    m_bodyCtrl = new UIZizozEditCtrl3();
    m_bodyCtrl->m_id = kBodyId;
    m_bodyCtrl->Create(267, 192);
    m_bodyCtrl->Move(15, 81);
    m_bodyCtrl->SetMaxLength(500);
    m_bodyCtrl->SetBackColor(189, 206, 247);
    m_bodyCtrl->SetTextColor(49, 49, 49, 0xFFFFFFFFu);
    m_bodyCtrl->SetDisabled(true);
    AddChild(m_bodyCtrl);
    // A body with an opening or closing NAVIL tag goes to the control as a message; plain text is
    // set directly.
    if (shownBody.find("<NAVIL>") != std::string::npos || shownBody.find("</NAVIL>") != std::string::npos)
        m_bodyCtrl->SendMsg(this, 153, reinterpret_cast<intptr_t>(shownBody.c_str()), 0, 0, 0);
    else
        m_bodyCtrl->SetText(shownBody.c_str());
    m_bodyCtrl->SetLinkButtonColor(kLinkColour);
    if (itemCount != 0)
        m_receiveItemsButton =
            AddTriStateButton(kCtlReceiveItems, 252, 312, Stem("btn_receive").c_str(), nullptr);
    // For a mail without diru m_diru stays 0, so OnDraw leaves out the amount line.
    if (diru > 0) {
        m_diru = diru;
        m_receiveDiruButton =
            AddTriStateButton(kCtlReceiveDiru, 252, 345, Stem("btn_receive").c_str(), nullptr);
    }
    CZizozSystemMgr* mgr = Mgr();
    // The flag and the title tag act differently: the kNoReply flag means no button at all, while
    // the tag keeps the button but gives it the disabled look, and presses on it are ignored.
    if (mgr && mgr->m_openTab == 0 && !(flags & CZizozSystemMgr::kNoReply))
        m_replyButton = AddTriStateButton(kCtlReply, 224, 376, Stem("btn_reply").c_str(), nullptr);
    if (m_noReply)
        SendMsg(this, kMsgNoReplyLook, 0, 0, 0, 0);
}

void UIZizozContentsWnd::OnDraw() {
    ClearBitmap(0xFFFF00FF);
    if (CBitmapRes* bg = Bitmap("bg_zizoz_read.bmp"))
        DrawBitmap(0, 0, bg, false);
    DrawTitleBar(0, GetMsgString(kMsgTitle), 0);
    TextOut(8, 29, m_senderName.c_str(), 0, 0, 12, kSenderColour, 1);
    TextOut(9, 52, m_title.c_str(), 0, 0, 12, kTitleColour, 0);
    if (CBitmapRes* diru = Bitmap("icon_diru.bmp"))
        DrawBitmap(19, 342, diru, true);
    if (m_diru > 0) {
        char amount[40], line[64];
        FormatInt64WithCommas(m_diru, amount, sizeof amount);
        std::snprintf(line, sizeof line, "%s Diru", amount);
        TextOut(50, 350, line, 0, 0, 11, kDiruColour, 1);
    }
    AttachmentSlots::Draw(*this, m_attachments, false);
}

// The slot found is kept in m_hoverSlot for the balloon. A negative slot becomes a huge size_t and
// so fails the bounds check.
CItemRecord UIZizozContentsWnd::GetAttachmentAt(int x, int y) {
    m_hoverSlot = AttachmentSlots::SlotAt(x, y, m_attachments.size());
    return static_cast<size_t>(m_hoverSlot) < m_attachments.size()
               ? m_attachments[static_cast<size_t>(m_hoverSlot)]
               : CItemRecord();
}

// Only the title strip reacts to the left button; attachments cannot be dragged out of this
// window.
void UIZizozContentsWnd::OnLBtnDown(int x, int y) {
    if (y <= 16)
        UIFrameWnd::OnLBtnDown(x, y);
}

void UIZizozContentsWnd::OnMouseHover(int x, int y) {
    const CItemRecord item = GetAttachmentAt(x, y);
    if (item.GetItemId() != 0)
        AttachmentSlots::ShowBalloon(*this, item, m_hoverSlot);
}

void UIZizozContentsWnd::OnRBtnDown(int x, int y) {
    const CItemRecord item = GetAttachmentAt(x, y);
    if (item.GetItemId() != 0)
        ShowItem(item);
}

// Called with 1 after a request goes out, so that it is not sent twice, and with 0 to let the
// player press again.
void UIZizozContentsWnd::SetItemsButtonDisabled(int disabled) {
    if (!m_receiveItemsButton)
        return;
    m_receiveItemsButton->m_disabled = static_cast<uint8_t>(disabled != 0);
    m_receiveItemsButton->Invalidate();
    Invalidate();
}

void UIZizozContentsWnd::SetDiruButtonDisabled(int disabled) {
    if (!m_receiveDiruButton)
        return;
    m_receiveDiruButton->m_disabled = static_cast<uint8_t>(disabled != 0);
    m_receiveDiruButton->Invalidate();
    Invalidate();
}

void UIZizozContentsWnd::OnItemsReceived() {
    // Only the button goes; the slots keep their items until the next kMsgRebuild copies the
    // shared list.
    if (m_receiveItemsButton)
        m_receiveItemsButton->Activate(false);
    Invalidate();
}

void UIZizozContentsWnd::OnDiruReceived() {
    if (m_receiveDiruButton)
        m_receiveDiruButton->Activate(false);
    // Zero removes the amount line from the drawing and makes the receive branch in SendMsg
    // refuse.
    m_diru = 0;
    Invalidate();
}

// Builds an 11-byte packet: the packet id in two bytes, the mail id in eight, both low byte first,
// and the tab at the end. Id 0x09f3 becomes f3 09, and mail id 258 becomes 02 01 and six zeros.
void UIZizozContentsWnd::SendReceive(uint16_t id) {
    CZizozSystemMgr* mgr = Mgr();
    if (!mgr)
        return;
    uint8_t bytes[11] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    for (int i = 0; i < 8; ++i)
        bytes[2 + i] = static_cast<uint8_t>(static_cast<uint64_t>(mgr->m_openMailId) >> (8 * i));
    bytes[10] = mgr->m_openTab;
    CVelConnection::GetInstance().SendPacket(static_cast<int>(sizeof bytes), bytes);
}

void UIZizozContentsWnd::Delete() {
    CZizozSystemMgr* mgr = Mgr();
    const CZizozMailInfo* mail = OpenMail();
    if (!mgr || !mail)
        return;
    // A mail that still carries diru or items is not deleted; the player is told to take them
    // first.
    if (mail->m_flags & (CZizozSystemMgr::kDiruAttached | CZizozSystemMgr::kItemsAttached)) {
        ChatLine(GetMsgString(kMsgAttachmentsFirst));
        return;
    }
    // The id and tab are copied before the question, so the answer applies to the mail that was
    // open when it was asked.
    const int64_t id = mgr->m_openMailId;
    const int tab = mgr->m_openTab;
    if (!AskYesNo(GetMsgString(kMsgAskDelete)))
        return;
    itemlist::ModeMsg(modemsg::kMailRequest09F5, static_cast<intptr_t>(id), tab);
    g_windowMgr.DeleteWindow(kWindowId);
}

intptr_t UIZizozContentsWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) {
    switch (msg) {
    case kMsgControl:
        switch (a) {
        case kCtlReceiveItems:
            // A disabled button waits for the server's answer; a second press sends nothing.
            if (!m_attachments.empty() && m_receiveItemsButton && !m_receiveItemsButton->m_disabled) {
                SendReceive(0x09f3);
                SetItemsButtonDisabled(1);
            }
            break;
        case kCtlReceiveDiru:
            if (m_diru > 0 && m_receiveDiruButton && !m_receiveDiruButton->m_disabled) {
                SendReceive(0x09f1);
                SetDiruButtonDisabled(1);
            }
            break;
        case kCtlClose:
            // The window has to go first, because the inbox ignores messages while a contents
            // window exists. Nothing after this call may touch a member of this object; only the
            // two managers are used.
            g_windowMgr.DeleteWindow(kWindowId);
            if (CZizozSystemMgr* mgr = Mgr())
                mgr->m_openMailId = 0;
            if (UIWindow* inbox = g_windowMgr.GetWindow(kWndZizozInbox))
                inbox->SendMsg(nullptr, kMsgRedraw, 0, 0, 0, 0);
            break;
        case kCtlDelete:
            Delete();
            break;
        case kCtlReply:
            // The sender name is passed as a pointer into this window's own string, so the window
            // must outlive the call.
            if (!m_noReply)
                itemlist::ModeMsg(modemsg::kCheckMailRecipient,
                                  reinterpret_cast<intptr_t>(m_senderName.c_str()));
            break;
        default:
            break;
        }
        return 0;
    case kMsgRebuild:
        m_attachments = CurrentAttachments();
        Invalidate();
        return 0;
    case kMsgNoReplyLook:
        // All three button images are replaced by the same disabled one, so hovering or pressing
        // no longer changes its look. Mails outside tab 0 have no reply button to change.
        if (m_noReply && m_replyButton)
            for (int which = 0; which < 3; ++which)
                m_replyButton->SetBitmapName((UiFolderPrefix() + Stem("btn_reply_disable.bmp")).c_str(),
                                             which);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
