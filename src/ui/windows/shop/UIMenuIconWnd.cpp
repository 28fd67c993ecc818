// The menu icon bar.
#include "ui/windows/shop/UIMenuIconWnd.h"

#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateData.h"
#include "state/GameStateJobs.h"
#include "state/GameStateOptions.h"
#include "state/GameStatePlayer.h"
#include "state/tables/ScriptAsk.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/hud/MenuButtons.h"
#include "ui/windows/sns/ConnectSnsMgr.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kPacketCashShop = 0x0844, kPacketAttendance = 0x0A68;

/// A request padded with zeros to the length the packet table gives.
void SendRequest(std::vector<uint8_t> packet) {
    // The packet needs at least its two id bytes, low byte first; the id is read back from them to
    // look up the length.
    const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
    // Taking the larger of the two lengths means a smaller table value never cuts off bytes
    // already written.
    const int length = std::max<int>(CConnection::GetPacketSize(id), static_cast<int>(packet.size()));
    packet.resize(static_cast<size_t>(length), 0);
    CVelConnection::GetInstance().SendPacket(length, packet.data());
}

// Low byte first: 0x0A68 becomes 68 0A.
std::vector<uint8_t> Head(uint16_t id) { return {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)}; }

// The format must hold exactly one string placeholder. A result longer than the buffer is cut, not
// overrun.
std::string IconPath(const char* format, const std::string& name) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, name.c_str());
    return UiFolderPrefix() + buffer;
}

// The button starts inactive, because `OnDraw` chooses which of the three toggles is live. The
// size is at least 1 x 1 even when the bitmap gives none.
UIBitmapButton* MakeToggle(UIWindow* parent, const char* base, int id, int x, int y) {
    auto* b = new UIBitmapButton();
    const std::string prefix = UiFolderPrefix() + "menu_icon\\" + base;
    b->SetBitmapName((prefix + "normal.bmp").c_str(), 0);
    b->SetBitmapName((prefix + "over.bmp").c_str(), 1);
    b->SetBitmapName((prefix + "press.bmp").c_str(), 2);
    b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
    b->Move(x, y);
    b->m_id = id;
    b->Activate(false);
    parent->AddChild(b);
    return b;
}

// Rows without a key window count as absent, just as `OnCreate` makes no icon for them. The result
// points into the static table, or is null.
const UIMenuIconWnd::IconRow* FindRow(int id) {
    for (const UIMenuIconWnd::IconRow& row : UIMenuIconWnd::kIcons)
        if (row.id == id && row.keyWindow)
            return &row;
    return nullptr;
}

} // namespace

// The row order is the order in the grid. The id serves as control id, as badge key and as the
// number `OnIcon` acts on, so it must be unique and differ from the three constants in the class.
// Two of the 22 rows have no key window, which leaves twenty icons.
const UIMenuIconWnd::IconRow UIMenuIconWnd::kIcons[22] = {
    {"status", 169, 11, 105, true},        {"equip", 172, 10, 104, false},
    {"item", 171, 8, 106, true},           {"skill", 173, 37, 283, true},
    {"booking", 356, 0, 0, false},         {"party", 176, 69, 103, false},
    {"guild", 350, 59, 3134, false},       {"battle", 353, 157, 2003, false},
    {"quest", 338, 134, 1317, false},      {"map", 196, 140, 2859, false},
    {"navigation", 407, 203, 2353, false}, {"option", 170, 331, 265, false},
    {"bank", 438, 251, 3135, false},       {"rec", 376, 198, 2350, false},
    {"mail", 453, 263, 3136, true},        {"achievement", 450, 270, 2646, true},
    {"tip", 488, 331, 3239, false},        {"shop", 489, 318, 3137, false},
    {"keyboard", 347, 331, 3128, false},   {"sns", 495, 282, 2845, false},
    {"attendance", 517, 328, 3473, false}, {"adventurerAgency", 521, 0, 0, false},
};

// The text is built anew on each mouse move, so a changed key binding shows at once. When the
// script gives no key, the name stands alone.
void UIMenuIcon::OnMouseMove(int, int) {
    const UIMenuIconWnd::IconRow* row = FindRow(m_id);
    if (!row)
        return;
    const char* name = GetMsgString(row->nameMsg);
    const std::optional<std::string> key =
        gametables::AskText(g_dataState.m_luaScript.get(), "GetBeHaviorOfWindow", "d>s", row->keyWindow);
    char text[512];
    // The option icon shows Esc whatever the script answers.
    if (m_id == 170)
        std::snprintf(text, sizeof text, "%s (%s)", name, "Esc");
    else if (key && !key->empty())
        std::snprintf(text, sizeof text, "%s (%s)", name, key->c_str());
    else
        std::snprintf(text, sizeof text, "%s", name);
    SetToolTip(text);
}

