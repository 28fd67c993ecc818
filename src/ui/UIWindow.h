#pragma once
/// The base of every window and control of the interface: an off-screen bitmap, a position in
/// its parent, owned children, the 48 virtual operations the window manager drives it through,
/// and the drawing, text and replay-recording services every window uses.
#include "3dlib/DC.h"
#include "3dlib/Renderer.h"
#include "ui/DragInfo.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTexture;
class CBitmapRes;
class CSprRes;
class CActRes;
class CSprImage;
class UIBitmapButton;
class UICheckBox;
class CItemRecord;
struct CSprClip;

/// The window id meaning "no id".
inline constexpr int kNoWindowId = 522;
/// Serial numbers of windows: incremented before use, never reused (first window: 1).
extern int g_windowSerial;

/// A rectangle and colour a window asks the manager to draw as a translucent box before it.
struct UIBackgroundBox {
    int x = 0, y = 0, w = 0, h = 0;
    uint32_t colour = 0;
};

/// The quads a texture window composes from, and the texture holding a window's picture.
class UIRPData {
  public:
    UIRPData() = default;
    virtual ~UIRPData();
    UIRPData(const UIRPData&) = delete;
    UIRPData& operator=(const UIRPData&) = delete;

    /// An untextured quad from (x, y) to (x + w, y + h), diffuse = colour (0xAARRGGBB).
    void AddColorQuad(int x, int y, int w, int h, uint32_t colour);
    /// Empties the quads, then one colour quad over (0, 0, w, h).
    void SetColorQuad(int w, int h, uint32_t colour);
    /// A quad of the cached texture of an image file; w and h 0: the image's used size, a larger
    /// quad stretches the image's used part. Nothing when the cache has no such texture.
    void AddTextureQuad(int x, int y, const char* textureName, uint32_t colour, int w, int h);
    /// The whole used image of a texture stretched to w × h (null adds nothing).
    void AddTextureQuadTex(int x, int y, CTexture* texture, uint32_t colour, int w, int h);
    void ClearQuads() { m_quads.clear(); }

    /// Owned here, not borrowed from the per-frame pool: a texture window re-renders them in a
    /// later frame when only a child changed.
    std::list<std::unique_ptr<RPQuad>> m_quads;
    /// The window's picture as a texture; owned.
    CTexture* m_texture = nullptr;
};

/// Composes a list of quads into a texture of width × height through a render-target surface,
/// creating the texture (32 bits with alpha) when null or of another size. False when the
/// texture, the surface or the device cannot be had.
bool RenderQuadsToTexture(int width, int height, const std::vector<RPQuad*>& quads, CTexture** texture);

class UIWindow : public UIRPData {
  public:
    explicit UIWindow(bool textureWindow = false);
    UIWindow(const UIWindow&) = delete;
    UIWindow& operator=(const UIWindow&) = delete;

