// The race button of the character creation window.
#include "ui/controls/UIDescriptRace.h"

#include "3dlib/DC.h"
#include "data/tables/MsgString.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/ImfRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSprites.h"
#include "ui/TextLayout.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/select/UINewMakeCharWnd.h"

#include <string>
#include <vector>

namespace {

constexpr int kFrameStepMs = 60;
constexpr int kPreviewX = 60, kPreviewY = 140;

// An empty name gives null without asking the resource manager, and the cast turns a resource of
// another type into null, so callers need only a null check.
template <class T> T* Res(const std::string& name) {
    return name.empty() ? nullptr : dynamic_cast<T*>(InstanceCResMgr().Get(name.c_str()));
}

const CAttachPoint* FirstAttach(const CMotion& m) {
    return m.m_numAttachPoints > 0 && !m.m_attachInfo.empty() ? &m.m_attachInfo.front() : nullptr;
}

} // namespace

// Race 0 starts selected. The picture is set later, when OnCreate sends the state to the button
// itself.
UIDescriptRace::UIDescriptRace(int race)
    : m_race(race), m_bSelected(race == 0 ? 1 : 0), m_lastFrameTime(plat::TimeMs()) {}

void UIDescriptRace::OnCreate(int cx, int cy) {
    UIBitmapButton::OnCreate(cx, cy);
    SendMsg(this, kMsgSetState, m_bSelected, 0, 0, 0);
}

// For race 0, any nonzero a selects and zero deselects; other races keep their state and get no
// picture here.
intptr_t UIDescriptRace::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg != kMsgSetState || m_race != 0)
        return 0;
    m_bSelected = a != 0;
    const std::string folder = UiFolderPrefix() + "make_character_ver2\\";
    SetBitmapName((folder + (m_bSelected ? "img_human_on.bmp" : "img_human_off.bmp")).c_str(), 0);
    Invalidate();
    return 0;
}

// A click does not change m_bSelected itself: it is passed to the creation window, and the state
// changes when kMsgSetState arrives. Without that window the click does nothing.
void UIDescriptRace::OnLBtnDown(int, int) {
    if (UIWindow* creation = g_windowMgr.GetWindow(kWndNewMakeChar))
        creation->SendMsg(this, kMsgControl, kCtlRaceButton, 0, 0, 0);
}

void UIDescriptRace::OnDraw() {
    UIBitmapButton::OnDraw();
    if (m_race != 0)
        return;
    const char* title = GetMsgString(3016);
    // The dark copy goes first, one pixel right and down, so the white title drawn over it gets a
    // shadow.
    TextOut(50, 23, title, 0, 0, 12, 0x99634C, 1);
    TextOut(49, 22, title, 0, 0, 12, 0xFFFFFF, 1);
    std::vector<std::string> lines;
    WrapTextToLines(GetMsgString(3020), lines, 40);
    for (size_t i = 0; i < lines.size(); ++i)
        TextOut(112, 22 + 20 * static_cast<int>(i), lines[i].c_str(), static_cast<int>(lines[i].size()), 0,
                12, 0, 0);
    DrawPreview();
}

void UIDescriptRace::DrawPreview() {
    if (!m_dc)
        return;
    // The sex picked in the creation window for the new character; the account's own without one.
    const auto* creation = dynamic_cast<const UINewMakeCharWnd*>(m_parent);
    const int job = 0, sex = creation ? creation->m_newChar.GetSex() : g_playerState.m_sex;
    int style = 1;
    CActRes* bodyAct = Res<CActRes>(g_spriteState.GetBodyActName(job, sex, 0));
    CSprRes* bodySpr = Res<CSprRes>(g_spriteState.GetBodySprName(job, sex, 0));
    CActRes* headAct = Res<CActRes>(g_spriteState.GetHeadActName(job, sex, style));
    // Set again so the head sprite is asked for with the same style as the head action.
    style = 1;
    CSprRes* headSpr = Res<CSprRes>(g_spriteState.GetHeadSprName(job, sex, style));
    CImfRes* imf = Res<CImfRes>(g_spriteState.GetImfName(job, sex, 1));
    if (!bodyAct || !bodySpr)
        return;
    const int action = m_bSelected ? 9 : 1;
    const int count = bodyAct->GetMotionCount(action);
    if (m_bSelected) {
        const uint32_t now = plat::TimeMs();
        // Unsigned subtraction keeps working when the millisecond counter wraps: from 0xFFFFFFF0
        // to 0x30 is 64 ms, enough for a step. However long the gap, one draw moves on by one
        // frame.
        if (now - m_lastFrameTime >= kFrameStepMs) {
            m_frame = count > 0 ? (m_frame + 1) % count : 0;
            m_lastFrameTime = now;
        }
    }
    const int frame = m_bSelected ? m_frame : 0;
    // m_frame is kept between draws, so it is checked against the current motion count before it
    // is used as an index.
    if (count <= 0 || frame >= count)
        return;
    const CMotion& body = bodyAct->GetMotion(action, frame);
    int bx = 0, by = 0;
    if (imf)
        imf->GetOffset(0, action, frame, bx, by);
    m_dc->DrawMotionTextured(0, 0, m_w, m_h, bodySpr, &body, bx + kPreviewX, by + kPreviewY, 1.0f, nullptr);
    // The body is already drawn here, so a missing head resource or a shorter head action leaves a
    // headless preview.
    if (!headAct || !headSpr || frame >= headAct->GetMotionCount(action))
        return;
    const CMotion& head = headAct->GetMotion(action, frame);
    int hx = 0, hy = 0;
    if (imf)
        imf->GetOffset(1, action, frame, hx, hy);
    const CAttachPoint* bodyPoint = FirstAttach(body);
    const CAttachPoint* headPoint = FirstAttach(head);
    // Moves the head so that its attach point falls on the body's. With the body point at (5, -60)
    // and the head point at (2, -20) the head shifts by (3, -40). Points with different attr
    // values are not matched.
    if (bodyPoint && headPoint && bodyPoint->attr == headPoint->attr) {
        hx += bodyPoint->x - headPoint->x;
        hy += bodyPoint->y - headPoint->y;
    }
    m_dc->DrawMotionTextured(0, 0, m_w, m_h, headSpr, &head, hx + kPreviewX, hy + kPreviewY, 1.0f, nullptr);
}
