/*
 * Runs the navigation window as a view on the shared navigation manager, which holds the results,
 * their groups, the selection and the view state. The controls are created once and parked off
 * screen; the layout methods then move in those the current view needs. Input arrives in SendMsg,
 * OnControl passes it to a handler, and the handler changes the manager before it refreshes the
 * lists or the layout. A search fills the group list, a group fills the entry list, and an entry
 * becomes the target to guide to or share. View 0 shows results, 1 the route and 2 a map picture
 * on which a click picks the cell to share.
 */
#include "ui/windows/navi/UINavigationV4Wnd.h"

#include "3dlib/Renderer.h"
#include "Contents/PrivateAirplane/PrivateAirplaneMgr.h"
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "app/FileHelpers.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "data/tables/WorldViewData.h"
#include "mode/game/GameMode.h"
#include "navi/NavigationMgr.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "replay/ReplayMgr.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/navi/NaviRouteFile.h"
#include "ui/windows/navi/UIListBox_NaviSearch.h"
#include "ui/windows/navi/UIPrivateAirplaneWnd.h"
#include "ui/windows/worldmap/UIVmMapWnd.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Controls are hidden by moving them here, not by a show flag, so a layout only has to move in
// what it wants seen.
constexpr int kHidden = -1000;
/// Group lines were built in a 50-byte buffer; longer ones are cut at a whole character.
constexpr size_t kLineBytes = 49;
/// The map picture of the map-pick view: its corner and the side the clicks are scaled by.
constexpr int kPickLeft = 3, kPickTop = 46, kPickRight = 269, kPickBottom = 312;
constexpr float kPickSide = 265.0f;

CNavigationMgr& Nav() { return g_navigationMgr; }

// Null when the world map is not open, so callers test the result before use.
UIVmMapWnd* WorldMap() { return dynamic_cast<UIVmMapWnd*>(g_windowMgr.GetWindow(kWndVmMap)); }

std::string Navi3(const char* file) { return UiFolderPrefix() + "navigation_interface3\\" + file; }
std::string Ui(const char* path) { return UiFolderPrefix() + path; }

/// A bitmap button of three named states (the fourth, disabled, when given), sized by its
/// pictures and parked out of sight.
UIBitmapButton* AddButton(UIWindow* parent, int id, const std::string& normal, const std::string& hover,
                          const std::string& pressed, int toolTip, const std::string& disabled = {}) {
    auto* b = new UIBitmapButton();
    b->SetBitmapName(normal.c_str(), 0);
    b->SetBitmapName(hover.c_str(), 1);
    b->SetBitmapName(pressed.c_str(), 2);
    if (!disabled.empty())
        b->SetBitmapName(disabled.c_str(), 3);
    // The pictures have to be set first because the size comes from them; the lower bound of 1
    // keeps the button from being created with no area when a picture gives no size.
    b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
    b->m_id = id;
    b->Move(kHidden, kHidden);
    // A negative id means no tooltip; the move button uses this.
    if (toolTip >= 0)
        b->SetToolTip(GetMsgString(toolTip));
    parent->AddChild(b);
    return b;
}

UICheckBox* AddCheck(UIWindow* parent, const char* text, int state, int toolTip) {
    auto* box = new UICheckBox();
    box->Create(110, 12);
    box->SetBitmapsAndText(Ui("checkbox_1.bmp").c_str(), Ui("checkbox_0.bmp").c_str(), text);
    box->SetCheckSilent(state);
    box->SetToolTip(GetMsgString(toolTip));
    box->Move(kHidden, kHidden);
    parent->AddChild(box);
    return box;
}

/// The text cut to `bytes` at a whole character of the code page.
std::string CutToBytes(const std::string& text, size_t bytes) {
    if (text.size() <= bytes)
        return text;
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    const char* p = begin;
    while (p < end) {
        const char* next = UICharNext(p, end);
        // The first test ends the loop if the step does not advance. The second stops before a
        // character that would cross the limit: with a limit of 49 and a two-byte character
        // starting at offset 48, next is 50 bytes in, so 48 bytes are kept.
        if (next <= p || static_cast<size_t>(next - begin) > bytes)
            break;
        p = next;
    }
    return std::string(begin, p);
}

// Picks the word for the highest threshold reached, so the tests must run from large to small: 60
// gives message 2450, 20 gives 2451, and anything below 5 gives 2453.
const char* AmountWord(int amount) {
    if (amount >= 100)
        return GetMsgString(2449);
    if (amount >= 50)
        return GetMsgString(2450);
    if (amount >= 20)
        return GetMsgString(2451);
    if (amount >= 5)
        return GetMsgString(2452);
    return GetMsgString(2453);
}

// The leading space lets the result be appended straight to a name: 120 and 65 give " [120,65]".
std::string Cell(int x, int y) { return " [" + std::to_string(x) + "," + std::to_string(y) + "]"; }

// Gives an empty name for a null object as well as for one without a map, so labels can be built
// without testing first.
std::string MapNameOf(const CNavi_Object* o) {
    const CNavi_Map* map = o ? o->GetMap() : nullptr;
    return map ? map->GetName() : std::string();
}

