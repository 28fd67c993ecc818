#pragma once
/// Installs itself as the renderer's overlay source for its lifetime: answers the service type,
/// the battle-map flag, the team scores and the effects option it is given, and keeps what the
/// overlays drew.
#include "3dlib/Renderer.h"

#include <string>
#include <vector>

class OverlaySpy {
  public:
    struct Texture {
        plat::gfx::Rect rect;
        uint32_t colour;
    };
    struct Motion {
        int x, y;
        std::string act, spr;
        int action;
        bool operator==(const Motion&) const = default;
    };
    OverlaySpy() {
        m_saved = g_overlaySource;
        g_overlaySource.serviceType = [this] { return serviceType; };
        g_overlaySource.isBattleMap = [this] { return battleMap; };
        g_overlaySource.teamScores = [this](int& a, int& b) {
            a = scores[0];
            b = scores[1];
        };
        g_overlaySource.drawRotatedTexture = [this](const plat::gfx::Rect& rc, float, float, uint32_t colour,
                                                    CTexture*, const float*) { textures.push_back({rc, colour}); };
        g_overlaySource.drawActMotion = [this](int x, int y, const char* act, const char* spr, int action) {
            motions.push_back({x, y, act, spr, action});
        };
        g_overlaySource.effectsOn = [this] { return effectsOn; };
    }
    ~OverlaySpy() { g_overlaySource = m_saved; }
    OverlaySpy(const OverlaySpy&) = delete;
    OverlaySpy& operator=(const OverlaySpy&) = delete;

    int serviceType = 1;
    bool battleMap = true;
    int scores[2] = {-1, -1};
    bool effectsOn = true;
    std::vector<Texture> textures;
    std::vector<Motion> motions;

  private:
    COverlaySource m_saved;
};
