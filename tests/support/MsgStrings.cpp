/*
 * Joins one entry per id from 0 upwards, each closed by "#" and CRLF; a negative last gives an
 * empty string.
 */
#include "MsgStrings.h"

#include "platform/text/Codepage.h"

namespace vel::test {

std::string NumberedMsgStrings(int last, const std::map<int, std::string>& texts) {
    std::string table;
    for (int id = 0; id <= last; ++id) {
        auto it = texts.find(id);
        table += (it == texts.end() ? "m" + std::to_string(id) : plat::codepage::K(it->second)) + "#\r\n";
    }
    return table;
}

} // namespace vel::test
