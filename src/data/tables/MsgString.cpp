#include "data/tables/MsgString.h"

#include "data/DataHooks.h"
#include "data/tables/TextTable.h"

#include <array>
#include <cstring>
#include <string>

namespace {

const char* const kNoMsg = "NO MSG";
constexpr size_t kTaggedTextMax = 259;

struct MsgTable {
    MsgTable() { texts.fill(kNoMsg); }
    std::array<const char*, kMsgStringCount> texts;
    // Contents of every load stay, so a text handed out before a reload stays valid.
    CharArrayVector owner;
    std::array<std::string, kMsgStringCount> tagged;
    std::string placeholder;
};

MsgTable& Table() {
    static MsgTable table;
    return table;
}

} // namespace

void LoadMsgStringTable() {
    // The home service's texts are read from a file of the same format, like every other service's.
    auto& t = Table();
    TextFieldList fields;
    LoadTextTable(t.owner, fields, "msgStringTable.txt", 0);
    for (int id = 0; id < kMsgStringCount; ++id)
        t.texts[id] = static_cast<size_t>(id) < fields.size() && fields[id] ? fields[id] : kNoMsg;
}

const char* GetMsgString(int id) {
    auto& t = Table();
    if (id < 0 || id >= kMsgStringCount) {
        t.placeholder = "NO MSG : " + std::to_string(id);
        return t.placeholder.c_str();
    }
    const char* text = t.texts[id];
    if (!DataMultiLanguage())
        return text;
    if (text[0] == '/' || std::strcmp(text, kNoMsg) == 0)
        return text;
    std::string& cached = t.tagged[id];
    if (cached.empty() || DataServiceType() == 19) {
        auto& tag = GetDataHooks().charsetTag;
        cached = (tag ? tag() : std::string()) + text;
        // The tagged text is composed in a buffer of fixed size: longer texts end at its limit.
        if (cached.size() > kTaggedTextMax)
            cached.resize(kTaggedTextMax);
    }
    return cached.c_str();
}

const char* GetMsgStringRaw(int id) {
    if (id < 0 || id >= kMsgStringCount)
        return kNoMsg;
    return Table().texts[id];
}

char* MirrorLetters(char* text) {
    if (!text || DataServiceType() != 0)
        return text;
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) {
        unsigned b = *p;
        if (b >= 'a' && b <= 'z')
            b = 219 - b;
        if (b >= 'A' && b <= 'Z')
            b = 155 - b;
        else if (b >= 176 && b <= 191)
            b = 367 - b;
        *p = static_cast<unsigned char>(b);
    }
    return text;
}

bool IsOperatorAccount(uint32_t accountId) {
    if (DataServiceType() != 0)
        return false;
    switch (accountId) {
    case 2919549:
    case 2919550:
    case 2919551:
    case 2919552:
    case 2919554:
        return true;
    default:
        return false;
    }
}

void ResetMsgStringTable() {
    auto& t = Table();
    t.texts.fill(kNoMsg);
    for (auto& s : t.tagged)
        s.clear();
    ClearCharArrayVector(t.owner);
}
