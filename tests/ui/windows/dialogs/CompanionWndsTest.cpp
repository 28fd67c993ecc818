// The companions' windows made by id: the texts of their value bands, renaming (what is
// refused, what reaches the mode), the feed confirmation they wait on, the automatic-feeding
// request, and deleting the homunculus or dismissing the mercenary.
#include "TalkFixture.h"
#include "WindowPicture.h"

#include "MainScript.h"
#include "Packets.h"
#include "Contents/PetEvolution/PetEvolutionMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/WordFilter.h"
#include "mode/game/ModeMessages.h"
#include "net/Connection.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateItems.h"
#include "ui/controls/UITextButton.h"
#include "ui/windows/item/UIItemCollectionWnd.h"
#include "ui/windows/quest/UIPetEvolutionWnd.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/WindowIds.h"
#include "ui/windows/dialogs/CompanionInfoWnds.h"
#include "ui/windows/menu/UIComboBoxWnd.h"
#include "ui/controls/UIComboBox.h"

#include <algorithm>
#include <string>

namespace talktest {
namespace {

using nettest::Wire;

// Calls the band functions directly, with no window, at the values where the result changes.
// Fullness 10 gives 667 and 11 gives 668, so 10 still belongs to the lower band, while -1 and 101
// fall outside the scale and give 676. Pet intimacy also depends on the job: 15 gives 1022 for job
// 4051 but 672 for job 4053.
TEST(CompanionBands, ValuesReadAsTheirBandsEdgesIncluded) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each fixes the job argument so that PetIntimacyMsg fits the one-argument shape.
        int (*text)(int);
        // The expected result is a message id, not its text, so these rows need no message table.
        int value, msg;
    } cases[] = {
        {"pet fullness", PetFullnessMsg, -1, 676},
        {"pet fullness", PetFullnessMsg, 10, 667},
        {"pet fullness", PetFullnessMsg, 11, 668},
        {"pet fullness", PetFullnessMsg, 100, 671},
        {"pet fullness", PetFullnessMsg, 101, 676},
        {"pet intimacy", [](int v) { return PetIntimacyMsg(v, 0); }, 100, 672},
        {"pet intimacy", [](int v) { return PetIntimacyMsg(v, 0); }, 101, 673},
        {"pet intimacy", [](int v) { return PetIntimacyMsg(v, 0); }, 900, 674},
        {"pet intimacy", [](int v) { return PetIntimacyMsg(v, 0); }, 901, 675},
        {"pet intimacy", [](int v) { return PetIntimacyMsg(v, 0); }, 1001, 676},
        {"pet intimacy, job 4051", [](int v) { return PetIntimacyMsg(v, 4051); }, 15, 1022},
        {"pet intimacy, job 4051", [](int v) { return PetIntimacyMsg(v, 4051); }, 20, 1022},
        {"pet intimacy, job 4051", [](int v) { return PetIntimacyMsg(v, 4051); }, 35, 1021},
        {"pet intimacy, job 4051", [](int v) { return PetIntimacyMsg(v, 4051); }, 41, 672},
        {"pet intimacy, job 4051", [](int v) { return PetIntimacyMsg(v, 4051); }, 101, 673},
        {"pet intimacy, job 4053", [](int v) { return PetIntimacyMsg(v, 4053); }, 15, 672},
        {"homunculus intimacy", HomunIntimacyMsg, 3, 1022},
        {"homunculus intimacy", HomunIntimacyMsg, 4, 1021},
        {"homunculus intimacy", HomunIntimacyMsg, 910, 674},
        {"homunculus intimacy", HomunIntimacyMsg, 911, 675},
        {"homunculus intimacy", HomunIntimacyMsg, -5, 676},
        {"mercenary title", MercTitleMsg, 6017, 1181},
        {"mercenary title", MercTitleMsg, 6027, 1183},
        {"mercenary title", MercTitleMsg, 6046, 1182},
        {"mercenary title", MercTitleMsg, 6047, 1367},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text(c.value), c.msg) << c.what << " " << c.value;
}

