/*
 * Registers or deletes a timed sale of an item through the server, in steps that depend on each
 * other. A search by name comes first; its answer supplies the item number and unlocks the sale
 * fields and the two buttons. Registering checks the fields in order and sends them, and deleting
 * sends the item number alone. Requests change little on screen: the form is locked, unlocked or
 * cleared when the answer arrives through SendMsg and reaches OnAnswer. The found item number
 * lives only in its label, so clearing the label also forgets the item.
 */
#include "ui/windows/dialogs/UIBargainSaleToolWnd.h"

#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/LoginPackets.h"
#include "mode/game/requests/RequestPackets.h"
#include "platform/time/LocalClock.h"
#include "platform/time/Time.h"
#include "state/GameStateIdentity.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/SystemWndShared.h"

#include <cstdlib>

namespace {

constexpr uint32_t kSeparator = 0xFF99938A;
constexpr int kEditMax = 24;

struct EditPlace {
    int x, y, w;
};
// Indexed by the enum from kCount to kHours, so the order here must follow it.
constexpr EditPlace kEditPlaces[UIBargainSaleToolWnd::kEditCount] = {
    {90, 77, 60}, {90, 99, 35}, {135, 99, 35}, {240, 99, 35}, {285, 99, 35}, {90, 121, 60}};
/// Month, day, hour and minute: their ranges.
struct Range {
    int low, high;
};
// Ordered like kMonth to kMinute, because Register walks both with the same index.
constexpr Range kStartRanges[4] = {{1, 12}, {1, 31}, {0, 23}, {0, 59}};

void Send(std::vector<uint8_t>& packet) { gamereq::SendRequest(packet); }

std::string EditText(UIEditCtrl* edit) { return edit ? std::string(edit->GetText()) : ""; }

} // namespace

void UIBargainSaleToolWnd::OnCreate(int, int) {
    AddCloseButton("", 0);
    auto makeEdit = [this](int x, int y, int w) {
        auto* edit = new UIEditCtrl();
        edit->Create(w, 17);
        edit->Move(x, y);
        edit->SetMaxLength(kEditMax);
        edit->SetBackColor(242, 242, 242);
        AddChild(edit);
        return edit;
    };
    m_nameEdit = makeEdit(90, 25, 200);
    m_nameEdit->SetFillFlag(0);
    for (int i = 0; i < kEditCount; ++i)
        m_edits[static_cast<size_t>(i)] = makeEdit(kEditPlaces[i].x, kEditPlaces[i].y, kEditPlaces[i].w);
    // Needs all of m_edits to exist, as EnableInputs does not test for null. The name field is not
    // among them and stays usable for the search.
    EnableInputs(false);
    m_itemNumberText = new UIStaticText();
    m_itemNumberText->Create(200, 17);
    m_itemNumberText->Move(90, 47);
    m_itemNumberText->SetColor(0x96, 0x96, 0x96);
    AddChild(m_itemNumberText);
    auto button = [this](int id, int x, int y, const char* base) {
        const std::string b = base;
        return syswnd::AddButton(this, id, x, y, syswnd::Ui((b + ".bmp").c_str()),
                                 syswnd::Ui((b + "_a.bmp").c_str()), syswnd::Ui((b + "_b.bmp").c_str()),
                                 syswnd::Ui((b + "_c.bmp").c_str()));
    };
    m_searchButton = button(kSearchId, m_w - 70, 22, "btn_search");
    m_addButton = button(kAddId, 15, 151, "btn_AddItem");
    m_deleteButton = button(kDeleteId, 260, 151, "btn_deleteItem");
    m_addButton->m_disabled = 1;
    m_deleteButton->m_disabled = 1;
    // The log takes the space left under the add button, down to 10 pixels above the window's
    // bottom edge. With a button 20 high and a window 400 high it starts at 176 and is 214 high.
    m_log =
        syswnd::AddViewer(this, 10, 156 + m_addButton->m_h, m_w - 20, m_h - 10 - (156 + m_addButton->m_h));
    m_log->m_backColor = 0xFF969696;
    m_enterControlId = kAddId;
    m_escapeControlId = kNoWindowId;
}

