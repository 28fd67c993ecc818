// Texts from servers, players and message tables on their way to the screen: message spans
// expanded through an edited message table, message patterns formatted, item links turned into
// captions, and tagged texts laid out in a tag list box. Every result is bounded by its input,
// the layout drops and repeats no byte, and nothing reads past a text.
#include "FuzzRequire.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "ui/TextMeasure.h"
#include "ui/UIWindow.h"
#include "ui/controls/UITagListBox.h"
#include "ui/markup/ItemLinkText.h"
#include "ui/markup/TagCodec.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

/// Messages with every kind of conversion, broken ones among them, read from a folder of its own.
bool Setup() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("fuzz_linktext_" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    {
        std::ofstream table(dir / "data" / "msgStringTable.txt", std::ios::binary);
        table << "zero#%s#%5.2f each#%d%%#%*d|%d#100%#%-3s|%03d#a%xb%s#<MSG>1,x</MSG>#%.999f#";
    }
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    LoadMsgStringTable();
    fs::current_path(previous);
    fs::remove_all(dir);
    ItemDescTable()[501].identifiedName = "Healing Draught";
    ItemDescTable()[7001].identifiedName = "unknown item";
    SetTextMeasureForTests([](const char*, int len, int, int, int) { return UITextExtent{len * 6, 12}; });
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    static UIWindow window;
    static const bool created = (window.Create(200, 20), true);
    (void)ready;
    (void)created;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Each span gives way to one message of at most 1,000 or so bytes plus its arguments.
    const std::string expanded = CTagCodec::ExpandMsgTags(text);
    Require(expanded.size() <= text.size() * 1100 + 16);

    // A conversion writes at most 999 bytes of padding or precision beyond a 309-digit number.
    const std::string formatted = FormatMsgText(text, {"arg", 7, 2.5, text});
    Require(formatted.size() <= text.size() * 2 + 4 * 1400);

    for (int id = 0; id < 11; ++id)
        CTagCodec::FormatMsgTag(std::to_string(id) + "," + text, id);

    // A caption ("<" + at most 16 bytes + ">") is shorter than the 20 bytes of the least span.
    const std::string shown = ExpandItemLinks(&window, text);
    Require(shown.size() <= text.size());
    // The first byte picks the line budget (negative ones included); the rest is the text.
    if (size > 0) {
        static UITagListBox* list = [] {
            auto* l = new UITagListBox();
            l->Create(0, 0, 240, 90, 0);
            return l;
        }();
        const int limit = static_cast<int8_t>(data[0]);
        const std::string tagged = text.substr(1, text.find('\0', 1) - 1);
        std::vector<UITagListBox::STagInfoV2> tags;
        const std::string shownTags = UITagListBox::ParseTaggedText(tagged, tags);
        Require(shownTags.size() <= tagged.size());
        list->ClearItems();
        list->AddTaggedText(tagged, limit);
        std::string joined;
        for (const std::string& line : list->m_items)
            joined += line;
        Require(joined == shownTags);
        Require(list->m_tagButtons.size() <= tags.size());
        for (UITagButton* b : list->m_tagButtons)
            Require(b->m_data >= 0 && b->m_data < list->Count());
    }

    std::vector<std::string> parts;
    CTagCodec::SplitByComma(text, parts);
    Require(parts.size() <= text.size() + 1);
    return 0;
}
