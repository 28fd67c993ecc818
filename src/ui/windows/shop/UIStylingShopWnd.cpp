// The styling shop window, its latching buttons, the preview character, the payment panel and the
// hair, second-costume and accessory pages.
#include "ui/windows/shop/UIStylingShopWnd.h"
#include "ui/windows/core/HeadgearOrder.h"

#include "3dlib/DC.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "actor/SpriteLookups.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/ItemInfoMgr.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateClock.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateJobs.h"
#include "state/GameStateOptions.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSprites.h"
#include "state/GameStateWallet.h"
#include "ui/NumberFormat.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <map>

using namespace spritelook;

namespace {

// kIdIcon serves both the payment panel's check boxes and the catalogue's icons. The two are
// handled in different SendMsg methods, so they don't meet.
enum : int {
    kIdRefreshLook = 162,
    kIdIcon = 166,
    kIdClose = 178,
    kIdSelect = 181,
    kIdBuy = 201,
    kIdTurnRight = 203,
    kIdTurnLeft = 204,
    kIdClothesPrev = 331,
    kIdClothesNext = 332,
    kIdFavourite = 333,
    kIdStylePrev = 427,
    kIdStyleNext = 428,
    kIdColour = 472,
};
constexpr int kDescriptionWindow = 12, kCompareWindow = 234;

std::string StyleName(const std::string& name) { return UiName("styleshop\\") + name; }
CBitmapRes* StyleBitmap(const std::string& name) { return GetUiBitmap(StyleName(name)); }
std::string Title() { return std::string(BoxTitle()); }

int Ask(int msgId, int buttons) {
    return g_windowMgr.ShowMessageBox(GetMsgString(msgId), buttons, 1, 0, 0, Title().c_str(), 280, 120, 0);
}

CLuaScript* Lua() { return DataMainScript(); }

// Entries of the script's tables are numbered from 1 up to this size. Without a script the size
// stays 0, so loops over a table simply don't run.
int SizeInTable(const char* table) {
    int size = 0;
    if (CLuaScript* lua = Lua())
        LuaCallFunction(lua, "StylingShop_GetSizeInTable", "s>d", table, &size);
    return size;
}
// 0 stands for no goods: it is what remains when there is no script or the script sets nothing.
// StepNext depends on this to notice the end of a table.
int GoodsAt(const char* table, int seq) {
    int value = 0;
    if (CLuaScript* lua = Lua())
        LuaCallFunction(lua, "StylingShop_GetGoods", "sd>d", table, seq, &value);
    return value;
}
// False without a script, which means that Doram players then can't colour their hair; other
// players aren't asked this question.
bool IsColoring(int styleSeq) {
    bool allowed = false;
    if (CLuaScript* lua = Lua())
        LuaCallFunction(lua, "StylingShop_GetIsColoring", "d>b", styleSeq, &allowed);
    return allowed;
}
bool IsOfferedToDoram(const char* table, int seq) {
    bool offered = false;
    if (CLuaScript* lua = Lua())
        LuaCallFunction(lua, "StylingShop_GetIsDoram", "sd>b", table, seq, &offered);
    return offered;
}

bool IsDoramPlayer() { return CGameStateJobs::IsDoramJob(g_jobState.GetDisplayJob()); }
const char* HeadStyleTable() { return IsDoramPlayer() ? "DoramHeadStyle" : "HeadStyle"; }
const char* BodyPaletteTable() { return IsDoramPlayer() ? "DoramBodyPalette" : "BodyPalette"; }
const char* const kAccessoryTables[3] = {"TopAccessory", "MidAccessory", "BottomAccessory"};

// The shop is looked up by its id on each use instead of being kept, so callers have to expect
// null.
UIStylingShopWnd* Shop() { return dynamic_cast<UIStylingShopWnd*>(g_windowMgr.GetWindow(UIStylingShopWnd::kWindowId)); }

void RedrawShop() {
    if (UIStylingShopWnd* shop = Shop()) {
        shop->Invalidate();
        shop->InvalidateAll();
    }
}

UIBitmapButton* AddStyleButton(UIWindow* parent, const std::string& base, const char* hover, const char* pressed,
                               int x, int y, int id) {
    // The bitmaps come before Create because the button takes its size from them. The lower bound
    // of 1 keeps a button whose bitmap gave no size from being created with a width or height of
    // 0.
    auto* b = new UIBitmapButton();
    b->SetBitmapName(StyleName(base + ".bmp").c_str(), 0);
    b->SetBitmapName(StyleName(std::string(hover) + ".bmp").c_str(), 1);
    b->SetBitmapName(StyleName(std::string(pressed) + ".bmp").c_str(), 2);
    b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
    b->Move(x, y);
    b->m_id = id;
    parent->AddChild(b);
    return b;
}

/// The player's own look, as the game state keeps it.
struct PlayerLook {
    int headStyle, headPalette, bodyPalette, bodyStyle, robe, top, mid, bottom;
};
// The values are matched to the fields by position alone, so this list must keep the struct's
// order. Note the crossing of the accessory slots: the top comes from LOOK_ACCESSORY2, the middle
// from LOOK_ACCESSORY3 and the bottom from LOOK_ACCESSORY1.
PlayerLook Player() {
    return PlayerLook{g_playerState.m_nHairStyle,
                      g_playerState.m_nHairColor,
                      g_playerState.m_lookValues[CGameStatePlayer::LOOK_BODY_PALETTE],
                      g_playerState.m_lookValues[CGameStatePlayer::LOOK_BODY_COSTUME],
                      g_playerState.m_lookValues[CGameStatePlayer::LOOK_ROBE],
                      g_playerState.m_lookValues[CGameStatePlayer::LOOK_ACCESSORY2],
                      g_playerState.m_lookValues[CGameStatePlayer::LOOK_ACCESSORY3],
                      g_playerState.m_lookValues[CGameStatePlayer::LOOK_ACCESSORY1]};
}

std::string ItemName(int itemId) {
    const ITEM_DESC& desc = FindItemDesc(itemId);
    return desc.identifiedName ? desc.identifiedName : "";
}

} // namespace

// ---------------------------------------------------------------- latching button

void UIStylingShopButton::OnMouseMove(int x, int y) {
    // Only a button that holds the mouse capture reacts, so dragging back onto it shows it pressed
    // again, while plain hovering does nothing here.
    if (m_disabled || g_windowMgr.GetCapture() != this || !Inside(x, y) || m_state == 2)
        return;
    m_state = 2;
    Invalidate();
}

// A release inside leaves the button in state 2 instead of letting it spring back; it stays down
// until its parent calls SetState(0). The state is set before the click is delivered, so the
// parent's handler has the last word on it.
void UIStylingShopButton::OnLBtnUp(int x, int y) {
    if (m_disabled || g_windowMgr.GetCapture() != this)
        return;
    const bool inside = Inside(x, y);
    Invalidate();
    g_windowMgr.ReleaseCapture();
    if (inside) {
        m_state = 2;
        DeliverClick();
    }
}

// ---------------------------------------------------------------- preview

void UIDisplayCharacter::OnCreate(int cx, int cy) {
    Resize(cx, cy);
    m_shadowBitmap = StyleName("shadow_chr_off.bmp");
    // The starting point for the headgear's animation: OnDraw passes it to GetSyncedFrame, which
    // picks the frame to show.
    m_createTime = plat::TimeMs();
    // Read only here, so the flag has to be set before the window is created. Without the buttons
    // m_favouriteButton isn't assigned, which is why its users test it.
    if (!m_withoutButtons) {
        AddStyleButton(this, "arrow_chr_l_upper_out", "arrow_chr_l_upper_over", "arrow_chr_l_upper_over", 15, 30,
                       kIdStylePrev);
        AddStyleButton(this, "arrow_chr_r_upper_out", "arrow_chr_r_upper_over", "arrow_chr_r_upper_over", 95, 30,
                       kIdStyleNext);
        AddStyleButton(this, "arrow_chr_l_upper_out", "arrow_chr_l_upper_over", "arrow_chr_l_upper_over", 15, 59,
                       kIdClothesPrev);
        AddStyleButton(this, "arrow_chr_r_upper_out", "arrow_chr_r_upper_over", "arrow_chr_r_upper_over", 95, 59,
                       kIdClothesNext);
        m_favouriteButton =
            AddStyleButton(this, "btn_favorite_off", "btn_favorite_off_over", "btn_favorite_on", 7, 83, kIdFavourite);
        AddStyleButton(this, "btn_refresh_out", "btn_refresh_over", "btn_refresh_press", 7, 101, kIdRefreshLook);
        AddStyleButton(this, "btn_rotatearrow_l_out", "btn_rotatearrow_l_over", "btn_rotatearrow_l_press", 39, 108,
                       kIdTurnLeft);
        AddStyleButton(this, "btn_rotatearrow_r_out", "btn_rotatearrow_r_over", "btn_rotatearrow_r_press", 60, 108,
                       kIdTurnRight);
    }
    ResetToPlayer();
    m_shadowX = 32;
    m_shadowY = 76;
}

