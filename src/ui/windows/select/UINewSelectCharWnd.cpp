/*
 * Shows an account's character slots page by page, with the chosen character's details beside
 * them, and turns clicks and keys into login requests. The mode owns the records and `Record`
 * fetches them anew at each use, while `OnCreate` caches looks, empty flags and character ids by
 * slot number over all pages. `m_page` and `m_pageIndex` hold the choice; after either changes,
 * `SetChosenSlot` must copy it to `g_curCharInfo` and `RefreshInfo` must bring labels and buttons
 * in line. Controls report through `SendMsg` as message 6 with their id in `a`. `OnDraw` also
 * reapplies slot locks and the state of the delete button, as a deletion time can pass while the
 * window is open.
 */
#include "ui/windows/select/UINewSelectCharWnd.h"

#include "Contents/AccountLinkedUserData/AccountLinkedUserDataMgr.h"
#include "app/ClientInfo.h"
#include "app/DateTime.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/SoundMgr.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/CharacterInfo.h"
#include "mode/LoginHelpers.h"
#include "mode/LoginMode.h"
#include "mode/LoginPackets.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStatePlayer.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <string>

namespace {

std::string SelectBmp(const char* name) {
    return plat::codepage::K("유저인터페이스\\select_character_ver3\\") + name;
}

// Read afresh at each use and may be null, so callers test it before sending.
CMode* SelectMode() { return g_modeMgr.m_mode; }

// With `buttonSet` 0 the box only informs; the callers that need a yes or no pass 2 and compare
// the result with `MB_RESULT_YES`.
int SelectBox(const std::string& text, int buttonSet = 0) {
    return g_windowMgr.ShowMessageBox(text.c_str(), buttonSet, 1, 0, 0, BoxTitle(), 280, 120, 0);
}

/// When the character's deletion was asked for to take effect, 0 when it was not: the record's
/// field is the server's unsigned 32-bit time, which passes 2038.
uint32_t DeletionTime(const CHARACTER_INFO& r) {
    return static_cast<uint32_t>(r.Get(CHARACTER_INFO::DELETEDATE));
}

// Zero means no deletion is pending and so never counts as passed. Widening the unsigned value to
// 64 bits keeps times after 2038 positive.
bool DeletionPassed(const CHARACTER_INFO& r) {
    const uint32_t t = DeletionTime(r);
    return t != 0 && CDateTime(int64_t{t}).IsPast();
}

} // namespace

UINewSelectCharWnd::UINewSelectCharWnd() {
    const AccountValues& acc = g_loginState.m_account;
    m_slotSum = acc.normalSlots + acc.premiumSlots + acc.billingSlots;
    int n = m_slotSum;
    const int highest = CLoginMode::GetHighestSlotOfLoginMode();
    // A character may sit in a slot above the account's own total. The grid then grows to include
    // it: with 9 slots and a highest used slot of 11, `n` becomes 12.
    if (highest + 1 >= n)
        n = highest + 1;
    // Rounds up to whole pages, with at least one. If a page held 15 slots, 17 slots would give
    // (17 + 14) / 15 = 2 pages and 30 places in `m_totalSlots`.
    m_pageCount = std::max(1, (n + kSlotsPerPage - 1) / kSlotsPerPage);
    m_totalSlots = m_pageCount * kSlotsPerPage;
    m_looks.resize(static_cast<size_t>(m_totalSlots));
    // Each slot counts as empty until `OnCreate` finds its record. Both vectors are indexed by
    // absolute slot, so an index must stay below `m_totalSlots`.
    m_emptyFlags.assign(static_cast<size_t>(m_totalSlots), 1);
    m_startTime = plat::TimeMs();
    // -1 means that no slot move has been started.
    m_moveSource = -1;
}

UINewSelectCharWnd::~UINewSelectCharWnd() = default;

// The mode returns the record's address as an integer. Callers also write through it, as the sex
// correction and the rename do. The result is null without a mode or when the slot has no
// character.
CHARACTER_INFO* UINewSelectCharWnd::Record(int slot) const {
    CMode* mode = SelectMode();
    return mode ? reinterpret_cast<CHARACTER_INFO*>(mode->SendMsg(CLoginMode::MSG_FIND_CHAR, slot, 0, 0))
                : nullptr;
}

// Only the low byte of the slot number is kept, so slot 256 would be stored as 0.
void UINewSelectCharWnd::SetChosenSlot() { g_curCharInfo.Set(CHARACTER_INFO::CHARNUM, ChosenSlot() & 0xFF); }

