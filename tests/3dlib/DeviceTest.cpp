/*
 * Runs the global device through opening, drawing, presenting, render targets and texel
 * calibration, then checks palette conversion and the enumeration of drivers, devices and modes.
 * The device tests start from the fixture's 64 x 48 windowed device and close it first when they
 * need another output or mode. The enumeration tests replace the driver list with made-up drivers
 * and put it back to empty afterwards, because the list is shared by the whole process.
 */
#include "DeviceFixture.h"

#include "3dlib/DeviceEnum.h"
#include "3dlib/TexelCalibration.h"

#include <map>
#include <utility>

using namespace plat::gfx;

TEST_F(DeviceTest, WindowedDeviceTakesTheClientSizeAndPresentsTheBackSurface) {
    EXPECT_EQ(g_3dDevice.GetWidth(), 64);
    EXPECT_EQ(g_3dDevice.GetHeight(), 48);
    EXPECT_NE(g_3dDevice.GetBackSurface(), g_3dDevice.GetFrontSurface());
    EXPECT_EQ(renderer->m_pixelMode, 4);
    EXPECT_EQ(renderer->m_width, 64);
    g_3dDevice.Clear(0xFF336699);
    // Clear only changes the back surface. Nothing reaches the output until ShowFrame.
    EXPECT_EQ(output.PresentCount(), 0);
    EXPECT_EQ(g_3dDevice.ShowFrame(false), 0u);
    ASSERT_EQ(output.PresentCount(), 1);
    EXPECT_EQ(output.FrameWidth(), 64);
    EXPECT_EQ(output.At(10, 10), 0xFF336699u);
    // Save and restore the frame around a change.
    g_3dDevice.SaveFrame();
    // Black stands in for any later drawing. RestoreFrame must bring the saved colour back over
    // it.
    g_3dDevice.Clear(0xFF000000);
    g_3dDevice.RestoreFrame();
    EXPECT_EQ(Back(1, 1), 0xFF336699u);
}

TEST_F(DeviceTest, FullScreenSixteenBitFormatGivesShiftsAndLosses) {
    Close();
    MemoryOutput screen(1024, 768);
    const Guid dev = SoftwareDeviceGuid();
    DisplayMode mode{1024, 768, 16, 0, {}, false};
    ASSERT_EQ(g_3dDevice.Init(&screen, nullptr, &dev, &mode, 7), 0u);
    g_3dDevice.SetTexelCalibration(false);
    renderer = g_3dDevice.CreateRenderer();
    EXPECT_EQ(renderer->m_pixelMode, 2);
    // The L value is where a channel's field starts in the 5-6-5 pixel, the R value how many of
    // its 8 bits are dropped. Green keeps 6 bits and drops 2. Alpha has no field, so all 8 are
    // dropped.
    EXPECT_EQ(g_3dDevice.m_dwRShiftL, 11);
    EXPECT_EQ(g_3dDevice.m_dwRShiftR, 3);
    EXPECT_EQ(g_3dDevice.m_dwGShiftL, 5);
    EXPECT_EQ(g_3dDevice.m_dwGShiftR, 2);
    EXPECT_EQ(g_3dDevice.m_dwBShiftL, 0);
    EXPECT_EQ(g_3dDevice.m_dwBShiftR, 3);
    EXPECT_EQ(g_3dDevice.m_dwAShiftL, 0);
    EXPECT_EQ(g_3dDevice.m_dwAShiftR, 8);
    // 255 >> 3 is 31, so red gives 31 << 11 = 0xF800 and blue adds 0x1F.
    EXPECT_EQ(g_3dDevice.PackChannels(255, 0, 255), 0xF81Fu);
    EXPECT_TRUE(g_3dDevice.IsFullScreen());
    EXPECT_EQ(g_3dDevice.m_bIsSupportLargeTexture, 1);
}

