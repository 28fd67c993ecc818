// The skills of the player, its homunculus and its mercenary as whole lists and single updates,
// the skills an item lends, the skill cool-downs with the wipes of the slots that show them, and
// the two choice lists some skills open.
#include "data/tables/SkillQuery.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/shop/CooltimerMgr.h"

#include <algorithm>
#include <string>

namespace {

// Bytes in one list entry: id at 0, type at 2, level at 6, SP cost at 8, range at 10 and the
// upgradable byte at 36. The 24 bytes between range and that last byte are stepped over.
constexpr size_t kSkillEntry = 37;

enum class Owner { Player, Homun, Merc };

uint32_t Now(bool replayClock) { return replayClock ? PlayClockMs() : plat::TimeMs(); }

/// The skills a whole list may carry: the player's ids up to the last one known, and the
/// homunculus's and mercenary's.
bool IsListedSkill(int id) {
    // Both bounds are included. An id of 0 or above 5073 passes only if one of the two companion
    // checks accepts it.
    return (id >= 1 && id <= 5073) || CGameStateSkills::IsHomunSkill(id) || CGameStateSkills::IsMercSkill(id);
}

// Builds a record from nothing, for packets that carry every field. Single updates start from the
// stored record instead, since they leave some fields out.
CSkillInfo Record(int id, int type, int level, int spCost, int range, int upgradable) {
    CSkillInfo r;
    r.m_bValid = 1;
    r.m_nId = id;
    r.m_nType = type;
    r.m_nLevel = level;
    r.m_nSpCost = spCost;
    r.m_nRange = range;
    r.m_bUpgradable = upgradable;
    // A skill without an id name keeps whatever the record's constructor set, so a null pointer is
    // never written here.
    if (const char* name = GetSkillIdName(id))
        r.m_pszIdName = name;
    return r;
}

// Routes a record to its owner's list. Whole lists pass refresh as false and redraw once at the
// end; single updates pass true because nothing follows them.
void Store(Owner owner, const CSkillInfo& r, bool refresh) {
    switch (owner) {
    case Owner::Player:
        g_skillState.UpdateSkill(r, refresh);
        return;
    case Owner::Homun:
        g_skillState.AddHomunSkill(r, refresh);
        return;
    case Owner::Merc:
        g_skillState.AddMercSkill(r, refresh);
        return;
    }
}

// Replaces one owner's list with the packet's. The old list is emptied first, so a skill missing
// from the packet is gone afterwards, and the windows are refreshed only after the last entry. The
// player's skill tree view is also set up again before the entries arrive.
void SkillList(const PacketView& p, Owner owner) {
    switch (owner) {
    case Owner::Player:
        g_skillState.m_skillList.clear();
        g_skillState.InitSkillTreeView();
        break;
    case Owner::Homun:
        g_skillState.m_homunSkillList.clear();
        break;
    case Owner::Merc:
        g_skillState.m_mercSkillList.clear();
        break;
    }
    // Whole entries only, within the packet as it came and as its length says.
    const size_t end = std::min<size_t>(p.U16(2), p.Size());
    bool hasSkill336 = false;
    // An entry must fit completely. With a length of 78, entries are read at 4 and 41 and the loop
    // stops; a cut-off tail is ignored.
    for (size_t at = 4; at + kSkillEntry <= end; at += kSkillEntry) {
        const int id = p.U16(at);
        hasSkill336 = hasSkill336 || id == 336;
        if (!IsListedSkill(id))
            continue;
        CSkillInfo r = Record(id, static_cast<int>(p.U32(at + 2)), p.I16(at + 6), p.I16(at + 8), p.I16(at + 10),
                              p.U8(at + 36));
        // A level the player asked for and the server has not yet granted stays on show.
        g_skillState.OnSkillLevelReported(r);
        Store(owner, r, false);
    }
    switch (owner) {
    case Owner::Player:
        // The list is every skill the player has: a character that learnt 336 before has it now,
        // and one that never did has not, whoever played before it.
        g_playerState.m_hasSkill336 = hasSkill336 ? 1 : 0;
        g_skillState.RefreshSkillWindows();
        break;
    case Owner::Homun:
        g_skillState.RefreshHomunSkillWindows();
        break;
    case Owner::Merc:
        g_skillState.RefreshMercSkillWindows();
        break;
    }
}

void OnSkillList_010f(CGameMode&, const uint8_t* packet, uint16_t length) {
    SkillList(PacketView(packet, length), Owner::Player);
}
void OnSkillList_0235(CGameMode&, const uint8_t* packet, uint16_t length) {
    SkillList(PacketView(packet, length), Owner::Homun);
}
void OnSkillList_029d(CGameMode&, const uint8_t* packet, uint16_t length) {
    SkillList(PacketView(packet, length), Owner::Merc);
}

// Applies a change to one skill. The stored record is fetched first because this packet has no
// type: level, SP cost, range and the upgradable flag are overwritten, while the rest stays as the
// lookup gave it. The pending skill-up mark is cleared first, whoever owns the skill.
void SkillUpdate(CGameMode& mode, const PacketView& p, Owner owner) {
    mode.m_isSkillUpPending = 0;
    const int id = p.U16(2);
    CSkillInfo r;
    switch (owner) {
    case Owner::Player:
        g_skillState.GetPlayerSkillInfo(r, id);
        break;
    case Owner::Homun:
        g_skillState.GetHomunSkillInfo(r, id);
        break;
    case Owner::Merc:
        g_skillState.GetMercSkillInfo(r, id);
        break;
    }
    // Set explicitly, so the record is stored under the right id whatever the lookup filled in.
    r.m_nId = id;
    r.m_nLevel = p.I16(4);
    r.m_nSpCost = p.I16(6);
    r.m_nRange = p.I16(8);
    r.m_bUpgradable = p.U8(10);
    // Must run before the record is stored, as in the whole list, so that a level still awaiting
    // the server's answer is what goes into the list.
    g_skillState.OnSkillLevelReported(r);
    Store(owner, r, true);
}

void OnSkillUpdate_010e(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    SkillUpdate(mode, PacketView(packet, length), Owner::Player);
}
void OnSkillUpdate_0239(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    SkillUpdate(mode, PacketView(packet, length), Owner::Homun);
}
void OnSkillUpdate_029e(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    SkillUpdate(mode, PacketView(packet, length), Owner::Merc);
}

// Like the single update above, but with a type field that moves the later fields four bytes on,
// and with no owner fixed by the packet id. The skill id itself decides: homunculus first, then
// mercenary, and everything else goes to the player's own list.
void OnSkillInfoUpdate(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.m_isSkillUpPending = 0;
    const int id = p.U16(2);
    CSkillInfo r;
    g_skillState.GetSkillInfo(r, id);
    r.m_nId = id;
    r.m_nType = static_cast<int>(p.U32(4));
    r.m_nLevel = p.I16(8);
    r.m_nSpCost = p.I16(10);
    r.m_nRange = p.I16(12);
    r.m_bUpgradable = p.U8(14);
    g_skillState.OnSkillLevelReported(r);
    if (CGameStateSkills::IsHomunSkill(id))
        g_skillState.AddHomunSkill(r, true);
    else if (CGameStateSkills::IsMercSkill(id))
        g_skillState.AddMercSkill(r, true);
    else
        g_skillState.AddSkill(r, true);
}

// Keeps a skill lent by an item through AddGrantedSkill, apart from the calls used for learnt
// skills, then tells the mode about it.
void OnItemSkill(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const CSkillInfo r =
        Record(p.U16(2), static_cast<int>(p.U32(4)), p.I16(8), p.I16(10), p.I16(12), p.U8(38));
    g_skillState.AddGrantedSkill(r);
    // The pointer is to a local record, so the receiver can use it only during this call.
    mode.SendMsg(113, reinterpret_cast<intptr_t>(&r), r.m_nLevel, 1);
}

// Makes the timer drawn over one slot. A cool-down that begins now has no elapsed time; one
// already running starts from the current clock with the part already spent passed as elapsed.
CCooltimer TimerOf(const CooldownSlot& slot, uint32_t total, uint32_t start, uint32_t elapsed) {
    return CCooltimer(slot.slotIndex, slot.x, slot.y, total, start, elapsed, 0);
}

// Returns a pointer into the list itself, so look it up again after adding an entry instead of
// keeping it, as the callers do.
RunningCooldown* FindCooldown(int skillId) {
    for (RunningCooldown& c : g_shortcutState.m_cooldowns)
        if (c.skillId == skillId)
            return &c;
    return nullptr;
}

// Starts a cool-down for the slots that show the skill. All slots share one entry per skill: the
// first matching shortcut slot creates it and later ones only add a timer. If no slot shows the
// skill, nothing is recorded.
void OnSkillCooldown(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int skillId = p.U16(2);
    const uint32_t duration = p.U32(4);
    // The start passed to the timers is worked back as end minus duration, which gives the current
    // clock even if the unsigned sum wraps. At clock 5000 with 3000 ms, the end is 8000 and the
    // start 5000.
    const uint32_t end = Now(true) + duration;
    for (const CooldownSlot& slot : g_shortcutState.m_shortcutCooldownSlots) {
        if (slot.skillId != skillId)
            continue;
        RunningCooldown* c = FindCooldown(skillId);
        if (!c) {
            RunningCooldown fresh;
            fresh.skillId = skillId;
            fresh.endTime = end;
            fresh.total = duration;
            fresh.shortcutTimers.push_back(TimerOf(slot, duration, end - duration, 0));
            g_shortcutState.m_cooldowns.push_back(std::move(fresh));
            continue;
        }
        // A slot that already has a timer in this entry is not given a second one.
        const bool shown = std::any_of(c->shortcutTimers.begin(), c->shortcutTimers.end(),
                                       [&](const CCooltimer& t) { return t.m_slotIndex == slot.slotIndex; });
        if (!shown)
            c->shortcutTimers.push_back(TimerOf(slot, duration, end - duration, 0));
    }
    // Quick slots matter only when no shortcut slot made an entry; the first match then makes it
    // and the check skips the remaining ones.
    for (const CooldownSlot& slot : g_shortcutState.m_quickCooldownSlots) {
        // Once an entry exists, the quick-slot window adds its own timers as it draws.
        if (slot.skillId != skillId || FindCooldown(skillId))
            continue;
        RunningCooldown fresh;
        fresh.skillId = skillId;
        fresh.endTime = end;
        fresh.total = duration;
        fresh.quickTimers.push_back(TimerOf(slot, duration, end - duration, 0));
        g_shortcutState.m_cooldowns.push_back(std::move(fresh));
    }
}

void OnSkillCooldownList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const size_t end = std::min<size_t>(p.U16(2), p.Size());
    // Each entry is six bytes, an id and a duration, so a length of 16 holds two, at 4 and 10. The
    // duration serves as both the total and the time left.
    for (size_t at = 4; at + 6 <= end; at += 6) {
        RunningCooldown c;
        c.skillId = p.U16(at);
        c.total = p.U32(at + 2);
        c.endTime = plat::TimeMs() + c.total;
        g_shortcutState.m_cooldowns.push_back(std::move(c));
    }
}

