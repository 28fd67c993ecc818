// Ground skill objects: set-up by skill-unit job, the effects they keep alive or repeat, trap
// models, the damage relay of traps and the pick area that lets the player target them.
#include "actor/Skill.h"

#include "3dlib/Renderer.h"
#include "actor/GameActor.h"
#include "actor/GameActorInternal.h"
#include "actor/Player.h"
#include "effect/EffectDuration.h"
#include "effect/EffectMgr.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "res/Model.h"
#include "res/ResMgr.h"
#include "res/WorldScene.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateParty.h"
#include "state/GameStateScene.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/ActorPickNode.h"
#include "world/ModelTree.h"
#include "world/PlacedModel.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

using namespace actor_detail;

namespace {

// ---------------------------------------------------------------- set-up rows

enum Pick : uint8_t { PICK_KEEP, PICK_ON, PICK_OFF };

// Says what SetUp does for a job beyond placing it. FindSetUp looks the job up; a job without a
// row keeps its pick flag as it was, gets no trigger effect and no trap model at set-up.
struct SetUpRow {
    int16_t job;
    Pick pick;
    // SetUp copies this into m_triggerEffect, and it stays silent until ChangeJob turns the unit
    // into job 140. Job 143, for example, carries 106 from set-up and launches it on that change.
    int16_t trigger; ///< −1: none
    // Makes SetUp build the model at once and start its animation. Jobs 218, 222 and 230 have a
    // model name below but false here, so theirs appears through message 119 or a job change
    // instead.
    bool trapModel;
};

// clang-format off
constexpr SetUpRow kSetUpRows[] = {
    {127, PICK_OFF, -1, false}, {237, PICK_OFF, -1, false},
    {138, PICK_ON, -1, true}, {144, PICK_ON, -1, true}, {145, PICK_ON, -1, true}, {147, PICK_ON, -1, true},
    {153, PICK_ON, -1, true}, {229, PICK_ON, -1, true},
    {141, PICK_ON, -1, false},
    {143, PICK_ON, 106, true}, {148, PICK_ON, -1, true}, {149, PICK_ON, 139, true}, {150, PICK_ON, 99, true},
    {151, PICK_ON, 108, true}, {152, PICK_ON, 107, true},
    {188, PICK_OFF, -1, false}, {220, PICK_OFF, -1, false}, {221, PICK_OFF, -1, false}, {235, PICK_OFF, -1, false},
    {189, PICK_OFF, -1, false}, {190, PICK_OFF, 107, false}, {191, PICK_OFF, 99, false}, {194, PICK_OFF, 99, false},
    {264, PICK_OFF, 99, false}, {192, PICK_OFF, 139, false}, {193, PICK_OFF, 108, false},
    {210, PICK_OFF, 139, true}, {211, PICK_OFF, 139, true}, {212, PICK_OFF, 139, true}, {213, PICK_OFF, 139, true},
    {214, PICK_OFF, 107, true}, {217, PICK_OFF, 107, true}, {215, PICK_OFF, 108, true}, {216, PICK_OFF, 107, true},
    {218, PICK_ON, 464, false}, {222, PICK_ON, 464, false},
    {228, PICK_OFF, 106, false}, {230, PICK_ON, 106, false},
    {257, PICK_OFF, -1, false}, {258, PICK_OFF, -1, false},
};
// clang-format on

const SetUpRow* FindSetUp(int job) {
    for (const SetUpRow& r : kSetUpRows)
        if (r.job == job)
            return &r;
    return nullptr;
}

// ---------------------------------------------------------------- per-tick rows

enum TickRule : uint8_t {
    TICK_ONCE,
    TICK_ONCE_SHAKE,  ///< once, and a shake (mode message 122) every tick
    TICK_EVERY,       ///< every dur(E) − k ticks
    TICK_EVERY_MAP,   ///< every n; the manager's 1161 while the map-mode switch is set
    TICK_EVERY_MGR,   ///< every n, a manager effect owned by the object
    TICK_EVERY_MGR_0, ///< every n, a manager effect at the object without owner
    TICK_ONCE_MGR,    ///< once through the manager, kept as the trigger effect
    TICK_SCATTER,     ///< a field of launchers around the object
};

// Says what OnProcess does on each tick for a job. Each job stands in one row, since FindTickRow
// stops at the first match, and a job without a row does nothing per tick beyond the balloon and
// delayed messages.
struct TickRow {
    int16_t job;
    TickRule rule;
    int16_t effect;
    // Read through Period, so it matters to the repeating TICK_EVERY rules alone. The once rules
    // ignore it, and ScatterField subtracts a 20 of its own, so changing it in a scatter row has
    // no effect.
    int16_t less; ///< n = dur(E) − less
    // Played together with each launch of a TICK_EVERY row; the other rules do not look at it.
    const char* wave = nullptr;
    /// The colour the launched effect takes; −1 keeps the effect's own.
    int16_t colour[3] = {-1, -1, -1};
};

// clang-format off
const TickRow kTickRows[] = {
    {131, TICK_ONCE, 319, 0}, {132, TICK_ONCE, 318, 0}, {146, TICK_ONCE, 171, 0}, {177, TICK_ONCE, 302, 0},
    {179, TICK_ONCE, 370, 0}, {180, TICK_ONCE, 374, 0}, {182, TICK_ONCE, 405, 0}, {183, TICK_ONCE, 404, 0},
    {184, TICK_ONCE, 522, 0}, {185, TICK_ONCE, 517, 0}, {187, TICK_ONCE, 620, 0}, {188, TICK_ONCE, 631, 0},
    {135, TICK_ONCE, 138, 0}, {197, TICK_ONCE, 138, 0}, {141, TICK_ONCE, 74, 0}, {195, TICK_ONCE, 74, 0},
    {196, TICK_ONCE, 74, 0},
    {154, TICK_ONCE, 239, 0}, {155, TICK_ONCE, 240, 0}, {156, TICK_ONCE, 241, 0}, {157, TICK_ONCE, 242, 0},
    {158, TICK_ONCE, 278, 0}, {159, TICK_ONCE, 279, 0}, {160, TICK_ONCE, 280, 0}, {161, TICK_ONCE, 281, 0},
    {162, TICK_ONCE, 282, 0}, {163, TICK_ONCE, 283, 0}, {164, TICK_ONCE, 284, 0}, {165, TICK_ONCE, 285, 0},
    {166, TICK_ONCE, 290, 0}, {171, TICK_ONCE, 290, 0}, {167, TICK_ONCE, 286, 0}, {168, TICK_ONCE, 287, 0},
    {169, TICK_ONCE, 288, 0}, {170, TICK_ONCE, 289, 0}, {172, TICK_ONCE, 291, 0}, {173, TICK_ONCE, 292, 0},
    {174, TICK_ONCE, 293, 0}, {175, TICK_ONCE, 294, 0},
    {199, TICK_ONCE, 674, 0}, {200, TICK_ONCE, 671, 0}, {201, TICK_ONCE, 672, 0}, {204, TICK_ONCE, 822, 0},
    {225, TICK_ONCE, 772, 0}, {226, TICK_ONCE, 783, 0}, {227, TICK_ONCE, 784, 0}, {238, TICK_ONCE, 939, 0},
    {203, TICK_ONCE_SHAKE, 142, 0},
    {126, TICK_EVERY, 315, 7}, {127, TICK_EVERY, 25, 7}, {237, TICK_EVERY, 25, 7},
    {255, TICK_EVERY, 25, 1}, {256, TICK_EVERY, 25, 1},
    {128, TICK_EVERY, 317, 8}, {129, TICK_EVERY, 316, 8}, {130, TICK_EVERY, 91, 8}, {136, TICK_EVERY, 97, 8},
    {178, TICK_EVERY, 341, 8},
    {205, TICK_EVERY, 825, 8}, {206, TICK_EVERY, 827, 8}, {207, TICK_EVERY, 828, 8}, {208, TICK_EVERY, 829, 8},
    {202, TICK_EVERY, 883, 7}, {220, TICK_EVERY, 920, 7}, {221, TICK_EVERY, 926, 7},
    {189, TICK_EVERY, 634, 1}, {190, TICK_EVERY, 638, 1}, {191, TICK_EVERY, 639, 1}, {192, TICK_EVERY, 640, 1},
    {193, TICK_EVERY, 641, 1}, {194, TICK_EVERY, 642, 1},
    {230, TICK_EVERY, 912, 1}, {239, TICK_EVERY, 465, 1}, {254, TICK_EVERY, 1026, 1}, {257, TICK_EVERY, 1050, 1},
    {258, TICK_EVERY, 1051, 1}, {264, TICK_EVERY, 1120, 1},
    {218, TICK_EVERY, 856, 8, "effect\\REVERBERATION.wav"},
    {219, TICK_EVERY, 857, 8, "effect\\rainstorm.wav"},
    {222, TICK_EVERY, 860, 8, "effect\\POEMOFNETHERWORLD.wav"},
    {228, TICK_EVERY, 929, 1, "effect\\S워머.wav"},
    {231, TICK_EVERY, 916, 1, "effect\\EF_FireWall.wav"}, {241, TICK_EVERY, 916, 1, "effect\\EF_FireWall.wav"},
    {232, TICK_EVERY, 917, 1, "effect\\EF_FireWall.wav"}, {233, TICK_EVERY, 918, 1, "effect\\EF_FireWall.wav"},
    {242, TICK_EVERY, 916, 1, "effect\\EF_FireWall.wav", {20, 20, 180}},
    {243, TICK_EVERY, 916, 1, "effect\\EF_FireWall.wav", {20, 180, 20}},
    {244, TICK_EVERY, 916, 1, "effect\\EF_FireWall.wav", {40, 40, 40}},
    {234, TICK_EVERY, 919, 1, "effect\\G가시나무덫.wav"},
    {235, TICK_EVERY, 921, 1, "effect\\S스펠피스트.wav"},
    {142, TICK_EVERY_MAP, 95, 20},
    {224, TICK_ONCE_MGR, 1080, 0},
    {240, TICK_EVERY_MGR, 1088, 1},
    {261, TICK_EVERY_MGR_0, 1064, 1},
    {245, TICK_SCATTER, 959, 20}, {246, TICK_SCATTER, 964, 20}, {247, TICK_SCATTER, 975, 20},
    {248, TICK_SCATTER, 992, 20}, {249, TICK_SCATTER, 993, 20}, {250, TICK_SCATTER, 994, 20},
    {251, TICK_SCATTER, 995, 20}, {252, TICK_SCATTER, 1007, 20}, {253, TICK_SCATTER, 1020, 20},
};
// clang-format on

const TickRow* FindTickRow(int job) {
    for (const TickRow& r : kTickRows)
        if (r.job == job)
            return &r;
    return nullptr;
}

/// The repeat period of a row: the effect's duration less the row's amount, at least one tick.
int64_t Period(const TickRow& row) {
    // The subtraction is done in 64 signed bits so that a large amount gives a negative number,
    // which max then lifts to 1. A duration of 30 less 7 repeats every 23 ticks; a duration of 5
    // less 8 repeats every tick.
    return std::max<int64_t>(1, static_cast<int64_t>(GetEffectDurationOf(row.effect)) - row.less);
}

struct TrapModelRow {
    int16_t job;
    const char* name;
};
// Names are kept as written in the source and must go through codepage::K before they reach the
// resource manager, as MakeTrapModel does.
const TrapModelRow kTrapModels[] = {
    {143, "외부소품\\트랩03_3.rsm"},    {218, "외부소품\\트랩03_3.rsm"},
    {222, "외부소품\\트랩03_3.rsm"},    {230, "외부소품\\트랩03_3.rsm"},
    {144, "외부소품\\트랩02.rsm"},      {145, "외부소품\\트랩01.rsm"},
    {203, "외부소품\\트랩01.rsm"},      {147, "외부소품\\트랩03.rsm"},
    {148, "외부소품\\트랩03_6.rsm"},    {149, "외부소품\\트랩03_4.rsm"},
    {150, "외부소품\\트랩03_5.rsm"},    {151, "외부소품\\트랩03_2.rsm"},
    {152, "외부소품\\트랩04.rsm"},      {153, "외부소품\\트랩05.rsm"},
    {210, "event\\3차트랩_변화01.rsm"}, {211, "event\\3차트랩_변수01.rsm"},
    {212, "event\\3차트랩_변지01.rsm"}, {213, "event\\3차트랩_변풍01.rsm"},
    {214, "event\\3차트랩_화01.rsm"},   {215, "event\\3차트랩_수01.rsm"},
    {216, "event\\3차트랩_풍01.rsm"},   {217, "event\\3차트랩_지01.rsm"},
    {229, "event\\3차트랩_가시01.rsm"},
};

/// The minimum pick size of skill objects, computed at the first registration.
int g_skillMinPickSize = -1;

// A model whose box crosses a border goes into each top-level child it meets. The box test reads
// the model, so position, scale and resource have to be set before the call.
void InsertIntoTree(CWorld* world, C3dPlacedModel* model) {
    for (auto& child : world->m_modelTree.m_children)
        if (child && BoxMeetsNode(*model, *child))
            child->InsertModel(model, 1);
}

// Every child is asked without the box test, so the model is taken out of all the nodes it may
// have been put into, even if its box no longer matches them.
void RemoveFromTree(CWorld* world, C3dPlacedModel* model) {
    for (auto& child : world->m_modelTree.m_children)
        if (child)
            child->RemoveModel(model, 1);
}

} // namespace

