// velinspect replay: a replay file as the recorder reads it: header, index, the record ids of each
// state block, and the packet records with their stamps.
#include "InspectCommon.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "replay/ReplayMgr.h"
#include "ui/windows/frame/StateRecord.h"

#include <cstdio>

namespace {

// Builds the value byte by byte, so it depends neither on the machine's byte order nor on the
// alignment of p: 78 56 34 12 gives 0x12345678. The caller must make sure four bytes are readable.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Header(JsonOut& json, const SReplayHeader& h) {
    // Reused for each formatted value. The longest text is a date with every field at its maximum,
    // 13 characters plus the terminator, so 32 bytes are enough.
    char buf[32];
    json.Key("header");
    json.BeginObject();
    std::snprintf(buf, sizeof buf, "0x%08X", h.magic);
    json.Member("magic", buf);
    // The year is in the low 16 bits, the month in the next byte and the day in the top byte.
    // Values are printed as stored, with no range check.
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", h.date & 0xFFFF, h.date >> 16 & 0xFF, h.date >> 24);
    json.Member("date", buf);
    // The lowest byte is left out of the text. For 0x1E0F0C00 the hour is 0x0C, the minute 0x0F
    // and the second 0x1E, which prints "12:15:30".
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", h.time >> 8 & 0xFF, h.time >> 16 & 0xFF, h.time >> 24);
    json.Member("time", buf);
    json.Member("serviceType", h.serviceType);
    json.Member("serverType", h.serverType);
    json.Member("sex", h.sex);
    inspect::Text(json, "charName", h.charName);
    inspect::Text(json, "mapName", h.mapName);
    json.Member("mapType", h.mapType);
    json.Member("cellX", h.cellX);
    json.Member("cellY", h.cellY);
    json.Member("direction", h.direction);
    json.Member("playLength", h.playLength);
    json.Member("recordCount", h.recordCount);
    json.Member("endOffset", h.endOffset);
    std::snprintf(buf, sizeof buf, "0x%08X", h.magicCopy);
    json.Member("magicCopy", buf);
    // True only when the second magic in the header matches the expected constant.
    json.Member("closed", h.magicCopy == replay::kMagic);
    json.Key("options");
    json.BeginArray();
    for (uint8_t o : h.options)
        json.Int(o);
    json.EndArray();
    json.EndObject();
}

} // namespace

// Returns 0 when the replay was accepted and 1 otherwise. A complete JSON object is written in
// both cases, so callers find the refusal in "accepted" and "error" as well.
int inspect::PrintReplay(const std::string& path, std::string& out) {
    // The raw bytes are kept next to the opened replay: header, index and state blocks come from
    // m, while the packet records are walked in this buffer.
    std::vector<uint8_t> file;
    CReplayMgr m;
    JsonOut json(out);
    json.BeginObject();
    json.Member("file", path);
    if (!plat::fs::ReadFile(path, file) || !m.Open(path.c_str(), replay::kOpenPlay)) {
        json.Member("accepted", false);
        json.Member("error", "not a replay file the recorder can play");
        json.EndObject();
        json.Finish();
        return 1;
    }
    json.Member("accepted", true);
    json.Member("type", "replay");
    Header(json, m.header);

    json.Key("index");
    json.BeginArray();
    for (size_t slot = 0; slot < m.index.size(); ++slot) {
        const SReplayIndexEntry& e = m.index[slot];
        // Entries with all three fields zero are left out. That breaks the link between array
        // position and slot, so each written entry carries its slot number.
        if (e.type == 0 && e.size == 0 && e.offset == 0)
            continue;
        json.BeginObject();
        json.Member("slot", uint64_t(slot));
        json.Member("type", unsigned(e.type));
        json.Member("size", e.size);
        json.Member("offset", e.offset);
        json.EndObject();
    }
    json.EndArray();

    json.Key("blocks");
    json.BeginArray();
    for (int type = 2; type <= 24; ++type) {
        const std::vector<uint8_t> block = m.ReadStateBlock(type);
        // A block that is absent and one that is empty look the same here: neither is listed.
        if (block.empty())
            continue;
        json.BeginObject();
        json.Member("type", type);
        json.Member("size", uint64_t(block.size()));
        json.Key("recordIds");
        json.BeginArray();
        CStateRecordReader reader(block);
        SStateRecordHeader h;
        const uint8_t* payload = nullptr;
        // Only the record type is listed; the payload pointer is required by Next but not used.
        while (reader.Next(h, payload))
            json.Int(h.type);
        json.EndArray();
        // Has to be asked after the loop, since it reports on the walk that has just ended.
        json.Member("overrun", reader.Overrun());
        json.EndObject();
    }
    json.EndArray();

    json.Key("records");
    json.BeginArray();
    size_t offset = m.index[replay::kRecordsType].offset;
    // Stops at the header's count or at the end of the file, whichever comes first. A cut-off file
    // therefore lists fewer records than "recordCount" states.
    for (uint32_t i = 0; i < m.header.recordCount; ++i) {
        if (offset + replay::kRecordHeadSize > file.size())
            break;
        const uint8_t* head = file.data() + offset;
        // Little-endian 16-bit length after two 4-byte stamps: bytes 34 02 give 0x0234 = 564. It
        // counts the data only, without the record head.
        const size_t length = head[8] | head[9] << 8;
        if (offset + replay::kRecordHeadSize + length > file.size())
            break;
        std::vector<uint8_t> data(head + replay::kRecordHeadSize, head + replay::kRecordHeadSize + length);
        // Works in place on the copy, so the file buffer stays unchanged. The id and sub id below
        // must be read after this call.
        m.ScrambleRecord(uint32_t(length), data.data());
        char id[16];
        // Records shorter than two bytes have no id and print 0x0000; "length" tells them apart
        // from a real zero id.
        std::snprintf(id, sizeof id, "0x%04X", length >= 2 ? data[0] | data[1] << 8 : 0);
        json.BeginObject();
        json.Member("frames", Le32(head));
        json.Member("time", Le32(head + 4));
        json.Member("length", uint64_t(length));
        json.Member("id", id);
        // The length test comes first so that bytes 2 and 3 are read only if present. Unlike the
        // id, the sub id is a plain number: bytes 05 01 give 261.
        if (length >= 4 && (data[0] | data[1] << 8) == replay::kEventPacketId)
            json.Member("subId", data[2] | data[3] << 8);
        json.EndObject();
        offset += replay::kRecordHeadSize + length;
    }
    json.EndArray();
    json.EndObject();
    json.Finish();
    return 0;
}
