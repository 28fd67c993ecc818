// The pick tree of screen rectangles, and drawn objects found under a point.
#include "ActorFixture.h"

#include "actor/Item.h"
#include "world/ActorPickNode.h"

namespace actor_test {
namespace {

CPickArea* Area(float l, float t, float r, float b, float depth, int id) {
    auto* a = new CPickArea;
    a->left = l;
    a->top = t;
    a->right = r;
    a->bottom = b;
    a->nearDepth = a->farDepth = depth;
    a->gameId = id;
    return a;
}

int Picked(const CActorPickNode& tree, float x, float y) {
    const CPickArea* a = tree.Find(x, y);
    return a ? a->gameId : 0;
}

TEST(PickTree, EdgesPrioritiesAndTheFirstFrame) {
    CActorPickNode tree;
    const int screen[4] = {0, 0, 640, 480};
    tree.Reset();
    tree.AddArea(Area(10, 10, 50, 50, 1.0f, 1));
    tree.AddArea(Area(20, 20, 60, 60, 1.0f, 2));
    tree.AddArea(Area(30, 30, 70, 70, 0.0f, 3));
    tree.AddArea(Area(35, 35, 45, 45, 2.0f, 4));
    tree.AddArea(Area(0, 0, 100, 100, -5.0f, 5));
    struct Case {
        float x, y;
        int id;
    } cases[] = {
        {10, 30, 0}, // on the left edge of 1: strict, and 5 has a negative priority
        {15, 15, 1}, // only 1
        {25, 25, 1}, // 1 and 2 of equal priority: the first inserted
        {40, 40, 4}, // the highest priority
        {65, 65, 0}, // only 3, whose priority is 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(Picked(tree, c.x, c.y), c.id) << c.x << "," << c.y;

    // The first frame after Build: an area is kept in the quadrant of its top-left corner.
    tree.Build(1, screen);
    ASSERT_NE(tree.children[0], nullptr);
    tree.AddArea(Area(300, 100, 400, 200, 1.0f, 10)); // quadrant 0, reaching into quadrant 1
    EXPECT_EQ(Picked(tree, 350, 150), 10) << "found from another quadrant when its own has none";
    tree.AddArea(Area(330, 120, 380, 180, 0.5f, 11)); // quadrant 1
    EXPECT_EQ(Picked(tree, 350, 150), 11) << "the point's own quadrant answers first";
    EXPECT_EQ(tree.children[0]->areas.size(), 1u);
    EXPECT_EQ(tree.children[1]->areas.size(), 1u);
    tree.Reset();
    EXPECT_EQ(tree.children[0], nullptr);
    EXPECT_EQ(tree.Find(350, 150), nullptr);
}

class PickTest : public ActorTest {};

TEST_F(PickTest, DrawnItemsAreFoundUnderTheirSprite) {
    WriteSprite("data/sprite/item", TestAct(), TestSpr());
    g_actorPickNode.Reset();
    auto* item = Add(new CItem);
    item->SetAct("test.act");
    item->SetSpr("test.spr");
    item->m_serverId = 77;
    item->m_pos = world->m_player->m_pos;
    const CMatrix& view = mode->m_view->GetViewMatrix();
    item->Render(view);
    const CPickArea* a = g_actorPickNode.Find(static_cast<float>(item->m_screenX) + 2,
                                              static_cast<float>(item->m_screenY) + 2);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameId, 77);
    EXPECT_EQ(a->job, kGroundItemPickJob);
    EXPECT_EQ(a->kind, 1);
    // Small sprites are widened to the minimum pick size (34 × the horizontal factor).
    const int m = static_cast<int>(34.0f * g_renderer->GetXFactor());
    EXPECT_GE(static_cast<int>(a->right - a->left) + 1, m);
    EXPECT_EQ(g_actorPickNode.Find(-50, -50), nullptr);
    g_actorPickNode.Reset();
}

} // namespace
} // namespace actor_test
