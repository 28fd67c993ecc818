// The game mode's state blocks and interface events, against byte images written from the record
// layouts.
#include "Packets.h"
#include "ReplayFixture.h"
#include "mode/game/replay/ModeReplayBlocks.h"
#include "mode/game/replay/ReplayUiEvents.h"
#include "platform/fs/Fs.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace replay_test;
using nettest::Wire;

namespace {

/// A stand entry 0x09ff of the fixed part's 80 bytes and a name.
Bytes StandEntry(uint32_t gameId, const std::string& name) {
    // Id, length, type and game id take the first 9 bytes, so 71 zeros complete the fixed part and
    // the name starts at offset 80.
    return Wire()
        .U16(0x09ff)
        .U16(80 + name.size())
        .U8(1)
        .U32(gameId)
        .Zeros(80 - 9)
        .Text(name, name.size())
        .bytes;
}

} // namespace

TEST(ModeBlocks, PacketRecordsReachTheHandlerOnlyWhenTheyAreWholePackets) {
    // 17 fixed bytes and 4 of title give the length 21; the title has no terminator.
    const Bytes room = Wire().U16(0x00d7).U16(21).U32(7).U32(31).U16(20).U16(2).U8(1).Text("talk", 4).bytes;
    const Bytes shortTitle = Wire().U16(0x0131).U32(7).Text("shop", 79).bytes;          // 85 of 86 bytes
    const Bytes lyingLength = Wire().U16(0x00d7).U16(40).U32(7).U32(31).Zeros(5).bytes; // says 40, holds 17
    // Records 202, the second 201, 214 and 999 are dropped one by one and the walk goes on behind
    // them, which the valid 204 near the end proves. The last 217 is a whole packet too, but lies
    // behind the end record and must not be reached.
    const Bytes block = Join({
        Rec(10000),
        Rec(217, StandEntry(150001, "Mira")),
        Rec(201, room),
        Rec(202, shortTitle),
        Rec(201, lyingLength),
        Rec(214, StandEntry(150002, "Aldric")), // a move record must carry 0x09fd
        Rec(999, U32(5)),
        Rec(204, Wire().U16(0x0814).U32(7).Text("Healing Draught", 80).bytes),
        Rec(10001),
        Rec(217, StandEntry(150003, "late")),
    });
    std::vector<Bytes> got;
    // The begin and end types and the list of packet records are arguments, so one reader serves
    // several kinds of block. It returns the offset just behind the end record.
    const int end = modereplay::ReadPacketBlock(
        block, modereplay::kActorBegin, modereplay::kActorEnd, modereplay::ActorRecordTypes(),
        [&](const uint8_t* p, size_t n) { got.emplace_back(p, p + n); });
    // The packets are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], StandEntry(150001, "Mira"));
    EXPECT_EQ(got[1], room);
    // The id is stored low byte first.
    EXPECT_EQ(got[2][0] | got[2][1] << 8, 0x0814);
    EXPECT_EQ(end, static_cast<int>(block.size() - Rec(217, StandEntry(150003, "late")).size()));

    // A handler that fails the test when called, for blocks that hold no packet to pass on.
    const auto none = [](const uint8_t*, size_t) { FAIL() << "nothing to hand on"; };
    // -1 means the block does not open with its start record, whether it is empty or, as in the
    // next check, begins with another block's record.
    EXPECT_EQ(modereplay::ReadPacketBlock({}, 10000, 10001, modereplay::ActorRecordTypes(), none), -1);
    EXPECT_EQ(modereplay::ReadPacketBlock(Rec(15000), 10000, 10001, modereplay::ActorRecordTypes(), none),
              -1);
    // without an end record the whole block is read; a cut record ends the walk
    const Bytes cut = Join({Rec(15000), Bytes{207, 0, 40, 0}});
    EXPECT_EQ(modereplay::ReadPacketBlock(cut, 15000, 15001, modereplay::GroundItemRecordTypes(), none),
              static_cast<int>(cut.size()));
}

