#pragma once
/// The one record of what the client knows about the account, its character and the surroundings
/// between packets (`g_gameState`): its member groups in order, construction, start-up, the clears and
/// teardown, the item, shop, exchange and equipment lists, the server clock and the small queries.
/// The operations live in one source file per topic beside this header.
#include "data/tables/ItemRecord.h"
#include "data/tables/PartyBookingData.h"
#include "data/tables/TextTable.h"
#include "state/AccountValues.h"
#include "state/SceneValues.h"
#include "state/StateTypes.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CActRes;
class CGameActor;
class CRes;
class CLuaScript;
class CMotion;
class CXmlNode;

using ItemList = std::list<CItemRecord>;
using ItemSlots = std::array<CItemRecord, 10>;

/// One item found by the vending-store search, with the shop that offers it.
struct CStoreSearchResult {
    uint32_t m_storeId = 0;
    uint32_t m_accountId = 0;
    char m_shopName[80] = {};
    uint32_t m_price = 0;
    uint32_t m_count = 0;
    CItemRecord m_item;
};

class CGameState {
  public:
    static constexpr int kAmmoSlot = 15;
    static constexpr int kAmmoLocation = 0x8000;
    static constexpr int kMaxPlayerSkillId = 5073;

    CGameState();
    ~CGameState();
    CGameState(const CGameState&) = delete;
    CGameState& operator=(const CGameState&) = delete;

    // ---- start-up and clears (GameState.cpp)
    /// Makes the managers whose tables a Lua data file of the client folder fills (pet evolution,
    /// achievements, private airplane, attendance), with the boxes of a failed one. Start-up calls it
    /// once it runs in the client folder; later calls do nothing. The record itself is built at
    /// static initialisation, where no file of the client folder can be read yet.
    void CreateFeatureMgrs();
    void PreInit();
    /// False when a file start-up cannot do without is missing (the caller ends the program, exit 0).
    bool Init();
    void ClearCharacterLists();
    void ClearInventoryAndEquipment();
    void ClearStatusPointValues();
    const std::string& GetCharName() const { return m_charName; }
    void SetCharName(const std::string& name) { m_charName = name; }
    /// Milliseconds of the home service's day counted with 31-day months and 372-day years (wraps).
    static uint32_t GetUtcStamp();
    void ResetLayeredValues(int layer2, int layer1, int layer0);

    /// The login's account id and the 16-byte token of the server list, as text up to its first zero.
    uint32_t GetAccountId() const { return m_accountId; }
    std::string GetAuthToken() const {
        return std::string(m_authToken, strnlen(m_authToken, sizeof m_authToken));
    }

    // ---- start-up data (StartupData.cpp)
    /// The loader chain of start-up: text tables, XML documents, the data scripts, the defaults.
    void LoadDataFiles();
    /// Creates the data script state on first use and runs the data scripts in their order.
    void LoadLuaFiles();
    void InitStatusDefaults();
    /// "MapInfoTable.scp" into the map-property matrix; false when the file is missing.
    bool LoadMapInfoTable();
    /// The values of a "MapInfoTable.scp" text as (map type, property, value), in file order.
    static void ParseMapInfoTable(std::string_view text, std::vector<std::array<int, 3>>& out);

    // ---- map tables and their lookups (MapTables.cpp)
    struct MapRect {
        int left = 0, top = 0, right = 0, bottom = 0, valid = 0;
    };
    using TextPair = std::pair<const char*, const char*>;
    struct MapValues {
        std::string name;
        std::vector<std::string> values;
    };
    bool LoadMp3NameTable();
    bool LoadMapNameTable();
    bool LoadIndoorMapTable();
    bool LoadViewPointTable();
    bool LoadFogParameterTable();
    bool LoadMapPosTable();
    bool LoadMinimapExceptionTable();
    bool LoadBuyingStoreItemList();
    /// Records of `width` '#'-ended fields of a text; a line break drops the field begun so far.
    static void ParseRecordTable(std::string_view text, size_t width, std::vector<MapValues>& out);
    /// The map-position file's groups; false when the group count is refused (no groups then) or a
    /// record named a group outside it (that record is skipped).
    bool ParseMapPosTable(std::string_view text);
    /// The name an instanced copy of a map stands for.
    static std::string ApplyInstanceRule(std::string_view name);
    const char* GetRswName(const char* name);
    std::string GetMapDisplayName(const char* mapFileName) const;
    std::string GetMapBgmName(const char* mapFileName) const;
    std::string GetCurrentMapDisplayName() const;
    bool IsIndoorMap(const char* mapName) const;
    const std::vector<std::string>& GetViewPoint(const char* mapName, int* found) const;
    const std::vector<std::string>& GetFogParameterText(const char* mapName, int* found) const;
    bool IsMinimapAllowed() const;
    int IsMapTypeProperty19() const;
    int IsMapTypeProperty17() const;
    int IsMapTypeProperty16() const;
    int IsMapTypeProperty18() const;
    int IsMapTypeProperty9() const;
    int IsMapTypeProperty15() const;

    // ---- option values and the option file (Options.cpp)
    void LoadOptionInfo();
    void SaveOptionInfo();
    int GetOptionValue(const std::string& key, int def) const;
    float GetOptionValueFloat(const std::string& key, float def) const;
    std::string GetOptionValueText(const std::string& key, const std::string& def) const;
    int GetDefaultOptionValue(const std::string& key, int def) const;
    float GetDefaultOptionValueFloat(const std::string& key, float def) const;
    std::string GetDefaultOptionValueText(const std::string& key, const std::string& def) const;
    /// One option line in the file's form; texts are written as Lua strings.
    static std::string WriteOptionInt(const std::string& key, int value);
    static std::string WriteOptionFloat(const std::string& key, float value);
    static std::string WriteOptionText(const std::string& key, const std::string& value);
    /// The 41 option lines the file gets after the scripts' own part.
    std::string MakeOptionLines() const;

    // ---- hot keys (HotKeys.cpp): every read asks the data scripts
    HOTKEY_INFO GetHotKey(int list, int entry) const;
    int GetHotKeyListSize(int list) const;
    /// The entries of list 1 that are not offered, among an answered size.
    static int CountHiddenHotKeys(int list, int answeredSize);
    bool ResetHotKeys();

    // ---- external settings and script-fed value tables (ExternalSettings.cpp)
    void LoadExternalSettings();
    /// The settings script of a service, server type and edition; null when the service has none.
    static std::string GetExternalSettingsFile(int serviceType, int serverType, const std::string& edition);
    void LoadNavigationLua();
    void LoadTransparentItemInfo();
    void InitShadowFactors();

    // ---- actor lookups, predicates and small accessors (ActorLookups.cpp)
    bool HasStatus(int statusId) const;
    bool IsStatusActive(int statusId) const;
    bool IsAdminAccount(int level) const;
    static bool IsHiddenNameSkill(int skillId) { return skillId >= 291 && skillId <= 303; }
    static bool IsZeroOrFour(int value) { return value == 0 || value == 4; }
    static bool GetFixedNpcName(int /*job*/, char* /*out*/) { return false; }
    void SetStartPosition(int x, int y, int direction);
    void SetSex(int sex);
    void OnHpSpChanged();
    /// The player's HP and SP: a value that differs from the stored one is stored and
    /// `OnHpSpChanged` runs.
    void SetHp(int value);
    void SetMaxHp(int value);
    void SetSp(int value);
    void SetMaxSp(int value);
    /// Experience as the packets carry it, two 32-bit halves (low, high); the windows redraw.
    void SetBaseExp(uint32_t low, uint32_t high);
    void SetJobExp(uint32_t low, uint32_t high);
    static int* SetOptionBit6(int* options);
    void FindShopSetupItem(CItemRecord& out, int inventoryIndex) const;
    void SetShopSetupItemCount(int n, int count);
    void SetShopSetupItemPrice(int n, int price);
    void FindPurchaseItem(CItemRecord& out, const std::string& itemIdText) const;
    void FindStorageItem(CItemRecord& out, int inventoryIndex) const;
    void GetStorageItemAt(CItemRecord& out, int n) const;
    int GetStorageItemCount(int inventoryIndex) const;
    /// Takes the new-item mark off the inventory entry with that index.
    void ClearNewItemFlags(int index);
    void UnmarkInventoryItem(int index);
    void UnmarkCartItem(int index);
    void UnmarkStorageItem(int index);
    bool IsInSwapSet(int inventoryIndex) const;
    void SetExchangeMoney(int money);
    void SetExchangeOtherMoney(int money);
    void AddExchangeOtherItem(const CItemRecord& item);
    /// The first goods of a tab with the item id; null for a tab outside 0-9 or none.
    const CItemRecord* FindCashShopItem(int tab, int itemId) const;
    CItemRecord* FindCashShopItem(int tab, int itemId);
    void SetActorValue(int actorId, int value);
    void SetKindValue(int value, int kind);
    /// An entry of the jobs' weapon folders; the empty text outside the table.
    std::string GetResourceNameAt(int index) const;
    /// The weapon layer's file names, with the trail suffixes of the glow kind.
    std::string GetWeaponLayerActName(int job, int sex, int weaponType, int itemId, int glowKind) const;
    std::string GetWeaponLayerSprName(int job, int sex, int weaponType, int itemId, int glowKind) const;
    /// The hot-key slot of a list's offered entry, -1 past the list.
    int MapHotKeySlot(int mode, int index) const;
    int ShortcutSlotIndex(int slot) const;
    int GetSkillBeginEffectFromLua(int skillId, int* motionType) const;
    void MarkSkillLevelUpsPending();
    void OnSkillLevelReported(CSkillInfo& record);
    void FindGrantedSkill(CSkillInfo& out, int skillId) const;
    int GetActionSetKind() const;
    static bool IsUsableItemType(int type);
    static bool IsEquipItemType(int type);
    static bool IsEtcItemType(int type);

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
    void AddSkillTreeEntry(int tab, int skillId, const char* name, int cell, int valueA, int valueB);
    void AddSkillTreeNeed(int skillId, int neededId, int neededLevel);
    /// Moves a user file from one folder of the client folder to another once; true when moved.
    static bool ChangeDirectoryOfDatas(const char* file, const char* oldFolder, const char* newFolder);

