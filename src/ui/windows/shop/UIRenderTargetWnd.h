#pragma once
/// A texture window that shows a sample character and one effect rendered into its own texture:
/// an opaque black background, the character's quads, then the quads the effect hands it instead
/// of the renderer's lists.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class CCharacterRender;
struct RPVertices;
struct RPQuad;

class UIRenderTargetWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 293;
    static constexpr int kSampleEffect = 1090;

    UIRenderTargetWnd();
    ~UIRenderTargetWnd() override;

    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;

    /// Where the window's effects deliver their primitives: window 293 keeps a copy of each
    /// four-vertex primitive for its next drawing; without the window they are dropped.
    static void CollectEffectQuad(RPVertices* primitive);

    std::unique_ptr<CCharacterRender> m_render;
    /// Handles of the effects this window launched: the effect manager frees them on its own (a
    /// map change clears every effect, one whose animation file fails ends at once), so the
    /// window looks each up before it lets it go.
    std::list<uint32_t> m_effects;
    /// Copies, so the renderer may reuse its own primitives after the scene pass.
    std::vector<std::unique_ptr<RPQuad>> m_effectQuads;
};
