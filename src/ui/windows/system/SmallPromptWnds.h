#pragma once
/// Four small prompts: the text of a ground-graffiti skill (window 101), the automatic reply to
/// whispers while away (116), the e-mail address or birth date that confirms a character's
/// deletion (a modal box of the manager, no id), and the chat-ban records of one account (103).
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIEditCtrl;
struct ProhibitionLogEntry;

class UIGraffiStrboxWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The skill request as message 68 brought it, handed back unchanged with the text.
    int32_t m_request[4] = {};
    UIEditCtrl* m_edit = nullptr;
};

class UIAutoMessageWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIEditCtrl* m_edit = nullptr;
};

/// The e-mail address entry box (280 × 48): a pressed control ends the modal run with its id.
class UIEmailAddressWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIEditCtrl* m_edit = nullptr;
};

class UIProhibitListWnd : public UIFrameWnd {
  public:
    enum : int { kCtlCommands = 245 };

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnProcess() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// True for a record of the shown account that the player's character gave: bans given by
    /// other characters never show, whatever their account.
    bool Shows(const ProhibitionLogEntry& record) const;

    int m_recordCount = 0;
    int m_accountId = 0;
};
