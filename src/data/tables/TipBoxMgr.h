#pragma once
/// The help tips of the tip box window: numbered tips with a title, text pages, a picture and
/// animated effect records, defined by "System/tipbox.lua"; the tip shown and search results.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

struct TipBoxEffect {
    int32_t kind = 0;
    int32_t param = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float value = 0.0f;
};

struct TipBoxTip {
    std::string title;
    int32_t listed = 0;
    std::string image;
    std::vector<std::string> pages;
    int32_t imageCell = 0;
    int32_t imageScale = 0;
    std::vector<TipBoxEffect> effects;
};

/// Layout of the current tip's picture in tip box window pixels.
struct TipBoxImage {
    int32_t kind = 2; // 0 bitmap, 1 sprite, 2 none
    float x = 0, y = 0, width = 0, height = 0;
    int32_t clipX = 0, clipY = 0;
    float scale = 0;
    std::string path;
};

class CTipBoxMgr {
  public:
    virtual ~CTipBoxMgr() = default;

    static bool CreateInstance();
    static void DestroyInstance();
    static CTipBoxMgr* GetInstance();

    /// Runs the tip script; true when its "main" reported success.
    bool Load();
    /// Selects a random listed tip numbered below 1000; the current tip stays when there is none.
    const TipBoxTip* PickRandomTip();
    const std::list<int32_t>* Search(const std::string& text);
    const TipBoxTip* GetTip(int number) const;
    void SelectTip(int number);
    void LayoutImage();
    bool IsLastPage() const;
    bool HasEffects() const { return !m_current.effects.empty(); }
    bool HasSearchResults() const { return !m_results.empty(); }

    void AddTipInfo(int number, const std::string& title, bool listed, const std::string& image);
    void SetImageCoord(int number, int cell, int scale);
    void AddEffect(int number, const TipBoxEffect& effect);
    /// Every backslash followed by 'n' becomes a line feed.
    void AddPageText(int number, const std::string& text);

    std::map<int32_t, TipBoxTip> m_tips;
    std::list<int32_t> m_results;
    TipBoxTip m_current;
    TipBoxImage m_image;
    int32_t m_page = 0;
    uint8_t m_valid = 1;
    TipBoxTip m_emptyTip;

  private:
    CTipBoxMgr() = default;
};

extern CTipBoxMgr* g_tipBoxMgr;
