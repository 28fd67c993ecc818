/*
 * Links window class names, as text, to factory functions, so that a window can be built from a
 * row of the window id table by name. RegisterGuildWindowClasses has to run before such a row is
 * used, because a name is unknown to the table until it is bound here.
 */
#include "ui/windows/guild/GuildWindowClasses.h"

#include "ui/manager/WindowIdTable.h"
#include "ui/windows/clan/UIClanWnd.h"
#include "ui/windows/guild/UIGuildInfoManageWnd.h"
#include "ui/windows/guild/UIGuildListPages.h"
#include "ui/windows/guild/UIGuildMemberManageWnd.h"
#include "ui/windows/guild/UIGuildPositionManageWnd.h"
#include "ui/windows/guild/UIGuildPrompts.h"
#include "ui/windows/guild/UIGuildSkillWnd.h"

namespace {
// Drops the row's integer argument, so a class bound through it needs a default constructor. A
// class that has to see the argument needs its own factory, as the create prompt has.
template <class T> UIWindow* Make(int) { return new T; }
} // namespace

void RegisterGuildWindowClasses() {
    RegisterWindowClass("UIGuildInfoManageWnd", Make<UIGuildInfoManageWnd>);
    RegisterWindowClass("UIGuildMemberManageWnd", Make<UIGuildMemberManageWnd>);
    RegisterWindowClass("UIGuildPositionManageWnd", Make<UIGuildPositionManageWnd>);
    RegisterWindowClass("UIGuildSkillWnd", Make<UIGuildSkillWnd>);
    RegisterWindowClass("UIGuildBanishedMemberWnd", Make<UIGuildBanishedMemberWnd>);
    RegisterWindowClass("UIGuildNoticeWnd", Make<UIGuildNoticeWnd>);
    RegisterWindowClass("UIGuildTotalInfoWnd", Make<UIGuildTotalInfoWnd>);
    RegisterWindowClass("UIGuildLeaveReasonDescWnd", Make<UIGuildLeaveReasonDescWnd>);
    RegisterWindowClass("UIGuildBanReasonDescWnd", Make<UIGuildBanReasonDescWnd>);
    RegisterWindowClass("UIGuildHelperWnd", Make<UIGuildHelperWnd>);
    // The row's argument is the prompt's mode: 0 founds a guild, 1 breaks it up.
    RegisterWindowClass("UICreateGuildWnd", [](int mode) -> UIWindow* { return new UICreateGuildWnd(mode); });
    RegisterWindowClass("UIGuildTipWnd", Make<UIGuildTipWnd>);
    RegisterWindowClass("UIClanInfoManageWnd", Make<UIClanInfoManageWnd>);
}
