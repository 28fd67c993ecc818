// The battlefield queue windows made by id through the window manager on a 1024 x 768 screen,
// with the generated client folder's pictures and message texts: what they show (golden images),
// the checks and questions before an application, the requests their buttons send to a loopback
// server, and the count-down of the call to enter.
#include "GameStateFixture.h"
#include "Golden.h"
#include "ModalAnswer.h"
#include "MsgStrings.h"
#include "Packets.h"
#include "PakFixture.h"
#include "StandInSpies.h"
#include "UiPictures.h"
#include "WindowPicture.h"
#include "WindowTest.h"
#include "app/StringHelpers.h"

#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "app/ClientInfo.h"
#include "base/MsgFormat.h"
#include "data/tables/MapPropertyMgr.h"
#include "data/tables/MsgString.h"
#include "mkclient/ControlData.h"
#include "mkclient/EntryQueueData.h"
#include "mkclient/EntryQueueTexts.h"
#include "mkclient/LoginData.h"
#include "mkclient/UiData.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"
#include "state/GameStateParty.h"
#include "state/GuildInfo.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/entryqueue/UIEntryQueueHelpWnd.h"
#include "ui/windows/entryqueue/UIEntryQueueListBox.h"
#include "ui/windows/entryqueue/UIEntryQueueRequestWnd.h"
#include "ui/windows/entryqueue/UIEntryQueueStandByWnd.h"
#include "ui/windows/entryqueue/UIEntryQueueWnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using plat::codepage::K;
using namespace vel::test;

// The button ids of the message boxes: a test sets one as mode.m_answer, or sends it to the open
// box itself.
constexpr int kYes = 164, kNo = 165;

/// A message text as the client holds it (code page bytes).
std::string Msg(int id) { return K(mkclient::EntryQueueMessages().at(id)); }

/// A 24-byte name field.
Bytes Name(const std::string& name) {
    Bytes b(name.begin(), name.end());
    // The resize pads with zeros. It would cut a name of more than 24 bytes and leave no closing
    // zero; the names used here are shorter.
    b.resize(24, 0);
    return b;
}
// Joins the parts in order, so that a packet can be spelled as its id bytes, low byte first,
// followed by its fields: {0xd9, 0x08} stands for packet 0x08d9.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Gives each test four known queues, a new queue manager and a mode that answers message boxes by
// itself. Tests drive the windows with messages and mouse calls, feed server packets straight to
// the manager, and read back the boxes shown and the bytes sent.
class EntryQueueWnds : public vel::test::StandInWindowTest {
  protected:
    EntryQueueWnds() : StandInWindowTest(10000) {}

    void SetUp() override {
        StandInWindowTest::SetUp();
        // The status ids and the guild record are global and outlive a test, so they are cleared
        // here and again in TearDown.
        CGameMode::s_statusIds.clear();
        g_guildInfo.Reset();
        std::vector<mkclient::UiFile> files = mkclient::UiFiles();
        AddPictures(files, mkclient::ControlPictureFiles());
        AddUnderUiFolder(files, mkclient::LoginPictureFiles());
        AddPictures(files, mkclient::EntryQueuePictureFiles());
        WriteUiFolder(files, 2162, mkclient::EntryQueueMessages());

        // The queue windows are the client's own; every other window a recording spy.
        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            // Request must keep an id between StandBy and Help: the range lets it through without
            // naming it, and an id outside the range would turn it into a spy.
            if (id != kWndEntryQueue && (id < kWndEntryQueueStandBy || id > kWndEntryQueueHelp))
                return nullptr;
            // The id's row names the class, and the class's maker returns a bare pointer that is
            // owned from here on. Neither lookup is checked, so an id let through above needs its
            // row in the table.
            return std::unique_ptr<UIWindow>(FindWindowClass(FindWindowIdRow(id)->className)(0));
        };

