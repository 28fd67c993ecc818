// The NPC talk, the NPC shop, the bank, the ranking boards, quests with their hunting counts, map
// marks and the memorial dungeon, from the loopback map server through the real pump; and the
// test server's guide, "~talk", "~rank", "~quest" and "~bank".
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "ImageFiles.h"
#include "LoginService.h"
#include "MouseInput.h"
#include "NpcWire.h"
#include "RealWindow.h"
#include "ScopedEnv.h"
#include "ZonePacketFixture.h"
#include "app/SoundMgr.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/chat/ModeChat.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "platform/process/Browser.h"
#include "platform/process/Process.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/GameStateWallet.h"
#include "state/GameStateWindows.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/shop/UIMiniMapWnd.h"
#include "ui/windows/talk/NpcDialogWnds.h"

#include <algorithm>

namespace {

using namespace npcwire;

// Taken from the test server itself, so the packets built here and the server's answers name the
// same NPC.
constexpr uint32_t kGuide = veltest::LoginService::kGuideId;

/// A spy window that also keeps the texts it is handed (the sender's buffers do not outlive the
/// handler).
class TextSpyWindow : public SpyWindow {
  public:
    // Only for messages 26, 27 and 94 is the first argument read as text; for others it can be a
    // plain number, and reading it as an address would crash. Every message still goes on to
    // SpyWindow, which keeps its number and arguments in m_msgs.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if ((msg == 26 || msg == 27 || msg == 94) && a)
            m_texts.emplace_back(reinterpret_cast<const char*>(a));
        return SpyWindow::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<std::string> m_texts;
};

class NpcQuestPacketsTest : public ZonePacketTest {
  protected:
    // The message table has to be written before it is loaded. Its entry 1610 gets a real format,
    // so the tests can check the filled-in hunting line, while the others are numbered texts. Each
    // window asked for becomes a text spy with its id noted in m_made. The quest manager is
    // destroyed and created again, so a test starts without the quests of the one before.
    void SetUp() override {
        ZonePacketTest::SetUp();
        folder.Write("data/msgStringTable.txt",
                     vel::test::NumberedMsgStrings(kMsgStringCount - 1, {{1610, "[%s] %s hunted: %d / %d"}}));
        LoadMsgStringTable();
        windowMgr.m_makeWindow = [this](int id) -> std::unique_ptr<UIWindow> {
            m_made.push_back(id);
            return std::make_unique<TextSpyWindow>();
        };
        CRenewQuestMgr::DestroyInstance();
        ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
    }
    void TearDown() override {
        CRenewQuestMgr::DestroyInstance();
        ZonePacketTest::TearDown();
    }
    /// The messages a window got (message, first argument), null window: none.
    static std::vector<std::pair<int, intptr_t>> MsgsOf(int id) {
        std::vector<std::pair<int, intptr_t>> out;
        if (SpyWindow* w = WindowMgrSpy::Window(id))
            for (const SpyWindow::Msg& m : w->m_msgs)
                out.emplace_back(m.msg, m.a);
        return out;
    }
    static std::vector<int> MsgIdsOf(int id) {
        std::vector<int> out;
        for (const auto& [msg, a] : MsgsOf(id))
            out.push_back(msg);
        return out;
    }
    /// The centred balloon's lines; null when none shows.
    const std::vector<std::string>* BalloonLines() const {
        // The cast gives null both when there is no balloon and when it is of another type. The
        // pointer returned leads into the living balloon, so it is fetched again after a packet
        // that may replace it.
        auto* balloon = dynamic_cast<UITransBalloonText*>(mode->m_noticeBalloon.Get());
        return balloon ? &balloon->m_lines : nullptr;
    }
    static std::vector<std::string> TextsOf(int id) {
        auto* w = dynamic_cast<TextSpyWindow*>(g_windowMgr.GetWindow(id));
        return w ? w->m_texts : std::vector<std::string>();
    }
    /// The windows of the NPC talk made so far, in order.
    std::vector<int> TalkWindowsMade() const {
        // m_made also keeps the ids of windows closed since, so this tells the order of making and
        // not what is open now.
        std::vector<int> out;
        for (int id : m_made)
            if (id == 16 || id == 17 || id == 22 || id == 23 || id == 25)
                out.push_back(id);
        return out;
    }
    std::vector<int> m_made;
};

TEST_F(NpcQuestPacketsTest, TheCashShopOpensWithItsBalancesAndASecondOpenClosesItWithoutAskingAgain) {
    // Both packets carry the two balances; 0x0a2b has four more bytes at its end. The same
    // expectations hold for each.
    for (const uint16_t id : {uint16_t{0x0845}, uint16_t{0x0a2b}}) {
        Wire open;
        open.U16(id).U32(1200).U32(35);
        if (id == 0x0a2b)
            open.U32(0);
        // Empties what was sent so far, so the last check of the round sees only what the two
        // packets caused.
        Sent();
        Receive({open.bytes});
        ASSERT_NE(g_windowMgr.GetWindow(318), nullptr) << id;
        // The base class's function is named in full because the fixture's own MsgsOf hides it and
        // keeps only the first argument; here both balances, 1200 and 35, are needed.
        EXPECT_EQ(ZonePacketTest::MsgsOf(318),
                  (std::vector<std::tuple<int, intptr_t, intptr_t>>{{120, 1200, 35}}))
            << id;
        Receive({open.bytes});
        // A window that is closed but not yet taken away could still be found by its id, so the
        // dead ones are cleared before looking.
        g_windowMgr.ProcessDeadWindows();
        EXPECT_EQ(g_windowMgr.GetWindow(318), nullptr) << id << ": the open shop closes";
        // Only the closed window's notice goes out; the shop is not asked for again.
        EXPECT_EQ(Sent(), Wire().U16(0x084a).bytes) << id;
    }
}

TEST_F(NpcQuestPacketsTest, TheDialogueTextGoesToTheSayWindowCutOnACharacter) {
    const unsigned codepage = plat::codepage::Current();
    // The two bytes of the last case are one character only in a double-byte code page, so 949 is
    // set for the loop and the former one put back after it.
    plat::codepage::SetCurrent(949);
    const std::string hangul = "\xB0\xA1"; // one two-byte character of the code page
    struct Case {
        const char* what;
        std::string text;
        size_t shown;
    } cases[] = {
        {"a short line", "Welcome to Velmor.", 18},
        {"a text up to its first zero", std::string("Hello") + '\0' + "rest", 5},
        {"a text over the buffer", std::string(3000, 'a'), 2050},
        // A double-byte character across the buffer's end is left out whole.
        {"a double-byte character at the edge", std::string(2049, 'a') + hangul, 2049},
    };
    // At most 2050 bytes are shown: 3000 letters are cut to 2050. With 2049 letters and a two-byte
    // character the text has 2051 bytes, and cutting at 2050 would split the character, so 2049
    // are left. The windows are cleared each time, so each say window holds exactly one message.
    for (const Case& c : cases) {
        ClearWindows();
        Receive({DialogText(kGuide, c.text)});
        SpyWindow* say = WindowMgrSpy::Window(16);
        ASSERT_NE(say, nullptr) << c.what;
        ASSERT_EQ(say->m_msgs.size(), 1u) << c.what;
        EXPECT_EQ(say->m_msgs[0].msg, 26) << c.what;
        EXPECT_EQ(say->m_msgs[0].b, static_cast<intptr_t>(kGuide)) << c.what;
        ASSERT_EQ(TextsOf(16).size(), 1u) << c.what;
        EXPECT_EQ(TextsOf(16)[0].size(), c.shown) << c.what;
    }
    plat::codepage::SetCurrent(codepage);
    EXPECT_EQ(mode->m_isNpcTalking, 1);
    EXPECT_EQ(mode->m_lastOpenedItemIndex, static_cast<int32_t>(kGuide));
}

TEST_F(NpcQuestPacketsTest, TheMenuSkipsEmptyItemsAndTheSayWindowLetsGo) {
    Receive({NpcOnly(0x00b5, kGuide)});
    EXPECT_EQ(MsgIdsOf(16), std::vector<int>{25});
    // "a::b:" splits into a, an empty item, b and an empty end, of which two reach the window.
    // They are followed by message 28 with the NPC's id, which makes three messages. The say
    // window gets message 32 at the same time.
    Receive({Menu(kGuide, "a::b:")});
    EXPECT_EQ(TextsOf(17), (std::vector<std::string>{"a", "b"}));
    const auto choose = MsgsOf(17);
    ASSERT_EQ(choose.size(), 3u);
    EXPECT_EQ(choose[2], std::make_pair(28, static_cast<intptr_t>(kGuide)));
    EXPECT_EQ(MsgIdsOf(16), (std::vector<int>{25, 32}));
    // A menu over 2047 bytes is refused: the old menu stays.
    Receive({Menu(kGuide, std::string(2048, 'x'))});
    EXPECT_EQ(TextsOf(17).size(), 2u);
}

TEST_F(NpcQuestPacketsTest, TheShopChoiceAndTheCloseReplaceTheirWindows) {
    for (int id : {22, 23, 24})
        g_windowMgr.MakeWindow(id);
    // The choice between buying and selling takes the place of the shop windows: 22, 23 and 24 go,
    // and 25 is made and told the NPC's id.
    Receive({NpcOnly(0x00c4, kGuide)});
    EXPECT_EQ(MsgsOf(25), (std::vector<std::pair<int, intptr_t>>{{28, kGuide}}));
    for (int id : {22, 23, 24})
        EXPECT_EQ(g_windowMgr.GetWindow(id), nullptr) << id;
    // With the say window open, it finishes the talk itself.
    g_windowMgr.MakeWindow(16);
    // The say window is told 32 and then 63 and stays open, and the talk still counts as going on.
    Receive({NpcOnly(0x00b6, kGuide)});
    EXPECT_EQ(MsgIdsOf(16), (std::vector<int>{32, 63}));
    EXPECT_EQ(mode->m_isNpcTalking, 1);
    // Without a say window the close does the work at once: the menu window goes, the talking flag
    // falls to 0 and the NPC's id, here 4242, is kept.
    ClearWindows();
    g_windowMgr.MakeWindow(17);
    Receive({NpcOnly(0x00b6, 4242)});
    EXPECT_EQ(g_windowMgr.GetWindow(17), nullptr);
    EXPECT_EQ(mode->m_isNpcTalking, 0);
    EXPECT_EQ(mode->m_lastOpenedItemIndex, 4242);
}

// The picture's name is the sent name with ".bmp" added, and an empty name stays empty. Place 255
// becomes -1. The name of 16 letters fills its field to the last byte without a closing zero and
// must be taken whole, with nothing read beyond it.
TEST_F(NpcQuestPacketsTest, IllustrationNamesStayInTheirFolder) {
    struct Case {
        const char* what;
        Bytes packet;
        std::string picture;
        int kind;
    } cases[] = {
        {"a name with its place", CutIn(true, "velmor_guide", 2), "velmor_guide.bmp", 2},
        {"place 255", CutIn(true, "velmor_guide", 255), "velmor_guide.bmp", -1},
        {"a full field without its zero", CutIn(false, "0123456789abcdef", 1), "0123456789abcdef.bmp", 1},
        {"no picture", CutIn(false, "", 255), "", -1},
    };
    for (const Case& c : cases) {
        Receive({c.packet});
        EXPECT_EQ(mode->m_mapMark.text, c.picture) << c.what;
        EXPECT_EQ(mode->m_mapMark.kind, c.kind) << c.what;
    }
    // A name that could leave the illustration folder changes nothing.
    Receive({CutIn(true, "velmor_guide", 2)});
    for (const char* refused : {"../velmor", "illust\\guide", "a/b", "c:guide"}) {
        Receive({CutIn(true, refused, 1)});
        EXPECT_EQ(mode->m_mapMark.text, "velmor_guide.bmp") << refused;
        EXPECT_EQ(mode->m_mapMark.kind, 2) << refused;
    }
}

// Book 7 has a file, so window 106 is made and gets the book's number as text in message 94. Book
// 8 has none: no window is made and one chat line says so.
TEST_F(NpcQuestPacketsTest, ABookOpensFromItsFileOrTellsItIsMissing) {
    folder.Write("data/book/7.txt", "The Founding of Velmor\r\n");
    Receive({OpenBook(7, 3)});
    const auto book = WindowMgrSpy::Window(106);
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->m_msgs.size(), 1u);
    EXPECT_EQ(book->m_msgs[0].msg, 94);
    EXPECT_EQ(TextsOf(106), std::vector<std::string>{"7"});
    EXPECT_EQ(book->m_msgs[0].b, 264);
    EXPECT_TRUE(TakeChat().empty());
    // The missing book is told in the system's language.
    const std::pair<const char*, std::string> cases[] = {{"ko_KR.UTF-8", plat::codepage::K("책이 없습니다")},
                                                         {"en_US.UTF-8", "No book"}};
    for (const auto& [language, told] : cases) {
        // The language is set anew for each case and falls back when the object leaves the loop's
        // body, so later tests do not see it.
        const vel::test::ScopedEnv env({{"LC_ALL", language}});
        ClearWindows();
        Receive({OpenBook(8, 1)});
        EXPECT_EQ(g_windowMgr.GetWindow(106), nullptr);
        EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{told, 0xFF}})) << language;
    }
}

