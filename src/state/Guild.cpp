// The guild questions other parts ask of the game state: membership by id and name, the emblem's
// file name, the emblem cache under "_tmpEmblem" and the current map's guild-war flag.
#include "state/GameState.h"

#include "mode/game/GameMode.h"
#include "platform/fs/Fs.h"
#include "state/GuildInfo.h"
#include "world/World.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kEmblemFolder = "_tmpEmblem";

/// The world name as it may stand in a file name: the server chooses it, so separators, drive
/// colons and wildcard characters become '_' and a name can only ever name a file in the cache.
std::string EmblemWorldName(const std::string& world) {
    std::string out = world;
    for (char& c : out)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    return out;
}

/// Whether a file of the folder is an emblem of exactly this world and guild: prefix, digits, ".ebm".
bool IsEmblemOf(const std::string& file, const std::string& prefix) {
    if (file.size() <= prefix.size() + 4 || file.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string_view rest(file.data() + prefix.size(), file.size() - prefix.size() - 4);
    const std::string_view ext(file.data() + file.size() - 4, 4);
    if (!(ext == ".ebm" || ext == ".EBM"))
        return false;
    return !rest.empty() &&
           std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool CGameStateParty::IsGuildMemberAid(int accountId) const {
    const auto& m = g_guildInfo.m_listMember;
    return std::any_of(m.begin(), m.end(),
                       [accountId](const CGuildMemberInfo& x) { return x.m_accountId == accountId; });
}

bool CGameStateParty::IsGuildMemberGid(int charId) const {
    const auto& m = g_guildInfo.m_listMember;
    return std::any_of(m.begin(), m.end(),
                       [charId](const CGuildMemberInfo& x) { return x.m_charId == charId; });
}

bool CGameStateParty::IsGuildMemberName(const std::string& name) const {
    const auto& m = g_guildInfo.m_listMember;
    if (std::any_of(m.begin(), m.end(), [&](const CGuildMemberInfo& x) { return x.m_strName == name; }))
        return true;
    return name == g_guildInfo.m_strMasterName;
}

bool CGameStateParty::LooksLikeGuildMemberName(const std::string& name) const {
    const auto& m = g_guildInfo.m_listMember;
    return std::any_of(m.begin(), m.end(),
                       [&](const CGuildMemberInfo& x) { return IsLookAlikeName(name, x.m_strName); });
}

std::string CGameStateParty::GetEmblemFileName(int guildId, int emblemVersion) const {
    if (emblemVersion <= 0)
        return "..\\data\\texture\\effect\\flagGraffiti" + std::to_string(guildId) + ".ebm";
    return EmblemWorldName(Self().m_strWorldName) + "_" + std::to_string(guildId) + "_" +
           std::to_string(emblemVersion) + ".ebm";
}

void CGameStateParty::CacheEmblem(const void* data, size_t length, int guildId, int emblemVersion) {
    if (guildId == g_guildInfo.m_nGuildId)
        g_guildInfo.m_nEmblemVersion = emblemVersion;
    // The cache sits in the client folder, where the emblem resources look for it.
    if (!plat::fs::IsDirectory(kEmblemFolder) && !plat::fs::CreateDirectory(kEmblemFolder))
        return;
    const std::string folder = std::string(kEmblemFolder) + "\\";
    const std::string prefix = EmblemWorldName(Self().m_strWorldName) + "_" + std::to_string(guildId) + "_";
    for (const std::string& file : plat::fs::List(kEmblemFolder, "*.ebm"))
        if (IsEmblemOf(file, prefix)) {
            plat::fs::SetReadOnly(folder + file, false);
            plat::fs::Remove(folder + file);
        }
    plat::fs::WriteFileAtomic(folder + prefix + std::to_string(emblemVersion) + ".ebm", data, length);
}

bool CGameStateParty::IsGuildWarMap() const {
    CGameMode* mode = CurrentGameMode();
    return mode && mode->m_world && mode->m_world->m_isGuildWarMap;
}
