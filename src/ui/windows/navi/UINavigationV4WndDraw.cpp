// The navigation window's painting: compact box, guidance view, map-pick view and the preview.
#include "3dlib/Texture.h"
#include "app/Mouse.h"
#include "data/tables/MsgString.h"
#include "navi/NavigationMgr.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateMap.h"
#include "state/GameStateSprites.h"
#include "ui/TextLayout.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/navi/UINavigationV4Wnd.h"

#include <algorithm>
#include <array>

namespace {
// The opaque alpha byte is OR-ed onto 24-bit colours for the box fills; kWhiteText goes to the
// text calls without it.
constexpr uint32_t kDrawOpaque = 0xFF000000u;
constexpr uint32_t kGrey = kDrawOpaque | 0xCCCCCC;
constexpr uint32_t kWhiteText = 0xFFFFFF;
constexpr uint32_t kCrossHair = 0xFFAA2200u;
constexpr uint32_t kPathPoint = kDrawOpaque | 0xF0F00A;
/// The guidance, map-pick and picture area below the top row.
constexpr int kPictureLeft = 3, kPictureTop = 46, kPictureSide = 266;
/// The buffers of the manager's text builders, in their order.
enum { kStepMapName, kStepPlain, kDestination, kStepText, kDestinationShort };

std::string DrawNavi3(const char* file) { return UiFolderPrefix() + "navigation_interface3\\" + file; }

CBitmapRes* UiBitmap(const std::string& name) { return GetUiBitmap(name); }

// An empty name gives null without asking the resource manager, and the dynamic_cast gives null
// for a resource of another type, so callers need just one null check.
template <class T> T* Fetch(const std::string& name) {
    return name.empty() ? nullptr : dynamic_cast<T*>(InstanceCResMgr().GetByString(name));
}

// A texture can be larger than the picture in it: a positive update size is the part in use,
// otherwise the whole texture counts.
int UsedWidth(const CTexture* t) { return t->m_updateWidth > 0 ? t->m_updateWidth : t->m_w; }
int UsedHeight(const CTexture* t) { return t->m_updateHeight > 0 ? t->m_updateHeight : t->m_h; }

/// Draws a texture into a window's bitmap stretched to w × h at (x, y), tinted by an ARGB colour.
void DrawTexture(UIWindow& w, CTexture* texture, int x, int y, int width, int height, uint32_t colour) {
    if (!w.m_dc || !texture || texture->m_missingImage)
        return;
    const int tw = UsedWidth(texture), th = UsedHeight(texture);
    if (tw <= 0 || th <= 0 || width <= 0 || height <= 0)
        return;
    // The scale is target size over used size, so a picture with 128 used pixels drawn 40 wide
    // gets 0.3125.
    w.m_dc->DrawTextureTinted(0, 0, w.m_w, w.m_h, texture, tw, th,
                              static_cast<float>(width) / static_cast<float>(tw),
                              static_cast<float>(height) / static_cast<float>(th), colour, false, x, y, 0, 0);
}

/// The offsets that centre the clips of a motion in a w × h box at scale 1; false when the motion
/// shows nothing.
bool FitMotion(const CSprRes& sprite, const CMotion& motion, int w, int h, int* ox, int* oy) {
    // Builds the union of the clip rectangles, taking each clip's x and y as the centre of its
    // image. A single 50 × 80 image at (0, -40) spans -25..25 and -80..0; in a 116 × 116 box that
    // gives ox = 25 + 33 = 58 and oy = 80 + 18 = 98.
    bool any = false;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < motion.m_numClips; ++i) {
        const CSprClip& c = motion.GetClip(i);
        // Clips with a negative sprite index or no image are skipped, so they cannot widen the
        // box.
        const CSprImage* img = c.sprIndex < 0 ? nullptr : sprite.GetImage(c.clipType, c.sprIndex);
        if (!img)
            continue;
        const int l = c.x - img->FullWidth() / 2, t = c.y - img->FullHeight() / 2;
        const int r = l + img->FullWidth(), b = t + img->FullHeight();
        if (!any)
            minX = l, minY = t, maxX = r, maxY = b, any = true;
        else
            minX = std::min(minX, l), minY = std::min(minY, t), maxX = std::max(maxX, r),
            maxY = std::max(maxY, b);
    }
    // On false the two offsets stay unwritten, so the caller must not use them.
    if (!any || w <= 0 || h <= 0)
        return false;
    *ox = -minX + (w - (maxX - minX)) / 2;
    *oy = -minY + (h - (maxY - minY)) / 2;
    return true;
}