// Replaces all running cool-downs, which is why the list is emptied first. Entries here are ten
// bytes and give the total and the remaining time separately, so a cool-down already under way is
// shown at its true position.
void OnSkillCooldownList2(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_shortcutState.m_cooldowns.clear();
    const uint32_t now = Now(true);
    const size_t end = std::min<size_t>(p.U16(2), p.Size());
    for (size_t at = 4; at + 10 <= end; at += 10) {
        RunningCooldown c;
        c.skillId = p.U16(at);
        c.total = p.U32(at + 2);
        const uint32_t remaining = p.U32(at + 6);
        c.endTime = now + remaining;
        // Every slot showing the skill gets a timer. With a total of 10000 and 4000 remaining, the
        // timer starts now with 6000 elapsed and the entry ends 4000 ms from now.
        for (const CooldownSlot& slot : g_shortcutState.m_shortcutCooldownSlots)
            if (slot.skillId == c.skillId)
                c.shortcutTimers.push_back(TimerOf(slot, c.total, now, c.total - remaining));
        for (const CooldownSlot& slot : g_shortcutState.m_quickCooldownSlots)
            if (slot.skillId == c.skillId)
                c.quickTimers.push_back(TimerOf(slot, c.total, now, c.total - remaining));
        g_shortcutState.m_cooldowns.push_back(std::move(c));
    }
}

