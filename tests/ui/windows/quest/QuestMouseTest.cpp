// The quest and event windows as the mouse reaches them: names in balloons over the roulette's
// slots, the achievement gauges and the attendance grid; the item description from the right
// button; lists turned by the wheel; windows carried by their title bars; the illustration drawn
// and let go; the quest detail pages' narrow bar and the portrait's pointer.
#include "MouseGestures.h"
#include "QuestWndFixture.h"
#include "TestActor.h"

#include "3dlib/DC.h"
#include "Contents/CheckAttendance/CheckAttendanceMgr.h"
#include "data/tables/ItemTables.h"
#include "mode/game/GameMode.h"
#include "res/BitmapRes.h"
#include "state/GameStateWindows.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/windows/item/UIItemCollectionWnd.h"
#include "ui/windows/quest/RoulletteMgr.h"
#include "ui/windows/quest/UIAchPages.h"
#include "ui/windows/quest/UIAchievementWnd.h"
#include "ui/windows/quest/UICaptchaWnds.h"
#include "ui/windows/quest/UICheckAttendanceWnd.h"
#include "ui/windows/quest/UIEventIcons.h"
#include "ui/windows/quest/UIIllustWnds.h"
#include "ui/windows/quest/UIMacroReporterWnd.h"
#include "ui/windows/quest/UIRenewDetailQuestInfoWnd.h"
#include "ui/windows/quest/UIRenewQuestWnd.h"
#include "ui/windows/quest/UIRoulletteWnd.h"
#include "world/World.h"
#include <algorithm>

namespace {

using namespace vel::test;

// Reaches the quest and event windows through played mouse gestures instead of direct messages.
// HoverAt, RightClickAt, ClickAt, WheelAt and DragAt act at coordinates inside the given window,
// and the results are read from the mode's help balloon, the item description window 12, or the
// window's own position and pixels. Balloon and description outlive the gesture that made them, so
// they are cleared between checks. Tests that create a manager or swap the mode also undo that
// themselves.
class QuestMouse : public QuestWndFixture {
  protected:
    /// The lines of the mode's help balloon, joined; empty when none is shown.
    std::string Balloon() const {
        // The lines are joined without a separator, so a text wrapped over several lines can be
        // compared as one.
        std::string text;
        if (mode.m_helpBalloon)
            for (const std::string& line : mode.m_helpBalloon->m_lines)
                text += line;
        return text;
    }
    // Deletes the balloon and nulls the pointer, so that the next Balloon() shows what the next
    // hover did and not an older text.
    void ClearBalloon() {
        delete mode.m_helpBalloon;
        mode.m_helpBalloon = nullptr;
    }
    /// The item the description window shows, 0 when it is not open.
    static int DescribedItem() {
        // Window 12 is looked up afresh each time, and 0 stands for a description that did not
        // open.
        auto* w = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(12));
        return w ? w->m_item.GetItemId() : 0;
    }
    // Deleting is completed in ProcessDeadWindows. Without that pass a later DescribedItem() could
    // still find the old window and report its item.
    static void CloseDescription() {
        g_windowMgr.DeleteWindow(12);
        g_windowMgr.ProcessDeadWindows();
    }
    /// Pixels of a colour (red-green-blue) in a window's bitmap.
    static int CountColour(UIWindow* w, uint32_t rgb) {
        int n = 0;
        // The top byte of a pixel is masked off, so the comparison looks at the colour alone.
        for (int i = 0; i < w->m_w * w->m_h; ++i)
            n += (w->m_dc->GetPixels()[i] & 0xFFFFFF) == rgb;
        return n;
    }
};

} // namespace

