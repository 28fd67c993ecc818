// The mini-map button strip.
#include "ui/windows/small/UIMinimapZoomWnd.h"

#include "data/tables/MsgString.h"
#include "data/tables/TownInfoMgr.h"
#include "mode/game/GameMode.h"
#include "navi/NavigationMgr.h"
#include "state/GameStateMap.h"
#include "state/GameStateWindows.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <string>

namespace {

// Runs a row of five fixed buttons plus one button for each town record of the current map, and
// prints the player's cell beneath them. Creation builds both sets; afterwards the control
// messages drive everything. Zoom and the town-mark flag are changed directly in the window
// manager's settings. Town buttons take ids from 1000 upwards in record order, so an id leads back
// to its record when a press starts route guidance. They stay inactive until a show message or the
// town-mark toggle activates them.
enum : int {
    kZoomIn = 193,
    kZoomOut = 194,
    kMiniMap = 166,
    kTownObjects = 429,
    kShowObject = 430,
    kWorldMap = 431,
    kHideObject = 432,
    kButtonOption = 479,
};
constexpr int kMiniMapWindow = 273, kWorldMapWindow = 140;
constexpr int kMsgNoMiniMap = 2767;

bool Toggle(int id) {
    if (g_windowMgr.GetWindow(id))
        return g_windowMgr.DeleteWindow(id);
    return g_windowMgr.MakeWindow(id) != nullptr;
}

/// The current map's name up to its first '.'.
std::string MapName() {
    // Without a dot, find returns npos and substr yields the whole name; "abc.gat" gives "abc".
    const std::string& name = g_mapState.m_curMapName;
    return name.substr(0, name.find('.'));
}

} // namespace

void UIMinimapZoomWnd::OnCreate(int, int) {
    struct Strip {
        const char* name;
        int id;
        int x;
    } strip[] = {{"object", kTownObjects, 1},
                 {"plus", kZoomIn, m_w - 55},
                 {"minus", kZoomOut, m_w - 41},
                 {"mini", kMiniMap, m_w - 27},
                 {"viewon", kWorldMap, m_w - 13}};
    // Tooltip ids are handed out in strip order, 2855 for the first button to 2859 for the last,
    // so reordering the strip also moves the tooltips.
    int tip = 2855;
    for (const Strip& s : strip) {
        const std::string name = std::string("minimap\\i_") + s.name;
        UIBitmapButton* b = AddNumberedButton(s.id, s.x, 128, name.c_str(), GetMsgString(tip++), 1);
        m_buttons.push_back(b);
    }
    // The window sends itself the option message to give the new buttons their stored visibility.
    // It must come after the loop, since ShowButtons walks the list filled there.
    SendMsg(nullptr, kMsgControl, kButtonOption, 0, 0, 0);
    if (!g_townInfoMgr)
        return;
    const std::string map = MapName();
    // The loop has no upper bound of its own; a record with an empty icon name is what stops it.
    for (unsigned i = 0;; ++i) {
        const STownInfo entry = g_townInfoMgr->GetTownInfoList(map, i);
        // The list ends at the first record without a picture.
        if (entry.iconName.empty())
            break;
        auto* b = new UIBitmapButton();
        // The kind's icon path already starts in the interface folder.
        for (int state = 0; state < 3; ++state)
            b->SetBitmapName(entry.iconName.c_str(), state);
        b->Create(b->m_bitmapWidth ? b->m_bitmapWidth : 12, b->m_bitmapHeight ? b->m_bitmapHeight : 12);
        b->Move(0, 0);
        // Inactive until the mini map places it: hidden and deaf to the mouse.
        b->Activate(false);
        // The record index is coded into the id: record 3 gets 1003, and SendMsg subtracts 1000 to
        // find it again.
        b->m_id = kFirstTownObject + static_cast<int>(i);
        b->SetToolTip(entry.name.c_str());
        AddChild(b);
        m_townButtons[b->m_id] = b;
    }
}

