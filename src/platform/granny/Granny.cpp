#include "platform/granny/Granny.h"

#include "platform/time/Time.h"

namespace plat::granny {

struct VertexType {
    int id;
};

const VertexType* PNT332VertexType() {
    static const VertexType type{332};
    return &type;
}

// The built-in run time cannot read the proprietary file format: no file ever opens, so none of
// the handle operations below can be reached with a handle it made.
bool Runtime::VersionsMatch(int major, int minor, int customization, int build) {
    return major == 2 && minor == 1 && customization == 0 && build == 5;
}
File* Runtime::ReadEntireFileFromMemory(int, const void*) { return nullptr; }
FileInfo* Runtime::GetFileInfo(File*) { return nullptr; }
void Runtime::FreeFileSection(File*, int) {}
void Runtime::FreeFile(File*) {}
bool Runtime::TextureHasAlpha(const Texture*) { return false; }
bool Runtime::CopyTextureImage(const Texture*, int, int, PixelFormat, int, int, int, void*) { return false; }
ModelInstance* Runtime::InstantiateModel(const Model*) { return nullptr; }
void Runtime::FreeModelInstance(ModelInstance*) {}
const Skeleton* Runtime::GetSourceSkeleton(const ModelInstance*) { return nullptr; }
WorldPose* Runtime::NewWorldPose(int) { return nullptr; }
void Runtime::FreeWorldPose(WorldPose*) {}
LocalPose* Runtime::NewLocalPose(int) { return nullptr; }
void Runtime::FreeLocalPose(LocalPose*) {}
MeshBinding* Runtime::NewMeshBinding(const Mesh*, const Skeleton*, const Skeleton*) { return nullptr; }
void Runtime::FreeMeshBinding(MeshBinding*) {}
const int* Runtime::GetMeshBindingToBoneIndices(const MeshBinding*) { return nullptr; }
int Runtime::GetMeshIndexCount(const Mesh*) { return 0; }
void Runtime::CopyMeshIndices(const Mesh*, int, void*) {}
int Runtime::GetMeshBytesPerIndex(const Mesh*) { return 2; }
const void* Runtime::GetMeshIndices(const Mesh*) { return nullptr; }
int Runtime::GetMeshVertexCount(const Mesh*) { return 0; }
bool Runtime::MeshIsRigid(const Mesh*) { return false; }
void Runtime::CopyMeshVertices(const Mesh*, const VertexType*, void*) {}
const VertexType* Runtime::GetMeshVertexType(const Mesh*) { return nullptr; }
const void* Runtime::GetMeshVertices(const Mesh*) { return nullptr; }
int Runtime::GetMeshTriangleGroupCount(const Mesh*) { return 0; }
const TriMaterialGroup* Runtime::GetMeshTriangleGroups(const Mesh*) { return nullptr; }
MeshDeformer* Runtime::NewMeshDeformer(const VertexType*, const VertexType*, int) { return nullptr; }
void Runtime::FreeMeshDeformer(MeshDeformer*) {}
void Runtime::DeformVertices(const MeshDeformer*, const int*, const float*, int, const void*, void*) {}
const Texture* Runtime::GetMaterialTextureByType(const Material*, int) { return nullptr; }
Control* Runtime::PlayControlledAnimation(float, const Animation*, ModelInstance*) { return nullptr; }
void Runtime::SetControlLoopCount(Control*, int) {}
void Runtime::SetControlActive(Control*, bool) {}
void Runtime::FreeControl(Control*) {}
void Runtime::SetModelClock(ModelInstance*, float) {}
void Runtime::SampleModelAnimations(ModelInstance*, int, int, LocalPose*) {}
void Runtime::BuildWorldPose(const Skeleton*, int, int, const LocalPose*, const float*, WorldPose*) {}
void Runtime::FreeCompletedModelControls(ModelInstance*) {}
float Runtime::GetControlDurationLeft(const Control*) { return 0.0f; }
// Milliseconds of the platform clock, which wraps at 32 bits: the difference is taken there.
SystemClock Runtime::GetSystemSeconds() { return SystemClock{plat::TimeMs()}; }
float Runtime::GetSecondsElapsed(const SystemClock& from, const SystemClock& to) {
    return static_cast<float>(static_cast<uint32_t>(to.ticks - from.ticks)) / 1000.0f;
}
const float* Runtime::GetWorldPoseComposite4x4Array(const WorldPose*) { return nullptr; }
const float* Runtime::GetWorldPoseComposite4x4(const WorldPose*, int) { return nullptr; }

namespace {
Runtime g_builtIn;
Runtime* g_current = nullptr;
} // namespace

Runtime& Current() { return g_current ? *g_current : g_builtIn; }
void SetRuntime(Runtime* runtime) { g_current = runtime; }

} // namespace plat::granny
