// The render-target window launches its effect, but the effect manager owns it: a map change
// clears it and an animation file that fails to load ends it at once, both while the window
// stays. Closing the window afterwards must touch neither the freed effect nor the one that may
// have taken its memory.
#include "EffectFixture.h"

#include "mode/game/FrameTicks.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/shop/UIRenderTargetWnd.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace effect_test;

namespace {

class RenderTargetEffectTest : public EffectTest {
  protected:
    void SetUp() override {
        EffectTest::SetUp();
        windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id == UIRenderTargetWnd::kWindowId)
                return std::make_unique<UIRenderTargetWnd>();
            return nullptr;
        };
    }
    void TearDown() override {
        Close();
        EffectTest::TearDown();
    }
    /// Closes window 293 as the frame does: posted, then destroyed by the manager's pass.
    static void Close() {
        g_windowMgr.DeleteWindow(UIRenderTargetWnd::kWindowId);
        g_windowMgr.ProcessDeadWindows();
    }
    /// The window's animation as a file the effect loads.
    void WriteAnimation() {
        maps::StrFile f;
        maps::StrKey first, last;
        last.frame = 600;
        f.layers = {maps::StrLayer{{"a"}, 0}};
        f.layerKeys = {{first, last}};
        folder.Write("data/texture/effect/Arrows_Effect_finish/pol.str", f.Build());
    }
    UIRenderTargetWnd* Open() {
        return dynamic_cast<UIRenderTargetWnd*>(g_windowMgr.MakeWindow(UIRenderTargetWnd::kWindowId));
    }
    /// The handle of the one effect the window launched (owner none).
    static uint32_t LaunchedHandle() {
        const auto& owned = g_effectMgr->OwnerEffects();
        auto it = owned.find(0);
        if (it == owned.end() || it->second.size() != 1)
            return 0;
        return it->second.front()->m_handle;
    }
    /// Another launch of the same effect, as the next map's own would be.
    CEffect* LaunchAnother() {
        return g_effectMgr->LaunchEffect(0, UIRenderTargetWnd::kSampleEffect, 0, 0, 0, 0, -1, false);
    }
};

TEST_F(RenderTargetEffectTest, MapChangeFreesTheEffectAndClosingTheWindowLeavesTheNextOne) {
    WriteAnimation();
    UIRenderTargetWnd* w = Open();
    ASSERT_NE(w, nullptr);
    const uint32_t handle = LaunchedHandle();
    CEffect* mine = g_effectMgr->FindByHandle(handle);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->m_effectId, UIRenderTargetWnd::kSampleEffect);
    Frame();
    ASSERT_EQ(g_effectMgr->FindByHandle(handle), mine) << "the animation loaded and plays";

    mode->OnExit(); // the map change: every effect goes, the window stays
    ASSERT_EQ(g_windowMgr.GetWindow(UIRenderTargetWnd::kWindowId), w);
    EXPECT_EQ(g_effectMgr->FindByHandle(handle), nullptr);
    CEffect* next = LaunchAnother();
    ASSERT_NE(next, nullptr);

    Close();
    EXPECT_EQ(g_effectMgr->QueuedCount(), 0u);
    EXPECT_EQ(g_effectMgr->FindByHandle(next->m_handle), next);
}

TEST_F(RenderTargetEffectTest, AnAnimationThatFailsToLoadEndsAtOnceAndIsNotFreedTwice) {
    UIRenderTargetWnd* w = Open(); // no animation file
    ASSERT_NE(w, nullptr);
    const uint32_t handle = LaunchedHandle();
    ASSERT_NE(handle, 0u);
    Frame(); // the effect ends and goes with the frame
    EXPECT_EQ(g_effectMgr->FindByHandle(handle), nullptr);
    EXPECT_EQ(g_effectMgr->QueuedCount(), 0u);
    EXPECT_TRUE(g_effectMgr->OwnerEffects().at(0).empty());
    CEffect* next = LaunchAnother();
    ASSERT_NE(next, nullptr);

    Close();
    EXPECT_EQ(g_effectMgr->QueuedCount(), 0u);
    EXPECT_EQ(g_effectMgr->FindByHandle(next->m_handle), next);
}

