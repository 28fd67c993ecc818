/*
 * Turns a character record or the player's state into resource names and paints the figure from
 * them. BuildCharLook and BuildPlayerLook fill a CharLook with act, sprite and palette names;
 * DrawCharLook fetches the resources by those names on each call and places the layers by the
 * attach points of body and head. A look therefore holds no resource pointers: its action and
 * motion may change between two draws, but a change of job, hair, gear or palette needs its names
 * built again. CharLookPaint carries the options in which the windows differ.
 */
#include "ui/windows/select/CharLook.h"

#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "mode/CharacterInfo.h"
#include "res/ActRes.h"
#include "res/ImfRes.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateClock.h"
#include "state/GameStateJobs.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSprites.h"
#include "state/tables/ScriptAsk.h"
#include "ui/UIWindow.h"
#include "ui/windows/core/HeadgearOrder.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/item/SpriteClipDraw.h"

#include <algorithm>
#include <array>

bool IsJobWrongForSex(int job, int sex) {
    // Sex 1 may not hold the second job of a pair, sex 0 not the first.
    return CGameStateJobs::IsJobOfPair(job, sex == 1);
}

// Fills the look in place without resetting it, so imfName and baseDirection keep what the caller
// had there; BuildPlayerLook, by contrast, starts from an empty look.
void BuildCharLook(CharLook& look, CHARACTER_INFO& r, int sex, int x, int y) {
    using F = CHARACTER_INFO;
    look.x = x;
    look.y = y;
    look.sex = sex;
    look.job = r.GetJob();
    look.robe = static_cast<int>(r.Get(F::ROBE));
    // A record with a delete date of 1 or more starts at action 16, others at 0. Both fields get
    // the same value, so the figure begins unturned.
    look.baseAction = look.action = r.Get(F::DELETEDATE) >= 1 ? 16 : 0;
    look.motion = 0;
    const int job = look.job, costume = static_cast<int>(r.Get(F::BODY));
    look.actName[CharLook::BODY] = g_spriteState.GetBodyActName(job, sex, costume);
    look.sprName[CharLook::BODY] = g_spriteState.GetBodySprName(job, sex, costume);
    int head = static_cast<int>(r.Get(F::HEAD));
    look.actName[CharLook::HEAD] = g_spriteState.GetHeadActName(job, sex, head);
    look.sprName[CharLook::HEAD] = g_spriteState.GetHeadSprName(job, sex, head);
    // The name builders may settle on another head, so it is written back after both calls, and
    // the headgear and palette names below use the settled value.
    r.Set(F::HEAD, head);
    const struct {
        CharLook::Layer layer;
        F::Field field;
    } kGear[3] = {{CharLook::ACCESSORY2, F::ACCESSORY2},
                  {CharLook::ACCESSORY1, F::ACCESSORY1},
                  {CharLook::ACCESSORY3, F::ACCESSORY3}};
    for (const auto& g : kGear) {
        const int viewId = static_cast<int>(r.Get(g.field));
        // A fresh copy for each headgear, so that a change made to it by the accessory builders
        // reaches neither the next headgear nor the head palette name.
        int style = head;
        look.view[g.layer] = viewId;
        // View 0 means nothing is worn; the empty names make DrawCharLook skip the layer.
        look.actName[g.layer] =
            viewId ? g_spriteState.GetAccessoryActName(job, sex, style, viewId) : std::string();
        look.sprName[g.layer] =
            viewId ? g_spriteState.GetAccessorySprName(job, sex, style, viewId) : std::string();
    }
    const int lower = static_cast<int>(r.Get(F::ACCESSORY3));
    // A lower headgear that GetMohicanAccessory knows takes the place of the head: its names move
    // to the head layer, and its own layer is emptied so that it is not drawn a second time.
    if (lower && g_spriteState.GetMohicanAccessory(lower, nullptr, nullptr)) {
        look.actName[CharLook::HEAD] = look.actName[CharLook::ACCESSORY3];
        look.sprName[CharLook::HEAD] = look.sprName[CharLook::ACCESSORY3];
        look.actName[CharLook::ACCESSORY3].clear();
        look.sprName[CharLook::ACCESSORY3].clear();
        look.view[CharLook::ACCESSORY3] = 0;
    }
    int bodyPalette = static_cast<int>(r.Get(F::BODYPALETTE));
    // Jobs 4001 to 4007 wear at least palette 1: job 4003 with palette 0 gets 1, while job 4008
    // keeps its 0.
    if (job >= 4001 && job <= 4007 && bodyPalette < 1)
        bodyPalette = 1;
    look.bodyPalette = bodyPalette;
    // Palette 0 stands for the sprite's own colours and needs no name.
    look.bodyPaletteName =
        bodyPalette ? g_spriteState.GetBodyPaletteName(job, sex, bodyPalette, costume) : std::string();
    look.headPalette = static_cast<int>(r.Get(F::HEADPALETTE));
    look.headPaletteName =
        look.headPalette ? g_spriteState.GetHeadPaletteName(head, job, sex, look.headPalette) : std::string();
}