// The whole look is taken over, with the facing direction and the table positions as well as the
// visible values. Prices and purchases are looked up by those positions, so copying the values
// alone would not do.
void UIDisplayCharacter::CopyLook(const UIDisplayCharacter& source) {
    m_look = source.m_look;
    Invalidate();
}

// Sets the visible values only. The table positions, the body style and the direction keep what
// they had, and no redraw is asked for.
void UIDisplayCharacter::SetLook(int headStyle, int bodyPalette, int headPalette, int top, int mid, int bottom,
                                 int robe) {
    m_look.headStyle = headStyle;
    m_look.bodyPalette = bodyPalette;
    m_look.headPalette = headPalette;
    m_look.topAcc = top;
    m_look.midAcc = mid;
    m_look.bottomAcc = bottom;
    m_look.robe = robe;
}

// The positions are zeroed first because FindSequence writes one only when it finds a match; a
// player's value that is missing from its table thus ends at 0 and not at an older position. The
// values must be in place before the searches, which read them from m_look. The direction is left
// alone, so a turned character stays turned.
void UIDisplayCharacter::ResetToPlayer() {
    m_look.seq[kHeadPaletteSeq] = m_look.seq[kHeadStyleSeq] = m_look.seq[kBodyPaletteSeq] = 0;
    const PlayerLook p = Player();
    m_look.robe = p.robe;
    m_look.headStyle = p.headStyle;
    m_look.bodyStyle = p.bodyStyle;
    m_look.headPalette = p.headPalette;
    m_look.bodyPalette = p.bodyPalette;
    m_look.topAcc = p.top;
    m_look.midAcc = p.mid;
    m_look.bottomAcc = p.bottom;
    FindSequence("HeadPalette", 1);
    FindSequence(HeadStyleTable(), 2);
    FindSequence(BodyPaletteTable(), 3);
    Invalidate();
}

// `part` is 1 for the hair colour, 2 for the hair style and 3 for the body palette, one more than
// the place in `seq`. The search runs to the end of the table, so of several equal entries the
// last one counts.
void UIDisplayCharacter::FindSequence(const char* table, int part) {
    const int value = part == 1 ? m_look.headPalette : part == 2 ? m_look.headStyle : m_look.bodyPalette;
    int32_t& seq = m_look.seq[static_cast<size_t>(part - 1)];
    const int size = SizeInTable(table);
    for (int i = 1; i <= size; ++i)
        if (GoodsAt(table, i) == value)
            seq = i;
    // Body palette 0 is put at the first entry whether or not the table holds a 0, so stepping
    // starts from there.
    if (part == 3 && m_look.bodyPalette == 0)
        seq = 1;
}

void UIDisplayCharacter::UpdateFavouriteButton(bool isFavourite) {
    UIStylingShopWnd* shop = Shop();
    if (!shop || !m_favouriteButton)
        return;
    // The tooltip is set when adding a favourite fails; it is taken away again once there is a
    // free slot.
    if (!shop->AreFavouriteSlotsFull())
        m_favouriteButton->SetToolTip("");
    const std::string bitmap = StyleName(isFavourite ? "btn_favorite_on.bmp" : "btn_favorite_off.bmp");
    // SendMsg reads this mark and adds a look only while it is 0, so a look that is already kept
    // isn't added twice. The same bitmap goes to the three button states, since the picture here
    // shows the mark and not the mouse.
    m_favouriteButton->m_userData = isFavourite ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        m_favouriteButton->SetBitmapName(bitmap.c_str(), i);
    m_favouriteButton->Invalidate();
}

void UIDisplayCharacter::SetSelectedShadow(bool selected) {
    m_shadowBitmap = StyleName(selected ? "shadow_chr_on.bmp" : "shadow_chr_off.bmp");
    Invalidate();
}

namespace {
/// Dressed looks of these jobs have a palette numbered 1; every other job shows it as its own.
void ApplyValueOneRule(int32_t& value) {
    const int job = g_jobState.GetDisplayJob();
    if (!IsDoramPlayer() && !(job >= 4001 && job <= 4007) && value == 1)
        value = 0;
}
} // namespace

// The end is noticed by a value below 1 and not by the size: in a table of 5 the step from 5 asks
// for entry 6, gets 0 and goes back to entry 1. An entry without a value inside the table sends it
// back in the same way. Position 0, a value not found in the table, steps to 1. An empty table
// changes nothing.
void UIDisplayCharacter::StepNext(const char* table, int32_t& sequence, int32_t& value) {
    if (SizeInTable(table) == 0)
        return;
    ++sequence;
    value = GoodsAt(table, sequence);
    if (value < 1) {
        sequence = 1;
        value = GoodsAt(table, sequence);
    }
    ApplyValueOneRule(value);
}

// Going below 1 wraps to the last entry, so in a table of 5 the step from 1 lands on 5, and so
// does the step from 0. For an empty table the wrap gives 0, which is raised to 1 after the lookup
// so that the position stays valid.
void UIDisplayCharacter::StepPrevious(const char* table, int32_t& sequence, int32_t& value) {
    --sequence;
    if (sequence < 1)
        sequence = SizeInTable(table);
    value = GoodsAt(table, sequence);
    if (sequence < 1)
        sequence = 1;
    ApplyValueOneRule(value);
}

// Choosing the headgear that is already shown takes it off and clears its table position. For a
// new one only the view changes here; SelectAccessory fills in the position afterwards. The middle
// and bottom versions work the same way.
void UIDisplayCharacter::ToggleTop(int view) {
    if (m_look.topAcc == view) {
        m_look.topAcc = 0;
        m_look.seq[kTopSeq] = 0;
    } else {
        m_look.topAcc = view;
    }
}
void UIDisplayCharacter::ToggleMid(int view) {
    if (m_look.midAcc == view) {
        m_look.midAcc = 0;
        m_look.seq[kMidSeq] = 0;
    } else {
        m_look.midAcc = view;
    }
}
void UIDisplayCharacter::ToggleBottom(int view) {
    if (m_look.bottomAcc == view) {
        m_look.bottomAcc = 0;
        m_look.seq[kBottomSeq] = 0;
    } else {
        m_look.bottomAcc = view;
    }
}

intptr_t UIDisplayCharacter::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgControl)
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
    case kIdRefreshLook:
        ResetToPlayer();
        break;
    case kIdTurnLeft:
        // Directions run from 0 to 7 and close into a circle: a left turn from 7 gives 0, a right
        // turn from 0 gives 7.
        m_look.direction = m_look.direction >= 7 ? 0 : m_look.direction + 1;
        break;
    case kIdTurnRight:
        m_look.direction = m_look.direction <= 0 ? 7 : m_look.direction - 1;
        break;
    case kIdStylePrev:
        StepPrevious(HeadStyleTable(), m_look.seq[kHeadStyleSeq], m_look.headStyle);
        break;
    case kIdStyleNext:
        StepNext(HeadStyleTable(), m_look.seq[kHeadStyleSeq], m_look.headStyle);
        break;
    case kIdClothesPrev:
        StepPrevious(BodyPaletteTable(), m_look.seq[kBodyPaletteSeq], m_look.bodyPalette);
        break;
    case kIdClothesNext:
        StepNext(BodyPaletteTable(), m_look.seq[kBodyPaletteSeq], m_look.bodyPalette);
        break;
    case kIdFavourite:
        if (m_favouriteButton && m_favouriteButton->m_userData == 0) {
            if (UIStylingShopWnd* shop = Shop()) {
                if (shop->AddToFavourites())
                    g_windowMgr.ShowMessageBox(GetMsgString(2819), 0, 1, 0, 0, Title().c_str(), 280, 120, 1);
                else
                    m_favouriteButton->SetToolTip(GetMsgString(2817));
            }
        }
        break;
    default:
        break;
    }
    Invalidate();
    // The payment panel works out its rows and the buy button's state while drawing, so a changed
    // look reaches the prices only through this redraw.
    if (UIStylingShopWnd* shop = Shop())
        shop->InvalidateAll();
    return 0;
}