TEST_F(NpcQuestPacketsTest, MonsterInfoAndNumberRequestsNeedTheirSubject) {
    // Neither monster 1286 nor the NPC id 987654 leads to a window. The next two packets do:
    // monster 1002 makes window 77, and the request of the other kind, with id 0, makes window
    // 100.
    Receive({MonsterInfo(1286), NpcOnly(0x0142, 987654)});
    EXPECT_TRUE(m_made.empty());
    Receive({MonsterInfo(1002), NpcOnly(0x01d4, 0)});
    EXPECT_EQ(m_made, (std::vector<int>{77, 100}));
    EXPECT_EQ(MsgIdsOf(77), std::vector<int>{79});
}

TEST_F(NpcQuestPacketsTest, TheShopListsAndTheirResults) {
    // Both shop windows must get message 36 before 23, and each of them gets both.
    Receive({ShopBuyList({{50, 40, 0, 501}, {800, 800, 5, 1201}, {450, 450, 4, 2301}})});
    EXPECT_EQ(g_itemState.GetNpcShopCount(), 3);
    EXPECT_EQ(MsgsOf(22), (std::vector<std::pair<int, intptr_t>>{{36, 0}, {23, 0}}));
    EXPECT_EQ(MsgsOf(23), (std::vector<std::pair<int, intptr_t>>{{36, 0}, {23, 0}}));
    CItemRecord draught;
    draught.m_index = 2;
    draught.SetItemId(501);
    draught.m_count = 3;
    g_itemState.AddInventoryItem(draught, false);
    // An entry for an index the inventory does not hold is skipped.
    Receive({ShopSellList({{2, 10, 10}, {99, 1, 1}})});
    EXPECT_EQ(g_itemState.GetNpcShopCount(), 1);
    struct Case {
        bool buy;
        uint8_t result;
        int msgId;
        uint32_t colour;
    } cases[] = {{true, 0, 54, 0xFFFF00},
                 {true, 3, 221, 0xFF},
                 {true, 9, 1940, 0xFF},
                 {true, 10, 2917, 0xFFFF00},
                 {false, 1, 57, 0xFF}};
    // The same result number means different things for buying and selling, so each case names its
    // side. Result 9 and result 10 of a purchase have texts of their own.
    for (const Case& c : cases) {
        Receive({ShopResult(c.buy, c.result)});
        EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{Msg(c.msgId), c.colour}}))
            << int(c.result);
    }
    // Numbers without a text stay silent: 7 for a purchase and 2 for a sale print nothing.
    Receive({ShopResult(true, 7), ShopResult(false, 2)});
    EXPECT_TRUE(TakeChat().empty());
    EXPECT_EQ(g_windowMgr.GetWindow(22), nullptr);
}

