#pragma once
/// Constant tables written as rows of ids and the value they share, with the ids kept as the tables
/// give them ("1, 4002, 4080-4081"), and the one lookup that reads them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gametables {

struct IdRow {
    const char* ids;
    const char* value;
};
struct IdIntRow {
    const char* ids;
    int value;
};
/// A row that replaces entries for one service type.
struct ServiceRow {
    int service;
    const char* ids;
    const char* value;
};

/// Calls f(lo, hi) for every id and every inclusive range of an id text.
template <class F> void ForEachIdRange(const char* ids, F&& f) {
    const char* p = ids;
    auto number = [&p](int& out) {
        while (*p == ' ' || *p == ',')
            ++p;
        bool negative = false;
        if (*p == '-') {
            negative = true;
            ++p;
        }
        if (*p < '0' || *p > '9')
            return false;
        int v = 0;
        while (*p >= '0' && *p <= '9')
            v = v * 10 + (*p++ - '0');
        out = negative ? -v : v;
        return true;
    };
    int lo = 0;
    while (p && number(lo)) {
        int hi = lo;
        if (*p == '-') {
            ++p;
            if (!number(hi))
                hi = lo;
        }
        f(lo, hi);
    }
}

/// The ids of one text, as sorted ranges searched by halves.
class IdSet {
  public:
    explicit IdSet(const char* ids) {
        ForEachIdRange(ids, [this](int lo, int hi) { m_ranges.emplace_back(lo, hi); });
        std::sort(m_ranges.begin(), m_ranges.end());
    }
    bool Has(int id) const {
        auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), std::make_pair(id, INT32_MAX));
        return it != m_ranges.begin() && std::prev(it)->second >= id;
    }
    /// How many ids the text names.
    long long Count() const {
        long long n = 0;
        for (auto& [lo, hi] : m_ranges)
            n += static_cast<long long>(hi) - lo + 1;
        return n;
    }

  private:
    std::vector<std::pair<int, int>> m_ranges;
};

/// Id -> the row that names it; a later row naming an id again wins.
template <class Row> class RowIndex {
  public:
    explicit RowIndex(std::span<const Row> rows) {
        for (const Row& row : rows)
            ForEachIdRange(row.ids, [&](int lo, int hi) {
                for (int id = lo; id <= hi; ++id)
                    m_rows[id] = &row;
            });
    }
    const Row* Find(int id) const {
        auto it = m_rows.find(id);
        return it == m_rows.end() ? nullptr : it->second;
    }

  private:
    std::unordered_map<int, const Row*> m_rows;
};

} // namespace gametables
