/*
 * Checks how addresses are parsed, printed and classified, how a local address is chosen, and how
 * SafeFormat keeps its text apart per thread. Addresses travel as plain 32-bit numbers or inside
 * NIPAddr, and the larger checks run a table of cases through one call. Hiding the network
 * interfaces is a setting that outlasts the call, so the test that turns it on also turns it off.
 */
#include "base/IPAddr.h"
#include "platform/net/Net.h"
#include "base/SafeFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

TEST(NIPAddr, PrivateRangesIncludeTheirBounds) {
    struct Case {
        const char* text;
        bool priv;
    } cases[] = {{"172.31.255.255", true}, {"172.32.0.0", false},    {"172.15.255.255", false},
                 {"192.168.0.0", true},    {"10.255.255.255", true}, {"10.0.0.0", true},
                 {"8.8.8.8", false},       {"127.0.0.1", false},     {"169.254.1.1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(NIPAddr::IsPrivate(NIPAddr(c.text).Get()), c.priv) << c.text;
}

TEST(NIPAddr, TextInAndOut) {
    EXPECT_EQ(NIPAddr().Get(), 0u);
    NIPAddr bad("300.1.1.1");
    EXPECT_EQ(bad.Get(), NIPAddr::kNone);
    EXPECT_STREQ(bad.GetString(), "255.255.255.255");
    // With fewer than four parts the last one fills the bytes left over: in "127.1.258" it covers
    // 16 bits, and 258 = 1 * 256 + 2 gives "1.2". A leading 0x means hex and a leading 0 octal, so
    // "010" is 8.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"1.2.3.4", "1.2.3.4"},  {"10.1", "10.0.0.1"},     {"127.1.258", "127.1.1.2"},
                 {"0x7f.1", "127.0.0.1"}, {"010.0.0.1", "8.0.0.1"}, {"16909060", "1.2.3.4"}};
    for (const Case& c : cases)
        EXPECT_EQ(NIPAddr::ToString(NIPAddr::Parse(c.in)), c.out) << c.in;
    for (const char* junk : {"", "1.2.3.4.5", "1..2", "a.b.c.d", "09.1.1.1", "1.2.3.4x"})
        EXPECT_EQ(NIPAddr::Parse(junk), NIPAddr::kNone) << junk;
    NIPAddr a;
    a.Set("192.168.1.20");
    EXPECT_STREQ(a.GetString(), "192.168.1.20");
    EXPECT_STREQ(SafeIPString(a), "192.168.1.20");
}

TEST(NIPAddr, LocalAddressChoice) {
    uint32_t loop = NIPAddr::Parse("127.0.0.1");
    uint32_t lan = NIPAddr::Parse("192.168.0.7");
    EXPECT_EQ(NIPAddr::ChooseAddress({loop}, 1), loop); // loopback counts as public
    EXPECT_EQ(NIPAddr::ChooseAddress({loop}, 0), 0u);
    EXPECT_EQ(NIPAddr::ChooseAddress({loop, lan}, 0), lan);
    // Kind 0 picks a private address and 1 a public one; 2 matches neither.
    EXPECT_EQ(NIPAddr::ChooseAddress({loop, lan}, 2), 0u);
    // The machine's own interfaces: loopback is always among them and counts as public.
    EXPECT_NE(NIPAddr::GetLocalAddress(1), 0u);
    plat::net::SetNoInterfaces(true);
    EXPECT_EQ(NIPAddr::GetLocalAddress(0), 0u);
    EXPECT_EQ(NIPAddr::GetLocalAddress(1), 0u);
    plat::net::SetNoInterfaces(false);
}

TEST(SafeFormat, EachThreadKeepsItsOwnBuffer) {
    const char* mine = SafeFormat("%s(%d)", "refused", 3);
    std::string theirs;
    const char* theirPtr = nullptr;
    std::thread other([&] {
        theirPtr = SafeFormat("%s(%d)", "other", 4);
        // Copied while the thread lives, as its buffer may go with it; the pointer is only
        // compared later.
        theirs = theirPtr;
    });
    other.join();
    EXPECT_STREQ(mine, "refused(3)"); // untouched by the other thread's call
    EXPECT_EQ(theirs, "other(4)");
    EXPECT_NE(mine, theirPtr);
    std::string big(5000, 'z');
    EXPECT_EQ(std::string(SafeFormat("%s", big.c_str())).size(), 2047u);
    EXPECT_STREQ(FormatErrorLocation(NErrorRecord{"bad", "x.cpp", 9}), "bad\nx.cpp(9)");
}
