// The character server's answers: character records, the slot header, refusals, deletion and
// rename answers, the second password, slot moves, the map choice and the hand-over to a map
// server.
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/LoginHelpers.h"
#include "mode/LoginMode.h"
#include "mode/LoginPackets.h"
#include "mode/PacketView.h"
#include "net/Connection.h"
#include "platform/fs/Fs.h"
#include "platform/net/Net.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateClock.h"
#include "state/GameStateEquip.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStatePosition.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/wait/UIWaitWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using login_detail::Box;
using login_detail::Conn;

// Returns the button pressed, which the rename answers compare with MB_RESULT_OK.
int BoxMsg(int msg, int buttonSet = 0) { return Box(GetMsgString(msg), buttonSet); }

/// `_time32()`: seconds since the epoch, kept in 64 bits until a 32-bit field takes it.
int64_t Now32() { return static_cast<int64_t>(plat::WallClock()); }

// Copies the 20-byte block and reverses three 4-byte numbers in place, so that bytes 00 00 01 02
// become 02 01 00 00, which is 258 in little-endian order. The other bytes stay as received.
void ReadBillingBlock(const PacketView& p, size_t at, uint8_t out[20]) {
    p.Copy(at, out, 20);
    // The three numbers at block offsets 1, 5 and 9 come in network order.
    for (int off : {1, 5, 9}) {
        std::swap(out[off], out[off + 3]);
        std::swap(out[off + 1], out[off + 2]);
    }
}

} // namespace

// Replaces the last three characters, so "field.gat" becomes "field.rsw". The length does not
// change, so the result still fits the field, and a second call changes nothing.
void CLoginMode::FixMapName(CHARACTER_INFO& info) {
    const std::string name = info.GetText(CHARACTER_INFO::MAPNAME);
    // A name of fewer than four characters has no extension to replace.
    if (name.size() < 4)
        return;
    info.SetText(CHARACTER_INFO::MAPNAME, name.substr(0, name.size() - 3) + "rsw");
}

// Writes the records from index at onwards and stops at the end of the array. src must hold as
// many whole records as are stored; the callers derive count from the packet length.
void CLoginMode::StoreCharRecords(const uint8_t* src, int count, int at) {
    for (int i = 0; i < count && at + i < kMaxChars; ++i)
        m_charInfo[static_cast<size_t>(at + i)].Read(src + static_cast<size_t>(i) * CHARACTER_INFO::kSize);
}