        // A manager left over from elsewhere goes first, so that the selection and the applied
        // flag start anew.
        CEntryQueueMgr::DestroyInstance();
        ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
        mgr = g_entryQueueMgr;
        // The four queues cover the four level rules: 2 is "at least 60", 3 the range 80 to 99, 1
        // "at most 50" and 0 no limit. Queue 5 repeats the display name of queue 1, and queue 8
        // has teams of unequal size and a picture name with no file meant for it.
        AddQueue(1, "velmor_arena", "Velmor Arena", 5, 5, 2, 60, 0, "velmor_arena.bmp");
        AddQueue(2, "ashgrove_field", "Ashgrove Field", 10, 10, 3, 80, 99, "ashgrove_field.bmp");
        AddQueue(5, "thornwick_keep", "Velmor Arena", 3, 3, 1, 50, 0, "");
        AddQueue(8, "eastreach_plain", "Eastreach Plain", 7, 9, 0, 0, 0, "no_such_picture.bmp");
        // No is the standing answer, so a test that wants a request sent has to choose Yes.
        mode.m_answer = kNo;
    }
    // The windows go first, while the queue manager, the map table and the connection they may use
    // still exist. The base class is taken down last.
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        CEntryQueueMgr::DestroyInstance();
        CMapPropertyMgr::DestroyInstance();
        CVelConnection::GetInstance().Disconnect();
        g_guildInfo.Reset();
        CGameMode::s_statusIds.clear();
        StandInWindowTest::TearDown();
    }
    // Adds one queue straight to the global list, as if the server had described it. The reward
    // and goal texts are derived from the team size and the shown name, which lets the tests tell
    // one queue's details from another's.
    static void AddQueue(int32_t id, const char* name, const char* shown, int team, int opponents,
                         uint8_t rule, int level1, int level2, const char* picture) {
        auto q = std::make_unique<EntryQueueInfo>();
        // Clears the fields not set below too. This is allowed only as long as EntryQueueInfo
        // stays plain data: a member with a constructor, such as a string, would be broken by it.
        std::memset(q.get(), 0, sizeof *q);
        q->id = id;
        std::snprintf(q->name, sizeof q->name, "%s", name);
        std::snprintf(q->displayName, sizeof q->displayName, "%s", shown);
        q->teamSize = team;
        q->opponentSize = opponents;
        q->levelRule = rule;
        q->levelValue1 = level1;
        q->levelValue2 = level2;
        std::snprintf(q->rewardWin, sizeof q->rewardWin, "%d badges", team);
        std::snprintf(q->rewardDraw, sizeof q->rewardDraw, "1 badge");
        std::snprintf(q->rewardLose, sizeof q->rewardLose, "a Healing Draught");
        std::snprintf(q->goal, sizeof q->goal, "Hold %s.", shown);
        std::snprintf(q->pictureFile, sizeof q->pictureFile, "%s", picture);
        // The list owns the record, so pointers taken from it with get() last until the entry is
        // removed. A second queue with an id already present would not replace the first.
        g_entryQueueList.emplace(id, std::move(q));
    }
    // A closed window can still be found by its id while it waits in the dead list, so being found
    // is not enough to count as open.
    static bool IsOpen(int id) {
        UIWindow* w = g_windowMgr.GetWindow(id);
        const auto& dead = g_windowMgr.m_deadList;
        return w && std::find(dead.begin(), dead.end(), w) == dead.end();
    }
    // The cast gives null for a window of another class, a spy for instance, which is why the
    // callers check the result.
    static UIEntryQueueWnd* OpenQueueWnd() {
        return dynamic_cast<UIEntryQueueWnd*>(g_windowMgr.MakeWindow(kWndEntryQueue));
    }
    static ::testing::AssertionResult Matches(const char* name, UIWindow* w) {
        return golden::MatchesGolden(std::string("ui/windows/entryqueue/golden/") + name + ".png",
                                     golden::ComposedPicture(*w), golden::UsedFontFiles());
    }
    /// The lines of a text viewer.
    static std::vector<std::string> Lines(const UITextViewer* viewer) {
        return viewer ? viewer->m_items : std::vector<std::string>{"(no viewer)"};
    }
    /// Connects to the loopback server; what the client sends then waits in its holding queue.
    void Connect() { ASSERT_TRUE(held.Connect(peer)); }
    /// What was sent since the last call.
    Bytes Sent() { return held.Sent(); }
    /// The opening of the boxes shown since the last call: text and caption.
    std::vector<std::string> Boxes() {
        std::vector<std::string> out;
        // A box is recorded as text, caption and more, split by '|'. The inner find gives the
        // first bar and the outer one the second, so "a|b|c" becomes "a|b". With fewer than two
        // bars the whole string is kept.
        for (const std::string& b : mode.m_boxes)
            out.push_back(b.substr(0, b.find('|', b.find('|') + 1)));
        mode.m_boxes.clear();
        return out;
    }
    // Builds the form that Boxes() returns, for comparing a whole list at once.
    static std::string Box(const std::string& text) { return text + "|" + std::string(BoxTitle()); }

    ModalAnswerMode mode;
    nettest::Peer peer;
    // Another name for the global manager, not an owner; it must not be used once TearDown has
    // destroyed the instance.
    CEntryQueueMgr* mgr = nullptr;
    // Declared after peer and therefore destroyed before it, so the server side is still there
    // when the held connection goes.
    nettest::HeldSends held;
};

} // namespace

