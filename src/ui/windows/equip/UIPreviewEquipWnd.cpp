// The equipment preview window: the try-on rules of headgear and garments, and the character
// rendered into the window's texture.
#include "ui/windows/equip/UIPreviewEquipWnd.h"

#include "3dlib/Renderer.h"
#include "actor/Player.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "state/GameStateEquip.h"
#include "state/GameStatePlayer.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/shop/CharacterRender.h"
#include "ui/windows/system/SystemWndShared.h"
#include "world/World.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

// Message ids of the window title and of the restore button's caption.
enum : int { kTitleEquip = 2960, kRestoreCaption = 2975 };
constexpr int kLayers = 3;
// Stands in TryOnRule::shown for an item that has no headgear layer. It must be tested before
// `shown` is used as a layer index or a shift count.
constexpr int kGarment = -1;
/// The location each headgear layer shows when it holds a single-location item.
constexpr uint32_t kPlainMask[kLayers] = {0x0001, 0x0100, 0x0200};

/// What trying on an item of a location does. `covered` holds a bit per headgear layer that the
/// item occupies: the item shows in `shown`, the other covered layers are emptied, and every
/// covered layer's mask becomes `mask`. A single-location item empties another layer whose mask
/// shares its location; a multi-location item empties an uncovered layer unless that layer holds a
/// plain single-location item.
struct TryOnRule {
    // Both locations lead to the same rule, and the headgear masks use the regular form: a costume
    // at 0x1400 marks layers 0 and 1 with 0x0101, just as a regular item at 0x0101 does.
    uint32_t regular, costume;
    int shown;
    uint32_t mask;
    uint8_t covered;
};
// No location appears in two rows, so the order of the rows does not matter to FindRule. A new row
// must keep this true, and its `shown` layer must be among the covered ones unless it is a
// garment.
constexpr std::array<TryOnRule, 8> kTryOnRules{{
    {0x0001, 0x1000, 0, 0x0001, 0b001},
    {0x0100, 0x0400, 1, 0x0100, 0b010},
    {0x0200, 0x0800, 2, 0x0200, 0b100},
    {0x0101, 0x1400, 1, 0x0101, 0b011},
    {0x0201, 0x1800, 2, 0x0201, 0b101},
    {0x0300, 0x0C00, 1, 0x0300, 0b110},
    {0x0301, 0x1C00, 0, 0x0301, 0b111},
    {0x0004, 0x2000, kGarment, 0, 0},
}};

// Matches the whole location, not single bits: a combination without a row of its own gives null,
// and the callers then leave the look alone.
const TryOnRule* FindRule(uint32_t location) {
    for (const TryOnRule& r : kTryOnRules)
        if (r.regular == location || r.costume == location)
            return &r;
    return nullptr;
}

// True when the shown layer is the one covered: 0b010 equals 1 << 1 for the plain middle row,
// while 0b011 does not. Not for the garment rule, whose `shown` is negative.
bool SingleLayer(const TryOnRule& r) { return r.covered == 1u << r.shown; }

/// Where RestoreHeadgearLocations looks for each layer's item, and the locations it takes from
/// there (any location for the first layer, which then marks only its own).
struct LayerSource {
    // The slot number is used twice, for the normal equipment and for the extra equipment.
    int slot;
    // Written as regular locations. Unused places hold 0, which matches no rule, so padding cannot
    // let an item through.
    std::array<uint32_t, 4> locations;
};
constexpr LayerSource kLayerSources[kLayers] = {
    {0, {0, 0, 0, 0}},
    {8, {0x0100, 0x0101, 0x0300, 0x0301}},
    {9, {0x0200, 0x0201, 0, 0}},
};

// Returns a reference, so callers both read and set the layer's view number; 0 means the layer is
// empty.
int32_t& LayerView(CCharacterRender& r, int layer) {
    return layer == 0 ? r.m_accessory1 : layer == 1 ? r.m_accessory2 : r.m_accessory3;
}

// Null when there is no game mode, no world or no player in it, so callers must test it.
CPlayer* ThePlayer() {
    CGameMode* mode = CurrentGameMode();
    return mode && mode->m_world ? mode->m_world->m_player : nullptr;
}

int ScreenWidth() { return g_renderer ? g_renderer->GetWidth() : g_windowMgr.m_screenWidth; }
int ScreenHeight() { return g_renderer ? g_renderer->GetHeight() : g_windowMgr.m_screenHeight; }

} // namespace

UIPreviewEquipWnd::UIPreviewEquipWnd() : UIFrameWnd(true) {}

// The character render belongs to this window; deleting it is harmless when no world was there to
// create it.
UIPreviewEquipWnd::~UIPreviewEquipWnd() { delete m_render; }

// Writes the position alone into the record that kMsgLayout handed over; before such a message
// there is nowhere to store it.
void UIPreviewEquipWnd::StoreInfo() {
    if (!m_layout)
        return;
    m_layout->x = m_x;
    m_layout->y = m_y;
}

