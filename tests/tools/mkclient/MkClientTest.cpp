// The generated client folder: every run writes the same bytes, the folder stays a few megabytes
// and is written quickly, its words are English unless Korean is asked for, and the demo map, as
// velmap draws it at its default camera, is the village of the golden image.
#include "Golden.h"
#include "ImageFiles.h"
#include "file/FileMgr.h"
#include "file/GPak.h"
#include "file/GPakWriter.h"
#include "mkclient/EffectClassIIData.h"
#include "mkclient/Packing.h"
#include "mkclient/StartupData.h"
#include "mkclient/UiData.h"
#include "platform/process/Process.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace golden = vel::test::golden;

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class MkClient : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmkclientXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    /// Runs a program with its output thrown away; its exit code.
    static int Run(const std::string& program, const std::vector<std::string>& args) {
        plat::Process p = plat::StartProcess(program, args);
        return p.IsValid() ? plat::WaitProcess(p) : -1;
    }
    /// Every file of a folder by its path inside it.
    static std::map<std::string, std::vector<uint8_t>> Files(const fs::path& root) {
        std::map<std::string, std::vector<uint8_t>> out;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file())
                out[fs::relative(e.path(), root).string()] = ReadAll(e.path());
        return out;
    }

    fs::path m_dir;
};

TEST_F(MkClient, WritesTheSameBytesOnEveryRunInAFewMegabytes) {
    const fs::path a = m_dir / "a", b = m_dir / "b";
    ASSERT_EQ(Run(VEL_MKCLIENT, {a.string()}), 0);
    ASSERT_EQ(Run(VEL_MKCLIENT, {b.string()}), 0);
    const auto first = Files(a), second = Files(b);
    ASSERT_GT(first.size(), 100u);
    // A file under several names (hard links) is on the disk once.
    uint64_t total = 0;
    std::set<std::pair<uint64_t, uint64_t>> counted;
    for (const auto& [path, bytes] : first) {
        const auto it = second.find(path);
        ASSERT_NE(it, second.end()) << path << " missing from the second run";
        EXPECT_TRUE(it->second == bytes) << path << " differs between runs";
        struct stat st {};
        ASSERT_EQ(stat((a / path).c_str(), &st), 0) << path;
        if (counted.insert({st.st_dev, st.st_ino}).second)
            total += bytes.size();
    }
    EXPECT_EQ(first.size(), second.size());
    // A few megabytes: pictures in the smallest form the client reads (8-bit BMP, run-length
    // TGA), a file under several names once, and the interface pictures (plain backgrounds and
    // buttons, 5 MB loose) with the route guide's empty map cells packed into the archive, the
    // effects' tones at 8 bits. About 8.5 MB, most of it the demo map's ground and textures, the
    // sprites (the player's figure in all eight directions) and the skill effects' pictures; the
    // bound leaves room for the effects still to come, not for a picture stored loose and large.
    EXPECT_LT(total, 10u * 1024 * 1024) << "the generated folder grew to " << total << " bytes";
}

/// The pixels an image file reads as through the client's reader (empty when it does not read).
std::vector<uint32_t> Pixels(const std::string& name, const std::string& bytes, int* alpha = nullptr) {
    CBitmapRes image;
    if (!image.LoadImageFromBuffer(name.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                   false))
        return {};
    if (alpha)
        *alpha = image.m_isAlpha;
    const uint32_t* px = image.GetData();
    return {px, px + static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight())};
}

