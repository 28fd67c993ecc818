/*
 * Checks how the client's configuration file, the etcinfo.txt beside it and the built-in values
 * fill the process-wide settings: server address, service and server type, language and code page,
 * account lists, loading pictures and licence text. A test writes its input into a temporary
 * client folder, calls Read or one of the reading functions directly, and compares the globals and
 * the recorded message boxes. Because the settings are process-wide, ResetClientInfo has to run
 * before a second configuration is read from a fresh state. Some tests set globals to odd values
 * first, so that a value left alone can be told from one that was written.
 */
#include "app/ClientInfo.h"
#include "app/ClientInfoServices.h"
#include "app/FileHelpers.h"
#include "data/DataHooks.h"
#include "file/FileMgr.h"
#include "ui/windows/system/SystemMenus.h"
#include "platform/text/Codepage.h"
#include "platform/fs/Fs.h"
#include "platform/window/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A client folder of its own for each test, with the configuration's globals at their start.
class ClientInfoTest : public testing::Test {
  protected:
    // The data folder must exist before Config writes into it. The account-file flag, the edition
    // and the weather entries are put back by hand next to ResetClientInfo, since tests here set
    // or fill them and they would otherwise carry over. Boxes are kept as "title: text" and
    // answered with OK, so an error path runs on without a dialog.
    void SetUp() override {
        old_ = plat::fs::CurrentFolder();
        char tmpl[] = "/tmp/velclientinfoXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_TRUE(plat::fs::SetCurrentFolder(dir_));
        ASSERT_TRUE(plat::fs::CreateDirectory("data"));
        ResetClientInfo();
        g_accountFileGiven = false;
        g_edition.clear();
        g_weather.m_entries.clear();
        plat::SetMessageBoxHandler([this](const std::string& title, const std::string& text, unsigned) {
            boxes_.push_back(title + ": " + text);
            return plat::IDOK;
        });
    }
    // The handler captures this fixture, so it has to go before the fixture does. The old folder
    // is entered again before the temporary one is removed, and the code page returns to 949
    // because reading a configuration switches it for the whole process.
    void TearDown() override {
        plat::SetMessageBoxHandler(nullptr);
        plat::fs::SetCurrentFolder(old_);
        plat::fs::RemoveTree(dir_);
        ResetClientInfo();
        plat::codepage::SetCurrent(949);
    }
    // Creates the missing folders up to the last slash, then writes the bytes as given. A failed
    // ASSERT in here leaves only this helper, so the calling test goes on with the failure
    // recorded.
    void Write(const std::string& name, const std::string& text) {
        std::string path = name;
        size_t slash = path.find_last_of('/');
        if (slash != std::string::npos && !plat::fs::IsDirectory(path.substr(0, slash))) {
            ASSERT_TRUE(MakeDirectories(path.substr(0, slash)));
        }
        ASSERT_TRUE(plat::fs::WriteFileAtomic(path, text.data(), text.size()));
    }
    void Config(const std::string& body) { Write("data/clientinfo.xml", "<?xml version=\"1.0\"?>" + body); }
    void Read() { ReadClientInfo("clientinfo.xml"); }
    // The form in which a picture name is expected in g_loadingScreens: the Korean interface
    // folder, a backslash and the file name, without the data/texture part that LoadingFile puts
    // in front on disk.
    std::string Ui(const std::string& name) { return plat::codepage::K("유저인터페이스\\") + name; }
    // Number 1 gives loading01.jpg. The content is a dummy, as these tests only depend on the file
    // being there.
    void LoadingFile(int i) {
        char name[32];
        std::snprintf(name, sizeof(name), "loading%02d.jpg", i);
        // Pictures are resources of the texture folder.
        Write("data/texture/" + plat::codepage::K("유저인터페이스") + "/" + name, "jpg");
    }

    std::string old_, dir_;
    std::vector<std::string> boxes_;
};

// The second entry leaves out the version and the domain, which shows what happens to values an
// entry does not give.
const char kTwoConnections[] = "<clientinfo><servicetype>korea</servicetype><servertype>primary</servertype>"
                               "<connection><address>10.0.0.1</address><port>7000</port><version>55</version>"
                               "<domain>d.example</domain></connection>"
                               "<connection><address>10.0.0.2</address><port>7001</port></connection>"
                               "</clientinfo>";

