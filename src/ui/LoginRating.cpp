/*
 * Draws the login screen's background from tiles with movable pictures over it, and lets the mouse
 * drag those pictures about. Reset puts the pieces back to their starting offsets for a service
 * type. DrawLoginRating first turns the mouse state into new offsets and then draws with them, so
 * a drag shows in the same call. It also leaves the tape's top edge in m_tapeTop, which
 * DrawCornerCode reads to decide whether its text appears, so the corner code has to be drawn
 * after it.
 */
#include "ui/LoginRating.h"

#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/Mouse.h"
#include "platform/text/Codepage.h"
#include "ui/Colours.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace {
constexpr float kDepth = 0.0999f;
constexpr char kCornerCode[] = "XXXXXXX-XXXXXXX-XXXXXXX-XXXXXXX-XXXXXXX";

/// The product truncated toward zero.
int Of(double factor, int unit) { return static_cast<int>(factor * unit); }

/// Offsets are 16-bit: a long drag stops at their limits instead of wrapping round.
int16_t Moved(int16_t offset, int delta) {
    const int v =
        std::clamp(static_cast<int>(offset) + delta, static_cast<int>(std::numeric_limits<int16_t>::min()),
                   static_cast<int>(std::numeric_limits<int16_t>::max()));
    return static_cast<int16_t>(v);
}

const std::string& UiFolder() {
    static const std::string folder = plat::codepage::K("유저인터페이스\\");
    return folder;
}

CTexture* Picture(const std::string& name) { return g_texMgr.GetTexture((UiFolder() + name).c_str(), false); }

void Quad(int left, int top, int right, int bottom, CTexture* texture) {
    static const float kWhole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    DrawRotatedTexture(plat::gfx::Rect{left, top, right, bottom}, 0.0f, kDepth, kArgbWhite, texture, kWhole);
}
} // namespace

// Types 2, 6 and 13, and any number outside 0 to 14, give false.
bool ServiceShowsLoginRating(int serviceType) {
    switch (serviceType) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 14:
        return true;
    default:
        return false;
    }
}

// Assigning a fresh object drops every dragged offset and the remembered mark size at once;
// service type 0 then starts with its left block 25 pixels higher.
void UILoginRating::Reset(int serviceType) {
    *this = UILoginRating();
    if (serviceType == 0)
        m_leftY = -25;
}

