/*
 * Holds the roulette's prize table and runs the square that travels along a row. StartSpin stores
 * the row's right end and left end, Draw then queues the square and advances it by the millisecond
 * clock, and Settle runs the last lap to the won column. m_row has to be set before StartSpin and
 * SetResult, as both work from it, and the won column has to be known by the end of the seventh
 * lap. The roulette window is told through SetReady when a spin begins and when it ends.
 */
#include "ui/windows/quest/RoulletteMgr.h"

#include "3dlib/Texture.h"
#include "platform/time/Time.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/quest/UIRoulletteWnd.h"

#include <cmath>
#include <new>

// The one instance, owned here: CreateInstance sets it and DestroyInstance deletes it. It is null
// outside that span.
CRoulletteMgr* g_roulletteMgr = nullptr;

namespace {

constexpr float kSquareZ = 0.000001f;
constexpr float kSquareRhw = 0.999999f;
constexpr uint32_t kSquareColour = 0x44FFFFFF;
// Pixels between neighbouring slots of a row, equal to the square's width of 18 on either side of
// its centre.
constexpr int kSlotPitch = 36;

// Null when the window is not open, so callers test it; a spin goes on without the window's part.
UIRoulletteWnd* Window() {
    return dynamic_cast<UIRoulletteWnd*>(g_windowMgr.GetWindow(UIRoulletteWnd::kWindowId));
}

/// The row's slot count less one: the steps from its rightmost slot to column 0.
int StepsOfRow(int row) { return 8 - row; }

} // namespace

bool CRoulletteMgr::CreateInstance() {
    if (g_roulletteMgr)
        return false;
    auto* mgr = new (std::nothrow) CRoulletteMgr();
    if (!mgr)
        return false;
    if (!mgr->m_ready) {
        delete mgr;
        return false;
    }
    g_roulletteMgr = mgr;
    return true;
}

// Clearing the pointer lets CreateInstance succeed again, and a second call deletes null, which
// does nothing.
void CRoulletteMgr::DestroyInstance() {
    delete g_roulletteMgr;
    g_roulletteMgr = nullptr;
}

CRoulletteMgr* CRoulletteMgr::GetInstance() { return g_roulletteMgr; }

CRoulletteMgr::CRoulletteMgr() {
    ClearVertices();
    for (auto* table : {&m_highlight, &m_start, &m_end})
        for (TLVertex& v : *table)
            v.specular = 0xFF000000;
    m_resultItem.Clear();
    m_prizeItem.Clear();
    m_ready = 1;
}

// All corners end up on the same point, so the square has no area until PlaceHighlight gives it
// one.
void CRoulletteMgr::ClearVertices() {
    for (auto* table : {&m_highlight, &m_start, &m_end})
        for (TLVertex& v : *table) {
            v = TLVertex{};
            v.specular = 0;
        }
}

// m_stepCount may keep its old value, since StartSpin zeroes it before Draw uses it again.
void CRoulletteMgr::Reset() {
    ClearVertices();
    m_lapCount = 0;
    m_row = 0;
    m_lastStepTime = 0;
    m_stepInterval = 0;
    m_spinning = 0;
}

void CRoulletteMgr::AddPrize(const SRoulletteSlotKey& key) {
    CItemRecord record;
    record.Clear();
    record.SetItemId(static_cast<int>(key.itemId));
    record.m_count = key.count;
    record.m_isIdentified = 1;
    m_prizes.emplace_back(key, record);
}

void CRoulletteMgr::SetPrize(uint16_t itemId) {
    if (itemId == 0xFFFF) {
        m_prizeItem.Clear();
        return;
    }
    // The id is kept even when the table has no such entry yet; in that case m_prizeItem stays as
    // it was.
    m_prizeItemId = itemId;
    for (const auto& [key, record] : m_prizes)
        if (key.itemId == m_prizeItemId) {
            m_prizeItem.Assign(record);
            return;
        }
}

void CRoulletteMgr::SetResult(uint16_t column, bool shown, bool stay) {
    m_resultColumn = column;
    m_resultShown = shown ? 1 : 0;
    m_stay = stay ? 1 : 0;
    // The item is looked up by the current row together with the given column. With no matching
    // entry m_resultItem is left unchanged.
    for (const auto& [key, record] : m_prizes)
        if (key.row == m_row && key.column == static_cast<int>(m_resultColumn))
            m_resultItem.Assign(record);
}

const CItemRecord* CRoulletteMgr::FindSlot(int row, int column) const {
    for (const auto& [key, record] : m_prizes)
        if (key.row == row && key.column == column)
            return &record;
    return nullptr;
}

// A 1024 x 768 screen gives (192, 144). Without a renderer the size counts as 640 x 480 and the
// origin is (0, 0).
std::pair<int, int> CRoulletteMgr::FrameOrigin() {
    const double w = g_renderer ? g_renderer->GetWidth() : 640,
                 h = g_renderer ? g_renderer->GetHeight() : 480;
    return {static_cast<int>(w * 0.5 - 320), static_cast<int>(h * 0.5 - 240)};
}

