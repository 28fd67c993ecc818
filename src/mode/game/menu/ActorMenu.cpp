/*
 * Builds the right-click menu for a character or one of the player's companions and carries out
 * the entry that was picked. Begin stores the target's id and empties the code list, each Add
 * appends one code alongside one window entry, and RunMenuCommand turns the picked index back into
 * a code and acts on it. The target is kept as an id only, so its name and actor are looked up
 * again when an entry runs. A code used in a menu therefore needs a case in RunMenuCommand, or
 * picking it does nothing.
 */
#include "mode/game/menu/ActorMenu.h"

#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "actor/Npc.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/balloons/StatusTooltip.h"
#include "mode/game/names/NameCaches.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/window/Input.h"
#include "platform/window/Window.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLogin.h"
#include "state/GameStateParty.h"
#include "ui/Colours.h"
#include "ui/TextLayout.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIMessageBox.h"
#include "world/SignBoard.h"

#include <cstdio>

namespace {

// Message numbers the menu window is sent while it is being filled.
enum { kMenuEnd = 30, kMenuEntry = 31, kMenuSeparator = 72 };
/// The formatted entries hold at most 127 bytes.
constexpr int kEntryBytes = 127;

// Writes a six-byte packet, id and target both with the low byte first: id 0x02D6 and target
// 0x00012345 become D6 02 45 23 01 00.
void SendTargetPacket(uint16_t id, uint32_t target) {
    uint8_t p[6] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    for (int i = 0; i < 4; ++i)
        p[2 + i] = static_cast<uint8_t>(target >> (8 * i));
    CVelConnection::GetInstance().SendPacket(sizeof p, p);
}

void ChatLine(const std::string& text, uint32_t colour) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text.c_str()), static_cast<intptr_t>(colour), 0, 0);
}

// Without a current mode the message is dropped.
void SendToCurrentMode(int message, intptr_t a, intptr_t c = 0) {
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SendMsg(message, a, 0, c);
}

} // namespace

// Feeding (c = 1) makes the mode look for the pet's food before it asks the server.
void ConfirmPetFeed() { SendToCurrentMode(150, 1, 1); }
// A plain function, since OpenFeedBox takes a bare function pointer that cannot carry the menu
// object. That is why it goes through the current mode instead of m_host.
void ConfirmHomunFeed() { SendToCurrentMode(185, 1); }

// The window and the code list are emptied together. If one kept old entries, a picked index would
// run the wrong command.
void CActorMenu::Begin(int id) {
    g_windowMgr.DeleteWindow(kWndMenu);
    m_menuCommands.clear();
    g_windowMgr.MakeWindow(kWndMenu);
    m_menuTargetId = static_cast<uint32_t>(id);
}

// The position in m_menuCommands is the index RunMenuCommand later receives, so codes must be
// pushed in the order the entries are shown.
void CActorMenu::Add(int code, const std::string& text) {
    m_menuCommands.push_back(code);
    if (UIWindow* menu = g_windowMgr.GetWindow(kWndMenu))
        menu->SendMsg(nullptr, kMenuEntry, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0);
}

void CActorMenu::AddFormatted(int code, int msgId, const std::string& name) {
    // A message text is not a format: a '%' the text holds besides its "%s" is shown as written.
    Add(code, CutTextToBytes(SubstituteOnce(GetMsgString(msgId), name).c_str(), kEntryBytes));
}

// Adds no code to the list, so the index that comes back for a picked entry must not count
// separators.
void CActorMenu::Separator() {
    if (UIWindow* menu = g_windowMgr.GetWindow(kWndMenu))
        menu->SendMsg(nullptr, kMenuSeparator, 0, 0, 0, 0);
}

void CActorMenu::End() {
    if (UIWindow* menu = g_windowMgr.GetWindow(kWndMenu)) {
        menu->SendMsg(nullptr, kMenuEnd, 0, 0, 0, 0);
        menu->Move(g_mouse.GetX() + 1, g_mouse.GetY() + 1);
    }
}

