#pragma once
/// Text drawn with GDI into drawing surfaces: the short-lived text context of one piece of
/// drawing (font by slot, size and weight, multi-byte text converted in the code page of its
/// character set) and the charset tags ("|" and two hexadecimal digits) that switch the
/// character set inside a line while the service turns them on.
#include "3dlib/DC.h"
#include "3dlib/Font.h"

#include <cstdint>
#include <functional>

/// Service settings the text output reads, handed down at start-up; unset parts answer as the
/// home service does (font set 0, service 0, no Turkish user language, tags off).
struct CTextSettings {
    std::function<int()> fontSet;        ///< `g_fontSet`
    std::function<int()> serviceType;    ///< `g_serviceType`
    std::function<int()> userLanguage;   ///< primary language id of the language object (31 Turkish)
    std::function<bool()> charsetTagsOn; ///< `g_charsetTagsOn`
};
CTextSettings& TextSettings();

/// Code page of a Windows character set.
unsigned CharsetToCodePage(uint32_t charset);
/// Character set of a face slot 0 .. 11 (0 Western for others).
uint32_t SlotCharset(int slot);

class CTextDC {
  public:
    explicit CTextDC(CDC* surface);
    ~CTextDC();
    CTextDC(const CTextDC&) = delete;
    CTextDC& operator=(const CTextDC&) = delete;

    void SetFont(int slot, int size, int bold);
    void SetTextColor(uint32_t colour);
    void SetBkColor(uint32_t colour);
    void SetBkMode(int mode);

    void TextOutWide(int x, int y, const char* text, int count, uint32_t charset);
    plat::Size GetTextExtentWide(plat::Size* out, const char* text, int count, uint32_t charset);
    void TextOutSegment(int x, int y, const char* text, int count);
    void GetTextExtentTagged(const char* text, int count, plat::Size* out);
    void TextOutTagged(int x, int y, const char* text, int count);

    plat::gdi::Dc* m_hdc = nullptr;
    plat::gdi::Font* m_prevFont = nullptr;
    CDC* m_owner = nullptr;
    int m_fontSlot = 0;
    int m_height = 0;
    uint32_t m_charset = 129;
    uint8_t m_bold = 0;
};

int FindCharsetTag(const char* text, int count);
bool IsColorCode(const char* text, const char* end);
bool HasDisabledCharsetTag(const char* text);
int HexPairValue(const char* tag);