std::string UIMinimapZoomWnd::CellText() {
    // The player's live cell: the stored start position is only where the map was entered.
    int x = 0, y = 0;
    // Outside a game mode both coordinates stay 0 and the text is " 0  0".
    if (const CGameMode* mode = CurrentGameMode())
        mode->GetPlayerCell(&x, &y);
    return " " + std::to_string(x) + "  " + std::to_string(y);
}

void UIMinimapZoomWnd::OnDraw() {
    ClearBitmap(kDCColorKey);
    const std::string cell = CellText();
    // The black copy is drawn first and one pixel to the left, so the white text over it gets a
    // dark edge.
    TextOut(19, 128, cell.c_str(), static_cast<int>(cell.size()), 0, 12, 0x000000, 0);
    TextOut(20, 128, cell.c_str(), static_cast<int>(cell.size()), 0, 12, 0xFFFFFF, 0);
}

void UIMinimapZoomWnd::ShowButtons(bool show) {
    for (UIBitmapButton* b : m_buttons)
        b->SetShow(show ? 1 : 0);
}

void UIMinimapZoomWnd::ShowTownButtons(bool show) {
    for (auto& [id, b] : m_townButtons)
        b->Activate(show);
}

intptr_t UIMinimapZoomWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    // A reference, so both zoom cases write straight into the shared settings.
    float& zoom = g_windowMgr.m_settings.minimapZoom;
    switch (a) {
    case kZoomIn:
        // The step works out to four thirds of the zoom, and zooming out takes three quarters, so
        // the two undo each other away from the limits. From 1.0 it goes to 1.33, 1.78, 2.37 and
        // 3.16; the next step, 4.21, is capped at 4.0.
        zoom = std::min(zoom + (zoom / 3 + zoom) * 0.25f, kMaxZoom);
        return 0;
    case kZoomOut:
        zoom = std::max(zoom - zoom * 0.25f, kMinZoom);
        return 0;
    case kMiniMap:
        // The check guards closing as well as opening: on a map that doesn't allow the mini map, a
        // press only shows the message.
        if (g_mapState.IsMinimapAllowed())
            Toggle(kMiniMapWindow);
        else
            g_windowMgr.ShowMessageBox(GetMsgString(kMsgNoMiniMap), 0, 1, 0, 0, nullptr, 280, 120, 0);
        return 0;
    case kWorldMap:
        Toggle(kWorldMapWindow);
        return 0;
    case kTownObjects: {
        int& flag = g_windowMgr.m_settings.minimapObjectFlag;
        flag = !flag;
        ShowTownButtons(flag != 0);
        Invalidate();
        return 0;
    }
    case kShowObject:
    case kHideObject: {
        // Here b is the record index, not a control id. An index without a button is ignored.
        auto it = m_townButtons.find(kFirstTownObject + static_cast<int>(b));
        if (it == m_townButtons.end())
            return 0;
        it->second->Activate(a == kShowObject);
        // c and d share the coordinate space of the window's own position, so that position is
        // subtracted: c of 700 with the window at 600 puts the button at x 100.
        if (a == kShowObject)
            it->second->Move(static_cast<int>(c) - m_x, static_cast<int>(d) - m_y);
        Invalidate();
        return 0;
    }
    case kButtonOption:
        ShowButtons(g_windowState.m_isMinimapButtonOn != 0);
        Invalidate();
        return 0;
    default:
        break;
    }
    // The fixed ids are all below 1000, so they can't be mistaken for town buttons.
    if (a >= kFirstTownObject) {
        // A control past the town list names no object.
        if (!g_townInfoMgr || m_townButtons.find(static_cast<int>(a)) == m_townButtons.end())
            return 0;
        const std::string map = MapName();
        const STownInfo entry =
            g_townInfoMgr->GetTownInfoList(map, static_cast<unsigned>(a - kFirstTownObject));
        // The record is fetched again by index, and guidance starts only if it still has an icon.
        if (!entry.iconName.empty())
            g_navigationMgr.StartNavigation(map, 0, 5, 1, entry.x, entry.y, 1002);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
