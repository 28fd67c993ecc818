// velinspect over the map, model, effect-animation and wave readers, from loose files and from
// an archive, on files our builders make.
#include "Inspect.h"

#include "Maps.h"
#include "PakFixture.h"
#include "SoundFiles.h"
#include "data/xls/XlsBook.h"
#include "file/GPakWriter.h"
#include "platform/fs/Fs.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace {

// Builds small map, model, animation, wave and spreadsheet files, runs the inspector in-process on
// them and checks exit codes and JSON output. A scoped folder is opened first in each test,
// because files are then written and read by relative names. The first test walks a table of
// cases: a loose file must be accepted, the same bytes from an archive must give the same text,
// and a refused copy must end with code 1 and a reason. The others cover a wrong signature, a
// spreadsheet and an archive entry whose data is out of reach.
struct MapRun {
    int rc = -1;
    std::string out, err;
    Json::Value json;
};

// Parses the output whatever the exit code, so only commands that print JSON on refusal too can go
// through here. A parse failure is recorded and the function still returns.
MapRun RunMap(std::vector<std::string> args) {
    MapRun r;
    r.rc = RunInspect(args, r.out, r.err);
    Json::CharReaderBuilder b;
    std::string errs;
    std::istringstream in(r.out);
    EXPECT_TRUE(Json::parseFromStream(b, in, &r.json, &errs)) << errs << "\n" << r.out;
    return r;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(plat::fs::WriteFileAtomic(path, bytes.data(), bytes.size()));
}

// Takes the bytes by value, so the caller's copy stays whole. n must not exceed the size: the
// subtraction is unsigned and would wrap to a huge length.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t n = 1) {
    bytes.resize(bytes.size() - n);
    return bytes;
}