TEST_F(EntryQueueWnds, GoldenImages) {
    UIEntryQueueWnd* queues = OpenQueueWnd();
    ASSERT_NE(queues, nullptr);
    EXPECT_TRUE(Matches("queue", queues));
    // The release reports the line already selected, not the one under the pointer: (1, 1) lies in
    // the first line, yet the second queue is shown.
    queues->m_listBox->m_selected = 1;
    queues->m_listBox->OnLBtnUp(1, 1);
    EXPECT_TRUE(Matches("queue_second", queues));

    auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(g_windowMgr.MakeWindow(kWndEntryQueueStandBy));
    ASSERT_NE(standBy, nullptr);
    standBy->SetQueueInfo("ashgrove_field", 20, 7);
    EXPECT_TRUE(Matches("standby", standBy));

    auto* request = dynamic_cast<UIEntryQueueRequestWnd*>(g_windowMgr.MakeWindow(kWndEntryQueueRequest));
    ASSERT_NE(request, nullptr);
    // One frame is run before the picture is taken, because the first frame already counts a step
    // and sets the count-down text.
    request->OnProcess();
    EXPECT_TRUE(Matches("request", request));

    UIWindow* help = g_windowMgr.MakeWindow(kWndEntryQueueHelp);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(Matches("help", help));
}

