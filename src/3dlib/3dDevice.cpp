/*
 * Sets up the display surfaces and the 3D device, makes the renderer that draws on them, and shows
 * finished frames in the window. Init comes first: it picks a driver, allocates the surfaces and
 * sets the starting render states. CreateRenderer then copies the device's limits and may run the
 * texel trials, whose answer goes into the global offsets. Drawing goes to the back surface, or to
 * the front one where there is none, and ShowFrame copies back to front and presents it. The
 * channel masks and shifts taken from the front surface serve all later packing and unpacking of
 * pixels.
 */
#include "3dlib/3dDevice.h"
#include "3dlib/TexelCalibration.h"

#include "3dlib/DC.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "platform/gfx/GfxPending.h"
#include "platform/window/MessageBox.h"

#include <bit>
#include <cstring>
#include <string>
#include <vector>

using namespace plat::gfx;

// Defined together so that the texture manager, whose textures let go of the device, is
// destroyed before the device.
C3dDevice g_3dDevice;
CTexMgr g_texMgr;
// Offsets in fractions of a texel, in steps of 1/256 once CalibrateTexel has set them; half a
// texel until then.
float g_texelOffsetU = 0.5f;
float g_texelOffsetV = 0.5f;
int g_isMultiTexture = 0;
uint32_t g_mipmapDescFlags = 0;
// A changed setting has no effect on g_mipmapDescFlags until UpdateMipmapFlags runs again.
uint32_t g_trilinearFilter = 0;

namespace {
// Describes one channel's mask: shift is the position of its lowest bit, loss the number of low
// bits an 8-bit value gives up to fit. 0x07E0 gives shift 5 and loss 8 - 6 = 2. An empty mask
// gives loss 8, which turns any 8-bit value into 0. The mask's bits must be adjacent.
void ChannelShift(uint32_t mask, int& shift, int& loss) {
    if (!mask) {
        shift = 0;
        loss = 8;
        return;
    }
    shift = std::countr_zero(mask);
    loss = 8 - std::popcount(mask);
}

// Scoped enums don't convert to integers by themselves, and the state setters below are given
// plain numbers.
uint32_t U(Cmp c) { return static_cast<uint32_t>(c); }
uint32_t U(Blend b) { return static_cast<uint32_t>(b); }
uint32_t U(TexOp o) { return static_cast<uint32_t>(o); }
uint32_t U(Cull c) { return static_cast<uint32_t>(c); }
uint32_t U(Filter f) { return static_cast<uint32_t>(f); }
uint32_t U(Address a) { return static_cast<uint32_t>(a); }
} // namespace

C3dDevice::C3dDevice() = default;
C3dDevice::~C3dDevice() = default;

