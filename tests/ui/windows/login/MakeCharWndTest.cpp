// The character creation dialog made by id: the naming rules and silent refusals, the hair bars,
// turning the preview and the messages the login mode receives.
#include "LoginFixture.h"
#include "MouseInput.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Texture.h"
#include "Sprites.h"
#include "data/tables/WordFilter.h"
#include "mode/CharacterInfo.h"
#include "mode/LoginPackets.h"
#include "res/ResMgr.h"
#include "state/GameStateLogin.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/windows/login/UIMakeCharWnd.h"

namespace {

class MakeChar : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        std::ofstream("data/manner.txt", std::ios::binary) << "grimword#\r\n";
        g_wordFilter.Load("manner.txt");
        m_mode->m_answers[10016] = reinterpret_cast<intptr_t>(m_values);
        g_curCharInfo.Clear();
        g_curCharInfo.Set(CHARACTER_INFO::CHARNUM, 2);
        g_loginState.m_account.accountSex = 1;
    }
    void TearDown() override {
        g_wordFilter.Clear();
        g_curCharInfo.Clear();
        g_loginState.m_account.accountSex = 0;
        LoginFixture::TearDown();
    }
    UIMakeCharWnd* Open() {
        auto* w = dynamic_cast<UIMakeCharWnd*>(g_windowMgr.MakeWindow(4));
        EXPECT_NE(w, nullptr);
        return w;
    }
    /// The message ids of the boxes shown, found by their texts.
    std::vector<int> BoxIds() const {
        std::vector<int> ids;
        for (const std::string& box : m_mode->m_boxes) {
            const std::string text = box.substr(0, box.find('|'));
            int id = -1;
            for (int candidate : {20, 21, 190, 199, 531, 2812})
                if (text == GetMsgString(candidate))
                    id = candidate;
            ids.push_back(id);
        }
        return ids;
    }

    /// Six stats, hair colour, hair style.
    int32_t m_values[8] = {9, 8, 7, 6, 5, 4, 0, 13};
};

} // namespace

TEST_F(MakeChar, NameRulesAndSilentRefusals) {
    const std::string hangul = plat::codepage::K("벨메리아");
    struct Case {
        std::string name;
        int serviceType;
        std::vector<int> boxes;
        std::vector<std::string> sent; // "10005" and "10015" with the name, "10017" with the values
        bool emptied;
    } cases[] = {
        {"ab", 0, {21}, {"10015:ab", "10017:values"}, false},
        {" velmor", 0, {199}, {"10015: velmor", "10017:values"}, false},
        {"grimword ", 0, {20, 199}, {"10015:grimword ", "10017:values"}, false},
        {std::string(24, 'a'), 0, {531}, {}, true},
        {std::string(23, 'a'), 0, {}, {"10005:0", "10015:" + std::string(23, 'a'), "10017:values"}, false},
        {"x<ITEML>y", 0, {2812}, {}, true},
        {"[GMvelmor", 0, {}, {}, false},
        {"a[gmvelmor", 0, {}, {}, false},
        {"ab[Gmvelmor", 0, {}, {}, false},
        {"abc[gmvelmor", 0, {}, {"10005:0", "10015:abc[gmvelmor", "10017:values"}, false},
        {"quorvixfan", 0, {}, {}, false},
        {"the" + plat::codepage::K("쿼빅스"), 0, {}, {}, false},
        {hangul, 1, {190}, {"10015:" + hangul, "10017:values"}, false},
        {hangul, 0, {}, {"10005:0", "10015:" + hangul, "10017:values"}, false},
    };
    m_mode->m_answer = 161;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " on service " + std::to_string(c.serviceType));
        g_serviceType = c.serviceType;
        m_mode->m_log.clear();
        m_mode->m_boxes.clear();
        UIMakeCharWnd* w = Open();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(g_windowMgr.GetFocus(), w->m_nameEdit);
        Type(c.name);
        m_mode->m_log.clear(); // the reads of the creation values and the name buffer
        g_windowMgr.SendEnterToDialog();
        EXPECT_EQ(BoxIds(), c.boxes);
        EXPECT_EQ(m_mode->m_log, c.sent);
        EXPECT_EQ(Posted(w), !c.sent.empty() && c.sent[0] == "10005:0");
        if (c.emptied) {
            EXPECT_EQ(std::string(w->m_nameEdit->GetText()), "");
        }
        g_windowMgr.m_focus = nullptr;
        g_windowMgr.RemoveAllWindows();
    }
}

