#pragma once
/// The client's Lua 5.1 states: the long-lived main script state (`CLuaScript`) with its script
/// loading and calls by signature, and the short-lived state of the data loaders (`NLuaState`).
#include <lua.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <type_traits>

/// Holder of the main script state; null state while none is open.
class CLuaScript {
  public:
    CLuaScript() = default;
    ~CLuaScript();
    CLuaScript(const CLuaScript&) = delete;
    CLuaScript& operator=(const CLuaScript&) = delete;

    /// Opens a fresh state with the standard libraries and the client's C functions.
    void Open();
    void Close();
    bool IsOpen() const { return m_L != nullptr; }
    lua_State* GetState() const { return m_L; }

    /// Loads and runs "LuaFiles514\<name>.lub" (or ".lua"); user files drop the prefix and come
    /// from disk only. False when the file is missing (silently) or the script fails (a box).
    bool LoadFile(const char* name, bool dataFile, bool userFile);

    /// Stores the C function as the global of that name; nothing without a state.
    void RegisterFunction(const char* name, lua_CFunction fn);

    /// 0 without a state, -1 when the global is not a number, else the number truncated.
    int GetGlobalNumber(const char* name);
    bool IsTable(const char* name);
    /// Whether the global is a function (callers that treat a missing one as an answer ask first,
    /// so no error box is raised per call).
    bool IsFunction(const char* name);

    /// A key of a global table: kind 0 takes the number, kind 1 the text.
    struct Key {
        Key(int n) : number(n) {}
        Key(const char* t) : text(t) {}
        int number = 0;
        const char* text = nullptr;
    };
    /// 0 without a state; -1 when the global is not a table, the kind is unknown or the value is
    /// not a number; else the value truncated to an integer.
    int GetTableNumber(const char* tableName, int keyKind, Key key);

    /// Whether a call's error (its function and text) is seen the first time: a script called
    /// every tick would otherwise raise its box every tick. Later ones only go to the log.
    bool FirstReport(const std::string& cause) { return m_reportedErrors.insert(cause).second; }

  private:
    lua_State* m_L = nullptr;
    std::set<std::string> m_reportedErrors;
};

/// A short-lived state of one data load; closed when the loader returns.
class NLuaState {
  public:
    NLuaState();
    virtual ~NLuaState();
    NLuaState(const NLuaState&) = delete;
    NLuaState& operator=(const NLuaState&) = delete;

    bool IsValid() const { return m_isValid != 0; }
    lua_State* GetState() const { return m_L; }

    /// How a loader words a "main" that answers false.
    enum class FailWording { ErrorFound, ErrorColon };
    /// Whether "main"'s second result must be a string, or may also be a number.
    enum class SecondValue { StringOnly, StringOrNumber };
    /// The data loaders' "main" convention: open the libraries, register the loader's functions,
    /// run the script from disk, call its global "main" and judge its two results. A loader whose
    /// texts go through a fixed buffer gives its size less one as `failTextMax`: the box of a false
    /// "main" then shows at most that many characters (0: the whole text).
    bool RunMain(const char* diskPath, const char* caption, FailWording wording,
                 const std::function<void(lua_State*)>& registerFunctions,
                 SecondValue second = SecondValue::StringOnly, size_t failTextMax = 0);

  private:
    lua_State* m_L = nullptr;
    int32_t m_isValid = 0;
};

/// A modal box without owner window, OK button, the given caption; printf-formatted text.
void ScriptMessageBox(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// One argument or result pointer of a call by signature. Arguments: integers and bool ("b", "d",
/// also accepted by "l"), floating point ("l"), texts ("s"). Results: bool* ("b"), int* ("d"),
/// double* ("l"), const char** ("s").
class LuaCallArg {
  public:
    enum Kind { Integer, Number, Text, BoolOut, IntOut, NumberOut, TextOut };

    template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) LuaCallArg(T v)
        : m_kind(Integer), m_int(static_cast<int64_t>(v)) {}
    template <class T>
    requires std::is_floating_point_v<T> LuaCallArg(T v) : m_kind(Number), m_num(static_cast<double>(v)) {}
    LuaCallArg(const char* s) : m_kind(Text), m_text(s) {}
    LuaCallArg(const std::string& s) : m_kind(Text), m_text(s.c_str()) {}
    LuaCallArg(bool* p) : m_kind(BoolOut), m_out(p) {}
    LuaCallArg(int* p) : m_kind(IntOut), m_out(p) {}
    LuaCallArg(double* p) : m_kind(NumberOut), m_out(p) {}
    LuaCallArg(const char** p) : m_kind(TextOut), m_out(p) {}

    Kind kind() const { return m_kind; }
    int64_t integer() const { return m_int; }
    double number() const { return m_num; }
    const char* text() const { return m_text; }
    void* out() const { return m_out; }

  private:
    Kind m_kind;
    int64_t m_int = 0;
    double m_num = 0;
    const char* m_text = nullptr;
    void* m_out = nullptr;
};

bool LuaCallFunctionArgs(CLuaScript* holder, const std::string& functionName, const char* signature,
                         std::span<const LuaCallArg> args);
bool LuaCallTableFunctionArgs(CLuaScript* holder, const std::string& tableName, const std::string& key,
                              const char* signature, std::span<const LuaCallArg> args);

/// Calls a global Lua function: arguments in the order of the signature's letters, then the
/// result pointers in the order of the letters after '>'. True when the call ran.
template <class... A>
bool LuaCallFunction(CLuaScript* holder, std::string functionName, const char* signature, A&&... args) {
    const std::array<LuaCallArg, sizeof...(A)> list{LuaCallArg(args)...};
    return LuaCallFunctionArgs(holder, functionName, signature, list);
}

/// The same for the function stored under `key` in a global table.
template <class... A>
bool LuaCallTableFunction(CLuaScript* holder, std::string tableName, std::string key, const char* signature,
                          A&&... args) {
    const std::array<LuaCallArg, sizeof...(A)> list{LuaCallArg(args)...};
    return LuaCallTableFunctionArgs(holder, tableName, key, signature, list);
}

/// Lua number to a 32-bit integer by truncation toward zero; NaN gives 0, values beyond the range
/// the nearest end of it.
int LuaNumberToInt(lua_Number n);

/// Opens Lua's standard libraries in a new state, with dofile, loadfile and io.open routed through
/// the file layer: scripts name files as client paths ("System\\x.lub", any case), which Lua's own
/// functions would take as disk names. Every state the client makes opens its libraries here.
void OpenLuaLibraries(lua_State* L);
