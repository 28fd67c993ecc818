/*
 * Checks the quads that the screen-space draw helpers queue on renderer->m_rpOverlayList. A helper
 * call appends an entry whose second member holds the vertices, texture and draw modes, and most
 * tests read those back without drawing. One test runs DrawScene instead and looks at the back
 * buffer. Tests that leave their entries undrawn empty the list with ResetLists at the end.
 */
#include "DeviceFixture.h"

#include "3dlib/ScreenQuad.h"

// Only alpha decides: 0x00FFFFFF is white with alpha 0 and queues nothing, while black with alpha
// 1 is queued.
TEST_F(DeviceTest, ColourRectSkipsFullyTransparentColours) {
    DrawColorRect(0, 0, 10, 10, 0x00FFFFFF);
    EXPECT_TRUE(renderer->m_rpOverlayList.empty());
    DrawColorRect(0, 0, 10, 10, 0x01000000);
    ASSERT_EQ(renderer->m_rpOverlayList.size(), 1u);
    RPVertices* rp = renderer->m_rpOverlayList[0].second;
    EXPECT_EQ(rp->tex, g_texMgr.GetDefaultTexture());
    EXPECT_EQ(rp->verts[3].x, 10.0f);
    EXPECT_EQ(rp->verts[3].y, 10.0f);
    EXPECT_EQ(rp->verts[0].z, 1e-6f);
    EXPECT_EQ(rp->verts[0].rhw, 0.999999f);
    EXPECT_EQ(rp->verts[2].diffuse, 0x01000000u);
    renderer->ResetLists();
}

TEST_F(DeviceTest, ColourRectDrawsBlendedOverTheScene) {
    g_3dDevice.Clear(0xFF000000);
    DrawColorRect(2, 2, 4, 4, 0xFFFF8000);
    ASSERT_TRUE(renderer->DrawScene());
    EXPECT_EQ(Back(2, 2), 0xFFFF8000u);
    EXPECT_EQ(Back(5, 5), 0xFFFF8000u);
    // The far edges are exclusive: 2 + 4 = 6, so pixel 5 is the last one covered.
    EXPECT_EQ(Back(6, 6), 0xFF000000u);
}

TEST_F(DeviceTest, TextureRectFUsesTheUsedAreaAndTexelOffsets) {
    CTexture tex(200, 100, TF_A1R5G5B5);
    ASSERT_EQ(tex.m_w, 256);
    ASSERT_EQ(tex.m_h, 128);
    g_texelOffsetU = g_texelOffsetV = 0.5f;
    DrawTextureRectF(0, 0, 200, 100, 0xFFFFFFFF, &tex);
    RPVertices* rp = renderer->m_rpOverlayList.at(0).second;
    // The offset is added at both ends, giving 0.5 and 200 + 0.5 texels, divided by the full width
    // of 256 and not the used 200.
    EXPECT_EQ(rp->verts[0].u, 0.5f / 256);
    EXPECT_EQ(rp->verts[3].u, 200.5f / 256);
    EXPECT_EQ(rp->verts[0].v, 0.5f / 128);
    EXPECT_EQ(rp->verts[3].v, 100.5f / 128);
    DrawTextureRect(0, 0, 5, 5, 0xFFFFFFFF, nullptr);
    EXPECT_EQ(renderer->m_rpOverlayList.at(1).second->tex, g_texMgr.GetDefaultTexture());
    EXPECT_EQ(renderer->m_rpOverlayList.at(1).second->verts[3].u, 1.0f);
    renderer->ResetLists();
}

TEST_F(DeviceTest, ThickLineAndQuad) {
    DrawThickLine(0, 0, 10, 0, 2, nullptr, 0xFFFFFFFF);
    ASSERT_EQ(renderer->m_rpOverlayList.size(), 1u);
    RPVertices* rp = renderer->m_rpOverlayList[0].second;
    // The width of 2 is laid off on each side of the line, so the quad is 4 pixels thick.
    const float want[4][2] = {{0, -2}, {0, 2}, {10, -2}, {10, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(rp->verts[i].x, want[i][0], 1e-5f) << i;
        EXPECT_NEAR(rp->verts[i].y, want[i][1], 1e-5f) << i;
    }
    EXPECT_EQ(rp->destAlphaMode, 2u);
    EXPECT_EQ(rp->mtPreset, 4);
    EXPECT_EQ(rp->verts[0].z, 0.8f);
    EXPECT_EQ(rp->tex, nullptr);
    // A line of no length has no direction to widen across, so nothing is queued and the count
    // stays at 1.
    DrawThickLine(3, 3, 3, 3, 2, nullptr, 0xFFFFFFFF);
    EXPECT_EQ(renderer->m_rpOverlayList.size(), 1u);
    renderer->ResetLists();
}
