// The chat-ban log: its file read with checked counts and name lengths, grown by one record per ban,
// reductions applied to the latest ban of a character, and the export.
#include "SocialFixture.h"

#include "ModalAnswer.h"
#include "actor/GameActor.h"
#include "actor/Skill.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "world/World.h"

namespace {

/// One record of the file as its layout gives it, little-endian.
std::string Le(int v) {
    // The cast to uint32_t keeps the shifts well defined for negative values: Le(-1) gives four
    // 0xFF bytes, Le(1000) gives E8 03 00 00.
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return s;
}
// The length is passed apart from the text so that a case can write one that disagrees with the
// bytes. A matching length counts the closing zero: 5 for "Mira".
std::string Name(const std::string& n, int length) { return Le(length) + n + std::string(1, '\0'); }
// The last two fields pack year, month, day and then hour, minute, second into one int each. They
// are fixed, so a test comparing a written file with this must set the clock to that moment.
std::string Record(const std::string& target, const std::string& own, int id, int minutes) {
    return Name(target, int(target.size()) + 1) + Name(own, int(own.size()) + 1) + Le(id) + Le(id) +
           Le(minutes) + Le((2026 << 16) | (12 << 8) | 12) + Le((13 << 16) | (5 << 8) | 9);
}

class ProhibitionLog : public SocialTest {
  protected:
    // The log goes by a bare file name, so the working folder decides which file is meant.
    // g_chatState is global, so its log is emptied before each test.
    void SetUp() override {
        SocialTest::SetUp();
        EnterClientFolder();
        g_chatState.m_prohibitionLog.clear();
    }
};

TEST_F(ProhibitionLog, RecordsAreReadUntilOneDoesNotFit) {
    const std::string two = Record("Mira", "Lyra", 7, 30) + Record("Tomas", "Lyra", 8, 60);
    // The count is only an upper limit: parsing ends at the first record that does not fit and
    // keeps those before it. A bad name length is not skipped over, so the two good records behind
    // it are lost as well. Cutting 3 bytes off the end breaks only the second record, which leaves
    // 1.
    struct Case {
        const char* what;
        std::string bytes;
        size_t entries;
    } cases[] = {
        {"two records", Le(2) + two, 2},
        {"a count beyond the records", Le(5) + two, 2},
        {"a negative count", Le(-1) + two, 0},
        {"a name longer than 32 bytes", Le(2) + Name(std::string(40, 'x'), 41) + two, 0},
        {"a name length beyond the file", Le(1) + Le(1000) + "Mira", 0},
        {"a zero name length", Le(1) + Le(0) + two, 0},
        {"a record cut short", Le(2) + two.substr(0, two.size() - 3), 1},
        {"no count", "ab", 0},
    };
    for (const Case& c : cases) {
        std::vector<ProhibitionLogEntry> out;
        CGameStateChat::ParseProhibitionLog(c.bytes, out);
        EXPECT_EQ(out.size(), c.entries) << c.what;
    }
    std::vector<ProhibitionLogEntry> out;
    CGameStateChat::ParseProhibitionLog(Le(2) + two, out);
    EXPECT_EQ(out[1].targetName, "Tomas");
    EXPECT_EQ(out[1].ownName, "Lyra");
    EXPECT_EQ(out[1].minutes, 60);
    EXPECT_EQ(out[1].date, (2026 << 16) | (12 << 8) | 12);
    // All 32 bytes of a name filled, no zero among them: the name keeps the 31 a record holds.
    std::vector<ProhibitionLogEntry> full;
    // The own name comes out right only if the reader steps over all 32 bytes of the first name,
    // although it keeps 31 of them.
    CGameStateChat::ParseProhibitionLog(Le(1) + Le(32) + std::string(32, 'K') + Name("Lyra", 5) + Le(7) + Le(7) +
                                        Le(30) + Le(0) + Le(0),
                                    full);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].targetName, std::string(31, 'K'));
    EXPECT_EQ(full[0].ownName, "Lyra");
}

TEST_F(ProhibitionLog, EachBanGrowsTheFileByOneRecord) {
    CWorld& world = EnterGameMode();
    CSkill target; // any concrete actor of the world
    // A ban is logged only for an id that belongs to an actor in the world's list; the name comes
    // from the mode's name table under the same id.
    target.m_gid = 7;
    world.m_actorList.push_back(&target);
    m_gameMode->m_actorNames[7] = "Mira";
    g_characterState.SetCharName("Lyra");
    plat::SetManualWallClock(1797080709); // 2026-12-12 13:05:09 UTC
    g_chatState.AddProhibitionLogEntry(7, 30);
    g_chatState.AddProhibitionLogEntry(9, 30); // not on the map: not logged
    const std::string first = ReadAll("ProhibitionLog.gd");
    EXPECT_EQ(first, Le(1) + Record("Mira", "Lyra", 7, 30)) << "the first ban makes the file";
    // The clock has not moved, so the new record differs from the first in its minutes alone. The
    // count at the front goes from 1 to 2.
    g_chatState.AddProhibitionLogEntry(7, 60);
    EXPECT_EQ(ReadAll("ProhibitionLog.gd"),
              Le(2) + Record("Mira", "Lyra", 7, 30) + Record("Mira", "Lyra", 7, 60));
    ASSERT_EQ(g_chatState.m_prohibitionLog.size(), 2u);

    // Emptied first, so that the two entries can come only from the file.
    g_chatState.m_prohibitionLog.clear();
    g_chatState.LoadProhibitionLog();
    EXPECT_EQ(g_chatState.m_prohibitionLog.size(), 2u) << "read back at the next start";
    plat::SetManualWallClock(0);
}

