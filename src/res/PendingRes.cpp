#include "res/PendingRes.h"

#include <cstdio>

bool CPendingRes::Load(const char* fName) {
    std::fprintf(stderr, "no reader for .%s resources yet: %s not loaded\n", m_ext.c_str(),
                 fName ? fName : "");
    return false;
}
