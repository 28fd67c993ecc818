#pragma once
/// The display and 3D device the renderer draws through: surfaces with a pixel format, a device
/// with render and texture-stage states drawing transformed-and-lit vertices, driver and device
/// enumeration, and presentation to an output (a window, or memory for tests).
/// The device is an interface; the software rasteriser behind CreateDevice is its one backend.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Window;
}

namespace plat::gfx {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect&) const = default;
};

enum PixelFlags : uint32_t {
    PF_ALPHAPIXELS = 0x1,
    PF_RGB = 0x40,
    PF_ZBUFFER = 0x400,
    PF_STENCILBUFFER = 0x4000,
    PF_BUMPDUDV = 0x80000,
};

/// Channel masks of a pixel. Depth formats keep the depth mask in rMask; bump maps du in rMask
/// and dv in gMask.
struct PixelFormat {
    uint32_t flags = 0;
    int bits = 0;
    uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    bool operator==(const PixelFormat&) const = default;
    int BytesPerPixel() const { return bits / 8; }
};

inline constexpr PixelFormat kFormat565{PF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0};
inline constexpr PixelFormat kFormat555{PF_RGB, 16, 0x7C00, 0x03E0, 0x001F, 0};
inline constexpr PixelFormat kFormat1555{PF_RGB | PF_ALPHAPIXELS, 16, 0x7C00, 0x03E0, 0x001F, 0x8000};
inline constexpr PixelFormat kFormat4444{PF_RGB | PF_ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
inline constexpr PixelFormat kFormat8888{PF_RGB | PF_ALPHAPIXELS, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
/// 32-bit screens: no alpha channel.
inline constexpr PixelFormat kFormatX888{PF_RGB, 32, 0xFF0000, 0xFF00, 0xFF, 0};
inline constexpr PixelFormat kFormatBumpDuDv{PF_BUMPDUDV, 16, 0x00FF, 0xFF00, 0, 0};
inline constexpr PixelFormat kFormatDepth32{PF_ZBUFFER, 32, 0xFFFFFFFF, 0, 0, 0};

/// 0xAARRGGBB into a pixel of the format (channels cut to their width).
uint32_t PackARGB(const PixelFormat& f, uint32_t argb);
/// A pixel into 0xAARRGGBB; narrow channels are widened by repeating their bits, a format
/// without alpha gives alpha 0xFF.
uint32_t UnpackARGB(const PixelFormat& f, uint32_t pixel);

/// A block of pixels: screens, back buffers, textures, depth buffers.
class Surface {
  public:
    Surface(int width, int height, const PixelFormat& format);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const PixelFormat& Format() const { return m_format; }
    int Pitch() const { return m_pitch; }

    /// How a lock uses the pixels: a lock only for reading leaves the contents as they were.
    enum class Access { ReadWrite, ReadOnly };
    /// Pointer to the rectangle's first pixel (whole surface when none); nullptr when the
    /// surface is already locked or the rectangle does not lie inside it.
    uint8_t* Lock(const Rect* rect = nullptr, Access access = Access::ReadWrite);
    /// Ends the lock; the locked rectangle changed unless the lock was only for reading.
    void Unlock();
    bool IsLocked() const { return m_locked; }

    /// Source colour key, in the surface's own pixel format.
    void SetColorKey(std::optional<uint32_t> key);
    std::optional<uint32_t> ColorKey() const { return m_colorKey; }

    /// Copies (and stretches, nearest texel) a rectangle of src into a rectangle of this surface,
    /// converting formats; with useSrcKey, source pixels equal to src's colour key are skipped.
    /// Rectangles must lie inside their surfaces; false otherwise or while either is locked.
    bool Blt(const Rect* dst, const Surface& src, const Rect* srcRect, bool useSrcKey);
    /// Fills a rectangle (whole surface when none) with a pixel value of the surface's format.
    bool Fill(const Rect* dst, uint32_t pixel);

    /// Pixel access for tests and conversions (no lock needed; not while locked elsewhere).
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t pixel);
    uint32_t GetARGB(int x, int y) const { return UnpackARGB(m_format, GetPixel(x, y)); }

    /// Attached mip levels, each half the size of the one before.
    std::vector<std::unique_ptr<Surface>>& MipLevels() { return m_mips; }

    /// Grows on every change (unlock, blit, fill) so caches of the contents know when to refresh.
    /// No two surfaces of a process share a version, so a surface and version name its contents
    /// even where a freed surface's address is taken by a new one.
    uint64_t Version() const { return m_version; }
    /// Names the picture the surface holds: the version at which it was made, or the one it had
    /// when the same pixels were last made (a device that puts a kept frame back says so), so
    /// that a picture already shown need not be shown again.
    uint64_t ContentsId() const { return m_contentsId; }
    /// The whole surface holds again exactly the pixels it held at contents id `id`. The version
    /// still moves on (caches of the contents refresh as after any change).
    void RestoredContents(uint64_t id) { m_contentsId = id; }
    /// The whole surface changed (its bits written directly).
    void Touch() { Changed(Rect{0, 0, m_width, m_height}); }

    const uint8_t* Bits() const { return m_bits.get(); }
    /// Writable bits: whatever is written shows in the decoded contents after the next change
    /// (Touch), as a pixel set with SetPixel does.
    uint8_t* Bits() {
        Include(Rect{0, 0, m_width, m_height});
        return m_bits.get();
    }

    /// The contents as 0xAARRGGBB, colour-keyed pixels (when keyed and a key is set) as 0;
    /// cached until the surface changes. Used by the rasteriser to sample textures.
    const uint32_t* DecodedARGB(bool keyed) const;

    /// Devices whose threads are drawing a scene that reads or writes the surface while their
    /// caller goes on (the software device counts itself in and out): anything else that reads
    /// or changes it waits for them.
    std::atomic<int>& ScenesDrawing() const { return m_scenesDrawing; }

    /// Whether DecodedARGB would give the cached contents without decoding again.
    bool DecodedIsCurrent(bool keyed) const {
        return m_decodedVersion[keyed && m_colorKey.has_value() ? 1 : 0] == m_version;
    }

  private:
    static uint32_t PixelAt(const uint8_t* row, int bits, int x);
    /// Writes a pixel; the caller tells the change (a fill or blit once for its rectangle).
    void PutPixel(int x, int y, uint32_t pixel);
    /// A rectangle of the surface changed: a new version, and the rectangle joins those the
    /// decoded contents have not seen.
    void Changed(const Rect& r) {
        Include(r);
        m_version = NextVersion();
        m_contentsId = m_version;
    }
    static uint64_t NextVersion();
    /// The rectangle joins those the decoded contents have not seen, without a new version.
    void Include(const Rect& r);

    /// Pixel storage taken zeroed from the allocator: a large block comes as untouched zero pages,
    /// so a surface nothing has drawn on yet (the sprite cache keeps fifty spare pages) costs
    /// neither memory nor a clearing pass.
    struct FreeBytes {
        void operator()(uint8_t* p) const { std::free(p); }
    };

    int m_width, m_height, m_pitch;
    PixelFormat m_format;
    std::unique_ptr<uint8_t[], FreeBytes> m_bits;
    bool m_locked = false, m_lockedReadOnly = false;
    std::optional<uint32_t> m_colorKey;
    uint64_t m_version = NextVersion();
    uint64_t m_contentsId = m_version;
    std::vector<std::unique_ptr<Surface>> m_mips;
    mutable std::vector<uint32_t> m_decoded[2];
    mutable uint64_t m_decodedVersion[2] = {0, 0};
    Rect m_lockRect{};
    /// What changed after version m_changedBase: a decoded copy of that version or later is
    /// brought up to date by decoding these rectangles alone (a sprite added to a texture page,
    /// the windows composed into the interface layer); beyond kChangedRects, a new rectangle
    /// joins the one it grows least.
    static constexpr int kChangedRects = 8;
    mutable Rect m_changed[kChangedRects] = {};
    mutable int m_changedCount = 0;
    mutable uint64_t m_changedBase = 1;
    mutable std::atomic<int> m_scenesDrawing{0};
};

// ---- Device states. Numeric values are those the stored render records and options use. ----

enum class PrimitiveType : uint32_t {
    PointList = 1,
    LineList,
    LineStrip,
    TriangleList,
    TriangleStrip,
    TriangleFan
};

enum class Blend : uint32_t {
    Zero = 1,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
    SrcAlphaSat,
    BothSrcAlpha,
    BothInvSrcAlpha,
};

enum class Cmp : uint32_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class Cull : uint32_t { None = 1, CW = 2, CCW = 3 };
enum class FogMode : uint32_t { None = 0, Exp = 1, Exp2 = 2, Linear = 3 };

enum class RenderState {
    ZEnable,
    ZWriteEnable,
    ZFunc,
    AlphaTestEnable,
    AlphaRef,
    AlphaFunc,
    AlphaBlendEnable,
    SrcBlend,
    DestBlend,
    CullMode,
    ColorKeyEnable,
    FogEnable,
    FogColor,
    FogStart,
    FogEnd,
    FogDensity,
    FogTableMode,
    FogVertexMode,
    RangeFogEnable,
    Ambient,
    TexturePerspective,
    Lighting,
    SpecularEnable,
    Count
};

enum class TexOp : uint32_t {
    Disable = 1,
    SelectArg1,
    SelectArg2,
    Modulate,
    Modulate2x,
    Modulate4x,
    Add,
    AddSigned,
    AddSigned2x,
    Subtract,
    AddSmooth,
    BlendDiffuseAlpha,
    BlendTextureAlpha,
    BlendFactorAlpha,
    BlendTextureAlphaPM,
    BlendCurrentAlpha,
    PreModulate,
    ModulateAlphaAddColor,
    ModulateColorAddAlpha,
    ModulateInvAlphaAddColor,
    ModulateInvColorAddAlpha,
    BumpEnvMap,
    BumpEnvMapLuminance,
    DotProduct3,
};

/// Stage arguments; TA_COMPLEMENT and TA_ALPHAREPLICATE modify them.
enum TexArg : uint32_t {
    TA_DIFFUSE = 0,
    TA_CURRENT = 1,
    TA_TEXTURE = 2,
    TA_TFACTOR = 3,
    TA_SPECULAR = 4,
    TA_COMPLEMENT = 0x10,
    TA_ALPHAREPLICATE = 0x20,
};

enum class Filter : uint32_t { None = 0, Point = 1, Linear = 2 };
enum class Address : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4 };

