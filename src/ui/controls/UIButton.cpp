/*
 * Turns mouse events into button states and finished clicks, and draws those states in several
 * looks. A press takes the mouse capture and sets m_state to 2; with the capture held, moves
 * switch between 2 inside and 0 outside, and the release delivers a click only when it ends
 * inside. The drawing variants use m_state (0 normal, 1 hover, 2 pressed) as an index into bitmap
 * names and caption colours, with 3 for disabled. Sprite buttons look up their resources by name
 * at each draw and pass mouse events on to the top-level window.
 */
#include "ui/controls/UIButton.h"

#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "platform/text/Codepage.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateData.h"
#include "state/tables/ScriptAsk.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cmath>

namespace {
enum {
    // OnMouseMove sends this in place of a control id, with 1 or 0 as the value for hovering or
    // not.
    kHoverReport = 248,
    // DeliverClick treats a button with this id like the OK button and records the edit texts
    // first.
    kIdRecordsEdits = 298,
};

/// Caption colour pairs (GDI order) by look: the first colour is drawn first.
struct ColourPair {
    uint32_t first, second;
    bool shadowBelow; ///< first at +1 then the text at 0; else first at 0 then the text at +1
};
// Indexed by look, in the same order as m_state with 3 for disabled, so the order must not change.
// In GDI order the low byte is red: 0xC7A796 is red 0x96, green 0xA7, blue 0xC7.
constexpr ColourPair kCaptionColours[4] = {
    {0xD7D7D7, 0x000000, true},  // normal
    {0xC7A796, 0x000000, true},  // hover
    {0xFFFFFF, 0x000000, false}, // pressed
    {0xE2E2E2, 0x6F6F6F, false}, // disabled
};

CMode* CurrentMode() { return g_modeMgr.m_mode; }
} // namespace

CBitmapRes* GetUiBitmap(const std::string& name) {
    // Unset slots of m_bitmapNames arrive here as empty names and give null without a lookup.
    if (name.empty())
        return nullptr;
    return GetBitmapRes(ResolveUiPath(name.c_str()).c_str());
}

std::string UiName(const char* utf8Rest) { return UiFolderPrefix() + plat::codepage::K(utf8Rest); }

// ---------------------------------------------------------------- UIButton

void UIButton::Activate(bool on) {
    // Disabling also hides the button. To keep a disabled button visible, set m_disabled directly
    // or call SetShow(1) afterwards.
    m_disabled = on ? 0 : 1;
    Invalidate();
    SetShow(on ? 1 : 0);
}

void UIButton::SetState(int state) {
    m_state = state;
    Invalidate();
}

void UIButton::SetToolTip(const char* text) {
    // Null keeps the current tip; an empty string removes it.
    if (text)
        m_toolTip = text;
}

void UIButton::OnLBtnDown(int, int) {
    if (m_disabled)
        return;
    // The capture marks this button as the pressed one; OnMouseMove and OnLBtnUp compare against
    // it.
    g_windowMgr.SetCapture(this);
    m_state = 2;
    Invalidate();
}

// The second press of a quick pair counts as an ordinary press, so fast clicking yields one click
// per release. The qualified call bypasses any override of OnLBtnDown.
void UIButton::OnLBtnDblClk(int x, int y) { UIButton::OnLBtnDown(x, y); }

void UIButton::OnMouseMove(int x, int y) {
    if (m_disabled)
        return;
    // Outside wins over the capture: press, drag out and the state is 0; drag back in with the
    // capture still held and it is 2 again, not 1.
    const int state = !Inside(x, y) ? 0 : g_windowMgr.GetCapture() == this ? 2 : 1;
    if (state != m_state) {
        m_state = state;
        Invalidate();
    }
    // For these two parents the report goes out on each move, not just when the state changes, so
    // the receiver must accept repeats.
    if (m_parent &&
        (m_parent->m_id == kWndBasicInfo || m_parent == g_windowMgr.GetWindow(kWndButtonsOfBasic))) {
        const int hovering = m_state == 1 || m_state == 2 ? 1 : 0;
        m_parent->SendMsg(this, kMsgControl, kHoverReport, hovering, 0, 0);
    }
}

