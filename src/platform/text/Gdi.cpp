/*
 * Draws text, rectangles and polygons into a bitmap in memory, with FreeType rendering the glyphs
 * and fontconfig choosing the font files. CreateFont looks among the fonts registered by
 * AddFontFile first and asks fontconfig otherwise; the Font it returns keeps a primary face, an
 * optional fallback face and the glyphs rendered so far. A Dc holds the target, the selected font
 * and the colours, and its text calls take glyphs from the font and write them pixel by pixel. One
 * recursive lock covers the font libraries, the registered fonts and the glyph caches.
 */
#include "platform/text/Gdi.h"

#include "platform/window/MessageBox.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>

#if __has_include(<libeot/libeot.h>)
// The library's headers declare C functions without C linkage of their own.
extern "C" {
#include <libeot/libeot.h>
}
// Turns on the decoding branch in AddFontFile; without it, embedded-font files are refused with
// -3.
#define VEL_HAVE_LIBEOT 1
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEL_ASAN 1
#endif
#endif
#ifdef VEL_ASAN
// Fontconfig loses a few blocks while it parses its configuration files, and the message bus
// library (which SDL's video opens for the screen saver and the input method) keeps a buffer that
// only its own debugging shutdown would free: not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
#endif

namespace plat::gdi {

namespace {

struct Glyph {
    int left = 0, top = 0, width = 0, height = 0, advance = 0;
    std::vector<uint8_t> bits; ///< one byte per pixel, 0 or 1
};

/// A face at a size, with the glyphs drawn so far.
struct Face {
    FT_Face face = nullptr;
    // FreeType reads from this buffer for as long as the face is open. The destructor body closes
    // the face before members are released, so the data outlives it.
    std::shared_ptr<std::vector<uint8_t>> memory; ///< font data of faces loaded from memory
    bool emboldened = false;
    std::unordered_map<char32_t, Glyph> glyphs;
    ~Face() {
        if (face)
            FT_Done_Face(face);
    }
};

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
// UTF-8 names would be where char is signed.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The lock must be recursive: CreateFont holds it while MatchFile takes it again, and TextOutW
// holds it while measuring its text.
std::recursive_mutex& Lock() {
    static std::recursive_mutex m;
    return m;
}

FT_Library Library() {
    // The start is tried once. A failure leaves a null library for the rest of the run, which
    // CreateFont and AddFontFile test for.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            plat::DebugOutput("gdi: FreeType did not start");
        return l;
    }();
    return lib;
}

FcConfig* Config() {
    static FcConfig* config = [] {
        FcInit();
        return FcConfigGetCurrent();
    }();
    return config;
}

/// Font files added at run time, by lower-case family name.
struct PrivateFont {
    std::string family;
    std::string path;
    std::shared_ptr<std::vector<uint8_t>> data;
};
// The key is the lower-cased alias given to AddFontFile, not the name stored inside the font.
// CreateFont and IsFaceInstalled lower-case their names the same way before looking here.
std::map<std::string, PrivateFont>& PrivateFonts() {
    static std::map<std::string, PrivateFont> fonts;
    return fonts;
}

// Gives the language fontconfig should cover for a character set. Sets not listed give "en", which
// FaceFor takes to mean that no particular language was named.
const char* LangOf(int charset) {
    switch (charset) {
    case 129:
    case 130:
        return "ko";
    case 128:
        return "ja";
    case 134:
        return "zh-cn";
    case 136:
        return "zh-tw";
    case 222:
        return "th";
    case 162:
        return "tr";
    case 163:
        return "vi";
    case 204:
        return "ru";
    case 161:
        return "el";
    case 177:
        return "he";
    case 178:
        return "ar";
    default:
        return "en";
    }
}

/// The installed family that stands for the Latin faces of the original system. Their digits are
/// narrow (about 0.55 of the height): the windows give numbers fixed columns of that width, which
/// the wider plain DejaVu face overruns ("99+5" runs together). fontconfig falls back to the plain
/// face where the condensed one is not installed.
const char* const kLatinFace = "DejaVu Sans Condensed";

/// Faces of the original system and the installed families that stand for them.
std::string MapFace(const std::string& face) {
    static const std::map<std::string, std::string> aliases = {
        {"gulim", "NanumGothic"},
        {"\xea\xb5\xb4\xeb\xa6\xbc", "NanumGothic"}, // 굴림
        {"dotum", "NanumGothic"},
        {"\xeb\x8f\x8b\xec\x9b\x80", "NanumGothic"}, // 돋움
        {"batang", "NanumMyeongjo"},
        {"arial", kLatinFace},
        {"tahoma", kLatinFace},
        {"verdana", kLatinFace},
        {"ms gothic", ""},
        {"simsun", ""},
        {"mingliu", ""},
    };
    auto it = aliases.find(Lower(face));
    return it == aliases.end() ? face : it->second;
}

/// The file fontconfig chooses for a family (may be empty) and a language.
bool MatchFile(const std::string& family, const char* lang, bool bold, std::string& file, int& index) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    FcPattern* pat = FcPatternCreate();
    if (!family.empty())
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // A Latin text without an installed face of its own (the original's Latin faces are not
    // installed here) takes the stand-in of those faces.
    const bool latin = std::strcmp(lang, "en") == 0;
    if (latin)
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(kLatinFace));
    FcPatternAddString(pat, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(latin ? "DejaVu Sans" : "sans-serif"));
    FcLangSet* ls = FcLangSetCreate();
    FcLangSetAdd(ls, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddLangSet(pat, FC_LANG, ls);
    FcLangSetDestroy(ls);
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch, which expects a pattern completed by the
    // configuration and the defaults.
    FcConfigSubstitute(Config(), pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    // The result is the nearest font, not necessarily one of the requested family, so a true
    // return does not prove that the family is installed.
    FcPattern* match = FcFontMatch(Config(), pat, &res);
    FcPatternDestroy(pat);
    bool ok = false;
    if (match) {
        FcChar8* f = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f) {
            // The string belongs to the match, so it is copied out before the pattern is
            // destroyed.
            file = reinterpret_cast<const char*>(f);
            // The index picks one face in a file that holds several; a pattern without it means
            // the first.
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
                index = 0;
            ok = true;
        }
        FcPatternDestroy(match);
    }
    return ok;
}

} // namespace

