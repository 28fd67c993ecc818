#pragma once
// What the test server's map port keeps of party recruitment: advertisements of invented
// characters that "~booking N" adds, the player's own, and the answers to the board's search,
// registration, withdrawal and change of wanted jobs.
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace veltest {

class BookingBoard {
  public:
    /// "~booking N": N advertisements of invented characters (1 unless given, at most 200), each
    /// announced as it is added (0x0809). False when the word is not this command.
    bool Command(const std::string& word, std::istream& rest, uint32_t nowSeconds, std::vector<uint8_t>* out);
    /// The answer to a recruitment request of the map port: registration 0x0802 (0x0803 0, the
    /// player's advertisement kept), search 0x0804 (0x0805: at most the asked number of matching
    /// advertisements after the given id, and whether more match), withdrawal 0x0806 (0x0807 0),
    /// wanted jobs 0x0808 (0x080a with the new jobs). A line for the log goes to `log`. False for
    /// other packets.
    bool Request(const std::vector<uint8_t>& p, const std::string& playerName, uint32_t nowSeconds,
                 std::vector<uint8_t>* out, std::string* log);

    struct Ad {
        uint32_t id = 0;
        std::string name;
        uint32_t time = 0;
        int16_t level = 0;
        int16_t mapCode = 0;
        int16_t jobs[6] = {-1, -1, -1, -1, -1, -1};
    };
    const std::map<uint32_t, Ad>& Ads() const { return m_ads; }

  private:
    /// The 48-byte advertisement entry.
    static std::vector<uint8_t> Entry(const Ad& ad);
    std::map<uint32_t, Ad> m_ads;
    uint32_t m_nextId = 1;
    uint32_t m_ownId = 0; ///< the player's advertisement, 0 for none
};

} // namespace veltest
