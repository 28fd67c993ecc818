/*
 * One thread accepts a connection, reads the head and then as many body bytes as Content-Length
 * announces, stores the request under the lock, and only then replies or falls silent. Connections
 * are handled strictly one after another. The test's thread sees the results through Requests and
 * WaitRequests, and the static helpers pick single fields and headers out of a stored request.
 * Every wait on a socket lasts 50 ms at most before the stop flag is looked at again, which keeps
 * destruction short.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the post tests: it records each request and answers it
// as the test asks (a reply in pieces, or silence).
#include "platform/net/Net.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttp {
  public:
    // Holds the raw text: head keeps the line end of its last header, which Header relies on, and
    // body is still in multipart form.
    struct Request {
        std::string head;
        std::string body;
        bool sawExpect = false;
    };
    enum class Mode { Reply, Silent };

    explicit LoopbackHttp(std::vector<std::string> replyPieces = {"ok"}, Mode mode = Mode::Reply,
                          std::string status = "200 OK")
        : m_pieces(std::move(replyPieces)), m_mode(mode), m_status(std::move(status)) {
        plat::net::SocketAddress at{0x7F000001, 0}, bound;
        m_listener = plat::net::Listen(at, 8, &bound);
        m_port = bound.port;
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackHttp() {
        // The thread uses the listener until it ends, so the order is flag, join, close.
        m_stop = true;
        m_thread.join();
        plat::net::Close(m_listener);
    }
    bool IsOk() const { return m_listener != plat::net::kInvalidSocket && m_port != 0; }
    std::string Url(const std::string& path = "/post") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    std::vector<Request> Requests() {
        // Returns a copy, which the caller can read while the server goes on storing requests.
        std::lock_guard g(m_lock);
        return m_requests;
    }
    /// Waits (bounded) until `n` requests arrived.
    bool WaitRequests(size_t n) {
        std::unique_lock g(m_lock);
        // False means that ten seconds passed with fewer than n requests.
        return m_cv.wait_for(g, std::chrono::seconds(10), [&] { return m_requests.size() >= n; });
    }
    /// The value of a multipart field of a request ("" when absent).
    static std::string Field(const Request& r, const std::string& name) {
        // The closing quote belongs to the key, so asking for "data" does not find "data2". The
        // value runs from the blank line after the part's headers to the next line that begins
        // with two hyphens: from name="AID", blank line, 2000001, boundary it returns 2000001. A
        // test value must not contain such a line itself.
        std::string key = "name=\"" + name + "\"";
        size_t at = r.body.find(key);
        if (at == std::string::npos)
            return "";
        size_t start = r.body.find("\r\n\r\n", at);
        if (start == std::string::npos)
            return "";
        start += 4;
        size_t end = r.body.find("\r\n--", start);
        return r.body.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    static std::string Header(const Request& r, const std::string& name) {
        // Header names are matched without regard to case. The leading line end ties the match to
        // the start of a line, and since lowering keeps the length, offsets found in the copy are
        // valid in the original head, from which the value is cut.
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
    static std::string ToLower(std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    }
    bool ReadMore(plat::net::SocketHandle s, std::string& into) {
        // Returns true only after a successful read was appended. A stop request or a socket error
        // gives false, and the caller then drops the connection.
        while (!m_stop) {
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
        // Send may accept only part of the text, so the rest is offered again from where it
        // stopped. On an error the remainder is dropped.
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
            Handle(s);
            plat::net::Close(s);
        }
    }
    void Handle(plat::net::SocketHandle s) {
        std::string data;
        size_t headEnd;
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
            if (!ReadMore(s, data))
                return;
        Request r;
        // The +2 keeps the last header's line end and the +4 skips the blank line. Whatever was
        // read beyond that is already the beginning of the body.
        r.head = data.substr(0, headEnd + 2);
        std::string body = data.substr(headEnd + 4);
        r.sawExpect = ToLower(Header(r, "Expect")) == "100-continue";
        // A client that sent this header may hold its body back until it gets the go-ahead, so it
        // is answered before the body is read.
        if (r.sawExpect)
            SendAll(s, "HTTP/1.1 100 Continue\r\n\r\n");
        // The leading "0" makes a missing header parse as 0 instead of throwing; "0123" still
        // reads as decimal 123.
        size_t length = std::stoul("0" + Header(r, "Content-Length"));
        while (body.size() < length)
            if (!ReadMore(s, body))
                return;
        r.body = body;
        {
            // Stored before any reply goes out, so a client that has its answer can count on
            // finding the request here.
            std::lock_guard g(m_lock);
            m_requests.push_back(r);
        }
        m_cv.notify_all();
        if (m_mode == Mode::Silent) {
            std::string rest; // hold the line until the client gives up
            while (ReadMore(s, rest)) {
            }
            return;
        }
        std::string reply =
            "HTTP/1.1 " + m_status + "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        SendAll(s, reply);
        for (const std::string& piece : m_pieces) {
            char size[16];
            // Each piece becomes one chunk with its length in hexadecimal: "go" is sent as 2, line
            // end, go, line end. A piece must not be empty, since a chunk of length 0 ends the
            // reply.
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            SendAll(s, size + piece + "\r\n");
        }
        SendAll(s, "0\r\n\r\n");
    }

    std::vector<std::string> m_pieces;
    Mode m_mode;
    std::string m_status;
    plat::net::SocketHandle m_listener = plat::net::kInvalidSocket;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    // Guards m_requests, which the server thread fills and the test's thread reads.
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::vector<Request> m_requests;
};