    // ---- inventory, cart, storage and NPC trade lists (ItemLists.cpp)
    bool AddInventoryItem(const CItemRecord& item, bool notify);
    void UpdateInventoryItem(const CItemRecord& item, bool notify);
    void RemoveInventoryItem(int index, int count);
    void RemoveNormalItems();
    void RemoveEquipmentItems();
    void ClearInventory();
    void FindInventoryItemById(CItemRecord& out, int itemId, bool identifiedOnly) const;
    void FindInventoryItemByIndex(CItemRecord& out, int index) const;
    void GetInventoryItemAt(CItemRecord& out, int n) const;
    int GetInventoryCount() const;
    bool HasInventoryIndex(int index) const;
    std::vector<int> GetInventoryIndicesOfItem(int itemId, bool identifiedOnly) const;
    void MarkInventoryItem(int index);
    void MarkCartItem(int index);
    void MarkStorageItem(int index);
    static uint32_t GetItemNameColor(const CItemRecord& item);

    bool AddCartItem(const CItemRecord& item);
    bool RemoveCartItem(int index, int count);
    void FindCartItemByIndex(CItemRecord& out, int index) const;
    void GetCartItemAt(CItemRecord& out, int n) const;
    int GetCartItemCount(int index) const;
    int GetCartCount() const;
    void ClearCart();
    void RefreshCartWnd();

    bool AddStorageItem(const CItemRecord& item, bool notify);
    bool RemoveStorageItem(int index, int count);
    void ClearStorage();
    void RefreshStorageWnd();
    int GetStorageCount() const;

    void AddNpcShopEntry(const ItemListEntry& entry, int count, int secondValue);
    /// A market's goods: its stock as the count and its weight as the second value.
    void AddMarketItem(const ItemListEntry& entry, int stock, int weight) {
        AddNpcShopEntry(entry, stock, weight);
    }
    void AppendNpcShopItem(const CItemRecord& item);
    void AddNpcTradeEntry(const ItemListEntry& entry, bool fromInventory);
    void ReturnNpcShopItem(const CItemRecord& item);
    void TakeNpcShopItem(const CItemRecord& item);
    void AddPurchaseItem(const CItemRecord& item);
    void AddPurchaseItemByKey(const CItemRecord& item);
    void RemovePurchaseItem(const CItemRecord& item);
    void RemovePurchaseItemByKey(const CItemRecord& item);
    void AddSellItem(const CItemRecord& item);
    void RemoveSellItem(const CItemRecord& item);
    void GetPurchaseItemAt(CItemRecord& out, int n) const;
    int GetPurchaseItemCount(const std::string& itemIdText) const;
    int GetPurchaseItemCountByIndex(int index) const;
    int GetPurchaseCount() const;
    /// The purchase list's count x price that applies, summed in 64 bits: dear stacks must not
    /// wrap past a money test.
    int64_t GetPurchaseTotal() const;
    void GetSellItemAt(CItemRecord& out, int n) const;
    void FindSellItemByIndex(CItemRecord& out, int index) const;
    int GetSellItemCount(int index) const;
    int GetSellCount() const;
    int GetNpcShopItemCount(int index) const;
    int GetNpcShopKeyFlag(int index) const;
    int GetNpcShopCount() const;
    int GetNpcShopSecondPrice(int index) const;
    int16_t GetPurchaseSecondTotal() const;
    void ClearShopLists();
    void ClearPurchaseList();

    // ---- equipment slots (Equipment.cpp)
    /// Up to three slots of a location mask, lowest first; the rest -1. Ammunition is slot 15.
    static void GetEquipSlotIndices(int mask, int out[3]);
    static bool IsExtraEquipLocation(int mask);
    bool SetEquipItem(const CItemRecord& item);
    bool SetExtraEquipItem(const CItemRecord& item);
    bool SetViewedEquipItem(const CItemRecord& item);
    bool SetViewedExtraEquipItem(const CItemRecord& item);
    bool SetSwapEquipItem(const CItemRecord& item);
    bool SetSwapExtraEquipItem(const CItemRecord& item);
    void SetEquipSlotItem(int slot, const CItemRecord& item);
    void GetEquipSlotItem(CItemRecord& out, int slot) const;
    void GetExtraEquipSlotItem(CItemRecord& out, int slot) const;
    void GetViewedEquipSlotItem(CItemRecord& out, int slot) const;
    void GetViewedExtraEquipSlotItem(CItemRecord& out, int slot) const;
    void GetSwapEquipSlotItem(CItemRecord& out, int slot) const;
    void GetSwapExtraEquipSlotItem(CItemRecord& out, int slot) const;
    void ClearEquipment();
    void ClearExtraEquipment();
    void ClearViewedEquipment();
    void ClearViewedExtraEquipment();
    void ClearSwapEquipment();
    void ClearSwapExtraEquipment();
    void SetAmmoIndex(int index);
    void SetSwapAmmoIndex(int index);
    /// The worn record an item is compared with; a pointer into the record, valid until its next change.
    const CItemRecord* FindEquippedItem(const CItemRecord& item) const;
    void FindOwnedItem(CItemRecord& out, int index, int mask) const;
    static int GetItemViewId(int itemId);
    void SetEquipWndFlag(int value);
    void RefreshWindows();
    /// Empties the store-search results (their page counters and ids are the search window's).
    void ClearStoreSearchResults() { m_storeSearchResults.clear(); }
    /// Forgets the shop the player last opened from the search (its mark and its highlight).
    void ClearSearchedShop() { m_storeSearchMarkX = m_storeSearchMarkY = m_storeSearchAccountId = -1; }
    bool IsHotKeyEnabled(int index) const {
        return index >= 0 && static_cast<size_t>(index) < m_hotKeyEnabled.size() &&
               m_hotKeyEnabled[static_cast<size_t>(index)];
    }
    /// One enabled flag per entry of hot-key list 0.
    std::vector<uint8_t> m_hotKeyEnabled;