TEST_F(MakeChar, TheRecordAndTheCreationValuesGoBack) {
    UIMakeCharWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_hairStyle, 14) << "a male character's style 13 becomes 14";
    Type("Velmor");
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // The accepted record is the login mode's own: the creation request is built from it.
    const uint8_t* r = g_curCharInfo.Bytes();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[88])), "Velmor");
    EXPECT_EQ(std::vector<int>(r + 112, r + 118), std::vector<int>({9, 8, 7, 6, 5, 4}));
    EXPECT_EQ(r[118], 2) << "the chosen slot";
    EXPECT_EQ(r[154], 1) << "the account's sex";
    EXPECT_EQ(r[50] | r[51] << 8, 100);
    EXPECT_EQ(r[66] | r[67] << 8, 14);
    EXPECT_EQ(r[72], 1);
    EXPECT_EQ(m_mode->m_values, std::vector<int32_t>({9, 8, 7, 6, 5, 4, 0, 14}));
    const std::vector<uint8_t> request = loginpkt::MakeChar(g_curCharInfo);
    ASSERT_EQ(request.size(), 36u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&request[2])), "Velmor");
    EXPECT_EQ(request[26], 2) << "created in the chosen slot";
    EXPECT_EQ(request[29] | request[30] << 8, 14);
    EXPECT_EQ(request[35], 1);
}

// The style chosen on the bar is the one the creation request carries.
TEST_F(MakeChar, TheStyleBarsChoiceGoesIntoTheCreationRequest) {
    UIMakeCharWnd* w = Open();
    ASSERT_NE(w, nullptr);
    UIScrollBar* bar = w->m_styleBar;
    ASSERT_NE(bar, nullptr);
    // Two presses on the bar's right arrow: style 14 becomes 16.
    for (int i = 0; i < 2; ++i)
        vel::test::ClickAt(bar, bar->m_w - 3, bar->m_h / 2);
    EXPECT_EQ(w->m_stylePos, 15);
    Type("Velmor");
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    const std::vector<uint8_t> request = loginpkt::MakeChar(g_curCharInfo);
    ASSERT_EQ(request.size(), 36u);
    EXPECT_EQ(request[29] | request[30] << 8, 16);
    EXPECT_EQ(m_mode->m_values.back(), 16) << "the login mode keeps the style for the next dialog";
}

TEST_F(MakeChar, HairBarsTurnsAndCancel) {
    UIMakeCharWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_stylePos, 13);
    struct Step {
        bool styleBar;
        int msg, a;
        int result, position;
    } steps[] = {
        {true, 12, 0, 1, 14}, {true, 8, 20, 8, 22}, {true, 12, 0, 0, 22},  {true, 11, 0, -1, 21},
        {false, 12, 0, 1, 1}, {false, 8, 20, 7, 8}, {false, 8, -3, -3, 5}, {false, 8, -9, -5, 0},
    };
    for (const Step& s : steps) {
        UIScrollBar* bar = s.styleBar ? w->m_styleBar : w->m_colourBar;
        EXPECT_EQ(w->SendMsg(bar, s.msg, s.a, 0, 0, 0), s.result);
        EXPECT_EQ(s.styleBar ? w->m_stylePos : w->m_colourPos, s.position);
        EXPECT_EQ(bar->m_position, s.position);
        if (s.styleBar) {
            EXPECT_EQ(w->m_hairStyle, s.position + 1);
        } else {
            EXPECT_EQ(w->m_hairColor, s.position);
            EXPECT_EQ(w->m_newChar[84], s.position) << "the record's hair colour";
        }
    }
    EXPECT_EQ(w->SendMsg(nullptr, 12, 0, 0, 0, 0), 0) << "another sender";

    for (int i = 0; i < 8; ++i)
        w->SendMsg(nullptr, 6, 204, 0, 0, 0);
    EXPECT_EQ(w->m_direction, 0);
    w->SendMsg(nullptr, 6, 203, 0, 0, 0);
    EXPECT_EQ(w->m_direction, 7);

    m_mode->m_log.clear();
    w->SendMsg(nullptr, 6, 162, 0, 0, 0);
    EXPECT_EQ(m_mode->m_log, std::vector<std::string>({"0:10004"}));
    EXPECT_TRUE(Posted(w));
}

