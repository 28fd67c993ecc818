// Prints the packet length table as CSV: id,length,minimum,replay (length -1 for variable packets).
#include "net/PacketLengthTable.h"

#include <cstdio>

int main() {
    std::printf("id,length,minimum,replay\n");
    for (const PacketLengthRow& r : CPacketLengthTable::Rows())
        std::printf("0x%04X,%d,%d,%d\n", r.id, r.length, r.minimum, r.replay);
    return 0;
}
