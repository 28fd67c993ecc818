// The character standing in the equipment window, and the garment layer the character windows
// draw under it.
#include "3dlib/Renderer.h"
#include "ui/windows/core/HeadgearOrder.h"
#include "3dlib/Texture.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "res/ActRes.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateClock.h"
#include "state/GameStateJobs.h"
#include "state/GameStateOptionBits.h"
#include "state/GameStateSprites.h"
#include "state/tables/ScriptAsk.h"
#include "ui/windows/core/UIEquipWnd.h"
#include "ui/windows/item/SpriteClipDraw.h"

#include <cmath>
#include <map>
#include <string>

namespace {

/// The head's offset on the body, kept for the headgear layers drawn after it (and for later
/// drawings that cannot compute one).
int s_headDx = 0, s_headDy = 0;

// Gives null for an empty name, a missing resource or one of another type, so callers need a
// single test.
template <class T> T* Fetch(const std::string& name) {
    if (name.empty())
        return nullptr;
    return dynamic_cast<T*>(InstanceCResMgr().GetByString(name));
}

// The result points into the act, so it is usable only while that act stays loaded.
const CMotion* Frame0(const CActRes* act) { return act ? &act->GetMotion(0, 0) : nullptr; }

/// The first attach points of two motions when both have one and their kinds agree.
bool SameAttach(const CMotion* a, const CMotion* b) {
    return a && b && !a->m_attachInfo.empty() && !b->m_attachInfo.empty() &&
           a->m_attachInfo.front().attr == b->m_attachInfo.front().attr;
}

/// A zoom an act file gives as 0 (or not a number) divides as 1.
float Divisor(float zoom) { return zoom > 0.0f || zoom < 0.0f ? zoom : 1.0f; }

/// One sprite layer into a window's bitmap with its top-left at (x, y), tinted by its colour.
void DrawClip(UIWindow& w, const CSprRes* spr, const CSprClip& clip, const uint32_t* palette, int x, int y) {
    // A negative picture index marks an empty clip. The palette is handed to the texture lookup,
    // so the same picture can be drawn in different colours.
    if (!w.m_dc || !spr || clip.sprIndex < 0)
        return;
    const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex);
    const SClipTexture t = FindClipTexture(image, clip.clipType, palette);
    if (!t.tex)
        return;
    w.m_dc->DrawTextureTinted(0, 0, w.m_w, w.m_h, t.tex, image->m_width, image->m_height, 1.0f, 1.0f,
                              ClipTint(clip), (clip.flags & 1) != 0, x, y, t.srcX, t.srcY);
}

} // namespace

bool UIEquipWnd::IsSpecialLowerHeadgear(int layer, int lowerHeadgear) {
    // Layer 2 is LOWER in DrawCharacterPicture; the two numberings must stay in step.
    if (layer != 2)
        return false;
    for (int view : {1582, 1656, 1669, 1705, 1715})
        if (lowerHeadgear == view)
            return true;
    return false;
}

// Works out how far the head would be shifted vertically on the unmounted body. With attach points
// at y -60 on the body and -5 on the head the result is -55; without a matching pair it is 0.
int UIEquipWnd::GetDismountedHeadOffsetY(const CMotion& head) const {
    // The dismounted job (`GetDismountedJob`) is the game state's unmounted job.
    CActRes* body = Fetch<CActRes>(g_spriteState.GetBodyActName(CGameStateJobs::GetUnmountedJob(m_job), m_sex, m_costume));
    const CMotion* b = Frame0(body);
    if (!SameAttach(b, &head))
        return 0;
    return b->m_attachInfo.front().y - head.m_attachInfo.front().y;
}

