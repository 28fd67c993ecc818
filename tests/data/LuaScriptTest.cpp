/*
 * Tests the Lua layer: finding and running script files, calling Lua functions with a signature
 * string, reading globals and tables, and running loader scripts through their main function. A
 * signature lists argument letters, then ">" and result letters; arguments follow as values and
 * results as pointers in the same order. Failures are reported through message boxes, which the
 * base fixture records, so tests count boxes and compare their titles and texts. The Lua stack
 * height is checked after many calls because a value left behind would pile up in a state that
 * lives long.
 */
#include "DataTestSupport.h"

#include "data/lua/LuaScript.h"

#include <cstring>

namespace {

// Opens a fresh state in a fresh client folder for each test, so globals set by one script do not
// reach another test.
class LuaScriptTest : public ClientFolderTest {
  protected:
    void SetUp() override {
        ClientFolderTest::SetUp();
        lua.Open();
        ASSERT_TRUE(lua.IsOpen());
    }
    // Runs source directly, without the file layer, and clears the stack afterwards. The error
    // text is read from the top of the stack, where Lua leaves it on failure.
    void Run(const std::string& source) {
        ASSERT_EQ(luaL_dostring(lua.GetState(), source.c_str()), 0) << lua_tostring(lua.GetState(), -1);
        lua_settop(lua.GetState(), 0);
    }
    int Top() { return lua_gettop(lua.GetState()); }

    CLuaScript lua;
};

TEST_F(LuaScriptTest, CompiledChunkIsPreferredOverSource) {
    // Both files sit under the same name and set different values, so the global shows which one
    // ran.
    Write("data\\LuaFiles514\\Lua Files\\DataInfo\\PetInfo.lub", CompileChunk("which = 'compiled'"));
    Write("data\\LuaFiles514\\Lua Files\\DataInfo\\PetInfo.lua", "which = 'source'");
    Write("data\\LuaFiles514\\Lua Files\\DataInfo\\Only.lua", "only = 7");

    ASSERT_TRUE(lua.LoadFile("Lua Files\\DataInfo\\PetInfo", true, false));
    lua_getglobal(lua.GetState(), "which");
    EXPECT_STREQ(lua_tostring(lua.GetState(), -1), "compiled");
    lua_settop(lua.GetState(), 0);

    ASSERT_TRUE(lua.LoadFile("lua files\\datainfo\\only", true, false)); // names match in any case
    EXPECT_EQ(lua.GetGlobalNumber("only"), 7);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LuaScriptTest, FileRoutes) {
    // User files: no prefix, no "data\", disk only.
    Write("SaveData\\OptionInfo.lua", "opt = 3");
    // Data files without the "data\" flag are looked up with the prefix, as given.
    Write("LuaFiles514\\plain.lua", "plain = 4");
    EXPECT_TRUE(lua.LoadFile("SaveData\\OptionInfo", false, true));
    EXPECT_EQ(lua.GetGlobalNumber("opt"), 3);
    EXPECT_TRUE(lua.LoadFile("plain", false, false));
    EXPECT_EQ(lua.GetGlobalNumber("plain"), 4);
    // A user file is never looked for under "data\".
    Write("data\\SaveData\\Other.lua", "other = 5");
    // The file exists under "data\" only, so a fallback to that folder would turn this into a
    // success.
    EXPECT_FALSE(lua.LoadFile("SaveData\\Other", false, true));
    // Missing files fail silently.
    EXPECT_FALSE(lua.LoadFile("Lua Files\\Missing", true, false));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LuaScriptTest, LoadingTheSameFileRunsItAgain) {
    Write("data\\LuaFiles514\\count.lua", "n = (n or 0) + 1");
    EXPECT_TRUE(lua.LoadFile("count", true, false));
    EXPECT_TRUE(lua.LoadFile("count", true, false));
    // The first run turns nil into 1 and the second makes 2; a loader that skipped files it had
    // already run would leave 1.
    EXPECT_EQ(lua.GetGlobalNumber("n"), 2);
}

TEST_F(LuaScriptTest, BrokenScriptsAreReportedAndTheStateGoesOn) {
    struct Case {
        const char* file;
        std::string content;
        const char* expected;
    };
    // Each entry fails at a different stage: compiling, running, raising a value that is not text,
    // and reading damaged compiled chunks. The number after "buf" is the script line, so 3 points
    // at the assignment to a nil value.
    const Case cases[] = {
        {"syntax", "x = = 1", "[string \"buf\"]:1:"},
        {"runtime", "ok1 = 1\nlocal t = nil\nt.x = 1", "[string \"buf\"]:3:"},
        {"object", "error({})", "(error object is a table value)"},
        {"truncated", CompileChunk("y = 1").substr(0, 20), "unexpected end"},
        {"garbage", std::string("\033Lua\x51\x00\x01\x04\x08\x04\x08\x00", 12) + "zz", "buf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        boxes.clear();
        // Compiled Lua chunks begin with the escape byte, so the content decides which extension
        // the file gets.
        std::string ext = c.content.size() && c.content[0] == '\033' ? ".lub" : ".lua";
        Write(std::string("data\\LuaFiles514\\") + c.file + ext, c.content);
        EXPECT_FALSE(lua.LoadFile(c.file, true, false));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, c.file);
        EXPECT_NE(boxes[0].text.find(c.expected), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].text.back(), '\n');
        // A failed load must also take its error message off the stack.
        EXPECT_EQ(Top(), 0);
    }
    // What ran before the error stays; later scripts still run.
    EXPECT_EQ(lua.GetGlobalNumber("ok1"), 1);
    Write("data\\LuaFiles514\\fine.lua", "fine = 1");
    EXPECT_TRUE(lua.LoadFile("fine", true, false));
}

