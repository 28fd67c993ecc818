#pragma once
/// Guild emblem files (".ebm"): a zlib-compressed 24 × 24 bitmap as received from the server;
/// always ends as a drawable 24 × 24 image (blank white when the data is not a usable emblem).
#include "res/BitmapRes.h"
#include "res/Res.h"

class CEmblemRes : public CRes {
  public:
    static constexpr size_t kBufferSize = 8192;

    CEmblemRes() = default;
    /// The registering prototype of an extension.
    CEmblemRes(const char* ext, const char* folder) : CRes(ext, folder) {}

    CRes* Clone() override { return new CEmblemRes(); }
    bool Load(const char* fName) override;
    void Reset() override { m_bitmap.Reset(); }
    /// A missing emblem shows no message.
    void OnLoadError(const char*) override {}

    /// The content of an emblem file into the image; always succeeds.
    void LoadFromMemory(const uint8_t* data, size_t size);

    CBitmapRes m_bitmap;
};
