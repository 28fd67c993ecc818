/*
 * Exercises the texture manager's cache, size reduction, pixel conversion and ageing, then
 * textures and plain surfaces drawn to the back buffer. Most tests make their images in code and
 * hand them to the manager through an image source, so GetTexture builds textures without touching
 * the disk. The detail divisor, device size limits and filter flag are globals that are read while
 * a texture is made. Tests therefore set them before the request and put them back afterwards.
 */
#include "DeviceFixture.h"

#include "3dlib/ScreenQuad.h"
#include "ImageFiles.h"
#include "platform/fs/Fs.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"

#include <unistd.h>
#include <filesystem>

#include <map>
#include <memory>
#include <thread>

using namespace plat::gfx;

namespace {
/// Images made in code, handed out by name.
struct Images {
    // Owns the bitmaps; the manager only borrows raw pointers to them. Adding a name a second time
    // frees the earlier bitmap.
    std::map<std::string, std::unique_ptr<CBitmapRes>> byName;
    int loads = 0, releases = 0;
    // Fills every pixel with one 0xAARRGGBB value and returns the bitmap by reference, so that a
    // test can overwrite single pixels before the first GetTexture.
    CBitmapRes& Add(const std::string& name, int w, int h, uint32_t fill, bool alpha = false) {
        auto& b = byName[name];
        b = std::make_unique<CBitmapRes>();
        b->Create(w, h);
        for (int i = 0; i < w * h; ++i)
            b->GetData()[i] = fill;
        b->m_isAlpha = alpha;
        return *b;
    }
    // Both callbacks capture this, so the Images object has to outlive their use. A request for an
    // unknown name returns null but still counts as a load. Release only counts, because the map
    // keeps ownership.
    CTexMgr::ImageSource Source() {
        return {[this](const char* name) -> CBitmapRes* {
                    ++loads;
                    auto it = byName.find(name);
                    return it == byName.end() ? nullptr : it->second.get();
                },
                [this](CBitmapRes*) { ++releases; }};
    }
};
} // namespace

class TextureTest : public DeviceTest {
  protected:
    Images images;
    // The source is installed after the base set-up. A detail of 1 leaves images at their full
    // size.
    void SetUp() override {
        DeviceTest::SetUp();
        g_texMgr.SetImageSource(images.Source());
        g_textureDetail = 1;
    }
    void TearDown() override {
        g_textureDetail = 1;
        DeviceTest::TearDown();
    }
};

TEST_F(TextureTest, SameNameGivesTheSameTextureAndCaseMatters) {
    images.Add("a.bmp", 4, 4, 0xFFFF0000);
    images.Add("A.bmp", 4, 4, 0xFF00FF00);
    CTexture* a = g_texMgr.GetTexture("a.bmp", false);
    const uint32_t first = a->m_timeStamp;
    plat::AdvanceTime(500);
    EXPECT_EQ(g_texMgr.GetTexture("a.bmp", false), a);
    // A cache hit renews the time stamp, which is what keeps a texture in use from ageing.
    EXPECT_EQ(a->m_timeStamp, first + 500);
    EXPECT_NE(g_texMgr.GetTexture("A.bmp", false), a);
    // Three requests cause two loads, because the second "a.bmp" comes from the cache. Each loaded
    // image is released once its texels are copied.
    EXPECT_EQ(images.loads, 2);
    EXPECT_EQ(images.releases, 2);
    EXPECT_EQ(a->m_texName, "a.bmp");
    EXPECT_EQ(a->m_pf, TF_A1R5G5B5);
    EXPECT_EQ(a->GetDDSurface()->GetARGB(0, 0), 0xFFFF0000u);
}

TEST_F(TextureTest, MissingImageGivesATinyTransparentTextureThatStays) {
    CTexture* t = g_texMgr.GetTexture("missing.bmp", false);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t, g_texMgr.GetDefaultTexture());
    ASSERT_NE(t->GetDDSurface(), nullptr);
    EXPECT_EQ(t->GetDDSurface()->GetARGB(0, 0) >> 24, 0u);
    EXPECT_EQ(g_texMgr.GetTexture("missing.bmp", false), t);
    // The failed lookup is cached too: the second request returns the same texture without asking
    // the source again.
    EXPECT_EQ(images.loads, 1);
}