// Composes the figure from seven layers: 0 and 6 hold the robe, 1 the body, 2 the head, and 3, 4
// and 5 the middle, top and bottom headgear. A layer whose files, motion, image or texture can't
// be had is skipped, and the rest is still drawn.
void UIDisplayCharacter::OnDraw() {
    ClearBitmap(0xFFFFFFFF);
    DrawBitmap(m_shadowX, m_shadowY, GetUiBitmap(m_shadowBitmap), true);
    if (!m_dc)
        return;
    const int job = g_playerState.m_job;
    const int sex = g_jobState.GetSex();
    const bool doram = IsDoramPlayer();
    const StylingLook& look = m_look;
    struct Layer {
        std::string spr, act;
    };
    std::array<Layer, 7> layers;
    bool onTop = true;
    if (!doram && look.robe > 0) {
        // The robe fills two layers: layer 0 draws it behind the body in any case, and layer 6
        // draws it once more over everything when IsDrawOnTop says so for this direction.
        layers[0] = layers[6] = {g_spriteState.GetRobeSprName(job, sex, look.robe, false),
                                 g_spriteState.GetRobeActName(job, sex, look.robe, false)};
        onTop = g_spriteState.IsDrawOnTop(look.direction, 0, false);
    }
    layers[1] = {g_spriteState.GetBodySprName(job, sex, look.bodyStyle), g_spriteState.GetBodyActName(job, sex, look.bodyStyle)};
    int style = look.headStyle;
    layers[2].spr = g_spriteState.GetHeadSprName(job, sex, style);
    style = look.headStyle;
    layers[2].act = g_spriteState.GetHeadActName(job, sex, style);
    // Indexed by layer, so the middle headgear comes before the top one here, unlike the top,
    // middle, bottom order used for kinds and table positions.
    const int views[7] = {0, 0, 0, look.midAcc, look.topAcc, look.bottomAcc, 0};
    for (int i = 3; i <= 5; ++i) {
        if (views[i] == 0)
            continue;
        style = look.headStyle;
        layers[static_cast<size_t>(i)].spr = g_spriteState.GetAccessorySprName(job, sex, style, views[i]);
        style = look.headStyle;
        layers[static_cast<size_t>(i)].act = g_spriteState.GetAccessoryActName(job, sex, style, views[i]);
    }
    CRes* mohicanSpr = nullptr;
    CRes* mohicanAct = nullptr;
    if (look.bottomAcc != 0 && g_spriteState.GetMohicanAccessory(look.bottomAcc, &mohicanSpr, &mohicanAct)) {
        // Such a bottom accessory takes the place of the head: its files move to layer 2 and layer
        // 5 is emptied so that it isn't drawn twice. From there on it is treated as the head, with
        // the hair palette and the fixing to the body.
        layers[2] = layers[5];
        layers[5] = {};
    }
    std::string bodyPalette, headPalette;
    if (look.bodyPalette != 0)
        bodyPalette = g_spriteState.GetBodyPaletteName(job, sex, look.bodyPalette, look.bodyStyle);
    // Hair style 29 with colour 2 keeps the palette of its own sprite, as colour 0 does.
    if (look.headPalette != 0 && !(look.headStyle == 29 && look.headPalette == 2))
        headPalette = g_spriteState.GetHeadPaletteName(look.headStyle, job, sex, look.headPalette);

    // Headgears by ascending priority, equal priorities in the default order.
    std::array<int, 7> order{0, 1, 2, 3, 4, 5, 6};
    {
        // The priorities stay at -1 when the script has no GetLayerPriority, which makes them all
        // equal. Only places 3 to 5 of the order are rewritten; body and head must stay in front
        // of them, as the loop below needs the head's offset before it places headgear.
        std::array<int, 3> priorities{-1, -1, -1};
        const int kinds[3] = {4, 3, 2};
        for (int i = 3; i <= 5; ++i)
            if (CLuaScript* lua = Lua(); lua && lua->IsFunction("GetLayerPriority"))
                LuaCallFunction(lua, "GetLayerPriority", "ddd>d", 0, kinds[i - 3], views[i],
                                &priorities[static_cast<size_t>(i - 3)]);
        const std::array<int, 3> headgear = HeadgearDrawOrder({3, 4, 5}, priorities);
        std::copy(headgear.begin(), headgear.end(), order.begin() + 3);
    }

    const CActRes* bodyAct = Res<CActRes>(layers[1].act);
    // Read after the possible swap above, so headgear is fixed to whatever now stands in for the
    // head.
    const CActRes* headAct = Res<CActRes>(layers[2].act);
    const CMotion* bodyMotion = MotionAt(bodyAct, look.direction, 0);
    const CMotion* headMotion = MotionAt(headAct, look.direction, 0);
    int headDx = 0, headDy = 0;
    for (int pos = 0; pos < 7; ++pos) {
        const int layer = order[static_cast<size_t>(pos)];
        if (layer == 6 && !onTop)
            continue;
        const Layer& names = layers[static_cast<size_t>(layer)];
        if (names.spr.empty() || names.act.empty())
            continue;
        const auto* spr = Res<CSprRes>(names.spr);
        const auto* act = Res<CActRes>(names.act);
        if (!spr || !act)
            continue;
        const CMotion* motion = MotionAt(act, look.direction, 0);
        if (!motion)
            continue;
        int dx = 0, dy = 0;
        if (doram && Lua()) {
            const int view = layer >= 3 && layer <= 5 ? views[layer] : 0;
            LuaCallFunction(Lua(), "OffsetItemPos_GetOffsetForDoram", "ddd>dd", view, look.direction, sex, &dx, &dy);
        }
        // The offsets build on each other. The head is shifted by the distance between the body's
        // attach point and its own, and the headgear by its distance to the head plus the head's
        // whole shift: a head at (2, -3) and a headgear distance of (1, -1) give (3, -4).
        if (layer == 2) {
            int ax = 0, ay = 0;
            if (AttachDelta(bodyMotion, motion, &ax, &ay)) {
                dx += ax;
                dy += ay;
            }
            headDx = dx;
            headDy = dy;
        } else if (layer >= 3 && layer <= 5) {
            int frame = 0;
            if (const CMotion* synced =
                    g_clockState.GetSyncedFrame(headAct, act, look.direction, 0, m_createTime, &frame))
                motion = synced;
            int ax = 0, ay = 0;
            if (AttachDelta(headMotion, motion, &ax, &ay)) {
                dx += ax;
                dy += ay;
            }
            dx += headDx;
            dy += headDy;
            // Fixed corrections for single top headgears, where a smaller y is higher up: views
            // 181 and 197 rise by 7 pixels, view 200 by 4 for sex 0.
            if (layer == 4 && (look.topAcc == 181 || look.topAcc == 197))
                dy -= 7;
            if (layer == 4 && look.topAcc == 200 && sex == 0)
                dy -= 4;
        }
        // The sprite's own palette is the fallback: it stays in use when no other palette was
        // named or when the named one can't be loaded.
        const uint32_t* palette = spr->m_pal;
        if (layer == 1 && !bodyPalette.empty())
            if (const auto* pal = Res<CPaletteRes>(bodyPalette))
                palette = pal->m_pal1555;
        if (layer == 2 && !headPalette.empty())
            if (const auto* pal = Res<CPaletteRes>(headPalette))
                palette = pal->m_pal1555;
        // The head is drawn from its second clip, the other layers from their first. Place 2 is
        // the head for certain, since the sorting touches only places 3 to 5.
        const CSprClip& clip = motion->GetClip(pos == 2 ? 1 : 0);
        if (clip.sprIndex == -1)
            continue;
        const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex);
        if (!image)
            continue;
        // The figure's base line lies 33 pixels above the lower edge and its middle one pixel
        // right of the centre: in a window of 120 by 120, clip offsets of 0 put a piece at (61,
        // 87). A piece placed below the window is left out.
        const int y = dy + m_h + clip.y - 33;
        if (y > m_h)
            continue;
        const int x = m_w / 2 + clip.x + dx + 1;
        CTexture* tex = nullptr;
        float uv[4] = {0, 0, 0, 0};
        // An image with a texture of its own is drawn from the corner of it. Otherwise the
        // renderer is asked for the image in this palette, and it is added on first use.
        if (image->m_tex) {
            tex = image->m_tex;
        } else if (g_renderer) {
            tex = g_renderer->FindSprTexture(image, palette, uv);
            if (!tex)
                tex = g_renderer->AddSprTexture(image, palette, uv);
        }
        if (!tex)
            continue;
        const uint32_t colour = uint32_t(clip.a) << 24 | uint32_t(clip.r) << 16 | uint32_t(clip.g) << 8 | clip.b;
        // The renderer gives the place as a fraction of the texture, while drawing wants pixels:
        // 0.25 in a texture 256 wide becomes 64.
        const int srcX = static_cast<int>(uv[0] * static_cast<float>(tex->m_w));
        const int srcY = static_cast<int>(uv[1] * static_cast<float>(tex->m_h));
        m_dc->DrawTextureTinted(0, 0, m_w, m_h, tex, image->m_width, image->m_height, clip.zoomx, clip.zoomy, colour,
                                (clip.flags & 1) != 0, x, y, srcX, srcY);
    }
}

