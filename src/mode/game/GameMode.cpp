#include "mode/game/GameMode.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "Contents/TimeScheduler/TimeScheduler.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "actor/Corpse.h"
#include "actor/GrannyActor.h"
#include "actor/Npc.h"
#include "actor/Player.h"
#include "actor/Projectiles.h"
#include "app/AsyncWorkMgr.h"
#include "app/ClientInfo.h"
#include "app/FramePhases.h"
#include "app/MainThread.h"
#include "app/MainWnd.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/SoundMgr.h"
#include "effect/Effect.h"
#include "effect/EffectMgr.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/GameCamera.h"
#include "mode/game/MapEntry.h"
#include "mode/game/chat/ChatLog.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/chat/ModeChat.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "mode/game/replay/ModeReplayPlayback.h"
#include "navi/NavigationMgr.h"
#include "net/Connection.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "replay/ReplayMgr.h"
#include "replay/ReplayRecording.h"
#include "res/Attr.h"
#include "res/ResMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "state/GameStateWindows.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/UITipboxWnd.h"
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
#include <cstdio>
#include <cstring>

int g_cellMarkerSwitch = 0;

CGameMode* CurrentGameMode() { return static_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

CGameMode::CGameMode() { ++s_created; }

CGameMode::~CGameMode() {
    // OnExit deleted and cleared both; a mode that never ran its exit still frees them.
    delete m_world;
    delete m_view;
}

CModeChat& CGameMode::Chat() {
    if (!m_chat)
        m_chat = std::make_unique<CModeChat>(*this);
    return *m_chat;
}

void CGameMode::AttachEmblemWnd(CGameActor* actor, int guildId, int version) {
    Chat().balloons.AttachEmblemWnd(actor, guildId, version);
}

void CGameMode::AttachWordDisplayWnd(CGameActor* actor) { Chat().balloons.AttachWordDisplayWnd(actor); }

int CGameMode::Run() { return RunLoop(false); }

void CGameMode::OnInit(const char* worldName) {
    const int accountId = static_cast<int>(g_identityState.GetAccountId());
    auto name = m_actorNames.find(accountId);
    if (name == m_actorNames.end() || name->second.empty())
        m_actorNames[accountId] = g_characterState.GetCharName().substr(0, 24);
    m_bossPos[0] = m_bossPos[1] = -1;
    m_showBossMark = 0;
    Chat().commands.m_copyNameOn = 0;
    Chat().sender.m_recentChatIndex = 0;
    // A replay's status icons are back before the world makes the player, whose set-up restores
    // their effects.
    ReadReplayStatusIcons(*this, *CReplayMgr::GetInstance());
    g_playerState.ResetLayeredValues(1, 0, 0);
    // A new world knows no battleground score until its server sends one.
    g_windowState.m_pumpValues = {-1, -1};
    ConnectRendererOverlays();
    m_world = new CWorld;
    m_world->m_mode = this;
    m_view = new CView;
    m_view->m_world = m_world;
    std::snprintf(m_mapName, sizeof m_mapName, "%s", worldName ? worldName : "");
    const std::string mapName = m_mapName;
    const std::string stem = mapName.size() >= 4 ? mapName.substr(0, mapName.size() - 4) : std::string();
    std::snprintf(m_minimapName, sizeof m_minimapName, "%s",
                  (plat::codepage::K("유저인터페이스\\map\\") + stem + ".bmp").c_str());
    if (g_renderer)
        g_renderer->Clear(true);
    // The new map's server tells the weight again.
    g_walletState.m_weight = 0;
    g_equipState.RefreshWindows();
    g_walletState.m_maxWeight = 0;
    g_equipState.RefreshWindows();
    // The loading window stands over the cleared screen while the map loads; the chat window,
    // kept across maps, waits hidden until the basic window shows it again.
    g_windowMgr.SetBackground(nullptr);
    g_windowMgr.RemoveWindowsOnMapChange();
    g_windowMgr.HideChatWindow();
    g_windowMgr.MakeWindow(7);
    g_windowMgr.SendMsg(4, 0, 0, 0, 0);
    if (g_renderer) {
        g_windowMgr.DrawBackground();
        g_windowMgr.RenderAll();
        if (g_renderer->DrawScene())
            g_renderer->Flip(1);
    }
    m_view->Init();
    m_world->Load();
    SetupCamera();
    CreateMousePointer();
    if (g_soundMgr)
        g_soundMgr->SetMapBGM(g_mapState.GetMapBgmName(m_mapName).c_str());
    g_weather.m_groundLight = 0;
    if (g_renderer)
        g_renderer->m_bgColor = MapBackgroundColour(m_mapName);
    ApplyMapFog(g_displayState.m_isFogOn);
    CReplayMgr::GetInstance()->ResetCounters();
    g_shopState.ReturnAttachments();
    g_shopState.ClearAttachments();
    ApplyMapSettings();
    g_playerBlindShown = 0;
    // The server forgets whose whispers the player blocked when the map server changes.
    if (CWhisperBlockMgr* blocked = CWhisperBlockMgr::GetInstance()) {
        const std::set<std::string> names = blocked->GetList();
        for (const std::string& blockedName : names)
            Chat().RunChatCommand(18, blockedName);
    }
    ResetFrameTicks();
    m_isRepeatAttack = 0;
    m_timedNoticeStart = 0;
    g_chatLog.lines = 0;
    std::memset(m_headShakeTimes, 0, sizeof m_headShakeTimes);
    if (g_cmdSwitches.chatAutoSave && g_loginState.IsAdminAccount(7))
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>("Now Auto chat Save System is ENABLED."), 0x00FFFF,
                            0, 0);
    // The cash shop's tabs are asked for until the server has filled them once.
    bool tabsEmpty = true;
    for (const auto& tab : g_shopState.m_cashShopTabs)
        tabsEmpty = tabsEmpty && tab.empty();
    if (tabsEmpty) {
        uint8_t request[2] = {0xc9, 0x08};
        CVelConnection::GetInstance().SendPacket(sizeof request, request);
    }
    ReadReplaySnapshot(*this, *CReplayMgr::GetInstance());
    // A world turned upside down stays so on the next map: the new camera is told again.
    if (g_screenEffectMode == 2 && m_world->m_player)
        m_world->m_player->SendMsg(nullptr, 110, 34,
                                   g_screenEffectValue >= 1 && g_screenEffectValue <= 10000 ? 1 : 0, 0, 0);
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SendMsg(modemsg::kGuildPage, 0, 0, 0);
}

