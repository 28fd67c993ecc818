/*
 * Turns an actor's screen rectangle into a pick area whose depth is shifted by a bias, so that
 * overlapping actors are ranked by kind and not by distance alone. The actor is first sorted into
 * a class from its job, kind and guild; that class, the Shift key and the skill mode then select
 * the bias, and the finished area goes to the shared pick node. The rest keeps the actor's guild
 * emblem up to date and gives access to its message blocks.
 */
#include "3dlib/Renderer.h"
#include "actor/ActorPick.h"
#include "actor/GameActor.h"
#include "actor/GameActorInternal.h"
#include "actor/Player.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "platform/window/Input.h"
#include "res/ResMgr.h"
#include "state/GameStateJobs.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/ActorPickNode.h"
#include "world/World.h"

#include <algorithm>
#include <cstring>

using namespace actor_detail;

namespace actor_pick {
namespace {

/// The pick bias of each kind of actor: normal column, swapped column.
struct BiasRow {
    PickClass cls;
    int normal, swapped;
};
// Rows are found by their class, not by position, so their order is free. The numbers are added to
// the area's depth.
constexpr BiasRow kBiases[] = {
    {PICK_PC_WAR_OWN_GUILD, 100, 400},
    {PICK_PC_WAR_OTHER_GUILD, 400, 100},
    {PICK_PC, 100, 400},
    {PICK_NPC, 200, 100},
    {PICK_PET_MONSTER, 50, 50},
    {PICK_MONSTER, 400, 200},
    {PICK_COMPANION, 200, 200},
    {PICK_OTHER, 0, 0},
};

// Zero means "not computed yet".
int g_minPickSize = 0;

} // namespace

// The order of the tests matters: the guild flags count for player jobs alone, and kind 7 makes a
// pet only if the job is a monster's.
PickClass ClassifyForPick(int job, uint8_t actorKind, bool guildWarMap, bool ownGuild) {
    if (CGameStateJobs::IsPcJob(job))
        return guildWarMap ? (ownGuild ? PICK_PC_WAR_OWN_GUILD : PICK_PC_WAR_OTHER_GUILD) : PICK_PC;
    if (CGameStateJobs::IsNpcJob(job))
        return PICK_NPC;
    if (IsMonster(job))
        return actorKind == 7 ? PICK_PET_MONSTER : PICK_MONSTER;
    if (CGameStateJobs::IsCompanionJob(job))
        return PICK_COMPANION;
    return PICK_OTHER;
}

int PickBias(PickClass cls, bool shiftHeld, bool targetSkill) {
    // Shift and a targeting skill cancel each other out. A monster gets 400 with neither or both,
    // and 200 with just one of them.
    const bool swapped = shiftHeld != targetSkill;
    for (const BiasRow& r : kBiases)
        if (r.cls == cls)
            return swapped ? r.swapped : r.normal;
    return 0;
}

int MinPickSize() {
    // Computed on first use, since the renderer may not exist yet; until it does the result is 0
    // and the next call tries again. A factor of 1.5 gives 60.
    if (g_minPickSize == 0 && g_renderer)
        g_minPickSize = static_cast<int>(g_renderer->GetXFactor() * 40.0f);
    return g_minPickSize;
}

// Makes the next MinPickSize call read the renderer's factor again; without it a changed factor
// would go unnoticed.
void ForgetMinPickSize() { g_minPickSize = 0; }

// The rectangle is left, top, right, bottom, but the quad holds its x values at 1 and 3, in either
// order, and its top and bottom at 0 and 2. Growing {10, 10, 20, 20} by {5, 25, 15, 8} gives {8,
// 5, 25, 20}.
void GrowRect(float rect[4], const float quad[4]) {
    rect[0] = std::min(rect[0], std::min(quad[1], quad[3]));
    rect[1] = std::min(rect[1], quad[0]);
    rect[2] = std::max(rect[2], std::max(quad[1], quad[3]));
    rect[3] = std::max(rect[3], quad[2]);
}

} // namespace actor_pick

using namespace actor_pick;

