// Guild and mail requests sent to the game mode reach a loopback map server as their packets, or
// stop at the chat line or box that refuses them.
#include "RequestPeerFixture.h"
#include "actor/GameActor.h"
#include "app/ClientInfo.h"
#include "data/tables/ClanInfoMgr.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/WordFilter.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/requests/RequestPackets.h"
#include "state/GameStateShops.h"
#include "state/GuildInfo.h"
#include "world/World.h"

#include <cstring>

using nettest::Wire;

namespace {

// Replaces the actor's own processing with a plain true, so a test can put it in a world's actor
// list for its id and clan alone.
struct StillActor : CGameActor {
    bool OnProcess() override { return true; }
};

using ChatLines = std::vector<std::pair<std::string, intptr_t>>;

// Gives each test a player in guild 77, "Velmor Wardens", without master or other rights; a test
// sets the rights it needs. The guild, the word filter and the clan manager are globals, so what a
// test changes there has to be undone in TearDown.
class GuildRequestsTest : public RequestPeerTest {
  protected:
    // The base fixture comes first. CreateInstance runs just when no clan manager exists, and its
    // result in created tells TearDown whether the manager is this fixture's to destroy.
    void SetUp() override {
        RequestPeerTest::SetUp();
        g_guildInfo.Reset();
        g_guildInfo.m_nGuildId = 77;
        g_guildInfo.m_strName = "Velmor Wardens";
        created = !g_clanInfoMgr && CClanInfoMgr::CreateInstance();
    }
    // Undoes the globals before the base fixture goes. The filter is cleared here because words
    // loaded by one test would otherwise refuse names and mails in the next.
    void TearDown() override {
        g_guildInfo.Reset();
        g_wordFilter.Clear();
        if (created)
            CClanInfoMgr::DestroyInstance();
        RequestPeerTest::TearDown();
    }
    /// Runs a message with any box it opens answered with OK; the boxes' summaries.
    std::vector<std::string> WithBoxes(int message, intptr_t a, intptr_t b = 0, intptr_t c = 0) {
        // The summaries are collected in this local mode while the message runs, so they are
        // returned by value before it goes.
        ModalAnswerMode modal;
        modal.m_answer = 161;
        mode.SendMsg(message, a, b, c);
        return modal.m_boxes;
    }
    // True for exactly one box whose summary begins with the text. No box at all, or a second one,
    // fails. Searching backwards from position 0 can match at the very start and nowhere else.
    static bool Starts(const std::vector<std::string>& boxes, const char* start) {
        return boxes.size() == 1 && boxes[0].rfind(start, 0) == 0;
    }
    // The record keeps its item id as decimal text in the name, so 501 is stored as "501".
    static CItemRecord Item(int index, int itemId, int count) {
        CItemRecord r;
        r.m_index = index;
        r.m_itemName = std::to_string(itemId);
        r.m_count = count;
        return r;
    }
    bool created = false;
};

} // namespace

