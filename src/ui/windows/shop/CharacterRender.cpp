// A dressed character drawn into quads: the layers in the order the head-position file and the
// facing give, the hair anchored on the body and the headgears on the hair, the garment under or
// over the body, headgears last in the scripts' priority order, and the shadow first.
#include "ui/windows/shop/CharacterRender.h"

#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "actor/SpriteLookups.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "mode/game/GameMode.h"
#include "res/ActRes.h"
#include "res/Attr.h"
#include "res/ImfRes.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateClock.h"
#include "state/GameStateJobs.h"
#include "state/GameStateSprites.h"
#include "state/GameStateWindows.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <string>

using namespace spritelook;

namespace {

constexpr float kPi = 3.141592f;
// BuildGarmentQuads tests the first m_bodyDrawn entry against -1, so this value has to differ from
// -1.
constexpr int kBodyMarker = 257;

// The numbers index the file arrays in Build and also take part in its reordering of layers, so
// they cannot be renumbered on their own.
enum Slot : int { kBody = 0, kHair = 1, kAcc1 = 2, kAcc2 = 3, kAcc3 = 4 };

bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// The third component of the point after the view transform, with the point taken as a row vector
// and t2 as the translation.
float ViewDepth(const vector3d& p, const CMatrix& m) {
    return m.m02 * p.x + m.m12 * p.y + m.m22 * p.z + m.t2;
}

float ScreenWidth() { return g_renderer ? static_cast<float>(g_renderer->GetWidth()) : 0.0f; }
float ScreenHeight() { return g_renderer ? static_cast<float>(g_renderer->GetHeight()) : 0.0f; }

// Without a game mode or a view the distance is 0, which the two nudge methods treat as a close
// camera.
float CameraZoomDistance() {
    CGameMode* mode = CurrentGameMode();
    return mode && mode->m_view ? mode->m_view->m_curDistance : 0.0f;
}

// A headgear held back until the layer loop is done. The palette is a borrowed pointer and must
// stay valid until MakeQuad has used it.
struct PendingHeadgear {
    CSprQuad rect;
    const uint32_t* palette;
};

} // namespace

CCharacterRender::CCharacterRender(int viewWidth, int viewHeight)
    : m_viewWidth(viewWidth), m_viewHeight(viewHeight) {}

CCharacterRender::~CCharacterRender() = default;

void CCharacterRender::CopyPreviewQuads(std::list<std::unique_ptr<RPQuad>>& out) {
    QuadList list;
    BuildPreviewQuads(list);
    for (const RPQuad* rp : list) {
        // The list holds quads borrowed from the renderer, so the caller gets copies of its own.
        // Corners, texture pointer and blend modes are carried over; the texture itself stays
        // shared.
        auto copy = std::make_unique<RPQuad>();
        std::copy(rp->ownVerts, rp->ownVerts + 4, copy->ownVerts);
        copy->tex = rp->tex;
        copy->srcAlphaMode = rp->srcAlphaMode;
        copy->destAlphaMode = rp->destAlphaMode;
        out.push_back(std::move(copy));
    }
}

CCharacterRender::QuadList& CCharacterRender::BuildPreviewQuads(QuadList& out) {
    CMatrix rx, ry, rot;
    rx.MakeXRotation(m_camPitch * kPi / 180.0f);
    ry.MakeYRotation(m_camYaw * kPi / 180.0f);
    rot.Multiply(rx, ry);
    // The eye starts m_camDistance back along z and is turned by pitch and then yaw. With both at
    // 0 and a distance of 100 it is at 0, 0, -100.
    const vector3d back{0, 0, -m_camDistance};
    const vector3d eye{back.x * rot.m00 + back.y * rot.m10 + back.z * rot.m20,
                       back.x * rot.m01 + back.y * rot.m11 + back.z * rot.m21,
                       back.x * rot.m02 + back.y * rot.m12 + back.z * rot.m22};
    CMatrix view;
    view.MakeView(eye, m_pos, vector3d{m_camUp[0], m_camUp[1], m_camUp[2]});
    return Build(out, view, false, false, nullptr);
}

