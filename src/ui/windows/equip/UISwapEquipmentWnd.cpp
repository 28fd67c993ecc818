// The equipment swap panel and its CHANGE button.
#include "ui/windows/equip/UISwapEquipmentWnd.h"

#include "ui/windows/core/HeadgearOrder.h"

#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "actor/Player.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/time/Time.h"
#include "platform/window/Input.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateClock.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateJobs.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSprites.h"
#include "state/tables/ScriptAsk.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/core/UIEquipWnd.h"
#include "ui/windows/item/SpriteClipDraw.h"
#include "ui/windows/system/SystemWndShared.h"
#include "world/World.h"

#include <map>
#include <string>

namespace {

// String-table ids passed to GetMsgString: the title is fetched at each draw, the two captions
// once in OnCreate.
enum : int { kTitle = 3110, kChangeCaption = 3111, kCancelCaption = 218 };
// OnDrop looks up an item for the inventory, equipment and extra equipment kinds. The two swap-set
// kinds mark drags that start on this panel; dropped back here they match no branch, so the drag
// simply ends.
enum : int {
    kDragInventory = 1,
    kDragEquipment = 2,
    kDragSwapSet = 17,
    kDragExtraSwapSet = 18,
    kDragExtraEquipment = 24
};
constexpr int kAmmoSlot = 15;
constexpr uint32_t kSwapWaitMs = 10000;
constexpr uint32_t kReady = 0x172842, kWaiting = 0x969696;

/// Where each of the ten slots shows its item: the left column holds slots 8, 0-3, the right one
/// slots 9, 4-7, row by row.
struct SwapSlot {
    int slot;
    int iconX, iconY, nameX, nameY;
};
// The icon rows start at y 22 and step by 26, the same grid GetSlotAt divides by. Move one without
// the other and clicks reach a different slot from the one drawn.
constexpr SwapSlot kSwapSlots[10] = {
    {8, 6, 22, 34, 30},      {0, 6, 48, 34, 54},      {1, 6, 74, 34, 80},    {2, 6, 100, 34, 106},
    {3, 6, 126, 34, 132},    {9, 250, 22, 173, 30},   {4, 250, 48, 173, 54}, {5, 250, 74, 173, 80},
    {6, 250, 100, 173, 106}, {7, 250, 126, 173, 132},
};
// Indexed by column, then row, in GetSlotAt; the order has to agree with the positions in
// kSwapSlots.
constexpr int kColumnSlots[2][UISwapEquipmentWnd::kRows] = {{8, 0, 1, 2, 3}, {9, 4, 5, 6, 7}};

/// The headgear layers and the garment the character picture wears, by the slot that fills them.
constexpr int kLayerSlots[4] = {0, 8, 9, 2};
// Indices into both kLayerSlots and m_layerView, so the order here must follow that array: slot 0
// feeds the first headgear layer, 8 the second, 9 the third and 2 the garment.
enum : int { kLayerHeadgear1, kLayerHeadgear2, kLayerHeadgear3, kLayerGarment };

/// The refusals of a swap, in the order they are tested.
struct SwapRefusal {
    int message;
    // The tests capture nothing, which lets the lambdas convert to plain function pointers; each
    // looks up the current state anew when called.
    bool (*applies)();
};
bool AnyWindow(std::initializer_list<int> ids) {
    for (int id : ids)
        if (g_windowMgr.GetWindow(id))
            return true;
    return false;
}
// Null without a game mode or a world, and the player pointer itself may be null, so callers test
// the result.
CPlayer* SwapPlayer() {
    CGameMode* mode = CurrentGameMode();
    return mode && mode->m_world ? mode->m_world->m_player : nullptr;
}
// RequestSwap stops at the first match, so the order decides which message is shown: a dead player
// with the exchange window open gets 3001, not 2999.
constexpr SwapRefusal kSwapRefusals[] = {
    {3001, [] { return AnyWindow({kWndExchange}); }},
    {2999,
     [] {
         CGameMode* m = CurrentGameMode();
         return m && m->m_isPlayerDead != 0;
     }},
    {3002,
     [] {
         return AnyWindow({45, 44, 41});
     }},
    {3000,
     [] {
         CPlayer* p = SwapPlayer();
         return p && p->m_isCasting != 0;
     }},
    {3003,
     [] {
         return AnyWindow({16, 17});
     }},
};

// OnDrop sends items of these types by their index and location, whichever source they were
// dragged from.
bool AmmunitionType(int type) { return type == 10 || type == 16 || type == 17 || type == 19; }

// Reduces an item that covers several slots to the first one listed, since the drag and the
// take-out request each carry a single slot.
int FirstSlotOf(int wearLocation) {
    int slots[3];
    CGameStateEquip::GetEquipSlotIndices(wearLocation, slots);
    return slots[0];
}

// Works on a copy marked identified, so the name is built as for an identified item while the
// caller's record stays unchanged. The option count and the stack count pick the format: 2 options
// on a single item use message 2600, 2 options on a stack of 5 use 2551, a plain stack uses 183.
std::string BalloonText(const CItemRecord& item) {
    CItemRecord shown = item;
    shown.m_isIdentified = 1;
    const std::string name = shown.GetDisplayName();
    if (item.m_count > 1)
        return item.m_optionCount > 0
                   ? FormatMsgText(GetMsgString(2551), {name, item.m_optionCount, item.m_count})
                   : FormatMsgText(GetMsgString(183), {name, item.m_count});
    return item.m_optionCount > 0 ? FormatMsgText(GetMsgString(2600), {name, item.m_optionCount}) : name;
}

// Gives null for an empty name and, through dynamic_cast, for a resource of another type, so every
// result needs a test before use.
template <class T> T* Fetch(const std::string& name) {
    if (name.empty())
        return nullptr;
    return dynamic_cast<T*>(InstanceCResMgr().GetByString(name));
}

// The pointer refers into the act resource and is not a copy. Action 0, motion 0 is the one pose
// the picture starts from.
const CMotion* FirstMotion(const CActRes* act) { return act ? &act->GetMotion(0, 0) : nullptr; }

// Two motions can be lined up only if both have an attach point and the first ones carry the same
// attr. Callers rely on this test before they call front() on either list.
bool SameAttach(const CMotion* a, const CMotion* b) {
    return a && b && !a->m_attachInfo.empty() && !b->m_attachInfo.empty() &&
           a->m_attachInfo.front().attr == b->m_attachInfo.front().attr;
}

std::string SwapPicture(const char* name) { return UiFolderPrefix() + "swap_equipment\\" + name; }

} // namespace