// ---------------------------------------------------------------- payment panel

namespace {
// Ordered by kind, so kind 1 to 6 finds its table at kind - 1. m_listed, the preview's table
// positions and the fields of the purchase packet follow the same order; changing one means
// changing them all.
const char* const kPriceTables[6] = {"HeadPalette", "HeadStyle", "BodyPalette",
                                     "TopAccessory", "MidAccessory", "BottomAccessory"};
} // namespace

void UIShowInfoWnd::OnCreate(int cx, int) {
    for (int i = 0; i < kRows; ++i) {
        auto* box = new UICheckBox();
        box->Create(17, 13);
        box->SetBitmaps(StyleName("check_able.bmp").c_str(), StyleName("Notcheck.bmp").c_str());
        box->SetCheckSilent(0);
        box->Move(static_cast<int>(cx * 0.1), i * RowHeight() + m_rowTop);
        box->m_id = kIdIcon;
        AddChild(box);
        m_checks[static_cast<size_t>(i)] = box;
    }
    m_checkedBitmap = "check_able.bmp";
    m_uncheckedBitmap = "Notcheck.bmp";
    ResetRows();
}

void UIShowInfoWnd::ResetRows() {
    for (UICheckBox* box : m_checks) {
        if (!box)
            continue;
        box->SetCheckSilent(0);
        box->SetBitmaps(StyleName(m_checkedBitmap).c_str(), StyleName(m_uncheckedBitmap).c_str());
    }
    m_listed.fill(0);
    m_rows.clear();
}

// The hair page has room for large rows with icon, dotted line and help text; the favourites and
// accessory pages use small rows without them. Any other page id leaves the layout alone. It has
// to run after Create, which makes the boxes that are given new bitmaps and places here.
void UIShowInfoWnd::Setup(int pageId) {
    if (pageId == UIStylingShopWnd::kTabHair) {
        m_rowTop = 6;
        m_fontHeight = 12;
        m_showHelp = m_showIcon = m_showDottedLine = 1;
        m_iconX = 35, m_iconY = 1, m_textX = 62, m_textY = 8;
        m_checkedBitmap = "check_able.bmp";
        m_uncheckedBitmap = "Notcheck.bmp";
        m_checkX = 2;
        m_rowBoxBitmap = "checkbox_off.bmp";
    } else if (pageId == UIStylingShopWnd::kTabFavourite || pageId == UIStylingShopWnd::kTabAccessory) {
        m_rowTop = 1;
        m_fontHeight = 11;
        m_showHelp = m_showIcon = m_showDottedLine = 0;
        m_textX = 24, m_textY = 0;
        m_checkedBitmap = "checkbox_mini_on.bmp";
        m_uncheckedBitmap = "checkbox_mini_non.bmp";
        m_checkX = 7;
        m_rowBoxBitmap = "checkbox_mini_off.bmp";
    } else {
        return;
    }
    for (int i = 0; i < kRows; ++i)
        if (UICheckBox* box = m_checks[static_cast<size_t>(i)]) {
            box->SetBitmaps(StyleName(m_checkedBitmap).c_str(), StyleName(m_uncheckedBitmap).c_str());
            box->Move(m_checkX, i * RowHeight() + m_rowTop);
        }
}

// A listed change is stale once the preview matches the player again or the accessory was taken
// off. One stale row clears the whole list, because row r belongs to box r and removing a single
// row would shift the others; CollectChanges then adds the remaining changes again. With a hair
// style and a hat listed, taking the hat off clears both rows and the style comes back as row 0. A
// Doram hair style that can't be coloured makes the list be rebuilt on each call.
void UIShowInfoWnd::ResetIfStale(bool& colourAllowed) {
    colourAllowed = true;
    if (IsDoramPlayer())
        colourAllowed = IsColoring(m_preview->m_look.seq[UIDisplayCharacter::kHeadStyleSeq]);
    const StylingLook& look = m_preview->m_look;
    const PlayerLook p = Player();
    bool stale = !colourAllowed;
    stale = stale || (m_listed[0] && look.headPalette == p.headPalette);
    stale = stale || (m_listed[1] && look.headStyle == p.headStyle);
    stale = stale || (m_listed[2] && look.bodyPalette == p.bodyPalette);
    stale = stale || (m_listed[3] && (look.topAcc == p.top || look.topAcc == 0));
    stale = stale || (m_listed[4] && (look.midAcc == p.mid || look.midAcc == 0));
    stale = stale || (m_listed[5] && (look.bottomAcc == p.bottom || look.bottomAcc == 0));
    if (!stale)
        return;
    // Run while m_rows still has its old size, since that tells which boxes were in use.
    for (size_t r = 0; r < m_rows.size() && r < m_checks.size(); ++r) {
        m_checks[r]->SetToolTip("");
        m_checks[r]->SetCheckSilent(0);
    }
    m_rows.clear();
    m_listed.fill(0);
}

// Brings the rows in line with the preview, one for each part that differs from the player's look.
// m_listed keeps a part from being listed twice over repeated draws, and new rows go to the end,
// so rows already shown keep their places.
void UIShowInfoWnd::CollectChanges() {
    bool colourAllowed = true;
    ResetIfStale(colourAllowed);
    const StylingLook& look = m_preview->m_look;
    const PlayerLook p = Player();
    const auto add = [&](int kind) {
        if (m_rows.size() >= m_checks.size())
            return;
        m_checks[m_rows.size()]->SetCheckSilent(1);
        m_rows.push_back(kind);
        m_listed[static_cast<size_t>(kind - 1)] = 1;
    };
    // A hair colour needs a table position as well, because price and purchase are looked up by
    // it; a colour without one is shown but not offered.
    if (!m_listed[0] && look.headPalette != p.headPalette && colourAllowed &&
        look.seq[UIDisplayCharacter::kHeadPaletteSeq] != 0)
        add(1);
    if (!m_listed[1] && look.headStyle != p.headStyle)
        add(2);
    if (!m_listed[2] && look.bodyPalette != p.bodyPalette)
        add(3);
    const int views[3] = {look.topAcc, look.midAcc, look.bottomAcc};
    const int players[3] = {p.top, p.mid, p.bottom};
    for (int k = 0; k < 3; ++k) {
        const int goods = GoodsAt(kAccessoryTables[k], look.seq[static_cast<size_t>(UIDisplayCharacter::kTopSeq + k)]);
        // Taking headgear off costs nothing, so view 0 makes no row. The catalogue must also know
        // the goods at the stored position.
        if (!m_listed[static_cast<size_t>(3 + k)] && views[k] != players[k] && views[k] != 0 && goods != 0)
            add(4 + k);
    }
}

