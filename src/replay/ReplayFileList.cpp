/*
 * Lists the .vrf files of the replay folder, works out the path of a new recording and passes the
 * chosen path to the replay manager, which must be set first. One buffer, fileName, serves two
 * stages: it takes the bare typed name, and naming or opening then overwrites it with the full
 * path. A typed name is therefore needed again before each recording while typed names are on.
 * Scanning rebuilds the entries that selection, name checks and numbering work on.
 */
#include "replay/ReplayFileList.h"

#include "platform/fs/Fs.h"
#include "replay/ReplayMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr char kFolder[] = "Replay";
constexpr size_t kDefaultNameLength = 23; // "VelmeriaReplay_0001.vrf"
constexpr size_t kNumberAt = 15;
/// "Replay\" before a typed name and ".vrf" after it, with the terminating zero.
constexpr size_t kPathExtra = 7 + 4 + 1;

void CopyName(char (&dst)[260], const std::string& src) {
    std::memset(dst, 0, sizeof dst);
    std::memcpy(dst, src.data(), std::min(src.size(), sizeof dst - 1));
}
} // namespace

CReplayFileList* CReplayFileList::GetInstance() {
    static CReplayFileList instance;
    return &instance;
}

bool CReplayFileList::SetReplayMgr(CReplayMgr* mgr) {
    if (!mgr)
        return false;
    replayMgr = mgr;
    return true;
}

bool CReplayFileList::Scan() {
    selected = -1;
    entries.clear();
    for (const std::string& name : plat::fs::List(kFolder, "*.vrf", true, false)) {
        // The length test comes first because size() - 4 would wrap around for a shorter name.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".vrf") != 0)
            continue;
        SReplayFileEntry e;
        CopyName(e.name, name);
        if (name.size() == kDefaultNameLength) {
            int n = 0;
            // Stops at the first non-digit, so "0012" builds 0, 0, 1, 12 and a name without digits
            // there stays 0.
            for (size_t i = kNumberAt; i < kNumberAt + 4 && name[i] >= '0' && name[i] <= '9'; ++i)
                n = n * 10 + (name[i] - '0');
            e.number = n;
        }
        entries.push_back(e);
    }
    return true;
}

const char* CReplayFileList::GetEntryName(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= entries.size())
        return nullptr;
    return entries[static_cast<size_t>(index)].name;
}

bool CReplayFileList::Select(int index) {
    if (index < 0)
        return false;
    // An index past the end picks the last entry: 5 among three entries gives 2. An empty list
    // gives -1, which OpenSelected refuses.
    selected = std::min(index, static_cast<int>(entries.size()) - 1);
    return true;
}

const char* CReplayFileList::SetUserFileName(const char* name) {
    if (!name || !userDefinedName)
        return nullptr;
    // The name becomes a path under the replay folder: one that names another folder, or that
    // does not fit the path buffer once the folder and extension are added, is refused. The name
    // of an earlier recording must not stand in for it.
    const std::string typed(name);
    if (typed.find_first_of("\\/") != std::string::npos || typed.find("..") != std::string::npos ||
        typed.size() + kPathExtra > sizeof fileName) {
        std::memset(fileName, 0, sizeof fileName);
        return nullptr;
    }
    CopyName(fileName, typed);
    return fileName;
}

bool CReplayFileList::IsNameTaken() const {
    const std::string wanted = std::string(fileName) + ".vrf";
    for (const SReplayFileEntry& e : entries)
        if (wanted == e.name)
            return true;
    return false;
}

int CReplayFileList::MakeFileName() {
    Scan();
    if (userDefinedName == 1) {
        if (repeatedFileCheck == 1 && IsNameTaken()) {
            // Dropping the taken name makes a retry without a new one end at the empty-name check
            // below.
            std::memset(fileName, 0, sizeof fileName);
            return -2;
        }
        // Refused or never typed: there is no name to record under.
        if (fileName[0] == 0)
            return 0;
        CopyName(fileName, std::string(kFolder) + "\\" + fileName + ".vrf");
        return 1;
    }
    // Finds the lowest free number, provided entries come in ascending order: 1, 2, 4 move n to 3,
    // and 4 no longer matches. Names numbered 0 never match.
    int n = 1;
    for (const SReplayFileEntry& e : entries)
        if (e.number == n)
            ++n;
    char path[64];
    std::snprintf(path, sizeof path, "Replay\\VelmeriaReplay_%04d.vrf", n);
    CopyName(fileName, path);
    return 1;
}

int CReplayFileList::OpenSelected(int mode, int /*a*/, int /*b*/) {
    if (!replayMgr)
        return 0;
    if (mode != replay::kOpenPlay) {
        const int made = MakeFileName();
        if (made == -2)
            return -2;
        if (made != 1)
            return 0;
        return replayMgr->Open(fileName, replay::kOpenRecord) ? 1 : 0;
    }
    if (selected < 0 || entries.empty())
        return 0;
    // Playback does not rescan, since Scan would clear the selection this line uses.
    CopyName(fileName, std::string(kFolder) + "\\" + entries[static_cast<size_t>(selected)].name);
    return replayMgr->Open(fileName, replay::kOpenPlay) ? 1 : 0;
}