TEST_F(NpcQuestPacketsTest, TheSaleLockKeepsThePersonalTabOutOfTheSellList) {
    // Two equal items that differ only in their extra flag: index 2 has 0, index 3 has 1. The
    // server offers both each time. With the lock off both are listed, with it on just index 2.
    for (int index : {2, 3}) {
        CItemRecord r;
        r.m_index = index;
        r.SetItemId(501);
        r.m_count = 1;
        itemfield::ExtraFlag(r) = index == 3 ? 1 : 0;
        g_itemState.AddInventoryItem(r, false);
    }
    struct Case {
        int lock;
        int listed;
    } cases[] = {{0, 2}, {1, 1}};
    for (const Case& c : cases) {
        g_optionState.m_bBlockPrivateTab = c.lock;
        Receive({ShopSellList({{2, 10, 10}, {3, 10, 10}})});
        EXPECT_EQ(g_itemState.GetNpcShopCount(), c.listed) << c.lock;
    }
    // The option state is global, so the lock is taken off again for the tests that follow.
    g_optionState.m_bBlockPrivateTab = 0;
}

TEST_F(NpcQuestPacketsTest, TheBankTogglesItsWindowAndKeepsTheBalance) {
    // The balance comes in two halves, kept in the two elements of m_bankMoney. The same packet
    // opens the window, closes it and opens it again, so the result that follows finds it open.
    Receive({BankInfo(7, 1, 0)});
    EXPECT_NE(g_windowMgr.GetWindow(275), nullptr);
    EXPECT_EQ(g_walletState.m_bankMoney[0], 7);
    EXPECT_EQ(g_walletState.m_bankMoney[1], 1);
    Receive({BankInfo(7, 1, 0)});
    EXPECT_EQ(g_windowMgr.GetWindow(275), nullptr);
    Receive({BankInfo(7, 1, 0)});
    EXPECT_NE(g_windowMgr.GetWindow(275), nullptr);
    // A result of 0 takes over both the balance and the money carried: 1 and 0 for the bank, 5000
    // for the purse. It prints nothing.
    Receive({BankResult(true, 0, 1, 0, 5000)});
    EXPECT_EQ(g_walletState.m_bankMoney[0], 1);
    EXPECT_EQ(g_walletState.m_bankMoney[1], 0);
    EXPECT_EQ(g_walletState.m_money, 5000);
    EXPECT_TRUE(TakeChat().empty());
    struct Case {
        Bytes packet;
        int msgId;
    } cases[] = {
        {BankInfo(0, 0, 2), 3031},
        {BankInfo(0, 0, 5), 2454},
        {BankResult(true, 2, 0, 0, 0), 2456},
        {BankResult(true, 4, 0, 0, 0), 2489},
        {BankResult(true, 9, 0, 0, 0), 2454},
        {BankResult(false, 1, 0, 0, 0), 2455},
        {BankResult(false, 3, 0, 0, 0), 2489},
        {BankResult(false, 2, 0, 0, 0), 2454},
    };
    // Each refusal prints one line. Several numbers share message 2454: 5 for the information, 9
    // for one kind of result and 2 for the other. The refused results carry 0 as money, so the
    // 5000 checked after the loop shows that they were not taken over.
    for (const Case& c : cases) {
        Receive({c.packet});
        EXPECT_EQ(Texts(), std::vector<std::string>{Msg(c.msgId)}) << c.msgId;
    }
    EXPECT_EQ(g_walletState.m_money, 5000);
}

