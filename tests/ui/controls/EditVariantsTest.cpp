// The edit variants: Enter moving through a form, the hint field, recalled chat lines and whisper
// names, money amounts grouped while typed, id fields reporting Enter and leaving.
#include "EditFixture.h"

#include "ui/controls/UIEditVariants.h"

using plat::codepage::K;

namespace {

using Variants = EditFixture;

// Message 0 is Enter. The order in which the fields were added is the order of the form, and each
// Enter is also passed to the parent, which makes two.
TEST_F(Variants, EnterInTheLastFieldOfAFormGoesBackToTheFirst) {
    auto* a = Add<UIEditCtrl2>(80, 16);
    auto* b = Add<UIEditCtrl2>(80, 16);
    Focus(a);
    a->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetFocus(), b);
    b->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetFocus(), a);
    EXPECT_EQ(parent.Count(0), 2);
}

// The next field after the only one is that field itself. The caret is at 3 before and after, so
// the anchor at 0 is what proves that the focus was given anew and selected the text.
TEST_F(Variants, EnterInTheOnlyFieldOfAFormFocusesItAgainWithItsTextSelected) {
    auto* only = Add<UIEditCtrl2>(80, 16);
    Focus(only);
    Type("abc");
    ASSERT_EQ(Caret(), 3);
    only->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetFocus(), only);
    int anchor = -1, caret = -1;
    lang->GetSelection(&anchor, &caret);
    EXPECT_EQ(anchor, 0);
    EXPECT_EQ(caret, 3);
    EXPECT_EQ(LangText(), "abc");
    EXPECT_EQ(parent.Count(0), 1);
}

// The hint is compared pixel by pixel with an ordinary edit holding the same word in the same
// colour. GetText stays empty meanwhile, so the hint cannot be taken for input. Focus clears even
// a text set by the program.
TEST_F(Variants, AHintShowsWhileEmptyAndEveryFocusStartsEmpty) {
    auto* hint = Add<UIEditCtrl4>(100, 16);
    hint->SetHintText("Search");
    hint->SetHintColor(0xB1B1B1);
    hint->SetHintMode(1);
    auto* plain = Add<UIEditCtrl>(100, 16);
    plain->SetText("Search");
    plain->SetTextColor(0xB1, 0xB1, 0xB1, 0xFFFFFFFFu);
    hint->OnDraw();
    plain->OnDraw();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(hint->m_dc->GetPixel(x, y), plain->m_dc->GetPixel(x, y)) << x << "," << y;
    EXPECT_STREQ(hint->GetText(), "");
    hint->SetText("typed");
    Focus(hint);
    EXPECT_EQ(LangText(), "");
}

// Message 18 goes to the older line and 19 to the newer one. The unfinished line is kept aside on
// the first step back, so that stepping forward past the newest stored line restores it.
TEST_F(Variants, ChatLinesAreRecalledWithUpAndDown) {
    auto* chat = Add<UIChatEditCtrl>(200, 16, 470);
    Focus(chat);
    EXPECT_EQ(chat->AddToHistory(), 0); // an empty line is not stored
    Type("Velmor");
    EXPECT_EQ(chat->AddToHistory(), 1);
    EXPECT_EQ(LangText(), "");
    Type("Eastreach");
    chat->SendMsg(nullptr, 18, 0, 0, 0, 0);
    EXPECT_EQ(LangText(), "Velmor");
    chat->SendMsg(nullptr, 18, 0, 0, 0, 0); // at the oldest: stays
    EXPECT_EQ(LangText(), "Velmor");
    chat->SendMsg(nullptr, 19, 0, 0, 0, 0);
    EXPECT_EQ(LangText(), "Eastreach"); // the line being typed comes back

    for (int i = 0; i < 31; ++i) {
        chat->SetText(("line " + std::to_string(i)).c_str());
        chat->AddToHistory();
    }
    ASSERT_EQ(chat->m_history.size(), 30u);
    EXPECT_EQ(chat->m_history.front(), "line 1");
    EXPECT_EQ(chat->m_history.back(), "line 30");
    // Sending a recalled line shows the next newer one.
    chat->SendMsg(nullptr, 18, 0, 0, 0, 0);
    chat->SendMsg(nullptr, 18, 0, 0, 0, 0);
    EXPECT_EQ(LangText(), "line 29");
    chat->AddToHistory();
    EXPECT_EQ(LangText(), "line 30");
}

// A name is remembered when the field loses the focus. The earlier name is still in the line on
// return, so its four letters are selected for typing to replace them. The second "Aria" is
// neither added nor moved to the end.
TEST_F(Variants, WhisperNamesAreRememberedOnce) {
    auto* name = Add<UIWhisperEditCtrl>(100, 16);
    Focus(name);
    name->SendMsg(nullptr, 18, 0, 0, 0, 0); // nothing to recall
    EXPECT_EQ(LangText(), "");
    Type("Aria");
    g_windowMgr.SetFocus(nullptr);
    Focus(name);
    lang->SetSelection(0, 4);
    Type("Bran");
    g_windowMgr.SetFocus(nullptr);
    Focus(name);
    lang->SetSelection(0, 4);
    Type("Aria");
    g_windowMgr.SetFocus(nullptr);
    EXPECT_EQ(name->m_names, (std::vector<std::string>{"Aria", "Bran"}));
}

