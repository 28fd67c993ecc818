#include "res/PendingRes.h"

#include <cstdio>
#include <set>

bool CPendingRes::Load(const char* fName) {
    // Said once per type: the manager reports each failed name on its own. Loads run under the
    // manager's lock, so the set needs none of its own.
    static std::set<std::string> told;
    if (told.insert(m_ext).second)
        std::fprintf(stderr,
                     "no reader for .%s resources yet: %s and the others of its type are not loaded\n",
                     m_ext.c_str(), fName ? fName : "");
    return false;
}
