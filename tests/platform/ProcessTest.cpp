#include "platform/process/Process.h"

#include <gtest/gtest.h>

TEST(Process, StartsAProgramAndWaitsForItsExitCode) {
    plat::Process p = plat::StartProcess("/bin/sh", {"-c", "exit 7"});
    ASSERT_TRUE(p.IsValid());
    EXPECT_EQ(plat::WaitProcess(p), 7);
    EXPECT_FALSE(p.IsValid());
    plat::Process missing = plat::StartProcess("/nonexistent/program", {});
    EXPECT_EQ(plat::WaitProcess(missing), missing.IsValid() ? 127 : -1);
}

TEST(Process, OpenUrlGoesToTheInstalledHandler) {
    std::vector<std::string> opened;
    plat::SetOpenUrlHandler([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    EXPECT_TRUE(plat::OpenUrl("https://example.org/"));
    plat::SetOpenUrlHandler(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/"});
}

TEST(Process, PhysicalMemoryIsKnown) { EXPECT_GT(plat::PhysicalMemoryBytes(), 0u); }
