// The band layer filler: a slot left over from another wall takes the layer's shape from a clean
// start, keeps the words the filler does not own.
#include "effect/EffectPrim.h"
#include "effect/skill/BandLayer.h"

#include <gtest/gtest.h>

using skill_fx::BandLayer;
using skill_fx::FillBandLayer;

TEST(BandLayerTest, AUsedSlotTakesTheShapeFromACleanWall) {
    const BandLayer layers[] = {
        {360, 60.0f, 180, 0, 5.0f, 90, 40},
        {315, 15.0f, 0, 120, 3.9f, 55, 1},
        {360, 12.0f, 270, 50, 2.3f, 86, -1},
    };
    for (const BandLayer& l : layers) {
        RingSlot s;
        s.active = 0;
        s.tick = -40;
        for (int i = 0; i < 21; ++i) {
            s.pointHeight[i] = 7.5f + static_cast<float>(i);
            s.pointFlag[i] = static_cast<uint8_t>(i + 1);
        }
        s.extra[0] = 3.0f, s.extra[1] = 1234.5f, s.extra[2] = -4.0f, s.extra[3] = 9.0f;
        FillBandLayer(s, l);
        EXPECT_EQ(s.active, 1);
        EXPECT_EQ(s.tick, 0);
        EXPECT_EQ(s.arc, l.arc);
        EXPECT_EQ(s.height, l.height);
        EXPECT_EQ(s.startAngle, l.spin);
        EXPECT_EQ(s.alpha, l.alpha);
        EXPECT_EQ(s.radius, l.radius);
        EXPECT_EQ(s.tilt, l.tilt);
        EXPECT_EQ(s.param, l.fadeTick);
        EXPECT_EQ(s.extra[1], 0.0f) << "the lift";
        for (int i = 0; i < 21; ++i) {
            EXPECT_EQ(s.pointHeight[i], 0.0f) << i;
            EXPECT_EQ(s.pointFlag[i], 0) << i;
        }
        // The layer's x and z and the kind's extra words belong to the builder.
        EXPECT_EQ(s.extra[0], 3.0f);
        EXPECT_EQ(s.extra[2], -4.0f);
        EXPECT_EQ(s.extra[3], 9.0f);
    }
}
