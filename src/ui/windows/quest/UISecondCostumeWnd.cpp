/*
 * Previews the player's figure with other hair colours, hair styles, body colours and costumes.
 * OnCreate reads the four choice lists from the main Lua script and marks the current look in
 * each. The combo box picks the category, the list an entry in it, and the arrows turn the figure;
 * SendMsg stores the change and invalidates the window. OnDraw then derives resource names from
 * the stored choices, loads the resources and draws the layers back to front. Garment and
 * headgears are taken from the player's state as worn. Choices are kept in m_chosen and not
 * written to the player's state.
 */
#include "ui/windows/quest/UISecondCostumeWnd.h"
#include "ui/windows/core/HeadgearOrder.h"

#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "app/ModeMgr.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateClock.h"
#include "state/GameStateJobs.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSprites.h"
#include "state/tables/ScriptAsk.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIListBoxVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/item/SpriteClipDraw.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kDirections = 8;

/// The hair layer's attach offset, kept for the headgears drawn after it.
int s_hairDx = 0, s_hairDy = 0;

// Two motions can be lined up only when both have an attach point and their first points carry the
// same attr. Null motions are accepted and never match.
bool SameAttach(const CMotion* a, const CMotion* b) {
    return a && b && !a->m_attachInfo.empty() && !b->m_attachInfo.empty() &&
           a->m_attachInfo.front().attr == b->m_attachInfo.front().attr;
}

void DrawClip(UIWindow& w, const CSprRes& spr, const CSprClip& clip, const uint32_t* palette, int x, int y) {
    if (!w.m_dc || clip.sprIndex < 0)
        return;
    const CSprImage* image = spr.GetImage(clip.clipType, clip.sprIndex);
    // Only an image below 2 pixels in both directions is skipped: 1 x 1 is dropped, 1 x 20 is
    // drawn.
    if (!image || (image->m_width < 2 && image->m_height < 2))
        return;
    const SClipTexture t = FindClipTexture(image, clip.clipType, palette);
    if (!t.tex)
        return;
    // A zoom of zero or less counts as 1, so such a clip is drawn at its normal size.
    const float zx = clip.zoomx > 0.0f ? clip.zoomx : 1.0f, zy = clip.zoomy > 0.0f ? clip.zoomy : 1.0f;
    w.m_dc->DrawTextureTinted(0, 0, w.m_w, w.m_h, t.tex, image->m_width, image->m_height, zx, zy,
                              ClipTint(clip), (clip.flags & 1) != 0, x, y, t.srcX, t.srcY);
}

// Outside the game mode the cast gives null and the player counts as not riding.
bool PlayerRides() {
    const auto* mode = dynamic_cast<const CGameMode*>(g_modeMgr.GetGameMode());
    return mode && mode->IsPlayerMounted();
}

} // namespace

// An empty name means the layer is absent. Names that failed once are kept in m_missing and not
// asked for again, which spares a repeated lookup at every draw.
template <class T> T* UISecondCostumeWnd::Load(const std::string& name) {
    if (name.empty() || m_missing.count(name))
        return nullptr;
    // A resource of another type also ends up null here and is remembered as missing.
    T* res = dynamic_cast<T*>(InstanceCResMgr().GetByString(name));
    if (!res)
        m_missing.insert(name);
    return res;
}

