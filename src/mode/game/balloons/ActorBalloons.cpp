/*
 * Fills and places the name balloons for the hovered object and the target, and attaches emblem
 * and word windows to actors. ShowNameBalloon looks an id up through the host, first as an actor
 * and then as a ground item, fills the balloon and marks it fresh; ExpireStale ages it, and a
 * balloon not refreshed before the next call is removed. The windows belong to the window manager,
 * so the balloons are held through references that notice when a window is gone. The placement
 * choice is kept in the registry, one key per server.
 */
#include "mode/game/balloons/ActorBalloons.h"

#include "3dlib/Renderer.h"
#include "actor/GameActor.h"
#include "actor/Npc.h"
#include "app/ClientInfo.h"
#include "data/tables/WordFilter.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/names/NameCaches.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLogin.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UISigns.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>

namespace {

// Objects with this job get no name balloon.
constexpr int kPortalJob = 45;
constexpr uint32_t kItemColour = 0x95EFFF;
// One of these option bits on an actor is enough to keep its attached windows away, unless the
// viewer is an admin.
constexpr uint32_t kHideWindowsOptions = 0x02 | 0x04 | 0x40;

// Both ranges include their ends: 1001 and 3998 are monsters, 1000 and 3999 are not.
bool IsMonsterId(int job) { return (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999); }

std::string NameBalloonKey() {
    // A server name is data from the server: its separators must not open another key.
    std::string server = g_loginState.m_strWorldName;
    // A server called A/B is stored under A_B.
    for (char& c : server)
        if (c == '\\' || c == '/')
            c = '_';
    return g_setupKey + "\\NameBaloon\\" + server;
}

/// The name record as the balloon lays it out: the party beside the name, the guild and its
/// position on the second line, a title above.
UINameRecord ToBalloonRecord(const CharInfoRecord& r, const std::string& name) {
    UINameRecord out;
    out.name = name;
    out.partyName = r.partyName;
    out.secondLeft = r.guildName;
    out.secondRight = r.guildPosition;
    out.topLine = r.text6;
    return out;
}

void SetColours(UINameBalloonText* b, uint32_t text, uint32_t second) {
    b->m_textColor = text;
    b->m_shadowColor = second;
}

} // namespace

// Without a renderer the size falls back to 640 by 480, the size for which PlaceBalloon's offsets
// are written, so they apply unscaled.
int ActorBalloonHost::ScreenWidth() const { return g_renderer ? g_renderer->GetWidth() : 640; }
int ActorBalloonHost::ScreenHeight() const { return g_renderer ? g_renderer->GetHeight() : 480; }

// Returns the top left corner of a balloon of w by h for an actor at ax, ay. The offsets are meant
// for a 640 by 480 screen and grow with the real size and with the actor's scale s. Placement 1 is
// above, 2 left, 3 right, and anything else below.
BalloonPos PlaceBalloon(int placement, int w, int h, int sw, int sh, float s, int ax, int ay) {
    int dx = 0, dy = 0;
    switch (placement) {
    case 1:
        dx = -(w / 2);
        // Multiplying before dividing keeps the whole-number result exact to the pixel: a height
        // of 768 gives -76800 / 480 = -160.
        dy = static_cast<int>(static_cast<float>(sh * -100 / 480) * s);
        break;
    case 2:
    case 3: {
        const int side = placement == 2 ? -30 : 30;
        // The offset moves the balloon's centre, not its near edge. On a screen 1280 wide with s 1
        // and w 80, placement 2 gives -60 - 40 = -100.
        dx = static_cast<int>(static_cast<float>(side * sw / 640) * s - static_cast<float>(w / 2));
        dy = static_cast<int>(static_cast<float>(-25 * sh / 480) * s - static_cast<float>(h / 2));
        break;
    }
    default:
        dx = -(w / 2);
        dy = static_cast<int>(static_cast<float>(sh * 20 / 480) * s);
        break;
    }
    // The lower bound first: a balloon wider than the screen still starts at its left edge.
    const int x = std::min(std::max(ax + dx, -3), sw - w + 3);
    // Up to 3 pixels may hang over the border: with a screen height of 480 and h 20, y stays
    // between -3 and 463.
    const int y = std::min(std::max(ay + dy, -3), sh - h + 3);
    return {x, y};
}

CActorBalloons::~CActorBalloons() = default;

// When the key does not exist m_placement is left untouched, so a caller that wants the default
// must set it beforehand, as ResetForMap does.
void CActorBalloons::LoadNameBalloonPos() {
    const std::string path = NameBalloonKey();
    plat::Registry probe;
    if (!probe.Open(plat::Registry::LocalMachine, path))
        return;
    probe.Close();
    plat::Registry key;
    uint32_t value = 0;
    if (key.Open(plat::Registry::LocalMachine, path) && key.QueryDword("POS", value))
        m_placement = static_cast<int>(value);
    // Only 0 and 1 are accepted from the registry; another stored value falls back to 0.
    if (m_placement != 0 && m_placement != 1)
        m_placement = 0;
}