// Each call spoils one argument, so each code belongs to one cause: a missing output or device, a
// driver or device that is not listed, a mode that is not offered, or a stencil buffer that cannot
// be had. Flags of 7 need a display mode, and without one the call is refused like a null
// argument.
TEST_F(DeviceTest, InitFailuresReturnTheirCodes) {
    Close();
    const Guid dev = SoftwareDeviceGuid();
    Guid other{};
    other.bytes[0] = 1;
    DisplayMode odd{1000, 700, 16, 0, {}, false};
    // Init is overloaded for outputs and windows, so a bare nullptr would be ambiguous.
    EXPECT_EQ(g_3dDevice.Init(static_cast<plat::gfx::Output*>(nullptr), nullptr, &dev, nullptr, 6),
              0x80070057u);
    EXPECT_EQ(g_3dDevice.Init(static_cast<plat::Window*>(nullptr), nullptr, &dev, nullptr, 6), 0x80070057u);
    EXPECT_EQ(g_3dDevice.Init(&output, nullptr, nullptr, nullptr, 6), 0x80070057u);
    EXPECT_EQ(g_3dDevice.Init(&output, nullptr, &dev, nullptr, 7), 0x80070057u);
    EXPECT_EQ(g_3dDevice.Init(&output, &other, &dev, nullptr, 6), 0x82000001u);
    EXPECT_EQ(g_3dDevice.Init(&output, nullptr, &other, nullptr, 6), 0x82000004u);
    EXPECT_EQ(g_3dDevice.Init(&output, nullptr, &dev, &odd, 7), 0x82000009u);
    EXPECT_EQ(g_3dDevice.Init(&output, nullptr, &dev, nullptr, 6 | D3DDEVFLAG_STENCIL), 0x82000005u);
    EXPECT_EQ(g_3dDevice.GetD3DDevice(), nullptr); // released after the failure
    EXPECT_EQ(g_3dDevice.ShowFrame(false), 0x8200000Eu);
}

TEST_F(DeviceTest, TexelCalibrationFindsTheHalfTexelOffset) {
    // Zeroed first, so that 0.5 can only come from the calibration run inside Open.
    g_texelOffsetU = g_texelOffsetV = 0;
    Open(64, 64, true);
    EXPECT_EQ(g_texelOffsetU, 0.5f);
    EXPECT_EQ(g_texelOffsetV, 0.5f);
}

TEST_F(DeviceTest, TexelTrialsRunOnceForADeviceKindAndFormat) {
    // Drops answers left by earlier tests, which would otherwise save the first trial. The run
    // counter is not assumed to start at 0, so its value is taken as the base.
    ForgetTexelCalibrations();
    const int before = TexelTrialRuns();
    MemoryOutput screen(640, 480);
    const Guid dev = SoftwareDeviceGuid();
    // (display bits, trial runs so far): a renderer made again on a mode calibrated before takes
    // the answer its trials found.
    const std::pair<int, int> cases[] = {{32, 1}, {32, 1}, {16, 2}, {16, 2}, {32, 2}};
    std::map<int, std::pair<float, float>> found;
    for (const auto& [bits, runs] : cases) {
        Close();
        DisplayMode mode{640, 480, bits, 0, {}, false};
        ASSERT_EQ(g_3dDevice.Init(&screen, nullptr, &dev, &mode, 7), 0u) << bits;
        g_3dDevice.SetTexelCalibration(true);
        // Cleared on every pass, so a remembered answer must also be written back to the offsets
        // and not merely skip the trials.
        g_texelOffsetU = g_texelOffsetV = 0;
        renderer = g_3dDevice.CreateRenderer();
        EXPECT_EQ(TexelTrialRuns() - before, runs) << bits;
        const std::pair<float, float> offsets{g_texelOffsetU, g_texelOffsetV};
        // emplace keeps the value already stored for these bits and returns it, so each later pass
        // is compared with the first one. The final 32-bit pass returns after the 16-bit ones and
        // still needs no new trial.
        EXPECT_EQ(found.emplace(bits, offsets).first->second, offsets) << bits;
    }
    EXPECT_EQ(found[32], std::make_pair(0.5f, 0.5f));
    // The device was opened on the local screen, so it is released before that goes out of scope.
    Close();
}

