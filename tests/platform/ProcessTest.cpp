#include "platform/process/Process.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <vector>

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
    // Anything but a web page is refused before the handler (or the desktop) hears of it.
    for (const char* other : {"file:///etc/passwd", "smb://host/share", "", "https://", "-h", "x http://a"})
        EXPECT_FALSE(plat::OpenUrl(other)) << other;
    plat::SetOpenUrlHandler(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/"});
}

TEST(Process, PhysicalMemoryIsKnown) { EXPECT_GT(plat::PhysicalMemoryBytes(), 0u); }

// A process held to some processors (a CPU set, a container's limit, taskset) counts only those:
// threads sized to the whole machine would queue for them.
TEST(Process, UsableCoresCountsOnlyTheProcessorsTheProcessMayRunOn) {
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(plat::UsableCores(), CPU_COUNT(&all));
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all))
            allowed.push_back(cpu);
    for (size_t want : {size_t{1}, size_t{2}}) {
        if (want > allowed.size())
            continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t i = 0; i < want; ++i)
            CPU_SET(allowed[i], &some);
        ASSERT_EQ(::sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(plat::UsableCores(), static_cast<int>(want));
    }
    ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
}
