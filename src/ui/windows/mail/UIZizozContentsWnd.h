#pragma once
/// The reading window (window 265): one received mail with its sender, title, body, diru and up to
/// five items, and the buttons to take the items, take the diru, reply and delete. It shows the
/// mail the manager names as open when it is made.
#include "data/tables/ItemRecord.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIZizozEditCtrl3;

class UIZizozContentsWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 265;
    enum : int {
        kCtlReceiveItems = 166,
        kCtlReceiveDiru = 167,
        kCtlDelete = 188,
        kCtlReply = 282,
        kBodyId = 481
    };

    ~UIZizozContentsWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    virtual void SetItemsButtonDisabled(int disabled);
    virtual void SetDiruButtonDisabled(int disabled);
    virtual void OnItemsReceived();
    virtual void OnDiruReceived();
    void SetContents(const std::string& sender, const std::string& title, const std::string& body,
                     int itemCount, int64_t diru, uint8_t flags);
    /// A copy of the attachment under a window point, or an empty record.
    CItemRecord GetAttachmentAt(int x, int y);

    UIZizozEditCtrl3* m_bodyCtrl = nullptr;
    std::string m_senderName;
    std::string m_title;
    int64_t m_diru = 0;
    std::vector<CItemRecord> m_attachments;
    int m_hoverSlot = 0;
    UIBitmapButton* m_receiveItemsButton = nullptr;
    UIBitmapButton* m_receiveDiruButton = nullptr;
    UIBitmapButton* m_deleteButton = nullptr;
    UIBitmapButton* m_replyButton = nullptr;
    uint8_t m_noReply = 0;

  private:
    void SendReceive(uint16_t id);
    void Delete();
};
