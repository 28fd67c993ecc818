#pragma once
// A loaded fixture map with its camera, the game mode current, a manual clock and a seeded random
// source, plus the sprite builders the scene objects draw with: an act of three actions (the last
// with an "atk" and a ".wav" event, a mirrored and a turned clip) over a sprite with an indexed
// and a true-colour image, the shadow, the cursor and a monster sprite.
#include "../world/WorldFixture.h"
#include "Sprites.h"
#include "actor/Player.h"
#include "actor/RenderObject.h"
#include "mode/game/FrameTicks.h"
#include "res/Attr.h"
#include "world/View.h"

#include <string>

namespace actor_test {

using namespace vel::test;

/// Three actions: 0 has three motions (one clip each), 1 has four motions, 2 has three motions
/// whose motion 0 carries the ".wav" event and motion 1 the "atk" event; motion 2 of action 2 is
/// a mirrored clip beside a turned true-colour clip.
inline ActFile TestAct() {
    ActFile act;
    auto clip = [](int x, int y, int index, int type = 0) {
        ActClip c;
        c.x = x;
        c.y = y;
        c.sprIndex = index;
        c.type = type;
        c.width = type ? 6 : 8;
        c.height = type ? 6 : 12;
        return c;
    };
    auto motion = [&](std::vector<ActClip> clips, int event = -1) {
        ActMotionDef m;
        m.clips = std::move(clips);
        m.eventId = event;
        return m;
    };
    act.actions.push_back({motion({clip(0, 0, 0)}), motion({clip(0, 0, 0)}), motion({clip(0, 0, 0)})});
    act.actions.push_back(
        {motion({clip(0, 0, 0)}), motion({clip(0, 0, 0)}), motion({clip(0, 0, 0)}), motion({clip(0, 0, 0)})});
    ActClip mirrored = clip(-10, 0, 0);
    mirrored.flags = 1;
    ActClip turned = clip(4, -4, 0, 1);
    turned.angle = 90;
    act.actions.push_back(
        {motion({clip(0, 0, 0)}, 0), motion({clip(0, 0, 0)}, 1), motion({mirrored, turned})});
    act.events = {"effect\\ping.wav", "atk"};
    act.delays = {4.0f, 4.0f, 4.0f};
    return act;
}

/// An 8 × 12 pattern image and a 6 × 6 true-colour image.
inline SprFile TestSpr() {
    SprFile spr;
    spr.version = 0x201;
    spr.indexed.push_back(PatternImage(8, 12));
    SprTrueImage t;
    t.width = t.height = 6;
    for (int i = 0; i < 36; ++i)
        t.argb.push_back(0xFF2080C0u + static_cast<uint32_t>(i));
    spr.trueColour.push_back(t);
    return spr;
}

class ActorTest : public WorldTest {
  protected:
    CWorld* world = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        maps::SceneSpec spec;
        spec.modelDistances = {};
        spec.effect = spec.sound = false;
        WriteScene(spec);
        WriteSprite("data/sprite/test", TestAct(), TestSpr());
        WriteSprite("data/sprite/shadow", ShadowAct(), TestSpr());
        world = &LoadedInView("velmor.rsw");
        // Rotation 0 faces the camera: objects show their base action.
        mode->m_view->m_curLongitude = mode->m_view->m_wantLongitude = 0;
    }
    void TearDown() override {
        g_monsterSwapEvent = 0;
        WorldTest::TearDown();
    }
    void WriteSprite(const std::string& base, const ActFile& act, const SprFile& spr) {
        folder.Write(base + ".spr", spr.Bytes());
        folder.Write(base + ".act", act.Bytes());
    }
    static ActFile ShadowAct() {
        ActFile act;
        ActMotionDef m;
        ActClip c;
        c.x = -4;
        c.y = -2;
        c.width = 8;
        c.height = 12;
        c.rgba[3] = 128;
        m.clips.push_back(c);
        act.actions.push_back({m});
        return act;
    }
    /// Appends an object to the world's object list (the world deletes it).
    template <class T> T* Add(T* object) {
        world->m_objectList.push_back(object);
        return object;
    }
    void Advance(uint32_t ms) { plat::SetManualClock(true, plat::TimeMs() + ms); }
    /// `n` ticks of the mode 16 ms apart, each one drawn.
    void DrawnTicks(int n) {
        for (int tick = 0; tick < n; ++tick) {
            Advance(16);
            g_frameTicks = 1;
            mode->ProcessTick();
            g_renderer->ClearToBackground();
            mode->m_view->RenderScene();
            g_renderer->DrawScene();
            g_renderer->Flip(false);
        }
    }
};

} // namespace actor_test