    // ---- player shops, cash shop, exchange and mail attachments (ShopLists.cpp)
    void AddShopItem(const CItemRecord& item);
    void GetShopItemAt(CItemRecord& out, int n) const;
    int GetShopItemCount() const;
    void ClearShopItemList();
    void ClearVendingLists();
    void AddShopBuyItem(const CItemRecord& item);
    void RemoveShopBuyItem(const CItemRecord& item);
    void FindShopBuyItemByIndex(CItemRecord& out, int index) const;
    void FindShopBuyItemById(CItemRecord& out, const std::string& itemIdText) const;
    void GetVendingItemAt(CItemRecord& out, int n) const;
    int GetShopBuyItemCount(int index) const;
    int GetShopBuyItemCountById(const std::string& itemIdText) const;
    int GetVendingCount() const;
    uint64_t GetShopBuyTotal() const;
    void ClearShopBuyList();
    void CopyShopBuyListToRequest();
    void FindShopBuyRequestItem(CItemRecord& out, int index) const;
    bool AddShopSetupItem(const CItemRecord& item, bool buyingStore);
    bool TakeShopSetupItem(const CItemRecord& item, bool buyingStore);
    void GetShopSetupItemAt(CItemRecord& out, int n) const;
    int GetShopSetupItemCount(int index) const;
    int GetShopSetupCount() const;
    void ClearShopSetupList();
    void RefreshShopSetupWnd(bool buyingStore, intptr_t argument);
    void FillShopCandidatesFromCart();
    void FillShopCandidatesForBuyingStore();
    void FilterShopCandidatesByBrowsedStore();
    void SetShopCandidatesFromIndices(int count, const uint16_t* indices);
    bool AddShopCandidate(const CItemRecord& item, int kind);
    bool TakeShopCandidate(const CItemRecord& item, int kind);
    void GetShopCandidateAt(CItemRecord& out, int n) const;
    void FindShopCandidateByIndex(CItemRecord& out, int index) const;
    int GetShopCandidateItemCount(int index) const;
    int GetShopCandidateCount() const;
    void ClearShopCandidates();
    void RefreshShopCandidateWnd(int kind);
    void AddMyShopItem(const CItemRecord& item);
    void SubtractMyShopItem(CItemRecord& item);
    void SubtractMyShopItemById(CItemRecord& item, int count);
    void FindMyShopItemByIndex(CItemRecord& out, int index) const;
    void FindMyShopItemById(CItemRecord& out, int itemId) const;
    void GetMyShopItemAt(CItemRecord& out, int n) const;
    int GetMyVendingCount() const;
    void ClearMyVendingList();
    void GetCashShopItemAt(CItemRecord& out, int tab, int n) const;
    int GetCashShopTabCount(int tab) const;
    void ClearCashShopTab(int tab);
    void ClearCashShopTabs();
    /// Appends goods to a tab (the cash-shop windows fill their tabs this way).
    void AddCashShopItem(int tab, const CItemRecord& item);
    bool IsCashShopItem(int itemId) const;
    void AddExchangeItem(const CItemRecord& item);
    void CancelExchange();
    void EndExchange();
    void ClearExchangeOffer();
    void ClearExchangeOtherOffer();
    void GetExchangeSlotItem(CItemRecord& out, int slot) const;
    void GetExchangeOtherSlotItem(CItemRecord& out, int slot) const;
    int CountExchangeItems() const;
    int CountExchangeOtherItems() const;
    void AddAttachment(const CItemRecord& item);
    void PutAttachment(const CItemRecord& item);
    void ReturnAttachments();
    void ClearAttachments();
    int CountAttachments() const;

    // ---- small helpers (Helpers.cpp)
    static std::string FormatIdCode(uint32_t id);
    static bool IsDigitText(std::string& text);
    static std::string& UnderscoreToSpace(const std::string& source, std::string& target);
    static void GetDateParts(int64_t time, uint16_t& year, uint16_t& month, uint16_t& day);
    static int CountReservedHotKeys(int mode, int count);
    void ResetShortcutTexts();
    static void FillDefaultKind(int& value, int kind);
    int GetActorValue(int actorId) const;
    bool HasStatus107() const;
    bool HasStatus29() const;
    int GetMapProperty8() const;
    int GetMapProperty7() const;
    static bool IsPlainNameChar(char c);
    void UpdateDerivedFlag(int on);
    static float GetMotionBase(int job, int flag, int weaponKind, int mode);
    static bool IsJobOfPair(int job, bool second);
    bool CanOfferToActor(int actorId) const;
    void AddMarkedId(int id);
    static void ClearOptionBit40(uint32_t& flags);
    int CountChatBanEntries(int actorId);
    /// The actor of an id in the current world; null outside the game mode.
    CGameActor* FindActor(int id) const;
    /// True on battle maps (false outside the game mode).
    bool IsBattleMap() const;

    // ---- server clock (ServerClock.cpp)
    uint32_t GetServerTick() const;
    void SetServerTick(uint32_t serverTick);
    void SyncServerTick(uint32_t serverTick);
    const CMotion* GetSyncedFrame(const CActRes* body, const CActRes* layer, int action, int bodyMotion,
                                  uint32_t startTime, int* outFrame) const;
    void OnGameModeExit() {}

    // ---- option word bits and small state queries (OptionBits.cpp)
    static bool IsOptionBit(uint32_t word, int bit);
    static bool IsOptionBitChanged(uint32_t oldWord, uint32_t newWord, int bit);
#define VEL_OPTION_BIT(n)                                                                                    \
    static bool IsOptionBit##n(uint32_t w) { return IsOptionBit(w, n); }
#define VEL_OPTION_BIT_CHANGE(n)                                                                             \
    static bool IsOptionBit##n##Changed(uint32_t a, uint32_t b) { return IsOptionBitChanged(a, b, n); }
    VEL_OPTION_BIT(0)
    VEL_OPTION_BIT(1)
    VEL_OPTION_BIT(2)
    VEL_OPTION_BIT(4)
    VEL_OPTION_BIT(5)
    VEL_OPTION_BIT(6)
    VEL_OPTION_BIT(11) VEL_OPTION_BIT(12) VEL_OPTION_BIT(13) VEL_OPTION_BIT(14) VEL_OPTION_BIT(15)
        VEL_OPTION_BIT(16) VEL_OPTION_BIT(17) VEL_OPTION_BIT(18) VEL_OPTION_BIT(19) VEL_OPTION_BIT(20)
            VEL_OPTION_BIT(21) VEL_OPTION_BIT(22) VEL_OPTION_BIT(23) VEL_OPTION_BIT(24) VEL_OPTION_BIT(25)
                VEL_OPTION_BIT(26) VEL_OPTION_BIT(27) VEL_OPTION_BIT(28) VEL_OPTION_BIT_CHANGE(0)
                    VEL_OPTION_BIT_CHANGE(1) VEL_OPTION_BIT_CHANGE(2) VEL_OPTION_BIT_CHANGE(4)
                        VEL_OPTION_BIT_CHANGE(5) VEL_OPTION_BIT_CHANGE(6) VEL_OPTION_BIT_CHANGE(11)
                            VEL_OPTION_BIT_CHANGE(13) VEL_OPTION_BIT_CHANGE(15) VEL_OPTION_BIT_CHANGE(17)
                                VEL_OPTION_BIT_CHANGE(19) VEL_OPTION_BIT_CHANGE(20) VEL_OPTION_BIT_CHANGE(21)
                                    VEL_OPTION_BIT_CHANGE(22) VEL_OPTION_BIT_CHANGE(23)
                                        VEL_OPTION_BIT_CHANGE(24) VEL_OPTION_BIT_CHANGE(25)
                                            VEL_OPTION_BIT_CHANGE(26)
#undef VEL_OPTION_BIT
#undef VEL_OPTION_BIT_CHANGE
                                                static bool IsOptionWordClear(uint32_t word) {
        return word == 0;
    }
    bool AreCashShopTabsEmpty() const;
    bool IsBlockedId(int charId) const;
    bool IsExchangeFull() const;
    bool IsInNpcShopList(int index) const;
    /// The used exchange slot holding the index, -1 when none.
    int FindExchangeSlot(int index) const;
    int GetBlinkValue(int key) const;
    bool IsScreenTimerMode2() const;
    void AddPingSample(int ms);
    int GetSkillEffectId(int skillId) const;
    int GetSkillEffectId2(int skillId) const;
    /// The highest layer that is set, -1 when none.
    int GetActionSetLayer() const;
    void ApplySkillLevelUpRecord(int rowLevel, int rowSkillId, int entrySkillId, int& entryShownLevel);
    void TakeSkillOldLevel(int& outLevel, int shownSkillId, int skillId);

    // ---- equipment and exchange notices (Notices.cpp)
    bool OnItemEquipped(CItemRecord item);
    bool OnItemUnequipped(int location, int index);
    bool OnExtraItemUnequipped(int location);
    bool OnExchangeItemAdded(const CItemRecord& item);
    void OnSwapItemRemoved(const CItemRecord& packet);
    void OnSwapExtraItemRemoved(const CItemRecord& packet);
    void OnAttachmentReturned(int index, int count);
    void RefreshFriendWindow();
    void RefreshHomunSkillWindows();
    void RefreshMercSkillWindows();
    void RefreshSkillWindows();
    void ResetLoginValues();

    // ---- job names, sprite folders and job sets (JobTables.cpp)
    void InitJobNames();
    void InitJobSpriteNames();
    /// The name text of a job; the empty text outside 0-32000.
    const char* GetJobName(int job) const;
    std::string GetJobSprName(int spriteIndex) const;
    std::string GetJobImfName(int spriteIndex) const;
    std::string GetJobWeaponFolder(int spriteIndex) const;
    std::string GetJobPalName(int spriteIndex) const;
    std::string GetSexFolderName(int sex) const;
    /// The head sprite number of a hairstyle (sex 1 male); the empty text outside the map.
    std::string GetHeadNumberName(int style, int sex, bool doram) const;
    std::string GetAccessoryName(int viewId) const;
    /// The weapon sprite word of a weapon's class.
    std::string GetWeaponSpriteName(int weapon);
    std::string GetShieldName(int shieldClass) const;
    static int GetShieldViewId(int itemId);
    int LoadJobInheritTable(int step);
    static int GetSpriteIndex(int job) { return job > 3950 ? job - 3950 : job; }

