#pragma once
/// The root of every object that lives in the world scene: a process-wide unique id and the five
/// operations the world drives (destruction, the per-tick step, messages, drawing, direction).
#include "3dlib/Matrix.h"

#include <cstdint>

class CGameObject {
  public:
    CGameObject();
    virtual ~CGameObject();
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    /// The per-tick step; false asks the world to delete the object.
    virtual bool OnProcess() { return true; }
    virtual void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                         intptr_t p4);
    virtual void Render(const CMatrix& view);
    /// The eight-way screen direction (0..7) of a world rotation in degrees, relative to the camera.
    virtual int Get8Dir(float rotation);

    /// Unique for the life of the process; the first object gets 1.
    uint64_t m_id;
};

/// The angle 0 ≤ a < 360 of a world rotation relative to the camera (−camera angle − rotation);
/// false when there is no game mode to ask.
bool CameraRelativeAngle(float rotation, float* a);

/// The next value of the object id counter (shared with the constructors).
uint64_t NextGameObjectId();
/// Sets the counter so that the next object gets `last` + 1 (tests of ids past 32 bits).
void SetLastGameObjectId(uint64_t last);
