#pragma once
/// The replay files of the client's "Replay" folder: lists them, names a new recording and opens
/// a chosen file through the replay manager. It also parks the login mode's server list while a
/// replay is shown.
#include <cstdint>
#include <vector>

class CReplayMgr;

/// A listed file: its name without folder and its default-name number (0 for other names).
struct SReplayFileEntry {
    int32_t number = 0;
    char name[260] = {};
};

class CReplayFileList {
  public:
    static CReplayFileList* GetInstance();

    bool SetReplayMgr(CReplayMgr* mgr);
    bool Scan();
    const char* GetEntryName(int index) const;
    bool Select(int index);
    /// The typed name of the next recording; null when typed names are off, or when the name
    /// could leave the folder or does not fit.
    const char* SetUserFileName(const char* name);
    bool IsNameTaken() const;
    int MakeFileName();
    /// Mode 32 opens the selected entry for playback, any other makes a new recording file:
    /// 1 success, 0 failure, -2 the typed name exists while the repeated-file check is on.
    int OpenSelected(int mode, int a, int b);

    int selected = -1;
    std::vector<SReplayFileEntry> entries;
    CReplayMgr* replayMgr = nullptr;
    char fileName[260] = {};
    uint8_t userDefinedName = 1;
    uint8_t repeatedFileCheck = 1;
    int serverCount = 0;
    uint8_t serverCache[100][160] = {};
};
