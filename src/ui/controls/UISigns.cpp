/*
 * Runs the small signs that stand above characters. Settings arrive through SendMsg, which stores
 * them and leaves anything it does not handle to the base window. The two boards pass their text
 * through SetTitle into the text child made in OnCreate, so a board must be created before its
 * title can show. Emblem and marker instead keep an actor id, and OnProcess moves them to that
 * actor. Clicks on a board become messages to the current mode or open a password window. Pictures
 * are looked up by name at each draw, not held between draws.
 */
#include "ui/controls/UISigns.h"

#include "3dlib/Renderer.h"
#include "actor/Player.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/WordFilter.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "res/BitmapRes.h"
#include "res/EmblemRes.h"
#include "res/ResMgr.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "state/GameStateShops.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <cstdio>
#include <vector>

namespace {
CBitmapRes* Ui(const char* rest) { return GetUiBitmap(UiFolderPrefix() + rest); }
int Width(CBitmapRes* b) { return b ? b->GetWidth() : 0; }
int Height(CBitmapRes* b) { return b ? b->GetHeight() : 0; }

// With no current mode the message is dropped, so callers need no check of their own.
void ModeMsg(int msg, intptr_t a) {
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SendMsg(msg, a, 0, 0);
}

/// "/shopping": a single click on a shop sign opens the shop.
int ShopSignClickable() { return g_cmdSwitches.shopping; }

// Both must hold: the map is a guild-war map and is not a battle map. Emblem and frame share this
// test, so they appear and vanish together.
bool GuildWarFrameShown() { return g_partyState.IsGuildWarMap() && !g_mapState.IsBattleMap(); }
} // namespace

// The kind is an index into the table, and the first two faces are not in rising order: kind 1
// gives 21, kind 2 gives 20, kind 3 gives 22. The range check keeps a kind taken from a message
// inside the ten entries.
int SignFontFace(int kind) {
    static const int faces[10] = {0, 21, 20, 22, 23, 24, 25, 26, 27, 28};
    return kind >= 1 && kind <= 9 ? faces[kind] : 0;
}

// ---------------------------------------------------------------- title boards

void UISignTitleBoard::OnCreate(int cx, int) {
    m_titleText = new UIStaticText();
    // The text starts at 31, right of the icon drawn at 3, and 34 leaves 3 free at the right edge:
    // a board 150 wide gets a text of 116, from 31 to 147.
    m_titleText->Create(cx - 34, 15);
    m_titleText->Move(31, 8);
    m_titleText->SetFont(0, 12, 0);
    m_titleText->SetTextFit("");
    AddChild(m_titleText);
}

void UISignTitleBoard::SetTitle(const std::string& text, int fontKind) {
    m_fontKind = static_cast<int16_t>(fontKind);
    m_title = text;
    // The filter rewrites its buffer in place, so it works on a terminated copy and m_title keeps
    // the unmasked text.
    std::vector<char> shown(text.begin(), text.end());
    shown.push_back('\0');
    if (g_wordFilter.HasBannedWord(shown.data()))
        g_wordFilter.Filter(shown.data());
    if (m_titleText) {
        // The font comes first because SetTextFit measures with the font set at that moment; the
        // other way round the cut would be made for the old face.
        m_titleText->SetFont(SignFontFace(fontKind), 12, 0);
        m_titleText->SetTextFit(shown.data());
    }
    Invalidate();
}

void UISignTitleBoard::OnSetCursor(int x, int y) {
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SetCursorAction(x >= 0 && x < m_w && y >= 0 && y <= m_h ? 2 : 0);
}

// ---------------------------------------------------------------- UIChatRoomTitle

intptr_t UIChatRoomTitle::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgControl)
        return 0;
    if (msg != kMsgConfigure)
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    // The first argument is a pointer to the room data and the second is the font kind. The fields
    // are copied, so the sender's struct is needed only during the call.
    const auto* room = reinterpret_cast<const ChatRoomTitleInfo*>(a);
    if (!room)
        return 0;
    m_roomTitle = room->title;
    m_roomSecond = room->second;
    m_roomType = room->type;
    m_members = room->members;
    m_limit = room->limit;
    m_roomId = room->roomId;
    std::string title = m_roomTitle;
    // The head count becomes part of the title, as in "Trade (3/20)". It stands at the end, so it
    // is the first thing lost when the title is too wide and gets cut.
    if (m_roomType != 3)
        title += " (" + std::to_string(m_members) + "/" + std::to_string(m_limit) + ")";
    SetTitle(title, static_cast<int>(b));
    return 0;
}