void UINewSelectCharWnd::OnCreate(int cx, int) {
    using plat::codepage::K;
    {
        plat::Registry key;
        uint32_t value = 0;
        // The saved value is an absolute slot number, split into page and place: 32 with 15 slots
        // per page is page 2, place 2. If the key or value is missing, both members keep their
        // initial values.
        if (key.Open(plat::Registry::LocalMachine, g_setupKey) && key.QueryDword("CURSLOT", value)) {
            m_page = static_cast<int>(value / kSlotsPerPage);
            m_pageIndex = static_cast<int>(value % kSlotsPerPage);
            // The saved slot can belong to an account with more pages. Only the page falls back to
            // 0; the place within the page is a remainder and is always in range.
            if (m_page < 0 || m_page >= m_pageCount)
                m_page = 0;
        }
    }
    SetChosenSlot();
    for (int i = 0; i < kSlotsPerPage; ++i) {
        auto* slot = new UISlotBmpButton(i);
        slot->m_id = ID_SLOT;
        slot->SendMsg(nullptr, kMsgSlotKind, 0, 0, 0, 0);
        slot->SetBitmapName(SelectBmp("img_slot_lock.bmp").c_str(), 3);
        slot->Create(157, 195);
        // Five buttons to a row, each 157 by 195. Button 7 is column 2, row 1, and lands at 324,
        // 216.
        slot->Move((i % 5) * 157 + 10, (i / 5) * 195 + 21);
        AddChild(slot);
        slot->SetCharacter(m_page * kSlotsPerPage + i);
        slot->SendMsg(nullptr, kMsgSelectLook, i == m_pageIndex ? 1 : 0, 0, 0, 0);
        m_slotButtons.push_back(slot);
    }
    auto* info = new UIStaticBitmap();
    info->SetBitmap(SelectBmp("img_info.bmp").c_str());
    info->Create(info->m_w, info->m_h);
    info->Move(809, 26);
    AddChild(info);
    auto* close = new UIBitmapButton();
    close->SetBitmapName(SelectBmp("bt_close2_normal.bmp").c_str(), 0);
    close->SetBitmapName(SelectBmp("bt_close2_over.bmp").c_str(), 1);
    close->SetBitmapName(SelectBmp("bt_close2_press.bmp").c_str(), 2);
    close->m_id = ID_CLOSE;
    // The size comes from the loaded bitmap, so the images must be set before `Create`; the
    // minimum of 1 avoids a zero-sized button.
    close->Create(std::max(close->m_bitmapWidth, 1), std::max(close->m_bitmapHeight, 1));
    close->Move(cx - 52, 5);
    AddChild(close);

    const bool secondPassword = g_loginState.m_account.secondPasswordState == 1;
    m_secondPasswordButton = new UIBitmapButton();
    m_secondPasswordButton->SetBitmapName(K("유저인터페이스\\btn_big_used.bmp").c_str(), 0);
    m_secondPasswordButton->SetBitmapName(K("유저인터페이스\\btn_big_used_a.bmp").c_str(), 1);
    m_secondPasswordButton->SetBitmapName(K("유저인터페이스\\btn_big_used_b.bmp").c_str(), 2);
    m_secondPasswordButton->m_id = ID_SECOND_PASSWORD;
    m_secondPasswordButton->Create(std::max(m_secondPasswordButton->m_bitmapWidth, 1),
                                   std::max(m_secondPasswordButton->m_bitmapHeight, 1));
    m_secondPasswordButton->Move(200, 334);
    AddChild(m_secondPasswordButton);
    // The label has to exist before the calls below, because `ActivateControl` and
    // `DeactivateControl` test only the button for null and then use both.
    m_secondPasswordLabel = new UIStaticText();
    m_secondPasswordLabel->Create(50, 15);
    m_secondPasswordLabel->Move(140, 338);
    m_secondPasswordLabel->SetText(GetMsgString(1899));
    AddChild(m_secondPasswordLabel);
    if (secondPassword)
        ActivateControl(ID_SECOND_PASSWORD);
    else
        DeactivateControl(ID_SECOND_PASSWORD);

    auto makeTextButton = [&](const char* normal, const char* over, const char* press, const char* disabled,
                              int x, int y, int id, int msg, int height, int weight, int colour) {
        auto* b = new UIBmpTextButton();
        b->SetBitmapName(SelectBmp(normal).c_str(), 0);
        b->SetBitmapName(SelectBmp(over).c_str(), 1);
        b->SetBitmapName(SelectBmp(press).c_str(), 2);
        b->SetBitmapName(SelectBmp(disabled).c_str(), 3);
        b->m_id = id;
        b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
        b->Move(x, y);
        b->SetCaption(GetMsgString(msg));
        // Captions are added for states 0 to 2 only. A button that needs text in its disabled
        // state 3 gets a separate caption from the caller, in its own colour.
        for (int key = 0; key < 3; ++key)
            b->AddCaption(key, height, colour, weight, 0, -1000, -1000);
        AddChild(b);
        return b;
    };
    m_reserveButton = makeTextButton("bt_info_normal.bmp", "bt_info_over.bmp", "bt_info_press.bmp",
                                     "bt_info_normal.bmp", 830, 322, ID_RESERVE, 3339, 12, 400, 0x313131);
    m_reserveButton->AddCaption(3, 12, 0x909090, 400, 0, -1000, -1000);
    m_cancelButton =
        makeTextButton("bt_info_normal.bmp", "bt_info_over.bmp", "bt_info_press.bmp", "bt_info_normal.bmp",
                       830, 322, ID_CANCEL_RESERVE, 3340, 12, 400, 0x313131);
    // This button shares its position with the reserve button. It stays hidden until
    // `RefreshReservationButtons` finds a pending deletion on the chosen character.
    m_cancelButton->SetShow(0);
    m_startButton = makeTextButton("bt_gameStart_off.bmp", "bt_gameStart_over.bmp", "bt_gameStart_press.bmp",
                                   "bt_gameStart_off.bmp", 816, 407, ID_START, 3341, 18, 700, 0xFFFFFF);
    m_startButton->AddCaption(3, 18, 8352988, 700, 0, -1000, -1000);
    m_deleteButton = makeTextButton("bt_info_normal.bmp", "bt_info_over.bmp", "bt_info_press.bmp",
                                    "bt_info_normal.bmp", 830, 351, ID_DELETE, 3342, 12, 400, 0x313131);
    m_deleteButton->SetShow(0);

    m_leftButton = new UIBitmapButton();
    m_leftButton->m_id = ID_PAGE_LEFT;
    m_rightButton = new UIBitmapButton();
    m_rightButton->m_id = ID_PAGE_RIGHT;
    // Must run before the two `Create` calls, which take their sizes from the bitmaps loaded here.
    SetPageArrows();
    m_leftButton->Create(std::max(m_leftButton->m_bitmapWidth, 1), std::max(m_leftButton->m_bitmapHeight, 1));
    m_leftButton->Move(830, 558);
    AddChild(m_leftButton);
    m_rightButton->Create(std::max(m_rightButton->m_bitmapWidth, 1),
                          std::max(m_rightButton->m_bitmapHeight, 1));
    m_rightButton->Move(939, 558);
    AddChild(m_rightButton);

    m_titleText = new UIStaticText();
    m_titleText->Create(100, 20);
    m_titleText->SetFont(0, 12, 700);
    m_titleText->SetColor(87, 102, 145);
    AddChild(m_titleText);
    CentreText(m_titleText, GetMsgString(3343), 538);
    m_pageText = new UIStaticText();
    m_pageText->Create(100, 20);
    m_pageText->SetFont(0, 18, 700);
    m_pageText->SetColor(255, 255, 255);
    AddChild(m_pageText);
    WritePageText();

    for (int i = 0; i < 12; ++i) {
        auto* label = new UIStaticText();
        label->Create(107, 15);
        // The first eleven labels run downwards 17 pixels apart, from 133 to 303. The twelfth, the
        // map name, goes above them at 116, so its place in the list differs from its place on
        // screen.
        label->Move(868, i < 11 ? 133 + 17 * i : 116);
        label->SetFont(0, 11, 400);
        AddChild(label);
        m_infoLabels.push_back(label);
    }
    // Covers every page, not just the visible one, so that turning a page needs no new looks or
    // flags.
    for (int s = 0; s < m_totalSlots; ++s) {
        CHARACTER_INFO* r = Record(s);
        if (!r)
            continue;
        // 99 stands for the account's sex. It is replaced in the record first, because the job
        // check and the look built below both need the real value.
        if (r->GetSex() == 99)
            r->Set(CHARACTER_INFO::SEX, g_loginState.m_account.accountSex);
        // A job that does not fit the sex ends the session: the message names the slot, the mode
        // is told to quit, and the loop stops with the later slots still marked empty.
        if (IsJobWrongForSex(r->GetJob(), r->GetSex())) {
            SelectBox(FormatMsgText(GetMsgString(2420), {s, 40001}));
            if (CMode* mode = SelectMode())
                mode->SendMsg(CMode::MSG_QUIT, 0, 0, 0);
            break;
        }
        m_slotCharIds[s] = r->GetGID();
        m_emptyFlags[static_cast<size_t>(s)] = 0;
        // The figure stands at a fixed point inside its slot, worked out from the place on its own
        // page. Place 7 gives 2 * 157 + 90 = 404 and 195 + 158 = 353.
        BuildCharLook(m_looks[static_cast<size_t>(s)], *r, r->GetSex(), (s % kSlotsPerPage % 5) * 157 + 90,
                      (s % kSlotsPerPage / 5) * 195 + 158);
    }
    for (int i = 0; i < kSlotsPerPage; ++i) {
        auto* label = new UIStaticText();
        label->Create(100, 20);
        label->SetFont(0, 11, 700);
        label->SetColor(55, 65, 119);
        label->Move((i % 5) * 157 + 88, (i / 5) * 195 + 21);
        AddChild(label);
        // The label must be in the list before `SetNameLabel`, which looks it up by index.
        m_nameLabels.push_back(label);
        SetNameLabel(i, m_page * kSlotsPerPage + i);
    }
    // Comes after all controls are built, since it writes to the info labels, the slot buttons and
    // the start, reserve, cancel and delete buttons.
    RefreshInfo();
    m_enterControlId = ID_START;
}

