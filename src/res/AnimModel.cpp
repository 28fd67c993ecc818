/*
 * Loads animated models and colours their faces for a given frame and light. Load reads the
 * header, the texture names and then the nodes, testing counts against the file before it
 * allocates for them, and links children to parents once all nodes are in. The nodes are owned by
 * m_objectList; parent and child links are plain pointers into it. ShadeNode walks those links
 * downwards and fills each node's m_faceColor, relying on the index checks and the loop check made
 * by Load.
 */
#include "res/AnimModel.h"

#include "3dlib/Texture.h"
#include "file/ErrorBox.h"
#include "file/File.h"
#include "res/ModelStream.h"
#include "res/NamedNodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kMarker = 0x12345678;
// A node's smallest form: markers, names, and the counts and flag that are always there.
constexpr size_t kNodeFixedBytes = 4 + 80 + 4 + 4 + 4 + 4 + 4 + 4;

// A vector without length gives the zero vector instead of a division by zero, so a face with no
// area adds nothing to a vertex normal.
vector3d Unit(const vector3d& v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 0.0f ? vector3d{v.x / len, v.y / len, v.z / len} : vector3d{};
}

// Packs alpha, x, y and z from the top byte down. With dot 0.5, diffuse 0.8 and ambient 0.3 a
// channel is 0.7, giving 178, or 89 when dim. Sums above 1 are cut to 1, and alpha is not scaled.
uint32_t LitColour(float dot, const vector3d& diffuse, const vector3d& ambient, bool dim, uint8_t alpha) {
    const float scale = dim ? 128.0f : 255.0f;
    auto channel = [&](float d, float a) {
        return static_cast<uint32_t>(std::min(1.0f, d * dot + a) * scale) & 0xFF;
    };
    return (uint32_t(alpha) << 24) | (channel(diffuse.x, ambient.x) << 16) |
           (channel(diffuse.y, ambient.y) << 8) | channel(diffuse.z, ambient.z);
}

} // namespace

C3dAnimNode::~C3dAnimNode() {
    // Gives back the lock Load took for each entry. A texture listed twice by a node was locked
    // twice and is released twice.
    for (CTexture* t : m_texture) {
        t->Unlock();
        g_texMgr.DestroyTexture(t);
    }
}

C3dAnimModelRes::C3dAnimModelRes() = default;
C3dAnimModelRes::C3dAnimModelRes(const char* ext, const char* folder) : CRes(ext, folder) {}
C3dAnimModelRes::~C3dAnimModelRes() { Reset(); }

// Destroying the nodes also releases their textures.
void C3dAnimModelRes::Reset() { m_objectList.clear(); }

bool C3dAnimModelRes::Corrupt(const char* fName, const char* why) {
    FileErrorBox("data corrupt", plat::MB_OK);
    return FailResLoad(m_error, fName, why);
}

C3dAnimNode* C3dAnimModelRes::FindNode(const char* name) const { return FindNamedNode(m_objectList, name); }

