// The ground, world, model, animated model, attribute, effect animation and model description
// readers on arbitrary bytes: the first byte picks the reader, the rest is the file. A file that
// loads is walked through every view, so a table shorter than its count would show. Readers that
// take bytes get them directly; the animated model and model description readers, which read only
// files, get data/f.rsx or data/f.rma in the working folder (scripts/test runs fuzzers in a
// scratch folder; the fuzzer never changes folder, so a relative corpus path stays valid).
#include "3dlib/Texture.h"
#include "platform/fs/Fs.h"
#include "platform/window/MessageBox.h"
#include "res/AnimModel.h"
#include "res/Attr.h"
#include "res/EZeffect.h"
#include "res/Gnd.h"
#include "res/Model.h"
#include "res/ModelDesc.h"
#include "res/World.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

volatile float g_sink;

void Walk(CGndRes& g) {
    uint8_t map[256];
    for (int i = 0; i < g.GetLightmapCount(); ++i)
        g.GetLightmap(i, map);
    CGndCell c;
    CGndSurface s;
    for (int r = 0; r < g.GetHeight(); ++r)
        for (int col = 0; col < g.GetWidth(); ++col)
            if (g.GetCell(col, r, c) && g.GetSurface(c.topSurfaceId, s))
                g_sink = s.u[0] + static_cast<float>(g.GetTextureName(s.textureId).size());
}

void Walk(const C3dModelRes& m) {
    for (const auto& n : m.m_objectList)
        for (const face3d& f : n->m_mesh->m_face) {
            // A face's texture index may pass its node's textures: drawing takes it modulo the count.
            const size_t textures = n->m_texture.size();
            const CTexture* t = textures ? n->m_texture[f.texidx % textures] : nullptr;
            g_sink = n->m_mesh->m_vert[f.vertidx[2]].x + n->m_mesh->m_tvert[f.tvertidx[1]].u +
                     static_cast<float>(t ? t->m_w : 0);
        }
}

void Walk(C3dAnimModelRes& m) {
    for (const auto& n : m.m_objectList)
        m.ShadeNode(n.get(), CMatrix::Identity(), 0, {0, 1, 0}, {1, 1, 1}, {0, 0, 0}, 2, 255);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        plat::fs::CreateDirectory("data");
        return true;
    }();
    (void)ready;
    if (size < 1)
        return 0;
    static const char* const names[] = {"f.gnd", "f.rsw", "f.rsm", "f.rsx", "f.gat", "f.str", "f.rma"};
    const int kind = data[0] % 7;
    const auto* body = reinterpret_cast<const unsigned char*>(data + 1);
    const int n = static_cast<int>(size - 1);
    if (kind == 3 || kind == 6)
        plat::fs::WriteFileAtomic(std::string("data/") + names[kind], body, size - 1);
    switch (kind) {
    case 0: {
        CGndRes g;
        if (g.LoadFromBuffer(names[kind], body, n))
            Walk(g);
        break;
    }
    case 1: {
        C3dWorldRes w;
        if (w.LoadFromBuffer(names[kind], body, n))
            for (const auto& o : w.m_objects)
                g_sink = o->pos.x + static_cast<float>(o->modelName.size());
        break;
    }
    case 2: {
        C3dModelRes m;
        if (m.LoadFromBuffer(names[kind], body, n))
            Walk(m);
        break;
    }
    case 3: {
        C3dAnimModelRes m;
        if (m.Load(names[kind]))
            Walk(m);
        break;
    }
    case 4: {
        C3dAttr a;
        if (a.LoadFromBuffer(names[kind], body, n))
            g_sink = a.GetHeight(1.0f, 2.0f) + static_cast<float>(a.GetCellType(0.0f, 0.0f));
        break;
    }
    case 5: {
        CEZeffectRes e;
        if (e.LoadFromBuffer(names[kind], body, n))
            for (int l = 0; l < e.m_layerCount; ++l) {
                for (int k = 0; k < e.m_aniLayer[l].m_keyCnt; ++k)
                    g_sink = e.m_aniLayer[l].m_keys[k].crA;
                g_sink = static_cast<float>(e.GetLayerTexture(l, 0)->m_w);
            }
        break;
    }
    default: {
        CRmaRes r;
        r.Load(names[kind]);
        for (size_t i = 0; i < r.m_actions.size(); ++i)
            g_sink = static_cast<float>(r.m_actions[i].first) + static_cast<float>(r.m_actionModel[i]);
        break;
    }
    }
    // Textures named by the input must not pile up from one run to the next.
    g_texMgr.DestroyAll();
    return 0;
}