void UILoginRating::DrawLoginRating() {
    if (!g_renderer)
        return;
    const int W = g_renderer->GetWidth(), H = g_renderer->GetHeight();
    // The layout unit is a quarter of the width by a third of the height: 1024 x 768 gives c = 256
    // and a = 256. The division drops remainders, so at width 1366 four columns of 341 cover 1364
    // pixels.
    const int c = static_cast<int16_t>(W / 4), a = static_cast<int16_t>(H / 3);

    CTexture* mark = Picture("T_GameGrade.tga");
    // With no usable picture the last known size stays in force for the hit test and the drawing
    // below.
    if (mark && !mark->m_missingImage) {
        m_ratingMarkWidth = mark->m_updateWidth;
        m_ratingMarkHeight = mark->m_updateHeight;
    }
    // A coordinate of 0 counts as not placed yet: the mark then goes 10 pixels in from the right
    // edge and 10 down from the top.
    if (m_ratingMarkX == 0)
        m_ratingMarkX = W - m_ratingMarkWidth - 10;
    if (m_ratingMarkY == 0)
        m_ratingMarkY = 10;

    // While a window holds the mouse capture, its own drag must not move the pieces behind it.
    if (!g_windowMgr.GetCapture()) {
        const int mx = g_mouse.m_x, my = g_mouse.m_y;
        if (g_mouse.GetLBtn() == CMouse::BUTTON_PRESSED) {
            // Cleared on each press, so holding the button after a press on an empty spot moves
            // nothing. Where areas overlap, the later test wins.
            m_ratingPart = 0;
            if (m_ratingMarkX < mx && mx < m_ratingMarkX + m_ratingMarkWidth && m_ratingMarkY < my &&
                my < m_ratingMarkY + m_ratingMarkHeight)
                m_ratingPart = 3;
            if (Of(3.3, c) + m_labelX < mx && mx < Of(3.9, c) + m_labelX && Of(2.4, a) + m_labelY < my &&
                my < Of(2.8, a) + m_labelY)
                m_ratingPart = 2;
            if (Of(0.1, c) + m_leftX < mx && mx < Of(1.8, c) + m_leftX && Of(0.3, a) + m_leftY < my &&
                my < Of(1.2, a) + m_leftY)
                m_ratingPart = 1;
            if (g_serviceType != 0 && g_loginBackgroundVariant > 0 && Of(2.2, c) + m_serviceX < mx &&
                mx < Of(3.5, c) + m_serviceX && m_serviceY < my && my < m_serviceY + 3 * a)
                m_ratingPart = 5;
            // The tape is tested by height alone, as it spans the screen: with a = 256 and no
            // offset it is grabbed between y 691 and 768.
            if (Of(2.7, a) + m_tapeY < my && my < 3 * a + m_tapeY)
                m_ratingPart = 4;
        } else if (g_mouse.GetLBtn() == CMouse::BUTTON_HELD) {
            const int dx = g_mouse.m_dx, dy = g_mouse.m_dy;
            switch (m_ratingPart) {
            case 1:
                m_leftX = Moved(m_leftX, dx);
                m_leftY = Moved(m_leftY, dy);
                break;
            case 2:
                m_labelX = Moved(m_labelX, dx);
                m_labelY = Moved(m_labelY, dy);
                break;
            case 3:
                m_ratingMarkX += dx;
                m_ratingMarkY += dy;
                break;
            case 4:
                // The offset stops at 0, so the tape can be pulled down from its home position but
                // not above it.
                m_tapeY = std::max<int16_t>(Moved(m_tapeY, dy), 0);
                break;
            case 5:
                m_serviceX = Moved(m_serviceX, dx);
                if (g_serviceType == 0)
                    m_serviceX = std::max<int16_t>(m_serviceX, 0);
                break;
            case 6:
                m_extraX = Moved(m_extraX, dx);
                m_extraY = Moved(m_extraY, dy);
                break;
            default:
                break;
            }
        }
    }

    // The variant drawn when the configuration was read picks the second tile set now and then.
    const char* tile = g_serviceType != 0 && g_loginBackgroundVariant == 0 ? "T2_" : "T_";
    const std::string background = plat::codepage::K("배경");
    for (int k = 1; k <= 4; ++k)
        for (int r = 1; r <= 3; ++r) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%s%d-%d.bmp", tile, background.c_str(), r, k);
            // The first number in the file name is the row and the second the column: 2-3 lands at
            // x = 2c, y = a.
            const int x = (k - 1) * c, y = (r - 1) * a;
            Quad(x, y, x + c, y + a, Picture(name));
        }

    const std::string tape = plat::codepage::K("테입");
    const int tapeTop = Of(2.5, a) + m_tapeY;
    for (int n = 1; n <= 4; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "T_%s%d.tga", tape.c_str(), n);
        const int x = (n - 1) * c;
        Quad(x, tapeTop, x + c, 3 * a + m_tapeY, Picture(name));
    }
    // The offset alone can reach 32767, so adding the home position may pass the 16-bit range; 640
    // + 32767 is stored as 32767.
    m_tapeTop = static_cast<int16_t>(std::clamp(tapeTop, -32768, 32767));

    Quad(m_ratingMarkX, m_ratingMarkY, m_ratingMarkX + m_ratingMarkWidth, m_ratingMarkY + m_ratingMarkHeight,
         mark);

    const int labelLeft = Of(3.1, c) + m_labelX, labelTop = Of(2.4, a) + m_labelY;
    Quad(labelLeft, labelTop, labelLeft + c, labelTop + Of(0.5, a),
         Picture(plat::codepage::K("T_중력성인.tga")));

    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const int number = 2 * i + j + 1;
            const int left = Of(0.05, c) + m_leftX + j * c;
            const int top = Of(0.1, a) + m_leftY + i * a;
            // Pictures 1 and 2 form the upper row at full unit height; 3 and 4 sit one unit lower
            // at half height.
            const int height = number <= 2 ? a : Of(0.5, a);
            char name[32];
            std::snprintf(name, sizeof name, "T_R%d.tga", number);
            Quad(left, top, left + c, top + height, Picture(name));
        }
}

void UILoginRating::DrawCornerCode() {
    if (!g_renderer)
        return;
    const int W = g_renderer->GetWidth(), H = g_renderer->GetHeight();
    // The text stays hidden until the tape has been dragged down far enough. At height 768 the
    // tape's home top is 640, and 640 + 80 is below 768; from an offset of 48 the text is drawn.
    if (m_tapeTop + 80 < H)
        return;
    const int w = GetTextExtentOnBackBuffer(kCornerCode, 0, 0, 12, 0).cx;
    const int x = W - w - 100, y = H - 20;
    // Four black copies, each shifted by one pixel, make an outline; the white text must come last
    // to lie over them.
    for (const auto& d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        TextOutOnBackBuffer(x + d.first, y + d.second, kCornerCode, 0x000000);
    TextOutOnBackBuffer(x, y, kCornerCode, 0xFFFFFF);
}
