#pragma once
// Message string tables generated for tests.
#include <map>
#include <string>

namespace vel::test {

/// A message string table for ids 0..last: each line reads "m<id>", or the text given for its id
/// (UTF-8, written in the client's codepage).
std::string NumberedMsgStrings(int last, const std::map<int, std::string>& texts = {});

} // namespace vel::test
