/*
 * Lets the player write a mail with items, money and item links and hands the finished draft to
 * the game mode. OnCreate builds the controls, and drawing does more than paint: it works out the
 * fee that Send checks and refreshes the converted body text that Send may put in the draft. A
 * recipient has to be looked up first: CheckRecipient asks the server, ShowRecipientInfo fills in
 * the id and the code text, and Send refuses while that text is empty. The attachments are a copy
 * taken on kMsgRebuild, so a drop only sends a request and the slots change later.
 */
#include "ui/windows/mail/UIZizozComposeWnd.h"

#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/requests/RequestPackets.h"
#include "net/Connection.h"
#include "res/BitmapRes.h"
#include "state/GameStateEquip.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateJobs.h"
#include "state/GameStateOptions.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/item/UIItemBaseWnd.h"
#include "ui/windows/mail/MailShared.h"
#include "ui/windows/mail/UIZizozEditCtrl3.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace mailui;

namespace {
constexpr int kDragInventory = 1, kDragMail = 15;
constexpr int kPurposeMail = 13;
constexpr uint32_t kBodyCountColour = 0xD66E44, kGrey = 0x737373, kOverColour = 0x4E71CF;
constexpr uint32_t kRedChat = 0x0000FF;

intptr_t ModeMsg(int msg, intptr_t a = 0, intptr_t b = 0) { return itemlist::ModeMsg(msg, a, b); }

// Takes an edit that the caller has already allocated, so a subclass such as the currency edit can
// go through the same set-up.
UIEditCtrl_Custom* MakeEdit(UIWindow* parent, UIEditCtrl_Custom* edit, int x, int y, int w, int h,
                            int maxLength) {
    edit->Create(w, h);
    edit->SetMaxLength(maxLength);
    edit->Move(x, y);
    parent->AddChild(edit);
    return edit;
}

// The text starts hidden and empty; ShowFitted makes it visible once there is something to say
// about the recipient.
UIStaticText* MakeInfoText(UIWindow* parent, int x, int y, int w) {
    auto* text = new UIStaticText();
    text->Create(w, 16);
    text->SetColor(198, 40, 40);
    text->SetFont(0, 11, 0);
    text->Move(x, y);
    text->SetShow(0);
    parent->AddChild(text);
    return text;
}

/// Texts wider than their control are cut; narrower ones shrink the control to the text.
void ShowFitted(UIStaticText* text, const std::string& value) {
    // A text measured at 60 pixels gives 62, so a control 256 wide shrinks to 62; one measured at
    // 300 gives 302 and the control keeps its width.
    const int width = text->GetTextWidth(value.c_str(), 0, 0, 11, 0) + 2;
    if (width < text->m_w)
        text->Resize(std::max(width, 1), text->m_h);
    text->SetTextFit(value.c_str());
    text->SetShow(1);
}
} // namespace

UIZizozComposeWnd::~UIZizozComposeWnd() {
    // The tag object is not a child window, so this window has to free it. It is null when no link
    // was added or when OnDraw has already dropped it.
    if (m_itemTags)
        m_itemTags->ClearTags();
    delete m_itemTags;
}

