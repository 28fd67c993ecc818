// Link buttons: a navigation link runs at the press and routes to the map cell its tag names,
// reading nothing outside the tag, and its release tells the parent nothing.
#include "LinksFixture.h"

#include "ui/controls/UINaviLinkButton.h"

namespace {

using LinkButtons = LinksTest;

TEST_F(LinkButtons, NavigationLinksRouteToTheCellOfTheirTag) {
    const struct {
        const char* link;
        const char* calls;
    } cases[] = {
        {"<NAVIL>Velmor0a0b</NAVIL>", "goto Velmor 10,11"},
        {"<NAVIL>Eastreachg8g8</NAVIL>", "goto Eastreach"}, // x 1000: the whole map
        {"<NAVIL>Velmor0a0b", ""},                   // no closing tag
        {"Velmor0a0b</NAVIL>", "goto Velmor 10,11"}, // no opening tag: all before the digits
        {"<NAVIL>0a0b</NAVIL>", ""},                 // no map name
        {"<NAVIL>a</NAVIL>", ""},                    // under four digits
        {"0a</NAVIL>", ""},                          // nothing at all before the digits
    };
    for (const auto& c : cases) {
        auto* link = new UINaviLinkButton();
        link->SetText("<Velmor 10,11>", 0xF4934A, 0, 12, 0, 0);
        link->m_id = 415;
        link->m_linkText = c.link;
        link->Move(10, 10);
        m_parent->AddChild(link);
        Click(link);
        std::string calls;
        for (const std::string& call : NaviCalls())
            calls += (calls.empty() ? "" : "|") + call;
        EXPECT_EQ(calls, c.calls) << c.link;
        EXPECT_TRUE(Received(98).empty()) << c.link;
        EXPECT_EQ(g_windowMgr.GetCapture(), nullptr) << c.link;
        m_parent->RemoveChild(link, true);
    }
}

} // namespace
