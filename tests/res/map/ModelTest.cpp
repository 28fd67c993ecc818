/*
 * Checks the readers for static models (.rsm) and vertex-animated models (.rsx). TwoNodes and
 * Animated build small valid files, which the tests change, write to the client folder and load
 * directly or through the resource manager. The checks follow a file from its nodes and meshes to
 * the parent links, texture locks and normals, then the differences between versions and the
 * refusal of inconsistent data. The two readers differ after a failure: the static one empties its
 * node list, the animated one keeps the nodes it had finished.
 */
#include "res/Model.h"
#include "MapFixture.h"
#include "platform/text/Codepage.h"
#include "res/AnimModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

// A model with a root called main and a child called door, used for many version and error tests.
// The minor version decides what a reader takes from it, for example whether posKeys reach the
// main node.
maps::RsmFile TwoNodes(uint8_t minor) {
    maps::RsmFile f;
    f.minor = minor;
    f.textures = {"a.bmp", "b.bmp", "c.bmp"};
    maps::RsmNode main;
    // Node slots map to model textures: slot 0 is c.bmp, slot 1 is a.bmp and slot 2 is b.bmp. The
    // child's only slot also names b.bmp, which makes that texture shared.
    main.textures = {2, 0, 1};
    main.faces.resize(3);
    // Faces are stored out of texture order, and attr 100 to 102 marks where each one came from.
    // Sorted by texture they read 101, 102, 100.
    const uint16_t tex[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        main.faces[static_cast<size_t>(i)].tex = tex[i];
        main.faces[static_cast<size_t>(i)].attr = 100 + i;
        main.faces[static_cast<size_t>(i)].smooth = i;
    }
    // Translation row of the node matrix moves every vertex.
    main.matrix[9] = 10.0f;
    main.rotKeys = {{0, {0, 0, 0, 1}}, {100, {0, 1, 0, 0}}};
    maps::RsmNode child;
    child.name = "door";
    child.parent = "main";
    child.textures = {1};
    f.nodes = {main, child};
    f.posKeys = {{0, {1, 2, 3}}, {50, {4, 5, 6}}};
    f.boxes = {maps::RsmBox{}};
    return f;
}

class ModelTest : public MapTest {};

TEST_F(ModelTest, ReadsNodesMeshesTexturesAndTheTree) {
    Put("model/house.rsm", TwoNodes(5).Build());
    auto* m = dynamic_cast<C3dModelRes*>(InstanceCResMgr().Get("house.rsm"));
    ASSERT_NE(m, nullptr);
    // The manager finds the loaded model whatever the case of the file name, while node names
    // below must match exactly.
    EXPECT_EQ(InstanceCResMgr().Get("HOUSE.rsm"), m);
    EXPECT_EQ(m->m_fileName, "model\\house.rsm");
    EXPECT_EQ(m->m_numFrames, 1000);
    EXPECT_EQ(m->m_shadeType, 2);
    ASSERT_EQ(m->m_objectList.size(), 2u);
    C3dModelNode* main = m->FindNode("main");
    C3dModelNode* door = m->FindNode("door");
    ASSERT_TRUE(main && door);
    EXPECT_EQ(m->FindNode("Main"), nullptr);
    EXPECT_EQ(door->m_parent, main);
    EXPECT_EQ(main->m_child, std::vector<C3dModelNode*>{door});
    EXPECT_EQ(main->m_parent, nullptr);
    EXPECT_EQ(m->m_meshList.at("door"), door->m_mesh.get());
    // Faces come out sorted by texture index.
    const auto& faces = main->m_mesh->m_face;
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[0].attr, 101);
    EXPECT_EQ(faces[1].attr, 102);
    EXPECT_EQ(faces[2].attr, 100);
    // The 10 in the translation row is already added to the stored vertex, so code that draws the
    // mesh must not apply it again.
    EXPECT_FLOAT_EQ(main->m_mesh->m_vert[1].x, 11.0f);
    EXPECT_EQ(main->m_mesh->m_faceNormal.size(), 3u);
    // Corner normals are kept per face corner, not per vertex: 3 faces * 3 corners = 9.
    EXPECT_EQ(main->m_mesh->m_cornerNormal.size(), 9u);
    EXPECT_FALSE(main->m_mesh->m_groups[2].empty());
    EXPECT_TRUE(main->m_mesh->m_groups[3].empty());
    ASSERT_EQ(main->NumTextures(), 3);
    EXPECT_EQ(main->m_texture[0]->m_texName, "c.bmp");
    EXPECT_EQ(main->m_texture[0]->m_lockCnt, 1);
    // b.bmp serves both nodes: one lock each.
    EXPECT_EQ(door->m_texture[0]->m_lockCnt, 2);
    // Both nodes hold the same texture object, so a node must give back its own lock rather than
    // destroy the texture.
    EXPECT_EQ(main->m_texture[2], door->m_texture[0]);
    EXPECT_EQ(main->m_rotKeyframes.size(), 2u);
    // At 1.5 the main node gets no position track although TwoNodes fills posKeys; the 1.4 file in
    // the next test does deliver it.
    EXPECT_TRUE(main->m_posKeyframes.empty());
    EXPECT_EQ(m->m_rootObjList, std::vector<std::string>{"main"});
    EXPECT_EQ(main->m_alpha, 255);
    // Unloading drops the texture locks and the textures themselves.
    const size_t before = g_texMgr.Count();
    InstanceCResMgr().Unload(m);
    // The three textures go at once because unloading the model releases the last locks on them.
    EXPECT_EQ(g_texMgr.Count(), before - 3);
}

