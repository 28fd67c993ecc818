// The account and character servers' answers fed to the mode as the pump hands them over, and
// the bytes of the packets the mode builds.
#include "LoginFixture.h"
#include "game/FeatureWire.h"

#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "Contents/TimeScheduler/TimeScheduler.h"
#include "app/ClientInfo.h"
#include "app/MainWnd.h"
#include "mode/LoginHelpers.h"
#include "mode/LoginPackets.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/Md5.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "platform/window/Input.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStateOptions.h"
#include "state/GameStateParty.h"
#include "state/GameStateShops.h"
#include "state/GameStateWindows.h"
#include "state/GuildInfo.h"
#include "ui/windows/mail/ZizozSystemMgr.h"

#include <cstring>

using nettest::Wire;

namespace {

// Packets are put together field by field and fed to the login mode, and the tests then look at
// what it left behind: the boxes shown, the sub-state asked for next, the character records and
// the bytes a local peer received. A next sub-state of -1 means that no move was asked for, so
// tests set it before feeding a packet whose effect on the state they check. Service type, clock
// and managers are global, which is why tests set what they rely on first. The remaining tests
// compare built packets with their expected bytes.
std::vector<uint8_t> Refusal6a(int code, const std::string& text = "") {
    return Wire().U16(0x6a).U8(static_cast<uint32_t>(code)).Text(text, 20).bytes;
}

} // namespace

TEST_F(LoginTest, EveryRefusalShowsItsMessageWithTheCodeAndEndsTheProgram) {
    struct Case {
        std::vector<uint8_t> packet;
        std::vector<std::string> boxes;
    };
    // In the expected boxes "m703(9)" is message number 703 followed by the refusal's code. Codes
    // 6 and 100 of 0x6a also put the packet's own text into the message.
    const std::vector<Case> cases = {
        {Refusal6a(0), {"m6(0)"}},
        {Refusal6a(6, "2027-01-01"), {"until 2027-01-01(6)"}},
        {Refusal6a(9), {"m703(9)"}},
        {Refusal6a(15), {"m709(15)"}},
        {Refusal6a(3), {}}, // not in the table: no box
        {Refusal6a(100, "Eastreach"), {"left at Eastreach(100)"}},
        {Wire().U16(0x83e).U32(5062).Text("", 20).bytes, {"m266(5062)"}},
        {Wire().U16(0x83e).U32(5012).Text("2026-12-31 23:59", 20).bytes, {"m823(5012)"}},
        // A block time of 2 h 1 s shows 2 hours and the minutes rounded up.
        {Wire().U16(0x9a5).U8(36).U32(7201).bytes, {"2 h 1 m(36)"}},
    };
    for (const Case& c : cases) {
        boxes.clear();
        // Both flags are raised again for each case, since the case before has ended the program;
        // a 0 left over from it would let the check below pass without any work done.
        g_modeMgr.m_isRunning = 1;
        M().m_isLooping = 1;
        Feed(c.packet);
        EXPECT_EQ(boxes, c.boxes) << "code packet " << std::hex << c.packet[0];
        EXPECT_EQ(g_modeMgr.m_isRunning, 0) << "every refusal ends the program";
    }
}

TEST_F(LoginTest, ARefusalTextWithoutTerminatorIsReadWithinItsField) {
    std::vector<uint8_t> packet = Wire().U16(0x6a).U8(6).bytes;
    // With all 20 places used and nothing after them, a reader that looks for a terminating zero
    // would run past the end of the packet. The field's width has to limit the copy.
    packet.insert(packet.end(), 20, 'x'); // 20 letters and no zero: the packet ends there
    Feed(packet);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "until " + std::string(20, 'x') + "(6)");
}

