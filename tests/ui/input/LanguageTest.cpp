/*
 * Drives the text-edit and input-method object with injected keys, window messages and clipboard
 * contents, then compares its text, caret, anchor and composition with expected values. The
 * fixture's headless window forwards its messages to the object in lang, so composition tests
 * inject, pump the queue and then read fields, while key and clipboard tests call the object
 * directly. Code page, service type, charset tags, focus and main window are globals shared by the
 * tests, so they are set before use and put back where a later test could notice. The remaining
 * tests cover language ids, files in a language folder and a variant that records phonetic keys.
 */
#include "ui/input/Language.h"

#include "3dlib/TextDC.h"
#include "PakFixture.h"
#include "app/ClientInfo.h"
#include "app/MainWnd.h"
#include "ui/manager/UIWindowMgr.h"
#include "platform/text/Codepage.h"
#include "platform/window/Input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace plat;
using plat::codepage::K;

namespace {

/// A headless main window whose procedure hands every message to the text object first.
class TextInput : public ::testing::Test {
  protected:
    void SetUp() override {
        SetHeadless(true);
        ResetKeyStates();
        // The platform's current code page and the client's g_codePage are separate settings; both
        // must say 949 for the byte offsets and K() strings below to hold.
        codepage::SetCurrent(949);
        g_codePage = 949;
        g_serviceType = 0;
        g_charsetTagsOn = false;
        lang = std::make_unique<CLanguage>();
        WindowDesc d;
        // The procedure looks up lang and window when a message arrives, not when it is built, so
        // a test may put another object into lang and the messages follow it.
        d.proc = [this](Window*, uint32_t msg, uintptr_t wp, intptr_t lp) -> intptr_t {
            bool handled = false;
            lang->OnImeMessage(window.get(), msg, wp, lp, handled);
            return 0;
        };
        window = Window::Create(d);
        g_mainWnd = window.get();
        g_windowMgr.m_focus = &edit; // paste needs a focus that is not the macro detector's field
        SetClipboardText("");
    }
    // The globals point at members of this fixture, so they are cleared before those members go.
    // The window is closed while lang still lives, because its procedure dereferences lang.
    void TearDown() override {
        g_windowMgr.m_focus = nullptr;
        g_mainWnd = nullptr;
        window.reset();
        ResetKeyStates();
        g_codePage = 0;
    }
    // Runs until the queue is empty, so messages posted by a handler during the loop are
    // dispatched too.
    void Pump() {
        Message m;
        while (window->PeekMessage(m))
            window->Dispatch(m);
    }
    /// Holds or releases Shift and Ctrl as the keyboard would.
    void Modifiers(bool shift, bool ctrl) {
        // The injected key messages are taken off the queue but not dispatched: only the key state
        // is wanted, and lang must not see Shift or Ctrl as keys of their own.
        window->InjectKey(VK_SHIFT, shift);
        window->InjectKey(VK_CONTROL, ctrl);
        Message m;
        while (window->PeekMessage(m)) {
        }
    }

