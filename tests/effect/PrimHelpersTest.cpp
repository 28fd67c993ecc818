// The helpers every kind shares: trails, the alpha step, texture frames, the quad submitters and
// the angle helpers.
#include "PrimFixture.h"

using namespace effect_test;

// Each angle is the first degree whose table cosine does not exceed x divided by the vector's
// length. For (0, 1) the ratio is 0 and the answer is 91, so entry 90 still counts as above it;
// (1, 1) gives 46 in the same way. A negative z mirrors the result, 360 - 91 = 269, and the zero
// vector has a fixed answer of 180.
TEST(PrimAngles, VectorToAngleTakesTheFirstTableCosineNotAboveTheRatio) {
    InitAngleTables();
    struct Case {
        float x, z;
        int16_t angle;
    } cases[] = {{1, 0, 0}, {-1, 0, 180}, {0, 0, 180}, {0, 1, 91}, {0, -1, 269}, {1, 1, 46}};
    for (const Case& c : cases) {
        // No case expects -1, so a call that leaves the output unwritten fails the comparison.
        int16_t a = -1;
        VectorToAngle(c.x, c.z, &a);
        EXPECT_EQ(a, c.angle) << c.x << "," << c.z;
    }
}

TEST(PrimAngles, RotatePointsTurnsByPitchThenYaw) {
    InitAngleTables();
    vector3d p[4] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
    // Each call turns by one angle with the other at 0, which pins the signs: the first angle
    // takes +z to -x and +x to +z, the second takes +z to +y and +y to -z.
    RotatePoints4(p, 90, 0);
    EXPECT_NEAR(p[0].x, -1, 1e-5);
    EXPECT_NEAR(p[0].z, 0, 1e-5);
    EXPECT_NEAR(p[1].z, 1, 1e-5);
    vector3d q[4] = {{0, 0, 1}, {0, 1, 0}, {}, {}};
    RotatePoints4(q, 0, 90);
    EXPECT_NEAR(q[0].y, 1, 1e-5);
    EXPECT_NEAR(q[1].z, -1, 1e-5);
}

TEST(PrimInts, FloatsBecomeIntsByTheClampingConversion) {
    // Not-a-number becomes 0, values beyond the int range stop at its ends, and fractions are cut
    // toward zero, so -3.7 gives -3 and not -4.
    EXPECT_EQ(PrimInt(std::nanf("")), 0);
    EXPECT_EQ(PrimInt(1e20f), 2147483647);
    EXPECT_EQ(PrimInt(-1e20f), -2147483647 - 1);
    EXPECT_EQ(PrimInt(-3.7f), -3);
    EXPECT_EQ(WrapDegrees(-90), 270);
    EXPECT_EQ(WrapDegrees(725), 5);
}

TEST_F(PrimTest, TrailRecordsFadeAndShrinkAlongTheTrail) {
    CEffectPrim* p = Launch(17);
    p->m_alpha = 240;
    p->m_size = 6;
    p->m_trailCount = 3;
    p->InitParticles();
    // With three records, record i keeps (3 - i) / 3 of the alpha, so 240 gives 160 and then 80,
    // while the size drops by 1 a record from 6. The packed colour carries the same alpha in its
    // top byte.
    p->StepTrail();
    EXPECT_FLOAT_EQ(p->m_trail[1].alpha, 160);
    EXPECT_FLOAT_EQ(p->m_trail[1].size, 5);
    EXPECT_FLOAT_EQ(p->m_trail[2].alpha, 80);
    EXPECT_FLOAT_EQ(p->m_trail[2].size, 4);
    EXPECT_EQ(p->m_trail[2].argb >> 24, 80u);

    // Counts are held to 1..50, so neither an empty nor an oversized request can index outside the
    // trail.
    for (int count : {0, -3, 51, 1000}) {
        p->m_trailCount = count;
        p->InitParticles();
        p->StepTrail();
        EXPECT_EQ(p->TrailCount(), count < 1 ? 1 : 50) << count;
    }
}