// Shared ground for the window tests: global companion state for a pet and a homunculus, a loaded
// word filter, and a connection whose outgoing bytes can be read back. A test makes a window by
// id, drives it with SendMsg or clicks, then looks at the recorded boxes, mode messages, sent
// bytes or the global state.
class CompanionWnds : public TalkWndTest {
  protected:
    // The state must be filled before a test makes its window, as the pet window's name field
    // takes its text from m_szPetName. 88, 113 and 125 are the ids under which the tests make the
    // pet, homunculus and mercenary windows.
    void SetUp() override {
        TalkWndTest::SetUp();
        real.insert({88, 113, 125, 260});
        g_companionState.m_petActorId = 300001;
        g_companionState.m_petJob = 1002;
        g_companionState.m_szPetName = "Ember";
        g_companionState.m_homunId = 300002;
        g_companionState.m_homunStatus.job = 6001;
        g_companionState.m_homunName = "Brann";
        // The file must be written before the filter loads it. Its one entry is what makes the
        // name "grumbler" unacceptable in the rename test.
        folder.Write("data/manner.txt", "grumble#\r\n");
        ASSERT_TRUE(g_wordFilter.Load("manner.txt"));
        // A failed assertion here skips the test body, so no test runs without the connection.
        ASSERT_TRUE(held.Connect(peer));
    }
    // The connection and the word filter are global and outlive the fixture, so both are put back
    // before the base class tears down the rest.
    void TearDown() override {
        CVelConnection::GetInstance().Disconnect();
        g_wordFilter.Clear();
        TalkWndTest::TearDown();
    }
    nettest::Peer peer;
    // Declared after the peer it is connected to, so it is destroyed first.
    nettest::HeldSends held;
};

// The rows show the order of the checks. A name of 24 characters or one with an item tag is
// refused before any question; the filtered word is refused only after the question was confirmed
// with 164; answer 165 just drops the rename. A name of 23 characters is the longest shown to
// pass.
TEST_F(CompanionWnds, ARenameIsRefusedOrAskedThenSentToTheMode) {
    struct Case {
        std::string typed;
        int answer;
        // The boxes expected in order; comparing whole vectors also catches an extra box or a
        // changed order.
        std::vector<std::string> boxes;
        bool sent;
    } cases[] = {
        {std::string(24, 'a'), 164, {GetMsgString(682)}, false},
        {"Mira<ITEML>", 164, {GetMsgString(2812)}, false},
        {"grumbler", 164, {GetMsgString(2931), GetMsgString(2948)}, false},
        {"Tova", 165, {GetMsgString(2931)}, false},
        {std::string(23, 'b'), 164, {GetMsgString(2931)}, true},
    };
    auto* w = Make<UIPetInfoWnd>(88);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->m_nameEdit, nullptr);
    EXPECT_STREQ(w->m_nameEdit->GetText(), "Ember");
    // The accepted rename has to stay the last row: it changes the stored name, and the refused
    // rows expect that name still to be "Ember".
    for (const Case& c : cases) {
        // The mode keeps adding to its records, so they are emptied for each row; otherwise an
        // earlier row's boxes would be counted again.
        mode.sent.clear();
        mode.boxes.clear();
        mode.answer = c.answer;
        w->m_nameEdit->SetText(c.typed.c_str());
        w->SendMsg(nullptr, 6, UIPetInfoWnd::kRenameId, 0, 0, 0);
        // The question carries the name (the pattern is filled through the message formatter).
        std::vector<std::string> boxes = mode.boxes;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. A question that begins with text 2931 is cut back to that text, and the table need
        // not repeat the typed name.
        for (std::string& box : boxes)
            if (box.rfind(GetMsgString(2931), 0) == 0)
                box = GetMsgString(2931);
        EXPECT_EQ(boxes, c.boxes) << c.typed;
        const auto renames = mode.Of(modemsg::kRequest01A5);
        EXPECT_EQ(renames.size(), c.sent ? 1u : 0u) << c.typed;
        // The stored name changes together with the request, without waiting for an answer from
        // the server.
        EXPECT_EQ(g_companionState.m_szPetName, c.sent ? c.typed : "Ember") << c.typed;
        // More than one box on an unsent row means the refusal came after the question, which here
        // is "grumbler". "Tova" has a single box and is not checked for the restored text.
        if (!c.sent && c.boxes.size() > 1) {
            EXPECT_STREQ(w->m_nameEdit->GetText(), "Ember") << "a refused name gives the stored one back";
        }
    }
}

