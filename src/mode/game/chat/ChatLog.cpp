#include "mode/game/chat/ChatLog.h"

#include "mode/game/chat/CmdSwitches.h"
#include "platform/fs/Fs.h"
#include "state/GameStateLogin.h"

#include <cstdio>
#include <cstring>

ChatLogState g_chatLog;

namespace {
constexpr int kAdminLevel = 7;
constexpr const char* kFolder = "Chat";
} // namespace

bool OpenChatLog() {
    if (!g_loginState.IsAdminAccount(kAdminLevel))
        return false;
    g_chatLog.lines = 0;
    if (!plat::fs::IsDirectory(kFolder) && !plat::fs::CreateDirectory(kFolder))
        return false;
    std::string path = std::string(kFolder) + "\\Chat.txt";
    for (int n = 1; plat::fs::Exists(path); ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "\\Chat%03d.txt", n);
        path = kFolder + std::string(name);
    }
    g_chatLog.path = path;
    return true;
}

void CloseChatLog() {
    // Every line opens the log and closes it again, so nothing is left open here; the name stays,
    // so that the next map's lines go on in the same log for as long as saving is on.
}

void AppendChatLog(const char* text) {
    // Closing the log by turning saving off finds the switch already off and keeps the path, so
    // the switch itself decides whether a line is saved.
    if (!text || !g_cmdSwitches.chatAutoSave || !g_loginState.IsAdminAccount(kAdminLevel) ||
        g_chatLog.path.empty())
        return;
    ++g_chatLog.lines;
    std::string line(text, std::strlen(text) + 1);
    line += "\r\n";
    plat::fs::AppendFile(g_chatLog.path, line.data(), line.size());
}
