#pragma once
/// The small windows the game mode keeps over characters on the map: the name balloon under (or
/// above, left or right of) what the mouse points at, a second balloon over the attack target,
/// and the guild-emblem and word windows that follow an actor.
#include "mode/game/WndRef.h"
#include "ui/controls/UIBalloonText.h"

#include <cstdint>
#include <string>

class CGameActor;
class CNameCaches;

/// What a balloon needs to know of an actor; the world's actors give it (fields the actors do not
/// keep stay 0).
struct BalloonActor {
    int id = 0;
    int job = 0;        ///< the displayed job
    int objectType = 0; ///< 7 pet, 8 homunculus
    int level = 0;
    int isBoss = 0;
    uint32_t option = 0;
    int clanEmblem = 0; ///< 0 without a clan
    int isNameMasked = 0;
    int guildId = 0, emblemVersion = 0;
    bool isPlayerCharacter = false;
    int screenX = 0, screenY = 0;
    float scale = 1.0f;
};

/// Where the balloon stands for the actor: 0 below, 1 above, 2 left, 3 right of its screen point.
struct BalloonPos {
    int x, y;
};
BalloonPos PlaceBalloon(int placement, int w, int h, int screenW, int screenH, float scale, int actorX, int actorY);

class ActorBalloonHost {
  public:
    virtual ~ActorBalloonHost() = default;
    /// An actor of the world (the player included); false when the id is none.
    virtual bool FindActor(int id, BalloonActor* out) = 0;
    /// A ground item's name and screen point; false when the id is none.
    virtual bool FindGroundItem(int /*id*/, std::string* /*name*/, int* /*x*/, int* /*y*/) { return false; }
    virtual CNameCaches& Names() = 0;
    /// The world's two battle flags (the duel map and the war map).
    virtual bool IsBattleWorld() const { return false; }
    virtual bool IsWarWorld() const { return false; }
    /// The screen the balloons are placed on.
    virtual int ScreenWidth() const;
    virtual int ScreenHeight() const;
    /// Administrators copy pointed names into the chat input (a chat command switches it).
    virtual bool IsCopyNameOn() const { return false; }
};

class CActorBalloons {
  public:
    CActorBalloons(ActorBalloonHost& host, int& placement) : m_host(host), m_placement(placement) {}
    ~CActorBalloons();

    /// Reads "POS" of the current server's key; only 0 and 1 are taken, any other value is 0.
    void LoadNameBalloonPos();
    /// Writes the placement to "POS" of the current server's key.
    void SaveNameBalloonPos() const;

    /// Makes the balloon of slot 0 (hover) or 1 (target) when it has none; its class follows
    /// the placement (left and right write the name from top to bottom).
    UINameBalloonText* EnsureNameBalloon(int slot);
    void PlaceNameBalloon(UINameBalloonText* balloon, const BalloonActor& actor);
    void ShowNameBalloon(int id);
    void FillNameBalloon(const BalloonActor& actor) { Fill(0, actor); }
    void FillTargetBalloon(const BalloonActor& actor) { Fill(1, actor); }
    void AttachEmblemWnd(CGameActor* actor, int guildId, int emblemVersion);
    void AttachWordDisplayWnd(CGameActor* actor);

    /// Each pass: a balloon nobody refreshed since the last pass goes, the others wait for the
    /// next refresh.
    void ExpireStale();
    /// A new map: the windows went with the old one; the placement is read back from "POS".
    void ResetForMap();

    // The manager owns the windows and may remove them all at once: they are held by serial.
    WndRef<UINameBalloonText> m_hoverBalloon;
    WndRef<UINameBalloonText> m_targetBalloon;
    int m_hoverId = 0;
    int m_hoverBalloonStale = 1, m_targetBalloonStale = 1;
    int m_balloonWidth = 0, m_balloonHeight = 0;

  private:
    void Fill(int slot, const BalloonActor& actor);
    bool MayAttach(const CGameActor* actor, UIWindow* slot) const;

    ActorBalloonHost& m_host;
    int& m_placement;
};
