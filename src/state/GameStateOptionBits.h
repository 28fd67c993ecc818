/*
 * Offers named tests for single bits of an option word, and for changes of a bit between two
 * words. Macros generate the named tests, and each passes its fixed bit number to one of two
 * general functions. The tests are static and take the words as arguments, so they need no record
 * and no order of calls.
 */
#pragma once
/// The option word bits.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_optionBitState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateOptionBits {
    CGameStateOptionBits() = default;
    // With copying deleted, code must hold this part by reference; `auto s = g_optionBitState;`
    // does not compile.
    CGameStateOptionBits(const CGameStateOptionBits&) = delete;
    CGameStateOptionBits& operator=(const CGameStateOptionBits&) = delete;

    static bool IsOptionBit(uint32_t word, int bit);
    static bool IsOptionBitChanged(uint32_t oldWord, uint32_t newWord, int bit);
    // clang-format off
#define VEL_OPTION_BIT(n) static bool IsOptionBit##n(uint32_t w) { return IsOptionBit(w, n); }
// `##` pastes the argument as written, so n must be a literal number: 4 gives
// `IsOptionBit4Changed(a, b)`, with the old word first.
#define VEL_OPTION_BIT_CHANGE(n) \
    static bool IsOptionBit##n##Changed(uint32_t a, uint32_t b) { return IsOptionBitChanged(a, b, n); }
    // Bits 3, 7 to 10 and 29 to 31 get no named test; 12, 14, 16, 18, 27 and 28 get no change
    // test.
    VEL_OPTION_BIT(0) VEL_OPTION_BIT(1) VEL_OPTION_BIT(2) VEL_OPTION_BIT(4) VEL_OPTION_BIT(5) VEL_OPTION_BIT(6)
    VEL_OPTION_BIT(11) VEL_OPTION_BIT(12) VEL_OPTION_BIT(13) VEL_OPTION_BIT(14) VEL_OPTION_BIT(15)
    VEL_OPTION_BIT(16) VEL_OPTION_BIT(17) VEL_OPTION_BIT(18) VEL_OPTION_BIT(19) VEL_OPTION_BIT(20)
    VEL_OPTION_BIT(21) VEL_OPTION_BIT(22) VEL_OPTION_BIT(23) VEL_OPTION_BIT(24) VEL_OPTION_BIT(25)
    VEL_OPTION_BIT(26) VEL_OPTION_BIT(27) VEL_OPTION_BIT(28)
    VEL_OPTION_BIT_CHANGE(0) VEL_OPTION_BIT_CHANGE(1) VEL_OPTION_BIT_CHANGE(2) VEL_OPTION_BIT_CHANGE(4)
    VEL_OPTION_BIT_CHANGE(5) VEL_OPTION_BIT_CHANGE(6) VEL_OPTION_BIT_CHANGE(11) VEL_OPTION_BIT_CHANGE(13)
    VEL_OPTION_BIT_CHANGE(15) VEL_OPTION_BIT_CHANGE(17) VEL_OPTION_BIT_CHANGE(19) VEL_OPTION_BIT_CHANGE(20)
    VEL_OPTION_BIT_CHANGE(21) VEL_OPTION_BIT_CHANGE(22) VEL_OPTION_BIT_CHANGE(23) VEL_OPTION_BIT_CHANGE(24)
    VEL_OPTION_BIT_CHANGE(25) VEL_OPTION_BIT_CHANGE(26)
#undef VEL_OPTION_BIT
#undef VEL_OPTION_BIT_CHANGE
        // clang-format on
        static bool IsOptionWordClear(uint32_t word) {
        // Compares the whole word, so bits without a named test count too: 8 (bit 3 alone) gives
        // false.
        return word == 0;
    }

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateOptionBits& g_optionBitState;