// Each kind, loose and from an archive (the same document), then a refused copy of it.
TEST(VelinspectMaps, EveryKindFromALooseFileAndFromAnArchive) {
    vel::test::ScopedClientFolder folder;

    maps::AttrFile gat;
    gat.width = 2;
    gat.height = 1;
    gat.cells = {{}, {{1.5f, 2, 0.1f, -4}, 5}};

    maps::GndFile gnd;
    gnd.width = 1;
    gnd.height = 1;
    gnd.textures = {"grass.bmp"};
    gnd.lightmaps = {maps::PackableLightmap(3)};
    maps::GndSurface surface;
    // Four different bytes show the order: 01 02 03 04 read as a little-endian number give the
    // colour text 04030201 expected below.
    surface.bgra[0] = 1, surface.bgra[1] = 2, surface.bgra[2] = 3, surface.bgra[3] = 4;
    gnd.surfaces = {surface};
    // Comes out as one row, the four floats and then the three indices, so 0.3 is at index 3 and
    // the first -1 at index 5.
    gnd.cells = {maps::GndCell{{1, 2, 3, 0.3f}, 0, -1, -1}};

    maps::RswFile rsw;
    rsw.objects.resize(4);
    rsw.objects[1].type = 2; // a light: read and dropped
    rsw.objects[2].type = 3;
    rsw.objects[3].type = 4;

    maps::RsmFile rsm;
    rsm.boxes = {maps::RsmBox{}};
    rsm.nodes[0].rotKeys = {{7, {0, 0, 0.5f, 1}}};

    maps::StrFile str;
    str.layers = {maps::StrLayer{{"spark", "glow"}, 2}};

    const std::vector<uint8_t> wav = vel::test::PcmWave(100, 2, 22050);
    const std::vector<uint8_t> adpcm =
        vel::test::ImaAdpcmWave(vel::test::ToneSamples(1000, 1, 22050), 1, 22050);

    // One row of the table. The name serves for the loose file and for the archive entry, and its
    // extension picks the reader. check sees only the loose document, since the packed one is
    // compared with it as text.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* type;
        std::function<void(const Json::Value&)> check;
        // Empty when a case has no refused copy, as for tone.wav. wind.wav uses the ADPCM wave
        // instead of its own bytes: cutting size - 60 bytes leaves the first 60.
        std::vector<uint8_t> refused;
    };
    const Case cases[] = {
        {"velmor.gat", gat.Build(), "cellAttributes",
         [](const Json::Value& j) {
             EXPECT_EQ(j["width"].asInt(), 2);
             EXPECT_EQ(j["cells"][1][0].asFloat(), 1.5f);
             EXPECT_EQ(j["cells"][1][2].asFloat(), 0.1f);
             EXPECT_EQ(j["cells"][1][4].asInt(), 5);
         },
         Cut(gat.Build())},
        {"velmor.gnd", gnd.Build(), "ground",
         [&](const Json::Value& j) {
             EXPECT_EQ(j["version"].asString(), "1.7");
             EXPECT_EQ(j["textures"][0]["name"].asString(), "grass.bmp");
             const std::vector<uint8_t>& map = gnd.lightmaps[0];
             std::string hex;
             // The intensities are the first 64 bytes of the lightmap, two lowercase digits each;
             // b has room for these and the closing zero.
             for (size_t i = 0; i < 64; ++i) {
                 char b[3];
                 std::snprintf(b, sizeof b, "%02x", map[i]);
                 hex += b;
             }
             EXPECT_EQ(j["lightmaps"][0]["intensity"].asString(), hex);
             EXPECT_EQ(j["surfaces"][0]["color"].asString(), "04030201");
             EXPECT_EQ(j["cubes"][0][3].asFloat(), 0.3f);
             EXPECT_EQ(j["cubes"][0][5].asInt(), -1);
         },
         Cut(gnd.Build())},
        {"velmor.rsw", rsw.Build(), "world",
         [](const Json::Value& j) {
             EXPECT_EQ(j["version"].asString(), "2.1");
             EXPECT_EQ(j["ground"].asString(), "map.gnd");
             EXPECT_EQ(j["water"]["level"].asFloat(), -3.0f);
             ASSERT_EQ(j["models"].size(), 1u);
             EXPECT_EQ(j["models"][0]["model"].asString(), "house.rsm");
             EXPECT_EQ(j["models"][0]["animSpeed"].asFloat(), 1.5f);
             EXPECT_EQ(j["sounds"][0]["wave"].asString(), "wind.wav");
             EXPECT_EQ(j["effects"][0]["type"].asInt(), 44);
             // Node i of the tree holds the floats i * 12 .. i * 12 + 11.
             ASSERT_EQ(j["quadTree"].size(), 1365u);
             // A node is four rows of three floats, so [1][0] is float 3 of node 1: 1 * 12 + 3 =
             // 15.
             EXPECT_EQ(j["quadTree"][1][1][0].asFloat(), 15.0f);
             // Last float of the last node, 1364 * 12 + 11 = 16379. The 1365 nodes are 1 + 4 + 16
             // + 64 + 256 + 1024, a full four-way tree of six levels.
             EXPECT_EQ(j["quadTree"][1364][3][2].asFloat(), 1364.0f * 12 + 11);
         },
         [&] {
             maps::RswFile more = rsw;
             // The copy states a count of 100 but holds the same four objects. Changing a copy
             // leaves rsw as it was built for the accepted case.
             more.countOverride = 100;
             return more.Build();
         }()},
        {"house.rsm", rsm.Build(), "staticModel",
         [](const Json::Value& j) {
             EXPECT_EQ(j["version"].asString(), "1.5");
             const Json::Value& node = j["nodes"][0];
             EXPECT_EQ(node["name"].asString(), "main");
             EXPECT_EQ(node["vertices"][1][0].asFloat(), 1.0f);
             EXPECT_EQ(node["faces"][0].size(), 9u);
             EXPECT_EQ(node["rotationKeys"][0][0].asInt(), 7);
             EXPECT_EQ(node["rotationKeys"][0][3].asFloat(), 0.5f);
             // The one face lies in the plane y = 0.
             EXPECT_EQ(std::fabs(node["faceNormals"][0][1].asFloat()), 1.0f);
             // A box of flag 0 is widened by 3 in x and z.
             EXPECT_EQ(j["volumeBoxes"][0]["size"][0].asFloat(), 13.0f);
             EXPECT_EQ(j["volumeBoxes"][0]["size"][1].asFloat(), 10.0f);
         },
         Cut(rsm.Build())},
        {"spark.str", str.Build(), "effectAnimation",
         [](const Json::Value& j) {
             EXPECT_EQ(j["frameCount"].asInt(), 60);
             EXPECT_EQ(j["layers"][0]["textures"][1]["name"].asString(), "glow");
             const Json::Value& key = j["layers"][0]["keys"][1];
             EXPECT_EQ(key["frame"].asInt(), 1);
             EXPECT_EQ(key["type"].asInt(), 1);
             EXPECT_EQ(key["position"][0].asFloat(), 321.0f);
         },
         [&] {
             maps::StrFile more = str;
             // Two layers are announced and one is there, so the data ends where the second should
             // begin.
             more.layerCountOverride = 2;
             return more.Build();
         }()},
        {"wind.wav", wav, "wave",
         [](const Json::Value& j) {
             EXPECT_EQ(j["fileType"].asString(), "pcm");
             EXPECT_EQ(j["channels"].asInt(), 2);
             EXPECT_FALSE(j["decoded"].asBool());
             EXPECT_EQ(j["pcm"]["frames"].asInt(), 100);
             EXPECT_EQ(j["pcm"]["samples"].asInt(), 200);
         },
         Cut(adpcm, adpcm.size() - 60)},
        {"tone.wav",
         adpcm,
         "wave",
         [](const Json::Value& j) {
             EXPECT_EQ(j["fileType"].asString(), "adpcm");
             EXPECT_TRUE(j["decoded"].asBool());
             EXPECT_EQ(j["pcm"]["bits"].asInt(), 16);
             EXPECT_EQ(j["pcm"]["frames"].asInt(), 1000);
         },
         {}},
    };
    CGPakWriter pak(0x200);
    for (const Case& c : cases)
        pak.AddData(c.name, c.bytes.data(), c.bytes.size());
    ASSERT_TRUE(pak.WriteFile("maps.qpk"));
    std::vector<std::string> hashes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.bytes);
        MapRun loose = RunMap({"res", c.name});
        ASSERT_EQ(loose.rc, 0) << loose.out << loose.err;
        EXPECT_EQ(loose.json["type"].asString(), c.type);
        c.check(loose.json);
        MapRun packed = RunMap({"res", "--archive", "maps.qpk", c.name});
        // Compared as text, not as parsed values: the document must not depend on where the bytes
        // came from, down to its number formatting.
        EXPECT_EQ(packed.out, loose.out);
        if (loose.json["type"].asString() == "wave")
            hashes.push_back(loose.json["pcm"]["fnv1a64"].asString());
        if (c.refused.empty())
            continue;
        Write("refused.bin", c.refused);
        // The .bin name does not tell the kind, so the type is passed from the case's extension:
        // in velmor.gat the last dot is at 6 and substr(7) gives gat.
        MapRun bad = RunMap(
            {"res", "--type", std::string(c.name).substr(std::string(c.name).rfind('.') + 1), "refused.bin"});
        EXPECT_EQ(bad.rc, 1) << bad.out;
        EXPECT_FALSE(bad.json["accepted"].asBool());
        EXPECT_FALSE(bad.json["error"].asString().empty());
    }
    // Two different sounds hash differently.
    ASSERT_EQ(hashes.size(), 2u);
    EXPECT_EQ(hashes[0].size(), 16u);
    EXPECT_NE(hashes[0], hashes[1]);
}