TEST_F(NpcQuestPacketsTest, TheServerOpensWindowsByKind) {
    // Kind 0 makes the client ask the server for the bank, with packet 0x09ab and the account's
    // id. The request is searched for within all that was sent, since other packets may stand
    // around it.
    Sent();
    Receive({OpenUi(0)});
    const Bytes asked = Sent();
    const Bytes bank = nettest::Wire().U16(0x09ab).U32(2000001).bytes;
    EXPECT_NE(std::search(asked.begin(), asked.end(), bank.begin(), bank.end()), asked.end());
    // Forgets the windows made so far. The five packets then make three windows and none of them
    // twice, so the repeated kind 1 adds no second one.
    m_made.clear();
    Receive({OpenUi(1), OpenUi(1), OpenUi(2), OpenUi(3), OpenUi(4)});
    EXPECT_EQ(m_made, (std::vector<int>{281, 284, 286}));
}

TEST_F(NpcQuestPacketsTest, RankingBoardsPrintTheirTableRows) {
    Receive({RankingList(0, {"Brann", std::string(24, 'x')}, {980, 870}, 12)});
    auto lines = TakeChat();
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], std::make_pair(std::string("========== BLACKSMITH RANK ============"), 0x9B9B9Bu));
    EXPECT_EQ(lines[1], std::make_pair(std::string("[  1 ] Brann               :   980 POINT"), 0xCDCDCDu));
    // A name that fills its field is taken whole, never read past it.
    EXPECT_EQ(lines[2].first, "[  2 ] " + std::string(24, 'x') + "  :   870 POINT");
    EXPECT_EQ(lines[12].first, "MY POINT    :    12 POINT ");
    // Kind 7 has no heading of its own. The board still prints its 14 lines, with a bar of 43
    // equals signs on top and colour 0 throughout.
    Receive({RankingList(7, {}, {}, 0)});
    lines = TakeChat();
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], std::make_pair(std::string(43, '='), 0u));
    for (const auto& [text, colour] : lines)
        EXPECT_EQ(colour, 0u) << text;
    // Two packets, one line: kind 2 tells its points and kind 4 tells nothing.
    Receive({RankingPoints(2, 5, 20), RankingPoints(4, 5, 20)});
    const auto points = TakeChat();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].second, 0xFFCDCDu);
    EXPECT_EQ(points[0].first, Msg(926));
}

TEST_F(NpcQuestPacketsTest, AQuestIsAddedOnceWithAtMostThreeHunts) {
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    struct Case {
        uint32_t quest;
        int16_t count;
        int8_t kept;
    } cases[] = {{1001, 1, 1}, {1002, 20, 3}, {1003, -4, 0}, {1004, 0, 0}};
    // The packet always carries three hunts, and only the count beside them changes. 1 keeps one,
    // 20 is held at three, and -4 and 0 keep none. Each new quest makes window 143 and prints one
    // line, whatever its number of hunts.
    for (const Case& c : cases) {
        ClearWindows();
        m_made.clear();
        Receive({QuestAdded(c.quest, 1, 0, c.count,
                            {{1004, 0, 1004, 0, 0, 2, "Velmor Boar"},
                             {1005, 0, 1005, 1, 9, 5, ""},
                             {1006, 0, 1006, 0, 0, 1, "Wolf"}})});
        bool found = false;
        const CQuestInfo& q = quests->GetQuestInfo(c.quest, &found);
        ASSERT_TRUE(found) << c.quest;
        EXPECT_EQ(q.huntCount, c.kept) << c.quest;
        EXPECT_EQ(m_made, std::vector<int>{143}) << c.quest;
        EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{Msg(1374), 0x00FFFF}}))
            << c.quest;
    }
    EXPECT_STREQ(quests->GetQuestInfo(1001, nullptr).huntMobName[0], "Velmor Boar");
    // A known quest only switches.
    m_made.clear();
    // Quest 1001 is known already, so this packet just turns it off. Its count of 0 does not
    // replace the one hunt kept, and no window or line appears.
    Receive({QuestAdded(1001, 0, 0, 0, {})});
    EXPECT_FALSE(quests->GetQuestInfo(1001, nullptr).active);
    EXPECT_EQ(quests->GetQuestInfo(1001, nullptr).huntCount, 1);
    EXPECT_TRUE(m_made.empty());
    EXPECT_TRUE(TakeChat().empty());
    Receive({QuestActive(1001, 1)});
    EXPECT_TRUE(quests->GetQuestInfo(1001, nullptr).active);
    Receive({QuestRemoved(1002)});
    // Starts as true, so the check below passes only if the lookup itself sets it to false.
    bool found = true;
    quests->GetQuestInfo(1002, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(TakeChat().size(), 1u);
}

