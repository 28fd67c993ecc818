#include "DeviceFixture.h"
#include "OverlaySpy.h"

#include "3dlib/ScreenQuad.h"
#include "platform/fs/Fs.h"
#include "platform/gfx/Jpeg.h"
#include "platform/gfx/RasterCounts.h"
#include "platform/process/Crash.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "res/BitmapRes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace plat::gfx;

namespace {
int Mul8(int a, int b) {
    int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

/// A screen quad at (x, y, w, h) with depth from rhw.
RPQuad* Quad(float x, float y, float w, float h, uint32_t colour, float rhw, CTexture* tex = nullptr) {
    RPQuad* rp = g_renderer->BorrowRP();
    const float xs[4] = {x, x + w, x, x + w}, ys[4] = {y, y, y + h, y + h};
    for (int i = 0; i < 4; ++i)
        rp->ownVerts[i] = TLVertex{xs[i], ys[i], ComputeDepth(rhw), rhw, colour, 0xFF000000, 0, 0};
    rp->verts = rp->ownVerts;
    rp->numVerts = 4;
    rp->numIndices = 0;
    rp->primType = 5;
    rp->tex = tex;
    return rp;
}

/// Ground is drawn with clockwise culling: its quads come counter-clockwise on screen.
RPQuad* GroundQuad(float x, float y, float w, float h, uint32_t colour) {
    RPQuad* rp = Quad(x, y, w, h, colour, 0.5f);
    std::swap(rp->ownVerts[0], rp->ownVerts[2]);
    std::swap(rp->ownVerts[1], rp->ownVerts[3]);
    return rp;
}
} // namespace

TEST_F(DeviceTest, FlagsChooseTheList) {
    struct Case {
        unsigned flags;
        const void* list;
    } cases[] = {
        {0x0, &renderer->m_rpOpaqueList},         {0x800, &renderer->m_rpGroundList},
        {0x1000, &renderer->m_rpGroundLightList}, {0x1800, &renderer->m_rpGroundList},
        {0x801, &renderer->m_rpAlphaList},        {0x301, &renderer->m_rpAlphaZwriteList},
        {0x201, &renderer->m_rpOverlayList},      {0x107, &renderer->m_rpOwnBlendList},
        {0x0D, &renderer->m_rpOwnBlendEarlyList}, {0x3, &renderer->m_rpAddList},
        {0x103, &renderer->m_rpAddZwriteList},    {0x203, &renderer->m_rpAddOverlayList},
    };
    for (const auto& c : cases) {
        renderer->ResetLists();
        {
            renderer->AddRP(Quad(0, 0, 1, 1, 0xFFFFFFFF, 0.5f), c.flags);
            size_t sizes[] = {renderer->m_rpOpaqueList.size(),      renderer->m_rpGroundList.size(),
                              renderer->m_rpGroundLightList.size(), renderer->m_rpAlphaList.size(),
                              renderer->m_rpAlphaZwriteList.size(), renderer->m_rpOverlayList.size(),
                              renderer->m_rpOwnBlendList.size(),    renderer->m_rpOwnBlendEarlyList.size(),
                              renderer->m_rpAddList.size(),         renderer->m_rpAddZwriteList.size(),
                              renderer->m_rpAddOverlayList.size()};
            size_t total = 0;
            for (size_t s : sizes)
                total += s;
            EXPECT_EQ(total, 1u) << std::hex << c.flags;
            const void* lists[] = {&renderer->m_rpOpaqueList,      &renderer->m_rpGroundList,
                                   &renderer->m_rpGroundLightList, &renderer->m_rpAlphaList,
                                   &renderer->m_rpAlphaZwriteList, &renderer->m_rpOverlayList,
                                   &renderer->m_rpOwnBlendList,    &renderer->m_rpOwnBlendEarlyList,
                                   &renderer->m_rpAddList,         &renderer->m_rpAddZwriteList,
                                   &renderer->m_rpAddOverlayList};
            for (size_t i = 0; i < std::size(lists); ++i)
                if (lists[i] == c.list) {
                    EXPECT_EQ(sizes[i], 1u) << std::hex << c.flags;
                }
        }
    }
    // Keys: the overlay and additive lists take the mean rhw of vertices 0 and 1, the
    // translucent list vertex 0 alone.
    renderer->ResetLists();
    RPQuad* q = Quad(0, 0, 1, 1, 0xFFFFFFFF, 0.5f);
    q->ownVerts[1].rhw = 0.25f;
    renderer->AddRP(q, RP_ALPHA | RP_NOZTEST);
    renderer->AddRP(q, RP_ALPHA);
    EXPECT_EQ(renderer->m_rpOverlayList[0].first, 0.375f);
    EXPECT_EQ(renderer->m_rpAlphaList[0].first, 0.5f);
    renderer->ResetLists();
}

TEST_F(DeviceTest, PoolsReuseRecordsAsTheyWereLeft) {
    CTexture tex(4, 4, TF_A1R5G5B5);
    RPQuad* a = renderer->BorrowRP();
    a->ownVerts[2].x = 77;
    a->tex = &tex;
    RPVertices* v = renderer->BorrowVerticesRP();
    EXPECT_EQ(v->primType, 4u);
    v->numIndices = 6;
    v->tex = &tex;
    RPLightQuad* l = renderer->BorrowLightQuadRP();
    EXPECT_EQ(l->primType, 5u);
    renderer->ResetLists();
    RPQuad* b = renderer->BorrowRP();
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->ownVerts[2].x, 77);
    EXPECT_EQ(b->tex, &tex);
    RPVertices* w = renderer->BorrowVerticesRP();
    EXPECT_EQ(w, v);
    EXPECT_EQ(w->numIndices, 0);
    EXPECT_EQ(w->tex, &tex);
    EXPECT_NE(renderer->BorrowRP(), a);
    RPQuad fresh;
    EXPECT_EQ(fresh.ownVerts[0].specular, 0xFF000000u);
    EXPECT_EQ(fresh.numVerts, 4);
    renderer->ResetLists();
}

