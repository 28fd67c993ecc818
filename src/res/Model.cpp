/*
 * Turns the bytes of a model file into a linked node tree with meshes, locked textures and
 * collision boxes. Load opens the file and LoadFromBuffer reads it strictly in file order, since
 * the version decides which fields are present and how wide they are. Nodes are first collected
 * flat in m_objectList, which owns them, and are linked by parent name only once all of them
 * exist. Errors found while parsing go through Fail, which empties the lists, so no partly read
 * model remains.
 */
#include "res/Model.h"

#include "3dlib/Texture.h"
#include "file/ErrorBox.h"
#include "file/File.h"
#include "platform/text/Codepage.h"
#include "res/ModelStream.h"
#include "res/NamedNodes.h"

#include <algorithm>
#include <cstring>

namespace {
// Smallest size of a node record, 188 bytes: two 40-byte names, the transform fields and the list
// counts, with every list empty. It bounds the node count before the loop: 1000 bytes left can
// hold at most 5 nodes.
constexpr size_t kNodeFixedBytes = 80 + 4 + 48 + 12 + 4 + 12 + 12 + 4 + 4 + 4 + 4;
}

// Undoes the Lock taken on each texture during loading, then hands the texture back to the
// manager.
C3dModelNode::~C3dModelNode() {
    for (CTexture* t : m_texture) {
        if (!t)
            continue;
        t->Unlock();
        g_texMgr.DestroyTexture(t);
    }
}

C3dModelRes::C3dModelRes() = default;
C3dModelRes::C3dModelRes(const char* ext, const char* folder) : CRes(ext, folder) {}
C3dModelRes::~C3dModelRes() { Reset(); }

// m_meshList holds plain pointers into meshes owned by the nodes, so it is emptied before the
// nodes go.
void C3dModelRes::Reset() {
    m_meshList.clear();
    m_objectList.clear();
    m_rootObjList.clear();
    m_volumeBoxList.clear();
}

// Drops the nodes finished so far, which also releases their texture locks. Callers return its
// result directly.
bool C3dModelRes::Fail(const char* fName, const char* why) {
    Reset();
    return FailResLoad(m_error, fName, why);
}

C3dModelNode* C3dModelRes::FindNode(const char* name) const { return FindNamedNode(m_objectList, name); }

bool C3dModelRes::Load(const char* fName) {
    CFile file;
    if (!file.Open(fName, CFile::MODE_READ)) {
        Reset();
        return false;
    }
    return LoadFromBuffer(fName, file.GetBuf(), static_cast<int>(file.GetLength()));
}