// With no file, the home service (korea, 0) and the primary server (0) apply. The address, the
// launcher name and the background variant are checked only loosely: not empty, or within 0 to 3.
TEST_F(ClientInfoTest, NoFileGivesTheHomeServiceBuiltIns) {
    Read();
    EXPECT_EQ(GetClientInfoRoot(), nullptr);
    EXPECT_EQ(g_serviceType, 0);
    EXPECT_EQ(g_serverType, 0);
    EXPECT_FALSE(g_serverAddress.empty());
    EXPECT_EQ(g_serverPort, "6900");
    EXPECT_EQ(g_clientVersion, 19);
    EXPECT_TRUE(g_extendedSlot);
    EXPECT_EQ(g_adminAids.size(), 45u);
    EXPECT_EQ(g_yellowAids.size(), 48u);
    EXPECT_EQ(g_codePage, 949);
    EXPECT_EQ(g_fontSet, 0);
    EXPECT_EQ(plat::codepage::Current(), 949u);
    ASSERT_NE(g_language, nullptr);
    EXPECT_EQ(typeid(*g_language), typeid(CLanguage));
    EXPECT_TRUE(g_balloonExtraLines);
    EXPECT_EQ(g_balloonFontHeight, 13);
    EXPECT_GE(g_loginBackgroundVariant, 0);
    EXPECT_LE(g_loginBackgroundVariant, 3);
    EXPECT_EQ(g_eulaFileName, "..\\licence.txt");
    EXPECT_EQ(g_setupKey, "Software\\Quorvix Soft\\Velmeria");
    EXPECT_EQ(g_appName, "Velmeria");
    EXPECT_FALSE(g_launcherName.empty());
    EXPECT_NE(g_launcherName, g_launcherUpdateName);
    EXPECT_TRUE(boxes_.empty()); // a missing file is not reported
}

// For korea without a named account file the built-in connection wins over the file's entry: the
// port ends as 6900 instead of 7000, the version as 19 instead of 55, and the domain is emptied.
TEST_F(ClientInfoTest, BuiltInConnectionReplacesTheHomeServiceEntry) {
    Config(kTwoConnections);
    Read();
    EXPECT_NE(g_serverAddress, "10.0.0.1");
    EXPECT_EQ(g_serverPort, "6900");
    EXPECT_EQ(g_clientVersion, 19);
    EXPECT_EQ(g_serverDomain, "");
    EXPECT_TRUE(boxes_.empty());
}

// g_accountFileGiven keeps the built-in connection out, so the same file now decides the address.
// Reading entry 1 afterwards overwrites the address and port and leaves version 55 from entry 0
// standing; the indexes 2 and -1 are ignored.
TEST_F(ClientInfoTest, NamedFileKeepsItsEntry) {
    Config(kTwoConnections);
    g_accountFileGiven = true;
    Read();
    EXPECT_EQ(g_serverAddress, "10.0.0.1");
    EXPECT_EQ(g_serverPort, "7000");
    EXPECT_EQ(g_clientVersion, 55);
    EXPECT_EQ(g_serverDomain, "d.example");
    ReadConnection(1);
    EXPECT_EQ(g_serverAddress, "10.0.0.2");
    EXPECT_EQ(g_serverPort, "7001");
    EXPECT_EQ(g_clientVersion, 55); // absent values stay
    ReadConnection(2);              // past the last: nothing changes
    EXPECT_EQ(g_serverAddress, "10.0.0.2");
    ReadConnection(-1);
    EXPECT_EQ(g_serverAddress, "10.0.0.2");
}

// A named file that is missing gets no built-in address as a substitute, unlike a missing default
// file, yet the language is still selected and the code page becomes 949.
TEST_F(ClientInfoTest, NamedFileThatCannotBeReadIsReported) {
    g_accountFileGiven = true;
    ReadClientInfo("my.xml");
    EXPECT_EQ(boxes_, std::vector<std::string>{"Error: Cannot read the client configuration file my.xml"});
    EXPECT_TRUE(g_serverAddress.empty());
    EXPECT_EQ(g_codePage, 949);
}

TEST_F(ClientInfoTest, OtherServicesReadTheirFirstEntry) {
    Config("<clientinfo><servicetype>japan</servicetype><servertype>tolmar</servertype>"
           "<connection><address>jp.example</address><port>6901</port><version>7</version></connection>"
           "</clientinfo>");
    Read();
    EXPECT_EQ(g_serviceType, 2);
    EXPECT_EQ(g_serverType, 1);
    EXPECT_EQ(g_serverAddress, "jp.example");
    EXPECT_EQ(g_clientVersion, 7);
    EXPECT_EQ(g_codePage, 932);
    EXPECT_FALSE(g_balloonExtraLines);
    EXPECT_EQ(g_balloonFontHeight, 12);
}

