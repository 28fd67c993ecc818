#pragma once
/// The compose window (window 264): the recipient, checked by the server before sending, a title,
/// a body with up to three item links, up to five attached items and an amount of diru, with the
/// sending fee on screen. The server's answer to an open-compose request makes it.
#include "data/tables/ItemRecord.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIEditCtrl_Currency;
class UIEditCtrl_Custom;
class UIStaticText;
class UIZizozEditCtrl3;

class UIZizozComposeWnd : public UIFrameWnd, public UIItemLinkHost {
  public:
    static constexpr int kWindowId = 264;
    enum : int { kCtlCheckRecipient = 190, kCtlSend = 322, kBodyId = 468, kMaxBody = 500 };
    /// Fee of a mail: 2500 diru an attached item and 2 % of the diru sent.
    static int64_t Fee(int attachments, int64_t amount) {
        return attachments * int64_t{2500} + amount * 2 / 100;
    }

    ~UIZizozComposeWnd() override;
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void InsertItemLink(const CItemRecord& item) override { AddItemLink(item); }

    virtual void SetRecipientName(const std::string& name);
    virtual void ShowRecipientInfo(int charId, int job, int level, const std::string& name);
    void AddItemLink(const CItemRecord& item);
    int MeasureText(const std::string& text);
    /// The diru edit's amount, thousands separators left out; 0 for anything that is no number.
    int64_t GetDiruAmount();
    CItemRecord GetAttachmentAt(int x, int y);

    UIEditCtrl_Custom* m_recipientEdit = nullptr;
    UIEditCtrl_Custom* m_recipientShown = nullptr;
    UIBitmapButton* m_confirmButton = nullptr;
    UIStaticText* m_levelText = nullptr;
    UIStaticText* m_jobText = nullptr;
    UIStaticText* m_codeText = nullptr;
    int32_t m_recipientCharId = 0;
    UIEditCtrl_Custom* m_titleEdit = nullptr;
    UIZizozEditCtrl3* m_bodyEdit = nullptr;
    UIBitmapButton* m_sendButton = nullptr;
    UIEditCtrl_Currency* m_diruEdit = nullptr;
    std::vector<CItemRecord> m_attachments;
    int m_hoverSlot = 0;
    int64_t m_fee = 0;
    UIItemTagOnMail* m_itemTags = nullptr;

  private:
    void CheckRecipient();
    void Send();
};
