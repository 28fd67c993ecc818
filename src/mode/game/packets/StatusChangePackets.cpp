// Status changes from the map server: five packet forms feed one routine. The message pairs, the
// types that only take the tail and the types with actions of their own are tables; the routine
// keeps the player's status list and its icon ids in step.
#include "mode/game/packets/StatusChange.h"

#include "actor/GameActor.h"
#include "actor/Player.h"
#include "actor/PlayerStatus.h"
#include "effect/VelEffect.h"
#include "app/SoundMgr.h"
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/balloons/StatusTooltip.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/SkillUseDispatch.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateParty.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/mail/ZizozSystemMgr.h"
#include "ui/windows/shop/CooltimerMgr.h"
#include "world/World.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>

namespace {

// Marks a record that has no end time. AddRecord stores it for a remaining time of 9999 and starts
// no timer for it; records from the short form always hold it.
constexpr int kNoEnd = 999999;
// The colour of a starting status line; an ending one takes kOffColour. PairText swaps the two for
// type 1013.
constexpr uint32_t kOnColour = 0xFFFF00;
constexpr uint32_t kOffColour = 0x0000FF;

// A type has one row for both directions. GetTables stores rows by type, so a second row for the
// same type would replace the first.
struct MsgPair {
    int type, on, off; ///< -1: no text; kNoPair: the type has no pair that way
};
// Unlike -1, this makes PairText report no pair, so the row alone does not bring the change to the
// tail of Dispatch. With -1 the tail still runs, just without a chat line.
constexpr int kNoPair = -2;
// clang-format off
constexpr MsgPair kPairs[] = {
    {2, 463, 464}, {37, 463, 464}, {38, 463, 464}, {39, 463, 464}, {68, 463, 464}, {161, 463, 464},
    {40, 463, 210}, {6, 469, 471}, {17, 470, 471},
    {7, 620, 621}, {8, 622, 623}, {9, 624, 625}, {10, 626, 627},
    {12, 209, 210}, {41, 209, 210}, {42, 209, 210}, {13, 210, 209}, {14, 630, 631},
    {15, 465, 466}, {16, 467, 468}, {18, 472, 473}, {19, 474, 475},
    {20, 632, 633}, {21, 634, 635}, {22, 636, 637}, {23, 638, 639}, {147, 638, 639},
    {24, 476, 477}, {25, 478, 479}, {188, 478, 479}, {26, 480, 481},
    {30, 646, 647}, {31, 648, 649}, {32, 650, -1}, {33, 652, -1},
    {241, 1231, 1232}, {271, 1231, 1232}, {242, 1233, 1234}, {272, 1233, 1234},
    {243, 1235, 1236}, {273, 1235, 1236}, {244, 1239, 1240}, {274, 1239, 1240},
    {245, 1237, 1238}, {275, 1237, 1238}, {246, 1241, 1242}, {276, 1241, 1242},
    {247, 1243, 1244}, {248, 1245, 1246}, {249, 1247, 1248}, {251, 1250, -1}, {253, 1252, -1},
    {1013, 3247, 3248},
};

// Types that need no text or action but must still reach the tail of Dispatch, where the player
// gets message 110. A type found in no table stays Silent and only has the status refreshed.
const char* const kTailOnlyOn =
    "0, 1, 3-5, 11, 27, 28, 34, 54-57, 61, 86, 87, 95, 97, 98, 103-105, 107, 110, 112-118, 120-125, 130, "
    "132-135, 137, 139, 141, 143, 145, 149-153, 156-160, 165-167, 169-171, 181, 184, 186, 191, 197-201, "
    "203-236, 238-240, 254-259, 261-270, 282, 286, 289-302, 313, 314, 316, 318-323, 328, 330, 333, 334, 336, "
    "337, 341-353, 355, 357, 360-367, 374, 375, 377, 379, 381-390, 393, 394, 396-399, 401-405, 407-419, "
    "421-423, 425-427, 429, 430, 436-438, 440, 442-448, 450, 454, 461, 463, 464, 472, 473, 476, 491-496, 571, "
    "577, 580, 581, 584, 605-608, 611, 613, 618, 645, 646, 648, 649, 655-657, 659, 660, 670, 674, 716-722, "
    "728, 730, 734-737, 755, 760, 779, 822, 823, 825, 826, 849, 856, 857, 859, 863, 864, 869, 872, 895, 896, "
    "917, 919, 937, 982, 1014, 1016-1025, 1038-1041, 1043, 1050, 1055-1059";
// Kept apart from the starting list because a type can differ by direction: 250 has an action when
// it starts but only takes the tail when it ends.
const char* const kTailOnlyOff =
    "0, 1, 3-5, 11, 27, 28, 32-34, 54-57, 86, 87, 95, 97, 98, 103-105, 107, 110, 112-118, 120-125, 130, "
    "132-135, 137, 139, 141, 143, 145, 149-153, 156-160, 165-167, 169-171, 181, 182, 184, 186, 191, 197-201, "
    "203-236, 238-240, 250-252, 254-259, 261-270, 282, 286, 289-302, 312-314, 316, 318-323, 328, 330, 333, "
    "334, 336, 337, 341-355, 357, 360-362, 373-375, 377, 379, 381-390, 393, 394, 396-399, 401-405, 407-419, "
    "421-423, 425-427, 429, 430, 436-448, 450-454, 461, 463, 464, 472, 473, 476, 491-496, 571, 577, 580, 581, "
    "584, 605-608, 611, 613, 618, 636, 648, 649, 670, 673, 674, 716-722, 728, 730, 734-737, 779, 822, 823, "
    "825, 826, 849, 856, 857, 859, 863, 864, 869, 872, 895, 896, 917, 919, 937, 982, 1014, 1016-1025, "
    "1038-1041, 1043, 1050, 1055-1059";
// Types with actions of their own, on and off (the rest of the tail follows unless they end it).
const char* const kActionOn =
    "29, 182, 250, 252, 253, 260, 312, 339, 354, 358, 363-367, 373, 433, 434, 435, 439, 441, 451-453, 621, "
    "636, 651, 665, 673, 675, 676, 710, 893, 933";
// A type listed here needs a case in ActionOff; without one it falls to the default there and
// simply takes the tail.
const char* const kActionOff = "29, 253, 260, 339, 358, 363-367, 433, 434, 435, 621, 651, 665, 675, 676, 710, 893, 933";
// The short form's own lists.
const char* const kShortTailOnlyOn =
    "0, 1, 3-5, 11, 27, 28, 34, 54-57, 61, 86, 87, 95, 97, 98, 103-105, 107, 110, 112-118, 120-125, 130, "
    "132-135, 137, 139, 141, 143, 145, 149, 152, 153, 156-160, 165-167, 169-171, 181, 184, 186, 191, 197-201, "
    "203-236, 238-240, 250, 254-259, 261-270, 282, 286, 289-296, 298, 300-302, 313, 314, 316, 318-323, 328, 330, "
    "333, 334, 336, 337, 339, 341-355, 357, 360-367, 373-375, 377, 379, 381-390, 393, 394, 396-399, 401-405, "
    "407-419, 421-423, 425-427, 429, 430, 433-448, 450-454, 461, 463, 464, 472, 473, 476, 491-496, 571, 577, "
    "580, 581, 584, 605-608, 611, 648, 649, 670, 869, 896, 917, 919, 937, 982, 1056-1059";
// Types added to a copy of the long form's ending list when GetShortTables builds its own.
const char* const kShortTailOnlyOffMore = "363-367, 621, 645, 646, 651, 655-657, 659, 660, 665, 760";
const char* const kShortActionOn = "29, 182, 253, 260, 893, 933";
// 673, 730 and 755 have an ending action in this form only; their cases are in the first switch of
// ActionOff.
const char* const kShortActionOff = "29, 253, 260, 339, 358, 433, 434, 435, 673, 710, 730, 755, 893, 933";
// clang-format on

std::set<int> ReadTypes(const char* text) {
    std::vector<int> ids;
    // Reads "3-5" as 3, 4 and 5. A range must stay within the 100 ids ReadIds accepts; 203-236,
    // for instance, spans 34.
    skilluse::ReadIds(text, ids);
    return std::set<int>(ids.begin(), ids.end());
}

// Tells Dispatch how far to go on: Tail refreshes the status, prints the text and sends the player
// message 110; Silent stops after the refresh; End stops before it.
enum class Outcome { Tail, Silent, End };

// Record end times, cool-down timers and expiring entries are all counted on this one clock, so
// their times can be compared only with it.
uint32_t Now() { return PlayClockMs(); }

// Keeps one rule: a type is in s_statusIds exactly once while at least one record has it, and not
// at all otherwise. It has to run after every change to s_statusRecords; RemoveRecords, AddRecord
// and the short form in Dispatch each end with it.
void SyncStatusIds(int type) {
    auto& ids = CGameMode::s_statusIds;
    const bool held = std::any_of(CGameMode::s_statusRecords.begin(), CGameMode::s_statusRecords.end(),
                                  [type](const PlayerStatusRecord& r) { return r.type == type; });
    const auto it = std::find(ids.begin(), ids.end(), type);
    if (held && it == ids.end())
        ids.push_back(type);
    else if (!held && it != ids.end())
        ids.erase(it);
}

/// Removes the records of a type (for 895 only those of the value); each removed record's
/// cool-down timer goes with it when asked.
void RemoveRecords(int type, int value, bool timers) {
    auto& list = CGameMode::s_statusRecords;
    for (auto it = list.begin(); it != list.end();) {
        // Type 895 can have several records, one for each value. With values 5 and 7 held,
        // removing 5 leaves 7, and the sync below then keeps the icon id. For other types the
        // value is ignored and every record goes.
        if (it->type == type && (type != 895 || it->value == value)) {
            // Timers are keyed by type alone, not by type and value.
            if (timers && g_cooltimerMgr)
                g_cooltimerMgr->m_timerMap.erase(static_cast<uint32_t>(type));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    SyncStatusIds(type);
}

// Starting a status that is already held replaces its record instead of adding a second. For 895
// that holds per value, which is why the value is worked out before the old record is removed.
void AddRecord(int type, uint32_t remaining, int val1, uint32_t total) {
    const uint32_t now = Now();
    // 9999 stands for no end. Otherwise the end is absolute: at clock 100000 with 30000 remaining
    // it is 130000.
    const int endTime = remaining == 9999 ? kNoEnd : static_cast<int>(now + remaining);
    int value = 0;
    // Only the low two bits are kept, the same index ActionOff uses to choose the effect to
    // remove: a val1 of 6 is stored as 2.
    if (type >= 363 && type <= 367)
        value = val1 & 3;
    else if (type == 339 || type == 895)
        value = val1;
    // This must come before AddTimer, since it erases the timer under the same type and would
    // otherwise take the new one away.
    RemoveRecords(type, value, true);
    // The last argument is the time already run: a total of 60000 with 20000 remaining gives
    // 40000.
    if (endTime != kNoEnd && g_cooltimerMgr)
        g_cooltimerMgr->AddTimer(static_cast<uint32_t>(type), total, now, total - remaining);
    CGameMode::s_statusRecords.push_back(
        {type, endTime, value, static_cast<int32_t>(total), static_cast<int32_t>(remaining)});
    SyncStatusIds(type);
}

/// A player message of the status actions.
void ToPlayer(CGameActor* p, int message, intptr_t value) {
    // Accepting null lets the actions call this without asking whether the change is the player's
    // own.
    if (p)
        p->SendMsg(nullptr, message, value, 0, 0, 0);
}

/// Minutes of a remaining time, filled into a message when at least one.
std::string MinutesText(int msgId, uint32_t remaining, int val1) {
    // Whole minutes, rounded down: 150000 ms gives 2. Below 60000 the text is empty, and Dispatch
    // then prints no line.
    const uint32_t minutes = remaining / 60000;
    return minutes >= 1 ? FormatPacketMsg(msgId, {static_cast<long long>(minutes), val1}) : std::string();
}

Outcome ActionOn(CGameMode& mode, CGameActor* player, bool isPlayer, int type, uint8_t state,
                 uint32_t remaining, int val1, int val2, std::string& text) {
    // Null for a party member's change, and also when there is no player actor. Cases that work
    // through p then do nothing, while a text is still filled in for the party member's chat line.
    CGameActor* p = isPlayer ? player : nullptr;
    switch (type) {
    case 29:
        if (p) {
            p->SetAction(64, 4, 1);
            p->m_isCasting = 1;
        }
        break;
    case 182:
        if (p && g_soundMgr)
            g_soundMgr->PlayWave("lava_golem_move.wav", 0, 0, 0, 250, 40, 1.0f);
        break;
    case 250:
        text = MinutesText(2031, remaining, val1);
        break;
    case 252: {
        // 5400000 ms is 90 minutes, so h is 1 and message 2472 gets 1 and 30; 45 minutes uses 2471
        // with 45. Under a minute there is no text.
        const uint32_t m = remaining / 60000, h = m / 60;
        if (m == 0)
            break;
        text = h >= 1 ? FormatPacketMsg(2472,
                                        {static_cast<long long>(h), static_cast<long long>(m - 60 * h), val1})
                      : FormatPacketMsg(2471, {static_cast<long long>(m), val1});
        break;
    }
    case 312:
        text = MinutesText(2462, remaining, val1);
        break;
    case 339:
        if (p) {
            // All ten possible effects are taken off first, because the one launched by an earlier
            // val1 is not remembered. A val1 of 1 to 10 maps onto 758 to 767, so 3 launches 760.
            for (int e = 758; e <= 767; ++e)
                ToPlayer(p, EOM_REMOVE_ONE, e);
            // A value far from the effect range would overflow; it plays nothing.
            const int64_t e = static_cast<int64_t>(val1) + 757;
            if (e <= std::numeric_limits<int>::max())
                p->LaunchEffect(static_cast<int>(e), 0, 0, 0, 0);
        }
        break;
    case 354:
        if (p)
            p->LaunchEffect(729, 0, 0, 0, 0);
        break;
    case 358:
        if (p)
            p->LaunchEffect(752, 0, 0, 0, 0);
        break;
    case 373:
        g_overheat.time = Now();
        g_overheat.counter = val2 == 0 ? val1 : 0;
        if (val1 == 0)
            RemoveRecords(373, 0, false);
        break;
    case 433:
        ToPlayer(p, EOM_REMOVE_ONE, 453);
        break;
    case 434:
        ToPlayer(p, EOM_REMOVE_ONE, 879);
        if (p)
            p->LaunchEffect(879, 0, 0, 0, 0);
        break;
    case 435:
        ToPlayer(p, 69, 0);
        break;
    case 439:
    case 441:
    case 451:
    case 452:
    case 453: {
        // The effect is removed before it is launched, so a repeated start begins it anew.
        const int e = type == 439 ? 865 : type == 441 ? 867 : type == 451 ? 871 : type == 452 ? 873 : 875;
        ToPlayer(p, EOM_REMOVE_ONE, e);
        if (p)
            p->LaunchEffect(e, 0, 0, 0, 0);
        break;
    }
    case 621:
    case 651:
    case 665:
    case 675:
        // The player gets message 110 and the refresh right here, and End keeps Dispatch from
        // doing either a second time. For a party member nothing is done and nothing is printed.
        if (p) {
            p->SendMsg(nullptr, 110, type, state, val1, 0);
            mode.RefreshPlayerStatus(g_identityState.GetAccountId());
        }
        return Outcome::End;
    case 636:
        // The division is between integers, so the fraction is dropped before the conversion: a
        // val1 of 250 gives 3.0.
        text = FormatPacketMsg(1924, {val2, static_cast<double>(val1 / 100 + 1)});
        break;
    case 673:
        if (p)
            g_equipState.SetEquipWndFlag(val1);
        break;
    case 676:
    case 710:
        if (p) {
            p->SendMsg(nullptr, 110, type, state, val1, 0);
            mode.RefreshPlayerStatus(g_identityState.GetAccountId());
        }
        break;
    case 893:
        if (p)
            p->SetState(47, 1);
        break;
    case 933:
        if (p) {
            // The casting flag goes with the state, as for 29; ActionOff clears it for both types
            // but leaves it alone for 893.
            p->SetState(48, 1);
            p->m_isCasting = 1;
        }
        break;
    default:
        break;
    }
    return Outcome::Tail;
}

Outcome ActionOff(CGameActor* player, bool isPlayer, int type, int val1, bool shortForm) {
    CGameActor* p = isPlayer ? player : nullptr;
    // The short form's own endings come first and return at once. Its other types, such as 29, 339
    // or 433, drop through to the switch both forms share.
    if (shortForm) {
        switch (type) {
        case 673:
            if (p)
                g_equipState.SetEquipWndFlag(0);
            return Outcome::Tail;
        case 710:
            ToPlayer(p, 128, 0);
            return Outcome::Tail;
        case 730:
        case 755: {
            const int e = type == 730 ? 1040 : 1061;
            // One removal message is sent per pass until HasEffect no longer finds the effect. The
            // limit of 1000 ends the loop even if the effect never goes away, and a null p skips
            // it.
            for (int n = 0; p && n < 1000 && p->HasEffect(e); ++n)
                ToPlayer(p, EOM_REMOVE_ONE, e);
            return Outcome::Tail;
        }
        case 893:
            // A pose the player holds keeps it.
            if (p && !p->m_isPoseHeld)
                p->SetState(0, 1);
            return Outcome::Tail;
        default:
            break;
        }
    }
    switch (type) {
    case 29:
        if (p) {
            p->SetState(0, 1);
            p->m_isCasting = 0;
        }
        break;
    case 339:
        for (int e = 758; e <= 767; ++e)
            ToPlayer(p, EOM_REMOVE_ONE, e);
        break;
    case 358:
        for (int n = 0; p && n < 1000 && p->HasEffect(752); ++n)
            ToPlayer(p, EOM_REMOVE_ONE, 752);
        break;
    case 363:
    case 364:
    case 365:
    case 366:
    case 367: {
        // The mask keeps the index within 0 to 3 for any val1, negative ones included: 5 gives
        // index 1, which is effect 736.
        static const int kPaired[] = {735, 736, 737, 738};
        ToPlayer(p, EOM_REMOVE_ONE, kPaired[val1 & 3]);
        break;
    }
    case 433:
        ToPlayer(p, EOM_REMOVE_ONE, 453);
        break;
    case 434:
        ToPlayer(p, EOM_REMOVE_ONE, 879);
        break;
    case 435:
        ToPlayer(p, 70, 0);
        break;
    case 621:
    case 651:
    case 665:
    case 675:
    case 676:
    case 710:
        // These endings print no line and send the player no message 110; Dispatch still refreshes
        // the status. In the short form 710 never gets here, as its own case above has returned
        // Tail.
        return Outcome::Silent;
    // In the long form 893 returns to state 0 without looking at m_isPoseHeld, which the short
    // form's case checks.
    case 893:
    case 933:
        if (p) {
            p->SetState(0, 1);
            if (type == 933)
                p->m_isCasting = 0;
        }
        break;
    default:
        break;
    }
    return Outcome::Tail;
}

// What Dispatch looks up for one packet form. A type may stand in several of these; the action
// sets are asked before the tail sets, so an action wins.
struct Tables {
    std::unordered_map<int, MsgPair> pairs;
    std::set<int> tailOn, tailOff, actOn, actOff;
};
const Tables& GetTables() {
    // Built on the first call and shared from then on. GetShortTables starts from this result, so
    // changes to the long form's pairs and ending list carry over to the short one.
    static const Tables t = [] {
        Tables r;
        for (const MsgPair& p : kPairs)
            r.pairs[p.type] = p;
        r.tailOn = ReadTypes(kTailOnlyOn);
        r.tailOff = ReadTypes(kTailOnlyOff);
        r.actOn = ReadTypes(kActionOn);
        r.actOff = ReadTypes(kActionOff);
        return r;
    }();
    return t;
}
/// The short form's tables: the same pairs but for four texts, its own lists and actions.
const Tables& GetShortTables() {
    static const Tables t = [] {
        Tables r;
        r.pairs = GetTables().pairs;
        // The short form carries no remaining time, so 252 and 312 get fixed texts here in place
        // of the hour and minute texts that ActionOn builds.
        r.pairs[252] = {252, 1251, -1};
        r.pairs[312] = {312, 1383, -1};
        r.pairs[17].off = 471;
        // Type 64 reaches the tables only in the short form, where just its end has a text. In the
        // long forms ApplyStatusChange has already turned it into another type.
        r.pairs[64] = {64, kNoPair, 471};
        r.tailOn = ReadTypes(kShortTailOnlyOn);
        // A copy, so the erasing and merging below leave the long form's set as it is.
        r.tailOff = GetTables().tailOff;
        r.tailOff.erase(673);
        r.tailOff.erase(730);
        r.tailOff.merge(ReadTypes(kShortTailOnlyOffMore));
        r.actOn = ReadTypes(kShortActionOn);
        r.actOff = ReadTypes(kShortActionOff);
        return r;
    }();
    return t;
}

/// The text of a type's message pair; type 1013 writes in the other side's colour. False for a
/// type without a pair.
bool PairText(const Tables& t, int type, bool on, std::string& text, uint32_t& colour) {
    const auto pair = t.pairs.find(type);
    if (pair == t.pairs.end())
        return false;
    const int msg = on ? pair->second.on : pair->second.off;
    if (msg == kNoPair)
        return false;
    // With -1 the text stays as the caller passed it, yet true is returned: the type has a pair,
    // so the change still takes the tail.
    if (msg > 0)
        text = GetMsgString(msg);
    if (type == 1013)
        colour = on ? kOffColour : kOnColour;
    return true;
}

// Here the type comes first at 2, then the id at 4 and the state at 8. The total time at 9 stands
// before the remaining time at 13, the reverse of their order in ApplyStatusChange.
void StatusChange2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ApplyStatusChange(mode, p.U32(4), static_cast<uint8_t>(p.U8(8)), p.I16(2), p.U32(13),
                      static_cast<int>(p.U32(17)), static_cast<int>(p.U32(21)), static_cast<int>(p.U32(25)),
                      0, p.U32(9));
}
// An entry form has no state byte and always means a start, so state is passed as 1. The id stands
// before the type here.
void StatusEnter2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ApplyStatusChange(mode, p.U32(2), 1, p.I16(6), p.U32(12), static_cast<int>(p.U32(16)),
                      static_cast<int>(p.U32(20)), static_cast<int>(p.U32(24)), 1, p.U32(8));
}
// Laid out like StatusEnter2 but without a total time, so the remaining time moves up to 8 and the
// total is passed as 0.
void StatusEnter(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ApplyStatusChange(mode, p.U32(2), 1, p.I16(6), p.U32(8), static_cast<int>(p.U32(12)),
                      static_cast<int>(p.U32(16)), static_cast<int>(p.U32(20)), 1, 0);
}
// Laid out like StatusChange2 but without a total time: the remaining time is at 9, the values
// follow at 13, 17 and 21, and the total is 0.
void StatusChange1(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ApplyStatusChange(mode, p.U32(4), static_cast<uint8_t>(p.U8(8)), p.I16(2), p.U32(9),
                      static_cast<int>(p.U32(13)), static_cast<int>(p.U32(17)), static_cast<int>(p.U32(21)),
                      0, 0);
}
void StatusList(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The values stand within the packet as received, whatever its length field says.
    const size_t said = static_cast<uint16_t>(p.I16(2));
    const size_t end = std::min<size_t>(said, length);
    // Each 16-bit value from offset 9 on becomes a change of type 895 with that value as val1, all
    // sharing one id and state. An end of 13 gives two values, at 9 and 11; an odd last byte is
    // not read.
    for (size_t at = 9; at + 2 <= end; at += 2)
        ApplyStatusChange(mode, p.U32(4), static_cast<uint8_t>(p.U8(8)), 895, 0, p.U16(at), 0, 0, 0, 0);
}

} // namespace

