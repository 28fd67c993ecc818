// The window factory: every game window is made by id here, from the one table of window ids.
#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MapPropertyMgr.h"
#include "data/tables/MsgString.h"
#include "mode/LoginMode.h"
#include "mode/game/GameMode.h"
#include "navi/NavigationMgr.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "replay/ReplayMgr.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "state/GameStateAchievements.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStateOptions.h"
#include "state/GameStateParty.h"
#include "state/GameStateShops.h"
#include "state/GameStateWindows.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/SnapMgr.h"
#include "ui/controls/UIImageControls.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/UIWindowMgrObserver.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/entryqueue/UIEntryQueueRequestWnd.h"
#include "ui/windows/entryqueue/UIEntryQueueStandByWnd.h"
#include "ui/windows/select/UISelCharForUServerWnd.h"
#include "ui/windows/system/UISecondPasswordWnd.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

// The size is read afresh on each call, so windows made after a change of resolution are placed
// for the new one. Without a renderer the size is taken as 640 by 480, which keeps the placing
// arithmetic usable.
int ScreenW() { return g_renderer ? g_renderer->GetWidth() : 640; }
int ScreenH() { return g_renderer ? g_renderer->GetHeight() : 480; }

/// The record kind of a row's layout name; -1 for none or an unknown name.
int LayoutKind(const char* name) {
    // A row may have no layout name. The test has to come first, because the lookup below builds a
    // std::string from the pointer.
    if (!name)
        return -1;
    // Built once, on the first call that has a name. The short aliases go in first and win over
    // the record names added after them.
    static const std::map<std::string, UIRectInfo::Kind> kinds = [] {
        std::map<std::string, UIRectInfo::Kind> m = {
            {"guild", UIRectInfo::GUILD},
            {"clan", UIRectInfo::CLAN},
            {"emotion", UIRectInfo::EMOTION},
            {"emotionlist", UIRectInfo::EMOTIONLIST},
            {"pet", UIRectInfo::PETINFO},
            {"homun", UIRectInfo::HOMUNINFO},
            {"mer", UIRectInfo::MERINFO},
            {"homunskill", UIRectInfo::HOMUNSKILLLIST},
            {"merskill", UIRectInfo::MERSKILLLIST},
            {"cash", UIRectInfo::NCASH},
            {"macroreporter", UIRectInfo::MACROREPORTER},
        };
        // emplace leaves an existing key alone, so a record name equal to an alias does not
        // replace it. Kinds without a name are skipped.
        for (int k = 0; k < UIRectInfo::KIND_COUNT; ++k)
            if (const char* n = UIRectInfo::Name(static_cast<UIRectInfo::Kind>(k)))
                m.emplace(n, static_cast<UIRectInfo::Kind>(k));
        // The eight store records rely on their enumerators being consecutive:
        // "ITEMSTOREWNDINFO_3" gives ITEMSTORESUB0 + 3. Assignment through [] overrides whatever
        // the loop above put under the same name.
        for (int i = 0; i < 8; ++i)
            m["ITEMSTOREWNDINFO_" + std::to_string(i)] =
                static_cast<UIRectInfo::Kind>(UIRectInfo::ITEMSTORESUB0 + i);
        return m;
    }();
    auto it = kinds.find(name);
    return it == kinds.end() ? -1 : it->second;
}

// The result points into the manager's own m_rects, not at a copy, so a window that writes through
// it changes the stored layout. An absent or unknown name gives null.
UIRectInfo* LayoutRecord(UIWindowMgr& mgr, const char* name) {
    const int kind = LayoutKind(name);
    return kind < 0 ? nullptr : &mgr.m_rects[static_cast<size_t>(kind)];
}

/// Stable sort of the drawing order by depth, greater depth first (drawn lowest).
void SortByDepth(std::list<UIWindow*>& windows) {
    // Layers 0, 5, 1, 5 become 5, 5, 1, 0, and the two fives keep their order. A comparison with
    // >= would not be a valid ordering for sort.
    windows.sort([](const UIWindow* a, const UIWindow* b) { return a->m_layer > b->m_layer; });
}

void SendChatLine(UIWindowMgr& mgr, int msgId) {
    mgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(msgId)), 0xFF, 0, 0);
}

} // namespace

// Tries the observer, then the registered class, then a placeholder, so callers use the result
// without a null test. The window is only constructed: it has no size yet and is in no list.
UIWindow* UIWindowMgr::ConstructWindow(const SWindowIdRow& row, int arg) {
    // A test's observer may stand in for any class.
    if (m_observer)
        if (std::unique_ptr<UIWindow> made = m_observer->MakeWindow(row.id))
            return made.release();
    if (WindowCreator make = FindWindowClass(row.className))
        if (UIWindow* w = make(arg))
            return w;
    // The placeholder keeps the class name so that IsPlaceholderOf can later tell which row it
    // stands for.
    return new UIPlaceholderFrameWnd(row.id, row.className);
}

