/*
 * Brings a map into memory, steps it each tick and takes it down again. Load reads the world
 * description, builds the ground and the models near the player, and leaves the distant models to
 * a loader thread, which appends them to m_models and counts them in m_pendingModels; Process then
 * puts them into the model tree. m_objectList owns the scene objects, while the actor, item and
 * skill lists only index them, so a deleted object has to leave its index too. Unload must come
 * before the next Load, because Load does not delete the previous ground or models.
 */
#include "world/World.h"

#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "actor/Corpse.h"
#include "actor/Item.h"
#include "actor/Player.h"
#include "actor/Projectiles.h"
#include "actor/Skill.h"
#include "app/MainThread.h"
#include "app/MainWnd.h"
#include "app/Mode.h"
#include "app/SoundMgr.h"
#include "base/FailPoint.h"
#include "base/Numbers.h"
#include "effect/EffectMgr.h"
#include "mode/game/GameMode.h"
#include "platform/process/Crash.h"
#include "platform/text/Codepage.h"
#include "res/Attr.h"
#include "res/Gnd.h"
#include "res/Model.h"
#include "res/ResMgr.h"
#include "res/World.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateParty.h"
#include "state/GameStatePosition.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/Ground.h"
#include "world/ModelTree.h"
#include "world/PlacedModel.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <system_error>

vector3d g_lightDir;
vector3d g_diffuseColor;
vector3d g_ambientColor;
std::vector<std::pair<float, const C3dWorldModelInfo*>> g_farModelQueue;
// One thread for the whole program, not one per world. Assigning to it while it is still joinable
// would end the program, so WaitForLoader has to run before another Load.
std::thread g_loaderThread;

namespace {

constexpr float kNearDistance = 200.0f;

uint32_t ColourWord(const vector3d& c) {
    // Clamping keeps a channel from spilling into its neighbour, and the cast truncates: (1, 0.5,
    // 0) gives 255, 127 and 0, so the word is 0xFFFF7F00.
    auto ch = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return 0xFF000000u | (ch(c.x) << 16) | (ch(c.y) << 8) | ch(c.z);
}

void Error(const char* utf8) { ErrorMsg(plat::codepage::K(utf8).c_str()); }

C3dWorldRes* CurrentWorldRes(CGameMode* mode) {
    if (!mode)
        return nullptr;
    // The message's integer result carries a pointer to the map name; null means there is none.
    const auto* name = reinterpret_cast<const char*>(mode->SendMsg(modemsg::kCurrentMapName, 0, 0, 0));
    return name ? dynamic_cast<C3dWorldRes*>(InstanceCResMgr().Get(name)) : nullptr;
}

} // namespace

namespace {
/// Every world alive: the window manager's removals reach their actors. Never destroyed: the
/// window manager is a global too, and its destructor, which may run after this file's statics are
/// gone, still removes windows through it.
std::vector<CWorld*>& LiveWorlds() {
    static auto* worlds = new std::vector<CWorld*>;
    return *worlds;
}
} // namespace

CWorld::CWorld() {
    g_positionState.m_pkRank[0] = -1;
    g_positionState.m_pkRank[1] = -1;
    LiveWorlds().push_back(this);
}

CWorld::~CWorld() {
    std::erase(LiveWorlds(), this);
    // Unload has deleted the objects and the models; a ground still here goes now.
    WaitForLoader();
    delete m_ground;
    m_ground = nullptr;
}

C3dGround15* CWorld::Ground15() const { return dynamic_cast<C3dGround15*>(m_ground); }

// ---------------------------------------------------------------- lookups

void CWorld::ForgetWindow(const UIWindow* window) {
    if (!window)
        return;
    for (CWorld* world : LiveWorlds()) {
        for (CGameActor* actor : world->m_actorList)
            actor->ForgetWindow(window);
        // The player is an object of the world but no entry of its actor list.
        for (CGameObject* object : world->m_objectList)
            if (auto* actor = dynamic_cast<CGameActor*>(object))
                actor->ForgetWindow(window);
    }
}

CGameActor* CWorld::FindActor(int id) const {
    for (CGameActor* a : m_actorList)
        if (a->m_gid == id)
            return a;
    return nullptr;
}

