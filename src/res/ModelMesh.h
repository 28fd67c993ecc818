#pragma once
/// The mesh of a static model node and the key tracks read with it: vertices, texture vertices,
/// faces sorted by texture, face normals, corner normals per smoothing group.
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
    int32_t attr = 0; ///< non-zero: drawn from both sides
    int32_t smoothGroup = 0;
};
static_assert(sizeof(face3d) == 24);

/// A position key: frame and translation.
struct RsmPosKey {
    int frame = 0;
    float px = 0, py = 0, pz = 0;
};
/// A rotation key: frame and a unit quaternion.
using RsmRotKey = rotKeyframe;

class RsmMesh {
  public:
    static constexpr int kSmoothGroups = 32;

    RsmMesh() = default;
    /// Face normals, (P2 - P1) x (P2 - P0) made unit (a face without area keeps zero), and each
    /// face's three corner normals smoothed over the faces of its group that share the vertex
    /// index. Every face's indices must lie inside the arrays (the readers check them).
    void ComputeNormals();

    /// The group bucket of a face (groups beyond 31 wrap).
    static int GroupOf(const face3d& f) {
        return static_cast<int>(static_cast<uint32_t>(f.smoothGroup) % kSmoothGroups);
    }

    int NumVerts() const { return static_cast<int>(m_vert.size()); }
    int NumTVerts() const { return static_cast<int>(m_tvert.size()); }
    int NumFaces() const { return static_cast<int>(m_face.size()); }

    std::vector<vector3d> m_vert;
    std::vector<texCoor> m_tvert;
    std::vector<face3d> m_face;
    std::vector<vector3d> m_faceNormal;
    /// Three per face, in corner order.
    std::vector<vector3d> m_cornerNormal;
    /// Face indexes of each smoothing group.
    std::array<std::vector<int>, kSmoothGroups> m_groups;
};

/// A 32-bit count and that many 20-byte position keys (the last four bytes dropped); false
/// when the data ends first (nothing is appended then).
bool ReadPosKeys(std::vector<RsmPosKey>& track, CResStream& in);
/// A 32-bit count and that many 20-byte rotation keys; false when the data ends first.
bool ReadRotKeys(std::vector<RsmRotKey>& track, CResStream& in);
/// One face: three vertex and three texture-coordinate indexes, the texture, the attribute and,
/// where the file has it (`smoothGroup`), the smoothing group (0 otherwise); false when a corner
/// names a vertex or texture coordinate past the node's counts.
bool ReadFace(CResStream& in, face3d& f, bool smoothGroup, int numVert, int numTVert);
