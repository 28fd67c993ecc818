/*
 * Puts the status, equipment and skill windows on a 640 x 480 screen as real objects, with spies
 * for the windows around them. SetUp installs the spy's factory, writes and loads the client
 * files, then fills the global game state with one character. A test makes a window by id through
 * the manager, and what the window sends to the mode lands in RecordingMode for the test to read.
 * The state lives in globals, so TearDown has to undo it before the next test.
 */
#pragma once
// The character windows on a software device: a client folder with the generated interface
// pictures and the windows' texts, item tables with three items, a character with stats and
// worn items, the windows made by id as the game makes them, and a mode that keeps the messages
// the windows send it.
#include "GameStateFixture.h"
#include "MsgStrings.h"
#include "PakFixture.h"
#include "Sprites.h"
#include "StandInSpies.h"
#include "UiPictures.h"
#include "WindowTest.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "mkclient/CharWindowData.h"
#include "mkclient/EntryQueueData.h"
#include "mkclient/HudData.h"
#include "mkclient/SmithData.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "replay/ReplayMgr.h"
#include "res/ResMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateEquip.h"
#include "state/GameStatePlayer.h"
#include "state/GuildInfo.h"
#include "ui/controls/SkinMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/core/UIEquipWnd.h"
#include "ui/windows/core/UISkillWnds.h"
#include "ui/windows/core/UIStatusWnd.h"

#include <lauxlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// The current mode: keeps every message a window sends it.
class RecordingMode : public CMode {
  public:
    // Holds the first two arguments as raw numbers. When a window passes a pointer, what it points
    // to is not copied, so a test should not follow it later.
    struct Msg {
        int msg;
        intptr_t a, b;
    };
    intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t, intptr_t = 0) override {
        m_msgs.push_back({message, a, b});
        return 0;
    }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const Msg& m : m_msgs)
            ids.push_back(m.msg);
        return ids;
    }
    std::vector<Msg> m_msgs;
};

class CharWindowTest : public vel::test::WindowTest {
  protected:
    static constexpr int kScreenW = 640, kScreenH = 480;
    CharWindowTest() : WindowTest(kScreenW, kScreenH) {}

    void SetUp() override {
        WindowTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before going on.
        if (HasFatalFailure())
            return;
        m_spy.Install();
        // Ids 10 and 139 are the same class, built with 0 for the character's own equipment and 1
        // for the viewed one. An id that yields null here becomes a SpyWindow, such as the
        // description window 12.
        m_spy.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            switch (id) {
            case 11:
                return std::make_unique<UIStatusWnd>();
            case 10:
                return std::make_unique<UIEquipWnd>(0);
            case 139:
                return std::make_unique<UIEquipWnd>(1);
            case 46:
                return std::make_unique<UISkillDescribeWnd>();
            case 55:
                return std::make_unique<UISkillNameChangeWnd>();
            default:
                return nullptr;
            }
        };
        g_modeMgr.m_mode = &m_mode;
        // The flag outlives the window: left at 1, it would make the next equipment window open
        // with the swap panel, 345 high instead of 187.
        g_equipSetPanelOpen = 0;
        WriteClientFolder();
        Character();
        CReplayMgr* replay = CReplayMgr::GetInstance();
        replay->state = 1;
        g_replayPlaying = 0;
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        // m_mode is a member of the fixture, so the global pointer must not outlive it.
        g_modeMgr.m_mode = nullptr;
        g_equipSetPanelOpen = 0;
        g_guildInfo.m_strName.clear();
        ClearItemTables();
        WindowTest::TearDown();
    }

    void WriteClientFolder() {
        std::vector<mkclient::UiFile> files = vel::test::BaseUiPictures();
        vel::test::AddUnderUiFolder(files, mkclient::HudPictureFiles());
        vel::test::AddUnderUiFolder(files, mkclient::CharWindowPictureFiles());
        // The swap panel's back and buttons.
        vel::test::AddUnderUiFolder(files, mkclient::SmithPictureFiles());
        // The title bars' close icon.
        vel::test::AddPictures(files, mkclient::EntryQueuePictureFiles());
        WriteUiFolder(files, kMsgStringCount - 1, mkclient::CharWindowMessages());
        // Each record has five fields ended by '#': the id, then names in the second and fourth.
        // The equipment balloon shows the second with spaces for underscores, so 2301 reads Plain
        // Tunic, not Tunic.
        m_folder.Write("data/item.txt", "1201#\r\nKnife#\r\n#\r\nKnife#\r\n#\r\n"
                                        "2301#\r\nPlain_Tunic#\r\n#\r\nTunic#\r\n#\r\n"
                                        "2220#\r\nFelt_Hat#\r\n#\r\nHat#\r\n#\r\n"
                                        "501#\r\nHealing_Draught#\r\n#\r\nRed Draught#\r\n#\r\n");
        for (const char* table :
             {"data/EventIdNum2ItemResNameTable.txt", "data/EventNum2ItemResNameTable.txt"})
            m_folder.Write(table, "501#healing_draught#2301#plain_tunic#1201#knife#2220#knife#");
        m_folder.Write("data/ItemMoveInfoV5.txt", "");
        // Reads the files written above, so it has to follow the writes.
        LoadItemTables();
        g_skinMgr.ScanSkins();
    }

    /// Mira, a level-12 character with a stat block, a guild and three worn items.
    static void Character() {
        vel::test::ResetGameState();
        g_characterState.m_charName = "Mira";
        const int stats[6] = {99, 100, 9, 30, 44, 1};
        // Against the 13 points set below, 12, 2, 4 and 5 can be paid and 14 cannot; a cost of 0
        // means the stat gets no raise button.
        const int costs[6] = {12, 14, 2, 4, 5, 0};
        for (int i = 0; i < 6; ++i) {
            g_playerState.m_statusPointValues[i] = stats[i];
            g_playerState.m_statusVars[static_cast<size_t>(32 + i)] = costs[i];
            g_playerState.m_statBonuses[static_cast<size_t>(i)] = i < 2 ? 5 : 0;
        }
        g_playerState.m_statusVars[9] = 13; // status points
        const int derived[] = {120, 15, 40, 45, 30, 2, 12, 3, 140, 90, 4, 22, 437};
        for (size_t i = 0; i < std::size(derived); ++i)
            g_playerState.m_statusVars[41 + i] = derived[i];
        g_guildInfo.m_strName = "Eastreach Wardens";
        Wear(1201, 10, 0x0002, 0);
        Wear(2301, 11, 0x0010, 0);
        Wear(2220, 12, 0x0100, 0);
    }

    // Sets where the item may be worn but not that it is worn; Wear adds m_wearLocation for that.
    static CItemRecord Item(int id, int index, int location) {
        CItemRecord r;
        r.SetItemId(id);
        r.m_index = index;
        r.m_count = 1;
        r.m_type = 4;
        r.m_isIdentified = 1;
        r.m_location = location;
        return r;
    }
    static void Wear(int id, int index, int location, int viewed) {
        CItemRecord r = Item(id, index, location);
        r.m_wearLocation = location;
        if (viewed)
            g_equipState.SetViewedEquipItem(r);
        else
            g_equipState.SetEquipItem(r);
    }

    /// A press and release at a window point, through the manager's input pass.
    static void Click(UIWindow* w, int x, int y) { ClickAt(w, x, y); }
    // Gives null when the manager made a window of another class, so callers check the result
    // before use.
    template <class T> static T* Make(int id) { return dynamic_cast<T*>(g_windowMgr.MakeWindow(id)); }

    WindowMgrSpy m_spy;
    RecordingMode m_mode;
};
