/*
 * Two small picture windows share a base that sets the title, adds the close button and handles
 * closing. Their content arrives through kMsgShowCard, whose first argument is a text pointer: an
 * item id for the card window, a sprite name for the NPC window. The handler stores what it needs
 * in the shared m_bitmapPath, and for a card also in m_title and m_identified, then invalidates.
 * OnDraw works from those members alone.
 */
#include "ui/windows/item/UIPictureWnds.h"

#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "res/ActRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/item/SpriteClipDraw.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Packs the chip with red in the lowest byte and full alpha on top: r=1, g=2, b=3 gives
// 0xFF030201.
uint32_t Chip22() {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(2, 2, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16;
}

/// f(clip, image) for each layer of the motion that shows an image of the sprite.
template <class F> void ForEachShownClip(const CMotion& motion, CSprRes& sprite, F f) {
    // The smaller of the stored count and the real vector size keeps GetClip within range when the
    // two disagree.
    const int layers = std::min(motion.m_numClips, static_cast<int>(motion.m_sprClips.size()));
    for (int i = 0; i < layers; ++i) {
        const CSprClip& clip = motion.GetClip(i);
        const CSprImage* image =
            clip.sprIndex == -1 ? nullptr : sprite.GetImage(clip.clipType, clip.sprIndex);
        if (image)
            f(clip, *image);
    }
}
} // namespace

void UIPictureWndBase::OnCreate(int, int) {
    m_identified = 0;
    m_title = GetMsgString(527);
    AddCloseButton("", 0);
}

intptr_t UIPictureWndBase::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    // Returns straight after the delete, so no member is touched once the window has been given
    // up.
    if (msg == kMsgControl && a == kCtlClose) {
        g_windowMgr.DeleteWindow(OwnId());
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---- card illustration --------------------------------------------------------------------------

void UICardItemIllustWnd::OnDraw() {
    DrawTitleBar(0, "", 0);
    if (!m_bitmapPath.empty())
        DrawBitmap(0, 17, GetUiBitmap(m_bitmapPath), false);
    // m_title holds the item id as decimal text, so a temporary record is enough to have the name
    // drawn in its identified or unidentified form.
    CItemRecord card;
    card.Clear();
    card.SetItemId(std::atoi(m_title.c_str()));
    card.m_isIdentified = static_cast<uint8_t>(m_identified);
    DrawItemName(10, 3, card, 0, 0, 12, 0);
}

intptr_t UICardItemIllustWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    if (msg != kMsgShowCard)
        return UIPictureWndBase::SendMsg(sender, msg, a, b, c, d);
    const char* id = reinterpret_cast<const char*>(a);
    m_identified = b != 0 ? 1 : 0;
    const CardNameEntry& entry = FindCardNameEntry(id ? std::atoi(id) : 0);
    // Asking for the card already on show closes the window, so a repeated request works as a
    // toggle. A null id or a card without an illustration closes it too.
    if (!id || !entry.illustName || m_title == id) {
        g_windowMgr.DeleteWindow(OwnId());
        return 0;
    }
    m_title = id;
    m_bitmapPath = UiFolderPrefix() + "cardBmp\\" + entry.illustName + ".bmp";
    Invalidate();
    g_windowMgr.BringToFront(this);
    return 0;
}

// ---- NPC picture --------------------------------------------------------------------------------

void UIMonsterDisplayWnd::OnDraw() {
    DrawTitleBar(1, "", 0);
    FillBox(0, 17, m_w, m_h - 38, Chip22());
    const std::string act = "npc\\" + m_bitmapPath + ".act", spr = "npc\\" + m_bitmapPath + ".spr";
    CResMgr& res = InstanceCResMgr();
    // The background is already filled, so an empty name or a missing resource leaves a blank
    // panel.
    if (m_bitmapPath.empty() || !res.IsExist(act.c_str()) || !res.IsExist(spr.c_str()))
        return;
    auto* action = dynamic_cast<CActRes*>(res.Get(act.c_str()));
    auto* sprite = dynamic_cast<CSprRes*>(res.Get(spr.c_str()));
    if (!action || !sprite)
        return;
    const CMotion& motion = action->GetMotion(0, 0);
    // The layers reaching furthest left and up set where the picture starts.
    int mx = 0, ox = 0, my = 0, oy = 0, mostLeft = 0, mostUp = 0;
    // Each axis is settled separately, and only by offsets below zero. In an area 200 wide, a
    // 60-wide layer at x=-30 gives mx=30 and ox=70, so it lands centred at 70 and a layer at x=10
    // lands at 110. With no negative offset, layers keep their own coordinates.
    ForEachShownClip(motion, *sprite, [&](const CSprClip& clip, const CSprImage& image) {
        if (clip.x < mostLeft) {
            mostLeft = clip.x;
            mx = -clip.x;
            ox = (kAreaW - image.FullWidth()) / 2;
        }
        if (clip.y < mostUp) {
            mostUp = clip.y;
            my = -clip.y;
            oy = (kAreaH - image.FullHeight()) / 2;
        }
    });
    ForEachShownClip(motion, *sprite, [&](const CSprClip& clip, const CSprImage& image) {
        // An image larger than the area makes ox or oy negative; the clamp then starts it at 0.
        const int x = std::max(0, clip.x + ox + mx), y = std::max(0, clip.y + oy + my);
        // A layer starting outside the area has nothing to show (its cut size would be negative).
        if (x >= kAreaW || y >= kAreaH)
            return;
        DrawSprClip(*this, *sprite, image, clip, x, y, kAreaW, kAreaH);
    });
}

intptr_t UIMonsterDisplayWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    if (msg != kMsgShowCard)
        return UIPictureWndBase::SendMsg(sender, msg, a, b, c, d);
    const char* name = reinterpret_cast<const char*>(a);
    // A null name becomes an empty one, which draws only the background. Unlike the card window,
    // repeating a name keeps the window open.
    m_bitmapPath = name ? name : "";
    Invalidate();
    g_windowMgr.BringToFront(this);
    return 0;
}
