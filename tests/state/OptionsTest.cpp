// Option values: the defaults when the scripts answer "missing", the clamps, the resolution rule and
// the negated switches with chosen values, the option lines, and a round trip through the option
// file in a client folder with the generated option scripts.
#include "SocialFixture.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Texture.h"
#include "app/SoundMgr.h"
#include "mkclient/StartupData.h"
#include "mode/game/chat/CmdSwitches.h"
#include "state/GameStateData.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateOptions.h"
#include "ui/controls/SkinMgr.h"
#include "ui/manager/UIWindowMgr.h"

#include <sstream>

namespace {

// Loading options writes into the sound, skin and window managers, the display state and plain
// camera and texture globals. The fixture therefore puts the ones that outlive a test back to
// known values, and Saved supplies a script in place of a real option file.
class Options : public SocialTest {
  protected:
    void SetUp() override {
        SocialTest::SetUp();
        // The folder is entered first because the message table is written and then loaded through
        // a relative path.
        EnterClientFolder();
        WriteAll("data/msgStringTable.txt", mkclient::MessageTable());
        LoadMsgStringTable();
        CSoundMgr::CreateInstance();
        g_skinMgr.m_names.clear();
        // An index of -1 together with an empty name list means that no skin is chosen.
        g_skinMgr.m_currentIndex = -1;
        g_skinMgr.m_wantedSkinName.clear();
        g_textureDetail = 1;
        g_trilinearFilter = 0;
        ResetCamera();
    }
    void TearDown() override {
        g_skinMgr.m_names.clear();
        g_skinMgr.m_currentIndex = -1;
        g_skinMgr.m_wantedSkinName.clear();
        g_textureDetail = 1;
        ResetCamera();
        CSoundMgr::DestroyInstance();
        g_dataState.m_luaScript.reset();
        SocialTest::TearDown();
    }
    // These are the values a load with nothing saved must give. The distance limit is put back
    // together with the angles and distances, so a case that used /zoom cannot widen the range for
    // the next one.
    static void ResetCamera() {
        g_outdoorViewLatitude = g_indoorViewLatitude = -45.0f;
        g_outdoorViewDistance = g_indoorViewDistance = 300.0f;
        g_maxOutdoorViewDistance = 400.0f;
    }
    /// Scripts whose saved options are the given Lua table entries.
    static void Saved(const std::string& entries) {
        // The entries are pasted unchanged into a Lua table constructor, so a key that is not a
        // plain identifier has to be written as ['/zoom']. A key that is absent answers -1, which
        // the option code takes as "missing".
        Scripts("OptionInfoList = { " + entries +
                " }\nfunction l_GetOptionValue(k) local v = OptionInfoList[k] if v == nil then return -1 end "
                "return v end\n");
    }
};

TEST_F(Options, NothingSavedGivesTheDefaults) {
    // The first pass has no scripts from Saved at all, the second has a script that answers -1 to
    // each key. Both must end in the same defaults.
    for (bool withScripts : {false, true}) {
        vel::test::ResetGameState();
        if (withScripts)
            Saved("");
        // Depth and chat mode start on values other than their defaults, so the 16 and the 1
        // checked below can only come from the load.
        g_displayState.m_screenBitsPerPixel = 32;
        g_windowMgr.m_bCanSetChatMode = 0;
        g_optionState.LoadOptionInfo();
        const CSoundMgr* s = CSoundMgr::GetInstance();
        EXPECT_EQ(s->GetStreamVolume(), 100);
        EXPECT_EQ(s->GetStreamMaxVolume(), 100);
        EXPECT_EQ(s->GetWaveVolume(), 100);
        EXPECT_EQ(s->Get3DWaveVolume(), 100);
        // Switches that share a default are checked as a sum: 3 for three switches that are on, 0
        // for a group that is off.
        EXPECT_EQ(g_optionState.m_isShowWhisperWnd + g_optionState.m_isShowWhisperWnd_Friend +
                      g_optionState.m_isPlayWhisperOpenSound,
                  3);
        EXPECT_EQ(
            g_optionState.m_isSimpleSkillWnd + g_optionState.m_bLockMouse + g_optionState.m_channelCopID, 0);
        // Skill descriptions stay off until the player turns them on.
        EXPECT_EQ(g_optionState.m_bShowSkillDescript, 0);
        EXPECT_EQ(g_windowMgr.m_bCanSetChatMode, 1);
        EXPECT_EQ(g_outdoorViewLatitude, -45.0f);
        EXPECT_EQ(g_indoorViewLatitude, -45.0f);
        EXPECT_EQ(g_outdoorViewDistance, 300.0f);
        EXPECT_EQ(g_indoorViewDistance, 300.0f);
        EXPECT_EQ(g_maxOutdoorViewDistance, 400.0f);
        EXPECT_EQ(g_skinMgr.m_wantedSkinName, "<Basic Skin>");
        EXPECT_EQ(g_displayState.m_screenWidth, 1024);
        EXPECT_EQ(g_displayState.m_screenHeight, 768);
        EXPECT_EQ(g_displayState.m_isFullScreen, 0);
        EXPECT_EQ(g_displayState.m_screenBitsPerPixel, 16);
        EXPECT_EQ(g_displayState.m_spriteHalfWidth + g_displayState.m_spriteHalfHeight, 0);
        EXPECT_EQ(g_textureDetail, 1);
        EXPECT_EQ(g_optionState.m_bWarningPriceCheck, 1);
        EXPECT_EQ(g_optionState.m_bSoundEffectInItemSellWnd, 1);
        EXPECT_EQ(g_optionState.m_bGuildMemberListSort, 1);
        EXPECT_EQ(g_optionState.m_bShowMenuIcon, 1);
        EXPECT_EQ(g_optionState.m_bShowBattleFieldIcon, 1);
        EXPECT_EQ(g_optionState.m_bMouseExclusive, 1);
        EXPECT_EQ(g_optionState.m_bBlockPrivateTab + g_optionState.m_bItemDefaultSort +
                      g_optionState.m_bLockItemDropFromItemWnd,
                  0);
        EXPECT_EQ(g_displayState.m_isZoomOn + g_displayState.m_isEmblemFrameOn, 0);
    }
}

TEST_F(Options, CameraValuesAreClampedToTheirRanges) {
    // The rows touch both ends of the ranges: indoor latitude stays within -55 to -35, outdoor
    // latitude within -65 to -25, and indoor distance within 230 to 300. Outdoor distance stops at
    // 400, but with /zoom on 450 passes unchanged and 500 becomes 480.
    struct Case {
        const char* saved;
        float outLat, outDist, inLat, inDist;
    } cases[] = {
        {"Indoor_ViewLatitude = -70", -45, 300, -55, 300},
        {"Indoor_ViewLatitude = -30, Indoor_ViewDistance = 350", -45, 300, -35, 300},
        {"Indoor_ViewDistance = 100", -45, 300, -45, 230},
        {"Outdoor_ViewLatitude = -10", -25, 300, -45, 300},
        {"Outdoor_ViewLatitude = -80", -65, 300, -45, 300},
        {"Outdoor_ViewDistance = 450", -45, 400, -45, 300},
        {"Outdoor_ViewDistance = 450, ['/zoom'] = 1", -45, 450, -45, 300},
        {"Outdoor_ViewDistance = 500, ['/zoom'] = 1", -45, 480, -45, 300},
        {"Outdoor_ViewDistance = -1", -45, 300, -45, 300}, // the missing value: the default
    };
    for (const Case& c : cases) {
        // Each row also checks the values it does not save, so the camera must start from the same
        // place every time.
        ResetCamera();
        Saved(c.saved);
        g_optionState.LoadOptionInfo();
        EXPECT_EQ(g_outdoorViewLatitude, c.outLat) << c.saved;
        EXPECT_EQ(g_outdoorViewDistance, c.outDist) << c.saved;
        EXPECT_EQ(g_indoorViewLatitude, c.inLat) << c.saved;
        EXPECT_EQ(g_indoorViewDistance, c.inDist) << c.saved;
    }
}

TEST_F(Options, ResolutionSpriteAndTextureModes) {
    // A size too small in either direction is replaced as a pair: 1280 x 720 becomes 1024 x 768,
    // not 1280 x 768. Sprite mode 0 halves both directions and 1 just the height, while texture
    // modes 0 and 1 give detail 4 and 2. The unknown modes 7 and 9 fall back to full size and
    // detail 1.
    struct Case {
        const char* saved;
        int width, height, halfW, halfH, detail;
    } cases[] = {
        {"WIDTH = 800, HEIGHT = 600", 1024, 768, 0, 0, 1},
        {"WIDTH = 1280, HEIGHT = 720", 1024, 768, 0, 0, 1},
        {"WIDTH = 1280, HEIGHT = 1024", 1280, 1024, 0, 0, 1},
        {"SPRITEMODE = 0, TEXTUREMODE = 0", 1024, 768, 1, 1, 4},
        {"SPRITEMODE = 1, TEXTUREMODE = 1", 1024, 768, 0, 1, 2},
        {"SPRITEMODE = 7, TEXTUREMODE = 9", 1024, 768, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // The state starts afresh for each row, so a size or half flag left by one row cannot pass
        // for the result of the next.
        vel::test::ResetGameState();
        Saved(c.saved);
        g_optionState.LoadOptionInfo();
        EXPECT_EQ(g_displayState.m_screenWidth, c.width) << c.saved;
        EXPECT_EQ(g_displayState.m_screenHeight, c.height) << c.saved;
        EXPECT_EQ(g_displayState.m_spriteHalfWidth, c.halfW) << c.saved;
        EXPECT_EQ(g_displayState.m_spriteHalfHeight, c.halfH) << c.saved;
        EXPECT_EQ(g_textureDetail, c.detail) << c.saved;
    }
}

TEST_F(Options, NegatedSwitchesVolumesAndFlags) {
    // The first two switches are stored negated, so a saved 1 loads as 0 and a saved 0 as 1,
    // whereas bShowMenuIcon is stored as it is. Out-of-range numbers are brought in: volume 200
    // becomes 127, and a LockMouse of 5 becomes 1.
    Saved("bWarningPriceCheck = 1, bSoundEffectInItemSellWnd = 0, Bgm_Volume = 200, Effect_Volume = 30, "
          "LockMouse = 5, ChangeChatMode = 0, bShowMenuIcon = 0, ['Emblem Frame'] = 1, Trilinear = 1");
    // Set before the load, because the load derives the active snap flag that is checked further
    // down.
    g_optionState.m_monsterSnapOn_NoSkill = 1;
    g_optionState.LoadOptionInfo();
    EXPECT_EQ(g_optionState.m_bWarningPriceCheck, 0) << "the file holds the negation";
    EXPECT_EQ(g_optionState.m_bSoundEffectInItemSellWnd, 1);
    const CSoundMgr* s = CSoundMgr::GetInstance();
    EXPECT_EQ(s->GetStreamVolume(), 127);
    EXPECT_EQ(s->GetStreamMaxVolume(), 127);
    EXPECT_EQ(s->GetWaveVolume(), 30);
    EXPECT_EQ(s->Get3DWaveVolume(), 30);
    EXPECT_EQ(g_optionState.m_bLockMouse, 1);
    EXPECT_EQ(g_windowMgr.m_bCanSetChatMode, 0);
    EXPECT_EQ(g_optionState.m_bShowMenuIcon, 0);
    EXPECT_EQ(g_displayState.m_isEmblemFrameOn, 1);
    EXPECT_EQ(g_trilinearFilter, 1u);
    EXPECT_EQ(g_optionState.m_isMonsterSnapActive, 1) << "follows the plain snap switch";
    // Saving negates once more: the switch loaded as 0 is written as 1, the value it was read
    // from, so repeated loads and saves do not flip it. The volume is written as the clamped 127,
    // not as the 200 first read.
    const std::string lines = g_optionState.MakeOptionLines();
    EXPECT_NE(lines.find("OptionInfoList[\"Bgm_Volume\"] = 127\r\n"), std::string::npos) << "saved as played";
    EXPECT_NE(lines.find("OptionInfoList[\"bWarningPriceCheck\"] = 1\r\n"), std::string::npos);
    // TearDown does not touch the filter, so the test puts it back itself.
    g_trilinearFilter = 0;
}

TEST_F(Options, TheFortyOneLinesInTheirOrderWithTextsEscaped) {
    // A name with both quotes and a backslash covers the two characters that would break a Lua
    // string; each must come out with a backslash in front.
    g_skinMgr.m_names = {"Velmor \"Blue\"\\"};
    g_skinMgr.m_currentIndex = 0;
    g_displayState.m_screenWidth = 1280;
    g_displayState.m_screenHeight = 1024;
    g_indoorViewDistance = 300.0f;
    std::istringstream in(g_optionState.MakeOptionLines());
    std::vector<std::string> lines;
    // The option lines end in CR LF and getline removes just the LF, which is why the expected
    // texts below end in \r.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[0], "OptionInfoList[\"Trilinear\"] = 0\r");
    EXPECT_EQ(lines[1], "OptionInfoList[\"Bgm_Volume\"] = 100\r");
    EXPECT_EQ(lines[9], "OptionInfoList[\"Indoor_ViewDistance\"] = 300.000000\r");
    EXPECT_EQ(lines[10], "OptionInfoList[\"SkinName\"] = \"Velmor \\\"Blue\\\"\\\\\"\r");
    EXPECT_EQ(lines[12], "OptionInfoList[\"Window_XPos\"] = 0\r");
    // The OLD_ entries carry the current screen size, so the next load can find the resolution
    // that was in use.
    EXPECT_EQ(lines[23], "OptionInfoList[\"OLD_WIDTH\"] = 1280\r");
    EXPECT_EQ(lines[24], "OptionInfoList[\"OLD_HEIGHT\"] = 1024\r");
    EXPECT_EQ(lines[31], "OptionInfoList[\"bWarningPriceCheck\"] = 0\r") << "the warning is on: 0 is saved";
    EXPECT_EQ(lines[35], "OptionInfoList[\"bShowMenuIcon\"] = 1\r");
    EXPECT_EQ(lines[39], "OptionInfoList[\"/zoom\"] = 0\r");
    EXPECT_EQ(lines[40], "OptionInfoList[\"Emblem Frame\"] = 0\r");
}

TEST_F(Options, TheOptionFileRoundTripsThroughTheGeneratedScripts) {
    // Only the generated files the option scripts need are picked out by path; the rest of the
    // startup set is left unwritten.
    for (const auto& f : mkclient::StartupFiles())
        if (f.path.find("OptionInfo") != std::string::npos || f.path.find("_New_") != std::string::npos ||
            f.path.find("transparentItem") != std::string::npos)
            WriteAll(f.path, f.content);
    std::filesystem::create_directories("savedata");
    // The scripts are loaded before the options because the option lookups go through them.
    g_dataState.LoadLuaFiles();
    // Starts at 0 so that the 1 expected after the load must have come from the scripts.
    g_optionState.m_monsterSnapOn_Skill = 0;
    g_optionState.LoadOptionInfo();
    EXPECT_EQ(g_optionState.m_monsterSnapOn_Skill, 1) << "the switches' factory values";

    g_displayState.m_screenWidth = 1280;
    g_displayState.m_screenHeight = 1024;
    g_indoorViewDistance = 250.0f;
    g_optionState.m_bWarningPriceCheck = 0;
    g_displayState.m_isEmblemFrameOn = 1;
    // Switches typed as commands are saved in a list of their own, CmdOnOffList, and not among the
    // OptionInfoList entries.
    SetCmdOnOff("/itemsnap", 1);
    g_skinMgr.m_names = {"Eastreach \"Dusk\""};
    g_skinMgr.m_currentIndex = 0;
    g_optionState.SaveOptionInfo();
    const std::string saved = ReadAll("savedata/OptionInfo.lua");
    ASSERT_FALSE(saved.empty());
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(saved.rfind("-- saved options\r\n", 0), 0u) << "the scripts' part comes first";
    EXPECT_NE(saved.find("CmdOnOffList[\"/itemsnap\"] = 1\r\n"), std::string::npos);

    // Wiping the state and the camera and loading the scripts again leaves the saved file as the
    // source of the values checked below.
    vel::test::ResetGameState();
    boxes.clear(); // a new record's feature managers look for their own files, not here
    ResetCamera();
    g_dataState.LoadLuaFiles();
    g_optionState.LoadOptionInfo();
    EXPECT_EQ(g_displayState.m_screenWidth, 1280);
    EXPECT_EQ(g_displayState.m_savedResHeight, 1024);
    EXPECT_EQ(g_indoorViewDistance, 250.0f);
    EXPECT_EQ(g_optionState.m_bWarningPriceCheck, 0);
    EXPECT_EQ(g_displayState.m_isEmblemFrameOn, 1);
    EXPECT_EQ(g_optionState.m_isItemSnap, 1);
    EXPECT_EQ(g_skinMgr.m_wantedSkinName, "Eastreach \"Dusk\"") << "a quote in the skin name loses nothing";
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(Options, NoFileFromTheScriptsMeansNoOptionLines) {
    // This script answers lookups but names no file to save to, so saving must write nothing. Both
    // spellings of the folder are checked because some file systems tell upper and lower case
    // apart.
    Saved("");
    g_optionState.SaveOptionInfo();
    EXPECT_FALSE(std::filesystem::exists("savedata/OptionInfo.lua"));
    EXPECT_FALSE(std::filesystem::exists("SaveData/OptionInfo.lua"));
}

TEST_F(Options, TypedLookupsFallBackOnTheMissingValue) {
    // A stored -1 cannot be told from an absent key, so "m" gives the caller's fallback, and so
    // does the text '-1' under "mt". Saved values and defaults come from two separate functions,
    // which is why "a" is 5 in one and 9 in the other.
    Scripts("Saved = { a = 5, f = 2.5, t = 'Velmor', m = -1, mt = '-1' }\n"
            "function l_GetOptionValue(k) local v = Saved[k] if v == nil then return -1 end return v end\n"
            "function l_GetDefaultOptionValue(k) if k == 'a' then return 9 end return -1 end\n");
    EXPECT_EQ(g_optionState.GetOptionValue("a", 1), 5);
    EXPECT_EQ(g_optionState.GetOptionValue("m", 1), 1);
    EXPECT_EQ(g_optionState.GetOptionValue("none", 7), 7);
    EXPECT_EQ(g_optionState.GetOptionValueFloat("f", 0.0f), 2.5f);
    EXPECT_EQ(g_optionState.GetOptionValueFloat("m", 4.0f), 4.0f);
    EXPECT_EQ(g_optionState.GetOptionValueText("t", "x"), "Velmor");
    EXPECT_EQ(g_optionState.GetOptionValueText("mt", "x"), "x");
    EXPECT_EQ(g_optionState.GetDefaultOptionValue("a", 0), 9);
    EXPECT_EQ(g_optionState.GetDefaultOptionValue("b", 3), 3);
    EXPECT_EQ(g_optionState.GetDefaultOptionValueText("b", "d"), "d");
    EXPECT_TRUE(boxes.empty());
}

} // namespace
