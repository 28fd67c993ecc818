#pragma once
/// The book reader (106): a book item's text page by page, 19 lines a page, a bookmark kept per
/// server and character, and automatic reading that shows one line every four seconds in the
/// chat and in a balloon at the top of the screen.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UITextViewer;
class UITransBalloonText;
class UISpriteButton;

class UIBookWnd : public UIFrameWnd {
  public:
    static constexpr int kLinesPerPage = 19;
    static constexpr uint32_t kReadStepMs = 4000;

    ~UIBookWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int x, int y) override;
    /// 94 (item id text, 264 or 265, page) opens a book; 92 shows a page; 93 switches reading;
    /// 114 closes; 20 and 21 turn pages; controls 331, 332, 333 and 178.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The page stored for a title under this server and character; 1 when there is none.
    int ReadBookmark(const std::string& title) const;
    void SaveBookmark() const;

    UITextViewer* m_textViewer = nullptr;
    UITransBalloonText* m_balloon = nullptr;
    int m_balloonSerial = 0;
    std::string m_title; ///< at most 99 bytes, as the original's 100-byte field held
    int m_lineCount = 0;
    int m_pageCount = 0;
    int m_page = 1;
    int m_autoLine = -1;
    uint32_t m_autoTime = 0;
    uint8_t m_autoRead = 0;
    int m_textColour[3] = {};
    std::vector<std::string> m_lines;
    UISpriteButton* m_buttons[4] = {};

  private:
    bool LoadBook(const std::string& itemId);
    void ShowPage(int page);
    void ToggleReading(int page);
    void DropBalloon();
    int ValidPage(int page) const;
    void ReadStep();
};

/// Strips a book line's colour codes for the chat, putting the line's first charset code in front
/// of every run of text between them.
std::string BookLineForChat(const std::string& line);
