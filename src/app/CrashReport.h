#pragma once
/// The crash report: a text report of a fatal error (program, exception, stack walk with module
/// names, registers, top of the stack, recent effect launches, job, map and position, the last
/// drawing progress mark) shown in a dialog the user can copy it from.
#include <cstddef>

namespace plat::crash {
struct Context;
}

/// What the report prints of the game; filled by the game state and the game mode through
/// `SetCrashGameInfoProvider`, read only when a crash happens: the provider runs inside the
/// signal handler and must neither allocate nor lock.
struct CrashGameInfo {
    char jobName[64] = {};
    bool inGameMode = false;
    char mapName[64] = {};
    int x = 0, y = 0;
};
using CrashGameInfoProvider = void (*)(CrashGameInfo& info);
void SetCrashGameInfoProvider(CrashGameInfoProvider provider);
bool HasCrashGameInfoProvider();

/// The last eight effect ids launched, most recent first (the report's "Launch Info").
void RecordEffectLaunch(int effectId);
/// Copies the eight ids of the launch history, most recent first.
void GetEffectLaunchHistory(int out[8]);

class CUnhandledExceptionHandler {
  public:
    using Callback = void (*)();
    explicit CUnhandledExceptionHandler(Callback postCrash);
    virtual ~CUnhandledExceptionHandler();

    /// Inside the signal handler: builds the report, writes it to "CrashReport.txt" in the working
    /// folder and to stderr, shows it through a viewer process when there is a display, then calls
    /// the post-crash callback (which must itself be safe in a signal handler). Returns 1.
    static int TopLevelFilter(const plat::crash::Context& ctx);

  private:
    Callback m_postCrash;
};

/// False when a handler already exists.
bool InstallCrashHandler(CUnhandledExceptionHandler::Callback postCrash);
void RemoveCrashHandler();

/// Writes the report for `ctx` into `out` (cut at `size` - 1 characters) and returns its length.
size_t BuildCrashReport(const plat::crash::Context& ctx, const CrashGameInfo& game, char* out, size_t size);
/// The report of the last crash (the original's one global report buffer).
const char* CrashReportText();
/// The viewer's side, in the process the handler starts: shows the report file in the crash
/// dialog. Returns the process's exit code (0 once the user closed the dialog).
int ShowCrashReportFile(const char* path);