TEST_F(ModelTest, OldVersionsFormsAndDefaults) {
    // 1.1: 8-byte texture vertices, 20-byte faces.
    maps::RsmFile f = TwoNodes(1);
    Put("v11.rsm", f.Build());
    C3dModelRes r11;
    ASSERT_TRUE(r11.Load("v11.rsm")) << r11.LastError();
    C3dModelNode* main = r11.FindNode("main");
    // The 8-byte form has no room for a colour, so the reader supplies opaque white. The smooth
    // groups 1 and 2 set by TwoNodes likewise read back as 0.
    EXPECT_EQ(main->m_mesh->m_tvert[0].color, 0xFFFFFFFFu);
    for (const face3d& fc : main->m_mesh->m_face)
        EXPECT_EQ(fc.smoothGroup, 0);
    // 1.0 uses the 12- and 24-byte forms.
    Put("v10.rsm", TwoNodes(0).Build());
    C3dModelRes r10;
    ASSERT_TRUE(r10.Load("v10.rsm")) << r10.LastError();
    EXPECT_EQ(r10.FindNode("main")->m_mesh->m_tvert[0].color, 0xFF808080u);
    EXPECT_TRUE(r10.m_volumeBoxList.empty());
    // 1.4: alpha and the main node's position track.
    f = TwoNodes(4);
    f.alpha = 128;
    Put("v14.rsm", f.Build());
    C3dModelRes r14;
    ASSERT_TRUE(r14.Load("v14.rsm"));
    EXPECT_EQ(r14.FindNode("door")->m_alpha, 128);
    // In 1.4 the position track is stored for the whole model and handed to the main node, so door
    // must stay without one.
    ASSERT_EQ(r14.FindNode("main")->m_posKeyframes.size(), 2u);
    EXPECT_FLOAT_EQ(r14.FindNode("main")->m_posKeyframes[1].pz, 6.0f);
    EXPECT_TRUE(r14.FindNode("door")->m_posKeyframes.empty());
    // 1.3 without alpha.
    Put("v13.rsm", TwoNodes(3).Build());
    C3dModelRes r13;
    ASSERT_TRUE(r13.Load("v13.rsm"));
    EXPECT_EQ(r13.m_alpha, 255);
}

TEST_F(ModelTest, VolumeBoxesWidenOnlyFromOneThreeWithFlagZero) {
    struct Case {
        uint8_t minor;
        int32_t flag;
        float x;
    } cases[] = {{3, 0, 13.0f}, {3, 1, 10.0f}, {2, 0, 10.0f}, {5, 0, 13.0f}};
    for (const Case& c : cases) {
        maps::RsmFile f = TwoNodes(c.minor);
        f.boxes[0].flag = c.flag;
        Put("b.rsm", f.Build());
        C3dModelRes r;
        ASSERT_TRUE(r.Load("b.rsm")) << int(c.minor);
        ASSERT_EQ(r.m_volumeBoxList.size(), 1u);
        EXPECT_FLOAT_EQ(r.m_volumeBoxList[0]->m_size.x, c.x);
        EXPECT_FLOAT_EQ(r.m_volumeBoxList[0]->m_size.y, 10.0f);
        EXPECT_FLOAT_EQ(r.m_volumeBoxList[0]->m_size.z, c.x);
    }
}

