// The navigation window made by id: its views from the manager's flags, searching and the two
// lists, the route options, sharing a position, closing, the back and guide buttons, the road-icon
// style and user route files.
#include "NaviFixture.h"
#include "WindowPicture.h"

#include "3dlib/Texture.h"
#include "replay/ReplayMgr.h"
#include "replay/ReplayRecording.h"
#include "state/GameStateMap.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/navi/UIListBox_NaviSearch.h"
#include "ui/windows/navi/UINavigationHelpWnd.h"
#include "ui/windows/navi/UINavigationRuideWnd.h"
#include "ui/windows/navi/UINavigationroadiconWnd.h"
#include "world/World.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class NaviWindow : public NaviFixture {
  protected:
    /// Where a child sits, or "hidden".
    static std::string At(const UIWindow* w) {
        if (w->m_x == -1000 && w->m_y == -1000)
            return "hidden";
        return std::to_string(w->m_x) + "," + std::to_string(w->m_y);
    }
    static std::vector<std::string> Lines(const UIListBox_NaviSearch* list) { return list->m_items; }
    /// A focused window that keeps what sharing inserts.
    InsertSpy* FocusSpy() {
        auto* spy = new InsertSpy();
        spy->Create(10, 10);
        spy->m_id = 77;
        g_windowMgr.AddWindow(spy);
        g_windowMgr.SetFocus(spy);
        return spy;
    }
};

} // namespace

TEST_F(NaviWindow, EachViewFollowsTheManagersFlags) {
    struct Case {
        const char* what;
        std::function<void(UINavigationV4Wnd*)> reach; // what the player does from the search view
        int w, h;
        std::string close, maximise, resultList, entryList, searchEdit;
    } cases[] = {
        {"search view", [](UINavigationV4Wnd*) {}, 272, 338, "258,3", "hidden", "1,70", "139,166", "94,21"},
        {"route view", [this](UINavigationV4Wnd* w) { GuideToMira(w); }, 272, 338, "258,3", "hidden", "hidden",
         "hidden", "94,21"},
        {"map-pick view",
         [](UINavigationV4Wnd* w) {
             ASSERT_TRUE(g_navigationMgr.NavigateToMapPos("velmor", 60, 40));
             Click(w->m_shareButton);
         },
         272, 338, "258,3", "hidden", "hidden", "hidden", "94,21"},
        {"compact view", [](UINavigationV4Wnd* w) { Click(w->m_miniButton); }, 134, 61, "hidden", "102,2",
         "hidden", "hidden", "hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each view from the search view a fresh start shows.
        g_windowMgr.DeleteWindow(203);
        g_windowMgr.ProcessDeadWindows();
        CNavigationMgr& nav = g_navigationMgr;
        nav.ResetRoute(true);
        nav.m_compactView = false;
        nav.m_listView = 0;
        UINavigationV4Wnd* w = Open();
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(c.reach(w));
        EXPECT_EQ(w->m_w, c.w);
        EXPECT_EQ(w->m_h, c.h);
        EXPECT_EQ(At(w->m_closeButton), c.close);
        EXPECT_EQ(At(w->m_maximiseButton), c.maximise);
        EXPECT_EQ(At(w->m_compactCloseButton), c.w == 134 ? "119,2" : "hidden");
        EXPECT_EQ(At(w->m_resultList), c.resultList);
        EXPECT_EQ(At(w->m_entryList), c.entryList);
        EXPECT_EQ(At(w->m_searchEdit), c.searchEdit);
        EXPECT_EQ(w->m_show, 1);
    }
    // Made small again while the world map is open, the window docks into it and hides.
    ASSERT_NE(g_windowMgr.MakeWindow(140), nullptr);
    UINavigationV4Wnd* w = Open();
    Click(w->m_maximiseButton);
    ASSERT_FALSE(g_navigationMgr.m_windowHidden);
    Click(w->m_miniButton);
    EXPECT_TRUE(g_navigationMgr.m_windowHidden);
    EXPECT_EQ(w->m_show, 0) << "hidden while docked";
}

TEST_F(NaviWindow, MinimiseAndMaximiseSwitchTheCompactViewWithItsFade) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    Click(w->m_miniButton);
    EXPECT_TRUE(g_navigationMgr.m_compactView);
    EXPECT_EQ(w->m_w, 134);
    EXPECT_EQ(w->m_targetAlpha, 170);
    ClickAt(w, 10, 40);
    EXPECT_EQ(w->m_targetAlpha, 153) << "a release on the compact box dims it further";
    g_navigationMgr.m_windowHidden = true;
    Click(w->m_maximiseButton);
    EXPECT_FALSE(g_navigationMgr.m_compactView);
    EXPECT_FALSE(g_navigationMgr.m_windowHidden);
    EXPECT_EQ(w->m_w, 272);
    EXPECT_EQ(w->m_targetAlpha, 255);
}

