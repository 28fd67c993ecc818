// The guild window's pages and the clan window as they reach the screen: the information page with
// its tendency point and three allies, the member page with the heads of its two online members,
// the positions page as the master edits it and as a member reads it, the clan window in a clan
// and out of one.
#include "GuildFixture.h"
#include "WindowPicture.h"

#include "data/tables/ClanInfoMgr.h"
#include "mkclient/ClientData.h"
#include "mkclient/PcData.h"
#include "mkclient/TableScripts.h"
#include "platform/gfx/Gfx.h"
#include "state/GameStateData.h"
#include "state/GameStateSprites.h"
#include "ui/UIRedrawCount.h"

using namespace guildtest;

namespace {

/// The guild fixture drawn through the software device into a screen of one guild page.
class GuildPictureTest : public GuildWndTest {
  protected:
    static constexpr int kScreenW = 400, kScreenH = 317;

    void SetUp() override {
        GuildWndTest::SetUp();
        // The heads and the job names come from the generated folder's files and name tables, those
        // of the Korean folder: the pages draw its double-byte labels.
        languageWas = mkclient::FolderLanguage();
        mkclient::FolderLanguage() = mkclient::Language::Korean;
        for (const mkclient::UiFile& f : mkclient::PcFiles())
            folder.Write(f.path, f.content);
        for (const auto& f : mkclient::DataTableFiles())
            folder.Write(f.path, f.content);
        for (const auto& f : mkclient::GameTableScripts())
            folder.Write(f.path, f.content);
        serverTypeWas = g_serverType;
        g_serverType = 2;
        g_dataState.LoadDataFiles();
        g_spriteState.InstallResourceNames();
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        ASSERT_EQ(g_3dDevice.Init(&output, nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER), 0u);
        g_3dDevice.SetTexelCalibration(false);
        device = g_3dDevice.CreateRenderer();
        g_renderer = device;
        g_windowMgr.SetScreenSize(kScreenW, kScreenH);

        CGuildInfo& g = g_guildInfo;
        g.m_nLevel = 16;
        g.m_nMemberCount = 4;
        g.m_nOnlineCount = 2;
        g.m_nMaxMembers = 40;
        g.m_nAverageLevel = 39;
        g.m_strTerritory = "Eastreach";
        g.m_nExp = 1200;
        g.m_nTributePoints = 650;
        g.m_listPosition = {Position(0, 0x111, 0, "Lantern Master"), Position(1, 0x011, 5, "Lamplighter"),
                            Position(2, 0x100, 10, "Wick Keeper")};
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        g_3dDevice.DestroyRenderer(device);
        g_3dDevice.Release();
        g_serverType = serverTypeWas;
        mkclient::FolderLanguage() = languageWas;
        GuildWndTest::TearDown();
    }
    static CGuildPositionInfo Position(int id, int rights, int share, const char* title) {
        CGuildPositionInfo p;
        p.m_nRanking = p.m_nPositionId = id;
        p.m_strTitle = title;
        p.m_bInvite = (rights & 0x01) != 0;
        p.m_bExpel = (rights & 0x10) != 0;
        p.m_bStorage = (rights & 0x100) != 0;
        p.m_nTaxPercent = share;
        return p;
    }
    /// Four members; Mira (the player) and Bryn online with heads 2 and 4 of the generated folder.
    void FourMembers(int masterChar) {
        CGuildMemberInfo mira = Member(1, "Mira", 1, 42, 1, 0), bryn = Member(2, "Bryn", 1, 38, 1, 1);
        mira.m_nHairStyle = 1;
        bryn.m_nHairStyle = 5;
        Guild({mira, bryn, Member(3, "Aldric", 4, 51, 0, 2), Member(4, "Tova", 2, 27, 0, 1)}, masterChar);
        for (CGuildMemberInfo& m : g_guildInfo.m_listMember)
            m.m_nExp = 100 * m.m_nLevel;
    }
    /// The window made by id at the screen's corner, as the next frame puts it on the screen.
    vel::test::golden::Image Frame(int id) {
        UIWindow* w = g_windowMgr.MakeWindow(id);
        EXPECT_NE(w, nullptr) << id;
        if (!w)
            return {};
        w->Move(0, 0);
        w->InvalidateAll();
        return NextFrame();
    }
    /// The screen after one more frame of the game's loop over the windows.
    vel::test::golden::Image NextFrame() {
        g_renderer->ClearToBackground();
        g_windowMgr.RenderAll();
        g_renderer->DrawScene();
        g_renderer->Flip(false);
        return vel::test::golden::FrameOf(output);
    }
    static ::testing::AssertionResult Matches(const char* name, const vel::test::golden::Image& img) {
        return vel::test::golden::MatchesGolden(std::string("ui/windows/guild/golden/") + name, img,
                                                vel::test::golden::UsedFontFiles());
    }

