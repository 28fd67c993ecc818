/*
 * Pins the arithmetic of the packet id generator by setting its fields directly, and the lifetime
 * of the global one, which exists only between CreateInstance and DestroyInstance.
 */
#include "net/PacketIdGenerator.h"

#include <gtest/gtest.h>

TEST(PacketIdGenerator, UnseededGivesZeroAndLcgStepsAsDocumented) {
    CPacketIdGenerator g;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g.Next(false), 0);
    g.m_state = 1;
    g.m_multiplier = 214013;
    g.m_increment = 0;
    // The result is bits 16 to 30 of the new state: 214013 is 0x343FD, which gives 3.
    EXPECT_EQ(g.Next(false), 3);
    EXPECT_EQ(g.m_state, 214013u);
    // The result never reaches the id's top bit.
    g.m_state = 0xFFFFFFFFu;
    g.m_multiplier = 1;
    EXPECT_EQ(g.Next(false), 0x7FFF);
    // Passing true clears the state, so the following step yields 0 as well.
    EXPECT_EQ(g.Next(true), 0);
    EXPECT_EQ(g.Next(false), 0);
}

TEST(PacketIdGenerator, SeedBuildsStateFromNibbles) {
    CPacketIdGenerator g;
    // The chosen digits of 0x87654321 are 7, 6, 4 and 1.
    g.Seed(0x87654321u, 0);
    // bits 24-27, 20-23, 12-15, 0-3 of the seed, high nibble first
    EXPECT_EQ(g.m_state, 0x7641u);
    EXPECT_EQ(g.m_multiplier, 214013u);
    CPacketIdGenerator h;
    h.Seed(0x87654321u, 0xFFFFFFFFu);
    EXPECT_EQ(h.m_increment, ~g.m_increment);
}

TEST(ReassemblyPacketMgr, CreateOnceDestroyAlways) {
    ASSERT_TRUE(CReassemblyPacketMgr::CreateInstance());
    ASSERT_NE(g_packetIdGenerator, nullptr);
    EXPECT_EQ(g_packetIdGenerator->m_bValid, 1);
    EXPECT_TRUE(CReassemblyPacketMgr::GetInstance()->m_bCreated);
    EXPECT_FALSE(CReassemblyPacketMgr::CreateInstance());
    CReassemblyPacketMgr::DestroyInstance();
    EXPECT_EQ(g_packetIdGenerator, nullptr);
    EXPECT_EQ(CReassemblyPacketMgr::GetInstance(), nullptr);
    // Destroying again with no instance left must be harmless.
    CReassemblyPacketMgr::DestroyInstance();
}

TEST(SequenceRandomGenerator, StartsAsIdentity) {
    CSequenceRandomGenerator s;
    // Multiplier 1 with increment 0 maps a state to itself.
    EXPECT_EQ(s.m_multiplier, 1u);
    s.m_state = 9;
    s.m_multiplier = 7;
    s.Reset();
    EXPECT_EQ(s.m_state, 0u);
    EXPECT_EQ(s.m_multiplier, 1u);
    EXPECT_EQ(s.m_increment, 0u);
}