// The title and the page number stand centred between the page arrows: a label's own text starts
// at its left edge, so the label is moved left by half the text's width.
void UINewSelectCharWnd::CentreText(UIStaticText* label, const char* text, int top) {
    label->SetText(text);
    const int width = GetTextWidth(label->m_shownText.c_str(), 0, label->m_fontFace, label->m_fontHeight,
                                   label->m_fontWeight);
    // Labels only grow here, never shrink. One created 100 wide is widened once its text measures
    // 99 pixels or more.
    if (width + 2 > label->m_w)
        label->Resize(width + 2, label->m_h);
    // 896 is the centre line: text 60 pixels wide puts the label at 866.
    label->Move(896 - width / 2, top);
}

void UINewSelectCharWnd::WritePageText() {
    // Pages count from 0 inside and from 1 on screen, so the first of two pages reads "1 / 2".
    CentreText(m_pageText, FormatMsgText("%d / %d", {m_page + 1, m_pageCount}).c_str(), 564);
}

// `i` is the place on the page and `slot` the absolute number. A slot without a record gets blank
// text and its label is not moved.
void UINewSelectCharWnd::SetNameLabel(int i, int slot) {
    UIStaticText* label = m_nameLabels[static_cast<size_t>(i)];
    const CHARACTER_INFO* r = slot < m_totalSlots ? Record(slot) : nullptr;
    if (!r) {
        label->SetText("");
        return;
    }
    label->SetTextFit(r->GetName().c_str());
    const int width = GetTextWidth(label->m_shownText.c_str(), 0, 0, 12, 0);
    // Centres the name under the figure. Place 7 with a name 40 pixels wide gives x = 314 + 88 -
    // 20 = 382 and y = 195 + 189 = 384.
    label->Move((i % 5) * 157 + 88 - width / 2, (i / 5) * 195 + 189);
}

