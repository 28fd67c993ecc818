// veltestserver: the local test server the client can talk to on a machine without the game's
// services: the account, character and map servers of the login road (LoginService) and the web
// part (the account-linked user data service and the social-network posting service), all on
// 127.0.0.1, printing one line per packet or request.
//
// "GET /drop" on the web port closes the map server's connections (a lost connection).
//
// Usage: veltestserver [--port N] [--account-port N] [--char-port N] [--map-port N]
//                      [--seed AID WORLD JSON]... [--requests N]
//   --seed      a document the service holds from the start, e.g. --seed 2000001 Eastreach
//               '{"WhisperBlockList": ["Bryn"]}'
//   --requests  ends after that many requests (scripted runs); without it the server runs until
//               it is stopped.
//   --walk-grid the map's .gat file: walk requests are answered along it by the client's path finder
//   --start     the cell characters enter the map on (150 150)
//   --battlefield waiting|called  at a character's entry the map server tells its place in the
//               line of the first demo battlefield, and with "called" then calls it in
//   --second-password  the character server asks for the second password (1234) after the list
//   --map2-port the second map server, which "~server" sends the client to (5122)
//   --unified   the character server answers the entry with N characters of a unified server
//               to choose from (window 127) and logs the choice
//
// Public chat lines that start with "~" are commands, logged as "map command ...". "~help" lists
// them in the client's chat (CommandHelp.cpp); an unknown one is told so there.
//   ~warp MAP X Y   to another map of the same server (0x0091)
//   ~server [MAP X Y]  to the second map server, demo2 on (20, 20) unless named (0x0ac7)
//   ~kick N         the connection ends with reason N (0x0081)
//   ~level          the base level rises by one (0x00b0 code 11)
//   ~timer M S      the screen timer in mode M with S seconds (0x01b1)
//   ~mob            a Velmor slime appears a few cells off (0x09fe), walks up to the player
//                   (0x0086) and bites it every 2.5 s (0x08c8)
//   ~kill           the last slime that lives dies (0x0080 reason 1)
//   ~die            the player dies (0x0080 reason 1); resurrection in place (0x0292) raises
//                   it again (0x0148)
//   ~emote N        Bryn shows emotion N (0x00c0)
//   ~font N         Bryn's and the player's speech balloons take font N (0x02ef); Bryn speaks
//   ~look T V       Bryn's look of type T becomes V (0x01d7)
//   ~effect ID      the effect of that id on the player (0x01f3)
//   ~sound          a sound repeats at Bryn every 2 s; the next ~sound stops it (0x01d3)
//   ~hp             the last slime's HP gauge (0x0977)
//   ~area           a 3 x 3 warning area around the player for 5 s (0x0a41)
//   ~mail           a new mail waits (0x09e7); the mailbox's list requests (0x0ac0, 0x0ac1) get
//                   two mails (0x0ac2); a mail's contents (0x09ea) come with 500 diru and an item
//                   (0x09eb), writing (0x0a08), the recipient check (0x0a13) and sending (0x0a6e)
//                   are answered (0x0a12, 0x0a51, 0x09ed)
//   ~achieve        the demo achievement "First Steps" is completed (0x0a24)
//   ~rate           the rate notice: base, premium and event rates (0x097b)
//   ~warplist       the warp destination list: two demo maps, "Random" and "cancel" (0x0abf)
//   ~bank           the bank window with the balance (0x09a6), as the bank button's 0x09ab;
//                   deposits (0x09a7) and withdrawals (0x09a9) move the amount between the bank
//                   (5,000 z at first) and the money on hand (1,000 z) and answer with both
//                   (0x09a8, 0x09aa), logged as "map bank ..."
//   ~pet            the player has a slime pet named Ember (0x01a4, 0x01a2): Alt+J shows it
//   (a chat room made, 0x00d5, opens with Bryn joining it and greeting it)
//   ~roulette       the roulette opens (0x0a1a); its prize list (0x0a1c), a spin winning column 3
//                   (0x0a20) and the prize (0x0a22) answer the client's requests
//   ~attend         the attendance window, three days attended and today open (0x0ae2, also the
//                   answer to 0x0a68); a check in (0x0aef) gets day four (0x0af0)
//   ~booking N      N party recruitment advertisements of invented characters (0x0809 each); the
//                   board's search (0x0804) gets ten after the id it gives and whether more wait
//                   (0x0805), a registration (0x0802) is accepted (0x0803), a withdrawal (0x0806)
//                   too (0x0807), changed jobs (0x0808) come back as 0x080a; logged "map booking ..."
//   ~refine         the refining window opens (0x0aa0); an item offered (0x0aa1) gets a Healing
//                   Draught and the Plain Tunic as materials (0x0aa2), a refine (0x0aa3) succeeds
//                   (0x0188) and the materials follow again
//   ~lapine         the Lapine synthesis box on the demo box 12600 (0x0a4e); making (0x0a4f) succeeds
//                   (0x0a50 0); logged "map lapine ..."
//   ~upgrade        the Lapine upgrade box on the demo box 12601 (0x0ab4); making (0x0ab6) succeeds
//                   (0x0ab7 0)
//   ~merge          a second stack of draughts (0x0a37), then both offered for a merge (0x096d); the
//                   merge (0x096e) succeeds (0x096f 0) and the second stack goes (0x07fa)
// At a character's entry the guide (job 46) and Bryn, a guild member, stand beside it (0x09ff).
#include "CommandHelp.h"
#include "GameServers.h"
#include "WebService.h"
#include "platform/fs/Fs.h"
#include "platform/net/Net.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Header(const std::string& head, const std::string& name) {
    const std::string lower = Lower(head), key = "\r\n" + Lower(name) + ":";
    size_t at = lower.find(key);
    if (at == std::string::npos)
        return "";
    size_t start = at + key.size();
    while (start < head.size() && head[start] == ' ')
        ++start;
    return head.substr(start, head.find("\r\n", start) - start);
}