void CRoulletteMgr::PlaceHighlight(int x, int y, int ox, int oy) {
    // At 800 x 600 the board's bitmap lies lower than the slots' arithmetic says.
    if (g_renderer && g_renderer->GetWidth() == 800 && g_renderer->GetHeight() == 600) {
        // Both values go into the corner heights, so the square drops by 6 pixels in all, not 3.
        y += 3;
        oy += 3;
    }
    const float left = static_cast<float>(x - 18 + ox), right = static_cast<float>(x + 18 + ox);
    const float top = static_cast<float>(y - 18 + oy + 17), bottom = static_cast<float>(y + 18 + oy + 17);
    // Two triangles that share the diagonal from bottom left to top right. Draw passes no indices,
    // so the shared corners have to be repeated.
    const std::array<std::pair<float, float>, 6> corners = {
        {{left, bottom}, {right, bottom}, {right, top}, {left, bottom}, {right, top}, {left, top}}};
    for (size_t i = 0; i < corners.size(); ++i) {
        TLVertex& v = m_highlight[i];
        v.x = corners[i].first;
        v.y = corners[i].second;
        v.z = kSquareZ;
        v.rhw = kSquareRhw;
        v.diffuse = kSquareColour;
        v.u = v.v = 0;
    }
}

void CRoulletteMgr::StartSpin(int x, int y, int ox, int oy) {
    PlaceHighlight(x, y, ox, oy);
    m_start = m_highlight;
    m_end = m_highlight;
    // The left end is the start moved by the row's steps: row 2 has 6 steps, which is 216 pixels.
    for (TLVertex& v : m_end)
        v.x -= static_cast<float>(StepsOfRow(m_row) * kSlotPitch);
    m_lastStepTime = plat::TimeMs();
    m_stepInterval = kFirstInterval;
    m_stepCount = 0;
    m_lapCount = 0;
    m_spinning = 1;
    m_resultShown = 0;
    if (UIRoulletteWnd* w = Window()) {
        w->SetReady(false);
        w->SendMsg(nullptr, 60, 0, 0, 0, 0);
    }
}

void CRoulletteMgr::Step() {
    // The comparison with the end position keeps a surplus step from carrying the square past
    // column 0.
    for (size_t i = 0; i < m_highlight.size(); ++i)
        if (m_highlight[i].x > m_end[i].x)
            m_highlight[i].x -= kSlotPitch;
    ++m_stepCount;
    m_lastStepTime = plat::TimeMs();
}

void CRoulletteMgr::Draw() {
    // The square is queued before the spin moves on, so a step made in this call shows in the next
    // frame. One call makes one step at most.
    if (g_renderer) {
        RPVertices* rp = g_renderer->BorrowVerticesRP();
        rp->verts = m_highlight.data();
        rp->numVerts = static_cast<int>(m_highlight.size());
        rp->tex = g_texMgr.GetDefaultTexture();
        rp->indices = nullptr;
        rp->numIndices = 0;
        rp->primType = 4;
        rp->mtPreset = 0;
        g_renderer->AddRP(rp, RP_ALPHA | RP_NOZTEST);
    }
    if (!m_spinning)
        return;
    if (m_lapCount >= kLaps) {
        Settle();
        return;
    }
    if (plat::TimeMs() - m_lastStepTime < m_stepInterval)
        return;
    // The wait above has already passed, so the square rests a full interval on column 0 before it
    // jumps back.
    if (m_stepCount >= StepsOfRow(m_row)) {
        // Back to the row's right end for the next, slower lap; the clock is not renewed, so the
        // jump costs no wait of its own.
        m_highlight = m_start;
        m_stepCount = 0;
        ++m_lapCount;
        const float f = static_cast<float>(m_stepInterval);
        // Each lap waits about a third longer, cut to whole milliseconds: 35, 46, 61, 81, 108,
        // 144, 192, and 257 for the final lap.
        m_stepInterval = static_cast<uint32_t>(f + f * 0.34f);
        return;
    }
    Step();
}

void CRoulletteMgr::Settle() {
    // Steps are counted from the right end, so row 2 with column 4 stops after 8 - 2 - 4 = 2
    // steps.
    if (m_stepCount >= StepsOfRow(m_row) - static_cast<int>(m_resultColumn)) {
        const auto [ox, oy] = FrameOrigin();
        // The final place is worked out from row and column instead of taken from the steps: row
        // 2, column 4 gives x = 6 * 36 + 173 = 389 and y = 341 - 80 = 261.
        PlaceHighlight((m_row + static_cast<int>(m_resultColumn)) * kSlotPitch + 173, 341 - m_row * 40, ox,
                       oy);
        m_resultShown = 1;
        if (UIRoulletteWnd* w = Window()) {
            w->SetReady(true);
            w->Invalidate();
        }
        m_spinning = 0;
        return;
    }
    if (plat::TimeMs() - m_lastStepTime >= m_stepInterval)
        Step();
}
