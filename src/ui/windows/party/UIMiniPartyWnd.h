#pragma once
/// A compact party panel: one chosen party member in a small translucent panel at the left of the
/// screen (job icon, leader crown, level, name and map, HP gauge), placed by slot in the window
/// manager's grid; dragged to another slot, and a right click offers the member's actions.
#include "state/StateTypes.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/party/PartyShared.h"

#include <array>
#include <string>
#include <vector>

class UIPcGage;
class UIMiniPartyWnd;

/// The panel's entry that draws the member and takes the mouse.
class UIMiniPartyInfoWnd : public UIFrameWnd {
  public:
    ~UIMiniPartyInfoWnd() override = default;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    std::vector<MenuEntry> m_menuEntries;
    UIPcGage* m_gauge = nullptr;
    UIMiniPartyWnd* m_owner = nullptr;

    /// The member's line as the entry draws it in the owner's display mode.
    std::string ShownText(const CPartyMemberInfo& m);

  private:
    void OpenMenu();
    void OnMenuChoice(int line);
};

class UIMiniPartyWnd : public UIFrameWnd {
  public:
    static constexpr int kMenuOwnerId = 301;
    UIMiniPartyWnd() : UIFrameWnd(true) { m_member.m_bValid = 1; }
    ~UIMiniPartyWnd() override = default;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    CPartyMemberInfo GetMemberInfo() const { return m_member; }
    void SetDisplayMode(int mode);

    CPartyMemberInfo m_member;
    int m_slot = -1;
    UIMiniPartyInfoWnd* m_entry = nullptr;
    UIWindow* m_grip = nullptr;
    int m_displayMode = 0;
    std::array<int, 3> m_widths{174, 101, 64};
    std::string m_backgroundName;
    int m_lastReportedId = -1;
    /// The display mode the player last chose with a grip; panels made later take it too.
    static inline int s_chosenMode = 0;
};