void UIBargainSaleToolWnd::OnDraw() {
    DrawTitleBar(0, GetMsgString(2502), 0);
    DrawBackground(17, 0, "");
    // Each label sits 3 pixels below the top of the field or text in its row, so moving a row
    // means changing both places.
    const std::pair<int, int> labels[] = {{2503, 28}, {2504, 50}, {2505, 80}, {2506, 102}, {2507, 124}};
    for (const auto& [msg, y] : labels)
        TextOut(5, y, GetMsgString(msg), 0, 0, 12, 0);
    const std::pair<int, const char*> marks[] = {{127, "/"}, {172, "(MM/DD)"}, {278, ":"}, {322, "(HH:MM)"}};
    for (const auto& [x, text] : marks)
        TextOut(x, 102, text, 0, 0, 12, 0);
    FillBox(3, 70, m_w - 6, 2, kSeparator);
    FillBox(3, 144, m_w - 6, 2, kSeparator);
}

void UIBargainSaleToolWnd::AddLogLine(const std::string& text) {
    if (!m_log)
        return;
    m_log->SendMsg(this, kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), 60, 0, 0);
    // Scrolls by the line count so that the newest line comes into view; without a scroll bar
    // there is nothing to scroll.
    if (m_log->m_vertBar)
        m_log->SendMsg(this, kMsgScroll, m_log->Count(), 0, 0, 0);
}

void UIBargainSaleToolWnd::EnableInputs(bool enable) {
    for (UIEditCtrl* edit : m_edits) {
        edit->SetDisabled(!enable);
        // Framed while they take input, plain while locked.
        edit->SetFillFlag(enable ? 0 : 1);
        edit->Invalidate();
    }
}

// Puts the cursor in the field at fault with its text selected, so typing replaces the wrong
// value.
void UIBargainSaleToolWnd::Select(UIEditCtrl* edit) {
    if (!edit)
        return;
    g_windowMgr.SetFocus(edit);
    edit->SelectAll();
}

// Parses the number back from the label; an empty label gives 0, the value that stands for "not
// found" in a search answer.
int UIBargainSaleToolWnd::ItemNumber() const {
    return m_itemNumberText ? std::atoi(m_itemNumberText->m_fullText.c_str()) : 0;
}

// Stops at the first field that fails, logs the reason and selects that field, so the user
// corrects one at a time. Nothing is sent or stored until all checks pass.
void UIBargainSaleToolWnd::Register() {
    if (std::atoi(EditText(m_edits[kCount]).c_str()) <= 0) {
        AddLogLine(GetMsgString(2508));
        Select(m_edits[kCount]);
        return;
    }
    int start[4] = {};
    for (int i = 0; i < 4; ++i) {
        UIEditCtrl* edit = m_edits[static_cast<size_t>(kMonth + i)];
        const std::string text = EditText(edit);
        start[i] = std::atoi(text.c_str());
        const bool outside = start[i] < kStartRanges[i].low || start[i] > kStartRanges[i].high;
        // The empty test is needed besides the range: an empty hour or minute parses as 0, which
        // is within 0 to 23 and 0 to 59 and would pass as midnight or the full hour.
        if (text.empty() || outside) {
            AddLogLine(GetMsgString(text.empty() ? 2509 : 2510));
            Select(edit);
            return;
        }
    }
    const int hours = std::atoi(EditText(m_edits[kHours]).c_str());
    if (hours < 1) {
        AddLogLine(GetMsgString(2511));
        Select(m_edits[kHours]);
        return;
    }
    // The window has no field for the year, so it is taken from the local clock.
    plat::DateTime when = plat::LocalTime();
    when.month = static_cast<uint16_t>(start[0]);
    when.day = static_cast<uint16_t>(start[1]);
    when.hour = static_cast<uint16_t>(start[2]);
    when.minute = static_cast<uint16_t>(start[3]);
    when.second = 0;
    // Kept in the member because the answer does not bring the start back; OnAnswer needs it to
    // log the sale's period.
    m_startTime = plat::LocalTimeToEpoch(when);
    PacketWriter w(18);
    w.U16(0, 0x0a3d)
        .U32(2, g_identityState.m_accountId)
        .U16(6, static_cast<uint32_t>(ItemNumber()))
        .U32(8, static_cast<uint32_t>(std::atoi(EditText(m_edits[kCount]).c_str())))
        .U32(12, static_cast<uint32_t>(m_startTime))
        .U16(16, static_cast<uint32_t>(hours));
    Send(w.Get());
}

