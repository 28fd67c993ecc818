#pragma once
/// The text input object: holds the focused edit control's text with its caret and selection,
/// applies typed characters, editing keys, the clipboard and the input method's results to it,
/// and knows the code page of typed text, the keyboard's and the user's language.
#include "platform/window/Window.h"

#include <cstdint>
#include <string>
#include <vector>

/// Windows character set of a language id (primary language in the low 10 bits, the Chinese
/// sublanguage above them); 0 for languages without their own.
/// (Their code pages: `CharsetToCodePage` of the text output.)
int LangIdToCharset(int langId);
/// The language id whose character set gives the code page (the keyboard language we assume
/// when the system gives none): 949 Korean, 932 Japanese, 936 and 950 Chinese, ...
int LangIdOfCodePage(int codePage);

class CLanguage {
  public:
    CLanguage();
    virtual ~CLanguage();
    CLanguage(const CLanguage&) = delete;
    CLanguage& operator=(const CLanguage&) = delete;

    // The ten virtual operations, in their slot order.
    virtual const char* GetKeyStrokeText();
    virtual int GetKeyStrokeLength();
    /// A key the input method took (the message pump's processing key, with the real key).
    virtual void OnChar(int key);
    /// Sees every window message first; handled is set for the input method's messages.
    virtual intptr_t OnImeMessage(plat::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam,
                                  bool& handled);
    /// The character after the one at p in the typed code page, never beyond p + remaining.
    virtual const char* CharNext(const char* p, size_t remaining) const;
    virtual void ReadCompositionString();
    virtual void OnStartComposition();
    virtual void OnEndComposition();
    virtual void OnCompositionChanged();

    /// Reads the keyboard language, code page and user language folder from the service settings
    /// as they are now (construction, and again when the service is chosen).
    void Init();

    // ---- text and selection ----
    int InsertText(const char* text);
    void SetSelection(int anchor, int caret);
    void GetSelection(int* anchor, int* caret) const;
    void MoveCaretLeft(int n);
    void MoveCaretRight(int n);
    void MoveCaretPrevChar();
    void MoveCaretNextChar();
    void EraseSelection();
    void GetTextWithComposition(std::string* out) const;
    void SetPasswordMode(bool on) { m_passwordMode = on ? 1 : 0; }
    void ResetInput();
    void SetText(const char* text);

    // ---- keyboard and clipboard ----
    void OnCharInput(int character, intptr_t keyData);
    void OnKeyDown(int key, intptr_t keyData);
    void Copy();
    void Paste();
    void Cut();

    // ---- input method reads ----
    void ReadCursorPos();
    void ReadResultString();
    void ReadCandidateList();
    /// The candidate in the typed code page (at most 255 bytes); empty past the count. The text
    /// lives until the next call.
    const char* GetCandidateText(int index);
    /// The page of 9 candidates that holds the selection: its texts, and {selection within the
    /// page, selection page (selection + 8) / 9, page count, texts on the page}. False when no
    /// list is open.
    bool GetCandidatePage(std::string (&texts)[9], int (&info)[4]);

    // ---- language helpers ----
    /// "|" and two hex digits of the user's or the keyboard's character set in multi-language
    /// mode, else empty. The text lives until the next call.
    const char* GetCharsetTag(bool useUserLanguage);
    /// The language folder's copy of a file when it exists, else the path itself.
    std::string GetLocalizedPath(const char* path) const;
    /// The folder of the user's language ("english\\", "uae\\") that localised files are looked
    /// up in, and the language id that goes with it.
    void SetLanguageFolder(const char* folder) { m_languageFolder = folder ? folder : ""; }
    const std::string& GetLanguageFolder() const { return m_languageFolder; }
    void SetUserLanguageId(uint16_t id) { m_userLangId = id; }
    uint16_t GetUserLanguageId() const { return m_userLangId; }

    plat::ImeCandidateList m_candidateBuffer;
    int m_candidateCount = 0;
    int m_candidatePageSize = 0;
    int m_candidateSelection = 0;
    std::string m_text;
    int m_caret = 0;
    int m_anchor = 0;
    std::string m_keyStrokeText;
    std::string m_composition;
    int m_compositionCursor = 0;
    uint8_t m_passwordMode = 0;
    uint16_t m_inputLangId = 0;
    int m_codePage = 0;
    std::string m_languageFolder;
    uint16_t m_userLangId = 9;

  protected:
    /// The window whose input context the reads use (the main window); null when headless tests
    /// have none.
    static plat::Window* ImeWindow();
    int Length() const { return static_cast<int>(m_text.size()); }
    /// Code-page text of an input-method string; false when it does not fit in limit bytes.
    bool ConvertImeText(const std::u16string& text, size_t limit, std::string* out) const;
    /// Cuts a code-page text to at most limit bytes at a character start.
    void CutAtCharacter(std::string* text, size_t limit) const;
};

/// The Chinese services' object: shows the phonetic keys typed into the input method.
class CLanguageTC : public CLanguage {
  public:
    CLanguageTC();
    ~CLanguageTC() override;
    const char* GetKeyStrokeText() override;
    int GetKeyStrokeLength() override;
    void OnChar(int key) override;
    void ReadCompositionString() override;
    void OnEndComposition() override;
    void OnCompositionChanged() override;

    /// Class of a key: 0 initial, 1 medial, 2 final, 3 tone, 4 not a phonetic key.
    int KeyClass(int key) const;

    struct PhoneticKey {
        uint8_t keyClass = 4;
        char symbol[3] = {0, 0, 0}; ///< two Big5 bytes and a zero
    };
    std::vector<int> m_typedKeys; ///< virtual keys in typing order
    PhoneticKey m_phoneticKeys[256];
};

/// The Thai service's object: the base behaviour.
class CLanguageTH : public CLanguage {};
/// The Arabic service's object: the base behaviour.
class CLanguageARB : public CLanguage {};
