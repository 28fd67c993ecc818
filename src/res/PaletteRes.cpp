/*
 * Loads a 256-colour palette from a file or from memory and derives the device colours from it.
 * Load only adds the file access and message boxes around LoadFromMemory, which checks the size
 * before it changes either table.
 */
#include "res/PaletteRes.h"

#include "3dlib/3dDevice.h"
#include "file/ErrorBox.h"
#include "file/File.h"

#include <cstring>
#include <string>

bool CPaletteRes::Load(const char* fName) {
    CFile file;
    if (!fName || !file.Open(fName, CFile::MODE_READ)) {
        FileErrorBox(std::string("CPaletteRes :: Cannot find File : ") + (fName ? fName : ""),
                     plat::MB_ICONERROR);
        return false;
    }
    if (!LoadFromMemory(file.GetBuf(), file.GetLength())) {
        FileErrorBox(std::string("CPaletteRes :: Damaged File : ") + fName, plat::MB_ICONERROR);
        return false;
    }
    return true;
}

bool CPaletteRes::LoadFromMemory(const uint8_t* data, size_t size, std::string* why) {
    // A short file would leave part of the table from nowhere: refuse it.
    if (!data || size < sizeof(m_pal)) {
        if (why)
            *why = "shorter than 1024 bytes";
        return false;
    }
    // 256 entries of four bytes make 1024; bytes after those are ignored.
    std::memcpy(m_pal, data, sizeof(m_pal));
    ConvertPalette1555(m_pal1555, m_pal, 256);
    return true;
}