// Starts by releasing what an earlier Init built, so it can be called again for a new mode. Full
// screen needs a mode; a window can do without one as long as its client size can be read. Each
// step that fails after the argument check releases whatever was built so far and returns its own
// code.
uint32_t C3dDevice::Init(Output* window, const Guid* driverGuid, const Guid* deviceGuid,
                         const DisplayMode* mode, unsigned flags) {
    Release();
    m_hwnd = window;
    const bool full = (flags & D3DDEVFLAG_FULLSCREEN) != 0;
    const bool backBuffer = (flags & D3DDEVFLAG_BACKBUFFER) != 0;
    if (!window || !deviceGuid || (full && !mode))
        return D3DDEV_INVALID_ARGS;
    m_isFullScreen = full ? 1 : 0;
    if (full)
        window->SetFullScreen(true);
    auto fail = [&](uint32_t code) {
        Release();
        return code;
    };

    // The display driver.
    const std::vector<DriverInfo> drivers = EnumerateDrivers();
    const DriverInfo* driver = nullptr;
    // Without a driver GUID the first driver that has none itself is taken; with one, the GUIDs
    // must be equal.
    for (const auto& d : drivers)
        if (driverGuid ? (d.guid && *d.guid == *driverGuid) : !d.guid) {
            driver = &d;
            break;
        }
    if (!driver)
        return fail(D3DDEV_NO_DIRECTDRAW);
    m_haveDisplay = true;
    m_desktopBitCount = DesktopMode().bits;
    m_bSupportBltStretch = driver->hardwareCaps.canStretchBlt ? 1 : 0;

    // Surfaces.
    PixelFormat format;
    if (full) {
        const DisplayMode* found = nullptr;
        for (const auto& m : driver->modes)
            if (m.width == mode->width && m.height == mode->height && m.bits == mode->bits) {
                found = &m;
                break;
            }
        if (!found)
            return fail(D3DDEV_DISPLAYMODE);
        format = found->format;
        m_width = mode->width;
        m_height = mode->height;
    } else {
        int w = 0, h = 0;
        // The client area decides the size of the surfaces. The mode's size stands in when the
        // client size can't be read or is empty, as with a minimised window.
        if (!window->ClientSize(w, h) || w <= 0 || h <= 0) {
            if (!mode || mode->width <= 0 || mode->height <= 0)
                return fail(D3DDEV_NO_PRIMARY);
            w = mode->width;
            h = mode->height;
        }
        format = DesktopMode().format;
        m_width = w;
        m_height = h;
    }
    m_rcViewport = {0, 0, m_width, m_height};
    m_rcScreen = {0, 0, m_width, m_height};
    m_frontSurface = std::make_unique<Surface>(m_width, m_height, format);
    if (backBuffer)
        m_backSurface = std::make_unique<Surface>(m_width, m_height, format);
    // A borrowed pointer, owned by one of the two members above. Release must clear it together
    // with them.
    m_renderTarget = m_backSurface ? m_backSurface.get() : m_frontSurface.get();

    const PixelFormat& f = m_frontSurface->Format();
    m_bitCount = f.bits;
    m_dwRBitMask = f.rMask;
    m_dwGBitMask = f.gMask;
    m_dwBBitMask = f.bMask;
    m_dwABitMask = f.aMask;
    // For a 16-bit 565 format this gives red shift 11 and loss 3, green 5 and 2, blue 0 and 3, and
    // alpha, whose mask is empty, 0 and 8.
    ChannelShift(f.rMask, m_dwRShiftL, m_dwRShiftR);
    ChannelShift(f.gMask, m_dwGShiftL, m_dwGShiftR);
    ChannelShift(f.bMask, m_dwBShiftL, m_dwBShiftR);
    ChannelShift(f.aMask, m_dwAShiftL, m_dwAShiftR);
    m_savedFrame = std::make_unique<Surface>(m_width, m_height, format);

    // The 3D device on the render target.
    const DeviceDesc* desc = nullptr;
    for (const auto& d : driver->devices)
        if (d.guid == *deviceGuid)
            desc = &d;
    // Tested before desc, so that a driver with no devices at all is told apart from one that
    // lacks the requested device.
    if (driver->devices.empty())
        return fail(D3DDEV_NO_DIRECT3D);
    if (!desc)
        return fail(D3DDEV_NO_DEVICE);
    m_device = CreateDevice(*deviceGuid, m_renderTarget);
    if (!m_device)
        return fail(D3DDEV_NO_DEVICE);
    Viewport vp{0, 0, m_width, m_height, 0.0f, 1.0f};
    if (!m_device->SetViewport(vp))
        return fail(D3DDEV_VIEWPORT);
    const uint32_t wanted = PF_ZBUFFER | ((flags & D3DDEVFLAG_STENCIL) ? uint32_t{PF_STENCILBUFFER} : 0u);
    bool haveDepthFormat = false;
    // The flags must be exactly the wanted ones, so a format with stencil is passed over when none
    // was asked for. A 16-bit format ends the search; otherwise the last match stays. Depths of
    // 24, 16 and 32 give 16, while 24 and 32 give 32.
    for (const auto& z : m_device->DepthFormats()) {
        if (z.flags != wanted)
            continue;
        m_zFormat = z;
        haveDepthFormat = true;
        if (z.bits == 16)
            break;
    }
    if (!haveDepthFormat)
        return fail(D3DDEV_NO_ZBUFFER);
    m_ddDeviceDesc = m_device->Desc();
    // A device that removes hidden surfaces without a depth buffer gets none, so later code has to
    // ask whether one is attached before clearing it.
    if (!m_ddDeviceDesc.zBufferlessHSR) {
        m_zBuffer = std::make_unique<Surface>(m_width, m_height, m_zFormat);
        m_device->SetDepthBuffer(m_zBuffer.get());
    }

    Device& d = *m_device;
    d.SetRenderState(RenderState::CullMode, U(Cull::None));
    d.SetRenderState(RenderState::ZFunc, U(Cmp::LessEqual));
    d.SetRenderState(RenderState::TexturePerspective, 1);
    // Together with the reference of 240 below, the alpha test, once enabled, keeps pixels whose
    // alpha is 240 or more.
    d.SetRenderState(RenderState::AlphaFunc, U(Cmp::GreaterEqual));
    d.SetRenderState(RenderState::AlphaRef, 240);
    d.SetRenderState(RenderState::ColorKeyEnable, 1);
    d.SetRenderState(RenderState::ZEnable, 1);
    d.SetRenderState(RenderState::ZWriteEnable, 1);
    d.SetRenderState(RenderState::SrcBlend, U(Blend::SrcAlpha));
    d.SetRenderState(RenderState::DestBlend, U(Blend::InvSrcAlpha));
    d.SetTextureStageState(0, StageState::TexCoordIndex, 0);
    d.SetTextureStageState(0, StageState::ColorOp, U(TexOp::Modulate));
    d.SetTextureStageState(0, StageState::ColorArg1, TA_TEXTURE);
    d.SetTextureStageState(0, StageState::ColorArg2, TA_DIFFUSE);
    d.SetTextureStageState(0, StageState::AlphaOp, U(TexOp::Modulate));
    d.SetTextureStageState(0, StageState::AlphaArg1, TA_TEXTURE);
    d.SetTextureStageState(0, StageState::AlphaArg2, TA_DIFFUSE);
    d.SetTextureStageState(1, StageState::TexCoordIndex, 1);
    // The second texture's colour is added to the first stage's result scaled by the second
    // texture's alpha. Coordinates outside that texture read the border colour set below, black
    // with full alpha, which adds nothing and multiplies by one: the first stage's colour comes
    // through unchanged.
    d.SetTextureStageState(1, StageState::ColorOp, U(TexOp::ModulateAlphaAddColor));
    d.SetTextureStageState(1, StageState::ColorArg1, TA_TEXTURE);
    d.SetTextureStageState(1, StageState::ColorArg2, TA_CURRENT);
    d.SetTextureStageState(1, StageState::AlphaOp, U(TexOp::Disable));
    d.SetTextureStageState(2, StageState::ColorOp, U(TexOp::Disable));
    d.SetTextureStageState(2, StageState::AlphaOp, U(TexOp::Disable));
    for (int s = 0; s < 2; ++s) {
        d.SetTextureStageState(s, StageState::MinFilter, U(Filter::Linear));
        d.SetTextureStageState(s, StageState::MagFilter, U(Filter::Linear));
    }
    d.SetTextureStageState(0, StageState::AddressU, U(Address::Clamp));
    d.SetTextureStageState(0, StageState::AddressV, U(Address::Clamp));
    d.SetTextureStageState(1, StageState::AddressU, U(Address::Border));
    d.SetTextureStageState(1, StageState::AddressV, U(Address::Border));
    d.SetTextureStageState(1, StageState::BorderColor, 0xFF000000);
    return D3DDEV_OK;
}