// The first Up gives "Aria" because "Bran" was the name last entered. Two names make three places
// to stand on, the third being the empty line after "Bran".
TEST_F(Variants, WhisperNamesAreRecalledWithTheArrowKeysAndEndOnAnEmptyLine) {
    auto* name = Add<UIWhisperEditCtrl>(100, 16);
    for (const char* who : {"Aria", "Bran"}) {
        Focus(name);
        lang->SetSelection(0, static_cast<int>(LangText().size()));
        Type(who);
        g_windowMgr.SetFocus(nullptr);
    }
    ASSERT_EQ(name->m_names, (std::vector<std::string>{"Aria", "Bran"}));
    Focus(name);
    // The key goes through the window manager here, so its way to the focused field is covered as
    // well as the recall.
    const auto press = [&](int key) {
        g_windowMgr.OnKeyDown(key, 0, 1);
        return LangText();
    };
    EXPECT_EQ(press(plat::VK_UP), "Aria");
    EXPECT_EQ(press(plat::VK_UP), "Aria") << "at the first name: stays";
    EXPECT_EQ(press(plat::VK_DOWN), "Bran");
    EXPECT_EQ(press(plat::VK_DOWN), "") << "past the last name the line is empty";
    EXPECT_EQ(press(plat::VK_DOWN), "") << "and Down goes no further";
    EXPECT_EQ(press(plat::VK_UP), "Bran") << "no line typed is kept to come back to";
}

TEST_F(Variants, AmountsAreGroupedWhileTyped) {
    auto* money = Add<UIEditCtrl_Currency>(120, 16);
    Focus(money);
    for (char d = '1'; d <= '7'; ++d) {
        Type(std::string(1, d));
        // Grouping happens in OnProcess, not on the key itself. After the fourth digit "1234"
        // becomes "1,234" and the caret moves from 4 to 5; seven digits and two commas put it at
        // 9.
        money->OnProcess();
    }
    EXPECT_EQ(LangText(), "1,234,567");
    EXPECT_EQ(Caret(), 9);

    const struct {
        std::string text;
        int caret, key;
        std::string after;
    } keys[] = {
        {"1,234,567", 6, plat::VK_BACK, "123,567"}, // behind the ",": the digit before it goes
        {"1,234", 2, plat::VK_BACK, "234"},         // "1" and "," go together
        {"1,234", 1, plat::VK_DELETE, "1,34"},      // Delete skips the ","... then "2" goes
        {"1,234", 0, plat::VK_DELETE, "234"},
    };
    for (const auto& k : keys) {
        money->SetText(k.text.c_str());
        money->m_formattedLength = static_cast<int>(k.text.size());
        lang->SetSelection(k.caret, k.caret);
        // The field must see the key before the input object edits the text, because it adjusts
        // for a comma next to the caret. In "1,234,567" with the caret at 6, Backspace then takes
        // the "4" as well as the comma, leaving the digits 123567.
        money->SendMsg(nullptr, 256, k.key, 0, 0, 0);
        if (k.key == plat::VK_BACK)
            lang->OnCharInput(8, 0);
        else
            lang->OnKeyDown(k.key, 0);
        money->OnProcess();
        // The expected text is grouped again before comparing, so the table may show just what the
        // key removed: "1,34" stands for "134".
        EXPECT_EQ(LangText(), FormatCurrencyDigits(k.after)) << k.text << " at " << k.caret;
    }

    // No digit left: "0" with the caret behind it.
    lang->SetSelection(0, static_cast<int>(LangText().size()));
    lang->OnCharInput(8, 0);
    money->OnProcess();
    EXPECT_EQ(LangText(), "0");
    EXPECT_EQ(Caret(), 1);
    // A digit run beyond 64 bits gives the largest amount.
    EXPECT_EQ(FormatCurrencyDigits(std::string(30, '9')), "9,223,372,036,854,775,807");
    EXPECT_EQ(FormatCurrencyDigits("x12y"), "12");
}

// The six bytes are cut to five, which would leave half of the second Korean character; a space
// takes the place of that half and the length stays 5.
TEST_F(Variants, ACustomFieldCutInsideADoubleByteCharacterEndsWithASpace) {
    auto* custom = Add<UIEditCtrl_Custom>(100, 16);
    custom->m_maxLength = 5;
    custom->SetText(("ab" + K("가") + K("나")).c_str());
    EXPECT_EQ(std::string(custom->GetText()), "ab" + K("가") + " ");
}

// Enter and leaving both arrive as message 6 with the field's id as the first number, so a parent
// can tell fields apart but not the two causes by that number. Enter is not passed on as message
// 0.
TEST_F(Variants, AnIdFieldReportsEnterAndLeaving) {
    auto* id = Add<UIEditCtrlVarId>(100, 16, 812);
    Focus(id);
    id->SendMsg(nullptr, 0, 0, 0, 0, 0);
    g_windowMgr.SetFocus(nullptr); // leaving without a change still reports
    ASSERT_EQ(parent.Count(6), 2);
    for (const auto& s : parent.sent) {
        EXPECT_EQ(s.sender, id);
        EXPECT_EQ(s.a, 812);
    }
    EXPECT_EQ(parent.Count(0), 0);
}

} // namespace
