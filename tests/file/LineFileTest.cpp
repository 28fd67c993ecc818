// Lines written to a file whole: each followed by one line feed, and a failed write keeps the old file.
#include "file/LineFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fsys = std::filesystem;

namespace {

std::string ReadAll(const fsys::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LineFile, WritesEveryLineWithALineFeedOrNothing) {
    const fsys::path dir = fsys::temp_directory_path() / ("vellines" + std::to_string(::getpid()));
    fsys::remove_all(dir);
    fsys::create_directories(dir);
    const std::string file = (dir / "log.txt").string();
    EXPECT_EQ(WriteLinesToFile(file, {"first", "", "third line"}), 1);
    EXPECT_EQ(ReadAll(file), "first\n\nthird line\n");
    EXPECT_EQ(WriteLinesToFile(file, {}), 1);
    EXPECT_EQ(ReadAll(file), "");
    EXPECT_EQ(WriteLinesToFile((dir / "missing" / "log.txt").string(), {"x"}), 0);
    EXPECT_FALSE(fsys::exists(dir / "missing"));
    fsys::remove_all(dir);
}

} // namespace
