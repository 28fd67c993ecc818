/*
 * Skin selection and texture-path resolution are run against real files in a scoped client folder,
 * where the same bitmap names exist in different colours or places. The fixture writes the folder
 * and then scans it, so the tests start with no skin selected. They choose a skin by its index,
 * set the mode, service type and language, and compare the resolved path or the colour read back.
 * The skin, mode and resource managers are shared globals, so teardown must reset them before the
 * fixture's members go.
 */
#include "ui/controls/SkinMgr.h"

#include "ImageFiles.h"
#include "PakFixture.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "platform/text/Codepage.h"
#include "platform/zip/Zip.h"
#include "res/ResMgr.h"
#include "ui/input/Language.h"

#include <gtest/gtest.h>

#include <filesystem>

using plat::codepage::K;

namespace {

std::string Bmp(uint32_t colour) {
    imagefiles::Bytes b = imagefiles::Bmp24(3, 3, std::vector<uint32_t>(9, colour));
    return std::string(b.begin(), b.end());
}

/// A language whose folder "lang\\" holds a copy of "only_base.bmp".
class LanguageWithCopies : public CLanguage {
  public:
    LanguageWithCopies() { m_languageFolder = "lang\\"; }
};

class Skins : public ::testing::Test {
  protected:
    // The scan has to follow the writes, since it lists what is on disk. With the wanted name
    // empty it leaves the current index at -1.
    void SetUp() override {
        const std::string ui = "data/texture/유저인터페이스/";
        m_folder.Write(ui + "sml_button_up.bmp", Bmp(0x0000FF));
        m_folder.Write(ui + "only_base.bmp", Bmp(0x0000FF));
        m_folder.Write(ui + "colorchip.bmp", Bmp(0x123456));
        m_folder.Write("data/texture/UI/ui_only.bmp", Bmp(0x00FF00));
        m_folder.Write("data/texture/lang/유저인터페이스/only_base.bmp", Bmp(0x00FF00));
        m_folder.Write("skin/Blue/sml_button_up.bmp", Bmp(0xFF0000));
        m_folder.Write("skin/Blue/colorchip.bmp", Bmp(0xABCDEF));
        m_folder.Write("skin/readme.txt", "not a skin");
        m_folder.Write("skin/Broken.zip", "not an archive");
        // The second entry's name climbs one level: unpacked literally into _tmpskin_/Green, it
        // would land at _tmpskin_/x.bmp.
        ASSERT_TRUE(plat::zip::Write(m_folder.Path() + "/skin/Green.zip",
                                     {{"sml_button_up.bmp", Bmp(0x00FF00)}, {"../x.bmp", Bmp(0x00FF00)}}));
        // Named like "Blue" but for case: a second skin.
        ASSERT_TRUE(
            plat::zip::Write(m_folder.Path() + "/skin/blue.zip", {{"sml_button_up.bmp", Bmp(0x00FF00)}}));
        g_skinMgr.m_wantedSkinName.clear();
        g_skinMgr.ScanSkins();
    }
    // Runs while m_folder and m_mode still exist. The mode pointer refers to a fixture member and
    // the language pointer to a test's local object, so either would dangle into the next test if
    // it were not cleared.
    void TearDown() override {
        g_skinMgr.RemoveUnpackFolder();
        g_skinMgr.m_wantedSkinName.clear();
        g_skinMgr.ScanSkins();
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
        g_serviceType = 0;
        g_language = nullptr;
        InstanceCResMgr().UnloadAll();
    }
    void SetMode(int type) {
        g_modeMgr.m_modeType = type;
        g_modeMgr.m_mode = &m_mode;
    }
    // Compares case-sensitively, so "Blue" and "blue" give different indices; -1 for an unknown
    // name is also the index that means no skin.
    int IndexOf(const std::string& name) const {
        for (int i = 0; i < g_skinMgr.GetSkinCount(); ++i)
            if (g_skinMgr.GetSkinName(i) == name)
                return i;
        return -1;
    }
    bool OnDisk(const std::string& rel) const { return std::filesystem::exists(m_folder.Path() + "/" + rel); }

    vel::test::ScopedClientFolder m_folder;
    CMode m_mode;
};

} // namespace

TEST_F(Skins, ScanListsFoldersAndZipsAndSelectsTheExactName) {
    EXPECT_EQ(g_skinMgr.GetSkinCount(), 4); // Blue, blue, Broken, Green; the text file is no skin
    EXPECT_EQ(g_skinMgr.m_currentIndex, -1);
    EXPECT_EQ(g_skinMgr.GetCurrentSkinName(), "<Basic Skin>");
    EXPECT_EQ(g_skinMgr.GetSkinName(-1), "<Basic Skin>");
    EXPECT_EQ(g_skinMgr.GetSkinName(IndexOf("Green")), "Green");
    // Base paths are relative to data/texture, so two steps up reach the client folder that holds
    // skin and _tmpskin_.
    EXPECT_EQ(g_skinMgr.m_basePaths[static_cast<size_t>(IndexOf("Green"))], "..\\..\\_tmpskin_\\Green\\");
    EXPECT_EQ(g_skinMgr.m_basePaths[static_cast<size_t>(IndexOf("Blue"))], "..\\..\\skin\\Blue\\");
    // Asking for both spellings matters: a match that ignored case would give the same skin twice
    // and fail one of them.
    for (const char* wanted : {"blue", "Blue", "Green"}) {
        g_skinMgr.m_wantedSkinName = wanted;
        g_skinMgr.ScanSkins();
        EXPECT_EQ(g_skinMgr.GetCurrentSkinName(), wanted);
    }
    // Matches neither spelling, so the selection drops back to none instead of taking the nearest
    // name.
    g_skinMgr.m_wantedSkinName = "BLUE";
    g_skinMgr.ScanSkins();
    EXPECT_EQ(g_skinMgr.m_currentIndex, -1);
}

