#include "EffectFixture.h"

#include "3dlib/Texture.h"
#include "effect/StrParticle.h"

#include <limits>

using namespace effect_test;
using maps::StrFile;
using maps::StrKey;
using maps::StrLayer;

namespace {
StrKey Base(int frame) {
    StrKey k;
    k.frame = frame;
    return k;
}
StrKey Step(int frame) {
    StrKey k;
    k.frame = frame;
    k.type = 1;
    k.x = k.y = k.u = k.v = k.us = k.vs = 0;
    for (float& f : k.ax)
        f = 0;
    for (float& f : k.ay)
        f = 0;
    for (float& f : k.rgba)
        f = 0;
    return k;
}
/// One layer: its keys and its number of textures. Layer 0 is never drawn; the layers under
/// test follow it.
struct Layer {
    Layer(std::vector<StrKey> k, int t = 1) : keys(std::move(k)), textures(t) {}
    std::vector<StrKey> keys;
    int textures;
};
} // namespace

class StrPlayerTest : public EffectTest {
  protected:
    CEZ2STRParticle* p = nullptr;
    struct Quad {
        TLVertex v[4];
        CTexture* tex = nullptr;
        uint32_t src = 0, dst = 0;
    };
    std::vector<Quad> quads; // the submitted quads of this frame
    int m_files = 0;

    void TearDown() override {
        if (p)
            ReleaseParticle(p);
        EffectTest::TearDown();
    }
    void Play(const std::vector<Layer>& layers, bool loop = false) {
        StrFile f;
        f.layers.clear();
        for (const Layer& l : layers) {
            StrLayer sl;
            for (int i = 0; i < l.textures; ++i)
                sl.textures.push_back("t" + std::to_string(i));
            f.layers.push_back(sl);
            f.layerKeys.push_back(l.keys);
        }
        // The resource manager keeps a loaded file by name: each animation gets its own.
        const std::string name = "test" + std::to_string(++m_files) + ".str";
        folder.Write("data/texture/effect/" + name, f.Build());
        p = NewSTRParticle(PlayerPos(), 5);
        ASSERT_NE(p, nullptr);
        p->m_loop = loop;
        p->Load(name.c_str());
        ASSERT_TRUE(p->HasAnimation());
        p->m_submit = [this](RPVertices* rp, unsigned) {
            Quad q;
            std::copy(rp->verts, rp->verts + 4, q.v);
            q.tex = rp->tex;
            q.src = rp->srcAlphaMode;
            q.dst = rp->destAlphaMode;
            quads.push_back(q);
        };
    }
    /// Layer 1 from a texture index `start`, stepped from frame 1 by an animation type and delay
    /// over `textures` textures, after its first frame.
    void PlayTextureSteps(int type, int textures, float start, float delay) {
        StrKey base = Base(0);
        base.texture = start;
        StrKey step = Step(0);
        step.aniType = type;
        step.aniDelay = delay;
        if (p)
            ReleaseParticle(p);
        Play({Layer{{Base(0), Base(90)}}, Layer{{base, step, Base(90)}, textures}});
        Frame();
    }
    /// One frame: Update then Draw; the number of quads drawn.
    size_t Frame(bool* updated = nullptr) {
        quads.clear();
        const bool u = p->Update(0, 0, 0);
        if (updated)
            *updated = u;
        p->Draw(EffectViewMatrix());
        return quads.size();
    }
};

TEST_F(StrPlayerTest, ALayerWaitsForItsFirstKey) {
    Play({Layer{{Base(0), Base(30)}}, Layer{{Base(10), Base(30)}}});
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_EQ(Frame(), 0u) << frame;
    EXPECT_EQ(Frame(), 1u) << "frame 10";
}

