// The render-target window: a character and an effect composed into the window's texture.
#include "ui/windows/shop/UIRenderTargetWnd.h"

#include "3dlib/Renderer.h"
#include "effect/Effect.h"
#include "effect/EffectMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/shop/CharacterRender.h"

#include <algorithm>

UIRenderTargetWnd::UIRenderTargetWnd() : UIFrameWnd(true) {}

UIRenderTargetWnd::~UIRenderTargetWnd() {
    if (g_effectMgr)
        for (uint32_t handle : m_effects)
            g_effectMgr->QueueDelete(g_effectMgr->FindByHandle(handle), true);
    m_effects.clear();
}

void UIRenderTargetWnd::OnCreate(int cx, int cy) {
    // Made before the effect manager is looked at, so the character can be shown even when no
    // effect can be launched.
    m_render = std::make_unique<CCharacterRender>(cx, cy);
    CCharacterRender& r = *m_render;
    r.m_pos = vector3d{0, 0, 0};
    r.m_job = 4073;
    r.m_sex = 1;
    r.m_head = 1;
    r.m_bodyPalette = r.m_headPalette = 0;
    r.m_action = 4;
    r.m_motion = 0;
    r.m_accessory1 = 1267;
    r.m_accessory2 = 495;
    r.m_accessory3 = 873;
    r.m_robe = 17;
    if (!g_effectMgr)
        return;
    if (CEffect* effect = g_effectMgr->LaunchEffect(0, kSampleEffect, r.m_pos.x, r.m_pos.y, r.m_pos.z, 0, -1, false)) {
        // The callback captures no window pointer. CollectEffectQuad looks the window up by its id
        // on each call, so a primitive that comes after the window is gone finds nothing and is
        // dropped.
        effect->SetRenderCallback([](RPVertices* rp, unsigned) { CollectEffectQuad(rp); });
        m_effects.push_back(effect->m_handle);
    }
}

void UIRenderTargetWnd::CollectEffectQuad(RPVertices* primitive) {
    auto* window = dynamic_cast<UIRenderTargetWnd*>(g_windowMgr.GetWindow(kWindowId));
    if (!window || !primitive || !primitive->verts || primitive->numVerts != 4)
        return;
    auto copy = std::make_unique<RPQuad>();
    // The vertices are copied as well as the fields, since `verts` only points at storage that
    // belongs to the primitive.
    std::copy(primitive->verts, primitive->verts + 4, copy->ownVerts);
    copy->tex = primitive->tex;
    copy->srcAlphaMode = primitive->srcAlphaMode;
    copy->destAlphaMode = primitive->destAlphaMode;
    copy->mtPreset = primitive->mtPreset;
    window->m_effectQuads.push_back(std::move(copy));
}

void UIRenderTargetWnd::OnProcess() {
    // The effects deliver after the windows' processing and before their drawing: what is still
    // here was never drawn (a hidden window) and would only pile up.
    m_effectQuads.clear();
    Invalidate();
}

void UIRenderTargetWnd::OnDraw() {
    // The quads are drawn in the order they are listed, so the black background has to come first
    // and the effect's quads last, over the character.
    SetColorQuad(m_w, m_h, 0xFF000000);
    if (m_render)
        m_render->CopyPreviewQuads(m_quads);
    for (auto& q : m_effectQuads)
        m_quads.push_back(std::move(q));
    // Moving the quads out left empty pointers behind; they must go before the next primitives are
    // collected.
    m_effectQuads.clear();
}
