#pragma once
/// The scheme shared by the managers whose tables one Lua data file fills at start-up: a
/// singleton made and loaded by `CreateInstance`, the data file run once in a Lua state of its
/// own, and row functions that check their arguments and answer the script with a flag and a text.
#include "data/lua/LuaScript.h"
#include "data/tables/LuaArgs.h"

#include <initializer_list>
#include <new>
#include <span>
#include <string>
#include <utility>

/// A manager's answer to an inserting operation: the flag and "good" or the reason.
using InsertReply = std::pair<bool, std::string>;

namespace luafed {

/// One argument a row function expects: 'n' a number (a numeric text passes), 's' a text (a
/// number passes), with the message the script gets when it fails.
struct Arg {
    char type;
    const char* message;
};

/// How long a text of the managers whose replies go through a 2048-byte formatter can be.
constexpr size_t kFormattedTextMax = 2047;

/// Runs `path` (relative to the client folder, read from disk) in a fresh Lua state with the
/// functions registered in the given order, then judges its "main"; failures are shown in a box
/// captioned `caption`. Here "main" may answer its text as a number. `failTextMax` cuts the box of
/// a false "main" (0: whole), as the manager's formatter would.
bool Load(const char* path, const char* caption, std::initializer_list<luaL_Reg> functions,
          size_t failTextMax = 0);

/// The message of the first argument that fails its test, null when all pass. The arguments are
/// the last `args.size()` values of the call; a call with fewer values fails with the message of
/// the first argument it did not pass.
const char* CheckArgs(lua_State* L, std::span<const Arg> args);

/// Stack index of argument `pos` (1-based) of `count`, counted back from the last value.
inline int At(lua_State* L, int count, int pos) { return luaargs::At(L, count, pos); }

} // namespace luafed

/// Creation, destruction and access of a manager `Mgr` whose instance pointer is `Instance`.
/// `Mgr` has a `valid` member set by its constructor and a static `Load`.
template <class Mgr, Mgr*& Instance> class CLuaFedMgr {
  public:
    /// False when an instance exists, or when the object could not be made or its data file did
    /// not load (the manager then does not exist).
    static bool CreateInstance() {
        if (Instance)
            return false;
        Instance = new (std::nothrow) Mgr();
        if (!Instance)
            return false;
        if (!Instance->valid || !Mgr::Load()) {
            DestroyInstance();
            return false;
        }
        return true;
    }
    static void DestroyInstance() {
        delete Instance;
        Instance = nullptr;
    }
    static Mgr* GetInstance() { return Instance; }
};
