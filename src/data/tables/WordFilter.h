#pragma once
/// The list of banned words ("manner.txt") that chat texts and names are checked and masked against.
#include "data/tables/TextTable.h"

#include <string>
#include <vector>

class CWordFilter {
  public:
    /// Reads the word list (every line and '#'-terminated field, trimmed, lower-cased); words of an
    /// earlier load stay. Answers whether the file was read.
    bool Load(const char* fileName);
    /// False when a banned word starts at any character of the text (item-link payloads excepted).
    bool IsClean(const char* text) const;
    bool HasBannedWord(const char* text) const { return !IsClean(text); }
    /// Replaces each banned word by one '*' per character; the text never grows.
    void Filter(char* text) const;
    void Filter(std::string& text) const;

    const std::vector<std::string>& Words() const { return m_words; }
    void Clear();

  private:
    std::string Mask(const std::string& text) const;
    /// The first word of the list that matches the lower-cased text at pos, or null.
    const std::string* MatchAt(const std::string& lower, size_t pos) const;

    CharArrayVector m_owner;
    std::vector<std::string> m_words;
    // Indices into m_words by first byte, in list order: a position is compared only with the
    // words that can start there.
    std::vector<size_t> m_byFirstByte[256];
};

/// The client's one word filter.
extern CWordFilter g_wordFilter;
