#pragma once
/// The chat-room set-up windows: making a room (window 27) and changing the room the player owns
/// (30) with title, size, room type, public or private and a password, and the password prompt
/// of a private room (29), which stands on the least quantity prompt.
#include "ui/ControlIds.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/item/UIItemDropCntWnd.h"

#include <string>
#include <vector>

class UIBitmapButton;
class UIEditCtrl;
class UIRadioBtn;
class UIStaticText;

/// The set-up windows hand the game mode its chat-room record: title, password, then public (1)
/// or private (0), the member count (0), the member limit and the room id (−1).
struct ModeChatRoomInfo;

class UIChatRoomMakeWnd : public UIFrameWnd {
  public:
    enum : int { kCtlSizeList = 205, kCtlTypeList = 206 };
    enum : int { kListSizes = 0, kListTypes = 1 };

    UIChatRoomMakeWnd();
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The first failed check's message (13, 14, 190, 15 or 16); 0 when the entry may be sent.
    int CheckEntry() const;
    /// The drop-down list (window 26) of the sizes or the types under its button.
    void OpenList(int list);

    std::string m_title;
    UIEditCtrl* m_titleEdit = nullptr;
    UIEditCtrl* m_passwordEdit = nullptr;
    UIRadioBtn* m_visibilityButtons[2] = {nullptr, nullptr};
    UIStaticText* m_sizeText = nullptr;
    UIStaticText* m_typeText = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    /// 0 public, 1 private.
    int m_visibility = 0;
    int m_openList = kListSizes;
    int m_roomSize = 20;
    int m_roomType = 0;
    std::vector<std::string> m_sizeTexts, m_typeTexts;
    std::vector<int> m_sizes, m_types;

  protected:
    /// 27 makes a room (mode message 43), 30 changes one (44).
    virtual int OwnId() const { return 27; }
    virtual int RequestMessage() const { return 43; }
    void SetVisibility(int visibility);
};

class UIChatRoomChangeWnd : public UIChatRoomMakeWnd {
  public:
    UIChatRoomChangeWnd();
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

  protected:
    int OwnId() const override { return 30; }
    int RequestMessage() const override { return 44; }
};

/// The password of a private room to join; its number is the room id.
class UIPasswordWnd : public UIItemDropCntWnd {
  public:
    void OnCreate(int cx, int cy) override;
    /// Only keeps the shown flag.
    void SetShow(int flag) override { m_show = flag; }
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int m_value = 0;
};
