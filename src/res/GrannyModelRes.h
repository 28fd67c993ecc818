#pragma once
/// Skinned, skeleton-animated models in the Granny 3D format (".gr2") and the global cache of
/// their animations (by model id and animation slot), read and animated through the run time
/// behind plat::granny. Without a run time that reads the format every load fails cleanly and
/// the model is not drawn.
#include "3dlib/Geometry.h"
#include "platform/granny/Granny.h"
#include "res/GrannyAnimCache.h"
#include "res/Res.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTexture;
class CMatrix;

/// Where the hair of a model hangs: the "hair_pivot" mesh and its matrix.
struct CGrannyHairPivot {
    int32_t reserved = 0;
    int32_t meshIndex = -1;
    float matrix[12] = {};
};

/// Projected bounding box: screen edges and 1/w.
struct CGrannyScreenBox {
    float left = 0, top = 0, right = 0, bottom = 0, rhw = 0;
};

class C3dGrannyModelRes : public CRes, public CGrannyModelCore {
  public:
    C3dGrannyModelRes();
    C3dGrannyModelRes(const char* ext, const char* folder);
    ~C3dGrannyModelRes() override;

    CRes* Clone() override { return new C3dGrannyModelRes; }
    bool Load(const char* fName) override;
    void Reset() override;

    plat::granny::Control* PlayAnimation(int slot, plat::granny::ModelInstance* instance,
                                         plat::granny::Control* control, int loopCount);
    void StopAnimation(plat::granny::Control* control);
    plat::granny::WorldPose* UpdatePose(float seconds, plat::granny::ModelInstance* instance);
    /// Texture, indices, triangle count and bone matrix (4 x 3) of mesh i; the vertices (rigid
    /// copy or the deform buffer), or none.
    const plat::granny::PNT332Vertex* GetMesh(int index, CTexture** texture, const uint16_t** indices,
                                              int* triangleCount, float matrix[12],
                                              plat::granny::WorldPose* pose);
    bool GetScreenRect(CGrannyScreenBox* box, const CMatrix& first, const CMatrix& second,
                       const vector3d& eye);
    void RebindMeshes(C3dGrannyModelRes* other);
    bool FindHairPivot();
    int GetTriangleCount(int index) const;
    /// Vertices of mesh i as GetMesh gives them (the rigid copy or the deformed list); 0 outside.
    int GetVertexCount(int index) const;
    /// The model the file's first model set was made from, to instantiate again.
    const plat::granny::Model* GetModel() const { return m_firstModel; }
    const plat::granny::PNT332Vertex* GetRigidVertices(int index) const;
    int GetMeshCount() const { return m_modelSet ? static_cast<int>(m_modelSet->meshes.size()) : 0; }
    const plat::granny::Skeleton* GetSkeleton() const { return m_skeleton; }
    /// The caller's buffer for deformed vertices; a mesh is deformed only when it fits.
    void SetDeformBuffer(void* buffer, size_t size) {
        m_deformBuffer = buffer;
        m_deformBufferSize = size;
    }
    void SetHairPivot(CGrannyHairPivot* record) { m_hairPivot = record; }

    /// The number after the first "_" of a name (at most four characters, up to a "."); false
    /// without "_".
    static bool ModelIdFromName(const char* name, int* id);

    vector3d m_boundCenter;
    float m_boundWidth = 10.0f;
    float m_boundHeight = 10.0f;
    int m_modelId = 0;
    CGrannyAnimCache* m_animCache = nullptr;

  private:
    plat::granny::File* m_file = nullptr;
    const plat::granny::Model* m_firstModel = nullptr;
    const plat::granny::Skeleton* m_skeleton = nullptr;
    void* m_deformBuffer = nullptr;
    size_t m_deformBufferSize = 0;
    CGrannyHairPivot* m_hairPivot = nullptr;
};
