#pragma once
/// The player's own list of character names whose whispers are not shown. Once the account's
/// stored list has been loaded, every change is counted, and a counted change makes the list be
/// saved back to the account.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

class CWhisperBlockMgr {
  public:
    /// False when an instance exists or the object could not be made.
    static bool CreateInstance();
    static void DestroyInstance();
    static CWhisperBlockMgr* GetInstance();

    virtual ~CWhisperBlockMgr() = default;

    /// Names are texts up to their first zero byte, compared byte for byte. While tracking, each
    /// call counts as a change, even one that finds nothing to change.
    void Add(std::string_view name);
    void Remove(std::string_view name);
    void ClearAll();
    bool IsBlocked(std::string_view name) const;

    /// Empties the list and stops counting; the count itself is kept.
    void Reset();
    void StartTracking() { m_tracking = true; }
    bool IsTracking() const { return m_tracking; }
    bool HasChanges() const { return m_changeCount != 0; }
    uint64_t GetChangeCount() const { return m_changeCount; }
    /// In ascending byte order.
    const std::set<std::string>& GetList() const { return m_names; }

  private:
    CWhisperBlockMgr() { m_ready = true; }
    void CountChange() {
        if (m_tracking)
            ++m_changeCount;
    }

    bool m_ready = false;
    bool m_tracking = false;
    uint64_t m_changeCount = 0;
    std::set<std::string> m_names;
};

extern CWhisperBlockMgr* g_whisperBlockMgr;
