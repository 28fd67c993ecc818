/*
 * Parses sprite bytes into two image lists: indexed images held as run-length bytes, and
 * true-colour images held as textures. Load opens the file and reports refusals in message boxes;
 * LoadFromMemory does the parsing, moving one bounded reader through the header, the indexed
 * images and the true-colour images in that order. Indexed pixels pass through DecodeRLE,
 * HalveImage and EncodeRLE as the version and the options require, so m_spr ends up run-length
 * coded whatever form the file held. A refusal partway empties both lists.
 */
#include "res/SprRes.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Texture.h"
#include "file/ErrorBox.h"
#include "file/File.h"

#include <algorithm>
#include <cstring>

namespace {

// Low byte first whatever the host's byte order: 53 50 hex gives 0x5053. The two bytes are read
// unchecked, so the caller tests the bounds.
uint16_t Rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

/// Bounded reader over a file's content.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    // Relies on pos <= size: the subtraction then cannot wrap, and a huge n cannot overflow as pos
    // + n could.
    bool Has(size_t n) const { return n <= size - pos; }
    bool U16(uint16_t& v) {
        if (!Has(2))
            return false;
        v = Rd16(data + pos);
        pos += 2;
        return true;
    }
    // Gives a pointer into the caller's buffer, not a copy. Taking 0 bytes of non-null data still
    // gives a non-null pointer, so an empty image is not mistaken for a cut file.
    const uint8_t* Take(size_t n) {
        if (!Has(n))
            return nullptr;
        const uint8_t* p = data + pos;
        pos += n;
        return p;
    }
};

void ErrorBox(const std::string& text) { FileErrorBox(text, plat::MB_ICONERROR); }

// The stored size is the halved one; the flags give the full size back (FullWidth, FullHeight).
void MarkHalved(CSprImage& img, bool halfW, bool halfH) {
    // The division drops an odd pixel: a width of 33 is kept as 16, and FullWidth then gives 32.
    if (halfW) {
        img.m_width = static_cast<int16_t>(img.m_width / 2);
        img.m_isHalfW = 1;
    }
    if (halfH) {
        img.m_height = static_cast<int16_t>(img.m_height / 2);
        img.m_isHalfH = 1;
    }
}

} // namespace

// Defined here because CTexture is complete here; the header only forward-declares it, and a
// delete there would not run its destructor.
CSprImage::~CSprImage() { delete m_tex; }

CSprRes::Options& CSprRes::GetOptions() {
    static Options options;
    return options;
}

CSprRes::CSprRes() = default;
CSprRes::CSprRes(const char* ext, const char* folder) : CRes(ext, folder) {}
CSprRes::~CSprRes() { Reset(); }

// Frees the images, so pointers obtained from GetImage die here. m_pal, m_count and m_version keep
// their values.
void CSprRes::Reset() {
    m_sprites[0].clear();
    m_sprites[1].clear();
}

// The image stays owned by the sprite. A type other than 0 or 1, or an index outside the list,
// gives null.
const CSprImage* CSprRes::GetImage(int type, int index) const {
    if (type < 0 || type > 1 || index < 0 || static_cast<size_t>(index) >= m_sprites[type].size())
        return nullptr;
    return m_sprites[type][static_cast<size_t>(index)].get();
}

// Copies non-zero indices and turns a run of zeros into a 0 followed by its length: 5 0 0 0 7
// becomes 5 0 3 7. A lone zero costs two bytes, so the result can be longer than the input.
std::vector<uint8_t> CSprRes::EncodeRLE(const uint8_t* indices, size_t count) {
    std::vector<uint8_t> out;
    out.reserve(count);
    bool inRun = false;
    unsigned run = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t c = indices[i];
        if (c == 0) {
            if (!inRun) {
                out.push_back(0);
                inRun = true;
                run = 1;
            } else if (++run == 255) {
                // The length has to fit one byte, so a run closes at 255 and the next zero opens a
                // new one: 300 zeros give 0 255 0 45.
                out.push_back(255);
                inRun = false;
            }
        } else {
            if (inRun) {
                out.push_back(static_cast<uint8_t>(run));
                inRun = false;
            }
            out.push_back(c);
        }
    }
    // A run that lasts to the end of the input still lacks its length byte.
    if (inRun)
        out.push_back(static_cast<uint8_t>(run));
    return out;
}

