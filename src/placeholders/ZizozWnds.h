#pragma once
/// Stand-ins for the mailbox (263), the compose window (264) and the reading window (265) until
/// they are built: the frames the factory makes for their ids, with the operations the mail
/// packets call answering as no-ops.
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/manager/WindowIdTable.h"

#include <string>

class UIEditCtrl3;

namespace stand_in {

class UIZizozInboxWnd : public UIPlaceholderFrameWnd {
  public:
    UIZizozInboxWnd() : UIPlaceholderFrameWnd(263, "UIZizozInboxWnd") {}
    /// Back to the first page of the tab.
    virtual void ResetPage() {}
    virtual void NextPage() {}
    virtual void SetButtonsDisabled(int /*disabled*/) {}
};

/// Takes item links into its body (control 468) as the link contract asks: it keeps its tag control
/// and converts the body at each draw.
class UIZizozComposeWnd : public UIPlaceholderFrameWnd, public UIItemLinkHost {
  public:
    static constexpr int kWindowId = 264;
    UIZizozComposeWnd() : UIPlaceholderFrameWnd(kWindowId, "UIZizozComposeWnd") {}
    ~UIZizozComposeWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void InsertItemLink(const CItemRecord& item) override { AddItemLink(item); }
    void AddItemLink(const CItemRecord& item);
    virtual void SetRecipientName(const std::string& /*name*/) {}
    /// The checked recipient: character id, job, level ("Lv%d") and name.
    virtual void ShowRecipientInfo(int /*charId*/, int /*job*/, int /*level*/, const std::string& /*name*/) {}

    UIEditCtrl3* m_body = nullptr;
    UIItemTagOnMail* m_tagCtrl = nullptr;
};

class UIZizozContentsWnd : public UIPlaceholderFrameWnd {
  public:
    UIZizozContentsWnd() : UIPlaceholderFrameWnd(265, "UIZizozContentsWnd") {}
    virtual void SetItemsButtonDisabled(int /*disabled*/) {}
    virtual void SetDiruButtonDisabled(int /*disabled*/) {}
    virtual void OnItemsReceived() {}
    virtual void OnDiruReceived() {}
};

} // namespace stand_in
using stand_in::UIZizozComposeWnd;
using stand_in::UIZizozContentsWnd;
using stand_in::UIZizozInboxWnd;