namespace {

/// The preview drawn through a software device: sprites, actions and a palette written by the
/// test as loose files.
class MakeCharPreview : public MakeChar {
  protected:
    void SetUp() override {
        MakeChar::SetUp();
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        ASSERT_EQ(g_3dDevice.Init(&m_output, nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER), 0u);
        g_3dDevice.SetTexelCalibration(false);
        m_deviceRenderer = g_3dDevice.CreateRenderer();
        g_renderer = m_deviceRenderer;
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        InstanceCResMgr().UnloadAll();
        g_texMgr.DestroyAll();
        if (m_deviceRenderer)
            g_3dDevice.DestroyRenderer(m_deviceRenderer);
        g_renderer = nullptr;
        g_3dDevice.Release();
        MakeChar::TearDown();
    }
    static void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(std::filesystem::path(rel).parent_path());
        std::ofstream(rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    /// One solid image per sprite; one action per direction with the clips and the neck point.
    static void Layer(const char* name, int size, uint8_t index, int clips, vel::test::ActAttach neck) {
        const vel::test::SquareLayer l = vel::test::MakeSquareLayer(size, index, clips, {neck});
        Write(std::string("data/sprite/") + name + ".spr", l.spr.Bytes());
        Write(std::string("data/sprite/") + name + ".act", l.act.Bytes());
    }
    /// The bounding box {x, y, w, h} of the pixels that pass a test; empty when none does.
    static std::vector<int> Box(UIWindow* w, bool (*match)(uint32_t)) {
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        for (int y = 0; y < w->m_h; ++y)
            for (int x = 0; x < w->m_w; ++x)
                if (match(w->m_dc->GetPixel(x, y) & 0xFFFFFF)) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        return x1 < 0 ? std::vector<int>() : std::vector<int>({x0, y0, x1 - x0 + 1, y1 - y0 + 1});
    }
    static bool Green(uint32_t c) { return (c >> 8 & 0xFF) > 200 && (c >> 16 & 0xFF) < 60; }
    static bool Red(uint32_t c) { return (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) < 60 && (c & 0xFF) < 60; }

    plat::gfx::MemoryOutput m_output{1024, 768};
    CRenderer* m_deviceRenderer = nullptr;
};

} // namespace

TEST_F(MakeCharPreview, TheHeadSitsOnTheNeckPointInItsPalette) {
    // Body: 8 x 8 of index 1, neck point (3, -8); head: clip 1, 4 x 4 of index 2, neck point
    // (-1, 2). Both clips are centred on the standing point (70, 123).
    Layer("preview_body", 8, 1, 1, {3, -8, 1});
    Layer("preview_head", 4, 2, 2, {-1, 2, 1});
    vel::test::PalEntries pal{};
    pal[2] = {250, 0, 0, 0};
    Write("data/palette/preview_head_3.pal", vel::test::PaletteBytes(pal));
    UIMakeCharWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->m_bodyAct = "preview_body.act", w->m_bodySpr = "preview_body.spr";
    w->m_headAct = "preview_head.act", w->m_headSpr = "preview_head.spr";
    w->m_imfName.clear();
    auto draw = [&] {
        w->Invalidate();
        w->DrawTree(false);
    };
    // The test palette's entries 1 and 2 are green: (1, 254, 7) and (2, 253, 14).
    draw();
    // Body 8 x 8 from (70 - 4, 123 - 4); head 4 x 4 from (70 - 2, 123 - 2) moved by the body's neck
    // point less the head's, (3 - -1, -8 - 2): from (72, 111). Together 10 x 16 from (66, 111).
    EXPECT_EQ(Box(w, Green), std::vector<int>({66, 111, 10, 16}));
    EXPECT_TRUE(Box(w, Red).empty());

    // Colour 3: the head in its palette's red.
    w->SendMsg(w->m_colourBar, 8, 3, 0, 0, 0);
    w->m_headPalette = "preview_head_3.pal";
    draw();
    EXPECT_EQ(Box(w, Red), std::vector<int>({72, 111, 4, 4}));
    EXPECT_EQ(Box(w, Green), std::vector<int>({66, 119, 8, 8}));

    // Back to colour 0: the head sprite's own palette again.
    w->SendMsg(w->m_colourBar, 8, -3, 0, 0, 0);
    draw();
    EXPECT_TRUE(Box(w, Red).empty());
    EXPECT_EQ(Box(w, Green), std::vector<int>({66, 111, 10, 16}));
}

TEST_F(MakeCharPreview, TheLayerFileMovesEachLayerByItsOwnOffset) {
    Layer("preview_body", 8, 1, 1, {3, -8, 1});
    Layer("preview_head", 4, 2, 2, {-1, 2, 1});
    vel::test::PalEntries pal{};
    pal[2] = {250, 0, 0, 0};
    Write("data/palette/preview_head_3.pal", vel::test::PaletteBytes(pal));
    // Direction 0, frame 0: the body moved by (2, -1), the head by (-3, 4); other directions stay.
    vel::test::ImfFile imf;
    imf.layers.push_back({{{0, 2, -1}}});
    imf.layers.push_back({{{1, -3, 4}}});
    Write("data/imf/preview.imf", imf.Bytes());
    UIMakeCharWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->m_bodyAct = "preview_body.act", w->m_bodySpr = "preview_body.spr";
    w->m_headAct = "preview_head.act", w->m_headSpr = "preview_head.spr";
    w->SendMsg(w->m_colourBar, 8, 3, 0, 0, 0);
    w->m_headPalette = "preview_head_3.pal";
    struct Case {
        const char* imf;
        std::vector<int> body, head; // green and red boxes {x, y, w, h}
    } cases[] = {
        {"", {66, 119, 8, 8}, {72, 111, 4, 4}},
        {"preview.imf", {68, 118, 8, 8}, {69, 115, 4, 4}},
        {"missing.imf", {66, 119, 8, 8}, {72, 111, 4, 4}},
    };
    for (const Case& c : cases) {
        w->m_imfName = c.imf;
        w->ClearBitmap(0); // the dialog's picture is not in this folder
        w->Invalidate();
        w->DrawTree(false);
        EXPECT_EQ(Box(w, Green), c.body) << "'" << c.imf << "'";
        EXPECT_EQ(Box(w, Red), c.head) << "'" << c.imf << "'";
    }
}
