// Calls by signature with arbitrary signatures, argument kinds and Lua results: no call may
// crash, write through a pointer of another kind or leave values on the stack.
#include "data/lua/LuaScript.h"
#include "platform/window/MessageBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

CLuaScript* Script() {
    static CLuaScript* lua = [] {
        plat::SetMessageBoxHandler(
            [](const std::string&, const std::string&, unsigned) { return plat::IDOK; });
        auto* s = new CLuaScript;
        s->Open();
        luaL_dostring(s->GetState(), R"(
            function echo(...) return ... end
            function fail() error("x") end
            function mixed() return nil, {}, 1.5, "7", true, 1e300, -0/0, "text" end
            tbl = { echo = echo, fail = fail, mixed = mixed }
            setmetatable(_G, { __index = function(t, k) if k == "strict" then error("undeclared") end end })
        )");
        lua_settop(s->GetState(), 0);
        return s;
    }();
    return lua;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    static const char kLetters[] = "bdls>bdlsxq";
    static const char* const kFunctions[] = {"echo", "fail", "mixed", "absent", "strict"};
    CLuaScript* lua = Script();
    size_t pos = 0;
    unsigned choice = data[pos++];
    size_t sigLength = data[pos++] % 12;
    std::string sig;
    for (size_t i = 0; i < sigLength && pos < size; ++i)
        sig.push_back(kLetters[data[pos++] % (sizeof(kLetters) - 1)]);

    bool bools[16] = {};
    int ints[16] = {};
    double nums[16] = {};
    const char* texts[16] = {};
    std::vector<LuaCallArg> args;
    for (size_t i = 0; i < 16 && pos < size; ++i) {
        uint8_t b = data[pos++];
        switch (b % 8) {
        case 0:
            args.emplace_back(static_cast<int>(b) << 20);
            break;
        case 1:
            args.emplace_back(b / 7.0);
            break;
        case 2:
            args.emplace_back("arg");
            break;
        case 3:
            args.emplace_back(&bools[i]);
            break;
        case 4:
            args.emplace_back(&ints[i]);
            break;
        case 5:
            args.emplace_back(&nums[i]);
            break;
        case 6:
            args.emplace_back(&texts[i]);
            break;
        default:
            args.emplace_back(true);
            break;
        }
    }
    const char* fn = kFunctions[choice % 5];
    if (choice & 0x80)
        LuaCallTableFunctionArgs(lua, "tbl", fn, sig.c_str(), args);
    else
        LuaCallFunctionArgs(lua, fn, sig.c_str(), args);
    if (lua_gettop(lua->GetState()) != 0)
        __builtin_trap();
    // What the call left to the collector goes now: an input that ends with more allocated than
    // freed makes libFuzzer run it again and scan the whole heap for leaks, which took most of
    // each input's time.
    lua_gc(lua->GetState(), LUA_GCCOLLECT, 0);
    return 0;
}