// The position in the array is the service number. Number 16 has no name, so it is skipped.
// Starting from -1 makes a name that is not recognised show up as a mismatch.
TEST_F(ClientInfoTest, ServiceTypeNames) {
    const char* names[] = {"korea",      "america",  "japan",     "china",   "taiwan", "thai",   "indonesia",
                           "philippine", "malaysia", "singapore", "germany", "india",  "brazil", "australia",
                           "russia",     "vietnam",  nullptr,     "chile",   "france", "uae"};
    for (int type = 0; type < 20; ++type) {
        if (!names[type])
            continue;
        std::string xml = std::string("<e><servicetype>") + names[type] + "</servicetype></e>";
        CXmlNode doc;
        ASSERT_TRUE(doc.Parse(xml.data(), xml.data() + xml.size()));
        g_serviceType = -1;
        ReadServiceType(doc.FindChild("e"));
        EXPECT_EQ(g_serviceType, type) << names[type];
    }
}

// Names match by exact case, so "Korea" and "Primary" are errors, and a type in error keeps its
// earlier value (7 and 9 here). The two elements are judged apart: in the first row the server
// type still becomes 2. An element that is present but empty counts as a wrong name, not as a
// missing one.
TEST_F(ClientInfoTest, ServiceAndServerTypeErrors) {
    struct Case {
        const char* xml;
        int serviceType, serverType;
        std::vector<std::string> boxes;
    } cases[] = {
        {"<e><servicetype>Korea</servicetype><servertype>local</servertype></e>",
         7,
         2,
         {"Error: ServiceType Error !!"}},
        {"<e><servicetype>thai</servicetype><servertype>pk</servertype></e>", 5, 5, {}},
        {"<e><servicetype>thai</servicetype><servertype>Primary</servertype></e>",
         5,
         9,
         {"Error: ServerType Error !!"}},
        {"<e/>", 7, 9, {"Error: No ServiceType !!", "Error: No ServerType !!"}},
        {"<e><servicetype></servicetype><servertype/></e>",
         7,
         9,
         {"Error: ServiceType Error !!", "Error: ServerType Error !!"}},
    };
    for (const Case& c : cases) {
        // Also makes the next reading count as the first again; without it the row with "<e/>"
        // would get no boxes, because the rows before it have already been read.
        ResetClientInfo();
        boxes_.clear();
        g_serviceType = 7;
        g_serverType = 9;
        CXmlNode doc;
        ASSERT_TRUE(doc.Parse(c.xml, c.xml + std::strlen(c.xml)));
        ReadServiceType(doc.FindChild("e"));
        EXPECT_EQ(g_serviceType, c.serviceType) << c.xml;
        EXPECT_EQ(g_serverType, c.serverType) << c.xml;
        EXPECT_EQ(boxes_, c.boxes) << c.xml;
        // Missing elements are reported on the first reading only.
        boxes_.clear();
        CXmlNode empty;
        const char e[] = "<e/>";
        ASSERT_TRUE(empty.Parse(e, e + 4));
        ReadServiceType(empty.FindChild("e"));
        EXPECT_TRUE(boxes_.empty()) << c.xml;
    }
}

// The content of a flag element is not looked at: hideaccountlist holds 0 and still turns the flag
// on. passwordencrypt2 turns on g_passwordEncrypt as well. With korea the extendedslot check would
// prove nothing, since the built-in connection sets that flag by itself.
TEST_F(ClientInfoTest, FlagsAreSetByPresence) {
    Config("<clientinfo><servicetype>brazil</servicetype><servertype>primary</servertype>"
           "<hideaccountlist>0</hideaccountlist><passwordencrypt2/><extendedslot/><readfolder/>"
           "<viewhomepage>http://h.example/?a=1&amp;b=2</viewhomepage></clientinfo>");
    Read();
    EXPECT_TRUE(g_hideAccountList);
    EXPECT_TRUE(g_passwordEncrypt);
    EXPECT_TRUE(g_passwordEncrypt2);
    EXPECT_TRUE(g_extendedSlot);
    EXPECT_TRUE(g_fileMgr.IsReadFolder());
    EXPECT_EQ(g_homePageAtExit, "http://h.example/?a=1&b=2");
}