bool CSprRes::DecodeRLE(const uint8_t* rle, size_t rleSize, uint8_t* out, size_t count) {
    size_t src = 0;
    // Zeros the current run still owes; they are written before another coded byte is read.
    size_t pending = 0;
    for (size_t i = 0; i < count; ++i) {
        if (pending > 0) {
            out[i] = 0;
            --pending;
            continue;
        }
        if (src >= rleSize)
            return false;
        const uint8_t b = rle[src++];
        if (b != 0) {
            out[i] = b;
            continue;
        }
        if (src >= rleSize)
            return false;
        const uint8_t c = rle[src++];
        out[i] = 0;
        // The run's first zero is already written, so the pair 0 3 leaves two to come. A length of
        // 0 counts as one zero.
        pending = c > 0 ? c - 1u : 0u;
    }
    // A run that reaches past the image's last pixel does not fit the image.
    return pending == 0;
}

// Keeps the pixels at even positions of a halved axis and drops an odd last one: 5 by 3 halved
// both ways gives 2 by 1, taken from columns 0 and 2 of row 0.
std::vector<uint8_t> CSprRes::HalveImage(const uint8_t* indices, int width, int height, bool halfW,
                                         bool halfH) {
    const int w = halfW ? width / 2 : width;
    const int h = halfH ? height / 2 : height;
    std::vector<uint8_t> out(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)));
    for (int r = 0; r < h; ++r) {
        const int sr = halfH ? r * 2 : r;
        for (int c = 0; c < w; ++c) {
            const int sc = halfW ? c * 2 : c;
            out[static_cast<size_t>(r) * w + c] = indices[static_cast<size_t>(sr) * width + sc];
        }
    }
    return out;
}

bool CSprRes::Load(const char* fName) {
    CFile file;
    if (!fName || !file.Open(fName, CFile::MODE_READ)) {
        ErrorBox(std::string("Spr :: Cannot find File : ") + (fName ? fName : ""));
        return false;
    }
    std::string why;
    if (LoadFromMemory(file.GetBuf(), file.GetLength(), &why))
        return true;
    // Compares the reason texts set in LoadFromMemory, so a wording changed there must change here
    // too, or the refusal is shown as a damaged file.
    if (why == "Illegal File Format") {
        ErrorBox(why);
        ErrorBox(fName);
    } else if (why == "Unsupported Version. Content may be corrupted") {
        ErrorBox(why);
    } else {
        ErrorBox(std::string("Spr :: Damaged File : ") + fName + " (" + why + ")");
    }
    return false;
}