// A primary face plus what is needed to find a fallback. The desc and file members must be filled
// in first: Open takes size and weight from desc, and FaceFor compares the fallback's path with
// file.
class Font {
  public:
    std::unique_ptr<Face> primary;
    std::unique_ptr<Face> fallback; ///< a face of the character set's language, for missing glyphs
    bool fallbackTried = false;
    FontDesc desc;
    std::string file;
    std::string family;
    int ascent = 0, descent = 0;

    // Opens a face from memory when data is given, else from the path, and sets its size. On
    // failure f.face is null, so the Face destructor has nothing to close.
    bool Open(Face& f, const std::string& path, int index,
              const std::shared_ptr<std::vector<uint8_t>>& data) {
        FT_Error e;
        if (data) {
            f.memory = data;
            e = FT_New_Memory_Face(Library(), data->data(), static_cast<FT_Long>(data->size()), index,
                                   &f.face);
        } else {
            e = FT_New_Face(Library(), path.c_str(), index, &f.face);
        }
        if (e != 0 || !f.face) {
            f.face = nullptr;
            return false;
        }
        FT_Size_RequestRec req{};
        const int h = desc.height == 0 ? 12 : desc.height;
        // A positive height asks for the whole character cell, a negative one for the em square
        // without the extra leading. FreeType takes 26.6 fixed point, so -16 becomes an em height
        // of 16 * 64 = 1024.
        req.type = h > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL;
        req.height = static_cast<FT_Long>(std::abs(h)) << 6;
        // A face with only fixed bitmap sizes can refuse the request; its first size is used then.
        if (FT_Request_Size(f.face, &req) != 0 && f.face->num_fixed_sizes > 0)
            FT_Select_Size(f.face, 0);
        // Bold strokes are synthesised only when a bold weight is asked for and the file found is
        // not bold itself.
        f.emboldened = desc.weight >= 700 && !(f.face->style_flags & FT_STYLE_FLAG_BOLD);
        return true;
    }

