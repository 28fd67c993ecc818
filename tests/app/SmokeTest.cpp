/*
 * Taking VelMain's address makes linking fail without an entry point.
 */
#include "app/WinMain.h"

#include <gtest/gtest.h>

TEST(App, EntryPointLinks) { EXPECT_NE(&VelMain, nullptr); }
