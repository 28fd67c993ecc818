// Sprite, action, layer-offset, emblem and palette readers on arbitrary bytes: the first byte picks
// the reader.
#include "res/ActRes.h"
#include "res/EmblemRes.h"
#include "res/ImfRes.h"
#include "res/PaletteRes.h"
#include "res/SprRes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // Matches the kind numbers that seed_sprite.cpp passes to WriteSeed; reordering the cases
    // would send the seeds to the wrong readers. A byte of 7, for example, gives 7 % 5 = 2, the
    // layer-offset reader.
    const uint8_t kind = data[0] % 5;
    ++data;
    --size;
    switch (kind) {
    case 0: {
        CSprRes spr;
        if (spr.LoadFromMemory(data, size)) {
            // Whatever loads must decode within its own bytes.
            for (const auto& img : spr.m_sprites[0]) {
                // Both sides are widened before the multiplication so that the product is not
                // computed in int.
                std::vector<uint8_t> px(static_cast<size_t>(img->m_width) *
                                        static_cast<size_t>(img->m_height));
                if (!CSprRes::DecodeRLE(img->m_spr.get(), img->m_sprSize, px.data(), px.size()))
                    __builtin_trap();
            }
        }
        break;
    }
    case 1: {
        CActRes act;
        if (act.LoadFromMemory(data, size, "")) {
            // The loops take their limits from the loaded object itself, so counts that disagree
            // with the stored data show up as bad accesses.
            for (int a = 0; a < act.GetActionCount(); ++a)
                for (int m = 0; m < act.GetMotionCount(a); ++m) {
                    const CMotion& mo = act.GetMotion(a, m);
                    for (int c = 0; c < mo.m_numClips; ++c)
                        (void)mo.GetClip(c).sprIndex;
                }
        }
        break;
    }
    case 2: {
        CImfRes imf;
        if (imf.LoadFromMemory(data, size))
            for (int o = 0; o < 16; ++o)
                (void)imf.GetLayerAt(o, o, o);
        break;
    }
    case 3: {
        CEmblemRes e;
        e.LoadFromMemory(data, size);
        break;
    }
    default: {
        CPaletteRes pal;
        // Success on fewer bytes than the table holds is a failure of the reader. Longer input may
        // load, as with the seed that carries one extra byte.
        if (pal.LoadFromMemory(data, size) && size < sizeof pal.m_pal)
            __builtin_trap();
        break;
    }
    }
    return 0;
}