TEST_F(QuestMouse, TheRoulettesSlotsAndPrizeAreNamedAndDescribedUnderThePointer) {
    // Starts from an empty manager, because prizes left by an earlier one would fill the same
    // slots.
    CRoulletteMgr::DestroyInstance();
    ASSERT_TRUE(CRoulletteMgr::CreateInstance());
    // Row 0 gets nine prizes, columns 0 to 8, of the same item with counts 1 to 9. The other item
    // lies in row 1 and is also set as the prize won, so the two names tell a slot from the prize
    // field.
    for (int16_t column = 0; column <= 8; ++column)
        g_roulletteMgr->AddPrize({0, column, 501, static_cast<uint16_t>(column + 1)});
    g_roulletteMgr->AddPrize({1, 0, 1201, 1});
    g_roulletteMgr->SetPrize(1201);
    auto* w = dynamic_cast<UIRoulletteWnd*>(g_windowMgr.MakeWindow(UIRoulletteWnd::kWindowId));
    ASSERT_NE(w, nullptr);
    // The names the balloons show, whichever of the two the records use.
    for (const auto& [id, name] : {std::pair<int, const char*>{501, "Healing Draught"}, {1201, "Knife"}}) {
        ItemDescTable()[id].identifiedName = name;
        ItemDescTable()[id].unidentifiedName = name;
    }
    // Copied from the manager's own prize record, so that GetDisplayName chooses between the
    // identified and unidentified name under the same conditions as in the window.
    CItemRecord draught = g_roulletteMgr->m_prizeItem, knife = g_roulletteMgr->m_prizeItem;
    draught.SetItemId(501);
    knife.SetItemId(1201);

    // Row 0, column 0 lies at (158..185, 344..370); the prize at (60..88, 133..163).
    HoverAt(w, 170, 350);
    EXPECT_EQ(Balloon(), draught.GetDisplayName());
    ClearBalloon();
    HoverAt(w, 70, 140);
    EXPECT_EQ(Balloon(), knife.GetDisplayName());
    ClearBalloon();
    HoverAt(w, 120, 250);
    EXPECT_EQ(Balloon(), "") << "no slot there";

    // Tried before any description has been open, so 0 here means that the click opened nothing.
    RightClickAt(w, 120, 250);
    EXPECT_EQ(DescribedItem(), 0);
    RightClickAt(w, 170, 350);
    EXPECT_EQ(DescribedItem(), 501);
    CloseDescription();
    RightClickAt(w, 70, 140);
    EXPECT_EQ(DescribedItem(), 1201);
    CloseDescription();
    // The manager and the item tables are global; the names written above must not reach other
    // tests.
    CRoulletteMgr::DestroyInstance();
    ClearItemTables();
}

TEST_F(QuestMouse, TheAttendanceGridDescribesADaysRewardOnTheRightButton) {
    folder.Write("System/CheckAttendance.lub", "function main()\n"
                                               "  InsertCheckAttendanceConfig(20261201, 20261231)\n"
                                               "  InsertCheckAttendanceReward(1, '501', 1)\n"
                                               "  InsertCheckAttendanceReward(2, '1201', 1)\n"
                                               "  return true, 'good'\nend\n");
    // The script has to be on disk before the new instance loads it.
    CCheckAttendanceMgr::DestroyInstance();
    ASSERT_TRUE(CCheckAttendanceMgr::CreateInstance());
    auto* w = dynamic_cast<UICheckAttendanceWnd*>(g_windowMgr.MakeWindow(UICheckAttendanceWnd::kWindowId));
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 34, 30, 0, 0, 0);
    // The second slot starts at 85 + 3 = 88, so x 98 is ten pixels inside it, while 86 falls in
    // the three-pixel gap.
    RightClickAt(w, 85 + 3 + 10, 120);
    EXPECT_EQ(DescribedItem(), 1201) << "the second day's slot";
    CloseDescription();
    RightClickAt(w, 86, 120);
    EXPECT_EQ(DescribedItem(), 0) << "between two slots";
    // y 164 lies in a lower row of the grid, whose days have no entry in the script; it gives
    // rewards for days 1 and 2.
    RightClickAt(w, 40, 159 + 5);
    EXPECT_EQ(DescribedItem(), 0) << "a day without a reward";
    CCheckAttendanceMgr::DestroyInstance();
}

