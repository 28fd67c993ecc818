// Video playback on FFmpeg: demuxing, video frames into BGRA, the sound into the audio raw queue.
#include "platform/video/Video.h"

#include "platform/audio/Audio.h"
#include "platform/video/FfmpegLog.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace plat::video {

// One open video with its decoders, its clock and the last converted picture. Frames are numbered
// from 1. NextFrame and Goto move frameNum, which stays between 1 and frames; DoFrame then brings
// decodedNum and the pixels up to it. Keeping the two apart lets playback jump over frames without
// decoding at that moment.
struct Video {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* vctx = nullptr;
    AVCodecContext* actx = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* pkt = nullptr;
    int vstream = -1, astream = -1;
    int width = 0, height = 0;
    double fps = 25;
    uint32_t frames = 0;
    uint32_t frameNum = 1;   // the current frame
    uint32_t decodedNum = 0; // the frame held in pixels (0: none)
    // Set once the file has no more packets and the picture decoder has been told to give up what
    // it still holds.
    bool eof = false;
    bool paused = false;
    uint32_t startMs = 0; // when frame 1 was due, moved by pauses and jumps
    uint32_t pausedAt = 0;
    // Rows of width pixels with no padding, four bytes each in BGRA order.
    std::vector<uint32_t> pixels;
    // A rate of 0 means the output format is not known yet, -1 that sound was given up for this
    // video.
    int outRate = 0, outChannels = 0;
    int volume = 32768;
};

