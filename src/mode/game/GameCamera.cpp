// The camera's start values per map, the right-button drag and the wheel.
#include "mode/game/GameCamera.h"

#include "actor/Player.h"
#include "app/Mouse.h"
#include "app/SoundMgr.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/chat/ModeChat.h"
#include "platform/window/Input.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateJobs.h"
#include "state/GameStateMap.h"
#include "state/GameStateSkills.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <cstdlib>

// Gives the camera its start values for the current map and turns right-button drags and wheel
// steps into new wanted yaw, pitch and distance. SetupCamera has to run first: it decides whether
// the map counts as outdoor and whether it brings its own limits, and the drag and wheel steps
// choose their ranges by those two flags. The results go into the view's wanted values, with the
// last pitch and distance also kept in the globals below.
float g_viewLatitude = -45.0f;
float g_viewDistance = 300.0f;
int g_isWheelUsed = 0;

namespace {

// Indexes into m_camLimits, in the order in which the map's view point lists its numbers:
// SetupCamera copies them one to one, so reordering this enum misreads every map that has limits.
// kDistRange is a span on top of kMinDist, not a largest distance.
enum CamLimit {
    kMinDist,
    kDistRange,
    kStartDist,
    kMinYaw,
    kMaxYaw,
    kStartYaw,
    kMaxPitch,
    kMinPitch,
    kStartPitch
};

bool Held(int vk) { return (plat::AsyncKeyState(vk) & 0x8000) != 0; }

// The upper bound is applied last and wins when the bounds cross. ClampPitch relies on this:
// indoors without Ctrl its bounds are low -55 and high -60, and every pitch ends at -60.
// std::clamp would be undefined there.
float RaiseThenLower(float v, float low, float high) {
    if (v < low)
        v = low;
    if (v > high)
        v = high;
    return v;
}

void UseShortcutSlot(int slot) {
    if (UIWindow* bar = g_windowMgr.GetWindow(kWndShortCut))
        bar->SendMsg(nullptr, kMsgUseShortcutSlot, slot, 0, 0, 0);
}

} // namespace

// Degrees the pitch may lie to either side of -45: -65 to -25 outdoors, -55 to -35 indoors.
float CGameMode::CameraMargin() const { return m_isOutdoor ? 20.0f : 10.0f; }

float CGameMode::MaxViewDistance() const {
    return m_isOutdoor ? g_maxOutdoorViewDistance : g_maxIndoorViewDistance;
}

// Map limits replace the general range altogether. Without them the flatter end of the range needs
// Ctrl and a wanted distance within the outdoor maximum: outdoors the upper bound is then -25,
// otherwise -50.
float CGameMode::ClampPitch(float pitch, bool ctrl) const {
    const float margin = CameraMargin();
    const float low = m_hasCameraLimits ? m_camLimits[kMinPitch] : -45.0f - margin;
    float high;
    if (m_hasCameraLimits)
        high = m_camLimits[kMaxPitch];
    else if (ctrl && m_view && m_view->m_wantDistance <= g_maxOutdoorViewDistance)
        high = margin - 45.0f;
    else
        high = margin - 70.0f;
    return RaiseThenLower(pitch, low, high);
}