void UISecondCostumeWnd::OnCreate(int, int) {
    m_clockStart = plat::TimeMs();
    // The choices must be loaded before FillChoiceList runs below, or the list would start out
    // empty.
    LoadChoices();
    AddCloseButton("Close", 0);

    m_choiceList = new UIListBoxNavi();
    m_choiceList->m_backRed = m_choiceList->m_backGreen = m_choiceList->m_backBlue = 210;
    m_choiceList->Create(4, 40, m_w - 212, 160, 0);
    m_choiceList->m_id = kChoiceList;
    AddChild(m_choiceList);
    FillChoiceList(m_category);

    m_categoryBox = new UIComboBoxDefWnd();
    m_categoryBox->m_listHeight = 67;
    m_categoryBox->m_backRed = m_categoryBox->m_backGreen = m_categoryBox->m_backBlue = 232;
    m_categoryBox->Create(m_w - 212, 18);
    m_categoryBox->Move(4, 20);
    AddChild(m_categoryBox);
    if (m_categoryBox->m_text)
        m_categoryBox->m_text->SetColor(100, 100, 100);
    // The entries must stay in category order, because SendMsg takes the number in kMsgChoice
    // directly as the category.
    for (int id : {2763, 2764, 2765, 2766})
        m_categoryBox->AddItem(GetMsgString(id), 0);
    m_categoryBox->Select(m_category);

    const struct {
        const char* bitmap;
        int x, id;
    } arrows[] = {{"scroll1left.bmp", m_w - 202, kLeft}, {"scroll1right.bmp", m_w - 19, kRight}};
    for (const auto& a : arrows) {
        auto* b = new UIBitmapButton();
        for (int state = 0; state < 3; ++state)
            b->SetBitmapName(UiName(a.bitmap).c_str(), state);
        b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
        b->Move(a.x, 110);
        b->m_id = a.id;
        AddChild(b);
    }
}

// Asks the script for entries 1, 2, 3 and so on, up to kMaxChoices. A missing script or function
// leaves that category's list empty, and the window still works with it.
void UISecondCostumeWnd::LoadChoices() {
    CLuaScript* lua = DataMainScript();
    const int sex = g_jobState.GetSex(), job = g_jobState.GetDisplayJob();
    const char* functions[CATEGORY_COUNT] = {"_get_DressHeadPaletteList", "_get_Headstylelist",
                                             "_get_DressBodyPaletteList", "_get_dresslist"};
    for (int category = 0; category < CATEGORY_COUNT; ++category) {
        std::vector<Choice>& list = m_choices[static_cast<size_t>(category)];
        list.clear();
        if (!lua || !gametables::HasFunction(lua, functions[category]))
            continue;
        for (int i = 1; i <= kMaxChoices; ++i) {
            const char* name = nullptr;
            int value = 0;
            // The costume function takes the job besides sex and index; the other three take only
            // sex and index.
            const bool ran =
                category == COSTUME_BODY
                    ? LuaCallFunction(lua, functions[category], "ddd>sd", sex, job, i, &name, &value)
                    : LuaCallFunction(lua, functions[category], "dd>sd", sex, i, &name, &value);
            // The first empty name ends the list, so the script must number its entries without
            // gaps: with entry 3 empty, entry 4 is never read.
            if (!ran || !name || !*name)
                break;
            list.push_back({name, value});
        }
    }
    SelectCurrentLook();
}

// Turns the player's current values into list indices. With the values 0, 3 and 7 in a list and 7
// worn, the index is 2. A value not in the list gives index 0, the first entry.
void UISecondCostumeWnd::SelectCurrentLook() {
    const int current[CATEGORY_COUNT] = {g_playerState.m_nHairColor, g_playerState.m_nHairStyle,
                                         g_playerState.m_lookValues[CGameStatePlayer::LOOK_BODY_PALETTE],
                                         g_playerState.m_lookValues[CGameStatePlayer::LOOK_BODY_COSTUME]};
    for (int category = 0; category < CATEGORY_COUNT; ++category) {
        const auto& list = m_choices[static_cast<size_t>(category)];
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const Choice& c) { return c.value == current[category]; });
        m_chosen[static_cast<size_t>(category)] = it == list.end() ? 0 : static_cast<int>(it - list.begin());
    }
}