    // Returns the face that has the character and sets index to its glyph there. Index 0 is
    // FreeType's missing glyph, so a character neither face has is drawn with the primary face's
    // own placeholder.
    Face* FaceFor(char32_t c, FT_UInt& index) {
        index = FT_Get_Char_Index(primary->face, c);
        // ASCII stays with the primary face even when the glyph is missing, so it never causes a
        // fallback search.
        if (index != 0 || c < 0x80)
            return primary.get();
        // The search runs once per font. A failed one is remembered too, so later missing
        // characters do not ask fontconfig again.
        if (!fallbackTried) {
            fallbackTried = true;
            std::string path;
            int i = 0;
            const char* lang = LangOf(desc.charset);
            // Korean text is the client's own language: try it when the set names none.
            if (std::strcmp(lang, "en") == 0)
                lang = "ko";
            // A match on the primary's own file is dropped.
            if (MatchFile("", lang, desc.weight >= 700, path, i) && path != file) {
                auto f = std::make_unique<Face>();
                if (Open(*f, path, i, nullptr))
                    fallback = std::move(f);
            }
        }
        if (fallback) {
            FT_UInt fi = FT_Get_Char_Index(fallback->face, c);
            if (fi != 0) {
                index = fi;
                return fallback.get();
            }
        }
        return primary.get();
    }

    // Returns a cached glyph or renders it on first use; callers hold Lock(), since this changes
    // the cache and FreeType's glyph slot. Glyphs from the fallback face are cached under the
    // primary as well, so one lookup serves both. The reference stays valid while more glyphs are
    // added. A glyph that fails to load is cached empty with no advance, and is not tried again.
    const Glyph& GetGlyph(char32_t c) {
        auto it = primary->glyphs.find(c);
        if (it != primary->glyphs.end())
            return it->second;
        Glyph g;
        FT_UInt index = 0;
        Face* f = FaceFor(c, index);
        if (FT_Load_Glyph(f->face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0) {
            FT_GlyphSlot slot = f->face->glyph;
            // Emboldening also widens the advance, so it comes before the advance is read.
            if (f->emboldened)
                FT_GlyphSlot_Embolden(slot);
            // Rounds 26.6 fixed point to the nearest pixel: 10.5 pixels is 672, and (672 + 32) >>
            // 6 gives 11.
            g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            if (slot->format != FT_GLYPH_FORMAT_BITMAP)
                FT_Render_Glyph(slot, FT_RENDER_MODE_MONO);
            const FT_Bitmap& bm = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(bm.width);
            g.height = static_cast<int>(bm.rows);
            // The slot's bitmap is overwritten by the next glyph loaded from the face, so the
            // pixels are copied out here.
            g.bits.assign(static_cast<size_t>(g.width) * g.height, 0);
            for (int y = 0; y < g.height; ++y) {
                const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
                for (int x = 0; x < g.width; ++x) {
                    // Monochrome rows pack eight pixels to a byte with the leftmost in the top
                    // bit: x = 10 reads byte 1, bit 5. Any other bitmap is taken as one byte per
                    // pixel and cut at half intensity.
                    const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                                        : row[x] >= 128;
                    g.bits[static_cast<size_t>(y) * g.width + x] = on ? 1 : 0;
                }
            }
        }
        return primary->glyphs.emplace(c, std::move(g)).first->second;
    }
};

namespace {
// UTF-16 units into code points; lone surrogates stand for themselves.
template <class F> void ForEachCodePoint(const char16_t* text, int count, F f) {
    for (int i = 0; i < count; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        f(c);
    }
}
} // namespace

// Builds a font from a registered file or the best installed match, and returns null when none can
// be opened. The caller owns the result and gives it back through DeleteFont.
Font* CreateFont(const FontDesc& desc) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (!Library())
        return nullptr;
    auto font = std::make_unique<Font>();
    font->desc = desc;
    auto face = std::make_unique<Face>();
    auto priv = PrivateFonts().find(Lower(desc.face));
    bool opened = false;
    if (!desc.face.empty() && priv != PrivateFonts().end()) {
        font->file = priv->second.path;
        font->family = priv->second.family;
        opened = font->Open(*face, priv->second.path, 0, priv->second.data);
    }
    // Reached when no font is registered under the name, and also when a registered one did not
    // open.
    if (!opened) {
        std::string path;
        int index = 0;
        if (!MatchFile(MapFace(desc.face), LangOf(desc.charset), desc.weight >= 700, path, index)) {
            plat::DebugOutput("gdi: no installed font for \"" + desc.face + "\"");
            return nullptr;
        }
        font->file = path;
        opened = font->Open(*face, path, index, nullptr);
        // This is the name of the face actually opened, which can differ from the one requested.
        if (opened && face->face->family_name)
            font->family = face->face->family_name;
    }
    if (!opened) {
        plat::DebugOutput("gdi: cannot open the font file " + font->file);
        return nullptr;
    }
    const FT_Size_Metrics& m = face->face->size->metrics;
    // Both are rounded up to whole pixels so that no part of a row is lost: an ascender of 784
    // (12.25 pixels) gives 13. The descender is negative in FreeType, hence the sign change.
    font->ascent = static_cast<int>((m.ascender + 63) >> 6);
    font->descent = static_cast<int>((-m.descender + 63) >> 6);
    font->primary = std::move(face);
    return font.release();
}

