#pragma once
/// The mode of play on one map. The mode manager makes one for each stay on a map with the map's
/// world name: it owns the world and the camera, keeps the name caches, the windows it opened over
/// the scene and the small request flags of the packet handlers, and answers the mode messages
/// that windows, actors, effects and handlers send it.
#include "3dlib/Geometry.h"
#include "actor/PlayerStatus.h"
#include "app/Mode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/WndRef.h"
#include "mode/game/names/NameCaches.h"
#include "mode/game/packets/ActorEntryLayouts.h"
#include "ui/UIWindow.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIGage.h"

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CWorld;
class CView;
struct CPickArea;
class CRenderObject;
class CGameObject;
class CGameActor;
class CMousePointer;
class CModeChat;
class CItemRecord;
class UIWindow;
struct ray3d;

/// A member's mark on the mini map (party and guild members).
struct ModeMemberMark {
    int32_t x = 0, y = 0;
    int32_t value = 0;
};

/// A quest mark of an NPC on the mini map.
struct ModeQuestNpcMark {
    int32_t x = 0, y = 0;
    int32_t icon = 0;
    /// The second number of the large mini map's picture of the mark; 0: not shown there.
    int32_t second = 0;
};

/// A blinking position mark of the mini map, kept in id order; the mark packet fills it.
struct ModeMiniMapMark {
    int32_t id = 0;
    int32_t x = 0, y = 0;
    /// 0: goes 15000 ms after createdAt; any other kind stays until the server removes it.
    int32_t kind = 0;
    uint32_t colour = 0;
    int32_t value = 0;
    /// When it was made (plat::TimeMs).
    uint32_t createdAt = 0;
    bool operator<(const ModeMiniMapMark& o) const { return id < o.id; }
};

/// A sound replayed every period, tied to an actor or not (game id 0).
struct ModeSoundLoop {
    std::string wave;
    int32_t gameId = 0;
    int32_t period = 0;
    uint32_t nextPlayTime = 0;
};

/// The settings of the chat room last asked for.
struct ModeChatRoomInfo {
    std::string title, password;
    int32_t values[4] = {};
};

/// What a click on an NPC hands the mode (message 10).
struct ModeNpcContact {
    uint32_t actorId = 0;
    /// Kind 45 waits for the server's answer before another contact of its kind.
    uint32_t kind = 0;
    uint8_t value = 0;
};

/// The mark the map overlay draws; kind −1: none.
struct ModeMapMark {
    int32_t kind = -1;
    std::string text;
};

