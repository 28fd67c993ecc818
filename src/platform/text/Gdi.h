#pragma once
/// The client's GDI: device contexts that draw into 32-bit bitmaps or locked 16/32-bit surfaces,
/// fonts by face, height, weight and character set (FreeType glyphs, never antialiased, so a
/// colour key stays exact; fontconfig maps face names to installed fonts), wide text out and
/// text extent, polygon fill, opaque text background, and font files loaded at run time
/// (TrueType, and embedded ".eot" files through libeot).
#include <cstdint>
#include <string>

namespace plat {

/// Extent of drawn text or a bitmap, in pixels.
struct Size {
    int cx = 0, cy = 0;
};
struct Point {
    int x = 0, y = 0;
};

} // namespace plat

namespace plat::gdi {

/// GDI colour values: 0x00BBGGRR.
inline constexpr uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 |
           static_cast<uint32_t>(b & 0xFF) << 16;
}

enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };

/// A font: one face at one pixel size, with its glyph cache.
class Font;

struct FontDesc {
    std::string face; ///< UTF-8 family name; empty: the system's choice for the character set
    int height = 0;   ///< >0 cell height, <0 character height (em), 0 a default of 12 pixels
    int weight = 400; ///< 700 and more: bold
    int charset = 1;  ///< Windows character set (0 Western, 129 Korean, ...)
};

/// A new font, or null when no installed font can serve it (the reason goes to the debug log).
Font* CreateFont(const FontDesc& desc);
void DeleteFont(Font* font);
/// The UTF-8 path of the font file chosen, and its family name.
std::string FontFile(const Font* font);
std::string FontFamily(const Font* font);
/// True when an installed family has this name (ignoring case) and covers the character set.
bool IsFaceInstalled(const std::string& utf8Face, int charset);

/// Makes a font file usable under its family name for this process. TrueType/OpenType files are
/// used as they are; ".eot" files are unwrapped with libeot. Returns 0 when loaded, 1 when the
/// family is already present, negative when the file cannot be read (-2 missing, -3 not a font).
/// `family` receives the family name under which it can be asked for (also the file name).
int AddFontFile(const std::string& utf8Path, const std::string& alias, std::string* family = nullptr);

/// Where a DC draws: pixels of 32 bits (0x00RRGGBB written) or 16 bits (5-6-5 or 1-5-5-5).
struct Target {
    uint8_t* bits = nullptr;
    int width = 0, height = 0;
    int pitch = 0; ///< bytes per row
    int bitsPerPixel = 32;
    uint32_t rMask = 0xFF0000, gMask = 0xFF00, bMask = 0xFF;
};

/// A device context on one target with a selected font, colours and background mode.
class Dc {
  public:
    Dc() = default;
    explicit Dc(const Target& target) : m_target(target) {}

    void SetTarget(const Target& target) { m_target = target; }
    const Target& GetTarget() const { return m_target; }

    /// Returns the font selected before.
    Font* SelectFont(Font* font);
    Font* GetFont() const { return m_font; }
    uint32_t SetTextColor(uint32_t colour);
    uint32_t SetBkColor(uint32_t colour);
    int SetBkMode(int mode);
    uint32_t GetTextColor() const { return m_textColour; }
    uint32_t GetBkColor() const { return m_bkColour; }
    int GetBkMode() const { return m_bkMode; }

    /// UTF-16 text with its top-left corner at (x, y); clipped to the target. False without a font.
    bool TextOutW(int x, int y, const char16_t* text, int count);
    bool GetTextExtentPoint32W(const char16_t* text, int count, Size& size) const;
    /// Fills the polygon (alternate filling) with the brush colour.
    bool Polygon(const Point* points, int count);
    uint32_t SetBrushColor(uint32_t colour);
    /// Fills a rectangle (clipped) with a GDI colour.
    void FillRect(int left, int top, int right, int bottom, uint32_t colour);

  private:
    void PutPixel(int x, int y, uint32_t colour);

    Target m_target;
    Font* m_font = nullptr;
    uint32_t m_textColour = 0;
    uint32_t m_bkColour = 0xFFFFFF;
    uint32_t m_brushColour = 0xFFFFFF;
    int m_bkMode = OPAQUE;
};

} // namespace plat::gdi