TEST_F(DeviceTest, AdjustTextureSizeRoundsClampsAndLimitsTheAspect) {
    int w = 300, h = 20;
    g_3dDevice.m_dwMinTextureWidth = g_3dDevice.m_dwMinTextureHeight = 1;
    g_3dDevice.m_dwMaxTextureWidth = g_3dDevice.m_dwMaxTextureHeight = 2048;
    g_3dDevice.m_dwMaxTextureAspectRatio = 0;
    // Sizes go up to the next power of two: 300 to 512 and 20 to 32. An aspect ratio of 0 sets no
    // limit.
    g_3dDevice.AdjustTextureSize(&w, &h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 32);
    w = 300, h = 20;
    // 512 to 32 is 16 to 1. With a limit of 8 the short side is raised to 512 / 8 = 64, and the
    // long side is kept.
    g_3dDevice.m_dwMaxTextureAspectRatio = 8;
    g_3dDevice.AdjustTextureSize(&w, &h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 64);
    // 5000 is clamped to the maximum of 2048, while 1 is already a power of two and stays.
    w = 5000, h = 1;
    g_3dDevice.m_dwMaxTextureAspectRatio = 0;
    g_3dDevice.AdjustTextureSize(&w, &h);
    EXPECT_EQ(w, 2048);
    EXPECT_EQ(h, 1);
}

// Entries are four bytes: red, green, blue and one unused. 254, 3, 254 still counts as magenta,
// but 253, 0, 255 does not and becomes ordinary opaque 0xFC1F. The key 0x0421 has the top bit
// clear, which makes it transparent. The last entry shows the usual packing: 8, 16 and 24 lose
// three bits and become 1, 2 and 3.
TEST(Palette, MagentaLikeEntriesBecomeTheColourKey) {
    const uint8_t pal[] = {255, 0, 255, 0, 254, 3, 254, 0, 253, 0, 255, 0, 8, 16, 24, 0};
    uint32_t out[4];
    ConvertPalette1555(out, pal, 4);
    EXPECT_EQ(out[0], 0x0421u);
    EXPECT_EQ(out[1], 0x0421u);
    EXPECT_EQ(out[2], 0xFC1Fu);
    EXPECT_EQ(out[3], 0x8000u | 1u << 10 | 2u << 5 | 3u);
}

TEST_F(DeviceTest, RenderTargetSurfacesWithAndWithoutDepth) {
    Surface target(16, 16, kFormatX888);
    ASSERT_TRUE(g_3dDevice.SetRenderTarget(&target, true));
    EXPECT_EQ(g_3dDevice.GetRenderTarget(), &target);
    EXPECT_NE(g_3dDevice.GetD3DDevice()->GetDepthBuffer(), nullptr);
    g_3dDevice.Clear(0xFF00FF00);
    EXPECT_EQ(target.GetARGB(15, 15), 0xFF00FF00u);
    ASSERT_TRUE(g_3dDevice.SetRenderTarget(&target, false));
    EXPECT_EQ(g_3dDevice.GetD3DDevice()->GetDepthBuffer(), nullptr);
    // A null target means the back surface, and its depth buffer returns even though the second
    // argument is false.
    ASSERT_TRUE(g_3dDevice.SetRenderTarget(nullptr, false));
    EXPECT_EQ(g_3dDevice.GetRenderTarget(), g_3dDevice.GetBackSurface());
    EXPECT_NE(g_3dDevice.GetD3DDevice()->GetDepthBuffer(), nullptr);
}

namespace {
// The id goes into the first GUID byte, which keeps the made-up devices distinct.
DeviceDesc Dev(const char* name, uint8_t id, bool hw, uint32_t depths) {
    DeviceDesc d;
    d.name = name;
    d.guid.bytes[0] = id;
    d.hardwareRasterization = hw;
    d.renderBitDepths = depths;
    return d;
}
} // namespace

