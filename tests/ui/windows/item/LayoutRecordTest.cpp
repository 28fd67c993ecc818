// The stored place of the item notice, cash shop and identify windows as the window manager hands
// it over when it makes them: kept when it fits, else each window's own default place.
#include "ItemWinFixture.h"

#include "ui/manager/UIRectInfo.h"

#include <tuple>
#include <utility>

namespace {

using LayoutRecords = itemwin::ItemWinTest;

// Sets only the place and the size; whatever else a UIRectInfo holds stays as its constructor
// leaves it.
UIRectInfo Rect(int x, int y, int w, int h) {
    UIRectInfo r;
    r.x = x, r.y = y, r.w = w, r.h = h;
    return r;
}

TEST_F(LayoutRecords, AWindowTakesItsStoredPlaceOrItsDefaultWhenThePlaceIsUnusable) {
    // The screen is 1024 x 768.
    const struct {
        const char* what;
        int id;
        UIRectInfo::Kind kind;
        UIRectInfo stored;
        // The place expected after the making. The notice, identify and composition cases are
        // refused for a wrong size, but the cash shop keeps a stored 700 x 500 although its
        // default is 640 x 508. Its refusal at y 300 comes from the height: 300 + 500 = 800, past
        // 768.
        int x, y, w, h;
    } cases[] = {
        {"item change notice in place", 50, UIRectInfo::ITEMPARAMCHANGEDISPLAY, Rect(100, 120, 280, 34), 100,
         120, 280, 34},
        {"item change notice of another size", 50, UIRectInfo::ITEMPARAMCHANGEDISPLAY, Rect(10, 20, 280, 40),
         280, 246, 280, 34},
        {"item change notice off the screen", 50, UIRectInfo::ITEMPARAMCHANGEDISPLAY, Rect(1000, 20, 280, 34),
         280, 246, 280, 34},
        {"cash shop in place", 184, UIRectInfo::NCASH, Rect(100, 120, 700, 500), 100, 120, 700, 500},
        {"cash shop without a size", 184, UIRectInfo::NCASH, Rect(5, 6, 0, 500), 0, 30, 640, 508},
        {"cash shop below the screen", 184, UIRectInfo::NCASH, Rect(5, 300, 700, 500), 0, 30, 640, 508},
        {"identify in place", 73, UIRectInfo::ITEMIDENTIFY, Rect(30, 40, 200, 200), 30, 40, 200, 200},
        {"identify off the screen", 73, UIRectInfo::ITEMIDENTIFY, Rect(-1, 40, 200, 200), 392, 320, 200, 200},
        {"composition in place", 74, UIRectInfo::ITEMCOMPOSITION, Rect(30, 40, 200, 200), 30, 40, 200, 200},
        {"composition of another size", 74, UIRectInfo::ITEMCOMPOSITION, Rect(30, 40, 200, 100), 392, 320,
         200, 200},
    };
    for (const auto& c : cases) {
        // A reference into the manager's own table, so the write below is what MakeWindow finds,
        // and the later check sees what it left there.
        UIRectInfo& record = g_windowMgr.m_rects[c.kind];
        record = c.stored;
        UIWindow* w = g_windowMgr.MakeWindow(c.id);
        ASSERT_NE(w, nullptr) << c.what;
        // A refused place is also replaced in the record: the notice stored at x 1000 would end at
        // 1280, so its record then reads 280, 246.
        EXPECT_EQ(std::make_tuple(record.x, record.y, record.w, record.h),
                  std::make_tuple(c.x, c.y, c.w, c.h))
            << c.what;
        EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(c.x, c.y)) << c.what;
        // Ids repeat between cases, so each window is gone before the next case stores its place.
        g_windowMgr.DeleteWindow(c.id);
        g_windowMgr.ProcessDeadWindows();
    }
}

} // namespace