TEST_F(NaviWindow, EnterSearchesLikeTheButtonAndTheListsShowGroupsAndEntries) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    Search(w, "");
    EXPECT_TRUE(g_navigationMgr.m_results.empty()) << "an empty field searches nothing";
    Search(w, "Mira");
    EXPECT_EQ(g_navigationMgr.m_text, "Mira");
    EXPECT_EQ(Lines(w->m_resultList), std::vector<std::string>{"[1]Mira"});
    EXPECT_EQ(w->m_resultList->m_keys, std::vector<int32_t>{2});
    EXPECT_EQ(w->m_resultCountText->m_fullText, plat::codepage::K("검색결과[1]"));
    EXPECT_TRUE(Lines(w->m_entryList).empty());

    ClickAt(w->m_resultList, 30, 4);
    EXPECT_EQ(g_navigationMgr.m_selectedGroup, 0);
    EXPECT_EQ(Lines(w->m_entryList), std::vector<std::string>{"velmor [40,50]"});
    EXPECT_EQ(w->m_entryList->m_selected, 0);
    EXPECT_EQ(g_navigationMgr.GetRouteTarget().kind, 2);
    EXPECT_EQ(g_navigationMgr.GetRouteTarget().GetObjectRecord(), m_mira);

    ClickAt(w->m_resultList, 30, 200); // below the lines: the list tells nobody
    EXPECT_EQ(w->m_resultList->m_selected, -1);
    EXPECT_EQ(Lines(w->m_entryList).size(), 1u);
    w->SendMsg(w->m_resultList, 6, UINavigationV4Wnd::kCtlResultList, 0, 0, 0);
    EXPECT_TRUE(Lines(w->m_entryList).empty()) << "a report without a selected line clears the entries";

    Search(w, "Dusk");
    EXPECT_EQ(Lines(w->m_resultList), std::vector<std::string>{"[1]Dusk Wolf"});
    ClickAt(w->m_resultList, 30, 4);
    EXPECT_EQ(Lines(w->m_entryList), std::vector<std::string>{plat::codepage::K("eastreach (많음)")})
        << "a monster's map with its amount word";
}

TEST_F(NaviWindow, BothCheckBoxesSetTheRouteOptions) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    g_navigationMgr.m_optItemRoutes = true;
    for (UICheckBox* box : {w->m_serviceBox, w->m_minimizeBox}) {
        if (box == w->m_minimizeBox)
            w->Relayout(); // the service box is shown in the search view only
        Click(box);
        EXPECT_EQ(box->m_state, 1);
        EXPECT_TRUE(g_navigationMgr.m_optServices);
        EXPECT_TRUE(g_navigationMgr.m_optAirship);
        EXPECT_FALSE(g_navigationMgr.m_optItemRoutes);
        Click(box);
        EXPECT_FALSE(g_navigationMgr.m_optServices);
        EXPECT_FALSE(g_navigationMgr.m_optAirship);
    }
    EXPECT_FALSE(g_navigationMgr.m_compactView) << "the Minimize box only sets route options";
}

