#pragma once
/// The data scripts, the external settings and the documents loaded at start-up.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_dataState` is the part of
/// `g_gameState`.
#include "data/tables/TextTable.h"
#include "state/GameStateTypes.h"

struct CGameStateData {
    CGameStateData() = default;
    CGameStateData(const CGameStateData&) = delete;
    CGameStateData& operator=(const CGameStateData&) = delete;

    // ---- start-up data (StartupData.cpp)
    /// The loader chain of start-up: text tables, XML documents, the data scripts, the defaults.
    void LoadDataFiles();
    /// Creates the data script state on first use and runs the data scripts in their order.
    void LoadLuaFiles();
    void InitStatusDefaults();
    // ---- external settings and script-fed value tables (ExternalSettings.cpp)
    void LoadExternalSettings();
    /// The settings script of a service, server type and edition; null when the service has none.
    static std::string GetExternalSettingsFile(int serviceType, int serverType, const std::string& edition);
    void LoadNavigationLua();
    void LoadTransparentItemInfo();
    /// Moves a user file from one folder of the client folder to another once; true when moved.
    static bool ChangeDirectoryOfDatas(const char* file, const char* oldFolder, const char* newFolder);
    void ReloadTextTables();
    /// Parses the three talk and skill documents from files; a missing one stays empty.
    void LoadXmlTables();
    std::unique_ptr<CLuaScript> m_luaScript;
    std::set<std::string> m_scriptTexts; // texts the scripts answered, kept for the record's life
    std::unique_ptr<CXmlNode> m_petTalkXml, m_monsterTalkXml, m_monsterSkillXml;
    CharArrayVector m_textTableBuffers;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateData& g_dataState;
