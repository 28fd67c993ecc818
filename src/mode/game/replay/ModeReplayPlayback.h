#pragma once
/// The game mode's side of a replay at map entry: the recorder's and player's windows and states,
/// and, for a replay waiting to play, its snapshot: the game state's blocks, then the mode's own,
/// whose packets go through the pump's handlers as if the server had sent them.
class CGameMode;
class CReplayMgr;

/// At the start of a map while a replay plays (state 6): the player's status icons.
void ReadReplayStatusIcons(CGameMode& mode, CReplayMgr& replay);
/// At the end of the map's start (state 6): the snapshot blocks in playback order, then the
/// records from their start at speed 1.
void ReadReplaySnapshot(CGameMode& mode, CReplayMgr& replay);
/// The replay windows and states a new map starts with.
void EnterMapReplayStates(CReplayMgr& replay);