// ---- the CHANGE button ---------------------------------------------------------------------------

void UISwapBitmapButton::UpdateCooldown() {
    // The wait ends at exactly ten seconds: after a swap at 5000, time 14999 still counts as
    // waiting and 15000 as ready.
    const bool ready = plat::TimeMs() - g_equipState.m_lastSwapTime >= kSwapWaitMs;
    const std::string normal = SwapPicture("btn_change2_normal.bmp");
    const std::string names[3] = {
        ready ? normal : SwapPicture("btn_change2_disable.bmp"),
        ready ? SwapPicture("btn_change2_over.bmp") : SwapPicture("btn_change2_disable.bmp"),
        ready ? SwapPicture("btn_change2_press.bmp") : SwapPicture("btn_change2_disable.bmp")};
    // This runs on every draw, so only a state whose picture really changes gets a new bitmap
    // name.
    for (int i = 0; i < 3; ++i)
        if (m_bitmapNames[i] != names[i])
            SetBitmapName(names[i].c_str(), i);
    m_textColor = ready ? kReady : kWaiting;
}

// The caption goes on after the base class has drawn the button, and after UpdateCooldown has
// chosen its colour for the current time.
void UISwapBitmapButton::OnDraw() {
    UIBitmapButton::OnDraw();
    UpdateCooldown();
    TextOutCentered(0, m_h / 2 - 5, m_caption.c_str(), m_w, 0, 12, m_textColor, 0);
}

// ---- the panel -----------------------------------------------------------------------------------

UISwapEquipmentWnd::UISwapEquipmentWnd() : m_createTime(plat::TimeMs()) {}

