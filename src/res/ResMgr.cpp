#include "res/ResMgr.h"

#include "base/SyncObject.h"
#include "file/File.h"
#include "file/FileMgr.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/Res.h"

#include <cstring>

void RegisterResourceTypes();

namespace {

constexpr size_t kNameBuffer = 259;
/// Misses remembered at most: names come from server and script data, so the set is bounded.
constexpr size_t kMaxMissing = 4096;

std::string LowerName(const char* name) {
    std::string s(name, strnlen(name, kNameBuffer));
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Extension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

} // namespace

CResMgr& InstanceCResMgr() {
    static CResMgr mgr;
    // The registering constructors of the prototypes come back here; the flag lets them reach
    // the finished manager. The first call comes from start-up, before any other thread runs.
    static bool registered = false;
    if (!registered) {
        registered = true;
        RegisterResourceTypes();
    }
    return mgr;
}

CResMgr::CResMgr() = default;

CResMgr::~CResMgr() { UnloadAll(); }

void CResMgr::RegisterType(const char* ext, const char* folder, CRes* prototype) {
    const int index = static_cast<int>(m_typeDir.size());
    m_resExt.emplace(ext ? ext : "", index);
    m_typeDir.emplace_back(folder ? folder : "");
    m_objTypes.push_back(prototype);
    m_fileList.emplace_back();
}

int CResMgr::GetTypeIndex(const char* ext) const {
    if (!ext || !*ext)
        return -1;
    auto it = m_resExt.find(ext);
    return it == m_resExt.end() ? -1 : it->second;
}

std::string CResMgr::FullName(const std::string& name, int type) const {
    const std::string& folder = m_typeDir[type];
    if (name.compare(0, folder.size(), folder) == 0)
        return name;
    return folder + name;
}

CRes* CResMgr::Get(const char* name) {
    if (!name)
        return nullptr;
    std::string requested;
    {
        NSyncObject lock(m_getResSection);
        const std::string lowered = LowerName(name);
        const int type = GetTypeIndex(Extension(lowered).c_str());
        if (type < 0)
            return nullptr;
        const std::string full = FullName(GetRealName(lowered.c_str()), type);
        // A name too long for a key would be cut and could meet another resource's key.
        if (CHashName::Fits(full)) {
            Cache& cache = m_fileList[type];
            const CHashName key(full);
            auto it = cache.find(key);
            if (it != cache.end()) {
                it->second->Touch();
                return it->second;
            }
            if (!IsKnownMissing(key)) {
                CRes* res = m_objTypes[type]->Clone();
                if (!res)
                    return nullptr;
                if (res->Load(full.c_str())) {
                    res->UpdateInfo(full.c_str(), type);
                    cache[res->GetHashName()] = res;
                    return res;
                }
                delete res;
                // Only an absent file is remembered: a present one that failed may load once
                // what it needs is ready.
                if (!CFile::IsExist(full.c_str(), false))
                    RememberMissing(key);
            }
        }
        requested = full;
    }
    ResourceErrorOutput().Report(requested.c_str(), name);
    return nullptr;
}

bool CResMgr::IsExist(const char* name) {
    if (!name)
        return false;
    NSyncObject lock(m_getResSection);
    const std::string lowered = LowerName(name);
    const int type = GetTypeIndex(Extension(lowered).c_str());
    if (type < 0)
        return false;
    const std::string full = FullName(lowered, type);
    if (!CHashName::Fits(full))
        return false;
    Cache& cache = m_fileList[type];
    auto it = cache.find(CHashName(full));
    if (it != cache.end()) {
        it->second->Touch();
        return true;
    }
    return CFile::IsExist(full.c_str(), false);
}

bool CResMgr::IsKnownMissing(const CHashName& key) {
    const uint32_t folderChanges = plat::fs::CurrentFolderChanges(), pakChanges = g_fileMgr.GetPakChanges();
    if (folderChanges != m_missingFolderChanges || pakChanges != m_missingPakChanges) {
        m_missing.clear();
        m_missingFolderChanges = folderChanges;
        m_missingPakChanges = pakChanges;
        return false;
    }
    return m_missing.count(key) != 0;
}

void CResMgr::RememberMissing(const CHashName& key) {
    if (m_missing.size() >= kMaxMissing)
        m_missing.clear();
    m_missing.insert(key);
}

std::string CResMgr::GetRealName(const char* name) const {
    if (!name)
        return std::string();
    auto it = m_realResName.find(name);
    if (it != m_realResName.end())
        return it->second;
    std::string s(name);
    size_t at = s.rfind('@');
    if (at != std::string::npos && at >= 4) {
        std::string shortened = s.substr(0, at - 4) + s.substr(at - 1);
        it = m_realResName.find(shortened);
        if (it != m_realResName.end())
            return it->second;
    }
    return s;
}

std::string CResMgr::GetRealMapName(const char* mapName) const {
    std::string map = mapName ? mapName : "";
    std::string real = GetRealName((map + ".gat").c_str());
    size_t pos = real.find(".gat");
    // An alias target without ".gat" names no map: the name stays as asked.
    if (pos == std::string::npos)
        return map;
    return real.substr(0, pos);
}

void CResMgr::ReadNameTable() {
    m_realResName.clear();
    CFile file;
    if (!file.Open("ResNameTable.txt", CFile::MODE_READ))
        return;
    const char* text = reinterpret_cast<const char*>(file.GetBuf());
    const uint32_t size = file.GetLength();
    std::string token, pending;
    bool hasPending = false;
    for (uint32_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            token.clear();
        } else if (c == '#') {
            if (!hasPending) {
                pending = token;
                hasPending = !pending.empty();
            } else {
                m_realResName.emplace(pending, token);
                hasPending = false;
            }
            token.clear();
        } else {
            token += c;
        }
    }
}

