#pragma once
// The web part of the local test server: the account-linked user data service (documents kept in
// memory per account and world) and the social-network posting service (every upload accepted),
// answering multipart form posts as the client sends them. No sockets here: the server program
// and the tests feed it requests and send its replies.
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace veltest {

struct WebReply {
    int status = 200;
    std::string body;
    /// "200 OK", "404 Not Found" ...
    std::string StatusLine() const;
};

/// The parts of a multipart form body, by name in sending order; file parts keep their bytes.
struct FormPart {
    std::string name;
    std::string value;
    bool isFile = false;
};
std::vector<FormPart> ParseMultipart(const std::string& contentType, const std::string& body);

class WebService {
  public:
    /// Paths: "/userdata/load", "/userdata/save", "/social/upload", "/social/auth".
    WebReply Handle(const std::string& method, const std::string& path, const std::string& contentType,
                    const std::string& body);
    /// A document the service holds from the start (the JSON object the client saves).
    void Seed(const std::string& accountId, const std::string& worldName, const std::string& document);
    /// One line per request: path, fields, status.
    std::vector<std::string> Log() const;
    std::string Document(const std::string& accountId, const std::string& worldName) const;

  private:
    mutable std::mutex m_lock;
    std::map<std::pair<std::string, std::string>, std::string> m_documents;
    std::vector<std::string> m_log;
};

} // namespace veltest
