#pragma once
// A client folder of its own, recorded message boxes and a manual clock for the map and model
// reader tests.
#include "3dlib/Texture.h"
#include "Maps.h"
#include "MessageBoxes.h"
#include "PakFixture.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vel::test::CollectMessageBoxTexts(boxes);
        plat::SetManualClock(true, 100000);
    }
    void TearDown() override {
        InstanceCResMgr().UnloadAll();
        g_texMgr.DestroyAll();
        plat::SetManualClock(false);
        plat::SetMessageBoxHandler(nullptr);
    }
    void Put(const std::string& rel, const maps::Bytes& bytes) { folder.Write("data/" + rel, bytes); }

    vel::test::ScopedClientFolder folder;
    std::vector<std::string> boxes;
};