enum class StageState {
    ColorOp,
    ColorArg1,
    ColorArg2,
    AlphaOp,
    AlphaArg1,
    AlphaArg2,
    TexCoordIndex,
    AddressU,
    AddressV,
    BorderColor,
    MagFilter,
    MinFilter,
    MipFilter,
    Count
};

/// Transformed-and-lit vertex layouts the device draws.
enum VertexFormat : uint32_t { FVF_TLVERTEX = 0x1C4, FVF_TLVERTEX2 = 0x2C4 };

enum ClearFlags : uint32_t { CLEAR_TARGET = 1, CLEAR_ZBUFFER = 2, CLEAR_STENCIL = 4 };

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};

enum class TransformType { World, View, Projection };
struct Matrix4 {
    float m[4][4] = {};
};

struct Light {
    int type = 3; ///< 3 = directional
    float diffuse[4] = {}, ambient[4] = {};
    float direction[3] = {};
};

/// Capability bits the client reads.
enum TexOpCaps : uint32_t {
    TEXOPCAPS_MODULATEALPHA_ADDCOLOR = 0x20000,
    TEXOPCAPS_BUMPENVMAP = 0x200000,
    TEXOPCAPS_BUMPENVMAPLUMINANCE = 0x400000,
};
enum RenderDepths : uint32_t { BD_16 = 0x400, BD_24 = 0x200, BD_32 = 0x100 };

