// The window manager's data and bookkeeping: adding, finding, closing and destroying windows.
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/core/UIEquipWnd.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/WebBrowser.h"
#include "mode/game/ModeMessages.h"
#include "navi/NavigationMgr.h"
#include "net/Connection.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateChat.h"
#include "state/GameStateParty.h"
#include "state/GameStateShops.h"
#include "state/GameStateWindows.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SnapMgr.h"
#include "ui/manager/InterfaceLayer.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/item/UIItemWnd.h"
#include "ui/windows/navi/UINavigationV4Wnd.h"
#include "ui/windows/party/UIMiniPartyWnd.h"
#include "ui/windows/quest/RoulletteMgr.h"
#include "ui/windows/storage/ItemStoreWnds.h"
#include "world/World.h"

#include <algorithm>
#include <bitset>
#include <initializer_list>
#include <iterator>
#include <utility>

// Top-level windows are owned through one list whose end is the top of the screen, while ids lead
// to them through a slot table for a fixed set of ids and through a map for the others. Closing
// has two stages: DeleteWindow runs the id's own step, which posts the window to the dead list,
// and ProcessDeadWindows later frees it. Before a window is deleted, ForgetWindowTree clears the
// manager's pointers into its subtree, so a new pointer member that can outlive its window belongs
// there too. An open modal window holds back both stages. The layout records and interface
// settings live beside the windows, so a window's shown state can be remembered after it is gone.
UIWindowMgr g_windowMgr;

namespace {

/// A set of window ids 0 to 330 given as single ids and inclusive ranges.
using IdSet = std::bitset<WID_MAX + 1>;
// Both ends of a pair count: {7, 8} sets bits 7 and 8, and {3, 3} sets bit 3 alone. Ids must lie
// within 0 to WID_MAX, because bitset::set throws beyond its size.
IdSet MakeIdSet(std::initializer_list<std::pair<int, int>> ranges) {
    IdSet s;
    for (auto [from, to] : ranges)
        for (int id = from; id <= to; ++id)
            s.set(static_cast<size_t>(id));
    return s;
}

// The ids whose window pointer lives in m_members. Membership decides where GetWindow and
// CloseById look, so a window of such an id that is entered only in m_idMap would not be found.
const IdSet& MemberIds() {
    static const IdSet s = MakeIdSet(
        {{0, 1},     {3, 3},     {7, 8},     {10, 12},   {14, 19},   {21, 53},   {55, 56},   {58, 58},
         {60, 66},   {68, 68},   {70, 70},   {72, 76},   {78, 82},   {85, 88},   {90, 91},   {94, 95},
         {99, 100},  {103, 107}, {109, 114}, {116, 116}, {119, 119}, {125, 133}, {137, 140}, {143, 143},
         {146, 153}, {155, 156}, {160, 161}, {163, 164}, {168, 170}, {173, 179}, {184, 184}, {187, 187},
         {190, 190}, {196, 196}, {198, 201}, {203, 204}, {207, 208}, {212, 215}, {234, 234}, {237, 237},
         {250, 250}, {253, 256}, {259, 260}, {262, 265}, {268, 269}, {273, 277}, {284, 288}, {309, 309},
         {315, 315}, {318, 318}});
    return s;
}

// The ids that PushRecentWindowId leaves out of the recent list. Id 145 is missing here because
// its answer depends on the window's state, which IsUntrackedWindowId tests itself.
const IdSet& UntrackedIds() {
    static const IdSet s = MakeIdSet(
        {{0, 4},     {6, 7},     {9, 9},     {14, 18},   {20, 24},   {26, 26},   {28, 29},   {31, 36},
         {39, 39},   {42, 42},   {45, 45},   {49, 50},   {56, 56},   {60, 66},   {70, 70},   {73, 74},
         {78, 82},   {90, 91},   {94, 95},   {99, 101},  {104, 105}, {107, 107}, {109, 109}, {111, 111},
         {115, 116}, {123, 124}, {127, 128}, {130, 131}, {133, 133}, {136, 136}, {138, 138}, {142, 142},
         {144, 144}, {154, 154}, {156, 156}, {158, 161}, {164, 164}, {174, 179}, {182, 183}, {186, 187},
         {189, 190}, {196, 196}, {198, 200}, {203, 204}, {227, 227}, {253, 253}, {257, 258}, {262, 265},
         {267, 269}, {271, 271}, {277, 278}, {284, 286}, {289, 289}, {295, 295}, {307, 307}});
    return s;
}

enum {
    kMsgMenuIconControl = 263,
};

CMode* ManagerMode() { return g_modeMgr.m_mode; }

// Drops the message when no mode is running. The parameter a is the message's first value; the
// other two go out as 0.
void SendModeMsg(int msg, intptr_t a = 0) {
    if (CMode* mode = ManagerMode())
        mode->SendMsg(msg, a, 0, 0);
}

} // namespace

// ---------------------------------------------------------------- life cycle

UIWindowMgr::UIWindowMgr() {
    ClearWindowPointers();
    InitReplayOptions();
    m_verticalCandidate = g_fontSet == 2 ? 1 : 0;
    m_rects[UIRectInfo::NAVIGATION].extra[0] = 1;
}

UIWindowMgr::~UIWindowMgr() {
    // Must come before the loop: each removal takes its whole subtree out of m_deadList through
    // ForgetWindowTree, so the loop meets no pointer to a window freed here.
    RemoveAllWindows();
    // A run that ends without the shutdown pass still frees the windows posted last.
    for (UIWindow* w : m_deadList)
        DestroyDeadWindow(w);
    m_deadList.clear();
}