    // ---- the virtual operations, in their fixed order ----
    ~UIWindow() override;                                                     // 1
    virtual void Resize(int cx, int cy);                                      // 2
    virtual bool IsRaisedOnClick() { return false; }                          // 3
    virtual bool WantsDataRefresh() { return false; }                         // 4
    virtual void Move(int x, int y);                                          // 5
    virtual bool CanTakeFocus() { return false; }                             // 6
    virtual bool GetBackgroundBox(UIBackgroundBox* /*out*/) { return false; } // 7
    virtual bool IsInputTransparent() { return false; }                       // 8
    virtual bool IsHitTestable() { return true; }                             // 9
    virtual void OnDrop(int x, int y, const CDragInfo* info);                 // 10
    virtual void StoreInfo() {}                                               // 11
    virtual void SavePosition() {}                                            // 12
    virtual void MoveFromSavedPosition(int /*dx*/, int /*dy*/) {}             // 13
    virtual void SetShow(int flag) { m_show = flag; }                         // 14
    virtual void OnCreate(int /*cx*/, int /*cy*/) {}                          // 15
    virtual void OnDestroy() {}                                               // 16
    virtual void OnProcess() {}                                               // 17
    virtual void OnDraw() {}                                                  // 18
    virtual void ReservedHook() {}                                            // 19
    virtual void OnPostCreate(int /*cx*/, int /*cy*/) {}                      // 20
    virtual void OnSetFocus() {}                                              // 21
    virtual void OnKillFocus() {}                                             // 22
    virtual void OnLBtnDown(int /*x*/, int /*y*/) {}                          // 23
    virtual void OnLBtnDblClk(int /*x*/, int /*y*/) {}                        // 24
    virtual void OnMouseMove(int /*x*/, int /*y*/) {}                         // 25
    virtual void OnMouseHover(int /*x*/, int /*y*/) {}                        // 26
    virtual void TrackMouse(int /*screenX*/, int /*screenY*/) {}              // 27
    virtual void OnSetCursor(int x, int y);                                   // 28
    virtual void OnLBtnUp(int /*x*/, int /*y*/) {}                            // 29
    virtual void OnRBtnDown(int /*x*/, int /*y*/) {}                          // 30
    virtual void OnRBtnUp(int /*x*/, int /*y*/) {}                            // 31
    virtual void OnRBtnDblClk(int /*x*/, int /*y*/) {}                        // 32
    virtual void OnWheel(int /*delta*/) {}                                    // 33
    virtual void SnapToScreen() {}                                            // 34
    /// Messages 0 (Enter) and 1 (Escape) go on to the parent with all arguments 0; every
    /// message answers 0 here.
    virtual intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d); // 35
    /// Marks the window for repainting, and its parent while that is a texture window.
    virtual void Invalidate();  // 36
    virtual void OnRefresh() {} // 37
    /// Advances the fade one step and answers white with the window's alpha.
    virtual uint32_t GetFadeColor(); // 38
    /// Repaints what is dirty and composes the subtree; true when the picture changed.
    virtual bool DrawTree(bool changed);                          // 39
    virtual bool HasOverlay(int* /*out*/) { return false; }       // 40
    virtual void DrawOverlay() {}                                 // 41
    virtual std::vector<uint8_t> GetStateRecords() { return {}; } // 42
    /// 0 plain window, 1 frame window, 2 edit control.
    virtual int GetWindowType() { return 0; } // 43
    virtual void OnMouseEnter() {}            // 44
    virtual void OnMouseLeave() {}            // 45
    /// The quad that puts the window on its parent (valid until the next call).
    virtual RPQuad* GetScreenQuad(); // 46
    /// The deepest shown, hit-testable window at a point in the parent's coordinates.
    virtual UIWindow* HitTest(int x, int y); // 47
    virtual void OnDrawDirect();             // 48

    // ---- life cycle ----
    /// A bitmap of cx × cy cleared to the colour key, then OnCreate and OnPostCreate.
    void Create(int cx, int cy);
    /// Frees the bitmap and the children early; the object stays.
    void Destroy();

    // ---- tree ----
    void AddChild(UIWindow* child);
    /// Unlinks a child; with deleteIt, the manager forgets it and it is deleted. A window that is
    /// not a child is left alone.
    void RemoveChild(UIWindow* child, bool deleteIt);
    void DeleteAllChildren();
    UIWindow* GetTopLevel();
    /// True when `window` is an ancestor of this window.
    bool IsDescendantOf(const UIWindow* window) const;
    /// True when `window` is this window or lies below it.
    bool IsInSubtree(const UIWindow* window) const;
    void LocalToScreen(int* x, int* y) const;
    UIWindow* FindChildBySerial(int serial) const;
    /// The next (previous) child after (before) `current` that takes the focus; null when
    /// `current` is no focusable child or none follows. (Callers elsewhere know them as
    /// GetNextFocusable and GetPrevFocusable.)
    UIWindow* GetNextFocusChild(UIWindow* current);
    UIWindow* GetPrevFocusChild(UIWindow* current);
    /// Marks the window and its shown descendants dirty, calling OnRefresh on each.
    void InvalidateAll();
    void ResetState();
    void BroadcastMsg3();
    void BroadcastMsg4();
    const std::list<UIWindow*>& Children() const { return m_children; }

    // ---- fades ----
    /// Starts a fade toward `alpha` from now.
    void StartFade(int alpha);

    // ---- composition and render items ----
    void FlushRenderItems();
    /// Queues a textured quad of one sprite clip to be drawn on the screen after the window.
    void QueueSpriteRender(int x, int y, const CSprImage* image, const CSprClip& clip, float scale,
                           float angle, uint32_t colour, const uint32_t* palette, float stretch);

    // ---- bitmap drawing (colours 0xAABBGGRR unless said otherwise) ----
    void ClearBitmap(uint32_t colour);
    void FillRect(uint32_t colour, const plat::gfx::Rect& rect);
    void FillBox(int x, int y, int w, int h, uint32_t colour);
    void DrawBox(int x, int y, int w, int h, uint32_t colour);
    void DrawRoundBox(int x, int y, int w, int h, uint32_t colour);
    void FillRoundBox(int x, int y, int w, int h, uint32_t colour);
    /// A filled triangle (winding rule); colour 0x00BBGGRR.
    void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour);
    void DrawBitmap(int x, int y, CBitmapRes* bitmap, bool colourKey);
    void DrawBitmapPart(int x, int y, int w, int h, CBitmapRes* bitmap, bool colourKey);
    /// tint 0 grey, 1 red, 2 green, 3 blue; `rebuild` drops the resource's cached tinted copy.
    void DrawBitmapTinted(int tint, int x, int y, CBitmapRes* bitmap, bool colourKey, bool rebuild);
    /// The current frame of action 0 fitted into the box (x, y, w, h).
    void DrawSpriteToBitmap(CSprRes* sprite, CActRes* action, int x, int y, int w, int h, int period,
                            bool scale, CBitmapRes* backdrop);

    // ---- text (colours 0x00BBGGRR; len 0: up to the terminating zero) ----
    void TextOut(int x, int y, const char* text, int len, int font = 0, int size = 12, uint32_t colour = 0,
                 int weight = 0);
    void TextOutRight(int x, int y, const char* text, int len, int font, int size, uint32_t colour,
                      int weight);
    void TextOutCentered(int x, int y, const char* text, int width, int font, int size, uint32_t colour,
                         int weight);
    void TextOutShadow(int x, int y, const char* text, int len, uint32_t colour, uint32_t shadow, int font,
                       int size, int weight);
    void TextOutOutlined(int x, int y, const char* text, int len, uint32_t colour, uint32_t outline, int font,
                         int size, int weight);
    void TextOutOutlinedRight(int x, int y, const char* text, int len, uint32_t colour, uint32_t outline,
                              int font, int size, int weight);
    /// Outlined text written top to bottom, one character under the other and centred on the
    /// widest: the platform's fonts have no vertical faces, so the column is laid out here.
    void TextOutOutlinedShifted(int x, int y, const char* text, int len, uint32_t colour, uint32_t outline,
                                int font, int size, int weight);
    void TextOutBold(int x, int y, const char* text, uint32_t colour, uint32_t second, int len, int font,
                     int size);
    void TextOutOpaque(int x, int y, const char* text, int len, int font, int size, uint32_t colour,
                       uint32_t background);
    /// One character under the other. (Callers elsewhere know it as TextOutVertical.)
    void DrawVerticalText(int x, int y, const char* text, int len, int font, int size, uint32_t colour);
    int GetTextWidth(const char* text, int len, int font = 0, int size = 12, int weight = 0);
    int GetTextHeight(const char* text, int len, int font = 0, int size = 12, int weight = 0);
    int GetVerticalTextHeight(const char* text, int len, int font, int size, int weight);
    int GetColoredTextWidth(const char* text, int len, int font, int size, int weight);
    /// Text with colour codes; `colour` in: the starting colour, out: the last colour used.
    void TextOutColored(int x, int y, const char* text, int len, uint32_t* colour, int font, int size,
                        bool shadow);
    void TextOutColoredOutlined(int x, int y, const char* text, int len, uint32_t* colour, uint32_t outline,
                                int font, int size, int weight);
    /// One line of markup text; alignment 2: ending at x, 6: centred in width.
    void TextOutMarkup(int x, int y, const char* text, int width, int alignment, int font, int size,
                       uint32_t colour, int weight);
    /// Wrapped markup text; the height used.
    int DrawTextWrapped(int x, int y, const char* text, int width, int lineGap, int alignment, int font,
                        int size, uint32_t colour, int weight);
    void DrawPriceText(int amount, const char* text, int x, int y);

    // ---- layout ----
    void WrapTextToWidth(const char* text, std::vector<std::string>& lines, int width);
    void WrapTextPlain(const char* text, std::vector<std::string>& lines, std::vector<int>& breakFlags,
                       int width);
    std::vector<int> WrapTextToList(const char* text, std::vector<std::string>& lines, int width, int font,
                                    int size, int weight);
    /// Appends the text's lines no wider than `width` (font 0, height 12), breaking at line feeds
    /// and between characters; false (one line appended) when the whole text fits.
    bool WrapTextToList(const char* text, int width, std::vector<std::string>& lines);
    /// The text when it fits, else its longest fitting start and "..."; the text when not even
    /// one character fits.
    std::string CutTextToWidth(const char* text, int width, int font = 0, int size = 12, int weight = 0);
    void FitTextToWidth(std::string& out, int width, const char* text, int font, int size, int weight);
    void FitTextToWidthW(std::string& out, const char* text, int width);
    /// The markup text's lines at a width (0: no wrapping).
    std::vector<std::string> WrapMarkupText(const char* text, int width, int font, int size, int weight);
    /// Width of a markup text without its markup, each character measured alone.
    int GetMarkupTextWidth(const char* text, int font, int size, int weight);

    // ---- children (windows/core/FrameHelpers.cpp) ----
    /// A bitmap button of "<name>_out.bmp", "_over.bmp" and "_press.bmp" under the interface
    /// folder at (x, y), with the tool tip, added as a child; null for a null name.
    UIBitmapButton* AddTriStateButton(int id, int x, int y, const char* name, const char* toolTip);
    /// A check box with its text, text height and colour; null bitmap names take the default
    /// "checkbox_1.bmp" and "checkbox_0.bmp". Its state is set before it has a parent, so the
    /// window hears nothing of it.
    UICheckBox* AddCheckBox(int id, int width, int height, const char* text, int x, int y, uint8_t checked,
                            const char* toolTip, int textHeight, uint32_t textColour, const char* checkedBitmap,
                            const char* uncheckedBitmap);
    /// A check box with the default bitmaps, its text in black at height 12.
    UICheckBox* AddPlainCheckBox(int id, int width, int height, const char* text, int x, int y, int checked,
                                 const char* toolTip);

    // ---- item names (windows/core/ItemNamePainters.cpp) ----
    /// Draws a text cut at the break positions: on one line when it is narrower than `width`,
    /// else over two lines `lineStep` + 1 apart (the first half a step higher), the second ending
    /// in "..." where the rest does not fit. The piece starting at `highlighted` takes its own
    /// colour; every piece has a light shadow. Returns x. (Also known as DrawNamePiecesFitted.)
    int DrawNameSegments(int x, int y, int width, const std::vector<size_t>& breaks, const char* text,
                         size_t highlighted, uint32_t highlightColour, uint32_t colour, int lineStep);
    /// An item's name and "obtained" count (message 696) fitted into `width`; returns x.
    int DrawObtainedItemText(int x, int y, int width, const CItemRecord& item, uint32_t colour, int lineStep);
    /// The width of the first `length` bytes of a text in font 0, height 12.
    int GetStringPrefixWidth(const char* text, int length);

    // ---- replay records (written only while a replay is recorded) ----
    void RecordReplayEvent(int32_t a, int32_t b, int32_t c, int32_t d);
    /// The record length; 14 without edit controls (nothing written), 0 when not recording.
    int RecordReplayEditTexts();
    void RecordReplayText(int32_t a, std::string_view text);
    void RecordReplayTextEvent(int32_t a, int32_t b, std::string_view text);
    void RecordReplayValues5(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
    /// The data length written, 0 for empty data or when not recording.
    int RecordReplayChunk(int subId, const std::vector<uint8_t>& data);
    /// Sets the texts of the child edit controls from a 902 payload (from its count field);
    /// the bytes consumed. Counts and lengths beyond the payload end it.
    int ApplyReplayEditTexts(const uint8_t* payload, size_t size);

    // ---- members, in the order of the original record ----
    UIWindow* m_parent = nullptr;
    int m_w = 0, m_h = 0;
    int m_x = 0, m_y = 0;
    std::unique_ptr<CDCBitmap> m_dc;
    int m_show = 1;
    int m_id = kNoWindowId;
    int m_state = 0;
    int m_targetAlpha = 255;
    uint32_t m_fadeStartTime = 0;
    int m_alpha = 255;
    uint8_t m_opaqueText = 0;
    uint32_t m_textBkColor = 0;
    int m_layer = 4;
    std::list<UIWindow*> m_children;
    int m_isDirty = 1;
    std::vector<RPQuad*> m_renderItems;
    int m_serial = 0;
    uint8_t m_isTextureWindow = 0;

    /// The 901 record of a drop on this window: window id −1 stands for this window's id.
    void RecordReplayItemEvent(int32_t a, int32_t b, const CDragInfo& drag, int windowId);

  private:
    std::unique_ptr<RPQuad> m_screenQuad;
};

// ---- colour codes and money ----

/// The first colour code ("^" and six hex digits, all before end) in [p, end), or end; null for
/// null. Stepped by whole characters.
const char* FindColorCode(const char* p, const char* end);
/// Past the code at p with its colour (0x00BBGGRR) in *colour; p itself when none is there.
const char* ParseColorCode(const char* p, const char* end, uint32_t* colour);
struct PriceColor {
    uint32_t text;
    uint32_t second; ///< 0xFFFFFFFF: none
};
PriceColor GetPriceColor(int64_t amount);

/// The frame of a `count`-frame motion shown at `now` when the motion runs once per `period` ms.
int SpriteFrameIndex(uint32_t now, int period, int count);

/// Service settings the text stepping reads: the code page, and the language object's stepping.
const char* UICharNext(const char* p, const char* end);