TEST_F(ClientInfoTest, PasswordEncryptAlone) {
    Config("<clientinfo><servicetype>brazil</servicetype><servertype>primary</servertype><passwordencrypt/>"
           "</clientinfo>");
    Read();
    EXPECT_TRUE(g_passwordEncrypt);
    EXPECT_FALSE(g_passwordEncrypt2);
    EXPECT_FALSE(g_hideAccountList);
    EXPECT_FALSE(g_fileMgr.IsReadFolder());
}

// The two limits work differently. The picture name of 300 characters is dropped whole, while the
// page address of 407 characters is cut to its first 255. The valid picture after the dropped one
// is still taken.
TEST_F(ClientInfoTest, OverLongValues) {
    std::string longName(300, 'n');
    std::string longPage = "http://" + std::string(400, 'p');
    Config("<clientinfo><servicetype>brazil</servicetype><servertype>primary</servertype>"
           "<loading><image>" +
           longName +
           "</image><image>ok.jpg</image></loading>"
           "<viewhomepage>" +
           longPage + "</viewhomepage></clientinfo>");
    Read();
    EXPECT_EQ(g_homePageAtExit, longPage.substr(0, 255));
    EXPECT_EQ(g_loadingScreens, std::vector<std::string>{Ui("ok.jpg")});
}

// The entry's langtype replaces the service type read from the root: korea (0) becomes 12, and the
// language is chosen for 12. The named-file flag is needed, as otherwise the built-in connection
// would stand in for a korea entry.
TEST_F(ClientInfoTest, LangtypeSwitchesTheCodePage) {
    Config("<clientinfo><servicetype>korea</servicetype><servertype>primary</servertype>"
           "<connection><address>br.example</address><langtype>12</langtype></connection></clientinfo>");
    g_accountFileGiven = true;
    Read();
    EXPECT_EQ(g_serviceType, 12);
    EXPECT_EQ(g_codePage, 1252);
    EXPECT_EQ(g_fontSet, 6);
    EXPECT_EQ(plat::codepage::Current(), 1252u);
}

// A number outside the table is reported once and the service type from the root, brazil (12),
// stays in force.
TEST_F(ClientInfoTest, LangtypeOutsideTheServiceTableIsRefused) {
    Config("<clientinfo><servicetype>brazil</servicetype><servertype>primary</servertype>"
           "<connection><langtype>99</langtype></connection></clientinfo>");
    Read();
    EXPECT_EQ(g_serviceType, 12);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Error: Unknown ServiceType !!!"});
}

// The lists end up sorted, whatever the order in the file, and text that is no number counts as 0,
// which is why 0 leads the first list. A sub-entry's lists replace those of its parent instead of
// adding to them, and once a yellow list is given the admin numbers are no longer copied: 5 is
// admin but not yellow.
TEST_F(ClientInfoTest, AccountLists) {
    Config("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype><connection>"
           "<aid><admin>30</admin><admin>10</admin><admin>junk</admin><admin>20</admin></aid>"
           "<subconnection><aid><admin>5</admin></aid><yellow><admin>9</admin><admin>7</admin></yellow>"
           "</subconnection></connection></clientinfo>");
    Read();
    EXPECT_EQ(g_adminAids, (std::vector<uint32_t>{0, 10, 20, 30}));
    EXPECT_EQ(g_yellowAids, g_adminAids); // no yellow list: a copy
    EXPECT_TRUE(IsAdminAid(20));
    EXPECT_FALSE(IsAdminAid(21));
    EXPECT_TRUE(IsYellowAid(30));
    ReadSubConnection(0, 0);
    EXPECT_EQ(g_adminAids, (std::vector<uint32_t>{5}));
    EXPECT_EQ(g_yellowAids, (std::vector<uint32_t>{7, 9}));
    EXPECT_FALSE(IsYellowAid(5));
    EXPECT_TRUE(IsYellowAid(9));
}

