/*
 * Looks up which effect and sound a used item has and plays them on the actor that used it. A
 * static table gives the row of an item, and a second table of food groups can replace the row's
 * effect unless the row is marked direct. PlayItemUseEffect finds the actor, plays the sound, then
 * launches the effects; it keeps no state of its own. The lookups are pure functions of the item
 * id and can be called without a world.
 */
#include "mode/game/itemuse/ItemUseEffect.h"

#include "actor/GameActor.h"
#include "actor/Player.h"
#include "app/SoundMgr.h"
#include "data/tables/MsgString.h"
#include "effect/EffectMgr.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <iterator>

namespace itemuse {
namespace {

constexpr const char* kHeal = "_heal_effect.wav";
constexpr const char* kHermit = "evil_cloud_hermit_attack.wav";
constexpr const char* kPorridge = "effect\\itempokjuk.wav";

/// Items first..last; with `inOrder` each item takes the next effect from `effect` on.
struct SRange {
    // Both ends are inclusive, so a single item is written with the same id twice.
    int first, last;
};
// The item lists stay valid because the rows are initialised in place in a static array. A row
// built inside a function and returned would leave its list dangling.
struct SRow {
    int effect;
    std::initializer_list<SRange> items;
    const char* sound = nullptr;
    bool direct = false;
    bool inOrder = false;
    int launchedFirst = 0;
    bool selfPair = false;
};

// The search takes the first row that holds the id, so row order decides if ranges ever overlap.
// Rows with effect 0 are not empty: they carry a sound or the self pair.
const SRow kRows[] = {
    {0, {{522, 522}}, kHeal},
    {0, {{523, 523}}, "effect\\EF_Blessing.wav"},
    {0, {{12027, 12027}, {22669, 22669}}, "wraith_die.wav"},
    {0, {{12034, 12034}}, "ork_warrior_breath.wav"},
    {0, {{12218, 12218}}, nullptr, false, false, 0, true},
    {7,
     {{517, 521},
      {526, 526},
      {528, 530},
      {536, 544},
      {551, 553},
      {562, 567},
      {570, 572},
      {575, 577},
      {580, 581},
      {583, 586},
      {663, 663},
      {11547, 11547},
      {11575, 11582}}},
    {38, {{12017, 12017}, {22546, 22546}}},
    {51, {{12119, 12119}}, kHermit},
    {52, {{12121, 12121}}, kHermit},
    {86, {{12928, 12928}}, nullptr, true},
    {147, {{12120, 12120}}, kHermit},
    {204,
     {{501, 501},
      {507, 507},
      {545, 545},
      {569, 569},
      {578, 578},
      {598, 598},
      {11567, 11568},
      {11570, 11570},
      {14601, 14601}}},
    {205, {{502, 502}, {579, 579}, {599, 599}, {11569, 11569}, {12574, 12574}}},
    {206, {{503, 503}, {508, 508}, {546, 546}, {11500, 11500}, {11566, 11566}, {11574, 11574}}},
    {207,
     {{504, 504},
      {509, 509},
      {547, 547},
      {555, 557},
      {11501, 11501},
      {11503, 11503},
      {11548, 11548},
      {11557, 11558},
      {11565, 11565},
      {11573, 11573}}},
    {208, {{505, 505}, {510, 510}, {11502, 11502}, {11504, 11504}, {11549, 11549}, {11572, 11572}}},
    {209, {{506, 506}, {511, 511}, {11571, 11571}}},
    {210,
     {{512, 513},
      {515, 516},
      {531, 532},
      {534, 535},
      {548, 550},
      {574, 574},
      {582, 582},
      {682, 682},
      {12342, 12342},
      {12344, 12344}}},
    {211,
     {{514, 514},
      {533, 533},
      {568, 568},
      {607, 607},
      {680, 680},
      {683, 683},
      {12333, 12333},
      {12343, 12343},
      {12345, 12345},
      {12353, 12353}}},
    {218, {{645, 645}, {14509, 14509}, {22542, 22542}}},
    {219, {{656, 656}, {14510, 14510}, {22544, 22544}}},
    {220, {{657, 657}, {14511, 14511}, {22543, 22543}}},
    {220, {{684, 684}}, nullptr, false, false, 261},
    {338, {{12315, 12315}}},
    {363, {{559, 560}, {11585, 11586}, {11701, 11701}}},
    {364, {{558, 558}, {561, 561}, {11584, 11584}, {11587, 11587}, {12237, 12237}}},
    {491, {{554, 554}, {12122, 12124}, {12195, 12198}, {12238, 12239}, {22551, 22553}}, kHeal},
    {492, {{685, 685}}},
    {507, {{662, 662}, {12262, 12262}}, "effect\\mapae.wav"},
    {508, {{12018, 12018}}, kPorridge},
    {509, {{573, 573}, {596, 597}, {11583, 11583}, {12234, 12234}}},
    {519, {{12016, 12016}, {22545, 22545}}, "effect\\fast.wav"},
    {545, {{12023, 12023}}, "effect\\vm2effect.wav"},
    {576, {{12028, 12033}}, nullptr, false, true},
    {593, {{12250, 12250}}},
    {596, {{12251, 12251}}},
    {594, {{12252, 12252}}},
    {597, {{12253, 12253}}},
    {598, {{12254, 12254}}},
    {595, {{12255, 12255}}},
    {603, {{12118, 12118}}, kHermit},
    {612, {{12131, 12131}}},
    {682, {{14546, 14546}}, nullptr, true},
    {683, {{14547, 14550}}, nullptr, false, true},
    {699, {{12310, 12311}}},
    {705, {{12316, 12316}}},
    {706, {{12317, 12317}}, "effect\\storm.wav"},
    {707, {{12318, 12318}}},
    {709, {{12326, 12326}}, "effect\\pokjuk_jap.wav"},
    {987, {{12696, 12696}}, kPorridge, true},
    {988, {{12697, 12697}}, kPorridge, true},
    {1006, {{12788, 12788}}, kPorridge, true},
};

/// The six colour groups of foods: three runs of item ids share one effect each.
struct SGroup {
    int effect;
    SRange runs[2];
    int single;
};
// An item belongs to a group through either run or the single id: 12073 lies in 12071 to 12075 and
// gives 593. The single ids do not follow the order of the groups, as 12203 belongs to 596 and
// 12204 to 594.
constexpr SGroup kGroups[] = {
    {593, {{12041, 12045}, {12071, 12075}}, 12202}, {594, {{12046, 12050}, {12076, 12080}}, 12204},
    {595, {{12051, 12055}, {12081, 12085}}, 12207}, {596, {{12056, 12060}, {12086, 12090}}, 12203},
    {597, {{12061, 12065}, {12091, 12095}}, 12205}, {598, {{12066, 12070}, {12096, 12100}}, 12206},
};

/// Launches an effect on the actor, replacing one it already carries of that id.
void Launch(CGameActor& actor, int effect) {
    // Each message removes one; the bound keeps a message that removes nothing from spinning.
    for (size_t left = actor.m_effectList.size() + 1; left > 0 && actor.HasEffect(effect); --left)
        actor.SendMsg(nullptr, EOM_REMOVE_ONE, effect, 0, 0, 0);
    // The effect manager is preferred when it has a class for the id and works by the actor's gid.
    // Otherwise, or without a manager, the actor launches the effect itself.
    if (g_effectMgr && g_effectMgr->HasEffectClass(effect))
        g_effectMgr->LaunchEffect(actor.m_gid, effect, 0, 0, 0, 0, -1, 0);
    else
        actor.LaunchEffect(effect, 0, 0, 0, 0);
}

} // namespace

// Scans the rows in order and copies the first match. Without one the defaults come back: effect
// 0, no sound and no flags.
SItemUseEffect FindItemUseEffect(int itemId) {
    for (const SRow& row : kRows)
        for (const SRange& r : row.items)
            if (itemId >= r.first && itemId <= r.last) {
                SItemUseEffect e;
                // The offset counts from the start of the matching range, not of the row: 12030 in
                // 12028 to 12033 gives 576 + 2 = 578. An in-order row with a second range would
                // start again at its first effect.
                e.effect = row.effect + (row.inOrder ? itemId - r.first : 0);
                e.sound = row.sound;
                e.direct = row.direct;
                e.launchedFirst = row.launchedFirst;
                e.selfPair = row.selfPair;
                return e;
            }
    return {};
}

int GroupEffect(int itemId) {
    for (const SGroup& g : kGroups) {
        if (itemId == g.single)
            return g.effect;
        for (const SRange& r : g.runs)
            if (itemId >= r.first && itemId <= r.last)
                return g.effect;
    }
    return 0;
}

// A group wins over the row unless the row is direct. Foods such as 12041 have no row at all and
// get their effect, here 593, only from the group.
int ItemUseEffectId(int itemId) {
    const SItemUseEffect row = FindItemUseEffect(itemId);
    if (!row.direct)
        if (const int group = GroupEffect(itemId))
            return group;
    return row.effect;
}

// Without a world or an actor it returns before the sound, so an unseen actor's item use is silent
// as well.
void PlayItemUseEffect(CWorld* world, int itemId, int actorId) {
    if (!world)
        return;
    CGameActor* actor = nullptr;
    if (static_cast<uint32_t>(actorId) == g_identityState.GetAccountId()) {
        actor = world->m_player;
        if (!actor)
            return;
        // Only the player's own use writes the line, with text 1796 for display jobs 4054 to 4112
        // and 1795 for others. The item has neither row nor group, so the code below launches
        // nothing for it.
        if (itemId == kAnnouncedItem) {
            const int job = g_jobState.GetDisplayJob();
            const char* text = GetMsgString(job >= 4054 && job <= 4112 ? 1796 : 1795);
            g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text), 0xFFFF00, 7, 0);
        }
    } else {
        actor = world->FindActor(actorId);
        if (!actor)
            return;
    }
    const SItemUseEffect row = FindItemUseEffect(itemId);
    // Comes before the effect is tested, because rows with effect 0 still have a sound: item 522
    // is heard but launches nothing.
    if (row.sound && g_soundMgr)
        g_soundMgr->PlayWave(row.sound, 0, 0, 0, 250, 40, 1.0f);
    // These two effects bypass Launch, so earlier ones of the same ids are not removed first. The
    // return is needed because the row's own effect is 0.
    if (row.selfPair) {
        actor->LaunchEffect(375, 0, 0, 0, 0);
        actor->LaunchEffect(440, 0, 0, 0, 0);
        return;
    }
    const int effect = ItemUseEffectId(itemId);
    if (effect < 1)
        return;
    // Item 684 launches 261 here and then its row's 220.
    if (row.launchedFirst)
        Launch(*actor, row.launchedFirst);
    Launch(*actor, effect);
}

} // namespace itemuse
