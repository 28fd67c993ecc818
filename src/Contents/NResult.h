#pragma once
/// The outcome a web job hands back to its manager: a value with the message, source file and line
/// of the statement that set it, so a log can say where a result came from.
#include <cstdint>
#include <string>
#include <utility>

class NResultInfo {
  public:
    NResultInfo(std::string message, std::string file, int32_t line)
        : m_line(line), m_file(std::move(file)), m_message(std::move(message)) {}

    int32_t GetLine() const { return m_line; }
    const std::string& GetFile() const { return m_file; }
    const std::string& GetMessage() const { return m_message; }

  private:
    int32_t m_line;
    std::string m_file;
    std::string m_message;
};

template <class T> class NResult : public NResultInfo {
  public:
    NResult(T value, std::string message, std::string file, int32_t line)
        : NResultInfo(std::move(message), std::move(file), line), m_value(std::move(value)) {}

    const T& GetValue() const { return m_value; }

  private:
    T m_value;
};
