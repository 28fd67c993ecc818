// The login mode's packet pump and the account server's answers.
#include "Contents/TimeScheduler/Schedules.h"
#include "Contents/TimeScheduler/TimeScheduler.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/WebBrowser.h"
#include "app/WinMain.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/LoginHelpers.h"
#include "mode/LoginMode.h"
#include "mode/LoginPackets.h"
#include "mode/PacketView.h"
#include "net/Connection.h"
#include "platform/process/Process.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLogin.h"
#include "state/GameStatePlayer.h"
#include "ui/manager/UIWindowMgr.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace {

// Packet lengths are 16-bit here, so the longest possible one, 65535 bytes, still fits.
constexpr size_t kRecvBufferSize = 65536;

using login_detail::Conn;
using login_detail::Box;

/// The wrong-password count of the home service within one program run.
int g_wrongPasswordCount = 0;

/// One receive buffer per nesting level of the pump: a modal box that a handler opens runs frames,
/// and their packets must not overwrite the packet being handled.
std::vector<std::unique_ptr<std::array<uint8_t, kRecvBufferSize>>> g_recvBuffers;
// The number of PollPackets calls now active, which is also the index of the buffer the next call
// takes.
int g_pumpDepth = 0;

/// Message ids of the refusal codes that show one plain message.
int RefusalMessage(int code) {
    // Several codes may share one message, such as 4 and 5062. OnLoginRefused looks here only
    // after the codes it treats specially.
    static const std::map<int, int> kMessages = {
        {0, 6},       {2, 8},       {4, 266},     {5062, 266},  {5, 310},     {6, 449},     {7, 439},
        {8, 681},     {9, 703},     {10, 704},    {11, 705},    {12, 706},    {13, 707},    {14, 708},
        {15, 709},    {17, 1380},   {18, 1381},   {19, 1751},   {20, 1752},   {21, 1786},   {5018, 1786},
        {22, 3440},   {23, 3440},   {24, 3440},   {25, 3440},   {26, 3440},   {27, 3440},   {30, 3440},
        {28, 2731},   {29, 2732},   {33, 2682},   {36, 3453},   {99, 368},    {100, 809},   {101, 810},
        {102, 811},   {103, 859},   {104, 860},   {105, 1372},  {106, 1293},  {108, 1393},  {109, 1394},
        {112, 2410},  {242, 3439},  {5011, 1839}, {5012, 823},  {5013, 1789}, {5054, 1789}, {5014, 1838},
        {5016, 1838}, {5019, 1838}, {5021, 1838}, {5052, 1838}, {5053, 1838}, {5055, 1838}, {5056, 1838},
        {5057, 1838}, {5058, 1838}, {5059, 1838}, {5060, 1838}, {5061, 1838}, {5015, 1840}, {5017, 1841},
        {5050, 1830}, {5051, 5},    {5063, 1793}, {5064, 1794}};
    // 0 means that there is no message; the caller then shows no box.
    auto it = kMessages.find(code);
    return it == kMessages.end() ? 0 : it->second;
}

/// Message ids of the disconnection codes (0 and unlisted codes: 3).
int DisconnectMessage(int code) {
    static const std::map<int, int> kMessages = {
        {1, 4},      {2, 5},      {3, 241},    {4, 264},    {5, 305},    {7, 439},    {8, 440},
        {9, 529},    {10, 530},   {11, 575},   {12, 576},   {13, 577},   {14, 578},   {16, 606},
        {17, 607},   {18, 678},   {100, 1123}, {101, 1178}, {102, 1179}, {103, 1309}, {104, 1310},
        {105, 1311}, {108, 1582}, {109, 1583}, {110, 1589}, {113, 2021}, {114, 2344}};
    auto it = kMessages.find(code);
    // Unlike the refusal table this one has a fallback, so an unlisted code still gives the player
    // a text.
    return it == kMessages.end() ? 3 : it->second;
}

} // namespace

void ResetWrongPasswordCount() { g_wrongPasswordCount = 0; }