TEST_F(CompanionWnds, TheFeedBoxHoldsThePetWindowUntilItIsAnswered) {
    auto* w = Make<UIPetInfoWnd>(88);
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 39, UIPetInfoWnd::kFeed, 0, 0, 0);
    UIWindow* box = w->PendingFeedBox();
    ASSERT_NE(box, nullptr);
    // While it stands, the window's own buttons do nothing.
    w->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_TRUE(IsOpen(88));
    // Answering the box with 164 sends the pet command and also releases the window at once; no
    // pass over the dead windows is needed before PendingFeedBox returns null.
    box->SendMsg(nullptr, 6, 164, 0, 0, 0);
    const auto commands = mode.Of(modemsg::kPetCommand);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].a, 1);
    EXPECT_EQ(w->PendingFeedBox(), nullptr);
    // The same close message that did nothing above now works, which shows that the standing box
    // was what blocked it.
    w->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_FALSE(IsOpen(88));
}

TEST_F(CompanionWnds, FeedingAndEvolutionAreRefusedWithARedLineWhenTheyCannotBe) {
    auto* w = Make<UIPetInfoWnd>(88);
    ASSERT_NE(w, nullptr);
    // A mail being written holds feeding back.
    ASSERT_NE(g_windowMgr.MakeWindow(kWndZizozCompose), nullptr);
    w->SendMsg(nullptr, 39, UIPetInfoWnd::kFeed, 0, 0, 0);
    EXPECT_EQ(w->PendingFeedBox(), nullptr);
    ASSERT_EQ(windows.m_chatLines.size(), 1u);
    EXPECT_EQ(windows.m_chatLines[0], GetMsgString(2985));
    // The compose window must be gone before feeding is tried again, so the deletion is followed
    // by a pass over the dead windows.
    g_windowMgr.DeleteWindow(kWndZizozCompose);
    g_windowMgr.ProcessDeadWindows();
    w->SendMsg(nullptr, 39, UIPetInfoWnd::kFeed, 0, 0, 0);
    EXPECT_NE(w->PendingFeedBox(), nullptr);
    // Still the one line from the refusal: a feeding that is allowed adds no chat line.
    EXPECT_EQ(windows.m_chatLines.size(), 1u);
    // Declines the box, so that it no longer holds the pet window when evolution is tried next.
    w->PendingFeedBox()->SendMsg(nullptr, 6, 165, 0, 0, 0);

    // Evolution needs the closest intimacy; below it only the red line comes and the list goes.
    windows.m_chatLines.clear();
    // 900 is the last value below the top band, which starts at 901, so this is the nearest
    // refusal.
    g_companionState.m_petIntimacy = 900;
    // Opened by hand so that its closing can be seen when the evolve command is refused.
    ASSERT_NE(g_windowMgr.MakeWindow(kWndComboBoxID), nullptr);
    w->SendMsg(nullptr, 39, UIPetInfoWnd::kEvolve, 5001, 0, 0);
    ASSERT_EQ(windows.m_chatLines.size(), 1u);
    EXPECT_EQ(windows.m_chatLines[0], GetMsgString(2576));
    EXPECT_FALSE(IsOpen(kWndComboBoxID));
    EXPECT_FALSE(IsOpen(kWndPetEvolution));
    EXPECT_TRUE(IsOpen(88));
}

TEST_F(CompanionWnds, AWindowOrItsFeedBoxMayGoFirst) {
    // The window goes while its box stands: the box goes with it, and is never answered to it.
    auto* pet = Make<UIPetInfoWnd>(88);
    ASSERT_NE(pet, nullptr);
    pet->SendMsg(nullptr, 39, UIPetInfoWnd::kFeed, 0, 0, 0);
    // The serial is kept instead of the pointer, because the box is destroyed below and a pointer
    // to it would dangle. The lookup on the next line proves the serial finds the box while it
    // lives.
    const int boxSerial = pet->m_feedBoxSerial;
    ASSERT_NE(g_windowMgr.FindWindowBySerial(boxSerial), nullptr);
    g_windowMgr.DeleteWindow(88);
    EXPECT_FALSE(IsOpen(88));
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.FindWindowBySerial(boxSerial), nullptr);

    // The box goes first (as when every window is removed): the window is not held by it.
    auto* homun = Make<UIHomunInfoWnd>(113);
    ASSERT_NE(homun, nullptr);
    homun->SendMsg(nullptr, 6, UIHomunInfoWnd::kFeedId, 0, 0, 0);
    UIWindow* box = homun->PendingFeedBox();
    ASSERT_NE(box, nullptr);
    // Removes the box without any answer. The window must then see no pending box, accept its
    // close message, and have sent no feeding command.
    g_windowMgr.PostDestroyWindow(box);
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(homun->PendingFeedBox(), nullptr);
    homun->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_FALSE(IsOpen(113));
    EXPECT_TRUE(mode.Of(modemsg::kHomunculusCommand).empty());
}