// Selecting the stored index again lets each category keep its own pick while the player moves
// between categories.
void UISecondCostumeWnd::FillChoiceList(int category) {
    if (!m_choiceList || category < 0 || category >= CATEGORY_COUNT)
        return;
    m_choiceList->ClearItems();
    for (const Choice& c : m_choices[static_cast<size_t>(category)])
        m_choiceList->AddItem(c.name.c_str());
    m_choiceList->m_selected = m_chosen[static_cast<size_t>(category)];
    m_choiceList->Invalidate();
    Invalidate();
}

// The range check is needed because SelectCurrentLook stores index 0 for an empty list too; the
// value is then 0.
int UISecondCostumeWnd::ChosenValue(int category) const {
    const auto& list = m_choices[static_cast<size_t>(category)];
    const int index = m_chosen[static_cast<size_t>(category)];
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].value : 0;
}

// Gives the slots from back to front. Hair must come before the headgears, as OnDraw reuses the
// hair's offset for them.
std::array<int, UISecondCostumeWnd::SLOT_COUNT>
UISecondCostumeWnd::LayerOrder(const std::array<int, 3>& headgearPriorities) {
    std::array<int, SLOT_COUNT> order{GARMENT_UNDER, BODY,      HAIR,        HEADGEAR1,
                                      HEADGEAR2,     HEADGEAR3, GARMENT_OVER};
    const std::array<int, 3> headgear = HeadgearDrawOrder({HEADGEAR1, HEADGEAR2, HEADGEAR3}, headgearPriorities);
    // HEADGEAR1 serves both as slot number and as position in the array, so the three headgear
    // slots must stay consecutive and in this place.
    std::copy(headgear.begin(), headgear.end(), order.begin() + HEADGEAR1);
    return order;
}

// Fills the act and sprite name of every slot; a slot left with an empty name is not drawn. The
// garment's names go into both of its slots, and garmentOnTop tells OnDraw whether to use the
// upper one.
void UISecondCostumeWnd::BuildLayerNames(bool& garmentOnTop) {
    m_actNames = {};
    m_sprNames = {};
    const int job = g_jobState.GetDisplayJob(), sex = g_jobState.GetSex();
    const bool riding = PlayerRides();
    const int garment = g_playerState.m_lookValues[CGameStatePlayer::LOOK_ROBE];
    garmentOnTop = false;
    if (garment > 0) {
        garmentOnTop = g_spriteState.IsDrawOnTop(m_direction, 0, riding);
        m_actNames[GARMENT_UNDER] = m_actNames[GARMENT_OVER] = g_spriteState.GetRobeActName(job, sex, garment, riding);
        m_sprNames[GARMENT_UNDER] = m_sprNames[GARMENT_OVER] = g_spriteState.GetRobeSprName(job, sex, garment, riding);
    }
    // Riding changes the job for the body only; hair and headgear names keep the plain job.
    const int bodyJob = riding ? CGameStateJobs::GetRidingJob(job) : job;
    const int costume = ChosenValue(COSTUME_BODY);
    m_actNames[BODY] = g_spriteState.GetBodyActName(bodyJob, sex, costume);
    m_sprNames[BODY] = g_spriteState.GetBodySprName(bodyJob, sex, costume);
    int style = ChosenValue(HAIR_STYLE);
    m_actNames[HAIR] = g_spriteState.GetHeadActName(job, sex, style);
    // The style is read afresh for each call, so a call that alters its argument cannot affect the
    // next name.
    style = ChosenValue(HAIR_STYLE);
    m_sprNames[HAIR] = g_spriteState.GetHeadSprName(job, sex, style);
    const int views[3] = {g_playerState.m_lookValues[CGameStatePlayer::LOOK_ACCESSORY1],
                          g_playerState.m_lookValues[CGameStatePlayer::LOOK_ACCESSORY2],
                          g_playerState.m_lookValues[CGameStatePlayer::LOOK_ACCESSORY3]};
    for (int i = 0; i < 3; ++i) {
        if (views[i] == 0)
            continue;
        int headStyle = ChosenValue(HAIR_STYLE);
        m_actNames[static_cast<size_t>(HEADGEAR1 + i)] =
            g_spriteState.GetAccessoryActName(job, sex, headStyle, views[i]);
        headStyle = ChosenValue(HAIR_STYLE);
        m_sprNames[static_cast<size_t>(HEADGEAR1 + i)] =
            g_spriteState.GetAccessorySprName(job, sex, headStyle, views[i]);
    }
    // One headgear worn in several places is drawn once.
    if (m_actNames[HEADGEAR2] == m_actNames[HEADGEAR1])
        m_actNames[HEADGEAR2].clear();
    // The second name may just have been cleared, so the third is compared with the first as well:
    // with three equal names only HEADGEAR1 remains. Clearing the act name is enough, since OnDraw
    // needs both resources.
    if (m_actNames[HEADGEAR3] == m_actNames[HEADGEAR1] || m_actNames[HEADGEAR3] == m_actNames[HEADGEAR2])
        m_actNames[HEADGEAR3].clear();
}