TEST_F(EntryQueueWnds, TheQueueWindowListsTheQueuesAndShowsThePickedLine) {
    UIEntryQueueWnd* w = OpenQueueWnd();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_w, 350);
    EXPECT_EQ(w->m_h, 350);
    EXPECT_EQ(w->m_listBox->m_items,
              (std::vector<std::string>{"Velmor Arena", "Ashgrove Field", "Eastreach Plain"}))
        << "a display name shared with an earlier queue gives no line of its own";
    ASSERT_NE(mgr->selectedQueue, nullptr);
    EXPECT_EQ(mgr->selectedQueue->id, 1) << "opening selects the first queue";

    const struct {
        int line;
        int32_t id;
        std::vector<std::string> values;
    } cases[] = {
        {1,
         2,
         {"Ashgrove Field", "Hold Ashgrove Field.", "10 VS 10", "Base LV 80 ~ 99", "10 badges", "1 badge",
          "a Healing Draught"}},
        {2,
         8,
         {"Eastreach Plain", "Hold Eastreach Plain.", "7 VS 9", K("제한 없음"), "7 badges", "1 badge",
          "a Healing Draught"}},
        {0,
         1,
         {"Velmor Arena", "Hold Velmor Arena.", "5 VS 5", K("Base LV 60 이상"), "5 badges", "1 badge",
          "a Healing Draught"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        w->m_listBox->OnLBtnDown(5, c.line * w->m_listBox->m_lineHeight + 3);
        w->m_listBox->OnLBtnUp(5, 3);
        ASSERT_NE(mgr->selectedQueue, nullptr);
        EXPECT_EQ(mgr->selectedQueue->id, c.id);
        EXPECT_EQ(w->GetSelectedLine(), c.line);
        // Labels take the texts from 2139 on and stand 20 pixels apart, so row 3 lies at y = 165 +
        // 60 = 225. A value starts 5 pixels after its label, whose width depends on the text.
        for (int i = 0; i < UIEntryQueueWnd::kRowCount; ++i) {
            const UIStaticText* label = w->m_labels[i];
            const UIStaticText* value = w->m_values[i];
            EXPECT_EQ(label->m_shownText, Msg(2139 + i));
            EXPECT_EQ(label->m_x, 157);
            EXPECT_EQ(label->m_y, 165 + 20 * i);
            EXPECT_EQ(value->m_shownText, c.values[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(value->m_x, 157 + label->m_w + 5) << "beside its label";
            EXPECT_EQ(value->m_y, label->m_y);
            EXPECT_EQ(value->m_h, 25);
        }
    }
    // The rule "at most" belongs to the queue hidden behind the shared name; shown directly it reads so.
    w->ShowDetails(g_entryQueueList.at(5).get());
    EXPECT_EQ(w->m_values[3]->m_shownText, K("Base LV 50 이하"));
    // The line of the shared name stays with the earlier queue, whatever the details show. The
    // lines are 0 to 2, so 3 is the first with no queue.
    EXPECT_EQ(w->m_listBox->GetQueueId(0), 1);
    EXPECT_EQ(w->m_listBox->GetQueueId(3), -1);

    // A press outside the lines leaves no selection, and the release then tells nothing.
    w->m_listBox->OnLBtnDown(5, 200);
    w->m_listBox->OnLBtnUp(5, 200);
    // Queue 5 was selected by ShowDetails above; a release without a line keeps that selection and
    // does not clear it.
    EXPECT_EQ(mgr->selectedQueue->id, 5);

    // Opened again, the window starts from the first queue.
    ASSERT_TRUE(g_windowMgr.DeleteWindow(kWndEntryQueue));
    // The deleted window waits in the dead list until this call. Without it the next opening could
    // meet the old window and its old selection.
    g_windowMgr.ProcessDeadWindows();
    w = OpenQueueWnd();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(mgr->selectedQueue->id, 1);
    EXPECT_EQ(w->GetSelectedLine(), 0);
}

TEST_F(EntryQueueWnds, AnEmptyListSelectsNothingAndAppliesNothing) {
    Connect();
    // Emptied before the window opens, while nothing has been selected yet; clearing the list
    // later would leave the selection pointing at a freed record.
    g_entryQueueList.clear();
    UIEntryQueueWnd* w = OpenQueueWnd();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->m_listBox->m_items.empty());
    EXPECT_EQ(mgr->selectedQueue, nullptr);
    for (const UIStaticText* value : w->m_values)
        EXPECT_EQ(value->m_shownText, "");
    // Leadership and the answer Yes are set so that a question, if one were asked, would be
    // accepted and lead to a request.
    g_partyState.m_isPartyLeader = 1;
    mode.m_answer = kYes;
    for (int button : {0, 1, 2})
        w->SendMsg(nullptr, 6, button, 0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    for (const std::string& box : Boxes())
        EXPECT_EQ(box.find("VS"), std::string::npos) << "no question: " << box;
}

// The checks run in their order and the first that fails says why; past them comes the question.
TEST_F(EntryQueueWnds, ApplicationChecksAndQuestions) {
    ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    // Only the account id and the offline flag are set; the checks tested here need no more of a
    // member.
    auto member = [](int accountId, int offline) {
        CPartyMemberInfo m;
        m.m_accountId = accountId;
        m.m_bOffline = offline;
        return m;
    };
    // The online members come first: party(6, 3, 1) makes nine entries, of which 0 to 5 are online
    // and 6 to 8 offline.
    auto party = [&](int online, int offline, int leader) {
        g_partyState.m_partyList.clear();
        for (int i = 0; i < online + offline; ++i)
            g_partyState.m_partyList.push_back(member(100 + i, i >= online));
        g_partyState.m_isPartyLeader = leader;
    };
    auto guild = [](int id, int master, int online) {
        g_guildInfo.m_nGuildId = id;
        g_guildInfo.m_bIsMaster = master;
        g_guildInfo.m_nOnlineCount = online;
    };
    const std::string question = "Velmor Arena ";
    // Queue 1 is selected on opening, with a team size of 5. Six members online are refused and
    // five pass, even with three more offline, so only those online count. The same limit holds
    // for the guild. Buttons 0, 1 and 2 apply alone, as a party and as a guild.
    const struct {
        const char* what;
        int button;
        std::function<void()> set;
        std::string box;
    } cases[] = {
        {"alone", 0, [] {}, question + Msg(2146)},
        {"alone on a battlefield map", 0, [] { CMapPropertyMgr::GetInstance()->SetProperty(0, 19, 1); },
         Msg(2155)},
        {"guild while waiting after a battlefield", 2, [] { CGameMode::s_statusIds.push_back(668); },
         Msg(2156)},
        {"party without a party", 1, [] {}, Msg(2157)},
        {"party not led", 1, [&] { party(2, 0, 0); }, Msg(2158)},
        {"party with one online member too many", 1, [&] { party(6, 3, 1); }, Msg(2159)},
        {"party of the team size online", 1, [&] { party(5, 3, 1); }, question + Msg(2147)},
        {"guild without a guild", 2, [] {}, Msg(2160)},
        {"guild not its master", 2, [&] { guild(3, 0, 1); }, Msg(2161)},
        {"guild with too many online", 2, [&] { guild(3, 1, 6); }, Msg(2162)},
        {"guild of the team size online", 2, [&] { guild(3, 1, 5); }, question + Msg(2148)},
    };
    // The cases change global state, so map properties, statuses, party and guild are put back
    // before each one; otherwise a check failed earlier would hide the one under test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMapPropertyMgr::GetInstance()->Clear();
        CGameMode::s_statusIds.clear();
        party(0, 0, 0);
        guild(0, 0, 0);
        c.set();
        UIEntryQueueWnd* w = OpenQueueWnd();
        ASSERT_NE(w, nullptr);
        w->SendMsg(nullptr, 6, c.button, 0, 0, 0);
        // Comparing the whole list also proves that there was just one box: a failed check stops
        // there, with no second message and no question after it.
        EXPECT_EQ(Boxes(), std::vector<std::string>{Box(c.box)});
    }
}

TEST_F(EntryQueueWnds, AConfirmedApplicationReachesTheServer) {
    Connect();
    // Two members stay below the team size of 10 of the queue picked below, so the party check
    // lets the application through.
    g_partyState.m_partyList.resize(2);
    g_partyState.m_isPartyLeader = 1;
    g_guildInfo.m_nGuildId = 4;
    g_guildInfo.m_bIsMaster = 1;
    UIEntryQueueWnd* w = OpenQueueWnd();
    ASSERT_NE(w, nullptr);
    w->m_listBox->m_selected = 1;
    w->m_listBox->OnLBtnUp(1, 1);
    // The type sent is not the button number plus one: alone is 1, party 2, but guild 4.
    for (const auto& [button, type] : {std::pair{0, 1}, {1, 2}, {2, 4}}) {
        mode.m_answer = kNo;
        w->SendMsg(nullptr, 6, button, 0, 0, 0);
        EXPECT_TRUE(Sent().empty()) << "declined: " << button;
        mode.m_answer = kYes;
        w->SendMsg(nullptr, 6, button, 0, 0, 0);
        // The request has 28 bytes: the id 0x08d7, a 16-bit type and the 24-byte name. It carries
        // the queue's internal name, not the one shown in the list.
        EXPECT_EQ(Sent(), Cat({{0xd7, 0x08, uint8_t(type), 0}, Name("ashgrove_field")})) << button;
    }
    // The server's cancellation arriving while the question is open drops the selection: no request.
    mode.m_onPass = [&](UIWindow* box) {
        mgr->HandlePacket(Cat({{0xdb, 0x08, 3}, Bytes(24, 0)}));
        // Yes is pressed after the cancellation has been handled, so the selection has to be
        // looked at again once the box returns. A queue remembered from before the question would
        // still be applied for.
        box->SendMsg(nullptr, 6, kYes, 0, 0, 0);
    };
    w->SendMsg(nullptr, 6, 0, 0, 0, 0);
    EXPECT_EQ(mgr->selectedQueue, nullptr);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EntryQueueWnds, HelpAndCloseButtons) {
    UIEntryQueueWnd* w = OpenQueueWnd();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, UIEntryQueueWnd::kHelp, 0, 0, 0);
    ASSERT_TRUE(IsOpen(kWndEntryQueueHelp));
    auto* help = dynamic_cast<UIEntryQueueHelpWnd*>(g_windowMgr.GetWindow(kWndEntryQueueHelp));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->m_w, 280);
    EXPECT_EQ(help->m_h, 280);
    ASSERT_NE(help->m_textViewer, nullptr);
    EXPECT_GE(help->m_textViewer->m_items.size(), 9u);
    EXPECT_EQ(help->m_textViewer->m_items.front(), Msg(2116));
    // Enter (0), Escape (1) and message 34 without a record must all leave the help window open;
    // the check follows after a foreign button, 1, has been tried as well.
    for (int msg : {0, 1, 34})
        help->SendMsg(nullptr, msg, 0, 0, 0, 0);
    help->SendMsg(nullptr, 6, 1, 0, 0, 0);
    EXPECT_TRUE(IsOpen(kWndEntryQueueHelp)) << "only its own button closes it";
    w->SendMsg(nullptr, 6, UIEntryQueueWnd::kHelp, 0, 0, 0);
    EXPECT_FALSE(IsOpen(kWndEntryQueueHelp)) << "the help button toggles";
    // The closed help window is removed here, so that the next press finds none and opens a new
    // one instead of toggling the old.
    g_windowMgr.ProcessDeadWindows();
    w->SendMsg(nullptr, 6, UIEntryQueueWnd::kHelp, 0, 0, 0);
    help = dynamic_cast<UIEntryQueueHelpWnd*>(g_windowMgr.GetWindow(kWndEntryQueueHelp));
    ASSERT_NE(help, nullptr);
    help->SendMsg(nullptr, 6, UIEntryQueueHelpWnd::kClose, 0, 0, 0);
    EXPECT_FALSE(IsOpen(kWndEntryQueueHelp));

    w->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_FALSE(IsOpen(kWndEntryQueue)) << "the close button";
}

