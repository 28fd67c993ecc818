#pragma once
// A fuzzer's check of what must hold after any input: a failure aborts, which libFuzzer reports
// with the input (a plain assert is compiled out of the sanitizer builds' optimised layers).
#include <cstdlib>

inline void Require(bool ok) {
    if (!ok)
        std::abort();
}
