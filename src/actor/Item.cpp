/*
 * Turns a drop record into an item on the ground and keeps it moving until it rests. Message 4
 * runs the setup, which places the item, chooses its sprite and label and launches its mark
 * effects; after that each tick works out the fall and the glint from the animation time. Cell
 * size, map extent and terrain height come from the current world, with cells of 5 units and a
 * ground height of 0 when there is none. The position has to be set before the mark effects,
 * because they are launched at it.
 */
#include "actor/Item.h"

#include "3dlib/Renderer.h"
#include "data/tables/ItemInfoMgr.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "effect/EffectMgr.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "state/GameStateSprites.h"
#include "world/ActorPickNode.h"
#include "world/World.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const C3dAttr* CurrentAttr() {
    CGameMode* mode = CurrentGameMode();
    return mode && mode->m_world ? mode->m_world->m_attr : nullptr;
}

float GroundUnderItem(float x, float z) {
    const C3dAttr* attr = CurrentAttr();
    return attr ? attr->GetHeight(x, z) : 0.0f;
}

/// The label pattern ("%s : %d ...") filled with the name and the amount; any other '%' is copied
/// as it stands, so an edited message table cannot break it.
std::string FillLabel(const char* pattern, const std::string& name, int amount) {
    // Each placeholder is replaced once: "%s : %d" with "Apple" and 3 gives "Apple : 3", while a
    // second "%s" stays in the text. A null pattern gives an empty label.
    std::string out;
    bool nameDone = false, amountDone = false;
    for (const char* p = pattern ? pattern : ""; *p; ++p) {
        if (p[0] == '%' && p[1] == 's' && !nameDone) {
            out += name;
            nameDone = true;
            ++p;
        } else if (p[0] == '%' && p[1] == 'd' && !amountDone) {
            out += std::to_string(amount);
            amountDone = true;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

/// The minimum pick size of ground items, fixed at the first registration.
int MinimumPickSize() {
    // A scale of 1.5 gives 51 pixels. If no renderer exists at the first call, the plain 34 stays
    // for the rest of the run.
    static const int size = static_cast<int>(34.0f * (g_renderer ? g_renderer->GetXFactor() : 1.0f));
    return size;
}

} // namespace

CItem::CItem() {
    m_isShadowOn = 1;
    m_isPickable = 1;
    m_zoom = 1.0f;
    m_overrideColor = 0xFFFFFF00u;
}

int CItem::GetDropEffectId(int kind) { return kind >= 1 && kind <= 5 ? 1186 + kind : -1; }

void CItem::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
    if (message == 4) {
        // A null record is swallowed here and does not reach the base class.
        if (p1)
            SetUp(*reinterpret_cast<const GROUNDITEM_INFO*>(p1));
        return;
    }
    CAbleToMakeEffect::SendMsg(sender, message, p1, p2, p3, p4);
}

void CItem::SetUp(const GROUNDITEM_INFO& r) {
    // The length is bounded by the field, so an id that fills all 32 bytes without a terminator is
    // still read correctly.
    const std::string idText(r.itemId, strnlen(r.itemId, sizeof r.itemId));
    m_serverId = r.serverId;
    m_label = idText;

    const C3dAttr* attr = CurrentAttr();
    const float size = attr ? static_cast<float>(attr->m_zoom) : 5.0f;
    const int w = attr ? attr->m_width : 0, h = attr ? attr->m_height : 0;
    // The map is centred on the world origin. With 200 cells of size 5, cell 100 and sub-position
    // 8 give 0 + 8 * 5 / 16 = 2.5.
    m_pos.x = (static_cast<float>(r.cellX) - static_cast<float>(w) * 0.5f) * size +
              static_cast<float>(r.subX) * size * 0.0625f;
    m_pos.z = (static_cast<float>(r.cellY) - static_cast<float>(h) * 0.5f) * size +
              static_cast<float>(r.subY) * size * 0.0625f;
    const float ground = GroundUnderItem(m_pos.x, m_pos.z);
    m_pos.y = ground;
    // Smaller y is higher, so a dropped item starts 15 units above the ground and first moves up.
    if (r.dropFlag) {
        m_isFalling = 1;
        m_fallSpeed = -0.6f;
        m_pos.y = ground - 15.0f;
    } else {
        m_isFalling = 0;
    }
    m_fallStartY = m_pos.y;

    const std::string sprite = g_spriteState.GetItemSpriteName(idText, r.identified != 0);
    SetSpr((sprite + ".spr").c_str());
    SetAct((sprite + ".act").c_str());

    m_itemId = std::atoi(idText.c_str());
    m_itemIdShort = static_cast<uint16_t>(m_itemId);
    m_isIdentified = r.identified;

    CItemRecord record;
    record.Clear();
    record.SetItemId(m_itemId);
    record.m_isIdentified = r.identified;
    record.m_itemName = idText;
    m_label = FillLabel(GetMsgString(183), record.GetDisplayName(), r.amount);
    m_motionStartTime = plat::TimeMs();

    if (r.itemEffect == 1 && g_itemInfoMgr)
        if (const int e = g_itemInfoMgr->GetEffectId(m_itemId); e >= 0)
            LaunchMarkEffect(e);
    if (const int e = GetDropEffectId(r.dropEffectKind); e >= 0)
        LaunchMarkEffect(e);
}

void CItem::LaunchMarkEffect(int effectId) {
    CEffectMgr* mgr = g_effectMgr;
    const vector3d at{m_pos.x, GroundUnderItem(m_pos.x, m_pos.z), m_pos.z};
    // The item launches the effect itself when there is no manager or the manager does not take
    // it.
    if (mgr && mgr->LaunchEffect(m_serverId, effectId, at.x, at.y, at.z, 0, -1, false))
        return;
    LaunchEffect(effectId, 0, 0, 0, 0);
}

bool CItem::OnProcess() {
    const float t = GetAnimTime();
    // The override colour is on for the last 2 of every 92 time units.
    m_isOverrideColor = static_cast<uint32_t>(t) % 92 >= 90 ? 1 : 0;
    if (m_isFalling) {
        // The arc is computed from the start height, not accumulated, so a skipped tick does not
        // change its shape. It peaks about 1.1 units above the start near t = 3.6 and has dropped
        // 15 units near t = 17.5.
        m_pos.y = (0.083f * t + m_fallSpeed) * t + m_fallStartY;
        const float ground = GroundUnderItem(m_pos.x, m_pos.z);
        // Past the terrain the item snaps to it and the fall ends, so later ticks leave y alone.
        if (m_pos.y > ground) {
            m_pos.y = ground;
            m_isFalling = 0;
        }
    }
    return true;
}

void CItem::Render(const CMatrix& view) {
    if (!m_isVisible)
        return;
    RenderShadow(view, 0.4f * m_zoom);
    RenderBody(view, false);
}

void CItem::RegisterPickArea(const CPickRect& r, float screenX, float screenY) {
    if (m_isPickable) {
        auto* area = new CPickArea;
        // The horizontal edges may arrive in either order, so they are sorted; the vertical ones
        // are taken as given.
        area->left = std::min(r.x0, r.x1);
        area->right = std::max(r.x0, r.x1);
        area->top = r.y0;
        area->bottom = r.y1;
        area->nearDepth = area->farDepth = r.depth + 300.0f;
        area->gameId = m_serverId;
        area->job = kGroundItemPickJob;
        area->kind = 1;
        const int m = MinimumPickSize();
        area->GrowToMinimum(m);
        g_actorPickNode.AddArea(area);
    }
    SetScreenPos(screenX, screenY);
}
