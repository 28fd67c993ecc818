/*
 * Hands out pointers to ranges of a file, from a mapped window if possible and from a private
 * buffer otherwise. Read first tries the current view, then maps a new one around the request,
 * halving the window after each failure; once that fails too, DisableMapping switches later reads
 * to the buffer until the next Open. The pointer belongs to the object and goes stale when the
 * view moves or the buffer is refilled.
 */
#include "file/MemFile.h"

// The mask rounds offsets down to the mapping granularity, a power of two: 0x10000 gives
// 0xFFFF0000.
CMemMapFile::CMemMapFile() : m_dwAllocMask(~(plat::MappedFile::Granularity() - 1)) {}

CMemMapFile::CMemMapFile(std::string_view fileName) : CMemMapFile() { Open(fileName); }

CMemMapFile::~CMemMapFile() { Close(); }

bool CMemMapFile::Open(std::string_view fileName) {
    Close();
    m_dwWindow = kInitialWindow;
    if (!m_file.Open(fileName))
        return false;
    // Offsets are 32-bit throughout the archive format: larger files are refused.
    if (m_file.Size() > 0xFFFFFFFFull) {
        m_file.Close();
        return false;
    }
    m_dwFileSize = static_cast<uint32_t>(m_file.Size());
    m_dwViewStart = 0;
    m_dwViewLength = 0;
    m_hasMapping = m_dwFileSize != 0;
    if (!m_hasMapping) {
        m_dwWindow = 0;
        return false;
    }
    return true;
}

void CMemMapFile::UnmapView() {
    // In buffer mode m_pView points into m_buffer, so m_hasMapping decides whether it may be
    // unmapped.
    if (m_hasMapping && m_pView)
        plat::MappedFile::Unmap(m_pView, m_mappedLength);
    if (m_hasMapping) {
        m_pView = nullptr;
        m_mappedLength = 0;
        m_dwViewLength = 0;
    }
}

void CMemMapFile::Close() {
    UnmapView();
    m_hasMapping = false;
    m_file.Close();
    m_dwFileSize = 0;
    m_dwViewStart = 0;
    m_dwViewLength = 0;
    m_pView = nullptr;
}

void CMemMapFile::DisableMapping() {
    UnmapView();
    m_hasMapping = false;
    m_pView = nullptr;
    m_dwViewLength = 0;
    m_dwWindow = 0;
}

const unsigned char* CMemMapFile::Read(uint32_t offset, uint32_t size) {
    // A range outside the file would hand out bytes that do not come from it.
    if (!m_file.IsOpen() || uint64_t(offset) + size > m_dwFileSize)
        return nullptr;
    if (m_dwWindow != 0) {
        if (m_pView && m_dwViewStart <= offset &&
            uint64_t(offset) + size <= uint64_t(m_dwViewStart) + m_dwViewLength)
            return m_pView + (offset - m_dwViewStart);
        UnmapView();
        while (m_dwWindow != 0 && m_dwWindow >= size) {
            // With a granularity of 0x10000, offset 0x12345 maps from 0x10000 and the caller gets
            // the view plus 0x2345.
            uint32_t start = offset & m_dwAllocMask;
            uint64_t length = m_dwWindow;
            if (start + length > m_dwFileSize)
                length = m_dwFileSize - start;
            // The request must fit the view measured from its rounded-down start.
            if (uint64_t(offset) + size > start + length)
                length = uint64_t(offset) + size - start;
            const uint8_t* view = length ? m_file.Map(start, static_cast<size_t>(length)) : nullptr;
            if (view) {
                m_pView = view;
                m_mappedLength = static_cast<size_t>(length);
                m_dwViewStart = start;
                m_dwViewLength = static_cast<uint32_t>(length);
                return m_pView + (offset - start);
            }
            m_dwWindow /= 2;
        }
        // Also reached when a request is larger than the window, without a mapping attempt.
        DisableMapping();
    }
    if (size == 0)
        return m_buffer.empty() ? nullptr : m_buffer.data();
    if (m_buffer.size() < size)
        m_buffer.resize(size);
    if (m_file.ReadAt(offset, m_buffer.data(), size) != size)
        return nullptr;
    m_pView = m_buffer.data();
    m_dwViewStart = offset;
    m_dwViewLength = size;
    return m_buffer.data();
}
