// The guild storage log from its packets to its window: parts collected and split into the tabs,
// pages of ten rows, a log emptied under the open window, a second log, and a count past the
// packet's end.
#include "TalkFixture.h"

#include "../../../mode/game/FeatureWire.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GuildStorageLog.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/dialogs/UIGuild_Storage_Log.h"

#include <string>

namespace talktest {
namespace {

using featurewire::StorageLog;
using featurewire::StorageLogEntry;

class GuildStorageLog : public TalkWndTest {
  protected:
    void SetUp() override {
        TalkWndTest::SetUp();
        real.insert(253);
        ClearGuildStorageLog();
    }
    void TearDown() override {
        TalkWndTest::TearDown();
        ClearGuildStorageLog();
    }
    void Receive(const std::vector<uint8_t>& packet) {
        ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(0x09da);
        ASSERT_NE(handler, nullptr);
        handler(mode, packet.data(), static_cast<uint16_t>(packet.size()));
    }
    /// n entries, every third a withdrawal, dated so that entry i sorts i-th.
    static std::vector<StorageLogEntry> Entries(int n, int firstId = 1) {
        std::vector<StorageLogEntry> out;
        for (int i = 0; i < n; ++i) {
            char date[32];
            std::snprintf(date, sizeof date, "2026-12-%02d 10:00", 28 - i);
            out.push_back({.logId = static_cast<uint32_t>(firstId + i),
                           .itemId = 501,
                           .amount = i + 1,
                           .action = static_cast<uint8_t>(i % 3 == 2 ? 0 : 1),
                           .name = "Tova",
                           .date = date});
        }
        return out;
    }
    static std::vector<int> Amounts(UIGuild_Storage_Log* w) {
        w->DrawTree(true);
        std::vector<int> out;
        for (const auto& row : w->m_rowTexts)
            if (!row[1]->m_fullText.empty())
                out.push_back(std::stoi(row[1]->m_fullText));
        return out;
    }
};

TEST_F(GuildStorageLog, PartsMakeOneLogInPagesOfTenOnEachTab) {
    const std::vector<StorageLogEntry> all = Entries(25);
    Receive(StorageLog(0, {all.begin(), all.begin() + 12}));
    EXPECT_FALSE(IsOpen(253)) << "only the last part opens the window";
    Receive(StorageLog(1, {all.begin() + 12, all.end()}));
    auto* w = Get<UIGuild_Storage_Log>(253);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g_guildStorageLog.size(), 25u);
    EXPECT_EQ(g_guildStorageDeposits.size() + g_guildStorageWithdrawals.size(), 25u);
    EXPECT_EQ(w->PageText(), "01 / 03");
    EXPECT_EQ(Amounts(w), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    w->SendMsg(nullptr, 6, UIGuild_Storage_Log::kNextId, 0, 0, 0);
    w->SendMsg(nullptr, 6, UIGuild_Storage_Log::kNextId, 0, 0, 0);
    EXPECT_EQ(w->PageText(), "03 / 03");
    EXPECT_EQ(Amounts(w), (std::vector<int>{21, 22, 23, 24, 25}));
    w->SendMsg(nullptr, 6, UIGuild_Storage_Log::kNextId, 0, 0, 0);
    EXPECT_EQ(w->PageText(), "03 / 03");
    w->SendMsg(nullptr, 6, UIGuild_Storage_Log::kPrevId, 0, 0, 0);
    EXPECT_EQ(Amounts(w).front(), 11);
    // The withdrawals' tab: every third entry.
    w->SendMsg(nullptr, 22, 2, 0, 0, 0);
    EXPECT_EQ(w->PageText(), "01 / 01");
    EXPECT_EQ(Amounts(w), (std::vector<int>{3, 6, 9, 12, 15, 18, 21, 24}));
    w->SendMsg(nullptr, 6, UIGuild_Storage_Log::kPrevId, 0, 0, 0);
    EXPECT_EQ(w->PageText(), "01 / 01");
    // Closing discards the log.
    w->SendMsg(nullptr, 6, UIGuild_Storage_Log::kCloseId, 0, 0, 0);
    EXPECT_FALSE(IsOpen(253));
    EXPECT_TRUE(g_guildStorageLog.empty());
    EXPECT_TRUE(g_guildStorageDeposits.empty());
}

TEST_F(GuildStorageLog, NoLogUnderAnOpenWindowLeavesItNoRowsAndASecondLogNoDoubles) {
    Receive(StorageLog(1, Entries(4)));
    auto* w = Get<UIGuild_Storage_Log>(253);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Amounts(w).size(), 4u);
    // A second log while the window stands: the split lists are made again, not added to.
    Receive(StorageLog(1, Entries(2, 100)));
    EXPECT_EQ(g_guildStorageLog.size(), 6u);
    EXPECT_EQ(g_guildStorageDeposits.size() + g_guildStorageWithdrawals.size(), 6u);
    // "No log" empties the lists the window reads.
    windows.m_chatLines.clear();
    Receive(StorageLog(2, {}));
    EXPECT_EQ(windows.m_chatLines, std::vector<std::string>{GetMsgString(2543)});
    w->SendMsg(nullptr, 60, 0, 0, 0, 0);
    EXPECT_TRUE(Amounts(w).empty());
    EXPECT_EQ(w->PageText(), "01 / 00");
    w->SendMsg(nullptr, 22, 1, 0, 0, 0);
    EXPECT_EQ(w->PageText(), "01 / 01");
    w->SendMsg(nullptr, 6, UIGuild_Storage_Log::kNextId, 0, 0, 0);
    EXPECT_TRUE(Amounts(w).empty());
    Receive(StorageLog(7, {}));
    EXPECT_EQ(windows.m_chatLines.back(), GetMsgString(1816));
}

TEST_F(GuildStorageLog, OnlyTheEntriesThePacketHoldsAreRead) {
    // The count claims 40 entries; the packet holds one and a half.
    std::vector<uint8_t> packet = StorageLog(1, Entries(2), 40);
    packet.resize(packet.size() - 40);
    packet[2] = static_cast<uint8_t>(packet.size());
    packet[3] = static_cast<uint8_t>(packet.size() >> 8);
    Receive(packet);
    ASSERT_EQ(g_guildStorageLog.size(), 1u);
    EXPECT_EQ(g_guildStorageLog[0].charName, "Tova");
    EXPECT_EQ(g_guildStorageLog[0].amount, 1);
    // A negative count reads none.
    ClearGuildStorageLog();
    Receive(StorageLog(0, Entries(2), -1));
    EXPECT_TRUE(g_guildStorageLog.empty());
}

} // namespace
} // namespace talktest