CCharacterRender::QuadList& CCharacterRender::BuildWorldQuads(QuadList& out, bool pick, bool& visible) {
    CGameMode* mode = CurrentGameMode();
    const CMatrix view = mode && mode->m_view ? mode->m_view->GetViewMatrix() : CMatrix();
    return BuildWorldQuads(out, view, pick, visible);
}

CCharacterRender::QuadList& CCharacterRender::BuildWorldQuads(QuadList& out, const CMatrix& view, bool pick,
                                                              bool& visible) {
    // Build sets this to true but never to false, so it must be cleared before the call.
    visible = false;
    return Build(out, view, true, pick, &visible);
}

CCharacterRender::QuadList& CCharacterRender::Build(QuadList& out, const CMatrix& view, bool world, bool pick,
                                                    bool* visible) {
    // The list is emptied before the renderer is tested, so without a renderer the caller gets an
    // empty list and not an old one.
    out.clear();
    if (!g_renderer)
        return out;
    // BuildShadowQuad adds its quad through this pointer. It is valid during Build alone, because
    // the list belongs to the caller, and is reset at the end.
    m_out = &out;

    // 1-3. Where the feet stand on the screen and how large one sprite pixel is there.
    m_vz = ViewDepth(m_pos, view);
    if (world) {
        g_renderer->ProjectPoint(m_pos, view, &m_sx, &m_sy, &m_rhw);
        m_screenX = m_sx;
        m_screenY = m_sy;
        // Starts inside out, with its minimum at the screen size and its maximum at 0, so the
        // first body or hair rectangle replaces all four edges. With neither drawn it stays that
        // way.
        m_pickRect = CPickRect{ScreenWidth(), ScreenHeight(), 0, 0, m_rhw};
    } else {
        g_renderer->ProjectPointForSize(m_pos, view, &m_sx, &m_sy, &m_rhw,
                                        static_cast<float>(m_viewWidth) + m_viewOffsetX,
                                        static_cast<float>(m_viewHeight) + m_viewOffsetY);
    }
    m_scale = g_renderer->GetPixelRatio(m_rhw) * CGameStateJobs::GetJobSpriteScale(m_job);

    // 4. The shadow comes first.
    if (m_drawShadow == 1)
        BuildShadowQuad(view, 1.0f);

    // 5. The layers' files.
    const int bodyJob = m_isRiding == 1 ? CGameStateJobs::GetRidingJob(m_job) : m_job;
    // The name lookups get this variable and not m_head, and it is set again before each call, so
    // a change made by one lookup cannot reach the next.
    int style = m_head;
    const CActRes* acts[5] = {};
    const CSprRes* sprs[5] = {};
    // Only the body files follow the riding job; hair, headgears and the layer file are looked up
    // with m_job.
    acts[kBody] = Res<CActRes>(g_spriteState.GetBodyActName(bodyJob, m_sex, m_costume));
    sprs[kBody] = Res<CSprRes>(g_spriteState.GetBodySprName(bodyJob, m_sex, m_costume));
    acts[kHair] = Res<CActRes>(g_spriteState.GetHeadActName(m_job, m_sex, style));
    style = m_head;
    sprs[kHair] = Res<CSprRes>(g_spriteState.GetHeadSprName(m_job, m_sex, style));
    const int views[5] = {0, 0, m_accessory1, m_accessory2, m_accessory3};
    for (int slot = kAcc1; slot <= kAcc3; ++slot) {
        // A view of 0 means nothing is worn there. Its files stay null, and the layer loop passes
        // over the slot.
        if (views[slot] == 0)
            continue;
        style = m_head;
        acts[slot] = Res<CActRes>(g_spriteState.GetAccessoryActName(m_job, m_sex, style, views[slot]));
        style = m_head;
        sprs[slot] = Res<CSprRes>(g_spriteState.GetAccessorySprName(m_job, m_sex, style, views[slot]));
    }
    const CImfRes* imf = Res<CImfRes>(g_spriteState.GetImfName(m_job, m_sex, m_head));

    // The first headgear may bring a sprite that stands in for the hair; it counts only when both
    // its files are there.
    CRes* mohicanSpr = nullptr;
    CRes* mohicanAct = nullptr;
    const bool mohican =
        g_spriteState.GetMohicanAccessory(m_accessory1, &mohicanSpr, &mohicanAct) && mohicanSpr && mohicanAct;

    // 6. The garment under the body.
    int layerCount = 0;
    // This pass runs before the current body is drawn, so its m_bodyDrawn test sees what an
    // earlier Build recorded.
    BuildGarmentQuads(out, false, layerCount);

    // 7. The layer loop.
    const int d = ((m_action % 8) + 8) % 8;
    // Facings 2 to 5 count as turned away and use the other order below. The facing is 0 to 7 even
    // for a negative action, as -1 becomes 7.
    const bool away = d >= 2 && d <= 5;
    const bool doram = CGameStateJobs::IsDoramJob(m_job);
    CLuaScript* lua = DataMainScript();
    const auto imfLayer = [&](int priority) {
        // Without a layer file the answer is -1 and the position is skipped, which leaves out the
        // hair and body, as no other position names them.
        return imf ? imf->GetLayerAt(priority, m_action, m_motion) : -1;
    };
    // hairMissing drops the headgears once the hair turns out to have no picture. deferral is 0
    // while the body keeps its place, 1 while it waits and 2 once it has been placed.
    bool hairMissing = false, hairSeen = false;
    int deferral = 0;
    const CActRes* hairAct = acts[kHair];
    std::map<int, PendingHeadgear> headgears;

    for (int i = 7; i >= 0; --i) {
        // Facing the viewer, the positions give the file's layers 1 and 0 and then 2 to 7. Turned
        // away, they give 7, the file's layers 1 and 0, and then 2 to 6. Numbers above 4 have no
        // slot and fall out below.
        int given;
        if (away)
            given = i == 7 ? 7 : i == 6 ? imfLayer(1) : i == 5 ? imfLayer(0) : 6 - i;
        else
            given = i == 7 ? imfLayer(1) : i == 6 ? imfLayer(0) : 7 - i;
        if (given < 0)
            continue;
        // The body waits one position when the hair came first; headgears 2 and 4 trade places.
        int q = given;
        if (q == kHair)
            hairSeen = true;
        if (hairSeen && q == kBody) {
            ++deferral;
            q = kAcc1;
        }
        int slot;
        // If the file gives hair and then body, the numbers 1, 0, 2, 3, 4 become hair, slot 4,
        // body, slot 3, slot 2: the body's turn goes to slot 4, and the body takes the turn of
        // number 2.
        if (deferral == 1 && given == kAcc1) {
            slot = kBody;
            deferral = 2;
        } else {
            slot = q == kAcc1 ? kAcc3 : q == kAcc3 ? kAcc1 : q;
        }
        if (slot > kAcc3 || !acts[slot] || !sprs[slot])
            continue;
        const bool headgear = slot >= kAcc1;
        if (headgear && hairMissing)
            continue;
        const CActRes* act = acts[slot];
        const CSprRes* spr = sprs[slot];
        bool mohicanHair = false;
        if (mohican) {
            if (slot == kHair) {
                // The replacement is drawn in the hair's turn. A headgear that shares a file with
                // it is skipped below, or the same picture would appear twice.
                act = dynamic_cast<const CActRes*>(mohicanAct);
                spr = dynamic_cast<const CSprRes*>(mohicanSpr);
                mohicanHair = act && spr;
                if (!mohicanHair)
                    continue;
            } else if (headgear && (act == mohicanAct || spr == mohicanSpr)) {
                continue;
            }
        }
        // The hair's picture is the second clip of its frame; the other layers use the first.
        const int clipIndex = slot == kHair ? 1 : 0;
        const CMotion* motion = MotionAt(act, m_action, m_motion);
        if (!motion)
            continue;
        if (headgear && hairAct) {
            // A headgear may have several frames for each hair frame. With 12 against 4, motion 2
            // takes frame 6, the first of its group; a count that does not divide evenly keeps the
            // plain motion number.
            const int h = hairAct->GetMotionCount(m_action), a = act->GetMotionCount(m_action);
            if (h > 0 && a > h && a % h == 0)
                if (const CMotion* scaled = MotionAt(act, m_action, m_motion * (a / h)))
                    motion = scaled;
        }
        const CSprClip* clip = &motion->GetClip(clipIndex);
        if (clip->sprIndex == -1) {
            if (slot == kHair)
                hairMissing = true;
            continue;
        }
        if (mohicanHair) {
            // The replacement follows the real hair: where the hair's own frame shows nothing, it
            // is left out, and the headgears with it.
            const CMotion* own = MotionAt(hairAct, m_action, m_motion);
            if (!own || own->GetClip(1).sprIndex == -1) {
                hairMissing = true;
                continue;
            }
        }
        const CSprImage* image = spr->GetImage(clip->clipType, clip->sprIndex);
        if (!image)
            continue;

        int x = 0, y = 0;
        // The script gets the view (0 for body and hair), the facing and the sex, and fills x and
        // y; both stay 0 when it is not asked.
        if (doram && lua && lua->IsFunction("OffsetItemPos_GetOffsetForDoram"))
            LuaCallFunction(lua, "OffsetItemPos_GetOffsetForDoram", "ddd>dd", headgear ? views[slot] : 0, d,
                            m_sex, &x, &y);
        const CMotion* hairMotion = MotionAt(hairAct, m_action, m_motion);
        if (slot == kHair) {
            int dx = 0, dy = 0;
            // Shifts the hair so that its anchor meets the body's. The total is remembered because
            // headgears are placed relative to the hair, so the hair must be handled before them;
            // without anchors the older values remain.
            if (AttachDelta(MotionAt(acts[kBody], m_action, m_motion), motion, &dx, &dy)) {
                x += dx;
                y += dy;
                m_lastHeadOffsetX = x;
                m_lastHeadOffsetY = y;
            }
        } else if (headgear) {
            int frame = 0;
            // Another frame is taken just when it differs and really has a picture. Motion, clip
            // and image change together, since the anchor, the size and the picture must come from
            // one frame.
            if (const CMotion* synced = g_clockState.GetSyncedFrame(hairAct, act, m_action, m_motion, 0, &frame);
                synced && frame != m_motion && synced->GetClip(0).sprIndex != -1) {
                const CSprImage* syncedImage =
                    spr->GetImage(synced->GetClip(0).clipType, synced->GetClip(0).sprIndex);
                if (syncedImage) {
                    motion = synced;
                    clip = &synced->GetClip(0);
                    image = syncedImage;
                }
            }
            int dx = 0, dy = 0;
            if (AttachDelta(hairMotion, motion, &dx, &dy)) {
                x += dx;
                y += dy;
            }
            // The shift from hair to headgear is added to the one from body to hair: 2 and 3 make
            // 5.
            x += m_lastHeadOffsetX;
            y += UsesStandardBodyOffset(slot) ? GetStandardBodyOffsetY(hairMotion) : m_lastHeadOffsetY;
            // ComputeLayerRect multiplies by the clip's zoom, so the anchor shift is divided by it
            // first: 10 at zoom 2 becomes 5 and ends as 10 again. Zero is left out to avoid a
            // division by it.
            if (clip->zoomx != 1.0f && clip->zoomx != 0.0f)
                x = static_cast<int>(static_cast<float>(x) / clip->zoomx);
            if (clip->zoomy != 1.0f && clip->zoomy != 0.0f)
                y = static_cast<int>(static_cast<float>(y) / clip->zoomy);
        }

        CSprQuad rect;
        if (!ComputeLayerRect(layerCount, m_scale, *clip, *image, x, y, rect))
            continue;
        // Counted after the visibility test, so a layer off the screen does not use up a depth
        // step.
        ++layerCount;
        if (headgear)
            NudgeHeadgearDepth(slot, rect);
        else
            NudgeLayerDepth(slot, rect);
        if (visible)
            *visible = true;
        if (world && pick && (slot == kBody || slot == kHair)) {
            // Both sides enter the minimum and the maximum, because a mirrored layer has its left
            // edge right of its right one.
            m_pickRect.x0 = std::min({m_pickRect.x0, rect.left, rect.right});
            m_pickRect.y0 = std::min(m_pickRect.y0, rect.top);
            m_pickRect.x1 = std::max({m_pickRect.x1, rect.left, rect.right});
            m_pickRect.y1 = std::max(m_pickRect.y1, rect.bottom);
        }

        // A palette number above 0 replaces the sprite's own colours for body and hair; the
        // replacement hair keeps its own.
        const uint32_t* palette = spr->m_pal;
        if (slot == kBody && m_bodyPalette > 0)
            palette = NamedPalette(g_spriteState.GetBodyPaletteName(bodyJob, m_sex, m_bodyPalette, 0), spr);
        else if (slot == kHair && m_headPalette > 0 && !mohicanHair)
            palette = NamedPalette(g_spriteState.GetHeadPaletteName(m_head, m_job, m_sex, m_headPalette), spr);

        if (headgear) {
            // A priority of -1 drops the headgear. emplace does not overwrite, so of two headgears
            // with the same priority the first one handled is kept.
            if (const int priority = HeadgearPriority(lua, d, slot, views[slot]); priority != -1)
                headgears.emplace(priority, PendingHeadgear{rect, palette});
        } else if (RPQuad* rp = MakeQuad(rect, palette)) {
            out.push_back(rp);
        }
        if (slot == kBody) {
            // Recorded before the call below, because BuildGarmentQuads draws nothing while all
            // three entries are -1.
            m_bodyDrawn[0] = kBodyMarker;
            m_bodyDrawn[1] = clip->x;
            m_bodyDrawn[2] = clip->y;
            BuildGarmentQuads(out, true, layerCount);
        }
    }

    // 8. Headgears last, by ascending priority, just in front of the deepest of them.
    StackByPriority(headgears, [](PendingHeadgear& h) -> CSprQuad& { return h.rect; });
    // A map runs by ascending key, so the highest priority is added to the list last.
    for (const auto& [priority, h] : headgears)
        if (RPQuad* rp = MakeQuad(h.rect, h.palette))
            out.push_back(rp);
    m_out = nullptr;
    return out;
}