template <class Pred> void CResMgr::UnloadIf(Cache& cache, Pred pred) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (pred(it->second)) {
            it->second->Reset();
            delete it->second;
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

// The unloads run on the main thread between loads; they take the lock all the same, so that a
// loader thread still inside Get never sees a cache change under it.
void CResMgr::Unload(CRes* res) {
    if (!res)
        return;
    NSyncObject lock(m_getResSection);
    const int type = res->GetTypeIndex();
    if (type < 0 || type >= static_cast<int>(m_fileList.size()))
        return;
    Cache& cache = m_fileList[type];
    auto it = cache.find(res->GetHashName());
    // Only an object the manager holds is destroyed.
    if (it == cache.end() || it->second != res)
        return;
    res->Reset();
    delete res;
    cache.erase(it);
}

void CResMgr::UnloadUnused() {
    NSyncObject lock(m_getResSection);
    // Idle time is measured as a difference, which stays right when the clock is young or wraps
    // (a limit of now - 15000 would wrap and drop resources used a moment ago).
    const uint32_t now = plat::TimeMs();
    m_missing.clear();
    for (Cache& cache : m_fileList)
        UnloadIf(cache,
                 [now](CRes* r) { return r->GetLockCount() == 0 && now - r->GetTimeStamp() > kExpireMs; });
}

void CResMgr::UnloadType(const char* ext) {
    NSyncObject lock(m_getResSection);
    const int type = GetTypeIndex(ext);
    if (type < 0)
        return;
    m_missing.clear();
    UnloadIf(m_fileList[type], [](CRes* r) { return r->GetLockCount() == 0; });
}

void CResMgr::UnloadAllUnlocked() {
    NSyncObject lock(m_getResSection);
    m_missing.clear();
    for (Cache& cache : m_fileList)
        UnloadIf(cache, [](CRes* r) { return r->GetLockCount() == 0; });
}

void CResMgr::UnloadAll() {
    NSyncObject lock(m_getResSection);
    m_missing.clear();
    for (Cache& cache : m_fileList)
        UnloadIf(cache, [](CRes*) { return true; });
}

size_t CResMgr::GetCachedCount() const {
    NSyncObject lock(m_getResSection);
    size_t n = 0;
    for (const Cache& cache : m_fileList)
        n += cache.size();
    return n;
}

myResouceGetErrorMessageOutput& ResourceErrorOutput() {
    static myResouceGetErrorMessageOutput output;
    return output;
}

void myResouceGetErrorMessageOutput::Report(const char* resolvedName, const char* requestedName) {
    const std::string requested = requestedName ? requestedName : "";
    const std::string ext = LowerName(Extension(requested).c_str());
    if (ext == "ebm")
        return;
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(m_cs);
        if (!m_reported.insert(requested).second)
            return;
        sink = m_sink;
    }
    const char* lines[3] = {"Resource File Loading fail", resolvedName ? resolvedName : "",
                            requested.c_str()};
    for (const char* line : lines) {
        if (sink)
            sink(line, 0xFF);
        else
            plat::DebugOutput(line);
    }
}

void myResouceGetErrorMessageOutput::SetSink(Sink sink) {
    std::lock_guard<std::mutex> lock(m_cs);
    m_sink = std::move(sink);
}

void myResouceGetErrorMessageOutput::Clear() {
    std::lock_guard<std::mutex> lock(m_cs);
    m_reported.clear();
}