// The smaller encodings mkclient writes read back as the same pixels, and a picture they cannot
// hold is left as it was.
TEST(MkClientPacking, PackedPicturesReadAsTheSamePixels) {
    auto str = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
    auto pattern = [](int w, int h, uint32_t colours, bool alpha) {
        std::vector<uint32_t> px;
        for (int i = 0; i < w * h; ++i) {
            // Runs longer than one packet, single pixels and repeats between them.
            const uint32_t k = (i / 3 % 5 == 0 || i > w * h / 2) ? 0 : static_cast<uint32_t>(i) % colours;
            px.push_back((alpha ? (k * 37 & 0xFF) << 24 : 0xFF000000u) | k * 0x010305u);
        }
        return px;
    };
    auto distinct = [](int n) {
        std::vector<uint32_t> px;
        for (int i = 0; i < n; ++i)
            px.push_back(0xFF000000u | static_cast<uint32_t>(i) * 0x0103F7u);
        return px;
    };
    auto repeated = [&distinct](int n, int count) {
        const std::vector<uint32_t> colours = distinct(n);
        std::vector<uint32_t> px;
        for (int i = 0; i < count; ++i)
            px.push_back(colours[static_cast<size_t>(i * 7 % n)]);
        return px;
    };
    const struct {
        const char* what;
        std::string name, bytes;
        bool smaller;
    } cases[] = {
        {"one pixel, smaller than a palette", "a.bmp", mkclient::Bmp24(1, 1, {0x123456}), false},
        {"odd width, row padding", "a.bmp", mkclient::Bmp24(5, 3, pattern(5, 3, 4, false)), true},
        {"256 colours", "a.bmp", mkclient::Bmp24(64, 16, repeated(256, 64 * 16)), true},
        {"257 colours", "a.BMP", mkclient::Bmp24(257, 1, distinct(257)), false},
        {"8-bit already", "a.bmp", str(imagefiles::Bmp8(3, 2, {0, 1, 1, 0, 1, 0}, {0x102030, 0xA0B0C0})),
         false},
        {"32-bit TGA with runs", "a.tga", mkclient::Tga32(300, 3, pattern(300, 3, 6, true)), true},
        {"24-bit TGA with runs", "a.TGA",
         str(imagefiles::Tga(131, 2, pattern(131, 2, 3, false), false, false)), true},
        {"TGA of no repeats", "a.tga", mkclient::Tga32(40, 1, distinct(40)), false},
        {"run-length TGA already", "a.tga", str(imagefiles::Tga(9, 9, pattern(9, 9, 2, true), true, true)),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string packed = mkclient::PackedFile(c.name, c.bytes);
        int alphaBefore = -1, alphaAfter = -2;
        const std::vector<uint32_t> before = Pixels(c.name, c.bytes, &alphaBefore);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(Pixels(c.name, packed, &alphaAfter), before);
        EXPECT_EQ(alphaAfter, alphaBefore);
        if (c.smaller)
            EXPECT_LT(packed.size(), c.bytes.size());
        else
            EXPECT_EQ(packed, c.bytes);
    }
}

/// Lower-case extension of a name, dot included.
std::string Extension(const std::string& name) {
    const size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    for (char& ch : ext)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext;
}

/// The entries of an archive by name (as stored, '\\' separated), with their contents.
std::map<std::string, std::string> ArchiveEntries(const fs::path& archive) {
    std::map<std::string, std::string> out;
    if (!g_fileMgr.AddPak(archive.c_str()) || g_fileMgr.GetPakCount() != 1) {
        g_fileMgr.RemoveAllPaks();
        return out;
    }
    for (const PAK_ENTRY& e : g_fileMgr.GetPak(0)->GetEntries()) {
        uint32_t size = 0;
        unsigned char* data = g_fileMgr.GetPakData(e.m_name.GetName(), &size);
        out[e.m_name.GetName()] = data ? std::string(reinterpret_cast<char*>(data), size) : std::string();
        CFileMgr::ReleaseData(data);
    }
    g_fileMgr.RemoveAllPaks();
    return out;
}

// Every picture of the generated folder, loose or in its archive, reads through the client's
// reader; the interface pictures are all in the archive.
TEST_F(MkClient, EveryPictureOfTheFolderReads) {
    const fs::path client = m_dir / "client";
    ASSERT_EQ(Run(VEL_MKCLIENT, {client.string()}), 0);
    int loose = 0, archived = 0;
    for (const auto& e : fs::recursive_directory_iterator(client)) {
        const std::string ext = Extension(e.path().string());
        if (!e.is_regular_file() || (ext != ".bmp" && ext != ".tga"))
            continue;
        EXPECT_EQ(e.path().string().find("유저인터페이스"), std::string::npos) << e.path();
        const std::vector<uint8_t> bytes = ReadAll(e.path());
        EXPECT_FALSE(Pixels(ext, std::string(bytes.begin(), bytes.end())).empty()) << e.path();
        ++loose;
    }
    for (const auto& [name, bytes] : ArchiveEntries(client / "data.qpk")) {
        const std::string ext = Extension(name);
        if (ext != ".bmp" && ext != ".tga")
            continue;
        EXPECT_FALSE(Pixels(ext, bytes).empty()) << name;
        ++archived;
    }
    EXPECT_GT(loose, 20);
    EXPECT_GT(archived, 500);
}

// Pictures without an alpha channel that effects draw blended (the energy orbs' cores, the cells
// of a ground skill's area) have clear edges: the colour key around them and no dark rim, which
// blending would draw as a black box.
TEST(MkClientPictures, BlendedEffectPicturesHaveClearEdges) {
    const std::set<std::string> blended = {"FireOrb.bmp",        "LightningOrb.bmp",   "WaterOrb.bmp",
                                           "StoneOrb.bmp",       "thunder_center.bmp", "pikapika2.bmp",
                                           "torch_violet08.bmp", "makibishi.bmp"};
    std::vector<mkclient::UiFile> files = mkclient::EffectClassFiles();
    for (mkclient::UiFile& f : mkclient::EffectClassIIFiles())
        files.push_back(std::move(f));
    size_t seen = 0;
    for (const mkclient::UiFile& f : files) {
        const std::string name = f.path.substr(f.path.rfind('/') + 1);
        if (!blended.count(name))
            continue;
        ++seen;
        const std::vector<uint32_t> px = Pixels(name, f.content);
        ASSERT_FALSE(px.empty()) << name;
        const auto key = [](uint32_t p) { return (p & 0xFFFFFF) == 0xFF00FF; };
        EXPECT_TRUE(key(px.front()) && key(px.back())) << name << ": the corners are clear";
        int dark = 0;
        for (uint32_t p : px)
            if (!key(p) && std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}) < 0x80)
                ++dark;
        EXPECT_EQ(dark, 0) << name << ": pixels of a dark rim";
    }
    EXPECT_EQ(seen, blended.size());
}