void CActorBalloons::SaveNameBalloonPos() const {
    plat::Registry key;
    if (key.Create(plat::Registry::LocalMachine, NameBalloonKey()))
        key.SetDword("POS", static_cast<uint32_t>(m_placement));
}

// Returns the living balloon of the slot, 0 for the hovered object and otherwise the target, or
// makes one. The placement picks the class only at creation, so a balloon that already exists
// keeps its class.
UINameBalloonText* CActorBalloons::EnsureNameBalloon(int slot) {
    WndRef<UINameBalloonText>& ref = slot == 0 ? m_hoverBalloon : m_targetBalloon;
    if (UINameBalloonText* balloon = ref.Get())
        return balloon;
    UINameBalloonText* balloon =
        m_placement == 2 || m_placement == 3 ? new UIVerticalNameBalloonText : new UINameBalloonText;
    balloon->Create(8, 8);
    g_windowMgr.AddWindow(balloon);
    // The reference copies the window's serial at this moment, so it is set after the manager has
    // taken the window in.
    ref = balloon;
    return balloon;
}

// A balloon lives through one call and goes at the second, unless its flag was cleared in between.
// ShowNameBalloon clears the hover flag, so it has to run between two calls for the hover balloon
// to stay.
void CActorBalloons::ExpireStale() {
    for (auto [ref, stale] : {std::pair{&m_hoverBalloon, &m_hoverBalloonStale},
                              std::pair{&m_targetBalloon, &m_targetBalloonStale}}) {
        if (!*ref)
            continue;
        if (*stale) {
            ref->PostDestroy();
            continue;
        }
        *stale = 1;
        // The pointed object may have walked since the balloon was filled: it follows.
        BalloonActor over;
        std::string itemName;
        if (m_host.FindActor(m_hoverId, &over) ||
            m_host.FindGroundItem(m_hoverId, &itemName, &over.screenX, &over.screenY))
            PlaceNameBalloon(ref->Get(), over);
    }
}

// Forgets the balloons without destroying them, as the manager owns them. The placement returns to
// 0 before loading because a missing key changes nothing.
void CActorBalloons::ResetForMap() {
    m_hoverBalloon = nullptr;
    m_targetBalloon = nullptr;
    m_hoverId = 0;
    m_balloonWidth = m_balloonHeight = 0;
    m_hoverBalloonStale = m_targetBalloonStale = 1;
    m_placement = 0;
    LoadNameBalloonPos();
}

void CActorBalloons::PlaceNameBalloon(UINameBalloonText* balloon, const BalloonActor& actor) {
    if (!balloon)
        return;
    // The chosen placement applies to player characters only; everything else has its name below.
    const int placement = actor.isPlayerCharacter ? m_placement : 0;
    const BalloonPos at = PlaceBalloon(placement, balloon->m_w, balloon->m_h, m_host.ScreenWidth(),
                                       m_host.ScreenHeight(), actor.scale, actor.screenX, actor.screenY);
    balloon->Move(at.x, at.y);
}

// Text and icon come first and the placing last, because the position depends on the balloon's
// final width and height.
void CActorBalloons::Fill(int slot, const BalloonActor& a) {
    UINameBalloonText* balloon = EnsureNameBalloon(slot);
    CNameCaches& names = m_host.Names();
    const CharInfoRecord record = names.GetCharInfo(a.id);
    // With no name known yet the balloon keeps its former content and position.
    if (record.name.empty())
        return;
    // Names are masked only in battle and war worlds; elsewhere the actor's flag has no effect.
    const bool masked = a.isNameMasked == 1 && (m_host.IsBattleWorld() || m_host.IsWarWorld());
    std::string name = masked ? "??????" : names.GetActorName(a.id);
    const bool pcJob = CGameStateJobs::IsPcJob(a.job);
    const bool monster = IsMonsterId(a.job);
    // The target's balloon takes the name as it is; the cut to 23 bytes and the word filter below
    // apply to the hover balloon alone.
    if (slot == 1) {
        balloon->SetActorName(ToBalloonRecord(record, name), !pcJob, monster ? a.isBoss : 0);
    } else if (monster) {
        balloon->SetActorName(ToBalloonRecord(record, name), !pcJob, a.isBoss);
    } else if (a.objectType == 7 || a.objectType == 8) {
        name = name.substr(0, 23);
        if (g_wordFilter.HasBannedWord(name.c_str()))
            g_wordFilter.Filter(name);
        balloon->SetActorName(ToBalloonRecord(record, name), !pcJob, 0);
    } else {
        const bool flag = !pcJob || CNpc::IsNpcActor(a.id, a.job);
        balloon->SetActorName(ToBalloonRecord(record, name), flag, 0);
    }

    char icon[128];
    // The first source that applies wins: group picture, guild emblem, then clan emblem for the
    // hover balloon. The last branch clears the icon, since a reused balloon would otherwise show
    // the previous actor's.
    if ((CGameStateJobs::IsNpcJob(a.job) || monster) && record.value != 0) {
        std::snprintf(icon, sizeof icon, "%s\\group\\group_%d.bmp", plat::codepage::K("유저인터페이스").c_str(),
                      record.value);
        balloon->SetIcon(icon, 0);
    } else if (a.guildId != 0 && g_cmdSwitches.guildEmblemOn) {
        const int flag = g_displayState.m_isEmblemFrameOn && m_host.IsWarWorld() ? 1 : 0;
        balloon->SetIcon(g_partyState.GetEmblemFileName(a.guildId, a.emblemVersion).c_str(), flag);
    } else if (slot == 0 && a.clanEmblem != 0) {
        std::snprintf(icon, sizeof icon, "%s\\clan_system\\clan_emblem%02d.bmp",
                      plat::codepage::K("유저인터페이스").c_str(), a.clanEmblem);
        balloon->SetIcon(icon, 0);
    } else {
        balloon->SetIcon("", 0);
    }

    if (slot == 0) {
        m_balloonWidth = balloon->m_w;
        m_balloonHeight = balloon->m_h;
    }
    if (slot == 0 && g_serviceType == 12 && a.id >= 1610001 && a.id <= 1610010 && a.id != 1610005 &&
        a.id != 1610008)
        SetColours(balloon, 0xFF, 0x646464);
    else
        SetColours(balloon, GetNameColor(a.job, a.id), 0);
    if (slot == 0 && !pcJob && a.level > 0 && monster) {
        // Own level minus the monster's. At level 50 a monster of 61 gives -11 and one of 34 gives
        // 16, and both change the colour; differences from -10 to 15 keep the colours set above.
        const int d = static_cast<int16_t>(g_playerState.m_baseLevel) - a.level;
        if (d < -10)
            SetColours(balloon, 0xFF, 0);
        else if (d > 15)
            SetColours(balloon, 0x9B9B9B, 0);
    }
    PlaceNameBalloon(balloon, a);
}

