/*
 * Lays the account's characters out on a grid and sends the ids of the ticked ones as one packet.
 * OnCreate decides once which character slot each place shows and keeps that in m_slotOfPlace;
 * hovering and confirming then go from a place to its record through RecordAt, while drawing uses
 * the figures built at creation. Mouse moves drive a separate balloon window, tracked by pointer
 * and serial. Check box messages keep the running count of ticks, and the OK message leads to
 * Confirm.
 */
#include "ui/windows/select/UISelCharForUServerWnd.h"

#include "data/tables/MsgString.h"
#include "mode/CharacterInfo.h"
#include "mode/LoginMode.h"
#include "mode/LoginPackets.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLogin.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/manager/CompanionWindow.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

#include <algorithm>

using namespace login_wnd;

namespace {
constexpr uint16_t kPacketKeepChars = 0x028C;

/// The balloon's table: labels (even lines) at x 6, values (odd lines) at x 50, a row's height
/// below the other.
class CharInfoTable : public UICharInfoBalloonText {
  public:
    void OnDraw() override {
        ClearBitmap(0xFFFF00FFu);
        int y = 6;
        for (size_t i = 0; i < m_lines.size(); ++i) {
            const std::string& line = m_lines[i];
            const bool value = i % 2 == 1;
            TextOutShadow(value ? 50 : 6, y, line.c_str(), 0, m_textColor, m_shadowColor, 0, m_fontHeight, 0);
            if (value)
                y += GetTextHeight(line.c_str(), 0, 0, m_fontHeight) + 4;
        }
    }
};

// The record comes back from the mode as an integer that holds a pointer; callers take zero as a
// slot without a character.
const CHARACTER_INFO* RecordOfSlot(int slot) {
    return reinterpret_cast<const CHARACTER_INFO*>(ModeMsg(CLoginMode::MSG_FIND_CHAR, slot));
}
} // namespace

UISelCharForUServerWnd::UISelCharForUServerWnd() : m_startTime(plat::TimeMs()) {
    m_slotCount = SlotCount();
    // Both layouts fill at most two rows: up to 12 slots at six a row, 13 to 18 at nine.
    m_slotsPerRow = m_slotCount > 12 ? 9 : 6;
}

void UISelCharForUServerWnd::OnCreate(int cx, int cy) {
    m_okButton = AddButton(this, "btn_ok", kCtlOk, cx - 46, cy - 24);
    m_enterControlId = kCtlOk;
    const std::string folder = UiFolderPrefix();
    const auto places = static_cast<size_t>(m_slotCount);
    for (size_t j = 0; j < places; ++j) {
        auto* box = new UICheckBox();
        box->SetBitmaps((folder + "checkbox_1.bmp").c_str(), (folder + "checkbox_0.bmp").c_str());
        box->Create(10, 10);
        // Each place gets a box, parked outside the window, so that index j means the same place
        // in every list. Only boxes whose place has a record are moved into view below.
        box->Move(-100, -100);
        AddChild(box);
        m_checkBoxes.push_back(box);
    }
    // These lists run parallel to m_checkBoxes, and each place counts as empty until a record is
    // found for it.
    m_figures.assign(places, CharLook{});
    m_empty.assign(places, 1);
    m_slotOfPlace.assign(places, -1);
    // Characters whose slot number the grid has stand there; the others take the free places in
    // the order of their slot numbers, so every character of the list is shown.
    std::vector<int> homeless;
    const int highest = CLoginMode::GetHighestSlotOfLoginMode();
    for (int slot = 0; slot <= highest; ++slot) {
        if (!RecordOfSlot(slot))
            continue;
        if (slot < m_slotCount)
            m_slotOfPlace[static_cast<size_t>(slot)] = slot;
        else
            homeless.push_back(slot);
    }
    // With 6 places and characters in slots 0, 2 and 8, slot 8 has no place of its own and takes
    // place 1, the first free one. The loop ends when either the places or the waiting characters
    // run out.
    for (size_t j = 0, k = 0; j < places && k < homeless.size(); ++j)
        if (m_slotOfPlace[j] < 0)
            m_slotOfPlace[j] = homeless[k++];
    for (size_t j = 0; j < places; ++j) {
        const CHARACTER_INFO* r = RecordAt(static_cast<int>(j));
        if (!r)
            continue;
        const int place = static_cast<int>(j);
        // With six a row, place 7 is column 1 of row 1, so its box goes to x 63 + 81 = 144 and y
        // 77 + 149 = 226.
        m_checkBoxes[j]->Move(63 + 81 * (place % m_slotsPerRow), 77 + 149 * (place / m_slotsPerRow));
        // The look is built from a copy, so the mode's own record stays as it is.
        CHARACTER_INFO copy = *r;
        BuildCharLook(m_figures[j], copy, copy.GetSex(), FigureX(place), FigureY(place));
        // The figures stand in their first motion, facing their base direction.
        m_figures[j].action = m_figures[j].baseAction = m_figures[j].motion = m_figures[j].baseDirection = 0;
        m_empty[j] = 0;
    }
}

