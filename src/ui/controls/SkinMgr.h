#pragma once
/// Interface skins: the list of installed skins (folders and zip files under "skin"), the
/// selected one, zip skins unpacked on first use, and the resolver that maps an interface bitmap
/// name to the skin's, the language's or the "UI" folder's copy.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

/// The name reported when no skin is selected.
extern const std::string g_defaultSkinName;

class CSkinMgr {
  public:
    CSkinMgr() = default;
    virtual ~CSkinMgr() = default;
    CSkinMgr(const CSkinMgr&) = delete;
    CSkinMgr& operator=(const CSkinMgr&) = delete;

    /// Rebuilds the lists from ".\skin" and selects the wanted skin (exact name) or none.
    void ScanSkins();
    /// Selects a skin (-1: none); another index than before drops the cached bitmaps.
    void SetCurrentSkin(int index);
    const std::string& GetCurrentSkinName() const { return GetSkinName(m_currentIndex); }
    const std::string& GetCurrentSkinPath() const;
    /// The name of a skin; "<Basic Skin>" for -1 or an index out of range.
    const std::string& GetSkinName(int index) const;
    int GetSkinCount() const { return static_cast<int>(m_names.size()); }
    /// Unpacks the current skin into "_tmpskin_" when it is a zip skin not tried yet.
    void UnpackCurrentSkin();
    /// The colour of the palette bitmap at (x, y) (0xFF0000 outside it or without one).
    void GetColorChipRGB(int x, int y, int* red, int* green, int* blue);
    /// Removes the unpack folder (shutdown; unpacked skins last one run).
    void RemoveUnpackFolder();
    /// False when the current skin's folder, as listed once after the skin was selected (and
    /// unpacked), has no file of that path below it (any case, either separator). The resolver
    /// asks for every tile drawn; a skin lacking a piece must not cost a disk search each time.
    bool CurrentSkinMayHave(const std::string& rest);

    /// The name saved in the options, set before ScanSkins.
    std::string m_wantedSkinName;
    int m_currentIndex = -1;
    std::vector<std::string> m_names;
    std::vector<std::string> m_basePaths;
    std::vector<int> m_unpacked;
    std::vector<int> m_isZip;

  private:
    void ForgetListing() {
        m_listing.clear();
        m_listed = -1;
    }
    /// Files below the current skin's folder, lower-cased with '\\' separators.
    std::set<std::string> m_listing;
    int m_listed = -1;
};

extern CSkinMgr g_skinMgr;

/// The file to load for an interface bitmap name that begins with the interface folder: the
/// current skin's copy (game mode only), then for other services the language's copy or the "UI"
/// folder's, else the name itself.
std::string ResolveUiPath(const char* path);

/// The colour chip at (column, row) of "colorchip.bmp" as found through the skin rules.
void GetColorChipRGB(int column, int row, int* red, int* green, int* blue);
/// The same chip as an opaque drawing colour (0xFFBBGGRR).
uint32_t ColorChipColour(int column, int row);

/// The interface folder prefix in the code page and its length in bytes (15).
const std::string& UiFolderPrefix();
