// The login mode against the local test server's account, character and map ports: a new
// character is made, chosen and taken to the map server.
#include "LoginFixture.h"

#include "CommandHelp.h"
#include "GameServers.h"
#include "LoginService.h"
#include "net/PacketLengthTable.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateLogin.h"
#include "state/GameStatePosition.h"
#include "ui/controls/UITextButton.h"
#include "ui/windows/select/UINewSelectCharWnd.h"

#include <algorithm>
#include <set>
#include <string>

TEST_F(LoginTest, TheTestServerTakesANewCharacterToTheMapServer) {
    veltest::GameServers servers;
    ASSERT_TRUE(servers.Start(0, 0, 0));
    g_serverAddress = "127.0.0.1";
    g_serverPort = std::to_string(servers.accountPort);
    g_launcherLogin = true;
    M().SendMsg(CLoginMode::MSG_USER_ID, reinterpret_cast<intptr_t>("wanderer"), 0, 0);
    M().SendMsg(CLoginMode::MSG_PASSWORD, reinterpret_cast<intptr_t>("secret"), 0, 0);
    M().m_nextSubState = 3;
    ASSERT_TRUE(RunUntil([&] { return M().m_subState == 6; }));
    ASSERT_EQ(M().m_numServer, 1);
    M().SendMsg(CLoginMode::MSG_SELECT_SERVER, 0, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return M().m_subState == 7; }));
    EXPECT_EQ(M().m_numChar, 0);
    EXPECT_EQ(g_loginState.m_account.usableSlots, 9);

    // The creation window's record: a name, slot 2, hair style 3.
    g_curCharInfo.Clear();
    g_curCharInfo.SetText(CHARACTER_INFO::NAME, "Healing Draught");
    g_curCharInfo.Set(CHARACTER_INFO::CHARNUM, 2);
    g_curCharInfo.Set(CHARACTER_INFO::HEAD, 3);
    g_curCharInfo.Set(CHARACTER_INFO::SEX, 1);
    M().SendMsg(CLoginMode::MSG_MAKE_CHAR, 0, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return M().m_subState == 10; }));
    ASSERT_TRUE(RunUntil([&] { return M().m_subState == 7; }));
    ASSERT_EQ(M().m_numChar, 1);
    EXPECT_EQ(M().m_charInfo[0].GetName(), "Healing Draught");
    EXPECT_EQ(M().m_charInfo[0].GetSlot(), 2);

    // The same name again is refused: message 10, back to the selection.
    M().SendMsg(CLoginMode::MSG_MAKE_CHAR, 0, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return M().m_subState == 10; }));
    ASSERT_TRUE(RunUntil([&] { return M().m_subState == 7 && !boxes.empty(); }));
    EXPECT_EQ(boxes, std::vector<std::string>{"m10"});

    // The selection window: a click on slot 2, then Enter.
    auto* select = dynamic_cast<UINewSelectCharWnd*>(g_windowMgr.GetWindow(277));
    ASSERT_NE(select, nullptr);
    select->SendMsg(select->m_slotButtons[2], 6, UINewSelectCharWnd::ID_SLOT, 0, 0, 0);
    select->SendMsg(nullptr, 0, 0, 0, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return g_modeMgr.m_nextModeType == CModeMgr::MODE_GAME; }));
    EXPECT_EQ(g_modeMgr.m_nextWorldName, "demo.rsw");
    EXPECT_EQ(g_positionState.m_playerPosX, 150);
    EXPECT_EQ(g_positionState.m_playerPosY, 150);
    EXPECT_EQ(g_characterState.m_charId, M().m_charInfo[0].GetGID());
}

