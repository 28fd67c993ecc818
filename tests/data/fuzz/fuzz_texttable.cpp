// Feeds arbitrary bytes to the text-table, number-table and tip-file readers.
#include "data/tables/TextTable.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Runs one input through the table parser in its three modes, then through the number, tip and
// lowercase routines; a field outside the buffer or a changed length traps, so the fuzzer records
// it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string content(reinterpret_cast<const char*>(data), size);
    for (int mode = 0; mode < 3; ++mode) {
        // The fields point into this buffer, which the parser gets as writable memory, so each
        // mode starts from a fresh copy.
        std::vector<char> buf(content.begin(), content.end());
        buf.push_back('\0');
        TextFieldList fields;
        ParseTextTable(buf.data(), size, mode, fields);
        for (const char* f : fields)
            if (f && (f < buf.data() || f > buf.data() + size || std::strlen(f) > size))
                __builtin_trap();
    }
    std::vector<int> numbers;
    ParseNumberTable(content, numbers);
    std::vector<TipLines> tips;
    ParseTipText(content, tips);
    std::string lower = content;
    LowerAscii(lower);
    if (lower.size() != content.size())
        __builtin_trap();
    return 0;
}
