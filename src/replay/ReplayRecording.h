#pragma once
/// Starting and ending a recording, and the state blocks: one table row per block type gives its
/// record ids, its writer and reader, and both orders (writing at the start of a recording, reading
/// at the start of playback).
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CReplayMgr;
class CReplayFileList;

struct SReplayBlock {
    int type = 0;
    uint16_t beginId = 0, endId = 0; ///< 0 where the block's owner chooses them
    /// Place at playback: 0 read by the login mode before the game mode starts, then ascending
    /// in the game mode's initialisation.
    int readRank = 0;
    std::function<std::vector<uint8_t>()> write;          ///< empty vector: block left out
    std::function<int(const std::vector<uint8_t>&)> read; ///< -1 for a missing block
};

/// The blocks in the order a recording writes them. Rows whose owner has not been built carry no
/// writer or reader.
std::span<const SReplayBlock> ReplayBlocks();

/// The header values of a recording, taken by the game mode when the user starts it.
struct SReplayStartInfo {
    std::string charName;
    char mapName[20] = {};
    int mapType = 0;
    int cellX = 0, cellY = 0;
    int direction = 0;
    int serviceType = 0, serverType = 0;
    int sex = 0;
};

/// The steps of the start-recording mode message: the header, the file (named through the file
/// list), the state blocks and the start packets. The file list's result: 1 recording, 0 failure,
/// -2 the typed name exists.
int StartRecording(CReplayMgr& mgr, CReplayFileList& list, const SReplayStartInfo& info,
                   std::span<const SReplayBlock> blocks);
/// The steps of the stop-recording mode message, only while recording: the final header is
/// written and the file closed. Returns the play time (CReplayMgr::GetPlayTime), 0 when idle.
uint32_t StopRecording(CReplayMgr& mgr);
/// The client's end, before its singletons go: a recording still running (also in the middle of
/// a map change) ends as the stop message ends it, so its file gets its final header and play
/// length; a file open for playback is closed.
void EndReplayAtExit(CReplayMgr& mgr);
/// The chat line that names a saved recording: the current folder, '\', the file list's path and
/// " is Saved.".
std::string SavedRecordingLine(const CReplayFileList& list);

/// Reads the blocks of one playback phase (rank 0: before the game mode; above: its start) and
/// hands each to its reader, in rank order.
void ReadReplayBlocks(CReplayMgr& mgr, std::span<const SReplayBlock> blocks, bool loginPhase);
