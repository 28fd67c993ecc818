#pragma once
/// Stand-ins for the captcha and macro-check windows until they are built: the registration
/// (284), the challenge (285), the report (286) and the preview (288). Each keeps its 4-byte image
/// key and an image buffer of the size the start packet gave; chunks that would run past that
/// size drop the picture instead of writing beyond it.
#include "ui/manager/WindowIdTable.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace stand_in {

/// A picture that arrives in chunks after a start that gives its size.
class CaptchaImage {
  public:
    void Begin(size_t size) {
        m_size = size;
        m_buffer.assign(size, 0);
        m_filled = 0;
    }
    /// False (the picture dropped) when the chunk does not fit in what Begin gave.
    bool Add(const uint8_t* data, size_t n) {
        if (n > m_size - m_filled) {
            Discard();
            return false;
        }
        if (n)
            std::memcpy(m_buffer.data() + m_filled, data, n);
        m_filled += n;
        return true;
    }
    void Discard() {
        m_buffer.clear();
        m_size = m_filled = 0;
    }
    bool Complete() const { return m_size != 0 && m_filled == m_size; }
    std::vector<uint8_t> m_buffer;
    size_t m_size = 0, m_filled = 0;
};

/// What the picture windows share: the key and the picture.
class UICaptchaImageWnd : public UIPlaceholderFrameWnd {
  public:
    using UIPlaceholderFrameWnd::UIPlaceholderFrameWnd;
    virtual void BeginImage(int size) { m_image.Begin(size > 0 ? static_cast<size_t>(size) : 0); }
    virtual void AddImageChunk(const uint8_t* data, size_t n) { m_image.Add(data, n); }
    void DiscardImage() { m_image.Discard(); }
    std::array<uint8_t, 4> m_key{};
    CaptchaImage m_image;
};

class UICaptchaRegisterWnd : public UICaptchaImageWnd {
  public:
    UICaptchaRegisterWnd() : UICaptchaImageWnd(284, "UICaptchaRegisterWnd") {}
    virtual void SetOkDisabled(int /*disabled*/) {}
};
class UIMacroDetectorWnd : public UICaptchaImageWnd {
  public:
    UIMacroDetectorWnd() : UICaptchaImageWnd(285, "UIMacroDetectorWnd") {}
    /// Starts the countdown of the challenge: tries left and the time.
    virtual void Restart(int /*count*/, uint32_t /*time*/) {}
};
class UIMacroReporterWnd : public UIPlaceholderFrameWnd {
  public:
    UIMacroReporterWnd() : UIPlaceholderFrameWnd(286, "UIMacroReporterWnd") {}
    virtual void SetTarget(uint32_t /*actorId*/) {}
};
class UICaptchaPreviewWnd : public UICaptchaImageWnd {
  public:
    UICaptchaPreviewWnd() : UICaptchaImageWnd(288, "UICaptchaPreviewWnd") {}
};

} // namespace stand_in
using stand_in::UICaptchaImageWnd;
using stand_in::UICaptchaPreviewWnd;
using stand_in::UICaptchaRegisterWnd;
using stand_in::UIMacroDetectorWnd;
using stand_in::UIMacroReporterWnd;
