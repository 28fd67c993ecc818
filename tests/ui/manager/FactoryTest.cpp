#include "FactoryFixture.h"

#include "data/tables/MapPropertyMgr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateMap.h"
#include "state/GameStateWindows.h"
#include "ui/windows/ime/UIImeWnds.h"

#include <algorithm>
#include <set>

namespace {

struct Placement {
    int id;
    const char* cls;
    int w, h;
    int x1024, y1024; // on 1024 x 768
    int x800, y800;   // on 800 x 600
};

// Worked by hand from the window list: A(x, y) = (x + (W - 640) / 2, y * H / 480),
// B(x, y) = (x + (W - 640) / 2, y + (H - 480) / 2).
const Placement kPlacements[] = {
    {3, "UILoginWnd", 280, 120, 377, 480, 265, 375},
    {2, "UISelectServerWnd", 280, 200, 377, 400, 265, 295},
    {4, "UIMakeCharWnd", 150, 286, 437, 241, 325, 157},
    {7, "UILoadingWnd", 240, 15, 412, 544, 300, 460},
    {8, "UIItemWnd", 280, 120, 0, 120, 0, 120},
    {14, "UIMinimapZoomWnd", 128, 140, 879, 17, 655, 17},
    {21, "UINotifyLevelUpWnd", 43, 43, 981, 725, 757, 557},
    {46, "UISkillDescribeWnd", 280, 120, 377, 360, 265, 255},
    {49, "UINotifyJobLevelUpWnd", 43, 43, 0, 725, 0, 557},
    {51, "UICandidateWnd", 292, 34, 732, 734, 508, 566},
    {53, "UIPartySettingWnd", 130, 180, 392, 192, 280, 150},
    {55, "UISkillNameChangeWnd", 280, 48, 377, 324, 265, 240},
    {58, "UINotifyItemObtainWnd", 180, 32, 412, 75, 300, 75},
    {91, "UIPetTamingDeceiveWnd", 196, 256, 414, 256, 302, 172},
    {93, "UINoticeWnd", 600, 400, 225, 184, 113, 100},
    {127, "UISelCharForUServerWnd", 540, 400, 242, 184, 130, 100},
    {186, "UISelectReplayDataWnd", 280, 311, 372, 224, 260, 140},
    {187, "UIReplayControlWnd", 197, 138, 827, 630, 603, 462},
    {253, "UIGuild_Storage_Log", 400, 250, 212, 159, 100, 75},
    {259, "UISecondCostumeWnd", 395, 205, 392, 366, 280, 296},
    {271, "UIAchTracingWnd", 300, 150, 674, 309, 450, 225},
    {286, "UIMacroReporterWnd", 209, 308, 765, 230, 541, 146},
    {294, "UIPreviewEquipWnd", 280, 260, 372, 254, 260, 170},
    {295, "UIRefiningWnd", 264, 346, 380, 211, 268, 127},
    {309, "UIItemStoreSubWnd", 140, 145, 392, 320, 280, 250},
};

} // namespace

TEST_F(FactoryTest, FactoryGivesEachIdItsClassSizeAndPlace) {
    for (int screen = 0; screen < 2; ++screen) {
        if (screen == 1)
            Screen(800, 600);
        for (const Placement& p : kPlacements) {
            UIWindow* w = g_windowMgr.MakeWindow(p.id);
            ASSERT_NE(w, nullptr) << p.id;
            EXPECT_EQ(ClassOf(w), p.cls) << p.id;
            EXPECT_EQ(w->m_id, p.id);
            EXPECT_EQ(w->m_w, p.w) << p.id;
            EXPECT_EQ(w->m_h, p.h) << p.id;
            EXPECT_EQ(w->m_x, screen ? p.x800 : p.x1024) << p.id << " on " << (screen ? 800 : 1024);
            EXPECT_EQ(w->m_y, screen ? p.y800 : p.y1024) << p.id << " on " << (screen ? 800 : 1024);
            EXPECT_EQ(g_windowMgr.GetWindow(p.id), w) << p.id;
        }
    }
}

TEST_F(FactoryTest, FactoryScreenSizedWindows) {
    Screen(800, 600);
    UIWindow* map = g_windowMgr.MakeWindow(140);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_w, 800);
    EXPECT_EQ(map->m_h, 600);
    UIWindow* target = g_windowMgr.MakeWindow(293);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->m_w, 200);
    EXPECT_EQ(target->m_h, 150);
    EXPECT_EQ(g_windowMgr.MakeWindow(293), nullptr) << "made once";
}