bool CCharacterRender::ComputeLayerRect(int layerCount, float scale, const CSprClip& clip,
                                        const CSprImage& image, int x, int y, CSprQuad& rect) const {
    const float w = static_cast<float>(image.FullWidth()), h = static_cast<float>(image.FullHeight());
    const float zx = clip.zoomx * scale, zy = clip.zoomy * scale;
    const float cx = static_cast<float>(x + clip.x), cy = static_cast<float>(y + clip.y);
    // The clip's offset counts from the feet. With a scale of 1, an offset of -80 and a height of
    // 60, the layer runs from 80 pixels above them to 19 above, the extra pixel included.
    rect.top = m_sy + cy * zy;
    rect.bottom = m_sy + (cy + h) * zy + 1.0f;
    const float nearEdge = m_sx + cx * zx, farEdge = m_sx + (cx + w) * zx;
    // Mirroring swaps the two edges, so left may be greater than right. MakeQuad then turns the
    // picture over without a case of its own, while tests on the edges need min and max.
    if (clip.flags & 1) {
        rect.left = farEdge;
        rect.right = nearEdge + 1.0f;
    } else {
        rect.left = nearEdge;
        rect.right = farEdge + 1.0f;
    }
    const float screenLeft = std::min(rect.left, rect.right), screenRight = std::max(rect.left, rect.right);
    if (rect.top >= ScreenHeight() || rect.bottom <= 0.0f || screenLeft >= ScreenWidth() ||
        screenRight <= 0.0f)
        return false;
    // A larger reciprocal depth is nearer, so with a positive factor each counted layer lies a
    // little in front of the one before: the first gets 3 steps, the second 4.
    const float step = static_cast<float>(layerCount + 3) * g_spriteDepthFactor;
    const float bias = g_sprHeightScale != 0.0f ? scale / g_sprHeightScale * g_spriteZoomFactor : 0.0f;
    // At the height of the feet this is 1 / m_vz plus the offsets; the further a row is from the
    // feet, the more the tangent factor changes its depth, which makes the quad lean.
    rect.bottomDepth = 1.0f / ((rect.bottom - m_sy) * g_spriteTanFactor + m_vz) + step + bias;
    rect.topDepth = 1.0f / ((rect.top - m_sy) * g_spriteTanFactor + m_vz) + step + bias;
    // Packed as alpha, red, green, blue from the top byte down: 255, 16, 32, 48 becomes
    // 0xFF102030.
    rect.colour = (uint32_t(clip.a) << 24) | (uint32_t(clip.r) << 16) | (uint32_t(clip.g) << 8) | clip.b;
    rect.angle = static_cast<float>(clip.angle);
    rect.image = &image;
    return true;
}