// The request is 0x02d8 followed by two 32-bit values: 2 for the pet or 3 for the homunculus, then
// the wanted state. The pet's command flips the stored flag, so 1 asks for 0; the homunculus
// window passes on the value that came with the check box's message.
TEST_F(CompanionWnds, AutomaticFeedingIsAskedOfTheServerForEachCompanion) {
    g_companionState.m_petAutoFeed = 1;
    auto* pet = Make<UIPetInfoWnd>(88);
    ASSERT_NE(pet, nullptr);
    pet->SendMsg(nullptr, 39, UIPetInfoWnd::kAutoFeed, 0, 0, 0);
    EXPECT_EQ(held.Sent(), Wire().U16(0x02d8).U32(2).U32(0).bytes) << "on turns off";
    auto* homun = Make<UIHomunInfoWnd>(113);
    ASSERT_NE(homun, nullptr);
    ASSERT_NE(homun->m_autoFeed, nullptr);
    homun->SendMsg(homun->m_autoFeed, 6, UIHomunInfoWnd::kAutoFeedId, 1, 0, 0);
    // Only the second request is expected here, so the comparison relies on the earlier Sent()
    // call having taken the first one's bytes.
    EXPECT_EQ(held.Sent(), Wire().U16(0x02d8).U32(3).U32(1).bytes);
    homun->SendMsg(nullptr, 6, UIHomunInfoWnd::kAutoFeedId, 0, 0, 0);
    EXPECT_TRUE(held.Sent().empty()) << "only the check box itself asks";
}

TEST_F(CompanionWnds, TheHomunculusIsDeletedOnlyWhenTheQuestionIsConfirmed) {
    g_companionState.m_isHomunPresent = 1;
    auto* homun = Make<UIHomunInfoWnd>(113);
    ASSERT_NE(homun, nullptr);
    // The declined answer is tried first, since a confirmed one closes the window and the pointer
    // could not be used again.
    mode.answer = 165;
    homun->SendMsg(nullptr, 6, UIHomunInfoWnd::kDeleteId, 0, 0, 0);
    EXPECT_TRUE(IsOpen(113));
    EXPECT_EQ(g_companionState.m_isHomunPresent, 1);
    mode.answer = 164;
    homun->SendMsg(nullptr, 6, UIHomunInfoWnd::kDeleteId, 0, 0, 0);
    const auto commands = mode.Of(modemsg::kHomunculusCommand);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].a, 2);
    // The presence flag is cleared as soon as the command is sent; the test feeds in no server
    // reply.
    EXPECT_EQ(g_companionState.m_isHomunPresent, 0);
    EXPECT_FALSE(IsOpen(113));
}

TEST_F(CompanionWnds, TheMercenaryIsDismissedOnlyWhenTheQuestionIsConfirmedAndItsSkillsToggle) {
    g_companionState.m_isMercPresent = 1;
    g_companionState.m_mercId = 300003;
    auto* merc = Make<UIMerInfoWnd>(125);
    ASSERT_NE(merc, nullptr);
    // The skill button opens the mercenary's skill list and closes it again.
    for (bool open : {true, false}) {
        // The same button message is sent twice: the first opens window 126, the second closes it.
        merc->SendMsg(nullptr, 6, UIMerInfoWnd::kSkillId, 0, 0, 0);
        EXPECT_EQ(IsOpen(126), open);
    }
    // Opens the skill list a third time, so that the dismissal below has an open list to take down
    // with it.
    merc->SendMsg(nullptr, 6, UIMerInfoWnd::kSkillId, 0, 0, 0);
    struct Case {
        int answer;
        bool dismissed;
    } cases[] = {{165, false}, {164, true}};
    // Declining comes before confirming because the confirmed row closes the window that both rows
    // use.
    for (const Case& c : cases) {
        mode.sent.clear();
        mode.answer = c.answer;
        merc->SendMsg(nullptr, 6, UIMerInfoWnd::kDismissId, 0, 0, 0);
        const auto commands = mode.Of(modemsg::kMercenaryCommand);
        ASSERT_EQ(commands.size(), c.dismissed ? 1u : 0u) << c.answer;
        if (c.dismissed) {
            EXPECT_EQ(commands[0].a, 2);
        }
        EXPECT_EQ(g_companionState.m_isMercPresent, c.dismissed ? 0 : 1) << c.answer;
        EXPECT_EQ(IsOpen(125), !c.dismissed) << c.answer;
        EXPECT_EQ(IsOpen(126), !c.dismissed) << c.answer << ": the skill list goes with it";
    }
    // Puts the global id back, so that 300003 is not left behind for later tests.
    g_companionState.m_mercId = -1;
}