// The result points to a literal in the table, so the caller does not free it; null means that the
// job has no model.
const char* CSkill::TrapModelName(int job) {
    for (const TrapModelRow& r : kTrapModels)
        if (r.job == job)
            return r.name;
    return nullptr;
}

// The object starts hidden and cannot be picked; message 45 then gives it its real job, place and
// visibility through SetUp. The tick count starts at 36000 for the reason given in ChangeJob.
CSkill::CSkill(int skillId) : m_skillId(skillId) {
    SetJob(126);
    m_isShown = 0;
    m_isPickable = 0;
}

CSkill::~CSkill() {
    // The window is handed to the manager for a posted destruction, and the slot is cleared at
    // once so that nothing reaches the balloon through this object afterwards.
    if (UIWindow* balloon = m_overheadWnds[0]) {
        g_windowMgr.PostDestroyWindow(balloon);
        m_overheadWnds[0] = nullptr;
    }
    ReleaseAttachments();
}

void CSkill::ReleaseAttachments() {
    if (!m_trapModel)
        return;
    // The tree holds plain pointers to the model, so it has to leave the tree before it is
    // deleted.
    if (CWorld* world = World())
        RemoveFromTree(world, m_trapModel);
    delete m_trapModel;
    m_trapModel = nullptr;
    if (m_keptEffect) {
        m_keptEffect->SendMsg(nullptr, EOM_OWNER_GONE, 0, 0, 0, 0);
        m_keptEffect = nullptr;
    }
    if (m_hasMgrEffect) {
        // The effect is found again by the pair it was launched with in the TICK_ONCE_MGR rule:
        // m_skillId as owner and the effect number that rule stored in m_triggerEffect.
        if (g_effectMgr)
            g_effectMgr->QueueDeleteIfEnded(g_effectMgr->FindEffect(m_skillId, m_triggerEffect));
        m_hasMgrEffect = 0;
    }
}

