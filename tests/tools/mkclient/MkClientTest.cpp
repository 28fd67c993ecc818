// The generated client folder: every run writes the same bytes, the folder stays a few megabytes
// and is written quickly, and the demo map, as velmap draws it at its default camera, is the
// village of the golden image.
#include "Golden.h"
#include "platform/process/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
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
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Run(VEL_MKCLIENT, {a.string()}), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(Run(VEL_MKCLIENT, {b.string()}), 0);
    const auto first = Files(a), second = Files(b);
    ASSERT_GT(first.size(), 100u);
    uint64_t total = 0;
    for (const auto& [path, bytes] : first) {
        const auto it = second.find(path);
        ASSERT_NE(it, second.end()) << path << " missing from the second run";
        EXPECT_TRUE(it->second == bytes) << path << " differs between runs";
        total += bytes.size();
    }
    EXPECT_EQ(first.size(), second.size());
    // Most of the folder is pictures of fixed size, the embedded fonts and the open-ground cells of
    // the route guide's maps (about 28 MB); the demo world adds under 2 MB of it, the mini map,
    // world map and quest pictures some 6 MB more.
    EXPECT_LT(total, 40u * 1024 * 1024) << "the generated folder grew to " << total << " bytes";
    // A generous bound (the folder is written in well under a second): a run of many seconds means
    // a generator went quadratic.
    EXPECT_LT(seconds, 20.0);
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
