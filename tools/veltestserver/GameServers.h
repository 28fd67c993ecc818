#pragma once
// The account, character and two map ports of the test server on 127.0.0.1, served by one thread
// over LoginService.
#include "LoginService.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace veltest {

class GameServers {
  public:
    /// Listens on the ports (0 picks free ones; the second map port is `mapPort2` as set before);
    /// false when one cannot be opened. Characters enter the map of that name (the generated
    /// client folder has "demo").
    bool Start(uint16_t accountPort, uint16_t charPort, uint16_t mapPort,
               const std::string& mapName = "demo");
    void Stop();
    /// Closes every map-server connection at the loop's next pass, as a server that hangs up.
    void DropMapConnections() { m_dropMap = true; }
    /// Puts an actor the client shows (a companion) on a cell of the map: its walk requests are
    /// answered from there on. Any thread.
    void PlaceActor(uint32_t id, int x, int y);
    ~GameServers() { Stop(); }
    uint16_t accountPort = 0, charPort = 0, mapPort = 0;
    /// The second map server ("~server" moves the client there): before Start the port wanted
    /// (0 a free one), after it the port bound.
    uint16_t mapPort2 = 0;
    /// Set before Start: entering characters get their status values, shortcuts and map
    /// properties.
    bool entryStatus = true;
    /// Set before Start: the guide and Bryn stand beside entering characters.
    bool entryActors = false;
    /// Set before Start: the cell characters enter on, and the map's attribute grid (the bytes of
    /// its .gat file) along which walk requests are answered; without one they are not.
    int startX = 150, startY = 150;
    std::vector<uint8_t> walkGrid;
    /// Set before Start: what the map server says of the battlefield queue at a character's entry.
    LoginService::Battlefield battlefield = LoginService::Battlefield::None;
    /// Set before Start: the character server asks for the second password.
    bool secondPassword = false;
    /// Set before Start: the character server answers the entry with this many characters of a
    /// unified server to choose from (0: the usual list).
    int unified = 0;

  private:
    void Loop();
    std::string m_mapName;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_dropMap{false};
    std::mutex m_placedMutex;
    struct Placed {
        uint32_t id;
        int x, y;
    };
    std::vector<Placed> m_placed; ///< taken by the loop at its next pass
    std::thread m_thread;
    intptr_t m_listeners[4] = {-1, -1, -1, -1};
};

} // namespace veltest
