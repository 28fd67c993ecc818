// velinspect run in-process on files our writers make: every command, one refusal per reader.
#include "Inspect.h"
#include "JsonOut.h"

#include "ImageFiles.h"
#include "PakFixture.h"
#include "ReplayFiles.h"
#include "data/xls/XlsBook.h"
#include "file/GPakWriter.h"
#include "net/PacketLengthTable.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "ui/windows/frame/StateRecord.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <sstream>

namespace {

// Runs the inspector's archive, cat, res, packets and replay commands in-process and checks what
// they print. The exit code has three meanings here: 0 for success, 1 when a file or entry is
// refused, 2 for a usage error. Tests that need files open a scoped folder first, then write with
// the project's own writers or with hand-made bytes, and name the files by relative path. One test
// skips the commands and checks the JSON writer directly. json stays null when the output is not a
// JSON object, as for the packet table or a printed entry.
struct Result {
    int rc = -1;
    std::string out, err;
    Json::Value json;
};

// The first byte decides whether the output is parsed, because cat prints raw entry bytes and
// packets prints CSV. When a run prints several documents, json holds the first; later ones have
// to be looked for in out.
Result Inspect(std::vector<std::string> args) {
    Result r;
    r.rc = RunInspect(args, r.out, r.err);
    if (!r.out.empty() && r.out[0] == '{') {
        Json::CharReaderBuilder b;
        std::string errs;
        std::istringstream in(r.out);
        EXPECT_TRUE(Json::parseFromStream(b, in, &r.json, &errs)) << errs << "\n" << r.out;
    }
    return r;
}

// ASSERT_TRUE leaves only this helper, which must return void for it; after a failed write the
// calling test goes on, already marked as failed.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(plat::fs::WriteFileAtomic(path, bytes.data(), bytes.size()));
}

// Fits refusals that print a document. The reason is matched as a part of the error text, so the
// words around it may change.
void ExpectRefused(const Result& r, const std::string& file, const std::string& error) {
    EXPECT_EQ(r.rc, 1) << r.out;
    EXPECT_EQ(r.json["file"].asString(), file);
    EXPECT_FALSE(r.json["accepted"].asBool());
    EXPECT_NE(r.json["error"].asString().find(error), std::string::npos) << r.json["error"].asString();
}

TEST(Velinspect, ArchiveListsEveryTableVersionAndCatGivesEachEntryBack) {
    vel::test::ScopedClientFolder folder;
    // The archive stores the name in code-page bytes, while the listing and the command line use
    // UTF-8. That is why the checks below compare with the plain literal and only --hex takes
    // these bytes.
    const std::string korean = plat::codepage::K("data\\texture\\가.bmp");
    const std::string big = vel::test::TextBytes(5000, 7);
    for (uint32_t version : {0x100u, 0x101u, 0x102u, 0x103u, 0x200u}) {
        SCOPED_TRACE(version);
        CGPakWriter w(version);
        w.Add("data\\a.txt", "plain", 0);
        w.Add(korean, big, 1);
        w.Add("data\\b.spr", vel::test::NoiseBytes(300, 3), 1 | 4);
        ASSERT_TRUE(w.WriteFile("t.qpk"));

        Result r = Inspect({"archive", "t.qpk"});
        ASSERT_EQ(r.rc, 0) << r.err;
        EXPECT_TRUE(r.json["accepted"].asBool());
        EXPECT_EQ(r.json["version"].asUInt(), version);
        const Json::Value& entries = r.json["entries"];
        ASSERT_EQ(entries.size(), 3u);
        // The checks on this entry sit inside an if and would be skipped without a word if its
        // name were decoded wrongly; the flag turns that into a failure.
        bool sawKorean = false;
        for (const Json::Value& e : entries) {
            const std::string name = e["name"].asString();
            if (name == "data\\texture\\가.bmp") {
                sawKorean = true;
                EXPECT_EQ(e["uncompressedSize"].asUInt(), big.size());
                EXPECT_EQ(e["flags"].asUInt() & 1, 1u);
                EXPECT_TRUE(e["compressed"].asBool());
            }
            if (name == "data\\b.spr") {
                // Added with 1 | 4, so the full value is 5.
                EXPECT_EQ(e["flags"].asUInt(), 5u);
            }
            if (version == 0x200) {
                EXPECT_EQ(e["storedFlags"], e["flags"]);
            }
        }
        EXPECT_TRUE(sawKorean);

        Result cat = Inspect({"cat", "t.qpk", "data\\texture\\가.bmp"});
        ASSERT_EQ(cat.rc, 0) << cat.err;
        EXPECT_EQ(cat.out, big);
        // The same entry by its code-page bytes, and a name in another case.
        std::string hex;
        // unsigned char matters: a signed byte of 0x80 or more would be widened to ffffffxx, and
        // the three-byte buffer would keep only ff.
        for (unsigned char c : korean) {
            char b[3];
            std::snprintf(b, sizeof b, "%02x", c);
            hex += b;
        }
        EXPECT_EQ(Inspect({"cat", "--hex", "t.qpk", hex}).out, big);
        EXPECT_EQ(Inspect({"cat", "t.qpk", "DATA\\A.TXT"}).out, "plain");
        Result missing = Inspect({"cat", "t.qpk", "data\\none"});
        EXPECT_EQ(missing.rc, 1);
        // Nothing may reach the output for a missing entry, or a caller could take it for the
        // entry's bytes.
        EXPECT_TRUE(missing.out.empty());
    }
}

