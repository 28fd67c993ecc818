// Mip-map selection and trilinear filtering of the software device, against values worked out by
// hand: the level of detail is log2 of the texels one screen pixel steps over along the axis
// that steps over more; point mip filtering rounds it, linear mip filtering mixes the level below
// with the next by the fraction (in 256ths, rounded).
#include "platform/gfx/Gfx.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace plat::gfx;

namespace {

struct V1 {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};

template <class E> uint32_t U(E e) { return static_cast<uint32_t>(e); }

/// A texture of w × h with one blue value per level (level 0 first), each level half the size.
std::unique_ptr<Surface> Levels(int w, int h, const std::vector<int>& blues) {
    auto top = std::make_unique<Surface>(w, h, kFormat8888);
    for (size_t l = 0; l < blues.size(); ++l) {
        Surface* s = top.get();
        if (l > 0) {
            top->MipLevels().push_back(
                std::make_unique<Surface>(std::max(1, w >> l), std::max(1, h >> l), kFormat8888));
            s = top->MipLevels().back().get();
        }
        s->Fill(nullptr, 0xFF000000u | static_cast<uint32_t>(blues[l]));
    }
    return top;
}

/// The blue of pixel (0, 0) after drawing the whole texture (uv 0..repeat) into w × h pixels.
int Draw(Surface& tex, Filter mip, float w, float h, float repeat = 1.0f) {
    Surface target(16, 16, kFormatX888);
    auto dev = CreateDevice(SoftwareDeviceGuid(), &target);
    dev->SetRenderState(RenderState::CullMode, U(Cull::None));
    dev->SetRenderState(RenderState::ZEnable, 0);
    dev->SetTexture(0, &tex);
    dev->SetTextureStageState(0, StageState::ColorOp, U(TexOp::SelectArg1));
    dev->SetTextureStageState(0, StageState::ColorArg1, TA_TEXTURE);
    dev->SetTextureStageState(0, StageState::MagFilter, U(Filter::Point));
    dev->SetTextureStageState(0, StageState::MinFilter, U(Filter::Point));
    dev->SetTextureStageState(0, StageState::MipFilter, U(mip));
    const V1 quad[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
                        {w, 0, 0.5f, 1, 0xFFFFFFFFu, 0, repeat, 0},
                        {0, h, 0.5f, 1, 0xFFFFFFFFu, 0, 0, repeat},
                        {w, h, 0.5f, 1, 0xFFFFFFFFu, 0, repeat, repeat}};
    dev->Clear(nullptr, 0, CLEAR_TARGET, 0xFF000000u | 77u, 1.0f, 0);
    EXPECT_TRUE(dev->DrawPrimitive(PrimitiveType::TriangleStrip, FVF_TLVERTEX, quad, 4));
    return static_cast<int>(target.GetARGB(0, 0) & 0xFF);
}

struct Case {
    const char* what;
    float w, h, repeat;
    int none, point, linear;
};

TEST(GfxMipMaps, SquareTextureLevels) {
    // 4 × 4 at blue 200, 2 × 2 at 100, 1 × 1 at 0.
    auto tex = Levels(4, 4, {200, 100, 0});
    const Case cases[] = {
        {"one to one: level 0", 4, 4, 1, 200, 200, 200},
        {"magnified: level 0", 8, 8, 1, 200, 200, 200},
        {"half: level 1", 2, 2, 1, 200, 100, 100},
        {"quarter: level 2", 1, 1, 1, 200, 0, 0},
        // 4/3 texels a pixel: lod log2(4/3) = 0.415; point rounds to 0; linear weight
        // 0.415 * 256 = 106: (200 * 150 + 100 * 106 + 128) / 256 = 159.
        {"three quarters: between 0 and 1", 3, 3, 1, 200, 200, 159},
        // 8 texels a pixel: lod 3, beyond the last level: the last level.
        {"past the last level", 1, 1, 2, 200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Draw(*tex, Filter::None, c.w, c.h, c.repeat), c.none);
        EXPECT_EQ(Draw(*tex, Filter::Point, c.w, c.h, c.repeat), c.point);
        EXPECT_EQ(Draw(*tex, Filter::Linear, c.w, c.h, c.repeat), c.linear);
    }
}

TEST(GfxMipMaps, TallTextureTakesTheAxisThatStepsOverMore) {
    // 1 × 8 at 240, 1 × 4 at 160, 1 × 2 at 80, 1 × 1 at 0.
    auto tex = Levels(1, 8, {240, 160, 80, 0});
    const Case cases[] = {
        {"one to one", 1, 8, 1, 240, 240, 240},
        {"wide and one to one down: not minified", 3, 8, 1, 240, 240, 240},
        {"two texels a pixel down: level 1", 1, 4, 1, 240, 160, 160},
        // Across, one texel a pixel; down, four: level 2, not the level 1 of the area.
        {"four texels a pixel down: level 2", 1, 2, 1, 240, 80, 80},
        // 8/3 texels a pixel: lod log2(8/3) = 1.415; point rounds to 1; linear mixes level 1
        // and 2 by 106: (160 * 150 + 80 * 106 + 128) / 256 = 127.
        {"between 1 and 2", 1, 3, 1, 240, 160, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Draw(*tex, Filter::None, c.w, c.h, c.repeat), c.none);
        EXPECT_EQ(Draw(*tex, Filter::Point, c.w, c.h, c.repeat), c.point);
        EXPECT_EQ(Draw(*tex, Filter::Linear, c.w, c.h, c.repeat), c.linear);
    }
}

TEST(GfxMipMaps, TheDeviceOffersLinearFilteringBetweenLevels) {
    Surface target(4, 4, kFormatX888);
    EXPECT_TRUE(CreateDevice(SoftwareDeviceGuid(), &target)->Desc().linearMipLinear);
}

} // namespace
