// Writes seed replay files for the replay fuzzer: a short recording made by the recorder itself.
#include "replay/ReplayMgr.h"

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "recording.vrf").string();
    CReplayMgr m;
    m.SetRecordInfo(0x0C0C07EA, 0x0F1E0A00, "Aldric", "velmor", 0, 150, 120, 4, 0, 1, 1);
    if (!m.Open(path.c_str(), replay::kOpenRecord))
        return 1;
    m.SetState(2);
    const std::vector<uint8_t> status = {0xE8, 0x03, 0, 0, 0, 0,    0xF2, 0x03, 4, 0, 0,
                                         0,    77,   0, 0, 0, 0xE9, 0x03, 0,    0, 0, 0};
    m.WriteStateBlockVector(3, status, replay::kBlockAppend);
    m.UpdateFileHeader(replay::kUpdateStart);
    m.MarkRecordsStart();
    m.StartClock();
    const uint8_t walk[11] = {0x73, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const uint8_t chat[12] = {0x8d, 0, 12, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0};
    m.WriteRecord(11, walk, replay::kStampNow, 0);
    m.WriteRecord(12, chat, replay::kStampPlus, 40);
    m.SetState(1);
    m.SetPlayLength();
    m.Close();
    return 0;
}
