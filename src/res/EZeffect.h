#pragma once
/// Effect animations (".str"): up to 60 layers of textured quads, each naming its textures and
/// listing key frames that set or change the quad frame by frame. Names and key frames are read
/// in place from the file content, which the resource keeps; textures load on first use.
#include "file/File.h"
#include "res/Res.h"

#include <cstdint>
#include <string>
#include <vector>

class CTexture;

/// Key frame of a layer (124 bytes in the file).
struct KAC_KEYFRAME {
    int32_t iFrame;
    int32_t type; ///< 0 set, 1 add each frame until the next key
    float x, y;
    float u, v, us, vs;
    float u2, v2, us2, vs2;
    float ax[4];
    float ay[4];
    float aniFrame;
    int32_t anitype;
    float aniDelta;
    float rz;
    float crR, crG, crB, crA;
    int32_t srcalpha;
    int32_t destalpha;
    int32_t mtpreset;
};
static_assert(sizeof(KAC_KEYFRAME) == 124);

class CEZeffectLayer {
  public:
    static constexpr int kMaxTextures = 110;
    CEZeffectLayer();
    ~CEZeffectLayer();
    CEZeffectLayer(const CEZeffectLayer&) = delete;
    CEZeffectLayer& operator=(const CEZeffectLayer&) = delete;
    /// Drops the cached textures' locks and forgets the layer.
    void Clear();

    int32_t m_texCnt = 0;
    CTexture* m_tex[kMaxTextures] = {};
    /// Names 0 .. m_texCnt - 1 point at 128-byte fields of the content; the others at "1.bmp".
    const char* m_texName[kMaxTextures];
    int32_t m_keyCnt = 0;
    /// The key frames in the content (aligned copies would cost a second copy of the file).
    const KAC_KEYFRAME* m_keys = nullptr;

    /// Name i as a text bounded by its field.
    std::string TextureName(int i) const;
};

class CEZeffectRes : public CRes {
  public:
    static constexpr int kMaxLayers = 60;

    CEZeffectRes();
    CEZeffectRes(const char* ext, const char* folder);
    ~CEZeffectRes() override;

    CRes* Clone() override { return new CEZeffectRes; }
    bool Load(const char* fName) override;
    /// Reads an animation from file bytes (kept as a copy); the name only labels errors.
    bool LoadFromBuffer(const char* name, const unsigned char* buffer, int size) override;
    /// Clears every layer (dropping the texture locks it took) and frees the content.
    void Reset() override;

    CTexture* GetLayerTexture(int layer, int index);
    CTexture* GetLayerTextureIn(int layer, int index, const char* folder);
    const std::string& LastError() const { return m_error; }

    int32_t m_headerA = 0;
    int32_t m_headerB = 0;
    int32_t m_layerCount = 0;
    CEZeffectLayer m_aniLayer[kMaxLayers];

  private:
    CTexture* LayerTexture(int layer, int index, const char* folder);
    bool Fail(const char* fName, const char* why);
    std::vector<unsigned char> m_content; ///< the file, which the layers point into
    std::string m_error;
};