TEST(VelinspectMaps, BoxesOfARefusedFileBecomeItsReason) {
    vel::test::ScopedClientFolder folder;
    maps::AttrFile old;
    // Only the signature departs from the builder's defaults, so the refusal can be put down to
    // it.
    old.signature = "GRAS";
    Write("old.gat", old.Build());
    MapRun r = RunMap({"res", "old.gat"});
    EXPECT_EQ(r.rc, 1);
    const std::string why = r.json["error"].asString();
    EXPECT_NE(why.find("bad signature"), std::string::npos) << why;
    EXPECT_NE(why.find("GRIDSMITH"), std::string::npos) << why;
}

TEST(VelinspectMaps, SpreadsheetFromAnArchiveReadsAsFromDisk) {
    vel::test::ScopedClientFolder folder;
    {
        XlsBook b;
        b.CreateNew(1);
        b.SheetAt(0)->CellAt(0, 0)->SetText("Plain Tunic");
        b.SheetAt(0)->CellAt(0, 1)->SetDouble(2.5);
        ASSERT_TRUE(b.SaveFileAs(folder.Path() + "/items.xls")) << b.LastError();
    }
    std::vector<uint8_t> bytes;
    // The archive gets the very bytes saved on disk, so a difference between the two documents
    // could only come from the way they are read.
    ASSERT_TRUE(plat::fs::ReadFile("items.xls", bytes));
    CGPakWriter pak(0x200);
    pak.AddData("items.xls", bytes.data(), bytes.size());
    ASSERT_TRUE(pak.WriteFile("t.qpk"));
    MapRun loose = RunMap({"res", "items.xls"});
    ASSERT_EQ(loose.rc, 0) << loose.out;
    EXPECT_EQ(loose.json["sheets"][0]["cells"][0][0].asString(), "Plain Tunic");
    EXPECT_EQ(RunMap({"res", "--archive", "t.qpk", "items.xls"}).out, loose.out);
}