// Handles the second-password button and its label as a pair; other ids are ignored.
void UINewSelectCharWnd::ActivateControl(int id) {
    if (id != ID_SECOND_PASSWORD || !m_secondPasswordButton)
        return;
    m_secondPasswordButton->Activate(true);
    m_secondPasswordLabel->SetShow(1);
}

void UINewSelectCharWnd::DeactivateControl(int id) {
    if (id != ID_SECOND_PASSWORD || !m_secondPasswordButton)
        return;
    m_secondPasswordButton->Activate(false);
    m_secondPasswordLabel->SetShow(0);
}

// At either end the arrow shows the same "off" picture in all three states. This changes only the
// look: a click still arrives, and `TurnPage` turns it down.
void UINewSelectCharWnd::SetPageArrows() {
    const bool first = m_page == 0, last = m_page >= m_pageCount - 1;
    for (int s = 0; s < 3; ++s) {
        static const char* const kLeft[3] = {"bt_left_on.bmp", "bt_left_over.bmp", "bt_left_press.bmp"};
        static const char* const kRight[3] = {"bt_right_on.bmp", "bt_right_over.bmp", "bt_right_press.bmp"};
        m_leftButton->SetBitmapName(SelectBmp(first ? "bt_left_off.bmp" : kLeft[s]).c_str(), s);
        m_rightButton->SetBitmapName(SelectBmp(last ? "bt_right_off.bmp" : kRight[s]).c_str(), s);
    }
}

void UINewSelectCharWnd::RefreshSlotLooks() {
    const AccountValues& acc = g_loginState.m_account;
    for (int i = 0; i < kSlotsPerPage; ++i) {
        const int s = m_page * kSlotsPerPage + i;
        if (s >= m_totalSlots)
            break;
        const bool empty = m_emptyFlags[static_cast<size_t>(s)] != 0;
        // Kind 0 marks an empty slot open for creation, and `OnSlotClick` relies on it. Occupied
        // slots and those at or above either limit get kind 1: with 9 usable and 6 creatable,
        // empty slot 7 is kind 1.
        const int kind = empty && s < acc.usableSlots && s < acc.creatableSlots ? 0 : 1;
        m_slotButtons[static_cast<size_t>(i)]->SendMsg(nullptr, kMsgSlotKind, kind, 0, 0, 0);
    }
    Invalidate();
}

// Called for each visible slot on every draw. The flag is cleared and then worked out again, so an
// earlier value does not linger; an occupied slot stays enabled even above the limits.
void UINewSelectCharWnd::ApplyLockLook(int s) {
    const AccountValues& acc = g_loginState.m_account;
    UISlotBmpButton* b = m_slotButtons[static_cast<size_t>(s % kSlotsPerPage)];
    b->m_disabled = 0;
    const bool empty = m_emptyFlags[static_cast<size_t>(s)] != 0;
    if (empty && (s >= acc.usableSlots || s >= acc.creatableSlots))
        b->m_disabled = 1;
}

