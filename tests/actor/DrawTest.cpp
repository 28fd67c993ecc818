// Sprite-layer drawing: clips to quads with depth and colour, the render-flag copies, the shadow
// and the mercenary layers, read back from the renderer's lists and from a drawn frame.
#include "ActorFixture.h"

#include "Golden.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/ModeMessages.h"
#include "res/ActRes.h"
#include "state/GameStateDisplay.h"
#include "ui/controls/UIGage.h"

#include <map>

namespace actor_test {
namespace {

// The smallest object the draw code accepts: act and sprite are set at construction, and OnProcess
// returning true keeps it alive through world ticks until a test deletes it.
class Sprite : public CRenderObject {
  public:
    Sprite() {
        SetAct("test.act");
        SetSpr("test.spr");
    }
    bool OnProcess() override { return true; }
};

/// The quads of one frame by render list (0x101 sprite, 1 alpha, 5 additive, 0x201 glow).
struct Frame {
    // The quads belong to the renderer; a Frame only points at them. An entry exists only for a
    // list that received at least one quad.
    std::map<unsigned, std::vector<const RPVertices*>> lists;
    // Uses find rather than operator[], so asking about an unused list gives 0 and adds no empty
    // entry.
    size_t Count(unsigned list) const {
        auto it = lists.find(list);
        return it == lists.end() ? 0 : it->second.size();
    }
    // The list must hold a quad: for an unused one, at() throws std::out_of_range. Tests therefore
    // check Count or a case's expected number first where the list may be empty.
    const RPVertices& First(unsigned list) const { return *lists.at(list).front(); }
};

class DrawTest : public ActorTest {
  protected:
    // Renders this one object outside the normal frame, so other objects in the world add nothing
    // to the counts. The reset at the start drops the quads of earlier draws; values to be
    // compared across draws are best copied out first.
    Frame Draw(CRenderObject& o) {
        g_renderer->ResetLists();
        o.Render(mode->m_view->GetViewMatrix());
        Frame f;
        for (auto& [k, rp] : g_renderer->m_rpAlphaZwriteList)
            f.lists[0x101].push_back(rp);
        for (auto& [k, rp] : g_renderer->m_rpAlphaList)
            f.lists[1].push_back(rp);
        for (auto* rp : g_renderer->m_rpOwnBlendList)
            f.lists[5].push_back(rp);
        for (auto& [k, rp] : g_renderer->m_rpOverlayList)
            f.lists[0x201].push_back(rp);
        return f;
    }
    /// A sprite on the player's cell showing action 0.
    Sprite& Placed() {
        auto* s = Add(new Sprite);
        s->m_pos = world->m_player->m_pos;
        return *s;
    }
};

// Corner 0 is top left and corner 2 is on the lower edge. Screen y grows downwards, so an upright
// quad gives a positive height.
float Height(const RPVertices& q) { return q.verts[2].y - q.verts[0].y; }

TEST_F(DrawTest, ClipsBecomeQuadsWithDepthColourAndMirroring) {
    g_weather.m_groundLight = 0; // colours as given, not lit by the ground
    Sprite& s = Placed();
    Frame f = Draw(s);
    ASSERT_EQ(f.Count(0x101), 1u);
    const RPVertices& q = f.First(0x101);
    EXPECT_EQ(q.verts[0].diffuse, 0xFFFFFFFFu);
    // The clip hangs below the object's point: seen from above, a standing sprite's lower edge
    // lies deeper, a lying sprite's nearer.
    EXPECT_LT(q.verts[2].rhw, q.verts[0].rhw);
    // Only the lying flag changes between the two draws, so the reversed depth order of the edges
    // comes from it alone. A larger rhw is nearer to the camera.
    s.m_isLying = 1;
    f = Draw(s);
    EXPECT_GT(f.First(0x101).verts[2].rhw, f.First(0x101).verts[0].rhw);
    s.m_isLying = 0;
    EXPECT_EQ(q.srcAlphaMode, 5u);
    EXPECT_EQ(q.destAlphaMode, 6u);

    s.m_isOnTop = 1;
    f = Draw(s);
    EXPECT_FLOAT_EQ(f.First(0x101).verts[0].rhw, f.First(0x101).verts[2].rhw) << "one depth on top";
    s.m_isOnTop = 0;

    // This action and motion hold two clips, where action 0 gives a single quad.
    s.SetAction(2, 0, 2);
    s.m_curMotion = 2;
    f = Draw(s);
    ASSERT_EQ(f.Count(0x101), 2u) << "the mirrored clip and the turned true-colour clip";
    const RPVertices& mirrored = *f.lists[0x101][0];
    EXPECT_GT(mirrored.verts[0].x, mirrored.verts[1].x) << "left beyond right: drawn flipped";

    // The override colour replaces an opaque white m_argb (row 1), but a half-transparent m_argb
    // is drawn as it is even with the override on (row 2). With the override off, the override
    // colour is ignored (row 3).
    struct ColourCase {
        uint8_t overrideOn;
        uint32_t overrideColour, argb, expected;
    } colours[] = {{1, 0xFF00FF00u, 0xFFFFFFFFu, 0xFF00FF00u},
                   {1, 0xFFFF0000u, 0x80FFFFFFu, 0x80FFFFFFu},
                   {0, 0xFF00FF00u, 0xFF808080u, 0xFF808080u}};
    // Back to the one-clip action, since each colour case expects exactly one quad.
    s.SetAction(0, 0, 0);
    for (const ColourCase& c : colours) {
        s.m_isOverrideColor = c.overrideOn;
        s.m_overrideColor = c.overrideColour;
        s.m_argb = c.argb;
        f = Draw(s);
        // Alpha picks the list: 0x80 is 128, below 255, so that quad goes to the alpha list, while
        // the opaque colours stay on the sprite list.
        const unsigned list = (c.expected >> 24) < 255 ? 1 : 0x101;
        ASSERT_EQ(f.Count(list), 1u) << std::hex << c.expected;
        EXPECT_EQ(f.First(list).verts[0].diffuse, c.expected);
    }
}

TEST_F(DrawTest, RenderFlagsDrawTheirCopiesAtTwoPhases) {
    // Each row gives the expected quads per list. RF_TRAIL at phase 10 keeps the body and adds ten
    // additive copies; RF_RIPPLE puts four more quads beside the body on the sprite list, but
    // together with RF_ADDITIVE only one additive quad is left. RF_FLASH and the red light lose
    // their copies at the later phase.
    struct Case {
        uint32_t flags;
        int phase; ///< the flag's own phase counter
        size_t body, alpha, add, glow;
    } cases[] = {
        {RF_ADDITIVE, 0, 0, 0, 1, 0},       {RF_HALO, 0, 1, 0, 1, 0},
        {RF_TRAIL, 10, 1, 0, 10, 0},        {RF_TRAIL, 150, 1, 0, 10, 0},
        {RF_GREEN_DOUBLE, 100, 1, 0, 2, 0}, {RF_BLUE_DOUBLE, 100, 1, 0, 2, 0},
        {RF_GLOW, 0, 1, 0, 0, 4},           {RF_GLOW, 20, 1, 0, 0, 4},
        {RF_RIPPLE, 0, 5, 0, 0, 0},         {RF_RIPPLE | RF_ADDITIVE, 0, 0, 0, 1, 0},
        {RF_FLASH, 3, 1, 0, 1, 0},          {RF_FLASH, 12, 1, 0, 0, 0},
        {RF_BLUE_LIGHT, 5, 1, 0, 2, 0},     {RF_RED_LIGHT, 60, 1, 0, 0, 0},
        {RF_RED_LIGHT, 5, 1, 0, 2, 0},
    };
    for (const Case& c : cases) {
        Sprite& s = Placed();
        s.m_renderFlags = c.flags;
        // The flags read different counters, so all three get the phase and a row need not say
        // which one counts. The largest, 150, still fits the 8-bit fields.
        s.m_effectPhase = static_cast<int16_t>(c.phase);
        s.m_haloAlpha = static_cast<uint8_t>(c.phase);
        s.m_tintPhase = static_cast<uint8_t>(c.phase);
        const Frame f = Draw(s);
        const std::string label = std::to_string(c.flags) + "@" + std::to_string(c.phase);
        EXPECT_EQ(f.Count(0x101), c.body) << label;
        EXPECT_EQ(f.Count(1), c.alpha) << label;
        EXPECT_EQ(f.Count(5), c.add) << label;
        EXPECT_EQ(f.Count(0x201), c.glow) << label;
        if (c.flags == (RF_RIPPLE | RF_ADDITIVE)) {
            EXPECT_EQ(f.First(5).verts[0].diffuse, 0x96FFFFFFu) << "the body at alpha 150";
        }
        // The light copies are added in their own colour over the body.
        if ((c.flags == RF_BLUE_LIGHT || c.flags == RF_RED_LIGHT) && c.add > 0) {
            // The mask drops alpha. At phase 5 the copy has its own channel at FF and the other
            // two at 05. Rows without additive copies are skipped above, because First would throw
            // for them.
            EXPECT_EQ(f.First(5).verts[0].diffuse & 0xFFFFFFu,
                      c.flags == RF_RED_LIGHT ? 0xFF0505u : 0x0505FFu)
                << label;
        }
        if (c.flags == RF_RIPPLE) {
            // The last of the five quads has alpha 0x96, which is 150, yet it stays on the sprite
            // list.
            EXPECT_EQ(f.lists.at(0x101).back()->verts[0].diffuse, 0x96FFFFFFu);
        }
        // Every case starts from a new sprite, so no flag or phase carries over to the next row.
        world->DeleteObject(&s);
    }
}

TEST_F(DrawTest, ShapeFlagsSquashHopPulseAndSpin) {
    Sprite& s = Placed();
    // Reference height and lower edge, taken before any flag is set.
    const float full = Height(Draw(s).First(0x101));
    const float bottom = Draw(s).First(0x101).verts[2].y;
    struct Case {
        uint32_t flag;
        int phase;
        float heightShare;
        bool bottomKept;
    } cases[] = {{RF_SQUASH, 0, 1.0f, true}, {RF_SQUASH, 3, 0.4f, true}, {RF_SQUASH, 40, 1.0f, true},
                 {RF_HOP, 19, 1.0f, false},  {RF_HOP, 30, 1.0f, true},   {RF_SHRINK, 50, 0.5f, false},
                 {RF_GROW, 50, 1.5f, false}};
    for (const Case& c : cases) {
        s.m_renderFlags = c.flag;
        s.m_effectPhase = static_cast<int16_t>(c.phase);
        s.m_shrinkPhase = s.m_growPhase = static_cast<uint8_t>(c.phase);
        const RPVertices& q = Draw(s).First(0x101);
        // Squash scales the whole height; the other flags scale the height less one pixel and add
        // that pixel back. For a full height of 25, a squash share of 0.4 gives 10, shrinking by
        // 0.5 gives 24 * 0.5 + 1 = 13, and growing by 1.5 gives 37. With a share of 1 both forms
        // give the full height.
        const float expected =
            c.flag == RF_SQUASH ? full * c.heightShare : (full - 1.0f) * c.heightShare + 1.0f;
        EXPECT_NEAR(Height(q), expected, 0.02f) << c.flag << "@" << c.phase;
        // A squash brings the top down and leaves the feet in place. Hopping at phase 19,
        // shrinking and growing move the lower edge too.
        if (c.bottomKept)
            EXPECT_FLOAT_EQ(q.verts[2].y, bottom) << c.flag << "@" << c.phase;
        else
            EXPECT_NE(q.verts[2].y, bottom) << c.flag << "@" << c.phase;
    }
    // The phase is set before the plain draw as well, so the two draws differ only in RF_SPIN.
    s.m_effectPhase = 18;
    s.m_renderFlags = 0;
    const float left = Draw(s).First(0x101).verts[0].x;
    s.m_renderFlags = RF_SPIN;
    EXPECT_GT(Draw(s).First(0x101).verts[0].x, left) << "half a turn puts the top-left corner on the right";
}

TEST_F(DrawTest, ShadowsLieUnderTheSpriteOnTheGround) {
    Sprite& s = Placed();
    s.m_isShadowOn = 1;
    Frame f = Draw(s);
    ASSERT_EQ(f.Count(0x101), 2u) << "shadow and body";
    // The shadow comes first in the list, ahead of the body. It stays on the sprite list in spite
    // of its alpha of 128.
    EXPECT_EQ(f.First(0x101).verts[0].diffuse >> 24, 128u) << "the shadow clip's own alpha";
    s.m_shadowZoom = 0;
    EXPECT_EQ(Draw(s).Count(0x101), 1u);
    // The zoom is restored first, so that the job number is the only reason left for the missing
    // shadow.
    s.m_shadowZoom = 1;
    s.m_sprJob = 565;
    EXPECT_EQ(Draw(s).Count(0x101), 1u) << "job 565 has no shadow";
}

TEST_F(DrawTest, MercenariesDrawTheirJobsLayers) {
    // Every layer file of the jobs exists, with the test sprite.
    for (const char* base :
         {"인간족/머리통/여/15_여", "인간족/머리통/남/21_남", "인간족/용병/활용병_활",
          "인간족/용병/검용병_검", "인간족/용병/검용병_검_검광", "악세사리/여/여_털모자",
          "악세사리/남/남_태양신의모자", "악세사리/남/남_요정의귀", "악세사리/남/남_사이클롭스아이"})
        WriteSprite(std::string("data/sprite/") + base, TestAct(), TestSpr());
    // The layer count includes the accessories: 6017 puts three quads on the sprite list and one
    // on the alpha list, 6046 four and three.
    struct Case {
        int job;
        size_t layers, accessories;
    } cases[] = {{6017, 4, 1}, {6046, 7, 3}};
    for (const Case& c : cases) {
        Sprite& s = Placed();
        // RenderMercenaryBody is called directly instead of through Draw, so the lists must be
        // emptied here or the previous job's quads would be counted again.
        g_renderer->ResetLists();
        s.RenderMercenaryBody(mode->m_view->GetViewMatrix(), c.job);
        const size_t drawn = g_renderer->m_rpAlphaZwriteList.size() + g_renderer->m_rpAlphaList.size();
        EXPECT_EQ(drawn, c.layers) << c.job << ": 6017 has no weapon light; 6046 adds layers 6 and 7";
        EXPECT_EQ(g_renderer->m_rpAlphaList.size(), c.accessories) << "accessories go on the alpha list";
        world->DeleteObject(&s);
    }
}

TEST_F(DrawTest, AMissingNamedPaletteDrawsWithTheSpritesOwn) {
    Sprite& s = Placed();
    const RPVertices& own = Draw(s).First(0x101);
    // Copied as values, because the next Draw resets the renderer's lists.
    const float u = own.verts[0].u, v = own.verts[0].v;
    s.m_usePalName = 1;
    s.m_palName = "missing.pal";
    const Frame f = Draw(s);
    ASSERT_EQ(f.Count(0x101), 1u);
    // Equal texture coordinates show that the second draw took the same place in the texture; the
    // missing file neither drops the quad nor raises a box.
    EXPECT_FLOAT_EQ(f.First(0x101).verts[0].u, u) << "the same cached image of the sprite's palette";
    EXPECT_FLOAT_EQ(f.First(0x101).verts[0].v, v);
    EXPECT_TRUE(boxes.empty());
}

// Checks only the number-to-job mapping at three sample values; nothing is drawn.
TEST_F(DrawTest, MonsterSwapShowsTheSpriteOfTheDay) {
    EXPECT_EQ(MonsterSwapJob(3), 1312);
    EXPECT_EQ(MonsterSwapJob(7), 1389);
    EXPECT_EQ(MonsterSwapJob(11), 1272);
}

TEST_F(DrawTest, SpritesOnTheFixtureGroundMatchTheCommittedImage) {
    // A fixed distance and longitude keep the view the same on every run, which the image
    // comparison needs.
    g_displayState.m_isInstantCamera = 1;
    mode->m_view->m_wantDistance = 120.0f;
    mode->m_view->m_wantLongitude = 0.0f;
    const vector3d centre = world->m_player->m_pos;
    auto place = [&](float dx, float dz) {
        Sprite& s = Placed();
        s.m_pos = centre + vector3d{dx, 0, dz};
        // The height is looked up after the offset is applied, so each sprite stands on the ground
        // at its own spot rather than at the player's height.
        s.m_pos.y = world->m_attr->GetHeight(s.m_pos.x, s.m_pos.z);
        s.m_zoom = 3.0f;
        return &s;
    };
    place(-20, 0)->m_isShadowOn = 1;
    Sprite* mirrored = place(0, 0);
    mirrored->SetAction(2, 0, 2);
    mirrored->m_curMotion = 2;
    Sprite* red = place(20, 0);
    red->m_isOverrideColor = 1;
    red->m_overrideColor = 0xFFFF4040u;
    Sprite* lying = place(0, 20);
    lying->m_isLying = 1;
    DrawnTicks(20);
    // The display state is global, so the flag is put back before the comparison, whatever its
    // result.
    g_displayState.m_isInstantCamera = 0;
    EXPECT_TRUE(
        vel::test::golden::MatchesGolden("actor/golden/sprites.png", vel::test::golden::FrameOf(output)));
}

} // namespace
} // namespace actor_test

