// The monster information window made by id: the record it copies, the texts it picks for sizes,
// races and elements (nothing outside their tables), the name cut at '#', and no sprite for a
// class outside the job names.
#include "DialogTexts.h"

#include "Packets.h"
#include "WindowPicture.h"
#include "mkclient/ItemWinTexts.h"
#include "state/GameStateJobs.h"
#include "state/GameStateSkills.h"
#include "ui/windows/dialogs/UIMonsterInfoWnd.h"

#include <string>

namespace talktest {
namespace {

using nettest::Wire;
using InfoWnd = UIMonsterInfoWnd;

// Feeds window 77 a hand-built 0x018c packet by message 79, with the item window texts loaded so
// that the text lookups have something to return. Those lookups, the shown name and the sprite
// path are also called directly, with no window standing.
class MonsterInfoWnd : public TalkWndTest {
  protected:
    void SetUp() override {
        TalkWndTest::SetUp();
        LoadDialogTexts(folder, {mkclient::ItemWinMessages()});
        real.insert(77);
    }
    /// 0x018c as its layout lists it.
    static std::vector<uint8_t> Info(int16_t monster, int16_t size, int16_t race, int16_t element) {
        // The fields go out in this order: class, level 12, size, 32-bit hit points, defence,
        // race, magic defence, element and nine one-byte damage percents, 29 bytes in all. The
        // casts to uint16_t keep the bits of a negative value.
        return Wire()
            .U16(0x018c)
            .U16(static_cast<uint16_t>(monster))
            .U16(12)
            .U16(static_cast<uint16_t>(size))
            .U32(4321)
            .U16(7)
            .U16(static_cast<uint16_t>(race))
            .U16(3)
            .U16(static_cast<uint16_t>(element))
            .U8(100)
            .U8(90)
            .U8(80)
            .U8(70)
            .U8(60)
            .U8(50)
            .U8(40)
            .U8(30)
            .U8(200)
            .bytes;
    }
};

TEST_F(MonsterInfoWnd, TheRecordIsReadAsItsLayoutAndOnlyKnownValuesGetAText) {
    auto* w = Make<UIMonsterInfoWnd>(77);
    ASSERT_NE(w, nullptr);
    const std::vector<uint8_t> packet = Info(1002, 3, 12, 21);
    // The packet's address travels as an integer, so the vector has to stay alive for the call.
    w->SendMsg(nullptr, 79, reinterpret_cast<intptr_t>(packet.data()), 0, 0, 0);
    EXPECT_EQ((std::vector<int>{w->Class(), w->Level(), w->Size(), w->HitPoints(), w->Defence(), w->Race(),
                                w->MagicDefence(), w->Element(), w->DamagePercent(0), w->DamagePercent(8)}),
              (std::vector<int>{1002, 12, 3, 4321, 7, 12, 3, 21, 100, 200}));
    // Message 79 without a packet keeps the record.
    w->SendMsg(nullptr, 79, 0, 0, 0, 0);
    EXPECT_EQ(w->Level(), 12);

    // Size 3, race 12 and the negative values get no text. Element 21 still names water although
    // 13 gives nothing, so the element lookup is more than one upper bound check.
    struct Case {
        std::string text, expected;
    } cases[] = {
        {InfoWnd::SizeText(0), K("小")},     {InfoWnd::SizeText(2), K("大")},    {InfoWnd::SizeText(3), ""},
        {InfoWnd::SizeText(-1), ""},         {InfoWnd::RaceText(9), "Dragon"},   {InfoWnd::RaceText(12), ""},
        {InfoWnd::ElementText(21), K("水")}, {InfoWnd::ElementText(9), K("死")}, {InfoWnd::ElementText(-3), ""},
        {InfoWnd::ElementText(13), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_FALSE(IsOpen(77));
}

TEST_F(MonsterInfoWnd, TheNameEndsAtItsHashAndAnUnknownClassHasNoSprite) {
    // ShownName works in two steps: the actor id kept under 93, then the mode's name for that id.
    // With the first map cleared there is no id to look up, and the name is empty.
    g_skillState.m_skillLastTargets[93] = 110042;
    mode.m_actorNames[110042] = "Velmor Slime#3";
    EXPECT_EQ(InfoWnd::ShownName(), "Velmor Slime");
    // A hash in the first place cuts off the whole name.
    mode.m_actorNames[110042] = "#hidden";
    EXPECT_EQ(InfoWnd::ShownName(), "");
    g_skillState.m_skillLastTargets.clear();
    EXPECT_EQ(InfoWnd::ShownName(), "") << "no monster was sensed";

    // 1100 entries make 0 to 1099 the valid classes: 1002 gets its folder and name, while 1100,
    // the first past the end, and -1 get an empty path.
    g_jobState.m_jobNames.assign(1100, "");
    g_jobState.m_jobNames[1002] = "velmor_slime";
    EXPECT_EQ(InfoWnd::SpriteBase(1002), K("몬스터\\") + "velmor_slime");
    EXPECT_EQ(InfoWnd::SpriteBase(1100), "");
    EXPECT_EQ(InfoWnd::SpriteBase(-1), "");
    // A window of such a class draws without one.
    auto* w = Make<UIMonsterInfoWnd>(77);
    ASSERT_NE(w, nullptr);
    // 30000 lies far past the 1100 job names. Nothing is compared after the draw, which merely has
    // to get through without a sprite.
    const std::vector<uint8_t> packet = Info(30000, 1, 2, 3);
    w->SendMsg(nullptr, 79, reinterpret_cast<intptr_t>(packet.data()), 0, 0, 0);
    w->DrawTree(true);
}

TEST_F(MonsterInfoWnd, TheWindowShowsOnlyTheValuesItsTablesName) {
    struct Case {
        const char* golden;
        int16_t size, race, element;
        const char* name;
    } cases[] = {
        // Size 3 and race 12 leave their places empty; element 21 reads as water.
        {"monster_info_unnamed_values", 3, 12, 21, "Velmor Slime#3"},
        {"monster_info_long_name", 1, 9, 3, "Eastreach Ridge Warden of the Old Keep"},
    };
    // The sensed id stays the same for both cases; only the name stored under it changes.
    g_skillState.m_skillLastTargets[93] = 110042;
    for (const Case& c : cases) {
        mode.m_actorNames[110042] = c.name;
        auto* w = Make<UIMonsterInfoWnd>(77);
        ASSERT_NE(w, nullptr);
        const std::vector<uint8_t> packet = Info(30000, c.size, c.race, c.element);
        w->SendMsg(nullptr, 79, reinterpret_cast<intptr_t>(packet.data()), 0, 0, 0);
        EXPECT_TRUE(vel::test::golden::MatchesGolden(
            std::string("ui/windows/dialogs/golden/") + c.golden + ".png",
            vel::test::golden::ComposedPicture(*w), vel::test::golden::UsedFontFiles()));
        // Button 161 closes the window before the next round makes its own under the same id.
        w->SendMsg(nullptr, 6, 161, 0, 0, 0);
        EXPECT_FALSE(IsOpen(77));
    }
}

} // namespace
} // namespace talktest
