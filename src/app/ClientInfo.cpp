/*
 * Turns the client's XML configuration and etcinfo.txt into the global settings declared here.
 * ReadClientInfo drives it: it parses the file, ReadEtcInfo takes the service flags of the root
 * element and the loading screens, ReadConnections applies the first connection or the built-in
 * one, and values that depend on the service come last. ReadConnection and ReadSubConnection can
 * apply another entry later; most values that an entry omits stay as they were. SelectLanguage
 * follows each change of service, because code page, fonts and language object derive from it. The
 * globals have no locking.
 */
#include "app/ClientInfo.h"

#include "3dlib/SprTexCache.h"
#include "3dlib/TextDC.h"
#include "app/ClientInfoServices.h"
#include "app/StringHelpers.h"
#include "data/DataHooks.h"
#include "platform/process/Process.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

// The parsed tree is kept after start-up because ReadConnection and ReadSubConnection go back to
// it for other entries.
CXmlNode g_clientInfo;
int g_serviceType = 0;
int g_serverType = 0;
std::string g_serverAddress;
std::string g_serverPort;
std::string g_serverDomain;
int g_clientVersion = 0;
std::string g_registrationWeb;
std::vector<uint32_t> g_adminAids;
std::vector<uint32_t> g_yellowAids;
bool g_hideAccountList = false;
bool g_passwordEncrypt = false;
bool g_passwordEncrypt2 = false;
bool g_extendedSlot = false;
std::string g_homePageAtExit;
std::vector<std::string> g_loadingScreens;
// 0 stands for the system's default code page, not for an unset value.
int g_codePage = 0;
int g_fontSet = 0;
bool g_charsetTagsOn = false;
// Null until SelectLanguage has run. It points at one of that function's static objects and is not
// to be deleted.
CLanguage* g_language = nullptr;
bool g_arabicInterface = false;
bool g_balloonExtraLines = false;
bool g_balloonOutline = false;
int g_balloonFontHeight = 0;
int g_loginBackgroundVariant = 0;
std::string g_eulaFileName;
std::string g_setupKey;
std::string g_appName;
std::string g_launcherName;
std::string g_launcherUpdateName;

namespace {

// The last index of kServiceNames and the upper limit for a numeric langtype; it has to grow
// together with that table.
constexpr int kLastServiceType = 19;
// The null slot of kServiceNames. No service name leads to it, but a langtype of 16 passes the
// range check in ReadEntry and ends in the default case of SelectLanguage.
constexpr int kNoNameServiceType = 16;
// Texts formatted into the original's 256-byte buffers.
constexpr size_t kPathBufferSize = 256;
// Loading screens are numbered with two digits.
constexpr int kMaxLoadingScreens = 100;

// The position is the service type used throughout: "japan" is entry 2, and case 2 of
// SelectLanguage picks code page 932. Entries must not be reordered.
const char* const kServiceNames[] = {"korea",   "america",   "japan",      "china",     "taiwan",
                                     "thai",    "indonesia", "philippine", "malaysia",  "singapore",
                                     "germany", "india",     "brazil",     "australia", "russia",
                                     "vietnam", nullptr,     "chile",      "france",    "uae"};

struct ServerTypeName {
    const char* name;
    int type;
};
// The numbers are written out because they have gaps. Type 3 has no name here, so a servertype
// element cannot select it, although the switches below handle it.
const ServerTypeName kServerTypes[] = {{"primary", 0}, {"tolmar", 1}, {"local", 2}, {"pk", 5}};

// The home service's own account servers and web page.
const char kMainServer[] = "login.velmeria.example";
const char kDevServer[] = "dev-login.velmeria.example";
const char kTestServer[] = "tolmar-login.velmeria.example";
const char kTestServer2[] = "tolmar2-login.velmeria.example";
const char kGuildServer[] = "guild-login.velmeria.example";
// The local server of a developer's own network: our test server listens on this machine.
const char kLocalServer[] = "127.0.0.1";
const char kRegistrationWeb[] = "https://www.velmeria.example/join";
// The edition word of the launcher that selects the second test server.
const char kTestEdition2[] = "tolmar2";

struct LauncherNames {
    const char* launcher;
    const char* update;
};
const LauncherNames kTestLauncher = {"VelmeriaTolmar.exe", "VelmeriaTolmar.exe.new"};
const LauncherNames kLocalLauncher = {"VelmeriaLocal.exe", "VelmeriaLocal.exe.new"};
const LauncherNames kGuildLauncher = {"VelmeriaGuild.exe", "VelmeriaGuild.exe.new"};
const LauncherNames kDevLauncher = {"VelmeriaDev.exe", "VelmeriaDev.exe.new"};
const LauncherNames kDefaultLauncher = {"VelmeriaLauncher.exe", "VelmeriaLauncher.exe.new"};

// The built-in account lists of the home service: 45 administrators; the yellow list holds them
// and three more.
std::vector<uint32_t> BuiltInAdminAids() {
    // Gives 2000001 to 2000045.
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < 45; ++i)
        ids.push_back(2000001 + i);
    return ids;
}
std::vector<uint32_t> BuiltInYellowAids() {
    // 48 ids in ascending order: the administrators first, then 2100001 to 2100003.
    std::vector<uint32_t> ids = BuiltInAdminAids();
    for (uint32_t i = 0; i < 3; ++i)
        ids.push_back(2100001 + i);
    return ids;
}