    static bool IsPcJob(int job);
    static bool IsPcJob2(int job) { return IsPcJob(job); }
    static bool IsNpcJob(int job);
    static bool IsThirdJob(int job);
    static bool IsBabyJob(int job);
    static bool IsSuperNoviceJob(int job);
    static bool IsExpandedSuperNoviceJob(int job);
    static bool IsAnySuperNoviceJob(int job);
    static bool IsExpandedClassJob(int job);
    static bool IsKagerouOboroJob(int job);
    static bool IsDoramJob(int job);
    static bool IsGuardianJob(int job);
    static bool IsHomunJob(int job);
    static bool IsHomunSJob(int job);
    static bool IsMercenaryJob(int job);
    static bool IsCompanionJob(int job);
    /// The action types of a plain attack (0 and 4), whose target delay of 0 stands.
    static bool IsAttackAction(int actionType) { return actionType == 0 || actionType == 4; }
    int GetDisplayJob() const;
    static int GetRidingJob(int job);
    static int GetUnmountedJob(int job);
    static int GetPaletteJob(int job);
    bool UsesSecondAttackMotion(int job, int sex, int weapon);
    int GetRealWeaponId(int weapon);
    static float GetJobSpriteScale(int job);
    int GetSex();
    static bool HasShieldSprite(int job, int shield);
    static bool HasWeaponSprite(int job, int weaponType);

    // ---- hit sounds and weapon pairs (SoundTables.cpp)
    void InitHitSoundTable();
    void InitWeaponHitSounds();
    std::string GetBodyHitSound(int job);
    std::string GetWeaponHitSound(int weapon);
    static std::string GetEnemyHitSound(int element);
    /// The scripts' name of the item's weapon class; the empty text when they give none.
    std::string GetWeaponName(int itemId);
    static int GetWeaponPairClass(int first, int second);

    // ---- status icons (StatusIcons.cpp)
    /// The icon texture of a status in an icon group (0-5), null when it has none there.
    const char* GetStatusIconFileName(int statusId, int group);

    // ---- skill effects, begin effects and small lookups (SkillEffects.cpp, SkillLookups.cpp)
    bool GetSkillEffectInfo(int skillId, CGameActor* caster, CGameActor* target);
    bool GetSkillTargetEffectInfo(int skillId, int level, CGameActor* caster, CGameActor* target);
    void GetSkillEffectWaveBuiltin(int skillId, int level, CGameActor* caster, CGameActor* target);
    bool GetSkillGroundEffectInfo(int skillId, float x, float y, float z);
    void GetSkillCastEffect(int skillId, int& effectId, int& motion, int element, int casterJob);
    void GetSkillBeginEffect(int skillId, int& effectId, int& motion);
    // The skill tables below are not read yet: no attack or hit effect, no scripted pose, and no
    // actor in the special group that status 755 asks about.
    int GetSkillAttackEffect(int /*skillId*/) const { return -1; }
    int GetSkillHitEffect(int /*skillId*/) const { return -1; }
    /// A scripted pose's duration in ms for an actor id, -1 when none is kept.
    int GetPoseDuration(int /*gameId*/) const { return -1; }
    bool IsInSpecialGroup(int /*gameId*/) const { return false; }
    float GetNpcLocationRadius(int job, bool riding);
    void OnJobChanged();
    void ReloadTextTables();
    static const char* GetMonsterTalkSituationName(int situation);
    bool CheckTalkInterval();
    void GetNpcShopItemAt(CItemRecord& out, int n) const;
    int GetNpcShopItemCountByIndex(int index) const;
    bool IsSellListValid() const;
    bool IsEquippedIndex(int index) const;
    int CountEquippedItems() const;
    int CountEquippedExtraItems() const;
    void GetAttachmentAt(CItemRecord& out, int slot) const;
    void GetPlayerSkillAt(CSkillInfo& out, int n) const;
    void GetMercSkillAt(CSkillInfo& out, int n) const;
    CSkillInfo* FindSkillTreeSkill(int skillId);
    /// Null and 0 outside the 36 entries.
    const char* GetShortcutText(int i) const;
    int GetShortcutTextId(int i) const;

    // ---- resource file names (ResourceNames.cpp)
    std::string GetBodyActName(int job, int sex, int costume) const;
    std::string GetBodySprName(int job, int sex, int costume) const;
    std::string GetBodyNameForRace(int kind, int raceJob, int job, int sex, int costume) const;
    std::string GetBodyPaletteName(int job, int sex, int palette, int costume) const;
    std::string GetHeadActName(int job, int sex, int& style) const;
    std::string GetHeadSprName(int job, int sex, int& style) const;
    std::string GetHeadPaletteName(int style, int job, int sex, int palette) const;
    std::string GetMyHeadActName();
    std::string GetMyHeadSprName();
    std::string GetMyHeadPaletteName() const;
    std::string GetImfName(int job, int sex, int unused) const;
    std::string GetAccessoryActName(int job, int sex, int& style, int viewId) const;
    std::string GetAccessorySprName(int job, int sex, int& style, int viewId) const;
    std::string GetRobeActName(int job, int sex, int robeId, bool riding) const;
    std::string GetRobeSprName(int job, int sex, int robeId, bool riding) const;
    std::string GetShieldActName(int job, int sex, int shield) const;
    std::string GetShieldSprName(int job, int sex, int shield) const;
    std::string GetItemBitmapName(const std::string& itemId, bool identified) const;
    static std::string GetUiItemBitmapPath(const std::string& resourceName);
    std::string GetItemSpriteName(const std::string& itemId, bool identified) const;
    static std::string GetItemActName(const std::string& spriteName);
    std::string GetMonsterActName(int monsterId) const;
    std::string GetMonsterSprName(int monsterId) const;
    std::string GetPetAccActName(int accessoryId);
    bool GetMohicanAccessory(int viewId, CRes** sprite, CRes** action);
    bool IsDrawOnTop(int action, int motion, bool riding);
    void PreloadCommonSprites();
    /// Hands the name tables to the character file-name builder.
    void InstallResourceNames();

    // ---- skill, party and friend list upkeep (SkillLists.cpp, PartyLists.cpp)
    bool AddGuildSkill(const CSkillInfo& skill);
    bool AddHomunSkill(const CSkillInfo& skill, bool refresh);
    bool AddMercSkill(const CSkillInfo& skill, bool refresh);
    bool AddSkill(const CSkillInfo& skill, bool refresh);
    bool UpdateSkill(const CSkillInfo& skill, bool refresh);
    void UpdateSkillTreeEntry(const CSkillInfo& skill, bool refresh);
    bool AddOtherSkill(const CSkillInfo& skill, bool refresh);
    bool AddGrantedSkill(const CSkillInfo& skill);
    void NoteSkillLevelUp(const CSkillInfo& skill);
    void ForgetSkillLevelUps();
    void ResetFirstSkillLevelUp();
    static uint32_t GetPartyMemberColor(int position);
    void AddPartyMember(CPartyMemberInfo member);
    void SetPartyMemberRole(int accountId, int role);
    void SetPartyMemberPosition(int accountId, int x, int y);
    void SetPartyMemberState(int accountId, int value);
    void RemovePartyMemberByName(const std::string& name);
    void ClearPartyList();
    int CountOnlinePartyMembers() const;
    void AddFriend(const CPartyMemberInfo& member);
    bool SetFriendOnline(int accountId, int charId, int offline);
    bool RemoveFriend(int charId);
    void GetFriendAt(CPartyMemberInfo& out, int n) const;
    int GetFriendCount() const;
    void ClearFriendList();
    void RemoveMiniPartySlots(int memberId);
    void AddWhisperBlockId(int id);
    void RemoveWhisperBlockId(int id);
    void ClearWhisperBlockIds();

    // ---- party, friends and mini-party places (PartyLists.cpp)
    int GetPartyMemberCount() const;
    void GetPartyMemberAt(CPartyMemberInfo& out, int index) const;
    void FindPartyMemberById(CPartyMemberInfo& out, int accountId) const;
    void FindPartyMemberByName(CPartyMemberInfo& out, const std::string& name) const;
    bool IsPartyMemberOnline(int accountId, bool onlyOnline) const;
    void RefreshPartyWnd();
    void UpdateFriend(int charId, const std::string& name);
    bool IsFriendNameExact(const std::string& name) const;
    bool LooksLikeFriendName(const std::string& name) const;
    /// Whether a tested name looks like a stored one (a 'I' for a 'l', a letter or two more or off).
    static bool IsLookAlikeName(const std::string& name, const std::string& other);
    void AddMiniPartySlot(int accountId, int slot);
    void SetMiniPartySlot(int accountId, int slot);
    void FindMiniPartySlot(MINI_PARTY_SLOT& out, int accountId) const;
    void ClearMiniPartySlots();
    void LoadMiniPartyInfo();
    /// The places of the character's lines in the saved file's bytes, appended to out.
    static void ParseMiniPartyInfo(std::string_view bytes, const std::string& charName,
                                   std::vector<MINI_PARTY_SLOT>& out);
    void SaveMiniPartyInfo();
    int GetPartyMemberIdByName(const std::string& name) const;
    /// The state records of one party or friend entry, appended to out.
    static void MakePartyMemberStateRecords(std::vector<uint8_t>& out, const CPartyMemberInfo& entry);

