// Writes seeds for the mode-block fuzzer: one file per block kind and interface event, made by the
// writers themselves.
#include "../../support/SeedFiles.h"
#include "mode/game/replay/ActorEntryPacket.h"
#include "mode/game/replay/ModeReplayBlocks.h"
#include "mode/game/replay/ReplayUiEvents.h"

#include <filesystem>
#include <string>
#include <vector>

using vel::test::WriteSeed;

int main(int argc, char** argv) {
    // Without a folder argument the program returns 2 before touching the disk.
    if (argc < 2)
        return 2;
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);
    using namespace modereplay;
    std::vector<uint8_t> actors;
    // A block is a run of records framed by an empty begin record and an empty end record, and the
    // items below follow the same frame with their own pair of types.
    AppendEmptyRecord(actors, kActorBegin);
    SActorEntry walker;
    walker.gameId = 150001;
    walker.job = 4008;
    walker.state = 1;
    walker.posX = 150.25f;
    walker.posY = 120.5f;
    walker.destX = 152;
    walker.destY = 118;
    walker.name = "Aldric";
    AppendRecord(actors, kMoveEntryRecord, BuildActorEntryPacket(walker, kMoveEntryPacket));
    // Copying the walker keeps its id, job and name, so the moving and the standing entry describe
    // one actor. Only the state and the whole-number cell are set anew.
    SActorEntry sitter = walker;
    sitter.state = 6;
    sitter.cellX = 150;
    sitter.cellY = 120;
    AppendRecord(actors, kStandEntryRecord, BuildActorEntryPacket(sitter, kStandEntryPacket));
    // The room, shop title and text records carry 150001 too, so they refer to the actor entered
    // above.
    AppendRecord(actors, kChatRoomRecord, ChatRoomPacket(150001, 31, 20, 2, 1, "Velmor talk"));
    AppendRecord(actors, kShopTitleRecord, ActorTextPacket(0x0131, 150001, "Healing Draught"));
    AppendRecord(actors, kProgressRecord, ProgressPacket(12));
    AppendRecord(actors, kActorTextRecord, ActorTextPacket(0x0814, 150001, "Buying arrows"));
    AppendEmptyRecord(actors, kActorEnd);
    WriteSeed(dir, "actors", actors);
    std::vector<uint8_t> items;
    AppendEmptyRecord(items, kGroundItemBegin);
    AppendRecord(items, kGroundItemRecord, GroundItemPacket(5001, 501, 1, 150, 120, 12, 8, 4));
    AppendEmptyRecord(items, kGroundItemEnd);
    WriteSeed(dir, "items", items);
    // The first icon's 160000 lies 60000 past the 100000 handed to the writer, the same figure as
    // its middle value. The second has only zero values.
    const SStatusIconEntry icons[] = {{46, 160000, {1, 60000, 2000}}, {12, 999999, {}}};
    WriteSeed(dir, "icons", WriteStatusIconBlock(icons, 100000));
    NameRecords names;
    names[2000001] = {"Mira", "Eastreach", "Lanterns", "Warden", "", "", 0};
    // The leading 5, low byte first, equals the number of letters in g.ebm, and two more bytes
    // follow the name.
    const std::vector<uint8_t> emblem = {5, 0, 0, 0, 'g', '.', 'e', 'b', 'm', 1, 2};
    WriteSeed(dir, "names", WriteNameBlock(names, emblem, 55, 3, {}));
    WriteSeed(dir, "talk", WriteNpcTalkBlock(1));
    const int32_t values[4] = {1, 2, 3, 20};
    WriteSeed(dir, "event904", replayui::ChatRoomSetupEvent("Velmor", "pw", values));
    WriteSeed(dir, "event906", replayui::WhisperTargetEvent("Aldric", "hello"));
    return 0;
}