// The windows held so far are destroyed before the move, since overwriting the lists first would
// lose the only pointers to them. Self-assignment returns early, or it would destroy the very
// windows it is meant to keep.
UIWindowMgr& UIWindowMgr::operator=(UIWindowMgr&& other) {
    if (this == &other)
        return *this;
    RemoveAllWindows();
    for (UIWindow* w : m_deadList)
        DestroyDeadWindow(w);
    m_deadList.clear();
    UIWindowMgrData::operator=(std::move(other));
    // The other keeps no window: its destructor must not free what is now ours.
    other.m_topLevel.clear();
    // A moved-from standard container is only promised to be valid, not empty, so the lists and
    // the map are emptied explicitly.
    other.m_deadList.clear();
    other.m_miniPartyWnds.clear();
    other.m_idMap.clear();
    return *this;
}

void UIWindowMgr::SetScreenSize(int w, int h) {
    m_screenWidth = w;
    m_screenHeight = h;
    // The chat window starts in the lower left corner of this screen.
    m_settings.chatWndX = 0;
    // With a screen height of 768 and the default chat height of 98 this gives 670. Each call
    // overwrites an earlier chat position, so a stored position has to be applied afterwards.
    m_settings.chatWndY = h - m_settings.chatWndHeight;
}

// ---------------------------------------------------------------- adding and finding

void UIWindowMgr::AddWindow(UIWindow* window) {
    // The new window becomes the topmost one, because FindWindowAt searches from the end of the
    // list. A null window is ignored.
    if (window)
        m_topLevel.push_back(window);
}

// The counterpart of AddWindow: the window goes to the front of the list and so lies beneath the
// others.
void UIWindowMgr::PushWindow(UIWindow* window) {
    if (window)
        m_topLevel.push_front(window);
}

// The range is tested first because bitset::test throws for a position outside the set, and a
// negative id would turn into a huge one.
bool UIWindowMgr::HasMember(int id) {
    return id >= 0 && id <= WID_MAX && MemberIds().test(static_cast<size_t>(id));
}

// Answers with the slot's address, so callers can empty the slot as well as read it. A non-null
// answer means only that the id has a slot; the slot itself may hold null.
UIWindow** UIWindowMgr::MemberSlot(int id) {
    if (!HasMember(id))
        return nullptr;
    // The party settings window answers to two ids through one member.
    return &m_members[static_cast<size_t>(id == 207 ? 53 : id)];
}

// The special ids are tested first, then the member slot, then the map. For a member id the slot's
// content is final: an empty slot answers null without a look at m_idMap.
UIWindow* UIWindowMgr::GetWindow(int id) {
    if (id == 301)
        return m_miniPartyWnds.empty() ? nullptr : m_miniPartyWnds.front();
    // Only a replay gives kNoWindowId this meaning; otherwise the id goes through the ordinary
    // lookup below.
    if (id == kNoWindowId && g_replayPlaying)
        return m_lastMessageBox;
    if (UIWindow** slot = MemberSlot(id))
        return *slot;
    auto it = m_idMap.find(id);
    return it == m_idMap.end() ? nullptr : it->second;
}

namespace {
/// What ShowWindow does for one id.
struct ShowRow {
    int id;
    // Names the replay option that can suppress the row. Outside a replay the gate has no effect.
    enum Gate : uint8_t { None, ReplayChat, ReplayShortcut } gate;
    /// Where the shown value is kept (null: nowhere).
    int32_t* (*shownFlag)(UIWindowMgr& mgr);
    // Says when a missing window is created: not at all, even for a hide request, or only for a
    // show request.
    enum Make : uint8_t { Never, Always, WhenShown } make;
    // In order: skip SetShow when the window is already in the wanted state, bring it to the front
    // on show, and call StoreInfo on hide.
    bool onlyWhenChanged, raiseWhenShown, storeWhenHidden;
    /// A window that follows this one's SetShow and raise (-1 none).
    int companion;
    // What ShowWindow answers once the row has run, whether or not a window was found or made. Row
    // 15 answers false even though it acts.
    bool result;
};

// The table holds functions rather than addresses because the value belongs to whichever manager
// is passed in at the call.
int32_t* ChatShownFlag(UIWindowMgr& m) { return &m.m_settings.chatWndShow; }
int32_t* ShortcutShownFlag(UIWindowMgr& m) {
    return &m.m_rects[UIRectInfo::SHORTCUT].extra[UIRectInfo::SINGLE_SHOW];
}
int32_t* SkillDescShownFlag(UIWindowMgr& m) { return &m.m_settings.skillDescribeShow; }
int32_t* TooltipShownFlag(UIWindowMgr& m) { return &m.m_tooltipOpen; }

// The columns follow ShowRow's field order. Hiding the chat, for example, writes 0 to chatWndShow,
// creates the window if it is missing (Always), calls SetShow(0), then StoreInfo, and answers
// true.
constexpr ShowRow kShowRows[] = {
    {WID_CHAT, ShowRow::ReplayChat, ChatShownFlag, ShowRow::Always, false, true, true, -1, true},
    {15, ShowRow::None, nullptr, ShowRow::Always, true, true, false, -1, false},
    {WID_SHORTCUT, ShowRow::ReplayShortcut, ShortcutShownFlag, ShowRow::Always, false, true, false, 159,
     true},
    {46, ShowRow::None, SkillDescShownFlag, ShowRow::WhenShown, false, true, true, -1, true},
    {273, ShowRow::None, nullptr, ShowRow::Never, false, false, false, -1, true},
    {276, ShowRow::None, TooltipShownFlag, ShowRow::WhenShown, false, false, false, -1, true},
};
} // namespace