// The steps build on one another, as values a sub-entry does not give stay from the reading
// before. In the last step entry 1 has no sub-entries, so its own address and port are taken, but
// its domain is not, and "top.example" from the first Read remains.
TEST_F(ClientInfoTest, SubConnections) {
    Config("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype>"
           "<connection><address>top</address><domain>top.example</domain>"
           "<subconnection><address>s0</address><port>1</port><domain>no</domain></subconnection>"
           "<subconnection><address>s1</address><port>2</port><langtype>14</langtype></subconnection>"
           "</connection>"
           "<connection><address>plain</address><port>3</port><domain>plain.example</domain></connection>"
           "</clientinfo>");
    Read();
    EXPECT_EQ(g_serverAddress, "top");
    EXPECT_EQ(g_serverDomain, "top.example");
    ReadSubConnection(0, 1);
    EXPECT_EQ(g_serverAddress, "s1");
    EXPECT_EQ(g_serverPort, "2");
    EXPECT_EQ(g_codePage, 1251);
    ReadSubConnection(0, 0);
    EXPECT_EQ(g_serverAddress, "s0");
    EXPECT_EQ(g_serverDomain, "top.example"); // sub-entries do not read the domain
    ReadSubConnection(0, 5);                  // past the last: only the language
    EXPECT_EQ(g_serverAddress, "s0");
    ReadSubConnection(1, 3); // no sub-entries: the entry itself
    EXPECT_EQ(g_serverAddress, "plain");
    EXPECT_EQ(g_serverPort, "3");
    EXPECT_EQ(g_serverDomain, "top.example");
}

// Number 16 has no name and no language row. Nothing is taken over as address, and the language
// falls back to code page 0 with font set 1; SelectLanguage alone gives one box for this number,
// as the table below shows.
TEST_F(ClientInfoTest, UnknownServiceTypeReadsNoEntry) {
    g_serviceType = 16;
    ReadConnections();
    EXPECT_EQ(boxes_,
              (std::vector<std::string>{"Error: Unknown ServiceType !!!", "Error: no language setting !!!"}));
    EXPECT_EQ(g_codePage, 0);
    EXPECT_EQ(g_fontSet, 1);
    EXPECT_TRUE(g_serverAddress.empty());
}

// The expected outcome of SelectLanguage for one service number. A code page of 0 stands for the
// system's default, and charsetTags is 1 for switched on and 0 for switched off. std::type_info
// cannot be copied, so the row holds a reference.
struct LanguageCase {
    int serviceType;
    int codePage;
    int fontSet;
    const std::type_info& language;
    int charsetTags; // -1 unchanged
};

TEST_F(ClientInfoTest, SelectLanguageTable) {
    const LanguageCase cases[] = {
        {0, 949, 0, typeid(CLanguage), -1},   {1, 0, 1, typeid(CLanguage), -1},
        {2, 932, 2, typeid(CLanguage), -1},   {3, 936, 3, typeid(CLanguageTC), -1},
        {4, 950, 4, typeid(CLanguageTC), -1}, {5, 874, 5, typeid(CLanguageTH), -1},
        {6, 0, 1, typeid(CLanguage), -1},     {7, 0, 1, typeid(CLanguage), -1},
        {8, 0, 1, typeid(CLanguage), -1},     {9, 0, 1, typeid(CLanguage), -1},
        {10, 0, 1, typeid(CLanguage), 1},     {11, 0, 1, typeid(CLanguage), 0},
        {12, 1252, 6, typeid(CLanguage), 0},  {13, 0, 1, typeid(CLanguage), -1},
        {14, 1251, 1, typeid(CLanguage), 0},  {15, 1258, 7, typeid(CLanguage), 0},
        {16, 0, 1, typeid(CLanguage), -1},    {17, 1145, 1, typeid(CLanguage), 0},
        {18, 1252, 6, typeid(CLanguage), 0},  {19, 1256, 11, typeid(CLanguageARB), -1},
        {25, 0, 1, typeid(CLanguage), -1},
    };
    // Both starting values are needed to tell "unchanged" from "switched off": service 0 must keep
    // true as true, while service 11 must turn it into false.
    for (bool tagsBefore : {false, true}) {
        for (const LanguageCase& c : cases) {
            boxes_.clear();
            g_serviceType = c.serviceType;
            // Server type 3 would turn the charset tags on for any of the services tried with it
            // below, so the table is checked with 0.
            g_serverType = 0;
            g_charsetTagsOn = tagsBefore;
            SelectLanguage();
            EXPECT_EQ(g_codePage, c.codePage) << c.serviceType;
            EXPECT_EQ(g_fontSet, c.fontSet) << c.serviceType;
            ASSERT_NE(g_language, nullptr);
            EXPECT_EQ(typeid(*g_language), c.language) << c.serviceType;
            EXPECT_EQ(g_charsetTagsOn, c.charsetTags < 0 ? tagsBefore : c.charsetTags == 1) << c.serviceType;
            bool unknown = c.serviceType == 16 || c.serviceType > 19;
            EXPECT_EQ(boxes_.size(), unknown ? 1u : 0u) << c.serviceType;
            // With code page 0 the current page depends on the locale of the machine, so it is
            // compared only for the fixed ones.
            if (c.codePage) {
                EXPECT_EQ(plat::codepage::Current(), static_cast<unsigned>(c.codePage)) << c.serviceType;
            }
        }
    }
    // The objects are built once.
    g_serviceType = 3;
    SelectLanguage();
    CLanguage* first = g_language;
    g_serviceType = 0;
    SelectLanguage();
    g_serviceType = 4;
    SelectLanguage();
    EXPECT_EQ(g_language, first);
}

