#pragma once
// The navigation windows made by id through the window manager, over navigation tables built in
// code (two maps, an NPC and a monster), the generated client folder's navigation pictures and the
// message texts the windows show. Clicks go through the window manager's input pass.
#include "../login/LoginFixture.h"
#include "../login/LoginUiFiles.h"
#include "Maps.h"
#include "MouseInput.h"
#include "MsgStrings.h"

#include "3dlib/Font.h"
#include "actor/Player.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "res/Attr.h"
#include "state/GameStateMap.h"
#include "world/World.h"
#include "app/Mouse.h"
#include "mkclient/ControlData.h"
#include "mkclient/EntryQueueData.h"
#include "mkclient/HudData.h"
#include "mkclient/LoginData.h"
#include "mkclient/NaviData.h"
#include "mkclient/NaviTexts.h"
#include "mkclient/UiData.h"
#include "navi/NavigationMgr.h"
#include "platform/window/Input.h"
#include "res/ResMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/navi/UIListBox_NaviSearch.h"
#include "ui/windows/navi/UINavigationV4Wnd.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// A window that takes the focus and keeps the texts it is asked to insert (message 153).
class InsertSpy : public UIWindow {
  public:
    bool CanTakeFocus() override { return true; }
    intptr_t SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        if (msg == 153 && a)
            m_inserted.emplace_back(reinterpret_cast<const char*>(a));
        return 0;
    }
    std::vector<std::string> m_inserted;
};

class NaviFixture : public LoginFixture {
  protected:
    /// Monster class id and spawn amount of the Dusk Wolf (packed in its id).
    static constexpr int kWolfClass = 1002, kWolfAmount = 60;

    void SetUp() override {
        LoginFixture::SetUp();
        g_fontMgr.Clear();
        std::vector<mkclient::UiFile> files = LoginUiFiles();
        for (mkclient::UiFile& f : mkclient::EntryQueuePictureFiles())
            files.push_back(std::move(f));
        for (mkclient::UiFile& f : mkclient::HudPictureFiles())
            files.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
        for (mkclient::UiFile& f : mkclient::NaviPictureFiles())
            files.push_back(std::move(f));
        WriteFiles(files);
        std::filesystem::create_directories("Navigationdata");
        WriteMessages();
        BuildTables();
    }
    void TearDown() override {
        g_windowMgr.RemoveAllWindows();
        g_windowMgr.ProcessInput();
        LeaveGame();
        if (m_game) {
            m_game->m_world->ClearObjects();
            m_game->m_world->m_attr = nullptr;
            m_game.reset();
        }
        g_navigationMgr.m_pathFinder.SetAttr(nullptr);
        g_mapState.m_curMapName.clear();
        CNavigationMgr& nav = g_navigationMgr;
        nav.ResetRoute(true);
        nav.ClearSearch();
        nav.ClearTables();
        nav.m_compactView = nav.m_windowHidden = false;
        nav.m_listView = 0;
        nav.m_pathImageStyle = 1;
        nav.m_optServices = nav.m_optItemRoutes = nav.m_optAirship = false;
        InstanceCResMgr().UnloadAll();
        LoginFixture::TearDown();
    }

    /// The texts of the messages the navigation windows show.
    static void WriteMessages() {
        const std::map<int, std::string>& texts = mkclient::NaviMessages();
        std::ofstream("data/msgStringTable.txt", std::ios::binary)
            << vel::test::NumberedMsgStrings(texts.rbegin()->first, texts);
        LoadMsgStringTable();
    }

    /// Velmor (200 × 160) with the NPC Mira at (40, 50); Eastreach (300 × 200) with the Dusk Wolf.
    void BuildTables() {
        CNavigationMgr& nav = g_navigationMgr;
        m_velmor = new CNavi_Map(0, "velmor", "Velmor Town", 200, 160, CNavi_Map::kOrdinaryMap);
        m_eastreach = new CNavi_Map(1, "eastreach", "Eastreach Fields", 300, 200, CNavi_Map::kOrdinaryMap);
        m_mira = new CNavi_Object(100, 0, "Mira", nullptr, 40, 50, m_velmor);
        m_velmor->AddNpc(m_mira);
        m_wolf = new CNavi_Object(300, kWolfAmount << 16 | kWolfClass, "Dusk Wolf", "DUSK_WOLF", 12, 0,
                                  m_eastreach);
        m_eastreach->AddMonster(m_wolf);
        nav.AddMap(m_velmor);
        nav.AddMap(m_eastreach);
    }

