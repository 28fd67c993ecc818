// A played-back replay re-applies the interface events it recorded (pseudo-packet 0x08ae): each
// record is checked whole first, so a record from another user that is short of its kind, or whose
// texts run past it, does nothing.
#include "mode/game/replay/ReplayUiPlayback.h"

#include "data/tables/ItemInfoMgr.h"
#include "data/tables/ItemTables.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/chat/ModeChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "mode/game/replay/ActorEntryHandlers.h"
#include "mode/game/replay/ActorEntryPacket.h"
#include "mode/game/replay/ReplayUiEvents.h"
#include "navi/NavigationMgr.h"
#include "state/GameStateShops.h"
#include "ui/ControlIds.h"
#include "ui/UIWindow.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/navi/UINavigationV4Wnd.h"

#include <cstdlib>

namespace {

constexpr int kKeptWindow = 251;
constexpr uint32_t kRecordedModeMessage = 69;
/// The one window whose messages a recording writes, the quest window: its tab switch and its
/// quest display box (message 6 with that control), and its list refresh. Their arguments are
/// numbers.
constexpr uint32_t kRecordedWindow = 321;
constexpr uint32_t kRecordedListRefresh = 23;
constexpr uint32_t kRecordedTabSwitch = 22;
constexpr uint32_t kRecordedDisplayBox = 190;

bool IsRecordedWindowMessage(const replayui::SReplayUiEvent& e) {
    if (e.windowId != kRecordedWindow)
        return false;
    return e.message == kRecordedListRefresh || e.message == kRecordedTabSwitch ||
           (e.message == kMsgControl && e.controlId == kRecordedDisplayBox);
}

void WindowControl(const replayui::SReplayUiEvent& e) {
    uint32_t control = e.controlId;
    // A played-back vending set-up is cancelled, never opened for real.
    if (control == kCtlOk && e.windowId == kWndMerchantShopMake)
        control = kCtlCancel;
    if (control == kCtlOk && e.windowId == kWndBuyingSetup)
        return;
    // Any other window message from a file would hand a window numbers where it may read
    // pointers.
    if (e.kind == replayui::kWindowMessage && !IsRecordedWindowMessage(e))
        return;
    UIWindow* w = g_windowMgr.GetWindow(static_cast<int>(e.windowId));
    if (!w)
        return;
    const int message = e.kind == replayui::kWindowMessage ? static_cast<int>(e.message) : 6;
    w->SendMsg(nullptr, message, control, e.values[0], e.values[1], e.values[2]);
}

void Drop(CGameMode& mode, const replayui::SReplayUiEvent& e) {
    replayui::AssignDragInfo(mode.m_dragInfo, e.drag);
    const CDragInfo& d = mode.m_dragInfo;
    const int windowId = static_cast<int>(e.windowId);
    // The NPC shops' switch: items move between their lists without the quantity prompt.
    const bool skipCountPrompt = g_windowMgr.m_shopDropOption != 0;
    if (d.m_amount != 1) {
        mode.m_keepDragInfo = IsDropAccepted(windowId, d.m_kind, skipCountPrompt) ? 1 : 0;
    } else if ((windowId == 22 || windowId == 23 || windowId == 44) &&
               (d.m_itemType <= 3 || d.m_itemType == 7)) {
        mode.m_keepDragInfo = IsDropAccepted(windowId, d.m_kind, skipCountPrompt) ? 1 : 0;
    }
    if (UIWindow* w = g_windowMgr.GetWindow(windowId))
        w->OnDrop(e.x, e.y, &mode.m_dragInfo);
    if (windowId == 36 || windowId == 159)
        mode.m_keepDragInfo = 0;
    if (mode.m_keepDragInfo)
        if (UIWindow* storage = g_windowMgr.GetWindow(33)) {
            const int id = std::atoi(d.m_name.c_str());
            const char* text =
                d.m_itemType == 6 ? FindCardNameEntry(id).illustName : FindItemDesc(id).identifiedName;
            storage->SendMsg(nullptr, kMsgStorageDescription, reinterpret_cast<intptr_t>(text), 0, 0, 0);
        }
    mode.SendMsg(modemsg::kEndDrag, 0, 0, 0);
}

} // namespace

