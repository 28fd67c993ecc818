/*
 * Runs the windows in which an NPC speaks to the player and gets an answer: a page of speech with
 * a next or close button, a menu, a warp list, and prompts for a number or a text. Messages fill
 * each window, and its control message turns a click into one or more mode messages. After an
 * accepted answer the menu, warp list and prompts delete themselves, while the speech window stays
 * and marks its page to be emptied by the next text. The speech page and both lists can be written
 * as a block of typed records; restoring sends the saved texts back through the same messages that
 * first filled the window.
 */
#include "ui/windows/talk/NpcDialogWnds.h"

#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateMap.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/frame/StateRecord.h"
#include "ui/windows/login/LoginShared.h"
#include "ui/windows/talk/TalkShared.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// kNpcCtlNone stands in as the enter control while the speech window has no button; a control
// message that carries it sends nothing to the mode.
constexpr int kCtlNext = 195, kNpcCtlNone = 522;
enum : int {
    kModeNext = 22,
    kModeMenuChoice = 23,
    kNpcModeEndTalk = 40,
    kModeWarp = 74,
    kModeClose = 89,
    kModeNumber = 99,
    kModeText = 165,
};
constexpr uint32_t kGuardMs = 300;
constexpr uint32_t kMailChatColour = 0x0064FFFF;
constexpr int kServicePortuguese = 12, kServiceMessageTitle = 15;

// Shared by the speech window and the menu, so a press accepted in one also holds back a quick
// press in the other. While g_guardSet is false, g_lastPress is not read.
bool g_guardSet = false;
uint32_t g_lastPress = 0;

using talk::AppendRecord;
using talk::RecordText;
using talk::ToMode;

/// A saved layout record checked against the window's own size and the screen, reset to its
/// defaults when it does not fit; the window moves to it.
UIRectInfo* TakeLayout(UIWindow* w, intptr_t a, int defaultX, int defaultY) {
    auto* r = reinterpret_cast<UIRectInfo*>(a);
    // A null record leaves the window where it is, and the caller's m_layout becomes null as well.
    if (!r)
        return nullptr;
    // The record is corrected in place and its pointer is kept rather than a copy, so it has to
    // outlive the window's use of it in StoreInfo.
    if (!talk::LayoutFits(*r, w->m_w, w->m_h))
        r->x = defaultX, r->y = defaultY, r->w = w->m_w, r->h = w->m_h;
    w->Move(r->x, r->y);
    return r;
}

/// The list box of the menu and the warp list, with their OK and cancel buttons.
UIListBox* AddChoiceList(UIFrameWnd* w) {
    auto* list = new UIListBox();
    // The lower bounds keep the list usable in a very small window: a width of 40 would leave 16,
    // so 20 is taken instead.
    list->Create(12, 26, std::max(w->m_w - 24, 20), std::max(w->m_h - 55, 30), 0);
    list->m_backRed = list->m_backGreen = list->m_backBlue = 240;
    // The list shares the OK button's id, so a control message that carries the list's id is
    // handled as OK.
    list->m_id = kCtlOk;
    w->AddChild(list);
    login_wnd::AddButton(w, "btn_ok", kCtlOk, w->m_w - 92, w->m_h - 24);
    login_wnd::AddButton(w, "btn_cancel", kCtlCancel, w->m_w - 46, w->m_h - 24);
    w->m_enterControlId = kCtlOk;
    return list;
}

/// Message 27 again for each entry record of a restore block; true when the block's end was read.
bool RestoreEntries(UIWindow* w, intptr_t records, intptr_t length, uint16_t begin, uint16_t entry,
                    uint16_t end) {
    bool ended = false;
    talk::ForEachInBlock(reinterpret_cast<const uint8_t*>(records), static_cast<size_t>(length), begin, end,
                         [&](uint16_t type, const uint8_t* payload, uint32_t n) {
                             if (type == entry) {
                                 // The string lives only for this one message, so whoever handles
                                 // kMsgEntry must copy the text, as both list windows do.
                                 const std::string text = RecordText(payload, n);
                                 w->SendMsg(w, kMsgEntry, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0);
                             }
                             // Once true it stays true. A block that breaks off before its end
                             // record gives false, and the warp list then adds no closing row.
                             ended = ended || type == end;
                         });
    return ended;
}

