/*
 * Turns the node records of a model resource into a tree that poses, lights and draws itself. Load
 * copies keys and texture pointers and borrows the mesh, then Animate fills m_local from the keys.
 * AccumulateBounds, BakeLight and Render read m_local and multiply it by the parent matrix on the
 * way down, so a pose has to come before them. BakeLight leaves colours, texture coordinates and
 * ground light per face in the node; Render combines these with the current weather tint and
 * passes runs of triangles to the renderer.
 */
#include "world/Node.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "app/DeviceSettings.h"
#include "res/Model.h"
#include "world/Ground.h"
#include "world/PlacedModel.h"
#include "world/Weather.h"

#include <algorithm>
#include <cmath>

namespace {

// A zero vector comes back unchanged, which avoids a division by zero; in BakeLight such a normal
// gives a dot product of 0 and so ambient light alone.
vector3d UnitVector(const vector3d& v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 0.0f ? v * (1.0f / len) : v;
}

/// The rotation part of a matrix applied to a direction.
vector3d Rotate(const CMatrix& m, const vector3d& n) {
    // The vector is a row on the left of the matrix, and the translation row is left out. Any
    // scale in the matrix stays in the result, so BakeLight normalises afterwards.
    return {n.x * m.m00 + n.y * m.m10 + n.z * m.m20, n.x * m.m01 + n.y * m.m11 + n.z * m.m21,
            n.x * m.m02 + n.y * m.m12 + n.z * m.m22};
}

/// Index i of the bracketing pair: the first key from 1 upward whose frame is past `frame`;
/// 0 when the frame is at or past the last key.
template <class K> size_t Bracket(const std::vector<K>& keys, int frame) {
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].frame > frame)
            return i;
    return 0;
}

// Needs i >= 1, so callers deal with Bracket's 0 first. Keys at frames 10 and 20 with frame 15
// give 5 / 10 = 0.5.
template <class K> float Fraction(const std::vector<K>& keys, size_t i, int frame) {
    return static_cast<float>(frame - keys[i - 1].frame) /
           static_cast<float>(keys[i].frame - keys[i - 1].frame);
}

// Multiplies red, green and blue by f[0], f[1] and f[2], cutting off fractions: a channel of 200
// with factor 0.5 becomes 100. The alpha of `c` is dropped and the result is opaque, so a caller
// that wants transparency has to set it afterwards.
uint32_t ScaleColour(uint32_t c, const float f[3]) {
    const auto ch = [&](int shift, float k) {
        return static_cast<uint32_t>(static_cast<int>(static_cast<float>((c >> shift) & 0xFF) * k)) & 0xFF;
    };
    return 0xFF000000u | (ch(16, f[0]) << 16) | (ch(8, f[1]) << 8) | ch(0, f[2]);
}

/// Projected vertices of one node mesh; grows to the largest mesh drawn (main thread only).
std::vector<TLVertex>& ProjectionScratch() {
    // Shared by all nodes, so its contents hold only until the next mesh is projected. Render is
    // finished with it before it descends to the children.
    static std::vector<TLVertex> scratch;
    return scratch;
}

} // namespace

RsmRotKey QuatSlerp(float t, const RsmRotKey& q0, const RsmRotKey& q1, int spin) {
    // The dot product is the cosine of the angle between unit quaternions. Its size gives the
    // angle and its sign tells whether q1 lies on the far side.
    const float c = q0.qx * q1.qx + q0.qy * q1.qy + q0.qz * q1.qz + q0.qw * q1.qw;
    const float x = std::fabs(c);
    float w0, w1;
    // Nearly equal keys use plain linear weights, because sin(theta) would be close to zero as a
    // divisor. Rounding that lifts x above 1 also lands here, so acos gets no argument out of
    // range.
    if (1.0f - x < 0.000001f) {
        w0 = 1.0f - t;
        w1 = t;
    } else {
        const float theta = std::acos(x);
        // `spin` adds half turns to the sweep. With spin 0, t = 0.5 and a cosine of 0.5, theta is
        // 60 degrees, phi is 30, and both weights are 0.5 / 0.866 = 0.577.
        const float phi = (static_cast<float>(spin) * 3.141592f + theta) * t;
        w0 = std::sin(theta - phi) / std::sin(theta);
        w1 = std::sin(phi) / std::sin(theta);
    }
    // q and -q are the same rotation, so negating the second weight takes the shorter way round.
    if (c < 0.0f)
        w1 = -w1;
    RsmRotKey q;
    q.frame = 0;
    q.qx = q0.qx * w0 + q1.qx * w1;
    q.qy = q0.qy * w0 + q1.qy * w1;
    q.qz = q0.qz * w0 + q1.qz * w1;
    q.qw = q0.qw * w0 + q1.qw * w1;
    return q;
}

