#pragma once
/// The tree values a skill record carries beside the server's: its cell in the grid, the highest
/// level the tree offers, whether points may raise it, and the skills it needs.
#include "state/StateTypes.h"

#include <utility>
#include <vector>

namespace skilltree {

inline int Cell(const CSkillInfo& s) { return s.m_values[0]; }
inline void SetCell(CSkillInfo& s, int cell) { s.m_values[0] = cell; }
inline int MaxLevel(const CSkillInfo& s) { return s.m_values[1]; }
inline int Learnable(const CSkillInfo& s) { return s.m_values[2]; }

/// The {skill id, level} pairs the tree data asks for before the skill may be raised.
inline std::vector<std::pair<int, int>> Prerequisites(const CSkillInfo& s) {
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i + 1 < s.m_extra.size(); i += 2)
        out.emplace_back(s.m_extra[i], s.m_extra[i + 1]);
    return out;
}

} // namespace skilltree
