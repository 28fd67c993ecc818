// What the guide shows: path cells near the player and the blinking destination marker on the
// ground, the preview's picture and labels, and the text lines of the windows.
#include "NaviGuideFixture.h"

#include "3dlib/Matrix.h"
#include "3dlib/Texture.h"
#include "ImageFiles.h"
#include "platform/text/Codepage.h"
#include "world/Ground.h"

namespace {

/// A ground that keeps the cells the guide draws on it.
class GroundSpy : public C3dGround {
  public:
    // The defaulted comparison lets a whole vector of cells be checked in one EXPECT_EQ: order,
    // count, position, colour and texture name together.
    struct Cell {
        int x, y;
        uint32_t colour;
        std::string texture;
        bool operator==(const Cell&) const = default;
    };
    // Records the call instead of drawing. The matrix and the eight floats are dropped, so no test
    // here covers them; a null texture is kept as an empty name, which makes a missing picture
    // show up as a mismatch.
    void DrawCellQuad(const CMatrix&, int x, int y, uint32_t colour, CTexture* t, const float[8]) override {
        path.push_back({x, y, colour, t ? t->m_texName : ""});
    }
    void DrawCellSquare(const CMatrix&, int x, int y, uint32_t colour, CTexture* t) override {
        marks.push_back({x, y, colour, t ? t->m_texName : ""});
    }
    // Quads go to `path`, squares to `marks`. Both grow with each draw until a test clears them,
    // so a second frame is checked alone only after a clear().
    std::vector<Cell> path, marks;
};

// Expected texture names go through this conversion, while the paths given to folder.Write below
// stay plain UTF-8 literals.
std::string K(const char* utf8) { return plat::codepage::K(utf8); }
// `dir` is the third value of a path cell: the 6 that Path() stores is expected as
// navi_grid1_6.tga.
std::string GridImage(int dir) {
    return K("유저인터페이스\\navigation_interface3\\navi_grid1_") + std::to_string(dir) + ".tga";
}

class Display : public NaviGuideTest {
  protected:
    CNavi_Map* velmor = nullptr;
    GroundSpy* ground = nullptr;
    CMatrix view;

