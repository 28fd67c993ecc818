#pragma once
/// The entry-queue table: one record per battleground entry queue, loaded from the spreadsheet
/// "Data\\Table\\EntryQueue.xls" or from its binary cache "Data\\Table\\EntryQueue.bex", and able
/// to rewrite the spreadsheet from what it holds. A self-contained service with static entry points.
#include <cstdint>
#include <map>
#include <memory>

class XlsBook;

/// One battleground entry queue (the entry-queue manager's `EntryQueueInfo`). Texts are
/// NUL-terminated in their 260 bytes.
struct ENTRY_QUEUE_INFO {
    int32_t id;
    /// The name the server knows; requests carry it in 24 bytes.
    char name[260];
    char displayName[260];
    /// Players on one side (the most members that may apply together) and on the other.
    int32_t teamSize;
    int32_t opponentSize;
    /// Taken from the data and not read by the client.
    uint8_t values[4];
    /// 1 at most `levelValue1`, 2 at least `levelValue1`, 3 from `levelValue1` to `levelValue2`.
    uint8_t levelRule;
    int32_t levelValue1;
    int32_t levelValue2;
    char rewardWin[260];
    char rewardDraw[260];
    char rewardLose[260];
    char goal[260];
    /// Under the battlefield interface folder.
    char pictureFile[260];
};

class CTableMng {
  public:
    static constexpr const char* SHEET_PATH = "Data\\Table\\EntryQueue.xls";
    static constexpr const char* CACHE_PATH = "Data\\Table\\EntryQueue.bex";
    static constexpr size_t CACHE_RECORD_SIZE = 1845;

    virtual ~CTableMng();

    static bool CreateInstance();
    static CTableMng* GetInstance();
    static ENTRY_QUEUE_INFO* FindEntry(int32_t key);
    /// Takes ownership of `record` when it returns true; the caller keeps it otherwise.
    static bool InsertEntry(int32_t key, ENTRY_QUEUE_INFO* record);
    static bool Reload();
    static bool RewriteSheet();
    static void DestroyInstance();

    bool LoadFromCache();
    bool LoadFromSheet();
    bool LoadEntryQueueXls(XlsBook& workbook);
    bool LoadEntryQueueBex();
    bool SaveEntryQueueXls();
    void Clear();
    /// The member lookups behind the static entry points.
    ENTRY_QUEUE_INFO* Find(int32_t key);
    bool Insert(int32_t key, ENTRY_QUEUE_INFO* record);
    const std::map<uint32_t, std::unique_ptr<ENTRY_QUEUE_INFO>>& Entries() const { return m_entries; }

  private:
    // Keys compare as unsigned numbers, so negative keys come after every positive one.
    std::map<uint32_t, std::unique_ptr<ENTRY_QUEUE_INFO>> m_entries;
};

extern CTableMng* g_tableMng;
