// The companion skill list: which skills it lists, the raise buttons by skill points, the use
// levels and their arrows, the title flash after a list change and the raise it guards, resize
// steps, drags from the icon column, using, the description menu, and its picture.
#include "ItemListFixture.h"
#include "Packets.h"

#include "mkclient/GuildData.h"
#include "mkclient/GuildTexts.h"

#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/windows/item/UISkillListWnd.h"

namespace itemwin {
namespace {

enum : int { kRush = 8001, kGuard = 8002, kHidden = 8003, kCalm = 8004, kBite = 8005 };

/// The game mode with the skill requests kept instead of sent.
class SkillMode : public AnsweringGameMode {
  public:
    intptr_t SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 67) {
            m_raised.push_back(static_cast<int>(a));
            return 0;
        }
        if (msg == 113) {
            const auto* s = reinterpret_cast<const CSkillInfo*>(a);
            m_used.emplace_back(s ? s->m_nId : 0, static_cast<int>(b));
            return 0;
        }
        return AnsweringGameMode::SendMsg(msg, a, b, c, d);
    }
    std::vector<int> m_raised;
    std::vector<std::pair<int, int>> m_used;
};

class SkillList : public ItemListWinTest {
  protected:
    void SetUp() override {
        ItemListWinTest::SetUp();
        UISkillListWnd::s_shared = {};
        // Start-up sizes the companions' use-level tables (from their first skill id on).
        g_shortcutState.m_vecHomunSkillUseLevel.assign(45, 0);
        g_shortcutState.m_vecMercSkillUseLevel.assign(243, 0);
        // The raise and use buttons, the passive word and the menu entry are the guild skills
        // page's too.
        for (const mkclient::UiFile& f : mkclient::GuildPictureFiles())
            folder.Write(mkclient::UiFolder() + f.path, f.content);
        std::map<int, std::string> texts;
        for (const auto& table : {mkclient::ItemWinMessages(), mkclient::ItemListMessages()})
            for (const auto& [id, text] : table)
                texts[id] = text;
        for (int id : {286, 322})
            texts[id] = mkclient::GuildMessages().at(id);
        ResetMsgStringTable();
        folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(3533, texts));
        LoadMsgStringTable();
        // Rush is used per level and costs 5 SP a level; the others answer with their names.
        Script("function IsLevelUseSkill(id) return id == 8001 end\n"
               "function GetLevelUseSpAmount(id, lv) if id == 8001 then return 5 * lv end return 0 end\n"
               "local names = {[8001] = 'Rush', [8002] = 'Guard', [8004] = 'Calm Mind', [8005] = 'Bite'}\n"
               "function GetSkillName(id) return names[id] or 'Unknown-Skill' end\n");
        auto make = windows.m_makeWindow;
        windows.m_makeWindow = [make](int id) -> std::unique_ptr<UIWindow> {
            if (id == UISkillListWnd::kHomunWindowId || id == UISkillListWnd::kMercWindowId) {
                const SWindowIdRow* row = FindWindowIdRow(id);
                return std::unique_ptr<UIWindow>(FindWindowClass(row->className)(row->arg));
            }
            return make(id);
        };
        mode = std::make_unique<SkillMode>();
        g_modeMgr.m_mode = mode.get();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    }
    SkillMode& Mode() { return static_cast<SkillMode&>(*mode); }

    static CSkillInfo Skill(int id, int level, int type, int sp, int upgradable, const char* res) {
        CSkillInfo s;
        s.m_bValid = 1;
        s.m_nId = id;
        s.m_nLevel = level;
        s.m_nType = type;
        s.m_nSpCost = sp;
        s.m_bUpgradable = upgradable;
        s.m_pszIdName = res;
        return s;
    }
    /// Rush (learned 3, per level), Guard (not learned, raisable), a skill neither learned nor
    /// raisable, Calm Mind (passive, level 2).
    static void FourSkills() {
        auto& list = g_skillState.m_homunSkillList;
        list = {Skill(kRush, 3, 1, 10, 1, "homun_rush"), Skill(kGuard, 0, 1, 8, 1, "homun_guard"),
                Skill(kHidden, 0, 1, 5, 0, "homun_guard"), Skill(kCalm, 2, 0, 0, 0, "homun_calm")};
    }
    static UISkillListWnd* Open(int id = UISkillListWnd::kHomunWindowId) {
        return dynamic_cast<UISkillListWnd*>(g_windowMgr.MakeWindow(id));
    }
    static std::vector<int> Listed(const UISkillListWnd& w) {
        std::vector<int> ids;
        for (const CSkillInfo& s : w.m_skillList)
            ids.push_back(s.m_nId);
        return ids;
    }
    static bool Placed(const UIWindow* b) { return b && b->m_x >= 0; }
};

