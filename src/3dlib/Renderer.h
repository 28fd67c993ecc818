#pragma once
/// The renderer: render primitives and the per-frame lists they are entered in, the fixed order
/// in which a frame draws them, the screen projection, fog, presentation and screenshots.
#include "3dlib/Matrix.h"
#include "platform/text/Gdi.h"
#include "platform/gfx/Gfx.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CTexture;
class CBitmapRes;
class CSprImage;
class CSprTexCache;

/// Transformed-and-lit vertex (device format 0x1C4), 32 bytes.
struct TLVertex {
    float x = 0, y = 0, z = 0, rhw = 0;
    uint32_t diffuse = 0;
    uint32_t specular = 0xFF000000; ///< alpha byte: fog factor, 255 = no fog
    float u = 0, v = 0;
};
static_assert(sizeof(TLVertex) == 32);

/// Two texture coordinate sets (device format 0x2C4), 40 bytes.
struct TLVertex2 {
    float x = 0, y = 0, z = 0, rhw = 0;
    uint32_t diffuse = 0;
    uint32_t specular = 0xFF000000;
    float u = 0, v = 0;
    float u2 = 0, v2 = 0;
};
static_assert(sizeof(TLVertex2) == 40);

/// A list of vertices drawn with one texture.
struct RPVertices {
    TLVertex* verts = nullptr;
    int numVerts = 0;
    CTexture* tex = nullptr;
    uint16_t* indices = nullptr;
    int numIndices = 0;
    uint32_t srcAlphaMode = 0;  ///< blend factor, own-blend lists only
    uint32_t destAlphaMode = 0; ///< blend factor, own-blend lists only
    int mtPreset = 0;           ///< texture-stage mode 0..15, own-blend lists only
    uint32_t primType = 4;      ///< 4 list, 5 strip, 6 fan
};

/// A four-vertex primitive owning its vertices (screen quads: top-left, top-right, bottom-left,
/// bottom-right as a strip).
struct RPQuad : RPVertices {
    TLVertex ownVerts[4];
    RPQuad() {
        verts = ownVerts;
        numVerts = 4;
        primType = 5;
    }
    RPQuad(const RPQuad&) = delete;
    RPQuad& operator=(const RPQuad&) = delete;
    /// Draws at once, outside the lists.
    void Draw(plat::gfx::Device* device);
};

/// The two-texture ground quad (base texture and light map).
struct RPLightQuad {
    TLVertex2* verts = nullptr;
    int numVerts = 4;
    uint16_t* indices = nullptr;
    int numIndices = 0;
    CTexture* tex = nullptr;
    CTexture* tex2 = nullptr;
    uint32_t primType = 5;
    TLVertex2 ownVerts[4];
    RPLightQuad() { verts = ownVerts; }
    RPLightQuad(const RPLightQuad&) = delete;
    RPLightQuad& operator=(const RPLightQuad&) = delete;
};

/// The effect primitives' triangle: three vertices, a texture and two blend factors.
struct RPTriangle {
    TLVertex verts[3];
    CTexture* tex = nullptr;
    uint32_t srcAlphaMode = 0;
    uint32_t destAlphaMode = 0;
};

enum RPFlags : unsigned {
    RP_ALPHA = 0x1,
    RP_ADDITIVE = 0x2,
    RP_OWNBLEND = 0x4,
    RP_OWNBLEND_EARLY = 0x8,
    RP_ZWRITE = 0x100,
    RP_NOZTEST = 0x200,
    RP_GROUND = 0x800,
    RP_GROUNDLIGHT = 0x1000,
};

/// Depth-buffer value of a 1/w: near plane 10, far plane 1500.
float ComputeDepth(float rhw);

/// Fog parameters the game mode sets before switching fog on (fractions of the 10..1500 range).
extern float g_fogStart;
extern float g_fogEnd;
extern uint32_t g_fogColor;
extern float g_fogDensity;
/// The vertex fog mode and the range-based fog switch that SetFog chooses (linear, on) and the
/// next flush sends to the device.
extern uint32_t g_fogMode;
extern int g_rangeFog;

/// Options the frame drawing reads (set from the saved options and the graphics settings). The
/// light-map option ("/lightmap", the graphics settings' light-map box): 1 draws the ground with its
/// light maps.
extern int g_lightmapOption;

/// The shared screen effect: passes left and mode (0 smear rows, 1 shift rows, 2 the game
/// mode's timer, which draws no noise).
extern int g_screenEffectValue;
extern uint8_t g_screenEffectMode;