// Does nothing during a replay. Otherwise it reads from the connection, then hands each complete
// packet to HandlePacket. A handler may open a modal box whose frames call this method again, so
// everything up to the guard prepares for nesting.
void CLoginMode::PollPackets() {
    if (g_isReplay)
        return;
    // Depth grows by one at a time, so one new buffer is enough. The arrays sit behind unique_ptr
    // because a growing vector moves its elements: the pointers move, but the array an outer call
    // is still reading stays where it is.
    if (static_cast<size_t>(g_pumpDepth) >= g_recvBuffers.size())
        g_recvBuffers.push_back(std::make_unique<std::array<uint8_t, kRecvBufferSize>>());
    uint8_t* buffer = g_recvBuffers[static_cast<size_t>(g_pumpDepth)]->data();
    std::memset(buffer, 0, kRecvBufferSize);
    ++g_pumpDepth;
    // Lowers the depth on every way out, including the early return of the raw read; a missed
    // decrement would shift all later calls to a higher buffer.
    struct DepthGuard {
        ~DepthGuard() { --g_pumpDepth; }
    } guard;
    // The pass goes on after the message, so packets already received can still be handled.
    if (!Conn().Poll())
        SendMsg(MSG_DISCONNECTED, 0, 0, 0);
    // These 4 bytes come without a packet header, and framing them as a packet would misread the
    // stream. Until all 4 are there the flag stays set and each pass ends here; framed packets are
    // first taken in the pass after that.
    if (LoginRawReadPending()) {
        char raw[4];
        if (Conn().Recv(raw, 4, true) == 4)
            SetLoginRawRead(false);
        return;
    }
    uint16_t length = 0;
    while (Conn().RecvPacket(reinterpret_cast<char*>(buffer), &length)) {
        const uint16_t id = static_cast<uint16_t>(buffer[0] | (buffer[1] << 8));
        // An id that nobody handles throws away the queues rather than the one packet, so an id
        // that needs no action must still be listed in HandlePacket.
        if (!HandlePacket(buffer, length)) {
            Conn().ResetQueues();
            continue;
        }
        // Packets queued behind either of these ids are not read by this loop.
        if (id == 0x73 || id == 0x2eb)
            break;
        // A handler that ends the program leaves the rest of the queue alone.
        if (!m_isLooping)
            break;
    }
}