// Collects the sprite and act names of five layers, settles their order, then draws each one over
// those before it. A layer whose names are empty or whose files do not load is left out and the
// rest still appear.
void UIEquipWnd::DrawCharacterPicture() {
    enum { BODY, HEAD, LOWER, MIDDLE, UPPER, LAYERS };
    std::string spr[LAYERS], act[LAYERS];
    const int views[LAYERS] = {0, 0, m_headLow, m_headMid, m_headTop};
    spr[BODY] = g_spriteState.GetBodySprName(m_job, m_sex, m_costume);
    act[BODY] = g_spriteState.GetBodyActName(m_job, m_sex, m_costume);
    int head = m_head;
    spr[HEAD] = g_spriteState.GetHeadSprName(m_job, m_sex, head);
    act[HEAD] = g_spriteState.GetHeadActName(m_job, m_sex, head);
    for (int layer = LOWER; layer <= UPPER; ++layer) {
        if (views[layer] == 0)
            continue;
        int style = head;
        spr[layer] = g_spriteState.GetAccessorySprName(m_job, m_sex, style, views[layer]);
        act[layer] = g_spriteState.GetAccessoryActName(m_job, m_sex, style, views[layer]);
    }
    // Such a top headgear takes the place of the head: its names move to the head layer and its
    // own are cleared, so it is not drawn twice.
    if (m_headTop != 0 && g_spriteState.GetMohicanAccessory(m_headTop, nullptr, nullptr)) {
        spr[HEAD] = spr[UPPER];
        act[HEAD] = act[UPPER];
        spr[UPPER].clear();
        act[UPPER].clear();
    }

    // Body and head first; the headgear in the order of the priorities the scripts give.
    int order[LAYERS] = {BODY, HEAD, LOWER, MIDDLE, UPPER};
    CLuaScript* lua = DataMainScript();
    std::array<int, 3> priorities{};
    const struct { int layer, kind; } kinds[] = {{LOWER, 4}, {MIDDLE, 3}, {UPPER, 2}};
    for (size_t i = 0; i < 3; ++i)
        priorities[i] = gametables::AskInt(lua, "GetLayerPriority", -1, 0, kinds[i].kind, views[kinds[i].layer]);
    const std::array<int, 3> headgear = HeadgearDrawOrder({LOWER, MIDDLE, UPPER}, priorities);
    // Fills places 2 to 4 only. Body and head must stay in front of them, because the headgear
    // uses the offset that the head layer computes.
    std::copy(headgear.begin(), headgear.end(), order + LOWER);

    const bool doram = CGameStateJobs::IsDoramJob(m_job);
    // Fetched ahead of the loop, since the head is fastened to the body's attach point.
    const CMotion* bodyMotion = Frame0(Fetch<CActRes>(act[BODY]));
    CActRes* headAct = Fetch<CActRes>(act[HEAD]);
    const uint32_t option = GetPlayerOption();
    for (int layer : order) {
        if (spr[layer].empty() || act[layer].empty())
            continue;
        CActRes* a = Fetch<CActRes>(act[layer]);
        CSprRes* s = Fetch<CSprRes>(spr[layer]);
        if (!a || !s)
            continue;
        const CMotion* m = Frame0(a);
        int dx = 0, dy = 0;
        // The script may shift each layer for this job family; if the function is not defined, the
        // offsets stay 0. Whatever it returns is added to in the steps below.
        if (doram && gametables::HasFunction(lua, "OffsetItemPos_GetOffsetForDoram"))
            LuaCallFunction(lua, "OffsetItemPos_GetOffsetForDoram", "ddd>dd", views[layer], 0, g_jobState.GetSex(),
                            &dx, &dy);
        if (layer == HEAD) {
            if (SameAttach(m, bodyMotion)) {
                const CAttachPoint& b = bodyMotion->m_attachInfo.front();
                const CAttachPoint& h = m->m_attachInfo.front();
                if (CGameStateOptionBits::IsOptionBit22(option)) {
                    // In this state the body's attach point is divided by the body clip's zoom
                    // before the head's is subtracted: -60 at zoom 0.5 becomes -120, and a head
                    // point of -5 makes it -115. Fractions are cut off after the whole sum.
                    const CSprClip& zoom = bodyMotion->GetClip(0);
                    dx = static_cast<int>(static_cast<float>(b.x) / Divisor(zoom.zoomx) -
                                          static_cast<float>(h.x) + static_cast<float>(dx));
                    dy = static_cast<int>(static_cast<float>(b.y) / Divisor(zoom.zoomy) -
                                          static_cast<float>(h.y) + static_cast<float>(dy));
                } else {
                    // Brings the two attach points together: a body point of (0, -60) and a head
                    // point of (2, -5) shift the head by (-2, -55).
                    dx += b.x - h.x;
                    dy += b.y - h.y;
                }
                s_headDx = dx;
                s_headDy = dy;
            }
        } else if (layer != BODY) {
            const CMotion* h = Frame0(headAct);
            int frame = 0;
            // Picks the headgear's motion to match the head's animation; if none is given, the
            // first frame is kept.
            if (headAct)
                if (const CMotion* synced = g_clockState.GetSyncedFrame(headAct, a, 0, 0, m_creationTime, &frame))
                    m = synced;
            if (SameAttach(m, h)) {
                // First the headgear is fitted to the head, then the head's own shift on the body
                // is added. Head point -5 and headgear point -8 give 3, and with a head shift of
                // -55 the total is -52.
                dx += h->m_attachInfo.front().x - m->m_attachInfo.front().x;
                dy += h->m_attachInfo.front().y - m->m_attachInfo.front().y;
            }
            dx += s_headDx;
            // The listed lower headgears take their height from the unmounted body instead, while
            // their horizontal shift stays that of the head.
            dy += IsSpecialLowerHeadgear(layer, m_headLow) && h ? GetDismountedHeadOffsetY(*h) : s_headDy;
            if (layer == MIDDLE) {
                // Corrections for single middle headgears; a smaller y moves the picture up.
                if (views[layer] == 181 || views[layer] == 197)
                    dy -= 7;
                else if (views[layer] == 200 && g_jobState.GetSex() == 0)
                    dy -= 4;
            }
        }
        // Headgear keeps the palette of its sprite. Body and head switch to the chosen one only if
        // it loads, so a missing palette file falls back to the sprite's own colours.
        const uint32_t* palette = s->m_pal;
        if (layer == BODY && m_bodyPalette != 0)
            if (CPaletteRes* p =
                    Fetch<CPaletteRes>(g_spriteState.GetBodyPaletteName(m_job, m_sex, m_bodyPalette, m_costume)))
                palette = p->m_pal1555;
        if (layer == HEAD && m_headPalette != 0)
            if (CPaletteRes* p = Fetch<CPaletteRes>(g_spriteState.GetHeadPaletteName(head, m_job, m_sex, m_headPalette)))
                palette = p->m_pal1555;
        // The body uses clip 0 and the head clip 1, which equal their layer numbers; headgear uses
        // clip 0.
        const CSprClip& clip = m->GetClip(layer <= HEAD ? layer : 0);
        // The figure stands at the middle of the window's width plus one, with its origin at y
        // 149. A window 280 wide puts that origin at x 141.
        DrawClip(*this, s, clip, palette, m_w / 2 + clip.x + dx + 1, 149 + clip.y + dy);
    }
}