TEST_F(PrimTest, TheFadeOutFrameFadesToZeroAtTheEnd) {
    CEffectPrim* p = Launch(17);
    p->m_duration = 50;
    p->m_fadeOutFrame = 40;
    p->m_alpha = 200;
    // The frame is set by hand because StepAlpha reads it. The fade covers 50 - 40 = 10 frames at
    // 200 / 10 = 20 each: 180 after frame 40, and 0 after frame 49.
    for (int f = 0; f < 50; ++f) {
        p->m_frame = f;
        p->StepAlpha();
        if (f == 40) {
            EXPECT_FLOAT_EQ(p->m_alpha, 180);
        }
    }
    EXPECT_NEAR(p->m_alpha, 0, 1e-3);

    // A fade-out frame at the last tick has nothing left to fade over: it fades at once.
    CEffectPrim* q = Launch(17);
    q->m_duration = 40;
    q->m_fadeOutFrame = 40;
    q->m_frame = 40;
    q->m_alpha = 200;
    q->StepAlpha();
    EXPECT_FLOAT_EQ(q->m_alpha, 0);
}

TEST_F(PrimTest, APrimitiveOutlivingItsMasterFadesWithIt) {
    CVelEffect* master = nullptr;
    CEffectPrim* p = Launch(17, nullptr, &master);
    // The master has 21 - 1 = 20 frames left against the primitive's 100, so the shorter life sets
    // the fade: 200 / 20 = 10 a step. No world pass runs here, so the loop advances the master's
    // frame itself.
    master->m_duration = 21;
    master->m_frame = 1;
    p->m_duration = 100;
    p->m_alpha = 200;
    for (int f = 0; f < 20; ++f) {
        p->m_frame = f;
        p->StepAlpha();
        ++master->m_frame;
    }
    EXPECT_NEAR(p->m_alpha, 0, 1e-3);

    // On the master's last frame the divisor is 0: the fade happens at once.
    CEffectPrim* q = Launch(17, nullptr, &master);
    master->m_duration = 5;
    master->m_frame = 5;
    q->m_alpha = 120;
    q->StepAlpha();
    EXPECT_FLOAT_EQ(q->m_alpha, 0);
}

TEST_F(PrimTest, ABouncingAlphaTurnsAtItsLimitsUntilTheFadeOutFrame) {
    CEffectPrim* p = Launch(17);
    p->m_flags = 0x80;
    p->m_minAlpha = 100;
    p->m_alpha = 100;
    p->m_alphaSpeed = 10;
    p->m_duration = 1000;
    p->m_fadeOutFrame = 60;
    std::vector<float> turns;
    float last = p->m_alphaSpeed;
    // A change of speed marks a reversal at either limit; the loop stops just short of frame 60 so
    // that the bounce and the fade-out are checked apart.
    for (int f = 0; f < 60; ++f) {
        p->m_frame = f;
        p->StepAlpha();
        if (p->m_alphaSpeed != last)
            turns.push_back(p->m_alpha);
        last = p->m_alphaSpeed;
    }
    ASSERT_GE(turns.size(), 3u);
    p->m_frame = 60;
    p->StepAlpha();
    EXPECT_EQ(p->m_flags & 0x80, 0u) << "the fade-out frame stops the bounce";
    EXPECT_LT(p->m_alphaSpeed, 0);
}

TEST_F(PrimTest, KeyTablesShorterThanTheirFlagReadNothing) {
    CEffectPrim* p = Launch(17);
    p->m_hasAlphaKeys = 1;
    p->m_alpha = 50;
    // The key index starts outside the empty lists and is never reset by the test, so the step
    // must neither read through it nor miss key 0 later.
    p->m_keyIndex = 7;
    p->StepAlpha();
    EXPECT_FLOAT_EQ(p->m_alpha, 50);
    p->m_keyFrames = {0, 3};
    p->m_keyValues = {90};
    p->m_keyValues2 = {255};
    p->m_frame = 0;
    p->StepAlpha();
    EXPECT_FLOAT_EQ(p->m_alpha, 90);
    p->m_frame = 3;
    p->StepAlpha();
    EXPECT_FLOAT_EQ(p->m_alpha, 90) << "the second key has no value";
}