/// How many pixels of a window's drawn picture in a box are dark (text).
int DarkPixels(UIWindow& w, int left, int top, int width, int height) {
    const vel::test::golden::Image picture = vel::test::golden::ComposedPicture(w);
    int dark = 0;
    for (int y = top; y < top + height && y < picture.height; ++y)
        for (int x = left; x < left + width && x < picture.width; ++x)
            dark += (picture.pixels[static_cast<size_t>(y * picture.width + x)] & 0xFFFFFF) < 0x404040 ? 1 : 0;
    return dark;
}

TEST_F(CompanionWnds, TheInformationWindowsDrawTheirLabelsAndValues) {
    g_companionState.m_petLevel = 12;
    auto* pet = Make<UIPetInfoWnd>(88);
    ASSERT_NE(pet, nullptr);
    // The labels at x 100 (rows 24, 44, 69, 89) and the level beside its label.
    EXPECT_GT(DarkPixels(*pet, 100, 24, 30, 12), 0) << "label 407";
    EXPECT_GT(DarkPixels(*pet, 135, 44, 20, 12), 0) << "the level";
    // The command plate under "< Command >": 0xFAE6E6 in the device context's order (red in the
    // low byte), lavender.
    const vel::test::golden::Image petPicture = vel::test::golden::ComposedPicture(*pet);
    // The picture holds red in the high byte, so the device context's 0xFAE6E6 (red E6, green E6,
    // blue FA) reads here as 0xE6E6FA. The pixel is at x 162, y 46.
    EXPECT_EQ(petPicture.pixels[static_cast<size_t>(46 * petPicture.width + 162)] & 0xFFFFFF, 0xE6E6FAu);

    // The status column: seven values right-aligned at x 79 from y 24, 18 apart.
    g_companionState.m_homunStatus.hp = 140;
    g_companionState.m_homunStatus.maxHp = 150;
    auto* homun = Make<UIHomunInfoWnd>(113);
    ASSERT_NE(homun, nullptr);
    // Row 6 starts at y 24 + 18 * 6 = 132. The boxes are 14 high and the rows 18 apart, so text in
    // one row cannot satisfy its neighbour's check. Dark pixels left of x 79 and none from x 80 on
    // show the right alignment.
    for (int i = 0; i < 7; ++i) {
        EXPECT_GT(DarkPixels(*homun, 60, 24 + 18 * i, 19, 14), 0) << "homunculus row " << i;
        EXPECT_EQ(DarkPixels(*homun, 80, 24 + 18 * i, 8, 14), 0) << "right of x 79, row " << i;
    }
    g_companionState.m_isMercPresent = 1;
    g_companionState.m_mercId = 300003;
    auto* merc = Make<UIMerInfoWnd>(125);
    ASSERT_NE(merc, nullptr);
    for (int i = 0; i < 7; ++i)
        EXPECT_GT(DarkPixels(*merc, 60, 24 + 18 * i, 19, 14), 0) << "mercenary row " << i;
    g_companionState.m_isMercPresent = 0;
    g_companionState.m_mercId = -1;
}

TEST_F(CompanionWnds, TheCommandAreaOpensThePetsCommandList) {
    auto* pet = Make<UIPetInfoWnd>(88);
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(pet->m_commandArea, nullptr);
    Click(pet->m_commandArea);
    auto* list = Get<UIComboBoxIDWnd>(kWndComboBoxID);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->m_list, nullptr);
    // The order matters: 595 stands before 594. Without an egg set up there is no evolve line,
    // which the next test finds as a fifth item.
    EXPECT_EQ(list->m_list->m_items,
              (std::vector<std::string>{GetMsgString(592), GetMsgString(593), GetMsgString(595), GetMsgString(594)}));
}