CGameActor* CWorld::FindActorOrPlayer(int id) const {
    if (static_cast<uint32_t>(id) == g_identityState.m_accountId)
        return m_player;
    return FindActor(id);
}

CItem* CWorld::FindGroundItem(uint32_t id) const {
    for (CItem* i : m_itemList)
        if (static_cast<uint32_t>(i->m_serverId) == id)
            return i;
    return nullptr;
}

CSkill* CWorld::FindSkill(uint32_t id) const {
    for (CSkill* s : m_skillList)
        if (static_cast<uint32_t>(s->m_skillId) == id)
            return s;
    return nullptr;
}

bool CWorld::IsInIdList(int id) const {
    return std::find(m_markedIds.begin(), m_markedIds.end(), id) != m_markedIds.end();
}

// ---------------------------------------------------------------- changes

void CWorld::CreatePlayer() {
    m_player = new CPlayer;
    m_objectList.push_back(m_player);
}

void CWorld::DeleteObject(CGameObject* object) {
    // The pointer is only compared until it is found in the list, so an object the world no longer
    // owns is left alone instead of being deleted twice. The item and skill lists are not touched
    // here; RemoveGroundItem and RemoveSkill erase their own entries.
    auto it = std::find(m_objectList.begin(), m_objectList.end(), object);
    if (it == m_objectList.end())
        return;
    if (object == m_player)
        m_player = nullptr;
    // Out of the lists before it goes: a window it deletes makes the actors in them be asked.
    m_objectList.erase(it);
    m_actorList.remove_if([object](CGameActor* a) { return static_cast<CGameObject*>(a) == object; });
    delete object;
}

bool CWorld::RemoveActor(int id) {
    for (auto it = m_actorList.begin(); it != m_actorList.end(); ++it)
        if ((*it)->m_gid == id) {
            CGameActor* actor = *it;
            // DeleteObject would remove this entry itself and leave the iterator invalid, so it is
            // erased first.
            m_actorList.erase(it);
            DeleteObject(actor);
            return true;
        }
    return false;
}

bool CWorld::RemoveGroundItem(uint32_t id) {
    for (auto it = m_itemList.begin(); it != m_itemList.end(); ++it)
        if (static_cast<uint32_t>((*it)->m_serverId) == id) {
            DeleteObject(*it);
            m_itemList.erase(it);
            return true;
        }
    return false;
}

bool CWorld::RemoveSkill(uint32_t id) {
    auto it = std::find_if(m_skillList.begin(), m_skillList.end(),
                           [id](CSkill* s) { return static_cast<uint32_t>(s->m_skillId) == id; });
    if (it == m_skillList.end())
        return false;
    // A skill object with delayed messages stays alive: its id goes on the retry list once, and
    // Process calls back here each tick until the messages are gone.
    if ((*it)->m_delayedMsgs.empty()) {
        DeleteObject(*it);
        m_skillList.erase(it);
        // The id leaves the retry list with its object, so a later object of that id is safe.
        m_deferredSkillIds.remove(id);
        return true;
    }
    if (std::find(m_deferredSkillIds.begin(), m_deferredSkillIds.end(), id) == m_deferredSkillIds.end())
        m_deferredSkillIds.push_back(id);
    return false;
}

void CWorld::AddToIdList(int id) {
    if (!g_companionState.m_isHomunPresent)
        return;
    if (!IsInIdList(id))
        m_markedIds.push_back(id);
}

// An id survives only while FindActor still finds it; without a homun the whole list goes, and
// AddToIdList accepts nothing.
void CWorld::PruneIdList() {
    if (!g_companionState.m_isHomunPresent) {
        m_markedIds.clear();
        return;
    }
    m_markedIds.remove_if([this](int id) { return FindActor(id) == nullptr; });
}

void CWorld::SendMsgToObject(CGameObject* sender, uint32_t idLow, uint32_t idHigh, int message, intptr_t a,
                             intptr_t b, intptr_t c, intptr_t d) {
    if (idLow == 0 && idHigh == 0)
        return;
    // High 1 and low 5 make 0x100000005.
    const uint64_t id = (uint64_t(idHigh) << 32) | idLow;
    for (CGameObject* o : m_objectList)
        if (o->m_id == id) {
            o->SendMsg(sender, message, a, b, c, d);
            // Stops right after the call: the handler may change the object list, and the loop's
            // iterator might not survive that.
            return;
        }
}

