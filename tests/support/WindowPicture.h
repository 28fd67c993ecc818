#pragma once
/// What a window's golden-image tests share: its picture as it goes on the screen, and the font
/// files its text was drawn with (a golden image names them, so that another font is told apart
/// from a drawing fault).
#include "Golden.h"
#include "platform/text/Gdi.h"
#include "ui/UIWindow.h"
#include "3dlib/Font.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vel::test::golden {

/// The window's device pixels, every one opaque (text leaves the alpha byte 0).
inline Image WindowPixels(UIWindow& w) {
    Image img{w.m_w, w.m_h, {}};
    img.pixels.reserve(static_cast<size_t>(w.m_w) * static_cast<size_t>(w.m_h));
    for (int i = 0; i < w.m_w * w.m_h; ++i)
        img.pixels.push_back(w.m_dc->GetPixels()[i] | 0xFF000000u);
    return img;
}

/// The window with its children composed into its picture.
inline Image ComposedPicture(UIWindow& w) {
    w.InvalidateAll();
    w.DrawTree(false);
    return WindowPixels(w);
}

/// The font files of the fonts the font manager holds, each once.
inline std::vector<std::string> UsedFontFiles() {
    std::vector<std::string> fonts;
    for (const CFontMgr::Entry& e : g_fontMgr.Entries())
        if (e.font) {
            const std::string file = plat::gdi::FontFile(e.font);
            if (std::find(fonts.begin(), fonts.end(), file) == fonts.end())
                fonts.push_back(file);
        }
    return fonts;
}

} // namespace vel::test::golden
