// The log of the chat bans this player gave: read at start, grown by one record per ban in
// "ProhibitionLog.gd", shortened in memory by a reduction, and exported whole on request.
#include "state/GameState.h"

#include "actor/GameActor.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "file/LineFile.h"
#include "mode/game/GameMode.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

CWorld* CurrentWorld() {
    CGameMode* mode = CurrentGameMode();
    return mode ? mode->m_world : nullptr;
}

constexpr const char* kLogFile = "ProhibitionLog.gd";
constexpr const char* kExportFile = "ProhibitionLog.txt";
constexpr size_t kLogNameBytes = 32; // with the terminating zero

void PutInt(std::string& out, int v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

void PutName(std::string& out, const std::string& name) {
    const std::string cut = name.substr(0, std::min(name.size(), kLogNameBytes - 1));
    PutInt(out, static_cast<int>(cut.size() + 1));
    out += cut;
    out.push_back('\0');
}

std::string Record(const ProhibitionLogEntry& e) {
    std::string r;
    PutName(r, e.targetName);
    PutName(r, e.ownName);
    PutInt(r, e.targetId);
    PutInt(r, e.targetId2);
    PutInt(r, e.minutes);
    PutInt(r, e.date);
    PutInt(r, e.time);
    return r;
}

/// Reads little-endian values and names from a byte image; any read past its end fails.
struct Reader {
    const std::string& bytes;
    size_t pos = 0;
    bool Int(int& v) {
        if (bytes.size() - pos < 4)
            return false;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[pos + size_t(i)])) << (8 * i);
        pos += 4;
        v = static_cast<int>(u);
        return true;
    }
    // A name is its length with the zero and its bytes; a length beyond the 32-byte names of the
    // record or beyond the file ends reading. A full 32 bytes without their zero keep the 31 that
    // the record's name holds before its terminator.
    bool Name(std::string& out) {
        int n = 0;
        if (!Int(n) || n < 1 || static_cast<size_t>(n) > kLogNameBytes ||
            bytes.size() - pos < static_cast<size_t>(n))
            return false;
        out.assign(bytes.data() + pos, static_cast<size_t>(n));
        out.resize(std::min(std::strlen(out.c_str()), kLogNameBytes - 1));
        pos += static_cast<size_t>(n);
        return true;
    }
};

bool ReadFileBytes(const char* path, std::string& out) {
    std::vector<uint8_t> data;
    if (!plat::fs::ReadFile(path, data))
        return false;
    out.assign(data.begin(), data.end());
    return true;
}

} // namespace

void CGameStateChat::ParseProhibitionLog(const std::string& bytes, std::vector<ProhibitionLogEntry>& out) {
    Reader r{bytes};
    int count = 0;
    if (!r.Int(count) || count < 0)
        return;
    for (int i = 0; i < count; ++i) {
        ProhibitionLogEntry e;
        if (!r.Name(e.targetName) || !r.Name(e.ownName) || !r.Int(e.targetId) || !r.Int(e.targetId2) ||
            !r.Int(e.minutes) || !r.Int(e.date) || !r.Int(e.time))
            return;
        out.push_back(std::move(e));
    }
}

void CGameStateChat::LoadProhibitionLog() {
    std::string bytes;
    if (ReadFileBytes(kLogFile, bytes))
        ParseProhibitionLog(bytes, m_prohibitionLog);
}

void CGameStateChat::AddProhibitionLogEntry(int targetId, int minutes) {
    CWorld* world = CurrentWorld();
    const CGameActor* actor = world ? world->FindActor(targetId) : nullptr;
    if (!actor)
        return;
    const plat::DateTime t = plat::LocalTime();
    ProhibitionLogEntry e;
    e.targetId = targetId;
    e.targetId2 = actor->m_gid;
    e.minutes = minutes;
    e.date = (t.year << 16) | (t.month << 8) | t.day;
    e.time = (t.hour << 16) | (t.minute << 8) | t.second;
    const CGameMode* mode = CurrentGameMode();
    e.targetName = (mode ? mode->GetActorName(targetId) : std::string()).substr(0, kLogNameBytes - 1);
    e.ownName = Self().m_charName.substr(0, std::min(Self().m_charName.size(), kLogNameBytes - 1));
    m_prohibitionLog.push_back(e);

    // The file grows by the new record; the records already there stay as they are.
    std::string old;
    int count = 0;
    std::string file;
    if (ReadFileBytes(kLogFile, old) && old.size() >= 4) {
        Reader r{old};
        r.Int(count);
        file = old.substr(4);
    }
    if (count < 0 || count == std::numeric_limits<int>::max()) {
        // A count that cannot grow by one: the file is written anew from the records it holds.
        std::vector<ProhibitionLogEntry> kept;
        ParseProhibitionLog(old, kept);
        count = static_cast<int>(kept.size());
        file.clear();
        for (const ProhibitionLogEntry& k : kept)
            file += Record(k);
    }
    std::string image;
    PutInt(image, count + 1);
    image += file;
    image += Record(e);
    WriteWholeFile(kLogFile, image);
}

void CGameStateChat::GetChatBanMessage(int targetId, int minutes) {
    auto it = std::find_if(m_prohibitionLog.rbegin(), m_prohibitionLog.rend(),
                           [&](const ProhibitionLogEntry& e) { return e.targetId == targetId; });
    const char* text;
    if (it == m_prohibitionLog.rend()) {
        text = "채팅 로그 삭제 실패 : 채팅 금지를 준 기록이 없습니다.";
    } else if (minutes < it->minutes) {
        text = "채팅 로그 삭제 안함 : 마이너스 된 시간이 기존의 채팅 금지 시간보다 짧습니다.";
    } else {
        m_prohibitionLog.erase(std::next(it).base());
        text = "채팅 로그 삭제 성공";
    }
    g_windowMgr.ShowMessageBox(plat::codepage::K(text).c_str(), 0, 1, 0, 0,
                               BoxTitle(), 280, 120, 0);
}

std::string CGameStateChat::MakeProhibitionLogFile() const {
    std::string image;
    PutInt(image, static_cast<int>(m_prohibitionLog.size()));
    for (const ProhibitionLogEntry& e : m_prohibitionLog)
        image += Record(e);
    return image;
}

void CGameStateChat::ExportProhibitionLog() {
    if (m_prohibitionLog.empty())
        return;
    WriteWholeFile(kLogFile, MakeProhibitionLogFile());
    using plat::codepage::K;
    const std::string unit[7] = {K("분채금\t"), K("년 "), K("월 "), K("일\t"), K("시 "), K("분 "), K("초")};
    std::string text;
    for (const ProhibitionLogEntry& e : m_prohibitionLog) {
        const int parts[7] = {e.minutes,    e.date >> 16,         (e.date >> 8) & 0xFF, e.date & 0xFF,
                              e.time >> 16, (e.time >> 8) & 0xFF, e.time & 0xFF};
        text += e.targetName + " - " + e.ownName + " - " + std::to_string(e.targetId) + " - " +
                std::to_string(e.targetId2) + " - ";
        for (int i = 0; i < 7; ++i)
            text += std::to_string(parts[i]) + unit[i];
        text += "\r\n";
    }
    WriteWholeFile(kExportFile, text);
}
