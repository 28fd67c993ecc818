#pragma once
/// The packet-id mask: a linear congruential generator whose output is XORed into the id of every
/// sent packet. It belongs to the reassembly-packet manager, the first singleton of start-up.
/// Unseeded its output is always 0, so ids go out unchanged.
#include <cstdint>

class CPacketIdGenerator {
  public:
    /// reset: parameters to 0 and result 0. Otherwise the next state and its bits 16 to 30.
    int32_t Next(bool reset);
    /// Derives new parameters from two seeds.
    void Seed(uint32_t seed1, uint32_t seed2);

    int32_t m_bValid = 0;
    uint32_t m_state = 0;
    uint32_t m_multiplier = 0;
    uint32_t m_increment = 0;
};

/// The generator while the reassembly-packet manager exists, else null.
extern CPacketIdGenerator* g_packetIdGenerator;

/// Owner of the packet-id generator.
class CReassemblyPacketMgr {
  public:
    /// Creates the manager and its generator; false when the manager exists already or either
    /// cannot be made (then nothing is left behind).
    static bool CreateInstance();
    /// Destroys the generator and the manager; nothing when the manager does not exist.
    static void DestroyInstance();
    static CReassemblyPacketMgr* GetInstance();

    bool m_bCreated = false;

  private:
    static bool CreatePacketIdGenerator();
};

/// A generator of the same three parameters that nothing creates; kept for completeness.
class CSequenceRandomGenerator {
  public:
    CSequenceRandomGenerator() = default;
    virtual ~CSequenceRandomGenerator() = default;
    /// State 0, multiplier 1, increment 0.
    void Reset();

    uint32_t m_state = 0;
    uint32_t m_multiplier = 1;
    uint32_t m_increment = 0;
    uint32_t m_extra = 0;
};
