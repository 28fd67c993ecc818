#pragma once
/// Stand-ins for the captcha registration (284) and macro report (286) windows until they are
/// built: the registration has no picture chosen yet, and the report takes the targets the server
/// names without keeping them.
#include "ui/manager/WindowIdTable.h"

#include <cstdint>
#include <vector>

namespace stand_in {

class UICaptchaRegisterWnd : public UIPlaceholderFrameWnd {
  public:
    UICaptchaRegisterWnd() : UIPlaceholderFrameWnd(284, "UICaptchaRegisterWnd") {}
    virtual void SetOkDisabled(int /*disabled*/) {}
    /// The packed picture to upload: none while no file can be chosen.
    const std::vector<uint8_t>& GetCompressedImage() const {
        static const std::vector<uint8_t> none;
        return none;
    }
};
class UIMacroReporterWnd : public UIPlaceholderFrameWnd {
  public:
    UIMacroReporterWnd() : UIPlaceholderFrameWnd(286, "UIMacroReporterWnd") {}
    virtual void SetTarget(uint32_t /*actorId*/) {}
};

} // namespace stand_in
using stand_in::UICaptchaRegisterWnd;
using stand_in::UIMacroReporterWnd;
