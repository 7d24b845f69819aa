#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/ResourceCache.h"
#include "tests/support/SpritePixels.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// The sizes the install step and the web build take from the build tree's icons folder.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 192, 256, 512};

std::string Folder(int pSize) {
  return std::to_string(pSize) + "x" + std::to_string(pSize);
}

int Alpha(const platform::PixelImage& pImage, int pX, int pY) {
  return pImage.At(pX, pY)[3];
}

// Built by appending: GCC 12 warns falsely about a string concatenated in front of a temporary.
std::string Command(const fs::path& pOut) {
  std::string command = "\"";
  command += FRUITLINK_ICON_BAKER;
  command += "\" \"";
  command += pOut.string();
  command += '"';
  return command;
}

std::string Bytes(const fs::path& pFile) {
  std::ifstream in(pFile, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each size is a square picture of its own size: see-through round the plate's corners, solid inside.
TEST(AppIcon, EverySizeIsARoundedSolidSquare) {
  platform::ResourceCache cache(FRUITLINK_ICONS_DIR);
  for (const int size : kSizes) {
    SCOPED_TRACE(size);
    const auto icon = cache.LoadSprite(Folder(size) + "/fruitlink");
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->width, size);
    ASSERT_EQ(icon->height, size);
    const platform::PixelImage pixels = PixelsOf(*icon);
    for (const int corner : {0, size - 1}) {
      EXPECT_EQ(Alpha(pixels, corner, 0), 0);
      EXPECT_EQ(Alpha(pixels, corner, size - 1), 0);
    }
    for (const int at : {size / 4, size / 2, size * 3 / 4}) {
      EXPECT_EQ(Alpha(pixels, at, size / 2), 255) << "x " << at;
      EXPECT_EQ(Alpha(pixels, size / 2, at), 255) << "y " << at;
    }
  }
}

// A second bake writes the bytes the build wrote: the icon depends on nothing but the art and the fonts.
TEST(AppIcon, BakesTheSameBytesAgain) {
  const TestFolder out;
  std::string command = Command(out.Path());
  for (const int size : kSizes) {
    command += ' ';
    command += std::to_string(size);
  }
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const int size : kSizes) {
    const fs::path file = fs::path(Folder(size)) / "fruitlink.png";
    EXPECT_TRUE(Bytes(out.Path() / file) == Bytes(fs::path(FRUITLINK_ICONS_DIR) / file)) << file;
  }
}

TEST(AppIcon, RefusesSizesItCannotDraw) {
  const TestFolder out;
  for (const char* size : {"0", "8", "2048", "48px"}) {
    const std::string command = Command(out.Path()) + " " + size + " 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0) << size;
  }
  EXPECT_TRUE(fs::is_empty(out.Path()));
}

}  // namespace