// Moves the hair alone: a positive amount brings it nearer and a negative one pushes it back. View
// 1095 in the second headgear slot is the case that pushes it back, and less so from a distance of
// 32 on.
void CCharacterRender::NudgeLayerDepth(int kind, CSprQuad& rect) const {
    if (kind != kHair)
        return;
    const float distance = CameraZoomDistance();
    float add = 0;
    if (m_accessory2 == 1095)
        add = distance < 32.0f ? -0.000008f : -0.0000005f;
    else if (distance < 320.0f)
        add = 0.000025f;
    rect.bottomDepth += add;
    rect.topDepth += add;
}

// Each slot has its own small amount, so that headgears at nearly the same depth do not fight for
// the same pixels. Slot 3 moves its top edge more than its bottom one, and from a distance of 320
// on that top edge is the only one still moved.
void CCharacterRender::NudgeHeadgearDepth(int kind, CSprQuad& rect) const {
    const bool nearCam = CameraZoomDistance() < 320.0f;
    float add1 = 0, add2 = 0;
    if (kind == kAcc1) {
        add1 = add2 = nearCam ? 0.000027f : 0.0f;
    } else if (kind == kAcc2) {
        add1 = nearCam ? 0.00004f : 0.0f;
        add2 = nearCam ? 0.0001f : 0.000045f;
    } else if (kind == kAcc3) {
        add1 = add2 = nearCam ? 0.00003f : 0.0f;
    }
    rect.bottomDepth += add1;
    rect.topDepth += add2;
}