TEST_F(NaviWindow, SharingPutsANavigationLinkIntoTheFocusedInput) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    // A cell past what two digits hold is shared as the farthest cell they hold.
    auto* far = new CNavi_Object(101, 0, "Far", nullptr, 5000, 4000, m_velmor);
    m_velmor->AddNpc(far);
    // The target is the search result clicked; sharing goes to the input that has the focus.
    const auto share = [&](const char* search) {
        Search(w, search);
        ClickAt(w->m_resultList, 30, 4);
        InsertSpy* spy = FocusSpy();
        Click(w->m_shareButton);
        std::vector<std::string> inserted = spy->m_inserted;
        g_windowMgr.RemoveWindow(spy);
        return inserted;
    };
    {
        InsertSpy* spy = FocusSpy();
        Click(w->m_shareButton);
        EXPECT_TRUE(spy->m_inserted.empty()) << "no route target shares nothing";
        g_windowMgr.RemoveWindow(spy);
    }
    struct Case {
        const char* what;
        const char* search;
        const char* text;
    } cases[] = {
        {"an NPC at its cell", "Mira", "<NAVIL>velmor0E0O</NAVIL>"},
        {"a monster by its map alone", "Dusk", "<NAVIL>eastreachg8g8</NAVIL>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(share(c.search), std::vector<std::string>{c.text}) << c.what;
    // The reader takes the coordinates from the last four characters before the closing tag.
    const std::vector<std::string> inserted = share("Far");
    ASSERT_EQ(inserted.size(), 1u);
    const std::string& link = inserted[0];
    std::string map;
    int x = 0, y = 0;
    ASSERT_TRUE(CTagCodec::ParseNaviLinkPayload(link, &map, &x, &y)) << link;
    EXPECT_EQ(map, "velmor") << link;
    EXPECT_EQ(x, 62 * 62 - 1) << link;
    EXPECT_EQ(y, 62 * 62 - 1) << link;
}

TEST_F(NaviWindow, AMapTargetIsSharedByClickingOnItsPicture) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    Search(w, "eastreach");
    ClickAt(w->m_resultList, 30, 4);
    ASSERT_EQ(g_navigationMgr.GetRouteTarget().GetMapRecord(), m_eastreach);
    InsertSpy* spy = FocusSpy();
    Click(w->m_shareButton);
    EXPECT_EQ(g_navigationMgr.m_listView, 2);
    EXPECT_EQ(w->m_hintDeadline, plat::TimeMs() + 5000);
    EXPECT_TRUE(spy->m_inserted.empty());
    // 300 × 200 cells: 300 / 265 cells a pixel, a band of 50 cells above the map.
    struct Case {
        int x, y;
        const char* text; // nullptr: nothing shared
    } cases[] = {{136, 179, "<NAVIL>eastreach2q1B</NAVIL>"},
                 {3, 46, nullptr},
                 {2, 200, nullptr},
                 {250, 250, "<NAVIL>eastreach4v0j</NAVIL>"},
                 {269, 312, nullptr}};
    for (const Case& c : cases) {
        spy->m_inserted.clear();
        ClickAt(w, c.x, c.y);
        EXPECT_EQ(spy->m_inserted, c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{})
            << c.x << "," << c.y;
    }
    EXPECT_EQ(g_navigationMgr.m_listView, 2) << "the view stays for further clicks";
}

// A route outlives map changes, whose unloading frees the pictures nobody drew for a while: the
// window draws its map picture afterwards from a live texture, not the freed one.
TEST_F(NaviWindow, TheMapPictureIsStillDrawnAfterAMapChangeUnloadedIt) {
    // The unloading of a map change, after a walk longer than the textures' idle time.
    auto mapChange = [] {
        plat::AdvanceTime(16000);
        CWorld world;
        world.Unload();
    };
    mapChange(); // earlier pictures of this name go
    WriteFiles(
        std::vector<mkclient::UiFile>{{std::string(mkclient::UiFolder()) + "map/eastreach.bmp",
                                       mkclient::Bmp24(64, 64, std::vector<uint32_t>(64 * 64, 0x0000FF))}});
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(g_navigationMgr.NavigateToMapPos("eastreach", 60, 40));
    w->SendMsg(nullptr, 6, UINavigationV4Wnd::kCtlShare, 0, 0, 0);
    ASSERT_EQ(g_navigationMgr.m_listView, 2);
    auto blue = [](uint32_t c) { return (c & 0xFF) > 200 && (c >> 8 & 0xFF) < 60 && (c >> 16 & 0xFF) < 60; };
    auto centre = [&] {
        const vel::test::golden::Image img = vel::test::golden::ComposedPicture(*w);
        return img.pixels[static_cast<size_t>(179) * static_cast<size_t>(img.width) + 136];
    };
    EXPECT_TRUE(blue(centre())) << std::hex << centre();
    const size_t before = g_texMgr.Count();
    mapChange();
    const size_t unloaded = g_texMgr.Count();
    ASSERT_LT(unloaded, before) << "the picture was unloaded";
    const uint32_t after = centre();
    EXPECT_TRUE(blue(after)) << std::hex << after;
    EXPECT_EQ(g_texMgr.Count(), unloaded + 1) << "the picture drawn is a texture the manager holds";
    g_windowMgr.RemoveAllWindows();
    g_windowMgr.ProcessInput();
    mapChange(); // this test's picture does not stay for the next
}

TEST_F(NaviWindow, ClosingAsksFirstWhileGuiding) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    GuideToMira(w);
    LeaveGame(); // the login mode answers the box
    struct Case {
        int answer;
        bool stays;
        int stateAfter;
    } cases[] = {{165, true, 2}, {164, true, 1}, {0, false, 0}};
    for (const Case& c : cases) {
        const int state = g_navigationMgr.GetState();
        m_mode->m_answer = c.answer;
        Click(w->m_closeButton);
        g_windowMgr.ProcessInput();
        EXPECT_EQ(g_windowMgr.GetWindow(203) == w, c.stays) << "state " << state << " answer " << c.answer;
        EXPECT_EQ(g_navigationMgr.GetState(), c.stateAfter);
        if (c.answer != 165) {
            EXPECT_EQ(g_navigationMgr.m_listView, 0);
        } else {
            EXPECT_EQ(g_navigationMgr.m_listView, 1);
        }
    }
}