/// The pixel ratio divisor of sprites (screen height × 1.34 / 768), set by CRenderer::SetSize.
extern float g_sprHeightScale;
/// Sprite drawing factors: the depth tilt of standing sprites (`g_spriteTanFactor`) and of lying
/// ones (`g_spriteCotFactor`), both 0.16 / (screen height / 480) from SetSize until the camera
/// writes them; the depth step (`g_spriteDepthFactor`) and the pixel depth factor
/// (`g_spriteZoomFactor`).
extern float g_spriteTanFactor;
extern float g_spriteCotFactor;
extern float g_spriteDepthFactor;
extern float g_spriteZoomFactor;
inline constexpr float kBaseZoom = 0.16f;

/// What the overlays take from the game layer above; set at start-up, empty parts draw nothing.
struct COverlaySource {
    std::function<int()> serviceType;
    std::function<bool()> isBattleMap;
    std::function<void(int& first, int& second)> teamScores;
    /// Part of the interface's screen quads: a turned, textured rectangle.
    std::function<void(const plat::gfx::Rect& rect, float angle, float rhw, uint32_t colour, CTexture* tex,
                       const float texRect[4])>
        drawRotatedTexture;
    /// An action's motion drawn with its sprite at a screen point.
    std::function<void(int x, int y, const char* act, const char* spr, int action)> drawActMotion;
    /// The effects option ("/effect", the graphics settings' effects box): screen noise is drawn
    /// only while it is on. Unset, the option's default (on) holds.
    std::function<bool()> effectsOn;
};
extern COverlaySource g_overlaySource;
/// The effect manager's deletion of the effects queued for it (set at start-up by the game layer).
extern std::function<void()> g_flushDeletedEffects;

class CRenderer {
  public:
    CRenderer();
    ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // ---- primitives and lists ----
    RPQuad* BorrowRP();
    RPVertices* BorrowVerticesRP();
    RPLightQuad* BorrowLightQuadRP();
    TLVertex* BorrowVertices(int count);
    void AddRP(RPVertices* rp, unsigned flags);
    void AddVerticesRP(RPTriangle* tri, unsigned flags);
    void AddLightQuadRP(RPLightQuad* rp, int kind);
    void ResetLists();

    // ---- frame ----
    bool DrawScene();
    void Flip(bool waitForVerticalBlank);
    void Clear(bool clearColour);
    void ClearToBackground();
    void SetFog(bool on);
    void DrawOverlays();
    void SaveFrame();
    void RestoreFrame();
    bool SaveScreenShotJpg(const char* fileName, CBitmapRes* overlay);
    bool SaveScreenAreaJpg(const char* fileName, const plat::gfx::Rect& rect);
    bool SaveScreenShotBmp(const char* path, CBitmapRes* overlay);
    void SetDirectionalLight(const vector3d& direction, uint32_t diffuse, uint32_t ambient);
    /// Debug text on the back buffer: texture counts and the frames per second.
    void DrawStats();

    // ---- projection ----
    void SetSize(int width, int height);
    void ProjectPoint(const vector3d& p, const CMatrix& view, float* x, float* y, float* rhw) const;
    /// ProjectPoint about the centre of a target of width × height (a preview texture) instead of
    /// the screen's.
    void ProjectPointForSize(const vector3d& p, const CMatrix& view, float* x, float* y, float* rhw,
                             float width, float height) const;
    void ProjectVertex(const vector3d& p, const CMatrix& view, TLVertex* out) const;
    float GetPixelRatio(float rhw) const { return m_hpc * rhw / 7.0f; }
    float GetXFactor() const { return m_xFactor; }
    float GetYFactor() const { return m_yFactor; }
    void UnprojectRay(float screenX, float screenY, const vector3d& eye, const CMatrix& m, ray3d* out) const;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // ---- sprite-texture cache (SprTexCache.cpp) ----
    /// uv receives left u, top v, right u, bottom v of the image's slot.
    CTexture* FindSprTexture(const CSprImage* image, const uint32_t* palette, float uv[4]);
    CTexture* AddSprTexture(const CSprImage* image, const uint32_t* palette, float uv[4]);
    void ExpireSprTextures();
    void ClearSprTextures();
    void FreeSpareTextures();
    CSprTexCache& GetSprTexCache() { return *m_sprTexCache; }

    // ---- device ----
    void SetDevice(plat::gfx::Device* device) { m_device = device; }
    plat::gfx::Device* GetDevice() const { return m_device; }

    /// Texture-stage set-up of an own-blend record.
    void SetStageMode(int mode);

