#pragma once
/// What the party recruitment windows share: the player's own advertisement (its wanted jobs and
/// level), their labels, combo boxes, buttons and notice boxes, the map combo filled from a region
/// table, the level check, and the saved layout every one of them takes with message 34.
#include "data/tables/PartyBookingJobs.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIRectInfo.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class UIWindow;
class UIBitmapButton;
class UIComboBoxDefWnd;
class UIEditCtrl;
class UIStaticText;

/// The wanted jobs of the player's own advertisement: job code to its still-wanted byte.
extern std::map<int16_t, uint8_t> g_ownBookingJobs;
/// The minimum level of the player's own advertisement, as last entered in the registration form.
extern int32_t g_bookingLevel;

namespace party_booking_wnd {

enum {
    kOk = 161,
    kCancel = 162,
    kClose = 178,
    kMinimise = 179,
    kRewrite = 261,
    kHelp = 320,
    kFind = 342,
    kRecruit = 355,
    kContinue = 357,
    kChat = 358,
};

/// The game state's highest base level: the bound of every level entered and of the level ranges.
int MaxBaseLevel();
/// The modal notice box of the recruitment windows.
void ShowNotice(const std::string& text);
/// A static text of w x h at (x, y) with a text cut to fit; `outline` and `shadow` as the labels
/// and titles want them.
UIStaticText* AddLabel(UIWindow* parent, int w, int h, int x, int y, const char* text, int outline,
                       int shadow);
/// A button of "name", "name_a" and "name_b" + ".bmp" under the interface folder.
UIBitmapButton* AddButton(UIWindow* parent, const std::string& name, int id, int x, int y);
/// The level edit both forms have: five characters, framed, light grey.
UIEditCtrl* AddLevelEdit(UIWindow* parent);
/// A combo box of the recruitment look at (x, y).
UIComboBoxDefWnd* AddCombo(UIWindow* parent, int w, int x, int y);
/// Empties the combo box and, when the table has region `key`, lists its maps with item 0 chosen.
void FillMapCombo(UIComboBoxDefWnd* combo, const PartyBookingRegionTable& table, int key);
/// The level typed in the edit: false (after the box of message 1770) when a character is no
/// decimal digit; an empty text is 0.
bool ReadLevel(UIEditCtrl* edit, int* level);
/// Message 2601 with the highest base level, for a level out of range.
void ShowLevelRangeNotice();
/// Search (0x0804): minimum level, map code (0 any), job code (-1 any), the last advertisement id
/// already listed (0 for a new search) and the ten results wanted.
std::vector<uint8_t> SearchPacket(int level, int mapCode, int jobCode, int32_t lastId);
/// Registration (0x0802): the id, then the form's 16-byte request body.
std::vector<uint8_t> RegisterPacket(const uint8_t (&body)[16]);
/// Withdrawal of the own advertisement (0x0806): the id alone.
std::vector<uint8_t> WithdrawPacket();
/// The own advertisement's wanted jobs (0x0808): six codes, -1 for a slot not wanted.
std::vector<uint8_t> WantedJobsPacket(const int16_t (&codes)[6]);
/// Sends a built request on the map connection.
void SendPacket(std::vector<uint8_t> packet);

/// The window's body under the title bar and above the button bar, in the colour chip's (2, 2).
void FillBody(UIWindow* window);

/// Minimise or restore: folds to `foldedHeight` remembering the height, or unfolds to the
/// remembered one; toggles the flag and redraws.
void FoldTo(UIWindow* window, int* savedHeight, uint8_t* minimised, int foldedHeight);

} // namespace party_booking_wnd