// Takes coordinates in the parent's space, as it compares them with m_x and m_y. It can only reset
// a state to 0; entering hover is left to OnMouseMove. A button at x 10 with width 20 still counts
// x 30 as inside.
void UIButton::TrackMouse(int x, int y) {
    // Both far edges count as inside here, unlike the local test of the other slots.
    const bool inside = x >= m_x && x <= m_x + m_w && y >= m_y && y <= m_y + m_h;
    if (!inside && m_state != 0) {
        m_state = 0;
        Invalidate();
    }
}

void UIButton::OnLBtnUp(int x, int y) {
    // A release without the capture belongs to a press that began elsewhere and must not count as
    // a click.
    if (m_disabled || g_windowMgr.GetCapture() != this)
        return;
    const bool inside = Inside(x, y);
    m_state = inside ? 1 : 0;
    Invalidate();
    // The state is settled and the capture released before the click goes out, because the
    // receiver may run any code, such as closing the window. Nothing here touches the button after
    // DeliverClick.
    g_windowMgr.ReleaseCapture();
    if (inside)
        DeliverClick();
}

void UIButton::DeliverClick() {
    if (!m_parent) {
        if (CMode* mode = CurrentMode())
            mode->SendMsg(0, m_id, m_userData, 0);
        return;
    }
    // A zero answer for the parent's window id swallows the click.
    if (!g_windowMgr.GetReplayOption(3, m_parent->m_id))
        return;
    // The texts are recorded before the message is sent, since its handler may change or clear the
    // edits.
    if (m_id == kCtlOk || m_id == kIdRecordsEdits)
        m_parent->RecordReplayEditTexts();
    m_parent->SendMsg(this, kMsgControl, m_id, m_userData, 0, 0);
}

// Runs at each hover and affects only close and minimise buttons with a parent. A minimise button
// outside the basic information window loses its tip.
void UIButton::RefreshFrameToolTip() {
    if (!m_parent || (m_id != kCtlClose && m_id != kCtlMinimise) || m_parent->m_id == kWndNavigationV4)
        return;
    if (m_id == kCtlMinimise && m_parent->m_id != kWndBasicInfo) {
        m_toolTip.clear();
        return;
    }
    // When the script gives no text the earlier tip stays.
    if (auto text = gametables::AskText(g_dataState.m_luaScript.get(), "GetBeHaviorOfWindow", "d>s",
                                        m_parent->m_id))
        m_toolTip = *text;
}

void UIButton::OnMouseHover(int x, int y) {
    RefreshFrameToolTip();
    if (m_disabled)
        return;
    // This call is virtual: a plain button updates its hover state here, while UISpriteButton's
    // override passes the move to the top-level window instead.
    OnMouseMove(x, y);
    if (m_toolTip.empty())
        return;
    // The balloon's anchor is 20 pixels above the button's top left corner, in screen coordinates.
    int sx = 0, sy = -20;
    LocalToScreen(&sx, &sy);
    if (CMode* mode = CurrentMode())
        mode->ShowHelpBalloon(m_toolTip.c_str(), sx, sy, 0xFFFFFFFFu, 0);
}

void UIButton::OnSetCursor(int x, int y) {
    if (m_disabled) {
        UIWindow::OnSetCursor(x, y);
        return;
    }
    if (CMode* mode = CurrentMode())
        mode->SetCursorAction(2);
}

void UIButton::OnDraw() {
    // A plain button paints nothing unless m_defaultLook is set.
    if (!m_defaultLook)
        return;
    static const char* const names[3] = {"sml_button_up.bmp", "sml_button_act.bmp", "sml_button_down.bmp"};
    if (m_state < 0 || m_state > 2)
        return;
    DrawBitmap(0, 0, GetUiBitmap(UiFolderPrefix() + names[m_state]), false);
    TextOut(0, 0, m_caption.c_str(), 0, 0, 12, 0, 0);
}