// Guards the index before it is used on a vector: a missing list, a negative selection and one
// past the last row all count as no selection.
bool HasSelection(const UIListBox* list) {
    return list && list->m_selected >= 0 && list->m_selected < list->Count();
}

} // namespace

namespace talk {

// Gives only the text to show; the warp list keeps the raw name beside it for the answer. Both
// special words are matched by exact case, so "random" would be looked up as a map name. Null
// gives an empty text.
std::string WarpEntryText(const char* name) {
    if (!name)
        return {};
    if (std::strcmp(name, "Random") == 0)
        return GetMsgString(212);
    if (std::strcmp(name, "cancel") == 0)
        return GetMsgString(218);
    return g_mapState.GetMapDisplayName(g_mapState.GetRswName(name));
}

// Accepts a press only when 300 ms have passed since the last accepted one. A refused press does
// not move the time: of presses at 0, 200 and 310 ms, the second is refused and the third
// accepted. Calling this uses up the press, so it belongs only where a click is really being
// handled.
bool AcceptDialogueButtonPress() {
    const uint32_t now = plat::TimeMs();
    // The unsigned difference stays right when the millisecond counter wraps: a last press 100 ms
    // before the wrap and a new one 100 ms after it give 200, which is refused.
    if (g_guardSet && now - g_lastPress < kGuardMs)
        return false;
    g_guardSet = true;
    g_lastPress = now;
    return true;
}

void ResetDialogueButtonGuard() { g_guardSet = false; }

// True tells the caller to drop the message it is handling. Each refusal also writes a chat line,
// so this is not a silent test and should be called once per message.
bool RefusedWhileComposingMail() {
    if (!g_windowMgr.GetWindow(kWndZizozCompose))
        return false;
    g_windowMgr.SendMsg(kMsgChatLine, reinterpret_cast<intptr_t>(GetMsgString(2730)), kMailChatColour, 0, 0);
    return true;
}

// Reads leading blanks, one optional sign and then digits, and stops at the first other character:
// " -12ab" gives -12 and "abc" gives 0. Values out of range are held at the nearest int32_t limit
// instead of wrapping.
int32_t ParsePromptNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int64_t value = 0;
    // The limit is one above the largest int32_t, so that the magnitude of the smallest one,
    // 2147483648, can still be held and negated. Clamping at each digit also keeps the 64-bit
    // product from overflowing, however long the input is.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    if (negative)
        return static_cast<int32_t>(-value);
    // A positive value may still be one too high here: "2147483648" is brought down to 2147483647.
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

// Returns false for an entry that must not get a row, and then leaves the output untouched. The
// menu still counts such an entry, so the numbers of later rows do not shift.
bool MenuEntryText(const std::string& entry, std::string* shown) {
    if (entry.find(GetMsgString(666)) != std::string::npos)
        return false;
    static constexpr std::string_view kItemTag = "^nItemID^";
    if (entry.compare(0, kItemTag.size(), kItemTag) == 0) {
        size_t digits = 0;
        while (kItemTag.size() + digits < entry.size() && entry[kItemTag.size() + digits] >= '0' &&
               entry[kItemTag.size() + digits] <= '9')
            ++digits;
        // Nine digits always fit an int, while ten could make std::stoi throw. A tag with no
        // digits or too many is shown as plain text. For "^nItemID^501" the row shows the base
        // name of item 501, and whatever follows the digits is dropped; id 0 gives an empty row.
        if (digits >= 1 && digits <= 9) {
            const int id = std::stoi(entry.substr(kItemTag.size(), digits));
            shown->clear();
            if (id != 0) {
                CItemRecord item;
                item.SetItemId(id);
                item.GetBaseName(*shown);
            }
            return true;
        }
    }
    *shown = entry;
    return true;
}

} // namespace talk

// ---------------------------------------------------------------- UISayDialogWnd

UISayDialogWnd::~UISayDialogWnd() = default;