TEST_F(DeviceTest, GrowingTheVertexBufferMovesRecordsWithIt) {
    TLVertex* first = renderer->BorrowVertices(200);
    first[100].x = 123;
    RPVertices* rp = renderer->BorrowVerticesRP();
    rp->verts = first + 100;
    TLVertex outside;
    RPVertices* other = renderer->BorrowVerticesRP();
    other->verts = &outside;
    TLVertex* more = renderer->BorrowVertices(10241);
    ASSERT_NE(more, nullptr);
    EXPECT_NE(rp->verts, first + 100);
    EXPECT_EQ(rp->verts->x, 123);
    EXPECT_EQ(more - rp->verts, 100);
    EXPECT_EQ(other->verts, &outside);
    renderer->ResetLists();
}

TEST_F(DeviceTest, VertexFogFactorsFromDepth) {
    renderer->SetFog(true);
    ASSERT_EQ(renderer->m_isVertexFog, 1);
    const float saved[2] = {g_fogStart, g_fogEnd};
    struct Case {
        float start, end;
        uint32_t alpha;
    } cases[] = {{0.2f, 0.6f, 63}, {0.5f, 0.5f, 127}};
    for (const auto& c : cases) {
        g_fogStart = c.start;
        g_fogEnd = c.end;
        RPQuad* q = Quad(0, 0, 1, 1, 0xFFFFFFFF, 1.0f / 755.0f);
        renderer->AddRP(q, 0);
        EXPECT_EQ(q->ownVerts[0].specular, c.alpha << 24);
    }
    g_fogStart = saved[0];
    g_fogEnd = saved[1];
    renderer->SetFog(false);
    renderer->ResetLists();
}

// Switching fog on reaches the device at the next drawing: linear vertex fog by range, no table
// fog, whatever a flush before had sent.
TEST_F(DeviceTest, SwitchingFogOnSendsLinearRangeFogAtTheNextDrawing) {
    plat::gfx::Device* device = renderer->GetDevice();
    ASSERT_NE(device, nullptr);
    device->SetRenderState(RenderState::FogVertexMode, static_cast<uint32_t>(FogMode::Exp));
    device->SetRenderState(RenderState::RangeFogEnable, 0);
    device->SetRenderState(RenderState::FogTableMode, static_cast<uint32_t>(FogMode::Exp2));
    renderer->SetFog(true);
    ASSERT_EQ(renderer->m_isVertexFog, 1);
    ASSERT_TRUE(renderer->DrawScene());
    EXPECT_EQ(device->GetRenderState(RenderState::FogVertexMode), static_cast<uint32_t>(FogMode::Linear));
    EXPECT_EQ(device->GetRenderState(RenderState::RangeFogEnable), 1u);
    EXPECT_EQ(device->GetRenderState(RenderState::FogTableMode), static_cast<uint32_t>(FogMode::None));
    renderer->SetFog(false);
    ASSERT_TRUE(renderer->DrawScene());
    renderer->ResetLists();
}

// A device without vertex fog gets no fog at all: switching it on leaves the opaque primitives
// unfogged at every drawing, until the next switch. The quads carry full fog in their specular
// alpha, so fog left on would paint them the fog colour.
TEST_F(DeviceTest, ADeviceWithoutVertexFogDrawsNoFog) {
    plat::gfx::Device* device = renderer->GetDevice();
    ASSERT_NE(device, nullptr);
    const bool saved = g_3dDevice.m_ddDeviceDesc.vertexFog;
    const uint32_t savedColour = g_fogColor;
    g_3dDevice.m_ddDeviceDesc.vertexFog = false;
    g_fogColor = 0xFF00FF00;
    renderer->SetFog(true);
    ASSERT_EQ(renderer->m_isVertexFog, 0);
    for (int frame = 0; frame < 2; ++frame) {
        renderer->Clear(true);
        RPQuad* q = Quad(0, 0, 8, 8, 0xFFFF0000, 0.5f);
        for (TLVertex& v : q->ownVerts)
            v.specular = 0;
        renderer->AddRP(q, 0);
        ASSERT_TRUE(renderer->DrawScene());
        EXPECT_EQ(Back(3, 3), 0xFFFF0000u) << "frame " << frame;
    }
    g_3dDevice.m_ddDeviceDesc.vertexFog = saved;
    g_fogColor = savedColour;
    renderer->SetFog(false);
    ASSERT_TRUE(renderer->DrawScene());
    renderer->ResetLists();
}

