// Bakes the game's icon at the given pixel sizes:
//   icon_baker <output folder> <size>...
// writes <output folder>/<N>x<N>/fruitlink.png for each size N, the same bytes on every run.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/AssetSink.h"
#include "tools/FontLibrary.h"
#include "tools/icon/AppIcon.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output folder> <size>...\n", argv[0]);
    return 2;
  }
  bake::AssetSink sink(argv[1]);
  {
    bake::FontLibrary fonts(sink);
    for (int i = 2; i < argc; ++i) {
      const std::string_view text = argv[i];
      int size = 0;
      const auto parsed = std::from_chars(text.data(), text.data() + text.size(), size);
      if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || size < 16 || size > 1024) {
        sink.Fail("not an icon size from 16 to 1024: " + std::string(text));
        continue;
      }
      const bake::Surface icon = bake::AppIcon(fonts, size);
      if (!icon) {
        sink.Fail("no fruit glyph for the " + std::string(text) + " pixel icon");
        continue;
      }
      const std::string folder = std::string(text) + "x" + std::string(text);
      sink.Png(folder + "/fruitlink", icon);
    }
  }
  if (sink.Failures() > 0) {
    std::fprintf(stderr, "icon_baker: %d failures\n", sink.Failures());
    return 1;
  }
  return 0;
}