// Starts from an empty state, so the same object can be loaded again. A negative size is treated
// as an empty buffer.
bool C3dModelRes::LoadFromBuffer(const char* fName, const unsigned char* buffer, int size) {
    Reset();
    m_error.clear();
    CResStream in(buffer, size > 0 ? static_cast<size_t>(size) : 0);
    const unsigned char* sig = in.Take(4);
    if (!sig || std::memcmp(sig, "GRSM", 4) != 0) {
        FileErrorBox(plat::codepage::K("잘못된 포맷의 모델파일임."), plat::MB_OK);
        return Fail(fName, "bad signature");
    }
    m_verMajor = in.U8();
    m_verMinor = in.U8();
    if (!in.Ok() || m_verMajor != 1 || m_verMinor > 5) {
        FileErrorBox(plat::codepage::K("지원되지 않는 버젼입니다. 내용물이 깨져있을 수 있습니다"),
                     plat::MB_OK);
        return Fail(fName, "unsupported version");
    }
    // Major version in the high byte, minor in the low one, so 1.4 becomes 0x104 and versions
    // compare as plain integers.
    const int ver = (m_verMajor << 8) | m_verMinor;
    const bool v11 = ver == 0x101;
    m_numFrames = in.I32();
    m_shadeType = in.I32();
    m_alpha = ver >= 0x104 ? in.U8() : 255;
    in.Skip(16);
    const int32_t numTextures = in.I32();
    if (!in.Fits(numTextures, 40))
        return Fail(fName, "texture names run past the end of the file");
    std::vector<std::string> texNames;
    texNames.reserve(static_cast<size_t>(numTextures));
    for (int32_t i = 0; i < numTextures; ++i)
        texNames.push_back(in.Name(40));
    const std::string mainNode = in.Name(40);
    const int32_t numNodes = in.I32();
    if (!in.Fits(numNodes, kNodeFixedBytes))
        return Fail(fName, "node count runs past the end of the file");

    // Version 1.1 stores texture vertices as two floats without a color, and its faces are 4 bytes
    // shorter.
    const size_t tvertSize = v11 ? 8 : 12, faceSize = v11 ? 20 : 24;
    for (int32_t n = 0; n < numNodes; ++n) {
        auto node = std::make_unique<C3dModelNode>(this, m_alpha);
        node->m_name = in.Name(40);
        node->m_parentName = in.Name(40);
        const int32_t numTex = in.I32();
        if (!in.Fits(numTex, 4))
            return Fail(fName, "node textures run past the end of the file");
        std::vector<int32_t> texIds(static_cast<size_t>(numTex));
        for (int32_t& id : texIds) {
            id = in.I32();
            // The ids index texNames further down, so a bad one has to be refused here.
            if (id < 0 || id >= numTextures)
                return Fail(fName, "node names a texture the model does not have");
        }
        float mat[12];
        in.Floats(mat, 12);
        node->m_pos = in.Vec3<vector3d>();
        node->m_rotAngle = in.F32();
        node->m_rotAxis = in.Vec3<vector3d>();
        node->m_scale = in.Vec3<vector3d>();
        auto mesh = std::make_unique<RsmMesh>();
        const int32_t numVert = in.I32();
        if (!in.Fits(numVert, 12))
            return Fail(fName, "vertices run past the end of the file");
        mesh->m_vert.resize(static_cast<size_t>(numVert));
        for (vector3d& v : mesh->m_vert) {
            const vector3d p = in.Vec3<vector3d>();
            // The file's matrix is applied to the vertices once and not kept: three rows of three,
            // then the translation. The point (1, 0, 0) becomes (mat[0] + mat[9], mat[1] +
            // mat[10], mat[2] + mat[11]).
            v.x = p.x * mat[0] + p.y * mat[3] + p.z * mat[6] + mat[9];
            v.y = p.x * mat[1] + p.y * mat[4] + p.z * mat[7] + mat[10];
            v.z = p.x * mat[2] + p.y * mat[5] + p.z * mat[8] + mat[11];
        }
        const int32_t numTVert = in.I32();
        if (!in.Fits(numTVert, tvertSize))
            return Fail(fName, "texture vertices run past the end of the file");
        mesh->m_tvert.resize(static_cast<size_t>(numTVert));
        for (texCoor& t : mesh->m_tvert) {
            // Without a stored color the vertex gets opaque white.
            t.color = v11 ? 0xFFFFFFFFu : in.U32();
            t.u = in.F32();
            t.v = in.F32();
        }
        const int32_t numFace = in.I32();
        if (!in.Fits(numFace, faceSize))
            return Fail(fName, "faces run past the end of the file");
        mesh->m_face.resize(static_cast<size_t>(numFace));
        // A texture index at or past the node's count is taken modulo the count when drawn; a
        // node without textures draws nothing.
        for (face3d& f : mesh->m_face)
            if (!ReadFace(in, f, !v11, numVert, numTVert))
                return Fail(fName, "face names a vertex the node does not have");
        // Groups the faces by texture and keeps file order within a group: texture indices 1, 0, 1
        // become 0, 1, 1, with the two faces of texture 1 still in their order.
        std::stable_sort(mesh->m_face.begin(), mesh->m_face.end(),
                         [](const face3d& a, const face3d& b) { return a.texidx < b.texidx; });
        mesh->ComputeNormals();
        if (!ReadRotKeys(node->m_rotKeyframes, in))
            return Fail(fName, "rotation keys run past the end of the file");
        // Covers the fixed fields above, whose reads are not tested one by one.
        if (!in.Ok())
            return Fail(fName, "truncated node");
        // Textures last: a node that failed above holds no locks.
        node->m_texture.reserve(texIds.size());
        for (int32_t id : texIds) {
            CTexture* t = g_texMgr.GetTexture(texNames[static_cast<size_t>(id)].c_str(), false);
            t->Lock();
            node->m_texture.push_back(t);
        }
        node->m_mesh = std::move(mesh);
        // The map borrows the mesh; the node keeps ownership. If two nodes share a name, the later
        // mesh replaces the earlier one here.
        m_meshList[node->m_name] = node->m_mesh.get();
        m_objectList.push_back(std::move(node));
    }

    // Before 1.5 the file has one position track after the nodes, and it belongs to the main node.
    // It must be read even when that node is missing, or the box count below would be read from
    // the wrong place.
    if (ver < 0x105) {
        std::vector<RsmPosKey> keys;
        if (!ReadPosKeys(keys, in))
            return Fail(fName, "position keys run past the end of the file");
        // A track for a node the model does not have is dropped.
        if (C3dModelNode* main = FindNode(mainNode.c_str()))
            main->m_posKeyframes = std::move(keys);
    }

    // Parents: the first node of the name. A link that would close a loop is not made, so the
    // tree stays a tree.
    for (const auto& node : m_objectList) {
        if (node->m_parentName.empty())
            continue;
        C3dModelNode* parent = FindNode(node->m_parentName.c_str());
        bool loop = false;
        // Climbs from the intended parent to its root. Links made so far contain no loop, so the
        // climb ends. If A names B and B names A, A is linked under B first; then B's climb from A
        // reaches B, and B stays without a parent. A node naming itself is caught at the first
        // step.
        for (C3dModelNode* p = parent; p; p = p->m_parent)
            if (p == node.get()) {
                loop = true;
                break;
            }
        if (!parent || loop)
            continue;
        node->m_parent = parent;
        parent->m_child.push_back(node.get());
    }
    m_rootObjList.push_back(mainNode);

    const int32_t numBoxes = in.I32();
    if (!in.Ok() || numBoxes < 0)
        return Fail(fName, "bad volume box count");
    if (ver >= 0x102) {
        // Three vectors take 36 bytes; from 1.3 on a 4-byte flag follows them.
        const size_t boxSize = ver == 0x102 ? 36 : 40;
        if (!in.Fits(numBoxes, boxSize))
            return Fail(fName, "volume boxes run past the end of the file");
        for (int32_t i = 0; i < numBoxes; ++i) {
            auto box = std::make_unique<CVolumeBox>();
            box->m_size = in.Vec3<vector3d>();
            box->m_pos = in.Vec3<vector3d>();
            box->m_rot = in.Vec3<vector3d>();
            if (ver >= 0x103) {
                box->flag = in.I32();
                // Boxes with flag 0 are widened by 3 in x and z, but not in height: (10, 5, 10)
                // becomes (13, 5, 13). Version 1.2 boxes keep the default flag 0 yet are not
                // widened.
                if (box->flag == 0) {
                    box->m_size.x += 3.0f;
                    box->m_size.z += 3.0f;
                }
            }
            m_volumeBoxList.push_back(std::move(box));
        }
    }
    m_fileName = fName;
    return true;
}
