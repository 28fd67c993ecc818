/*
 * Checks how the resource manager finds, caches, reports and unloads resources, using a small text
 * type added after the client's own. A request is lower-cased, translated through the alias table,
 * put under its type's folder and answered from the cache or by one load through CFile. The tests
 * share one manager, so the fixture empties it after each test and drives a manual clock that
 * makes idle times exact. Load and reset counters show whether an answer came from the cache, from
 * a remembered miss or from a real load.
 */
#include "res/ResMgr.h"
#include "PakFixture.h"
#include "file/File.h"
#include "file/FileMgr.h"
#include "file/GPakWriter.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"
#include "res/Res.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

namespace {

using vel::test::ScopedClientFolder;

// A resource type of the tests: the file's text, read through CFile like every reader.
class CTextRes : public CRes {
  public:
    // Makes the blank object that Clone returns, with no extension or folder of its own.
    CTextRes() = default;
    // Used for the prototype alone, which ties the extension to its folder.
    CTextRes(const char* ext, const char* folder) : CRes(ext, folder) {}
    CRes* Clone() override { return new CTextRes; }
    bool Load(const char* fName) override {
        // Counted before the file is opened, so failed attempts show up as well.
        ++s_loads;
        CFile f;
        if (!f.Open(fName, CFile::MODE_READ))
            return false;
        m_text.assign(reinterpret_cast<const char*>(f.GetBuf()), f.GetLength());
        // A file holding exactly "reject" can be opened but fails to load, which lets a test tell
        // a damaged file from a missing one.
        return m_text != "reject";
    }
    void Reset() override { ++s_resets; }
    std::string m_text;
    // The counters run on across tests, so a test notes the value first and compares the
    // difference.
    static inline int s_loads = 0;
    static inline int s_resets = 0;
};

// Registered once, after the client's own types.
CTextRes& TextPrototype() {
    // The function's static is built on the first call only, so calling this from every SetUp adds
    // the type once.
    static CTextRes proto("tst", "tdir\\");
    return proto;
}

class ResMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TextPrototype();
        // Time moves only when a test advances it, and it starts well above the idle limit.
        plat::SetManualClock(true, 100000);
        g_fileMgr.RemoveAllPaks();
        ResourceErrorOutput().Clear();
        // Keeps each reported line for comparison and checks its colour on the way.
        ResourceErrorOutput().SetSink([this](const char* text, uint32_t colour) {
            chat.push_back(text);
            EXPECT_EQ(colour, 0xFFu);
        });
    }
    void TearDown() override {
        // UnloadAll also drops resources a test left locked, so nothing cached reaches the next
        // test.
        mgr().UnloadAll();
        // The sink captures this fixture, so it must be removed before the fixture is destroyed.
        ResourceErrorOutput().SetSink(nullptr);
        g_fileMgr.RemoveAllPaks();
        plat::SetManualClock(false);
    }
    static CResMgr& mgr() { return InstanceCResMgr(); }
    // A failed Get becomes "<null>", so the comparison fails with a readable message instead of a
    // crash. The cast holds only for resources with the tst extension.
    static std::string Text(CRes* r) { return r ? static_cast<CTextRes*>(r)->m_text : "<null>"; }
    // Writes the file only. The aliases change when ReadNameTable is called afterwards.
    void WriteTable(const std::string& table) { folder.Write("data/ResNameTable.txt", table); }

    ScopedClientFolder folder;
    std::vector<std::string> chat;
};

TEST_F(ResMgrTest, RegistryHoldsTheClientTypesInOrder) {
    const char* exts[] = {"act", "rma", "gat", "bmp", "tga", "jpg", "ebm", "str", "gnd",
                          "imf", "rsm", "rsx", "gr2", "pal", "spr", "wav", "rsw"};
    // An index is the place in the order of registration, so a type inserted or moved would shift
    // those after it.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(mgr().GetTypeIndex(exts[i]), i) << exts[i];
    // Extensions are compared exactly here. Lower-casing happens in Get, which is why names in
    // capitals still work there.
    EXPECT_EQ(mgr().GetTypeIndex("SPR"), -1);
    EXPECT_EQ(mgr().GetTypeIndex(""), -1);
    EXPECT_EQ(mgr().GetTypeIndex(nullptr), -1);
    EXPECT_EQ(mgr().GetTypeFolder(11), "model\\");
    EXPECT_EQ(mgr().GetTypeFolder(2), "");
    EXPECT_EQ(mgr().GetTypeIndex("tst"), 17);
}

