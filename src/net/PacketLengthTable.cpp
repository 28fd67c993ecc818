#include "net/PacketLengthTable.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace net_detail {
extern const PacketLengthRow kPacketLengthRows[];
extern const int kPacketLengthRowCount;
} // namespace net_detail

namespace {

// Ids are 16-bit but the known ones are few and low: a dense index up to the highest known id
// answers a look-up with one array access.
struct Table {
    std::vector<PacketLengthRow> rows; // ascending id order
    std::vector<int16_t> slotOfId;     // id -> index into rows, -1 when absent

    Table() {
        for (int i = 0; i < net_detail::kPacketLengthRowCount; ++i) {
            const PacketLengthRow& r = net_detail::kPacketLengthRows[i];
            if (r.id < 0 || r.id > 0xFFFF)
                continue;
            if (static_cast<size_t>(r.id) >= slotOfId.size())
                slotOfId.resize(static_cast<size_t>(r.id) + 1, -1);
            // The first row for an id is the one that counts.
            if (slotOfId[r.id] >= 0)
                continue;
            slotOfId[r.id] = 0; // seen; the real index is set once the rows are sorted
            rows.push_back(r);
        }
        std::sort(rows.begin(), rows.end(),
                  [](const PacketLengthRow& a, const PacketLengthRow& b) { return a.id < b.id; });
        for (size_t i = 0; i < rows.size(); ++i)
            slotOfId[rows[i].id] = static_cast<int16_t>(i);
    }

    const PacketLengthRow* Find(int id) const {
        if (id < 0 || static_cast<size_t>(id) >= slotOfId.size())
            return nullptr;
        int16_t s = slotOfId[id];
        return s < 0 ? nullptr : &rows[s];
    }
};

const Table& TheTable() {
    static const Table table;
    return table;
}

} // namespace

std::pair<int, int> CPacketLengthTable::Lookup(int id) {
    const PacketLengthRow* r = TheTable().Find(id);
    if (!r || r->length < -1)
        return {-1, 4};
    if (r->length == -1)
        return {0, r->minimum};
    return {1, r->length};
}

int CPacketLengthTable::IsRecorded(int id) {
    const PacketLengthRow* r = TheTable().Find(id);
    return r ? r->replay : 0;
}

std::span<const PacketLengthRow> CPacketLengthTable::Rows() { return TheTable().rows; }

bool IsFixedPacket(int id) { return CPacketLengthTable::Lookup(id).first == 1; }

std::string PacketLengthTableCsv() {
    std::string out = "id,length,minimum,replay\n";
    char line[64];
    for (const PacketLengthRow& r : CPacketLengthTable::Rows()) {
        std::snprintf(line, sizeof line, "0x%04X,%d,%d,%d\n", r.id, r.length, r.minimum, r.replay);
        out += line;
    }
    return out;
}
