/*
 * Parses a little table file into nested vectors and answers lookups on it. Load hands the file's
 * bytes to LoadFromMemory, which walks them once with a bounds-checked cursor and fills m_layers
 * together with the count tables m_maxAction and m_maxMotion. GetOffset reads m_layers directly,
 * while GetLayerAt first checks the count tables and then searches the layers for a drawing-order
 * value.
 */
#include "res/ImfRes.h"

#include "file/File.h"

#include <cstring>

namespace {
// Cursor over borrowed bytes. pos never passes size, so size - pos cannot wrap around; a failed
// read leaves both pos and v as they were.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool I32(int32_t& v) {
        if (size - pos < 4)
            return false;
        std::memcpy(&v, data + pos, 4);
        pos += 4;
        return true;
    }
    size_t Left() const { return size - pos; }
};
} // namespace

bool CImfRes::Load(const char* fName) {
    CFile file;
    if (!fName || !file.Open(fName, CFile::MODE_READ))
        return false;
    return LoadFromMemory(file.GetBuf(), file.GetLength());
}

bool CImfRes::LoadFromMemory(const uint8_t* data, size_t size, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why)
            *why = reason;
        m_layers.clear();
        std::memset(m_maxAction, 0, sizeof(m_maxAction));
        std::memset(m_maxMotion, 0, sizeof(m_maxMotion));
        return false;
    };
    // Null data counts as zero bytes, so it fails at the first header check instead of being read.
    Reader in{data, data ? size : 0};
    float version = 0;
    int32_t unused = 0, last = 0;
    if (in.Left() < 4)
        return fail("header cut short");
    std::memcpy(&version, data, 4);
    in.pos = 4;
    // Written as a negated comparison so that a NaN version is refused too.
    if (!(version >= 1.01f))
        return fail("version below 1.01");
    if (!in.I32(unused) || !in.I32(last))
        return fail("header cut short");
    // The count tables hold 15 layers of 104 actions; more would write past them.
    if (last < -1 || last >= kMaxLayers)
        return fail("layer count out of range");
    // The header gives the index of the last layer, not a count: -1 means no layers and 14 means
    // 15.
    m_layers.assign(static_cast<size_t>(last + 1), {});
    for (int l = 0; l <= last; ++l) {
        int32_t actions = 0;
        if (!in.I32(actions))
            return fail("layer cut short");
        // Every action needs at least its 4-byte motion count, so the bytes left limit the count
        // before anything is allocated.
        if (actions < 0 || actions > kMaxActions || static_cast<size_t>(actions) > in.Left() / 4)
            return fail("action count out of range");
        m_maxAction[l] = actions;
        auto& layer = m_layers[static_cast<size_t>(l)];
        layer.resize(static_cast<size_t>(actions));
        for (int a = 0; a < actions; ++a) {
            int32_t motions = 0;
            if (!in.I32(motions))
                return fail("action cut short");
            // A motion is three 4-byte values: with 30 bytes left, at most 2 fit. This check is
            // why the reads in the loop below need no test of their own.
            if (motions < 0 || static_cast<size_t>(motions) > in.Left() / 12)
                return fail("motion count does not fit the file");
            m_maxMotion[l][a] = motions;
            Action& act = layer[static_cast<size_t>(a)];
            act.order.resize(static_cast<size_t>(motions));
            act.x.resize(static_cast<size_t>(motions));
            act.y.resize(static_cast<size_t>(motions));
            for (int m = 0; m < motions; ++m) {
                in.I32(act.order[static_cast<size_t>(m)]);
                in.I32(act.x[static_cast<size_t>(m)]);
                in.I32(act.y[static_cast<size_t>(m)]);
            }
        }
    }
    return true;
}

void CImfRes::GetOffset(int layer, int action, int motion, int& x, int& y) const {
    x = y = 0;
    if (layer < 0 || static_cast<size_t>(layer) >= m_layers.size())
        return;
    const auto& l = m_layers[static_cast<size_t>(layer)];
    if (action < 0 || static_cast<size_t>(action) >= l.size())
        return;
    const Action& a = l[static_cast<size_t>(action)];
    if (motion < 0 || static_cast<size_t>(motion) >= a.x.size())
        return;
    x = a.x[static_cast<size_t>(motion)];
    y = a.y[static_cast<size_t>(motion)];
}

int CImfRes::GetLayerAt(int order, int action, int motion) const {
    // The order value itself is the row looked up in the count tables, so it must lie within 0 to
    // 14 before they are indexed.
    if (order < 0 || order >= kMaxLayers || action < 0 || action >= m_maxAction[order] || motion < 0 ||
        action >= kMaxActions || motion >= m_maxMotion[order][action])
        return -1;
    for (size_t l = 0; l < m_layers.size(); ++l) {
        const auto& layer = m_layers[l];
        // Layers may hold different numbers of actions, so each one is checked on its own. The
        // lowest matching layer wins.
        if (static_cast<size_t>(action) >= layer.size())
            continue;
        const Action& a = layer[static_cast<size_t>(action)];
        if (static_cast<size_t>(motion) < a.order.size() && a.order[static_cast<size_t>(motion)] == order)
            return static_cast<int>(l);
    }
    return -1;
}
