// Compiles a Lua 5.1 script into a chunk ("x.lua" -> "x.lub"), or runs a script in a state like
// the client's main script state and calls one function by signature, to try data scripts.
//   velluac input.lua [output.lub]
//   velluac -call script.lua function signature args...
#include "common/ToolArgs.h"
#include "data/lua/LuaScript.h"
#include "platform/fs/Fs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kUsage[] = "usage: velluac input.lua [output.lub]\n"
                      "       velluac -call script.lua function signature args...\n";

// Wrong usage exits with 2, which sets it apart from the 1 returned when reading, compiling,
// calling or writing fails.
int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// lua_dump hands over the chunk in pieces, so each is appended to the string behind ud. Returning
// 0 tells Lua to go on.
int Writer(lua_State*, const void* p, size_t n, void* ud) {
    static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
    return 0;
}

// Loads the script without running it and dumps the resulting function. An empty out asks for a
// name derived from in.
int Compile(const std::string& in, std::string out) {
    std::vector<uint8_t> src;
    if (!plat::fs::ReadFile(in, src)) {
        std::fprintf(stderr, "velluac: cannot read %s\n", in.c_str());
        return 1;
    }
    lua_State* L = luaL_newstate();
    // The leading "@" tells Lua that the chunk name is a file name, so error messages begin with
    // the file and line instead of quoting source text.
    std::string chunkName = "@" + in;
    if (luaL_loadbuffer(L, reinterpret_cast<const char*>(src.data()), src.size(), chunkName.c_str()) != 0) {
        // The message belongs to the Lua state and has to be printed before lua_close.
        std::fprintf(stderr, "velluac: %s\n", lua_tostring(L, -1));
        lua_close(L);
        return 1;
    }
    std::string bytes;
    // Dumps the function that luaL_loadbuffer left on top of the stack. The bytes are copied into
    // the string, so the state can be closed before the file is written.
    lua_dump(L, Writer, &bytes);
    lua_close(L);
    if (out.empty()) {
        out = in;
        size_t dot = out.rfind('.');
        out = (dot == std::string::npos ? out : out.substr(0, dot)) + ".lub";
    }
    if (!plat::fs::WriteFileAtomic(out, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "velluac: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

int Call(int argc, char** argv) {
    if (argc < 5)
        return Usage();
    CLuaScript lua;
    lua.Open();
    if (luaL_dofile(lua.GetState(), plat::fs::Resolve(argv[2]).c_str()) != 0) {
        std::fprintf(stderr, "velluac: %s\n", lua_tostring(lua.GetState(), -1));
        return 1;
    }
    // Drops whatever values the script returned, so the call starts on an empty stack.
    lua_settop(lua.GetState(), 0);
    std::string sig = argv[4];
    std::vector<LuaCallArg> args;
    int next = 5;
    // Letters before '>' describe inputs and those after it results: "dl>s" takes two arguments
    // and gives one text. Without '>' the whole signature is inputs.
    size_t gt = sig.find('>');
    std::string ins = sig.substr(0, gt);
    for (char c : ins) {
        if (next >= argc)
            return Usage();
        // Each input letter uses up one command-line word; running out gives the usage text. 'l'
        // is parsed as a double, 's' is passed as text, and other letters become an int with base
        // 0, so 0x10 means 16.
        const char* a = argv[next++];
        if (c == 'l')
            args.emplace_back(std::strtod(a, nullptr));
        else if (c == 's')
            args.emplace_back(a);
        else
            args.emplace_back(static_cast<int>(std::strtol(a, nullptr, 0)));
    }
    std::string outs = gt == std::string::npos ? "" : sig.substr(gt + 1);
    // Sized once, up front, because args keeps pointers to the elements and growing a vector would
    // move them. Result i uses slot i of the store for its type.
    std::vector<int> ints(outs.size());
    std::vector<double> nums(outs.size());
    std::vector<const char*> texts(outs.size());
    // A plain array, since the elements of std::vector<bool> have no address to pass. Its size
    // bounds both result loops.
    bool boolStore[64] = {};
    for (size_t i = 0; i < outs.size() && i < 64; ++i) {
        switch (outs[i]) {
        case 'b':
            args.emplace_back(&boolStore[i]);
            break;
        case 'd':
            args.emplace_back(&ints[i]);
            break;
        case 'l':
            args.emplace_back(&nums[i]);
            break;
        case 's':
            args.emplace_back(&texts[i]);
            break;
        }
    }
    if (!LuaCallFunctionArgs(&lua, argv[3], sig.c_str(), args))
        return 1;
    for (size_t i = 0; i < outs.size() && i < 64; ++i) {
        switch (outs[i]) {
        case 'b':
            std::printf("%s\n", boolStore[i] ? "true" : "false");
            break;
        case 'd':
            std::printf("%d\n", ints[i]);
            break;
        case 'l':
            // Seventeen significant digits are enough to read the same double back.
            std::printf("%.17g\n", nums[i]);
            break;
        case 's':
            std::printf("%s\n", texts[i] ? texts[i] : "(null)");
            break;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A value from CheckArgs is the exit code to end with; an empty result lets the run go on.
    if (auto rc = tool::CheckArgs("velluac", kUsage, argc, argv, {{"-call", tool::Option::kRest}}))
        return *rc;
    if (argc >= 2 && std::strcmp(argv[1], "-call") == 0)
        return Call(argc, argv);
    // Only the first word may be -call: elsewhere it would be taken for a file name.
    if (argc < 2 || argc > 3 || std::strcmp(argv[argc - 1], "-call") == 0)
        return Usage();
    return Compile(argv[1], argc > 2 ? argv[2] : "");
}
