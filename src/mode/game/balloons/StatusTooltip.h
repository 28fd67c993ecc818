#pragma once
/// The description balloon of the player's status icons: the icons stand in columns along the
/// right edge of the screen; the one under the mouse shows its description lines from the data
/// scripts and its remaining time.
#include "mode/game/WndRef.h"
#include "mode/game/replay/ModeReplayBlocks.h"
#include "ui/controls/UIBalloonText.h"

#include <cstdint>
#include <span>
#include <string>

struct CQuestInfo;

/// The overheat counter the overheat icon tells, and when it last rose (the map server's packet
/// sets both).
struct OverheatState {
    int counter = 0;
    uint32_t time = 0;
};
extern OverheatState g_overheat;

/// The ammunition icon's text: the item at the ammunition index with its count.
bool GetAmmoTooltip(int icon, std::string* text, uint32_t* colour);
/// The overheat icon's text at `now`; a counter untouched for over 10 s falls back to 0 (and
/// shows nothing).
bool GetOverheatTooltip(int icon, uint32_t now, std::string* text, uint32_t* colour);
/// One hunting objective of a quest: its monster ("the name the quest keeps, else the one its
/// hunting flags and levels give) with its count, or "complete" once the goal is reached; empty
/// for an index outside the quest's objectives.
std::string FormatHuntObjective(const CQuestInfo& quest, int index);

class StatusTooltipHost {
  public:
    virtual ~StatusTooltipHost() = default;
    /// Script "GetTimeLimitInfo": whether the icon shows a time, and the description line that
    /// carries it (-1 for none). False when the script cannot answer.
    virtual bool GetTimeLimitInfo(int icon, int* hasLimit, int* limitLine);
    /// Script "GetStateIconDescript": line `line` (from 1) of the icon's description and its
    /// colour (0x00BBGGRR). False when the script cannot answer.
    virtual bool GetStateIconDescript(int icon, int line, std::string* text, uint32_t* colour);
    /// The two icons with a text of their own (the ammunition and the overheat counter).
    virtual bool GetAmmoTooltip(int icon, std::string* text, uint32_t* colour) {
        return ::GetAmmoTooltip(icon, text, colour);
    }
    virtual bool GetOverheatTooltip(int icon, std::string* text, uint32_t* colour) {
        return ::GetOverheatTooltip(icon, Now(), text, colour);
    }
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    /// The clock the end times count against (the replay's while one plays).
    virtual uint32_t Now() const;
};

/// True for the two icons whose text changes while the balloon stands (373 and 695).
bool IsSpecialTooltipIcon(int icon);

class CStatusTooltip {
  public:
    explicit CStatusTooltip(StatusTooltipHost& host) : m_host(host) {}

    /// The balloon for the mouse at (x, y) over the icons; `order` holds the icon id of each drawn
    /// position (-1 for an empty one).
    void UpdateStatusIconTooltip(int x, int y, std::span<const modereplay::SStatusIconEntry> icons,
                                 std::span<const int> order);
    /// "1 hour 2 min 3 sec" of the icon's end time, empty for an icon without one; `realId` gets
    /// the id of the entry found.
    std::string GetStatusTimeText(int icon, std::span<const modereplay::SStatusIconEntry> icons,
                                  int* realId = nullptr) const;

    /// A new map: the balloon went with the old one.
    void ResetForMap() {
        m_stateInfoBalloon = nullptr;
        m_stateInfoIconId = -1;
    }

    WndRef<UITransBalloonText> m_stateInfoBalloon;
    int m_stateInfoIconId = -1;

  private:
    UITransBalloonText* Prepare(int icon, int limitLine, const std::string& timeText);

    StatusTooltipHost& m_host;
};

/// The description line with the first "%s" replaced by the value; every other character,
/// '%' included, is copied as written.
std::string SubstituteOnce(const std::string& line, const std::string& value);