TEST(Velinspect, RefusedFilesSayWhy) {
    vel::test::ScopedClientFolder folder;
    folder.Write("junk.qpk", std::string(100, 'x'));
    ExpectRefused(Inspect({"archive", "junk.qpk"}), "junk.qpk", "signature");
    ExpectRefused(Inspect({"archive", "absent.qpk"}), "absent.qpk", "cannot open");
    // The two signature letters are right and nothing follows, so the reason is the short header
    // and not a wrong signature.
    folder.Write("bad.bmp", "BM");
    ExpectRefused(Inspect({"res", "bad.bmp"}), "bad.bmp", "BMP headers cut short");
    folder.Write("bad.tga", "xx");
    ExpectRefused(Inspect({"res", "bad.tga"}), "bad.tga", "TGA header cut short");
    folder.Write("bad.jpg", "not a jpeg");
    ExpectRefused(Inspect({"res", "bad.jpg"}), "bad.jpg", "JPEG");
    folder.Write("bad.xls", std::string(600, 'y'));
    EXPECT_EQ(Inspect({"res", "bad.xls"}).rc, 1);
    // The icon option of the image reader refuses what is not 24 x 24.
    WriteBytes("big.bmp", imagefiles::Bmp24(2, 2, std::vector<uint32_t>(4, 0xFF000000)));
    // The bitmap itself is sound, as the next run shows by accepting it without the option; the
    // refusal comes from its 2 x 2 size alone.
    ExpectRefused(Inspect({"res", "--24x24", "big.bmp"}), "big.bmp", "24 x 24");
    // One document per file; one refusal among them makes the exit code 1.
    Result both = Inspect({"res", "big.bmp", "bad.bmp"});
    EXPECT_EQ(both.rc, 1);
    EXPECT_EQ(both.json["accepted"].asBool(), true);
    // The second document is not in json, so it is searched for as text. This ties the test to the
    // key order and the two-space indent.
    EXPECT_NE(both.out.find("\"file\": \"bad.bmp\",\n  \"accepted\": false"), std::string::npos) << both.out;
    // Usage errors are not refusals.
    EXPECT_EQ(Inspect({"res", "thing.unknown"}).rc, 2);
    EXPECT_EQ(Inspect({"frobnicate"}).rc, 2);
}