// The player's gauge stands below the player by the drawn sprite's on-screen scale, which the draw
// works out from the camera's depth: the sprite's own zoom plays no part.
TEST_F(DrawTest, ThePlayersGaugeFollowsTheDrawnScale) {
    world->m_player->m_zoom = 2.0f; // a large sprite: its zoom must not move the gauge
    mode->SendMsg(modemsg::kTogglePlayerGauge, 0, 0, 0);
    ASSERT_NE(mode->m_playerGage.Get(), nullptr);
    // Drawing has to come first: it works out the screen position and m_pixelRatio that the
    // expected values below are built from.
    DrawnTicks(2);
    const CPlayer& p = *world->m_player;

    // The gauge's position is read only after this call, which follows the draw so that it works
    // with the new scale.
    mode->ProcessInput();
    // The integer division comes before the scaling, and the product is cut off again. At a height
    // of 768, 768 * 12 / 480 gives 19, and a ratio of 1.5 makes 28.5, so the gauge stands 28
    // pixels below m_screenY.
    const int c = static_cast<int>(static_cast<float>(g_renderer->GetHeight() * 12 / 480) * p.m_pixelRatio);
    EXPECT_EQ(mode->m_playerGage->m_y, p.m_screenY + c);
    // The sideways offset is a fixed 30 pixels and does not follow the scale.
    EXPECT_EQ(mode->m_playerGage->m_x, p.m_screenX - 30);
}