void CActorMenu::OpenActorMenu(const MenuPick* pick, int flag) {
    if (g_replayPlaying || g_mouse.GetLBtn() == 2 || g_mouse.GetRBtn() != 3)
        return;
    // The mask keeps the high byte, where Win32 reports a key that is held down now. The low bit,
    // for an earlier press, is ignored.
    if ((plat::AsyncKeyState(plat::VK_SHIFT) & 0xFF00) || (plat::AsyncKeyState(plat::VK_MENU) & 0xFF00))
        return;
    if (!pick || flag != 0 || g_windowMgr.GetWindow(kWndItemStore))
        return;
    // The companion menu is tried first. It returns false for anything that is not the player's
    // own homunculus, mercenary or pet, and the character menu then makes its own checks.
    if (CompanionMenu(*pick))
        return;
    CharacterMenu(*pick);
}

bool CActorMenu::CompanionMenu(const MenuPick& pick) {
    const int job = pick.job;
    // A cheap filter by job and pick kind, done before the actor lookup and the ownership tests.
    if (!((job >= 45 && job <= 999) || IsMonsterJob(job) || CGameStateJobs::IsCompanionJob(job) || pick.kind == 4))
        return false;
    MenuActor actor;
    if (!m_host.FindActor(pick.id, &actor))
        return false;
    struct Entry {
        int code, msgId;
    };
    // The entries appear in this order. Texts can be shared between companions, such as 1112 for
    // codes 37 and 40, so it is the code that tells the commands apart.
    std::vector<Entry> entries;
    if (g_companionState.IsMyHomunId(pick.id))
        entries = {{37, 1112}, {38, 1113}, {39, 1114}};
    else if (g_companionState.IsMyMercId(pick.id))
        entries = {{40, 1112}, {41, 1114}};
    else if (g_companionState.IsMyPetId(pick.id) && actor.objectType == 7)
        entries = {{33, 596}, {29, 592}, {30, 593}, {32, 595}, {31, 594}};
    else
        return false;
    Begin(pick.id);
    for (const Entry& e : entries)
        Add(e.code, GetMsgString(e.msgId));
    End();
    return true;
}