// A folder whose archive is kept keeps the pictures the archive holds and gains the others as
// loose files; --force writes the archive again with all of them.
TEST_F(MkClient, AKeptArchiveKeepsItsPicturesAndTheFolderGainsTheRest) {
    const fs::path client = m_dir / "client";
    const std::string ui = plat::codepage::K("data\\texture\\유저인터페이스\\");
    const fs::path uiFolder = client / "data" / "texture" / "유저인터페이스";
    fs::create_directories(client);
    CGPakWriter old;
    old.Add(ui + "win_msgbox.bmp", mkclient::Bmp24(1, 1, {0x102030}));
    const std::vector<uint8_t> oldBytes = old.Build();
    std::ofstream(client / "data.qpk", std::ios::binary)
        .write(reinterpret_cast<const char*>(oldBytes.data()), static_cast<std::streamsize>(oldBytes.size()));

    ASSERT_EQ(Run(VEL_MKCLIENT, {client.string()}), 0);
    EXPECT_TRUE(ReadAll(client / "data.qpk") == oldBytes);
    EXPECT_FALSE(fs::exists(uiFolder / "win_msgbox.bmp"));
    EXPECT_TRUE(fs::exists(uiFolder / "login_interface" / "win_login.bmp"));

    ASSERT_EQ(Run(VEL_MKCLIENT, {"--force", client.string()}), 0);
    const auto entries = ArchiveEntries(client / "data.qpk");
    EXPECT_EQ(entries.count(ui + "win_msgbox.bmp"), 1u);
    EXPECT_EQ(entries.count(ui + "login_interface\\win_login.bmp"), 1u);
    EXPECT_NE(entries.at(ui + "win_msgbox.bmp"), mkclient::Bmp24(1, 1, {0x102030}));
}

// The demo map at velmap's default camera over the start cell, after the models have arrived:
// the cobbled square with the well, the inn with its sign north of it, houses, trees, fences,
// the dirt paths and the player.
TEST_F(MkClient, TheDemoMapIsAVillageAtTheDefaultCamera) {
    const fs::path client = m_dir / "client", shot = m_dir / "demo.bmp";
    ASSERT_EQ(Run(VEL_MKCLIENT, {client.string()}), 0);
    setenv("VELMERIA_HEADLESS", "1", 1);
    setenv("VELMERIA_HOME", (m_dir / "home").c_str(), 1);
    ASSERT_EQ(Run(VEL_VELMAP, {client.string(), "demo.rsw", "--shot", shot.string(), "--ticks", "90"}), 0);
    const std::vector<uint8_t> bmp = ReadAll(shot);
    ASSERT_GE(bmp.size(), 54u);
    auto u32 = [&bmp](size_t at) {
        return uint32_t(bmp[at]) | uint32_t(bmp[at + 1]) << 8 | uint32_t(bmp[at + 2]) << 16 |
               uint32_t(bmp[at + 3]) << 24;
    };
    golden::Image image;
    image.width = static_cast<int>(u32(18));
    image.height = static_cast<int>(u32(22));
    ASSERT_EQ(bmp[28], 24);
    const size_t stride = (static_cast<size_t>(image.width) * 3 + 3) / 4 * 4;
    ASSERT_GE(bmp.size(), u32(10) + stride * static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const size_t at =
                u32(10) + stride * static_cast<size_t>(image.height - 1 - y) + static_cast<size_t>(x) * 3;
            image.pixels.push_back(0xFF000000u | uint32_t(bmp[at + 2]) << 16 | uint32_t(bmp[at + 1]) << 8 |
                                   bmp[at]);
        }
    EXPECT_TRUE(golden::MatchesGolden("tools/mkclient/golden/demo_map.png", image));
}

} // namespace