// Keeps m_charInfo and its counters in step with the server. Some ids replace the list, 0x99d
// gathers it page by page, and 0x6d, 0x6f and 0x8e3 add, remove or replace one record. Entries 0
// to m_numChar - 1 are the ones in use, so each change of the list must also update the count kept
// in the account values.
void CLoginMode::OnCharList(const uint8_t* data, size_t length, uint16_t id) {
    const PacketView p(data, length);
    // The three ids named here are read without a length field; the others carry their length at
    // offset 2. Taking the smaller value keeps the record count within the bytes received.
    const size_t len = std::min<size_t>(length, id == 0x6d || id == 0x8e3 || id == 0x6f ? length : p.U16(2));
    constexpr size_t kRec = CHARACTER_INFO::kSize;
    switch (id) {
    // The records start at offset 27, so a packet of 337 bytes holds (337 - 27) / 155 = 2. A
    // remainder brings up the message, but the whole records stay stored.
    case 0x6b: {
        ReadBillingBlock(p, 4, m_billingInfo);
        const size_t body = len > 27 ? len - 27 : 0;
        const int count = static_cast<int>(body / kRec);
        // The array holds 68 records; a list that announces more keeps the first 68.
        m_numChar = std::min(count, kMaxChars);
        StoreCharRecords(data + 27, m_numChar, 0);
        if (body % kRec)
            Box(FormatMsgText("CHARACTER_INFO size error!! character num : %d  CHARACTER_INFO size : %d",
                              {int64_t{count}, int64_t{kRec}}));
        g_loginState.m_account.charCount = m_numChar;
        for (int i = 0; i < m_numChar; ++i)
            FixMapName(m_charInfo[static_cast<size_t>(i)]);
        break;
    }
    // A page of exactly three records means that more follow; a shorter one, even an empty one,
    // ends the list. Seven characters thus come as 3, 3 and 1, and six as 3, 3 and 0.
    case 0x99d: {
        const size_t body = len > 4 ? len - 4 : 0;
        if (body % kRec) {
            Box(FormatMsgText("CHARACTER_INFO size error!! CHARACTER_INFO size : %d", {int64_t{kRec}}));
            break;
        }
        const int count = static_cast<int>(body / kRec);
        // Checked before anything is stored: with 66 records gathered, a page of two still fits,
        // while a page of three is refused whole.
        if (m_numCharPending + count > kMaxChars) {
            Box(FormatMsgText("CHARACTER_INFO Cnt Over %d / %d",
                              {int64_t{m_numCharPending + count}, int64_t{kMaxChars}}));
            break;
        }
        StoreCharRecords(data + 4, count, m_numCharPending);
        for (int i = m_numCharPending; i < m_numCharPending + count; ++i) {
            CHARACTER_INFO& c = m_charInfo[static_cast<size_t>(i)];
            // The value 99 stands for the sex of the account, which is filled in here.
            if (c.GetSex() == 99)
                c.Set(CHARACTER_INFO::SEX, g_loginState.m_account.accountSex);
            // The page gives the seconds left until deletion. They are turned into a point in
            // time, and 0 is left alone because it means that no deletion is pending.
            if (const int64_t t = c.Get(CHARACTER_INFO::DELETEDATE))
                c.Set(CHARACTER_INFO::DELETEDATE, Now32() + t);
        }
        m_numCharPending += count;
        if (count == 3)
            break;
        // The gathered count becomes the visible one only with the last page. The pending count
        // returns to 0 for the next list, and clearing m_waitCharList ends the wait that answer
        // 0x82a may have started.
        m_numChar = g_loginState.m_account.charCount = m_numCharPending;
        m_numCharPending = 0;
        m_waitCharList = 0;
        for (int i = 0; i < m_numChar; ++i)
            FixMapName(m_charInfo[static_cast<size_t>(i)]);
        m_nextSubState = 7;
        break;
    }
    case 0x448: {
        const int count = static_cast<int>((len > 4 ? len - 4 : 0) / kRec);
        m_numChar = g_loginState.m_account.charCount = std::min(count, kMaxChars);
        StoreCharRecords(data + 4, m_numChar, 0);
        m_nextSubState = 7;
        break;
    }
    // The records are taken from the end of the packet, so surplus bytes count as extra header:
    // with a length of 187 the body is 163, and the single record starts at 24 + 8 = 32. The count
    // goes to unifiedCharCount, not to charCount.
    case 0x28b: {
        ReadBillingBlock(p, 4, m_billingInfo);
        const size_t body = len > 24 ? len - 24 : 0;
        const int count = static_cast<int>(body / kRec);
        m_numChar = g_loginState.m_account.unifiedCharCount = std::min(count, kMaxChars);
        StoreCharRecords(data + 24 + body % kRec, m_numChar, 0);
        m_nextSubState = 19;
        break;
    }
    case 0x6d: {
        CHARACTER_INFO info;
        p.Copy(2, info.Bytes(), kRec);
        // Set before the check for room, so the new character becomes the current one even when
        // the list is full. It keeps the map name as received, since FixMapName changes only the
        // copy in the list.
        g_curCharInfo = info;
        if (m_numChar >= kMaxChars) {
            // No room for one more record: the list as it stands is shown again.
            m_nextSubState = 7;
            break;
        }
        CHARACTER_INFO& slot = m_charInfo[static_cast<size_t>(m_numChar)];
        slot = info;
        FixMapName(slot);
        ++m_numChar;
        g_loginState.m_account.charCount = m_numChar;
        m_nextSubState = 7;
        break;
    }
    // No index is read from the packet: the record removed is the one whose slot equals that of
    // g_curCharInfo, which must therefore still describe the deleted character. Without a match
    // the list stays as it is.
    case 0x6f: {
        const int slot = g_curCharInfo.GetSlot();
        for (int i = 0; i < m_numChar && i < kMaxChars; ++i) {
            if (m_charInfo[static_cast<size_t>(i)].GetSlot() != slot)
                continue;
            // Closes the gap and keeps the order: with four records and i = 1, records 2 and 3
            // move to 1 and 2, and entry 3 is cleared because it would otherwise remain as a
            // duplicate.
            std::move(m_charInfo.begin() + i + 1, m_charInfo.begin() + m_numChar, m_charInfo.begin() + i);
            m_charInfo[static_cast<size_t>(m_numChar - 1)].Clear();
            --m_numChar;
            g_loginState.m_account.charCount = m_numChar;
            break;
        }
        m_nextSubState = 7;
        break;
    }
    case 0x8e3: {
        CHARACTER_INFO info;
        p.Copy(2, info.Bytes(), kRec);
        CHARACTER_INFO* r = FindCharBySlot(info.GetSlot());
        // The stored record must still carry the id for which the rename was requested. This is
        // compared before the overwrite; any other answer leaves the list and the substate alone.
        if (!r || r->GetGID() != g_loginState.m_account.renameCharId)
            break;
        *r = info;
        FixMapName(*r);
        m_nextSubState = 7;
        break;
    }
    default:
        break;
    }
}