void CWorld::ClearObjects() {
    // Out of the lists before they go: a window an object deletes makes the actors be asked.
    decltype(m_objectList) objects;
    objects.swap(m_objectList);
    m_player = nullptr;
    m_actorList.clear();
    for (CGameObject* o : objects)
        delete o;
    // These lists only index objects that were just deleted, so they are emptied without touching
    // what the entries point to.
    m_itemList.clear();
    m_skillList.clear();
    if (CEffectMgr* effects = g_effectMgr)
        effects->ClearAll();
    m_deferredSkillIds.clear();
}

void CWorld::Process() {
    // The acquire load pairs with the loader's release, so the models counted here are fully
    // built. With m_modelsInTree at 40 and n at 3, entries 40, 41 and 42 go in; models finished
    // later wait for the next tick.
    const int n = m_pendingModels.load(std::memory_order_acquire);
    for (int k = 0; k < n; ++k) {
        C3dPlacedModel* model = m_models[static_cast<size_t>(m_modelsInTree)];
        // A model goes into each top-level child its box meets, so one lying across a border is in
        // several.
        for (auto& child : m_modelTree.m_children)
            if (child && BoxMeetsNode(*model, *child))
                child->InsertModel(model, 1);
        m_pendingModels.fetch_sub(1, std::memory_order_acq_rel);
        ++m_modelsInTree;
    }
    for (auto it = m_objectList.begin(); it != m_objectList.end();) {
        CGameObject* o = *it;
        // False means the object is finished: it leaves the actor index, clears m_player if it was
        // the player, and is deleted. The walk goes on from the iterator that erase returns.
        if (o->OnProcess()) {
            ++it;
            continue;
        }
        auto actor = std::find_if(m_actorList.begin(), m_actorList.end(),
                                  [o](CGameActor* a) { return static_cast<CGameObject*>(a) == o; });
        if (actor != m_actorList.end())
            m_actorList.erase(actor);
        if (o == m_player)
            m_player = nullptr;
        // Out of the list first: a window the object deletes makes the actors in it be asked.
        it = m_objectList.erase(it);
        delete o;
    }
    // RemoveSkill drops ids from the list as their objects go: walk a copy.
    const std::list<uint32_t> deferred = m_deferredSkillIds;
    for (uint32_t id : deferred)
        RemoveSkill(id);
}

// ---------------------------------------------------------------- load

C3dPlacedModel* CWorld::BuildModel(const C3dWorldModelInfo& entry) const {
    // Gives null for a missing resource, one of another type or one without objects, and the
    // callers skip such an entry. The caller owns the result; both callers put it into m_models,
    // which Unload frees.
    auto* res = dynamic_cast<C3dModelRes*>(InstanceCResMgr().Get(entry.modelName.c_str()));
    if (!res || res->m_objectList.empty())
        return nullptr;
    auto* model = new C3dPlacedModel;
    model->SetAnimSpeed(entry.animSpeed);
    model->SetPosition(entry.pos);
    model->SetRotation(entry.rot);
    model->SetScale(entry.scale);
    model->AttachResource(*res);
    model->m_name = entry.name;
    model->ApplyLight(g_lightDir, g_diffuseColor, g_ambientColor, Ground15());
    return model;
}

int CWorld::LoadFarModels(CWorld* world) {
    std::stable_sort(g_farModelQueue.begin(), g_farModelQueue.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, entry] : g_farModelQueue) {
        C3dPlacedModel* model = world->BuildModel(*entry);
        if (!model)
            continue;
        // Room for every entry was reserved before the thread started: this never reallocates.
        world->m_models.push_back(model);
        // Raised only after the push, and only for a model that was really built, so the count
        // matches the entries Process may read.
        world->m_pendingModels.fetch_add(1, std::memory_order_release);
        std::this_thread::yield();
    }
    return 0;
}