void UISayDialogWnd::OnCreate(int cx, int cy) {
    m_textViewer = new UITextViewer();
    // The viewer ends 30 above the window's bottom edge, which keeps it clear of the buttons
    // placed at 24 above that edge. Resize must use the same margins.
    m_textViewer->Create(10, 10, cx - 20, cy - 40, 0);
    AddChild(m_textViewer);
    m_npcId = 0;
    m_enterControlId = kNpcCtlNone;
    m_clearOnText = 0;
}

void UISayDialogWnd::Resize(int cx, int cy) {
    UIFrameWnd::Resize(cx, cy);
    if (m_textViewer)
        m_textViewer->Resize(cx - 20, cy - 40);
}

void UISayDialogWnd::StoreInfo() { WriteLayout(m_layout, *this); }

void UISayDialogWnd::OnDraw() {
    m_retiredButtons.clear();
    DrawSysBox(0, 0, m_w, m_h);
}

// Buttons are laid from right to left with gaps of 4. In a window 300 wide the first button of
// width 42 goes to 254; the second starts from 296 - 46 = 250 and goes to 208.
int UISayDialogWnd::GetNextButtonX(int buttonWidth) const {
    int x = m_w - 4;
    for (const UIBitmapButton* b : m_buttons)
        x -= b->m_w + 4;
    return x - buttonWidth;
}

void UISayDialogWnd::AddButton(int id, const char* name) {
    const std::string base = plat::codepage::K("유저인터페이스\\") + (name ? name : "");
    auto* button = new UIBitmapButton();
    // The bitmaps come first because Create takes its size from them. The place is then worked out
    // before the button joins m_buttons, or GetNextButtonX would count the button itself.
    button->SetBitmapName((base + ".bmp").c_str(), 0);
    button->SetBitmapName((base + "_a.bmp").c_str(), 1);
    button->SetBitmapName((base + "_b.bmp").c_str(), 2);
    button->Create(button->m_bitmapWidth, button->m_bitmapHeight);
    button->Move(GetNextButtonX(button->m_w), m_h - 24);
    button->m_id = id;
    AddChild(button);
    m_buttons.push_back(button);
}

void UISayDialogWnd::RemoveButton(int id) {
    auto it =
        std::find_if(m_buttons.begin(), m_buttons.end(), [&](UIBitmapButton* b) { return b->m_id == id; });
    if (it == m_buttons.end())
        return;
    // The button may be the one whose click is running: it is unlinked now and freed at the next
    // drawing, when no click is under way.
    UIBitmapButton* button = *it;
    // Once out of the vector, the button no longer counts in GetNextButtonX, so a new button added
    // before the next drawing can take its place.
    m_buttons.erase(it);
    button->Move(m_w, m_h);
    RemoveChild(button, false);
    g_windowMgr.ForgetWindowTree(button);
    m_retiredButtons.emplace_back(button);
}

