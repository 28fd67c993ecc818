/*
 * Holds the scripted poses in a table built entirely at compile time and finds a row by its state.
 * The consteval helpers work from the inside out: Single, Frame or Steps makes a motion, Row wraps
 * it, and WithOdd, WithSwing or Unfinished adds a variant. FindPose returns a pointer into that
 * table, which stays valid for the whole run.
 */
#include "actor/ActorPoses.h"

namespace actor_poses {
namespace {

// The final action defaults to the base action, so only a row that ends elsewhere names it: state
// 16 ends on action 0, motion 0, while state 35 gives just motion 1.
consteval PoseMotion Single(int first, int last, int finalMotion, int finalAction = kBase, int loop = 0) {
    PoseMotion m;
    m.kind = PoseMotion::SINGLE;
    m.first = first;
    m.last = last;
    m.finalAction = finalAction;
    m.finalMotion = finalMotion;
    m.loop = loop;
    return m;
}
// A range of one motion that also ends on itself, which makes a still picture.
consteval PoseMotion Frame(int m) { return Single(m, m, m); }
// There are five places to fill, so a shorter sequence repeats its last pair, as state 26 does
// with motion 4.
consteval PoseMotion Steps(int a0, int m0, int a1, int m1, int a2, int m2, int a3, int m3, int a4, int m4) {
    PoseMotion m;
    m.kind = PoseMotion::STEPS;
    const int pairs[5][2] = {{a0, m0}, {a1, m1}, {a2, m2}, {a3, m3}, {a4, m4}};
    for (int i = 0; i < 5; ++i) {
        m.steps[i][0] = pairs[i][0];
        m.steps[i][1] = pairs[i][1];
    }
    return m;
}
consteval PoseRow Row(int state, uint8_t ticks, PoseMotion motion, uint32_t duration,
                      PoseExtra extra = EXTRA_NONE) {
    PoseRow r;
    r.state = state;
    r.ticksPerStep = ticks;
    r.motion = motion;
    r.durationMs = duration;
    r.extra = extra;
    return r;
}
// Takes the row by value and returns the changed copy, which lets these helpers nest around Row in
// a constant expression.
consteval PoseRow WithOdd(PoseRow r, PoseMotion odd) {
    r.oddMotion = odd;
    return r;
}
consteval PoseRow WithSwing(PoseRow r, PoseMotion swing) {
    r.swingJobMotion = swing;
    return r;
}
consteval PoseRow Unfinished(PoseRow r) {
    r.clearFinished = true;
    return r;
}

constexpr int B = kBase;

// The duration is independent of steps and ticks. 99999999 ms is nearly 28 hours, in effect a pose
// without an end of its own.
constexpr PoseRow kPoses[] = {
    Row(16, 10, Single(1, 3, 0, 0, 1), 99999999),
    Row(17, 10, Single(1, 3, 1, B, 1), 99999999),
    Row(18, 10, Frame(0), 3000),
    Row(19, 10, Steps(B, 0, B, 0, B, 0, B, 1, B, 1), 3000, EXTRA_BODY_445),
    Row(20, 10, Steps(B, 1, B, 1, B, 1, B, 1, 8, 5), 3000),
    Row(21, 10, Frame(0), 2000, EXTRA_449),
    Row(22, 10, Frame(2), 2000, EXTRA_449),
    Row(23, 10, Frame(3), 2000, EXTRA_449),
    Row(24, 10, Frame(4), 2000, EXTRA_449),
    Row(25, 10, Frame(1), 2000, EXTRA_449),
    WithSwing(Row(26, 4, Steps(B, 2, B, 3, B, 4, B, 4, B, 4), 500), Steps(B, 4, B, 5, B, 6, B, 7, B, 2)),
    Row(27, 10, Frame(5), 3000),
    Row(28, 10, Steps(B, 0, B, 1, B, 2, B, 3, B, 4), 1000),
    Row(30, 10, Frame(1), 2000),
    Row(31, 5, Steps(80, 3, 80, 5, 80, 7, 80, 8, 80, 2), 500),
    Row(32, 5, Steps(B, 4, B, 5, B, 6, B, 7, B, 2), 500),
    Row(33, 10, Frame(2), 1000),
    Row(34, 10, Frame(3), 1000),
    Row(35, 6, Single(0, 1, 1), 500),
    Row(36, 6, Single(2, 5, 5), 1000),
    WithOdd(Row(37, 10, Frame(2), 500), Frame(3)),
    WithOdd(Row(38, 6, Single(0, 3, 3), 1000), Steps(B, 3, B, 2, B, 1, B, 0, B, 0)),
    Row(39, 6, Single(4, 5, 5), 500),
    Row(40, 6, Single(0, 2, 2), 500),
    WithOdd(Row(41, 10, Frame(1), 500), Frame(2)),
    Row(42, 10, Frame(0), 500),
    Row(43, 10, Frame(5), 500),
    Row(44, 10, Frame(4), 500),
    Row(46, 20, Steps(B, 0, B, 0, B, 0, B, 1, B, 1), 3000, EXTRA_BODY_1072),
    Row(47, 6, Single(0, 3, 3, B, 1), 9999999),
    Row(48, 6, Single(4, 5, 5), 500),
    Unfinished(Row(49, 6, Single(0, 7, 7), 1000)),
    Row(50, 10, Frame(0), 9999999),
    Unfinished(Row(51, 4, Steps(B, 2, B, 3, B, 4, B, 4, B, 4), 500)),
};

} // namespace

// States 29 and 45 lie inside the table's range but have no row, so callers must expect null for
// them too.
const PoseRow* FindPose(int state) {
    for (const PoseRow& r : kPoses)
        if (r.state == state)
            return &r;
    return nullptr;
}

// PcBaseAction gives the same four jobs action 88 in state 26, and the two lists must stay in
// step: the swing motions 4, 5, 6, 7, 2 are those of state 32, which uses action 88 as well.
bool IsSwingJob(int displayJob) {
    return displayJob == 4049 || displayJob == 4227 || displayJob == 4240 || displayJob == 4242;
}

} // namespace actor_poses
