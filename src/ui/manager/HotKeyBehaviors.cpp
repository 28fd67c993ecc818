// What each hot-key behaviour does, as one table, the emotion keys by service and the chat macros.
#include "Contents/Twitter/TwitterDataMgr.h"
#include "actor/GameActor.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/ClanInfoMgr.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateChat.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateWindows.h"
#include "state/GuildInfo.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "world/World.h"

#include <array>
#include <cstring>
#include <string>

namespace {

/// Packets the hot keys send.
constexpr uint16_t kPacketCashShop = 0x0844, kPacketBank = 0x09AB, kPacketShortcutRow = 0x0A01;
constexpr int kReplayPaused = 6;

CMode* CurrentMode() { return g_modeMgr.m_mode; }

// Does nothing when no mode is current. Only the first two message arguments can be set here, the
// last two are always 0.
void ModeMsg(int msg, intptr_t a = 0) {
    if (CMode* mode = CurrentMode())
        mode->SendMsg(msg, a, 0, 0);
}

// A null window is ignored, so callers pass the result of GetWindow straight in and need no check
// of their own.
void Send(UIWindow* w, int msg, intptr_t a = 0, intptr_t b = 0) {
    if (w)
        w->SendMsg(nullptr, msg, a, b, 0, 0);
}

// The bytes go out exactly as given, so each caller puts the packet id in front itself, low byte
// first.
void SendPacket(std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> packet(bytes);
    CVelConnection::GetInstance().SendPacket(static_cast<int>(packet.size()), packet.data());
}

/// What a row does; the argument is a control id, a window id or a mode message.
enum class Act : uint8_t {
    // Ids 0 to 35 make four rows of nine: id 20 is slot 2 of row 2.
    Shortcut,  ///< shortcut bar slot: id mod 9, row id / 9
    Press,     ///< the basic-information window gets control `arg`
    Toggle,    ///< window `arg` closes, or opens when it was not open
    ModeMsg,   ///< the current mode gets message `arg` (with `arg2`)
    ChatMacro, ///< macro id - first
    Emotion,   ///< the emotion of the id by service
    Own,       ///< the row's own function
};

using OwnFn = void (*)(UIWindowMgr& mgr, int id);

// The table fills these fields by position, so a new field belongs at the end or every row shifts.
// Both ends of the id range are included.
struct BehaviourRow {
    int first, last;
    Act act;
    int arg = 0;
    /// Acts only while the basic-information window exists.
    bool needsBasic = false;
    // Must be set in every Act::Own row, as DoHotKeyBehavior calls it without a null check.
    OwnFn own = nullptr;
    int arg2 = 0;
};

// Relies on DeleteWindow reporting whether it closed something; only when it did not is the window
// made.
void Toggle(UIWindowMgr& mgr, int id) {
    if (!mgr.DeleteWindow(id))
        mgr.MakeWindow(id);
}

bool InGuild() { return g_guildInfo.m_nGuildId != 0; }
bool InParty() { return !g_partyState.m_partyList.empty(); }
// The clan manager can be null, which counts as not being in a clan.
bool InClan() {
    CClanInfoMgr* clan = g_clanInfoMgr;
    return clan && clan->clanId != 0;
}

// Ids 104 and 105 share window 69 and differ in the radio value, 0 or 1. The key of the tab
// already chosen closes an open window, the other key closes it and makes it again on its own tab.
// If the window is closed, either key opens it.
void MessengerTab(UIWindowMgr& mgr, int id) {
    int32_t& radio = mgr.m_rects[UIRectInfo::MESSENGERGROUP].extra[UIRectInfo::MESSENGER_RADIO];
    const int32_t value = id == 104 ? 0 : 1;
    const bool changed = radio != value;
    radio = value;
    // DeleteWindow has to stay the first operand. With `changed` first, the short circuit would
    // skip the close and MakeWindow would run while the old window is still open.
    if (!mgr.DeleteWindow(69) || changed)
        mgr.MakeWindow(69);
}

// A guild id below 1 (one past the signed range included) is no guild, as for the menu button.
void GuildWindow(UIWindowMgr& mgr, int) { Toggle(mgr, g_guildInfo.m_nGuildId >= 1 ? 59 : 212); }

// Successive presses step through three states: window 14 open at full alpha, open at alpha 0xAA,
// and closed. Nothing happens while window 140 is open or the mode's minimap flag is off.
void MiniMapZoom(UIWindowMgr& mgr, int) {
    CGameMode* mode = CurrentGameMode();
    if (mgr.GetWindow(140) || !mode || !mode->m_miniMapFlag)
        return;
    // The colour is tested before the window, because it tells the first open state from the
    // second: FFFFFFFF only becomes AAFFFFFF here, and the next press finds the window open with
    // the dimmed value and closes it.
    if (mgr.m_settings.minimapArgb == 0xFFFFFFFFu) {
        mgr.m_settings.minimapArgb = 0xAAFFFFFFu;
    } else if (!mgr.GetWindow(14)) {
        mgr.MakeWindow(14);
        mgr.m_settings.minimapArgb = 0xFFFFFFFFu;
    } else {
        mgr.DeleteWindow(14);
    }
}

void HideInterface(UIWindowMgr& mgr, int) { mgr.ToggleHideWindows(); }

void ShortcutBarTab(UIWindowMgr& mgr, int) { Send(mgr.GetWindow(WID_SHORTCUT), kMsgControl, 193); }

void ChatShown(UIWindowMgr& mgr, int) { mgr.ShowWindow(WID_CHAT, !mgr.m_settings.chatWndShow); }

// Goes by the window's own m_show, whereas ChatShown goes by the saved setting; the two are
// therefore changed together in both branches below.
void ChatToggle(UIWindowMgr& mgr, int) {
    UIWindow* chat = mgr.GetWindow(WID_CHAT);
    if (!chat)
        return;
    // Null when the chat window is of another class, so everything specific to UINewChatWnd below
    // is guarded by this pointer.
    auto* newChat = dynamic_cast<UINewChatWnd*>(chat);
    const bool replayHidesChat = g_replayPlaying && !ReplayShowsChat();
    if (chat->m_show) {
        // The close message is sent in every case, before the busy flag is read. A busy chat
        // window, or a replay that hides the chat, then skips the hiding and leaves the saved
        // setting alone.
        Send(chat, kMsgClose);
        if ((newChat && newChat->m_busy) || replayHidesChat)
            return;
        mgr.m_settings.chatWndShow = 0;
        chat->SetShow(0);
        chat->StoreInfo();
        return;
    }
    // In a replay that hides the chat, the key must not bring the window back or alter the saved
    // setting.
    if (!replayHidesChat) {
        mgr.m_settings.chatWndShow = 1;
        chat->SetShow(1);
        mgr.BringToFront(chat);
    }
    if (newChat)
        newChat->LayoutInputBar();
}

// Unlike Toggle, an existing window is only hidden or shown again, never deleted, so the same
// window object stays in use between presses.
void MemorialWindow(UIWindowMgr& mgr, int) {
    if (UIWindow* w = mgr.GetWindow(137))
        w->SetShow(!w->m_show);
    else
        mgr.MakeWindow(137);
}

// An id of -1 means there is no homun. The key then does nothing at all, not even close window
// 113.
void HomunWindow(UIWindowMgr& mgr, int) {
    if (g_companionState.m_homunId != -1)
        Toggle(mgr, 113);
}

void MercWindow(UIWindowMgr& mgr, int) {
    if (g_companionState.m_mercId != -1)
        Toggle(mgr, 125);
}

/// The companion's AI is told to stand by: the info block whose first value is 9.
void CompanionStandBy(UIWindowMgr&, int id) {
    // Id 126 addresses the homun and 127 the merc; this flag picks the actor id, the status to
    // clear, the AI check and the last argument of the info block.
    const bool homun = id == 126;
    const int actorId = homun ? g_companionState.m_homunId : g_companionState.m_mercId;
    if (actorId == -1)
        return;
    // The status is cleared before the world is looked up, so this happens even when the actor
    // cannot be found.
    if (homun)
        g_companionState.ClearHomunStatus();
    else
        g_companionState.ClearMercStatus();
    CGameMode* mode = CurrentGameMode();
    CWorld* world = mode ? mode->m_world : nullptr;
    if (!world)
        return;
    if (CGameActor* actor = world->FindActor(actorId))
        if (homun ? actor->HasHomunAI() : actor->HasMercenaryAI()) {
            const int32_t block[6] = {9, 0, 0, 0, 0, 0};
            actor->SetInfoBlockA(block, homun ? 0 : 1);
        }
    // Runs whenever there is a world, whether or not the actor was found or had the matching AI.
    world->ClearIdList();
}

// Opens only: with the window already there, or without a party, the key has no effect.
void PartySettings(UIWindowMgr& mgr, int) {
    if (!mgr.GetWindow(WID_PARTYSETTING) && InParty())
        mgr.MakeWindow(WID_PARTYSETTING);
}

void ChatInputToggle(UIWindowMgr& mgr, int) {
    if (!mgr.m_bCanSetChatMode)
        return;
    auto* chat = dynamic_cast<UINewChatWnd*>(mgr.GetWindow(WID_CHAT));
    // The input bar is toggled only when no window has the focus or the focus is in the chat edit,
    // so typing in another window's field is not disturbed.
    if (chat && (!mgr.m_focus || mgr.IsChatEditFocused()))
        chat->ToggleInput();
    // m_focus is read again after ToggleInput, so Enter goes to whichever window holds the focus
    // by then, or nowhere if none does.
    Send(mgr.m_focus, kMsgEnter);
}

void MenuRefresh(UIWindowMgr& mgr, int) { Send(mgr.GetWindow(WID_MENUICON), kMsgMenuRefresh); }

// Flips between 0 and 1, which holds only as long as the switch has one of these two values.
void CellMarker(UIWindowMgr&, int) { g_cellMarkerSwitch = 1 - g_cellMarkerSwitch; }

// Closing is done locally, but opening only sends the two-byte request, 44 08 on the wire; no
// window is made here.
void CashShop(UIWindowMgr& mgr, int) {
    if (mgr.GetWindow(318))
        mgr.DeleteWindow(318);
    else
        SendPacket({static_cast<uint8_t>(kPacketCashShop), static_cast<uint8_t>(kPacketCashShop >> 8)});
}

/// A control of the menu icon window, then of the basic-information button row.
void MenuControl(UIWindowMgr& mgr, int id) {
    const int control = id == 138 ? 376 : 453;
    Send(mgr.GetWindow(WID_MENUICON), kMsgControl, control);
    Send(mgr.GetWindow(182), kMsgControl, control);
}

void ReplayControl(UIWindowMgr& mgr, int id) {
    if (!g_replayPlaying)
        return;
    UIWindow* bar = mgr.GetWindow(187);
    if (!bar)
        return;
    if (id == 139) {
        // The state is read before any message is sent, since it decides between control 378
        // (paused) and 379 (not paused). The pause message follows in both cases.
        const bool paused = CReplayMgr::GetInstance()->GetState() == kReplayPaused;
        Send(bar, kMsgControl, paused ? 378 : 379);
        Send(bar, kMsgReplayPause);
    } else {
        Send(bar, kMsgControl, id == 140 ? 382 : 383);
    }
}

// The first window that exists takes the key: the navigation window, then window 140. Only with
// neither open is the navigation window made.
void Navigation(UIWindowMgr& mgr, int) {
    if (UIWindow* route = mgr.GetWindow(WID_NAVIGATION))
        Send(route, kMsgControl, 178);
    else if (UIWindow* map = mgr.GetWindow(140))
        Send(map, kMsgControl, 177);
    else
        mgr.MakeWindow(WID_NAVIGATION);
}

void Bank(UIWindowMgr& mgr, int) {
    if (mgr.GetWindow(275)) {
        mgr.DeleteWindow(275);
        return;
    }
    const uint32_t aid = g_identityState.GetAccountId();
    // Six bytes: the packet id, then the account id, both low byte first. Account 0x01020304 gives
    // AB 09 04 03 02 01.
    SendPacket({static_cast<uint8_t>(kPacketBank), static_cast<uint8_t>(kPacketBank >> 8),
                static_cast<uint8_t>(aid), static_cast<uint8_t>(aid >> 8), static_cast<uint8_t>(aid >> 16),
                static_cast<uint8_t>(aid >> 24)});
}

void ShortcutRow(UIWindowMgr& mgr, int) {
    // The bar gets its message before the row offset is read for the packet, so any change it
    // makes to the offset is included. The packet goes out even when there is no bar, and carries
    // only the offset's low byte.
    Send(mgr.GetWindow(WID_SHORTCUT), kMsgShortcutRow, 1, 0);
    SendPacket({static_cast<uint8_t>(kPacketShortcutRow), static_cast<uint8_t>(kPacketShortcutRow >> 8),
                static_cast<uint8_t>(g_shortcutState.m_nShortcutRowOffset)});
}

void MiniMap(UIWindowMgr& mgr, int) {
    CGameMode* mode = CurrentGameMode();
    if (!mode || !mode->m_miniMapFlag)
        return;
    if (g_mapState.IsMinimapAllowed())
        Toggle(mgr, 273);
    else
        mgr.ShowMessageBox(GetMsgString(2767), 0, 1, 0, 0, nullptr, 280, 120, 0);
}

void GameModeMsg(UIWindowMgr&, int) {
    if (CMode* mode = g_modeMgr.GetGameMode())
        mode->SendMsg(modemsg::kSwapSets, 0, 0, 0);
}

void SocialNetwork(UIWindowMgr& mgr, int) {
    // The key only closes an open posting window; the menu icon and the chat command open it.
    if (CTwitterDataMgr::GetInstance())
        Send(mgr.GetWindow(kWndConnectTwitter), kMsgControl, 178);
}

// clang-format off
const BehaviourRow kBehaviours[] = {
    {0, 35, Act::Shortcut},
    {100, 100, Act::Press, 179},
    {101, 101, Act::Press, 172},
    {102, 102, Act::Press, 173},
    {103, 103, Act::Press, 338},
    {104, 105, Act::Own, 0, true, MessengerTab},
    {106, 106, Act::Press, 191},
    {107, 107, Act::Press, 224},
    {108, 108, Act::Toggle, 140, true},
    {109, 109, Act::Press, 171},
    {110, 110, Act::Own, 0, true, GuildWindow},
    {111, 111, Act::Toggle, 87, true},
    {112, 112, Act::ModeMsg, modemsg::kRunChatCommand, false, nullptr, 22},
    {113, 113, Act::Own, 0, false, MiniMapZoom},
    {114, 114, Act::Toggle, 86, true},
    {115, 115, Act::Toggle, 112, true},
    {116, 116, Act::Own, 0, false, HideInterface},
    {117, 117, Act::Own, 0, false, ShortcutBarTab},
    {118, 118, Act::Own, 0, true, ChatShown},
    {119, 119, Act::Own, 0, false, ChatToggle},
    {120, 120, Act::ModeMsg, modemsg::kTogglePlayerGauge},
    {121, 121, Act::ModeMsg, modemsg::kScreenshot},
    {122, 122, Act::Own, 0, false, MemorialWindow},
    {123, 123, Act::Toggle, 88, true},
    {124, 124, Act::Own, 0, true, HomunWindow},
    {125, 125, Act::Own, 0, true, MercWindow},
    {126, 127, Act::Own, 0, false, CompanionStandBy},
    {128, 128, Act::Toggle, 68, true},
    {129, 129, Act::Own, 0, true, PartySettings},
    {131, 131, Act::Own, 0, true, ChatInputToggle},
    {132, 132, Act::Own, 0, false, MenuRefresh},
    {135, 135, Act::Own, 0, false, CellMarker},
    {137, 137, Act::Own, 0, true, CashShop},
    {138, 138, Act::Own, 0, false, MenuControl},
    {139, 141, Act::Own, 0, false, ReplayControl},
    {142, 142, Act::Own, 0, false, Navigation},
    {144, 144, Act::Toggle, 237, true},
    {146, 146, Act::Own, 0, false, Bank},
    {147, 147, Act::Press, 169},
    {148, 148, Act::Own, 0, false, ShortcutRow},
    {149, 149, Act::Toggle, 270},
    {150, 150, Act::Own, 0, false, MiniMap},
    {151, 151, Act::Own, 0, false, MenuControl},
    {152, 152, Act::Own, 0, false, GameModeMsg},
    {153, 153, Act::Own, 0, false, SocialNetwork},
    {200, 209, Act::ChatMacro},
    {210, 219, Act::Emotion},
};
// clang-format on

const BehaviourRow* FindBehaviour(int id) {
    // The first match wins, so ranges must not overlap. Ids in the gaps, such as 130 or 143, give
    // null, and DoHotKeyBehavior then returns false.
    for (const BehaviourRow& row : kBehaviours)
        if (id >= row.first && id <= row.last)
            return &row;
    return nullptr;
}

/// The emotion of an emotion key (210..219) for a service type, -1 for none.
int EmotionOf(int id, int service) {
    struct EmotionRow {
        int id;
        int home;         ///< service 0
        int service14;    ///< service 14
        int others[3][2]; ///< {service, emotion} pairs for the other services
    };
    static constexpr EmotionRow kEmotions[] = {
        {210, 13, 66, {{6, 13}, {11, 64}, {12, 51}}},
        {211, 35, 67, {{6, 35}}},
        {212, 48, 13, {{7, 48}}},
        {213, 49, 35, {{8, 49}}},
        {214, 50, 48, {{8, 50}}},
        {215, 51, 49, {}},
        {216, 64, 50, {{4, 64}}},
        {217, 66, 51, {}},
        {218, 67, 64, {}},
    };
    // For id 210, service 14 gives 66, service 11 gives 64 and service 5 gives -1. Id 219 has no
    // row and also ends at -1.
    for (const EmotionRow& row : kEmotions) {
        if (row.id != id)
            continue;
        if (service == 0)
            return row.home;
        if (service == 14)
            return row.service14;
        // Pairs left out of the table are zero-filled, so an emotion of 0 marks an unused pair and
        // is skipped.
        for (const auto& pair : row.others)
            if (pair[1] != 0 && pair[0] == service)
                return pair[1];
        return -1;
    }
    return -1;
}

} // namespace