intptr_t UISayDialogWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (talk::RefusedWhileComposingMail())
        return 0;
    switch (msg) {
    case kMsgText:
        if (a && m_textViewer) {
            // The old page is emptied only when new text arrives, so it stays readable between the
            // click and the NPC's next words. Further texts of the same page are appended, since
            // the mark is cleared here.
            if (m_clearOnText) {
                m_textViewer->ClearItems();
                m_clearOnText = 0;
            }
            m_textViewer->SendMsg(this, kMsgAddViewerText, a, c, 1, 0);
        }
        m_npcId = static_cast<int32_t>(b);
        Invalidate();
        return 0;
    case kMsgNext:
    case kMsgNpcClose:
        // The button gets the id kCtlNext in both cases, so kMsgDropButton can remove either kind.
        // What differs is the picture, the enter control and the mode message kept in m_buttonMsg.
        m_enterControlId = msg == kMsgNext ? kCtlNext : kCtlClose;
        m_buttonMsg = msg == kMsgNext ? kModeNext : kModeClose;
        SendMsg(this, kMsgAddButton, kCtlNext,
                reinterpret_cast<intptr_t>(msg == kMsgNext ? "btn_next" : "btn_close"), 0, 0);
        Invalidate();
        return 0;
    case kMsgDropButton:
        m_enterControlId = kNpcCtlNone;
        SendMsg(this, kMsgRemoveButton, kCtlNext, 0, 0, 0);
        Invalidate();
        return 0;
    case kMsgAddButton:
        AddButton(static_cast<int>(a), reinterpret_cast<const char*>(b));
        return 0;
    case kMsgRemoveButton:
        RemoveButton(static_cast<int>(a));
        return 0;
    case kMsgAnswer:
        // Replaces the mode message that the present button will send, without touching the button
        // itself.
        m_buttonMsg = static_cast<int32_t>(a);
        return 0;
    case kMsgClearText:
        if (m_textViewer)
            m_textViewer->ClearItems();
        Invalidate();
        return 0;
    case kMsgUp:
    case kMsgDown:
        if (m_textViewer)
            m_textViewer->SendMsg(this, msg, 0, 0, 0, 0);
        return 0;
    case kMsgControl:
        // The event is recorded before the press guard is asked, so refused presses are recorded
        // too. m_buttonMsg goes in as the fourth value and comes back as d during playback, where
        // it decides which mode message is sent.
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                          m_buttonMsg);
        if (g_replayPlaying)
            m_buttonMsg = static_cast<int32_t>(d);
        if (a == kCtlNext) {
            if (!talk::AcceptDialogueButtonPress())
                return 0;
            ToMode(m_buttonMsg, m_npcId, kCtlNext);
            m_clearOnText = 1;
            // Dropping the button after the answer keeps a page from being answered twice through
            // it; the next page has to bring its own button.
            SendMsg(this, kMsgDropButton, 0, 0, 0, 0);
        } else if (a != kNpcCtlNone) {
            ToMode(m_buttonMsg, m_npcId, a);
        }
        return 0;
    case kMsgLayout:
        m_layout = TakeLayout(this, a, 200, 100);
        return 0;
    case kMsgRestore:
        Restore(reinterpret_cast<const uint8_t*>(a), static_cast<size_t>(b));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UISayDialogWnd::Restore(const uint8_t* records, size_t length) {
    // Lines go back through kMsgText, so a window still marked for clearing is emptied by the
    // first of them. The flag is copied only from a payload of at least 4 bytes.
    talk::ForEachInBlock(records, length, 22500, 22501,
                         [this](uint16_t type, const uint8_t* payload, uint32_t n) {
                             if (type == 22503) {
                                 const std::string text = RecordText(payload, n);
                                 SendMsg(this, kMsgText, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0);
                             } else if (type == 22504 && n >= 4) {
                                 std::memcpy(&m_clearOnText, payload, 4);
                             }
                         });
}

std::vector<uint8_t> UISayDialogWnd::GetStateRecords() {
    std::vector<uint8_t> out;
    AppendRecord(out, 22500);
    if (m_textViewer)
        for (const std::string& line : m_textViewer->m_items)
            AppendRecord(out, 22503, line.data(), line.size());
    // The flag has to follow the lines. Read before them, a value of 1 would be used up by the
    // first restored line, and the page would no longer be marked for clearing.
    AppendRecord(out, 22504, &m_clearOnText, 4);
    AppendRecord(out, 22501);
    return out;
}

// ---------------------------------------------------------------- UIChooseWnd

void UIChooseWnd::OnCreate(int, int) { m_list = AddChoiceList(this); }

void UIChooseWnd::OnDraw() { DrawSysBox(0, 0, m_w, m_h); }

void UIChooseWnd::StoreInfo() { WriteLayout(m_layout, *this); }

