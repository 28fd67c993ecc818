/*
 * Builds one small file per map format in memory and feeds it to the matching reader through
 * LoadFromBuffer. A table row ties together the bytes, a factory for the reader and a check of a
 * few loaded values, so one loop serves the five formats. The check runs after the source copy has
 * been overwritten. A second reader then gets the same bytes one short, and a null buffer, and
 * must refuse both.
 */
#include "MapFixture.h"
#include "res/Attr.h"
#include "res/EZeffect.h"
#include "res/Gnd.h"
#include "res/Model.h"
#include "res/World.h"

#include <functional>
#include <memory>

namespace {

class FromBytesTest : public MapTest {};

// Each reader takes the bytes without any file: the client folder stays empty. The source bytes
// are overwritten right after the load, so a reader that kept pointing at them reads garbage.
TEST_F(FromBytesTest, EachMapReaderLoadsFromBytesAndRefusesACutCopy) {
    maps::GndFile gnd;
    gnd.width = 1;
    gnd.height = 1;
    gnd.textures = {"grass.bmp"};
    gnd.lightmaps = {maps::PackableLightmap(1)};
    gnd.surfaces = {maps::GndSurface{}};
    gnd.cells = {maps::GndCell{{1, 2, 3, 4}, 0, -1, -1}};
    maps::AttrFile gat;
    gat.width = 2;
    gat.height = 1;
    // Cell 0 keeps its defaults and cell 1 gets type 5, so reading 5 back at (1, 0) shows that the
    // right cell was picked.
    gat.cells = {{}, {{0, 0, 0, 0}, 5}};
    maps::RswFile rsw;
    rsw.objects = {maps::RswFile::Object{}};
    maps::StrFile str;
    str.layers = {maps::StrLayer{{"spark"}, 2}};

    struct Case {
        const char* name;
        maps::Bytes bytes;
        // make and check of a row must name the same reader type, because check downcasts with
        // static_cast and nothing verifies it.
        std::function<std::unique_ptr<CRes>()> make;
        std::function<void(CRes&)> check;
    } cases[] = {
        {"v.gat", gat.Build(), [] { return std::make_unique<C3dAttr>(); },
         [](CRes& r) {
             auto& a = static_cast<C3dAttr&>(r);
             EXPECT_EQ(a.m_width, 2);
             EXPECT_EQ(a.GetCell(1, 0)->type, 5);
         }},
        {"v.gnd", gnd.Build(), [] { return std::make_unique<CGndRes>(); },
         [](CRes& r) {
             auto& g = static_cast<CGndRes&>(r);
             EXPECT_EQ(g.GetTextureName(0), "grass.bmp");
             CGndCell c;
             // A failed ASSERT leaves just this lambda; the loop still goes on to the cut copy.
             ASSERT_TRUE(g.GetCell(0, 0, c));
             EXPECT_EQ(c.h[3], 4.0f);
         }},
        {"v.rsw", rsw.Build(), [] { return std::make_unique<C3dWorldRes>(); },
         [](CRes& r) {
             auto& w = static_cast<C3dWorldRes&>(r);
             EXPECT_EQ(w.m_gndFile, "map.gnd");
             ASSERT_EQ(w.m_objects.size(), 1u);
             EXPECT_EQ(w.m_objects[0]->modelName, "house.rsm");
         }},
        {"v.rsm", maps::RsmFile{}.Build(), [] { return std::make_unique<C3dModelRes>(); },
         [](CRes& r) { EXPECT_NE(static_cast<C3dModelRes&>(r).FindNode("main"), nullptr); }},
        {"v.str", str.Build(), [] { return std::make_unique<CEZeffectRes>(); },
         [](CRes& r) {
             auto& e = static_cast<CEZeffectRes&>(r);
             ASSERT_EQ(e.m_layerCount, 1);
             EXPECT_EQ(e.m_aniLayer[0].TextureName(0), "spark");
             ASSERT_EQ(e.m_aniLayer[0].m_keyCnt, 2);
             EXPECT_EQ(e.m_aniLayer[0].m_keys[1].x, 321.0f);
         }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The load uses a copy, since the refusal checks below need c.bytes unchanged.
        maps::Bytes bytes = c.bytes;
        std::unique_ptr<CRes> res = c.make();
        ASSERT_TRUE(res->LoadFromBuffer(c.name, bytes.data(), static_cast<int>(bytes.size())));
        std::fill(bytes.begin(), bytes.end(), 0xEE);
        c.check(*res);

        std::unique_ptr<CRes> cut = c.make();
        // The buffer is whole and just the stated length is one short, so a reader that ignores
        // the length would succeed here and be caught.
        EXPECT_FALSE(cut->LoadFromBuffer(c.name, c.bytes.data(), static_cast<int>(c.bytes.size()) - 1));
        EXPECT_FALSE(cut->LoadFromBuffer(c.name, nullptr, 0));
    }
}

} // namespace
