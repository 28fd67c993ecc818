#pragma once
/// The logic tick clock: the game logic advances in fixed ticks of `g_tickPeriod` ms whatever the
/// frame rate; a frame asks how many are due and the remainder carries into the next frame.
#include <cstdint>

/// Time (plat::TimeMs) at which the next tick period starts.
extern uint32_t g_tickBase;
/// Length of one tick in ms: 1000 / n of `SetFrameRate`, 16 ms at 60.
extern uint32_t g_tickPeriod;
/// 1: a frame runs every tick that is due; 0: one tick per frame ("/skip").
extern int32_t g_isFrameSkip;
/// The ticks the current frame runs; scene objects scale per-frame work by it.
extern int32_t g_frameTicks;
/// Next time the renderer frees the sprite textures it has not used for a while.
extern uint32_t g_nextSprTexFlushTime;

/// The tick period becomes 1000 / n ms (integer division) and the period starts now.
void SetFrameRate(int n);
/// The period starts now: the time before (loading, a stall) is not caught up.
void ResetFrameTicks();
/// The whole periods elapsed since `g_tickBase`, which moves on by them. With frame skip off the
/// answer is 1; after a stall (a suspended process, a debugger) at most one second's ticks run and
/// the rest of the stall is dropped.
int FrameTicks();