// Kind 0 answers a search, 1 a registration and 2 a deletion. Other kinds return at once without a
// redraw.
void UIBargainSaleToolWnd::OnAnswer(int kind, int result, int price) {
    switch (kind) {
    case 0:
        // For a search, result is the item number itself, and 0 means that no item was found.
        if (result != 0) {
            m_price = price;
            m_itemNumberText->SetText(std::to_string(result).c_str());
            m_addButton->m_disabled = 0;
            m_deleteButton->m_disabled = 0;
            EnableInputs(true);
        } else {
            AddLogLine(GetMsgString(2513));
            Select(m_nameEdit);
            m_addButton->m_disabled = 1;
            m_deleteButton->m_disabled = 1;
            m_itemNumberText->SetText("");
            for (UIEditCtrl* edit : m_edits)
                edit->SetText("");
            EnableInputs(false);
        }
        break;
    case 1:
        if (result == 0) {
            // The end is worked out from the hours still standing in the field: 2 hours add 7200
            // seconds to the start. The fields must therefore not be cleared between the request
            // and this answer.
            const std::time_t end =
                m_startTime + static_cast<std::time_t>(std::atoi(EditText(m_edits[kHours]).c_str())) * 3600;
            const plat::DateTime s = plat::LocalTimeOf(m_startTime), e = plat::LocalTimeOf(end);
            AddLogLine(
                FormatMsgText(GetMsgString(2514),
                              {EditText(m_nameEdit), m_price, std::atoi(EditText(m_edits[kCount]).c_str()),
                               int{s.month}, int{s.day}, int{s.hour}, int{s.minute}, int{e.month}, int{e.day},
                               int{e.hour}, int{e.minute}}));
            AddLogLine(GetMsgString(2515));
            m_deleteButton->m_disabled = 0;
            EnableInputs(false);
        } else if (result == 1) {
            AddLogLine(GetMsgString(2516));
        } else if (result == 2) {
            AddLogLine(GetMsgString(2517));
        }
        break;
    case 2:
        // Leaves the form as it was, so the deletion can be tried again; the break still reaches
        // the redraw below.
        if (result == 1) {
            AddLogLine(GetMsgString(2518));
            break;
        }
        // Must be logged before the name field is emptied, since the message quotes it.
        AddLogLine(FormatMsgText(GetMsgString(2519), {EditText(m_nameEdit)}));
        m_nameEdit->SetText("");
        m_itemNumberText->SetText("");
        for (UIEditCtrl* edit : m_edits)
            edit->SetText("");
        EnableInputs(false);
        m_addButton->m_disabled = 1;
        m_deleteButton->m_disabled = 1;
        m_price = 0;
        m_startTime = 0;
        break;
    default:
        return;
    }
    Invalidate();
    // The buttons' m_disabled is set as a plain field above, so the children are redrawn here to
    // show their new state.
    for (UIWindow* child : Children())
        child->Invalidate();
}

intptr_t UIBargainSaleToolWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                       intptr_t d) {
    // The server's answer arrives as a window message with kind, result and price in a, b and c.
    if (msg == kMsgCompare) {
        OnAnswer(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
        return 0;
    }
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
    case kCtlClose: {
        // The server closes the window when it answers.
        PacketWriter w(6);
        w.U16(0, 0x09bc).U32(2, g_identityState.m_accountId);
        Send(w.Get());
        return 0;
    }
    case kSearchId: {
        const std::string name = EditText(m_nameEdit);
        if (name.empty()) {
            AddLogLine(GetMsgString(2512));
            Select(m_nameEdit);
            return 0;
        }
        // The packet's length varies and is written at offset 2: 8 bytes of header plus the name
        // without a terminating zero, so a name of 5 characters makes 13 bytes.
        PacketWriter w(8 + name.size());
        w.U16(0, 0x09ac).U16(2, static_cast<uint32_t>(8 + name.size())).U32(4, g_identityState.m_accountId);
        w.Bytes(8, name.data(), name.size());
        Send(w.Get());
        return 0;
    }
    case kAddId:
        Register();
        return 0;
    case kDeleteId: {
        // The form is not touched here; it is cleared only when a kind 2 answer confirms the
        // deletion.
        PacketWriter w(8);
        w.U16(0, 0x09b0).U32(2, g_identityState.m_accountId).U16(6, static_cast<uint32_t>(ItemNumber()));
        Send(w.Get());
        return 0;
    }
    default:
        return 0;
    }
}
