#pragma once
/// The program entry: joins the arguments into the original's one command-line string and runs
/// the client (start-up in its fixed order, the mode loop, shutdown). Returns the process exit code.
#include "app/Timedemo.h"
#include "platform/process/Process.h"

#include <string>
#include <utility>

int VelMain(int argc, char** argv);
/// The client on one command-line string: 0 after a normal run or an early stop, 1 after a failed
/// window, device, singleton or socket step.
int WinMain(const char* commandLine);

// Start-up state, written once at start-up unless noted.
extern bool g_isReplay;
extern std::string g_edition;         // at most 23 characters: "Dev" or the launcher's edition word
extern bool g_launcherLogin;          // the login mode consumes it once
extern std::string g_launcherToken;   // at most 499 characters
extern std::string g_launcherAccount; // at most 23 characters
extern bool g_pcStart;
extern bool g_accountFileGiven;
extern unsigned g_timerPeriod;
extern bool g_restartAtExit; // set by the graphics settings before it quits the program
extern int g_loginStartState;
/// `--timedemo FILE` and its options: a file replaces the login mode by the timedemo.
extern STimedemoOptions g_timedemo;

/// What the command line asked for: the configuration file name besides the globals above.
struct CommandLine {
    std::string configFile = "clientinfo.xml";
    bool accountNameTooLong = false;
};
/// Reads the command line into the globals above.
CommandLine ParseCommandLine(const std::string& commandLine);
/// The login mode's first sub-state by service and server type.
int ChooseLoginStartState(int serviceType, int serverType);

/// (true, "good"), or false and the name of the first step that failed.
std::pair<bool, std::string> CreateSingletons();
void DestroySingletons();
/// True when the program must end because the launcher was replaced and started.
bool ApplySelfUpdate(const std::string& launcherName, const std::string& updateName);
void SwapAIFolders();
/// Starts a program (first word of the line, relative to the current folder) without waiting.
plat::Process StartProgram(const std::string& commandLine);
bool InitDevice();
/// Runs the setup program until the display settings exist; false when they cannot be made.
bool EnsureDeviceSettings();
/// Closes a setup program of this client folder that is running, saying so first.
void CloseRunningSetupProgram();
/// Resets every start-up global to its value at load (tests run start-up more than once).
void ResetStartupState();