TEST_F(LuaScriptTest, ResultConversions) {
    Run(R"(
        function echo(v) return v end
        function num() return 42 end
        function nothing() end
        function tbl() return {} end
        function frac(x) return x end
        function two(a, b) return a * 10 + b end
        function flag(b) return b end
        function big() return 1e12 end
        function nan() return 0/0 end
        function numstr() return "12.7" end
    )");
    const char* s = "unset";
    EXPECT_TRUE(LuaCallFunction(&lua, "num", "d>s", 0, &s));
    EXPECT_STREQ(s, "42");
    EXPECT_TRUE(LuaCallFunction(&lua, "nothing", "d>s", 0, &s));
    // A missing result counts as nil, and nil as text gives a null pointer, so callers must check
    // before using it.
    EXPECT_EQ(s, nullptr);
    // Set again so that the null below can only come from the next call.
    s = "unset";
    EXPECT_TRUE(LuaCallFunction(&lua, "tbl", "d>s", 0, &s));
    EXPECT_EQ(s, nullptr);

    struct IntCase {
        const char* fn;
        double arg;
        int expected;
    };
    // Fractions are cut toward zero (-2.9 gives -2), values out of range stop at the nearest
    // 32-bit limit, and NaN gives 0. Text that reads as a number is converted first, so "12.7"
    // gives 12; a table gives 0.
    const IntCase ints[] = {
        {"frac", 2.9, 2},  {"frac", -2.9, -2}, {"big", 0, 2147483647},          {"nan", 0, 0},
        {"numstr", 0, 12}, {"tbl", 0, 0},      {"frac", -1e12, -2147483647 - 1}};
    for (const auto& c : ints) {
        // No case expects 99, so a result that was never written would show.
        int d = 99;
        EXPECT_TRUE(LuaCallFunction(&lua, c.fn, "l>d", c.arg, &d));
        EXPECT_EQ(d, c.expected) << c.fn << " " << c.arg;
    }

    int d = 0;
    // 4 * 10 + 2 = 42; swapped arguments would give 24.
    EXPECT_TRUE(LuaCallFunction(&lua, "two", "dd>d", 4, 2, &d));
    EXPECT_EQ(d, 42);

    double l = 0;
    EXPECT_TRUE(LuaCallFunction(&lua, "echo", "l>l", 1.25, &l));
    EXPECT_EQ(l, 1.25);
    EXPECT_TRUE(LuaCallFunction(&lua, "echo", "s>l", "nope", &l));
    // Text that is no number gives 0 and the call still succeeds, so the return value does not
    // tell a real 0 from a failed conversion.
    EXPECT_EQ(l, 0);

    // "b" takes the low byte of its integer.
    bool b = false;
    EXPECT_TRUE(LuaCallFunction(&lua, "flag", "b>b", 1, &b));
    EXPECT_TRUE(b);
    // 256 is 0x100 and its low byte is 0, so Lua receives false although the integer is not zero.
    EXPECT_TRUE(LuaCallFunction(&lua, "flag", "b>b", 256, &b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(LuaCallFunction(&lua, "flag", "b>b", true, &b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(LuaCallFunction(&lua, "echo", "d>b", 0, &b)); // 0 is true in Lua
    EXPECT_TRUE(b);
    // No result reads as false, in line with nil being false in Lua.
    EXPECT_TRUE(LuaCallFunction(&lua, "nothing", "d>b", 0, &b));
    EXPECT_FALSE(b);

    EXPECT_TRUE(LuaCallFunction(&lua, "echo", "s>s", std::string("text"), &s));
    EXPECT_STREQ(s, "text");
    EXPECT_EQ(Top(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LuaScriptTest, ArgumentsArriveInSignatureOrder) {
    Run(R"(
        function record(...)
            got = ""
            for i = 1, select('#', ...) do got = got .. type(select(i, ...)) .. "=" .. tostring(select(i, ...)) .. ";" end
            return got
        end
    )");
    const char* s = nullptr;
    // The returned text spells out type and value in order of arrival; 3 comes through as true
    // because its low byte is not zero.
    ASSERT_TRUE(LuaCallFunction(&lua, "record", "bdls>s", 3, -7, 0.5, "hi", &s));
    EXPECT_STREQ(s, "boolean=true;number=-7;number=0.5;string=hi;");
    // An integer for "l" is a number too; the "d" argument is a 32-bit integer.
    ASSERT_TRUE(LuaCallFunction(&lua, "record", "ld>s", 5, 0x100000001LL, &s));
    EXPECT_STREQ(s, "number=5;number=1;");
}

TEST_F(LuaScriptTest, SignaturesWithoutResults) {
    Run("function set(v) value = v end");
    lua_pushnumber(lua.GetState(), 123); // a value the caller keeps on the stack
    EXPECT_TRUE(LuaCallFunction(&lua, "set", "d", 5));
    // Without results the call removes only what it pushed, so the caller's 123 is still there.
    // The table form tested further down empties the stack instead.
    EXPECT_EQ(Top(), 1);
    // A ">" with no letters after it behaves like no ">" at all.
    EXPECT_TRUE(LuaCallFunction(&lua, "set", "d>", 6));
    EXPECT_EQ(Top(), 1);
    lua_settop(lua.GetState(), 0);
    EXPECT_EQ(lua.GetGlobalNumber("value"), 6);
}

TEST_F(LuaScriptTest, CallErrors) {
    Run("function fail() error('boom') end function one(x) return x end");
    // A name that is not defined reaches Lua as a call on nil, so it is reported like any other
    // runtime error, with the function name as the title.
    EXPECT_FALSE(LuaCallFunction(&lua, "missing", "d", 1));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "missing");
    EXPECT_NE(boxes[0].text.find("attempt to call a nil value"), std::string::npos);
    EXPECT_EQ(boxes[0].text.back(), '\n');

    boxes.clear();
    EXPECT_FALSE(LuaCallFunction(&lua, "fail", ""));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("boom"), std::string::npos);
    EXPECT_EQ(Top(), 0);

    // A long error text ends at 499 characters, its line feed cut with it.
    boxes.clear();
    // Level 0 keeps Lua from putting a source position in front, so the text is exactly 600
    // letters before it is cut.
    Run("function longfail() error(string.rep('e', 600), 0) end");
    EXPECT_FALSE(LuaCallFunction(&lua, "longfail", ""));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::string(499, 'e'));

    // An unknown letter is reported and takes no argument; the call goes on.
    boxes.clear();
    int d = 0;
    // Only 9 is passed for two letters: x is skipped, and d must still line up with the one value
    // and the one pointer.
    EXPECT_TRUE(LuaCallFunction(&lua, "one", "dx>d", 9, &d));
    EXPECT_EQ(d, 9);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "one");
    EXPECT_EQ(boxes[0].text, "invalid option (x)");

    // An unknown result letter is reported, writes nothing, but still passes its value over.
    boxes.clear();
    Run("function pair() return 1, 2 end");
    d = 0;
    // The function returns 1 and 2. The unknown q uses up the 1 without needing a pointer, so d
    // receives the 2 and the single pointer is enough.
    EXPECT_TRUE(LuaCallFunction(&lua, "pair", ">qd", &d));
    EXPECT_EQ(d, 2);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Top(), 0);

    // Arguments or result pointers that do not suit their letters are refused before Lua runs.
    boxes.clear();
    Run("calls = 0 function count(x) calls = calls + 1 return x end");
    EXPECT_FALSE(LuaCallFunction(&lua, "count", "s>d", 5, &d));
    EXPECT_FALSE(LuaCallFunction(&lua, "count", "d>d", 5)); // no result pointer
    EXPECT_FALSE(LuaCallFunction(&lua, "count", "dd", 5));  // too few arguments
    bool b = false;
    // A bool pointer does not suit "d", and writing an int through it would overrun it, so the
    // type is checked before the call.
    EXPECT_FALSE(LuaCallFunction(&lua, "count", "d>d", 5, &b));
    EXPECT_EQ(boxes.size(), 4u);
    // Still 0 after four refusals: the checks come before the function runs, so a refused call has
    // no side effects in Lua.
    EXPECT_EQ(lua.GetGlobalNumber("calls"), 0);
    EXPECT_EQ(Top(), 0);
}

// A function called every tick that fails the same way raises one box; another error text or
// another function raises its own.
TEST_F(LuaScriptTest, ACallFailingTheSameWayRaisesOneBox) {
    // An argument above 2 changes the error text. Level 0 leaves out the source position, so the
    // texts can be compared whole.
    Run("function hat(i) if i > 2 then error('no hat ' .. i, 0) end error('bad hat', 0) end");
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_FALSE(LuaCallFunction(&lua, "hat", "d", 1));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "hat");
    EXPECT_EQ(boxes[0].text, "bad hat\n");
    EXPECT_FALSE(LuaCallFunction(&lua, "hat", "d", 3));
    EXPECT_FALSE(LuaCallFunction(&lua, "hat", "d", 3));
    // Five failed calls give two boxes: three with "bad hat" share the first and two with "no hat
    // 3" share the second.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "no hat 3\n");
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaScriptTest, TableFunctions) {
    Run(R"(
        tblLapineDdukddakBox = { get_need_item_count = function(id) return id + 1 end }
        notATable = 5
    )");
    int d = 0;
    EXPECT_TRUE(LuaCallTableFunction(&lua, "tblLapineDdukddakBox", "get_need_item_count", "d>d", 41, &d));
    EXPECT_EQ(d, 42);
    EXPECT_EQ(Top(), 0);
    // Without results the table form empties the stack too.
    lua_pushnumber(lua.GetState(), 1);
    // The 1 pushed above does not survive this call, so callers must not keep values on the stack
    // across the table form.
    EXPECT_TRUE(LuaCallTableFunction(&lua, "tblLapineDdukddakBox", "get_need_item_count", "d", 1));
    EXPECT_EQ(Top(), 0);

    // One global is a number and the other is not defined; neither can be indexed as a table, and
    // both must fail with one box and a clean stack.
    for (const char* table : {"notATable", "undefinedTable"}) {
        boxes.clear();
        EXPECT_FALSE(LuaCallTableFunction(&lua, table, "get_need_item_count", "d>d", 1, &d));
        ASSERT_EQ(boxes.size(), 1u) << table;
        EXPECT_EQ(boxes[0].title, "get_need_item_count");
        EXPECT_EQ(Top(), 0);
    }
    boxes.clear();
    // The table exists but has no such key, which fails just as calling an undefined function
    // does.
    EXPECT_FALSE(LuaCallTableFunction(&lua, "tblLapineDdukddakBox", "absent", "d", 1));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(LuaScriptTest, Accessors) {
    Run(R"(
        num = 2.9  neg = -2.9  str = "12"  word = "abc"
        JobInheritTable = { [4001] = 1, ["Novice"] = 7.5, [5] = "x" }
    )");
    EXPECT_EQ(lua.GetGlobalNumber("num"), 2);
    EXPECT_EQ(lua.GetGlobalNumber("neg"), -2);
    EXPECT_EQ(lua.GetGlobalNumber("str"), 12);
    // Text that is no number gives -1, the same answer as a missing global, so callers cannot tell
    // the two apart.
    EXPECT_EQ(lua.GetGlobalNumber("word"), -1);
    EXPECT_EQ(lua.GetGlobalNumber("absent"), -1);
    EXPECT_TRUE(lua.IsTable("JobInheritTable"));
    EXPECT_FALSE(lua.IsTable("num"));
    // The second argument tells the type of the key that follows: 0 for a number, 1 for a string.
    // Another kind, such as 2 below, gives -1.
    EXPECT_EQ(lua.GetTableNumber("JobInheritTable", 0, 4001), 1);
    // 7.5 is cut to 7, the same way GetGlobalNumber turns 2.9 into 2.
    EXPECT_EQ(lua.GetTableNumber("JobInheritTable", 1, "Novice"), 7);
    EXPECT_EQ(lua.GetTableNumber("JobInheritTable", 0, 5), -1);
    EXPECT_EQ(lua.GetTableNumber("JobInheritTable", 0, 6), -1);
    EXPECT_EQ(lua.GetTableNumber("JobInheritTable", 2, 4001), -1);
    EXPECT_EQ(lua.GetTableNumber("num", 0, 1), -1);
    EXPECT_EQ(lua.GetTableNumber("JobInheritTable", 1, nullptr), -1);
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaScriptTest, GuardedGlobalsRaiseNoPanic) {
    // A script that makes reading undeclared globals an error, as "strict.lua" does.
    Run(R"(
        setmetatable(_G, { __index = function(t, k) error("variable '" .. k .. "' is not declared", 2) end })
        declared = 3
        guarded = setmetatable({}, { __index = function() error("no") end })
    )");
    EXPECT_EQ(lua.GetGlobalNumber("declared"), 3);
    // The metamethod raises an error on this read. Outside a protected call such an error would
    // reach Lua's panic handler and end the process, so the accessor has to catch it and answer
    // -1.
    EXPECT_EQ(lua.GetGlobalNumber("undeclared"), -1);
    EXPECT_FALSE(lua.IsTable("undeclared"));
    EXPECT_EQ(lua.GetTableNumber("guarded", 0, 1), -1);
    EXPECT_EQ(lua.GetTableNumber("undeclared", 0, 1), -1);
    // The accessors swallow the error, while the calls below report it in a box.
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(LuaCallFunction(&lua, "undeclared", "d", 1));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("not declared"), std::string::npos);
    EXPECT_FALSE(LuaCallTableFunction(&lua, "guarded", "f", "d", 1));
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaScriptTest, NoStateMeansNoAnswer) {
    CLuaScript closed;
    int d = 5;
    EXPECT_FALSE(LuaCallFunction(&closed, "f", "d>d", 1, &d));
    EXPECT_FALSE(LuaCallTableFunction(&closed, "t", "k", "d>d", 1, &d));
    EXPECT_FALSE(LuaCallFunction(nullptr, "f", "d"));
    EXPECT_EQ(d, 5);
    EXPECT_FALSE(closed.LoadFile("x", true, false));
    // Without a state the answer is 0, not the -1 that an open state gives for a missing global.
    EXPECT_EQ(closed.GetGlobalNumber("x"), 0);
    EXPECT_FALSE(closed.IsTable("x"));
    EXPECT_EQ(closed.GetTableNumber("x", 0, 1), 0);
    lua.Close();
    EXPECT_FALSE(lua.IsOpen());
    EXPECT_FALSE(LuaCallFunction(&lua, "print", ""));
    // Calls on a closed or null script fail without a box, unlike a failure inside an open state.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LuaScriptTest, OpenRegistersTheClientFunctions) {
    // Has to be set before Open, which calls it on the new state. The base fixture resets the
    // hooks in TearDown, so it does not leak into other tests.
    GetDataHooks().registerMainFunctions = [](lua_State* L) {
        lua_pushcfunction(L, [](lua_State* S) {
            lua_pushnumber(S, luaL_checknumber(S, 1) * 2);
            return 1;
        });
        lua_setfield(L, LUA_GLOBALSINDEX, "Twice");
    };
    lua.Open(); // reopening starts a fresh state
    int d = 0;
    EXPECT_TRUE(LuaCallFunction(&lua, "Twice", "d>d", 21, &d));
    EXPECT_EQ(d, 42);
    // A C function's argument error is a Lua error like any other.
    EXPECT_FALSE(LuaCallFunction(&lua, "Twice", "s>d", "x", &d));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("bad argument #1"), std::string::npos);
}