void OnSpellChoiceList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const size_t end = std::min<size_t>(p.U16(2), p.Size());
    // The header takes 8 bytes and a choice 2, so anything shorter than 10 offers no choice and no
    // window is opened.
    if (end < 10)
        return;
    UIWindow* list = g_windowMgr.MakeWindow(kWndSpellList);
    if (!list)
        return;
    list->SendMsg(nullptr, 27, static_cast<intptr_t>(p.U32(4)), 0, 0, 0);
    for (size_t at = 8; at + 2 <= end; at += 2)
        list->SendMsg(nullptr, 31, p.I16(at), 0, 0, 0);
}

/// The warp choice window made afresh: its value, the names that are not empty, then "cancel".
/// A name keeps at most `nameBytes` of its 16 bytes.
void ShowWarpChoices(const PacketView& p, uint32_t value, size_t namesAt, size_t count, size_t nameBytes) {
    // Removing the old window first keeps the names of an earlier list from mixing with the new
    // ones.
    g_windowMgr.DeleteWindow(kWndChooseWarp);
    UIWindow* wnd = g_windowMgr.MakeWindow(kWndChooseWarp);
    if (!wnd)
        return;
    wnd->SendMsg(nullptr, 59, value, 0, 0, 0);
    for (size_t i = 0; i < count; ++i) {
        // A name may fill its 16 bytes without a terminator.
        char name[17] = {};
        // The buffer is zeroed and one byte longer than a name, so a copy of up to 16 bytes always
        // ends in a terminator.
        p.Copy(namesAt + 16 * i, name, nameBytes);
        if (name[0])
            wnd->SendMsg(nullptr, 27, reinterpret_cast<intptr_t>(name), 0, 0, 0);
    }
    // Added even when every name was empty, so the window always offers a way out.
    wnd->SendMsg(nullptr, 27, reinterpret_cast<intptr_t>("cancel"), 0, 0, 0);
}

