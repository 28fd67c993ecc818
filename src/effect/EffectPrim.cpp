/*
 * Runs and draws a single primitive of an effect, with its behaviour looked up by kind in a table
 * row. Init ties it to a master effect, OnProcess runs the row's step and counts frames, and
 * Render calls the row's draw function. Once the master is gone, OnProcess returns false and
 * Render draws nothing.
 */
#include "effect/EffectPrim.h"

#include "actor/AbleToMakeEffect.h"
#include "app/Mode.h"
#include "base/BlockPool.h"
#include "effect/EffectPrimKinds.h"
#include "effect/VelEffect.h"
#include "mode/game/FrameTicks.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"

#include <cstdio>

namespace {
constexpr size_t kPrimsPerChunk = 32;
BlockPool& ThePrimPool() { return PoolOfSize<sizeof(CEffectPrim), alignof(CEffectPrim), kPrimsPerChunk>(); }
} // namespace

void* CEffectPrim::operator new(size_t size) {
    // Pool blocks fit exactly one CEffectPrim, so a derived class of another size goes to the
    // global heap; operator delete must make the same choice.
    if (size != sizeof(CEffectPrim))
        return ::operator new(size);
    return ThePrimPool().Take();
}

void CEffectPrim::operator delete(void* p, size_t size) noexcept {
    if (size != sizeof(CEffectPrim))
        ::operator delete(p);
    else
        ThePrimPool().Give(p);
}

CEffectPrim::CEffectPrim() {
    m_argb = 0xFFFFFFFFu;
    m_renderFlags = 1;
}

CEffectPrim::~CEffectPrim() {
    // The link is cleared before the master is told, so nothing it does in response can reach back
    // through m_master.
    if (CVelEffect* master = m_master) {
        m_master = nullptr;
        master->HandleMsg(this, 25, 0, 0);
    }
}

void CEffectPrim::Init(CVelEffect* master, int kind, float dx, float dy, float dz) {
    m_master = master;
    m_kind = kind;
    // The offset is added to the one already there, so calling Init twice would shift the
    // primitive twice.
    m_offset = m_offset + vector3d{dx, dy, dz};
    if (master) {
        m_anchor = master->m_pos;
        m_pos = master->m_pos;
    }
    m_variant = 0;
}

bool CEffectPrim::OnProcess() {
    if (!m_master)
        return false;
    const PrimKindRow& row = PrimKind(m_kind);
    if (row.takesMasterPos)
        m_pos = m_master->m_pos;
    // One clock for effects: a drawn frame without a due tick only follows the master. The states
    // that the first design ran in every pass (kind 0 "b", kind 16 "c") count once per tick too.
    if (g_frameTicks == 0)
        return true;
    // An illegal kind only reports itself and still ages to its duration. A step's false ends the
    // primitive only where the row sets stepEnds.
    if (row.state == PrimKindState::Illegal) {
        char text[64];
        std::snprintf(text, sizeof text, "Illegal Effect PrimitiveId %d", m_kind);
        ErrorMsgOnce(text);
    } else if (row.step && !(this->*row.step)() && row.stepEnds) {
        return false;
    }
    ++m_frame;
    // Counting from 0 with a duration of 3, three ticks return true and the fourth, reaching 4,
    // returns false after its step has run.
    return m_frame <= m_duration;
}

void CEffectPrim::Render(const CMatrix& view) {
    // Without a master (message 24 came before the next process pass) nothing is drawn.
    if (!m_isVisible || !m_master)
        return;
    if (const CAbleToMakeEffect* owner = m_master->m_owner;
        owner && owner->m_isPc == 1 && static_cast<uint32_t>(owner->m_gid) != g_identityState.m_accountId &&
        owner->m_isShown == 0)
        return;
    // m_isForceRender overrides only the effects switch, not the hidden-owner test above.
    if (!g_displayState.m_isEffectOn && !m_master->m_isForceRender)
        return;
    const PrimKindRow& row = PrimKind(m_kind);
    if (row.state == PrimKindState::Built && row.draw)
        (this->*row.draw)(view);
}

void CEffectPrim::HandleMsg(CGameObject*, int message, intptr_t, intptr_t, intptr_t) {
    if (message == EOM_OWNER_GONE)
        m_master = nullptr;
}