void CGameMode::CreateMousePointer() {
    if (!m_world)
        return;
    m_mousePointer = new CMousePointer;
    m_world->m_objectList.push_back(m_mousePointer);
}

void CGameMode::OnExit() {
    // A recording running when the mode ends gets its final header (a map change keeps it going
    // through its own replay state).
    ::StopRecording(*CReplayMgr::GetInstance());
    if (g_soundMgr)
        g_soundMgr->StopAllSamples();
    if (m_world)
        m_world->Unload();
    g_pathFinder.SetAttr(nullptr);
    // The world owned the mouse pointer; world and camera go, and so do the pointers to them.
    delete m_world;
    m_world = nullptr;
    // The route guide lets go of the world's ground and cell attributes.
    g_navigationMgr.BindPathFinder();
    m_mousePointer = nullptr;
    delete m_view;
    m_view = nullptr;
    g_actorPickNode.Reset();
    // The next map loads its own models, ground and cells; what nobody holds any more goes too.
    CResMgr& resources = InstanceCResMgr();
    resources.UnloadType("rsm");
    resources.UnloadType("rsw");
    resources.UnloadType("gat");
    resources.UnloadUnused();
    g_texMgr.UnloadUnused();
    if (g_renderer) {
        g_renderer->ResetLists();
        g_renderer->ClearSprTextures();
    }
    g_windowMgr.SaveShortcutItems();
    if (m_chat)
        m_chat->balloons.SaveNameBalloonPos();
    if (g_serviceType == 15)
        SaveInstallPath();
    if (m_isOutdoor) {
        g_outdoorViewLatitude = g_viewLatitude;
        g_outdoorViewDistance = g_viewDistance;
    } else {
        g_indoorViewLatitude = g_viewLatitude;
        g_indoorViewDistance = g_viewDistance;
    }
    if (g_cmdSwitches.chatAutoSave)
        CloseChatLog();
    if (g_effectMgr)
        g_effectMgr->ClearAll();
    g_partyState.SaveMiniPartyInfo();
}