void UIPreviewEquipWnd::OnCreate(int cx, int cy) {
    AddBaseButton();
    AddCloseButton("", 0);
    const char* title = GetMsgString(kTitleEquip);
    const int len = static_cast<int>(std::strlen(title));
    // The title is made twice: a white copy at (19, 4), then one in the default colour at (18, 3),
    // so the white one shows as an edge below and to the right.
    for (int i = 0; i < 2; ++i) {
        auto* text = new UIStaticText();
        text->Create(GetTextWidth(title, len, 0, 12, 0), GetTextHeight(title, len, 0, 12, 0));
        text->SetText(title);
        if (i == 0)
            text->SetColor(255, 255, 255);
        text->Move(19 - i, 4 - i);
        AddChild(text);
    }
    CGameMode* mode = CurrentGameMode();
    // Without a world the window keeps its title and frame but has no character; the other methods
    // test m_render for this case.
    if (mode && mode->m_world)
        CreateCharacterView(cx, cy);
}

void UIPreviewEquipWnd::CreateCharacterView(int cx, int cy) {
    // A second render would leak the first and add the buttons twice.
    if (m_render)
        return;
    m_render = new CCharacterRender(cx, cy);
    LoadPlayerLook();

    using syswnd::Ui;
    m_rotateLeft = syswnd::AddButton(
        this, kCtlRotateLeft, 13, 151, Ui("equip_preview\\chr_arrow_rotate_l_out.bmp"),
        Ui("equip_preview\\chr_arrow_rotate_l_over.bmp"), Ui("equip_preview\\chr_arrow_rotate_l_press.bmp"));
    m_rotateRight = syswnd::AddButton(
        this, kCtlRotateRight, 0, 151, Ui("equip_preview\\chr_arrow_rotate_r_out.bmp"),
        Ui("equip_preview\\chr_arrow_rotate_r_over.bmp"), Ui("equip_preview\\chr_arrow_rotate_r_press.bmp"));
    // The arrow is created at x = 0 because its width is known only afterwards, then moved to
    // mirror the left arrow's margin: in a window 200 wide, an arrow of 20 lands at x = 167.
    if (m_rotateRight)
        m_rotateRight->Move(m_w - m_rotateRight->m_w - 13, 151);
    m_restoreButton = new UIBasicButton();
    m_restoreButton->Create(80, 20);
    m_restoreButton->SetCaption(80, GetMsgString(kRestoreCaption));
    m_restoreButton->Move(static_cast<int>((m_w - m_restoreButton->m_w) * 0.5), m_h - 30);
    m_restoreButton->m_id = kCtlRestore;
    // The parent is a texture window: each redraw of the button must recompose it.
    m_restoreButton->m_redrawParent = 1;
    AddChild(m_restoreButton);
}

// Serves both the first display and the restore button: copies the player's current look over
// whatever was tried on. With no player the render keeps what it had.
void UIPreviewEquipWnd::LoadPlayerLook() {
    if (!m_render)
        return;
    CCharacterRender& r = *m_render;
    r.m_drawShadow = 0;
    CPlayer* player = ThePlayer();
    if (!player)
        return;
    r.m_job = player->GetDisplayJob();
    r.m_sex = player->m_sex;
    r.m_head = player->m_head;
    // The actor keeps no body palette number of its own: the look the server gave is the game state's.
    r.m_bodyPalette = g_playerState.m_lookValues[CGameStatePlayer::LOOK_BODY_PALETTE];
    r.m_headPalette = player->m_headPalette;
    for (int layer = 0; layer < kLayers; ++layer)
        LayerView(r, layer) = player->m_accessory[layer];
    r.m_robe = player->m_robe;
    r.m_costume = player->m_bodyCostume;
    r.m_isRiding = player->m_specialBodyState == 1 ? 1 : 0;
    r.m_viewOffsetX = -5.0f;
    r.m_viewOffsetY = 136.0f;
    // Must come after the accessory views are copied, since it matches the worn items against
    // them.
    RestoreHeadgearLocations();
    Invalidate();
}

// The player's actor gives view numbers but not the locations they occupy, and TryOn needs the
// locations to know what an item displaces. They are recovered by finding the equipped item whose
// view number equals the layer's.
void UIPreviewEquipWnd::RestoreHeadgearLocations() {
    if (!m_render)
        return;
    CCharacterRender& r = *m_render;
    for (int layer = 0; layer < kLayers; ++layer) {
        const int view = LayerView(r, layer);
        if (view == 0)
            continue;
        const LayerSource& source = kLayerSources[layer];
        // The extra equipment is checked second, so when both items have the same view number the
        // marks of the extra one stand.
        for (const bool extra : {false, true}) {
            CItemRecord item;
            if (extra)
                g_equipState.GetExtraEquipSlotItem(item, source.slot);
            else
                g_equipState.GetEquipSlotItem(item, source.slot);
            if (item.m_viewValue != view)
                continue;
            if (layer == 0) {
                r.m_accessoryLocation[0] = static_cast<int32_t>(kPlainMask[0]);
                continue;
            }
            const TryOnRule* rule = FindRule(static_cast<uint32_t>(item.m_location));
            // Extra slots must hold a costume location and normal slots a regular one; an item of
            // the other kind is passed over.
            if (!rule || (extra ? rule->costume : rule->regular) != static_cast<uint32_t>(item.m_location))
                continue;
            // Compared in regular form for costumes too: a costume at 0x1400 in extra slot 8 is
            // looked up as 0x0101, which layer 1 accepts.
            if (std::find(source.locations.begin(), source.locations.end(), rule->regular) ==
                source.locations.end())
                continue;
            // An item over several layers marks them all: 0x0300 writes its mask to layers 1 and
            // 2, so a later TryOn on either finds the shared item.
            for (int k = 0; k < kLayers; ++k)
                if (rule->covered & 1u << k)
                    r.m_accessoryLocation[k] = static_cast<int32_t>(rule->mask);
        }
    }
}