TEST_F(EntryQueueWnds, TheSavedPlaceIsKeptOnlyWhenItLiesOnTheScreen) {
    // With a width of 350 the last x that fits is 1024 - 350 = 674, and the last y is 768 - 350 =
    // 418; 675 already falls back to the default place. So do negative places and sizes of zero or
    // less. In the last case x + w exceeds a 32-bit int, so a sum that wraps would wrongly seem to
    // fit.
    const struct {
        UIRectInfo in;
        int x, y, w, h;
    } cases[] = {
        {{100, 120, 350, 350}, 100, 120, 350, 350},        {{674, 418, 350, 350}, 674, 418, 350, 350},
        {{675, 418, 350, 350}, 350, 150, 280, 360},        {{-1, 20, 350, 350}, 350, 150, 280, 360},
        {{100, 120, 0, 350}, 350, 150, 280, 360},          {{100, 120, 350, -5}, 350, 150, 280, 360},
        {{2147483000, 20, 2000, 350}, 350, 150, 280, 360},
    };
    UIEntryQueueWnd* w = OpenQueueWnd();
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        UIRectInfo rect = c.in;
        // The window corrects the caller's record in place and keeps its address for StoreInfo,
        // which takes no argument. The record must therefore live until the next message 34; here
        // each round hands over its own before storing.
        w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&rect), 0, 0, 0);
        EXPECT_EQ((std::vector<int>{rect.x, rect.y, rect.w, rect.h}), (std::vector<int>{c.x, c.y, c.w, c.h}));
        EXPECT_EQ(w->m_x, c.x);
        EXPECT_EQ(w->m_y, c.y);
        w->Move(130, 140);
        w->StoreInfo();
        // The store writes the window's real size, 350 x 350, even where the default record said
        // 280 x 360.
        EXPECT_EQ((std::vector<int>{rect.x, rect.y, rect.w, rect.h}), (std::vector<int>{130, 140, 350, 350}));
    }
    // The last round's record ended with the loop, so the window has to forget its address here;
    // the store would otherwise write to a dead variable.
    w->SendMsg(nullptr, 34, 0, 0, 0, 0);
    w->StoreInfo(); // no record: nothing to write
}