// Blends the two keys around the frame linearly. With no keys, or at or past the last of several,
// the matrix stays as constructed, while a single key applies at every frame.
CMatrix SamplePosKeys(const std::vector<RsmPosKey>& keys, int frame) {
    CMatrix m;
    if (keys.empty())
        return m;
    if (keys.size() == 1) {
        m.MakeTranslate(keys[0].px, keys[0].py, keys[0].pz);
        return m;
    }
    const size_t i = Bracket(keys, frame);
    if (i == 0)
        return m;
    const float t = Fraction(keys, i, frame);
    const RsmPosKey &a = keys[i - 1], &b = keys[i];
    m.MakeTranslate(a.px * (1 - t) + b.px * t, a.py * (1 - t) + b.py * t, a.pz * (1 - t) + b.pz * t);
    return m;
}

CMatrix SampleRotKeys(const std::vector<RsmRotKey>& keys, int frame) {
    CMatrix m;
    if (keys.empty())
        return m;
    if (keys.size() == 1) {
        m.MakeQuaternionRotation(keys[0]);
        return m;
    }
    const size_t i = Bracket(keys, frame);
    // A unit quaternion with qw of exactly 1 has no rotation, so two such keys need no
    // interpolation.
    if (i == 0 || (keys[i - 1].qw == 1.0f && keys[i].qw == 1.0f))
        return m;
    m.MakeQuaternionRotation(QuatSlerp(Fraction(keys, i, frame), keys[i - 1], keys[i], 0));
    return m;
}

CMatrix SampleScaleKeys(const std::vector<RsmScaleKey>& keys) {
    CMatrix m;
    if (keys.size() == 1)
        m.MakeScale(keys[0].sx, keys[0].sy, keys[0].sz);
    return m;
}

// Children are owned and go with the node; the mesh, textures, parent and owner are plain pointers
// and are left alone.
C3dNode::~C3dNode() = default;

// Set m_owner before loading the root, since it is handed down during the recursion. Children are
// appended without clearing the list, so a node is loaded once.
void C3dNode::Load(const C3dModelNode& record) {
    m_alpha = static_cast<float>(record.m_alpha) / 255.0f;
    m_name = record.m_name;
    m_textures = record.m_texture;
    m_textureCount = static_cast<int32_t>(m_textures.size());
    // Borrowed from the record, so the model resource has to outlive this node.
    m_mesh = record.m_mesh.get();
    const size_t faces = m_mesh ? m_mesh->m_face.size() : 0;
    m_faceDraw.assign(faces, RsmFaceDraw{});
    m_posKeys = record.m_posKeyframes;
    // A record without position keys gets one key made from its fixed position, so SamplePosKeys
    // gives that offset at every frame.
    if (m_posKeys.empty())
        m_posKeys.push_back({0, record.m_pos.x, record.m_pos.y, record.m_pos.z});
    m_rotKeys = record.m_rotKeyframes;
    if (m_rotKeys.empty()) {
        // Axis and angle become a quaternion: the axis times sin(angle / 2), with cos(angle / 2)
        // as qw. A quarter turn about y gives qy = qw = 0.707. The axis should have unit length
        // for this to be a pure rotation.
        const float s = std::sin(record.m_rotAngle / 2.0f);
        m_rotKeys.push_back({0, record.m_rotAxis.x * s, record.m_rotAxis.y * s, record.m_rotAxis.z * s,
                             std::cos(record.m_rotAngle / 2.0f)});
    }
    m_scaleKeys.assign(1, RsmScaleKey{0, record.m_scale.x, record.m_scale.y, record.m_scale.z, 0, 0, 0, 1});
    for (const C3dModelNode* childRecord : record.m_child) {
        auto child = std::make_unique<C3dNode>();
        // Parent and owner are set before the child loads, because its own Load passes m_owner on
        // to the next level.
        child->m_parent = this;
        child->m_owner = m_owner;
        child->Load(*childRecord);
        m_children.push_back(std::move(child));
    }
    // Nine values per face: red, green and blue for each of three corners.
    m_groundLit.assign(faces * 9, 0);
}