// An id without a row answers false and changes nothing, so a window that should be switched
// through here needs a row in kShowRows.
bool UIWindowMgr::ShowWindow(int id, bool show) {
    const ShowRow* row = nullptr;
    for (const ShowRow& r : kShowRows)
        if (r.id == id)
            row = &r;
    if (!row)
        return false;
    // Leaves before the shown value is written, so a replay that suppresses the chat or the
    // shortcut bar does not alter the remembered setting.
    if (g_replayPlaying && ((row->gate == ShowRow::ReplayChat && !ReplayShowsChat()) ||
                            (row->gate == ShowRow::ReplayShortcut && !ReplayShowsShortcut())))
        return false;
    // Written before any window is looked up, so the choice is kept even when no window exists and
    // none is made.
    if (row->shownFlag)
        *row->shownFlag(*this) = show ? 1 : 0;
    // Runs once for the id and once for its companion, under the same row rules.
    auto apply = [&](int windowId) {
        UIWindow* w = GetWindow(windowId);
        if (!w && (row->make == ShowRow::Always || (row->make == ShowRow::WhenShown && show)))
            w = MakeWindow(windowId);
        if (!w)
            return;
        // m_show is reduced to a yes or no first, so that any non-zero value counts as shown when
        // compared with the request.
        if (!row->onlyWhenChanged || (w->m_show != 0) != show)
            w->SetShow(show ? 1 : 0);
        if (show && row->raiseWhenShown)
            BringToFront(w);
        else if (!show && row->storeWhenHidden)
            w->StoreInfo();
    };
    // The companion comes second and is therefore also raised second: for the shortcut bar, window
    // 159 is brought to the front after the bar.
    apply(id);
    if (row->companion >= 0)
        apply(row->companion);
    return row->result;
}

namespace {
/// The window before its children, the children in order, at any depth.
UIWindow* FindInTreeBySerial(UIWindow* w, int serial) {
    if (w->m_serial == serial)
        return w;
    for (UIWindow* c : w->m_children)
        if (UIWindow* found = FindInTreeBySerial(c, serial))
            return found;
    return nullptr;
}
} // namespace

// A serial may be kept after its window is gone, unlike a pointer: the search then finds nothing
// and answers null. It walks the trees of all top-level windows, hidden ones included.
UIWindow* UIWindowMgr::FindWindowBySerial(int serial) const {
    for (UIWindow* w : m_topLevel)
        if (UIWindow* found = FindInTreeBySerial(w, serial))
            return found;
    return nullptr;
}

// More than a query: each call moves the hover state on and may send enter and leave notices, also
// when it is DropAt that asks. A point over no window sets the hover serial to 0, so the window
// left behind gets its leave notice and nobody gets an enter.
UIWindow* UIWindowMgr::FindWindowAt(int x, int y) {
    UIWindow* found = nullptr;
    // Backwards, so the topmost window is asked first. Hidden windows are skipped, and a HitTest
    // that answers null lets the search go on to the window beneath.
    for (auto it = m_topLevel.rbegin(); it != m_topLevel.rend() && !found; ++it)
        if ((*it)->m_show)
            found = (*it)->HitTest(x, y);
    m_prevHoverSerial = m_curHoverSerial;
    m_curHoverSerial = found ? found->m_serial : 0;
    if (m_prevHoverSerial != m_curHoverSerial) {
        if (found)
            found->OnMouseEnter();
        // By serial: a hovered window destroyed in between is simply not found.
        if (m_prevHoverSerial != 0)
            if (UIWindow* prev = FindWindowBySerial(m_prevHoverSerial))
                prev->OnMouseLeave();
    }
    return found;
}

// True means that a window lay under the point, not that it accepted the drop. Without info
// neither the replay event nor the drop serial is written, but OnDrop is still called.
bool UIWindowMgr::DropAt(int x, int y, CDragInfo* info) {
    UIWindow* w = FindWindowAt(x, y);
    if (!w)
        return false;
    int ox = 0, oy = 0;
    // Turns the window's own origin into screen coordinates. For a window at (100, 50), a drop at
    // (130, 90) reaches OnDrop as (30, 40).
    w->LocalToScreen(&ox, &oy);
    if (info) {
        w->RecordReplayItemEvent(x - ox, y - oy, *info, -1);
        // Set before OnDrop, so that the handler can already ask GetDropWindow.
        info->m_dropWindowSerial = w->m_serial;
    }
    w->OnDrop(x - ox, y - oy, info);
    return true;
}

// Looks the window up anew at each call, so a drop target that was destroyed in the meantime gives
// null instead of a stale pointer. Serial 0 stands for no target.
UIWindow* CDragInfo::GetDropWindow() const {
    return m_dropWindowSerial ? g_windowMgr.FindWindowBySerial(m_dropWindowSerial) : nullptr;
}

void CDragInfo::Reset() {
    m_kind = 0;
    m_index = 0;
    m_name.clear();
    m_iconName.clear();
    m_location = 0;
    m_amount = 0;
    // The cleared value here is -1, while the other numbers are cleared to 0.
    m_extra = -1;
    m_skillLevel = 0;
    m_refine = 0;
    std::fill(std::begin(m_cards), std::end(m_cards), 0);
    m_price = 0;
    m_realPrice = 0;
}

// The lowest open id from 60 to 66 wins. This is the same range that deleting id 59 closes.
UIWindow* UIWindowMgr::GetOpenGuildWindow() {
    for (int id = 60; id <= 66; ++id)
        if (UIWindow* w = GetWindow(id))
            return w;
    return nullptr;
}

// Null when the id has no remembered rectangle. The pointer leads into the manager's map, so it is
// for reading at once rather than for keeping.
const UIRememberedRect* UIWindowMgr::GetRememberedRect(int id) const {
    auto it = m_rememberedRects.find(id);
    return it == m_rememberedRects.end() ? nullptr : &it->second;
}

// DeleteWindow calls this first, while the id still leads to its window. When no window is open,
// the rectangle remembered earlier stays.
void UIWindowMgr::RememberWindowRect(int id) {
    if (UIWindow* w = GetWindow(id))
        m_rememberedRects[id] = {w->m_x, w->m_y, w->m_w, w->m_h};
}

