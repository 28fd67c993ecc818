/*
 * Edits a run of text held as code page bytes, with a caret, a selection anchor and the input
 * method's unfinished composition beside it. Typed characters, pasted text and input method
 * results go in through InsertText, removals go through EraseSelection, and both work on byte
 * offsets into m_text. OnImeMessage sorts the window's messages, reads the input method through
 * ImeWindow and calls virtual hooks that a derived class may fill. Init chooses m_codePage, which
 * both character stepping and UTF-16 conversion depend on, so it runs in the constructor before
 * any text arrives.
 */
#include "ui/input/Language.h"

#include "3dlib/TextDC.h"
#include "app/ClientInfo.h"
#include "app/MainWnd.h"
#include "file/File.h"
#include "ui/manager/UIWindowMgr.h"
#include "platform/text/Codepage.h"
#include "platform/window/Input.h"
#include "res/ResMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// The original's input-method buffers: 512 bytes of UTF-16 in, 256 bytes of code page out.
constexpr size_t kImeReadChars = 256;
// Candidate texts stop at this many bytes; the composition reader passes one more, so a
// composition may keep 256.
constexpr size_t kImeTextBytes = 255;

/// The answer field of the macro detector window, which the manager remembers.
UIWindow* MacroAnswerField() { return g_windowMgr.m_macroDetectorChild; }

// The high bit of the key state means the key is down; the mask keeps the other bits from counting
// as held.
bool Held(int vk) { return (plat::KeyState(vk) & 0x8000) != 0; }

// A positive g_codePage wins; zero or a negative value falls back to the platform's current code
// page.
int ServiceCodePage() { return g_codePage > 0 ? g_codePage : static_cast<int>(plat::codepage::Current()); }
/// The code page of a keyboard language in multi-language mode.
int KeyboardCodePage(int langId) {
    return static_cast<int>(CharsetToCodePage(static_cast<uint32_t>(LangIdToCharset(langId))));
}
} // namespace

int LangIdToCharset(int langId) {
    // The sublanguage is masked off, so a bare primary id such as 31 works as well as a full id
    // such as 0x041F; both give 162. GetCharsetTag relies on this, because Init stores only
    // primary ids for the user's language.
    const int primary = langId & 0x3FF;
    switch (primary) {
    case 1:
        return 178;
    case 2:
    case 25:
    case 34:
    case 35:
        return 204;
    case 4: {
        // Chinese is the one primary language whose character set depends on the sublanguage:
        // 0x0404 >> 10 is 1 and gives 136, 0x0804 >> 10 is 2 and gives 134. Other sublanguages
        // fall to 0.
        const int sub = (langId & 0xFFFF) >> 10;
        return sub == 1 ? 136 : sub == 2 ? 134 : 0;
    }
    case 5:
    case 14:
    case 21:
    case 24:
    case 26:
    case 27:
    case 36:
    case 47:
        return 238;
    case 8:
        return 161;
    case 13:
        return 177;
    case 17:
        return 128;
    case 18:
        return 129;
    case 30:
        return 222;
    case 31:
        return 162;
    case 37:
    case 38:
    case 39:
        return 186;
    case 42:
        return 163;
    default:
        return 0;
    }
}

// Each listed code page maps to an id that LangIdToCharset turns into a specific character set:
// 949 gives 0x0412, whose primary part is 18, hence 129. Keep the two tables in step when adding a
// language. Unlisted pages become US English, whose character set is 0.
int LangIdOfCodePage(int codePage) {
    switch (codePage) {
    case 949:
        return 0x0412;
    case 932:
        return 0x0411;
    case 936:
        return 0x0804;
    case 950:
        return 0x0404;
    case 874:
        return 0x041E;
    case 1250:
        return 0x0405;
    case 1251:
        return 0x0419;
    case 1253:
        return 0x0408;
    case 1254:
        return 0x041F;
    case 1255:
        return 0x040D;
    case 1256:
        return 0x0401;
    case 1257:
        return 0x0426;
    case 1258:
        return 0x042A;
    default:
        return 0x0409;
    }
}

// ------------------------------------------------------------------------------------------------

CLanguage::CLanguage() { Init(); }
CLanguage::~CLanguage() = default;

