/*
 * Keeps a map from name to queue id beside the lines, so a line is resolved through its text and
 * not its position.
 */
#include "ui/windows/entryqueue/UIEntryQueueListBox.h"

void UIEntryQueueListBox::OnLBtnUp(int, int) {
    if (m_selected != -1 && m_parent)
        m_parent->SendMsg(this, kMsgLinePicked, m_id, m_selected, 0, 0);
}

void UIEntryQueueListBox::AddQueue(const char* displayName, int id) {
    const std::string name = displayName ? displayName : "";
    // The line is added just when the map accepted the name, so lines and map entries stay in
    // step.
    if (m_queueIds.emplace(name, id).second)
        AddItem(name.c_str());
}

int UIEntryQueueListBox::GetQueueId(int line) const {
    if (line < 0 || line >= Count())
        return -1;
    const auto it = m_queueIds.find(m_items[static_cast<size_t>(line)]);
    return it == m_queueIds.end() ? -1 : it->second;
}
