/*
 * Rijndael is computed here on a byte state of four rows, with substitution tables built at
 * compile time. InitKey must run first: it expands the key into one round-key list for encryption
 * and the same list reversed for decryption, which CipherBlock and InvCipherBlock then walk from
 * index 0. EncryptData and DecryptData split a buffer into blocks and apply the mode around those
 * two. In CBC and CFB both directions advance the same chaining block, which carries over between
 * calls until InitKey sets it again.
 */
#include "net/Aes.h"

#include <array>
#include <cstring>
#include <stdexcept>

const uint8_t kLoginFieldConstants[32] = {
    0x7c, 0x1e, 0x9f, 0x58, 0xd2, 0x43, 0x7a, 0x6b, 0xe0, 0x8c, 0x51, 0xf2, 0x9d, 0x4e, 0x6b, 0x73,
    0xe5, 0x07, 0x2c, 0x9b, 0x81, 0xf6, 0x4d, 0x3a, 0x95, 0xc0, 0xb7, 0xe2, 0x1a, 0x48, 0xd6, 0xf0,
};

namespace {

// Multiplies by 2 in GF(2^8): a bit shifted out at the top is folded back in with 0x1B. So 0x57
// gives 0xAE, and 0xAE gives 0x5C ^ 0x1B = 0x47.
constexpr uint8_t XTime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }

// Shift-and-add multiplication, where adding is XOR: each set bit of b adds the matching doubling
// of a. For 0x57 times 3 that is 0x57 ^ 0xAE = 0xF9.
constexpr uint8_t GfMul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1)
            r ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

// The S-box: multiplicative inverse in GF(2^8) (through powers of the generator 3) followed by
// the affine map.
struct SBoxes {
    std::array<uint8_t, 256> fwd{}, inv{};
    consteval SBoxes() {
        std::array<uint8_t, 256> exp{}, log{};
        uint8_t p = 1;
        // The powers of 3 run through all 255 nonzero values before repeating, so log is filled
        // for every x except 0.
        for (int i = 0; i < 255; ++i) {
            exp[i] = p;
            log[p] = static_cast<uint8_t>(i);
            p = static_cast<uint8_t>(p ^ XTime(p));
        }
        for (int x = 0; x < 256; ++x) {
            // The inverse of 3^k is 3^(255-k). The remainder brings x = 1 (log 0) back to exp[0];
            // zero has no inverse and maps to itself.
            uint8_t invx = x ? exp[(255 - log[x]) % 255] : 0;
            uint8_t s = invx;
            uint8_t r = invx;
            // Folds in the value rotated left by 1 to 4 bits. For x = 1 the inverse is 1, the sum
            // is 0x1F, and the final XOR with 0x63 gives 0x7C.
            for (int i = 0; i < 4; ++i) {
                r = static_cast<uint8_t>((r << 1) | (r >> 7));
                s ^= r;
            }
            s ^= 0x63;
            fwd[x] = s;
            inv[s] = static_cast<uint8_t>(x);
        }
    }
};
constexpr SBoxes kBoxes{};
static_assert(kBoxes.fwd[0] == 0x63 && kBoxes.fwd[0x53] == 0xED);

// Row shifts by block length in words (4, 6, 8).
int Shift(int nb, int row) {
    static const int k4[4] = {0, 1, 2, 3};
    static const int k8[4] = {0, 1, 3, 4};
    // Six-word blocks share the four-word offsets; only eight-word blocks move the last two rows
    // one column further.
    return nb == 8 ? k8[row] : k4[row];
}

uint32_t SubWord(uint32_t w) {
    return uint32_t(kBoxes.fwd[w >> 24]) << 24 | uint32_t(kBoxes.fwd[(w >> 16) & 0xFF]) << 16 |
           uint32_t(kBoxes.fwd[(w >> 8) & 0xFF]) << 8 | kBoxes.fwd[w & 0xFF];
}

