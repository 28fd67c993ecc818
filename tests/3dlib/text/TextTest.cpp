/*
 * Tests text output from the parsing of charset tags and the choice of font down to single pixels.
 * A CTextDC is opened on a bitmap or a device surface, SetFont turns the request and the
 * TextSettings callbacks into slot, height and charset, and the drawn pixels are read back.
 * Bitmaps are first cleared to the colour key, so whatever differs from it was drawn. The embedded
 * font test also covers loading from files and what happens when that fails.
 */
#include "3dlib/DC.h"
#include "3dlib/Font.h"
#include "3dlib/TextDC.h"
#include "3dlib/Texture.h"
#include "MissingTool.h"
#include "PakFixture.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gdi.h"
#include "platform/window/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Right and bottom are exclusive. The start values lose to the first pixel in every min and max,
// and right stays at -1 if none is found. A single pixel at (3, 4) gives 3, 4, 4, 5.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

/// Bounding box of the pixels that differ from the key.
Box Drawn(const CDCBitmap& dc) {
    Box b;
    for (int y = 0; y < dc.GetHeight(); ++y)
        for (int x = 0; x < dc.GetWidth(); ++x)
            if (dc.GetPixel(x, y) != kDCColorKey) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

// The callbacks read the members at each call, so a test can change a setting halfway through.
class TextTest : public ::testing::Test {
  protected:
    bool tagsOn = false;
    int fontSet = 0, service = 0, language = 0;
    void SetUp() override {
        TextSettings().charsetTagsOn = [this] { return tagsOn; };
        TextSettings().fontSet = [this] { return fontSet; };
        TextSettings().serviceType = [this] { return service; };
        TextSettings().userLanguage = [this] { return language; };
    }
    // The callbacks capture this fixture and must not outlast it.
    void TearDown() override { TextSettings() = {}; }
};

TEST_F(TextTest, CharsetTags) {
    const std::string t = "|81abc";
    EXPECT_EQ(FindCharsetTag(t.c_str(), 6), 6); // switch off
    EXPECT_TRUE(HasDisabledCharsetTag(t.c_str()));
    tagsOn = true;
    EXPECT_FALSE(HasDisabledCharsetTag(t.c_str()));
    // The wanted value is the offset of the first complete tag, or the count if there is none. In
    // "ab|81" a count of 5 finds the tag at 2, but a count of 4 cuts it short and gives 4. A digit
    // that is not hexadecimal or a NUL before the tag also gives the count.
    struct Case {
        const char* text;
        int count;
        int want;
    } cases[] = {
        {"|81abc", 6, 0}, {"ab|86cd", 7, 2}, {"|8", 2, 2},    {"x|8Gy", 5, 5},
        {"ab|8", 4, 4},   {"ab|81", 4, 4},   {"ab|81", 5, 2}, {"a\0|81", 5, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindCharsetTag(c.text, c.count), c.want) << c.text;
    // The bar is skipped and the two digits are read in either case: 10 * 16 + 1 = 161.
    EXPECT_EQ(HexPairValue("|A1"), 161);
    EXPECT_EQ(HexPairValue("|a1"), 161);
    EXPECT_EQ(HexPairValue("|81"), 129);
    const char* code = "^FF00aaX";
    EXPECT_TRUE(IsColorCode(code, code + 7));
    // The second argument is the end of the text. The code takes a caret and six digits, so an end
    // one byte earlier leaves it incomplete.
    EXPECT_FALSE(IsColorCode(code, code + 6));
    EXPECT_FALSE(IsColorCode("^FF00aG", code + 7));
    EXPECT_EQ(CharsetToCodePage(129), 949u);
    EXPECT_EQ(CharsetToCodePage(222), 874u);
    // A charset without an entry of its own falls back to code page 1252.
    EXPECT_EQ(CharsetToCodePage(7), 1252u);
}

TEST_F(TextTest, FontSetChoosesSlotAndHeight) {
    CDCBitmap dc(4, 4);
    CTextDC t(&dc);
    // Every row makes the same request, slot 0 at height 12, and the settings redirect it. In set
    // 1, service 6 gives slot 8 at height 14, while language 31 gives slot 6 with charset 162. In
    // set 6 with service 18 the language still decides between slots 6 and 7. Set 9 behaves like
    // set 0.
    struct Case {
        int fontSet, service, language, slot, height;
        uint32_t charset;
    } cases[] = {
        {0, 0, 0, 0, 12, 129},   {1, 6, 0, 8, 14, 0},     {1, 14, 0, 9, 15, 204}, {1, 0, 31, 6, 15, 162},
        {1, 0, 0, 1, 15, 0},     {2, 0, 0, 2, 12, 128},   {5, 0, 0, 5, 15, 222},  {6, 12, 0, 7, 13, 0},
        {6, 18, 31, 6, 15, 162}, {6, 18, 0, 7, 13, 0},    {6, 0, 0, 7, 15, 0},    {7, 0, 0, 10, 15, 163},
        {9, 0, 0, 0, 12, 129},   {11, 0, 0, 11, 15, 178},
    };
    for (const auto& c : cases) {
        fontSet = c.fontSet;
        service = c.service;
        language = c.language;
        t.SetFont(0, 12, 0);
        EXPECT_EQ(t.m_fontSlot, c.slot) << c.fontSet << "/" << c.service;
        EXPECT_EQ(t.m_height, c.height) << c.fontSet << "/" << c.service;
        EXPECT_EQ(t.m_charset, c.charset) << c.fontSet << "/" << c.service;
    }
    fontSet = 0;
    // A slot asked for by number passes through with its height unchanged.
    t.SetFont(22, 11, 1);
    EXPECT_EQ(t.m_fontSlot, 22);
    EXPECT_EQ(t.m_height, 11);
    EXPECT_EQ(t.m_charset, 129u);
    EXPECT_EQ(t.m_bold, 1);
}

TEST_F(TextTest, FontsAreCachedByKey) {
    CFontMgr mgr;
    plat::gdi::Font* a = mgr.GetFont(1, 12, 0, 0);
    // The last argument is part of the key, so this is a second font and not the first one again.
    plat::gdi::Font* b = mgr.GetFont(1, 12, 0, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(mgr.GetFont(1, 12, 0, 0), a);
    EXPECT_EQ(mgr.GetFont(1, 12, 0, 1), b);
    mgr.GetFont(0, 12, 0, 0);
    // The two repeated requests added nothing. Slot 0 was asked for last yet comes first.
    ASSERT_EQ(mgr.Entries().size(), 3u);
    EXPECT_EQ(mgr.Entries()[0].id, 0); // sorted by id, height, set
    // Slot 0 for Korean text: no Gulim here, so the system's Korean face (Nanum) serves it.
    plat::gdi::Font* ko = mgr.GetFont(0, 12, 129, 0);
    ASSERT_NE(ko, nullptr);
    // Holds only where the Nanum fonts are installed, as the check below needs DejaVu.
    EXPECT_NE(plat::gdi::FontFamily(ko).find("Nanum"), std::string::npos) << plat::gdi::FontFamily(ko);
    plat::gdi::Font* western = mgr.GetFont(1, 12, 0, 0);
    EXPECT_NE(plat::gdi::FontFamily(western).find("DejaVu"), std::string::npos)
        << plat::gdi::FontFamily(western);
}

TEST_F(TextTest, KoreanTextDrawsInsideItsExtent) {
    const std::string ko = plat::codepage::K("한글 글자 Abc");
    CDCBitmap dc(200, 40);
    dc.ClearSurface(nullptr, kDCColorKey);
    plat::Size size;
    {
        CTextDC t(&dc);
        t.SetFont(0, 16, 0);
        t.SetTextColor(plat::gdi::Rgb(0, 0, 0));
        // The length is in bytes, not characters; a Korean character takes more than one.
        t.GetTextExtentWide(&size, ko.c_str(), static_cast<int>(ko.size()), 129);
        t.TextOutWide(10, 5, ko.c_str(), static_cast<int>(ko.size()), 129);
    }
    EXPECT_GT(size.cx, 40);
    EXPECT_GE(size.cy, 14);
    const Box b = Drawn(dc);
    ASSERT_FALSE(b.Empty());
    EXPECT_GE(b.left, 10);
    // The measured extent must enclose the drawing, since callers place the next piece of text by
    // it.
    EXPECT_LE(b.right, 10 + size.cx);
    EXPECT_GE(b.top, 5);
    EXPECT_LE(b.bottom, 5 + size.cy);
    // Catches glyphs that are missing or piled on top of each other, which would still fit the
    // extent.
    EXPECT_GT(b.right - b.left, size.cx * 3 / 4);
    // Without antialiasing every drawn pixel is exactly the text colour.
    for (int y = 0; y < dc.GetHeight(); ++y)
        for (int x = 0; x < dc.GetWidth(); ++x) {
            const uint32_t p = dc.GetPixel(x, y);
            ASSERT_TRUE(p == kDCColorKey || p == 0u) << std::hex << p;
        }
}

TEST_F(TextTest, OpaqueBackgroundFillsTheExtent) {
    CDCBitmap dc(100, 30);
    dc.ClearSurface(nullptr, kDCColorKey);
    CTextDC t(&dc);
    t.SetFont(1, 14, 1);
    t.SetBkMode(plat::gdi::OPAQUE);
    t.SetBkColor(plat::gdi::Rgb(0, 0, 255));
    t.SetTextColor(plat::gdi::Rgb(255, 255, 255));
    plat::Size s;
    t.GetTextExtentWide(&s, "Hi", 2, 0);
    t.TextOutWide(0, 0, "Hi", 2, 0);
    // The corner lies outside the strokes of the H and shows the background. GDI colours keep blue
    // in the high byte, the bitmap in the low one, so this also checks the conversion.
    EXPECT_EQ(dc.GetPixel(0, 0), 0x000000FFu);
    // Column s.cx is the first one past the extent and must be untouched.
    EXPECT_EQ(dc.GetPixel(s.cx, 0), kDCColorKey);
}

TEST_F(TextTest, TaggedTextDrawsEachPartInItsSet) {
    tagsOn = true;
    // The text before the first tag uses the font set's own charset, 129 here. The tag 86 is
    // hexadecimal for 134, and 81 returns to 129.
    const std::string mixed = "ab|86cd|81" + plat::codepage::K("가나");
    CDCBitmap whole(300, 30), parts(300, 30);
    whole.ClearSurface(nullptr, kDCColorKey);
    parts.ClearSurface(nullptr, kDCColorKey);
    plat::Size tagged;
    {
        CTextDC t(&whole);
        t.SetFont(0, 14, 0);
        t.TextOutTagged(2, 2, mixed.c_str(), static_cast<int>(mixed.size()));
        // Seven bytes are measured, but the three of the tag take up no width.
        t.GetTextExtentTagged("ab|86cd", 7, &tagged);
    }
    {
        CTextDC t(&parts);
        t.SetFont(0, 14, 0);
        plat::Size a, c;
        t.GetTextExtentWide(&a, "ab", 2, 129);
        t.TextOutWide(2, 2, "ab", 2, 129);
        t.GetTextExtentWide(&c, "cd", 2, 134);
        // Each part starts where the extents of the earlier ones end, which is how the tagged call
        // has to advance for the bitmaps to match.
        t.TextOutWide(2 + a.cx, 2, "cd", 2, 134);
        const std::string ga = plat::codepage::K("가나");
        t.TextOutWide(2 + a.cx + c.cx, 2, ga.c_str(), static_cast<int>(ga.size()), 129);
        EXPECT_EQ(tagged.cx, a.cx + c.cx);
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(whole.GetPixel(x, y), parts.GetPixel(x, y)) << x << "," << y;
    // Switch off: the tags are drawn as text.
    tagsOn = false;
    CDCBitmap plain(300, 30);
    plain.ClearSurface(nullptr, kDCColorKey);
    CTextDC t(&plain);
    t.SetFont(0, 14, 0);
    plat::Size six, three;
    t.GetTextExtentTagged("|81abc", 6, &six);
    t.GetTextExtentWide(&three, "abc", 3, 129);
    EXPECT_GT(six.cx, three.cx);
    // Nothing measured, no font selected.
    CDCBitmap other(4, 4);
    CTextDC e(&other);
    // The size is also returned, so the pointer may be null. A font is selected only when there is
    // text to measure, so the DC has none afterwards.
    plat::Size zero = e.GetTextExtentWide(nullptr, "", 0, 129);
    EXPECT_EQ(zero.cx, 0);
    EXPECT_EQ(zero.cy, 0);
    EXPECT_EQ(e.m_hdc->GetFont(), nullptr);
}

TEST_F(TextTest, EmbeddedFontsLoadFromEotFiles) {
    std::vector<std::string> boxes;
    // The handler keeps a reference to boxes, so each way out below resets it.
    plat::SetMessageBoxHandler([&](const std::string&, const std::string& text, unsigned) {
        boxes.push_back(text);
        return 1;
    });
    vel::test::ScopedClientFolder folder;
    std::filesystem::create_directories(folder.Path() + "/System/Font");
    const std::string eot = folder.Path() + "/System/Font/RixKid_10.eot";
    const std::string cmd =
        "mkeot /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf > '" + eot + "' 2>/dev/null";
    // The shell creates the output file even if the tool cannot run, so the size is checked as
    // well as the exit status.
    if (std::system(cmd.c_str()) != 0 || std::filesystem::file_size(eot) < 1000) {
        plat::SetMessageBoxHandler(nullptr);
        VEL_SKIP_WITHOUT_TOOL("mkeot");
    }
    // Present but not a font, to tell an unreadable file from a missing one.
    folder.Write("System/Font/RixMagic_10.eot", std::string(600, 'x'));
    ASSERT_TRUE(CEmbedFont::CreateInstance());
    // There is one instance at a time; a second create is refused until DestroyInstance.
    EXPECT_FALSE(CEmbedFont::CreateInstance());
    g_embedFont->SetSiteString(std::string(300, 'w').c_str());
    // A longer site string is cut to 255 characters.
    EXPECT_EQ(std::strlen(g_embedFont->GetSiteString()), 255u);
    void* ref = nullptr;
    // A first load gives 1 and a repeated one 2. Unreadable contents give -3 quietly, while a
    // missing file gives -2 and a message box that names it.
    EXPECT_EQ(CEmbedFont::LoadFontFile(&ref, "RixKid_10.eot"), 1);
    EXPECT_NE(ref, nullptr);
    EXPECT_EQ(CEmbedFont::LoadFontFile(&ref, "RixKid_10.eot"), 2);
    EXPECT_EQ(CEmbedFont::LoadFontFile(&ref, "RixMagic_10.eot"), -3);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(CEmbedFont::LoadFontFile(&ref, "RixJJangu_10.eot"), -2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("RixJJangu_10.eot"), std::string::npos);
    EXPECT_NE(boxes[0].find(plat::codepage::K("파일 없음!")), std::string::npos);
    CEmbedFont::DestroyInstance();
    EXPECT_EQ(g_embedFont, nullptr);

    CFontMgr mgr;
    // Slot 26 still gets its face from the embedded file after the instance is gone.
    plat::gdi::Font* kid12 = mgr.GetFont(26, 12, 129, 0);
    plat::gdi::Font* kid16 = mgr.GetFont(26, 16, 129, 0);
    ASSERT_NE(kid12, nullptr);
    // The height is part of the cache key even where both heights produce the same characters.
    EXPECT_NE(kid12, kid16);
    EXPECT_NE(plat::gdi::FontFile(kid12).find("RixKid_10.eot"), std::string::npos);
    // Both are 13-pixel characters of that face: the same extent.
    plat::gdi::Dc dc;
    plat::Size s12, s16;
    dc.SelectFont(kid12);
    dc.GetTextExtentPoint32W(u"Wide", 4, s12);
    dc.SelectFont(kid16);
    dc.GetTextExtentPoint32W(u"Wide", 4, s16);
    EXPECT_EQ(s12.cx, s16.cx);
    EXPECT_EQ(s12.cy, s16.cy);
    // A face whose file could not be read falls back to an installed one.
    plat::gdi::Font* magic = mgr.GetFont(27, 12, 129, 0);
    ASSERT_NE(magic, nullptr);
    EXPECT_EQ(plat::gdi::FontFile(magic).find(".eot"), std::string::npos);
    plat::SetMessageBoxHandler(nullptr);
}

} // namespace

namespace {

TEST(SurfaceText, TextGoesStraightIntoADeviceSurface) {
    CDCSurface surface(64, 24);
    ASSERT_NE(surface.GetSurface(), nullptr);
    // Cleared to black, so that white pixels can come only from the text.
    surface.ClearSurface(nullptr, 0);
    {
        // The block ends the CTextDC, which gives the surface's DC back; until then GetDC fails
        // and the pixels should not be read.
        CTextDC t(&surface);
        ASSERT_NE(t.m_hdc, nullptr);
        t.SetFont(1, 14, 0);
        t.SetTextColor(plat::gdi::Rgb(255, 255, 255));
        t.TextOutWide(2, 2, "Ok", 2, 0);
        // The surface is locked while its DC is out.
        plat::gdi::Dc* second = nullptr;
        EXPECT_FALSE(surface.GetDC(&second));
    }
    const plat::gfx::Surface* s = surface.GetSurface()->GetDDSurface();
    int lit = 0;
    for (int y = 0; y < s->Height(); ++y)
        for (int x = 0; x < s->Width(); ++x)
            lit += (s->GetARGB(x, y) & 0xFFFFFF) == 0xFFFFFF;
    // Only fully white pixels count, with alpha masked off.
    EXPECT_GT(lit, 10);
    plat::gdi::Dc* again = nullptr;
    EXPECT_TRUE(surface.GetDC(&again));
    // A DC obtained by hand has to be returned by hand, or the surface stays locked.
    surface.ReleaseDC(again);
}

} // namespace