/// The offset that puts a layer's first attach point on the body's.
void AttachOffset(const CMotion& body, const CMotion& layer, int* dx, int* dy) {
    *dx = *dy = 0;
    // Without an attach point on both sides the offset stays (0, 0). With the body's at (3, -60)
    // and the layer's at (1, -20) the layer moves by (2, -40).
    if (body.m_attachInfo.empty() || layer.m_attachInfo.empty())
        return;
    *dx = body.m_attachInfo.front().x - layer.m_attachInfo.front().x;
    *dy = body.m_attachInfo.front().y - layer.m_attachInfo.front().y;
}
} // namespace

// Paints one of four views: compact, guidance, map pick or preview. The first three return early,
// so the order of the tests decides; the compact flag wins over whatever list view is set.
void UINavigationV4Wnd::OnDraw() {
    CNavigationMgr& nav = g_navigationMgr;
    const auto& texts = nav.m_textBuffers;
    if (nav.m_compactView) {
        // The black box inside the white one leaves a one-pixel frame at the sides and bottom and
        // a 17-pixel white strip on top for the title.
        FillRoundBox(0, 0, kCompactWidth, kCompactHeight, kDrawOpaque | 0xFFFFFF);
        FillRoundBox(1, 17, 132, 43, kDrawOpaque);
        TextOut(3, 3, GetMsgString(2221), 0, 0, 12, 0, 0);
        if (!texts[kStepPlain].empty()) {
            DrawBitmap(2, 18, UiBitmap(DrawNavi3("ico_destination.bmp")), true);
            TextOut(5, 21, texts[kStepText].c_str(), 0, 0, 12, kWhiteText, 1);
            TextOut(5, 40, texts[kDestinationShort].c_str(), 0, 0, 12, kWhiteText, 1);
        }
        return;
    }
    const int top = DrawTitleBar(1, GetMsgString(2221), 0);
    DrawBackground(top, 0, "");
    DrawButtonBar(0, 0, 1);
    FillBox(0, 43, kWidth, 1, kGrey);
    DrawBitmap(0, m_h - 24, UiBitmap(DrawNavi3("bg_down.bmp")), false);

    // Both conditions are needed: list view 1 in another state falls through to the preview at the
    // end.
    if (nav.m_state == 2 && nav.m_listView == 1) {
        FillBox(1, 44, 270, 270, kGrey);
        DrawMapPicture(kPictureLeft, kPictureTop, kPictureSide);
        TextOut(10, 48, texts[kStepMapName].c_str(), 0, 0, 12, kWhiteText, 1);
        TextOut(10, 68, texts[kStepPlain].c_str(), 0, 0, 12, kWhiteText, 1);
        DrawPathPoints(kPictureLeft, kPictureTop, kPictureSide);
        DrawPlayerLocation(kPictureLeft, kPictureTop, kPictureSide);
        TextOut(10, m_h - 42, texts[kDestination].c_str(), 0, 0, 12, kWhiteText, 1);
        return;
    }
    if (nav.m_listView == 2) {
        FillBox(1, 44, 270, 270, kGrey);
        DrawMapPicture(kPictureLeft, kPictureTop, kPictureSide);
        const NaviSearchResult target = nav.GetRouteTarget();
        // The destination map is asked for only when the target has a record; without one both
        // name lines are left out.
        if (const CNavi_Map* map = target.HasRecord() ? target.GetDestinationMap() : nullptr) {
            TextOutOutlined(9, 50, map->GetDisplayName().c_str(), 0, kWhiteText, 0, 0, 11, 0);
            TextOutOutlined(9, 65, map->GetName().c_str(), 0, kWhiteText, 0, 0, 11, 0);
        }
        // The deadline starts at 0, so the hint stays hidden until a later time has been set.
        if (plat::TimeMs() < m_hintDeadline) {
            DrawTexture(*this, g_texMgr.GetTexture(DrawNavi3("back.bmp").c_str(), false), 12, 272, m_w - 24,
                        30, 0x66FFFFFFu);
            if (CTexture* mouse = g_texMgr.GetTexture(DrawNavi3("icon_mouse.bmp").c_str(), false))
                DrawTexture(*this, mouse, 18, 277, UsedWidth(mouse), UsedHeight(mouse), 0xFFFFFFFFu);
            std::vector<std::string> lines;
            WrapTextToLines(GetMsgString(3215), lines, 38);
            const int n = static_cast<int>(lines.size());
            // Centres lines of 14 pixels on y = 287, the middle of the 30-pixel strip that starts
            // at 272. One line starts at 7 * 40 = 280; two start at 273 and 287.
            for (int i = 0; i < n; ++i)
                TextOutOutlined(42, 7 * (41 - n) + 14 * i, lines[static_cast<size_t>(i)].c_str(), 0,
                                kWhiteText, 0, 0, 11, 0);
        }
        int mx = g_mouse.GetX(), my = g_mouse.GetY();
        int sx = 0, sy = 0;
        // Converting the window's own origin gives its screen position; subtracting that turns the
        // mouse position into window coordinates.
        LocalToScreen(&sx, &sy);
        mx -= sx, my -= sy;
        // The axes are tested separately, so a pointer beside the picture but level with it still
        // draws the horizontal line.
        if (mx >= 4 && mx <= 268)
            FillBox(mx, kPictureTop, 2, kPictureSide, kCrossHair);
        if (my >= 47 && my <= 311)
            FillBox(kPictureLeft, my, kPictureSide, 2, kCrossHair);
        return;
    }
    FillBox(138, 44, 1, 270, kGrey);
    FillBox(139, 242, 132, 1, kGrey);
    DrawBitmap(5, 46, UiBitmap(DrawNavi3("bg_dot.bmp")), false);
    const std::string background = UiFolderPrefix() + "Anibackgraund.bmp";
    // Kinds 2 and 3 show a figure with a 40-pixel map over its lower right corner, so the map has
    // to be drawn after the figure. Other kinds show just the map, at 100 pixels.
    switch (nav.GetRouteTarget().kind) {
    case 2:
        DrawNpcFigure(147, 45, 116, 116, background.c_str());
        DrawMapPicture(227, 120, 40);
        break;
    case 3:
        DrawSpriteToBitmap(nav.PreviewSprite(), nav.PreviewAction(), 147, 45, 116, 116, 1500, true,
                           UiBitmap(background));
        DrawMapPicture(227, 120, 40);
        break;
    default:
        DrawMapPicture(155, 60, 100);
        break;
    }
    // The labels come last so that they lie on top of the pictures.
    DrawLabels(nav.m_previewMode);
}

