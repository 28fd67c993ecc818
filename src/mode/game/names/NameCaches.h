#pragma once
/// The names the map server told the game mode, keyed by the server's ids, so that balloons, chat
/// and windows show them without asking again. An unknown name is asked for at most once per
/// 2500 ms per id; the answer forgets the request so that a later miss may ask at once.
#include "mode/game/replay/ModeReplayBlocks.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using CharInfoRecord = modereplay::SCharInfoRecord;

class CNameCaches {
  public:
    virtual ~CNameCaches() = default;

    /// The cached actor name; empty when unknown (nothing is asked).
    std::string GetActorName(int id) const;
    /// The cached character name; when unknown, asks for it (unless the retry schedule of kind 3
    /// already does) and answers the empty text.
    std::string GetCharName(int id);
    /// The cached name record of an account; when unknown, asks for it and answers an empty one.
    const CharInfoRecord& GetCharInfo(int id);
    /// The first id in key order whose actor name equals the text exactly; 0 when none.
    int FindActorIdByName(const std::string& name) const;

    /// Milliseconds since the last request for the id; 2500 when there was none.
    unsigned GetCharNameRequestAge(int id) const;
    unsigned GetCharInfoRequestAge(int id) const;
    /// Packet 0x0368 (name, party and guild of an account); an empty record stands in meanwhile.
    void RequestCharInfo(int id);
    /// Packet 0x0369 (a character's name).
    void RequestCharName(int id);
    void ForgetActorNameRequest(int id);
    void ForgetCharNameRequest(int id);

    /// Replies, whole packets as the connection framed them; false (and nothing kept) when the
    /// bytes are too few for the packet.
    bool OnActorName(const uint8_t* packet, size_t length);     ///< 0x0095
    bool OnActorNameFull(const uint8_t* packet, size_t length); ///< 0x0195
    bool OnCharName(const uint8_t* packet, size_t length);      ///< 0x0194
    /// What follows an arrived character name: the cache, the waiter, the chat and whisper
    /// windows and the friend list.
    void TakeCharName(int id, const std::string& name);
    /// When a waiter stands for the id: mode message 140 with the name and its value.
    void ConsumeNameWaiter(int id, const std::string& name);

    /// The name records as the replay snapshot keeps them; 0 and nothing written when empty.
    int WriteCharInfoSnapshot(std::vector<uint8_t>& out) const;

    std::map<int, std::string> m_actorNames, m_charNames;
    std::map<uint32_t, CharInfoRecord> m_nameRecords;
    std::map<int, uint32_t> m_pendingActorNameIds, m_pendingCharNameIds;
    std::map<int, int> m_nameWaiters;

  protected:
    /// Mode message 140 (the name a waiter stood for has come).
    virtual void SendNameWaiterMsg(const std::string& name, int value);
};

/// The colour (0x00BBGGRR) a name is drawn in: highlighted accounts, NPCs, monsters, others.
uint32_t GetNameColor(int job, int accountId);
