#pragma once
/// What the messenger and the compact party windows share: the lock of their actions, the party
/// folder's bitmaps, the job icon names, the member's HP as the world knows it, the questions and
/// the pop-up menu of a member's actions.
#include "state/StateTypes.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/windows/menu/UIMenuWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class CBitmapRes;
class CGameMode;

/// Set while the party windows refuse their actions (menus, drags, buttons); never saved.
extern uint8_t g_partyWndLocked;

namespace partyui {

enum : int {
    kCtlHp = 34,
    kCtlWhisper = 209,
    kCtlOptions = 211,
    kCtlRemove = 212,
    kCtlLeave = 213,
    kCtlLock = 354,
    kCtlCreate = 422,
    kCtlLeaveParty = 423,
    kCtlInvite = 424,
    kCtlRestore = 500,
};
/// Menu action codes.
enum : int {
    kActExpel = 0,
    kActInvite = 5,
    kActWhisper = 7,
    kActLeave = 9,
    kActDeleteFriend = 19,
    kActLeader = 43,
    kActMail = 58,
    kActOpenPanel = 60,
    kActClosePanel = 61,
};

/// A party member's menu lines: mail; then leave for oneself, else whisper, and for the leader
/// expel and make leader.
void AddMemberActions(std::vector<MenuEntry>& entries, bool own);

/// Two row layouts: normal and compact.
struct RowLayout {
    int iconX, iconY, partyRowHeight;
};
inline constexpr RowLayout kRowLayouts[2] = {{5, 5, 34}, {4, 1, 27}};

/// The game mode while it runs, else null.
CGameMode* GameMode();
intptr_t ModeMsg(int msg, intptr_t a = 0, intptr_t b = 0);
/// A bitmap of the party folder ("...\renewalparty\" + name); null when it does not load.
CBitmapRes* PartyBitmap(const std::string& name);
/// The job icon of a record: its dead form for a dead member, or for the player while the game
/// mode says the player is dead.
CBitmapRes* JobIcon(const CPartyMemberInfo& member);
std::string JobIconName(const CPartyMemberInfo& member);
bool IsOwnRecord(const CPartyMemberInfo& member);
/// The member's HP and max HP: the player's own from the game state, another's from its
/// character on the map; false when the character is not on the map.
bool MemberHp(const CPartyMemberInfo& member, int* hp, int* maxHp);
/// A yes/no question of 280 x 120 titled "메시지"; true on Yes.
bool Ask(int message);
/// A notice with one OK button.
void Notice(int message);
/// Whispers to a member: opens the whisper window with its tag and id code.
void WhisperTo(const CPartyMemberInfo& member);
/// Offline members cannot lead: the chat says so; online ones are asked.
void MakeLeader(const CPartyMemberInfo& member);
int ScreenWidth();
int ScreenHeight();

} // namespace partyui