namespace {

template <class T> T* Fetch(const std::string& name) {
    // An empty name is answered here without asking the resource manager. A resource of another
    // type also comes back as null through the cast, so callers have one test to make.
    if (name.empty())
        return nullptr;
    return dynamic_cast<T*>(InstanceCResMgr().GetByString(name));
}

} // namespace

void BuildPlayerLook(CharLook& look, int x, int y) {
    look = CharLook{};
    look.x = x;
    look.y = y;
    look.job = g_playerState.m_job;
    look.sex = g_playerState.m_sex;
    const int job = look.job, sex = look.sex;
    const int costume = g_playerState.m_lookValues[CGameStatePlayer::LOOK_BODY_COSTUME];
    int head = g_playerState.m_nHairStyle;
    look.actName[CharLook::BODY] = g_spriteState.GetBodyActName(job, sex, costume);
    look.sprName[CharLook::BODY] = g_spriteState.GetBodySprName(job, sex, costume);
    look.actName[CharLook::HEAD] = g_spriteState.GetHeadActName(job, sex, head);
    // The act name call may have changed the head, so the sprite name starts again from the
    // player's stored hair style; the palette name below uses what the sprite name call leaves.
    head = g_playerState.m_nHairStyle;
    look.sprName[CharLook::HEAD] = g_spriteState.GetHeadSprName(job, sex, head);
    look.bodyPalette = g_playerState.m_lookValues[CGameStatePlayer::LOOK_BODY_PALETTE];
    look.headPalette = g_playerState.m_nHairColor;
    if (look.bodyPalette != 0)
        look.bodyPaletteName = g_spriteState.GetBodyPaletteName(job, sex, look.bodyPalette, costume);
    if (look.headPalette != 0)
        look.headPaletteName = g_spriteState.GetHeadPaletteName(head, job, sex, look.headPalette);
}

int CharLookDirection(const CharLook& look) {
    // Motion 1 looks one step further and motion 2 one step back. With base direction 0, action 7
    // in motion 1 gives 8 and so 0, and action 0 in motion 2 gives -1 and so 7. The wrap suits
    // results at most one step outside 0..7, since it is no remainder.
    const int step = look.motion == 2 ? -1 : look.motion == 1 ? 1 : 0;
    const int direction = look.action + step - look.baseDirection;
    return direction < 0 ? 7 : direction > 7 ? 0 : direction;
}

namespace {

/// The motion of an act the look shows; null when the act lacks it.
const CMotion* MotionOf(const CActRes* act, int action, int motion) {
    // Keeps GetMotion to indices inside the action's motion list; the action itself goes to
    // GetAction unchecked.
    if (!act || motion < 0 || static_cast<size_t>(motion) >= act->GetAction(action).size())
        return nullptr;
    return &act->GetMotion(action, motion);
}

// Compares the first attach point of each motion. Where one is missing or the kinds differ, the
// caller leaves the layer without an attach shift.
bool SameAttachKind(const CMotion* a, const CMotion* b) {
    return a && b && !a->m_attachInfo.empty() && !b->m_attachInfo.empty() &&
           a->m_attachInfo.front().attr == b->m_attachInfo.front().attr;
}

// The top headgear views that DrawCharLook lifts when the paint asks for it.
constexpr int kLowTopViews[] = {181, 197};

} // namespace