TEST(Velinspect, ImagesGiveTheirPixelsTopRowFirst) {
    vel::test::ScopedClientFolder folder;
    // Alpha first, then red, green and blue, top row first. With a width of 3 a row takes 9 bytes,
    // which BMP pads to 12, so a reader that forgot the padding would garble the second row.
    const std::vector<uint32_t> px = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF102030, 0xFF000000};
    WriteBytes("a.bmp", imagefiles::Bmp24(3, 2, px));
    // The alpha values differ from pixel to pixel and must come through unchanged, unlike the
    // bitmap, which stores none and gives ff throughout.
    WriteBytes("a.tga", imagefiles::Tga(3, 2, {0x80FF0000, 0, 0x10203040, 0xFFFFFFFF, 1, 2}, true, true));
    const std::string want = "ffff0000ff00ff00ff0000ffffffffffff102030ff000000";
    Result r = Inspect({"res", "a.bmp"});
    ASSERT_EQ(r.rc, 0) << r.out;
    EXPECT_EQ(r.json["type"].asString(), "image");
    EXPECT_EQ(r.json["width"].asInt(), 3);
    EXPECT_EQ(r.json["height"].asInt(), 2);
    EXPECT_EQ(r.json["pixels"].asString(), want);
    Result t = Inspect({"res", "a.tga"});
    ASSERT_EQ(t.rc, 0) << t.out;
    EXPECT_EQ(t.json["pixels"].asString(), "80ff00000000000010203040ffffffff0000000100000002");

    // From an archive, and by another reader's extension.
    CGPakWriter w(0x200);
    const auto bmp = imagefiles::Bmp24(3, 2, px);
    w.AddData("texture\\x.bmp", bmp.data(), bmp.size());
    ASSERT_TRUE(w.WriteFile("t.qpk"));
    Result a = Inspect({"res", "--archive", "t.qpk", "texture\\x.bmp"});
    ASSERT_EQ(a.rc, 0) << a.out;
    EXPECT_EQ(a.json["pixels"].asString(), want);
    EXPECT_EQ(Inspect({"res", "--archive", "t.qpk", "texture\\none.bmp"}).rc, 1);
    // Without an extension, --type names the reader.
    WriteBytes("noext", bmp);
    EXPECT_EQ(Inspect({"res", "--type", "bmp", "noext"}).json["pixels"].asString(), want);
}

TEST(Velinspect, ImagesNamedJpegOrWithoutExtensionAreReadByTheirFirstBytes) {
    vel::test::ScopedClientFolder folder;
    const std::vector<uint32_t> px = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF102030, 0xFF000000};
    const std::string bmpPixels = "ffff0000ff00ff00ff0000ffffffffffff102030ff000000";
    const std::string tgaPixels = "80ff00000000000010203040ffffffff0000000100000002";
    const auto tga = imagefiles::Tga(3, 2, {0x80FF0000, 0, 0x10203040, 0xFFFFFFFF, 1, 2}, true, true);
    const auto jpeg = imagefiles::Jpeg(16, 8, std::vector<uint32_t>(16 * 8, 0xFF808080));
    const auto scrambled = imagefiles::ScrambledBmp24(3, 2, px);
    const auto plainTga = imagefiles::Tga(3, 2, {0x80FF0000, 0, 0x10203040, 0xFFFFFFFF, 1, 2}, true, false);
    // The names and contents are crossed on purpose: PHOTO2.JPEG holds a bitmap, plain.jpeg a TGA,
    // and four names have no extension. In all of them the bytes must decide, and an extension in
    // capitals must count like a small one.
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        std::string pixels; ///< empty: only the size is checked (JPEG is lossy)
        int width, height;
    } cases[] = {
        {"photo.jpeg", jpeg, "", 16, 8},
        {"PHOTO2.JPEG", imagefiles::Bmp24(3, 2, px), bmpPixels, 3, 2},
        {"picture", jpeg, "", 16, 8},
        {"bitmap", imagefiles::Bmp24(3, 2, px), bmpPixels, 3, 2},
        {"scrambled", scrambled, bmpPixels, 3, 2},
        {"targa", tga, tgaPixels, 3, 2},
        {"plain.jpeg", plainTga, tgaPixels, 3, 2},
    };
    for (const Case& c : cases) {
        WriteBytes(c.file, c.bytes);
        Result r = Inspect({"res", c.file});
        ASSERT_EQ(r.rc, 0) << c.file << "\n" << r.out << r.err;
        EXPECT_EQ(r.json["type"].asString(), "image") << c.file;
        EXPECT_EQ(r.json["width"].asInt(), c.width) << c.file;
        EXPECT_EQ(r.json["height"].asInt(), c.height) << c.file;
        if (!c.pixels.empty()) {
            EXPECT_EQ(r.json["pixels"].asString(), c.pixels) << c.file;
        }
    }
    // Bytes of no image are refused by name, not taken as a usage error.
    folder.Write("notes", "plain text, no picture");
    ExpectRefused(Inspect({"res", "notes"}), "notes", "not a BMP file");
    // These three bytes are how a JPEG starts, enough to choose the JPEG reader, which then finds
    // no image.
    folder.Write("short.jpeg", "\xFF\xD8\xFF");
    ExpectRefused(Inspect({"res", "short.jpeg"}), "short.jpeg", "JPEG");
    // A named extension still chooses its reader whatever the bytes.
    WriteBytes("jpeg.bmp", jpeg);
    ExpectRefused(Inspect({"res", "jpeg.bmp"}), "jpeg.bmp", "not a BMP file");
}

