#pragma once
/// Stand-in for the mail system manager until it is built: created and destroyed at its place in
/// the start-up order, it keeps the mails the map server lists, one map per mailbox tab, newest
/// id first, and the mail whose contents came last.
#include "placeholders/StandIn.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace stand_in {

/// One listed mail.
struct CZizozMailInfo {
    uint8_t m_isRead = 0;
    uint8_t m_flags = 0; ///< 2: money attached, 4: items attached, 8: cannot be answered
    std::string m_senderName;
    int32_t m_sortTime = 0;
    int64_t m_expireTime = 0; ///< local time (seconds) at arrival plus the remaining seconds
    std::string m_title;
    std::string m_text;
    uint8_t m_itemCount = 0;
    std::array<std::array<uint8_t, 49>, 5> m_itemData{};
    int64_t m_diru = 0;
    uint8_t m_isDeleted = 0;
};

class CZizozSystemMgr : public Singleton<CZizozSystemMgr> {
  public:
    static constexpr const char* kName = "CZizozSystemMgr";
    using MailList = std::map<int64_t, CZizozMailInfo, std::greater<int64_t>>;

    /// The list of a tab, null outside 0-2.
    MailList* ListOf(int tab) {
        return tab >= 0 && tab < 3 ? &m_mailLists[static_cast<size_t>(tab)] : nullptr;
    }
    /// The mail of an id in a tab, null when not listed.
    CZizozMailInfo* Find(int tab, int64_t id) {
        MailList* list = ListOf(tab);
        if (!list)
            return nullptr;
        auto it = list->find(id);
        return it == list->end() ? nullptr : &it->second;
    }
    void Reset() {
        for (MailList& list : m_mailLists)
            list.clear();
        m_openMailId = 0;
        m_openTab = 0;
    }

    int64_t m_openMailId = 0;
    uint8_t m_openTab = 0;
    int m_mailCount = 0;
    uint8_t m_isListComplete = 0;
    std::array<MailList, 3> m_mailLists;
    /// The value status 824 hands the mail system.
    int m_status824Value = 0;
};

} // namespace stand_in
using stand_in::CZizozMailInfo;
using stand_in::CZizozSystemMgr;