// A near opaque quad keeps a far one out of its pixels until the depth alone is cleared: the
// colours stay, and the far quad drawn again now shows.
TEST_F(DeviceTest, ClearingTheDepthAloneKeepsTheColoursAndForgetsWhatWasNear) {
    renderer->Clear(true);
    renderer->AddRP(Quad(0, 0, 8, 8, 0xFFFF0000, 0.5f), 0);
    ASSERT_TRUE(renderer->DrawScene());
    renderer->AddRP(Quad(0, 0, 8, 8, 0xFF00FF00, 0.02f), 0);
    ASSERT_TRUE(renderer->DrawScene());
    EXPECT_EQ(Back(3, 3), 0xFFFF0000u) << "hidden behind the near quad";
    renderer->Clear(false);
    EXPECT_EQ(Back(3, 3), 0xFFFF0000u) << "the colours stay";
    renderer->AddRP(Quad(0, 0, 8, 8, 0xFF00FF00, 0.02f), 0);
    ASSERT_TRUE(renderer->DrawScene());
    EXPECT_EQ(Back(3, 3), 0xFF00FF00u);
    renderer->Clear(true);
    EXPECT_EQ(Back(3, 3), 0xFF000000u);
}

TEST_F(DeviceTest, TranslucentListsDrawFarFirstAndOverlaysLast) {
    renderer->Clear(true);
    // Far red then near blue, both half transparent; added near first.
    renderer->AddRP(Quad(0, 0, 8, 8, 0x800000FF, 0.02f), RP_ALPHA);
    renderer->AddRP(Quad(0, 0, 8, 8, 0x80FF0000, 0.01f), RP_ALPHA);
    // An opaque quad in front of part of them, and an overlay over everything.
    renderer->AddRP(Quad(4, 0, 4, 8, 0xFF00FF00, 0.5f), 0);
    renderer->AddRP(Quad(6, 0, 2, 2, 0x80FFFFFF, 0.001f), RP_ALPHA | RP_NOZTEST);
    ASSERT_TRUE(renderer->DrawScene());
    const int red = Mul8(255, 128), blue = Mul8(255, 128);
    const uint32_t expect =
        0xFF000000u | static_cast<uint32_t>(Mul8(red, 127)) << 16 | static_cast<uint32_t>(blue);
    EXPECT_EQ(Back(1, 1), expect);
    EXPECT_EQ(Back(5, 5), 0xFF00FF00u); // translucent quads behind the opaque one are hidden
    const int g = Mul8(255, 128) + Mul8(255, 127);
    EXPECT_EQ(Back(7, 1), 0xFF000000u | static_cast<uint32_t>(Mul8(255, 128)) << 16 |
                              static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(Mul8(255, 128)));
    EXPECT_TRUE(renderer->m_rpAlphaList.empty());
}

TEST_F(DeviceTest, TheSceneOnRasterThreadsIsShownWholeByTheTimeTheNextFrameBegins) {
    // With rasterising threads the device queues triangles, and from three threads on draws them
    // after the scene ends while the caller goes on. Flip shows the frame once it is drawn: by the
    // time the next frame's scene begins, the window has the whole scene.
    for (int threads : {1, 2, 3, 8}) {
        SCOPED_TRACE(threads);
        renderer->GetDevice()->SetRasterThreads(threads);
        renderer->Clear(true);
        renderer->AddRP(Quad(2, 2, 8, 8, 0xFF00FF00, 0.5f), 0);
        // An effect's triangle in the own-blend list, as the ring walls are drawn.
        RPQuad* ring = Quad(20, 30, 8, 8, 0xB40000FF, 0.5f);
        ring->srcAlphaMode = static_cast<uint32_t>(Blend::SrcAlpha);
        ring->destAlphaMode = static_cast<uint32_t>(Blend::One);
        renderer->AddRP(ring, RP_ALPHA | RP_OWNBLEND);
        ASSERT_TRUE(renderer->DrawScene());
        const int presents = output.PresentCount();
        renderer->Flip(false);
        renderer->m_bgColor = 0xFF000000;
        renderer->ClearToBackground();
        ASSERT_TRUE(renderer->DrawScene());
        EXPECT_EQ(output.PresentCount(), presents + 1);
        EXPECT_EQ(output.At(5, 5) & 0xFFFFFFu, 0x00FF00u);
        EXPECT_EQ(output.At(24, 34) & 0xFFFFFFu, static_cast<uint32_t>(Mul8(255, 0xB4)));
        EXPECT_EQ(output.At(40, 5) & 0xFFFFFFu, 0u);
        EXPECT_EQ(Back(5, 5), 0xFF000000u);
    }
}

