#pragma once
/// Stand-in for the game mode until it is built: it owns the world and the camera, loads the
/// world it was started with, runs the world's tick, the water and the camera follow per logic
/// tick, and per frame draws the scene, fades the scene light and finds the cell under the mouse
/// by a ray through the model tree. Tests hook each frame.
#include "3dlib/Geometry.h"
#include "actor/PlayerStatus.h"
#include "app/Mode.h"
#include "mode/game/names/NameCaches.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class CWorld;
class UIWindow;
class CRenderObject;
class CGameObject;
class CView;
struct ray3d;
#include <array>
#include <vector>

class CGameActor;
class CGameObject;

namespace stand_in {

class CGameMode : public CMode, public CNameCaches {
  public:
    CGameMode();
    ~CGameMode() override;
    int Run() override;
    void OnInit(const char* worldName) override;
    void OnExit() override;
    void OnUpdate() override;
    void OnUpdateWait(int flag) override;
    /// Message 9 answers the world file name; 12 (id, cell x, cell y) and 13 (id) keep and forget
    /// an actor's cell; 126 (guild id) asks for a guild's emblem.
    intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c) override;

    /// Launches an effect from the source actor at the target through the effect manager; false
    /// when it cannot (the stand-in never can).
    virtual bool LaunchSkillEffect(int /*effectId*/, CGameActor* /*source*/, CGameActor* /*target*/,
                                   int /*value*/) {
        return false;
    }
    /// A projectile from one position to another point; an effect launcher at a position.
    virtual void SpawnArrow(const vector3d& from, const vector3d& to, float height);
    virtual void SpawnEffectLauncher(const vector3d& pos, int effectId, int lifetime, int value);
    /// An emotion sprite over an actor (the action from the scripts' "GetEmotionAction").
    CGameObject* MakeEmotion(const vector3d& pos, int emotion, int gameId);
    /// The miss mark over an actor in a colour.
    CGameObject* MakeMissMarker(const vector3d& pos, uint32_t colour, int gameId);
    /// The floating numbers standing in the world (their digits).
    std::vector<CGameObject*> m_numberList;
    /// The last messages the characters sent to the mode, oldest first: {message, a, b, c}.
    std::vector<std::array<intptr_t, 4>> m_sentMsgs;
    /// The still image a dying actor leaves, appended to the world.
    CRenderObject* MakeCorpse(const vector3d& pos, const std::string& act, const std::string& spr, int action,
                              int motion, float rotation);
    /// A monster's projectile at an actor, the delay in 24 ms units.
    void LaunchArrow(const vector3d& from, int targetId, float delay, int shooterJob);
    /// A monster's attack sprite played at an actor.
    void LaunchMandraAttack(int targetId, float delay, int attackerJob);
    /// The centre of an attribute cell in world coordinates.
    void CellToWorld(int cellX, int cellY, float* x, float* z) const;
    void WorldToCell(float x, float z, int* cellX, int* cellY) const;
    /// The same with the position inside the cell in sixteenths.
    void WorldToCellFine(float x, float z, int* cellX, int* cellY, int* subX, int* subY) const;
    void CellToWorldFine(int cellX, int cellY, int subX, int subY, float* x, float* z) const;
    /// The two timers of the follow logic; −1 keeps one.
    void SetFollowTimers(int a, int b) {
        if (a != -1)
            m_followTimers[0] = a;
        if (b != -1)
            m_followTimers[1] = b;
    }
    /// The actor of a job not drawn like a player character, appended to the world's lists: a 3D
    /// actor when the job's name is a ".gr2" model, else a sprite actor; null without a world.
    CGameActor* CreateNpcActor(int job);
    /// The model a dead 3D actor leaves, appended to the world's objects; null without a world.
    CGameObject* CreateGrannyCorpse(float x, float y, float z, float yaw, const std::string& modelName);
    /// A message effect of a request kind at a position, owned by an actor and appended to the
    /// world; null without a world. A test may make them itself.
    CGameObject* MakeMsgEffect(int requestKind, const vector3d& pos, int ownerId, int visible);
    /// The guild-emblem window over an actor (none until emblem windows exist).
    void AttachEmblemWnd(CGameActor* /*actor*/, int /*guildId*/, int /*version*/) {}
    /// The logic ticks of one frame: the world, the water, the camera.
    void ProcessTick();
    /// One drawn frame of the scene (without presenting it).
    void DrawScene();
    /// The nearest attribute cell a ray meets over the leaves it crosses; false when none.
    bool FindCellUnderRay(const ray3d& ray, int* cellX, int* cellY) const;