void CSkill::PlayWaveHere(const char* name) { PlayWaveAtActor(*this, plat::codepage::K(name).c_str()); }

void CSkill::MakeTrapModel() {
    const char* name = TrapModelName(GetDisplayJob());
    // A hidden unit or a job without a model name returns before anything is released, so a model
    // already standing stays. ChangeJob relies on this for job 140.
    if (!name || !m_isShown)
        return;
    // The old model goes before the new one is loaded, so if the resource or the world is missing
    // below, the object is left without a model.
    ReleaseAttachments();
    const std::string file = plat::codepage::K(name);
    auto* res = dynamic_cast<C3dModelRes*>(InstanceCResMgr().Get(file.c_str()));
    CWorld* world = World();
    if (!res || res->m_objectList.empty() || !world)
        return;
    auto* model = new C3dPlacedModel;
    model->SetAnimSpeed(1.0f / 3.0f);
    model->SetPosition(m_pos);
    model->SetRotation(vector3d{0, 0, 0});
    model->SetScale(vector3d{1, 1, 1});
    model->AttachResource(*res);
    model->m_name = file;
    model->SetFrame(3);
    // Callers that want the model to move set m_animMode to 1 afterwards, as SetUp and ChangeJob
    // do; a trap revealed by message 119 keeps this 0.
    model->m_animMode = 0;
    // The ground under the trap tints it as it tints the map's own models while light maps are off.
    model->ApplyLight(vector3d{0.5f, 0.7f, 0.5f}, vector3d{1, 1, 1}, vector3d{0.5f, 0.5f, 0.5f},
                      world->Ground15());
    // Comes after placement and resource, because the tree picks its nodes from the model's box.
    InsertIntoTree(world, model);
    // This object owns the model and deletes it in ReleaseAttachments; the tree merely refers to
    // it.
    m_trapModel = model;
}