TEST(TestServerNames, TheMapServerAnswersNameRequestsForTheAccountsCharacters) {
    using nettest::Wire;
    using Bytes = std::vector<uint8_t>;
    veltest::LoginService service({6121, 5121});
    const Bytes make = Wire().U16(0xa39).Text("Aldric", 24).U8(0).U16(0).U16(1).U32(0).U8(1).bytes;
    service.OnBytes(veltest::ServerKind::Character, 1, make);
    service.OnBytes(veltest::ServerKind::Character, 1, Wire().U16(0x66).U8(0).bytes);
    const uint32_t charId = 150001, accountId = 2000001;
    const struct {
        uint16_t request;
        uint32_t id;
        Bytes answer;
    } cases[] = {
        {0x369, charId, Wire().U16(0x194).U32(charId).Text("Aldric", 24).bytes},
        {0x368, accountId, Wire().U16(0x195).U32(accountId).Text("Aldric", 24).Zeros(72).bytes},
        {0x369, 150099, {}},
        {0x368, 2000099, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(service.OnBytes(veltest::ServerKind::Map, 2, Wire().U16(c.request).U32(c.id).bytes),
                  c.answer)
            << std::hex << c.request << " " << std::dec << c.id;
}

TEST(TestServerRestart, BackToTheSelectionKeepsTheCharacterForTheNextLogin) {
    using nettest::Wire;
    using Bytes = std::vector<uint8_t>;
    veltest::LoginService service({6121, 5121});
    service.OnBytes(veltest::ServerKind::Character, 1,
                    Wire().U16(0xa39).Text("Aldric", 24).U8(0).U16(0).U16(1).U32(0).U8(1).bytes);
    service.OnBytes(veltest::ServerKind::Character, 1, Wire().U16(0x66).U8(0).bytes);
    // Type 1 asks for the character selection; type 0 (the save point) has no answer here.
    EXPECT_EQ(service.OnBytes(veltest::ServerKind::Map, 2, Wire().U16(0xb2).U8(1).bytes),
              Wire().U16(0xb3).U8(1).bytes);
    EXPECT_EQ(service.OnBytes(veltest::ServerKind::Map, 2, Wire().U16(0xb2).U8(0).bytes), Bytes{});
    // The next login on a new connection lists the character again.
    const Bytes list = service.OnBytes(veltest::ServerKind::Character, 3,
                                       Wire().U16(0x65).U32(2000001).U32(111).U32(222).U16(0).U8(1).bytes);
    const std::string name = "Aldric";
    EXPECT_NE(std::search(list.begin(), list.end(), name.begin(), name.end()), list.end());
}

TEST(TestServerDrop, DropClosesOnlyTheMapConnections) {
    namespace pn = plat::net;
    veltest::GameServers servers;
    ASSERT_TRUE(servers.Start(0, 0, 0));
    auto open = [](uint16_t port) {
        pn::SocketHandle s = pn::OpenTcp();
        if (s != pn::kInvalidSocket &&
            pn::Connect(s, pn::SocketAddress{0x7F000001, port}) != pn::Result::Ok) {
            pn::Close(s);
            s = pn::kInvalidSocket;
        }
        return s;
    };
    pn::SocketHandle map = open(servers.mapPort), account = open(servers.accountPort);
    ASSERT_NE(map, pn::kInvalidSocket);
    ASSERT_NE(account, pn::kInvalidSocket);
    // The server may not have taken the connection in yet: the drop is asked again until it shows.
    bool closed = false;
    for (int pass = 0; pass < 100 && !closed; ++pass) {
        servers.DropMapConnections();
        closed = pn::WaitReadable(map, 50) == 1;
    }
    ASSERT_TRUE(closed);
    char buf[16];
    size_t got = 0;
    EXPECT_EQ(pn::Recv(map, buf, sizeof buf, got), pn::Result::Closed);
    EXPECT_EQ(pn::WaitReadable(account, 0), 0) << "the account connection stays";
    pn::Close(map);
    pn::Close(account);
}

// Asked to, the map server tells an entering character of the first demo battlefield.
TEST(TestServerBattlefield, TheEntryAnswerCarriesTheQueueNotice) {
    using nettest::Wire;
    using Bytes = std::vector<uint8_t>;
    using B = veltest::LoginService::Battlefield;
    const Bytes enter = Wire().U16(0x436).Zeros(17).bytes;
    const struct {
        B battlefield;
        Bytes after; // what follows the entry answer (0x73, 11 bytes)
    } cases[] = {
        {B::None, {}},
        {B::Waiting, Wire().U16(0x8d9).Text("velmor_arena", 24).U32(3).bytes},
        {B::Called, Wire()
                        .U16(0x8d9)
                        .Text("velmor_arena", 24)
                        .U32(3)
                        .U16(0x8df)
                        .Text("velmor_arena", 24)
                        .Text("Mira's team", 24)
                        .bytes},
    };
    for (const auto& c : cases) {
        veltest::LoginService service({6121, 5121});
        service.battlefield = c.battlefield;
        const Bytes answer = service.OnBytes(veltest::ServerKind::Map, 2, enter);
        ASSERT_GE(answer.size(), 11u);
        EXPECT_EQ(answer[0] | answer[1] << 8, 0x73);
        EXPECT_EQ(Bytes(answer.begin() + 11, answer.end()), c.after) << int(c.battlefield);
    }
}

// Public chat lines starting with "~" are commands to the map server: each is logged and answered
// with the packet it asks for; other lines come back as the player's own (0x008e), and an unknown
// command is told so in a line of the player's own.
TEST(TestServerCommands, TildeLinesAreLoggedAndAnswered) {
    using nettest::Wire;
    using Bytes = std::vector<uint8_t>;
    auto chat = [](const std::string& text) {
        return Wire().U16(0xf3).U16(0).Text("Mira : " + text, 7 + text.size()).WithLength();
    };
    const struct {
        const char* line;
        Bytes answer;
    } cases[] = {
        {"~kick 2", Wire().U16(0x81).U8(2).bytes},
        {"~level", Wire().U16(0xb0).U16(11).U32(2).bytes},
        {"~level", Wire().U16(0xb0).U16(11).U32(3).bytes},
        {"~warp demo2 20 20", Wire().U16(0x91).Text("demo2.gat", 16).U16(20).U16(20).bytes},
        {"~timer 1 30", Wire().U16(0x1b1).U8(1).U32(30).bytes},
        {"~server", Wire()
                        .U16(0xac7)
                        .Text("demo2.gat", 16)
                        .U16(20)
                        .U16(20)
                        .U8(127)
                        .U8(0)
                        .U8(0)
                        .U8(1)
                        .U16(5122)
                        .Zeros(128)
                        .bytes},
        {"~warp", {}},
        {"~warplist",
         Wire().U16(0xabf).U16(68).Text("demo", 16).Text("demo2", 16).Text("Random", 16).Text("cancel", 16).bytes},
        {"~dance", Wire()
                       .U16(0x8e)
                       .U16(65)
                       .Text("~dance is not a command of the test server; ~help lists them", 61)
                       .bytes},
        {"hello ~level", Wire().U16(0x8e).U16(24).Text("Mira : hello ~level", 20).bytes},
    };
    veltest::LoginService service({6121, 5121, 5122});
    for (const auto& c : cases) {
        const size_t logged = service.Log().size();
        EXPECT_EQ(service.OnBytes(veltest::ServerKind::Map, 2, chat(c.line)), c.answer) << c.line;
        const bool command = c.line[0] == '~';
        ASSERT_GE(service.Log().size(), logged + (command ? 2 : 1)) << c.line;
        if (command) {
            EXPECT_EQ(service.Log()[logged + 1], std::string("map command ") + c.line);
        }
    }
}

// At entry the map server can send the character's status values: HP 95 of 120 among them.
TEST(TestServerCommands, TheEntryCarriesTheStatusValuesWhenAsked) {
    using Bytes = std::vector<uint8_t>;
    const Bytes enter = nettest::Wire().U16(0x436).Zeros(17).bytes;
    veltest::LoginService quiet({6121, 5121});
    EXPECT_EQ(quiet.OnBytes(veltest::ServerKind::Map, 2, enter).size(), 11u);
    veltest::LoginService service({6121, 5121});
    service.sendsEntryStatus = true;
    const Bytes answer = service.OnBytes(veltest::ServerKind::Map, 2, enter);
    const Bytes hp = nettest::Wire().U16(0xb0).U16(5).U32(95).bytes,
                maxHp = nettest::Wire().U16(0xb0).U16(6).U32(120).bytes;
    EXPECT_NE(std::search(answer.begin(), answer.end(), hp.begin(), hp.end()), answer.end());
    EXPECT_NE(std::search(answer.begin(), answer.end(), maxHp.begin(), maxHp.end()), answer.end());
    // Whole packets of the length table follow the entry answer (the item lists carry their own).
    size_t at = 0;
    while (at + 2 <= answer.size()) {
        const int id = answer[at] | answer[at + 1] << 8;
        const auto [kind, length] = CPacketLengthTable::Lookup(id);
        const bool sized = at + 4 <= answer.size();
        const size_t n = kind == 1 ? static_cast<size_t>(length)
                         : sized   ? answer[at + 2] | answer[at + 3] << 8
                                   : 0;
        ASSERT_GE(n, 2u) << std::hex << id;
        at += n;
    }
    EXPECT_EQ(at, answer.size());
}

// "~help" lists every command the server knows in the chat, one line each, and every word it lists
// is one the server acts on.
TEST(TestServerCommands, HelpListsTheCommandsTheServerKnows) {
    using nettest::Wire;
    auto chat = [](const std::string& text) {
        return Wire().U16(0xf3).U16(0).Text("Mira : " + text, 7 + text.size()).WithLength();
    };
    veltest::LoginService service({6121, 5121, 5122});
    const std::vector<uint8_t> help = service.OnBytes(veltest::ServerKind::Map, 2, chat("~help"));
    // The answer is a run of 0x008e lines: id, length, text with its terminating zero.
    std::vector<std::string> lines;
    for (size_t at = 0; at + 4 <= help.size();) {
        ASSERT_EQ(help[at] | help[at + 1] << 8, 0x8e);
        const size_t length = help[at + 2] | help[at + 3] << 8;
        ASSERT_GT(length, 4u);
        ASSERT_LE(at + length, help.size());
        ASSERT_EQ(help[at + length - 1], 0) << "each line ends with its zero";
        lines.emplace_back(reinterpret_cast<const char*>(help.data() + at + 4));
        at += length;
    }
    const auto& known = veltest::KnownCommands();
    ASSERT_EQ(lines.size(), known.size() + 1) << "a heading, then a line a command";
    for (size_t i = 0; i < known.size(); ++i) {
        EXPECT_EQ(lines[i + 1], std::string(known[i].command) + ": " + known[i].effect);
        EXPECT_LE(lines[i + 1].size(), 90u) << "one line of the chat window: " << lines[i + 1];
    }
    std::set<std::string> words;
    for (const auto& c : known) {
        const std::string word = veltest::CommandWord(c);
        EXPECT_TRUE(words.insert(word).second) << word << " listed twice";
        if (word == "~kick")
            continue; // it would end the connection
        service.OnBytes(veltest::ServerKind::Map, 2, chat(word));
        EXPECT_NE(service.Log().back(), "map command not known: " + word);
    }
}
