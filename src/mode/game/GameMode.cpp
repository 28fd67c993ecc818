#include "mode/game/GameMode.h"

#include "3dlib/Renderer.h"
#include "Contents/TimeScheduler/TimeScheduler.h"
#include "actor/Corpse.h"
#include "actor/GrannyActor.h"
#include "actor/Npc.h"
#include "actor/Player.h"
#include "actor/Projectiles.h"
#include "app/AsyncWorkMgr.h"
#include "app/MainWnd.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "effect/EffectMgr.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "net/Connection.h"
#include "placeholders/TipboxWnd.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/Attr.h"
#include "state/GameState.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/ActorPickNode.h"
#include "world/Ground.h"
#include "world/ModelTree.h"
#include "world/PathFinder.h"
#include "world/SignBoard.h"
#include "world/View.h"
#include "world/Weather.h"
#include "world/World.h"

#include <cstring>

#include <cmath>
#include <cstring>

int g_cellMarkerSwitch = 0;

CGameMode* CurrentGameMode() { return static_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

CGameMode::CGameMode() { ++s_created; }

CGameMode::~CGameMode() {
    delete m_world;
    delete m_view;
}

int CGameMode::Run() { return RunLoop(false); }

void CGameMode::OnInit(const char* worldName) {
    std::snprintf(m_mapName, sizeof m_mapName, "%s", worldName ? worldName : "");
    m_world = new CWorld;
    m_world->m_mode = this;
    m_view = new CView;
    m_view->m_world = m_world;
    m_view->Init();
    g_weather.m_groundLight = 0;
    m_world->Load();
    g_pathFinder.SetAttr(m_world->m_attr);
    if (g_renderer) {
        const int screen[4] = {0, 0, g_renderer->GetWidth(), g_renderer->GetHeight()};
        g_actorPickNode.Build(1, screen);
    }
    // The boards of the new map, after the world is loaded.
    if (g_signBoardMgr)
        g_signBoardMgr->BuildForCurrentMap();
    g_playerBlindShown = 0;
    g_weather.ForgetEffect();
    g_weather.StartForMap(m_mapName);
    ResetFrameTicks();
}

void CGameMode::OnExit() {
    if (m_world)
        m_world->Unload();
    g_pathFinder.SetAttr(nullptr);
    if (g_renderer)
        g_renderer->ResetLists();
    if (g_effectMgr)
        g_effectMgr->ClearAll();
    g_actorPickNode.Reset();
}

void CGameMode::SpawnArrow(const vector3d& from, const vector3d& to, float) {
    if (!m_world)
        return;
    auto* arrow = new CArrowEffect;
    arrow->SendMsg(nullptr, 64, reinterpret_cast<intptr_t>(&from), reinterpret_cast<intptr_t>(&to), 0, 0);
    m_world->m_objectList.push_back(arrow);
}

void CGameMode::SpawnEffectLauncher(const vector3d& pos, int effectId, int lifetime, int value) {
    if (!m_world)
        return;
    auto* launcher = new CDummyEffectLauncher;
    m_world->m_objectList.push_back(launcher);
    launcher->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&pos), effectId, lifetime, value);
}

CGameActor* CGameMode::CreateNpcActor(int job) {
    if (!m_world)
        return nullptr;
    const char* name = g_gameState.GetJobName(job);
    CGameActor* npc = nullptr;
    if (name && std::strstr(name, ".gr2"))
        npc = new C3dGrannyGameActor(name);
    else
        npc = new CNpc;
    npc->SetJob(job);
    m_world->m_objectList.push_back(npc);
    m_world->m_actorList.push_back(npc);
    return npc;
}

CGameObject* CGameMode::CreateGrannyCorpse(float x, float y, float z, float yaw, const std::string& modelName) {
    if (!m_world)
        return nullptr;
    auto* corpse = new CGrannyCorpse3d(modelName.c_str());
    corpse->m_pos = {x, y, z};
    corpse->m_yaw = yaw;
    m_world->m_objectList.push_back(corpse);
    return corpse;
}

