#pragma once
/// Fonts by face slot, height, character set and weight, made once and kept for the run; and the
/// embedded faces a service ships as font files, loaded for this process at start-up.
#include "platform/text/Gdi.h"

#include <cstdint>
#include <string>
#include <vector>

class CFontMgr {
  public:
    struct Entry {
        int id = 0;
        int height = 0;
        uint32_t charset = 0;
        uint8_t bold = 0;
        plat::gdi::Font* font = nullptr;
    };

    CFontMgr() = default;
    ~CFontMgr();
    CFontMgr(const CFontMgr&) = delete;
    CFontMgr& operator=(const CFontMgr&) = delete;

    /// The cached font, made on first use (null fonts are cached too).
    plat::gdi::Font* GetFont(int id, int height, uint32_t charset, uint8_t bold);
    /// Face name (UTF-8) chosen for a slot and character set; empty: the system's choice.
    static std::string ChooseFace(int slot, uint32_t charset);
    /// Deletes every font (tests, shutdown).
    void Clear();
    const std::vector<Entry>& Entries() const { return m_fonts; }

  private:
    std::vector<Entry> m_fonts;
};

extern CFontMgr g_fontMgr;

/// The embedded faces (ids 20 to 28): file names, which are also their family names.
const char* EmbeddedFaceName(int id);

class CEmbedFont {
  public:
    virtual ~CEmbedFont() = default;

    static bool CreateInstance();
    static void DestroyInstance();
    void SetSiteString(const char* text);
    /// Loads "System\Font\<file>" of the client folder. A missing file is reported in the error
    /// box and the face falls back to an installed one. Result as LoadFont, 0 without an instance.
    static int LoadFontFile(void** reference, const char* fileName);
    /// 1 loaded, 2 already present, -2 file missing, -3 not readable as a font, 0 no reader.
    int LoadFont(void** reference, const char* faceName, const std::string& diskPath);

    const char* GetSiteString() const { return m_site; }

  private:
    bool m_libraryLoaded = true;
    char m_site[256] = {};
};

extern CEmbedFont* g_embedFont;
