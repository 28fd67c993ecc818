// The software rasteriser behind plat::gfx::Device.
//
// Triangles are scan-converted with pixel centres on whole coordinates and a top-left fill rule
// (a pixel is drawn when its centre lies on or right of the left edge and left of the right edge,
// on or below the top and above the bottom), so adjacent triangles never overlap or leave gaps.
// Attributes are planes over the triangle: depth and 1/w linear in screen space, texture
// coordinates divided by w per pixel (perspective-correct), colours linear (Gouraud).
// Texture coordinates are rounded to 1/256 texel before sampling, which keeps one-to-one
// texture mapping exact and every result reproducible.
#include "platform/gfx/Gfx.h"
#include "platform/gfx/GfxPending.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <emmintrin.h>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::gfx {

void Device::SetRenderStateF(RenderState s, float value) {
    // States are stored as 32-bit words, so a float travels as its bit pattern: 1.0f becomes
    // 0x3F800000, the form ResetStates uses for the fog defaults.
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    SetRenderState(s, bits);
}

namespace {

// Read when a draw's pipeline is built, so a change affects later draws and not those already
// queued. The flag guards no other data, which is why relaxed ordering is enough.
std::atomic<bool> g_specialisedSpans{true};

// States are kept for eight stages, though BuildPipeline looks at the first two. The span
// templates have a parameter of the same name that hides this constant.
constexpr int kStages = 8;

// Channels are plain ints so that a sum may pass 255 or fall below 0 until it is clamped.
struct Color {
    int r, g, b, a;
};

inline Color FromARGB(uint32_t c) {
    return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF),
            static_cast<int>(c >> 24)};
}
// Expects channels already in 0 to 255; a larger value would spill into the bits of its neighbour.
inline uint32_t ToARGB(const Color& c) {
    return static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 |
           static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b);
}
inline int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
/// a * b / 255, rounded.
inline int Mul8(int a, int b) {
    // Gives the rounded quotient without a division. For 100 and 50, t is 5128, t >> 8 is 20, and
    // 5148 >> 8 gives 20, as 5000 / 255 is 19.6. A factor of 255 returns the other operand
    // unchanged.
    int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

/// A vertex as the rasteriser sees it.
struct Vert {
    // These four stay together and in this order, since Draw copies them from the vertex as one
    // block of 16 bytes.
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    // Indexed by coordinate set; a vertex format with one set has it copied into both.
    float u[2], v[2];
};

// The order matters: FastSpan finds a set's u at A_U0 + 2 * set and its v right after it. A_W
// holds 1/w, or 1 without perspective, and A_F the fog factor.
enum Attr { A_Z, A_W, A_U0, A_V0, A_U1, A_V1, A_R, A_G, A_B, A_A, A_F, A_Count };

// Decides how pixels are read and written. For Other the spans are dropped, so such a target
// receives no pixels from draws.
enum class TargetKind { R565, R555, X8888, Other };

struct Sampler {
    const uint32_t* texels = nullptr;
    int width = 0, height = 0;
    // Set when colour keying is on and the texture has a key; a sample whose alpha is 0 then drops
    // the pixel.
    bool keyed = false;
    Filter magFilter = Filter::Linear, minFilter = Filter::Linear;
    Address addressU = Address::Wrap, addressV = Address::Wrap;
    uint32_t border = 0;
    int coordSet = 0;
};

struct StageSetup {
    TexOp colorOp, alphaOp;
    uint32_t colorArg1, colorArg2, alphaArg1, alphaArg2;
};

/// Threads that run one task on every worker index at once; the calling thread takes index 0.
class RasterPool {
  public:
    // Starts count - 1 threads, since index 0 is the thread that calls Run. They start in the
    // body, after the mutex and conditions they use have been constructed.
    explicit RasterPool(int count) : m_count(count) {
        for (int i = 1; i < count; ++i)
            m_threads.emplace_back([this, i] { Work(i); });
    }
    ~RasterPool() {
        {
            // The flag changes under the lock, so a worker that has just tested its condition
            // cannot fall asleep and miss the wake-up.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (auto& t : m_threads)
            t.join();
    }
    int Count() const { return m_count; }
    /// Runs task(i) for every i in [0, Count()) and returns when all are done.
    void Run(const std::function<void(int)>& task) {
        {
            // The task, the count and the generation change together under the lock, so a worker
            // that sees the new generation also sees the task belonging to it.
            std::lock_guard lock(m_mutex);
            m_task = &task;
            m_remaining = m_count - 1;
            ++m_generation;
        }
        m_wake.notify_all();
        task(0);
        std::unique_lock lock(m_mutex);
        // The task is held by pointer to the caller's object, so returning before the workers
        // finish would leave them calling something that may be gone.
        m_done.wait(lock, [&] { return m_remaining == 0; });
        m_task = nullptr;
    }

  private:
    void Work(int index) {
        // The last generation this worker ran. Comparing it with the shared one filters out
        // spurious wake-ups and keeps a fast worker from running the same task twice. None can be
        // missed, as Run waits for its workers before another task is set.
        uint64_t seen = 0;
        for (;;) {
            const std::function<void(int)>* task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
                if (m_stop)
                    return;
                seen = m_generation;
                task = m_task;
            }
            (*task)(index);
            // Taken again after the task, because the remaining count is a plain int shared by the
            // workers.
            std::lock_guard lock(m_mutex);
            if (--m_remaining == 0)
                m_done.notify_one();
        }
    }

    int m_count;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    const std::function<void(int)>* m_task = nullptr;
    uint64_t m_generation = 0;
    int m_remaining = 0;
    bool m_stop = false;
};

class SoftDevice;
/// Devices with rasterising threads, which may hold queued draws.
std::mutex g_threadedMutex;
// Guarded by g_threadedMutex. Where that mutex and a device's m_batchMutex are both taken here,
// the list's comes first; the reverse order could deadlock with FinishPendingDrawsSlow.
std::vector<SoftDevice*> g_threadedDevices;

class SoftDevice final : public Device {
  public:
    // The target is borrowed and has to outlive its use by the device. The first viewport covers
    // it whole.
    explicit SoftDevice(Surface* target) : m_target(target) {
        m_desc.guid = SoftwareDeviceGuid();
        m_desc.name = "Velmeria Software Rasteriser";
        m_desc.hardwareRasterization = false;
        m_desc.vertexFog = true;
        m_desc.linearMipLinear = false;
        m_desc.renderBitDepths = BD_16 | BD_32;
        m_desc.minTextureWidth = m_desc.minTextureHeight = 1;
        m_desc.maxTextureWidth = m_desc.maxTextureHeight = 2048;
        m_desc.maxTextureAspectRatio = 0;
        m_desc.maxTextureBlendStages = 2;
        m_desc.textureOpCaps =
            TEXOPCAPS_MODULATEALPHA_ADDCOLOR | TEXOPCAPS_BUMPENVMAP | TEXOPCAPS_BUMPENVMAPLUMINANCE;
        ResetStates();
        if (target)
            m_viewport = {0, 0, target->Width(), target->Height(), 0.0f, 1.0f};
    }

    // Going back to one thread draws what is queued, takes the device off the shared list and
    // joins the workers. The surfaces used by queued draws must therefore still exist at this
    // point.
    ~SoftDevice() override { SetRasterThreads(1); }

    const DeviceDesc& Desc() const override { return m_desc; }

    void SetRasterThreads(int count) override {
        // The queue has to be empty before the pool is replaced: Flush takes its worker count from
        // the pool, and with one thread there is no pool.
        Flush();
        // Zero or less asks for one thread per hardware thread; hardware_concurrency may itself
        // return 0 when it cannot tell, hence the minimum of 1.
        if (count <= 0)
            count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        count = std::min(count, 64);
        // No pool counts as one thread. Asking for the count already in use keeps the running
        // threads.
        if (count == (m_pool ? m_pool->Count() : 1))
            return;
        // Both locks are held while the pool changes, so another thread walking the list cannot
        // flush this device halfway through.
        std::lock_guard reg(g_threadedMutex);
        std::erase(g_threadedDevices, this);
        std::lock_guard lock(m_batchMutex);
        m_pool.reset();
        if (count > 1) {
            m_pool = std::make_unique<RasterPool>(count);
            g_threadedDevices.push_back(this);
        }
    }

    /// Draws the queued triangles: each worker takes the rows of its bands, and goes through
    /// the triangles in the order they were drawn, so every pixel sees the same sequence of
    /// writes as on one thread and the result is the same.
    void Flush() {
        std::lock_guard lock(m_batchMutex);
        if (m_tris.empty())
            return;
        // The pool exists here, since triangles are queued only when there is one. Without a pool
        // the queue is empty and the call has already returned.
        const int workers = m_pool->Count();
        // The workers read the queue without locking. This thread holds m_batchMutex until Run
        // returns, so no draw can add to the vectors or move their contents meanwhile.
        m_pool->Run([&](int worker) {
            for (const Tri& t : m_tris)
                Rows(m_pipes[t.pipe], t, worker, workers);
        });
        m_tris.clear();
        m_pipes.clear();
        // m_pending records whether this device is counted in g_pendingDevices, so the shared
        // count goes down once for each time it went up.
        if (m_pending) {
            m_pending = false;
            detail::g_pendingDevices.fetch_sub(1, std::memory_order_acq_rel);
        }
    }
    std::vector<PixelFormat> TextureFormats() const override {
        return {kFormat1555, kFormat4444, kFormat565, kFormat555, kFormat8888, kFormatBumpDuDv};
    }
    std::vector<PixelFormat> DepthFormats() const override { return {kFormatDepth32}; }

    bool SetRenderTarget(Surface* target) override {
        if (!target)
            return false;
        // Queued triangles must be drawn before the switch: their pipelines point into the old
        // target's pixels, while WriteTarget asks m_target for its format as it draws.
        Flush();
        m_target = target;
        return true;
    }
    Surface* GetRenderTarget() const override { return m_target; }
    void SetDepthBuffer(Surface* depth) override {
        // Queued pipelines hold raw pointers into the old depth buffer, which the caller may drop
        // after this call.
        Flush();
        m_depth = depth;
    }
    Surface* GetDepthBuffer() const override { return m_depth; }
    // No flush is needed, because each pipeline carries its own clip rectangle, copied when the
    // draw was made.
    bool SetViewport(const Viewport& vp) override {
        if (vp.width < 0 || vp.height < 0)
            return false;
        m_viewport = vp;
        return true;
    }

    // Fails when a scene is already open. The flag just pairs the two scene calls; Draw does not
    // consult it.
    bool BeginScene() override {
        if (m_inScene)
            return false;
        m_inScene = true;
        return true;
    }
    bool EndScene() override {
        if (!m_inScene)
            return false;
        m_inScene = false;
        return true;
    }

    bool Clear(const Rect* rects, int count, uint32_t flags, uint32_t argb, float z, uint32_t) override {
        if (!m_target)
            return false;
        // Earlier draws must land before the clear, or they would be painted over the cleared
        // surface later.
        Flush();
        // Clearing stays inside the viewport and the target: a rectangle from 0 to 100 with a
        // viewport from 20 to 80 clears 20 to 80.
        Rect vp = ClipRect();
        auto clearOne = [&](Rect r) {
            r.left = std::max(r.left, vp.left);
            r.top = std::max(r.top, vp.top);
            r.right = std::min(r.right, vp.right);
            r.bottom = std::min(r.bottom, vp.bottom);
            if (r.Empty())
                return;
            if (flags & CLEAR_TARGET)
                m_target->Fill(&r, PackARGB(m_target->Format(), argb));
            if ((flags & CLEAR_ZBUFFER) && m_depth) {
                // The depth buffer holds floats but is filled with 32-bit words, so z is passed as
                // its bits; 1.0f becomes 0x3F800000.
                uint32_t bits;
                std::memcpy(&bits, &z, 4);
                // The depth buffer may be smaller than the target, so the rectangle is cut to it
                // separately.
                Rect dr{r.left, r.top, std::min(r.right, m_depth->Width()),
                        std::min(r.bottom, m_depth->Height())};
                if (!dr.Empty())
                    m_depth->Fill(&dr, bits);
            }
        };
        // With no list, or a count of zero or less, the whole viewport is cleared.
        if (!rects || count <= 0)
            clearOne(vp);
        else
            for (int i = 0; i < count; ++i)
                clearOne(rects[i]);
        return true;
    }

    // Takes effect at the next draw, when BuildPipeline reads the array; queued draws keep the
    // values they were made with. A state outside the range is ignored.
    void SetRenderState(RenderState s, uint32_t value) override {
        if (s < RenderState::Count)
            m_rs[static_cast<size_t>(s)] = value;
    }
    uint32_t GetRenderState(RenderState s) const override {
        return s < RenderState::Count ? m_rs[static_cast<size_t>(s)] : 0;
    }
    void SetTextureStageState(int stage, StageState s, uint32_t value) override {
        if (stage >= 0 && stage < kStages && s < StageState::Count)
            m_ts[stage][static_cast<size_t>(s)] = value;
    }
    uint32_t GetTextureStageState(int stage, StageState s) const override {
        return (stage >= 0 && stage < kStages && s < StageState::Count) ? m_ts[stage][static_cast<size_t>(s)]
                                                                        : 0;
    }
    // The surface is borrowed, and null unbinds the stage. Queued draws hold their own texel
    // pointers, so changing the binding does not disturb them.
    bool SetTexture(int stage, Surface* texture) override {
        if (stage < 0 || stage >= kStages)
            return false;
        m_tex[stage] = texture;
        return true;
    }
    Surface* GetTexture(int stage) const override {
        return (stage >= 0 && stage < kStages) ? m_tex[stage] : nullptr;
    }

    void SetTransform(TransformType t, const Matrix4& m) override { m_transforms[static_cast<int>(t)] = m; }
    void SetLight(int index, const Light& light) override {
        if (index >= 0 && index < 8)
            m_lights[index] = light;
    }
    void LightEnable(int index, bool on) override {
        if (index >= 0 && index < 8)
            m_lightOn[index] = on;
    }

    bool DrawPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices, int count) override {
        // Without indices the vertices are taken in order, so the vertex count also serves as the
        // index count.
        return Draw(type, fvf, vertices, count, nullptr, count);
    }
    bool DrawIndexedPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices, int vertexCount,
                              const uint16_t* indices, int indexCount) override {
        if (!indices)
            return false;
        return Draw(type, fvf, vertices, vertexCount, indices, indexCount);
    }

  private:
    void ResetStates() {
        // Clears first, so states not named below start at 0, which leaves blending, fog, alpha
        // test and colour keying off. The fog values 0x3F800000 are the bits of 1.0f.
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
            // Stage 0 modulates and the later ones are disabled, so the cascade ends after the
            // first stage until a caller enables more.
            t[static_cast<size_t>(StageState::ColorOp)] =
                static_cast<uint32_t>(s == 0 ? TexOp::Modulate : TexOp::Disable);
            t[static_cast<size_t>(StageState::ColorArg1)] = TA_TEXTURE;
            t[static_cast<size_t>(StageState::ColorArg2)] = TA_CURRENT;
            t[static_cast<size_t>(StageState::AlphaOp)] =
                static_cast<uint32_t>(s == 0 ? TexOp::SelectArg1 : TexOp::Disable);
            t[static_cast<size_t>(StageState::AlphaArg1)] = TA_TEXTURE;
            t[static_cast<size_t>(StageState::AlphaArg2)] = TA_CURRENT;
            // BuildPipeline keeps the lowest bit of this index, so stages 0 and 1 read sets 0 and
            // 1 by default.
            t[static_cast<size_t>(StageState::TexCoordIndex)] = static_cast<uint32_t>(s);
            t[static_cast<size_t>(StageState::AddressU)] = static_cast<uint32_t>(Address::Wrap);
            t[static_cast<size_t>(StageState::AddressV)] = static_cast<uint32_t>(Address::Wrap);
            t[static_cast<size_t>(StageState::MagFilter)] = static_cast<uint32_t>(Filter::Point);
            t[static_cast<size_t>(StageState::MinFilter)] = static_cast<uint32_t>(Filter::Point);
            t[static_cast<size_t>(StageState::MipFilter)] = static_cast<uint32_t>(Filter::None);
        }
    }

    uint32_t RS(RenderState s) const { return m_rs[static_cast<size_t>(s)]; }
    uint32_t TS(int stage, StageState s) const { return m_ts[stage][static_cast<size_t>(s)]; }

    // The viewport cut to the target. With a target 640 wide, a viewport at -10 and 700 wide gives
    // 0 to 640. A viewport wholly outside gives a rectangle with right before left, which Clear,
    // SetUp and Rows treat as empty. Without a target the right and bottom edges are at most 0.
    Rect ClipRect() const {
        Rect r{m_viewport.x, m_viewport.y, m_viewport.x + m_viewport.width, m_viewport.y + m_viewport.height};
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, m_target ? m_target->Width() : 0);
        r.bottom = std::min(r.bottom, m_target ? m_target->Height() : 0);
        return r;
    }

    // ---- per-draw set-up ----

    struct Plane;
    struct Pipeline;
    using SpanFn = void (SoftDevice::*)(const Pipeline&, const Plane&, int y, int x0, int x1);

    /// Blending of the specialised span loops.
    enum FastBlend { FB_None, FB_Add, FB_Alpha };
    /// Depth handling of the specialised span loops (the test is always less-or-equal).
    enum FastDepth { FZ_None, FZ_Test, FZ_TestWrite };

    // A copy of the states one draw needs, taken once by BuildPipeline, so that queued triangles
    // are not touched by later state changes. The pixels, depths and texels are not copied: they
    // are raw pointers into surfaces, which must stay valid until the triangles are drawn.
    struct Pipeline {
        int stageCount = 0;
        StageSetup stages[2];
        Sampler samplers[2];
        bool hasTexture[2] = {false, false};
        bool zTest = false, zWrite = false;
        Cmp zFunc = Cmp::LessEqual;
        bool alphaTest = false;
        Cmp alphaFunc = Cmp::Always;
        int alphaRef = 0;
        bool blend = false;
        Blend src = Blend::One, dst = Blend::Zero;
        bool colorKey = false;
        int fastAlpha = -1; ///< single modulating stage: 0 modulate, 1 texture, 2 diffuse alpha
        bool fog = false;
        Color fogColor{0, 0, 0, 0};
        bool perspective = true;
        TargetKind target = TargetKind::Other;
        Cull cull = Cull::None;
        uint8_t* colorBits = nullptr;
        int colorPitch = 0;
        uint8_t* depthBits = nullptr;
        // The size is kept apart from the target's because the buffer may be smaller; the general
        // loop draws pixels beyond it without a depth test.
        int depthPitch = 0, depthW = 0, depthH = 0;
        Rect clip;
        /// The span loop specialised for this draw's states; none: the general loop.
        SpanFn fast = nullptr;
        int stage0Alpha = 0;  ///< as fastAlpha, for the specialised loops
        int alphaAtLeast = 0; ///< the alpha test as "alpha >= this" (0 passes everything)
        uint32_t alphaOr = 0; ///< set in every written pixel of a target without alpha
    };

    /// Picks a specialised span loop when the draw's states are those the client's frames use:
    /// a 32-bit target, stage 0 modulating a texture by the diffuse colour, optionally stage 1
    /// adding a light map (modulate alpha, add colour), an alpha test of "greater or equal",
    /// no blending, additive or alpha blending, and a less-or-equal depth test.
    void ChooseFastSpan(Pipeline& p, int stage0Alpha) {
        // Each early return below leaves this null, and Span then falls back to the general loop.
        p.fast = nullptr;
        if (!g_specialisedSpans.load(std::memory_order_relaxed) || p.target != TargetKind::X8888 ||
            stage0Alpha < 0 || !p.hasTexture[0])
            return;
        int stages = 1;
        if (p.stageCount == 2) {
            const StageSetup& st = p.stages[1];
            // Stage 1's alpha operation must be disabled, since the loop passes stage 0's alpha
            // through unchanged.
            if (!p.hasTexture[1] || st.colorOp != TexOp::ModulateAlphaAddColor ||
                st.colorArg1 != TA_TEXTURE || st.colorArg2 != TA_CURRENT || st.alphaOp != TexOp::Disable)
                return;
            stages = 2;
        }
        // Always needs no test and is expressed as a threshold of 0. Other comparisons cannot be
        // written as a minimum alpha in this form and go to the general loop.
        if (p.alphaTest && p.alphaFunc != Cmp::GreaterEqual && p.alphaFunc != Cmp::Always)
            return;
        p.alphaAtLeast = p.alphaTest && p.alphaFunc == Cmp::GreaterEqual ? p.alphaRef : 0;
        FastBlend blend = FB_None;
        if (p.blend) {
            // The two "both" factors are first written out as a plain pair, so BothSrcAlpha is
            // recognised as ordinary alpha blending. One with Zero simply replaces the destination
            // and stays FB_None.
            const Blend dst = DestOf(p.src, p.dst);
            const Blend src = p.src == Blend::BothSrcAlpha      ? Blend::SrcAlpha
                              : p.src == Blend::BothInvSrcAlpha ? Blend::InvSrcAlpha
                                                                : p.src;
            if (src == Blend::One && dst == Blend::One)
                blend = FB_Add;
            else if (src == Blend::SrcAlpha && dst == Blend::InvSrcAlpha)
                blend = FB_Alpha;
            else if (!(src == Blend::One && dst == Blend::Zero))
                return;
        }
        FastDepth depth = FZ_None;
        if (p.zTest) {
            // The loops assume the depth buffer covers the whole target.
            if (p.zFunc != Cmp::LessEqual || p.depthW < m_target->Width() || p.depthH < m_target->Height())
                return;
            depth = p.zWrite ? FZ_TestWrite : FZ_Test;
        }
        p.stage0Alpha = stage0Alpha;
        // On a target without alpha the top byte is filled with 255, the same as WriteTarget does.
        p.alphaOr = m_target->Format().aMask ? 0u : 0xFF000000u;
        // The index order has to match the Fill templates: stages, fog, blend, depth. Two stages
        // with fog, additive blending and a depth test without writes is entry [1][1][1][1].
        p.fast = FastSpanTable()[stages - 1][p.fog ? 1 : 0][blend][depth];
    }

    using FastTable = std::array<std::array<std::array<std::array<SpanFn, 3>, 3>, 2>, 2>;
    // Holds the 36 loops (2 stage counts, 2 fog states, 3 blends, 3 depth modes). It is built on
    // first use, and the language makes that initialisation happen once even when threads race for
    // it.
    static const FastTable& FastSpanTable() {
        static const FastTable table = [] {
            FastTable t{};
            Fill<1>(t[0]);
            Fill<2>(t[1]);
            return t;
        }();
        return table;
    }
    // The Fill templates turn each array index into a template argument, one dimension at a time,
    // so the states become compile-time constants inside FastSpan.
    template <int kStages> static void Fill(std::array<std::array<std::array<SpanFn, 3>, 3>, 2>& t) {
        FillFog<kStages, false>(t[0]);
        FillFog<kStages, true>(t[1]);
    }
    template <int kStages, bool kFog> static void FillFog(std::array<std::array<SpanFn, 3>, 3>& t) {
        FillBlend<kStages, kFog, FB_None>(t[FB_None]);
        FillBlend<kStages, kFog, FB_Add>(t[FB_Add]);
        FillBlend<kStages, kFog, FB_Alpha>(t[FB_Alpha]);
    }
    template <int kStages, bool kFog, int kBlend> static void FillBlend(std::array<SpanFn, 3>& t) {
        t[FZ_None] = &SoftDevice::FastSpan<kStages, kFog, kBlend, FZ_None>;
        t[FZ_Test] = &SoftDevice::FastSpan<kStages, kFog, kBlend, FZ_Test>;
        t[FZ_TestWrite] = &SoftDevice::FastSpan<kStages, kFog, kBlend, FZ_TestWrite>;
    }

    bool BuildPipeline(Pipeline& p) {
        // Drawing needs the target's pixels, so a draw on a locked target fails rather than
        // writing under whoever holds the lock.
        if (!m_target || m_target->IsLocked())
            return false;
        const PixelFormat& f = m_target->Format();
        if (f == kFormat565)
            p.target = TargetKind::R565;
        else if (f == kFormat555 || f == kFormat1555)
            p.target = TargetKind::R555;
        else if (f.bits == 32 && f.rMask == 0xFF0000 && f.gMask == 0xFF00 && f.bMask == 0xFF)
            p.target = TargetKind::X8888;
        else
            p.target = TargetKind::Other;
        p.clip = ClipRect();
        p.colorBits = m_target->Bits();
        p.colorPitch = m_target->Pitch();
        // Depth testing needs both the state and a buffer, and depth is written only where it is
        // also tested. Switching off ZEnable therefore stops writes whatever ZWriteEnable says.
        p.zTest = RS(RenderState::ZEnable) != 0 && m_depth != nullptr;
        p.zWrite = p.zTest && RS(RenderState::ZWriteEnable) != 0;
        p.zFunc = static_cast<Cmp>(RS(RenderState::ZFunc));
        if (p.zTest) {
            p.depthBits = m_depth->Bits();
            p.depthPitch = m_depth->Pitch();
            p.depthW = m_depth->Width();
            p.depthH = m_depth->Height();
        }
        p.alphaTest = RS(RenderState::AlphaTestEnable) != 0;
        p.alphaFunc = static_cast<Cmp>(RS(RenderState::AlphaFunc));
        p.alphaRef = static_cast<int>(RS(RenderState::AlphaRef) & 0xFF);
        p.blend = RS(RenderState::AlphaBlendEnable) != 0;
        p.src = static_cast<Blend>(RS(RenderState::SrcBlend));
        p.dst = static_cast<Blend>(RS(RenderState::DestBlend));
        p.colorKey = RS(RenderState::ColorKeyEnable) != 0;
        p.fog = RS(RenderState::FogEnable) != 0;
        p.fogColor = FromARGB(RS(RenderState::FogColor));
        p.perspective = RS(RenderState::TexturePerspective) != 0;
        p.cull = static_cast<Cull>(RS(RenderState::CullMode));
        p.stageCount = 0;
        // stageCount ends as the number of leading active stages. If stage 0 is disabled it stays
        // 0 and the diffuse colour is drawn alone; stage 0 without a texture still counts.
        for (int s = 0; s < 2; ++s) {
            auto op = static_cast<TexOp>(TS(s, StageState::ColorOp));
            // A later stage without a texture ends the cascade as if disabled.
            if (op == TexOp::Disable || (s > 0 && !m_tex[s]))
                break;
            StageSetup& st = p.stages[s];
            st.colorOp = op;
            st.colorArg1 = TS(s, StageState::ColorArg1);
            st.colorArg2 = TS(s, StageState::ColorArg2);
            st.alphaOp = static_cast<TexOp>(TS(s, StageState::AlphaOp));
            st.alphaArg1 = TS(s, StageState::AlphaArg1);
            st.alphaArg2 = TS(s, StageState::AlphaArg2);
            Sampler& sm = p.samplers[s];
            Surface* t = m_tex[s];
            p.hasTexture[s] = t != nullptr && t->Width() > 0 && t->Height() > 0;
            if (p.hasTexture[s]) {
                sm.keyed = p.colorKey && t->ColorKey().has_value();
                // Queued draws still read the texture's decoded texels as they were.
                if (!t->DecodedIsCurrent(sm.keyed))
                    Flush();
                // Must follow the flush above: decoding may replace the texels that queued
                // triangles still point to.
                sm.texels = t->DecodedARGB(sm.keyed);
                sm.width = t->Width();
                sm.height = t->Height();
            }
            sm.magFilter = static_cast<Filter>(TS(s, StageState::MagFilter));
            sm.minFilter = static_cast<Filter>(TS(s, StageState::MinFilter));
            sm.addressU = static_cast<Address>(TS(s, StageState::AddressU));
            sm.addressV = static_cast<Address>(TS(s, StageState::AddressV));
            sm.border = TS(s, StageState::BorderColor);
            // Only two coordinate sets exist, so the low bit is enough and keeps the index inside
            // Vert's arrays.
            sm.coordSet = TS(s, StageState::TexCoordIndex) & 1;
            p.stageCount = s + 1;
        }
        // Stays -1 unless stage 0 multiplies the texture by the diffuse colour. The arguments may
        // come in either order, as the product is the same. They are compared whole, so a
        // complemented or alpha-replicated argument does not match and takes the general path.
        int stage0Alpha = -1;
        if (p.stageCount >= 1) {
            const StageSetup& st = p.stages[0];
            const bool td = (st.colorArg1 == TA_TEXTURE && st.colorArg2 == TA_DIFFUSE) ||
                            (st.colorArg1 == TA_DIFFUSE && st.colorArg2 == TA_TEXTURE);
            const bool atd = (st.alphaArg1 == TA_TEXTURE && st.alphaArg2 == TA_DIFFUSE) ||
                             (st.alphaArg1 == TA_DIFFUSE && st.alphaArg2 == TA_TEXTURE);
            if (st.colorOp == TexOp::Modulate && td) {
                if (st.alphaOp == TexOp::Modulate && atd)
                    stage0Alpha = 0;
                else if (st.alphaOp == TexOp::SelectArg1 && st.alphaArg1 == TA_TEXTURE)
                    stage0Alpha = 1;
                else if (st.alphaOp == TexOp::SelectArg1 && st.alphaArg1 == TA_DIFFUSE)
                    stage0Alpha = 2;
                else if (st.alphaOp == TexOp::SelectArg2 && st.alphaArg2 == TA_TEXTURE)
                    stage0Alpha = 1;
                else if (st.alphaOp == TexOp::SelectArg2 && st.alphaArg2 == TA_DIFFUSE)
                    stage0Alpha = 2;
            }
        }
        // Span picks SpanT<true> from this value, and that loop computes one stage, so it is not
        // set when a second stage is active. ChooseFastSpan gets the value in both cases.
        if (p.stageCount == 1)
            p.fastAlpha = stage0Alpha;
        ChooseFastSpan(p, stage0Alpha);
        return true;
    }

    bool Draw(PrimitiveType type, uint32_t fvf, const void* vertices, int vertexCount,
              const uint16_t* indices, int indexCount) {
        // A draw of nothing succeeds, even with a null pointer; null vertices with non-zero
        // counts, or a negative count without a zero one, fail.
        if (!vertices || vertexCount <= 0 || indexCount <= 0)
            return vertexCount == 0 || indexCount == 0;
        // 32 bytes are position and 1/w (16), two colours (8) and one coordinate pair (8); the
        // longer format adds a second pair.
        size_t stride;
        if (fvf == FVF_TLVERTEX)
            stride = 32;
        else if (fvf == FVF_TLVERTEX2)
            stride = 40;
        else
            return false;
        if (type != PrimitiveType::TriangleList && type != PrimitiveType::TriangleStrip &&
            type != PrimitiveType::TriangleFan)
            return false;
        std::lock_guard lock(m_batchMutex);
        Pipeline p;
        if (!BuildPipeline(p))
            return false;
        // With rasterising threads the triangles are queued and drawn together later.
        const bool queue = m_pool != nullptr;
        // Read after BuildPipeline, which may flush and so empty the vector. An index taken
        // earlier could point past the pipeline pushed below.
        const auto pipe = static_cast<uint32_t>(m_pipes.size());
        if (queue)
            m_pipes.push_back(p);
        const uint8_t* base = static_cast<const uint8_t*>(vertices);
        // Copies a vertex out with memcpy, so the caller's memory needs no particular alignment.
        // An index outside the vertex count is refused before anything is read.
        auto fetch = [&](int i, Vert& v) -> bool {
            int idx = indices ? indices[i] : i;
            if (idx < 0 || idx >= vertexCount)
                return false;
            const uint8_t* s = base + stride * static_cast<size_t>(idx);
            std::memcpy(&v.x, s, 16);
            std::memcpy(&v.diffuse, s + 16, 4);
            std::memcpy(&v.specular, s + 20, 4);
            std::memcpy(&v.u[0], s + 24, 4);
            std::memcpy(&v.v[0], s + 28, 4);
            if (stride == 40) {
                std::memcpy(&v.u[1], s + 32, 4);
                std::memcpy(&v.v[1], s + 36, 4);
            } else {
                // A stage set to read coordinate set 1 then gets the one set there is.
                v.u[1] = v.u[0];
                v.v[1] = v.v[0];
            }
            return true;
        };
        int triangles = 0;
        switch (type) {
        case PrimitiveType::TriangleList:
            // Leftover indices are ignored: 7 make two triangles.
            triangles = indexCount / 3;
            break;
        default:
            // Each vertex after the second adds a triangle, so 5 make three. With fewer than three
            // the count is zero or negative and the loop does not run.
            triangles = indexCount - 2;
            break;
        }
        Vert a, b, c;
        for (int t = 0; t < triangles; ++t) {
            int i0, i1, i2;
            if (type == PrimitiveType::TriangleList) {
                i0 = 3 * t, i1 = 3 * t + 1, i2 = 3 * t + 2;
            } else if (type == PrimitiveType::TriangleStrip) {
                // Odd triangles of a strip are turned round so all keep the winding of the first.
                if (t & 1)
                    i0 = t + 1, i1 = t, i2 = t + 2;
                else
                    i0 = t, i1 = t + 1, i2 = t + 2;
            } else {
                // A fan's triangles share vertex 0: the first is 0, 1, 2 and the next 0, 2, 3.
                i0 = 0, i1 = t + 1, i2 = t + 2;
            }
            if (!fetch(i0, a) || !fetch(i1, b) || !fetch(i2, c))
                return false;
            // Holds copies of its corners, so the caller may reuse the vertex memory as soon as
            // the draw returns, even when the triangle is queued.
            Tri tri;
            if (!SetUp(p, a, b, c, tri))
                continue;
            if (queue) {
                tri.pipe = pipe;
                m_tris.push_back(tri);
            } else {
                Rows(p, tri, 0, 1);
            }
        }
        // The device is counted once however many draws it queues; Flush takes it off again.
        if (queue && !m_tris.empty() && !m_pending) {
            m_pending = true;
            detail::g_pendingDevices.fetch_add(1, std::memory_order_acq_rel);
        }
        m_target->Touch();
        return true;
    }

    // ---- triangle set-up and scan conversion ----

    struct Plane {
        // Attribute k at pixel (x, y) is a0[k] + dx[k] * (x - x0) + dy[k] * (y - y0), where (x0,
        // y0) is the triangle's first vertex as drawn.
        float a0[A_Count], dx[A_Count], dy[A_Count];
        float x0, y0;
        bool minify[2] = {false, false};
    };

    /// A triangle ready for scan conversion.
    struct Tri {
        Plane pl;
        Vert top, mid, bot;
        // Already cut to the clip rectangle; yStart is the first row and yEnd is one past the
        // last.
        int yStart, yEnd;
        uint32_t pipe; ///< its draw's pipeline, while queued
    };

    /// Culls a triangle and works out its planes; false when nothing of it is drawn.
    bool SetUp(const Pipeline& p, const Vert& v0, const Vert& v1, const Vert& v2, Tri& tri) {
        // Twice the signed area: (0,0), (10,0), (0,10) gives 100. Zero would be divided by below,
        // and a NaN or infinite coordinate in x or y shows up here as a result that is not finite.
        const float area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
        if (area == 0.0f || !std::isfinite(area))
            return false;
        // Screen y points down, so a positive area is a clockwise triangle.
        if (p.cull == Cull::CW && area > 0.0f)
            return false;
        if (p.cull == Cull::CCW && area < 0.0f)
            return false;

        const Vert* vs[3] = {&v0, &v1, &v2};
        float attr[3][A_Count];
        for (int i = 0; i < 3; ++i) {
            const Vert& v = *vs[i];
            // Coordinates multiplied by 1/w are linear on the screen and can be stepped; the span
            // loops divide it out again. Without perspective the factor is 1 and the division
            // changes nothing.
            float w = p.perspective ? v.rhw : 1.0f;
            attr[i][A_Z] = v.z;
            attr[i][A_W] = w;
            attr[i][A_U0] = v.u[0] * w;
            attr[i][A_V0] = v.v[0] * w;
            attr[i][A_U1] = v.u[1] * w;
            attr[i][A_V1] = v.v[1] * w;
            attr[i][A_R] = static_cast<float>((v.diffuse >> 16) & 0xFF);
            attr[i][A_G] = static_cast<float>((v.diffuse >> 8) & 0xFF);
            attr[i][A_B] = static_cast<float>(v.diffuse & 0xFF);
            attr[i][A_A] = static_cast<float>(v.diffuse >> 24);
            // The fog factor is the top byte of the specular colour: 255 keeps the pixel's colour
            // and 0 replaces it with the fog colour.
            attr[i][A_F] = static_cast<float>(v.specular >> 24);
        }
        Plane& pl = tri.pl;
        const float dy1 = v1.y - v0.y, dy2 = v2.y - v0.y, dx1 = v1.x - v0.x, dx2 = v2.x - v0.x;
        for (int k = 0; k < A_Count; ++k) {
            const float d1 = attr[1][k] - attr[0][k], d2 = attr[2][k] - attr[0][k];
            // Solves for the two slopes that pass through the three corners. With corners (0,0),
            // (10,0), (0,10) and values 0, 10, 0, dx is (10 * 10 - 0) / 100 = 1 and dy is 0. Being
            // divided by the signed area, the slopes come out right for either winding.
            pl.dx[k] = (d1 * dy2 - d2 * dy1) / area;
            pl.dy[k] = (d2 * dx1 - d1 * dx2) / area;
            pl.a0[k] = attr[0][k];
        }
        pl.x0 = v0.x;
        pl.y0 = v0.y;
        // Minification when a screen pixel covers more than one texel of a stage's texture.
        for (int s = 0; s < p.stageCount; ++s) {
            if (!p.hasTexture[s])
                continue;
            const int set = p.samplers[s].coordSet;
            const float du1 = (v1.u[set] - v0.u[set]) * p.samplers[s].width;
            const float du2 = (v2.u[set] - v0.u[set]) * p.samplers[s].width;
            const float dv1 = (v1.v[set] - v0.v[set]) * p.samplers[s].height;
            const float dv2 = (v2.v[set] - v0.v[set]) * p.samplers[s].height;
            // Twice the triangle's area in texels, directly comparable with area. A 64-texel
            // square texture on a 32-pixel square gives 4096 against 1024 and counts as minified.
            // The small margin in the test keeps rounding from switching filters on one-to-one
            // mapping.
            const float texArea = std::fabs(du1 * dv2 - du2 * dv1);
            pl.minify[s] = texArea > std::fabs(area) * 1.0001f;
        }

        // Sort by y for the edge walk.
        if (vs[1]->y < vs[0]->y)
            std::swap(vs[0], vs[1]);
        if (vs[2]->y < vs[1]->y)
            std::swap(vs[1], vs[2]);
        if (vs[1]->y < vs[0]->y)
            std::swap(vs[0], vs[1]);
        // Only the corners are put in order of y. The planes were worked out from the vertices as
        // given, so sorting does not change them.
        tri.top = *vs[0];
        tri.mid = *vs[1];
        tri.bot = *vs[2];
        // A row belongs to the triangle when its centre is at or below the top and above the
        // bottom: from 10.0 to 20.0 that is rows 10 to 19, and a triangle starting at 20.0 takes
        // row 20. A top of 10.2 starts at row 11.
        tri.yStart = std::max(static_cast<int>(std::ceil(tri.top.y)), p.clip.top);
        tri.yEnd = std::min(static_cast<int>(std::ceil(tri.bot.y)), p.clip.bottom); // exclusive
        return tri.yStart < tri.yEnd;
    }

    /// Rows at which every rasterising thread takes over from the one before.
    static constexpr int kBandShift = 3;

    /// Scan-converts a triangle's rows, or with several workers those of one worker's bands.
    void Rows(const Pipeline& p, const Tri& t, int worker, int workers) {
        const Vert &top = t.top, &mid = t.mid, &bot = t.bot;
        const Rect& clip = p.clip;
        for (int y = t.yStart; y < t.yEnd; ++y) {
            // Rows go out in bands of eight: with 4 workers, rows 0 to 7 go to worker 0, 8 to 15
            // to worker 1, and 32 to 39 to worker 0 again. No row has two owners, so pixels and
            // depths need no locking.
            if (workers > 1 && (y >> kBandShift) % workers != worker)
                continue;
            const float fy = static_cast<float>(y);
            // The edge from top to bottom crosses all the rows; the other side is made of two
            // edges that meet at mid.
            const float xLong = EdgeX(top, bot, fy);
            // A row exactly at mid uses the lower edge. With a flat top the upper edge is
            // therefore not consulted, and with a flat bottom the lower one is not.
            const float xShort = fy < mid.y ? EdgeX(top, mid, fy) : EdgeX(mid, bot, fy);
            // The middle corner may lie on either side of the long edge, so left and right are
            // settled here for each row.
            float xl = std::min(xLong, xShort), xr = std::max(xLong, xShort);
            // Rounding up on both sides gives the left-inclusive fill: edges at 3.0 and 7.0 draw
            // pixels 3 to 6, and the neighbour sharing the edge at 7.0 starts with pixel 7.
            int x0 = static_cast<int>(std::ceil(xl));
            int x1 = static_cast<int>(std::ceil(xr)); // exclusive
            x0 = std::max(x0, clip.left);
            x1 = std::min(x1, clip.right);
            if (x0 < x1)
                Span(p, t.pl, y, x0, x1);
        }
    }

    static float EdgeX(const Vert& a, const Vert& b, float y) {
        if (b.y == a.y)
            return a.x;
        // Neighbouring triangles walk a shared sloping edge from its upper end with the same
        // arithmetic, so they get the same x and the pixels beside it are drawn once.
        return a.x + (y - a.y) * ((b.x - a.x) / (b.y - a.y));
    }

    // a is the new depth and b the stored one. Always and unknown values both reach the default
    // and pass.
    static bool Compare(Cmp f, float a, float b) {
        switch (f) {
        case Cmp::Never:
            return false;
        case Cmp::Less:
            return a < b;
        case Cmp::Equal:
            return a == b;
        case Cmp::LessEqual:
            return a <= b;
        case Cmp::Greater:
            return a > b;
        case Cmp::NotEqual:
            return a != b;
        case Cmp::GreaterEqual:
            return a >= b;
        default:
            return true;
        }
    }
    // As Compare, on whole numbers: a is the pixel's alpha and b the reference value.
    static bool CompareI(Cmp f, int a, int b) {
        switch (f) {
        case Cmp::Never:
            return false;
        case Cmp::Less:
            return a < b;
        case Cmp::Equal:
            return a == b;
        case Cmp::LessEqual:
            return a <= b;
        case Cmp::Greater:
            return a > b;
        case Cmp::NotEqual:
            return a != b;
        case Cmp::GreaterEqual:
            return a >= b;
        default:
            return true;
        }
    }

    static int AddressCoord(int i, int size, Address mode, bool& outside) {
        switch (mode) {
        case Address::Wrap:
            i %= size;
            // The remainder keeps the sign of i, so -1 in a texture 64 wide gives -1 and has to be
            // moved to 63.
            return i < 0 ? i + size : i;
        case Address::Mirror: {
            // One period is the texture followed by its mirror image. With size 4, positions 4, 5
            // and 7 give texels 3, 2 and 0, and -1 becomes 7 and so texel 0.
            int period = 2 * size;
            int m = i % period;
            if (m < 0)
                m += period;
            return m < size ? m : period - 1 - m;
        }
        case Address::Border:
            if (i < 0 || i >= size) {
                // The returned 0 is a valid index, but Texel gives back the border colour instead.
                // The flag is only set here, not cleared, so a miss in u survives the call for v.
                outside = true;
                return 0;
            }
            return i;
        default:
            // Other modes clamp to the nearest edge texel.
            return i < 0 ? 0 : (i >= size ? size - 1 : i);
        }
    }

    static uint32_t Texel(const Sampler& s, int x, int y) {
        bool outside = false;
        int tx = AddressCoord(x, s.width, s.addressU, outside);
        int ty = AddressCoord(y, s.height, s.addressV, outside);
        if (outside)
            return s.border;
        return s.texels[static_cast<size_t>(ty) * s.width + tx];
    }

    /// Rounds to the nearest whole number, halves away from zero.
    static inline int Round(float x) { return static_cast<int>(x >= 0.0f ? x + 0.5f : x - 0.5f); }

    static inline uint32_t Bilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, int fx, int fy) {
        // The four weights add up to 65536. With fx = 64 and fy = 0, the left texel weighs 49152
        // and the right one 16384.
        const int w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
        // Two channels at a time: red and blue, then alpha and green, each in 16-bit lanes.
        auto mix = [&](uint32_t mask, int shift) {
            const uint64_t a = ((t00 >> shift) & mask), b = ((t10 >> shift) & mask),
                           c = ((t01 >> shift) & mask), d = ((t11 >> shift) & mask);
            // The 32768 rounds to the nearest value. Between 0 and 255 with fx = 64, the sum is
            // 255 * 16384 + 32768 = 4210688, and shifting by 16 gives 64.
            const uint64_t lo =
                ((a & 0xFF) * w00 + (b & 0xFF) * w10 + (c & 0xFF) * w01 + (d & 0xFF) * w11 + 32768) >> 16;
            const uint64_t hi =
                ((a >> 16) * w00 + (b >> 16) * w10 + (c >> 16) * w01 + (d >> 16) * w11 + 32768) >> 16;
            return static_cast<uint32_t>((lo | hi << 16) << shift);
        };
        return mix(0x00FF00FF, 0) | mix(0x00FF00FF, 8);
    }

    static uint32_t Sample(const Sampler& s, float u, float v, bool minify) {
        // Texel centres lie on half coordinates; positions are rounded to 1/256 texel.
        const Filter f = minify ? s.minFilter : s.magFilter;
        if (f == Filter::Linear) {
            // Taking off half a texel makes a position on a texel's centre land on that texel
            // alone: 3.5 texels is 896, less 128 is 768, which is texel 3 with fraction 0.
            const int su = Round(u * static_cast<float>(s.width) * 256.0f) - 128;
            const int sv = Round(v * static_cast<float>(s.height) * 256.0f) - 128;
            // The shift rounds down for negative positions too, and the mask gives the matching
            // fraction: -1 is texel -1 with fraction 255.
            const int ix = su >> 8, iy = sv >> 8;
            const int fx = su & 255, fy = sv & 255;
            // With all four texels inside the texture, the address modes make no difference and
            // can be skipped.
            if (ix >= 0 && iy >= 0 && ix + 1 < s.width && iy + 1 < s.height) {
                const uint32_t* row = s.texels + static_cast<size_t>(iy) * s.width + ix;
                if ((fx | fy) == 0)
                    return row[0];
                return Bilinear(row[0], row[1], row[s.width], row[s.width + 1], fx, fy);
            }
            const uint32_t t00 = Texel(s, ix, iy);
            // A position exactly on a texel needs no neighbours, which also leaves its value
            // untouched by the mix.
            if ((fx | fy) == 0)
                return t00;
            return Bilinear(t00, Texel(s, ix + 1, iy), Texel(s, ix, iy + 1), Texel(s, ix + 1, iy + 1), fx,
                            fy);
        }
        // Point sampling takes the texel whose square holds the position, so no half texel is
        // taken off.
        const int su = Round(u * static_cast<float>(s.width) * 256.0f);
        const int sv = Round(v * static_cast<float>(s.height) * 256.0f);
        return Texel(s, su >> 8, sv >> 8);
    }

    static Color Arg(uint32_t arg, const Color& tex, const Color& diffuse, const Color& current,
                     const Color& specular) {
        Color c;
        // The low four bits name the source and the flags above them modify it. An unknown source
        // reads as opaque white, which leaves a product unchanged.
        switch (arg & 0xF) {
        case TA_DIFFUSE:
            c = diffuse;
            break;
        case TA_CURRENT:
            c = current;
            break;
        case TA_TEXTURE:
            c = tex;
            break;
        case TA_SPECULAR:
            c = specular;
            break;
        default:
            c = {255, 255, 255, 255};
            break;
        }
        // The complement comes before the alpha replication: with both flags, an alpha of 64 puts
        // 191 in the four channels.
        if (arg & TA_COMPLEMENT)
            c = {255 - c.r, 255 - c.g, 255 - c.b, 255 - c.a};
        if (arg & TA_ALPHAREPLICATE)
            c = {c.a, c.a, c.a, c.a};
        return c;
    }

    /// One channel of a stage operation; alphas are those of the blend-by-alpha operations.
    static int Op(TexOp op, int a1, int a2, int a1Alpha, int texAlpha, int diffAlpha, int curAlpha) {
        // a1 and a2 are the same channel of both arguments, and a1Alpha is the first argument's
        // alpha. The results stay in 0 to 255 when the inputs do, as the next stage and the final
        // write expect.
        switch (op) {
        case TexOp::SelectArg1:
            return a1;
        case TexOp::SelectArg2:
            return a2;
        case TexOp::Modulate:
            return Mul8(a1, a2);
        case TexOp::Modulate2x:
            return Clamp255(Mul8(a1, a2) * 2);
        case TexOp::Modulate4x:
            return Clamp255(Mul8(a1, a2) * 4);
        case TexOp::Add:
            return Clamp255(a1 + a2);
        case TexOp::AddSigned:
            // 128 stands for zero here, so an argument can darken as well as brighten: 200 and 100
            // give 172.
            return Clamp255(a1 + a2 - 128);
        case TexOp::AddSigned2x:
            return Clamp255((a1 + a2 - 128) * 2);
        case TexOp::Subtract:
            return Clamp255(a1 - a2);
        case TexOp::AddSmooth:
            return Clamp255(a1 + a2 - Mul8(a1, a2));
        case TexOp::BlendDiffuseAlpha:
            // Needs no clamp: the two weights add up to 255, so even with both inputs at 255 the
            // rounded parts sum to exactly 255.
            return Mul8(a1, diffAlpha) + Mul8(a2, 255 - diffAlpha);
        case TexOp::BlendTextureAlpha:
            return Mul8(a1, texAlpha) + Mul8(a2, 255 - texAlpha);
        case TexOp::BlendCurrentAlpha:
            return Mul8(a1, curAlpha) + Mul8(a2, 255 - curAlpha);
        case TexOp::BlendTextureAlphaPM:
            return Clamp255(a1 + Mul8(a2, 255 - texAlpha));
        case TexOp::ModulateAlphaAddColor:
            // For a light map as first argument with colour 40 and alpha 128 over a current 200,
            // Mul8 gives 100 and the result is 140. FastSpan computes the same sum in its second
            // stage.
            return Clamp255(a1 + Mul8(a1Alpha, a2));
        case TexOp::ModulateColorAddAlpha:
            return Clamp255(Mul8(a1, a2) + a1Alpha);
        case TexOp::ModulateInvAlphaAddColor:
            return Clamp255(Mul8(255 - a1Alpha, a2) + a1);
        case TexOp::ModulateInvColorAddAlpha:
            return Clamp255(Mul8(255 - a1, a2) + a1Alpha);
        case TexOp::BlendFactorAlpha:
            return a1; // no texture factor: its alpha is 255
        default:
            return a2; // bump mapping and the rest pass the current colour on
        }
    }

    static int BlendFactor(Blend b, int channel, const Color& s, const Color& d, int srcChannel,
                           int dstChannel) {
        (void)channel;
        // Factors run from 0 to 255, where 255 stands for one, so Mul8 can apply them. srcChannel
        // and dstChannel are the values of the channel being blended, used by the colour factors.
        switch (b) {
        case Blend::Zero:
            return 0;
        case Blend::One:
            return 255;
        case Blend::SrcColor:
            return srcChannel;
        case Blend::InvSrcColor:
            return 255 - srcChannel;
        case Blend::SrcAlpha:
            return s.a;
        case Blend::InvSrcAlpha:
            return 255 - s.a;
        case Blend::DestAlpha:
            return d.a;
        case Blend::InvDestAlpha:
            return 255 - d.a;
        case Blend::DestColor:
            return dstChannel;
        case Blend::InvDestColor:
            return 255 - dstChannel;
        case Blend::SrcAlphaSat:
            return std::min(s.a, 255 - d.a);
        case Blend::BothSrcAlpha:
            return s.a;
        case Blend::BothInvSrcAlpha:
            return 255 - s.a;
        default:
            return 0;
        }
    }
    static Blend DestOf(Blend src, Blend dst) {
        // The "both" source factors also fix the destination factor.
        if (src == Blend::BothSrcAlpha)
            return Blend::InvSrcAlpha;
        if (src == Blend::BothInvSrcAlpha)
            return Blend::SrcAlpha;
        return dst;
    }

    static uint32_t ReadTarget(TargetKind k, const uint8_t* p) {
        switch (k) {
        case TargetKind::R565: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return UnpackARGB(kFormat565, v);
        }
        case TargetKind::R555: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            // The 15-bit formats are read back as opaque, so the destination alpha factors see
            // 255.
            return UnpackARGB(kFormat555, v) | 0xFF000000u;
        }
        default: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        }
    }

    void WriteTarget(TargetKind k, uint8_t* p, const Color& c) const {
        switch (k) {
        case TargetKind::R565: {
            // The low bits are cut off rather than rounded: a red of 255 becomes 31, and 7 becomes
            // 0.
            uint16_t v = static_cast<uint16_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3));
            std::memcpy(p, &v, 2);
            break;
        }
        case TargetKind::R555: {
            uint16_t v = static_cast<uint16_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
            // One bit of alpha is kept when the format has it: 128 and above sets it, 127 and
            // below clears it.
            if (m_target->Format().aMask)
                v |= c.a >= 128 ? 0x8000 : 0;
            std::memcpy(p, &v, 2);
            break;
        }
        case TargetKind::X8888: {
            uint32_t v = ToARGB(c);
            // Without an alpha channel the spare byte is written as 255, so a later blend reads
            // the pixel as opaque.
            if (!m_target->Format().aMask)
                v |= 0xFF000000u;
            std::memcpy(p, &v, 4);
            break;
        }
        default:
            break;
        }
    }

    /// The attributes at one pixel, stepped along a span.
    struct Interp {
        float z, w, u0, v0, u1, v1, r, g, b, a, f;
    };

    void Span(const Pipeline& p, const Plane& pl, int y, int x0, int x1) {
        // The loops are tried from the narrowest to the most general. The specialised one was
        // chosen for the whole draw and relies on the conditions ChooseFastSpan checked.
        if (p.fast) {
            (this->*p.fast)(p, pl, y, x0, x1);
            return;
        }
        if (p.target == TargetKind::Other)
            return;
        if (p.fastAlpha >= 0)
            SpanT<true>(p, pl, y, x0, x1);
        else
            SpanT<false>(p, pl, y, x0, x1);
    }

    /// One span. kFast: a single stage that modulates the texture by the diffuse colour (the
    /// set-up of nearly everything the client draws), without the general stage cascade.
    template <bool kFast> void SpanT(const Pipeline& p, const Plane& pl, int y, int x0, int x1) {
        const float fx0 = static_cast<float>(x0) - pl.x0, fy = static_cast<float>(y) - pl.y0;
        // The start of a span is worked out from the planes, not carried over from the row above.
        // Stepping errors therefore do not build up down the triangle, and a worker can begin at
        // any row.
        auto at = [&](int k) { return pl.a0[k] + pl.dx[k] * fx0 + pl.dy[k] * fy; };
        Interp v{at(A_Z), at(A_W), at(A_U0), at(A_V0), at(A_U1), at(A_V1),
                 at(A_R), at(A_G), at(A_B),  at(A_A),  at(A_F)};
        const Interp d{pl.dx[A_Z], pl.dx[A_W], pl.dx[A_U0], pl.dx[A_V0], pl.dx[A_U1], pl.dx[A_V1],
                       pl.dx[A_R], pl.dx[A_G], pl.dx[A_B],  pl.dx[A_A],  pl.dx[A_F]};
        const int bpp = p.target == TargetKind::X8888 ? 4 : 2;
        uint8_t* px = p.colorBits + static_cast<size_t>(y) * p.colorPitch + static_cast<size_t>(x0) * bpp;
        float* zp = nullptr;
        // Rows or starting pixels beyond the depth buffer get no pointer and are drawn without a
        // test.
        if (p.zTest && y < p.depthH && x0 < p.depthW)
            zp = reinterpret_cast<float*>(p.depthBits + static_cast<size_t>(y) * p.depthPitch) + x0;
        const int zEnd = p.depthW;
        // Sprites and interface quads keep one colour and one depth: worked out once a span.
        auto colourAt = [](const Interp& i) {
            return Color{Clamp255(static_cast<int>(i.r + 0.5f)), Clamp255(static_cast<int>(i.g + 0.5f)),
                         Clamp255(static_cast<int>(i.b + 0.5f)), Clamp255(static_cast<int>(i.a + 0.5f))};
        };
        // With zero slopes the stepped colour stays the same across the span, so the one worked
        // out at its start holds to the end.
        const bool flatColour = d.r == 0.0f && d.g == 0.0f && d.b == 0.0f && d.a == 0.0f;
        const bool flatW = d.w == 0.0f;
        const Color spanColour = colourAt(v);
        const float spanInvW = v.w != 0.0f ? 1.0f / v.w : 0.0f;
        // The stepping sits in the loop header so that it also happens on continue; otherwise a
        // rejected pixel would shift texture, colour and depth for the rest of the span.
        for (int x = x0; x < x1; ++x, px += bpp, zp = zp ? zp + 1 : nullptr,
                 v = Interp{v.z + d.z, v.w + d.w, v.u0 + d.u0, v.v0 + d.v0, v.u1 + d.u1, v.v1 + d.v1,
                            v.r + d.r, v.g + d.g, v.b + d.b, v.a + d.a, v.f + d.f}) {
            // The span may run past the right end of a depth buffer narrower than the target;
            // those pixels are neither tested nor written in it.
            const bool depthHere = zp && x < zEnd;
            if (depthHere && !Compare(p.zFunc, v.z, *zp))
                continue;
            const Color diffuse = flatColour ? spanColour : colourAt(v);
            // The starting value of the stages: with no texture to apply, the diffuse colour is
            // drawn as it is.
            Color current = diffuse;
            if constexpr (kFast) {
                if (p.hasTexture[0]) {
                    const Sampler& sm = p.samplers[0];
                    const float w = flatW ? spanInvW : (v.w != 0.0f ? 1.0f / v.w : 0.0f);
                    const float u = (sm.coordSet ? v.u1 : v.u0) * w, t = (sm.coordSet ? v.v1 : v.v0) * w;
                    const uint32_t tex = Sample(sm, u, t, pl.minify[0]);
                    // Skips the pixel before its depth is written, so the holes of a keyed sprite
                    // do not hide what is drawn behind them later.
                    if (sm.keyed && (tex >> 24) == 0)
                        continue;
                    const int tr = (tex >> 16) & 0xFF, tg = (tex >> 8) & 0xFF, tb = tex & 0xFF,
                              ta = static_cast<int>(tex >> 24);
                    current.r = Mul8(tr, diffuse.r);
                    current.g = Mul8(tg, diffuse.g);
                    current.b = Mul8(tb, diffuse.b);
                    current.a = p.fastAlpha == 0 ? Mul8(ta, diffuse.a) : (p.fastAlpha == 1 ? ta : diffuse.a);
                }
            } else {
                if (!Stages(p, pl, v, diffuse, current))
                    continue;
            }
            // Tests the alpha left by the stages. Fog below changes the other three channels only,
            // so it has no influence on the test.
            if (p.alphaTest && !CompareI(p.alphaFunc, current.a, p.alphaRef))
                continue;
            if (p.fog) {
                // With f = 64, a red of 200 under a fog red of 100 becomes 50 + 75 = 125. The two
                // weights add up to 255, so the sum needs no clamp.
                const int f = Clamp255(static_cast<int>(v.f + 0.5f));
                current.r = Mul8(current.r, f) + Mul8(p.fogColor.r, 255 - f);
                current.g = Mul8(current.g, f) + Mul8(p.fogColor.g, 255 - f);
                current.b = Mul8(current.b, f) + Mul8(p.fogColor.b, 255 - f);
            }
            // The destination is read only when blending asks for it. Fog has been applied by now,
            // so it colours the source alone.
            if (p.blend)
                current = BlendWith(p, current, FromARGB(ReadTarget(p.target, px)));
            WriteTarget(p.target, px, current);
            // Comes last, so that pixels dropped by the colour key or the alpha test leave the
            // depth buffer as it was.
            if (depthHere && p.zWrite)
                *zp = v.z;
        }
    }

    // ---- the specialised span loops ----
    //
    // A pixel's four channels travel together in the low four 16-bit lanes of an SSE2 register,
    // in memory order (blue, green, red, alpha), and every channel sum is the general loop's own
    // sum on whole numbers, so the results are bit for bit the same. SSE2 is part of x86-64.

    static inline __m128i Unpack(uint32_t argb) {
        // Widens bytes to 16-bit lanes: 0x80FF4020 becomes 0x20, 0x40, 0xFF and 0x80 in lanes 0 to
        // 3, so alpha is in lane 3.
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(argb)), _mm_setzero_si128());
    }
    static inline uint32_t Pack(__m128i c) {
        return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(c, c)));
    }
    /// Mul8 on every lane: a * b + 128 stays below 65536, so 16-bit lanes carry it.
    static inline __m128i Mul8V(__m128i a, __m128i b) {
        // The largest case is 255 * 255 + 128 = 65153; adding its own high byte, 254, gives 65407,
        // which still fits. The shifts are the unsigned kind, as such values have the top bit set.
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    }
    static inline int AlphaOf(__m128i c) { return _mm_extract_epi16(c, 3); }
    static inline __m128i BroadcastAlpha(__m128i c) {
        return _mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 3, 3));
    }

    /// A bilinear or point sample at positions already scaled to 1/256 texel and rounded (less
    /// half a texel for bilinear), as Sample works them out. The bilinear mix weights each row
    /// first (255 * 256 still fits 16 bits), then the rows on 32 bits: the same whole-number
    /// sum as weighting the four texels at once.
    [[gnu::always_inline]] static inline __m128i SampleV(const Sampler& s, int su, int sv, bool linear) {
        if (!linear)
            return Unpack(Texel(s, su >> 8, sv >> 8));
        // The same split as in Sample, where the shift and mask also hold for negative positions.
        const int ix = su >> 8, iy = sv >> 8;
        const int fx = su & 255, fy = sv & 255;
        uint32_t t00, t10, t01, t11;
        // Compared as unsigned, a negative position becomes a huge number, so one test covers both
        // ends. A texture one texel wide or high fails it and goes through Texel, which applies
        // the address modes.
        if (static_cast<unsigned>(ix) < static_cast<unsigned>(s.width - 1) &&
            static_cast<unsigned>(iy) < static_cast<unsigned>(s.height - 1)) {
            const uint32_t* row = s.texels + static_cast<size_t>(iy) * s.width + ix;
            t00 = row[0];
            if ((fx | fy) == 0)
                return Unpack(t00);
            t10 = row[1];
            t01 = row[s.width];
            t11 = row[s.width + 1];
        } else {
            t00 = Texel(s, ix, iy);
            if ((fx | fy) == 0)
                return Unpack(t00);
            t10 = Texel(s, ix + 1, iy);
            t01 = Texel(s, ix, iy + 1);
            t11 = Texel(s, ix + 1, iy + 1);
        }
        const __m128i zero = _mm_setzero_si128();
        // The low four lanes weigh the left texel's channels and the high four the right texel's,
        // matching the order in which the two texels are joined below.
        const __m128i wx = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fx)),
                                              _mm_set1_epi16(static_cast<short>(fx)));
        const __m128i top =
            _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t00)),
                                                                 _mm_cvtsi32_si128(static_cast<int>(t10))),
                                              zero),
                            wx);
        const __m128i bottom =
            _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t01)),
                                                                 _mm_cvtsi32_si128(static_cast<int>(t11))),
                                              zero),
                            wx);
        // Adds the right texel's half onto the left's, giving one row's channels. The weights add
        // up to 256, so a lane reaches at most 65280.
        const __m128i r0 = _mm_add_epi16(top, _mm_srli_si128(top, 8));
        const __m128i r1 = _mm_add_epi16(bottom, _mm_srli_si128(bottom, 8));
        const __m128i wy0 = _mm_set1_epi16(static_cast<short>(256 - fy)),
                      wy1 = _mm_set1_epi16(static_cast<short>(fy));
        // The low and high halves of each product are interleaved into full 32-bit values. The
        // high half must be the unsigned kind, since the lanes can exceed 32767.
        const __m128i p0 = _mm_unpacklo_epi16(_mm_mullo_epi16(r0, wy0), _mm_mulhi_epu16(r0, wy0));
        const __m128i p1 = _mm_unpacklo_epi16(_mm_mullo_epi16(r1, wy1), _mm_mulhi_epu16(r1, wy1));
        // The same rounding as in Bilinear, so both give the same texel.
        const __m128i sum = _mm_add_epi32(_mm_add_epi32(p0, p1), _mm_set1_epi32(32768));
        const __m128i c = _mm_srli_epi32(sum, 16);
        return _mm_packs_epi32(c, c);
    }

    /// The span loop of the common states, chosen once a draw: no switch on a state inside.
    template <int kStages, bool kFog, int kBlend, int kDepth>
    void FastSpan(const Pipeline& p, const Plane& pl, int y, int x0, int x1) {
        const float fx0 = static_cast<float>(x0) - pl.x0, fy = static_cast<float>(y) - pl.y0;
        auto at = [&](int k) { return pl.a0[k] + pl.dx[k] * fx0 + pl.dy[k] * fy; };
        const Sampler& s0 = p.samplers[0];
        // With one stage this is sampler 0 again; its lanes are computed along with the others but
        // not sampled.
        const Sampler& s1 = p.samplers[kStages - 1];
        // Each lane steps one attribute exactly as the general loop steps it: the coordinates
        // of stage 0 and stage 1, and the diffuse colour in channel order.
        const int u0 = A_U0 + 2 * s0.coordSet, u1 = A_U0 + 2 * s1.coordSet;
        __m128 uv = _mm_setr_ps(at(u0), at(u0 + 1), at(u1), at(u1 + 1));
        const __m128 duv = _mm_setr_ps(pl.dx[u0], pl.dx[u0 + 1], pl.dx[u1], pl.dx[u1 + 1]);
        const __m128 texScale = _mm_setr_ps(static_cast<float>(s0.width), static_cast<float>(s0.height),
                                            static_cast<float>(s1.width), static_cast<float>(s1.height));
        // The filter is the same for the whole triangle, so it is chosen once here and not at each
        // pixel as in Sample.
        const bool linear0 = (pl.minify[0] ? s0.minFilter : s0.magFilter) == Filter::Linear;
        const bool linear1 = (pl.minify[kStages - 1] ? s1.minFilter : s1.magFilter) == Filter::Linear;
        // Bilinear positions are taken half a texel back.
        const __m128i texOffset =
            _mm_setr_epi32(linear0 ? 128 : 0, linear0 ? 128 : 0, linear1 ? 128 : 0, linear1 ? 128 : 0);
        __m128 colour = _mm_setr_ps(at(A_B), at(A_G), at(A_R), at(A_A));
        const __m128 dColour = _mm_setr_ps(pl.dx[A_B], pl.dx[A_G], pl.dx[A_R], pl.dx[A_A]);
        float z = at(A_Z), w = at(A_W), f = at(A_F);
        const float dz = pl.dx[A_Z], dw = pl.dx[A_W], df = pl.dx[A_F];
        const bool flatColour =
            pl.dx[A_R] == 0.0f && pl.dx[A_G] == 0.0f && pl.dx[A_B] == 0.0f && pl.dx[A_A] == 0.0f;
        const bool flatW = dw == 0.0f;
        const float spanInvW = w != 0.0f ? 1.0f / w : 0.0f;
        const __m128 half = _mm_set1_ps(0.5f), signBit = _mm_set1_ps(-0.0f);
        // Clamp255(int(c + 0.5)): truncation, then saturation to 16 and to 8 bits.
        auto toBytes = [&](__m128 c) {
            // Adding a half and truncating gives the same whole number as the general loop, and
            // the two saturating packs do the work of Clamp255.
            const __m128i i = _mm_cvttps_epi32(_mm_add_ps(c, half));
            const __m128i s16 = _mm_packs_epi32(i, i);
            return _mm_unpacklo_epi8(_mm_packus_epi16(s16, s16), _mm_setzero_si128());
        };
        __m128i diffuse = toBytes(colour);
        // Stage 0's alpha: the product (0), the texel's (1) or the diffuse alpha (2).
        const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, 0);
        // The three masks choose where alpha comes from without a branch in the loop. For case 1,
        // keepProduct lets the three colour products through and takeTexAlpha adds the texel's
        // alpha in lane 3; for case 0 the whole product is kept and the other masks are empty.
        const __m128i keepProduct =
            p.stage0Alpha == 0 ? _mm_set1_epi16(-1) : _mm_andnot_si128(alphaLane, _mm_set1_epi16(-1));
        const __m128i takeTexAlpha = p.stage0Alpha == 1 ? alphaLane : _mm_setzero_si128();
        const __m128i takeDiffAlpha = p.stage0Alpha == 2 ? alphaLane : _mm_setzero_si128();
        // Alpha is 0 here because the fogged alpha is thrown away and the pixel's own put back.
        const __m128i fogColour =
            _mm_setr_epi16(static_cast<short>(p.fogColor.b), static_cast<short>(p.fogColor.g),
                           static_cast<short>(p.fogColor.r), 0, 0, 0, 0, 0);
        const __m128i max255 = _mm_set1_epi16(255);
        uint32_t* px = reinterpret_cast<uint32_t*>(p.colorBits + static_cast<size_t>(y) * p.colorPitch) + x0;
        float* zp = nullptr;
        if constexpr (kDepth != FZ_None)
            zp = reinterpret_cast<float*>(p.depthBits + static_cast<size_t>(y) * p.depthPitch) + x0;
        // Aligned to 16 bytes, as the storing instruction requires.
        alignas(16) int pos[4];
        for (int x = x0; x < x1; ++x, ++px, z += dz, w += dw, f += df, uv = _mm_add_ps(uv, duv),
                 colour = _mm_add_ps(colour, dColour)) {
            // Written as a negated comparison so that a NaN depth is rejected, as it is by
            // Compare.
            if constexpr (kDepth != FZ_None) {
                // Early depth reject, before any texel is fetched.
                if (!(z <= zp[x - x0]))
                    continue;
            }
            if (!flatColour)
                diffuse = toBytes(colour);
            // The division is done at each pixel only when 1/w changes along the span; a w of 0
            // gives 0 instead of infinity.
            const float iw = flatW ? spanInvW : (w != 0.0f ? 1.0f / w : 0.0f);
            // Round(u * width * 256), halves away from zero, on all four coordinates at once.
            const __m128 scaled =
                _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(uv, _mm_set1_ps(iw)), texScale), _mm_set1_ps(256.0f));
            // The half takes the sign of the value before truncation, so 2.5 becomes 3 and -2.5
            // becomes -3, the same as Round.
            const __m128 away = _mm_add_ps(scaled, _mm_or_ps(half, _mm_and_ps(scaled, signBit)));
            _mm_store_si128(reinterpret_cast<__m128i*>(pos),
                            _mm_sub_epi32(_mm_cvttps_epi32(away), texOffset));
            const __m128i t0 = SampleV(s0, pos[0], pos[1], linear0);
            // Leaves before the colour and depth writes, so a keyed pixel changes neither buffer.
            if (s0.keyed && AlphaOf(t0) == 0)
                continue;
            __m128i c = _mm_or_si128(
                _mm_and_si128(Mul8V(t0, diffuse), keepProduct),
                _mm_or_si128(_mm_and_si128(t0, takeTexAlpha), _mm_and_si128(diffuse, takeDiffAlpha)));
            if constexpr (kStages == 2) {
                // Modulate alpha, add colour: texel + texel alpha * current, alpha kept.
                const __m128i t1 = SampleV(s1, pos[2], pos[3], linear1);
                if (s1.keyed && AlphaOf(t1) == 0)
                    continue;
                // Two values of up to 255 add up to 510 at most, which fits a signed lane, so the
                // signed minimum clamps correctly.
                const __m128i rgb = _mm_min_epi16(_mm_add_epi16(t1, Mul8V(BroadcastAlpha(t1), c)), max255);
                c = _mm_or_si128(_mm_andnot_si128(alphaLane, rgb), _mm_and_si128(c, alphaLane));
            }
            // With a threshold of 0 nothing is dropped, so draws without an alpha test need no
            // separate loop.
            if (AlphaOf(c) < p.alphaAtLeast)
                continue;
            if constexpr (kFog) {
                const int k = Clamp255(static_cast<int>(f + 0.5f));
                const __m128i fogged =
                    _mm_add_epi16(Mul8V(c, _mm_set1_epi16(static_cast<short>(k))),
                                  Mul8V(fogColour, _mm_set1_epi16(static_cast<short>(255 - k))));
                // Fog changes the colour lanes and leaves the pixel's alpha alone, which the alpha
                // blend below still needs.
                c = _mm_or_si128(_mm_andnot_si128(alphaLane, fogged), _mm_and_si128(c, alphaLane));
            }
            if constexpr (kBlend == FB_Add) {
                // Adds all four channels, alpha included, as BlendWith does with two factors of
                // One.
                c = _mm_min_epi16(_mm_add_epi16(c, Unpack(*px)), max255);
            } else if constexpr (kBlend == FB_Alpha) {
                // With alpha 128, a source of 200 over a destination of 100 gives 100 + 50 = 150.
                // Alpha itself is blended with the same factors as the colours.
                const __m128i sa = BroadcastAlpha(c);
                c = _mm_min_epi16(_mm_add_epi16(Mul8V(c, sa), Mul8V(Unpack(*px), _mm_sub_epi16(max255, sa))),
                                  max255);
            }
            *px = Pack(c) | p.alphaOr;
            // Reached only by pixels that passed the colour key and the alpha test.
            if constexpr (kDepth == FZ_TestWrite)
                zp[x - x0] = z;
        }
    }

    /// The general stage cascade; false when a colour-keyed texel hides the pixel.
    static bool Stages(const Pipeline& p, const Plane& pl, const Interp& v, const Color& diffuse,
                       Color& current) {
        // The caller has already put the diffuse colour in current, so that is what is drawn.
        if (p.stageCount == 0)
            return true;
        // The vertex's specular colour serves here for fog alone, so a stage that asks for it gets
        // black with alpha 0.
        const Color specular{0, 0, 0, 0};
        const float w = v.w != 0.0f ? 1.0f / v.w : 0.0f;
        for (int s = 0; s < p.stageCount; ++s) {
            const StageSetup& st = p.stages[s];
            // A stage without a texture reads opaque white, so modulating by it changes nothing.
            Color tex{255, 255, 255, 255};
            if (p.hasTexture[s]) {
                const Sampler& sm = p.samplers[s];
                const float u = (sm.coordSet ? v.u1 : v.u0) * w;
                const float t = (sm.coordSet ? v.v1 : v.v0) * w;
                const uint32_t texel = Sample(sm, u, t, pl.minify[s]);
                // A colour-keyed texel (decoded as 0) alone under the sample is not drawn.
                if (sm.keyed && (texel >> 24) == 0)
                    return false;
                tex = FromARGB(texel);
            }
            const Color c1 = Arg(st.colorArg1, tex, diffuse, current, specular);
            const Color c2 = Arg(st.colorArg2, tex, diffuse, current, specular);
            // Kept apart from current until the stage is done: the three colour channels and the
            // alpha operation must see the previous stage's result, not a half-updated one.
            Color out;
            out.r = Op(st.colorOp, c1.r, c2.r, c1.a, tex.a, diffuse.a, current.a);
            out.g = Op(st.colorOp, c1.g, c2.g, c1.a, tex.a, diffuse.a, current.a);
            out.b = Op(st.colorOp, c1.b, c2.b, c1.a, tex.a, diffuse.a, current.a);
            if (st.alphaOp == TexOp::Disable) {
                // With the alpha operation disabled, the previous stage's alpha goes on unchanged
                // while the colour is still combined.
                out.a = current.a;
            } else {
                const Color x1a = Arg(st.alphaArg1, tex, diffuse, current, specular);
                const Color x2a = Arg(st.alphaArg2, tex, diffuse, current, specular);
                out.a = Op(st.alphaOp, x1a.a, x2a.a, x1a.a, tex.a, diffuse.a, current.a);
            }
            current = out;
        }
        return true;
    }

    static Color BlendWith(const Pipeline& p, const Color& s, const Color& d) {
        // Factors are looked up for each channel because the colour ones differ between channels.
        // Each product is rounded on its own before the sum is clamped, so 200 plus 100 with two
        // factors of One gives 255.
        const Blend df = DestOf(p.src, p.dst);
        Color o;
        o.r = Clamp255(Mul8(s.r, BlendFactor(p.src, 0, s, d, s.r, d.r)) +
                       Mul8(d.r, BlendFactor(df, 0, s, d, s.r, d.r)));
        o.g = Clamp255(Mul8(s.g, BlendFactor(p.src, 1, s, d, s.g, d.g)) +
                       Mul8(d.g, BlendFactor(df, 1, s, d, s.g, d.g)));
        o.b = Clamp255(Mul8(s.b, BlendFactor(p.src, 2, s, d, s.b, d.b)) +
                       Mul8(d.b, BlendFactor(df, 2, s, d, s.b, d.b)));
        o.a = Clamp255(Mul8(s.a, BlendFactor(p.src, 3, s, d, s.a, d.a)) +
                       Mul8(d.a, BlendFactor(df, 3, s, d, s.a, d.a)));
        return o;
    }

    // Surfaces are held by plain pointer and not freed here; the caller keeps them alive while
    // they are set or used by queued draws.
    Surface* m_target = nullptr;
    Surface* m_depth = nullptr;
    /// Guards the queue; recursive since a draw may finish the queue before it decodes a texture.
    std::recursive_mutex m_batchMutex;
    // Null while drawing on one thread, in which case Draw scan-converts its triangles at once.
    std::unique_ptr<RasterPool> m_pool;
    // Indexed by Tri::pipe, so it may be cleared only together with the triangles, as Flush does.
    std::vector<Pipeline> m_pipes;
    // Kept in the order drawn, which the workers follow; blending and depth tests depend on it.
    std::vector<Tri> m_tris;
    // True while this device is included in g_pendingDevices.
    bool m_pending = false;
    Viewport m_viewport;
    DeviceDesc m_desc;
    bool m_inScene = false;
    std::array<uint32_t, static_cast<size_t>(RenderState::Count)> m_rs{};
    std::array<std::array<uint32_t, static_cast<size_t>(StageState::Count)>, kStages> m_ts{};
    Surface* m_tex[kStages] = {};
    Matrix4 m_transforms[3];
    Light m_lights[8];
    bool m_lightOn[8] = {};
};

} // namespace

namespace detail {
// The number of devices holding queued triangles, raised in Draw and lowered in Flush.
std::atomic<int> g_pendingDevices{0};
void FinishPendingDrawsSlow() {
    // Held for the whole walk, so a device cannot leave the list, and then be destroyed, while it
    // is being flushed. Devices with an empty queue return at once.
    std::lock_guard lock(g_threadedMutex);
    for (SoftDevice* d : g_threadedDevices)
        d->Flush();
}
} // namespace detail

// Affects pipelines built from now on; triangles already queued keep the loop chosen for them.
void SetSpecialisedSpansForTests(bool on) { g_specialisedSpans.store(on, std::memory_order_relaxed); }

std::unique_ptr<Device> CreateDevice(const Guid& deviceGuid, Surface* renderTarget) {
    // The software rasteriser is the one device made here; another id, or no target, gives null.
    // The target stays the caller's.
    if (!(deviceGuid == SoftwareDeviceGuid()) || !renderTarget)
        return nullptr;
    return std::make_unique<SoftDevice>(renderTarget);
}

} // namespace plat::gfx