TEST(Velinspect, SpreadsheetCellsAndTexts) {
    vel::test::ScopedClientFolder folder;
    {
        XlsBook b;
        b.CreateNew(1);
        XlsSheet& s = *b.SheetAt(0);
        s.CellAt(0, 0)->SetText("KEY");
        s.CellAt(0, 1)->SetInt(42);
        s.CellAt(1, 0)->SetDouble(0.1);
        // Two UTF-16 units, which must come out as UTF-8 in the document.
        s.CellAt(1, 1)->SetWideText(u"\xC774\xB984");
        ASSERT_TRUE(b.SaveFileAs(folder.Path() + "/t.xls")) << b.LastError();
    }
    Result r = Inspect({"res", "t.xls"});
    ASSERT_EQ(r.rc, 0) << r.out;
    const Json::Value& cells = r.json["sheets"][0]["cells"];
    EXPECT_EQ(cells[0][0].asString(), "KEY");
    EXPECT_EQ(cells[0][1].asInt(), 42);
    EXPECT_EQ(cells[1][0].asDouble(), 0.1);
    EXPECT_EQ(cells[1][1].asString(), "이름");
    // Looks at the raw text because parsing hides the difference: 0.10000000000000001 reads back
    // as the same double. The comma is there since another cell follows in the row.
    EXPECT_NE(r.out.find("0.1,"), std::string::npos) << "doubles in their shortest text";
}

TEST(Velinspect, PacketTableCsvMatchesTheTable) {
    Result r = Inspect({"packets"});
    ASSERT_EQ(r.rc, 0);
    std::istringstream in(r.out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "id,length,minimum,replay");
    size_t rows = 0, variable = 0, wantVariable = 0;
    while (std::getline(in, line)) {
        ++rows;
        EXPECT_EQ(line.compare(0, 2, "0x"), 0) << line;
        // Adds 1 for a line with -1 between two commas; the total must match the rows of length -1
        // counted from the table itself.
        variable += line.find(",-1,") != std::string::npos;
    }
    for (const PacketLengthRow& row : CPacketLengthTable::Rows())
        wantVariable += row.length == -1;
    EXPECT_EQ(rows, CPacketLengthTable::Rows().size());
    EXPECT_EQ(variable, wantVariable);
    // Keeps the comparison above from passing with zero on both sides.
    EXPECT_GT(variable, 0u);
}

TEST(Velinspect, JsonFloatsInTheirShortestText) {
    std::string out;
    JsonOut json(out);
    json.BeginArray();
    json.Float(0.1f);
    json.Float(-1.5e-7f);
    json.Double(1.0 / 3);
    // The product, 1e60, is beyond the range of a float and becomes infinity. JSON has no number
    // for that, so it is written as a string.
    json.Float(1e30f * 1e30f);
    json.String("a\"\\\n");
    json.EndArray();
    EXPECT_EQ(out, "[0.1, -1.5e-07, 0.3333333333333333, \"Infinity\", \"a\\\"\\\\\\u000a\"]");
}