void UIButton::DrawCentredCaption(const std::string& caption, int look) {
    if (caption.empty() || look < 0 || look > 3)
        return;
    const int tw = GetTextWidth(caption.c_str(), 0, 0, 12, 0);
    const int th = GetTextHeight(caption.c_str(), 0, 0, 12, 0);
    // Half the spare space goes on each side, truncated toward 0: width 60 with text 25 gives x
    // 17. Text wider than the button gives a negative x and sticks out on both sides.
    const int x = static_cast<int>((m_w - tw) * 0.5), y = static_cast<int>((m_h - th) * 0.5);
    const ColourPair& c = kCaptionColours[look];
    // The later TextOut lies on top, so the order matters. Normal and hover put the text over a
    // light copy one pixel down and right; pressed and disabled put the second colour at that
    // shifted place, so the caption seems to move when pressed.
    if (c.shadowBelow) {
        TextOut(x + 1, y + 1, caption.c_str(), 0, 0, 12, c.first, 0);
        TextOut(x, y, caption.c_str(), 0, 0, 12, c.second, 0);
    } else {
        TextOut(x, y, caption.c_str(), 0, 0, 12, c.first, 0);
        TextOut(x + 1, y + 1, caption.c_str(), 0, 0, 12, c.second, 0);
    }
}

// ---------------------------------------------------------------- UIBasicButton

bool UIBasicButton::SetCaption(int width, const char* text) {
    if (!text)
        return false;
    Resize(width, m_h);
    m_basicCaption = text;
    // Width and caption are already replaced at this point; false only tells the caller that the
    // text does not fit.
    if (width < GetTextWidth(text, 0, 0, 12, 0))
        return false;
    Invalidate();
    return true;
}

void UIBasicButton::OnDraw() {
    static const char* const looks[4] = {"out", "over", "press", "disable"};
    ClearBitmap(kDCColorKey);
    // Disabled overrides the mouse state. A state outside 0..2 gives -1, which leaves the button
    // cleared.
    const int look = m_disabled ? 3 : m_state >= 0 && m_state <= 2 ? m_state : -1;
    if (look >= 0) {
        const std::string base = UiFolderPrefix() + "basic_interface\\btn_" + looks[look];
        DrawBitmap(0, 0, GetUiBitmap(base + "_left.bmp"), false);
        CBitmapRes* mid = GetUiBitmap(base + "_mid.bmp");
        // The last middle piece is aligned to the right end and may overlap its neighbour, so no
        // gap remains. Width 50 gives 38 / 6 + 1 = 7 pieces: six at x 6 to 36, the seventh at 38,
        // and the right end at 44.
        const int pieces = (m_w - 12) / 6 + 1;
        for (int i = 0; i < pieces; ++i)
            DrawBitmap(i + 1 == pieces ? m_w - 12 : 6 + 6 * i, 0, mid, false);
        DrawBitmap(m_w - 6, 0, GetUiBitmap(base + "_right.bmp"), false);
        DrawCentredCaption(m_basicCaption, look);
    }
    if (m_redrawParent == 1 && m_parent)
        m_parent->Invalidate();
}

// ---------------------------------------------------------------- UIBitmapButton

bool UIBitmapButton::SetBitmapName(const char* name, int which) {
    if (!name)
        return false;
    // The temporary path lives until GetBitmapRes returns, so its pointer is valid for the call.
    CBitmapRes* bitmap = GetBitmapRes(g_serviceType != 0 ? ResolveUiPath(name).c_str() : name);
    if (!bitmap)
        return false;
    // The size grows to the largest picture loaded so far: 40x20 followed by 44x18 gives 44x20.
    // The window itself is not resized; NewBitmapButton passes these numbers to Create.
    m_bitmapWidth = std::max(m_bitmapWidth, bitmap->GetWidth());
    m_bitmapHeight = std::max(m_bitmapHeight, bitmap->GetHeight());
    // Another value of which still counts toward the size and returns true, but stores no name.
    if (which >= 0 && which <= 3)
        m_bitmapNames[which] = name;
    return true;
}

CBitmapRes* UIBitmapButton::StateBitmap() {
    // Without a disabled picture a disabled button falls back to the one for its mouse state.
    // UIBmpTextButton::OnDraw has no such fallback.
    if (m_disabled && !m_bitmapNames[3].empty())
        return GetUiBitmap(m_bitmapNames[3]);
    if (m_state < 0 || m_state > 2)
        return nullptr;
    return GetUiBitmap(m_bitmapNames[m_state]);
}

void UIBitmapButton::OnDraw() {
    DrawBitmap(0, 0, StateBitmap(), false);
    if (m_redrawParent == 1 && m_parent)
        m_parent->Invalidate();
}