void UINavigationV4Wnd::DrawMapPicture(int x, int y, int size) {
    CTexture* picture = g_navigationMgr.PreviewPicture();
    if (!picture)
        return;
    // The black box goes down first, so anything the picture leaves uncovered shows black instead
    // of what was painted before.
    FillBox(x, y, size, size, kDrawOpaque);
    DrawTexture(*this, picture, x, y, size, size, 0xFFFFFFFFu);
}

void UINavigationV4Wnd::DrawPathPoints(int x, int y, int size) {
    const auto& points = g_navigationMgr.m_picturePath;
    if (points.empty())
        return;
    // The factor is 1/128: path points lie on a 128 × 128 grid whatever size the picture is drawn
    // at. At size 266 the scale is 2.078125, so a point at 64 lands 133 pixels into the picture.
    const float scale = static_cast<float>(size) * 0.0078125f;
    for (const auto& [px, py] : points)
        FillBox(static_cast<int>(static_cast<float>(px) * scale + static_cast<float>(x)),
                static_cast<int>(static_cast<float>(py) * scale + static_cast<float>(y)), 2, 2, kPathPoint);
    // The path's last point gets the destination icon, drawn after the dots so it covers them.
    // Calling back() relies on the empty check above.
    const auto [lx, ly] = points.back();
    DrawBitmap(static_cast<int>(static_cast<float>(lx) * scale + static_cast<float>(x) - 8.0f),
               static_cast<int>(static_cast<float>(ly) * scale + static_cast<float>(y) - 21.0f),
               UiBitmap(DrawNavi3("ico_destination.bmp")), true);
}

void UINavigationV4Wnd::DrawPlayerLocation(int x, int y, int size) {
    int cx = 0, cy = 0;
    if (!g_navigationMgr.GetPlayerCell(cx, cy))
        return;
    // The conversion gets the same size the picture was drawn with and returns a position inside
    // the picture, so x and y are added afterwards. A different size here would put the marker off
    // the map.
    const auto [px, py] = g_navigationMgr.MapCellToPictureByName(g_mapState.m_curMapName, cx, cy, size);
    DrawBitmap(x + px - 9, y + py - 17, UiBitmap(DrawNavi3("ico_location.bmp")), true);
}

void UINavigationV4Wnd::DrawLabels(int style) {
    for (const NaviLabel& label : g_navigationMgr.m_labels) {
        if (label.style != style)
            continue;
        // The text is drawn twice: first one pixel right and down in colour as a shadow, then in
        // place in secondColour. Swapping the calls would put the shadow over the text.
        TextOut(label.x + 1, label.y + 1, label.text.c_str(), 0, 0, 12, label.colour, 0);
        TextOut(label.x, label.y, label.text.c_str(), 0, 0, 12, label.secondColour, 0);
    }
}

