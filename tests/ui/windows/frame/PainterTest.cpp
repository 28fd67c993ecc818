// The frame painters drawn into window bitmaps and read back: sysbox tiling and placement, item
// counts, and golden images of a frame with a sysbox, item icons and counts, plain and skinned.
#include "ui/windows/frame/UIFrameWnd.h"

#include "3dlib/Font.h"
#include "3dlib/TextDC.h"
#include "Golden.h"
#include "ImageFiles.h"
#include "PakFixture.h"
#include "WindowPicture.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "mkclient/UiData.h"
#include "platform/text/Gdi.h"
#include "platform/zip/Zip.h"
#include "res/ResMgr.h"
#include "ui/controls/SkinMgr.h"

#include <gtest/gtest.h>

namespace {

using vel::test::golden::Image;
using vel::test::golden::WindowPixels;

/// A solid piece; 0x00RRGGBB.
std::string Solid(int w, int h, uint32_t colour) {
    imagefiles::Bytes b = imagefiles::Bmp24(w, h, std::vector<uint32_t>(size_t(w * h), colour));
    return std::string(b.begin(), b.end());
}

// Each test writes its pictures into a scoped client folder before drawing, and TearDown puts the
// global skin, mode, item table and resource state back.
class Painters : public ::testing::Test {
  protected:
    void SetUp() override {
        g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
        g_skinMgr.m_wantedSkinName.clear();
        g_skinMgr.ScanSkins();
    }
    void TearDown() override {
        g_skinMgr.RemoveUnpackFolder();
        g_skinMgr.m_wantedSkinName.clear();
        g_skinMgr.ScanSkins();
        // The skinned test leaves this pointing at its local CMode, which is already destroyed
        // when TearDown runs.
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
        ClearItemTables();
        // The resource manager is global, so pictures loaded from this folder are dropped before
        // another test writes files of the same names.
        InstanceCResMgr().UnloadAll();
    }
    void Ui(const std::string& rel, const std::string& content) {
        m_folder.Write(std::string(mkclient::UiFolder()) + rel, content);
    }
    /// Pieces of one solid colour each; "ru" is 10 wide so that its own width places it.
    void SolidPieces() {
        const struct {
            const char* name;
            int w;
            uint32_t colour;
        } pieces[] = {{"lu", 14, kLu},      {"mu", 14, kMu},      {"ru", 10, kRu},      {"lm", 14, 0x000010},
                      {"rm", 14, 0x000020}, {"ld", 14, 0x000030}, {"md", 14, 0x000040}, {"rd", 14, kRd}};
        for (const auto& p : pieces)
            Ui(std::string("sysbox_") + p.name + ".bmp", Solid(p.w, 14, p.colour));
        std::vector<uint32_t> chips(16, 0x111111);
        // Index 2 * 4 + 2 = 10 is column 2 of row 2 in a chip four pixels wide; the other fifteen
        // pixels hold another colour, so a body colour taken from the wrong place shows up.
        chips[2 * 4 + 2] = kBody;
        imagefiles::Bytes b = imagefiles::Bmp24(4, 4, chips);
        Ui("colorchip.bmp", std::string(b.begin(), b.end()));
    }
    // The mask drops the top byte, so a pixel compares equal to a 0x00RRGGBB constant whatever
    // that byte holds.
    static uint32_t Rgb(UIWindow& w, int x, int y) { return w.m_dc->GetPixel(x, y) & 0xFFFFFF; }

    // The eight pieces and the body all differ in colour, so one pixel read back tells which of
    // them covers it.
    static constexpr uint32_t kLu = 0x0000F0, kMu = 0x00F000, kRu = 0xF00000, kRd = 0x0F0F0F,
                              kBody = 0x405060;
    vel::test::ScopedClientFolder m_folder;
};

} // namespace

TEST_F(Painters, SysBoxTilesAndPlacesThePieces) {
    SolidPieces();
    // Between two 14-pixel corners a width of 280 leaves 252, exactly 18 tiles, columns 14 to 265;
    // the right corner starts at 280 - 10 = 270, so columns 266 to 269 belong to neither. A width
    // of 35 leaves 7, which still takes one whole tile over 14 to 27; the corner covers it from
    // 25, so 24 is its last visible column.
    struct Case {
        int w;
        int muFirst, muLast; // columns of the top row covered by "mu"
        int ruFirst;         // "ru" placed by its own width: ends at the right edge
    } cases[] = {
        {280, 14, 265, 270}, // 18 tiles
        {35, 14, 24, 25},    // 1 tile, the corner over its end
    };
    for (const Case& c : cases) {
        UIFrameWnd w;
        w.Create(300, 60);
        w.ClearBitmap(kDCColorKey);
        w.DrawSysBox(0, 0, c.w, 60);
        std::vector<int> mu, ru;
        for (int x = 0; x < 300; ++x) {
            if (Rgb(w, x, 0) == kMu)
                mu.push_back(x);
            if (Rgb(w, x, 0) == kRu)
                ru.push_back(x);
        }
        ASSERT_FALSE(mu.empty()) << c.w;
        EXPECT_EQ(mu.front(), c.muFirst) << c.w;
        EXPECT_EQ(mu.back(), c.muLast) << c.w;
        // A count equal to the span proves that the tiles leave no gap.
        EXPECT_EQ(static_cast<int>(mu.size()), c.muLast - c.muFirst + 1) << c.w;
        ASSERT_FALSE(ru.empty()) << c.w;
        EXPECT_EQ(ru.front(), c.ruFirst) << c.w;
        EXPECT_EQ(ru.back(), c.w - 1) << c.w;
        EXPECT_EQ(Rgb(w, 0, 0), kLu);
        EXPECT_EQ(Rgb(w, 20, 20), kBody) << c.w; // the body of the colour chip (2, 2)
    }

    // An all-zero rectangle frames the whole window.
    UIFrameWnd whole;
    whole.Create(50, 40);
    whole.ClearBitmap(kDCColorKey);
    // The window is 50 by 40, so the 14-pixel bottom right corner must fill (36, 26) to (49, 39),
    // and the checks read both ends of it.
    whole.DrawSysBox(0, 0, 0, 0);
    EXPECT_EQ(Rgb(whole, 0, 0), kLu);
    EXPECT_EQ(Rgb(whole, 49, 39), kRd);
    EXPECT_EQ(Rgb(whole, 36, 26), kRd);
    EXPECT_EQ(Rgb(whole, 24, 20), kBody);
}

