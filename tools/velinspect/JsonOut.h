/*
 * Appends JSON text straight to a string the caller owns, with no document tree in between. A
 * stack of open containers and one flag for a pending key are the whole state; Separate reads them
 * before each key or value to decide on commas and line breaks. Scalars pass through Raw or
 * String, containers through Open and Close. The caller must balance the begin and end calls and
 * follow each key with one value, since nesting is not checked.
 */
#pragma once
/// A small streaming JSON writer for velinspect: members in the order written, floats in their
/// shortest exact text (std::to_chars), which jsoncpp's writer cannot give.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonOut {
  public:
    explicit JsonOut(std::string& out) : m_out(out) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // Writes the separator for the whole member, then sets m_afterKey so that the value that
    // follows adds none of its own.
    void Key(std::string_view key) {
        Separate(true);
        Quote(key);
        m_out += ": ";
        m_afterKey = true;
    }
    void String(std::string_view utf8) {
        Separate(false);
        Quote(utf8);
    }
    void Int(int64_t v) { Raw(std::to_string(v)); }
    void Uint(uint64_t v) { Raw(std::to_string(v)); }
    void Bool(bool v) { Raw(v ? "true" : "false"); }
    void Null() { Raw("null"); }
    void Float(float v) { Number(v); }
    void Double(double v) { Number(v); }

    // Shorthands for members.
    void Member(std::string_view k, std::string_view v) { Key(k), String(v); }
    // Without this overload a string literal would pick the bool one, because pointer to bool is a
    // standard conversion and beats the conversion to string_view.
    void Member(std::string_view k, const char* v) { Key(k), String(v); }
    void Member(std::string_view k, std::nullptr_t) { Key(k), Null(); }
    void Member(std::string_view k, bool v) { Key(k), Bool(v); }
    void Member(std::string_view k, int v) { Key(k), Int(v); }
    void Member(std::string_view k, int64_t v) { Key(k), Int(v); }
    void Member(std::string_view k, unsigned v) { Key(k), Uint(v); }
    void Member(std::string_view k, uint64_t v) { Key(k), Uint(v); }
    void Member(std::string_view k, float v) { Key(k), Float(v); }
    void Member(std::string_view k, double v) { Key(k), Double(v); }

    /// Ends the document with a newline.
    void Finish() { m_out += '\n'; }

  private:
    // Stays a template so that to_chars sees the real type: 0.1f is written as 0.1, but widened to
    // double it would be 0.10000000149011612.
    template <class T> void Number(T v) {
        // JSON has no NaN or infinity: those are written as strings so that nothing is lost.
        if (v != v || v - v != 0) {
            String(v != v ? "NaN" : v > 0 ? "Infinity" : "-Infinity");
            return;
        }
        // The shortest form of a float or double fits well within 64 characters. to_chars writes
        // no terminating zero, so the length comes from r.ptr.
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        Raw(std::string_view(buf, r.ptr - buf));
    }
    void Raw(std::string_view text) {
        Separate(false);
        m_out += text;
    }
    void Open(char c) {
        // Taken before Separate, which clears m_afterKey. The level is pushed last, so the line
        // break above is indented for the parent's depth.
        const bool inArray = !m_afterKey && !m_stack.empty() && m_stack.back().brace == '[';
        Separate(false);
        if (inArray) {
            m_stack.back().nested = true;
            Newline();
        }
        m_out += c;
        m_stack.push_back({c, true, false});
    }
    // Needs an open level. Popping before the line break aligns the closing brace with the line
    // that opened the container; empty containers stay together as {} or [].
    void Close(char c) {
        const Level top = m_stack.back();
        m_stack.pop_back();
        if (!top.first && (top.brace == '{' || top.nested))
            Newline();
        m_out += c;
    }
    // Object members go one a line; array elements stay on the line unless they are containers.
    void Separate(bool key) {
        // The key has already placed the comma and line break, so its value only clears the flag.
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (m_stack.empty())
            return;
        // Keys and elements of a nested array get a bare comma, as a line break usually follows;
        // plain elements get a comma and a space, as in [1, 2].
        Level& top = m_stack.back();
        if (!top.first)
            m_out += key || top.nested ? "," : ", ";
        top.first = false;
        if (key)
            Newline();
    }
    void Newline() {
        m_out += '\n';
        m_out.append(m_stack.size() * 2, ' ');
    }
    void Quote(std::string_view s) {
        static const char hex[] = "0123456789abcdef";
        m_out += '"';
        for (unsigned char c : s) {
            if (c == '"' || c == '\\') {
                m_out += '\\';
                m_out += static_cast<char>(c);
            } else if (c < 0x20) {
                m_out += "\\u00";
                m_out += hex[c >> 4];
                m_out += hex[c & 15];
            } else {
                m_out += static_cast<char>(c);
            }
        }
        m_out += '"';
    }

    struct Level {
        char brace;
        bool first;
        bool nested; ///< an array that holds containers
    };
    std::string& m_out;
    std::vector<Level> m_stack;
    bool m_afterKey = false;
};
