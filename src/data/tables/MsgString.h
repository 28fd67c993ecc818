#pragma once
/// The message strings: every interface text that is not game-world data, named by an id.
#include <cstdint>

constexpr int kMsgStringCount = 3534;

/// Fills the message table from "msgStringTable.txt" (ids without a field read "NO MSG").
void LoadMsgStringTable();
/// The text of an id, never null; ids out of range give "NO MSG : <id>". In the multi-language
/// mode texts other than chat commands carry the user language's charset tag in front.
const char* GetMsgString(int id);
/// The table's text without a tag; "NO MSG" for ids out of range.
const char* GetMsgStringRaw(int id);
/// Home service: swaps letters in place ('a' <-> 'z', 'A' <-> 'Z', 176 <-> 191 ...).
char* MirrorLetters(char* text);
/// Home service: the operator accounts drawn with the operator's body sprite.
bool IsOperatorAccount(uint32_t accountId);
/// Back to the state at program start: every id "NO MSG", no tagged texts (tests).
void ResetMsgStringTable();