// Tells the window its stored layout in the way its row asks for. In the two record cases the
// pointer is null when the layout name is absent or unknown, so the receiving window has to cope
// with null there as well as for NullRecord.
void UIWindowMgr::SendLayout(UIWindow* w, const SWindowIdRow& row) {
    switch (row.layoutMsg) {
    case WndLayoutMsg::None:
        break;
    case WndLayoutMsg::NullRecord:
        w->SendMsg(nullptr, kMsgLayout, 0, 0, 0, 0);
        break;
    case WndLayoutMsg::Record:
        w->SendMsg(nullptr, kMsgLayout, reinterpret_cast<intptr_t>(LayoutRecord(*this, row.layout)), 0, 0, 0);
        break;
    case WndLayoutMsg::Message53:
        w->SendMsg(nullptr, kMsgChatRoomLayout, reinterpret_cast<intptr_t>(LayoutRecord(*this, row.layout)),
                   0, 0, 0);
        break;
    }
}

// Marks the window as open in the layout records, which ReopenWindows reads when the basic window
// is made. It runs for found windows as well as new ones; a kind without a flag is passed over.
void UIWindowMgr::SetOpenFlag(const SWindowIdRow& row) {
    if (!(row.notes & kWndOpenFlag))
        return;
    if (int32_t* flag = ReopenFlag(LayoutKind(row.layout)))
        *flag = 1;
}

// Finds where the open flag of a record kind lives, since its index in extra differs from kind to
// kind. The range test also catches the -1 LayoutKind gives for an unknown name. The caller writes
// straight through the returned pointer.
int32_t* UIWindowMgr::ReopenFlag(int kind) {
    if (kind < 0 || kind >= UIRectInfo::KIND_COUNT)
        return nullptr;
    UIRectInfo& r = m_rects[static_cast<size_t>(kind)];
    switch (kind) {
    case UIRectInfo::ITEM:
        return &r.extra[UIRectInfo::ITEM_SHOW];
    case UIRectInfo::QUEST:
        return &r.extra[UIRectInfo::QUEST_SHOW];
    case UIRectInfo::STATUS:
    case UIRectInfo::EQUIP:
    case UIRectInfo::OPTION:
        return &r.extra[UIRectInfo::SHOW];
    case UIRectInfo::MESSENGERGROUP:
        return &r.extra[UIRectInfo::MESSENGER_SHOW];
    case UIRectInfo::SKILLLIST:
    case UIRectInfo::MERCHANTITEM:
    case UIRectInfo::HOMUNSKILLLIST:
    case UIRectInfo::MERSKILLLIST:
        return &r.extra[UIRectInfo::SINGLE_SHOW];
    // This flag is kept in a member of the manager and not in the record.
    case UIRectInfo::MACROREPORTER:
        return &m_macroReporterOpen;
    default:
        return nullptr;
    }
}

// Looks for a window already made under the id, by the test the id calls for. With None the answer
// is null, so a new window is made even if one is open.
UIWindow* UIWindowMgr::FindExisting(int id) {
    switch (ExistenceTestOf(id)) {
    case WndExist::None:
        return nullptr;
    case WndExist::GetWindow:
        return GetWindow(id);
    case WndExist::KindPointer:
        // An id with a member slot is judged by the slot alone: an empty slot means no window, and
        // m_idMap is not asked.
        if (UIWindow** slot = MemberSlot(id))
            return *slot;
        if (auto it = m_idMap.find(id); it != m_idMap.end())
            return it->second;
        return nullptr;
    }
    return nullptr;
}

