#pragma once
// A client folder in a fresh temporary directory (made current), a recorder of message boxes, and
// writers of loose data files and compiled Lua chunks.
#include "data/DataHooks.h"
#include "platform/fs/Fs.h"
#include "platform/window/MessageBox.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <string>
#include <vector>

struct RecordedBox {
    std::string title, text;
};

class ClientFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vel_data_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_oldCwd = plat::fs::CurrentFolder();
        ASSERT_TRUE(plat::fs::SetCurrentFolder(m_dir));
        plat::SetMessageBoxHandler([this](const std::string& title, const std::string& text, unsigned) {
            boxes.push_back({title, text});
            return plat::IDOK;
        });
        GetDataHooks() = DataHooks{};
    }
    void TearDown() override {
        plat::SetMessageBoxHandler(nullptr);
        GetDataHooks() = DataHooks{};
        plat::fs::SetCurrentFolder(m_oldCwd);
        plat::fs::RemoveTree(m_dir);
    }

    /// Writes a file at a client path (folders made as needed).
    void Write(const std::string& path, const std::string& content) {
        std::string folder;
        for (size_t i = 0; i < path.size(); ++i) {
            if (path[i] == '\\' || path[i] == '/') {
                folder = path.substr(0, i);
                plat::fs::CreateDirectory(folder);
            }
        }
        ASSERT_TRUE(plat::fs::WriteFileAtomic(path, content.data(), content.size())) << path;
    }

    std::vector<RecordedBox> boxes;

  private:
    std::string m_dir, m_oldCwd;
};

/// Compiles Lua source into a chunk as the compiler would write it.
inline std::string CompileChunk(const std::string& source) {
    lua_State* L = luaL_newstate();
    std::string out;
    if (luaL_loadbuffer(L, source.data(), source.size(), "chunk") == 0) {
        lua_dump(
            L,
            [](lua_State*, const void* p, size_t n, void* ud) {
                static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
                return 0;
            },
            &out);
    }
    lua_close(L);
    return out;
}