// The three results are alternatives: an amount of money, an item, or a second item that may stand
// in for the first. An unknown kind or a missing preview leaves them at 0, which CheckAffordable
// treats as not payable.
void UIShowInfoWnd::GetPayment(int kind, int& diru, int& item, int& alternative) const {
    diru = item = alternative = 0;
    if (kind < 1 || kind > 6 || !m_preview)
        return;
    if (CLuaScript* lua = Lua())
        LuaCallFunction(lua, "StylingShop_GetPayment", "sd>ddd", kPriceTables[kind - 1],
                        m_preview->m_look.seq[static_cast<size_t>(kind - 1)], &diru, &item, &alternative);
}

// Tests a sum against the money carried and explains a shortage in the tooltip of the row's box. A
// row outside the panel is still judged, only without a tooltip.
bool UIShowInfoWnd::CheckDiru(int64_t total, int row) {
    UICheckBox* box = row >= 0 && row < kRows ? m_checks[static_cast<size_t>(row)] : nullptr;
    if (total <= g_walletState.m_money) {
        if (box)
            box->SetToolTip("");
        return true;
    }
    // The bank balance comes in two 32-bit halves. The low one is made unsigned before it is
    // widened: as a signed number, 0xFFFFFFFF would become -1 and overwrite the high half, where
    // it should add 4,294,967,295.
    const int64_t bank = static_cast<int64_t>(static_cast<uint32_t>(g_walletState.m_bankMoney[0])) |
                         static_cast<int64_t>(g_walletState.m_bankMoney[1]) << 32;
    // The bank money can't pay here; it only decides which of the two texts is shown, depending on
    // whether it would cover the shortage.
    if (box)
        box->SetToolTip(GetMsgString(int64_t{g_walletState.m_money} + bank < total ? 2780 : 2820));
    return false;
}

// The first value that isn't 0 decides alone, in the order money, item, alternative. OnDraw
// therefore passes one of them at a time with zeros for the rest when it asks about items. With
// all three at 0 the answer is no.
bool UIShowInfoWnd::CheckAffordable(int row, int64_t diru, int item, int alternative) {
    const auto holds = [](int id) {
        CItemRecord found;
        g_itemState.FindInventoryItemById(found, id, false);
        // The id is compared again and the index must not be 0, so a record that the search left
        // unfilled doesn't count as a held item.
        return found.GetItemId() == id && found.m_index != 0;
    };
    if (diru != 0)
        return CheckDiru(diru, row);
    if (item != 0)
        return holds(item);
    if (alternative != 0) {
        if (!holds(alternative))
            return false;
        if (row >= 0 && row < kRows)
            m_checks[static_cast<size_t>(row)]->SetBitmaps(StyleName("check_disable.bmp").c_str(),
                                                           StyleName("Notcheck.bmp").c_str());
        return true;
    }
    return false;
}

void UIShowInfoWnd::DrawRowIcon(int kind, int diru, int item, bool payable, int row) {
    if (!m_showIcon)
        return;
    std::string name;
    // An accessory row shows the goods themselves, whatever they are paid with; the other kinds
    // show the coin or the item that pays. Rows that can't be paid get the tinted version.
    if (kind >= 4 && kind <= 6 && m_preview) {
        const int goods = GoodsAt(kAccessoryTables[kind - 4], m_preview->m_look.seq[static_cast<size_t>(kind - 1)]);
        name = g_spriteState.GetItemBitmapName(std::to_string(goods), true);
    } else if (diru != 0) {
        name = StyleName("icon_diru.bmp");
    } else if (item != 0) {
        name = g_spriteState.GetItemBitmapName(std::to_string(item), true);
    } else {
        return;
    }
    CBitmapRes* bitmap = GetUiBitmap(name);
    const int y = m_iconY + row * RowHeight();
    if (payable)
        DrawBitmap(m_iconX, y, bitmap, true);
    else
        DrawBitmapTinted(0, m_iconX, y, bitmap, true, false);
}

// Drawing also does the panel's bookkeeping: it refreshes the rows, judges each one, sets its box
// and finally tells the shop whether buying is possible. Without a preview it stops early and
// leaves the buy button as it was.
void UIShowInfoWnd::OnDraw() {
    ClearBitmap(0xFFFF00FF);
    if (!m_preview)
        return;
    if (m_showDottedLine)
        for (UICheckBox* box : m_checks)
            DrawBitmap(box->m_x, box->m_y + box->m_w, StyleBitmap("line_dotted_1px_light.bmp"), true);
    CollectChanges();
    bool allPayable = true;
    int64_t running = 0;
    const int rowH = RowHeight();
    for (size_t r = 0; r < m_rows.size() && r < m_checks.size(); ++r) {
        const int kind = m_rows[r];
        const int row = static_cast<int>(r);
        UICheckBox* box = m_checks[r];
        DrawBitmap(box->m_x, box->m_y, StyleBitmap(m_rowBoxBitmap), true);
        uint32_t colour = 0xBFBFBF;
        int diru = 0, item = 0, alternative = 0;
        GetPayment(kind, diru, item, alternative);
        // Money rows are judged on top of the ticked rows before them. With 1,000 to spend and
        // rows of 600, 500 and 300, the first passes, the second would make 1,100 and fails, and
        // the third passes at 900, because a failed row adds nothing to the running sum.
        const bool payable = diru != 0 ? CheckDiru(running + diru, row) : CheckAffordable(row, 0, item, 0);
        if (payable) {
            colour = 0x5A5A84;
            if (box->m_state != 0)
                running += diru;
            box->SetCheckSilent(1);
        } else {
            allPayable = false;
            box->SetCheckSilent(0);
        }
        const int textY = m_textY + row * rowH;
        const auto strike = [&](const std::string& text) {
            FillBox(m_textX - 2, textY + 5, GetTextWidth(text.c_str(), 0, 0, m_fontHeight, 0) + 2, 1,
                    0xFF000000u | colour);
        };
        if (diru != 0) {
            DrawRowIcon(kind, diru, item, payable, row);
            const std::string text = std::to_string(diru) + "\tDiru";
            TextOut(m_textX, textY, text.c_str(), 0, 0, m_fontHeight, colour, 0);
            if (!payable)
                strike(text);
        } else if (item != 0) {
            DrawRowIcon(kind, diru, item, payable, row);
            if (payable) {
                TextOut(m_textX, textY, ItemName(item).c_str(), 0, 0, m_fontHeight, colour, 0);
            } else {
                box->SetToolTip(GetMsgString(2814));
                if (alternative != 0) {
                    if (CheckAffordable(row, 0, 0, alternative)) {
                        DrawRowIcon(kind, diru, alternative, true, row);
                        box->SetToolTip(GetMsgString(2815));
                        TextOut(m_textX, textY, ItemName(alternative).c_str(), 0, 0, m_fontHeight, colour, 0);
                    } else {
                        const std::string name = ItemName(item);
                        TextOut(m_textX, textY, name.c_str(), 0, 0, m_fontHeight, colour, 0);
                        strike(name);
                    }
                }
            }
        }
    }
    for (size_t r = m_rows.size(); r < m_checks.size(); ++r)
        m_checks[r]->SetCheckSilent(0);
    // No changes means nothing to buy, so the button goes off even though no row failed. Pages
    // with help text fill the space with up to six wrapped lines of it.
    if (m_rows.empty()) {
        allPayable = false;
        if (m_showHelp) {
            std::vector<std::string> lines;
            WrapTextToWidth(GetMsgString(2835), lines, m_w - 20);
            for (size_t i = 0; i < lines.size() && i < 6; ++i)
                TextOut(20, m_textY + static_cast<int>(i) * rowH, lines[i].c_str(), 0, 0, 11, 0, 0);
        }
    }
    m_allPayable = allPayable ? 1 : 0;
    if (UIStylingShopWnd* shop = Shop()) {
        // Several favourite slots have panels of their own. On that page the selected slot decides
        // about the button and not the panel that happens to be drawn.
        if (shop->IsFavouritesPageShown())
            shop->UpdateBuyFromFavourites();
        else
            shop->SetBuyEnabled(m_allPayable != 0);
        shop->Invalidate();
    }
}