TEST(DeviceEnumeration, AcceptsRendersAndSortsModes) {
    DriverInfo primary;
    primary.description = "Primary driver";
    primary.hardwareCaps.canRenderWindowed = true;
    primary.modes = {{1024, 768, 32, 0, kFormatX888, false},
                     {800, 600, 16, 0, kFormat565, false},
                     {640, 480, 32, 0, kFormatX888, false},
                     {640, 480, 16, 0, kFormat565, false},
                     {1024, 768, 16, 0, kFormat565, true}};
    primary.devices = {Dev("Soft", 1, false, BD_16 | BD_32), Dev("Only16", 2, true, BD_16),
                       Dev("Rejected", 3, true, BD_16)};
    DriverInfo second;
    second.guid = Guid{};
    second.guid->bytes[0] = 9;
    second.description = "Second adapter";
    second.modes = {{800, 600, 16, 0, kFormat565, false}};
    second.devices = {Dev("SoftOnSecond", 4, false, BD_16), Dev("HwOnSecond", 5, true, BD_16)};
    // Five devices are offered and three survive: one is rejected by the callback below, and the
    // software device of the second adapter is dropped.
    SetDriverListForTests({primary, second});
    const uint32_t r = EnumerateDevices(
        [](const DriverCaps&, const DeviceDesc& d) { return d.name == "Rejected" ? -1 : 0; });
    // Emptied before the checks, so a failed assertion cannot leave the made-up drivers to later
    // tests.
    SetDriverListForTests({});
    EXPECT_EQ(r, 0u);
    // Counts every device seen, including the two that did not reach the table.
    EXPECT_EQ(GetEnumeratedCount(), 5);
    ASSERT_EQ(GetDeviceCount(), 3);
    const D3DDeviceInfo* t = GetDeviceTable();
    EXPECT_STREQ(t[0].strDesc, "Soft");
    EXPECT_EQ(t[0].bWindowed, 1);
    EXPECT_EQ(t[0].dwNumModes, 5);
    EXPECT_EQ(t[0].pddsdModes[0].width, 640);
    EXPECT_EQ(t[0].pddsdModes[0].bits, 16);
    EXPECT_EQ(t[0].pddsdModes[1].bits, 32);
    EXPECT_EQ(t[0].ddsdMode.width, 1024);
    // Sorted by size and then depth, the modes run 640 x 480 at 16 and 32 bits, 800 x 600 at 16,
    // then 1024 x 768 at 16 and 32. Index 3 is therefore 1024 x 768 at 16 bits.
    EXPECT_EQ(t[0].dwCurrentMode, 3);
    EXPECT_EQ(t[0].bStereo, 1);
    EXPECT_EQ(t[1].dwNumModes, 3); // 16-bit modes only
    EXPECT_EQ(t[1].bHardware, 0x80000u);
    EXPECT_STREQ(t[2].strDesc, "Second adapter"); // the software device of the second adapter is gone
    EXPECT_EQ(t[2].pDriverGUID->bytes[0], 9);
    EXPECT_EQ(t[2].bWindowed, 0);
    // The only mode here, 800 x 600, is not chosen as the current one, so the mode stays blank and
    // the index 0.
    EXPECT_EQ(t[2].ddsdMode.width, 0);
    EXPECT_EQ(t[2].dwCurrentMode, 0);
    FreeDeviceModes();
    // Freeing drops the mode lists, while the table itself can still be read.
    EXPECT_TRUE(t[0].pddsdModes.empty());
}

TEST(DeviceEnumeration, ResultCodes) {
    // A driver without devices and a device without modes give different codes.
    DriverInfo empty;
    SetDriverListForTests({empty});
    EXPECT_EQ(EnumerateDevices(nullptr), 0x81000002u);
    DriverInfo none;
    none.devices = {Dev("NoModes", 1, true, BD_16)};
    SetDriverListForTests({none});
    EXPECT_EQ(EnumerateDevices(nullptr), 0x81000003u);
    // With no test drivers set, enumeration succeeds and lists the software device first.
    SetDriverListForTests({});
    EXPECT_EQ(EnumerateDevices(nullptr), 0u);
    EXPECT_EQ(GetDeviceTable()[0].guidDevice, SoftwareDeviceGuid());
}