TEST_F(Skins, ResolverPicksSkinLanguageUiFolderOrTheName) {
    const std::string& ui = UiFolderPrefix();
    // Seven Korean syllables of two bytes each plus the backslash make 15. A UTF-8 prefix would be
    // longer and the expected paths below would not hold.
    ASSERT_EQ(ui.size(), 15u);
    LanguageWithCopies language;
    // A skin or UI hit replaces the 15-byte prefix, while a language hit goes in front of it:
    // "lang\" + prefix + "only_base.bmp". With service 0 the language copy is passed over,
    // although the language is set in each case. A name found nowhere, shorter than the prefix or
    // empty comes back unchanged.
    struct Case {
        const char* skin; // null: none selected
        int mode;
        int service;
        std::string path, want;
    } cases[] = {
        {nullptr, CModeMgr::MODE_GAME, 0, ui + "sml_button_up.bmp", ui + "sml_button_up.bmp"},
        {"Blue", CModeMgr::MODE_LOGIN, 0, ui + "sml_button_up.bmp", ui + "sml_button_up.bmp"},
        {"Blue", CModeMgr::MODE_GAME, 0, ui + "sml_button_up.bmp", "..\\..\\skin\\Blue\\sml_button_up.bmp"},
        {"Blue", CModeMgr::MODE_GAME, 0, ui + "only_base.bmp", ui + "only_base.bmp"},
        {nullptr, CModeMgr::MODE_GAME, 1, ui + "only_base.bmp", "lang\\" + ui + "only_base.bmp"},
        {nullptr, CModeMgr::MODE_GAME, 1, ui + "sml_button_up.bmp", ui + "sml_button_up.bmp"},
        {nullptr, CModeMgr::MODE_GAME, 1, ui + "ui_only.bmp", "UI\\ui_only.bmp"},
        {"Blue", CModeMgr::MODE_GAME, 1, ui + "ui_only.bmp", "UI\\ui_only.bmp"},
        {nullptr, CModeMgr::MODE_GAME, 1, ui + "missing.bmp", ui + "missing.bmp"},
        {"Blue", CModeMgr::MODE_GAME, 1, "short.bmp", "short.bmp"},
        {"Blue", CModeMgr::MODE_GAME, 1, "", ""},
    };
    for (const Case& c : cases) {
        g_skinMgr.SetCurrentSkin(c.skin ? IndexOf(c.skin) : -1);
        SetMode(c.mode);
        g_serviceType = c.service;
        g_language = &language;
        EXPECT_EQ(ResolveUiPath(c.path.c_str()), c.want) << c.path << " skin " << (c.skin ? c.skin : "-");
    }
}

TEST_F(Skins, ZipSkinUnpacksOnceAndStaysInsideItsFolder) {
    const std::string path = UiFolderPrefix() + "sml_button_up.bmp";
    g_skinMgr.SetCurrentSkin(IndexOf("Green"));
    SetMode(CModeMgr::MODE_LOGIN);
    EXPECT_EQ(ResolveUiPath(path.c_str()), path);
    EXPECT_FALSE(OnDisk("_tmpskin_")); // skins are not applied, nor unpacked, at login
    // Only the mode changes here, so the unpacking is triggered by resolving a path in game mode,
    // not by selecting the skin.
    SetMode(CModeMgr::MODE_GAME);
    EXPECT_EQ(ResolveUiPath(path.c_str()), "..\\..\\_tmpskin_\\Green\\sml_button_up.bmp");
    EXPECT_FALSE(OnDisk("_tmpskin_/x.bmp"));
    EXPECT_FALSE(OnDisk("x.bmp"));
    // Unpacked once: a file removed afterwards is not brought back, the name falls back.
    std::filesystem::remove(m_folder.Path() + "/_tmpskin_/Green/sml_button_up.bmp");
    EXPECT_EQ(ResolveUiPath(path.c_str()), path);

    // The scan lists this file by its extension; that it is no archive shows only now, and the
    // name resolves as if no skin were selected.
    g_skinMgr.SetCurrentSkin(IndexOf("Broken"));
    EXPECT_EQ(ResolveUiPath(path.c_str()), path);
    g_skinMgr.RemoveUnpackFolder();
    EXPECT_FALSE(OnDisk("_tmpskin_"));
}

TEST_F(Skins, SelectingAnotherSkinDropsCachedBitmapsOnly) {
    SetMode(CModeMgr::MODE_GAME);
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(2, 2, &r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0x12, 0x34, 0x56}));
    // Valid coordinates are 0 to 2, so x = 3 is just past the edge and gives pure red rather than
    // a pixel.
    GetColorChipRGB(3, 0, &r, &g, &b); // outside the 3 x 3 image
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0xFF, 0, 0}));
    const size_t cached = InstanceCResMgr().GetCachedCount();
    ASSERT_GT(cached, 0u);
    // No skin was selected already, so this is no change and the cache must survive it.
    g_skinMgr.SetCurrentSkin(-1);
    EXPECT_EQ(InstanceCResMgr().GetCachedCount(), cached);
    g_skinMgr.SetCurrentSkin(IndexOf("Blue"));
    EXPECT_EQ(InstanceCResMgr().GetCachedCount(), 0u);
    // The earlier chip was cached as 0x123456; reading 0xABCDEF proves the file was loaded again,
    // from the skin's folder.
    GetColorChipRGB(0, 0, &r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0xAB, 0xCD, 0xEF}));
}