TEST_F(TextureTest, DetailDivisorAndExactSize) {
    images.Add("big.bmp", 256, 128, 0xFFFFFFFF);
    g_textureDetail = 2;
    CTexture* t = g_texMgr.GetTexture("big.bmp", false);
    EXPECT_EQ(t->m_w, 128);
    EXPECT_EQ(t->m_h, 64);
    EXPECT_EQ(t->m_updateWidth, 128);
    EXPECT_EQ(t->m_updateHeight, 64);
    // Without this the next request would return the cached 128 x 64 texture. It also ends the
    // life of t.
    g_texMgr.DestroyAll();
    // The third argument exempts the texture from the detail divisor, so 256 x 128 survives a
    // detail of 2.
    CTexture* e = g_texMgr.GetTexture("big.bmp", false, true);
    EXPECT_EQ(e->m_w, 256);
    EXPECT_EQ(e->m_h, 128);
    EXPECT_EQ(e->m_exactSize, 1);
    // A new detail makes every texture again from its image.
    g_textureDetail = 4;
    CTexture* n = g_texMgr.GetTexture("big.bmp", false);
    // The texture is remade in place, so pointers held by callers stay good across a change of
    // detail.
    EXPECT_EQ(n, e);
    // With the exact-size flag cleared the divisor applies at the next reload: 256 / 4 = 64 and
    // 128 / 4 = 32.
    n->m_exactSize = 0;
    g_texMgr.ReloadAll();
    EXPECT_EQ(n->m_w, 64);
    EXPECT_EQ(n->m_h, 32);
}

TEST_F(TextureTest, ImageLargerThanTheDeviceKeepsEveryOtherPixel) {
    // Even columns are blue and odd ones red, so the colours that arrive tell which columns were
    // kept.
    auto& img = images.Add("wide.bmp", 300, 300, 0xFF000000);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            img.GetData()[y * 300 + x] = 0xFF000000u | static_cast<uint32_t>((x % 2) ? 0xFF0000 : 0x0000FF);
    CTexture* t = g_texMgr.GetTexture("wide.bmp", false);
    // The surface is rounded up to a power of two, 300 to 512, while the update size keeps the
    // part really used.
    EXPECT_EQ(t->m_w, 512);
    EXPECT_EQ(t->m_updateWidth, 300);
    g_texMgr.DestroyAll();
    // The limit must change after the old texture is gone and before the new request. 300 does not
    // fit in 256, so it is halved to 150, which again sits in a 256-wide surface.
    g_3dDevice.m_dwMaxTextureWidth = g_3dDevice.m_dwMaxTextureHeight = 256;
    t = g_texMgr.GetTexture("wide.bmp", false);
    g_3dDevice.m_dwMaxTextureWidth = g_3dDevice.m_dwMaxTextureHeight = 2048;
    EXPECT_EQ(t->m_w, 256);
    EXPECT_EQ(t->m_updateWidth, 150);
    EXPECT_EQ(t->m_updateHeight, 150);
    // Even columns only: all blue.
    EXPECT_EQ(t->GetDDSurface()->GetARGB(0, 0), 0xFF0000FFu);
    // Texel 1 comes from image column 2; a plain crop would show the red of column 1 here.
    EXPECT_EQ(t->GetDDSurface()->GetARGB(1, 0), 0xFF0000FFu);
    EXPECT_EQ(t->GetDDSurface()->GetARGB(149, 149), 0xFF0000FFu);
}

TEST_F(TextureTest, PixelConversionPerFormat) {
    // The fields are the format, the flag passed to Update that also keys out black, the
    // 0xAARRGGBB source texel and the raw stored value. Formats with alpha turn magenta into 0.
    // For 4-4-4-4 the top four bits of each channel stay, so 0x80FF8040 becomes 0x8F84. For
    // 1-5-5-5 only the top alpha bit counts, so 0x7FFFFFFF becomes 0x7FFF.
    struct Case {
        int format;
        bool black;
        uint32_t in, out;
    } cases[] = {
        {TF_A1R5G5B5, false, 0xFFFF00FF, 0x0000}, {TF_A1R5G5B5, false, 0x80000000, 0x8000},
        {TF_A1R5G5B5, true, 0x80000000, 0x0000},  {TF_A1R5G5B5, false, 0x7FFFFFFF, 0x7FFF},
        {TF_A4R4G4B4, false, 0x80FF00FF, 0x0000}, {TF_A4R4G4B4, true, 0xFF000000, 0x0000},
        {TF_A4R4G4B4, false, 0x80FF8040, 0x8F84}, {TF_R5G6B5, false, 0xFFFF00FF, 0xF81F},
        {TF_R5G6B5, true, 0xFFFF00FF, 0x1234},    {TF_A8R8G8B8, false, 0x12345678, 0x12345678},
    };
    for (const auto& c : cases) {
        CTexture t(1, 1, c.format);
        // A marker to tell "written" from "skipped": in 5-6-5 with the flag set, magenta leaves
        // the old texel in place, so 0x1234 must survive.
        t.GetDDSurface()->SetPixel(0, 0, 0x1234);
        ASSERT_TRUE(t.Update(0, 0, 1, 1, &c.in, c.black, 0));
        EXPECT_EQ(t.GetDDSurface()->GetPixel(0, 0), c.out) << c.format << " " << std::hex << c.in;
    }
}