CRenderObject* CGameMode::MakeCorpse(const vector3d& pos, const std::string& act, const std::string& spr,
                                     int action, int motion, float rotation) {
    if (!m_world)
        return nullptr;
    auto* corpse = new CCorpse;
    m_world->m_objectList.push_back(corpse);
    corpse->m_pos = pos;
    corpse->SetAct(act.c_str());
    corpse->SetSpr(spr.c_str());
    corpse->m_baseAction = corpse->m_curAction = action;
    corpse->m_curMotion = motion;
    corpse->m_rotation = rotation;
    return corpse;
}

void CGameMode::LaunchArrow(const vector3d& from, int targetId, float delay, int shooterJob) {
    if (!m_world)
        return;
    auto* arrow = new CArrowEffect;
    arrow->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&from), targetId,
                   reinterpret_cast<intptr_t>(&delay), shooterJob);
    m_world->m_objectList.push_back(arrow);
}

void CGameMode::LaunchMandraAttack(int targetId, float delay, int attackerJob) {
    if (!m_world)
        return;
    auto* attack = new CMandraAttackEffect;
    attack->SendMsg(nullptr, 14, targetId, reinterpret_cast<intptr_t>(&delay), attackerJob, 0);
    m_world->m_objectList.push_back(attack);
}

intptr_t CGameMode::SendMsg(int message, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (s_onMsg)
        s_onMsg(message, a, b, c);
    const ModeMsgTable& table = ModeMsgTable::Get();
    switch (table.KindOf(message)) {
    case ModeMsgTable::Kind::Case:
        return table.CaseOf(message)(*this, a, b, c, d);
    case ModeMsgTable::Kind::Nothing:
        return 0;
    case ModeMsgTable::Kind::Unbuilt:
        m_sentMsgs.push_back({message, a, b, c});
        return 0;
    case ModeMsgTable::Kind::Base:
        break;
    }
    return CMode::SendMsg(message, a, b, c, d);
}

void CGameMode::OnChangeState(int) {}

void CGameMode::CellToWorld(int cellX, int cellY, float* x, float* z) const {
    const C3dAttr* attr = m_world ? m_world->m_attr : nullptr;
    const int w = attr ? attr->m_width : 0, h = attr ? attr->m_height : 0;
    const float size = attr ? static_cast<float>(attr->m_zoom) : 5.0f;
    *x = static_cast<float>(cellX - w / 2) * size + size / 2.0f;
    *z = static_cast<float>(cellY - h / 2) * size + size / 2.0f;
}

void CGameMode::WorldToCell(float x, float z, int* cellX, int* cellY) const {
    const C3dAttr* attr = m_world ? m_world->m_attr : nullptr;
    const int w = attr ? attr->m_width : 0, h = attr ? attr->m_height : 0;
    const float size = attr ? static_cast<float>(attr->m_zoom) : 5.0f;
    *cellX = static_cast<int>(std::floor(static_cast<float>(w) / 2.0f + x / size));
    *cellY = static_cast<int>(std::floor(static_cast<float>(h) / 2.0f + z / size));
}

void CGameMode::WorldToCellFine(float x, float z, int* cellX, int* cellY, int* subX, int* subY) const {
    const C3dAttr* attr = m_world ? m_world->m_attr : nullptr;
    const int w = attr ? attr->m_width : 0, h = attr ? attr->m_height : 0;
    const float size = attr ? static_cast<float>(attr->m_zoom) : 5.0f;
    const float fx = static_cast<float>(w) / 2.0f + x / size, fz = static_cast<float>(h) / 2.0f + z / size;
    *cellX = static_cast<int>(std::floor(fx));
    *cellY = static_cast<int>(std::floor(fz));
    *subX = static_cast<int>((fx - static_cast<float>(*cellX)) * 16.0f);
    *subY = static_cast<int>((fz - static_cast<float>(*cellY)) * 16.0f);
}

void CGameMode::CellToWorldFine(int cellX, int cellY, int subX, int subY, float* x, float* z) const {
    const C3dAttr* attr = m_world ? m_world->m_attr : nullptr;
    const int w = attr ? attr->m_width : 0, h = attr ? attr->m_height : 0;
    const float size = attr ? static_cast<float>(attr->m_zoom) : 5.0f;
    *x = (static_cast<float>(cellX) - static_cast<float>(w) * 0.5f) * size +
         static_cast<float>(subX) * size * 0.0625f;
    *z = (static_cast<float>(cellY) - static_cast<float>(h) * 0.5f) * size +
         static_cast<float>(subY) * size * 0.0625f;
}

