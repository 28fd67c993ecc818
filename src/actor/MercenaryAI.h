#pragma once
/// The Lua behaviour of the player's homunculus (mode 0) or mercenary (mode 1): one Lua state per
/// companion, the C functions through which its script sees the world and commands it, and the
/// call of the script's "AI" at most every 140 ms.
#include <cstdint>
#include <set>
#include <string>

struct lua_State;

/// What the companion scripts keep for the whole run, whichever companion's state calls: the last
/// attack request of each companion (homunculus, mercenary), paced by its attack delay; the text
/// traced last (a repeat is not traced again); the error texts whose box has been shown.
struct CompanionScriptRun {
    uint32_t lastAttackTime[2] = {};
    std::string lastTraced;
    std::set<std::string> shownErrors;
};
CompanionScriptRun& GetCompanionScriptRun();

class CMercenaryAI {
  public:
    explicit CMercenaryAI(int mode);
    virtual ~CMercenaryAI();
    CMercenaryAI(const CMercenaryAI&) = delete;
    CMercenaryAI& operator=(const CMercenaryAI&) = delete;

    /// 0 loaded, 1 no path, 2 no Lua state, 3 script error.
    int LoadScript(const char* path);
    /// One step of the script for the companion; 1 after a script error (the state is closed).
    int Process(int companionId);
    void Release();
    void RegisterFunctions();
    bool IsValid() const { return m_lua != nullptr; }

    /// Lua instructions one call of the script may run before it is stopped as an error.
    static constexpr int kInstructionLimit = 10000000;

    lua_State* m_lua = nullptr;
    uint32_t m_pauseStart = 0;
    uint32_t m_pauseLength = 0;
    int32_t m_mode = 0;
    uint32_t m_lastCall = 0;
};

/// The copies and paths of the companion scripts: the standard one, or with the user switch the
/// one under "./AI/USER_AI" (made from the standard one when missing).
const char* CompanionScriptPath(int mode, bool userAI);