void UIPreviewEquipWnd::TryOn(const CItemRecord& item) {
    if (!m_render)
        return;
    const TryOnRule* rule = FindRule(static_cast<uint32_t>(item.m_location));
    if (!rule)
        return;
    CCharacterRender& r = *m_render;
    const int view = item.m_viewValue;
    // A garment changes the robe and leaves the headgear alone. Leaving here also keeps the
    // negative `shown` away from SingleLayer below.
    if (rule->shown == kGarment) {
        r.m_robe = view;
        return;
    }
    auto clear = [&r](int layer) {
        LayerView(r, layer) = 0;
        r.m_accessoryLocation[layer] = 0;
    };
    // Take an item at 0x0101, shown in layer 1 with both layers marked. Trying on one at 0x0001
    // fills layer 0, and layer 1 is emptied because 0x0101 & 0x0001 is not 0. Trying on 0x0101
    // instead keeps layer 2 if its mask is the plain 0x0200, but empties it if the mask is 0x0300,
    // since that item also needed layer 1.
    for (int k = 0; k < kLayers; ++k) {
        const auto mask = static_cast<uint32_t>(r.m_accessoryLocation[k]);
        if (rule->covered & 1u << k) {
            LayerView(r, k) = k == rule->shown ? view : 0;
            r.m_accessoryLocation[k] = static_cast<int32_t>(rule->mask);
        } else if (SingleLayer(*rule) ? (mask & rule->mask) != 0 : mask != kPlainMask[k]) {
            clear(k);
        }
    }
}

// Asks for a redraw on each pass; TryOn changes the look without invalidating and relies on this
// to be seen.
void UIPreviewEquipWnd::OnProcess() { Invalidate(); }

void UIPreviewEquipWnd::OnDraw() {
    // The order counts: the transparent base first, then the background picture, then the
    // character's quads.
    SetColorQuad(m_w, m_h, 0x00000000);
    const std::string background = UiFolderPrefix() + "equip_preview\\bg_mounting2.bmp";
    AddTextureQuad(0, 0, background.c_str(), 0xFFFFFFFF, 0, 0);
    if (!m_render)
        return;
    m_render->CopyPreviewQuads(m_quads);
}

intptr_t UIPreviewEquipWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCtlClose) {
            // The window is gone once closed: nothing more is handled for it.
            g_windowMgr.DeleteWindow(kWindowId);
            return 0;
        }
        if (a == kCtlRestore) {
            LoadPlayerLook();
        } else if (m_render && (a == kCtlRotateLeft || a == kCtlRotateRight)) {
            // Left adds one and right takes one away within the eight values 0 to 7, wrapping at
            // both ends: 7 goes to 0 and 0 goes to 7.
            int action = m_render->m_action + (a == kCtlRotateLeft ? 1 : -1);
            if (action > 7)
                action = 0;
            if (action < 0)
                action = 7;
            m_render->m_action = action;
            Invalidate();
        }
        break;
    case kMsgTryOn:
        // The message carries a pointer to the item record, read during this call; null is
        // ignored.
        if (const auto* item = reinterpret_cast<const CItemRecord*>(a))
            TryOn(*item);
        break;
    case kMsgLayout:
        if (auto* record = reinterpret_cast<UIRectInfo*>(a)) {
            // The pointer is kept for StoreInfo, so the record must live as long as the window may
            // store its place.
            m_layout = record;
            const int W = ScreenWidth(), H = ScreenHeight();
            // The whole window must fit on the screen; otherwise the record is overwritten with a
            // centred place. On a screen smaller than the window no position passes, so it is
            // centred with its edges outside.
            if (!(record->x >= 0 && record->x <= W - kWidth && record->y >= 0 && record->y <= H - kHeight)) {
                record->x = static_cast<int>((W - kWidth) * 0.5);
                record->y = static_cast<int>((H - kHeight) * 0.5);
            }
            Move(record->x, record->y);
        }
        break;
    default:
        break;
    }
    // Everything but the close click is handed on to the frame as well, including messages already
    // handled above.
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
