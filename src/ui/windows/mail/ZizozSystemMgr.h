#pragma once
/// The player's mail as the map server lists it: one list per mailbox tab (0 normal, 1 from the
/// administrators, 2 returned), newest id first, with the mail whose contents came last, the
/// mailbox's mail count and whether the lists are complete. The zone packet handlers write here;
/// the mailbox and the reading window read it, looking a mail up by tab and id every time.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

/// One listed mail.
struct CZizozMailInfo {
    uint8_t m_isRead = 0;
    uint8_t m_flags = 0; ///< 2: diru attached, 4: items attached, 8: cannot be answered
    std::string m_senderName;
    int32_t m_sortTime = 0;   ///< no list packet fills it; the search orders by tab and list instead
    int64_t m_expireTime = 0; ///< local time (seconds) at arrival plus the remaining seconds
    std::string m_title;
    std::string m_text;
    uint8_t m_itemCount = 0;
    std::array<std::array<uint8_t, 49>, 5> m_itemData{};
    int64_t m_diru = 0;
    uint8_t m_isDeleted = 0;
};

class CZizozSystemMgr {
  public:
    static constexpr uint8_t kDiruAttached = 2, kItemsAttached = 4, kNoReply = 8;
    static constexpr int kTabCount = 3;
    /// Ids compared as signed numbers, highest first: the last element is the oldest mail.
    using MailList = std::map<int64_t, CZizozMailInfo, std::greater<int64_t>>;

    static bool CreateInstance();
    static void DestroyInstance();
    static CZizozSystemMgr* GetInstance();

    CZizozSystemMgr();
    ~CZizozSystemMgr();
    CZizozSystemMgr(const CZizozSystemMgr&) = delete;
    CZizozSystemMgr& operator=(const CZizozSystemMgr&) = delete;

    /// Empties the lists and forgets the open mail; the count and the completeness stay.
    void Reset();
    /// The list of a tab, null outside 0-2.
    MailList* ListOf(int tab);
    /// The mail of an id in a tab, null when not listed.
    CZizozMailInfo* Find(int tab, int64_t id);
    /// The oldest (lowest) id of a tab's list, 0 when it is empty or no tab.
    int64_t OldestId(int tab);

    uint8_t m_isReady = 0;
    int64_t m_openMailId = 0;
    uint8_t m_openTab = 0;
    int m_mailCount = 0;
    uint8_t m_isListComplete = 0;
    std::array<MailList, kTabCount> m_mailLists;
};

extern CZizozSystemMgr* g_zizozSystemMgr;
