// Parses arbitrary bytes as an XML document and reads every element's text.
#include "app/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CXmlNode doc;
    const char* text = reinterpret_cast<const char*>(data);
    doc.Parse(text, text + size);
    std::vector<const CXmlNode*> todo{&doc};
    size_t total = 0;
    while (!todo.empty()) {
        const CXmlNode* n = todo.back();
        todo.pop_back();
        total += n->GetText().size();
        if (n->GetChild()) {
            todo.push_back(n->GetChild());
            if (n->FindChild(n->GetChild()->GetName()) != n->GetChild())
                __builtin_trap();
        }
        if (n->GetNext())
            todo.push_back(n->GetNext());
    }
    // Texts are pieces of the input that never overlap: together they cannot be longer.
    if (total > size)
        __builtin_trap();
    return 0;
}
