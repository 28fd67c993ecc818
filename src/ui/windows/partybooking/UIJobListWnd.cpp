/*
 * Shows the jobs of the player's own advertisement as check boxes and sends those left ticked.
 * OnCreate makes only the frame and the OK button; BuildJobBoxes is a separate call that fills in
 * the boxes from g_ownBookingJobs. OK reads the boxes back by position, so the set of jobs must be
 * the same as when the boxes were built.
 */
#include "ui/windows/partybooking/UIJobListWnd.h"

#include "data/tables/MsgString.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/partybooking/PartyBookingShared.h"

using namespace party_booking_wnd;

void UIJobListWnd::OnCreate(int, int) {
    m_title = AddLabel(this, m_w - 32, 15, 16, 2, "Job List", 0, 1);
    AddCloseButton("", 0);
    m_okButton = AddButton(this, "btn_ok", kOk, m_w - 92, m_h - 24);
}

// Can be called again after the jobs change: the old boxes are removed and their slots nulled
// first, so a shorter list leaves no stale pointers behind.
void UIJobListWnd::BuildJobBoxes() {
    for (UICheckBox*& box : m_jobBoxes) {
        if (box)
            RemoveChild(box, true);
        box = nullptr;
    }
    const std::string online = UiFolderPrefix() + "basic_interface\\grp_online.bmp";
    const std::string offline = UiFolderPrefix() + "basic_interface\\grp_offline.bmp";
    int k = 0;
    // The map yields ascending codes and the first six get a box, 25 pixels apart: the third one
    // sits at y = 75.
    for (const auto& [code, wanted] : g_ownBookingJobs) {
        if (k >= 6)
            break;
        auto* box = new UICheckBox();
        box->Create(120, 15);
        box->SetBitmapsAndText(online.c_str(), offline.c_str(), GetMsgString(PartyBookingJobNameMsg(code)));
        box->Move(10, 25 + 25 * k);
        box->SetCheckSilent(wanted);
        AddChild(box);
        m_jobBoxes[k++] = box;
    }
    InvalidateAll();
}

void UIJobListWnd::OnDraw() {
    DrawTitleBar(0, nullptr, 0);
    FillBody(this);
    DrawButtonBar(2, 0, 1);
}

void UIJobListWnd::StoreInfo() { WriteLayout(m_layout, *this); }

// Walks the jobs in the same order as BuildJobBoxes, pairing entry k with box k. With jobs 3, 7
// and 12 and the second unticked, the codes sent are 3, -1, 12, -1, -1, -1. The shared map takes
// over the ticks too, so a later rebuild shows them.
void UIJobListWnd::SendWantedJobs() {
    int16_t codes[6] = {-1, -1, -1, -1, -1, -1};
    int wanted = 0, k = 0;
    for (auto& [code, still] : g_ownBookingJobs) {
        if (k >= 6)
            break;
        const UICheckBox* box = m_jobBoxes[k];
        if (box && box->m_state == 1) {
            codes[k] = code;
            still = 1;
            ++wanted;
        } else {
            still = 0;
        }
        ++k;
    }
    // With no job ticked nothing is sent, and the window stays open for another choice.
    if (wanted == 0) {
        ShowNotice(GetMsgString(1767));
        return;
    }
    SendPacket(WantedJobsPacket(codes));
    // Comes last because it closes this very window; no member may be touched afterwards.
    g_windowMgr.DeleteWindow(kWndJobList);
}

intptr_t UIJobListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kOk)
            SendWantedJobs();
        else if (a == kClose)
            g_windowMgr.DeleteWindow(kWndJobList);
        return 0;
    case kMsgLayout:
        // Keeps the layout record that StoreInfo later writes the window's state to.
        m_layout = TakeLayout(this, a, UIRectInfo::BOOKINGMBCHECK);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