// Falls back to the window manager's size while there is no renderer.
int ScreenW() { return g_renderer ? g_renderer->GetWidth() : g_windowMgr.m_screenWidth; }
int ScreenH() { return g_renderer ? g_renderer->GetHeight() : g_windowMgr.m_screenHeight; }
} // namespace

UINavigationV4Wnd::~UINavigationV4Wnd() = default;

// Creates each control once and stores its pointer; later methods only move and fill them.
// Relayout has to stay last because it uses the lists, buttons and texts without testing for null.
void UINavigationV4Wnd::OnCreate(int, int) {
    CNavigationMgr& nav = Nav();
    m_compactCloseButton = AddButton(this, kCtlClose, Navi3("btn_close_normal.bmp"),
                                     Navi3("btn_close_over.bmp"), Navi3("btn_close_press.bmp"), 3045);
    m_maximiseButton = AddButton(this, kCtlMaximise, Navi3("btn_maximize_normal.bmp"),
                                 Navi3("btn_maximize_over.bmp"), Navi3("btn_maximize_press.bmp"), 2203);
    m_minimizeBox = AddCheck(this, "Minimize", 0, 2204);

    m_roadIconButton = new UIBitmapButton();
    m_roadIconButton->m_id = kCtlRoadIcon;
    // Needs m_roadIconButton to be set already and has to run before Create, since it loads the
    // pictures that give the button its size. A stored style outside 1 to 8 loads none.
    SetRoadIconStyle(nav.m_pathImageStyle);
    m_roadIconButton->Create(std::max(m_roadIconButton->m_bitmapWidth, 1),
                             std::max(m_roadIconButton->m_bitmapHeight, 1));
    m_roadIconButton->SetToolTip(GetMsgString(3211));
    m_roadIconButton->Move(kHidden, kHidden);
    AddChild(m_roadIconButton);

    m_routeListButton =
        AddButton(this, kCtlRouteList, Navi3("btn_roadlistwnd_normal.bmp"), Navi3("btn_roadlistwnd_over.bmp"),
                  Navi3("btn_roadlistwnd_press.bmp"), 3205);

    m_resultList = new UIListBox_NaviSearch();
    m_resultList->Create(0, 0, 138, 244, 0);
    m_resultList->m_id = kCtlResultList;
    m_resultList->Move(kHidden, kHidden);
    AddChild(m_resultList);
    m_entryList = new UIListBox_NaviSearch();
    m_entryList->Create(0, 0, 132, 80, 0);
    m_entryList->m_backRed = 240, m_entryList->m_backGreen = 244, m_entryList->m_backBlue = 253;
    m_entryList->m_id = kCtlEntryList;
    m_entryList->Move(kHidden, kHidden);
    AddChild(m_entryList);

    // Starts from the manager's current option; the check box case in OnControl writes it back.
    m_serviceBox = AddCheck(this, "service", nav.m_optServices ? 1 : 0, 3212);

    const std::string plane = Ui("private_airplane\\");
    m_shareButton = AddButton(this, kCtlShare, plane + "btn_share_normal.bmp", plane + "btn_share_over.bmp",
                              plane + "btn_share_press.bmp", 3206);
    m_guideButton = AddButton(this, kCtlGuide, plane + "btn_find_normal.bmp", plane + "btn_find_over.bmp",
                              plane + "btn_find_press.bmp", 2197);
    m_moveButton = AddButton(this, kCtlMove, plane + "btn_move_normal.bmp", plane + "btn_move_over.bmp",
                             plane + "btn_move_press.bmp", -1);

    m_resultCountText = new UIStaticText();
    m_resultCountText->Create(100, 20);
    m_resultCountText->SetText(GetMsgString(3207));
    m_resultCountText->SetColor(0, 0, 0);
    m_resultCountText->Move(kHidden, kHidden);
    AddChild(m_resultCountText);

    m_closeButton = AddCloseButton(GetMsgString(3045), 0);
    m_miniButton = AddMiniButton(GetMsgString(2204), 0);
    const std::string help = Ui("navigation_interface\\");
    m_helpButton = AddButton(this, kCtlHelp, help + "NaviHelp_off.bmp", help + "NaviHelp_on.bmp",
                             help + "NaviHelp_on.bmp", 2205);
    m_routeFileButton =
        AddButton(this, kCtlRouteFile, Navi3("btn_Navidata_Open_normal.bmp"),
                  Navi3("btn_Navidata_Open_over.bmp"), Navi3("btn_Navidata_Open_press.bmp"), 2201);

    m_searchEdit = new UIBitmapEditCtrl();
    m_searchEdit->Create(113, 18);
    m_searchEdit->SetMaxLength(30);
    m_searchEdit->SetBitmap(Navi3("bg_search.bmp"));
    m_searchEdit->m_id = kCtlSearchEdit;
    m_searchEdit->Move(kHidden, kHidden);
    AddChild(m_searchEdit);
    // The disabled state reuses the normal picture, so the button looks the same in both.
    m_searchButton =
        AddButton(this, kCtlSearch, Navi3("btn_searchbar_normal.bmp"), Navi3("btn_searchbar_over.bmp"),
                  Navi3("btn_searchbar_press.bmp"), 2196, Navi3("btn_searchbar_normal.bmp"));
    m_backButton = AddButton(this, kCtlBack, Navi3("bt_back.bmp"), Navi3("bt_back_on.bmp"),
                             Navi3("bt_back_on.bmp"), 3208, Navi3("bt_back.bmp"));

    m_kindCombo = new UIComboBox_BmpWnd();
    m_kindCombo->m_listHeight = 67;
    m_kindCombo->m_backRed = m_kindCombo->m_backGreen = m_kindCombo->m_backBlue = 232;
    m_kindCombo->Setup(61, 18, Navi3("dropdown_on").c_str(), Navi3("bg_combo.bmp").c_str());
    if (m_kindCombo->m_text)
        m_kindCombo->m_text->SetColor(100, 100, 100);
    // The position of a line is the value OnChoice stores as the manager's category, so the order
    // of these ids cannot change on its own.
    for (int id : {2206, 2207, 2208, 2209})
        m_kindCombo->AddItem(GetMsgString(id), 0);
    m_kindCombo->Select(nav.m_category);
    m_kindCombo->Move(kHidden, kHidden);
    AddChild(m_kindCombo);

    Relayout();
}