    /// Opens what a text link names: 5 the tip box (315) at tip `id`, 6 the quest window (321) with
    /// message 23 (b = id), 7 window 328 with message 34 (a = id); 0 to 4 are the mode's own kinds.
    /// Needs no mode object: the windows open also when no game mode exists.
    static void OpenLinkTarget(int kind, int id);

    std::string m_worldName;
    CWorld* m_world = nullptr;
    CView* m_view = nullptr;
    int m_ticksDue = 0;
    int m_mapBounds[4] = {};
    int m_mouseCellX = 0, m_mouseCellY = 0;
    uint32_t m_mouseCellColour = 0xFFFFFFFFu;
    int m_mouseCellHidden = 0;
    /// The pick switches: Shift held, and the aimed skill belongs to the target set.
    int m_isShiftHeld = 0;
    int m_isSkillInTargetSet = 0;
    /// Actor id → the cell it stands on (messages 12 and 13).
    std::map<int, std::pair<int, int>> m_actorCells;
    /// Guild ids whose emblems are still to be asked for (message 126).
    std::vector<int> m_emblemRequests;
    int m_followTimers[2] = {};
    /// Set while one of the mode's requests waits for its answer.
    int m_requestWait = 0;
    /// The chat command's switch that turns the level auras off.
    int m_auraOff = 0;
    /// When set, making the basic information window also makes the mini-map zoom window.
    int m_zoomWindowFlag = 0;
    /// Shop signs react to clicks only while this is 1 (a chat command toggles it).
    int m_shopSignClickable = 0;
    /// Set per map: the mini-map hot keys act only while it is set.
    int m_miniMapFlag = 0;
    /// Quest marks over NPCs: actor id → mark type (9999: none) and its second value.
    std::map<int, std::pair<int16_t, uint16_t>> m_questMarks;
    /// The overlay windows the mode owns; hiding the interface leaves them alone.
    UIWindow* m_overlayWnds[3] = {};

    /// Called at the end of every frame (tests).
    inline static std::function<void(CGameMode&)> s_onFrame;
    /// Called after the scene is drawn, before the frame is presented (tools add overlays).
    inline static std::function<void(CGameMode&)> s_beforePresent;
    inline static int s_created = 0;
    /// Sees every message the mode is sent before the mode answers it (tests).
    inline static std::function<void(int message, intptr_t a, intptr_t b, intptr_t c)> s_onMsg;
    /// Makes the message effects in place of the mode (tests).
    inline static std::function<CGameObject*(int requestKind, const vector3d& pos, int ownerId, int visible)>
        s_makeMsgEffect;
    /// The player's active status-effect ids (the status icons); the game state keeps them too.
    inline static std::vector<int> s_statusIds;
    /// The player's status list with the values of each status (status visuals read it).
    inline static std::vector<PlayerStatusRecord> s_statusRecords;
};

/// The game mode when it is the current mode, else none.
CGameMode* CurrentGameMode();
/// While 1, the input step marks the attribute cell under the mouse (a hot key inverts it).
extern int g_cellMarkerSwitch;
} // namespace stand_in
using stand_in::CGameMode;
using stand_in::CurrentGameMode;
using stand_in::g_cellMarkerSwitch;
