#pragma once
// Player characters over the loaded fixture map: the name builders answer short invented names
// ("job1", "h13", "_acc17", "_w2", "_i1101"), and a helper writes a small act and sprite under any
// name a case expects, so a layer is filled only when the look call asked for exactly that file.
#include "ActorFixture.h"
#include "actor/Pc.h"
#include "app/ClientInfo.h"
#include "data/tables/ItemTables.h"
#include "platform/text/Codepage.h"
#include "res/UIResourceMgr.h"
#include "state/GameStateJobs.h"

#include <string>

namespace actor_test {

/// A character that records which layer each submitted quad came from.
class RecordingPc : public CPc {
  public:
    bool OnProcess() override { return true; }
    std::vector<int> drawn;
    std::vector<CSprQuad> quads;

  protected:
    void SubmitLayerQuad(int layer, const CSprQuad& quad, const uint32_t* palette, unsigned list) override {
        drawn.push_back(layer);
        quads.push_back(quad);
        CPc::SubmitLayerQuad(layer, quad, palette, list);
    }
};

class PcTest : public ActorTest {
  protected:
    CUIResourceNames saved;

    void SetUp() override {
        ActorTest::SetUp();
        saved = CUIResourceMgr::Names();
        CUIResourceNames& n = CUIResourceMgr::Names();
        n = CUIResourceNames{};
        n.sexName = [](int sex) { return std::string(sex == 1 ? "m" : "f"); };
        n.isDoramJob = [](int job) { return CGameStateJobs::IsDoramJob(job); };
        n.jobSprName = [](int j) { return "job" + std::to_string(j); };
        n.imfJobName = [](int j) { return "imf" + std::to_string(j); };
        n.weaponJobName = [](int j) { return "wj" + std::to_string(j); };
        n.hairName = [](int style, int) { return "h" + std::to_string(style); };
        n.doramHairName = [](int style, int) { return "dh" + std::to_string(style); };
        n.accessoryName = [](int view) { return "_acc" + std::to_string(view); };
        n.shieldName = [](int c) { return "_sh" + std::to_string(c); };
        n.weaponTypeName = [](int t) { return "_w" + std::to_string(t); };
        n.weaponName = [](int item) { return "_i" + std::to_string(item); };
        n.itemClass = [](int item) { return item; };
        n.canShowShield = [](int, int) { return true; };
        n.ridingJob = [](int job) { return CGameStateJobs::GetRidingJob(job); };
        ClearItemTables();
        auto& items = ItemDescTable();
        items[1101].classNum = 2; // swords
        items[1102].classNum = 2;
        items[1201].classNum = 1; // a dagger
        items[1301].classNum = 6; // an axe
    }
    void TearDown() override {
        CUIResourceMgr::Names() = saved;
        ClearItemTables();
        g_yellowAids.clear();
        ActorTest::TearDown();
    }

    /// A small act and sprite under a client name (code-page text, "\" separators) without its
    /// extension.
    void WriteLayer(const std::string& utf8Base, const ActFile& act = TestAct()) {
        std::string path = "data/sprite/" + utf8Base;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        folder.Write(path + ".act", act.Bytes());
        folder.Write(path + ".spr", TestSpr().Bytes());
    }
    static std::string K(const std::string& utf8) { return plat::codepage::K(utf8); }
};

} // namespace actor_test
