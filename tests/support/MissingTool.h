#pragma once
/// A test that needs an outside program (ffmpeg, mkeot, python3-xlrd) is skipped without it on a
/// developer's machine; under scripts/test, which installs every one (VEL_REQUIRE_TOOLS=1), a
/// missing program fails the test instead of leaving it unrun.
#include <gtest/gtest.h>

#include <cstdlib>

namespace vel::test {
inline bool ToolsRequired() {
    const char* v = std::getenv("VEL_REQUIRE_TOOLS");
    return v && *v && *v != '0';
}
} // namespace vel::test

/// Ends the test: a failure when tools are required, a skip otherwise.
#define VEL_SKIP_WITHOUT_TOOL(tool)                                                                          \
    do {                                                                                                     \
        if (vel::test::ToolsRequired())                                                                      \
            GTEST_FAIL() << tool << " is missing (scripts/deps installs it)";                                \
        else                                                                                                 \
            GTEST_SKIP() << tool << " is missing";                                                           \
    } while (0)
