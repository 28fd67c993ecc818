#include "ui/controls/UINaviLinkButton.h"

#include "navi/NavigationMgr.h"
#include "ui/markup/TagCodec.h"
#include "ui/markup/TagNames.h"

#include <cstring>

void UINaviLinkButton::RunLink() {
    const size_t close = m_linkText.find(tags::kNaviLEnd);
    // Without the closing tag, or without room for the four digits before it, there is no cell.
    if (close == std::string::npos || close < 4)
        return;
    const size_t digits = close - 4;
    const int x = CTagCodec::DecodeBase62(m_linkText.substr(digits, 2));
    const int y = CTagCodec::DecodeBase62(m_linkText.substr(digits + 2, 2));
    // The map name is what stands before the digits, less the opening tag when it has one; digits
    // that run into the opening tag leave no name.
    std::string name = m_linkText.substr(0, digits);
    const size_t open = m_linkText.find(tags::kNaviL);
    if (open != std::string::npos && open < close) {
        const size_t from = open + std::strlen(tags::kNaviL);
        name = from < digits ? m_linkText.substr(from, digits - from) : std::string();
    }
    if (!name.empty())
        g_navigationMgr.NavigateToMapPos(name, x, y);
}

void UINaviLinkButton::OnLBtnDown(int, int) { RunLink(); }