// Service type 0 is the home service. Its first two wrong passwords show the plain message 267
// with code 1, and only the third changes the text.
TEST_F(LoginTest, WrongPasswordOfTheHomeServiceCountsToThreeWithinARun) {
    g_serviceType = 0;
    for (int i = 0; i < 2; ++i) {
        Feed(Refusal6a(1));
        ASSERT_EQ(boxes.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(boxes.back(), "m267(1)");
    }
    Feed(Refusal6a(1));
    ASSERT_EQ(boxes.size(), 3u);
    // The plain box "m267(1)" contains no 3, so finding one shows that a different text was used.
    EXPECT_NE(boxes.back().find("3"), std::string::npos) << "the third try shows the closing text";
}

// The third wrong password opens the home service's page that the account's portal flag chooses,
// and the shut-down that follows opens no second page.
TEST_F(LoginTest, TheThirdWrongPasswordOpensThePortalsPageOnce) {
    g_serviceType = 0;
    std::vector<std::string> opened;
    // The handler takes the place of a real browser and records the address. It refers to a local
    // vector, so it must be removed before the test returns.
    plat::SetOpenUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (int portal : {0, 1}) {
        g_loginState.m_account.portalFlag = portal;
        // A farewell page is set on purpose: shut-down then has a page it could open, and the
        // count staying at 1 shows that it did not.
        g_homePageAtExit = "https://velmor.example/farewell";
        opened.clear();
        // The count lasts the whole run: the third wrong password, or any after it.
        for (int i = 0; i < 3 && opened.empty(); ++i)
            Feed(Refusal6a(1));
        // Portal flag 0 leads to the address in message 528, flag 1 to the one in message 1308.
        EXPECT_EQ(opened, std::vector<std::string>{GetMsgString(portal ? 1308 : 528)}) << portal;
        WndProc(nullptr, plat::WM_DESTROY, 0, 0);
        EXPECT_EQ(opened.size(), 1u) << "no page again at shut-down";
    }
    plat::SetOpenUrlHandler(nullptr);
    g_homePageAtExit.clear();
}

TEST_F(LoginTest, ServerListsKeepWithinTheHundredEntries) {
    Wire w;
    // The header takes 2 + 2 + 16 + 26 + 1 = 47 bytes, the length an empty list announces below.
    // The length is written as 0 here and set by WithLength once the entries are in. Each entry
    // adds 4 + 2 + 20 + 134 = 160 bytes.
    w.U16(0xac9).U16(0).U32(1).U32(2).U32(3).U32(4).Text("", 26).U8(0);
    for (int i = 0; i < 101; ++i)
        w.U8(127)
            .U8(0)
            .U8(0)
            .U8(1)
            .U16(6000 + static_cast<uint32_t>(i))
            .Text("S" + std::to_string(i), 20)
            .Zeros(134);
    Feed(w.WithLength());
    // 101 entries were sent. The last one is dropped and the list is still used, instead of being
    // refused as a whole.
    EXPECT_EQ(M().m_numServer, 100);
    EXPECT_EQ(M().m_nextSubState, 6);
    // An empty list still goes on to the server list.
    Feed(Wire().U16(0xac9).U16(47).U32(1).U32(2).U32(3).U32(4).Text("", 26).U8(0).bytes);
    EXPECT_EQ(M().m_numServer, 0);
    EXPECT_EQ(M().m_nextSubState, 6);
}

// The server chosen from the list names the world the guild emblems are kept under.
TEST_F(LoginTest, TheChosenServerNamesTheWorldOfTheEmblemFiles) {
    Wire w;
    w.U16(0xac9).U16(0).U32(1).U32(2).U32(3).U32(4).Text("", 26).U8(0);
    for (const char* name : {"Eastreach", "Westmarch"})
        w.U8(127).U8(0).U8(0).U8(1).U16(6000).Text(name, 20).Zeros(134);
    Feed(w.WithLength());
    ASSERT_EQ(M().m_numServer, 2);
    // The index counts from 0, so 1 picks the second server, "Westmarch".
    M().SendMsg(CLoginMode::MSG_SELECT_SERVER, 1, 0, 0, 0);
    // The file name joins the world name and the two numbers with underscores, so the same numbers
    // on another world give another file.
    EXPECT_EQ(g_partyState.GetEmblemFileName(7, 3), "Westmarch_7_3.ebm");
}

TEST_F(LoginTest, CharacterPagesStopAtSixtyEightRecords) {
    std::vector<std::vector<uint8_t>> three;
    for (int i = 0; i < 3; ++i)
        three.push_back(Record(100 + i, i, "Ash"));
    Feed(CharPage(three));
    Feed(CharPage(three));
    // Full pages of three only add up as pending records; 3 + 3 gives 6.
    EXPECT_EQ(M().m_numCharPending, 6);
    // 6 pending and 63 new records make 69, one more than the 68 allowed. The whole page is
    // refused; it is not cut to the 62 that would fit.
    std::vector<std::vector<uint8_t>> many(63, Record(900, 9, "Bryn"));
    Feed(CharPage(many));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "CHARACTER_INFO Cnt Over 69 / 68");
    EXPECT_EQ(M().m_numCharPending, 6) << "the six records stay";
    // A page of a wrong size stores nothing.
    std::vector<uint8_t> bad = CharPage(three);
    // One extra byte means that the records no longer divide into whole pieces of 155 bytes.
    bad.push_back(0);
    // The length field, low byte first, is corrected to the new size. The packet then agrees with
    // its own header, and what is refused is the size of the records.
    bad[2] = static_cast<uint8_t>(bad.size()), bad[3] = static_cast<uint8_t>(bad.size() >> 8);
    Feed(bad);
    EXPECT_EQ(boxes.back(), "CHARACTER_INFO size error!! CHARACTER_INFO size : 155");
    EXPECT_EQ(M().m_numCharPending, 6);
}

TEST_F(LoginTest, PagedRecordsTakeTheAccountsSexAndAnAbsoluteDeletionTime) {
    g_loginState.m_account.accountSex = 1;
    // This page has two records and completes the list, so they count as characters at once, where
    // the full pages of three in the test above stayed pending.
    Feed(CharPage({Record(1, 0, "Cora", 0, 99, 86400), Record(2, 1, "Dane", 0, 0, 0)}));
    ASSERT_EQ(M().m_numChar, 2);
    EXPECT_EQ(M().m_charInfo[0].GetSex(), 1);
    // The record carries the seconds left, and the client adds its clock: 1700000000 + 86400 =
    // 1700086400. A 0 must stay 0, because it means that no deletion is due; adding the clock
    // would turn it into a date.
    EXPECT_EQ(M().m_charInfo[0].Get(CHARACTER_INFO::DELETEDATE), 1700000000 + 86400);
    EXPECT_EQ(M().m_charInfo[1].Get(CHARACTER_INFO::DELETEDATE), 0);
    EXPECT_EQ(M().m_nextSubState, 7);
}

TEST_F(LoginTest, RecordPacketsNeverWritePastTheSixtyEightRecords) {
    // 0x6b announcing 70 records keeps 68.
    Wire list;
    // In 0x6b another 23 bytes stand between the length and the first record, while in 0x448 below
    // the records follow the length directly.
    list.U16(0x6b).U16(0).Zeros(20).Zeros(3);
    for (int i = 0; i < 70; ++i)
        list.Raw(Record(1000 + i, i, "Elm"));
    Feed(list.WithLength());
    EXPECT_EQ(M().m_numChar, 68);
    // The global count has to agree with the mode's own count after the cut.
    EXPECT_EQ(g_charCount, 68);
    // A new record at 68 is not stored past the array.
    Feed(Wire().U16(0x6d).Raw(Record(5000, 70, "Fern")).bytes);
    EXPECT_EQ(M().m_numChar, 68);
    // The new record does not go into the full array, yet it still becomes the current character.
    EXPECT_EQ(g_curCharInfo.GetName(), "Fern");
    // 0x448 with more than 68 keeps 68.
    Wire all;
    all.U16(0x448).U16(0);
    for (int i = 0; i < 69; ++i)
        all.Raw(Record(2000 + i, i, "Gale"));
    Feed(all.WithLength());
    EXPECT_EQ(M().m_numChar, 68);
}