void C3dNode::Animate(int frame) {
    const CMatrix t = SamplePosKeys(m_posKeys, frame);
    const CMatrix r = SampleRotKeys(m_rotKeys, frame);
    const CMatrix s = SampleScaleKeys(m_scaleKeys);
    // The order is scale, then rotation, then translation, so the offset is neither scaled nor
    // turned by the node's own keys. The parent's transform is left to the tree walks.
    CMatrix sr;
    sr.Multiply(s, r);
    m_local.Multiply(sr, t);
    for (auto& c : m_children)
        c->Animate(frame);
}

// The caller starts the box inside out, with large minima and small maxima; otherwise its starting
// values stay in the result. A node without a mesh still passes its transform to its children.
void C3dNode::AccumulateBounds(float box[6], const CMatrix& parent) const {
    CMatrix m;
    m.Multiply(m_local, parent);
    if (m_mesh)
        for (const vector3d& v : m_mesh->m_vert) {
            const vector3d p = m.Transform(v);
            box[0] = std::min(box[0], p.x);
            box[1] = std::min(box[1], p.y);
            box[2] = std::min(box[2], p.z);
            box[3] = std::max(box[3], p.x);
            box[4] = std::max(box[4], p.y);
            box[5] = std::max(box[5], p.z);
        }
    for (const auto& c : m_children)
        c->AccumulateBounds(box, m);
}

