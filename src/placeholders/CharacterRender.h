#pragma once
/// Stands in for the character renderer of the shop and appearance windows: the look a
/// character-drawn NPC hands it (position, job, sex, hair and seven appearance values) and the
/// pose to draw. Until the renderer is built it draws nothing and anchors at the projected
/// position, so the NPC still places its windows.
#include "3dlib/Renderer.h"
#include "actor/RenderObject.h"

#include <array>
#include <cstdint>
#include <vector>

namespace stand_in {

class CCharacterRender {
  public:
    CCharacterRender(int /*a*/, int /*b*/) {}

    void SetLook(const vector3d& pos, int job, int sex, int look, const std::array<int32_t, 7>& values) {
        m_pos = pos;
        m_job = job;
        m_sex = sex;
        m_look = look;
        m_values = values;
    }
    void SetMotion(int action, int motion) {
        m_action = action;
        m_motion = motion;
    }
    /// The primitives of the character into `list`; true when it drew, with its screen rectangle.
    /// The anchor is where the character stands on the screen in either case.
    bool Draw(const CMatrix& view, bool /*pickable*/, std::vector<RPVertices*>* /*list*/, CPickRect* /*rect*/,
              float* anchorX, float* anchorY) {
        float rhw = 0;
        *anchorX = *anchorY = 0;
        if (g_renderer)
            g_renderer->ProjectPoint(m_pos, view, anchorX, anchorY, &rhw);
        return false;
    }

    vector3d m_pos;
    int m_job = 0, m_sex = 0, m_look = 0;
    std::array<int32_t, 7> m_values{};
    int m_action = 0, m_motion = 0;
};

} // namespace stand_in

using stand_in::CCharacterRender;
