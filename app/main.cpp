/*
 * Parses the command line, then runs either the rule tool or the game and returns its result.
 */
#include <iostream>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "app/RuleTool.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  const std::optional<app::AppOptions> options = app::ParseCommandLine(argc, argv, exitCode);
  if (!options)
    return exitCode;
  if (options->mode == app::AppOptions::Mode::kRuleTool) {
    // Dropping the C stdio coupling lets the streams buffer, which helps long inputs.
    std::ios::sync_with_stdio(false);
    return app::RunRuleTool(std::cin, std::cout, std::cerr);
  }
  return app::RunGame(*options);
}
