#pragma once
// Link controls inside a parent that the window manager routes the mouse to: texts measured at 6
// pixels a byte (positions are worked by hand), a navigation manager, a tip box and an item
// description window that keep what the links ask of them.
#include "ControlsFixture.h"

#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "navi/NavigationMgr.h"
#include "ui/TextMeasure.h"
#include "ui/controls/UIRoundBoxTooltipWnd.h"
#include "ui/controls/UITextButton.h"

#include <memory>
#include <string>
#include <vector>

/// The item description window (12) or comparison pane (234): keeps a copy of every item it is
/// sent with message 24 and the b of the message.
class ItemWindowSpy : public UIWindow {
  public:
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 24 && a) {
            m_items.push_back(*reinterpret_cast<const CItemRecord*>(a));
            m_bs.push_back(b);
            return 0;
        }
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<CItemRecord> m_items;
    std::vector<intptr_t> m_bs;
};

class LinksTest : public ControlsTest {
  protected:
    static constexpr int kCharWidth = 6;

    void SetUp() override {
        ControlsTest::SetUp();
        plat::codepage::SetCurrent(949);
        SetTextMeasureForTests([](const char*, int len, int, int, int) {
            return UITextExtent{len * kCharWidth, 12};
        });
        ResetNavigation();
        // The maps and the NPC and monster the links of these tests name.
        auto* map01 = new CNavi_Map(0, "map01", "Map One", 40, 40, 5001);
        map01->AddNpc(new CNavi_Object(100, 1002, "Gate", nullptr, 10, 20, map01));
        auto* velmor = new CNavi_Map(1, "Velmor", "Velmor Town", 80, 80, 5001);
        velmor->AddMonster(new CNavi_Object(300, 77, "Marsh Toad", "TOAD", 12, 0x10203, velmor));
        g_navigationMgr.AddMap(map01);
        g_navigationMgr.AddMap(velmor);
        g_navigationMgr.AddMap(new CNavi_Map(2, "Eastreach", "Eastreach Fields", 80, 80, 5001));
        ClearItemTables();
        ItemDescTable()[501].identifiedName = "Healing Draught";
        ItemDescTable()[7001].identifiedName = "Unknown Item";
        m_spy.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id == 12 || id == 234)
                return std::make_unique<ItemWindowSpy>();
            if (id == 315)
                return std::make_unique<TipboxSpy>();
            if (id == 276)
                return std::make_unique<UIRoundBoxTooltipWnd>();
            return nullptr;
        };
    }
    void TearDown() override {
        ResetNavigation();
        ControlsTest::TearDown();
        SetTextMeasureForTests(nullptr);
        ClearItemTables();
    }
    static ItemWindowSpy* ItemWindow(int id = 12) {
        return dynamic_cast<ItemWindowSpy*>(g_windowMgr.GetWindow(id));
    }
    static TipboxSpy* Tipbox() { return dynamic_cast<TipboxSpy*>(g_windowMgr.GetWindow(315)); }
    /// A press and a release at the middle of a window inside the parent.
    void Click(UIWindow* w) {
        int x = w->m_w / 2, y = w->m_h / 2;
        for (UIWindow* p = w; p && p != m_parent; p = p->m_parent) {
            x += p->m_x;
            y += p->m_y;
        }
        Mouse(x, y, CMouse::BUTTON_PRESSED);
        Mouse(x, y, CMouse::BUTTON_RELEASED);
        Mouse(x, y, CMouse::BUTTON_UP);
    }
    /// The text buttons among a window's children, in child order.
    template <class T = UITextButton> static std::vector<T*> Buttons(UIWindow* w) {
        std::vector<T*> out;
        for (UIWindow* c : w->Children())
            if (auto* b = dynamic_cast<T*>(c))
                out.push_back(b);
        return out;
    }

    static void ResetNavigation() {
        g_navigationMgr.ResetRoute(true);
        g_navigationMgr.ClearTables();
        g_navigationMgr.m_windowHidden = false;
        g_navigationMgr.SetRouteOptionBits(0);
    }
    /// What the links left in the navigation manager since the last call, a line each: "start map
    /// kind option-bits hidden [NPC or monster]" for a destination set, "search text category"
    /// for a kept query, "goto name" for a marked map position. (Without a game mode no route
    /// is computed, so the destination stays set and no window opens.)
    static std::vector<std::string> NaviCalls() {
        CNavigationMgr& n = g_navigationMgr;
        std::vector<std::string> calls;
        const NaviSearchResult& d = n.m_currentTarget;
        if (d.record) {
            const int bits = (n.m_optServices ? 1 : 0) | (n.m_optItemRoutes ? 2 : 0) | (n.m_optAirship ? 4 : 0);
            std::string call = "start " + CNavigationMgr::GetDestinationMapOf(d)->GetName() + " " +
                               std::to_string(d.kind) + " " + std::to_string(bits) + " " +
                               std::to_string(n.m_windowHidden ? 1 : 0);
            if (d.kind == 2 || d.kind == 3)
                call += " " + d.GetObjectRecord()->GetName();
            calls.push_back(call);
        } else if (!n.m_text.empty()) {
            calls.push_back("search " + n.m_text + " " + std::to_string(n.m_category));
        }
        if (!d.record && n.m_routeTarget.record)
            calls.push_back("goto " + n.m_routeTarget.name);
        n.ResetRoute(true);
        n.m_windowHidden = false;
        n.SetRouteOptionBits(0);
        // A marked position opens the navigation window, which would stand over the next link.
        g_windowMgr.DeleteWindow(203);
        g_windowMgr.ProcessInput();
        return calls;
    }
};