int CCharacterRender::GetStandardBodyOffsetY(const CMotion* headMotion) const {
    // A job that changes when unmounted is a mounted one and is measured against the body of job
    // 1, any other against job 0. The character's own body is not used; without anchors the shift
    // is 0.
    const bool riding = CGameStateJobs::GetUnmountedJob(m_job) != m_job;
    const auto* act = Res<CActRes>(g_spriteState.GetBodyActName(riding ? 1 : 0, m_sex, m_costume));
    int dx = 0, dy = 0;
    return AttachDelta(MotionAt(act, m_action, m_motion), headMotion, &dx, &dy) ? dy : 0;
}

// Applies to the listed views in the third slot, during actions 0 to 23 and 64; elsewhere a
// headgear follows the remembered hair offset.
bool CCharacterRender::UsesStandardBodyOffset(int kind) const {
    return kind == kAcc3 && In(m_accessory3, {1582, 1656, 1669, 1705, 1715}) &&
           ((m_action >= 0 && m_action <= 23) || m_action == 64);
}

// The answer depends on the current action and motion as well, so the garment may change sides of
// the body during an animation.
bool CCharacterRender::IsGarmentOnTop() {
    return RobeOnTop(DataMainScript(), g_jobState.m_isNew2DLayerTable, m_robe, m_sex, m_job, m_job, m_action,
                     m_motion);
}

