#pragma once
/// Opens the social-network posting window (282) and hands it the part of the screen to capture:
/// at first a box around the screen centre, later what the area selector (283) chose.
#include "platform/gfx/Gfx.h"
#include "ui/WindowIds.h"

#include <cstdint>

class CConnectSnsMgr {
  public:
    /// Destroys the one manager and clears `g_connectSnsMgr`.
    static void DestroyInstance();

    /// 0 when the posting window is open already (the callers then close it); otherwise 1, and
    /// with `flag` 0 the window is made and captures the default box.
    int OpenPostWindow(int flag);
    /// Nothing while *suppress is not 0 or without a posting window; otherwise the selector
    /// goes, and the posting window captures `rect`.
    void SetCaptureRect(const int* suppress, const plat::gfx::Rect& rect);
    /// 312 x 218 pixels around the centre of a screen of that size.
    static plat::gfx::Rect DefaultRect(int screenWidth, int screenHeight);

    uint8_t m_valid = 1;
};

/// Makes the one manager; false when one exists (or the new one is not valid).
bool InstanceCConnectSnsMgr();

extern CConnectSnsMgr* g_connectSnsMgr;