// ---------------------------------------------------------------- messages

void CSkill::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
    switch (message) {
    case 7:
        ShowBalloon(reinterpret_cast<const char*>(p1));
        return;
    case 37:
        if (p1)
            RelayDamage(*reinterpret_cast<const SKILL_UNIT_HIT*>(p1));
        return;
    case 45:
        if (p1)
            SetUp(*reinterpret_cast<const SKILL_UNIT_SETUP*>(p1));
        return;
    case 47:
        ChangeJob(static_cast<int>(p1));
        return;
    case EOM_EFFECT_ENDED:
        // The kept effect can end before the object does (its animation done): the next tick must
        // launch another rather than lengthen one that is gone.
        if (sender && sender == static_cast<CGameObject*>(m_keptEffect))
            m_keptEffect = nullptr;
        CGameActor::SendMsg(sender, message, p1, p2, p3, p4);
        return;
    case 119:
        // The reveal acts on a hidden unit alone, so a repeated message neither rebuilds the model
        // nor launches the effect twice.
        if (m_isShown)
            return;
        m_isShown = 1;
        MakeTrapModel();
        // SetUp skips this effect for a hidden job 148, so it is made up for here at the reveal.
        if (GetDisplayJob() == 148 && !HasEffect(145))
            LaunchEffect(145, 0, 0, 0, 0);
        return;
    default:
        CGameActor::SendMsg(sender, message, p1, p2, p3, p4);
        return;
    }
}