    // Members are destroyed in reverse order, so window goes before the lang and edit it can
    // reach.
    UIWindow edit;
    std::unique_ptr<CLanguage> lang;
    std::unique_ptr<Window> window;
};

enum Mod { NONE, SHIFT, CTRL, CTRL_SHIFT };

struct EditCase {
    const char* name;
    std::string text;
    // Byte offsets, with the caret first, whereas SetSelection takes the anchor first. Caret 1 and
    // anchor 3 in "abc" select "bc".
    int caret, anchor;
    bool isChar; // a character message, else a key-down
    int code;
    Mod mod;
    std::string wantText;
    int wantCaret, wantAnchor;
    // A row that leaves this out gets "-" and skips the check; an empty string instead demands
    // that nothing was copied.
    std::string clipboard = "-"; // "-": not checked
};

// Each row starts from a given text and selection, applies one key or character and checks the
// whole result. A double-byte character value carries its first byte in the low half: 0xA1B0
// inserts B0 and then A1, moving the caret from 1 to 3.
TEST_F(TextInput, KeysAndCharactersEditTheTextCaretAndAnchor) {
    const std::string ga = K("가"); // two bytes, B0 A1
    // Four bytes: "a" at 0, the Korean character at 1 and 2, "b" at 3. Offset 2 would split the
    // character, so a caret step goes from 3 to 1 or from 1 to 3.
    const std::string t = "a" + ga + "b";
    const EditCase cases[] = {
        {"typing replaces the selection", "abc", 1, 3, true, 'x', NONE, "ax", 2, 2},
        {"a double-byte character value inserts both bytes", "ab", 1, 1, true, 0xA1B0, NONE, "a" + ga + "b",
         3, 3},
        {"control characters type nothing", "ab", 1, 1, true, 13, NONE, "ab", 1, 1},
        {"tab types nothing", "ab", 1, 1, true, 9, NONE, "ab", 1, 1},
        {"backspace erases only the selection", "abc", 1, 3, true, 8, NONE, "a", 1, 1},
        {"backspace at 0 erases nothing", "abc", 0, 0, true, 8, NONE, "abc", 0, 0},
        {"backspace erases a whole double-byte character", t, 3, 3, true, 8, NONE, "ab", 1, 1},
        {"left at 0 does nothing", "abc", 0, 0, false, VK_LEFT, NONE, "abc", 0, 0},
        {"right at the end does nothing", "abc", 3, 3, false, VK_RIGHT, NONE, "abc", 3, 3},
        {"left steps over a whole character", t, 3, 3, false, VK_LEFT, NONE, t, 1, 1},
        {"shift+left extends by a whole character", t, 3, 3, false, VK_LEFT, SHIFT, t, 1, 3},
        {"shift+right extends by a whole character", t, 1, 1, false, VK_RIGHT, SHIFT, t, 3, 1},
        {"home moves both", "abc", 2, 1, false, VK_HOME, NONE, "abc", 0, 0},
        {"shift+home keeps the anchor", "abc", 2, 2, false, VK_HOME, SHIFT, "abc", 0, 2},
        {"end moves both", "abc", 1, 1, false, VK_END, NONE, "abc", 3, 3},
        {"shift+end keeps the anchor", "abc", 1, 1, false, VK_END, SHIFT, "abc", 3, 1},
        {"delete removes the next whole character", t, 1, 1, false, VK_DELETE, NONE, "ab", 1, 1},
        {"delete removes the selection", "abcd", 1, 3, false, VK_DELETE, NONE, "ad", 1, 1},
        {"shift+delete cuts", "abcd", 3, 1, false, VK_DELETE, SHIFT, "ad", 1, 1, "bc"},
        {"ctrl+c copies", "abcd", 1, 3, false, 'C', CTRL, "abcd", 1, 3, "bc"},
        {"ctrl+shift+c does nothing", "abcd", 1, 3, false, 'C', CTRL_SHIFT, "abcd", 1, 3, ""},
        {"ctrl+x cuts", "abcd", 0, 2, false, 'X', CTRL, "cd", 0, 0, "ab"},
        {"a plain letter key edits nothing", "abcd", 0, 2, false, 'X', NONE, "abcd", 0, 2, ""},
        {"up is left to the edit controls", "abcd", 2, 2, false, VK_UP, NONE, "abcd", 2, 2},
        {"ctrl+left does nothing", t, 3, 3, false, VK_LEFT, CTRL, t, 3, 3},
        {"ctrl+home does nothing", "abc", 2, 2, false, VK_HOME, CTRL, "abc", 2, 2},
        {"ctrl+end does nothing", "abc", 1, 1, false, VK_END, CTRL, "abc", 1, 1},
        {"ctrl+delete does nothing", "abcd", 1, 1, false, VK_DELETE, CTRL, "abcd", 1, 1},
        {"ctrl+shift+left extends as shift+left", t, 3, 3, false, VK_LEFT, CTRL_SHIFT, t, 1, 3},
    };
    for (const EditCase& c : cases) {
        // One lang object and one clipboard serve all rows, so both are reset here; otherwise text
        // copied by one row would satisfy or spoil the next.
        SetClipboardText("");
        lang->SetText(c.text.c_str());
        lang->SetSelection(c.anchor, c.caret);
        Modifiers(c.mod == SHIFT || c.mod == CTRL_SHIFT, c.mod == CTRL || c.mod == CTRL_SHIFT);
        if (c.isChar)
            lang->OnCharInput(c.code, 1);
        else
            lang->OnKeyDown(c.code, 1);
        // The key state outlives the call, so the modifiers are released before the next row.
        Modifiers(false, false);
        EXPECT_EQ(lang->m_text, c.wantText) << c.name;
        EXPECT_EQ(lang->m_caret, c.wantCaret) << c.name;
        EXPECT_EQ(lang->m_anchor, c.wantAnchor) << c.name;
        if (c.clipboard != "-") {
            EXPECT_EQ(GetClipboardText(), c.clipboard) << c.name;
        }
    }
}

TEST_F(TextInput, PasteInsertsOverTheSelectionUnlessTheFocusIsTheAnswerField) {
    SetClipboardText("XY");
    lang->SetText("abcd");
    lang->SetSelection(1, 3);
    Modifiers(true, false);
    lang->OnKeyDown(VK_INSERT, 1); // Shift+Insert
    // Sets both keys at once: Shift comes up as Ctrl goes down, so the next key is a plain Ctrl+V.
    Modifiers(false, true);
    lang->OnKeyDown('V', 1);
    Modifiers(false, false);
    // Shift+Insert replaces "bc", giving "aXYd" with the caret at 3; Ctrl+V then inserts at 3,
    // giving "aXYXYd" with the caret at 5.
    EXPECT_EQ(lang->m_text, "aXYXYd");
    EXPECT_EQ(lang->m_caret, 5);

    // With no focus the focus equals the (absent) answer field: nothing is pasted.
    g_windowMgr.m_focus = nullptr;
    lang->Paste();
    EXPECT_EQ(lang->m_text, "aXYXYd");

    // The macro detector's answer must be typed; once that window is closed pasting works again.
    g_windowMgr.m_focus = &edit;
    g_windowMgr.m_macroDetectorChild = &edit;
    lang->Paste();
    EXPECT_EQ(lang->m_text, "aXYXYd");
    // Closing id 285 clears the pointer although this test made no such window. The focus is still
    // edit, so it no longer equals the answer field.
    g_windowMgr.DeleteWindow(285);
    EXPECT_EQ(g_windowMgr.m_macroDetectorChild, nullptr);
    lang->Paste();
    EXPECT_EQ(lang->m_text, "aXYXYXYd");
}

TEST_F(TextInput, SelectionIsClampedAndPasswordsCopyAsStars) {
    lang->SetText("0123456789");
    lang->SetSelection(-5, 1000);
    // Start values that are no valid offsets, so the checks fail if GetSelection leaves either one
    // unwritten.
    int anchor = -1, caret = -1;
    lang->GetSelection(&anchor, &caret);
    EXPECT_EQ(anchor, 0);
    EXPECT_EQ(caret, 10);
    lang->SetPasswordMode(true);
    lang->SetSelection(2, 5);
    // The selection 2 to 5 covers three digits, hence three stars on the clipboard.
    lang->Copy();
    EXPECT_EQ(GetClipboardText(), "***");
}

TEST_F(TextInput, ForeignClipboardTextIsCutAtItsNulAndConvertedSafely) {
    // The NUL case gives its length of 5, since a plain literal would end at the NUL. The bad
    // UTF-8 literal is split before "b" because a hex escape would take the "b" as another digit.
    struct Case {
        const char* name;
        std::string utf8;
        std::string want;
    } cases[] = {
        {"stops at the first NUL", std::string("ab\0cd", 5), "ab"},
        {"bad UTF-8 becomes '?'",
         "a\xff\xfe"
         "b",
         "a??b"},
        {"Korean converts", "\xea\xb0\x80", K("가")},
    };
    for (const Case& c : cases) {
        SetForeignClipboardText(c.utf8);
        lang->SetText("");
        lang->Paste();
        EXPECT_EQ(lang->m_text, c.want) << c.name;
    }
    // Each 'z' is one byte before and after conversion, so the resulting size can be compared with
    // the limit directly.
    SetForeignClipboardText(std::string(kClipboardLimit + 10, 'z'));
    lang->SetText("");
    lang->Paste();
    EXPECT_EQ(lang->m_text.size(), kClipboardLimit) << "huge text is bounded";
}

TEST_F(TextInput, CompositionReplacesTheSelectionAndTheResultIsInserted) {
    lang->SetText("abcd");
    lang->SetSelection(1, 3);
    window->InjectComposition("\xe3\x84\xb1", 1); // a jamo being composed
    Pump();
    // The selected "bc" goes as soon as composing starts. The unfinished character is kept in
    // m_composition, outside m_text, until a result arrives.
    EXPECT_EQ(lang->m_text, "ad") << "the composition replaces the selection";
    EXPECT_EQ(lang->m_composition, K("ㄱ"));
    // The cursor keeps the injected value 1 although the character takes two bytes in CP949.
    EXPECT_EQ(lang->m_compositionCursor, 1);
    std::string shown;
    lang->GetTextWithComposition(&shown);
    // The composition is shown at the caret, offset 1, between "a" and "d".
    EXPECT_EQ(shown, "a" + K("ㄱ") + "d");

    window->InjectComposition("\xea\xb0\x80", 1);
    window->InjectText("\xea\xb0\x80");
    Pump();
    EXPECT_EQ(lang->m_text, "a" + K("가") + "d");
    // The result goes in at offset 1 and is two bytes long, so the caret ends at 3.
    EXPECT_EQ(lang->m_caret, 3);
    EXPECT_TRUE(lang->m_composition.empty());

    // ResetInput cancels a composition in progress.
    window->InjectComposition("\xe3\x84\xb1", 1);
    // Delivers the composition first, so that ResetInput has one to cancel. ResetInput also
    // empties the committed text.
    Pump();
    lang->ResetInput();
    EXPECT_TRUE(lang->m_text.empty());
    EXPECT_TRUE(lang->m_composition.empty());
}

TEST_F(TextInput, AResultLongerThan255BytesIsInsertedWhole) {
    std::string utf8;
    for (int i = 0; i < 200; ++i)
        utf8 += "\xea\xb0\x80"; // 400 bytes in CP949
    window->InjectComposition("\xea\xb0\x80", 1);
    window->InjectText(utf8);
    Pump();
    EXPECT_EQ(lang->m_text.size(), 400u);
}

// Candidates come in pages of nine, starting at the selection rounded down to a multiple of nine:
// selection 20 of 25 gives start 18 and the 7 texts c18 to c24. The last two info values are the
// page count, 3, and the number of texts on the page.
TEST_F(TextInput, CandidatePagesHoldTheSelection) {
    std::vector<std::string> list;
    for (int i = 0; i < 25; ++i)
        list.push_back("c" + std::to_string(i));
    struct Case {
        int selection;
        int start, texts;
        int info[4];
    } cases[] = {
        {10, 9, 9, {1, 2, 3, 9}},
        {20, 18, 7, {2, 3, 3, 7}},
        {0, 0, 9, {0, 0, 3, 9}},
    };
    for (const Case& c : cases) {
        window->InjectCandidates(list, c.selection);
        Pump();
        ASSERT_EQ(lang->m_candidateCount, 25);
        std::string texts[9];
        int info[4] = {};
        ASSERT_TRUE(lang->GetCandidatePage(texts, info));
        EXPECT_EQ(texts[0], "c" + std::to_string(c.start)) << c.selection;
        EXPECT_EQ(texts[c.texts - 1], "c" + std::to_string(c.start + c.texts - 1)) << c.selection;
        // A full page has no slot after its last text; texts[9] would be out of bounds.
        if (c.texts < 9) {
            EXPECT_EQ(texts[c.texts], "") << c.selection;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(info[i], c.info[i]) << c.selection << " value " << i;
    }
    // Index 25 is one past the last candidate and yields an empty string, not a null pointer.
    EXPECT_STREQ(lang->GetCandidateText(25), "");
    window->InjectCandidates({}, 0);
    Pump();
    EXPECT_EQ(lang->m_candidateCount, 0);
    std::string texts[9];
    int info[4] = {};
    EXPECT_FALSE(lang->GetCandidatePage(texts, info));
}

// Feeds the character set from the first function into the second. The whole id matters, not just
// its low byte: 0x0404, 0x0804 and 0x0C04 share 04 yet give 136, 134 and 0.
TEST(Charsets, LanguageIdsToCharacterSetsAndCodePages) {
    struct Case {
        int langId, charset, codePage;
    } cases[] = {
        {0x0412, 129, 949},  {0x0411, 128, 932},  {0x0404, 136, 950},  {0x0804, 134, 936},
        {0x0C04, 0, 1252},   {0x0401, 178, 1256}, {0x0419, 204, 1251}, {0x0402, 204, 1251},
        {0x0415, 238, 1250}, {0x0408, 161, 1253}, {0x040D, 177, 1255}, {0x041E, 222, 874},
        {0x041F, 162, 1254}, {0x0427, 186, 1257}, {0x042A, 163, 1258}, {0x0409, 0, 1252},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LangIdToCharset(c.langId), c.charset) << std::hex << c.langId;
        EXPECT_EQ(CharsetToCodePage(static_cast<uint32_t>(LangIdToCharset(c.langId))),
                  static_cast<unsigned>(c.codePage))
            << std::hex << c.langId;
    }
}

TEST_F(TextInput, CharsetTagOnlyInMultiLanguageMode) {
    lang->m_inputLangId = 0x0412;
    EXPECT_STREQ(lang->GetCharsetTag(false), "");
    g_charsetTagsOn = true;
    // The tag is the character set in two hex digits: 0x0412 gives 129, which is 81. Passing false
    // uses the input language, true the user's language.
    EXPECT_STREQ(lang->GetCharsetTag(false), "|81");
    lang->m_userLangId = 9;
    EXPECT_STREQ(lang->GetCharsetTag(true), "|00");
    // A keyboard change follows the new language's code page.
    window->PostMessage(WM_INPUTLANGCHANGE, 0, 0x0419);
    Pump();
    EXPECT_EQ(lang->m_codePage, 1251);
    g_charsetTagsOn = false;
}

TEST(LocalizedPath, TheLanguageFolderCopyWhenItExists) {
    vel::test::ScopedClientFolder folder;
    folder.Write("data/german/msgtable.txt", "x");
    folder.Write("data/msgtable.txt", "x");
    folder.Write("data/texture/german/logo.bmp", "BM");
    // The value is copied because a later setenv may invalidate the pointer from getenv. LC_ALL
    // and LC_MESSAGES are removed below since they take precedence over LANG.
    const char* old = std::getenv("LANG");
    const std::string keep = old ? old : "";
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", "de_DE.UTF-8", 1);
    g_serviceType = 1;
    CLanguage lang;
    EXPECT_EQ(lang.m_languageFolder, "german\\");
    EXPECT_EQ(lang.m_userLangId, 7);
    // Results are relative paths without "data" or "texture". A bitmap is looked for under
    // data/texture/german and other files under data/german; when no copy exists the path comes
    // back unchanged.
    struct Case {
        int service;
        const char* path;
        std::string want;
    } cases[] = {
        {1, "msgtable.txt", "german\\msgtable.txt"}, {1, "missing.txt", "missing.txt"},
        {1, "logo.bmp", "german\\logo.bmp"},         {1, "other.bmp", "other.bmp"},
        {0, "msgtable.txt", "msgtable.txt"},         {2, "msgtable.txt", "msgtable.txt"},
    };
    for (const Case& c : cases) {
        // The one object answers differently as this global changes, so the service type is read
        // on each call, not just at construction.
        g_serviceType = c.service;
        EXPECT_EQ(lang.GetLocalizedPath(c.path), c.want) << c.service << " " << c.path;
    }
    g_serviceType = 0;
    // A variable that was not set is removed again rather than left as an empty string.
    if (old)
        ::setenv("LANG", keep.c_str(), 1);
    else
        ::unsetenv("LANG");
}

// ---- the phonetic variant ----------------------------------------------------------------------

std::string Big5(std::initializer_list<int> bytes) {
    // Takes int values because bytes such as 0xA3 would be a narrowing error in a braced list of
    // signed char.
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

TEST(PhoneticKeys, TypedKeysShowInClassOrder) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::string want; // the key-stroke text up to its first empty slot
        // Not the number of symbols shown: a kept non-phonetic key counts once a phonetic key
        // stands beside it, so space and '1' give 2, while space alone gives 0.
        int length;
    } cases[] = {
        {"tone, final, medial, initial in class order",
         {'3', '8', 'U', '1'},
         Big5({0xA3, 0x74, 0xA3, 0xB8, 0xA3, 0xAB, 0xA3, 0xBE}),
         4},
        {"a second initial replaces the first", {'1', 'Q'}, Big5({0xA3, 0x75}), 1},
        {"backspace removes the last typed key", {'1', 'U', VK_BACK}, Big5({0xA3, 0x74}), 1},
        {"backspace removes the last key, not the last class", {'U', '1', VK_BACK}, "", 1},
        {"one non-phonetic key counts for nothing", {VK_SPACE}, "", 0},
        {"a non-phonetic key beside a phonetic one counts", {VK_SPACE, '1'}, Big5({0xA3, 0x74}), 2},
        {"a second non-phonetic key replaces the first", {VK_SPACE, VK_RETURN}, "", 0},
        {"a key past 255 is no phonetic key", {0x1234, '1'}, Big5({0xA3, 0x74}), 2},
        {"an empty medial ends the text", {'1', '8'}, Big5({0xA3, 0x74}), 2},
    };
    for (const Case& c : cases) {
        CLanguageTC tc;
        for (int k : c.keys)
            tc.OnChar(k);
        EXPECT_EQ(std::string(tc.GetKeyStrokeText()), c.want) << c.name;
        EXPECT_EQ(tc.GetKeyStrokeLength(), c.length) << c.name;
    }
}

