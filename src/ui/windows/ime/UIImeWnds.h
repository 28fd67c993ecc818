#pragma once
/// The input method's aids drawn by the client itself: the candidate list (51), the composition
/// (52) and the phonetic key strokes of the Traditional Chinese service (85).
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

/// The layout kind of the service's typed language: 0 Korean, 1 other single-byte languages,
/// 2 Japanese, 3 Simplified Chinese, 4 Traditional Chinese, 5 Thai.
int ImeCodePageKind();

class UICandidateWnd : public UIFrameWnd {
  public:
    void OnCreate(int, int) override {}
    void OnDraw() override;
    /// 65: a = nine texts (std::string[9]), b = {selected within the page, page, last page, count}.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The window size for entry texts of these pixel widths: (width, height); the height is
    /// the current one except for the Japanese list.
    static void SizeFor(int kind, const int* textWidths, int count, int currentHeight, int* w, int* h);
    /// "%d %s": the entry's number on the page and its text.
    std::string EntryText(int i) const;

    std::string m_texts[9];
    int m_selected = 0;
    int m_page = 0;
    int m_lastPage = 0;
    int m_count = 0;
};

class UICompositionWnd : public UIFrameWnd {
  public:
    void OnCreate(int, int) override {}
    void OnDraw() override;
    /// 66: a = the composition text (null ignored).
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    /// Text width + 20, raised to a multiple of 28, at least 34.
    static int WidthFor(int textWidth);

    std::string m_text;
};

class UIKeyStrokeWnd : public UIFrameWnd {
  public:
    void OnCreate(int, int) override {}
    void OnDraw() override;
};