void CGameMode::SetupCamera() {
    if (!m_view)
        return;
    // Current and wanted values are set together here and below, so the view starts out with no
    // difference between them to make up.
    if (m_world && m_world->m_player)
        m_view->m_curAt = m_view->m_wantAt = m_world->m_player->m_pos;
    m_hasCameraLimits = 0;
    int found = 0;
    const std::vector<std::string>& limits = g_mapState.GetViewPoint(m_mapName, &found);
    // A list with fewer than nine values counts as no limits at all, so the array is not left half
    // filled.
    if (found && limits.size() >= 9) {
        m_hasCameraLimits = 1;
        for (int i = 0; i < 9; ++i)
            m_camLimits[i] = static_cast<int16_t>(std::atof(limits[static_cast<size_t>(i)].c_str()));
    }
    m_isOutdoor = g_mapState.IsIndoorMap(m_mapName) ? 0 : 1;
    if (!m_isOutdoor) {
        // The drag later keeps an indoor yaw within 20 degrees of this base, 25 to 65. An outdoor
        // map without limits keeps the yaw the view already had.
        m_cameraBaseYaw = 45.0f;
        m_view->m_curLongitude = m_view->m_wantLongitude = 45.0f;
        g_viewLatitude = g_indoorViewLatitude;
        g_viewDistance = g_indoorViewDistance;
    } else {
        g_viewLatitude = g_outdoorViewLatitude;
        g_viewDistance = g_outdoorViewDistance;
    }
    const float margin = CameraMargin();
    g_viewLatitude = RaiseThenLower(g_viewLatitude, -45.0f - margin, margin - 45.0f);
    g_viewDistance = RaiseThenLower(g_viewDistance, g_minViewDistance, MaxViewDistance());
    // Runs after the general clamping on purpose: the map's own start values may lie outside the
    // general ranges and must not be cut to them.
    if (m_hasCameraLimits) {
        g_viewDistance = m_camLimits[kStartDist];
        m_view->m_curLongitude = m_view->m_wantLongitude = m_camLimits[kStartYaw];
        g_viewLatitude = m_camLimits[kStartPitch];
    }
    m_view->m_curLatitude = m_view->m_wantLatitude = g_viewLatitude;
    m_view->m_curDistance = m_view->m_wantDistance = g_viewDistance;
}

void CGameMode::ProcessCameraDrag() {
    if (!m_view)
        return;
    const int x = g_mouse.GetX(), y = g_mouse.GetY();
    switch (g_mouse.GetRBtn()) {
    case CMouse::BUTTON_PRESSED:
        g_windowMgr.DeleteWindow(kWndMenu);
        SendMsg(modemsg::kEndDrag, 0, 0, 0);
        SendMsg(modemsg::kClearPendingSkill, 0, 0, 0);
        Chat().menu.m_rightPressX = x;
        Chat().menu.m_rightPressY = y;
        if (g_cmdSwitches.quickSpell == 1)
            UseShortcutSlot(8);
        break;
    case CMouse::BUTTON_DOUBLECLICK: {
        if (m_hasCameraLimits)
            break;
        const bool ctrl = Held(plat::VK_CONTROL), shift = Held(plat::VK_SHIFT);
        if (ctrl)
            m_view->m_wantDistance = g_maxIndoorViewDistance;
        if (shift)
            m_view->m_wantLatitude = -50.0f;
        // A plain double click turns an outdoor view back to yaw 0; with Ctrl or Shift the click
        // has already set distance or pitch and leaves the yaw alone.
        if (g_cmdSwitches.quickSpell != 1 && m_isOutdoor && !shift && !ctrl)
            m_view->m_wantLongitude = 0.0f;
        break;
    }
    case CMouse::BUTTON_HELD: {
        const bool alt = Held(plat::VK_MENU), shift = Held(plat::VK_SHIFT), ctrl = Held(plat::VK_CONTROL);
        // Ctrl is not excluded, so a Ctrl drag turns the view sideways and changes the distance in
        // one movement.
        if (!alt && !shift) {
            SetCursorAction(4);
            const float d = static_cast<float>(x - m_lastMouseX);
            if (m_hasCameraLimits)
                m_view->m_wantLongitude =
                    RaiseThenLower(m_view->m_wantLongitude + d, m_camLimits[kMinYaw], m_camLimits[kMaxYaw]);
            else if (!m_isOutdoor)
                m_view->m_wantLongitude = RaiseThenLower(m_view->m_wantLongitude + d, m_cameraBaseYaw - 20.0f,
                                                         m_cameraBaseYaw + 20.0f);
            else
                m_view->AddLongitude(d);
            if (g_soundMgr)
                g_soundMgr->SetListenerAngle(m_view->m_wantLongitude);
        }
        // Half the vertical movement, truncated toward zero: an odd pixel is lost.
        const int dy = (y - m_lastMouseY) / 2;
        if (shift && !alt) {
            // Dragging down 10 pixels gives dy 5 and lowers the pitch by 5 degrees.
            g_viewLatitude = ClampPitch(m_view->m_wantLatitude - static_cast<float>(dy), ctrl);
            m_view->m_wantLatitude = g_viewLatitude;
        }
        if (ctrl) {
            g_viewDistance = m_view->m_wantDistance - static_cast<float>(dy);
            if (m_hasCameraLimits)
                g_viewDistance =
                    RaiseThenLower(g_viewDistance, m_camLimits[kMinDist],
                                   static_cast<float>(m_camLimits[kMinDist] + m_camLimits[kDistRange]));
            else
                g_viewDistance = RaiseThenLower(g_viewDistance, g_minViewDistance, MaxViewDistance());
            m_view->m_wantDistance = g_viewDistance;
        }
        break;
    }
    default:
        break;
    }
}