void OnWarpList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowWarpChoices(p, p.U16(2), 4, 4, 16);
}

/// The longer list: as many names as the packet holds, each cut to 15 bytes.
void OnWarpList2(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The length is checked before the subtraction, which would otherwise wrap to a huge count. A
    // length of 54 gives three names; a partial name at the end is not counted.
    ShowWarpChoices(p, p.U16(4), 6, length >= 6 ? (length - 6u) / 16 : 0, 15);
}

} // namespace

// The list and update packets don't name their owner: the packet id alone tells player, homunculus
// and mercenary apart, so each id must stay with its own handler.
void RegisterSkillListPacketHandlers(ZonePacketTable& table) {
    table.Set(0x010f, OnSkillList_010f);
    table.Set(0x0235, OnSkillList_0235);
    table.Set(0x029d, OnSkillList_029d);
    table.Set(0x010e, OnSkillUpdate_010e);
    table.Set(0x0239, OnSkillUpdate_0239);
    table.Set(0x029e, OnSkillUpdate_029e);
    table.Set(0x07e1, OnSkillInfoUpdate);
    table.Set(0x0147, OnItemSkill);
    table.Set(0x043d, OnSkillCooldown);
    table.Set(0x043e, OnSkillCooldownList);
    table.Set(0x0985, OnSkillCooldownList2);
    table.Set(0x0442, OnSpellChoiceList);
    table.Set(0x011c, OnWarpList);
    table.Set(0x0abe, OnWarpList2);
}
