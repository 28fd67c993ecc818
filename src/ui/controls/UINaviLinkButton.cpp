#include "ui/controls/UINaviLinkButton.h"

#include "navi/NavigationMgr.h"
#include "ui/markup/TagCodec.h"
#include "ui/markup/TagNames.h"

void UINaviLinkButton::RunLink() {
    if (m_linkText.find(tags::kNaviLEnd) == std::string::npos)
        return;
    std::string name;
    int x = 0, y = 0;
    if (CTagCodec::ParseNaviLinkPayload(m_linkText, &name, &x, &y) && !name.empty())
        g_navigationMgr.NavigateToMapPos(name, x, y);
}

void UINaviLinkButton::OnLBtnDown(int, int) { RunLink(); }
