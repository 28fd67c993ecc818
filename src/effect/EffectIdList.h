#pragma once
/// Lists of effect ids written as the tables state them ("0-5, 7, 14"), read at compile time so a
/// table row can be held against its source line by line.
#include <cstdint>
#include <string_view>

namespace effect_ids {

/// Every effect id of the skill effects' tables: 0 to 1240.
inline constexpr int kCount = 1241;

/// Calls `f(id)` for each id of the list in order; a malformed list or an id outside the tables
/// stops the compile (a throw in a constant expression).
template <class F> constexpr void ForEach(std::string_view list, F&& f) {
    size_t i = 0;
    const auto skipSpace = [&] {
        while (i < list.size() && (list[i] == ' ' || list[i] == ','))
            ++i;
    };
    const auto number = [&] {
        if (i >= list.size() || list[i] < '0' || list[i] > '9')
            throw "effect id list: a number was expected";
        int n = 0;
        while (i < list.size() && list[i] >= '0' && list[i] <= '9')
            n = n * 10 + (list[i++] - '0');
        if (n >= kCount)
            throw "effect id list: id out of the table";
        return n;
    };
    for (skipSpace(); i < list.size(); skipSpace()) {
        const int first = number();
        int last = first;
        if (i < list.size() && list[i] == '-') {
            ++i;
            last = number();
            if (last < first)
                throw "effect id list: a range runs backwards";
        }
        for (int id = first; id <= last; ++id)
            f(id);
    }
}

/// The number of ids a list names (ranges counted whole).
constexpr int Count(std::string_view list) {
    int n = 0;
    ForEach(list, [&](int) { ++n; });
    return n;
}

} // namespace effect_ids
