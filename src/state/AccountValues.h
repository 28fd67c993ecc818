#pragma once
/// What the account and character servers told the client about the account during the login:
/// the accept packet's values, the slot header, the blocked characters, the second password and a
/// pending rename. Kept by the game state for the login screens and the game mode.
#include <cstdint>
#include <string>
#include <vector>

struct BlockedCharEntry {
    int charId = 0;
    std::string endText; ///< as the server sent it, read within its 20 bytes
};

struct AccountValues {
    uint32_t loginId1 = 0, loginId2 = 0;
    uint32_t lastLoginIp = 0;
    std::string lastLoginTime; ///< within its 26 bytes
    int accountSex = 0;
    uint32_t loginTime = 0; ///< plat::TimeMs() when the account was accepted
    std::string awayMessage; ///< the away reply: set at login, replaced by the away-reply window
    uint8_t authTokenLead = 0;
    std::string accountName;
    int connectionIndex = -1;
    int textFilter = 1;
    // the slot header of the character server
    int normalSlots = 0, premiumSlots = 0, billingSlots = 0, creatableSlots = 0, usableSlots = 0;
    int charCount = 0;
    int unifiedCharCount = 0;
    std::vector<BlockedCharEntry> blockedChars;
    /// 0 none, 1 set up but not asked, 2 ask, 3 ask (other layout), 4 register, 5 register (other layout).
    int secondPasswordState = 0;
    uint32_t secondPasswordSeed = 0;
    uint32_t secondPasswordAccountValue = 0;
    int secondPasswordFlag = 0;
    int renameCharId = 0;
    std::string renameNewName;
    /// The weight share (percent) at which the weight shows as too heavy; the server may send another.
    int weightWarningPercent = 50;
    int playerDisplayValue = 0;
    int pingLogOn = 0;
    /// 1: the home service's portal account (its payment page differs).
    int portalFlag = 0;
    /// The game screen's overlay flag, cleared on every login state entry.
    int gameScreenOverlay = 0;
    /// A flag of the item window cleared when a character is chosen.
    int itemWndFlag = 0;
};
