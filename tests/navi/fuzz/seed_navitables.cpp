// Writes seed inputs for fuzz_navitables into the folder given as argv[1]: the demo client's row
// tables, and the same tables with rows of wrong types and huge counts.
#include "NaviTables.h"

#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    std::string demo;
    for (const std::string& t : navi::DemoNaviTables().TableLua())
        demo += t;
    const std::string seeds[] = {
        demo,
        demo + "Navi_Npc[2] = { {}, 'x', nil, true, 5, 6 }\nNavi_Link[1][9] = 12\n",
        demo + "function queryNavi_Distance_Map(n) if n < 5 then return 'velmor', 1e12 end end\n",
        demo + "Navi_Scroll[1][7] = { { 30001, -1 }, { 30001, 1e309 }, { 0/0, 2 } }\n",
    };
    int i = 0;
    for (const std::string& s : seeds)
        std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(i++), std::ios::binary) << s;
    return 0;
}