TEST_F(ResMgrTest, TypesWithoutAReaderLoadNothingAndSaySo) {
    folder.Write("data/sprite/x.spr", "bytes");
    // The file exists but its type cannot load it. The report has three lines: the message, the
    // name with its folder and the name as asked for. IsExist looks only for the file and still
    // says yes.
    EXPECT_EQ(mgr().Get("x.spr"), nullptr);
    EXPECT_EQ(chat, (std::vector<std::string>{"Resource File Loading fail", "sprite\\x.spr", "x.spr"}));
    EXPECT_TRUE(mgr().IsExist("x.spr"));
}

TEST_F(ResMgrTest, NamesAreLowerCasedAndPutUnderTheTypeFolder) {
    folder.Write("data/tdir/x.tst", "x text");
    CRes* a = mgr().Get("TDIR\\X.TST");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Text(a), "x text");
    EXPECT_STREQ(a->GetName(), "tdir\\x.tst");
    EXPECT_EQ(a->GetTypeIndex(), 17);
    // Each spelling leads to the same full name, so the cache keeps one entry and returns the same
    // object.
    EXPECT_EQ(mgr().Get("tdir\\x.tst"), a);
    EXPECT_EQ(mgr().Get("x.tst"), a);
    EXPECT_EQ(mgr().GetByString("X.tst"), a);
    EXPECT_EQ(mgr().GetCachedCount(), 1u);
    // A null name, a name without an extension and an unknown extension give null without any
    // report, unlike a file that fails to load.
    EXPECT_EQ(mgr().Get(nullptr), nullptr);
    EXPECT_EQ(mgr().Get("noext"), nullptr);
    EXPECT_EQ(mgr().Get("file.unknown"), nullptr);
    EXPECT_TRUE(chat.empty());
}

TEST_F(ResMgrTest, ResourcesComeFromArchivesToo) {
    // The file exists only inside the archive, so finding it proves that the lookup goes through
    // the file manager.
    CGPakWriter w(0x101);
    w.Add("data\\tdir\\p.tst", "packed", 1);
    folder.Write("data.qpk", w.Build());
    ASSERT_TRUE(g_fileMgr.AddPak("data.qpk"));
    EXPECT_EQ(Text(mgr().Get("p.tst")), "packed");
    EXPECT_TRUE(mgr().IsExistByString("P.TST"));
    EXPECT_FALSE(mgr().IsExist("q.tst"));
    EXPECT_FALSE(mgr().IsExist("q.nope"));
    EXPECT_FALSE(mgr().IsExist(nullptr));
}

TEST_F(ResMgrTest, AliasesTranslateRequestedNames) {
    // Names and targets are split at '#', so split.tst takes its target from the next line. For
    // a.tst, listed twice, the first target wins. The entry nohash.tst ends up with no
    // translation.
    WriteTable("// comment line\r\nx.tst#y.tst#\r\na.tst#b.tst#\r\na.tst#c.tst#\r\nup.tst#Tdir\\Y.tst#\r\n"
               "split.tst#\r\ny.tst#\r\nnohash.tst\r\n#\r\n");
    folder.Write("data/tdir/y.tst", "y text");
    folder.Write("data/tdir/b.tst", "b text");
    folder.Write("data/tdir/tdir/y.tst", "doubled folder");
    mgr().ReadNameTable();
    EXPECT_EQ(mgr().GetRealName("a.tst"), "b.tst");
    EXPECT_EQ(mgr().GetRealName("split.tst"), "y.tst");
    EXPECT_EQ(mgr().GetRealName("nohash.tst"), "nohash.tst");
    CRes* x = mgr().Get("x.tst");
    ASSERT_NE(x, nullptr);
    // The object is cached under its target's name, so asking for y.tst directly finds the same
    // one.
    EXPECT_STREQ(x->GetName(), "tdir\\y.tst");
    EXPECT_EQ(mgr().Get("y.tst"), x);
    EXPECT_EQ(Text(mgr().Get("a.tst")), "b text");
    // The folder comparison is exact, so a target in capitals gets the folder twice.
    EXPECT_EQ(Text(mgr().Get("up.tst")), "doubled folder");
    // IsExist does not consult the aliases.
    EXPECT_FALSE(mgr().IsExist("a.tst"));
}

