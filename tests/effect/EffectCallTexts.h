#pragma once
// Call texts of effect rows with what their parse gives: the test checks each, and the call-text
// fuzzer starts from them.
#include <string_view>

namespace effectcalls {

struct Text {
    std::string_view text;
    /// Calls parsed; -1: refused with a fault.
    int calls;
    /// Part of the fault's description (refused texts only).
    std::string_view fault = {};
};

inline constexpr Text kTexts[] = {
    {R"(ProcessEffect298("item\a.bmp", 10); ProcessEffect298("item\b.bmp", 11))", 2},
    {"ProcessEffect338(11, 0); ; ProcessEffect338(10, 0)", 2},
    {"ProcessEffect754Setup(); 3*ProcessEffect202(-4); L*ProcessEffect888(0, 180); 0@ProcessEffect343(2.5, -0.5)",
     4},
    {"ProcessEnchantPoison; ", 1},
    {"", 0},
    {R"(ProcessEffect298("item\a.bmp, 10))", -1, "closing quote"},
    {R"(ProcessEffect298("unterminated)", -1, "closing quote"},
    {"ProcessEffect338(11, x)", -1, "starts no argument"},
    {"ProcessEffect338(11, -)", -1, "starts no argument"},
    {"ProcessEffect338(11, .)", -1, "starts no argument"},
    {"ProcessEffect338(11, 0", -1, "closing parenthesis"},
    {"ProcessEffect338(1, 2, 3, 4, 5)", -1, "more than 4 numbers"},
    {"ProcessEffect338(1.5, 2.5, 3.5)", -1, "more than 2 decimals"},
    {R"(ProcessEffect338("a", "b", "c"))", -1, "more than 2 texts"},
    {"ProcessEffect338(99999999999)", -1, "out of range"},
    {"99999999999*ProcessEffect338(1)", -1, "out of range"},
    {"ProcessEffect338(1) ProcessEffect338(2)", -1, "followed by"},
    {"ProcessEffect338(1); (2)", -1, "without a name"},
    {"3*", -1, "without a name"},
    {"#ProcessEffect338(1)", -1, "without a name"},
};

} // namespace effectcalls