TEST_F(NaviWindow, TheRoadIconStyleComesFromThePicker) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    g_navigationMgr.m_pathImageStyle = 3;
    for (int style : {0, 9, -1}) {
        w->SendMsg(nullptr, 40, style, 0, 0, 0);
        EXPECT_EQ(g_navigationMgr.m_pathImageStyle, 3) << style;
    }
    Click(w->m_roadIconButton);
    auto* picker = dynamic_cast<UINavigationroadiconWnd*>(g_windowMgr.GetWindow(306));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->m_x, w->m_x + 113);
    EXPECT_EQ(picker->m_selection->m_x, 36 * 3 - 26) << "framed on the current style";
    ClickAt(picker, 130, 80);
    EXPECT_EQ(g_navigationMgr.m_pathImageStyle, 8);
    EXPECT_EQ(g_navigationMgr.m_pathImages[0].find("navi_grid8_0") != std::string::npos, true);
    EXPECT_NE(w->m_roadIconButton->m_bitmapNames[0].find("btn_roadIocn_select8_normal.bmp"),
              std::string::npos);
    Click(w->m_roadIconButton);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(306), nullptr) << "the button toggles the picker";
}

TEST_F(NaviWindow, ARouteFileBecomesTheResultListThroughTheDropDown) {
    // The places written, and what each line should give (nothing for the refused lines).
    struct Place {
        std::string line;
        const char* group; // the result-list line, or nullptr when the line adds nothing
        const char* entry;
    } places[] = {
        {"velmor 150/150, Dedir, east gate", "[1] Dedir east gate", "Velmor Town [150,150]"},
        {"velmor,20/30", "[1]velmor", "Velmor Town [20,30]"},
        {"eastreach 7/8\r", "[1]eastreach", "Eastreach Fields [7,8]"},
        {"velmor 150,180", nullptr, nullptr},
        {"velmor 501/10", nullptr, nullptr},
        {"velmor /10", nullptr, nullptr},
        {"nowhere 1/1", nullptr, nullptr},
        {"velmor a/b", "[1]velmor", "Velmor Town [0,0]"},
    };
    std::string file;
    std::vector<std::string> groups;
    for (const Place& p : places) {
        file += p.line + "\n";
        if (p.group)
            groups.push_back(p.group);
    }
    WriteRouteFile("a_places.txt", file);
    WriteRouteFile("b_other.txt", "eastreach 1/1\n");
    WriteRouteFile("notes.dat", "velmor 2/2\n");

    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    Click(w->m_routeFileButton);
    EXPECT_EQ(w->m_routeFileNames, (std::vector<std::string>{"a_places.txt", "b_other.txt"}));
    UIWindow* dropDown = g_windowMgr.GetWindow(26);
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(dropDown->m_w, 160);
    EXPECT_EQ(dropDown->m_h, 32);
    int x = w->m_w - 165, y = 36;
    w->LocalToScreen(&x, &y);
    EXPECT_EQ(dropDown->m_x, x);
    EXPECT_EQ(dropDown->m_y, y);

    ClickAt(dropDown, 40, 8); // the first file
    EXPECT_EQ(Lines(w->m_resultList), groups);
    std::vector<std::string> entries;
    for (int line = 0; line < static_cast<int>(groups.size()); ++line) {
        w->SelectGroup(line);
        ASSERT_EQ(w->m_entryList->Count(), 1);
        entries.push_back(w->m_entryList->m_items[0]);
    }
    std::vector<std::string> expected;
    for (const Place& p : places)
        if (p.entry)
            expected.push_back(p.entry);
    EXPECT_EQ(entries, expected);

    // The list a replay keeps of the loaded places brings the same lines back without the file,
    // one group a place as the load made them.
    const std::vector<uint8_t> block = g_navigationMgr.WriteResultList();
    g_navigationMgr.ResetRoute(true);
    w->RefreshResultList();
    ASSERT_TRUE(Lines(w->m_resultList).empty());
    ASSERT_TRUE(g_navigationMgr.ReadResultList(block));
    g_navigationMgr.GroupResultsSingly();
    w->RefreshResultList();
    EXPECT_EQ(Lines(w->m_resultList), groups);
}