// The order matters: ids and job come first because effects are launched under m_gid and the
// tables are read by job, then visibility and position, which the effects, the sounds and the trap
// model at the end depend on.
void CSkill::SetUp(const SKILL_UNIT_SETUP& r) {
    m_range = r.range;
    m_skillId = m_gid = r.id;
    SetJob(r.job);
    // Bits above the low byte do not count: a value of 256 has a low byte of 0 and takes the
    // hidden branch.
    if (r.visible & 0xFF) {
        m_isShown = 1;
    } else {
        // A hidden unit is still shown to its owner and to members of the owner's party. The
        // lookup's return value is not used; comparing the account id in the record decides, and
        // an owner id of 0 is not accepted as a party match.
        CPartyMemberInfo member;
        g_partyState.FindPartyMemberById(member, r.ownerId);
        const bool own = static_cast<uint32_t>(r.ownerId) == g_identityState.m_accountId;
        m_isShown = own || (r.ownerId != 0 && member.m_accountId == r.ownerId) ? 1 : 0;
    }
    // Without a game mode x and z keep their former values, and the height is then taken at that
    // old place.
    if (CGameMode* mode = Mode())
        mode->CellToWorld(r.cellX, r.cellY, &m_pos.x, &m_pos.z);
    m_pos.y = GroundHeight(m_pos.x, m_pos.z);
    // Cleared first so that a repeated set-up cannot carry over the trigger of an earlier job; the
    // row below fills it again where it has one.
    m_triggerEffect = -1;
    const int job = GetDisplayJob();
    // Launches at the unit's position with its gid as owner. The level is −1 unless the caller
    // passes the unit's variant.
    const auto manager = [this](int id, int param, int level = -1) {
        if (g_effectMgr)
            g_effectMgr->LaunchEffect(m_gid, id, m_pos.x, m_pos.y, m_pos.z, param, level, false);
    };
    if (const SetUpRow* row = FindSetUp(job)) {
        if (row->pick != PICK_KEEP)
            m_isPickable = row->pick == PICK_ON ? 1 : 0;
        if (row->trigger != -1)
            m_triggerEffect = row->trigger;
    }
    switch (job) {
    case 127:
    case 237:
        PlayWaveHere("effect\\EF_FireWall.wav");
        break;
    case 133:
        manager(141, 0);
        break;
    case 148:
    case 216:
        // Job 216 gets the effect even while hidden; job 148 has to be shown, and otherwise waits
        // for message 119. HasEffect keeps a second set-up from adding another.
        if ((job == 216 || m_isShown) && !HasEffect(145))
            LaunchEffect(145, 0, 0, 0, 0);
        break;
    case 209: {
        // The owner stands copied where the object is: the player's own actor for the player's
        // object, else the owner in sight; nobody in sight, no copy.
        CWorld* world = World();
        CGameActor* owner = nullptr;
        if (world)
            owner = static_cast<uint32_t>(r.ownerId) == g_identityState.m_accountId ? world->m_player
                                                                                     : world->FindActor(r.ownerId);
        if (owner) {
            // An owner that is not a CPc has no head to copy, so the copy gets head 0.
            const auto* pc = dynamic_cast<const CPc*>(owner);
            MakePcPhantom(owner->GetDisplayJob(), owner->m_sex, pc ? pc->m_head : 0, m_pos, 180);
        }
        break;
    }
    case 189:
        // Three random bits must all be zero, so about one unit in eight plays the sound; a field
        // of many such units would otherwise play it once for each.
        if ((plat::Random() & 7) == 0)
            PlayWaveHere("effect\\화염진.wav");
        break;
    case 257:
        PlayWaveHere("effect\\NC_MAGMA_ERUPTION.wav");
        break;
    case 258:
        PlayWaveHere("effect\\lg_kings_grace.wav");
        break;
    case 260:
        // Variant 1 gives effect 1069, 2 and 3 give 1070, 4 and 5 give 1071; any other value
        // launches nothing.
        if (r.variant >= 1 && r.variant <= 5)
            manager(r.variant == 1 ? 1069 : r.variant <= 3 ? 1070 : 1071, 0);
        break;
    // The unit's level byte sizes the smoke and the grass field.
    case 262:
        manager(1104, 0, r.variant);
        break;
    case 263:
        PlayWaveHere("effect\\su_nyanggrass.wav");
        manager(1125, 0, r.variant);
        break;
    case 265:
        manager(1200, 0);
        PlayWaveHere("effect\\g카트토네이도.wav");
        break;
    default:
        break;
    }
    // Runs last because the model needs the final position and m_isShown. A hidden trap gets none
    // here, hence the null check before its animation is started.
    if (const SetUpRow* row = FindSetUp(job); row && row->trapModel) {
        MakeTrapModel();
        if (m_trapModel)
            m_trapModel->m_animMode = 1;
    }
}

