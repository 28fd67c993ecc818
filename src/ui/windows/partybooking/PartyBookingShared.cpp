/*
 * Holds the helpers the recruitment windows build on: widget factories with a common look, the
 * typed level check, the byte layout of the requests, and the body fill and fold logic. The packet
 * functions only build bytes; a window passes the result to SendPacket as a separate step. Level
 * input goes through ReadLevel first, which checks the characters, and the caller then compares
 * the number with MaxBaseLevel. The two globals at the top are shared state that outlives any
 * single window.
 */
#include "ui/windows/partybooking/PartyBookingShared.h"

#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "state/GameStateLevels.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

#include <cctype>
#include <cstdlib>

// Ordered by job code, and the job list window relies on that: its check box k stands for the k-th
// entry here.
std::map<int16_t, uint8_t> g_ownBookingJobs;
int32_t g_bookingLevel = 0;

namespace party_booking_wnd {

int MaxBaseLevel() { return g_levelState.m_baseLevel3rdLimit; }

void ShowNotice(const std::string& text) {
    g_windowMgr.ShowMessageBox(text.c_str(), 0, 1, 0, 0, BoxTitle(), 280, 120, 0);
}

UIStaticText* AddLabel(UIWindow* parent, int w, int h, int x, int y, const char* text, int outline,
                       int shadow) {
    auto* label = new UIStaticText();
    label->Create(w, h);
    label->Move(x, y);
    label->m_shadow = shadow;
    label->m_outline = outline;
    parent->AddChild(label);
    label->SetTextFit(text);
    return label;
}

UIBitmapButton* AddButton(UIWindow* parent, const std::string& name, int id, int x, int y) {
    return login_wnd::AddButton(parent, name, id, x, y);
}

// The fixed position suits the "LEVEL" label of the form. The length limit is also what keeps the
// conversion in ReadLevel from overflowing.
UIEditCtrl* AddLevelEdit(UIWindow* parent) {
    auto* edit = new UIEditCtrl();
    edit->Create(40, 16);
    edit->Move(50, 20);
    edit->SetMaxLength(5);
    edit->SetBackColor(232, 232, 232);
    edit->SetFrameColor(100, 100, 100);
    edit->SetFillFlag(0);
    parent->AddChild(edit);
    return edit;
}

UIComboBoxDefWnd* AddCombo(UIWindow* parent, int w, int x, int y) {
    auto* combo = new UIComboBoxDefWnd();
    combo->m_listHeight = 80;
    combo->m_backRed = combo->m_backGreen = combo->m_backBlue = 232;
    combo->m_borderRed = combo->m_borderGreen = combo->m_borderBlue = 100;
    combo->Create(w, 18);
    combo->Move(x, y);
    parent->AddChild(combo);
    // The text child is reached only after Create, and its colour is skipped when there is none.
    if (combo->m_text)
        combo->m_text->SetColor(100, 100, 100);
    return combo;
}

// The old items go first, so a key the table lacks leaves an empty list instead of the previous
// region's maps. Callers that keep their own map index must reset it to 0 as well, since item 0 is
// selected here.
void FillMapCombo(UIComboBoxDefWnd* combo, const PartyBookingRegionTable& table, int key) {
    if (!combo)
        return;
    if (combo->m_list)
        combo->m_list->ClearItems();
    auto it = table.maps.find(key);
    if (it != table.maps.end()) {
        for (const PartyBookingMapInfo& map : it->second)
            combo->AddItem(map.name.c_str(), map.colour);
    }
    combo->Select(0);
    combo->Invalidate();
}

// Nothing is written to `level` on failure. A minus sign is no digit, so a successful result is
// never negative, but it may still exceed the highest base level: "99999" passes here. A null edit
// reads as empty text and gives 0.
bool ReadLevel(UIEditCtrl* edit, int* level) {
    const std::string text = edit ? edit->GetText() : "";
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            ShowNotice(GetMsgString(1770));
            return false;
        }
    // Five digits at most: no overflow.
    *level = std::atoi(text.c_str());
    return true;
}

void ShowLevelRangeNotice() { ShowNotice(FormatMsgText(GetMsgString(2601), {MaxBaseLevel()})); }

namespace {
// Low byte first, so 0x0804 becomes 04 08. Higher bits are dropped, and -1 becomes FF FF.
void Put16(std::vector<uint8_t>& p, int v) {
    p.push_back(static_cast<uint8_t>(v));
    p.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so 0x12345678 becomes 78 56 34 12. The shift is done unsigned to bring the high
// half down without sign extension.
void Put32(std::vector<uint8_t>& p, int32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p, static_cast<int32_t>(static_cast<uint32_t>(v) >> 16));
}
} // namespace

// Fourteen bytes in all: four 16-bit fields, the 32-bit id, then the 16-bit result count. The
// field order is the wire format and must not change.
std::vector<uint8_t> SearchPacket(int level, int mapCode, int jobCode, int32_t lastId) {
    std::vector<uint8_t> p;
    Put16(p, 0x0804);
    Put16(p, level);
    Put16(p, mapCode);
    Put16(p, jobCode);
    Put32(p, lastId);
    Put16(p, 10);
    return p;
}

std::vector<uint8_t> RegisterPacket(const uint8_t (&body)[16]) {
    std::vector<uint8_t> p;
    Put16(p, 0x0802);
    p.insert(p.end(), body, body + 16);
    return p;
}

std::vector<uint8_t> WithdrawPacket() {
    std::vector<uint8_t> p;
    Put16(p, 0x0806);
    return p;
}

// Codes keep their slot, so an unwanted job leaves a -1 in the middle instead of moving the later
// ones up.
std::vector<uint8_t> WantedJobsPacket(const int16_t (&codes)[6]) {
    std::vector<uint8_t> p;
    Put16(p, 0x0808);
    for (int16_t code : codes)
        Put16(p, code);
    return p;
}

void SendPacket(std::vector<uint8_t> packet) {
    CVelConnection::GetInstance().SendPacket(static_cast<int>(packet.size()), packet.data());
}

void FillBody(UIWindow* window) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(2, 2, &r, &g, &b);
    // The box starts below the 17-pixel title bar and ends 21 pixels above the bottom edge, hence
    // the 38. Red goes in the lowest byte: (1, 2, 3) gives 0xFF030201.
    window->FillBox(0, 17, window->m_w, window->m_h - 38,
                    0xFF000000u | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
                        static_cast<uint32_t>(b) << 16);
}

// The flag tells which way to go, so `savedHeight` is read only after a fold has filled it. A
// window 300 high folded to 17 stores 300 and sets the flag; the next call resizes to 300 and
// clears it. The width is kept both ways.
void FoldTo(UIWindow* window, int* savedHeight, uint8_t* minimised, int foldedHeight) {
    if (*minimised) {
        window->Resize(window->m_w, *savedHeight);
    } else {
        *savedHeight = window->m_h;
        window->Resize(window->m_w, foldedHeight);
    }
    *minimised = !*minimised;
    window->InvalidateAll();
}

} // namespace party_booking_wnd
