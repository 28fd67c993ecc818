// What a launch keeps from one primitive to the next (the default sprite every object is given)
// is what the resource manager holds now: once the manager destroys or replaces it, the next
// launch holds the new one, never a freed one (which the address build reports).
#include "SkillEffectFixture.h"
#include "Sprites.h"

#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"

#include <algorithm>
#include <functional>
#include <string>

using namespace effect_test;

namespace {

/// The sphere of 40 primitives: each is an object given the default sprite.
constexpr int kSphere = 882;

class KeptResourcesTest : public SkillEffectTest {
  protected:
    std::string act, spr;

    void SetUp() override {
        SkillEffectTest::SetUp();
        act = DefaultSpriteBase() + ".act";
        spr = act.substr(0, act.size() - 4) + ".spr";
        WriteSprite(act, 1);
    }
    void TearDown() override {
        // The aliases live in the one manager, past this folder.
        folder.Write("data/ResNameTable.txt", std::string());
        InstanceCResMgr().ReadNameTable();
        SkillEffectTest::TearDown();
    }
    /// A sprite pair under the name (of the act): an act of `actions` actions and a one-pixel image.
    void WriteSprite(std::string name, int actions) {
        std::replace(name.begin(), name.end(), '\\', '/');
        const std::string stem = "data/sprite/" + name.substr(0, name.size() - 4);
        vel::test::ActFile a;
        a.actions.assign(static_cast<size_t>(actions), {vel::test::ActMotionDef{}});
        vel::test::SprFile s;
        s.trueColour.push_back({1, 1, {0xFFFFFFFFu}});
        folder.Write(stem + ".act", a.Bytes());
        folder.Write(stem + ".spr", s.Bytes());
    }
    /// Launches the sphere on the player and, after its first tick, checks that every primitive
    /// holds the act (of `actions` actions) and sprite the manager gives for the default names;
    /// then runs it until it and its primitives are gone.
    void LaunchAndCheck(int actions) {
        CVelEffect* e = LaunchOn(OwnerKind::Player, kSphere);
        ASSERT_NE(e, nullptr);
        Ticks(1);
        CResMgr& mgr = InstanceCResMgr();
        auto* actRes = dynamic_cast<CActRes*>(mgr.Get(act.c_str()));
        auto* sprRes = dynamic_cast<CSprRes*>(mgr.Get(spr.c_str()));
        ASSERT_TRUE(actRes && sprRes);
        EXPECT_EQ(actRes->GetActionCount(), actions);
        ASSERT_FALSE(e->m_primList.empty());
        for (CEffectPrim* p : e->m_primList) {
            EXPECT_EQ(p->GetAct(), actRes);
            EXPECT_EQ(p->GetSpr(), sprRes);
        }
        // Each primitive locked the resource it holds (a freed one kept would leave these at 0).
        EXPECT_GE(actRes->GetLockCount(), static_cast<int>(e->m_primList.size()));
        EXPECT_GE(sprRes->GetLockCount(), static_cast<int>(e->m_primList.size()));
        ASSERT_LT(TicksUntilGone(e, 2000), 2000);
        Ticks(2);
    }
};

struct ManagerChange {
    const char* what;
    /// Made before the first launch.
    std::function<void()> prepare;
    /// Made between the launches, with no file written.
    std::function<void()> change;
    int actionsAfter;
};

} // namespace

TEST_F(KeptResourcesTest, ALaunchAfterTheManagerDestroysOrReplacesTheDefaultSpriteHoldsTheNewOne) {
    const std::string other = "npc\\kept_other.act";
    const ManagerChange cases[] = {
        {"every unlocked resource destroyed", nullptr,
         [] { InstanceCResMgr().UnloadAllUnlocked(); }, 1},
        {"the two destroyed by name", nullptr,
         [this] {
             CResMgr& mgr = InstanceCResMgr();
             mgr.Unload(mgr.Get(act.c_str()));
             mgr.Unload(mgr.Get(spr.c_str()));
         },
         1},
        {"the acts destroyed by type", nullptr, [] { InstanceCResMgr().UnloadType("act"); },
         1},
        {"idle past the expiry time", nullptr,
         [] {
             plat::AdvanceTime(CResMgr::kExpireMs + 1);
             InstanceCResMgr().UnloadUnused();
         },
         1},
        {"the name now an alias of another act", // an alias destroys nothing
         [&] {
             WriteSprite(other, 3);
             std::string name = act;
             std::transform(name.begin(), name.end(), name.begin(), ::tolower);
             folder.Write("data/ResNameTable.txt", name + "#" + other + "#\n");
         },
         [] { InstanceCResMgr().ReadNameTable(); }, 3},
    };
    for (const ManagerChange& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.prepare)
            c.prepare();
        LaunchAndCheck(1);
        c.change();
        LaunchAndCheck(c.actionsAfter);
        folder.Write("data/ResNameTable.txt", std::string());
        InstanceCResMgr().ReadNameTable();
    }
}