bool C3dAnimModelRes::Load(const char* fName) {
    Reset();
    m_error.clear();
    CFile file;
    if (!file.Open(fName, CFile::MODE_READ))
        return false;
    CResStream in(file.GetBuf(), file.GetLength());
    in.Skip(4);
    const uint8_t major = in.U8(), minor = in.U8();
    // The header depends on the version: 1.2 and later have a factor and a vector, and 1.3 has one
    // more integer. Reading a field the version lacks would shift everything after it.
    if (major == 1 && minor >= 2) {
        m_factor = in.F32();
        m_vector = in.Vec3<vector3d>();
    }
    if (major == 1 && minor == 3)
        m_levelValue = in.I32();
    m_modeValue = in.I32();
    m_numFrames = in.I32();
    m_thirdValue = in.I32();
    in.Skip(16);
    const int32_t numTextures = in.I32();
    if (!in.Fits(numTextures, 40))
        return Corrupt(fName, "texture names run past the end of the file");
    if (m_numFrames < 0)
        return Corrupt(fName, "negative frame count");
    // Every node keeps one record per frame even when it has no vertices: a count no file of this
    // size could describe would only ask for memory.
    if (!in.Fits(m_numFrames, 1))
        return Corrupt(fName, "frame count runs past the end of the file");
    std::vector<std::string> texNames;
    for (int32_t i = 0; i < numTextures; ++i) {
        // The position in this list is the id by which nodes refer to a texture.
        texNames.push_back(in.Name(40));
        // Loaded early, locked only by the nodes that use them.
        g_texMgr.GetTexture(texNames.back().c_str(), false);
    }
    const std::string mainNode = in.Name(40);
    const int32_t numNodes = in.I32();
    // A node takes at least 108 bytes: 80 for its two names and 4 each for two markers, four
    // counts and the shared flag.
    if (!in.Fits(numNodes, kNodeFixedBytes))
        return Corrupt(fName, "node count runs past the end of the file");

    const size_t frames = static_cast<size_t>(m_numFrames);
    // Each node's frame records are kept even when the node has no vertices to fill them, so the
    // frame and node counts alone could ask for far more than the file holds: all nodes' records
    // together are held to the file's size.
    uint64_t frameRecords = 0;
    for (int32_t n = 0; n < numNodes; ++n) {
        // A marker stands at both ends of a node, so a count that led the reading astray shows up
        // here or at the end marker instead of yielding a garbled node.
        if (in.U32() != kMarker)
            return Corrupt(fName, "bad node start marker");
        auto node = std::make_unique<C3dAnimNode>(this);
        node->m_name = in.Name(40);
        node->m_parentName = in.Name(40);
        const int32_t numTex = in.I32();
        if (!in.Fits(numTex, 4))
            return Corrupt(fName, "node textures run past the end of the file");
        std::vector<int32_t> texIds(static_cast<size_t>(numTex));
        // Each id is checked here because it later indexes texNames directly.
        for (int32_t& id : texIds)
            if ((id = in.I32()) < 0 || id >= numTextures)
                return Corrupt(fName, "node names a texture the model does not have");
        node->m_numVert = in.I32();
        // The product is formed in 64 bits, since two 32-bit counts can overflow when multiplied.
        // 100 frames of 50 vertices are 5000 positions of 12 bytes, 60000 bytes in all.
        if (node->m_numVert < 0 || !in.Fits(static_cast<int64_t>(frames) * node->m_numVert, 12))
            return Corrupt(fName, "vertex frames run past the end of the file");
        frameRecords += frames;
        // In a file of 10000 bytes with 9000 frames, the first node passes and the second brings
        // the sum to 18000, which is refused.
        if (frameRecords > file.GetLength())
            return Corrupt(fName, "frame records of the nodes exceed the size of the file");
        node->m_frames.resize(frames);
        for (C3dAnimFrame& f : node->m_frames) {
            f.vert.resize(static_cast<size_t>(node->m_numVert));
            for (vector3d& v : f.vert)
                v = in.Vec3<vector3d>();
        }
        node->m_numTVert = in.I32();
        node->m_sharedTVert = in.I32();
        // Shared texture vertices are stored once, in frame 0; otherwise each frame has its own
        // array.
        const int64_t tvertArrays = node->m_sharedTVert ? 1 : static_cast<int64_t>(frames);
        if (node->m_numTVert < 0 || !in.Fits(tvertArrays * node->m_numTVert, 12))
            return Corrupt(fName, "texture vertices run past the end of the file");
        // Shared texture vertices live in frame 0, which a model without frames lacks.
        if (node->m_sharedTVert && frames == 0)
            return Corrupt(fName, "shared texture vertices without a frame");
        for (int64_t a = 0; a < tvertArrays; ++a) {
            auto& tv = node->m_frames[static_cast<size_t>(a)].tvert;
            tv.resize(static_cast<size_t>(node->m_numTVert));
            for (texCoor& t : tv) {
                t.color = in.U32();
                t.u = in.F32();
                t.v = in.F32();
            }
        }
        node->m_numFace = in.I32();
        if (!in.Fits(node->m_numFace, 24, 4))
            return Corrupt(fName, "faces run past the end of the file");
        node->m_face.resize(static_cast<size_t>(node->m_numFace));
        // ShadeNode uses the vertex indices of a face without testing them, so a face that points
        // outside the node must be refused here.
        for (face3d& f : node->m_face)
            if (!ReadFace(in, f, true, node->m_numVert, node->m_numTVert))
                return Corrupt(fName, "face names a vertex the node does not have");
        // Three colours per face, one per corner: corner k of face i is at i * 3 + k.
        node->m_faceColor.assign(static_cast<size_t>(node->m_numFace) * 3, 0);
        for (int32_t id : texIds) {
            CTexture* t = g_texMgr.GetTexture(texNames[static_cast<size_t>(id)].c_str(), false);
            // Locking goes together with the entry in m_texture, because the node's destructor
            // unlocks what that list holds, also when the end marker below turns out bad.
            t->Lock();
            node->m_texture.push_back(t);
        }
        m_objectList.push_back(std::move(node));
        if (in.U32() != kMarker)
            return Corrupt(fName, "bad node end marker");
    }

    // Linking waits for a second pass because a node may name a parent that comes later in the
    // file.
    for (const auto& node : m_objectList) {
        if (node->m_parentName.empty())
            continue;
        C3dAnimNode* parent = FindNode(node->m_parentName.c_str());
        bool loop = false;
        // Walks up from the parent to see whether the node is already above it. If A and B name
        // each other, A is linked under B first; for B the walk then goes from A to B, so B stays
        // without a parent. A ring would make ShadeNode recurse without end.
        for (C3dAnimNode* p = parent; p; p = p->m_parent)
            loop = loop || p == node.get();
        if (!parent || loop)
            continue;
        node->m_parent = parent;
        parent->m_child.push_back(node.get());
    }
    m_rootObjList.push_back(mainNode);
    return true;
}