// Unlike ShowWindow, this does not itself write chatWndShow, does not create a missing chat window
// and does not call StoreInfo.
void UIWindowMgr::HideChatWindow() {
    if (UIWindow* chat = GetWindow(WID_CHAT))
        chat->SetShow(0);
}

// Keeps plain pointers that InvalidateWindowRefs will follow, so a window that goes away before
// then has to leave through RemoveWindowRef.
void UIWindowMgr::AddUniqueWindowRef(UIWindow* window) {
    if (std::find(m_windowRefs.begin(), m_windowRefs.end(), window) == m_windowRefs.end())
        m_windowRefs.push_back(window);
}

// Works once per registration: the list is emptied afterwards, and a window has to be added again
// for the next round.
void UIWindowMgr::InvalidateWindowRefs() {
    for (UIWindow* window : m_windowRefs)
        window->Invalidate();
    m_windowRefs.clear();
}

void UIWindowMgr::RemoveWindowRef(UIWindow* window) {
    auto it = std::find(m_windowRefs.begin(), m_windowRefs.end(), window);
    if (it != m_windowRefs.end())
        m_windowRefs.erase(it);
}

// ---------------------------------------------------------------- recent ids

bool UIWindowMgr::IsUntrackedWindowId(int id) {
    if (id == kNoWindowId)
        return true;
    // Tracked only while its window exists and is shown, so the answer for this id can change from
    // one call to the next.
    if (id == 145) {
        UIWindow* w = g_windowMgr.GetWindow(145);
        return !(w && w->m_show);
    }
    return id >= 0 && id <= WID_MAX && UntrackedIds().test(static_cast<size_t>(id));
}

// Removing before inserting keeps an id in the list once, with the latest in front: pushing 8 onto
// 5, 8, 12 gives 8, 5, 12.
void UIWindowMgr::PushRecentWindowId(int id) {
    if (IsUntrackedWindowId(id))
        return;
    m_recentWindowIds.remove(id);
    m_recentWindowIds.push_front(id);
}

void UIWindowMgr::RemoveRecentWindowId(int id) {
    if (!IsUntrackedWindowId(id))
        m_recentWindowIds.remove(id);
}

// ---------------------------------------------------------------- destruction

void UIWindowMgr::PostDestroyWindow(UIWindow* window) {
    // The window stays alive and in m_topLevel until ProcessDeadWindows runs. Only the hover and
    // character selection pointers let go of it at once; emptying a member slot is the caller's
    // task.
    if (m_hover == window)
        m_hover = nullptr;
    for (UIWindow*& w : m_charSelectWnds)
        if (w == window)
            w = nullptr;
    // Posted twice, destroyed once: a second entry could free a new window at the same address.
    if (std::find(m_deadList.begin(), m_deadList.end(), window) == m_deadList.end())
        m_deadList.push_back(window);
}

void UIWindowMgr::DestroyDeadWindow(UIWindow* window) {
    // A null entry can reach the dead list, for instance when the step of id 187 posts an empty
    // slot.
    if (!window)
        return;
    if (m_lastMessageBox == window)
        m_lastMessageBox = nullptr;
    // These may point at a control deep inside the window, so the whole subtree is tested rather
    // than the window alone.
    for (UIWindow** p : {&m_capture, &m_focus, &m_modal, &m_hover})
        if (window->IsInSubtree(*p))
            *p = nullptr;
    // Does nothing for a window outside the top-level list, which is why the pointers above are
    // cleared here first and not left to ForgetWindowTree.
    RemoveWindow(window);
}

void UIWindowMgr::ProcessDeadWindows() {
    // Posted windows wait while a modal window is open (its loop may still use them); browsers
    // and the party's compact entries are not held back by it.
    std::list<UIWindow*> dead;
    if (!m_modal)
        dead.swap(m_deadList);
    // A window deleted below may post others; they wait for the next pass.
    while (!dead.empty()) {
        // When a parent and its child are both posted and the parent comes first, the child's
        // entry is dropped below and the child goes with its parent.
        UIWindow* w = dead.front();
        dead.pop_front();
        // Its descendants go with it: their entries must not outlive them.
        if (w)
            dead.remove_if([&](UIWindow* d) { return d && w->IsInSubtree(d); });
        DestroyDeadWindow(w);
    }
    ProcessPostedWebBrowsers();
    std::list<int> removals;
    // Taken over as a whole, so a removal requested while windows are being destroyed waits for
    // the next pass and does not disturb this loop.
    removals.swap(m_miniPartyRemovals);
    for (int member : removals)
        for (auto it = m_miniPartyWnds.begin(); it != m_miniPartyWnds.end();) {
            if ((*it)->m_member.m_accountId == member) {
                UIWindow* w = *it;
                // Erased before the window is destroyed: ForgetWindowTree removes the window from
                // this same list, which would otherwise leave the iterator on a freed node.
                it = m_miniPartyWnds.erase(it);
                // A posted entry that waits behind a modal window must not be destroyed twice.
                m_deadList.remove(w);
                DestroyDeadWindow(w);
            } else {
                ++it;
            }
        }
}

void UIWindowMgr::RemoveWindow(UIWindow* window) {
    if (!window)
        return;
    auto it = std::find(m_topLevel.begin(), m_topLevel.end(), window);
    // Only addresses are compared up to here, so a child window or a pointer already removed is
    // left alone without being followed.
    if (it == m_topLevel.end())
        return;
    RemoveSnapRect(window);
    g_snapMgr.RemoveWindow(window);
    // Called while the window is still complete, so its last place and state can be stored. It
    // comes before the pointers are cleared and the memory is freed.
    window->StoreInfo();
    m_topLevel.erase(it);
    // Must run before the delete, because it asks the window itself which pointers lie in its
    // subtree.
    ForgetWindowTree(window);
    delete window;
}

