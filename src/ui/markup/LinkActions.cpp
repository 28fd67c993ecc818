/*
 * Turns a clicked link's argument list into its action: opening a page, starting or searching a
 * route, showing an item, or opening a tip or quest. SplitLinkPayload cuts a payload into that
 * list, and RunDataLink picks the handler by link kind. Numbers are read through LinkArgInt, so a
 * missing trailing argument counts as 0.
 */
#include "ui/markup/LinkActions.h"

#include "app/WebBrowser.h"
#include "data/tables/ItemRecord.h"
#include "mode/game/GameMode.h"
#include "navi/NavigationMgr.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {
enum {
    kOpenTip = 5,
    kOpenQuest = 6,
    kDefaultNaviKind = 2,
    kDefaultNaviFlags = 5,
    kDefaultNaviTarget = 1002,
    kSearchCode = -222,
};
} // namespace

std::vector<std::string> SplitLinkPayload(const std::string& payload) {
    std::vector<std::string> args;
    if (payload.empty())
        return args;
    size_t from = 0;
    for (size_t comma = payload.find(','); comma != std::string::npos; comma = payload.find(',', from)) {
        args.push_back(payload.substr(from, comma - from));
        from = comma + 1;
    }
    // A trailing comma leaves from equal to the size, where substr still returns an empty string,
    // so "a," gives "a" and "".
    args.push_back(payload.substr(from));
    return args;
}

int LinkArgInt(const std::vector<std::string>& args, size_t i) {
    if (i >= args.size())
        return 0;
    // strtoll saturates and the clamp then narrows the result, so "3000000000" gives 2147483647
    // instead of wrapping.
    const long long v = std::strtoll(args[i].c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Code 101 gives 1 + 4 = 5 and 110 gives 1 + 2 = 3. Each step subtracts only once, so 200 leaves
// 100, then 90, and ends with all three flags, 7. Zero and negative codes give 0.
int NaviFlagsFromCode(int code) {
    int flags = 0;
    if (code >= 100) {
        flags |= 1;
        code -= 100;
    }
    if (code >= 10) {
        flags |= 2;
        code -= 10;
    }
    if (code > 0)
        flags |= 4;
    return flags;
}

void FillItemFromLinkArgs(const std::vector<std::string>& args, CItemRecord& item) {
    item.m_isIdentified = 1;
    item.m_type = LinkArgInt(args, 1);
    item.m_refiningLevel = 0;
    item.m_itemName = args.empty() ? std::string() : args[0];
}

void ShowItemDescription(const CItemRecord& item) {
    if (UIWindow* description = g_windowMgr.MakeWindow(kWndItemCollection))
        description->SendMsg(nullptr, kMsgShowItem, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

void RunNaviLink(const std::vector<std::string>& args) {
    if (args.empty())
        return;
    const std::string& name = args[0];
    const int x = LinkArgInt(args, 1), y = LinkArgInt(args, 2);
    if (args.size() <= 3) {
        g_navigationMgr.StartNavigation(name, kDefaultNaviKind, kDefaultNaviFlags, 0, x, y, kDefaultNaviTarget);
        return;
    }
    const int kind = LinkArgInt(args, 3), code = LinkArgInt(args, 4);
    // Tested before the flags are worked out, since NaviFlagsFromCode would turn this negative
    // code into 0 and an ordinary route would start. A search ignores x and y.
    if (code == kSearchCode) {
        g_navigationMgr.SearchByText("$$DB " + name, kind, 0);
        return;
    }
    // The sense is inverted: an absent or zero argument 5 passes 1, any other number passes 0.
    const uint8_t toggle = LinkArgInt(args, 5) == 0 ? 1 : 0;
    g_navigationMgr.StartNavigation(name, kind, NaviFlagsFromCode(code), toggle, x, y, LinkArgInt(args, 6));
}

void RunUrlLink(const std::vector<std::string>& args) {
    if (args.empty() || args[0].empty())
        return;
    CWebBrowser* browser = g_windowMgr.GetWebBrowser(LinkArgInt(args, 1), LinkArgInt(args, 2));
    if (!browser)
        return;
    browser->Navigate(args[0].c_str());
    browser->Show(LinkArgInt(args, 3) > 0);
}

void RunTipboxLink(const std::vector<std::string>& args) {
    if (!args.empty())
        CGameMode::OpenLinkTarget(kOpenTip, LinkArgInt(args, 0));
}

void RunQuestLink(const std::vector<std::string>& args) {
    CGameMode::OpenLinkTarget(kOpenQuest, LinkArgInt(args, 0));
}

void RunDataLink(int kind, const std::vector<std::string>& args) {
    switch (kind) {
    case kLinkUrl:
        RunUrlLink(args);
        break;
    case kLinkNavi:
        RunNaviLink(args);
        break;
    case kLinkItem:
        if (!args.empty()) {
            // The message carries only this record's address, and the record ends with this block.
            CItemRecord item;
            FillItemFromLinkArgs(args, item);
            ShowItemDescription(item);
        }
        break;
    case kLinkTipbox:
        RunTipboxLink(args);
        break;
    case kLinkQuest:
        RunQuestLink(args);
        break;
    default:
        break;
    }
}