TEST(ModeBlocks, PayloadWritersGiveTheWireLayouts) {
    EXPECT_EQ(modereplay::GroundItemPacket(5001, 501, 1, 150, 120, 12, 8, 4),
              Wire().U16(0x009d).U32(5001).U16(501).U8(1).U16(150).U16(120).U16(12).U8(8).U8(4).bytes);
    // The closing 1 is not an argument; the writer adds it itself. ProgressPacket below does the
    // same with the zero word in front of its value.
    EXPECT_EQ(modereplay::SkillUnitPacket(77, 150001, 30, 40, 0x7e),
              Wire().U16(0x011f).U32(77).U32(150001).U16(30).U16(40).U8(0x7e).U8(1).bytes);
    EXPECT_EQ(modereplay::ProgressPacket(12), Wire().U16(0x02f0).U32(0).U32(12).bytes);
    // Ninety characters are cut to the field's 80, which fills it to the last byte and leaves no
    // room for a terminator.
    EXPECT_EQ(modereplay::ActorTextPacket(0x0131, 9, std::string(90, 'v')),
              Wire().U16(0x0131).U32(9).Text(std::string(80, 'v'), 80).bytes);
    EXPECT_EQ(modereplay::ChatRoomPacket(9, 31, 20, 2, 1, "talk"),
              Wire().U16(0x00d7).U16(21).U32(9).U32(31).U16(20).U16(2).U8(1).Text("talk", 4).bytes);
    // every writer's packet passes the reader's check for its record
    EXPECT_TRUE(
        modereplay::IsRecordPacket(207, modereplay::GroundItemPacket(1, 2, 0, 3, 4, 5, 0, 0).data(), 17));
    // This packet's size depends on its title, so the check gets the real size, where a ground
    // item is a constant 17 bytes.
    const Bytes room = modereplay::ChatRoomPacket(9, 31, 20, 2, 1, "talk");
    EXPECT_TRUE(modereplay::IsRecordPacket(201, room.data(), room.size()));
}

TEST(ModeBlocks, GroundItemAmountIsReadFromTheLabel) {
    // The amount is the number standing as a word of its own before the last word. The unit is not
    // compared, so "30 pcs" gives 30. Five digits are accepted and six give 0, as do digits joined
    // to a letter, as in "x9", and a label without a number.
    const struct {
        std::string label;
        int amount;
    } cases[] = {
        {"Healing Draught 12 ea", 12},
        {"7 ea", 7},
        {"Velmor Stone 99999 ea", 99999},
        {"Stone 123456 ea", 0},
        {"Stone123456 ea", 0},
        {"ea", 0},
        {"", 0},
        {"Stone x9 ea", 0},
        {"Stone 30 pcs", 30},
    };
    for (const auto& k : cases)
        EXPECT_EQ(modereplay::LabelAmount(k.label), k.amount) << '"' << k.label << '"';
}