// Parks all children, including the title bar buttons, so each layout must move back everything it
// wants to show.
void UINavigationV4Wnd::HideAll() {
    for (UIWindow* child : m_children)
        child->Move(kHidden, kHidden);
}

// Brings size, positions, visibility and both lists in line with the manager's state. Callers
// change the state first and then call this, as it reads the flags only here.
void UINavigationV4Wnd::Relayout() {
    CNavigationMgr& nav = Nav();
    if (nav.m_compactView) {
        Resize(kCompactWidth, kCompactHeight);
        HideAll();
        // The offsets count from the right edge, so Resize has to come before the moves.
        m_compactCloseButton->Move(m_w - 15, 2);
        m_maximiseButton->Move(m_w - 32, 2);
    } else {
        Resize(kWidth, kHeight);
        // Views 1 and 2 share the same controls; only view 0 adds the lists and their buttons.
        if (nav.m_listView == 0)
            LayoutSearchView();
        else
            LayoutRouteView();
    }
    // The hidden flag is applied again on each layout, which is why maximising clears it before
    // calling Relayout.
    SetShow(nav.m_windowHidden ? 0 : 1);
    RefreshResultList();
    // Refills the entry list from the group already remembered, so a change of layout keeps the
    // user's place.
    SelectGroup(nav.m_selectedGroup);
    nav.PreparePreview();
    nav.GetStepMapDisplayName();
    nav.GetStepPlainText();
    nav.GetDestinationText();
    nav.GetStepText();
    nav.GetDestinationShortText();
    Invalidate();
}

void UINavigationV4Wnd::LayoutSearchView() {
    // The search view is the route view's bars with the result list and its buttons.
    LayoutRouteView();
    // These moves must follow LayoutRouteView, whose HideAll would park the controls again.
    m_resultCountText->Move(20, 48);
    m_resultList->Move(1, 70);
    m_entryList->Move(139, 166);
    m_serviceBox->Move(146, 247);
    m_shareButton->Move(145, 263);
    m_guideButton->Move(207, 263);
    m_moveButton->Move(145, 288);
    Invalidate();
}

// Places the bars only and leaves the manager's view number alone; callers set that themselves.
// The title buttons follow the window's width, the rest sit at fixed positions.
void UINavigationV4Wnd::LayoutRouteView() {
    HideAll();
    const int w = m_w;
    m_helpButton->Move(w - 42, 3);
    m_closeButton->Move(w - 14, 3);
    m_miniButton->Move(w - 28, 3);
    m_kindCombo->Move(29, 21);
    m_searchEdit->Move(94, 21);
    m_searchButton->Move(207, 21);
    m_routeFileButton->Move(236, 21);
    m_backButton->Move(4, 21);
    m_roadIconButton->Move(237, 317);
    m_minimizeBox->Move(9, 321);
    m_routeListButton->Move(203, 317);
    Invalidate();
}

// Rebuilds the group list with one line per group that has results. The first result stands for
// its whole group and gives both the label and the icon key.
void UINavigationV4Wnd::RefreshResultList() {
    CNavigationMgr& nav = Nav();
    m_resultList->ClearItems();
    m_resultList->Invalidate();
    for (const std::vector<int>& group : nav.m_resultGroups) {
        if (group.empty())
            continue;
        const NaviSearchResult r = nav.GetResult(group.front());
        std::string label;
        // Kinds 0 and 1 take their label from a map record, 2 and 3 from an object record; a
        // missing record leaves the label empty but still adds the line.
        if (r.kind == 0 || r.kind == 1) {
            if (const CNavi_Map* map = r.GetMapRecord())
                label = map->GetName();
        } else if (r.kind == 2 || r.kind == 3) {
            if (const CNavi_Object* o = r.GetObjectRecord())
                label = o->GetName();
        }
        // A name carried by a kind 0 result replaces the map's name.
        if (r.kind == 0 && !r.name.empty())
            label = r.name;
        // A group of three results labelled X reads "[3]X". The count is part of the text that is
        // cut to the byte limit, so a long name loses its end, not its count.
        const std::string line = "[" + std::to_string(group.size()) + "]" + label;
        m_resultList->AddItem(CutToBytes(line, kLineBytes).c_str(), r.kind);
        m_resultList->Invalidate();
    }
    // Counts groups, not single results.
    m_resultCountText->SetText(
        FormatMsgText(GetMsgString(3210), {static_cast<int>(nav.m_resultGroups.size())}).c_str());
    Invalidate();
}

