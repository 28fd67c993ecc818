#pragma once
/// The kind table of the effect primitives: one data row per kind 0..171 gives whether the kind
/// takes its master's position before the tick test, whether a false step ends it, its step and
/// its drawing. Kind 83 and kinds outside the table are illegal (reported once, then only
/// counted).
#include "3dlib/Matrix.h"

class CEffectPrim;

enum class PrimKindState : unsigned char {
    Built,
    Illegal,
};

struct PrimKindRow {
    /// Copies the master's position into the primitive also in passes without a due tick.
    bool takesMasterPos;
    /// A false step result ends the primitive at once.
    bool stepEnds;
    PrimKindState state;
    bool (CEffectPrim::*step)();
    void (CEffectPrim::*draw)(const CMatrix& view);
};

/// The row of a kind; kinds outside 0..171 get the illegal row.
const PrimKindRow& PrimKind(int kind);
/// True for every kind of the table but kind 83.
bool IsPrimKindBuilt(int kind);