    // The base SetUp has to come first, since the lines after it use the mode and world it
    // provides. The distances in the tests below are counted from the player's cell (5, 5) on this
    // 40 by 40 map.
    void SetUp() override {
        NaviGuideTest::SetUp();
        velmor = Map("velmor", 40, 40);
        Stand("velmor", 5, 5);
        ground = new GroundSpy; // the world deletes it
        mode->m_world->m_ground = ground;
        g_navigationMgr.BindPathFinder();
    }
    /// A straight path along x on row y, guided with the path shown.
    void Path(int fromX, int toX, int y) {
        g_navigationMgr.m_path.cells.clear();
        // Both ends are included: Path(4, 8, 5) makes five cells, Path(5, 6, 5) two.
        for (int x = fromX; x <= toX; ++x)
            g_navigationMgr.m_path.cells.push_back({x, y, 6, 0});
        g_navigationMgr.m_showPath = true;
    }
    /// The clock at a tenth of a second `phase` within its second.
    static void AtPhase(int phase) {
        // 200000 is a whole number of seconds, so phase 3 gives 200350, which is 350 ms into its
        // second. The extra 50 keeps the time in the middle of the tenth, away from its edges.
        plat::SetManualClock(true, 200000 + static_cast<uint32_t>(phase) * 100 + 50);
    }
};

TEST_F(Display, EverySecondPathCellNearThePlayerLightsInTurn) {
    Path(4, 8, 5); // cells 0..4; 1 and 3 are drawn
    AtPhase(1);
    g_navigationMgr.DrawGuidance(view);
    // Cell 1 is (5, 5) and cell 3 is (7, 5). In phase 1 the first is lit and in phase 3 the
    // second; only the top byte of the colour changes, EE for lit and 99 for dim.
    EXPECT_EQ(ground->path, (std::vector<GroundSpy::Cell>{{5, 5, 0xEEFFFFFF, GridImage(6)},
                                                           {7, 5, 0x99FFFFFF, GridImage(6)}}));
    ground->path.clear();
    AtPhase(3);
    g_navigationMgr.DrawGuidance(view);
    EXPECT_EQ(ground->path, (std::vector<GroundSpy::Cell>{{5, 5, 0x99FFFFFF, GridImage(6)},
                                                           {7, 5, 0xEEFFFFFF, GridImage(6)}}));
}

TEST_F(Display, AShortPathDrawsNothingNotEvenTheMarker) {
    g_navigationMgr.SetDestination(velmor, 6, 5);
    // Switched on so that the missing marker below can only come from the length of the path.
    g_navigationMgr.m_showDestMarker = true;
    Path(5, 6, 5);
    g_navigationMgr.DrawGuidance(view);
    EXPECT_TRUE(ground->path.empty());
    EXPECT_TRUE(ground->marks.empty());
    // Three cells: the middle one and the marker.
    Path(5, 7, 5);
    // The spy needs no clear here: the two-cell draw was just shown to leave both lists empty.
    // With cells 5 to 7, only index 1 is drawn as path.
    g_navigationMgr.DrawGuidance(view);
    EXPECT_EQ(ground->path.size(), 1u);
    EXPECT_EQ(ground->marks.size(), 1u);
}

TEST_F(Display, APlayerWhoLeftThePathGetsAFreshOne) {
    Path(20, 30, 30); // every cell more than ten cells from (5, 5)
    // One call both finds that no cell is near and replaces the path, without drawing the new one
    // in the same frame. The search relies on the path finder bound in SetUp.
    g_navigationMgr.DrawGuidance(view);
    EXPECT_TRUE(ground->path.empty());
    const std::vector<CPathCell>& cells = g_navigationMgr.m_path.cells;
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(std::pair(cells.front().x, cells.front().y), std::pair(5, 5)) << "from the player";
    EXPECT_EQ(std::pair(cells.back().x, cells.back().y), std::pair(30, 30)) << "to the old end";
}

TEST_F(Display, TheMarkerTurnsThroughFourFramesNoFasterThanEvery150Ms) {
    g_navigationMgr.SetDestination(velmor, 9, 9);
    g_navigationMgr.m_showDestMarker = true;
    // Reads the digit just before a four-character ending such as ".tga". It needs at least one
    // recorded mark, since back() on an empty vector is undefined.
    const auto frame = [&] {
        const std::string& name = ground->marks.back().texture;
        return name[name.size() - 5] - '0';
    };
    std::vector<int> frames;
    uint32_t now = 300000;
    // Steps of 100 ms against a limit of 150 ms: a change at 300000 is too recent at 300100 and
    // old enough at 300200, so each picture lasts two draws. Starting from 1 the frames run 1 1 2
    // 2 3 3 4 4 1 1 2 2; the checks below hold for another starting frame too.
    for (int i = 0; i < 12; ++i, now += 100) {
        plat::SetManualClock(true, now);
        g_navigationMgr.DrawGuidance(view);
        frames.push_back(frame());
    }
    EXPECT_EQ(ground->marks.back().colour, 0xFFFFFFFFu);
    EXPECT_EQ(std::pair(ground->marks.back().x, ground->marks.back().y), std::pair(9, 9));
    // Every 100 ms a frame: the picture changes every second frame, 1 after 4.
    for (size_t i = 2; i < frames.size(); i += 2) {
        EXPECT_EQ(frames[i], frames[i - 2] % 4 + 1) << i;
        EXPECT_EQ(frames[i - 1], frames[i - 2]) << i;
    }
    // Another map's destination is not marked.
    g_navigationMgr.SetDestination(Map("eastreach"), 9, 9);
    // Without this the earlier marks would still be in the list. The cell stays (9, 9), so the map
    // is all that differs.
    ground->marks.clear();
    g_navigationMgr.DrawGuidance(view);
    EXPECT_TRUE(ground->marks.empty());
}

// The opening bracket counts towards the eleven characters, the closing one does not. 21 letters
// and the opening bracket make 22, exactly two lines, and the last line grows to twelve with its
// bracket; one letter more starts a third line, "u]".
TEST_F(Display, LabelsWrapAtElevenCharactersInBrackets) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"Velmor Inn", {"[Velmor Inn]"}},
        {"Velmor Harbor Lightho", {"[Velmor Har", "bor Lightho]"}},
        {"Velmor Harbor Lighthou", {"[Velmor Har", "bor Lightho", "u]"}},
    };
    for (const Case& c : cases) {
        g_navigationMgr.ClearLabels();
        EXPECT_EQ(g_navigationMgr.AddWrappedLabel(1, 141, 46, c.text), static_cast<int>(c.lines.size()));
        ASSERT_EQ(g_navigationMgr.m_labels.size(), c.lines.size()) << c.text;
        for (size_t k = 0; k < c.lines.size(); ++k) {
            EXPECT_EQ(g_navigationMgr.m_labels[k].text, c.lines[k]) << c.text;
            // Lines are 14 apart going down: 46, 60, 74.
            EXPECT_EQ(g_navigationMgr.m_labels[k].y, 46 + 14 * static_cast<int>(k)) << c.text;
        }
    }
}

