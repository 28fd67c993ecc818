/*
 * Runs Lua scripts for two kinds of owner. CLuaScript keeps a state open between calls: Open
 * builds it, LoadFile runs chunks in it, the getters read its globals, and the signature calls
 * pass C++ values in and results out. NLuaState runs one script file and then its main function,
 * and judges the two values that main returns. Both get their libraries from OpenLuaLibraries,
 * which sends the paths of some file functions through plat::fs::Resolve. Chunks and script
 * functions run under lua_pcall, and their failures end in a message box or the log.
 */
#include "data/lua/LuaScript.h"

#include "base/Numbers.h"
#include "data/DataFile.h"
#include "data/DataHooks.h"
#include "platform/fs/Fs.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessageBoxText.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Everything that can run a metamethod (a script may guard its globals with one that raises, as
// "strict.lua" does) is done inside a protected call, so a raised error never reaches Lua's panic.
int GetGlobalFn(lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, lua_tostring(L, 1));
    return 1;
}

int GetTableFieldFn(lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, lua_tostring(L, 1));
    // Raises an error when the global cannot be indexed, for instance when it is nil; the caller's
    // lua_pcall turns that into an error text.
    lua_getfield(L, -1, lua_tostring(L, 2));
    return 2;
}

int GetTableValueFn(lua_State* L) {
    // Arguments: table name, key.
    lua_getfield(L, LUA_GLOBALSINDEX, lua_tostring(L, 1));
    // With no result returned, the caller's lua_pcall, which asks for one, supplies nil, so a
    // missing table reads like a missing key.
    if (!lua_istable(L, -1))
        return 0;
    // lua_gettable replaces the key on top with the value, so it works on a copy of the argument.
    lua_pushvalue(L, 2);
    lua_gettable(L, -2);
    return 1;
}

/// The error text on top of the stack; error objects that are not texts are named by their type.
std::string ErrorText(lua_State* L) {
    if (const char* s = lua_tostring(L, -1))
        return s;
    // A script's error({}) gives "(error object is a table value)".
    return std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
}

/// Pushes the global `name`; on an error leaves the error text on top and answers false.
bool PushGlobal(lua_State* L, const char* name) {
    lua_pushcfunction(L, GetGlobalFn);
    lua_pushstring(L, name);
    // Either way the stack grows by one slot. A global that does not exist counts as success and
    // leaves nil, so callers still have to check the type.
    return lua_pcall(L, 1, 1, 0) == 0;
}

} // namespace

int LuaNumberToInt(lua_Number n) { return FloatToInt(n); }

void ScriptMessageBox(const char* caption, const char* format, ...) {
    // When texts are not wanted, the box appears with its caption alone and the format is not
    // evaluated.
    if (!plat::MessageBoxTextsWanted()) {
        plat::MessageBox(caption ? caption : "", {}, plat::MB_OK);
        return;
    }
    va_list ap;
    va_start(ap, format);
    // The text is formatted twice, first to measure it and then to write it; a va_list is used up
    // by one pass, so the measuring pass gets a copy.
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        // vsnprintf needs room for the terminator, which is cut off again below: a text of 5
        // characters is written into 6 bytes and ends at size 5.
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, ap);
        text.resize(static_cast<size_t>(n));
    }
    va_end(ap);
    // The box's text is composed in a buffer of fixed size: longer texts end at its limit.
    constexpr size_t kBoxTextMax = 499;
    if (text.size() > kBoxTextMax)
        text.resize(kBoxTextMax);
    plat::MessageBox(caption ? caption : "", text, plat::MB_OK);
}

// ---------------------------------------------------------------------------------------------
// CLuaScript

CLuaScript::~CLuaScript() { Close(); }

void CLuaScript::Open() {
    // Opening again drops the old state with its globals and loaded scripts.
    Close();
    lua_State* L = luaL_newstate();
    if (!L)
        return;
    m_L = L;
    OpenLuaLibraries(L);
    // Registered after the libraries, so a hook function that shares a name with a library global
    // replaces it.
    if (auto& reg = GetDataHooks().registerMainFunctions)
        reg(L);
    lua_settop(L, 0);
}

void CLuaScript::Close() {
    if (m_L) {
        lua_close(m_L);
        // Clearing the pointer lets the destructor or Open call Close again without closing the
        // state twice.
        m_L = nullptr;
    }
}