void CLanguage::Init() {
    // No keyboard layout reaches us from the system: the keyboard speaks the service's language.
    m_inputLangId = static_cast<uint16_t>(LangIdOfCodePage(ServiceCodePage()));
    // With charset tags on, the code page is derived from the keyboard language, so it goes
    // through the character set; otherwise the service's code page is used directly.
    m_codePage = g_charsetTagsOn ? KeyboardCodePage(m_inputLangId) : ServiceCodePage();
    // This comes after the choice above because it overrides both of its outcomes.
    if (g_serviceType == 15)
        m_codePage = 1258;
    // Only these primary languages have a folder of their own; any other user language gets id 9
    // and the English folder. The folder names end in a backslash because GetLocalizedPath simply
    // puts them in front of the path.
    switch (plat::UserLanguageId() & 0x3FF) {
    case 7:
        m_userLangId = 7;
        m_languageFolder = "german\\";
        break;
    case 16:
        m_userLangId = 16;
        m_languageFolder = "italian\\";
        break;
    case 22:
        m_userLangId = 22;
        m_languageFolder = "portuguese\\";
        break;
    case 31:
        m_userLangId = 31;
        m_languageFolder = "turkish\\";
        break;
    default:
        m_userLangId = 9;
        m_languageFolder = "english\\";
        break;
    }
}

plat::Window* CLanguage::ImeWindow() { return g_mainWnd; }

const char* CLanguage::GetKeyStrokeText() { return m_keyStrokeText.c_str(); }
// Measures through the virtual GetKeyStrokeText, so an override of the text alone also changes the
// length, which ends at the first zero byte.
int CLanguage::GetKeyStrokeLength() { return static_cast<int>(std::strlen(GetKeyStrokeText())); }
void CLanguage::OnChar(int) {}
// OnImeMessage calls these hooks whatever object is active, so the base class supplies bodies that
// do nothing.
void CLanguage::OnStartComposition() {}
void CLanguage::OnEndComposition() {}
void CLanguage::OnCompositionChanged() {}

const char* CLanguage::CharNext(const char* p, size_t remaining) const {
    return plat::codepage::CharNext(static_cast<unsigned>(m_codePage), p, p + remaining);
}

// ---- text and selection ------------------------------------------------------------------------

int CLanguage::InsertText(const char* text) {
    // Typing over a selection replaces it. This happens even when the text is null or empty, in
    // which case the call only erases.
    if (m_anchor != m_caret)
        EraseSelection();
    // The caret may lie outside the text, since the fields are public; std::string::insert throws
    // for a position past the end.
    m_caret = std::clamp(m_caret, 0, Length());
    const std::string_view add = text ? std::string_view(text) : std::string_view();
    m_text.insert(static_cast<size_t>(m_caret), add);
    m_caret += static_cast<int>(add.size());
    // Anchor and caret meet after the inserted bytes, so no selection is left.
    m_anchor = m_caret;
    return m_caret;
}

// Offsets are bytes and are only clamped to the text, not moved to a character start; the caller
// must pass offsets that do not split a double-byte character. The anchor may lie after the caret.
void CLanguage::SetSelection(int anchor, int caret) {
    m_anchor = std::clamp(anchor, 0, Length());
    m_caret = std::clamp(caret, 0, Length());
}

void CLanguage::GetSelection(int* anchor, int* caret) const {
    if (anchor)
        *anchor = m_anchor;
    if (caret)
        *caret = m_caret;
}

// Moves by bytes, not characters. A step that would pass the start is dropped whole: from 3, a
// move by 5 leaves the caret at 3.
void CLanguage::MoveCaretLeft(int n) {
    if (m_caret == 0)
        return;
    if (m_caret < 0)
        m_caret = 0;
    else if (m_caret - n >= 0)
        m_caret -= n;
    // With Shift held the anchor stays behind, which is what extends the selection.
    if (!Held(plat::VK_SHIFT))
        m_anchor = m_caret;
}

// The mirror of MoveCaretLeft: a step past the end is dropped whole, and a caret already beyond
// the end is brought back to it.
void CLanguage::MoveCaretRight(int n) {
    if (m_caret == Length())
        return;
    if (m_caret > Length())
        m_caret = Length();
    else if (m_caret + n <= Length())
        m_caret += n;
    if (!Held(plat::VK_SHIFT))
        m_anchor = m_caret;
}