TEST_F(PrimTest, TextureFramesCountZerosAsOneAndReadNothingOutsideTheList) {
    CEffectPrim* p = Launch(17);
    // A delay of 0 and an empty list each count as one, so the frame arithmetic stays defined and
    // a looping animation remains on entry 0.
    p->m_frameDelay = 0;
    p->m_textures.clear();
    for (int f = 0; f < 3; ++f) {
        p->m_frame = f;
        EXPECT_TRUE(p->StepTextureFrame());
    }
    EXPECT_EQ(p->m_curMotion, 0);
    EXPECT_EQ(p->TextureAt(5), g_texMgr.GetDefaultTexture());
    EXPECT_EQ(p->TextureAt(-1), g_texMgr.GetDefaultTexture());
    p->m_loop = 0;
    p->m_curMotion = 0;
    EXPECT_FALSE(p->StepTextureFrame()) << "a list of one runs out";
}

TEST_F(PrimTest, ANonLoopingActHoldsItsLastFrameOnlyWithItsFlag) {
    // Without an act the animation has one frame.
    CEffectPrim* p = Launch(17);
    p->m_loop = 0;
    p->m_frameDelay = 0;
    p->m_flags = 0x800;
    // A false result means that the animation has run out, which ends the primitive only for kinds
    // whose table row has stepEnds.
    EXPECT_TRUE(p->StepActFrame());
    EXPECT_EQ(p->m_curMotion, 0) << "held on the last frame";
    p->m_flags = 0;
    EXPECT_FALSE(p->StepActFrame());
}

TEST_F(PrimTest, ColourCodesTintAndBlendTheColouredQuads) {
    CEffectPrim* p = Launch(17);
    const CMatrix& view = mode->m_view->GetViewMatrix();
    const vector3d a{0, 0, 0}, b{5, 0, 0}, c{5, -5, 0}, d{0, -5, 0};
    struct Case {
        float size;
        uint32_t colour;
        uint32_t dest;
        float vTop;
    } cases[] = {{3, 0x50FFFFFF, 6, 1.0f},
                 {100, 0xC8FAFAFF, 6, 0.9f},
                 {18, 0xC8FF0000, 2, 1.0f},
                 {-4, 0xC8FFFFFF, 2, 1.0f},
                 {41, 0xC81E1EFF, 2, 1.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.size);
        // The size doubles as the colour code here: it selects the tint, the blend mode and, for
        // code 100, a lower texture edge. Code 3 also cuts the alpha from 200 to 80 (0x50).
        p->m_size = k.size;
        int index = 0;
        g_renderer->ResetLists();
        p->AddColoredQuad(&index, 2, 200, 200, a, b, c, d, view, 0);
        ASSERT_EQ(index, 2);
        EXPECT_EQ(p->m_tris[0].verts[0].diffuse, k.colour);
        EXPECT_EQ(p->m_tris[0].destAlphaMode, k.dest);
        EXPECT_EQ(p->m_tris[0].srcAlphaMode, 5u);
        EXPECT_FLOAT_EQ(p->m_tris[0].verts[0].v, k.vTop);
        // The texture is split into 21 columns and segment n spans n/21 to (n + 1)/21, hence 2/21
        // and 3/21 for segment 2.
        EXPECT_FLOAT_EQ(p->m_tris[0].verts[0].u, 2.0f / 21);
        EXPECT_FLOAT_EQ(p->m_tris[0].verts[1].u, 3.0f / 21);
    }
    // The master's colour override and a full list.
    p->m_master->SetColor(0, -1, -1);
    p->m_size = 5;
    int index = 0;
    p->AddColoredQuad(&index, 0, 300, 300, a, b, c, d, view, 0);
    EXPECT_EQ(p->m_tris[0].verts[0].diffuse, 0xFF00FFFFu) << "red off, alpha held to a byte";
    // A quad needs two records. At 510 it is refused whole and the index stays put, so callers can
    // go on submitting without checking for room.
    index = 510;
    p->AddColoredQuad(&index, 0, 100, 100, a, b, c, d, view, 0);
    EXPECT_EQ(index, 510);
    g_renderer->ResetLists();
}
