#pragma once
/// The pop-up menu over another character (window 18): built when the right button is released
/// over it, one command code per text entry; the entry picked comes back as the mode's message 24
/// and runs its command on the character the menu was opened for.
#include <cstdint>
#include <string>
#include <vector>

class CNameCaches;

/// The object under the cursor as the input code hands it over.
struct MenuPick {
    int id = 0;
    int job = 0; ///< as displayed
    int kind = 0; ///< 3 pets, 4 companions, 0 others
};

/// What the menu needs to know of an actor of the world.
struct MenuActor {
    int objectType = 0; ///< 7 pet
    int job = 0;        ///< as displayed
    int guildId = 0;
    int isNameMasked = 0;
    bool isStreetStall = false;
    bool isPlayerCharacter = false;
    uint32_t charId = 0; ///< a player character's character id
};

class ActorMenuHost {
  public:
    virtual ~ActorMenuHost() = default;
    virtual bool FindActor(int id, MenuActor* out) = 0;
    virtual CNameCaches& Names() = 0;
    /// The mode's own message handler.
    virtual intptr_t SendModeMsg(int message, intptr_t a, intptr_t b, intptr_t c) = 0;
    /// A chat command with one argument text (the whisper blocks).
    virtual void RunChatCommand(int code, const std::string& arg) = 0;
    /// The player's own option word (bits 0x02 and 0x04 hide the player).
    virtual uint32_t PlayerOption() const { return 0; }
    /// The world's two battle flags.
    virtual bool IsBattleWorld() const { return false; }
    virtual bool IsWarWorld() const { return false; }
    virtual bool CanAdopt(int /*id*/) const { return false; }
    /// The player's guild and what its position allows.
    virtual int MyGuildId() const { return 0; }
    virtual bool MayInviteToGuild() const { return false; }
    virtual bool IsGuildMaster() const { return false; }
    virtual bool IsIgnoredName(const std::string& /*name*/) const { return false; }
    virtual int GetChatBanCount(int /*id*/) const { return 0; }
    /// Whether an NPC conversation is running.
    virtual bool IsNpcTalking() const { return false; }
    /// Whether the mail composition window is open (pets are not fed meanwhile).
    virtual bool IsMailComposeOpen() const { return false; }
    /// The own homunculus or mercenary, when its AI runs, is told to stand by.
    virtual void CompanionStandBy(bool /*mercenary*/) {}
};

/// The OK buttons of the feeding boxes: the current mode feeds the pet or the homunculus.
void ConfirmPetFeed();
void ConfirmHomunFeed();

class CActorMenu {
  public:
    explicit CActorMenu(ActorMenuHost& host) : m_host(host) {}

    /// Opens the menu for the pick when the right button was just released over it without the
    /// mouse moving, Shift or Alt, a replay playing or the storage open; `flag` other than 0 opens
    /// nothing.
    void OpenActorMenu(const MenuPick* pick, int flag);
    /// Message 24: the command of menu entry `index`.
    void RunMenuCommand(intptr_t index);
    /// Message 101: the whisper window's menu for a name.
    void OpenWhisperMenu(const char* name);

    std::vector<int> m_menuCommands;
    uint32_t m_menuTargetId = 0;
    std::string m_menuName;
    /// The mouse position when the right button went down.
    int m_rightPressX = 0, m_rightPressY = 0;

  private:
    void Begin(int id);
    void Add(int code, const std::string& text);
    void AddFormatted(int code, int msgId, const std::string& name);
    void Separator();
    void End();
    bool CompanionMenu(const MenuPick& pick);
    void CharacterMenu(const MenuPick& pick);
    void ToggleWindow(int id);
    void OpenChatBanBox(int modeMessage, int msgId);
    void OpenFeedBox(void (*confirm)());
    void OpenWhisperWindow(const std::string& name);
    void ReturnPetToEgg();

    ActorMenuHost& m_host;
};