void DeleteFont(Font* font) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    delete font;
}

std::string FontFile(const Font* font) { return font ? font->file : std::string(); }
std::string FontFamily(const Font* font) { return font ? font->family : std::string(); }

bool IsFaceInstalled(const std::string& utf8Face, int charset) {
    if (utf8Face.empty())
        return false;
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (PrivateFonts().count(Lower(utf8Face)))
        return true;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8Face.c_str()));
    // For these two values the name alone decides; any other set also requires the face to cover
    // its language.
    if (charset != 1 && charset != 0) {
        FcLangSet* ls = FcLangSetCreate();
        FcLangSetAdd(ls, reinterpret_cast<const FcChar8*>(LangOf(charset)));
        FcPatternAddLangSet(pat, FC_LANG, ls);
        FcLangSetDestroy(ls);
    }
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    // FcFontList returns only fonts that fit the pattern, where FcFontMatch would offer the
    // nearest font for any name.
    FcFontSet* set = FcFontList(Config(), pat, os);
    const bool found = set && set->nfont > 0;
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    return found;
}

// Registers a font file under an alias for CreateFont. Returns 0 when added, 1 when the alias is
// already taken (the earlier font stays), -2 when the file cannot be opened and -3 when it is no
// usable font. The family is filled in for each result except -2.
int AddFontFile(const std::string& utf8Path, const std::string& alias, std::string* family) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    std::ifstream in(utf8Path, std::ios::binary);
    if (!in)
        return -2;
    auto data = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>());
    const std::string key = Lower(alias);
    if (family)
        *family = alias;
    if (PrivateFonts().count(key))
        return 1;
    const bool eot = data->size() >= 36 && (*data)[34] == 0x4C && (*data)[35] == 0x50; // "LP" magic
    if (eot) {
#ifdef VEL_HAVE_LIBEOT
        uint8_t* ttf = nullptr;
        unsigned ttfSize = 0;
        EOTMetadata meta{};
        const EOTError err =
            EOT2ttf_buffer(data->data(), static_cast<unsigned>(data->size()), &meta, &ttf, &ttfSize);
        // Warnings are accepted as long as the decoder produced font data.
        if ((err != EOT_SUCCESS && err < EOT_WARN) || !ttf) {
            if (ttf)
                EOTfreeBuffer(ttf);
            plat::DebugOutput("gdi: libeot cannot read " + utf8Path);
            return -3;
        }
        // From here on the decoded font replaces the file's bytes, so the probe and CreateFont see
        // an ordinary font.
        data = std::make_shared<std::vector<uint8_t>>(ttf, ttf + ttfSize);
        EOTfreeBuffer(ttf);
        EOTfreeMetadata(&meta);
#else
        plat::DebugOutput("gdi: no embedded-font reader in this build for " + utf8Path);
        return -3;
#endif
    }
    // The font is opened once and closed again just to prove it readable before it is registered.
    FT_Face probe = nullptr;
    if (!Library() ||
        FT_New_Memory_Face(Library(), data->data(), static_cast<FT_Long>(data->size()), 0, &probe) != 0) {
        plat::DebugOutput("gdi: not a font file: " + utf8Path);
        return -3;
    }
    FT_Done_Face(probe);
    PrivateFonts()[key] = {alias, utf8Path, data};
    return 0;
}

// ---------------------------------------------------------------- Dc

Font* Dc::SelectFont(Font* font) {
    // The previous font is returned so that the caller can select it again; the Dc does not delete
    // either one.
    Font* old = m_font;
    m_font = font;
    return old;
}
uint32_t Dc::SetTextColor(uint32_t c) {
    // After the swap, c holds the previous colour, which is what the caller gets back. The other
    // setters work the same way.
    std::swap(c, m_textColour);
    return c;
}
uint32_t Dc::SetBkColor(uint32_t c) {
    std::swap(c, m_bkColour);
    return c;
}
int Dc::SetBkMode(int mode) {
    std::swap(mode, m_bkMode);
    return mode;
}
uint32_t Dc::SetBrushColor(uint32_t c) {
    std::swap(c, m_brushColour);
    return c;
}

