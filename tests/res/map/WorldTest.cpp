/*
 * Loads world files built in memory and compares the public fields with what the builder stored,
 * or with the default where the file's version lacks the field. AllObjects supplies the usual
 * content, Put stores the built bytes under a name, and C3dWorldRes loads them by that name.
 * Between them the tests fix which version brings which field, which versions are refused, and
 * that a failed load leaves neither objects nor a quad tree behind. Message boxes are part of the
 * contract, since a wrong signature and a wrong version have different texts.
 */
#include "res/World.h"
#include "MapFixture.h"
#include "res/WorldScene.h"

#include <cmath>
#include <cstring>

namespace {

// Builds six objects: two models, a light, a sound, an effect and one of type 9, which the reader
// has to pass over. The odd one stands before the effect and the last model, so a reader that
// misjudged it would lose or garble those two.
maps::RswFile AllObjects(uint8_t major, uint8_t minor) {
    maps::RswFile f;
    f.major = major;
    f.minor = minor;
    maps::RswFile::Object model, light, sound, effect, odd;
    light.type = 2;
    sound.type = 3;
    effect.type = 4;
    odd.type = 9;
    f.objects = {model, light, sound, odd, effect, model};
    f.objects.back().model.name = "second";
    return f;
}

class WorldTest : public MapTest {};

TEST_F(WorldTest, NewestVersionReadsEveryFieldAndTheQuadTree) {
    Put("w.rsw", AllObjects(2, 1).Build());
    C3dWorldRes w;
    float light[6] = {};
    // The lambda captures nothing and so reaches only static storage; this pointer leads it to the
    // local array.
    static float* s_light;
    s_light = light;
    g_worldLightHook = [](const float diffuse[3], const float ambient[3]) {
        std::memcpy(s_light, diffuse, 3 * sizeof(float));
        std::memcpy(s_light + 3, ambient, 3 * sizeof(float));
    };
    ASSERT_TRUE(w.Load("w.rsw")) << w.LastError();
    // Unset once the load is done, because a later load would otherwise write through s_light into
    // an array that no longer exists.
    g_worldLightHook = nullptr;
    EXPECT_EQ(w.m_gndFile, "map.gnd");
    EXPECT_EQ(w.m_attrFile, "map.gat");
    EXPECT_EQ(w.m_scrFile, "map.scr");
    EXPECT_FLOAT_EQ(w.m_waterLevel, -3.0f);
    EXPECT_EQ(w.m_waterType, 5);
    EXPECT_FLOAT_EQ(w.m_wavePitch, 40.0f);
    EXPECT_EQ(w.m_waterAnimSpeed, 6);
    EXPECT_EQ(w.m_lightLongitude, 30);
    EXPECT_EQ(w.m_lightLatitude, 60);
    EXPECT_EQ(w.m_groundTop, -100);
    EXPECT_EQ(w.m_groundRight, 200);
    ASSERT_EQ(w.m_objects.size(), 2u);
    EXPECT_EQ(w.m_objects[0]->name, "obj");
    EXPECT_EQ(w.m_objects[0]->modelName, "house.rsm");
    EXPECT_EQ(w.m_objects[0]->animType, 2);
    EXPECT_EQ(w.m_objects[0]->blockType, 1);
    EXPECT_FLOAT_EQ(w.m_objects[0]->animSpeed, 1.5f);
    EXPECT_FLOAT_EQ(w.m_objects[0]->rot.y, 90.0f);
    EXPECT_EQ(w.m_objects[1]->name, "second");
    ASSERT_EQ(w.m_sounds.size(), 1u);
    EXPECT_FLOAT_EQ(w.m_sounds[0]->cycle, 7.0f);
    EXPECT_EQ(w.m_sounds[0]->height, 20);
    ASSERT_EQ(w.m_particles.size(), 1u);
    EXPECT_EQ(w.m_particles[0]->type, 44);
    EXPECT_FLOAT_EQ(w.m_particles[0]->param[3], 4.0f);
    ASSERT_NE(w.m_calcNode, nullptr);
    // Pre-order: root floats 0..11, its first child 12..23, the deepest first leaf 60..71;
    // the last node of the tree holds the last twelve values.
    EXPECT_FLOAT_EQ(w.m_calcNode->m_max.x, 0.0f);
    EXPECT_FLOAT_EQ(w.m_calcNode->m_centre.z, 11.0f);
    EXPECT_FLOAT_EQ(w.m_calcNode->m_children[0]->m_max.x, 12.0f);
    // In pre-order a first child directly follows its parent, so five steps down from the root lie
    // 5 * 12 = 60 floats into the tree.
    const CModelTreeNode* n = w.m_calcNode.get();
    for (int d = 0; d < 5; ++d)
        n = n->m_children[0].get();
    EXPECT_FLOAT_EQ(n->m_max.x, 60.0f);
    EXPECT_EQ(n->m_children[0], nullptr);
    EXPECT_EQ(n->m_parent->m_parent->m_parent->m_parent->m_parent, w.m_calcNode.get());
    n = w.m_calcNode.get();
    for (int d = 0; d < 5; ++d)
        n = n->m_children[3].get();
    // Six levels with four children per node make 1 + 4 + 16 + 64 + 256 + 1024 = 1365 nodes. At
    // twelve floats each, counted from 0, the last value is 16379.
    EXPECT_FLOAT_EQ(n->m_centre.z, 1365.0f * 12 - 1);
    // The scene light hears the diffuse, then the ambient colour.
    EXPECT_FLOAT_EQ(light[0], 0.9f);
    EXPECT_FLOAT_EQ(light[2], 0.7f);
    EXPECT_FLOAT_EQ(light[4], 0.25f);
}

TEST_F(WorldTest, VersionTwoZeroEndsAfterItsObjects) {
    maps::RswFile f = AllObjects(2, 0);
    Put("w.rsw", f.Build());
    C3dWorldRes w;
    ASSERT_TRUE(w.Load("w.rsw"));
    // Version 2.0 carries no tree, so a null root is a normal result of a good load, and code that
    // uses the tree has to allow for it.
    EXPECT_EQ(w.m_calcNode, nullptr);
    EXPECT_FLOAT_EQ(w.m_sounds[0]->cycle, 7.0f);
}

// Version 1.2 lies below every gate of the header, so the defaults must appear instead of the
// builder's values, for example longitude 45 and not 30. Its models also lack name, animation
// type, speed and block type, but they do have the model file name.
TEST_F(WorldTest, OneTwoFileGetsEveryDefault) {
    Put("old.rsw", AllObjects(1, 2).Build());
    C3dWorldRes w;
    ASSERT_TRUE(w.Load("old.rsw")) << w.LastError();
    EXPECT_EQ(w.m_attrFile, "");
    EXPECT_EQ(w.m_scrFile, "map.scr");
    EXPECT_FLOAT_EQ(w.m_waterLevel, 0.0f);
    EXPECT_EQ(w.m_waterType, 0);
    EXPECT_FLOAT_EQ(w.m_waveHeight, 1.0f);
    EXPECT_FLOAT_EQ(w.m_waveSpeed, 2.0f);
    EXPECT_FLOAT_EQ(w.m_wavePitch, 50.0f);
    EXPECT_EQ(w.m_waterAnimSpeed, 3);
    EXPECT_EQ(w.m_lightLongitude, 45);
    EXPECT_EQ(w.m_lightLatitude, 45);
    EXPECT_FLOAT_EQ(w.m_diffuseCol.y, 1.0f);
    EXPECT_FLOAT_EQ(w.m_ambientCol.z, 0.3f);
    EXPECT_EQ(w.m_groundTop, -500);
    EXPECT_EQ(w.m_groundBottom, 500);
    EXPECT_EQ(w.m_groundLeft, -500);
    EXPECT_EQ(w.m_groundRight, 500);
    ASSERT_EQ(w.m_objects.size(), 2u);
    EXPECT_EQ(w.m_objects[0]->name, "");
    EXPECT_EQ(w.m_objects[0]->animType, 0);
    EXPECT_EQ(w.m_objects[0]->blockType, 0);
    EXPECT_FLOAT_EQ(w.m_objects[0]->animSpeed, 1.0f);
    EXPECT_EQ(w.m_objects[0]->modelName, "house.rsm");
    EXPECT_FLOAT_EQ(w.m_sounds[0]->cycle, 4.0f);
}

TEST_F(WorldTest, EachVersionGateReadsItsFieldsOnly) {
    // Gates in order: attribute name 1.4, water level 1.3, waves 1.8, water animation 1.9,
    // light 1.5, dropped value 1.7, bounds 1.6. Every minor of major 1 must read back.
    for (int minor = 0; minor <= 9; ++minor) {
        Put("g.rsw", AllObjects(1, static_cast<uint8_t>(minor)).Build());
        // A new object for each version, so that a value from the round before cannot pass for a
        // default. A gate that is off by one version would shift everything after it, which is why
        // the object counts are checked as well.
        C3dWorldRes w;
        ASSERT_TRUE(w.Load("g.rsw")) << minor;
        EXPECT_EQ(w.m_attrFile, minor >= 4 ? "map.gat" : "") << minor;
        EXPECT_FLOAT_EQ(w.m_waterLevel, minor >= 3 ? -3.0f : 0.0f) << minor;
        EXPECT_EQ(w.m_waterType, minor >= 8 ? 5 : 0) << minor;
        EXPECT_EQ(w.m_waterAnimSpeed, minor >= 9 ? 6 : 3) << minor;
        EXPECT_EQ(w.m_lightLatitude, minor >= 5 ? 60 : 45) << minor;
        EXPECT_EQ(w.m_groundBottom, minor >= 6 ? 100 : 500) << minor;
        EXPECT_EQ(w.m_objects.size(), 2u) << minor;
        EXPECT_EQ(w.m_sounds.size(), 1u) << minor;
        EXPECT_EQ(w.m_particles.size(), 1u) << minor;
    }
}

TEST_F(WorldTest, VersionsAcceptedAndRefused) {
    // Minor numbers under major 0 and 1 may be high, as 0.77 and 1.255 show, while major 2 ends at
    // 2.1.
    struct Case {
        uint8_t major, minor;
        bool ok;
    } cases[] = {{0, 0, true}, {0, 77, true}, {1, 255, true}, {2, 0, true},
                 {2, 1, true}, {2, 2, false}, {3, 0, false}};
    for (const Case& c : cases) {
        maps::RswFile f = AllObjects(c.major, c.minor);
        Put("v.rsw", f.Build());
        boxes.clear();
        C3dWorldRes w;
        // The casts make the stream print numbers; a uint8_t would come out as a character.
        EXPECT_EQ(w.Load("v.rsw"), c.ok) << int(c.major) << "." << int(c.minor);
        if (!c.ok) {
            EXPECT_EQ(boxes, std::vector<std::string>{"C3dWorldRes :: Unsupported Version"});
        }
    }
    maps::RswFile f;
    f.signature = "GRSX";
    Put("s.rsw", f.Build());
    boxes.clear();
    C3dWorldRes w;
    EXPECT_FALSE(w.Load("s.rsw"));
    EXPECT_EQ(boxes, std::vector<std::string>{"Invalid Format"});
}

TEST_F(WorldTest, ModelSpeedsOutsideTheRangeBecomeOne) {
    // A speed is kept when it is above 0 and at most 100, so 100 and 0.25 stay while 0, -2 and 150
    // become 1. NaN is neither too small nor too large in a comparison, so a check for those two
    // cases alone would let it through.
    const float speeds[] = {0.0f, -2.0f, 150.0f, 100.0f, 0.25f, std::nanf("")};
    const float want[] = {1.0f, 1.0f, 1.0f, 100.0f, 0.25f, 1.0f};
    maps::RswFile f;
    f.objects.resize(6);
    for (int i = 0; i < 6; ++i)
        f.objects[static_cast<size_t>(i)].model.animSpeed = speeds[i];
    Put("s.rsw", f.Build());
    C3dWorldRes w;
    ASSERT_TRUE(w.Load("s.rsw"));
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(w.m_objects[static_cast<size_t>(i)]->animSpeed, want[i]) << i;
}

TEST_F(WorldTest, LoadingTwiceKeepsOnlyTheSecondFile) {
    Put("a.rsw", AllObjects(2, 1).Build());
    maps::RswFile b;
    b.objects.resize(1);
    b.objects[0].model.model = "b.rsm";
    Put("b.rsw", b.Build());
    C3dWorldRes w;
    ASSERT_TRUE(w.Load("a.rsw"));
    // The second load has to drop the first file's lists rather than append to them: b.rsw has one
    // model and no sound.
    ASSERT_TRUE(w.Load("b.rsw"));
    ASSERT_EQ(w.m_objects.size(), 1u);
    EXPECT_EQ(w.m_objects[0]->modelName, "b.rsm");
    EXPECT_TRUE(w.m_sounds.empty());
}

TEST_F(WorldTest, LightDirectionFollowsLatitudeAndLongitude) {
    maps::RswFile f;
    f.latitude = 90;
    f.longitude = 0;
    Put("l.rsw", f.Build());
    C3dWorldRes w;
    ASSERT_TRUE(w.Load("l.rsw"));
    // (0, 1, 0) turned 90 degrees about X.
    EXPECT_NEAR(w.m_lightDir.x, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(w.m_lightDir.y), 0.0f, 1e-5f);
    // Only the size of z is checked, so either direction of turn passes. The tolerance covers
    // rounding, since 90 degrees has no exact value in radians.
    EXPECT_NEAR(std::fabs(w.m_lightDir.z), 1.0f, 1e-5f);
}

TEST_F(WorldTest, TruncatedAndInconsistentFilesFail) {
    struct Case {
        const char* what;
        maps::Bytes bytes;
    };
    std::vector<Case> cases;
    const maps::Bytes whole = AllObjects(2, 1).Build();
    // The last cut takes away a single byte, so even the final float of the quad tree has to be
    // complete.
    for (size_t cut : {size_t(5), size_t(100), size_t(250), size_t(400), size_t(700), whole.size() - 1})
        cases.push_back({"cut", maps::Bytes(whole.begin(), whole.begin() + static_cast<long>(cut))});
    maps::RswFile f = AllObjects(2, 0);
    f.countOverride = 1000000;
    cases.push_back({"count past the data", f.Build()});
    cases.push_back({"negative count", {}});
    {
        maps::RswFile n = AllObjects(2, 0);
        n.objects.clear();
        n.countOverride = 0;
        maps::Bytes b = n.Build();
        const int32_t minusOne = -1;
        // A 2.0 file without objects ends with its object count, so overwriting the last four
        // bytes turns that count into -1.
        std::memcpy(b.data() + b.size() - 4, &minusOne, 4);
        cases.back().bytes = b;
    }
    maps::RswFile noTree = AllObjects(2, 1);
    // Version 2.1 requires the tree: the load fails although everything before it is complete.
    noTree.quadTree = false;
    cases.push_back({"no quad tree", noTree.Build()});
    for (const Case& c : cases) {
        Put("bad.rsw", c.bytes);
        C3dWorldRes w;
        EXPECT_FALSE(w.Load("bad.rsw")) << c.what;
        // Objects that were read before the fault was met must be gone too, as with the file that
        // lacks only its last byte.
        EXPECT_TRUE(w.m_objects.empty()) << c.what;
        EXPECT_EQ(w.m_calcNode, nullptr) << c.what;
    }
}

TEST_F(WorldTest, ThroughTheResourceManagerByItsOwnName) {
    Put("login.rsw", AllObjects(2, 1).Build());
    auto* w = dynamic_cast<C3dWorldRes*>(InstanceCResMgr().Get("login.rsw"));
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->GetName(), "login.rsw");
}

} // namespace