const CHARACTER_INFO* UISelCharForUServerWnd::RecordAt(int place) const {
    // The range tests must come before the lookup, since FindCharacterAt can pass a place beyond
    // the grid.
    if (place < 0 || static_cast<size_t>(place) >= m_slotOfPlace.size() || m_slotOfPlace[size_t(place)] < 0)
        return nullptr;
    return RecordOfSlot(m_slotOfPlace[static_cast<size_t>(place)]);
}

void UISelCharForUServerWnd::OnDraw() {
    // The limit matches the constructor's choice of six or nine columns; the two must change
    // together or the picture will not fit the grid.
    const char* background = m_slotCount < 13 ? "login_interface\\selCharForIntergration.bmp"
                                              : "login_interface\\selCharForIntergration2.bmp";
    DrawBitmap(0, 0, GetUiBitmap(UiFolderPrefix() + background), false);
    CharLookPaint paint = CharChoicePaint(m_startTime);
    paint.storedOrder = true;
    for (size_t j = 0; j < m_figures.size(); ++j)
        if (!m_empty[j])
            DrawCharFigure(*this, m_figures[j], paint, 0, 0);
}

int UISelCharForUServerWnd::SlotCount() {
    const int unified = g_loginState.m_account.unifiedCharCount;
    // A unified count of 0 or less falls back to g_charCount, and the result is held to 0..18, so
    // 25 becomes 18.
    return std::clamp(unified > 0 ? unified : g_charCount, 0, kMaxSlots);
}

const CHARACTER_INFO* UISelCharForUServerWnd::FindCharacterAt(int x, int y) const {
    // The strict left bound keeps x - 27 from going negative, and the gap between the two bands of
    // y belongs to no character. Integer division then picks the place: y 210 gives 115 / 135 =
    // row 0, y 250 gives 155 / 135 = row 1.
    if (!(x > 26 && x < m_w - 26) || !((y >= 95 && y <= 210) || (y >= 250 && y <= 364)))
        return nullptr;
    return RecordAt((y - 95) / 135 * m_slotsPerRow + (x - 27) / 81);
}

UISelCharForUServerWnd::~UISelCharForUServerWnd() { PostDestroyCompanion(m_balloon, m_balloonSerial); }