TEST_F(Display, ABossMonstersPreviewNamesItsLevelElementRaceAndSize) {
    // Element code 24 (wind, level 1), size 2 (large), race 3 (plant).
    CNavi_Object* toad = g.Monster(velmor, "Marsh Toad", 77, 42, 24 << 16 | 2 << 8 | 3, 301);
    g_navigationMgr.m_routeTarget = NaviSearchResult(3, toad);
    EXPECT_TRUE(g_navigationMgr.BuildPreviewLabels());
    std::vector<std::pair<std::string, uint32_t>> labels;
    for (const NaviLabel& l : g_navigationMgr.m_labels)
        labels.emplace_back(l.text, l.colour);
    EXPECT_EQ(labels, (std::vector<std::pair<std::string, uint32_t>>{
                          {"[Marsh Toad]", 0xDCDCDC},
                          {"Lv. 42", 0xDCDCDC},
                          {FormatMsgText(GetMsgString(2266), {1}), 0xDCDCDC},
                          {GetMsgString(2278), 0xDCDCDC},
                          {GetMsgString(2274), 0xDCDCDC},
                          {GetMsgString(2230), 0xC8C8C8},
                      }));
    // The pairs above hold only text and first colour, so the second colour of the last label is
    // checked by itself.
    EXPECT_EQ(g_navigationMgr.m_labels.back().secondColour, 0x0000FFu);
}

TEST_F(Display, ThePreviewPictureFollowsTheRouteTarget) {
    CNavi_Map* harbor = Map("harbor", 200, 100);
    CNavi_Link* scroll = g.ItemRoute("Harbor Scroll", harbor, 5, 5);
    CNavi_Link* warp = g.Link(velmor, 30, 20, harbor, 1, 1);
    const std::vector<uint32_t> grey(16 * 16, 0x808080u);
    folder.Write("data/texture/유저인터페이스/collection/불의주문서.bmp", imagefiles::Bmp24(16, 16, grey));
    // Only harbor gets a map picture; velmor has none, and its cases must fall back to
    // NoImage.bmp.
    folder.Write("data/texture/유저인터페이스/map/harbor.bmp", imagefiles::Bmp24(16, 16, grey));
    // A test before this one may have asked for these pictures when its folder had none: the
    // texture manager would hand out that missing image again.
    g_texMgr.DestroyAll();
    const std::string noImage = K("유저인터페이스\\navigation_interface\\NoImage.bmp");
    NaviSearchResult cell(0, harbor);
    // Set before the table is built, because the table takes a copy of `cell`. (100, 50) is the
    // middle of the 200 by 100 map: at scale 0.63 x becomes 63, and y, counted up from the
    // picture's lower edge with the map centred, also lands on 63.
    cell.x = 100;
    cell.y = 50;
    struct Case {
        const char* what;
        NaviSearchResult target;
        std::string picture;
        std::pair<int, int> marker;
    } cases[] = {
        {"an item route step", NaviSearchResult(6, static_cast<CNavi_Object*>(scroll)),
         K("유저인터페이스\\collection\\불의주문서.bmp"), {-1, -1}},
        {"a cell of a map with its picture", cell, K("유저인터페이스\\map\\harbor.bmp"), {63, 63}},
        {"a map without its picture", NaviSearchResult(1, velmor), noImage, {-1, -1}},
        {"a warp step on such a map", NaviSearchResult(6, static_cast<CNavi_Object*>(warp)), noImage, {-1, -1}},
    };
    // A marker of (-1, -1) means none. The warp step gets none although it stands on (30, 20), as
    // its map has no picture to mark.
    for (const Case& c : cases) {
        g_navigationMgr.m_routeTarget = c.target;
        EXPECT_TRUE(g_navigationMgr.PreparePreview()) << c.what;
        EXPECT_EQ(g_navigationMgr.m_previewMode, 1) << c.what;
        EXPECT_EQ(g_navigationMgr.m_previewPicture, c.picture) << c.what;
        // An ASSERT, because the next line dereferences the picture.
        ASSERT_NE(g_navigationMgr.PreviewPicture(), nullptr) << c.what;
        EXPECT_EQ(g_navigationMgr.PreviewPicture()->m_texName, c.picture) << c.what;
        EXPECT_EQ(std::pair(g_navigationMgr.m_markerX, g_navigationMgr.m_markerY), c.marker) << c.what;
    }
    // No record: nothing prepared, the mode as it was.
    g_navigationMgr.m_routeTarget = NaviSearchResult();
    EXPECT_FALSE(g_navigationMgr.PreparePreview());
    // The last case left a picture behind; it must not be handed out for a target without a
    // record.
    EXPECT_EQ(g_navigationMgr.PreviewPicture(), nullptr);
}

