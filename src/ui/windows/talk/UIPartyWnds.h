#pragma once
/// The party's option window: the options of the party the player leads (53, 245 high), the item
/// options before there is a party (53, 180 high), or a new party's name and item options (207);
/// and the invitation of a character by name (208).
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>

class UIEditCtrl;
class UIRadioBtn;
struct UIRectInfo;

class UIPartySettingWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 53;
    static constexpr int kCreationWindowId = 207;
    /// The forms, by their layout offsets.
    enum Layout : int32_t { kOptionsOnly = 5, kCreation = 50, kLeaderSettings = 70 };

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void StoreInfo() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The party's current options, an experience option of 2 counting as 0.
    static void CurrentOptions(int32_t* experience, int32_t* pickup, int32_t* distribution);

    UIRadioBtn* m_expButtons[2] = {};
    int32_t m_experience = 0;
    UIRadioBtn* m_pickupButtons[2] = {};
    int32_t m_pickup = 0;
    UIRadioBtn* m_distributionButtons[2] = {};
    int32_t m_distribution = 0;
    UIRectInfo* m_layout = nullptr;
    UIEditCtrl* m_nameEdit = nullptr;
    int32_t m_layoutOffset = 0;

  protected:
    void DrawFrame(int titleMsg);
    void AddOkCancel(int cx, int cy);

  private:
    void Ok();
    void RadioClicked(UIWindow* sender);
    void SetButtons();
};

class UIPartyInvitationToWnd : public UIPartySettingWnd {
  public:
    static constexpr int kWindowId = 208;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void StoreInfo() override {}
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIEditCtrl* m_inviteEdit = nullptr;
};