std::vector<ExpiringEntry> g_expiringEntries;

void CGameMode::RefreshPlayerStatus(uint32_t actorId) {
    // Dispatch calls this for party members too, and the id check is what turns those calls into
    // nothing.
    if (actorId != g_identityState.GetAccountId() || g_windowMgr.m_hideState == 2 || !m_world || !m_world->m_player)
        return;
    CPlayer* player = m_world->m_player;
    // The column may have ended since it was launched; only one still on the player is told.
    if (CVelEffect* column = player->m_statusIconEffect; column && player->IsEffectListed(column))
        column->SendMsg(44, 1);
}

namespace {

/// One change as either form carries it; the short form has no times and values.
struct Change {
    uint32_t id = 0;
    uint8_t state = 0;
    int type = 0;
    uint32_t remaining = 0, total = 0;
    int val1 = 0, val2 = 0;
    // Chooses the tables, the way a record is added and the extra endings in ActionOff. The fields
    // the short form lacks stay 0.
    bool shortForm = false;
};

// The order matters: the actor hears first, then strangers and offline members drop out, then the
// player's records change, and only then come the text, the action and the tail. An action may
// therefore count on the record being in place already.
void Dispatch(CGameMode& mode, const Change& c) {
    CWorld* world = mode.m_world;
    const bool isPlayer = c.id == g_identityState.GetAccountId();
    CGameActor* player = world ? world->m_player : nullptr;
    const int type = c.type;
    // Every other actor found in the world gets message 110 here, in the party or not. The player
    // gets it at the very end instead, and only when the outcome is Tail.
    if (!isPlayer && world)
        if (CGameActor* a = world->FindActor(static_cast<int>(c.id)))
            a->SendMsg(nullptr, 110, type, c.state, c.val1, c.val2);
    CPartyMemberInfo member;
    if (!isPlayer) {
        g_partyState.FindPartyMemberById(member, static_cast<int>(c.id));
        // The lookup is trusted only if it filled in a nonzero account id equal to the one asked
        // for; otherwise member still holds its defaults and the change ends here.
        const bool found = member.m_accountId != 0 && member.m_accountId == static_cast<int>(c.id);
        if (!found || member.m_bOffline != 0)
            return;
    }
    const std::string prefix = isPlayer ? std::string() : FormatPacketMsg(1275, {member.m_strName});
    std::string text;
    uint32_t colour = c.state ? kOnColour : kOffColour;
    const Tables& t = c.shortForm ? GetShortTables() : GetTables();
    Outcome outcome = Outcome::Silent;
    if (c.state) {
        if (isPlayer && c.shortForm) {
            // 40 and 42 are not cleared first, so repeated starts add further records; one ending
            // removes them all. Other types keep a single record.
            if (type != 40 && type != 42)
                RemoveRecords(type, 0, false);
            CGameMode::s_statusRecords.push_back({type, kNoEnd, 0, 0, 0});
            SyncStatusIds(type);
        } else if (isPlayer) {
            if (type == 696 && player) {
                player->m_status696Pair.flag = 1;
                player->m_status696Pair.value = c.val2;
            }
            // These entries are listed under another id: 46 goes in as 577 and 684 as 9999, with
            // an absolute end time. The usual record is added as well.
            if (type == 46 || type == 684)
                g_expiringEntries.push_back({type == 46 ? 577 : 9999, Now() + c.remaining, c.total});
            // 824 only carries a count in val2, so it leaves no record and no icon id.
            if (type == 824) {
                if (CZizozSystemMgr* mail = CZizozSystemMgr::GetInstance())
                    mail->m_mailCount = c.val2;
            } else {
                AddRecord(type, c.remaining, c.val1, c.total);
            }
        }
        // A type may have both a text and an action of its own (253).
        if (PairText(t, type, true, text, colour))
            outcome = Outcome::Tail;
        // An action's outcome replaces the one set by the message pair, and the action may
        // overwrite the pair's text. That is why the pair is looked up first.
        if (t.actOn.count(type))
            outcome = ActionOn(mode, player, isPlayer, type, c.state, c.remaining, c.val1, c.val2, text);
        else if (t.tailOn.count(type))
            outcome = Outcome::Tail;
    } else {
        if (isPlayer) {
            // These are the types the long forms make out of 64: a val1 of 0 to 9 gives 897 to
            // 906. The short form has no val1 to tell which one ended, so all ten are cleared.
            if (c.shortForm && type == 64)
                for (int stray = 897; stray <= 906; ++stray)
                    RemoveRecords(stray, 0, false);
            RemoveRecords(type, c.val1, false);
        }
        if (PairText(t, type, false, text, colour))
            outcome = Outcome::Tail;
        if (t.actOff.count(type))
            outcome = ActionOff(player, isPlayer, type, c.val1, c.shortForm);
        else if (t.tailOff.count(type))
            outcome = Outcome::Tail;
    }
    // Tested before the refresh, since the actions that return End have already refreshed the
    // player themselves.
    if (outcome == Outcome::End)
        return;
    mode.RefreshPlayerStatus(c.id);
    if (outcome == Outcome::Silent)
        return;
    // A text of one character or none prints nothing. The prefix is empty for the player, whose
    // lines use 7; lines with a party member's name use 9.
    if (text.size() > 1)
        ShowPacketChatLine(prefix + text, colour, prefix.size() > 1 ? 9 : 7, true);
    // Sent last, when records, icon ids and the action are done. The final argument is 0, where
    // other actors receive val2.
    if (isPlayer && player)
        player->SendMsg(nullptr, 110, type, c.state, c.val1, 0);
}

void StatusChangeShort(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    Change c;
    c.type = p.I16(2);
    c.id = p.U32(4);
    c.state = static_cast<uint8_t>(p.U8(8));
    c.shortForm = true;
    // Calls Dispatch directly and not through ApplyStatusChange, so type 64 stays 64 and meets the
    // cases made for it in the short tables and in Dispatch.
    Dispatch(mode, c);
}

} // namespace

void ApplyStatusChange(CGameMode& mode, uint32_t id, uint8_t state, int type, uint32_t remaining, int val1,
                       int val2, int val3, int entryFlag, uint32_t total) {
    (void)val3;
    (void)entryFlag;
    // For the long forms 64 stands for a group of types, with val1 choosing one: a val1 of 3
    // becomes type 900. The records and tables then only see the resulting type.
    if (type == 64) {
        // Far from the types it names, the sum would leave int: such a change plays nothing.
        const int64_t t = static_cast<int64_t>(val1) + 897;
        if (t > std::numeric_limits<int>::max())
            return;
        type = static_cast<int>(t);
    }
    Change c;
    c.id = id;
    c.state = state;
    c.type = type;
    c.remaining = remaining;
    c.total = total;
    c.val1 = val1;
    c.val2 = val2;
    Dispatch(mode, c);
}

void RegisterStatusChangePacketHandlers(ZonePacketTable& table) {
    table.Set(0x0983, StatusChange2);
    table.Set(0x0984, StatusEnter2);
    table.Set(0x08ff, StatusEnter);
    table.Set(0x043f, StatusChange1);
    table.Set(0x0a3b, StatusList);
    table.Set(0x0196, StatusChangeShort);
}