// Handles the answers that are not character lists. Most end by choosing the next substate: 7 goes
// back to the character list, and 3 follows a lost or refused connection. The two address answers
// and the two acceptances pass on to OnZoneServerAddress and OnAcceptEnter.
void CLoginMode::OnCharServerAnswer(const uint8_t* data, size_t length, uint16_t id) {
    const PacketView p(data, length);
    AccountValues& acc = g_loginState.m_account;
    switch (id) {
    case 0x82d:
        acc.normalSlots = static_cast<int>(p.U8(4));
        acc.premiumSlots = static_cast<int>(p.U8(5));
        acc.billingSlots = static_cast<int>(p.U8(6));
        acc.creatableSlots = static_cast<int>(p.U8(7));
        acc.usableSlots = static_cast<int>(p.U8(8));
        // Old records are wiped and the pending count set to 0, so that the pages of a following
        // 0x99d list are stored from index 0.
        for (CHARACTER_INFO& c : m_charInfo)
            c.Clear();
        acc.charCount = m_numCharPending = m_numCharPage = 0;
        ReadBillingBlock(p, 9, m_billingInfo);
        break;
    // Code 1 shows message 208, code 111 message 1865 and any other code message 9. The connection
    // is closed first, and raw reading is switched off before substate 3 takes over.
    case 0x6c: {
        Conn().Disconnect();
        const int code = static_cast<int>(p.U8(2));
        BoxMsg(code == 1 ? 208 : code == 111 ? 1865 : 9);
        SetLoginRawRead(false);
        m_nextSubState = 3;
        break;
    }
    case 0x74:
        BoxMsg(9);
        Conn().Disconnect();
        SetLoginRawRead(false);
        m_nextSubState = 3;
        break;
    case 0x2ca: {
        static const int kMessages[6] = {1350, 1351, 1352, 1353, 1354, 1364};
        const uint32_t code = p.U8(2);
        // The code is unsigned, so one comparison covers the range; codes from 6 up show no
        // message.
        if (code < 6)
            BoxMsg(kMessages[code]);
        // The list can be shown again only while the connection stands; otherwise the login goes
        // back to substate 3.
        m_nextSubState = Conn().IsConnected() ? 7 : 3;
        break;
    }
    case 0x6e: {
        const int code = static_cast<int>(p.U8(2));
        const int msg = code == 0    ? 10
                        : code == 1  ? 298
                        : code == 2  ? 1272
                        : code == 3  ? 1355
                        : code == 11 ? 1363
                        : code == 12 ? 2018
                                     : 11;
        BoxMsg(msg);
        m_nextSubState = 7;
        break;
    }
    // Only the text for code 0 depends on the service type; codes above 2 fall back to message 12.
    case 0x70: {
        const int code = static_cast<int>(p.U8(2));
        const int msg = code == 0   ? (g_serviceType == 0 ? 303 : 301)
                        : code == 1 ? 1356
                        : code == 2 ? 1928
                                    : 12;
        BoxMsg(msg);
        m_nextSubState = 7;
        break;
    }
    // Each entry takes 24 bytes, a 4-byte number and a 20-byte text. A length of 52 gives (52 - 4)
    // / 24 = 2 entries, at offsets 4 and 28. A partial entry at the end is dropped, and the new
    // list replaces the old one.
    case 0x20d: {
        const size_t len = std::min<size_t>(p.U16(2), length);
        const size_t count = len > 4 ? (len - 4) / 24 : 0;
        acc.blockedChars.clear();
        for (size_t i = 0; i < count; ++i)
            acc.blockedChars.push_back({p.I32(4 + i * 24), p.Text(8 + i * 24, 20)});
        break;
    }
    // On success the server sends the seconds left, which are stored as a point in time like the
    // dates of the 0x99d pages. A zero in the message table means silence, as for result 2, while
    // results outside 0 to 7 show message 1816.
    case 0x828: {
        const int charId = p.I32(2), result = p.I32(6), seconds = p.I32(10);
        if (result == 1) {
            for (int i = 0; i < m_numChar && i < kMaxChars; ++i)
                if (m_charInfo[static_cast<size_t>(i)].GetGID() == charId)
                    m_charInfo[static_cast<size_t>(i)].Set(CHARACTER_INFO::DELETEDATE, Now32() + seconds);
            m_nextSubState = 7;
            break;
        }
        static const int kMessages[8] = {1816, 0, 0, 1817, 1818, 1819, 2981, 3092};
        const int msg = result >= 0 && result < 8 ? kMessages[result] : 1816;
        if (msg)
            BoxMsg(msg);
        break;
    }
    case 0x82a: {
        const int result = p.I32(6);
        if (result == 1) {
            // Success leaves the substate alone: the last page of a 0x99d list clears this flag
            // and moves on to substate 7.
            m_waitCharList = 1;
        } else {
            static const int kMessages[9] = {1816, 0, 1820, 1817, 1821, 1822, 2369, 301, 3044};
            // Unlike the table of 0x828, a zero here does not mean silence but falls back to
            // message 1816.
            BoxMsg(result >= 0 && result < 9 && kMessages[result] ? kMessages[result] : 1816);
        }
        if (m_waitCharList != 1)
            m_nextSubState = 7;
        break;
    }
    // A date of 0 marks the character as not awaiting deletion. Only success returns to substate
    // 7; a refusal just shows its message.
    case 0x82c: {
        const int charId = p.I32(2), result = p.I32(6);
        if (result == 1) {
            for (int i = 0; i < m_numChar && i < kMaxChars; ++i)
                if (m_charInfo[static_cast<size_t>(i)].GetGID() == charId)
                    m_charInfo[static_cast<size_t>(i)].Set(CHARACTER_INFO::DELETEDATE, 0);
            m_nextSubState = 7;
        } else {
            BoxMsg(result == 2 ? 1817 : 1816);
        }
        break;
    }
    // A non-zero value asks the player to confirm the new name. Yes sends the confirmation for
    // renameCharId, and any other button sends 328 to the selection window, as does closing the
    // message after a zero.
    case 0x28e: {
        if (p.U16(2) != 0) {
            if (Box(FormatMsgText(GetMsgString(1213), {acc.renameNewName}), 2) == MB_RESULT_YES) {
                auto packet = loginpkt::ConfirmRename(acc.renameCharId);
                SendLoginPacket(packet);
            } else {
                SendSelectWindow(328);
            }
        } else if (BoxMsg(10) == MB_RESULT_OK) {
            SendSelectWindow(328);
        }
        break;
    }
    case 0x290:
    case 0x8fd: {
        // The two ids differ in the width of the result, 16 bits for 0x290 and 32 bits for 0x8fd,
        // and each has its own table. Result 3 shows message 1215 in both, but then sends 328 for
        // 0x290 and closes the rename window for 0x8fd.
        const int result = id == 0x290 ? static_cast<int>(p.U16(2)) : p.I32(2);
        if (result == 0) {
            BoxMsg(1214);
            SendSelectWindow(329);
            break;
        }
        struct Row {
            int result, msg, after;
        };
        // after: 162 or 328 to the selection window, or the rename window's id to delete it.
        static const Row k290[] = {{1, 1218, 162},  {2, 1219, 162}, {5, 2022, 162}, {6, 2023, 162},
                                   {10, 2024, 162}, {3, 1215, 328}, {4, 1220, 328}};
        static const Row k8fd[] = {{1, 1218, kWndChangeName},
                                   {3, 1215, kWndChangeName},
                                   {5, 2022, kWndChangeName},
                                   {6, 2023, kWndChangeName},
                                   {10, 2024, kWndChangeName},
                                   {2, 1219, 162},
                                   {4, 1220, 328},
                                   {7, 2027, 328},
                                   {8, 2028, 328},
                                   {9, 2029, 328}};
        const Row* begin = id == 0x290 ? std::begin(k290) : std::begin(k8fd);
        const Row* end = id == 0x290 ? std::end(k290) : std::end(k8fd);
        const Row* row = std::find_if(begin, end, [&](const Row& r) { return r.result == result; });
        // A result without a row is ignored, with no message and no change of window.
        if (row == end)
            break;
        if (BoxMsg(row->msg) != MB_RESULT_OK)
            break;
        // The column holds window commands as well as this window id, so kWndChangeName must stay
        // different from 162 and 328.
        if (row->after == kWndChangeName) {
            if (g_windowMgr.GetWindow(kWndChangeName))
                g_windowMgr.DeleteWindow(kWndChangeName);
        } else {
            SendSelectWindow(row->after);
        }
        break;
    }
    case 0x8d5:
        if (p.U16(4) == 1)
            BoxMsg(2017);
        break;
    case 0x9a0: {
        // 68 records in pages of 3 need at most 23 pages.
        const int pages = std::min(p.I32(2), (kMaxChars + 2) / 3);
        // Sends one request per page without waiting for answers; a count of zero or less sends
        // nothing.
        for (int i = 1; i <= pages; ++i) {
            auto packet = loginpkt::NextCharPage();
            SendLoginPacket(packet);
        }
        break;
    }
    // Each entry takes 20 bytes, a 4-byte state followed by the map name. Only maps with state 0
    // are offered; if none is left, a message is shown and the login returns to substate 7.
    case 0x840: {
        const size_t len = std::min<size_t>(p.U16(2), length);
        const size_t body = len > 4 ? len - 4 : 0;
        if (body % 20) {
            Box(FormatMsgText("mismatch MapState size(size = %d)", {int64_t{20}}));
            m_nextSubState = 7;
            break;
        }
        m_mapStates.clear();
        for (size_t i = 0; i < body / 20; ++i) {
            if (p.I32(4 + i * 20) != 0)
                continue;
            MapStateEntry e;
            // Keeps the position in the server's list, not in m_mapStates: if the second of three
            // maps is skipped, the remaining entries carry 0 and 2.
            e.index = static_cast<uint8_t>(i);
            p.Copy(8 + i * 20, e.mapName, sizeof e.mapName);
            m_mapStates.push_back(e);
        }
        if (!m_mapStates.empty()) {
            m_nextSubState = 30;
        } else {
            BoxMsg(1811);
            m_nextSubState = 7;
        }
        break;
    }
    // Both ids share the layout up to the port at offset 26; 0xac5 adds a host name of 128 bytes
    // at offset 28, and 0x71 passes an empty one.
    case 0x71:
    case 0xac5:
        OnZoneServerAddress(p.I32(2), p.Text(6, 16), p.U32(22), static_cast<int>(p.U16(26)),
                            id == 0xac5 ? p.Text(28, 128) : std::string());
        break;
    case 0x73:
        OnAcceptEnter(data, length, false);
        break;
    case 0x2eb:
        OnAcceptEnter(data, length, true);
        break;
    default:
        break;
    }
}