    // ---- guild questions (Guild.cpp)
    bool IsGuildMemberAid(int accountId) const;
    bool IsGuildMemberGid(int charId) const;
    bool IsGuildMemberName(const std::string& name) const;
    bool LooksLikeGuildMemberName(const std::string& name) const;
    std::string GetEmblemFileName(int guildId, int emblemVersion) const;
    void CacheEmblem(const void* data, size_t length, int guildId, int emblemVersion);
    bool IsGuildWarMap() const;

    // ---- skills, use levels and skill tables (Skills.cpp)
    void GetSkillInfo(CSkillInfo& out, int skillId) const;
    void GetPlayerSkillInfo(CSkillInfo& out, int skillId) const;
    void GetHomunSkillInfo(CSkillInfo& out, int skillId) const;
    void GetMercSkillInfo(CSkillInfo& out, int skillId) const;
    void GetGuildSkillAt(CSkillInfo& out, int n) const;
    void GetHomunSkillAt(CSkillInfo& out, int n) const;
    static bool IsHomunSkill(int id) { return id >= 8000 && id <= 8044; }
    static bool IsMercSkill(int id) { return (id >= 8200 && id <= 8241) || (id >= 8400 && id <= 8442); }
    static bool IsMonsterActor(int job) {
        return (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999);
    }
    static bool IsPercentSpSkill(int id) { return id == 2039 || id == 2464; }
    int GetSkillUseLevel(int id) const;
    int GetHomunSkillUseLevel(int id) const;
    int GetMercSkillUseLevel(int id) const;
    int GetAnySkillUseLevel(int id) const;
    void SetSkillUseLevel(int id, int level);
    void SetHomunSkillUseLevel(int id, int level);
    void SetMercSkillUseLevel(int id, int level);
    void RemoveSkill(int skillId);
    void RemoveSkillEntry(int skillId);
    void InitSkillDefaults();
    void InitSkillTreeView();
    void GetMonsterSkillInfo(const std::string& monsterName, int skillId, int* action, int* loopType) const;
    /// The packet image of a skill list (0x10f, 0x235 or 0x29d) as the server would send it.
    static void BuildSkillListPacket(std::vector<uint8_t>& out, int packetId,
                                     const std::list<CSkillInfo>& list);
    /// The packet of an id from the list it carries; empty for any other id.
    std::vector<uint8_t> BuildSkillListPacket(int packetId) const;

    // ---- companions and pets (Companions.cpp)
    bool IsMyPetId(int id) const { return id != -1 && id == m_petActorId; }
    bool IsMyHomunId(int id) const { return id != -1 && id == m_homunId; }
    bool IsMyMercId(int id) const { return id != -1 && id == m_mercId; }
    bool IsMyCompanionId(int id) const;
    void ClearHomunStatus() { m_homunOrders = CompanionOrders(); }
    void ClearMercStatus() { m_mercOrders = CompanionOrders(); }
    void RefreshHomunInfoWnd();
    void RefreshMercInfoWnd();
    void ResetPetFields();
    void SetActorTimedValue(uint32_t actorId, uint32_t value) { m_actorTimedValues[actorId] = value; }
    bool IsIgnoredActorId(uint32_t accountId) const { return m_ignoredAccounts.count(accountId) != 0; }
    static int GetPetIntimacyLevel(int intimacy);
    static int GetPetHungerLevel(int hunger);
    static std::string GetPetIntimacyText(int intimacy);
    static std::string GetPetHungerText(int hunger);
    static const char* GetHungerStateName(int level);
    void InitPetEmotionTable();
    int GetPetEmotion(int hungerLevel, int intimacyLevel, int situation) const;
    int MakePetTalkKey(int a, int b, int c);
    int GetPetFood(int petJob) const;
    int GetPetJobByEgg(int eggItemId) const;
    /// Null when the scripts give no text.
    const char* GetPetString(int id);
    std::string GetPetIllustName(int petJob) const;
    bool IsPetAccessory(int itemId) const;
    static bool IsPetEggItem(int itemId) { return itemId >= 9001 && itemId <= 9998; }
    static const char* GetPetTypeName(int kind);
    /// The shown talk line: the speaker's name, " : " and the text; empty for an unknown speaker.
    std::string FormatTalkLine(const std::string& text, int actorId, bool feminine) const;

    /// The switch of the repeated name request for a character id (0: nothing): on adds one
    /// request schedule unless the id has one, off ends the id's schedule.
    static void SetNameRetry(bool on, uint32_t charId);

    // ---- achievements and titles (Achievements.cpp)
    void FindAchievementData(ACHIEVEMENT_DATA& out, int id) const;
    void UpdateAchievement(int id, const ACHIEVEMENT_DATA& packetRecord);
    ACHIEVEMENT_DATA* GetAchievementViewState(int id);
    void GetLatestAchievements(int* second, int* latest) const;
    int AddTitleFromAchievement(int id);
    /// Null when the scripts give no text.
    const char* GetTitleString(int titleId);
    bool IsTitleLess(int a, int b);
    bool IsTrackedAchievement(int id) const;
    bool ToggleTrackedAchievement(int id);
    void RefreshTrackedAchievement(int id);
    /// Keeps a title the player was just granted, once, for the title list to mark as new.
    void AddNewTitle(int titleId);

    // ---- shortcut slots (Shortcuts.cpp)
    void ClearShortcuts();
    void ClearShortcutTail();
    void ClearShortcutTextIds();
    void SetShortcut(int kind, int id, int count, int slot);
    void SetExtraShortcut(int kind, int id, int count, int which);
    void SetShortcutText(const std::string& text, int id, int index);
    void SetShortcutTextOnly(const std::string& text, int index);
    void SetShortcutTextId(int id, int index);
    /// Slot i (0-37) as its 7 bytes; the setter writes them back.
    SHORTCUT_SLOT GetShortcutSlot(int i) const;
    /// The 36 regular slots as 252 bytes, then the two extra slots as 14.
    std::vector<uint8_t> GetShortcutBytes(bool extra) const;
    void SetShortcutBytes(const uint8_t* bytes, size_t size, bool extra);

    // ---- monster talk (MonsterTalk.cpp)
    static const char* GetPetTalkStateName(int state);
    std::string GetMonsterTalk(int petKind, int hungerState, int talkState) const;
    std::string GetEnemyMonsterTalk(int job, int situation, int skillId, int speakerId) const;
    /// Parses the three talk and skill documents from files; a missing one stays empty.
    void LoadXmlTables();
    // ---- replay snapshot blocks and start packets (ReplayBlocks.cpp): a writer gives the block's
    // records (empty: the block is left out); a reader answers the position after the end record,
    // the end reached without one, or -1 for an empty block or another begin id
    std::vector<uint8_t> MakeStatusBlock();
    int ReadStatusBlock(const std::vector<uint8_t>& block);
    std::vector<uint8_t> MakePartyBlock();
    int ReadPartyBlock(const std::vector<uint8_t>& block);
    std::vector<uint8_t> MakeCompanionBlock();
    int ReadCompanionBlock(const std::vector<uint8_t>& block);
    std::vector<uint8_t> MakeQuestBlock();
    int ReadQuestBlock(const std::vector<uint8_t>& block);
    std::vector<uint8_t> MakeEntryQueueBlock();
    int ReadEntryQueueBlock(const std::vector<uint8_t>& block);
    std::vector<uint8_t> MakeItemBlock();
    int ReadItemBlock(const std::vector<uint8_t>& block);
    std::vector<uint8_t> MakeExtraStatusBlock();
    /// Also redraws every window, whether or not the block reached its end record.
    int ReadExtraStatusBlock(const std::vector<uint8_t>& block);
    std::vector<uint8_t> MakeInstanceBlock();
    /// Also makes the instance window (137) when the block says it was open.
    int ReadInstanceBlock(const std::vector<uint8_t>& block);
    std::vector<uint8_t> MakeReservedBlock();
    int ReadReservedBlock(const std::vector<uint8_t>& block);
    std::vector<uint8_t> MakeShortcutBlock();
    int ReadShortcutBlock(const std::vector<uint8_t>& block);
    /// Item records appended to a list until the bytes are used up or one does not parse; the
    /// bytes used.
    static int ReadItemList(ItemList& list, std::span<const uint8_t> bytes);
    /// One party or friend entry from its member records; the bytes used, -1 when the bytes do not
    /// begin with a member record.
    static int ReadPartyMemberRecord(CPartyMemberInfo& member, std::span<const uint8_t> bytes);
    /// Member records appended to a list until the bytes are used up or one does not parse.
    static int ReadMemberList(std::list<CPartyMemberInfo>& list, std::span<const uint8_t> bytes);
    /// Up to the 10 slots in order, each assigned from one item record; the bytes used.
    static int ReadItemSlots(ItemSlots& slots, std::span<const uint8_t> bytes);
    /// Packet 0x983 with the status-673 value; empty while the value is 0.
    std::vector<uint8_t> BuildStatus673Packet() const;