// Dispatches by the 16-bit id at offset 0; all field offsets count from there, id included. The
// first switch covers the account server's answers and general notices, the second passes groups
// of ids on to other handlers. A box opened here blocks until it is answered while frames keep
// running, so state those frames depend on has to be set before the box.
bool CLoginMode::HandlePacket(const uint8_t* data, size_t length) {
    const PacketView p(data, length);
    const uint16_t id = static_cast<uint16_t>(p.U16(0));
    switch (id) {
    // Accepted without any action. Returning true matters: for false PollPackets would reset the
    // connection's queues.
    case 0x69:
    case 0x187:
    case 0x283:
    case 0x8e4:
    case 0x9c2:
    case 0xa4d:
    case 0xa73:
    case 0xa79:
    case 0xa7b:
    case 0xad1:
    case 0xae0:
    case 0xae3:
    case 0x851:
        return true;
    // The two refusal packets differ in the width of the code: one byte here, with the text at 3,
    // and 32 bits in 0x83e, with the text at 6. Codes such as 5011 fit only the wider one.
    case 0x6a:
        OnLoginRefused(p.Text(3, 20), static_cast<int>(p.U8(2)));
        return true;
    case 0x83e:
        OnLoginRefused(p.Text(6, 20), p.I32(2));
        return true;
    case 0x81: {
        // Closed before any box opens, so the box's frames no longer work on the connection.
        Conn().Disconnect();
        const int code = static_cast<int>(p.U8(2));
        std::string message;
        // Codes 6 and 107 are taken out before the table. 107 has a text only for service type 0;
        // elsewhere the message stays empty and the mode quits without a box.
        if (code == 6) {
            if (Box(GetMsgString(438), 2) == MB_RESULT_YES) {
                g_modeMgr.Quit();
                OpenPaymentPage();
            }
        } else if (code == 107) {
            if (g_serviceType == 0)
                message = FormatMsgText(GetMsgString(1429), {int64_t{9}});
        } else {
            message = GetMsgString(DisconnectMessage(code));
        }
        if (!message.empty())
            Box(FormatMsgText("%s(%d)", {message, int64_t{code}}));
        // Reached for every code and whatever the player answered.
        SendMsg(MSG_QUIT, 0, 0, 0);
        return true;
    }
    case 0x1b5: {
        const uint32_t t1 = p.U32(2), t2 = p.U32(6);
        std::string text;
        auto i = [](uint32_t v) { return static_cast<int64_t>(v); };
        // The three marker values count only when both fields hold them. They are tested first
        // because they are nonzero and would otherwise be shown as huge times.
        if (t1 == 0xFFFFFFFEu && t2 == 0xFFFFFFFEu)
            text = std::string(GetMsgString(680)) + "\n";
        else if (t1 == 0xFFFFFFFDu && t2 == 0xFFFFFFFDu)
            text = std::string(GetMsgString(1052)) + "\n";
        else if (t1 == 0xFFFFFFFFu && t2 == 0xFFFFFFFFu)
            text = std::string(GetMsgString(725)) + "\n";
        else if (t1 && t2)
            text = FormatMsgText(GetMsgString(726),
                                 {i(t1 / 1440), i(t1 / 60 % 24), i(t1 % 60), i(t2 / 60), i(t2 % 60)});
        else if (t1)
            text = std::string(GetMsgString(533)) + "\n" +
                   FormatMsgText(GetMsgString(677), {i(t1 / 1440), i(t1 / 60 % 24), i(t1 % 60)});
        else if (t2)
            text = std::string(GetMsgString(541)) + "\n" +
                   FormatMsgText(GetMsgString(679), {i(t2 / 60), i(t2 % 60)});
        else
            text = "\n";
        // Moves the state's start 90 seconds into the future, and does so before the box because
        // frames already run while it is open.
        m_stateStartTime = plat::TimeMs() + 90000;
        Box(text);
        return true;
    }
    case 0x1be:
        if (Box(GetMsgString(691), 2) == MB_RESULT_YES) {
            auto packet = loginpkt::BillingAnswer();
            SendLoginPacket(packet);
        } else {
            // Declining drops the connection and clears the raw-read flag, so that a later
            // connection does not begin by swallowing 4 bytes. State 3 is only noted here; Run
            // enters it in a later pass.
            Conn().Disconnect();
            SetLoginRawRead(false);
            m_nextSubState = 3;
        }
        return true;
    case 0x1c7:
        ErrorMsg("No Packet Encryption !!!");
        return true;
    case 0x1dc: {
        // The key is what follows the 4-byte header: a length field of 20 gives 16 key bytes. A
        // field below 4 would wrap in the subtraction and one above the received length would read
        // past the packet, so both give an empty key, and the digest then covers the password
        // alone.
        const size_t n = p.U16(2) >= 4 && p.U16(2) <= length ? p.U16(2) - 4u : 0u;
        uint8_t digest[16];
        loginpkt::LoginDigest(data + 4, n, m_password, g_passwordEncrypt2, digest);
        auto packet = loginpkt::DigestLogin(g_serviceType, static_cast<uint32_t>(g_clientVersion), m_userId,
                                            digest, GetClientTypeCode(), m_connectionIndex, g_pcStart);
        SendLoginPacket(packet);
        ShowWaitBox(122);
        return true;
    }
    case 0x1f1:
        Box(p.Text(4, length > 4 ? length - 4 : 0));
        SetLoginRawRead(false);
        m_nextSubState = 3;
        return true;
    case 0x23d:
        Box(GetMsgString(1020));
        return true;
    case 0x986: {
        const int32_t end = p.I32(2), second = p.I32(6);
        Box(CPartialShutDownSchedule::EndTimeText(end).substr(0, 1023));
        // The schedule is added only once the box has been closed; without a scheduler the notice
        // is all that happens.
        if (g_timeScheduler) {
            auto* schedule = new CPartialShutDownSchedule(second, 3600, 1);
            schedule->SetPeriod(end, second);
            g_timeScheduler->AddSchedule(schedule);
        }
        return true;
    }
    case 0x9a5: {
        const int code = static_cast<int>(p.U8(2));
        if (code != 18)
            Conn().Disconnect();
        // Has to be stored before the call below, which reads it for code 36 to work out the
        // remaining time.
        m_loginBlockSeconds = p.I32(3);
        OnLoginRefused(std::string(), code);
        return true;
    }
    case 0xaca: {
        const int code = static_cast<int>(p.U8(2));
        static const int kMessages[8] = {3202, 3196, 3197, 3198, 3199, 3200, 3201, 3214};
        // Codes 1 to 7 index the table directly, so 2 gives 3197; 0 and anything above 7 fall back
        // to 3202.
        const int msg = code >= 1 && code <= 7 ? kMessages[code] : 3202;
        Conn().Disconnect();
        Box(FormatMsgText("%s(%d)", {std::string(GetMsgString(msg)), int64_t{code}}));
        SetLoginRawRead(false);
        m_nextSubState = 3;
        return true;
    }
    case 0xac4:
        OnServerList(data, length, true);
        return true;
    case 0xac9:
        OnServerList(data, length, false);
        return true;
    case 0xade: {
        const int32_t percent = p.I32(2);
        // A zero or negative value is ignored and the earlier percentage stays.
        if (percent > 0)
            g_loginState.m_account.weightWarningPercent = percent;
        return true;
    }
    default:
        break;
    }
    // Each group goes to one handler together with its id, because the handler has to tell the
    // packets apart itself. An id in neither switch ends in false.
    switch (id) {
    case 0x6b:
    case 0x99d:
    case 0x448:
    case 0x28b:
    case 0x6d:
    case 0x6f:
    case 0x8e3:
        OnCharList(data, length, id);
        return true;
    case 0x6c:
    case 0x6e:
    case 0x70:
    case 0x71:
    case 0xac5:
    case 0x73:
    case 0x2eb:
    case 0x74:
    case 0x82d:
    case 0x20d:
    case 0x28e:
    case 0x290:
    case 0x8fd:
    case 0x828:
    case 0x82a:
    case 0x82c:
    case 0x840:
    case 0x2ca:
    case 0x8d5:
    case 0x9a0:
        OnCharServerAnswer(data, length, id);
        return true;
    case 0x8b9:
    case 0xae9:
    case 0x8bb:
    case 0x8bd:
    case 0x8bf:
    case 0x8c4:
    case 0x8c6:
        OnSecondPassword(data, length, id);
        return true;
    default:
        return false;
    }
}