// Each answer except 0x8c6 brings a new seed, which is stored whatever the result, so that the
// next password is not sent with an old one. Results not listed in a case leave the windows and
// the substate as they are.
void CLoginMode::OnSecondPassword(const uint8_t* data, size_t length, uint16_t id) {
    const PacketView p(data, length);
    AccountValues& acc = g_loginState.m_account;
    // The window goes before the message box opens. A msg of 0 would show no box, and toSelect
    // false leaves the substate unchanged, which the success answers use.
    auto closeWith = [&](int window, int msg, bool toSelect) {
        g_windowMgr.DeleteWindow(window);
        if (msg)
            BoxMsg(msg);
        if (toSelect)
            m_nextSubState = 7;
    };
    switch (id) {
    case 0x8b9:
    case 0xae9: {
        acc.secondPasswordSeed = p.U32(2);
        const uint32_t value = p.U32(6);
        const int state = static_cast<int>(p.U16(10));
        switch (state) {
        case 0:
            g_windowMgr.DeleteWindow(kWndSecondPasswordInput);
            acc.secondPasswordState = 0;
            m_nextSubState = 7;
            break;
        case 1:
        case 2:
        case 3:
        case 4:
            // Translates the server's state into the client's own numbering: 1 becomes 2, 2
            // becomes 4, 3 stays 3 and 4 becomes 5. State 7 below gives 1, and state 0 above gives
            // 0.
            acc.secondPasswordState = state == 1 ? 2 : state == 2 ? 4 : state == 3 ? 3 : 5;
            if (state == 1)
                m_pinFailCount = 0;
            acc.secondPasswordAccountValue = value;
            m_nextSubState = 7;
            break;
        case 5:
            closeWith(kWndSecondPasswordInput, 1896, true);
            break;
        case 6:
            closeWith(kWndSecondPasswordInput, 1897, true);
            break;
        case 7:
            acc.secondPasswordState = 1;
            m_nextSubState = 7;
            break;
        case 8:
            // For 0x8b9 the client counts the failures itself: the first leaves 2 tries, the
            // second 1, and the third shows message 1907 and quits. For 0xae9 the server sends the
            // tries left in the byte at offset 12.
            if (id == 0x8b9) {
                g_windowMgr.DeleteWindow(kWndSecondPasswordInput);
                ++m_pinFailCount;
                m_nextSubState = 7;
                if (3 - m_pinFailCount > 0) {
                    Box(FormatMsgText(GetMsgString(1892), {int64_t{3 - m_pinFailCount}}));
                } else {
                    BoxMsg(1907);
                    SendMsg(MSG_QUIT, 0, 0, 0);
                }
            } else {
                const int left = static_cast<int>(p.U8(12));
                g_windowMgr.DeleteWindow(kWndSecondPasswordInput);
                if (left > 0) {
                    m_nextSubState = 7;
                    Box(FormatMsgText(GetMsgString(1892), {int64_t{left}}));
                } else {
                    BoxMsg(3454);
                    SendMsg(MSG_QUIT, 0, 0, 0);
                }
            }
            break;
        // These states only report their number; the input window stays open and the substate is
        // unchanged.
        case 9:
        case 10:
        case 11:
            Box(FormatMsgText("%s(%d)", {std::string(GetMsgString(3201)), int64_t{state}}));
            break;
        default:
            break;
        }
        break;
    }
    case 0x8bb: {
        acc.secondPasswordSeed = p.U32(4);
        const int r = static_cast<int>(p.U16(2));
        if (r == 0)
            closeWith(kWndSecondPasswordEdit, 1889, false);
        else if (r >= 1 && r <= 4)
            closeWith(kWndSecondPasswordEdit, r == 1 ? 1898 : r == 2 ? 1896 : r == 3 ? 1897 : 1893, true);
        break;
    }
    case 0x8bd: {
        acc.secondPasswordSeed = p.U32(4);
        const int r = static_cast<int>(p.U16(2));
        if (r == 0)
            closeWith(kWndSecondPasswordInput, 1891, false);
        else if (r >= 1 && r <= 3)
            closeWith(kWndSecondPasswordInput, r == 1 ? 1895 : r == 2 ? 1896 : 1897, true);
        break;
    }
    case 0x8bf: {
        acc.secondPasswordSeed = p.U32(4);
        const int r = static_cast<int>(p.U16(2));
        // This answers the change request, which the entry keypad sends: closing only the
        // new-password keypad would leave the entry keypad locked with no way out.
        if (r == 0 || r == 1)
            g_windowMgr.DeleteWindow(kWndSecondPasswordInput);
        if (r == 0)
            closeWith(kWndSecondPasswordEdit, 1890, false);
        else if (r == 1)
            closeWith(kWndSecondPasswordEdit, 1894, true);
        break;
    }
    case 0x8c4: {
        acc.secondPasswordSeed = p.U32(4);
        const int r = static_cast<int>(p.U16(2));
        if (r == 0) {
            closeWith(kWndSecondPasswordInput, 1901, false);
            // Must agree with state 7 of the first answer, which also sets 1. Control 395 is
            // switched with true here and with false by 0x8c6.
            acc.secondPasswordState = 1;
            SetSelectWindowControl(395, true);
        } else if (r == 1) {
            closeWith(kWndSecondPasswordInput, 1902, true);
        }
        break;
    }
    case 0x8c6: {
        const int r = static_cast<int>(p.U16(2));
        if (r == 0) {
            closeWith(kWndSecondPasswordInput, 1903, false);
            SetSelectWindowControl(395, false);
        } else if (r == 1) {
            closeWith(kWndSecondPasswordInput, 1904, true);
        }
        break;
    }
    default:
        break;
    }
}

