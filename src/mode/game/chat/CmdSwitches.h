#pragma once
/// The on/off switches of the chat commands, by command code: one table from code to the
/// variable, read and written by name by the option scripts at start-up (before any game mode
/// exists) and toggled by the chat commands.
#include <string>
#include <utility>
#include <vector>

struct CDragInfo;

/// The switches that no other object keeps (the rest are the game state's, the sound manager's
/// and the interface's).
struct CmdSwitchValues {
    int isFixedCamera = 0; ///< "/camera"
    int showName = 0;      ///< "/showname"
    int showSkillFail = 0; ///< "/skillfail": the failure lines of some causes show only while it is 1
    int hideTalkMsg = 0;   ///< "/notalkmsg"
    int hideTalkMsg2 = 0;  ///< "/notalkmsg2"
    int quickSpell = 0;    ///< "/quickspell": right-click spells
    int quickSpell2 = 0;   ///< "/quickspell2": wheel spells
    int noTrade = 0;       ///< "/notrade"
    int homunUserAI = 0;   ///< "/hoai"
    int mercUserAI = 0;    ///< "/merai"
    int shopping = 0;      ///< "/shopping": a single click on a shop sign opens the shop
    int stateInfo = 0;     ///< "/stateinfo": status-icon descriptions
    int monsterHp = 0;     ///< "/monsterhp"
    int quake = 0;         ///< "/quake": screen shake
    int minEffect2 = 0; ///< the second effect-reduction switch of "/mineffect" (the first is the display state's)
    int minEffectLevel = 0;    ///< the last value set for "/mineffect"; map properties restore it
    int mable = 0;             ///< "/mable": soul-marble display
    int battleChat = 0;        ///< "/battlechat"
    int chatRoomSoundOnly = 0; ///< "/tingonly"
    // Kept by the commands alone, without a name of their own.
    int guildEmblemOn = 0;    ///< "/emblem"
    int chatAutoSave = 0;     ///< "/autosavechat"
    int randomLoadingOff = 0; ///< "/loading"
    int equipOpen = 0;        ///< "/eqopen": the equipment is shown to others
    int callSwitch = 0;       ///< "/call"
};
extern CmdSwitchValues g_cmdSwitches;

/// The variable of a command code; null for a code without a switch (or the sound manager's
/// switches while there is no sound manager).
int* GetCmdOnOffVariable(int code);
/// The code of a command name and its variable: {3, null} for an empty name.
std::pair<int, int*> GetCmdOnOffVariable(const std::string& name);
/// True for an empty name.
bool IsEmptyCommandName(const std::string& name);
/// Sets a switch by name and lists it for the command-list window; nothing for an empty name or
/// one without a switch.
void SetCmdOnOff(const std::string& name, int value);
/// The low byte of a switch by name; -1 when the name has no switch.
int GetCmdOnOffValue(const std::string& name);

/// A switch as the command-list window shows it.
struct CmdOnOffEntry {
    std::string name;
    int code;
    int* variable;
};
/// The switches set by name, each listed once, in the order they were first set.
std::vector<CmdOnOffEntry>& CmdOnOffList();

/// The name of what is dragged: for drags out of the equipment (kinds 2 and 24) the item worn in
/// the slot of the drag's index, else the name the drag keeps; empty for none.
std::string GetDraggedItemName(const CDragInfo& drag);
/// True when the inventory holds the item with a count above 0.
bool HasInventoryItem(int itemId);
/// True when a return item may be used: never on a map with any of the world's three map
/// flags; else when the inventory holds one of the return items.
bool CanUseReturnItem(bool flaggedMap);

/// Whether the window takes a drop of the drag source kind (the item windows' table); false for
/// any window id outside it. `skipCountPrompt` is the shop windows' switch that moves items
/// between the shop lists without the quantity prompt: the first NPC shop and sell lists take
/// nothing while it is on.
bool IsDropAccepted(int windowId, int dragKind, bool skipCountPrompt);