// A hunt of an added quest keeps its key apart from its monster, takes its condition bits and the
// count hunted so far and leaves the goal to the later packets; the counts then find it by monster.
TEST_F(NpcQuestPacketsTest, AnAddedQuestsHuntsTakeTheirFieldsFromTheLayout) {
    Receive({QuestAdded(1001, 1, 0, 2,
                        {{7001, 0x5, 1004, 10, -1, 4, "Velmor Boar"}, {7002, 0x10, 0, 30, 40, 0, ""}})});
    TakeChat();
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    const CQuestInfo& q = quests->GetQuestInfo(1001, nullptr);
    // (key, monster, lowest, highest level, hunted, goal, condition bits)
    using Fields = std::tuple<uint32_t, uint32_t, int, int, int, int, uint32_t>;
    // A hunt is spread over arrays that share one index. Gathering its fields into a tuple lets
    // one comparison show which of them is wrong, such as a key and a monster that changed places.
    const auto fields = [&](int i) {
        return Fields{q.huntId[i],      q.huntMobId[i],    q.huntMinLevel[i], q.huntMaxLevel[i],
                      q.huntCurrent[i], q.huntRequired[i], q.huntFlags[i]};
    };
    EXPECT_EQ(fields(0), (Fields{7001, 1004, 10, -1, 4, 0, 0x5}));
    EXPECT_EQ(fields(1), (Fields{7002, 0, 30, 40, 0, 0, 0x10}));
    const std::string title = q.title;
    // The count names the monster, 1004, and not the hunt's key, 7001, and brings the goal of 20
    // that the added quest lacked. The older packet below finds the same hunt in the same way and
    // raises the count to 6.
    Receive({HuntCounts({{1001, 1004, 20, 5}})});
    EXPECT_EQ(Texts(), std::vector<std::string>{"[" + title + "] Velmor Boar hunted: 5 / 20"});
    Receive({HuntCountsOld(1001, 1004, 20, 6)});
    EXPECT_EQ(quests->GetQuestInfo(1001, nullptr).huntCurrent[0], 6);
}

TEST_F(NpcQuestPacketsTest, HuntingCountsShowTheirLinesAndTheBalloon) {
    Receive({QuestAdded(1001, 1, 0, 2,
                        {{1004, 0, 1004, 0, 0, 0, "Velmor Boar"}, {1005, 0, 1005, 0, 0, 0, "Wolf"}})});
    TakeChat();
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    const std::string title = quests->GetQuestInfo(1001, nullptr).title;
    // An unknown target and an unknown quest change nothing and show nothing.
    Receive({HuntCounts({{1001, 9, 20, 3}, {1777, 1004, 20, 3}})});
    EXPECT_TRUE(TakeChat().empty());
    EXPECT_EQ(BalloonLines(), nullptr);
    // Two hunts in one packet give two chat lines and one balloon with two lines. The chat keeps
    // the numbers even when the goal is reached, 5 / 5, while the balloon then shows message 2030
    // in their place.
    Receive({HuntCounts({{1001, 1004, 20, 1}, {1001, 1005, 5, 5}})});
    const CQuestInfo& q = quests->GetQuestInfo(1001, nullptr);
    EXPECT_EQ(q.huntCurrent[0], 1);
    EXPECT_EQ(q.huntCurrent[1], 5);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"[" + title + "] Velmor Boar hunted: 1 / 20",
                                                 "[" + title + "] Wolf hunted: 5 / 5"}));
    ASSERT_NE(BalloonLines(), nullptr);
    const std::vector<std::string>& lines = *BalloonLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Velmor Boar [ 1 / 20 ]");
    EXPECT_EQ(lines[1], "Wolf [ " + Msg(2030) + " ]");
    Receive({HuntCountsOld(1001, 1004, 20, 7)});
    EXPECT_EQ(quests->GetQuestInfo(1001, nullptr).huntCurrent[0], 7);
}

// A hunt of no monster is named by its conditions from the moment the quest is added: its first
// count shows the size and the level range the added quest carried, not a bare level range.
TEST_F(NpcQuestPacketsTest, AnAddedHuntOfNoMonsterIsNamedByItsConditions) {
    // The monster is 0 and the name is empty, so the text has to come from the condition bit 0x10
    // and the levels 30 to 40. The count below finds this hunt by monster 0.
    Receive({QuestAdded(1001, 1, 0, 1, {{7002, 0x10, 0, 30, 40, 0, ""}})});
    TakeChat();
    const std::string title = CRenewQuestMgr::GetInstance()->GetQuestInfo(1001, nullptr).title;
    Receive({HuntCounts({{1001, 0, 20, 5}})});
    // The small-size text, its separating blank, then the level range with its own leading blank,
    // in the balloon and in the chat line alike, though the hunt has a key of its own.
    const std::string target = Msg(2275) + "  Lv.30~Lv.40";
    ASSERT_NE(BalloonLines(), nullptr);
    EXPECT_EQ(*BalloonLines(), std::vector<std::string>{target + " [ 5 / 20 ]"});
    EXPECT_EQ(Texts(), std::vector<std::string>{"[" + title + "] " + target + " hunted: 5 / 20"});
}

// A quest the server adds sends no goals: until a count brings one, a hunt is not complete, even
// with a count that equals the unknown goal.
TEST_F(NpcQuestPacketsTest, AHuntWithoutAGoalYetIsNotComplete) {
    // A goal of 0 stands for one not yet told. Comparing count and goal alone would call 0 of 0
    // complete, so the balloon must show the numbers; with 3 of 3 it shows message 2030.
    Receive({QuestAdded(1001, 1, 0, 1, {{1004, 0, 1004, 0, 0, 0, "Velmor Boar"}})});
    TakeChat();
    Receive({HuntCounts({{1001, 1004, 0, 0}})});
    ASSERT_NE(BalloonLines(), nullptr);
    EXPECT_EQ(*BalloonLines(), std::vector<std::string>{"Velmor Boar [ 0 / 0 ]"});
    Receive({HuntCounts({{1001, 1004, 3, 3}})});
    ASSERT_NE(BalloonLines(), nullptr);
    EXPECT_EQ(*BalloonLines(), std::vector<std::string>{"Velmor Boar [ " + Msg(2030) + " ]"})
        << "a known goal reached is complete";
}

