// The text wrappers, cutters, strippers, link extraction and the applying of replayed edit texts
// on arbitrary bytes: the first byte picks the operation and a width or budget, the rest is the
// text. Every operation must end and stay in bounds; the lossless wrappers must give back the
// text they were given.
#include "FuzzRequire.h"
#include "platform/text/Codepage.h"
#include "ui/TextLayout.h"
#include "ui/TextMeasure.h"
#include "ui/UIWindow.h"
#include "ui/controls/UIEditCtrl.h"

#include <cstdlib>
#include <string>

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l;
    return s;
}

/// WrapTextToWidth drops only the LF of a CR LF pair: without line feeds, nothing else differs.
std::string WithoutLf(const std::string& t) {
    std::string s;
    for (char c : t)
        if (c != '\n')
            s += c;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static UIWindow* win = [] {
        plat::codepage::SetCurrent(949);
        // Fixed advances: fast and exact, 6 pixels a byte.
        SetTextMeasureForTests([](const char*, int len, int, int sz, int weight) {
            return UITextExtent{len * 6 + (weight ? len : 0), sz};
        });
        auto* w = new UIWindow;
        w->Create(8, 8);
        for (int i = 0; i < 3; ++i)
            w->AddChild(new UIEditCtrl);
        return w;
    }();
    if (size < 2)
        return 0;
    const uint8_t op = data[0] & 0x0F;
    const int param = static_cast<int>(data[1]) - 16; // budgets and widths, a few below zero
    const std::string raw(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string text = raw.c_str(); // up to the first zero, as the client's texts
    std::vector<std::string> lines;
    std::vector<int> flags;
    switch (op) {
    case 0:
        win->WrapTextToWidth(text.c_str(), lines, param);
        Require(WithoutLf(Joined(lines)) == WithoutLf(text));
        break;
    case 1:
        win->WrapTextPlain(text.c_str(), lines, flags, param);
        Require(Joined(lines) == text);
        Require(flags.size() == lines.size());
        break;
    case 2:
        win->WrapTextToList(text.c_str(), lines, param, 0, 12, 0);
        break;
    case 3:
        lines = win->WrapMarkupText(text.c_str(), param, 0, 12, 0);
        win->GetMarkupTextWidth(text.c_str(), 0, 12, 0);
        break;
    case 4:
        WrapTextToLines(text.c_str(), lines, param);
        Require(Joined(lines) == text);
        break;
    case 5:
    case 6:
        WrapTextToLinesEx(text.c_str(), lines, param, op == 6);
        break;
    case 7:
        CutTextToBytes(text.c_str(), param);
        win->CutTextToWidth(text.c_str(), param);
        break;
    case 8:
        StripColorCodes(text);
        StripColorCodesN(text.c_str(), param < 0 ? 0 : param);
        break;
    case 9: {
        std::vector<STextLink> links;
        ExtractNaviLinks(text, links);
        ExtractUrlLinks(text, links);
        ExtractTipboxLinks(text, links);
        for (const STextLink& l : links)
            Require(l.position >= 0 && static_cast<size_t>(l.position) <= text.size());
        StripNaviTags(text);
        RemoveInfoBlocks(text);
        HasDataLinkTag(text);
        break;
    }
    case 10: {
        const int used = win->ApplyReplayEditTexts(data + 2, size - 2);
        Require(used >= 0 && static_cast<size_t>(used) <= size - 2);
        break;
    }
    case 11: {
        const char* end = text.data() + text.size();
        for (const char* p = text.data(); p < end;) {
            const char* c = FindColorCode(p, end);
            Require(c >= p && c <= end);
            if (c == end)
                break;
            uint32_t colour = 0;
            p = ParseColorCode(c, end, &colour);
            Require(p == c + 7 && p <= end);
        }
        break;
    }
    default: {
        std::string out;
        win->FitTextToWidth(out, param, text.c_str(), 0, 12, 0);
        break;
    }
    }
    return 0;
}
