/*
 * Supplies the login steps with small derived values: codes and address texts for packets,
 * wordings for windows, job names for one sex, and the state a replay starts from. Apart from the
 * numeric and address helpers, the functions read or write the shared g_ state objects instead of
 * returning results. Job names pass through up to three layers, from a range of jobs to one
 * message to one bounds-checked write, so an entry without a message keeps its old name. The ping
 * log writer reads the map server address and the current map name, so both must be set before it
 * is called.
 */
#include "mode/LoginHelpers.h"

#include "app/ClientInfo.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/LoginMode.h"
#include "net/Connection.h"
#include "platform/fs/Fs.h"
#include "platform/net/Net.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameState.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstdio>
#include <cstring>

// Looks the code up by service type (row) and server type (column). With service type 2, server
// type 1 gives 9, server type 5 gives 28 and any other server type gives 3.
int GetClientTypeCode(int serviceType, int serverType) {
    // {test server, pk server, any other} per service type.
    static const int kCodes[20][3] = {{2, 0, 0},    {14, 0, 1},   {9, 28, 3},   {4, 0, 4},   {5, 0, 5},
                                      {7, 29, 7},   {13, 34, 12}, {18, 27, 15}, {16, 0, 16}, {17, 0, 17},
                                      {20, 0, 20},  {21, 0, 21},  {22, 0, 22},  {23, 0, 23}, {25, 0, 25},
                                      {33, 32, 26}, {2, 0, 0},    {2, 0, 30},   {2, 0, 31},  {35, 0, 35}};
    // Has to stay in step with the 20 rows of the table, since the index is used unchecked below.
    // An unknown service type gives 0, a value that also occurs inside the table.
    if (serviceType < 0 || serviceType >= 20)
        return 0;
    const int column = serverType == 1 ? 0 : serverType == 5 ? 1 : 2;
    return kCodes[serviceType][column];
}

int GetClientTypeCode() { return GetClientTypeCode(g_serviceType, g_serverType); }

std::string GetMacAddressString() {
    uint8_t mac[6];
    if (!plat::net::GetHardwareAddress(mac))
        return "11-22-33-44-55-66";
    // The text needs 17 characters and a terminator, well within the buffer.
    char text[100];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                  mac[5]);
    return text;
}

std::string GetLocalAddressString() {
    uint32_t ip = 0;
    if (!plat::net::GetLocalAddress(ip))
        return "111.111.111.111";
    return plat::net::FormatAddress(ip);
}

const char* GetUserCountText(int count) {
    // Dropping the high bits also makes the value unsigned: 65537 counts as 1, and -1 becomes
    // 65535 and gets the last wording.
    const unsigned n = static_cast<unsigned>(count) & 0xFFFFu;
    // The bounds are inclusive, so 1000 still takes message 825 and 1001 takes 826.
    if (n <= 1000)
        return GetMsgString(825);
    if (n <= 3000)
        return GetMsgString(826);
    if (n <= 6000)
        return GetMsgString(827);
    if (n <= 10000)
        return GetMsgString(828);
    return GetMsgString(829);
}

namespace {

// A job outside the table is ignored and the table never grows, so callers can pass numbers that a
// smaller table lacks.
void SetJobName(int job, const std::string& name) {
    auto& names = g_jobState.m_jobNames;
    if (job >= 0 && static_cast<size_t>(job) < names.size())
        names[static_cast<size_t>(job)] = name;
}

// Message 0 or below means "leave the name as it is"; the range helper below relies on that.
void SetJobMsg(int job, int msg) {
    if (msg > 0)
        SetJobName(job, GetMsgString(msg));
}

/// Entries first..last take messages from `male` or `female` on (0: not changed).
void SetJobMsgRange(bool male, int first, int last, int maleFirst, int femaleFirst) {
    for (int j = first; j <= last; ++j) {
        const int base = male ? maleFirst : femaleFirst;
        // With first 4001 and base 970, job 4003 takes message 972. A base of 0 is passed on as 0,
        // not as the offset, so the whole range stays untouched.
        SetJobMsg(j, base ? base + (j - first) : 0);
    }
}

} // namespace

