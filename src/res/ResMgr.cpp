#include "res/ResMgr.h"

#include "base/SyncObject.h"
#include "file/File.h"
#include "file/FileMgr.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/Res.h"

#include <algorithm>
#include <cstring>
#include <optional>

void RegisterResourceTypes();

namespace {

constexpr size_t kNameBuffer = 259;
/// Misses remembered at most: names come from server and script data, so the set is bounded.
constexpr size_t kMaxMissing = 4096;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Extension(std::string_view name) {
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

/// Names are looked up many times a frame: they are lower-cased and composed in place, not in
/// strings of their own.
struct LoweredName {
    explicit LoweredName(const char* name) : size(strnlen(name, kNameBuffer)) {
        for (size_t i = 0; i < size; ++i)
            text[i] = Lower(name[i]);
        text[size] = '\0';
    }
    std::string_view View() const { return {text, size}; }
    char text[kNameBuffer + 1];
    size_t size;
};

/// The type's folder in front of a name that does not start with it. A name too long for a
/// cache key is kept whole in `tooLong` (it is only reported).
struct FullName {
    FullName(std::string_view folder, std::string_view name) {
        const bool prefixed = name.substr(0, folder.size()) == folder;
        const std::string_view head = prefixed ? std::string_view() : folder;
        size = head.size() + name.size();
        fits = size <= CHashName::kMaxName;
        if (!fits) {
            tooLong.assign(head).append(name);
            return;
        }
        // An empty view may hold no pointer at all, which memcpy may not be given.
        std::copy(head.begin(), head.end(), text);
        std::copy(name.begin(), name.end(), text + head.size());
        text[size] = '\0';
    }
    const char* CStr() const { return fits ? text : tooLong.c_str(); }
    char text[CHashName::kMaxName + 1];
    size_t size;
    bool fits;
    std::string tooLong;
};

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

int CResMgr::GetTypeIndex(const char* ext) const { return ext ? GetTypeIndex(std::string_view(ext)) : -1; }

int CResMgr::GetTypeIndex(std::string_view ext) const {
    if (ext.empty())
        return -1;
    auto it = m_resExt.find(ext);
    return it == m_resExt.end() ? -1 : it->second;
}

CRes* CResMgr::Get(const char* name) {
    if (!name)
        return nullptr;
    // Kept past the lock for the report, which runs without it.
    std::optional<FullName> requested;
    {
        NSyncObject lock(m_getResSection);
        const LoweredName lowered(name);
        const int type = GetTypeIndex(Extension(lowered.View()));
        if (type < 0)
            return nullptr;
        const FullName& full = requested.emplace(m_typeDir[type], RealName(lowered.View()));
        // A name too long for a key would be cut and could meet another resource's key.
        if (full.fits) {
            Cache& cache = m_fileList[type];
            const CHashName key(std::string_view(full.text, full.size));
            auto it = cache.find(key);
            if (it != cache.end()) {
                it->second->Touch();
                return it->second;
            }
            if (!IsKnownMissing(key)) {
                CRes* res = m_objTypes[type]->Clone();
                if (!res)
                    return nullptr;
                if (res->Load(full.text)) {
                    res->UpdateInfo(full.text, type);
                    cache[res->GetHashName()] = res;
                    return res;
                }
                delete res;
                // Only an absent file is remembered: a present one that failed may load once
                // what it needs is ready.
                if (!CFile::IsExist(full.text, false))
                    RememberMissing(key);
            }
        }
    }
    ResourceErrorOutput().Report(requested->CStr(), name);
    return nullptr;
}

bool CResMgr::IsExist(const char* name) {
    if (!name)
        return false;
    NSyncObject lock(m_getResSection);
    const LoweredName lowered(name);
    const int type = GetTypeIndex(Extension(lowered.View()));
    if (type < 0)
        return false;
    const FullName full(m_typeDir[type], lowered.View());
    if (!full.fits)
        return false;
    Cache& cache = m_fileList[type];
    const CHashName key(std::string_view(full.text, full.size));
    auto it = cache.find(key);
    if (it != cache.end()) {
        it->second->Touch();
        return true;
    }
    if (IsKnownMissing(key))
        return false;
    if (CFile::IsExist(full.text, false))
        return true;
    RememberMissing(key);
    return false;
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

std::string_view CResMgr::RealName(std::string_view name) const {
    auto it = m_realResName.find(name);
    if (it != m_realResName.end())
        return it->second;
    size_t at = name.rfind('@');
    if (at != std::string_view::npos && at >= 4) {
        // The three characters before the one ahead of the '@' are dropped for a second try.
        const size_t head = at - 4, tail = name.size() - (at - 1);
        char buffer[kNameBuffer + 1];
        std::string longer;
        char* shortened = buffer;
        if (head + tail > kNameBuffer) {
            longer.resize(head + tail);
            shortened = longer.data();
        }
        std::memcpy(shortened, name.data(), head);
        std::memcpy(shortened + head, name.data() + at - 1, tail);
        it = m_realResName.find(std::string_view(shortened, head + tail));
        if (it != m_realResName.end())
            return it->second;
    }
    return name;
}

std::string CResMgr::GetRealName(const char* name) const {
    return name ? std::string(RealName(name)) : std::string();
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
    m_changes.fetch_add(1, std::memory_order_release);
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
            m_changes.fetch_add(1, std::memory_order_release);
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
    m_changes.fetch_add(1, std::memory_order_release);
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
    // Asked again for every drawing of what is missing: a name reported already costs no string.
    const std::string_view requested = requestedName ? requestedName : "";
    const std::string_view ext = Extension(requested);
    if (ext.size() == 3 && Lower(ext[0]) == 'e' && Lower(ext[1]) == 'b' && Lower(ext[2]) == 'm')
        return;
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(m_cs);
        if (m_reported.count(requested) != 0)
            return;
        m_reported.emplace(requested);
        sink = m_sink;
    }
    const std::string name(requested);
    const char* lines[3] = {"Resource File Loading fail", resolvedName ? resolvedName : "", name.c_str()};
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