void UISecondCostumeWnd::OnDraw() {
    DrawTitleBar(0, "Dress Room", 0);
    DrawBackground(17, 0, nullptr);
    const int titleHeight = 17;
    DrawBitmap(m_w - 204, titleHeight + 3, GetUiBitmap(UiName("basic_interface\\dressroomback.bmp")), false);

    bool garmentOnTop = false;
    BuildLayerNames(garmentOnTop);
    const int job = g_jobState.GetDisplayJob(), sex = g_jobState.GetSex();
    const bool riding = PlayerRides();
    const int hairColour = ChosenValue(HAIR_COLOUR), hairStyle = ChosenValue(HAIR_STYLE);
    const int bodyColour = ChosenValue(BODY_COLOUR), costume = ChosenValue(COSTUME_BODY);
    const int views[3] = {g_playerState.m_lookValues[CGameStatePlayer::LOOK_ACCESSORY1],
                          g_playerState.m_lookValues[CGameStatePlayer::LOOK_ACCESSORY2],
                          g_playerState.m_lookValues[CGameStatePlayer::LOOK_ACCESSORY3]};

    std::array<int, 3> priorities{-1, -1, -1};
    CLuaScript* lua = DataMainScript();
    // A priority stays -1 when the script or function is missing. A failed call sets it back to
    // -1, whatever it left in the slot.
    for (int i = 0; i < 3; ++i)
        if (lua && gametables::HasFunction(lua, "GetLayerPriority") &&
            !LuaCallFunction(lua, "GetLayerPriority", "ddd>d", 0, 2 + i, views[i],
                             &priorities[static_cast<size_t>(i)]))
            priorities[static_cast<size_t>(i)] = -1;
    const std::array<int, SLOT_COUNT> order = LayerOrder(priorities);

    // Both are loaded ahead of the loop because the hair is placed against the body's attach point
    // and the headgears against the hair's.
    const CActRes* bodyAct = Load<CActRes>(m_actNames[BODY]);
    const CActRes* hairAct = Load<CActRes>(m_actNames[HAIR]);
    // The first motion of the current direction, or null when the act is missing or has none
    // there.
    const auto motionOf = [this](const CActRes* act) -> const CMotion* {
        return act && act->GetMotionCount(m_direction) > 0 ? &act->GetMotion(m_direction, 0) : nullptr;
    };
    for (int slot : order) {
        if (slot == GARMENT_OVER && !garmentOnTop)
            continue;
        const std::string& actName = m_actNames[static_cast<size_t>(slot)];
        const std::string& sprName = m_sprNames[static_cast<size_t>(slot)];
        CActRes* act = Load<CActRes>(actName);
        CSprRes* spr = Load<CSprRes>(sprName);
        if (!act || !spr)
            continue;
        const CMotion* motion = motionOf(act);
        if (!motion)
            continue;
        // The sprite's own palette is the default. It stays in use for colour 0 and when the
        // chosen palette cannot be loaded.
        const uint32_t* palette = spr->m_pal;
        if (slot == HAIR && hairColour != 0) {
            if (CPaletteRes* p = Load<CPaletteRes>(g_spriteState.GetHeadPaletteName(hairStyle, job, sex, hairColour)))
                palette = p->m_pal1555;
        } else if (slot == BODY && bodyColour != 0) {
            // The riding job's palette applies only with a costume above 0; a rider without one
            // uses the plain job's.
            const int paletteJob = riding && costume > 0 ? CGameStateJobs::GetRidingJob(job) : job;
            if (CPaletteRes* p =
                    Load<CPaletteRes>(g_spriteState.GetBodyPaletteName(paletteJob, sex, bodyColour, costume)))
                palette = p->m_pal1555;
        }
        int dx = 0, dy = 0;
        if (slot == HAIR) {
            const CMotion* body = motionOf(bodyAct);
            if (SameAttach(body, motion)) {
                // Shifts the hair so that its attach point meets the body's. With the body's at
                // (2, -40) and the hair's at (1, -5), the shift is (1, -35).
                dx = body->m_attachInfo.front().x - motion->m_attachInfo.front().x;
                dy = body->m_attachInfo.front().y - motion->m_attachInfo.front().y;
                s_hairDx = dx;
                s_hairDy = dy;
            }
        } else if (slot >= HEADGEAR1 && slot <= HEADGEAR3) {
            // The headgear's frame follows the hair's animation, timed from the window's creation;
            // without a synced frame the first motion stays.
            if (hairAct)
                if (const CMotion* synced =
                        g_clockState.GetSyncedFrame(hairAct, act, m_direction, 0, m_clockStart, nullptr))
                    motion = synced;
            const CMotion* hair = motionOf(hairAct);
            if (SameAttach(motion, hair)) {
                dx = hair->m_attachInfo.front().x - motion->m_attachInfo.front().x;
                dy = hair->m_attachInfo.front().y - motion->m_attachInfo.front().y;
            }
            // The shift to the hair's attach point is relative to unshifted hair, so the hair's
            // own shift is added: (1, 3) and (1, -35) give (2, -32).
            dx += s_hairDx;
            dy += s_hairDy;
            // These two views are raised by 7 pixels, and only when worn in the second headgear
            // slot.
            if (slot == HEADGEAR2 && (views[1] == 181 || views[1] == 197))
                dy -= 7;
        }
        // The figure's origin is 100 pixels right of the preview picture's left edge and 35 above
        // the window's bottom; clip offset and layer shift are added to it.
        for (const CSprClip& clip : motion->m_sprClips)
            DrawClip(*this, *spr, clip, palette, m_w - 204 + 100 + clip.x + dx, m_h - 35 + clip.y + dy);
    }
}

intptr_t UISecondCostumeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) {
    if (msg == kMsgChoice) {
        // A number outside the categories is ignored, which keeps m_category a valid index for
        // m_choices and m_chosen.
        if (a >= 0 && a < CATEGORY_COUNT) {
            m_category = static_cast<int>(a);
            FillChoiceList(m_category);
        }
        return 0;
    }
    if (msg != kMsgControl)
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
    case kClose:
        g_windowMgr.DeleteWindow(kWindowId);
        break;
    case kLeft:
        m_direction = (m_direction + 1) % kDirections;
        Invalidate();
        break;
    case kRight:
        // Adding kDirections before taking one away keeps the remainder from going negative: 0
        // becomes 7. The other arrow wraps from 7 to 0.
        m_direction = (m_direction + kDirections - 1) % kDirections;
        Invalidate();
        break;
    case kChoiceList:
        // With nothing selected (-1) the category's former pick stays.
        if (m_choiceList && m_choiceList->m_selected != -1) {
            m_chosen[static_cast<size_t>(m_category)] = m_choiceList->m_selected;
            Invalidate();
        }
        break;
    default:
        break;
    }
    return 0;
}