TEST_F(LoginTest, ARemovalLowersTheCountOnlyWhenARecordMatches) {
    // The records sit in slots 0 and 2, so a record's place in the array and its slot number are
    // different things.
    Feed(CharPage({Record(1, 0, "Hale"), Record(2, 2, "Iris")}));
    // The removal packet holds nothing but its id, so the current character's slot number decides
    // which record goes. No record has slot 5, and the count must stay at 2.
    g_curCharInfo.Set(CHARACTER_INFO::CHARNUM, 5);
    Feed(Wire().U16(0x6f).bytes);
    EXPECT_EQ(M().m_numChar, 2);
    g_curCharInfo.Set(CHARACTER_INFO::CHARNUM, 0);
    Feed(Wire().U16(0x6f).bytes);
    ASSERT_EQ(M().m_numChar, 1);
    // The array closes up after a removal: the record of slot 2 now stands at index 0.
    EXPECT_EQ(M().m_charInfo[0].GetName(), "Iris");
}

TEST_F(LoginTest, ShortMapNamesAreLeftAsTheyAre) {
    // "velmor.gat" gets its last three letters replaced and becomes "velmor.rsw". "ab" is shorter
    // than such an ending, and replacing three letters there would write before the start of the
    // text.
    Feed(CharPage({Record(1, 0, "Juno", 0, 1, 0, "ab"), Record(2, 1, "Kai", 0, 1, 0, "velmor.gat")}));
    EXPECT_EQ(M().m_charInfo[0].GetText(CHARACTER_INFO::MAPNAME), "ab");
    EXPECT_EQ(M().m_charInfo[1].GetText(CHARACTER_INFO::MAPNAME), "velmor.rsw");
}