intptr_t UIChooseWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (talk::RefusedWhileComposingMail())
        return 0;
    switch (msg) {
    case kMsgEntry: {
        const char* text = reinterpret_cast<const char*>(a);
        if (!text)
            return 0;
        // Counted before the entry is filtered, so m_entryNumbers holds places in the NPC's own
        // list and not row numbers. If the second of three entries is hidden, the two rows shown
        // have numbers two apart.
        ++m_entryCount;
        std::string shown;
        if (talk::MenuEntryText(text, &shown) && m_list) {
            m_list->AddItem(shown.c_str());
            m_entryNumbers.push_back(m_entryCount);
        }
        Invalidate();
        return 0;
    }
    case kMsgNpcId:
        m_npcId = static_cast<int32_t>(a);
        return 0;
    case kMsgControl:
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                          static_cast<int32_t>(d));
        if (a == kCtlOk) {
            if (!talk::AcceptDialogueButtonPress())
                return 0;
            // With no rows there is nothing to choose, so OK is passed on as cancel and the NPC
            // still gets an answer.
            if (!m_list || m_list->Count() == 0)
                return SendMsg(this, kMsgControl, kCtlCancel, 0, 0, 0);
            // Without a valid selection the menu stays open and sends nothing. The press has
            // already been taken by the guard, so another OK within 300 ms is refused.
            if (!HasSelection(m_list) || static_cast<size_t>(m_list->m_selected) >= m_entryNumbers.size())
                return 0;
            const int32_t number = m_entryNumbers[static_cast<size_t>(m_list->m_selected)] + 1;
            const int32_t npc = m_npcId;
            ToMode(kModeMenuChoice, number, npc);
            g_windowMgr.DeleteWindow(kWindowId);
        } else if (a == kCtlCancel) {
            // The answer -1 means that nothing was chosen; it goes out before the message that
            // ends the talk.
            ToMode(kModeMenuChoice, -1, m_npcId);
            ToMode(kNpcModeEndTalk);
        }
        return 0;
    case kMsgUp:
    case kMsgDown:
        if (m_list)
            m_list->SendMsg(this, msg, 0, 0, 0, 0);
        return 0;
    case kMsgLayout:
        m_layout = TakeLayout(this, a, 200, 300);
        return 0;
    case kMsgRestore: {
        RestoreEntries(this, a, b, 21900, 21903, 21901);
        // A restored menu takes over the answer, so the speech window loses its next or close
        // button.
        if (UIWindow* say = g_windowMgr.GetWindow(UISayDialogWnd::kWindowId))
            say->SendMsg(this, kMsgDropButton, 0, 0, 0, 0);
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

std::vector<uint8_t> UIChooseWnd::GetStateRecords() {
    std::vector<uint8_t> out;
    AppendRecord(out, 21900);
    // Rows are saved as they are shown, with an item tag already turned into the item's name.
    if (m_list)
        for (const std::string& row : m_list->m_items)
            AppendRecord(out, 21903, row.data(), row.size());
    AppendRecord(out, 21901);
    return out;
}

// ---------------------------------------------------------------- UIChooseWarpWnd

void UIChooseWarpWnd::OnCreate(int, int) {
    auto* title = new UIStaticText();
    title->Create(m_w - 30, 15);
    title->Move(12, 9);
    title->SetFont(0, 12, 0);
    title->SetText(GetMsgString(213));
    AddChild(title);
    m_list = AddChoiceList(this);
}

void UIChooseWarpWnd::OnDraw() { DrawSysBox(0, 0, m_w, m_h); }

intptr_t UIChooseWarpWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgSkillId:
    case kMsgNpcId:
        // Both messages fill the same field, which goes back with the answer.
        m_skillId = static_cast<int32_t>(a);
        return 0;
    case kMsgEntry: {
        const char* name = reinterpret_cast<const char*>(a);
        if (!name || !m_list)
            return 0;
        // Row i of the list and m_names[i] belong together: the row shows the translated text, the
        // vector keeps the name the answer needs. Both must grow in the same step, which is why
        // the null checks come before either.
        m_list->AddItem(talk::WarpEntryText(name).c_str());
        m_names.emplace_back(name);
        Invalidate();
        return 0;
    }
    case kMsgControl:
        RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                          static_cast<int32_t>(d));
        if (a == kCtlOk) {
            if (!HasSelection(m_list) || static_cast<size_t>(m_list->m_selected) >= m_names.size())
                return 0;
            const std::string name = m_names[static_cast<size_t>(m_list->m_selected)];
            const int32_t skill = m_skillId;
            // The name is a local copy, so the pointer holds for the length of this call only. The
            // window is deleted after the answer has gone out.
            ToMode(kModeWarp, reinterpret_cast<intptr_t>(name.c_str()), skill);
            g_windowMgr.DeleteWindow(kWindowId);
        } else if (a == kCtlCancel) {
            const int32_t skill = m_skillId;
            // The cancel button sends the same word as the list's own "cancel" row, so both ways
            // out give the same answer.
            ToMode(kModeWarp, reinterpret_cast<intptr_t>("cancel"), skill);
            g_windowMgr.DeleteWindow(kWindowId);
        }
        return 0;
    case kMsgUp:
    case kMsgDown:
        if (m_list)
            m_list->SendMsg(this, msg, 0, 0, 0, 0);
        return 0;
    case kMsgRestore:
        // The list always ends with the way out.
        if (RestoreEntries(this, a, b, 21950, 21953, 21951))
            SendMsg(this, kMsgEntry, reinterpret_cast<intptr_t>("cancel"), 0, 0, 0);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

