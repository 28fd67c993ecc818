#include "ui/windows/select/CharLook.h"

#include "data/lua/LuaScript.h"
#include "mode/CharacterInfo.h"
#include "res/ActRes.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameState.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <map>

bool IsJobWrongForSex(int job, int sex) {
    static const int kMaleOnly[] = {20, 4021, 4043, 4069, 4076, 4105};
    static const int kFemaleOnly[] = {19, 4020, 4042, 4068, 4075, 4104};
    const int* list = sex == 1 ? kMaleOnly : kFemaleOnly;
    return std::find(list, list + 6, job) != list + 6;
}

void BuildCharLook(CharLook& look, CHARACTER_INFO& r, int sex, int x, int y) {
    using F = CHARACTER_INFO;
    CGameState& gs = g_gameState;
    look.x = x;
    look.y = y;
    look.job = r.GetJob();
    look.robe = static_cast<int>(r.Get(F::ROBE));
    look.baseAction = look.action = r.Get(F::DELETEDATE) >= 1 ? 16 : 0;
    look.motion = 0;
    const int job = look.job, costume = static_cast<int>(r.Get(F::BODY));
    look.actName[CharLook::BODY] = gs.GetBodyActName(job, sex, costume);
    look.sprName[CharLook::BODY] = gs.GetBodySprName(job, sex, costume);
    int head = static_cast<int>(r.Get(F::HEAD));
    look.actName[CharLook::HEAD] = gs.GetHeadActName(job, sex, head);
    look.sprName[CharLook::HEAD] = gs.GetHeadSprName(job, sex, head);
    r.Set(F::HEAD, head);
    const struct {
        CharLook::Layer layer;
        F::Field field;
    } kGear[3] = {{CharLook::ACCESSORY2, F::ACCESSORY2},
                  {CharLook::ACCESSORY1, F::ACCESSORY1},
                  {CharLook::ACCESSORY3, F::ACCESSORY3}};
    for (const auto& g : kGear) {
        const int viewId = static_cast<int>(r.Get(g.field));
        int style = head;
        look.actName[g.layer] = viewId ? gs.GetAccessoryActName(job, sex, style, viewId) : std::string();
        look.sprName[g.layer] = viewId ? gs.GetAccessorySprName(job, sex, style, viewId) : std::string();
    }
    const int lower = static_cast<int>(r.Get(F::ACCESSORY3));
    if (lower && gs.GetMohicanAccessory(lower, nullptr, nullptr)) {
        look.actName[CharLook::HEAD] = look.actName[CharLook::ACCESSORY3];
        look.sprName[CharLook::HEAD] = look.sprName[CharLook::ACCESSORY3];
        look.actName[CharLook::ACCESSORY3].clear();
        look.sprName[CharLook::ACCESSORY3].clear();
    }
    int bodyPalette = static_cast<int>(r.Get(F::BODYPALETTE));
    if (job >= 4001 && job <= 4007 && bodyPalette < 1)
        bodyPalette = 1;
    look.bodyPalette = bodyPalette;
    look.bodyPaletteName =
        bodyPalette ? gs.GetBodyPaletteName(job, sex, bodyPalette, costume) : std::string();
    look.headPalette = static_cast<int>(r.Get(F::HEADPALETTE));
    look.headPaletteName =
        look.headPalette ? gs.GetHeadPaletteName(head, job, sex, look.headPalette) : std::string();
}

namespace {

template <class T> T* Fetch(const std::string& name) {
    if (name.empty())
        return nullptr;
    return dynamic_cast<T*>(InstanceCResMgr().GetByString(name));
}

/// The offset that puts a layer's first attach point on the other layer's.
void AddAttachOffset(const CMotion& anchor, const CMotion& layer, int& dx, int& dy) {
    if (anchor.m_attachInfo.empty() || layer.m_attachInfo.empty())
        return;
    const CAttachPoint& a = anchor.m_attachInfo.front();
    const CAttachPoint& b = layer.m_attachInfo.front();
    if (a.attr != b.attr)
        return;
    dx += a.x - b.x;
    dy += a.y - b.y;
}

} // namespace

void DrawCharLook(UIWindow& window, const CharLook& look, int headClip, bool withHeadgear) {
    // The draw order: body, head, then the headgears by the scripts' layer priority.
    std::vector<CharLook::Layer> order = {CharLook::BODY, CharLook::HEAD};
    if (withHeadgear) {
        std::map<int, CharLook::Layer> byPriority;
        const struct {
            CharLook::Layer layer;
            int code;
        } kGear[3] = {{CharLook::ACCESSORY2, 4}, {CharLook::ACCESSORY1, 3}, {CharLook::ACCESSORY3, 2}};
        for (const auto& g : kGear)
            byPriority.emplace(g.code, g.layer); // no priority script here: the layer code orders them
        for (const auto& [priority, layer] : byPriority)
            order.push_back(layer);
    }
    CActRes* bodyAct = Fetch<CActRes>(look.actName[CharLook::BODY]);
    CActRes* headAct = Fetch<CActRes>(look.actName[CharLook::HEAD]);
    int headDx = 0, headDy = 0;
    if (bodyAct && headAct)
        AddAttachOffset(bodyAct->GetMotion(look.action, look.motion),
                        headAct->GetMotion(look.action, look.motion), headDx, headDy);
    const float scale = CGameState::GetJobSpriteScale(look.job);
    for (CharLook::Layer layer : order) {
        if (look.actName[layer].empty() || look.sprName[layer].empty())
            continue;
        CActRes* act = Fetch<CActRes>(look.actName[layer]);
        CSprRes* spr = Fetch<CSprRes>(look.sprName[layer]);
        if (!act || !spr)
            continue;
        const CMotion& motion = act->GetMotion(look.action, look.motion);
        int dx = 0, dy = 0;
        if (layer == CharLook::HEAD) {
            dx = headDx, dy = headDy;
        } else if (layer != CharLook::BODY) {
            if (headAct)
                AddAttachOffset(headAct->GetMotion(look.action, look.motion), motion, dx, dy);
            dx += headDx, dy += headDy;
        }
        const uint32_t* palette = spr->m_pal;
        const std::string& palName = layer == CharLook::BODY   ? look.bodyPaletteName
                                     : layer == CharLook::HEAD ? look.headPaletteName
                                                               : std::string();
        if ((layer == CharLook::BODY && look.bodyPalette > 0) ||
            (layer == CharLook::HEAD && look.headPalette > 0))
            if (CPaletteRes* pal = Fetch<CPaletteRes>(palName))
                palette = pal->m_pal1555;
        const CSprClip& clip = motion.GetClip(layer == CharLook::HEAD ? headClip : 0);
        if (clip.sprIndex < 0)
            continue;
        const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex);
        window.QueueSpriteRender(look.x + dx, look.y + dy, image, clip, scale, 0.0f, window.GetFadeColor(),
                                 palette, 1.0f);
    }
}