// The common path for making a window. It reuses an existing one where the row allows, and
// otherwise constructs, creates, places, adds and shows a new one in an order the row's notes can
// shift. Registration under the id is left to MakeWindow, after this returns.
UIWindow* UIWindowMgr::MakeByRow(const SWindowIdRow& row, const SWndPlan& plan) {
    const int id = row.id;
    if (!(row.notes & kWndNewEveryCall))
        if (UIWindow* w = FindExisting(id)) {
            // A repeated request for such a window yields null and changes nothing: no showing, no
            // open flag and no follow-ups.
            if (row.notes & kWndOnce)
                return nullptr;
            if (!(row.notes & kWndAsIs))
                w->SetShow(plan.show);
            SetOpenFlag(row);
            RunFollowUps(row);
            return w;
        }
    // Reached for new windows only; finding an existing one records nothing here.
    if (row.notes & kWndReplayEvent)
        RecordWindowOpen(id);
    UIWindow* w = ConstructWindow(row, plan.arg);
    // Filled before Create, so code that runs during Create and looks in the slot already finds
    // this window.
    if (UIWindow** slot = MemberSlot(id))
        *slot = w;
    // The place for values that Create or AddWindow must already see, such as the m_id of 130 and
    // 131 or the layer of 289.
    if (plan.beforeCreate)
        plan.beforeCreate(w);
    if (plan.create)
        plan.create(w);
    else
        w->Create(plan.w, plan.h);
    if (plan.move)
        w->Move(plan.x, plan.y);
    // The layout goes out once, on one side of AddWindow or the other. SetShow is split the same
    // way below, unless the row rules it out.
    if (row.notes & kWndLayoutBeforeAdd)
        SendLayout(w, row);
    if (row.notes & kWndShowBeforeAdd)
        w->SetShow(plan.show);
    AddWindow(w);
    if (!(row.notes & kWndLayoutBeforeAdd))
        SendLayout(w, row);
    // Window 0 is the anchor the snapping works from, so it is handed over as such whatever its
    // notes say.
    if (id == 0)
        g_snapMgr.SetAnchorWindow(w);
    else if (row.notes & kWndSnap)
        g_snapMgr.AddWindow(w);
    if (!(row.notes & (kWndNoSetShow | kWndShowBeforeAdd)))
        w->SetShow(plan.show);
    SetOpenFlag(row);
    RunFollowUps(row);
    return w;
}

// A negative id means no follow-up. The closing comes before the making, so a row can replace one
// window with another. Since a found window runs its follow-ups too, the makes links of the table
// must not form a loop, or the calls would recurse without end.
void UIWindowMgr::RunFollowUps(const SWindowIdRow& row) {
    if (row.closes >= 0)
        DeleteWindow(row.closes);
    if (row.makes >= 0)
        MakeWindow(row.makes);
}

// Writes the id into the window and makes it the one m_idMap gives for that id, replacing an
// earlier entry. Nested requests register first, so the outermost window ends up as
// m_lastActivated.
void UIWindowMgr::RegisterMade(int id, UIWindow* w) {
    w->m_id = id;
    m_idMap[id] = w;
    m_lastActivated = w->GetTopLevel();
}

// The entry point for making a window by id. The row gives a default plan, MakeSpecial may change
// the plan or finish the job itself, and MakeByRow does the rest. Null is a normal answer: unknown
// id, refused request or toggle that closed the window.
UIWindow* UIWindowMgr::MakeWindow(int id) {
    PushRecentWindowId(id);
    const SWindowIdRow* row = FindWindowIdRow(id);
    if (!row)
        return nullptr;
    const int W = ScreenW(), H = ScreenH();
    SWndPlan plan;
    plan.arg = row->arg;
    const SWndGeometry g = DefaultGeometry(*row, W, H);
    plan.w = g.w, plan.h = g.h, plan.x = g.x, plan.y = g.y, plan.move = g.placed;
    UIWindow* w = nullptr;
    if (row->notes & kWndHook) {
        // When done comes back true, w is the final answer even if it is null. When it is false,
        // the null in w means nothing and the adjusted plan goes through the common path.
        bool done = false;
        w = MakeSpecial(*row, plan, &done);
        if (!done) {
            // A size the rule gave now is placed by the row's position rule.
            if (!plan.move && row->size == WndSize::Special)
                plan.move = PlaceByRule(*row, plan.w, plan.h, W, H, &plan.x, &plan.y);
            w = MakeByRow(*row, plan);
        }
        // For 69 the real window is 34, which its own request has registered. Window 204 does
        // exist at this point, but the caller gets null and RegisterMade is skipped.
        if (id == 69 || id == 204)
            return nullptr;
        // The nested request has registered the window under 60 to 66. Registering it again lets
        // m_idMap lead to it from 59 as well and leaves 59 as its m_id.
        if (w && id == 59) {
            RegisterMade(59, w);
            return w;
        }
    } else {
        w = MakeByRow(*row, plan);
    }
    if (w)
        RegisterMade(id, w);
    return w;
}