void UIFrameWnd::DrawSpriteLayer(int job, int sex, int garment, int x, int y, int queued, int action,
                                 int frame) {
    if (garment <= 0)
        return;
    const std::string sprName = g_spriteState.GetRobeSprName(job, sex, garment, false);
    const std::string actName = g_spriteState.GetRobeActName(job, sex, garment, false);
    // Both files are checked before loading, so a garment without pictures for this job is
    // silently left out.
    if (!InstanceCResMgr().IsExist(sprName.c_str()) || !InstanceCResMgr().IsExist(actName.c_str()))
        return;
    CActRes* act = Fetch<CActRes>(actName);
    CSprRes* spr = Fetch<CSprRes>(sprName);
    if (!act || !spr)
        return;
    const CSprClip& clip = act->GetMotion(action, frame).GetClip(0);
    if (clip.sprIndex < 0)
        return;
    // The queued way passes the whole clip and the job's scale to the renderer. The direct way
    // draws unscaled into the window's bitmap, so it has to add the clip's offset itself.
    if (queued) {
        if (const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex))
            QueueSpriteRender(x, y, image, clip, CGameStateJobs::GetJobSpriteScale(job), 0.0f, GetFadeColor(),
                              spr->m_pal, 1.0f);
        return;
    }
    DrawClip(*this, spr, clip, spr->m_pal, x + clip.x, y + clip.y);
}