TEST_F(LoginTest, PageRequestsFollowTheAnnouncedCountUpToTwentyThree) {
    nettest::Peer peer;
    ASSERT_TRUE(CVelConnection::GetInstance().Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    // A negative count must not turn into a huge unsigned one. The limit of 23 fits the array: 23
    // pages of three hold 69 records and cover the 68, while 22 pages hold only 66.
    for (int count : {-1, 0, 2, 1000}) {
        Feed(Wire().U16(0x9a0).U32(static_cast<uint32_t>(count)).bytes);
        CVelConnection::GetInstance().Poll();
    }
    // 0 + 0 + 2 + 23 bare requests.
    const std::vector<uint8_t> got = peer.Read(25 * 2 + 2, 300);
    // The read asks for two bytes more than the 50 expected, so one request too many would show up
    // here.
    ASSERT_EQ(got.size(), 50u);
    for (size_t i = 0; i < got.size(); i += 2)
        EXPECT_EQ(got[i] | (got[i + 1] << 8), 0x9a1);
}

TEST_F(LoginTest, DeletionAnswersMoveTheSelectionOnlyAsTheyShould) {
    Feed(CharPage({Record(77, 0, "Lark")}));
    // The state is cleared so that the 7 seen afterwards can only come from the answer itself.
    M().m_nextSubState = -1;
    Feed(Wire().U16(0x828).U32(77).U32(1).U32(3600).bytes);
    // The answer holds the seconds until deletion, and the clock is added as it is for paged
    // records.
    EXPECT_EQ(M().m_charInfo[0].Get(CHARACTER_INFO::DELETEDATE), 1700000000 + 3600);
    EXPECT_EQ(M().m_nextSubState, 7);
    M().m_nextSubState = -1;
    // A result of 1 means the character is deleted. The mode then only notes that it waits for a
    // new list and asks for no state itself.
    Feed(Wire().U16(0x82a).U32(77).U32(1).bytes);
    EXPECT_EQ(M().m_nextSubState, -1) << "the new list brings the selection back";
    EXPECT_EQ(M().m_waitCharList, 1);
    Feed(Wire().U16(0x82a).U32(77).U32(5).bytes);
    EXPECT_EQ(boxes.back(), "m1822");
    Feed(Wire().U16(0x82c).U32(77).U32(1).bytes);
    // Calling off the deletion sets the date back to 0, the value for no deletion.
    EXPECT_EQ(M().m_charInfo[0].Get(CHARACTER_INFO::DELETEDATE), 0);
}

TEST_F(LoginTest, ThreeWrongSecondPasswordsEndTheProgram) {
    // The third value, 8, is the state for a wrong second password. This packet does not say how
    // many tries are left, so the client counts them itself: 2, 1, then the closing message.
    for (int i = 0; i < 3; ++i)
        Feed(Wire().U16(0x8b9).U32(1).U32(2).U16(8).bytes);
    EXPECT_EQ((std::vector<std::string>{"wrong (2 left)", "wrong (1 left)", "m1907"}), boxes);
    EXPECT_EQ(g_modeMgr.m_isRunning, 0);
}

TEST_F(LoginTest, MapStatesWithNothingToEnterGoBackToTheSelection) {
    // The length 24 is a 4-byte header and one entry of 20: a 32-bit state and a 16-byte name.
    // State 1 cannot be entered, so the player is sent back to the selection.
    Feed(Wire().U16(0x840).U16(24).U32(1).Text("velmor.gat", 16).bytes);
    EXPECT_EQ(boxes.back(), "m1811");
    EXPECT_EQ(M().m_nextSubState, 7);
    // 23 - 4 = 19 bytes is not a whole number of 20-byte entries, so the packet is refused with
    // the entry size in the box.
    Feed(Wire().U16(0x840).U16(23).U32(0).Text("velmor.gat", 15).bytes);
    EXPECT_EQ(boxes.back(), "mismatch MapState size(size = 20)");
    Feed(Wire().U16(0x840).U16(44).U32(1).Text("a.gat", 16).U32(0).Text("eastreach.gat", 16).bytes);
    ASSERT_EQ(M().m_mapStates.size(), 1u);
    // Only the second map, with state 0, can be entered. It keeps its position in the packet, 1,
    // and not its position among the maps kept, which is 0.
    EXPECT_EQ(M().m_mapStates[0].index, 1);
    EXPECT_EQ(M().m_nextSubState, 30);
}

TEST_F(LoginTest, TimeOutsAndKeepAliveFollowTheClock) {
    nettest::Peer peer;
    ASSERT_TRUE(CVelConnection::GetInstance().Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    g_identityState.m_accountId = 2000001;
    M().m_nextSubState = 7;
    M().RunOnePass();
    ASSERT_EQ(M().m_subState, 7);
    // The due time is set only after the pass that entered state 7, and lies exactly 12000 ms
    // ahead. Reaching it sends nothing; one millisecond more does.
    M().m_nextKeepAliveTime = plat::TimeMs() + 12000;
    plat::AdvanceTime(12000);
    M().RunOnePass();
    EXPECT_TRUE(peer.Read(6, 50).empty()) << "not yet past the time";
    plat::AdvanceTime(1);
    M().RunOnePass();
    EXPECT_EQ(peer.Read(6), (Wire().U16(0x187).U32(2000001).bytes));
    // The server list gives up after 15 s and ends the program.
    M().m_nextSubState = 6;
    // This pass enters state 6, and the 15 seconds count from here and not from the time already
    // spent in state 7. As above, exactly 15000 ms is still in time.
    M().RunOnePass();
    plat::AdvanceTime(15000);
    M().RunOnePass();
    EXPECT_TRUE(boxes.empty());
    plat::AdvanceTime(1);
    M().RunOnePass();
    EXPECT_EQ(boxes, std::vector<std::string>{"m1"});
    EXPECT_EQ(g_modeMgr.m_isRunning, 0);
}

// The login server's notice that play time ends: the box names the end's date and time at once,
// and the login mode's own passes run the notices from then on: an hour later the chat is told
// the hours and minutes left, in yellow.
TEST_F(LoginTest, APlayTimeEndShowsItsBoxAndAnHourLaterTheTimeLeft) {
    // A scheduler left by an earlier test could still hold notices, so this one starts with a new
    // one.
    CTimeScheduler::DestroyInstance();
    ASSERT_TRUE(CTimeScheduler::CreateInstance());
    const int32_t now = 1700000000; // 2023-11-14 22:13:20 UTC
    plat::SetManualWallClock(now);
    // The packet carries the end of play time and then the server's present time. 9000 seconds are
    // 2 h 30 min, so 22:13:20 leads to 00:43:20 on the next day.
    Feed(Wire().U16(0x986).U32(static_cast<uint32_t>(now + 9000)).U32(static_cast<uint32_t>(now)).bytes);
    EXPECT_EQ(boxes, std::vector<std::string>{"ends 2023-11-15 00:43:20"});
    // The pending lines are read anew at each call, so the same helper shows the state before and
    // after a pass.
    const auto lines = [] {
        std::vector<std::pair<std::string, uint32_t>> out;
        for (const auto& line : g_windowMgr.m_pendingChatLines)
            out.emplace_back(line.text, line.colour);
        return out;
    };
    plat::SetManualWallClock(now + 3600);
    M().RunOnePass();
    EXPECT_TRUE(lines().empty()) << "not yet an hour";
    plat::SetManualWallClock(now + 3601);
    M().RunOnePass();
    // 9000 - 3601 = 5399 seconds remain, which is 1 h 29 min 59 s. The seconds are dropped and not
    // rounded up.
    EXPECT_EQ(lines(), (std::vector<std::pair<std::string, uint32_t>>{{"left 01h 29m", 0xFFFFu}}));
    CTimeScheduler::DestroyInstance();
}

TEST_F(LoginTest, APendingStateWaitsWhileABoxIsOpen) {
    std::vector<int> statesSeenInTheBox;
    // The hook runs for each frame, including those drawn while a box is open. It asks for state
    // 15 there and notes which state the mode is really in.
    onFrame = [&] {
        if (g_windowMgr.m_modal) {
            M().m_nextSubState = 15;
            statesSeenInTheBox.push_back(M().m_subState);
        }
    };
    M().m_nextSubState = 14;
    M().RunOnePass();
    Feed(Wire().U16(0x23d).U32(0).bytes); // a box with message 1020
    EXPECT_EQ(boxes, std::vector<std::string>{"m1020"});
    // Without this check the loop below would pass on an empty list, had the hook never run while
    // the box was open.
    ASSERT_FALSE(statesSeenInTheBox.empty());
    for (int s : statesSeenInTheBox)
        EXPECT_EQ(s, 14);
    // The hook refers to a local vector and would keep asking for states, so it is taken out
    // before the next pass, which then enters the waiting state 15.
    onFrame = nullptr;
    M().RunOnePass();
    EXPECT_EQ(M().m_subState, 15);
}

TEST(LoginPackets, SentPacketsHaveTheirLayouts) {
    uint8_t digest[16];
    // The bytes 0, 7, 14 up to 105 are all different, so a digest copied in the wrong order or
    // from the wrong place would not match.
    for (int i = 0; i < 16; ++i)
        digest[i] = static_cast<uint8_t>(i * 7);
    CHARACTER_INFO made;
    made.SetText(CHARACTER_INFO::NAME, "Mira");
    made.Set(CHARACTER_INFO::CHARNUM, 3);
    made.Set(CHARACTER_INFO::HEADPALETTE, 2);
    made.Set(CHARACTER_INFO::HEAD, 7);
    // -2 as a 32-bit value is 0xFFFFFFFE. Widening without the sign would give another number in
    // the 0xa39 packet.
    made.Set(CHARACTER_INFO::JOB, -2);
    made.Set(CHARACTER_INFO::SEX, 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> got, want;
    };
    // The text is longer than its 24-byte field on purpose, as the next one is longer than the 50
    // bytes of 0x1fb, where 49 characters and a zero remain.
    const std::string longPassword(30, 'p');
    const std::string fifty(50, 'e');
    // The first argument of DigestLogin picks the packet: 0 gives 0x1dd, 5 gives 0x1fa and 2 gives
    // 0x27c. Without a token 0x825 is 2 + 2 + 4 + 1 + 24 + 27 + 17 + 15 = 92 bytes, and "tok"
    // makes it 95. In 0x1fa the type 2 becomes 12 for pc. The home service's 0x829 overwrites the
    // first of five characters with a zero, so the field reads as empty. MoveSlot keeps the low 16
    // bits: 0x12345 becomes 0x2345.
    const std::vector<Case> cases = {
        {"0x825 without a token is 92 bytes",
         loginpkt::LauncherLogin(9, 2, "rover", "0A-0B-0C-0D-0E-0F", "10.0.0.7", ""),
         Wire()
             .U16(0x825)
             .U16(92)
             .U32(9)
             .U8(2)
             .Text("rover", 24)
             .Zeros(27)
             .Text("0A-0B-0C-0D-0E-0F", 17)
             .Text("10.0.0.7", 15)
             .bytes},
        {"0x825 carries the token at its end",
         loginpkt::LauncherLogin(9, 2, "rover", "11-22-33-44-55-66", "111.111.111.111", "tok"),
         Wire()
             .U16(0x825)
             .U16(95)
             .U32(9)
             .U8(2)
             .Text("rover", 24)
             .Zeros(27)
             .Text("11-22-33-44-55-66", 17)
             .Text("111.111.111.111", 15)
             .Text("tok", 3)
             .bytes},
        {"0x64 cuts the password to 24 bytes", loginpkt::AccountLogin(5, "rover", longPassword, 1, 1),
         Wire().U16(0x64).U32(5).Text("rover", 24).Text(longPassword, 24).U8(1).bytes},
        {"0x1dd", loginpkt::DigestLogin(0, 5, "rover", digest, 0, 2, false),
         Wire()
             .U16(0x1dd)
             .U32(5)
             .Text("rover", 24)
             .Raw(std::vector<uint8_t>(digest, digest + 16))
             .U8(0)
             .bytes},
        {"0x1fa adds the connection index and 10 for pc",
         loginpkt::DigestLogin(5, 5, "rover", digest, 7, 2, true),
         Wire()
             .U16(0x1fa)
             .U32(5)
             .Text("rover", 24)
             .Raw(std::vector<uint8_t>(digest, digest + 16))
             .U8(7)
             .U8(12)
             .bytes},
        {"0x27c", loginpkt::DigestLogin(2, 5, "rover", digest, 3, 2, false),
         Wire()
             .U16(0x27c)
             .U32(5)
             .Text("rover", 24)
             .Raw(std::vector<uint8_t>(digest, digest + 16))
             .U8(3)
             .Zeros(13)
             .bytes},
        {"0xa39 widens the job with its sign", loginpkt::MakeChar(made),
         Wire().U16(0xa39).Text("Mira", 24).U8(3).U16(2).U16(7).U32(0xFFFFFFFE).U8(1).bytes},
        {"0x829 of the home service with five characters is empty", loginpkt::DeleteChar(0, 42, "19990"),
         Wire().U16(0x829).U32(42).U8(0).Text("9990", 5).bytes},
        {"0x829 of another service keeps them", loginpkt::DeleteChar(3, 42, "19990"),
         Wire().U16(0x829).U32(42).Text("19990", 6).bytes},
        {"0x1fb always ends with a zero", loginpkt::DeleteChar(1, 42, fifty),
         Wire().U16(0x1fb).U32(42).Text(fifty, 49).U8(0).bytes},
        {"0x8d4", loginpkt::MoveSlot(3, 9, 0x12345), Wire().U16(0x8d4).U16(3).U16(9).U16(0x2345).bytes},
        {"0x841", loginpkt::ChooseMap(4, 2), Wire().U16(0x841).U8(4).U8(2).bytes},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

// The order decides the digest: key then password normally, password then key when the flag is
// true. The expected values are made directly with the MD5 functions from the joined text.
TEST(LoginPackets, TheDigestIsOfKeyThenPasswordUnlessAskedOtherwise) {
    const uint8_t key[3] = {'k', 'e', 'y'};
    uint8_t got[16], want[16];
    loginpkt::LoginDigest(key, 3, "pw", false, got);
    Md5Context c;
    Md5Init(&c);
    Md5Update(&c, "keypw", 5);
    Md5Final(&c, want);
    EXPECT_EQ(0, std::memcmp(got, want, 16));
    loginpkt::LoginDigest(key, 3, "pw", true, got);
    // The context has to be started again, because the final step has ended the first digest.
    Md5Init(&c);
    Md5Update(&c, "pwkey", 5);
    Md5Final(&c, want);
    EXPECT_EQ(0, std::memcmp(got, want, 16));
}

TEST(LoginHelpers, ClientTypeCodesAndUserCounts) {
    EXPECT_EQ(GetClientTypeCode(0, 1), 2);
    EXPECT_EQ(GetClientTypeCode(0, 0), 0);
    EXPECT_EQ(GetClientTypeCode(7, 5), 27);
    EXPECT_EQ(GetClientTypeCode(19, 2), 35);
    EXPECT_EQ(GetClientTypeCode(42, 0), 0);
    // Without a network interface fixed texts are used instead. They have 17 and 15 characters and
    // so fill the two fields of 0x825 exactly.
    plat::net::SetNoInterfaces(true);
    EXPECT_EQ(GetMacAddressString(), "11-22-33-44-55-66");
    EXPECT_EQ(GetLocalAddressString(), "111.111.111.111");
    // The setting belongs to the platform layer and outlasts the test, so it is switched off
    // again.
    plat::net::SetNoInterfaces(false);
}

TEST_F(LoginTest, TheNoticeAndWaitBoxesAnswerTheMode) {
    M().m_nextSubState = 0;
    M().RunOnePass();
    UIWindow* notice = g_windowMgr.GetWindow(20);
    ASSERT_NE(notice, nullptr);
    // Message 6 with 161 or 162 is the press of a button in the window. The window turns it into
    // the message the state gave it, so the test covers the whole way to the mode.
    notice->SendMsg(nullptr, 6, 161, 0, 0, 0); // OK: the message state 0 gave it
    EXPECT_EQ(M().m_nextSubState, 2);
    notice->SendMsg(nullptr, 6, 162, 0, 0, 0); // cancel ends the program
    EXPECT_EQ(g_modeMgr.m_isRunning, 0);

    M().m_nextSubState = 9; // a state that shows the wait box
    M().RunOnePass();
    UIWindow* wait = g_windowMgr.GetWindow(6);
    ASSERT_NE(wait, nullptr);
    // Opening the wait box may have left a next state, so it is cleared; the 3 below must come
    // from the cancel button.
    M().m_nextSubState = -1;
    wait->SendMsg(nullptr, 6, 162, 0, 0, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"m1"});
    EXPECT_EQ(M().m_nextSubState, 3);
}

// Back at the login screen no battlefield application runs and no queue is picked.
TEST_F(LoginTest, StartingTheModeEndsTheQueueApplication) {
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    EntryQueueInfo queue{};
    // The manager points at a queue that lives on this test's stack, so the pointer must be gone
    // before the test returns.
    g_entryQueueMgr->selectedQueue = &queue;
    g_entryQueueMgr->isApplied = true;
    M().OnInit("");
    EXPECT_EQ(g_entryQueueMgr->selectedQueue, nullptr);
    EXPECT_FALSE(g_entryQueueMgr->isApplied);
    CEntryQueueMgr::DestroyInstance();
}

// What the character played last left behind is gone when the login mode starts and when the
// selection is entered again.
TEST_F(LoginTest, TheSelectionStartsWithoutWhatTheLastCharacterLeftBehind) {
    g_guildInfo.m_nGuildId = 17;
    g_guildInfo.m_strName = "Oakhollow";
    // Starting the mode drops the guild data. The rest of what is left behind goes with the change
    // to state 7 further down.
    M().OnInit("");
    EXPECT_EQ(g_guildInfo.m_nGuildId, 0);
    EXPECT_EQ(g_guildInfo.m_strName, "");

    ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
    CRenewQuestMgr::GetInstance()->OngoingAt(4001);
    g_windowState.m_screenTimerValue = 90;
    g_optionState.m_letterShortcutOn = 1;
    CItemRecord attached;
    attached.m_index = 5;
    attached.m_count = 3;
    attached.m_itemName = "501";
    g_shopState.m_attachments[0] = attached;
    // The inventory is global and may not be empty, so the test compares with the count before the
    // change and not with a fixed number.
    const int before = g_itemState.GetInventoryCount();
    M().OnChangeState(7);
    EXPECT_EQ(g_windowState.m_screenTimerValue, 0);
    EXPECT_FALSE(g_optionState.IsLetterShortcutActive()) << "the letter-key shortcut mode is off again";
    // The flag starts as true, so only the lookup itself can make it false.
    bool found = true;
    CRenewQuestMgr::GetInstance()->GetQuestInfo(4001, &found);
    EXPECT_FALSE(found) << "the last character's quests are dropped";
    EXPECT_EQ(g_shopState.m_attachments[0].m_count, 0);
    // Three pieces in one attachment raise the count by 1, because it counts entries and not
    // pieces.
    EXPECT_EQ(g_itemState.GetInventoryCount(), before + 1) << "an unsent attachment returns to the inventory";
    CRenewQuestMgr::DestroyInstance();
}

// The mails the map server listed for the character played last are not listed for the next.
TEST_F(LoginTest, TheSelectionForgetsTheMailsOfTheLastCharacter) {
    ASSERT_TRUE(CZizozSystemMgr::CreateInstance());
    CZizozSystemMgr& mail = *CZizozSystemMgr::GetInstance();
    CGameMode game;
    featurewire::MailEntry letter, returned;
    letter.id = 41;
    letter.sender = "Aldric";
    letter.seconds = 3600;
    letter.title = "Lanterns";
    returned = letter;
    // The copy differs only in id and tab: 41 goes to tab 0 and 42 to tab 2, which shows that more
    // than the first tab is emptied.
    returned.id = 42;
    returned.tab = 2;
    const std::vector<uint8_t> list = featurewire::MailList(1, {letter, returned});
    // The list goes through the map server's packet table, so the mails reach the manager by the
    // same handler as during play.
    ZonePacketTable::Get().HandlerOf(0x0ac2)(game, list.data(), static_cast<uint16_t>(list.size()));
    // Both mails must be there first; otherwise the null checks after the state change would prove
    // nothing.
    ASSERT_NE(mail.Find(0, 41), nullptr);
    ASSERT_NE(mail.Find(2, 42), nullptr);
    M().OnChangeState(7);
    EXPECT_EQ(mail.Find(0, 41), nullptr);
    EXPECT_EQ(mail.Find(2, 42), nullptr);
    for (int tab = 0; tab < CZizozSystemMgr::kTabCount; ++tab)
        EXPECT_TRUE(mail.ListOf(tab)->empty()) << tab;
    CZizozSystemMgr::DestroyInstance();
}

// The arrival lines carry the time as the C library's ctime writes it: a day below 10 is padded
// with a blank, not a zero.
TEST_F(LoginTest, ThePingLogDatesTheArrivalAsCtimeDoes) {
    g_loginState.m_account.pingLogOn = 1;
    g_loginState.m_strWorldName = "Velmor";
    // The map name is given without an ending, and the log line is expected to have ".gat" added.
    g_mapState.m_curMapName = "harbor";
    std::strcpy(g_zoneServerAddr.ip, "127.0.0.1");
    plat::SetManualWallClock(1699000000); // Fri Nov  3 08:26:40 2023 UTC
    AppendPingLogArrival();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::fs::ReadFile("PingLog.txt", bytes));
    // The whole file is compared, so the blank lines around the entry count as well, and exactly
    // one entry may have been written.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "\nserver:Velmor\nip:127.0.0.1\nmap:harbor.gat\ntime:Fri Nov  3 08:26:40 2023\n\n");
}

// Every answer of the character server that shows a box or moves the machine, one row each: the
// boxes in order and the state entered next (-1: none).
TEST_F(LoginTest, CharacterServerAnswersShowTheirBoxesAndMoveOn) {
    // The service type is 1 unless a row names another. Only the first deletion refusal sets it to
    // 0, to get the home service's message 303 where others see 301.
    struct Case {
        std::vector<uint8_t> packet;
        std::vector<std::string> boxes;
        int next;
        int serviceType = 1;
    };
    auto code8 = [](int id, int code) {
        return Wire().U16(static_cast<uint32_t>(id)).U8(static_cast<uint32_t>(code)).bytes;
    };
    auto code16 = [](int id, int code) {
        return Wire().U16(static_cast<uint32_t>(id)).U16(static_cast<uint32_t>(code)).bytes;
    };
    // These answers carry a new seed after the result. The rows choose only the result, as the
    // seed does not affect the box or the next state.
    auto result16Seed = [](int id, int result) {
        return Wire().U16(static_cast<uint32_t>(id)).U16(static_cast<uint32_t>(result)).U32(0x5eed).bytes;
    };
    auto pinState = [](int state) {
        return Wire().U16(0x8b9).U32(0x5eed).U32(42).U16(static_cast<uint32_t>(state)).bytes;
    };
    // Codes without a message of their own fall back to a general one, such as 4 in 0x6e with
    // message 11 and 9 in 0x70 with message 12. Others show no box at all, and still 6 in 0x2ca
    // leaves for state 3.
    const std::vector<Case> cases = {
        // Refusals of entry leave for the login gate.
        {code8(0x6c, 1), {"m208"}, 3},
        {code8(0x6c, 111), {"m1865"}, 3},
        {code8(0x6c, 4), {"m9"}, 3},
        {code8(0x74, 1), {"m9"}, 3},
        // Slot refusals: the connection is closed here, so the login gate follows.
        {code8(0x2ca, 0), {"m1350"}, 3},
        {code8(0x2ca, 2), {"m1352"}, 3},
        {code8(0x2ca, 5), {"m1364"}, 3},
        {code8(0x2ca, 6), {}, 3},
        // Creation refusals.
        {code8(0x6e, 0), {"m10"}, 7},
        {code8(0x6e, 1), {"m298"}, 7},
        {code8(0x6e, 2), {"m1272"}, 7},
        {code8(0x6e, 3), {"m1355"}, 7},
        {code8(0x6e, 11), {"m1363"}, 7},
        {code8(0x6e, 12), {"m2018"}, 7},
        {code8(0x6e, 4), {"m11"}, 7},
        // Deletion refusals; the first code names the password for the home service only.
        {code8(0x70, 0), {"m303"}, 7, 0},
        {code8(0x70, 0), {"m301"}, 7},
        {code8(0x70, 1), {"m1356"}, 7},
        {code8(0x70, 2), {"m1928"}, 7},
        {code8(0x70, 9), {"m12"}, 7},
        // Reservation answers that fail keep the state.
        {Wire().U16(0x828).U32(5).U32(0).U32(0).bytes, {"m1816"}, -1},
        {Wire().U16(0x828).U32(5).U32(2).U32(0).bytes, {}, -1},
        {Wire().U16(0x828).U32(5).U32(7).U32(0).bytes, {"m3092"}, -1},
        {Wire().U16(0x828).U32(5).U32(9).U32(0).bytes, {"m1816"}, -1},
        {Wire().U16(0x82a).U32(5).U32(6).bytes, {"m2369"}, 7},
        {Wire().U16(0x82a).U32(5).U32(8).bytes, {"m3044"}, 7},
        {Wire().U16(0x82c).U32(5).U32(2).bytes, {"m1817"}, -1},
        {Wire().U16(0x82c).U32(5).U32(0).bytes, {"m1816"}, -1},
        // Renames.
        {code16(0x28e, 0), {"m10"}, -1},
        {code16(0x290, 0), {"m1214"}, -1},
        {code16(0x290, 2), {"m1219"}, -1},
        {code16(0x290, 4), {"m1220"}, -1},
        {code16(0x290, 7), {}, -1},
        {Wire().U16(0x8fd).U32(9).bytes, {"m2029"}, -1},
        {Wire().U16(0x8fd).U32(6).bytes, {"m2023"}, -1},
        // Second password.
        {pinState(5), {"m1896"}, 7},
        {pinState(6), {"m1897"}, 7},
        {pinState(10), {"m3201(10)"}, -1},
        {result16Seed(0x8bb, 0), {"m1889"}, -1},
        {result16Seed(0x8bb, 4), {"m1893"}, 7},
        {result16Seed(0x8bd, 0), {"m1891"}, -1},
        {result16Seed(0x8bd, 1), {"m1895"}, 7},
        {result16Seed(0x8bf, 1), {"m1894"}, 7},
        {result16Seed(0x8c4, 1), {"m1902"}, 7},
        {code16(0x8c6, 0), {"m1903"}, -1},
        {code16(0x8c6, 1), {"m1904"}, 7},
        // A failed slot move.
        {Wire().U16(0x8d5).U16(8).U16(1).U16(0).bytes, {"m2017"}, -1},
        {Wire().U16(0x8d5).U16(8).U16(0).U16(0).bytes, {}, -1},
    };
    for (const Case& c : cases) {
        boxes.clear();
        g_serviceType = c.serviceType;
        // Cleared for each row, so that a row expecting -1 does not see the state of the row
        // before.
        M().m_nextSubState = -1;
        Feed(c.packet);
        // The id is stored low byte first, so 0x6c arrives as 6c 00.
        const int id = c.packet[0] | (c.packet[1] << 8);
        // The printed value is just the byte after the id. That is the code for short answers, but
        // part of the seed or of another field for longer ones, so those rows are better told
        // apart by their boxes.
        EXPECT_EQ(boxes, c.boxes) << std::hex << "packet 0x" << id << " value " << std::dec
                                  << int(c.packet[2]);
        EXPECT_EQ(M().m_nextSubState, c.next)
            << std::hex << "packet 0x" << id << " value " << std::dec << int(c.packet[2]);
    }
}

// The second-password state packet sets the account's state, seed and value by its state number.
TEST_F(LoginTest, SecondPasswordStatesChooseTheWindowsOfTheSelection) {
    struct Case {
        int wire, state;
    };
    // The number in the packet is not the one kept in the account: 1 becomes 2, 2 becomes 4 and 4
    // becomes 5, while 3 and 0 stay as they are.
    const Case cases[] = {{1, 2}, {2, 4}, {3, 3}, {4, 5}, {7, 1}, {0, 0}};
    for (const Case& c : cases) {
        // No row expects -5, so a state number that the handler left alone would fail the check.
        g_loginState.m_account.secondPasswordState = -5;
        M().m_nextSubState = -1;
        Feed(Wire()
                 .U16(0x8b9)
                 .U32(0xabcd0000u + static_cast<uint32_t>(c.wire))
                 .U32(42)
                 .U16(static_cast<uint32_t>(c.wire))
                 .bytes);
        EXPECT_EQ(g_loginState.m_account.secondPasswordState, c.state) << c.wire;
        // The seed differs from row to row, which shows that each packet replaces the one before
        // it.
        EXPECT_EQ(g_loginState.m_account.secondPasswordSeed, 0xabcd0000u + static_cast<uint32_t>(c.wire));
        EXPECT_EQ(M().m_nextSubState, 7) << c.wire;
    }
    EXPECT_EQ(g_loginState.m_account.secondPasswordAccountValue, 42u);
    // The server counts the tries with 0xae9: none left ends the program.
    Feed(Wire().U16(0xae9).U32(1).U32(2).U16(8).U8(2).bytes);
    // The last byte of 0xae9 is the number of tries left, so 2 goes straight into the text,
    // whatever the client has counted itself.
    EXPECT_EQ(boxes.back(), "wrong (2 left)");
    Feed(Wire().U16(0xae9).U32(1).U32(2).U16(8).U8(0).bytes);
    EXPECT_EQ(boxes.back(), "m3454");
    EXPECT_EQ(g_modeMgr.m_isRunning, 0);
}

// The change request comes from the entry keypad: its answer closes that keypad, whatever the
// outcome, so the player is never left before a locked keypad.
TEST_F(LoginTest, TheAnswerToAChangeClosesTheEntryKeypad) {
    // Result 0 is success with message 1890 and 1 is failure with message 1894; the keypad, window
    // 199, must be gone in both cases.
    for (int result : {0, 1}) {
        g_loginState.m_account.secondPasswordState = 3;
        ASSERT_NE(g_windowMgr.MakeWindow(199), nullptr);
        Feed(Wire().U16(0x8bf).U16(static_cast<uint32_t>(result)).U32(0x5eed).bytes);
        EXPECT_EQ(g_windowMgr.GetWindow(199), nullptr) << result;
        EXPECT_EQ(boxes.back(), result == 0 ? "m1890" : "m1894");
    }
    // The answers changed the account's second-password values, so the whole account goes back to
    // its defaults.
    g_loginState.m_account = AccountValues{};
}

TEST_F(LoginTest, TheServersDisconnectionShowsItsReasonAndEndsTheProgram) {
    std::vector<std::string> opened;
    plat::SetOpenUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The answer is the button the box reports back. It matters for code 6 only: the payment page
    // opens for services 0 and 1 after a yes, but not for service 2 or after a no.
    struct Case {
        int service, code, answer;
        std::vector<std::string> boxes, pages;
    } cases[] = {
        {1, 1, MB_RESULT_OK, {"m4(1)"}, {}},
        {1, 18, MB_RESULT_OK, {"m678(18)"}, {}},
        {1, 114, MB_RESULT_OK, {"m2344(114)"}, {}},
        {1, 0, MB_RESULT_OK, {"m3(0)"}, {}}, // 0 and codes outside the table: the general message
        {1, 99, MB_RESULT_OK, {"m3(99)"}, {}},
        {0, 107, MB_RESULT_OK, {"m1429(107)"}, {}},
        {1, 107, MB_RESULT_OK, {}, {}}, // only the home service explains 107
        // 6: the account needs paying; agreeing opens the payment page.
        {1, 6, MB_RESULT_YES, {"m438"}, {"https://velmor.example/pay"}},
        {0, 6, MB_RESULT_YES, {"m438"}, {"https://velmor.example/pay"}},
        {2, 6, MB_RESULT_YES, {"m438"}, {}},
        {1, 6, MB_RESULT_NO, {"m438"}, {}},
    };
    for (const Case& c : cases) {
        g_serviceType = c.service;
        boxes.clear();
        opened.clear();
        boxAnswer = c.answer;
        g_modeMgr.m_isRunning = 1;
        M().m_isLooping = 1;
        Feed(Wire().U16(0x81).U8(static_cast<uint32_t>(c.code)).bytes);
        EXPECT_EQ(boxes, c.boxes) << c.service << "/" << c.code;
        EXPECT_EQ(opened, c.pages) << c.service << "/" << c.code;
        // The end does not depend on a box: code 107 outside the home service shows none, and the
        // program still stops.
        EXPECT_EQ(g_modeMgr.m_isRunning, 0) << c.service << "/" << c.code << ": the program ends";
    }
    plat::SetOpenUrlHandler(nullptr);
}

TEST_F(LoginTest, ABillingQuestionIsAnsweredOrTheConnectionDropped) {
    nettest::Peer peer;
    ASSERT_TRUE(CVelConnection::GetInstance().Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    boxAnswer = MB_RESULT_YES;
    Feed(Wire().U16(0x1be).bytes);
    EXPECT_EQ(boxes, std::vector<std::string>{"m691"});
    // The answer is only queued by the handler, so it has to be flushed before the peer can read
    // its three bytes.
    CVelConnection::GetInstance().FlushSend();
    EXPECT_EQ(peer.Read(3), (Wire().U16(0x1bf).U8(1).bytes)) << "yes: the answer goes to the server";
    EXPECT_TRUE(CVelConnection::GetInstance().IsConnected());

    boxes.clear();
    // The same question is asked again on the connection that is still open, so that its loss can
    // only come from the no.
    boxAnswer = MB_RESULT_NO;
    Feed(Wire().U16(0x1be).bytes);
    EXPECT_EQ(boxes, std::vector<std::string>{"m691"});
    EXPECT_FALSE(CVelConnection::GetInstance().IsConnected()) << "no: the connection is dropped";
}
