// Copies of a player character: the look copied by file name, the fades of the three classes tick
// by tick, the red double, a removed source, and the phantom of a player look.
#include "PcFixture.h"

#include "actor/PcCopies.h"

#include <memory>

namespace actor_test {
namespace {

class PcCopyTest : public PcTest {
  protected:
    RecordingPc* Source() {
        WriteLayer("pc\\layer");
        auto* pc = Add(new RecordingPc);
        pc->m_gid = 4242;
        for (int i = 0; i < 8; i += 2) {
            pc->LoadLayerAct(i, "pc\\layer.act");
            pc->LoadLayerSpr(i, "pc\\layer.spr");
        }
        pc->m_curAction = 34;
        pc->m_curMotion = 0;
        world->m_actorList.push_back(pc);
        return pc;
    }
    static int Alpha(const CGameActor& a) { return static_cast<int>(a.m_argb >> 24); }
};

TEST_F(PcCopyTest, TheCopyTakesTheLookAndPoseOnce) {
    RecordingPc* source = Source();
    CBlurPC copy(source);
    EXPECT_EQ(copy.GetLayerActNames(), source->GetLayerActNames());
    EXPECT_EQ(copy.GetLayerSprNames(), source->GetLayerSprNames());
    EXPECT_EQ(copy.m_curAction, 34);
    EXPECT_EQ(copy.m_gid, 4242) << "a copy keeps its source's id";
    source->m_curAction = 0;
    copy.OnProcess();
    EXPECT_EQ(copy.m_curAction, 34) << "the pose never follows the source";
}

TEST_F(PcCopyTest, FadesTickByTick) {
    RecordingPc* source = Source();
    {
        // Opaque after-image, 16 alpha a tick: removed on the 16th tick.
        CBlurPC blur(source);
        int ticks = 0;
        while (blur.OnProcess())
            ++ticks;
        EXPECT_EQ(ticks, 15);
    }
    {
        // The double after message 0: alpha 180 until tick 107, 172 at 108, 8 less every 4 ticks,
        // effect 793 at tick 110, removed when alpha is 7 or less.
        CHalluPC hallu(source);
        hallu.SendMsg(nullptr, 0, 255, 255, 255, 0);
        std::map<int, int> alphaAt;
        int tick = 0;
        bool alive = true;
        while (alive) {
            ++tick;
            alive = hallu.OnProcess();
            alphaAt[tick] = Alpha(hallu);
            if (tick == 109) {
                EXPECT_FALSE(hallu.HasEffect(793));
            }
            if (tick == 110) {
                EXPECT_TRUE(hallu.HasEffect(793));
            }
        }
        EXPECT_EQ(alphaAt[107], 180);
        EXPECT_EQ(alphaAt[108], 172);
        EXPECT_EQ(alphaAt[111], 172);
        EXPECT_EQ(alphaAt[112], 164);
        EXPECT_LE(Alpha(hallu), 7);
        EXPECT_EQ(tick, 108 + 4 * 21 + 1) << "21 steps bring 172 to 4, the next tick removes it";
    }
    {
        // The red double ignores the colour of message 0 and fades 8 a tick: removed on the 23rd.
        CHalluPC2 red(source);
        red.SendMsg(nullptr, 0, 0, 0, 255, 0);
        EXPECT_EQ(red.m_argb, 0xB4FF3737u);
        int ticks = 0;
        while (red.OnProcess())
            ++ticks;
        EXPECT_EQ(ticks, 22);
    }
    {
        CBlurPC masked(source);
        masked.SendMsg(nullptr, 1, 0x80, 4, 0, 0);
        EXPECT_EQ(Alpha(masked), 0x80);
        masked.OnProcess();
        EXPECT_EQ(Alpha(masked), 0x7C);
    }
}

// The after-image and the double draw their source's layers where they stand, with a shadow
// unless dead or sitting; a hiding option draws nothing, an invisible copy only keeps its screen point.
TEST_F(PcCopyTest, CopiesDrawTheirSourcesLayersUnlessHidden) {
    WriteLayer("shadow");
    RecordingPc* source = Source();
    source->m_baseAction = source->m_curAction = 0;
    source->m_pos = world->m_player->m_pos;
    const CMatrix view = mode->m_view->GetViewMatrix();
    const auto drawn = [&](CGameActor& a) {
        g_renderer->ResetLists();
        a.Render(view);
        const CRenderer& r = *g_renderer;
        const size_t n = r.m_rpOpaqueList.size() + r.m_rpAlphaList.size() + r.m_rpAlphaZwriteList.size() +
                         r.m_rpAddList.size() + r.m_rpAddZwriteList.size() + r.m_rpOverlayList.size();
        g_renderer->ResetLists();
        return n;
    };
    source->m_isShadowOn = 0;
    const size_t layers = drawn(*source);
    ASSERT_GT(layers, 0u);
    struct Case {
        const char* name;
        uint32_t option;
        uint8_t visible;
        int state;
        bool shadow, body;
    } cases[] = {
        {"standing", 0, 1, ACTOR_STAND, true, true},
        {"sitting", 0, 1, ACTOR_SIT, false, true},
        {"dead", 0, 1, ACTOR_DEAD, false, true},
        {"hidden", 1u << 1, 1, ACTOR_STAND, false, false},
        {"cloaked", 1u << 2, 1, ACTOR_STAND, false, false},
        {"invisible", 0, 0, ACTOR_STAND, false, false},
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind < 2; ++kind) {
            std::unique_ptr<CPcCopy> copy;
            if (kind == 0)
                copy = std::make_unique<CBlurPC>(source);
            else
                copy = std::make_unique<CHalluPC>(source);
            copy->m_option = c.option;
            copy->m_isVisible = c.visible;
            copy->m_stateId = c.state;
            copy->m_isShadowOn = 1;
            const size_t n = drawn(*copy);
            EXPECT_EQ(n, (c.body ? layers : 0u) + (c.shadow ? 1u : 0u)) << c.name << ", kind " << kind;
            if (!c.visible) {
                EXPECT_NE(copy->m_screenY, 0) << "the screen point is kept";
            }
        }
    }
}

TEST_F(PcCopyTest, ARemovedSourceIsNeverRead) {
    RecordingPc* source = Source();
    source->m_renderFlags = RF_SHRINK;
    CHalluPC copy(source);
    copy.OnProcess();
    EXPECT_EQ(copy.m_renderFlags, static_cast<uint32_t>(RF_SHRINK)) << "the shrink pulse is followed";
    copy.m_renderFlags = 0;
    world->m_actorList.remove(source);
    world->DeleteObject(source);
    copy.OnProcess(); // the source is looked up by id each tick and no longer found
    EXPECT_EQ(copy.m_renderFlags, 0u);
}

TEST_F(PcCopyTest, APhantomOfAPlayerLookStandsWhite) {
    WriteLayer("인간족\\몸통\\f\\job4_f");
    WriteLayer("인간족\\머리통\\f\\h7_f");
    const vector3d at{10, 0, 20};
    auto* phantom = dynamic_cast<CHalluPC*>(CGameActor::MakePcPhantom(4, 0, 7, at, 180));
    ASSERT_NE(phantom, nullptr);
    EXPECT_EQ(phantom->m_argb, 0xB4FFFFFFu);
    EXPECT_FLOAT_EQ(phantom->m_pos.z, 20.0f);
    EXPECT_EQ(phantom->GetLayerActNames()[0], K("인간족\\몸통\\f\\job4_f.act"));
    EXPECT_EQ(phantom->GetLayerActNames()[1], K("인간족\\머리통\\f\\h7_f.act"));
    EXPECT_EQ(phantom->m_noPick, 1);
    EXPECT_EQ(std::count(world->m_objectList.begin(), world->m_objectList.end(), phantom), 1);
}

} // namespace
} // namespace actor_test
