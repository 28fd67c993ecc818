/*
 * Loads layered effect animations and hands out the textures of their layers. The file's bytes are
 * kept in m_content, and the layers' texture names and key frames point straight into them instead
 * of being copied. Textures are fetched on first request, locked and remembered in the layer until
 * Clear unlocks them. Pointers taken from a layer are therefore good only until the next Reset or
 * load.
 */
#include "res/EZeffect.h"

#include "3dlib/Texture.h"
#include "file/ErrorBox.h"
#include "res/ModelStream.h"

#include <cstring>

namespace {
const char kDefaultName[] = "1.bmp";
// A name may fill its whole field with no terminator, so reads of it have to be bounded by this
// length.
constexpr size_t kNameField = 128;
} // namespace

CEZeffectLayer::CEZeffectLayer() {
    for (const char*& n : m_texName)
        n = kDefaultName;
}

CEZeffectLayer::~CEZeffectLayer() { Clear(); }

void CEZeffectLayer::Clear() {
    for (CTexture*& t : m_tex) {
        if (t)
            t->Unlock();
        t = nullptr;
    }
    for (const char*& n : m_texName)
        n = kDefaultName;
    m_texCnt = 0;
    m_keyCnt = 0;
    m_keys = nullptr;
}

std::string CEZeffectLayer::TextureName(int i) const {
    if (i < 0 || i >= kMaxTextures)
        return std::string();
    // Slots past the texture count point at the short default name, so the bound shrinks to its
    // size there.
    return std::string(m_texName[i], strnlen(m_texName[i], i < m_texCnt ? kNameField : sizeof kDefaultName));
}

CEZeffectRes::CEZeffectRes() = default;
CEZeffectRes::CEZeffectRes(const char* ext, const char* folder) : CRes(ext, folder) {}
CEZeffectRes::~CEZeffectRes() { Reset(); }

void CEZeffectRes::Reset() {
    // The locks go with the cache: a reset resource loaded again must not leave textures
    // locked for ever.
    for (CEZeffectLayer& l : m_aniLayer)
        l.Clear();
    m_headerA = m_headerB = 0;
    m_layerCount = 0;
    // Names and key frames point into these bytes, so they go after the layers have dropped their
    // pointers.
    m_content.clear();
}

// Drops the layers read so far, so a failed load never leaves half an effect behind.
bool CEZeffectRes::Fail(const char* fName, const char* why) {
    Reset();
    return FailResLoad(m_error, fName, why);
}

bool CEZeffectRes::Load(const char* fName) {
    CFile file;
    if (!file.Open(fName, CFile::MODE_READ)) {
        FileErrorBox(std::string("Str::Cannot find File : ") + (fName ? fName : ""), plat::MB_OK);
        Reset();
        return false;
    }
    return LoadFromBuffer(fName, file.GetBuf(), static_cast<int>(file.GetLength()));
}

bool CEZeffectRes::LoadFromBuffer(const char* fName, const unsigned char* buffer, int size) {
    Reset();
    m_error.clear();
    const size_t length = KeepFileBytes(m_content, buffer, size);
    CResStream in(m_content.data(), length);
    in.Skip(4);
    const int32_t version = in.I32();
    m_headerA = in.I32();
    m_headerB = in.I32();
    const int32_t layers = in.I32();
    // The header takes 36 bytes: 4 skipped, four 32-bit values and 16 skipped.
    in.Skip(16);
    if (!in.Ok())
        return Fail(fName, "truncated header");
    if (version != 148) {
        FileErrorBox("LoadAniClip: Version is incorrect", plat::MB_OK);
        return Fail(fName, "unsupported version");
    }
    if (layers < 0 || layers > kMaxLayers)
        return Fail(fName, "layer count outside 0..60");
    for (int i = 0; i < layers; ++i) {
        CEZeffectLayer& l = m_aniLayer[i];
        const int32_t texCnt = in.I32();
        if (texCnt < 0 || texCnt > CEZeffectLayer::kMaxTextures)
            return Fail(fName, "texture count outside 0..110");
        if (!in.Fits(texCnt, kNameField, 4))
            return Fail(fName, "texture names run past the end of the file");
        for (int t = 0; t < texCnt; ++t)
            l.m_texName[t] = reinterpret_cast<const char*>(in.Take(kNameField));
        const int32_t keyCnt = in.I32();
        // A count of zero or less is accepted and leaves the layer with null m_keys and no key
        // frames.
        if (keyCnt > 0) {
            if (!in.Fits(keyCnt, sizeof(KAC_KEYFRAME)))
                return Fail(fName, "key frames run past the end of the file");
            const unsigned char* keys = in.Take(static_cast<size_t>(keyCnt) * sizeof(KAC_KEYFRAME));
            // Names are whole 128-byte fields, so key frames stay 4-aligned in the content.
            l.m_keys = reinterpret_cast<const KAC_KEYFRAME*>(keys);
            l.m_keyCnt = keyCnt;
        }
        l.m_texCnt = texCnt;
        m_layerCount = i + 1;
    }
    return true;
}

// Bad indices get the default texture, which is neither locked nor remembered here. The cache goes
// by layer and index alone, so the folder of the first request decides the texture until Clear.
CTexture* CEZeffectRes::LayerTexture(int layer, int index, const char* folder) {
    if (layer < 0 || layer >= m_layerCount || index < 0 || index >= m_aniLayer[layer].m_texCnt)
        return g_texMgr.GetDefaultTexture();
    CEZeffectLayer& l = m_aniLayer[layer];
    if (l.m_tex[index])
        return l.m_tex[index];
    const std::string name = l.TextureName(index);
    std::string full = "effect\\";
    // The folder is joined as it is and must bring its own trailing backslash. Name "ring" with an
    // empty folder becomes effect\ring.bmp.
    full += folder;
    full += name;
    if (name.find('.') == std::string::npos)
        full += ".bmp";
    CTexture* t = g_texMgr.GetTexture(full.c_str(), false);
    // One lock for each remembered pointer, matched by the single Unlock in Clear.
    t->Lock();
    l.m_tex[index] = t;
    return t;
}

CTexture* CEZeffectRes::GetLayerTexture(int layer, int index) { return LayerTexture(layer, index, ""); }

CTexture* CEZeffectRes::GetLayerTextureIn(int layer, int index, const char* folder) {
    return LayerTexture(layer, index, folder ? folder : "");
}
