#pragma once
/// The resource manager: one cache per resource type chosen by file extension, the type's folder
/// put in front of names, name aliases from "ResNameTable.txt", loading through the type's
/// prototype, lock counts and the unloading of idle resources.
#include "file/HashName.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CRes;

class CResMgr {
  public:
    /// Idle time after which an unlocked resource goes at UnloadUnused.
    static constexpr uint32_t kExpireMs = 15000;

    CResMgr();
    ~CResMgr();
    CResMgr(const CResMgr&) = delete;
    CResMgr& operator=(const CResMgr&) = delete;

    /// The cached resource of the name or a freshly loaded one; null for no name, an unregistered
    /// extension or a failed load. The lock count is not changed.
    CRes* Get(const char* name);
    CRes* GetByString(const std::string& name) { return Get(name.c_str()); }
    bool IsExist(const char* name);
    bool IsExistByString(const std::string& name) { return IsExist(name.c_str()); }
    /// Extension without the dot, matched exactly; -1 when not registered.
    int GetTypeIndex(const char* ext) const;
    int GetTypeIndex(std::string_view ext) const;
    std::string GetRealName(const char* name) const;
    std::string GetRealMapName(const char* mapName) const;
    void ReadNameTable();

    void RegisterType(const char* ext, const char* folder, CRes* prototype);

    void Unload(CRes* res);
    void UnloadUnused();
    void UnloadType(const char* ext);
    void UnloadAllUnlocked();
    void UnloadAll();

    /// Moves on whenever a cached resource is destroyed or the name aliases are read again: a
    /// pointer kept from Get stays the one Get would give while this count is unchanged.
    uint32_t GetChanges() const { return m_changes.load(std::memory_order_acquire); }

    /// Number of resources cached (all types), for tools and tests.
    size_t GetCachedCount() const;
    size_t GetTypeCount() const { return m_typeDir.size(); }
    const std::string& GetTypeFolder(int index) const { return m_typeDir.at(index); }

  private:
    using Cache = std::map<CHashName, CRes*>;
    /// The alias of a name, or the name itself; a view into the table or into the name.
    std::string_view RealName(std::string_view name) const;
    template <class Pred> void UnloadIf(Cache& cache, Pred pred);
    /// Whether a name is remembered as found neither in an archive nor in the folder, after
    /// forgetting what was learnt before the folder or the archives last changed.
    bool IsKnownMissing(const CHashName& key);
    void RememberMissing(const CHashName& key);

    std::map<std::string, int, std::less<>> m_resExt;
    std::vector<std::string> m_typeDir;
    std::vector<CRes*> m_objTypes;
    std::vector<Cache> m_fileList;
    mutable std::recursive_mutex m_getResSection;
    std::map<std::string, std::string, std::less<>> m_realResName;
    /// A frame asks again for the same missing pieces (a window frame's box parts in a folder
    /// without them), and each search reads the folder's directory. Forgotten whenever a file is
    /// made or removed through the file layer, the working folder or the archives change, or
    /// resources are unloaded (a file copied in by other means is seen from then on).
    std::set<CHashName> m_missing;
    uint32_t m_missingFolderChanges = 0;
    uint32_t m_missingPakChanges = 0;
    std::atomic<uint32_t> m_changes{0};
};

/// The resource manager, built with every resource type registered on the first call.
CResMgr& InstanceCResMgr();

/// Reports failed loads to the user once per requested name. The chat window lives above this
/// layer, so the game installs a sink at start-up; until then the lines go to the debug log.
class myResouceGetErrorMessageOutput {
  public:
    using Sink = std::function<void(const char* text, uint32_t colour)>;

    virtual ~myResouceGetErrorMessageOutput() = default;
    void Report(const char* resolvedName, const char* requestedName);
    void SetSink(Sink sink);
    /// Forgets the names already reported (tests).
    void Clear();

  private:
    std::mutex m_cs;
    std::set<std::string, std::less<>> m_reported;
    Sink m_sink;
};

myResouceGetErrorMessageOutput& ResourceErrorOutput();
