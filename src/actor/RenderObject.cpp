/*
 * Gives a scene sprite its resources, motion clock and sounds. A new object starts with the
 * default sprite, and a resource pointer it holds carries one lock, released on a swap or in the
 * destructor. SetAction picks an action but leaves m_motionStartTime alone, so the caller sets
 * that clock itself. ProcessMotion then turns elapsed time, or a scripted sequence counted in
 * calls, into m_curAction and m_curMotion, and ProcessActEvents plays the sounds of the motions
 * passed since its last run. The ground cursor at the end uses the same clock but picks its frames
 * itself.
 */
#include "actor/RenderObject.h"

#include "actor/ActorPick.h"
#include "actor/Player.h"
#include "app/SoundMgr.h"
#include "file/FileMgr.h"
#include "mode/game/GameMode.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "res/ActRes.h"
#include "res/Attr.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateJobs.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <mutex>

int g_monsterSwapEvent = 0;

namespace {

/// The replay factor while a replay plays back, else 0 (not applied).
float PlaybackFactor() {
    const CReplayMgr* replay = CReplayMgr::GetInstance();
    return g_replayPlaying ? replay->GetMotionDelayFactor() : 0.0f;
}

// The lock taken here belongs to the caller, who must unlock it. A name that resolves to another
// resource type fails the cast and gives null with nothing locked.
template <class T> T* LockedRes(const char* name) {
    if (!name || !*name)
        return nullptr;
    T* res = dynamic_cast<T*>(InstanceCResMgr().Get(name));
    if (res)
        res->Lock();
    return res;
}

// At least 1 even without an act, so callers can use it as a divisor and take count - 1 as an
// index.
int MotionCount(const CActRes* act, int action) {
    const int n = act ? act->GetMotionCount(action) : 1;
    return n < 1 ? 1 : n;
}

/// The default sprite's two file names and whether the client folder holds them.
struct DefaultSpriteFiles {
    bool known = false;
    std::string job;
    uint32_t folderChanges = 0, pakChanges = 0;
    std::string act, spr;
    bool hasAct = false, hasSpr = false;
    /// The two resources once found, while the resource manager has destroyed nothing since
    /// (`resChanges`): a launch makes dozens of objects, each of which would look both up by name.
    CActRes* keptAct = nullptr;
    CSprRes* keptSpr = nullptr;
    uint32_t resChanges = 0;
};

/// Objects are made inside the frame loop, dozens at once when an effect lays its primitives: the
/// folder is asked about the default sprite once for a job name, working folder and set of
/// archives, not once per object (a folder without the sprite costs a directory search each time).
DefaultSpriteFiles& DefaultSprite() {
    // One answer shared by all objects and changed in place, so it is used under the constructor's
    // mutex.
    static DefaultSpriteFiles files;
    const char* job = g_jobState.GetJobName(46);
    job = job ? job : "";
    const uint32_t folderChanges = plat::fs::CurrentFolderChanges(), pakChanges = g_fileMgr.GetPakChanges();
    if (files.known && files.job == job && files.folderChanges == folderChanges &&
        files.pakChanges == pakChanges)
        return files;
    // The names may differ from here on, so the kept pointers go too; otherwise a new name would
    // be paired with the old resource.
    files.known = true;
    files.keptAct = nullptr;
    files.keptSpr = nullptr;
    files.job = job;
    files.folderChanges = folderChanges;
    files.pakChanges = pakChanges;
    const std::string base = DefaultSpriteBase();
    files.act = base + ".act";
    files.spr = base + ".spr";
    CResMgr& resources = InstanceCResMgr();
    files.hasAct = resources.IsExist(files.act.c_str());
    files.hasSpr = resources.IsExist(files.spr.c_str());
    return files;
}

/// The kept resource locked for one more holder and stamped as Get would stamp it, or, with none
/// kept, the one Get finds (kept from then on).
template <class T> T* KeptOrLocked(T*& kept, const char* name, uint32_t nowMs) {
    // `kept` refers to the cache slot itself. A failed lookup leaves it null, so the next object
    // tries again.
    if (!kept)
        return kept = LockedRes<T>(name);
    kept->Lock();
    kept->Touch(nowMs);
    return kept;
}

} // namespace

int MonsterSwapJob(int dayOfMonth) {
    static constexpr int kJobs[3] = {1312, 1389, 1272};
    // The double modulo keeps the index in 0..2 for negative input too: day 14 gives 2 (1272), day
    // 15 gives 0 (1312), and -1 gives 2.
    return kJobs[((dayOfMonth % 3) + 3) % 3];
}