TEST_F(ModelTest, SignatureAndVersionErrorsShowTheirBoxes) {
    maps::RsmFile f = TwoNodes(5);
    f.signature = "GRSN";
    Put("s.rsm", f.Build());
    C3dModelRes r;
    EXPECT_FALSE(r.Load("s.rsm"));
    f = TwoNodes(6);
    Put("v.rsm", f.Build());
    EXPECT_FALSE(r.Load("v.rsm"));
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         plat::codepage::K("잘못된 포맷의 모델파일임."),
                         plat::codepage::K("지원되지 않는 버젼입니다. 내용물이 깨져있을 수 있습니다")}));
}

TEST_F(ModelTest, InconsistentModelsFailAndHoldNoTextureLocks) {
    struct Case {
        const char* what;
        maps::Bytes bytes;
    };
    std::vector<Case> cases;
    const maps::Bytes whole = TwoNodes(4).Build();
    // Cuts start right after the signature and version, 6 bytes, so the failure comes from the
    // missing contents and not from the header.
    for (size_t cut = 6; cut < whole.size(); cut += 37)
        cases.push_back({"cut", maps::Bytes(whole.begin(), whole.begin() + static_cast<long>(cut))});
    cases.push_back({"last byte", maps::Bytes(whole.begin(), whole.end() - 1)});
    maps::RsmFile f = TwoNodes(5);
    // The model has textures 0 to 2, so 3 is the first index outside. The two face cases likewise
    // point past the end of a table.
    f.nodes[0].textures[1] = 3;
    cases.push_back({"node texture past the model's", f.Build()});
    f = TwoNodes(5);
    f.nodes[0].faces[0].v[2] = 3;
    cases.push_back({"face vertex past the mesh", f.Build()});
    f = TwoNodes(5);
    f.nodes[0].faces[0].t[0] = 9;
    cases.push_back({"face texture vertex past the mesh", f.Build()});
    for (const Case& c : cases) {
        Put("bad.rsm", c.bytes);
        C3dModelRes r;
        EXPECT_FALSE(r.Load("bad.rsm")) << c.what;
        // A failed load must not leave half-built nodes behind, as they would hold texture locks.
        EXPECT_TRUE(r.m_objectList.empty()) << c.what;
    }
    // Every texture a failed load touched can go again.
    g_texMgr.UnloadUnused();
    // Unlocked textures are dropped after a while, so the fixture's manual clock is moved between
    // two sweeps. A lock left by a failed load would keep its texture, and the count would not
    // reach 0.
    plat::AdvanceTime(20000);
    g_texMgr.UnloadUnused();
    EXPECT_EQ(g_texMgr.Count(), 0u);
}

