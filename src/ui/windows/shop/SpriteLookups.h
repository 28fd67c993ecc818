#pragma once
/// What the character drawings of the shops look up in sprite resources: a loaded resource by
/// name (none for a missing file), a motion by action and frame (none out of range), and the
/// offset between the first attach points of two motions.
#include "res/ActRes.h"
#include "res/ResMgr.h"

#include <string>

namespace shoplook {

template <class T> T* Res(const std::string& name) {
    if (name.empty() || !InstanceCResMgr().IsExist(name.c_str()))
        return nullptr;
    return dynamic_cast<T*>(InstanceCResMgr().GetByString(name));
}

inline const CMotion* MotionAt(const CActRes* act, int action, int motion) {
    if (!act || action < 0 || action >= act->GetActionCount() || motion < 0 ||
        motion >= act->GetMotionCount(action))
        return nullptr;
    return &act->GetMotion(action, motion);
}

/// a − b of the first attach points when both motions have one of the same type.
inline bool AttachDelta(const CMotion* a, const CMotion* b, int* dx, int* dy) {
    if (!a || !b || a->m_attachInfo.empty() || b->m_attachInfo.empty())
        return false;
    const CAttachPoint &pa = a->m_attachInfo[0], &pb = b->m_attachInfo[0];
    if (pa.attr != pb.attr)
        return false;
    *dx = pa.x - pb.x;
    *dy = pa.y - pb.y;
    return true;
}

} // namespace shoplook
