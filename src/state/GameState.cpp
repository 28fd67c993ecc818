// The record's life: construction with the feature managers, the install-folder record and field
// defaults before the window exists, the start-up loading, the two clears and the teardown.
#include "state/GameState.h"

#include "3dlib/Font.h"
#include "Contents/Achievement/AchievementMgr.h"
#include "Contents/CheckAttendance/CheckAttendanceMgr.h"
#include "Contents/PetEvolution/PetEvolutionMgr.h"
#include "Contents/PrivateAirplane/PrivateAirplaneMgr.h"
#include "Contents/TimeScheduler/Schedules.h"
#include "app/ClientInfo.h"
#include "app/XmlNode.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/ItemInfoMgr.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MapPropertyMgr.h"
#include "data/tables/TipBoxMgr.h"
#include "data/tables/WorldViewData.h"
#include "mode/game/GameMode.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/sns/ConnectSnsMgr.h"
#include "world/SignBoard.h"

// Holds the single client record and runs its life from static construction to program exit. The
// references after it are views of the same object, so a write through one part is seen through
// g_gameState at once. The constructor makes the managers that need no client folder, and
// CreateFeatureMgrs adds the script-fed ones later. PreInit then sets defaults and drops the
// script state, so it has to come before Init, which loads tables, data files, options and, for
// service 0, the fonts. The destructor releases the managers made along these steps.
CGameState g_gameState;
// The parts of the record, bound to its base objects (constant initialisation: usable before any
// start-up code runs).
CGameStateIdentity& g_identityState = g_gameState;
CGameStateCharacter& g_characterState = g_gameState;
CGameStateLogin& g_loginState = g_gameState;
CGameStatePlayer& g_playerState = g_gameState;
CGameStatePosition& g_positionState = g_gameState;
CGameStateWallet& g_walletState = g_gameState;
CGameStateLevels& g_levelState = g_gameState;
CGameStateMap& g_mapState = g_gameState;
CGameStateClock& g_clockState = g_gameState;
CGameStateOptions& g_optionState = g_gameState;
CGameStateDisplay& g_displayState = g_gameState;
CGameStateData& g_dataState = g_gameState;
CGameStateItems& g_itemState = g_gameState;
CGameStateShops& g_shopState = g_gameState;
CGameStateEquip& g_equipState = g_gameState;
CGameStateParty& g_partyState = g_gameState;
CGameStateSkills& g_skillState = g_gameState;
CGameStateCompanions& g_companionState = g_gameState;
CGameStateAchievements& g_achievementState = g_gameState;
CGameStateShortcuts& g_shortcutState = g_gameState;
CGameStateChat& g_chatState = g_gameState;
CGameStateJobs& g_jobState = g_gameState;
CGameStateSprites& g_spriteState = g_gameState;
CGameStateOptionBits& g_optionBitState = g_gameState;
CGameStateHelpers& g_helperState = g_gameState;
CGameStateWindows& g_windowState = g_gameState;
CGameStateScene& g_sceneState = g_gameState;

namespace {

/// The operator's portal page the embedded font loader keeps for the home service.
constexpr const char* kPortalAddress = "https://www.velmeria.example/";

// Init loads these in this order for service 0 only, and the first missing file stops start-up.
constexpr const char* kEmbeddedFonts[] = {
    "RixSquirrel_10.eot", "RixLoveangel_10.eot", "RixNHCgogo_10.eot",
    "RixDiary_10.eot",    "RixMiniHeart_10.eot", "RixFreshman_10.eot",
    "RixKid_10.eot",      "RixMagic_10.eot",     "RixJJangu_10.eot",
};

// A manager that cannot be made is reported and start-up goes on without it; the failure is not
// passed to the caller.
template <class Mgr> void CreateFeatureMgr(const char* failText) {
    if (!Mgr::CreateInstance())
        plat::MessageBox("Error", failText, plat::MB_OK);
}

} // namespace

CGameState::CGameState() {
    // The Lua-fed managers that came first read their files in CreateFeatureMgrs.
    CreateFeatureMgr<CSignBoardMgr>("InstanceCSignBoardMgr file init");
    // This manager is made by a free function, so it cannot go through the template and repeats
    // its check by hand.
    if (!InstanceCConnectSnsMgr())
        plat::MessageBox("Error", "InstanceCConnectSnsMgr file init", plat::MB_OK);
    CreateFeatureMgr<CTagCodec>("InstanceCTagMgr file init");
    // The display-device enumeration that followed here has nothing to find on our device layer.
}