bool ReadMore(plat::net::SocketHandle s, std::string& into) {
    // A client that stops sending for 5 s is given up.
    if (plat::net::WaitReadable(s, 5000) != 1)
        return false;
    char buf[8192];
    size_t got = 0;
    if (plat::net::Recv(s, buf, sizeof buf, got) != plat::net::Result::Ok)
        return false;
    into.append(buf, got);
    return true;
}

void SendAll(plat::net::SocketHandle s, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        size_t sent = 0;
        plat::net::Result r = plat::net::Send(s, text.data() + done, text.size() - done, sent);
        if (r == plat::net::Result::WouldBlock) {
            plat::net::WaitWritable(s, 1000);
            continue;
        }
        if (r != plat::net::Result::Ok)
            return;
        done += sent;
    }
}

constexpr size_t kMaxRequest = 16u << 20; // screenshots are well below this

/// One request on one connection; false when nothing usable arrived.
bool Serve(plat::net::SocketHandle s, veltest::WebService& service, veltest::GameServers& game) {
    std::string data;
    size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > 65536 || !ReadMore(s, data))
            return false;
    }
    const std::string head = data.substr(0, headEnd + 2);
    std::string body = data.substr(headEnd + 4);
    const size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t sp1 = requestLine.find(' '), sp2 = requestLine.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos)
        return false;
    const std::string method = requestLine.substr(0, sp1), path = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    if (Lower(Header(head, "Expect")) == "100-continue")
        SendAll(s, "HTTP/1.1 100 Continue\r\n\r\n");
    const size_t length = std::strtoul(Header(head, "Content-Length").c_str(), nullptr, 10);
    if (length > kMaxRequest)
        return false;
    while (body.size() < length)
        if (!ReadMore(s, body))
            return false;
    body.resize(length);
    if (path == "/drop") {
        game.DropMapConnections();
        SendAll(
            s, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 8\r\nConnection: close\r\n\r\n"
               "dropped\n");
        std::printf("web: drop\n");
        std::fflush(stdout);
        return true;
    }
    const veltest::WebReply reply = service.Handle(method, path, Header(head, "Content-Type"), body);
    SendAll(s, "HTTP/1.1 " + reply.StatusLine() +
                   "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                   std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
    std::printf("%s\n", service.Log().back().c_str());
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const char* const usage =
        "usage: veltestserver [--port N] [--account-port N] [--char-port N] [--map-port N] "
        "[--map2-port N] [--seed AID WORLD JSON]... [--requests N] [--walk-grid GAT] [--start X Y] "
        "[--battlefield waiting|called] [--second-password] [--unified N]\n"
        "       veltestserver --commands   lists the map server's \"~\" chat commands\n";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s", usage);
            return 0;
        }
        if (std::strcmp(argv[i], "--commands") == 0) {
            for (const veltest::CommandHelp& c : veltest::KnownCommands())
                std::printf("%s: %s\n", c.command, c.effect);
            return 0;
        }
    }
    uint16_t port = 6980, accountPort = 6900, charPort = 6121, mapPort = 5121, mapPort2 = 5122;
    long requests = -1;
    const char* walkGridPath = nullptr;
    int startX = 150, startY = 150;
    auto battlefield = veltest::LoginService::Battlefield::None;
    bool secondPassword = false;
    int unified = 0;
    veltest::WebService service;
    // An option's value never starts with "-": a word like that is a mistake, not a value.
    auto value = [&](int i) { return i < argc && argv[i][0] != '-'; };
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && value(i + 1)) {
            port = static_cast<uint16_t>(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--account-port") == 0 && value(i + 1)) {
            accountPort = static_cast<uint16_t>(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--char-port") == 0 && value(i + 1)) {
            charPort = static_cast<uint16_t>(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--map-port") == 0 && value(i + 1)) {
            mapPort = static_cast<uint16_t>(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--map2-port") == 0 && value(i + 1)) {
            mapPort2 = static_cast<uint16_t>(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--walk-grid") == 0 && value(i + 1)) {
            walkGridPath = argv[++i];
        } else if (std::strcmp(argv[i], "--start") == 0 && value(i + 1) && value(i + 2)) {
            startX = std::atoi(argv[i + 1]);
            startY = std::atoi(argv[i + 2]);
            i += 2;
        } else if (std::strcmp(argv[i], "--battlefield") == 0 && value(i + 1) &&
                   (std::strcmp(argv[i + 1], "waiting") == 0 || std::strcmp(argv[i + 1], "called") == 0)) {
            battlefield = std::strcmp(argv[++i], "waiting") == 0 ? veltest::LoginService::Battlefield::Waiting
                                                                 : veltest::LoginService::Battlefield::Called;
        } else if (std::strcmp(argv[i], "--unified") == 0 && value(i + 1)) {
            unified = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--second-password") == 0) {
            secondPassword = true;
        } else if (std::strcmp(argv[i], "--requests") == 0 && value(i + 1)) {
            requests = std::atol(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && value(i + 1) && value(i + 2) && i + 3 < argc) {
            service.Seed(argv[i + 1], argv[i + 2], argv[i + 3]);
            i += 3;
        } else {
            std::fprintf(stderr, "%s", usage);
            return 2;
        }
    }
    plat::net::SocketAddress at{0x7F000001, port}, bound;
    plat::net::SocketHandle listener = plat::net::Listen(at, 16, &bound);
    if (listener == plat::net::kInvalidSocket) {
        std::fprintf(stderr, "veltestserver: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    veltest::GameServers game;
    game.startX = startX;
    game.startY = startY;
    game.battlefield = battlefield;
    game.secondPassword = secondPassword;
    game.unified = unified;
    game.mapPort2 = mapPort2;
    game.entryActors = true;
    if (walkGridPath && !plat::fs::ReadFile(walkGridPath, game.walkGrid))
        std::fprintf(stderr, "veltestserver: cannot read %s; walks are not answered\n", walkGridPath);
    if (!game.Start(accountPort, charPort, mapPort)) {
        std::fprintf(stderr, "veltestserver: cannot listen on the game ports %u, %u, %u, %u\n", accountPort,
                     charPort, mapPort, mapPort2);
        return 1;
    }
    std::printf("veltestserver: account 127.0.0.1:%u, character %u, map %u and %u\n", game.accountPort,
                game.charPort, game.mapPort, game.mapPort2);
    std::printf("veltestserver: web services on http://127.0.0.1:%u/\n", bound.port);
    std::fflush(stdout);
    long served = 0;
    while (requests < 0 || served < requests) {
        plat::net::SocketHandle s = plat::net::Accept(listener, 1000);
        if (s == plat::net::kInvalidSocket)
            continue;
        if (Serve(s, service, game))
            ++served;
        plat::net::Close(s);
    }
    plat::net::Close(listener);
    return 0;
}
