/*
 * Runs the window of the player's own advertisement: a title with the level range, a looping
 * picture and a clock. OnProcess moves the picture on and measures the time anew, then invalidates
 * the window so that OnDraw paints both. The clock rests on the registration tick in the party
 * state, so that tick has to be set before the window is created. SendMsg handles withdrawal,
 * folding and the rewrite button that opens the job list.
 */
#include "ui/windows/partybooking/UISeekPartyWnd.h"

#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "state/GameStateParty.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/partybooking/PartyBookingShared.h"
#include "ui/windows/partybooking/UIJobListWnd.h"

#include <algorithm>
#include <cstdio>

using namespace party_booking_wnd;

namespace {

// lastFrame is the last valid index, not a count: a value of 5 means frames 0 to 5.
struct AnimationSet {
    const char* namePart; // UTF-8
    int lastFrame;
};
// The position in this table is also the number in the picture's path, so the first two sets share
// a name but load different files.
constexpr AnimationSet kAnimations[5] = {
    {"bibibic", 5}, {"bibibic", 5}, {"달기린", 17}, {"달기린", 11}, {"boya", 11}};

// The unsigned subtraction still gives the right span when the millisecond counter wraps between
// the two readings.
uint32_t SinceRegistration() { return plat::TimeMs() - g_partyState.m_partyBookingData.m_registrationTick; }
} // namespace

// Replaces the whole list rather than adding to it. Codes 12, 40, -1 leave two entries, because
// the first negative code ends the list.
void UISeekPartyWnd::TakeWantedJobs(const int16_t (&codes)[6]) {
    g_ownBookingJobs.clear();
    for (int16_t code : codes) {
        if (code < 0)
            break;
        g_ownBookingJobs[code] = 1;
    }
}

std::string UISeekPartyWnd::ElapsedText(uint32_t ms) {
    const uint32_t seconds = ms / 1000;
    char text[16];
    // 3,725,000 ms gives 01:02:05. The remainder by 60 holds each part to two digits, so the text
    // fits the buffer.
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", (ms / 3600000) % 60, (seconds / 60) % 60,
                  seconds % 60);
    return text;
}

std::string UISeekPartyWnd::PicturePath(int animation, int frame) {
    const AnimationSet& set = kAnimations[std::clamp(animation, 0, 4)];
    char tail[64];
    // Animation 4 with frame 3 ends in "type_04\seekparty_boya_04_3.bmp"; the animation number
    // appears in both the folder and the file name.
    std::snprintf(tail, sizeof tail, "_0%d_%d.bmp", animation, frame);
    return UiFolderPrefix() + "basic_interface\\seekparty\\type_0" + std::to_string(animation) +
           "\\seekparty_" + plat::codepage::K(set.namePart) + tail;
}

void UISeekPartyWnd::OnCreate(int, int) {
    const int w = m_w, h = m_h;
    // The upper end is 15 levels above the booked one, capped at the highest base level: 90 with a
    // cap of 99 shows 90~99.
    const std::string title = FormatMsgText(
        "%s - %d~%d", {GetMsgString(1754), g_bookingLevel, std::min(MaxBaseLevel(), g_bookingLevel + 15)});
    m_title = AddLabel(this, w - 32, 15, 16, 2, title.c_str(), 0, 1);
    AddCloseButton("", 0);
    AddMiniButton("", 0);
    m_cancelButton = AddButton(this, "btn_cancel", kClose, w - 46, h - 24);
    m_rewriteButton = AddButton(this, "btn_rewrite", kRewrite, w - 92, h - 24);
    m_frameInterval = 1000;
    m_animation = plat::Random() % 5;
    // Measured here as well, so that a drawing before the first OnProcess step already shows the
    // right time.
    m_elapsed = SinceRegistration();
}

void UISeekPartyWnd::OnProcess() {
    const uint32_t now = plat::TimeMs();
    m_lastDelta = now - m_lastTick;
    if (m_lastDelta <= m_frameInterval)
        return;
    // After the last frame the picture starts over at 0; the clamp keeps the table index within
    // the five sets.
    m_frame = m_frame >= kAnimations[std::clamp(m_animation, 0, 4)].lastFrame ? 0 : m_frame + 1;
    // The clock shows the time since the registration, however late the frames come.
    m_elapsed = SinceRegistration();
    m_lastTick = now;
    Invalidate();
}

void UISeekPartyWnd::OnDraw() {
    DrawTitleBar(0, nullptr, 0);
    FillBody(this);
    if (!m_minimised) {
        // The file is looked up first, so a missing picture leaves the plain body instead of being
        // asked for from the loader.
        const std::string path = ResolveUiPath(PicturePath(m_animation, m_frame).c_str());
        if (InstanceCResMgr().IsExist(path.c_str()))
            DrawBitmap(1, 18, GetBitmapRes(path.c_str()), false);
    }
    DrawButtonBar(2, 0, 1);
    // Placed from the window's height and outside the folding test, so the clock stays visible
    // when the window is folded.
    TextOut(10, m_h - 20, ElapsedText(m_elapsed).c_str(), 0, 0, 12, 0, 0);
}

void UISeekPartyWnd::StoreInfo() { WriteLayout(m_layout, *this); }

intptr_t UISeekPartyWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        switch (a) {
        case kClose:
            // The window stays until the server's answer closes it.
            SendPacket(WithdrawPacket());
            g_windowMgr.DeleteWindow(kWndJobList);
            return 0;
        case kMinimise:
            FoldTo(this, &m_savedHeight, &m_minimised, kFoldedHeight);
            // The buttons sit relative to the bottom edge, so they are placed again after the
            // height changes; at the folded height of 44 they land at y = 20.
            if (m_cancelButton)
                m_cancelButton->Move(m_w - 46, m_h - 24);
            if (m_rewriteButton)
                m_rewriteButton->Move(m_w - 92, m_h - 24);
            InvalidateAll();
            return 0;
        case kRewrite:
            g_windowMgr.MakeWindow(kWndJobList);
            // The window is fetched by its id and its type checked before the job boxes are built,
            // so a failed creation is passed over.
            if (auto* jobs = dynamic_cast<UIJobListWnd*>(g_windowMgr.GetWindow(kWndJobList)))
                jobs->BuildJobBoxes();
            return 0;
        default:
            return 0;
        }
    case kMsgLayout:
        m_layout = TakeLayout(this, a, UIRectInfo::BOOKING);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