TEST_F(TextureTest, UnloadingByAgeSparesLockedAndRecentTextures) {
    images.Add("old.bmp", 2, 2, 0xFFFFFFFF);
    images.Add("locked.bmp", 2, 2, 0xFFFFFFFF);
    images.Add("new.bmp", 2, 2, 0xFFFFFFFF);
    g_texMgr.GetTexture("old.bmp", false);
    CTexture* locked = g_texMgr.GetTexture("locked.bmp", false);
    locked->Lock();
    // Now "old" is 15001 ms old and goes, "locked" is just as old but is spared by its lock, and
    // "new" is stamped after the jump.
    plat::AdvanceTime(15001);
    g_texMgr.GetTexture("new.bmp", false);
    g_texMgr.UnloadUnused();
    EXPECT_EQ(g_texMgr.Count(), 2u);
    EXPECT_EQ(g_texMgr.GetTexture("locked.bmp", false), locked);
    plat::AdvanceTime(15000);
    g_texMgr.UnloadUnused(); // exactly 15 s is not yet "earlier than now - 15 s"
    EXPECT_EQ(g_texMgr.Count(), 2u);
    // One more millisecond makes "new" 15001 ms old, and only the locked texture is left.
    plat::AdvanceTime(1);
    g_texMgr.UnloadUnused();
    EXPECT_EQ(g_texMgr.Count(), 1u);
    locked->Unlock();
    g_texMgr.DestroyTexture(locked);
    EXPECT_EQ(g_texMgr.Count(), 0u);
    g_texMgr.DestroyTexture(g_texMgr.GetDefaultTexture()); // nothing happens
    // This one lives on the stack, so a manager that deleted whatever it was given would corrupt
    // memory here.
    CTexture stray(2, 2, TF_A1R5G5B5);
    g_texMgr.DestroyTexture(&stray); // not in the map: left alone
}

TEST_F(TextureTest, TextureDrawnPixelForPixelReproducesItsTexels) {
    auto& img = images.Add("tile.tga", 4, 4, 0);
    // Red climbs by 16 per texel while blue falls, from (0, 255) to (240, 15). All sixteen stay
    // distinct in five bits, so a shifted or swapped texel shows.
    for (int i = 0; i < 16; ++i)
        img.GetData()[i] =
            0xFF000000u | static_cast<uint32_t>(i * 16) << 16 | static_cast<uint32_t>(255 - i * 16);
    img.m_isAlpha = 0;
    CTexture* t = g_texMgr.GetTexture("tile.tga", false);
    g_3dDevice.Clear(0xFF000000);
    t->DrawSurface(10, 10, 4, 4, 0xFFFFFFFF);
    ASSERT_TRUE(renderer->DrawScene());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // The bitmap still belongs to images, so its texels can be read after the manager has
            // released it.
            const uint32_t src = img.GetData()[y * 4 + x];
            // Through 1-5-5-5: five bits per channel.
            const uint32_t expect = UnpackARGB(kFormat1555, PackARGB(kFormat1555, src));
            EXPECT_EQ(Back(10 + x, 10 + y), expect) << x << "," << y;
        }
}

TEST_F(TextureTest, WallpaperAndSurfaces) {
    CSurface* wall = g_3dDevice.CreateWallpaper(64, 48);
    ASSERT_NE(wall, nullptr);
    EXPECT_NE(dynamic_cast<CTexture*>(wall), nullptr);
    delete wall;
    // With a limit of 32 a 64-wide wallpaper cannot be a texture, and the device falls back to a
    // plain surface.
    g_3dDevice.m_dwMaxTextureWidth = 32;
    wall = g_3dDevice.CreateWallpaper(64, 48);
    g_3dDevice.m_dwMaxTextureWidth = 2048;
    EXPECT_NE(dynamic_cast<CSurfaceWallpaper*>(wall), nullptr);
    std::vector<uint32_t> red(8 * 8, 0xFFFF0000);
    ASSERT_TRUE(wall->Update(0, 0, 8, 8, red.data(), false, 0));
    // The 8 x 8 image reaches the far corner, so Update spreads it over the whole 64 x 48
    // wallpaper.
    EXPECT_EQ(wall->GetDDSurface()->GetARGB(63, 47), 0xFFFF0000u);
    delete wall;

    CSurface s(6, 5); // rounded up to 8 x 8
    EXPECT_EQ(s.m_w, 8);
    EXPECT_EQ(s.m_h, 8);
    s.ClearSurface(nullptr, 0x0000FF); // GDI red
    EXPECT_EQ(s.GetDDSurface()->GetARGB(0, 0), 0xFFFF0000u);
    g_3dDevice.Clear(0xFF000000);
    s.DrawSurface(-2, 60, 8, 8, 0); // clipped away below the screen
    // Starting at (-2, -3), an 8 x 8 surface shows columns 0 to 5 and rows 0 to 4. Plain surfaces
    // reach the back buffer at once, with no DrawScene as textures need.
    s.DrawSurface(-2, -3, 8, 8, 0);
    EXPECT_EQ(Back(0, 0), 0xFFFF0000u);
    EXPECT_EQ(Back(5, 4), 0xFFFF0000u);
    EXPECT_EQ(Back(6, 0), 0xFF000000u);
    // Stretched, the whole surface fills the back buffer's corner of the size asked for, wherever
    // the caller places it.
    g_3dDevice.Clear(0xFF000000);
    s.DrawSurfaceStretch(30, 30, 16, 12);
    EXPECT_EQ(Back(0, 0), 0xFFFF0000u);
    EXPECT_EQ(Back(15, 11), 0xFFFF0000u);
    EXPECT_EQ(Back(16, 0), 0xFF000000u);
    EXPECT_EQ(Back(0, 12), 0xFF000000u);
    EXPECT_EQ(Back(30, 30), 0xFF000000u);
}

