#pragma once
/// Windows that only show a picture: the captcha picture received from the server, and the
/// full-screen background picture of the character screens drawn as textured quads.
#include "res/BitmapRes.h"
#include "ui/UIWindow.h"

#include <cstddef>
#include <cstdint>
#include <string>

class UICaptchaImage : public UIWindow {
  public:
    /// Decodes an image held in memory (BMP, TGA or JPEG by the name's extension) through the
    /// checked readers; a bad image leaves the control empty and answers false.
    bool LoadPicture(const char* name, const uint8_t* data, size_t size);
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;

    CBitmapRes m_picture;
    std::string m_helpText;
};

class UIRPImageWnd : public UIWindow {
  public:
    UIRPImageWnd(const char* pictureName, int layerCount);
    /// One colour quad of the window's size, then the picture laid layerCount times.
    void OnDraw() override;

    std::string m_pictureName;
    int m_layerCount;
};
