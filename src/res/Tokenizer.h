#pragma once
/// Splits one line of text into white-space separated tokens ("//" ends the line); used for chat
/// command lines and the model description texts. Bytes of 0x80 and above never split, so
/// double-byte characters stay whole.
#include <string>
#include <string_view>
#include <vector>

class CTokenizer {
  public:
    static constexpr size_t kMaxLine = 1023;
    static constexpr size_t kMaxToken = 1023;

    void Parse(std::string_view text);
    /// Takes one line (at most 1023 characters; the rest of a longer line is dropped) off the
    /// front of `stream` and parses it; false at the end of the stream.
    bool ReadLine(std::string_view& stream);
    /// Token i; outside the list it shows "Error in CTokenizer :: operator []" and every token,
    /// then answers an empty text.
    const std::string& operator[](int index) const;
    int GetCount() const { return static_cast<int>(m_tokens.size()); }

  private:
    std::vector<std::string> m_tokens;
};