intptr_t UIShowInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgControl) {
        // A click on a box only asks for a redraw; OnDraw then judges the rows and sets the boxes.
        if (a == kIdIcon)
            Invalidate();
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

// Sends one 16-bit field for each kind, holding the table position and not the look value; 0 means
// that the part isn't bought. Only rows that are listed and ticked are entered. Nothing is sent
// and false comes back when no row qualifies.
bool UIShowInfoWnd::SendPurchase() {
    if (!m_preview)
        return false;
    uint16_t fields[6] = {};
    bool any = false;
    for (size_t r = 0; r < m_rows.size() && r < m_checks.size(); ++r) {
        const int kind = m_rows[r];
        if (kind < 1 || kind > 6 || !m_listed[static_cast<size_t>(kind - 1)] || !m_checks[r]->m_state)
            continue;
        fields[kind - 1] = static_cast<uint16_t>(m_preview->m_look.seq[static_cast<size_t>(kind - 1)]);
        any = true;
    }
    if (!any)
        return false;
    // Two bytes of packet number and six fields of two bytes make the 14, each with its low byte
    // first: position 300, which is 0x012C, goes out as 2C 01.
    uint8_t packet[14] = {0x46, 0x0A};
    for (int i = 0; i < 6; ++i) {
        packet[2 + 2 * i] = static_cast<uint8_t>(fields[i]);
        packet[3 + 2 * i] = static_cast<uint8_t>(fields[i] >> 8);
    }
    CVelConnection::GetInstance().SendPacket(CConnection::GetPacketSize(0x0A46), packet);
    return true;
}

// ---------------------------------------------------------------- hair page

void UIBasicStylingWnd::OnCreate(int cx, int cy) {
    m_preview = new UIDisplayCharacter();
    m_preview->Create(static_cast<int>(cx * 0.33), static_cast<int>(cy * 0.6));
    m_preview->Move(0, 0);
    AddChild(m_preview);
    const int n = SizeInTable("HeadPalette");
    // One button for each entry of the table. Button i goes to place i - 1 of m_colourButtons, and
    // SendMsg takes the colour from that place, so no entry may be skipped.
    for (int i = 1; i <= n; ++i) {
        char normal[64], hover[64], pressed[64];
        std::snprintf(normal, sizeof normal, "color%02d_off.bmp", i);
        std::snprintf(hover, sizeof hover, "color%02d_off_over.bmp", i);
        std::snprintf(pressed, sizeof pressed, "color%02d_on.bmp", i);
        auto* b = new UIStylingShopButton();
        b->SetBitmapName(StyleName(normal).c_str(), 0);
        b->SetBitmapName(StyleName(hover).c_str(), 1);
        b->SetBitmapName(StyleName(pressed).c_str(), 2);
        const int w = std::max(b->m_bitmapWidth, 1), h = std::max(b->m_bitmapHeight, 1);
        b->Create(w, h);
        // Four buttons to a row with gaps of 4 pixels: the sixth one, at 16 by 16, has column 1
        // and row 1 and lands at (60, 154).
        b->Move(40 + (w + 4) * ((i - 1) % 4), 134 + (h + 4) * ((i - 1) / 4));
        b->m_id = kIdColour;
        AddChild(b);
        m_colourButtons.push_back(b);
    }
    m_panel = new UIShowInfoWnd();
    m_panel->Create(194, 182);
    m_panel->Setup(UIStylingShopWnd::kTabHair);
    m_panel->Move(142, 13);
    // The panel compares this page's preview with the player; until it is set, the panel draws
    // nothing but its background.
    m_panel->m_preview = m_preview;
    AddChild(m_panel);
}

void UIBasicStylingWnd::OnDraw() {
    ClearBitmap(0xFFFFFFFF);
    DrawBitmap(119, 0, StyleBitmap("line_dotted_2px.bmp"), true);
    DrawBitmap(4, 129, StyleBitmap("bg_styling_color.bmp"), true);
}

intptr_t UIBasicStylingWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgControl)
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    if (a == kIdColour) {
        const int n = SizeInTable("HeadPalette");
        for (int i = 1; i <= n && i <= static_cast<int>(m_colourButtons.size()); ++i) {
            UIStylingShopButton* button = m_colourButtons[static_cast<size_t>(i - 1)];
            // Colour buttons stay down once clicked, so the others have to be released here to
            // leave just one pressed.
            if (button != sender) {
                button->SetState(0);
                continue;
            }
            // Only Doram styles can rule colouring out, and the question is put for the style now
            // in the preview. A refused click leaves the look unchanged and shows a message.
            const bool allowed =
                !IsDoramPlayer() || IsColoring(m_preview->m_look.seq[UIDisplayCharacter::kHeadStyleSeq]);
            if (allowed) {
                m_preview->m_look.headPalette = i;
                m_preview->m_look.seq[UIDisplayCharacter::kHeadPaletteSeq] = i;
                m_preview->Invalidate();
            } else {
                Ask(2834, 0);
            }
        }
        if (m_panel)
            m_panel->Invalidate();
    }
    Invalidate();
    return 0;
}

void UI2ndCostumeWnd::OnDraw() { ClearBitmap(0xF1F1FFF2); }

// ---------------------------------------------------------------- accessory page

void UIAccBitmapButton::OnRBtnUp(int, int) {
    if (m_parent)
        m_parent->SendMsg(this, kMsgRightClick, m_id, m_userData, 0, 0);
}

UIAccessoryShowCase::UIAccessoryShowCase(int width, int height)
    : UIScrollWnd(width, height), m_width(width), m_height(height) {}

void UIAccessoryShowCase::OnCreate(int, int) {
    // The bars were made with the window; the catalogue is made once.
    if (!m_icons.empty() || !m_shadows.empty())
        return;
    BuildCatalogue();
    UpdateScrollBars();
}

void UIAccessoryShowCase::OnDraw() { ClearBitmap(0xFFFFFFFF); }

// Lays the three accessory tables out in one grid. `placed` counts on across the tables and passes
// over entries not offered to Doram players, while `s` stays the position in its own table. If
// entry 2 of the first table is left out, entry 3 becomes the second icon, with m_userData 2 and
// m_tableIndex 3; both numbers are needed later.
void UIAccessoryShowCase::BuildCatalogue() {
    int placed = 0;
    const bool doram = IsDoramPlayer();
    for (int kind = 0; kind < 3; ++kind) {
        const char* table = kAccessoryTables[kind];
        const int size = SizeInTable(table);
        for (int s = 1; s <= size; ++s) {
            const int goods = GoodsAt(table, s);
            if (doram && !IsOfferedToDoram(table, s))
                continue;
            auto* icon = new UIAccBitmapButton();
            std::string bitmap = g_spriteState.GetItemBitmapName(std::to_string(goods), true);
            if (bitmap.size() > 127)
                bitmap.resize(127);
            for (int i = 0; i < 3; ++i)
                icon->SetBitmapName(bitmap.c_str(), i);
            const int w = std::max(icon->m_bitmapWidth, 1), h = std::max(icon->m_bitmapHeight, 1);
            // An icon wider than half the catalogue would leave no column at all: keep one.
            const int columns = std::max(m_width / (w + 7) - 1, 1);
            // With a width of 300 and icons 24 wide, 300 / 31 gives 9 and so 8 columns; the icon
            // with `placed` at 10 goes to column 2 of row 1. The formula uses the icon's own size,
            // so the grid is even only while the icons are equally large.
            const int column = placed % columns, row = placed / columns;
            auto* shadow = new UIStaticBitmap();
            shadow->SetBitmap(StyleName("shadow_item_off.bmp").c_str());
            shadow->Create(std::max(shadow->m_w, 1), std::max(shadow->m_h, 1));
            shadow->Move(static_cast<int>(column * (w + 7) + m_width * 0.03),
                         static_cast<int>(row * (h + 7) + m_height * 0.03 + 10));
            SetContentWindow(shadow);
            m_shadows.push_back(shadow);
            icon->Create(w, h);
            icon->Move(static_cast<int>(column * (w + 7) + m_width * 0.03 + 2.5),
                       static_cast<int>(row * (h + 7) + m_height * 0.03));
            icon->m_id = kIdIcon;
            // One more than the index of the icon's shadow in m_shadows; SendMsg finds the shadow
            // to light up by it.
            icon->m_userData = placed + 1;
            icon->SetToolTip(ItemName(goods).c_str());
            icon->m_tableIndex = s;
            icon->m_kind = kind;
            SetContentWindow(icon);
            m_icons.push_back(icon);
            ++placed;
        }
    }
}

