#pragma once
/// A player-like look (job, sex, hair, palettes, three headgears, garment) in one pose turned into
/// textured quads borrowed from the renderer: previews looked at by the object's own camera and
/// characters standing in the map seen by the game camera.
#include "3dlib/Matrix.h"
#include "actor/RenderObject.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class CActRes;
class CSprRes;
class CImfRes;
class CSprImage;
struct RPQuad;
struct CSprClip;
class CMotion;

class CCharacterRender {
  public:
    using QuadList = std::vector<RPQuad*>;

    CCharacterRender(int viewWidth, int viewHeight);
    virtual ~CCharacterRender();

    /// The character about the centre of the view, seen by the object's own camera.
    QuadList& BuildPreviewQuads(QuadList& out);
    /// The same, copied to the end of a window's own quads: the renderer lends its quads for one
    /// frame, and the window recomposes from its copies.
    void CopyPreviewQuads(std::list<std::unique_ptr<RPQuad>>& out);
    /// The character in the map, seen by the game camera; `visible` tells whether any layer was
    /// drawn, and with `pick` the body and hair extend `m_pickRect`.
    QuadList& BuildWorldQuads(QuadList& out, bool pick, bool& visible);
    /// The same with the view matrix the caller already holds.
    QuadList& BuildWorldQuads(QuadList& out, const CMatrix& view, bool pick, bool& visible);

    // ---- steps of a build ----
    void BuildShadowQuad(const CMatrix& view, float scaleFactor);
    void BuildGarmentQuads(QuadList& out, bool pass, int& layerCount);
    bool IsGarmentOnTop();
    /// The screen rectangle of a clip at the feet; false when it lies off screen.
    bool ComputeLayerRect(int layerCount, float scale, const CSprClip& clip, const CSprImage& image, int x,
                          int y, CSprQuad& rect) const;
    void NudgeLayerDepth(int kind, CSprQuad& rect) const;
    void NudgeHeadgearDepth(int kind, CSprQuad& rect) const;
    int GetStandardBodyOffsetY(const CMotion* headMotion) const;
    bool UsesStandardBodyOffset(int kind) const;
    /// A borrowed quad of the rectangle, textured with its image in the palette; null without a
    /// renderer or texture.
    RPQuad* MakeQuad(const CSprQuad& rect, const uint32_t* palette) const;

    vector3d m_pos{0, 0, 0};
    int32_t m_job = 0;
    int32_t m_sex = 0;
    int32_t m_head = 0;
    int32_t m_bodyPalette = 0;
    int32_t m_headPalette = 0;
    int32_t m_accessory1 = 0;
    int32_t m_accessory2 = 0;
    int32_t m_accessory3 = 0;
    int32_t m_robe = 0;
    /// For each headgear, the location bits of the item it shows (0: none); the drawing ignores them.
    int32_t m_accessoryLocation[3] = {0, 0, 0};
    int32_t m_action = 0;
    int32_t m_motion = 0;
    uint8_t m_isRiding = 0;
    int32_t m_costume = 0;
    float m_viewOffsetX = 0;
    float m_viewOffsetY = 80;
    int32_t m_bodyDrawn[3] = {-1, -1, -1};
    int32_t m_viewWidth = 0;
    int32_t m_viewHeight = 0;
    float m_camDistance = 400;
    float m_camPitch = -45;
    float m_camYaw = 0;
    float m_camExtra[3] = {0, 0, 0};
    float m_camUp[3] = {0, 1, 0};
    CPickRect m_pickRect;
    float m_screenX = 0, m_screenY = 0;
    uint8_t m_drawShadow = 1;
    /// The attach offset of the hair this object drew last; its headgears add it. Kept per object
    /// so one character's hair never moves another's headgears.
    int32_t m_lastHeadOffsetX = 0;
    int32_t m_lastHeadOffsetY = 0;

  private:
    QuadList& Build(QuadList& out, const CMatrix& view, bool world, bool pick, bool* visible);

    // The working values of the build in progress.
    QuadList* m_out = nullptr;
    float m_sx = 0, m_sy = 0, m_rhw = 0, m_vz = 0, m_scale = 0;
};
