/*
 * Finds the skins under the skin folder, plain folders and zip archives alike, and decides which
 * file a user interface bitmap is loaded from. ScanSkins fills parallel lists that share one
 * index, and m_currentIndex selects the skin in use. ResolveUiPath is where lookups come together:
 * it unpacks a zipped skin on first use, asks a cached listing whether the skin may have the file,
 * and otherwise falls back to localized paths and then to the path given. The listing has to be
 * dropped whenever the skin or its unpacked files change.
 */
#include "ui/controls/SkinMgr.h"

#include "app/ClientInfo.h"
#include "app/FileHelpers.h"
#include "app/ModeMgr.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/zip/Zip.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "ui/input/Language.h"

// Also returned by reference from both getters when the index is out of range, so it can turn up
// as a path as well as a name.
const std::string g_defaultSkinName = "<Basic Skin>";
CSkinMgr g_skinMgr;

namespace {
constexpr const char* kUnpackFolder = "_tmpskin_";
constexpr const char* kSkinFolder = "skin";
const std::string kEmpty;

bool HasZipExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    // The dot and extension must be exactly four characters: "Blue.ZIP" has its dot at 4 of 8 and
    // passes. Case is ignored.
    if (dot == std::string::npos || name.size() - dot != 4)
        return false;
    std::string ext = name.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext == ".zip";
}

// Makes the key for the listing, with ASCII letters in lower case and backslashes throughout. Both
// the stored names and the lookups pass through it, so they match whatever their spelling.
std::string FoldedName(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == '/')
            c = '\\';
    return name;
}

void ListFiles(const std::string& folder, const std::string& prefix, std::set<std::string>& out, int depth) {
    for (const std::string& name : plat::fs::List(folder, "*", true, true)) {
        const std::string path = folder + "\\" + name;
        if (plat::fs::IsDirectory(path)) {
            // Limits the descent to eight folder levels below the skin folder; files deeper down
            // are not listed.
            if (depth < 8)
                ListFiles(path, prefix + name + "\\", out, depth + 1);
        } else {
            out.insert(FoldedName(prefix + name));
        }
    }
}
} // namespace

const std::string& UiFolderPrefix() {
    // Static, so the conversion runs once and the returned reference stays valid.
    static const std::string prefix = plat::codepage::K("유저인터페이스\\");
    return prefix;
}

void CSkinMgr::ScanSkins() {
    ForgetListing();
    m_names.clear();
    m_basePaths.clear();
    m_unpacked.clear();
    m_isZip.clear();
    // Cleared with the lists, since an old index could point at another skin. It is set again
    // below if the wanted name turns up; when a folder and an archive share that name, the later
    // entry wins.
    m_currentIndex = -1;
    const std::string folder = std::string(".\\") + kSkinFolder;
    int k = 0;
    for (const std::string& entry : plat::fs::List(folder, "*.*", true, true)) {
        if (entry == "." || entry == "..")
            continue;
        std::string name;
        if (plat::fs::IsDirectory(folder + "\\" + entry)) {
            name = entry;
            // Bitmap paths begin with "..\..\", while listing and unpacking use the plain folder
            // names, so the two forms can't be interchanged.
            m_basePaths.push_back("..\\..\\skin\\" + name + "\\");
            m_isZip.push_back(0);
        } else if (HasZipExtension(entry)) {
            name = entry.substr(0, entry.size() - 4);
            m_basePaths.push_back(std::string("..\\..\\") + kUnpackFolder + "\\" + name + "\\");
            m_isZip.push_back(1);
        } else {
            continue;
        }
        m_names.push_back(name);
        m_unpacked.push_back(0);
        if (name == m_wantedSkinName)
            m_currentIndex = k;
        // Counts accepted entries alone, which keeps k equal to the index in the parallel lists.
        ++k;
    }
}

// Stores the index unchecked; the getters and the unpacking treat one out of range as no skin.
void CSkinMgr::SetCurrentSkin(int index) {
    const int previous = m_currentIndex;
    m_currentIndex = index;
    if (index != previous) {
        ForgetListing();
        // Loaded bitmaps belong to the previous skin and would otherwise go on being used.
        InstanceCResMgr().UnloadType("bmp");
    }
}

const std::string& CSkinMgr::GetCurrentSkinPath() const {
    if (m_currentIndex < 0 || m_currentIndex >= GetSkinCount())
        return g_defaultSkinName;
    return m_basePaths[static_cast<size_t>(m_currentIndex)];
}

