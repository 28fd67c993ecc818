// Sound file images: RIFF wave parsing, IMA ADPCM and MPEG layer 3 decoding into PCM waves.
#include "platform/audio/Audio.h"
#include "platform/video/FfmpegLog.h"

#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace plat::audio {
namespace {

// A decoded sound never grows past this; anything larger is refused rather than allocated.
constexpr size_t kMaxDecodedBytes = 64u << 20;

// Assembles the value byte by byte, low byte first, so the pointer needs no alignment and the
// host's byte order doesn't matter. The caller guarantees two readable bytes.
uint16_t Rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Rd32(const uint8_t* p) {
    // Widening each byte before its shift keeps a top byte of 0x80 or more out of the sign bit of
    // an int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Wr16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Wr32(uint8_t* p, uint32_t v) {
    Wr16(p, v);
    Wr16(p + 2, v >> 16);
}

// Pointers into the caller's image, so they last only as long as it does. Once set, fact has at
// least 4 readable bytes, and dataSize is already cut to the image.
struct Riff {
    const uint8_t* fmt = nullptr;
    size_t fmtSize = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    const uint8_t* fact = nullptr;
};

/// Walks the chunks of a RIFF wave; every chunk is kept inside the image. A data chunk that
/// claims more than the image holds is cut to what is there (writers often leave it unpatched).
bool ParseRiff(const uint8_t* p, size_t size, Riff& r) {
    if (!p || size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return false;
    size_t pos = 12;
    // On entry pos never passes size by more than a pad byte, and the 8 bytes of chunk id and
    // length must fit. So the subtraction below can't wrap.
    while (pos + 8 <= size) {
        const uint8_t* id = p + pos;
        size_t len = Rd32(p + pos + 4);
        pos += 8;
        size_t avail = size - pos;
        if (std::memcmp(id, "data", 4) == 0) {
            r.data = p + pos;
            // Only a data chunk may overrun the image; its readable part is kept. Any other chunk
            // that overruns ends the walk, and what was found before it still counts.
            r.dataSize = len < avail ? len : avail;
        } else if (len > avail) {
            break;
        } else if (std::memcmp(id, "fmt ", 4) == 0) {
            r.fmt = p + pos;
            r.fmtSize = len;
        } else if (std::memcmp(id, "fact", 4) == 0 && len >= 4) {
            r.fact = p + pos;
        }
        // Reached with an oversized data chunk: nothing can follow it, and adding its claimed
        // length would move pos out of the image.
        if (len > avail)
            break;
        // Chunks start on even offsets, so an odd length is followed by a pad byte: a length of 5
        // advances 6.
        pos += len + (len & 1);
    }
    // The 16-byte minimum lets callers read the format fields up to offset 15 without checks of
    // their own. The fact chunk stays optional.
    return r.fmt && r.fmtSize >= 16 && r.data;
}

// Tests a single header, without looking for a second frame. For FF FB the layer bits are 01
// (layer III) and the version bits 11, so it passes; version bits 01 are reserved and refused.
bool IsMpegFrame(const uint8_t* p, size_t size) {
    // Frame sync, MPEG 1/2/2.5 and layer III.
    return size >= 4 && p[0] == 0xFF && (p[1] & 0xE0) == 0xE0 && ((p[1] >> 1) & 3) == 1 &&
           (p[1] & 0x18) != 0x08;
}

// Step index change per nibble. Both halves are equal because bit 3 is only the sign: small
// magnitudes shrink the step by one place, large ones grow it by up to 8.
const int kImaIndex[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
const int kImaStep[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Running state of one channel. Each nibble depends on the one before, so nibbles must be decoded
// in order, and index must stay within 0-88 to address the step table.
struct ImaState {
    int predictor = 0;
    int index = 0;
    int16_t Decode(int nibble) {
        int step = kImaStep[index];
        // Sums step/8 plus step, step/2 and step/4 for the set bits, each shifted separately so
        // that the rounding matches the format. At index 0 (step 7), nibble 7 gives 0+7+3+1 = 11
        // and nibble 15 gives -11; both then move the index to 8.
        int diff = step >> 3;
        if (nibble & 4)
            diff += step;
        if (nibble & 2)
            diff += step >> 1;
        if (nibble & 1)
            diff += step >> 2;
        predictor += (nibble & 8) ? -diff : diff;
        // Clamped before it is stored, because the next nibble builds on this value; wrapping here
        // would corrupt the rest of the block.
        predictor = predictor < -32768 ? -32768 : predictor > 32767 ? 32767 : predictor;
        index += kImaIndex[nibble];
        index = index < 0 ? 0 : index > 88 ? 88 : index;
        return static_cast<int16_t>(predictor);
    }
};

// Copies the image into a malloc block, which MemFreeLock releases with free. If the allocation
// fails, out keeps the null its callers stored beforehand. outSize may be null.
bool Hand(const std::vector<uint8_t>& image, void** out, uint32_t* outSize) {
    void* block = std::malloc(image.size());
    if (!block)
        return false;
    std::memcpy(block, image.data(), image.size());
    *out = block;
    if (outSize)
        *outSize = static_cast<uint32_t>(image.size());
    return true;
}

} // namespace

// The RIFF test comes first, so a wave is judged by its format tag. Only an image that doesn't
// parse as a wave is checked for an ID3 tag or a bare MPEG frame at its very start.
int GetFileType(const void* image, size_t size) {
    auto* p = static_cast<const uint8_t*>(image);
    if (!p || size < 4)
        return FT_UNKNOWN;
    Riff r;
    if (ParseRiff(p, size, r)) {
        switch (Rd16(r.fmt)) {
        case 1:
            return FT_PCM_WAV;
        case 0x11:
            return FT_ADPCM_WAV;
        case 0x55:
            return FT_MP3;
        default:
            return FT_OTHER_WAV;
        }
    }
    if (size >= 10 && std::memcmp(p, "ID3", 3) == 0)
        return FT_MP3;
    if (IsMpegFrame(p, size))
        return FT_MP3;
    return FT_UNKNOWN;
}

// Reports the header fields as they stand, without judging whether they are playable; callers
// check ranges. info.data points into image, which must outlive info. On failure info is left at
// its defaults.
bool GetWavInfo(const void* image, size_t size, WavInfo& info) {
    info = WavInfo{};
    Riff r;
    if (!ParseRiff(static_cast<const uint8_t*>(image), size, r))
        return false;
    info.format = Rd16(r.fmt);
    info.channels = Rd16(r.fmt + 2);
    // Masking the top bit keeps the rate from turning negative as an int.
    info.rate = static_cast<int>(Rd32(r.fmt + 4) & 0x7FFFFFFF);
    info.blockSize = Rd16(r.fmt + 12);
    info.bits = Rd16(r.fmt + 14);
    info.sampleCount = r.fact ? Rd32(r.fact) : 0;
    info.data = r.data;
    info.dataSize = r.dataSize;
    return true;
}

bool ParsePcmWave(const void* image, size_t size, Pcm& out) {
    out = Pcm{};
    WavInfo info;
    if (!GetWavInfo(image, size, info) || info.format != 1)
        return false;
    // These checks also make the frame size below 1 to 4 bytes, so the division can't be by zero.
    if ((info.bits != 8 && info.bits != 16) || info.channels < 1 || info.channels > 2 || info.rate < 1000 ||
        info.rate > 192000)
        return false;
    out.channels = info.channels;
    out.rate = info.rate;
    out.bits = info.bits;
    out.data = info.data;
    size_t frame = static_cast<size_t>(info.channels * info.bits / 8);
    // Rounds down to whole frames: 1002 bytes of 16-bit stereo (4 bytes a frame) become 1000.
    out.bytes = info.dataSize / frame * frame;
    return true;
}

// count is the number of samples over all channels, not frames. The header takes 44 bytes, and the
// RIFF size field leaves out its own first 8, hence 36 + bytes.
std::vector<uint8_t> MakePcmWave(const int16_t* samples, size_t count, int channels, int rate) {
    size_t bytes = count * 2;
    std::vector<uint8_t> w(44 + bytes);
    uint8_t* p = w.data();
    std::memcpy(p, "RIFF", 4);
    Wr32(p + 4, static_cast<uint32_t>(36 + bytes));
    std::memcpy(p + 8, "WAVEfmt ", 8);
    Wr32(p + 16, 16);
    Wr16(p + 20, 1);
    Wr16(p + 22, static_cast<uint32_t>(channels));
    Wr32(p + 24, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 22050 Hz stereo gives 88200 and 4.
    Wr32(p + 28, static_cast<uint32_t>(rate * channels * 2));
    Wr16(p + 32, static_cast<uint32_t>(channels * 2));
    Wr16(p + 34, 16);
    std::memcpy(p + 36, "data", 4);
    Wr32(p + 40, static_cast<uint32_t>(bytes));
    for (size_t i = 0; i < count; ++i)
        Wr16(p + 44 + i * 2, static_cast<uint16_t>(samples[i]));
    return w;
}

// Each block restarts the decoder from its own header, so blocks decode independently. The samples
// are collected interleaved, trimmed to the fact count and handed over as a new wave image.
bool DecompressADPCM(const WavInfo& info, void** out, uint32_t* outSize) {
    if (!out)
        return false;
    *out = nullptr;
    if (outSize)
        *outSize = 0;
    const int ch = info.channels;
    if (info.format != 0x11 || info.bits != 4 || ch < 1 || ch > 2 || !info.data || info.rate < 1000 ||
        info.rate > 192000)
        return false;
    const size_t header = 4u * static_cast<size_t>(ch);
    const size_t block = static_cast<size_t>(info.blockSize);
    // A block must hold more than its headers, and the rest must split into whole groups of 4
    // bytes per channel. This also rules out a zero block size before the divisions below.
    if (block <= header || (block - header) % header != 0)
        return false;
    std::vector<int16_t> pcm;
    // Two samples per byte, plus the one stored in the header: a mono block of 256 bytes gives 252
    // * 2 + 1 = 505 frames.
    const size_t framesPerBlock = (block - header) * 2 / static_cast<size_t>(ch) + 1;
    // The extra block accounts for a short last one, so the estimate is an upper bound and the
    // size limit is settled before anything is allocated.
    if ((info.dataSize / block + 1) * framesPerBlock * static_cast<size_t>(ch) * 2 > kMaxDecodedBytes)
        return false;
    pcm.reserve((info.dataSize / block + 1) * framesPerBlock * static_cast<size_t>(ch));
    for (size_t at = 0; at + header <= info.dataSize; at += block) {
        const uint8_t* b = info.data + at;
        // The last block may be short. Its whole groups are still decoded and leftover bytes are
        // dropped; a header alone yields one frame.
        size_t have = std::min(block, info.dataSize - at);
        ImaState st[2];
        for (int c = 0; c < ch; ++c) {
            // The header's predictor is signed (FFFF means -1) and is itself the block's first
            // sample. The index byte is capped because it addresses the step table.
            st[c].predictor = static_cast<int16_t>(Rd16(b + 4 * c));
            st[c].index = b[4 * c + 2] > 88 ? 88 : b[4 * c + 2];
            pcm.push_back(static_cast<int16_t>(st[c].predictor));
        }
        // After the headers: per channel 4 bytes = 8 samples, channels interleaved by group.
        size_t groups = (have - header) / header;
        for (size_t g = 0; g < groups; ++g) {
            size_t base = pcm.size();
            pcm.resize(base + 8 * static_cast<size_t>(ch));
            // Taken anew for each group, since the resize may have moved the buffer.
            int16_t* out = pcm.data() + base;
            for (int c = 0; c < ch; ++c) {
                const uint8_t* q = b + header + g * header + 4 * static_cast<size_t>(c);
                for (int k = 0; k < 4; ++k) {
                    // The low nibble is the earlier sample. In stereo, the last high nibble of
                    // channel 1 (k = 3) lands at 7 * 2 + 1 = 15, the end of the group's 16
                    // samples.
                    out[(2 * k) * ch + c] = st[c].Decode(q[k] & 0x0F);
                    out[(2 * k + 1) * ch + c] = st[c].Decode(q[k] >> 4);
                }
            }
        }
    }
    size_t frames = pcm.size() / static_cast<size_t>(ch);
    // The fact count can only shorten the result, which cuts the filler of the last block; a count
    // larger than what was decoded is ignored.
    if (info.sampleCount && info.sampleCount < frames)
        frames = info.sampleCount;
    if (frames == 0)
        return false;
    return Hand(MakePcmWave(pcm.data(), frames * static_cast<size_t>(ch), ch, info.rate), out, outSize);
}

// Cuts the MP3 bytes into packets with FFmpeg's parser, decodes them and converts the frames to
// interleaved 16-bit samples. From the allocations on, failures clear ok instead of returning, so
// that everything passes through the one cleanup.
bool DecompressASI(const void* image, size_t size, const char* /*fileName*/, void** out, uint32_t* outSize) {
    if (!out)
        return false;
    *out = nullptr;
    if (outSize)
        *outSize = 0;
    auto* p = static_cast<const uint8_t*>(image);
    if (!p)
        return false;
    Riff r;
    if (ParseRiff(p, size, r)) {
        // A wave must carry MP3, and only its data chunk goes to the parser. An image that isn't a
        // wave is fed whole.
        if (Rd16(r.fmt) != 0x55)
            return false;
        p = r.data;
        size = r.dataSize;
    }
    plat::detail::QuietFfmpegLogs();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MP3);
    if (!codec)
        return false;
    AVCodecParserContext* parser = av_parser_init(codec->id);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwrContext* swr = nullptr;
    std::vector<int16_t> pcm;
    int channels = 0, rate = 0, inChannels = 0;
    bool ok = parser && ctx && pkt && frame && avcodec_open2(ctx, codec, nullptr) >= 0;
    // The parser reads a few bytes past what it is given: feed it from a padded copy.
    std::vector<uint8_t> padded(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    if (size)
        std::memcpy(padded.data(), p, size);
    // Takes every frame the decoder has ready and appends it to pcm. A negative result is the
    // normal end: the decoder wants more input or is finished. Must run after each packet sent, as
    // a full decoder refuses further ones.
    auto drain = [&]() {
        while (ok && avcodec_receive_frame(ctx, frame) >= 0) {
            int fch = frame->ch_layout.nb_channels;
            if (fch < 1 || frame->sample_rate <= 0)
                continue;
            if (!swr) {
                // The first usable frame fixes the output: its own rate, so nothing is resampled,
                // and at most two channels, with more mixed down. inChannels keeps the source
                // count for the comparison below.
                channels = fch > 2 ? 2 : fch;
                inChannels = fch;
                rate = frame->sample_rate;
                AVChannelLayout outLayout;
                av_channel_layout_default(&outLayout, channels);
                if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &frame->ch_layout,
                                        static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0,
                                        nullptr) < 0 ||
                    swr_init(swr) < 0) {
                    ok = false;
                    break;
                }
            }
            // A stream that changes its shape midway keeps the first shape; later frames are dropped.
            if (frame->sample_rate != rate || fch != inChannels)
                continue;
            // An upper bound on the converted frames. pcm grows by that much, then shrinks to what
            // the conversion delivered, or back to its old size if it failed.
            int maxOut = swr_get_out_samples(swr, frame->nb_samples);
            if (maxOut <= 0)
                continue;
            size_t at = pcm.size();
            if ((at + static_cast<size_t>(maxOut) * static_cast<size_t>(channels)) * 2 > kMaxDecodedBytes) {
                // Going over the limit rejects the whole sound rather than returning its
                // beginning.
                ok = false;
                break;
            }
            pcm.resize(at + static_cast<size_t>(maxOut) * static_cast<size_t>(channels));
            uint8_t* dst = reinterpret_cast<uint8_t*>(pcm.data() + at);
            int got = swr_convert(swr, &dst, maxOut, const_cast<const uint8_t**>(frame->extended_data),
                                  frame->nb_samples);
            pcm.resize(at + static_cast<size_t>(got > 0 ? got : 0) * static_cast<size_t>(channels));
        }
    };
    size_t pos = 0;
    while (ok && pos < size) {
        uint8_t* outData = nullptr;
        int outLen = 0;
        int used = av_parser_parse2(parser, ctx, &outData, &outLen, padded.data() + pos,
                                    static_cast<int>(size - pos), AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0)
            break;
        pos += static_cast<size_t>(used);
        if (outLen > 0) {
            // The packet only borrows this memory from the parser or the padded copy. A packet the
            // decoder refuses is skipped, and decoding goes on with the next.
            pkt->data = outData;
            pkt->size = outLen;
            if (avcodec_send_packet(ctx, pkt) >= 0)
                drain();
        } else if (used == 0) {
            // No bytes consumed and no packet produced means no progress; without this the loop
            // would not end.
            break;
        }
    }
    if (ok) {
        // Flush the parser and the decoder.
        uint8_t* outData = nullptr;
        int outLen = 0;
        // Empty input tells the parser the stream is over, so it gives up the last frame it was
        // still holding.
        av_parser_parse2(parser, ctx, &outData, &outLen, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (outLen > 0) {
            pkt->data = outData;
            pkt->size = outLen;
            if (avcodec_send_packet(ctx, pkt) >= 0)
                drain();
        }
        // A null packet switches the decoder to flushing, after which drain collects the frames it
        // had delayed. It accepts no more packets after this, so it must come last.
        avcodec_send_packet(ctx, nullptr);
        drain();
    }
    // These free calls accept pointers that are still null, so the cleanup also works when setup
    // stopped halfway.
    swr_free(&swr);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    if (parser)
        av_parser_close(parser);
    if (!ok || pcm.empty() || channels == 0)
        return false;
    return Hand(MakePcmWave(pcm.data(), pcm.size(), channels, rate), out, outSize);
}

void MemFreeLock(void* block) { std::free(block); }

} // namespace plat::audio