uint32_t C3dDevice::Init(plat::Window* window, const Guid* driverGuid, const Guid* deviceGuid,
                         const DisplayMode* mode, unsigned flags) {
    auto output = MakeWindowOutput(window);
    const uint32_t r = Init(output.get(), driverGuid, deviceGuid, mode, flags);
    // Stored even when Init failed, because m_hwnd already points at the new output. The previous
    // output is destroyed here, after m_hwnd has stopped pointing at it.
    m_windowOutput = std::move(output);
    return r;
}

// Needs a successful Init for its masks, sizes and device. The renderer becomes g_renderer and is
// also returned; DestroyRenderer deletes it.
CRenderer* C3dDevice::CreateRenderer() {
    int pixelMode;
    // The red mask is tested before the bit count: 0xF800 means 565 and 0x7C00 means 555, and a
    // 32-bit format, whose red mask is neither, falls through to the bit count.
    if (m_dwRBitMask == 0xF800) {
        pixelMode = 2;
    } else if (m_dwRBitMask == 0x7C00) {
        pixelMode = 3;
    } else if (m_dwRBitMask == 0x001F) {
        plat::MessageBox("Error", "BGR 565 MODE. NOT SUPPORTED");
        pixelMode = 2;
    } else if (m_bitCount == 32) {
        pixelMode = 4;
    } else {
        plat::MessageBox("Error", "NOT SUPPORTED MODE");
        pixelMode = -1;
    }
    if (m_device) {
        m_ddDeviceDesc = m_device->Desc();
        m_dwMinTextureWidth = m_ddDeviceDesc.minTextureWidth;
        m_dwMinTextureHeight = m_ddDeviceDesc.minTextureHeight;
        m_dwMaxTextureWidth = m_ddDeviceDesc.maxTextureWidth;
        m_dwMaxTextureHeight = m_ddDeviceDesc.maxTextureHeight;
        m_dwMaxTextureAspectRatio = m_ddDeviceDesc.maxTextureAspectRatio;
        // Both are needed: two blend stages, and the operation that Init sets on stage 1.
        g_isMultiTexture = (m_ddDeviceDesc.maxTextureBlendStages >= 2 &&
                            (m_ddDeviceDesc.textureOpCaps & TEXOPCAPS_MODULATEALPHA_ADDCOLOR))
                               ? 1
                               : 0;
        UpdateMipmapFlags();
    }
    // Both sides must reach 1024: a limit of 2048 x 512 gives 0.
    m_bIsSupportLargeTexture = (m_dwMaxTextureWidth >= 1024 && m_dwMaxTextureHeight >= 1024) ? 1 : 0;
    auto* renderer = new CRenderer();
    renderer->m_pixelMode = pixelMode;
    renderer->SetDevice(m_device.get());
    renderer->SetSize(m_width, m_height);
    renderer->m_guardRect[0] = m_ddDeviceDesc.guardBandLeft;
    renderer->m_guardRect[1] = m_ddDeviceDesc.guardBandTop;
    renderer->m_guardRect[2] = m_ddDeviceDesc.guardBandRight;
    renderer->m_guardRect[3] = m_ddDeviceDesc.guardBandBottom;
    g_renderer = renderer;
    if (m_device && m_texelCalibration)
        CalibrateTexel(renderer);
    return renderer;
}

