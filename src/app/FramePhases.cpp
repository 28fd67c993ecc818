/*
 * Defines the shared clock pointer; while it is null, marks do nothing.
 */
#include "app/FramePhases.h"

CFramePhaseClock* g_framePhaseClock = nullptr;