void CGameState::CreateFeatureMgrs() {
    if (m_featureMgrsMade)
        return; // a second creation would fail against the first and show its boxes again
    // Set before the managers are made, so a failed creation is not tried again by a later call
    // either.
    m_featureMgrsMade = true;
    CreateFeatureMgr<CPetEvolutionMgr>("CPetEvolutionMgr file Init");
    CreateFeatureMgr<CAchievementMgr>("CAchievementMgr file init");
    CPrivateAirplaneMgr::CreateInstance();
    CCheckAttendanceMgr::CreateInstance();
}

CGameState::~CGameState() {
    if (m_luaScript) {
        m_luaScript->Close();
        m_luaScript.reset(); // the data layer's hook then answers null
    }
    for (auto& [key, small] : m_smallMaps)
        small.clear();
    m_smallMaps.clear();
    // Same condition as in Init, which creates the font loader for service 0 only.
    if (g_serviceType == 0)
        CEmbedFont::DestroyInstance();
    CItemInfoMgr::DestroyInstance();
    CPetEvolutionMgr::DestroyInstance();
    CAchievementMgr::DestroyInstance();
    CSignBoardMgr::DestroyInstance();
    CConnectSnsMgr::DestroyInstance();
    CTagCodec::DestroyInstance();
    CPrivateAirplaneMgr::DestroyInstance();
    CCheckAttendanceMgr::DestroyInstance();
    CTipBoxMgr::DestroyInstance();
}

// Starts or stops the repeated name request for one character. The schedule is looked up by its
// type and the character id, which keeps it to one request per character however often this is
// called with true. Id 0 is ignored, as is any call made before the scheduler exists.
void CGameStateCompanions::SetNameRetry(bool on, uint32_t charId) {
    if (charId == 0 || !g_timeScheduler)
        return;
    CSchedule* retry = g_timeScheduler->FindSchedule(CReqNameByGidSchedule::kTypeTag, charId);
    if (on) {
        if (retry)
            return;
        // Handed to the scheduler right away; this class keeps no pointer and finds the schedule
        // again by its id when it has to stop it.
        auto* schedule = new CReqNameByGidSchedule(CTimeScheduler::Now(), 5, CSchedule::REPEAT);
        schedule->characterId = charId;
        g_timeScheduler->AddSchedule(schedule);
    } else if (retry) {
        // Only switched off here, not removed or deleted, so the scheduler's own list is left
        // untouched.
        retry->active = false;
    }
}

// Packs a date and time into milliseconds, with every month counted as 31 days and the year as
// 372. The day number therefore rises with the date but skips: 30 April gives 4 * 31 + 30 = 154
// and 1 May gives 5 * 31 + 1 = 156. The hour is moved nine ahead. The products exceed 32 bits and
// wrap, so the result is a value modulo 2^32 and not a date that can be read back.
uint32_t CGameStateClock::GetUtcStamp() {
    const plat::DateTime t = plat::SystemTime();
    // Keeps the low byte of the year: 2024 becomes 232.
    const uint32_t year = t.year & 0xFF;
    uint32_t v = year * 372u + t.month * 31u + t.day;
    v = v * 86400u + (t.hour + 9u) * 3600u + t.minute * 60u + t.second;
    return v * 1000u + t.milliseconds;
}

// The arguments run from layer 2 down to layer 0. Only the value 1 resets a layer to -1; anything
// else leaves it as it is.
void CGameStatePlayer::ResetLayeredValues(int layer2, int layer1, int layer0) {
    if (layer2 == 1)
        m_actionSetLayers[2] = -1;
    if (layer1 == 1)
        m_actionSetLayers[1] = -1;
    if (layer0 == 1)
        m_actionSetLayers[0] = -1;
}