TEST_F(StrPlayerTest, AStepKeyAtTheFrameOfABaseKeyAddsFromTheNextFrame) {
    StrKey step = Step(0);
    step.x = 2;
    Play({Layer{{Base(0), Base(40)}}, Layer{{Base(0), step, Base(40)}}});
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        Frame();
        xs.push_back(p->LayerState(1).x);
    }
    EXPECT_EQ(xs, (std::vector<float>{320, 322, 324}));
}

TEST_F(StrPlayerTest, TextureAnimationTypes) {
    struct Case {
        int type, textures;
        float start, delay;
        std::vector<float> indices; ///< frames 1, 2, ... after the keys
    } cases[] = {
        {2, 4, 0.0f, 1.5f, {1.5f, 3.0f, 3.0f}}, // plays once, stops at the last
        {3, 4, 3.0f, 1.5f, {0.5f, 2.0f, 3.5f}}, // wraps 4.5 to 0.5
        {4, 4, 1.0f, 1.5f, {3.5f, 2.0f, 0.5f}}, // wraps -0.5 to 3.5
        {5, 4, 0.0f, 1.0f, {1, 3, 0, 2}},       // frames since the key and the running index
        {3, 0, 2.0f, 1.5f, {2, 2}},             // no texture to wrap into: kept
        {4, 0, 2.0f, 1.5f, {2, 2}},
        {5, 1, 0.0f, 1.0f, {0, 0}}, // one texture cannot turn back: kept
    };
    for (const Case& c : cases) {
        PlayTextureSteps(c.type, c.textures, c.start, c.delay);
        std::vector<float> got;
        for (size_t i = 0; i < c.indices.size(); ++i) {
            Frame();
            got.push_back(p->LayerState(1).aniFrame);
        }
        EXPECT_EQ(got, c.indices) << "type " << c.type << " with " << c.textures << " textures";
    }
}

TEST_F(StrPlayerTest, FileValuesPastTheIntRangeKeepTheIndexInsideTheTextures) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int type, textures;
        float start, delay;
        float highest; ///< the highest index the frames may show
    } cases[] = {
        {3, 4, 1e12f, 1.5f, 3.5f},  // wraps a start far past the int range
        {4, 4, -1e12f, 1.5f, 3.5f}, // and one far below it
        {5, 3, 0.0f, 1e30f, 2},     // a step past the int range, then back from the last texture
        {5, 3, 0.0f, -1.0f, 2},     // steps before the key mirror as those after it
        {5, 3, 1073741823.0f * 2, 1.0f, 2},
        {1, 4, nan, 1.0f, 0}, // an index that is not a number shows the first texture
    };
    for (const Case& c : cases) {
        PlayTextureSteps(c.type, c.textures, c.start, c.delay);
        for (int frame = 1; frame <= 6; ++frame) {
            ASSERT_EQ(Frame(), 1u);
            const float index = p->LayerState(1).aniFrame;
            if (index == index)
                EXPECT_TRUE(index >= 0 && index <= c.highest)
                    << "type " << c.type << " from " << c.start << ", frame " << frame << ": " << index;
            EXPECT_GE(StrTextureIndex(index), 0);
            EXPECT_LE(StrTextureIndex(index), static_cast<int>(c.highest));
        }
    }
}