TEST_F(NaviWindow, AnUnreadableRouteFileKeepsTheResults) {
    WriteRouteFile("good.txt", "velmor 1/2\n");
    WriteRouteFile("huge.txt", "velmor 3/4\n" + std::string(2u << 20, ' '));
    WriteRouteFile("gone.txt", "velmor 5/6\n");
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->ListRouteFiles();
    ASSERT_EQ(w->m_routeFileNames, (std::vector<std::string>{"gone.txt", "good.txt", "huge.txt"}));
    ASSERT_TRUE(w->LoadRouteFile(1));
    ASSERT_EQ(g_navigationMgr.GetResultCount(), 1);
    std::filesystem::remove("Navigationdata/gone.txt");
    for (int index : {0, 2, 3, -1})
        EXPECT_FALSE(w->LoadRouteFile(index)) << index;
    ASSERT_EQ(g_navigationMgr.GetResultCount(), 1);
    EXPECT_EQ(g_navigationMgr.GetResult(0).x, 1);
    EXPECT_EQ(Lines(w->m_resultList), std::vector<std::string>{"[1]velmor"});
    // During playback the list's choice is not loaded: the recorded list arrives by itself.
    g_replayPlaying = 1;
    w->SendMsg(nullptr, 39, 1, 0, 0, 0);
    g_replayPlaying = 0;
    EXPECT_EQ(g_navigationMgr.GetResultCount(), 1);
}

TEST_F(NaviWindow, TheLayoutRecordIsKeptOnTheScreen) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->m_layoutRecord, nullptr);
    UIRectInfo& r = *w->m_layoutRecord;
    struct Case {
        int x, y, expanded;
        int storedX, storedY;
    } cases[] = {{-50, 10, 1, 0, 10}, {900, 700, 1, 1024 - 272, 768 - 338}, {900, 5, 0, 1024 - 228, 5}};
    for (const Case& c : cases) {
        r.extra[0] = c.expanded;
        w->UIWindow::Move(c.x, c.y);
        w->StoreInfo();
        EXPECT_EQ(r.x, c.storedX);
        EXPECT_EQ(r.y, c.storedY);
        EXPECT_EQ(r.w, 272);
        EXPECT_EQ(r.h, 338);
    }
}

TEST_F(NaviWindow, TheCrossHairFollowsTheMouseInsideThePicture) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(g_navigationMgr.NavigateToMapPos("velmor", 1000, 0));
    w->SendMsg(nullptr, 6, UINavigationV4Wnd::kCtlShare, 0, 0, 0);
    plat::AdvanceTime(UINavigationV4Wnd::kHintMs); // no hint over the picture
    auto draw = [w](int mx, int my) {
        int x = mx, y = my;
        w->LocalToScreen(&x, &y);
        g_mouse.m_x = x, g_mouse.m_y = y;
        w->OnDraw();
        const uint32_t* px = w->m_dc->GetPixels();
        return std::vector<uint32_t>(px, px + static_cast<size_t>(w->m_w * w->m_h));
    };
    const std::vector<uint32_t> plain = draw(-500, -500);
    auto at = [w](const std::vector<uint32_t>& px, int x, int y) {
        return px[static_cast<size_t>(y * w->m_w + x)];
    };
    struct Case {
        int mx, my;
        bool column, row; // a line along the column mx, along the row my
    } cases[] = {{3, 100, false, true},   {4, 100, true, true},   {268, 100, true, true},
                 {269, 100, false, true}, {100, 46, true, false}, {100, 47, true, true},
                 {100, 311, true, true},  {100, 312, true, false}};
    for (const Case& c : cases) {
        const std::vector<uint32_t> px = draw(c.mx, c.my);
        const int probeY = c.my < 150 ? 250 : 80, probeX = c.mx < 150 ? 200 : 60;
        EXPECT_EQ(at(px, c.mx, probeY) != at(plain, c.mx, probeY), c.column) << c.mx << "," << c.my;
        EXPECT_EQ(at(px, probeX, c.my) != at(plain, probeX, c.my), c.row) << c.mx << "," << c.my;
    }
}