// Makes a group current and lists its results. The entry list is cleared before any early return,
// so it never keeps lines of an earlier group.
void UINavigationV4Wnd::SelectGroup(int line) {
    CNavigationMgr& nav = Nav();
    m_entryList->Invalidate();
    m_entryList->ClearItems();
    if (nav.m_resultGroups.empty())
        return;
    // Stored before the range check, so -1 is remembered as no selection and a later Relayout also
    // ends with an empty entry list. With no groups at all the old value stays.
    nav.m_selectedGroup = line;
    if (line < 0 || line >= static_cast<int>(nav.m_resultGroups.size()))
        return;
    for (int index : nav.m_resultGroups[static_cast<size_t>(line)]) {
        const NaviSearchResult r = nav.GetResult(index);
        std::string label;
        const CNavi_Object* o = r.GetObjectRecord();
        // A result with -1000 in both coordinates is named after its object instead of its map,
        // whatever its kind, so this test has to come before the tests on kind.
        if (r.x == -1000 && r.y == -1000) {
            if (o) {
                label = o->GetName();
                // The high part of the id serves as the amount. 30 adds the word of message 2451
                // in brackets; 0 or less adds nothing.
                if (o->GetIdHigh() > 0)
                    label += std::string(" (") + AmountWord(o->GetIdHigh()) + ")";
            }
        } else if (r.kind == 0 || r.kind == 1) {
            // Entries use the map's display name, while the group list uses GetName.
            if (const CNavi_Map* map = r.GetMapRecord())
                label = map->GetDisplayName();
        } else if (r.kind == 2 && o) {
            // Kind 2 shows map and cell; kind 3 below shows the map and an amount word but no
            // cell.
            const auto [x, y] = o->GetPosition();
            label = MapNameOf(o) + Cell(x, y);
        } else if (r.kind == 3 && o) {
            label = MapNameOf(o);
            if (o->GetIdHigh() > 0)
                label += std::string(" (") + AmountWord(o->GetIdHigh()) + ")";
        }
        // Applies after whichever branch ran: a kind 0 result on map X at 50, 60 reads "X
        // [50,60]".
        if (r.kind == 0)
            label += Cell(r.x, r.y);
        m_entryList->AddItem(label.c_str(), r.kind);
        m_entryList->Invalidate();
    }
    Invalidate();
}

// Makes an entry of the current group the target and shows it on the world map if that is open. A
// line of -1 means nothing is selected and changes nothing.
void UINavigationV4Wnd::SelectEntry(int line) {
    if (line == -1)
        return;
    CNavigationMgr& nav = Nav();
    nav.m_selectedColumn = line;
    // When the manager does not accept the line, the first entry is tried instead.
    if (!nav.SelectGroupedResult()) {
        nav.m_selectedColumn = 0;
        nav.SelectGroupedResult();
    }
    // Read back from the manager rather than from the parameter, so the highlight follows the
    // fallback to entry 0.
    m_entryList->m_selected = nav.m_selectedColumn;
    m_entryList->Invalidate();
    if (UIVmMapWnd* map = WorldMap())
        map->ShowNavigationTarget();
    Invalidate();
}

// Stores the style for route pictures and swaps the button's own pictures to match. Values outside
// 1 to 8 leave everything as it was.
void UINavigationV4Wnd::SetRoadIconStyle(int style) {
    if (style < 1 || style > 8)
        return;
    CNavigationMgr& nav = Nav();
    nav.m_pathImageStyle = style;
    if (m_roadIconButton) {
        const char* states[] = {"normal", "over", "press"};
        for (int i = 0; i < 3; ++i) {
            char name[64];
            // The style is a single digit after the check above, so the longest name has 31
            // characters and fits the buffer. The loop index is also the picture slot: 0 normal, 1
            // hover, 2 pressed.
            std::snprintf(name, sizeof name, "btn_roadIocn_select%d_%s.bmp", style, states[i]);
            m_roadIconButton->SetBitmapName(Navi3(name).c_str(), i);
        }
        m_roadIconButton->Invalidate();
    }
    nav.BuildPathImageNames();
}

