/*
 * Keeps recruitment advertisements in a map ordered by id and turns chat commands and request
 * packets into reply bytes. Command fills the board with invented entries and appends one
 * announcement for each; Request registers, searches, withdraws or edits, and replaces its output
 * instead. Both take ids from m_nextId, so a later advertisement has the higher id and a search
 * can resume after the last id it was given. m_ownId ties the player to one entry of that same
 * map; 0 can stand for none because ids start at 1.
 */
#include "BookingCommands.h"

#include "Out.h"
#include "ServerBytes.h"

#include <algorithm>
#include <string>

namespace veltest {

namespace {
// Characters of the test server's world that advertise.
const char* const kNames[] = {"Aldric",  "Brisa", "Corvin", "Dessa", "Elwin",   "Fenna",
                              "Garrick", "Hilde", "Ivor",   "Jessa", "Kestrel", "Lorna"};
// The regions 2 and 3 of the generated client's booking scripts, first map of each.
const int16_t kMapCodes[] = {0x0100, 0x0200};
constexpr int kMaxAdded = 200;

// A filter of zero or less is switched off, so a search with all three at 0 accepts every
// advertisement.
bool Matches(const BookingBoard::Ad& ad, int level, int mapCode, int job) {
    // Both ends count: a search level of 20 admits levels 20 to 35.
    if (level > 0 && (ad.level < level || ad.level > level + 15))
        return false;
    if (mapCode > 0 && ad.mapCode != mapCode)
        return false;
    // An unfilled slot holds -1, which a positive job cannot equal.
    if (job > 0 && std::find(ad.jobs, ad.jobs + 6, job) == ad.jobs + 6)
        return false;
    return true;
}
} // namespace

// The fields take 4 + 24 + 4 + 2 + 2 bytes and the six jobs 12 more, 48 in all. Announcements and
// search results share this layout.
std::vector<uint8_t> BookingBoard::Entry(const Ad& ad) {
    Out o;
    o.U32(ad.id)
        .Text(ad.name, 24)
        .U32(ad.time)
        .U16(static_cast<uint16_t>(ad.level))
        .U16(static_cast<uint16_t>(ad.mapCode));
    for (int16_t job : ad.jobs)
        o.U16(static_cast<uint16_t>(job));
    return o.b;
}

bool BookingBoard::Command(const std::string& word, std::istream& rest, uint32_t nowSeconds,
                           std::vector<uint8_t>* out) {
    if (word != "~booking")
        return false;
    int count = 1;
    // A number too large for int would leave the largest int behind, which the clamp below would
    // turn into 200. The reset makes a failed read mean one advertisement.
    if (!(rest >> count))
        count = 1;
    count = std::clamp(count, 1, kMaxAdded);
    for (int i = 0; i < count; ++i) {
        Ad ad;
        ad.id = m_nextId++;
        // The invented values follow from the id rather than from i, so a second command carries
        // on the sequence instead of repeating it.
        const size_t n = ad.id - 1;
        ad.name = kNames[n % std::size(kNames)];
        // After the twelve names are used up they return with a number: id 13 has n = 12 and
        // becomes "Aldric2".
        if (n >= std::size(kNames))
            ad.name += std::to_string(n / std::size(kNames) + 1);
        // Higher ids get later times: with a count of 3 the advertisements are 180, 120 and 60
        // seconds old.
        ad.time = nowSeconds - static_cast<uint32_t>(60 * (count - i));
        // Levels stay within 10 to 69; n = 9 gives 10 + 63 % 60 = 13.
        ad.level = static_cast<int16_t>(10 + (n * 7) % 60);
        ad.mapCode = kMapCodes[n % 2];
        // One role and one or two job classes each.
        ad.jobs[0] = static_cast<int16_t>(1 + n % 4);
        ad.jobs[1] = static_cast<int16_t>(5 + n % 6);
        if (n % 3 == 0)
            ad.jobs[2] = static_cast<int16_t>(11 + n % 13);
        m_ads[ad.id] = ad;
        Append(*out, Out().U16(0x0809).Raw(Entry(ad)).b);
    }
    return true;
}

bool BookingBoard::Request(const std::vector<uint8_t>& p, const std::string& playerName, uint32_t nowSeconds,
                           std::vector<uint8_t>* out, std::string* log) {
    const uint32_t id = U16At(p, 0);
    switch (id) {
    case 0x0802: {
        Ad ad;
        ad.id = m_nextId++;
        ad.name = playerName;
        ad.time = nowSeconds;
        ad.level = static_cast<int16_t>(U16At(p, 2));
        ad.mapCode = static_cast<int16_t>(U16At(p, 4));
        for (int k = 0; k < 6; ++k)
            ad.jobs[k] = static_cast<int16_t>(U16At(p, 6 + 2 * static_cast<size_t>(k)));
        // The previous advertisement goes before m_ownId moves on, so the player has at most one
        // on the board.
        if (m_ownId)
            m_ads.erase(m_ownId);
        m_ownId = ad.id;
        m_ads[ad.id] = ad;
        *log = "map booking registered, level " + std::to_string(ad.level) + ", map " +
               std::to_string(ad.mapCode);
        *out = Out().U16(0x0803).U16(0).b;
        return true;
    }
    case 0x0804: {
        const int level = static_cast<int16_t>(U16At(p, 2));
        const int mapCode = static_cast<int16_t>(U16At(p, 4));
        const int job = static_cast<int16_t>(U16At(p, 6));
        const uint32_t after = U32At(p, 8);
        // The client names the page size, but a reply holds at most 50 entries.
        const size_t wanted = std::min<size_t>(U16At(p, 12), 50);
        Out o;
        // The last byte written here, at index 4 after two 16-bit fields, holds the place of the
        // "more" flag, which is known only after the loop.
        o.U16(0x0805).U16(0).U8(0);
        size_t listed = 0;
        bool more = false;
        // Starts strictly after the given id, so passing the last id of one page yields the next,
        // and 0 starts at the beginning.
        for (auto it = m_ads.upper_bound(after); it != m_ads.end(); ++it) {
            if (!Matches(it->second, level, mapCode, job))
                continue;
            // Tested only once a further match is found, so the flag is set only if another page
            // has something to show. With 0 wanted, the first match sets it and nothing is listed.
            if (listed == wanted) {
                more = true;
                break;
            }
            o.Raw(Entry(it->second));
            ++listed;
        }
        o.b[4] = more ? 1 : 0;
        *log = "map booking search after " + std::to_string(after) + ": " + std::to_string(listed) +
               (more ? ", more" : "");
        *out = o.Variable();
        return true;
    }
    case 0x0806:
        if (m_ownId)
            m_ads.erase(m_ownId);
        m_ownId = 0;
        *log = "map booking withdrawn";
        *out = Out().U16(0x0807).U16(0).b;
        return true;
    case 0x0808: {
        Out o;
        o.U16(0x080a).U32(m_ownId);
        // With no advertisement of its own the id is 0 and nothing is found; the jobs are then
        // echoed in the reply but stored nowhere.
        auto own = m_ads.find(m_ownId);
        for (int k = 0; k < 6; ++k) {
            const auto job = static_cast<int16_t>(U16At(p, 2 + 2 * static_cast<size_t>(k)));
            if (own != m_ads.end())
                own->second.jobs[k] = job;
            o.U16(static_cast<uint16_t>(job));
        }
        *log = "map booking jobs changed";
        *out = o.b;
        return true;
    }
    default:
        return false;
    }
}

} // namespace veltest