// Moves only the caret. The anchor is left to the caller, so OnCharInput can use the gap between
// them as the character to erase.
void CLanguage::MoveCaretPrevChar() {
    if (m_caret < 0)
        m_caret = 0;
    if (m_caret == 0)
        return;
    m_caret = std::min(m_caret, Length());
    // The previous character starts where stepping from the text's start last stopped short of
    // the caret: a trail byte can look like a lead byte, so stepping back alone cannot tell.
    const char* begin = m_text.data();
    const char* end = begin + m_caret;
    const char* prev = begin;
    // For a one-byte character followed by a double-byte one, with the caret at 3, p goes 0, 1, 3
    // while prev ends at 1, the start of the double-byte character. The cost grows with the text
    // before the caret.
    for (const char* p = begin; p < end;) {
        prev = p;
        p = plat::codepage::CharNext(static_cast<unsigned>(m_codePage), p, end);
    }
    m_caret = static_cast<int>(prev - begin);
}

// Like its counterpart, this leaves the anchor alone; Delete in OnKeyDown depends on that to
// select the character ahead.
void CLanguage::MoveCaretNextChar() {
    if (m_caret > Length())
        m_caret = Length();
    if (m_caret == Length())
        return;
    const char* begin = m_text.data();
    m_caret = static_cast<int>(
        plat::codepage::CharNext(static_cast<unsigned>(m_codePage), begin + m_caret, begin + Length()) -
        begin);
}

void CLanguage::EraseSelection() {
    if (m_anchor == m_caret)
        return;
    // The selection may run either way, so the ends are ordered first: anchor 5 and caret 2 erase
    // bytes 2 to 4 and leave both at 2.
    const int from = std::clamp(std::min(m_anchor, m_caret), 0, Length());
    const int to = std::clamp(std::max(m_anchor, m_caret), 0, Length());
    m_text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    m_caret = m_anchor = from;
}

// Shows the composition at the caret in the copy only; m_text does not change until the result
// arrives through ReadResultString.
void CLanguage::GetTextWithComposition(std::string* out) const {
    if (!out)
        return;
    *out = m_text;
    if (!m_composition.empty())
        out->insert(static_cast<size_t>(std::clamp(m_caret, 0, Length())), m_composition);
}

// The composition is cancelled at the window before the fields are cleared, so that the input
// method does not go on with text that is gone.
void CLanguage::ResetInput() {
    if (plat::Window* w = ImeWindow())
        w->CancelComposition();
    m_text.clear();
    m_keyStrokeText.clear();
    m_composition.clear();
    m_caret = m_anchor = 0;
    m_candidateCount = 0;
    // The cancelled composition ends here: nothing else will tell the variants.
    OnEndComposition();
}

void CLanguage::SetText(const char* text) {
    ResetInput();
    InsertText(text);
}

// ---- keyboard ----------------------------------------------------------------------------------

void CLanguage::OnCharInput(int character, intptr_t) {
    // Backspace without a selection steps the caret back one character, leaving the anchor, and
    // then erases the span between; a double-byte character thus goes whole. At the start of the
    // text nothing happens.
    if (character == 8) {
        if (m_anchor == m_caret)
            MoveCaretPrevChar();
        EraseSelection();
        return;
    }
    // Other control characters are not text. Ctrl+C, for one, commonly arrives as character 3 and
    // is handled as a key in OnKeyDown.
    if (character >= 0 && character < 32)
        return;
    // The character's bytes, lowest first, up to the first zero.
    char bytes[5] = {};
    // A value of 0xA1B0 inserts byte 0xB0 and then 0xA1. The fifth array element stays zero and
    // ends the string even when all four bytes are used.
    const uint32_t value = static_cast<uint32_t>(character);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    InsertText(bytes);
}

void CLanguage::OnKeyDown(int key, intptr_t) {
    const bool shift = Held(plat::VK_SHIFT);
    const bool ctrl = Held(plat::VK_CONTROL);
    // With Ctrl alone only the clipboard letters act: the caret keys are left alone then.
    if (ctrl && !shift && key != 'C' && key != 'V' && key != 'X')
        return;
    // Ctrl with Shift gets past the test above, so the caret keys still extend the selection then,
    // while the clipboard letters below refuse it.
    switch (key) {
    case plat::VK_END:
        m_caret = Length();
        if (!shift)
            m_anchor = m_caret;
        break;
    case plat::VK_HOME:
        m_caret = 0;
        if (!shift)
            m_anchor = m_caret;
        break;
    case plat::VK_LEFT:
        MoveCaretPrevChar();
        if (!shift)
            m_anchor = m_caret;
        break;
    case plat::VK_RIGHT:
        MoveCaretNextChar();
        if (!shift)
            m_anchor = m_caret;
        break;
    case plat::VK_DELETE:
        if (shift) {
            Cut();
        } else {
            // Without a selection, stepping the caret past the next character makes one, and
            // EraseSelection removes it; at the end of the text both do nothing.
            if (m_anchor == m_caret)
                MoveCaretNextChar();
            EraseSelection();
        }
        break;
    case plat::VK_INSERT:
        if (shift)
            Paste();
        break;
    case 'C':
        // The key also arrives here when the plain letter is typed, so Ctrl has to be checked
        // again.
        if (ctrl && !shift)
            Copy();
        break;
    case 'V':
        if (ctrl && !shift)
            Paste();
        break;
    case 'X':
        if (ctrl && !shift)
            Cut();
        break;
    default:
        break;
    }
}