// Builds a link tag for the cell and hands it to the window that has the focus, after trying to
// move the focus to the chat input where needed.
void UINavigationV4Wnd::ShareLocation(const std::string& mapName, int x, int y) {
    const std::string text = CTagCodec::MakeNaviLinkTag(mapName, x, y);
    auto* chat = dynamic_cast<UINewChatWnd*>(g_windowMgr.GetWindow(WID_CHAT));
    UIWindow* input = chat ? static_cast<UIWindow*>(chat->m_chatEdit) : nullptr;
    UIWindow* focus = g_windowMgr.GetFocus();
    // Focus outside the search box is respected, so the link can go to another text field. The
    // chat is toggled here only if its input has the focus while chat mode is off.
    if (focus && focus->m_id != kCtlSearchEdit) {
        if (chat && focus == input && !g_windowMgr.m_chatMode)
            chat->ToggleInput();
    } else if (chat) {
        // With no focus, or with the search box focused, the chat takes over: chat mode only needs
        // the focus set, otherwise the input is toggled.
        if (g_windowMgr.m_chatMode)
            g_windowMgr.SetFocus(input);
        else
            chat->ToggleInput();
    }
    // Asked again because the steps above may have moved the focus. The receiver gets a pointer
    // into a local string, which is gone once this method returns.
    if (UIWindow* target = g_windowMgr.GetFocus())
        target->SendMsg(this, kMsgInsertNaviLink, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0);
}

bool UINavigationV4Wnd::IsResultPanelOpen() const { return !Nav().m_compactView && Nav().m_listView == 0; }

// Reads the folder anew and opens a drop-down list of the files. The lines go in in the order of
// m_routeFileNames, so the line number that comes back in OnChoice is an index into that vector
// and the two must stay in step.
void UINavigationV4Wnd::ListRouteFiles() {
    if (g_windowMgr.GetWindow(kWndComboBox))
        g_windowMgr.DeleteWindow(kWndComboBox);
    ClearRouteFileNames();
    ListFilesToVector(m_routeFileNames, NaviRouteFile::kFolder, NaviRouteFile::kPattern);
    if (m_routeFileNames.empty())
        return;
    UIWindow* list = g_windowMgr.MakeWindow(kWndComboBox);
    if (!list)
        return;
    for (const std::string& name : m_routeFileNames)
        list->SendMsg(this, kMsgAddLine, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
    list->SendMsg(this, kMsgStyle, 0, 0, 0, 0);
    // 16 pixels a line, at most ten lines: 3 files give a height of 48, 12 files give 160.
    list->Resize(160, std::min(16 * static_cast<int>(m_routeFileNames.size()), 160));
    // Names this window as the receiver of the choice, which then reaches LoadRouteFile through
    // OnChoice.
    list->SendMsg(this, kMsgSetTarget, kWndNavigationV4, 0, 0, 0);
    // The list is 160 wide, so this leaves 5 pixels to the window's right edge. It is a window of
    // its own, hence the change to screen coordinates.
    int x = m_w - 165, y = 36;
    LocalToScreen(&x, &y);
    list->Move(x, y);
}

// Replaces the current results with those of a route file and returns whether the file was read.
// The index comes from the drop-down list and is checked against the names read last.
bool UINavigationV4Wnd::LoadRouteFile(int index) {
    if (index < 0 || index >= static_cast<int>(m_routeFileNames.size()) ||
        m_routeFileNames[static_cast<size_t>(index)].empty())
        return false;
    const std::string& name = m_routeFileNames[static_cast<size_t>(index)];
    std::string bytes;
    const NaviRouteFile::Result read =
        NaviRouteFile::Read(std::string(NaviRouteFile::kFolder) + name, &bytes);
    // A failed read leaves before ClearResults, so the old results stay in place.
    if (read != NaviRouteFile::kRead) {
        plat::LogLine("route file " + name + " " + NaviRouteFile::Describe(read));
        return false;
    }
    CNavigationMgr& nav = Nav();
    nav.ClearResults();
    for (const std::vector<std::string>& words : NaviRouteFile::Split(bytes))
        nav.AddRouteFileLine(words);
    nav.GroupResultsSingly();
    // Puts the results themselves in the replay, since playback does not read the file.
    if (nav.GetResultCount() > 0)
        RecordReplayChunk(911, nav.WriteResultList());
    RefreshResultList();
    // OnControl has no case for this id; sending it records the event in the replay after the
    // results.
    SendMsg(this, kMsgControl, kCtlRouteFileLoaded, 0, 0, 0);
    return true;
}

intptr_t UINavigationV4Wnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    switch (msg) {
    case kMsgEnter:
        // Enter counts only from the search box and only with text in it. It is sent on as the
        // search button's control message, so the replay records both ways alike.
        if (sender && sender == m_searchEdit && m_searchEdit->GetTextLength() >= 1)
            SendMsg(m_searchEdit, kMsgControl, kCtlSearch, 0, 0, 0);
        return 0;
    case kMsgControl:
        OnControl(static_cast<int>(a), b, c, d);
        return 0;
    case kMsgLayout:
        RestoreLayout(reinterpret_cast<UIRectInfo*>(a));
        return 0;
    case kMsgChoice:
        OnChoice(sender, static_cast<int>(a));
        return 0;
    case kMsgStyle:
        SetRoadIconStyle(static_cast<int>(a));
        return 0;
    default:
        return 0;
    }
}

