#pragma once
// The skill tree made by id on the item windows' screen, with the demo's tree pictures and texts,
// a small tree of our own in the game state and a game mode that answers the Apply question.
#include "ItemWinFixture.h"
#include "ModalAnswer.h"

#include "mkclient/GuildData.h"
#include "mkclient/HotKeyData.h"
#include "mkclient/HudOptionsData.h"
#include "mkclient/SkillTreeData.h"

#include "state/GameStateData.h"
#include "state/GameStateJobs.h"
#include "state/GameStateOptions.h"
#include "state/GameStateSkills.h"
#include "state/ScriptFunctions.h"
#include "ui/controls/UITabControl.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/windows/skill/UINewSkillListWnd.h"

#include <utility>

namespace skilltest {

using itemwin::Bytes;
using nettest::Wire;

/// A game mode that answers each modal box with a chosen button and keeps the skill requests
/// and uses it is told of (unless it passes them on to the real mode).
class TreeMode : public BoxAnsweringMode<CGameMode> {
  public:
    TreeMode() : BoxAnsweringMode(164) {}
    intptr_t SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        m_modeMsgs.emplace_back(msg, a);
        if (msg == 67 && !m_passOn)
            m_raised.push_back(static_cast<int>(a));
        if (msg == 113) {
            const auto* s = reinterpret_cast<const CSkillInfo*>(a);
            m_used.emplace_back(s ? s->m_nId : 0, static_cast<int>(b));
            return 0;
        }
        if (msg == 67 && !m_passOn)
            return 0;
        return CGameMode::SendMsg(msg, a, b, c, d);
    }
    bool m_passOn = false;
    std::vector<int> m_raised;
    std::vector<std::pair<int, int>> m_used;
    std::vector<std::pair<int, intptr_t>> m_modeMsgs;
};

/// One skill of a test tree: id, learned level, cell, highest level, learnable, needs.
struct TreeSkill {
    int id, level, cell, maxLevel, learnable;
    std::vector<std::pair<int, int>> needs = {};
    int type = 1;
};