void CGameMode::ProcessWheel(int overWindow) {
    const int wheel = g_mouse.GetWheel();
    if (!m_view || wheel == 0 || m_targetMode != 0)
        return;
    const bool shift = Held(plat::VK_SHIFT), ctrl = Held(plat::VK_CONTROL);
    if (shift) {
        // While a target is being aimed the method has already returned: the wheel then belongs to
        // the skill level in ProcessInput.
        g_viewLatitude = ClampPitch(m_view->m_wantLatitude + (wheel > 0 ? 5.0f : -5.0f), ctrl);
        m_view->m_wantLatitude = g_viewLatitude;
        return;
    }
    if (overWindow != 0 && !ctrl)
        return;
    if (g_cmdSwitches.quickSpell2 == 1) {
        // The slot may start aiming at once; the flag keeps this same wheel step from also
        // changing the new skill's level later in the pass.
        g_isWheelUsed = 1;
        UseShortcutSlot(wheel > 0 ? 7 : 6);
        return;
    }
    g_viewDistance = m_view->m_wantDistance + (wheel > 0 ? 24.3f : -24.3f);
    const float largest = MaxViewDistance();
    const CPlayer* player = m_world ? m_world->m_player : nullptr;
    const int job = g_jobState.GetDisplayJob();
    const bool wideViewJob = job == 4047 || job == 4226 || job == 4239 || job == 4241;
    CSkillInfo skill;
    g_skillState.GetPlayerSkillInfo(skill, 441);
    // The wide view needs all of this together: skill 441 not learned, one of the listed jobs, the
    // sitting state 6, a map without limits and no effect 334.
    const bool wideView = skill.m_nLevel <= 0 && wideViewJob && player && player->m_stateId == 6 &&
                          !m_hasCameraLimits && !player->HasEffect(334);
    if (wideView) {
        g_viewDistance = RaiseThenLower(g_viewDistance, g_minViewDistance, 3.0f * largest);
        // Beyond the normal maximum the pitch is brought to -50 or lower; a steeper one stays.
        // With a maximum of 400 the wide view reaches 1200 and this applies above 400.
        if (g_viewDistance > largest && m_view->m_wantLatitude > -50.0f)
            m_view->m_wantLatitude = -50.0f;
    } else if (m_hasCameraLimits) {
        g_viewDistance = RaiseThenLower(g_viewDistance, m_camLimits[kMinDist],
                                        static_cast<float>(m_camLimits[kMinDist] + m_camLimits[kDistRange]));
    } else {
        g_viewDistance = RaiseThenLower(g_viewDistance, g_minViewDistance, largest);
    }
    m_view->m_wantDistance = g_viewDistance;
}