bool CLuaScript::LoadFile(const char* name, bool dataFile, bool userFile) {
    if (!m_L || !name)
        return false;
    std::string prefix = userFile ? "" : "LuaFiles514\\";
    // The ".lub" file wins over the ".lua" file. The name "a" is looked up as "LuaFiles514\a.lub",
    // then "LuaFiles514\a.lua"; with userFile set, the folder is left out and only the disk is
    // searched.
    std::string path = prefix + name + ".lub";
    if (!DataFileExists(path, dataFile, userFile)) {
        path = prefix + name + ".lua";
        if (!DataFileExists(path, dataFile, userFile))
            return false;
    }
    std::string content;
    if (!ReadDataFile(path, dataFile, userFile, content))
        return false;

    lua_State* L = m_L;
    int top = lua_gettop(L);
    // The length is passed along, so content with zero bytes, such as a precompiled chunk, loads
    // whole. Errors name the chunk "buf" and not the file, which is why the box below carries the
    // name as its caption.
    int rc = luaL_loadbuffer(L, content.data(), content.size(), "buf");
    if (rc == 0)
        rc = lua_pcall(L, 0, 0, 0);
    if (rc != 0) {
        std::string err = ErrorText(L);
        ScriptMessageBox(name, "%s\n", err.c_str());
        lua_settop(L, top);
        return false;
    }
    return true;
}

void CLuaScript::RegisterFunction(const char* name, lua_CFunction fn) {
    if (!m_L || !name || !fn)
        return;
    lua_pushcclosure(m_L, fn, 0);
    lua_setfield(m_L, LUA_GLOBALSINDEX, name);
}

int CLuaScript::GetGlobalNumber(const char* name) {
    if (!m_L)
        return 0;
    int top = lua_gettop(m_L);
    // The answer is 0 without a state, but -1 when the global is missing, is not a number or
    // raises on reading; a stored -1 looks the same. lua_isnumber also accepts numeric text, so
    // "12" gives 12, and 2.9 gives 2.
    int result = -1;
    if (PushGlobal(m_L, name) && lua_isnumber(m_L, -1))
        result = LuaNumberToInt(lua_tonumber(m_L, -1));
    lua_settop(m_L, top);
    return result;
}

bool CLuaScript::IsTable(const char* name) {
    if (!m_L)
        return false;
    int top = lua_gettop(m_L);
    // An error raised while reading the global counts as "not a table"; the error text is dropped
    // with the stack reset.
    bool result = PushGlobal(m_L, name) && lua_istable(m_L, -1);
    lua_settop(m_L, top);
    return result;
}

bool CLuaScript::IsFunction(const char* name) {
    if (!m_L)
        return false;
    int top = lua_gettop(m_L);
    bool result = PushGlobal(m_L, name) && lua_isfunction(m_L, -1);
    lua_settop(m_L, top);
    return result;
}

