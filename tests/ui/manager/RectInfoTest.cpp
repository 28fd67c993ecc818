// Layout records: (record, stored values, screen size) to kept or reset, the navigation clamp,
// the defaults the manager writes once, and the mini-map zoom.
#include "ui/manager/UIRectInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Fills extra from index 0 in list order, so a short list leaves the later entries as a
// default-built record has them. Nothing here checks the length: the list must not hold more
// values than extra has places.
UIRectInfo Rect(int x, int y, int w, int h, std::initializer_list<int> extra = {}) {
    UIRectInfo r;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    size_t i = 0;
    for (int v : extra)
        r.extra[i++] = v;
    return r;
}

// The expanded flag matters to the two equipment cases below, where the same 345 high record is
// kept with it on and reset with it off.
UIRectInfo::Context Screen(int w, int h, bool expanded = false) {
    UIRectInfo::Context c;
    c.screenWidth = w;
    c.screenHeight = h;
    c.equipExpanded = expanded;
    return c;
}

// Compares extra as a whole, so a difference in an entry that a case does not list also counts.
bool Same(const UIRectInfo& a, const UIRectInfo& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.extra == b.extra;
}

} // namespace

// Validate works in place: it returns true and leaves the record as it was, or returns false and
// overwrites it with the defaults of its kind. An edge that just touches the screen's is still
// inside: the inventory at 744, 648 ends at 744 + 280 = 1024 and 648 + 120 = 768 and is kept.
TEST(RectInfo, StoredRecordsAreKeptOrResetToTheirDefaults) {
    using K = UIRectInfo;
    // For some kinds w and h hold a position instead of a size. The mini-map's w and h are added
    // to its first two extra values: 508 + 516 = 1024 and 209 + 559 = 768 fit, while 210 + 559 =
    // 769 is one pixel too low and resets the record. The achievement tracker has no stored size,
    // yet x 724 is kept and 725 is not, so its limit lies 300 before the right edge.
    struct Case {
        const char* what;
        UIRectInfo::Kind kind;
        UIRectInfo stored;
        UIRectInfo::Context screen;
        bool kept;
        UIRectInfo reset; // when not kept
    } cases[] = {
        {"status minimised", K::STATUS, Rect(185, 300, 280, 17, {120, 1}), Screen(1024, 768), true, {}},
        {"status of a wrong height", K::STATUS, Rect(185, 300, 280, 150, {120, 1}), Screen(1024, 768), false,
         Rect(185, 300, 280, 120, {120, 0})},
        {"equipment expanded while the view is on",
         K::EQUIP,
         Rect(0, 0, 280, 345, {167}),
         Screen(1024, 768, true),
         true,
         {}},
        {"equipment expanded while the view is off", K::EQUIP, Rect(0, 0, 280, 345, {167}), Screen(1024, 768),
         false, Rect(185, 300, 280, 167, {167, 0})},
        {"inventory off the right edge after a smaller screen", K::ITEM,
         Rect(900, 120, 280, 120, {120, 0, 3, 3, 4}), Screen(1024, 768), false,
         Rect(0, 120, 280, 120, {120, 0, 3, 3, 4, 0})},
        {"inventory with a tab past the last", K::ITEM, Rect(0, 120, 280, 120, {120, 4}), Screen(1024, 768),
         false, Rect(0, 120, 280, 120, {120, 0, 3, 3, 4, 0})},
        {"inventory flush with the bottom right",
         K::ITEM,
         Rect(744, 648, 280, 120, {120, 3, 3, 3, 4}),
         Screen(1024, 768),
         true,
         {}},
        {"messenger in size mode 3", K::MESSENGERGROUP, Rect(0, 0, 300, 300, {0, 1, 3}), Screen(1024, 768),
         false, Rect(300, 200, 273, 326, {0, 1, 0})},
        {"shortcut bar two rows high", K::SHORTCUT, Rect(230, 0, 290, 136, {1}), Screen(1024, 768), true, {}},
        {"friend options all zero", K::FRIENDOPTION, Rect(0, 0, 0, 0), Screen(1024, 768), false,
         Rect(200, 120, 280, 120)},
        {"item identify on a 1024 x 768 screen", K::ITEMIDENTIFY, Rect(0, 0, 0, 0), Screen(1024, 768), false,
         Rect(392, 320, 200, 200)},
        {"storage sub window 5", UIRectInfo::Kind(K::ITEMSTORESUB0 + 5), Rect(-1, 0, 140, 145),
         Screen(1024, 768), false, Rect(60, 360, 140, 145)},
        {"quest window of any size used to be kept", K::QUEST, Rect(0, 120, 5000, 200, {200}),
         Screen(1024, 768), false, Rect(0, 120, 280, 200, {200, 0, 0})},
        {"quest window of a sane size",
         K::QUEST,
         Rect(10, 120, 280, 300, {300, 1, 1}),
         Screen(1024, 768),
         true,
         {}},
        {"options of no width", K::OPTION, Rect(185, 300, 0, 60, {60}), Screen(1024, 768), false,
         Rect(185, 300, 250, 60, {60, 0})},
        {"swap equipment of negative height", K::SWAPEQUIPMENT, Rect(0, 0, 280, -5), Screen(1024, 768), false,
         Rect(372, 295, 280, 167)},
        {"macro reporter stored as W, H, x, y",
         K::MACROREPORTER,
         Rect(209, 308, 600, 200),
         Screen(1024, 768),
         true,
         {}},
        {"macro reporter at x 0", K::MACROREPORTER, Rect(209, 308, 0, 200), Screen(1024, 768), false,
         Rect(209, 308, 765, 230)},
        {"achievement tracker at the edge", K::ACHTRACING, Rect(724, 618, 0, 0), Screen(1024, 768), true, {}},
        {"achievement tracker past it", K::ACHTRACING, Rect(725, 100, 0, 0), Screen(1024, 768), false,
         Rect(674, 309, 0, 0)},
        {"mini-map placed by X and Y",
         K::MINIMAP,
         Rect(0, 0, 508, 209, {516, 559, 1, 0, 1}),
         Screen(1024, 768),
         true,
         {}},
        {"mini-map below the screen", K::MINIMAP, Rect(0, 0, 508, 210, {516, 559, 1, 0, 1}),
         Screen(1024, 768), false, Rect(488, 190, 488, 190, {516, 559, 1, 1, 1})},
    };
    for (const Case& c : cases) {
        // Validate writes to its argument, so it gets a copy and c.stored stays whole for the
        // comparison of a kept record.
        UIRectInfo r = c.stored;
        EXPECT_EQ(UIRectInfo::Validate(c.kind, r, c.screen), c.kept) << c.what;
        // The message prints position and size but not extra; when the printed numbers match the
        // expected ones, the difference is in extra.
        EXPECT_TRUE(Same(r, c.kept ? c.stored : c.reset))
            << c.what << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

// The size is settled before the position. The first extra value picks the width, 272 for 1 and
// 228 for 0, and the height becomes 338; only then is the corner held on the screen. In the last
// case the stored width 0 becomes 228, so x 2000 ends at 1024 - 228 = 796; clamping with the
// stored width would have given 1024.
TEST(RectInfo, TheNavigationRecordIsClampedNotReset) {
    struct Case {
        UIRectInfo stored;
        UIRectInfo clamped;
    } cases[] = {
        {Rect(100, 100, 1, 9999, {1}), Rect(100, 100, 272, 338, {1})},
        {Rect(100, 100, 272, 338, {0}), Rect(100, 100, 228, 338, {0})},
        {Rect(-40, 900, 272, 338, {1}), Rect(0, 430, 272, 338, {1})},
        {Rect(2000, -3, 0, 0, {0}), Rect(796, 0, 228, 338, {0})},
    };
    for (const Case& c : cases) {
        UIRectInfo r = c.stored;
        // The answer is true even for a record that had to be changed, so a caller can't learn
        // from it whether clamping took place.
        EXPECT_TRUE(UIRectInfo::Validate(UIRectInfo::NAVIGATION, r, Screen(1024, 768)));
        EXPECT_TRUE(Same(r, c.clamped)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

// A numbered storage window gets its index at the end of its name, and a kind that is not stored
// has a null name, which callers must check before use. A zoom from 1 to 4 is kept, both ends
// included, and a value outside becomes 1 instead of the nearest end: 4.01 gives 1, not 4.
TEST(RectInfo, RegistryNamesAndAStoredZoom) {
    EXPECT_STREQ(UIRectInfo::Name(UIRectInfo::ITEM), "ITEMWNDINFO");
    EXPECT_STREQ(UIRectInfo::Name(UIRectInfo::Kind(UIRectInfo::ITEMSTORESUB0 + 7)), "ITEMSTOREWNDINFO_7");
    EXPECT_EQ(UIRectInfo::Name(UIRectInfo::GUILD), nullptr) << "kept only while running";
    struct Case {
        // NaN compares false with every number, so a test that only looks for values below 1 or
        // above 4 would let it through; its row holds the check to the form that refuses it.
        float stored, kept;
    } cases[] = {
        {1.0f, 1.0f},
        {2.5f, 2.5f},
        {4.0f, 4.0f},
        {4.01f, 1.0f},
        {0.5f, 1.0f},
        {-2.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIInterfaceSettings::SaneMinimapZoom(c.stored), c.kept) << c.stored;
}
