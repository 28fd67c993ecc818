// Item links in a chat line: inserting one, typing around it, removing it with a bracket, the
// caret carried over it, the link limit, two links to one item, the button's click, and the
// sent form.
#include "EditFixture.h"
#include "KeyHeld.h"

#include "platform/window/Window.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/chat/ChatTabs.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/mail/UIZizozComposeWnd.h"
#include "ui/windows/mail/UIZizozEditCtrl3.h"
#include "ui/windows/talk/NpcDialogWnds.h"

namespace {

// Item 501, not equipment, no slots: location "00000", flag "0", id "85", view "&00", four cards.
const std::string kDraughtTag = "<ITEML>00000085&00(00(00(00(00</ITEML>";

class ItemTag : public EditFixture {
  protected:
    void SetUp() override {
        EditFixture::SetUp();
        edit = Add<UIChatEditCtrl>(300, 16, 467); // a whisper input takes links
        Focus(edit);
    }
    std::vector<UIItemTagButton*> Buttons() const {
        std::vector<UIItemTagButton*> out;
        for (UIWindow* c : edit->Children())
            if (auto* b = dynamic_cast<UIItemTagButton*>(c))
                out.push_back(b);
        return out;
    }
    std::string Sent() const { return edit->m_tagCtrl ? edit->m_tagCtrl->m_convertedText : ""; }
    UIChatEditCtrl* edit = nullptr;
};

TEST_F(ItemTag, ALinkIsInsertedTypedAroundAndSentAsItsTag) {
    Type("hi ");
    edit->InsertItemLink(Item(501));
    EXPECT_EQ(LangText(), "hi <Healing Draught>");
    EXPECT_EQ(Caret(), 20);
    auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetCaption(), "<Healing Draught>");
    EXPECT_EQ(buttons[0]->m_toolTip, "<Healing Draught>");
    EXPECT_EQ(buttons[0]->m_id, 441);
    EXPECT_EQ(buttons[0]->m_item.GetItemId(), 501);
    Type(" ok");
    edit->OnDraw();
    EXPECT_EQ(Sent(), "hi " + kDraughtTag + " ok");
    // Over the "<": "hi " is 18 pixels, and 2 more; one above the text line.
    EXPECT_EQ(buttons[0]->m_x, 20);
    EXPECT_EQ(buttons[0]->m_y, 1);
}

TEST_F(ItemTag, BackspaceBehindTheLinkRemovesItWhole) {
    Type("hi ");
    edit->InsertItemLink(Item(501));
    edit->OnDraw();
    lang->OnCharInput(8, 0);
    edit->OnDraw();
    EXPECT_EQ(LangText(), "hi ");
    EXPECT_EQ(Caret(), 3);
    EXPECT_TRUE(Buttons().empty());
    edit->OnDraw();
    EXPECT_EQ(edit->m_tagCtrl, nullptr); // no link left: the tag control goes
}

TEST_F(ItemTag, TheCaretIsCarriedOverALink) {
    Type("hi ");
    edit->InsertItemLink(Item(501));
    Type(" yo"); // the link from 3 to 20
    edit->OnDraw();
    for (int i = 0; i < 4; ++i)
        Key(plat::VK_LEFT); // 19: entered from the right
    edit->OnDraw();
    EXPECT_EQ(Caret(), 3);
    Key(plat::VK_RIGHT); // 4: entered from the left
    edit->OnDraw();
    EXPECT_EQ(Caret(), 20);
    EXPECT_EQ(LangText(), "hi <Healing Draught> yo");
}

TEST_F(ItemTag, ALinkScrolledOutOnTheLeftHasItsButtonOffTheControl) {
    edit->Resize(120, 16);
    edit->InsertItemLink(Item(501));
    for (int i = 0; i < 20; ++i) {
        Type("x");
        edit->OnDraw();
    }
    ASSERT_GT(edit->m_scrollOffset, 0);
    EXPECT_EQ(Buttons().at(0)->m_x, 1000);
}

TEST_F(ItemTag, AFourthLinkIsRefused) {
    for (int i = 0; i < 4; ++i) {
        edit->InsertItemLink(Item(i % 2 ? 502 : 501));
        edit->OnDraw();
    }
    EXPECT_EQ(LangText(), "<Healing Draught><Velmor Tonic><Healing Draught>");
    EXPECT_EQ(Buttons().size(), 3u);
    EXPECT_EQ(Sent(), kDraughtTag + "<ITEML>00000086&00(00(00(00(00</ITEML>" + kDraughtTag);
}