// Holds the rules of single ids. A case either returns through finish, which ends the request with
// that result, or returns a plain nullptr after changing the plan, which sends the request on to
// MakeByRow. Mixing up the two turns a refusal into a window, or the reverse.
UIWindow* UIWindowMgr::MakeSpecial(const SWindowIdRow& row, SWndPlan& plan, bool* done) {
    const int id = row.id;
    const int W = ScreenW(), H = ScreenH();
    auto finish = [&](UIWindow* w) {
        *done = true;
        return w;
    };
    switch (id) {
    case 0: {
        // Has to be read before MakeByRow, which would make the answer false for a new window.
        const bool isNew = FindExisting(0) == nullptr;
        // The menu button row hangs under the window: made first, its layout record places it.
        if (isNew)
            MakeWindow(182);
        UIWindow* basic = MakeByRow(row, plan);
        if (!basic)
            return finish(nullptr);
        if (isNew)
            if (UIWindow* menu = MakeWindow(307)) {
                // With the basic window at (0, 0) and 120 high, the menu lands at (0, 120).
                menu->Move(basic->m_x, basic->m_y + basic->m_h);
                // Both hang under the window: the row, when the player shows it, lies on top.
                if (UIWindow* buttons = GetWindow(182))
                    BringToFront(buttons);
            }
        if (g_replayPlaying) {
            basic->SetShow(ReplayShowSwitch(0));
            if (UIWindow* buttons = GetWindow(182))
                buttons->SetShow(ReplayShowSwitch(0));
        } else {
            basic->SetShow(1);
        }
        // Runs on each request for window 0, not just the first. The windows it makes are
        // registered before window 0 is, so the basic window still ends as the last activated.
        ReopenWindows();
        return finish(basic);
    }
    case 1: {
        plan.w = 600;
        plan.h = m_settings.chatWndHeight;
        const bool existed = FindExisting(1) != nullptr;
        UIWindow* w = MakeByRow(row, plan);
        // New or not, the chat window places itself from the chat values of the layout: a new
        // one was told while it was made.
        if (w && existed)
            w->SendMsg(nullptr, kMsgLayout, 0, 0, 0, 0);
        return finish(w);
    }
    case 34:
        if (g_replayPlaying && !ReplayShowSwitch(5))
            return finish(nullptr);
        DeleteWindow(69);
        return finish(MakeByRow(row, plan));
    case 40: {
        const CMapPropertyMgr* props = CMapPropertyMgr::GetInstance();
        // A zero property, or no property manager at all, refuses the window and puts a line in
        // the chat.
        if (!props || props->GetProperty(g_mapState.m_mapType, 40) == 0) {
            SendMsg(3, 0, 0, 0, 0);
            SendChatLine(*this, 2380);
            return finish(nullptr);
        }
        return nullptr;
    }
    case 50:
        return g_serviceType == 15 ? finish(nullptr) : nullptr;
    case 51:
        if (m_verticalCandidate)
            plan.w = 120, plan.h = 212;
        else
            plan.w = 292, plan.h = 34;
        // Sits in the lower right corner: on 1024 by 768 the 292 by 34 form goes to (732, 734),
        // and the 120 by 212 form to (904, 556).
        plan.x = W - plan.w, plan.y = H - plan.h, plan.move = true;
        return nullptr;
    case 53:
        plan.w = 130;
        plan.h = g_partyState.m_partyList.empty() ? 180 : 245;
        return nullptr;
    case 59: {
        UIRectInfo& r = m_rects[UIRectInfo::GUILD];
        // The saved record counts only if it has the exact size, lies wholly on the screen and
        // names a tab from 0 to 6. On 1024 by 768 that allows x up to 624 and y up to 451. The tab
        // test also keeps the id made below within 60 to 66.
        const bool usable = r.w == 400 && r.h == 317 && r.x >= 0 && r.y >= 0 && r.x <= W - 400 &&
                            r.y <= H - 317 && r.extra[0] >= 0 && r.extra[0] <= 6;
        if (!usable) {
            r.x = 0, r.y = 34, r.w = 400, r.h = 317;
            r.extra[0] = 0;
        }
        return finish(MakeWindow(60 + r.extra[0]));
    }
    case 69:
        if (UIWindow* messenger = MakeWindow(34)) {
            // Window 34 is told which list to show through control 192: value 2 if the stored
            // radio is set, 1 otherwise.
            const int value = m_rects[UIRectInfo::MESSENGERGROUP].extra[UIRectInfo::MESSENGER_RADIO] ? 2 : 1;
            messenger->SendMsg(nullptr, kMsgControl, 192, value, 0, 0);
        }
        return finish(nullptr);
    case 78: {
        if (UIWindow* w = FindExisting(78)) {
            w->SendMsg(nullptr, kMsgLayout, -1, 0, 0, 0);
            w->SetShow(1);
            return finish(w);
        }
        // Added on top, as the illustration's own window places it (the depth sort still keeps
        // windows of a lower layer above it).
        UIWindow* w = MakeByRow(row, plan);
        SortByDepth(m_topLevel);
        return finish(w);
    }
    case 88:
        // An actor id of -1 means there is no pet, and the request ends with null. The two cases
        // below do the same for their companions.
        return g_companionState.m_petActorId == -1 ? finish(nullptr) : nullptr;
    case 113:
        return g_companionState.m_homunId == -1 ? finish(nullptr) : nullptr;
    case 125:
        return g_companionState.m_mercId == -1 ? finish(nullptr) : nullptr;
    case 99:
        if (UIWindow** slot = MemberSlot(99); slot && *slot) {
            // The slot is cleared at once, so a lookup through it no longer meets the window
            // posted for destruction.
            PostDestroyWindow(*slot);
            *slot = nullptr;
        }
        return nullptr;
    case 127:
        // Twelve slots still fit the 540 width; the thirteenth brings 783. The position is worked
        // out here because it depends on that width.
        plan.w = UISelCharForUServerWnd::SlotCount() > 12 ? 783 : 540;
        plan.h = 400;
        PlaceByRule(row, plan.w, plan.h, W, H, &plan.x, &plan.y);
        plan.move = true;
        return nullptr;
    case 130:
    case 131: {
        if (UIWindow* w = FindExisting(id)) {
            w->SetShow(0);
            return finish(w);
        }
        plan.show = 0;
        // These detached chat windows belong to no detached tab.
        plan.arg = -1;
        plan.beforeCreate = [id](UIWindow* w) { w->m_id = id; };
        return nullptr;
    }
    case 137: {
        if (g_windowState.m_instanceName.empty())
            return finish(nullptr);
        const int rx = g_windowState.m_memorialPosX, ry = g_windowState.m_memorialPosY;
        plan.move = true;
        // Both remembered coordinates must be non-negative. A pair such as (-1, 50) is dropped
        // whole in favour of (0, 310).
        if (rx >= 0 && ry >= 0)
            plan.x = rx, plan.y = ry;
        else
            plan.x = 0, plan.y = 310;
        UIWindow* w = MakeByRow(row, plan);
        if (w)
            g_windowState.m_memorialWndShown = 1;
        return finish(w);
    }
    case 140: {
        UIWindow* w = MakeByRow(row, plan);
        if (w) {
            // The order matters: window 203 is raised second, so it stays above this one.
            BringToFront(w);
            if (UIWindow* nav = GetWindow(203))
                BringToFront(nav);
        }
        return finish(w);
    }
    case 155:
        return GetWindow(285) ? finish(nullptr) : nullptr;
    case 156:
    case 158:
    case 159:
    case 165:
    case 166:
    case 167:
    case 181:
    case 182:
    case 183:
    case 191: {
        // These ids take their size and place from the script. ApplyWindowInfo constructs 156,
        // 159, 181 and 182; for the others it can only return a window that is already open.
        UIWindow* w = ApplyWindowInfo(id);
        if (w)
            w->SetShow(1);
        return finish(w);
    }
    case 164: {
        UIWindow* w = MakeByRow(row, plan);
        if (w)
            g_partyState.m_partyBookingData.m_windowFlag = 1;
        return finish(w);
    }
    case 168: {
        // With neither window open, 168 is made. With 168 alone open, the request closes it. With
        // 164 open nothing happens.
        const bool has168 = GetWindow(168) != nullptr, has164 = GetWindow(164) != nullptr;
        if (!has168 && !has164)
            return finish(MakeByRow(row, plan));
        if (has168 && !has164)
            DeleteWindow(168);
        return finish(nullptr);
    }
    case 169:
        if (GetWindow(169)) {
            DeleteWindow(169);
            return finish(nullptr);
        }
        return finish(MakeByRow(row, plan));
    case 190:
    case 268: {
        const int shown = id == 190 ? g_windowState.m_cashCallIconShown : g_windowState.m_rouletteIconShown;
        plan.show = shown;
        UIWindow* w = MakeByRow(row, plan);
        return finish(w);
    }
    case 198:
        plan.arg = CReplayMgr::GetInstance()->state == 2 ? 1 : 0;
        return nullptr;
    case 199:
    case 200: {
        plan.move = true;
        PlaceKeypad(W, H, &plan.x, &plan.y);
        UIWindow* w = MakeByRow(row, plan);
        if (w)
            w->SetShow(1);
        // The keys take the order of the character server's seed each time the keypad is asked for.
        if (auto* pad = dynamic_cast<UISecondPasswordInputWnd*>(w)) {
            pad->BuildKeypad(g_loginState.m_account.secondPasswordSeed);
            pad->SetMode(id == 199 ? 0 : 1);
        }
        return finish(w);
    }
    case 203:
        g_navigationMgr.m_windowHidden = false;
        return nullptr;
    case 204: {
        // Built by hand so that the layer is set before AddWindow and the sort after it. A second
        // request leaves the open window untouched.
        if (FindExisting(204))
            return finish(nullptr);
        UIWindow* w = ConstructWindow(row, 0);
        if (UIWindow** slot = MemberSlot(204))
            *slot = w;
        w->Create(250, 400);
        w->Move(m_screenWidth - 320, 150);
        w->m_layer = 5;
        AddWindow(w);
        SortByDepth(m_topLevel);
        w->SendMsg(nullptr, kMsgLayout, reinterpret_cast<intptr_t>(LayoutRecord(*this, row.layout)), 0, 0, 0);
        return finish(nullptr);
    }
    case 209:
    case 210:
        // Their own set-up sizes and places them; another class under the id is made 300 x 100.
        plan.w = 300, plan.h = 100;
        plan.create = [](UIWindow* w) {
            if (auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(w))
                standBy->Init();
            else if (auto* request = dynamic_cast<UIEntryQueueRequestWnd*>(w))
                request->Init();
            else
                w->Create(300, 100);
        };
        return nullptr;
    case 230:
        if (!GetWindow(230))
            DeleteWindow(230);
        return nullptr;
    case 257:
    case 258:
        plan.show = 0;
        return nullptr;
    case 259:
    case 270: {
        // A window of another class under the id is not taken for this one.
        if (UIWindow* found = GetWindow(id); found && !IsPlaceholderOf(found, row))
            return finish(nullptr);
        return nullptr;
    }
    case 271: {
        if (UIWindow* found = GetWindow(271))
            return finish(found);
        UIWindow* w = ConstructWindow(row, 0);
        w->Create(300, 150);
        w->Move(W - 350, (H - 150) / 2);
        w->SetShow(1);
        w->m_layer = 5;
        AddWindow(w);
        SortByDepth(m_topLevel);
        w->SendMsg(nullptr, kMsgLayout, reinterpret_cast<intptr_t>(LayoutRecord(*this, row.layout)), 0, 0, 0);
        return finish(w);
    }
    case 267: {
        CBitmapRes* bg = dynamic_cast<CBitmapRes*>(InstanceCResMgr().GetByString(
            ResolveUiPath(plat::codepage::K("유저인터페이스\\basic_interface\\mileage_bg1.bmp").c_str())));
        plan.move = true;
        if (!bg) {
            plan.w = 150, plan.h = 70, plan.x = W - 480, plan.y = 12;
        } else {
            // Without the picture a 150 by 70 window stands at W - 480. With it the window takes
            // the picture's size, and x depends on whether window 190 is open: at W = 1024 a
            // picture 150 wide gives 534, or 732 beside window 190.
            plan.w = bg->m_width, plan.h = bg->m_height;
            if (GetWindow(190))
                plan.x = W - 292, plan.y = 11;
            else
                plan.x = W - bg->m_width - 340, plan.y = 12;
        }
        plan.show = g_windowState.m_mileageIconShown;
        return finish(MakeByRow(row, plan));
    }
    case 273:
        plan.w = m_rects[UIRectInfo::MINIMAP].extra[0];
        plan.h = m_rects[UIRectInfo::MINIMAP].extra[1];
        return nullptr;
    case 274:
        plan.move = true;
        plan.x = m_memoEditorX, plan.y = m_memoEditorY;
        return nullptr;
    case 275:
        // Windows 275 and 295 exclude each other. Here an open 295 refuses 275; in the other
        // direction MakeRefining closes 275.
        if (GetWindow(295)) {
            SendChatLine(*this, 3014);
            return finish(nullptr);
        }
        return nullptr;
    case 277:
    case 278:
        return finish(MakeCharacterScreen(row, plan));
    case 285: {
        // A challenge takes the screen from the Esc menu and an NPC's warp choice.
        if (!GetWindow(285)) {
            DeleteWindow(155);
            DeleteWindow(39);
        }
        UIWindow* w = MakeByRow(row, plan);
        // Refreshed on each request, and null when there is no window or it has no children.
        m_macroDetectorChild = w && !w->m_children.empty() ? w->m_children.front() : nullptr;
        return finish(w);
    }
    case 286: {
        UIWindow* w = MakeByRow(row, plan);
        if (w) {
            w->SendMsg(nullptr, kMsgLayout, reinterpret_cast<intptr_t>(LayoutRecord(*this, row.layout)), 0, 0,
                       0);
            m_macroReporterOpen = 1;
        }
        return finish(w);
    }
    case 289: {
        plan.move = true;
        plan.x = W - 200, plan.y = 200;
        // Goes 20 pixels under the minimap if that is open, otherwise to (W - 200, 200).
        if (UIWindow* mini = GetWindow(273))
            plan.x = mini->m_x, plan.y = mini->m_y + mini->m_h + 20;
        plan.show = g_windowState.m_cameraInfoShown;
        plan.beforeCreate = [](UIWindow* w) { w->m_layer = 1; };
        if (UIWindow* w = FindExisting(289)) {
            w->SetShow(plan.show);
            return finish(w);
        }
        UIWindow* w = MakeByRow(row, plan);
        SortByDepth(m_topLevel);
        return finish(w);
    }
    case 291:
        // MakeByRow would show a found window but not raise it, so that is done here.
        if (UIWindow* w = FindExisting(291)) {
            w->SetShow(1);
            BringToFront(w);
            return finish(w);
        }
        return nullptr;
    case 295:
        return finish(MakeRefining(row, plan));
    case 306:
    case 314: {
        int nx = 200, ny = 200;
        if (UIWindow* nav = GetWindow(203))
            nx = nav->m_x, ny = nav->m_y;
        plan.move = true;
        // Offsets from window 203, or from (200, 200) without it: 306 then lands at (313, 411) and
        // 314 at (472, 200).
        plan.x = nx + (id == 306 ? 113 : 272);
        plan.y = ny + (id == 306 ? 211 : 0);
        return nullptr;
    }
    case 321: {
        // Records each request, found or new, unlike the note in MakeByRow.
        RecordWindowOpen(321);
        UIWindow* w = MakeByRow(row, plan);
        if (w)
            DeleteWindow(143);
        return finish(w);
    }
    case 322:
        RecordWindowOpen(321);
        plan.move = true;
        if (UIWindow* quest = GetWindow(321))
            plan.x = quest->m_x + quest->m_w, plan.y = quest->m_y;
        else
            plan.x = (W - 342) / 2, plan.y = (H - 412) / 2;
        return nullptr;
    default:
        if (id >= 146 && id <= 152) {
            // Drops the default position, so the window stays where its Create leaves it unless
            // its row has a special size, which MakeWindow then places by rule.
            plan.move = false;
            return nullptr;
        }
        return nullptr;
    }
}

