#pragma once
// The item windows made by id through the window manager on a 1024 x 768 screen, with the
// generated client folder's pictures and sprites, a few items of our own, the windows' message
// texts, the option-name script, and a game mode connected to a loopback server.
#include "Golden.h"
#include "ModalAnswer.h"
#include "MouseInput.h"
#include "Packets.h"
#include "StandInSpies.h"
#include "UiPictures.h"
#include "WindowPicture.h"
#include "WindowTest.h"

#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "mkclient/ChatWndData.h"
#include "mkclient/ControlData.h"
#include "mkclient/ItemWinData.h"
#include "mkclient/LoginData.h"
#include "mkclient/SmallControlData.h"
#include "mkclient/UiData.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateItems.h"
#include "state/GameStateLogin.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace itemwin {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;
using plat::codepage::K;

constexpr int kDraught = 501, kKnife = 1201, kTunic = 2301, kCard = 4001, kBook = 1, kHelm = 2201;

/// The ids this issue's windows answer; the manager makes spies for every other id.
inline const std::set<int>& RealIds() {
    static const std::set<int> ids = {12, 47, 50, 58,  73,  74,  82,  90, 91,
                                      94, 95, 99, 106, 184, 201, 234, 250};
    return ids;
}

/// The game mode, answering each modal box with OK and keeping its text.
class AnsweringGameMode : public BoxAnsweringMode<CGameMode> {};

class ItemWinTest : public vel::test::StandInWindowTest {
  protected:
    void SetUp() override {
        StandInWindowTest::SetUp();
        std::vector<mkclient::UiFile> files = vel::test::BaseUiPictures();
        vel::test::AddPictures(files, mkclient::ChatWndPictureFiles());
        vel::test::AddUnderUiFolder(files, mkclient::ItemWinPictureFiles());
        vel::test::AddPictures(files, mkclient::ItemWinSpriteFiles());
        WriteItems();
        std::map<int, std::string> texts = mkclient::ItemWinMessages();
        texts[153] = "You got %s (%d).";
        texts[696] = " x %d";
        // A forged item's words: fire, very strong, and the maker whose name is not known.
        texts[451] = "Fire ";
        texts[461] = "Very Strong ";
        texts[581] = "Nameless ";
        WriteUiFolder(files, 3533, texts);
        Script(mkclient::ItemOptionScript());

        g_displayState.m_screenWidth = kScreenW;
        g_displayState.m_screenHeight = kScreenH;
        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (!RealIds().count(id))
                return nullptr;
            return std::unique_ptr<UIWindow>(FindWindowClass(FindWindowIdRow(id)->className)(0));
        };
        plat::Registry::SetFolder(folder.Path() + "/registry");
        g_loginState.m_strWorldName = "Velmor";
        g_characterState.SetCharName("Mira");
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        if (g_modeMgr.m_mode == mode.get())
            g_modeMgr.m_mode = nullptr;
        mode.reset();
        CVelConnection::GetInstance().Disconnect();
        CVelConnection::GetInstance().ResetQueues();
        ClearItemTables();
        StandInWindowTest::TearDown();
    }

    void WriteItems() {
        const std::string res =
            "501#healing_draught#1201#knife#2301#plain_tunic#4001#card#1#book#2201#plain_tunic#";
        folder.Write("data/EventIdNum2ItemResNameTable.txt", res);
        folder.Write("data/EventNum2ItemResNameTable.txt", res);
        const std::string names =
            "501#Healing Draught#1201#Knife#2301#Plain Tunic#4001#Mossling Card#1#Velmor "
            "Chronicle#2201#Tova's Cap#";
        folder.Write("data/EventIdNum2ItemDisplayNameTable.txt", names);
        folder.Write("data/EventNum2ItemDisplayNameTable.txt",
                     "501#Red Bottle#1201#Blade#2301#Tunic#4001#Card#");
        // Description lines are stored with their letters mirrored (a for z).
        folder.Write("data/EventIdNum2itemDescTable.txt",
                     "1201#\r\n" + Mirrored("A small blade.") + "\r\n" + Mirrored("Weight: 40") +
                         "\r\n#\r\n2301#\r\n" + Mirrored("A tunic of plain wool.") + "\r\n#\r\n");
        folder.Write("data/EventNum2itemDescTable.txt",
                     "1201#\r\n" + Mirrored("An unknown blade.") + "\r\n#\r\n");
        folder.Write("data/itemSlotTable.txt", "1201#2#\r\n2301#16#\r\n2201#256#\r\n");
        folder.Write("data/itemParamTable.txt", "1201#17#0#\r\n2301#0#3#\r\n");
        folder.Write("data/CardItemNameTable.txt", "4001#\r\n");
        folder.Write("data/CardPrefixNameTable.txt", "4001#Lucky#\r\n");
        folder.Write("data/Num2CardIllustNameTable.txt", "4001#mossling#\r\n");
        folder.Write("data/ItemMoveInfoV5.txt", "4001 1 1 1 1 1 1 0 0 \r\n");
        folder.Write("data/BookItemNameTable.txt", "1#\r\n");
        LoadItemTables();
        ItemDescTable()[kKnife].slotCount = 2;
        ItemDescTable()[kTunic].slotCount = 1;
    }
    static std::string Mirrored(std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>('z' - (c - 'a'));
            else if (c >= 'A' && c <= 'Z')
                c = static_cast<char>('Z' - (c - 'A'));
        return text;
    }
    static void Script(const std::string& chunk) { vel::test::MainScript(chunk); }

    /// A game mode as the current one, its connection to the loopback server.
    void Connect() {
        mode = std::make_unique<AnsweringGameMode>();
        g_modeMgr.m_mode = mode.get();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        ASSERT_TRUE(nettest::ConnectClient(peer));
    }
    /// n bytes the client sent, or what came before a short quiet spell.
    Bytes Sent(size_t n = 1) {
        CVelConnection::GetInstance().Poll();
        return peer.Read(n, n > 1 ? 2000 : 50);
    }

    static CItemRecord Item(int id, int type, bool identified = true, int index = 0) {
        CItemRecord r;
        r.Clear();
        r.SetItemId(id);
        r.m_type = type;
        r.m_isIdentified = identified ? 1 : 0;
        r.m_index = index;
        r.m_count = 1;
        return r;
    }
    static void Own(const CItemRecord& r) { g_itemState.m_inventoryList.push_back(r); }

    template <class T> static T* Make(int id) { return dynamic_cast<T*>(g_windowMgr.MakeWindow(id)); }
    static ::testing::AssertionResult Matches(const std::string& name, UIWindow& w) {
        return vel::test::golden::MatchesGolden("ui/windows/item/golden/" + name + ".png",
                                                vel::test::golden::ComposedPicture(w),
                                                vel::test::golden::UsedFontFiles());
    }
    /// One input pass with the mouse at a screen point and the buttons' state.
    static void Mouse(int x, int y, int left, int right = 0) { vel::test::MouseAt(x, y, left, right); }

    nettest::Peer peer;
    std::unique_ptr<AnsweringGameMode> mode;
};

} // namespace itemwin
