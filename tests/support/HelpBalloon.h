#pragma once
/// What the mode's help balloon says, for tests that rest the pointer on a window and read its tip.
#include "app/Mode.h"
#include "ui/controls/UIBalloonText.h"

#include <string>

namespace vel::test {

/// The lines of the mode's help balloon run together; "(none)" when it shows none.
inline std::string BalloonText(const CMode& mode) {
    if (!mode.m_helpBalloon)
        return "(none)";
    std::string all;
    for (const std::string& line : mode.m_helpBalloon->m_lines)
        all += line;
    return all;
}

} // namespace vel::test