// Stores what an accepted login brings: the ids that later packets repeat, the account's sex and
// the list of character servers. It then closes the account connection and sets the next state.
// The layout is fixed up to offset 47; with a token, 17 more bytes come before the server entries.
void CLoginMode::OnServerList(const uint8_t* data, size_t length, bool withToken) {
    const PacketView p(data, length);
    AccountValues& acc = g_loginState.m_account;
    acc.loginTime = plat::TimeMs();
    acc.awayMessage = GetMsgString(940);
    acc.loginId1 = p.U32(4);
    g_identityState.m_accountId = p.U32(8);
    acc.loginId2 = p.U32(12);
    int sex = static_cast<int>(p.U8(46));
    // Values from 10 up carry the sex plus 10: 10 becomes 0 and 11 becomes 1.
    if (sex >= 10)
        sex -= 10;
    g_playerState.SetSex(sex);
    acc.accountSex = g_jobState.GetSex();
    if (g_serviceType == 6 || g_serviceType == 10 || g_serviceType == 12) {
        acc.textFilter = 0;
        SetTextFilterFlags(0);
    }
    acc.lastLoginIp = p.U32(16);
    acc.lastLoginTime = p.Text(20, 26);
    const size_t first = withToken ? 64 : 47;
    // The smaller of the announced and the received length counts, so entries that did not arrive
    // are not read. The division drops an incomplete last entry: 384 bytes with a token give (384
    // - 64) / 160 = 2 servers.
    const size_t packetLength = std::min<size_t>(p.U16(2), length);
    const size_t count = packetLength > first ? (packetLength - first) / kServerEntrySize : 0;
    // The list holds 100 entries; an accept that announces more keeps the first 100.
    m_numServer = static_cast<int>(std::min<size_t>(count, kMaxServers));
    for (int i = 0; i < m_numServer; ++i)
        p.Copy(first + static_cast<size_t>(i) * kServerEntrySize, m_serverInfo[static_cast<size_t>(i)].data(),
               kServerEntrySize);
    if (withToken) {
        acc.authTokenLead = static_cast<uint8_t>(p.U8(63));
        // The byte after the token says whether the account is linked to the social network.
        g_snsLinked = acc.authTokenLead;
        // The token takes 16 bytes on the wire without a terminator; the 17th array element
        // supplies one.
        p.Copy(47, g_identityState.m_authToken, 16);
        g_identityState.m_authToken[16] = 0;
    }
    Conn().Disconnect();
    // Only wrong passwords since the last accepted login count towards the limit in
    // OnLoginRefused.
    g_wrongPasswordCount = 0;
    m_nextSubState = 6;
}