    plat::gfx::MemoryOutput output{kScreenW, kScreenH};
    CRenderer* device = nullptr;
    int serverTypeWas = 0;
    mkclient::Language languageWas = mkclient::Language::English;
};

TEST_F(GuildPictureTest, InformationPageWithItsTendencyAndThreeAllies) {
    FourMembers(kPlayerChar);
    g_guildInfo.m_nTendencyX = 40;
    g_guildInfo.m_nTendencyY = -60;
    const char* allies[] = {"Velmor Wardens", "Ashgrove Keepers", "Brann's Oath", "Fourth Ally"};
    int id = 78;
    for (const char* name : allies)
        g_guildInfo.m_listRelation.push_back({id++, 0, name});
    g_guildInfo.m_listRelation.push_back({id++, 1, "Ashgrove Raiders"});
    EXPECT_TRUE(Matches("information.png", Frame(60))) << "three allies of four fit their box";
}

TEST_F(GuildPictureTest, MemberPageShowsTheHeadsOfItsOnlineMembers) {
    FourMembers(kPlayerChar);
    EXPECT_TRUE(Matches("members.png", Frame(61)));
    const UIWindow* page = g_windowMgr.GetWindow(61);
    const int drawings = GetRedrawCount(page);
    for (int i = 0; i < 3; ++i) {
        g_windowMgr.ProcessWindows();
        EXPECT_TRUE(Matches("members.png", NextFrame())) << "the heads stay after the first frame";
    }
    EXPECT_EQ(GetRedrawCount(page), drawings) << "the heads show without the page drawn again";
}

TEST_F(GuildPictureTest, PositionsPageAsTheMasterAndAsAMember) {
    for (const bool master : {true, false}) {
        FourMembers(master ? kPlayerChar : 3003);
        EXPECT_TRUE(Matches(master ? "positions_master.png" : "positions_member.png", Frame(62)));
        g_windowMgr.DeleteWindow(59);
        g_windowMgr.ProcessDeadWindows();
    }
}

TEST_F(GuildPictureTest, ClanWindowInAClanAndOutOfOne) {
    ASSERT_TRUE(CClanInfoMgr::CreateInstance());
    for (const bool member : {true, false}) {
        CClanInfoMgr& clan = *g_clanInfoMgr;
        clan.Reset();
        if (member) {
            clan.isMember = true;
            clan.clanId = 3;
            clan.name = "Velmor Clan";
            clan.masterName = "Mira";
            clan.memberCount = 12;
            clan.territoryMap = "velmor.gat";
            clan.relations = {{0, "Tova Clan"}, {1, "Brann Clan"}};
        }
        EXPECT_TRUE(Matches(member ? "clan_member.png" : "clan_outsider.png", Frame(237)));
        g_windowMgr.DeleteWindow(237);
        g_windowMgr.ProcessDeadWindows();
    }
    CClanInfoMgr::DestroyInstance();
}

} // namespace