const std::string& CSkinMgr::GetSkinName(int index) const {
    if (index < 0 || index >= GetSkinCount())
        return g_defaultSkinName;
    return m_names[static_cast<size_t>(index)];
}

void CSkinMgr::UnpackCurrentSkin() {
    if (m_currentIndex < 0 || m_currentIndex >= GetSkinCount())
        return;
    const auto i = static_cast<size_t>(m_currentIndex);
    if (!m_isZip[i] || m_unpacked[i])
        return;
    const std::string target = std::string(kUnpackFolder) + "\\" + m_names[i];
    for (const std::string& f : {std::string(kUnpackFolder), target})
        if (!plat::fs::IsDirectory(f) && !plat::fs::CreateDirectory(f))
            return; // tried again on the next call
    // A damaged or oversized archive leaves what it could unpack: the resolver falls back for
    // every bitmap the skin folder lacks.
    plat::zip::Extract(std::string(kSkinFolder) + "\\" + m_names[i] + ".zip", target);
    // Set whatever Extract returns, so an archive is not extracted again until ScanSkins or
    // RemoveUnpackFolder clears the mark.
    m_unpacked[i] = 1;
    ForgetListing();
}

void CSkinMgr::GetColorChipRGB(int x, int y, int* red, int* green, int* blue) {
    const std::string path = ResolveUiPath((UiFolderPrefix() + "colorchip.bmp").c_str());
    CBitmapRes* bitmap = GetBitmapRes(path.c_str());
    // Without the bitmap the colour is red: 255, 0, 0.
    const uint32_t c = bitmap ? bitmap->GetColor(x, y) : 0xFF0000u;
    if (red)
        *red = static_cast<int>((c >> 16) & 0xFF);
    if (green)
        *green = static_cast<int>((c >> 8) & 0xFF);
    if (blue)
        *blue = static_cast<int>(c & 0xFF);
}

bool CSkinMgr::CurrentSkinMayHave(const std::string& rest) {
    if (m_currentIndex < 0 || m_currentIndex >= GetSkinCount())
        return false;
    // The folder is read once per skin. UnpackCurrentSkin has to run before this, or a zipped skin
    // would be listed before its files exist.
    if (m_listed != m_currentIndex) {
        const auto i = static_cast<size_t>(m_currentIndex);
        m_listing.clear();
        ListFiles(std::string(m_isZip[i] ? kUnpackFolder : kSkinFolder) + "\\" + m_names[i], "", m_listing,
                  0);
        m_listed = m_currentIndex;
    }
    return m_listing.count(FoldedName(rest)) != 0;
}

void CSkinMgr::RemoveUnpackFolder() {
    ForgetListing();
    if (plat::fs::IsDirectory(kUnpackFolder))
        DeleteDirectoryTree(kUnpackFolder);
    // With the files gone, zipped skins must be extracted again on next use.
    for (int& u : m_unpacked)
        u = 0;
}

std::string ResolveUiPath(const char* path) {
    if (!path)
        return std::string();
    const std::string given(path);
    const size_t prefix = UiFolderPrefix().size();
    // The length alone is checked, so callers must pass a path that begins with the prefix.
    if (given.size() < prefix)
        return given;
    const std::string rest = given.substr(prefix);
    CResMgr& res = InstanceCResMgr();
    if (g_skinMgr.GetSkinCount() > 0 && g_skinMgr.m_currentIndex != -1 && g_modeMgr.GetGameMode()) {
        g_skinMgr.UnpackCurrentSkin();
        // The listing spares the resource manager a search for files the skin lacks; a hit is
        // still confirmed by IsExistByString.
        if (g_skinMgr.CurrentSkinMayHave(rest)) {
            std::string candidate = g_skinMgr.GetCurrentSkinPath() + rest;
            if (res.IsExistByString(candidate))
                return candidate;
        }
    }
    if (g_serviceType != 0) {
        std::string localized = g_language ? g_language->GetLocalizedPath(path) : given;
        if (res.IsExistByString(localized))
            return localized;
        std::string candidate = "UI\\" + rest;
        if (res.IsExistByString(candidate))
            return candidate;
    }
    // The last resort, returned without checking that the file exists.
    return given;
}

void GetColorChipRGB(int column, int row, int* red, int* green, int* blue) {
    g_skinMgr.GetColorChipRGB(column, row, red, green, blue);
}

uint32_t ColorChipColour(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(column, row, &r, &g, &b);
    // Opaque alpha goes on top and red into the low byte, so the fallback red becomes 0xFF0000FF.
    return 0xFF000000u | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16;
}