// ---------------------------------------------------------------- UIBmpTextButton

void UIBmpTextButton::SetCaption(const char* text) {
    m_text = text ? text : "";
    Invalidate();
}

void UIBmpTextButton::AddCaption(int key, int height, int colour, int weight, int shadow, int x, int y) {
    // Centring uses the text and button size of this moment, and the result is stored. Create and
    // SetCaption should come first, as a later caption does not move existing styles.
    if (x == -1000)
        x = static_cast<int>((m_w - GetTextWidth(m_text.c_str(), 0, 0, height, weight)) * 0.5);
    if (y == -1000)
        y = static_cast<int>((m_h - GetTextHeight(m_text.c_str(), 0, 0, height, weight)) * 0.5);
    // The first style added for a key wins; a second call with the same key changes nothing.
    for (const CaptionStyle& s : m_styles)
        if (s.key == key)
            return;
    // Weight and shadow are stored in 8 bits, so they must stay within 0..255.
    m_styles.push_back({key, x, y, height, static_cast<uint8_t>(weight), static_cast<uint32_t>(colour),
                        static_cast<uint8_t>(shadow)});
}

void UIBmpTextButton::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (m_disabled)
        DrawBitmap(0, 0, GetUiBitmap(m_bitmapNames[3]), false);
    else if (m_state >= 0 && m_state <= 2)
        DrawBitmap(0, 0, GetUiBitmap(m_bitmapNames[m_state]), false);
    if (!m_text.empty()) {
        const int key = m_disabled ? 3 : m_state;
        const auto style = std::find_if(m_styles.begin(), m_styles.end(),
                                        [key](const CaptionStyle& s) { return s.key == key; });
        // A state without its own style gets the standard centred caption in that state's colour
        // pair.
        if (style == m_styles.end()) {
            DrawCentredCaption(m_text, key);
        } else {
            const char* t = m_text.c_str();
            const int x = style->x, y = style->y, h = style->height;
            // Any key without one of the four shadows draws the text alone.
            if (style->shadow == 1 && key >= 0 && key <= 3) {
                // The pair supplies just its first colour and the offset; the text itself takes
                // the style's colour. As in DrawCentredCaption, pressed and disabled shift the
                // text by one pixel.
                const ColourPair& c = kCaptionColours[key];
                if (c.shadowBelow) {
                    TextOut(x + 1, y + 1, t, 0, 0, h, c.first, 0);
                    TextOut(x, y, t, 0, 0, h, style->colour, style->weight);
                } else {
                    TextOut(x, y, t, 0, 0, h, c.first, 0);
                    TextOut(x + 1, y + 1, t, 0, 0, h, style->colour, style->weight);
                }
            } else {
                TextOut(x, y, t, 0, 0, h, style->colour, style->weight);
            }
        }
    }
    if (m_redrawParent == 1 && m_parent)
        m_parent->Invalidate();
}

// ---------------------------------------------------------------- UISpriteButton

void UISpriteButton::SetSprite(const char* path) {
    if (!path)
        return;
    const std::string p = path;
    // Sprite paths are short file names; a path outside these bounds is no sprite's.
    if (p.size() < 3 || p.size() > 258)
        return;
    // Cuts the last three characters but keeps the dot, so "x.spr" yields "x.spr" and "x.act".
    const std::string base = p.substr(0, p.size() - 3);
    m_sprName = base + "spr";
    m_actName = base + "act";
    Invalidate();
}

void UISpriteButton::SetPalette(const char* name) {
    m_palName = name ? name : "";
    Invalidate();
}

const CSprImage* UISpriteButton::ClipImage(int action, int motion, int clip, const CSprClip** out) {
    auto* act = dynamic_cast<CActRes*>(InstanceCResMgr().Get(m_actName.c_str()));
    auto* spr = dynamic_cast<CSprRes*>(InstanceCResMgr().Get(m_sprName.c_str()));
    if (!act || !spr)
        return nullptr;
    const CMotion& m = act->GetMotion(action, motion);
    // Checked before GetClip so that an index past the end is not read. The caller must not pass a
    // negative clip.
    if (clip >= m.m_numClips)
        return nullptr;
    const CSprClip& c = m.GetClip(clip);
    *out = &c;
    // A negative sprite index marks a clip without an image; out has been set by then even though
    // null is returned.
    return c.sprIndex < 0 ? nullptr : spr->GetImage(c.clipType, c.sprIndex);
}

