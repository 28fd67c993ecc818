#pragma once
/// What the chat services of the game mode ask of the mode that owns them: its own message
/// handler and what its world knows of the player. The game mode answers; tests stand in for it.
#include <cstdint>
#include <string>

class CPlayer;
class CView;
class UIWindow;

class ChatModeHost {
  public:
    virtual ~ChatModeHost() = default;
    /// The mode's own message handler (mode message, three arguments).
    virtual intptr_t SendModeMsg(int message, intptr_t a, intptr_t b, intptr_t c) = 0;
    /// Whether the player carries the status (the interface's list of active status icons).
    virtual bool HasPlayerStatus(int statusId) const = 0;
    /// The player's action state; -1 without a player.
    virtual int GetPlayerActionState() const = 0;
    /// The player's guild id; 0 without a guild.
    virtual int GetPlayerGuildId() const = 0;
    /// Whether the player belongs to a clan (the clan record names one).
    virtual bool IsClanMember() const = 0;
    /// Whether the party has members.
    virtual bool HasPartyMembers() const = 0;

    // The mode's own records that the commands keep: the packet answers and the mode's start
    // read and clear the same fields, so the commands hold no copies of them.
    /// Set whenever a whisper-block packet is sent; the answer clears it.
    virtual int32_t& WhisperBlockRequested() = 0;
    /// The last name given to "/ex" or "/in"; the answer names it.
    virtual std::string& WhisperBlockName() = 0;
    /// Times of the last six head shakes, oldest first.
    virtual uint32_t* HeadShakeTimes() = 0;

    // What the chat commands reach in the world; none of it exists without a world.
    /// The world's player, or null.
    virtual CPlayer* GetPlayer() { return nullptr; }
    /// The camera, or null.
    virtual CView* GetView() { return nullptr; }
    /// The .rsw name of the current map.
    virtual std::string GetMapName() const { return {}; }
    /// The attribute cell of a world position.
    virtual void WorldToCell(float /*x*/, float /*z*/, int* cellX, int* cellY) const { *cellX = *cellY = 0; }
    /// The id of the actor of that name; 0 when none is in sight.
    virtual int FindActorIdByName(const std::string& /*name*/) { return 0; }
    virtual void ApplyMapFog(int /*on*/) {}
    /// The maximum-level auras shown again: the player's, and unless `onlyPlayer` every actor's that shows one.
    virtual void ResetActorEffects(bool /*onlyPlayer*/) {}
    /// The status-icon description balloon, or null.
    virtual UIWindow* GetStateInfoBalloon() { return nullptr; }
};