// A log whose count cannot grow by one loses none of its records to the next ban.
TEST_F(ProhibitionLog, ABanAfterACountThatCannotGrowKeepsTheLoggedRecords) {
    CWorld& world = EnterGameMode();
    CSkill target;
    target.m_gid = 7;
    world.m_actorList.push_back(&target);
    m_gameMode->m_actorNames[7] = "Mira";
    g_characterState.SetCharName("Lyra");
    // INT32_MAX plus one does not fit the count. Were it to wrap to a negative number, the reader
    // would take no records at all. The count 1 is the ordinary case beside it.
    for (int32_t count : {INT32_MAX, 1}) {
        WriteAll("ProhibitionLog.gd", Le(count) + Record("Tomas", "Lyra", 8, 60));
        g_chatState.AddProhibitionLogEntry(7, 30);
        g_chatState.m_prohibitionLog.clear();
        g_chatState.LoadProhibitionLog();
        ASSERT_EQ(g_chatState.m_prohibitionLog.size(), 2u) << count;
        EXPECT_EQ(g_chatState.m_prohibitionLog[0].targetName, "Tomas") << count;
        EXPECT_EQ(g_chatState.m_prohibitionLog[1].targetName, "Mira") << count;
    }
    // The list holds the address of a local, which has to leave it before the local is destroyed.
    world.m_actorList.remove(&target);
}

TEST_F(ProhibitionLog, AReductionActsOnTheLatestBanOfTheCharacter) {
    auto ban = [](int id, int minutes) {
        ProhibitionLogEntry e;
        e.targetId = e.targetId2 = id;
        e.minutes = minutes;
        e.targetName = "Mira";
        return e;
    };
    // Character 7 has bans of 30 and 60 minutes. Taking 59 from the first of them would already
    // use it up and leave two entries, so a size of 3 shows that the later one was chosen.
    g_chatState.m_prohibitionLog = {ban(7, 30), ban(8, 10), ban(7, 60)};
    ModalAnswerMode answer;
    answer.m_answer = 161;
    g_chatState.GetChatBanMessage(7, 59);
    EXPECT_EQ(g_chatState.m_prohibitionLog.size(), 3u) << "a minute less keeps the later ban";
    g_chatState.GetChatBanMessage(7, 60);
    ASSERT_EQ(g_chatState.m_prohibitionLog.size(), 2u);
    EXPECT_EQ(g_chatState.m_prohibitionLog[0].minutes, 30) << "the later one went";
    g_chatState.GetChatBanMessage(5, 60);
    EXPECT_EQ(g_chatState.m_prohibitionLog.size(), 2u);
    // Each of the three calls opened one box, also the one for character 5, who has no ban.
    ASSERT_EQ(answer.m_boxes.size(), 3u);
    EXPECT_EQ(answer.m_boxes[1].substr(0, answer.m_boxes[1].find('|')), K("채팅 로그 삭제 성공"));
    EXPECT_FALSE(std::filesystem::exists("ProhibitionLog.gd")) << "the file is not changed here";
}

TEST_F(ProhibitionLog, TheExportRewritesTheFileAndWritesTheText) {
    g_chatState.ExportProhibitionLog();
    EXPECT_FALSE(std::filesystem::exists("ProhibitionLog.txt")) << "nothing to export";
    std::vector<ProhibitionLogEntry> entries;
    // Entries made by the parser carry a packed date and time, which the text line below spells
    // out. Hours, minutes and seconds are not padded: 5, not 05.
    CGameStateChat::ParseProhibitionLog(Le(1) + Record("Mira", "Lyra", 7, 30), entries);
    g_chatState.m_prohibitionLog = entries;
    g_chatState.ExportProhibitionLog();
    EXPECT_EQ(ReadAll("ProhibitionLog.gd"), Le(1) + Record("Mira", "Lyra", 7, 30));
    EXPECT_EQ(ReadAll("ProhibitionLog.txt"),
              "Mira - Lyra - 7 - 7 - " + K("30분채금\t2026년 12월 12일\t13시 5분 9초") + "\r\n");
}

} // namespace