TEST_F(RenderTargetEffectTest, ClosingTheWindowEndsItsRunningEffect) {
    WriteAnimation();
    UIRenderTargetWnd* w = Open();
    ASSERT_NE(w, nullptr);
    const uint32_t handle = LaunchedHandle();
    Frame();
    ASSERT_NE(g_effectMgr->FindByHandle(handle), nullptr);
    Close();
    EXPECT_EQ(g_effectMgr->FindByHandle(handle), nullptr);
    Frame();
    EXPECT_EQ(g_effectMgr->QueuedCount(), 0u);
    EXPECT_TRUE(g_effectMgr->OwnerEffects().at(0).empty());
}

TEST_F(RenderTargetEffectTest, AWindowThatOutlivesItsManagerFindsNoEffectOfTheNext) {
    WriteAnimation();
    UIRenderTargetWnd* w = Open();
    ASSERT_NE(w, nullptr);
    const uint32_t handle = LaunchedHandle();
    ASSERT_NE(handle, 0u);
    MakeManager(); // quitting frees the manager and its effects before the windows
    CEffect* next = LaunchAnother();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->m_handle, handle);
    Close();
    EXPECT_EQ(g_effectMgr->QueuedCount(), 0u);
    EXPECT_EQ(g_effectMgr->FindByHandle(next->m_handle), next);
}

/// The window as the client makes it, its class from the client's own registry, and frames of the
/// game mode: the effect its creation started draws during the scene pass and what it draws ends
/// in the window's picture, over the black background, and not on the screen.
TEST_F(RenderTargetEffectTest, TheEffectsQuadsAreDrawnIntoTheWindowsPicture) {
    const uint32_t green = 0x00FF00;
    folder.Write("data/texture/effect/Arrows_Effect_finish/green.bmp",
                 imagefiles::Bmp24(8, 8, std::vector<uint32_t>(64, green)));
    // Layer 1 (the first one drawn): a quad far larger than the screen around the effect's spot.
    maps::StrKey hold, big, end;
    for (int i = 0; i < 4; ++i) {
        big.ax[i] = i % 2 ? 5000.0f : -5000.0f;
        big.ay[i] = i < 2 ? -5000.0f : 5000.0f;
    }
    end.frame = 600;
    maps::StrFile f;
    f.layers = {maps::StrLayer{{"green"}, 0}, maps::StrLayer{{"green"}, 0}};
    f.layerKeys = {{hold, end}, {big, end}};
    folder.Write("data/texture/effect/Arrows_Effect_finish/pol.str", f.Build());

    const bool registered = FindWindowClass("UIRenderTargetWnd") != nullptr;
    g_windowMgr.m_observer = nullptr;
    RegisterWindowClasses();
    struct Restore {
        bool registered;
        ~Restore() {
            if (!registered)
                ClearWindowClasses();
        }
    } restore{registered};
    auto* w = dynamic_cast<UIRenderTargetWnd*>(g_windowMgr.MakeWindow(kWndRenderTarget));
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->m_w, 8);
    ASSERT_GT(w->m_h, 8);

    SetFrameRate(60);
    mode->m_isLooping = 1;
    for (int frame = 0; frame < 3; ++frame) {
        plat::AdvanceTime(16);
        mode->OnUpdate();
    }

    CTexture* layer = g_texMgr.GetTexture("effect\\Arrows_Effect_finish\\green.bmp", false);
    ASSERT_NE(layer, nullptr);
    const auto drawn = std::count_if(w->m_quads.begin(), w->m_quads.end(),
                                     [&](const std::unique_ptr<RPQuad>& q) { return q->tex == layer; });
    EXPECT_EQ(drawn, 1) << "the last frame's primitive, once";
    ASSERT_NE(w->m_texture, nullptr);
    const plat::gfx::Surface* picture = w->m_texture->GetDDSurface();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetARGB(w->m_w / 2, w->m_h / 2) & 0xFFFFFF, green);
    EXPECT_EQ(picture->GetARGB(1, 1) & 0xFFFFFF, green);
    // The picture is what the screen shows at the window's place; outside the window the screen
    // is the scene's own, and the effect drew nothing there.
    EXPECT_EQ(output.At(w->m_x + 5, w->m_y + 5) & 0xFFFFFF, green);
    EXPECT_NE(output.At(output.FrameWidth() - 2, output.FrameHeight() - 2) & 0xFFFFFF, green);
}

} // namespace