// Brings back the windows whose open flags are set in the layout records, going through MakeWindow
// so that their special rules apply. The chat, shortcut and 15 windows are only shown or hidden
// here, not made.
void UIWindowMgr::ReopenWindows() {
    const auto open = [this](UIRectInfo::Kind kind, int index) {
        return m_rects[kind].extra[size_t(index)] != 0;
    };
    if (open(UIRectInfo::ITEM, UIRectInfo::ITEM_SHOW))
        MakeWindow(8);
    if (open(UIRectInfo::EQUIP, UIRectInfo::SHOW))
        MakeWindow(10);
    if (open(UIRectInfo::STATUS, UIRectInfo::SHOW))
        MakeWindow(11);
    if (open(UIRectInfo::OPTION, UIRectInfo::SHOW))
        MakeWindow(13);
    if (open(UIRectInfo::SKILLLIST, UIRectInfo::SINGLE_SHOW))
        MakeWindow(37);
    if (open(UIRectInfo::QUEST, UIRectInfo::QUEST_SHOW))
        MakeWindow(321);
    if (auto* game = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); game && game->m_zoomWindowFlag)
        MakeWindow(14);
    ShowWindow(1, m_settings.chatWndShow != 0);
    ShowWindow(36, m_rects[UIRectInfo::SHORTCUT].extra[UIRectInfo::SINGLE_SHOW] != 0);
    ShowWindow(15, false);
    // Asks for 69 and not 34, so that the messenger is also told its stored radio choice.
    if (open(UIRectInfo::MESSENGERGROUP, UIRectInfo::MESSENGER_SHOW))
        MakeWindow(69);
    if (!g_achievementState.m_vecTrackedAchievements.empty())
        MakeWindow(271);
    if (m_macroReporterOpen == 1)
        MakeWindow(286);
    RebuildMiniParty();
}