void CGameState::PreInit() {
    // The folder is the program path up to and including its last slash: "C:/Games/client.exe"
    // gives "C:/Games/".
    std::string folder = plat::fs::ProgramPath();
    folder.erase(folder.find_last_of('/') + 1); // keeps the separator; nothing when there is none
    plat::Registry key;
    // When the key cannot be created the folder is simply not recorded, and start-up continues.
    if (key.Create(plat::Registry::CurrentUser, "Software\\Quorvix\\VelmeriaOnline"))
        key.SetString(g_serverType == 1 ? "TolmarPath" : "VelPath",
                      plat::codepage::FromUtf8(folder, plat::fs::NameCodePage()));

    m_mapType = 0;
    m_accountId = 0;
    m_nShortcutPage = 0;
    // The difference between the stamp and the running millisecond counter. Adding a later TimeMs
    // to it gives the stamp for that moment without reading the calendar again.
    m_timeBase = GetUtcStamp() - plat::TimeMs();
    m_petActorId = -1;
    m_homunId = m_mercId = -1;
    m_homunMax = 999999;
    m_homunName.clear();
    m_mercName.clear();
    m_spiritId = -1;
    InitPetEmotionTable();
    m_lastTalkTime = static_cast<int>(plat::TimeMs());
    m_memorialValues[0] = 0;
    m_memorialValues[1] = -1;
    m_instanceName.clear();
    m_subChatWndDefs[0].clear();
    m_subChatWndDefs[1].clear();
    // Anything loaded into the script state is lost here, so this must not run after the data
    // files have been loaded.
    m_luaScript.reset();
    ClearCashShopTabs();
    for (CItemRecord& a : m_attachments)
        a.Clear();
    // These two lists are static members of CGameMode and not part of the record, so they have to
    // be emptied separately.
    CGameMode::s_statusIds.clear();
    CGameMode::s_statusRecords.clear();
    if (CMapPropertyMgr* props = CMapPropertyMgr::GetInstance())
        props->Clear();
    ClearStoreSearchResults();
    m_storeSearchConfirmOpen = 0;
    m_storeSearchWndOpen = 0;
    ResetLayeredValues(1, 1, 1);
    m_mapAchievementState.clear();
    m_vecTitleIds.clear();
    m_markedIds.clear();
    m_vecTrackedAchievements.clear();
    std::fill(std::begin(m_achievementCounters), std::end(m_achievementCounters), 0);
    LoadProhibitionLog();
}

// Missing item or tip data is reported and start-up carries on; only a missing font file makes
// this return false.
bool CGameState::Init() {
    CItemInfoMgr::CreateInstance();
    if (!g_itemInfoMgr || !g_itemInfoMgr->Load())
        plat::MessageBox("Error", "ItemInfo file Init", plat::MB_OK);
    CTipBoxMgr::CreateInstance();
    if (!g_tipBoxMgr || !g_tipBoxMgr->Load())
        plat::MessageBox("Error", "TipBox file Init", plat::MB_OK);
    // The original's timer counted from the machine's start, so every start drew its own
    // sequence; ours counts from the program's start, so the time of day goes into the seed too.
    plat::SeedRandom(plat::TimeMs() + static_cast<uint32_t>(plat::WallClock()));
    LoadDataFiles();
    LoadOptionInfo();
    // The embedded fonts belong to service 0, so start-up is complete here for all other services.
    if (g_serviceType != 0)
        return true;
    CEmbedFont::CreateInstance();
    if (g_embedFont)
        g_embedFont->SetSiteString(kPortalAddress);
    for (const char* name : kEmbeddedFonts) {
        void* reference = nullptr;
        // A missing file has been reported ("%s 파일 없음!" with its path); start-up ends.
        if (CEmbedFont::LoadFontFile(&reference, name) == -2)
            return false;
    }
    return true;
}

// Empties the lists tied to a character: shops, exchange, storage, skills, friends and party.
// Inventory and worn items are left alone; ClearInventoryAndEquipment handles those.
void CGameState::ClearCharacterLists() {
    m_purchaseList.clear();
    m_sellList.clear();
    m_npcShopList.clear();
    m_exchangeMoney = 0;
    // Setting the count to 0 leaves the other fields of the record in place, so code reading these
    // slots has to check the count first. The attachments below are treated the same way, whereas
    // PreInit clears them completely.
    for (CItemRecord& r : m_exchangeSlots)
        r.m_count = 0;
    for (CItemRecord& r : m_exchangeOtherSlots)
        r.m_count = 0;
    m_storageList.clear();
    m_skillList.clear();
    m_friendList.clear();
    m_partyList.clear();
    m_partyOption = 0;
    m_partyName.clear();
    for (CItemRecord& a : m_attachments)
        a.m_count = 0;
}

// Clears the regular worn slots directly, without the window update that ClearEquipment requests.
// The extra, viewed and swap sets and the ammunition index keep their contents.
void CGameState::ClearInventoryAndEquipment() {
    m_inventoryList.clear();
    m_pingSamples.clear();
    for (CItemRecord& r : m_equipSlots)
        r.Clear();
}

void CGameState::ClearStatusPointValues() {
    std::fill(std::begin(m_statusPointValues), std::end(m_statusPointValues), 0);
}