TEST(VelinspectReplay, ListsTheHeaderIndexBlocksAndRecords) {
    replay_test::WorkingFolder folder;
    // With the clock set by hand, record times are exact. The start of 5000 is not zero, so a time
    // of 40 proves that times count from the start of the recording.
    plat::SetManualClock(true, 5000);
    {
        CReplayMgr m;
        // The date packs the year in the low 16 bits, with month and day in the two bytes above.
        // The time has the hour in the second byte and the minute in the third: 10 << 8 | 30 << 16
        // reads as 10:30:00.
        m.SetRecordInfo(2026 | 12u << 16 | 12u << 24, 10u << 8 | 30u << 16, "Aldric", "velmor", 0, 150, 120,
                        4, 0, 1, 1);
        ASSERT_TRUE(m.Open("Replay\\t.vrf", replay::kOpenRecord));
        m.SetState(2);
        // The 1000 comes back below as the first record id of the second block.
        const std::vector<uint8_t> status = MakeStateRecord(1000, nullptr, 0);
        m.WriteStateBlockVector(3, status, replay::kBlockAppend);
        m.UpdateFileHeader(replay::kUpdateStart);
        m.MarkRecordsStart();
        m.StartClock();
        const uint8_t walk[11] = {0x73, 0};
        // Numbers are stored low byte first: AE 08 is the id 0x08AE, and 84 03 is 0x0384 = 900,
        // the subId expected below. The length passed to WriteRecord must match the array.
        const uint8_t event[10] = {0xAE, 0x08, 0x84, 0x03, 10, 0};
        m.WriteRecord(11, walk, replay::kStampNow, 0);
        plat::AdvanceTime(40);
        m.WriteRecord(10, event, replay::kStampNow, 0);
        m.SetState(1);
        // Comes after the clock has moved on by 40 and before Close, so that the header gets a
        // play length of 40.
        m.SetPlayLength();
        m.Close();
    }
    // The manual clock is shared by the process, so it is switched off again for whatever runs
    // next.
    plat::SetManualClock(false);
    Result r = Inspect({"replay", "Replay/t.vrf"});
    ASSERT_EQ(r.rc, 0) << r.err;
    const Json::Value& h = r.json["header"];
    EXPECT_EQ(h["charName"].asString(), "Aldric");
    EXPECT_EQ(h["date"].asString(), "2026-12-12");
    EXPECT_EQ(h["time"].asString(), "10:30:00");
    EXPECT_EQ(h["recordCount"].asInt(), 2);
    EXPECT_EQ(h["playLength"].asInt(), 40);
    EXPECT_TRUE(h["closed"].asBool());
    std::vector<int> slots;
    for (const Json::Value& e : r.json["index"])
        slots.push_back(e["slot"].asInt());
    // The extra parentheses keep the macro from splitting its arguments at the commas in the
    // braces.
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 3})) << "the end marker stops the index";
    ASSERT_EQ(r.json["blocks"].size(), 2u);
    EXPECT_EQ(r.json["blocks"][0]["type"].asInt(), 2);
    EXPECT_EQ(r.json["blocks"][0]["recordIds"].size(), 16u);
    EXPECT_EQ(r.json["blocks"][1]["recordIds"][0].asInt(), 1000);
    ASSERT_EQ(r.json["records"].size(), 2u);
    EXPECT_EQ(r.json["records"][0]["id"].asString(), "0x0073");
    EXPECT_EQ(r.json["records"][1]["time"].asInt(), 40);
    EXPECT_EQ(r.json["records"][1]["subId"].asInt(), 900);

    WriteBytes("Replay/junk.vrf", {1, 2, 3});
    r = Inspect({"replay", "Replay/junk.vrf"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_FALSE(r.json["accepted"].asBool());
}

} // namespace