void OnReplayUiEvent(CGameMode& mode, const uint8_t* record, uint16_t length) {
    replayui::SReplayUiEvent e;
    if (!replayui::ParseReplayUiEvent(record, length, e))
        return;
    switch (e.kind) {
    case replayui::kWindowControl:
    case replayui::kWindowMessage:
        WindowControl(e);
        break;
    case replayui::kDrop:
        Drop(mode, e);
        break;
    case replayui::kEditTexts:
        if (UIWindow* w = g_windowMgr.GetWindow(static_cast<int>(e.windowId)))
            w->ApplyReplayEditTexts(record + 10, length - 10u);
        break;
    case replayui::kExchangeAmount:
        mode.m_exchangeAddAmount = static_cast<int32_t>(e.value);
        break;
    case replayui::kChatRoomSetup:
        mode.m_chatRoomInfo.title = e.text1;
        mode.m_chatRoomInfo.password = e.text2;
        for (int i = 0; i < 4; ++i)
            mode.m_chatRoomInfo.values[i] = e.chatValues[i];
        break;
    case replayui::kModeMessage:
        // Recordings hold only the capture aim, whose arguments are numbers: another message from
        // a file would hand the mode numbers where it reads pointers.
        if (e.message != kRecordedModeMessage)
            break;
        mode.SendMsg(static_cast<int>(e.message), e.values[0], e.values[1], e.values[2]);
        mode.SendMsg(modemsg::kClearPendingSkill, 0, 0, 0);
        break;
    case replayui::kWhisperTarget:
        mode.Chat().sender.m_lastWhisperName = e.text1;
        mode.Chat().sender.m_lastWhisperText = e.text2;
        break;
    case replayui::kNavigationWindow:
        // Only its control events take numbers from the file: the window reads the first
        // argument of its other messages as a pointer.
        if (e.windowId == kWndNavigationV4 && e.message == kMsgControl)
            if (UIWindow* w = g_windowMgr.GetWindow(kWndNavigationV4))
                w->SendMsg(nullptr, static_cast<int>(e.message), e.value,
                           reinterpret_cast<intptr_t>(e.data.data()), 0, 0);
        break;
    case replayui::kMakeWindow:
        g_windowMgr.MakeWindow(static_cast<int>(e.windowId));
        break;
    case replayui::kStartNavigation:
        g_navigationMgr.StartNavigation(e.text1, static_cast<int>(e.navKind), e.navFlags, e.navOption, e.x,
                                        e.y, static_cast<int>(e.navExtra));
        break;
    case replayui::kShopTitle:
        // Only the two shop set-up windows keep a title.
        if (e.windowId == kWndMerchantShopMake || e.windowId == kWndBuyingSetup)
            g_shopState.m_myShopTitle = e.text1;
        break;
    case replayui::kRouteResult:
        g_windowMgr.DeleteWindow(kWndComboBox);
        // A loaded route file lists one place a line, as its live load grouped it; the groups
        // left from before would index the new results wrongly.
        if (g_navigationMgr.ReadResultList(e.data))
            g_navigationMgr.GroupResultsSingly();
        if (auto* w = dynamic_cast<UINavigationV4Wnd*>(g_windowMgr.GetWindow(kWndNavigationV4)))
            w->RefreshResultList();
        break;
    case replayui::kNavigateToMapPos:
        g_navigationMgr.NavigateToMapPos(e.text1, e.x, e.y);
        break;
    case replayui::kDeleteWindow:
        if (e.windowId != kKeptWindow)
            g_windowMgr.DeleteWindow(static_cast<int>(e.windowId));
        break;
    default:
        break;
    }
}

void RegisterReplayPacketHandlers(ZonePacketTable& table) {
    table.Set(replayui::kEventId, OnReplayUiEvent);
    // The snapshot's actors come as entries (the actor entry handlers) and these signs; the map
    // server sends them too.
    table.Set(0x00d7, OnChatRoomDisplay);
    table.Set(0x0131, OnVendingShopTitle);
    table.Set(0x0814, OnActorText);
    table.Set(0x02f0, OnProgressBar);
}