// Build calls this twice, with pass false before the layers and with pass true right after the
// body. IsGarmentOnTop matches one of the two, so the garment is drawn at most once per Build.
void CCharacterRender::BuildGarmentQuads(QuadList& out, bool pass, int& layerCount) {
    if (m_robe <= 0 || (m_action >= 64 && m_action <= 71))
        return;
    if (m_bodyDrawn[0] == -1 && m_bodyDrawn[1] == -1 && m_bodyDrawn[2] == -1)
        return;
    if (IsGarmentOnTop() != pass) {
        // The pass that does not draw still takes a layer number. A body handled first thus has
        // number 1 with the garment under it or over it, and the layers after it keep their depth
        // too.
        ++layerCount;
        return;
    }
    const bool riding = m_isRiding == 1;
    const std::string sprName = g_spriteState.GetRobeSprName(m_job, m_sex, m_robe, riding);
    const std::string actName = g_spriteState.GetRobeActName(m_job, m_sex, m_robe, riding);
    const auto* spr = Res<CSprRes>(sprName);
    const auto* act = Res<CActRes>(actName);
    if (!spr || !act)
        return;
    if (const CMotion* motion = MotionAt(act, m_action, m_motion)) {
        CGameMode* mode = CurrentGameMode();
        const bool steep = mode && mode->m_view && mode->m_view->m_curLatitude >= -40.0f;
        // Every clip of the frame is drawn here, unlike the layers in Build, which take one clip
        // each.
        for (const CSprClip& source : motion->m_sprClips) {
            if (source.sprIndex == -1)
                continue;
            const CSprImage* image = spr->GetImage(source.clipType, source.sprIndex);
            if (!image)
                continue;
            // Worked on as a copy, because the alpha set below must not change the loaded file,
            // which others may use.
            CSprClip clip = source;
            // A garment without a transparency entry (0) stays opaque.
            const int blink = g_windowState.GetBlinkValue(m_robe);
            clip.a = static_cast<uint8_t>(blink > 0 ? std::min(blink, 255) : 255);
            CSprQuad rect;
            if (!ComputeLayerRect(layerCount, m_scale, clip, *image, 0, 0, rect))
                continue;
            // A shift of the reciprocal depth: a garment under the body goes slightly back when
            // the camera's latitude is -40 or above, and actions 58 to 61 bring it slightly
            // forward. Both together cancel out.
            float raise = 0;
            if (!pass && steep)
                raise -= 0.0000065f;
            if (m_action >= 58 && m_action <= 61)
                raise += 0.0000065f;
            rect.bottomDepth += raise;
            rect.topDepth += raise;
            if (RPQuad* rp = MakeQuad(rect, spr->m_pal))
                out.push_back(rp);
        }
    }
    // Counted once for the whole garment, so its clips share one depth step.
    ++layerCount;
}

