#pragma once
// The navigation windows made by id through the window manager, over navigation tables built in
// code (two maps, an NPC and a monster), the generated client folder's navigation pictures and the
// message texts the windows show. Clicks go through the window manager's input pass.
#include "../login/LoginFixture.h"
#include "../login/LoginUiFiles.h"
#include "MouseInput.h"
#include "MsgStrings.h"

#include "3dlib/Font.h"
#include "app/Mouse.h"
#include "mkclient/ControlData.h"
#include "mkclient/EntryQueueData.h"
#include "mkclient/HudData.h"
#include "mkclient/LoginData.h"
#include "mkclient/NaviData.h"
#include "mkclient/NaviTexts.h"
#include "mkclient/UiData.h"
#include "navi/NavigationMgr.h"
#include "res/ResMgr.h"
#include "ui/windows/navi/UINavigationV4Wnd.h"

#include <filesystem>
#include <fstream>
#include <map>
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

    /// A route file in the route-file folder.
    static void WriteRouteFile(const std::string& name, const std::string& content) {
        std::ofstream(std::filesystem::path("Navigationdata") / name, std::ios::binary) << content;
    }

    CNavi_Map* m_velmor = nullptr;
    CNavi_Map* m_eastreach = nullptr;
    CNavi_Object* m_mira = nullptr;
    CNavi_Object* m_wolf = nullptr;
};