int UISpriteButton::GetFrameWidth(int action, int motion) {
    const CSprClip* clip = nullptr;
    const CSprImage* image = ClipImage(action, motion, 0, &clip);
    // The size comes from clip 0 alone, not from the extent of all clips.
    return image ? image->FullWidth() : 0;
}

int UISpriteButton::GetFrameHeight(int action, int motion) {
    const CSprClip* clip = nullptr;
    const CSprImage* image = ClipImage(action, motion, 0, &clip);
    return image ? image->FullHeight() : 0;
}

void UISpriteButton::DrawClip(int left, int top, const CSprImage* image, const CSprClip& clip,
                              const uint32_t* palette) {
    if (!m_dc || !image)
        return;
    CTexture* tex = nullptr;
    float uv[4] = {0, 0, 0, 0};
    // Images of clip type 0 need a texture made for the given palette: an existing one is reused,
    // otherwise one is added, and uv receives its place within the texture. Other types carry
    // their own texture and start at its corner.
    if (clip.clipType == 0) {
        if (!g_renderer)
            return;
        tex = g_renderer->FindSprTexture(image, palette, uv);
        if (!tex)
            tex = g_renderer->AddSprTexture(image, palette, uv);
    } else {
        tex = image->m_tex;
        uv[0] = uv[1] = 0;
    }
    if (!tex)
        return;
    const uint32_t colour = static_cast<uint32_t>(clip.a) << 24 | static_cast<uint32_t>(clip.r) << 16 |
                            static_cast<uint32_t>(clip.g) << 8 | clip.b;
    // uv is a fraction of the texture's size: 0.25 of a width of 256 is pixel 64.
    const int srcX = static_cast<int>(uv[0] * static_cast<float>(tex->m_w));
    const int srcY = static_cast<int>(uv[1] * static_cast<float>(tex->m_h));
    // The half-size flags become scale factors: 0 draws at 1x, 1 at 2x, which restores the full
    // width or height.
    m_dc->DrawTextureTinted(0, 0, m_w, m_h, tex, image->m_width, image->m_height,
                            static_cast<float>(image->m_isHalfW + 1), static_cast<float>(image->m_isHalfH + 1),
                            colour, clip.flags != 0, left, top, srcX, srcY);
}

void UISpriteButton::OnDraw() {
    auto* act = dynamic_cast<CActRes*>(InstanceCResMgr().Get(m_actName.c_str()));
    auto* spr = dynamic_cast<CSprRes*>(InstanceCResMgr().Get(m_sprName.c_str()));
    if (!act || !spr)
        return;
    const uint32_t* palette = spr->m_pal;
    // A named palette replaces the sprite's own only if it loads.
    if (!m_palName.empty())
        if (auto* pal = dynamic_cast<CPaletteRes*>(InstanceCResMgr().Get(m_palName.c_str())))
            palette = pal->m_pal1555;
    const CMotion& motion = act->GetMotion(m_action, m_motion);
    int firstX = 0, firstY = 0, firstW = 0, firstH = 0;
    bool haveFirst = false;
    for (int i = 0; i < motion.m_numClips; ++i) {
        const CSprClip& clip = motion.GetClip(i);
        if (clip.sprIndex == -1)
            continue;
        const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex);
        if (!image)
            continue;
        int left, top;
        if (!haveFirst) {
            // Set only once an image is found, so a skipped clip never becomes the anchor of the
            // others.
            haveFirst = true;
            firstX = clip.x, firstY = clip.y;
            firstW = image->FullWidth(), firstH = image->FullHeight();
            left = m_w / 2 - firstW / 2;
            top = m_h / 2 - firstH / 2;
        } else {
            // Later clips keep their offset from the first, which is centred. With m_w 100, firstW
            // 40 and firstX 5 the first starts at 30, and a clip with x 15 at 50 + 15 - 5 - 20 =
            // 40.
            left = m_w / 2 + clip.x - firstX - firstW / 2;
            top = m_h / 2 + clip.y - firstY - firstH / 2;
        }
        DrawClip(left, top, image, clip, palette);
    }
    // The motion advances once per draw, after drawing, so the speed follows how often the button
    // is redrawn. With four motions, 3 is followed by 0.
    if (m_animate) {
        ++m_motion;
        if (m_motion >= act->GetMotionCount(m_action))
            m_motion = 0;
        if (m_action >= act->GetActionCount())
            m_action = m_motion = 0;
    }
}

