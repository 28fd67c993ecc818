/*
 * Draws cooldown sweeps as fans of eight triangles around an icon's centre. BuildWipe lays out a
 * timer's vertices; a queue step then gets the point the sweep has reached from GetCutCoordinate,
 * which advances the sector through UpdateAngle, trims one triangle to it, shifts the fan into
 * place and lists it. The flush methods hand the lists to the renderer. Queued entries point into
 * the timer's own vertex array, so a timer must outlive its queued wipe.
 */
#include "ui/windows/shop/CooltimerMgr.h"

#include "3dlib/Texture.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

CCooltimerMgr* g_cooltimerMgr = nullptr;

namespace {

constexpr uint32_t kLastMinuteMs = 60000;
constexpr float kDegToRad = 0.017453292f;
constexpr float kWipeZ = 0.000001f;
const float kWipeRhw = std::bit_cast<float>(0x3F7FFFEFu);

/// Sectors whose edge runs along the top or bottom cut an x; the others cut a y.
bool CutsX(uint32_t sector) { return sector == 0 || sector == 3 || sector == 4 || sector == 7; }

} // namespace

CCooltimer::CCooltimer(int slotIndex, int x, int y, uint32_t duration, uint32_t startTime,
                       uint32_t elapsedOffset, int statusFlag)
    : m_duration(duration), m_startTime(startTime), m_elapsedOffset(elapsedOffset), m_status(statusFlag),
      m_x(x), m_y(y), m_slotIndex(slotIndex), m_colour(statusFlag ? kStatusColour : kSlotColour) {
    for (TLVertex& v : m_vertices)
        v = TLVertex{0, 0, 0, 0, 0, 0, 0, 0};
}

void CCooltimer::AddEdge(uint32_t sector, float start, int32_t half, bool grows) {
    if (sector < m_edges.size() && !m_edges[sector])
        m_edges[sector] = SCooltimerEdge{start, half, grows};
}

// Splits the turn into eight 45 degree sectors, clockwise from the top. With duration 10000 and e
// = 2500 the angle is 90: sector 2, m_sectorAngle 90, and 9 vertices for a status wipe or 18 for a
// slot wipe.
void CCooltimer::UpdateAngle(uint32_t e) {
    if (m_duration == 0)
        return;
    const float angle = e == 0 ? 0.0f : static_cast<float>(e) / static_cast<float>(m_duration) * 360.0f;
    // Stays 7 from 315 degrees on, even past 360 when e exceeds the duration, so it remains a
    // valid index into m_edges.
    uint32_t sector = 7;
    for (uint32_t s = 0; s < 7; ++s)
        if (angle >= 45.0f * static_cast<float>(s) && angle < 45.0f * static_cast<float>(s + 1)) {
            sector = s;
            break;
        }
    m_sector = sector;
    m_vertexCount = m_status ? 3 * static_cast<int>(sector + 1) : 3 * static_cast<int>(8 - sector);
    m_sectorAngle = 90.0f - (angle - 45.0f * static_cast<float>(sector));
}

float CCooltimer::GetCutCoordinate() {
    uint32_t now = PlayClockMs();
    uint32_t e = now - m_startTime + m_elapsedOffset;
    // The subtraction is unsigned: just past the end it wraps to a huge value, so a timer that has
    // run out does not switch.
    if (m_duration - e <= kLastMinuteMs && m_lastMinute == 0 && m_status == 1) {
        m_lastMinute = 1;
        // Rebases the sweep onto the last minute: duration 300000 at e = 250000 becomes 10000 of
        // 60000, so the sweep restarts at 60 degrees. A 30000 timer at e = 0 starts at 180.
        m_elapsedOffset = e - m_duration + kLastMinuteMs;
        m_duration = kLastMinuteMs;
        m_startTime = PlayClockMs();
        m_sectorAngle = 0;
        // This build's vertices already carry the old colour; the new one shows from the next
        // BuildWipe.
        m_colour = kLastMinuteColour;
        e = m_elapsedOffset;
    }
    UpdateAngle(e);
    const std::optional<SCooltimerEdge>& edge = m_edges[m_sector];
    if (!edge)
        return 0;
    if (e >= m_duration)
        return edge->start;
    // Equals half times the tangent of the degrees into the sector, so it runs from 0 towards
    // half. With half = 12 and 22.5 degrees in, m_sectorAngle is 67.5 and the run about 4.97.
    const float run = static_cast<float>(edge->half) / std::tan(m_sectorAngle * kDegToRad);
    return edge->grows ? edge->start + run : edge->start - run;
}