// Built on DeviceTest and not TextureTest, so that no image source made in code stands in for the
// resource manager. The process id in the folder name keeps parallel runs apart.
TEST_F(DeviceTest, TexturesLoadImagesThroughTheResourceManager) {
    const std::string root = ::testing::TempDir() + "texroot" + std::to_string(::getpid());
    std::filesystem::create_directories(root + "/data/texture");
    const auto file = imagefiles::Bmp24(2, 2, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF});
    ASSERT_TRUE(plat::fs::WriteFileAtomic(root + "/data/texture/real.bmp", file.data(), file.size()));
    const std::string cwd = plat::fs::CurrentFolder();
    ASSERT_TRUE(plat::fs::SetCurrentFolder(root));
    CTexture* t = g_texMgr.GetTexture("real.bmp", false);
    // The old folder comes back before the next assertion, which could leave the test early.
    ASSERT_TRUE(plat::fs::SetCurrentFolder(cwd));
    ASSERT_NE(t->GetDDSurface(), nullptr);
    EXPECT_EQ(t->m_updateWidth, 2);
    EXPECT_EQ(t->GetDDSurface()->GetARGB(1, 0), 0xFF00FF00u);
    EXPECT_EQ(InstanceCResMgr().IsExist("real.bmp"), false); // the image went back after use
    std::filesystem::remove_all(root);
}

TEST_F(TextureTest, LoaderThreadAndMainThreadShareTheManager) {
    for (int i = 0; i < 40; ++i)
        images.Add("t" + std::to_string(i) + ".bmp", 8, 8, 0xFF000000u | static_cast<uint32_t>(i));
    // The image source's counters are not for two threads: a source of its own.
    std::map<std::string, CBitmapRes*> byName;
    // Filled before the thread starts and only looked up after that; the bitmaps remain the
    // property of images.
    for (auto& [name, img] : images.byName)
        byName[name] = img.get();
    g_texMgr.SetImageSource({[&byName](const char* name) -> CBitmapRes* {
                                 auto it = byName.find(name);
                                 return it == byName.end() ? nullptr : it->second;
                             },
                             [](CBitmapRes*) {}});
    // One list per thread, so that the recording itself needs no lock.
    std::vector<CTexture*> got[2];
    auto work = [&](int who) {
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < 40; ++i) {
                CTexture* t = g_texMgr.GetTexture(("t" + std::to_string(i) + ".bmp").c_str(), false);
                t->Lock();
                // Only the first round is recorded. Both lists then hold t0 to t39 in the same
                // order and can be compared pointer by pointer.
                if (round == 0)
                    got[who].push_back(t);
                t->Unlock();
            }
    };
    std::thread loader(work, 0);
    work(1);
    // got[0] may be read only once the loader has finished.
    loader.join();
    EXPECT_EQ(g_texMgr.Count(), 40u);
    EXPECT_EQ(got[0], got[1]); // one texture per name whoever asked first
}

TEST_F(TextureTest, TrilinearTexturesCarryKeyedLevelsTheDeviceSamples) {
    // The levels are decided when the texture is constructed, so the flag is on just around the
    // constructor. The texture keeps its levels after the flag goes off again.
    g_trilinearFilter = 1;
    g_3dDevice.UpdateMipmapFlags();
    CTexture tex(8, 8, TF_R5G6B5);
    g_trilinearFilter = 0;
    g_3dDevice.UpdateMipmapFlags();
    Surface* s = tex.GetDDSurface();
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(s->MipLevels().empty()) << "the software device filters linearly between levels";
    for (const auto& level : s->MipLevels())
        EXPECT_EQ(level->ColorKey(), s->ColorKey()) << "magenta stays hidden in the smaller levels";
}
