/*
 * Finds the folder of baked assets from the path of the running executable, which Linux gives
 * through the /proc/self/exe link.
 */
#include "app/AssetsLocation.h"

#include <system_error>

namespace app {

std::filesystem::path AssetsFor(const std::filesystem::path& pExecutable) {
  const std::filesystem::path folder = pExecutable.parent_path();
  std::filesystem::path beside = folder / "assets";
  // The install layout's data folder relative to its program folder, e.g. "../share/fruitlink".
  std::filesystem::path installed = (folder / FRUITLINK_INSTALLED_ASSETS).lexically_normal();
  std::error_code error;
  // The error_code overloads return false for a missing or unreadable folder instead of throwing,
  // so the choice goes on.
  if (!std::filesystem::is_directory(beside, error) && std::filesystem::is_directory(installed, error))
    return installed;
  return beside;
}

std::filesystem::path DefaultAssets() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path("assets") : AssetsFor(exe);
}

}  // namespace app