TEST_F(QuestMouse, AnAchievementsGaugesNameTheirCountsAndItsRewardIsDescribed) {
    auto* w = dynamic_cast<UIAchievementWnd*>(g_windowMgr.MakeWindow(270));
    ASSERT_NE(w, nullptr);
    // The counts are set before the category is opened, so the view finds them when it first shows
    // 101.
    Progress(101, false, {2, 5, 0});
    // Category 1 from the tab column: six achievements in five rows; 101 is shown first.
    ClickAt(w->m_tab, 30, 45);
    ASSERT_EQ(w->m_category, 1);
    UIAchListWnd* list = w->m_list;
    ASSERT_EQ(list->m_ids.size(), 6u);
    ASSERT_EQ(list->m_scrollable, 1);
    // One wheel notch is 120, negative towards the end of the list. Six entries in five rows leave
    // 6 - 5 = 1 step, so m_first goes from 0 to 1.
    WheelAt(list, 100, 100, -120);
    EXPECT_EQ(list->m_first, 1) << "three rows asked, one there is";
    WheelAt(list, 100, 100, 120);
    EXPECT_EQ(list->m_first, 0);

    UIAchViewWnd* view = w->m_view;
    ASSERT_EQ(view->m_selectedId, 101);
    UICustomGageBar* gage = view->m_gages[0];
    ASSERT_EQ(gage->m_show, 1);
    HoverAt(gage, 10, 5);
    EXPECT_NE(Balloon().find("( 2 / 5 )"), std::string::npos) << Balloon();

    UIToolTipBitmapWnd* reward = view->m_rewards[2];
    ASSERT_EQ(reward->m_show, 1);
    EXPECT_EQ(reward->m_itemId, 501);
    reward->DrawTree(false);
    RightClickAt(reward, 2, 2);
    EXPECT_EQ(DescribedItem(), 0) << "beside the icon";
    RightClickAt(reward, 25, 20);
    EXPECT_EQ(DescribedItem(), 501);
    CloseDescription();

    // A title reward names itself in its balloon; a click on a row shows its achievement.
    ClearBalloon();
    const auto at = std::find(list->m_ids.begin(), list->m_ids.end(), 103);
    ASSERT_NE(at, list->m_ids.end());
    // The row on screen is the place in the list less the first row shown. It must fall within the
    // five visible rows, or the click below would miss the entry.
    const int row = static_cast<int>(at - list->m_ids.begin()) - list->m_first;
    ASSERT_GE(row, 0);
    ASSERT_LT(row, 5);
    // Rows are 81 pixels high and the click aims at the middle: row 2 would be hit at 81 * 2 + 40
    // = 202.
    ClickAt(list, 150, 81 * row + 40);
    ASSERT_EQ(view->m_selectedId, 103);
    ASSERT_EQ(view->m_rewards[0]->m_show, 1);
    HoverAt(view->m_rewards[0], 10, 10);
    EXPECT_EQ(Balloon(), view->m_rewards[0]->m_balloon);
}

TEST_F(QuestMouse, TheReportListTurnsByTheWheelAndTheWindowIsCarriedUnlessPicking) {
    CGameMode game;
    // The window looks targets up in the current mode's world, so the local game mode must be
    // installed before SetTarget is called.
    g_modeMgr.m_mode = &game;
    g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    game.m_world = new CWorld();
    std::vector<TestActor*> actors;
    auto* w = dynamic_cast<UIMacroReporterWnd*>(g_windowMgr.MakeWindow(286));
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 12; ++i) {
        auto* actor = new TestActor();
        actor->m_gid = 300 + i;
        actor->SetJob(0);
        game.m_world->m_actorList.push_back(actor);
        game.m_actorNames[300 + i] = "Tova" + std::to_string(i);
        w->SetTarget(300 + i);
    }
    ASSERT_EQ(w->m_scrollable, 1);
    WheelAt(w, 150, 120, -120);
    // Twelve targets in ten rows leave two steps, fewer than one notch asks for.
    EXPECT_EQ(w->m_firstRow, 2) << "three rows asked, two there are";
    WheelAt(w, 150, 120, 120);
    EXPECT_EQ(w->m_firstRow, 0);

    const int x0 = w->m_x, y0 = w->m_y;
    // The pointer goes from (60, 8) to (90, 48), so the window must move by the same 30 and 40.
    DragAt(w, 60, 8, 90, 48);
    EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(x0 + 30, y0 + 40));
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr) << "the release lets the mouse go";
    // Picking: the title bar no longer carries it.
    w->m_pickBox->SetCheck(1);
    DragAt(w, 60, 8, 120, 88);
    // The same place as after the first drag, though this one went 60 to the right and 80 down.
    EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(x0 + 30, y0 + 40));

    // The windows go while the game mode is still current, then the actors, and last the mode
    // pointer. That pointer must be put back before the function ends, because game is a local
    // variable.
    g_windowMgr.RemoveAllWindows();
    g_windowMgr.ProcessInput();
    for (CGameActor* a : game.m_world->m_actorList)
        delete a;
    game.m_world->m_actorList.clear();
    g_modeMgr.m_mode = &mode;
    g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
}