// Normals face the side from which the corners run P0 -> P1 -> P2 clockwise seen from +y;
// group members share a corner only through the same vertex index; a face past the node's
// textures still loads (drawing wraps the index).
TEST_F(ModelTest, NormalsAndTextureIndexesPastTheNode) {
    maps::RsmFile f;
    maps::RsmNode& n = f.nodes[0];
    n.verts = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}};
    n.faces.resize(3);
    // The values are vertex indices, texture vertex indices, texture, attribute and smooth group.
    // The three faces meet at vertices 0 and 1.
    n.faces[0] = {{0, 1, 2}, {0, 1, 2}, 0, 0, 4};
    n.faces[1] = {{0, 4, 1}, {0, 1, 2}, 5, 0, 4};  // in the x-y plane
    n.faces[2] = {{3, 1, 0}, {0, 1, 2}, 0, 0, 36}; // group 36 wraps to 4; vertex 3 sits on 2
    Put("n.rsm", f.Build());
    C3dModelRes r;
    ASSERT_TRUE(r.Load("n.rsm")) << r.LastError();
    const RsmMesh& m = *r.m_objectList[0]->m_mesh;
    ASSERT_EQ(m.m_face.size(), 3u);
    // Sorted by texture: faces 0 and 2 (texture 0) before face 1 (texture 5, past the node's one).
    EXPECT_EQ(m.m_face[2].texidx, 5);
    const auto eq = [](const vector3d& a, float x, float y, float z) {
        return std::fabs(a.x - x) < 1e-6f && std::fabs(a.y - y) < 1e-6f && std::fabs(a.z - z) < 1e-6f;
    };
    // The normal is (P2 - P0) x (P1 - P0). For the first face that is (0,0,1) x (1,0,0) = (0,1,0);
    // swapping the factors would turn the face over.
    EXPECT_TRUE(eq(m.m_faceNormal[0], 0, 1, 0));
    EXPECT_TRUE(eq(m.m_faceNormal[1], 0, -1, 0));
    EXPECT_TRUE(eq(m.m_faceNormal[2], 0, 0, 1));
    // Vertex 0 is used by all three faces of group 4: (0,1,0) + (0,-1,0) + (0,0,1).
    EXPECT_TRUE(eq(m.m_cornerNormal[0], 0, 0, 1));
    // Vertices 2 and 3 lie at one place but are not shared; vertex 4 has one face.
    EXPECT_TRUE(eq(m.m_cornerNormal[2], 0, 1, 0));
    EXPECT_TRUE(eq(m.m_cornerNormal[3], 0, -1, 0));
    EXPECT_TRUE(eq(m.m_cornerNormal[7], 0, 0, 1));
    EXPECT_EQ(m.m_groups[4].size(), 3u);
}

TEST_F(ModelTest, LinksThatWouldLoopOrNameNoNodeAreNotMade) {
    maps::RsmFile f = TwoNodes(5);
    f.nodes[0].parent = "door"; // door's parent is main: main -> door would close a loop
    maps::RsmNode orphan;
    orphan.name = "orphan";
    orphan.parent = "nobody";
    orphan.textures = {0};
    maps::RsmNode self;
    self.name = "self";
    self.parent = "self";
    self.textures = {0};
    f.nodes.push_back(orphan);
    f.nodes.push_back(self);
    f.mainNode = "ghost";
    // Version 1.4 is needed because its position track belongs to a named main node, here one that
    // does not exist.
    f.minor = 4;
    Put("l.rsm", f.Build());
    C3dModelRes r;
    ASSERT_TRUE(r.Load("l.rsm")) << r.LastError();
    // main is linked under door first; door's link to main would then close the loop.
    C3dModelNode* main = r.FindNode("main");
    C3dModelNode* door = r.FindNode("door");
    // Links are made in file order, so the first of two conflicting ones wins. Refusing the second
    // leaves door as a root, and walks down the tree still come to an end.
    EXPECT_EQ(main->m_parent, door);
    EXPECT_EQ(door->m_parent, nullptr);
    // A node with an unknown parent, or with itself as parent, stays in the model as a root
    // instead of failing the load.
    EXPECT_EQ(r.FindNode("orphan")->m_parent, nullptr);
    EXPECT_EQ(r.FindNode("self")->m_parent, nullptr);
    EXPECT_TRUE(r.FindNode("self")->m_child.empty());
    // The position track of a main node the model lacks is dropped.
    for (const auto& n : r.m_objectList)
        EXPECT_TRUE(n->m_posKeyframes.empty());
}