// Prepares the hand-over to the map server: stores the character, map name and address, then
// closes the present connection and sets substate 12. OnAcceptEnter later relies on the map name
// kept here.
void CLoginMode::OnZoneServerAddress(int charId, const std::string& mapName, uint32_t ip, int port,
                                     const std::string& host) {
    g_characterState.m_charId = charId;
    SendMsg(MSG_SELECT_CHAR, g_curCharInfo.GetSlot(), 0, 0);
    if (UIWindow* w = g_windowMgr.GetWindow(kWndNewSelectChar))
        g_windowMgr.PostDestroyWindow(w);
    // Cuts off the dot and the extension, so "field.gat" is kept as "field"; a name of fewer than
    // four characters becomes empty. OnAcceptEnter appends ".rsw" again.
    g_mapState.m_curMapName = mapName.size() >= 4 ? mapName.substr(0, mapName.size() - 4) : std::string();
    // The address comes first octet in the lowest byte.
    const std::string text = std::to_string(ip & 0xFF) + "." + std::to_string((ip >> 8) & 0xFF) + "." +
                             std::to_string((ip >> 16) & 0xFF) + "." + std::to_string(ip >> 24);
    // Starts from a fresh target, so that no part of an earlier server's address or host remains.
    g_zoneServerAddr = LoginServerTarget();
    std::strncpy(g_zoneServerAddr.ip, text.c_str(), sizeof g_zoneServerAddr.ip - 1);
    g_zoneServerAddr.port = port;
    std::strncpy(g_zoneServerAddr.host, host.c_str(), 128);
    g_zoneServerAddr.rawIp = ip;
    Conn().Disconnect();
    m_nextSubState = 12;
}