TEST_F(FactoryTest, FactorySecondCalls) {
    // Shown again: one window, its open flag set again.
    UIWindow* items = g_windowMgr.MakeWindow(8);
    auto& show = g_windowMgr.m_rects[UIRectInfo::ITEM].extra[UIRectInfo::ITEM_SHOW];
    EXPECT_EQ(show, 1);
    items->SetShow(0);
    show = 0;
    EXPECT_EQ(g_windowMgr.MakeWindow(8), items);
    EXPECT_EQ(items->m_show, 1);
    EXPECT_EQ(show, 1);
    // New on every call.
    UIWindow* first = g_windowMgr.MakeWindow(2);
    UIWindow* second = g_windowMgr.MakeWindow(2);
    EXPECT_NE(first, second);
    // As is: a hidden window stays hidden.
    UIWindow* drop = g_windowMgr.MakeWindow(15);
    drop->SetShow(0);
    EXPECT_EQ(g_windowMgr.MakeWindow(15), drop);
    EXPECT_EQ(drop->m_show, 0);
    // Once: null the second time, nothing made.
    ASSERT_NE(g_windowMgr.MakeWindow(170), nullptr);
    const size_t before = g_windowMgr.m_topLevel.size();
    EXPECT_EQ(g_windowMgr.MakeWindow(170), nullptr);
    EXPECT_EQ(g_windowMgr.m_topLevel.size(), before);
    // A detached chat window is hidden when made and when asked again.
    UIWindow* sub = g_windowMgr.MakeWindow(130);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->m_show, 0);
    sub->SetShow(1);
    EXPECT_EQ(g_windowMgr.MakeWindow(130), sub);
    EXPECT_EQ(sub->m_show, 0);
    // The second costume and the achievement windows are taken again when of their own class.
    for (int id : {259, 270}) {
        UIWindow* own = g_windowMgr.MakeWindow(id);
        ASSERT_NE(own, nullptr) << id;
        EXPECT_EQ(g_windowMgr.MakeWindow(id), own) << id;
        EXPECT_EQ(std::count(g_windowMgr.m_topLevel.begin(), g_windowMgr.m_topLevel.end(), own), 1) << id;
    }
}

TEST_F(FactoryTest, FactoryToggleAndRefusalRules) {
    // The booking list opens and closes by turns.
    EXPECT_NE(g_windowMgr.MakeWindow(169), nullptr);
    EXPECT_EQ(g_windowMgr.MakeWindow(169), nullptr);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(169), nullptr);
    EXPECT_NE(g_windowMgr.MakeWindow(169), nullptr);
    // The booking message window does nothing while the booking window is open.
    ASSERT_NE(g_windowMgr.MakeWindow(164), nullptr);
    EXPECT_EQ(g_windowMgr.MakeWindow(168), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(168), nullptr);
    // Companion windows need their companion.
    EXPECT_EQ(g_windowMgr.MakeWindow(88), nullptr);
    g_companionState.m_petActorId = 7;
    EXPECT_NE(g_windowMgr.MakeWindow(88), nullptr);
    // The bank refuses while the refining window is open, with a chat line.
    ASSERT_NE(g_windowMgr.MakeWindow(295), nullptr);
    EXPECT_EQ(g_windowMgr.MakeWindow(275), nullptr);
}

