/*
 * Checks the layered effect files: reading their layers, texture names and key frames, and handing
 * out textures for them. A built file is loaded through the resource manager or directly, and the
 * textures then come from the shared texture manager, which keeps a lock count on each. Broken
 * files must leave the effect with no layers, so that later texture requests fall back to the
 * default texture.
 */
#include "MapFixture.h"
#include "res/EZeffect.h"

namespace {

class EffectTest : public MapTest {};

// Gives two names with three key frames, an empty layer and one name with one key frame. The names
// come with and without an extension, to cover both ways a texture name is completed.
maps::StrFile ThreeLayers() {
    maps::StrFile f;
    f.layers = {maps::StrLayer{{"ring", "ring2.tga"}, 3}, maps::StrLayer{{}, 0},
                maps::StrLayer{{"spark"}, 1}};
    return f;
}

TEST_F(EffectTest, LayersNamesAndKeyFramesReadInPlace) {
    Put("texture/effect/boom.str", ThreeLayers().Build());
    auto* r = dynamic_cast<CEZeffectRes*>(InstanceCResMgr().Get("boom.str"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_headerA, 60);
    EXPECT_EQ(r->m_headerB, 30);
    ASSERT_EQ(r->m_layerCount, 3);
    const CEZeffectLayer& l0 = r->m_aniLayer[0];
    EXPECT_EQ(l0.m_texCnt, 2);
    EXPECT_EQ(l0.TextureName(1), "ring2.tga");
    // An index past the layer's names gives "1.bmp" instead of reading beyond them, and so does a
    // layer without names.
    EXPECT_EQ(l0.TextureName(2), "1.bmp");
    ASSERT_EQ(l0.m_keyCnt, 3);
    EXPECT_EQ(l0.m_keys[2].iFrame, 2);
    EXPECT_EQ(l0.m_keys[1].type, 1);
    EXPECT_FLOAT_EQ(l0.m_keys[2].x, 322.0f);
    EXPECT_FLOAT_EQ(l0.m_keys[0].crA, 255.0f);
    EXPECT_EQ(l0.m_keys[0].srcalpha, 5);
    EXPECT_EQ(l0.m_keys[0].destalpha, 2);
    // A layer without key frames has a null pointer here, so m_keyCnt must be checked before
    // reading any.
    EXPECT_EQ(r->m_aniLayer[1].m_keys, nullptr);
    EXPECT_EQ(r->m_aniLayer[1].TextureName(0), "1.bmp");
}

TEST_F(EffectTest, TexturesByNameWithTheirFolderAndCache) {
    Put("b.str", ThreeLayers().Build());
    CEZeffectRes r;
    ASSERT_TRUE(r.Load("b.str"));
    CTexture* ring = r.GetLayerTexture(0, 0);
    // A name without an extension gets .bmp, while ring2.tga keeps its own.
    EXPECT_EQ(ring->m_texName, "effect\\ring.bmp");
    EXPECT_EQ(r.GetLayerTexture(0, 1)->m_texName, "effect\\ring2.tga");
    EXPECT_EQ(r.GetLayerTexture(0, 0), ring);
    // Two requests for the same slot took one lock, because the second was answered from the
    // cache.
    EXPECT_EQ(ring->m_lockCnt, 1);
    // The cache is shared: the folder call finds the slot already filled.
    EXPECT_EQ(r.GetLayerTextureIn(0, 0, "sub\\"), ring);
    // This slot was still empty, so here the extra folder does go into the name.
    EXPECT_EQ(r.GetLayerTextureIn(2, 0, "sub\\")->m_texName, "effect\\sub\\spark.bmp");
    // Indices past a layer's names, and layers past the count, give the default texture.
    EXPECT_EQ(r.GetLayerTexture(1, 0), g_texMgr.GetDefaultTexture());
    EXPECT_EQ(r.GetLayerTexture(0, 2), g_texMgr.GetDefaultTexture());
    EXPECT_EQ(r.GetLayerTexture(3, 0), g_texMgr.GetDefaultTexture());
    EXPECT_EQ(r.GetLayerTexture(-1, 0), g_texMgr.GetDefaultTexture());
    // A reset drops the locks it took.
    r.Reset();
    EXPECT_EQ(ring->m_lockCnt, 0);
    EXPECT_EQ(r.m_layerCount, 0);
}

TEST_F(EffectTest, VersionAndMissingFileBoxes) {
    maps::StrFile f = ThreeLayers();
    f.version = 147;
    Put("v.str", f.Build());
    CEZeffectRes r;
    EXPECT_FALSE(r.Load("v.str"));
    // The same object is used again after a failed load, and each failure adds its own box.
    EXPECT_FALSE(r.Load("none.str"));
    EXPECT_EQ(boxes, (std::vector<std::string>{"LoadAniClip: Version is incorrect",
                                               "Str::Cannot find File : none.str"}));
    EXPECT_EQ(r.m_layerCount, 0);
}

TEST_F(EffectTest, CountsPastTheTablesOrTheDataFail) {
    struct Case {
        const char* what;
        maps::Bytes bytes;
    };
    std::vector<Case> cases;
    maps::StrFile f = ThreeLayers();
    // One more than the 60 layers that the last part of this test loads.
    f.layerCountOverride = 61;
    cases.push_back({"61 layers", f.Build()});
    // Four layers fit the table, but the data holds three, so reading runs out at the fourth.
    f.layerCountOverride = 4;
    cases.push_back({"more layers than the data", f.Build()});
    f = ThreeLayers();
    f.layers[0].textures.assign(111, "x");
    cases.push_back({"111 textures", f.Build()});
    const maps::Bytes whole = ThreeLayers().Build();
    // The last layer ends in its only key frame, so the missing 10 bytes are cut from that.
    cases.push_back({"cut in a key frame", maps::Bytes(whole.begin(), whole.end() - 10)});
    cases.push_back({"cut in the header", maps::Bytes(whole.begin(), whole.begin() + 20)});
    maps::Bytes negative = ThreeLayers().Build();
    // Four bytes of 0xFF make -1 as a signed count, which a check against the upper limit alone
    // would let through.
    negative[36] = 0xFF;
    negative[37] = 0xFF;
    negative[38] = 0xFF;
    negative[39] = 0xFF;
    cases.push_back({"negative texture count", negative});
    for (const Case& c : cases) {
        Put("bad.str", c.bytes);
        CEZeffectRes r;
        EXPECT_FALSE(r.Load("bad.str")) << c.what;
        EXPECT_EQ(r.m_layerCount, 0) << c.what;
        EXPECT_EQ(r.GetLayerTexture(0, 0), g_texMgr.GetDefaultTexture()) << c.what;
    }
    f = ThreeLayers();
    // The largest file accepted: 60 layers, the last with 110 names. Reading name 109 shows that
    // the final entry arrives whole.
    f.layers.assign(60, maps::StrLayer{{"a"}, 0});
    f.layers[59].textures.assign(110, "t");
    Put("full.str", f.Build());
    CEZeffectRes r;
    ASSERT_TRUE(r.Load("full.str"));
    EXPECT_EQ(r.m_layerCount, 60);
    EXPECT_EQ(r.m_aniLayer[59].TextureName(109), "t");
}

} // namespace