TEST_F(ResMgrTest, AliasesOfNamesWithAnAtSign) {
    WriteTable("ae@x.tst#target.tst#\r\nmap01.gat#map02.gat#\r\nodd.gat#nogat.txt#\r\n");
    mgr().ReadNameTable();
    // The three characters before the one ahead of the last '@' are dropped for the second try.
    EXPECT_EQ(mgr().GetRealName("abcde@x.tst"), "target.tst");
    // Only two characters stand before the c here, too few to drop three, so the name comes back
    // unchanged.
    EXPECT_EQ(mgr().GetRealName("abc@x.tst"), "abc@x.tst");
    // Map names are looked up with .gat added and returned without it. The target of odd.gat does
    // not end in .gat, so the map keeps its own name.
    EXPECT_EQ(mgr().GetRealMapName("map01"), "map02");
    EXPECT_EQ(mgr().GetRealMapName("velmor"), "velmor");
    EXPECT_EQ(mgr().GetRealMapName("odd"), "odd");
}

TEST_F(ResMgrTest, MissingTableLeavesNoAliases) {
    WriteTable("x.tst#y.tst#");
    mgr().ReadNameTable();
    EXPECT_EQ(mgr().GetRealName("x.tst"), "y.tst");
    // Reading an empty table also forgets the aliases of the table read before.
    folder.Write("data/ResNameTable.txt", "");
    mgr().ReadNameTable();
    EXPECT_EQ(mgr().GetRealName("x.tst"), "x.tst");
}

TEST_F(ResMgrTest, FailedLoadsAreReportedOncePerName) {
    folder.Write("data/tdir/bad.tst", "reject");
    const int loads = CTextRes::s_loads;
    EXPECT_EQ(mgr().Get("bad.tst"), nullptr);
    EXPECT_EQ(mgr().Get("bad.tst"), nullptr);
    // A file that exists but fails to load is tried again on each request, while its report
    // appears only once.
    EXPECT_EQ(CTextRes::s_loads, loads + 2);
    EXPECT_EQ(chat, (std::vector<std::string>{"Resource File Loading fail", "tdir\\bad.tst", "bad.tst"}));
    chat.clear();
    EXPECT_EQ(mgr().Get("missing.tst"), nullptr);
    EXPECT_EQ(chat.size(), 3u);
    chat.clear();
    // A damaged emblem loads as a blank one; a missing one fails without a report.
    folder.Write("data/../_tmpEmblem/e.ebm", "reject");
    EXPECT_NE(mgr().Get("e.EBM"), nullptr);
    EXPECT_EQ(mgr().Get("gone.EBM"), nullptr);
    EXPECT_TRUE(chat.empty());
    // A name of 304 characters gives null as well.
    EXPECT_EQ(mgr().Get((std::string(300, 'a') + ".tst").c_str()), nullptr);
}