void UIWindowMgr::PlaceKeypad(int W, int H, int* x, int* y) {
    // The spare space around a keypad of 540 by 365. The test below also keeps both values above
    // zero for the remainders taken in the loop.
    const int a = W - 540, b = H - 365;
    // A pair is accepted only in the lower right quarter of the free space; on a screen with less
    // than three pixels to spare either way none exists, and the keypad is centred instead.
    if (a < 3 || b < 3) {
        *x = a / 2;
        *y = b / 2;
        return;
    }
    for (;;) {
        const int px = plat::Random() % a;
        const int py = plat::Random() % b;
        // Tries again until both coordinates fall past the middle, which takes about four rounds
        // on average. On 1024 by 768, a is 484 and b is 403, so x ends in 243 to 483 and y in 202
        // to 402. With a = 2 no px could pass, hence the limit of three.
        if (a / 2 < px && px < a && b / 2 < py && py < b) {
            *x = px, *y = py;
            return;
        }
        plat::Random();
        plat::Random();
    }
}

// Builds the selection or creation screen as two separate windows. It does not look for an
// existing one, so each call adds a new backdrop and a new window. MakeByRow's layout message,
// snapping and follow-ups do not take place.
UIWindow* UIWindowMgr::MakeCharacterScreen(const SWindowIdRow& row, const SWndPlan& plan) {
    const int W = ScreenW(), H = ScreenH();
    const bool select = row.id == 277;
    const std::string picture =
        plat::codepage::K(select ? "유저인터페이스\\select_character_ver3\\bg_back1.tga"
                                 : "유저인터페이스\\make_character_ver2\\bg_back2.tga");
    auto* backdrop = new UIRPImageWnd(picture.c_str(), select ? 5 : 1);
    backdrop->Create(1028, 768);
    // The picture is wider than a 1024 screen: there x is -2 for selection and -4 for creation,
    // with y at 0. It is added before the window so that it lies beneath.
    backdrop->Move((W - 1028) / 2 - (select ? 0 : 2), (H - 768) / 2);
    AddWindow(backdrop);
    UIWindow* w = ConstructWindow(row, plan.arg);
    if (UIWindow** slot = MemberSlot(row.id))
        *slot = w;
    if (select)
        m_charSelectWnds[0] = w;
    w->Create(plan.w, plan.h);
    w->Move((W - plan.w) / 2, (H - plan.h) / 2 - (select ? 0 : 70));
    AddWindow(w);
    // The selection window's buttons 393 to 395 and the login mode's lists are the selection
    // window's own to set up once its class is built.
    return w;
}

