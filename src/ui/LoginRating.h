#pragma once
/// The login screen's rating panel under the windows: background tiles, the tape strip, the
/// grade mark, the label and the left block, whose groups the mouse can move, and the outlined
/// code text near the lower right corner. The window manager owns one and draws it each frame.
#include <cstdint>

struct UILoginRating {
    /// One frame: mouse selection and dragging (while no window holds the capture), then the
    /// pictures as screen quads.
    void DrawLoginRating();
    /// The outlined code text, while the tape's top is within 80 pixels of the bottom edge.
    void DrawCornerCode();
    /// Offsets as they start (the left block sits 25 pixels higher for the home service).
    void Reset(int serviceType);

    int m_ratingMarkX = 0, m_ratingMarkY = 0;
    int m_ratingMarkWidth = 203, m_ratingMarkHeight = 115;
    /// 0 none, 1 left block, 2 label, 3 grade mark, 4 tape, 5 service block, 6 extra group.
    uint8_t m_ratingPart = 0;
    int16_t m_leftX = 0, m_leftY = 0;
    int16_t m_labelX = 0, m_labelY = 0;
    int16_t m_tapeY = 0;
    int16_t m_serviceX = 0, m_serviceY = 0;
    int16_t m_extraX = 0, m_extraY = 0;
    int16_t m_tapeTop = 0;
};

/// The services whose login screen shows the panel: 0, 1, 3 to 5, 7 to 12 and 14.
bool ServiceShowsLoginRating(int serviceType);
