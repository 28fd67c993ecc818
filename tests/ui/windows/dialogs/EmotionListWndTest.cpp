// The emotion list made by id through the window manager: its pages, the icon under the mouse,
// where a click sends an emotion's word and what a double click plays; and the demo's emotion
// scripts.
#include "TalkFixture.h"

#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "mkclient/StartupData.h"
#include "platform/registry/Registry.h"
#include "state/GameStateData.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/dialogs/UIEmotionListWnd.h"
#include "ui/windows/small/UIEmotionWnd.h"

#include <lua.hpp>

#include <string>

namespace talktest {
namespace {

class EmotionListWnd : public TalkWndTest {
  protected:
    void SetUp() override {
        TalkWndTest::SetUp();
        plat::Registry::SetFolder(folder.Path());
        real.insert({1, 86, 87});
    }
    void TearDown() override {
        TalkWndTest::TearDown();
        g_dataState.m_luaScript.reset();
        GetDataHooks().mainScript = nullptr;
    }
    /// A main script of `count` emotions: word "/eN", icon action N % 7 (none for N % 10 == 9);
    /// a played emotion is kept in `played`.
    static void Emotions(int count) {
        RunScript("function GetEmotionOrderListSize() return " + std::to_string(count) +
                  " end\n"
                  "function GetEmotionMsg(i) return '/e' .. i end\n"
                  "function GetEmotionActionByWndIdx(i) if i % 10 == 9 then return -1 end return i % 7 end\n"
                  "function ReqEmotionByIndex(i) played = i end\n");
    }
    static void RunScript(const std::string& script) {
        auto lua = std::make_unique<CLuaScript>();
        lua->Open();
        ASSERT_EQ(luaL_dostring(lua->GetState(), script.c_str()), 0) << lua_tostring(lua->GetState(), -1);
        lua_settop(lua->GetState(), 0);
        g_dataState.m_luaScript = std::move(lua);
        GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
    }
    static void RunScriptLine(const char* line) {
        lua_State* L = g_dataState.m_luaScript->GetState();
        ASSERT_EQ(luaL_dostring(L, line), 0);
        lua_settop(L, 0);
    }
    static int Global(const char* name) {
        lua_State* L = g_dataState.m_luaScript->GetState();
        lua_getglobal(L, name);
        const int v = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : -1;
        lua_pop(L, 1);
        return v;
    }
    /// The icons that sit inside the window.
    static std::vector<int> Shown(const UIEmotionListWnd* w) {
        std::vector<int> out;
        for (size_t i = 0; i < w->m_icons.size(); ++i)
            if (w->m_icons[i]->m_x >= 0)
                out.push_back(static_cast<int>(i));
        return out;
    }
    static void Page(UIEmotionListWnd* w, int button) { w->SendMsg(nullptr, 98, button, 0, 0, 0); }
};

TEST_F(EmotionListWnd, EmotionsFillPagesOfThirtyInFiveColumns) {
    Emotions(65);
    auto* w = Make<UIEmotionListWnd>(87);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ((std::vector<int>{w->m_w, w->m_h}), (std::vector<int>{246, 330}));
    EXPECT_EQ(w->m_pageCount, 3);
    EXPECT_EQ(w->PageText(), "1 / 3");
    ASSERT_EQ(w->m_icons.size(), 65u);
    struct Place {
        int icon, x, y;
    } places[] = {{0, 11, 28}, {4, 199, 28}, {5, 11, 75}, {29, 199, 263}, {30, -100, -100}};
    for (const Place& p : places)
        EXPECT_EQ((std::vector<int>{w->m_icons[p.icon]->m_x, w->m_icons[p.icon]->m_y}),
                  (std::vector<int>{p.x, p.y}))
            << p.icon;
    EXPECT_EQ(w->m_icons[3]->m_action, 3);
    EXPECT_EQ(w->m_icons[9]->m_action, 0) << "no action from the script: the first";
    EXPECT_EQ(w->m_icons[3]->m_motion, 5);
    // The page buttons frame the page text; the first page has no previous one.
    EXPECT_LT(w->m_prevButton->m_x, 0);
    EXPECT_EQ(w->m_nextButton->m_y, 330 - 22);
    const int t = w->GetTextWidth("1 / 3", 5, 0, 12);
    EXPECT_EQ(w->m_nextButton->m_x, (246 - t) / 2 + t + 10);

    Page(w, 294);
    Page(w, 294);
    EXPECT_EQ(w->m_page, 3);
    EXPECT_EQ(Shown(w), (std::vector<int>{60, 61, 62, 63, 64}));
    EXPECT_LT(w->m_nextButton->m_x, 0) << "no page after the last";
    EXPECT_EQ(w->m_prevButton->m_y, 330 - 22);
    Page(w, 294);
    EXPECT_EQ(w->m_page, 3);
    Page(w, 260); // an icon's control id turns no page
    EXPECT_EQ(w->m_page, 3);
    Page(w, 293);
    EXPECT_EQ(Shown(w).front(), 30);
}

TEST_F(EmotionListWnd, OnlyAnIconOfTheShownPageIsHoveredOrPlayed) {
    Emotions(35);
    auto* w = Make<UIEmotionListWnd>(87);
    ASSERT_NE(w, nullptr);
    struct Case {
        int page, x, y, hover;
    } cases[] = {
        {1, 20, 30, 0},
        {1, 210, 30, 4},
        {1, 60, 80, 6},
        {1, 210, 290, 29},
        // The strip under the sixth row counts on to 30 and more: no emotion of the next page.
        {1, 20, 310, -1},
        {1, 210, 325, -1},
        {2, 20, 30, 0},
        {2, 210, 30, 4},
        // Below the last emotion of the last page.
        {2, 20, 80, -1},
        {2, 210, 80, -1},
    };
    for (const Case& c : cases) {
        while (w->m_page != c.page)
            Page(w, c.page > w->m_page ? 294 : 293);
        w->OnMouseMove(c.x, c.y);
        EXPECT_EQ(w->m_hover, c.hover) << c.page << " (" << c.x << ", " << c.y << ")";
        RunScriptLine("played = nil");
        w->OnLBtnDblClk(c.x, c.y);
        EXPECT_EQ(Global("played"), c.hover < 0 ? -1 : 30 * (c.page - 1) + c.hover);
    }
}

TEST_F(EmotionListWnd, AClickSendsTheWordToTheFocusedShortcutOrElseTheChatLine) {
    Emotions(35);
    auto* chat = Make<UINewChatWnd>(1);
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->m_chatEdit, nullptr);
    auto* w = Make<UIEmotionListWnd>(87);
    ASSERT_NE(w, nullptr);
    w->OnMouseMove(60, 80); // the seventh icon
    w->OnLBtnDown(60, 80);
    EXPECT_EQ(std::string(chat->m_chatEdit->GetText()), "/e6");

