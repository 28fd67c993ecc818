#pragma once
/// The resource file names of bodies, heads, accessories and weapons; hit sounds; status icons.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_spriteState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateSprites {
    CGameStateSprites() = default;
    CGameStateSprites(const CGameStateSprites&) = delete;
    CGameStateSprites& operator=(const CGameStateSprites&) = delete;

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
    // ---- resource file names (ResourceNames.cpp)
    std::string GetBodyActName(int job, int sex, int costume) const;
    std::string GetBodySprName(int job, int sex, int costume) const;
    std::string GetBodyPaletteName(int job, int sex, int palette, int costume) const;
    std::string GetHeadActName(int job, int sex, int& style) const;
    std::string GetHeadSprName(int job, int sex, int& style) const;
    std::string GetHeadPaletteName(int style, int job, int sex, int palette) const;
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
    std::vector<std::string> m_sexFolderNames, m_maleHeadNumbers, m_femaleHeadNumbers, m_doramMaleHeadNumbers,
        m_doramFemaleHeadNumbers, m_accessoryNames, m_weaponNames, m_shieldNames;
    std::vector<std::string> m_bodyHitSounds, m_weaponHitSounds;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateSprites& g_spriteState;