std::vector<uint8_t> UIChooseWarpWnd::GetStateRecords() {
    std::vector<uint8_t> out;
    AppendRecord(out, 21950);
    // The way out that ends the list is not kept: the block's end puts it back.
    size_t kept = m_names.size();
    // Only a "cancel" in the last place is left out. Saving and restoring a list of two maps and
    // "cancel" therefore writes two records and gives three rows again, not four.
    if (kept > 0 && m_names.back() == "cancel")
        --kept;
    for (size_t i = 0; i < kept; ++i)
        AppendRecord(out, 21953, m_names[i].data(), m_names[i].size());
    AppendRecord(out, 21951);
    return out;
}

// ---------------------------------------------------------------- number and text prompts

void UINpcEditDialogWnd::BuildPrompt(int maxLength, const char* text) {
    m_edit = new UIEditCtrl();
    m_edit->Create(m_w - 77, 16);
    m_edit->Move(15, 22);
    m_edit->SetMaxLength(maxLength);
    m_edit->SetBackColor(232, 232, 232);
    // The text is set before SelectAll, so the first key typed replaces the "0" of the number
    // prompt.
    m_edit->SetText(text);
    AddChild(m_edit);
    g_windowMgr.SetFocus(m_edit);
    m_edit->SelectAll();
    login_wnd::AddButton(this, "btn_ok", kCtlOk, m_w - 55, m_h - 32);
    m_enterControlId = kCtlOk;
}

void UINpcEditDialogWnd::OnCreate(int, int) {
    // Twelve characters can hold more than an int32_t, so the parser's clamping matters here.
    BuildPrompt(12, "0");
    m_npcId = -1;
}

void UINpcEditDialogWnd::OnDraw() {
    DrawSysBox(0, 0, m_w, m_h);
    const char* title = g_serviceType == kServicePortuguese     ? "Insira o Numero"
                        : g_serviceType == kServiceMessageTitle ? GetMsgString(928)
                                                                : "Input number ";
    TextOut(15, 6, title, 0, 0, 12, 0, 0);
}

intptr_t UINpcEditDialogWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) {
    if (talk::RefusedWhileComposingMail())
        return 0;
    if (msg == kMsgNpcId) {
        m_npcId = static_cast<int32_t>(a);
        return 0;
    }
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                      static_cast<int32_t>(d));
    // An empty field sends nothing and keeps the prompt open. A field without digits does send an
    // answer, the number 0. Other controls are recorded but have no effect here.
    if (a == kCtlOk && m_edit && m_edit->GetTextLength() > 0) {
        const int32_t value = talk::ParsePromptNumber(m_edit->GetText());
        const int32_t npc = m_npcId;
        ToMode(kModeNumber, npc, value);
        g_windowMgr.DeleteWindow(kWindowId);
    }
    return 0;
}

// The window owns the item tag helper, which exists only while an item link is being handled;
// OnDraw may free it earlier.
UINpcTextEditDialogWnd::~UINpcTextEditDialogWnd() { delete m_itemTag; }

void UINpcTextEditDialogWnd::OnCreate(int, int) {
    BuildPrompt(70, "");
    m_edit->m_id = kEditId;
    m_npcId = -1;
}

