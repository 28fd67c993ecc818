#pragma once
/// Rijndael with 16-, 24- and 32-byte keys and blocks (AES is its 16-byte-block case) and the
/// login-field cipher built on it: for one service the 24-byte password field of the account
/// login packet goes out encrypted as one 24-byte block under a key built into the client.
#include <cstdint>

class CAES {
  public:
    enum Mode { ECB = 0, CBC = 1, CFB = 2 };

    CAES();
    /// Makes the key from the client's two login constants at once.
    CAES(int keyLength, int blockLength);
    virtual ~CAES();

    /// Throws std::runtime_error "Empty key", "Incorrect key length" or "Incorrect block length".
    void InitKey(const uint8_t* key, const uint8_t* chain, int keyLength, int blockLength);
    /// One block of the configured length; throw "Object not Initialized" before InitKey.
    void CipherBlock(const uint8_t* in, uint8_t* out);
    void InvCipherBlock(const uint8_t* in, uint8_t* out);
    /// n bytes in whole blocks; mode CBC or CFB chain from the current chaining block, anything
    /// else is electronic codebook. Throws "Data not multiple of Block Size" for a bad n.
    void EncryptData(const uint8_t* in, uint8_t* out, int n, int mode);
    void DecryptData(const uint8_t* in, uint8_t* out, int n, int mode);
    /// buffer ^= other, one block.
    void XorBlock(uint8_t* buffer, const uint8_t* other) const;

    int Rounds() const { return m_rounds; }
    int BlockLength() const { return m_blockLength; }
    int KeyLength() const { return m_keyLength; }

  private:
    void CheckReady() const;
    /// Checks the key and the length (whole blocks), then gives `step` each block's input and output.
    template <class Step> void ForEachBlock(const uint8_t* in, uint8_t* out, int n, Step step);

    bool m_bKeyReady = false;
    uint32_t m_encRoundKeys[15][8] = {};
    uint32_t m_decRoundKeys[15][8] = {};
    int m_keyLength = 0;
    int m_blockLength = 0;
    int m_rounds = 0;
    uint8_t m_initialChain[32] = {};
    uint8_t m_chainBlock[32] = {};
};

/// The same cipher under its library name.
class CRijndael : public CAES {
  public:
    using CAES::CAES;
};

/// Encrypts `length` bytes (one block of that length) of the login field under the login key.
void AesEncryptLoginField(const uint8_t* src, uint8_t* dst, int length);
/// The inverse of AesEncryptLoginField.
void AesDecryptLoginField(const uint8_t* src, uint8_t* dst, int length);

/// The two built-in constants: the login key and, right after it, the chaining constant. A key
/// longer than 16 bytes runs on into the chaining constant.
extern const uint8_t kLoginFieldConstants[32];
