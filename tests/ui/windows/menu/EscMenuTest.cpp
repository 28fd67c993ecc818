// The Esc menu by the player's state and what its buttons ask of the game, and the rebirth menu.
#include "../shortcut/ShortcutFixture.h"

#include "Golden.h"
#include "WindowPicture.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateMap.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/menu/UIEscOptionWnd.h"

#include <vector>

namespace {

using Messages = std::vector<std::pair<int, intptr_t>>;
using B = UIEscOptionWnd;

// These tests check which buttons the Esc menu (window 155) and the rebirth menu (window 129)
// offer, and which messages their buttons send to the game mode. For the layout, MadeWhilePlaying
// builds the menu directly with a game mode set as current, and Shown lists the visible buttons.
// For the actions, the spy's hook lets the window manager make the real menus by id, while a
// ModalAnswerMode records messages and answers question boxes. Closing takes effect in
// ProcessInput, so the tests run it before they look for the window.
class EscMenuTest : public ShortcutTest {
  protected:
    void SetUp() override {
        ShortcutTest::SetUp();
        m_spy.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id == 155)
                return std::make_unique<UIEscOptionWnd>();
            if (id == 129)
                return std::make_unique<UIRebirthWnd>();
            return nullptr;
        };
    }
    /// The menu made while the game mode runs.
    static UIEscOptionWnd* MadeWhilePlaying(CGameMode& game) {
        // The game mode is current only while the constructor runs, so what the menu needs from it
        // has to be read there and not in Create. The globals are reset afterwards because the
        // callers' game mode is a local object. The caller owns the returned window.
        g_modeMgr.m_mode = &game;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        auto* w = new UIEscOptionWnd();
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_modeType = 0;
        return w;
    }
    /// The buttons on the window (not parked off it), top to bottom, by control id.
    static std::vector<int> Shown(UIEscOptionWnd* w) {
        // The y coordinate comes first in the pair so that sorting gives the order from top to
        // bottom. A negative x marks a parked button.
        std::vector<std::pair<int, int>> at;
        for (UIBitmapButton* b : w->m_buttons)
            if (b->m_x >= 0)
                at.emplace_back(b->m_y, b->m_id);
        std::sort(at.begin(), at.end());
        std::vector<int> ids;
        for (const auto& [y, id] : at)
            ids.push_back(id);
        return ids;
    }
};

TEST_F(EscMenuTest, TheButtonsFollowThePlayersState) {
    // The height grows by 23 for each button: two buttons give 17 + 53, three give 17 + 76 and
    // five give 17 + 122.
    struct Case {
        const char* what;
        bool dead;
        int item;
        std::vector<int> buttons;
        int height;
        int mapProperty = 0; // 16 to 18 forbid the resurrection items
    } cases[] = {
        {"alive", false, 0, {348, 435, 347, 228, 162}, 17 + 122},
        {"dead", true, 0, {349, 162}, 17 + 53},
        {"dead with a resurrection item", true, 7621, {330, 349, 162}, 17 + 76},
        {"dead with the last resurrection item", true, 25310, {330, 349, 162}, 17 + 76},
        {"dead with another item", true, 501, {349, 162}, 17 + 53},
        {"dead with the item where property 16 forbids it", true, 7621, {349, 162}, 17 + 53, 16},
        {"dead with the item where property 18 forbids it", true, 6833, {349, 162}, 17 + 53, 18},
    };
    for (const Case& k : cases) {
        // The cases need a clean state: a resurrection item left from an earlier case would
        // wrongly add button 330 to the case with item 501.
        vel::test::ResetGameState();
        Script(kHotKeyScript);
        if (k.item)
            AddItem(Item(9, k.item, 2));
        // The flags are indexed from property 16, so 16 sets entry 0 and 18 sets entry 2.
        if (k.mapProperty)
            g_mapState.m_mapPropertyFlags[static_cast<size_t>(k.mapProperty - 16)] = 1;
        CGameMode game;
        game.m_isPlayerDead = k.dead ? 1 : 0;
        auto* w = MadeWhilePlaying(game);
        w->Create(280, 143);
        EXPECT_EQ(Shown(w), k.buttons) << k.what;
        EXPECT_EQ(w->m_h, k.height) << k.what;
        delete w;
    }
}

