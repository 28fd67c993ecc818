#pragma once
/// Two windows that show one picture: a card item's illustration with the card's name in the title
/// strip (47), and a non-player character's standing sprite centred in a 75 x 125 area (201).
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

class UIPictureWndBase : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    std::string m_bitmapPath; ///< the illustration's path, or the sprite's base name
    std::string m_title;      ///< message 527 until a card is shown, then the card's item id
    int m_identified = 0;

  protected:
    virtual int OwnId() const = 0;
};

class UICardItemIllustWnd : public UIPictureWndBase {
  public:
    void OnDraw() override;
    /// 62 (item id text, flag): a card other than the one shown replaces the picture; any other
    /// request closes the window.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

  protected:
    int OwnId() const override { return 47; }
};

class UIMonsterDisplayWnd : public UIPictureWndBase {
  public:
    static constexpr int kAreaW = 75, kAreaH = 125;
    void OnDraw() override;
    /// 62 (sprite name) shows that sprite.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

  protected:
    int OwnId() const override { return 201; }
};