void CWorld::WaitForLoader() {
    // The join lasts until the whole queue is built, since nothing tells the loader to stop.
    // Models not yet inserted stay in m_models but lose their pending count, so they would never
    // reach the tree: call this only when the map is going away.
    if (g_loaderThread.joinable())
        g_loaderThread.join();
    RunMainThreadQueue();
    g_farModelQueue.clear();
    m_pendingModels.store(0, std::memory_order_release);
}

void CWorld::Load() {
    C3dWorldRes* world = CurrentWorldRes(m_mode);
    if (!world) {
        Error("world에 NULL값이 들어왔습니다");
        return;
    }
    m_storedTree = world->m_calcNode.get();
    if (m_mode) {
        m_mode->m_mapBounds[0] = world->m_groundLeft;
        m_mode->m_mapBounds[1] = world->m_groundRight;
        m_mode->m_mapBounds[2] = world->m_groundTop;
        m_mode->m_mapBounds[3] = world->m_groundBottom;
    }
    g_lightDir = world->m_lightDir;
    g_diffuseColor = world->m_diffuseCol;
    g_ambientColor = world->m_ambientCol;
    if (g_renderer)
        g_renderer->SetDirectionalLight(g_lightDir, ColourWord(g_diffuseColor), ColourWord(g_ambientColor));

    if (world->m_attrFile.empty()) {
        Error("attr 파일이 rsw 내에 지정되어 있지 않습니다");
        return;
    }
    m_attr = dynamic_cast<C3dAttr*>(InstanceCResMgr().Get(world->m_attrFile.c_str()));
    if (!m_attr) {
        Error("attr 파일 읽기에 실패");
        return;
    }
    m_attr->m_zoom = 5;

    if (world->m_gndFile.empty()) {
        Error("gnd 파일이 rsw 내에 지정되어 있지 않습니다");
        return;
    }
    auto* gnd = dynamic_cast<CGndRes*>(InstanceCResMgr().Get(world->m_gndFile.c_str()));
    if (!gnd) {
        Error("ground에 NULL이 들어왔습니다.");
        return;
    }
    if (!gnd->m_valid) {
        Error("맵이 옛 버젼입니다");
        return;
    }
    auto* ground = new C3dGround15;
    ground->Build(*gnd, g_lightDir, g_diffuseColor, g_ambientColor);
    ground->m_attr = m_attr;
    // Set before any model is built, because BuildModel hands Ground15() to ApplyLight.
    m_ground = ground;
    InstanceCResMgr().Unload(gnd);

    const size_t n = world->m_objects.size();
    m_models.clear();
    m_models.reserve(n);
    float px = 0.0f, pz = 0.0f;
    if (m_mode)
        m_mode->CellToWorld(g_positionState.m_playerPosX, g_positionState.m_playerPosY, &px, &pz);
    int lastPercent = -1;
    for (size_t i = 0; i < n; ++i) {
        // With 300 entries, i = 98 to 100 give 33 and i = 101 gives 34, so the screen is redrawn
        // at most 101 times however many models there are. With no entries the loop does not run
        // and nothing is divided by zero.
        const int percent = static_cast<int>(100 * (i + 1) / n);
        if (percent != lastPercent) {
            lastPercent = percent;
            g_windowMgr.SendMsg(4, percent, 0, 0, 0);
            if (g_renderer) {
                g_windowMgr.DrawBackground();
                g_windowMgr.RenderAll();
                if (g_renderer->DrawScene())
                    g_renderer->Flip(false);
            }
            PumpMessages();
        }
        const C3dWorldModelInfo& entry = *world->m_objects[i];
        // The player's height counts as 0. An offset of (120, 0, 160) is exactly 200 away and is
        // still built here; anything farther is queued.
        const float dx = entry.pos.x - px, dy = entry.pos.y, dz = entry.pos.z - pz;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (distance > kNearDistance) {
            g_farModelQueue.emplace_back(distance, &entry);
            continue;
        }
        if (C3dPlacedModel* model = BuildModel(entry))
            m_models.push_back(model);
    }
    BuildModelTree();
    CreateMapEffectsAndSounds();
    ground->BuildCellLight();
    ground->SetWater(world->m_waterLevel, world->m_waterType, world->m_waterAnimSpeed,
                     FloatToInt(world->m_wavePitch), FloatToInt(world->m_waveSpeed), world->m_waveHeight);
    // The index of the first model not yet in the tree. It is set before the thread starts,
    // because from then on m_models grows on the other thread.
    m_modelsInTree = static_cast<int32_t>(m_models.size());

    // The world description stays cached while its entries are queued: the resource manager
    // unloads nothing before Unload has waited for the thread.
    bool started = false;
    // A hit fail point and a thread that cannot start take the same way out: the distant models
    // are built right here, and Process still inserts them through the pending count.
    if (!nfail::Hit("loader")) {
        try {
            g_loaderThread = plat::crash::StartThread(&CWorld::LoadFarModels, this);
            started = true;
        } catch (const std::system_error&) {
        }
    }
    if (!started) {
        LoadFarModels(this);
        g_farModelQueue.clear();
    }
    CreatePlayer();
}