// Server type 3 outranks the service's own setting: 11 and 12 switch the tags off in the table
// above, 0 and 19 leave them as they are, and here all four end with the tags on.
TEST_F(ClientInfoTest, ServerTypeThreeTurnsCharsetTagsOn) {
    for (int service : {0, 11, 12, 19}) {
        g_serviceType = service;
        g_serverType = 3;
        g_charsetTagsOn = false;
        SelectLanguage();
        EXPECT_TRUE(g_charsetTagsOn) << service;
    }
}

// Korea leaves the tags as they were, while germany (10) switches them on, and the data layer's
// DataMultiLanguage has to follow.
TEST_F(ClientInfoTest, MessageTextsAreTaggedWhereCharsetTagsAreOn) {
    Read();
    EXPECT_FALSE(DataMultiLanguage());
    Config("<clientinfo><servicetype>germany</servicetype><connection><address>10.0.0.1</address>"
           "<port>7000</port></connection></clientinfo>");
    ResetClientInfo();
    Read();
    EXPECT_EQ(g_serviceType, 10);
    EXPECT_TRUE(DataMultiLanguage());
}

// Service 1 has code page 0, so the page comes from the locale: "ja_JP.UTF-8" gives 932, and "C"
// or an empty value falls back to 1252.
TEST_F(ClientInfoTest, SystemDefaultCodePageComesFromTheLocale) {
    struct Case {
        const char* lang;
        unsigned codePage;
    } cases[] = {{"ko_KR.UTF-8", 949},  {"ja_JP.UTF-8", 932},  {"zh_TW.UTF-8", 950}, {"zh_CN.UTF-8", 936},
                 {"ru_RU.UTF-8", 1251}, {"de_DE.UTF-8", 1252}, {"C", 1252},          {"", 1252}};
    const char* saved[3];
    // LC_ALL and LC_CTYPE take precedence over LANG, so all three are cleared before LANG alone is
    // varied. Their texts are copied first, because the pointers from getenv may not survive later
    // changes to the environment.
    const char* vars[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::string keep[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = std::getenv(vars[i]);
        if (saved[i])
            keep[i] = saved[i];
        unsetenv(vars[i]);
    }
    for (const Case& c : cases) {
        setenv("LANG", c.lang, 1);
        g_serviceType = 1;
        SelectLanguage();
        EXPECT_EQ(g_codePage, 0);
        EXPECT_EQ(plat::codepage::Current(), c.codePage) << c.lang;
    }
    // A variable that was not set before is removed again instead of being set to an empty text.
    // The saved pointers serve only as a null check here.
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            setenv(vars[i], keep[i].c_str(), 1);
        else
            unsetenv(vars[i]);
    }
}

