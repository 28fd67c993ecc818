#pragma once
/// Stand-in for the game state until it is built: the option values start-up and the main window
/// read, with their defaults, the install-folder record in the user's settings, and the start-up
/// loading of the item information, tip box, item tables and the main script state's data files.
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/ItemInfoMgr.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "data/tables/PartyBookingData.h"
#include "data/tables/TipBoxMgr.h"
#include "data/tables/WorldViewData.h"
#include "platform/text/Codepage.h"
#include "platform/fs/Fs.h"
#include "platform/window/MessageBox.h"
#include "platform/registry/Registry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace stand_in {
class CGameState {
  public:
    /// Defaults before the window exists; records the install folder for the launcher.
    void PreInit() {
        plat::Registry key;
        if (key.Create(plat::Registry::CurrentUser, "Software\\Quorvix\\VelmeriaOnline"))
            key.SetString("VelPath", plat::fs::CurrentFolder());
    }
    /// Item information, then the tip box (each failure is reported and start-up goes on), then the
    /// data tables and the start-up Lua files.
    void Init() {
        ++m_inits;
        m_startup.owns = true;
        CItemInfoMgr::CreateInstance();
        if (!g_itemInfoMgr || !g_itemInfoMgr->Load())
            plat::MessageBox("Error", "ItemInfo file Init", plat::MB_OK);
        CTipBoxMgr::CreateInstance();
        if (!g_tipBoxMgr || !g_tipBoxMgr->Load())
            plat::MessageBox("Error", "TipBox file Init", plat::MB_OK);
        LoadItemTables();
        LoadLuaFiles();
    }
    /// Opens the main script state once and runs the start-up files this stand-in knows of: the
    /// common functions, the party booking tables and the world view data.
    void LoadLuaFiles() {
        auto& lua = m_startup.lua;
        if (!lua) {
            lua = std::make_unique<CLuaScript>();
            lua->Open();
            GetDataHooks().mainScript = [this] { return m_startup.lua.get(); };
        }
        lua->LoadFile("Lua Files\\Common", true, false);
        lua->LoadFile("lua files\\seekparty\\party_booking_config", true, false);
        lua->LoadFile("lua files\\seekparty\\party_booking_function", true, false);
        m_partyBookingData.LoadMapInfoFromLua(lua.get());
        g_worldViewData.Reset(); // a test may initialise more than once
        LoadWorldViewData(lua.get());
    }
    bool LoadMapInfoTable() { return true; }
    /// The first worn item whose location meets the item's possible locations, or null.
    const CItemRecord* FindEquippedItem(const CItemRecord* item) const {
        if (!item)
            return nullptr;
        for (const CItemRecord& worn : m_equipped)
            if (worn.m_wearLocation & item->m_location)
                return &worn;
        return nullptr;
    }
    /// "유저인터페이스\\item\\" + the item table's resource name + ".bmp"; empty without a name.
    std::string GetItemBitmapName(const std::string& itemId, bool identified) const {
        const ITEM_DESC& d = FindItemDesc(std::atoi(itemId.c_str()));
        const char* res = identified ? d.identifiedResName : d.unidentifiedResName;
        if (!res || !*res)
            return std::string();
        return plat::codepage::K("유저인터페이스\\item\\") + res + ".bmp";
    }
    void SaveOptionInfo() { ++m_optionSaves; }
    int GetOptionValue(const std::string& key, int def) const {
        auto it = m_options.find(key);
        return it == m_options.end() ? def : it->second;
    }
    /// Copies a text with every '_' made a blank, stepping by character of the code page.
    void UnderscoreToSpace(const std::string& text, std::string& out) const {
        out = text;
        unsigned cp = plat::codepage::Current();
        const char* b = out.data();
        const char* e = b + out.size();
        for (const char* p = b; p < e; p = plat::codepage::CharNext(cp, p, e))
            if (*p == '_')
                out[static_cast<size_t>(p - b)] = ' ';
    }

    int m_bLockMouse = 0;
    int m_isFullScreen = 0;
    int m_screenWidth = 1024;
    int m_screenHeight = 768;
    int m_screenBitsPerPixel = 32;
    int m_savedResWidth = 1024; // the resolution the window position was saved with
    int m_savedResHeight = 768;
    int m_letterShortcutOn = 0;
    int m_letterShortcutSuspended = 0;
    unsigned m_selectedCharId = 0;
    std::string m_selectedServerName;
    std::map<std::string, int> m_options;
    int m_inits = 0, m_optionSaves = 0;
    int m_baseLevel3rdLimit = 175;
    /// Identity of the login: the account id and the 16-byte token of the server list, kept with a
    /// zero byte after it (the web jobs send it as text up to its first zero byte).
    uint32_t GetAccountId() const { return m_accountId; }
    std::string GetAuthToken() const {
        return std::string(m_authToken, strnlen(m_authToken, sizeof m_authToken));
    }
    uint32_t m_accountId = 0;
    char m_authToken[17] = {};
    // What the world scene reads: the player's cell, the companion, and the options.
    int m_playerPosX = 0, m_playerPosY = 0;
    int m_hasCompanion = 0;
    int m_companionCellX = 0, m_companionCellY = 0;
    int m_partyRefresh = 0;
    int m_pkRank[2] = {-1, -1};
    int m_isInstantCamera = 0;
    int m_cameraDistance = 300;
    int m_isEffectOn = 1;
    int m_isSoundOn = 1;
    /// The item comparison switch of the inventory window.
    int m_itemCompareOn = 0;
    std::vector<CItemRecord> m_equipped;
    CPartyBookingData m_partyBookingData;

    /// What the game state owns from its initialisation on: the main script state, the item
    /// information and the tip box; released when the game state is destroyed or replaced.
    struct StartupData {
        std::unique_ptr<CLuaScript> lua;
        bool owns = false;
        StartupData() = default;
        StartupData(StartupData&& o) noexcept : lua(std::move(o.lua)), owns(std::exchange(o.owns, false)) {}
        StartupData& operator=(StartupData&& o) noexcept {
            if (this != &o) {
                Release();
                lua = std::move(o.lua);
                owns = std::exchange(o.owns, false);
            }
            return *this;
        }
        ~StartupData() { Release(); }
        void Release() {
            if (owns) {
                CTipBoxMgr::DestroyInstance();
                CItemInfoMgr::DestroyInstance();
            }
            lua.reset();
            owns = false;
        }
    };
    StartupData m_startup;
};
inline CGameState g_gameState;
} // namespace stand_in
using stand_in::CGameState;
using stand_in::g_gameState;