// The maps hold plain pointers to child windows, so clearing them frees no icon.
UIMenuIconWnd::~UIMenuIconWnd() {
    m_badges.clear();
    m_icons.clear();
    m_badgeIcons.clear();
}

// The argument is the wanted place, not the stored one: passing the current `m_y` back in moves
// the bar up by another four pixels.
void UIMenuIconWnd::Move(int x, int y) {
    // The bar sits four pixels above where it is put (its background starts lower).
    m_x = x;
    m_y = y - 4;
    g_windowMgr.UpdateSnapRect(this);
}

void UIMenuIconWnd::OnCreate(int, int) {
    // Counts only the icons made, so a skipped row leaves no gap. Five fit in a line: the tenth (n
    // = 9) lands at x 9 + 42 * 4 = 177 and y 23 + 43 = 66.
    int n = 0;
    for (const IconRow& row : kIcons) {
        if (!row.keyWindow)
            continue;
        std::string name = row.name;
        if (row.id == 169 && CGameStateJobs::IsDoramJob(g_playerState.m_job))
            name = "status_doram";
        auto* icon = new UIMenuIcon();
        icon->SetBitmapName(IconPath("menu_icon\\bt_%s.bmp", name).c_str(), 0);
        icon->SetBitmapName(IconPath("menu_icon\\bt_%s.bmp", name).c_str(), 1);
        icon->SetBitmapName(IconPath("menu_icon\\bt_%s_press.bmp", name).c_str(), 2);
        icon->Create(std::max(icon->m_bitmapWidth, 1), std::max(icon->m_bitmapHeight, 1));
        const int x = 9 + 42 * (n % 5);
        icon->Move(x, 23 + 43 * (n / 5));
        icon->m_id = row.id;
        icon->Activate(false);
        AddChild(icon);
        m_icons[row.id] = icon;
        if (row.badge) {
            // The twin shares the icon's id, so a click on either does the same. It sits six
            // pixels higher, and `OnDraw` shows one of the two.
            auto* twin = new UIMenuIcon();
            twin->SetBitmapName(IconPath("menu_icon\\bt_%s_new.bmp", name).c_str(), 0);
            twin->SetBitmapName(IconPath("menu_icon\\bt_%s_new.bmp", name).c_str(), 1);
            twin->SetBitmapName(IconPath("menu_icon\\bt_%s_new_press.bmp", name).c_str(), 2);
            twin->Create(std::max(twin->m_bitmapWidth, 1), std::max(twin->m_bitmapHeight, 1));
            twin->Move(x, 17 + 43 * (n / 5));
            twin->m_id = row.id;
            twin->Activate(false);
            AddChild(twin);
            m_badgeIcons[row.id] = twin;
        }
        ++n;
    }
    m_menuButton = MakeToggle(this, "bt_menu_", kMenuButton, 0, 4);
    m_menuNewButton = MakeToggle(this, "bt_menu_new_", kMenuButton, 0, 0);
    m_closeButton = MakeToggle(this, "bt_menu_close_", kCloseButton, 0, 4);
    // Applies the saved fold state by the same path as a click, once all three toggles exist. A
    // saved value other than 1 ends up as 0.
    SendMsg(nullptr, kMsgControl, g_optionState.m_bShowMenuIcon == 1 ? kMenuButton : kCloseButton, 0, 0, 0);
}

bool UIMenuIconWnd::HasBadge(int id) const {
    return std::find(m_badges.begin(), m_badges.end(), id) != m_badges.end();
}

