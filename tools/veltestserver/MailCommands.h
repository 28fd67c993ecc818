#pragma once
// The test server's mail office: the answers to the client's mail requests (contents, compose,
// recipient check, sending) and the log lines of those that only change the server's side.
#include <cstdint>
#include <string>
#include <vector>

namespace veltest {

/// The answer to a mail request in `out` (empty when it needs none) and a line for the log; false
/// when the packet is no mail request this office handles.
bool MailRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out, std::string* logLine);

} // namespace veltest
