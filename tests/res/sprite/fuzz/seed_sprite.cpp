// Writes seed inputs for fuzz_sprite: generated sprites, actions and layer offsets of each version,
// an emblem and palettes.
#include "../../../support/SeedFiles.h"
#include "Sprites.h"

#include <string>
#include <vector>

using namespace vel::test;

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string dir = argv[1];
    for (uint16_t v : {0x100, 0x101, 0x200, 0x201}) {
        SprFile f;
        f.version = v;
        f.indexed = {PatternImage(5, 4, 1), PatternImage(3, 3)};
        if (v >= 0x200) {
            SprTrueImage t;
            t.width = 2;
            t.height = 2;
            t.argb = {0xFF000000, 0xFFFFFFFF, 0x80808080, 0};
            f.trueColour = {t};
        }
        WriteSeed(dir, "spr_" + std::to_string(v), 0, f.Bytes());
    }
    for (uint16_t v : {0x101, 0x200, 0x201, 0x202, 0x203, 0x204, 0x205}) {
        ActFile f;
        f.version = v;
        ActMotionDef m;
        ActClip c;
        c.x = 3;
        c.width = 5;
        c.height = 4;
        m.clips = {c, c};
        m.attach = {{1, 2, 3}};
        f.actions = {{m, m}, {m}};
        f.events = {"atk"};
        WriteSeed(dir, "act_" + std::to_string(v), 1, f.Bytes());
    }
    ImfFile imf;
    imf.layers = {{{{0, 1, 2}, {1, 2, 3}}}, {{{1, 0, 0}}}};
    WriteSeed(dir, "imf", 2, imf.Bytes());
    WriteSeed(dir, "ebm", 3, std::vector<uint8_t>{0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    // The palette test's inputs: a whole table with a byte after it, and a short file.
    PalEntries pal = TestPalette();
    pal[5] = {255, 0, 255, 0};
    std::vector<uint8_t> table = PaletteBytes(pal);
    table.push_back(0x77);
    WriteSeed(dir, "pal", 4, table);
    WriteSeed(dir, "pal_short", 4, std::vector<uint8_t>(100, 1));
    return 0;
}