void CGameMode::ProcessTick() {
    // A world whose load failed has no ground and no player: nothing ticks on it.
    if (!m_world || !m_world->m_ground)
        return;
    // Effects follow their owners as they stood before this tick's world step.
    if (g_effectMgr)
        g_effectMgr->Process();
    m_world->Process();
    if (auto* ground = dynamic_cast<C3dGround15*>(m_world->m_ground))
        ground->StepWater();
    if (m_view)
        m_view->FollowPlayer();
}

bool CGameMode::FindCellUnderRay(const ray3d& ray, int* cellX, int* cellY) const {
    const C3dAttr* attr = m_world ? m_world->m_attr : nullptr;
    if (!attr)
        return false;
    CRayQuery query;
    query.CollectRayLeaves(ray.origin, ray.dir, m_world->m_modelTree);
    float best = 999999.0f;
    bool found = false;
    for (const CModelTreeNode* leaf : query.m_leaves)
        for (int y = leaf->m_attrRange[1]; y <= leaf->m_attrRange[3]; ++y)
            for (int x = leaf->m_attrRange[0]; x <= leaf->m_attrRange[2]; ++x) {
                // Cells off the grid answer 0 and cells behind the eye a negative distance:
                // neither is under the mouse.
                if (!attr->GetCell(x, y))
                    continue;
                const float t = attr->IntersectRay(ray, x, y);
                if (!(t > 0.0f) || !(t < best))
                    continue;
                best = t;
                *cellX = x;
                *cellY = y;
                found = true;
            }
    return found;
}

void CGameMode::DrawScene() {
    if (!m_view)
        return;
    if (g_renderer && m_world && m_world->m_ground) {
        ray3d ray;
        g_renderer->UnprojectRay(static_cast<float>(g_mouse.GetX()), static_cast<float>(g_mouse.GetY()),
                                 m_view->m_eye, m_view->m_invViewMatrix, &ray);
        m_mouseCellHidden = FindCellUnderRay(ray, &m_mouseCellX, &m_mouseCellY) ? 0 : 1;
    }
    g_actorPickNode.Reset();
    m_view->RenderScene();
}

void CGameMode::OnUpdate() {
    PumpMessages();
    if (g_timeScheduler)
        g_timeScheduler->Process();
    // Finished asynchronous jobs hand their results over on the main thread, once a frame.
    if (g_asyncWorkMgr)
        g_asyncWorkMgr->ProcessResponses(1000);
    g_mouse.ReadState();
    UpdateHelpBalloon();
    g_windowMgr.ProcessInput();
    g_windowMgr.ProcessWindows();
    g_frameTicks = FrameTicks();
    for (int i = 0; i < g_frameTicks; ++i)
        ProcessTick();
    if (g_renderer) {
        // The cursor and the fade are render primitives of this frame: added before it is drawn.
        g_renderer->ClearToBackground();
        DrawScene();
        if (s_beforePresent)
            s_beforePresent(*this);
        DrawMouseCursor();
        ProcessFadeIn();
        g_renderer->DrawScene();
        if (plat::DebugOutputOn())
            g_renderer->DrawStats();
        g_renderer->Flip(1);
    }
    g_weather.FadeAmbient();
    ProcessScreenShot();
    if (s_onFrame)
        s_onFrame(*this);
}

void CGameMode::OnUpdateWait(int) {
    PumpMessages();
    g_mouse.ReadState();
}

void CGameMode::OpenLinkTarget(int kind, int id) {
    switch (kind) {
    case 5:
        if (auto* tipbox = dynamic_cast<UITipboxWnd*>(g_windowMgr.MakeWindow(315)))
            tipbox->ShowTip(id);
        break;
    case 6:
        if (UIWindow* quest = g_windowMgr.MakeWindow(321))
            quest->SendMsg(nullptr, 23, 0, id, 0, 0);
        break;
    case 7:
        if (UIWindow* w = g_windowMgr.MakeWindow(328))
            w->SendMsg(nullptr, 34, id, 0, 0, 0);
        break;
    default:
        break; // the mode's own link kinds come with the game mode
    }
}