// ---- clipboard ---------------------------------------------------------------------------------

void CLanguage::Copy() {
    // With nothing selected the clipboard keeps what it had.
    if (m_anchor == m_caret)
        return;
    const int from = std::clamp(std::min(m_anchor, m_caret), 0, Length());
    const int to = std::clamp(std::max(m_anchor, m_caret), 0, Length());
    const size_t n = static_cast<size_t>(to - from);
    // In password mode the clipboard receives one asterisk per selected byte instead of the text.
    plat::SetClipboardText(m_passwordMode ? std::string(n, '*')
                                          : m_text.substr(static_cast<size_t>(from), n));
}

void CLanguage::Paste() {
    // Answers to the macro detector must be typed. With neither a focus nor that field both
    // sides are null and compare equal: nothing is pasted then either.
    if (g_windowMgr.GetFocus() == MacroAnswerField())
        return;
    const std::string text = plat::GetClipboardText();
    if (!text.empty())
        InsertText(text.c_str());
}

// Copy must come first, since EraseSelection removes the bytes it reads. In password mode the
// clipboard gets asterisks and the text is still erased.
void CLanguage::Cut() {
    Copy();
    EraseSelection();
}

// ---- input method ------------------------------------------------------------------------------

intptr_t CLanguage::OnImeMessage(plat::Window*, uint32_t message, uintptr_t wparam, intptr_t lparam,
                                 bool& handled) {
    handled = true;
    switch (message) {
    case plat::WM_INPUTLANGCHANGE:
        // The low word of the message's lparam is the language id of the new keyboard layout.
        m_inputLangId = static_cast<uint16_t>(lparam & 0xFFFF);
        m_codePage = g_charsetTagsOn ? KeyboardCodePage(m_inputLangId) : ServiceCodePage();
        break;
    case plat::WM_IME_STARTCOMPOSITION:
        OnStartComposition();
        // The composition takes the place of the selected text, as typing would.
        EraseSelection();
        break;
    case plat::WM_IME_ENDCOMPOSITION:
        // The hook runs while m_composition still holds its last text.
        OnEndComposition();
        m_composition.clear();
        break;
    case plat::WM_IME_COMPOSITION:
        // One message may carry several of these flags, so each is tested on its own. The virtual
        // reader fills m_composition before OnCompositionChanged is told.
        if (lparam & plat::GCS_COMPSTR) {
            ReadCompositionString();
            OnCompositionChanged();
        }
        if (lparam & plat::GCS_CURSORPOS)
            ReadCursorPos();
        if (lparam & plat::GCS_RESULTSTR)
            ReadResultString();
        break;
    case plat::WM_IME_NOTIFY:
        if (wparam == plat::IMN_OPENCANDIDATE || wparam == plat::IMN_CHANGECANDIDATE)
            ReadCandidateList();
        else if (wparam == plat::IMN_CLOSECANDIDATE)
            m_candidateCount = 0;
        break;
    default:
        handled = false;
        break;
    }
    return 0;
}

void CLanguage::CutAtCharacter(std::string* text, size_t limit) const {
    if (text->size() <= limit)
        return;
    // Never through a double-byte character.
    const char* begin = text->data();
    const char* end = begin + text->size();
    const char* p = begin;
    // Walks whole characters from the start and stops before the one that would cross the limit:
    // with only double-byte characters and a limit of 255, the text is cut to 254 bytes.
    while (p < end) {
        const char* n = plat::codepage::CharNext(static_cast<unsigned>(m_codePage), p, end);
        if (n > begin + limit)
            break;
        p = n;
    }
    text->resize(static_cast<size_t>(p - begin));
}

// Converts at most the first 256 UTF-16 units. The converted text is stored in full even when the
// result is false, so a caller with a limit must cut it itself, as those using CutAtCharacter do.
bool CLanguage::ConvertImeText(const std::u16string& text, size_t limit, std::string* out) const {
    std::u16string_view in(text);
    in = in.substr(0, kImeReadChars);
    *out = plat::codepage::FromUtf16(in, static_cast<unsigned>(m_codePage));
    return out->size() <= limit;
}