    // ================================================================ members, in groups
    // 1. map
    int m_mapType = 0;
    /// Set while the current map type has property 16, 17 or 18 (the map-property packet).
    std::array<int, 3> m_mapPropertyFlags{};
    /// The inventory index a material choice leaves out (the item being used).
    int m_excludedItemIndex = 0;
    /// Temporary marks on the map by id: draws left, cell x and y (the map-mark packet sets them,
    /// the map overlay counts them down).
    struct MapMark {
        int remaining = 120;
        int x = 0, y = 0;
    };
    std::map<uint32_t, MapMark> m_mapMarks;
    /// The pages of the guild window the player may open, by bit; -1 until the server says.
    int m_guildPageMask = -1;
    /// The searched vending store's mark on the mini map; -1: none.
    int m_storeSearchMarkX = -1, m_storeSearchMarkY = -1;
    /// The owner of the shop last opened from the search; -1: none.
    int m_storeSearchAccountId = -1;
    // 2. skill lists, and those kept for the skill-tree window
    std::list<CSkillInfo> m_guildSkillList, m_skillList, m_homunSkillList, m_mercSkillList;
    std::array<std::list<CSkillInfo>, 3> m_skillTreeTabs;
    std::list<CSkillInfo> m_otherSkillList;
    std::list<CSkillInfo> m_grantedSkillList;
    /// Two values a pending skill use keeps; skill 2036 takes the second into the first when used.
    std::array<int, 2> m_pendingSkillValues{};
    /// The target each skill that remembers one was last used on (skill 93).
    std::map<int, uint32_t> m_skillLastTargets;
    std::map<int, int> m_skillTreeMapA, m_skillTreeMapB;
    int m_skillTreeValues[2] = {};
    // 3. shortcuts and skill use levels
    uint8_t m_nShortcutPage = 0;
    std::array<std::string, 36> m_shortcutTexts;
    std::array<int, 36> m_shortcutTextIds{};
    std::array<uint8_t, 38 * 7> m_shortcutSlots{}; // 7-byte slots {kind, id, count}, packed
    std::list<RunningCooldown> m_cooldowns;
    /// The shortcut bar's and the quick-slot window's slots that show cool-downs (those windows
    /// fill them).
    std::vector<CooldownSlot> m_shortcutCooldownSlots, m_quickCooldownSlots;
    int m_nShortcutRowOffset = 0;
    std::vector<int> m_vecSkillUseLevel, m_vecHomunSkillUseLevel, m_vecMercSkillUseLevel,
        m_vecGuildSkillUseLevel;
    std::vector<int> m_vecSkillEffectId, m_vecSkillEffectId2;
    // 4. chat windows and lists
    std::vector<MINI_PARTY_SLOT> m_miniPartyList;
    std::map<int, int> m_chatTabSettings[2];
    int m_chatValue = 0;
    int m_chatBanActorValue = 0; // the value last used by CountChatBanEntries
    std::vector<ProhibitionLogEntry> m_prohibitionLog;
    std::string m_strWorldName;
    std::vector<std::pair<int, int>> m_actorValues;
    // 5. clock and map flags
    int m_serverTickOffset = 0;
    int m_nTickDriftCount = 0;
    int m_mapFlags = 0;
    int m_averagePing = 0;
    // 6. character identity and appearance
    unsigned m_selectedCharId = 0;
    std::string m_selectedServerName;
    /// The chosen character's slot on the character server.
    int m_selectedCharSlot = 0;
    int m_sex = 0;
    int m_nHairStyle = 0, m_nHairColor = 0;
    int m_playerPosX = 0, m_playerPosY = 0; // the player's cell
    int m_weight = 0, m_maxWeight = 0;      // what the player carries and may carry
    int m_hasCompanion = 0;
    int m_companionCellX = 0, m_companionCellY = 0;
    int m_pkRank[2] = {-1, -1};
    /// The side the player fights on in a battle map; actors of the same side are friends.
    uint8_t m_teamByte = 0;
    // 7. name tables, round trips, pet values
    std::list<int> m_pingSamples;
    int m_petActorId = -1;
    std::string m_szPetName;
    int m_petJob = -1;
    int m_petEggIndex = -1;
    /// The pet auto-feeding setting (1: on).
    int m_petAutoFeed = 0;
    int m_petFlag = 1;
    int m_petRates[4] = {100, 100, 100, 100};
    int m_petSecondValue = -1;
    std::array<int, 175> m_petEmotionTable{}; // [hunger 0-4][intimacy 0-4][situation 0-6]
    int m_spiritId = -1;
    int m_spiritValues[4] = {}; // HP, maximum HP, SP, maximum SP
    // 9. player status
    uint32_t m_accountId = 0;
    char m_authToken[17] = {}; // a zero byte after the 16 token bytes
    int m_charId = 0;
    int m_job = 0;
    int m_hp = 0, m_maxHp = 0, m_sp = 0, m_maxSp = 0;
    int m_baseLevel = 0, m_jobLevel = 0;
    /// The player's attack range in cells (0x013A, 0x0139) and walk speed (0x00B0 code 0).
    int m_attackRange = 1;
    int m_moveSpeed = 150;
    /// The pet's hunger and intimacy as the pet packets report them.
    int m_petHunger = 50, m_petIntimacy = 250;
    /// The value the player's actor re-applies as status 856 when it is made anew; a change of
    /// map server forgets it.
    int m_status856Value = 0;
    /// The on-screen timer (0x01b1) that the time-attack overlay draws: its mode, its value (a
    /// span or a point in time in milliseconds, or a count; 64 bits, since seconds times 1000 do
    /// not fit 32) and whether it shows.
    int m_screenTimerMode = 0;
    int64_t m_screenTimerValue = 0;
    int m_screenTimerOn = 0;
    /// The homunculus's skill points and the last hunger it was warned of.
    int m_homunSkillPoints = 0;
    int m_homunLastHungerWarning = 0;
    /// 29 once the homunculus refused its food; nothing resets it.
    int m_homunFeedState = 0;
    /// The mercenary's skill points: no packet grants any, so its skill list offers no raise.
    int m_mercSkillPoints = 0;
    /// The pet's hunger before the last report, accessory, rename flag and level.
    int m_petPrevHunger = 0, m_petAccessory = 0, m_petRenamed = 0, m_petLevel = 0;
    /// Set once the mercenary's information came; its value packets wait for it.
    int m_hasMerc = 0;
    /// Set by the newer servers' map moves.
    int m_mapMoveFlag = 0;
    /// Set by an actor notice of kind 4; the next map load clears it.
    int m_mapEntryFlag = 0;
    /// Money the player offered to the guild, added to its money when the server confirms.
    int m_guildDepositPending = 0;
    /// True when at least 5000 ms passed since it last answered true (it then notes the time).
    bool PetTalkIntervalPassed();
    uint32_t m_lastPetTalkTime = 0;
    /// When the player took the first place of the ranking (0: not first).
    uint32_t m_firstPlaceTime = 0;
    /// While ping logging is on: the send times of the keep-alives not answered yet, oldest
    /// first, and the time the log's seconds count from (0: the next keep-alive sets it).
    std::list<uint32_t> m_pingSendTimes;
    uint32_t m_pingBaseTime = 0;
    int m_statusPointValues[6] = {};
    int m_ammoIndex = 0;
    /// The personal tab of the inventory keeps its sorted order once sorted.
    uint8_t m_personalTabSorted = 0;
    /// A status value: box items open by double click only while it is 0 or more.
    int m_boxOpenPermit = 0;
    /// When the equipment sets were last swapped (ms); a swap waits ten seconds.
    uint32_t m_lastSwapTime = 0;
    int m_money = 0;
    /// The cash-point shop's two balances, as its goods list and purchase results give them.
    int m_cashPoint = 0, m_freeCashPoint = 0;
    /// Item slots of the shop being set up, as the vending and buying-store grants give them.
    int m_vendingSlots = 0;
    int m_buyingSlots = 0;
    uint32_t m_timeBase = 0; // UTC stamp minus the timer at PreInit
    // The character's further values as the status, appearance, cart and party packets set them;
    // replay blocks 3, 4 and 7 carry them. Where no name tells more, a name gives the packet.
    int64_t m_baseExp = 0, m_baseExpNext = 0, m_jobExp = 0, m_jobExpNext = 0;
    /// The status packet's (0xb0) values by variable number, for those without a member of their own.
    std::array<int, 56> m_statusVars{};
    int m_statusPacketValue = 0; ///< the further value the status packet sets
    int m_value162 = 0, m_value22e = 0, m_value12d = 0, m_value810 = 0, m_value111 = 0;
    int m_chatWndValue = 0; ///< the value the chat window keeps here
    /// The character's look values (0x1d7, 0xc3) by the places below; the job, hair style and
    /// hair colour have members of their own.
    std::array<int, 10> m_lookValues{};
    enum LookValue : size_t {
        LOOK_WEAPON, ///< the packed weapon (the shield's view in the high half)
        LOOK_SHIELD,
        LOOK_ACCESSORY1,
        LOOK_ACCESSORY2,
        LOOK_ACCESSORY3,
        LOOK_HEAD_PALETTE, ///< unused: the hair colour is `m_nHairColor`
        LOOK_BODY_PALETTE,
        LOOK_ROBE,
        LOOK_BODY_COSTUME,
        LOOK_EXTRA,
    };
    /// The body state, the health state and the effect state (the option word) of 0x119 and 0x229.
    std::array<int, 3> m_bodyStates{};
    /// The character whose equipment is being viewed: its values and name.
    std::array<int, 9> m_viewedCharValues{};
    std::string m_viewedCharName; ///< a 24-byte field where packets and replays carry it
    uint8_t m_switch2dd = 0, m_switch2eb = 0;
    /// The battleground's two team scores as the zone pump takes them (0x02de); the score
    /// overlay draws them while neither is negative.
    std::array<int, 2> m_pumpValues{};
    std::array<int, 4> m_cartValues{}; ///< the four values of 0x121
    std::array<int, 3> m_values7d8{};
    std::string m_statusText;
    uint8_t m_gameModeSwitch = 0;       ///< a one-byte switch of the game mode kept with the status values
    std::array<int, 6> m_statBonuses{}; ///< the six values 0x141 sets beside the base statistics
    int m_value139 = 0;
    std::array<int, 2> m_values284{}; ///< set by 0x284, 0x13d and 0xa27
    std::string m_extraStatusText;
    // 10. item lists
    ItemList m_inventoryList, m_npcShopList, m_purchaseList, m_unusedList, m_sellList, m_storageList,
        m_cartList, m_shopItemList, m_shopCandidateList, m_myShopList, m_shopBuyList, m_shopSetupList,
        m_shopBuyRequestList;
    std::vector<int> m_buyingStoreItemIds;
    /// The index the last storage or cart move request named; the cart keeps the index of the last
    /// move out of it apart.
    int m_lastMovedItemIndex = 0;
    int m_lastCartMovedIndex = 0;
    /// The storage access answer: the guild storage is open (its moves take the newer request ids),
    /// its 16-bit permission value, and another member holding it.
    int m_storageRestricted = 0;
    int m_storageRestrictValue = 0;
    int m_storageLocked = 0;
    std::array<ItemList, 10> m_cashShopTabs;
    // 11. party and friends
    std::list<CPartyMemberInfo> m_partyList, m_friendList;
    // 12. equipment and exchange slots
    ItemSlots m_equipSlots, m_viewedEquipSlots, m_extraEquipSlots, m_viewedExtraEquipSlots, m_exchangeSlots,
        m_exchangeOtherSlots;
    int m_exchangeMoney = 0;
    int m_exchangeOtherMoney = 0;
    // 13. containers of single windows and handlers
    std::vector<std::pair<std::string, int>> m_chatCommandTable; // sorted by text
    std::vector<std::pair<std::string, int>> m_commandListTable;
    std::vector<std::pair<std::string, int>> m_windowHotKeyTable; // window name, Alt letter
    std::vector<std::string> m_windowHotKeyTexts;
    std::vector<std::string> m_shortCutList;          // the ten emotion shortcuts
    std::map<int, SubChatWndDef> m_subChatWndDefs[2]; // tab state "On", any other
    int m_whispersAwaitingResult = 0;
    int m_playerDir = 0;
    std::array<int, 3> m_kindValues{};
    std::list<int> m_whisperBlockIds;
    std::list<int> m_blockedIdList;
    std::unordered_map<int, std::map<int, int>> m_smallMaps;
    // 14. options and flags
    int m_bLockMouse = 0;
    int m_isFullScreen = 0;
    int m_screenWidth = 1024;
    int m_screenHeight = 768;
    int m_screenBitsPerPixel = 32;
    int m_savedResWidth = 1024; // the resolution the window position was saved with
    int m_savedResHeight = 768;
    int m_letterShortcutOn = 0;
    int m_letterShortcutSuspended = 0;
    int m_friendLoginNotice = 1;
    /// Guild members logging in and out are announced in the chat.
    int m_guildLoginNotice = 1;
    /// The friend option window's check boxes: open a whisper window for friends, for others, and
    /// announce an opened one by sound.
    int m_friendOptions[3] = {};
    int m_partyRefresh = 0;
    int m_isInstantCamera = 0;
    int m_cameraDistance = 300;
    int m_isEffectOn = 1;
    /// The reduced-effects option: effects launched while it is on make fewer parts or none.
    int m_isMinEffect = 0;
    int m_isSoundOn = 1;
    int m_itemCompareOn =
        0; ///< the inventory's comparison check box: item links also open the comparison pane
    int m_partyOption = 0;
    int m_hasSkill336 = 0;
    int m_derivedFlag = 0;
    int m_derivedOptions[2] = {};
    uint32_t m_startTicks = 0;
    int m_baseLevel3rdLimit = 175;
    // the option values of the option file; the device's are the screen fields above
    int m_isSimpleSkillWnd = 0, m_bShowSkillDescript = 1;
    int m_isShowWhisperWnd = 1, m_isPlayWhisperOpenSound = 1, m_isShowWhisperWnd_Friend = 1;
    int m_isItemSnap = 0, m_monsterSnapOn_Skill = 1, m_monsterSnapOn_NoSkill = 0, m_isMonsterSnapActive = 1;
    int m_bMakeMissEffect = 1, m_isNoCtrl = 0, m_isNoShift = 0;
    int m_isFogOn = 1, m_isAuraSimple = 0, m_isAuraOff = 0, m_isLightMapOff = 0;
    uint8_t m_bMouseExclusive = 1, m_bShowBattleFieldIcon = 1;
    int m_channelCopID = 0;
    uint8_t m_bLockItemDropFromItemWnd = 0, m_bWarningPriceCheck = 1, m_bSoundEffectInItemSellWnd = 1,
            m_bGuildMemberListSort = 1, m_bBlockPrivateTab = 0, m_bItemDefaultSort = 0,
            m_bItemAscendingOrder = 0, m_bItemDescendingOrder = 0, m_bShowMenuIcon = 1;
    int m_isZoomOn = 0, m_isEmblemFrameOn = 0;
    int m_deviceCount = 0, m_modeCount = 0, m_spriteMode = 2, m_textureMode = 2;
    /// The sprite reader halves frames by these (the "SPRITEMODE" option).
    int m_spriteHalfWidth = 0, m_spriteHalfHeight = 0;
    int m_optionSaves = 0;
    // 15. names
    std::string m_charName;
    std::string m_partyName;
    std::string m_partySecondName; ///< the party group's second text
    uint8_t m_value2c9 = 0;
    int m_value99b = 0;
    int m_isPartyLeader = 0; ///< set by the party packets
    /// Parties may not be made on the current map (set by the map's packets).
    int m_isPartyForbiddenMap = 0;
    /// The party whose invitation waits for the player's answer.
    std::string m_partyInviteName;
    // 16. companions
    int m_homunId = -1;
    std::string m_homunName;
    HomunStatus m_homunStatus;
    CompanionOrders m_homunOrders;
    /// In cells, as the homunculus information packets send it.
    int m_homunAttackRange = 0;
    int m_homunMax = 999999;
    int m_homunRate = 100;
    int m_mercId = -1;
    std::string m_mercName;
    MercStatus m_mercStatus;
    CompanionOrders m_mercOrders;
    int m_mercAttackRange = 0;
    /// Set when the player's homunculus or mercenary came into sight.
    int m_isHomunPresent = 0, m_isMercPresent = 0;
    /// The homunculus as its state packet tells it: out, its first value, its fullness, the value
    /// of its sprite and the job it is drawn with.
    int m_homunActive = 0, m_homunKind1 = 0, m_homunFullness = 0, m_homunSpriteValue = 0, m_homunJob = 0;
    /// The player's group; actors of another group show their word display.
    uint8_t m_playerGroup = 0;
    /// The siege mark's actor (-1 while none) and its four values.
    struct SiegeMark {
        int32_t actorId = -1;
        uint32_t values[4] = {};
    } m_siegeMark;
    /// Devotion links between actors are drawn while this display option is on.
    int m_showDevotion = 1;
    std::map<uint32_t, uint32_t> m_actorTimedValues;
    /// Accounts whose chat and emotions the player does not see.
    std::set<uint32_t> m_ignoredAccounts;
    /// While set, the companion scripts' "TraceAI" lines go to "TraceAI.txt" ("/traceai").
    int m_isTraceAI = 0;
    int m_mercMax = 999999;
    int m_mercRate = 100;
    // 17. login extras
    int m_loginValues[7] = {};
    int m_memorialValues[2] = {0, -1};
    int m_worldMapFromNavigation = 0; // the world map was opened from the navigation window
    std::string m_memorialText;
    // 18. data
    std::unique_ptr<CLuaScript> m_luaScript;
    CPartyBookingData m_partyBookingData;
    std::map<int, SkillLevelUp> m_skillLevelUps;
    std::map<int, int> m_skillLevelUpPending;
    std::vector<int> m_skillLevelUpDone;
    std::vector<CStoreSearchResult> m_storeSearchResults;
    /// The server holds more results than it sent; searches the player has left; opening a shop
    /// from the list asks first while set.
    uint8_t m_storeSearchMore = 0;
    int m_storeSearchLeft = 0;
    uint16_t m_storeSearchConfirmOpen = 0;
    int m_bankMoney[2] = {};
    // 19. mail attachments
    std::array<CItemRecord, 5> m_attachments;
    // 20. mail value, achievements, marked ids, flags
    int16_t m_mailValue = 0;
    /// Indices of m_achievementCounters.
    enum { kAchievementPoints, kAchievementLevel, kAchievementExp, kAchievementExpNeeded };
    int m_achievementCounters[4] = {};
    std::map<int, ACHIEVEMENT_DATA> m_mapAchievementState;
    std::vector<int> m_vecTitleIds, m_markedIds;
    std::vector<int> m_newTitleIds;
    std::vector<TrackedAchievement> m_vecTrackedAchievements;
    int m_equipWndFlag = 0;
    std::map<int, BlinkEntry> m_blinkTable;
    std::array<int, 3> m_actionSetLayers{-1, -1, -1};
    // 21. swap sets
    ItemSlots m_swapEquipSlots, m_swapExtraEquipSlots, m_swapUnusedSlots;
    // 22. tail
    int m_swapAmmoIndex = 0;
    // 22b. values the window factory reads and sets
    std::string m_myShopTitle;   ///< the title of the player's own shop as last set up
    uint8_t m_progressBarOn = 0; ///< the player's progress bar runs
    std::string m_instanceName;  ///< the memorial dungeon's name, empty when none
    std::string m_rateUnitText;  ///< the unit the rate notice puts after a rate
    int m_memorialWndShown = 0;
    int m_memorialPosInUse = 0, m_memorialPosX = -1, m_memorialPosY = -1;
    /// The memorial dungeon's state (0 waiting, 1 and 2 as its packets set), place in the queue
    /// and two time limits.
    int m_memorialState = 0, m_memorialWaitPos = 0;
    uint32_t m_memorialLimits[2] = {};
    /// The player may destroy the memorial dungeon (its window then offers the button).
    int m_memorialDestroyAllowed = 0;
    int m_cashCallIconShown = 0, m_mileageIconShown = 0, m_rouletteIconShown = 0, m_cameraInfoShown = 0;
    /// The mileage notice as its window last held it, so that the map set-up can make the window
    /// again after a map change: active, points, grade and the seconds of the hour already played.
    int m_mileageActive = 0, m_mileagePoints = 0, m_mileageGrade = 1, m_mileageElapsed = 0;
    /// The mini-map button strip shows its buttons (1) or hides them ("/minimap").
    int m_isMinimapButtonOn = 1;
    int m_keypadSeed = 0;
    /// 1: the character selection may make a character (its button 395).
    int m_charSlotFlag = 0;
    int m_storeSearchWndOpen = 0;
    // 22c. values the keyboard routing reads and sets
    /// 0 normal, 1 party, 2 guild, 3 clan.
    int m_chatChannelMode = 0;
    /// A key whose auto-repeat still runs hot keys; the key that last went to the hot-key check.
    int m_repeatHotKey = 0;
    int m_lastHotKey = 0;
    /// Set while the automatic message window runs; Escape clears it.
    int m_autoMessageOn = 0;
    /// The answer sent after the auto-reply prefix to each whisper while the auto-reply is on.
    std::string m_autoMessageText;
    /// Party invitations are refused (the server's answer to the option).
    int m_refusePartyInvite = 0;
    /// The font (1-9; 0 the default) of the player's own speech balloon, as the server set it.
    uint8_t m_playerChatFont = 0;
    /// The server-kept settings: entry 3 of the flags, the pet's auto-feeding, the third flag.
    std::array<int, 4> m_configFlags{};
    int m_configFlag3 = 0;
    /// The title the player wears (the equipment window shows it).
    int m_titleId = 0;
    /// The party's two options as the member packet last told them.
    std::array<int, 2> m_partyOptionFlags{};
    /// Set while the navigation is searching a route.
    int m_navigationBusy = 0;