// Stops at the first match and leaves `position` untouched when there is none, so the caller keeps
// its earlier value.
void UIAccessoryShowCase::FindSequence(const char* table, int goods, int32_t& position) const {
    const int size = SizeInTable(table);
    for (int i = 1; i <= size; ++i)
        if (GoodsAt(table, i) == goods) {
            position = i;
            return;
        }
}

// Puts the headgear on the page's preview, or takes it off when it is already shown. The item id
// is turned into a view id first, because the preview keeps views. Nothing happens without the
// shop, the accessory page or a valid kind.
void UIAccessoryShowCase::SelectAccessory(int itemId, int kind) {
    UIStylingShopWnd* shop = Shop();
    UIAccessoryCusWnd* page = shop ? shop->FindAccessoryPage() : nullptr;
    if (!page || !page->m_preview || kind < 0 || kind > 2)
        return;
    const int view = CGameStateEquip::GetItemViewId(itemId);
    UIDisplayCharacter& preview = *page->m_preview;
    // Copied before the toggle runs, since afterwards the look no longer tells whether the
    // headgear was put on or taken off.
    const int32_t worn[3] = {preview.m_look.topAcc, preview.m_look.midAcc, preview.m_look.bottomAcc};
    using Toggle = void (UIDisplayCharacter::*)(int);
    static constexpr Toggle kToggles[3] = {&UIDisplayCharacter::ToggleTop, &UIDisplayCharacter::ToggleMid,
                                           &UIDisplayCharacter::ToggleBottom};
    (preview.*kToggles[kind])(view);
    // Put on, the headgear takes the catalogue's current entry of its kind.
    if (worn[kind] != view)
        preview.m_look.seq[static_cast<size_t>(UIDisplayCharacter::kTopSeq + kind)] =
            m_currentSeq[static_cast<size_t>(kind)];
    page->InvalidateAll();
}

intptr_t UIAccessoryShowCase::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    auto* icon = dynamic_cast<UIAccBitmapButton*>(sender);
    if (msg == kMsgControl) {
        if (a != kIdIcon || !icon)
            return 0;
        // Lights the shadow of the clicked icon and turns all the others off; it follows the last
        // click, also when that click takes the headgear off.
        for (size_t i = 0; i < m_shadows.size(); ++i)
            m_shadows[i]->SetBitmap(
                StyleName(icon->m_userData == static_cast<int>(i) + 1 ? "shadow_item_on.bmp" : "shadow_item_off.bmp")
                    .c_str());
        const int kind = std::clamp(icon->m_kind, 0, 2);
        const char* table = kAccessoryTables[kind];
        const int goods = GoodsAt(table, icon->m_tableIndex);
        int32_t& current = m_currentSeq[static_cast<size_t>(kind)];
        FindSequence(table, goods, current);
        if (IsDoramPlayer() && !IsOfferedToDoram(table, current)) {
            current = 0;
            return 0;
        }
        SelectAccessory(goods, kind);
        return 0;
    }
    if (msg == kMsgRightClick && icon) {
        const int kind = std::clamp(icon->m_kind, 0, 2);
        const char* table = kAccessoryTables[kind];
        const int goods = GoodsAt(table, icon->m_tableIndex);
        FindSequence(table, goods, m_currentSeq[static_cast<size_t>(kind)]);
        // A record with just the id, name and identified mark is enough for the description. It
        // lives on the stack and is passed by pointer, so the receiving window can use that
        // pointer only during the call.
        CItemRecord record;
        record.SetItemId(goods);
        record.SetExtraName(ItemName(goods));
        record.m_isIdentified = 1;
        if (UIWindow* w = g_windowMgr.MakeWindow(kDescriptionWindow))
            w->SendMsg(nullptr, kMsgDescribe, reinterpret_cast<intptr_t>(&record), 0, 0, 0);
        if (g_optionState.m_itemCompareOn)
            if (const CItemRecord* equipped = g_equipState.FindEquippedItem(record)) {
                if (UIWindow* w = g_windowMgr.MakeWindow(kCompareWindow))
                    w->SendMsg(nullptr, kMsgDescribe, reinterpret_cast<intptr_t>(equipped), 1, 0, 0);
                else
                    g_windowMgr.DeleteWindow(kCompareWindow);
            }
        return 0;
    }
    RedrawShop();
    return UIScrollWnd::SendMsg(sender, msg, a, b, c, d);
}

void UIAccessoryCusWnd::OnCreate(int cx, int cy) {
    m_preview = new UIDisplayCharacter();
    m_preview->Create(static_cast<int>(cx * 0.33), static_cast<int>(cy * 0.6));
    m_preview->Move(0, 0);
    AddChild(m_preview);
    m_panel = new UIShowInfoWnd();
    // The panel takes the 40 percent of the height that the preview above leaves free, and the
    // catalogue fills the right side beside both.
    m_panel->Create(static_cast<int>(cx * 0.35), static_cast<int>(cy * 0.4));
    m_panel->Setup(UIStylingShopWnd::kTabAccessory);
    m_panel->Move(0, static_cast<int>(cy * 0.6));
    m_panel->m_preview = m_preview;
    AddChild(m_panel);
    m_showCase = new UIAccessoryShowCase(static_cast<int>(cx * 0.6), cy);
    m_showCase->Create(static_cast<int>(cx * 0.6), cy);
    m_showCase->Move(static_cast<int>(cx * 0.38), 5);
    AddChild(m_showCase);
}

void UIAccessoryCusWnd::OnDraw() {
    ClearBitmap(0xFFFFFFFF);
    DrawBitmap(119, 0, StyleBitmap("line_dotted_2px.bmp"), true);
}