// True means the id has a row and the key was taken, not that something visibly happened. The
// checks before the table lookup all return false and leave the key unhandled.
bool UIWindowMgr::DoHotKeyBehavior(int status) {
    if (status != 4)
        return false;
    const int id = GetBehaviorOfHotKey();
    if (id == -1)
        return false;
    if (g_replayPlaying && !IsReplayHotKey(id))
        return false;
    if (m_hotKeySuspended)
        return false;
    const BehaviourRow* row = FindBehaviour(id);
    if (!row)
        return false;
    // Without the basic-information window the key is still reported as handled, it just has no
    // effect.
    if (row->needsBasic && !GetWindow(WID_BASICINFO))
        return true;
    switch (row->act) {
    case Act::Shortcut:
        Send(GetWindow(WID_SHORTCUT), kMsgShortcutSlot, id % 9, id / 9);
        break;
    case Act::Press:
        Send(GetWindow(WID_BASICINFO), kMsgControl, row->arg);
        break;
    case Act::Toggle:
        Toggle(*this, row->arg);
        break;
    case Act::ModeMsg:
        // Row 112 uses both arguments: it sends kRunChatCommand with code 22, and with 0 where
        // SendChatMacro passes its argument array.
        ModeMsg(row->arg, row->arg2);
        break;
    case Act::ChatMacro:
        if (CurrentMode())
            SendChatMacro(id - row->first);
        break;
    case Act::Emotion:
        DoEmotionHotKey(id);
        break;
    case Act::Own:
        row->own(*this, id);
        break;
    }
    return true;
}

