/*
 * Turns a name into a path and puts one object over it for reading or writing. A read open takes
 * the whole content from g_fileMgr into m_buf, and Read, Skip and Seek then work on that memory
 * through m_cursor; a write open goes straight to m_handle. Open calls Close first, so at most one
 * of the two is live, and the methods choose their branch by testing them. The buffer belongs to
 * the object until Close gives it back through CFileMgr::ReleaseData.
 */
#include "file/File.h"

#include "file/ErrorBox.h"
#include "file/FileMgr.h"

#include <cstring>

std::string NormalizeFileName(const char* name) {
    std::string s = "data\\";
    s += name ? name : "";
    size_t colon = s.find(':');
    // For "c:\x.txt" the string is "data\c:\x.txt" with the colon at 6, so the first 5 characters
    // go and the drive letter stays.
    if (colon != std::string::npos && colon >= 1)
        s.erase(0, colon - 1);
    else if (name && name[0] == '/')
        s = name;
    size_t p;
    while ((p = s.find("//")) != std::string::npos)
        s.erase(p, 1);
    return s;
}

CFile::~CFile() { Close(); }

bool CFile::Open(const char* name, uint32_t mode, bool normalize, bool looseOnly) {
    Close();
    if (!name)
        return false;
    if (mode != MODE_READ) {
        if (!(mode & 1))
            return false;
        // The normalize argument has no effect here: the name to create is used as given.
        m_fileName = name;
        if (!m_handle.Create(m_fileName)) {
            FileErrorBox(m_fileName, plat::MB_ICONERROR);
            return false;
        }
        int64_t size = m_handle.Size();
        m_size = size > 0 ? static_cast<uint32_t>(size) : 0;
        return true;
    }
    m_fileName = normalize ? NormalizeFileName(name) : std::string(name);
    m_cursor = 0;
    m_buf = g_fileMgr.GetData(m_fileName.c_str(), &m_size, looseOnly);
    if (!m_buf) {
        m_size = 0;
        return false;
    }
    return true;
}

bool CFile::Read(void* dest, uint32_t length) {
    if (m_handle.IsOpen())
        return m_handle.Read(dest, length);
    if (!m_buf)
        return false;
    // Added in 64 bits, so a huge length cannot wrap round and pass; a refused read leaves the
    // position alone.
    if (uint64_t(m_cursor) + length > m_size)
        return false;
    if (length)
        std::memcpy(dest, m_buf + m_cursor, length);
    m_cursor += length;
    return true;
}

const unsigned char* CFile::Skip(uint32_t length) {
    if (!m_buf || uint64_t(m_cursor) + length > m_size)
        return nullptr;
    const unsigned char* p = m_buf + m_cursor;
    m_cursor += length;
    return p;
}

bool CFile::Seek(int32_t offset, int origin) {
    if (m_handle.IsOpen()) {
        // The system's answer is not looked at, as callers never did.
        m_handle.Seek(offset, static_cast<plat::FileHandle::Origin>(origin == 1 ? 1 : origin == 2 ? 2 : 0));
        return true;
    }
    if (!m_buf)
        return false;
    int64_t pos;
    switch (origin) {
    case FROM_BEGIN:
        pos = offset;
        break;
    case FROM_CURRENT:
        pos = int64_t(m_cursor) + offset;
        break;
    // The offset is added, so stepping back takes a negative one: -4 in a 10-byte file gives 6.
    case FROM_END:
        pos = int64_t(m_size) + offset;
        break;
    default:
        pos = m_cursor;
        break;
    }
    // A move before the start lands past the end in the unsigned position and clamps there.
    if (pos < 0 || pos > int64_t(m_size)) {
        m_cursor = m_size;
        return false;
    }
    m_cursor = static_cast<uint32_t>(pos);
    return true;
}

bool CFile::Write(const void* buffer, uint32_t length) {
    if (!m_handle.IsOpen())
        return false;
    return m_handle.Write(buffer, length);
}

void CFile::Close() {
    if (m_buf) {
        CFileMgr::ReleaseData(m_buf);
        m_buf = nullptr;
    }
    m_handle.Close();
}

bool CFile::IsExist(const char* name, bool looseOnly) {
    return g_fileMgr.IsExist(NormalizeFileName(name).c_str(), looseOnly);
}