TEST_F(EntryQueueWnds, TheWaitingWindowShowsTheLineAndCancels) {
    Connect();
    // Selected by hand, in place of an application made through the queue window.
    mgr->selectedQueue = g_entryQueueList.at(2).get();
    // The manager's place-in-line notice opens the window and fills it.
    mgr->HandlePacket(Cat({{0xd9, 0x08}, Name("ashgrove_field"), {7, 0, 0, 0}}));
    auto* w = dynamic_cast<UIEntryQueueStandByWnd*>(g_windowMgr.GetWindow(kWndEntryQueueStandBy));
    ASSERT_NE(w, nullptr);
    // The screen is 384 wider and 288 higher than 640 x 480, so x = 185 + 192 = 377 and y = 180 +
    // 144 = 324.
    EXPECT_EQ((std::vector<int>{w->m_x, w->m_y, w->m_w, w->m_h}), (std::vector<int>{377, 324, 280, 120}))
        << "185 and 180 plus half the screen beyond 640 x 480";
    // The second line's 20 is both teams of queue 2 together, 10 + 10; the packet itself brings
    // only the name and the place, 7.
    EXPECT_EQ(Lines(w->m_textViewer), (std::vector<std::string>{
                                          FormatMsgText(Msg(2136), {"ashgrove_field"}),
                                          FormatMsgText(Msg(2137), {20}),
                                          FormatMsgText(Msg(2138), {7}),
                                      }));
    // A name longer than a line keeps the line within its buffer, cut at a whole character.
    std::string longName;
    // 200 characters of two bytes each make 400 bytes. The line keeps 11 + 124 * 2 = 259 of them,
    // for one more character would need 261.
    for (int i = 0; i < 200; ++i)
        longName += K("전");
    w->SetQueueInfo(longName.c_str(), 3, 1);
    const std::string full = FormatMsgText(Msg(2136), {longName});
    EXPECT_EQ(w->m_lines[0], full.substr(0, 259)) << "11 bytes of label and 124 whole characters";
    EXPECT_EQ(w->m_queueName, longName) << "the value itself is kept";

    w->SendMsg(nullptr, 6, UIEntryQueueStandByWnd::kCancelApplication, 0, 0, 0);
    // The name sent is that of the selected queue, although the window was just given the long
    // one: the request does not use the window's own text.
    EXPECT_EQ(Sent(), Cat({{0xda, 0x08}, Name("ashgrove_field")}));
    EXPECT_TRUE(IsOpen(kWndEntryQueueStandBy)) << "the server's answer closes it";
    w->SendMsg(nullptr, 6, UIEntryQueueStandByWnd::kClose, 0, 0, 0);
    EXPECT_FALSE(IsOpen(kWndEntryQueueStandBy));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(mgr->isApplied) << "closing the window leaves the application";
}