TEST_F(FactoryTest, FactoryIdsWithoutTheirOwnWindow) {
    // 69 opens the messenger on a tab and answers null.
    EXPECT_EQ(g_windowMgr.MakeWindow(69), nullptr);
    UIWindow* messenger = g_windowMgr.GetWindow(34);
    ASSERT_NE(messenger, nullptr);
    EXPECT_EQ(ClassOf(messenger), "UIMessengerGroupWnd");
    // 59 opens the guild window at its saved page: 63 for page 3, also registered under 59.
    UIRectInfo& guild = g_windowMgr.m_rects[UIRectInfo::GUILD];
    guild.x = 10, guild.y = 20, guild.w = 400, guild.h = 317, guild.extra[0] = 3;
    UIWindow* page = g_windowMgr.MakeWindow(59);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ClassOf(page), "UIGuildSkillWnd");
    EXPECT_EQ(page->m_id, 59);
    EXPECT_EQ(g_windowMgr.m_idMap[59], page);
    // An unusable saved page falls back to the first.
    guild.extra[0] = 9;
    g_windowMgr.DeleteWindow(63);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(ClassOf(g_windowMgr.MakeWindow(59)), "UIGuildInfoManageWnd");
    // 204 shows the quest display below ordinary windows and answers null, twice.
    EXPECT_EQ(g_windowMgr.MakeWindow(204), nullptr);
    UIWindow* quest = g_windowMgr.GetWindow(204);
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->m_layer, 5);
    EXPECT_EQ(quest->m_x, 1024 - 320);
    EXPECT_EQ(g_windowMgr.m_topLevel.front(), quest);
    const size_t before = g_windowMgr.m_topLevel.size();
    EXPECT_EQ(g_windowMgr.MakeWindow(204), nullptr);
    EXPECT_EQ(g_windowMgr.m_topLevel.size(), before);
}

TEST_F(FactoryTest, FactoryDepthKeepsLayersApart) {
    g_windowMgr.MakeWindow(3);
    UIWindow* camera = g_windowMgr.MakeWindow(289);
    g_windowMgr.MakeWindow(271);
    UIWindow* plain = g_windowMgr.MakeWindow(6);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->m_layer, 1);
    // Depth 5 first (lowest), then 4, then the camera information on top, newer windows aside.
    std::vector<int> ids;
    for (UIWindow* w : g_windowMgr.m_topLevel)
        ids.push_back(w->m_id);
    EXPECT_EQ(ids, (std::vector<int>{271, 3, 289, 6}));
    EXPECT_EQ(g_windowMgr.m_topLevel.back(), plain);
}

TEST_F(FactoryTest, KeypadPlacedInLowerRightOrCentredOnSmallScreens) {
    // Plain windows: a frame would also snap to the screen edges.
    for (const char* cls : {"UISecondPasswordInputWnd", "UISecondPasswordEditWnd"})
        RegisterWindowClass(cls, [](int) { return new UIWindow(); });
    struct Case {
        int w, h;
    } screens[] = {{1024, 768}, {800, 600}, {543, 368}};
    for (const Case& s : screens) {
        Screen(s.w, s.h);
        for (const char* cls : {"UISecondPasswordInputWnd", "UISecondPasswordEditWnd"})
            RegisterWindowClass(cls, [](int) { return new UIWindow(); });
        plat::SeedRandom(s.w);
        UIWindow* pad = g_windowMgr.MakeWindow(199);
        ASSERT_NE(pad, nullptr);
        const int a = s.w - 540, b = s.h - 365;
        EXPECT_GT(pad->m_x, a / 2) << s.w;
        EXPECT_LT(pad->m_x, a) << s.w;
        EXPECT_GT(pad->m_y, b / 2) << s.w;
        EXPECT_LT(pad->m_y, b) << s.w;
    }
    // No pair can be accepted here: the pad is centred instead of drawing numbers for ever.
    struct Small {
        int w, h, x, y;
    } small[] = {{542, 400, 1, 17}, {640, 367, 50, 1}, {400, 300, -70, -32}};
    for (const Small& s : small) {
        Screen(s.w, s.h);
        UIWindow* pad = g_windowMgr.MakeWindow(200);
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->m_x, s.x) << s.w << "x" << s.h;
        EXPECT_EQ(pad->m_y, s.y) << s.w << "x" << s.h;
    }
}

TEST_F(FactoryTest, RegisteredClassReplacesThePlaceholder) {
    static int lastArg = -1;
    RegisterWindowClass("UIMerchantItemLogWnd", [](int arg) -> UIWindow* {
        lastArg = arg;
        return new UIFrameWnd();
    });
    UIWindow* log = g_windowMgr.MakeWindow(258);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(dynamic_cast<UIPlaceholderFrameWnd*>(log), nullptr);
    EXPECT_EQ(lastArg, 1);
    EXPECT_EQ(log->m_show, 0) << "the sale log is made hidden";
    EXPECT_EQ(log->m_w, 450);
}