void CGameMode::SaveInstallPath() {
    plat::Registry key;
    if (key.Create(plat::Registry::LocalMachine, g_setupKey + "\\"))
        key.SetString("VELPATH", g_programFolder);
}

void CGameMode::SpawnArrow(const vector3d& from, const vector3d& to, float delay) {
    if (!m_world)
        return;
    auto* arrow = new CArrowEffect;
    arrow->SendMsg(nullptr, 64, reinterpret_cast<intptr_t>(&from), reinterpret_cast<intptr_t>(&to),
                   reinterpret_cast<intptr_t>(&delay), 0);
    m_world->m_objectList.push_back(arrow);
}

void CGameMode::SpawnEffectLauncher(const vector3d& pos, int effectId, int lifetime, int value) {
    if (!m_world)
        return;
    auto* launcher = new CDummyEffectLauncher;
    m_world->m_objectList.push_back(launcher);
    launcher->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&pos), effectId, lifetime, value);
}

bool CGameMode::LaunchSkillEffect(int effectId, CGameActor* source, CGameActor* target, int value) {
    if (!source || !target)
        return false;
    if (g_effectMgr && g_effectMgr->HasEffectClass(effectId)) {
        const auto launch = [&](int id) {
            CEffect* e = g_effectMgr->LaunchEffect(source->m_gid, id, source->m_pos.x, source->m_pos.y,
                                                   source->m_pos.z, target->m_gid, -1, false);
            if (e && value != -1)
                e->m_param = value;
            return e;
        };
        if (!launch(effectId))
            return false;
        if (effectId == 539)
            launch(980);
        return true;
    }
    CVelEffect* e = source->LaunchEffect(effectId, 0, 0, 0, 0);
    if (!e)
        return false;
    e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&target->m_pos), 0, 0, 0);
    if (value != -1)
        e->SendMsg(nullptr, 44, value, 0, 0, 0);
    return true;
}

CGameActor* CGameMode::CreateNpcActor(int job) {
    if (!m_world)
        return nullptr;
    const char* name = g_jobState.GetJobName(job);
    CGameActor* npc = nullptr;
    if (CGameStateJobs::IsPcJob(job))
        npc = new CCharacterNpc;
    else if (name && std::strstr(name, ".gr2"))
        npc = new C3dGrannyGameActor(name);
    else
        npc = new CNpc;
    npc->SetJob(job);
    m_world->m_objectList.push_back(npc);
    m_world->m_actorList.push_back(npc);
    return npc;
}

CGameObject* CGameMode::CreateGrannyCorpse(float x, float y, float z, float yaw,
                                           const std::string& modelName) {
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
    // Without a target the arrow would fly to the middle of the map.
    if (!m_world || targetId == 0)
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
        // Kept for a look at what the mode was asked; the oldest go so that play does not grow it.
        if (m_sentMsgs.size() >= 256)
            m_sentMsgs.erase(m_sentMsgs.begin());
        m_sentMsgs.push_back({message, a, b, c});
        return 0;
    case ModeMsgTable::Kind::Base:
        break;
    }
    return CMode::SendMsg(message, a, b, c, d);
}

void CGameMode::OnChangeState(int) {}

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

void CGameMode::DrawScene() {
    if (!m_view)
        return;
    // A failed world load leaves no grid: no cell is under the mouse.
    m_mouseCellHidden = GetCellUnderCursor(&m_mouseCellX, &m_mouseCellY) ? 0 : 1;
    g_actorPickNode.Reset();
    m_view->RenderScene();
}

void CGameMode::ProcessTimedRequests() {
    const uint32_t now = plat::TimeMs();
    if (!m_emblemRequests.empty() && now - m_lastEmblemRequestTime > 5000) {
        m_lastEmblemRequestTime = now;
        SendMsg(modemsg::kGuildEmblemRequest, m_emblemRequests.front(), 0, 0);
    }
    if (now - m_lastWndRefreshTime > 1000) {
        g_windowMgr.FlushInvalidateList();
        m_lastWndRefreshTime = now;
    }
}

