#pragma once
/// Stand-in for the text-input objects until the UI framework builds them: the base object and
/// the Chinese, Thai and Arabic variants. They consume no window message and drop what is typed
/// (a test's spy subclass sees it).
#include "platform/text/Codepage.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class CLanguage {
  public:
    virtual ~CLanguage() = default;
    /// Sees every window message first; sets handled for those it consumes.
    virtual intptr_t OnImeMessage(plat::Window* /*w*/, uint32_t msg, uintptr_t /*wp*/, intptr_t /*lp*/,
                                  bool& handled) {
        handled = std::find(m_consumed.begin(), m_consumed.end(), msg) != m_consumed.end();
        return handled ? m_result : 0;
    }
    virtual int GetKeyStrokeLength() const { return m_keyStrokeLength; }
    /// The character after the one at p in the client's code page (double-byte characters whole).
    virtual const char* CharNext(const char* p, size_t remaining) const {
        return plat::codepage::CharNext(plat::codepage::Current(), p, p + remaining);
    }
    virtual std::string GetCandidate(int i) const {
        return i >= 0 && i < static_cast<int>(m_candidates.size()) ? m_candidates[static_cast<size_t>(i)]
                                                                   : std::string();
    }
    virtual void OnChar(int /*key*/) {}
    virtual void OnCharInput(int /*ch*/, intptr_t /*lparam*/) {}
    virtual void OnKeyDown(int /*key*/, intptr_t /*lparam*/) {}
    /// The language folder's copy of a file; the stand-in has none and gives the name back.
    virtual std::string GetLocalizedPath(const char* name) const { return name ? name : ""; }

    int m_candidateCount = 0;
    int m_candidateSelection = 0;
    std::vector<std::string> m_candidates;
    int m_keyStrokeLength = 0;
    std::vector<uint32_t> m_consumed;
    intptr_t m_result = 0;
};
class CLanguageTC : public CLanguage {};
class CLanguageTH : public CLanguage {};
class CLanguageARB : public CLanguage {};
