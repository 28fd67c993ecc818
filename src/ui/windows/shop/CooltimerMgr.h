#pragma once
/// Clock wipes over icons that cannot be used yet: dark slot wipes over the shortcut bar and the
/// quick slots (the part still to run), white status wipes over the status icons (the part already
/// run, orange for the last minute). The manager owns the status timers and queues each frame's
/// built wipes until the window manager or the status-icon drawing hands them to the renderer.
#include "3dlib/Renderer.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>


/// One eighth of the icon square's border, walked clockwise from the top centre.
struct SCooltimerEdge {
    float start = 0;  ///< an x on the top and bottom edges, a y on the sides
    int32_t half = 0; ///< half width for x edges, half height for y edges
    bool grows = false;
};

/// One running wipe: its sweep state and its own 24 vertices, rebuilt in place every frame.
class CCooltimer {
  public:
    static constexpr int kVertexCount = 24;
    static constexpr uint32_t kStatusColour = 0xAAFFFFFF;
    static constexpr uint32_t kSlotColour = 0xAA000000;
    static constexpr uint32_t kLastMinuteColour = 0xAAFF6633;

    CCooltimer(int slotIndex, int x, int y, uint32_t duration, uint32_t startTime, uint32_t elapsedOffset,
               int statusFlag);

    /// The first edge given for a sector stays: a timer keeps the size of its first build.
    void AddEdge(uint32_t sector, float start, int32_t half, bool grows);
    /// Moves the sweep to the sector of elapsed time e and sets how many vertices are drawn.
    void UpdateAngle(uint32_t e);
    /// Where the clock hand meets the border of the sector the sweep reaches now.
    float GetCutCoordinate();

    std::array<std::optional<SCooltimerEdge>, 8> m_edges;
    uint32_t m_sector = 0;
    int m_vertexCount = kVertexCount;
    float m_sectorAngle = 0;
    uint32_t m_duration = 0;
    uint32_t m_startTime = 0;
    uint32_t m_elapsedOffset = 0;
    int m_lastMinute = 0;
    int m_status = 0;
    TLVertex m_vertices[kVertexCount];
    int m_x = 0;
    int m_y = 0;
    int m_slotIndex = 0;
    uint32_t m_colour = 0;
};

class CCooltimerMgr {
  public:
    static bool CreateInstance();
    static void DestroyInstance();

    /// A status timer for id, replacing the one it had (whose queued wipes go first: they point
    /// into its vertices).
    void AddTimer(uint32_t id, uint32_t duration, uint32_t startTime, uint32_t elapsedOffset);
    /// Builds the timer's wipe for this frame and queues it; see the two lists below.
    void BuildWipe(int cx, int cy, int hx, int hy, CCooltimer* timer, int limit, int windowX, int windowY);
    void FlushSlotWipes();
    void FlushStatusWipes();
    void DiscardStatusWipes();

    /// The timer of a status id, or null.
    CCooltimer* FindTimer(uint32_t id);

    bool m_ready = false;
    std::vector<RPVertices*> m_slotWipes;
    std::vector<RPVertices*> m_statusWipes;
    std::map<uint32_t, CCooltimer> m_timerMap;

  private:
    CCooltimerMgr();
    void QueueStatusWipe(CCooltimer* timer);
    void QueueSlotWipe(CCooltimer* timer, int limit, int windowX, int windowY);
    void Queue(std::vector<RPVertices*>& list, CCooltimer* timer);
    void Flush(std::vector<RPVertices*>& list);
};

extern CCooltimerMgr* g_cooltimerMgr;
