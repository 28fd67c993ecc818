// The golden-image helper itself: PNG round trip, exact comparison and its reports.
#include "Golden.h"

#include "platform/fs/Fs.h"

#include <gtest/gtest.h>

namespace {

using vel::test::golden::Image;

// Every channel differs between neighbours, alpha included, so a swapped or dropped channel shows.
Image Checker() {
    Image img{4, 3, {}};
    for (int i = 0; i < 12; ++i)
        img.pixels.push_back(static_cast<uint32_t>((0x10 + i * 0x13) << 24 | (i * 0x21) << 16 |
                                                   (0xF0 - i * 7) << 8 | (i * 0x0B)));
    return img;
}

TEST(Golden, PngKeepsEveryChannelExactly) {
    Image img = Checker();
    std::vector<uint8_t> png = vel::test::golden::EncodePng(img);
    ASSERT_FALSE(png.empty());
    Image back;
    ASSERT_TRUE(vel::test::golden::DecodePng(png, back));
    EXPECT_EQ(back.width, 4);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, img.pixels);

    std::string why;
    EXPECT_FALSE(vel::test::golden::DecodePng({1, 2, 3}, back, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(vel::test::golden::EncodePng(Image{2, 2, {1, 2, 3}}).empty());
}

TEST(Golden, ComparesExactlyAndReportsWhereAndWhy) {
    Image img = Checker();
    EXPECT_TRUE(vel::test::golden::MatchesGolden("ui/golden/helper_checker.png", img));
    if (vel::test::golden::UpdateRequested())
        return;

    // One channel of one pixel off by one is a mismatch, with both images left in the build folder.
    Image off = img;
    off.pixels[6] ^= 1;
    ::testing::AssertionResult r = vel::test::golden::MatchesGolden("ui/golden/helper_checker.png", off);
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("1 pixels differ"), std::string::npos) << r.message();
    EXPECT_NE(std::string(r.message()).find("(2, 1)"), std::string::npos) << r.message();
    EXPECT_TRUE(plat::fs::Exists(VEL_TEST_BINARY_DIR "/golden/ui_golden_helper_checker.actual.png"));
    EXPECT_TRUE(plat::fs::Exists(VEL_TEST_BINARY_DIR "/golden/ui_golden_helper_checker.diff.png"));

    Image wider{5, 3, std::vector<uint32_t>(15)};
    EXPECT_FALSE(vel::test::golden::MatchesGolden("ui/golden/helper_checker.png", wider));

    r = vel::test::golden::MatchesGolden("ui/golden/no_such_image.png", img);
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("--update"), std::string::npos) << r.message();
}

TEST(Golden, AFontNotRecordedAsksForUpdateInsteadOfPixels) {
    if (vel::test::golden::UpdateRequested())
        GTEST_SKIP() << "would rewrite the checker with a font list";
    // The checker was committed without fonts: naming one now is a font change (any readable
    // file stands in for a font here).
    const std::string font = VEL_TEST_SOURCE_DIR "/tests/ui/CMakeLists.txt";
    ::testing::AssertionResult r =
        vel::test::golden::MatchesGolden("ui/golden/helper_checker.png", Checker(), {font});
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("fonts differ"), std::string::npos) << r.message();
    EXPECT_NE(std::string(r.message()).find("--update"), std::string::npos) << r.message();
    EXPECT_EQ(std::string(r.message()).find("pixels differ"), std::string::npos) << r.message();

    r = vel::test::golden::MatchesGolden("ui/golden/helper_checker.png", Checker(), {"/no/such/font.ttf"});
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("cannot be read"), std::string::npos) << r.message();
}

} // namespace