struct Guid {
    uint8_t bytes[16] = {};
    bool operator==(const Guid&) const = default;
};

/// What a device can do (the parts of a device description the client reads).
struct DeviceDesc {
    Guid guid;
    std::string name;
    bool hardwareRasterization = false;
    bool zBufferlessHSR = false;
    bool vertexFog = false;
    bool linearMipLinear = false;
    uint32_t renderBitDepths = 0;
    int minTextureWidth = 1, minTextureHeight = 1, maxTextureWidth = 0, maxTextureHeight = 0;
    int maxTextureAspectRatio = 0;
    int maxTextureBlendStages = 0;
    uint32_t textureOpCaps = 0;
    /// The screen-space band (left, top, right, bottom) in which the device takes a triangle's
    /// vertices; callers that ask for it drop triangles reaching outside.
    float guardBandLeft = 0, guardBandTop = 0, guardBandRight = 0, guardBandBottom = 0;
};

struct DisplayMode {
    int width = 0, height = 0, bits = 0, refresh = 0;
    PixelFormat format;
    bool stereo = false;
};

struct DriverCaps {
    bool canStretchBlt = false;
    bool canRenderWindowed = false;
};

/// One display driver with its modes and 3D devices.
struct DriverInfo {
    std::optional<Guid> guid; ///< none = the primary display driver
    std::string description;
    DriverCaps hardwareCaps, emulationCaps;
    std::vector<DisplayMode> modes;
    std::vector<DeviceDesc> devices;
};