// The global is cleared when it points at this renderer; deleting a different one leaves the
// current renderer in place.
void C3dDevice::DestroyRenderer(CRenderer* renderer) {
    if (g_renderer == renderer)
        g_renderer = nullptr;
    delete renderer;
}

namespace {

/// A device of one kind and render-target format samples textures the same way for the life of
/// the process: the trials run once per such device, and a renderer made again (a mode change,
/// a reconnect) reuses their answer.
struct TexelCalibration {
    Guid guid;
    std::string name;
    PixelFormat format;
    SpanIsa isa;
    // Both offsets in one number, v * 256 + u, each in 1/256 texel: 0x8040 means u = 64/256 = 0.25
    // and v = 128/256 = 0.5.
    int best;
};
std::vector<TexelCalibration>& TexelCalibrations() {
    static std::vector<TexelCalibration> known;
    return known;
}
int g_texelTrialRuns = 0;

} // namespace

int TexelTrialRuns() { return g_texelTrialRuns; }

// The next CalibrateTexel has to run its trials again. The run counter keeps its value.
void ForgetTexelCalibrations() { TexelCalibrations().clear(); }

// Finds the texture offset at which a 4 x 4 texture lands most exactly on 4 x 4 pixels. All 65536
// pairs of u and v offsets are drawn, each in its own cell of the render target, then read back
// and scored against the pattern. It draws over the target and changes render states, so it
// belongs before any real drawing.
void C3dDevice::CalibrateTexel(CRenderer* renderer) {
    (void)renderer;
    Device& d = *m_device;
    const DeviceDesc& desc = m_device->Desc();
    const PixelFormat& format = m_renderTarget->Format();
    const SpanIsa isa = CurrentSpanIsa();
    for (const TexelCalibration& known : TexelCalibrations())
        if (known.guid == desc.guid && known.name == desc.name && known.format == format &&
            known.isa == isa) {
            // The trials leave these states and a cleared target behind: a remembered answer does too.
            d.SetRenderState(RenderState::AlphaTestEnable, 0);
            d.SetRenderState(RenderState::AlphaBlendEnable, 0);
            d.SetRenderState(RenderState::ZEnable, 0);
            d.SetTexture(0, nullptr);
            Clear(0xFF000000);
            g_texelOffsetU = static_cast<float>(known.best % 256) / 256.0f;
            g_texelOffsetV = static_cast<float>(known.best / 256) / 256.0f;
            d.SetTextureStageState(0, StageState::MinFilter, U(Filter::Linear));
            d.SetTextureStageState(0, StageState::MagFilter, U(Filter::Linear));
            return;
        }
    ++g_texelTrialRuns;
    CTexture tex(4, 4, TF_A1R5G5B5);
    uint32_t pattern[16];
    // Two opposite quadrants are black and two white, so a shift along either axis blurs an edge
    // and lowers the score.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pattern[y * 4 + x] = ((x < 2) == (y < 2)) ? 0x00000000u : 0xFFFFFFFFu;
    tex.Update(0, 0, 4, 4, pattern, false, 0);
    Surface readBack(m_width, m_height, m_renderTarget->Format());
    d.SetRenderState(RenderState::AlphaTestEnable, 0);
    d.SetRenderState(RenderState::AlphaBlendEnable, 0);
    d.SetRenderState(RenderState::ZEnable, 0);
    d.SetTextureStageState(0, StageState::MinFilter, U(Filter::Linear));
    d.SetTextureStageState(0, StageState::MagFilter, U(Filter::Linear));
    d.SetTexture(0, tex.GetDDSurface());
    const int cellsX = m_width / 4, cellsY = m_height / 4, cells = cellsX * cellsY;
    // Half a texel on both axes (0x80 = 128, 128/256 = 0.5), kept when no trial passes.
    int best = 0x8080;
    int bestScore = -1;
    // A target less than 4 pixels wide or high has no cells, and the loop below, which advances by
    // cells, would never end.
    if (cells > 0 && tex.GetDDSurface()) {
        const float tw = static_cast<float>(tex.m_w), th = static_cast<float>(tex.m_h);
        // Each trial is a strip of two triangles, (0, 1, 2) and (2, 1, 3); with nothing changing
        // between them, the trials go to the device as lists of those same triangles in batches
        // (one draw per trial cost more than the pixels).
        constexpr int kBatch = 4096;
        static constexpr int kStrip[6] = {0, 1, 2, 2, 1, 3};
        std::vector<TLVertex> batch;
        batch.reserve(6 * kBatch);
        // Each pass fills the target once. At 640 x 480 there are 160 * 120 = 19200 cells, so four
        // passes are needed, the last with 65536 - 57600 = 7936 trials.
        for (int first = 0; first < 65536; first += cells) {
            const int count = std::min(cells, 65536 - first);
            Clear(0xFF000000);
            if (!d.BeginScene())
                return;
            for (int c = 0; c < count; ++c) {
                const int k = first + c;
                const float ou = static_cast<float>(k % 256) / 256.0f,
                            ov = static_cast<float>(k / 256) / 256.0f;
                const float x = static_cast<float>(c % cellsX * 4), y = static_cast<float>(c / cellsX * 4);
                // The texture may be larger than the 4 x 4 asked for, so the coordinates are
                // divided by its real size. The quad still spans four texels over four pixels, one
                // to one.
                const float u0 = ou / tw, u1 = (ou + 4) / tw, v0 = ov / th, v1 = (ov + 4) / th;
                const float xs[4] = {x, x + 4, x, x + 4}, ys[4] = {y, y, y + 4, y + 4};
                const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
                for (const int i : kStrip)
                    batch.push_back(
                        TLVertex{xs[i], ys[i], 1e-5f, 0.99999f, 0xFFFFFFFF, 0xFFFFFFFF, us[i], vs[i]});
                // The second condition sends the last, partly filled batch of the pass.
                if (static_cast<int>(batch.size()) == 6 * kBatch || c == count - 1) {
                    d.DrawPrimitive(PrimitiveType::TriangleList, FVF_TLVERTEX, batch.data(),
                                    static_cast<int>(batch.size()));
                    batch.clear();
                }
            }
            d.EndScene();
            // The pixels are read from a copy in the target's own format, which UnpackChannels
            // expects.
            readBack.Blt(nullptr, *m_renderTarget, nullptr, false);
            for (int c = 0; c < count; ++c) {
                const int cx = c % cellsX * 4, cy = c / cellsX * 4;
                int sum = 0, error = 0;
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x) {
                        int r, g, b;
                        UnpackChannels(readBack.GetPixel(cx + x, cy + y), r, g, b);
                        const bool white = (x < 2) != (y < 2);
                        (white ? sum : error) += r + g + b;
                    }
                // Eight pixels should be white: a sum above 5759 means an average of 240 or more
                // per channel, while a full 565 white reads back as 8 * (248 + 252 + 248) = 5984.
                // The eight black ones may add up to 384 at most, 16 per channel. On equal scores
                // the earliest trial stays.
                if (sum > 5759 && error <= 384 && sum - error > bestScore) {
                    bestScore = sum - error;
                    best = first + c;
                }
            }
        }
    }
    // The trial texture is a local object and goes away on return, so the device must not keep it
    // bound.
    d.SetTexture(0, nullptr);
    // A default that no trial confirmed is not remembered, so the next renderer tries again.
    if (bestScore >= 0)
        TexelCalibrations().push_back({desc.guid, desc.name, format, isa, best});
    g_texelOffsetU = static_cast<float>(best % 256) / 256.0f;
    g_texelOffsetV = static_cast<float>(best / 256) / 256.0f;
    d.SetTextureStageState(0, StageState::MinFilter, U(Filter::Linear));
    d.SetTextureStageState(0, StageState::MagFilter, U(Filter::Linear));
}