    // Projection fields.
    float m_hpc = 0;    ///< focal x
    float m_vpc = 0;    ///< focal y
    float m_hratio = 0; ///< side slope
    float m_vratio = 0; ///< top slope
    float m_aspectRatio = 0;
    float m_xFactor = 0;
    float m_yFactor = 0;
    int m_centerX = 0, m_centerY = 0;
    int m_width = 0, m_height = 0;
    int m_halfWidth = 0, m_halfHeight = 0;

    int m_pixelMode = 0; ///< 2 = 5-6-5, 3 = 5-5-5, 4 = 32 bits, -1 unsupported

    // Frame fields.
    int m_curFrame = 0;
    int m_fpsFrameCount = 0;
    uint32_t m_fpsStartTick = 0;
    int m_fps = 0;
    int m_isFoggy = 0;
    int m_fogChanged = 0;
    int m_isVertexFog = 0;
    CTexture* m_oldTexture = nullptr;
    CTexture* m_oldLmapTexture = nullptr;
    uint32_t m_bgColor = 0xFF000000;
    /// The device's guard band (left, top, right, bottom): the screen-space rectangle that model
    /// triangles must lie strictly inside where the display setting for such cards asks for it.
    float m_guardRect[4] = {0, 0, 0, 0};
    uint8_t* m_lpSurface = nullptr;
    int m_bpp = 0;
    int m_pitch = 0;

    int16_t m_noiseStep = 0;
    uint8_t m_ratingPhase = 0;
    int m_ratingAlpha = 0;

    // Lists, exposed for the tests of the flush order.
    using Keyed = std::vector<std::pair<float, RPVertices*>>;
    std::vector<RPVertices*> m_rpOpaqueList;
    std::vector<RPVertices*> m_rpGroundList;
    std::vector<RPVertices*> m_rpGroundLightList;
    Keyed m_rpAlphaZwriteList;
    Keyed m_rpAlphaList;
    Keyed m_rpOverlayList;
    Keyed m_rpAddZwriteList;
    Keyed m_rpAddList;
    Keyed m_rpAddOverlayList;
    std::vector<RPVertices*> m_rpOwnBlendList;
    std::vector<RPVertices*> m_rpOwnBlendEarlyList;
    std::vector<RPLightQuad*> m_rpLightQuadList;
    std::vector<RPLightQuad*> m_rpLightQuadList2;

  private:
    template <class T> struct Pool {
        std::deque<T> records;
        size_t cursor = 0;
        T* Borrow(bool& reused) {
            reused = cursor < records.size();
            if (!reused)
                records.emplace_back();
            return &records[cursor++];
        }
    };

    void ComputeFog(TLVertex* v, int count) const;
    void ComputeFog(TLVertex2* v, int count) const;
    void SendFogStates();
    void Flush();
    void DrawList(const std::vector<RPVertices*>& list, bool ownBlend);
    void DrawKeyed(Keyed& list, bool sort);
    void DrawLightQuads();
    void DrawRecord(RPVertices* rp);
    void SetTexture0(CTexture* tex);
    void SetTexture1(CTexture* tex);
    void RS(plat::gfx::RenderState s, uint32_t v);
    void TS(int stage, plat::gfx::StageState s, uint32_t v);
    void DrawNoise();
    void DrawAgeRating();
    void DrawBattleScores();
    bool CaptureBGR(std::vector<uint8_t>& out, int& width, int& height, CBitmapRes* overlay, int rowAlign);

    plat::gfx::Device* m_device = nullptr;
    std::unique_ptr<CSprTexCache> m_sprTexCache;
    Pool<RPQuad> m_quadPool;
    Pool<RPVertices> m_vertsPool;
    Pool<RPLightQuad> m_lightQuadPool;
    std::unique_ptr<TLVertex[]> m_vertBuf;
    size_t m_vertSize = 0;
    size_t m_vertCapacity = 0;
};

/// The one renderer, made by C3dDevice::CreateRenderer.
extern CRenderer* g_renderer;

/// Text on the back buffer in the default font at size 12, in a GDI colour (0x00BBGGRR; the top
/// byte is ignored). The text is multi-byte in the service's code page.
void TextOutOnBackBuffer(int x, int y, const std::string& text, uint32_t colour);
/// The extent of a text in a font slot, height and style (bold when not 0), measured through a DC
/// of the back buffer; length 0 takes the text to its end; an empty text measures nothing.
plat::Size GetTextExtentOnBackBuffer(const char* text, int length, int fontId, int height, int style);
