// Images (BMP, scrambled BMP, TGA, JPEG) through the client's image resource.
#include "InspectCommon.h"
#include "res/BitmapRes.h"

namespace inspect {

bool PrintImage(const Input& in, const Options& opt, std::string& out, std::string& error) {
    CBitmapRes image;
    // The reader picks its decoder by the name's extension.
    const std::string name = "inspect." + in.ext;
    if (!image.LoadImageFromBuffer(name.c_str(), in.bytes.data(), in.bytes.size(), opt.only24x24)) {
        error = image.LastError();
        return false;
    }
    Doc doc(out, in, "image");
    JsonOut& json = doc.Accept();
    json.Member("width", image.GetWidth());
    json.Member("height", image.GetHeight());
    json.Member("isAlpha", image.m_isAlpha);
    json.Member("pixelFormat", "0xAARRGGBB");
    json.Member("pixels", ArgbHex(image.GetData(), static_cast<size_t>(image.GetWidth()) *
                                                       static_cast<size_t>(image.GetHeight())));
    return true;
}

} // namespace inspect