// The evolve line of the pet's command list opens the evolution window for the carried egg and the
// line's pet; a click on a pet's or a material's name there describes that item.
TEST_F(CompanionWnds, TheEvolveCommandOpensTheEvolutionWindowWhoseNamesDescribeTheirItems) {
    constexpr int kEgg = 9001, kEvolved = 9002;
    real.insert({kWndComboBoxID, kWndPetEvolution, kWndItemCollection});
    // The pets' script table: eggs 9001 and 9002 hatch jobs 1001 and 1002.
    vel::test::MainScript(R"(
        function GetPetJTID_by_PetEggITID(egg) return egg - 8000 end
        function GetPetString(job) if job == 1001 then return "Ember pup" end return "Ember hound" end
    )");
    // Two recipe entries for the same pair of eggs, with materials 501 and 1201, which become the
    // two item buttons checked below.
    folder.Write("system/PetEvolutionCln_true.lub", "InsertEvolutionRecipeLGU(9001, 9002, 501, 3)\n"
                                                    "InsertEvolutionRecipeLGU(9001, 9002, 1201, 1)\n"
                                                    "function main() return true, 'good' end\n");
    // Any manager left from before is dropped, so that the new one is created with the recipe file
    // already in place.
    CPetEvolutionMgr::DestroyInstance();
    ASSERT_TRUE(CPetEvolutionMgr::CreateInstance());
    CItemRecord egg;
    egg.SetItemId(kEgg);
    // Matches m_petEggIndex below; this is how the pet's egg is found among the carried items.
    egg.m_index = 5;
    egg.m_count = 1;
    egg.m_isIdentified = 1;
    g_itemState.AddInventoryItem(egg, false);
    g_companionState.m_petEggIndex = 5;
    // Lies in the top band, which starts at 901, so the evolution is not refused.
    g_companionState.m_petIntimacy = 950;

    auto* pet = Make<UIPetInfoWnd>(88);
    ASSERT_NE(pet, nullptr);
    Click(pet->m_commandArea);
    auto* list = Get<UIComboBoxIDWnd>(kWndComboBoxID);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_list->m_items.size(), 5u);
    // The evolved egg 9002 hatches job 9002 - 8000 = 1002, which the script names "Ember hound".
    EXPECT_EQ(list->m_list->m_items[4], FormatMsgText(GetMsgString(2568), {"Ember hound"}));
    // Aims at the middle of the fifth line: four lines of 16 plus 8 gives y 72 inside the list.
    // LocalToScreen then turns both values into screen coordinates in place.
    int x = list->m_list->m_w / 2, y = 16 * 4 + 8;
    list->m_list->LocalToScreen(&x, &y);
    Click(x, y);

    EXPECT_FALSE(IsOpen(kWndComboBoxID));
    EXPECT_FALSE(IsOpen(88)) << "the pet window closes behind it";
    auto* evolution = Get<UIPetEvolutionWnd>(kWndPetEvolution);
    ASSERT_NE(evolution, nullptr);
    EXPECT_EQ(evolution->m_currentEggId, kEgg);
    EXPECT_EQ(evolution->m_evolvedEggId, kEvolved);
    ASSERT_EQ(evolution->m_petButtons.size(), 2u);
    ASSERT_EQ(evolution->m_itemButtons.size(), 2u);

    struct Case {
        UITextButton* button;
        int item;
    } cases[] = {{evolution->m_itemButtons[0], 501},
                 {evolution->m_itemButtons[1], 1201},
                 {evolution->m_petButtons[1], kEvolved}};
    for (const Case& c : cases) {
        // The previous description is removed first, so a window found after the click must have
        // been opened by that click.
        g_windowMgr.DeleteWindow(kWndItemCollection);
        Click(c.button);
        auto* description = Get<UIItemCollectionWnd>(kWndItemCollection);
        ASSERT_NE(description, nullptr) << c.item;
        EXPECT_EQ(description->m_item.GetItemId(), c.item);
        EXPECT_EQ(description->m_item.m_isIdentified, 1) << c.item;
    }
    // The manager is a single shared instance; destroying it keeps this test's recipes from
    // reaching other tests.
    CPetEvolutionMgr::DestroyInstance();
}

} // namespace
} // namespace talktest