// Sends each message of the table and compares the packet byte by byte. The guild id 77 comes from
// the fixture, and 2000001 and 150001 are the player's own ids, which the request adds by itself.
TEST_F(GuildRequestsTest, OnePacketRequestsCarryTheirArgumentsTheGuildAndThePlayer) {
    // Passed by address, with its three values expected in the packet in this order. Arrays and
    // texts passed this way must outlive the SendMsg call.
    const uint32_t member[3] = {2000002, 150002, 3};
    const char longText[] = "Velmor Wardens, Eastreach gate";
    struct Case {
        const char* what;
        int message;
        intptr_t a, b, c;
        // Left empty when the request must send nothing.
        std::vector<uint8_t> bytes;
    };
    // The values are picked to show a wrong width. The mail id 0x1FFFFFFFE has a low half that
    // would turn into 0xFFFFFFFFFFFFFFFE if it were cut to 32 bits and sign-extended. 70000 goes
    // out in 16 bits as 4464. The 30 characters of the long text are cut to the first 24, which
    // fill the field with no closing zero.
    const Case cases[] = {
        {"leave the guild", 110, P("off to Eastreach"), 0, 0,
         Wire().U16(0x0159).U32(77).U32(2000001).U32(150001).Text("off to Eastreach", 40).bytes},
        {"notice", 118, 77, P("Muster"), P("At the Velmor gate"),
         Wire().U16(0x016e).U32(77).Text("Muster", 60).Text("At the Velmor gate", 120).bytes},
        {"mail id in 64 bits", 195, static_cast<intptr_t>(0x0000000123456789), 2, 0,
         Wire().U16(0x09ea).U8(2).U64(0x0000000123456789ull).bytes},
        {"mail id with its top bit", 197, static_cast<intptr_t>(0x8000000100000002ull), 1, 0,
         Wire().U16(0x09f5).U8(1).U64(0x8000000100000002ull).bytes},
        {"mail id above 32 bits", 197, static_cast<intptr_t>(0x00000001FFFFFFFEull), 0, 0,
         Wire().U16(0x09f5).U8(0).U64(0x00000001FFFFFFFEull).bytes},
        {"mail values", 196, 3, 70000, 0, Wire().U16(0x0a04).U16(3).U16(70000 & 0xFFFF).bytes},
        {"mail text cut to its field", 198, 9, P(longText), 0,
         Wire().U16(0x0273).U32(9).Raw(std::vector<uint8_t>(longText, longText + 24)).bytes},
        {"recipient", 267, P("Mira"), 0, 0, Wire().U16(0x0a08).Text("Mira", 24).bytes},
        {"no recipient", 267, 0, 0, 0, Wire().U16(0x0a08).Zeros(24).bytes},
        {"expel without the right", 111, P(member), P("idle"), 0, {}},
    };
    for (const Case& k : cases) {
        mode.SendMsg(k.message, k.a, k.b, k.c);
        EXPECT_EQ(SentLike(k.bytes), k.bytes) << k.what;
    }
    EXPECT_TRUE(mode.m_sentMsgs.empty()) << "each has its case";

    const auto expel = Wire().U16(0x015b).U32(2000002).U32(150002).U32(3).Text("idle", 40).bytes;
    // Either right is enough: first a master without the expel right, then the expel right without
    // being master. The last case of the table covers having neither.
    for (const auto& [master, expelRight] : {std::pair{1, 0}, std::pair{0, 1}}) {
        g_guildInfo.m_bIsMaster = master;
        g_guildInfo.m_bCanExpel = expelRight;
        mode.SendMsg(modemsg::kGuildRequest015B, P(member), P("idle"), 0);
        EXPECT_EQ(Sent(expel.size()), expel) << master << expelRight;
    }
}

// Runs the same requests first without and then with the master flag. Pending changes must survive
// the refusal and be gone after the send, so that a second request cannot repeat them.
TEST_F(GuildRequestsTest, TheMastersRequestsNeedTheMasterAndSendTheirChangesOnce) {
    // Keyed by the character id, with account, character and new position as the value. Both
    // entries go out in one packet, 150002 before 150003.
    g_guildInfo.m_mapMemberPositionChange[150002] = {2000002, 150002, 4};
    g_guildInfo.m_mapMemberPositionChange[150003] = {2000003, 150003, 5};
    CGuildPositionInfo position;
    position.m_nPositionId = 4;
    position.m_strTitle = "Warden";
    position.m_bInvite = 1;
    position.m_bStorage = 1;
    position.m_nRanking = 2;
    position.m_nTaxPercent = 10;
    g_guildInfo.m_mapPositionChange[4] = position;
    const uint8_t emblem[] = {'E', 'M', 'B', 'L'};

    // A refusal here is silent: neither a box nor a packet. The pending positions are checked
    // afterwards because a request that cleared its list before testing the right would lose them.
    for (int message : {102, 103, 104, 106})
        EXPECT_TRUE(WithBoxes(message, P(emblem), sizeof emblem).empty()) << message;
    EXPECT_TRUE(Sent().empty()) << "not the master";
    EXPECT_EQ(g_guildInfo.m_mapMemberPositionChange.size(), 2u) << "kept until sent";

    g_guildInfo.m_bIsMaster = 1;
    mode.SendMsg(modemsg::kGuildDataBlock, P(emblem), sizeof emblem, 0);
    // The length counts the header: 2 bytes of id, 2 of length and the 4 of data make 8. The data
    // has no closing zero, so its size travels as the second argument.
    EXPECT_EQ(Sent(8), Wire().U16(0x0153).U16(8).Raw({'E', 'M', 'B', 'L'}).bytes);
    // With the 4 byte header this would make a packet of 2049 bytes, which must be dropped whole
    // and not cut.
    const std::vector<uint8_t> tooMuch(2045, 1);
    mode.SendMsg(modemsg::kGuildDataBlock, P(tooMuch.data()), static_cast<intptr_t>(tooMuch.size()), 0);
    EXPECT_TRUE(Sent().empty()) << "more than a packet carries";

    mode.SendMsg(modemsg::kGuildMemberPositions, 0, 0, 0);
    // Two records of three 32-bit values after the 4 byte header: 4 + 2 * 12 = 28.
    EXPECT_EQ(
        Sent(28),
        Wire().U16(0x0155).U16(28).U32(2000002).U32(150002).U32(4).U32(2000003).U32(150003).U32(5).bytes);
    EXPECT_TRUE(g_guildInfo.m_mapMemberPositionChange.empty());
    mode.SendMsg(modemsg::kGuildPositionRecords, 0, 0, 0);
    // One record is four 32-bit values and a 24 byte title, so 4 + 16 + 24 = 44. The invite and
    // storage flags share one value, 0x101 with both set.
    EXPECT_EQ(Sent(44), Wire().U16(0x0161).U16(44).U32(4).U32(0x101).U32(2).U32(10).Text("Warden", 24).bytes);
    EXPECT_TRUE(g_guildInfo.m_mapPositionChange.empty());

    // One letter short of the guild's name, so a comparison of just the beginning would wrongly
    // let it through.
    EXPECT_TRUE(Starts(WithBoxes(modemsg::kGuildNameConfirmation, P("Velmor Warden")), "m366|"));
    EXPECT_TRUE(Sent().empty()) << "the name does not match";
    mode.SendMsg(modemsg::kGuildNameConfirmation, P("Velmor Wardens"), 0, 0);
    EXPECT_EQ(Sent(42), Wire().U16(0x015d).Text("Velmor Wardens", 40).bytes);
}