CCooltimerMgr::CCooltimerMgr() {
    // Enough room that a frame's wipes never allocate.
    m_slotWipes.reserve(64);
    m_statusWipes.reserve(64);
    m_ready = true;
}

bool CCooltimerMgr::CreateInstance() {
    if (g_cooltimerMgr)
        return false;
    g_cooltimerMgr = new (std::nothrow) CCooltimerMgr;
    if (!g_cooltimerMgr)
        return false;
    if (!g_cooltimerMgr->m_ready) {
        delete g_cooltimerMgr;
        g_cooltimerMgr = nullptr;
        return false;
    }
    return true;
}

void CCooltimerMgr::DestroyInstance() {
    delete g_cooltimerMgr;
    g_cooltimerMgr = nullptr;
}

CCooltimer* CCooltimerMgr::FindTimer(uint32_t id) {
    auto it = m_timerMap.find(id);
    return it == m_timerMap.end() ? nullptr : &it->second;
}

void CCooltimerMgr::AddTimer(uint32_t id, uint32_t duration, uint32_t startTime, uint32_t elapsedOffset) {
    if (auto it = m_timerMap.find(id); it != m_timerMap.end()) {
        const TLVertex* verts = it->second.m_vertices;
        auto pointsIn = [verts](const RPVertices* rp) { return rp->verts == verts; };
        std::erase_if(m_statusWipes, pointsIn);
        std::erase_if(m_slotWipes, pointsIn);
        m_timerMap.erase(it);
    }
    // The position starts at 0, 0, and BuildWipe skips the timer until m_x and m_y are both set
    // above zero.
    m_timerMap.emplace(id, CCooltimer(0, 0, 0, duration, startTime, elapsedOffset, 1));
}

void CCooltimerMgr::BuildWipe(int cx, int cy, int hx, int hy, CCooltimer* timer, int limit, int windowX,
                              int windowY) {
    if (!timer || timer->m_x <= 0 || timer->m_y <= 0 || (timer->m_colour >> 24) == 0)
        return;
    const float fcx = static_cast<float>(cx), fcy = static_cast<float>(cy);
    const float L = static_cast<float>(cx - hx), R = static_cast<float>(cx + hx);
    const float T = static_cast<float>(cy - hy), B = static_cast<float>(cy + hy);
    struct Corner {
        float x, y;
    };
    // The outer two vertices of each of the eight triangles: status clockwise from twelve
    // o'clock, slot anticlockwise.
    const Corner status[8][2] = {{{fcx, T}, {R, T}}, {{R, T}, {R, fcy}}, {{R, fcy}, {R, B}},
                                 {{R, B}, {fcx, B}}, {{fcx, B}, {L, B}}, {{L, B}, {L, fcy}},
                                 {{L, fcy}, {L, T}}, {{L, T}, {fcx, T}}};
    const Corner slot[8][2] = {{{fcx, T}, {L, T}}, {{L, T}, {L, fcy}}, {{L, fcy}, {L, B}},
                               {{L, B}, {fcx, B}}, {{fcx, B}, {R, B}}, {{R, B}, {R, fcy}},
                               {{R, fcy}, {R, T}}, {{R, T}, {fcx, T}}};
    const auto& outer = timer->m_status ? status : slot;
    for (int k = 0; k < 8; ++k)
        for (int j = 0; j < 3; ++j) {
            TLVertex& v = timer->m_vertices[3 * k + j];
            v.z = kWipeZ;
            v.rhw = kWipeRhw;
            v.diffuse = timer->m_colour;
            v.specular = 0;
            v.u = v.v = 0;
            v.x = j == 0 ? fcx : outer[k][j - 1].x;
            v.y = j == 0 ? fcy : outer[k][j - 1].y;
        }
    // Edges use the same unshifted coordinates as the vertices and keep their first values, so
    // later builds need the same centre and half sizes for the cut to line up.
    timer->AddEdge(0, fcx, hx, true);
    timer->AddEdge(1, T, hy, true);
    timer->AddEdge(2, fcy, hy, true);
    timer->AddEdge(3, R, hx, false);
    timer->AddEdge(4, fcx, hx, false);
    timer->AddEdge(5, B, hy, false);
    timer->AddEdge(6, fcy, hy, false);
    timer->AddEdge(7, L, hx, true);
    if (timer->m_status)
        QueueStatusWipe(timer);
    else
        QueueSlotWipe(timer, limit, windowX, windowY);
}