// The device goes before the surfaces it draws on, and the borrowed target pointers are cleared
// too. Resetting m_shownFrame keeps ShowFrame from matching a new surface against an old picture.
// A second call finds nothing left to free. m_hwnd and the sizes keep their values.
uint32_t C3dDevice::Release() {
    m_altTarget = nullptr;
    m_altDepth.reset();
    m_device.reset();
    m_zBuffer.reset();
    m_renderTarget = nullptr;
    m_backSurface.reset();
    m_frontSurface.reset();
    m_savedFrame.reset();
    m_shownFrame = {};
    m_haveDisplay = false;
    return D3DDEV_OK;
}

// Depth is cleared along with colour when the current target has a depth buffer. It is set to 1.0,
// the far end, so that the LessEqual test passes for whatever is drawn next.
void C3dDevice::Clear(uint32_t colour) {
    if (m_device)
        m_device->Clear(nullptr, 0,
                        CLEAR_TARGET | (m_device->GetDepthBuffer() ? uint32_t{CLEAR_ZBUFFER} : 0u), colour,
                        1.0f, 0);
}

void C3dDevice::ClearZBuffer() {
    if (m_device && m_device->GetDepthBuffer())
        m_device->Clear(nullptr, 0, CLEAR_ZBUFFER, 0, 1.0f, 0);
}

