#include "res/PaletteRes.h"

#include "3dlib/3dDevice.h"
#include "file/File.h"
#include "platform/MessageBox.h"

#include <cstring>
#include <string>

bool CPaletteRes::Load(const char* fName) {
    CFile file;
    if (!fName || !file.Open(fName, CFile::MODE_READ)) {
        plat::MessageBox("Error", std::string("CPaletteRes :: Cannot find File : ") + (fName ? fName : ""),
                         plat::MB_ICONERROR);
        return false;
    }
    // A short file would leave part of the table from nowhere: refuse it.
    if (file.GetLength() < sizeof(m_pal)) {
        plat::MessageBox("Error", std::string("CPaletteRes :: Damaged File : ") + fName, plat::MB_ICONERROR);
        return false;
    }
    std::memcpy(m_pal, file.GetBuf(), sizeof(m_pal));
    ConvertPalette1555(m_pal1555, m_pal, 256);
    return true;
}