TEST_F(NaviWindow, TheBackButtonSwitchesBetweenTheSearchAndTheRouteView) {
    // Mira's group is selected in the results; the Dusk Wolf is guided to when there is a target.
    struct Case {
        const char* what;
        bool target;
        int state, listView;
        int listViewAfter;
        const void* routeTarget; // the record the route target names afterwards
    } cases[] = {
        {"no target, search view: nothing", false, 0, 0, 0, m_eastreach},
        {"no target, route view: nothing", false, 2, 1, 1, m_eastreach},
        {"no target, map pick while guiding: the step", false, 2, 2, 1, nullptr},
        {"no target, map pick: the selected result", false, 1, 2, 0, m_mira},
        {"route view: the selected result", true, 2, 1, 0, m_mira},
        {"map pick without guidance: the selected result", true, 1, 2, 0, m_mira},
        {"search view: the step", true, 1, 0, 1, m_wolf},
        {"map pick while guiding: the step", true, 2, 2, 1, m_wolf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNavigationMgr& nav = g_navigationMgr;
        UINavigationV4Wnd* w = Open();
        ASSERT_NE(w, nullptr);
        nav.m_results = {NaviSearchResult(2, m_mira, 40, 50, "Mira")};
        nav.m_resultGroups = {{0}};
        nav.m_selectedGroup = nav.m_selectedColumn = 0;
        nav.m_currentTarget = c.target ? NaviSearchResult(3, m_wolf) : NaviSearchResult();
        nav.m_routeTarget = NaviSearchResult(1, m_eastreach);
        nav.m_state = c.state;
        nav.m_listView = c.listView;
        w->Relayout();
        w->SendMsg(nullptr, 6, UINavigationV4Wnd::kCtlBack, 0, 0, 0);
        EXPECT_EQ(nav.m_listView, c.listViewAfter);
        EXPECT_EQ(nav.m_routeTarget.record, c.routeTarget);
        EXPECT_EQ(At(w->m_resultList), c.listViewAfter == 0 ? "1,70" : "hidden");
        EXPECT_EQ(nav.m_state, c.state) << "the back button leaves the guidance alone";
    }
}

// Each list view the window's buttons leave is written into a recording's navigation block and
// comes back from it as it was, the share button's map-pick view too.
TEST_F(NaviWindow, TheListViewTheButtonsLeftComesBackFromARecording) {
    const SReplayBlock* block = nullptr;
    for (const SReplayBlock& b : ReplayBlocks())
        if (b.type == 23)
            block = &b;
    ASSERT_TRUE(block && block->write && block->read);
    struct Leave {
        ~Leave() { g_mapState.m_curMapName.clear(); }
    } leave;
    CNavigationMgr& nav = g_navigationMgr;
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    Search(w, "eastreach");
    ClickAt(w->m_resultList, 30, 4);
    ASSERT_EQ(nav.GetRouteTarget().GetMapRecord(), m_eastreach);

    std::vector<std::pair<int, std::vector<uint8_t>>> recorded;
    const auto step = [&](UIWindow* button, int view) {
        Click(button);
        EXPECT_EQ(nav.m_listView, view);
        recorded.emplace_back(view, block->write());
    };
    step(w->m_shareButton, 2); // pick a position on the map's picture
    step(w->m_backButton, 0);  // no destination yet: the search view again
    // On a map the tables do not know the guide stops at once, but keeps the destination it took.
    g_mapState.m_curMapName = "reef";
    Click(w->m_guideButton);
    ASSERT_EQ(nav.m_currentTarget.GetMapRecord(), m_eastreach);
    step(w->m_backButton, 1); // with a destination: the route view

    // Read back in the order written: each one changes the view the one before left.
    for (const auto& [view, bytes] : recorded) {
        EXPECT_GT(block->read(bytes), 0) << view;
        EXPECT_EQ(nav.m_listView, view);
    }
}

TEST_F(NaviWindow, TheGuideButtonGuidesOnlyToAnAdoptedDestination) {
    auto* gate = new CNavi_Link(200, 0, "gate", nullptr, 5, 5, m_velmor, m_eastreach, 1, 1);
    m_velmor->AddLink(gate);
    struct Case {
        const char* what;
        std::function<void()> before; // what the player did before pressing the guide
        const void* current;          // the current target's record afterwards
        int listView;
    } cases[] = {
        // Guiding shows the route's first step; the guide pressed on it keeps the destination.
        {"a route step is no destination",
         [this] {
             ChooseTarget("Eastreach Fields");
             StandOn("velmor", 20, 20);
             Click(Open()->m_guideButton);
             ASSERT_EQ(g_navigationMgr.GetRouteTarget().kind, 6);
         },
         m_eastreach, 1},
        {"nothing to adopt", [] {}, nullptr, 0},
        {"a player's map without records",
         [this] {
             ChooseTarget("Eastreach Fields");
             g_mapState.m_curMapName = "reef";
         },
         m_eastreach, 0},
        // Guided there, then standing on the destination map: the guide arrives at once and shows
        // the route view.
        {"the map the player is on",
         [this] {
             ChooseTarget("Eastreach Fields");
             StandOn("velmor", 20, 20);
             Click(Open()->m_guideButton);
             StandOn("eastreach", 20, 20);
             ChooseTarget("Eastreach Fields");
         },
         nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each from what a fresh start shows.
        g_windowMgr.DeleteWindow(203);
        g_windowMgr.ProcessDeadWindows();
        CNavigationMgr& nav = g_navigationMgr;
        nav.ResetRoute(true);
        nav.ClearSearch();
        nav.m_listView = 0;
        LeaveGame();
        g_mapState.m_curMapName.clear();
        UINavigationV4Wnd* w = Open();
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(c.before());
        Click(w->m_guideButton);
        EXPECT_EQ(nav.m_currentTarget.record, c.current);
        EXPECT_EQ(nav.m_listView, c.listView);
        EXPECT_EQ(At(w->m_resultList), c.listView == 0 ? "1,70" : "hidden");
    }
    g_mapState.m_curMapName.clear();
}

TEST_F(NaviWindow, TheRouteListNamesEachStepAndTheDestinationAgainOnEveryRefresh) {
    CNavigationMgr& nav = g_navigationMgr;
    // Velmor's gate to Eastreach, and from Eastreach a bridge on to the harbour.
    auto* harbor = new CNavi_Map(2, "harbor", "Harbor", 100, 100, CNavi_Map::kOrdinaryMap);
    nav.AddMap(harbor);
    auto* gate = new CNavi_Link(200, 0, "gate", nullptr, 5, 6, m_velmor, m_eastreach, 1, 1);
    m_velmor->AddLink(gate);
    auto* bridge = new CNavi_Link(201, 0, "bridge", nullptr, 7, 8, m_eastreach, harbor, 2, 2);
    m_eastreach->AddLink(bridge);
    gate->AddOnward({bridge, 9});
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* what;
        std::function<void()> choose; // the destination as the player picks it
        std::vector<std::string> lines;
        std::vector<int32_t> keys;
    } cases[] = {
        {"a cell of the player's map: the destination alone",
         [] { ASSERT_TRUE(g_navigationMgr.NavigateToMapPos("velmor", 60, 40)); }, {"velmor (60 40)"}, {300}},
        {"a whole map through the gate", [this] { ChooseTarget("Eastreach Fields"); }, {"velmor (5 6)", "eastreach"},
         {100, 300}},
        {"a whole map over the gate and the bridge", [this] { ChooseTarget("Harbor"); },
         {"velmor (5 6)", "eastreach (7 8)", "harbor"}, {100, 200, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.choose());
        StandOn("velmor", 20, 20);
        Click(w->m_guideButton);
        ASSERT_EQ(nav.GetState(), 2);
        g_windowMgr.DeleteWindow(314);
        g_windowMgr.ProcessDeadWindows();
        auto* list = dynamic_cast<UINavigationRuideWnd*>(g_windowMgr.MakeWindow(314));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Lines(list->m_routeList), c.lines);
        EXPECT_EQ(list->m_routeList->m_keys, c.keys);
        // Refreshed by the manager or by its own button, the list is written anew, not added to.
        for (const auto& [msg, control] : {std::pair{60, 0}, std::pair{6, 313}}) {
            list->SendMsg(nullptr, msg, control, 0, 0, 0);
            EXPECT_EQ(Lines(list->m_routeList), c.lines) << msg;
            EXPECT_EQ(list->m_routeList->m_keys, c.keys) << msg;
        }
        LeaveGame();
        Click(w->m_backButton);
    }
    UIWindow* list = g_windowMgr.GetWindow(314);
    ASSERT_NE(list, nullptr);
    list->SendMsg(nullptr, 6, 178, 0, 0, 0);
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(314), nullptr);
}