void UIZizozComposeWnd::OnCreate(int, int) {
    AddBaseButton();
    AddCloseButton("", 0);
    m_recipientEdit = MakeEdit(this, new UIEditCtrl_Custom(), 8, 26, 150, 18, 50);
    m_recipientEdit->SetBackColor(255, 255, 255);
    m_recipientEdit->SetFrameColor(166, 166, 166);
    m_recipientEdit->SetTextColor(49, 49, 49, 0xFFFFFFFFu);
    // This second edit lies exactly over the first. It is disabled and hidden until
    // ShowRecipientInfo swaps the two, so one of them is visible at a time.
    m_recipientShown = MakeEdit(this, new UIEditCtrl_Custom(), 8, 26, 150, 18, 50);
    m_recipientShown->SetBackColor(272, 272, 272);
    m_recipientShown->SetFrameColor(166, 166, 166);
    m_recipientShown->SetTextColor(15, 51, 149, 0xFFFFFFFFu);
    m_recipientShown->SetDisabled(true);
    m_recipientShown->SetShow(0);
    m_confirmButton = AddTriStateButton(kCtlCheckRecipient, 162, 26, Stem("btn_confirm_id").c_str(), nullptr);
    m_levelText = MakeInfoText(this, 172, 25, 256);
    m_jobText = MakeInfoText(this, 172, 37, 256);
    m_codeText = MakeInfoText(this, 172, 49, 253);
    m_titleEdit = MakeEdit(this, new UIEditCtrl_Custom(), 6, 50, 155, 14, 50);
    m_titleEdit->SetText("TITLE");
    m_bodyEdit = new UIZizozEditCtrl3();
    m_bodyEdit->m_id = kBodyId;
    m_bodyEdit->Create(267, 192);
    m_bodyEdit->SetMaxLength(kMaxBody);
    m_bodyEdit->SetBackColor(189, 206, 247);
    m_bodyEdit->SetTextColor(49, 49, 49, 0xFFFFFFFFu);
    m_bodyEdit->Move(15, 81);
    AddChild(m_bodyEdit);
    // MakeEdit returns the base edit type, so the pointer is stored with its currency type before
    // the call.
    auto* diru = new UIEditCtrl_Currency();
    m_diruEdit = diru;
    MakeEdit(this, diru, 45, 348, 84, 14, 13);
    m_diruEdit->SetText("0");
    m_sendButton = AddTriStateButton(kCtlSend, 226, 376, Stem("btn_send").c_str(), nullptr);
    g_windowMgr.SetFocus(m_bodyEdit);
}

void UIZizozComposeWnd::OnProcess() {
    // The amount edit is processed from here only while it holds the focus.
    if (m_diruEdit && g_windowMgr.GetFocus() == m_diruEdit)
        m_diruEdit->OnProcess();
}

int64_t UIZizozComposeWnd::GetDiruAmount() {
    if (!m_diruEdit)
        return 0;
    std::string text = m_diruEdit->GetText();
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    // std::stoll throws on an empty text or a number out of range. Eighteen digits at most stay
    // below the int64_t limit, which has nineteen. "1,500" has become "1500" by now and passes.
    if (text.empty() || !CGameStateHelpers::IsDigitText(text) || text.size() > 18)
        return 0;
    return std::stoll(text);
}

void UIZizozComposeWnd::OnDraw() {
    ClearBitmap(0xFFFF00FF);
    if (CBitmapRes* bg = Bitmap("bg_zizoz_read.bmp"))
        DrawBitmap(0, 0, bg, false);
    // The visibility of the confirmed name doubles as the sign that recipient details are there to
    // draw the balloon behind.
    if (m_recipientShown && m_recipientShown->m_show)
        if (CBitmapRes* b = Bitmap("bg_id_balloon.bmp"))
            DrawBitmap(161, 21, b, true);
    char text[64];
    std::snprintf(text, sizeof text, "/ %d", static_cast<int>(kMaxBody));
    TextOut(261, 276, text, 0, 0, 10, kBodyCountColour, 0);
    std::snprintf(text, sizeof text, "%d", m_bodyEdit ? m_bodyEdit->GetTextLength() : 0);
    TextOutRight(258, 276, text, 0, 0, 10, kBodyCountColour, 0);
    if (CBitmapRes* b = Bitmap("bg_weight.bmp"))
        DrawBitmap(199, 305, b, true);
    TextOut(245, 316, GetMsgString(3035), 0, 0, 11, kGrey, 0);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(g_shopState.m_attachmentWeight));
    TextOutRight(244, 316, text, 0, 0, 11, kGrey, 0);
    FillBox(35, 347, 95, 16, 0xFFFFFFFF);
    DrawBox(35, 347, 95, 16, 0xFFA6A6A6);
    if (CBitmapRes* b = Bitmap("icon_diru.bmp"))
        DrawBitmap(19, 342, b, true);
    TextOut(135, 350, "/", 0, 0, 11, kGrey, 0);
    char amount[40];
    FormatInt64WithCommas(g_walletState.m_money, amount, sizeof amount);
    std::snprintf(text, sizeof text, "%s Diru", amount);
    TextOut(144, 350, text, 0, 0, 11, kGrey, 1);
    if (CBitmapRes* b = Bitmap("bg_tax.bmp"))
        DrawBitmap(9, 377, b, true);
    const int64_t sent = GetDiruAmount();
    const int64_t own = g_walletState.m_money;
    // Two attachments and 10,000 diru cost 2 * 2500 + 10,000 * 2 / 100 = 5,200. The division drops
    // fractions, so 49 diru add nothing. Send uses the value stored here.
    m_fee = Fee(g_shopState.CountAttachments(), sent);
    FormatInt64WithCommas(m_fee, amount, sizeof amount);
    TextOutRight(104, 382, amount, 0, 0, 11, sent + m_fee > own ? kOverColour : 0, 0);
    if (m_diruEdit && m_diruEdit->GetTextLength() > 0) {
        // With 10,000 diru owned, an amount of 9,900 has a fee of 198, and the sum of 10,098 is
        // over although the amount alone is not.
        const bool over = sent > own || sent + m_fee > own;
        m_diruEdit->SetTextColor(over ? 255 : 0, 0, 0, 0xFFFFFFFFu);
    }
    // The flag compares the fee alone with the money, not the fee and the amount together.
    AttachmentSlots::Draw(*this, m_attachments, m_fee > own);
    if (m_itemTags && m_bodyEdit) {
        // The current wrapping and text are handed over at every drawing, so the tags follow what
        // the player types between two drawings.
        m_itemTags->SetLines(m_bodyEdit->m_wrappedLines);
        m_itemTags->SetSourceText(m_bodyEdit->GetText(), m_bodyEdit->m_w);
        m_itemTags->BuildDisplayText();
        // Once the body holds no tag the object is dropped. AddItemLink makes a new one when
        // needed, and Send tests the pointer before using it.
        if (m_itemTags->m_lastTagCount == 0) {
            delete m_itemTags;
            m_itemTags = nullptr;
        }
    }
}