TEST_F(StrPlayerTest, ColoursPastAByteOrNotANumberKeepTheirLowByte) {
    StrKey k = Base(0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    k.rgba[0] = 1e30f, k.rgba[1] = nan, k.rgba[2] = -1e30f, k.rgba[3] = 511;
    Play({Layer{{Base(0), Base(9)}}, Layer{{k, Base(9)}}});
    ASSERT_EQ(Frame(), 1u);
    // Red stops at the top of the int range, green counts as 0, blue at the bottom; 511 keeps 255.
    EXPECT_EQ(quads[0].v[0].diffuse, 0xFFFF0000u);
}

TEST_F(StrPlayerTest, CornersAndTextureRectangleFollowTheCornerOrder) {
    StrKey k = Base(0);
    k.u = 0.25f, k.us = 0.5f, k.v = 0, k.vs = 1;
    Play({Layer{{Base(0), Base(9)}}, Layer{{k, Base(9)}}});
    ASSERT_EQ(Frame(), 1u);
    const TLVertex* v = quads[0].v;
    const float ax = p->m_anchor.x;
    // Corner x (-10, 10, -10, 10): the second is right of the first.
    EXPECT_GT(v[0].x, ax);
    EXPECT_LT(v[1].x, ax);
    EXPECT_LT(v[2].x, ax);
    EXPECT_GT(v[3].x, ax);
    EXPECT_FLOAT_EQ(v[0].x - ax, -(v[1].x - ax));
    const float uScale = quads[0].tex && quads[0].tex->m_w ? static_cast<float>(quads[0].tex->m_updateWidth) /
                                                                 static_cast<float>(quads[0].tex->m_w)
                                                           : 1.0f;
    EXPECT_FLOAT_EQ(v[0].u, 0.25f * uScale);
    EXPECT_FLOAT_EQ(v[1].u, 0.25f * uScale);
    EXPECT_FLOAT_EQ(v[2].u, 0.75f * uScale);
    EXPECT_FLOAT_EQ(v[3].u, 0.75f * uScale);
    EXPECT_EQ(v[0].specular, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(v[0].z, 0.00003102122f);
    EXPECT_EQ(v[0].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(quads[0].src, 5u);
    EXPECT_EQ(quads[0].dst, 2u);
}

TEST_F(StrPlayerTest, APassEndsOrStartsOverButAOneKeyLayerHolds) {
    struct Case {
        bool loop, oneKeyLayer;
        std::vector<int> frames; ///< frame after each update, -1 where the particle has ended
        size_t quads;            ///< quads of the last frame, while the particle lives
    } cases[] = {
        {false, false, {1, 2, 3, -1, -1, -1, -1}, 0},
        {true, false, {1, 2, 3, 1, 2, 3, 1}, 1},
        // A layer of one key has no later key to reach: it holds its picture and the pass goes on.
        {false, true, {1, 2, 3, 4, 5, 6, 7}, 1},
        {true, true, {1, 2, 3, 4, 5, 6, 7}, 1},
    };
    for (const Case& c : cases) {
        if (p)
            ReleaseParticle(p);
        std::vector<Layer> layers{Layer{{Base(0), Base(2)}}, Layer{{Base(0), Base(2)}}};
        if (c.oneKeyLayer)
            layers.push_back(Layer{{Base(0)}});
        Play(layers, c.loop);
        std::vector<int> frames;
        size_t drawn = 0;
        for (int i = 0; i < 7; ++i) {
            bool updated = false;
            drawn = Frame(&updated);
            frames.push_back(updated ? p->m_frame : -1);
        }
        EXPECT_EQ(frames, c.frames) << c.loop << c.oneKeyLayer;
        if (p->m_life == 0.0f)
            EXPECT_EQ(drawn, c.quads) << c.loop << c.oneKeyLayer;
        EXPECT_EQ(p->m_life, c.loop || c.oneKeyLayer ? 0.0f : -1.0f) << c.loop << c.oneKeyLayer;
    }
}

TEST_F(StrPlayerTest, AStepKeyLastInItsLayerKeepsStepping) {
    StrKey step = Step(0);
    step.x = 2;
    Play({Layer{{Base(0), Base(40)}}, Layer{{Base(0), step}}});
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Frame(), 1u) << i;
        xs.push_back(p->LayerState(1).x);
    }
    EXPECT_EQ(xs, (std::vector<float>{320, 322, 324, 326}));
}

TEST_F(StrPlayerTest, AnUnloadableFilePlaysNothing) {
    p = NewSTRParticle(PlayerPos(), 5);
    p->Load("missing.str");
    EXPECT_FALSE(p->HasAnimation());
    EXPECT_FALSE(p->Update(0, 0, 0));
    EXPECT_EQ(p->m_life, 0.0f);
}
