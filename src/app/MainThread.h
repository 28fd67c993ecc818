#pragma once
/// Work that touches the windows or shows a box must run on the main thread, but some of it is
/// raised on another one (a failed load on the world's model loader thread): there it is queued,
/// and the main thread runs the queue at its next frame and after it waits for the loader.
#include <functional>

/// Whether the caller is the thread that started the program.
bool OnMainThread();
/// Runs the work at once on the main thread; from another thread, queues it.
void RunOnMainThread(std::function<void()> work);
/// Runs what other threads queued, in the order they queued it (main thread only).
void RunMainThreadQueue();
