#pragma once
/// Vertex-animated models (".rsx"): a node tree in which every node stores its vertex positions
/// once per animation frame, with texture vertices, faces and locked textures. The system keeps
/// the header values for a drawing of this format; the shading fills per-face corner colours.
#include "res/ModelMesh.h"
#include "res/Res.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTexture;
class C3dAnimModelRes;

struct C3dAnimFrame {
    std::vector<vector3d> vert;
    /// Empty for frames after 0 when the node shares its texture vertices.
    std::vector<texCoor> tvert;
};

class C3dAnimNode {
  public:
    explicit C3dAnimNode(C3dAnimModelRes* owner) : m_master(owner) {}
    ~C3dAnimNode();
    C3dAnimNode(const C3dAnimNode&) = delete;
    C3dAnimNode& operator=(const C3dAnimNode&) = delete;

    std::string m_name;
    std::string m_parentName;
    C3dAnimModelRes* m_master;
    C3dAnimNode* m_parent = nullptr;
    std::vector<C3dAnimNode*> m_child;
    int32_t m_numVert = 0;
    int32_t m_numTVert = 0;
    int32_t m_numFace = 0;
    std::vector<C3dAnimFrame> m_frames;
    int32_t m_sharedTVert = 0;
    std::vector<face3d> m_face;
    /// Three colours per face, one per corner.
    std::vector<uint32_t> m_faceColor;
    std::vector<CTexture*> m_texture;
};

class C3dAnimModelRes : public CRes {
  public:
    C3dAnimModelRes();
    C3dAnimModelRes(const char* ext, const char* folder);
    ~C3dAnimModelRes() override;

    CRes* Clone() override { return new C3dAnimModelRes; }
    bool Load(const char* fName) override;
    void Reset() override;

    C3dAnimNode* FindNode(const char* name) const;
    /// Fills the node's face colours for one frame (0 white, 1 flat, 2 smooth) and recurses into
    /// its children.
    void ShadeNode(C3dAnimNode* node, const CMatrix& m, int frame, const vector3d& lightDir,
                   const vector3d& diffuse, const vector3d& ambient, int shadeType, uint8_t alpha);
    const std::string& LastError() const { return m_error; }

    std::vector<std::unique_ptr<C3dAnimNode>> m_objectList;
    std::vector<std::string> m_rootObjList;
    int32_t m_modeValue = 2;
    int32_t m_numFrames = 0;
    int32_t m_thirdValue = 0;
    float m_factor = 1.0f;
    vector3d m_vector;
    int32_t m_levelValue = 255;

  private:
    bool Corrupt(const char* fName, const char* why);
    std::string m_error;
};