void CCharacterRender::BuildShadowQuad(const CMatrix& view, float scaleFactor) {
    if (scaleFactor == 0.0f || !g_renderer || !m_out)
        return;
    // The ground comes from the game's world, so a character shown without one has no shadow.
    CGameMode* mode = CurrentGameMode();
    if (!mode || !mode->m_world)
        return;
    const C3dAttr* attr = mode->m_world->m_attr;
    // The height is the terrain's at the character's place, so the shadow stays on the ground when
    // m_pos lies above it. Without terrain data the character's own height is used.
    const vector3d ground{m_pos.x, attr ? attr->GetHeight(m_pos.x, m_pos.z) : m_pos.y, m_pos.z};
    float sx = 0, sy = 0, w1 = 0;
    // No world flag reaches this method: a view size of 0 by 0 stands for drawing into the world,
    // and any other size for a preview.
    if (m_viewWidth != 0 || m_viewHeight != 0)
        g_renderer->ProjectPointForSize(ground, view, &sx, &sy, &w1,
                                        static_cast<float>(m_viewWidth) + m_viewOffsetX,
                                        static_cast<float>(m_viewHeight) + m_viewOffsetY);
    else
        g_renderer->ProjectPoint(ground, view, &sx, &sy, &w1);
    const float vz = ViewDepth(ground, view);
    // The size follows the job's radius, with riding taken into account, and not the sprite scale
    // of the layers.
    const float s = g_renderer->GetPixelRatio(w1) *
                    g_jobState.GetNpcLocationRadius(m_job, m_isRiding != 0) * scaleFactor;
    const auto* act = Res<CActRes>("shadow.act");
    const auto* spr = Res<CSprRes>("shadow.spr");
    // The first frame of the first action is used whatever the character is doing.
    const CMotion* motion = MotionAt(act, 0, 0);
    if (!spr || !motion || motion->m_sprClips.empty())
        return;
    const CSprClip& clip = motion->m_sprClips[0];
    if (clip.sprIndex == -1)
        return;
    const CSprImage* image = spr->GetImage(clip.clipType, 0);
    if (!image)
        return;
    const float w = static_cast<float>(image->FullWidth()), h = static_cast<float>(image->FullHeight());
    const float zx = clip.zoomx * s, zy = clip.zoomy * s;
    CSprQuad rect;
    rect.top = sy + static_cast<float>(clip.y) * zy;
    rect.bottom = sy + (static_cast<float>(clip.y) + h) * zy + 1.0f;
    rect.left = sx + static_cast<float>(clip.x) * zx;
    rect.right = sx + (static_cast<float>(clip.x) + w) * zx + 1.0f;
    if (rect.top >= ScreenHeight() || rect.bottom <= 0.0f || rect.left >= ScreenWidth() || rect.right <= 0.0f)
        return;
    // The shadow lies flat while the layers stand, hence the other factor and the minus sign: with
    // a positive factor, rows lower on the screen are nearer. The small addition keeps it just in
    // front of the ground.
    rect.bottomDepth = 1.0f / (vz - (rect.bottom - sy) * g_spriteCotFactor) + 0.00001f;
    rect.topDepth = 1.0f / (vz - (rect.top - sy) * g_spriteCotFactor) + 0.00001f;
    rect.colour = (uint32_t(clip.a) << 24) | (uint32_t(clip.r) << 16) | (uint32_t(clip.g) << 8) | clip.b;
    rect.image = image;
    if (RPQuad* rp = MakeQuad(rect, spr->m_pal))
        m_out->push_back(rp);
}