// The quest marks the server sends reach the large mini map in NPC id order, each number with its
// sign, those of type 0 left out: the kept ones when the window is made, all of them again with
// each new mark while it is open. A window made anew is told the player's cell again too.
TEST_F(NpcQuestPacketsTest, QuestMarksReachTheMiniMapWhenItIsMadeAndWhileItIsOpen) {
    RegisterWindowClasses();
    // The test reads the real window's buttons and cells, so the spies of the fixture are replaced
    // here. Other ids get no window.
    windowMgr.m_makeWindow = [](int id) { return id == kWndMiniMap ? MakeRealWindow(id) : nullptr; };
    // The mark pictures, so that each button keeps the name it was made from.
    const auto bmp = imagefiles::Bmp24(4, 4, std::vector<uint32_t>(16, 0x40A0F0));
    for (const char* name : {"Quest_2_2", "Quest_3_1", "Quest_9999_-1"})
        folder.Write(std::string("data/texture/유저인터페이스/minimap/") + name + ".bmp",
                     std::string(bmp.begin(), bmp.end()));
    // Sent in the order 300, 200, 250 while no window is open. The window made later shows 200
    // before 300, and 250, whose type is 0, not at all.
    Receive({QuestNpcMark(300, 20, 8, 3, 1), QuestNpcMark(200, 5, 6, 2, 2), QuestNpcMark(250, 9, 9, 4, 0)});
    using Mark = std::tuple<std::string, int, int>; // picture, cell x, cell y
    // Returns picture and cell for each mark, in the order of the map of NPC ids. The folder is
    // cut off at the last backslash, so the picture's own name, made of icon and type, is
    // compared.
    const auto marks = [](UIWindow* window) {
        std::vector<Mark> out;
        auto* mini = dynamic_cast<UIMiniMapWnd*>(window);
        if (!mini)
            return out;
        for (const auto& [id, button] : mini->m_questMarks) {
            const std::string& name = button->m_bitmapNames[0];
            const size_t slash = name.find_last_of('\\');
            out.emplace_back(slash == std::string::npos ? name : name.substr(slash + 1),
                             mini->m_questMarkCells.at(id).first, mini->m_questMarkCells.at(id).second);
        }
        return out;
    };
    const std::vector<Mark> kept = {{"Quest_2_2.bmp", 5, 6}, {"Quest_3_1.bmp", 20, 8}};
    UIWindow* first = g_windowMgr.MakeWindow(kWndMiniMap);
    ASSERT_NE(dynamic_cast<UIMiniMapWnd*>(first), nullptr);
    EXPECT_EQ(marks(first), kept);
    // A new mark while the window is open: every kept mark again, the new one (NPC 100) first,
    // one button for each NPC.
    const size_t children = first->Children().size();
    // Icon 9999 marks no place: the cell sent is 1, 1 but the window is given -1, -1. The type of
    // -1 shows in the picture's name with its sign.
    Receive({QuestNpcMark(100, 1, 1, 9999, -1)});
    std::vector<Mark> again = {{"Quest_9999_-1.bmp", -1, -1}};
    again.insert(again.end(), kept.begin(), kept.end());
    EXPECT_EQ(marks(first), again);
    EXPECT_EQ(first->Children().size(), children + 1);
    // A mark sent again for an NPC takes the place of its old one, and the rest stay as they are.
    Receive({QuestNpcMark(200, 7, 3, 3, 1), QuestNpcMark(300, 20, 8, 3, 1)});
    const std::vector<Mark> moved = {
        {"Quest_9999_-1.bmp", -1, -1}, {"Quest_3_1.bmp", 7, 3}, {"Quest_3_1.bmp", 20, 8}};
    EXPECT_EQ(marks(first), moved);
    EXPECT_EQ(first->Children().size(), children + 1);
    // Puts NPC 200 back as it was, so the list named again also serves for the second window
    // below.
    Receive({QuestNpcMark(200, 5, 6, 2, 2)});
    EXPECT_EQ(marks(first), again);

    Frame();
    const auto* firstPlayer = dynamic_cast<UIMiniMapWnd*>(first)->m_playerMark;
    // The cell is copied as numbers because the player's mark dies with the window deleted below.
    // Finding it at -100, -100 would mean that no cell had reached the window.
    const std::pair<int, int> cell{firstPlayer->m_x, firstPlayer->m_y};
    ASSERT_NE(cell, std::make_pair(-100, -100)) << "the overlay pass tells the window the player's cell";
    ASSERT_TRUE(g_windowMgr.DeleteWindow(kWndMiniMap));
    UIWindow* second = g_windowMgr.MakeWindow(kWndMiniMap);
    ASSERT_NE(dynamic_cast<UIMiniMapWnd*>(second), nullptr);
    EXPECT_EQ(marks(second), again);
    // The player has not moved since the first window, so a cell passed on only when it changes
    // would never reach this new one.
    Frame();
    const auto* secondPlayer = dynamic_cast<UIMiniMapWnd*>(second)->m_playerMark;
    EXPECT_EQ(std::make_pair(secondPlayer->m_x, secondPlayer->m_y), cell);
}

// A mark of kind 0 blinks for 15 s; any other kind lasts until the server takes it away.
TEST_F(NpcQuestPacketsTest, OnlyPassingMiniMapMarksGoAfterFifteenSeconds) {
    // The clock is set by hand, so the marks are made at exactly 50000. At 64000 they are 14000 ms
    // old and both stay; at 66000 they are 16000 old and the passing one goes; at 650000 the other
    // is still there.
    plat::SetManualClock(true, 50000);
    Receive({MinimapMark(0, 10, 12, 1, 0x00FF00), MinimapMark(1, 4, 5, 2, 0x0000FF)});
    ASSERT_EQ(mode->m_miniMapMarks.size(), 2u);
    const float window[4] = {0, 0, 1, 1};
    plat::SetManualClock(true, 50000 + 14000);
    mode->DrawMiniMapBlinkMarks(window);
    EXPECT_EQ(mode->m_miniMapMarks.size(), 2u);
    plat::SetManualClock(true, 50000 + 16000);
    mode->DrawMiniMapBlinkMarks(window);
    ASSERT_EQ(mode->m_miniMapMarks.size(), 1u) << "the passing mark is gone";
    EXPECT_EQ(mode->m_miniMapMarks.begin()->id, 2);
    plat::SetManualClock(true, 50000 + 600000);
    mode->DrawMiniMapBlinkMarks(window);
    EXPECT_EQ(mode->m_miniMapMarks.size(), 1u) << "the lasting mark stays";
    // Kind 2 takes a mark away, here the one with id 2. It needs no matching place or colour.
    Receive({MinimapMark(2, 0, 0, 2, 0)});
    EXPECT_TRUE(mode->m_miniMapMarks.empty());
    plat::SetManualClock(false);
}