/// The machine's drivers; tests may put a list of their own in place (empty list: back to the real one).
std::vector<DriverInfo> EnumerateDrivers();
void SetDriverListForTests(std::vector<DriverInfo> drivers);

/// The software rasteriser's identity.
Guid SoftwareDeviceGuid();
/// The mode of the desktop (bits per pixel and format of the screen).
DisplayMode DesktopMode();

/// A 3D device drawing into a render target. Abstract so that another backend can stand in.
class Device {
  public:
    virtual ~Device() = default;
    virtual const DeviceDesc& Desc() const = 0;
    virtual std::vector<PixelFormat> TextureFormats() const = 0;
    virtual std::vector<PixelFormat> DepthFormats() const = 0;

    virtual bool SetRenderTarget(Surface* target) = 0;
    virtual Surface* GetRenderTarget() const = 0;
    /// The depth buffer attached to the render target (none = no depth).
    virtual void SetDepthBuffer(Surface* depth) = 0;
    virtual Surface* GetDepthBuffer() const = 0;
    virtual bool SetViewport(const Viewport& vp) = 0;

    virtual bool BeginScene() = 0;
    virtual bool EndScene() = 0;
    /// Clears the rectangles (all of the viewport when none) of the target, depth or both.
    virtual bool Clear(const Rect* rects, int count, uint32_t flags, uint32_t argb, float z,
                       uint32_t stencil) = 0;

    virtual void SetRenderState(RenderState s, uint32_t value) = 0;
    virtual uint32_t GetRenderState(RenderState s) const = 0;
    void SetRenderStateF(RenderState s, float value);
    virtual void SetTextureStageState(int stage, StageState s, uint32_t value) = 0;
    virtual uint32_t GetTextureStageState(int stage, StageState s) const = 0;
    virtual bool SetTexture(int stage, Surface* texture) = 0;
    virtual Surface* GetTexture(int stage) const = 0;

    virtual void SetTransform(TransformType t, const Matrix4& m) = 0;
    virtual void SetLight(int index, const Light& light) = 0;
    virtual void LightEnable(int index, bool on) = 0;

