#pragma once
/// The client configuration: which service and server the client talks to, the account server's
/// address and the service options, read at start-up from the XML configuration file,
/// "etcinfo.txt" and, for the home service, values built into the program.
#include "app/XmlNode.h"

#include <cstdint>
#include <string>
#include <vector>

class CLanguage;

/// The parsed configuration document; empty when the file is missing.
extern CXmlNode g_clientInfo;
/// The service (0 "korea" .. 19 "uae"; 16 has no name); 0 when nothing sets it.
extern int g_serviceType;
/// 0 main ("primary"), 1 test ("tolmar"), 2 local ("local"), 5 ("pk"); 3 is the guild server.
extern int g_serverType;
extern std::string g_serverAddress;
extern std::string g_serverPort;
extern std::string g_serverDomain;
extern int g_clientVersion;
extern std::string g_registrationWeb;
/// Administrator and "yellow" account ids, sorted.
extern std::vector<uint32_t> g_adminAids;
extern std::vector<uint32_t> g_yellowAids;
extern bool g_hideAccountList;
extern bool g_passwordEncrypt;
extern bool g_passwordEncrypt2;
extern bool g_extendedSlot;
/// Address opened when the main window is destroyed; at most 255 characters.
extern std::string g_homePageAtExit;
/// File names of the loading screens; the loading window picks one at random.
extern std::vector<std::string> g_loadingScreens;
/// Code page of all game text; 0 means the system's default code page.
extern int g_codePage;
extern int g_fontSet;
/// Charset tags ("|" and two hexadecimal digits) in texts are honoured.
extern bool g_charsetTagsOn;
/// The text-input object of the service's language.
extern CLanguage* g_language;
/// The Arabic interface (right to left, the "uae\\" folder) was chosen with the connection entry.
extern bool g_arabicInterface;
extern bool g_balloonExtraLines;
extern bool g_balloonOutline;
extern int g_balloonFontHeight;
/// Seconds of the local time at reading, modulo 4 (the login background's picture set).
extern int g_loginBackgroundVariant;
extern std::string g_eulaFileName;
/// The setup program's key under the local-machine root.
extern std::string g_setupKey;
/// Window class and title.
extern std::string g_appName;
/// The launcher's file name and the name under which its new copy arrives.
extern std::string g_launcherName;
extern std::string g_launcherUpdateName;

/// Reads the configuration file, "etcinfo.txt" and the connection; called once at start-up.
/// The service's settings handed to the layers below (data tables, text output, sprite cache),
/// read when asked; ReadClientInfo installs them too.
void InstallServiceHooks();
void ReadClientInfo(const char* fileName);
/// Reads service type, server type, flags, loading screens and home page of an element (the
/// root or a connection entry).
void ReadServiceType(const CXmlNode* element);
/// The first connection entry or the built-in values, then the language.
void ReadConnections();
/// Reads connection entry `index` (0 = first) of the root.
void ReadConnection(int index);
/// Reads sub-entry `subIndex` of entry `index`, or the entry itself when it has none.
void ReadSubConnection(int index, int subIndex);
/// The home service's built-in account server for the current server type.
void SetBuiltInConnection();
/// Code page, font set, text-input object and charset tags by service type.
void SelectLanguage();
/// The root's service settings, then "etcinfo.txt"; fills the loading screens.
void ReadEtcInfo();
/// Appends the existing loading-screen files 0 .. count - 1 (0: the service's default count).
void FillLoadingScreens(int count);
/// The `clientinfo` element, or null.
CXmlNode* GetClientInfoRoot();
bool IsAdminAid(uint32_t aid);
bool IsYellowAid(uint32_t aid);
/// The licence text, read on first use.
const std::string& GetEulaText();
/// Name-balloon style for the services that have one (0, 6, 10, 12).
void SetNameBalloonStyle(bool extraLines, bool outline);

/// Every value above back to its state at load (tests, and a second reading).
void ResetClientInfo();