TEST_F(NpcQuestPacketsTest, MarksCellsAndMusicKeepToTheirBounds) {
    // The cell sent is 20, 30, but icon 9999 has no place on the map and both numbers are kept as
    // -1.
    Receive({QuestNpcMark(kGuide, 20, 30, 9999, 2)});
    const ModeQuestNpcMark& m = mode->m_questNpcMarks.at(static_cast<int>(kGuide));
    EXPECT_EQ(std::make_tuple(m.x, m.y, m.icon, m.second), std::make_tuple(-1, -1, 9999, 2));
    // Taking away id 9, which was never set, leaves mark 3 alone. The colour is kept with full
    // opacity added: 0x0000FF becomes 0xFF0000FF.
    Receive({MinimapMark(1, 10, 12, 3, 0x0000FF), MinimapMark(2, 0, 0, 9, 0)});
    ASSERT_EQ(mode->m_miniMapMarks.size(), 1u);
    EXPECT_EQ(mode->m_miniMapMarks.begin()->colour, 0xFF0000FFu);
    Receive({MinimapMark(2, 0, 0, 3, 0)});
    EXPECT_TRUE(mode->m_miniMapMarks.empty());
    C3dAttr* attr = mode->m_world->m_attr;
    const int before = attr->GetCell(3, 2)->type;
    // One cell inside the map gets type 5; the three others lie just outside it and ask for type
    // 6. An x equal to the width could otherwise end up in another row of the flat list of cells,
    // so every cell is searched for a 6 afterwards.
    Receive({CellType(3, 2, 5), CellType(static_cast<int16_t>(attr->m_width), 2, 6), CellType(-1, 2, 6),
             CellType(3, static_cast<int16_t>(attr->m_height), 6)});
    // Without this, a cell that had type 5 from the start would make the next check pass with
    // nothing done.
    EXPECT_NE(before, 5);
    EXPECT_EQ(attr->GetCell(3, 2)->type, 5);
    for (const CAttrCell& cell : attr->m_cells)
        EXPECT_NE(cell.type, 6);
}

TEST_F(NpcQuestPacketsTest, TheDungeonWindowFollowsItsStates) {
    Receive({DungeonQueue("Velmor Cellar", 3)});
    EXPECT_EQ(g_windowState.m_instanceName, "Velmor Cellar");
    EXPECT_EQ(MsgIdsOf(137), std::vector<int>{60});
    Receive({DungeonInfo("Velmor Cellar", 600, 300)});
    EXPECT_EQ(g_windowState.m_memorialState, 1);
    // State 4 closes the window without a word, while state 2, sent later with no window open,
    // prints message 1347.
    Receive({DungeonState(4, 0)});
    EXPECT_EQ(g_windowMgr.GetWindow(137), nullptr);
    EXPECT_TRUE(TakeChat().empty());
    // Its window closed, the dungeon is forgotten whole: state, place in the queue and times; so
    // leaving the party afterwards warns of no dungeon.
    EXPECT_EQ(g_windowState.m_memorialState, 0);
    EXPECT_EQ(g_windowState.m_memorialWaitPos, 0);
    EXPECT_EQ(g_windowState.m_memorialLimits[0], 0u);
    EXPECT_EQ(g_windowState.m_memorialLimits[1], 0u);
    mode->SendMsg(modemsg::kLeaveParty, 0, 0, 0);
    EXPECT_TRUE(TakeChat().empty());
    Receive({DungeonState(2, 0)});
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(1347)});
    // The closed window took the dungeon's name with it: a place in the queue opens nothing.
    Receive({DungeonQueuePos(-1)});
    EXPECT_TRUE(TakeChat().empty());
    // This time the name is known again, so the place -1 has something to act on: it closes the
    // window the queue opened and prints message 1345.
    Receive({DungeonQueue("Velmor Cellar", 2), DungeonQueuePos(-1)});
    EXPECT_EQ(g_windowMgr.GetWindow(137), nullptr);
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(1345)});
}

TEST_F(NpcQuestPacketsTest, TheGuidesTalkMakesItsWindowsAsTheAnswersReachTheServer) {
    veltest::LoginService server{{6121, 5121}};
    // Hands a request to the server as if it came from the client and returns the bytes of its
    // answer. Receive then feeds them to the client, so both sides are tested against each other
    // without the client sending anything itself.
    const auto answer = [&](const Bytes& request) {
        return server.OnBytes(veltest::ServerKind::Map, 2, request);
    };
    // The requests follow the talk step by step: speak to the guide, go on, take the first choice,
    // ask for the goods to buy. The last answer lists four goods.
    Receive({answer(Wire().U16(0x0090).U32(kGuide).U8(1).bytes)});
    Receive({answer(Wire().U16(0x00b9).U32(kGuide).bytes)});
    Receive({answer(Wire().U16(0x00b8).U32(kGuide).U8(1).bytes)});
    Receive({answer(Wire().U16(0x00c5).U32(kGuide).U8(0).bytes)});
    EXPECT_EQ(TalkWindowsMade(), (std::vector<int>{16, 17, 25, 22, 23}));
    EXPECT_EQ(g_itemState.GetNpcShopCount(), 4);
    EXPECT_EQ(MsgIdsOf(16).front(), 26);
    Receive({answer(Wire().U16(0x0146).U32(kGuide).bytes)});
    // The whole talk as the say window saw it: 26 is the text, 25 the button to go on, the first
    // 32 comes with the menu, and 32 with 63 is the close.
    EXPECT_EQ(MsgIdsOf(16), (std::vector<int>{26, 25, 32, 32, 63}));
    // Another NPC's answers are not the guide's.
    EXPECT_TRUE(answer(Wire().U16(0x0090).U32(kGuide + 1).U8(1).bytes).empty());
}