void CSkill::ChangeJob(int job) {
    SetJob(job);
    if (job == 128)
        PlayWaveHere("effect\\EF_Portal.wav");
    // The trigger effect chosen at set-up goes off here, and message 14 hands it the unit's
    // position by address. A unit without a trigger skips this.
    if (job == 140 && m_triggerEffect != -1)
        if (CVelEffect* e = LaunchEffect(m_triggerEffect, 0, 0, 0, 0))
            e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&m_pos), 0, 0, 0);
    // A count this high is past any shorter period, so the new job launches its repeating effect
    // on its first tick instead of waiting a full period.
    m_tickCount = 36000;
    // For a job with no model name, such as 140, this changes nothing, and the line below starts
    // the animation of the model that already stands: the trap is seen going off.
    MakeTrapModel();
    if (m_trapModel)
        m_trapModel->m_animMode = 1;
}

// Null or empty text leaves a balloon that is already up as it is, with its time unchanged.
void CSkill::ShowBalloon(const char* text) {
    if (!text || !*text)
        return;
    m_balloonTime = plat::TimeMs();
    auto* balloon = static_cast<UITransBalloonText*>(m_overheadWnds[0]);
    // One balloon is kept in slot 0 and reused for later texts. The cast above is unchecked, so
    // nothing but a UITransBalloonText may be put into that slot of a skill object.
    if (!balloon) {
        balloon = new UITransBalloonText;
        balloon->Create(8, 8);
        g_windowMgr.PushWindow(balloon);
        m_overheadWnds[0] = balloon;
    }
    balloon->SetWrappedText(text, 35);
    balloon->m_textColor = 0xFF8080;
    balloon->SetBackColor(0);
    // Read after the text is set, because wrapping decides the size and the centring below needs
    // the new width.
    m_balloonW = balloon->m_w;
    m_balloonH = balloon->m_h;
    const int screenH = g_renderer ? g_renderer->GetHeight() : 480;
    // The offset of 110 is meant for a screen 480 high and grows with the height: 960 gives 220.
    // Multiplying before dividing matters, as 110 / 480 alone is 0 in integers.
    balloon->Move(m_screenX - m_balloonW / 2, m_screenY - screenH * 110 / 480);
}

void CSkill::RelayDamage(const SKILL_UNIT_HIT& r) {
    vector3d aim;
    CGameActor* target = FindLaunchTarget(r.targetId, &aim);
    if (!target)
        return;
    // The count comes from the packet: outside 1 to 36 it is one hit, as for every launcher.
    const int count = r.count < 1 || r.count > 36 ? 1 : r.count;
    // Integer division drops the remainder: 100 damage in 3 hits is 33 each, and the running total
    // ends at 99.
    const int perHit = r.damage / count;
    const int skill = r.skillId;
    // The default for skills without their own effect: −1 above 492, else 0. The cases below
    // override it, including 723 and 2587, which lie above that limit.
    int hitEffect = skill > 492 ? -1 : 0;
    if (skill == 18)
        hitEffect = 49;
    else if (skill == 79)
        hitEffect = 152;
    else if (skill == 85 || skill == 2587)
        hitEffect = 52;
    else if (skill == 89 || skill == 723)
        hitEffect = 51;
    else if (skill >= 428 && skill <= 430)
        hitEffect = 583;
    ACTOR_HIT_INFO hit;
    MakeHitInfo(hit, 26, perHit, plat::TimeMs(), static_cast<int>(m_targetId), m_skillId, r.sourceCellX,
                r.sourceCellY, hitEffect, -1, r.secondValue, r.motionValue / 288.0f);
    // The running total of large hits passes the 32-bit range; the message carries 64 bits.
    int64_t total = perHit;
    target->SendMsg(this, 27, reinterpret_cast<intptr_t>(&hit), total, 0, 0);
    // The first hit is already sent, so the loop adds the rest, each due 200 later and with a
    // larger total. Three hits of 33 are due at 0, 200 and 400 from now with totals 33, 66 and 99.
    // The same record is reused and changed between sends.
    for (int i = 1; i < count; ++i) {
        hit.dueTime += 200;
        total += perHit;
        target->SendMsg(this, 27, reinterpret_cast<intptr_t>(&hit), total, 0, 0);
    }
}