void UISwapEquipmentWnd::OnCreate(int, int) {
    m_changeButton = new UISwapBitmapButton();
    m_changeButton->SetBitmapName(SwapPicture("btn_change2_normal.bmp").c_str(), 0);
    m_changeButton->SetBitmapName(SwapPicture("btn_change2_over.bmp").c_str(), 1);
    m_changeButton->SetBitmapName(SwapPicture("btn_change2_press.bmp").c_str(), 2);
    // The size is read from the button's bitmap, so the names must be set before Create.
    m_changeButton->Create(m_changeButton->m_bitmapWidth, m_changeButton->m_bitmapHeight);
    m_changeButton->m_caption = GetMsgString(kChangeCaption);
    m_changeButton->m_textColor = kReady;
    m_changeButton->Move(81, 155);
    // SendMsg recognises the button by this id in its first argument.
    m_changeButton->m_id = kCtlChange;
    AddChild(m_changeButton);

    auto* cancel = new UIBasicButton();
    cancel->Create(50, 20);
    cancel->SetCaption(50, GetMsgString(kCancelCaption));
    cancel->Move(224, 155);
    cancel->m_id = kCtlCancel;
    AddChild(cancel);
}

// Page 2 reads the extra sets, any other page the normal ones. A negative slot gives an empty item
// with the flag false, so the -1 of GetSlotAt can be passed straight in. The flag also turns true
// when the worn slot is empty as well, which is why callers test m_index too.
CItemRecord UISwapEquipmentWnd::GetSlotItem(int slot, bool* fallback) const {
    CItemRecord item;
    bool worn = false;
    if (slot >= 0) {
        if (m_page == 2)
            g_equipState.GetSwapExtraEquipSlotItem(item, slot);
        else
            g_equipState.GetSwapEquipSlotItem(item, slot);
        if (item.m_index == 0) {
            // Clears whatever the first lookup left in the record before the worn item is read
            // into it.
            item = CItemRecord();
            if (m_page == 2)
                g_equipState.GetExtraEquipSlotItem(item, slot);
            else
                g_equipState.GetEquipSlotItem(item, slot);
            worn = true;
        }
    }
    if (fallback)
        *fallback = worn;
    return item;
}

int UISwapEquipmentWnd::GetSlotAt(int x, int y) const {
    // Rejecting y below 22 also keeps the row division free of negative values, which would round
    // to row 0.
    if (y > m_h || y < 22)
        return -1;
    int slot = -1;
    const bool left = x >= 6 && x < 30, right = x >= 250 && x < 274;
    // Only the five rows that hold slots: below them lies the buttons' strip, not more slots.
    const int row = (y - 22) / 26;
    // Point (10, 80) lies in the left column at row (80 - 22) / 26 = 2, which is slot 1. From y
    // 152 on the row is 5 or more and no slot matches.
    if ((left || right) && row < kRows)
        slot = kColumnSlots[right ? 1 : 0][row];
    // The ammunition strip lies between the columns; its x range touches neither of theirs, so it
    // cannot replace a slot found above.
    if (x > 30 && x < 250 && y >= 28 && y <= 52)
        slot = kAmmoSlot;
    return slot;
}

CItemRecord UISwapEquipmentWnd::GetSlotItemAt(int x, int y, bool* fallback) const {
    return GetSlotItem(GetSlotAt(x, y), fallback);
}

// Nothing is swapped here: either the first refusal that applies is shown in red, or the request
// goes to the game mode.
void UISwapEquipmentWnd::RequestSwap() {
    for (const SwapRefusal& r : kSwapRefusals)
        if (r.applies()) {
            g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(r.message)), kRed, 0, 0);
            return;
        }
    syswnd::ModeMsg(modemsg::kSwapSets);
}

intptr_t UISwapEquipmentWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == kMsgControl && a == kCtlChange) {
        RequestSwap();
    } else if (msg == kMsgControl && a == kCtlCancel) {
        // The flag is cleared before the equipment window, if there is one, gets its message, so
        // the handler there already finds it at 0.
        g_equipSetPanelOpen = 0;
        if (UIWindow* equip = g_windowMgr.GetWindow(kWndEquip))
            equip->SendMsg(nullptr, kMsgControl, kCtlChange, 0, 0, 0);
    } else if (msg == kMsgRefresh) {
        Invalidate();
        InvalidateAll();
    }
    return 1;
}

