#pragma once
/// Static models (".rsm"): a tree of nodes, each with its mesh, textures, rest transform and
/// rotation keys, plus the model's collision boxes. Shared by every placed model of that file;
/// loaded on the main thread and on the world's model loader thread, always inside the resource
/// manager's lock, and never changed once loaded.
#include "3dlib/Matrix.h"
#include "res/ModelMesh.h"
#include "res/Res.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CTexture;
class C3dModelRes;

class C3dModelNode {
  public:
    C3dModelNode(C3dModelRes* owner, uint8_t alpha) : m_master(owner), m_alpha(alpha) {}
    ~C3dModelNode();
    C3dModelNode(const C3dModelNode&) = delete;
    C3dModelNode& operator=(const C3dModelNode&) = delete;

    std::string m_name;
    std::string m_parentName;
    C3dModelRes* m_master;
    C3dModelNode* m_parent = nullptr;
    std::vector<C3dModelNode*> m_child;
    std::unique_ptr<RsmMesh> m_mesh;
    /// Locked textures, one per texture index of the node.
    std::vector<CTexture*> m_texture;
    vector3d m_pos;
    vector3d m_rotAxis;
    float m_rotAngle = 0;
    vector3d m_scale;
    uint8_t m_alpha;
    std::vector<RsmPosKey> m_posKeyframes;
    std::vector<RsmRotKey> m_rotKeyframes;

    int NumTextures() const { return static_cast<int>(m_texture.size()); }
};

struct CVolumeBox {
    vector3d m_size;
    vector3d m_pos;
    vector3d m_rot;
    int32_t flag = 0;
};

class C3dModelRes : public CRes {
  public:
    C3dModelRes();
    C3dModelRes(const char* ext, const char* folder);
    ~C3dModelRes() override;

    CRes* Clone() override { return new C3dModelRes; }
    bool Load(const char* fName) override;
    /// Reads a model from file bytes; the name only labels errors.
    bool LoadFromBuffer(const char* name, const unsigned char* buffer, int size) override;
    void Reset() override;

    C3dModelNode* FindNode(const char* name) const;
    const std::string& LastError() const { return m_error; }

    std::vector<std::unique_ptr<C3dModelNode>> m_objectList;
    std::vector<std::string> m_rootObjList;
    std::map<std::string, RsmMesh*> m_meshList;
    std::string m_fileName;
    int32_t m_shadeType = 0;
    int32_t m_numFrames = 0;
    uint8_t m_alpha = 255;
    std::vector<std::unique_ptr<CVolumeBox>> m_volumeBoxList;
    uint8_t m_verMajor = 0, m_verMinor = 0;

  private:
    bool Fail(const char* fName, const char* why);
    std::string m_error;
};
