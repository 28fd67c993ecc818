/*
 * Steps a 32-bit multiply-and-add generator and ties its lifetime to a manager singleton.
 * CreateInstance makes the manager and then the generator, and DestroyInstance frees both and
 * nulls their pointers. A new generator has zero parameters, so Next yields 0 until Seed or a
 * direct write changes them.
 */
#include "net/PacketIdGenerator.h"

#include <new>

CPacketIdGenerator* g_packetIdGenerator = nullptr;

namespace {
CReassemblyPacketMgr* g_reassemblyPacketMgr = nullptr;

// The two fixed constants of the seeding routine.
constexpr uint32_t kSeedMixHigh = 0x3A5Cu;
constexpr uint32_t kSeedMixLow = 0xC5A3u;
} // namespace

int32_t CPacketIdGenerator::Next(bool reset) {
    if (reset) {
        m_state = 0;
        m_multiplier = 0;
        m_increment = 0;
        return 0;
    }
    // Unsigned arithmetic wraps modulo 2^32. The mask keeps the result within 0 to 32767, so it is
    // never negative.
    m_state = m_state * m_multiplier + m_increment;
    return static_cast<int32_t>((m_state >> 16) & 0x7FFF);
}

void CPacketIdGenerator::Seed(uint32_t seed1, uint32_t seed2) {
    // The eight hex digits of seed1 are dealt out between state and second, four each: 0x12345678
    // gives 0x2358 and 0x6471.
    const uint32_t state =
        ((seed1 >> 24) & 0xF) << 12 | ((seed1 >> 20) & 0xF) << 8 | ((seed1 >> 12) & 0xF) << 4 | (seed1 & 0xF);
    const uint32_t second =
        ((seed1 >> 8) & 0xF) << 12 | ((seed1 >> 16) & 0xF) << 8 | (seed1 & 0xF0) | ((seed1 >> 28) & 0xF);
    // The low sum can carry into bit 16, where OR merges it instead of adding: for the seed above
    // the sums are 0x7D75 and 0x14B6C, and mix is 0x7D754B6C.
    const uint32_t mix = (((state ^ kSeedMixHigh) + second) << 16) | ((state ^ kSeedMixLow) + second);
    m_state = state;
    m_multiplier = 214013;
    m_increment = seed2 ^ mix;
}

bool CReassemblyPacketMgr::CreatePacketIdGenerator() {
    if (g_packetIdGenerator)
        return false;
    g_packetIdGenerator = new (std::nothrow) CPacketIdGenerator;
    if (!g_packetIdGenerator)
        return false;
    g_packetIdGenerator->m_bValid = 1;
    g_packetIdGenerator->m_state = 0;
    g_packetIdGenerator->m_multiplier = 0;
    g_packetIdGenerator->m_increment = 0;
    return true;
}

bool CReassemblyPacketMgr::CreateInstance() {
    if (g_reassemblyPacketMgr)
        return false;
    g_reassemblyPacketMgr = new (std::nothrow) CReassemblyPacketMgr;
    if (!g_reassemblyPacketMgr)
        return false;
    g_reassemblyPacketMgr->m_bCreated = CreatePacketIdGenerator();
    // Without a generator the manager is deleted again, so a later CreateInstance can retry.
    if (!g_reassemblyPacketMgr->m_bCreated) {
        delete g_reassemblyPacketMgr;
        g_reassemblyPacketMgr = nullptr;
        return false;
    }
    return true;
}

void CReassemblyPacketMgr::DestroyInstance() {
    if (!g_reassemblyPacketMgr)
        return;
    delete g_packetIdGenerator;
    g_packetIdGenerator = nullptr;
    delete g_reassemblyPacketMgr;
    g_reassemblyPacketMgr = nullptr;
}

CReassemblyPacketMgr* CReassemblyPacketMgr::GetInstance() { return g_reassemblyPacketMgr; }

// Leaves m_extra as it is.
void CSequenceRandomGenerator::Reset() {
    m_state = 0;
    m_multiplier = 1;
    m_increment = 0;
}
