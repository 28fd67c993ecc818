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
    // A played-back list whose first entry claims a map is an NPC, as a damaged replay holds.
    std::vector<uint8_t> claimed;
    const auto put32 = [&claimed](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            claimed.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const auto entry = [&](uint32_t kind, const std::string& map) {
        put32(kind);
        std::string slot = map;
        slot.resize(20, '\0');
        claimed.insert(claimed.end(), slot.begin(), slot.end());
        put32(5);
        put32(6);
        put32(0);
    };
    put32(2);
    entry(2, "velmor");
    entry(1, "eastreach");
    WriteSeed(dir, "results_other_kind", claimed);
    WriteSeed(dir, "target", m.EncodeNaviTarget(m.m_currentTarget));
    WriteSeed(dir, "object", CNavigationMgr::EncodeNaviObject(*aldric));
    WriteSeed(dir, "link", CNavigationMgr::EncodeNaviLink(*velmor->Links().front()));
    m.ResetRoute(true);
    return 0;
}