class SkillTreeTest : public itemwin::ItemWinTest {
  protected:
    void SetUp() override {
        ItemWinTest::SetUp();
        for (const auto& files : {mkclient::GuildPictureFiles(), mkclient::HotKeyPictureFiles(),
                                  mkclient::HudOptionsPictureFiles(), mkclient::SkillTreePictureFiles()})
            for (const mkclient::UiFile& f : files)
                folder.Write(mkclient::UiFolder() + f.path, f.content);
        std::map<int, std::string> texts;
        for (const auto& [id, text] : mkclient::SkillTreeMessages())
            texts[id] = text;
        ResetMsgStringTable();
        folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(3533, texts));
        LoadMsgStringTable();
        g_jobState.InitJobNames(); // sizes the use-level tables
        Lua("LevelUseSkills = { [3] = true }\n"
            "function IsLevelUseSkill(id) return LevelUseSkills[id] == true end\n"
            "function GetLevelUseSpAmount(id, lv) return 4 * lv end\n"
            "Names = { [1] = 'Stone Skin', [2] = 'Lunge', [3] = 'Ember', [4] = 'Relic Oath', [5] = 'Pale "
            "Step',\n"
            "  [6] = 'Far Sight', [9] = 'Loose End' }\n"
            "function GetSkillName(id) return Names[id] or 'Unknown-Skill' end\n"
            "function GetSkillIdName(id) return 'Heal' end\n"
            "TabNames = { [0] = { 'First', 'Second', 'Third' }, [7] = { 'Blade', nil, nil } }\n"
            "function JobSkillTab_GetTabName(job) local t = TabNames[job] if t == nil then return nil end "
            "return t[1], t[2], t[3] end\n");
        auto make = windows.m_makeWindow;
        windows.m_makeWindow = [make](int id) -> std::unique_ptr<UIWindow> {
            if (id == UINewSkillListWnd::kWindowId)
                return std::unique_ptr<UIWindow>(FindWindowClass("UINewSkillListWnd")(0));
            return make(id);
        };
        tree = std::make_unique<TreeMode>();
        g_modeMgr.m_mode = tree.get();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        g_optionState.m_isSimpleSkillWnd = 0;
    }
    void TearDown() override {
        if (g_modeMgr.m_mode == tree.get())
            g_modeMgr.m_mode = nullptr;
        tree.reset();
        ItemWinTest::TearDown();
    }
    /// A script with the game state's C functions (the tree fillers among them).
    void Lua(const std::string& chunk) {
        Script(chunk);
        InstallScriptFunctions();
        RegisterScriptFunctions(g_dataState.m_luaScript->GetState());
    }

    static CSkillInfo Skill(const TreeSkill& t) {
        CSkillInfo s;
        s.m_bValid = 1;
        s.m_nId = t.id;
        s.m_nLevel = t.level;
        s.m_nType = t.type;
        s.m_nSpCost = 10;
        s.m_bUpgradable = 1;
        s.m_pszIdName = "Heal";
        s.m_values[0] = t.cell;
        s.m_values[1] = t.maxLevel;
        s.m_values[2] = t.learnable;
        for (const auto& [id, level] : t.needs) {
            s.m_extra.push_back(id);
            s.m_extra.push_back(level);
        }
        return s;
    }
    static void Tab(int tab, const std::vector<TreeSkill>& skills) {
        auto& list = g_skillState.m_skillTreeTabs[size_t(tab)];
        list.clear();
        for (const TreeSkill& t : skills)
            list.push_back(Skill(t));
    }
    /// Stone Skin (1, level 2 of 10), Lunge (2, needs Stone Skin 5), Ember (3, per level, level 2,
    /// needs Stone Skin 4, Lunge 1 and Stone Skin 6 again), Relic Oath (4, not learnable with
    /// points), Pale Step (5, needs Relic Oath 1).
    static void FirstTree() {
        Tab(0, {{1, 2, 0, 10, 1},
                {2, 0, 1, 5, 1, {{1, 5}}},
                {3, 2, 2, 5, 1, {{1, 4}, {2, 1}, {1, 6}}},
                {4, 0, 7, 1, 0},
                {5, 0, 8, 3, 1, {{4, 1}}}});
    }
    static UINewSkillListWnd* Open() {
        return dynamic_cast<UINewSkillListWnd*>(g_windowMgr.MakeWindow(UINewSkillListWnd::kWindowId));
    }
    /// The middle of a cell of the full layout's first screen.
    static std::pair<int, int> CellPoint(int cell) { return {86 + 68 * (cell % 7), 54 + 56 * (cell / 7)}; }
    /// Hover, press and release over a cell, as one click of the mouse.
    static void Click(UINewSkillListWnd& w, int cell) {
        const auto [x, y] = CellPoint(cell);
        w.OnMouseHover(x, y);
        w.OnLBtnDown(x, y);
        w.OnLBtnUp(x, y);
    }
    /// The loopback server takes the client's connection; the tree's mode stays the current one.
    void ConnectTree() {
        ASSERT_TRUE(nettest::ConnectClient(peer));
    }
    /// The window's picture against tests/ui/windows/<folder>/golden/<name>.png.
    static ::testing::AssertionResult Golden(const std::string& name, UIWindow& w,
                                             const std::string& folder = "skill") {
        return vel::test::golden::MatchesGolden("ui/windows/" + folder + "/golden/" + name + ".png",
                                                vel::test::golden::ComposedPicture(w),
                                                vel::test::golden::UsedFontFiles());
    }
    static int PlannedLevel(const UINewSkillListWnd& w, int id) { return w.FindEntry(id, false).m_nLevel; }
    std::vector<std::string> ChatLines() const {
        std::vector<std::string> lines;
        for (const auto& s : windows.m_sent)
            if (s.msg == 1)
                lines.push_back(s.text);
        return lines;
    }

    std::unique_ptr<TreeMode> tree;
};

} // namespace skilltest