std::string DefaultSpriteBase() {
    const char* name = g_jobState.GetJobName(46);
    return std::string("NPC\\") + (name ? name : "");
}

CRenderObject::CRenderObject() : m_overrideColorTime(plat::TimeMs()) {
    // Objects are made inside the frame loop: a client folder without the default sprite must
    // not raise a loader's error box for every one of them.
    // Objects may be made beside the main thread (loaders): the remembered answer is shared.
    static std::mutex guard;
    const std::lock_guard lock(guard);
    DefaultSpriteFiles& files = DefaultSprite();
    const uint32_t changes = InstanceCResMgr().GetChanges();
    // This must come before the kept pointers are used: KeptOrLocked calls straight into them, and
    // they may point at a destroyed resource once the counter has moved.
    if (files.resChanges != changes) {
        files.keptAct = nullptr;
        files.keptSpr = nullptr;
        files.resChanges = changes;
    }
    if (files.hasAct)
        m_actRes = KeptOrLocked(files.keptAct, files.act.c_str(), m_overrideColorTime);
    if (files.hasSpr)
        m_sprRes = KeptOrLocked(files.keptSpr, files.spr.c_str(), m_overrideColorTime);
}

CRenderObject::~CRenderObject() {
    if (m_sprRes)
        m_sprRes->Unlock();
    if (m_actRes)
        m_actRes->Unlock();
}

void CRenderObject::SetMotionDelay(float delay) {
    float d = delay;
    if (g_replayPlaying)
        if (CReplayMgr* replay = CReplayMgr::GetInstance())
            d *= replay->GetMotionDelayFactor();
    if (d > 0)
        m_motionDelay = d;
}

// The old act's lock is given back first. A null, empty or unresolved name leaves the object
// without an act, which SetAction and ProcessMotion both accept.
void CRenderObject::SetAct(const char* name) {
    if (m_actRes)
        m_actRes->Unlock();
    m_actRes = LockedRes<CActRes>(name);
}

void CRenderObject::SetSpr(const char* name) {
    if (m_sprRes)
        m_sprRes->Unlock();
    m_sprRes = LockedRes<CSprRes>(name);
}

std::string CRenderObject::GetActName() const { return m_actRes ? m_actRes->GetName() : ""; }
std::string CRenderObject::GetSprName() const { return m_sprRes ? m_sprRes->GetName() : ""; }

void CRenderObject::GrowPickBox(float (&box)[4], const CSprQuad& quad) {
    // The clip edges go in as top, left, bottom, right, while the box itself runs left, top,
    // right, bottom.
    const float clip[4] = {quad.top, quad.left, quad.bottom, quad.right};
    actor_pick::GrowRect(box, clip);
}

void CRenderObject::RegisterPickArea(const CPickRect&, float screenX, float screenY) {
    SetScreenPos(screenX, screenY);
}

void CRenderObject::SetScreenPos(float x, float y) {
    // A point that does not project (a degenerate view, a point on the eye's plane) gives no
    // screen position: the last one stays.
    if (!(std::fabs(x) < 1e9f) || !(std::fabs(y) < 1e9f))
        return;
    // The negated tests above also catch NaN, and their bound lies below the int32_t limit, so
    // these casts are defined.
    m_screenX = static_cast<int32_t>(x);
    m_screenY = static_cast<int32_t>(y);
}

void CRenderObject::SetArgb(int a, int r, int g, int b) {
    const int parts[4] = {a, r, g, b};
    for (int i = 0; i < 4; ++i) {
        if (parts[i] == -1)
            continue;
        // Alpha (i = 0) lands at bit 24 and blue (i = 3) at bit 0. Values are masked rather than
        // clamped, so 256 becomes 0.
        const int shift = 24 - 8 * i;
        m_argb = (m_argb & ~(0xFFu << shift)) | (static_cast<uint32_t>(parts[i] & 0xFF) << shift);
    }
}

float CRenderObject::GetAngle(float x1, float z1, float x2, float z2) {
    const float dx = x2 - x1, dz = z2 - z1;
    // Degrees with 0 toward -z, 90 toward +x, 180 toward +z and 270 toward -x; atan2 gives the
    // last as -90, which the wrap below corrects.
    float a = std::atan2(dx, -dz) / 3.141592f * 180.0f;
    if (a >= 360.0f)
        a -= 360.0f;
    if (a < 0.0f)
        a += 360.0f;
    return a;
}