// Clears pointers and entries only and frees nothing. It is reached both from RemoveWindow and
// from OnWindowDeleted, so it must cope with a window that has already left m_topLevel.
void UIWindowMgr::ForgetWindowTree(UIWindow* window) {
    if (!window)
        return;
    // Actors keep their gauges, balloons and titles as top-level windows of ours.
    CWorld::ForgetWindow(window);
    // So does the mode its help balloon: removing every window takes it too.
    if (CMode* mode = g_modeMgr.m_mode; mode && window->IsInSubtree(mode->m_helpBalloon))
        mode->m_helpBalloon = nullptr;
    for (UIWindow** p :
         {&m_capture, &m_focus, &m_modal, &m_hover, &m_lastMessageBox, &m_lastActivated, &m_dragWnd})
        if (window->IsInSubtree(*p))
            *p = nullptr;
    for (UIWindow*& m : m_members)
        if (window->IsInSubtree(m))
            m = nullptr;
    for (UIWindow*& m : m_charSelectWnds)
        if (window->IsInSubtree(m))
            m = nullptr;
    // Erasing answers with the next iterator; advancing an erased one would be invalid. The map
    // loops below follow the same pattern.
    for (auto it = m_idMap.begin(); it != m_idMap.end();)
        it = window->IsInSubtree(it->second) ? m_idMap.erase(it) : std::next(it);
    for (auto it = m_whisperWnds.begin(); it != m_whisperWnds.end();)
        it = window->IsInSubtree(it->second) ? m_whisperWnds.erase(it) : std::next(it);
    for (auto it = m_subChatWnds.begin(); it != m_subChatWnds.end();)
        it = window->IsInSubtree(it->second) ? m_subChatWnds.erase(it) : std::next(it);
    m_miniPartyWnds.remove_if([&](UIMiniPartyWnd* w) { return window->IsInSubtree(w); });
    // ProcessDeadWindows walks a local list that it swapped out of this one, so entries can be
    // dropped here in the middle of its pass.
    m_deadList.remove_if([&](UIWindow* w) { return window->IsInSubtree(w); });
    for (auto it = m_snapRects.begin(); it != m_snapRects.end();)
        it = window->IsInSubtree(it->first) ? m_snapRects.erase(it) : std::next(it);
}

// For a window whose deletion is handled elsewhere: it is unlinked without StoreInfo and without a
// delete. Removing a window that is not in the top-level list has no effect, so child windows may
// come through here too.
void UIWindowMgr::OnWindowDeleted(UIWindow* window) {
    m_topLevel.remove(window);
    ForgetWindowTree(window);
}

void UIWindowMgr::RemoveAllWindows() {
    g_interfaceLayer.Reset();
    // A modal window that is still open is given the answer "no" before it is destroyed.
    if (m_modal)
        m_modalResult = MB_RESULT_NO;
    // The last element is read anew each time because deleting a window can change the list. The
    // loop ends because RemoveWindow erases the very entry it is given.
    while (!m_topLevel.empty())
        RemoveWindow(m_topLevel.back());
    m_miniPartyWnds.clear();
    m_miniPartyRemovals.clear();
    m_snapRects.clear();
    DestroyAllWebBrowsers();
    ClearWindowPointers();
}

// Forgets windows without freeing them, so it fits only where none are left, as after
// RemoveAllWindows, or where none exist yet, as in the constructor. m_topLevel and m_deadList are
// not touched.
void UIWindowMgr::ClearWindowPointers() {
    m_idMap.clear();
    m_capture = m_focus = m_modal = m_hover = nullptr;
    m_members.fill(nullptr);
    for (UIWindow*& w : m_charSelectWnds)
        w = nullptr;
    m_lastMessageBox = m_lastActivated = m_dragWnd = m_macroDetectorChild = nullptr;
    m_subChatWnds.clear();
    m_whisperWnds.clear();
    m_pendingChatLines.clear();
    m_hotKeySuspended = 0;
    m_messageBoxes.clear();
    // The hide toggle starts over with the windows of the next map.
    m_hiddenWindowSerials.clear();
    m_hideState = 0;
}

// ---------------------------------------------------------------- closing by id

bool UIWindowMgr::CloseById(int id) {
    // Emptying the slot makes GetWindow answer null at once, although the window lives on until
    // the dead list is processed. A second close of the same id therefore answers false.
    if (UIWindow** slot = MemberSlot(id)) {
        if (!*slot)
            return false;
        PostDestroyWindow(*slot);
        *slot = nullptr;
        return true;
    }
    // The m_idMap entry stays here; DeleteWindow erases it after the step. A direct caller still
    // finds the window by its id until it is destroyed.
    if (UIWindow* w = GetWindow(id)) {
        PostDestroyWindow(w);
        return true;
    }
    return false;
}

void UIWindowMgr::CloseScriptWindow(int id) {
    if (UIWindow* w = GetWindow(id))
        PostDestroyWindow(w);
    if (UIWindow** slot = MemberSlot(id))
        *slot = nullptr;
    // Done whether or not a window was open, unlike the CloseScript step, which comes here only
    // for an open one.
    if (id == 181) {
        g_shopState.ClearStoreSearchResults();
        // Closed by the player: the search is over, and no later map brings the window back.
        g_shopState.m_storeSearchWndOpen = 0;
    }
}

// The low byte goes first: 0x0A03 is sent as 03 0A. Use it only for ids whose GetPacketSize is 2,
// since the buffer holds nothing beyond the id.
void UIWindowMgr::SendTwoBytePacket(uint16_t id) {
    uint8_t bytes[2] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    CVelConnection& c = CVelConnection::GetInstance();
    c.SendPacket(CConnection::GetPacketSize(id), bytes);
}

/// The extra work DeleteWindow does for some ids, one step per id: a step closes the id's window
/// itself (or leaves it open) and says whether a window closed. Ids without a step just close.
struct WindowDeleteSteps {
    using Step = bool (*)(UIWindowMgr& m, int id);

