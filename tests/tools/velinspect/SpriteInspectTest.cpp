// velinspect on sprite, palette, action, layer-offset and emblem files from the test builders.
#include "Inspect.h"

#include "PakFixture.h"
#include "Sprites.h"
#include "platform/fs/Fs.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <sstream>

namespace {
using namespace vel::test;

// Runs the inspector in-process on sprite-family files written to a scoped folder and hands back
// the parsed document. The exit code is checked in here against wantRc, 0 unless a test expects a
// refusal and passes 1, so callers look only at fields. Each test reads a good file first, then a
// broken one whose reason is compared in full, so rewording an error message breaks these tests.
Json::Value RunJson(std::vector<std::string> args, int wantRc = 0) {
    std::string out, err;
    EXPECT_EQ(RunInspect(args, out, err), wantRc) << out << err;
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errs;
    std::istringstream in(out);
    EXPECT_TRUE(Json::parseFromStream(b, in, &v, &errs)) << errs << out;
    return v;
}

TEST(VelinspectSprites, SpriteImagesPaletteAndHalving) {
    ScopedClientFolder folder;
    SprFile spr;
    spr.version = 0x201;
    spr.indexed = {PatternImage(4, 2)};
    spr.trueColour = {SprTrueImage{2, 1, {0xFFFF0000, 0x8000FF00}}};
    folder.Write("a.spr", spr.Bytes());

    Json::Value v = RunJson({"res", "a.spr"});
    EXPECT_EQ(v["type"].asString(), "sprite");
    EXPECT_EQ(v["version"].asUInt(), 0x201u);
    EXPECT_EQ(v["palette1555"].size(), 256u);
    ASSERT_EQ(v["indexed"].size(), 1u);
    // index (x + 2y) mod 7 + 1, top row first
    EXPECT_EQ(v["indexed"][0]["pixels"].asString(), "0102030403040506");
    ASSERT_EQ(v["trueColour"].size(), 1u);
    EXPECT_EQ(v["trueColour"][0]["width"].asInt(), 2);
    // The texture keeps 4 bits a channel.
    EXPECT_EQ(v["trueColour"][0]["pixels"].asString().size(), 16u);

    Json::Value half = RunJson({"res", "--half-width", "a.spr"});
    EXPECT_EQ(half["indexed"][0]["width"].asInt(), 2);
    EXPECT_EQ(half["indexed"][0]["fullWidth"].asInt(), 4);
    EXPECT_EQ(half["indexed"][0]["isHalfW"].asUInt(), 1u);

    // The length is given because the text holds zero bytes; without it the string would end after
    // four bytes.
    folder.Write("bad.spr", std::string("SP\x05\x03\x00\x00", 6));
    Json::Value bad = RunJson({"res", "bad.spr"}, 1);
    EXPECT_FALSE(bad["accepted"].asBool());
    EXPECT_EQ(bad["error"].asString(), "Unsupported Version. Content may be corrupted");
}

TEST(VelinspectSprites, PaletteStoredAndConverted) {
    ScopedClientFolder folder;
    folder.Write("a.pal", PaletteBytes(TestPalette()));
    Json::Value v = RunJson({"res", "a.pal"});
    ASSERT_EQ(v["entries"].size(), 256u);
    EXPECT_EQ(v["entries"][3]["r"].asUInt(), 3u);
    // At index 3 red is 3 and green is 255 - 3 = 252, so swapped channels would show.
    EXPECT_EQ(v["entries"][3]["g"].asUInt(), 252u);
    EXPECT_TRUE(v["entries"][3].isMember("device1555"));
    // A palette is 256 entries of 4 bytes, 1024 in all, so this one is 24 bytes short.
    folder.Write("short.pal", std::string(1000, 'x'));
    EXPECT_EQ(RunJson({"res", "short.pal"}, 1)["error"].asString(), "shorter than 1024 bytes");
}

TEST(VelinspectSprites, ActionClipsPlacedByTheSpriteBesideThem) {
    ScopedClientFolder folder;
    SprFile spr;
    spr.indexed = {PatternImage(31, 40)};
    // Shares the stem of hero.act and must be in place before the run: the inspector is given only
    // the action file's name.
    folder.Write("hero.spr", spr.Bytes());
    ActFile f;
    f.version = 0x204;
    ActClip c;
    c.x = 10;
    c.y = -20;
    c.zoomx = c.zoomy = 2.0f;
    ActMotionDef m;
    m.clips = {c};
    f.actions = {{m}};
    f.events = {"atk"};
    f.delays = {0.1f};
    folder.Write("hero.act", f.Bytes());

    Json::Value v = RunJson({"res", "hero.act"});
    const Json::Value& clip = v["actions"][0]["motions"][0]["clips"][0];
    EXPECT_EQ(clip["storedX"].asInt(), 10);
    // The numbers fit the stored offset divided by the zoom, less half the image size: 10 / 2 - 31
    // / 2 = -10.5, expected as -11, and -20 / 2 - 40 / 2 = -30 for y.
    EXPECT_EQ(clip["x"].asInt(), -11);
    EXPECT_EQ(clip["y"].asInt(), -30);
    EXPECT_TRUE(clip["placed"].asBool());
    EXPECT_EQ(v["events"][0]["name"].asString(), "atk");
    EXPECT_NE(std::string(Json::writeString(Json::StreamWriterBuilder(), v)).size(), 0u);
    // The delay in its shortest text.
    EXPECT_EQ(v["actions"][0]["delay"].asFloat(), 0.1f);

    // Without its sprite the stored offsets stay and the document says why.
    plat::fs::Remove("hero.spr");
    // Still exit code 0: a missing sprite does not refuse the action file.
    Json::Value alone = RunJson({"res", "hero.act"});
    EXPECT_EQ(alone["actions"][0]["motions"][0]["clips"][0]["x"].asInt(), 10);
    EXPECT_TRUE(alone.isMember("spriteError"));

    folder.Write("bad.act", std::string("XX", 2));
    EXPECT_EQ(RunJson({"res", "bad.act"}, 1)["error"].asString(), "Illegal file format");
}

TEST(VelinspectSprites, LayerOffsetsAndEmblems) {
    ScopedClientFolder folder;
    ImfFile imf;
    imf.layers = {{{{1, 2, 3}, {4, 5, 6}}}};
    folder.Write("a.imf", imf.Bytes());
    Json::Value v = RunJson({"res", "a.imf"});
    ASSERT_EQ(v["layers"].size(), 1u);
    // 5 is the middle number of the second triple; the six numbers all differ, so a wrong index
    // would show.
    EXPECT_EQ(v["layers"][0]["actions"][0]["x"][1].asInt(), 5);
    folder.Write("bad.imf", std::string(4, '\0'));
    EXPECT_EQ(RunJson({"res", "bad.imf"}, 1)["error"].asString(), "version below 1.01");

    // An unusable emblem still loads, blank, as the client shows it.
    folder.Write("a.ebm", std::string("junk"));
    Json::Value e = RunJson({"res", "a.ebm"});
    EXPECT_EQ(e["width"].asInt(), 24);
    // 24 * 24 pixels of 8 hex digits each, 4608 characters.
    EXPECT_EQ(e["pixels"].asString().size(), 24u * 24u * 8u);
}

} // namespace