const char* const kEmptyKey = "Empty key";
const char* const kBadKeyLength = "Incorrect key length";
const char* const kBadBlockLength = "Incorrect block length";
const char* const kNotInitialized = "Object not Initialized";
const char* const kNotMultiple = "Data not multiple of Block Size";

bool ValidLength(int n) { return n == 16 || n == 24 || n == 32; }

// A block as a 4 x Nb byte state, column by column, as the block's bytes lie.
struct State {
    uint8_t s[32];
    int nb;
    uint8_t& At(int row, int col) { return s[row + 4 * col]; }
};

// The top byte of a key word belongs to row 0, matching the way InitKey packs key bytes. Being an
// XOR, the step undoes itself.
void AddRoundKey(State& st, const uint32_t* rk) {
    for (int c = 0; c < st.nb; ++c)
        for (int r = 0; r < 4; ++r)
            st.At(r, c) ^= static_cast<uint8_t>(rk[c] >> (24 - 8 * r));
}

void ShiftRows(State& st, bool inverse) {
    uint8_t tmp[8];
    for (int r = 1; r < 4; ++r) {
        int sh = Shift(st.nb, r);
        // Adding nb keeps the inverse index from going negative: column 0 with shift 3 and nb 4
        // reads column 1.
        for (int c = 0; c < st.nb; ++c)
            tmp[c] = st.At(r, inverse ? (c - sh + st.nb) % st.nb : (c + sh) % st.nb);
        for (int c = 0; c < st.nb; ++c)
            st.At(r, c) = tmp[c];
    }
}

void SubBytes(State& st, const std::array<uint8_t, 256>& box) {
    for (int i = 0; i < 4 * st.nb; ++i)
        st.s[i] = box[st.s[i]];
}

// Each output byte depends on the whole old column, hence the copy in a before anything is written
// back. The factors 14, 11, 13, 9 invert 2, 3, 1, 1.
void MixColumns(State& st, bool inverse) {
    for (int c = 0; c < st.nb; ++c) {
        uint8_t a[4];
        for (int r = 0; r < 4; ++r)
            a[r] = st.At(r, c);
        for (int r = 0; r < 4; ++r) {
            if (!inverse)
                st.At(r, c) = static_cast<uint8_t>(GfMul(a[r], 2) ^ GfMul(a[(r + 1) % 4], 3) ^
                                                   a[(r + 2) % 4] ^ a[(r + 3) % 4]);
            else
                st.At(r, c) = static_cast<uint8_t>(GfMul(a[r], 14) ^ GfMul(a[(r + 1) % 4], 11) ^
                                                   GfMul(a[(r + 2) % 4], 13) ^ GfMul(a[(r + 3) % 4], 9));
        }
    }
}

} // namespace

CAES::CAES() = default;

namespace {
// The chaining constant, padded for 32-byte blocks (it holds only 16 bytes of its own).
constexpr uint8_t kLoginChain[32] = {0xe5, 0x07, 0x2c, 0x9b, 0x81, 0xf6, 0x4d, 0x3a,
                                     0x95, 0xc0, 0xb7, 0xe2, 0x1a, 0x48, 0xd6, 0xf0};
} // namespace

CAES::CAES(int keyLength, int blockLength) {
    InitKey(kLoginFieldConstants, kLoginChain, keyLength, blockLength);
}

CAES::~CAES() = default;