// Without a back surface the drawing is already on the front one, so there is nothing to copy and
// the call succeeds.
uint32_t C3dDevice::ShowFrame(bool waitForVerticalBlank) {
    if (!m_frontSurface)
        return D3DDEV_NOT_INITIALIZED;
    if (!m_backSurface)
        return D3DDEV_OK;
    int w = 0, h = 0;
    if (m_hwnd && m_hwnd->ClientSize(w, h))
        m_rcScreen = {0, 0, w, h};
    // A picture the window shows already (a still screen drawn from the device's kept frame) is
    // not copied to the front surface and handed to the window again: the window shows it once
    // more, or is given it again where it lost it.
    plat::gfx::detail::FinishPendingDraws();
    if (m_hwnd && m_shownFrame.back == m_backSurface->ContentsId() &&
        m_shownFrame.front == m_frontSurface->ContentsId() && m_shownFrame.rect == m_rcViewport &&
        m_hwnd->ShowAgain(waitForVerticalBlank))
        return D3DDEV_OK;
    // Forgotten before the copy, so that a failed copy can't leave a record that matches on the
    // next call.
    m_shownFrame = {};
    if (!m_frontSurface->Blt(&m_rcViewport, *m_backSurface, &m_rcViewport, false))
        return D3DDEV_INIT_FAILED;
    if (m_hwnd) {
        PresentSurface(*m_hwnd, *m_frontSurface, m_rcViewport, waitForVerticalBlank);
        // The ids are taken after the copy, since the front surface's contents have just changed.
        m_shownFrame = {m_backSurface->ContentsId(), m_frontSurface->ContentsId(), m_rcViewport};
    }
    return D3DDEV_OK;
}

