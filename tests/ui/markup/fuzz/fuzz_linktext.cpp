// Texts from servers, players and message tables on their way to the screen: message spans
// expanded through an edited message table, message patterns formatted, and item links turned
// into captions. Every result is bounded by its input, and nothing reads past a text.
#include "base/MsgFormat.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "ui/TextMeasure.h"
#include "ui/UIWindow.h"
#include "ui/markup/ItemLinkText.h"
#include "ui/markup/TagCodec.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
void Require(bool ok) {
    if (!ok)
        std::abort();
}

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

    const std::string formatted = FormatMsgText(text, {"arg", 7, 2.5, text});
    Require(formatted.size() <= text.size() * 4 + 4 * 1100);

    for (int id = 0; id < 11; ++id)
        CTagCodec::FormatMsgTag(std::to_string(id) + "," + text, id);

    // A caption ("<" + at most 16 bytes + ">") is shorter than the 20 bytes of the least span.
    const std::string shown = ExpandItemLinks(&window, text);
    Require(shown.size() <= text.size());
    std::vector<std::string> parts;
    CTagCodec::SplitByComma(text, parts);
    Require(parts.size() <= text.size() + 1);
    return 0;
}