// All checks come before the first member is written, so a throw leaves an earlier key in force.
// The caller must supply keyLength bytes of key and, unless chain is null, blockLength bytes of
// chain; a null chain means all zeros.
void CAES::InitKey(const uint8_t* key, const uint8_t* chain, int keyLength, int blockLength) {
    if (!key)
        throw std::runtime_error(kEmptyKey);
    if (!ValidLength(keyLength))
        throw std::runtime_error(kBadKeyLength);
    if (!ValidLength(blockLength))
        throw std::runtime_error(kBadBlockLength);
    m_keyLength = keyLength;
    m_blockLength = blockLength;
    const int nk = keyLength / 4, nb = blockLength / 4;
    // The longer of key and block decides: 16/16 gives 10 rounds, 24/24 gives 12, and a 32 on
    // either side gives 14, which fills the 15 rows of round keys.
    m_rounds = (nk > nb ? nk : nb) + 6;
    std::memset(m_initialChain, 0, sizeof m_initialChain);
    if (chain)
        std::memcpy(m_initialChain, chain, static_cast<size_t>(blockLength));
    std::memcpy(m_chainBlock, m_initialChain, sizeof m_chainBlock);

    // Room for the largest schedule: 15 round keys of 8 words.
    uint32_t w[15 * 8];
    const int total = nb * (m_rounds + 1);
    for (int i = 0; i < nk; ++i)
        w[i] = uint32_t(key[4 * i]) << 24 | uint32_t(key[4 * i + 1]) << 16 | uint32_t(key[4 * i + 2]) << 8 |
               key[4 * i + 3];
    uint8_t rcon = 1;
    for (int i = nk; i < total; ++i) {
        uint32_t t = w[i - 1];
        if (i % nk == 0) {
            // Rotates by one byte, substitutes, then XORs the round constant into the top byte.
            // The constant doubles in the field, so 0x80 is followed by 0x1B.
            t = SubWord((t << 8) | (t >> 24)) ^ (uint32_t(rcon) << 24);
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            // Only 32-byte keys (nk = 8) get this extra substitution, halfway through each group
            // of eight words.
            t = SubWord(t);
        }
        w[i] = w[i - nk] ^ t;
    }
    std::memset(m_encRoundKeys, 0, sizeof m_encRoundKeys);
    std::memset(m_decRoundKeys, 0, sizeof m_decRoundKeys);
    for (int r = 0; r <= m_rounds; ++r)
        for (int c = 0; c < nb; ++c) {
            m_encRoundKeys[r][c] = w[nb * r + c];
            // The keys are reversed but otherwise unchanged, which fixes the order of steps in
            // InvCipherBlock.
            m_decRoundKeys[m_rounds - r][c] = w[nb * r + c];
        }
    m_bKeyReady = true;
}

void CAES::CheckReady() const {
    if (!m_bKeyReady)
        throw std::runtime_error(kNotInitialized);
}

// Works on a copy of the input, so in and out may be the same buffer.
void CAES::CipherBlock(const uint8_t* in, uint8_t* out) {
    CheckReady();
    State st{};
    st.nb = m_blockLength / 4;
    std::memcpy(st.s, in, static_cast<size_t>(m_blockLength));
    AddRoundKey(st, m_encRoundKeys[0]);
    for (int round = 1; round < m_rounds; ++round) {
        SubBytes(st, kBoxes.fwd);
        ShiftRows(st, false);
        MixColumns(st, false);
        AddRoundKey(st, m_encRoundKeys[round]);
    }
    // The last round leaves out MixColumns, and InvCipherBlock relies on that by starting without
    // its inverse.
    SubBytes(st, kBoxes.fwd);
    ShiftRows(st, false);
    AddRoundKey(st, m_encRoundKeys[m_rounds]);
    std::memcpy(out, st.s, static_cast<size_t>(m_blockLength));
}

void CAES::InvCipherBlock(const uint8_t* in, uint8_t* out) {
    CheckReady();
    State st{};
    st.nb = m_blockLength / 4;
    std::memcpy(st.s, in, static_cast<size_t>(m_blockLength));
    AddRoundKey(st, m_decRoundKeys[0]);
    for (int round = 1; round < m_rounds; ++round) {
        ShiftRows(st, true);
        SubBytes(st, kBoxes.inv);
        // The key must come off before the columns are unmixed, because the decryption keys are
        // plain encryption keys. Swapping these two steps would need transformed keys.
        AddRoundKey(st, m_decRoundKeys[round]);
        MixColumns(st, true);
    }
    ShiftRows(st, true);
    SubBytes(st, kBoxes.inv);
    AddRoundKey(st, m_decRoundKeys[m_rounds]);
    std::memcpy(out, st.s, static_cast<size_t>(m_blockLength));
}

