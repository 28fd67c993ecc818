#pragma once
/// The node of a model found by its name.
#include <memory>
#include <vector>

/// The first node named `name`; none for a null name or no such node.
template <class Node> Node* FindNamedNode(const std::vector<std::unique_ptr<Node>>& nodes, const char* name) {
    if (!name)
        return nullptr;
    for (const auto& n : nodes)
        if (n->m_name == name)
            return n.get();
    return nullptr;
}