// With the exchange window open, or without drag data, the base class takes the drop and no
// request is sent from here.
void UISwapEquipmentWnd::OnDrop(int, int, const CDragInfo* info) {
    if (g_windowMgr.GetWindow(kWndExchange) || !info) {
        UIWindow::OnDrop(0, 0, info);
        return;
    }
    CItemRecord item;
    bool fromEquipment = false;
    // An inventory drag names its item by inventory index, while the two equipment kinds carry the
    // slot in m_extra. For any other kind the record stays empty.
    if (info->m_kind == kDragInventory) {
        g_itemState.FindInventoryItemByIndex(item, info->m_index);
    } else if (info->m_kind == kDragEquipment) {
        g_equipState.GetEquipSlotItem(item, info->m_extra);
        fromEquipment = true;
    } else if (info->m_kind == kDragExtraEquipment) {
        g_equipState.GetExtraEquipSlotItem(item, info->m_extra);
        fromEquipment = true;
    }
    // Ammunition is tested first and so skips the conditions below. A worn item is sent as a whole
    // record, whose address is good only until this handler returns. An inventory item must have a
    // location, be identified and not be worn.
    if (item.m_index != 0) {
        if (AmmunitionType(item.m_type))
            syswnd::ModeMsg(modemsg::kIntoSwapSet, info->m_index, item.m_location);
        else if (fromEquipment)
            syswnd::ModeMsg(modemsg::kSwapSetRequest0ACE, reinterpret_cast<intptr_t>(&item));
        else if (item.m_location != 0 && item.m_isIdentified && item.m_wearLocation == 0)
            syswnd::ModeMsg(modemsg::kIntoSwapSet, info->m_index, item.m_location);
    }
    // Reached whether or not a request was sent, so a refused item also ends its drag.
    syswnd::ModeMsg(modemsg::kEndDrag);
}

void UISwapEquipmentWnd::OnLBtnDown(int x, int y) {
    bool fallback = false;
    const CItemRecord item = GetSlotItemAt(x, y, &fallback);
    // The panel lies inside the equipment window: a press elsewhere does not move it.
    if (fallback || item.m_index == 0 || item.m_count <= 0)
        return;
    if (CGameMode* mode = CurrentGameMode())
        mode->BeginDragItem(m_page == 2 ? kDragExtraSwapSet : kDragSwapSet, item, item.m_count,
                            FirstSlotOf(item.m_wearLocation));
    // Bit 0x8000 reports the key as held down. The link is added besides the drag, not in place of
    // it.
    if ((plat::KeyState(plat::VK_SHIFT) & 0x8000) && item.m_isIdentified)
        InsertItemLinkAtFocus(item);
}

void UISwapEquipmentWnd::OnLBtnDblClk(int x, int y) {
    CItemRecord item = GetSlotItemAt(x, y, nullptr);
    if (item.m_index == 0 || item.m_count <= 0)
        return;
    // With Ctrl the whole record is sent, by an address valid only during this call. Otherwise the
    // request names the item's first slot and a 1 for the extra set or a 0 for the normal one.
    if (plat::KeyState(plat::VK_CONTROL) & 0x8000)
        syswnd::ModeMsg(modemsg::kSwapSetRequest0ACE, reinterpret_cast<intptr_t>(&item));
    else
        syswnd::ModeMsg(modemsg::kOutOfSwapSet, FirstSlotOf(item.m_wearLocation), m_page == 2 ? 1 : 0);
}