TEST_F(ModelTest, ModelsLoadFromTwoThreadsThroughTheResourceManager) {
    for (int i = 0; i < 8; ++i)
        Put("model/m" + std::to_string(i) + ".rsm", TwoNodes(5).Build());
    // The worker just collects pointers; they are compared after the join, when one thread is
    // left. Null results are stored too, so the count of 24 holds even if a load fails.
    auto worker = [](int start, std::vector<C3dModelRes*>* out) {
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < 8; ++i) {
                // The threads start at names 0 and 3 and wrap at 8, so they begin with different
                // files and later ask for names the other may be loading.
                const std::string name = "m" + std::to_string((start + i) % 8) + ".rsm";
                auto* m = dynamic_cast<C3dModelRes*>(InstanceCResMgr().Get(name.c_str()));
                out->push_back(m);
                if (m)
                    (void)m->FindNode("door");
            }
    };
    // Start-up makes the manager (and registers the types) before the loader thread exists.
    InstanceCResMgr();
    std::vector<C3dModelRes*> a, b;
    std::thread loader(worker, 3, &b);
    worker(0, &a);
    // The join must come before b is read, because the loader thread fills it without a lock.
    loader.join();
    ASSERT_EQ(a.size(), 24u);
    for (C3dModelRes* m : a)
        EXPECT_NE(m, nullptr);
    // One shared resource per name, whichever thread loaded it.
    for (int i = 0; i < 8; ++i) {
        const std::string name = "m" + std::to_string(i) + ".rsm";
        EXPECT_EQ(InstanceCResMgr().Get(name.c_str()), a[static_cast<size_t>(i)]);
    }
    for (C3dModelRes* m : b) {
        ASSERT_NE(m, nullptr);
        EXPECT_NE(std::find(a.begin(), a.end(), m), a.end());
    }
    // Each texture is shared by every model and locked once per node that uses it.
    EXPECT_EQ(a[0]->FindNode("main")->m_texture[1]->m_lockCnt, 8);
}

// ---------------------------------------------------------------- vertex-animated models

maps::RsxFile Animated() {
    maps::RsxFile f;
    f.textures = {"skin.bmp", "eye.bmp"};
    maps::RsxNode child;
    child.name = "arm";
    child.parent = "main";
    // A shared node stores texture vertices for frame 0 alone. The test below finds three there
    // and none in frame 1, so code that draws later frames must go back to the first.
    child.shared = true;
    child.textures = {1, 0};
    f.nodes.push_back(child);
    return f;
}

TEST_F(ModelTest, AnimatedModelFramesAndSharedTextureVertices) {
    Put("model/a.rsx", Animated().Build());
    auto* r = dynamic_cast<C3dAnimModelRes*>(InstanceCResMgr().Get("a.rsx"));
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->m_factor, 2.0f);
    EXPECT_FLOAT_EQ(r->m_vector.z, 3.0f);
    EXPECT_EQ(r->m_levelValue, 77);
    EXPECT_EQ(r->m_modeValue, 1);
    EXPECT_EQ(r->m_numFrames, 2);
    EXPECT_EQ(r->m_thirdValue, 9);
    C3dAnimNode* main = r->FindNode("main");
    C3dAnimNode* arm = r->FindNode("arm");
    ASSERT_TRUE(main && arm);
    EXPECT_EQ(arm->m_parent, main);
    ASSERT_EQ(main->m_frames.size(), 2u);
    EXPECT_FLOAT_EQ(main->m_frames[1].vert[2].z, 3.0f);
    EXPECT_EQ(main->m_frames[1].tvert.size(), 3u);
    EXPECT_EQ(arm->m_frames[0].tvert.size(), 3u);
    EXPECT_TRUE(arm->m_frames[1].tvert.empty());
    EXPECT_EQ(arm->m_faceColor.size(), 3u);
    EXPECT_EQ(arm->m_texture[0]->m_texName, "eye.bmp");
    EXPECT_EQ(arm->m_texture[0]->m_lockCnt, 1);
}

TEST_F(ModelTest, AnimatedHeaderFieldsByVersion) {
    maps::RsxFile f = Animated();
    f.minor = 2;
    Put("a.rsx", f.Build());
    C3dAnimModelRes r;
    ASSERT_TRUE(r.Load("a.rsx"));
    EXPECT_FLOAT_EQ(r.m_factor, 2.0f);
    EXPECT_EQ(r.m_levelValue, 255);
    // Version 2.3 has no factor and falls back to 1.0, though 1.2 above does have one. The major
    // number must be compared too, not just the minor.
    f.major = 2;
    f.minor = 3;
    Put("b.rsx", f.Build());
    C3dAnimModelRes r2;
    ASSERT_TRUE(r2.Load("b.rsx"));
    EXPECT_FLOAT_EQ(r2.m_factor, 1.0f);
    EXPECT_EQ(r2.m_levelValue, 255);
}