TEST_F(SkillList, ListsLearnedOrRaisableSkillsAndRaisesOnlyWithPoints) {
    FourSkills();
    UISkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_ownerKind, UISkillListWnd::kHomunculus);
    EXPECT_EQ(Listed(*w), (std::vector<int>{kRush, kGuard, kCalm}));
    // The default record of 280 x 240 snaps to whole rows: 216, five rows.
    EXPECT_EQ(std::make_tuple(w->m_w, w->m_h, w->m_visibleRows), std::make_tuple(280, 216, 5));
    for (int k = 0; k < UISkillListWnd::kRowSlots; ++k)
        EXPECT_FALSE(Placed(w->m_raiseButtons[k])) << k;
    w->SendMsg(nullptr, 6, 216, 0, 0, 0);
    EXPECT_TRUE(Mode().m_raised.empty());

    g_companionState.m_homunSkillPoints = 1;
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    const std::vector<bool> raise = {true, true, false, false, false, false, false};
    for (int k = 0; k < UISkillListWnd::kRowSlots; ++k)
        EXPECT_EQ(Placed(w->m_raiseButtons[k]), raise[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(std::make_pair(w->m_raiseButtons[1]->m_x, w->m_raiseButtons[1]->m_y), std::make_pair(78, 53));
    // Only the per-level skill has its arrows.
    EXPECT_TRUE(Placed(w->m_levelDownButtons[0]) && Placed(w->m_levelUpButtons[0]));
    EXPECT_FALSE(Placed(w->m_levelDownButtons[2]) || Placed(w->m_levelUpButtons[2]));
    w->SendMsg(nullptr, 6, 217, 0, 0, 0);
    w->SendMsg(nullptr, 6, 219, 0, 0, 0); // a row without a skill
    EXPECT_EQ(Mode().m_raised, std::vector<int>{kGuard});

    // A mercenary's rows go by its own skill points, not the homunculus's.
    g_skillState.m_mercSkillList = {Skill(8201, 0, 1, 8, 1, "homun_guard")};
    UISkillListWnd* merc = Open(UISkillListWnd::kMercWindowId);
    ASSERT_NE(merc, nullptr);
    EXPECT_EQ(merc->m_ownerKind, UISkillListWnd::kMercenary);
    EXPECT_EQ(Listed(*merc), std::vector<int>{8201});
    EXPECT_FALSE(Placed(merc->m_raiseButtons[0]));
    g_companionState.m_mercSkillPoints = 1;
    g_companionState.m_homunSkillPoints = 0;
    merc->SendMsg(nullptr, 23, 0, 0, 0, 0);
    EXPECT_TRUE(Placed(merc->m_raiseButtons[0]));
}

TEST_F(SkillList, UseLevelArrowsStayWithinOneAndTheLearnedLevel) {
    FourSkills();
    // A stored level above the learned one is reset by the rebuild.
    g_skillState.SetHomunSkillUseLevel(kRush, 9);
    UISkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g_skillState.GetHomunSkillUseLevel(kRush), 3);
    struct Case {
        int stored, control, expected;
    } cases[] = {
        {3, 237, 3},              // right at the learned level keeps it
        {1, 230, 1},              // left at 1 keeps 1
        {2, 230, 1}, {0, 237, 1}, // none chosen: shown as 3, but the right arrow gives 1
        {0, 230, 1},
    };
    for (const Case& c : cases) {
        g_skillState.SetHomunSkillUseLevel(kRush, c.stored);
        w->SendMsg(nullptr, 6, c.control, 0, 0, 0);
        EXPECT_EQ(g_skillState.GetHomunSkillUseLevel(kRush), c.expected) << c.stored << " " << c.control;
    }
    // Arrows of a row without a skill change nothing.
    w->SendMsg(nullptr, 6, 240, 0, 0, 0);

    // Use: the selected skill with its use level, through the button or a double click.
    g_skillState.SetHomunSkillUseLevel(kRush, 2);
    w->OnLBtnDown(150, 17 + 10);
    EXPECT_EQ(w->m_selected, 0);
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    w->OnLBtnDown(150, 17 + 32 * 2 + 10); // the passive skill costs nothing: not used
    w->OnLBtnDblClk(150, 17 + 32 * 2 + 10);
    w->OnLBtnDown(150, 17 + 10);
    w->OnLBtnDblClk(150, 17 + 10);
    EXPECT_EQ(Mode().m_used, (std::vector<std::pair<int, int>>{{kRush, 2}, {kRush, 2}}));
}