bool g_serviceTypeRead = false; // ReadServiceType has run once
bool g_eulaRead = false;
std::string g_eulaText;

// Finds the word anywhere in the edition text and respects case, so "Dev" does not match "dev".
bool EditionHas(const char* word) { return std::string_view(g_edition).find(word) != std::string_view::npos; }

void Report(const char* text) { ErrorMsg(text); }

// The run-time library's decimal conversion: blanks, a sign, digits; 0 when there are none.
long long Decimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = std::min<long long>(v * 10 + (text[i] - '0'), static_cast<long long>(UINT32_MAX) + 1);
    return negative ? -v : v;
}

int DecimalInt(const std::string& text) {
    // "3000000000" becomes INT_MAX instead of wrapping to a negative number.
    return static_cast<int>(std::clamp<long long>(Decimal(text), INT_MIN, INT_MAX));
}

// An element's text when the element exists.
bool ChildText(const CXmlNode* parent, const char* name, std::string& out) {
    const CXmlNode* n = parent->FindChild(name);
    if (!n)
        return false;
    // An element that exists but is empty overwrites the old value with empty text, while a
    // missing one leaves it untouched. ReadEntry relies on this to keep earlier settings.
    out = n->GetText();
    return true;
}

// Account ids of every `admin` under `list`, sorted; numbers outside the 32-bit range are skipped.
std::vector<uint32_t> ReadAids(const CXmlNode* list) {
    std::vector<uint32_t> ids;
    for (const CXmlNode* a = list->FindChild("admin"); a; a = a->FindNextSibling("admin")) {
        long long v = Decimal(a->GetText());
        if (v >= 0 && v <= static_cast<long long>(UINT32_MAX))
            ids.push_back(static_cast<uint32_t>(v));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

const CXmlNode* NthSibling(const CXmlNode* first, const char* name, int index) {
    // Index 0 is `first` itself and index 2 is two steps further. A null start, an index past the
    // end or a negative index gives null.
    const CXmlNode* n = first;
    for (int i = 0; n && i < index; ++i)
        n = n->FindNextSibling(name);
    return index < 0 ? nullptr : n;
}

// The values of one connection entry or sub-entry.
void ReadEntry(const CXmlNode* entry, bool readDomain) {
    // Read before langtype, which can then override it: servicetype "france" sets 18, and a
    // langtype of 2 in the same entry makes it 2.
    ReadServiceType(entry);
    std::string text;
    ChildText(entry, "address", g_serverAddress);
    ChildText(entry, "port", g_serverPort);
    // Sub-entries are read without their domain, so the one already set stays in force.
    if (readDomain)
        ChildText(entry, "domain", g_serverDomain);
    if (ChildText(entry, "version", text))
        g_clientVersion = DecimalInt(text);
    if (ChildText(entry, "langtype", text)) {
        // Other parts index their tables by the service type: a number outside the service
        // table is refused rather than stored.
        long long type = Decimal(text);
        if (type >= 0 && type <= kLastServiceType)
            g_serviceType = static_cast<int>(type);
        else
            Report("Unknown ServiceType !!!");
    }
    ChildText(entry, "registrationweb", g_registrationWeb);
    const CXmlNode* aid = entry->FindChild("aid");
    // The account lists are replaced even when the element is missing, unlike the values above.
    // Administrators of one connection therefore do not carry over to the next.
    g_adminAids = aid ? ReadAids(aid) : std::vector<uint32_t>();
    const CXmlNode* yellow = entry->FindChild("yellow");
    // Without a `yellow` element the administrators serve as the yellow list; an empty element
    // gives an empty list.
    g_yellowAids = yellow ? ReadAids(yellow) : g_adminAids;
    // Comes last because it needs the final service type and server type of this entry.
    SelectLanguage();
}

const CXmlNode* NthConnection(int index) {
    const CXmlNode* root = GetClientInfoRoot();
    if (!root)
        return nullptr;
    return NthSibling(root->FindChild("connection"), "connection", index);
}

// The code page Windows would call the system default: the ANSI code page of the user's locale.
unsigned SystemDefaultCodePage() {
    const std::string locale = plat::LocaleName(plat::LocaleCategory::Ctype);
    if (locale.empty())
        return 1252;
    std::string_view l(locale);
    // Matches a whole language code, not just a prefix: "ko_KR.UTF-8" is "ko", but "kok_IN" is
    // not, because the character after "ko" is none of the separators.
    auto is = [&](std::string_view lang) {
        return l.substr(0, lang.size()) == lang && (l.size() == lang.size() || l[lang.size()] == '_' ||
                                                    l[lang.size()] == '.' || l[lang.size()] == '@');
    };
    if (is("ko"))
        return 949;
    if (is("ja"))
        return 932;
    // These territories must be tested before plain "zh", which would give them 936 as well.
    if (l.substr(0, 5) == "zh_TW" || l.substr(0, 5) == "zh_HK" || l.substr(0, 5) == "zh_MO")
        return 950;
    if (is("zh"))
        return 936;
    if (is("th"))
        return 874;
    if (is("vi"))
        return 1258;
    for (const char* lang : {"ru", "uk", "be", "bg", "sr", "mk", "kk"})
        if (is(lang))
            return 1251;
    for (const char* lang : {"pl", "cs", "sk", "hu", "ro", "hr", "sl", "bs", "sq"})
        if (is(lang))
            return 1250;
    if (is("el"))
        return 1253;
    if (is("tr") || is("az"))
        return 1254;
    if (is("he"))
        return 1255;
    if (is("ar") || is("fa") || is("ur"))
        return 1256;
    if (is("et") || is("lv") || is("lt"))
        return 1257;
    return 1252;
}

} // namespace

CXmlNode* GetClientInfoRoot() { return g_clientInfo.FindChild("clientinfo"); }

void ReadServiceType(const CXmlNode* element) {
    if (!element)
        return;
    std::string text;
    if (ChildText(element, "servicetype", text)) {
        int found = -1;
        // The null slot is passed over, since comparing a string with a null pointer is undefined.
        // The comparison is exact, so "Korea" is not found and the previous service type stays.
        for (int i = 0; i <= kLastServiceType; ++i)
            if (kServiceNames[i] && text == kServiceNames[i])
                found = i;
        if (found >= 0)
            g_serviceType = found;
        else
            Report("ServiceType Error !!");
    } else if (!g_serviceTypeRead) {
        // A missing element is reported on the first read only. The root element comes first, so
        // connection entries may leave it out and silently inherit its value.
        Report("No ServiceType !!");
    }

    if (ChildText(element, "servertype", text)) {
        int found = -1;
        for (const auto& s : kServerTypes)
            if (text == s.name)
                found = s.type;
        if (found >= 0)
            g_serverType = found;
        else
            Report("ServerType Error !!");
    } else if (!g_serviceTypeRead) {
        Report("No ServerType !!");
    }

    // These switches are turned on by an element's presence, whatever its text. A connection entry
    // can add one but cannot turn off what the root set.
    if (element->FindChild("hideaccountlist"))
        g_hideAccountList = true;
    if (element->FindChild("passwordencrypt"))
        g_passwordEncrypt = true;
    if (element->FindChild("passwordencrypt2"))
        g_passwordEncrypt = g_passwordEncrypt2 = true;
    if (element->FindChild("extendedslot"))
        g_extendedSlot = true;
    // The file manager keeps the switch: it is the one that searches the folders first.
    if (element->FindChild("readfolder"))
        SetReadFolder(true);

    // Images are appended, so a connection entry with its own list extends the one from the root.
    if (const CXmlNode* loading = element->FindChild("loading")) {
        const std::string folder = plat::codepage::K("유저인터페이스\\");
        for (const CXmlNode* image = loading->FindChild("image"); image;
             image = image->FindNextSibling("image")) {
            std::string name = folder + image->GetText();
            // A name too long for the path buffer would be cut into another file's name.
            if (name.size() < kPathBufferSize)
                g_loadingScreens.push_back(std::move(name));
        }
    }

    if (ChildText(element, "viewhomepage", text))
        g_homePageAtExit = text.substr(0, kPathBufferSize - 1);

    // Set at the very end, so that both missing-element checks above still see the first read as
    // the first.
    g_serviceTypeRead = true;
}

void ReadConnection(int index) {
    if (const CXmlNode* entry = NthConnection(index))
        ReadEntry(entry, true);
}

// Applies one sub-entry of a connection. A connection without sub-entries is applied itself, still
// without its domain, and an unknown connection index changes nothing.
void ReadSubConnection(int index, int subIndex) {
    const CXmlNode* entry = NthConnection(index);
    if (!entry)
        return;
    const CXmlNode* firstSub = entry->FindChild("subconnection");
    if (!firstSub) {
        ReadEntry(entry, false);
        return;
    }
    // An index past the last sub-entry leaves the server values alone and only selects the
    // language again.
    if (const CXmlNode* sub = NthSibling(firstSub, "subconnection", subIndex))
        ReadEntry(sub, false);
    else
        SelectLanguage();
}

// Replaces the connection values with the built-in ones for the current server type, overwriting
// what an XML entry may have set. A type outside 0 to 3, such as 5, keeps the address and version
// it finds.
void SetBuiltInConnection() {
    g_serverPort = "6900";
    g_serverDomain.clear();
    g_extendedSlot = true;
    g_registrationWeb = kRegistrationWeb;
    // Emptied before the switch, so the local server and the unlisted types end up without
    // administrators.
    g_adminAids.clear();
    g_yellowAids.clear();
    switch (g_serverType) {
    case 0:
        g_clientVersion = 19;
        g_serverAddress = EditionHas("Dev") ? kDevServer : kMainServer;
        g_adminAids = BuiltInAdminAids();
        g_yellowAids = BuiltInYellowAids();
        break;
    case 1:
        g_clientVersion = 29;
        g_serverAddress = EditionHas(kTestEdition2) ? kTestServer2 : kTestServer;
        g_adminAids = BuiltInAdminAids();
        g_yellowAids = BuiltInYellowAids();
        break;
    case 2:
        g_clientVersion = 14;
        g_serverAddress = kLocalServer;
        break;
    case 3:
        g_clientVersion = 29;
        g_serverAddress = kGuildServer;
        g_adminAids = BuiltInAdminAids();
        g_yellowAids = BuiltInYellowAids();
        break;
    default:
        break;
    }
}

void SelectLanguage() {
    // Built once, the first time a language is chosen, and kept for the whole run.
    static CLanguage s_language;
    static CLanguageTC s_languageTC;
    static CLanguageTH s_languageTH;
    static CLanguageARB s_languageARB;

    // Stays 0 for services without a code page of their own; SystemDefaultCodePage then supplies
    // one from the locale when it is made current below.
    int codePage = 0; // the system's default
    int fontSet = 1;
    CLanguage* language = &s_language;
    switch (g_serviceType) {
    case 0:
        codePage = 949;
        fontSet = 0;
        break;
    case 2:
        codePage = 932;
        fontSet = 2;
        break;
    case 3:
        codePage = 936;
        fontSet = 3;
        language = &s_languageTC;
        break;
    case 4:
        codePage = 950;
        fontSet = 4;
        language = &s_languageTC;
        break;
    case 5:
        codePage = 874;
        fontSet = 5;
        language = &s_languageTH;
        break;
    case 10:
        // The tag switch changes only in the cases that assign it. For the others it keeps the
        // value of the previous selection.
        g_charsetTagsOn = true;
        break;
    case 11:
        g_charsetTagsOn = false;
        break;
    case 12:
    case 18:
        codePage = 1252;
        fontSet = 6;
        g_charsetTagsOn = false;
        break;
    case 14:
        codePage = 1251;
        g_charsetTagsOn = false;
        break;
    case 15:
        codePage = 1258;
        fontSet = 7;
        g_charsetTagsOn = false;
        break;
    case 17:
        codePage = 1145;
        g_charsetTagsOn = false;
        break;
    case 19:
        codePage = 1256;
        fontSet = 11;
        language = &s_languageARB;
        break;
    case 1:
    case 6:
    case 7:
    case 8:
    case 9:
    case 13:
        break;
    default:
        Report("no language setting !!!");
        break;
    }
    g_codePage = codePage;
    g_fontSet = fontSet;
    g_language = language;
    // Service 2 makes 932 current. Service 1 leaves 0, so under a "ko_KR" locale 949 becomes
    // current while g_codePage still says 0.
    plat::codepage::SetCurrent(codePage ? static_cast<unsigned>(codePage) : SystemDefaultCodePage());
    // Comes after the switch because server type 3 overrides the choice made for the service.
    if (g_serverType == 3)
        g_charsetTagsOn = true;
    // The objects were built before the service was known: they read its settings again.
    g_windowMgr.m_verticalCandidate = fontSet == 2 ? 1 : 0;
    // All four objects are initialised, not just the chosen one, and only after the globals and
    // the code page are in place. The casts give the list one element type, which the loop needs.
    for (CLanguage* l : {static_cast<CLanguage*>(&s_language), static_cast<CLanguage*>(&s_languageTC),
                         static_cast<CLanguage*>(&s_languageTH), static_cast<CLanguage*>(&s_languageARB)})
        l->Init();
}

void FillLoadingScreens(int count) {
    // A count of 0 asks for the number of screens that belongs to the service.
    if (count == 0) {
        switch (g_serviceType) {
        case 0:
            count = 7;
            break;
        case 1:
            count = 12;
            break;
        case 3:
            count = 4;
            break;
        case 5:
        case 7:
            count = 8;
            break;
        case 6:
            count = 9;
            break;
        default:
            count = 1;
            break;
        }
    }
    // A limit of 100 gives loading00.jpg to loading99.jpg, the last number that fits in two
    // digits.
    count = std::min(count, kMaxLoadingScreens);
    const std::string folder = plat::codepage::K("유저인터페이스\\");
    for (int i = 0; i < count; ++i) {
        std::string name;
        FormatString(name, "%sloading%02d.jpg", folder.c_str(), i);
        // A missing picture is skipped without ending the loop, so gaps in the numbering are
        // allowed and the list can be shorter than count.
        if (ResourceExists(name))
            g_loadingScreens.push_back(std::move(name));
    }
}

void ReadEtcInfo() {
    // The root goes first because the service type decides the default number of loading screens
    // further down.
    if (const CXmlNode* root = GetClientInfoRoot())
        ReadServiceType(root);
    std::vector<std::string> fields;
    if (ReadTextTable("etcinfo.txt", fields)) {
        // A readable etcinfo.txt discards the images listed in the XML; without the file they
        // stay.
        g_loadingScreens.clear();
        const size_t n = fields.size();
        // The fields form one flat sequence of keys, each followed by its values. A recognised key
        // moves i over its values: with "loadingscreen" at 0 and "7" at 1, the next key is looked
        // for at 2. An unknown word is skipped alone.
        for (size_t i = 0; i < n; ++i) {
            const std::string& key = fields[i];
            // A key whose values the file does not hold is left alone.
            if (key == "loadingscreen" && i + 1 < n) {
                int count = DecimalInt(fields[++i]);
                if (count > 0)
                    FillLoadingScreens(count);
            } else if (key == "event" && i + 1 < n) {
                if (DecimalInt(fields[++i]) > 0)
                    AddEventArchive("event.qpk");
            } else if (key == "weather" && i + 2 < n) {
                // Two separate statements fix which field is read first; two increments inside one
                // argument list would have no defined order.
                std::string map = fields[++i];
                std::string weather = fields[++i];
                ToLowerString(map);
                ToLowerString(weather);
                g_weather.LoadList(map.c_str(), weather.c_str());
            }
        }
    }
    // Also catches an etcinfo.txt that names no screens or a count of 0, and one whose pictures do
    // not exist.
    if (g_loadingScreens.empty())
        FillLoadingScreens(0);
}

void ReadConnections() {
    // The range test comes before any connection is read; on failure no server values are set, but
    // a language is still selected.
    if (g_serviceType > kLastServiceType || g_serviceType < 0 || g_serviceType == kNoNameServiceType) {
        Report("Unknown ServiceType !!!");
    } else if (g_serviceType == 0) {
        if (GetClientInfoRoot())
            ReadConnection(0);
        // Follows ReadConnection on purpose: the entry may change the server type that picks the
        // built-in address, and the built-in values then replace the entry's own. A file named on
        // the command line keeps its values.
        if (!g_accountFileGiven)
            SetBuiltInConnection();
    } else {
        ReadConnection(0);
    }
    // Covers the paths that read no connection entry and would otherwise leave g_language null.
    // After ReadEntry it repeats the same choice.
    SelectLanguage();
}

// The functions read the globals when called rather than capturing values, so a later change of
// service needs no new installation.
void InstallServiceHooks() {
    // The data layer's tables choose their files by service.
    GetDataHooks().serviceType = [] { return g_serviceType; };
    GetDataHooks().arabicInterface = [] { return g_arabicInterface; };
    // Message texts carry the charset tag whenever text output reads tags.
    GetDataHooks().multiLanguage = [] { return g_charsetTagsOn; };
    // Files and tags of the language the service chose (none yet: the home service's).
    GetDataHooks().localizedPath = [](const std::string& path) {
        return g_language ? g_language->GetLocalizedPath(path.c_str()) : path;
    };
    GetDataHooks().charsetTag = [] { return std::string(g_language ? g_language->GetCharsetTag(true) : ""); };
    // Text output and the sprite cache read the service settings as they are now.
    TextSettings().serviceType = [] { return g_serviceType; };
    TextSettings().fontSet = [] { return g_fontSet; };
    TextSettings().charsetTagsOn = [] { return g_charsetTagsOn; };
    // The primary language of the user's language id (the low ten bits).
    TextSettings().userLanguage = [] { return g_language ? g_language->GetUserLanguageId() & 0x3FF : 0; };
    // ServiceType() returns a reference to the cache's hook, so this assignment sets the hook
    // itself.
    CSprTexCache::ServiceType() = [] { return g_serviceType; };
}

void ReadClientInfo(const char* fileName) {
    InstallServiceHooks();

    std::string content;
    if (fileName && ReadConfigFile(fileName, content)) {
        g_clientInfo.Parse(content.data(), content.data() + content.size());
    } else {
        // Parsing nothing drops the tree of an earlier read, so the steps below find no root
        // element and work from the defaults.
        g_clientInfo.Parse(nullptr, nullptr);
        // A file named on the command line replaces the built-in server: without it the login
        // has no address to use, so the user is told which file is missing.
        if (g_accountFileGiven) {
            std::string text;
            Report(
                FormatString(text, "Cannot read the client configuration file %s", fileName ? fileName : "")
                    .c_str());
        }
    }

    // Must precede ReadConnections, which branches on the service type and the server type that
    // the root element provides.
    ReadEtcInfo();
    ReadConnections();

    // Evaluated after the connections, because a langtype there can still change the service.
    const bool balloons = g_serviceType == 0 || g_serviceType == 6;
    g_balloonExtraLines = balloons;
    g_balloonOutline = balloons;
    g_balloonFontHeight = balloons ? 13 : 12;

    // Seconds modulo 4 give a variant from 0 to 3: second 37 gives 1.
    g_loginBackgroundVariant = plat::LocalTime().second % 4;
    g_eulaFileName = "..\\licence.txt";
    g_setupKey = "Software\\Quorvix Soft\\Velmeria";
    g_appName = "Velmeria";

    const LauncherNames* names = &kDefaultLauncher;
    // The server type outranks the edition, so a "Dev" edition on server type 1 still gets the
    // test launcher.
    if (g_serverType == 1)
        names = &kTestLauncher;
    else if (g_serverType == 2)
        names = &kLocalLauncher;
    else if (g_serverType == 3)
        names = &kGuildLauncher;
    else if (EditionHas("Dev"))
        names = &kDevLauncher;
    g_launcherName = names->launcher;
    g_launcherUpdateName = names->update;
}

bool IsAdminAid(uint32_t aid) {
    return std::find(g_adminAids.begin(), g_adminAids.end(), aid) != g_adminAids.end();
}

// Does not fall back to the administrators: when the XML has its own `yellow` list, an
// administrator missing from it is not yellow.
bool IsYellowAid(uint32_t aid) {
    return std::find(g_yellowAids.begin(), g_yellowAids.end(), aid) != g_yellowAids.end();
}

const std::string& GetEulaText() {
    if (!g_eulaRead) {
        // Marked before the attempt, so a missing file is tried once and the substitute text is
        // kept. The first call has to come after ReadClientInfo, which sets the file name.
        g_eulaRead = true;
        if (!ReadConfigFile(g_eulaFileName.c_str(), g_eulaText))
            g_eulaText = "No EULA text file. (licence.txt)";
    }
    return g_eulaText;
}

void SetNameBalloonStyle(bool extraLines, bool outline) {
    // For other services the call is ignored. Services 10 and 12 start with both options off and
    // can gain them here; the font height stays as ReadClientInfo set it.
    if (g_serviceType == 0 || g_serviceType == 6 || g_serviceType == 10 || g_serviceType == 12) {
        g_balloonExtraLines = extraLines;
        g_balloonOutline = outline;
    }
}

void ResetClientInfo() {
    g_clientInfo.Parse(nullptr, nullptr);
    g_serviceType = g_serverType = 0;
    g_serverAddress.clear();
    g_serverPort.clear();
    g_serverDomain.clear();
    g_clientVersion = 0;
    g_registrationWeb.clear();
    g_adminAids.clear();
    g_yellowAids.clear();
    g_hideAccountList = g_passwordEncrypt = g_passwordEncrypt2 = g_extendedSlot = false;
    // This switch lives in the file manager, so clearing the globals here would not reach it.
    SetReadFolder(false);
    g_homePageAtExit.clear();
    g_loadingScreens.clear();
    g_codePage = g_fontSet = 0;
    g_charsetTagsOn = false;
    // Only the pointer is dropped. The language objects live on and are initialised again by the
    // next SelectLanguage.
    g_language = nullptr;
    g_balloonExtraLines = g_balloonOutline = false;
    g_balloonFontHeight = 0;
    g_loginBackgroundVariant = 0;
    g_eulaFileName.clear();
    g_setupKey.clear();
    g_appName.clear();
    g_launcherName.clear();
    g_launcherUpdateName.clear();
    // With both read flags cleared, the next ReadClientInfo again reports missing elements and the
    // next GetEulaText reads its file anew.
    g_serviceTypeRead = false;
    g_eulaRead = false;
    g_eulaText.clear();
}