// A frame asks for the same missing pieces again and again: the folder is searched once, and
// again only after something that can make the file appear.
TEST_F(ResMgrTest, AMissingFileIsSoughtOnceUntilTheFilesCanHaveChanged) {
    const std::string dir = folder.Path();
    // A file put there behind the file layer's back (another program), seen only after a change.
    auto quietly = [&](const std::string& name) {
        std::ofstream(dir + "/data/tdir/" + name, std::ios::binary) << "arrived";
    };
    struct Case {
        const char* name;
        // When false, the change itself brings the file in through the file layer or an archive.
        bool quiet; // the file arrives unannounced before the change
        std::function<void(const std::string&)> change;
    };
    const Case cases[] = {
        {"written.tst", false,
         [&](const std::string& n) { plat::fs::WriteFileAtomic("data/tdir/" + n, "arrived", 7); }},
        {"packed.tst", false,
         [&](const std::string& n) {
             CGPakWriter w(0x101);
             w.Add("data\\tdir\\" + n, "arrived", 1);
             folder.Write(n + ".qpk", w.Build());
             ASSERT_TRUE(g_fileMgr.AddPak((n + ".qpk").c_str()));
         }},
        {"folder.tst", true, [&](const std::string&) { plat::fs::SetCurrentFolder(dir); }},
        {"unused.tst", true, [&](const std::string&) { mgr().UnloadUnused(); }},
        {"type.tst", true, [&](const std::string&) { mgr().UnloadType("tst"); }},
        {"unlocked.tst", true, [&](const std::string&) { mgr().UnloadAllUnlocked(); }},
    };
    // This also makes sure data/tdir exists, since the stream in quietly creates no folders.
    folder.Write("data/tdir/present.tst", "present");
    for (const Case& c : cases) {
        chat.clear();
        const int loads = CTextRes::s_loads;
        EXPECT_EQ(mgr().Get(c.name), nullptr) << c.name;
        EXPECT_EQ(mgr().Get(c.name), nullptr) << c.name;
        if (c.quiet) {
            quietly(c.name);
            // The file is on disk by now, yet the remembered miss still answers.
            EXPECT_EQ(mgr().Get(c.name), nullptr) << c.name;
        }
        // Only the first request reached Load. The later ones were answered from the remembered
        // miss.
        EXPECT_EQ(CTextRes::s_loads, loads + 1) << c.name;
        // Reported once, as every failed name is.
        EXPECT_EQ(chat, (std::vector<std::string>{"Resource File Loading fail", std::string("tdir\\") + c.name,
                                                  c.name}));
        c.change(c.name);
        CRes* res = mgr().Get(c.name);
        ASSERT_NE(res, nullptr) << c.name;
        EXPECT_EQ(Text(res), "arrived");
    }
    // What IsExist found missing is remembered alike, for both questions.
    EXPECT_FALSE(mgr().IsExist("asked.tst"));
    quietly("asked.tst");
    EXPECT_FALSE(mgr().IsExist("asked.tst"));
    const int loads = CTextRes::s_loads;
    // Get relies on the miss that IsExist noted, so Load is not called at all.
    EXPECT_EQ(mgr().Get("asked.tst"), nullptr);
    EXPECT_EQ(CTextRes::s_loads, loads);
    plat::fs::NoteFolderChange();
    EXPECT_TRUE(mgr().IsExist("asked.tst"));
    EXPECT_EQ(Text(mgr().Get("asked.tst")), "arrived");
}

TEST_F(ResMgrTest, LockedResourcesSurviveUnloading) {
    folder.Write("data/tdir/a.tst", "a");
    folder.Write("data/tdir/b.tst", "b");
    CRes* a = mgr().Get("a.tst");
    CRes* b = mgr().Get("b.tst");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Lock(), 1);
    // Drops b and keeps the locked a. The pointer b must not be used after this.
    mgr().UnloadType("tst");
    EXPECT_EQ(mgr().GetCachedCount(), 1u);
    // 20 s is past the idle limit, so only the lock keeps a in the cache.
    plat::AdvanceTime(20000);
    mgr().UnloadUnused();
    mgr().UnloadAllUnlocked();
    // This lookup also renews the time of last use, from which the next waits are counted.
    EXPECT_EQ(mgr().Get("a.tst"), a);
    a->Unlock();
    EXPECT_EQ(a->GetLockCount(), 0);
    plat::AdvanceTime(14000);
    mgr().UnloadUnused();
    EXPECT_EQ(mgr().GetCachedCount(), 1u);
    // Now 16 s have passed since the last use. The resource survived 14 s, so the limit lies
    // between the two.
    plat::AdvanceTime(2000);
    const int resets = CTextRes::s_resets;
    mgr().UnloadUnused();
    EXPECT_EQ(mgr().GetCachedCount(), 0u);
    EXPECT_EQ(CTextRes::s_resets, resets + 1);
}

