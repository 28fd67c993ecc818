/*
 * Answers the web requests from memory. Handle splits the form body into parts, picks a branch by
 * the path without its query, reads or replaces a document, and adds one log line whatever the
 * outcome. Documents are keyed by account and world, so what Seed stores is what a later load
 * returns and a save replaces. One mutex guards both the documents and the log.
 */
#include "WebService.h"

namespace veltest {

namespace {

// Covers the codes Handle sets; any other still gets a phrase, so the status line is complete.
const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    default:
        return "Error";
    }
}

// Changes ASCII letters only and keeps the length, so a position found in the lowered copy also
// fits the original.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

/// The value of `key=` in a header line ("boundary", "name"), quoted or not.
std::string HeaderParam(const std::string& line, const std::string& key) {
    // The search runs on the lowered copy but the value is cut from the original, because a
    // boundary's case matters. The key must be given in lower case.
    const std::string lower = Lower(line);
    size_t at = 0;
    for (;;) {
        at = lower.find(key + "=", at);
        if (at == std::string::npos)
            return "";
        // a whole parameter name, not the tail of another ("filename" for "name")
        if (at == 0 || lower[at - 1] == ' ' || lower[at - 1] == ';')
            break;
        ++at;
    }
    size_t start = at + key.size() + 1;
    if (start < line.size() && line[start] == '"') {
        // A quoted value may contain ';'. Without a closing quote it runs to the end of the line.
        size_t end = line.find('"', start + 1);
        return line.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    size_t end = line.find(';', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The first part of that name wins. The flag tells a missing field from one sent empty, as both
// return "".
std::string Field(const std::vector<FormPart>& parts, const std::string& name, bool* found = nullptr) {
    for (const FormPart& p : parts)
        if (p.name == name) {
            if (found)
                *found = true;
            return p.value;
        }
    if (found)
        *found = false;
    return "";
}

std::string Shown(const FormPart& p) {
    if (p.isFile)
        return "<" + std::to_string(p.value.size()) + " bytes>";
    // Line breaks become blanks first, so the runs they form with the indentation shrink too: CR,
    // LF and two spaces end up as one blank.
    std::string v;
    for (char c : p.value)
        v += c == '\n' ? ' ' : c == '\r' ? ' ' : c;
    // collapse the document's indentation so a line stays readable
    std::string out;
    for (char c : v)
        if (!(c == ' ' && !out.empty() && out.back() == ' '))
            out += c;
    return out;
}

} // namespace

std::string WebReply::StatusLine() const { return std::to_string(status) + " " + Reason(status); }

// Returns the parts completed before the body ends or breaks off; a part with no delimiter after
// it is dropped.
std::vector<FormPart> ParseMultipart(const std::string& contentType, const std::string& body) {
    std::vector<FormPart> parts;
    const std::string boundary = HeaderParam(contentType, "boundary");
    if (boundary.empty())
        return parts;
    const std::string delimiter = "--" + boundary;
    size_t at = body.find(delimiter);
    while (at != std::string::npos) {
        size_t headStart = at + delimiter.size();
        if (body.compare(headStart, 2, "--") == 0)
            break; // the closing delimiter
        headStart = body.find("\r\n", headStart);
        if (headStart == std::string::npos)
            break;
        headStart += 2;
        const size_t headEnd = body.find("\r\n\r\n", headStart);
        if (headEnd == std::string::npos)
            break;
        const size_t valueStart = headEnd + 4;
        // The line break before a delimiter belongs to the delimiter, so it is left out of the
        // value, while breaks inside the value stay.
        const size_t next = body.find("\r\n" + delimiter, valueStart);
        if (next == std::string::npos)
            break;
        FormPart part;
        // The cut leaves off the last header's line break, so the loop below ends on a line with
        // no break after it.
        const std::string head = body.substr(headStart, headEnd - headStart);
        for (size_t line = 0; line < head.size();) {
            size_t end = head.find("\r\n", line);
            const std::string text =
                head.substr(line, end == std::string::npos ? std::string::npos : end - line);
            if (Lower(text).rfind("content-disposition:", 0) == 0) {
                part.name = HeaderParam(text, "name");
                part.isFile = Lower(text).find("filename=") != std::string::npos;
            }
            if (end == std::string::npos)
                break;
            line = end + 2;
        }
        part.value = body.substr(valueStart, next - valueStart);
        parts.push_back(std::move(part));
        // Steps over the line break only, so the next round starts right on the delimiter, as the
        // first one did.
        at = next + 2;
    }
    return parts;
}

WebReply WebService::Handle(const std::string& method, const std::string& path,
                            const std::string& contentType, const std::string& body) {
    const std::vector<FormPart> parts = ParseMultipart(contentType, body);
    WebReply reply;
    // With no '?' the find gives npos and the whole path is kept.
    const std::string base = path.substr(0, path.find('?'));
    std::lock_guard g(m_lock);
    // Tested ahead of the method, so a browser's GET works here; on every other path anything but
    // POST gets 405.
    if (base == "/social/auth") {
        reply.body = "<html><body>The account is linked.</body></html>\n";
    } else if (method != "POST") {
        reply.status = 405;
    } else if (base == "/userdata/load") {
        bool hasAid = false, hasWorld = false;
        const std::string aid = Field(parts, "AID", &hasAid), world = Field(parts, "WorldName", &hasWorld);
        if (!hasAid || !hasWorld) {
            reply.status = 400;
        } else {
            // The stored text goes into the reply unquoted, so it has to be JSON itself: {"a": 1}
            // comes back as {"Type": 1, "data": {"a": 1}}.
            auto it = m_documents.find({aid, world});
            reply.body =
                it == m_documents.end() ? "{\"Type\": 2}" : "{\"Type\": 1, \"data\": " + it->second + "}";
        }
    } else if (base == "/userdata/save") {
        bool hasAid = false, hasWorld = false, hasData = false;
        const std::string aid = Field(parts, "AID", &hasAid), world = Field(parts, "WorldName", &hasWorld);
        const std::string data = Field(parts, "data", &hasData);
        // Only a missing field is refused; an empty value is stored like any other.
        if (!hasAid || !hasWorld || !hasData)
            reply.status = 400;
        else
            m_documents[{aid, world}] = data;
        reply.body = reply.status == 200 ? "good" : "fail";
    } else if (base == "/social/upload") {
        // Only the presence of the image part counts; its bytes are not kept.
        bool hasImage = false;
        Field(parts, "image", &hasImage);
        reply.status = hasImage ? 200 : 400;
        reply.body = hasImage ? "success" : "fail";
    } else {
        reply.status = 404;
    }
    // Uses the full path with its query. A load for an unknown account logs as: POST
    // /userdata/load AID=7 WorldName=X -> 200 {"Type": 2}
    std::string line = method + " " + path;
    for (const FormPart& p : parts)
        line += " " + p.name + "=" + Shown(p);
    line += " -> " + std::to_string(reply.status);
    if (base == "/userdata/load" && reply.status == 200)
        line += " " + Shown(FormPart{"", reply.body, false});
    // The server program prints the last log line after each call, so every path through Handle
    // must reach this.
    m_log.push_back(std::move(line));
    return reply;
}

void WebService::Seed(const std::string& accountId, const std::string& worldName,
                      const std::string& document) {
    std::lock_guard g(m_lock);
    m_documents[{accountId, worldName}] = document;
}

std::vector<std::string> WebService::Log() const {
    std::lock_guard g(m_lock);
    // Returns a copy, which the caller can read after the lock is released.
    return m_log;
}

std::string WebService::Document(const std::string& accountId, const std::string& worldName) const {
    std::lock_guard g(m_lock);
    auto it = m_documents.find({accountId, worldName});
    // An empty result can mean no document or one saved empty.
    return it == m_documents.end() ? std::string() : it->second;
}

} // namespace veltest