void UISpriteButton::OnLBtnDown(int x, int y) {
    UIButton::OnLBtnDown(x, y);
    // Adding m_x and m_y gives the parent's coordinates, which are the top window's when the
    // button sits directly in it. The test against this stops a top-level button from calling
    // itself forever.
    if (UIWindow* top = GetTopLevel(); top && top != this)
        top->OnLBtnDown(x + m_x, y + m_y);
}

void UISpriteButton::OnLBtnDblClk(int x, int y) {
    // The press is forwarded too, so the top window gets OnLBtnDown and then OnLBtnDblClk.
    OnLBtnDown(x, y);
    if (UIWindow* top = GetTopLevel(); top && top != this)
        top->OnLBtnDblClk(x + m_x, y + m_y);
}

// Does not call UIButton::OnMouseMove, so moves leave m_state alone; the sprite drawing does not
// read it.
void UISpriteButton::OnMouseMove(int x, int y) {
    if (UIWindow* top = GetTopLevel(); top && top != this)
        top->OnMouseMove(x + m_x, y + m_y);
}

void UISpriteButton::OnMouseHover(int x, int y) {
    UIButton::OnMouseHover(x, y);
    if (UIWindow* top = GetTopLevel(); top && top != this)
        top->OnMouseHover(x + m_x, y + m_y);
}

void UIHeadsprButton::OnDraw() {
    if (!m_dc)
        return;
    auto* act = dynamic_cast<CActRes*>(InstanceCResMgr().Get(m_actName.c_str()));
    auto* spr = dynamic_cast<CSprRes*>(InstanceCResMgr().Get(m_sprName.c_str()));
    if (!act || !spr)
        return;
    const CMotion& motion = act->GetMotion(m_action, 0);
    // The head is clip 1, so a motion with fewer than two clips has nothing to draw.
    if (motion.m_numClips < 2)
        return;
    const CSprClip& clip = motion.GetClip(1);
    const CSprImage* image = clip.sprIndex < 0 ? nullptr : spr->GetImage(clip.clipType, clip.sprIndex);
    if (!image)
        return;
    const uint32_t* palette = spr->m_pal;
    if (!m_palName.empty())
        if (auto* pal = dynamic_cast<CPaletteRes*>(InstanceCResMgr().Get(m_palName.c_str())))
            palette = pal->m_pal1555;
    // Drawn at the corner, not centred as in UISpriteButton::OnDraw, and without stepping the
    // motion.
    DrawClip(0, 0, image, clip, palette);
}

// Filling with the colour key leaves nothing to see, while the inherited mouse handling still
// works.
void UINoneVisibleButton::OnDraw() { ClearBitmap(kDCColorKey); }

UIBitmapButton* NewBitmapButton(const std::string& normal, const std::string& hover, const std::string& pressed,
                                int id, int fallbackW, int fallbackH) {
    auto* b = new UIBitmapButton();
    b->SetBitmapName(normal.c_str(), 0);
    b->SetBitmapName(hover.c_str(), 1);
    b->SetBitmapName(pressed.c_str(), 2);
    // The pictures must be named before Create, which takes its size from them. Width and height
    // fall back separately, when no picture gave a value for that side.
    b->Create(b->m_bitmapWidth ? b->m_bitmapWidth : fallbackW, b->m_bitmapHeight ? b->m_bitmapHeight : fallbackH);
    b->m_id = id;
    return b;
}

UIBitmapButton* AddBitmapButton(UIWindow* parent, const std::string& normal, const std::string& hover,
                                const std::string& pressed, int id, int x, int y, int fallbackW, int fallbackH) {
    UIBitmapButton* b = NewBitmapButton(normal, hover, pressed, id, fallbackW, fallbackH);
    // NewBitmapButton returns a button without a parent; here it is positioned first and then
    // attached.
    b->Move(x, y);
    parent->AddChild(b);
    return b;
}