void CActorMenu::CharacterMenu(const MenuPick& pick) {
    const bool admin = IsAdminAid(g_identityState.GetAccountId());
    CNameCaches& names = m_host.Names();
    const bool pcJob = CGameStateJobs::IsPcJob(pick.job);
    if (pick.id == static_cast<int>(g_identityState.GetAccountId()) || !(pcJob || admin) ||
        CNpc::IsNpcActor(pick.id, pick.job))
        return;
    // Until the name record has arrived there is nothing to write into the entries, so the menu
    // stays closed. Admin accounts get past this test and the next.
    if (!names.m_nameRecords.count(static_cast<uint32_t>(pick.id)) && !admin)
        return;
    if (names.GetActorName(pick.id).empty() && !admin)
        return;
    // The cursor must still be where the right button went down, so moving the mouse with the
    // button held opens no menu.
    if (m_rightPressX != g_mouse.GetX() || m_rightPressY != g_mouse.GetY() || !pcJob)
        return;
    MenuActor actor;
    if (!m_host.FindActor(pick.id, &actor))
        return;
    // A street stall gets no character menu. Admin accounts get the single entry 65, others
    // nothing.
    if (actor.isStreetStall) {
        if (admin) {
            Begin(pick.id);
            Add(65, GetMsgString(3493));
            End();
        }
        return;
    }
    // The mask needs both the actor's flag and a battle or war world. The masked text also goes
    // into the party, ignore and block lookups below, whereas RunMenuCommand asks the name cache
    // again.
    const bool masked = actor.isNameMasked == 1 && (m_host.IsBattleWorld() || m_host.IsWarWorld());
    const std::string name = masked ? "??????" : names.GetActorName(pick.id);
    Begin(pick.id);
    if (admin)
        AddFormatted(28, 458, name);
    // Either of the bits 2 and 4 in the option word hides both entries. Option 1 alone leaves
    // them.
    if ((m_host.PlayerOption() & 0x06) == 0) {
        AddFormatted(42, 1360, name);
        AddFormatted(4, 391, name);
    }
    // Offered only while the player has a party. An empty name in the returned record means the
    // lookup found no such member.
    if (!g_partyState.m_partyList.empty()) {
        CPartyMemberInfo member;
        g_partyState.FindPartyMemberByName(member, name);
        if (member.m_strName.empty())
            AddFormatted(5, 392, name);
    }
    if (m_host.CanAdopt(pick.id))
        AddFormatted(36, 887, name);
    if (const int guild = m_host.MyGuildId()) {
        if (m_host.MayInviteToGuild() && actor.guildId == 0)
            AddFormatted(22, 382, name);
        // Guild id 0 also differs from the player's own, so a master sees these two entries for a
        // character without a guild as well.
        if (m_host.IsGuildMaster() && actor.guildId != guild) {
            Separator();
            AddFormatted(25, 399, name);
            AddFormatted(26, 403, name);
        }
    }
    Separator();
    AddFormatted(20, 360, name);
    if (!IsAdminAid(static_cast<uint32_t>(pick.id)) && !m_host.IsIgnoredName(name) && g_serverType != 3)
        AddFormatted(10, 358, name);
    AddFormatted(58, 2808, name);
    Separator();
    const CWhisperBlockMgr* blocks = CWhisperBlockMgr::GetInstance();
    // Exactly one of the two is shown, so the entry works as a toggle. Without a block manager the
    // blocking entry 12 is used.
    if (blocks && blocks->IsBlocked(name))
        AddFormatted(13, 316, name);
    else
        AddFormatted(12, 315, name);
    if (admin) {
        Separator();
        AddFormatted(44, 1590, name);
        if (g_serverType != 3) {
            AddFormatted(23, 389, name);
            AddFormatted(24, 390, name);
            // The count is the text's number: "%d" as the table writes it (a "%s" shows it too).
            Add(35, FormatMsgText(GetMsgString(713), {m_host.GetChatBanCount(pick.id)}));
        }
        char identity[200];
        // snprintf cuts a long line to 199 bytes plus the terminator. The id is printed as signed,
        // so one above 2147483647 would appear negative.
        std::snprintf(identity, sizeof identity, "%s : %d (GID) : %s", g_characterState.GetCharName().c_str(),
                      static_cast<int>(m_menuTargetId), name.c_str());
        Add(34, identity);
    }
    Separator();
    if (actor.isPlayerCharacter)
        Add(57, "[C-Code] : " + CGameStateHelpers::FormatIdCode(actor.charId));
    End();
}

// Creates no window and only sets the codes: index 0 runs 11 and index 1 runs 21. Both use
// m_menuName instead of the target id, so the whisper partner needs no actor nearby. A null name
// becomes an empty one.
void CActorMenu::OpenWhisperMenu(const char* name) {
    m_menuName = name ? name : "";
    m_menuCommands = {11, 21};
}

void CActorMenu::ToggleWindow(int id) {
    // DeleteWindow reports whether it closed something, so the window is made only when it was not
    // open.
    if (!g_windowMgr.DeleteWindow(id))
        g_windowMgr.MakeWindow(id);
}

// Codes 23 and 24 share this box and differ only in the mode message and the caption handed to it.
// The box is handed to the window manager and is not deleted here.
void CActorMenu::OpenChatBanBox(int modeMessage, int msgId) {
    auto* box = new UICntWnd;
    box->Create(182, 46);
    box->Move(ScreenCenteredX(200), ScaleByViewHeight(200));
    g_windowMgr.AddWindow(box);
    box->SendMsg(nullptr, kMsgSetModeMessage, modeMessage, 0, 0, 0);
    // Held in a local string so that the pointer in the next message stays valid throughout the
    // call.
    const std::string caption = GetMsgString(msgId);
    box->SendMsg(nullptr, kMsgSetText, reinterpret_cast<intptr_t>(caption.c_str()), 0, 0, 0);
    box->SendMsg(nullptr, kMsgSetNumber, 1, 0, 0, 0);
}

void CActorMenu::OpenFeedBox(void (*confirm)()) {
    auto* box = new UINormalMB;
    box->Setup(nullptr, GetMsgString(601), 2, 1, SystemLanguageText("메세지", "Message").c_str(), 280, 120, nullptr);
    g_windowMgr.AddWindow(box);
    // Nothing is fed when the box opens: the callback is tied to the yes button only.
    box->SetButtonCallback(MB_RESULT_YES, confirm);
}

