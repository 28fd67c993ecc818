// Sprites, palettes, actions, layer offsets and emblems through the client's sprite readers.
#include "3dlib/Texture.h"
#include "InspectCommon.h"
#include "res/ActRes.h"
#include "res/EmblemRes.h"
#include "res/ImfRes.h"
#include "res/PaletteRes.h"
#include "res/SprRes.h"

#include <memory>

namespace inspect {
namespace {

// Writes the key and the array together, unlike a bare array writer, so it can be used only inside
// an object.
void IntArray(JsonOut& json, std::string_view key, const int* v, size_t n) {
    json.Key(key);
    json.BeginArray();
    for (size_t i = 0; i < n; ++i)
        json.Int(v[i]);
    json.EndArray();
}

/// Sets the game's halving options for one load and puts them back afterwards.
class ScopedHalving {
  public:
    // The current options are saved in the initialiser list, before the body replaces them.
    // CSprRes::GetOptions hands out shared state, so every sprite loaded while this object lives
    // sees the new settings.
    explicit ScopedHalving(const Options& opt) : m_saved(CSprRes::GetOptions()) {
        // The flags are copied and the lambdas capture the copies by value, so the installed
        // functions do not refer back to opt.
        const bool w = opt.halfWidth, h = opt.halfHeight;
        CSprRes::GetOptions().halfWidth = [w] { return w; };
        CSprRes::GetOptions().halfHeight = [h] { return h; };
    }
    // Puts the whole saved set back, also when a load fails and the function returns early.
    ~ScopedHalving() { CSprRes::GetOptions() = m_saved; }