// Builds a character from layers: robe, body, head, then up to three accessories, each painted
// over the ones before. The first frame of the body's action 0 sets the position, and the other
// layers reuse its offsets.
void UINavigationV4Wnd::DrawNpcFigure(int x, int y, int w, int h, const char* background) {
    CNavigationMgr& nav = g_navigationMgr;
    const NaviSearchResult target = nav.GetRouteTarget();
    const CNavi_Object* npc = target.GetObjectRecord();
    if (!npc)
        return;
    // The pick values are read by position: job, sex, body palette, head, head palette, three
    // accessory views and the robe at index 8.
    const auto& p = npc->GetPickValues();
    const int job = p[0], sex = p[1], bodyPalette = p[2], palette = p[4], robe = p[8];
    int head = p[3];
    // Job 0 has no parts to put together, so the manager's preview sprite is drawn as a single
    // figure.
    if (job == 0) {
        DrawSpriteToBitmap(nav.PreviewSprite(), nav.PreviewAction(), x, y, w, h, 1500, true,
                           UiBitmap(background));
        return;
    }
    CActRes* bodyAct = Fetch<CActRes>(g_spriteState.GetBodyActName(job, sex, 0));
    CSprRes* bodySpr = Fetch<CSprRes>(g_spriteState.GetBodySprName(job, sex, 0));
    // Without a usable body nothing is drawn, not even the background, because all positions
    // depend on it.
    if (!bodyAct || !bodySpr || bodyAct->GetAction(0).empty() || !m_dc)
        return;
    const CMotion& body = bodyAct->GetAction(0).front();
    int ox = 0, oy = 0;
    if (!FitMotion(*bodySpr, body, w, h, &ox, &oy))
        return;
    oy += 10;
    // The background is centred on the figure's origin (ox, oy), not on the box, so it moves with
    // the figure; the shift by 10 above must therefore come first.
    if (CBitmapRes* back = UiBitmap(background); back && back->GetData())
        m_dc->PutPixels(x + ox - back->GetWidth() / 2, y + oy - back->GetHeight() / 2, back->GetWidth(),
                        back->GetHeight(), back->GetData(), 1);
    // The box is cut to the window. If x were -5, box.left would be 0 and the draw call below
    // would take 5 off ox, which keeps the figure at the same place in the window.
    const plat::gfx::Rect box{std::max(x, 0), std::max(y, 0), std::min(x + w, m_w), std::min(y + h, m_h)};
    if (box.Empty())
        return;
    // A layer with a missing file or an empty action 0 is left out and the rest of the figure is
    // still drawn.
    auto draw = [&](CActRes* act, CSprRes* spr, const uint32_t* pal, bool attached) {
        if (!act || !spr || act->GetAction(0).empty())
            return;
        const CMotion& motion = act->GetAction(0).front();
        int dx = 0, dy = 0;
        if (attached)
            AttachOffset(body, motion, &dx, &dy);
        m_dc->DrawMotionTextured(box.left, box.top, box.Width(), box.Height(), spr, &motion,
                                 ox + dx - (box.left - x), oy + dy - (box.top - y), 1.0f, pal);
    };
    // Gives null when the palette cannot be fetched, the same value that layers without a palette
    // pass.
    auto paletteOf = [](const std::string& name) -> const uint32_t* {
        CPaletteRes* res = Fetch<CPaletteRes>(name);
        return res ? res->m_pal1555 : nullptr;
    };
    if (robe != 0)
        draw(Fetch<CActRes>(g_spriteState.GetRobeActName(job, sex, robe, false)),
             Fetch<CSprRes>(g_spriteState.GetRobeSprName(job, sex, robe, false)), nullptr, false);
    draw(bodyAct, bodySpr,
         bodyPalette > 0 ? paletteOf(g_spriteState.GetBodyPaletteName(job, sex, bodyPalette, 0)) : nullptr,
         false);
    // The act name call gets a copy, so head still holds the picked value for the sprite name,
    // whatever the call does with its argument. The accessory loop resets style for the same
    // reason.
    int headStyle = head;
    const std::string headAct = g_spriteState.GetHeadActName(job, sex, headStyle);
    const std::string headSpr = g_spriteState.GetHeadSprName(job, sex, head);
    draw(Fetch<CActRes>(headAct), Fetch<CSprRes>(headSpr),
         palette > 0 ? paletteOf(g_spriteState.GetHeadPaletteName(head, job, sex, palette)) : nullptr, true);
    // A view of 0 is an empty slot. The order of the three values is also the paint order.
    for (int view : {p[5], p[6], p[7]}) {
        if (view == 0)
            continue;
        int style = head;
        const std::string act = g_spriteState.GetAccessoryActName(job, sex, style, view);
        style = head;
        const std::string spr = g_spriteState.GetAccessorySprName(job, sex, style, view);
        draw(Fetch<CActRes>(act), Fetch<CSprRes>(spr), nullptr, true);
    }
}
