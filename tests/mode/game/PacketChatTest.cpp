// Chat lines made of packet text end at the first zero byte and keep only whole characters of
// what a chat line holds.
#include "mode/game/packets/PacketChat.h"
#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PacketChat, TextIsBoundedAtItsZeroAndAtAWholeCharacter) {
    plat::codepage::SetCurrent(949);
    const std::string hangul = "\xB0\xA1"; // one two-byte character of the code page
    struct Case {
        const char* what;
        std::string text;
        size_t max;
        std::string want;
    } cases[] = {
        {"ends at its zero", std::string("Mira\0hidden", 11), 255, "Mira"},
        {"fits", "Bryn", 4, "Bryn"},
        {"cut", std::string(300, 'a'), 255, std::string(255, 'a')},
        {"a character is not split", std::string(254, 'a') + hangul, 255, std::string(254, 'a')},
        {"a whole character at the end stays", std::string(253, 'a') + hangul, 255,
         std::string(253, 'a') + hangul},
        {"empty", "", 255, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundPacketText(c.text, c.max), c.want) << c.what;
}

} // namespace
