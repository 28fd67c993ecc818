// Writes seeds for the zone pump fuzzer: the packets of the zone handlers' tests, each as an input
// of the id-directed mode, and all of them as one raw stream.
#include "../../../support/SeedFiles.h"
#include "../ActorEntryWire.h"
#include "../ActorWire.h"
#include "../ChatWire.h"
#include "../FeatureWire.h"
#include "../ItemWire.h"
#include "../ListWire.h"
#include "../NpcWire.h"
#include "../ResultWire.h"
#include "../ShopWire.h"
#include "../SkillWire.h"
#include "../ZoneWire.h"
#include "BookingWire.h"
#include "SmithWire.h"
#include "ZonePumpInput.h"

#include <filesystem>
#include <string>
#include <vector>

using vel::test::WriteSeed;

// Numbers the seeds by their place in the joined list, so a set of packets added in the middle
// renumbers the seeds after it. Without a directory argument it returns 2 before writing anything.
int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);
    // The leading zero has its low bit clear, so StreamOf passes on what follows it unchanged. The
    // packets therefore go in whole, with their own ids and lengths.
    std::vector<uint8_t> stream{0};
    int n = 0;
    std::vector<std::vector<uint8_t>> packets = zonewire::SeedPackets();
    for (auto& p : zonewire::MoreSeedPackets())
        packets.push_back(std::move(p));
    for (auto& p : entrywire::SeedPackets())
        packets.push_back(std::move(p));
    for (auto& p : skillwire::SeedPackets())
        packets.push_back(std::move(p));
    for (auto& p : actorwire::SeedPackets())
        packets.push_back(std::move(p));
    for (auto& p : itemwire::SeedPackets())
        packets.push_back(std::move(p));
    for (auto& p : chatwire::SeedPackets())
        packets.push_back(std::move(p));
    for (auto& p : npcwire::SeedPackets())
        packets.push_back(std::move(p));
    for (auto& p : featurewire::SeedPackets())
        packets.push_back(std::move(p));
    for (auto& p : bookingwire::SeedPackets())
        packets.push_back(std::move(p));
    for (auto& p : shopwire::SeedPackets())
        packets.push_back(std::move(p));
    for (auto& p : smithwire::SeedPackets())
        packets.push_back(std::move(p));
    for (auto& p : resultwire::SeedPackets())
        packets.push_back(std::move(p));
    for (auto& p : listwire::SeedPackets())
        packets.push_back(std::move(p));
    for (const std::vector<uint8_t>& packet : packets) {
        // The id is the first two bytes, low byte first: 0x59 0x01 gives 0x0159. A packet must
        // hold at least these two bytes.
        const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
        // SeedOf drops the packet's header and stores its id as a place among the handled ids,
        // which Frame turns back into a header. An id without a handler would select another one,
        // so its packet reaches the pump under its own id through the joined stream.
        WriteSeed(dir, "packet-" + std::to_string(n++), zonefuzz::SeedOf(id, packet));
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    WriteSeed(dir, "stream", stream);
    return 0;
}
