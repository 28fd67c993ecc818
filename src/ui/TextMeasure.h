#pragma once
/// How window text is measured: through the bitmap's text context in the chosen font, or,
/// in tests, through a fixed measuring function that gives exact widths without fonts.
#include <cstdint>
#include <functional>
#include <unordered_map>

class CDC;
class CTextDC;

struct UITextExtent {
    int cx = 0, cy = 0;
};

/// Replaces font measurement (null: the fonts again). The text may hold charset tags.
using UIMeasureFn = std::function<UITextExtent(const char* text, int len, int font, int size, int weight)>;
void SetTextMeasureForTests(UIMeasureFn fn);

/// Measures many pieces in one font on one bitmap with one text context.
class UITextMeasurer {
  public:
    UITextMeasurer(CDC* dc, int font, int size, int weight);
    ~UITextMeasurer();
    UITextMeasurer(const UITextMeasurer&) = delete;
    UITextMeasurer& operator=(const UITextMeasurer&) = delete;

    UITextExtent Measure(const char* text, int len);
    int Width(const char* text, int len) { return Measure(text, len).cx; }
    /// Switches the weight for the next measurements.
    void SetWeight(int weight);

  private:
    CTextDC* m_tdc = nullptr;
    int m_font, m_size, m_weight;
    /// Extents of single characters (up to two bytes) by bytes and weight: layout measures each
    /// character alone, and texts repeat their characters.
    std::unordered_map<uint32_t, UITextExtent> m_chars;
};