void UINavigationV4Wnd::OnControl(int id, intptr_t b, intptr_t c, intptr_t d) {
    // The lists record their event once the line is settled.
    if (id != kCtlResultList && id != kCtlEntryList)
        RecordReplayEvent(id, static_cast<int32_t>(b), static_cast<int32_t>(c), static_cast<int32_t>(d));
    CNavigationMgr& nav = Nav();
    switch (id) {
    case kCtlRoadIcon:
        // Works as a toggle: a false result means there was no window to close, so one is made.
        if (!g_windowMgr.DeleteWindow(kWndNavigationroadicon))
            g_windowMgr.MakeWindow(kWndNavigationroadicon);
        break;
    case kCtlRouteFile:
        ListRouteFiles();
        break;
    case kCtlMaximise:
        nav.m_compactView = false;
        StartFade(255);
        nav.m_windowHidden = false;
        Relayout();
        break;
    case kCtlClose:
        OnClose();
        break;
    case kCtlMinimise:
        nav.m_compactView = true;
        StartFade(170);
        if (UIVmMapWnd* map = WorldMap())
            map->LayoutSearchControls();
        Relayout();
        break;
    case kCtlCheckBox:
        // One tick sets services and airships together and turns item routes off in either case.
        nav.m_optServices = b != 0;
        nav.m_optAirship = b != 0;
        nav.m_optItemRoutes = false;
        break;
    case kCtlBack:
        OnBack();
        break;
    case kCtlSearch:
        OnSearch();
        break;
    case kCtlResultList:
        OnResultListClick(static_cast<int>(b), c, d);
        break;
    case kCtlHelp:
        if (!g_windowMgr.DeleteWindow(kWndNavigationHelp))
            g_windowMgr.MakeWindow(kWndNavigationHelp);
        break;
    case kCtlShare:
        OnShare();
        break;
    case kCtlGuide:
        OnGuide();
        break;
    case kCtlMove:
        if (UIPrivateAirplaneWnd* pay = OpenPrivateAirplane()) {
            // The global points at the window only while the modal run lasts and is cleared
            // afterwards, so it cannot be left pointing at a closed window.
            g_privateAirplaneWnd = pay;
            g_windowMgr.RunModalWindow(pay);
            g_privateAirplaneWnd = nullptr;
        }
        break;
    case kCtlEntryList:
        OnEntryListClick(static_cast<int>(b), c, d);
        break;
    case kCtlRouteList:
        // The order matters: an open list is closed even if the route is empty, but a new one is
        // opened only when there are steps to show.
        if (!g_windowMgr.DeleteWindow(kWndNavigationRuide) && nav.GetRouteStepCount() != 0)
            g_windowMgr.MakeWindow(kWndNavigationRuide);
        break;
    default:
        break;
    }
}

// Closes in two stages. While guiding, the first close asks, stops the guidance and returns to the
// results with the window still open; otherwise the window goes away.
void UINavigationV4Wnd::OnClose() {
    CNavigationMgr& nav = Nav();
    if (nav.m_state == 2) {
        const std::string caption = BoxTitle();
        // Any answer but yes leaves guidance and view untouched.
        if (g_windowMgr.ShowMessageBox(GetMsgString(2239), 2, 1, 0, 0, caption.c_str(), 280, 120, 0) !=
            MB_RESULT_YES)
            return;
        nav.SetState(1);
        nav.m_listView = 0;
        nav.StopGuidance();
        g_windowMgr.DeleteWindow(kWndNavigationRuide);
        Relayout();
        g_worldViewData.ClearSearchList();
        return;
    }
    // Lets an open world map redo its search controls through the minimise path. That path turns
    // the compact view on, so it has to run before the flag is cleared below.
    if (g_windowMgr.GetWindow(kWndVmMap))
        SendMsg(nullptr, kMsgControl, kCtlMinimise, 0, 0, 0);
    nav.m_listView = 0;
    nav.m_compactView = false;
    nav.ResetRoute(true);
    g_worldViewData.ClearSearchList();
    g_worldViewData.ClearSearchList2();
    g_worldViewData.ClearCurrentMap();
    g_windowMgr.DeleteWindow(kWndNavigationRuide);
    // Must come last, since the window asks for its own deletion here.
    g_windowMgr.DeleteWindow(kWndNavigationV4);
}

// Steps between the views. With a target, results and route swap places, and the map picture
// returns to the route while guiding or to the results otherwise. Without a target only the map
// picture can be left, by the same rule.
void UINavigationV4Wnd::OnBack() {
    CNavigationMgr& nav = Nav();
    const NaviSearchResult target = nav.GetCurrentTarget();
    const bool guiding = nav.m_state == 2;
    if (!target.HasRecord()) {
        if (nav.m_listView != 2)
            return;
        if (guiding) {
            LayoutRouteView();
            nav.m_listView = 1;
            nav.SelectRouteStep(nav.GetCurrentStep());
        } else {
            LayoutSearchView();
            nav.m_listView = 0;
            nav.SelectGroupedResult();
        }
        return;
    }
    if (nav.m_listView == 1 || (nav.m_listView == 2 && !guiding)) {
        nav.m_listView = 0;
        nav.SelectGroupedResult();
        Relayout();
    } else if (nav.m_listView == 0 || nav.m_listView == 2) {
        nav.m_listView = 1;
        nav.SelectRouteStep(nav.GetCurrentStep());
        Relayout();
    }
}