void UISelCharForUServerWnd::UpdateCharInfoBalloon(int x, int y, int colour) {
    // The manager may have removed every window (a mode change) and the balloon with them.
    if (m_balloon && g_windowMgr.FindWindowBySerial(m_balloonSerial) != m_balloon)
        m_balloon = nullptr;
    if (!m_balloon) {
        m_balloon = new CharInfoTable();
        // The serial is kept beside the pointer so that later calls can check that the manager
        // still holds this very window before they use it.
        m_balloonSerial = m_balloon->m_serial;
        m_balloon->Create(140, 200);
        g_windowMgr.AddWindow(m_balloon);
    }
    // The balloon waits off screen while its text and size change; the last Move brings it to the
    // mouse.
    m_balloon->Move(-400, -400);
    m_balloonLines.clear();
    const CHARACTER_INFO* r = FindCharacterAt(x, y);
    if (!r) {
        g_windowMgr.PostDestroyWindow(m_balloon);
        // Dropping the pointer at once makes the next call build a new balloon instead of using
        // one that is due to be destroyed.
        m_balloon = nullptr;
        return;
    }
    using F = CHARACTER_INFO;
    const std::string name = r->GetName();
    // Values start at x 50, so the extra 60 leaves 10 pixels to the right of the name. A name 100
    // wide gives 160, while one 60 wide gives 120 and is raised to 140 at the Resize.
    const int w = GetTextWidth(name.c_str(), 0, 0, 12, 0) + 60;
    const char* job = g_jobState.GetJobName(r->GetJob());
    // The casts print the fields as unsigned numbers. Level and SP keep only 16 bits, so 70000
    // would show as 4464. A null job name becomes empty text, as a std::string must not be built
    // from null.
    const std::pair<const char*, std::string> rows[] = {
        {"Name", name},
        {"Job", job ? job : ""},
        {"Lv. ", std::to_string(static_cast<uint16_t>(r->Get(F::LEVEL)))},
        {"EXP", std::to_string(static_cast<uint32_t>(r->Get(F::EXP)))},
        {"HP", std::to_string(static_cast<uint32_t>(r->Get(F::HP)))},
        {"SP", std::to_string(static_cast<uint16_t>(r->Get(F::SP)))},
        {"STR", std::to_string(r->GetStat(0))},
        {"AGI", std::to_string(r->GetStat(1))},
        {"VIT", std::to_string(r->GetStat(2))},
        {"INT", std::to_string(r->GetStat(3))},
        {"DEX", std::to_string(r->GetStat(4))},
        {"LUK", std::to_string(r->GetStat(5))},
    };
    // Pushing the label first and then its value keeps the even and odd order that CharInfoTable
    // draws by.
    for (const auto& [label, value] : rows) {
        m_balloonLines.emplace_back(label);
        m_balloonLines.push_back(value);
    }
    m_balloon->Resize(std::max(w, 140), 200);
    const auto rgb = static_cast<uint32_t>(colour);
    // Red and blue change places: 0x112233 becomes 0x332211. The -1 is tested first, as its bits
    // would otherwise be read as a colour.
    m_balloon->m_textColor =
        colour == -1 ? 0xFFFFFFu : (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
    m_balloon->m_shadowColor = 0;
    m_balloon->SetBackColor(0x88000000u);
    m_balloon->m_lines = m_balloonLines;
    int bx = x + 20, by = y;
    // The balloon is a window of its own, so it is placed in screen coordinates, not in this
    // window's.
    LocalToScreen(&bx, &by);
    const int screenW = g_windowMgr.m_screenWidth, screenH = g_windowMgr.m_screenHeight;
    // The balloon may pass a screen edge by 3 pixels at most: on a screen 800 wide, one 140 wide
    // stops at x 663. The far edge is applied last and wins if the balloon is larger than the
    // screen.
    bx = std::min(std::max(bx, -3), screenW - m_balloon->m_w + 3);
    by = std::min(std::max(by, -3), screenH - m_balloon->m_h + 3);
    m_balloon->Move(bx, by);
}

void UISelCharForUServerWnd::OnMouseMove(int x, int y) {
    UpdateCharInfoBalloon(x, y, -1);
    UIFrameWnd::OnMouseMove(x, y);
}

void UISelCharForUServerWnd::Confirm() {
    if (AskBox(GetMsgString(1211), 2) != MB_RESULT_YES)
        return;
    std::vector<uint32_t> ids;
    // Stopping at nine ids keeps the list within the packet built below. A ticked place without a
    // record adds nothing.
    for (int j = 0; j < m_slotCount && ids.size() < kMaxKept; ++j)
        if (m_checkBoxes[static_cast<size_t>(j)]->m_state)
            if (const CHARACTER_INFO* r = RecordAt(j))
                ids.push_back(static_cast<uint32_t>(r->GetGID()));
    if (ids.empty()) {
        AskBox(GetMsgString(1217), 0);
        // Nothing has been sent at this point and the window stays open for another choice.
        return;
    }
    // 46 bytes hold the 2-byte packet number, the account id, the count and nine ids: 2 + 4 + 4 +
    // 36. The zero fill leaves unused id places at 0.
    std::vector<uint8_t> packet(std::max<size_t>(CConnection::GetPacketSize(kPacketKeepChars), 46), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        // The lowest byte goes first whatever the machine's own order: 0x01020304 is written as 04
        // 03 02 01.
        for (int i = 0; i < 4; ++i)
            packet[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    packet[0] = kPacketKeepChars & 0xFF;
    packet[1] = kPacketKeepChars >> 8;
    put32(2, g_identityState.GetAccountId());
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
        // The count follows the messages and is not taken from the boxes again, so it relies on
        // one message per change. A tenth tick brings it above nine, shows the message and clears
        // that box.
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
