/*
 * Serves four listening sockets and all their connections from one background thread, which polls
 * them in turn and passes received bytes to a single LoginService. Start binds the ports and then
 * launches Loop, which copies the public settings into the service once, so later changes to them
 * have no effect. While the loop runs, other threads reach it through m_stop, m_dropMap and the
 * m_placed queue under its mutex. Stop ends the thread before it closes the listeners.
 */
#include "GameServers.h"

#include "platform/net/Net.h"
#include "platform/time/Time.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace veltest {
namespace pn = plat::net;

// Binds the ports in order and gives up at the first failure. Listeners opened before that stay in
// m_listeners until Stop, which the destructor also calls, closes them.
bool GameServers::Start(uint16_t accountPort, uint16_t charPort, uint16_t mapPort,
                        const std::string& mapName) {
    m_mapName = mapName;
    // The parameters hide the members of the same name, hence this-> below. mapPort2 is no
    // parameter: its member supplies the wanted port and then receives the bound one.
    const uint16_t wanted[4] = {accountPort, charPort, mapPort, mapPort2};
    uint16_t* bound[4] = {&this->accountPort, &this->charPort, &this->mapPort, &this->mapPort2};
    for (int i = 0; i < 4; ++i) {
        pn::SocketAddress at{0x7F000001, wanted[i]}, got;
        pn::SocketHandle s = pn::Listen(at, 8, &got);
        if (s == pn::kInvalidSocket)
            return false;
        m_listeners[i] = static_cast<intptr_t>(s);
        *bound[i] = got.port;
    }
    // Started last because Loop hands the bound ports to the service.
    m_thread = std::thread([this] { Loop(); });
    return true;
}

// The join comes before the closing so that the loop does not accept on a closed listener. A
// second call finds no thread to join and each slot at -1, so it does nothing.
void GameServers::Stop() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (intptr_t& l : m_listeners)
        if (l != -1) {
            pn::Close(static_cast<pn::SocketHandle>(l));
            l = -1;
        }
}

// Only queues the actor, because the service is a local of Loop and is used on that thread alone.
void GameServers::PlaceActor(uint32_t id, int x, int y) {
    std::lock_guard<std::mutex> lock(m_placedMutex);
    m_placed.push_back({id, x, y});
}

void GameServers::Loop() {
    LoginService service({charPort, mapPort, mapPort2}, m_mapName);
    service.sendsEntryStatus = entryStatus;
    service.sendsEntryActors = entryActors;
    service.startX = startX;
    service.startY = startY;
    service.battlefield = battlefield;
    service.secondPassword = secondPassword;
    service.unified = unified;
    // An empty grid skips the load without a message; the message is for a grid that was given but
    // not accepted.
    if (!walkGrid.empty() && !service.walker.LoadGrid(walkGrid)) {
        std::printf("map: the walk grid is no attribute grid; walks are not answered\n");
        std::fflush(stdout);
    }
    struct Conn {
        pn::SocketHandle s;
        ServerKind kind;
        int id;
    };
    std::vector<Conn> conns;
    int nextId = 1;
    // Must keep the order in which Start fills m_listeners, since the index alone decides what
    // kind a connection is.
    const ServerKind kinds[4] = {ServerKind::Account, ServerKind::Character, ServerKind::Map,
                                 ServerKind::Map};
    // Counts the service's log lines already printed, so each pass prints only the new ones.
    size_t logged = 0;
    while (!m_stop) {
        for (int i = 0; i < 4; ++i) {
            pn::SocketHandle c = pn::Accept(static_cast<pn::SocketHandle>(m_listeners[i]), 0);
            if (c != pn::kInvalidSocket) {
                pn::SetNonBlocking(c);
                conns.push_back({c, kinds[i], nextId++});
            }
        }
        {
            // Taken over before the connections are read, so a walk request handled in this pass
            // already finds the actor placed.
            std::lock_guard<std::mutex> lock(m_placedMutex);
            for (const Placed& a : m_placed)
                service.walker.PlaceActor(a.id, a.x, a.y);
            m_placed.clear();
        }
        // Reads and clears the flag in one step, so a drop asked for during this pass is kept for
        // the next.
        if (m_dropMap.exchange(false))
            std::erase_if(conns, [](const Conn& c) {
                if (c.kind != ServerKind::Map)
                    return false;
                pn::Close(c.s);
                std::printf("map: connection %d dropped\n", c.id);
                std::fflush(stdout);
                return true;
            });
        bool idle = true;
        // The index advances only at the end of the body: erasing a connection moves the next one
        // into its place, and stepping on would skip it.
        for (size_t i = 0; i < conns.size();) {
            char buf[4096];
            size_t got = 0;
            const pn::Result r = pn::Recv(conns[i].s, buf, sizeof buf, got);
            if (r == pn::Result::Closed || r == pn::Result::Error) {
                pn::Close(conns[i].s);
                conns.erase(conns.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (r == pn::Result::Ok && got) {
                idle = false;
                service.now = static_cast<int64_t>(std::time(nullptr));
                const std::vector<uint8_t> answer =
                    service.OnBytes(conns[i].kind, conns[i].id, std::vector<uint8_t>(buf, buf + got));
                size_t done = 0;
                // A send may take only part of the answer, so done marks where the next one
                // continues. A full socket is waited on and tried again; another failure gives up
                // the rest of the answer.
                while (done < answer.size()) {
                    size_t sent = 0;
                    const pn::Result w =
                        pn::Send(conns[i].s, answer.data() + done, answer.size() - done, sent);
                    if (w == pn::Result::WouldBlock) {
                        pn::WaitWritable(conns[i].s, 100);
                        continue;
                    }
                    if (w != pn::Result::Ok)
                        break;
                    done += sent;
                }
            }
            ++i;
        }
        // What the map server does of its own accord (its monsters walking and attacking).
        for (Conn& c : conns) {
            if (c.kind != ServerKind::Map)
                continue;
            // Runs on each pass for every map connection, whether or not it sent anything.
            const std::vector<uint8_t> pushed = service.Tick(c.id, plat::TimeMs());
            size_t done = 0;
            while (done < pushed.size()) {
                size_t sent = 0;
                const pn::Result w = pn::Send(c.s, pushed.data() + done, pushed.size() - done, sent);
                if (w == pn::Result::WouldBlock) {
                    pn::WaitWritable(c.s, 100);
                    continue;
                }
                if (w != pn::Result::Ok)
                    break;
                done += sent;
            }
        }
        for (; logged < service.Log().size(); ++logged) {
            std::printf("%s\n", service.Log()[logged].c_str());
            std::fflush(stdout);
        }
        if (idle) {
            // Nothing moved: wait a little on the listeners rather than spin.
            pn::WaitReadable(static_cast<pn::SocketHandle>(m_listeners[0]), 10);
        }
    }
    // The connections are known only to this function, so those still open are closed here before
    // the thread ends.
    for (Conn& c : conns)
        pn::Close(c.s);
}

} // namespace veltest
