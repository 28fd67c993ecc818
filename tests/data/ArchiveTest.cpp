/*
 * Checks that Lua scripts and text tables load through the file layer from a generated archive.
 * Each test packs its entries into an archive in the temporary client folder, may add loose files
 * beside it, and then loads by client name. Where one name has several sources they hold different
 * values, so the value read back tells which source won. The file manager and the message table
 * are global, so both are reset around each test.
 */
#include "DataTestSupport.h"

#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "data/tables/TextTable.h"
#include "data/tables/WordFilter.h"
#include "file/FileMgr.h"
#include "file/GPakWriter.h"

namespace {

// Scripts and tables read from a generated archive, in the file layer's search order.
class ArchiveDataTest : public ClientFolderTest {
  protected:
    // The base goes first, as it makes the fresh folder current. Loose reading is switched off so
    // that the archive is searched first.
    void SetUp() override {
        ClientFolderTest::SetUp();
        g_fileMgr.RemoveAllPaks();
        g_fileMgr.SetReadFolder(false);
        ResetMsgStringTable();
    }
    // The archive is dropped before the base deletes the folder that holds it.
    void TearDown() override {
        g_fileMgr.RemoveAllPaks();
        ResetMsgStringTable();
        ClientFolderTest::TearDown();
    }
    // The archive lands in the current folder, which the base fixture made temporary. A failed
    // ASSERT here ends only this helper; the test itself goes on.
    void MakePak(std::initializer_list<std::pair<const char*, std::string>> entries) {
        CGPakWriter w(0x200);
        for (auto& [name, content] : entries)
            w.Add(name, content);
        ASSERT_TRUE(w.WriteFile("data.qpk"));
        ASSERT_TRUE(g_fileMgr.AddPak("data.qpk"));
    }
};

TEST_F(ArchiveDataTest, ScriptsFromTheArchive) {
    MakePak({
        {"data\\LuaFiles514\\Lua Files\\DataInfo\\PetInfo.lub", CompileChunk("pet = 'archive chunk'")},
        {"data\\LuaFiles514\\Lua Files\\DataInfo\\PetInfo.lua", "pet = 'archive source'"},
        {"data\\LuaFiles514\\Lua Files\\Both.lua", "both = 1"},
        {"data\\LuaFiles514\\Lua Files\\Broken.lua", "x = = 1"},
        {"LuaFiles514\\Plain.lua", "plain = 1"},
        {"data\\SaveData\\OptionInfo.lua", "option = 1"},
        {"SaveData\\OptionInfo.lua", "option = 2"},
    });
    // The loose copy sets 2 and the archived one 1, so the number shows which was read.
    Write("data\\LuaFiles514\\Lua Files\\Both.lua", "both = 2");
    Write("data\\LuaFiles514\\Lua Files\\LooseOnly.lua", "loose = 1");

    CLuaScript lua;
    lua.Open();
    ASSERT_TRUE(lua.LoadFile("Lua Files\\DataInfo\\PetInfo", true, false));
    lua_getglobal(lua.GetState(), "pet");
    EXPECT_STREQ(lua_tostring(lua.GetState(), -1), "archive chunk");
    lua_settop(lua.GetState(), 0);

    // The archive comes before the loose folder, which still serves what the archive lacks.
    ASSERT_TRUE(lua.LoadFile("Lua Files\\Both", true, false));
    EXPECT_EQ(lua.GetGlobalNumber("both"), 1);
    ASSERT_TRUE(lua.LoadFile("Lua Files\\LooseOnly", true, false));
    EXPECT_EQ(lua.GetGlobalNumber("loose"), 1);
    // With this flag the loose folder is searched first, and the same call now gives 2.
    g_fileMgr.SetReadFolder(true);
    ASSERT_TRUE(lua.LoadFile("Lua Files\\Both", true, false));
    EXPECT_EQ(lua.GetGlobalNumber("both"), 2);
    g_fileMgr.SetReadFolder(false);

    // Without the data flag the name is looked up as given, in the archive too.
    ASSERT_TRUE(lua.LoadFile("Plain", false, false));
    EXPECT_EQ(lua.GetGlobalNumber("plain"), 1);
    // User files come from disk only.
    EXPECT_FALSE(lua.LoadFile("SaveData\\OptionInfo", false, true));
    Write("SaveData\\OptionInfo.lua", "option = 3");
    ASSERT_TRUE(lua.LoadFile("SaveData\\OptionInfo", false, true));
    EXPECT_EQ(lua.GetGlobalNumber("option"), 3);
    EXPECT_TRUE(boxes.empty());

    // A script that is found but does not compile raises a box, titled with the name as the caller
    // gave it.
    EXPECT_FALSE(lua.LoadFile("Lua Files\\Broken", true, false));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Lua Files\\Broken");
}

TEST_F(ArchiveDataTest, TablesFromTheArchive) {
    MakePak({
        {"data\\msgStringTable.txt", "Yes#No#\r\n"},
        {"data\\manner.txt", "foo\r\n"},
        {"data\\numbers.txt", "1 2 "},
    });
    LoadMsgStringTable();
    // Each "#" ends an entry and numbering starts at 0, so 1 is the second text.
    EXPECT_STREQ(GetMsgString(1), "No");
    CWordFilter filter;
    ASSERT_TRUE(filter.Load("manner.txt"));
    EXPECT_FALSE(filter.IsClean("a foo"));
    std::vector<int> numbers;
    ASSERT_TRUE(LoadNumberTable(numbers, "numbers.txt"));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
}

} // namespace
