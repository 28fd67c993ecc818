/*
 * Connects edit controls to a text input object and a recording parent, so that tests can type
 * into them and read the result without a real window. SetUp installs the input object and the
 * measuring function as globals, and TearDown removes them after the controls are gone. A test
 * adds a control, gives it the focus and then types: characters and keys go to the input object,
 * not to the control, and the text and caret are read back from there.
 */
#pragma once
// Edit-control tests: a text input object, the window manager's focus, fixed text widths (6 pixels
// a byte, so every position is worked by hand) and a manual clock in the caret's visible half.
#include "app/ClientInfo.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/Input.h"
#include "ui/TextMeasure.h"
#include "ui/UIWindow.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/// A parent that notes the messages its children send it.
struct MessageSpy : UIWindow {
    struct Sent {
        UIWindow* sender;
        int msg;
        intptr_t a, b, c, d;
    };
    // The message is recorded and goes no further, so the parent never acts on it, and a child
    // that looks at the result gets 0.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        sent.push_back({sender, msg, a, b, c, d});
        return 0;
    }
    int Count(int msg) const {
        int n = 0;
        for (const Sent& s : sent)
            n += s.msg == msg;
        return n;
    }
    std::vector<Sent> sent;
};

class EditFixture : public ::testing::Test {
  protected:
    static constexpr int kCharWidth = 6;

    void SetUp() override {
        plat::codepage::SetCurrent(949);
        g_codePage = 949;
        g_serviceType = 0;
        g_charsetTagsOn = false;
        plat::ResetKeyStates();
        lang = std::make_unique<CLanguage>();
        g_language = lang.get();
        // The font arguments are ignored: five bytes are 30 pixels wide and one double-byte
        // character is 12, whatever the font.
        SetTextMeasureForTests([](const char*, int len, int, int, int) {
            return UITextExtent{len * kCharWidth, 12};
        });
        plat::SetManualClock(true, 1000); // 1000 / 500 is even: the caret's visible half
        parent.Create(400, 200);
        ClearItemTables();
        auto& t = ItemDescTable();
        t[501].identifiedName = "Healing Draught";
        t[502].identifiedName = "Velmor Tonic";
        t[1201].identifiedName = "Eastreach Blade";
    }
    void TearDown() override {
        // The focus goes first because the next line destroys the controls it may point to. It is
        // assigned directly, since SetFocus(nullptr) would make some fields report that they were
        // left.
        g_windowMgr.m_focus = nullptr;
        parent.DeleteAllChildren();
        g_language = nullptr;
        SetTextMeasureForTests(nullptr);
        plat::SetManualClock(false);
        ClearItemTables();
        g_codePage = 0;
    }

    // The parent owns the control from AddChild on and TearDown deletes it, so a test must not
    // delete the pointer it gets.
    template <class T> T* Add(int w, int h, int id = 522) {
        auto* c = new T();
        c->Create(w, h);
        c->m_id = id;
        parent.AddChild(c);
        return c;
    }
    void Focus(UIWindow* w) { g_windowMgr.SetFocus(w); }
    /// Types code-page bytes one character message at a time (two-byte characters whole).
    void Type(const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            // Without the unsigned cast a lead byte could be negative where char is signed, and
            // the test against 0x80 would miss it. A pair is sent with the lead byte low and the
            // second byte in bits 8 to 15, so B0 A1 becomes 0xA1B0. A high byte at the very end
            // has no partner and goes alone.
            const auto b = static_cast<unsigned char>(text[i]);
            if (b >= 0x80 && i + 1 < text.size()) {
                lang->OnCharInput(b | static_cast<unsigned char>(text[i + 1]) << 8, 0);
                ++i;
            } else {
                lang->OnCharInput(b, 0);
            }
        }
    }
    void Key(int vk) { lang->OnKeyDown(vk, 0); }
    std::string LangText() const { return lang->m_text; }
    int Caret() const {
        int c = 0;
        lang->GetSelection(nullptr, &c);
        return c;
    }
    static CItemRecord Item(int id, int type = 0) {
        CItemRecord r;
        r.SetItemId(id);
        r.m_type = type;
        r.m_isIdentified = 1;
        return r;
    }

    std::unique_ptr<CLanguage> lang;
    MessageSpy parent;
};