class NLuaStateTest : public ClientFolderTest {};

// Loader scripts define main, which returns a success flag and a text. RunMain loads the file,
// registers the loader's functions, calls main and puts the loader's name on any box.
TEST_F(NLuaStateTest, MainConvention) {
    Write("System/good.lub", CompileChunk("function main() Store(5) return true, 'good' end"));
    Write("System/refuse.lua", "function main() return false, 'bad id' end");
    Write("System/notext.lua", "function main() return true, 5 end");
    Write("System/nomain.lua", "x = 1");
    Write("System/broken.lua", "function main(");
    Write("System/raises.lua", "function main() error('inside') end");

    int stored = 0;
    // A Lua C function cannot capture variables, so the address of stored travels as an upvalue.
    // The variable is declared outside the block that holds the state, so it outlives each call to
    // Store.
    auto reg = [&stored](lua_State* L) {
        lua_pushlightuserdata(L, &stored);
        lua_pushcclosure(
            L,
            [](lua_State* S) {
                *static_cast<int*>(lua_touserdata(S, lua_upvalueindex(1))) =
                    static_cast<int>(luaL_checknumber(S, 1));
                return 0;
            },
            1);
        lua_setfield(L, LUA_GLOBALSINDEX, "Store");
    };
    {
        NLuaState state;
        ASSERT_TRUE(state.IsValid());
        // The file was written with a forward slash and is found with a backslash: both separate
        // folders in client paths.
        EXPECT_TRUE(
            state.RunMain("System\\good.lub", "CItemInfoMgr", NLuaState::FailWording::ErrorFound, reg));
        EXPECT_EQ(stored, 5);
        EXPECT_TRUE(boxes.empty());
    }
    struct Case {
        const char* path;
        NLuaState::FailWording wording;
        const char* text;
    };
    // The wording only changes how a text returned by main is introduced. The "notext" script
    // returns true and still fails, because the number 5 is not accepted as text.
    const Case cases[] = {
        {"System/refuse.lua", NLuaState::FailWording::ErrorFound, "error found :bad id"},
        {"System/refuse.lua", NLuaState::FailWording::ErrorColon, "error : bad id"},
        {"System/notext.lua", NLuaState::FailWording::ErrorFound, "second return value is not string..."},
        {"System/nomain.lua", NLuaState::FailWording::ErrorFound, "attempt to call a nil value"},
        {"System/broken.lua", NLuaState::FailWording::ErrorFound, "broken.lua"},
        {"System/raises.lua", NLuaState::FailWording::ErrorFound, "inside"},
        {"System/absent.lua", NLuaState::FailWording::ErrorFound, "cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        boxes.clear();
        // A new state for each case, so that a main defined by an earlier script cannot stand in
        // for the missing one in "nomain.lua".
        NLuaState state;
        EXPECT_FALSE(state.RunMain(c.path, "CTownInfoMgr", c.wording, nullptr));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "CTownInfoMgr");
        EXPECT_NE(boxes[0].text.find(c.text), std::string::npos) << boxes[0].text;
    }
}