void CActorBalloons::ShowNameBalloon(int id) {
    if (id == 0)
        return;
    m_hoverId = id;
    BalloonActor actor;
    if (m_host.FindActor(id, &actor)) {
        // Leaves before the balloon is marked fresh, so one still showing from an earlier object
        // runs out in ExpireStale.
        if (actor.job == kPortalJob)
            return;
        m_hoverBalloonStale = 0;
        FillNameBalloon(actor);
        // Only an admin account with the copy option on gets the name put into the chat, and only
        // for player jobs.
        if (m_host.IsCopyNameOn() && CGameStateJobs::IsPcJob(actor.job) && IsAdminAid(g_identityState.GetAccountId()))
            g_windowMgr.SelectChatName(m_host.Names().GetActorName(id).c_str());
        return;
    }
    std::string itemName;
    int x = 0, y = 0;
    if (!m_host.FindGroundItem(id, &itemName, &x, &y))
        return;
    m_hoverBalloonStale = 0;
    UINameBalloonText* balloon = EnsureNameBalloon(0);
    balloon->SetText(itemName.c_str());
    balloon->SetIcon("", 0);
    SetColours(balloon, kItemColour, 0);
    m_balloonWidth = balloon->m_w;
    m_balloonHeight = balloon->m_h;
    // An item has no actor, so this record carries just its screen position into the common
    // placing code.
    BalloonActor item;
    item.screenX = x;
    item.screenY = y;
    PlaceNameBalloon(balloon, item);
}

// slot is the window the actor already has; a second one is refused. Admin actors get none,
// whoever is looking.
bool CActorBalloons::MayAttach(const CGameActor* actor, UIWindow* slot) const {
    if (!actor || slot)
        return false;
    if (IsAdminAid(static_cast<uint32_t>(actor->m_gid)))
        return false;
    return IsAdminAid(g_identityState.GetAccountId()) || (actor->m_option & kHideWindowsOptions) == 0;
}

void CActorBalloons::AttachEmblemWnd(CGameActor* actor, int guildId, int emblemVersion) {
    // The actor is tested inside the argument because that argument is evaluated before MayAttach
    // can reject a null actor.
    if (guildId == 0 || !MayAttach(actor, actor ? actor->m_emblemWnd : nullptr))
        return;
    auto* wnd = new UIEmblemWnd;
    wnd->SendMsg(nullptr, 34, actor->m_gid, guildId, emblemVersion, 0);
    g_windowMgr.AddWindow(wnd);
    // Remembering the window on the actor is what makes the next call refuse.
    actor->m_emblemWnd = wnd;
}

void CActorBalloons::AttachWordDisplayWnd(CGameActor* actor) {
    if (!MayAttach(actor, actor ? actor->m_wordDisplayWnd : nullptr))
        return;
    auto* wnd = new UIWordDisplayWnd;
    // The window learns the actor's id before the manager receives it, in the same order as for
    // the emblem.
    wnd->SendMsg(nullptr, 34, actor->m_gid, 0, 0, 0);
    g_windowMgr.AddWindow(wnd);
    actor->m_wordDisplayWnd = wnd;
}