TEST_F(NpcQuestPacketsTest, TheTestServersCommandsReachTheChatAndTheQuests) {
    veltest::LoginService server{{6121, 5121}};
    // The server expects a chat line as a client sends it, with the speaker's name in front. The
    // length field is given as 0 here and the text is added by WithText.
    const auto say = [&](const std::string& line) {
        return server.OnBytes(veltest::ServerKind::Map, 2,
                              npcwire::WithText(Wire().U16(0x00f3).U16(0), "Aldric : " + line));
    };
    Receive({say("~rank")});
    const std::vector<std::string> board = Texts();
    ASSERT_EQ(board.size(), 14u);
    EXPECT_EQ(board[1].substr(0, 13), "[  1 ] Brann ");
    Receive({say("~bank")});
    EXPECT_NE(g_windowMgr.GetWindow(275), nullptr);
    // The character enters the server's map (what it sends then is not the test's).
    server.OnBytes(veltest::ServerKind::Map, 2, Wire().U16(0x0436).Zeros(17).bytes);
    Receive({say("~quest")});
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(1374)});
    // The server's hunt moves with time: a second later its tick sends the first count, 1 of 20.
    // The client turns it into a chat line and a balloon because "~quest" has already added the
    // quest.
    plat::AdvanceTime(1000);
    Receive({server.Tick(2, plat::TimeMs())});
    const std::vector<std::string> hunted = Texts();
    ASSERT_EQ(hunted.size(), 1u);
    // The line begins with the quest's title, so its end is searched for and not the whole line
    // compared.
    EXPECT_NE(hunted[0].find("Velmor Boar hunted: 1 / 20"), std::string::npos);
    EXPECT_NE(BalloonLines(), nullptr);
}

TEST_F(NpcQuestPacketsTest, TheTestServersBankMovesWhatItIsAskedToAndRefusesTheRest) {
    veltest::LoginService server{{6121, 5121}};
    const auto answer = [&](const Bytes& request) {
        return server.OnBytes(veltest::ServerKind::Map, 2, request);
    };
    Receive({answer(Wire().U16(0x09ab).U32(2000001).bytes)});
    EXPECT_NE(g_windowMgr.GetWindow(275), nullptr);
    EXPECT_EQ((std::vector<int>{g_walletState.m_bankMoney[0], g_walletState.m_bankMoney[1]}),
              (std::vector<int>{5000, 0}));
    // The deposit of 12 takes the balance from 5000 to 5012 and leaves 988 in the purse.
    Receive({answer(Wire().U16(0x09a7).U32(2000001).U32(12).bytes)});
    EXPECT_EQ(g_walletState.m_bankMoney[0], 5012);
    EXPECT_EQ(g_walletState.m_money, 988);
    // Throws away any lines printed so far, so the refusal below is the only text compared.
    Texts();
    // 6000 is more than the 5012 held: the balance stays and message 2455 is printed. Taking out
    // exactly 5012 is allowed and empties the account, and 988 + 5012 gives 6000 in the purse.
    Receive({answer(Wire().U16(0x09a9).U32(2000001).U32(6000).bytes)});
    EXPECT_EQ(g_walletState.m_bankMoney[0], 5012);
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(2455)});
    Receive({answer(Wire().U16(0x09a9).U32(2000001).U32(5012).bytes)});
    EXPECT_EQ(g_walletState.m_bankMoney[0], 0);
    EXPECT_EQ(g_walletState.m_money, 6000);
    const std::vector<std::string>& log = server.Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "map bank deposit 12 -> 5012"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "map bank withdraw 6000 refused"), log.end());
}

/// The say window as the client makes it, its links opening pages through the desktop's opener.
class NpcDialogLinksTest : public NpcQuestPacketsTest {
  protected:
    // Runs after the fixture's own SetUp because it replaces the spies with the real say window,
    // whose links can be clicked. With no browser host set, an address goes to the handler below,
    // which only notes it in opened, so no page is really opened.
    void SetUp() override {
        NpcQuestPacketsTest::SetUp();
        RegisterWindowClasses();
        windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            return id == 16 ? MakeRealWindow(id) : nullptr;
        };
        plat::browser::SetHost(nullptr);
        plat::SetOpenUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The handler holds a pointer to this fixture, so it is taken away before the fixture is gone.
    void TearDown() override {
        plat::SetOpenUrlHandler(nullptr);
        NpcQuestPacketsTest::TearDown();
    }
    std::vector<std::string> opened;
};

// Only http and https reach the handler, in capitals or not. A file path, a network share and a
// scheme of some other program leave the list empty.
TEST_F(NpcDialogLinksTest, OnlyWebAddressesInTheDialogueReachTheDesktop) {
    const struct {
        const char* address;
        bool opens;
    } cases[] = {{"file:///etc/passwd", false},
                 {"smb://share.example/x", false},
                 {"velmor-helper:run", false},
                 {"HTTPS://eastreach.example/news", true},
                 {"http://eastreach.example/", true}};
    for (const auto& c : cases) {
        opened.clear();
        // A say window left from the case before would keep its link, and the count of exactly one
        // link would fail.
        g_windowMgr.RemoveAllWindows();
        Receive({DialogText(kGuide, std::string("Read <URL>the news<INFO>") + c.address +
                                        ",400,300,1</INFO></URL> here")});
        auto* say = dynamic_cast<UISayDialogWnd*>(g_windowMgr.GetWindow(16));
        ASSERT_NE(say, nullptr) << c.address;
        ASSERT_NE(say->m_textViewer, nullptr);
        ASSERT_EQ(say->m_textViewer->m_linkButtons.size(), 1u) << c.address;
        UITextButton* link = say->m_textViewer->m_linkButtons[0];
        // Clicks the middle of the link, so its size does not matter. What is opened must be the
        // address as written, with its capitals and without the numbers that follow it after the
        // comma.
        vel::test::ClickAt(link, link->m_w / 2, link->m_h / 2);
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.address} : std::vector<std::string>{})
            << c.address;
    }
}

} // namespace