// ---------------------------------------------------------------- per tick

bool CSkill::OnProcess() {
    UpdateOverheadWindows();
    ProcessDelayedMsgs();
    // Looked up anew on each tick, so a change of job takes effect on the next one without further
    // set-up.
    const TickRow* row = FindTickRow(GetDisplayJob());
    if (!row)
        return true;
    // Counts ticks and launches when the count reaches the period. Setting 0 and then adding 1
    // counts the launching tick itself: with a period of 23 the count is 1 after a launch, reaches
    // 23 after 22 more ticks, and the 23rd launches again.
    const auto repeat = [this, row](auto launch) {
        if (static_cast<int64_t>(m_tickCount) < Period(*row)) {
            ++m_tickCount;
            return;
        }
        m_tickCount = 0;
        launch();
        ++m_tickCount;
    };
    switch (row->rule) {
    case TICK_ONCE_SHAKE:
        ModeMsg(modemsg::kCameraShake, 0, 0, 0);
        [[fallthrough]];
    case TICK_ONCE:
        // Null on the first tick, and again after EOM_EFFECT_ENDED cleared it, so an effect that
        // has ended is replaced here.
        if (!m_keptEffect)
            m_keptEffect = LaunchEffect(row->effect, 0, 0, 0, 0);
        // The life of the running effect is pushed back on each tick instead of launching another,
        // so it lasts while the object keeps ticking.
        if (m_keptEffect)
            m_keptEffect->m_duration += 21;
        return true;
    case TICK_EVERY:
        repeat([this, row]() {
            CVelEffect* e = LaunchEffect(row->effect, 0, 0, 0, 0);
            // The first component alone decides whether the row has a colour, so a row must give
            // all three or none.
            if (e && row->colour[0] != -1)
                e->SetColor(row->colour[0], row->colour[1], row->colour[2]);
            if (row->wave && g_actorWavePlayer)
                g_actorWavePlayer(plat::codepage::K(row->wave).c_str(), 0, 0, 0);
        });
        return true;
    case TICK_EVERY_MAP:
        repeat([this, row]() {
            // With the switch off, or without an effect manager, the object launches the row's own
            // effect. The manager's effect gets owner 0 and so is not tied to this object.
            if (g_sceneState.m_scene.mapModeSwitch && g_effectMgr)
                g_effectMgr->LaunchEffect(0, 1161, m_pos.x, m_pos.y, m_pos.z, 0, -1, false);
            else
                LaunchEffect(row->effect, 0, 0, 0, 0);
        });
        return true;
    case TICK_EVERY_MGR:
    case TICK_EVERY_MGR_0:
        repeat([this, row]() {
            if (g_effectMgr)
                g_effectMgr->LaunchEffect(row->rule == TICK_EVERY_MGR ? m_gid : 0, row->effect, m_pos.x,
                                          m_pos.y, m_pos.z, 0, -1, false);
        });
        return true;
    case TICK_ONCE_MGR:
        // The flag is set after a successful launch, so a failed one is tried again on the next
        // tick. Storing the effect number lets ReleaseAttachments find the effect later.
        if (!m_hasMgrEffect && g_effectMgr &&
            g_effectMgr->LaunchEffect(m_skillId, row->effect, m_pos.x, m_pos.y, m_pos.z, 0, -1, false)) {
            m_hasMgrEffect = 1;
            m_triggerEffect = row->effect;
        }
        return true;
    case TICK_SCATTER:
        ScatterField(row->effect);
        return true;
    }
    return true;
}

