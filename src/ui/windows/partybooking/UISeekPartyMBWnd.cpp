/*
 * Builds the recruitment form and turns its controls into the 16-byte body of a registration.
 * OnCreate makes the check boxes of the job groups up front, hidden, and ShowGroup brings out one
 * group at a time. Choices in the combos come back through SendMsg, which keeps the region and map
 * and switches the group. OK leads to Register, which reads the ticks, level, region and map,
 * refuses bad input with a notice, and otherwise sends the body.
 */
#include "ui/windows/partybooking/UISeekPartyMBWnd.h"

#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "state/GameStateData.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/partybooking/PartyBookingShared.h"

using namespace party_booking_wnd;

namespace {
constexpr uint32_t kMBOpaque = 0xFF000000u;
// The region combo starts at this region of the table, so combo index 0 stands for region 2. The
// same offset has to be used when the names are loaded and when the map combo is filled.
constexpr int kFirstRegion = 2;

// Writes the low byte first whatever the machine's byte order; -1 becomes FF FF, which RequestJobs
// reads back as -1.
void MBPut16(uint8_t* p, int v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
} // namespace

void UISeekPartyMBWnd::OnCreate(int, int) {
    const int w = m_w, h = m_h;
    m_title = AddLabel(this, w - 32, 15, 16, 2, GetMsgString(1688), 0, 1);
    AddCloseButton("", 0);
    AddMiniButton("", 0);
    AddLabel(this, w - 10, 30, 10, 23, "LEVEL", 1, 1);
    AddLabel(this, w - 10, 30, 10, 45, "MAP", 1, 1);
    AddLabel(this, w - 10, 30, 10, 70, "JOB", 1, 1);
    m_okButton = AddButton(this, "btn_ok", kOk, w - 93, h - 24);
    m_cancelButton = AddButton(this, "btn_cancel", kCancel, w - 46, h - 24);

    const std::string checked = UiFolderPrefix() + "checkbox_1.bmp",
                      unchecked = UiFolderPrefix() + "checkbox_0.bmp";
    // The form's group g is the list's group g + 1; its ninth group stays empty.
    for (int g = 0; g + 1 < kPartyBookingGroupCount; ++g) {
        const PartyBookingJobGroup& group = kPartyBookingJobGroups[g + 1];
        for (int p = 0; p < group.count; ++p) {
            // The codes of a group are consecutive, so the position in the group gives the code.
            const int16_t code = static_cast<int16_t>(group.firstCode + p);
            auto* box = new UICheckBox();
            box->Create(110, 12);
            box->SetBitmapsAndText(checked.c_str(), unchecked.c_str(),
                                   GetMsgString(PartyBookingJobNameMsg(code)));
            // Two columns of eight boxes, 25 pixels apart: p = 10 lands at x 180, y 99 + 25 * 2 =
            // 149.
            box->Move(p < 8 ? 54 : 180, 99 + 25 * (p < 8 ? p : p - 8));
            box->SetShow(0);
            box->m_disabled = 1;
            AddChild(box);
            // The map is keyed by the job code, so Register meets the ticked boxes of a group in
            // ascending code order.
            m_jobBoxes[g][code] = box;
        }
    }
    // m_shownGroup is still -1 here, so this first call passes the same-group test and has nothing
    // to hide.
    ShowGroup(0);

    m_levelEdit = AddLevelEdit(this);
    m_levelEdit->SetHelpText(GetMsgString(1949));
    m_jobGroupCombo = AddCombo(this, 150, 50, 68);
    m_regionCombo = AddCombo(this, 100, 50, 43);
    m_mapCombo = AddCombo(this, 190, 155, 43);

    m_regionTable = LoadPartyBookingRegions(g_dataState.m_luaScript.get(), kFirstRegion);
    for (const std::string& name : m_regionTable.names)
        m_regionCombo->AddItem(name.c_str(), 0);
    m_regionCombo->Select(0);
    // The choice message is sent by hand so that the map combo is filled for the first region by
    // the same branch that serves a later choice. m_mapCombo has to exist by now.
    SendMsg(m_regionCombo, kMsgChoice, 0, 0, 0, 0);
    // Starting at 1 makes combo index 0 the list's group 1, which is m_jobBoxes[0]; the index can
    // then go to ShowGroup unchanged.
    for (int g = 1; g < kPartyBookingGroupCount; ++g)
        m_jobGroupCombo->AddItem(GetMsgString(kPartyBookingJobGroups[g].nameMsg), 0);
    m_jobGroupCombo->Select(0);
}

void UISeekPartyMBWnd::ShowGroup(int group) {
    // Choosing the shown group again does nothing, and an index out of range leaves the present
    // group on show.
    if (group == m_shownGroup || group < 0 || group >= kGroupCount)
        return;
    if (m_shownGroup >= 0)
        for (auto& boxes : m_jobBoxes)
            for (auto& [code, box] : boxes) {
                // Only visibility and the disabled flag change. m_state is left alone, so Register
                // still counts a tick in a hidden group.
                box->SetShow(0);
                box->m_disabled = 1;
            }
    for (auto& [code, box] : m_jobBoxes[group]) {
        box->SetShow(1);
        box->m_disabled = 0;
    }
    m_shownGroup = group;
    InvalidateAll();
}

void UISeekPartyMBWnd::RequestJobs(int16_t (&codes)[6]) const {
    // Bytes 2C 01 give 300, and the cast to int16_t turns an unused slot's FF FF into -1.
    for (int k = 0; k < 6; ++k)
        codes[k] = static_cast<int16_t>(m_requestBody[4 + 2 * k] | m_requestBody[5 + 2 * k] << 8);
}

void UISeekPartyMBWnd::StoreInfo() { WriteLayout(m_layout, *this); }

void UISeekPartyMBWnd::OnDraw() {
    DrawTitleBar(0, nullptr, 0);
    if (m_minimised)
        return;
    FillBody(this);
    FillBox(50, 95, 260, 198, kMBOpaque);
    // The lighter box is inset by one pixel on each side, which leaves the black box as a thin
    // frame around the job area.
    FillBox(51, 96, 258, 196, kMBOpaque | 0xF0F0F0);
    DrawButtonBar(2, 0, 1);
}

void UISeekPartyMBWnd::Register() {
    // The slots are emptied first, since the body keeps its bytes between attempts and a shorter
    // selection would otherwise carry old codes along.
    for (int k = 0; k < 6; ++k)
        MBPut16(m_requestBody + 4 + 2 * k, -1);
    int checked = 0;
    for (const auto& boxes : m_jobBoxes)
        for (const auto& [code, box] : boxes) {
            if (box->m_state != 1)
                continue;
            // Counting goes on past six so that the notice can give the real number, but only six
            // codes are stored; the last one fills bytes 14 and 15, the end of the body.
            if (checked < 6)
                MBPut16(m_requestBody + 4 + 2 * checked, code);
            ++checked;
        }
    if (checked == 0) {
        ShowNotice(GetMsgString(1768));
        return;
    }
    if (checked > 6) {
        ShowNotice(FormatMsgText(GetMsgString(1769), {checked}));
        return;
    }
    int level = 0;
    if (!ReadLevel(m_levelEdit, &level))
        return;
    MBPut16(m_requestBody, level);
    g_bookingLevel = level;
    if (level < 1 || level > MaxBaseLevel()) {
        ShowLevelRangeNotice();
        return;
    }
    // The region counts from 1 in the high byte and the map choice sits in the low byte: region
    // choice 3 with map choice 2 gives 4 * 256 + 2 = 1026.
    MBPut16(m_requestBody + 2, (m_regionChoice + 1) * 256 + m_mapChoice);
    // A registration while the own advertisement stands only closes its window.
    if (g_windowMgr.DeleteWindow(kWndSeekParty))
        return;
    SendPacket(RegisterPacket(m_requestBody));
}

intptr_t UISeekPartyMBWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    switch (msg) {
    case kMsgControl:
        switch (a) {
        case kOk:
            Register();
            return 0;
        case kCancel:
        case kClose:
            g_windowMgr.DeleteWindow(kWndSeekPartyMB);
            g_windowMgr.DeleteWindow(kWndJobList);
            return 0;
        case kMinimise:
            FoldTo(this, &m_savedHeight, &m_minimised, 17);
            return 0;
        default:
            return 0;
        }
    case kMsgLayout:
        m_layout = TakeLayout(this, a, UIRectInfo::BOOKINGMB);
        return 0;
    case kMsgChoice:
        if (sender == m_regionCombo) {
            FillMapCombo(m_mapCombo, m_regionTable, static_cast<int>(a) + kFirstRegion);
            m_regionChoice = static_cast<int16_t>(a);
            // The map combo now holds another region's maps, so the old index would point at the
            // wrong one.
            m_mapChoice = 0;
        } else if (sender == m_mapCombo) {
            m_mapChoice = static_cast<int16_t>(a);
        } else if (sender == m_jobGroupCombo) {
            ShowGroup(static_cast<int>(a));
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