intptr_t UIAccessoryCusWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgControl) {
        Invalidate();
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

// ---------------------------------------------------------------- the shop window

UIStylingShopWnd::~UIStylingShopWnd() = default;

void UIStylingShopWnd::AddTab(const std::string& normal, const std::string& hover, const std::string& pressed, int id,
                              UIStylingshopTabParentWnd* page, int tooltip) {
    auto* button = new UIStylingShopButton();
    button->SetBitmapName(StyleName(normal).c_str(), 0);
    button->SetBitmapName(StyleName(hover).c_str(), 1);
    button->SetBitmapName(StyleName(pressed).c_str(), 2);
    const int h = std::max(button->m_bitmapHeight, 1);
    button->Create(std::max(button->m_bitmapWidth, 1), h);
    // Tabs stand one below the other. The count is taken before this tab is stored, so with tabs
    // 30 pixels high the third one goes to 21 + 2 * 30 = 81.
    button->Move(3, 21 + static_cast<int>(m_tabs.size()) * h);
    button->m_id = id;
    button->SetToolTip(GetMsgString(tooltip));
    AddChild(button);
    page->Create(static_cast<int>(m_w * 0.905), static_cast<int>(m_h * 0.885 - 17));
    page->Move(static_cast<int>(m_w * 0.1), 17);
    // Pages start hidden; OnCreate shows the hair page, and later the tab messages switch between
    // them.
    page->m_show = 0;
    AddChild(page);
    m_tabs[button] = page;
}

void UIStylingShopWnd::OnCreate(int cx, int cy) {
    AddCloseButton("", cx);
    AddTab("tab_hair_off.bmp", "tab_hair_off.bmp", "tab_hair_on.bmp", kTabHair, new UIBasicStylingWnd(), 2837);
    for (auto& [button, page] : m_tabs)
        if (button->m_id == kTabHair) {
            page->m_show = 1;
            button->SetState(2);
        }
    AddTab("tab_accessories_off.bmp", "tab_accessories_off_over.bmp", "tab_accessories_on.bmp", kTabAccessory,
           new UIAccessoryCusWnd(), 2831);
    AddTab("tab_2ndcostume_off.bmp", "tab_2ndcostume_off.bmp", "tab_2ndcostume_off.bmp", kTab2ndCostume,
           new UI2ndCostumeWnd(), 2832);
    AddTab("tab_favorite_off.bmp", "tab_favorite_off_over.bmp", "tab_favorite_on.bmp", kTabFavourite,
           new UIMyStyleWnd(), 2833);
    // Never shown itself: it carries the look from one page to the next when the tab changes, and
    // from a saved favourite to the hair page.
    m_sharedPreview = new UIDisplayCharacter();
    m_sharedPreview->Create(120, 120);
    m_sharedPreview->m_show = 0;
    AddChild(m_sharedPreview);

    m_buyButton = new UIBitmapButton();
    m_buyButton->SetBitmapName(StyleName("btn_buy_out.bmp").c_str(), 0);
    m_buyButton->SetBitmapName(StyleName("btn_buy_over.bmp").c_str(), 1);
    m_buyButton->SetBitmapName(StyleName("btn_buy_down.bmp").c_str(), 2);
    m_buyButton->Create(std::max(m_buyButton->m_bitmapWidth, 1), std::max(m_buyButton->m_bitmapHeight, 1));
    m_buyButton->Move(316, 226);
    m_buyButton->m_id = kIdBuy;
    m_buyButton->m_userData = 0;
    AddChild(m_buyButton);

    auto* label = new UIStaticText();
    label->Create(50, 12);
    label->Move(9, 230);
    label->SetColor(132, 90, 90);
    label->SetFont(0, 11, 0);
    label->SetText(GetMsgString(2773));
    AddChild(label);
    auto* money = new UIStaticText();
    money->Create(200, 12);
    money->Move(50, 230);
    money->SetColor(132, 90, 90);
    money->SetFont(0, 11, 0);
    // The amount is written once, when the window is made; nothing in this class updates the text
    // later.
    char amount[32] = {};
    FormatIntWithCommas(g_walletState.m_money, amount);
    money->SetText((std::string(amount) + "\tz").c_str());
    AddChild(money);
    (void)cy;
}

// Pages are hidden and shown together in the tab handling, which leaves one visible. Null is
// possible before the first page is shown, so callers test for it.
UIStylingshopTabParentWnd* UIStylingShopWnd::ShownPage() const {
    for (const auto& [button, page] : m_tabs)
        if (page->m_show)
            return page;
    return nullptr;
}

UIStylingshopTabParentWnd* UIStylingShopWnd::PageOf(int id) const {
    for (const auto& [button, page] : m_tabs)
        if (button->m_id == id)
            return page;
    return nullptr;
}

UIMyStyleWnd* UIStylingShopWnd::Favourites() const { return dynamic_cast<UIMyStyleWnd*>(PageOf(kTabFavourite)); }

void UIStylingShopWnd::SetBuyEnabled(bool enabled) {
    if (!m_buyButton)
        return;
    // The mark is reversed: 1 means switched off. The buy handler checks it, since the button
    // itself still delivers clicks; the bitmaps only change how it looks.
    m_buyButton->m_userData = enabled ? 0 : 1;
    if (enabled) {
        m_buyButton->SetBitmapName(StyleName("btn_buy_out.bmp").c_str(), 0);
        m_buyButton->SetBitmapName(StyleName("btn_buy_over.bmp").c_str(), 1);
        m_buyButton->SetBitmapName(StyleName("btn_buy_down.bmp").c_str(), 2);
    } else {
        for (int i = 0; i < 3; ++i)
            m_buyButton->SetBitmapName(StyleName("btn_buy_disable.bmp").c_str(), i);
    }
    m_buyButton->Invalidate();
}

bool UIStylingShopWnd::IsFavouritesPageShown() const {
    const UIMyStyleWnd* page = Favourites();
    return page && page->m_show;
}

// Without a selection, or with an empty slot selected, the button goes off; otherwise the last
// result of that slot's panel counts.
void UIStylingShopWnd::UpdateBuyFromFavourites() {
    const UIMyStyleWnd* page = Favourites();
    bool enabled = false;
    if (page && page->m_selected >= 0 && page->m_selected < UIMyStyleWnd::kSlots) {
        const UISlotOfMyStyleWnd* slot = page->m_slots[static_cast<size_t>(page->m_selected)];
        enabled = slot && slot->m_panel && slot->m_panel->m_allPayable;
    }
    SetBuyEnabled(enabled);
}

bool UIStylingShopWnd::AreFavouriteSlotsFull() const {
    const UIMyStyleWnd* page = Favourites();
    if (!page)
        return false;
    // An empty slot is a null pointer, so the slots are full when none of them is null.
    return std::all_of(page->m_slots.begin(), page->m_slots.end(), [](const auto* s) { return s != nullptr; });
}

// Keeps the look of the page now shown. False tells the preview to explain the refusal in its
// tooltip, also when the shown page has no preview.
bool UIStylingShopWnd::AddToFavourites() {
    UIStylingshopTabParentWnd* shown = ShownPage();
    UIMyStyleWnd* page = Favourites();
    if (!shown || !shown->m_preview || !page)
        return false;
    return page->AddSlot(*shown->m_preview);
}

void UIStylingShopWnd::ApplySavedLook(const UIDisplayCharacter& preview) {
    if (!IsFavouritesPageShown() || !m_sharedPreview)
        return;
    // The saved look has to be in the shared preview before the tab change. As the favourites page
    // is the one shown, the tab handling doesn't overwrite it on leaving, and the hair page then
    // copies it from there.
    m_sharedPreview->CopyLook(preview);
    SendMsg(this, kMsgControl, kTabHair, 0, 0, 0);
}

UIAccessoryCusWnd* UIStylingShopWnd::FindAccessoryPage() const {
    return dynamic_cast<UIAccessoryCusWnd*>(PageOf(kTabAccessory));
}

// Runs on each draw of the shop, so the mark follows any change of the look. The favourites page
// is left out, since there is no single look on it to compare.
void UIStylingShopWnd::RefreshFavouriteMark() {
    UIStylingshopTabParentWnd* shown = ShownPage();
    UIMyStyleWnd* page = Favourites();
    if (!shown || shown == page || !shown->m_preview || !page)
        return;
    shown->m_preview->UpdateFavouriteButton(page->ContainsLook(*shown->m_preview));
}

void UIStylingShopWnd::OnDraw() {
    RefreshFavouriteMark();
    ClearBitmap(0xFFFFFFFF);
    DrawTitleBar(1, GetMsgString(2813), m_w);
    DrawBitmap(0, 0, StyleBitmap("bg_styling.bmp"), true);
    InvalidateAll();
}

intptr_t UIStylingShopWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
    case kTabHair:
    case kTabAccessory:
    case kTabFavourite: {
        UIStylingshopTabParentWnd* shown = ShownPage();
        UIMyStyleWnd* favourites = Favourites();
        // The look of the page being left is saved first and handed to the new page in the loop
        // below, so changes made on one tab carry on to the next. The favourites page takes no
        // part: its content must neither replace the shared look nor be replaced by it.
        if (shown && shown != favourites && shown->m_preview && m_sharedPreview)
            m_sharedPreview->CopyLook(*shown->m_preview);
        for (auto& [button, page] : m_tabs) {
            if (button->m_id == a) {
                if (page != favourites && page->m_preview && m_sharedPreview)
                    page->m_preview->CopyLook(*m_sharedPreview);
                button->SetState(2);
                page->m_show = 1;
                page->InvalidateAll();
            } else {
                button->SetState(0);
                page->m_show = 0;
            }
        }
        Invalidate();
        return 0;
    }
    case kIdClose: {
        // The server is told before the window goes: the packet is nothing but its number, 0x0A48,
        // with the low byte first. Nothing of the window is used after DeleteWindow.
        uint8_t close[2] = {0x48, 0x0A};
        CVelConnection::GetInstance().SendPacket(CConnection::GetPacketSize(0x0A48), close);
        g_windowMgr.DeleteWindow(kWindowId);
        return 0;
    }
    case kIdBuy: {
        if (!m_buyButton || m_buyButton->m_userData == 1)
            return 0;
        // Asked before anything is sent; a "no" leaves the look and the rows as they are.
        if (Ask(2818, 2) == MB_RESULT_NO)
            return 0;
        // Only the visible page may buy, as the hidden ones can still hold rows from an earlier
        // visit. The favourites page sends its selected slot, other pages send what their panel
        // lists.
        for (auto& [button, page] : m_tabs) {
            if (!page->m_show)
                continue;
            if (auto* favourites = dynamic_cast<UIMyStyleWnd*>(page))
                favourites->BuySelected();
            else if (page->m_panel)
                page->m_panel->SendPurchase();
        }
        return 0;
    }
    default:
        Invalidate();
        return 0;
    }
}
