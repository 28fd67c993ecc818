#pragma once
/// Video files played frame by frame into a surface with their sound: open, frame timing on
/// plat::TimeMs(), decoding and copying a frame into 32-bit pixels, volume, pause, seek, close.
/// FFmpeg reads the files (its own demuxers and decoders, the game's format among them).
#include <cstdint>
#include <string>

namespace plat::video {

struct Video;

/// Opens a video (client path); none on failure, with the reason in LastError().
Video* Open(const std::string& clientPath, uint32_t flags);
const std::string& LastError();
void Close(Video* video);

int Width(const Video* video);
int Height(const Video* video);
/// Number of frames; frames are numbered from 1.
uint32_t FrameCount(const Video* video);
/// The frame that is decoded next (1 after opening).
uint32_t FrameNum(const Video* video);
bool IsPaused(const Video* video);
/// Frames per second of the file.
double FrameRate(const Video* video);

/// True while the current frame is not yet due.
bool Wait(Video* video);
/// Decodes the current frame.
void DoFrame(Video* video);
/// True when the player is late by more than a frame.
bool ShouldSkip(Video* video);
/// Moves to the next frame.
void NextFrame(Video* video);
/// Copies the last decoded frame into 32-bit 0xAARRGGBB pixels at (x, y) of a buffer of
/// destWidth × destHeight and pitch bytes a row; whatever would fall outside the buffer is cut.
/// False when nothing was decoded or the buffer is unusable.
bool CopyToBuffer(Video* video, void* dest, int pitch, int destWidth, int destHeight, int x, int y);
/// Volume of the sound track: 32768 is full.
void SetVolume(Video* video, int track, int volume);
void Pause(Video* video, bool on);
/// Jumps to a frame (clamped to the video), due at once.
void Goto(Video* video, uint32_t frame);

} // namespace plat::video