TEST_F(QuestMouse, AFramedIllustrationIsDrawnCarriedAndLetGoWhenClosed) {
    const std::string ui = mkclient::UiFolder();
    folder.Write(ui + "Illust/aldric.bmp", mkclient::Bmp24(60, 80, std::vector<uint32_t>(60 * 80, 0x3050A0)));
    auto* w = dynamic_cast<UIIllustWnd*>(g_windowMgr.MakeWindow(UIIllustWnd::kWindowId));
    ASSERT_NE(w, nullptr);
    // As the game mode shows an illustration of placement type 3: a title bar and a close button.
    w->SendMsg(nullptr, 34, -1, 0, 0, 0);
    w->SendMsg(nullptr, 34, -2, 0, 0, 0);
    w->SendMsg(nullptr, 78, reinterpret_cast<intptr_t>("aldric.bmp"), 0, 0, 0);
    w->SendMsg(nullptr, 34, 3, 0, 0, 0);
    w->DrawTree(false);
    EXPECT_EQ(CountColour(w, 0x3050A0), 60 * 80) << "the whole picture under the title bar";
    // What the height has beyond the picture's 80 rows is the title bar, so the picture's first
    // row is top.
    const int top = w->m_h - 80;
    // Pixels are stored row by row: row times width plus column gives the point ten pixels into
    // the picture both ways.
    EXPECT_EQ(w->m_dc->GetPixels()[(top + 10) * w->m_w + 10] & 0xFFFFFF, 0x3050A0u);
    const int x0 = w->m_x, y0 = w->m_y;
    DragAt(w, 20, 5, 70, 45);
    EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(x0 + 50, y0 + 40));

    // Closed, it gives its picture back to the resource manager.
    const size_t cached = InstanceCResMgr().GetCachedCount();
    g_windowMgr.DeleteWindow(UIIllustWnd::kWindowId);
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(UIIllustWnd::kWindowId), nullptr);
    EXPECT_EQ(InstanceCResMgr().GetCachedCount(), cached - 1);
}

