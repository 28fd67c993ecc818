// A graffiti text comes from the server: any bytes (cut to 255, as the object stores them) lay
// out into glyphs whose font cells exist and whose pen stays within the line.
#include "actor/Skill.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size < 255 ? size : 255);
    text = text.c_str(); // the stored text ends at its first NUL
    int x = 0, y = 0;
    for (const GraffitiGlyph& g : CGraffiSkill::LayOut(text.c_str(), &x, &y)) {
        if (g.cell < -1 || g.cell > 63 || g.x < 0 || g.x + g.width > 352 || (g.width != 16 && g.width != 32))
            std::abort();
    }
    return 0;
}
