#pragma once

#include <filesystem>

namespace app {

// Where the baked assets of the program at pExecutable are: "assets" beside it (a build tree), else the
// folder the install step puts them in, found from the executable's own folder (an installed or unpacked
// package); "assets" beside it when neither exists, so the failure names that folder.
std::filesystem::path AssetsFor(const std::filesystem::path& pExecutable);

// AssetsFor the running program; "assets" in the working folder when the program cannot tell its path.
std::filesystem::path DefaultAssets();

}  // namespace app