TEST_F(Display, TextLinesOfTheWindows) {
    CNavi_Map* fields = Map("eastreach");
    g_navigationMgr.SetDestination(fields, 150, 18);
    g_navigationMgr.m_currentTarget = NaviSearchResult(0, fields);
    char buffer[32];
    // Filled with a visible character, so the terminating zero has to come from the call itself.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_TRUE(g_navigationMgr.FormatTargetText(buffer, 10));
    // Nine characters and the terminator use up the 10 bytes: six of the text, then three dots.
    // With 20 the 16 characters fit whole.
    EXPECT_EQ(std::string(buffer), "eastre...") << "16 bytes do not fit 10";
    EXPECT_TRUE(g_navigationMgr.FormatTargetText(buffer, 20));
    EXPECT_EQ(std::string(buffer), "eastreach 150 18");
    EXPECT_FALSE(g_navigationMgr.FormatTargetText(nullptr, 20));

    EXPECT_EQ(g_navigationMgr.GetDestinationText(), K("[목적지] -> ") + "eastreach 150 18");
    EXPECT_EQ(g_navigationMgr.GetDestinationShortText(), ">.eastreach 150 18");
    EXPECT_EQ(g_navigationMgr.GetStepText(), "") << "not guiding";
    // Set directly rather than by starting navigation, so the route is still empty and the step
    // text falls back to the destination.
    g_navigationMgr.m_state = 2;
    EXPECT_EQ(g_navigationMgr.GetStepText(), "eastreach 150 18...");
    EXPECT_EQ(g_navigationMgr.GetStepMapDisplayName(), "The eastreach");
    g_navigationMgr.m_route = {g.Link(velmor, 30, 20, fields, 1, 1)};
    g_navigationMgr.m_currentStep = 0;
    // A step is described by the cell its link stands on, velmor (30, 20), not by the arrival cell
    // (1, 1) on eastreach.
    EXPECT_EQ(g_navigationMgr.GetStepPlainText(), "velmor 30 20");
    // A long map name is cut to what the 50-byte buffer holds.
    g_navigationMgr.SetDestination(Map(std::string(60, 'm')), 0, 0);
    // The full text would be 66 characters: ">.", 60 letters and " 0 0". 49 remain, as the last
    // byte holds the terminator.
    EXPECT_EQ(g_navigationMgr.GetDestinationShortText().size(), 49u);
}

} // namespace

namespace {

TEST_F(Display, DetailCardsOfEachKindOfDestination) {
    CNavi_Map* harbor = Map("harbor");
    // The upper half of the id carries 60 here, and the card gains the line built from messages
    // 2448 and 2450.
    CNavi_Object* toad = g.Monster(harbor, "Marsh Toad", 60 << 16 | 77, 12, 0x010102, 300);
    CNavi_Link* ferry = g.Link(velmor, 30, 20, harbor, 1, 1, 203, "Ferryman");
    // An item route stands on no map, so its card can name only the map it arrives on.
    CNavi_Link* scroll = g.ItemRoute("Harbor Scroll", harbor, 5, 5);
    struct Case {
        const char* what;
        NaviSearchResult target;
        std::vector<std::string> texts;
    } cases[] = {
        {"a monster with many of its kind", NaviSearchResult(3, toad),
         {"[Marsh Toad]", FormatMsgText(GetMsgString(2262), {12}), FormatMsgText(GetMsgString(2263), {0}),
          GetMsgString(2277), GetMsgString(2273),
          FormatMsgText(GetMsgString(2448), {std::string(GetMsgString(2450))}), "[The harbor]"}},
        {"a transport service step", NaviSearchResult(6, static_cast<CNavi_Object*>(ferry)),
         {"[The velmor]", "velmor (30 20)", GetMsgString(2287), FormatMsgText(GetMsgString(2289), {"harbor"})}},
        {"an item route step", NaviSearchResult(6, static_cast<CNavi_Object*>(scroll)),
         {FormatMsgText(GetMsgString(2286), {"The harbor"}), "The harbor", GetMsgString(2287),
          GetMsgString(2288)}},
        {"no record", NaviSearchResult(), {}},
    };
    for (const Case& c : cases) {
        // A stale label ahead of each case: the build has to drop old labels even when there is no
        // record and it returns false.
        g_navigationMgr.AddWrappedLabel(1, 0, 0, "left over");
        EXPECT_EQ(g_navigationMgr.BuildDetailLabels(c.target, 10, 20, 100), c.target.record != nullptr) << c.what;
        std::vector<std::string> texts;
        for (const NaviLabel& l : g_navigationMgr.m_labels)
            texts.push_back(l.text);
        EXPECT_EQ(texts, c.texts) << c.what;
    }
}

} // namespace
