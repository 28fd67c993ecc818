/*
 * Decides where a window appears from a remembered rectangle, and replaces a rectangle that no
 * longer fits the screen or the window's kind. A window hands its record to TakeLayout, which has
 * Validate test it with IsUsable and fall back to SetDefault, then moves the window. Navigation
 * takes another path: its record is clamped into place instead of being reset. WriteLayout carries
 * the window's current place back into the record. The limits come from the Context passed in, so
 * the same record can pass at one screen size and fail at another.
 */
#include "ui/manager/UIRectInfo.h"

#include "ui/UIWindow.h"
#include "ui/manager/UIWindowMgr.h"

#include <cmath>

namespace {

using K = UIRectInfo::Kind;
using Ctx = UIRectInfo::Context;

/// A window of w × h at (x, y) lies wholly on the screen.
bool OnScreen(int x, int y, int w, int h, const Ctx& c) {
    // The edges may touch: a window 280 wide on a screen 800 wide can have x from 0 to 520. One
    // wider than the screen fails, since its upper limit is below zero.
    return x >= 0 && y >= 0 && x <= c.screenWidth - w && y <= c.screenHeight - h;
}
bool OnScreen(const UIRectInfo& r, const Ctx& c) { return OnScreen(r.x, r.y, r.w, r.h, c); }

/// Fixed size, or at least a size (exact = false), and on the screen.
bool Sized(const UIRectInfo& r, const Ctx& c, int w, int h, bool exact) {
    const bool size = exact ? r.w == w && r.h == h : r.w >= w && r.h >= h;
    return size && OnScreen(r, c);
}
bool Positive(const UIRectInfo& r, const Ctx& c) { return r.w > 0 && r.h > 0 && OnScreen(r, c); }
/// Records the original never tested: any size it stored came back. A size outside 1 to the
/// screen's is reset instead.
bool SaneSize(const UIRectInfo& r, const Ctx& c) {
    // Only the size is judged here; x and y are not looked at.
    return r.w >= 1 && r.w <= c.screenWidth && r.h >= 1 && r.h <= c.screenHeight;
}

// Starts from a fresh record, so nothing of the old one survives, and extras not listed take their
// initial values. The list fills extra from index 0 and must not be longer than that array.
void Set(UIRectInfo& r, int x, int y, int w, int h, std::initializer_list<int> extra = {}) {
    r = UIRectInfo{};
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    size_t i = 0;
    for (int v : extra)
        r.extra[i++] = v;
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

} // namespace

// Returns a constant string that the caller must not free, or null for a kind without a name, such
// as GUILD or EMOTION, so the result needs a test before use.
const char* UIRectInfo::Name(Kind kind) {
    static const char* const kSub[] = {"ITEMSTOREWNDINFO_0", "ITEMSTOREWNDINFO_1", "ITEMSTOREWNDINFO_2",
                                       "ITEMSTOREWNDINFO_3", "ITEMSTOREWNDINFO_4", "ITEMSTOREWNDINFO_5",
                                       "ITEMSTOREWNDINFO_6", "ITEMSTOREWNDINFO_7"};
    // Relies on the eight sub-store kinds being consecutive in the enum; SetDefault and IsUsable
    // use the same range.
    if (kind >= ITEMSTORESUB0 && kind <= ITEMSTORESUB7)
        return kSub[kind - ITEMSTORESUB0];
    switch (kind) {
    case BASICINFO:
        return "BASICINFOWNDINFO";
    case ITEM:
        return "ITEMWNDINFO";
    case QUEST:
        return "QUESTWNDINFO";
    case QUESTDISP:
        return "QUESTDISPWNDINFO";
    case STATUS:
        return "STATUSWNDINFO";
    case EQUIP:
        return "EQUIPWNDINFO";
    case OPTION:
        return "OPTIONWNDINFO";
    case SHORTENITEM:
        return "SHORTENITEMWNDINFO";
    case SAYDIALOG:
        return "SAYDIALOGWNDINFO";
    case CHOOSE:
        return "CHOOSEWNDINFO";
    case CHATROOM:
        return "CHATROOMWNDINFO";
    case ITEMSTORE:
        return "ITEMSTOREWNDINFO";
    case ITEMSTOREFIND:
        return "ITEMSTOREFINDWNDINFO";
    case BOOKINGLIST:
        return "BOOKINGLISTWNDINFO";
    case BOOKINGMB:
        return "BOOKINGMBWNDINFO";
    case BOOKING:
        return "BOOKINGWNDINFO";
    case BOOKINGMBCHECK:
        return "BOOKINGMBCHECKWNDINFO";
    case ITEMSHOP:
        return "ITEMSHOPWNDINFO";
    case ITEMSELL:
        return "ITEMSELLWNDINFO";
    case ITEMPURCHASE:
        return "ITEMPURCHASEWNDINFO";
    case MESSENGERGROUP:
        return "MESSENGERGROUPWNDINFO";
    case SHORTCUT:
        return "SHORTCUTWNDINFO";
    case EXCHANGEACCEPT:
        return "EXCHANGEACCEPTWNDINFO";
    case SKILLLIST:
        return "SKILLLISTWNDINFO";
    case MERCHANTITEM:
        return "MERCHANTITEMWNDINFO";
    case MERCHANTMIRRORITEM:
        return "MERCHANTMIRRORITEMWNDINFO";
    case MERCHANTSHOPMAKE:
        return "MERCHANTSHOPMAKEWNDINFO";
    case MERCHANTITEMSHOP:
        return "MERCHANTITEMSHOPWNDINFO";
    case MERCHANTITEMMYSHOP:
        return "MERCHANTITEMMYSHOPWNDINFO";
    case MERCHANTITEMPURCHASE:
        return "MERCHANTITEMPURCHASEWNDINFO";
    case ITEMCOLLECTION:
        return "ITEMCOLLECTIONWNDINFO";
    case COMBINEDCARDITEMCOLLECTION:
        return "COMBINEDCARDITEMCOLLECTIONWNDINFO";
    case ITEMPARAMCHANGEDISPLAY:
        return "ITEMPARAMCHANGEDISPLAYWNDINFO";
    case PARTYSETTING:
        return "PARTYSETTINGWNDINFO";
    case DETAILLEVEL:
        return "DETAILLEVELWNDINFO";
    case WHISPER:
        return "WHISPERWNDINFO";
    case FRIENDOPTION:
        return "FRIENDOPTIONWNDINFO";
    case ITEMCOMPOSITION:
        return "ITEMCOMPOSITIONWNDINFO";
    case ITEMIDENTIFY:
        return "ITEMIDENTIFYWNDINFO";
    case SUBCHATST:
        return "SUBCHATWNDST";
    case SUBCHATBT:
        return "SUBCHATWNDBT";
    case QUICKSLOT:
        return "QUICKSLOTWNDINFO";
    case BATTLEFIELD:
        return "BATTLEFIELDWNDINFO";
    case GUILDHELPER:
        return "GUILDHELPERWNDINFO";
    case BUYINGSTOREMAKE:
        return "BUYINGSTOREMAKEWNDINFO";
    case BUYINGSTOREMIRRORITEM:
        return "BUYINGSTOREMIRRORITEMWNDINFO";
    case BUYINGSTOREITEMMYSHOP:
        return "BUYINGSTOREITEMMYSHOPWNDINFO";
    case BUYINGSTOREITEMSHOP:
        return "BUYINGSTOREITEMSHOPWNDINFO";
    case BUYINGSTOREITEMSELL:
        return "BUYINGSTOREITEMSELLWNDINFO";
    case BUYINGSTOREMIRRORSELLLIST:
        return "BUYINGSTOREMIRRORSELLLISTWNDINFO";
    case REPLAYRECCONTROL:
        return "REPLAYRECCONTROLWNDINFO";
    case NAVIGATION:
        return "NAVIGATIONWNDINFO";
    case MINIMAP:
        return "MINIMAPWNDINFO";
    case ACHTRACING:
        return "ACHTRACINGWNDINFO";
    case PREVIEWEQUIP:
        return "PREVIEWEQUIPWNDINFO";
    case SWAPEQUIPMENT:
        return "SWAPEQUIPMENTWNDINFO";
    default:
        return nullptr;
    }
}

// Writes the whole record for a known kind. The values should pass IsUsable on a large enough
// screen, so a change to a default size has to be matched there.
void UIRectInfo::SetDefault(Kind kind, UIRectInfo& r, const Context& c) {
    const int sw = c.screenWidth, sh = c.screenHeight;
    if (kind >= ITEMSTORESUB0 && kind <= ITEMSTORESUB7) {
        const int i = kind - ITEMSTORESUB0;
        // Two columns, even numbers at x = 210 and odd ones at x = 60, with a row every 155 pixels
        // for windows 145 high. Number 5 lands at (60, 360).
        Set(r, i % 2 == 0 ? 210 : 60, 50 + 155 * (i / 2), 140, 145);
        return;
    }
    switch (kind) {
    case BASICINFO:
        Set(r, 0, 0, 220, 134, {0});
        break;
    case ITEM:
        // The first extra repeats the height, as it also does for the quest, status, equip and
        // option records.
        Set(r, 0, 120, 280, 120, {120, 0, 3, 3, 4, 0});
        break;
    case QUEST:
        Set(r, 0, 120, 280, 200, {200, 0, 0});
        break;
    case QUESTDISP:
        // The zero size is not a problem for validation: IsUsable has no case for this kind and
        // accepts it as it is.
        Set(r, 0, 0, 0, 0, {1});
        break;
    case STATUS:
        Set(r, 185, 300, 280, 120, {120, 0});
        break;
    case EQUIP:
        Set(r, 185, 300, 280, 167, {167, 0});
        break;
    case OPTION:
        Set(r, 185, 300, 250, 60, {60, 0});
        break;
    case SHORTENITEM:
        Set(r, 185, 300, 140, 30, {0});
        break;
    case SAYDIALOG:
        Set(r, 200, 100, 280, 180);
        break;
    case CHOOSE:
        Set(r, 200, 300, 280, 120);
        break;
    case CHATROOM:
        Set(r, 500, 180, 280, 120);
        break;
    case ITEMSTORE:
        Set(r, 360, 200, 280, 458, {0});
        break;
    case ITEMSTOREFIND:
        Set(r, 510, 360, 280, 312);
        break;
    case BOOKINGLIST:
        Set(r, 510, 360, 550, 350);
        break;
    case BOOKINGMB:
        Set(r, 510, 360, 360, 350);
        break;
    case BOOKING:
    case BOOKINGMBCHECK:
        Set(r, 510, 360, 152, 199);
        break;
    case ITEMSHOP:
        Set(r, 0, 120, 280, 312);
        break;
    case ITEMSELL:
    case ITEMPURCHASE:
    case MERCHANTITEMPURCHASE:
    case BUYINGSTOREITEMSELL:
        Set(r, 280, 280, 280, 152);
        break;
    case MESSENGERGROUP:
        Set(r, 300, 200, 273, 326, {0, 1, 0});
        break;
    case SHORTCUT:
        Set(r, 230, 0, 290, 67, {1});
        break;
    case EXCHANGEACCEPT:
        Set(r, 200, 200, 280, 120);
        break;
    case SKILLLIST:
    case HOMUNSKILLLIST:
    case MERSKILLLIST:
        Set(r, 360, 200, 280, 240, {0});
        break;
    case MERCHANTITEM:
        Set(r, 200, 120, 280, 120, {0});
        break;
    case MERCHANTMIRRORITEM:
    case BUYINGSTOREMIRRORITEM:
    case BUYINGSTOREMIRRORSELLLIST:
        Set(r, 0, 120, 280, 120);
        break;
    case MERCHANTSHOPMAKE:
    case BUYINGSTOREMAKE:
        Set(r, 0, 240, 280, 220);
        break;
    case MERCHANTITEMSHOP:
        // The shop is wider in buying-store mode. IsUsable makes the same choice for its minimum,
        // so a 280 wide record fails once the mode is on.
        Set(r, 0, 120, c.buyingStore ? 350 : 280, 312);
        break;
    case MERCHANTITEMMYSHOP:
    case BUYINGSTOREITEMMYSHOP:
        Set(r, 200, 120, 280, 120);
        break;
    case ITEMCOLLECTION:
        Set(r, 280, 126, 280, 120);
        break;
    case COMBINEDCARDITEMCOLLECTION:
        Set(r, 280, 278, 280, 120);
        break;
    case ITEMPARAMCHANGEDISPLAY:
        Set(r, 280, 246, 280, 34);
        break;
    case PARTYSETTING:
        Set(r, 280, 246, 280, 180);
        break;
    case DETAILLEVEL:
        Set(r, 200, 200, 400, 350);
        break;
    case WHISPER:
        Set(r, 0, 347, 280, 120);
        break;
    case FRIENDOPTION:
        Set(r, 200, 120, 280, 120);
        break;
    case ITEMCOMPOSITION:
    case ITEMIDENTIFY:
        // The place is worked out on a 640 by 480 layout, centred across and scaled down the
        // screen: 1024 by 768 gives (392, 320). Multiplying before dividing keeps the integer
        // result from collapsing.
        Set(r, (sw - 640) / 2 + 200, sh * 200 / 480, 200, 200);
        break;
    case SUBCHATST:
        // This window and the next stand side by side, each 300 wide, and end 24 pixels above the
        // bottom of the screen.
        Set(r, 0, sh - 119, 300, 95);
        break;
    case SUBCHATBT:
        Set(r, 300, sh - 119, 300, 95);
        break;
    case QUICKSLOT:
        Set(r, sw - 124, 0, 77, 34);
        break;
    case BATTLEFIELD:
        Set(r, 350, 150, 280, 360);
        break;
    case GUILDHELPER:
        Set(r, 230, 0, 200, 150);
        break;
    case BUYINGSTOREITEMSHOP:
        Set(r, 0, 120, 350, 312);
        break;
    case REPLAYRECCONTROL:
        Set(r, 259, 230, 194, 34);
        break;
    case NAVIGATION:
        // Centred by taking half of 272 and of 338 from the middle of the screen; 1024 by 768
        // gives (376, 215).
        Set(r, static_cast<int>(sw * 0.5 - 136), static_cast<int>(sh * 0.5 - 169), 272, 338, {1});
        break;
    case MINIMAP:
        // w and h hold a second position here, not a size; the size is in the first two extras,
        // 516 by 559. On 1024 by 768 that position is (488, 190), and the window ends at (1004,
        // 749).
        Set(r, sw - 536, 190, sw - 536, 190, {516, 559, 1, 1, 1});
        break;
    case ACHTRACING:
        // The size stays zero because IsUsable judges this kind by its position only. The height
        // of 150 used for centring is the one assumed there too.
        Set(r, sw - 350, (sh - 150) / 2, 0, 0);
        break;
    case PREVIEWEQUIP:
        Set(r, static_cast<int>((sw - 280) * 0.5), static_cast<int>((sh - 260) * 0.5), 0, 0);
        break;
    case SWAPEQUIPMENT:
        Set(r, (sw - 280) / 2, (sh - 177) / 2, 280, 167);
        break;
    case GUILD:
        Set(r, 0, 34, 400, 317, {0});
        break;
    case CLAN:
        Set(r, 0, 34, 400, 317);
        break;
    case EMOTION:
        Set(r, 200, 150, 375, 280);
        break;
    case EMOTIONLIST:
        Set(r, 200, 200, 246, 330);
        break;
    case PETINFO:
        Set(r, 150, 100, 280, 200);
        break;
    case HOMUNINFO:
    case MERINFO:
        Set(r, 150, 100, 280, 180);
        break;
    case NCASH:
        Set(r, 0, 30, 640, 508);
        break;
    case MACROREPORTER:
        // The fields are used as width, height, x and y. On 1024 by 768 the 209 by 308 window
        // stands at (765, 230), 50 pixels from the right edge.
        Set(r, 209, 308, sw - 259, (sh - 308) / 2);
        break;
    case SHORTENITEM2:
        Set(r, 185, 300, 140, 30);
        break;
    default:
        // A kind without a case keeps its record unchanged.
        break;
    }
}

// Only tests and changes nothing. One bad field fails the whole record, and Validate then replaces
// all of it, position included.
bool UIRectInfo::IsUsable(Kind kind, const UIRectInfo& r, const Context& c) {
    const auto& e = r.extra;
    if (kind >= ITEMSTORESUB0 && kind <= ITEMSTORESUB7)
        return Sized(r, c, 140, 145, false);
    switch (kind) {
    case BASICINFO:
        return r.w == 220 && (r.h == 55 || r.h == 134) && OnScreen(r, c);
    case ITEM:
        // The tab and the radio choices are checked with both ends included; the third radio has
        // one more choice than the others.
        return OnScreen(r, c) && InRange(e[ITEM_CURTAB], 0, 3) && InRange(e[ITEM_CURRADIO1], 0, 3) &&
               InRange(e[ITEM_CURRADIO2], 0, 3) && InRange(e[ITEM_CURRADIO3], 0, 4);
    case QUEST:
    case OPTION:
    case SHORTENITEM:
    case SWAPEQUIPMENT:
        return SaneSize(r, c);
    case STATUS:
        // The height may be 17 or 120, but the height kept in the extras must be 120 in both
        // cases, so the full size is still known when the window is 17 high.
        return r.w == 280 && (r.h == 120 || r.h == 17) && e[ORGHEIGHT] == 120 && OnScreen(r, c);
    case EQUIP:
        // The height of 345 is accepted only while the context says the window is expanded, so a
        // record saved in that state is reset once it is not.
        return r.w == 280 && (r.h == 167 || r.h == 17 || r.h == 187 || (r.h == 345 && c.equipExpanded)) &&
               (e[ORGHEIGHT] == 167 || e[ORGHEIGHT] == 187) && OnScreen(r, c);
    case SAYDIALOG:
        return Sized(r, c, 280, 180, true);
    case CHOOSE:
    case EXCHANGEACCEPT:
    case ITEMCOLLECTION:
    case COMBINEDCARDITEMCOLLECTION:
    case FRIENDOPTION:
        return Sized(r, c, 280, 120, true);
    case CHATROOM:
    case ITEMSTORE:
    case ITEMSHOP:
    case ITEMSELL:
    case ITEMPURCHASE:
    case SKILLLIST:
    case HOMUNSKILLLIST:
    case MERSKILLLIST:
    case MERCHANTITEM:
    case MERCHANTMIRRORITEM:
    case MERCHANTITEMMYSHOP:
    case MERCHANTITEMPURCHASE:
    case WHISPER:
    case BUYINGSTOREMIRRORITEM:
    case BUYINGSTOREITEMMYSHOP:
    case BUYINGSTOREITEMSELL:
    case BUYINGSTOREMIRRORSELLLIST:
        // 280 by 120 is the smallest size for all these kinds, even where the default is larger,
        // as with the 280 by 240 of SKILLLIST.
        return Sized(r, c, 280, 120, false);
    case ITEMSTOREFIND:
        return Sized(r, c, 140, 145, false);
    case BOOKINGLIST:
        return Sized(r, c, 550, 350, false);
    case BOOKINGMB:
        return Sized(r, c, 360, 350, false);
    case BOOKING:
    case BOOKINGMBCHECK:
        return Sized(r, c, 152, 199, false);
    case MESSENGERGROUP:
        return e[MESSENGER_SIZEMODE] < 3 && Sized(r, c, 243, 166, false) && InRange(e[MESSENGER_RADIO], 0, 1);
    case SHORTCUT:
        // The width is fixed, but the height may be anything up to 136 that fits on the screen, so
        // the bar can be taller than its default 67.
        return r.w == 290 && r.h <= 136 && OnScreen(r, c);
    case MERCHANTSHOPMAKE:
    case BUYINGSTOREMAKE:
        return Sized(r, c, 280, 220, true);
    case MERCHANTITEMSHOP:
        return Sized(r, c, c.buyingStore ? 350 : 280, 120, false);
    case BUYINGSTOREITEMSHOP:
        return Sized(r, c, 350, 120, false);
    case ITEMPARAMCHANGEDISPLAY:
        return Sized(r, c, 280, 34, true);
    case PARTYSETTING:
        return Sized(r, c, 280, 180, true);
    case DETAILLEVEL:
        return Sized(r, c, 400, 350, true);
    case ITEMCOMPOSITION:
    case ITEMIDENTIFY:
        return Sized(r, c, 200, 200, true);
    case SUBCHATST:
    case SUBCHATBT:
    case QUICKSLOT:
    case BATTLEFIELD:
    case GUILDHELPER:
    case REPLAYRECCONTROL:
    case EMOTION:
    case EMOTIONLIST:
    case PETINFO:
    case HOMUNINFO:
    case MERINFO:
    case NCASH:
        return Positive(r, c);
    case MINIMAP: {
        // The position is read from w and h and the size from the extras, matching SetDefault; x
        // and y are not tested.
        const int w = e[0], h = e[1];
        return w > 0 && h > 0 && OnScreen(r.w, r.h, w, h, c);
    }
    case ACHTRACING:
        // With no stored size to go by, the window is taken as 300 by 150. Zero is refused in
        // either coordinate, so a blank record gets the default place.
        return r.x > 0 && r.x <= c.screenWidth - 300 && r.y > 0 && r.y <= c.screenHeight - 150;
    case PREVIEWEQUIP:
        // Tested as a 280 by 260 window, with zero allowed. On a screen smaller than that the
        // range is empty and the record is reset.
        return InRange(r.x, 0, c.screenWidth - 280) && InRange(r.y, 0, c.screenHeight - 260);
    case GUILD:
        return Sized(r, c, 400, 317, true) && InRange(e[0], 0, 6);
    case CLAN:
        return Sized(r, c, 400, 317, true);
    case MACROREPORTER: {
        // Stored as W, H, x, y.
        const int w = r.x, h = r.y, x = r.w, y = r.h;
        // Only the position is tested, against the size stored in x and y. Zero is refused here as
        // well.
        return x > 0 && x <= c.screenWidth - w && y > 0 && y <= c.screenHeight - h;
    }
    default:
        return true;
    }
}

// Returns true if the record was kept and false if it was replaced by the default. Either way the
// caller can use r afterwards.
bool UIRectInfo::Validate(Kind kind, UIRectInfo& r, const Context& ctx) {
    // Navigation is repaired rather than reset, so after a change of screen size it stays as near
    // to its old place as it can. It never reports false.
    if (kind == NAVIGATION) {
        ClampNavigationRect(r, ctx);
        return true;
    }
    if (IsUsable(kind, r, ctx))
        return true;
    SetDefault(kind, r, ctx);
    return false;
}

void UIRectInfo::ClampNavigationRect(UIRectInfo& r, const Context& c) {
    r.h = 338;
    // The width depends on the first extra and must be set before the clamps, which use it. With
    // 272 on a screen 800 wide, x = 700 becomes 528; with 228 it becomes 572.
    r.w = r.extra[0] ? 272 : 228;
    if (r.x < 0)
        r.x = 0;
    if (r.x > c.screenWidth - r.w)
        r.x = c.screenWidth - r.w;
    if (r.y < 0)
        r.y = 0;
    if (r.y > c.screenHeight - r.h)
        r.y = c.screenHeight - r.h;
}

float UIInterfaceSettings::SaneMinimapZoom(float zoom) {
    // NaN needs its own test because comparing it with 1 or 4 is false and would let it through. A
    // value out of range goes to 1, not to the nearer limit: 5 gives 1.
    return std::isnan(zoom) || zoom < 1.0f || zoom > 4.0f ? 1.0f : zoom;
}

// The record arrives as an address in a message argument and is corrected in place, so the owner
// sees the new values too. Returns the same pointer, or null without moving the window if there
// was none; window itself must not be null.
UIRectInfo* TakeLayout(UIWindow* window, intptr_t record, UIRectInfo::Kind kind) {
    auto* r = reinterpret_cast<UIRectInfo*>(record);
    if (!r)
        return nullptr;
    // The result can be ignored because the record is usable in both cases. Only the position is
    // applied here; the size is left to the caller, who gets the record back.
    UIRectInfo::Validate(kind, *r, g_windowMgr.RectContext());
    window->Move(r->x, r->y);
    return r;
}

// The extras keep their values, and null is accepted because TakeLayout may have returned it. It
// uses the fields in their plain meaning, unlike MINIMAP and MACROREPORTER, whose records hold a
// position in w and h.
void WriteLayout(UIRectInfo* r, const UIWindow& w) {
    if (r)
        r->x = w.m_x, r->y = w.m_y, r->w = w.m_w, r->h = w.m_h;
}
