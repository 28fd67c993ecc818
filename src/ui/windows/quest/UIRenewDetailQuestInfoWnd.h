#pragma once
/// The quest detail window (window 322) beside the quest window, and its two content pages: the
/// page of a quest the player has (description, hunting objectives with their counts, rewards)
/// and the page of a recommended quest (three text blocks), each with the portrait of the quest's
/// NPC, which starts the route guide to that NPC when clicked.
#include "ui/UIScrollWnd.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIStaticText;

class UINpcSprWnd : public UIWindow {
  public:
    /// Loads "npc\<name>.act" and ".spr" and creates the window at the first image's size, or at
    /// the default size when either is missing.
    void SetNpc(int defaultWidth, int defaultHeight, const std::string& spriteName);
    void SetNavigationTarget(const std::string& name, int x, int y);

    void OnDraw() override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    std::string m_naviName;
    std::string m_actName, m_sprName;
    bool m_loaded = false;
    int m_naviX = 0, m_naviY = 0;
};

/// What both content pages share: a narrow vertical bar, drawing through the detail window,
/// 15-pixel wheel steps while the content is taller than the page, and the close control.
class UIQuestScrollPage : public UIScrollWnd {
  public:
    /// The scroll window's constructor makes its bars before this class exists: they are narrowed here.
    UIQuestScrollPage(int width, int height) : UIScrollWnd(width, height) {
        UIQuestScrollPage::OnCreate(width, height);
    }

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
};

class UIOngoingQuestScrollWnd : public UIQuestScrollPage {
  public:
    static constexpr int kLineHeight = 18;
    UIOngoingQuestScrollWnd(int width, int height) : UIQuestScrollPage(width, height) {}

    void ShowQuest(uint32_t questId);
    void RefreshObjectives();

    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    std::vector<UIStaticText*> m_objectives;
    uint32_t m_questId = 0;
    int m_lineHeight = kLineHeight;
};

class UIRecommededQuestScrollWnd : public UIQuestScrollPage {
  public:
    UIRecommededQuestScrollWnd(int width, int height) : UIQuestScrollPage(width, height) {}

    void ShowQuest(uint32_t questId);

    uint32_t m_questId = 0;
};

class UIRenewDetailQuestInfoWnd : public UIFrameWnd {
  public:
    /// Quest id 0 does nothing; an unknown ongoing quest raises the "Error" box.
    void ShowQuest(uint32_t questId, bool recommended);

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIOngoingQuestScrollWnd* m_ongoing = nullptr;
    UIRecommededQuestScrollWnd* m_recommended = nullptr;
    uint32_t m_questId = 0;
    std::string m_deadline;
    std::string m_pictureName;
    uint8_t m_isRecommended = 0;
};

/// The displayed text of a hunting objective: its monster's name, or the condition text.
std::string QuestObjectiveText(const struct CQuestInfo& quest, int i);
