// The replay folder's listing, the naming of new recordings and the opening of chosen files.
#include "replay/ReplayFileList.h"
#include "ReplayFixture.h"

#include <gtest/gtest.h>

namespace {
using namespace replay_test;

// Runs the replay list against real files in the fixture's working folder. Touch makes empty
// files, Scan turns the folder into entries, and Names reads those entries back through
// GetEntryName. Selection and opening work on the entries of the last Scan, so a test scans after
// touching files and before selecting. Name making needs no Scan, and opening goes on to the
// manager handed over by SetReplayMgr. GoogleTest builds a new fixture object per test, so list,
// manager and selection start fresh each time.
class ReplayFileList : public ReplayTest {
  protected:
    void Touch(const std::string& name) { Store(name, {}); }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        // The loop has no count to go by: it ends at the first null name, which GetEntryName must
        // give for the index just past the last entry.
        for (int i = 0; list.GetEntryName(i); ++i)
            out.emplace_back(list.GetEntryName(i));
        return out;
    }
    CReplayFileList list;
    CReplayMgr mgr;
};

TEST_F(ReplayFileList, ScanListsVrfFilesByNameWithTheirNumbers) {
    // The names are created out of order so that the listing has to sort them. Of the six, b.VRF
    // and note.txt must drop out, which leaves four.
    for (const char* n : {"VelmeriaReplay_0002.vrf", "b.VRF", "a.vrf", "VelmeriaReplay_0001.vrf", "note.txt",
                          "VelmeriaReplay_00x1.vrf"})
        Touch(n);
    // A folder whose name ends like a replay must not turn up as an entry.
    std::filesystem::create_directory(folder.Path() / "Replay" / "dir.vrf");
    // Index 3 would still be valid in the new list of four, so the -1 below shows a reset and not
    // a clamp.
    list.selected = 3;
    EXPECT_TRUE(list.Scan());
    EXPECT_EQ(list.selected, -1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.vrf", "VelmeriaReplay_0001.vrf",
                                                 "VelmeriaReplay_0002.vrf", "VelmeriaReplay_00x1.vrf"}))
        << "sorted without regard to case; the extension compared with it";
    // The number is read from names of the default pattern; other names get 0, and so does 00x1,
    // whose digits are broken by a letter.
    EXPECT_EQ(list.entries[0].number, 0);
    EXPECT_EQ(list.entries[1].number, 1);
    EXPECT_EQ(list.entries[2].number, 2);
    EXPECT_EQ(list.entries[3].number, 0);
    EXPECT_EQ(list.GetEntryName(-1), nullptr);
    EXPECT_EQ(list.GetEntryName(4), nullptr);

    std::filesystem::remove_all(folder.Path() / "Replay");
    EXPECT_TRUE(list.Scan());
    EXPECT_TRUE(list.entries.empty()) << "a missing folder lists nothing";
}

TEST_F(ReplayFileList, SelectClampsToTheList) {
    // True does not promise a usable selection: with no entries the call succeeds and selected
    // stays -1.
    EXPECT_TRUE(list.Select(0));
    EXPECT_EQ(list.selected, -1) << "an empty list";
    Touch("a.vrf");
    Touch("b.vrf");
    list.Scan();
    struct Case {
        int index;
        bool ok;
        int selected;
    };
    // With two entries the index 9 is cut to the last one, 1, and still counts as success; -1 is
    // reported as a failure.
    for (const Case& c : {Case{1, true, 1}, Case{9, true, 1}, Case{0, true, 0}, Case{-1, false, 0}}) {
        EXPECT_EQ(list.Select(c.index), c.ok) << c.index;
        EXPECT_EQ(list.selected, c.selected) << c.index;
    }
}

TEST_F(ReplayFileList, DefaultNamesTakeTheFirstNumberAfterTheRun) {
    // With typed names switched off, MakeFileName builds the numbered name itself.
    list.userDefinedName = 0;
    struct Case {
        std::vector<std::string> existing;
        const char* want;
    };
    // The lowest free number wins, not the highest plus one: with 1 and 3 taken the result is 2,
    // and with just 2 taken it is 1.
    const Case cases[] = {
        {{}, "Replay\\VelmeriaReplay_0001.vrf"},
        {{"VelmeriaReplay_0001.vrf", "VelmeriaReplay_0002.vrf"}, "Replay\\VelmeriaReplay_0003.vrf"},
        {{"VelmeriaReplay_0002.vrf"}, "Replay\\VelmeriaReplay_0001.vrf"},
        {{"VelmeriaReplay_0001.vrf", "VelmeriaReplay_0003.vrf"}, "Replay\\VelmeriaReplay_0002.vrf"},
    };
    for (const Case& c : cases) {
        // The cases share one folder, so files left by the case before would shift the next
        // number.
        for (const auto& e : std::filesystem::directory_iterator(folder.Path() / "Replay"))
            std::filesystem::remove(e.path());
        for (const std::string& n : c.existing)
            Touch(n);
        // No Scan runs after the files are touched, so the taken numbers must come from the folder
        // and not from list.entries.
        EXPECT_EQ(list.MakeFileName(), 1);
        EXPECT_STREQ(list.fileName, c.want);
    }
}