TEST_F(DeviceTest, TranslucentRecordsOfOneKeyDrawInTheOrderTheyWereAdded) {
    renderer->Clear(true);
    // Borrowed in one order, added in the other: the one added last lies on top, wherever the
    // pool put it.
    RPQuad* first = Quad(0, 0, 8, 8, 0x800000FF, 0.02f);
    RPQuad* second = Quad(0, 0, 8, 8, 0x80FF0000, 0.02f);
    renderer->AddRP(second, RP_ALPHA);
    renderer->AddRP(first, RP_ALPHA);
    ASSERT_TRUE(renderer->DrawScene());
    const int red = Mul8(255, 128);
    EXPECT_EQ(Back(1, 1), 0xFF000000u | static_cast<uint32_t>(Mul8(red, 127)) << 16 |
                              static_cast<uint32_t>(Mul8(255, 128)));
}

TEST_F(DeviceTest, LightMappedGroundSkipsTheSinglePassLists) {
    ASSERT_EQ(g_isMultiTexture, 1);
    renderer->Clear(true);
    renderer->AddRP(GroundQuad(0, 0, 4, 4, 0xFFFF0000), RP_GROUND);
    renderer->AddRP(GroundQuad(4, 0, 4, 4, 0xFFFF0000), RP_GROUNDLIGHT);
    RPLightQuad* lq = renderer->BorrowLightQuadRP();
    const float xs[4] = {8, 12, 8, 12}, ys[4] = {4, 4, 0, 0};
    for (int i = 0; i < 4; ++i)
        lq->ownVerts[i] = TLVertex2{xs[i], ys[i], 0.5f, 1.0f, 0xFF0000FF, 0xFF000000, 0, 0, 0, 0};
    renderer->AddLightQuadRP(lq, 0);
    renderer->AddLightQuadRP(lq, 2); // ignored
    EXPECT_EQ(renderer->m_rpLightQuadList.size(), 1u);
    ASSERT_TRUE(renderer->DrawScene());
    EXPECT_EQ(Back(1, 1), 0xFF000000u);
    EXPECT_EQ(Back(5, 1), 0xFF000000u);
    EXPECT_EQ(Back(9, 1), 0xFF0000FFu);
    // Light maps off: the ground list is drawn.
    g_lightmapOption = 0;
    renderer->AddRP(GroundQuad(0, 0, 4, 4, 0xFFFF0000), RP_GROUND);
    ASSERT_TRUE(renderer->DrawScene());
    g_lightmapOption = 1;
    EXPECT_EQ(Back(1, 1), 0xFFFF0000u);
}

TEST_F(DeviceTest, OwnBlendRecordsUseTheirBlendAndStageMode) {
    renderer->Clear(true);
    g_3dDevice.Clear(0xFF404040);
    RPQuad* q = Quad(0, 0, 4, 4, 0xFF101010, 0.5f);
    q->srcAlphaMode = static_cast<uint32_t>(Blend::One);
    q->destAlphaMode = static_cast<uint32_t>(Blend::One);
    q->mtPreset = 0;
    renderer->AddRP(q, RP_ALPHA | RP_OWNBLEND);
    ASSERT_TRUE(renderer->DrawScene());
    EXPECT_EQ(Back(1, 1), 0xFF505050u);
    // The stage mode is put back to 0 afterwards.
    EXPECT_EQ(renderer->GetDevice()->GetTextureStageState(1, StageState::ColorOp),
              static_cast<uint32_t>(TexOp::Disable));
}

TEST_F(DeviceTest, FramesPerSecondCountsClosedWindows) {
    plat::SetTime(0);
    renderer->m_fpsStartTick = 0;
    for (int i = 1; i <= 130; ++i) {
        plat::SetTime(static_cast<uint32_t>(i * 1000 / 60));
        renderer->Flip(false);
    }
    EXPECT_GE(renderer->m_fps, 59);
    EXPECT_LE(renderer->m_fps, 60);
    EXPECT_EQ(renderer->m_curFrame, 130);
    EXPECT_EQ(renderer->m_bpp, 32);
    EXPECT_EQ(renderer->m_pitch, 64 * 4);
    EXPECT_EQ(output.PresentCount(), 130);
}