void C3dAnimModelRes::ShadeNode(C3dAnimNode* node, const CMatrix& m, int frame, const vector3d& lightDir,
                                const vector3d& diffuse, const vector3d& ambient, int shadeType,
                                uint8_t alpha) {
    if (!node)
        return;
    const uint32_t white = (uint32_t(alpha) << 24) | 0xFFFFFF;
    // A frame outside the node's range makes the node white; its children are still tested against
    // their own frames.
    const bool hasFrame = frame >= 0 && frame < static_cast<int>(node->m_frames.size());
    if (shadeType == 0 || !hasFrame) {
        std::fill(node->m_faceColor.begin(), node->m_faceColor.end(), white);
    } else if (shadeType == 1 || shadeType == 2) {
        const C3dAnimFrame& f = node->m_frames[static_cast<size_t>(frame)];
        const auto& tverts = node->m_sharedTVert ? node->m_frames[0].tvert : f.tvert;
        // Scratch space per call: no limit on a node's faces or vertices.
        std::vector<vector3d> world(f.vert.size());
        // Positions are transformed before the normals are taken, so the normals already include
        // the matrix and lightDir must be given in the same space.
        for (size_t i = 0; i < f.vert.size(); ++i)
            world[i] = m.Transform(f.vert[i]);
        std::vector<vector3d> faceNormal(node->m_face.size());
        for (size_t i = 0; i < node->m_face.size(); ++i) {
            const face3d& fc = node->m_face[i];
            // The order of the corners sets the side the normal points to; swapping two of them
            // would turn the lit side around.
            faceNormal[i] = Unit(Cross(world[fc.vertidx[1]] - world[fc.vertidx[0]],
                                       world[fc.vertidx[2]] - world[fc.vertidx[0]]));
        }
        std::vector<vector3d> vertNormal;
        // Flat shading needs one pass. Smooth shading makes one pass per group, so a vertex shared
        // by faces of two groups gets a separate normal in each and the edge between them stays
        // sharp.
        for (int group = 0; group < (shadeType == 2 ? RsmMesh::kSmoothGroups : 1); ++group) {
            if (shadeType == 2) {
                vertNormal.assign(world.size(), vector3d{});
                bool any = false;
                // Only the low five bits of the group count, so 33 falls into group 1. Unit face
                // normals are summed, so large and small faces weigh the same.
                for (size_t i = 0; i < node->m_face.size(); ++i)
                    if ((static_cast<uint32_t>(node->m_face[i].smoothGroup) & 31) == uint32_t(group)) {
                        any = true;
                        for (uint16_t v : node->m_face[i].vertidx)
                            vertNormal[v] = vertNormal[v] + faceNormal[i];
                    }
                if (!any)
                    continue;
                for (vector3d& n : vertNormal)
                    n = Unit(n);
            }
            for (size_t i = 0; i < node->m_face.size(); ++i) {
                const face3d& fc = node->m_face[i];
                if (shadeType == 2 && (static_cast<uint32_t>(fc.smoothGroup) & 31) != uint32_t(group))
                    continue;
                for (int k = 0; k < 3; ++k) {
                    const vector3d& n = shadeType == 2 ? vertNormal[fc.vertidx[k]] : faceNormal[i];
                    // Normals facing away from lightDir give 0, leaving the ambient part alone.
                    // The vector is not normalised here, so its length scales the brightness.
                    const float dot = std::max(0.0f, Vector3Dot(n, lightDir));
                    // A texture vertex with a nonzero colour selects the darker scale of 128; its
                    // index is tested first, and one out of range counts as not dim.
                    const bool dim = fc.tvertidx[k] < tverts.size() && tverts[fc.tvertidx[k]].color != 0;
                    node->m_faceColor[i * 3 + k] = LitColour(dot, diffuse, ambient, dim, alpha);
                }
            }
        }
    } else {
        std::fill(node->m_faceColor.begin(), node->m_faceColor.end(), white);
        FileErrorBox("Invalid Shade Type", plat::MB_OK);
    }
    // Children get the same matrix and frame; no transform of the parent is added.
    for (C3dAnimNode* c : node->m_child)
        ShadeNode(c, m, frame, lightDir, diffuse, ambient, shadeType, alpha);
}