void UINewSelectCharWnd::RefreshDeleteButton() {
    const int c = ChosenSlot();
    if (c >= m_totalSlots)
        return;
    // Changes nothing unless a deletion is pending. As `OnDraw` calls this each time, the button
    // becomes enabled at the first draw after the deletion time.
    if (const CHARACTER_INFO* r = Record(c); r && DeletionTime(*r) != 0)
        m_deleteButton->m_disabled = DeletionPassed(*r) ? 0 : 1;
}

// Three cases: an empty slot can neither reserve nor cancel; a pending deletion offers cancel,
// plus delete once its time has passed; any other character can only be reserved for deletion.
void UINewSelectCharWnd::RefreshReservationButtons() {
    const int c = ChosenSlot();
    if (c >= m_totalSlots)
        return;
    const CHARACTER_INFO* r = Record(c);
    if (m_emptyFlags[static_cast<size_t>(c)]) {
        m_reserveButton->m_disabled = 1;
        m_cancelButton->SetShow(0);
        m_deleteButton->SetShow(0);
    } else if (r && DeletionTime(*r) != 0) {
        m_reserveButton->m_disabled = 1;
        m_cancelButton->SetShow(1);
        m_deleteButton->SetShow(DeletionPassed(*r) ? 1 : 0);
    } else if (r) {
        m_reserveButton->m_disabled = 0;
        m_cancelButton->SetShow(0);
        m_deleteButton->SetShow(0);
    }
}

void UINewSelectCharWnd::RefreshInfo() {
    const int c = ChosenSlot();
    if (c >= m_totalSlots)
        return;
    if (const CHARACTER_INFO* r = Record(c)) {
        using F = CHARACTER_INFO;
        // Sets the job names for this character's sex before `GetJobName` reads one for the first
        // label.
        ApplySexJobNames(r->GetSex() == 1);
        // The order must match `m_infoLabels`: index 11 is the map name, whose label stands above
        // the others.
        const std::string texts[12] = {
            g_jobState.GetJobName(r->GetJob()), std::to_string(r->Get(F::LEVEL)),
            std::to_string(r->Get(F::EXP)),     std::to_string(r->Get(F::HP)),
            std::to_string(r->Get(F::SP)),      std::to_string(r->GetStat(0)),
            std::to_string(r->GetStat(1)),      std::to_string(r->GetStat(2)),
            std::to_string(r->GetStat(3)),      std::to_string(r->GetStat(4)),
            std::to_string(r->GetStat(5)),      g_mapState.GetMapDisplayName(r->GetText(F::MAPNAME).c_str()),
        };
        for (int i = 0; i < 12; ++i)
            m_infoLabels[static_cast<size_t>(i)]->SetTextFit(texts[i].c_str());
    } else {
        for (UIStaticText* label : m_infoLabels)
            label->SetText("");
    }
    m_startButton->m_disabled = m_emptyFlags[static_cast<size_t>(c)] ? 1 : 0;
    RefreshSlotLooks();
    RefreshReservationButtons();
}

void UINewSelectCharWnd::WriteCurSlot() {
    plat::Registry key;
    // `Create` is used so that the key need not exist yet. `OnCreate` reads the value back next
    // time; if the key cannot be made, the choice is simply not remembered.
    if (key.Create(plat::Registry::LocalMachine, g_setupKey))
        key.SetDword("CURSLOT", static_cast<uint32_t>(ChosenSlot()));
}

void UINewSelectCharWnd::TurnPage(int step) {
    if ((step < 0 && m_page == 0) || (step > 0 && m_page >= m_pageCount - 1))
        return;
    // The place on the page stays the same, so the chosen slot moves by a full page: with 15 per
    // page, slot 3 becomes 18. `SetChosenSlot` and `RefreshInfo` below carry that through.
    m_page += step;
    SetPageArrows();
    WritePageText();
    const AccountValues& acc = g_loginState.m_account;
    for (int i = 0; i < kSlotsPerPage; ++i) {
        // Needs no range check, because `m_totalSlots` is a whole number of pages.
        const int s = m_page * kSlotsPerPage + i;
        UISlotBmpButton* b = m_slotButtons[static_cast<size_t>(i)];
        if (m_emptyFlags[static_cast<size_t>(s)]) {
            b->SetCharacter(-1);
            m_nameLabels[static_cast<size_t>(i)]->SetText("");
            if (s < acc.usableSlots)
                b->SendMsg(nullptr, kMsgSlotKind, 0, 0, 0, 0);
            else
                b->m_disabled = 1;
        } else {
            b->SendMsg(nullptr, kMsgSlotKind, 1, 0, 0, 0);
            SetNameLabel(i, s);
            b->SetCharacter(s);
        }
    }
    InvalidateAll();
    SetChosenSlot();
    RefreshInfo();
}

// `endText` may be null and is written only when the character is found in the blocked list.
bool UINewSelectCharWnd::IsBlocked(int charId, std::string* endText) const {
    for (const BlockedCharEntry& e : g_loginState.m_account.blockedChars)
        if (e.charId == charId) {
            if (endText)
                *endText = e.endText;
            return true;
        }
    return false;
}

