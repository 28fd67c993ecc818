/*
 * Loads a sound into m_data, decoding ADPCM and MP3 content and keeping other content as it is.
 * Load reads the file and LoadFromBuffer does the rest, working on its own copy of the bytes.
 * m_libraryOwned records which allocator m_data came from, and Reset frees it accordingly.
 */
#include "res/Wave.h"

#include "file/ErrorBox.h"
#include "file/File.h"
#include "platform/audio/Audio.h"
#include "platform/window/MessageBox.h"

#include <cstring>
#include <string>

namespace audio = plat::audio;

bool CWave::Load(const char* fName) {
    CFile file;
    if (!fName || !file.Open(fName, CFile::MODE_READ)) {
        std::string text = "Wave :: Cannot find File : ";
        text += fName ? fName : "";
        FileErrorBox(text, plat::MB_OK);
        return false;
    }
    return LoadFromBuffer(fName, file.GetBuf(), static_cast<int>(file.GetLength()));
}

bool CWave::LoadFromBuffer(const char* fName, const unsigned char* bytes, int length) {
    // Frees the old sound before the copy, so `bytes` must not point into this object's m_data. A
    // later failure leaves the object empty.
    Reset();
    if (!bytes || length < 0)
        return false;
    const uint32_t size = static_cast<uint32_t>(length);
    // One byte at least, so m_data is non-null even for an empty sound.
    auto* buffer = new uint8_t[size ? size : 1];
    if (size)
        std::memcpy(buffer, bytes, size);

    void* decoded = nullptr;
    uint32_t decodedSize = 0;
    bool ok = true;
    switch (audio::GetFileType(buffer, size)) {
    case audio::FT_ADPCM_WAV: {
        audio::WavInfo info;
        ok = audio::GetWavInfo(buffer, size, info) && audio::DecompressADPCM(info, &decoded, &decodedSize);
        break;
    }
    case audio::FT_MP3:
        ok = audio::DecompressASI(buffer, size, fName, &decoded, &decodedSize);
        break;
    default:
        m_data = buffer;
        m_size = size;
        return true;
    }
    // The copy was only the decoder's input; in the default case above it became m_data instead.
    delete[] buffer;
    if (!ok) {
        // A compressed sound that decodes to nothing is no resource: the caller plays nothing.
        plat::DebugOutput(std::string("Wave :: cannot decode ") + fName);
        return false;
    }
    m_data = static_cast<uint8_t*>(decoded);
    m_size = decodedSize;
    m_libraryOwned = 1;
    return true;
}

void CWave::Reset() {
    if (!m_data)
        return;
    // Memory from the decoders must go back to the audio layer, the plain copy to delete[]; mixing
    // them up would corrupt the heap.
    if (m_libraryOwned)
        audio::MemFreeLock(m_data);
    else
        delete[] m_data;
    m_data = nullptr;
    m_size = 0;
    m_libraryOwned = 0;
}