TEST_F(ModelTest, AnimatedMarkersAndCountsAreChecked) {
    struct Case {
        const char* what;
        maps::Bytes bytes;
        // The number of nodes left in the list after the failure, which shows how far the reader
        // got. A bad end marker on node 0 gives 1, as that node was already added; a bad face in
        // it gives 0.
        size_t nodesKept;
    };
    std::vector<Case> cases;
    maps::RsxFile f = Animated();
    f.nodes[0].endMarker = 0x12345679;
    cases.push_back({"end marker", f.Build(), 1});
    f = Animated();
    f.nodes[1].startMarker = 0;
    cases.push_back({"start marker", f.Build(), 1});
    f = Animated();
    f.nodes[0].faces[0].v[1] = 3;
    cases.push_back({"face vertex", f.Build(), 0});
    f = Animated();
    f.nodes[0].textures = {2};
    cases.push_back({"texture index", f.Build(), 0});
    f = Animated();
    // main does not share its texture vertices and passes with no frames. arm has no frame 0 to
    // keep the shared ones in, so the load stops there.
    f.frames = 0;
    cases.push_back({"shared vertices without frames", f.Build(), 1});
    const maps::Bytes whole = Animated().Build();
    cases.push_back({"cut", maps::Bytes(whole.begin(), whole.end() - 5), 1});
    {
        // Every node keeps a record per frame, vertices or not: 600 empty nodes of 60000 frames
        // each would ask for 36 million records from a file of 64 KB.
        f = Animated();
        f.frames = 60000;
        maps::RsxNode empty;
        empty.textures.clear();
        empty.vertCount = empty.tvertCount = 0;
        empty.faces.clear();
        // The list has 600 nodes of roughly 100 to 130 bytes, yet 600 * 60000 = 36 million
        // records. The first node is accepted, so the reader must weigh the running total against
        // the file size, not one node alone.
        f.nodes.assign(600, empty);
        const maps::Bytes bytes = f.Build();
        EXPECT_GE(bytes.size(), 60000u);
        EXPECT_LE(bytes.size(), 80000u);
        cases.push_back({"frame records beyond the file's size", bytes, 1});
    }
    for (const Case& c : cases) {
        Put("bad.rsx", c.bytes);
        boxes.clear();
        C3dAnimModelRes r;
        EXPECT_FALSE(r.Load("bad.rsx")) << c.what;
        EXPECT_EQ(boxes, std::vector<std::string>{"data corrupt"}) << c.what;
        EXPECT_EQ(r.m_objectList.size(), c.nodesKept) << c.what;
    }
}

TEST_F(ModelTest, AnimatedShading) {
    Put("a.rsx", Animated().Build());
    C3dAnimModelRes r;
    ASSERT_TRUE(r.Load("a.rsx"));
    C3dAnimNode* main = r.FindNode("main");
    const vector3d light{0, -1, 0}, diffuse{1, 1, 1}, ambient{0, 0, 0};
    // Shade type 0 gives plain white without lighting, and the last argument becomes the top byte:
    // 0x80 makes 0x80FFFFFF.
    r.ShadeNode(main, CMatrix::Identity(), 0, light, diffuse, ambient, 0, 0x80);
    EXPECT_EQ(main->m_faceColor[0], 0x80FFFFFFu);
    // The call named main, yet arm is coloured as well, so shading carries on to the child nodes.
    EXPECT_EQ(r.FindNode("arm")->m_faceColor[2], 0x80FFFFFFu);
    // Frame 1: vertices (1,0,1), (1,1,2), (1,2,3); the texture colours are not 0, so the lit
    // value is scaled to 128.
    r.ShadeNode(main, CMatrix::Identity(), 1, light, diffuse, ambient, 1, 0xFF);
    const uint32_t c = main->m_faceColor[0];
    EXPECT_EQ(c >> 24, 0xFFu);
    EXPECT_LE(c & 0xFF, 128u);
    r.ShadeNode(main, CMatrix::Identity(), 1, light, diffuse, ambient, 2, 0xFF);
    // Type 2 on the same frame must end with the colour that type 1 produced.
    EXPECT_EQ(main->m_faceColor[0], c);
    r.ShadeNode(main, CMatrix::Identity(), 0, light, diffuse, ambient, 7, 0xFF);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Invalid Shade Type", "Invalid Shade Type"}));
    // A frame the node lacks gives white instead of reading past the frames.
    r.ShadeNode(main, CMatrix::Identity(), 9, light, diffuse, ambient, 1, 0x10);
    EXPECT_EQ(main->m_faceColor[1], 0x10FFFFFFu);
}

} // namespace