TEST(ModeBlocks, StatusIconsKeepTheirTimesRelativeAndRestoreTimers) {
    // Each entry is an id, an end time and three values. The values are written as they stand; of
    // the times, only the first is changed.
    const modereplay::SStatusIconEntry icons[] = {
        {46, 160000, {1, 60000, 2000}}, // ends in 60 s
        {12, 999999, {0, 0, 0}},        // no limit
        {3, 0, {5, 6, 7}},
    };
    // The second argument is the current time, taken off the end time: 160000 - 100000 = 60000.
    // The marker 999999 and the time 0 are written unchanged, since subtracting would turn them
    // into other times.
    const Bytes block = modereplay::WriteStatusIconBlock(icons, 100000);
    const Bytes expected = Join({
        Rec(19000),
        Rec(19011, Wire().U32(46).U32(60000).U32(1).U32(60000).U32(2000).bytes),
        Rec(19011, Wire().U32(12).U32(999999).Zeros(12).bytes),
        Rec(19011, Wire().U32(3).U32(0).U32(5).U32(6).U32(7).bytes),
        Rec(19001),
    });
    EXPECT_EQ(block, expected);

    std::vector<std::array<int, 4>> timers;
    // Starts with four entries to show that the reader replaces the list instead of adding to it:
    // three remain.
    std::vector<modereplay::SStatusIconEntry> list(4);
    EXPECT_EQ(modereplay::ReadStatusIconBlock(block, list,
                                              [&](int id, int v4, int rem, int dur) {
                                                  timers.push_back({id, v4, rem, dur});
                                              }),
              static_cast<int>(block.size()));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].time, 60000);
    EXPECT_EQ(list[1].time, 999999);
    EXPECT_EQ(list[2].time, 0);
    ASSERT_EQ(timers.size(), 2u); // 999999 restores no timer
    // The callback gets the id, the second value, then the third value taken off the stored time
    // and off the second value. Here both are 60000 - 2000 = 58000.
    EXPECT_EQ(timers[0], (std::array<int, 4>{46, 60000, 58000, 58000}));
    // The same sums without clamping: 0 - 7 = -7 and 6 - 7 = -1. A time of 0 still restores a
    // timer, unlike 999999.
    EXPECT_EQ(timers[1], (std::array<int, 4>{3, 6, -7, -1}));

    // a short entry is skipped, a block without its start record leaves the list empty
    const Bytes bad = Join({Rec(19000), Rec(19011, Bytes(19, 1)), Rec(19001)});
    // The list still holds three entries from the read above, so finding it empty shows that it
    // was cleared. No entry here is whole, so no callback is needed.
    EXPECT_EQ(modereplay::ReadStatusIconBlock(bad, list, nullptr), static_cast<int>(bad.size()));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(modereplay::ReadStatusIconBlock(Rec(19001), list, nullptr), -1);
}

TEST(ModeBlocks, NameRecordsAreReadWithinTheirRecord) {
    modereplay::NameRecords cache;
    // Only the first four texts are written to the snapshot; the two further texts and the number
    // stay out of it.
    cache[2000001] = {"Mira", "Eastreach", "Lanterns", "Warden", "", "", 0};
    cache[2000005] = {"Aldric", "", "", "", "", "", 0};
    const Bytes payload = modereplay::WriteCharInfoSnapshot(cache);
    // A count comes first, then for each entry its id and four texts, each behind a 32-bit length.
    // An empty text still takes its zero length, and the entries come in ascending order of id.
    EXPECT_EQ(payload, Wire()
                           .U32(2)
                           .U32(2000001)
                           .U32(4)
                           .Text("Mira", 4)
                           .U32(9)
                           .Text("Eastreach", 9)
                           .U32(8)
                           .Text("Lanterns", 8)
                           .U32(6)
                           .Text("Warden", 6)
                           .U32(2000005)
                           .U32(6)
                           .Text("Aldric", 6)
                           .U32(0)
                           .U32(0)
                           .U32(0)
                           .bytes);
    modereplay::NameRecords read;
    // An entry from before the read, which must be gone afterwards: the snapshot replaces the
    // cache and is not merged into it.
    read[9] = {"old", "", "", "", "", "", 0};
    EXPECT_EQ(modereplay::ReadNameRecords(payload.data(), payload.size(), read), 2);
    // Asked with count, because operator[] would insert the missing entry.
    EXPECT_EQ(read.count(9), 0u);
    EXPECT_EQ(read[2000001].guildPosition, "Warden");
    EXPECT_EQ(read[2000005].name, "Aldric");

    // Damaged payloads keep the entries that were complete before the damage. The first claims
    // 0xFFFFFFFF entries but holds one, so one is read; the second breaks off inside its second
    // entry and also gives one. Without a whole first entry, or with less than the four bytes of
    // the count, the result is 0.
    const struct {
        const char* what;
        Bytes payload;
        int held;
    } cases[] = {
        {"count beyond the record",
         Wire().U32(0xFFFFFFFF).U32(1).U32(1).Text("a", 1).U32(0).U32(0).U32(0).bytes, 1},
        {"length beyond the record",
         Wire()
             .U32(2)
             .U32(1)
             .U32(1)
             .Text("a", 1)
             .U32(0)
             .U32(0)
             .U32(0)
             .U32(2)
             .U32(0x7FFFFFFF)
             .Text("b", 1)
             .U32(0)
             .U32(0)
             .U32(0)
             .bytes,
         1},
        {"count only", Wire().U32(3).bytes, 0},
        {"three bytes", Bytes{1, 0, 0}, 0},
    };
    for (const auto& k : cases) {
        modereplay::NameRecords r;
        EXPECT_EQ(modereplay::ReadNameRecords(k.payload.data(), k.payload.size(), r), k.held) << k.what;
    }
}