TEST_F(SkillList, AChangedListFlashesAndGuardsTheRaiseForASecond) {
    FourSkills();
    g_companionState.m_homunSkillPoints = 2;
    UISkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(UISkillListWnd::s_shared.flash, 0); // the first list after start
    w->SendMsg(nullptr, 6, 216, 0, 0, 0);         // raise Rush: remembered
    EXPECT_EQ(Mode().m_raised, std::vector<int>{kRush});

    // A new skill shows: rows move, and a second quick click must not raise what slid under it.
    g_skillState.m_homunSkillList.push_front(Skill(kBite, 0, 1, 4, 1, "homun_rush"));
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    EXPECT_EQ(UISkillListWnd::s_shared.flash, 1);
    w->SendMsg(nullptr, 6, 216, 0, 0, 0); // Bite now sits in row 0
    w->SendMsg(nullptr, 6, 217, 0, 0, 0); // Rush, raised last: allowed
    EXPECT_EQ(Mode().m_raised, (std::vector<int>{kRush, kRush}));

    plat::AdvanceTime(1000);
    w->OnMouseHover(100, 40);
    EXPECT_EQ(UISkillListWnd::s_shared.flash, 1);
    plat::AdvanceTime(1);
    w->OnMouseHover(100, 40);
    EXPECT_EQ(UISkillListWnd::s_shared.flash, 0);
    w->SendMsg(nullptr, 6, 216, 0, 0, 0);
    EXPECT_EQ(Mode().m_raised.back(), kBite);
}

TEST_F(SkillList, TheHomunculusNewsArrivingAgainLetTheFlashEnd) {
    FourSkills();
    UISkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // 0x022e: name, rename flag, level, hunger, intimacy, accessory, eight values, HP, max HP,
    // SP, max SP, experience, next experience, skill points, attack range.
    const auto news = [this](uint16_t skillPoints) {
        nettest::Wire p;
        p.U16(0x022e).Text("Lif", 24).U8(0).U16(12).U16(50).U16(200).U16(0);
        for (int i = 0; i < 8; ++i)
            p.U16(10);
        p.U16(300).U16(300).U16(40).U16(40).U32(100).U32(900).U16(skillPoints).U16(1);
        ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(0x022e);
        ASSERT_NE(handler, nullptr);
        handler(Mode(), p.bytes.data(), static_cast<uint16_t>(p.bytes.size()));
    };
    news(2);
    w->SendMsg(nullptr, 6, 216, 0, 0, 0); // raise Rush: remembered
    // A new skill is listed: the title flashes.
    g_skillState.m_homunSkillList.push_front(Skill(kBite, 0, 1, 4, 1, "homun_rush"));
    news(2);
    EXPECT_EQ(UISkillListWnd::s_shared.flash, 1);
    // The news keep coming with the same list; a second after the change the flash is over.
    plat::AdvanceTime(600);
    news(2);
    plat::AdvanceTime(600);
    news(2);
    w->OnMouseHover(100, 40);
    EXPECT_EQ(UISkillListWnd::s_shared.flash, 0);
    w->SendMsg(nullptr, 6, 216, 0, 0, 0); // Bite, in row 0
    EXPECT_EQ(Mode().m_raised, (std::vector<int>{kRush, kBite}));
}