void UISwapEquipmentWnd::OnRBtnDown(int x, int y) {
    bool fallback = false;
    const CItemRecord item = GetSlotItemAt(x, y, &fallback);
    if (fallback || item.m_index == 0)
        return;
    // The record is a local, so the description window can use the pointer only during this
    // message.
    if (UIWindow* description = g_windowMgr.MakeWindow(kWndItemCollection))
        description->SendMsg(nullptr, kMsgShowItem, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

void UISwapEquipmentWnd::OnMouseHover(int x, int y) {
    bool fallback = false;
    const CItemRecord item = GetSlotItemAt(x, y, &fallback);
    CMode* mode = g_modeMgr.m_mode;
    if (fallback || item.m_index == 0 || !mode)
        return;
    // The balloon snaps to one of three x positions by thirds of the width. At 280 pixels, x below
    // 93 gives 6, x above 186 gives 251 and anything between gives 120; LocalToScreen then
    // converts both values in place.
    int bx = x < m_w / 3 ? 6 : x > 2 * m_w / 3 ? 251 : m_w / 2 - 20, by = y;
    LocalToScreen(&bx, &by);
    mode->ShowHelpBalloon(BalloonText(item).c_str(), bx, by, CGameStateItems::GetItemNameColor(item), 0);
}

// ---- drawing -------------------------------------------------------------------------------------

void UISwapEquipmentWnd::NoteLayerView(int slot, const CItemRecord& item) {
    for (int layer = 0; layer < 4; ++layer)
        if (kLayerSlots[layer] == slot)
            m_layerView[layer] = item.m_viewValue;
}

// Needed for items that span slots. If worn headgear covers slots 0 and 8 and the set fills only
// 8, slot 0 is empty in the set, yet the worn piece must not show there because the set's item
// would displace it.
bool UISwapEquipmentWnd::SetCoversWornItem(const CItemRecord& worn) const {
    int slots[3];
    CGameStateEquip::GetEquipSlotIndices(worn.m_wearLocation, slots);
    for (int slot : slots) {
        // Unused entries of the three are negative.
        if (slot < 0)
            continue;
        CItemRecord set;
        if (m_page == 2)
            g_equipState.GetSwapExtraEquipSlotItem(set, slot);
        else
            g_equipState.GetSwapEquipSlotItem(set, slot);
        if (set.m_index != 0)
            return true;
    }
    return false;
}

// The first pass draws the set's own items, the second the greyed worn ones. Views are noted for
// both kinds, so the character wears the worn piece wherever the set leaves a layer's slot empty.
void UISwapEquipmentWnd::DrawSlots() {
    // An empty slot notes nothing, so without this reset a removed item would stay on the
    // character.
    for (int32_t& v : m_layerView)
        v = 0;
    for (const bool secondPass : {false, true})
        for (const SwapSlot& s : kSwapSlots) {
            bool fallback = false;
            const CItemRecord item = GetSlotItem(s.slot, &fallback);
            if (item.m_index == 0 || (secondPass && !fallback))
                continue;
            NoteLayerView(s.slot, item);
            // Comes after NoteLayerView, so a count other than 1 hides the icon and name but still
            // sets the view.
            if (item.m_count != 1)
                continue;
            if (!secondPass && !fallback) {
                DrawItemIcon(s.iconX, s.iconY, item, 0);
                DrawItemNameFitted(s.nameX, s.nameY, 70, item, 0, 0, 12);
            } else if (secondPass && !SetCoversWornItem(item)) {
                const std::string icon = g_spriteState.GetItemBitmapName(item.m_itemName, true);
                DrawBitmapTinted(0, s.iconX, s.iconY, GetBitmapRes(icon.c_str()), true, false);
                DrawItemNameFitted(s.nameX, s.nameY, 70, item, 0, 0, 12);
            }
        }
}

// Collects act, sprite and palette names per layer, settles the drawing order, then places hair by
// the body's attach point and headgear by the hair's. It reads m_layerView, so DrawSlots has to
// run first.
void UISwapEquipmentWnd::DrawCharacter() {
    // The values are array indices and also the default order from back to front. The three HEAD
    // entries must stay adjacent, because the sorted headgear is copied over them as one block.
    enum { GARMENT, BODY, HAIR, HEAD3, HEAD2, HEAD1, GARMENT_TOP, LAYERS };
    const int job = g_playerState.m_job, sex = g_playerState.m_sex, costume = g_playerState.m_lookValues[CGameStatePlayer::LOOK_BODY_COSTUME];
    int hair = g_playerState.m_nHairStyle;
    std::string act[LAYERS], spr[LAYERS];
    const int views[LAYERS] = {m_layerView[kLayerGarment],
                               0,
                               0,
                               m_layerView[kLayerHeadgear3],
                               m_layerView[kLayerHeadgear2],
                               m_layerView[kLayerHeadgear1],
                               m_layerView[kLayerGarment]};
    bool onTop = true;
    // Both garment layers get the same names: the first is drawn behind the body, the second over
    // everything when onTop holds. Without a garment the names stay empty and the drawing loop
    // skips both.
    if (!CGameStateJobs::IsDoramJob(job) && views[GARMENT] > 0) {
        for (int layer : {GARMENT, GARMENT_TOP}) {
            act[layer] = g_spriteState.GetRobeActName(job, sex, views[layer], false);
            spr[layer] = g_spriteState.GetRobeSprName(job, sex, views[layer], false);
        }
        onTop = g_spriteState.IsDrawOnTop(0, 0, false);
    }
    act[BODY] = g_spriteState.GetBodyActName(job, sex, costume);
    spr[BODY] = g_spriteState.GetBodySprName(job, sex, costume);
    act[HAIR] = g_spriteState.GetHeadActName(job, sex, hair);
    spr[HAIR] = g_spriteState.GetHeadSprName(job, sex, hair);
    for (int layer : {HEAD3, HEAD2, HEAD1}) {
        if (views[layer] == 0)
            continue;
        // The lookups get a copy, so whatever they do with it, `hair` is unchanged for the next
        // layer and the palette name.
        int style = hair;
        act[layer] = g_spriteState.GetAccessoryActName(job, sex, style, views[layer]);
        spr[layer] = g_spriteState.GetAccessorySprName(job, sex, style, views[layer]);
    }
    // Such headgear takes the place of the hair. It moves into the HAIR layer, with that layer's
    // palette, clip and anchor, and its own layer is emptied so that it is not drawn twice.
    if (views[HEAD1] != 0 && g_spriteState.GetMohicanAccessory(views[HEAD1], nullptr, nullptr)) {
        act[HAIR] = act[HEAD1];
        spr[HAIR] = spr[HEAD1];
        act[HEAD1].clear();
        spr[HEAD1].clear();
    }

    std::string palette[LAYERS];
    const int bodyPalette = g_playerState.m_lookValues[CGameStatePlayer::LOOK_BODY_PALETTE], hairPalette = g_playerState.m_nHairColor;
    if (bodyPalette != 0)
        palette[BODY] = g_spriteState.GetBodyPaletteName(job, sex, bodyPalette, costume);
    // Hair style 29 with colour 2 gets no palette name and keeps the colours stored in its sprite.
    if (hairPalette != 0 && !(hair == 29 && hairPalette == 2))
        palette[HAIR] = g_spriteState.GetHeadPaletteName(hair, job, sex, hairPalette);

    // The headgear in the order of the priorities the scripts give.
    int order[LAYERS] = {GARMENT, BODY, HAIR, HEAD3, HEAD2, HEAD1, GARMENT_TOP};
    CLuaScript* lua = DataMainScript();
    std::array<int, 3> priorities{};
    const struct { int layer, kind; } kinds[] = {{HEAD3, 4}, {HEAD2, 3}, {HEAD1, 2}};
    for (size_t i = 0; i < 3; ++i)
        priorities[i] = gametables::AskInt(lua, "GetLayerPriority", -1, 0, kinds[i].kind, views[kinds[i].layer]);
    const std::array<int, 3> headgear = HeadgearDrawOrder({HEAD3, HEAD2, HEAD1}, priorities);
    // Replaces only the three middle entries; garment, body and hair keep their places.
    std::copy(headgear.begin(), headgear.end(), order + HEAD3);

    const bool doram = CGameStateJobs::IsDoramJob(job);
    const CMotion* bodyMotion = FirstMotion(Fetch<CActRes>(act[BODY]));
    const CActRes* hairAct = Fetch<CActRes>(act[HAIR]);
    const CMotion* hairMotion = FirstMotion(hairAct);
    // Set when the hair is drawn and read by the headgear, so HAIR has to come before the HEAD
    // layers in the order.
    int hairDx = 0, hairDy = 0;
    for (int layer : order) {
        if (layer == GARMENT_TOP && !onTop)
            continue;
        if (act[layer].empty() || spr[layer].empty())
            continue;
        const CActRes* a = Fetch<CActRes>(act[layer]);
        CSprRes* s = Fetch<CSprRes>(spr[layer]);
        if (!a || !s)
            continue;
        const CMotion* m = FirstMotion(a);
        int dx = 0, dy = 0;
        const bool headgear = layer == HEAD1 || layer == HEAD2 || layer == HEAD3;
        // The script call takes three numbers and writes two back into dx and dy; layers other
        // than headgear pass 0 for the view.
        if (doram && gametables::HasFunction(lua, "OffsetItemPos_GetOffsetForDoram"))
            LuaCallFunction(lua, "OffsetItemPos_GetOffsetForDoram", "ddd>dd", headgear ? views[layer] : 0, 0,
                            sex, &dx, &dy);
        // Moves the hair so that both attach points meet. With the body's at (2, -60) and the
        // hair's at (-1, -3), the hair shifts by (3, -57), and the headgear later inherits that
        // shift.
        if (layer == HAIR && SameAttach(bodyMotion, m)) {
            dx += bodyMotion->m_attachInfo.front().x - m->m_attachInfo.front().x;
            dy += bodyMotion->m_attachInfo.front().y - m->m_attachInfo.front().y;
            hairDx = bodyMotion->m_attachInfo.front().x - m->m_attachInfo.front().x;
            hairDy = bodyMotion->m_attachInfo.front().y - m->m_attachInfo.front().y;
        } else if (headgear) {
            // Headgear may use a frame matched to the hair's act; when none is found, its first
            // motion stays.
            int frame = 0;
            if (hairAct)
                if (const CMotion* synced = g_clockState.GetSyncedFrame(hairAct, a, 0, 0, m_createTime, &frame))
                    m = synced;
            if (SameAttach(m, hairMotion)) {
                dx += hairMotion->m_attachInfo.front().x - m->m_attachInfo.front().x;
                dy += hairMotion->m_attachInfo.front().y - m->m_attachInfo.front().y;
            }
            // The headgear is first aligned to the hair's own attach point, then follows the
            // hair's shift on the body.
            dx += hairDx;
            dy += hairDy;
            // Fixed corrections for single views; a negative value moves the picture up.
            if (layer == HEAD2 && (views[layer] == 181 || views[layer] == 197))
                dy -= 7;
            else if (layer == HEAD2 && views[layer] == 200 && sex == 0)
                dy -= 4;
        }
        // The sprite's own palette remains in use when no palette is named or the named one cannot
        // be fetched.
        const uint32_t* pal = s->m_pal;
        if (!palette[layer].empty())
            if (CPaletteRes* p = Fetch<CPaletteRes>(palette[layer]))
                pal = p->m_pal1555;
        const CSprClip& clip = m->GetClip(layer == HAIR ? 1 : 0);
        const int x = m_w / 2 + 1 + clip.x + dx, y = m_h - 53 + clip.y + dy;
        // Skips a layer that would start below the window, has no sprite in its clip, or has no
        // surface to draw on.
        if (y >= m_h || !m_dc || clip.sprIndex < 0)
            continue;
        const CSprImage* image = s->GetImage(clip.clipType, clip.sprIndex);
        const SClipTexture t = FindClipTexture(image, clip.clipType, pal);
        if (!t.tex)
            continue;
        // A layer reaching above the window is cut, not pushed down: y -5 draws at 0 and starts 5
        // rows lower in the source.
        m_dc->DrawTextureTinted(0, 0, m_w, m_h, t.tex, image->m_width, image->m_height, clip.zoomx,
                                clip.zoomy, ClipTint(clip), (clip.flags & 1) != 0, x, y < 0 ? 0 : y, t.srcX,
                                t.srcY + (y < 0 ? -y : 0));
    }
}

// The background goes first, and DrawSlots must precede DrawCharacter because it fills the layer
// views. Pages other than 1 and 2 keep the white ground.
void UISwapEquipmentWnd::OnDraw() {
    ClearBitmap(0xFFFFFFFF);
    const char* background = m_page == 1   ? "equipwin_bg2_change.bmp"
                             : m_page == 2 ? "equipwin_special_change.bmp"
                                           : nullptr;
    if (background)
        DrawBitmap(0, 0, GetBitmapRes(ResolveUiPath(SwapPicture(background).c_str()).c_str()), false);
    TextOutCentered(0, 4, GetMsgString(kTitle), 280, 0, 12, 0x14234B, 0);
    DrawSlots();
    DrawCharacter();
    CItemRecord ammo;
    // Index 0 means no ammunition is set. The record is tested again below, since the index may no
    // longer match an inventory item.
    if (g_equipState.m_swapAmmoIndex != 0)
        g_itemState.FindInventoryItemByIndex(ammo, g_equipState.m_swapAmmoIndex);
    if (ammo.m_index != 0) {
        DrawItemIcon(m_w / 2 - 24, 27, ammo, 0);
        DrawItemName(m_w / 2 - 24, 51, ammo, 0, 0, 12, 0);
    }
}
