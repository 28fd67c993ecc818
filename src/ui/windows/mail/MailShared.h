#pragma once
/// What the mail windows share: their bitmap folder, their chat lines and questions, and the five
/// attachment slots they draw and hit-test alike.
#include "data/tables/ItemRecord.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"

#include <cstdint>
#include <string>
#include <vector>

class CBitmapRes;
class UIFrameWnd;

namespace mailui {

constexpr uint32_t kMailYellow = 0x64FFFF;

/// A bitmap of the mail folder ("...\basic_interface\rodexsystem\renewal\" + name), resolved to
/// the skin; null when it does not load.
CBitmapRes* Bitmap(const char* name);
/// The mail folder's path of a bitmap stem, for buttons that add "_out.bmp" and its kin.
std::string Stem(const char* name);
/// A chat line in the mail windows' yellow.
void ChatLine(const std::string& text, uint32_t colour = kMailYellow);
/// A yes/no box of 280 x 120 titled "메시지"; true on Yes.
bool AskYesNo(const std::string& text);
/// The time left before an expiry as the mailbox shows it: whole days, else hours, else minutes;
/// empty when less than a second is left.
std::string ExpiryText(int64_t secondsLeft);

/// Five slots of 34 pixels: icon j at (30 + 34j, 309), its frame at (26 + 34j, 319).
struct AttachmentSlots {
    static constexpr int kSlots = 5;
    /// The slot of the list under a window point, or the list size when none.
    static int SlotAt(int x, int y, size_t listSize);
    /// The empty frames, then each attachment's frame and icon with its count.
    static void Draw(UIFrameWnd& window, const std::vector<CItemRecord>& items, bool grey);
    /// The help balloon of an attachment (its name, with the option count when identified).
    static void ShowBalloon(UIFrameWnd& window, const CItemRecord& item, int slot);
};

/// The game state's non-empty attachment slots, in slot order.
std::vector<CItemRecord> CurrentAttachments();

} // namespace mailui