int CLuaScript::GetTableNumber(const char* tableName, int keyKind, Key key) {
    if (!m_L)
        return 0;
    // Kind 0 reads key.number and kind 1 reads key.text; the check keeps any other kind from
    // choosing a member of the key.
    if (keyKind != 0 && keyKind != 1)
        return -1;
    if (keyKind == 1 && !key.text)
        return -1;
    lua_State* L = m_L;
    int top = lua_gettop(L);
    int result = -1;
    lua_pushcfunction(L, GetTableValueFn);
    lua_pushstring(L, tableName);
    if (keyKind == 0)
        lua_pushnumber(L, key.number);
    else
        lua_pushstring(L, key.text);
    // A missing table, a missing key, a value that is not numeric and a raised error all leave the
    // result at -1.
    if (lua_pcall(L, 2, 1, 0) == 0 && lua_isnumber(L, -1))
        result = LuaNumberToInt(lua_tonumber(L, -1));
    lua_settop(L, top);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Calls by signature

namespace {

// 'l' also takes an Integer, which CallPushed widens to double, while 'b' and 'd' refuse a Number
// instead of cutting off its fraction.
bool ArgSuits(char letter, const LuaCallArg& a) {
    switch (letter) {
    case 'b':
    case 'd':
        return a.kind() == LuaCallArg::Integer;
    case 'l':
        return a.kind() == LuaCallArg::Integer || a.kind() == LuaCallArg::Number;
    case 's':
        return a.kind() == LuaCallArg::Text;
    default:
        return false;
    }
}

// Unlike ArgSuits this allows no widening, because CallPushed casts the pointer to exactly the
// type that the letter names.
bool ResultSuits(char letter, const LuaCallArg& a) {
    switch (letter) {
    case 'b':
        return a.kind() == LuaCallArg::BoolOut;
    case 'd':
        return a.kind() == LuaCallArg::IntOut;
    case 'l':
        return a.kind() == LuaCallArg::NumberOut;
    case 's':
        return a.kind() == LuaCallArg::TextOut;
    default:
        return false;
    }
}

bool IsLetter(char c) { return c == 'b' || c == 'd' || c == 'l' || c == 's'; }

/// Calls the function on top of the stack (with `below` values under it that belong to the call).
/// The box of a failed call, once per function and error text; later ones are only logged.
void ReportCallError(CLuaScript* holder, const char* caption, const std::string& err) {
    // Without a holder there is no record of earlier reports, so the box appears each time.
    if (!holder || holder->FirstReport(std::string(caption) + '\n' + err)) {
        ScriptMessageBox(caption, "%s\n", err.c_str());
        return;
    }
    plat::LogLine(std::string(caption) + ": " + err);
}

// Expects the function on top of the stack. The args hold the inputs first and then the result
// pointers, in signature order: "ds>l" takes an integer, a text and a pointer to double. A call
// refused before Lua runs resets the stack to base, or to empty in the table form; a failed call,
// or one with results, empties it, so callers must keep nothing they need there.
bool CallPushed(CLuaScript* holder, lua_State* L, int base, bool tableForm, const char* caption,
                const char* signature, std::span<const LuaCallArg> args) {
    const char* sig = signature ? signature : "";
    const char* results = std::strchr(sig, '>');
    size_t argLetters = 0;
    for (const char* p = sig; *p && p != results; ++p)
        if (IsLetter(*p))
            ++argLetters;

    // The result pointers follow the arguments; a pointer of the wrong kind would be written
    // through as something it is not, so the call is refused before Lua runs.
    if (results) {
        // For "ds>l" this is 2, the index of the first result pointer.
        size_t i = argLetters;
        int n = 0;
        for (const char* p = results + 1; *p; ++p, ++n) {
            if (!IsLetter(*p))
                continue;
            if (i >= args.size() || !ResultSuits(*p, args[i])) {
                ScriptMessageBox(caption, "bad result pointer #%d for (%c)\n", n + 1, *p);
                lua_settop(L, tableForm ? 0 : base);
                return false;
            }
            ++i;
        }
    }

    int nargs = 0;
    size_t next = 0;
    for (const char* p = sig; *p; ++p) {
        // Room is requested one slot at a time, just before the push that uses it.
        if (!lua_checkstack(L, 1)) {
            ScriptMessageBox(caption, "%s\n", "too many arguments");
            lua_settop(L, tableForm ? 0 : base);
            return false;
        }
        if (*p == '>')
            break;
        if (!IsLetter(*p)) {
            // An unknown letter is reported and skipped without using up an argument; argLetters
            // leaves it out too, so the result pointers stay in step.
            ScriptMessageBox(caption, "invalid option (%c)", *p);
            continue;
        }
        if (next >= args.size() || !ArgSuits(*p, args[next])) {
            ScriptMessageBox(caption, "bad argument #%d for (%c)\n", nargs + 1, *p);
            lua_settop(L, tableForm ? 0 : base);
            return false;
        }
        const LuaCallArg& a = args[next++];
        switch (*p) {
        case 'b':
            // Only the low byte decides: 1 gives true, but 256 gives false.
            lua_pushboolean(L, (a.integer() & 0xFF) != 0);
            break;
        case 'd':
            // Keeps the low 32 bits and reads them as signed, so 0xFFFFFFFF reaches the script as
            // -1.
            lua_pushnumber(L, static_cast<int32_t>(static_cast<uint32_t>(a.integer())));
            break;
        case 'l':
            lua_pushnumber(L, a.kind() == LuaCallArg::Number ? a.number() : static_cast<double>(a.integer()));
            break;
        case 's':
            // lua_pushstring would turn a null pointer into nil; the script gets an empty text
            // instead.
            lua_pushstring(L, a.text() ? a.text() : "");
            break;
        }
        ++nargs;
    }

    // Counts every character after '>', unknown ones included: ">dxs" asks for 3 results, and the
    // 'x' takes up one of them.
    int nres = results ? static_cast<int>(std::strlen(results + 1)) : 0;
    if (lua_pcall(L, nargs, nres, 0) != 0) {
        std::string err = ErrorText(L);
        ReportCallError(holder, caption, err);
        lua_settop(L, 0);
        return false;
    }
    if (nres > 0) {
        // lua_pcall leaves exactly nres values, filled up with nil, so the first result lies at
        // -nres: for three results the indices run -3, -2, -1.
        int idx = -nres;
        for (const char* p = results + 1; *p; ++p, ++idx) {
            if (!IsLetter(*p)) {
                ScriptMessageBox(caption, "invalid option (%c)", *p);
                continue;
            }
            // The argument loop stopped at '>', so next already points at the first result
            // pointer; its presence and kind were checked before the call.
            const LuaCallArg& out = args[next++];
            switch (*p) {
            case 'b':
                *static_cast<bool*>(out.out()) = lua_toboolean(L, idx) != 0;
                break;
            // A result that is not numeric, nil included, is written as 0.
            case 'd':
                *static_cast<int*>(out.out()) = LuaNumberToInt(lua_tonumber(L, idx));
                break;
            case 'l':
                *static_cast<double*>(out.out()) = lua_tonumber(L, idx);
                break;
            case 's':
                *static_cast<const char**>(out.out()) = lua_tostring(L, idx);
                break;
            }
        }
        lua_settop(L, 0);
    } else if (tableForm) {
        // The table that GetTableFieldFn left under the function is still there. In the plain form
        // lua_pcall has already popped function and arguments, so the stack is back at base.
        lua_settop(L, 0);
    }
    return true;
}

} // namespace

bool LuaCallFunctionArgs(CLuaScript* holder, const std::string& functionName, const char* signature,
                         std::span<const LuaCallArg> args) {
    if (!holder || !holder->GetState())
        return false;
    lua_State* L = holder->GetState();
    int base = lua_gettop(L);
    if (!lua_checkstack(L, 3))
        return false;
    // An undefined function gets past this test as nil; the lua_pcall in CallPushed then fails and
    // reports it.
    if (!PushGlobal(L, functionName.c_str())) {
        std::string err = ErrorText(L);
        ReportCallError(holder, functionName.c_str(), err);
        lua_settop(L, 0);
        return false;
    }
    return CallPushed(holder, L, base, false, functionName.c_str(), signature, args);
}

bool LuaCallTableFunctionArgs(CLuaScript* holder, const std::string& tableName, const std::string& key,
                              const char* signature, std::span<const LuaCallArg> args) {
    if (!holder || !holder->GetState())
        return false;
    lua_State* L = holder->GetState();
    int base = lua_gettop(L);
    if (!lua_checkstack(L, 4))
        return false;
    lua_pushcfunction(L, GetTableFieldFn);
    lua_pushstring(L, tableName.c_str());
    lua_pushstring(L, key.c_str());
    // Two results are wanted, the table and above it the function. The table only lies underneath
    // and is not passed to the function as an argument.
    if (lua_pcall(L, 2, 2, 0) != 0) {
        std::string err = ErrorText(L);
        // A failed lookup shows its box on every call; only errors of the call itself go through
        // ReportCallError and its once-only rule.
        ScriptMessageBox(key.c_str(), "%s\n", err.c_str());
        lua_settop(L, 0);
        return false;
    }
    return CallPushed(holder, L, base, true, key.c_str(), signature, args);
}

// ---------------------------------------------------------------------------------------------
// NLuaState

NLuaState::NLuaState() {
    // The state starts bare; RunMain opens the libraries.
    m_L = luaL_newstate();
    m_isValid = m_L != nullptr;
}

NLuaState::~NLuaState() {
    if (m_L)
        lua_close(m_L);
}

namespace {

/// Calls the library function in upvalue 1 with the first argument, a client path, turned into
/// its disk path, and answers what it answers.
int ThroughFileLayer(lua_State* L) {
    // Only a real string counts as a path. Other calls, such as dofile() without arguments, reach
    // the library function unchanged.
    if (lua_type(L, 1) == LUA_TSTRING) {
        size_t n = 0;
        const char* path = lua_tolstring(L, 1, &n);
        {
            // The inner scope destroys this string before lua_call, because an error raised there
            // may leave by longjmp and skip destructors.
            const std::string disk = plat::fs::Resolve(std::string_view(path, n));
            lua_pushlstring(L, disk.data(), disk.size());
        }
        lua_replace(L, 1);
    }
    // Counted before the function is pushed. For io.open(path, "r") this is 2, and the insert puts
    // the function below both arguments, as lua_call expects.
    const int args = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, args, LUA_MULTRET);
    // The call consumed the function and its arguments, so what remains on the stack is exactly
    // its results.
    return lua_gettop(L);
}

// The table must be a pseudo-index or an absolute index: the pushes in here move the top, so a
// relative index would point elsewhere by the time of lua_setfield.
void Wrap(lua_State* L, int table, const char* name) {
    lua_getfield(L, table, name);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    // Pops the original function and keeps it as upvalue 1, where ThroughFileLayer finds it.
    lua_pushcclosure(L, ThroughFileLayer, 1);
    lua_setfield(L, table, name);
}

} // namespace