// Stores the slot in m_hoverSlot as a side effect, and OnMouseHover reads it right after to place
// the balloon. A negative slot turns into a huge size_t, fails the bounds check and yields an
// empty record, which callers recognise by item id 0.
CItemRecord UIZizozComposeWnd::GetAttachmentAt(int x, int y) {
    m_hoverSlot = AttachmentSlots::SlotAt(x, y, m_attachments.size());
    return static_cast<size_t>(m_hoverSlot) < m_attachments.size()
               ? m_attachments[static_cast<size_t>(m_hoverSlot)]
               : CItemRecord();
}

void UIZizozComposeWnd::OnLBtnDown(int x, int y) {
    // The top 16 pixels go to the frame as its title strip; the attachment test below runs in
    // either case.
    if (y <= 16)
        UIFrameWnd::OnLBtnDown(x, y);
    const CItemRecord item = GetAttachmentAt(x, y);
    if (item.GetItemId() == 0)
        return;
    // The whole stack is dragged, marked as coming from the mail. In any mode other than CGameMode
    // the cast gives null and no drag starts.
    if (auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()))
        mode->BeginDragItem(kDragMail, item, item.m_count, -1);
}

void UIZizozComposeWnd::OnMouseHover(int x, int y) {
    const CItemRecord item = GetAttachmentAt(x, y);
    if (item.GetItemId() != 0)
        AttachmentSlots::ShowBalloon(*this, item, m_hoverSlot);
}