TEST_F(ItemTag, TwoLinksToOneItemAreToldApartByTheirOrder) {
    edit->InsertItemLink(Item(501));
    Type(" and ");
    edit->InsertItemLink(Item(501));
    edit->OnDraw();
    EXPECT_EQ(Sent(), kDraughtTag + " and " + kDraughtTag);
    lang->OnCharInput(8, 0); // the second one's ">"
    edit->OnDraw();
    EXPECT_EQ(LangText(), "<Healing Draught> and ");
    auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 1u);
    edit->OnDraw();
    EXPECT_EQ(buttons[0]->m_x, 2); // the first link's button stays, over the first link
    EXPECT_EQ(Sent(), kDraughtTag + " and ");
}

TEST_F(ItemTag, OnlyTheChatInputsTakeLinksAndATooLongLineIsRefused) {
    auto* other = Add<UIChatEditCtrl>(300, 16, 600);
    Focus(other);
    Type("x");
    other->InsertItemLink(Item(501));
    EXPECT_EQ(LangText(), "x");
    other->OnDraw();
    EXPECT_EQ(other->m_tagCtrl, nullptr);

    Focus(edit);
    edit->m_maxLength = 20; // "hi " and 17 bytes of caption do not fit
    Type("hi x");
    edit->InsertItemLink(Item(501));
    EXPECT_EQ(LangText(), "hi x");
    EXPECT_TRUE(Buttons().empty());
}

TEST_F(ItemTag, AClickShowsTheItemAndShiftClickLinksItAgain) {
    edit->InsertItemLink(Item(501));
    edit->OnDraw();
    UIItemTagButton* b = Buttons().at(0);
    // The parent edit answers 98 itself; watch what the button sends it.
    struct Watch : UIWindow {
        intptr_t SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t c, intptr_t) override {
            if (msg == 98)
                seen.push_back({a, reinterpret_cast<const CItemRecord*>(c)});
            return 0;
        }
        std::vector<std::pair<intptr_t, const CItemRecord*>> seen;
    } watch;
    UIWindow* owner = b->m_parent;
    b->m_parent = &watch;
    b->OnLBtnDown(3, 3);
    b->OnLBtnUp(3, 3);
    b->m_parent = owner;
    ASSERT_EQ(watch.seen.size(), 1u);
    EXPECT_EQ(watch.seen[0].first, 441);
    EXPECT_EQ(watch.seen[0].second, &b->m_item);

    // With Shift held the item goes into the focused chat input once more.
    {
        vel::test::KeyHeld shift(plat::VK_SHIFT);
        b->OnLBtnDown(3, 3);
    }
    EXPECT_EQ(LangText(), "<Healing Draught><Healing Draught>");
    EXPECT_EQ(Buttons().size(), 2u);
}

// The chat window's history boxes carry the input's control id too: a Shift+click with the main
// chat line focused links the item into that line, not into a box.
TEST_F(ItemTag, AShiftClickLinksTheItemIntoTheMainChatLine) {
    // Two tabs, each with its history box below the chat window.
    chat::AttachedTabs().clear();
    for (const char* name : {"General", "Battle"}) {
        ChatTabInfo tab;
        tab.name = name;
        chat::AppendTab(true, tab);
    }
    RegisterWindowClass("UINewChatWnd", [](int) -> UIWindow* { return new UINewChatWnd(); });
    auto* chat = dynamic_cast<UINewChatWnd*>(g_windowMgr.MakeWindow(1));
    ClearWindowClasses();
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->m_chatEdit, nullptr);
    chat->ToggleInput(); // what Enter does: the chat line opens with the focus
    ASSERT_EQ(g_windowMgr.GetFocus(), chat->m_chatEdit);
    Type("look ");
    InsertItemLinkAtFocus(Item(501));
    chat->m_chatEdit->OnDraw();
    EXPECT_EQ(LangText(), "look <Healing Draught>");
    ASSERT_NE(chat->m_chatEdit->m_tagCtrl, nullptr);
    EXPECT_EQ(chat->m_chatEdit->m_tagCtrl->m_convertedText, "look " + kDraughtTag);
    g_windowMgr.DeleteWindow(1);
    chat::AttachedTabs().clear();
}

