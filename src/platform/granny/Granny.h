#pragma once
/// The operations the client asks of the Granny 3D run time (skinned, skeleton-animated models):
/// files and their info, textures, models and instances, meshes, bindings and deformers, poses,
/// animation controls. The proprietary run time is not part of this system. The built-in one
/// reads the model files of our own tools (the layout below; tools/common/GrannyWriter.h writes
/// them) and refuses any other file, so a model of the original's format is never drawn; another
/// run time (or a test's fake) is installed with SetRuntime.
///
/// The built-in file, little-endian, every count bounded and every float finite:
///   "VGRN", u32 version 1
///   u32 textures; each: text name, u16 width, u16 height, u8 has alpha, width x height RGBA bytes
///   u32 bones (0: no skeleton and no model); each: text name, i32 parent (-1, or an earlier
///       bone), the bind pose relative to the parent: 3 floats translation, 4 floats rotation
///       quaternion (x, y, z, w)
///   text model name
///   u32 meshes; each: text name, u8 rigid, u16 bones and as many u16 skeleton bones, u32 vertices
///       and for each 8 floats (position, normal, texture coordinates in the bind pose) and u8 (one
///       of the mesh's bones), u32 indices and as many u16, u16 materials and for each an i16
///       texture (-1: none), u16 triangle groups and for each u16 material, u32 first, u32 count
///   u32 animations; each: text name, float duration in seconds, u16 tracks; each track: text
///       bone name, u16 keys and for each a float time and the bone's 7 floats as in the bind pose
/// A text is a u16 length and that many bytes. A rigid mesh moves with its first bone; the others
/// are skinned, each vertex following its own bone. Controls belong to whoever started them: only
/// FreeControl frees one.
#include <cstdint>

namespace plat::granny {

/// Records of a file's content, as the run time exposes them.
struct Texture {
    const char* fromFileName = nullptr;
    int textureType = 0; ///< kColourMapTextureType for plain images
    int width = 0;
    int height = 0;
    int imageCount = 0;
};
inline constexpr int kColourMapTextureType = 0;
/// Material texture type asked for by the model readers.
inline constexpr int kDiffuseColourTexture = 2;

struct Skeleton {
    const char* name = nullptr;
    int boneCount = 0;
};
struct Material;
struct Mesh {
    const char* name = nullptr;
    int materialBindingCount = 0;
    Material** materials = nullptr;
};
struct Model {
    const char* name = nullptr;
    const Skeleton* skeleton = nullptr;
    int meshBindingCount = 0;
    Mesh** meshes = nullptr;
};
struct Animation {
    const char* name = nullptr;
};
struct FileInfo {
    int textureCount = 0;
    Texture** textures = nullptr;
    int skeletonCount = 0;
    Skeleton** skeletons = nullptr;
    int modelCount = 0;
    Model** models = nullptr;
    int animationCount = 0;
    Animation** animations = nullptr;
};
/// A run of triangles drawn with one material.
struct TriMaterialGroup {
    int materialIndex = 0;
    int triFirst = 0;
    int triCount = 0;
};
/// The 32-byte position, normal and texture coordinate vertex.
struct PNT332Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};
static_assert(sizeof(PNT332Vertex) == 32);

/// Handles the run time owns.
struct File;
struct ModelInstance;
struct WorldPose;
struct LocalPose;
struct MeshBinding;
struct MeshDeformer;
struct Control;
struct VertexType;
/// The vertex layout of PNT332Vertex.
const VertexType* PNT332VertexType();

enum class PixelFormat { RGBA8888 };

/// A reading of the run time's clock, in the run time's own units.
struct SystemClock {
    uint64_t ticks = 0;
};

/// The run time; the base is the built-in one.
class Runtime {
  public:
    virtual ~Runtime() = default;

    virtual bool VersionsMatch(int major, int minor, int customization, int build);
    virtual File* ReadEntireFileFromMemory(int size, const void* bytes);
    virtual FileInfo* GetFileInfo(File* file);
    virtual void FreeFileSection(File* file, int section);
    virtual void FreeFile(File* file);