// Takes one of three routes by service type: fixed Korean names for 0, message table entries for
// 5, 6 and 12, and a single English name for the rest. Jobs that the chosen route does not mention
// keep the name they had.
void ApplySexJobNames(bool male) {
    using plat::codepage::K;
    SetJobName(4050, male ? "Bongun" : "Munak");
    if (g_serviceType == 0) {
        SetJobName(4046, K(male ? "태권소년" : "태권소녀"));
        SetJobName(4047, K("拳聖"));
        SetJobName(4048, K("拳聖"));
        SetJobName(4049, K("소울링커"));
        SetJobName(4239, K("성제"));
        SetJobName(4243, K("성제"));
        SetJobName(4240, K("소울리퍼"));
        return;
    }
    if (g_serviceType == 5 || g_serviceType == 6 || g_serviceType == 12) {
        SetJobMsgRange(male, 0, 12, 861, 874);
        // Job 13 lies outside the range above because it repeats job 7's message: 861 + 7 is 868,
        // and 874 + 7 is 881.
        SetJobMsg(13, male ? 868 : 881);
        SetJobMsgRange(male, 14, 18, 958, 964);
        // Jobs 19 and 20 each belong to one sex here, so only the matching entry is written and
        // the other keeps its text. The message follows on from the range above: 958..962, then
        // 963.
        if (male)
            SetJobMsg(19, 963);
        else
            SetJobMsg(20, 969);
        SetJobMsg(21, male ? 958 : 964);
        SetJobMsg(23, male ? 1115 : 1116);
        SetJobMsgRange(male, 4001, 4007, 970, 977);
        SetJobMsgRange(male, 4008, 4013, 984, 990);
        // Shares the message of job 4008, the first of the range above, just as job 21 shares that
        // of job 14 and 4022 that of 4015.
        SetJobMsg(4014, male ? 984 : 990);
        SetJobMsgRange(male, 4015, 4019, 996, 1002);
        if (male)
            SetJobMsg(4020, 1001);
        else
            SetJobMsg(4021, 1007);
        SetJobMsg(4022, male ? 996 : 1002);
        SetJobMsg(4046, male ? 1117 : 1118);
        SetJobMsg(4047, male ? 1119 : 1120);
        SetJobMsg(4048, male ? 1119 : 1120);
        SetJobMsg(4049, male ? 1121 : 1122);
        SetJobMsg(4239, male ? 3309 : 3307);
        SetJobMsg(4243, male ? 3309 : 3307);
        SetJobMsg(4240, male ? 3310 : 3308);
        // These names come on top of the message names set above; the job numbers do not overlap,
        // so the order of the two groups does not matter.
        if (g_serviceType == 12) {
            SetJobName(4023, "Mini Aprendiz");
            SetJobName(4045, "S.Aprendiz - Jr.");
            SetJobName(4024, "Mini Espadachim");
            SetJobName(4042, "Mini Bardo");
            SetJobName(4043, "Mini Odalisca");
            SetJobName(4041, "Mini Alquimista");
            // One or two job numbers share a name pair; -1 marks an unused second place and is
            // skipped by the loop.
            struct Pair {
                int jobs[2];
                const char* female;
                const char* male;
            };
            static const Pair kPairs[] = {
                {{4037, 4044}, "Mini Templ?ia", "Mini Templ?io"},
                {{4030, 4036}, "Mini Cavaleira", "Mini Cavaleiro"},
                {{4027, -1}, "Mini Novi?", "Mini Novi?"},
                {{4031, -1}, "Mini Sacerdotisa", "Mini Sacerdote"},
                {{4038, -1}, "Mini Monja", "Mini Monge"},
                {{4026, -1}, "Mini Arqueira", "Mini Arqueiro"},
                {{4034, -1}, "Mini Ca?dora", "Mini Ca?dor"},
                {{4025, -1}, "Mini Maga", "Mini Mago"},
                {{4032, -1}, "Mini Bruxa", "Mini Bruxo"},
                {{4039, -1}, "Mini S?ia ", "Mini S?io"},
                {{4029, -1}, "Mini Gatuna", "Mini Gatuno"},
                {{4035, -1}, "Mini Mercen?ia", "Mini Mercen?io"},
                {{4040, -1}, "Mini Arruaceira", "Mini Arruaceiro"},
                {{4028, -1}, "Mini Mercadora", "Mini Mercador"},
                {{4033, -1}, "Mini Ferreira", "Mini Ferreiro"},
                {{24, -1}, "Justiceira", "Justiceiro"},
            };
            for (const Pair& p : kPairs)
                for (int job : p.jobs)
                    if (job >= 0)
                        SetJobName(job, male ? p.male : p.female);
        }
        return;
    }
    SetJobName(4046, male ? "TaeKwon Boy" : "TaeKwon Girl");
}

void LoadReplayStartState(CReplayMgr& replay) {
    replay.SetState(6);
    const SReplayHeader& h = replay.header;
    // The length is capped by the field size because a name that fills the field has no
    // terminator.
    g_characterState.SetCharName(std::string(h.charName, strnlen(h.charName, sizeof h.charName)));
    g_mapState.m_curMapName.assign(h.mapName, strnlen(h.mapName, 16));
    g_mapState.m_mapType = h.mapType;
    g_positionState.SetStartPosition(h.cellX, h.cellY, h.direction);
    // An empty block leaves the present status values in place.
    const std::vector<uint8_t> status = replay.ReadStateBlock(3);
    if (!status.empty())
        g_gameState.ReadStatusBlock(status);
}

// With logging off it returns at once, so the ping values at the end are not reset either.
void AppendPingLogArrival() {
    if (!g_loginState.m_account.pingLogOn)
        return;
    // The C library's ctime form of the current time.
    const plat::DateTime t = plat::LocalTimeOf(plat::WallClock());
    static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char when[64] = {};
    // The modulo keeps both table indexes in range: month 1 gives (1 + 11) % 12 = 0, "Jan", and
    // month 12 gives 11, "Dec". The text already ends in a line break, so the one added below
    // leaves an empty line after the entry.
    std::snprintf(when, sizeof when, "%s %s %2d %02d:%02d:%02d %d\n", kDays[t.dayOfWeek % 7],
                  kMonths[(t.month + 11) % 12], t.day, t.hour, t.minute, t.second, t.year);
    const std::string line = "\nserver:" + g_loginState.m_strWorldName + "\nip:" + g_zoneServerAddr.ip +
                             "\nmap:" + g_mapState.m_curMapName + ".gat\ntime:" + when + "\n";
    plat::fs::AppendFile("PingLog.txt", line.data(), line.size());
    // Samples, average, send times and base time are cleared together, so later averages do not
    // mix in times from before this arrival.
    g_clockState.m_pingSamples.clear();
    g_clockState.m_averagePing = 0;
    g_clockState.m_pingSendTimes.clear();
    g_clockState.m_pingBaseTime = 0;
}

namespace login_detail {

CConnection& Conn() { return CVelConnection::GetInstance(); }

// Uses the same arguments as CLoginMode::MessageBox, for callers that have no login mode at hand.
int Box(const std::string& text, int buttonSet) {
    return g_windowMgr.ShowMessageBox(text.c_str(), buttonSet, 1, 0, 0, BoxTitle(),
                                      280, 120, 0);
}

} // namespace login_detail
