// Seed inputs of the map and model reader fuzzer: one generated file of each version of each
// format, prefixed with the byte that picks its reader.
#include "../../../support/SeedFiles.h"
#include "Maps.h"

#include <cstdio>
#include <string>

namespace {

// Counts across all formats, so that each seed gets a file name of its own.
int g_count = 0;

// The fuzzer takes kind modulo 7 to pick the reader, so the numbers passed here have to follow the
// order of its table: 0 ground, 1 world, 2 model, 3 animated model, 4 attribute, 5 effect
// animation, 6 model description.
void Save(const std::string& folder, uint8_t kind, const maps::Bytes& bytes) {
    vel::test::WriteSeed(folder, "seed_" + std::to_string(g_count++), kind, bytes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: seed_maps <folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    for (uint8_t minor : {uint8_t(7), uint8_t(8)}) {
        maps::GndFile g;
        g.minor = minor;
        g.width = 3;
        g.height = 2;
        g.nameLength = 16;
        g.textures = {"a.bmp", "b.bmp"};
        g.lightmaps = {maps::PackableLightmap(1)};
        g.surfaces.resize(2);
        // One cell for each square of the ground, 3 * 2 = 6.
        g.cells.resize(6);
        g.cells[0].top = 0;
        g.cells[1].front = 1;
        Save(out, 0, g.Build());
    }
    // These lie on both sides of the reader's version gates; 2.1 is the one with a quad tree.
    const std::pair<uint8_t, uint8_t> worldVersions[] = {{1, 2}, {1, 5}, {1, 9}, {2, 0}, {2, 1}};
    for (auto [major, minor] : worldVersions) {
        maps::RswFile w;
        w.major = major;
        w.minor = minor;
        w.objects.resize(4);
        w.objects[1].type = 2;
        w.objects[2].type = 3;
        w.objects[3].type = 4;
        Save(out, 1, w.Build());
    }
    for (uint8_t minor = 0; minor <= 5; ++minor) {
        maps::RsmFile m;
        m.minor = minor;
        maps::RsmNode child;
        child.name = "child";
        // The parent is given by name, so the seed makes the reader resolve a link between nodes.
        child.parent = "main";
        m.nodes.push_back(child);
        m.posKeys.resize(1);
        m.boxes.resize(1);
        Save(out, 2, m.Build());
    }
    for (uint8_t minor : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
        maps::RsxFile x;
        x.minor = minor;
        x.nodes[0].shared = minor == 2;
        Save(out, 3, x.Build());
    }
    maps::AttrFile a;
    a.width = 2;
    a.height = 2;
    a.cells.resize(4);
    Save(out, 4, a.Build());
    maps::StrFile s;
    s.layers.push_back(maps::StrLayer{{"x.bmp", "y"}, 2});
    Save(out, 5, s.Build());
    // The space before the slashes matters: glued to the comment, 0.5 would be dropped as a token.
    const std::string rma = "#rsxname a.rsx\n#action 2 4 0 7 1 2\n#shadowzoom 0.5 // x\n";
    Save(out, 6, maps::Bytes(rma.begin(), rma.end()));
    return 0;
}
