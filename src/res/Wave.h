#pragma once
/// Sound-effect files (".wav" under "wav\"): the file's image in memory, or the decoded image
/// for the compressed kinds, ready for the audio library's voices.
#include "res/Res.h"

#include <cstdint>

class CWave : public CRes {
  public:
    CWave() = default;
    /// The registering prototype of the type.
    CWave(const char* ext, const char* folder) : CRes(ext, folder) {}
    ~CWave() override { Reset(); }

    CRes* Clone() override { return new CWave(); }
    /// Reads the file; an ADPCM or MPEG image is decoded. False after the "Wave :: Cannot find
    /// File : " box when the file is missing, and false when a compressed image does not decode.
    bool Load(const char* fName) override;
    /// Reads a sound from file bytes, decoding compressed kinds; the name only labels errors.
    bool LoadFromBuffer(const char* name, const unsigned char* buffer, int size) override;
    void Reset() override;

    const uint8_t* GetData() const { return m_data; }
    uint32_t GetSize() const { return m_size; }
    bool IsLibraryOwned() const { return m_libraryOwned != 0; }

  private:
    uint8_t* m_data = nullptr;
    int m_libraryOwned = 0;
    uint32_t m_size = 0;
};