bool CSprRes::LoadFromMemory(const uint8_t* data, size_t size, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why)
            *why = reason;
        Reset();
        return false;
    };
    Reset();
    // Null data counts as zero bytes and so is refused at the signature.
    Reader in{data, data ? size : 0};
    uint16_t sig = 0, version = 0, count = 0, trueCount = 0;
    if (!in.U16(sig) || sig != 0x5053)
        return fail("Illegal File Format");
    if (!in.U16(version) || !in.U16(count))
        return fail("header cut short");
    if (version > 0x201)
        return fail("Unsupported Version. Content may be corrupted");
    m_version = version;
    m_count = count;
    if (version >= 0x101) {
        // The palette is the file's last 1024 bytes, whatever lies before them.
        if (size < 6 + 1024)
            return fail("no room for the palette");
        ConvertPalette1555(m_pal, data + size - 1024, 256);
        // Keeps the image reads below out of the palette. The size check above guarantees that
        // size stays at or above pos, 6 at this point, as Has requires.
        in.size = size - 1024;
    }
    if (version >= 0x200 && !in.U16(trueCount))
        return fail("header cut short");

    const Options& opt = GetOptions();
    // Asked once per load, so the images of one sprite are halved alike; an option changed later
    // does not touch sprites already loaded.
    const bool halfW = opt.halfWidth && opt.halfWidth();
    const bool halfH = opt.halfHeight && opt.halfHeight();

    std::vector<uint8_t> indices;
    for (int i = 0; i < count; ++i) {
        uint16_t w = 0, h = 0;
        if (!in.U16(w) || !in.U16(h))
            return fail("indexed image header cut short");
        // Both sides are kept as int16_t, which a larger value would turn negative.
        if (w > 0x7FFF || h > 0x7FFF)
            return fail("indexed image too large");
        auto img = std::make_unique<CSprImage>();
        img->m_width = static_cast<int16_t>(w);
        img->m_height = static_cast<int16_t>(h);
        const size_t pixels = static_cast<size_t>(w) * h;
        const uint8_t* stored = nullptr;
        size_t storedSize = 0;
        // From 0x201 on, an image is a 16-bit byte count and that many coded bytes; in earlier
        // versions it is w * h plain indices.
        if (version >= 0x201) {
            uint16_t n = 0;
            if (!in.U16(n) || !(stored = in.Take(n)))
                return fail("run-length bytes cut short");
            storedSize = n;
            indices.resize(pixels);
            // Coded bytes that do not make exactly the image would be read past by every drawer.
            if (!DecodeRLE(stored, storedSize, indices.data(), pixels))
                return fail("run-length bytes do not fit the image size");
        } else {
            const uint8_t* raw = in.Take(pixels);
            if (!raw)
                return fail("indices cut short");
            indices.assign(raw, raw + pixels);
        }
        std::vector<uint8_t> coded;
        // A run may cross the end of a row, so halving needs the decoded indices and the result is
        // coded anew.
        if (halfW || halfH) {
            std::vector<uint8_t> half = HalveImage(indices.data(), w, h, halfW, halfH);
            coded = EncodeRLE(half.data(), half.size());
            MarkHalved(*img, halfW, halfH);
        } else if (version >= 0x201) {
            // The stored coding has already passed DecodeRLE and is kept byte for byte.
            coded.assign(stored, stored + storedSize);
        } else {
            coded = EncodeRLE(indices.data(), indices.size());
        }
        img->m_sprSize = static_cast<uint32_t>(coded.size());
        // At least one byte is allocated, so m_spr is non-null even for an image without pixels.
        img->m_spr = std::make_unique<uint8_t[]>(std::max<size_t>(coded.size(), 1));
        if (!coded.empty())
            std::memcpy(img->m_spr.get(), coded.data(), coded.size());
        m_sprites[0].push_back(std::move(img));
    }

    if (version >= 0x200) {
        std::vector<uint32_t> block;
        for (int i = 0; i < trueCount; ++i) {
            uint16_t w = 0, h = 0;
            if (!in.U16(w) || !in.U16(h))
                return fail("true-colour image header cut short");
            // The limit also keeps pixels * 4 within a 32-bit size_t: 32767 * 32767 * 4 is
            // 4294705156.
            if (w > 0x7FFF || h > 0x7FFF)
                return fail("true-colour image too large");
            const size_t pixels = static_cast<size_t>(w) * h;
            const uint8_t* src = in.Take(pixels * 4);
            if (!src)
                return fail("true-colour pixels cut short");
            block.assign(pixels, 0);
            // Stored bottom row first, each pixel alpha, blue, green, red.
            for (int r = 0; r < h; ++r) {
                // With h = 3, the first stored row (r = 0) fills row 2.
                uint32_t* row = block.data() + static_cast<size_t>(h - 1 - r) * w;
                // The stored bytes FF 10 20 30 become 0xFF302010.
                for (int c = 0; c < w; ++c, src += 4)
                    row[c] = static_cast<uint32_t>(src[0]) << 24 | static_cast<uint32_t>(src[3]) << 16 |
                             static_cast<uint32_t>(src[2]) << 8 | src[1];
            }
            auto img = std::make_unique<CSprImage>();
            img->m_width = static_cast<int16_t>(w);
            img->m_height = static_cast<int16_t>(h);
            const int tw = halfW ? w / 2 : w, th = halfH ? h / 2 : h;
            // When no texture can be made, m_tex stays null but the image is still added, so the
            // indices of later images do not shift.
            img->m_tex = g_texMgr.CreateTexture(tw, th, TF_A4R4G4B4);
            if (img->m_tex)
                img->m_tex->Update(0, 0, w, h, block.data(), false, 0);
            MarkHalved(*img, halfW, halfH);
            m_sprites[1].push_back(std::move(img));
        }
    }
    return true;
}