TEST_F(Painters, CountsSitByTheirSizeAndZeroDrawsNothing) {
    CItemRecord item;
    item.SetItemId(999999); // no icon: only the count is drawn
    // Columns are the outer loop, so the first hit is the leftmost drawn column; -1 means the
    // bitmap still holds nothing but the colour key.
    auto firstInk = [](UIWindow& w) {
        for (int x = 0; x < w.m_w; ++x)
            for (int y = 0; y < w.m_h; ++y)
                if (w.m_dc->GetPixel(x, y) != kDCColorKey)
                    return x;
        return -1;
    };
    std::map<int, int> first;
    for (int count : {999, 9999, 0}) {
        UIFrameWnd w;
        w.Create(80, 40);
        w.ClearBitmap(kDCColorKey);
        item.m_count = count;
        w.DrawItemIconWithCount(20, 5, item, 1, 0);
        first[count] = firstInk(w);
    }
    EXPECT_EQ(first[0], -1);
    ASSERT_GE(first[9999], 0);
    // Both begin with the same digit: a count below 1000 starts 14 pixels further right.
    EXPECT_EQ(first[999] - first[9999], 14);
}

TEST_F(Painters, FrameWithIconsMatchesTheGoldenImagesPlainAndSkinned) {
    for (const mkclient::UiFile& f : mkclient::UiFiles())
        m_folder.Write(f.path, f.content);
    std::vector<plat::zip::NewEntry> entries;
    for (const mkclient::UiFile& f : mkclient::ZipSkinFiles())
        entries.push_back({f.path, f.content});
    ASSERT_TRUE(plat::zip::Write(m_folder.Path() + "/skin/Eastreach.zip", entries));
    m_folder.Write("data/EventIdNum2ItemResNameTable.txt",
                   "501#healing_draught#2301#plain_tunic#1201#knife#");
    m_folder.Write("data/EventNum2ItemResNameTable.txt", "501#healing_draught#2301#plain_tunic#1201#knife#");
    LoadItemTables();
    // SetUp scanned before the zip was written, so a new scan is needed for the skin to be found
    // by name below.
    g_skinMgr.ScanSkins();

    // One routine draws both frames, so their inputs are identical. Counts 1000 and 999 lie on
    // either side of the limit where the count's place changes.
    auto draw = [](UIFrameWnd& w) {
        w.Create(200, 90);
        w.ClearBitmap(kDCColorKey);
        w.DrawSysBox(0, 0, 0, 0);
        CItemRecord item;
        const struct { int id, count, x; } icons[] = {{501, 3, 20}, {2301, 1000, 60}, {1201, 999, 110}};
        for (const auto& i : icons) {
            item.SetItemId(i.id);
            item.m_count = i.count;
            w.DrawItemIconWithCount(i.x, 24, item, 1, 0);
        }
        item.SetItemId(501);
        item.m_count = 12;
        w.DrawItemIconGreyWithCount(0, 150, 24, item, 1, 1);
    };
    const std::string font = plat::gdi::FontFile(g_fontMgr.GetFont(0, 11, SlotCharset(0), 0));

    UIFrameWnd plain;
    draw(plain);
    EXPECT_TRUE(vel::test::golden::MatchesGolden("ui/windows/frame/golden/frame_plain.png",
                                                 WindowPixels(plain), {font}));

    CMode mode;
    // The plain frame was drawn first, still in login mode; game mode and a mode object are in
    // place before the skin is selected.
    g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    g_modeMgr.m_mode = &mode;
    // The skin is selected by index, so it is looked up by name instead of relying on the scan
    // order; if it is absent, the assertion below ends the test before drawing.
    for (int i = 0; i < g_skinMgr.GetSkinCount(); ++i)
        if (g_skinMgr.GetSkinName(i) == "Eastreach")
            g_skinMgr.SetCurrentSkin(i);
    ASSERT_EQ(g_skinMgr.GetCurrentSkinName(), "Eastreach");
    UIFrameWnd skinned;
    draw(skinned);
    EXPECT_TRUE(vel::test::golden::MatchesGolden("ui/windows/frame/golden/frame_skin.png",
                                                 WindowPixels(skinned), {font}));
}
