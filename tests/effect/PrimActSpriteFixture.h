#pragma once
// Primitives of the act-sprite, billboard, sphere and decal kinds: the spark and the flip-book in
// the fixture folder, and a look at every quad the renderer was handed.
#include "PrimFixture.h"
#include "PrimSprites.h"

#include "3dlib/Texture.h"

#include <vector>

namespace effect_test {

class PrimActSpriteTest : public PrimTest {
  protected:
    void SetUp() override {
        PrimTest::SetUp();
        WriteTextures();
        const std::string base = std::string("data/sprite/") + vel::test::kPrimSparkPath;
        folder.Write(base + ".act", vel::test::PrimSparkAct().Bytes());
        folder.Write(base + ".spr", vel::test::PrimSparkSpr().Bytes());
        for (int i = 1; i <= 4; ++i)
            folder.Write(
                "data/texture/effect/prim_flip" + std::to_string(i) + ".tga",
                imagefiles::Tga(8, 8, Spot(8, 0x40FFFF * static_cast<uint32_t>(i), true), true, false));
        folder.Write("data/texture/effect/magic_target.tga",
                     imagefiles::Tga(16, 16, Spot(16, 0xC0D0FF, true), true, false));
    }
    /// Every primitive the renderer holds, in list order.
    static std::vector<const RPVertices*> Held() {
        std::vector<const RPVertices*> out;
        ForEachHeld(true, [&](const RPVertices* rp) { out.push_back(rp); });
        return out;
    }
    /// The quads and triangles one drawing of the primitive hands the renderer (copied out).
    struct Shape {
        std::vector<TLVertex> verts;
        uint32_t colour = 0;
        CTexture* tex = nullptr;
        float Width() const {
            float lo = 1e9f, hi = -1e9f;
            for (const TLVertex& v : verts)
                lo = std::min(lo, v.x), hi = std::max(hi, v.x);
            return hi - lo;
        }
    };
    std::vector<Shape> Drawing(CEffectPrim& p) {
        g_renderer->ResetLists();
        p.Render(mode->m_view->GetViewMatrix());
        std::vector<Shape> out;
        for (const RPVertices* rp : Held()) {
            Shape s;
            s.verts.assign(rp->verts, rp->verts + rp->numVerts);
            s.colour = rp->numVerts > 0 ? rp->verts[0].diffuse : 0;
            s.tex = rp->tex;
            out.push_back(s);
        }
        g_renderer->ResetLists();
        return out;
    }
};

} // namespace effect_test