TEST_F(EntryQueueWnds, TheCallToEnterIsAnsweredOnce) {
    Connect();
    // Queue, flag and waiting window are set up as they stand after an application, so that the
    // answer has something to close and to keep.
    mgr->selectedQueue = g_entryQueueList.at(1).get();
    mgr->isApplied = true;
    g_windowMgr.MakeWindow(kWndEntryQueueStandBy);
    mgr->HandlePacket(Cat({{0xdf, 0x08}, Name("velmor_arena"), Name("Mira's Team")}));
    auto* w = dynamic_cast<UIEntryQueueRequestWnd*>(g_windowMgr.GetWindow(kWndEntryQueueRequest));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ((std::vector<int>{w->m_x, w->m_y, w->m_w, w->m_h}), (std::vector<int>{377, 324, 300, 250}));
    const std::vector<std::string> lines = Lines(w->m_textViewer);
    ASSERT_GE(lines.size(), 4u);
    // The call brings the internal name "velmor_arena", but the window shows the queue's display
    // name; the answer below goes back with the internal one.
    EXPECT_EQ(lines[0], FormatMsgText(Msg(2126), {"Velmor Arena"}));
    EXPECT_EQ(lines[1], Msg(2127));
    EXPECT_EQ(lines[2], "") << "a blank line";
    EXPECT_EQ(lines[3], Msg(2128));

    w->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_TRUE(IsOpen(kWndEntryQueueRequest)) << "its close button answers nothing";
    EXPECT_TRUE(Sent().empty());
    windows.m_chatLines.clear();
    w->SendMsg(nullptr, 6, UIEntryQueueRequestWnd::kAccept, 0, 0, 0);
    // The closed window is still in the dead list, since nothing has processed it yet, so the
    // pointer is good for a second press. That press must not send a decline after the acceptance.
    w->SendMsg(nullptr, 6, UIEntryQueueRequestWnd::kDecline, 0, 0, 0);
    // The answer has 51 bytes: the id 0x08e0, one byte that is 1 for accepting, and both 24-byte
    // names as they came in the call.
    EXPECT_EQ(Sent(), Cat({{0xe0, 0x08, 1}, Name("velmor_arena"), Name("Mira's Team")})) << "one answer";
    EXPECT_FALSE(IsOpen(kWndEntryQueueRequest));
    EXPECT_FALSE(IsOpen(kWndEntryQueueStandBy));
    EXPECT_TRUE(mgr->isApplied);
    EXPECT_EQ(windows.m_chatLines, std::vector<std::string>{Msg(2132)});
    // The chat lines hold only texts, so the colour is looked for among the messages sent to the
    // windows.
    bool coloured = false;
    for (const auto& s : windows.m_sent)
        coloured |= s.msg == 1 && s.b == 0x64FFFF;
    EXPECT_TRUE(coloured);
}

