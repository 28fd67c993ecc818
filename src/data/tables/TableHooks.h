#pragma once
/// What the data tables need from the game above them (character names, maps, screen, textures,
/// effects, windows, sound and chat), set once at start-up; unset hooks answer as if no game,
/// window or device existed yet.
#include <cstdint>
#include <functional>
#include <string>

class CTexture;
class CAbleToMakeEffect;
struct PartyBookingEntry;

/// The party recruitment list window, opaque to the data layer.
using ListWindowHandle = void*;

struct TableHooks {
    /// `CGameMode::GetCharName`: false when no game mode runs or the cache holds no name (the
    /// cache then asks the server).
    std::function<bool(uint32_t charId, std::string& name)> charName;
    /// `CGameState::GetMapDisplayName`; unset: every map is known.
    std::function<std::string(const std::string& mapName)> mapDisplayName;
    /// `CGameMode::GetCurrentMapName`; empty when no game mode runs.
    std::function<std::string()> currentMapName;
    /// The renderer's screen size in pixels.
    std::function<void(int& width, int& height)> screenSize;
    /// `CTexMgr::GetTexture(name, 0, 1)`; null when nothing came back.
    std::function<CTexture*(const std::string& name)> getTexture;
    /// The texture's used width and height (the picture size).
    std::function<void(CTexture* texture, int& width, int& height)> textureSize;
    /// `CTexture::DrawStretched`.
    std::function<void(CTexture* texture, int x, int y, int width, int height)> drawStretched;
    /// `CGameState::ScaleWorldMapPositions`.
    std::function<void()> scaleWorldMapPositions;
    /// Width and height of the first image of a sprite resource ("sprite\...spr"); false when none.
    std::function<bool(const std::string& sprName, int& width, int& height)> spriteSize;

    /// The actor's current world position.
    std::function<void(CAbleToMakeEffect* actor, float pos[3])> actorPosition;
    /// `CEffectMgr::LaunchEffect(owner, effect, x, y, z, 0, -1, 0)`: true when an effect came back.
    std::function<bool(int ownerId, int effectId, const float pos[3])> effectMgrLaunch;
    /// `CAbleToMakeEffect::LaunchEffect(effect, position, 0)`.
    std::function<void(CAbleToMakeEffect* actor, int effectId, const float pos[3])> actorLaunch;

    /// The game state's base level limit of third jobs; unset answers 175.
    std::function<int()> baseLevelLimit3rd;
    /// `UIWindowMgr::GetWindow(169)`: the party recruitment list window, null when closed.
    std::function<ListWindowHandle()> seekPartyListWindow;
    /// `UISeekPartyListWnd::MatchesFilter`.
    std::function<bool(ListWindowHandle listWindow, const PartyBookingEntry& entry)> listWindowAccepts;
    /// `UISeekPartyListWnd::PlayAlarm`.
    std::function<void(ListWindowHandle listWindow)> listWindowAlarm;
    /// `CSoundMgr::PlayWave(name, 0, 0, 0, 250, 40, 1.0)`.
    std::function<void(const char* wave)> playWave;
    /// `UIWindowMgr::SendMsg(1, text, colour, channel)`: a chat line.
    std::function<void(const char* text, uint32_t colour, int channel)> chatLine;
};

TableHooks& GetTableHooks();