// A script names its siblings as client paths, backslashes and any case, as the data does: its
// dofile, loadfile and io.open find them through the file layer, in a loader's state and in the
// main one alike (the main one with no hook of the game's installed).
class LuaFileLayerTest : public ClientFolderTest {
  protected:
    void SetUp() override {
        ClientFolderTest::SetUp();
        // This sibling defines a main of its own, so a script that includes it must define its
        // main afterwards or the wrong one would run.
        Write("System/part.lua", "function main() return true, 'good' end\nloaded = 1");
        Write("System/more.lua", "loaded = loaded + 10");
        Write("System/words.txt", "velmor");
    }
    /// Reaches each sibling once: `loaded` ends at 111.
    static constexpr const char* kReachSiblings =
        "dofile('System\\\\Part.LUA')\n"
        "local f = loadfile('system\\\\more.lua')\n"
        "if f then f() end\n"
        "local h = io.open('SYSTEM\\\\words.txt', 'r')\n"
        "if h then if h:read('*a') == 'velmor' then loaded = loaded + 100 end h:close() end\n";
};

TEST_F(LuaFileLayerTest, ALoadersScriptReachesItsSiblings) {
    // dofile sets loaded to 1, the loadfile chunk adds 10 and the io.open read adds 100, so a
    // wrong total shows which step failed: 101 means loadfile. main is added last and replaces the
    // one from "part.lua".
    Write("System/outer.lua",
          std::string(kReachSiblings) + "function main() return loaded == 111, 'good' end\n");
    NLuaState state;
    ASSERT_TRUE(state.IsValid());
    EXPECT_TRUE(
        state.RunMain("System\\outer.lua", "CTownInfoMgr", NLuaState::FailWording::ErrorFound, nullptr));
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
}

TEST_F(LuaFileLayerTest, TheMainStatesScriptsReachTheirSiblings) {
    CLuaScript lua;
    lua.Open();
    ASSERT_TRUE(lua.IsOpen());
    lua_State* L = lua.GetState();
    // Runs the same steps in the main state, here from a string instead of a file, so only the
    // sibling lookups touch the file layer.
    ASSERT_EQ(luaL_dostring(L, kReachSiblings), 0) << lua_tostring(L, -1);
    EXPECT_EQ(lua.GetGlobalNumber("loaded"), 111);
}

} // namespace
