/*
 * Saves the history of the chat tabs as text files and picks a free name for each. SaveChatLogs
 * makes sure the folder exists, then hands the attached boxes and after them the detached ones to
 * WriteLog, which asks FreeLogName for a path, writes the lines and reports the path in the chat.
 * A tab that finds no free name or fails to write is skipped without a report, and the next one is
 * still tried.
 */
#include "ui/windows/chat/ChatLogs.h"

#include "file/LineFile.h"
#include "platform/fs/Fs.h"
#include "ui/Colours.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/chat/ChatTabs.h"
#include "ui/windows/chat/UISubChatHisWnd.h"
#include "ui/windows/dialogs/ValidFileName.h"

#include <cstdio>

namespace chat {

namespace {
constexpr const char* kFolder = "Chat";
constexpr int kLastNumber = 999;

void WriteLog(const std::string& name, const UIChatHisBox* box) {
    if (!box)
        return;
    const std::string path = FreeLogName(name);
    if (path.empty() || !box->WriteLinesToFile(path))
        return;
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    const std::string line = path + " is Saved.";
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(line.c_str()), kGreen, 0, 0);
}
} // namespace

std::string SafeFileName(const std::string& name) {
    std::string safe = MakeValidFileName(name);
    // The cast keeps bytes from 0x80 up, as in multi-byte names, from counting as negative and
    // being replaced where char is signed.
    for (char& c : safe)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '_';
    // True for an empty name as well, which becomes "_".
    if (safe.find_first_not_of('.') == std::string::npos)
        safe.insert(0, "_");
    return safe;
}

std::string FreeNumberedName(const std::string& base, const char* separator) {
    std::string path = base + ".txt";
    // The bare name is tried first, then 001, 002 and so on; once 999 is taken too, n reaches 1000
    // and the result is empty.
    for (int n = 1; plat::fs::Exists(path); ++n) {
        if (n > kLastNumber)
            return {};
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%03d.txt", n);
        path = base + (separator ? separator : "") + suffix;
    }
    return path;
}

std::string FreeLogName(const std::string& tabName) {
    return FreeNumberedName(std::string(kFolder) + "\\Chat_" + SafeFileName(tabName), "_");
}

void SaveChatLogs(const std::vector<UIChatHisBox*>& attachedBoxes) {
    if (!plat::fs::IsDirectory(kFolder) && !plat::fs::CreateDirectory(kFolder))
        return;
    // The position in the vector serves as the tab's key, so the boxes must come in key order.
    for (size_t i = 0; i < attachedBoxes.size(); ++i) {
        const ChatTabInfo* tab = FindTab(true, static_cast<int>(i));
        if (tab && !tab->name.empty())
            WriteLog(tab->name, attachedBoxes[i]);
    }
    // The windows are listed first: a line reported below may reach them while they are written.
    std::vector<std::pair<std::string, const UIChatHisBox*>> detached;
    for (const auto& [index, window] : g_windowMgr.m_subChatWnds)
        if (auto* sub = dynamic_cast<UISubChatHisWnd*>(window))
            detached.emplace_back(sub->GetTabName(), sub->m_historyBox);
    for (const auto& [name, box] : detached)
        WriteLog(name, box);
}

} // namespace chat