  private:
    CSprRes::Options m_saved;
};

// Writes the held size next to the full size, so that the effect of the halving flags can be seen
// for each image.
void SizeMembers(JsonOut& json, const CSprImage& img) {
    json.Member("width", int(img.m_width));
    json.Member("height", int(img.m_height));
    json.Member("isHalfW", unsigned(img.m_isHalfW));
    json.Member("isHalfH", unsigned(img.m_isHalfH));
    json.Member("fullWidth", img.FullWidth());
    json.Member("fullHeight", img.FullHeight());
}

void TexturePixels(JsonOut& json, const CSprImage& img) {
    // A missing texture and a texture without a surface are treated alike: "pixels" is null and
    // the texture members are left out.
    const plat::gfx::Surface* surface = img.m_tex ? img.m_tex->GetDDSurface() : nullptr;
    if (!surface) {
        json.Member("pixels", nullptr);
        return;
    }
    // The surface can be larger than the image, and then only the image's part is written: an
    // image 24 wide on a surface 32 wide gives 24 columns per row. Taking the smaller value also
    // keeps GetARGB inside the surface.
    const int w = std::min<int>(img.m_width, surface->Width()),
              h = std::min<int>(img.m_height, surface->Height());
    std::vector<uint32_t> px;
    // Negative sizes are raised to 0 before the conversion to size_t, which would otherwise turn
    // them into a huge reservation. The loops below do not run for them either.
    px.reserve(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back(surface->GetARGB(x, y));
    // The surface size and the size of the written pixels are separate members; a consumer needs
    // "pixelWidth" to split the pixel data into rows.
    json.Member("textureWidth", surface->Width());
    json.Member("textureHeight", surface->Height());
    json.Member("textureFormat", img.m_tex->m_pf);
    json.Member("pixelWidth", w);
    json.Member("pixelHeight", h);
    json.Member("pixels", ArgbHex(px.data(), px.size()));
}

} // namespace

// The sprite reader reports its reason straight into error, so no box handler is involved here.
// Indexed and true-colour images go into separate arrays, as the resource keeps them.
bool PrintSprite(const Input& in, const Options& opt, std::string& out, std::string& error) {
    CSprRes spr;
    {
        // The inner block limits the changed options to the load itself; they are restored before
        // any output is written.
        ScopedHalving halving(opt);
        if (!spr.LoadFromMemory(in.bytes.data(), in.bytes.size(), &error))
            return false;
    }
    Doc doc(out, in, "sprite");
    JsonOut& json = doc.Accept();
    json.Member("version", unsigned(spr.m_version));
    json.Member("count", spr.m_count);
    json.Member("halfWidth", opt.halfWidth);
    json.Member("halfHeight", opt.halfHeight);
    // The palette as the device draws it (1-5-5-5, the key colour for magenta-like entries).
    json.Key("palette1555");
    json.BeginArray();
    for (uint32_t c : spr.m_pal)
        json.Uint(c);
    json.EndArray();
    json.Key("indexed");
    json.BeginArray();
    // List 0 holds run-length coded palette images, list 1 below holds images kept as textures.
    // Each list has its own numbering, which is why clips name both a type and an index.
    for (const auto& img : spr.m_sprites[0]) {
        json.BeginObject();
        SizeMembers(json, *img);
        json.Member("rleSize", img->m_sprSize);
        json.Member("rle", Hex(img->m_spr.get(), img->m_sprSize));
        // One byte per pixel, with the multiplication done in size_t. The size is passed to
        // DecodeRLE as the limit of what it may write.
        std::vector<uint8_t> px(static_cast<size_t>(std::max<int>(img->m_width, 0)) *
                                static_cast<size_t>(std::max<int>(img->m_height, 0)));
        // If decoding fails "pixels" is null, but the coded bytes above are still in the output
        // for inspection.
        if (CSprRes::DecodeRLE(img->m_spr.get(), img->m_sprSize, px.data(), px.size()))
            json.Member("pixels", Hex(px.data(), px.size()));
        else
            json.Member("pixels", nullptr);
        json.EndObject();
    }
    json.EndArray();
    json.Key("trueColour");
    json.BeginArray();
    for (const auto& img : spr.m_sprites[1]) {
        json.BeginObject();
        SizeMembers(json, *img);
        TexturePixels(json, *img);
        json.EndObject();
    }
    json.EndArray();
    return true;
}

bool PrintPalette(const Input& in, const Options&, std::string& out, std::string& error) {
    auto pal = std::make_unique<CPaletteRes>();
    if (!pal->LoadFromMemory(in.bytes.data(), in.bytes.size(), &error))
        return false;
    Doc doc(out, in, "palette");
    JsonOut& json = doc.Accept();
    json.Key("entries");
    json.BeginArray();
    // Four bytes per entry, so entry 5 uses bytes 20 to 23. The converted table holds one value
    // per entry and is indexed by i directly.
    for (int i = 0; i < 256; ++i) {
        json.BeginObject();
        json.Member("r", unsigned(pal->m_pal[i * 4]));
        json.Member("g", unsigned(pal->m_pal[i * 4 + 1]));
        json.Member("b", unsigned(pal->m_pal[i * 4 + 2]));
        json.Member("unused", unsigned(pal->m_pal[i * 4 + 3]));
        json.Member("device1555", pal->m_pal1555[i]);
        json.EndObject();
    }
    json.EndArray();
    return true;
}

namespace {
// Replaces the last extension or adds one if the file name has none: "a/cat.act" gives
// "a/cat.spr", and "cat" gives "cat.spr". A dot in a folder name does not count, so "dir.v2/cat"
// gives "dir.v2/cat.spr". Both kinds of slash are recognised.
std::string WithExtension(const std::string& name, const char* ext) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name + ext;
    return name.substr(0, dot) + ext;
}
} // namespace

// Only a bad action file makes this fail. A sprite that cannot be read is reported inside the
// output, and the clips then keep their stored offsets.
bool PrintAction(const Input& in, const Options& opt, std::string& out, std::string& error) {
    CActRes act;
    // The sprite is not fetched through the resource manager here: the offsets of versions
    // 0x200 to 0x204 are placed below with the reader's own adjustment and the given sprite.
    if (!act.LoadFromMemory(in.bytes.data(), in.bytes.size(), "", &error))
        return false;
    // True for 0x200 up to and including 0x204. For other versions no sprite is loaded, so the
    // clip loop below cannot adjust their offsets a second time.
    const bool placedBySprite = act.m_version >= 0x200 && act.m_version < 0x205;
    std::unique_ptr<CSprRes> spr;
    std::string sprFile, sprError;
    if (placedBySprite) {
        // A sprite named in the options wins; otherwise the action's own file name with the
        // extension .spr is used.
        sprFile = opt.spr.empty() ? WithExtension(in.file, ".spr") : opt.spr;
        // Changed only in this copy. A derived sprite name is looked up with the same archive
        // setting as the action, while for an explicitly given one the archive is cleared.
        Options sprOpt = opt;
        if (!opt.spr.empty())
            sprOpt.archive.clear();
        std::vector<uint8_t> bytes;
        spr = std::make_unique<CSprRes>();
        ScopedHalving halving(opt);
        // The load runs only if the bytes could be read. Either failure leaves its reason in
        // sprError and resets spr, which the code below takes as "no sprite".
        if (!ReadBytes(sprOpt, sprFile, bytes, sprError) ||
            !spr->LoadFromMemory(bytes.data(), bytes.size(), &sprError))
            spr.reset();
    }
    Doc doc(out, in, "action");
    JsonOut& json = doc.Accept();
    json.Member("version", unsigned(act.m_version));
    json.Member("actionCount", act.GetActionCount());
    json.Member("maxClipCount", act.m_maxClipCount);
    // Versions from 0x205 store each clip's image size; the reader has already moved those
    // offsets from the image's centre to its corner, and x and y below are those.
    json.Member("offsetsAdjustedByReader", act.m_version >= 0x205);
    if (placedBySprite) {
        json.Member("sprite", sprFile);
        if (spr)
            json.Member("spriteLoaded", true);
        else
            json.Member("spriteError", sprError);
    }
    json.Key("actions");
    json.BeginArray();
    // Actions, motions and clips are nested in the output as in the resource, so a clip is
    // addressed by its three positions.
    for (int a = 0; a < act.GetActionCount(); ++a) {
        json.BeginObject();
        json.Member("delay", act.GetDelay(a));
        json.Key("motions");
        json.BeginArray();
        for (const CMotion& m : act.GetAction(a)) {
            json.BeginObject();
            IntArray(json, "range1", m.range1, 4);
            IntArray(json, "range2", m.range2, 4);
            // Written from the stored counter, while the "clips" array follows the actual list;
            // the two can be compared. The attach points are handled in the same way.
            json.Member("numClips", m.m_numClips);
            json.Member("eventId", m.m_eventId);
            json.Key("clips");
            json.BeginArray();
            for (const CSprClip& stored : m.m_sprClips) {
                // The adjustment changes its argument, so it works on a copy; the stored values
                // are still needed for "storedX" and "storedY".
                CSprClip c = stored;
                // Null without a sprite, for index -1, or when the sprite has no such image. In
                // each case x and y stay as stored.
                const CSprImage* img =
                    spr && c.sprIndex != -1 ? spr->GetImage(c.clipType, c.sprIndex) : nullptr;
                if (img)
                    CActRes::AdjustClipOffset(c, img->FullWidth(), img->FullHeight());
                json.BeginObject();
                json.Member("x", c.x);
                json.Member("y", c.y);
                // Written only for the versions placed here. "placed" tells whether x and y were
                // adjusted, which equal values alone would not show, as the adjustment could be
                // zero.
                if (placedBySprite) {
                    json.Member("storedX", stored.x);
                    json.Member("storedY", stored.y);
                    json.Member("placed", img != nullptr);
                }
                json.Member("sprIndex", c.sprIndex);
                json.Member("flags", c.flags);
                json.Member("r", unsigned(c.r));
                json.Member("g", unsigned(c.g));
                json.Member("b", unsigned(c.b));
                json.Member("a", unsigned(c.a));
                json.Member("zoomx", c.zoomx);
                json.Member("zoomy", c.zoomy);
                json.Member("angle", c.angle);
                json.Member("clipType", c.clipType);
                json.EndObject();
            }
            json.EndArray();
            json.Member("numAttachPoints", m.m_numAttachPoints);
            json.Key("attachPoints");
            json.BeginArray();
            for (const CAttachPoint& p : m.m_attachInfo) {
                json.BeginObject();
                json.Member("x", p.x);
                json.Member("y", p.y);
                json.Member("attr", p.attr);
                json.EndObject();
            }
            json.EndArray();
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.Key("events");
    json.BeginArray();
    // Listed in stored order, once for the whole file and not per motion; motions carry only a
    // numeric event id.
    for (const std::string& e : act.m_events) {
        json.BeginObject();
        Text(json, "name", e);
        json.EndObject();
    }
    json.EndArray();
    return true;
}

bool PrintLayerOffsets(const Input& in, const Options&, std::string& out, std::string& error) {
    auto imf = std::make_unique<CImfRes>();
    if (!imf->LoadFromMemory(in.bytes.data(), in.bytes.size(), &error))
        return false;
    Doc doc(out, in, "layerOffsets");
    JsonOut& json = doc.Accept();
    json.Key("layers");
    json.BeginArray();
    // The layer number is the position in the output, and it also indexes m_maxAction and
    // m_maxMotion, so the three must be kept in step.
    for (size_t l = 0; l < imf->m_layers.size(); ++l) {
        json.BeginObject();
        json.Member("maxAction", imf->m_maxAction[l]);
        json.Key("actions");
        json.BeginArray();
        for (size_t a = 0; a < imf->m_layers[l].size(); ++a) {
            const CImfRes::Action& act = imf->m_layers[l][a];
            json.BeginObject();
            // A layer can list more actions than m_maxMotion has room for. Actions from
            // kMaxActions on are still written, but without "maxMotion", so the table is not read
            // past its end.
            if (a < static_cast<size_t>(CImfRes::kMaxActions))
                json.Member("maxMotion", imf->m_maxMotion[l][a]);
            // Three parallel arrays: the same position in order, x and y belongs together.
            IntArray(json, "order", act.order.data(), act.order.size());
            IntArray(json, "x", act.x.data(), act.x.size());
            IntArray(json, "y", act.y.data(), act.y.size());
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    return true;
}

// Returns true for every input and leaves the error parameter unnamed, as there is no refusal to
// report. Problems show up in "loadError" instead.
bool PrintEmblem(const Input& in, const Options&, std::string& out, std::string&) {
    // The emblem reader never refuses: unusable data becomes a blank emblem.
    CEmblemRes emblem;
    emblem.LoadFromMemory(in.bytes.data(), in.bytes.size());
    // A reference into emblem, so emblem has to outlive its use below.
    const CBitmapRes& b = emblem.m_bitmap;
    Doc doc(out, in, "emblem");
    JsonOut& json = doc.Accept();
    json.Member("width", b.GetWidth());
    json.Member("height", b.GetHeight());
    json.Member("isAlpha", b.m_isAlpha);
    json.Member("loadError", b.LastError());
    // Without pixel data the member is an empty string, not null as for sprites. The count passed
    // to ArgbHex is in pixels, width times height, calculated in size_t.
    json.Member("pixels", b.GetData() ? ArgbHex(b.GetData(), static_cast<size_t>(b.GetWidth()) *
                                                                 static_cast<size_t>(b.GetHeight()))
                                      : std::string());
    return true;
}

} // namespace inspect