void UINewSelectCharWnd::OnProcess() {
    if (g_mouse.GetLBtn() == 3 && g_windowMgr.GetWindow(18))
        g_windowMgr.DeleteWindow(18);
    if (g_mouse.GetLBtn() != 0)
        Invalidate();
    // The chosen slot's button is marked for redrawing on every pass, even when no input arrives.
    if (m_pageIndex >= 0 && m_pageIndex < kSlotsPerPage)
        m_slotButtons[static_cast<size_t>(m_pageIndex)]->Invalidate();
    // Repeated on each pass so that window 93 stays above this one.
    if (UIWindow* notice = g_windowMgr.GetWindow(93))
        g_windowMgr.BringToFront(notice);
}

void UINewSelectCharWnd::DrawSlotService(int s) {
    const AccountValues& acc = g_loginState.m_account;
    const int n = acc.normalSlots, p = acc.premiumSlots, b = acc.billingSlots;
    // Slots are numbered normal first, then premium, then billing. With 9, 3 and 3, slots 0 to 8
    // get no words, 9 to 11 read "Premium" and 12 to 14 "Billing".
    const char* word = p > 0 && s >= n && s < n + p           ? "Premium "
                       : b > 0 && s >= n + p && s < n + p + b ? "Billing "
                                                              : nullptr;
    if (!word)
        return;
    // The words stand where the first row puts them; the lower rows repeat that place one slot
    // height further down.
    const int i = s % kSlotsPerPage, column = i % 5, row = i / 5;
    TextOut(column * 163 + 136, row * 195 + 50, word, 0, 1, 15, 255, 0);
    TextOut(column * 163 + 142, row * 195 + 63, "Service", 0, 1, 15, 255, 0);
}

void UINewSelectCharWnd::OnDraw() {
    ClearBitmap(0xFFFF00FF);
    for (int i = 0; i < kSlotsPerPage; ++i) {
        const int s = m_page * kSlotsPerPage + i;
        if (s >= m_totalSlots)
            break;
        CHARACTER_INFO* r = Record(s);
        DrawSlotService(s);
        CharLook& look = m_looks[static_cast<size_t>(s)];
        if (!m_emptyFlags[static_cast<size_t>(s)] && r) {
            // A character with a pending deletion is drawn with action 16, others with action 0.
            // `look` is a reference, so the choice is stored in `m_looks`.
            look.baseAction = look.action = r->Get(CHARACTER_INFO::DELETEDATE) != 0 ? 16 : 0;
            // The item-position script is asked with the sex the game state holds (the account's,
            // or the last character played), not the figure's own.
            CharLookPaint paint = CharChoicePaint(m_startTime);
            paint.doramSex = g_jobState.GetSex();
            DrawCharFigure(*this, look, paint, look.action, look.motion);
        }
        ApplyLockLook(s);
        // The disabled test limits `Activate` to the moment of change instead of calling it on
        // every draw.
        if (r && s == ChosenSlot() && r->Get(CHARACTER_INFO::DELETEDATE) != 0 && DeletionPassed(*r) &&
            m_deleteButton->m_disabled)
            m_deleteButton->Activate(true);
    }
    RefreshDeleteButton();
}

void UINewSelectCharWnd::OnSlotClick(UIWindow* sender, intptr_t b) {
    auto it = std::find(m_slotButtons.begin(), m_slotButtons.end(), sender);
    if (it == m_slotButtons.end())
        return;
    const int i = static_cast<int>(it - m_slotButtons.begin());
    // Set before anything else, as the chosen slot and the creation request below both depend on
    // it.
    m_pageIndex = i;
    SetChosenSlot();
    for (size_t k = 0; k < m_slotButtons.size(); ++k)
        m_slotButtons[k]->SendMsg(nullptr, kMsgSelectLook, static_cast<int>(k) == i ? 1 : 0, 0, 0, 0);
    const int s = ChosenSlot();
    if (b == 203) {
        OpenSlotMenu();
    } else if (m_emptyFlags[static_cast<size_t>(s)] && (*it)->m_slotKind == 0) {
        // `m_pageIndex` already equals `i`, so the `ID_MAKE` case does not call back into this
        // method. Returning here also leaves the saved slot in the registry unchanged.
        SendMsg(nullptr, 6, ID_MAKE, i, 0, 0);
        return;
    }
    RefreshInfo();
    WriteCurSlot();
    Invalidate();
}