void DrawCharLook(UIWindow& window, const CharLook& look, const CharLookPaint& paint) {
    // The head has to come before the headgears, because they are shifted by headDx and headDy,
    // which are set while the head is handled.
    std::vector<CharLook::Layer> order = {CharLook::BODY, CharLook::HEAD};
    if (paint.withHeadgear) {
        if (paint.storedOrder) {
            order.insert(order.end(), {CharLook::ACCESSORY2, CharLook::ACCESSORY1, CharLook::ACCESSORY3});
        } else {
            // The scripts rank the middle, top and lower headgear by layer code (4, 3, 2) and view;
            // equal ranks keep that order, so every headgear is drawn once.
            CLuaScript* script = DataMainScript();
            // The three arrays run in parallel: index 0 is ACCESSORY2 with code 4, index 1
            // ACCESSORY1 with code 3, index 2 ACCESSORY3 with code 2.
            const std::array<int, 3> layers = {CharLook::ACCESSORY2, CharLook::ACCESSORY1,
                                               CharLook::ACCESSORY3};
            const std::array<int, 3> codes = {4, 3, 2};
            std::array<int, 3> priorities{};
            for (size_t i = 0; i < layers.size(); ++i)
                priorities[i] =
                    gametables::AskInt(script, "GetLayerPriority", -1, 0, codes[i], look.view[layers[i]]);
            for (int layer : HeadgearDrawOrder(layers, priorities))
                order.push_back(static_cast<CharLook::Layer>(layer));
        }
    }
    CLuaScript* lua = paint.doramOffsets && CGameStateJobs::IsDoramJob(look.job) ? DataMainScript() : nullptr;
    // Without this function in the script the pointer is dropped, so the loop needs just a null
    // test before calling it.
    if (lua && !gametables::HasFunction(lua, "OffsetItemPos_GetOffsetForDoram"))
        lua = nullptr;
    const int direction = paint.doramDirection >= 0 ? paint.doramDirection : CharLookDirection(look);
    const int doramSex = paint.doramSex >= 0 ? paint.doramSex : look.sex;
    CActRes* bodyAct = Fetch<CActRes>(look.actName[CharLook::BODY]);
    CActRes* headAct = Fetch<CActRes>(look.actName[CharLook::HEAD]);
    // The body's and head's motions are kept outside the loop because other layers hang on them:
    // the head on the body's attach point, the headgears on the head's.
    const CMotion* bodyMotion = MotionOf(bodyAct, look.action, look.motion);
    const int headFrame = paint.headMotion >= 0 ? paint.headMotion : look.motion;
    const CMotion* headMotion = MotionOf(headAct, look.action, headFrame);
    const CImfRes* imf = paint.imfOffsets ? Fetch<CImfRes>(look.imfName) : nullptr;
    int headDx = 0, headDy = 0;
    const float scale = CGameStateJobs::GetJobSpriteScale(look.job);
    for (CharLook::Layer layer : order) {
        // A head skipped here or just below leaves headDx and headDy at 0, so the headgears then
        // take over no shift from it.
        if (look.actName[layer].empty() || look.sprName[layer].empty())
            continue;
        CActRes* act = Fetch<CActRes>(look.actName[layer]);
        CSprRes* spr = Fetch<CSprRes>(look.sprName[layer]);
        const CMotion* motion = MotionOf(act, look.action, layer == CharLook::HEAD ? headFrame : look.motion);
        if (!act || !spr || !motion)
            continue;
        int dx = 0, dy = 0;
        if (imf && (layer == CharLook::BODY || layer == CharLook::HEAD))
            imf->GetOffset(layer, look.action, layer == CharLook::HEAD ? headFrame : look.motion, dx, dy);
        // Comes before the attach points, because the call is given the addresses of dx and dy
        // while the later steps just add to them.
        if (lua)
            LuaCallFunction(lua, "OffsetItemPos_GetOffsetForDoram", "ddd>dd", look.view[layer], direction,
                            doramSex, &dx, &dy);
        if (layer == CharLook::HEAD) {
            if (SameAttachKind(bodyMotion, motion)) {
                // Brings the two attach points together: with the body's at (1, -60) and the
                // head's at (3, -50) the head moves by 1 - 3 = -2 and -60 + 50 = -10.
                dx += bodyMotion->m_attachInfo.front().x - motion->m_attachInfo.front().x;
                dy += bodyMotion->m_attachInfo.front().y - motion->m_attachInfo.front().y;
            }
            // The headgears sit where the head was put, its own script offset included.
            headDx = dx, headDy = dy;
        } else if (layer != CharLook::BODY) {
            // Has to run before the attach points are compared, since they must come from the
            // motion that is finally drawn. The synced motion is taken when its frame differs from
            // the look's; otherwise the first one stays.
            if (paint.syncedFrames && headAct) {
                int frame = look.motion;
                if (const CMotion* synced = g_clockState.GetSyncedFrame(headAct, act, look.action,
                                                                        look.motion, paint.syncStart, &frame);
                    synced && frame != look.motion)
                    motion = synced;
            }
            if (SameAttachKind(headMotion, motion)) {
                dx += headMotion->m_attachInfo.front().x - motion->m_attachInfo.front().x;
                dy += headMotion->m_attachInfo.front().y - motion->m_attachInfo.front().y;
            }
            // The head's shift is added to the headgear's own: a head at (-2, -10) and an own
            // shift of (1, 3) give (-1, -7).
            dx += headDx, dy += headDy;
            // Screen y grows downwards, so subtracting lifts. The same view ids on the other two
            // headgear layers are left where they are.
            if (paint.liftLowTopHeadgear && layer == CharLook::ACCESSORY1 &&
                std::find(std::begin(kLowTopViews), std::end(kLowTopViews), look.view[layer]) !=
                    std::end(kLowTopViews))
                dy -= 7;
        }
        const uint32_t* palette = spr->m_pal;
        const std::string& palName = layer == CharLook::BODY   ? look.bodyPaletteName
                                     : layer == CharLook::HEAD ? look.headPaletteName
                                                               : std::string();
        // A palette number whose resource cannot be fetched leaves the sprite's own palette in
        // use.
        if ((layer == CharLook::BODY && look.bodyPalette != 0) ||
            (layer == CharLook::HEAD && look.headPalette != 0))
            if (CPaletteRes* pal = Fetch<CPaletteRes>(palName))
                palette = pal->m_pal1555;
        // The head's clip number comes from the paint and may not exist in this motion, hence the
        // range test before the access.
        const int clipIndex = layer == CharLook::HEAD ? paint.headClip : 0;
        if (clipIndex < 0 || static_cast<size_t>(clipIndex) >= motion->m_sprClips.size())
            continue;
        const CSprClip& clip = motion->m_sprClips[static_cast<size_t>(clipIndex)];
        // A negative image index marks a clip without a picture.
        if (clip.sprIndex < 0)
            continue;
        const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex);
        if (!image)
            continue;
        // The bitmap path adds the clip's own offset here and takes no job scale; the queued path
        // hands over the clip together with the scale.
        if (paint.intoBitmap)
            DrawSprClip(window, *spr, *image, clip, look.x + dx + clip.x, look.y + dy + clip.y, window.m_w,
                        window.m_h, palette);
        else
            window.QueueSpriteRender(look.x + dx, look.y + dy, image, clip, scale, 0.0f,
                                     window.GetFadeColor(), palette, 1.0f);
    }
}

CharLookPaint CharChoicePaint(uint32_t startTime) {
    // The options not named here keep their defaults, so the headgears are ordered by script
    // priority and the head uses clip 1.
    CharLookPaint paint;
    paint.doramOffsets = true;
    paint.syncedFrames = true;
    paint.syncStart = startTime;
    paint.liftLowTopHeadgear = true;
    return paint;
}

void DrawCharFigure(UIFrameWnd& window, const CharLook& look, const CharLookPaint& paint, int robeAction,
                    int robeMotion) {
    // The robe is no layer of the look, so it has its own action and motion and is drawn apart. A
    // look from BuildPlayerLook has robe 0 and shows none.
    if (look.robe > 0)
        window.DrawSpriteLayer(look.job, look.sex, look.robe, look.x, look.y, 1, robeAction, robeMotion);
    DrawCharLook(window, look, paint);
}

void DrawCharLook(UIWindow& window, const CharLook& look, int headClip, bool withHeadgear) {
    // Besides the two arguments the defaults hold: no layer file, no Doram offsets, no synced
    // frames and no lift.
    CharLookPaint paint;
    paint.headClip = headClip;
    paint.withHeadgear = withHeadgear;
    DrawCharLook(window, look, paint);
}
