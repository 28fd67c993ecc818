/*
 * Checks the readers of sprite actions, of layer tables and of emblems. Most tests build a file in
 * memory, hand its bytes to the reader and compare fields and accessors, including what the
 * accessors return past the end. The others write files into a scoped client folder and fetch them
 * from the resource manager by name, which also covers the message boxes and the sprite beside an
 * action file. The manager and the message box handler are shared by the whole program, so tests
 * that use them have to put them back afterwards.
 */
#include "res/ActRes.h"
#include "ImageFiles.h"
#include "MessageBoxes.h"
#include "PakFixture.h"
#include "Sprites.h"
#include "file/FileMgr.h"
#include "platform/window/MessageBox.h"
#include "res/EmblemRes.h"
#include "res/ImfRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace vel::test;

namespace {

// Gathers message box texts and starts without paks, so a lookup by name finds what the test
// itself wrote. TearDown unloads the manager, because a resource kept under the same name would
// hide the next test's file, and takes away the handler before boxes is destroyed.
class ActTest : public ::testing::Test {
  protected:
    std::vector<std::string> boxes;
    void SetUp() override {
        vel::test::CollectMessageBoxTexts(boxes);
        g_fileMgr.RemoveAllPaks();
    }
    void TearDown() override {
        InstanceCResMgr().UnloadAll();
        plat::SetMessageBoxHandler(nullptr);
    }
    static bool Load(CActRes& act, const ActFile& f, std::string* why = nullptr,
                     const std::string& spr = "") {
        const auto b = f.Bytes();
        return act.LoadFromMemory(b.data(), b.size(), spr, why);
    }
};

ActClip Clip(int x, int y, int index) {
    ActClip c;
    c.x = x;
    c.y = y;
    c.sprIndex = index;
    return c;
}

TEST_F(ActTest, OldClipsGetDefaultsAndKeepOffsets) {
    ActFile f;
    f.version = 0x101;
    ActMotionDef m;
    m.clips = {Clip(10, -20, 0)};
    f.actions = {{m}};
    CActRes act;
    ASSERT_TRUE(Load(act, f));
    const CSprClip& c = act.GetMotion(0, 0).GetClip(0);
    EXPECT_EQ(c.x, 10);
    EXPECT_EQ(c.y, -20);
    // With channels of at most 255, the sum reaches 1020 only when all four are at their maximum.
    EXPECT_EQ(c.r + c.g + c.b + c.a, 4 * 255);
    EXPECT_EQ(c.zoomx, 1.0f);
    EXPECT_EQ(c.zoomy, 1.0f);
    EXPECT_EQ(c.angle, 0);
    EXPECT_EQ(c.clipType, 0);
    EXPECT_EQ(act.GetMotion(0, 0).m_eventId, -1);
    EXPECT_EQ(act.GetDelay(0), 4.0f);
}

TEST_F(ActTest, EveryVersionReadsItsLayout) {
    // One definition is written in each version. A field must read back from the version that
    // brings it and show its default below that: colour, zoom and type from 0x200, events from
    // 0x201, delays from 0x202, attach points from 0x203.
    for (uint16_t v : {0x100, 0x200, 0x201, 0x202, 0x203, 0x204, 0x205}) {
        ActFile f;
        f.version = v;
        ActMotionDef m;
        ActClip c = Clip(10, -20, -1);
        c.rgba[0] = 1;
        c.rgba[3] = 4;
        c.zoomx = 2.0f;
        c.zoomy = 3.0f;
        c.angle = 45;
        c.type = 1;
        m.clips = {c, c};
        m.eventId = 0;
        m.attach = {{3, 4, 5}};
        f.actions = {{m, m}, {}, {m}};
        f.events = {"atk", "step"};
        f.delays = {1.5f, 2.0f, 3.0f};
        CActRes act;
        std::string why;
        ASSERT_TRUE(Load(act, f, &why)) << std::hex << v << " " << why;
        ASSERT_EQ(act.GetActionCount(), 3);
        EXPECT_EQ(act.GetMotionCount(0), 2);
        EXPECT_EQ(act.GetMotionCount(1), 1); // empty action counts one
        EXPECT_EQ(act.m_maxClipCount, 2);
        // The second clip of the second motion is examined, so a wrong record length in an earlier
        // clip or motion would show up here.
        const CMotion& mo = act.GetMotion(0, 1);
        const CSprClip& got = mo.GetClip(1);
        EXPECT_EQ(got.x, 10);
        EXPECT_EQ(got.clipType, v >= 0x200 ? 1 : 0);
        EXPECT_EQ(got.r, v >= 0x200 ? 1 : 255);
        EXPECT_EQ(got.a, v >= 0x200 ? 4 : 255);
        EXPECT_EQ(got.zoomx, v >= 0x200 ? 2.0f : 1.0f);
        // From 0x200 to 0x203 one stored zoom serves both axes, so zoomy reads 2. From 0x204 on it
        // has a value of its own, 3.
        EXPECT_EQ(got.zoomy, v >= 0x204 ? 3.0f : v >= 0x200 ? 2.0f : 1.0f);
        EXPECT_EQ(mo.m_eventId, v >= 0x201 ? 0 : -1);
        EXPECT_EQ(mo.m_numAttachPoints, v >= 0x203 ? 1 : 0);
        if (v >= 0x203) {
            EXPECT_EQ(mo.m_attachInfo[0].attr, 5);
        }
        EXPECT_EQ(act.GetEventName(1), v >= 0x201 ? "step" : "");
        EXPECT_EQ(act.GetDelay(2), v >= 0x202 ? 3.0f : 4.0f);
    }
}

TEST_F(ActTest, Version205OffsetsUseTheStoredSize) {
    ActFile f;
    ActClip c = Clip(10, -20, 0);
    // Half the stored size, rounded up, is taken off the offset: 31 gives 16 and 10 - 16 = -6; 40
    // gives 20 and -20 - 20 = -40.
    c.width = 31;
    c.height = 40;
    ActMotionDef m;
    m.clips = {c};
    f.actions = {{m}};
    CActRes act;
    ASSERT_TRUE(Load(act, f));
    EXPECT_EQ(act.GetMotion(0, 0).GetClip(0).x, -6);
    EXPECT_EQ(act.GetMotion(0, 0).GetClip(0).y, -40);
}

TEST_F(ActTest, Version204OffsetsUseTheSpriteBesideIt) {
    ScopedClientFolder folder;
    SprFile spr;
    spr.indexed = {PatternImage(31, 40)};
    // Version 0x204 gets the image size from the sprite of the same base name, so this file has to
    // be there before the action file is fetched.
    folder.Write("data/sprite/hero.spr", spr.Bytes());
    ActFile f;
    f.version = 0x204;
    ActClip c = Clip(10, -20, 0);
    // At a zoom of 1 neither the multiplication nor the division in the offset sum would have any
    // effect, and a mistake in them would go unseen.
    c.zoomx = c.zoomy = 2.0f;
    ActMotionDef m;
    m.clips = {c, Clip(3, 3, 7)}; // image 7 does not exist: offsets stay
    f.actions = {{m}};
    folder.Write("data/sprite/hero.act", f.Bytes());
    auto* act = dynamic_cast<CActRes*>(InstanceCResMgr().Get("hero.act"));
    ASSERT_NE(act, nullptr);
    // (10 - 16 * 2) / 2 = -11, (-20 - 20 * 2) / 2 = -30
    EXPECT_EQ(act->GetMotion(0, 0).GetClip(0).x, -11);
    EXPECT_EQ(act->GetMotion(0, 0).GetClip(0).y, -30);
    EXPECT_EQ(act->GetMotion(0, 0).GetClip(1).x, 3);
}

TEST_F(ActTest, AccessorsPastTheEnd) {
    ActFile f;
    ActMotionDef a, b, c;
    a.clips = {Clip(1, 0, 0)};
    b.clips = {Clip(2, 0, 0)};
    c.clips = {Clip(3, 0, 0)};
    f.actions = {{a, b, c}};
    CActRes act;
    ASSERT_TRUE(Load(act, f));
    // Motion 99 of three gives motion 0, which fits both wrapping, as 99 % 3 = 0, and falling back
    // to the first.
    EXPECT_EQ(act.GetMotion(0, 99).GetClip(0).x, act.GetMotion(0, 0).GetClip(0).x);
    EXPECT_EQ(act.GetMotion(5, 0).m_numClips, 0);
    // An unknown action counts one motion, like an empty one, so a caller that divides by the
    // count does not divide by zero.
    EXPECT_EQ(act.GetMotionCount(9), 1);
    EXPECT_EQ(act.GetDelay(9), 4.0f);
    // The motion has one clip, so 1 and -1 lie just outside on either side. Both give a clip whose
    // sprIndex of -1 stands for no image.
    EXPECT_EQ(act.GetMotion(0, 0).GetClip(1).sprIndex, -1);
    EXPECT_EQ(act.GetMotion(0, 0).GetClip(-1).sprIndex, -1);
}

TEST_F(ActTest, ClipListHoldsAtMostAThousand) {
    ActFile f;
    ActMotionDef m;
    for (int i = 0; i < 1003; ++i)
        m.clips.push_back(Clip(i, 0, 0));
    ActMotionDef after;
    after.clips = {Clip(77, 0, 0)};
    f.actions = {{m, after}};
    CActRes act;
    ASSERT_TRUE(Load(act, f));
    const CMotion& mo = act.GetMotion(0, 0);
    // m_numClips keeps the number from the file while the list stops at 1000, so a loop up to
    // m_numClips has to go through GetClip and not index m_sprClips directly.
    EXPECT_EQ(mo.m_numClips, 1003);
    EXPECT_EQ(mo.m_sprClips.size(), 1000u);
    EXPECT_EQ(mo.GetClip(999).x, 999); // a stored size of 0 × 0 leaves offsets
    EXPECT_EQ(mo.GetClip(1001).sprIndex, -1);
    // The surplus records are skipped, so the next motion is read from the right place.
    EXPECT_EQ(act.GetMotion(0, 1).GetClip(0).x, 77);
}

TEST_F(ActTest, CountsThatDoNotFitAreRefused) {
    ActFile good;
    ActMotionDef m;
    m.clips = {Clip(0, 0, 0)};
    m.attach = {{1, 2, 3}};
    good.actions = {{m}};
    good.events = {"x"};
    struct Case {
        const char* name;
        ActFile f;
    };
    std::vector<Case> cases;
    ActFile f = good;
    f.actions[0][0].storedClipCount = 5000;
    cases.push_back({"clip count", f});
    f = good;
    // This is the largest signed 32-bit value; multiplied by a record size in 32 bits it would
    // overflow, and the product could look small enough to fit.
    f.actions[0][0].storedClipCount = 0x7FFFFFFF;
    cases.push_back({"huge clip count", f});
    for (const auto& c : cases) {
        CActRes act;
        std::string why;
        EXPECT_FALSE(Load(act, c.f, &why)) << c.name;
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(act.GetActionCount(), 0);
    }
    // Byte-level damage: every cut of a good file is refused, never read past.
    const auto bytes = good.Bytes();
    // The cuts run from no bytes at all to one byte short, so a good file has no byte at its end
    // that the reader could do without.
    for (size_t n = 0; n < bytes.size(); ++n) {
        CActRes act;
        EXPECT_FALSE(act.LoadFromMemory(bytes.data(), n, "", nullptr)) << n;
    }
    // Motion count and attach count of absurd size.
    auto b = bytes;
    // The four bytes, lowest first, make 0x7FFFFFFF.
    b[16] = 0xFF;
    b[17] = 0xFF;
    b[18] = 0xFF;
    b[19] = 0x7F;
    CActRes act;
    EXPECT_FALSE(act.LoadFromMemory(b.data(), b.size(), "", nullptr));
}

TEST_F(ActTest, MessagesOfTheFileChecks) {
    ScopedClientFolder folder;
    ActFile f;
    f.version = 0x206;
    folder.Write("data/sprite/new.act", f.Bytes());
    // Back to a version that is accepted, so that the signature is the only thing wrong with the
    // second file.
    f.version = 0x205;
    auto b = f.Bytes();
    b[0] = 'Z';
    folder.Write("data/sprite/sig.act", b);
    EXPECT_EQ(InstanceCResMgr().Get("new.act"), nullptr);
    EXPECT_EQ(InstanceCResMgr().Get("sig.act"), nullptr);
    EXPECT_EQ(InstanceCResMgr().Get("gone.act"), nullptr);
    // One box for the version, two for the signature because the path follows in a box of its own,
    // and one for the missing file. The check also guards the indexed reads below.
    ASSERT_GE(boxes.size(), 4u);
    EXPECT_EQ(boxes[0], "Unsupported Version. Content may be corrupted");
    EXPECT_EQ(boxes[1], "Illegal file format");
    EXPECT_EQ(boxes[2], "sprite\\sig.act");
    EXPECT_EQ(boxes[3], "Cannot find File : sprite\\gone.act");
}

TEST(ImfTest, LayersAndOrder) {
    ImfFile f;
    // layer 0 and 1 with order 1 at (action 3, motion 2)
    std::vector<std::vector<std::array<int, 3>>> actions(4, std::vector<std::array<int, 3>>(3, {0, 0, 0}));
    // Each entry holds the order, then the x and y offset.
    actions[3][2] = {1, 5, 6};
    f.layers = {actions, actions};
    f.layers[1][3][2] = {1, 7, 8};
    f.layers[1][0][0] = {0, 0, 0};
    auto b = f.Bytes();
    CImfRes imf;
    ASSERT_TRUE(imf.LoadFromMemory(b.data(), b.size()));
    // Both layers have order 1 at this place, and the lower layer wins.
    EXPECT_EQ(imf.GetLayerAt(1, 3, 2), 0);
    EXPECT_EQ(imf.GetLayerAt(2, 0, 0), -1);
    EXPECT_EQ(imf.GetLayerAt(15, 0, 0), -1);
    // There are three motions, so 3 is past the end and gives -1, just like an order that no layer
    // has.
    EXPECT_EQ(imf.GetLayerAt(1, 3, 3), -1);
    int x, y;
    // The first argument is a layer here, not an order as in GetLayerAt: layer 1 gives 7 and 8,
    // whereas order 1 would lead to layer 0 with 5 and 6.
    imf.GetOffset(1, 3, 2, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    imf.GetOffset(9, 3, 2, x, y);
    // x held 7 from the call before, so the 0 shows that GetOffset also writes its results for a
    // layer that does not exist.
    EXPECT_EQ(x, 0);

    f.version = 1.0f;
    b = f.Bytes();
    CImfRes old;
    EXPECT_FALSE(old.LoadFromMemory(b.data(), b.size()));

    ImfFile many;
    many.version = 1.01f;
    many.layers.assign(16, {});
    b = many.Bytes();
    CImfRes tooMany;
    EXPECT_FALSE(tooMany.LoadFromMemory(b.data(), b.size()));

    ImfFile wide;
    wide.layers = {std::vector<std::vector<std::array<int, 3>>>(105)};
    b = wide.Bytes();
    CImfRes tooWide;
    EXPECT_FALSE(tooWide.LoadFromMemory(b.data(), b.size()));

    b = f.Bytes();
    b[0] = 0;
    // Steps of 7 shift the cut against the alignment of the values, so it falls inside them as
    // well as between them.
    for (size_t n = 12; n + 1 < ImfFile{1.01f, f.layers}.Bytes().size(); n += 7) {
        auto full = ImfFile{1.01f, f.layers}.Bytes();
        CImfRes cut;
        EXPECT_FALSE(cut.LoadFromMemory(full.data(), n)) << n;
    }
}

/// A 24-bit bitmap of one colour (0x00RRGGBB).
std::vector<uint8_t> Bmp24(int w, int h, uint32_t rgb) {
    return imagefiles::Bmp24(w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), rgb));
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& in) {
    // compressBound gives the worst case. compress then puts the real length into n, and the
    // vector is cut to it so that no stray zeros follow the stream.
    uLongf n = compressBound(in.size());
    std::vector<uint8_t> out(n);
    compress(out.data(), &n, in.data(), in.size());
    out.resize(n);
    return out;
}

