// Reads arbitrary bytes as a model file with the built-in Granny run time: a file it accepts is
// instanced, animated, posed and deformed as the model resource does, and nothing may crash.
#include "FuzzRequire.h"
#include "platform/granny/Granny.h"

#include <cstdint>
#include <vector>

namespace gr = plat::granny;

// Follows the order the run time needs: read the file, look up its info, copy the textures, then
// pose and deform the first model. Cleanup runs the other way, with the file freed last because
// the textures, models and meshes are all reached through its info.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gr::Runtime& rt = gr::Current();
    // A null file means the bytes were rejected, which is an acceptable result and ends the run.
    gr::File* file = rt.ReadEntireFileFromMemory(static_cast<int>(size), data);
    if (!file)
        return 0;
    gr::FileInfo* info = rt.GetFileInfo(file);
    Require(info != nullptr);
    for (int t = 0; t < info->textureCount; ++t) {
        const gr::Texture* tex = info->textures[t];
        // Four bytes a pixel with no row padding: a 64 by 32 texture gets exactly 8192 bytes.
        std::vector<uint8_t> px(static_cast<size_t>(tex->width) * static_cast<size_t>(tex->height) * 4);
        Require(rt.CopyTextureImage(tex, 0, 0, gr::PixelFormat::RGBA8888, tex->width, tex->height,
                                    tex->width * 4, px.data()));
    }
    if (info->modelCount > 0) {
        const gr::Model* model = info->models[0];
        const int bones = model->skeleton->boneCount;
        gr::ModelInstance* instance = rt.InstantiateModel(model);
        gr::LocalPose* local = rt.NewLocalPose(bones);
        gr::WorldPose* world = rt.NewWorldPose(bones);
        std::vector<gr::Control*> controls;
        for (int a = 0; a < info->animationCount; ++a)
            controls.push_back(rt.PlayControlledAnimation(0.0f, info->animations[a], instance));
        // Each clock value repeats the full chain: set the clock, sample into the local pose,
        // build the world pose from it. Deforming reads the world pose, so it has to come after.
        for (float clock : {0.0f, 0.4f, 7.5f}) {
            rt.SetModelClock(instance, clock);
            rt.SampleModelAnimations(instance, 0, bones, local);
            rt.BuildWorldPose(model->skeleton, 0, bones, local, nullptr, world);
            for (int m = 0; m < model->meshBindingCount; ++m) {
                const gr::Mesh* mesh = model->meshes[m];
                const int count = rt.GetMeshVertexCount(mesh);
                std::vector<gr::PNT332Vertex> out(static_cast<size_t>(count));
                std::vector<uint16_t> indices(static_cast<size_t>(rt.GetMeshIndexCount(mesh)));
                // The 2 is the size of an index in bytes and must match the uint16_t elements of
                // the buffer.
                rt.CopyMeshIndices(mesh, 2, indices.data());
                // Indices must stay inside the vertex array: with 4 vertices only 0 to 3 pass.
                for (uint16_t i : indices)
                    Require(i < count);
                // A rigid mesh is copied as it is. The loop moves on before a binding or deformer
                // exists, so there is nothing to free.
                if (rt.MeshIsRigid(mesh)) {
                    rt.CopyMeshVertices(mesh, gr::PNT332VertexType(), out.data());
                    continue;
                }
                gr::MeshBinding* binding = rt.NewMeshBinding(mesh, model->skeleton, model->skeleton);
                gr::MeshDeformer* d =
                    rt.NewMeshDeformer(rt.GetMeshVertexType(mesh), gr::PNT332VertexType(), 2);
                Require(binding && d);
                // The binding's bone indices pick which of the world pose's composite matrices
                // move each vertex.
                rt.DeformVertices(d, rt.GetMeshBindingToBoneIndices(binding),
                                  rt.GetWorldPoseComposite4x4Array(world), count, rt.GetMeshVertices(mesh),
                                  out.data());
                rt.FreeMeshDeformer(d);
                rt.FreeMeshBinding(binding);
            }
        }
        // Controls go before the instance they were started on.
        for (gr::Control* c : controls)
            rt.FreeControl(c);
        rt.FreeWorldPose(world);
        rt.FreeLocalPose(local);
        rt.FreeModelInstance(instance);
    }
    rt.FreeFile(file);
    return 0;
}