void CLanguage::ReadCompositionString() {
    plat::Window* w = ImeWindow();
    if (!w) {
        m_composition.clear();
        return;
    }
    std::string text;
    ConvertImeText(w->ImeCompositionString(), std::string::npos, &text);
    CutAtCharacter(&text, kImeTextBytes + 1);
    m_composition = std::move(text);
}

void CLanguage::ReadCursorPos() {
    plat::Window* w = ImeWindow();
    if (!w) {
        m_composition.clear();
        return;
    }
    m_compositionCursor = w->ImeCursorPos();
}

void CLanguage::ReadResultString() {
    plat::Window* w = ImeWindow();
    if (!w) {
        m_composition.clear();
        return;
    }
    // A long result is inserted whole: cutting it to the old 255-byte buffer lost what was typed.
    std::string text;
    ConvertImeText(w->ImeResultString(), std::string::npos, &text);
    InsertText(text.c_str());
}

void CLanguage::ReadCandidateList() {
    plat::Window* w = ImeWindow();
    // An empty list counts as no list, which also keeps the upper bound of the selection clamp
    // below from dropping under 0.
    if (!w || !w->ImeCandidates(m_candidateBuffer) || m_candidateBuffer.items.empty()) {
        m_candidateCount = 0;
        return;
    }
    m_candidateCount = static_cast<int>(m_candidateBuffer.items.size());
    m_candidateSelection = std::clamp(m_candidateBuffer.selection, 0, m_candidateCount - 1);
    m_candidatePageSize = std::clamp(m_candidateBuffer.pageSize, 0, 9);
}

const char* CLanguage::GetCandidateText(int index) {
    static std::string s_text;
    s_text.clear();
    // The count and the item vector are separate public fields, so the index must pass both.
    if (index < 0 || index >= m_candidateCount || index >= static_cast<int>(m_candidateBuffer.items.size()))
        return s_text.c_str();
    ConvertImeText(m_candidateBuffer.items[static_cast<size_t>(index)], std::string::npos, &s_text);
    CutAtCharacter(&s_text, kImeTextBytes);
    return s_text.c_str();
}

bool CLanguage::GetCandidatePage(std::string (&texts)[9], int (&info)[4]) {
    for (auto& t : texts)
        t.clear();
    if (m_candidateCount <= 0)
        return false;
    const int count = m_candidateCount;
    const int sel = std::clamp(m_candidateSelection, 0, count - 1);
    // Integer division finds the page's first candidate: selection 13 of 20 gives 9, with 9 texts
    // on the page and the selection at place 4 within it. A selection of 18 starts the last page,
    // which has 2 texts.
    const int pageStart = sel / 9 * 9;
    const int onPage = std::min(pageStart + 9, count) - pageStart;
    for (int i = 0; i < onPage; ++i)
        texts[i] = GetCandidateText(pageStart + i);
    info[0] = sel - pageStart;
    info[1] = (sel + 8) / 9;
    info[2] = (count + 8) / 9;
    info[3] = onPage;
    return true;
}

// ---- language helpers --------------------------------------------------------------------------

const char* CLanguage::GetCharsetTag(bool useUserLanguage) {
    // One buffer serves all objects, so a second call overwrites the first tag. Character set 178
    // gives "|b2" and 0 gives "|00".
    static char s_tag[8];
    s_tag[0] = 0;
    if (g_charsetTagsOn)
        std::snprintf(s_tag, sizeof s_tag, "|%02x",
                      LangIdToCharset(useUserLanguage ? m_userLangId : m_inputLangId) & 0xFF);
    return s_tag;
}

std::string CLanguage::GetLocalizedPath(const char* path) const {
    const std::string given = path ? path : "";
    // These service types use the given path without looking in the language folder.
    if (g_serviceType == 0 || g_serviceType == 2)
        return given;
    const std::string candidate = m_languageFolder + given;
    // Text and XML files are looked up through CFile, everything else through the resource
    // manager. The extension is matched anywhere in the path and in lower case only.
    const bool loose = given.find(".txt") != std::string::npos || given.find(".xml") != std::string::npos;
    const bool exists =
        loose ? CFile::IsExist(candidate.c_str()) : InstanceCResMgr().IsExist(candidate.c_str());
    return exists ? candidate : given;
}
