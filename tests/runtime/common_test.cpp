/*
 * Pins the constants from runtime/common.h and the starting values of the shared globals, so a
 * changed path, conversion factor or default fails here.
 */
#include <gtest/gtest.h>

#include "runtime/common.h"
#include "runtime/globals.h"

TEST(CommonHeader, ValuesEveryFileSees) {
  EXPECT_EQ(bmp_path, "Resources/bitmaps/");
  EXPECT_EQ(prefs_path, "Output/preferences/");
  EXPECT_EQ(version_string, "Velorn 10.03 Beta 1");
  EXPECT_FLOAT_EQ(nmtomtrs, 1852.0f);
  EXPECT_EQ(ran_nums_05, 316);
  EXPECT_EQ(ran_nums_03, 46);
  EXPECT_EQ(ran_nums_06, 2155);
  EXPECT_EQ(kgstolbh, kgstopph);
  EXPECT_EQ(no_install_name, "Not Yet Scanned");
}

TEST(SharedGlobals, InitialValues) {
  EXPECT_EQ(stls.apt_path, "KSEA");
  EXPECT_TRUE(app_path.empty());
  EXPECT_FALSE(xer.is_open());
  EXPECT_EQ(scratch_array, nullptr);
}