TEST_F(ResMgrTest, LookupsKeepResourcesAlive) {
    folder.Write("data/tdir/a.tst", "a");
    folder.Write("data/tdir/b.tst", "b");
    CRes* a = mgr().Get("a.tst");
    mgr().Get("b.tst");
    plat::AdvanceTime(2000);
    EXPECT_EQ(mgr().Get("a.tst"), a);
    plat::AdvanceTime(14000);
    // b was last used 16 s ago, a 14 s ago.
    mgr().UnloadUnused();
    EXPECT_EQ(mgr().GetCachedCount(), 1u);
    // IsExist counts as a use too. The last Get is 28 s old at the next unloading, yet a stays
    // because this call was only 14 s before.
    EXPECT_TRUE(mgr().IsExist("a.tst"));
    plat::AdvanceTime(14000);
    mgr().UnloadUnused();
    EXPECT_EQ(mgr().GetCachedCount(), 1u);
}

TEST_F(ResMgrTest, UnloadDropsOneResourceWhateverItsLock) {
    folder.Write("data/tdir/a.tst", "a");
    CRes* a = mgr().Get("a.tst");
    ASSERT_NE(a, nullptr);
    a->Lock();
    // It was never cached, so unloading it changes nothing, and neither does null.
    CTextRes stranger;
    mgr().Unload(&stranger);
    mgr().Unload(nullptr);
    EXPECT_EQ(mgr().GetCachedCount(), 1u);
    // Unload ignores the lock and ends the object's life, so a is not used again and the next Get
    // loads afresh.
    mgr().Unload(a);
    EXPECT_EQ(mgr().GetCachedCount(), 0u);
    CRes* again = mgr().Get("a.tst");
    ASSERT_NE(again, nullptr);
    again->Lock();
    mgr().UnloadAll();
    EXPECT_EQ(mgr().GetCachedCount(), 0u);
}

} // namespace

namespace {

// The loader thread and the main thread ask for the same names: one load, one object.
TEST_F(ResMgrTest, ParallelGetsShareOneLoad) {
    for (int i = 0; i < 8; ++i)
        folder.Write("data/tdir/m" + std::to_string(i) + ".tst", "model " + std::to_string(i));
    const int loads = CTextRes::s_loads;
    // Each thread fills its own list, so the lists need no lock, and they are compared only after
    // both joins.
    std::vector<CRes*> seen[2];
    auto worker = [&](int t) {
        for (int k = 0; k < 200; ++k)
            seen[t].push_back(mgr().Get(("m" + std::to_string(k % 8) + ".tst").c_str()));
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    // 400 requests for 8 names must cost 8 loads, even when both threads ask for a name that is
    // not loaded yet.
    EXPECT_EQ(CTextRes::s_loads, loads + 8);
    for (int k = 0; k < 200; ++k) {
        ASSERT_NE(seen[0][k], nullptr);
        EXPECT_EQ(seen[0][k], seen[1][k]);
    }
}

} // namespace

namespace {

TEST_F(ResMgrTest, IdleTimeSurvivesAYoungOrWrappingClock) {
    folder.Write("data/tdir/a.tst", "a");
    // From 1000 the clock reads 11000 at the first check, less than the idle limit itself. From
    // 0xFFFFF000 it wraps after 4096 ms and reads 5904. The age must come out as 10000 in both
    // cases, then as 16000.
    for (uint32_t start : {1000u, 0xFFFFF000u}) {
        plat::SetTime(start);
        ASSERT_NE(mgr().Get("a.tst"), nullptr);
        plat::AdvanceTime(10000);
        mgr().UnloadUnused();
        EXPECT_EQ(mgr().GetCachedCount(), 1u) << start;
        plat::AdvanceTime(6000);
        mgr().UnloadUnused();
        EXPECT_EQ(mgr().GetCachedCount(), 0u) << start;
    }
}

} // namespace