void UIChatRoomTitle::OnDraw() {
    ClearBitmap(kDCColorKey);
    CBitmapRes* lu = Ui("sysbox_lu.bmp");
    CBitmapRes* ru = Ui("sysbox_ru.bmp");
    CBitmapRes* mu = Ui("sysbox_mu.bmp");
    CBitmapRes* ld = Ui("sysbox_ld.bmp");
    CBitmapRes* rd = Ui("sysbox_rd.bmp");
    CBitmapRes* md = Ui("sysbox_md.bmp");
    // The strip between the corners is tiled in steps of 12, with 24 set aside for both corners.
    // At a width of 100, 76 remain and (76 + 11) / 12 gives 7 tiles; plain division would give 6
    // and leave a gap of 4.
    const int pieces = (m_w - 24 + 11) / 12; // rounded up
    DrawBitmap(0, 0, lu, false);
    DrawBitmap(m_w - Width(ru), 0, ru, false);
    for (int i = 0; i < pieces; ++i)
        DrawBitmap(12 + 12 * i, 0, mu, false);
    // The box ends 6 above the window's lower edge; the arrow drawn below reaches down to that
    // edge and so hangs under the box.
    const int bottom = m_h - Height(ld) - 6;
    DrawBitmap(0, bottom, ld, false);
    DrawBitmap(m_w - Width(rd), m_h - Height(rd) - 6, rd, false);
    for (int i = 0; i < pieces; ++i)
        DrawBitmap(12 + 12 * i, bottom, md, false);
    CBitmapRes* arrow = Ui("sysbox_arr_l.bmp");
    DrawBitmap(m_w / 2 - Width(arrow) / 2, m_h - Height(arrow), arrow, false);
    DrawBitmap(3, 3, Ui(m_roomType == 0 ? "chat_close.bmp" : "chat_open.bmp"), true);
}

void UIChatRoomTitle::OnLBtnDblClk(int, int) {
    if (m_roomType == 3)
        return;
    // Any type other than 0 and 3 joins at once. Type 0 opens the password window and hands it the
    // room id, so the request can be made from there.
    if (m_roomType != 0) {
        ModeMsg(modemsg::kJoinChatRoom, m_roomId);
        return;
    }
    if (UIWindow* password = g_windowMgr.MakeWindow(kWndPassword))
        password->SendMsg(this, kMsgPasswordRoom, m_roomId, 0, 0, 0);
}

// ---------------------------------------------------------------- UIMerchantShopTitle