// Writes one pixel, ignoring points outside the target, so callers may pass unclipped positions.
// Colours carry red in the low byte, then green, then blue.
void Dc::PutPixel(int x, int y, uint32_t colour) {
    if (!m_target.bits || x < 0 || y < 0 || x >= m_target.width || y >= m_target.height)
        return;
    const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    uint8_t* row = m_target.bits + static_cast<ptrdiff_t>(y) * m_target.pitch;
    if (m_target.bitsPerPixel == 32) {
        reinterpret_cast<uint32_t*>(row)[x] = r << 16 | g << 8 | b;
        return;
    }
    // Scales an 8-bit channel to its mask. For mask 0xF800, shift is 11 and bits is 5, so 255
    // becomes 31 << 11 = 0xF800. The test for an empty mask also keeps the search for its lowest
    // set bit from running forever.
    auto pack = [](uint32_t v, uint32_t mask) -> uint32_t {
        if (!mask)
            return 0;
        int shift = 0, bits = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        while ((mask >> (shift + bits)) & 1)
            ++bits;
        return ((v >> (8 - bits)) << shift) & mask;
    };
    reinterpret_cast<uint16_t*>(row)[x] =
        static_cast<uint16_t>(pack(r, m_target.rMask) | pack(g, m_target.gMask) | pack(b, m_target.bMask));
}

// The right and bottom edges are not filled, and a rectangle that is empty after clipping draws
// nothing.
void Dc::FillRect(int left, int top, int right, int bottom, uint32_t colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_target.width);
    bottom = std::min(bottom, m_target.height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            PutPixel(x, y, colour);
}

bool Dc::GetTextExtentPoint32W(const char16_t* text, int count, Size& size) const {
    size = {};
    if (!m_font)
        return false;
    std::lock_guard<std::recursive_mutex> g(Lock());
    int w = 0;
    ForEachCodePoint(text, std::max(count, 0), [&](char32_t c) { w += m_font->GetGlyph(c).advance; });
    size.cx = w;
    // The height comes from the font, not the text, so an empty string measures 0 wide but a full
    // line high.
    size.cy = m_font->ascent + m_font->descent;
    return true;
}

bool Dc::TextOutW(int x, int y, const char16_t* text, int count) {
    if (!m_font)
        return false;
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (m_bkMode == OPAQUE) {
        Size s;
        GetTextExtentPoint32W(text, count, s);
        FillRect(x, y, x + s.cx, y + s.cy, m_bkColour);
    }
    // The y passed in is the top of the text cell, while glyph tops are measured upwards from the
    // baseline.
    const int baseline = y + m_font->ascent;
    int pen = x;
    ForEachCodePoint(text, std::max(count, 0), [&](char32_t c) {
        const Glyph& gl = m_font->GetGlyph(c);
        const int gx = pen + gl.left, gy = baseline - gl.top;
        for (int j = 0; j < gl.height; ++j) {
            const int py = gy + j;
            if (py < 0 || py >= m_target.height)
                continue;
            for (int i = 0; i < gl.width; ++i)
                if (gl.bits[static_cast<size_t>(j) * gl.width + i])
                    PutPixel(gx + i, py, m_textColour);
        }
        pen += gl.advance;
    });
    return true;
}

// Fills by the even-odd rule, one row at a time: it collects where the edges cross the row, sorts
// the crossings and fills between each pair. The last point is joined to the first.
bool Dc::Polygon(const Point* points, int count) {
    if (!points || count < 3 || !m_target.bits)
        return false;
    int top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, m_target.height);
    std::vector<int> xs;
    for (int y = top; y < bottom; ++y) {
        // Rows are sampled at their centre. Vertices have whole coordinates, so none ever lies on
        // the sample line and a closed outline crosses it an even number of times.
        const double sy = y + 0.5;
        xs.clear();
        for (int i = 0; i < count; ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % count];
            // Skips edges that do not cross the row. Horizontal edges are among them, so the
            // division below never has a zero divisor.
            if ((a.y <= sy) == (b.y <= sy))
                continue;
            // For an edge from (0,0) to (20,10) in row 5, sy is 5.5 and t is 0.55, so the crossing
            // is at x = 11.
            const double t = (sy - a.y) / (b.y - a.y);
            xs.push_back(static_cast<int>(std::lround(a.x + t * (b.x - a.x))));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            FillRect(xs[k], y, xs[k + 1], y + 1, m_brushColour);
    }
    return true;
}

} // namespace plat::gdi