RPQuad* CCharacterRender::MakeQuad(const CSprQuad& rect, const uint32_t* palette) const {
    if (!g_renderer || !rect.image)
        return nullptr;
    float uv[4] = {0, 0, 1, 1};
    CTexture* tex = rect.image->m_tex;
    if (tex) {
        if (tex->m_w > 0 && tex->m_h > 0) {
            // The picture may fill just part of its texture: 48 used columns of 64 end at 0.75,
            // and the unused rest is not drawn.
            uv[2] = static_cast<float>(tex->m_updateWidth) / static_cast<float>(tex->m_w);
            uv[3] = static_cast<float>(tex->m_updateHeight) / static_cast<float>(tex->m_h);
        }
    } else {
        // Looks for an existing texture for this image and palette before making one; both calls
        // are handed uv to fill in.
        tex = g_renderer->FindSprTexture(rect.image, palette, uv);
        if (!tex)
            tex = g_renderer->AddSprTexture(rect.image, palette, uv);
    }
    if (!tex)
        return nullptr;
    // Borrowed after the last failure check, so a missing texture does not use up a quad.
    RPQuad* rp = g_renderer->BorrowRP();
    // The corners go top left, top right, bottom left, bottom right; the depth choice below relies
    // on the first two being the top ones.
    const float xs[4] = {rect.left, rect.right, rect.left, rect.right};
    const float ys[4] = {rect.top, rect.top, rect.bottom, rect.bottom};
    const float us[4] = {uv[0], uv[2], uv[0], uv[2]};
    const float vs[4] = {uv[1], uv[1], uv[3], uv[3]};
    // Whole degrees alone count, and 0 or less means no turn. The turn is around the rectangle's
    // centre, and 450 becomes 90.
    const int angle = static_cast<int>(rect.angle);
    const float cx = (rect.left + rect.right) * 0.5f, cy = (rect.top + rect.bottom) * 0.5f;
    for (int k = 0; k < 4; ++k) {
        TLVertex& v = rp->ownVerts[k];
        float x = xs[k], y = ys[k];
        if (angle > 0) {
            const int a = angle % 360;
            const float c = GetCos(a), s = GetSin(a);
            const float dx = x - cx, dy = y - cy;
            x = cx + dx * c - dy * s;
            y = cy + dx * s + dy * c;
        }
        v.x = x + 0.5f;
        v.y = y + 0.5f;
        v.rhw = k < 2 ? rect.topDepth : rect.bottomDepth;
        // Derived from the reciprocal depth just stored, so the layer steps and nudges added to it
        // reach the depth test as well.
        v.z = ComputeDepth(v.rhw);
        v.diffuse = rect.colour;
        v.specular = 0xFF000000;
        v.u = us[k];
        v.v = vs[k];
    }
    rp->tex = tex;
    rp->srcAlphaMode = 5;
    rp->destAlphaMode = 6;
    return rp;
}
