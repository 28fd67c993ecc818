#pragma once
/// Small windows standing in the scene above a character: the title board of a chat room, the
/// sign of a vending shop or buying store, the guild emblem on guild-war maps and the battlefield
/// marker. Each is configured by message 34.
#include "ui/UIWindow.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIStaticText;

/// The room a chat-room board shows (message 34's first argument points at one).
struct ChatRoomTitleInfo {
    std::string title;
    std::string second;
    int type = 1; ///< 0 asks for a password, 3 cannot be joined from the board
    int members = 0;
    int limit = 0;
    int roomId = 0;
};

/// The face of a title's font kind (1 to 9; any other: face 0).
int SignFontFace(int kind);

/// A board with a title text child (the chat-room title and the shop sign).
class UISignTitleBoard : public UIWindow {
  public:
    void OnCreate(int cx, int cy) override;
    void OnSetCursor(int x, int y) override;

    UIStaticText* m_titleText = nullptr;
    int16_t m_fontKind = 0;
    /// The title as configured, before masking and fitting (a replay's snapshot stores it).
    std::string m_title;

  protected:
    /// Masks banned words and shows the text cut to the board.
    void SetTitle(const std::string& text, int fontKind);
};

class UIChatRoomTitle : public UISignTitleBoard {
  public:
    void OnDraw() override;
    void OnLBtnDblClk(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    std::string m_roomTitle;
    std::string m_roomSecond;
    int m_roomType = 1;
    int m_members = 0;
    int m_limit = 0;
    int m_roomId = 0;
};

class UIMerchantShopTitle : public UISignTitleBoard {
  public:
    explicit UIMerchantShopTitle(int buyingStore) : m_buyingStore(buyingStore) { m_id = 189; }
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int m_ownerId = 0;
    int m_buyingStore;

  private:
    void OpenShop();
};

/// Follows its actor's screen position every frame.
class UIHeadFollowingWnd : public UIFrameWnd {
  public:
    UIHeadFollowingWnd() { Create(24, 24); }
    void OnCreate(int, int) override {}
    void OnProcess() override;

    int m_lastX = 0, m_lastY = 0;
    std::string m_emblemName;
    int m_actorId = 0;

  protected:
    /// The width share of the screen the window moves left by (10 for the emblem, 5 the marker).
    virtual int LeftShare() const = 0;
    virtual bool TakesPlayer() const = 0;
};

class UIEmblemWnd : public UIHeadFollowingWnd {
  public:
    void OnProcess() override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

  protected:
    int LeftShare() const override { return 10; }
    bool TakesPlayer() const override { return false; }
};

class UIWordDisplayWnd : public UIHeadFollowingWnd {
  public:
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

  protected:
    int LeftShare() const override { return 5; }
    bool TakesPlayer() const override { return true; }
};
