#pragma once
/// The loaded map of the game mode: every scene object of the map (owned), the indexes of
/// actors, ground items and skill objects, the ground mesh, the placed models with their quad
/// tree and the loader thread that builds the distant ones, and the per-tick step.
#include "3dlib/Geometry.h"
#include "base/BlockPool.h"
#include "res/WorldScene.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <thread>
#include <utility>
#include <vector>

class C3dAttr;
class C3dGround;
class C3dGround15;
class C3dPlacedModel;
class C3dWorldRes;
struct C3dWorldModelInfo;
class CGameObject;

class CItem;
class CGameActor;
class CSkill;
class CGameMode;
class CPlayer;

/// The current map's light, copied from the world description at load.
extern vector3d g_lightDir;
extern vector3d g_diffuseColor;
extern vector3d g_ambientColor;

class UIWindow;

class CWorld {
  public:
    CWorld();
    virtual ~CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    /// The window manager tells the live worlds' actors that a window they may point to (a gauge,
    /// a balloon, an emblem) is destroyed, so that none of them posts or moves it afterwards.
    static void ForgetWindow(const UIWindow* window);

    CGameActor* FindActor(int id) const;
    CGameActor* FindActorOrPlayer(int id) const;
    CItem* FindGroundItem(uint32_t id) const;
    CSkill* FindSkill(uint32_t id) const;
    bool IsInIdList(int id) const;

    void CreatePlayer();
    void DeleteObject(CGameObject* object);
    bool RemoveActor(int id);
    bool RemoveGroundItem(uint32_t id);
    /// False while the object still has delayed messages (the tick retries it).
    bool RemoveSkill(uint32_t id);
    void AddToIdList(int id);
    void PruneIdList();
    void ClearIdList() { m_markedIds.clear(); }
    void SendMsgToObject(CGameObject* sender, uint32_t idLow, uint32_t idHigh, int message, intptr_t a,
                         intptr_t b, intptr_t c, intptr_t d);
    void ClearObjects();
    /// The per-tick step: models from the loader thread, every object's tick, deferred removals.
    void Process();

    /// Loads the world the owning mode names (message 9); failures show an error box and leave
    /// the world without ground or player.
    void Load();
    void Unload();
    void WaitForLoader();
    /// The loader thread's work: builds the queued distant models, nearest first.
    static int LoadFarModels(CWorld* world);
    void BuildModelTree();
    void CreateMapEffectsAndSounds();

    /// Builds one placed model for an entry of the world description, or none.
    C3dPlacedModel* BuildModel(const C3dWorldModelInfo& entry) const;
    /// The map's ground, whose tiles light the models standing on it; none before a load.
    C3dGround15* Ground15() const;

    CGameMode* m_mode = nullptr;
    /// Every object of the world; an effect's launch adds dozens at once, so the nodes are pooled.
    std::list<CGameObject*, PooledNodes<CGameObject*>> m_objectList;
    std::list<CGameActor*> m_actorList;
    std::list<CItem*> m_itemList;
    std::list<CSkill*> m_skillList;
    C3dGround* m_ground = nullptr;
    CPlayer* m_player = nullptr;
    C3dAttr* m_attr = nullptr;
    std::vector<C3dPlacedModel*> m_models;
    int32_t m_modelsInTree = 0;
    std::atomic<int> m_pendingModels{0};
    int32_t m_isPvpMap = 0;
    int32_t m_isGuildWarMap = 0;
    int32_t m_isBattleMap = 0;
    int32_t m_mapPropertyFlag = 0;
    CModelTreeNode m_modelTree;
    const CModelTreeNode* m_storedTree = nullptr;
    std::list<uint32_t> m_deferredSkillIds;
    std::list<int> m_markedIds;
};

/// The models left to the loader thread: {distance, entry of the world description}.
extern std::vector<std::pair<float, const C3dWorldModelInfo*>> g_farModelQueue;
/// The running loader thread, if any.
extern std::thread g_loaderThread;