// Frames every 10 ms: the first frame counts a step, each later step needs more than a second, so
// the decline goes out a little after 19 seconds, once, however long the window then lingers.
TEST_F(EntryQueueWnds, TheCountDownDeclinesByItself) {
    Connect();
    mgr->selectedQueue = g_entryQueueList.at(1).get();
    mgr->isApplied = true;
    auto* w = dynamic_cast<UIEntryQueueRequestWnd*>(g_windowMgr.MakeWindow(kWndEntryQueueRequest));
    ASSERT_NE(w, nullptr);
    const uint32_t opened = plat::TimeMs();
    std::vector<std::string> shown;
    uint32_t declinedAfter = 0;
    // 2500 frames of 10 ms move the test clock by 25 seconds, about five past the decline, which
    // leaves time for a wrong second answer to appear.
    for (int frame = 0; frame < 2500; ++frame) {
        w->OnProcess();
        // Draws only when the window asks for it and clears the flag as a drawing pass would. A
        // missing request to redraw would thus show up as a missing text in the list.
        if (w->m_isDirty) {
            w->OnDraw();
            w->m_isDirty = 0;
            if (shown.empty() || shown.back() != w->m_countdownText->m_shownText)
                shown.push_back(w->m_countdownText->m_shownText);
        }
        // Sent() empties the queue, and once the time is noted it is not called again here.
        // Anything sent later is left for the check after the loop.
        if (!declinedAfter && !Sent().empty())
            declinedAfter = plat::TimeMs() - opened;
        plat::AdvanceTime(10);
    }
    // A step needs more than 1000 ms, which is 1010 ms with frames of 10. After the first frame 19
    // steps remain, so the decline is due at about 19 * 1010 = 19190 ms.
    EXPECT_GE(declinedAfter, 19000u);
    EXPECT_LT(declinedAfter, 20000u);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), FormatMsgText(Msg(2134), {19})) << "the first frame counts a step";
    EXPECT_TRUE(Sent().empty()) << "no second answer";
    // Declining ends the application, whereas accepting, in the test before, keeps it.
    EXPECT_FALSE(mgr->isApplied);
    EXPECT_FALSE(IsOpen(kWndEntryQueueRequest));
}