namespace {

std::string g_error;

// Also serves a half-opened video: the FFmpeg calls here accept null, so Open can call it from any
// of its failure exits.
void FreeVideo(Video* v) {
    if (!v)
        return;
    sws_freeContext(v->sws);
    swr_free(&v->swr);
    av_frame_free(&v->frame);
    av_packet_free(&v->pkt);
    avcodec_free_context(&v->vctx);
    avcodec_free_context(&v->actx);
    avformat_close_input(&v->fmt);
    delete v;
}

// The caller owns the returned context. Null covers both an unknown codec and a decoder that will
// not open.
AVCodecContext* OpenDecoder(AVStream* st) {
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec)
        return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx || avcodec_parameters_to_context(ctx, st->codecpar) < 0 ||
        avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

// A frame's due time is worked out from the start rather than summed up, so rounding does not
// build up. At 25 frames a second frame 26 is due 25 * 1000 / 25 = 1000 ms after startMs. Frame
// must be at least 1, since the subtraction is unsigned.
uint32_t DueMs(const Video* v, uint32_t frame) {
    return v->startMs + static_cast<uint32_t>(std::llround((frame - 1) * 1000.0 / v->fps));
}

// During a pause the video's time stands still at the moment the pause began.
uint32_t Now(const Video* v) { return v->paused ? v->pausedAt : plat::TimeMs(); }

// Converts one decoded sound frame to interleaved 16-bit samples at the output's rate and channel
// count and queues it. The output format is asked for again with each sound frame until there is
// one.
void QueueSound(Video* v, AVFrame* f) {
    if (!v->outRate && !audio::OutputFormat(v->outRate, v->outChannels))
        return;
    // The converter is made from the first sound frame, which carries the actual layout, sample
    // format and rate.
    if (!v->swr) {
        AVChannelLayout out;
        av_channel_layout_default(&out, v->outChannels);
        if (swr_alloc_set_opts2(&v->swr, &out, AV_SAMPLE_FMT_S16, v->outRate, &f->ch_layout,
                                static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr) < 0 ||
            swr_init(v->swr) < 0) {
            swr_free(&v->swr);
            v->outRate = -1; // never again for this video
            return;
        }
    }
    // An upper bound that includes samples the converter holds back from earlier calls; the count
    // really written is got, per channel, hence the multiplication when queueing.
    int maxOut = swr_get_out_samples(v->swr, f->nb_samples);
    if (maxOut <= 0)
        return;
    std::vector<int16_t> buf(static_cast<size_t>(maxOut) * static_cast<size_t>(v->outChannels));
    uint8_t* dst = reinterpret_cast<uint8_t*>(buf.data());
    int got = swr_convert(v->swr, &dst, maxOut, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
    if (got > 0)
        audio::QueueRaw(buf.data(), static_cast<size_t>(got) * static_cast<size_t>(v->outChannels));
}

/// Reads packets until the next video frame is decoded (its sound queued on the way).
bool DecodeNextPicture(Video* v) {
    while (true) {
        // The decoder is asked for a picture before it is fed, because one packet may yield none
        // or several. A result other than a picture or the end leads to the next packet.
        int r = avcodec_receive_frame(v->vctx, v->frame);
        if (r == 0)
            return true;
        if (r == AVERROR_EOF)
            return false;
        if (v->eof)
            return false;
        if (av_read_frame(v->fmt, v->pkt) < 0) {
            v->eof = true;
            // A null packet starts draining: pictures the decoder kept back for reordering come
            // out on the following rounds, then AVERROR_EOF ends the loop.
            avcodec_send_packet(v->vctx, nullptr);
            continue;
        }
        if (v->pkt->stream_index == v->vstream) {
            avcodec_send_packet(v->vctx, v->pkt);
        } else if (v->pkt->stream_index == v->astream && v->actx && v->outRate >= 0) {
            if (avcodec_send_packet(v->actx, v->pkt) >= 0) {
                AVFrame* af = av_frame_alloc();
                // One sound packet can hold several frames, so the decoder is emptied before the
                // next packet is sent.
                while (af && avcodec_receive_frame(v->actx, af) >= 0) {
                    QueueSound(v, af);
                    av_frame_unref(af);
                }
                av_frame_free(&af);
            }
        }
        // The packet is reused for each read, so its data must be released here whichever stream
        // it belonged to.
        av_packet_unref(v->pkt);
    }
}

// Goes back to the start of the file. The decoders must be flushed after the seek: they still hold
// pictures from the old position, and one that has been drained takes no new packets until then.
// With decodedNum at 0, DoFrame counts again from frame 1.
void Rewind(Video* v) {
    av_seek_frame(v->fmt, -1, 0, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(v->vctx);
    if (v->actx)
        avcodec_flush_buffers(v->actx);
    v->eof = false;
    v->decodedNum = 0;
    audio::ClearRaw();
}

} // namespace

Video* Open(const std::string& clientPath, uint32_t /*flags*/) {
    g_error.clear();
    plat::detail::QuietFfmpegLogs();
    auto* v = new Video();
    std::string disk = plat::fs::Resolve(clientPath);
    if (avformat_open_input(&v->fmt, disk.c_str(), nullptr, nullptr) < 0) {
        g_error = "Cannot open the file " + clientPath;
        FreeVideo(v);
        return nullptr;
    }
    if (avformat_find_stream_info(v->fmt, nullptr) < 0) {
        g_error = "Cannot read the streams of " + clientPath;
        FreeVideo(v);
        return nullptr;
    }
    v->vstream = av_find_best_stream(v->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (v->vstream < 0 || !(v->vctx = OpenDecoder(v->fmt->streams[v->vstream]))) {
        g_error = "No playable video in " + clientPath;
        FreeVideo(v);
        return nullptr;
    }
    v->astream = av_find_best_stream(v->fmt, AVMEDIA_TYPE_AUDIO, -1, v->vstream, nullptr, 0);
    // Sound is optional: if its decoder does not open, actx stays null and the video plays silent.
    if (v->astream >= 0)
        v->actx = OpenDecoder(v->fmt->streams[v->astream]);
    AVStream* st = v->fmt->streams[v->vstream];
    v->width = v->vctx->width;
    v->height = v->vctx->height;
    // The average rate is preferred to the stream's base rate; with neither, fps keeps its default
    // of 25.
    AVRational rate = st->avg_frame_rate.num ? st->avg_frame_rate : st->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        v->fps = av_q2d(rate);
    // Without a frame count in the container, the length is estimated from the duration in
    // microseconds: 10000000 at 25 frames a second gives 250 frames.
    if (st->nb_frames > 0)
        v->frames = static_cast<uint32_t>(st->nb_frames);
    else if (v->fmt->duration > 0)
        v->frames = static_cast<uint32_t>(std::llround(v->fmt->duration / double(AV_TIME_BASE) * v->fps));
    // Sizes beyond what a surface can be are refused before anything is allocated.
    if (v->width <= 0 || v->height <= 0 || v->width > 8192 || v->height > 8192 || v->frames == 0) {
        g_error = "Unsupported video size or length in " + clientPath;
        FreeVideo(v);
        return nullptr;
    }
    v->sws = sws_getContext(v->width, v->height, v->vctx->pix_fmt, v->width, v->height, AV_PIX_FMT_BGRA,
                            SWS_BILINEAR, nullptr, nullptr, nullptr);
    v->frame = av_frame_alloc();
    v->pkt = av_packet_alloc();
    if (!v->sws || !v->frame || !v->pkt) {
        g_error = "Cannot convert the pictures of " + clientPath;
        FreeVideo(v);
        return nullptr;
    }
    // Opaque black until the first picture is converted.
    v->pixels.assign(static_cast<size_t>(v->width) * static_cast<size_t>(v->height), 0xFF000000u);
    // Taken after the slow work of opening, so that frame 1 is due now and not already late.
    v->startMs = plat::TimeMs();
    audio::ClearRaw();
    audio::SetRawVolume(v->volume);
    return v;
}

const std::string& LastError() { return g_error; }

void Close(Video* video) {
    if (!video)
        return;
    audio::ClearRaw();
    FreeVideo(video);
}

int Width(const Video* v) { return v ? v->width : 0; }
int Height(const Video* v) { return v ? v->height : 0; }
uint32_t FrameCount(const Video* v) { return v ? v->frames : 0; }
uint32_t FrameNum(const Video* v) { return v ? v->frameNum : 0; }
bool IsPaused(const Video* v) { return v && v->paused; }
double FrameRate(const Video* v) { return v ? v->fps : 0; }

bool Wait(Video* v) {
    if (!v)
        return false;
    if (v->paused)
        return true;
    // The signed difference keeps the comparison right when the 32-bit clock wraps: with now at
    // 0xFFFFFFFB and the frame due at 5, it is -10, so there are 10 ms still to wait.
    return static_cast<int32_t>(plat::TimeMs() - DueMs(v, v->frameNum)) < 0;
}

// Brings the pixels to the current frame without looking at the clock; Wait and ShouldSkip do the
// timing. A second call for the same frame returns at once.
void DoFrame(Video* v) {
    if (!v || v->decodedNum == v->frameNum)
        return;
    // Decoding only runs forward, so a step back starts over: from frame 100 to 99 means decoding
    // 99 pictures again.
    if (v->decodedNum > v->frameNum)
        Rewind(v);
    // Frames passed over (skips, jumps) are decoded and dropped.
    while (v->decodedNum < v->frameNum) {
        if (!DecodeNextPicture(v)) {
            // The file holds fewer frames than it said: the last one decoded is the end.
            v->frames = std::max<uint32_t>(1, std::min(v->frames, std::max(v->decodedNum, v->frameNum)));
            // Marks the frame as held, so repeated calls do not try to decode past the end; the
            // pixels keep the last converted picture.
            v->decodedNum = v->frameNum;
            return;
        }
        ++v->decodedNum;
        // Only the wanted frame is converted to BGRA, which spares the passed-over ones that cost.
        if (v->decodedNum == v->frameNum) {
            uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(v->pixels.data())};
            int pitch[1] = {v->width * 4};
            if (v->frame->width == v->width && v->frame->height == v->height)
                sws_scale(v->sws, v->frame->data, v->frame->linesize, 0, v->height, dst, pitch);
        }
        av_frame_unref(v->frame);
    }
}

bool ShouldSkip(Video* v) {
    if (!v || v->paused || v->frameNum >= v->frames)
        return false;
    // The current frame is too late once its successor is due. At 25 frames a second frame 10 is
    // due at 360 ms and is skipped from 400 ms on; the last frame is never skipped.
    return static_cast<int32_t>(plat::TimeMs() - DueMs(v, v->frameNum + 1)) >= 0;
}

void NextFrame(Video* v) {
    if (v && v->frameNum < v->frames)
        ++v->frameNum;
}

bool CopyToBuffer(Video* v, void* dest, int pitch, int destWidth, int destHeight, int x, int y) {
    if (!v || !dest || v->decodedNum == 0 || destWidth <= 0 || destHeight <= 0 || pitch < destWidth * 4 ||
        x < 0 || y < 0 || x >= destWidth || y >= destHeight)
        return false;
    // The picture is cut at the right and bottom edges, not scaled: 640 pixels placed at x 600 in
    // a buffer 800 wide copy 200 per row.
    int w = std::min(v->width, destWidth - x);
    int h = std::min(v->height, destHeight - y);
    auto* base = static_cast<uint8_t*>(dest);
    for (int row = 0; row < h; ++row)
        std::memcpy(base + static_cast<size_t>(y + row) * static_cast<size_t>(pitch) +
                        static_cast<size_t>(x) * 4,
                    v->pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(v->width),
                    static_cast<size_t>(w) * 4);
    return true;
}

void SetVolume(Video* v, int /*track*/, int volume) {
    if (!v)
        return;
    v->volume = std::clamp(volume, 0, 32768);
    audio::SetRawVolume(v->volume);
}

void Pause(Video* v, bool on) {
    if (!v || v->paused == on)
        return;
    if (on) {
        v->pausedAt = plat::TimeMs();
    } else {
        // Moves the whole schedule by the length of the pause: paused at 1000 and resumed at 4000,
        // each frame falls due 3000 ms later, and none has to be skipped to catch up.
        v->startMs += plat::TimeMs() - v->pausedAt;
    }
    v->paused = on;
    audio::PauseRaw(on);
}

void Goto(Video* v, uint32_t frame) {
    if (!v)
        return;
    frame = std::clamp<uint32_t>(frame, 1, v->frames);
    v->frameNum = frame;
    // The new frame is due now.
    uint32_t now = Now(v);
    // Solves DueMs for the start: frame 51 at 25 frames a second puts startMs 2000 ms before now.
    // During a pause, now is pausedAt, so the frame falls due at the moment playback resumes.
    v->startMs = now - static_cast<uint32_t>(std::llround((frame - 1) * 1000.0 / v->fps));
    if (v->paused)
        v->pausedAt = now;
}

} // namespace plat::video
