/*
 * Computes the normals of a static model mesh and decodes its faces and key tracks from a bounded
 * stream. ReadFace refuses corner indexes outside the node's counts, because ComputeNormals later
 * indexes the vertex arrays without checks. ReadPosKeys and ReadRotKeys share one track reader and
 * differ only in how they decode a key.
 */
#include "res/ModelMesh.h"

#include "res/ModelStream.h"

#include <cmath>

namespace {
vector3d Normalized(const vector3d& v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // The negated test also sends a NaN length to the zero vector.
    if (!(len > 0.0f))
        return {0, 0, 0};
    return {v.x / len, v.y / len, v.z / len};
}
} // namespace

void RsmMesh::ComputeNormals() {
    m_faceNormal.resize(m_face.size());
    m_cornerNormal.assign(m_face.size() * 3, vector3d{});
    for (size_t i = 0; i < m_face.size(); ++i) {
        const face3d& f = m_face[i];
        const vector3d& p0 = m_vert[f.vertidx[0]];
        const vector3d& p1 = m_vert[f.vertidx[1]];
        const vector3d& p2 = m_vert[f.vertidx[2]];
        m_faceNormal[i] = Normalized(Cross(p2 - p1, p2 - p0));
    }
    for (auto& g : m_groups)
        g.clear();
    for (size_t i = 0; i < m_face.size(); ++i)
        m_groups[static_cast<size_t>(GroupOf(m_face[i]))].push_back(static_cast<int>(i));
    std::vector<vector3d> sums;
    for (const auto& group : m_groups) {
        if (group.empty())
            continue;
        // Sums restart for each group, so a vertex shared by two groups gets a separate normal in
        // each. Unit face normals count equally whatever the face's area: (1,0,0) and (0,1,0) sum
        // to (1,1,0), which becomes about (0.71,0.71,0).
        sums.assign(m_vert.size(), vector3d{});
        for (int fi : group)
            for (uint16_t v : m_face[static_cast<size_t>(fi)].vertidx)
                sums[v] = sums[v] + m_faceNormal[static_cast<size_t>(fi)];
        for (vector3d& s : sums)
            s = Normalized(s);
        for (int fi : group)
            for (int k = 0; k < 3; ++k)
                m_cornerNormal[static_cast<size_t>(fi) * 3 + k] =
                    sums[m_face[static_cast<size_t>(fi)].vertidx[k]];
    }
}

namespace {
// A track is a count and that many 20-byte keys; a count beyond the stream fails before anything
// is reserved for it.
template <class Key, class ReadOne>
bool ReadKeyTrack(std::vector<Key>& track, CResStream& in, ReadOne readOne) {
    const int32_t count = in.I32();
    // A failed count read gives zero and returns false here; a stored zero or negative count
    // succeeds and leaves the track as it was.
    if (count <= 0)
        return in.Ok();
    if (!in.Fits(count, 20))
        return false;
    track.reserve(track.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        track.push_back(readOne());
    return in.Ok();
}
} // namespace

bool ReadFace(CResStream& in, face3d& f, bool smoothGroup, int numVert, int numTVert) {
    for (uint16_t& i : f.vertidx)
        i = in.U16();
    for (uint16_t& i : f.tvertidx)
        i = in.U16();
    f.texidx = in.U16();
    f.padding = in.U16();
    f.attr = in.I32();
    f.smoothGroup = smoothGroup ? in.I32() : 0;
    // With 8 vertices, index 7 passes and 8 is refused.
    for (int k = 0; k < 3; ++k)
        if (f.vertidx[k] >= numVert || f.tvertidx[k] >= numTVert)
            return false;
    return true;
}

bool ReadPosKeys(std::vector<RsmPosKey>& track, CResStream& in) {
    return ReadKeyTrack(track, in, [&in] {
        RsmPosKey k;
        k.frame = in.I32();
        k.px = in.F32();
        k.py = in.F32();
        k.pz = in.F32();
        // Without this skip the next key would be read four bytes early.
        in.Skip(4);
        return k;
    });
}

bool ReadRotKeys(std::vector<RsmRotKey>& track, CResStream& in) {
    return ReadKeyTrack(track, in, [&in] {
        RsmRotKey k;
        k.frame = in.I32();
        k.qx = in.F32();
        k.qy = in.F32();
        k.qz = in.F32();
        k.qw = in.F32();
        return k;
    });
}
