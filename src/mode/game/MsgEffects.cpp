// The game mode's message-effect factory: request kinds to effect kinds with their
// sprites and actions (the quest marks as rows), emotions and miss marks.
#include "mode/game/GameMode.h"

#include "actor/MsgEffect.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "platform/text/Codepage.h"
#include "world/World.h"

#include <string>

namespace {

/// A request of the factory: the effect kind, its sprite base name and its action.
struct MsgEffectRequest {
    int request;
    int kind;
    const char* base; ///< UTF-8, without extension; null: no sprite
    int action;
};

constexpr MsgEffectRequest kRequests[] = {
    {36, 28, "이팩트\\emotion", 80},
    {37, 28, "이팩트\\emotion", 81},
    {38, 29, "이팩트\\emotion", 82},
    {39, 29, "이팩트\\emotion", 83},
    {40, 30, "이팩트\\emotion", 84},
    {41, 30, "이팩트\\emotion", 85},
    {60, 34, "이팩트\\emotion", 93},
    {61, 35, "이팩트\\emotion", 94},
    {62, 30, "이팩트\\emotion", 95},
    {63, 29, "이팩트\\emotion", 96},
    {64, 36, "이팩트\\emotion", 97},
    // The critical mark of a monster's hit total rises once above it.
    {22, 2, "이팩트\\critical", 0},
    // The mark of a character with a monster look floats over it and loops until removed.
    {44, 5, "이팩트\\monsterlook", 0},
};

/// Cart requests (the cart table's kinds) draw the cart sprite of their number.
bool IsCartRequest(int r) {
    return r == 1 || (r >= 16 && r <= 19) || (r >= 25 && r <= 30) || r == 21 || (r >= 45 && r <= 59);
}

CMsgEffect* Make(CWorld* world, int kind, const vector3d& pos, int gameId, int visible,
                 const std::string& base, int action) {
    auto* e = new CMsgEffect;
    world->m_objectList.push_back(e);
    e->SendMsg(nullptr, 22, gameId, kind, 0, 0);
    e->m_isDrawn = static_cast<uint8_t>(visible != 0);
    const std::string spr = base.empty() ? std::string() : base + ".spr";
    const std::string act = base.empty() ? std::string() : base + ".act";
    const CMsgEffect::Names names{spr.c_str(), act.c_str()};
    vector3d p = pos;
    e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&p),
               base.empty() ? 0 : reinterpret_cast<intptr_t>(&names), action, 0);
    return e;
}

} // namespace

CGameObject* CGameMode::MakeMsgEffect(int request, const vector3d& pos, int gameId, int visible) {
    if (s_makeMsgEffect)
        return s_makeMsgEffect(request, pos, gameId, visible);
    if (!m_world)
        return nullptr;
    for (const MsgEffectRequest& r : kRequests)
        if (r.request == request)
            return Make(m_world, r.kind, pos, gameId, visible, plat::codepage::K(r.base), r.action);
    if (IsCartRequest(request))
        return Make(m_world, 3, pos, gameId, visible,
                    plat::codepage::K("이팩트\\cart") + std::to_string(request), 0);
    return Make(m_world, request, pos, gameId, visible, std::string(), 0);
}

CGameObject* CGameMode::MakeEmotion(const vector3d& pos, int emotion, int gameId) {
    if (!m_world)
        return nullptr;
    int action = emotion;
    CLuaScript* lua = DataMainScript();
    if (lua && lua->IsFunction("GetEmotionAction"))
        LuaCallFunction(lua, "GetEmotionAction", "d>d", emotion, &action);
    return Make(m_world, 2, pos, gameId, 1, plat::codepage::K("이팩트\\emotion"), action);
}

CGameObject* CGameMode::MakeMissMarker(const vector3d& pos, uint32_t colour, int gameId) {
    if (!m_world)
        return nullptr;
    CMsgEffect* e = Make(m_world, 13, pos, gameId, 1, plat::codepage::K("이팩트\\miss"), 0);
    e->m_argb = colour;
    return e;
}