TEST_F(DeviceTest, ProjectionFieldsForCommonSizes) {
    renderer->SetSize(640, 480);
    EXPECT_NEAR(renderer->m_hpc, 1822.98f, 0.01f);
    EXPECT_NEAR(renderer->m_vpc, 1822.98f, 0.01f);
    EXPECT_EQ(renderer->GetXFactor(), 1.0f);
    EXPECT_EQ(renderer->m_aspectRatio, 0.75f);
    EXPECT_EQ(renderer->m_centerX, 320);
    EXPECT_FLOAT_EQ(g_sprHeightScale, 0.8375f);
    EXPECT_FLOAT_EQ(g_spriteTanFactor, 0.16f);
    EXPECT_FLOAT_EQ(g_spriteCotFactor, 0.16f);
    EXPECT_NEAR(renderer->GetPixelRatio(1 / 260.4f), 1.0f, 0.001f);
    renderer->SetSize(1024, 768);
    EXPECT_NEAR(renderer->m_hpc, 2916.77f, 0.01f);
    EXPECT_FLOAT_EQ(renderer->GetYFactor(), 1.6f);
    EXPECT_FLOAT_EQ(g_sprHeightScale, 1.34f);
    EXPECT_FLOAT_EQ(g_spriteTanFactor, 0.1f);
    EXPECT_FLOAT_EQ(g_spriteCotFactor, 0.1f);
    renderer->SetSize(1280, 1024);
    EXPECT_FLOAT_EQ(renderer->m_aspectRatio, 0.8f);
    EXPECT_FLOAT_EQ(renderer->GetYFactor(), 2.1333334f);
    EXPECT_NEAR(renderer->m_hpc, 3889.03f, 0.01f);
    renderer->SetSize(801, 601);
    EXPECT_EQ(renderer->m_centerX, 400);
    EXPECT_EQ(renderer->m_centerY, 300);

    EXPECT_EQ(ComputeDepth(0.1f), 0.0f);
    EXPECT_EQ(ComputeDepth(1.0f / 1500.0f), 0.99999988f);
    EXPECT_NEAR(ComputeDepth(1.0f / 20.0f), 0.5034f, 1e-4f);

    renderer->SetSize(640, 480);
    CMatrix view;
    view.MakeTranslate(0, 0, 100);
    float x, y, rhw;
    renderer->ProjectPoint({10, 0, 0}, view, &x, &y, &rhw);
    EXPECT_FLOAT_EQ(rhw, 0.01f);
    EXPECT_NEAR(x, 320 + 10 * 0.01f * renderer->m_hpc, 1e-3f);
    // For a picture of another size (a character drawn into a preview) its own centre counts.
    float px, py, prhw;
    renderer->ProjectPointForSize({10, 0, 0}, view, &px, &py, &prhw, 128, 96);
    EXPECT_FLOAT_EQ(prhw, rhw);
    EXPECT_NEAR(px, 64 + 10 * 0.01f * renderer->m_hpc, 1e-3f);
    EXPECT_NEAR(py - 48, y - 240, 1e-3f);
    TLVertex tv;
    renderer->ProjectVertex({0, 0, 0}, view, &tv);
    EXPECT_EQ(tv.z, ComputeDepth(0.01f));
    ray3d ray;
    CMatrix rot;
    rot.MakeYRotation(0.5f);
    renderer->UnprojectRay(320, 240, {1, 2, 3}, rot, &ray);
    EXPECT_NEAR(ray.dir.x, rot.m20, 1e-6f);
    EXPECT_NEAR(ray.dir.z, rot.m22, 1e-6f);
    EXPECT_EQ(ray.origin.y, 2.0f);
    renderer->SetSize(64, 48);
}

TEST_F(DeviceTest, ScreenshotsAsBmpAndJpeg) {
    g_3dDevice.Clear(0xFF204080);
    CBitmapRes overlay;
    overlay.Create(2, 2);
    overlay.GetData()[0] = 0xFFFF00FF; // key: the screen shows through
    overlay.GetData()[3] = 0xFF010203;
    const std::string dir = ::testing::TempDir() + "shots" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string bmp = dir + "/a.bmp";
    ASSERT_TRUE(renderer->SaveScreenShotBmp(bmp.c_str(), &overlay));
    std::vector<uint8_t> file;
    ASSERT_TRUE(plat::fs::ReadFile(bmp, file));
    ASSERT_EQ(file.size(), 54u + 64 * 3 * 48);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[28], 24);
    // Row 0 of the file is the bottom row: its last pixel is the overlay's bottom-right.
    const uint8_t* bottomRight = file.data() + 54 + 63 * 3;
    EXPECT_EQ(bottomRight[0], 3);
    EXPECT_EQ(bottomRight[2], 1);
    const uint8_t* keyed = file.data() + 54 + 47 * 64 * 3 + 62 * 3; // top-left of the overlay: row 46
    (void)keyed;
    const uint8_t* row46 = file.data() + 54 + 1 * 64 * 3 + 62 * 3;
    EXPECT_EQ(row46[0], 0x80);
    EXPECT_EQ(row46[2], 0x20);

    const std::string jpg = dir + "/a.jpg";
    ASSERT_TRUE(renderer->SaveScreenShotJpg(jpg.c_str(), nullptr));
    ASSERT_TRUE(plat::fs::ReadFile(jpg, file));
    std::vector<uint8_t> bgr;
    int w, h;
    ASSERT_TRUE(plat::jpeg::DecodeBGR(file.data(), file.size(), bgr, w, h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_NEAR(bgr[(10 * 64 + 10) * 3], 0x80, 3);

    const std::string area = dir + "/b.jpg";
    ASSERT_TRUE(renderer->SaveScreenAreaJpg(area.c_str(), Rect{10, 5, 30, 45}));
    ASSERT_TRUE(plat::fs::ReadFile(area, file));
    ASSERT_TRUE(plat::jpeg::DecodeBGR(file.data(), file.size(), bgr, w, h));
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 40);
    EXPECT_FALSE(renderer->SaveScreenAreaJpg(area.c_str(), Rect{100, 100, 120, 120}));
    std::filesystem::remove_all(dir);
}

