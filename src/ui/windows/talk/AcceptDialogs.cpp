/*
 * Asks the player a question, reports the answer to the game mode and can save and restore the
 * open question. One table row per window id supplies the message numbers, the question and the
 * record types, so most dialogs share UIExchangeAcceptWnd and override only what differs. A
 * request arrives as the row's fill message, Fill keeps its ids and shows the text, and a button
 * leads to Answer, which closes the window and usually sends the result through ToMode. The buy or
 * sell choice supplies the text viewer and its helpers to the others. GetStateRecords writes a
 * block of records, and kMsgRestore replays it through the same fill message.
 */
#include "ui/windows/talk/AcceptDialogs.h"

#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateItems.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/StateRecord.h"
#include "ui/windows/login/LoginShared.h"
#include "ui/windows/talk/TalkShared.h"

#include <algorithm>
#include <cstring>

namespace {

enum : int { kCtlSell = 200, kCtlBuy = 201 };
enum : int { kModeSell = 37, kModeBuy = 38, kModeEndTalk = 40 };
// The trade answer has its own pair of values; the other dialogs that send a yes or no use 1 and
// 0.
constexpr int kTradeAccept = 3, kTradeRefuse = 4;
/// State-record texts are read up to this many bytes, as the window's 260-byte buffer held them.
constexpr size_t kRecordTextBytes = 259;
// Service types that change the code line: the first leaves the number out, the second writes the
// level as "Nv." instead of "Lv.".
constexpr int kServiceNoCode = 6, kServiceNv = 12;

/// Every dialog of the family: the request, the question and the answer, and the records.
/// restoreArg is the argument of the fill message that takes the restored name (-1: no restore).
struct SRowExtra {
    int windowId;
    int restoreArg;
};
// Rows are found by the window id in the first column. A block number stands for three record
// types: the block itself opens, the next one closes and the one after that carries the content.
// Blocks therefore need at least three free numbers, as 21650 to 21652, unless rows share one on
// purpose.
constexpr SAcceptDialogRow kRows[] = {
    {32, 50, 93, 50, true, 21650, 93},      {35, 56, 94, 60, true, 21750, 94},
    {70, 73, 377, 114, true, 21800, 377},   {72, 74, 393, 120, false, 21650, 93},
    {104, 90, 737, 168, false, 21650, 93},  {105, 91, 794, 174, true, 21500, 794},
    {109, 95, 818, 176, true, 21600, 818},  {110, 91, 2965, 174, true, 21550, 0},
    {119, 91, 1028, 191, true, 21700, 0},   {138, 91, 1327, 0, false, 21650, 93},
    {163, 91, 1584, 265, false, 21650, 93},
};
// The number has to match the argument from which that window's Fill reads the name: 0 for a, 1
// for b, 2 for c. A window that is not listed gets no text back from the common Restore.
constexpr SRowExtra kRestores[] = {{32, 0}, {35, 1}, {70, 1}, {105, 1}, {109, 2}};

// An unknown id gets the first row, so the result always refers to a row of the static table and a
// pointer to it stays valid.
const SAcceptDialogRow& RowOf(int windowId) {
    for (const SAcceptDialogRow& r : kRows)
        if (r.windowId == windowId)
            return r;
    return kRows[0];
}

int RestoreArgOf(int windowId) {
    for (const SRowExtra& r : kRestores)
        if (r.windowId == windowId)
            return r.restoreArg;
    return -1;
}

// Reads a message argument as text. Null becomes an empty string, because building a std::string
// from a null pointer is undefined.
const char* Text(intptr_t a) {
    const char* t = reinterpret_cast<const char*>(a);
    return t ? t : "";
}

// Puts the name in front of the question: "abc" gives "(abc)" followed directly by the message
// text.
std::string Bracketed(const std::string& name, int questionMsg) {
    return "(" + name + ")" + GetMsgString(questionMsg);
}

using talk::AppendRecord;

} // namespace

// ---------------------------------------------------------------- UIChooseSellBuyWnd

void UIChooseSellBuyWnd::MakeViewer(int cx, int cy, const char* text) {
    m_textViewer = new UITextViewer();
    // The viewer leaves 10 pixels at each side and ends above the buttons. In a window of 280 by
    // 120 it is 260 by 65 and ends at y = 87, while the buttons start at 96.
    m_textViewer->Create(10, 22, cx - 20, cy - 55, 0);
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(2, 2, &r, &g, &b);
    // The colour is packed with red in the lowest byte and full alpha on top: red 0x10, green 0x20
    // and blue 0x30 give 0xFF302010.
    m_textViewer->m_backColor = 0xFF000000u | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
                                static_cast<uint32_t>(b) << 16;
    m_textViewer->Invalidate();
    AddChild(m_textViewer);
    AddText(text);
}