TEST_F(SkillList, GripStepsInWholeRows) {
    FourSkills();
    UISkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    struct Case {
        int width, height, expectedW, expectedH, rows;
    } cases[] = {{280, 300, 280, 280, 7}, {280, 100, 280, 120, 2}, {280, 151, 280, 120, 2},
                 {280, 152, 280, 152, 3}, {330, 200, 312, 184, 4}, {240, 240, 248, 216, 5}};
    for (const Case& c : cases) {
        w->SendMsg(nullptr, 14, 3, c.width, c.height, 0);
        EXPECT_EQ(std::make_tuple(w->m_w, w->m_h, w->m_visibleRows),
                  std::make_tuple(c.expectedW, c.expectedH, c.rows))
            << c.width << "x" << c.height;
        EXPECT_EQ(w->m_resizer->m_y, w->m_h - 15);
    }
    // Another direction does nothing.
    w->SendMsg(nullptr, 14, 7, 312, 280, 0);
    EXPECT_EQ(w->m_h, 216);
    // Scrolling with two rows shown: the list of three scrolls by one.
    w->SendMsg(nullptr, 14, 3, 280, 120, 0);
    EXPECT_EQ(w->SendMsg(nullptr, 7, 5, 0, 0, 0), 1);
    EXPECT_EQ(w->GetVisibleSkill(0).m_nId, kGuard);
}

TEST_F(SkillList, IconDragsOnlyLearnedActiveSkillsAndTheMenuDescribes) {
    FourSkills();
    g_skillState.SetHomunSkillUseLevel(kRush, 2);
    UISkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    struct Case {
        int x, row;
        bool drags;
    } cases[] = {{50, 0, true}, {100, 0, false}, {50, 1, false}, {50, 2, false}};
    for (const Case& c : cases) {
        mode->m_dragInfo = CDragInfo{};
        w->OnLBtnDown(c.x, 17 + 32 * c.row + 8);
        EXPECT_EQ(mode->m_dragInfo.m_isSkill == 1, c.drags) << c.x << " " << c.row;
    }
    w->OnLBtnDown(50, 17 + 8);
    EXPECT_EQ(
        std::make_tuple(mode->m_dragInfo.m_kind, mode->m_dragInfo.m_index, mode->m_dragInfo.m_skillLevel),
        std::make_tuple(8, static_cast<int>(kRush), 2));

    // Right click on an empty row: no entry, no menu.
    w->OnRBtnDown(150, 17 + 32 * 4 + 8);
    w->OnRBtnUp(150, 17 + 32 * 4 + 8);
    EXPECT_EQ(w->m_selected, -1);
    EXPECT_EQ(g_windowMgr.GetWindow(18), nullptr);
    w->OnRBtnDown(150, 17 + 32 + 8);
    w->OnRBtnUp(150, 17 + 32 + 8);
    ASSERT_EQ(w->m_menuItems.size(), 1u);
    EXPECT_EQ(w->m_menuItems[0].code, 3);
    ASSERT_NE(WindowMgrSpy::Window(18), nullptr);
    w->SendMsg(nullptr, 48, 0, 0, 0, 0);
    SpyWindow* describe = WindowMgrSpy::Window(46);
    ASSERT_NE(describe, nullptr);
    ASSERT_FALSE(describe->m_msgs.empty());
    EXPECT_EQ(std::make_pair(describe->m_msgs.back().msg, describe->m_msgs.back().a),
              std::make_pair(61, static_cast<intptr_t>(kGuard)));
}

TEST_F(SkillList, MatchesItsGoldenImage) {
    FourSkills();
    g_companionState.m_homunSkillPoints = 1;
    g_skillState.SetHomunSkillUseLevel(kRush, 2);
    UISkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->OnLBtnDown(150, 17 + 10);
    EXPECT_TRUE(Matches("skill_list", *w));
}

TEST_F(SkillList, TheWheelOverTheListScrollsItsRows) {
    FourSkills();
    UISkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 14, 3, 280, 120, 0); // two rows shown: the list of three scrolls
    ASSERT_EQ(w->m_isScrollable, 1);
    int x = w->m_w / 2, y = 40;
    w->LocalToScreen(&x, &y);
    auto wheel = [&](int turn) {
        g_mouse.m_wheel = turn;
        vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
        g_mouse.m_wheel = 0;
    };
    wheel(-1);
    EXPECT_EQ(w->m_firstRow, 1) << "a notch towards the user: one row (rows shown - 1)";
    EXPECT_EQ(w->GetVisibleSkill(0).m_nId, kGuard);
    wheel(-1);
    EXPECT_EQ(w->m_firstRow, 1) << "the last row is on show";
    wheel(1);
    EXPECT_EQ(w->m_firstRow, 0);
}

} // namespace
} // namespace itemwin
