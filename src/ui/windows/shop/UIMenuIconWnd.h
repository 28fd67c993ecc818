#pragma once
/// The panel of twenty icons under the basic-information window, one per major game window: a
/// click opens or closes that window or sends the request that opens it. It folds to one menu
/// button (the saved option `bShowMenuIcon`); five icons carry a badge when something new
/// arrived. A texture window: its children are composed into its texture.
#include "ui/controls/UIButton.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <list>
#include <map>

/// An icon of the bar: its tooltip names the window and the key bound to it.
class UIMenuIcon : public UIBitmapButton {
  public:
    void OnMouseMove(int x, int y) override;
};

class UIMenuIconWnd : public UIFrameWnd {
  public:
    /// One row of the icon table; a key window or name message of 0 makes no icon.
    struct IconRow {
        const char* name;
        int id;
        int keyWindow;
        int nameMsg;
        bool badge;
    };
    static const IconRow kIcons[22];
    enum : int { kMenuButton = 487, kCloseButton = 178, kBadgeMsg = 263 };

    UIMenuIconWnd() : UIFrameWnd(true) {}
    ~UIMenuIconWnd() override;
    void Move(int x, int y) override;
    bool IsInputTransparent() override { return true; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int, int) override {}
    void OnMouseMove(int, int) override {}
    void OnLBtnUp(int, int) override {}
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    UIWindow* HitTest(int x, int y) override;

    bool HasBadge(int id) const;

    std::map<int, UIMenuIcon*> m_icons;
    std::map<int, UIMenuIcon*> m_badgeIcons;
    std::list<int> m_badges;
    UIBitmapButton* m_menuButton = nullptr;
    UIBitmapButton* m_menuNewButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;

  private:
    void OnIcon(int id);
    void SetBadge(int id, bool on);
};