void C3dNode::BakeLight(const CMatrix& parent, const vector3d& lightDir, const vector3d& diffuse,
                        const vector3d& ambient, int shadeType, const C3dGround15* ground) {
    CMatrix w;
    w.Multiply(m_local, parent);
    const int a = static_cast<int>(m_alpha * 255.0f);
    if (m_mesh) {
        const RsmMesh& mesh = *m_mesh;
        // Colours are computed straight into this node's own records: nothing is shared between
        // the loader thread and the main thread baking at the same time.
        auto shade = [&](const vector3d& normal, const texCoor& tv) -> uint32_t {
            // Normalising after the rotation removes the effect of any scale, which would
            // otherwise brighten or dim the surface.
            const vector3d n = UnitVector(Rotate(w, normal));
            // A normal that points away from lightDir counts as 0, so it takes no light away from
            // the ambient part.
            const float d = std::max(0.0f, Vector3Dot(n, lightDir));
            // A nonzero tv.color halves the brightness. With diffuse 0.5, d = 1 and ambient 0.25
            // the sum is 0.75, stored as 191 normally and as 96 when halved.
            const float k = tv.color != 0 ? 128.0f : 255.0f;
            const float c[3] = {std::min(1.0f, diffuse.x * d + ambient.x),
                                std::min(1.0f, diffuse.y * d + ambient.y),
                                std::min(1.0f, diffuse.z * d + ambient.z)};
            return (uint32_t(a & 0xFF) << 24) | (uint32_t(static_cast<int>(c[0] * k)) << 16) |
                   (uint32_t(static_cast<int>(c[1] * k)) << 8) | uint32_t(static_cast<int>(c[2] * k));
        };
        for (size_t f = 0; f < mesh.m_face.size(); ++f) {
            const face3d& face = mesh.m_face[f];
            RsmFaceDraw& fd = m_faceDraw[f];
            for (int i = 0; i < 3; ++i) {
                const texCoor& tv = mesh.m_tvert[face.tvertidx[i]];
                // Type 0 is unlit white, 1 uses one normal for the whole face, and 2 uses a normal
                // per corner for smooth shading. Another type leaves the stored colour as it was.
                switch (shadeType) {
                case 0:
                    fd.colour[i] = (uint32_t(a & 0xFF) << 24) | 0x00FFFFFFu;
                    break;
                case 1:
                    fd.colour[i] = shade(mesh.m_faceNormal[f], tv);
                    break;
                case 2:
                    fd.colour[i] = shade(mesh.m_cornerNormal[f * 3 + i], tv);
                    break;
                default:
                    break;
                }
                // The index wraps round the texture list, so 5 with three textures picks 2. Render
                // wraps the same way, which keeps these coordinates matched to the texture drawn.
                const CTexture* tex = m_textureCount > 0 ? m_textures[face.texidx % m_textureCount] : nullptr;
                float su = 1.0f, sv = 1.0f;
                // Scales the coordinates to the used part of the texture: with m_updateWidth 96
                // and m_w 128, a u of 1.0 becomes 0.75. A texture of zero size keeps the scale at
                // 1.
                if (tex && tex->m_w > 0 && tex->m_h > 0) {
                    su = static_cast<float>(tex->m_updateWidth) / static_cast<float>(tex->m_w);
                    sv = static_cast<float>(tex->m_updateHeight) / static_cast<float>(tex->m_h);
                }
                fd.uv[i][0] = tv.u * su;
                fd.uv[i][1] = tv.v * sv;
            }
            // The ground light under each corner.
            for (int i = 0; i < 3; ++i) {
                // The owner's position is added on top of w, so a parent matrix that already held
                // it would count it twice.
                vector3d p = w.Transform(mesh.m_vert[face.vertidx[i]]);
                if (m_owner)
                    p = p + m_owner->m_position;
                int gr = 255, gg = 255, gb = 255;
                if (ground)
                    ground->GetCellColour(p.x, p.z, &gr, &gg, &gb);
                const uint32_t c = fd.colour[i];
                // Face 2, corner 1 starts at 2 * 9 + 1 * 3 = 21. The sums are capped, so 100 + 180
                // is stored as 255, which lets Render pack them into bytes.
                int32_t* out = &m_groundLit[f * 9 + static_cast<size_t>(i) * 3];
                out[0] = std::min(255, static_cast<int>((c >> 16) & 0xFF) + gr);
                out[1] = std::min(255, static_cast<int>((c >> 8) & 0xFF) + gg);
                out[2] = std::min(255, static_cast<int>(c & 0xFF) + gb);
            }
        }
    }
    for (auto& c : m_children)
        c->BakeLight(w, lightDir, diffuse, ambient, shadeType, ground);
}