void UIWindowMgr::DoEmotionHotKey(int behaviour) {
    CMode* mode = CurrentMode();
    const int emotion = EmotionOf(behaviour, g_serviceType);
    if (mode && emotion >= 0)
        mode->SendMsg(modemsg::kEmotion, emotion, 0, 0);
}

void UIWindowMgr::SendChatMacro(int index) {
    // The negative test must come before the cast, which would turn -1 into a huge size. The list
    // may also hold fewer than ten macros.
    if (index < 0 || index > 9 || static_cast<size_t>(index) >= g_chatState.m_shortCutList.size())
        return;
    const std::string text = g_chatState.m_shortCutList[static_cast<size_t>(index)];
    CMode* mode = CurrentMode();
    if (!mode)
        return;
    if (!text.empty() && text[0] == '/') {
        // A macro that is an emotion command is dropped here, without touching the last chat
        // input.
        if (g_chatState.IsEmotionCommand(text.c_str()))
            return;
        int code = 0;
        // Lives on this stack frame and is passed on as a bare address, so it is valid only until
        // SendMsg returns.
        std::array<std::string, 3> args;
        const int freeText = g_chatState.ParseChatCommand(text.c_str(), &code, args);
        // A negative position leaves the last chat input as it was. A position equal to the length
        // is allowed and stores an empty string; anything beyond would make substr throw.
        if (freeText >= 0 && static_cast<size_t>(freeText) <= text.size())
            SetLastChatInput(text.substr(static_cast<size_t>(freeText)));
        mode->SendMsg(modemsg::kRunChatCommand, code, reinterpret_cast<intptr_t>(args.data()), 0);
        return;
    }
    // Has to come before the messages below, which carry no text themselves.
    SetLastChatInput(text);
    const int channel = g_windowState.m_chatChannelMode;
    // The channel counts only while its membership does: channel 2 without a guild falls through
    // to the public line, as does any value other than 1, 2 or 3.
    if (channel == 2 && InGuild())
        mode->SendMsg(modemsg::kGuildChatLine, 0, 0, 0);
    else if (channel == 1 && InParty())
        mode->SendMsg(modemsg::kPartyChatLine, 0, 0, 0);
    else if (channel == 3 && InClan())
        mode->SendMsg(modemsg::kClanChatLine, 0, 0, 0);
    else
        mode->SendMsg(modemsg::kPublicChatLine, 0, 0, 0);
}
