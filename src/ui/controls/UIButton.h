#pragma once
/// The push button of the window system and its drawing variants: a child window that follows
/// the mouse through normal, hover and pressed states and reports a completed click (press and
/// release inside) to its parent as message 6 with its control id and user data.
#include "ui/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class CBitmapRes;

/// The interface bitmap of a name under the interface folder, through the skin resolver.
CBitmapRes* GetUiBitmap(const std::string& name);
/// The interface folder prefix followed by a name written in UTF-8 (Korean names of the data).
std::string UiName(const char* utf8Rest);

class UIButton : public UIWindow {
  public:
    UIButton() = default;

    /// Enabled: the button shows again; disabled: it hides as well.
    virtual void Activate(bool on);

    void SetState(int state);
    void SetToolTip(const char* text);

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void TrackMouse(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;

    std::string m_caption;
    std::string m_toolTip;
    uint8_t m_disabled = 0;
    uint8_t m_defaultLook = 0;
    int32_t m_userData = 0;

  protected:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h; }
    /// Sends message 6 to the parent, or to the current mode without one.
    void DeliverClick();
    /// The close and minimise buttons ask the scripts what their window does.
    void RefreshFrameToolTip();
    /// The caption centred in the button, in the colour pair of the look (3: disabled).
    void DrawCentredCaption(const std::string& caption, int look);
};

/// A button framed by three bitmap pieces (left, tiled middle, right), 20 pixels high.
class UIBasicButton : public UIButton {
  public:
    UIBasicButton() { m_h = 20; }
    /// Resizes to `width` and stores the caption; false (not redrawn) when the caption is wider.
    bool SetCaption(int width, const char* text);
    void OnDraw() override;

    std::string m_basicCaption;
    uint8_t m_redrawParent = 0;
};

/// A button drawn from one bitmap per state (normal, hover, pressed, disabled).
class UIBitmapButton : public UIButton {
  public:
    /// which: 0 normal, 1 hover, 2 pressed, 3 disabled. False when the bitmap cannot be loaded.
    bool SetBitmapName(const char* name, int which);
    void OnDraw() override;

    int m_bitmapWidth = 0, m_bitmapHeight = 0;
    std::string m_bitmapNames[4];
    uint8_t m_redrawParent = 0;

  protected:
    /// The bitmap of the state, or of the disabled look when disabled and named.
    CBitmapRes* StateBitmap();
};

/// A bitmap button of three pictures (normal, hover, pressed) and its pictures' size; a side its
/// picture does not give is `fallbackW` or `fallbackH` wide.
UIBitmapButton* NewBitmapButton(const std::string& normal, const std::string& hover, const std::string& pressed,
                                int id, int fallbackW, int fallbackH);
/// The same, placed at (x, y) in `parent`.
UIBitmapButton* AddBitmapButton(UIWindow* parent, const std::string& normal, const std::string& hover,
                                const std::string& pressed, int id, int x, int y, int fallbackW, int fallbackH);

/// A bitmap button with a caption styled per state.
class UIBmpTextButton : public UIBitmapButton {
  public:
    struct CaptionStyle {
        int key, x, y, height;
        uint8_t weight;
        uint32_t colour;
        uint8_t shadow;
    };
    /// x or y of -1000 centres the current caption on that axis; an existing key is kept.
    void AddCaption(int key, int height, int colour, int weight, int shadow, int x, int y);
    void SetCaption(const char* text);
    void OnDraw() override;

    std::string m_text;
    std::vector<CaptionStyle> m_styles;
};

/// A button showing a motion of a sprite, clickable and draggable as part of its window.
class UISpriteButton : public UIButton {
  public:
    /// The sprite file's path ("...spr"): sprite and action names share its base.
    void SetSprite(const char* path);
    void SetPalette(const char* name);
    int GetFrameWidth(int action, int motion);
    int GetFrameHeight(int action, int motion);

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;

    int m_action = 0;
    int m_motion = 0;
    int m_animate = 0;
    std::string m_sprName, m_actName, m_palName;

  protected:
    /// The image of clip `clip` of the motion and the clip itself; null when missing.
    const class CSprImage* ClipImage(int action, int motion, int clip, const struct CSprClip** out);
    void DrawClip(int left, int top, const CSprImage* image, const CSprClip& clip, const uint32_t* palette);
};

/// Draws the head layer (clip 1 of motion 0) of the current action.
class UIHeadsprButton : public UISpriteButton {
  public:
    void OnDraw() override;
};

/// A transparent click area.
class UINoneVisibleButton : public UIButton {
  public:
    void OnDraw() override;
};