void OpenLuaLibraries(lua_State* L) {
    luaL_openlibs(L);
    Wrap(L, LUA_GLOBALSINDEX, "dofile");
    Wrap(L, LUA_GLOBALSINDEX, "loadfile");
    lua_getfield(L, LUA_GLOBALSINDEX, "io");
    if (lua_istable(L, -1))
        Wrap(L, lua_gettop(L), "open");
    lua_pop(L, 1);
}

// Works in two steps: running the file defines the script's globals, then its main is called for a
// success flag and a text. True comes back only when both steps run, the flag is true and the
// second value is textual. A state that is not valid answers false without a box.
bool NLuaState::RunMain(const char* diskPath, const char* caption, FailWording wording,
                        const std::function<void(lua_State*)>& registerFunctions, SecondValue second,
                        size_t failTextMax) {
    if (!IsValid())
        return false;
    lua_State* L = m_L;
    // A data script's own dofile of a sibling ("System\\x.lub") goes through the file layer too.
    OpenLuaLibraries(L);
    if (registerFunctions)
        registerFunctions(L);

    std::string disk = plat::fs::Resolve(diskPath ? diskPath : "");
    // The chunk runs only if it loaded; whichever step fails leaves its error on top for
    // ErrorText.
    if (luaL_loadfile(L, disk.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        std::string err = ErrorText(L);
        ScriptMessageBox(caption, "%s\n", err.c_str());
        lua_settop(L, 0);
        return false;
    }
    // Exactly two results are requested, so the flag is at -2 and the text at -1; a main that
    // returns fewer is filled up with nil.
    if (!PushGlobal(L, "main") || lua_pcall(L, 0, 2, 0) != 0) {
        std::string err = ErrorText(L);
        ScriptMessageBox(caption, "%s\n", err.c_str());
        lua_settop(L, 0);
        return false;
    }
    bool ok = false;
    // lua_isstring also accepts numbers, whereas the stricter mode wants a value whose type is
    // string.
    const bool textual =
        second == SecondValue::StringOrNumber ? lua_isstring(L, -1) != 0 : lua_type(L, -1) == LUA_TSTRING;
    if (textual) {
        // By Lua's rules only false and nil fail here; a flag of 0 counts as success.
        if (lua_toboolean(L, -2)) {
            ok = true;
        } else {
            // ErrorText reads main's second value here: false, "x" gives "error found :x" or
            // "error : x".
            std::string text =
                (wording == FailWording::ErrorFound ? "error found :" : "error : ") + ErrorText(L);
            // A limit of 0 leaves the text uncut; this box bypasses ScriptMessageBox, so that
            // function's limit of 499 does not apply.
            if (failTextMax != 0 && text.size() > failTextMax)
                text.resize(failTextMax);
            plat::MessageBox(caption ? caption : "", text, plat::MB_OK);
        }
    } else {
        ScriptMessageBox(caption, "%s", "second return value is not string...");
    }
    lua_settop(L, 0);
    return ok;
}