namespace {

TEST_F(NaviWindow, AClickOnAnEntryLineMakesItTheRouteTarget) {
    // A second Mira, in Eastreach: one group of two entries.
    auto* second = new CNavi_Object(100, 0, "Mira", nullptr, 70, 80, m_eastreach);
    m_eastreach->AddNpc(second);
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    Search(w, "Mira");
    ASSERT_EQ(Lines(w->m_resultList).size(), 1u);
    ClickAt(w->m_resultList, 30, 4);
    ASSERT_EQ(Lines(w->m_entryList).size(), 2u);
    EXPECT_EQ(g_navigationMgr.GetRouteTarget().GetObjectRecord(), m_mira) << "the group's first entry";

    int y = 0;
    while (y < w->m_entryList->m_h && w->m_entryList->LineAt(30, y) != 1)
        ++y;
    ASSERT_LT(y, w->m_entryList->m_h) << "no second line";
    ClickAt(w->m_entryList, 30, y + 2);
    EXPECT_EQ(w->m_entryList->m_selected, 1);
    EXPECT_EQ(g_navigationMgr.GetRouteTarget().GetObjectRecord(), second);
    EXPECT_EQ(Lines(w->m_entryList)[1].rfind("eastreach [70,80]", 0), 0u) << Lines(w->m_entryList)[1];

    // Below the lines the list selects nothing and the target stays.
    ClickAt(w->m_entryList, 30, w->m_entryList->m_h - 2);
    EXPECT_EQ(g_navigationMgr.GetRouteTarget().GetObjectRecord(), second);
}

} // namespace