TEST_F(ReplayFileList, TypedNamesAreCheckedAgainstTheFolder) {
    Touch("duel.vrf");
    EXPECT_EQ(list.SetUserFileName(nullptr), nullptr);
    struct Case {
        const char* name;
        bool accepted;
    };
    // The finished path adds "Replay\" and ".vrf", 7 and 4 characters, so 248 typed characters
    // make 259, or 260 with the closing zero.
    const std::string tooLong(249, 'x'), longest(248, 'y');
    const Case cases[] = {
        {"duel", true},          {"..", false},     {"a..b", false},
        {"sub\\x", false},       {"/tmp/x", false}, {tooLong.c_str(), false},
        {longest.c_str(), true},
    };
    for (const Case& c : cases) {
        // An earlier recording's name never stands in for a refused one.
        ASSERT_NE(list.SetUserFileName("earlier"), nullptr);
        EXPECT_EQ(list.SetUserFileName(c.name) != nullptr, c.accepted) << c.name;
        // An accepted name is kept bare; folder and extension are added later by MakeFileName. A
        // refused one leaves the field empty.
        EXPECT_STREQ(list.fileName, c.accepted ? c.name : "") << c.name;
    }
    // The last case left the 248-character name in place, so this builds the longest path allowed.
    EXPECT_EQ(list.MakeFileName(), 1);
    list.SetUserFileName("sub\\x");
    EXPECT_EQ(list.MakeFileName(), 0) << "no name to record under";
    list.SetUserFileName("duel");
    EXPECT_EQ(list.MakeFileName(), -2) << "the name exists";
    EXPECT_STREQ(list.fileName, "");
    // The refusal above emptied fileName, so the name has to be typed again before the next
    // attempt.
    list.SetUserFileName("duel");
    list.repeatedFileCheck = 0;
    EXPECT_EQ(list.MakeFileName(), 1);
    EXPECT_STREQ(list.fileName, "Replay\\duel.vrf");
    list.SetUserFileName("Duel");
    list.repeatedFileCheck = 1;
    EXPECT_EQ(list.MakeFileName(), 1) << "taken names compare with case";
    list.userDefinedName = 0;
    EXPECT_EQ(list.SetUserFileName("duel"), nullptr) << "typed names are off";
}

TEST_F(ReplayFileList, OpenSelectedRecordsOrPlaysThroughTheManager) {
    EXPECT_EQ(list.OpenSelected(replay::kOpenPlay, 0, 0), 0) << "no manager";
    EXPECT_FALSE(list.SetReplayMgr(nullptr));
    ASSERT_TRUE(list.SetReplayMgr(&mgr));
    EXPECT_EQ(list.OpenSelected(replay::kOpenPlay, 0, 0), 0) << "nothing selected";

    list.SetUserFileName("fresh");
    // Recording needs no selection: nothing has been scanned yet, and the file is named from the
    // typed text.
    EXPECT_EQ(list.OpenSelected(replay::kOpenRecord, 5, 0), 1);
    EXPECT_TRUE(mgr.IsOpen());
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Replay" / "fresh.vrf"));
    mgr.Close();

    FileSpec spec;
    spec.records = {{0, Packet(0x73, 11, 1)}};
    Store("good.vrf", BuildFile(spec));
    Touch("junk.vrf");
    list.Scan();
    ASSERT_EQ(Names(), (std::vector<std::string>{"fresh.vrf", "good.vrf", "junk.vrf"}));
    list.Select(1);
    EXPECT_EQ(list.OpenSelected(replay::kOpenPlay, 0, 0), 1);
    EXPECT_STREQ(list.fileName, "Replay\\good.vrf");
    EXPECT_STREQ(mgr.header.charName, "Aldric");
    list.Select(2);
    // junk.vrf is empty and has no key block. The refused open also leaves good.vrf closed, which
    // was open until now.
    EXPECT_EQ(list.OpenSelected(replay::kOpenPlay, 0, 0), 0);
    EXPECT_FALSE(mgr.IsOpen());
}

} // namespace
