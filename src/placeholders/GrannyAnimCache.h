#pragma once
/// Stand-in for the animated-model cache until the resource layer builds it: loads are recorded.
#include <string>
#include <vector>

namespace stand_in {
class CGrannyAnimCache {
  public:
    bool Load(const char* name, int id, int slot) {
        m_loads.push_back(std::string(name) + "@" + std::to_string(id) + ":" + std::to_string(slot));
        return false;
    }
    std::vector<std::string> m_loads;
};
inline CGrannyAnimCache g_grannyAnimCache;
} // namespace stand_in
using stand_in::CGrannyAnimCache;
using stand_in::g_grannyAnimCache;
