// The equipment window's character picture on sprites built in code: the head on the body's
// attach point, the headgear in the scripts' priority order, the small race's offsets and the
// higher seat of middle headgear 181. The figure painter the login windows, the unified-server
// choice and the skill tree share, on the same sprites.
#include "CharWindowFixture.h"

#include "state/GameStateData.h"
#include "state/GameStateSprites.h"
#include "ui/windows/select/CharLook.h"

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
        g_spriteState.InstallResourceNames();
        g_spriteState.m_accessoryNames.assign(400, "");
        for (int view : {2, 3, 4, 181})
            g_spriteState.m_accessoryNames[static_cast<size_t>(view)] = "_Gear" + std::to_string(view);
        Script("Priority = { [4] = 3, [3] = 1, [2] = 2 }\n"
               "function GetLayerPriority(dir, kind, view) return Priority[kind] or -1 end\n"
               "function OffsetItemPos_GetOffsetForDoram(view, dir, sex) return 3, 5 end\n");
        m_equip = Make<UIEquipWnd>(10);
        ASSERT_NE(m_equip, nullptr);
        m_equip->m_sex = 1;
        m_equip->m_head = 1;
    }

    /// Sprites are read again; their textures go too, as a new image may take a freed one's address.
    static void Unload() {
        InstanceCResMgr().UnloadAll();
        if (g_renderer)
            g_renderer->ClearSprTextures();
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
        Unload();
    }
    void Body(int job, std::vector<ActAttach> attach = {{0, -20, 1}}) {
        Write(g_spriteState.GetBodyActName(job, 1, 0), g_spriteState.GetBodySprName(job, 1, 0), 0, 20, 30, 10, -10, -30,
              std::move(attach));
    }
    void Head(int job, std::vector<ActAttach> attach = {{0, 4, 1}}, int layer = 1) {
        int style = 1;
        const std::string act = g_spriteState.GetHeadActName(job, 1, style);
        style = 1;
        Write(act, g_spriteState.GetHeadSprName(job, 1, style), layer, 8, 8, 20, -4, -4, std::move(attach));
    }
    void Gear(int job, int view, uint8_t index, std::vector<ActAttach> attach = {{0, 4, 1}}) {
        int style = 1;
        const std::string act = g_spriteState.GetAccessoryActName(job, 1, style, view);
        style = 1;
        Write(act, g_spriteState.GetAccessorySprName(job, 1, style, view), 0, 6, 6, index, -3, -3, std::move(attach));
    }

    /// The top-left corner of each colour in the window's bitmap.
    std::map<uint32_t, std::pair<int, int>> Corners() const {
        std::map<uint32_t, std::pair<int, int>> corners;
        for (int y = 0; y < m_equip->m_h; ++y)
            for (int x = 0; x < m_equip->m_w; ++x) {
                const uint32_t p = m_equip->m_dc->GetPixel(x, y);
                if (p != kDCColorKey && !corners.count(p))
                    corners[p] = {x, y};
            }
        return corners;
    }
    /// Draws the picture alone and returns the top-left corner of each colour drawn.
    std::map<uint32_t, std::pair<int, int>> Draw() {
        m_equip->ClearBitmap(kDCColorKey);
        m_equip->DrawCharacterPicture();
        return Corners();
    }
    /// The colour a palette index is drawn in: a body of that index drawn alone.
    uint32_t ColourOf(int job, uint8_t index) {
        Write(g_spriteState.GetBodyActName(job, 1, 0), g_spriteState.GetBodySprName(job, 1, 0), 0, 2, 2, index, 0, 0, {});
        m_equip->m_job = job;
        m_equip->m_headTop = m_equip->m_headMid = m_equip->m_headLow = 0;
        const auto corners = Draw();
        return corners.empty() ? 0 : corners.begin()->first;
    }

    /// A headgear act whose frames stand `step` pixels apart, one frame after the other.
    void GearFrames(int job, int view, uint8_t index, int frames, int step) {
        int style = 1;
        const std::string act = g_spriteState.GetAccessoryActName(job, 1, style, view);
        style = 1;
        ActFile file;
        file.actions.assign(1, std::vector<ActMotionDef>(static_cast<size_t>(frames)));
        for (int f = 0; f < frames; ++f) {
            ActClip clip;
            clip.x = -3 + step * f, clip.y = -3;
            file.actions[0][static_cast<size_t>(f)].clips.push_back(clip);
            file.actions[0][static_cast<size_t>(f)].attach = {{0, 4, 1}};
        }
        SprFile sprite;
        sprite.indexed.push_back(SprIndexedImage{6, 6, std::vector<uint8_t>(36, index), {}, false});
        m_folder.Write("data/sprite/" + DiskPath(act), file.Bytes());
        m_folder.Write("data/sprite/" + DiskPath(g_spriteState.GetAccessorySprName(job, 1, style, view)), sprite.Bytes());
        Unload();
    }
    /// A figure of a job standing at (100, 150) with the written body and head and, per layer, a
    /// headgear view.
    static CharLook Look(int job, std::vector<std::pair<CharLook::Layer, int>> gear = {}) {
        CharLook look;
        look.x = 100, look.y = 150, look.job = job, look.sex = 1;
        int style = 1;
        look.actName[CharLook::BODY] = g_spriteState.GetBodyActName(job, 1, 0);
        look.sprName[CharLook::BODY] = g_spriteState.GetBodySprName(job, 1, 0);
        look.actName[CharLook::HEAD] = g_spriteState.GetHeadActName(job, 1, style);
        style = 1;
        look.sprName[CharLook::HEAD] = g_spriteState.GetHeadSprName(job, 1, style);
        for (const auto& [layer, view] : gear) {
            style = 1;
            look.actName[layer] = g_spriteState.GetAccessoryActName(job, 1, style, view);
            style = 1;
            look.sprName[layer] = g_spriteState.GetAccessorySprName(job, 1, style, view);
            look.view[layer] = view;
        }
        return look;
    }
    /// Paints a figure alone into the window's bitmap; the top-left corner of each colour drawn.
    std::map<uint32_t, std::pair<int, int>> Paint(const CharLook& look, CharLookPaint paint) {
        paint.intoBitmap = true;
        m_equip->ClearBitmap(kDCColorKey);
        DrawCharLook(*m_equip, look, paint);
        return Corners();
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
        // Equal priorities keep the layers' own order: each is drawn once, the middle one last.
        {"Priority = { [4] = 2, [3] = 2, [2] = 1 }", middle},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(luaL_dostring(g_dataState.m_luaScript->GetState(), c.priorities), 0);
        auto at = Draw();
        std::set<uint32_t> seen;
        for (const auto& [colour, corner] : at)
            seen.insert(colour);
        EXPECT_TRUE(seen.count(c.top)) << c.priorities;
        for (uint32_t other : {lower, middle, upper})
            if (other != c.top) {
                EXPECT_FALSE(seen.count(other)) << c.priorities << ": covered";
            }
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

TEST_F(Picture, TheSharedFigurePainterSeatsHeadAndHeadgearOnTheirAttachPoints) {
    const uint32_t body = ColourOf(0, 10), head = ColourOf(0, 20), gear = ColourOf(0, 40);
    // Doram figures take the script's (3, 5) on every layer; a top headgear of view 181 sits 7
    // pixels higher when asked, a middle one of that view never.
    const int doram = 4218;
    struct Case {
        const char* what;
        int job;
        CharLook::Layer gearLayer;
        int view;
        bool doram, lift;
        std::pair<int, int> body, head, gear;
    } cases[] = {
        {"plain", 0, CharLook::ACCESSORY1, 3, false, false, {90, 120}, {96, 122}, {97, 123}},
        {"doram", doram, CharLook::ACCESSORY1, 3, true, false, {93, 125}, {99, 127}, {103, 133}},
        {"doram, offsets not asked", doram, CharLook::ACCESSORY1, 3, false, false, {90, 120}, {96, 122}, {97, 123}},
        {"top 181 lifted", 0, CharLook::ACCESSORY1, 181, false, true, {90, 120}, {96, 122}, {97, 116}},
        {"top 181, no lift asked", 0, CharLook::ACCESSORY1, 181, false, false, {90, 120}, {96, 122}, {97, 123}},
        {"middle 181 stays", 0, CharLook::ACCESSORY3, 181, false, true, {90, 120}, {96, 122}, {97, 123}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Body(c.job);
        Head(c.job);
        Gear(c.job, c.view, 40);
        CharLookPaint paint;
        paint.doramOffsets = c.doram;
        paint.liftLowTopHeadgear = c.lift;
        auto at = Paint(Look(c.job, {{c.gearLayer, c.view}}), paint);
        ASSERT_TRUE(at.count(body));
        ASSERT_TRUE(at.count(head));
        ASSERT_TRUE(at.count(gear));
        EXPECT_EQ(at[body], c.body);
        EXPECT_EQ(at[head], c.head);
        EXPECT_EQ(at[gear], c.gear);
    }
}

TEST_F(Picture, HeadgearFramesFollowTheHeadsClockAndAMissingMotionDrawsNothing) {
    const uint32_t body = ColourOf(0, 10), gear = ColourOf(0, 40);
    Body(0);
    Head(0);
    // Two headgear frames to the head's one, 10 pixels apart; a frame lasts 4 x 24 ms.
    GearFrames(0, 3, 40, 2, 10);
    const CharLook look = Look(0, {{CharLook::ACCESSORY1, 3}});
    const uint32_t now = plat::TimeMs();
    const struct {
        bool synced;
        uint32_t elapsed;
        int x;
    } cases[] = {{true, 0, 97}, {true, 96, 107}, {true, 192, 97}, {false, 96, 97}};
    for (const auto& c : cases) {
        CharLookPaint paint;
        paint.syncedFrames = c.synced;
        paint.syncStart = now - c.elapsed;
        auto at = Paint(look, paint);
        ASSERT_TRUE(at.count(gear)) << c.elapsed;
        EXPECT_EQ(at[gear].first, c.x) << c.elapsed << (c.synced ? " synced" : "");
    }
    // Motion 1 that one-motion acts lack: no layer is drawn, none falls back to motion 0.
    ASSERT_TRUE(Paint(look, CharLookPaint{}).count(body));
    Gear(0, 3, 40);
    CharLook second = look;
    second.motion = 1;
    EXPECT_TRUE(Paint(second, CharLookPaint{}).empty());
}