// Each refused name breaks one rule, so the line or box it gets shows which check stopped it. The
// accepted ones sit next to a refused one: 23 bytes beside 24, and '#' on service 0 beside service
// 12.
TEST_F(GuildRequestsTest, AGuildNameIsRefusedForBlanksBannedWordsLengthAndAClan) {
    // The filter finds the file under data although Load gets the bare name. "Ogrebane" is refused
    // for "ogre", so the match ignores case and looks inside words.
    m_folder->Write("data/words.txt", "ogre#\n");
    ASSERT_TRUE(g_wordFilter.Load("words.txt"));
    // Two bytes that count as one blank. They are tried at both ends of the name, since a test for
    // the plain space would miss them.
    const std::string wide = "\xA1\xA1";
    struct Case {
        const char* what;
        std::string name;
        int service;
        bool clan;
        const char* chat; // the refusal line, or none
        const char* box;  // the start of the box's summary, or none
        bool sent;
    };
    const Case cases[] = {
        {"wide space first", wide + "Velmor", 0, false, "m2427", nullptr, false},
        {"wide space last", "Velmor" + wide, 0, false, "m2427", nullptr, false},
        {"a blank", "Velmor Wardens", 0, false, "m2427", nullptr, false},
        {"a banned word", "Ogrebane", 0, false, "m3335", nullptr, false},
        {"'#' on the service that forbids it", "Velmor#", 12, false, nullptr, "m1124|", false},
        {"'#' elsewhere", "Velmor#", 0, false, nullptr, nullptr, true},
        {"24 bytes", std::string(24, 'w'), 0, false, nullptr, "m531|", false},
        {"a clan member", "Velmor", 0, true, "m2605", nullptr, false},
        {"23 bytes", std::string(23, 'w'), 0, false, nullptr, nullptr, true},
    };
    const int service = g_serviceType;
    for (const Case& k : cases) {
        g_serviceType = k.service;
        g_clanInfoMgr->isMember = k.clan;
        // Drops lines left from earlier, so that the comparison below sees this case's chat alone.
        TakeChat();
        const std::vector<std::string> boxes = WithBoxes(modemsg::kCreateGuild, P(k.name.c_str()));
        // The name field has 24 bytes and needs room for the closing zero, which is why 23 bytes
        // is the longest name sent.
        const std::vector<uint8_t> bytes =
            k.sent ? Wire().U16(0x0165).U32(150001).Text(k.name, 24).bytes : std::vector<uint8_t>{};
        EXPECT_EQ(SentLike(bytes), bytes) << k.what;
        EXPECT_EQ(TakeChat(), (k.chat ? ChatLines{{k.chat, 0x6E96FF}} : ChatLines{})) << k.what;
        if (k.box) {
            EXPECT_TRUE(Starts(boxes, k.box)) << k.what;
        } else {
            EXPECT_TRUE(boxes.empty()) << k.what;
        }
    }
    // Both values are globals. The clan manager may have existed before this fixture, in which
    // case TearDown leaves it and its flag would stay set.
    g_serviceType = service;
    g_clanInfoMgr->isMember = false;

    // Without the message string the refusal is still said.
    ResetMsgStringTable();
    mode.SendMsg(modemsg::kCreateGuild, P("Velmor Wardens"), 0, 0);
    EXPECT_EQ(TakeChat(), (ChatLines{{"Can NOT use space in Guild Name !!", 0x6E96FF}}));
}