// Turns the selected result into the route target, computes the route and reports the outcome. The
// view switches to the route only on success; a failure keeps the current one.
void UINavigationV4Wnd::OnGuide() {
    CNavigationMgr& nav = Nav();
    Invalidate();
    int code = nav.AdoptRouteTarget();
    // Only 0 lets the route be computed, and the code of that step then replaces it. Negative
    // codes mean failure, and the last code is reported in either case.
    if (code == 0) {
        const NaviSearchResult target = nav.GetCurrentTarget();
        code = nav.ComputeRoute(target.x, target.y);
        if (code >= 0) {
            nav.m_listView = 1;
            nav.SelectRouteStep(nav.GetCurrentStep());
            if (UIVmMapWnd* map = WorldMap())
                map->ShowNavigationRoute();
        }
    }
    nav.ShowResultMessage(code, 1);
    Relayout();
    // An open route list does not follow the manager by itself and has to be told to refill.
    if (UIWindow* routeList = g_windowMgr.GetWindow(kWndNavigationRuide))
        routeList->SendMsg(this, kMsgRefresh, 0, 0, 0, 0);
}

// Creates the window, centres it and checks the trip. It is returned even when the trip is
// refused, with the reasons sent as notices and the window disabled, so the caller can still show
// it.
UIPrivateAirplaneWnd* UINavigationV4Wnd::OpenPrivateAirplane() {
    auto* pay = new UIPrivateAirplaneWnd();
    pay->Create(UIPrivateAirplaneWnd::kWidth, UIPrivateAirplaneWnd::kHeight);
    const int screenW = g_renderer ? g_renderer->GetWidth() : 0;
    const int screenH = g_renderer ? g_renderer->GetHeight() : 0;
    pay->Move(static_cast<int>((screenW - UIPrivateAirplaneWnd::kWidth) * 0.5),
              static_cast<int>((screenH - UIPrivateAirplaneWnd::kHeight) * 0.5));
    g_windowMgr.AddWindow(pay);
    const auto notice = [pay](int msg, bool refuse) {
        pay->SendMsg(nullptr, kMsgAirplaneNotice, reinterpret_cast<intptr_t>(GetMsgString(msg)), 0, 0, 0);
        if (refuse)
            pay->SendMsg(nullptr, kMsgDisable, 0, 0, 0, 0);
    };
    const CNavigationMgr& nav = Nav();
    // A notice only; the trip is not refused for it.
    if (nav.GetRouteTargetKind() == 2)
        notice(3387, false);
    std::string start;
    if (const CGameMode* mode = CurrentGameMode())
        start = mode->GetMapName();
    // Swaps the ending: "X.rsw" becomes "X.gat". A name without ".rsw" is kept whole, because find
    // then returns npos.
    start = start.substr(0, start.find(".rsw")) + ".gat";
    const std::string dest = nav.GetRouteTargetMapName() + ".gat";
    // Without its tables the service serves no map.
    const CPrivateAirplaneMgr* plane = CPrivateAirplaneMgr::GetInstance();
    if (!plane || !plane->IsStartableMap(start))
        notice(3331, true);
    if (!plane || !plane->IsEndableMap(dest))
        notice(3332, true);
    // The checks do not exclude each other, so several notices can be sent for one trip.
    if (start == dest)
        notice(3353, true);
    const CGameMode* mode = CurrentGameMode();
    // Without a mode, world or player this check is skipped and refuses nothing.
    if (mode && mode->m_world && mode->m_world->m_player && mode->m_world->m_player->m_stateId == ACTOR_DEAD)
        notice(3354, true);
    return pay;
}

// Objects are shared at once. A map result has no single cell to send, so it opens the map
// picture, and the click handled in OnLBtnUp does the sharing.
void UINavigationV4Wnd::OnShare() {
    CNavigationMgr& nav = Nav();
    if (nav.GetRouteTargetMapName().empty())
        return;
    const NaviSearchResult target = nav.GetRouteTarget();
    if (target.kind == 0 || target.kind == 1) {
        LayoutRouteView();
        nav.m_listView = 2;
        m_hintDeadline = plat::TimeMs() + kHintMs;
        return;
    }
    const CNavi_Object* o = target.GetObjectRecord();
    if (!o || !o->GetMap())
        return;
    int x = 1000, y = 1000;
    // Only kind 2 supplies its own cell; other objects go out with 1000, 1000.
    if (target.kind == 2)
        std::tie(x, y) = o->GetPosition();
    ShareLocation(o->GetMap()->GetName(), x, y);
}

// Runs the search for the typed text and shows its groups with nothing picked. Empty text leaves
// the old results alone.
void UINavigationV4Wnd::OnSearch() {
    if (m_searchEdit->GetTextLength() == 0)
        return;
    CNavigationMgr& nav = Nav();
    const char* text = m_searchEdit->GetText();
    nav.m_text = text ? text : "";
    nav.RunSearch();
    // These entries belong to the previous search, so they go before the new groups are shown.
    m_entryList->ClearItems();
    m_entryList->Invalidate();
    nav.ClearRouteTarget();
    nav.PreparePreview();
    RefreshResultList();
    nav.m_listView = 0;
    if (UIVmMapWnd* map = WorldMap())
        map->ShowSearchResults();
    // Relayout would refill the entry list from the remembered group; this call only places the
    // controls, so the entries stay empty until a group is clicked.
    LayoutSearchView();
}

