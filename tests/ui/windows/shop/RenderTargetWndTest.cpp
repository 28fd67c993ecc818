// The render-target window: made once, a black quad over the whole window first, the character,
// then the primitives its effect delivered; what a hidden window was handed is dropped each frame.
#include "ShopFixture.h"

#include "3dlib/Renderer.h"
#include "ui/windows/shop/CharacterRender.h"
#include "ui/windows/shop/UIRenderTargetWnd.h"

#include <algorithm>
#include <iterator>

namespace {

class RenderTargetTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        m_classes[293] = [] { return std::make_unique<UIRenderTargetWnd>(); };
    }
    static void Deliver(RPQuad& q, float x) {
        for (TLVertex& v : q.ownVerts) {
            v.x = x;
            v.diffuse = 0xFF00FF00;
        }
    }
};

TEST_F(RenderTargetTest, BlackThenCharacterThenTheEffectsPrimitives) {
    auto* w = dynamic_cast<UIRenderTargetWnd*>(g_windowMgr.MakeWindow(293));
    ASSERT_NE(w, nullptr);
    g_windowMgr.MakeWindow(293);
    EXPECT_EQ(g_windowMgr.GetWindow(293), w) << "one window 293 at a time";
    ASSERT_NE(w->m_render, nullptr);
    EXPECT_EQ(w->m_render->m_job, 4073);
    EXPECT_EQ(w->m_render->m_robe, 17);

    RPQuad first, second;
    Deliver(first, 3);
    Deliver(second, 4);
    UIRenderTargetWnd::CollectEffectQuad(&first);
    UIRenderTargetWnd::CollectEffectQuad(&second);
    ASSERT_EQ(w->m_effectQuads.size(), 2u);
    // The renderer may reuse its primitives after the scene pass: the window keeps copies.
    first.ownVerts[0].x = 99;
    w->OnDraw();
    ASSERT_GE(w->m_quads.size(), 3u);
    const RPQuad& black = *w->m_quads.front();
    EXPECT_EQ(black.ownVerts[0].diffuse, 0xFF000000u);
    float right = 0, bottom = 0;
    for (const TLVertex& v : black.ownVerts)
        right = std::max(right, v.x), bottom = std::max(bottom, v.y);
    EXPECT_GE(right, static_cast<float>(w->m_w));
    EXPECT_GE(bottom, static_cast<float>(w->m_h));
    auto last = w->m_quads.rbegin();
    EXPECT_FLOAT_EQ((*last)->ownVerts[0].x, 4);
    EXPECT_FLOAT_EQ((*std::next(last))->ownVerts[0].x, 3);
    EXPECT_TRUE(w->m_effectQuads.empty());
}

TEST_F(RenderTargetTest, WhatAHiddenWindowWasHandedDoesNotPileUp) {
    auto* w = dynamic_cast<UIRenderTargetWnd*>(g_windowMgr.MakeWindow(293));
    ASSERT_NE(w, nullptr);
    RPQuad q;
    Deliver(q, 1);
    for (int frame = 0; frame < 50; ++frame) {
        w->OnProcess();
        UIRenderTargetWnd::CollectEffectQuad(&q);
    }
    EXPECT_EQ(w->m_effectQuads.size(), 1u);
    g_windowMgr.DeleteWindow(293);
    UIRenderTargetWnd::CollectEffectQuad(&q); // no window: dropped
}

} // namespace