// Calls SetBuiltInConnection directly with server type and edition. Type 5 has no server of its
// own, so the address "unchanged" and version 77 stay, while port, domain, extended slot and the
// account lists are still written: the admin list {1} ends empty.
TEST_F(ClientInfoTest, BuiltInConnectionByServerType) {
    struct Case {
        int serverType;
        const char* edition;
        int version;
        bool lists;
    } cases[] = {{0, "", 19, true},  {0, "Dev", 19, true}, {1, "", 29, true}, {1, "tolmar2", 29, true},
                 {2, "", 14, false}, {3, "", 29, true},    {5, "", 77, false}};
    std::vector<std::string> addresses;
    for (const Case& c : cases) {
        g_serverType = c.serverType;
        g_edition = c.edition;
        g_serverAddress = "unchanged";
        g_clientVersion = 77;
        g_serverDomain = "x";
        g_adminAids = {1};
        SetBuiltInConnection();
        EXPECT_EQ(g_serverPort, "6900");
        EXPECT_EQ(g_serverDomain, "");
        EXPECT_TRUE(g_extendedSlot);
        EXPECT_FALSE(g_registrationWeb.empty());
        EXPECT_EQ(g_clientVersion, c.version) << c.serverType;
        EXPECT_EQ(g_adminAids.size(), c.lists ? 45u : 0u) << c.serverType;
        EXPECT_EQ(g_yellowAids.size(), c.lists ? 48u : 0u) << c.serverType;
        addresses.push_back(g_serverAddress);
    }
    // The addresses are in the order of the cases: 0 and 1 differ only by the "Dev" edition, 2 and
    // 3 only by "tolmar2", 4 is server type 2 and 6 is server type 5.
    EXPECT_NE(addresses[0], addresses[1]); // the developer edition's server
    EXPECT_NE(addresses[2], addresses[3]); // the second test server
    EXPECT_EQ(addresses[4], "127.0.0.1");
    EXPECT_EQ(addresses[6], "unchanged");
}

// The count of 3 asks for more pictures than the one on disk, and numbers without a file are left
// out. Pictures named in the configuration are not checked that way: conn.jpg is never written and
// is still listed. The entry's pictures count even though korea's address comes from the built-in
// connection.
TEST_F(ClientInfoTest, EtcInfoLoadingScreens) {
    LoadingFile(1);
    Write("data/etcinfo.txt", "// loading screens\r\nloadingscreen#3#\r\n");
    Config("<clientinfo><servicetype>korea</servicetype><servertype>primary</servertype>"
           "<loading><image>root.jpg</image></loading>"
           "<connection><loading><image>conn.jpg</image></loading></connection></clientinfo>");
    Read();
    // etcinfo replaces the root's images; the entry read afterwards appends its own.
    EXPECT_EQ(g_loadingScreens, (std::vector<std::string>{Ui("loading01.jpg"), Ui("conn.jpg")}));
}

// All twelve files, 00 to 11, exist, so a smaller count comes from the service's own choice and
// not from missing files.
TEST_F(ClientInfoTest, DefaultLoadingScreens) {
    for (int i = 0; i < 12; ++i)
        LoadingFile(i);
    struct Case {
        const char* service;
        size_t count;
    } cases[] = {{"korea", 7},      {"america", 12},  {"china", 4}, {"thai", 8},
                 {"philippine", 8}, {"indonesia", 9}, {"brazil", 1}};
    for (const Case& c : cases) {
        ResetClientInfo();
        plat::codepage::SetCurrent(949); // as at start-up: the folder name is Korean
        Config(std::string("<clientinfo><servicetype>") + c.service +
               "</servicetype><servertype>primary</servertype></clientinfo>");
        Read();
        EXPECT_EQ(g_loadingScreens.size(), c.count) << c.service;
    }
    // Without etcinfo the root's own images count, and no default is added.
    ResetClientInfo();
    Config("<clientinfo><servicetype>korea</servicetype><servertype>primary</servertype>"
           "<loading><image>a.jpg</image></loading></clientinfo>");
    Read();
    EXPECT_EQ(g_loadingScreens, std::vector<std::string>{Ui("a.jpg")});
    // The loading window draws its picture from that list (random order by default).
    EXPECT_EQ(UILoadingWnd::ChooseLoadingPicture(), Ui("a.jpg"));
}

// Fields are separated by #, and map and weather names are stored in lower case. A keyword is
// found even behind an unknown field, as in the third line. The commented line and the one lacking
// a weather name add nothing, and the useless picture counts 0 and abc raise no box.
TEST_F(ClientInfoTest, EtcInfoWeatherAndOtherFields) {
    Write("data/etcinfo.txt", "weather#Velmor.RSW#SNOW#\r\n"
                              "//weather#x#y#\r\n"
                              "unknown#weather#Brinehold.rsw#Sakura#\r\n"
                              "loadingscreen#0#loadingscreen#abc#\r\n"
                              "weather#only#\r\n");
    Read();
    EXPECT_EQ(g_weather.m_entries, (std::vector<std::pair<std::string, std::string>>{
                                    {"velmor.rsw", "snow"}, {"brinehold.rsw", "sakura"}}));
    EXPECT_TRUE(boxes_.empty());
}