    auto* shortcuts = Make<UIEmotionWnd>(86);
    ASSERT_NE(shortcuts, nullptr);
    const std::string before = shortcuts->m_edits[3]->GetText();
    g_windowMgr.SetFocus(shortcuts->m_edits[2]);
    w->OnMouseMove(20, 30);
    w->OnLBtnDown(20, 30);
    EXPECT_EQ(std::string(shortcuts->m_edits[2]->GetText()), "/e0");
    EXPECT_EQ(std::string(chat->m_chatEdit->GetText()), "/e6") << "the shortcuts window takes it";
    // No field focused: the word goes nowhere.
    g_windowMgr.SetFocus(nullptr);
    w->OnMouseMove(210, 30);
    w->OnLBtnDown(210, 30);
    EXPECT_EQ(std::string(shortcuts->m_edits[2]->GetText()), "/e0");
    EXPECT_EQ(std::string(shortcuts->m_edits[3]->GetText()), before);
    EXPECT_EQ(std::string(chat->m_chatEdit->GetText()), "/e6");
    // A slot named outright, and one outside the ten.
    shortcuts->SetSlotText("/e9", 9);
    shortcuts->SetSlotText("/e10", 10);
    shortcuts->SetSlotText("/e10", -2);
    EXPECT_EQ(std::string(shortcuts->m_edits[9]->GetText()), "/e9");
    // The title bar drags; it sends no word.
    w->OnMouseMove(20, 30);
    g_windowMgr.SetFocus(shortcuts->m_edits[4]);
    w->OnLBtnDown(20, 10);
    EXPECT_NE(std::string(shortcuts->m_edits[4]->GetText()), "/e0");
    w->OnLBtnUp(20, 10);
}

TEST_F(EmotionListWnd, ASavedPlaceOffTheScreenFallsBackToTheDefault) {
    Emotions(3);
    auto* w = Make<UIEmotionListWnd>(87);
    ASSERT_NE(w, nullptr);
    struct Case {
        UIRectInfo rect;
        int x, y;
    } cases[] = {
        {{300, 120, 246, 330}, 300, 120}, {{1000, 120, 246, 330}, 200, 200}, {{300, 120, 0, 330}, 200, 200}};
    for (Case& c : cases) {
        w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&c.rect), 0, 0, 0);
        EXPECT_EQ((std::vector<int>{w->m_x, w->m_y}), (std::vector<int>{c.x, c.y})) << c.rect.x;
    }
    // The window writes its place into the last record it was given when it goes.
    w->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_FALSE(IsOpen(87));
}

TEST_F(EmotionListWnd, TheDemoScriptsListTwoPagesOfWordsFromTheMessageTable) {
    std::string script = "function c_GetMsgString(id) return 'm' .. id end\n"
                         "function c_ReqEmotion(n) played = n end\n";
    for (const mkclient::StartupFile& f : mkclient::StartupFiles())
        if (f.path.find("Emotion/EmotionList") != std::string::npos)
            script += f.content + "\n";
    RunScript(script);
    auto* w = Make<UIEmotionListWnd>(87);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_count, 35);
    EXPECT_EQ(w->PageText(), "1 / 2");
    EXPECT_EQ(w->m_icons[34]->m_action, 34);
    Page(w, 294);
    w->OnMouseMove(210, 30); // the last emotion
    auto* chat = Make<UINewChatWnd>(1);
    ASSERT_NE(chat, nullptr);
    w->OnLBtnDown(210, 30);
    EXPECT_EQ(std::string(chat->m_chatEdit->GetText()), "m776");
    w->OnLBtnDblClk(210, 30);
    EXPECT_EQ(Global("played"), 34);
}

} // namespace
} // namespace talktest