    virtual bool TextureHasAlpha(const Texture* texture);
    virtual bool CopyTextureImage(const Texture* texture, int image, int mipLevel, PixelFormat format,
                                  int width, int height, int stride, void* pixels);

    virtual ModelInstance* InstantiateModel(const Model* model);
    virtual void FreeModelInstance(ModelInstance* instance);
    virtual const Skeleton* GetSourceSkeleton(const ModelInstance* instance);
    virtual WorldPose* NewWorldPose(int boneCount);
    virtual void FreeWorldPose(WorldPose* pose);
    virtual LocalPose* NewLocalPose(int boneCount);
    virtual void FreeLocalPose(LocalPose* pose);

    virtual MeshBinding* NewMeshBinding(const Mesh* mesh, const Skeleton* from, const Skeleton* to);
    virtual void FreeMeshBinding(MeshBinding* binding);
    virtual const int* GetMeshBindingToBoneIndices(const MeshBinding* binding);
    virtual int GetMeshIndexCount(const Mesh* mesh);
    virtual void CopyMeshIndices(const Mesh* mesh, int bytesPerIndex, void* dest);
    virtual int GetMeshBytesPerIndex(const Mesh* mesh);
    virtual const void* GetMeshIndices(const Mesh* mesh);
    virtual int GetMeshVertexCount(const Mesh* mesh);
    virtual bool MeshIsRigid(const Mesh* mesh);
    virtual void CopyMeshVertices(const Mesh* mesh, const VertexType* type, void* dest);
    virtual const VertexType* GetMeshVertexType(const Mesh* mesh);
    virtual const void* GetMeshVertices(const Mesh* mesh);
    virtual int GetMeshTriangleGroupCount(const Mesh* mesh);
    virtual const TriMaterialGroup* GetMeshTriangleGroups(const Mesh* mesh);
    virtual MeshDeformer* NewMeshDeformer(const VertexType* from, const VertexType* to, int deformType);
    virtual void FreeMeshDeformer(MeshDeformer* deformer);
    virtual void DeformVertices(const MeshDeformer* deformer, const int* matrixIndices,
                                const float* matrices4x4, int vertexCount, const void* source, void* dest);
    virtual const Texture* GetMaterialTextureByType(const Material* material, int type);

    virtual Control* PlayControlledAnimation(float startTime, const Animation* animation,
                                             ModelInstance* instance);
    virtual void SetControlLoopCount(Control* control, int loopCount);
    virtual void SetControlActive(Control* control, bool active);
    virtual void FreeControl(Control* control);
    virtual void SetModelClock(ModelInstance* instance, float seconds);
    virtual void SampleModelAnimations(ModelInstance* instance, int firstBone, int boneCount,
                                       LocalPose* pose);
    virtual void BuildWorldPose(const Skeleton* skeleton, int firstBone, int boneCount,
                                const LocalPose* local, const float* offset4x4, WorldPose* world);
    virtual void FreeCompletedModelControls(ModelInstance* instance);
    /// Seconds the control has still to play; 0 or less once a counted loop has run out.
    virtual float GetControlDurationLeft(const Control* control);
    /// The clock the animated actors advance their models by (the platform clock unless a run
    /// time keeps its own).
    virtual SystemClock GetSystemSeconds();
    virtual float GetSecondsElapsed(const SystemClock& from, const SystemClock& to);
    /// Composite matrices, 16 floats per bone.
    virtual const float* GetWorldPoseComposite4x4Array(const WorldPose* pose);
    virtual const float* GetWorldPoseComposite4x4(const WorldPose* pose, int bone);
};

/// The run time in use (the built-in one unless another is installed).
Runtime& Current();
/// Installs a run time (a test's fake); nullptr goes back to the built-in one.
void SetRuntime(Runtime* runtime);

} // namespace plat::granny
