#pragma once
/// The one record of what the client knows about the account, its character and the surroundings
/// between packets (`g_gameState`). Its members live in parts (state/GameState*.h), each reached
/// through a global of its own; a file reads the parts it needs. The record keeps the start-up,
/// the clears and the replay blocks, which read every part.
#include "state/GameStateAchievements.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "state/GameStateClock.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateData.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateEquip.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLevels.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStateOptionBits.h"
#include "state/GameStateOptions.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStatePosition.h"
#include "state/GameStateScene.h"
#include "state/GameStateShops.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "state/GameStateSprites.h"
#include "state/GameStateWallet.h"
#include "state/GameStateWindows.h"

class CGameState : public CGameStateIdentity,
                   public CGameStateCharacter,
                   public CGameStateLogin,
                   public CGameStatePlayer,
                   public CGameStatePosition,
                   public CGameStateWallet,
                   public CGameStateLevels,
                   public CGameStateMap,
                   public CGameStateClock,
                   public CGameStateOptions,
                   public CGameStateDisplay,
                   public CGameStateData,
                   public CGameStateItems,
                   public CGameStateShops,
                   public CGameStateEquip,
                   public CGameStateParty,
                   public CGameStateSkills,
                   public CGameStateCompanions,
                   public CGameStateAchievements,
                   public CGameStateShortcuts,
                   public CGameStateChat,
                   public CGameStateJobs,
                   public CGameStateSprites,
                   public CGameStateOptionBits,
                   public CGameStateHelpers,
                   public CGameStateWindows,
                   public CGameStateScene {
  public:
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

  private:
    bool m_featureMgrsMade = false;
};

inline CGameState& CGameStateIdentity::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateIdentity::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateCharacter::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateCharacter::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateLogin::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateLogin::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStatePlayer::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStatePlayer::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStatePosition::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStatePosition::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateWallet::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateWallet::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateLevels::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateLevels::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateMap::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateMap::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateClock::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateClock::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateOptions::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateOptions::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateDisplay::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateDisplay::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateData::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateData::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateItems::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateItems::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateShops::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateShops::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateEquip::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateEquip::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateParty::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateParty::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateSkills::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateSkills::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateCompanions::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateCompanions::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateAchievements::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateAchievements::Self() const {
    return static_cast<const CGameState&>(*this);
}
inline CGameState& CGameStateShortcuts::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateShortcuts::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateChat::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateChat::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateJobs::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateJobs::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateSprites::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateSprites::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateOptionBits::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateOptionBits::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateHelpers::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateHelpers::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateWindows::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateWindows::Self() const { return static_cast<const CGameState&>(*this); }
inline CGameState& CGameStateScene::Self() { return static_cast<CGameState&>(*this); }
inline const CGameState& CGameStateScene::Self() const { return static_cast<const CGameState&>(*this); }

extern CGameState g_gameState;
