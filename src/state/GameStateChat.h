#pragma once
/// Chat commands, emotions, the chat-ban log, chat windows and ignored accounts.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_chatState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateChat {
    CGameStateChat() = default;
    CGameStateChat(const CGameStateChat&) = delete;
    CGameStateChat& operator=(const CGameStateChat&) = delete;

    // ---- chat commands, their switches and the text checks of inputs (ChatCommands.cpp)
    void InitClientCommands();
    /// The code of a command word; 3 for a word the table does not have.
    int GetChatCommandCode(const std::string& word) const;
    /// The code of a typed line and its argument texts; answers where a free text starts (0 for
    /// plain chat), or -1.
    int ParseChatCommand(const char* line, int* code, std::array<std::string, 3>& texts);
    void GreetFriends(const char* text);
    static bool HasForbiddenChar(std::string_view text);
    static bool IsAsciiText(const char* text);
    static bool HasEdgeBlank(std::string_view text);
    // ---- emotion commands (Emotions.cpp)
    void InitEmotionCommands();
    bool IsEmotionCommand(const char* line) const;
    // ---- chat-ban log (ProhibitionLog.cpp)
    /// Appends the records of a "ProhibitionLog.gd" image; a record that does not fit ends reading.
    static void ParseProhibitionLog(const std::string& bytes, std::vector<ProhibitionLogEntry>& out);
    void LoadProhibitionLog();
    void AddProhibitionLogEntry(int targetId, int minutes);
    void GetChatBanMessage(int targetId, int minutes);
    std::string MakeProhibitionLogFile() const;
    void ExportProhibitionLog();
    // ---- what the main script state's functions fill (ScriptFunctions.cpp)
    struct SubChatWndDef {
        std::string name;
        std::array<uint8_t, 22> options{};
        int x = 0, y = 0, width = 0, height = 0;
    };
    /// The new definition's index, -1 when the chat window has its ten already.
    int AddSubChatWndDef(const char* tabState, const char* name, int x, int y, int width, int height);
    void SetSubChatWndOption(const char* tabState, int index, int option, int value);
    void AddMarkedId(int id);
    int CountChatBanEntries(int actorId);
    bool IsBlockedId(int charId) const;
    /// Whether the player refused this actor from the character menu: its chat and emotions are not
    /// shown.
    bool IsIgnoredActorId(uint32_t actorId) const { return IsBlockedId(static_cast<int>(actorId)); }
    int m_chatBanActorValue = 0; // the value last used by CountChatBanEntries
    std::vector<ProhibitionLogEntry> m_prohibitionLog;
    std::vector<std::pair<std::string, int>> m_chatCommandTable; // sorted by text
    std::vector<std::pair<std::string, int>> m_commandListTable;
    std::vector<std::string> m_shortCutList;          // the ten emotion shortcuts
    std::map<int, SubChatWndDef> m_subChatWndDefs[2]; // tab state "On", any other
    int m_whispersAwaitingResult = 0;
    std::vector<int> m_markedIds;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateChat& g_chatState;
