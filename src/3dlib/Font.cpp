/*
 * Turns a face id, height, character set and weight into a GDI font and keeps the result for later
 * calls. GetFont searches the cache first; on a miss it takes either a fixed description for an
 * embedded face or one with a face picked by ChooseFace. CEmbedFont separately registers font
 * files through a single global instance, which CreateInstance has to make before LoadFontFile can
 * load anything. Embedded faces therefore need their files loaded before GetFont first asks for
 * them, because the cached font is not made again.
 */
#include "3dlib/Font.h"

#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"

#include <algorithm>
#include <cstring>

CFontMgr g_fontMgr;
CEmbedFont* g_embedFont = nullptr;

namespace {

struct FaceNames {
    const char* native; ///< UTF-8
    const char* english;
};

// Indexed by slot; the 12 rows must match the 0 to 11 check in ChooseFace.
const FaceNames kFaces[12] = {
    {"\xea\xb5\xb4\xeb\xa6\xbc", "Gulim"}, // 굴림
    {"Arial", "Arial"},
    {"\xef\xbc\xad\xef\xbc\xb3 \xef\xbc\xb0\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf",
     "MS Gothic"},                                       // ＭＳ Ｐゴシック
    {"\xe5\xae\x8b\xe4\xbd\x93", "SimSun"},              // 宋体
    {"\xe7\xb4\xb0\xe6\x98\x8e\xe9\xab\x94", "MingLiU"}, // 細明體
    {"Tahoma", "Tahoma"},
    {"Arial", "Arial"},
    {"Verdana", "Verdana"},
    {"Verdana", "Verdana"},
    {"Arial", "Arial"},
    {"Arial", "Arial"},
    {"Tahoma", "Tahoma"},
};

const char* const kEmbedded[9] = {"RixSquirrel_10.eot", "RixLoveangel_10.eot", "RixNHCgogo_10.eot",
                                  "RixDiary_10.eot",    "RixMiniHeart_10.eot", "RixFreshman_10.eot",
                                  "RixKid_10.eot",      "RixMagic_10.eot",     "RixJJangu_10.eot"};

// Leaves out bold, so the stable sort keeps the regular and bold versions of one font in the order
// they were made. GetFont searches linearly and does not depend on the order.
bool KeyLess(const CFontMgr::Entry& a, const CFontMgr::Entry& b) {
    if (a.id != b.id)
        return a.id < b.id;
    if (a.height != b.height)
        return a.height < b.height;
    return a.charset < b.charset;
}

} // namespace

// Id 20 is the first name and id 28 the last. GetFont uses the null result to recognise ordinary
// face slots.
const char* EmbeddedFaceName(int id) { return id >= 20 && id <= 28 ? kEmbedded[id - 20] : nullptr; }

CFontMgr::~CFontMgr() { Clear(); }

void CFontMgr::Clear() {
    for (Entry& e : m_fonts)
        plat::gdi::DeleteFont(e.font);
    // Font pointers handed out earlier are invalid from here on.
    m_fonts.clear();
}

std::string CFontMgr::ChooseFace(int slot, uint32_t charset) {
    if (slot < 0 || slot > 11)
        return std::string();
    const FaceNames& f = kFaces[slot];
    if (plat::gdi::IsFaceInstalled(f.native, static_cast<int>(charset)))
        return f.native;
    if (plat::gdi::IsFaceInstalled(f.english, static_cast<int>(charset)))
        return f.english;
    return std::string();
}

plat::gdi::Font* CFontMgr::GetFont(int id, int height, uint32_t charset, uint8_t bold) {
    // The raw bold byte is part of the key: 1 and 2 make two entries, although both become weight
    // 700.
    for (const Entry& e : m_fonts)
        if (e.id == id && e.height == height && e.charset == charset && e.bold == bold)
            return e.font;
    plat::gdi::FontDesc desc;
    if (const char* embedded = EmbeddedFaceName(id)) {
        // Embedded faces are always 13-pixel characters of weight 400.
        desc.face = embedded;
        desc.height = -13;
        desc.weight = 400;
        desc.charset = 1;
    } else {
        desc.face = ChooseFace(id, charset);
        desc.height = height;
        desc.weight = bold ? 700 : 400;
        desc.charset = static_cast<int>(charset);
    }
    Entry e{id, height, charset, bold, plat::gdi::CreateFont(desc)};
    m_fonts.push_back(e);
    std::stable_sort(m_fonts.begin(), m_fonts.end(), KeyLess);
    return e.font;
}

// ---------------------------------------------------------------- CEmbedFont

bool CEmbedFont::CreateInstance() {
    // A second call keeps the existing instance and reports false.
    if (g_embedFont)
        return false;
    g_embedFont = new CEmbedFont;
    return true;
}

void CEmbedFont::DestroyInstance() {
    delete g_embedFont;
    g_embedFont = nullptr;
}

void CEmbedFont::SetSiteString(const char* text) {
    if (!text)
        return;
    // strncpy adds no terminator when the text fills the space, hence the explicit one below; text
    // beyond 255 bytes is cut.
    std::strncpy(m_site, text, sizeof(m_site) - 1);
    m_site[sizeof(m_site) - 1] = '\0';
}

int CEmbedFont::LoadFontFile(void** reference, const char* fileName) {
    // Cleared first so that the early returns leave no stale pointer with the caller.
    if (reference)
        *reference = nullptr;
    if (!fileName)
        return 0;
    const std::string clientPath = std::string("System\\Font\\") + fileName;
    if (!plat::fs::Exists(clientPath)) {
        // The face falls back to an installed font; the user is told which file is missing.
        const std::string shown = plat::fs::CurrentFolder() + "\\" + clientPath;
        std::string text = plat::codepage::K("%s 파일 없음!");
        text.replace(text.find("%s"), 2, shown);
        plat::MessageBox("Error", text, plat::MB_ICONERROR);
        return -2;
    }
    return g_embedFont ? g_embedFont->LoadFont(reference, fileName, plat::fs::Resolve(clientPath)) : 0;
}

int CEmbedFont::LoadFont(void** reference, const char* faceName, const std::string& diskPath) {
    if (reference)
        *reference = nullptr;
    if (!m_libraryLoaded)
        return -2;
    const int r = plat::gdi::AddFontFile(diskPath, faceName ? faceName : "");
    // The platform's 0 and 1 become 1 and 2 here, and other codes pass through. The reference is
    // set only for a fresh load, so it stays null for a font that was already present.
    if (r == 0) {
        if (reference)
            *reference = this;
        return 1;
    }
    if (r == 1)
        return 2;
    if (r == -3)
        plat::DebugOutput(std::string("Embedded font not readable, an installed face stands in: ") +
                          diskPath);
    return r;
}