void CSkill::ScatterField(int effectId) {
    // This call is made on every tick, ahead of the counter, for effects that have a class in the
    // manager; the field of launchers below waits for its period.
    if (g_effectMgr && g_effectMgr->HasEffectClass(effectId))
        g_effectMgr->LaunchEffect(m_gid, effectId, m_pos.x, m_pos.y, m_pos.z, 0, -1, true);
    const int64_t n = std::max<int64_t>(1, static_cast<int64_t>(GetEffectDurationOf(effectId)) - 20);
    if (static_cast<int64_t>(m_tickCount) < n) {
        ++m_tickCount;
        return;
    }
    m_tickCount = 0;
    CGameMode* mode = Mode();
    // The radius comes from the server: a field of (2r + 1)² launchers is kept to a bounded size.
    const int r = std::clamp(m_range, 0, kMaxScatterRange);
    const int lifetime = GetEffectDurationOf(effectId);
    // One launcher for each cell of a square: r = 0 gives a single one, r = 1 gives 9, and the
    // limit of 20 gives 1681.
    for (int i = -r; i <= r; ++i)
        for (int k = -r; k <= r; ++k) {
            vector3d p;
            // Launchers stand 6 units apart. The −1 and a random 0 to 2 in steps of 0.2 shift each
            // by at most 1 either way: for i = 2 and a remainder of 5 the offset is 11 + 1 = 12.
            p.x = m_pos.x + static_cast<float>(6 * i - 1) + static_cast<float>(plat::Random() % 11) * 0.2f;
            p.z = m_pos.z + static_cast<float>(6 * k - 1) + static_cast<float>(plat::Random() % 11) * 0.2f;
            // Taken at the shifted point rather than at the cell's centre, so each launcher
            // follows the ground beneath it; the offsets for height are applied afterwards.
            p.y = GroundHeight(p.x, p.z);
            if (effectId == 959 || effectId == 975)
                p.y += 20.0f;
            p.y -= static_cast<float>(plat::Random() % 11) * 0.4f;
            if (mode)
                mode->SpawnEffectLauncher(p, effectId, lifetime, 0);
        }
    ++m_tickCount;
}

// ---------------------------------------------------------------- drawing and picking

void CSkill::Render(const CMatrix& view) {
    // The object draws nothing itself: its model and effects are handled elsewhere. While hidden
    // it still follows the screen position, but it registers no pick area and so cannot be
    // targeted.
    if (!m_isShown || !g_renderer) {
        UpdateScreenPos(view);
        return;
    }
    float x = 0, y = 0, rhw = 0;
    g_renderer->ProjectPoint(m_pos, view, &x, &y, &rhw);
    m_pixelRatio = g_renderer->GetPixelRatio(rhw);
    // The area scales with the pixel ratio at the object's depth. It reaches fx to each side of
    // the projected point and runs from y − fy to y, so the point lies in the middle of its bottom
    // edge.
    const float fx = 2.0f * g_renderer->GetXFactor() * m_pixelRatio;
    const float fy = 2.0f * g_renderer->GetYFactor() * m_pixelRatio;
    RegisterPickArea(CPickRect{x - fx, y - fy, x + fx, y, rhw}, x, y);
}

void CSkill::RegisterPickArea(const CPickRect& rect, float screenX, float screenY) {
    if (m_isPickable) {
        // Computed once, when the first pickable skill object is registered, and then shared by
        // all of them: an x factor of 1.5 gives 51, and without a renderer it is 34.
        if (g_skillMinPickSize < 0)
            g_skillMinPickSize = g_renderer ? static_cast<int>(34.0f * g_renderer->GetXFactor()) : 34;
        auto* area = new CPickArea;
        // Left and right are put in order whichever way round the corners come; top and bottom are
        // taken as given, so y0 has to be the upper edge.
        area->left = std::min(rect.x0, rect.x1);
        area->right = std::max(rect.x0, rect.x1);
        area->top = rect.y0;
        area->bottom = rect.y1;
        area->nearDepth = area->farDepth = rect.depth + 350.0f;
        area->gameId = m_skillId;
        area->job = GetDisplayJob();
        area->kind = 2;
        area->extra = 0;
        // Has to follow the four edges, since it widens the area they describe; a distant unit
        // would otherwise be too small to point at.
        area->GrowToMinimum(g_skillMinPickSize);
        g_actorPickNode.AddArea(area);
    }
    // Done for units that cannot be picked too, so their screen position stays current.
    SetScreenPos(screenX, screenY);
}
