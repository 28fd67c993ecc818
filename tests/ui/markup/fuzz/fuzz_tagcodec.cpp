// The item-link decoder, the record builder and the navigation-link readers on arbitrary bytes:
// the decoded fields are 260 entries or none, a built record holds at most 4 cards and 5 options,
// and a record written back decodes to the same record.
#include "FuzzRequire.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "ui/markup/TagCodec.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool tables = [] {
        ItemDescTable()[501].identifiedName = "Healing Draught";
        ItemDescTable()[1201].identifiedName = "Velmor Blade";
        return true;
    }();
    (void)tables;
    const std::string text(reinterpret_cast<const char*>(data), size);

    ItemLinkFields fields;
    CTagCodec::DecodeItemLinkPayload(text, fields);
    Require(fields.empty() == (size < 5));
    Require(fields.empty() || fields.size() == CTagCodec::kLinkFieldCount);
    CItemRecord item;
    if (CTagCodec::BuildItemFromLinkPayload(fields, item)) {
        Require(item.m_optionCount >= 0 && item.m_optionCount <= CTagCodec::kMaxOptions);
        // What this client writes, it reads back unchanged.
        ItemLinkFields again;
        CTagCodec::DecodeItemLinkPayload(CTagCodec::EncodeItemLinkPayload(item), again);
        CItemRecord copy;
        if (item.m_location >= 0 && item.m_location < 916132832 && item.GetItemId() >= 0) {
            Require(CTagCodec::BuildItemFromLinkPayload(again, copy));
            Require(copy.GetItemId() == item.GetItemId() && copy.m_location == item.m_location);
            Require(copy.m_optionCount == item.m_optionCount);
            for (int k = 0; k < 4; ++k)
                Require(copy.m_slot[k] == item.m_slot[k]);
        }
    }

    std::string name;
    int x = 0, y = 0;
    CTagCodec::ParseNaviLinkPayload(text, &name, &x, &y);
    Require(name.size() <= text.size());
    Require(CTagCodec::FormatFirstNaviLink(text).size() <= text.size() + 32);
    Require(CTagCodec::ExtractFirstNaviLink(text).size() <= text.size());
    CTagCodec::DecodeBase62(text);
    return 0;
}
