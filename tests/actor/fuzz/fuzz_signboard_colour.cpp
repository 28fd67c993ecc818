// The colour text of a name board comes from the data scripts: any bytes give three channels
// of one byte each.
#include "world/SignBoard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int r = -1, g = -1, b = -1;
    CSignBoardWnd::ParseColour(text, &r, &g, &b);
    for (int c : {r, g, b})
        if (c < 0 || c > 255)
            std::abort();
    return 0;
}
