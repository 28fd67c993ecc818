/*
 * Helpers for the mail windows build skin paths, send chat lines, ask questions, word the time
 * left and handle the attachment row. Drawing, hit-testing and the balloon share one set of
 * position constants, so a click lands on the icon that was drawn. They work on a packed list of
 * attachments, which CurrentAttachments builds from the game state.
 */
#include "ui/windows/mail/MailShared.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIFrameWnd.h"

namespace mailui {

namespace {
constexpr int kMsgWithOptions = 2600;
constexpr int kMsgMinutes = 2850, kMsgHours = 2851, kMsgDays = 2852;
constexpr int kSlotPitch = 34, kIconX = 30, kIconY = 309, kFrameX = 26, kFrameY = 319, kBalloonY = 290;

const std::string& Folder() {
    static const std::string folder = "basic_interface\\rodexsystem\\renewal\\";
    return folder;
}
} // namespace

CBitmapRes* Bitmap(const char* name) { return GetUiBitmap(UiFolderPrefix() + Folder() + name); }

// Unlike Bitmap, this leaves out the skin prefix.
std::string Stem(const char* name) { return Folder() + name; }

// The text travels as a raw pointer into the caller's string, often a temporary, so a receiver
// that keeps the line must copy it.
void ChatLine(const std::string& text, uint32_t colour) {
    g_windowMgr.SendMsg(kMsgChatLine, reinterpret_cast<intptr_t>(text.c_str()), colour, 0, 0);
}

bool AskYesNo(const std::string& text) {
    return g_windowMgr.ShowMessageBox(text.c_str(), 2, 1, 0, 0, BoxTitle(), 280, 120, 0) == MB_RESULT_YES;
}

// Each unit is the whole time rounded down, not a remainder: 90000 seconds read as 1 day, 7199 as
// 1 hour, and 59 as 0 minutes.
std::string ExpiryText(int64_t secondsLeft) {
    if (secondsLeft < 1)
        return {};
    const int64_t days = secondsLeft / 86400, hours = secondsLeft / 3600, minutes = secondsLeft / 60;
    if (days >= 1)
        return FormatMsgText(GetMsgString(kMsgDays), {static_cast<long long>(days)});
    if (hours >= 1)
        return FormatMsgText(GetMsgString(kMsgHours), {static_cast<long long>(hours)});
    return FormatMsgText(GetMsgString(kMsgMinutes), {static_cast<long long>(minutes)});
}

// The outer box ends at 190, the right edge of the fifth icon (30 + 34 * 4 + 24). Inside it the
// gaps between icons also miss: with two items, x = 70 gives slot 1, while x = 60 gives 2, meaning
// none. Callers must test for the list size before indexing.
int AttachmentSlots::SlotAt(int x, int y, size_t listSize) {
    if (x < kIconX || x > 190 || y < kIconY || y > 333)
        return static_cast<int>(listSize);
    for (size_t j = 0; j < listSize && j < kSlots; ++j) {
        const int left = kIconX + kSlotPitch * static_cast<int>(j);
        if (left < x && x < left + 24)
            return static_cast<int>(j);
    }
    return static_cast<int>(listSize);
}

// Order matters: the empty frames go down first, then the filled frame, then the icon on top.
// Items past the fifth are not drawn, and a bitmap that fails to load costs only its frame.
void AttachmentSlots::Draw(UIFrameWnd& window, const std::vector<CItemRecord>& items, bool grey) {
    CBitmapRes* off = Bitmap("shadow_item_off.bmp");
    CBitmapRes* on = Bitmap("shadow_item_on.bmp");
    for (int j = 0; j < kSlots; ++j)
        if (off)
            window.DrawBitmap(kFrameX + kSlotPitch * j, kFrameY, off, true);
    for (size_t j = 0; j < items.size() && j < kSlots; ++j) {
        const int dx = kSlotPitch * static_cast<int>(j);
        if (on)
            window.DrawBitmap(kFrameX + dx, kFrameY, on, true);
        if (grey)
            window.DrawItemIconGreyWithCount(1, kIconX + dx, kIconY, items[j], 0, 0);
        else
            window.DrawItemIconWithCount(kIconX + dx, kIconY, items[j], 0, 0);
    }
}

// Does nothing without a current mode or for an item id of 0. An unidentified item shows its name
// alone, so its options stay hidden. Slot 2 puts the balloon at (98, 290) in the window, converted
// to screen coordinates in place.
void AttachmentSlots::ShowBalloon(UIFrameWnd& window, const CItemRecord& item, int slot) {
    CMode* mode = g_modeMgr.m_mode;
    if (!mode || item.GetItemId() == 0)
        return;
    const std::string text =
        item.m_isIdentified && item.m_optionCount > 0
            ? FormatMsgText(GetMsgString(kMsgWithOptions), {item.GetDisplayName(), item.m_optionCount})
            : item.GetDisplayName();
    int x = kIconX + kSlotPitch * slot, y = kBalloonY;
    window.LocalToScreen(&x, &y);
    mode->ShowHelpBalloon(text.c_str(), x, y, CGameStateItems::GetItemNameColor(item), 0);
}

// Empty slots are dropped, so positions in the result can differ from game state slots: with slots
// 0 and 3 filled, the item of slot 3 is at index 1.
std::vector<CItemRecord> CurrentAttachments() {
    std::vector<CItemRecord> out;
    for (int slot = 0; slot < AttachmentSlots::kSlots; ++slot) {
        // A fresh record for each slot keeps one slot's data from carrying over into the next.
        CItemRecord item;
        g_shopState.GetAttachmentAt(item, slot);
        if (item.m_count > 0)
            out.push_back(item);
    }
    return out;
}

} // namespace mailui