TEST_F(FactoryTest, InputMethodWindowsAreTheirOwnClasses) {
    RegisterWindowClasses();
    UIWindow* list = g_windowMgr.MakeWindow(51);
    UIWindow* composition = g_windowMgr.MakeWindow(52);
    UIWindow* strokes = g_windowMgr.MakeWindow(85);
    EXPECT_NE(dynamic_cast<UICandidateWnd*>(list), nullptr);
    ASSERT_NE(dynamic_cast<UICompositionWnd*>(composition), nullptr);
    ASSERT_NE(dynamic_cast<UIKeyStrokeWnd*>(strokes), nullptr);
    // 52: 34 x 34 at the origin; 85: 60 x 18 at (185 + (1024 - 640) / 2, 300 x 768 / 480 - 60).
    EXPECT_EQ(std::vector<int>({composition->m_x, composition->m_y, composition->m_w, composition->m_h}),
              std::vector<int>({0, 0, 34, 34}));
    EXPECT_EQ(std::vector<int>({strokes->m_x, strokes->m_y, strokes->m_w, strokes->m_h}),
              std::vector<int>({377, 420, 60, 18}));
    EXPECT_EQ(g_windowMgr.MakeWindow(85), strokes) << "one of each";
}

TEST_F(FactoryTest, ScriptWindowsTakeTheirGeometryFromLua) {
    Screen(800, 600);
    Scripts(R"(
        function GetWindowInfo(id)
            if id == 156 then return 200, 40, 512, 384 end
            if id == 182 then return 0, 40, 10, 10 end
            if id == 159 then return 5000, 40, 10, 10 end
            return 100, 100, 0, 0
        end
        function l_GetOptionValue(name) return -1 end
    )");
    UIWindow* hot = g_windowMgr.MakeWindow(156);
    ASSERT_NE(hot, nullptr);
    EXPECT_EQ(hot->m_w, 200);
    EXPECT_EQ(hot->m_x, 400); // 800 x 512 / 1024
    EXPECT_EQ(hot->m_y, 300); // 600 x 384 / 768
    EXPECT_EQ(hot->m_show, 1);
    // Sizes of no size or beyond 4096 from an edited script make nothing.
    EXPECT_EQ(g_windowMgr.MakeWindow(182), nullptr);
    EXPECT_EQ(g_windowMgr.MakeWindow(159), nullptr);
    // Ids the script table answers but no class is known for make nothing.
    EXPECT_EQ(g_windowMgr.MakeWindow(158), nullptr);
}

TEST_F(FactoryTest, OnlyThePartsIdsMakeNothing) {
    const std::set<int> none = [] {
        std::set<int> s = {5,   13,  54,  57,  67,  71,  83,  89,  92,  96,  97,  98,  102, 108, 115, 117,
                           118, 120, 121, 122, 123, 124, 134, 135, 136, 141, 142, 144, 145, 154, 162, 171,
                           172, 180, 185, 188, 189, 192, 193, 194, 195, 197, 202, 205, 206, 228, 231, 232,
                           233, 235, 236, 251, 266, 272, 279, 280, 292, 316, 317, 319, 320};
        for (int r : {216, 238, 296, 310, 323})
            for (int id = r; id <= (r == 216   ? 226
                                    : r == 238 ? 249
                                    : r == 296 ? 301
                                    : r == 310 ? 313
                                               : 327);
                 ++id)
                s.insert(id);
        // Ids that answer null by rule: 69 and 204 always, the script windows without a script,
        // the booking message window once the booking window (164) is open.
        for (int id : {69, 204, 156, 158, 159, 165, 166, 167, 181, 182, 183, 191, 168})
            s.insert(id);
        for (int id : {-1, 329, 330, 522})
            s.insert(id);
        return s;
    }();
    // The preconditions hold: a pet, a homunculus, a mercenary, an instance, a vending map.
    g_companionState.m_petActorId = g_companionState.m_homunId = g_companionState.m_mercId = 1;
    g_windowState.m_instanceName = "Velmor Depths";
    CMapPropertyMgr::CreateInstance();
    CMapPropertyMgr::GetInstance()->SetProperty(g_mapState.m_mapType, 40, 1);
    std::vector<int> ids;
    for (int id = -1; id <= 330; ++id)
        ids.push_back(id);
    ids.push_back(522);
    for (int id : ids) {
        UIWindow* w = g_windowMgr.MakeWindow(id);
        EXPECT_EQ(w == nullptr, none.count(id) == 1) << "id " << id;
    }
    CMapPropertyMgr::DestroyInstance();
}