// Appends to what the viewer already shows, while ShowText replaces it. A dialog with several
// lines calls ShowText for the first and AddText for the rest. Without a viewer the text is
// dropped.
void UIChooseSellBuyWnd::AddText(const std::string& text, int wrap) {
    if (m_textViewer)
        m_textViewer->SendMsg(this, kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), wrap, 0, 0);
}

void UIChooseSellBuyWnd::ShowText(const std::string& text, int wrap) {
    if (m_textViewer)
        m_textViewer->ClearItems();
    AddText(text, wrap);
    Invalidate();
}

void UIChooseSellBuyWnd::OnCreate(int cx, int cy) {
    login_wnd::AddButton(this, "btn_buy", kCtlBuy, 144, 96);
    login_wnd::AddButton(this, "btn_sell", kCtlSell, 189, 96);
    login_wnd::AddButton(this, "btn_cancel", kCtlCancel, 234, 96);
    // Enter stands for buying, the first of the three choices.
    m_enterControlId = kCtlBuy;
    MakeViewer(cx, cy, GetMsgString(92));
}

void UIChooseSellBuyWnd::OnDraw() {
    DrawBitmap(0, 0, GetUiBitmap(plat::codepage::K("유저인터페이스\\win_msgbox.bmp")), false);
}

// Handles the NPC id, the three buttons and the restore. Cancel ends the talk and deletes the
// window, while buy and sell send the stored NPC id to the mode and only hide it.
intptr_t UIChooseSellBuyWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) {
    switch (msg) {
    case kMsgNpcId:
        m_npcId = static_cast<int32_t>(a);
        return 0;
    case kMsgControl: {
        // The event is recorded before the tests below, so presses that the window then ignores
        // are recorded as well.
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                          static_cast<int32_t>(d));
        // A choice hides the window without deleting it. The test of m_show keeps a further press
        // from sending a second request while it is hidden.
        if (!m_show || (a != kCtlCancel && a != kCtlSell && a != kCtlBuy))
            return 0;
        CMode* mode = g_modeMgr.m_mode;
        if (a == kCtlCancel) {
            if (mode)
                mode->SendMsg(kModeEndTalk, 0, 0, 0);
            g_windowMgr.DeleteWindow(kWindowId);
        } else {
            if (mode)
                mode->SendMsg(a == kCtlSell ? kModeSell : kModeBuy, m_npcId, 0, 0);
            SetShow(0);
        }
        // All three choices drop the old shop lists, so entries of an earlier shop do not remain
        // for the next one.
        g_itemState.ClearShopLists();
        return 0;
    }
    case kMsgRestore:
        // The work is done at the closing record, type 20851. It marks the NPC talk as running
        // again, resets the NPC id to 0, since the records carry none, and removes windows 22, 23
        // and 24.
        talk::ForEachInBlock(reinterpret_cast<const uint8_t*>(a), static_cast<size_t>(b), 20850, 20851,
                             [this](uint16_t type, const uint8_t*, uint32_t) {
                                 if (type != 20851)
                                     return;
                                 if (auto* game = dynamic_cast<CGameMode*>(g_modeMgr.m_mode))
                                     game->m_isNpcTalking = 1;
                                 SendMsg(this, kMsgNpcId, 0, 0, 0, 0);
                                 for (int id : {22, 23, 24})
                                     g_windowMgr.DeleteWindow(id);
                             });
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// The two records are empty: their presence alone says that the choice was open.
std::vector<uint8_t> UIChooseSellBuyWnd::GetStateRecords() {
    std::vector<uint8_t> out;
    AppendRecord(out, 20850);
    AppendRecord(out, 20851);
    return out;
}

// ---------------------------------------------------------------- UIExchangeAcceptWnd

UIExchangeAcceptWnd::UIExchangeAcceptWnd(int windowId) : m_row(&RowOf(windowId)) {}

void UIExchangeAcceptWnd::OnCreate(int cx, int cy) {
    login_wnd::AddButton(this, "btn_ok", kCtlOk, 189, 96);
    login_wnd::AddButton(this, "btn_cancel", kCtlCancel, 234, 96);
    m_enterControlId = kCtlOk;
    // The text only fills the viewer until the fill message arrives, as Fill replaces it through
    // ShowText.
    MakeViewer(cx, cy, "deal");
}

// Writes the window's place into the layout record that kMsgLayout handed over.
void UIExchangeAcceptWnd::StoreInfo() { WriteLayout(m_layout, *this); }

intptr_t UIExchangeAcceptWnd::ToMode(int msg, intptr_t a, intptr_t b, intptr_t c) const {
    return talk::ToMode(msg, a, b, c);
}

void UIExchangeAcceptWnd::Close(int windowId) const { g_windowMgr.DeleteWindow(windowId); }

// Replaces each decimal digit by the letter at that index. Leading zeros are skipped and inner
// ones kept, so 205 becomes "HRN". A number of 0 gives an empty string. The highest place read is
// 100000000, so the result has at most nine letters.
std::string UIExchangeAcceptWnd::NumberInLetters(uint32_t number) {
    static constexpr char kLetters[] = "ROHUTNASEW";
    std::string out;
    for (uint32_t place = 100000000; place > 0; place /= 10) {
        const uint32_t digit = number / place % 10;
        if (digit == 0 && out.empty())
            continue;
        out += kLetters[digit];
    }
    return out;
}

// Builds the extra line of the trade question. Number 205 at level 50 gives "PN : HRN     Lv.50".
// A number of 0 or below, or a level outside 1 to 99, gives an empty string, and Fill then adds no
// line.
std::string UIExchangeAcceptWnd::CodeLine(int32_t number, int32_t level) {
    if (number <= 0 || level < 1 || level > 99)
        return {};
    std::string line;
    if (g_serviceType != kServiceNoCode)
        line = "PN : " + NumberInLetters(static_cast<uint32_t>(number));
    line += g_serviceType == kServiceNv ? "     Nv." : "     Lv.";
    return line + std::to_string(level);
}

// Two argument layouts meet here. The trade window takes the name, a number and a level. The other
// users of this method take a request id and then the name, and keep the id for Answer.
void UIExchangeAcceptWnd::Fill(intptr_t a, intptr_t b, intptr_t c) {
    if (Row().windowId == kWindowId) {
        ShowText(Bracketed(Text(a), Row().questionMsg), 138);
        const std::string code = CodeLine(static_cast<int32_t>(b), static_cast<int32_t>(c));
        if (!code.empty())
            AddText(code, 138);
        return;
    }
    m_requestId = static_cast<int32_t>(a);
    ShowText(Bracketed(Text(b), Row().questionMsg));
}

// The trade answer carries only accept or refuse, because that window keeps no request id. The
// others send the stored id first and then 1 or 0.
void UIExchangeAcceptWnd::Answer(bool ok) {
    Close(Row().windowId);
    if (Row().windowId == kWindowId)
        ToMode(Row().answerMode, ok ? kTradeAccept : kTradeRefuse);
    else
        ToMode(Row().answerMode, m_requestId, ok ? 1 : 0);
}

// Rebuilds the question by sending the window its own fill message with the saved name in the slot
// its Fill reads. The other slots are 0, so a restored request has id 0 and a restored trade has
// no code line.
void UIExchangeAcceptWnd::Restore(const std::string& text, const uint8_t*, uint32_t) {
    const int arg = RestoreArgOf(Row().windowId);
    if (arg < 0)
        return;
    intptr_t args[3] = {0, 0, 0};
    args[arg] = reinterpret_cast<intptr_t>(text.c_str());
    // The trade partner's name is also kept in the game mode, so it has to be put back there as
    // well as in the text.
    if (Row().windowId == kWindowId)
        if (auto* game = dynamic_cast<CGameMode*>(g_modeMgr.m_mode))
            game->m_exchangePartnerName = text;
    SendMsg(this, Row().fillMsg, args[0], args[1], args[2], 0);
}

intptr_t UIExchangeAcceptWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    // The fill message is a value of the row and not a constant, so it cannot be a case label and
    // is compared before the switch.
    if (msg == Row().fillMsg) {
        Fill(a, b, c);
        return 0;
    }
    switch (msg) {
    case kMsgControl:
        if (a != kCtlOk && a != kCtlCancel)
            return 0;
        // Only rows marked as recorded reach the replay, and only for the two buttons, since other
        // ids have already returned.
        if (Row().recorded)
            RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                              static_cast<int32_t>(d));
        Answer(a == kCtlOk);
        return 0;
    case kMsgLayout: {
        if (Row().windowId != kWindowId)
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        m_layout = reinterpret_cast<UIRectInfo*>(a);
        if (!m_layout)
            return 0;
        UIRectInfo& r = *m_layout;
        // A layout that does not fit is replaced by 280 by 120 at 200,200. The reference leads to
        // the caller's record, so the replacement is written there too.
        if (!talk::LayoutFits(r, 280, 120))
            r.x = 200, r.y = 200, r.w = 280, r.h = 120;
        Move(r.x, r.y);
        return 0;
    }
    case kMsgRestore: {
        const uint16_t block = Row().block;
        // Only the content record is acted on. The opening and closing records just bound the
        // search, and a block without content leaves the window as it is.
        talk::ForEachInBlock(reinterpret_cast<const uint8_t*>(a), static_cast<size_t>(b), block,
                             static_cast<uint16_t>(block + 1),
                             [this, block](uint16_t type, const uint8_t* payload, uint32_t length) {
                                 if (type == block + 2)
                                     Restore(talk::RecordText(payload, length), payload, length);
                             });
        return 0;
    }
    default:
        return UIChooseSellBuyWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

std::string UIExchangeAcceptWnd::NameRecordText() const {
    if (!m_textViewer)
        return {};
    // The question is left out by the length it has in the running language; whatever the text
    // actually showed, the record never reaches before its start or past its end.
    char all[kRecordTextBytes + 1] = {};
    const int total = m_textViewer->GetAllTextLength();
    // The buffer is one byte longer than the copy limit and starts out zeroed. The strnlen below
    // measures what really arrived and stops at the limit even if no end is found.
    m_textViewer->CopyAllText(all, static_cast<int>(kRecordTextBytes));
    const size_t copied = strnlen(all, kRecordTextBytes);
    const long suffix = 2 + static_cast<long>(std::strlen(GetMsgString(Row().suffixMsg)));
    const size_t keep = static_cast<size_t>(std::clamp<long>(total - suffix, 0, static_cast<long>(copied)));
    return std::string(all, keep);
}

// The order matters to the reader of the block: the name record must stand between the opening and
// the closing one, as in 21650, 21652, 21651. A suffixMsg of 0 leaves the name out, and the block
// then only says that the window was open.
std::vector<uint8_t> UIExchangeAcceptWnd::GetStateRecords() {
    std::vector<uint8_t> out;
    const uint16_t block = Row().block;
    AppendRecord(out, block);
    if (Row().suffixMsg != 0) {
        const std::string name = NameRecordText();
        AppendRecord(out, static_cast<uint16_t>(block + 2), name.data(), name.size());
    }
    AppendRecord(out, static_cast<uint16_t>(block + 1));
    return out;
}

// ---------------------------------------------------------------- the dialogs of their own

void UIJoinGuildAcceptWnd::Fill(intptr_t a, intptr_t b, intptr_t) {
    m_requestId = static_cast<int32_t>(a);
    // The name is copied, up to 259 bytes, because the filter changes the text in place and the
    // argument is read-only.
    std::string name(Text(b), strnlen(Text(b), kRecordTextBytes));
    if (g_wordFilter.HasBannedWord(name.c_str()))
        g_wordFilter.Filter(name);
    ShowText(Bracketed(name, Row().questionMsg));
}

// Accepting also closes windows 212 to 214; refusing leaves them open. The mode gets the request
// id and the answer in both cases.
void UIJoinGuildAcceptWnd::Answer(bool ok) {
    Close(kWindowId);
    if (ok)
        for (int id : {214, 213, 212})
            Close(id);
    ToMode(Row().answerMode, m_requestId, ok ? 1 : 0, 0);
}

// A no goes to the mode at once. A yes sends nothing yet: it opens the second question and passes
// the request id on. The fill message is taken from the second window's row, because each window
// reacts only to its own.
void UIBabyAcceptWnd::Answer(bool ok) {
    Close(kWindowId);
    if (!ok) {
        ToMode(Row().answerMode, m_requestId, 0);
        return;
    }
    // Only the second question answers yes.
    if (UIWindow* second = g_windowMgr.MakeWindow(UIBabyAcceptWnd2::kWindowId))
        second->SendMsg(this, RowOf(UIBabyAcceptWnd2::kWindowId).fillMsg, m_requestId, 0, 0, 0);
}

// The second question names nobody, so the id is the only argument used.
void UIBabyAcceptWnd2::Fill(intptr_t a, intptr_t, intptr_t) {
    m_requestId = static_cast<int32_t>(a);
    ShowText(GetMsgString(Row().questionMsg));
}

// This request has two ids, and the name comes third. The name is inserted into the message text
// itself instead of standing in brackets before it.
void UIJoinFriendAcceptWnd::Fill(intptr_t a, intptr_t b, intptr_t c) {
    m_requestId = static_cast<int32_t>(a);
    m_requestId2 = static_cast<int32_t>(b);
    ShowText(FormatMsgText(GetMsgString(Row().questionMsg), {MsgArg(Text(c))}));
}

// Both ids go back with the answer, in the order in which they arrived.
void UIJoinFriendAcceptWnd::Answer(bool ok) {
    Close(kWindowId);
    ToMode(Row().answerMode, m_requestId, m_requestId2, ok ? 1 : 0);
}

void UIMixAcceptWnd::Fill(intptr_t a, intptr_t, intptr_t) {
    m_placeIndex = static_cast<int32_t>(a);
    ShowText(GetMsgString(Row().questionMsg));
}

// Accepting closes windows 160 and 161 and tells the mode. The shop lists are cleared last, so
// this method has not touched them yet when the mode gets its message. Refusing only closes the
// question and sends nothing.
void UIMixAcceptWnd::Answer(bool ok) {
    if (ok) {
        Close(160);
        Close(161);
        ToMode(Row().answerMode);
    }
    Close(kWindowId);
    if (ok)
        g_itemState.ClearShopLists();
}

void UIStarPlaceAcceptWnd::Fill(intptr_t a, intptr_t, intptr_t) {
    m_placeIndex = static_cast<int32_t>(a);
    // Kind 10 has a question of its own; every other kind uses the row's.
    ShowText(GetMsgString(a == 10 ? 1263 : Row().questionMsg));
}

// Only a yes is reported, with the kind that Fill stored. A no just closes the window.
void UIStarPlaceAcceptWnd::Answer(bool ok) {
    Close(kWindowId);
    if (ok)
        ToMode(Row().answerMode, m_placeIndex);
}

// Reads the kind back from the record instead of a name, so the text is ignored. An empty record
// returns without filling, and the window keeps the text it has.
void UIStarPlaceAcceptWnd::Restore(const std::string&, const uint8_t* payload, uint32_t length) {
    // The record holds the kind in one byte; a four-byte one is read whole.
    if (length >= 4)
        std::memcpy(&m_placeIndex, payload, 4);
    else if (length >= 1)
        m_placeIndex = payload[0];
    else
        return;
    // Sent as a normal fill message, so that Fill picks the question for the restored kind.
    SendMsg(this, Row().fillMsg, m_placeIndex, 0, 0, 0);
}

// Writes the kind as a single byte between the opening and closing records, so only its low 8 bits
// are kept: kind 10 is stored as the byte 10.
std::vector<uint8_t> UIStarPlaceAcceptWnd::GetStateRecords() {
    std::vector<uint8_t> out;
    const auto kind = static_cast<uint8_t>(m_placeIndex);
    AppendRecord(out, 21700);
    AppendRecord(out, 21702, &kind, 1);
    AppendRecord(out, 21701);
    return out;
}

// Keeps the item's index and equip location until the answer, which puts both into the packet. The
// question itself does not name the item.
void UIYourItemWnd::Fill(intptr_t a, intptr_t b, intptr_t) {
    m_itemIndex = static_cast<int32_t>(a);
    m_equipLocation = static_cast<int32_t>(b);
    ShowText(GetMsgString(Row().questionMsg));
}

void UIYourItemWnd::Answer(bool ok) {
    if (ok) {
        // Sent from here, not through the mode: the field layout is the equip request's.
        uint8_t packet[8] = {0x98, 0x09};
        const auto index = static_cast<uint16_t>(m_itemIndex);
        const auto location = static_cast<uint32_t>(m_equipLocation);
        // The bytes are shifted out one by one, low byte first, so the layout does not depend on
        // the machine: index 0x0102 becomes 02 01.
        for (int i = 0; i < 2; ++i)
            packet[2 + i] = static_cast<uint8_t>(index >> (8 * i));
        for (int i = 0; i < 4; ++i)
            packet[4 + i] = static_cast<uint8_t>(location >> (8 * i));
        // The size comes from the packet table. The clamp keeps it between the two command bytes
        // and the 8 bytes of the buffer, so a larger table value cannot read past the array.
        const int size = CVelConnection::GetPacketSize(0x0998);
        CVelConnection::GetInstance().SendPacket(std::clamp(size, 2, static_cast<int>(sizeof packet)),
                                                 packet);
    }
    Close(kWindowId);
}
