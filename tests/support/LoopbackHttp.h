/*
 * The constructor opens the listener and starts the accepting thread, which gives each connection
 * a thread running Handle. Handle reads the head and body, records the request, waits while
 * replies are held, then answers in chunks or stays silent. The test's thread reads the records
 * and changes the hold under the same lock, and one condition variable announces both new requests
 * and released replies. The waits for sockets are cut into 50 ms steps so that the destructor can
 * stop and join the threads.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the web tests: it records each request and answers it as
// the test asks (a reply in pieces with a status, a handler of its own, silence, or replies held
// until a number of requests have arrived). Each connection is served on its own thread.
#include "platform/net/Net.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttp {
  public:
    struct Request {
        std::string head;
        std::string body;
        bool sawExpect = false;
    };
    struct Reply {
        std::string status = "200 OK";
        std::string body;
    };
    enum class Mode { Reply, Silent };
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackHttp(std::vector<std::string> replyPieces = {"ok"}, Mode mode = Mode::Reply,
                          std::string status = "200 OK")
        : m_pieces(std::move(replyPieces)), m_mode(mode), m_status(std::move(status)) {
        // Called from the body, when the members are all built, because the thread it starts uses
        // them at once.
        Listen();
    }
    /// Every reply comes from the handler (called on the connection's thread).
    explicit LoopbackHttp(Handler handler) : m_handler(std::move(handler)) { Listen(); }
    ~LoopbackHttp() {
        {
            // The flag is set under the lock so that a connection that has just found its reply
            // held cannot miss the wake-up that follows.
            std::lock_guard g(m_lock);
            m_stop = true;
        }
        m_cv.notify_all();
        // The accepting thread is joined first: it is the one that adds connections, so the list
        // no longer changes when the loop below walks it. The listener is closed last, when no
        // thread can still be accepting on it.
        m_thread.join();
        for (std::thread& t : m_connections)
            t.join();
        plat::net::Close(m_listener);
    }
    bool IsOk() const { return m_listener != plat::net::kInvalidSocket && m_port != 0; }
    uint16_t Port() const { return m_port; }
    std::string Url(const std::string& path = "/post") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    /// Replies wait until this many requests have arrived in all.
    void HoldRepliesUntil(size_t requests) {
        std::lock_guard g(m_lock);
        m_holdUntil = requests;
    }
    /// Every held reply goes now.
    void ReleaseReplies() {
        {
            std::lock_guard g(m_lock);
            m_holdUntil = 0;
        }
        m_cv.notify_all();
    }
    std::vector<Request> Requests() {
        std::lock_guard g(m_lock);
        return m_requests;
    }
    /// Waits (bounded) until `n` requests arrived.
    bool WaitRequests(size_t n) {
        std::unique_lock g(m_lock);
        // Returns at once if the requests are already there, and false if ten seconds pass first.
        return m_cv.wait_for(g, std::chrono::seconds(10), [&] { return m_requests.size() >= n; });
    }
    /// The path of a request's first line.
    static std::string Path(const Request& r) {
        size_t start = r.head.find(' ');
        if (start == std::string::npos)
            return "";
        size_t end = r.head.find(' ', start + 1);
        // For "POST /post HTTP/1.1" the spaces are at 4 and 10, so this takes 5 characters from 5:
        // "/post".
        return r.head.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    /// The value of a multipart field of a request ("" when absent).
    static std::string Field(const Request& r, const std::string& name) {
        // The closing quote is part of the key, so asking for "id" does not find "id2".
        std::string key = "name=\"" + name + "\"";
        size_t at = r.body.find(key);
        if (at == std::string::npos)
            return "";
        size_t start = r.body.find("\r\n\r\n", at);
        if (start == std::string::npos)
            return "";
        // Skips the blank line that ends the part's headers; the value then runs up to the line
        // break before the next boundary's dashes.
        start += 4;
        size_t end = r.body.find("\r\n--", start);
        return r.body.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    /// The names of the multipart fields in the order they were sent.
    static std::vector<std::string> FieldNames(const Request& r) {
        std::vector<std::string> names;
        const std::string key = "Content-Disposition: form-data; name=\"";
        for (size_t at = r.body.find(key); at != std::string::npos; at = r.body.find(key, at + 1)) {
            size_t start = at + key.size();
            names.push_back(r.body.substr(start, r.body.find('"', start) - start));
        }
        return names;
    }
    static std::string Header(const Request& r, const std::string& name) {
        // Names match in any case and only at the start of a line. Lowering keeps the length, so
        // an offset found in the lowered copy is used on the original head, and the value keeps
        // its case.
        std::string lower = ToLower(r.head), key = "\r\n" + ToLower(name) + ":";
        size_t at = lower.find(key);
        if (at == std::string::npos)
            return "";
        size_t start = at + key.size();
        while (start < r.head.size() && r.head[start] == ' ')
            ++start;
        return r.head.substr(start, r.head.find("\r\n", start) - start);
    }

  private:
    void Listen() {
        // Loopback address with port 0: the system picks a free port, which comes back in bound,
        // so servers in parallel tests do not collide.
        plat::net::SocketAddress at{0x7F000001, 0}, bound;
        m_listener = plat::net::Listen(at, 8, &bound);
        m_port = bound.port;
        m_thread = std::thread([this] { Serve(); });
    }
    static std::string ToLower(std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    }
    bool ReadMore(plat::net::SocketHandle s, std::string& into) {
        while (!m_stop) {
            // Waits in short steps so that a stop is noticed even when the client sends nothing.
            int ready = plat::net::WaitReadable(s, 50);
            if (ready < 0)
                return false;
            if (ready == 0)
                continue;
            char buf[4096];
            size_t got = 0;
            if (plat::net::Recv(s, buf, sizeof buf, got) != plat::net::Result::Ok)
                return false;
            into.append(buf, got);
            return true;
        }
        return false;
    }
    void SendAll(plat::net::SocketHandle s, const std::string& text) {
        size_t done = 0;
        // A send may take only part of the text, so it goes on from what was taken; an error ends
        // it quietly, as the client may have hung up.
        while (done < text.size()) {
            size_t sent = 0;
            if (plat::net::Send(s, text.data() + done, text.size() - done, sent) != plat::net::Result::Ok)
                return;
            done += sent;
        }
    }
    void Serve() {
        while (!m_stop) {
            plat::net::SocketHandle s = plat::net::Accept(m_listener, 50);
            if (s == plat::net::kInvalidSocket)
                continue;
            m_connections.emplace_back([this, s] {
                Handle(s);
                plat::net::Close(s);
            });
        }
    }
    void Handle(plat::net::SocketHandle s) {
        std::string data;
        size_t headEnd;
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
            if (!ReadMore(s, data))
                return;
        Request r;
        // Keeps the line break of the last header, which Header needs to find where that value
        // ends. What was read beyond the blank line is the start of the body.
        r.head = data.substr(0, headEnd + 2);
        std::string body = data.substr(headEnd + 4);
        r.sawExpect = ToLower(Header(r, "Expect")) == "100-continue";
        if (r.sawExpect)
            SendAll(s, "HTTP/1.1 100 Continue\r\n\r\n");
        // The leading zero turns a missing header into length 0 instead of an exception; "12"
        // becomes "012", still read as decimal 12.
        size_t length = std::stoul("0" + Header(r, "Content-Length"));
        while (body.size() < length)
            if (!ReadMore(s, body))
                return;
        r.body = body;
        {
            std::unique_lock g(m_lock);
            // The request is recorded before the wait, so it counts towards the hold itself: with
            // a hold of 2, the second request frees the first. After ten seconds the reply goes
            // out regardless.
            m_requests.push_back(r);
            m_cv.notify_all();
            m_cv.wait_for(g, std::chrono::seconds(10),
                          [&] { return m_stop || m_requests.size() >= m_holdUntil; });
        }
        if (m_mode == Mode::Silent) {
            std::string rest; // hold the line until the client gives up
            while (ReadMore(s, rest)) {
            }
            return;
        }
        std::vector<std::string> pieces = m_pieces;
        std::string status = m_status;
        if (m_handler) {
            // Runs without the lock, so a handler may call Requests(); handlers of several
            // connections can run at the same time and must guard what they share.
            Reply reply = m_handler(r);
            status = reply.status;
            pieces = {reply.body};
        }
        SendAll(s, "HTTP/1.1 " + status + "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
        for (const std::string& piece : pieces) {
            if (piece.empty())
                continue; // an empty chunk would end the body
            char size[24];
            // Chunk sizes are hexadecimal: "ok" goes out with size 2, a piece of 26 bytes with
            // size 1a.
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            SendAll(s, size + piece + "\r\n");
        }
        SendAll(s, "0\r\n\r\n");
    }

    std::vector<std::string> m_pieces;
    Mode m_mode = Mode::Reply;
    std::string m_status = "200 OK";
    Handler m_handler;
    plat::net::SocketHandle m_listener = plat::net::kInvalidSocket;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::list<std::thread> m_connections; // only the serving thread adds; joined at the end
    // Guards m_requests and m_holdUntil; m_stop is atomic because the socket loops read it without
    // the lock.
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::vector<Request> m_requests;
    size_t m_holdUntil = 0;
};