// Covers the two ways to invite: by actor id, which needs that actor in the world and outside a
// clan, and by name, which needs a guild and the right to invite.
TEST_F(GuildRequestsTest, InvitationsNeedTheActorOrTheRightAndANameThatFits) {
    mode.m_world = new CWorld;
    StillActor actor;
    actor.m_gid = 2000005;
    mode.m_world->m_actorList.push_back(&actor);
    mode.SendMsg(modemsg::kGuildInvitation, 2000006, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "no such actor";
    mode.SendMsg(modemsg::kGuildInvitation, 2000005, 0, 0);
    // The id and three 32-bit values, 2 + 3 * 4 = 14 bytes: the invited actor first, then the
    // player's two ids.
    EXPECT_EQ(Sent(14), Wire().U16(0x0168).U32(2000005).U32(2000001).U32(150001).bytes);
    actor.SetClanInfo(3, 0);
    mode.SendMsg(modemsg::kGuildInvitation, 2000005, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "a clan member is not invited";
    // The list points at a local actor, so it is emptied before that actor goes out of scope.
    // Inviting by name works below with no actor in the world.
    mode.m_world->m_actorList.clear();

    struct Case {
        const char* what;
        int guildId, mayInvite;
        std::string name;
        std::vector<uint8_t> bytes;
        ChatLines chat;
        size_t boxes;
    };
    // The first two cases each lack one condition and end without a word. A name of 24 bytes has
    // both but does not fit its field with the closing zero, so it raises a box.
    const Case cases[] = {
        {"no right", 77, 0, "Tomas", {}, {}, 0},
        {"no guild", 0, 1, "Tomas", {}, {}, 0},
        {"invited", 77, 1, "Tomas", Wire().U16(0x0916).Text("Tomas", 24).bytes, {{"m382", 0xFFFF00}}, 0},
        {"24 bytes", 77, 1, std::string(24, 't'), {}, {}, 1},
    };
    for (const Case& k : cases) {
        g_guildInfo.m_nGuildId = k.guildId;
        g_guildInfo.m_bCanInvite = k.mayInvite;
        TakeChat();
        const std::vector<std::string> boxes = WithBoxes(modemsg::kGuildInvitationName, P(k.name.c_str()));
        EXPECT_EQ(SentLike(k.bytes), k.bytes) << k.what;
        EXPECT_EQ(TakeChat(), k.chat) << k.what;
        EXPECT_EQ(boxes.size(), k.boxes) << k.what;
    }
    // The temporary string lives until the end of the whole expression, so its pointer stays valid
    // while the message runs.
    EXPECT_TRUE(Starts(WithBoxes(modemsg::kCheckMailRecipient, P(std::string(24, 'm').c_str())), "m531|"));
    EXPECT_TRUE(Sent().empty()) << "a recipient too long for its field";
}

TEST_F(GuildRequestsTest, MembersLoggingInAndOutAreAnnouncedWhileTheNoticeIsOn) {
    // The message strings hold their "%s" here, to show where the name goes.
    m_folder->Write("data/msgStringTable.txt", [] {
        // A string's number is its place in the file, so every id up to the count needs its line.
        // 485 becomes "m485 %s", which the notice for Tomas turns into "m485 Tomas".
        std::string table;
        for (int id = 0; id < kMsgStringCount; ++id)
            table += (id == 485 || id == 486 ? "m" + std::to_string(id) + " %s" : "m" + std::to_string(id)) +
                     "#\r\n";
        return table;
    }());
    LoadMsgStringTable();
    struct Case {
        int notice;
        intptr_t loggedIn;
        ChatLines chat;
    };
    // The switch counts as on at exactly 1; a value of 2 announces nothing, just like 0.
    const Case cases[] = {
        {1, 1, {{"m485 Tomas", 0xFFFF00}}},
        {1, 0, {{"m486 Tomas", 0xFFFF00}}},
        {0, 1, {}},
        {2, 1, {}},
    };
    // The notice is the "/loginout" switch (guild and friend log-ins).
    int* notice = GetCmdOnOffVariable(165);
    // The pointer leads to the switch itself, so writing through it changes the setting for the
    // whole process. That is why it is put back to 1 at the end.
    ASSERT_NE(notice, nullptr);
    for (const Case& k : cases) {
        *notice = k.notice;
        spy.m_sent.clear();
        spy.m_chatLines.clear();
        mode.SendMsg(modemsg::kGuildMemberLoginNotice, P("Tomas"), k.loggedIn, 0);
        const bool shown = !k.chat.empty();
        // Stops the test on a wrong count, because the first entry is read next and an empty list
        // has none.
        ASSERT_EQ(spy.m_sent.size(), shown ? 1u : 0u) << k.notice;
        if (shown) {
            EXPECT_EQ(spy.m_sent[0].b, 0xFFFF00);
            EXPECT_EQ(TakeChat(), k.chat);
        }
    }
    *notice = 1;
}

// Sends one draft twice, first with a banned word in its body and then without. The refusal must
// leave the player's work in place; the window and the attachments go with the mail that is really
// sent.
TEST_F(GuildRequestsTest, AMailWithABannedWordStaysWithItsWindowAndAttachments) {
    m_folder->Write("data/words.txt", "ogre#\n");
    ASSERT_TRUE(g_wordFilter.Load("words.txt"));
    g_windowMgr.MakeWindow(264);
    g_shopState.PutAttachment(Item(5, 501, 3));
    gamereq::SMailDraft mail;
    mail.recipient = "Tomas";
    mail.title = "Supplies";
    mail.body = "the ogre pass is closed";
    // A negative amount shows that the sign is carried through all 64 bits: -2 arrives as
    // 0xFFFFFFFFFFFFFFFE.
    mail.money = -2;
    mail.id = 9;
    EXPECT_TRUE(Starts(WithBoxes(modemsg::kSendMail, P(&mail)), "m3028|"));
    EXPECT_TRUE(Sent().empty());
    EXPECT_NE(g_windowMgr.GetWindow(264), nullptr);
    EXPECT_EQ(g_shopState.CountAttachments(), 1);

    mail.body = "two Healing Draughts";
    mode.SendMsg(modemsg::kSendMail, P(&mail), 0, 0);
    // The fixed part is 68 bytes: 2 + 2 + 24 + 24 + 8 + 2 + 2 + 4. The title and body follow with
    // their closing zeros, 8 + 1 and 20 + 1, and both lengths count that zero, which gives 98 in
    // all.
    EXPECT_EQ(Sent(68 + 9 + 21), Wire()
                                     .U16(0x0a6e)
                                     .U16(98)
                                     .Text("Tomas", 24)
                                     .Text("Mira", 24)
                                     .U64(0xFFFFFFFFFFFFFFFEull)
                                     .U16(9)
                                     .U16(21)
                                     .U32(9)
                                     .Text("Supplies", 9)
                                     .Text("two Healing Draughts", 21)
                                     .bytes);
    EXPECT_EQ(g_windowMgr.GetWindow(264), nullptr);
    EXPECT_EQ(g_shopState.CountAttachments(), 0);

    // The sent mail emptied the attachments, so a new one is needed to show that this request, a
    // bare id of two bytes, clears them as well.
    g_shopState.PutAttachment(Item(6, 502, 1));
    mode.SendMsg(modemsg::kMailRequest0A03, 0, 0, 0);
    EXPECT_EQ(Sent(2), Wire().U16(0x0a03).bytes);
    EXPECT_EQ(g_shopState.CountAttachments(), 0);
}
