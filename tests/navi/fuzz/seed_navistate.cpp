// Writes seeds for the navigation state fuzzer: state blocks of a guide on a route and of an
// empty one, a result list and each record encoding, made by the writers themselves.
#include "../../support/SeedFiles.h"
#include "NaviFuzzTables.h"

#include <filesystem>
#include <string>
#include <vector>

using vel::test::WriteSeed;

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);
    CNavigationMgr& m = g_navigationMgr;
    navifuzz::BuildTables(m);
    CNavi_Map* velmor = m.FindMap("velmor");
    CNavi_Map* fields = m.FindMap("eastreach");
    std::vector<uint8_t> empty;
    m.WriteStateRecords(empty);
    WriteSeed(dir, "empty", empty);

    CNavi_Object* aldric = fields->FindNpcAt(12, 12);
    m.m_currentTarget = NaviSearchResult(2, aldric);
    m.m_routeTarget = NaviSearchResult(6, static_cast<CNavi_Object*>(velmor->Links().front().get()));
    m.m_route = {velmor->Links().front().get()};
    m.m_results = {NaviSearchResult(1, fields, -1, -1, "eastreach"),
                   NaviSearchResult(2, aldric, 12, 12, "Aldric")};
    m.m_text = "eastreach Aldric";
    m.m_state = 2;
    m.m_currentStep = 0;
    m.m_path.cells.resize(3);
    m.m_path.cells.back().x = 38;
    m.m_path.cells.back().y = 20;
    std::vector<uint8_t> guiding;
    m.WriteStateRecords(guiding);
    WriteSeed(dir, "guiding", guiding);
    m.m_results = {NaviSearchResult(0, fields, 150, 180, " Dedir"), NaviSearchResult(1, velmor, -1, -1, "")};
    WriteSeed(dir, "results", m.WriteResultList());
    WriteSeed(dir, "target", m.EncodeNaviTarget(m.m_currentTarget));
    WriteSeed(dir, "object", CNavigationMgr::EncodeNaviObject(*aldric));
    WriteSeed(dir, "link", CNavigationMgr::EncodeNaviLink(*velmor->Links().front()));
    m.ResetRoute(true);
    return 0;
}
