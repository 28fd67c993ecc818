#pragma once
/// The administrators' chat auto-save: every chat line appended to a text file of the client's
/// "Chat" folder, one file per start of the saving.
#include <string>

struct ChatLogState {
    /// The file the lines go to; empty while no log was opened.
    std::string path;
    /// Lines appended since the log was opened.
    int lines = 0;
};
extern ChatLogState g_chatLog;

/// Picks the first free name of Chat.txt, Chat001.txt, Chat002.txt ... in the "Chat" folder (made
/// when missing); administrators (level 7) only. False when nothing was opened.
bool OpenChatLog();
/// Ends the saving while the auto-save switch is on (administrators only).
void CloseChatLog();
/// Appends the line, its terminating zero and "\r\n" to the log (administrators only). Earlier
/// lines are never rewritten, so a failed write loses at most this line.
void AppendChatLog(const char* text);