TEST_F(DeviceTest, BmpRowsOfAnOddWidthScreenArePaddedToFourBytes) {
    Open(5, 2);
    g_3dDevice.Clear(0xFF102030);
    const std::string dir = ::testing::TempDir() + "oddshot" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string bmp = dir + "/odd.bmp";
    ASSERT_TRUE(renderer->SaveScreenShotBmp(bmp.c_str(), nullptr));
    std::vector<uint8_t> file;
    ASSERT_TRUE(plat::fs::ReadFile(bmp, file));
    // 5 pixels of 3 bytes are 15, padded to 16 a row.
    ASSERT_EQ(file.size(), 54u + 16 * 2);
    const uint8_t firstRow[16] = {0x30, 0x20, 0x10, 0x30, 0x20, 0x10, 0x30, 0x20,
                                  0x10, 0x30, 0x20, 0x10, 0x30, 0x20, 0x10, 0};
    EXPECT_TRUE(std::equal(firstRow, firstRow + 16, file.begin() + 54));
    EXPECT_TRUE(std::equal(firstRow, firstRow + 16, file.begin() + 70));
    std::filesystem::remove_all(dir);
}

TEST_F(DeviceTest, ScreenNoiseSmearsRowsAndUsesUpPasses) {
    // Each row filled with its own number.
    const auto fillRows = [] {
        for (int y = 0; y < 48; ++y) {
            Rect r{0, y, 64, y + 1};
            g_3dDevice.GetBackSurface()->Fill(&r, static_cast<uint32_t>(y));
        }
    };
    fillRows();
    g_screenEffectValue = 1;
    g_screenEffectMode = 0;
    renderer->m_noiseStep = 0;
    renderer->DrawOverlays();
    // Period 2: even rows are kept, odd rows copy the even row below them.
    EXPECT_EQ(g_3dDevice.GetBackSurface()->GetPixel(0, 10), 10u);
    EXPECT_EQ(g_3dDevice.GetBackSurface()->GetPixel(0, 11), 12u);
    EXPECT_EQ(g_3dDevice.GetBackSurface()->GetPixel(0, 47), 47u);
    EXPECT_EQ(renderer->m_noiseStep, 4);
    for (int i = 0; i < 7; ++i)
        renderer->DrawOverlays();
    EXPECT_EQ(g_screenEffectValue, 0);
    EXPECT_EQ(renderer->m_noiseStep, 2);

    // With the effects option off no noise is drawn and no pass is used up.
    OverlaySpy spy;
    spy.effectsOn = false;
    fillRows();
    g_screenEffectValue = 1;
    renderer->DrawOverlays();
    for (int y = 0; y < 48; ++y)
        EXPECT_EQ(g_3dDevice.GetBackSurface()->GetPixel(0, y), static_cast<uint32_t>(y)) << "row " << y;
    EXPECT_EQ(g_screenEffectValue, 1);
    EXPECT_EQ(renderer->m_noiseStep, 2);
    g_screenEffectValue = 0;
}

// Noise of mode 1 shifts each smeared row by 16 bytes times a number from the game's one random
// source, drawn row by row from the bottom: a seeded run gives the same picture.
TEST_F(DeviceTest, ScreenNoiseShiftsRowsByTheSeededRandomSource) {
    plat::gfx::Surface* back = g_3dDevice.GetBackSurface();
    for (int y = 0; y < 48; ++y) {
        Rect r{0, y, 64, y + 1};
        back->Fill(&r, static_cast<uint32_t>(y));
    }
    const int bpp = back->Format().BytesPerPixel();
    ASSERT_GT(bpp, 0);
    // Period 2: the odd rows below the last take the even row under them, shifted.
    plat::SeedRandom(7);
    std::vector<int> expected;
    for (int y = 45; y >= 1; y -= 2)
        expected.push_back(std::min(back->Pitch(), 16 * (plat::Random() % 8)));
    plat::SeedRandom(7);
    g_screenEffectValue = 1;
    g_screenEffectMode = 1;
    renderer->m_noiseStep = 0;
    renderer->DrawOverlays();
    std::vector<int> shifts;
    for (int y = 45; y >= 1; y -= 2) {
        int x = 0;
        while (x < 64 && back->GetPixel(x, y) != static_cast<uint32_t>(y + 1))
            ++x;
        shifts.push_back(x * bpp);
    }
    EXPECT_EQ(shifts, expected);
    EXPECT_NE(std::count(expected.begin(), expected.end(), expected[0]), static_cast<long>(expected.size()))
        << "the seed gives rows of different shifts";
    g_screenEffectValue = 0;
    g_screenEffectMode = 0;
}

