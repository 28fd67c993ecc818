#pragma once
/// The mesh of a model node and the key tracks read with it: the least of the world scene's
/// mesh that the model readers fill (vertices, texture vertices, faces, normals).
#include "3dlib/Geometry.h"
#include "3dlib/Matrix.h"

#include <array>
#include <cstdint>
#include <vector>

class CResStream;

/// Texture vertex: a colour and texture coordinates.
struct texCoor {
    uint32_t color = 0xFFFFFFFF;
    float u = 0, v = 0;
};
static_assert(sizeof(texCoor) == 12);

/// Face (24 bytes in the file).
struct face3d {
    uint16_t vertidx[3] = {};
    uint16_t tvertidx[3] = {};
    uint16_t texidx = 0;
    uint16_t padding = 0;
    int32_t attr = 0;
    int32_t smoothGroup = 0;
};
static_assert(sizeof(face3d) == 24);

/// A position key: frame and translation.
struct posKeyframe {
    int frame = 0;
    float px = 0, py = 0, pz = 0;
};

class C3dMesh {
  public:
    static constexpr int kSmoothGroups = 32;

    C3dMesh() = default;
    /// Face normals and, per smoothing group in use, smoothed vertex normals. Every face's
    /// indices must lie inside the arrays (the readers check them).
    void BuildNormals();

    int NumVerts() const { return static_cast<int>(m_vert.size()); }
    int NumTVerts() const { return static_cast<int>(m_tvert.size()); }
    int NumFaces() const { return static_cast<int>(m_face.size()); }

    std::vector<vector3d> m_vert;
    std::vector<texCoor> m_tvert;
    std::vector<face3d> m_face;
    std::vector<vector3d> m_faceNormal;
    /// Vertex normals of each smoothing group; empty for a group no face uses.
    std::array<std::vector<vector3d>, kSmoothGroups> m_vertNormal;
};

/// A 32-bit count and that many 20-byte position keys (the last four bytes dropped); false
/// when the data ends first (nothing is appended then).
bool ReadPositionKeys(std::vector<posKeyframe>& track, CResStream& in);
/// A 32-bit count and that many 20-byte rotation keys; false when the data ends first.
bool ReadRotationKeys(std::vector<rotKeyframe>& track, CResStream& in);