TEST(ModeBlocks, EmblemFilesTravelOncePerNameAndNeverLeaveTheirFolder) {
    // The emblem paths are relative, so each WorkingFolder stands for one client's own folder.
    WorkingFolder folder;
    ASSERT_TRUE(plat::fs::CreateDirectory(modereplay::kEmblemFolder));
    const Bytes emblem = {'B', 'M', 1, 2, 3};
    WriteFile(folder.Path() / "_tmpEmblem" / "eastreach_5_2.ebm", emblem);

    std::vector<std::string> written;
    // Holds old bytes to show that a successful load replaces the record and does not append to
    // it.
    Bytes record = {9, 9};
    ASSERT_TRUE(modereplay::LoadEmblemForSnapshot(record, written, 5, "eastreach_5_2.ebm"));
    // A 32-bit name length, the name, then the file's bytes up to the end of the record, so the
    // picture needs no length of its own.
    EXPECT_EQ(record, Join({U32(17), Text("eastreach_5_2.ebm", 17), emblem}));
    const Bytes kept = record;
    // The name was noted in written by the first call. The two calls after it fail for other
    // reasons, a file that is not there and a guild id of 0, and none of the three may touch the
    // record.
    EXPECT_FALSE(modereplay::LoadEmblemForSnapshot(record, written, 5, "eastreach_5_2.ebm")); // once per name
    EXPECT_FALSE(modereplay::LoadEmblemForSnapshot(record, written, 6, "eastreach_6_1.ebm")); // never cached
    EXPECT_FALSE(modereplay::LoadEmblemForSnapshot(record, written, 0, "eastreach_0_1.ebm"));
    EXPECT_EQ(record, kept);

    // played back into another client folder: written whole, an existing file kept
    WorkingFolder other;
    // The test makes no emblem folder this time, so storing has to create it.
    EXPECT_TRUE(modereplay::StoreEmblemFile(record.data(), record.size()));
    std::vector<uint8_t> stored;
    ASSERT_TRUE(plat::fs::ReadFile("_tmpEmblem\\eastreach_5_2.ebm", stored));
    EXPECT_EQ(stored, emblem);
    const Bytes changed = Join({U32(17), Text("eastreach_5_2.ebm", 17), Bytes{7}});
    // Reports success although nothing is written: a file of that name exists, and its old
    // contents are read back below.
    EXPECT_TRUE(modereplay::StoreEmblemFile(changed.data(), changed.size()));
    ASSERT_TRUE(plat::fs::ReadFile("_tmpEmblem\\eastreach_5_2.ebm", stored));
    EXPECT_EQ(stored, emblem);

    // Parent paths, both separators, a bare "..", an empty name, an overlong one and a control
    // character are all refused. Each record is otherwise well formed with one byte of data, so
    // the name must be the cause.
    for (const std::string& name :
         {std::string("..\\evil.ebm"), std::string("a/b.ebm"), std::string("a\\b.ebm"), std::string(".."),
          std::string(""), std::string(300, 'e'), std::string("tab\tname")}) {
        const Bytes r = Join({U32(static_cast<uint32_t>(name.size())), Text(name, name.size()), Bytes{1}});
        EXPECT_FALSE(modereplay::StoreEmblemFile(r.data(), r.size())) << name;
    }
    // Claims a name of 1000 bytes and holds 5, so the length has to be checked against the record
    // before the name is taken.
    const Bytes lying = Join({U32(1000), Text("x.ebm", 5)});
    EXPECT_FALSE(modereplay::StoreEmblemFile(lying.data(), lying.size()));
    // Only the emblem stored first is in the folder, so no refused record left a file there.
    EXPECT_EQ(plat::fs::List("_tmpEmblem", "*").size(), 1u);
}

