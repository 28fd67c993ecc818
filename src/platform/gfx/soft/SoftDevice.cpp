// The software device's states: render and stage states, targets, clears, and the threads
// that rasterise queued draws.
#include "platform/gfx/soft/SoftDevice.h"
#include "platform/gfx/GfxPending.h"
#include "platform/gfx/RasterTiles.h"
#include "platform/process/Process.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <utility>

namespace plat::gfx {

void Device::SetRenderStateF(RenderState s, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    SetRenderState(s, bits);
}

namespace soft {
namespace {
/// Clears a device queues before it draws those it has.
constexpr size_t kMaxQueuedClears = 16;
/// The screen tiles' height; they are as wide as the target. Measured on the timedemo (one
/// thread, instructions of the frames): tiles 64, 128, 256 and 512 pixels wide cost 25, 13, 6
/// and 5 % more than whole rows, for each triangle is taken up again, row by row, on every tile
/// it meets, and no narrower tile drew faster on eight threads either. 32 rows still give a
/// 1024 x 768 frame three tiles a worker on eight, so that a worker held up costs little.
constexpr int kTileRows = 32;
/// One worker has no other to share with: twice the rows take each triangle up half as often.
constexpr int kOneWorkerTileRows = 64;
/// A size tests asked for (0: the above).
std::atomic<int> g_testTileW{0}, g_testTileH{0};
/// Threads from which the scene's tiles start at EndScene without the caller.
constexpr int kTilesOnTheirOwnFrom = 3;

/// Devices with rasterising threads, which may hold queued draws. Recursive: what waited for a
/// device's frame (its present) runs while the devices are being finished, and reads surfaces.
std::recursive_mutex g_threadedMutex;
std::vector<SoftDevice*> g_threadedDevices;
} // namespace

SoftDevice::SoftDevice(Surface* target) : m_target(target) {
    m_desc.guid = SoftwareDeviceGuid();
    m_desc.name = "Velmeria Software Rasteriser";
    m_desc.hardwareRasterization = false;
    m_desc.vertexFog = true;
    m_desc.linearMipLinear = true;
    m_desc.renderBitDepths = BD_16 | BD_32;
    m_desc.minTextureWidth = m_desc.minTextureHeight = 1;
    m_desc.maxTextureWidth = m_desc.maxTextureHeight = 2048;
    m_desc.maxTextureAspectRatio = 0;
    m_desc.maxTextureBlendStages = 2;
    m_desc.textureOpCaps =
        TEXOPCAPS_MODULATEALPHA_ADDCOLOR | TEXOPCAPS_BUMPENVMAP | TEXOPCAPS_BUMPENVMAPLUMINANCE;
    // The rasteriser clips whatever it is given; it reports the band of a common card.
    m_desc.guardBandLeft = m_desc.guardBandTop = -2048.0f;
    m_desc.guardBandRight = m_desc.guardBandBottom = 2047.0f;
    ResetStates();
    if (target)
        m_viewport = {0, 0, target->Width(), target->Height(), 0.0f, 1.0f};
}

SoftDevice::~SoftDevice() {
    {
        // Nothing is shown of a device going away.
        std::lock_guard lock(m_batchMutex);
        m_whenDrawn = nullptr;
        m_laterClears.clear();
    }
    Flush();
    UnmarkScene(true);
    std::lock_guard reg(g_threadedMutex);
    std::erase(g_threadedDevices, this);
}

void SoftDevice::SetRasterThreads(int count) {
    Flush();
    if (count <= 0)
        count = plat::UsableCores();
    count = std::min(count, 64);
    if (m_pool && count == m_pool->Count())
        return;
    std::lock_guard reg(g_threadedMutex);
    std::erase(g_threadedDevices, this);
    std::lock_guard lock(m_batchMutex);
    m_pool.reset();
    // One worker too queues the frame and draws it tile by tile: a tile's target and depth
    // stay in the cache for all the triangles that meet it.
    m_pool = std::make_unique<RasterPool>(count);
    g_threadedDevices.push_back(this);
}

void SoftDevice::SetKeepStillFrames(bool on) {
    std::lock_guard lock(m_batchMutex);
    // The queue's inputs are noted only while frames are kept: what is queued goes first.
    Flush();
    m_keepStillFrames = on;
    if (!on) {
        m_haveKeptFrame = false;
        m_keptInTarget = m_keptInDepth = 0;
        m_lastFrameInputs.clear();
        m_keptColor.clear();
        m_keptDepth.clear();
    }
}

void SoftDevice::NoteSurface(const Surface* s) {
    Note(s);
    if (!s)
        return;
    Note(s->Version());
    Note(s->Width());
    Note(s->Height());
}

void SoftDevice::NoteQueueStart() {
    if (!m_frameInputs.empty())
        return;
    m_queueFromTarget = m_target ? m_target->Version() : 0;
    m_queueFromDepth = m_depth ? m_depth->Version() : 0;
}

void SoftDevice::NoteDraw(const Pipeline& p, PrimitiveType type, size_t stride, const void* vertices,
                          int vertexCount, const uint16_t* indices, int indexCount) {
    NoteQueueStart();
    if (!m_statesNoted || m_rs != m_notedRs || m_ts != m_notedTs) {
        Note('S');
        Note(m_rs);
        Note(m_ts);
        m_notedRs = m_rs;
        m_notedTs = m_ts;
        m_statesNoted = true;
    }
    Note('D');
    Note(type);
    Note(stride);
    Note(m_viewport.x);
    Note(m_viewport.y);
    Note(m_viewport.width);
    Note(m_viewport.height);
    // The target's and depth buffer's versions change with every draw and clear: their places
    // and shapes are what the pixels depend on.
    for (const Surface* s : {static_cast<const Surface*>(m_target), static_cast<const Surface*>(m_depth)}) {
        Note(s);
        if (s) {
            Note(s->Width());
            Note(s->Height());
            Note(s->Pitch());
            Note(s->Format().bits);
            Note(s->Format().aMask);
            Note(s->Format().rMask);
            Note(s->Format().gMask);
            Note(s->Format().bMask);
        }
    }
    for (int s = 0; s < 2; ++s) {
        NoteSurface(m_tex[s]);
        if (m_tex[s]) {
            Note(m_tex[s]->MipLevels().size());
            for (const auto& level : m_tex[s]->MipLevels())
                NoteSurface(level.get());
        }
    }
    Note(vertexCount);
    Note(indexCount);
    NoteBytes(vertices, static_cast<size_t>(vertexCount) * stride);
    if (indices)
        NoteBytes(indices, static_cast<size_t>(indexCount) * sizeof(uint16_t));
    m_queuedDraw = true;
    if (p.zTest)
        m_queueUsesDepth = true;
}

void SoftDevice::NoteClear(const Surface& s, const Rect& r, uint32_t pixel) {
    NoteQueueStart();
    Note('C');
    Note(&s);
    Note(r.left);
    Note(r.top);
    Note(r.right);
    Note(r.bottom);
    Note(pixel);
    const bool whole = r.left == 0 && r.top == 0 && r.right == s.Width() && r.bottom == s.Height();
    if (&s == m_target && whole && !m_queuedDraw)
        m_clearedWholeTarget = true;
    if (&s == m_depth) {
        m_queueUsesDepth = true;
        if (whole && !m_queuedDraw)
            m_clearedWholeDepth = true;
    }
}

bool SoftDevice::QueueStandsAlone() const {
    return m_keepStillFrames && m_target && m_clearedWholeTarget &&
           (!m_queueUsesDepth || (m_depth && m_clearedWholeDepth));
}

void SoftDevice::KeepFrame() {
    const Surface& color = *m_target;
    m_keptColor.assign(color.Bits(), color.Bits() + static_cast<size_t>(color.Pitch()) * color.Height());
    m_keptDepthToo = m_queueUsesDepth;
    if (m_keptDepthToo) {
        const Surface& depth = *m_depth;
        m_keptDepth.assign(depth.Bits(), depth.Bits() + static_cast<size_t>(depth.Pitch()) * depth.Height());
    } else {
        m_keptDepth.clear();
    }
    m_keptContents = color.ContentsId();
    m_haveKeptFrame = true;
}

void SoftDevice::ShowKeptFrame() {
    // Not the writable accessor, which would widen the surface's changed rectangle: the queue's
    // draws and clears have marked the surfaces changed already. A surface nothing changed since
    // the last queue left the kept pixels in it holds them still.
    if (m_keptInTarget == 0 || m_queueFromTarget != m_keptInTarget)
        std::memcpy(const_cast<uint8_t*>(std::as_const(*m_target).Bits()), m_keptColor.data(), m_keptColor.size());
    if (m_keptDepthToo && (m_keptInDepth == 0 || m_queueFromDepth != m_keptInDepth))
        std::memcpy(const_cast<uint8_t*>(std::as_const(*m_depth).Bits()), m_keptDepth.data(), m_keptDepth.size());
    // The picture is the kept one again: where it is shown already, it need not be shown anew.
    m_target->RestoredContents(m_keptContents);
}

void SoftDevice::ForgetQueueInputs() {
    m_frameInputs.clear();
    m_statesNoted = false;
    m_queuedDraw = m_clearedWholeTarget = m_clearedWholeDepth = m_queueUsesDepth = false;
}

void SoftDevice::Flush() {
    std::lock_guard lock(m_batchMutex);
    WaitForTiles();
    if (StartTiles())
        WaitForTiles();
}

bool SoftDevice::StartTiles() {
    if (m_tris.empty() && m_clears.empty()) {
        ForgetQueueInputs();
        return false;
    }
    // A queue that clears all it reads before it draws gives the same pixels whenever its inputs
    // are the same: a still screen is rasterised once and then shown from the kept pixels.
    m_standsAlone = QueueStandsAlone();
    m_sameAsLast = m_standsAlone && m_frameInputs == m_lastFrameInputs;
    m_drawing = true;
    // The surfaces the scene reads and writes are marked before the queue stops counting as
    // pending, so that nothing touches one of them unwaited in between.
    m_marked = std::move(m_queueTextures);
    m_queueTextures.clear();
    std::fill(std::begin(m_notedTex), std::end(m_notedTex), nullptr);
    m_marked.push_back(m_target);
    if (m_depth)
        m_marked.push_back(m_depth);
    for (const QueuedClear& c : m_clears)
        m_marked.push_back(c.surface);
    std::sort(m_marked.begin(), m_marked.end());
    m_marked.erase(std::unique(m_marked.begin(), m_marked.end()), m_marked.end());
    for (Surface* marked : m_marked)
        marked->ScenesDrawing().fetch_add(1, std::memory_order_acq_rel);
    if (!m_countedDrawing) {
        m_countedDrawing = true;
        detail::g_drawingDevices.fetch_add(1, std::memory_order_acq_rel);
    }
    if (m_pending) {
        m_pending = false;
        detail::g_pendingDevices.fetch_sub(1, std::memory_order_acq_rel);
    }
    if (m_sameAsLast && m_haveKeptFrame && m_keptDepthToo == m_queueUsesDepth &&
        m_keptColor.size() == static_cast<size_t>(m_target->Pitch()) * m_target->Height()) {
        ShowKeptFrame();
    } else {
        m_tileOrder.clear();
        for (size_t i = 0; i < m_bins.size(); ++i)
            if (!m_bins[i].empty())
                m_tileOrder.push_back(static_cast<uint32_t>(i));
        if (m_pool->Count() > 1)
            std::stable_sort(m_tileOrder.begin(), m_tileOrder.end(),
                             [this](uint32_t a, uint32_t b) { return m_bins[a].size() > m_bins[b].size(); });
        m_nextTile.store(0, std::memory_order_relaxed);
        m_pool->Start([this](int) { DrawTiles(); });
    }
    return true;
}

void SoftDevice::WaitForTiles() {
    std::lock_guard lock(m_batchMutex);
    if (m_drawing) {
        // The caller takes the tiles nobody has started, then waits for those being drawn.
        m_pool->Finish();
        m_drawing = false;
        FinishQueue();
        // The textures are free again; the frame waits for its present.
        UnmarkScene(!m_whenDrawn);
    }
    if (m_whenDrawn && std::this_thread::get_id() == m_drawnBy)
        RunWhenDrawn();
    if (!m_whenDrawn)
        ClearLater();
}

void SoftDevice::RunWhenDrawn() {
    const std::function<void()> then = std::move(m_whenDrawn);
    m_whenDrawn = nullptr;
    // The frame is whole: what reads it no longer waits, and finishing this device's draws
    // takes no other device's lock while this one's is held. The present reads the frame: a
    // clear asked for since is made after it.
    UnmarkScene(true);
    m_runningWhenDrawn = true;
    then();
    m_runningWhenDrawn = false;
    ClearLater();
}

void SoftDevice::UnmarkScene(bool all) {
    size_t kept = 0;
    for (Surface* marked : m_marked) {
        if (!all && (marked == m_target || marked == m_depth))
            m_marked[kept++] = marked;
        else
            marked->ScenesDrawing().fetch_sub(1, std::memory_order_acq_rel);
    }
    m_marked.resize(kept);
    if (all && m_countedDrawing) {
        m_countedDrawing = false;
        detail::g_drawingDevices.fetch_sub(1, std::memory_order_acq_rel);
    }
}

void SoftDevice::ClearLater() {
    if (m_laterClears.empty() || m_runningWhenDrawn)
        return;
    const std::vector<LaterClear> clears = std::move(m_laterClears);
    m_laterClears.clear();
    const Viewport viewport = m_viewport;
    for (const LaterClear& c : clears) {
        m_viewport = c.viewport;
        // Other devices' draws were finished when the clear was asked for.
        ClearNow(c.rects.empty() ? nullptr : c.rects.data(), static_cast<int>(c.rects.size()), c.flags, c.argb, c.z);
    }
    m_viewport = viewport;
}

void SoftDevice::NoteQueuedTextures() {
    for (int stage = 0; stage < kStages; ++stage) {
        Surface* t = m_tex[stage];
        // Draws in a row mostly keep their textures: each is noted once a run.
        if (!t || t == m_notedTex[stage])
            continue;
        m_notedTex[stage] = t;
        m_queueTextures.push_back(t);
        for (const auto& level : t->MipLevels())
            m_queueTextures.push_back(level.get());
    }
}

void SoftDevice::WhenDrawn(std::function<void()> then) {
    std::unique_lock lock(m_batchMutex);
    // One waits at a time: an earlier one runs first, as the frames were presented in turn.
    if (m_whenDrawn) {
        WaitForTiles();
        if (m_whenDrawn)
            RunWhenDrawn();
    }
    if (!m_drawing) {
        // Not started at EndScene (fewer threads, or drawn outside a scene): drawn here.
        Flush();
        lock.unlock();
        then();
        return;
    }
    // The frame's surfaces stay marked until this has run: whatever reads or changes them
    // waits for the frame and then for this.
    m_whenDrawn = std::move(then);
    m_drawnBy = std::this_thread::get_id();
}

void SoftDevice::FinishQueue() {
    if (!m_standsAlone) {
        m_haveKeptFrame = false;
        m_lastFrameInputs.clear();
    } else if (m_sameAsLast) {
        // Kept from the second frame of a still screen on: a moving scene never pays the copy.
        if (!m_haveKeptFrame)
            KeepFrame();
    } else {
        m_haveKeptFrame = false;
        std::swap(m_frameInputs, m_lastFrameInputs);
    }
    m_keptInTarget = m_haveKeptFrame ? m_target->Version() : 0;
    m_keptInDepth = m_haveKeptFrame && m_keptDepthToo ? m_depth->Version() : 0;
    ForgetQueueInputs();
    m_tris.clear();
    m_pipes.clear();
    m_clears.clear();
    for (auto& bin : m_bins)
        bin.clear();
    m_tileW = m_tileH = m_tilesX = 0;
}

void SoftDevice::DrawTiles() {
    const int tiles = static_cast<int>(m_tileOrder.size());
    for (int next; (next = m_nextTile.fetch_add(1, std::memory_order_relaxed)) < tiles;) {
        const uint32_t tile = m_tileOrder[static_cast<size_t>(next)];
        const int xLo = static_cast<int>(tile % static_cast<uint32_t>(m_tilesX)) * m_tileW;
        const int yLo = static_cast<int>(tile / static_cast<uint32_t>(m_tilesX)) * m_tileH;
        const int xHi = xLo + m_tileW, yHi = yLo + m_tileH;
        for (const uint32_t item : m_bins[tile]) {
            if (item & kClearItem) {
                const QueuedClear& c = m_clears[item & ~kClearItem];
                const Rect r{std::max(c.rect.left, xLo), c.rect.top, std::min(c.rect.right, xHi),
                             c.rect.bottom};
                FillRows(*c.surface, r, c.pixel, yLo, yHi);
            } else {
                const Tri& t = m_tris[item];
                Rows(m_pipes[t.pipe], t, t.pairNext != Tri::Alone ? &m_tris[item + 1] : nullptr, yLo, yHi,
                     xLo, xHi);
            }
        }
    }
}

void SoftDevice::Bin(uint32_t item, const Rect& area) {
    if (area.left >= area.right || area.top >= area.bottom || area.right <= 0 || area.bottom <= 0)
        return;
    if (m_tilesX == 0) {
        const int testW = g_testTileW.load(std::memory_order_relaxed),
                  testH = g_testTileH.load(std::memory_order_relaxed);
        const int width = std::max(m_target ? m_target->Width() : 0, 1);
        m_tileW = testW > 0 ? testW : width;
        m_tileH = testH > 0 ? testH : (m_pool->Count() == 1 ? kOneWorkerTileRows : kTileRows);
        m_tilesX = (width + m_tileW - 1) / m_tileW;
    }
    // Clears of a depth buffer wider than the target fall in the last column of tiles.
    const int right = std::min(area.right, m_tilesX * m_tileW);
    const int firstX = std::max(area.left, 0) / m_tileW, lastX = (right - 1) / m_tileW;
    const int firstY = std::max(area.top, 0) / m_tileH, lastY = (area.bottom - 1) / m_tileH;
    if (firstX > lastX)
        return;
    const auto needed = static_cast<size_t>(lastY + 1) * static_cast<size_t>(m_tilesX);
    if (needed > m_bins.size())
        m_bins.resize(needed);
    for (int ty = firstY; ty <= lastY; ++ty)
        for (int tx = firstX; tx <= lastX; ++tx)
            m_bins[static_cast<size_t>(ty) * static_cast<size_t>(m_tilesX) + static_cast<size_t>(tx)]
                .push_back(item);
}

bool SoftDevice::SetRenderTarget(Surface* target) {
    if (!target)
        return false;
    Flush();
    m_target = target;
    return true;
}
void SoftDevice::SetDepthBuffer(Surface* depth) {
    Flush();
    m_depth = depth;
}
bool SoftDevice::SetViewport(const Viewport& vp) {
    if (vp.width < 0 || vp.height < 0)
        return false;
    m_viewport = vp;
    return true;
}

bool SoftDevice::BeginScene() {
    std::lock_guard lock(m_batchMutex);
    // The scene draws onto the target the last one may still be drawing.
    WaitForTiles();
    if (m_inScene)
        return false;
    m_inScene = true;
    return true;
}
bool SoftDevice::EndScene() {
    std::lock_guard lock(m_batchMutex);
    if (!m_inScene)
        return false;
    m_inScene = false;
    // The other threads draw the scene while the caller goes on; it joins them where it next
    // needs the pixels. With one or two threads the caller's share is most of the work: the
    // scene is drawn here, its time the scene's rather than that of whatever reads it next.
    if (m_pool && m_pool->Count() >= kTilesOnTheirOwnFrom) {
        if (!m_drawing)
            StartTiles();
    } else if (m_pool) {
        Flush();
    }
    return true;
}

bool SoftDevice::Clear(const Rect* rects, int count, uint32_t flags, uint32_t argb, float z, uint32_t) {
    if (!m_target)
        return false;
    {
        // Other devices' queued draws into the same surfaces come first, as they would for a
        // fill of the surface.
        std::lock_guard reg(g_threadedMutex);
        for (SoftDevice* d : g_threadedDevices)
            if (d != this)
                d->Flush();
    }
    std::lock_guard lock(m_batchMutex);
    // While the last scene is being drawn or waits for its present, the clear (the next frame's
    // first) is made once they are, so that the caller goes on meanwhile.
    if (m_drawing || m_whenDrawn || m_runningWhenDrawn || !m_laterClears.empty()) {
        LaterClear later{{}, flags, argb, z, m_viewport};
        if (rects && count > 0)
            later.rects.assign(rects, rects + count);
        m_laterClears.push_back(std::move(later));
        return true;
    }
    ClearNow(rects, count, flags, argb, z);
    return true;
}

void SoftDevice::ClearNow(const Rect* rects, int count, uint32_t flags, uint32_t argb, float z) {
    std::lock_guard lock(m_batchMutex);
    // A queue of nothing but clears (frames never shown) would grow for ever.
    if (m_clears.size() >= kMaxQueuedClears)
        Flush();
    // With rasterising threads the clear waits in the queue behind the draws before it, and the
    // worker that takes a tile clears that tile's pixels.
    const bool queue = m_pool != nullptr;
    const Rect vp = ClipRect();
    auto fill = [&](Surface& s, const Rect& r, uint32_t pixel) {
        if (s.IsLocked())
            return;
        if (g_rasterCounting.load(std::memory_order_relaxed) && &s == m_target)
            CountClear(static_cast<uint64_t>(r.right - r.left) * static_cast<uint64_t>(r.bottom - r.top));
        if (queue) {
            if (m_keepStillFrames)
                NoteClear(s, r, pixel);
            Bin(static_cast<uint32_t>(m_clears.size()) | kClearItem, r);
            m_clears.push_back(QueuedClear{&s, r, pixel});
        } else {
            FillRows(s, r, pixel, r.top, r.bottom);
        }
        s.Touch();
    };
    auto clearOne = [&](Rect r) {
        r.left = std::max(r.left, vp.left);
        r.top = std::max(r.top, vp.top);
        r.right = std::min(r.right, vp.right);
        r.bottom = std::min(r.bottom, vp.bottom);
        if (r.Empty())
            return;
        if (flags & CLEAR_TARGET)
            fill(*m_target, r, PackARGB(m_target->Format(), argb));
        if ((flags & CLEAR_ZBUFFER) && m_depth) {
            uint32_t bits;
            std::memcpy(&bits, &z, 4);
            Rect dr{r.left, r.top, std::min(r.right, m_depth->Width()),
                    std::min(r.bottom, m_depth->Height())};
            if (!dr.Empty())
                fill(*m_depth, dr, bits);
        }
    };
    if (!rects || count <= 0)
        clearOne(vp);
    else
        for (int i = 0; i < count; ++i)
            clearOne(rects[i]);
    if (queue && !m_clears.empty() && !m_pending) {
        m_pending = true;
        detail::g_pendingDevices.fetch_add(1, std::memory_order_acq_rel);
    }
}

void SoftDevice::FillRows(Surface& s, const Rect& r, uint32_t pixel, int yLo, int yHi) {
    const int bytes = s.Format().bits / 8;
    if (bytes != 1 && bytes != 2 && bytes != 4)
        return;
    const int top = std::max(r.top, yLo), bottom = std::min(r.bottom, yHi);
    if (top >= bottom || r.left >= r.right)
        return;
    // The first row pixel by pixel, the others copied from it: a copy moves a vector register at
    // a time, where the fill stored each pixel on its own.
    const size_t length = static_cast<size_t>(r.right - r.left) * static_cast<size_t>(bytes);
    // The callers mark the surface changed (Touch) themselves: the writable accessor would widen
    // its changed rectangle from every rasterising thread at once.
    uint8_t* const first = const_cast<uint8_t*>(std::as_const(s).Bits()) +
                           static_cast<size_t>(top) * s.Pitch() + static_cast<size_t>(r.left) * bytes;
    if (bytes == 4)
        std::fill_n(reinterpret_cast<uint32_t*>(first), r.right - r.left, pixel);
    else if (bytes == 2)
        std::fill_n(reinterpret_cast<uint16_t*>(first), r.right - r.left, static_cast<uint16_t>(pixel));
    else
        std::memset(first, static_cast<int>(pixel & 0xFF), length);
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(first + static_cast<size_t>(y - top) * s.Pitch(), first, length);
}

void SoftDevice::SetRenderState(RenderState s, uint32_t value) {
    if (s < RenderState::Count)
        m_rs[static_cast<size_t>(s)] = value;
}
uint32_t SoftDevice::GetRenderState(RenderState s) const {
    return s < RenderState::Count ? m_rs[static_cast<size_t>(s)] : 0;
}
void SoftDevice::SetTextureStageState(int stage, StageState s, uint32_t value) {
    if (stage >= 0 && stage < kStages && s < StageState::Count)
        m_ts[stage][static_cast<size_t>(s)] = value;
}
uint32_t SoftDevice::GetTextureStageState(int stage, StageState s) const {
    return (stage >= 0 && stage < kStages && s < StageState::Count) ? m_ts[stage][static_cast<size_t>(s)] : 0;
}
bool SoftDevice::SetTexture(int stage, Surface* texture) {
    if (stage < 0 || stage >= kStages)
        return false;
    m_tex[stage] = texture;
    return true;
}
Surface* SoftDevice::GetTexture(int stage) const {
    return (stage >= 0 && stage < kStages) ? m_tex[stage] : nullptr;
}

void SoftDevice::SetLight(int index, const Light& light) {
    if (index >= 0 && index < 8)
        m_lights[index] = light;
}
void SoftDevice::LightEnable(int index, bool on) {
    if (index >= 0 && index < 8)
        m_lightOn[index] = on;
}

void SoftDevice::ResetStates() {
    m_rs.fill(0);
    auto set = [&](RenderState s, uint32_t v) { m_rs[static_cast<size_t>(s)] = v; };
    set(RenderState::ZEnable, 1);
    set(RenderState::ZWriteEnable, 1);
    set(RenderState::ZFunc, static_cast<uint32_t>(Cmp::LessEqual));
    set(RenderState::AlphaFunc, static_cast<uint32_t>(Cmp::Always));
    set(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
    set(RenderState::DestBlend, static_cast<uint32_t>(Blend::Zero));
    set(RenderState::CullMode, static_cast<uint32_t>(Cull::CCW));
    set(RenderState::TexturePerspective, 1);
    set(RenderState::FogDensity, 0x3F800000);
    set(RenderState::FogEnd, 0x3F800000);
    for (int s = 0; s < kStages; ++s) {
        auto& t = m_ts[s];
        t.fill(0);
        t[static_cast<size_t>(StageState::ColorOp)] =
            static_cast<uint32_t>(s == 0 ? TexOp::Modulate : TexOp::Disable);
        t[static_cast<size_t>(StageState::ColorArg1)] = TA_TEXTURE;
        t[static_cast<size_t>(StageState::ColorArg2)] = TA_CURRENT;
        t[static_cast<size_t>(StageState::AlphaOp)] =
            static_cast<uint32_t>(s == 0 ? TexOp::SelectArg1 : TexOp::Disable);
        t[static_cast<size_t>(StageState::AlphaArg1)] = TA_TEXTURE;
        t[static_cast<size_t>(StageState::AlphaArg2)] = TA_CURRENT;
        t[static_cast<size_t>(StageState::TexCoordIndex)] = static_cast<uint32_t>(s);
        t[static_cast<size_t>(StageState::AddressU)] = static_cast<uint32_t>(Address::Wrap);
        t[static_cast<size_t>(StageState::AddressV)] = static_cast<uint32_t>(Address::Wrap);
        t[static_cast<size_t>(StageState::MagFilter)] = static_cast<uint32_t>(Filter::Point);
        t[static_cast<size_t>(StageState::MinFilter)] = static_cast<uint32_t>(Filter::Point);
        t[static_cast<size_t>(StageState::MipFilter)] = static_cast<uint32_t>(Filter::None);
    }
}

Rect SoftDevice::ClipRect() const {
    Rect r{m_viewport.x, m_viewport.y, m_viewport.x + m_viewport.width, m_viewport.y + m_viewport.height};
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, m_target ? m_target->Width() : 0);
    r.bottom = std::min(r.bottom, m_target ? m_target->Height() : 0);
    return r;
}

} // namespace soft

namespace detail {
std::atomic<int> g_pendingDevices{0};
std::atomic<int> g_drawingDevices{0};
void FinishPendingDrawsSlow() {
    std::lock_guard lock(soft::g_threadedMutex);
    for (soft::SoftDevice* d : soft::g_threadedDevices)
        d->Flush();
}
} // namespace detail

void SetRasterTileForTests(int width, int height) {
    soft::g_testTileW.store(std::max(width, 0), std::memory_order_relaxed);
    soft::g_testTileH.store(std::max(height, 0), std::memory_order_relaxed);
}

std::unique_ptr<Device> CreateDevice(const Guid& deviceGuid, Surface* renderTarget) {
    if (!(deviceGuid == SoftwareDeviceGuid()) || !renderTarget)
        return nullptr;
    return std::make_unique<soft::SoftDevice>(renderTarget);
}

} // namespace plat::gfx