// Only the final key can survive a composition change, and only if it is phonetic. Keys 1, U, 8
// leave 8; adding a space makes the space final, so the 8 is dropped as well.
TEST(PhoneticKeys, CompositionKeepsOnlyTheLastPhoneticKey) {
    CLanguageTC tc;
    for (int k : {'1', 'U', '8'})
        tc.OnChar(k);
    tc.OnCompositionChanged();
    EXPECT_EQ(tc.m_typedKeys, std::vector<int>{'8'});
    tc.OnChar(VK_SPACE);
    tc.OnCompositionChanged();
    EXPECT_TRUE(tc.m_typedKeys.empty());
    tc.OnChar('1');
    tc.OnEndComposition();
    EXPECT_TRUE(tc.m_typedKeys.empty());
    tc.OnChar('1');
    tc.ResetInput();
    EXPECT_TRUE(tc.m_typedKeys.empty());
}

TEST_F(TextInput, PhoneticVariantTakesTheInputMethodsKeysFromThePump) {
    auto tc = std::make_unique<CLanguageTC>();
    // Ownership moves into lang, which deletes the old object; raw stays valid as long as lang
    // holds the new one. g_language must be null again before the fixture frees it.
    CLanguageTC* raw = tc.get();
    lang = std::move(tc);
    g_language = raw;
    window->InjectImeKey('1');
    window->InjectImeKey('U');
    PumpMessages();
    EXPECT_EQ(raw->m_typedKeys, (std::vector<int>{'1', 'U'}));
    g_language = nullptr;
}