TEST(ModeBlocks, NameBlockRestoresTheCacheAndThePlayersGuild) {
    // Reading the block also writes the emblem to disk, hence the folder of its own.
    WorkingFolder folder;
    modereplay::NameRecords cache;
    cache[7] = {"Mira", "", "", "", "", "", 0};
    const Bytes emblem = Join({U32(5), Text("g.ebm", 5), Bytes{1, 2}});
    const Bytes block = modereplay::WriteNameBlock(cache, emblem, 55, 3, {});
    // The order is fixed: names, emblem, guild id, emblem version, between the start and end
    // records. The emblem record is passed on as it was loaded.
    EXPECT_EQ(block, Join({Rec(13000), Rec(13003, modereplay::WriteCharInfoSnapshot(cache)),
                           Rec(13002, emblem), Rec(13004, U32(55)), Rec(13005, U32(3)), Rec(13001)}));
    modereplay::NameRecords read;
    const modereplay::SNameBlockResult r = modereplay::ReadNameBlock(block, read);
    EXPECT_EQ(r.end, static_cast<int>(block.size()));
    EXPECT_TRUE(r.hasGuild);
    EXPECT_EQ(r.guildId, 55u);
    EXPECT_EQ(r.emblemVersion, 3u);
    EXPECT_EQ(read[7].name, "Mira");
    EXPECT_TRUE(plat::fs::Exists("_tmpEmblem\\g.ebm"));
    EXPECT_EQ(modereplay::ReadNameBlock(Rec(13001), read).end, -1);
}

TEST(ModeBlocks, NpcTalkFlagTravels) {
    const Bytes block = modereplay::WriteNpcTalkBlock(1);
    EXPECT_EQ(block, Join({Rec(14000), Rec(14011, U32(1)), Rec(14001)}));
    int flag = 0;
    EXPECT_EQ(modereplay::ReadNpcTalkBlock(block, flag), static_cast<int>(block.size()));
    EXPECT_EQ(flag, 1);
    // Reset so that the short record below can be seen to leave the flag alone.
    flag = 0;
    // Two bytes cannot hold the 32-bit flag, so the record is passed over. There is no end record
    // either, and 14 is where the data stops.
    EXPECT_EQ(modereplay::ReadNpcTalkBlock(Join({Rec(14000), Rec(14011, Bytes{1, 0})}), flag), 14);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(modereplay::ReadNpcTalkBlock({}, flag), -1);
}

// ---- interface events

TEST(ReplayUiEvents, TheModesOwnRecordsHaveTheirLayouts) {
    const int32_t values[4] = {1, 2, 3, 20};
    // The third word is the length of the whole record with its 6-byte header: 6 + 4 = 10 here,
    // and 6 + 4 * 4 = 22 for the mode message.
    EXPECT_EQ(replayui::ExchangeAmountEvent(300), Wire().U16(0x08ae).U16(903).U16(10).U32(300).bytes);
    EXPECT_EQ(replayui::ModeMessageEvent(69, 10000, 150001, 0),
              Wire().U16(0x08ae).U16(905).U16(22).U32(69).U32(10000).U32(150001).U32(0).bytes);
    // Both text lengths come before the four values and the texts behind them: 6 + 8 + 16 + 6 + 2
    // = 38.
    EXPECT_EQ(replayui::ChatRoomSetupEvent("Velmor", "pw", values), Wire()
                                                                        .U16(0x08ae)
                                                                        .U16(904)
                                                                        .U16(38)
                                                                        .U32(6)
                                                                        .U32(2)
                                                                        .U32(1)
                                                                        .U32(2)
                                                                        .U32(3)
                                                                        .U32(20)
                                                                        .Text("Velmor", 6)
                                                                        .Text("pw", 2)
                                                                        .bytes);
    // title and password are cut to what playback restores; the record stays within 432 bytes
    const Bytes big = replayui::ChatRoomSetupEvent(std::string(500, 't'), std::string(500, 'p'), values);
    // 30 bytes of header, lengths and values plus two texts of 199 make 428.
    EXPECT_EQ(big.size(), 30u + 199 + 199);
    // The name is cut to 24 bytes so that its 25-byte field keeps a terminator. With 223 bytes of
    // text the record is always 6 + 25 + 223 = 254.
    EXPECT_EQ(replayui::WhisperTargetEvent(std::string(30, 'n'), "hello"),
              Wire().U16(0x08ae).U16(906).U16(254).Text(std::string(24, 'n'), 25).Text("hello", 223).bytes);
}