    virtual bool DrawPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices, int vertexCount) = 0;
    virtual bool DrawIndexedPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices, int vertexCount,
                                      const uint16_t* indices, int indexCount) = 0;

    /// Threads that rasterise (0: one per core). Until it is called each draw is rasterised at
    /// once on the calling thread; after, draws are queued and rasterised band by band when
    /// their surfaces are next read or changed, the calling thread one of the count. From three
    /// threads on, EndScene hands the scene's bands to the other threads and returns: the caller
    /// goes on with work that leaves the surfaces alone and joins the drawing where it next reads
    /// or changes a surface or the device's queue. Any count gives the same pixels.
    virtual void SetRasterThreads(int count) { (void)count; }
    /// Runs `then` once everything queued so far is drawn: at once where it is, else on the
    /// thread that ended the scene when it next waits for the drawing (the present of a frame).
    virtual void WhenDrawn(std::function<void()> then) { then(); }
    /// Whether a queued frame whose draws, states and textures are all those of the frame before
    /// is shown from that frame's kept pixels instead of being rasterised again (on by default).
    /// Benchmarks of the rasteriser that draw one frame over and over turn it off.
    virtual void SetKeepStillFrames(bool on) { (void)on; }
};

/// Tests turn the software device's specialised span loops off to compare them with the
/// general loop, which must give the same pixels.
void SetSpecialisedSpansForTests(bool on);

/// Instruction sets of the software device's specialised span loops (General: the general loop
/// alone). Every one gives the same pixels.
enum class SpanIsa { General, Sse2, Sse41, Avx2, Avx512 };
/// Those this build compiled and this machine runs, narrowest first; General always.
std::vector<SpanIsa> AvailableSpanIsas();
/// The loops draws use: the widest available, unless a test or benchmark forced one.
SpanIsa CurrentSpanIsa();
/// Forces one of the available sets; new draws take it up.
void SetSpanIsaForTests(SpanIsa isa);
const char* SpanIsaName(SpanIsa isa);

/// A device by its GUID on a render target; nullptr for an unknown GUID.
std::unique_ptr<Device> CreateDevice(const Guid& deviceGuid, Surface* renderTarget);

/// Where presented frames go.
class Output {
  public:
    virtual ~Output() = default;
    /// The drawable size; false when unknown.
    virtual bool ClientSize(int& width, int& height) const = 0;
    virtual void SetFullScreen(bool on) { (void)on; }
    /// A frame of 0xAARRGGBB pixels (pitch in pixels); `waitForVerticalBlank` shows it in step
    /// with the display (outputs without a display never wait).
    virtual void Present(const uint32_t* argb, int width, int height, int pitchPixels,
                         bool waitForVerticalBlank) = 0;
    /// Shows the frame last given to Present once more, as a present of it would (waiting alike):
    /// a frame nothing changed need not be copied and handed over again. False when the output
    /// cannot, and needs the pixels.
    virtual bool ShowAgain(bool waitForVerticalBlank) {
        (void)waitForVerticalBlank;
        return false;
    }
};

/// Keeps the last presented frame in memory (headless runs and tests).
class MemoryOutput : public Output {
  public:
    MemoryOutput(int width, int height) : m_width(width), m_height(height) {}
    bool ClientSize(int& width, int& height) const override;
    void Present(const uint32_t* argb, int width, int height, int pitchPixels, bool waitForVerticalBlank) override;
    bool ShowAgain(bool waitForVerticalBlank) override;
    const std::vector<uint32_t>& Frame() const { return m_frame; }
    int FrameWidth() const { return m_frameWidth; }
    int FrameHeight() const { return m_frameHeight; }
    /// Frames shown, those shown again among them.
    int PresentCount() const { return m_presents; }
    uint32_t At(int x, int y) const { return m_frame[static_cast<size_t>(y) * m_frameWidth + x]; }

  private:
    int m_width, m_height;
    std::vector<uint32_t> m_frame;
    int m_frameWidth = 0, m_frameHeight = 0, m_presents = 0;
};

/// Presentation into the client's window.
std::unique_ptr<Output> MakeWindowOutput(plat::Window* window);

/// Copies a rectangle of a surface to an output as 0xAARRGGBB rows.
void PresentSurface(Output& out, const Surface& surface, const Rect& rect, bool waitForVerticalBlank = false);

} // namespace plat::gfx
