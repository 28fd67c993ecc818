// The test server's recruitment board: "~booking N" announces N advertisements, the search pages
// them ten at a time after the last id given, and the player's own advertisement is registered,
// changed and withdrawn. Expected bytes come from the protocol's layouts.
#include "BookingCommands.h"
#include "BookingWire.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using bookingwire::Ad;

// A fixed time is given to every call on the board, so the times in the advertisements are the
// same on every run.
constexpr uint32_t kNow = 1700000000;

// Takes the first word off the line and hands the board the rest of the stream, so for "~booking
// 12" the board itself reads the 12.
Bytes Command(veltest::BookingBoard& board, const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    Bytes out;
    EXPECT_TRUE(board.Command(word, in, kNow, &out)) << line;
    return out;
}
// Sends a request as the player "Mira" and expects the board to know the packet. The log line is
// always collected, but handed on only when the caller asks for it.
Bytes Request(veltest::BookingBoard& board, const Bytes& packet, std::string* log = nullptr) {
    Bytes out;
    std::string line;
    EXPECT_TRUE(board.Request(packet, "Mira", kNow, &out, &line));
    if (log)
        *log = line;
    return out;
}
/// The advertisements the board holds under ids `ids`, as entries.
std::vector<Ad> AdsOf(const veltest::BookingBoard& board, std::initializer_list<uint32_t> ids) {
    std::vector<Ad> out;
    for (uint32_t id : ids) {
        // `at` throws for an id the board does not hold, so a missing advertisement fails the test
        // instead of giving an empty entry.
        const veltest::BookingBoard::Ad& a = board.Ads().at(id);
        out.push_back({a.id,
                       a.name,
                       a.time,
                       a.level,
                       a.mapCode,
                       {a.jobs[0], a.jobs[1], a.jobs[2], a.jobs[3], a.jobs[4], a.jobs[5]}});
    }
    return out;
}

TEST(TestServerBooking, AdvertisementsArePagedTenAtATime) {
    veltest::BookingBoard board;
    const Bytes announced = Command(board, "~booking 12");
    ASSERT_EQ(board.Ads().size(), 12u);
    // Each advertisement is announced in a packet of its own of 50 bytes, 600 in all. Only the
    // first is compared byte for byte.
    ASSERT_EQ(announced.size(), 12u * 50);
    EXPECT_EQ(Bytes(announced.begin(), announced.begin() + 50), bookingwire::NewAd(AdsOf(board, {1})[0]));
    EXPECT_EQ(board.Ads().at(1).name, "Aldric");
    EXPECT_EQ(board.Ads().at(1).mapCode, 0x0100);

    std::string log;
    // The arguments are level, map, job and the last id seen; 0, 0 and -1 leave the first three
    // open. Ids start at 1, so 0 asks for the first page. The result's flag tells that more
    // follow.
    EXPECT_EQ(Request(board, bookingwire::Search(0, 0, -1, 0), &log),
              bookingwire::SearchResults(true, AdsOf(board, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})));
    EXPECT_EQ(log, "map booking search after 0: 10, more");
    EXPECT_EQ(Request(board, bookingwire::Search(0, 0, -1, 10)),
              bookingwire::SearchResults(false, AdsOf(board, {11, 12})));
    // The even ids carry the map 0x0200. Six matches fit on one page, so the flag is false.
    EXPECT_EQ(Request(board, bookingwire::Search(0, 0x0200, -1, 0)),
              bookingwire::SearchResults(false, AdsOf(board, {2, 4, 6, 8, 10, 12})));
    EXPECT_EQ(Request(board, bookingwire::Search(200, 0, -1, 0)), bookingwire::SearchResults(false, {}));

    // A bad count adds one; the most a command adds is bounded.
    veltest::BookingBoard other;
    Command(other, "~booking x");
    EXPECT_EQ(other.Ads().size(), 1u);
    Command(other, "~booking 100000");
    // The one from the bad count plus 200, the most a single command adds.
    EXPECT_EQ(other.Ads().size(), 201u);
}

TEST(TestServerBooking, TheOwnAdvertisementIsRegisteredChangedAndWithdrawn) {
    veltest::BookingBoard board;
    // A job of -1 is an empty slot. The change below empties the second slot and keeps the
    // advertisement's id, 1.
    EXPECT_EQ(Request(board, bookingwire::Register(10, 0x0100, {1, 3, 11, -1, -1, -1})),
              bookingwire::RegisterResult(0));
    ASSERT_EQ(board.Ads().size(), 1u);
    EXPECT_EQ(board.Ads().at(1).name, "Mira");
    EXPECT_EQ(Request(board, bookingwire::WantedJobs({1, -1, 11, -1, -1, -1})),
              bookingwire::JobsChanged(1, {1, -1, 11, -1, -1, -1}));
    EXPECT_EQ(board.Ads().at(1).jobs[1], -1);
    std::string log;
    EXPECT_EQ(Request(board, bookingwire::Withdraw(), &log), bookingwire::WithdrawResult(0));
    EXPECT_EQ(log, "map booking withdrawn");
    EXPECT_TRUE(board.Ads().empty());

    Bytes out;
    std::string line;
    // A packet the server itself sends is no request, so the board returns false. The call is made
    // directly because the helper above expects true.
    EXPECT_FALSE(board.Request(bookingwire::RegisterResult(0), "Mira", kNow, &out, &line));
}

} // namespace