namespace {

/// Clicks the close button (control 178) of the open window of an id; whether the window is gone
/// after the manager's next pass.
::testing::AssertionResult ClosedByItsCloseButton(int id) {
    UIWindow* w = g_windowMgr.GetWindow(id);
    if (!w)
        return ::testing::AssertionFailure() << "window " << id << " is not open";
    UIWindow* close = nullptr;
    for (UIWindow* child : w->m_children)
        if (child->m_id == 178)
            close = child;
    if (!close)
        return ::testing::AssertionFailure() << "window " << id << " has no close button";
    vel::test::ClickAt(close, close->m_w / 2, close->m_h / 2);
    g_windowMgr.ProcessInput();
    if (g_windowMgr.GetWindow(id))
        return ::testing::AssertionFailure() << "window " << id << " is still open";
    return ::testing::AssertionSuccess();
}

TEST_F(NaviWindow, TheHelpButtonTogglesTheHelpAndItsCloseButtonShutsIt) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->m_helpButton, nullptr);
    Click(w->m_helpButton);
    auto* help = dynamic_cast<UINavigationHelpWnd*>(g_windowMgr.GetWindow(229));
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->m_textViewer, nullptr);
    ASSERT_FALSE(help->m_textViewer->m_items.empty());
    EXPECT_EQ(help->m_textViewer->m_items.front().rfind(std::string(GetMsgString(2241)).substr(0, 10), 0), 0u)
        << help->m_textViewer->m_items.front();
    // Under the title bar, the text page keeps its light grey where no text is.
    const vel::test::golden::Image picture = vel::test::golden::ComposedPicture(*help);
    EXPECT_EQ(picture.pixels[static_cast<size_t>((help->m_h - 8) * picture.width + help->m_w - 20)] &
                  0xFFFFFF,
              0xD2D2D2u);
    Click(w->m_helpButton);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(229), nullptr) << "the button toggles the help";

    Click(w->m_helpButton);
    EXPECT_TRUE(ClosedByItsCloseButton(229));
}

TEST_F(NaviWindow, TheRoadIconPickersCloseButtonShutsIt) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    Click(w->m_roadIconButton);
    EXPECT_TRUE(ClosedByItsCloseButton(306));
    EXPECT_EQ(g_navigationMgr.m_pathImageStyle, 1) << "closing chooses no style";
}

} // namespace

namespace {

TEST_F(NaviWindow, AResultListLongerThanItsBoxDrawsTheNavigationScrollBar) {
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Warden " + std::to_string(10 + i);
        m_velmor->AddNpc(new CNavi_Object(100, 0, name.c_str(), nullptr, 10 + i, 20, m_velmor));
    }
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    Search(w, "Warden");
    ASSERT_EQ(Lines(w->m_resultList).size(), 40u);
    UIScrollBar* bar = w->m_resultList->m_vertBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->m_range, 0) << "forty lines do not fit";
    // The bar's column shows the bar's pictures, not the colour key it starts from.
    const vel::test::golden::Image picture = vel::test::golden::ComposedPicture(*w);
    int x = bar->m_w / 2, y = bar->m_h / 2;
    bar->LocalToScreen(&x, &y);
    x -= w->m_x, y -= w->m_y;
    EXPECT_NE(picture.pixels[static_cast<size_t>(y * picture.width + x)] & 0xFFFFFF, 0xFF00FFu);
}

} // namespace

TEST_F(NaviWindow, AKindChosenInTheComboBoxRegroupsTheResults) {
    UINavigationV4Wnd* w = Open();
    ASSERT_NE(w, nullptr);
    Search(w, "r"); // velmor and eastreach, and Mira
    const std::vector<std::string> all = Lines(w->m_resultList);
    ASSERT_EQ(all.size(), 3u);
    UIComboBoxDefWnd* combo = w->m_kindCombo;
    ASSERT_NE(combo->m_list, nullptr);
    // The drop button unfolds the list; a click on a line chooses the kind.
    const auto choose = [&](int line) {
        ClickAt(combo, 2, 2);
        ASSERT_EQ(combo->m_unfolded, 1);
        UIComboBoxEx* list = combo->m_list;
        ClickAt(list, 10, line * list->m_lineHeight + list->m_lineHeight / 2);
        EXPECT_EQ(combo->m_unfolded, 0);
    };
    choose(2);
    EXPECT_EQ(g_navigationMgr.m_category, 2);
    EXPECT_EQ(Lines(w->m_resultList), std::vector<std::string>{"[1]Mira"});
    choose(1);
    EXPECT_EQ(Lines(w->m_resultList), (std::vector<std::string>{"[1]velmor", "[1]eastreach"}));
    choose(0);
    EXPECT_EQ(Lines(w->m_resultList), all);
}
