#pragma once
/// Stand-ins for the mailbox (263), the compose window (264) and the reading window (265) until
/// they are built: the frames the factory makes for their ids, with the operations the mail
/// packets call answering as no-ops.
#include "ui/manager/WindowIdTable.h"

#include <string>

namespace stand_in {

class UIZizozInboxWnd : public UIPlaceholderFrameWnd {
  public:
    UIZizozInboxWnd() : UIPlaceholderFrameWnd(263, "UIZizozInboxWnd") {}
    /// Back to the first page of the tab.
    virtual void ResetPage() {}
    virtual void NextPage() {}
    virtual void SetButtonsDisabled(int /*disabled*/) {}
};

class UIZizozComposeWnd : public UIPlaceholderFrameWnd {
  public:
    UIZizozComposeWnd() : UIPlaceholderFrameWnd(264, "UIZizozComposeWnd") {}
    virtual void SetRecipientName(const std::string& /*name*/) {}
    /// The checked recipient: character id, job, level ("Lv%d") and name.
    virtual void ShowRecipientInfo(int /*charId*/, int /*job*/, int /*level*/, const std::string& /*name*/) {}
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