void CWorld::BuildModelTree() {
    m_modelTree.FreeChildren();
    const float w = m_ground ? static_cast<float>(m_ground->m_width) : 0.0f;
    const float h = m_ground ? static_cast<float>(m_ground->m_height) : 0.0f;
    const float s = m_ground ? m_ground->m_zoom : 10.0f;
    // The area is centred on the origin and its upper edge stops one unit short: 100 by 80 tiles
    // at zoom 10 span x from -500 to 499 and z from -400 to 399.
    m_modelTree.m_min = {-w * s / 2.0f, 0.0f, -h * s / 2.0f};
    m_modelTree.m_max = {w * s / 2.0f - 1.0f, 0.0f, h * s / 2.0f - 1.0f};
    m_modelTree.m_centre = {};
    m_modelTree.Subdivide(0);
    for (C3dPlacedModel* model : m_models)
        for (auto& child : m_modelTree.m_children)
            if (child && BoxMeetsNode(*model, *child))
                child->InsertModel(model, 1);
    m_modelTree.SetGroundRange(m_ground, 0);
    m_modelTree.SetAttrRange(m_attr, 0);
    // With a stored tree the bounds are copied from it and the height pass is skipped; otherwise
    // the dirty children work out their own.
    if (m_storedTree) {
        m_modelTree.CopyBounds(*m_storedTree, 0);
        return;
    }
    m_modelTree.m_dirty = 0;
    for (auto& child : m_modelTree.m_children)
        if (child && child->m_dirty)
            child->UpdateHeight(1);
}

void CWorld::CreateMapEffectsAndSounds() {
    C3dWorldRes* world = CurrentWorldRes(m_mode);
    if (!world)
        return;
    CEffectMgr* effects = g_effectMgr;
    for (const auto& entry : world->m_particles) {
        // A type the effect manager has a class for is launched at once. Others get a maker
        // object, which receives its entry through message 14 and belongs to the object list.
        if (effects && effects->HasEffectClass(entry->type)) {
            effects->LaunchEffect(0, entry->type, entry->pos.x, entry->pos.y, entry->pos.z, 0, -1, false);
            continue;
        }
        auto* maker = new CEffectMaker;
        maker->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(entry.get()), 0, 0, 0);
        m_objectList.push_back(maker);
    }
    if (effects)
        effects->LoadEffectDefinitions();
    // The sound switch ("/sound", the options) of the sound manager: off, the map makes no sounds.
    if (const CSoundMgr* sound = CSoundMgr::GetInstance(); sound && !sound->IsWaveOn())
        return;
    // Also reached without a sound manager: only an existing one that is switched off ends the
    // method above.
    for (const auto& entry : world->m_sounds) {
        auto* maker = new CSoundMaker;
        maker->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(entry.get()), 0, 0, 0);
        m_objectList.push_back(maker);
    }
}

void CWorld::Unload() {
    // The thread appends to m_models and reads the world description, so it has to end before
    // either goes.
    WaitForLoader();
    m_modelTree.FreeChildren();
    ClearObjects();
    for (C3dPlacedModel* m : m_models)
        delete m;
    m_models.clear();
    m_modelsInTree = 0;
    delete m_ground;
    m_ground = nullptr;
    // Comes last, when the objects, models and ground that used the resources are gone.
    InstanceCResMgr().UnloadUnused();
    g_texMgr.UnloadUnused();
}