TEST(EmblemTest, DecodedOrBlankWhite) {
    CEmblemRes e;
    const auto good = Compress(Bmp24(24, 24, 0x102030));
    e.LoadFromMemory(good.data(), good.size());
    ASSERT_EQ(e.m_bitmap.GetWidth(), 24);
    // The bitmap has 24 bits and no alpha, so decoding adds full alpha: 0x102030 becomes
    // 0xFF102030.
    EXPECT_EQ(e.m_bitmap.GetData()[0], 0xFF102030u);

    // None of these yields a 24 x 24 picture, and each has to end as a white image of that size.
    // The last one is small when stored but unpacks to 9000 bytes.
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"32 x 32", Compress(Bmp24(32, 32, 0x102030))},
        {"random", std::vector<uint8_t>(300, 0x5A)},
        {"empty", {}},
        {"too large", std::vector<uint8_t>(9000, 0)},
        {"cut stream", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"fills the buffer", Compress(std::vector<uint8_t>(9000, 'B'))},
    };
    for (const auto& c : cases) {
        CEmblemRes blank;
        blank.LoadFromMemory(c.data.data(), c.data.size());
        ASSERT_EQ(blank.m_bitmap.GetWidth(), 24) << c.name;
        ASSERT_EQ(blank.m_bitmap.GetHeight(), 24) << c.name;
        // Index 575 is the last pixel, so the white fill must reach the end of the image.
        EXPECT_EQ(blank.m_bitmap.GetData()[24 * 24 - 1], 0xFFFFFFFFu) << c.name;
    }
}

TEST(EmblemTest, MissingFileFailsWithoutAMessage) {
    std::vector<std::string> boxes;
    plat::SetMessageBoxHandler([&](const std::string&, const std::string& t, unsigned) {
        boxes.push_back(t);
        return 1;
    });
    ScopedClientFolder folder;
    folder.Write("_tmpEmblem/g1.ebm", Compress(Bmp24(24, 24, 0xFF)));
    auto* e = dynamic_cast<CEmblemRes*>(InstanceCResMgr().Get("g1.ebm"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_bitmap.GetData()[0], 0xFF0000FFu);
    // A missing file gives null, unlike damaged data, which LoadFromMemory turns into the blank
    // image.
    EXPECT_EQ(InstanceCResMgr().Get("g2.ebm"), nullptr);
    InstanceCResMgr().UnloadAll();
    // The handler refers to the local boxes, so it has to go before the function returns.
    plat::SetMessageBoxHandler(nullptr);
    // Boxes about other matters are tolerated; one that names g2 fails the test.
    for (const auto& b : boxes)
        EXPECT_EQ(b.find("g2"), std::string::npos) << b;
}

} // namespace