void UINewSelectCharWnd::OpenSlotMenu() {
    // `AddSlotMenuEntry` belongs to the login mode, so another mode, or none, gives no menu.
    auto* login = dynamic_cast<CLoginMode*>(SelectMode());
    if (!login)
        return;
    const int c = ChosenSlot();
    const CHARACTER_INFO* r = Record(c);
    bool made = false;
    // A slot cannot be the target of its own move. An empty slot qualifies only within the
    // account's total, while an occupied one qualifies anywhere.
    if (m_moveSource != c && (c < m_slotSum || r)) {
        if (m_moveSource != -1)
            made = login->AddSlotMenuEntry('.', false);
        if (r && r->Get(CHARACTER_INFO::SLOTMOVECOUNT) > 0)
            made = login->AddSlotMenuEntry('-', made) || made;
    }
    if (r && r->Get(CHARACTER_INFO::RENAMECOUNT) > 0)
        login->AddSlotMenuEntry('/', made);
}

void UINewSelectCharWnd::OnKeyMove(int key) {
    g_windowMgr.DeleteWindow(18);
    if (g_windowMgr.IsModal() || m_busy)
        return;
    // Worked out in a local copy, because `TurnPage` refreshes with the old `m_pageIndex`; the new
    // place is stored and shown after the switch.
    int index = m_pageIndex;
    switch (key) {
    case 18: // up
        index -= 5;
        if (index < 0) {
            if (m_page == 0)
                return;
            TurnPage(-1);
            // Wraps to the bottom row of the previous page in the same column: with 15 per page,
            // place 2 becomes -3 and then 12.
            index += kSlotsPerPage;
        }
        break;
    case 20: // left
        index -= 1;
        if (index < 0) {
            if (m_page == 0) {
                m_pageIndex = 0;
                return;
            }
            TurnPage(-1);
            index = kSlotsPerPage - 1;
        }
        break;
    case 19: // down
    case 21: // right
        index += key == 19 ? 5 : 1;
        // Keys stop at the account's own slot total, which can be lower than `m_totalSlots`. On
        // the last page this also catches every index past the end, so the wrap below happens only
        // when a next page exists.
        if (m_page * kSlotsPerPage + index >= m_slotSum)
            return;
        if (index >= kSlotsPerPage) {
            if (m_page < m_pageCount - 1)
                TurnPage(1);
            // With 15 per page, down from place 13 gives 18, which is place 3 on the next page.
            index -= kSlotsPerPage;
        }
        break;
    default:
        return;
    }
    m_pageIndex = index;
    for (size_t k = 0; k < m_slotButtons.size(); ++k)
        m_slotButtons[k]->SendMsg(nullptr, kMsgSelectLook, static_cast<int>(k) == m_pageIndex ? 1 : 0, 0, 0,
                                  0);
    SetChosenSlot();
    RefreshInfo();
    WriteCurSlot();
}