    static bool Open(UIWindowMgr& m, int id) { return m.GetWindow(id) != nullptr; }
    // The index has to be one of the kind's own extra indices and below kMaxExtra, as the same
    // position means something else in another kind.
    static void ClearShow(UIWindowMgr& m, UIRectInfo::Kind kind, int index) {
        m.m_rects[kind].extra[static_cast<size_t>(index)] = 0;
    }

    // Steps several ids share.
    static bool StoreAndClose(UIWindowMgr& m, int id) {
        // Stores at once instead of waiting for RemoveWindow, which calls StoreInfo only when the
        // posted window is finally destroyed.
        if (UIWindow* w = m.GetWindow(id))
            w->StoreInfo();
        return m.CloseById(id);
    }
    static bool CloseScript(UIWindowMgr& m, int id) {
        // Read beforehand because CloseScriptWindow returns nothing and empties the slot.
        const bool wasOpen = Open(m, id);
        if (wasOpen)
            m.CloseScriptWindow(id);
        return wasOpen;
    }
    // The shown value is cleared only for an open window, so closing an id that has none leaves
    // the remembered choice as it was.
    template <UIRectInfo::Kind Kind, int Index> static bool ClearShowAndClose(UIWindowMgr& m, int id) {
        if (Open(m, id))
            ClearShow(m, Kind, Index);
        return m.CloseById(id);
    }
    /// A window whose child window goes first.
    template <int Child> static bool ChildFirst(UIWindowMgr& m, int id) {
        // Goes through DeleteWindow rather than CloseById, so the child's own step and bookkeeping
        // run as well. The result speaks for the parent alone.
        m.DeleteWindow(Child);
        return m.CloseById(id);
    }
    /// A storage category window: the storage's check box follows it.
    static bool StorageCategory(UIWindowMgr& m, int id) {
        const bool closed = m.CloseById(id);
        // The cast gives null when the storage window is not open, and then only the category
        // window closes.
        if (auto* store = dynamic_cast<UIItemStoreWnd*>(m.GetWindow(UIItemStoreWnd::kWindowId)))
            store->UncheckCategory(storagelist::CategoryOfWindow(id), 0);
        return closed;
    }
    template <int Message> static bool ModeMessageAndClose(UIWindowMgr& m, int id) {
        // Sent before the window is posted and only when one is open, so deleting the id twice
        // sends the message once.
        if (Open(m, id))
            SendModeMsg(Message);
        return m.CloseById(id);
    }
    template <int UIWindowMgrData::*Flag> static bool ClearFlagAndClose(UIWindowMgr& m, int id) {
        if (Open(m, id))
            m.*Flag = 0;
        return m.CloseById(id);
    }