intptr_t UIMerchantShopTitle::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    switch (msg) {
    case kMsgControl:
        return 0;
    case kMsgOwner:
        m_ownerId = static_cast<int>(a);
        return 0;
    case kMsgConfigure:
        // A null text is taken as an empty title, since SetTitle needs a real string.
        SetTitle(a ? reinterpret_cast<const char*>(a) : "", static_cast<int>(b));
        return 0;
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIMerchantShopTitle::OnDraw() {
    ClearBitmap(kDCColorKey);
    // The owner id is compared with the player's account id, so the player's own sign gets a
    // different fill from the others.
    const bool own = static_cast<uint32_t>(m_ownerId) == g_identityState.GetAccountId();
    FillRoundBox(0, 0, m_w, m_h - 6, own ? 0x7DFAFF : 0xFFFFFF);
    DrawRoundBox(2, 2, m_w - 4, m_h - 10, 0xC3C3C3);
    DrawBitmap(3, 3, Ui(m_buyingStore ? "buyingshop.bmp" : "shop.bmp"), true);
}

void UIMerchantShopTitle::OpenShop() {
    // Each kind of shop checks its own window and asks for the shop only while that window is not
    // open, so further clicks do not repeat the request.
    if (m_buyingStore) {
        if (!g_windowMgr.GetWindow(kWndStoreGoods))
            ModeMsg(modemsg::kOpenOtherBuyingStore, m_ownerId);
    } else if (!g_windowMgr.GetWindow(kWndMerchantItemShop)) {
        ModeMsg(modemsg::kOpenOtherVendingShop, m_ownerId);
    }
}

void UIMerchantShopTitle::OnLBtnDown(int, int) {
    // With the switch off a single press does nothing and only a double click opens the shop.
    if (ShopSignClickable() == 1)
        OpenShop();
}

void UIMerchantShopTitle::OnLBtnDblClk(int, int) { OpenShop(); }

void UIMerchantShopTitle::OnRBtnDown(int, int) {
    if (ShopSignClickable() != 1)
        return;
    ModeMsg(modemsg::kCloseVendingWindows, 0);
    g_shopState.ClearVendingLists();
}

// ---------------------------------------------------------------- head-following windows

void UIHeadFollowingWnd::OnProcess() {
    CGameMode* mode = CurrentGameMode();
    // The marker may stand over the player, so it searches the world including the player; the
    // emblem, or a marker without a game mode or world, uses the plain actor search. When no actor
    // is found the window stays where it was.
    CGameActor* actor = TakesPlayer() && mode && mode->m_world ? mode->m_world->FindActorOrPlayer(m_actorId)
                                                               : g_helperState.FindActor(m_actorId);
    if (!actor)
        return;
    const int x = actor->m_screenX, y = actor->m_screenY;
    if (x == m_lastX && y == m_lastY)
        return;
    m_lastX = x;
    m_lastY = y;
    const int sw = g_renderer ? g_renderer->m_width : 0, sh = g_renderer ? g_renderer->m_height : 0;
    const float scale = actor->m_zoom;
    // The offsets are shares of a 640 by 480 screen, scaled to the real one and then by the
    // actor's zoom. On 1280 by 960 at zoom 1 the emblem moves 1280 * 10 / 640 = 20 left and 960 *
    // 100 / 480 = 200 up; at zoom 0.5 it moves 10 and 100.
    Move(static_cast<int>(static_cast<float>(x) - static_cast<float>(sw * LeftShare() / 640) * scale),
         static_cast<int>(static_cast<float>(y) - static_cast<float>(sh * 100 / 480) * scale));
}

void UIEmblemWnd::OnProcess() {
    // The current width tells which size is in force, so Resize runs only when the frame setting
    // has changed, not on every frame.
    const int framed = g_displayState.m_isEmblemFrameOn;
    if (framed && m_w == 24)
        Resize(28, 28);
    else if (!framed && m_w == 28)
        Resize(24, 24);
    UIHeadFollowingWnd::OnProcess();
}

intptr_t UIEmblemWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgConfigure)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    m_actorId = static_cast<int>(a);
    m_emblemName = g_partyState.GetEmblemFileName(static_cast<int>(b), static_cast<int>(c));
    return 0;
}

void UIEmblemWnd::OnDraw() {
    // The window is cleared before the checks, so an emblem that may no longer be shown leaves no
    // old picture behind.
    ClearBitmap(kDCColorKey);
    const bool shown = GuildWarFrameShown();
    const int framed = g_displayState.m_isEmblemFrameOn;
    if (framed && shown)
        DrawBitmap(0, 0, Ui("emblem_frame.bmp"), true);
    if (m_emblemName.empty() || !shown || !InstanceCResMgr().IsExist(m_emblemName.c_str()))
        return;
    // The name is a cached ".ebm" emblem: its picture is the emblem resource's bitmap.
    if (auto* emblem = dynamic_cast<CEmblemRes*>(InstanceCResMgr().Get(m_emblemName.c_str()))) {
        // The framed window is 28 wide instead of 24, so an inset of (28 - 24) / 2 = 2 centres the
        // emblem's area in the frame.
        const int at = framed ? 2 : 0;
        DrawBitmap(at, at, &emblem->m_bitmap, true);
    }
}

intptr_t UIWordDisplayWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    if (msg != kMsgConfigure)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    // The marker needs only the actor to follow; the other arguments are ignored.
    m_actorId = static_cast<int>(a);
    return 0;
}

void UIWordDisplayWnd::OnDraw() {
    ClearBitmap(kDCColorKey);
    DrawBitmap(0, 0, GetUiBitmap(UiName("전장적표시.bmp")), true);
}
