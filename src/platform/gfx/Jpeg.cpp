/*
 * Decodes and encodes JPEG images in memory through libjpeg, turning the library's fatal errors
 * into a false return. Both functions install the same ErrorTrap and call setjmp before creating
 * the codec object; OnError formats the message and jumps back there, where the object is
 * destroyed. Warnings are counted by OnMessage, and the decoder checks that count after each row.
 */
#include "platform/gfx/Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace plat::jpeg {
namespace {

struct ErrorTrap {
    // Must stay the first member: libjpeg knows only this part, and OnError casts its address back
    // to the whole trap.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

void OnError(j_common_ptr cinfo) {
    auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, trap->message);
    // libjpeg does not expect error_exit to return, so control leaves by the jump.
    std::longjmp(trap->jump, 1);
}

/// Warnings mean corrupt data (libjpeg would go on with grey blocks): they fail the decode.
void OnMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings; trace messages, at 0 and above, are dropped without being
    // printed.
    if (level < 0)
        cinfo->err->num_warnings++;
}

// Largest image we agree to decode: the client's images are textures and screens.
constexpr unsigned kMaxSide = 16384;
// 16777216 pixels: 4096 by 4096 just fits, while an image 16384 wide may be at most 1024 high.
constexpr size_t kMaxPixels = 16u << 20;

} // namespace

bool DecodeBGR(const uint8_t* data, size_t size, std::vector<uint8_t>& bgr, int& width, int& height,
               std::string* error) {
    if (!data || size < 4) {
        if (error)
            *error = "no JPEG data";
        return false;
    }
    jpeg_decompress_struct cinfo{};
    ErrorTrap trap;
    cinfo.err = jpeg_std_error(&trap.mgr);
    trap.mgr.error_exit = OnError;
    trap.mgr.emit_message = OnMessage;
    // Locals changed after setjmp must not live in registers.
    std::vector<uint8_t>* volatile out = &bgr;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out->clear();
        if (error)
            *error = trap.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // Checked before the output is allocated, so a header alone cannot demand a huge buffer.
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kMaxSide ||
        cinfo.image_height > kMaxSide ||
        static_cast<size_t>(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
        jpeg_destroy_decompress(&cinfo);
        if (error)
            *error = "JPEG dimensions out of range";
        return false;
    }
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    const size_t stride = static_cast<size_t>(width) * 3;
    out->assign(stride * static_cast<size_t>(height), 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (trap.mgr.num_warnings > 0)
            break;
    }
    const bool clean = trap.mgr.num_warnings == 0;
    // Finishing is for images read to the end; after a break, destroying the object is enough to
    // abandon it.
    if (clean)
        jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (!clean) {
        out->clear();
        if (error)
            *error = "corrupt JPEG data";
        return false;
    }
    return true;
}

bool EncodeBGR(const uint8_t* bgr, int width, int height, int stride, std::vector<uint8_t>& out,
               int quality) {
    if (!bgr || width <= 0 || height <= 0 || stride < width * 3)
        return false;
    jpeg_compress_struct cinfo{};
    ErrorTrap trap;
    cinfo.err = jpeg_std_error(&trap.mgr);
    trap.mgr.error_exit = OnError;
    trap.mgr.emit_message = OnMessage;
    // libjpeg keeps the address of this buffer and grows it; it stays ours to free.
    struct Dest {
        unsigned char* mem = nullptr;
        unsigned long size = 0;
    } dest;
    Dest* volatile destp = &dest;
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&cinfo);
        // Still null if the error came before libjpeg allocated a buffer, and freeing null does
        // nothing.
        std::free(destp->mem);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &dest.mem, &dest.size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(bgr) + static_cast<size_t>(stride) * cinfo.next_scanline;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Flushes the last bytes and sets the final address and size in dest, so it must come before
    // the copy.
    jpeg_finish_compress(&cinfo);
    out.assign(dest.mem, dest.mem + dest.size);
    jpeg_destroy_compress(&cinfo);
    std::free(dest.mem);
    return true;
}

} // namespace plat::jpeg
