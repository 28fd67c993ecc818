#pragma once
// Effects aimed at a point: the newer skill-effect fixture with every wave heard, each with the
// frame it came on and its place relative to the player (the positional ones) or the listener.
#include "NewerFxFixture.h"

#include <string>
#include <vector>

namespace effect_test {

class AimedFxTest : public NewerFxTest {
  protected:
    struct Sound {
        int frame;
        std::string wave;
        float x, y, z;
    };
    std::vector<Sound> sounds;

    void SetUp() override {
        NewerFxTest::SetUp();
        CVelEffect::WaveHook() = [this](const CVelEffect& e, const char* w, float x, float y, float z) {
            sounds.push_back({e.m_frame, w, x, y, z});
        };
    }
};

} // namespace effect_test