TEST_F(DeviceTest, AStillFrameIsHandedToTheWindowOnlyWhenItChangedOrTheWindowLostIt) {
    // The client's frame on its window: a background and a quad, drawn on rasterising threads
    // and shown with Flip. What happens before the next frame decides whether the window is given
    // its pixels again; either way the window shows exactly what was drawn.
    struct Scene {
        uint32_t background = 0xFF203040;
        float x = 8;
    };
    struct Case {
        const char* what;
        std::function<void(Scene&, plat::Window&)> beforeFrame;
        std::function<void()> beforeFlip;
        bool handedOver;
    };
    const std::vector<Case> cases = {
        {"nothing changes", {}, {}, false},
        {"the quad moves", [](Scene& s, plat::Window&) { s.x += 16; }, {}, true},
        {"the background changes", [](Scene& s, plat::Window&) { s.background = 0xFF605040; }, {}, true},
        {"the window is uncovered", [](Scene&, plat::Window& w) { w.InjectExposed(); }, {}, true},
        {"the window is shown", [](Scene&, plat::Window& w) { w.Show(); }, {}, true},
        {"the window is restored", [](Scene&, plat::Window& w) { w.Restore(); }, {}, true},
        {"the window goes full screen", [](Scene&, plat::Window& w) { w.SetFullScreen(true); }, {}, true},
        {"screen noise runs over the drawn frame",
         {},
         [] {
             g_screenEffectValue = 1;
             g_screenEffectMode = 0;
             g_renderer->DrawOverlays();
             g_screenEffectValue = 0;
         },
         true},
        {"the back buffer is written between frames",
         [](Scene&, plat::Window&) {
             Rect r{0, 0, 4, 4};
             g_3dDevice.GetBackSurface()->Fill(&r, 0);
         },
         {},
         false}, // the frame clears and draws all of it again: still the kept picture
    };
    plat::SetHeadless(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::WindowDesc d;
        d.title = "frame";
        d.width = 64;
        d.height = 48;
        d.proc = [](plat::Window* w, uint32_t m, uintptr_t wp, intptr_t lp) { return w->DefaultProc(m, wp, lp); };
        const std::unique_ptr<plat::Window> window = plat::Window::Create(d);
        ASSERT_TRUE(window);
        OpenOn(*window);
        renderer->GetDevice()->SetRasterThreads(3);
        Scene scene;
        auto frame = [&](const std::function<void()>& beforeFlip) {
            renderer->m_bgColor = scene.background;
            renderer->ClearToBackground();
            renderer->AddRP(Quad(scene.x, 8, 16, 16, 0xFFE0C020, 0.5f), 0);
            ASSERT_TRUE(renderer->DrawScene());
            if (beforeFlip)
                beforeFlip();
            renderer->Flip(false);
            // Whatever was handed over, the window shows the frame drawn. Reading the frame waits
            // for the threads drawing it, and then for its present.
            std::vector<uint32_t> drawn;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    drawn.push_back(Back(x, y));
            int w = 0, h = 0;
            const std::vector<uint32_t>& shown = window->LastFrame(w, h);
            ASSERT_EQ(w, 64);
            ASSERT_EQ(h, 48);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(shown[static_cast<size_t>(y) * w + x], drawn[static_cast<size_t>(y) * w + x])
                        << x << "," << y;
        };
        // A still screen: drawn, drawn and kept, then shown from the kept pixels.
        for (int i = 0; i < 3; ++i)
            frame({});
        uint64_t handed = window->HandedOverCount(), frames = window->FrameCount();
        frame({});
        EXPECT_EQ(window->HandedOverCount(), handed) << "a still frame";
        EXPECT_EQ(window->FrameCount(), frames + 1);

        handed = window->HandedOverCount();
        if (c.beforeFrame)
            c.beforeFrame(scene, *window);
        frame(c.beforeFlip);
        EXPECT_EQ(window->HandedOverCount(), handed + (c.handedOver ? 1 : 0));
        EXPECT_EQ(window->FrameCount(), frames + 2);
        EXPECT_EQ(Back(scene.x + 1, 9), 0xFFE0C020u);
        // Once handed over, the picture is the window's again: a still frame after it is not.
        for (int i = 0; i < 3; ++i)
            frame({});
        handed = window->HandedOverCount();
        frame({});
        EXPECT_EQ(window->HandedOverCount(), handed) << "a still frame afterwards";
        Close();
    }
}