    // 23. job, sound and icon tables; the body state the drawn job reads
    std::vector<std::string> m_jobNames, m_jobSprNames, m_jobImfNames, m_jobWeaponFolders, m_jobPalNames;
    std::vector<std::string> m_sexFolderNames, m_maleHeadNumbers, m_femaleHeadNumbers, m_doramMaleHeadNumbers,
        m_doramFemaleHeadNumbers, m_accessoryNames, m_weaponNames, m_shieldNames;
    std::vector<std::string> m_bodyHitSounds, m_weaponHitSounds;
    std::set<std::string> m_scriptTexts; // texts the scripts answered, kept for the record's life
    std::map<int, float> m_shadowFactorTable;
    uint32_t m_optionBits = 0;
    int m_sexCopy = 0;
    int m_garmentViewId = 0;
    int m_isNew2DLayerTable = 0;
    int m_lastTalkTime = 0;
    // 24. the talk and monster-skill documents
    std::unique_ptr<CXmlNode> m_petTalkXml, m_monsterTalkXml, m_monsterSkillXml;
    // 25. start-up tables: text fields point into the kept file buffers
    CharArrayVector m_textTableBuffers;
    std::vector<TextPair> m_mp3NameTable, m_mapNameTable;
    std::vector<const char*> m_indoorRswTable;
    std::vector<MapValues> m_viewPointTable, m_fogParameterTable;
    std::vector<std::string> m_minimapExceptionList;
    std::map<std::string, MapRect> m_mapPosTable;
    std::vector<std::map<std::string, MapRect>> m_mapPosGroups;
    std::map<int, MapRect> m_mapGroupRects;
    int m_curMapGroup = 0;
    int m_mapGroupCount = -1;
    std::string m_curMapName; ///< without extension
    int m_bCanDragWnd = 0;
    int m_isLowMemory = 0;
    /// Indices of m_maxLevelTable, by their keys in the scripts' "MaxLevelTable".
    enum MaxLevelKey : int {
        kBaseLevel,
        kBaseLevel3rd,
        kBaseLevelExtend2,
        kBaseLevelUpperJob,
        kBaseLevelHomun,
        kJobLevelNovice,
        kJobLevelSuperNovice,
        kJobLevelBase,
        kJobLevel2nd,
        kJobLevel3rd,
        kJobLevelExtend2,
        kJobLevelUpperJob,
        kBaseLevelDoram,
        kJobLevelDoram,
    };
    std::array<int, 14> m_maxLevelTable{};
    /// Indices of m_levelAuraTable where an aura's effect pair (first, second) starts, by the
    /// scripts' key of its first member.
    enum LevelAuraKey : int {
        kDefault99LvAura = 0,
        kBaby99LvAura = 2,
        kSecondHigh99LvAura = 4,
        kHomun99LvAura = 6,
        kBoss99LvAuraSub = 8,
        kDefault150LvAura = 9,
        kDefault160LvAura = 11,
        kHomunMaxLvAura = 13,
    };
    std::array<int, 15> m_levelAuraTable{};
    bool m_isDoramMakeable = true;
    /// What the login servers told about the account (the login mode fills it).
    AccountValues m_account;
    /// Markers, switches and pending reactions the scene and the actors read.
    SceneValues m_scene;
    /// The cart the player pulls as the cart status last gave it (below 1: none).
    int m_cartType = 0;

  private:
    bool m_inited = false; // Init ran: the item information and tip box are the record's
    bool m_featureMgrsMade = false;
};

extern CGameState g_gameState;

// The camera of the game mode as the options set it: angles and distances outside and indoors, and
// the bounds the option load clamps them to.
extern float g_outdoorViewLatitude, g_outdoorViewDistance, g_indoorViewLatitude, g_indoorViewDistance;
extern float g_minViewDistance, g_maxIndoorViewDistance, g_maxOutdoorViewDistance;