intptr_t UINewSelectCharWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) {
    // While any of these windows is open, every message is dropped, including those for the base
    // class. 278 is the character creation window.
    if (g_windowMgr.GetWindow(199) || g_windowMgr.GetWindow(200) || g_windowMgr.GetWindow(278))
        return 0;
    CMode* mode = SelectMode();
    if (msg == 18 || msg == 19 || msg == 20 || msg == 21) {
        OnKeyMove(msg);
        return 0;
    }
    // Message 33 takes the same path as the delete button, with all its checks.
    if (msg == 33)
        return SendMsg(sender, 6, ID_DELETE, 0, 0, 0);
    if (msg != 6)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    // Taken before the command runs. A case that can change the choice, such as `ID_MAKE`, must
    // read it again.
    const int chosen = ChosenSlot();
    switch (a) {
    case ID_START: {
        CHARACTER_INFO* r = Record(chosen);
        if (!r)
            return SendMsg(sender, 6, ID_MAKE, m_pageIndex, 0, 0);
        // A character with a pending deletion cannot enter the game, even if its deletion time has
        // passed.
        if (r->Get(CHARACTER_INFO::DELETEDATE) >= 1)
            return 0;
        g_characterState.SetCharName(r->GetName());
        if (r->GetSex() == 99) {
            g_playerState.SetSex(g_loginState.m_account.accountSex);
        } else {
            g_playerState.SetSex(r->GetSex());
            ApplySexJobNames(r->GetSex() == 1);
        }
        // Makes `OnKeyMove` ignore the arrow keys. It is cleared again only for a blocked
        // character; once play is requested it stays set, so the choice cannot move during the
        // login.
        m_busy = 1;
        std::string endText;
        if (IsBlocked(r->GetGID(), &endText)) {
            SelectBox(FormatMsgText(GetMsgString(823), {endText}));
            m_busy = 0;
            return 0;
        }
        if (CSoundMgr* sound = CSoundMgr::GetInstance())
            sound->PlayWave(plat::codepage::K("버튼소리.wav").c_str(), 0, 0, 0, 250, 40, 1.0f);
        if (mode)
            mode->SendMsg(CLoginMode::MSG_WINDOW_ACTION, CLoginMode::MSG_PLAY, 0, 0);
        // All three states get the "on" picture, so the button keeps that look whatever the mouse
        // does.
        for (int s = 0; s < 3; ++s)
            m_startButton->SetBitmapName(SelectBmp("bt_gameStart_on.bmp").c_str(), s);
        return 0;
    }
    case ID_CLOSE:
        // Saved before the question is asked, so answering no still saves.
        if (auto* data = CAccountLinkedUserDataMgr::GetInstance())
            data->Save();
        if (SelectBox(GetMsgString(17), 2) == MB_RESULT_YES) {
            if (mode)
                mode->SendMsg(CMode::MSG_QUIT, 0, 0, 0);
            g_windowMgr.PostDestroyWindow(this);
        }
        return 0;
    case ID_MAKE: {
        // A request for another place on the page selects that slot first, which is why the chosen
        // slot is read again below.
        if (b != m_pageIndex && b >= 0 && b < kSlotsPerPage)
            OnSlotClick(m_slotButtons[static_cast<size_t>(b)], 0);
        const int s = ChosenSlot();
        // Window 277 is deleted only once 278 has been made, so a failed creation leaves the
        // player with a window.
        if (s < m_totalSlots && m_emptyFlags[static_cast<size_t>(s)] &&
            s < g_loginState.m_account.usableSlots && g_windowMgr.MakeWindow(278))
            g_windowMgr.DeleteWindow(277);
        return 0;
    }
    case ID_SLOT:
        OnSlotClick(sender, b);
        return 0;
    case ID_DELETE: {
        // The order of the checks matters: empty slot, blocked character, confirmation, then the
        // address box. The request goes out only if all are passed.
        if (chosen >= m_totalSlots || m_emptyFlags[static_cast<size_t>(chosen)])
            return 0;
        const CHARACTER_INFO* r = Record(chosen);
        std::string endText;
        if (r && IsBlocked(r->GetGID(), &endText)) {
            SelectBox(FormatMsgText(GetMsgString(823), {endText}));
            return 0;
        }
        if (SelectBox(GetMsgString(19), 2) != MB_RESULT_YES)
            return 0;
        // Keeps the arrow keys from changing the chosen slot while the address box is open.
        m_busy = 1;
        if (g_windowMgr.ShowEmailAddressBox() == MB_RESULT_OK) {
            if (mode)
                mode->SendMsg(CLoginMode::MSG_WINDOW_ACTION, CLoginMode::MSG_DELETE_CHAR, 0, 0);
            g_windowMgr.PostDestroyWindow(this);
        }
        m_busy = 0;
        return 0;
    }
    case ID_PAGE_LEFT:
    case ID_PAGE_RIGHT:
        TurnPage(a == ID_PAGE_LEFT ? -1 : 1);
        return 0;
    case ID_RENAME:
        // An open rename window is replaced so that it cannot keep showing another character. The
        // new one receives the chosen record's address, which is null for an empty slot.
        g_windowMgr.DeleteWindow(128);
        if (UIWindow* w = g_windowMgr.MakeWindow(128))
            w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(Record(chosen)), 0, 0, 0);
        return 0;
    case ID_RENAME_DONE:
        // The choice may have changed since the rename was asked for, so the id must match. The
        // record is written first because `SetNameLabel` reads the name from it.
        if (CHARACTER_INFO* r = Record(chosen); r && r->GetGID() == g_loginState.m_account.renameCharId) {
            r->SetText(CHARACTER_INFO::NAME, g_loginState.m_account.renameNewName);
            SetNameLabel(m_pageIndex, chosen);
        }
        return 0;
    case ID_RESERVE:
        // Only sends the request; the record's deletion date is not touched here, so the buttons
        // do not change yet.
        if (const CHARACTER_INFO* r = Record(chosen)) {
            auto packet = loginpkt::ReserveDelete(r->GetGID());
            SendLoginPacket(packet);
        }
        return 0;
    case ID_CANCEL_RESERVE: {
        auto it = m_slotCharIds.find(chosen);
        // The id comes from the map filled in `OnCreate`, not from the record; a slot missing
        // there sends 0.
        auto packet = loginpkt::CancelDelete(it == m_slotCharIds.end() ? 0 : it->second);
        SendLoginPacket(packet);
        return 0;
    }
    case ID_SECOND_PASSWORD: {
        auto packet = loginpkt::SecondPasswordOn(g_identityState.GetAccountId());
        SendLoginPacket(packet);
        return 0;
    }
    case ID_RESERVE_MOVE:
        // Remembers where the move starts. The player then chooses another slot, which `ID_MOVE`
        // takes as the target.
        m_moveSource = chosen;
        return 0;
    case ID_MOVE: {
        const int target = chosen;
        if (SelectBox(GetMsgString(2016), 2) == MB_RESULT_YES)
            if (const CHARACTER_INFO* r = Record(m_moveSource)) {
                auto packet = loginpkt::MoveSlot(m_moveSource, target,
                                                 static_cast<int>(r->Get(CHARACTER_INFO::SLOTMOVECOUNT)));
                SendLoginPacket(packet);
            }
        // Cleared whether the answer was yes or no, so a refused move has to be started again from
        // its source slot.
        m_moveSource = -1;
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