TEST(VelinspectMaps, EntryLostPastTheEndOfACutArchive) {
    vel::test::ScopedClientFolder folder;
    maps::AttrFile gat;
    gat.width = 1;
    gat.height = 1;
    gat.cells = {{}};
    const auto bytes = gat.Build();
    CGPakWriter w(0x101);
    // Both entries hold the same bytes. lost.gat has to be added first, because the patch below
    // changes the first entry of the table.
    w.AddData("lost.gat", bytes.data(), bytes.size());
    w.AddData("kept.gat", bytes.data(), bytes.size());
    std::vector<uint8_t> pak = w.Build();
    // The plain version-1 table: the first entry's offset moves to the end of the file.
    auto get32 = [&](size_t at) {
        // Each byte is widened to uint32_t before the shift, so a top byte of 0x80 or more does
        // not reach the sign bit of an int.
        return uint32_t(pak[at]) | uint32_t(pak[at + 1]) << 8 | uint32_t(pak[at + 2]) << 16 |
               uint32_t(pak[at + 3]) << 24;
    };
    // t is the start of the first table entry. Its first four bytes give the length of the field
    // after them; past that field and 13 more bytes lies the entry's offset. With a length of 8
    // that is t + 4 + 8 + 13 = t + 25.
    const size_t t = get32(30) + 46, offset = t + 4 + get32(t) + 13;
    // Stores the file size low byte first, the way get32 reads it: 300 becomes 2C 01 00 00. Data
    // starting there has no byte left in the file.
    for (int i = 0; i < 4; ++i)
        pak[offset + i] = static_cast<uint8_t>(pak.size() >> (8 * i));
    Write("cut.qpk", pak);
    MapRun list = RunMap({"archive", "cut.qpk"});
    // One entry out of reach does not refuse the whole archive; the listing marks it through
    // inFile.
    ASSERT_EQ(list.rc, 0) << list.out;
    for (const Json::Value& e : list.json["entries"])
        EXPECT_EQ(e["inFile"].asBool(), e["name"].asString() == "kept.gat") << e["name"].asString();
    EXPECT_EQ(RunMap({"res", "--archive", "cut.qpk", "kept.gat"}).rc, 0);
    MapRun lost = RunMap({"res", "--archive", "cut.qpk", "lost.gat"});
    EXPECT_EQ(lost.rc, 1);
    EXPECT_NE(lost.json["error"].asString().find("past the end"), std::string::npos) << lost.out;
}

} // namespace