TEST_F(DeviceTest, BattleScoresShowEmblemsAndUpToTwoDigitsOfEach) {
    const std::string act = plat::codepage::K("이팩트\\RankFont.act"), spr = plat::codepage::K("이팩트\\RankFont.spr");
    const int w = g_3dDevice.GetWidth();
    struct Case {
        bool battleMap;
        int first, second;
        std::vector<OverlaySpy::Motion> motions;
    };
    const Case cases[] = {
        {true, 3, 4, {{w - 207, 50, act, spr, 3}, {w - 207, 108, act, spr, 4}}},
        // Either score with two digits moves both one place right.
        {true, 7, 12, {{w - 175, 50, act, spr, 7}, {w - 175, 108, act, spr, 2}, {w - 207, 108, act, spr, 1}}},
        // Above 99 the last two digits, a leading zero included.
        {true, 105, 0, {{w - 175, 50, act, spr, 5}, {w - 207, 50, act, spr, 0}, {w - 175, 108, act, spr, 0}}},
        {true, -1, 5, {}},
        {false, 3, 4, {}},
    };
    for (const Case& c : cases) {
        OverlaySpy spy;
        spy.battleMap = c.battleMap;
        spy.scores[0] = c.first;
        spy.scores[1] = c.second;
        renderer->DrawOverlays();
        EXPECT_EQ(spy.motions, c.motions) << c.first << " : " << c.second;
        if (c.motions.empty()) {
            EXPECT_TRUE(spy.textures.empty());
            continue;
        }
        ASSERT_EQ(spy.textures.size(), 2u);
        EXPECT_EQ(spy.textures[0].rect, (Rect{w - 280, 26, w - 232, 74}));
        EXPECT_EQ(spy.textures[1].rect, (Rect{w - 280, 84, w - 232, 132}));
    }
}

TEST_F(DeviceTest, ResetFlushesDeletedEffectsAndDrawingSetsProgressMarks) {
    int flushes = 0;
    g_flushDeletedEffects = [&] { ++flushes; };
    ASSERT_TRUE(renderer->DrawScene());
    g_flushDeletedEffects = nullptr;
    EXPECT_EQ(flushes, 1);
    EXPECT_STREQ(plat::crash::ProgressSource(), "3dlib\\Renderer");
    EXPECT_EQ(plat::crash::ProgressLine(), 700);
}

TEST_F(DeviceTest, AStillScreenIsShownAgainWithoutRasterisingAndItsWindowsBlendOnce) {
    // The frame the login screen makes while nothing moves: the background, a half-transparent
    // window over it and the cursor, drawn on rasterising threads and shown each frame.
    renderer->GetDevice()->SetRasterThreads(3);
    const std::unique_ptr<CTexture> owned(g_texMgr.CreateTexture(8, 8, TF_A8R8G8B8));
    CTexture* window = owned.get();
    ASSERT_NE(window, nullptr);
    std::vector<uint32_t> texels(64, 0x80FF8040u);
    ASSERT_TRUE(window->Update(0, 0, 8, 8, texels.data(), false, 0));
    auto frame = [&] {
        plat::gfx::SetRasterCounting(true);
        renderer->ClearToBackground();
        renderer->AddRP(Quad(0, 0, 64, 48, 0xFF3060A0, 0.5f), 0);
        RPQuad* w = Quad(8, 8, 16, 16, 0xFFFFFFFF, 0.001f, window);
        w->ownVerts[1].u = w->ownVerts[3].u = 1.0f;
        w->ownVerts[2].v = w->ownVerts[3].v = 1.0f;
        renderer->AddRP(w, RP_ALPHA | RP_NOZTEST);
        renderer->AddRP(Quad(40, 30, 4, 6, 0xFFFFFFFF, 0.001f), RP_ALPHA | RP_NOZTEST);
        EXPECT_TRUE(renderer->DrawScene());
        renderer->Flip(false);
        uint64_t pixels = 0;
        for (const auto& l : plat::gfx::TakeRasterCounts().loops)
            pixels += l.pixels;
        plat::gfx::SetRasterCounting(false);
        return pixels;
    };
    EXPECT_GT(frame(), 0u);
    const std::vector<uint32_t> first = output.Frame();
    const uint32_t blended = output.At(12, 12);
    for (int i = 0; i < 2; ++i)
        frame();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame(), 0u) << i;
        EXPECT_EQ(output.Frame(), first) << i;
    }
    // The window's picture changes: the frame is drawn again, with the new picture blended once.
    std::fill(texels.begin(), texels.end(), 0x8040FF80u);
    ASSERT_TRUE(window->Update(0, 0, 8, 8, texels.data(), false, 0));
    EXPECT_GT(frame(), 0u);
    EXPECT_NE(output.At(12, 12), blended);
    EXPECT_EQ(output.At(30, 30), first[30 * 64 + 30]);
}
