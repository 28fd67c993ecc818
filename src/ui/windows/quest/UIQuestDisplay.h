#pragma once
/// The on-screen quest display (window 204): a transparent panel at the right of the screen with
/// up to five watched active quests, each its title, a one-line summary and its hunting counts;
/// a right click on a title offers the quest's details or switching it off or on.
#include "ui/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

struct UIRectInfo;
struct CQuestInfo;

class UIQuestDisplay : public UIWindow {
  public:
    static constexpr int kMaxShown = 5;
    enum { kCmdToggle = 48, kCmdDetail = 49 };

    /// One drawn quest: its id, its position in the quest manager's ongoing map and its block.
    struct Block {
        uint32_t questId;
        int mapIndex;
        int top;
        int height;
    };
    struct MenuEntry {
        std::string text;
        int command;
    };

    /// The quests as they are drawn: watched active ones in ascending id, at most five.
    static std::vector<Block> Layout();
    /// A summary or objective text cleaned of colour codes, link markers and info blocks.
    static std::string CleanText(const std::string& text);
    /// The summary line as drawn: cleaned, and past 30 bytes cut on a character and ended "...".
    static std::string SummaryLine(const std::string& summary);
    /// The ongoing-map index of the quest whose title line holds y, or -1.
    int HitTestQuest(int y) const;

    bool IsInputTransparent() override { return true; }
    void StoreInfo() override;
    void OnDraw() override;
    void OnRBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int m_clickedIndex = -1;
    std::vector<MenuEntry> m_menu;
    UIRectInfo* m_layout = nullptr;

  private:
    void OfferMenu();
    void RunCommand(int entry);
};
