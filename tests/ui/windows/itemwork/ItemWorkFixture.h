#pragma once
// The item-working windows made by id through the window manager on a 1024 x 768 screen, with the
// generated client folder's pictures, message texts and item names written here, a main script
// state holding the box tables a test writes, the game mode that carries drags, and a loopback
// map server that reads what the windows send.
#include "Golden.h"
#include "MainScript.h"
#include "Packets.h"
#include "StandInSpies.h"
#include "UiPictures.h"
#include "WindowPicture.h"
#include "WindowTest.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "mkclient/ControlData.h"
#include "mkclient/ItemWorkData.h"
#include "mkclient/LoginData.h"
#include "mkclient/UiData.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"
#include "state/GameStateData.h"
#include "state/GameStateItems.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace itemworktest {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;
using plat::codepage::K;
using namespace vel::test;

constexpr int kDraught = 501, kOre = 985, kKnife = 1201, kTunic = 2301, kEgg = 9005;

/// The texts the windows show, as the client holds them.
inline const std::map<int, const char*>& Texts() {
    static const std::map<int, const char*> texts = {
        {183, "%s : %d 개"},
        {2169, "아이템 병합(모두선택 Ctrl+클릭)"},
        {2170, "같은 종류의 아이템을 2개 이상 선택해주세요."},
        {2600, "%s [%d옵션]"},
        {2896, "합성에 필요한 재료"},
        {2897, "조합 재료가 부족해서 조합할 수 없습니다."},
        {2898, "해당 재료는 %d개가 필요합니다."},
        {2899, "제련도가 낮아서 조합할 수 없습니다."},
    };
    return texts;
}

class ItemWorkTest : public vel::test::StandInWindowTest {
  protected:
    ItemWorkTest() : StandInWindowTest(10000) {}

    void SetUp() override {
        StandInWindowTest::SetUp();
        std::vector<mkclient::UiFile> files = mkclient::UiFiles();
        vel::test::AddPictures(files, mkclient::ControlPictureFiles());
        vel::test::AddUnderUiFolder(files, mkclient::LoginPictureFiles());
        vel::test::AddUnderUiFolder(files, mkclient::ItemWorkPictureFiles());
        const std::string items = "501#healing_draught#985#healing_draught#1201#knife#2301#plain_tunic#";
        folder.Write("data/EventIdNum2ItemResNameTable.txt", items);
        folder.Write("data/EventNum2ItemResNameTable.txt", items);
        const std::string names = "501#Healing Draught#985#Velmor Ore#1201#Knife#2301#Plain Tunic#";
        folder.Write("data/EventIdNum2ItemDisplayNameTable.txt", names);
        folder.Write("data/EventNum2ItemDisplayNameTable.txt", names);
        LoadItemTables();
        WriteUiFolder(files, 3300, {Texts().begin(), Texts().end()});

        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id != 227 && id != 290 && id != 302)
                return nullptr;
            return std::unique_ptr<UIWindow>(FindWindowClass(FindWindowIdRow(id)->className)(0));
        };

        mainScript.emplace();

        UseMode(mode);
        g_3dDevice.m_width = kScreenW;
        g_3dDevice.m_height = kScreenH;

        ASSERT_TRUE(nettest::ConnectClient(peer));
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        g_3dDevice.m_width = g_3dDevice.m_height = 0;
        mainScript.reset();
        CVelConnection::GetInstance().Disconnect();
        CVelConnection::GetInstance().ResetQueues();
        ClearItemTables();
        StandInWindowTest::TearDown();
    }

    /// Runs a chunk in the main script state; false with the error as a test failure.
    static void Script(const std::string& chunk) {
        lua_State* L = g_dataState.m_luaScript->GetState();
        const bool ok = luaL_loadstring(L, chunk.c_str()) == 0 && lua_pcall(L, 0, 0, 0) == 0;
        EXPECT_TRUE(ok) << (ok ? "" : lua_tostring(L, -1));
        lua_settop(L, 0);
    }
    static CItemRecord& Own(int index, int itemId, int count, int refine = 0, int options = 0) {
        CItemRecord r;
        r.m_index = index;
        r.SetItemId(itemId);
        r.m_count = count;
        r.m_isIdentified = 1;
        r.m_refiningLevel = refine;
        r.m_optionCount = options;
        r.m_type = itemId >= 1000 ? 5 : 0;
        g_itemState.m_inventoryList.push_back(r);
        return g_itemState.m_inventoryList.back();
    }
    /// n bytes the client sent, or what came before a short quiet spell.
    Bytes Sent(size_t n = 1) {
        CVelConnection::GetInstance().Poll();
        return peer.Read(n, n > 1 ? 2000 : 50);
    }
    template <class W> static W* Make(int id) { return dynamic_cast<W*>(g_windowMgr.MakeWindow(id)); }
    /// The screen point of a window point.
    static std::pair<int, int> Screen(const UIWindow& w, int x, int y) {
        w.LocalToScreen(&x, &y);
        return {x, y};
    }
    /// Lets the mode's drag go over a screen point through the window manager.
    bool DropAt(std::pair<int, int> at) { return g_windowMgr.DropAt(at.first, at.second, &mode.m_dragInfo); }
    ::testing::AssertionResult Matches(const char* name, UIWindow& w) {
        return golden::MatchesGolden(std::string("ui/windows/itemwork/golden/") + name + ".png",
                                     golden::ComposedPicture(w), golden::UsedFontFiles());
    }

    nettest::Peer peer;
    CGameMode mode;
    std::optional<vel::test::HeldMainScript> mainScript;
};

} // namespace itemworktest
