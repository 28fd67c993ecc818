#pragma once
/// The movable top-level window nearly every game window is built on: dragging (half
/// transparent while dragged), snapping to screen edges and neighbours, group moves with the
/// basic-information window, Enter and Escape as control events, item-link routing, and the
/// shared painters (sysbox frames, item icons with their counts).
#include "ui/UIWindow.h"

#include <cstdint>

class CItemRecord;
class UIBitmapButton;

class UIFrameWnd : public UIWindow {
  public:
    explicit UIFrameWnd(bool textureWindow = false);
    ~UIFrameWnd() override;

    bool IsRaisedOnClick() override { return true; }
    /// Moves, then snaps.
    void Move(int x, int y) override;
    void SavePosition() override;
    /// Saved position plus (dx, dy); no snapping.
    void MoveFromSavedPosition(int dx, int dy) override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int /*x*/, int /*y*/) override {}
    void OnLBtnUp(int x, int y) override;
    void SnapToScreen() override;
    /// 0 Enter and 1 Escape become message 6 of their control ids; 98 opens a linked item.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override { return {}; }
    int GetWindowType() override { return 1; }

    // ---- title-bar buttons ----
    /// The base button at (3, 3), without a control id.
    UIBitmapButton* AddBaseButton();
    /// The close button (control id 178) at (width - 14, 3); width 0: the window's.
    UIBitmapButton* AddCloseButton(const char* toolTip, int width);
    /// The minimise button (control id 179) at (width - 28, 3); width 0: the window's.
    UIBitmapButton* AddMiniButton(const char* toolTip, int width);

    // ---- painters (FramePainters.cpp) ----
    /// The default sysbox pieces around a body of the colour chip (2, 2); w or h 0: the window's.
    void DrawSysBox(int x, int y, int w, int h);
    /// Body first (tiled with prefix "bg.bmp" or the colour chip), then the pieces; w or h <= 0:
    /// the window's. A null prefix is the default one.
    void DrawSysBoxStyled(const char* prefix, int x, int y, int w, int h, int tiledBody);
    /// The pieces, then the body in `colour` (0x00BBGGRR) when useColour is set, else the chip's.
    void DrawSysBoxFilled(const char* prefix, int x, int y, int w, int h, uint32_t colour, int useColour);

    // ---- standard furniture (windows/core/FrameHelpers.cpp) ----
    /// A button of "<name>_1.bmp", "_2.bmp", "_3.bmp", under the interface folder when inFolder
    /// is set (else the name is a whole path); null for a null name.
    UIBitmapButton* AddNumberedButton(int id, int x, int y, const char* name, const char* toolTip, int inFolder);
    /// The title bar across the width (0: the window's): both ends, the middle piece's copies
    /// between them, the title with a white shadow 13 pixels above the bar's bottom, and the
    /// system icon when asked. Returns the middle piece's height (0 without one).
    int DrawTitleBar(int withSystemIcon, const char* title, int width);
    /// From `top` down: the named bitmap, or with an empty name a body of colour chip (2, 2) in a
    /// rounded outline of chip (14, 6); width 0: the window's.
    void DrawBackground(int top, int width, const char* bitmapName);
    /// `rows` bars of a style (0: the pieces without a number) stacked from the bottom edge by
    /// the left end's height, across the width (0: the window's). Returns the middle piece's
    /// height (0 without one).
    int DrawButtonBar(int style, int width, int rows);

    /// The garment layer of a character (frame `frame` of `action`, its first sprite layer):
    /// queued for the screen at (x, y), or drawn into the bitmap offset by the layer. Nothing for
    /// a garment id of 0 or below or without its files. (windows/core/EquipPicture.cpp)
    void DrawSpriteLayer(int job, int sex, int garment, int x, int y, int queued, int action, int frame);

    // ---- item names (windows/core/ItemNamePainters.cpp) ----
    /// The item's display name on one line, each piece in its colour; the total width. Font and
    /// height are not used: names are drawn in font 0, height 12.
    int DrawItemName(int x, int y, const CItemRecord& item, uint32_t colour, int font, int height,
                     int withSlotCount);
    /// The item's display name fitted into `width` (two lines, "..."); returns x.
    int DrawItemNameFitted(int x, int y, int width, const CItemRecord& item, int font, int height, int lineStep);
    void DrawItemIcon(int x, int y, const CItemRecord& item, int forceIdentified);
    void DrawItemIconByName(int x, int y, const char* itemId, int identified);
    void DrawItemIconWithCount(int x, int y, const CItemRecord& item, int forceIdentified, int compact);
    void DrawItemIconGreyWithCount(int tint, int x, int y, const CItemRecord& item, int identified,
                                   int compact);
    void DrawItemWinMid(int x, int y);
    void DrawNewItemMark(int x, int y);

    int m_dragOriginX = 0, m_dragOriginY = 0;
    /// Starts a drag at (x, y) of the window: raised among the recent windows, the mouse captured,
    /// the screen point and the window's place kept. The caller fades and anchors.
    void BeginDrag(int x, int y);
    /// Written before every read (drag start, SavePosition).
    int m_savedX = 0, m_savedY = 0;
    int m_enterControlId = kNoWindowId;
    int m_escapeControlId = kNoWindowId;

  private:
    void DrawSysBoxPieces(const std::string& prefix, int x, int y, int w, int h);
    void FillSysBoxBody(int x, int y, int w, int h, uint32_t colour);
    void DrawItemCount(int x, int y, int count, int compact);
};

/// An x of the 640-pixel-wide reference layout on the current screen.
int ScreenCenteredX(int x);
/// A y of the 480-pixel-high reference layout on the current screen.
int ScreenCenteredY(int y);
/// Job ids of monsters: 1001 to 3998 and 20021 to 31999.
bool IsMonsterJob(int job);