void CActorMenu::OpenWhisperWindow(const std::string& name) {
    MenuActor actor;
    const bool found = m_host.FindActor(static_cast<int>(m_menuTargetId), &actor);
    std::string relation;
    // A friend who is also in the guild is shown as a friend, because that test comes first.
    if (g_partyState.IsFriendNameExact(name))
        relation = GetMsgString(102);
    else if (g_partyState.IsGuildMemberAid(static_cast<int>(m_menuTargetId)))
        relation = "GuildMember";
    std::string job;
    if (found && actor.isPlayerCharacter)
        if (const char* jobName = g_jobState.GetJobName(actor.job))
            job = jobName;
    // An absent relation is passed as 0, while the job is always a valid pointer, at worst to an
    // empty string. The relation and job strings are locals and end with this function.
    g_windowMgr.SendMsg(14, reinterpret_cast<intptr_t>(name.c_str()),
                        relation.empty() ? 0 : reinterpret_cast<intptr_t>(relation.c_str()),
                        reinterpret_cast<intptr_t>(job.c_str()), 0);
}

// The egg is updated before the pet fields are reset, because its inventory index is read from
// those fields.
void CActorMenu::ReturnPetToEgg() {
    m_host.SendModeMsg(150, 3, 0, 0);
    if (g_companionState.m_petEggIndex >= 0) {
        CItemRecord egg;
        g_itemState.FindInventoryItemByIndex(egg, g_companionState.m_petEggIndex);
        // Guards against a lookup that found nothing: the index must match and the name must be
        // filled, otherwise no item is written back.
        if (egg.m_index == g_companionState.m_petEggIndex && !egg.m_itemName.empty()) {
            // The egg is a local copy, so the cleared flag reaches the inventory only through the
            // update that follows.
            egg.m_isDamaged = 0;
            g_itemState.UpdateInventoryItem(egg, true);
        }
    }
    g_companionState.ResetPetFields();
    if (UIWindow* inventory = g_windowMgr.GetWindow(kWndItem))
        inventory->Invalidate();
    g_windowMgr.DeleteWindow(kWndPetInfo);
}

