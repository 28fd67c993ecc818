// The equipment window's character picture on sprites built in code: the head on the body's
// attach point, the headgear in the scripts' priority order, the small race's offsets and the
// higher seat of middle headgear 181.
#include "CharWindowFixture.h"

#include <algorithm>
#include <set>

namespace {

using vel::test::ActAttach;
using vel::test::ActClip;
using vel::test::ActFile;
using vel::test::ActMotionDef;
using vel::test::SprFile;
using vel::test::SprIndexedImage;

std::string DiskPath(const std::string& name) {
    std::string path = plat::codepage::ToUtf8(name, 949);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

class Picture : public CharWindowTest {
  protected:
    void SetUp() override {
        CharWindowTest::SetUp();
        g_gameState.InstallResourceNames();
        g_gameState.m_accessoryNames.assign(400, "");
        for (int view : {2, 3, 4, 181})
            g_gameState.m_accessoryNames[static_cast<size_t>(view)] = "_Gear" + std::to_string(view);
        Script("Priority = { [4] = 3, [3] = 1, [2] = 2 }\n"
               "function GetLayerPriority(dir, kind, view) return Priority[kind] or -1 end\n"
               "function OffsetItemPos_GetOffsetForDoram(view, dir, sex) return 3, 5 end\n");
        m_equip = Make<UIEquipWnd>(10);
        ASSERT_NE(m_equip, nullptr);
        m_equip->m_sex = 1;
        m_equip->m_head = 1;
    }

    /// A one-motion act (action 0, frame 0) whose clip `layer` shows a solid w × h image of palette
    /// index `index` at (x, y); earlier clips show nothing.
    void Write(const std::string& act, const std::string& spr, int layer, int w, int h, uint8_t index, int x,
               int y, std::vector<ActAttach> attach) {
        ActFile file;
        file.actions.assign(1, std::vector<ActMotionDef>(1));
        ActMotionDef& motion = file.actions[0][0];
        for (int i = 0; i < layer; ++i) {
            ActClip empty;
            empty.sprIndex = -1;
            motion.clips.push_back(empty);
        }
        ActClip clip;
        clip.x = x, clip.y = y;
        motion.clips.push_back(clip);
        motion.attach = std::move(attach);
        SprFile sprite;
        sprite.indexed.push_back(
            SprIndexedImage{w, h, std::vector<uint8_t>(size_t(w * h), index), {}, false});
        m_folder.Write("data/sprite/" + DiskPath(act), file.Bytes());
        m_folder.Write("data/sprite/" + DiskPath(spr), sprite.Bytes());
        InstanceCResMgr().UnloadAll();
    }
    void Body(int job, std::vector<ActAttach> attach = {{0, -20, 1}}) {
        CGameState& gs = g_gameState;
        Write(gs.GetBodyActName(job, 1, 0), gs.GetBodySprName(job, 1, 0), 0, 20, 30, 10, -10, -30,
              std::move(attach));
    }
    void Head(int job, std::vector<ActAttach> attach = {{0, 4, 1}}, int layer = 1) {
        int style = 1;
        CGameState& gs = g_gameState;
        const std::string act = gs.GetHeadActName(job, 1, style);
        style = 1;
        Write(act, gs.GetHeadSprName(job, 1, style), layer, 8, 8, 20, -4, -4, std::move(attach));
    }
    void Gear(int job, int view, uint8_t index, std::vector<ActAttach> attach = {{0, 4, 1}}) {
        int style = 1;
        CGameState& gs = g_gameState;
        const std::string act = gs.GetAccessoryActName(job, 1, style, view);
        style = 1;
        Write(act, gs.GetAccessorySprName(job, 1, style, view), 0, 6, 6, index, -3, -3, std::move(attach));
    }

    /// Draws the picture alone and returns the top-left corner of each colour drawn.
    std::map<uint32_t, std::pair<int, int>> Draw() {
        m_equip->ClearBitmap(kDCColorKey);
        m_equip->DrawCharacterPicture();
        std::map<uint32_t, std::pair<int, int>> corners;
        for (int y = 0; y < m_equip->m_h; ++y)
            for (int x = 0; x < m_equip->m_w; ++x) {
                const uint32_t p = m_equip->m_dc->GetPixel(x, y);
                if (p != kDCColorKey && !corners.count(p))
                    corners[p] = {x, y};
            }
        return corners;
    }
    /// The colour a palette index is drawn in: a body of that index drawn alone.
    uint32_t ColourOf(int job, uint8_t index) {
        CGameState& gs = g_gameState;
        Write(gs.GetBodyActName(job, 1, 0), gs.GetBodySprName(job, 1, 0), 0, 2, 2, index, 0, 0, {});
        m_equip->m_job = job;
        m_equip->m_headTop = m_equip->m_headMid = m_equip->m_headLow = 0;
        const auto corners = Draw();
        return corners.empty() ? 0 : corners.begin()->first;
    }

    UIEquipWnd* m_equip = nullptr;
};

} // namespace

TEST_F(Picture, HeadSitsOnTheBodysAttachPoint) {
    const uint32_t body = ColourOf(0, 10), head = ColourOf(0, 20);
    ASSERT_NE(body, head);
    Body(0);
    m_equip->m_job = 0;
    Head(0);
    auto at = Draw();
    ASSERT_TRUE(at.count(body) && at.count(head));
    // Body clip at (-10, -30) from (141, 149); the head's attach (0, 4) on the body's (0, -20).
    EXPECT_EQ(at[body], std::make_pair(140 + 1 - 10, 149 - 30));
    EXPECT_EQ(at[head], std::make_pair(141 - 4 + 0, 149 - 4 - 24));

    // A head act whose frame has one layer only draws no head: the head takes layer 1.
    Head(0, {{0, 4, 1}}, 0);
    at = Draw();
    EXPECT_EQ(at.count(head), 0u);
}

TEST_F(Picture, HeadgearFollowsTheScriptsPriorities) {
    const uint32_t lower = ColourOf(0, 30), middle = ColourOf(0, 40), upper = ColourOf(0, 50);
    Body(0);
    Head(0);
    // All three on the same place: the last drawn covers the others.
    Gear(0, 2, 30);
    Gear(0, 3, 40);
    Gear(0, 4, 50);
    m_equip->m_job = 0;
    m_equip->m_headLow = 2, m_equip->m_headMid = 3, m_equip->m_headTop = 4;
    struct Case {
        const char* priorities;
        uint32_t top;
    } cases[] = {
        {"Priority = { [4] = 3, [3] = 1, [2] = 2 }", lower}, // middle, upper, lower
        {"Priority = { [4] = 1, [3] = 3, [2] = 2 }", middle},
        {"Priority = { [4] = 1, [3] = 2, [2] = 3 }", upper},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(luaL_dostring(g_gameState.m_luaScript->GetState(), c.priorities), 0);
        auto at = Draw();
        std::set<uint32_t> seen;
        for (const auto& [colour, corner] : at)
            seen.insert(colour);
        EXPECT_TRUE(seen.count(c.top)) << c.priorities;
        for (uint32_t other : {lower, middle, upper})
            if (other != c.top)
                EXPECT_FALSE(seen.count(other)) << c.priorities << ": covered";
    }
}

TEST_F(Picture, SmallRaceAndMiddleHeadgear181MoveTheirLayers) {
    const int doram = 4218;
    const uint32_t body = ColourOf(doram, 10);
    Body(doram);
    Head(doram);
    m_equip->m_job = doram;
    auto at = Draw();
    ASSERT_TRUE(at.count(body));
    EXPECT_EQ(at[body], std::make_pair(141 - 10 + 3, 149 - 30 + 5)) << "the scripts' (3, 5) on the body too";

    const uint32_t gear = ColourOf(0, 40);
    Body(0);
    Head(0);
    m_equip->m_job = 0;
    m_equip->m_headLow = m_equip->m_headTop = 0;
    std::map<int, int> tops;
    for (int view : {3, 181}) {
        Gear(0, view, 40);
        m_equip->m_headMid = view;
        at = Draw();
        ASSERT_TRUE(at.count(gear)) << view;
        tops[view] = at[gear].second;
    }
    EXPECT_EQ(tops[181], tops[3] - 7);
}
