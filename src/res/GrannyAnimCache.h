#pragma once
/// The global cache of Granny 3D animations by model id and animation slot, and the model core
/// it shares with the model resource (file, textures, one model set, local pose).
#include "platform/granny/Granny.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTexture;

struct CGrannyTexEntry {
    const char* fileName = nullptr;
    CTexture* tex = nullptr;
};

struct CGrannyMeshEntry {
    const plat::granny::Mesh* mesh = nullptr;
    plat::granny::MeshBinding* binding = nullptr;
    plat::granny::MeshDeformer* deformer = nullptr;
    std::vector<uint16_t> indices;
    /// Rigid meshes of a model resource: the vertices copied once.
    std::vector<plat::granny::PNT332Vertex> rigid;
    /// Texture entry of each material, or none.
    std::vector<CGrannyTexEntry*> materials;
};

struct CGrannyModelSet {
    plat::granny::ModelInstance* instance = nullptr;
    plat::granny::WorldPose* worldPose = nullptr;
    int boneCount = 0;
    std::vector<CGrannyMeshEntry> meshes;
};

/// What a model resource and the animation cache share: the file, its textures, one model set,
/// the local pose and the deform sizes.
class CGrannyModelCore {
  public:
    CGrannyModelCore() = default;
    ~CGrannyModelCore() = default;
    CGrannyModelCore(const CGrannyModelCore&) = delete;
    CGrannyModelCore& operator=(const CGrannyModelCore&) = delete;

    /// The model set of the first model of the file info; `full` adds rigid vertex copies and
    /// material textures (model resources), the cache leaves them out.
    void BuildModelSet(const plat::granny::Model* model, bool full);
    void FreeModelSet();
    void FreeTextures();

    plat::granny::FileInfo* m_fileInfo = nullptr;
    std::vector<CGrannyTexEntry> m_textures;
    int m_modelCount = 0;
    std::unique_ptr<CGrannyModelSet> m_modelSet;
    int m_boneCount = 0;
    plat::granny::LocalPose* m_localPose = nullptr;
    int m_deformSize = 0;
    int m_deformMode = 0;
    float m_distance = 0;
    std::string m_fileName;
};

/// Animations by model id (0..9) and slot (0 "stand", 1 "move", 2 "attack", 3 "dead",
/// 4 "damage"), loaded from their own files on first use.
class CGrannyAnimCache : public CGrannyModelCore {
  public:
    static constexpr int kIds = 100;
    static constexpr int kSlots = 20;

    const plat::granny::Animation* GetAnimation(int id, int slot);
    bool Load(const char* name, int id, int slot);
    /// At exit: frees the model set, the table, the local pose and the files.
    void Clear();

    /// The game state's job names (a job id's name), set by the game at start-up.
    using JobNameSource = std::function<std::string(int jobId)>;
    void SetJobNameSource(JobNameSource source) { m_jobName = std::move(source); }
    bool HasJobNameSource() const { return static_cast<bool>(m_jobName); }

  private:
    plat::granny::File* ReadFile(const char* name, bool reportMissing);
    const plat::granny::Animation* m_anims[kIds * kSlots] = {};
    std::vector<plat::granny::File*> m_files;
    JobNameSource m_jobName;
};

extern CGrannyAnimCache g_grannyAnimCache;
