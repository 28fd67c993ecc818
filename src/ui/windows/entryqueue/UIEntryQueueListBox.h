#pragma once
/// The list of battlefields in the queue window: one line per display name, each standing for the
/// id of the first queue that bore the name; a released click on a line tells the window.
#include "ui/WindowMessages.h"
#include "ui/controls/UIListBox.h"

#include <map>
#include <string>

class UIEntryQueueListBox : public UIListBox {
  public:
    void OnLBtnUp(int x, int y) override;
    /// Files the name under the id; a name already filed keeps its first id and its one line.
    virtual void AddQueue(const char* displayName, int id);
    /// The id filed under the text of the line; -1 for a line that is not there or not filed.
    virtual int GetQueueId(int line) const;

    std::map<std::string, int> m_queueIds;
};