void CRenderObject::SetDirectionToward(float x, float z) {
    // A target on the object's own spot has no direction, so the facing stays; GetAngle would
    // answer about 180 there.
    if (x - m_pos.x == 0.0f && z - m_pos.z == 0.0f)
        return;
    m_rotation = GetAngle(m_pos.x, m_pos.z, x, z);
}

float CRenderObject::GetDistanceTo(float x, float z) const {
    const float dx = x - m_pos.x, dz = z - m_pos.z;
    return std::sqrt(dx * dx + dz * dz);
}

float CRenderObject::GetDistance3d(float x, float y, float z) const {
    const float dx = x - m_pos.x, dy = y - m_pos.y, dz = z - m_pos.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int CRenderObject::Get8DirCentered(float rotation, bool centred) {
    if (!centred)
        return CGameObject::Get8Dir(rotation);
    float a = 0;
    if (!CameraRelativeAngle(rotation, &a))
        return 0;
    // Sector 0 straddles the zero angle. Without this test 350 would give 372.5 / 45 = 8 instead
    // of 0.
    if (a < 22.5f || a > 337.5f)
        return 0;
    // Sectors are 45 degrees wide and centred on multiples of 45: 60 gives 82.5 / 45 = 1, and 70
    // gives 92.5 / 45 = 2.
    return static_cast<int>((a + 22.5f) / 45.0f);
}

int CRenderObject::GetScreenAngle(float rotation) const {
    CGameMode* mode = CurrentGameMode();
    const float camera = mode && mode->m_view ? mode->m_view->m_curLongitude : 0.0f;
    const int a = static_cast<int>(-camera - rotation);
    // The remainder keeps the sign of a negative angle, hence the second step: camera 30 and
    // rotation 90 give -120, then 240.
    return ((a % 360) + 360) % 360;
}

bool CRenderObject::FindAnchorPosition(int gameId, vector3d* out) const {
    CGameMode* mode = CurrentGameMode();
    CWorld* world = mode ? mode->m_world : nullptr;
    const CPlayer* player = world ? world->m_player : nullptr;
    if (player && player->m_gid == gameId) {
        *out = player->m_pos;
        return true;
    }
    if (const CGameActor* actor = world ? world->FindActor(gameId) : nullptr) {
        *out = actor->m_pos;
        return true;
    }
    // With the object at x = 10 and the player at x = 14 the mirror point is x = 6. Without a
    // player it is the object's own position.
    const vector3d p = player ? player->m_pos : m_pos;
    *out = m_pos - (p - m_pos);
    return false;
}

float CRenderObject::GetAnimTime() const {
    return static_cast<float>(plat::TimeMs() - m_motionStartTime) / 24.0f;
}

void CRenderObject::SetMotionSpeedFactor(float factor) {
    if (!m_actRes)
        return;
    // Starts from the act's own delay, not the current one, so repeated calls do not compound.
    const float d = m_actRes->GetDelay(m_baseAction) * factor;
    if (d > 0.0f)
        m_motionDelay = d;
}

void CRenderObject::SetAction(int action, int, int playMode) {
    const float f = PlaybackFactor();
    const bool playing = g_replayPlaying != 0;
    // Without an act the delay is 4 units of 24 ms. A delay that is not above 0 leaves the
    // previous one in place.
    float d = m_actRes ? m_actRes->GetDelay(action) : 4.0f;
    if (playing)
        d *= f;
    if (d > 0.0f)
        m_motionDelay = d;
    if (m_motionDelay < 1.0f)
        m_motionDelay = playing && f > 0.0f ? f : 1.0f;
    // The speed multiplies the delay after the floor of 1, so a value below 1 shortens it: delay 6
    // at speed 0.5 becomes 3.
    float x = m_motionDelay * m_motionSpeed;
    if (playing)
        x *= f;
    if (x > 0.0f)
        m_motionDelay = x;
    m_baseAction = m_curAction = action;
    m_curMotion = 0;
    m_playMode = playMode;
    m_isMotionFinished = 0;
    m_repeatCount = 1.0f;
    // The speed and repeat count serve one action: set m_motionSpeed before the call and
    // m_repeatCount after it, or this reset loses them.
    m_motionSpeed = 1.0f;
    // A new action cancels a running scripted sequence.
    m_seqKindA = m_seqKindC = 0;
}

int CRenderObject::ProcessMotion() {
    const uint32_t now = plat::TimeMs();
    // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps.
    const float t = static_cast<float>(now - m_motionStartTime) / 24.0f;
    const int dir = Get8Dir(m_rotation);
    // An action's directions lie side by side: base action 16 facing direction 3 draws action 19.
    m_curAction = m_baseAction + dir;
    const CActRes* act = m_actRes;
    // In this state the other act supplies just the frame count below; m_actRes is not replaced.
    if (m_stateId == 45)
        act = dynamic_cast<CActRes*>(
            InstanceCResMgr().GetByString(plat::codepage::K("인간족\\몸통\\여\\아크비숍_여2.Act")));
    if (!act)
        return 0;

    // Both sequence kinds show the pose of the running step, or the end pose once done, and end at
    // their end time.
    auto showPose = [&](int32_t& kind, int endAction, int endMotion) {
        if (m_seqDone) {
            m_baseAction = endAction;
            m_curAction = dir + endAction;
            m_curMotion = endMotion;
            // A finished sequence without an end time hands over to ordinary play-once motion at
            // once; otherwise the end pose holds until that time.
            if (m_seqEndTime == 0) {
                kind = 0;
                m_playMode = 1;
            }
        } else {
            m_baseAction = m_seqAction;
            m_curAction = dir + m_seqAction;
            m_curMotion = m_seqMotion;
        }
        // False makes the callers return before they step, so an untimed sequence holds its
        // current pose.
        if (!m_seqTimed)
            return false;
        if (now >= m_seqEndTime) {
            kind = 0;
            m_seqEndTime = 0;
            m_playMode = 1;
            m_isMotionFinished = 1;
        }
        return true;
    };
    // Steps are counted in calls, not milliseconds: with a divisor of 10 one falls due at frames
    // 10, 20 and so on. A divisor of 0 means no steps and avoids a division by zero.
    const bool frameDue = !m_seqDone && m_seqFrameDiv && m_seqFrame % m_seqFrameDiv == 0;

    if (m_seqKindA) {
        // Five poses exist, so a larger step reads the last slot, which is also the end pose
        // whatever m_seqLast says.
        const int i = m_seqStep < 5 ? m_seqStep : 4;
        m_seqAction = m_seqActions[i];
        m_seqMotion = m_seqMotions[i];
        if (!showPose(m_seqKindA, m_seqActions[4], m_seqMotions[4]))
            return 0;
        if (frameDue)
            ++m_seqStep;
        if (m_seqStep > m_seqLast) {
            if (m_seqLoop) {
                // The frame must be counted on this early exit too, or the same frame would be due
                // again on the next call.
                ++m_seqFrame;
                m_seqStep = 0;
                return 0;
            }
            m_seqStep = m_seqLast;
            m_seqDone = 1;
        }
        ++m_seqFrame;
        return 0;
    }

    if (m_seqKindC) {
        if (!showPose(m_seqKindC, m_seqEndAction, m_seqEndMotion))
            return 0;
        if (frameDue) {
            // For a loop with end action 0, m_seqEndMotion serves as a "step back next" flag. With
            // first motion 2 (m_seqStep), last 4 and the flag clear, the motions run 2, 3, 4, 3,
            // 2, 3, 4, swinging back and forth.
            if (m_seqLoop && m_seqEndAction == 0 && m_seqEndMotion != 0) {
                --m_seqMotion;
                m_seqEndMotion = 0;
            } else {
                ++m_seqMotion;
            }
        }
        if (m_seqMotion > m_seqLast) {
            if (m_seqLoop && m_seqEndAction == 0) {
                ++m_seqFrame;
                m_seqEndMotion = 1;
                m_seqMotion = static_cast<uint8_t>(m_seqStep + 1);
                return 0;
            }
            if (m_seqLoop) {
                // Other loops restart at the first motion, kept in m_seqStep. Without a loop the
                // last motion stays for now and showPose switches to the end pose on the next
                // call.
                m_seqMotion = m_seqStep;
            } else {
                m_seqDone = 1;
                m_seqMotion = m_seqLast;
            }
        }
        ++m_seqFrame;
        return 0;
    }

    const int count = MotionCount(act, m_curAction);
    if (m_isMotionFinished || m_isMotionHeld) {
        // The held motion may lie past the end if the action now has fewer motions.
        if (m_curMotion > count - 1)
            m_curMotion = count - 1;
        return 0;
    }
    if (m_playMode == 0) {
        // Endless loop: 50 units at delay 4 is motion 12, which in an action of 5 motions shows
        // motion 2.
        m_curMotion = static_cast<int>(t / m_motionDelay) % count;
    } else if (m_playMode == 1) {
        const float x = t / m_motionDelay;
        m_curMotion = static_cast<int>(x) % count;
        // After one pass the last motion stays on screen, and the finish flag waits for
        // m_repeatCount passes. Six motions at delay 4 take 24 units, or 576 ms; a repeat count of
        // 2 holds the last one for as long again.
        if (x / static_cast<float>(count) >= 1.0f) {
            m_curMotion = count - 1;
            if (x / static_cast<float>(count) >= m_repeatCount)
                m_isMotionFinished = 1;
        }
    }
    return 0;
}

void CRenderObject::ProcessActEvents() {
    // Comparing the base action, not the drawn one, keeps a mere turn from replaying sounds. Run
    // this after ProcessMotion has set the motion.
    if (m_curMotion == m_eventMotion && m_baseAction == m_eventAction)
        return;
    if (m_baseAction != m_eventAction)
        m_eventMotion = 0;
    if (m_eventMotion < m_curMotion) {
        // Walks through skipped motions as well, so a slow frame loses no sound.
        for (int m = m_eventMotion + 1; m <= m_curMotion; ++m)
            FireActEvent(m_curAction, m);
    } else if (m_curMotion < m_eventMotion) {
        const int count = MotionCount(m_actRes, m_curAction);
        if (m_eventMotion >= count)
            m_eventMotion = count - 1;
        // The motion wrapped round: going from 4 to 1 in an action of 6 fires 5, then 0 and 1.
        for (int m = m_eventMotion + 1; m < count; ++m)
            FireActEvent(m_curAction, m);
        for (int m = 0; m <= m_curMotion; ++m)
            FireActEvent(m_curAction, m);
    }
    m_eventMotion = m_curMotion;
    m_eventAction = m_baseAction;
}

void CRenderObject::FireActEvent(int action, int motion) {
    // The direction or act may have changed since the motion was chosen, so the index is checked
    // against this action.
    if (!m_actRes || motion < 0 || motion >= m_actRes->GetMotionCount(action))
        return;
    const int event = m_actRes->GetMotion(action, motion).m_eventId;
    if (event == -1)
        return;
    const std::string& name = m_actRes->GetEventName(event);
    if (name.find(".wav") == std::string::npos)
        return;
    CSoundMgr* sound = CSoundMgr::GetInstance();
    if (!sound)
        return;
    CGameMode* mode = CurrentGameMode();
    const CPlayer* player = mode && mode->m_world ? mode->m_world->m_player : nullptr;
    // The sound is placed relative to the player with height ignored; without a player the offset
    // is zero.
    const vector3d p = player ? player->m_pos : m_pos;
    sound->PlayWave(name.c_str(), m_pos.x - p.x, 0.0f, m_pos.z - p.z, 250, 40, 1.0f);
}

// ---------------------------------------------------------------- ground cursor

CMousePointer::CMousePointer() {
    m_isOnTop = 1;
    m_isVisible = 0;
    // SetAction does not start the clock, so it is set here. The cursor stays hidden until message
    // 1 places it.
    m_motionStartTime = plat::TimeMs();
    SetSpr("cursors.spr");
    SetAct("cursors.act");
    SetAction(3, 2, 0);
}

bool CMousePointer::OnProcess() {
    // No direction is added, so the marker uses the same action from any camera angle.
    m_curAction = m_baseAction;
    m_curMotion = static_cast<int>(GetAnimTime() / m_motionDelay) % MotionCount(m_actRes, m_curAction);
    // Counts down calls until the marker hides; 0 means no limit.
    if (m_showFrames != 0 && --m_showFrames == 0)
        m_isVisible = 0;
    return true;
}

void CMousePointer::SendMsg(CGameObject*, int message, intptr_t p1, intptr_t p2, intptr_t, intptr_t) {
    if (message == 1 && p1) {
        // Message 1 passes two floats, x then z; the height comes from the ground, or is 0 without
        // a map.
        const float* point = reinterpret_cast<const float*>(p1);
        m_pos.x = point[0];
        m_pos.z = point[1];
        CGameMode* mode = CurrentGameMode();
        const C3dAttr* attr = mode && mode->m_world ? mode->m_world->m_attr : nullptr;
        m_pos.y = attr ? attr->GetHeight(m_pos.x, m_pos.z) : 0.0f;
        m_isVisible = 1;
        // Cancels a countdown left from an earlier message 2, which would otherwise hide the newly
        // placed marker.
        m_showFrames = 0;
        m_argb = p2 ? 0xFFFF0000u : 0xFFFFFFFFu;
    } else if (message == 2) {
        // Message 2 gives the number of further calls to stay visible; 0 hides the marker at once.
        m_showFrames = static_cast<int32_t>(p1);
        if (p1 == 0)
            m_isVisible = 0;
    }
}