void UINpcTextEditDialogWnd::OnDraw() {
    DrawSysBox(0, 0, m_w, m_h);
    if (!m_itemTag || !m_edit)
        return;
    // The player can edit the text at any time, so the tags are worked out again from the current
    // text at each drawing. When none is left the helper is freed, and InsertItemLink makes a new
    // one when needed.
    m_itemTag->SetSourceText(m_edit->GetText(), m_edit->m_w);
    m_itemTag->BuildDisplayText();
    if (m_itemTag->m_lastTagCount == 0) {
        delete m_itemTag;
        m_itemTag = nullptr;
    }
}

void UINpcTextEditDialogWnd::InsertItemLink(const CItemRecord& item) {
    if (!m_edit)
        return;
    if (!m_itemTag)
        m_itemTag = new UIItemTagOnMegaPhone();
    const std::string name = item.GetDisplayName();
    // The check comes before the field is changed, so a link that is refused leaves the player's
    // text as it was.
    if (!m_itemTag->AcceptTag(name, m_edit->m_w))
        return;
    // The helper must know the present text before it builds the text with the link; the item
    // itself is added last, once the field holds its name.
    m_itemTag->SetSourceText(m_edit->GetText(), m_edit->m_w);
    m_edit->SetText(m_itemTag->MakeLinkText(name).c_str());
    m_edit->MoveCaretToEnd();
    m_itemTag->AddItemTag(item, 0x0012B8A4);
}

intptr_t UINpcTextEditDialogWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                         intptr_t d) {
    // Control messages skip the mail check here, unlike in the number prompt, so OK still works
    // while a mail is being written and no chat line appears.
    if (msg != kMsgControl && talk::RefusedWhileComposingMail())
        return 0;
    if (msg == kMsgNpcId) {
        m_npcId = static_cast<int32_t>(a);
        return 0;
    }
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                      static_cast<int32_t>(d));
    // The recorded event carries four numbers and no text, so playback puts in a fixed word;
    // without it an empty field would fail the length test below.
    if (g_replayPlaying && m_edit)
        m_edit->SetText(plat::codepage::K("임시").c_str());
    if (a == kCtlOk && m_edit && m_edit->GetTextLength() > 0)
        SendText();
    return 0;
}

// Expects m_edit to exist, which the caller has checked. The window is deleted only when the text
// passes both tests; otherwise it stays open for another try.
void UINpcTextEditDialogWnd::SendText() {
    std::string text = m_edit->GetText();
    // Only the first line is sent: "ab\ncd" becomes "ab". The field is changed too, so that what
    // is read from it below matches the shortened text.
    if (const size_t lf = text.find('\n'); lf != std::string::npos) {
        text.resize(lf);
        m_edit->SetText(text.c_str());
    }
    if (!g_wordFilter.IsClean(text.c_str())) {
        // The refused text stays in the field, coloured red, so the player can correct it.
        m_edit->SetTextColor(255, 0, 0, 0xFFFFFFFFu);
        g_windowMgr.SendMsg(kMsgChatLine, reinterpret_cast<intptr_t>(GetMsgString(14)), kRed, 0, 0);
        return;
    }
    const std::string sendText = m_edit->GetSendText();
    const std::string tagText = m_itemTag ? m_itemTag->m_convertedText : std::string();
    // A link may come from the field or from the tag helper, but not from both, and not written as
    // a tag in the text itself. In those cases the field is emptied and the player is told.
    if (CTagCodec::HasLinkTag(text) || (!sendText.empty() && !tagText.empty())) {
        m_edit->SetText("");
        g_windowMgr.SendMsg(kMsgChatLine, reinterpret_cast<intptr_t>(GetMsgString(3042)), kRed, 0, 0);
        return;
    }
    // At most one of the two is filled after the test above, so this choice loses nothing. With
    // neither, the mode message gets 0 in place of a link.
    const std::string link = !sendText.empty() ? sendText : tagText;
    const int32_t npc = m_npcId;
    ToMode(kModeText, npc, reinterpret_cast<intptr_t>(text.c_str()),
           link.empty() ? 0 : reinterpret_cast<intptr_t>(link.c_str()));
    g_windowMgr.DeleteWindow(kWindowId);
}