void CGameActor::RegisterPickArea(const CPickRect& rect, float screenX, float screenY) {
    if (m_isPickable && m_noPick != 1) {
        const int m = MinPickSize();
        const int job = GetDisplayJob();
        const bool war = g_partyState.IsGuildWarMap();
        const CGameActor* player = WorldPlayer();
        const int guild = GetGuildId();
        // Guild 0 means no guild, so two actors without one do not count as guild mates.
        const bool ownGuild = guild != 0 && player && guild == player->m_guildId;
        CGameMode* mode = Mode();
        // The high bit tells that the key is down at this moment.
        const bool shift = (plat::AsyncKeyState(plat::VK_SHIFT) & 0x8000) != 0;
        const bool targetSkill = mode && mode->m_isSkillInTargetSet;
        const int bias = PickBias(ClassifyForPick(job, m_actorKind, war, ownGuild), shift, targetSkill);
        auto* area = new CPickArea;
        // The x edges may come in either order; the y edges are taken as they are.
        area->left = std::min(rect.x0, rect.x1);
        area->right = std::max(rect.x0, rect.x1);
        area->top = rect.y0;
        area->bottom = rect.y1;
        area->nearDepth = area->farDepth = rect.depth + static_cast<float>(bias);
        area->gameId = m_gid;
        area->job = job;
        // Kind 7 is tested first, so it gives 3 whatever its job.
        area->kind = m_actorKind == 7                                                           ? 3
                     : CGameStateJobs::IsCompanionJob(job) || m_actorKind == 9 || m_actorKind == 10 ? 4
                                                                                                : 0;
        area->extra = m_statusExtra;
        area->GrowToMinimum(m);
        g_actorPickNode.AddArea(area);
    }
    // Runs for unpickable actors too, so their screen position stays current.
    SetScreenPos(screenX, screenY);
}

void CGameActor::UpdateScreenPos(const CMatrix& view) {
    if (!g_renderer)
        return;
    float x = 0, y = 0, rhw = 0;
    g_renderer->ProjectPoint(m_pos, view, &x, &y, &rhw);
    SetScreenPos(x, y);
}

// ---------------------------------------------------------------- guild emblem

void CGameActor::SetGuildEmblem(int guildId, int emblemVersion) {
    if (guildId < 1)
        return;
    m_guildId = guildId;
    const int job = GetDisplayJob();
    const bool emblemJob =
        CGameStateJobs::IsNpcJob(job) || CGameStateJobs::IsPcJob(job) || CGameStateJobs::IsGuardianJob(job) || job == 722;
    // The guild id is already stored here, so an actor that shows no emblem still counts for the
    // guild test in picking. Job 722 may go on without a positive version.
    if ((emblemVersion < 1 && job != 722) || !emblemJob)
        return;
    m_emblemVersion = emblemVersion;
    const std::string name = g_partyState.GetEmblemFileName(guildId, emblemVersion);
    // Asks for the emblem only when its file is not there yet.
    if (!InstanceCResMgr().IsExist(name.c_str()) && g_modeMgr.m_mode)
        g_modeMgr.m_mode->SendMsg(modemsg::kQueueGuildEmblemRequest, guildId, 0, 0);
}

void CGameActor::AttachEmblemIfShown() {
    if (!g_partyState.IsGuildWarMap())
        return;
    const int type = g_mapState.m_mapType;
    if (type == 0 || type == 3 || type == 4 || type == 8 || type == 9)
        return;
    if (CGameMode* mode = Mode())
        mode->AttachEmblemWnd(this, m_guildId, m_emblemVersion);
}

void CGameActor::DeleteEmblemWnd() {
    if (!g_partyState.IsGuildWarMap() || !m_emblemWnd)
        return;
    g_windowMgr.PostDestroyWindow(m_emblemWnd);
    // Clearing the pointer keeps a second call from posting the same window again.
    m_emblemWnd = nullptr;
}

// ---------------------------------------------------------------- command blocks

int32_t* CGameActor::GetInfoBlockA(int index) {
    // Any other index gives null, so callers must check. The pointer leads into the actor's own
    // storage.
    return index == 0 || index == 1 ? m_companionMsgs[index][0] : nullptr;
}

int32_t* CGameActor::GetInfoBlockB(int index) {
    return index == 0 || index == 1 ? m_companionMsgs[index][1] : nullptr;
}

void CGameActor::SetInfoBlockA(const int32_t* block, int index) {
    // The size comes from the destination, so the caller's block must be at least that long.
    if ((index == 0 || index == 1) && block)
        std::memcpy(m_companionMsgs[index][0], block, sizeof m_companionMsgs[index][0]);
}

void CGameActor::SetInfoBlockB(const int32_t* block, int index) {
    if ((index == 0 || index == 1) && block)
        std::memcpy(m_companionMsgs[index][1], block, sizeof m_companionMsgs[index][1]);
}