uint32_t C3dDevice::RestoreAllSurfaces() { return D3DDEV_OK; }

// Nothing is flipped: both surfaces are unlocked, and nothing happens once Release has dropped the
// display.
void C3dDevice::FlipToGDISurface() {
    if (!m_haveDisplay)
        return;
    if (m_backSurface)
        m_backSurface->Unlock();
    if (m_frontSurface)
        m_frontSurface->Unlock();
}

// Copies the main render target, even while SetRenderTarget has another one active. Init gave both
// surfaces the same size and format, so the copy is one to one.
void C3dDevice::SaveFrame() {
    if (m_savedFrame && m_renderTarget)
        m_savedFrame->Blt(nullptr, *m_renderTarget, nullptr, false);
}

void C3dDevice::RestoreFrame() {
    if (m_savedFrame && m_renderTarget)
        m_renderTarget->Blt(nullptr, *m_savedFrame, nullptr, false);
}

// The limits come from CreateRenderer, which has to run first. A picture that exceeds either one
// gets a wallpaper surface of the device's size instead of the requested size.
CSurface* C3dDevice::CreateWallpaper(int width, int height) {
    if (width <= m_dwMaxTextureWidth && height <= m_dwMaxTextureHeight)
        return g_texMgr.CreateTexture(width, height, TF_A1R5G5B5);
    return new CSurfaceWallpaper(m_width, m_height);
}

std::unique_ptr<CDCBitmap> C3dDevice::CreateDCBitmap(int width, int height) {
    auto bitmap = std::make_unique<CDCBitmap>(width, height);
    bitmap->ClearSurface(nullptr, kDCColorKey);
    return bitmap;
}

// Rounds each side up to a power of two, then applies the device's limits: 300 x 200 becomes 512 x
// 256. The maximum is applied after the minimum and so wins; a maximum of 0 means no limit.
void C3dDevice::AdjustTextureSize(int* width, int* height) const {
    auto pow2 = [](int v) {
        int p = 1;
        // The second condition stops the doubling before it overflows an int. Zero and negative
        // sizes give 1.
        while (p < v && p < (1 << 30))
            p <<= 1;
        return p;
    };
    int w = pow2(*width), h = pow2(*height);
    w = std::max(w, m_dwMinTextureWidth);
    h = std::max(h, m_dwMinTextureHeight);
    if (m_dwMaxTextureWidth > 0)
        w = std::min(w, m_dwMaxTextureWidth);
    if (m_dwMaxTextureHeight > 0)
        h = std::min(h, m_dwMaxTextureHeight);
    const int r = m_dwMaxTextureAspectRatio;
    // The shorter side is raised and the longer one kept. With a ratio limit of 8, 1024 x 64 has a
    // ratio of 16, so the height becomes 1024 / 8 = 128. A limit of 0 means none.
    if (r != 0) {
        if (r < w / h)
            h = w / r;
        if (r < h / w)
            w = h / r;
    }
    *width = w;
    *height = h;
}

