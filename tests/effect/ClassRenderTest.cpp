// The quad-drawing effect classes that an effect id reaches, launched through the manager and drawn
// through its own pass: each hands the renderer its quads while it lives and none once it has ended.
#include "ClassFixture.h"

#include "actor/Item.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>

using namespace effect_test;

namespace {

class ClassRenderTest : public ClassTest {
  protected:
    /// Quads every list of the renderer holds after the manager's drawing pass.
    static size_t ManagerQuads() {
        g_renderer->ResetLists();
        g_effectMgr->Render();
        return TakeQueuedQuads();
    }
};

TEST_F(ClassRenderTest, EveryClassOfAnIdDrawsWhileItLives) {
    // A ground item owns the option rings of 1186, which live only while it lies there; the player
    // owns the others.
    auto* item = new CItem;
    item->m_serverId = 77;
    world->m_objectList.push_back(item);
    world->m_itemList.push_back(item);
    const struct {
        int id;
        const char* cls;
        int owner;
    } rows[] = {
        {1186, "CRandomOptEffect", 77}, {1056, "CCommonFloorEffect", 0},   {1146, "CCloud", 0},
        {991, "CSquareRangeEffect", 0}, {1013, "CCherryBlossomEffect", 0}, {984, "CRotateItemEffect", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cls);
        g_effectMgr->ClearAll();
        g_effectMgr->FlushDeleted();
        const int owner = row.owner ? row.owner : world->m_player->m_gid;
        CEffect* e = Make(row.id, owner);
        ASSERT_NE(e, nullptr);
        const CEffect& made = *e;
        EXPECT_NE(std::string(typeid(made).name()).find(row.cls), std::string::npos) << typeid(made).name();
        size_t most = 0;
        int ticks = 0;
        for (; ticks < 600 && g_effectMgr->HasOwnerEffect(owner, row.id); ++ticks) {
            g_effectMgr->Process();
            most = std::max(most, ManagerQuads());
            g_effectMgr->FlushDeleted();
        }
        EXPECT_GT(most, 0u) << "drawn in " << ticks << " ticks";
        if (!g_effectMgr->HasOwnerEffect(owner, row.id)) {
            EXPECT_EQ(ManagerQuads(), 0u) << "an ended effect draws nothing";
        }
    }
    g_effectMgr->ClearAll();
    g_effectMgr->FlushDeleted();
    world->m_itemList.clear();
}

} // namespace