namespace {

/// The fields of a generated message table by id (the first line is a comment).
std::vector<std::string> TableFields(const std::string& table) {
    std::vector<std::string> fields;
    size_t at = table.find("\r\n") + 2;
    for (size_t end; (end = table.find("#\r\n", at)) != std::string::npos; at = end + 3)
        fields.push_back(table.substr(at, end - at));
    return fields;
}

bool Ascii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// The printf fields of a text in order: the windows format a text with the arguments its Korean
/// form takes.
std::vector<std::string> FormatFields(const std::string& text) {
    static const std::regex field("%[-+ #0]*[0-9]*(\\.[0-9]+)?(ll|l|h)?[diouxXeEfgGcsp%]");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), field); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

} // namespace

// The English table (the default folder's) has no Hangul left; every English text stands in for a
// Korean one under the same id and takes the same format fields, so no window formats it wrongly.
TEST(MkClientLanguage, TheEnglishTableReplacesEveryKoreanTextWithTheSameFormatFields) {
    const std::vector<std::string> english = TableFields(mkclient::MessageTable(mkclient::Language::English));
    const std::vector<std::string> korean = TableFields(mkclient::MessageTable(mkclient::Language::Korean));
    ASSERT_EQ(english.size(), korean.size());
    ASSERT_GT(english.size(), 3000u);
    size_t replaced = 0;
    for (size_t id = 0; id < english.size(); ++id) {
        EXPECT_TRUE(Ascii(english[id])) << id << ": " << plat::codepage::ToUtf8(english[id]);
        EXPECT_EQ(FormatFields(english[id]), FormatFields(korean[id]))
            << id << ": " << english[id] << " | " << plat::codepage::ToUtf8(korean[id]);
        replaced += english[id] != korean[id];
    }
    for (const auto& [id, text] : mkclient::EnglishMessages())
        EXPECT_FALSE(Ascii(korean.at(static_cast<size_t>(id)))) << id << " needs no English text: " << text;
    EXPECT_EQ(replaced, mkclient::EnglishMessages().size());
}

// "--lang ko" writes the Korean folder, the default and "--lang en" the English one; another
// language is refused before anything is written.
TEST_F(MkClient, TheLanguageOptionChoosesTheFolderTexts) {
    struct Case {
        std::vector<std::string> options;
        int exitCode;
        std::string agreement; // message 0 as the table holds it; empty: no folder
    } cases[] = {
        {{}, 0, "Do you agree?"},
        {{"--lang", "en"}, 0, "Do you agree?"},
        {{"--lang", "ko"}, 0, plat::codepage::K("동의 하십니까?")},
        {{"--lang", "fr"}, 2, ""},
        {{"--lang"}, 2, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path folder = m_dir / std::to_string(n++);
        std::vector<std::string> args = c.options;
        args.push_back(folder.string());
        EXPECT_EQ(Run(VEL_MKCLIENT, args), c.exitCode) << folder;
        if (c.agreement.empty()) {
            EXPECT_FALSE(fs::exists(folder / "data")) << folder;
            continue;
        }
        const std::vector<uint8_t> bytes = ReadAll(folder / "data" / "msgStringTable.txt");
        const std::vector<std::string> fields = TableFields(std::string(bytes.begin(), bytes.end()));
        ASSERT_GT(fields.size(), 0u) << folder;
        EXPECT_EQ(fields[0], c.agreement) << folder;
    }
}
