#pragma once
/// Small operations the login packets and windows rely on: the client type code, the hardware and
/// local address texts of the launcher login, the sex-dependent job names and the user-count
/// wording.
#include <cstdint>
#include <string>

class CConnection;
class CReplayMgr;

/// The 8-bit code of the login packets, by the configuration's service and server type.
int GetClientTypeCode();
int GetClientTypeCode(int serviceType, int serverType);
/// "%02X-%02X-..." of the first adapter's hardware address; "11-22-33-44-55-66" without one.
std::string GetMacAddressString();
/// The machine's first IPv4 address as text; "111.111.111.111" when there is none.
std::string GetLocalAddressString();
/// Rewrites the sex-dependent entries of the game state's job-name table.
void ApplySexJobNames(bool male);
/// The wording of a map server's user count (low 16 bits).
const char* GetUserCountText(int count);
/// A replay about to play, paused: its character, map, start cell and status become the game
/// state's, as the game mode it starts reads them.
void LoadReplayStartState(CReplayMgr& replay);
/// While ping logging is on: the map server, its address, the map and the time appended to
/// "PingLog.txt", and the pending keep-alive times forgotten (the login mode's and the game
/// mode's accept of a map entry both write it).
void AppendPingLogArrival();

namespace login_detail {
/// The login connection (the process's one connection).
CConnection& Conn();
/// A message box of the login screens with the given buttons, titled "메시지".
int Box(const std::string& text, int buttonSet = 0);
} // namespace login_detail