// Takes the server clock and start position from the acceptance and switches to game mode.
// OnZoneServerAddress must have run before, since the map to load comes from m_curMapName. The
// extended form also carries a display value at offset 11.
void CLoginMode::OnAcceptEnter(const uint8_t* data, size_t length, bool extended) {
    const PacketView p(data, length);
    g_clockState.SetServerTick(p.U32(2));
    // Three bytes pack 10 bits of x, 10 bits of y and 4 bits of direction. Bytes 19 12 C4 (hex)
    // give x = 25 * 4 + 0 = 100, y = 18 * 16 + 12 = 300 and direction 4.
    const uint32_t b0 = p.U8(6), b1 = p.U8(7), b2 = p.U8(8);
    const int x = static_cast<int>(b0 * 4 + (b1 >> 6));
    const int y = static_cast<int>((b1 & 0x3F) * 16 + (b2 >> 4));
    const int dir = static_cast<int>(b2 & 0x0F);
    g_positionState.SetStartPosition(x, y, dir);
    if (extended)
        g_loginState.m_account.playerDisplayValue = static_cast<int>(p.U8(11));
    g_modeMgr.Switch(CModeMgr::MODE_GAME, (g_mapState.m_curMapName + ".rsw").c_str());
    ShowWaitBox(121);
    Conn().SetBlock(false);
    AppendPingLogArrival();
    // Only the extended form resets the equipment flag and wipes the character records; the
    // counters are not touched here.
    if (extended) {
        g_equipState.m_equipWndFlag = 0;
        for (CHARACTER_INFO& c : m_charInfo)
            c.Clear();
    }
}
