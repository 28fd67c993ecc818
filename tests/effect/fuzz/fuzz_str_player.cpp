// An effect animation from any bytes the animation reader accepts, played for a few hundred frames
// (once, or looping) with each shown layer's quad built as a draw builds it: the key walk and the
// texture-index steps must stay inside the file's keys, never divide by a texture count of zero or
// one, and turn no value of the file into an integer it cannot hold.
#include "3dlib/Renderer.h"
#include "effect/StrParticle.h"
#include "res/EZeffect.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    CEZeffectRes res;
    if (!res.LoadFromBuffer("fuzz.str", data + 1, static_cast<int>(size - 1)))
        return 0;
    CEZ2STRParticle particle(vector3d{}, 5);
    particle.m_str = &res;
    particle.m_loop = (data[0] & 1) != 0;
    particle.Restart();
    RPQuad quad;
    for (int frame = 0; frame < 300 && particle.Update(0, 0, 0); ++frame)
        for (int i = 1; i < particle.LayerCount(); ++i)
            if (particle.IsLayerActive(i)) {
                const StrLayerState& s = particle.LayerState(i);
                volatile int index = StrTextureIndex(s.aniFrame);
                (void)index;
                BuildStrLayerQuad(quad, s, nullptr, 320, 240, 240, 1.0f, 0.5f, (frame & 1) != 0);
            }
    return 0;
}