void C3dNode::Render(const CMatrix& parent, bool mirrored, bool clip) {
    CMatrix w;
    w.Multiply(m_local, parent);
    if (m_mesh && g_renderer && m_textureCount > 0 && !m_mesh->m_face.empty()) {
        const RsmMesh& mesh = *m_mesh;
        // Sized by the mesh: a node of any vertex count projects into its own room.
        std::vector<TLVertex>& proj = ProjectionScratch();
        if (proj.size() < mesh.m_vert.size())
            proj.resize(mesh.m_vert.size());
        // Each vertex is projected once up front, because neighbouring faces share vertices.
        for (size_t i = 0; i < mesh.m_vert.size(); ++i) {
            proj[i].specular = 0xFF000000;
            g_renderer->ProjectVertex(mesh.m_vert[i], w, &proj[i]);
        }
        const int faces = static_cast<int>(mesh.m_face.size());
        // Room for every face is borrowed at once; culled faces leave the tail unused, and each
        // run below points at its own slice.
        TLVertex* store = g_renderer->BorrowVertices(faces * 3);
        const float width = static_cast<float>(g_renderer->GetWidth());
        const float height = static_cast<float>(g_renderer->GetHeight());
        // A model between the camera and the player is drawn half transparent, as the ground's
        // marked surfaces are; the blind screen effect keeps it solid like them.
        const bool seeThrough = m_owner && m_owner->IsSeeThrough() && !g_playerBlindShown;
        int written = 0;
        int f = 0;
        while (f < faces) {
            // Consecutive faces with the same texture index go out as one draw. The first face
            // matches its own index, so each outer pass moves on by at least one face even if all
            // are culled.
            const int texIndex = mesh.m_face[static_cast<size_t>(f)].texidx;
            const int runStart = written;
            for (; f < faces && mesh.m_face[static_cast<size_t>(f)].texidx == texIndex; ++f) {
                const face3d& face = mesh.m_face[static_cast<size_t>(f)];
                const TLVertex* p[3] = {&proj[face.vertidx[0]], &proj[face.vertidx[1]],
                                        &proj[face.vertidx[2]]};
                // One corner without a positive rhw drops the whole triangle; it is not cut at the
                // eye plane.
                if (!(p[0]->rhw > 0.0f && p[1]->rhw > 0.0f && p[2]->rhw > 0.0f))
                    continue; // behind the eye
                if (clip) {
                    const float x0 = std::min({p[0]->x, p[1]->x, p[2]->x}),
                                x1 = std::max({p[0]->x, p[1]->x, p[2]->x});
                    const float y0 = std::min({p[0]->y, p[1]->y, p[2]->y}),
                                y1 = std::max({p[0]->y, p[1]->y, p[2]->y});
                    if (x0 >= width || x1 < 0.0f || y0 >= height || y1 < 0.0f)
                        continue;
                    // Cards marked in the display settings take no vertex outside their guard band.
                    const float* guard = g_renderer->m_guardRect;
                    if (g_isVoodooForModels &&
                        !(x0 > guard[0] && y0 > guard[1] && x1 < guard[2] && y1 < guard[3]))
                        continue;
                }
                // Twice the signed area on screen. (0,0), (10,0), (0,10) gives -100: culled
                // normally, drawn when mirrored, since mirroring reverses the winding. A nonzero
                // attr draws both sides.
                const float s =
                    (p[1]->y - p[0]->y) * (p[2]->x - p[0]->x) - (p[2]->y - p[0]->y) * (p[1]->x - p[0]->x);
                if (face.attr == 0 && (s > 0.0f) == mirrored)
                    continue;
                const RsmFaceDraw& fd = m_faceDraw[static_cast<size_t>(f)];
                for (int i = 0; i < 3; ++i) {
                    TLVertex& v = store[written++];
                    v = *p[i];
                    v.u = fd.uv[i][0];
                    v.v = fd.uv[i][1];
                    // The tint is applied here and not in BakeLight, so a change of weather needs
                    // no new bake.
                    if (g_playerBlindShown) {
                        v.diffuse = ScaleColour(fd.colour[i], g_weather.m_base);
                    } else if (g_weather.m_groundLight) {
                        const int32_t* gl =
                            &m_groundLit[static_cast<size_t>(f) * 9 + static_cast<size_t>(i) * 3];
                        const uint32_t c = (uint32_t(gl[0] & 0xFF) << 16) | (uint32_t(gl[1] & 0xFF) << 8) |
                                           uint32_t(gl[2] & 0xFF);
                        v.diffuse = ScaleColour(c, g_weather.m_result);
                    } else {
                        v.diffuse = ScaleColour(fd.colour[i], g_weather.m_result);
                    }
                    // Has to follow ScaleColour, which sets alpha to 255; here it becomes 128.
                    if (seeThrough)
                        v.diffuse = (v.diffuse & 0x00FFFFFFu) | 0x80000000u;
                }
            }
            // A run with every face culled adds no draw.
            if (written == runStart)
                continue;
            CTexture* tex = m_textures[static_cast<size_t>(texIndex % m_textureCount)];
            RPVertices* rp = g_renderer->BorrowVerticesRP();
            rp->verts = store + runStart;
            rp->numVerts = written - runStart;
            rp->numIndices = 0;
            rp->primType = 4;
            rp->tex = tex;
            // Textures whose format carries alpha are flagged for blending, and so is a
            // see-through model whatever its texture.
            const bool alpha = tex && (tex->m_pf == TF_A4R4G4B4 || tex->m_pf == TF_A8R8G8B8);
            g_renderer->AddRP(rp, alpha || seeThrough ? unsigned(RP_ALPHA) : 0u);
        }
    }
    // Children are drawn even when this node had nothing to draw itself.
    for (auto& c : m_children)
        c->Render(w, mirrored, clip);
}