TEST_F(QuestMouse, TheDetailPagesHaveANarrowBarAndTheWindowIsCarriedByItsTitleBar) {
    // The quest is filled in directly at id 1, the id that ShowQuest is given below. The sprite,
    // map and position are what the portrait is built from.
    CQuestInfo& q = quests->OngoingAt(1);
    q.active = true;
    q.title = "Boars";
    q.summary = "Hunt in the fields.";
    q.descriptions = {"The fields are overrun."};
    q.npcSprite = "nobody_here";
    q.npcMap = "velmor";
    q.npcX = 120;
    q.npcY = 84;
    auto* quest = dynamic_cast<UIRenewQuestWnd*>(g_windowMgr.MakeWindow(321));
    ASSERT_NE(quest, nullptr);
    auto* d = dynamic_cast<UIRenewDetailQuestInfoWnd*>(g_windowMgr.MakeWindow(322));
    ASSERT_NE(d, nullptr);
    // Before and after a quest is shown, the pages' vertical bars are nine pixels wide at the right.
    for (UIScrollWnd* page :
         {static_cast<UIScrollWnd*>(d->m_ongoing), static_cast<UIScrollWnd*>(d->m_recommended)}) {
        EXPECT_EQ(page->m_vBarWidth, 9);
        ASSERT_NE(page->m_vScrollBar, nullptr);
        // The page is 342 wide, so a bar of nine pixels starts at 333.
        EXPECT_EQ(page->m_vScrollBar->m_x, 342 - 9);
    }
    d->ShowQuest(1, false);
    // Checked again because showing a quest may rebuild the page, and a rebuilt bar must keep the
    // narrow width.
    ASSERT_NE(d->m_ongoing->m_vScrollBar, nullptr);
    EXPECT_EQ(d->m_ongoing->m_vScrollBar->m_x, 342 - 9);
    d->DrawTree(false);

    // The portrait: the hand pointer over it.
    UINpcSprWnd* portrait = nullptr;
    // The portrait is found by its type among the page's contents.
    for (const auto& [child, pos] : d->m_ongoing->m_contentPos)
        if (auto* p = dynamic_cast<UINpcSprWnd*>(child))
            portrait = p;
    ASSERT_NE(portrait, nullptr);
    // The portrait leads to the quest's character.
    EXPECT_EQ(portrait->m_naviName, "velmor");
    EXPECT_EQ(std::make_pair(portrait->m_naviX, portrait->m_naviY), std::make_pair(120, 84));
    portrait->DrawTree(false);
    // Set to a value the hover does not give, so that the 2 below must come from this hover.
    mode.m_cursorAction = -1;
    HoverAt(portrait, 10, 10);
    EXPECT_EQ(mode.m_cursorAction, 2);

    const int x0 = d->m_x, y0 = d->m_y;
    DragAt(d, 100, 8, 80, 58);
    EXPECT_EQ(std::make_pair(d->m_x, d->m_y), std::make_pair(x0 - 20, y0 + 50));
    // This drag starts at y 200, well below the title bar, so the window must stay where the first
    // drag left it.
    DragAt(d, 100, 200, 140, 240);
    EXPECT_EQ(std::make_pair(d->m_x, d->m_y), std::make_pair(x0 - 20, y0 + 50)) << "only the title bar";
}

TEST_F(QuestMouse, TheMileageDrawsTheTimeItCountsDown) {
    auto* w = dynamic_cast<UIMileageWnd*>(g_windowMgr.MakeWindow(UIMileageWnd::kWindowId));
    ASSERT_NE(w, nullptr);
    // 12 points are below the full mark, at which the clock would stand still, and an elapsed time
    // of 0 leaves the whole hour to count down.
    w->SendMsg(nullptr, 34, 1, 12, 0, 1);
    // Forces a complete redraw and returns a copy of the pixels. A pointer would not do, since the
    // next drawing goes into the same bitmap.
    const auto picture = [w] {
        w->InvalidateAll();
        w->DrawTree(false);
        return std::vector<uint32_t>(w->m_dc->GetPixels(), w->m_dc->GetPixels() + w->m_w * w->m_h);
    };
    const std::vector<uint32_t> tenMinutes = picture();
    // Two drawings without any time between them must match; otherwise the difference found below
    // would prove nothing about the clock.
    EXPECT_EQ(tenMinutes, picture()) << "drawn again alike";
    plat::AdvanceTime(61000);
    w->OnProcess();
    // 61 seconds off the hour leave 3600 - 61 = 3539, which is 58 * 60 + 59.
    ASSERT_EQ(w->TimeText(), "58 : 59");
    EXPECT_NE(picture(), tenMinutes);
}

TEST_F(QuestMouse, TheCaptchaPreviewShowsOnWhiteAndClosesFromItsButton) {
    auto* w = dynamic_cast<UICaptchaPreviewWnd*>(g_windowMgr.MakeWindow(UICaptchaPreviewWnd::kWindowId));
    ASSERT_NE(w, nullptr);
    w->DrawTree(false);
    // The second pixel from the left in the last row but one, a spot near the corner where the
    // background shows.
    EXPECT_EQ(w->m_dc->GetPixels()[(w->m_h - 2) * w->m_w + 1] & 0xFFFFFF, 0xFFFFFFu);
    UIWindow* close = nullptr;
    // The button is found by its id, so the test does not depend on the order of the children.
    for (UIWindow* c : w->Children())
        if (c->m_id == UICaptchaPreviewWnd::kClose)
            close = c;
    ASSERT_NE(close, nullptr);
    // The coordinates are the button's own, so (0, 0) is its top left corner and still counts as a
    // hit.
    ClickAt(close, 0, 0);
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(UICaptchaPreviewWnd::kWindowId), nullptr);
}
