#pragma once
// The world map made by id through the window manager on a 1024 × 768 screen, over worlds built in
// code (screen pixels, so nothing is scaled), with the navigation fixture's tables and pictures,
// the world map's own pictures and texts, and the quads the layer hands the renderer.
#include "../navi/NaviFixture.h"

#include "MsgStrings.h"
#include "mkclient/WorldMapData.h"
#include "mkclient/WorldMapPictures.h"
#include "state/GameStateParty.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/navi/UIListBox_NaviSearch.h"
#include "ui/windows/worldmap/UIVmMapWnd.h"

#include <cctype>
#include <initializer_list>

/// One quad as the renderer got it: four corners, colour and texture name.
struct SeenQuad {
    float x[4], y[4];
    uint32_t colour;
    std::string texture;
};

class WorldMapFixture : public NaviFixture {
  protected:
    struct MapDef {
        const char* name;
        WorldViewRect rect;
        const char* text1 = "";
        const char* text2 = "";
    };

    void SetUp() override {
        NaviFixture::SetUp();
        for (mkclient::UiFile& f : mkclient::WorldMapPictureFiles()) {
            const std::filesystem::path p = std::filesystem::u8path(f.path);
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary) << f.content;
        }
        std::map<int, std::string> texts = mkclient::NaviMessages();
        for (const auto& [id, text] : mkclient::WorldMapMessages())
            texts.emplace(id, text);
        std::ofstream("data/msgStringTable.txt", std::ios::binary)
            << vel::test::NumberedMsgStrings(texts.rbegin()->first, texts);
        LoadMsgStringTable();
        g_worldViewData.Reset();
        g_dedirServiceMapList.clear();
        m_renderer.ResetLists();
    }
    void TearDown() override {
        NaviFixture::TearDown();
        m_renderer.ResetLists();
        g_worldViewData.Reset();
        g_dedirServiceMapList.clear();
        g_dedirMiniMapPosExceptions.clear();
        g_partyState.m_partyList.clear();
    }

    /// A world; each area holds its maps, an id below 100 is a labelled region.
    static CWorldViewWorld& World(const char* name) {
        auto w = std::make_unique<CWorldViewWorld>();
        w->name = name;
        w->picture = "worldview.bmp";
        g_worldViewData.m_worlds.push_back(std::move(w));
        return *g_worldViewData.m_worlds.back();
    }
    static CWorldViewArea& Area(CWorldViewWorld& world, int id, const char* name, WorldViewRect rect,
                                std::initializer_list<MapDef> maps, const char* text2 = "") {
        auto a = std::make_unique<CWorldViewArea>();
        a->id = id;
        a->name = name;
        a->text2 = text2;
        a->rect = rect;
        for (const MapDef& m : maps) {
            auto map = std::make_unique<CWorldViewMap>();
            map->name = m.name;
            map->rect = m.rect;
            map->text1 = m.text1;
            map->text2 = m.text2;
            a->maps.push_back(std::move(map));
        }
        world.areas.push_back(std::move(a));
        return *world.areas.back();
    }

    /// Velmor and Eastreach side by side on one row (centres (250, 240) and (560, 240)), a dungeon
    /// of three floors whose name box is under Velmor, and a second world with one island.
    void DefaultWorlds() {
        CWorldViewWorld& w = World("Velmeria");
        Area(w, 100, "Velmor", {190, 180, 310, 300}, {{"velmor.rsw", {200, 200, 300, 280}}});
        Area(w, 101, "Eastreach", {490, 190, 630, 290},
             {{"eastreach.rsw", {500, 200, 620, 280}, "Dusk Wolf", "Lv 9"}});
        Area(w, 1, "Cellar", {240, 330, 260, 350},
             {{"cellar01.rsw", {200, 400, 300, 420}, "Cellar 1"},
              {"cellar02.rsw", {0, 0, 0, 0}, "Cellar 2"},
              {"cellar03.rsw", {0, 0, 0, 0}, "Cellar 3"}},
             "Lv 5");
        CWorldViewWorld& isles = World("Isles");
        Area(isles, 100, "Isle", {100, 100, 200, 200}, {{"isle.rsw", {110, 110, 190, 190}}});
    }

    UIVmMapWnd* OpenMap() { return dynamic_cast<UIVmMapWnd*>(g_windowMgr.MakeWindow(140)); }

    /// The quads of the overlay list in the order they were added, then emptied.
    std::vector<SeenQuad> Quads() {
        std::vector<SeenQuad> out;
        for (const auto& [key, rp] : m_renderer.m_rpOverlayList) {
            SeenQuad q{};
            for (int i = 0; i < 4 && i < rp->numVerts; ++i) {
                q.x[i] = rp->verts[i].x;
                q.y[i] = rp->verts[i].y;
            }
            q.colour = rp->verts[0].diffuse;
            q.texture = rp->tex ? rp->tex->m_texName : std::string();
            out.push_back(q);
        }
        m_renderer.ResetLists();
        return out;
    }
    static std::vector<SeenQuad> WithTexture(const std::vector<SeenQuad>& quads, const std::string& suffix) {
        auto lower = [](std::string s) {
            for (char& c : s)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        };
        const std::string want = lower(suffix);
        std::vector<SeenQuad> out;
        for (const SeenQuad& q : quads) {
            const std::string name = lower(q.texture);
            if (name.size() >= want.size() && name.compare(name.size() - want.size(), want.size(), want) == 0)
                out.push_back(q);
        }
        return out;
    }
};