TEST(ReplayUiEvents, EachKindIsReadWithinItsRecord) {
    const int32_t values[4] = {1, 2, 3, 20};
    const Bytes chat = replayui::ChatRoomSetupEvent("Velmor", "pw", values);
    // Window 41 with two texts, each behind its own length: 6 + 4 + 4 + 7 + 6 = 27.
    const Bytes edits =
        Wire().U16(0x08ae).U16(902).U16(27).U32(41).U32(2).U32(3).Text("abc", 3).U32(2).Text("de", 2).bytes;
    // In most refused cases the length word agrees with the bytes held, so the refusal must come
    // from the kind, the id or the layout. Kinds 899 and 915 lie just outside the accepted range.
    // In the bad 904 the lengths 0xFFFFFFF0 and 0x20 add up to only 0x10 in 32 bits, and it must
    // still fail.
    const struct {
        const char* what;
        Bytes record;
        bool ok;
    } cases[] = {
        {"900", Wire().U16(0x08ae).U16(900).U16(26).U32(41).U32(161).U32(1).U32(2).U32(3).bytes, true},
        {"900 short", Wire().U16(0x08ae).U16(900).U16(25).U32(41).U32(161).U32(1).U32(2).Zeros(3).bytes,
         false},
        {"length word disagrees", Wire().U16(0x08ae).U16(909).U16(14).U32(41).bytes, false},
        {"kind 899", Wire().U16(0x08ae).U16(899).U16(10).U32(1).bytes, false},
        {"kind 915", Wire().U16(0x08ae).U16(915).U16(10).U32(1).bytes, false},
        {"other id", Wire().U16(0x08af).U16(909).U16(10).U32(1).bytes, false},
        {"902", edits, true},
        {"902 length past the record",
         Wire().U16(0x08ae).U16(902).U16(21).U32(41).U32(1).U32(400).Text("abc", 3).bytes, false},
        {"902 count past the record",
         Wire().U16(0x08ae).U16(902).U16(21).U32(41).U32(9).U32(3).Text("abc", 3).bytes, false},
        {"904", chat, true},
        {"904 lengths past the record",
         Wire().U16(0x08ae).U16(904).U16(32).U32(0xFFFFFFF0).U32(0x20).Zeros(16).Text("ab", 2).bytes, false},
        {"905", replayui::ModeMessageEvent(69, 10000, 1, 2), true},
        {"906 without a terminator", Wire().U16(0x08ae).U16(906).U16(40).Text(std::string(34, 'x'), 34).bytes,
         true},
        {"906 short", Wire().U16(0x08ae).U16(906).U16(30).Text(std::string(24, 'x'), 24).bytes, false},
        {"908", Wire().U16(0x08ae).U16(908).U16(20).U32(203).U32(5).U32(6).U8(1).U8(2).bytes, true},
        {"910 short", Wire().U16(0x08ae).U16(910).U16(50).Text("velmor", 30).Zeros(14).bytes, false},
        {"911 under 6 bytes", Bytes{0xae, 0x08, 0x8f, 0x03, 5}, false},
        {"911 empty route", Wire().U16(0x08ae).U16(911).U16(6).bytes, true},
        {"912", Wire().U16(0x08ae).U16(912).U16(44).Text("velmor", 30).U32(150).U32(120).bytes, true},
        {"914", Wire().U16(0x08ae).U16(914).U16(10).U32(251).bytes, true},
    };
    for (const auto& k : cases) {
        replayui::SReplayUiEvent e;
        EXPECT_EQ(replayui::ParseReplayUiEvent(k.record.data(), k.record.size(), e), k.ok) << k.what;
    }

    replayui::SReplayUiEvent e;
    ASSERT_TRUE(replayui::ParseReplayUiEvent(chat.data(), chat.size(), e));
    EXPECT_EQ(e.text1, "Velmor");
    EXPECT_EQ(e.text2, "pw");
    EXPECT_EQ(e.chatValues[3], 20);
    ASSERT_TRUE(replayui::ParseReplayUiEvent(edits.data(), edits.size(), e));
    EXPECT_EQ(e.editTexts, (std::vector<std::string>{"abc", "de"}));
    const Bytes whisper = Wire().U16(0x08ae).U16(906).U16(40).Text(std::string(34, 'x'), 34).bytes;
    ASSERT_TRUE(replayui::ParseReplayUiEvent(whisper.data(), whisper.size(), e));
    // The 25th byte, the terminator's place, is dropped even when it is not zero, so 34 - 25 = 9
    // bytes are left for the text.
    EXPECT_EQ(e.text1, std::string(24, 'x')); // a name is at most 24 bytes
    EXPECT_EQ(e.text2, std::string(9, 'x'));
}

