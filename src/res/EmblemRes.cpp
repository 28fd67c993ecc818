#include "res/EmblemRes.h"

#include "file/File.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

bool CEmblemRes::Load(const char* fName) {
    CFile file;
    if (!fName || !file.Open(fName, CFile::MODE_READ))
        return false;
    LoadFromMemory(file.GetBuf(), file.GetLength());
    return true;
}

void CEmblemRes::LoadFromMemory(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out(kBufferSize);
    uLongf outLen = kBufferSize;
    // Emblems are at most 8192 bytes: a larger file is not an emblem (it would not fit the input
    // buffer), and output that fills the whole buffer is as good as none.
    bool ok = data && size > 0 && size <= kBufferSize &&
              uncompress(out.data(), &outLen, data, static_cast<uLong>(size)) == Z_OK && outLen < kBufferSize;
    if (ok)
        ok = m_bitmap.LoadImageFromBuffer("_emblem.bmp", out.data(), outLen, true);
    if (!ok) {
        m_bitmap.Reset();
        m_bitmap.Create(24, 24);
        return;
    }
    m_bitmap.m_width = std::min(m_bitmap.m_width, 24);
    m_bitmap.m_height = std::min(m_bitmap.m_height, 24);
}
