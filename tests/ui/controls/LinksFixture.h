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
        CNavigationMgr::GetInstance() = CNavigationMgr();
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

    /// What the links asked of the navigation manager since the last call, a line each:
    /// "start name kind flags toggle x y target", "search text kind", "goto map x y".
    static std::vector<std::string> NaviCalls() {
        CNavigationMgr& n = CNavigationMgr::GetInstance();
        std::vector<std::string> calls;
        const auto& d = n.m_destination;
        if (d.kind >= 0)
            calls.push_back("start " + d.name + " " + std::to_string(d.kind) + " " + std::to_string(d.flags) +
                            " " + std::to_string(d.toggle) + " " + std::to_string(d.x) + " " +
                            std::to_string(d.y) + " " + std::to_string(d.targetId));
        if (n.m_search.kind >= 0)
            calls.push_back("search " + n.m_search.text + " " + std::to_string(n.m_search.kind));
        if (!n.m_mapPos.map.empty())
            calls.push_back("goto " + n.m_mapPos.map + " " + std::to_string(n.m_mapPos.x) + " " +
                            std::to_string(n.m_mapPos.y));
        n = CNavigationMgr();
        return calls;
    }
};
