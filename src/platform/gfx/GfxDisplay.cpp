/*
 * Describes the displays and drivers a program may choose from and carries finished surfaces to an
 * output as 32-bit pixels. Unless a replacement list is set, the driver list is built afresh on
 * each call, its device entry coming from a device really created on a tiny surface. Presenting
 * finishes queued draws, clips, converts to packed rows and hands them over; the in-memory output
 * copies them and counts each showing.
 */
#include "platform/gfx/Gfx.h"
#include "platform/gfx/GfxPending.h"

#include <algorithm>
#include <mutex>

namespace plat::gfx {
namespace {

std::mutex g_lock;
std::vector<DriverInfo> g_testDrivers;

std::vector<DisplayMode> StandardModes() {
    static const int sizes[][2] = {{640, 480},  {800, 600},   {1024, 768},  {1152, 864},
                                   {1280, 720}, {1280, 768},  {1280, 1024}, {1366, 768},
                                   {1600, 900}, {1600, 1200}, {1920, 1080}};
    std::vector<DisplayMode> modes;
    for (const auto& s : sizes) {
        modes.push_back({s[0], s[1], 16, 0, kFormat565, false});
        modes.push_back({s[0], s[1], 32, 0, kFormatX888, false});
    }
    return modes;
}

} // namespace

Guid SoftwareDeviceGuid() {
    // Random bytes, fixed once: the registry keeps this value as the chosen device.
    return Guid{
        {0x7a, 0x1e, 0x5c, 0x3b, 0x90, 0x42, 0x4d, 0x6f, 0xa1, 0x08, 0x53, 0xc2, 0x77, 0x19, 0xe4, 0x2d}};
}

DisplayMode DesktopMode() { return {1920, 1080, 32, 60, kFormatX888, false}; }

std::vector<DriverInfo> EnumerateDrivers() {
    {
        // Held only for this block, so the device below is created without the lock.
        std::lock_guard<std::mutex> g(g_lock);
        if (!g_testDrivers.empty())
            return g_testDrivers;
    }
    DriverInfo d;
    d.description = "Velmeria display";
    d.hardwareCaps = {true, true};
    d.emulationCaps = {true, true};
    d.modes = StandardModes();
    // Declared before dev, so it is destroyed after the device that was created on it.
    Surface probe(1, 1, kFormatX888);
    auto dev = CreateDevice(SoftwareDeviceGuid(), &probe);
    d.devices.push_back(dev->Desc());
    return {d};
}

void SetDriverListForTests(std::vector<DriverInfo> drivers) {
    std::lock_guard<std::mutex> g(g_lock);
    // An empty list brings the built-in driver back.
    g_testDrivers = std::move(drivers);
}

bool MemoryOutput::ClientSize(int& width, int& height) const {
    width = m_width;
    height = m_height;
    return true;
}

void MemoryOutput::Present(const uint32_t* argb, int width, int height, int pitchPixels, bool) {
    m_frame.resize(static_cast<size_t>(width) * height);
    // The source may have spare pixels after each row and the stored frame has none: with width 3
    // and pitch 4, pixel (1, 2) goes from index 9 to index 7.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            m_frame[static_cast<size_t>(y) * width + x] = argb[static_cast<size_t>(y) * pitchPixels + x];
    m_frameWidth = width;
    m_frameHeight = height;
    ++m_presents;
}

bool MemoryOutput::ShowAgain(bool) {
    // With no frame kept there is nothing to repeat, and the count stays as it is.
    if (m_frame.empty())
        return false;
    ++m_presents;
    return true;
}

void PresentSurface(Output& out, const Surface& surface, const Rect& rect, bool waitForVerticalBlank) {
    detail::FinishPendingDraws(surface);
    Rect r = rect;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, surface.Width());
    r.bottom = std::min(r.bottom, surface.Height());
    if (r.Empty())
        return;
    // Kept between frames: a frame is presented many times a second.
    thread_local std::vector<uint32_t> rows;
    // Storage is reused from call to call, and the loop below writes every element, so nothing of
    // an earlier frame shows through.
    rows.resize(static_cast<size_t>(r.Width()) * r.Height());
    const PixelFormat& f = surface.Format();
    const bool argb32 = f.bits == 32 && f.rMask == 0xFF0000 && f.gMask == 0xFF00 && f.bMask == 0xFF;
    for (int y = 0; y < r.Height(); ++y) {
        uint32_t* out = rows.data() + static_cast<size_t>(y) * r.Width();
        if (argb32) {
            const uint32_t* in = reinterpret_cast<const uint32_t*>(
                                     surface.Bits() + static_cast<size_t>(r.top + y) * surface.Pitch()) +
                                 r.left;
            // Without an alpha mask the top byte has no meaning, so it is forced to opaque.
            const uint32_t alpha = f.aMask ? 0 : 0xFF000000u;
            for (int x = 0; x < r.Width(); ++x)
                out[x] = in[x] | alpha;
        } else {
            for (int x = 0; x < r.Width(); ++x)
                out[x] = surface.GetARGB(r.left + x, r.top + y);
        }
    }
    out.Present(rows.data(), r.Width(), r.Height(), r.Width(), waitForVerticalBlank);
}

} // namespace plat::gfx
