#pragma once
// A software device on a memory output with a renderer, for windows that compose into textures
// or draw sprites; message boxes are swallowed.
#include "SoftwareScreen.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"

#include <gtest/gtest.h>

class DeviceUiTest : public ::testing::Test {
  protected:
    vel::test::SoftwareScreen screen{64, 64};

    void SetUp() override {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        plat::SetManualClock(true, 100000);
        ASSERT_TRUE(screen.Open());
    }
    void TearDown() override {
        screen.Close();
        g_texMgr.SetImageSource({});
        plat::SetManualClock(false);
        plat::SetMessageBoxHandler(nullptr);
    }
};
