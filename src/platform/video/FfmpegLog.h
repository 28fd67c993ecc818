#pragma once
/// FFmpeg prints its decoders' complaints about bad input on stderr; the client reports failures
/// itself, so FFmpeg's own lines show only with VELMERIA_DEBUG.
#include <cstdlib>

extern "C" {
#include <libavutil/log.h>
}

namespace plat::detail {
inline void QuietFfmpegLogs() {
    static const bool once = [] {
        av_log_set_level(std::getenv("VELMERIA_DEBUG") ? AV_LOG_WARNING : AV_LOG_QUIET);
        return true;
    }();
    (void)once;
}
} // namespace plat::detail
