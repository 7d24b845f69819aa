/*
 * Builds a temporary program folder for each row of the table, then checks which assets path
 * app::AssetsFor returns for the program in it. A real folder beside the program wins, an
 * installed data folder comes next, and with neither the path beside the program is still the
 * answer.
 */
#include "app/AssetsLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// A program folder as the build tree or the install step lays it out, and where its assets must be found.
struct LayoutCase {
  const char* name;
  bool assetsBeside;
  bool installedData;
  bool assetsBesideIsFile;
  bool expectInstalled;
};

class AssetsLocation : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AssetsLocation, PrefersTheBuildTreeThenTheInstalledDataFolder) {
  const LayoutCase& c = GetParam();
  const TestFolder root;
  const fs::path bin = root.Path() / "prefix" / "bin";
  fs::create_directories(bin);
  const fs::path exe = bin / "fruitlink";
  std::ofstream(exe) << "program";
  const fs::path beside = bin / "assets";
  // Path equality compares spelling, not the folder on disk, so any ".." from the join is folded
  // away here and the expected path is the normalised one.
  const fs::path installed = (bin / FRUITLINK_INSTALLED_ASSETS).lexically_normal();
  if (c.assetsBeside)
    fs::create_directories(beside);
  // This uses the same path as the folder above, so a row sets at most one of the two flags.
  if (c.assetsBesideIsFile)
    std::ofstream(beside) << "not a folder";
  if (c.installedData)
    fs::create_directories(installed);

  EXPECT_EQ(app::AssetsFor(exe), c.expectInstalled ? installed : beside);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetsLocation,
    ::testing::Values(LayoutCase{"BuildTree", true, false, false, false},
                      LayoutCase{"Installed", false, true, false, true},
                      LayoutCase{"BuildTreeWinsOverInstalled", true, true, false, false},
                      LayoutCase{"NeitherNamesTheBuildTreeFolder", false, false, false, false},
                      LayoutCase{"AFileBesideIsNoAssetsFolder", false, true, true, true}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

}  // namespace
