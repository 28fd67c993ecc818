// Arbitrary bytes as each of the game mode's replay blocks (their actor entries read back), as a name-record payload and as an
// interface event record. Emblem files the name block stores land in a temporary folder.
#include "mode/game/replay/ActorEntryPacket.h"
#include "mode/game/replay/ModeReplayBlocks.h"
#include "mode/game/replay/ReplayUiEvents.h"
#include "ui/UIWindow.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("fuzz_modeblocks_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> block(data, data + size);
    size_t handed = 0;
    // Each packet a block hands on is read as the entry handlers read it.
    const auto count = [&](const uint8_t* p, size_t n) {
        modereplay::SActorEntry entry;
        if (modereplay::ParseActorEntryPacket(p, n, entry))
            handed += entry.name.size();
        handed += n + p[0];
    };
    modereplay::ReadPacketBlock(block, modereplay::kActorBegin, modereplay::kActorEnd,
                                modereplay::ActorRecordTypes(), count);
    modereplay::ReadPacketBlock(block, modereplay::kGroundItemBegin, modereplay::kGroundItemEnd,
                                modereplay::GroundItemRecordTypes(), count);
    modereplay::ReadPacketBlock(block, modereplay::kSkillUnitBegin, modereplay::kSkillUnitEnd,
                                modereplay::SkillUnitRecordTypes(), count);
    std::vector<modereplay::SStatusIconEntry> icons;
    modereplay::ReadStatusIconBlock(block, icons, [](int, int, int, int) {});
    modereplay::NameRecords names;
    modereplay::ReadNameRecords(data, size, names);
    modereplay::ReadNameBlock(block, names);
    int talking = 0;
    modereplay::ReadNpcTalkBlock(block, talking);
    modereplay::SActorEntry entry;
    modereplay::ParseActorEntryPacket(data, size, entry);
    replayui::SReplayUiEvent e;
    if (replayui::ParseReplayUiEvent(data, size, e) && e.kind == replayui::kDrop) {
        CDragInfo info;
        replayui::AssignDragInfo(info, e.drag);
    }
    std::error_code ec;
    std::filesystem::remove_all(modereplay::kEmblemFolder, ec);
    return 0;
}