namespace {
/// The home service's page of the two that the account's portal flag chooses between.
const char* HomeServicePage() { return GetMsgString(g_loginState.m_account.portalFlag == 1 ? 1308 : 528); }
} // namespace

// Service type 2 opens nothing, type 0 chooses its page by the portal flag, and the rest use
// message 528. A missing or empty address is skipped.
void CLoginMode::OpenPaymentPage() {
    if (g_serviceType == 2)
        return;
    const char* url = g_serviceType == 0 ? HomeServicePage() : GetMsgString(528);
    if (url && *url)
        plat::OpenUrl(url);
}

// Common end of the refusal packets. Codes with a dialog of their own show it and leave the
// message empty, so the shared box near the end is skipped for them; the other codes fill the
// message. Whatever the code, the mode manager is told to quit at the end. Code 18 alone keeps the
// connection open here.
void CLoginMode::OnLoginRefused(const std::string& text, int code) {
    if (code != 18)
        Conn().Disconnect();
    std::string message;
    if (code == 1) {
        // The count rises only for service type 0, because the test stops before the increment
        // elsewhere. The first two failures show message 267; from the third on the closing notice
        // takes its place.
        if (g_serviceType == 0 && ++g_wrongPasswordCount >= 3) {
            const std::string three =
                plat::codepage::K("비밀번호를 3회 잘못입력하였습니다. 비밀번호를 확인해주세요.              "
                                  "클라이언트 실행을 종료합니다.");
            if (Box(three) == MB_RESULT_OK) {
                if (const char* url = HomeServicePage(); url && *url)
                    plat::OpenUrl(url);
                // The program ends here: its shut-down opens no second page.
                g_homePageAtExit.clear();
            }
        } else {
            message = GetMsgString(267);
        }
    } else if (code == 16) {
        // Other service types get no box for this code, as the message stays empty.
        if (g_serviceType == 0 &&
            Box(plat::codepage::K("비밀 번호 변경 후, 다시 접속 해주시기 바랍니다.")) == MB_RESULT_OK)
            plat::OpenUrl(g_registrationWeb);
    } else if (code == 110) {
        if (Box(GetMsgString(2345)) == MB_RESULT_OK)
            plat::OpenUrl(GetMsgString(2346));
    } else if (code == 17) {
        // Shown directly, so this box has no code behind its text, and the answer is not used.
        Box(FormatMsgText(GetMsgString(1380), {text}), 2);
    } else if (code == 36) {
        const int seconds = m_loginBlockSeconds;
        // The rest of the last hour is rounded up to whole minutes, so a started minute counts:
        // 5430 seconds give 5430 / 3600 = 1 hour, and 1830 / 60 = 30.5 becomes 31 minutes.
        const int minutes = static_cast<int>(std::ceil(static_cast<float>(seconds % 3600) / 60.0f));
        message = FormatMsgText(GetMsgString(3453), {int64_t{seconds / 3600}, int64_t{minutes}});
    } else if (const int msg = RefusalMessage(code)) {
        // The messages of these four codes have a place for the server's text; the others are
        // shown as they are.
        const bool withText = code == 6 || code == 100 || code == 101 || code == 5012;
        message = withText ? FormatMsgText(GetMsgString(msg), {text}) : std::string(GetMsgString(msg));
    }
    if (!message.empty()) {
        // The code is put behind the text, so a refusal with code 5 ends in "(5)".
        message += FormatMsgText("(%d)", {int64_t{code}});
        Box(message);
        // These two codes also send the quit message, after the player has closed the box.
        if (code == 5 || code == 99)
            SendMsg(MSG_QUIT, 0, 0, 0);
    }
    g_modeMgr.Quit();
}