void CAES::XorBlock(uint8_t* buffer, const uint8_t* other) const {
    for (int i = 0; i < m_blockLength; ++i)
        buffer[i] ^= other[i];
}

template <class Step> void CAES::ForEachBlock(const uint8_t* in, uint8_t* out, int n, Step step) {
    // Must precede the length test: before InitKey the block length is 0 and the remainder would
    // divide by zero.
    CheckReady();
    if (n <= 0 || n % m_blockLength != 0)
        throw std::runtime_error(kNotMultiple);
    for (int off = 0; off < n; off += m_blockLength)
        step(in + off, out + off);
}

void CAES::EncryptData(const uint8_t* in, uint8_t* out, int n, int mode) {
    const size_t bl = static_cast<size_t>(m_blockLength);
    uint8_t block[32];
    ForEachBlock(in, out, n, [&](const uint8_t* pin, uint8_t* pout) {
        if (mode == CBC) {
            // The chaining block doubles as the work buffer: it takes in the plaintext, is
            // encrypted to the output, then becomes that ciphertext.
            XorBlock(m_chainBlock, pin);
            CipherBlock(m_chainBlock, pout);
            std::memcpy(m_chainBlock, pout, bl);
        } else if (mode == CFB) {
            // CFB encrypts the chaining block and XORs the result with the data, so DecryptData
            // also uses the forward cipher here.
            CipherBlock(m_chainBlock, block);
            XorBlock(block, pin);
            std::memcpy(pout, block, bl);
            std::memcpy(m_chainBlock, block, bl);
        } else {
            CipherBlock(pin, pout);
        }
    });
}

void CAES::DecryptData(const uint8_t* in, uint8_t* out, int n, int mode) {
    const size_t bl = static_cast<size_t>(m_blockLength);
    uint8_t block[32];
    ForEachBlock(in, out, n, [&](const uint8_t* pin, uint8_t* pout) {
        if (mode == CBC) {
            InvCipherBlock(pin, block);
            XorBlock(block, m_chainBlock);
            // The ciphertext is saved as the next chaining block before pout is written; with
            // in-place decryption the write would overwrite it.
            std::memcpy(m_chainBlock, pin, bl);
            std::memcpy(pout, block, bl);
        } else if (mode == CFB) {
            CipherBlock(m_chainBlock, block);
            XorBlock(block, pin);
            std::memcpy(m_chainBlock, pin, bl);
            std::memcpy(pout, block, bl);
        } else {
            InvCipherBlock(pin, pout);
        }
    });
}

// The length serves as both key and block length, so it must be 16, 24 or 32; otherwise InitKey
// throws before dst is touched. The result is built aside, which lets src and dst overlap.
void AesEncryptLoginField(const uint8_t* src, uint8_t* dst, int length) {
    CAES aes;
    aes.InitKey(kLoginFieldConstants, kLoginChain, length, length);
    uint8_t result[128] = {};
    aes.EncryptData(src, result, length, CAES::ECB);
    std::memcpy(dst, result, static_cast<size_t>(length));
}

// Needs the same length as the encryption, since that also selects the key length and the number
// of rounds.
void AesDecryptLoginField(const uint8_t* src, uint8_t* dst, int length) {
    CAES aes;
    aes.InitKey(kLoginFieldConstants, kLoginChain, length, length);
    uint8_t result[128] = {};
    aes.DecryptData(src, result, length, CAES::ECB);
    std::memcpy(dst, result, static_cast<size_t>(length));
}