class CGameMode : public CMode, public CNameCaches {
  public:
    CGameMode();
    ~CGameMode() override;
    int Run() override;
    void OnInit(const char* worldName) override;
    void OnExit() override;
    void OnUpdate() override;
    void OnUpdateWait(int flag) override;
    /// The mode message handler: a message of 1-305 runs its case (see ModeMessages.h), the base
    /// set and other numbers go to `CMode::SendMsg`. Re-entrant: a case may send further messages.
    intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c, intptr_t d = 0) override;
    void OnChangeState(int state) override;

    /// The world file name of the current map.
    std::string GetMapName() const { return m_mapName; }

    /// The common work of entering a map: per-map fields reset, the ready packet 0x007D, the
    /// keep-alive. Also run when the map changes on the same server.
    void ApplyMapSettings();
    /// The ground marker object, appended to the world (which owns it).
    void CreateMousePointer();
    /// The renderer's fog from the map's fog record; off when `on` is 0 or the map has none.
    void ApplyMapFog(int on);
    /// The weather the map's name calls for, under the effect switch.
    void StartMapWeather();
    /// The standard windows of a stay on a map.
    void OpenMapWindows();
    /// The first map after log-in opens the chat and greets the player.
    void GreetFirstEntry();
    /// What the previous map's server had told of items, shops and the cart is forgotten.
    void ClearMapItemState();
    /// Records the client folder under the client's setup key (a launcher of one service finds
    /// the client there).
    void SaveInstallPath();

    // ---- the map server's packets
    /// Hands every complete packet of the frame (or every due replay record) to its handler.
    void PollZonePackets();
    /// Each whole hour since the log-in the notice balloon says how long the player has played.
    void ShowPlayTimeNotice();
    /// 0x0087: the server confirms the player's walk along a packed path.
    void OnPlayerMove(uint32_t serverTick, const uint8_t* packedPath);
    /// Another actor's walk (0x0086); nothing for an actor not in the world.
    void OnActorMove(uint32_t actorId, const uint8_t* packedPath, uint32_t serverTick);
    /// 0x007F: the answer to the keep-alive; the first after map entry sets the clock.
    void OnServerTick(uint32_t serverTick);
    /// The keep-alive 0x0360, at most every 12000 ms unless forced.
    void SendTickIfDue(bool force);

    // ---- the map server connection
    /// A map server to go to: its map (named with its 4-character extension), the start cell,
    /// the address (network byte order), port and host name.
    struct ZoneServerEntry {
        std::string mapName;
        int x = 0, y = 0;
        uint32_t ip = 0;
        uint16_t port = 0;
        std::string host;
    };
    /// Forgets what the old server told, connects to the new one and asks to enter (the enter
    /// packet leaves a second later, and sending waits for the server's accept); the wait box
    /// shows meanwhile. A failed connect says so and returns to the login mode.
    void ConnectZoneServer(const ZoneServerEntry& entry);
    /// 0x0ac7: the map continues on another map server.
    void OnServerChange(const uint8_t* packet, uint16_t length);
    /// 0x0081: the server ends the connection with a reason; the program ends after the box.
    void OnDisconnectReason(const uint8_t* packet, uint16_t length);
    /// 0x0073, 0x02eb: the server accepts the entry on the map; the map's mode begins.
    void OnAcceptEnter(const uint8_t* packet, uint16_t length);
    void OnAcceptEnter2(const uint8_t* packet, uint16_t length);

    // ---- map arrival, name replies and map marks
    /// 0x0af7: a character name asked for by id, or why none came.
    void OnCharNameResult(const uint8_t* packet, uint16_t length);
    /// 0x0adf: an actor's name with its title.
    void OnActorNameTitle(const uint8_t* packet, uint16_t length);
    /// 0x0214: the server's dump of the player's statistics as chat lines.
    void OnStatusDump(const uint8_t* packet, uint16_t length);
    /// 0x0293: where the boss is, or when it comes back.
    void OnBossInfo(const uint8_t* packet, uint16_t length);
    /// 0x09c1: a temporary mark on the map.
    void OnMapMark(const uint8_t* packet, uint16_t length);
    /// The map marks of this frame, on the mini map's texture window when it shows (null: only
    /// counted); each goes after its 120 frames.
    void DrawMapMarks(const float* window);

    // ---- status values, companion values and map changes
    void OnStatusValue(const uint8_t* packet, uint16_t length);      ///< 0x00b0
    void OnLongValue(const uint8_t* packet, uint16_t length);        ///< 0x00b1
    void OnHomunValue(const uint8_t* packet, uint16_t length);       ///< 0x07db
    void OnMercInfo(const uint8_t* packet, uint16_t length);         ///< 0x029b
    void OnMercValue(const uint8_t* packet, uint16_t length);        ///< 0x02a2
    void OnMemberHp(const uint8_t* packet, uint16_t length);         ///< 0x080e
    void OnMemberHpShort(const uint8_t* packet, uint16_t length);    ///< 0x0106
    void OnPartyMemberPos(const uint8_t* packet, uint16_t length);   ///< 0x0107
    void OnGuildMemberPos(const uint8_t* packet, uint16_t length);   ///< 0x01eb
    void OnMemberMapInfo(const uint8_t* packet, uint16_t length);    ///< 0x01ec
    void OnExpNotice(const uint8_t* packet, uint16_t length);        ///< 0x07f6
    void OnMvpExp(const uint8_t* packet, uint16_t length);           ///< 0x010b
    void OnGuildMoneyResult(const uint8_t* packet, uint16_t length); ///< 0x01b8
    void OnRankChange(const uint8_t* packet, uint16_t length);       ///< 0x019a
    void OnMapType(const uint8_t* packet, uint16_t length);          ///< 0x01d6
    void OnMapZone(const uint8_t* packet, uint16_t length);          ///< 0x0199
    /// 0x0091: to a map of the same server (the name with its extension).
    void OnMapChange(const uint8_t* packet, uint16_t length);
    /// The map change of 0x0091 from its fields (0x0a4b hands its own over).
    void ChangeMap(const std::string& mapFileName, int x, int y);
    void OnServerMove_0092(const uint8_t* packet, uint16_t length);
    /// A map change to the map the player is on: the scene objects made anew, the per-map
    /// settings applied again.
    void ResetWorldObjects();
    /// Pet talk of an action (mode message 148 with the talk key, then with the emotion).
    void PetTalk(int action);
    /// Actors' effects that the level shows are made again (1: the player's too).
    void ResetActorEffects(int onlyPlayer);

    // ---- player status and companion status
    /// 0x011a, 0x09cb: an actor's skill use (the dispatch table in SkillUseDispatch.cpp).
    void OnSkillUse(uint16_t skillId, int32_t amount, uint32_t sourceId, uint32_t targetId, uint8_t result);
    void OnStatusBlock(const uint8_t* packet, uint16_t length);       ///< 0x00bd
    void OnStatusPointCost(const uint8_t* packet, uint16_t length);   ///< 0x00be
    void OnStatusRaiseResult(const uint8_t* packet, uint16_t length); ///< 0x00bc
    void OnBaseStat(const uint8_t* packet, uint16_t length);          ///< 0x0141
    void OnScreenTimer(const uint8_t* packet, uint16_t length);       ///< 0x01b1
    void OnHomunInfo(const uint8_t* packet, uint16_t length);         ///< 0x022e
    void OnHomunInfo2(const uint8_t* packet, uint16_t length);        ///< 0x09f7
    void OnPetInfo(const uint8_t* packet, uint16_t length);           ///< 0x01a2
    void OnTargetOutOfRange(const uint8_t* packet, uint16_t length);  ///< 0x0139
    void OnAmmoNotice(const uint8_t* packet, uint16_t length);        ///< 0x013b
    /// The screen timer's digits (while it is on), the time-attack overlay.
    void DrawTimeDigits();

    // ---- the echo and the map moves of the newer servers
    void OnEchoRequest(uint32_t value);                             ///< 0x0a29
    void OnMapMove(const uint8_t* packet, uint16_t length);         ///< 0x0a4b
    void OnServerMove_0a4c(const uint8_t* packet, uint16_t length); ///< 0x0a4c

    // ---- actors coming into sight, acting and leaving (ActorEntryHandlers.cpp, ActorPackets.cpp)
    /// The actor entry packets' moving, standing and new-entry forms, their record read from the
    /// layout (generation 0 base, 1 with a character id, 2 with a body costume); `nameCarried`: the
    /// packet has bytes at its name's offset.
    void ApplyMoveEntry(const ActorAppearance& r, int generation, bool nameCarried);
    void ApplyStandEntry(const ActorAppearance& r, int generation, bool nameCarried);
    void ApplyNewEntry(const ActorAppearance& r, int generation, bool nameCarried);
    /// The older appearance packets, one procedure for the three forms; `hasKind`: the layout
    /// carries the actor-kind byte.
    void ApplyActorEntry(const ActorAppearance& r, EntryForm form, bool hasKind, bool hasName);
    /// The visual effects of an actor's `effectState` bits, its level and its job-state effect:
    /// what every appearance and state packet ends with. Nothing for an id not in the world.
    void ApplyEffectState(int gameId, uint32_t option, int level, uint32_t effectState);
    /// An actor acts on another (0x008A, 0x02E1, 0x08C8): a damage of -30000 is no action.
    void OnActorAction(uint32_t sourceId, uint32_t targetId, uint32_t serverTick, int sourceDelay,
                       int targetDelay, int damage, int count, int actionType, int secondDamage, int flag);
    /// 0x0088 and 0x08CD: the actor (or the player) placed on a cell at once.
    void SnapActorToCell(uint32_t id, int x, int y, int flag);

    // ---- helpers the packet handlers share
    /// The sex a job fixes (a few jobs exist for one sex only); otherwise `sex`.
    static int GetJobSex(int job, int sex);
    /// A monster's talk line for (index, a, b, c), over the actor and, unless the talk messages
    /// are hidden, in the chat.
    void ShowMonsterTalk(CGameActor* actor, int index, int a, int b, int c);
    /// The actor's status value; nothing for an id not in the world.
    void SetActorValue(int id, int value);
    /// The player's status icons of its body state and health bits: each health bit's icon
    /// follows its bit, the stored body state's icon goes and that of `bodyState` comes.
    void ApplyBodyStateIcons(int bodyState, uint32_t healthBits);
    /// The quest marks of NPCs to the mini-map window, when it exists, in NPC id order (message
    /// 462). `making` is the window while it is being made (not yet known to the window manager):
    /// it was told nothing yet, so the overlay pass tells it the player and boss cells and the
    /// member counts again too.
    void ShowQuestNpcMarks(UIWindow* making = nullptr);

    /// Message 165: the NPC's answer to a text question, the link form when there is one, else
    /// the typed text (at most 361 bytes). Nothing for an NPC id that is no longer in the world.
    void SendNpcTextInput(uint32_t npcId, const char* text, const char* linkForm);

    /// Launches an effect from the source actor at the target: through the effect manager when
    /// the id has a class there (the value, unless -1, goes into the effect), else the older
    /// engine's effect on the source aimed at the target; false when an actor is missing or no
    /// effect results.
    virtual bool LaunchSkillEffect(int effectId, CGameActor* source, CGameActor* target, int value);
    /// The player's status display takes a change of the player's statuses.
    void RefreshPlayerStatus(uint32_t actorId);
    /// A projectile from one position to another point; an effect launcher at a position.
    virtual void SpawnArrow(const vector3d& from, const vector3d& to, float delay);
    virtual void SpawnEffectLauncher(const vector3d& pos, int effectId, int lifetime, int value);
    /// An emotion sprite over an actor (the action from the scripts' "GetEmotionAction").
    CGameObject* MakeEmotion(const vector3d& pos, int emotion, int gameId);
    /// The miss mark over an actor in a colour.
    CGameObject* MakeMissMarker(const vector3d& pos, uint32_t colour, int gameId);
    /// The still image a dying actor leaves, appended to the world.
    CRenderObject* MakeCorpse(const vector3d& pos, const std::string& act, const std::string& spr, int action,
                              int motion, float rotation);
    /// A monster's projectile at an actor, the delay in 24 ms units.
    void LaunchArrow(const vector3d& from, int targetId, float delay, int shooterJob);
    /// A monster's attack sprite played at an actor.
    void LaunchMandraAttack(int targetId, float delay, int attackerJob);
    /// The actor of a job not drawn like a player character, appended to the world's lists: a
    /// character-like actor for a player job, a 3D actor when the job's name is a ".gr2" model,
    /// else a sprite actor; null without a world.
    CGameActor* CreateNpcActor(int job);
    /// The model a dead 3D actor leaves, appended to the world's objects; null without a world.
    CGameObject* CreateGrannyCorpse(float x, float y, float z, float yaw, const std::string& modelName);
    /// A message effect of a request kind at a position, owned by an actor and appended to the
    /// world; null without a world.
    CGameObject* MakeMsgEffect(int requestKind, const vector3d& pos, int ownerId, int visible);
    /// The guild-emblem window over an actor.
    void AttachEmblemWnd(CGameActor* actor, int guildId, int version);
    /// The word-display window over an actor of another group.
    void AttachWordDisplayWnd(CGameActor* actor);
    /// The chat commands and sending, the balloons over actors, the status tooltip and the actor
    /// menu of this mode (made on first use).
    CModeChat& Chat();

    // ---- cells and world positions (a cell is 5 world units; types 1 and 5 block)
    /// The centre of an attribute cell in world coordinates.
    void CellToWorld(int cellX, int cellY, float* x, float* z) const;
    void WorldToCell(float x, float z, int* cellX, int* cellY) const;
    /// The same with the position inside the cell in sixteenths.
    void WorldToCellFine(float x, float z, int* cellX, int* cellY, int* subX, int* subY) const;
    void CellToWorldFine(int cellX, int cellY, int subX, int subY, float* x, float* z) const;
    void GetPlayerCell(int* cellX, int* cellY) const;
    /// The grid's size in cells; 0 without a loaded grid.
    int GetMapWidth() const;
    int GetMapHeight() const;
    /// The cell's type; 1 (blocking) off the grid.
    int GetCellType(int cellX, int cellY) const;
    /// Off the grid, or a blocking type.
    bool IsBlockedCell(int cellX, int cellY) const;
    /// Some actor is recorded as standing on the cell (messages 12 and 13).
    bool IsCellOccupied(int cellX, int cellY) const;
    /// On the grid, open, not where the player already goes, reachable and not occupied.
    bool CanWalkTo(int cellX, int cellY) const;
    /// For a cell the player cannot enter, the first free cell on the line toward the player (or
    /// one of its neighbours) that a path reaches; false and the cell unchanged when none.
    bool FindWalkableCellToward(int* cellX, int* cellY) const;
    /// How many cells a skill reaches at a level: the skill record's range as the data script
    /// "GetSkillAttackRange" adjusts it; 1 for a skill the player has no record of.
    static int GetSkillAttackRange(int skillId, int level);
    /// The nearest cell the mouse ray meets; false over the sky or without a grid.
    bool GetCellUnderCursor(int* cellX, int* cellY) const;
    /// Marks the placed models standing between the camera and the player, so that this frame
    /// draws them half transparent.
    void MarkModelsHidingPlayer();

    // ---- mouse input
    /// One input pass: windows first, then the camera, the wheel, the pick and the ground.
    void ProcessInput();
    /// Walks after the followed actor once a second; a click or 10 s out of sight ends it.
    void ProcessFollow();
    /// Cursor and hovered id for what is under the pointer; a press talks, attacks, picks up.
    /// 0 nothing, 1 the pointer is on something that took the press, 2 a button is held on it.
    int ProcessHover(const CPickArea* pick, int r);
    int ProcessPick(int r, const CPickArea* pick);
    /// The remembered monster or character while the pointer is still on it: cursor, result 1,
    /// companion commands, a left press attacks; elsewhere what is under the pointer answers.
    void ClickMonster(int* r, const CPickArea* pick, CGameActor* actor);
    /// As ClickMonster; Shift + right press follows it, and a moved pointer forgets it.
    void ClickCharacter(int* r, const CPickArea* pick, CGameActor* actor);
    /// A press (or a held button every 600 ms) on the ground walks, or aims a ground skill.
    int ProcessGroundClick(int r);
    /// The ground tint of a placed shop's cell: the cell under the pointer while the shop's set-up
    /// window waits for a pick, the picked cell while the window waits with it.
    static constexpr uint32_t kShopPlaceTint = 0x66FF0000u;
    /// The cell picked for a placed shop whose set-up window waits with it, read from that window
    /// whenever asked; false when no shop has one.
    bool GetShopPlaceCell(int* x, int* y) const;
    /// The ground marker under the target or the followed actor.
    void UpdateTargetMarker();
    /// The attack or aimed skill on an actor; once 0 keeps attacking.
    void RequestAttack(int targetId, int once);
    /// The attack or aimed skill asked for from a window (party and friend lists) on a press.
    void AttackFromWindow(int targetId);
    /// A party window's member was pressed: a skill waiting for its target, or the click
    /// action, goes to that member's character as from any window.
    void OnPartyMemberClick(int accountId);
    /// What the mouse started to drag from a window of its own kinds (the messenger's members:
    /// kind 29 with the list position); an index of -1 leaves the record as it is. While a kind
    /// is set the held button does not walk the player.
    void SetDragSource(int kind, int index);
    /// At 90 % of the weight limit or more; then the chat says so in red.
    bool IsOverweight() const;
    /// The chat's stat words queue `amount` raises of a base stat (13 to 18); the frame sends
    /// them one point per stat at a time (`SendPendingStatRaises`).
    void QueueStatRaise(int statusType, int amount);
    /// One raise request of amount 1 for each base stat with a queued raise, unless the player is
    /// dead: a blocked frame keeps the count. Once a frame, after the screenshot.
    void SendPendingStatRaises();
    /// The player rides a mount (its riding flag is set); attacks and most skills are refused.
    bool IsPlayerMounted() const;
    /// The cursor is drawn on the centre of the monster, item or aimed-at homunculus under it.
    void UpdateCursorSnap(const CPickArea* pick, int r);
    /// Alt + press commands a companion (right button the homunculus, left the mercenary): on a
    /// monster to attack it, on the ground to move there. True when a command was given.
    bool CommandCompanionAt(int targetId, int cellX, int cellY);
    /// A press on an actor while a companion's skill is aimed uses the skill on it instead of
    /// an attack. True when it did.
    bool CommandCompanionSkill(int targetId);
    /// The periodic requests of a pass: the first queued emblem every 5000 ms, the window
    /// manager's invalidate list once a second.
    void ProcessTimedRequests();
    /// Balloons not refreshed since the last pass go, notices after their time; the aiming texts
    /// stand while a skill is aimed; the gauge follows the player.
    void UpdateBalloons();
    /// The repeating sounds that are due.
    void ProcessSoundLoops();

    // ---- overlays
    /// The corner mini map with its marks (while the mini-map window exists).
    void DrawMiniMap();
    /// While a skill waits for its target, its level in digits beside the pointer.
    void DrawSkillLevelDigits();
    /// The illustration window (78) shows the map mark's picture where its kind places it; kind -1
    /// takes it away. Nothing is sent while neither the kind nor the picture changed.
    void UpdateMapMarkWnd();
    /// The player-kill rank and the second number of the rank display, while both are above 0.
    void DrawRankNumbers();
    /// While the player's time-attack pair (message 114) holds a count above 1 of kind 1: the time
    /// since it began in digits at the top, and its banner played once over its first 3 s.
    void DrawTimeAttack();
    /// Gives the renderer's own overlays (the age-rating mark, the battleground scores) what they
    /// read of the game: the service, the battle map and its scores, and the drawing of textures
    /// and sprite motions.
    static void ConnectRendererOverlays();
    /// The sprite that stands for the dragged thing at the pointer; a drag that outlived its
    /// release ends.
    void DrawDragImage();
    /// A window starts dragging one of its items or a skill on the mode's drag record.
    void BeginDragItem(int kind, const CItemRecord& item, int amount, int extra);
    /// True (and the drag ended with a box) when the dragged item is the equipped ammunition.
    bool CheckEquippedAmmoDrag();
    void BeginDragSkill(int kind, int skillId, const std::string& skillName, int level, int extra);
    /// Whether the dead player may rise where they fell: one of the resurrection items is carried
    /// and the map allows them.
    bool CanResurrectInPlace() const;
    /// One mark against the mini map's texture window {u0, v0, u1, v1}: off the square it draws
    /// nothing, or is held at the edge as an arrow. Kinds: 0 picture, 1 triangle, 2 square, 3 cross,
    /// 4 the player's turned arrow, 5 the boss.
    void DrawMiniMapMark(const float window[4], int cellX, int cellY, int size, const std::string& picture,
                         int kind, uint32_t colourOrValue, bool holdAtEdge);
    void DrawMiniMapQuestMarks(const float window[4]);
    /// Shown the first 500 ms of each second of their life.
    void DrawMiniMapBlinkMarks(const float window[4]);
    /// A filled triangle with its apex 2 size above (x, y).
    static void DrawTriangle(float x, float y, float size, uint32_t colour);

    // ---- camera
    /// The camera's start values for the map: per-map limits, the indoor or outdoor pair.
    void SetupCamera();
    /// The right button turns the camera; with Shift the pitch, with Ctrl the distance.
    void ProcessCameraDrag();
    /// The wheel changes the distance (the pitch with Shift); overWindow as the window pass said.
    void ProcessWheel(int overWindow);
    /// The follow logic's last walk and lost times (`g_followWalkTime`, `g_followLostTime`);
    /// 0xFFFFFFFF keeps one.
    static void SetFollowTimes(uint32_t walk, uint32_t lost);
    /// The logic ticks of one frame: the world, the water, the camera.
    void ProcessTick();
    /// One drawn frame of the scene (without presenting it).
    void DrawScene();
    /// The nearest attribute cell a ray meets over the leaves it crosses; false when none.
    bool FindCellUnderRay(const ray3d& ray, int* cellX, int* cellY) const;

  private:
    void StartAttack(int targetId);
    void FollowCharacter(int id);
    void ClickRemembered(int* r, CGameActor* actor, bool attackable, bool monster);
    /// The companion actor of a slot (0 homunculus, 1 mercenary) when its script runs.
    CGameActor* CompanionWithAI(int slot) const;
    bool IsMonsterAttackable() const;
    bool IsCharacterAttackable(const CGameActor& actor, int force) const;
    bool FindPathFromPlayer(int goalX, int goalY) const;
    float CameraMargin() const;
    float MaxViewDistance() const;
    float ClampPitch(float pitch, bool ctrl) const;

  public:
    /// Opens what a text link names: 5 the tip box (315) at tip `id`, 6 the quest window (321) with
    /// message 23 (b = id), 7 window 328 with message 34 (a = id); 0 to 4 are the mode's own kinds.
    /// Needs no mode object: the windows open also when no game mode exists.
    static void OpenLinkTarget(int kind, int id);

    // ---- the mode's state ----
    /// 1 after a press started an attack on an actor (message 26).
    int32_t m_isTargetLocked = 0;
    std::unique_ptr<CModeChat> m_chat;
    char m_mapName[40] = {};
    char m_minimapName[60] = {};
    CWorld* m_world = nullptr;
    CView* m_view = nullptr;
    CMousePointer* m_mousePointer = nullptr;
    uint32_t m_lastMoveReqTime = 0;
    int32_t m_lastMouseX = 0, m_lastMouseY = 0;
    int32_t m_hoverCharId = 0;
    int32_t m_hoverMonsterId = 0;
    int32_t m_lastTargetId = 0;
    int32_t m_canRepeatWalk = 1;
    int32_t m_whisperBlockRequested = 0;
    int32_t m_isChatRoomReqPending = 0;
    /// The account and character id of the last couple or adoption request, for its answer.
    uint32_t m_requesterId = 0, m_requesterCharId = 0;
    int32_t m_isExchangeAddPending = 0;
    uint32_t m_lastEquipReqTime = 0;
    uint32_t m_lastUnequipReqTime = 0;
    int32_t m_isSkillUpPending = 0;
    int32_t m_exchangeAddAmount = 0;
    int32_t m_isExchanging = 0;
    std::string m_whisperBlockName;
    std::string m_exchangePartnerName;
    /// Actor id → the cell it stopped on (messages 12 and 13).
    std::map<int, std::pair<int, int>> m_standingActorCells;
    /// Ground items whose pick-up the player asked for, until the server answers or the item goes.
    std::list<int> m_pickupRequestIds;
    bool IsPickupRequested(int id) const {
        for (int listed : m_pickupRequestIds)
            if (listed == id)
                return true;
        return false;
    }
    void AddPickupRequestId(int id) { m_pickupRequestIds.push_back(id); }
    /// Forgets the first pick-up request of a ground item that left the map.
    void RemoveListedId(int id) {
        for (auto it = m_pickupRequestIds.begin(); it != m_pickupRequestIds.end(); ++it)
            if (*it == id) {
                m_pickupRequestIds.erase(it);
                return;
            }
    }
    std::map<int, int> m_chatRoomOwners;
    std::map<int, ModeMemberMark> m_partyMarks, m_guildMarks;
    /// The party and guild counts the large mini map was last told (message 461).
    int m_miniMapMarkCounts[2] = {-1, -1};
    std::set<ModeMiniMapMark> m_miniMapMarks;
    std::list<int> m_skillUnitIds;
    /// Guild ids whose emblems are still to be asked for (126 appends, 108 removes).
    std::list<int> m_emblemRequests;
    uint32_t m_lastEmblemRequestTime = 0;
    uint32_t m_lastWndRefreshTime = 0;
    std::vector<ModeSoundLoop> m_soundLoops;
    /// The name text the map server last sent on its own (0x01E6), at most 24 bytes.
    std::string m_nameBuffer;
    std::map<int, ModeQuestNpcMark> m_questNpcMarks;
    int32_t m_isMoveBlocked = 0;
    uint32_t m_moveBlockTime = 0;
    int32_t m_isNpcTalking = 0;
    /// While set, a buying-store grant only closes the own vending shop.
    int32_t m_isBuyingStoreBlocked = 0;
    int32_t m_isPlayerDead = 0;
    int32_t m_isOutdoor = 0;
    int32_t m_hasCameraLimits = 0;
    int16_t m_camLimits[9] = {};
    int32_t m_isTickAnswered = 1;
    uint32_t m_lastTickTime = 0;
    uint32_t m_mapEntryTime = 0;
    uint32_t m_lastEmotionTime = 0;
    uint32_t m_lastChatRoomReqTime = 0;
    uint32_t m_lastShopOpenReqTime = 0;
    int32_t m_isEmotionPending = 0;
    float m_cameraBaseYaw = 0.0f;
    // Windows the manager owns, held by serial so that a manager that removed them all leaves
    // no dangling pointer.
    WndRef<UIWindow> m_noticeBalloon;
    WndRef<UIPlayerGage> m_playerGage;
    WndRef<UITransBalloonText> m_targetSkillBalloon;
    WndRef<UITransBalloonText> m_targetHintBalloon;
    uint32_t m_noticeBalloonTime = 0;
    int32_t m_isItemUseReplyPending = 0;
    int32_t m_isItemDropPending = 0;
    int32_t m_isStatusUpPending = 0;
    int32_t m_lastOpenedItemIndex = 0;
    CDragInfo m_dragInfo;
    ModeChatRoomInfo m_chatRoomInfo;
    int32_t m_targetMode = 0;
    int32_t m_targetSkillId = 0;
    int32_t m_targetSkillRange = 0;
    int32_t m_targetSkillLevel = 0;
    /// When an actor last called out a skill's name (message 86).
    uint32_t m_lastSkillShoutTime = 0;
    /// The partner the partner skill's call-out names; a packet handler sets it.
    std::string m_partnerName;
    ModeMapMark m_mapMark;
    /// The map mark's window is shown while this is set.
    int32_t m_mapMarkOn = 1;
    /// The picture and kind the map mark's window last got.
    std::string m_lastNotice;
    int32_t m_lastNoticeKind = -1;
    /// A sprite (name without extension) drawn at the pointer for the dragged thing while set.
    uint8_t m_dragSpriteOn = 0;
    std::string m_dragSpriteName;
    /// The time attack the player's pair shows: whether it runs, when it began (ms) and the
    /// frames drawn since (its banner steps once every three).
    uint8_t m_timeAttackOn = 0;
    uint32_t m_timeAttackStart = 0;
    uint32_t m_timeAttackFrames = 0;
    int32_t m_tickReplyCount = 0;
    int32_t m_chosenCardIndex = 0;
    int32_t m_targetBalloonSkillId = -1;
    uint32_t m_timedNoticeStart = 0;
    uint32_t m_headShakeTimes[6] = {};
    int32_t m_isRepeatAttack = 0;
    int32_t m_bossPos[2] = {-1, -1};
    uint8_t m_showBossMark = 0;
    uint8_t m_isStoreQueryReady = 1;
    /// 1: the next loading screen shows the airplane's picture.
    uint8_t m_loadingPictureFlag = 0;
    WndRef<UIWindow> m_noticeBalloon2;
    uint32_t m_noticeBalloon2Time = 0;
    uint32_t m_replayPauseTime = 0;
    uint8_t m_keepDragInfo = 0;
    uint8_t m_statusUpQueue[6] = {};
    WndRef<UIWindow> m_noticeBalloon3;
    uint32_t m_noticeBalloon3Time = 0;
    /// The limit the server sets with a positive value (0x0ade); 0 and below keep it.
    int32_t m_limitValue = 0;

    // ---- what the world, actor and effect code keeps on the mode ----
    /// The floating numbers standing in the world (their digits).
    std::vector<CGameObject*> m_numberList;
    /// Messages that reached no case yet, oldest first: {message, a, b, c}.
    std::vector<std::array<intptr_t, 4>> m_sentMsgs;
    int m_mapBounds[4] = {};
    /// The cells last reported to the mini-map window for the player and the boss marks.
    int m_lastPlayerMarkCell[2] = {-1, -1};
    int m_lastBossMarkCell[2] = {-1, -1};
    int m_mouseCellX = 0, m_mouseCellY = 0;
    uint32_t m_mouseCellColour = 0xFFFFFFFFu;
    int m_mouseCellHidden = 0;
    /// The see-through option: the ground between the camera and the player is marked as well
    /// as the models. Off at start: ground marks are never cleared, so ground once seen through
    /// stays half drawn.
    int m_seeThroughGround = 0;
    /// The pick switch: the aimed skill belongs to the target set.
    int m_isSkillInTargetSet = 0;
    /// When set, making the basic information window also makes the mini-map zoom window.
    int m_zoomWindowFlag = 0;
    /// Set per map: the mini-map hot keys act only while it is set.
    int m_miniMapFlag = 0;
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
    /// Whether the player shows the status icon; ids 40 and 42 never count.
    static bool HasStatusIcon(int id) {
        return id != 40 && id != 42 && std::find(s_statusIds.begin(), s_statusIds.end(), id) != s_statusIds.end();
    }
    /// The player's status list with the values of each status (status visuals read it).
    inline static std::vector<PlayerStatusRecord> s_statusRecords;
};

/// A map file name without its extension (the last 4 characters); a name of 4 characters or fewer
/// has none to lose and stays whole.
std::string MapNameWithoutExtension(const std::string& fileName);

/// Floats travel through a message argument as their 32-bit pattern.
inline intptr_t FloatArg(float f) { return static_cast<intptr_t>(std::bit_cast<uint32_t>(f)); }
inline float ArgFloat(intptr_t a) { return std::bit_cast<float>(static_cast<uint32_t>(a)); }

/// The actor the player follows (0 none), the last walk after it and since when it is out of sight.
extern int g_followTargetId;
extern uint32_t g_followWalkTime;
extern uint32_t g_followLostTime;
/// The whole hours of play the last notice announced (never reset: one notice per hour per run).
extern uint32_t g_lastPlayTimeNoticeHours;
/// Shift was held at the last input pass.
extern int g_isShiftHeld;

/// The game mode when it is the current mode, else none.
CGameMode* CurrentGameMode();
/// While 1, the input step marks the attribute cell under the mouse (a hot key inverts it).
extern int g_cellMarkerSwitch;