    /// The navigation window, made when it is not open.
    static UINavigationV4Wnd* Open() {
        UIWindow* w = g_windowMgr.GetWindow(203);
        return dynamic_cast<UINavigationV4Wnd*>(w ? w : g_windowMgr.MakeWindow(203));
    }

    /// One input pass with the mouse at a screen point and the left button's event.
    static void Mouse(int x, int y, int left) { vel::test::MouseAt(x, y, left); }
    /// A press and a release at a point of a window (its own coordinates), through the input pass.
    static void ClickAt(UIWindow* w, int x, int y) { vel::test::ClickAt(w, x, y); }
    static void Click(UIWindow* w) { ClickAt(w, w->m_w / 2, w->m_h / 2); }
    /// A search typed into the window's field, which a click focused, and Enter pressed through
    /// the window manager's keys.
    static void Search(UINavigationV4Wnd* w, const std::string& text) {
        Click(w->m_searchEdit);
        w->m_searchEdit->SetText(text.c_str());
        g_windowMgr.OnKeyDown(plat::VK_RETURN, 0, 1);
    }

    /// A route file in the route-file folder.
    static void WriteRouteFile(const std::string& name, const std::string& content) {
        std::ofstream(std::filesystem::path("Navigationdata") / name, std::ios::binary) << content;
    }

    /// The player standing on a cell of one of the tables' maps, in a game mode made for it whose
    /// world has the map's cell attributes (every cell open). The game mode is the current mode
    /// until LeaveGame.
    void StandOn(const std::string& map, int x, int y) {
        const CNavi_Map* record = g_navigationMgr.FindMap(map);
        ASSERT_NE(record, nullptr) << map;
        if (!m_game) {
            m_game = std::make_unique<CGameMode>();
            m_game->m_world = new CWorld;
            m_game->m_world->m_mode = m_game.get();
            m_game->m_world->m_player = new CPlayer;
            m_game->m_world->m_objectList.push_back(m_game->m_world->m_player);
        }
        std::unique_ptr<C3dAttr>& attr = m_attrs[map];
        if (!attr) {
            maps::AttrFile file;
            file.width = record->GetWidth();
            file.height = record->GetHeight();
            file.cells.resize(static_cast<size_t>(file.width * file.height));
            const maps::Bytes bytes = file.Build();
            std::filesystem::create_directories("data");
            std::ofstream("data/" + map + ".gat", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            attr = std::make_unique<C3dAttr>();
            ASSERT_TRUE(attr->Load((map + ".gat").c_str())) << map;
        }
        m_game->m_world->m_attr = attr.get();
        g_mapState.m_curMapName = map;
        m_game->CellToWorld(x, y, &m_game->m_world->m_player->m_pos.x, &m_game->m_world->m_player->m_pos.z);
        if (g_modeMgr.m_mode != m_game.get()) {
            m_loginMode = g_modeMgr.m_mode;
            m_loginModeType = g_modeMgr.m_modeType;
        }
        g_modeMgr.m_mode = m_game.get();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    }
    /// Back to the mode that answers the boxes; the player's place stays for the next StandOn.
    void LeaveGame() {
        if (!m_game || g_modeMgr.m_mode != m_game.get())
            return;
        g_modeMgr.m_mode = m_loginMode;
        g_modeMgr.m_modeType = m_loginModeType;
    }
    /// The navigation window's route target chosen as a player does: a search, and a click on the
    /// first result line.
    void ChooseTarget(const std::string& search) {
        UINavigationV4Wnd* w = Open();
        ASSERT_NE(w, nullptr);
        Search(w, search);
        ClickAt(w->m_resultList, 30, 4);
    }
    /// Guidance to Mira started as a player does: her search result clicked and the guide button
    /// pressed while standing on her map; the window shows the route view.
    void GuideToMira(UINavigationV4Wnd* w, int standX = 20, int standY = 20) {
        Search(w, "Mira");
        ClickAt(w->m_resultList, 30, 4);
        StandOn("velmor", standX, standY);
        Click(w->m_guideButton);
        ASSERT_EQ(g_navigationMgr.GetState(), 2);
        ASSERT_EQ(g_navigationMgr.m_listView, 1);
    }

    CNavi_Map* m_velmor = nullptr;
    CNavi_Map* m_eastreach = nullptr;
    CNavi_Object* m_mira = nullptr;
    CNavi_Object* m_wolf = nullptr;
    std::unique_ptr<CGameMode> m_game;
    std::map<std::string, std::unique_ptr<C3dAttr>> m_attrs;
    CMode* m_loginMode = nullptr;
    int m_loginModeType = 0;
};