TEST_F(ItemTag, MailAndNpcLinesTakeLinksIntoTheirOwnWindows) {
    RegisterWindowClass("UIZizozComposeWnd", [](int) -> UIWindow* { return new UIZizozComposeWnd(); });
    RegisterWindowClass("UINpcTextEditDialogWnd",
                        [](int) -> UIWindow* { return new UINpcTextEditDialogWnd(); });
    auto* mail = dynamic_cast<UIZizozComposeWnd*>(g_windowMgr.MakeWindow(264));
    auto* npc = dynamic_cast<UINpcTextEditDialogWnd*>(g_windowMgr.MakeWindow(100));
    ClearWindowClasses();
    ASSERT_NE(mail, nullptr);
    ASSERT_NE(npc, nullptr);

    // The mail body (at 15, 81): the button goes to the mail window, after "hello" on line 0.
    Focus(mail->m_bodyEdit);
    Type("hello");
    mail->AddItemLink(Item(501));
    mail->OnDraw();
    EXPECT_EQ(LangText(), "hello<Healing Draught>");
    ASSERT_NE(mail->m_itemTags, nullptr);
    EXPECT_EQ(mail->m_itemTags->m_convertedText, "hello" + kDraughtTag);
    UIItemTagButton* b = mail->m_itemTags->m_tags.front().button;
    EXPECT_EQ(b->m_parent, mail);
    EXPECT_EQ(b->m_x, 15 + 30 + 2);
    EXPECT_EQ(b->m_y, 81);
    // A link on the body's second line stands one body line height below its top.
    auto* body = dynamic_cast<UIEditCtrl3*>(mail->m_bodyEdit);
    ASSERT_NE(body, nullptr);
    ASSERT_GE(body->m_h, 40);
    body->m_lineHeight = 20;
    mail->m_itemTags->SetLines({"first line ", "second"});
    mail->m_itemTags->OnTagHook(b, "first line sec", 0);
    EXPECT_EQ(b->m_y, 81 + 20);
    body->m_lineHeight = UIEditCtrl3::kDefaultLineHeight;
    mail->OnDraw();
    EXPECT_EQ(b->m_y, 81);
    // Shift+click on it with the body focused links the item there again.
    {
        vel::test::KeyHeld shift(plat::VK_SHIFT);
        b->OnLBtnDown(2, 2);
    }
    EXPECT_EQ(LangText(), "hello<Healing Draught><Healing Draught>");

    // The NPC line (at 15, 22): after "hey " and one below the line's top.
    Focus(npc->m_edit);
    Type("hey ");
    npc->InsertItemLink(Item(502));
    npc->OnDraw();
    ASSERT_NE(npc->m_itemTag, nullptr);
    EXPECT_EQ(npc->m_itemTag->m_convertedText, "hey <ITEML>00000086&00(00(00(00(00</ITEML>");
    UIItemTagButton* nb = npc->m_itemTag->m_tags.front().button;
    EXPECT_EQ(nb->m_parent, npc);
    EXPECT_EQ(nb->m_x, 15 + 24 + 2);
    EXPECT_EQ(nb->m_y, 23);
    g_windowMgr.m_focus = nullptr;
    g_windowMgr.RemoveAllWindows();
}

TEST(ItemTagPayload, TheTagControlWritesTheCodecsPayload) {
    ClearItemTables();
    ItemDescTable()[1201].identifiedName = "Velmor Blade";
    CItemRecord r;
    r.SetItemId(1201);
    r.m_type = 4;
    r.m_location = 16;
    r.m_refiningLevel = 7;
    r.SetCard(4001, 0);
    r.m_isIdentified = 1;
    EXPECT_EQ(UIItemTagCtrl::EncodeBase62(5), "05");
    EXPECT_EQ(CTagCodec::EncodeItemLinkPayload(r), "0000g1jn%07&00(12x(00(00(00");
    ClearItemTables();
}

} // namespace

// A link that does not fit behind the typed words opens the body's next line, and its button
// stands on that line, also where the service tags its texts with a charset: the lines are laid
// out behind the tag, the text before the link is not.
TEST_F(ItemTag, AMailLinkWrappedToTheNextLineHasItsButtonThereWithOrWithoutACharsetTag) {
    RegisterWindowClass("UIZizozComposeWnd", [](int) -> UIWindow* { return new UIZizozComposeWnd(); });
    for (const bool tags : {false, true}) {
        SCOPED_TRACE(tags ? "charset tags" : "no tags");
        g_charsetTagsOn = tags;
        auto* mail = dynamic_cast<UIZizozComposeWnd*>(g_windowMgr.MakeWindow(264));
        ASSERT_NE(mail, nullptr);
        auto* body = dynamic_cast<UIEditCtrl3*>(mail->m_bodyEdit);
        ASSERT_NE(body, nullptr);
        Focus(body);
        // Words that leave less room on the first line than the caption needs.
        const int perLine = (body->m_w - 6) / kCharWidth;
        Type(std::string(static_cast<size_t>(perLine - 12), 'a'));
        mail->AddItemLink(Item(501));
        body->OnDraw(); // the body lays its lines out as it draws; the mail window reads them
        mail->OnDraw();
        ASSERT_GE(body->m_wrappedLines.size(), 2u);
        ASSERT_EQ(body->m_wrappedLines[1].rfind("<Healing Draught>", 0), 0u) << "the caption opens line 1";
        ASSERT_NE(mail->m_itemTags, nullptr);
        UIItemTagButton* b = mail->m_itemTags->m_tags.front().button;
        EXPECT_EQ(b->m_y, body->m_y + body->m_lineHeight);
        EXPECT_EQ(b->m_x, body->m_x + 2);
        Focus(nullptr);
        g_windowMgr.RemoveAllWindows();
        g_charsetTagsOn = false;
    }
    ClearWindowClasses();
}