    /// The step of an id, null for an id without one.
    static Step Find(int id) {
        struct Row {
            int id;
            Step step;
        };
        static const Row kRows[] = {
            {WID_CHAT,
             [](UIWindowMgr& m, int id) {
                 m.DeleteWindow(WID_COMBOLIST);
                 // Only a chat window that was open is remembered as closed.
                 if (Open(m, id))
                     m.m_settings.chatWndShow = 0;
                 return m.CloseById(id);
             }},
            {WID_ITEM,
             [](UIWindowMgr& m, int id) {
                 if (Open(m, id)) {
                     // The inventory clears its new marks itself and tells the menu icons.
                     if (auto* inventory = dynamic_cast<UIItemWnd*>(m.GetWindow(id)))
                         inventory->ClearNewMarks(false);
                     else if (UIWindow* menu = m.GetWindow(WID_MENUICON))
                         menu->SendMsg(nullptr, kMsgControl, kMsgMenuIconControl, 171, 0, 0);
                     ClearShow(m, UIRectInfo::ITEM, UIRectInfo::ITEM_SHOW);
                 }
                 return m.CloseById(id);
             }},
            {WID_EQUIP,
             [](UIWindowMgr& m, int id) {
                 if (Open(m, id)) {
                     ClearShow(m, UIRectInfo::EQUIP, UIRectInfo::SHOW);
                     g_chatState.m_markedIds.clear();
                 }
                 return m.CloseById(id);
             }},
            {WID_STATUS, ClearShowAndClose<UIRectInfo::STATUS, UIRectInfo::SHOW>},
            {23, ModeMessageAndClose<modemsg::kRequest09D4>},
            {24, ModeMessageAndClose<modemsg::kRequest09D4>},
            {25, ModeMessageAndClose<modemsg::kRequest09D4>},
            {WID_MESSENGER,
             [](UIWindowMgr& m, int id) {
                 // Without an open messenger the steps below are skipped, so the party settings
                 // window, window 68 and the drag window stay as they are.
                 if (!Open(m, id))
                     return m.CloseById(id);
                 ClearShow(m, UIRectInfo::MESSENGERGROUP, UIRectInfo::MESSENGER_SHOW);
                 const bool closed = m.CloseById(id);
                 m.DeleteWindow(WID_PARTYSETTING);
                 m.DeleteWindow(68);
                 m.ClearDragWindow();
                 return closed;
             }},
            {37,
             [](UIWindowMgr& m, int id) {
                 // Closes window 46 even when 37 itself is not open. Its own step then clears
                 // skillDescribeShow if it was showing.
                 m.DeleteWindow(46);
                 return ClearShowAndClose<UIRectInfo::SKILLLIST, UIRectInfo::SINGLE_SHOW>(m, id);
             }},
            {40, ClearShowAndClose<UIRectInfo::MERCHANTITEM, UIRectInfo::SINGLE_SHOW>},
            {41, ChildFirst<42>},
            {46,
             [](UIWindowMgr& m, int id) {
                 if (Open(m, id))
                     m.m_settings.skillDescribeShow = 0;
                 return m.CloseById(id);
             }},
            {59,
             [](UIWindowMgr& m, int) {
                 bool any = false;
                 // DeleteWindow stands on the left of the "or" so that it runs for every page. The
                 // other way round, closing page 60 would make any true and the remaining pages
                 // would stay open.
                 for (int page = 60; page <= 66; ++page)
                     any = m.DeleteWindow(page) || any;
                 return any;
             }},
            {60, StoreAndClose},
            {61, StoreAndClose},
            {62, StoreAndClose},
            {63, StoreAndClose},
            {64, StoreAndClose},
            {65, StoreAndClose},
            {66, StoreAndClose},
            {69,
             [](UIWindowMgr& m, int) {
                 // Id 69 stands in for the messenger: its layout is stored and it is the window
                 // that closes. The drag window is cleared even when no messenger was open.
                 if (UIWindow* messenger = m.GetWindow(WID_MESSENGER))
                     messenger->StoreInfo();
                 const bool closed = m.DeleteWindow(WID_MESSENGER);
                 m.ClearDragWindow();
                 return closed;
             }},
            {90,
             [](UIWindowMgr& m, int id) {
                 // Closing the window reports -1 in place of a choice.
                 if (Open(m, id))
                     SendModeMsg(modemsg::kPetEggChoice, -1);
                 return m.CloseById(id);
             }},
            {114, ClearShowAndClose<UIRectInfo::HOMUNSKILLLIST, 0>},
            {126, ClearShowAndClose<UIRectInfo::MERSKILLLIST, 0>},
            {130, StoreAndClose},
            {131, StoreAndClose},
            {146, StorageCategory},
            {147, StorageCategory},
            {148, StorageCategory},
            {149, StorageCategory},
            {150, StorageCategory},
            {151, StorageCategory},
            {152, StorageCategory},
            {309, StorageCategory},
            {137,
             [](UIWindowMgr& m, int id) {
                 if (Open(m, id)) {
                     // The dungeon the window showed is forgotten: a new request starts afresh.
                     CGameStateWindows& w = g_windowState;
                     w.m_instanceName.clear();
                     w.m_memorialState = 0;
                     w.m_memorialWaitPos = 0;
                     w.m_memorialLimits[0] = w.m_memorialLimits[1] = 0;
                 }
                 return m.CloseById(id);
             }},
            {140,
             [](UIWindowMgr& m, int id) {
                 const bool closed = m.CloseById(id);
                 // The navigation docked into the world map shows again on its own.
                 g_navigationMgr.m_windowHidden = false;
                 if (auto* navigation = dynamic_cast<UINavigationV4Wnd*>(m.GetWindow(WID_NAVIGATION)))
                     navigation->Relayout();
                 return closed;
             }},
            {156, CloseScript},
            {158, CloseScript},
            {159, CloseScript},
            {164,
             [](UIWindowMgr& m, int id) {
                 if (Open(m, id))
                     g_partyState.m_partyBookingData.m_windowFlag = 0;
                 return m.CloseById(id);
             }},
            {165, CloseScript},
            {166, CloseScript},
            {167, CloseScript},
            {171, CloseScript},
            {174, ChildFirst<175>},
            {181, CloseScript},
            {182, CloseScript},
            {183, CloseScript},
            {187,
             [](UIWindowMgr& m, int id) {
                 // Answers true even when the slot was empty; the null posted in that case is
                 // passed over on destruction.
                 if (UIWindow** slot = m.MemberSlot(id)) {
                     m.PostDestroyWindow(*slot);
                     *slot = nullptr;
                 }
                 return true;
             }},
            {191, CloseScript},
            {207,
             [](UIWindowMgr& m, int) {
                 // Hands over to the other id, so that id's bookkeeping runs too, and answers true
                 // whether or not a window closed.
                 m.DeleteWindow(WID_PARTYSETTING);
                 return true;
             }},
            {212, StoreAndClose},
            {229,
             [](UIWindowMgr& m, int id) {
                 // Id 229 has no member slot, so the map is the only place to look. DeleteWindow
                 // erases the entry after this step.
                 auto it = m.m_idMap.find(id);
                 if (it == m.m_idMap.end() || !it->second)
                     return false;
                 m.PostDestroyWindow(it->second);
                 return true;
             }},
            {237, StoreAndClose},
            {255, ModeMessageAndClose<modemsg::kRequest09D8>},
            {263,
             [](UIWindowMgr& m, int id) {
                 // Window 262 is closed and the menu icons are told only when both windows are
                 // open. With 263 absent, an open 262 stays.
                 if (Open(m, id) && Open(m, 262)) {
                     m.DeleteWindow(262);
                     if (UIWindow* menu = m.GetWindow(WID_MENUICON))
                         menu->SendMsg(nullptr, kMsgControl, kMsgMenuIconControl, 453, 0, 0);
                 }
                 return m.CloseById(id);
             }},
            {264,
             [](UIWindowMgr& m, int id) {
                 if (Open(m, id)) {
                     m.SendTwoBytePacket(0x0A03);
                     // The attachments are returned before they are cleared; the other order would
                     // leave nothing to return. Window 265 below only clears them.
                     g_shopState.ReturnAttachments();
                     g_shopState.ClearAttachments();
                 }
                 return m.CloseById(id);
             }},
            {265,
             [](UIWindowMgr& m, int id) {
                 if (Open(m, id))
                     g_shopState.ClearAttachments();
                 return m.CloseById(id);
             }},
            {269,
             [](UIWindowMgr& m, int id) {
                 if (Open(m, id)) {
                     m.SendTwoBytePacket(0x0A1D);
                     if (g_roulletteMgr)
                         g_roulletteMgr->Reset();
                 }
                 return m.CloseById(id);
             }},
            {276, ClearFlagAndClose<&UIWindowMgrData::m_tooltipOpen>},
            {285,
             [](UIWindowMgr& m, int id) {
                 // The answer field goes with its window: paste is no longer refused into it.
                 m.m_macroDetectorChild = nullptr;
                 return m.CloseById(id);
             }},
            {286, ClearFlagAndClose<&UIWindowMgrData::m_macroReporterOpen>},
            {305,
             [](UIWindowMgr& m, int id) {
                 if (Open(m, WID_COMBOLIST))
                     m.DeleteWindow(WID_COMBOLIST);
                 return m.CloseById(id);
             }},
            {318,
             [](UIWindowMgr& m, int id) {
                 const bool closed = m.CloseById(id);
                 // The packet goes out only after a window really closed, so a repeated delete
                 // sends nothing.
                 if (closed)
                     m.SendTwoBytePacket(0x084A);
                 return closed;
             }},
            {321, ClearShowAndClose<UIRectInfo::QUEST, UIRectInfo::QUEST_SHOW>},
        };
        // The rows are spread once into an array indexed by id, so a lookup needs no search. Row
        // ids must lie within 0 to WID_MAX, as the write is not checked, and if an id had two rows
        // the later one would win.
        static const std::array<Step, WID_MAX + 1> kById = [] {
            std::array<Step, WID_MAX + 1> a{};
            for (const Row& r : kRows)
                a[static_cast<size_t>(r.id)] = r.step;
            return a;
        }();
        return id < 0 || id > WID_MAX ? nullptr : kById[static_cast<size_t>(id)];
    }
};