// Lines the item window up with the refining window and closes the windows that cannot be open
// beside it, then makes or finds 295. All this happens even when 295 is already open.
UIWindow* UIWindowMgr::MakeRefining(const SWindowIdRow& row, SWndPlan& plan) {
    const int W = ScreenW(), H = ScreenH();
    const int x = static_cast<int>((W - 264) * 0.5), y = static_cast<int>((H - 346) * 0.5);
    // On 1024 by 768 the refining window goes to (380, 211). The item window then starts at x =
    // 644, its right edge, and both end at y = 557.
    if (UIWindow* items = MakeWindow(8))
        items->Move(x + 264, y + 346 - items->m_h);
    if (GetWindow(263)) {
        // The two dependent windows go first; then 263 is looked up again and told through control
        // 178.
        DeleteWindow(264);
        DeleteWindow(265);
        if (UIWindow* inbox = GetWindow(263))
            inbox->SendMsg(nullptr, kMsgControl, 178, 0, 0, 0);
        SendChatLine(*this, 2991);
    }
    if (GetWindow(275)) {
        DeleteWindow(275);
        SendChatLine(*this, 3013);
    }
    if (UIWindow* w = GetWindow(295))
        return w;
    plan.x = x, plan.y = y, plan.move = true;
    return MakeByRow(row, plan);
}