void CCooltimerMgr::QueueStatusWipe(CCooltimer* timer) {
    if (timer->m_duration == 0)
        return;
    // Read before GetCutCoordinate, which may advance m_sector; the triangle trimmed is that of
    // the previous build's sector.
    const uint32_t s = timer->m_sector;
    const float cut = timer->GetCutCoordinate();
    TLVertex* v = timer->m_vertices;
    (CutsX(s) ? v[3 * s + 2].x : v[3 * s + 2].y) = cut;
    // The cut belongs to a newer sector, so the old triangle is closed at the corner it shares
    // with the next, and that next one starts with no width. From sector 2, vertices 8 and 11 both
    // take vertex 10.
    if (timer->m_sector != s && s != 7) {
        v[3 * s + 2] = v[3 * s + 4];
        v[3 * s + 5] = v[3 * s + 4];
    }
    // Shifted only after the cut, which is in unshifted coordinates; BuildWipe rewrites the
    // positions each time, so shifts do not add up.
    for (TLVertex& p : timer->m_vertices) {
        p.x += static_cast<float>(timer->m_x);
        p.y += static_cast<float>(timer->m_y);
    }
    Queue(m_statusWipes, timer);
}

void CCooltimerMgr::QueueSlotWipe(CCooltimer* timer, int limit, int windowX, int windowY) {
    if (timer->m_duration == 0)
        return;
    const uint32_t s = timer->m_sector;
    const float cut = timer->GetCutCoordinate();
    // Slot triangles run anticlockwise, so triangle 7 - s covers sector s and is the last one
    // drawn. If the sector has just advanced, this triangle falls beyond the new vertex count and
    // the cut has no visible effect.
    TLVertex& v = timer->m_vertices[3 * (7 - s) + 2];
    (CutsX(s) ? v.x : v.y) = cut;
    // A limit of 0 counts as 6. The test follows the cut, so the sweep state advances even when
    // nothing is queued.
    if (timer->m_y >= (limit == 0 ? 6 : limit))
        return;
    const float dx = static_cast<float>(timer->m_x + 12 + windowX);
    const float dy = static_cast<float>(timer->m_y + 12 + windowY);
    for (TLVertex& p : timer->m_vertices) {
        p.x += dx;
        p.y += dy;
    }
    Queue(m_slotWipes, timer);
}

void CCooltimerMgr::Queue(std::vector<RPVertices*>& list, CCooltimer* timer) {
    if (!g_renderer)
        return;
    RPVertices* rp = g_renderer->BorrowVerticesRP();
    rp->verts = timer->m_vertices;
    rp->numVerts = timer->m_vertexCount;
    rp->tex = g_texMgr.GetDefaultTexture();
    rp->indices = nullptr;
    rp->numIndices = 0;
    rp->primType = 4;
    rp->mtPreset = 0;
    list.push_back(rp);
}

void CCooltimerMgr::Flush(std::vector<RPVertices*>& list) {
    if (g_renderer)
        for (RPVertices* rp : list)
            g_renderer->AddRP(rp, RP_ALPHA | RP_NOZTEST);
    list.clear();
}

void CCooltimerMgr::FlushSlotWipes() { Flush(m_slotWipes); }
void CCooltimerMgr::FlushStatusWipes() { Flush(m_statusWipes); }
void CCooltimerMgr::DiscardStatusWipes() { m_statusWipes.clear(); }