void UINavigationV4Wnd::OnResultListClick(int b, intptr_t c, intptr_t d) {
    // During playback nobody clicks the list, so the recorded line arrives in b; live, the list's
    // own selection counts.
    const int line = g_replayPlaying ? b : m_resultList->m_selected;
    // Called for -1 too, so that losing the selection also empties the entry list.
    SelectGroup(line);
    if (line == -1) {
        Invalidate();
        return;
    }
    // Picks the first entry of the group, so one click on a group already gives a target.
    SelectEntry(0);
    RecordReplayEvent(kCtlResultList, line, static_cast<int32_t>(c), static_cast<int32_t>(d));
    Invalidate();
}

void UINavigationV4Wnd::OnEntryListClick(int b, intptr_t c, intptr_t d) {
    const int line = g_replayPlaying ? b : m_entryList->m_selected;
    if (line == -1) {
        Invalidate();
        return;
    }
    SelectEntry(line);
    RecordReplayEvent(kCtlEntryList, line, static_cast<int32_t>(c), static_cast<int32_t>(d));
    Invalidate();
}

// Choices come from two places: the kind box sets the category and regroups the results, and any
// other sender is taken as the route file list.
void UINavigationV4Wnd::OnChoice(UIWindow* sender, int index) {
    if (sender && sender == m_kindCombo) {
        CNavigationMgr& nav = Nav();
        nav.m_category = index;
        nav.GroupResults();
        RefreshResultList();
        Invalidate();
        // In playback the box was not clicked, so it has to be told which line to show.
        if (g_replayPlaying)
            m_kindCombo->SendMsg(this, kMsgShowLine, index, 0, 0, 0);
        return;
    }
    // Playback takes the results from the recording, so the viewer's own files do not matter.
    if (!g_replayPlaying)
        LoadRouteFile(index);
}

// Keeps the pointer, not a copy, because StoreInfo writes the position back through it; the record
// must outlive its use here. Null is accepted and makes StoreInfo do nothing.
void UINavigationV4Wnd::RestoreLayout(UIRectInfo* record) {
    m_layoutRecord = record;
    if (!record)
        return;
    // Corrects the stored record itself, not only the position used for the move.
    UIRectInfo::ClampNavigationRect(*record, g_windowMgr.RectContext());
    Move(record->x, record->y);
    Invalidate();
}

void UINavigationV4Wnd::StoreInfo() {
    if (!m_layoutRecord)
        return;
    UIRectInfo& r = *m_layoutRecord;
    r.w = m_w;
    r.h = m_h;
    const int width = r.extra[0] ? kWidth : 228;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
    // screen 800 wide and a width of 228 give 0 to 572; a screen narrower than the window gives 0.
    r.x = std::clamp(m_x, 0, std::max(ScreenW() - width, 0));
    r.y = std::clamp(m_y, 0, std::max(ScreenH() - kHeight, 0));
}

void UINavigationV4Wnd::OnProcess() {
    // The cross-hair follows the mouse.
    if (Nav().m_listView == 2)
        Invalidate();
}

// In the map picture view, turns a click into a map cell and shares it. In the compact view a
// release only starts a fade.
void UINavigationV4Wnd::OnLBtnUp(int x, int y) {
    UIFrameWnd::OnLBtnUp(x, y);
    CNavigationMgr& nav = Nav();
    if (nav.m_compactView) {
        StartFade(153);
        return;
    }
    if (nav.m_listView != 2 || x < kPickLeft || x > kPickRight || y < kPickTop || y > kPickBottom)
        return;
    const NaviSearchResult target = nav.GetRouteTarget();
    const CNavi_Map* map = target.GetDestinationMap();
    // Both sizes must be positive for the scaling below to make sense.
    if (!map || map->GetWidth() <= 0 || map->GetHeight() <= 0)
        return;
    const int w = map->GetWidth(), h = map->GetHeight();
    const float side = static_cast<float>(std::max(w, h));
    // Map cells per pixel, taken from the longer side so that both axes share one scale.
    const float k = side / kPickSide;
    // The map is shown square, centred on its shorter side; its y grows upward.
    const float band = std::fabs(static_cast<float>(w - h) * 0.5f);
    const int ox = w <= h ? static_cast<int>(band) : 0;
    const int oy = w > h ? static_cast<int>(band) : 0;
    // On a 400 by 300 map k is about 1.509 and the band 50, so oy is 50 and ox 0. A click at 135,
    // 179 gives 132 * k = 199 across and 400 - 133 * k - 50 = 149 up.
    const int cellX = static_cast<int>(static_cast<float>(x - kPickLeft) * k - static_cast<float>(ox));
    const int cellY = static_cast<int>(side - static_cast<float>(y - kPickTop) * k - static_cast<float>(oy));
    // Drops clicks on the bands beside the map: on that same map, y = 50 works out to cell 343,
    // above the height of 300.
    if (cellX >= 0 && cellX <= w && cellY >= 0 && cellY <= h)
        ShareLocation(map->GetName(), cellX, cellY);
}
