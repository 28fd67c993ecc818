#pragma once
/// An image as 32-bit 0xAARRGGBB pixels, row 0 at the top: Windows BMP (8 and 24 bits), the
/// client's scrambled BMP variant, Truevision TGA (plain and run-length) and JPEG.
/// Every header field, palette size, row stride and run is checked against the data: a bad
/// image fails to load with a reason on the debugger output.
#include "res/Res.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CBitmapRes : public CRes {
  public:
    CBitmapRes();
    /// The registering prototype of an extension.
    CBitmapRes(const char* ext, const char* folder);
    ~CBitmapRes() override;

    CRes* Clone() override { return new CBitmapRes(); }
    /// Reads the whole file; false (the resource manager reports it) when it cannot be opened.
    bool Load(const char* fName) override;
    void Reset() override;

    /// Chooses the decoder by the extension of the name (bmp, tga, jpg; any case).
    virtual bool LoadImageFromBuffer(const char* name, const uint8_t* data, size_t size, bool only24x24);
    bool LoadBMP(const uint8_t* data, size_t size, bool only24x24);
    bool LoadTGA(const uint8_t* data, size_t size);
    bool LoadJPG(const uint8_t* data, size_t size);

    void Create(int width, int height);
    /// The pixel, or 0xff0000 outside the image.
    uint32_t GetColor(int column, int row) const;
    bool MakeTintedCopy(int kind);
    void FreeTintedCopy();

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const uint32_t* GetData() const { return m_data.get(); }
    uint32_t* GetData() { return m_data.get(); }
    const uint32_t* GetTintedData() const { return m_tinted.get(); }
    /// Why the last load failed (empty after a success).
    const std::string& LastError() const { return m_error; }

    int m_isAlpha = 0;
    int m_width = 0;
    int m_height = 0;

  private:
    bool Fail(const char* why);
    bool Allocate(int width, int height);
    bool LoadScrambledBMP(const uint8_t* data, size_t size, bool only24x24);

    std::unique_ptr<uint32_t[]> m_data;
    std::unique_ptr<uint32_t[]> m_tinted;
    std::string m_error;
};

/// The image resource of a name through the resource manager; none when it cannot be loaded.
CBitmapRes* GetBitmapRes(const char* name);
