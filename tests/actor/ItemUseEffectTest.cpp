// The effects and sounds of used items on the characters that used them.
#include "mode/game/itemuse/ItemUseEffect.h"
#include "EffectSpies.h"
#include "GameActorFixture.h"
#include "StandInSpies.h"
#include "actor/Player.h"
#include "data/tables/MsgString.h"
#include "state/GameStateIdentity.h"

#include <string>

namespace actor_test {
namespace {

class ItemUseEffectTest : public GameActorTest {};

} // namespace

// Looks up the tables alone, without a world. An effect of 0 means that no effect is launched, as
// for item 522, which has just a sound, and 99999, which has no row.
TEST(ItemUseEffects, RowsAndTheColourGroups) {
    struct Case {
        int item, effect;
        const char* sound;
    };
    const Case cases[] = {
        {12202, 593, nullptr}, // by the group rule
        {12250, 593, nullptr}, // from its own row
        {12043, 593, nullptr},
        {12099, 598, nullptr},
        {12928, 86, nullptr}, // direct
        {12028, 576, nullptr},
        {12033, 581, nullptr},
        {14550, 686, nullptr},
        {522, 0, "_heal_effect.wav"},
        {554, 491, "_heal_effect.wav"},
        {12696, 987, "effect\\itempokjuk.wav"},
        {502, 205, nullptr},
        {11547, 7, nullptr},
        {12326, 709, "effect\\pokjuk_jap.wav"},
        {12563, 0, nullptr},
        {99999, 0, nullptr},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(itemuse::ItemUseEffectId(k.item), k.effect) << k.item;
        // A null sound is compared as an empty text, because building a std::string from a null
        // pointer is undefined.
        const char* sound = itemuse::FindItemUseEffect(k.item).sound;
        EXPECT_EQ(std::string(sound ? sound : ""), std::string(k.sound ? k.sound : "")) << k.item;
    }
}

// The list of effects grows through the test, so each check also shows that the earlier effects
// stay. Using item 502 twice leaves a single 205, while 684 and 12218 add two effects each.
TEST_F(ItemUseEffectTest, TheSameItemTwiceLeavesOneEffect) {
    TestActor* a = Spawn(5001, 1002, 4, 4);
    itemuse::PlayItemUseEffect(world, 502, 5001);
    itemuse::PlayItemUseEffect(world, 502, 5001);
    EXPECT_EQ(Effects(*a), std::vector<int>{205});
    itemuse::PlayItemUseEffect(world, 684, 5001);
    EXPECT_EQ(Effects(*a), (std::vector<int>{205, 261, 220}));
    itemuse::PlayItemUseEffect(world, 12218, 5001);
    EXPECT_EQ(Effects(*a), (std::vector<int>{205, 261, 220, 375, 440}));
    // Sound-only items and items without a row launch nothing.
    itemuse::PlayItemUseEffect(world, 522, 5001);
    itemuse::PlayItemUseEffect(world, 99999, 5001);
    EXPECT_EQ(Effects(*a).size(), 5u);
    // An actor not in sight: nothing, also for a sound-only item.
    itemuse::PlayItemUseEffect(world, 502, 777);
    itemuse::PlayItemUseEffect(world, 522, 777);
}

// The announced item writes a chat line when the user is the player and stays silent for another
// actor; it launches no effect on either.
TEST_F(ItemUseEffectTest, TheAnnouncedItemSpeaksOnlyForThePlayer) {
    WindowMgrSpy spy;
    // The account id and the player actor's id must agree, since that is how the user is
    // recognised as the player.
    g_identityState.m_accountId = 2000001;
    world->m_player->m_gid = 2000001;
    TestActor* other = Spawn(5001, 1002, 4, 4);
    // The player may carry effects already, so later checks compare with this list instead of an
    // empty one.
    std::vector<int> own = Effects(*world->m_player);
    itemuse::PlayItemUseEffect(world, itemuse::kAnnouncedItem, 5001);
    EXPECT_TRUE(spy.m_chatLines.empty());
    itemuse::PlayItemUseEffect(world, itemuse::kAnnouncedItem, 2000001);
    EXPECT_EQ(spy.m_chatLines, std::vector<std::string>{GetMsgString(1795)});
    EXPECT_EQ(Effects(*world->m_player), own);
    EXPECT_TRUE(Effects(*other).empty());
    // An ordinary item still reaches the player by id, which shows that the unchanged list above
    // was due to the announced item.
    itemuse::PlayItemUseEffect(world, 502, 2000001);
    own.push_back(205);
    EXPECT_EQ(Effects(*world->m_player), own);
}

} // namespace actor_test