TEST_F(EscMenuTest, ButtonsAskTheGameModeAndCloseTheMenu) {
    // Only control 349 asks first. Answer 164 sends choice 0 and closes the menu, while 165 sends
    // nothing and leaves it open.
    struct Case {
        int control;
        int answer;
        Messages sent;
        bool closed;
        int boxes;
    } cases[] = {
        {348, 0, {{modemsg::kRestartOrQuitChoice, 1}}, true, 0},
        {228, 0, {{modemsg::kQuitRequest, 0}}, true, 0},
        {162, 0, {}, true, 0},
        {330, 0, {{modemsg::kRebirth, 0}}, true, 0},
        {349, 164, {{modemsg::kRestartOrQuitChoice, 0}}, true, 1},
        {349, 165, {}, false, 1},
    };
    for (const Case& k : cases) {
        // Each case starts with a new window manager, because the menu may still be open after a
        // refused question. The screen size and the spy are set up again before the menu is made.
        g_windowMgr = UIWindowMgr();
        g_windowMgr.SetScreenSize(640, 480);
        m_spy.Install();
        ModalAnswerMode mode;
        mode.m_answer = k.answer;
        UIWindow* w = g_windowMgr.MakeWindow(155);
        ASSERT_NE(w, nullptr);
        w->SendMsg(nullptr, 6, k.control, 0, 0, 0);
        g_windowMgr.ProcessInput();
        EXPECT_EQ(mode.m_messages, k.sent) << k.control;
        EXPECT_EQ(g_windowMgr.GetWindow(155) == nullptr, k.closed) << k.control;
        EXPECT_EQ(static_cast<int>(mode.m_boxes.size()), k.boxes) << k.control;
    }
}

TEST_F(EscMenuTest, CharacterSelectionClosesTheRecruitmentViewAndTheRoulette) {
    ModalAnswerMode mode;
    g_windowMgr.SetScreenSize(640, 480);
    // The two other windows are opened first, so the choice of character selection has something
    // to close besides the menu itself.
    for (int id : {164, 269})
        g_windowMgr.MakeWindow(id);
    UIWindow* w = g_windowMgr.MakeWindow(155);
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, 348, 0, 0, 0);
    g_windowMgr.ProcessInput();
    for (int id : {155, 164, 269})
        EXPECT_EQ(g_windowMgr.GetWindow(id), nullptr) << id;
}

TEST_F(EscMenuTest, TheRebirthMenuGoesWithoutAQuestionAndEnterChoosesCharacterSelection) {
    // Control 197 sends the same choice 0 as 349 in the Esc menu, but here no box may appear, and
    // every control closes the menu, even 162, which sends nothing.
    struct Case {
        int control;
        Messages sent;
    } cases[] = {
        {330, {{modemsg::kRebirth, 0}}},
        {197, {{modemsg::kRestartOrQuitChoice, 0}}},
        {229, {{modemsg::kRestartOrQuitChoice, 1}}},
        {228, {{modemsg::kQuitRequest, 0}}},
        {162, {}},
    };
    for (const Case& k : cases) {
        g_windowMgr = UIWindowMgr();
        g_windowMgr.SetScreenSize(640, 480);
        m_spy.Install();
        ModalAnswerMode mode;
        UIWindow* w = g_windowMgr.MakeWindow(129);
        ASSERT_NE(w, nullptr);
        w->SendMsg(nullptr, 6, k.control, 0, 0, 0);
        g_windowMgr.ProcessInput();
        EXPECT_EQ(mode.m_messages, k.sent) << k.control;
        EXPECT_TRUE(mode.m_boxes.empty()) << k.control;
        EXPECT_EQ(g_windowMgr.GetWindow(129), nullptr) << k.control;
    }
    ModalAnswerMode mode;
    UIWindow* w = g_windowMgr.MakeWindow(129);
    ASSERT_NE(w, nullptr);
    // Message 0 stands for Enter and must send what control 229 sends.
    w->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(mode.m_messages, (Messages{{modemsg::kRestartOrQuitChoice, 1}})) << "Enter";
}

TEST_F(EscMenuTest, TheDeadPlayersMenu) {
    CGameMode game;
    game.m_isPlayerDead = 1;
    // Item 7621 adds button 330, so the picture shows the three-button form of the dead player's
    // menu.
    AddItem(Item(9, 7621, 2));
    g_characterState.m_charId = 150001;
    auto* w = MadeWhilePlaying(game);
    w->Create(280, 143);
    EXPECT_TRUE(vel::test::golden::MatchesGolden("ui/windows/menu/golden/esc_dead.png",
                                                 vel::test::golden::ComposedPicture(*w),
                                                 vel::test::golden::UsedFontFiles()));
    // The window was never given to the window manager, so the test deletes it.
    delete w;
}

} // namespace