void CGameMode::OnUpdate() {
    MarkFramePhase(FramePhase::Input);
    PumpMessages();
    MarkFramePhase(FramePhase::Logic);
    PollZonePackets();
    // What the model loader thread had to say (a failed load) is told from here.
    RunMainThreadQueue();
    // The replay clock counts every frame, a recording's too: its records carry the frames since
    // it started. Only a playback can reach its end.
    if (CReplayMgr* replay = CReplayMgr::GetInstance(); replay && replay->Tick() == 0 && g_replayPlaying)
        if (UIWindow* control = g_windowMgr.GetWindow(187))
            control->SendMsg(nullptr, 35, 0, 0, 0, 0);
    if (m_isLooping) {
        if (g_timeScheduler)
            g_timeScheduler->Process();
        // Finished asynchronous jobs hand their results over on the main thread, once a frame.
        if (g_asyncWorkMgr)
            g_asyncWorkMgr->ProcessResponses(1000);
        MarkFramePhase(FramePhase::Input);
        ProcessInput();
        ProcessFollow();
        MarkFramePhase(FramePhase::Logic);
        ProcessSoundLoops();
        if (g_soundMgr && g_soundMgr->m_isServerBgm && g_soundMgr->IsBGMDone()) {
            g_soundMgr->m_isServerBgm = 0;
            g_soundMgr->SetMapBGM(g_mapState.GetMapBgmName(m_mapName).c_str());
        }
        if (g_frameTicks > 0) {
            SendTickIfDue(false);
            const uint32_t now = plat::TimeMs();
            if (now > g_nextSprTexFlushTime) {
                g_nextSprTexFlushTime = now + 15000;
                if (g_renderer)
                    g_renderer->ExpireSprTextures();
            }
        }
        g_frameTicks = FrameTicks();
        // The second pass sees this frame's press as held and its release as over.
        MarkFramePhase(FramePhase::Input);
        ProcessInput();
        MarkFramePhase(FramePhase::Logic);
        for (int i = 0; i < g_frameTicks; ++i)
            ProcessTick();
        if (g_frameTicks == 0 && m_world && m_world->m_ground) {
            m_world->Process();
            if (m_view)
                m_view->FollowPlayer();
        }
    }
    // Back from the background: lost surfaces come back and every window is drawn afresh.
    if (g_restorePending) {
        g_restorePending = 0;
        g_3dDevice.RestoreAllSurfaces();
        g_windowMgr.InvalidateAllWindows();
    }
    g_weather.FadeAmbient();
    // A full-screen client in the background draws nothing and takes no screenshot.
    if (!g_isAppActive && g_displayState.m_isFullScreen) {
        if (s_onFrame)
            s_onFrame(*this);
        return;
    }
    if (g_renderer) {
        // The cursor and the fade are render primitives of this frame: added before it is drawn.
        MarkFramePhase(FramePhase::World);
        g_renderer->ClearToBackground();
        DrawScene();
        MarkFramePhase(FramePhase::Interface);
        DrawMiniMap();
        UpdateMapMarkWnd();
        g_windowMgr.DrawBackground();
        g_windowMgr.RenderAll();
        if (s_beforePresent)
            s_beforePresent(*this);
        if (m_world && (m_world->m_isBattleMap || m_world->m_isPvpMap)) {
            DrawRankNumbers();
            DrawTimeAttack();
        }
        DrawTimeDigits();
        DrawDragImage();
        DrawMouseCursor();
        DrawSkillLevelDigits();
        ProcessFadeIn();
        MarkFramePhase(FramePhase::Raster);
        g_renderer->DrawScene();
        g_renderer->DrawOverlays();
        if (plat::DebugOutputOn())
            g_renderer->DrawStats();
        MarkFramePhase(FramePhase::Present);
        g_renderer->Flip(1);
    }
    ProcessScreenShot();
    SendPendingStatRaises();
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
