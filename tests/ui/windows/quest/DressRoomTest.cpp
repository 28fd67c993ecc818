// The dress room: choices read from the data scripts (a list that never ends is cut), the
// player's own look chosen at first, the direction wrapping both ways, a choice of no line kept,
// and the headgear order with equal priorities.
#include "QuestWndFixture.h"

#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "state/GameStateData.h"
#include "state/GameStatePlayer.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIListBoxVariants.h"
#include "ui/windows/quest/UISecondCostumeWnd.h"

#include <lua.hpp>

namespace {

class DressRoom : public QuestWndFixture {
  protected:
    void SetUp() override {
        QuestWndFixture::SetUp();
        m_previousHook = GetDataHooks().mainScript;
        GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
    }
    void TearDown() override {
        QuestWndFixture::TearDown();
        GetDataHooks().mainScript = m_previousHook;
        g_dataState.m_luaScript.reset();
    }
    static void Script(const std::string& body) {
        auto lua = std::make_unique<CLuaScript>();
        lua->Open();
        luaL_dostring(lua->GetState(), body.c_str());
        lua_settop(lua->GetState(), 0);
        g_dataState.m_luaScript = std::move(lua);
    }
    static UISecondCostumeWnd* Open() {
        return dynamic_cast<UISecondCostumeWnd*>(g_windowMgr.MakeWindow(259));
    }
    std::function<CLuaScript*()> m_previousHook;
};

TEST_F(DressRoom, ListsComeFromTheScriptsAndStartAtThePlayersOwnLook) {
    // Two hair colours, three styles; body colours never stop answering; no costume list.
    Script("local colours = { {'Ash', 0}, {'Copper', 4} }\n"
           "function _get_DressHeadPaletteList(sex, i) local c = colours[i] if c then return c[1], c[2] end "
           "end\n"
           "local styles = { 'Short', 'Braid', 'Crest' }\n"
           "function _get_Headstylelist(sex, i) if styles[i] then return styles[i], i + 1 end end\n"
           "function _get_DressBodyPaletteList(sex, i) return 'Dye ' .. i, i end\n");
    g_playerState.m_nHairColor = 4;
    g_playerState.m_nHairStyle = 3;
    UISecondCostumeWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_choices[UISecondCostumeWnd::HAIR_COLOUR].size(), 2u);
    EXPECT_EQ(w->m_choices[UISecondCostumeWnd::BODY_COLOUR].size(),
              static_cast<size_t>(UISecondCostumeWnd::kMaxChoices));
    EXPECT_TRUE(w->m_choices[UISecondCostumeWnd::COSTUME_BODY].empty());
    EXPECT_EQ(w->m_chosen, (std::array<int, 4>{1, 1, 0, 0})) << "the player's colour 4 and style 3";
    EXPECT_EQ(w->ChosenValue(UISecondCostumeWnd::COSTUME_BODY), 0) << "an empty list gives 0";
    ASSERT_EQ(w->m_choiceList->Count(), 2);
    EXPECT_EQ(w->m_choiceList->m_selected, 1);

    // The style list, a line chosen, then a click on no line keeps it.
    w->SendMsg(w->m_categoryBox, 39, UISecondCostumeWnd::HAIR_STYLE, 0, 0, 0);
    EXPECT_EQ(w->m_choiceList->Count(), 3);
    w->m_choiceList->m_selected = 2;
    w->SendMsg(w->m_choiceList, 6, UISecondCostumeWnd::kChoiceList, 0, 0, 0);
    w->m_choiceList->m_selected = -1;
    w->SendMsg(w->m_choiceList, 6, UISecondCostumeWnd::kChoiceList, 0, 0, 0);
    EXPECT_EQ(w->ChosenValue(UISecondCostumeWnd::HAIR_STYLE), 4);
    w->OnDraw(); // no sprites in the folder: every layer is skipped, the window still paints
}

TEST_F(DressRoom, TheDirectionWrapsBothWays) {
    UISecondCostumeWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, UISecondCostumeWnd::kRight, 0, 0, 0);
    EXPECT_EQ(w->m_direction, 7);
    w->SendMsg(nullptr, 6, UISecondCostumeWnd::kLeft, 0, 0, 0);
    EXPECT_EQ(w->m_direction, 0);
}

TEST_F(DressRoom, HeadgearsDrawInPriorityOrderEachOnceEvenWhenPrioritiesTie) {
    using W = UISecondCostumeWnd;
    const struct {
        std::array<int, 3> priorities;
        std::array<int, 3> order; // what positions 3 to 5 draw
    } cases[] = {{{5, 5, 2}, {W::HEADGEAR3, W::HEADGEAR1, W::HEADGEAR2}},
                 {{30, 10, 20}, {W::HEADGEAR2, W::HEADGEAR3, W::HEADGEAR1}},
                 {{-1, -1, -1}, {W::HEADGEAR1, W::HEADGEAR2, W::HEADGEAR3}}};
    for (const auto& c : cases) {
        const auto order = W::LayerOrder(c.priorities);
        EXPECT_EQ((std::array<int, 3>{order[3], order[4], order[5]}), c.order) << c.priorities[0];
        EXPECT_EQ(order[W::BODY], W::BODY);
        EXPECT_EQ(order[W::GARMENT_OVER], W::GARMENT_OVER);
    }
}

} // namespace