TEST(PhoneticKeys, TheTrailingMarkRuleNeedsTwoBytes) {
    // Compositions shorter than two bytes are left alone; "?" and a zero at the end go.
    struct Case {
        // The explicit length of 4 keeps the zero in the string. Its last two bytes, "?" and zero,
        // are dropped to leave "ab"; "ab?" has no zero at its end and stays whole.
        std::u16string comp;
        std::string want;
    } cases[] = {
        {u"", ""},
        {u"a", "a"},
        {std::u16string(u"ab?\0", 4), "ab"},
        {u"ab?", "ab?"},
    };
    // This test has no fixture, so it sets the globals itself and puts them back at the end.
    SetHeadless(true);
    codepage::SetCurrent(950);
    g_codePage = 950;
    WindowDesc d;
    auto w = Window::Create(d);
    g_mainWnd = w.get();
    for (const Case& c : cases) {
        CLanguageTC tc;
        w->PostMessage(WM_IME_STARTCOMPOSITION);
        w->PostMessage(WM_IME_COMPOSITION, 0, GCS_COMPSTR, c.comp);
        Message m;
        while (w->PeekMessage(m))
            w->Dispatch(m);
        // The window has no procedure that forwards to tc, so the composition is read by a direct
        // call once the messages have been dispatched.
        tc.ReadCompositionString();
        EXPECT_EQ(tc.m_composition, c.want);
    }
    g_mainWnd = nullptr;
    g_codePage = 0;
    codepage::SetCurrent(949);
}

} // namespace
