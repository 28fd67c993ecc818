/*
 * Keeps one process-wide set of names, created and destroyed explicitly through a global pointer.
 * Each changing call goes through CountChange before it touches the set, and every name is cut at
 * its first zero byte on the way in, so lookups and changes agree on the key.
 */
#include "Contents/WhisperBlock/WhisperBlockMgr.h"

#include <new>

CWhisperBlockMgr* g_whisperBlockMgr = nullptr;

namespace {
// Without a zero byte find gives npos, and substr then keeps the whole view, so no separate branch
// is needed.
std::string_view UpToZero(std::string_view name) { return name.substr(0, name.find('\0')); }
} // namespace

bool CWhisperBlockMgr::CreateInstance() {
    if (g_whisperBlockMgr != nullptr)
        return false;
    auto* mgr = new (std::nothrow) CWhisperBlockMgr();
    if (mgr == nullptr)
        return false;
    if (!mgr->m_ready) {
        delete mgr;
        return false;
    }
    g_whisperBlockMgr = mgr;
    return true;
}

void CWhisperBlockMgr::DestroyInstance() {
    delete g_whisperBlockMgr;
    g_whisperBlockMgr = nullptr;
}

CWhisperBlockMgr* CWhisperBlockMgr::GetInstance() { return g_whisperBlockMgr; }

void CWhisperBlockMgr::Add(std::string_view name) {
    CountChange();
    m_names.emplace(UpToZero(name));
}

void CWhisperBlockMgr::Remove(std::string_view name) {
    CountChange();
    m_names.erase(std::string(UpToZero(name)));
}

void CWhisperBlockMgr::ClearAll() {
    CountChange();
    m_names.clear();
}

bool CWhisperBlockMgr::IsBlocked(std::string_view name) const {
    return m_names.count(std::string(UpToZero(name))) != 0;
}

void CWhisperBlockMgr::Reset() {
    m_names.clear();
    m_tracking = false;
}