void UIZizozComposeWnd::OnRBtnDown(int x, int y) {
    const CItemRecord item = GetAttachmentAt(x, y);
    if (item.GetItemId() == 0)
        return;
    // The pointer is to a local copy that ends with this method, so the receiver must not keep it.
    if (UIWindow* w = g_windowMgr.MakeWindow(kWndItemCollection))
        w->SendMsg(nullptr, kMsgShowItem, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

void UIZizozComposeWnd::OnDrop(int x, int y, const CDragInfo* info) {
    if (!g_windowMgr.GetWindow(kWindowId)) {
        UIWindow::OnDrop(x, y, info);
        return;
    }
    // Only drags from the inventory are taken. An attachment dropped back on its own window ends
    // the drag and changes nothing.
    if (!info || info->m_kind != kDragInventory) {
        ModeMsg(modemsg::kEndDrag);
        return;
    }
    // A single item needs no question and goes straight to kMsgTake, which reads the drag data
    // from the game mode. For other amounts the count prompt opens and is told which window asked
    // and for what purpose.
    if (info->m_amount == 1) {
        SendMsg(this, kMsgTake, 0, 0, 0, 0);
        return;
    }
    g_windowMgr.ShowWindow(kWndItemDropCnt, true);
    if (UIWindow* prompt = g_windowMgr.GetWindow(kWndItemDropCnt))
        prompt->SendMsg(this, kMsgCheck, kPurposeMail, 0, 0, 0);
}

// Fills in the typed name only. The recipient still counts as unchecked until ShowRecipientInfo
// runs.
void UIZizozComposeWnd::SetRecipientName(const std::string& name) {
    if (m_recipientEdit)
        m_recipientEdit->SetText(name.c_str());
}

// Turns the window from typing a name to showing a confirmed one. The typing edit is hidden and
// the check button switched off, and no method here brings them back, so the recipient stays fixed
// for this window. OnCreate must have run, since the controls are used without null tests.
void UIZizozComposeWnd::ShowRecipientInfo(int charId, int job, int level, const std::string& name) {
    char text[32];
    std::snprintf(text, sizeof text, "Lv%d", level);
    ShowFitted(m_levelText, text);
    // These two job ids take their name from the message table instead of the job table.
    const std::string jobName = job == 4046 || job == 4225 ? GetMsgString(3388) : g_jobState.GetJobName(job);
    ShowFitted(m_jobText, jobName);
    // Send puts this id in the draft, and the code text set next is what tells it that a recipient
    // was confirmed.
    m_recipientCharId = charId;
    ShowFitted(m_codeText, CGameStateHelpers::FormatIdCode(static_cast<uint32_t>(charId)));
    m_recipientEdit->SetShow(0);
    m_confirmButton->Activate(false);
    m_recipientShown->SetShow(1);
    m_recipientShown->SetText(name.c_str());
    Invalidate();
}

int UIZizozComposeWnd::MeasureText(const std::string& text) {
    return GetTextWidth(text.c_str(), 0, 0, 12, 0);
}

// Puts a link to the item in the body and registers the item with the tag object, which is made on
// first use. A refused tag leaves the body as it was.
void UIZizozComposeWnd::AddItemLink(const CItemRecord& item) {
    if (!m_bodyEdit)
        return;
    if (!m_itemTags)
        m_itemTags = new UIItemTagOnMail();
    const std::string name = item.GetDisplayName();
    if (!m_itemTags->AcceptTag(name, m_bodyEdit->m_w))
        return;
    // The current body text has to be handed over before MakeLinkText, because its result replaces
    // the whole body.
    m_itemTags->SetSourceText(m_bodyEdit->GetText(), m_bodyEdit->m_w);
    m_bodyEdit->SetText(m_itemTags->MakeLinkText(name).c_str());
    m_bodyEdit->MoveCaretToEnd();
    m_itemTags->AddItemTag(item, 0xD630A9);
}

void UIZizozComposeWnd::CheckRecipient() {
    const std::string name = m_recipientEdit ? m_recipientEdit->GetText() : "";
    const bool tagged = CTagCodec::HasLinkTag(name);
    // Names of 1 to 23 bytes are sent. The packet is the id 0x0a13, low byte first, and a 24-byte
    // field filled with zeros, so even a name of 23 bytes is followed by a zero.
    if (!name.empty() && name.size() < 24) {
        if (tagged) {
            ChatLine(GetMsgString(2812));
            return;
        }
        uint8_t bytes[26] = {0x13, 0x0a};
        std::memcpy(bytes + 2, name.data(), name.size());
        CVelConnection::GetInstance().SendPacket(static_cast<int>(sizeof bytes), bytes);
        return;
    }
    // A name that is too long gets this line and then the general one below; an empty name gets
    // just the general one.
    if (name.size() >= 24)
        ChatLine(GetMsgString(2599));
    ChatLine(GetMsgString(tagged ? 2812 : 2595));
}

// The checks run in order, and the first that fails prints its message and ends the method with
// nothing sent. Passing them all hands over the draft but leaves the window open.
void UIZizozComposeWnd::Send() {
    const std::string typed = m_recipientEdit->GetText();
    const std::string shown = m_recipientShown->GetText();
    const std::string title = m_titleEdit->GetText();
    std::string body = m_bodyEdit->GetText();
    const int64_t amount = GetDiruAmount();
    const int64_t own = g_walletState.m_money;
    if (typed.empty() && shown.empty())
        return ChatLine(GetMsgString(2595));
    // Sizes here are bytes of the string: a title needs 4 to 51 of them.
    if (title.size() < 4 || title.size() > 51)
        return ChatLine(GetMsgString(2596));
    if (body.size() > 1001)
        return ChatLine(GetMsgString(2628));
    // With 10,000 diru owned, sending 12,000 stops here, while 9,900 passes and stops at the next
    // check because of its fee of 198.
    if (amount > 0 && amount > own)
        return ChatLine(GetMsgString(2613));
    if (amount > 0 && amount + m_fee > own)
        return ChatLine(GetMsgString(2643));
    // Covers a mail without diru: three attached items alone cost 7,500.
    if (m_fee > 0 && m_fee > own)
        return ChatLine(GetMsgString(2643));
    if (m_codeText->m_shownText.empty())
        return ChatLine(GetMsgString(2611));
    // Looks at the text as it stands in the edit, ahead of the replacements below. A body with a
    // link tag in it is refused and emptied.
    if (CTagCodec::HasLinkTag(body)) {
        m_bodyEdit->SetText("");
        return ChatLine(GetMsgString(3042), kRedChat);
    }
    if (m_bodyEdit->HoldsNaviLink())
        body = m_bodyEdit->TakeSendText();
    // Comes after the navi link step, so with item tags present their converted text is what gets
    // sent.
    if (m_itemTags && m_itemTags->m_lastTagCount > 0)
        body = m_itemTags->m_convertedText;
    gamereq::SMailDraft draft;
    draft.id = static_cast<uint32_t>(m_recipientCharId);
    draft.recipient = shown;
    draft.title = title;
    draft.body = body;
    draft.money = static_cast<int32_t>(amount);
    // The draft lives on this stack frame, so its address is good only for the length of the call.
    ModeMsg(modemsg::kSendMail, reinterpret_cast<intptr_t>(&draft));
}

intptr_t UIZizozComposeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCtlClose)
            g_windowMgr.DeleteWindow(kWindowId);
        else if (a == kCtlCheckRecipient)
            CheckRecipient();
        else if (a == kCtlSend)
            Send();
        return 0;
    case kMsgRebuild:
        // The whole copy is replaced, so slots emptied in the shared list vanish here too.
        m_attachments = CurrentAttachments();
        Invalidate();
        return 0;
    case kMsgTake: {
        const CDragInfo* drag = nullptr;
        if (auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()))
            drag = &mode->m_dragInfo;
        // The index and amount are read from the drag data before kEndDrag is sent, because that
        // message ends the drag they belong to.
        if (drag)
            ModeMsg(modemsg::kMailRequest0A04, drag->m_index, drag->m_amount);
        ModeMsg(modemsg::kEndDrag);
        return 0;
    }
    case kMsgLink: {
        const auto* item = reinterpret_cast<const CItemRecord*>(c);
        if (!item)
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        if (UIWindow* w = g_windowMgr.MakeWindow(kWndItemCollection))
            w->SendMsg(nullptr, kMsgShowItem, c, 0, 0, 0);
        // With the comparison switch on, the worn item of the same place shows beside it.
        const CItemRecord* worn = g_equipState.FindEquippedItem(*item);
        // Comparison needs the option on, a worn item and d equal to 0. In every other case an
        // open comparison window is closed, so it cannot go on showing the item of an earlier
        // click.
        UIWindow* compare = g_optionState.m_itemCompareOn && worn && d == 0
                                ? g_windowMgr.MakeWindow(kWndItemCollection_Comparison)
                                : nullptr;
        if (compare)
            compare->SendMsg(nullptr, kMsgShowItem, reinterpret_cast<intptr_t>(worn), 1, 0, 0);
        else
            g_windowMgr.DeleteWindow(kWndItemCollection_Comparison);
        return 0;
    }
    case kMsgGiveBack: {
        if (auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()))
            ModeMsg(modemsg::kRequest0A06, mode->m_dragInfo.m_index, mode->m_dragInfo.m_amount);
        ModeMsg(modemsg::kEndDrag);
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