void CActorMenu::RunMenuCommand(intptr_t index) {
    // The menu closes on every pick, even when one of the checks below then refuses the command.
    if (g_windowMgr.GetWindow(kWndMenu))
        g_windowMgr.DeleteWindow(kWndMenu);
    if (g_windowMgr.GetWindow(kWndItemStore))
        return;
    // Rejects an index outside the current code list, including any index while the list is empty.
    if (index < 0 || static_cast<size_t>(index) >= m_menuCommands.size())
        return;
    // In the homunculus menu the codes are 37, 38 and 39, so index 2 gives 39.
    const int code = m_menuCommands[static_cast<size_t>(index)];
    const intptr_t target = static_cast<intptr_t>(m_menuTargetId);
    // A copy that lives until the function returns. Some commands pass its c_str() as a message
    // argument, so that pointer must not be kept beyond the call.
    const std::string name = m_host.Names().GetActorName(static_cast<int>(m_menuTargetId));
    const auto mode = [this](int message, intptr_t a) { m_host.SendModeMsg(message, a, 0, 0); };
    switch (code) {
    case 4:
        // During a conversation or with a choice window open, the request is replaced by a chat
        // line.
        if (m_host.IsNpcTalking() || g_windowMgr.GetWindow(kWndSayDialog) ||
            g_windowMgr.GetWindow(kWndChoose))
            ChatLine(GetMsgString(1923), 0xFFFFFF);
        else if (m_host.PlayerOption() != 2)
            mode(49, target);
        return;
    case 5:
        mode(59, reinterpret_cast<intptr_t>(name.c_str()));
        return;
    case 10:
        g_windowMgr.SendCharNamePacket(name.c_str());
        return;
    case 11:
        g_windowMgr.NotifyWhisperWindow(m_menuName.c_str());
        return;
    case 12:
    case 13:
        // Blocking is kept in two places, by name in the block manager and by id in the party
        // state. Both are changed together so that they agree, and a missing manager skips only
        // the first.
        m_host.RunChatCommand(code == 12 ? 18 : 19, name);
        if (CWhisperBlockMgr* blocks = CWhisperBlockMgr::GetInstance()) {
            if (code == 12)
                blocks->Add(name);
            else
                blocks->Remove(name);
        }
        if (code == 12)
            g_partyState.AddWhisperBlockId(static_cast<int>(m_menuTargetId));
        else
            g_partyState.RemoveWhisperBlockId(static_cast<int>(m_menuTargetId));
        return;
    case 20:
        OpenWhisperWindow(name);
        return;
    case 21:
        g_windowMgr.SendCharNamePacket(m_menuName.c_str());
        return;
    case 22:
        mode(115, target);
        return;
    case 23:
        // The account is tested again when the entry runs, here with IsYellowAid, although the
        // menu showed it on IsAdminAid.
        if (IsYellowAid(g_identityState.GetAccountId()))
            OpenChatBanBox(151, 389);
        return;
    case 24:
        if (IsAdminAid(g_identityState.GetAccountId()))
            OpenChatBanBox(152, 390);
        return;
    case 25:
        mode(119, target);
        return;
    case 26:
        mode(125, target);
        return;
    case 28:
        mode(14, target);
        return;
    case 29:
        if (m_host.IsMailComposeOpen())
            ChatLine(GetMsgString(2985), 0xFF);
        else
            OpenFeedBox(ConfirmPetFeed);
        return;
    case 30:
    case 32:
        // The pet commands share mode message 150 and differ by its first argument: 0 for code 33,
        // 1 for feeding, 2 for code 30, 3 for the return to the egg and 4 for code 32.
        mode(150, code == 30 ? 2 : 4);
        return;
    case 31:
        ReturnPetToEgg();
        return;
    case 33:
        // Sent on every pick, so also when the toggle then closes the window. Codes 37 and 40 work
        // the same way.
        mode(150, 0);
        ToggleWindow(kWndPetInfo);
        return;
    case 34: {
        const std::string identity = g_loginState.m_strWorldName + " : " +
                                     std::to_string(static_cast<int>(m_menuTargetId)) + " (GID)";
        // The text goes into the edit field that has the focus. With the focus elsewhere the cast
        // gives null and nothing happens.
        if (auto* edit = dynamic_cast<UIEditCtrl*>(g_windowMgr.GetFocus()))
            edit->SetText(identity.c_str());
        return;
    }
    case 35:
        g_windowMgr.MakeWindow(kWndProhibitList);
        if (UIWindow* list = g_windowMgr.GetWindow(kWndProhibitList))
            list->SendMsg(nullptr, 34, target, 0, 0, 0);
        return;
    case 36:
        mode(180, target);
        return;
    case 37:
        mode(185, 0);
        ToggleWindow(kWndHomunInfo);
        return;
    case 38:
        OpenFeedBox(ConfirmHomunFeed);
        return;
    case 39:
    case 41:
        // The flag is true for the mercenary's code 41 and false for the homunculus's code 39.
        m_host.CompanionStandBy(code == 41);
        return;
    case 40:
        mode(187, 1);
        ToggleWindow(kWndMerInfo);
        return;
    case 42:
        SendTargetPacket(0x02D6, m_menuTargetId);
        return;
    case 44:
        if (IsAdminAid(g_identityState.GetAccountId()))
            SendTargetPacket(0x07F5, m_menuTargetId);
        return;
    case 57: {
        MenuActor actor;
        // The character may have left while the menu was open, so it is looked up again before its
        // id is copied.
        if (!m_host.FindActor(static_cast<int>(m_menuTargetId), &actor) || !actor.isPlayerCharacter)
            return;
        plat::SetClipboardText(CGameStateHelpers::FormatIdCode(actor.charId));
        g_windowMgr.SendMsg(3, 0, 0, 0, 0);
        ChatLine("C-Code copied to clipboard", kPaleYellow);
        return;
    }
    case 58:
        mode(267, reinterpret_cast<intptr_t>(name.c_str()));
        return;
    case 65:
        SendTargetPacket(0x0AF9, m_menuTargetId);
        return;
    default:
        return;
    }
}