// The order matters: the rectangle, the last-activated test and the step all need the id to lead
// to its window still, so the map entry is erased only after them. Steps may call this again for
// other ids.
bool UIWindowMgr::DeleteWindow(int id) {
    RememberWindowRect(id);
    // Nothing is closed while a modal window is open, and the answer is false. The rectangle has
    // already been remembered by then.
    if (m_modal)
        return false;
    // Has to be tested before the step, which empties a member slot and would make GetWindow
    // answer null.
    if (m_lastActivated && m_lastActivated == GetWindow(id))
        m_lastActivated = nullptr;
    RecordWindowClose(id);
    const WindowDeleteSteps::Step step = WindowDeleteSteps::Find(id);
    const bool closed = step ? step(*this, id) : CloseById(id);
    // Only the way from id to window is cut here; the window itself waits in the dead list. For a
    // member id there is usually nothing to erase.
    m_idMap.erase(id);
    if (closed)
        RemoveRecentWindowId(id);
    return closed;
}

// ---------------------------------------------------------------- per-frame notices

void UIWindowMgr::NotifyItemListChanged() {
    for (int id : {WID_ITEM, WID_SHORTCUT, 159})
        if (UIWindow* w = GetWindow(id))
            w->SendMsg(nullptr, kMsgItemListChanged, 0, 0, 0, 0);
}

void UIWindowMgr::InvalidateDataWindows() {
    // Once per frame: DrawBackground clears the flag.
    if (m_dataRefreshDone)
        return;
    m_dataRefreshDone = true;
    // Only top-level windows are asked; their children are not consulted separately.
    for (UIWindow* w : m_topLevel)
        if (w->WantsDataRefresh())
            w->InvalidateAll();
}

// Keeps serials instead of pointers, so a window destroyed before the flush is just not found.
// Each window is noted once, however often it asks.
void UIWindowMgr::InvalidateLater(UIWindow* window) {
    if (window && std::find(m_invalidateList.begin(), m_invalidateList.end(), window->m_serial) ==
                      m_invalidateList.end())
        m_invalidateList.push_back(window->m_serial);
}

void UIWindowMgr::FlushInvalidateList() {
    // Moved out before the loop, so a request made during an Invalidate goes into the emptied
    // member list and waits for the next flush.
    const std::vector<int> serials = std::move(m_invalidateList);
    m_invalidateList.clear();
    for (int serial : serials)
        if (UIWindow* w = FindWindowBySerial(serial))
            w->Invalidate();
}

void UIWindowMgr::InvalidateAllWindows() {
    for (UIWindow* w : m_topLevel)
        w->InvalidateAll();
}

// ---------------------------------------------------------------- layout records

UIRectInfo::Context UIWindowMgr::RectContext() const {
    UIRectInfo::Context c;
    c.screenWidth = m_screenWidth;
    c.screenHeight = m_screenHeight;
    // The buying-store choice is not filled in and keeps its default of false.
    c.equipExpanded = g_equipSetPanelOpen != 0;
    return c;
}

void UIWindowMgr::SetDefaultRects() {
    // The defaults are applied once for each time the flag is raised; further calls change
    // nothing. ResetUIRectInfo has no such guard and rewrites the records at every call.
    if (!s_defaultRectsPending)
        return;
    s_defaultRectsPending = false;
    ResetUIRectInfo();
}

void UIWindowMgr::ResetUIRectInfo() {
    const UIRectInfo::Context c = RectContext();
    // The storage sub windows are covered one by one, because the kinds after ITEMSTORESUB0
    // continue from ITEMSTORESUB0 + 7 and leave numbers for all eight.
    for (int k = 0; k < UIRectInfo::KIND_COUNT; ++k) {
        const auto kind = static_cast<UIRectInfo::Kind>(k);
        // These start empty: the window's first test resets them.
        if (kind == UIRectInfo::FRIENDOPTION || kind == UIRectInfo::GUILDHELPER || kind == UIRectInfo::CLAN) {
            m_rects[static_cast<size_t>(k)] = UIRectInfo{};
            continue;
        }
        UIRectInfo::SetDefault(kind, m_rects[static_cast<size_t>(k)], c);
    }
    // This setting lies outside the record table, so the loop does not reach it. Before the first
    // reset it is 0.
    m_settings.itemStoreWndNum = 8;
}