// Only event with the value 1 adds an archive; 0, a missing value and a commented line do not. The
// archive list belongs to the process-wide g_fileMgr, so it is emptied before each case to keep
// the counts apart, and once more at the end for later tests.
TEST_F(ClientInfoTest, EtcInfoEventArchive) {
    struct Case {
        const char* text;
        size_t paks;
    } cases[] = {{"event#1#\r\n", 1}, {"event#0#\r\n", 0}, {"event#\r\n", 0}, {"//event#1#\r\n", 0}};
    for (const Case& c : cases) {
        g_fileMgr.RemoveAllPaks();
        Write("data/etcinfo.txt", c.text);
        Read();
        EXPECT_EQ(g_fileMgr.GetPakCount(), c.paks) << c.text;
    }
    g_fileMgr.RemoveAllPaks();
}

// Only the limits are checked, not the exact outcome: whatever the text, the service type stays
// within the table's 0 to 19 and a language object is set. The langtype of -3 tests the lower
// limit, and the version is too large for 32 bits.
TEST_F(ClientInfoTest, MalformedConfigurations) {
    const char* bodies[] = {
        "<clientinfo><servicetype>japan",                      // unclosed: read to the end
        "<clientinfo><connection><address>a</address>",        // no service type
        "<clientinfo></clientinfo><clientinfo><servicetype>x", // second root ignored
        "not xml at all",
        ("<clientinfo><connection><langtype>-3</langtype><version>99999999999</version></connection>"
         "</clientinfo>"),
        "<clientinfo><aid><admin>&</admin></aid>&&&;<<<>>></clientinfo>",
    };
    for (const char* body : bodies) {
        ResetClientInfo();
        Config(body);
        Read();
        EXPECT_GE(g_serviceType, 0) << body;
        EXPECT_LE(g_serviceType, 19) << body;
        EXPECT_NE(g_language, nullptr) << body;
    }
}

// A missing licence gives a placeholder text naming the file. ResetClientInfo drops that text so
// that the new file is seen; without such a reset, a file changed after the text was fetched has
// no effect.
TEST_F(ClientInfoTest, EulaText) {
    Read();
    EXPECT_EQ(GetEulaText(), "No EULA text file. (licence.txt)");
    ResetClientInfo();
    Write("licence.txt", "Terms");
    Read();
    EXPECT_EQ(GetEulaText(), "Terms");
    Write("licence.txt", "Changed");
    EXPECT_EQ(GetEulaText(), "Terms"); // kept for the run
}

// The style asked for takes effect only for services 0, 6, 10 and 12. Both flags start as false in
// each round, so a true left by the round before cannot pass for a result.
TEST_F(ClientInfoTest, NameBalloonStyle) {
    for (int service : {0, 1, 6, 10, 12, 19}) {
        g_serviceType = service;
        g_balloonExtraLines = g_balloonOutline = false;
        SetNameBalloonStyle(true, true);
        bool styled = service == 0 || service == 6 || service == 10 || service == 12;
        EXPECT_EQ(g_balloonExtraLines, styled) << service;
        EXPECT_EQ(g_balloonOutline, styled) << service;
    }
}

// The server type and the edition choose the launcher name. The names are collected in case order:
// primary, tolmar and local differ from one another, the "Dev" edition differs from plain primary,
// and pk shares the name of primary. The update name must differ from the launcher name in each
// case.
TEST_F(ClientInfoTest, LauncherNames) {
    struct Case {
        const char* serverType;
        const char* edition;
    } cases[] = {{"primary", ""}, {"tolmar", ""}, {"local", ""}, {"primary", "Dev"}, {"pk", ""}};
    std::vector<std::string> names;
    for (const Case& c : cases) {
        ResetClientInfo();
        g_edition = c.edition;
        Config(std::string("<clientinfo><servicetype>brazil</servicetype><servertype>") + c.serverType +
               "</servertype></clientinfo>");
        Read();
        names.push_back(g_launcherName);
        EXPECT_NE(g_launcherName, g_launcherUpdateName);
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[0], names[2]);
    EXPECT_NE(names[1], names[2]);
    EXPECT_NE(names[0], names[3]);
    EXPECT_EQ(names[0], names[4]);
}

} // namespace