TEST(ReplayUiEvents, DropRecordsRestoreTheDragState) {
    // Builds a whole drop record with a chosen option count. All five option slots are written
    // whatever the count says, so the record is 401 bytes each time.
    auto drop = [](int32_t optionCount) {
        Wire w;
        // 401 = 18 for header, window and position, 32 for eight values, 1, 300 for three texts,
        // 20 for five numbers, 1, 4 for the count and 25 for five options of 5 bytes.
        w.U16(0x08ae).U16(901).U16(401).U32(22).U32(5).U32(6);
        for (int i = 0; i < 8; ++i)
            w.U32(static_cast<uint32_t>(i + 1));
        w.U8(1).Text("Healing Draught", 100).Text("501", 100).Text("", 100);
        for (int i = 0; i < 5; ++i)
            w.U32(static_cast<uint32_t>(10 + i));
        w.U8(1).U32(static_cast<uint32_t>(optionCount));
        for (int i = 0; i < 5; ++i)
            w.U32(static_cast<uint32_t>(0x100 + i)).U8(static_cast<uint32_t>(i));
        return w.bytes;
    };
    const Bytes two = drop(2);
    replayui::SReplayUiEvent e;
    ASSERT_TRUE(replayui::ParseReplayUiEvent(two.data(), two.size(), e));
    EXPECT_EQ(e.windowId, 22u);
    EXPECT_EQ(e.x, 5);
    EXPECT_EQ(e.drag.values[4], 5);
    EXPECT_EQ(e.drag.texts[1], "501");
    EXPECT_EQ(e.drag.optionCount, 2);
    CDragInfo info;
    replayui::AssignDragInfo(info, e.drag);
    EXPECT_EQ(info.m_iconName, "Healing Draught");
    EXPECT_EQ(info.m_name, "501");
    // The amount is the fifth of the eight values. The five numbers after the texts are split: the
    // first, 10, is the skill level and 11 to 14 are the cards.
    EXPECT_EQ(info.m_amount, 5);
    EXPECT_EQ(info.m_skillLevel, 10);
    EXPECT_EQ(info.m_cards[3], 14);
    // Option 1 was written as 0x101, so its lowest byte 0x01 comes first, and its separate fifth
    // byte is 1.
    EXPECT_EQ(info.m_options[1][0], 0x01);
    EXPECT_EQ(info.m_options[1][4], 1);
    // Slot 2 has 0x102 in the record, but the count of 2 covers slots 0 and 1 only, so it stays
    // zero.
    EXPECT_EQ(info.m_options[2][0], 0);

    // One more than the five slots. The record is still accepted, but its count is taken as 0 and
    // no option is copied.
    const Bytes six = drop(6);
    ASSERT_TRUE(replayui::ParseReplayUiEvent(six.data(), six.size(), e));
    EXPECT_EQ(e.drag.optionCount, 0);
    replayui::AssignDragInfo(info, e.drag);
    EXPECT_EQ(info.m_options[0][0], 0);

    Bytes cut = two;
    cut.resize(400);
    // 400 is 0x190, stored as 0x90 and 1. With the length word in agreement, the record is refused
    // only for being one byte below its fixed size.
    cut[4] = 144; // 400
    cut[5] = 1;
    EXPECT_FALSE(replayui::ParseReplayUiEvent(cut.data(), cut.size(), e));
}