// Visibility is settled here from the fold option and the badge list, so code that changes either
// needs only to invalidate the bar.
void UIMenuIconWnd::OnDraw() {
    ClearQuads();
    for (UIBitmapButton* b : {m_menuButton, m_menuNewButton, m_closeButton})
        b->Activate(false);
    const bool unfolded = g_optionState.m_bShowMenuIcon != 0;
    if (unfolded)
        m_closeButton->Activate(true);
    else
        (m_badges.empty() ? m_menuButton : m_menuNewButton)->Activate(true);
    const std::string background = UiFolderPrefix() + "menu_icon\\bg_menu.tga";
    for (auto& [id, icon] : m_icons) {
        // Only rows with the badge flag have a twin, so the lookup may find nothing.
        auto twin = m_badgeIcons.find(id);
        if (unfolded) {
            // Once per icon, as the bar always did: the same quad lies there many times.
            AddTextureQuad(0, 13, background.c_str(), 0xFFFFFFFF, 0, 0);
            const bool badged = HasBadge(id);
            icon->Activate(!badged);
            if (twin != m_badgeIcons.end())
                twin->second->Activate(badged);
        } else {
            icon->Activate(false);
            if (twin != m_badgeIcons.end())
                twin->second->Activate(false);
        }
    }
}

// While folded, the returned button need not lie under the point: the whole width of the strip
// counts as that button. The right and lower edges are exclusive, and the strip's height comes
// from the new-badge button in both cases.
UIWindow* UIMenuIconWnd::HitTest(int x, int y) {
    if (!IsHitTestable() || m_show == 0)
        return nullptr;
    if (g_optionState.m_bShowMenuIcon != 0)
        return UIWindow::HitTest(x, y);
    // Folded: only the strip of the menu button is live, across the bar's width.
    if (x < m_x || x >= m_x + m_w || y < m_y || y >= m_y + m_menuNewButton->m_h)
        return nullptr;
    return m_badges.empty() ? m_menuButton : m_menuNewButton;
}

// Each id is held at most once, so setting a badge twice and clearing it once leaves none.
void UIMenuIconWnd::SetBadge(int id, bool on) {
    const bool has = HasBadge(id);
    if (on && !has)
        m_badges.push_back(id);
    else if (!on && has)
        m_badges.remove(id);
    Invalidate();
}

// Three stages are tried in turn: a plain window, an action shared with other menu buttons, then
// the cases of this bar. The first that handles the id ends the search.
void UIMenuIconWnd::OnIcon(int id) {
    if (const int window = menubuttons::PlainWindowOf(id)) {
        // Opening its window clears the button's badge.
        if (menubuttons::ToggleWindow(window) && (id == 169 || id == 171 || id == 173 || id == 450))
            SetBadge(id, false);
        return;
    }
    if (menubuttons::RunShared(this, id))
        return;
    switch (id) {
    case 488:
        menubuttons::ToggleWindow(315);
        break;
    case 489:
        // While the NPC shop list is open, the cash shop icon does nothing.
        if (g_windowMgr.GetWindow(22))
            break;
        if (g_windowMgr.GetWindow(318))
            g_windowMgr.DeleteWindow(318);
        else
            SendRequest(Head(kPacketCashShop));
        // Nothing is opened here; a request goes to the server instead.
        break;
    case 347:
        menubuttons::ToggleWindow(303);
        break;
    case 495:
        // A second click closes the open posting window.
        if (g_connectSnsMgr && !g_connectSnsMgr->OpenPostWindow(0))
            if (UIWindow* posting = g_windowMgr.GetWindow(kWndConnectTwitter))
                posting->SendMsg(nullptr, 6, 178, 0, 0, 0);
        break;
    case 517:
        if (g_windowMgr.GetWindow(328)) {
            g_windowMgr.DeleteWindow(328);
        } else {
            std::vector<uint8_t> p = Head(kPacketAttendance);
            p.push_back(5);
            SendRequest(p);
        }
        break;
    default:
        break;
    }
}

// Fold requests are turned into the matching control message, so both share one path. Control
// messages also go on to the base class, except those a replay blocks.
intptr_t UIMenuIconWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgFold) {
        SendMsg(sender, kMsgControl, g_optionState.m_bShowMenuIcon == 1 ? kCloseButton : kMenuButton, 0, 0, 0);
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    if (msg == kMsgControl) {
        const int id = static_cast<int>(a);
        if (g_replayPlaying && CReplayMgr::GetInstance()->IsMenuEntryBlocked(id))
            return 0;
        if (id == kCloseButton) {
            g_optionState.m_bShowMenuIcon = 0;
            Invalidate();
        } else if (id == kMenuButton) {
            g_optionState.m_bShowMenuIcon = 1;
            Invalidate();
        } else if (id == kBadgeMsg) {
            // Here `b` carries the icon's id and `c` the state; 1 or more sets the badge.
            SetBadge(static_cast<int>(b), c >= 1);
        } else {
            OnIcon(id);
        }
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
