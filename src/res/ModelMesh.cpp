#include "res/ModelMesh.h"

#include "res/ModelStream.h"

#include <cmath>

namespace {
vector3d Normalized(const vector3d& v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len <= 0.0f)
        return {0, 0, 0};
    return {v.x / len, v.y / len, v.z / len};
}
} // namespace

void C3dMesh::BuildNormals() {
    m_faceNormal.resize(m_face.size());
    for (size_t i = 0; i < m_face.size(); ++i) {
        const face3d& f = m_face[i];
        const vector3d& a = m_vert[f.vertidx[0]];
        const vector3d& b = m_vert[f.vertidx[1]];
        const vector3d& c = m_vert[f.vertidx[2]];
        m_faceNormal[i] = Normalized(Cross(b - a, c - a));
    }
    for (auto& g : m_vertNormal)
        g.clear();
    for (size_t i = 0; i < m_face.size(); ++i) {
        auto& normals = m_vertNormal[static_cast<size_t>(m_face[i].smoothGroup) % kSmoothGroups];
        if (normals.empty())
            normals.assign(m_vert.size(), vector3d{});
        for (uint16_t v : m_face[i].vertidx)
            normals[v] = normals[v] + m_faceNormal[i];
    }
    for (auto& g : m_vertNormal)
        for (vector3d& n : g)
            n = Normalized(n);
}

bool ReadPositionKeys(std::vector<posKeyframe>& track, CResStream& in) {
    const int32_t count = in.I32();
    if (!in.Fits(count, 20))
        return false;
    track.reserve(track.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        posKeyframe k;
        k.frame = in.I32();
        k.px = in.F32();
        k.py = in.F32();
        k.pz = in.F32();
        in.Skip(4);
        track.push_back(k);
    }
    return in.Ok();
}

bool ReadRotationKeys(std::vector<rotKeyframe>& track, CResStream& in) {
    const int32_t count = in.I32();
    if (!in.Fits(count, 20))
        return false;
    track.reserve(track.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        rotKeyframe k;
        k.frame = in.I32();
        k.qx = in.F32();
        k.qy = in.F32();
        k.qz = in.F32();
        k.qw = in.F32();
        track.push_back(k);
    }
    return in.Ok();
}