// Reads the copied device description, so it must follow the refresh in CreateRenderer. The flag
// needs both the setting and a device that can blend between mip levels.
void C3dDevice::UpdateMipmapFlags() {
    if (g_trilinearFilter && m_ddDeviceDesc.linearMipLinear) {
        g_mipmapDescFlags = 0x20000;
    } else {
        g_mipmapDescFlags = 0;
    }
}

// Switches drawing to another surface, or with null back to the main target with its own depth
// buffer and full viewport. The target is borrowed: it has to live until the next switch.
bool C3dDevice::SetRenderTarget(Surface* target, bool depth) {
    if (!m_device)
        return false;
    if (!target) {
        m_altTarget = nullptr;
        m_device->SetRenderTarget(m_renderTarget);
        m_device->SetDepthBuffer(m_zBuffer.get());
        m_device->SetViewport({0, 0, m_width, m_height, 0.0f, 1.0f});
        return true;
    }
    // A refused target returns before m_altTarget changes, so GetRenderTarget goes on naming the
    // earlier one.
    if (!m_device->SetRenderTarget(target))
        return false;
    m_altTarget = target;
    if (depth) {
        // One spare depth buffer is kept and reused while the size stays the same. Its old
        // contents remain, so a caller that needs fresh depth clears it.
        if (!m_altDepth || m_altDepth->Width() != target->Width() || m_altDepth->Height() != target->Height())
            m_altDepth = std::make_unique<Surface>(target->Width(), target->Height(), m_zFormat);
        m_device->SetDepthBuffer(m_altDepth.get());
    } else {
        m_device->SetDepthBuffer(nullptr);
    }
    // The viewport is set on each switch, as the previous one was sized for a different surface.
    m_device->SetViewport({0, 0, target->Width(), target->Height(), 0.0f, 1.0f});
    return true;
}

Surface* C3dDevice::GetRenderTarget() const { return m_altTarget ? m_altTarget : m_renderTarget; }

// Takes channels from 0 to 255 and drops the low bits the format can't hold. In 565, (255, 128, 0)
// gives 31 << 11 | 32 << 5 = 0xFC00. Larger values spill into neighbouring bits, and the alpha
// bits stay 0.
uint32_t C3dDevice::PackChannels(int r, int g, int b) const {
    return (static_cast<uint32_t>(r) >> m_dwRShiftR) << m_dwRShiftL |
           (static_cast<uint32_t>(g) >> m_dwGShiftR) << m_dwGShiftL |
           (static_cast<uint32_t>(b) >> m_dwBShiftR) << m_dwBShiftL;
}

// The reverse of PackChannels, with the dropped low bits left at 0: in 565, 0xFC00 gives (248,
// 128, 0), and white comes back as (248, 252, 248).
void C3dDevice::UnpackChannels(uint32_t pixel, int& r, int& g, int& b) const {
    r = static_cast<int>((pixel & m_dwRBitMask) >> m_dwRShiftL << m_dwRShiftR);
    g = static_cast<int>((pixel & m_dwGBitMask) >> m_dwGShiftL << m_dwGShiftR);
    b = static_cast<int>((pixel & m_dwBBitMask) >> m_dwBShiftL << m_dwBShiftR);
}

// Reads four bytes per entry, red, green, blue and one that is ignored, and writes 1555 values
// whatever the display's format. (255, 128, 0) gives 0x8000 | 31 << 10 | 16 << 5 = 0xFE00.
void ConvertPalette1555(uint32_t* out, const uint8_t* palette, int count) {
    for (int i = 0; i < count; ++i) {
        const uint8_t r = palette[i * 4], g = palette[i * 4 + 1], b = palette[i * 4 + 2];
        // Magenta, with a little tolerance, marks a transparent entry and becomes the device's
        // colour key. Other colours get the alpha bit set.
        if (r >= 254 && g <= 3 && b >= 254)
            out[i] = g_3dDevice.m_dwColorKey;
        else
            out[i] = 0x8000u | static_cast<uint32_t>(r >> 3) << 10 | static_cast<uint32_t>(g >> 3) << 5 |
                     static_cast<uint32_t>(b >> 3);
    }
}