// For a placeholder the class name given by ConstructWindow decides.
bool UIWindowMgr::IsPlaceholderOf(UIWindow* w, const SWindowIdRow& row) {
    // The run-time class check: a window registered under the id must be of the row's class.
    if (auto* p = dynamic_cast<UIPlaceholderFrameWnd*>(w))
        return p->m_className == row.className;
    return FindWindowClass(row.className) != nullptr;
}

// Makes or finds a window whose size and default place come from the script function
// GetWindowInfo. Null means the script call failed, the size was refused, or the id is not one
// that is built here.
UIWindow* UIWindowMgr::ApplyWindowInfo(int id) {
    int width = 0, height = 0, lx = 0, ly = 0;
    if (!LuaCallFunction(DataMainScript(), "GetWindowInfo", "d>dddd", id, &width, &height, &lx, &ly))
        return nullptr;
    // The sizes come from an editable script: a window of no size or a huge one is refused.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return nullptr;
    const int W = ScreenW(), H = ScreenH();
    // The script's places are for a 1024 by 768 screen and are scaled to the real one: lx = 512
    // gives 640 at a width of 1280. The product is taken in 64 bits so that a large script value
    // cannot overflow it.
    const int sx = static_cast<int>(int64_t(W) * lx / 1024), sy = static_cast<int>(int64_t(H) * ly / 768);
    if (UIWindow* w = GetWindow(id))
        return w;
    if (id != 156 && id != 159 && id != 181 && id != 182)
        return nullptr;
    if (id == 181)
        g_shopState.m_storeSearchWndOpen = 1;
    UIWindow* w = ConstructWindow(*FindWindowIdRow(id), 0);
    if (UIWindow** slot = MemberSlot(id); slot && id == 156)
        *slot = w;
    // Set before Create, because RegisterMade writes the id only after the window has been
    // returned.
    w->m_id = id;
    w->Create(width, height);
    int x = sx, y = sy;
    // A remembered rectangle supplies the position alone; the size stays the script's.
    if (const UIRememberedRect* r = GetRememberedRect(id)) {
        x = r->x, y = r->y;
    } else {
        x = g_optionState.GetOptionValue("", sx);
        y = g_optionState.GetOptionValue("", sy);
    }
    // The window must fit wholly on the screen, or the script's place is used. A window 300 wide
    // on a 1024 screen may start at x = 724 at most, so a place saved at a larger resolution is
    // dropped.
    if (!(x >= 0 && x <= W - width && y >= 0 && y <= H - height))
        x = sx, y = sy;
    w->Move(x, y);
    AddWindow(w);
    if (id == 159)
        w->SendMsg(nullptr, kMsgLayout, reinterpret_cast<intptr_t>(&m_rects[UIRectInfo::QUICKSLOT]), 0, 0, 0);
    return w;
}
